// The viewer program: its routine runs on the platform's front end (a window,
// or headless with a script).
#include "platform/frontend.h"
#include "viewer/program_state.h"

int main() { return PlatformMain(RunViewer); }
