// The headless front end (script support to come).
#include "platform/core.h"

int PlatformMainHeadless(int (*programMain)(), const char* scriptPath) {
    (void)scriptPath;
    vpc::SetFrontEnd(vpc::FrontEnd::Headless);
    return programMain();
}
