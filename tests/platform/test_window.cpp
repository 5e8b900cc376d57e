// The window front end under a virtual X server: a known pattern in the
// visible page comes back from the window's own picture, in a 16-bit mode
// and in an 8-bit mode through the DAC; the window takes the page again
// only when the video layer counted a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define HOST_LIBRARIES_BEGIN() __lsan_disable()
#define HOST_LIBRARIES_END() __lsan_enable()
#else
#define HOST_LIBRARIES_BEGIN()
#define HOST_LIBRARIES_END()
#endif

namespace {

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (Executable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

// An X server of our own; it reports its display number when ready.
class VirtualDisplay {
public:
    bool Start(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid_ < 0 || number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

VisibleFrame gShown16, gUntold, gTold, gShown8;

bool SetMode(uint16_t mode) {
    RealModeRegs r{};
    r.eax = 0x4F02;
    r.ebx = 0x4000u | mode;
    return DpmiRealModeInterrupt(0x10, &r) && (r.eax & 0xFFFF) == 0x004F;
}

// Quadrants: red, green / blue, white (top row first).
uint32_t Expected(int x, int y) {
    static const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    return colours[(y >= 240) * 2 + (x >= 320)];
}

int Program() {
    if (!SetMode(0x111)) return 2;
    uint16_t* fb = reinterpret_cast<uint16_t*>(VideoMemory());
    static const uint16_t rgb565[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) fb[y * 640 + x] = rgb565[(y >= 240) * 2 + (x >= 320)];
    VideoMemoryWritten();
    if (!WindowCapture(&gShown16)) return 3;
    // Drawn over without a word to the video layer: the window keeps the
    // picture it has, until it is told.
    std::fill(fb, fb + 640 * 480, uint16_t{0xFFFF});
    if (!WindowCapture(&gUntold)) return 6;
    VideoMemoryWritten();
    if (!WindowCapture(&gTold)) return 7;

    if (!SetMode(0x101)) return 4;
    // The page first, then the palette: loading the palette is the change
    // the window is told of.
    uint8_t* p = VideoMemory();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) p[y * 640 + x] = static_cast<uint8_t>(1 + (y >= 240) * 2 + (x >= 320));
    static const uint8_t dac[4][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 63}};
    PortOut8(0x3C8, 1);
    for (const auto& entry : dac)
        for (uint8_t v : entry) PortOut8(0x3C9, v);
    if (!WindowCapture(&gShown8)) return 5;
    return 0;
}

uint32_t White(int, int) { return 0xFFFFFF; }

int Mismatches(const VisibleFrame& f, uint32_t (*expected)(int, int) = Expected) {
    if (f.Width != 640 || f.Height != 480) return -1;
    int bad = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) bad += f.Rgb[y * 640 + x] != expected(x, y);
    return bad;
}

TEST(Window, ShowsTheVisiblePage) {
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(xvfb));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The X and SDL libraries (loaded and unloaded at run time) keep some
    // allocations of this thread to the end; the program's thread stays checked.
    HOST_LIBRARIES_BEGIN();
    int status = PlatformMainWindow(Program);
    HOST_LIBRARIES_END();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Mismatches(gShown16), 0);
    EXPECT_EQ(Mismatches(gUntold), 0);
    EXPECT_EQ(Mismatches(gTold, White), 0);
    EXPECT_EQ(Mismatches(gShown8), 0);
    EXPECT_FALSE(WindowCapture(&gShown8));  // no window any more
}

}  // namespace
