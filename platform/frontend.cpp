// Front-end selection and the hooks the program calls while it waits.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core.h"

namespace {

// Virtual time per busy-wait turn and per frame on the headless machine.
constexpr uint64_t kIdleClocks = 256;
constexpr uint64_t kFrameClocks = vpc::kPitHz / 60;

void (*gFrameHook)() = nullptr;

}  // namespace

namespace vpc {
void SetFrameHook(void (*hook)()) { gFrameHook = hook; }
}  // namespace vpc

void PlatformIdle() {
    if (vpc::CurrentFrontEnd() == vpc::FrontEnd::Window) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return;
    }
    AdvanceClocks(kIdleClocks);
}

void PlatformFrame() {
    if (vpc::CurrentFrontEnd() == vpc::FrontEnd::Window) {
        std::this_thread::yield();
        return;
    }
    AdvanceClocks(kFrameClocks);
    {
        vpc::Guard g(vpc::MachineLock());
        ++vpc::M().Frames;
    }
    if (gFrameHook) gFrameHook();
}

int PlatformMain(int (*programMain)()) {
    const char* script = std::getenv("ZOLT_SCRIPT");
    const char* headless = std::getenv("ZOLT_HEADLESS");
    if (script && *script) return PlatformMainHeadless(programMain, script);
    if (headless && std::strcmp(headless, "1") == 0) return PlatformMainHeadless(programMain, nullptr);
    return PlatformMainWindow(programMain);
}
