#include "platform/core.h"
int PlatformMainWindow(int (*programMain)()) { return PlatformMainHeadless(programMain, nullptr); }
bool WindowCapture(VisibleFrame*) { return false; }
