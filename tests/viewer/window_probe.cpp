// What the window tests read from the program's pictures, and the slow
// pictures they browse:
//   window_probe pointer SHOT.bmp REF.bmp CURSOR.gif RX RY
//       the drawn pointer's hot spot in the screenshot SHOT ("X Y", from the
//       top-left), found where SHOT differs from REF, a screenshot with the
//       pointer at about (RX, RY); exit 1 when no single place fits
//   window_probe differs A B            pixels that differ (.bmp or .xwd)
//   window_probe picture DUMP.xwd X Y   the number of the test picture
//                                       shown at (X, Y), 0 for none
//   window_probe pictures DIR COUNT W H writes DIR/pic1.jpg ... in the
//                                       pictures' colours
#include "graphics/convert.h"
#include "graphics/surface.h"
#include "imagefiles/bmp.h"
#include "imagefiles/gif.h"
#include "imagefiles/jpeg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// RGB565 pixels, top row first.
struct Picture {
    int W = 0, H = 0;
    std::vector<uint16_t> Px;
    // No range check, so callers must keep x below W and y below H; the index runs row by row from
    // the top-left.
    uint16_t At(int x, int y) const { return Px[static_cast<size_t>(y) * W + x]; }
};

// Takes only 16-bit surfaces. Rows are copied one at a time because Pitch, the byte distance
// between surface rows, may be larger than Width * 2, while Px has no padding.
bool FromSurface(const Surface& s, Picture* out) {
    if (s.Bpp != 16 || !s.Pixels) return false;
    out->W = s.Width;
    out->H = s.Height;
    out->Px.resize(static_cast<size_t>(s.Width) * s.Height);
    for (int y = 0; y < s.Height; ++y)
        std::memcpy(&out->Px[static_cast<size_t>(y) * s.Width], s.Pixels + static_cast<size_t>(y) * s.Pitch,
                    static_cast<size_t>(s.Width) * 2);
    return true;
}

// Reads a big-endian value whatever the host's byte order. It needs four bytes from at on, so
// LoadXwd checks for 100 bytes before its first call.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Counts the zero bits below the mask's lowest set bit: 0xFF0000 gives 16. An empty mask gives 0
// instead of looping for ever.
int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

// An X window dump of a 24- or 32-bit true-colour window.
bool LoadXwd(const char* path, Picture* out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return false;
    const uint32_t header = Big32(b, 0), w = Big32(b, 16), h = Big32(b, 20), order = Big32(b, 28);
    const uint32_t bpp = Big32(b, 44), line = Big32(b, 48), red = Big32(b, 56), green = Big32(b, 60),
                   blue = Big32(b, 64), colours = Big32(b, 76);
    // The limit on w also keeps w * 4 from overflowing, and a line may be longer than its pixels
    // but not shorter. Only 32 bits per pixel pass, since the loop below steps 4 bytes a pixel.
    if (bpp != 32 || w == 0 || h == 0 || w > 8192 || h > 8192 || line < w * 4 || colours > 65536) return false;
    // The colour map, 12 bytes an entry, lies between the header and the pixels and is skipped.
    const size_t data = header + static_cast<size_t>(colours) * 12;
    if (b.size() < data + static_cast<size_t>(line) * h) return false;
    out->W = static_cast<int>(w);
    out->H = static_cast<int>(h);
    out->Px.resize(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &b[data + static_cast<size_t>(y) * line + x * 4];
            // Byte order 0 means least significant byte first. The masks apply to the assembled
            // value, so both orders must give the same v.
            const uint32_t v = order == 0 ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24
                                          : static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            const uint32_t r = (v & red) >> Shift(red), g = (v & green) >> Shift(green),
                           bl = (v & blue) >> Shift(blue);
            // Expects 8-bit channels and drops their low bits: (60, 200, 60) becomes 7, 50 and 7
            // in the 5-, 6- and 5-bit fields.
            out->Px[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | bl >> 3);
        }
    return true;
}

// The ending is compared case-sensitively; every other name is read as a 24-bit BMP. Both routes
// end in RGB565, so a dump and a BMP can be compared directly.
bool Load(const char* path, Picture* out) {
    const size_t n = std::strlen(path);
    if (n > 4 && std::strcmp(path + n - 4, ".xwd") == 0) return LoadXwd(path, out);
    Surface s{};
    const bool ok = LoadBmp24File(&s, path) && FromSurface(s, out);
    DestroySurface(&s);
    return ok;
}

bool LoadCursor(const char* path, Picture* out) {
    Surface s8{}, s16{};
    Palette palette{};
    // The second surface takes its size from the first, so the GIF must load before it is created.
    bool ok = LoadGifFile(&s8, path, &palette) && CreateSurface(&s16, s8.Width, s8.Height, 16);
    if (ok) {
        ConvertSurface8To16Pal(&s16, &s8, &palette);
        ok = FromSurface(s16, out);
    }
    DestroySurface(&s8);
    DestroySurface(&s16);
    return ok;
}

int Pointer(char** argv) {
    Picture shot, ref, cursor;
    if (!Load(argv[0], &shot) || !Load(argv[1], &ref) || !LoadCursor(argv[2], &cursor) || shot.W != ref.W ||
        shot.H != ref.H) {
        std::fprintf(stderr, "cannot read the pictures\n");
        return 2;
    }
    const int rx = std::atoi(argv[3]), ry = std::atoi(argv[4]), margin = 8;
    // REF has a pointer of its own near (rx, ry), so differences there say nothing about SHOT's.
    // With rx 100 and a cursor 16 wide, columns 92 to 123 are ignored.
    auto excluded = [&](int x, int y) {
        return x >= rx - margin && x < rx + cursor.W + margin && y >= ry - margin && y < ry + cursor.H + margin;
    };
    // The bounding box starts inverted, so maxX is still -1 when no pixel outside the excluded
    // area differs.
    int minX = shot.W, minY = shot.H, maxX = -1, maxY = -1;
    for (int y = 0; y < shot.H; ++y)
        for (int x = 0; x < shot.W; ++x)
            if (!excluded(x, y) && shot.At(x, y) != ref.At(x, y)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) {
        std::puts("none");
        return 1;
    }
    // Every place whose pointer over the reference gives the screenshot.
    std::vector<std::pair<int, int>> fits;
    // The cursor must cover the whole box of differences. With height 16 and differences in rows
    // 50 to 60, py runs from 45 to 50. A box larger than the cursor leaves no candidates, which
    // ends as "0 places fit".
    for (int py = std::max(0, maxY - cursor.H + 1); py <= minY; ++py)
        for (int px = std::max(0, maxX - cursor.W + 1); px <= minX; ++px) {
            bool fit = true;
            // A pointer hanging over the right or bottom edge is compared only as far as the
            // screen goes.
            for (int cy = 0; fit && cy < cursor.H && py + cy < shot.H; ++cy)
                for (int cx = 0; fit && cx < cursor.W && px + cx < shot.W; ++cx) {
                    const int x = px + cx, y = py + cy;
                    if (excluded(x, y)) continue;
                    const uint16_t c = cursor.At(cx, cy);
                    // Cursor pixels of value 0 count as transparent: there the screenshot must
                    // show the reference unchanged.
                    fit = shot.At(x, y) == (c != 0 ? c : ref.At(x, y));
                }
            if (fit) fits.push_back({px, py});
        }
    if (fits.size() != 1) {
        std::printf("%zu places fit\n", fits.size());
        return 1;
    }
    std::printf("%d %d\n", fits[0].first, fits[0].second);
    return 0;
}

int Differs(char** argv) {
    Picture a, b;
    if (!Load(argv[0], &a) || !Load(argv[1], &b) || a.W != b.W || a.H != b.H) {
        std::fprintf(stderr, "cannot read the pictures\n");
        return 2;
    }
    long n = 0;
    // One index serves both pictures because their sizes were found equal above.
    for (size_t i = 0; i < a.Px.size(); ++i) n += a.Px[i] != b.Px[i];
    std::printf("%ld\n", n);
    return 0;
}

// The colour of test picture k (1 ...), 8 bits a channel.
void PictureColour(int k, int rgb[3]) {
    // Red climbs and green falls by 20 a picture: 1 is (60, 200, 60), 2 is (80, 180, 60).
    rgb[0] = (40 + 20 * k) & 255;
    rgb[1] = (220 - 20 * k) & 255;
    rgb[2] = 60;
}

// Up to 10 no channel wraps: picture 10 is (240, 20, 60), while red for 11 would be 260 and wrap
// to 4.
constexpr int kMostPictures = 10;

int PictureAt(char** argv) {
    Picture dump;
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    if (!Load(argv[0], &dump) || x < 0 || y < 0 || x >= dump.W || y >= dump.H) {
        std::fprintf(stderr, "cannot read the dump\n");
        return 2;
    }
    const uint16_t p = dump.At(x, y);
    // Scales the fields back to 8 bits with the low bits zero, so a red of 60 returns as 56.
    const int seen[3] = {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
    // The limit on the squared distance is 432. Picture 1 read back as (56, 200, 56) is 32 from
    // its own colour and 992 from picture 2's. A colour at 432 or more from all of them leaves
    // best at 0.
    int best = 0, bestDistance = 3 * 12 * 12;  // JPEG and RGB565 keep a flat colour within a few steps
    for (int k = 1; k <= kMostPictures; ++k) {
        int rgb[3];
        PictureColour(k, rgb);
        int d = 0;
        for (int c = 0; c < 3; ++c) d += (rgb[c] - seen[c]) * (rgb[c] - seen[c]);
        if (d < bestDistance) best = k, bestDistance = d;
    }
    std::printf("%d\n", best);
    return 0;
}

int WritePictures(char** argv) {
    const std::string dir = argv[0];
    const int count = std::atoi(argv[1]), w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    // Text that is not a number becomes 0 in atoi and is refused here.
    if (count < 1 || count > kMostPictures) return 2;
    Surface s{};
    if (!CreateSurface(&s, w, h, 16)) return 2;
    for (int k = 1; k <= count; ++k) {
        int rgb[3];
        PictureColour(k, rgb);
        const uint16_t c = static_cast<uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
        for (int y = 0; y < h; ++y) {
            // Pitch counts bytes, so the row's address is worked out before the cast to 16-bit
            // pixels.
            uint16_t* row = reinterpret_cast<uint16_t*>(s.Pixels + static_cast<size_t>(y) * s.Pitch);
            for (int x = 0; x < w; ++x) row[x] = c;
        }
        const std::string path = dir + "/pic" + std::to_string(k) + ".jpg";
        // A failed save stops the run, but the pictures already written stay in the directory.
        if (!SaveJpegFile(&s, path.c_str(), 90)) {
            DestroySurface(&s);
            return 2;
        }
    }
    DestroySurface(&s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    // argc includes the program name and the mode, so 7 means five operands; argv + 2 makes the
    // first operand argv[0] in the handlers.
    if (what == "pointer" && argc == 7) return Pointer(argv + 2);
    if (what == "differs" && argc == 4) return Differs(argv + 2);
    if (what == "picture" && argc == 5) return PictureAt(argv + 2);
    if (what == "pictures" && argc == 6) return WritePictures(argv + 2);
    std::fprintf(stderr, "usage: see the head of window_probe.cpp\n");
    return 2;
}
