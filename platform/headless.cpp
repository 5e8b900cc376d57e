// The headless front end: the program runs on virtual time while a script
// plays its steps at the virtual times and frames they name.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core.h"
#include "platform/script.h"

namespace {

using vpc::ScriptStep;

// How long the program may go on after the script's exit line.
constexpr uint64_t kGraceClocks = 60 * vpc::kPitHz;

// Progress through the script. Next is the first step not yet started; a wait step sets Waiting
// and Until, and Play holds back the later steps until that point is reached. Script is borrowed
// from PlatformMainHeadless, so the hooks that use it must be gone before that function returns.
struct Player {
    const vpc::Script* Script = nullptr;
    size_t Next = 0;
    bool Waiting = false;
    bool ByFrames = false;
    uint64_t Until = 0;       // clock or frame count
    bool Finished = false;
    uint64_t FinishedAt = 0;
    int Expected = 0;
    bool Failed = false;
    bool Running = false;     // guards against the steps re-entering themselves
} gPlayer;

uint64_t Frames() {
    vpc::Guard g(vpc::MachineLock());
    return vpc::M().Frames;
}

// Carries out one step. The wait steps do not block: they only record the deadline, and Play
// checks it on later calls.
void Step(const ScriptStep& s) {
    switch (s.What) {
    case ScriptStep::Down: KeyboardPress(s.Text); break;
    case ScriptStep::Up: KeyboardRelease(s.Text); break;
    case ScriptStep::Bytes:
        for (int b : s.Values) KeyboardSendByte(static_cast<uint8_t>(b));
        break;
    case ScriptStep::Move: MouseMove(s.Values[0], s.Values[1]); break;
    case ScriptStep::Buttons: MouseButtons(s.Values[0]); break;
    case ScriptStep::Wheel: MouseWheel(s.Values[0]); break;
    case ScriptStep::FailDpmi:
    case ScriptStep::FailVbe: {
        vpc::Guard g(vpc::MachineLock());
        auto& f = vpc::M().Profile.Faults;
        (s.What == ScriptStep::FailDpmi ? f.FailingDpmi : f.FailingVbe)
            .push_back(static_cast<uint16_t>(s.Values[0]));
        break;
    }
    case ScriptStep::Capture: {
        VisibleFrame frame;
        if (!CaptureVisible(&frame) || !WriteFrameImage(frame, s.Text)) {
            std::fprintf(stderr, "script:%d: cannot capture the screen to %s\n", s.Line, s.Text.c_str());
            // A failed capture does not stop the script; it makes the final result 1 even if the
            // program's status is the required one.
            gPlayer.Failed = true;
        }
        break;
    }
    case ScriptStep::WaitMs:
        gPlayer.Waiting = true;
        gPlayer.ByFrames = false;
        // Multiplying before dividing keeps the precision: 500 ms becomes 596590 clocks, counted
        // from the moment the step runs.
        gPlayer.Until = VirtualClocks() + static_cast<uint64_t>(s.Values[0]) * vpc::kPitHz / 1000;
        break;
    case ScriptStep::WaitFrames:
        gPlayer.Waiting = true;
        gPlayer.ByFrames = true;
        gPlayer.Until = Frames() + static_cast<uint64_t>(s.Values[0]);
        break;
    case ScriptStep::Exit:
        gPlayer.Finished = true;
        // The grace period runs from this clock, in virtual time.
        gPlayer.FinishedAt = VirtualClocks();
        gPlayer.Expected = s.Values[0];
        break;
    }
}

// Plays steps until one waits or the script ends.
void Play() {
    // A step can let time pass or run program code that does, which would lead back here; the
    // nested call must not start the next step early.
    if (gPlayer.Running) return;
    gPlayer.Running = true;
    if (gPlayer.Finished && VirtualClocks() >= gPlayer.FinishedAt + kGraceClocks) {
        std::fprintf(stderr, "script: the program still runs 60 s after the script ended\n");
        std::fflush(stderr);
        // Ends the process on the spot, because the program's own loop cannot be made to return
        // from here. _Exit need not flush streams, hence the explicit flush before it.
        std::_Exit(1);
    }
    const auto& steps = gPlayer.Script->Steps;
    // Steps without a wait between them play back to back at the same clock.
    while (!gPlayer.Finished) {
        if (gPlayer.Waiting) {
            uint64_t now = gPlayer.ByFrames ? Frames() : VirtualClocks();
            if (now < gPlayer.Until) break;
            gPlayer.Waiting = false;
        }
        if (gPlayer.Next >= steps.size()) break;
        Step(steps[gPlayer.Next++]);
    }
    gPlayer.Running = false;
}

uint64_t NextDue() {
    // AdvanceTo calls the hook for as long as it is due. During a step Play returns at once, so
    // reporting 0 here would keep a nested AdvanceTo looping forever.
    if (gPlayer.Running) return UINT64_MAX;
    if (gPlayer.Finished) return gPlayer.FinishedAt + kGraceClocks;
    // Zero is never later than the target, so AdvanceTo plays the steps before it moves the clock.
    if (!gPlayer.Waiting) return 0;  // steps ready to play
    // A frame wait has no clock value; FrameHook ends it instead. PlatformFrame counts the frame
    // before calling the hook, so a wait for 2 frames begun at frame 10 ends when the count
    // reaches 12.
    return gPlayer.ByFrames ? UINT64_MAX : gPlayer.Until;
}

void FrameHook() { Play(); }

// Binary mode keeps the bytes as they are. An empty file still succeeds, with empty text.
bool ReadFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

}  // namespace

int PlatformMainHeadless(int (*programMain)(), const char* scriptPath) {
    vpc::SetFrontEnd(vpc::FrontEnd::Headless);
    if (!scriptPath) {
        ResetMachine();
        return programMain();
    }
    std::string text, error;
    vpc::Script script;
    if (!ReadFile(scriptPath, &text)) {
        std::fprintf(stderr, "script:0: cannot read %s\n", scriptPath);
        return 1;
    }
    if (!vpc::ParseScript(text, &script, &error)) {
        std::fprintf(stderr, "script:%s\n", error.c_str());
        return 1;
    }
    ResetMachine(script.Profile);
    // The player must be fresh and have its script before the hooks go in, since they read it as
    // soon as time advances.
    gPlayer = Player{};
    gPlayer.Script = &script;
    vpc::SetTimedHook({NextDue, Play});
    vpc::SetFrameHook(FrameHook);
    int status = programMain();
    // From here on time can pass without playing steps, and nothing refers to the local script
    // after the return.
    vpc::SetTimedHook({});
    vpc::SetFrameHook(nullptr);
    // A script that has only its exit line left is done, even when the
    // program never let time pass (a start-up failure).
    if (!gPlayer.Finished && !gPlayer.Waiting && gPlayer.Next < script.Steps.size() &&
        script.Steps[gPlayer.Next].What == ScriptStep::Exit)
        Step(script.Steps[gPlayer.Next++]);
    if (!gPlayer.Finished) {
        // Names the first step that was not started, or the last step when all were started, as
        // when the program ends during a final wait.
        size_t at = gPlayer.Next < script.Steps.size() ? gPlayer.Next : script.Steps.size() - 1;
        std::fprintf(stderr, "script:%d: the program ended (status %d) before the script did\n",
                     script.Steps[at].Line, status);
        return 1;
    }
    if (status != gPlayer.Expected) {
        std::fprintf(stderr, "script: the program ended with status %d, the script requires %d\n",
                     status, gPlayer.Expected);
        return 1;
    }
    return gPlayer.Failed ? 1 : 0;
}
