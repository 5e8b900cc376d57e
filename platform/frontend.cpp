// Front-end selection and the hooks the program calls while it waits.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core.h"
#include "platform/frame_pacer.h"

namespace {

// Virtual time per busy-wait turn and per frame on the headless machine.
constexpr uint64_t kIdleClocks = 256;
constexpr uint64_t kFrameClocks = vpc::kPitHz / 60;

void (*gFrameHook)() = nullptr;

// The window's display refresh rate, set by the window front end.
std::atomic<int> gRefreshHz{60};

// Set when the host window is closed; cleared with each new run.
std::atomic<bool> gQuitRequested{false};

// The window front end ends each frame on the display's next refresh, so that
// a program whose loop never waits does not hold a whole core while idle.
// Only the program's thread calls PlatformFrame.
void PaceToDisplay() {
    static FramePacer pacer;
    using namespace std::chrono;
    const int hz = gRefreshHz.load();
    const nanoseconds period = hz > 0 ? nanoseconds(1000000000 / hz) : nanoseconds::zero();
    const nanoseconds now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch());
    const nanoseconds wait = pacer.Wait(now, period);
    if (wait <= nanoseconds::zero()) return;
    const uint64_t waitClocks = static_cast<uint64_t>(wait.count()) / 1000 * vpc::kPitHz / 1000000;
    vpc::ProgramAsleepUntil(vpc::RealClocks() + waitClocks);
    std::this_thread::sleep_until(steady_clock::time_point(duration_cast<steady_clock::duration>(now + wait)));
    vpc::ProgramAwake();
}

}  // namespace

namespace vpc {
void SetFrameHook(void (*hook)()) { gFrameHook = hook; }
void SetDisplayRefresh(int hz) { gRefreshHz = hz > 0 ? hz : 60; }
int DisplayRefresh() { return gRefreshHz.load(); }
void SetQuitRequested(bool requested) { gQuitRequested = requested; }
}  // namespace vpc

bool PlatformQuitRequested() { return gQuitRequested.load(); }

void PlatformIdle() {
    if (vpc::CurrentFrontEnd() == vpc::FrontEnd::Window) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return;
    }
    AdvanceClocks(kIdleClocks);
}

namespace {
// The frame count the headless script waits on and the keyboard's repeat
// follows.
void MarkFrame() {
    vpc::Guard g(vpc::MachineLock());
    ++vpc::M().Frames;
}
}  // namespace

void PlatformFrame() {
    if (vpc::CurrentFrontEnd() == vpc::FrontEnd::Window) {
        PaceToDisplay();
        MarkFrame();
        vpc::DeliverQueuedMouseInput();
        return;
    }
    AdvanceClocks(kFrameClocks);
    MarkFrame();
    if (gFrameHook) gFrameHook();
    vpc::DeliverQueuedMouseInput();
}

int PlatformMain(int (*programMain)()) {
    const char* script = std::getenv("ZOLT_SCRIPT");
    const char* headless = std::getenv("ZOLT_HEADLESS");
    if (script && *script) return PlatformMainHeadless(programMain, script);
    if (headless && std::strcmp(headless, "1") == 0) return PlatformMainHeadless(programMain, nullptr);
    return PlatformMainWindow(programMain);
}
