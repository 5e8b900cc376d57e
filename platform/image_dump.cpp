// Writes a captured frame to an image file: 24-bit BMP or binary PPM.
#include <cstdio>
#include <vector>

#include "platform/machine.h"

namespace {

// Appends the low bytes of v, least significant first, as BMP fields require. A pixel 0x00RRGGBB
// put with bytes = 3 therefore lands as blue, green, red.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Only s is folded to lower case, so tail has to be given in lower case.
bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    if (s.size() < t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i]) return false;
    return true;
}

}  // namespace

bool WriteFrameImage(const VisibleFrame& f, const std::string& path) {
    // With exactly Width x Height pixels present, the index y * w + x below stays inside Rgb.
    if (f.Width <= 0 || f.Height <= 0 ||
        f.Rgb.size() != static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height))
        return false;
    std::vector<uint8_t> b;
    size_t w = static_cast<size_t>(f.Width), h = static_cast<size_t>(f.Height);
    if (EndsWith(path, ".bmp")) {
        // BMP rows are padded to a multiple of 4 bytes: w = 5 gives 15 bytes of pixels and a pitch
        // of 16.
        size_t pitch = (w * 3 + 3) & ~size_t{3};
        uint32_t size = static_cast<uint32_t>(54 + pitch * h);
        b.push_back('B');
        b.push_back('M');
        Put(b, size, 4);
        Put(b, 0, 4);
        Put(b, 54, 4);
        Put(b, 40, 4);
        Put(b, static_cast<uint32_t>(w), 4);
        Put(b, static_cast<uint32_t>(h), 4);
        Put(b, 1, 2);
        Put(b, 24, 2);
        for (int i = 0; i < 6; ++i) Put(b, 0, 4);
        // A positive BMP height means the bottom row comes first. Testing before the decrement
        // ends the loop at row 0 without the unsigned y wrapping.
        for (size_t y = h; y-- > 0;) {
            for (size_t x = 0; x < w; ++x) Put(b, f.Rgb[y * w + x], 3);
            for (size_t p = w * 3; p < pitch; ++p) b.push_back(0);
        }
    } else {
        std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        b.assign(head.begin(), head.end());
        for (uint32_t px : f.Rgb) {
            b.push_back(static_cast<uint8_t>(px >> 16));
            b.push_back(static_cast<uint8_t>(px >> 8));
            b.push_back(static_cast<uint8_t>(px));
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), file) == b.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // also yields false.
    return std::fclose(file) == 0 && ok;
}
