// The headless front end: a scripted session on virtual time, its captures
// identical from run to run, and the script's verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/platform.h"

namespace {

std::vector<uint8_t> gKeys;
int gTimerTicks = 0;

void Keyboard() {
    gKeys.push_back(PortIn8(0x60));
    PortOut8(0x20, 0x20);
}
void Timer() {
    ++gTimerTicks;
    PortOut8(0x20, 0x20);
}

// Paints a bar per key byte seen and a dot per timer tick, until Esc.
int Program() {
    gKeys.clear();
    gTimerTicks = 0;
    DpmiSetProtectedVector(9, Keyboard);
    DpmiSetProtectedVector(8, Timer);
    RealModeRegs r{};
    r.eax = 0x4F02;
    r.ebx = 0x4111;
    if (!DpmiRealModeInterrupt(0x10, &r) || (r.eax & 0xFFFF) != 0x004F) return 2;
    uint16_t* fb = reinterpret_cast<uint16_t*>(VideoMemory());
    for (;;) {
        for (size_t i = 0; i < gKeys.size() && i < 100; ++i)
            for (int x = 0; x < 64; ++x) fb[(i * 4) * 640 + x] = static_cast<uint16_t>(gKeys[i] * 257);
        for (int t = 0; t < gTimerTicks && t < 640; ++t) fb[470 * 640 + t] = 0xFFFF;
        if (!gKeys.empty() && gKeys.back() == 0x81) return 3;
        PlatformFrame();
    }
}

// Files of this process only, so that runs side by side do not share them.
std::string Dir() { return ::testing::TempDir() + "headless" + std::to_string(getpid()) + "_"; }

std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = Dir() + name;
    std::ofstream(path) << text;
    return path;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Headless, ScriptedSessionIsDeterministic) {
    std::string shot = Dir() + "headless_shot.ppm";
    std::string script = WriteScript("session.txt",
                                     "# a short session\n"
                                     "wait 3 frames\n"
                                     "press LShift+A\n"
                                     "hold Right 600 ms\n"
                                     "bytes E0 48 E0 C8\n"
                                     "wait 100 ms\n"
                                     "capture " + shot + "\n"
                                     "press Esc\n"
                                     "exit 3\n");
    std::remove(shot.c_str());
    ASSERT_EQ(PlatformMainHeadless(Program, script.c_str()), 0);
    std::string first = Slurp(shot);
    ASSERT_EQ(first.size(), 15u + 640 * 480 * 3);
    std::vector<uint8_t> keys = gKeys;
    // Shift, A, release A, release Shift, Right with its typematic repeats.
    ASSERT_GT(keys.size(), 8u);
    EXPECT_EQ(keys[0], 0x2A);
    EXPECT_EQ(keys[1], 0x1E);
    std::remove(shot.c_str());
    ASSERT_EQ(PlatformMainHeadless(Program, script.c_str()), 0);
    EXPECT_EQ(Slurp(shot), first);
    EXPECT_EQ(gKeys, keys);
    std::remove(shot.c_str());
    std::remove(script.c_str());
}

TEST(Headless, VerdictsOfTheScript) {
    struct Case {
        const char* Text;
        int Result;
    };
    const Case cases[] = {
        {"press Esc\nexit 3\n", 0},
        {"press Esc\nexit 0\n", 1},                 // another status
        {"press Esc\nwait 10 frames\nexit 3\n", 1}, // ended before the script did
        {"press Esc\n", 1},                         // no exit line
        {"press Nokey\nexit 3\n", 1},
        {"wait 5 years\nexit 3\n", 1},
        {"press Esc\nmouse absent\nexit 3\n", 1},   // set-up after a step
        {"mouse nowheel\nvideomem 1024\nfail vbe 4F01\npress Esc\nexit 3\n", 0},
        {"fail vbe 4F02\nexit 2\n", 0},  // the program sees the failure at once
    };
    for (const Case& c : cases) {
        std::string script = WriteScript("verdict.txt", c.Text);
        EXPECT_EQ(PlatformMainHeadless(Program, script.c_str()), c.Result) << c.Text;
        std::remove(script.c_str());
    }
    EXPECT_EQ(PlatformMainHeadless(Program, (Dir() + "missing-script.txt").c_str()), 1);
}

}  // namespace
