/*
 * Checks how the configuration reader turns the text of REDIDAVA.CFG into the shared ViewerConfig
 * record. The fixture moves the process into a new temporary directory, because the reader looks
 * for the file in the current one, and moves it back afterwards. Most cases hand a text to Read,
 * which writes the file, resets the record and runs ReadConfigFile; the test then compares fields.
 * The return value tells only whether a file was read: it is 1 even when every entry in it was
 * rejected. Record and working directory belong to the whole process, so these tests cannot run
 * side by side in threads.
 */
#include "viewer/viewer.h"

#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Config = ViewerConfigRecord;

// Runs inside a temporary directory, which the reader takes as the current one.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[dos::MaxPath + 1];
        // Taken before the chdir below, since TearDown needs the old directory to return to.
        startWd_ = dos::getwd(buf);
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zolt_cfg_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // A fatal check, which skips the test body: otherwise the tests would read and write
        // relative to the wrong directory.
        ASSERT_EQ(dos::chdir(root_.c_str()), 0);
    }

    void TearDown() override {
        // Leave the directory before deleting it, or the process would be left in a removed
        // directory and the next SetUp could not get a valid starting path.
        EXPECT_EQ(dos::chdir(startWd_.c_str()), 0);
        fs::remove_all(root_);
        // The record outlives the fixture, so values read here would otherwise leak into later
        // tests of the same process.
        ViewerConfig = Config();
    }

    // Writes the file, reads it over fresh defaults, returns the reader's result.
    int Read(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the reader opens it. Opening also truncates what the
        // previous row wrote, and binary mode keeps \r\n as given.
        std::ofstream(root_ + "/REDIDAVA.CFG", std::ios::binary) << text;
        ViewerConfig = Config();
        return ReadConfigFile();
    }

    std::string startWd_;
    std::string root_;
};

}  // namespace

TEST_F(ConfigFile, MissingFileKeepsTheDefaults) {
    ViewerConfig = Config();
    EXPECT_EQ(ReadConfigFile(), 0);
    const Config& c = ViewerConfig;
    EXPECT_EQ(c.VideoMode.Width, 640);
    EXPECT_EQ(c.VideoMode.Height, 480);
    EXPECT_EQ(c.MousePosition.X, 0.5f);
    EXPECT_EQ(c.MousePosition.Y, 0.5f);
    EXPECT_FALSE(c.KeyBWaitPageUP.Enabled);
    EXPECT_EQ(c.KeyBWaitPageUP.Seconds, 0.5f);
    EXPECT_FALSE(c.KeyBWaitPageDOWN.Enabled);
    EXPECT_EQ(c.KeyBWaitPageDOWN.Seconds, 0.5f);
    EXPECT_EQ(c.KeyBWaitStartScroll, 0.25f);
    EXPECT_FALSE(c.SmoothDownSize.Enabled);
    EXPECT_EQ(c.SmoothDownSize.First, 0.7f);
    EXPECT_EQ(c.SmoothDownSize.Second, 0.25f);
    EXPECT_FALSE(c.SmoothZoom.Enabled);
    // A default is not always the fallback for a rejected value: a bad First becomes 1.6 in the
    // table below, not 1.5.
    EXPECT_EQ(c.SmoothZoom.First, 1.5f);
    EXPECT_EQ(c.SmoothZoom.Second, 3.0f);
    EXPECT_EQ(c.MsWheelScrollDir, 1);
    EXPECT_EQ(c.DefaultTypeOpen, 0);
    EXPECT_FALSE(c.EnableDefaultMultiLoad);
    // Here too the two differ: the default is FitView, but the out-of-range modes 5 and -1 give
    // FitWidth.
    EXPECT_EQ(c.ImageDisplayMode, FitView);
    EXPECT_TRUE(c.CheckWinNT);

    // Only a regular file is read: a FIFO of that name counts as missing.
    ASSERT_EQ(::mkfifo((root_ + "/REDIDAVA.CFG").c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that skipped
    // the file type check would hang here instead of failing.
    EXPECT_EQ(ReadConfigFile(), 0);
}

TEST_F(ConfigFile, EveryKeyWithItsChecks) {
    struct Row {
        const char* text;
        std::function<void(const Config&)> check;
    } rows[] = {
        {"[VideoMode]\n800,600\n",
         [](const Config& c) { EXPECT_EQ(c.VideoMode.Width, 800); EXPECT_EQ(c.VideoMode.Height, 600); }},
        {"[VideoMode]\n0,abc\n",  // no check: stays as read
         [](const Config& c) { EXPECT_EQ(c.VideoMode.Width, 0); EXPECT_EQ(c.VideoMode.Height, 0); }},
        {"[VideoMode]\n1024\n",  // too few values
         [](const Config& c) { EXPECT_EQ(c.VideoMode.Width, 640); }},
        {"[MousePosition] ; centre\n0.25, 0.75\n",
         [](const Config& c) { EXPECT_EQ(c.MousePosition.X, 0.25f); EXPECT_EQ(c.MousePosition.Y, 0.75f); }},
        {"[MousePosition]\n-0.1,1.5\n",
         [](const Config& c) { EXPECT_EQ(c.MousePosition.X, 0.5f); EXPECT_EQ(c.MousePosition.Y, 0.5f); }},
        {"[MousePosition]\n0,1\n",
         [](const Config& c) { EXPECT_EQ(c.MousePosition.X, 0.0f); EXPECT_EQ(c.MousePosition.Y, 1.0f); }},
        {"[KeyBWaitPageUP]\n1,0.3\n",
         [](const Config& c) { EXPECT_TRUE(c.KeyBWaitPageUP.Enabled); EXPECT_EQ(c.KeyBWaitPageUP.Seconds, 0.3f); }},
        {"[KeyBWaitPageUP]\n7,-1\n",
         [](const Config& c) { EXPECT_TRUE(c.KeyBWaitPageUP.Enabled); EXPECT_EQ(c.KeyBWaitPageUP.Seconds, 0.5f); }},
        {"[KeyBWaitPageDOWN]\n0,-1\n",
         [](const Config& c) { EXPECT_FALSE(c.KeyBWaitPageDOWN.Enabled); EXPECT_EQ(c.KeyBWaitPageDOWN.Seconds, 0.25f); }},
        {"[KeyBWaitPageDOWN]\n1,2\n",
         [](const Config& c) { EXPECT_TRUE(c.KeyBWaitPageDOWN.Enabled); EXPECT_EQ(c.KeyBWaitPageDOWN.Seconds, 2.0f); }},
        {"[KeyBWaitStartScroll]\n-3\n", [](const Config& c) { EXPECT_EQ(c.KeyBWaitStartScroll, 0.25f); }},
        {"[KeyBWaitStartScroll]\n0\n", [](const Config& c) { EXPECT_EQ(c.KeyBWaitStartScroll, 0.0f); }},
        {"[SmoothDownSize]\n1,1.5,0.1\n",
         [](const Config& c) {
             EXPECT_TRUE(c.SmoothDownSize.Enabled);
             // Each value is judged by itself: 1.5 is refused and replaced by 0.7, while the valid
             // 0.1 beside it stays.
             EXPECT_EQ(c.SmoothDownSize.First, 0.7f);
             EXPECT_EQ(c.SmoothDownSize.Second, 0.1f);
         }},
        {"[SmoothDownSize]\n1,0.5,0.6\n",
         [](const Config& c) {
             EXPECT_EQ(c.SmoothDownSize.First, 0.5f);
             // Second has to be below First. 0.6 is not below 0.5, so it becomes a third of First,
             // about 0.167.
             EXPECT_EQ(c.SmoothDownSize.Second, 0.5f / 3.0f);
         }},
        {"[SmoothDownSize]\n0,0,-1\n",
         [](const Config& c) {
             EXPECT_EQ(c.SmoothDownSize.First, 0.7f);
             // First is corrected before Second is derived from it: 0 becomes 0.7, then -1 becomes
             // 0.7 / 3, about 0.233, and not the default 0.25.
             EXPECT_EQ(c.SmoothDownSize.Second, 0.7f / 3.0f);
         }},
        {"[SmoothDownSize]\n1,0.5\n", [](const Config& c) { EXPECT_FALSE(c.SmoothDownSize.Enabled); }},
        {"[SmoothZoom]\n1,0.8,1.2\n",
         [](const Config& c) {
             EXPECT_TRUE(c.SmoothZoom.Enabled);
             EXPECT_EQ(c.SmoothZoom.First, 1.6f);
             // Second has to be above First, and its replacement is twice the corrected First: 0.8
             // becomes 1.6, so 1.2 becomes 3.2. The next row shows that an equal value is replaced
             // as well, 2,2 giving 4.
             EXPECT_EQ(c.SmoothZoom.Second, 3.2f);
         }},
        {"[SmoothZoom]\n1,2,2\n", [](const Config& c) { EXPECT_EQ(c.SmoothZoom.Second, 4.0f); }},
        {"[SmoothZoom]\n1,2,5\n",
         [](const Config& c) { EXPECT_EQ(c.SmoothZoom.First, 2.0f); EXPECT_EQ(c.SmoothZoom.Second, 5.0f); }},
        {"[MsWheelScrollDir]\n2\n", [](const Config& c) { EXPECT_EQ(c.MsWheelScrollDir, 1); }},
        {"[MsWheelScrollDir]\n-1\n", [](const Config& c) { EXPECT_EQ(c.MsWheelScrollDir, -1); }},
        {"[MsWheelScrollDir]\n0\n", [](const Config& c) { EXPECT_EQ(c.MsWheelScrollDir, 1); }},
        {"[DefaultTypeOpen]\n7\n", [](const Config& c) { EXPECT_EQ(c.DefaultTypeOpen, 7); }},
        {"[DefaultTypeOpen]\n8\n", [](const Config& c) { EXPECT_EQ(c.DefaultTypeOpen, 0); }},
        {"[DefaultTypeOpen]\n-1\n", [](const Config& c) { EXPECT_EQ(c.DefaultTypeOpen, 0); }},
        {"[EnableDefaultMultiLoad]\n3\n", [](const Config& c) { EXPECT_TRUE(c.EnableDefaultMultiLoad); }},
        {"[ImageDisplayMode]\n5\n", [](const Config& c) { EXPECT_EQ(c.ImageDisplayMode, FitWidth); }},
        {"[ImageDisplayMode]\n2\n", [](const Config& c) { EXPECT_EQ(c.ImageDisplayMode, AsIs); }},
        {"[ImageDisplayMode]\n-1\n", [](const Config& c) { EXPECT_EQ(c.ImageDisplayMode, FitWidth); }},
        {"[CheckWinNT]\n0\n", [](const Config& c) { EXPECT_FALSE(c.CheckWinNT); }},
        {"[CheckWinNT]\nx\n", [](const Config& c) { EXPECT_FALSE(c.CheckWinNT); }},
        {"[MousePosition]\n1e999,-1e999\n",  // beyond the float range: out of bounds
         [](const Config& c) { EXPECT_EQ(c.MousePosition.X, 0.5f); EXPECT_EQ(c.MousePosition.Y, 0.5f); }},
    };
    for (const Row& r : rows) {
        // The checks sit in lambdas shared by one loop, so without the trace a failure would not
        // show which text caused it.
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Read(r.text), 1);
        r.check(ViewerConfig);
    }
}

TEST_F(ConfigFile, RecordsAndWhereTheReadingEnds) {
    struct Row {
        const char* text;
        // The defaults are 640 here and 1 for the wheel, so those numbers mean the record was not
        // reached or not accepted. The key placed second in a text shows whether reading got past
        // the first.
        int32_t width;      // VideoMode width afterwards
        int32_t scrollDir;  // MsWheelScrollDir afterwards
    } rows[] = {
        {"[VideoMode]\r\n800,600\r\n[MsWheelScrollDir]\r\n-1\r\n", 800, -1},
        {"[MsWheelScrollDir]\n-1\n[VideoMode]\n800,600", 800, -1},          // no final line end
        {"[VideoMode]\n800,600\n\n[MsWheelScrollDir]\n-1\n", 800, 1},        // blank line ends it
        {"[VideoMode]\n800,600\n; note\n[MsWheelScrollDir]\n-1\n", 800, 1},  // so does a comment line
        {"[VideoMode]\n800,600\n[MsWheelScrollDir]\n", 800, 1},              // key line without value line
        {"[VideoMode]\n800,600\n[MsWheelScrollDir]\n;-1\n", 800, 1},         // value line all comment
        {"[VideoMode]\n800,600\n[VideoMode]\n1024\n", 800, 1},               // last with enough values wins
        {"[VideoMode]\n800,600\n[VideoMode]\n1024,768,5\n", 1024, 1},
        {"[videomode]\n800,600\n", 640, 1},                                  // keys are case-sensitive
        {"VideoMode\n800,600\n[MsWheelScrollDir]\n-1\n", 640, -1},           // no brackets: skipped
        {"[Unknown]\n1\n[[VideoMode]]\n800,600\n[MsWheelScrollDir]\n-1\n", 640, -1},
        {"x[VideoMode]y;[z]\n800,600;,1\n", 800, 1},
        {"[VideoMode]\n800,600,\n", 800, 1},
        {"", 640, 1},
        {"\n[VideoMode]\n800,600\n", 640, 1},
    };
    for (const Row& r : rows) {
        // An empty file, or one whose first line ends the reading, still returns 1.
        EXPECT_EQ(Read(r.text), 1) << r.text;
        EXPECT_EQ(ViewerConfig.VideoMode.Width, r.width) << r.text;
        EXPECT_EQ(ViewerConfig.MsWheelScrollDir, r.scrollDir) << r.text;
    }
}

TEST_F(ConfigFile, LongLinesAreSplitAtTheBuffer) {
    // A key line of 1500 bytes: its first 1023 bytes are the key line, the
    // rest is read as the value line, and the records go on from there.
    std::string longKey = "[VideoMode]" + std::string(1489, ' ') + "\n";
    EXPECT_EQ(Read(longKey + "800,600\n[MsWheelScrollDir]\n-1\n"), 1);
    // The 477 spaces left of the key line stand as its value line and hold no numbers. The pairs
    // are then one line out of step, with 800,600 in a key's place, so both settings keep their
    // defaults.
    EXPECT_EQ(ViewerConfig.VideoMode.Width, 640);
    EXPECT_EQ(ViewerConfig.MsWheelScrollDir, 1);
    // The value line is 2 + 1021 = 1023 bytes, just filling one read, so its line end is left
    // over. That remainder comes next as a blank key line and ends the reading before [VideoMode].
    std::string padded = "[MsWheelScrollDir]\n-1" + std::string(1021, ' ') + "\n[VideoMode]\n800,600\n";
    EXPECT_EQ(Read(padded), 1);
    EXPECT_EQ(ViewerConfig.MsWheelScrollDir, -1);
    EXPECT_EQ(ViewerConfig.VideoMode.Width, 640);  // the rest of the line was empty
}
