// Writes the mouse pointer "gfx/mouseimg.gif": a 256-colour GIF of an arrow
// whose tip is the top-left pixel, the hot spot. The viewer converts the
// picture to RGB565 through its palette and draws it with a masked blit that
// skips the value 0, so palette entry 0 (black) is the background and the
// outline is a dark grey that stays above 0 in RGB565.
//
// usage: make_pointer <output folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gif_writer.h"

namespace {

// '.' background, 'K' outline, 'W' fill.
constexpr const char* kArrow[] = {
    "K...........",
    "KK..........",
    "KWK.........",
    "KWWK........",
    "KWWWK.......",
    "KWWWWK......",
    "KWWWWWK.....",
    "KWWWWWWK....",
    "KWWWWWWWK...",
    "KWWWWWWWWK..",
    "KWWWWWWWWWK.",
    "KWWWWWWKKKKK",
    "KWWWKWWK....",
    "KWWKKWWK....",
    "KWK..KWWK...",
    "KK...KWWK...",
    "K.....KWWK..",
    "......KWWK..",
    ".......KK...",
};

constexpr int kWidth = 12;
constexpr int kHeight = sizeof(kArrow) / sizeof(kArrow[0]);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pointer <output folder>\n");
        return 2;
    }
    // 256 R, G, B triples: 0 black, 1 the outline (RGB565 0x3187), 2 white.
    std::vector<uint8_t> colours = {0, 0, 0, 48, 48, 56, 255, 255, 255};
    colours.resize(768, 0);
    std::vector<uint8_t> pixels;
    for (const char* row : kArrow)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(row[x] == 'K' ? 1 : row[x] == 'W' ? 2 : 0);

    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "gfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "mouseimg.gif").string();
    GifParts gif;
    gif.screenWidth = kWidth;
    gif.screenHeight = kHeight;
    gif.screenFlags = 0xF7;  // a global table of 256 entries
    gif.globalTable = colours;
    gif.width = kWidth;
    gif.height = kHeight;
    gif.codes = LzwEncoder().Encode(pixels);
    const std::vector<uint8_t> file = GifFile(gif);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (!f || std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make_pointer: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
