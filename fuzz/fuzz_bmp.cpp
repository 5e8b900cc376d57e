// Both BMP readers of both depths on any bytes, from memory and from a file
// of this process's own. File and memory readers must agree, except that a
// memory reader refuses any buffer no longer than the headers (and, for 8
// bits, the colour table); an accepted image must survive a write and a
// second read unchanged.
#include "imagefiles/imagefiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool SameImage(const Surface& a, const Surface& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Bpp == b.Bpp && a.Size == b.Size &&
           std::memcmp(a.Pixels, b.Pixels, static_cast<size_t>(a.Size)) == 0;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void Depth24(const uint8_t* data, unsigned size, const char* path) {
    Surface mem{}, file{};
    const int m = LoadBmp24Mem(&mem, data, size);
    const int f = LoadBmp24File(&file, path);
    Check(size > 54 ? m == f : m == 0);
    if (m && f) Check(SameImage(mem, file));
    if (m) {
        std::vector<unsigned char> out(static_cast<size_t>(GetBmp24MemSize(&mem)));
        Check(SaveBmp24Mem(&mem, out.data()) == 1);
        Surface back{};
        Check(LoadBmp24Mem(&back, out.data(), static_cast<unsigned>(out.size())) == 1);
        Check(SameImage(back, mem));
        DestroySurface(&back);
    }
    DestroySurface(&mem);
    DestroySurface(&file);
}

void Depth8(const uint8_t* data, unsigned size, const char* path) {
    Surface mem{}, file{};
    Palette pm{}, pf{};
    const int m = LoadBmp8Mem(&mem, data, &pm, size);
    const int f = LoadBmp8File(&file, path, &pf);
    Check(size > 1078 ? m == f : m == 0);
    if (m && f) Check(SameImage(mem, file) && std::memcmp(&pm, &pf, sizeof pm) == 0);
    if (m) {
        std::vector<unsigned char> out(static_cast<size_t>(GetBmp8MemSize(&mem)));
        Check(SaveBmp8Mem(&mem, out.data(), &pm) == 1);
        Surface back{};
        Palette pb{};
        Check(LoadBmp8Mem(&back, out.data(), &pb, static_cast<unsigned>(out.size())) == 1);
        Check(SameImage(back, mem) && std::memcmp(&pb, &pm, sizeof pm) == 0);
        DestroySurface(&back);
    }
    DestroySurface(&mem);
    DestroySurface(&file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_bmp_" + std::to_string(getpid()) + ".bmp";
    if (size > (1u << 24)) return 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Depth24(data, static_cast<unsigned>(size), path.c_str());
    Depth8(data, static_cast<unsigned>(size), path.c_str());
    return 0;
}
