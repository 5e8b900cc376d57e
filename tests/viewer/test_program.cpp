// The viewer program end to end: start-up failures, the interface as drawn,
// the hot keys, screenshots and the ways out, each scenario one run of the
// real binary on the headless virtual PC.
#include "program_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace {

constexpr int W = 640, H = 480;
const char* kQuit = "down LAlt\ndown X\nexit 0\n";

// The main window's title band and the display-mode field on a 640 x 480
// screen, in top-row coordinates (the window's client area starts 3 pixels
// in from its bottom-left corner; y grows upward there).
bool TitleInk(uint16_t c) { return c == 0xFFFF; }
std::vector<std::string> TitleMask(const Picture& p, int fontHeight) {
    return InkMask(p, 4, 2, W - 5, 5 + fontHeight, TitleInk);
}
std::vector<std::string> ComboMask(const Picture& p) {
    const int x1 = 3 + 107, top = H - 1 - (3 + H - 50 + 23), bottom = H - 1 - (3 + H - 50);
    return InkMask(p, x1 + 3, top + 3, x1 + 73, bottom - 3, [](uint16_t c) { return c == 0; });
}

// True when every pixel of the image area's inside has one colour.
bool ImageAreaUniform(const Picture& p) {
    const uint16_t c = p.At(20, 100);
    for (int y = 60; y < H - 10; ++y)
        for (int x = 10; x < W - 20; ++x)
            if (p.At(x, y) != c) return false;
    return true;
}

std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::string ShotName(char letter) { return std::string("ZOLTVEW") + letter + ".BMP"; }

class ViewerProgram : public ProgramDirectory {};

// Each start-up failure prints its one line and ends with status -1 (the
// script's exit line demands it).
TEST_F(ViewerProgram, StartUpFailuresPrintTheirLineAndEndWithMinusOne) {
    struct Case {
        const char* SetUp;    // script set-up line
        const char* Remove;   // interface file taken away
        const char* Corrupt;  // interface file cut to 100 bytes
        const char* Line;
    };
    const Case cases[] = {
        {"fail vbe 4F00", nullptr, nullptr, "ZOLT init error"},
        {"fail dpmi 0300", nullptr, nullptr, "ZOLT init error"},
        {"fail vbe 4F02", nullptr, nullptr, "VESA mode error"},
        {"videomem 512", nullptr, nullptr, "VESA mode error"},
        {"", "gfx/mouseimg.gif", nullptr, "Error loading mouseimg.gif"},
        {"", "gfx/open.bmp", nullptr, "Error loading open.bmp"},
        {"", "gfx/shut.bmp", nullptr, "Error loading shut.bmp"},
        {"", "gfx/about.bmp", nullptr, "Error loading about.bmp"},
        {"", "azertfr.map", nullptr, "Error loading azertfr.map"},
        {"", nullptr, "azertfr.map", "Error loading azertfr.map"},
        {"", "hello.chr", nullptr, "Error loading hello.chr"},
        {"", nullptr, "hello.chr", "Error loading hello.chr"},
        {"fail dpmi 0205", nullptr, nullptr, "Timer error"},
        {"fail dpmi 0002", nullptr, nullptr, "Keyboard error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        if (c.Remove) fs::remove(root_ / c.Remove);
        if (c.Corrupt) fs::resize_file(root_ / c.Corrupt, 100);
        const ProgramRun r = Run(std::string(c.SetUp) + "\nexit -1\n");
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, std::string(c.Line) + "\n");
        for (const char* name : {c.Remove, c.Corrupt})
            if (name) fs::copy_file(build_ / name, root_ / name, fs::copy_options::overwrite_existing);
    }
    // Without a script the process itself ends with -1.
    fs::remove(root_ / "hello.chr");
    const std::string cmd = "cd '" + root_.string() + "' && ZOLT_HEADLESS=1 '" + program_.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 255);
}

// The interface as first shown, and two screenshots of it.
TEST_F(ViewerProgram, ShowsTitleAndModeAndWritesScreenshotsOfTheShownFrame) {
    const ProgramRun r = Run("wait 300 ms\ncapture shown.bmp\npress LAlt+S\nwait 100 ms\npress LAlt+S\nwait 100 ms\n" +
                             std::string(kQuit));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    Picture shown;
    ASSERT_TRUE(ReadPicture(Path("shown.bmp"), &shown));
    ASSERT_EQ(shown.Width, W);
    ASSERT_EQ(shown.Height, H);
    const auto title = TextMask(Path("hello.chr"), "ZOLT Viewer 0.4");
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(TitleMask(shown, FontHeight(Path("hello.chr"))), title);
    EXPECT_EQ(ComboMask(shown), TextMask(Path("hello.chr"), "Fit View"));
    EXPECT_FALSE(ImageAreaUniform(shown)) << "the pointer is drawn over the image area";

    for (char letter : {'R', 'S'}) {
        SCOPED_TRACE(letter);
        Picture shot;
        ASSERT_TRUE(ReadPicture(Path(ShotName(letter)), &shot));
        EXPECT_TRUE(shot == shown);
    }
    EXPECT_EQ(Entries(root_), (std::set<std::string>{"gfx", "hello.chr", "azertfr.map", "shown.bmp",
                                                     "ZOLTVEWR.BMP", "ZOLTVEWS.BMP"}));
}

TEST_F(ViewerProgram, WithoutAMouseNoPointerIsDrawn) {
    const ProgramRun r = Run("mouse absent\nwait 300 ms\ncapture shown.bmp\n" + std::string(kQuit));
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture shown;
    ASSERT_TRUE(ReadPicture(Path("shown.bmp"), &shown));
    EXPECT_TRUE(ImageAreaUniform(shown));
}

// Ten presses: nine names R to Z, the tenth overwrites Z.
TEST_F(ViewerProgram, TenScreenshotsFillNineNamesAndOverwriteTheLast) {
    std::string script = "wait 200 ms\n";
    for (int i = 0; i < 9; ++i) script += "press LAlt+S\nwait 60 ms\n";
    script += "capture nine.bmp\nmove 1 0\nwait 30 ms\nmove 40 40\nwait 60 ms\npress LAlt+S\nwait 60 ms\ncapture ten.bmp\n";
    const ProgramRun r = Run(script + kQuit);
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::set<std::string> expected{"gfx", "hello.chr", "azertfr.map", "nine.bmp", "ten.bmp"};
    for (char c = 'R'; c <= 'Z'; ++c) expected.insert(ShotName(c));
    EXPECT_EQ(Entries(root_), expected);
    Picture nine, ten, first, last;
    ASSERT_TRUE(ReadPicture(Path("nine.bmp"), &nine));
    ASSERT_TRUE(ReadPicture(Path("ten.bmp"), &ten));
    ASSERT_TRUE(ReadPicture(Path(ShotName('R')), &first));
    ASSERT_TRUE(ReadPicture(Path(ShotName('Z')), &last));
    EXPECT_TRUE(first == nine);
    EXPECT_FALSE(nine == ten) << "the pointer moved";
    EXPECT_TRUE(last == ten);
}

// Names taken by a directory or a link are not free; replacing the Z name
// replaces the link itself and never writes where it points.
TEST_F(ViewerProgram, ScreenshotsNeverWriteThroughLinksOrIntoDirectories) {
    fs::create_directory(root_ / "outside");
    Write("outside/keep.txt", "keep");
    fs::create_directory(root_ / ShotName('R'));
    fs::create_symlink(root_ / "outside/victim.bmp", root_ / ShotName('S'));
    for (char c = 'T'; c <= 'Y'; ++c) Write(ShotName(c), "old");
    fs::create_symlink(root_ / "outside/keep.txt", root_ / ShotName('Z'));

    const ProgramRun r = Run("wait 200 ms\npress LAlt+S\nwait 100 ms\n" + std::string(kQuit));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(root_ / ShotName('R'))));
    EXPECT_TRUE(fs::is_symlink(root_ / ShotName('S')));
    EXPECT_FALSE(fs::exists(root_ / "outside/victim.bmp"));
    EXPECT_EQ(Read("outside/keep.txt"), "keep");
    for (char c = 'T'; c <= 'Y'; ++c) EXPECT_EQ(Read(ShotName(c)), "old");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_ / ShotName('Z'))));
    Picture shot;
    EXPECT_TRUE(ReadPicture(Path(ShotName('Z')), &shot));
    EXPECT_EQ(Entries(root_ / "outside"), (std::set<std::string>{"keep.txt"}));
}

// A screenshot that cannot be written (here: a file size limit, as a full
// disk would) leaves the file it would replace as it was, leaves no
// temporary file behind, and the viewer goes on.
TEST_F(ViewerProgram, AFailedScreenshotLosesNothingAndTheViewerGoesOn) {
    for (char c = 'R'; c <= 'Z'; ++c) Write(ShotName(c), "old");
    const auto before = Entries(root_);
    const ProgramRun r = Run("wait 200 ms\npress LAlt+S\nwait 100 ms\npress LAlt+S\nwait 100 ms\n" + std::string(kQuit),
                             "trap '' XFSZ; ulimit -f 64;");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Entries(root_), before);
    for (char c = 'R'; c <= 'Z'; ++c) EXPECT_EQ(Read(ShotName(c)), "old");
}

// F6 moves the display mode on, from As Is back to Fit Width.
TEST_F(ViewerProgram, F6CyclesTheDisplayMode) {
    const ProgramRun r = Run("wait 200 ms\npress F6\nwait 100 ms\ncapture a.bmp\npress F6\nwait 100 ms\n"
                             "capture b.bmp\n" + std::string(kQuit));
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture a, b;
    ASSERT_TRUE(ReadPicture(Path("a.bmp"), &a));
    ASSERT_TRUE(ReadPicture(Path("b.bmp"), &b));
    EXPECT_EQ(ComboMask(a), TextMask(Path("hello.chr"), "As Is"));
    EXPECT_EQ(ComboMask(b), TextMask(Path("hello.chr"), "Fit Width"));
}

// A configured mode the card cannot set falls back to 640 x 480 with the
// interface laid out for it; the configured display mode shows in the
// combo box; the quit button, clicked, ends the run with status 0.
TEST_F(ViewerProgram, FallsBackTo640x480AndTheQuitButtonEndsTheRun) {
    struct Case {
        const char* SetUp;
        const char* Mode;
    };
    for (const Case& c : {Case{"", "1000,700"}, Case{"videomem 1024", "1024,768"}}) {
        SCOPED_TRACE(c.Mode);
        Write("REDIDAVA.CFG", std::string("[VideoMode]\n") + c.Mode + "\n[ImageDisplayMode]\n0\n");
        // From the centre (320, 240) to the quit button (621, 445); the mouse
        // driver takes its first event as the starting count.
        const ProgramRun r = Run(std::string(c.SetUp) + "\nwait 200 ms\nmove 1 0\nwait 30 ms\nmove 300 -205\nwait 60 ms\n"
                                 "capture shown.bmp\nbuttons 1\nwait 60 ms\nbuttons 0\nexit 0\n");
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        Picture shown;
        ASSERT_TRUE(ReadPicture(Path("shown.bmp"), &shown));
        EXPECT_EQ(shown.Width, W);
        EXPECT_EQ(shown.Height, H);
        EXPECT_EQ(TitleMask(shown, FontHeight(Path("hello.chr"))), TextMask(Path("hello.chr"), "ZOLT Viewer 0.4"));
        EXPECT_EQ(ComboMask(shown), TextMask(Path("hello.chr"), "Fit Width"));
    }
}

// With no image, F5 and the image keys change nothing on the screen;
// Alt+X still ends the run.
TEST_F(ViewerProgram, HotKeysWithoutAnImageLeaveTheScreenAsItWas) {
    const ProgramRun r = Run("wait 200 ms\ncapture a.bmp\npress F5\npress PgDn\npress PgUp\npress Home\n"
                             "press End\nwait 100 ms\ncapture b.bmp\n" + std::string(kQuit));
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture a, b;
    ASSERT_TRUE(ReadPicture(Path("a.bmp"), &a));
    ASSERT_TRUE(ReadPicture(Path("b.bmp"), &b));
    EXPECT_TRUE(a == b);
}

}  // namespace
