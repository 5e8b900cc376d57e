// Writes the seven toolbar pictures into "gfx/": 24-bit BMPs of 20 x 25
// pixels, read by the viewer as 16-bit surfaces and drawn by its image
// buttons centred on the face with a masked blit that skips the RGB565 value
// 0. Black is therefore the background, and every drawn colour keeps a
// non-zero RGB565 value, the dark outline included. The drawing sits in a
// 16 x 17 box that a 21 x 26 button shows whole inside its two-pixel frame,
// raised or pushed (pushed moves the picture one pixel right and one down).
//
// usage: make_toolbar <output folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 25;
constexpr int kArtWidth = 16;
constexpr int kArtHeight = 17;
constexpr int kArtLeft = 2;  // where the drawing box sits in the picture
constexpr int kArtTop = 3;

struct Ink {
    char Key;
    uint8_t Red, Green, Blue;
};

// '.' is the background (black).
constexpr Ink kInks[] = {
    {'K', 32, 32, 40},    // outline
    {'y', 200, 150, 40},  // folder, back
    {'Y', 250, 215, 90},  // folder, front
    {'B', 24, 56, 160},   // arrows and bars
    {'R', 210, 40, 40},   // quit disc
    {'N', 40, 90, 200},   // about disc
    {'W', 255, 255, 255}, // signs on the discs
};

struct Picture {
    const char* File;
    const char* Rows[kArtHeight];
};

const Picture kPictures[] = {
    {"open.bmp",
     {"................",
      "................",
      "................",
      ".KKKKK..........",
      "KyyyyyK.........",
      "KyyyyyyKKKKKKK..",
      "KyyyyyyyyyyyyK..",
      "KyyyyyyyyyyyyK..",
      "KyyKKKKKKKKKKKKK",
      "KyyKYYYYYYYYYYYK",
      "KyKYYYYYYYYYYYK.",
      "KyKYYYYYYYYYYYK.",
      "KKYYYYYYYYYYYK..",
      "KKYYYYYYYYYYYK..",
      "KKKKKKKKKKKKKK..",
      "................",
      "................"}},
    // The next image: one arrow pointing right.
    {"next.bmp",
     {"................",
      "................",
      ".....B..........",
      ".....BB.........",
      ".....BBB........",
      ".....BBBB.......",
      ".....BBBBB......",
      ".....BBBBBB.....",
      ".....BBBBBBB....",
      ".....BBBBBB.....",
      ".....BBBBB......",
      ".....BBBB.......",
      ".....BBB........",
      ".....BB.........",
      ".....B..........",
      "................",
      "................"}},
    // The previous image: one arrow pointing left.
    {"back.bmp",
     {"................",
      "................",
      "..........B.....",
      ".........BB.....",
      "........BBB.....",
      ".......BBBB.....",
      "......BBBBB.....",
      ".....BBBBBB.....",
      "....BBBBBBB.....",
      ".....BBBBBB.....",
      "......BBBBB.....",
      ".......BBBB.....",
      "........BBB.....",
      ".........BB.....",
      "..........B.....",
      "................",
      "................"}},
    // The first image: a bar and an arrow pointing left.
    {"begin.bmp",
     {"................",
      "................",
      "...BB.......B...",
      "...BB......BB...",
      "...BB.....BBB...",
      "...BB....BBBB...",
      "...BB...BBBBB...",
      "...BB..BBBBBB...",
      "...BB.BBBBBBB...",
      "...BB..BBBBBB...",
      "...BB...BBBBB...",
      "...BB....BBBB...",
      "...BB.....BBB...",
      "...BB......BB...",
      "...BB.......B...",
      "................",
      "................"}},
    // The last image: an arrow pointing right and a bar.
    {"end.bmp",
     {"................",
      "................",
      "...B.......BB...",
      "...BB......BB...",
      "...BBB.....BB...",
      "...BBBB....BB...",
      "...BBBBB...BB...",
      "...BBBBBB..BB...",
      "...BBBBBBB.BB...",
      "...BBBBBB..BB...",
      "...BBBBB...BB...",
      "...BBBB....BB...",
      "...BBB.....BB...",
      "...BB......BB...",
      "...B.......BB...",
      "................",
      "................"}},
    // Quit: a white cross on a red disc.
    {"shut.bmp",
     {"................",
      ".....KKKKKK.....",
      "...KKRRRRRRKK...",
      "..KRRRRRRRRRRK..",
      ".KRWWRRRRRRWWRK.",
      ".KRRWWRRRRWWRRK.",
      "KRRRRWWRRWWRRRRK",
      "KRRRRRWWWWRRRRRK",
      "KRRRRRRWWRRRRRRK",
      "KRRRRRWWWWRRRRRK",
      "KRRRRWWRRWWRRRRK",
      ".KRRWWRRRRWWRRK.",
      ".KRWWRRRRRRWWRK.",
      "..KRRRRRRRRRRK..",
      "...KKRRRRRRKK...",
      ".....KKKKKK.....",
      "................"}},
    // About: a white "i" on a blue disc.
    {"about.bmp",
     {"................",
      ".....KKKKKK.....",
      "...KKNNNNNNKK...",
      "..KNNNNWWNNNNK..",
      ".KNNNNNWWNNNNNK.",
      ".KNNNNNNNNNNNNK.",
      "KNNNNNWWWNNNNNNK",
      "KNNNNNNWWNNNNNNK",
      "KNNNNNNWWNNNNNNK",
      "KNNNNNNWWNNNNNNK",
      "KNNNNNNWWNNNNNNK",
      ".KNNNNNWWNNNNNK.",
      ".KNNNNWWWWNNNNK.",
      "..KNNNNNNNNNNK..",
      "...KKNNNNNNKK...",
      ".....KKKKKK.....",
      "................"}},
};

uint16_t Rgb565Of(char key) {
    for (const Ink& ink : kInks)
        if (ink.Key == key)
            return static_cast<uint16_t>(((ink.Red >> 3) << 11) | ((ink.Green >> 2) << 5) | (ink.Blue >> 3));
    return 0;
}

// Draws the picture into a new 16-bit surface, background 0.
bool Paint(const Picture& p, Surface* s) {
    if (!CreateSurface(s, kWidth, kHeight, 16)) return false;
    std::memset(s->Pixels, 0, static_cast<size_t>(s->Size));
    for (int y = 0; y < kArtHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(s->Pixels + static_cast<size_t>(kArtTop + y) * s->Pitch);
        for (int x = 0; x < kArtWidth; ++x) row[kArtLeft + x] = Rgb565Of(p.Rows[y][x]);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_toolbar <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "gfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Picture& p : kPictures) {
        const std::string path = (folder / p.File).string();
        Surface s{};
        const bool ok = Paint(p, &s) && SaveBmp24File(&s, path.c_str()) == 1;
        DestroySurface(&s);
        if (!ok) {
            std::fprintf(stderr, "make_toolbar: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
