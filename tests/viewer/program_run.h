// Runs the real viewer program headless in a temporary directory that holds
// copies of the interface files from the build directory (ZOLT_BUILD_DIR),
// with a script, and reads back what it printed and the pictures it wrote.
#pragma once

#include "graphics/font.h"
#include "graphics/primitives.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "imagefiles/bmp.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct ProgramRun {
    int Status = -1;   // the process's exit status (0: the script's demands held)
    std::string Out;   // standard output
    std::string Err;
};

class ProgramDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("ZOLT_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "ZOLT_BUILD_DIR names the build directory";
        build_ = build;
        program_ = build_ / "zoltview";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        char tmpl[] = "/tmp/zolt_program_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directory(root_ / "gfx");
        for (const char* name : {"hello.chr", "azertfr.map", "gfx/mouseimg.gif", "gfx/open.bmp", "gfx/next.bmp",
                                 "gfx/back.bmp", "gfx/begin.bmp", "gfx/end.bmp", "gfx/shut.bmp", "gfx/about.bmp"})
            fs::copy_file(build_ / name, root_ / name);
    }

    void TearDown() override { fs::remove_all(root_); }

    // Runs the program with the script in the directory; `shellPrefix` runs
    // before it in the same shell (resource limits).
    ProgramRun Run(const std::string& script, const std::string& shellPrefix = "") {
        Write("run.script", script);
        const std::string cmd = "cd '" + root_.string() + "' && " + shellPrefix + " ZOLT_SCRIPT=run.script '" +
                                program_.string() + "' >out.txt 2>err.txt";
        ProgramRun r;
        const int raw = std::system(cmd.c_str());
        r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + raw;
        r.Out = Read("out.txt");
        r.Err = Read("err.txt");
        fs::remove(root_ / "out.txt");
        fs::remove(root_ / "err.txt");
        fs::remove(root_ / "run.script");
        return r;
    }

    // Runs the script as it is, then again with every frame presenting and
    // copying the whole screen (ZOLT_PRESENT_ALL), and expects both runs to
    // end alike and to capture the same pictures into the directory `shots`
    // (relative to the run's directory; the second run's are left there).
    // Screenshots of the first run are removed so that the second writes
    // the same names.
    ProgramRun RunAsWholeFramesToo(const std::string& script, const std::string& shots) {
        const ProgramRun tracked = Run(script);
        const fs::path kept = root_.string() + "." + shots;  // beside the directory: the dialog lists it
        fs::rename(root_ / shots, kept);
        fs::create_directory(root_ / shots);
        for (const auto& e : fs::directory_iterator(root_))
            if (e.path().filename().string().rfind("ZOLTVEW", 0) == 0) fs::remove(e.path());
        const ProgramRun whole = Run(script, "ZOLT_PRESENT_ALL=1");
        EXPECT_EQ(tracked.Status, whole.Status);
        EXPECT_EQ(tracked.Out, whole.Out);
        std::vector<std::string> names, wholeNames;
        for (const auto& e : fs::directory_iterator(kept)) names.push_back(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(root_ / shots))
            wholeNames.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::sort(wholeNames.begin(), wholeNames.end());
        EXPECT_EQ(names, wholeNames);
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names)
            EXPECT_TRUE(ReadFile(kept / name) == Read((fs::path(shots) / name).string()))
                << name << " differs from the capture with whole frames";
        fs::remove_all(kept);
        return tracked;
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }

    std::string Read(const std::string& name) const { return ReadFile(root_ / name); }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    fs::path build_, program_, root_;
};

// A 24-bit BMP read back as 16-bit pixels, top row first.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint16_t> Pixels;
    uint16_t At(int x, int yFromTop) const { return Pixels[static_cast<size_t>(yFromTop) * Width + x]; }
    bool operator==(const Picture&) const = default;
};

// The pixels of a 16-bit surface, top row first.
inline Picture PictureOf(const Surface& s) {
    Picture p;
    p.Width = s.Width;
    p.Height = s.Height;
    p.Pixels.resize(static_cast<size_t>(s.Width) * s.Height);
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            p.Pixels[static_cast<size_t>(y) * s.Width + x] =
                *reinterpret_cast<const uint16_t*>(s.Pixels + static_cast<size_t>(y) * s.Pitch + 2 * x);
    return p;
}

inline bool ReadPicture(const std::string& path, Picture* out) {
    Surface s{};
    if (!LoadBmp24File(&s, path.c_str())) return false;
    *out = PictureOf(s);
    DestroySurface(&s);
    return true;
}

// The pixels of a rectangle (top-row coordinates, inclusive) for which
// `isInk` holds, cropped to their bounding box: one text row per pixel row,
// '#' for ink and '.' else. Empty when nothing is ink.
template <typename Pred>
std::vector<std::string> InkMask(const Picture& p, int x1, int y1, int x2, int y2, Pred isInk) {
    int minX = x2 + 1, maxX = x1 - 1, minY = y2 + 1, maxY = y1 - 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (isInk(p.At(x, y))) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    std::vector<std::string> rows;
    for (int y = minY; y <= maxY; ++y) {
        std::string row;
        for (int x = minX; x <= maxX; ++x) row += isInk(p.At(x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The height of the font in the file at `fontPath` (0 when it cannot be read).
inline int FontHeight(const std::string& fontPath) {
    Font font{};
    if (!LoadFontFile(&font, fontPath.c_str())) return 0;
    const int h = font.Height;
    FreeFont(&font);
    return h;
}

// The ink of the text drawn with the font file at `fontPath`, cropped the
// same way.
inline std::vector<std::string> TextMask(const std::string& fontPath, const char* text) {
    Font font{};
    if (!LoadFontFile(&font, fontPath.c_str())) return {};
    Surface canvas{};
    CreateSurface(&canvas, 400, 40, 16);
    Surface keep;
    GetCurrentSurface(&keep);
    SetCurrentSurface(&canvas);
    ClearSurface16(0);
    SetFont(&font);
    SetTextColor(0xFFFF);
    HomeTextCursor();
    DrawText16(text);
    SetCurrentSurface(&keep);
    const Picture p = PictureOf(canvas);
    DestroySurface(&canvas);
    FreeFont(&font);
    return InkMask(p, 0, 0, p.Width - 1, p.Height - 1, [](uint16_t c) { return c != 0; });
}
