// Image loading speed on large images. The JPEG loader runs beside a plain
// decode of the same file with the same library into an RGB buffer, in the
// same iterations, and reports the ratio; PNG and GIF report throughput.
#include "graphics/graphics.h"
#include "bench/jpeg_photo.h"
#include "imagefiles/imagefiles.h"
#include "tests/imagefiles/image_fixtures.h"
#include "tools/gif_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench_photo;

// The writer fetches rows through a callback that points straight into rgb, so rgb must hold kW *
// kH * 3 bytes and stay alive until WritePngFile returns.
void WritePng(const std::string& path, const std::vector<uint8_t>& rgb) {
    PngImage img;
    img.width = kW;
    img.height = kH;
    img.colorType = PNG_COLOR_TYPE_RGB;
    img.compressionLevel = 3;
    img.row = [&](int y) { return &rgb[static_cast<size_t>(y) * kW * 3]; };
    WritePngFile(path, img);
}

void WriteGif(const std::string& path, const std::vector<uint8_t>& rgb) {
    GifParts g;
    g.screenWidth = g.width = kW;
    g.screenHeight = g.height = kH;
    // Spreads index bits into a colour: the top three to red, the next three to green, the low two
    // to blue. Index 0xB5 gives 0xA0, 0xA0, 0x40.
    for (int i = 0; i < 256; ++i)
        g.globalTable.insert(g.globalTable.end(), {static_cast<uint8_t>(i & 0xE0), static_cast<uint8_t>((i & 0x1C) << 3),
                                                   static_cast<uint8_t>((i & 3) << 6)});
    // 3-3-2 colour indices of the picture, with its noise: a typical dithered GIF.
    std::vector<uint8_t> idx(static_cast<size_t>(kW) * kH);
    // The inverse of the table above, keeping each channel's top bits: 200, 100, 50 gives 0xC0 |
    // 0x0C | 0 = 0xCC, which the table shows as 192, 96, 0.
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<uint8_t>((rgb[3 * i] & 0xE0) | ((rgb[3 * i + 1] >> 3) & 0x1C) | (rgb[3 * i + 2] >> 6));
    g.codes = LzwEncoder(0, true).Encode(idx);
    WriteFileBytes(path, GifFile(g));
}

// Holds one picture in three formats. The paths are member initialisers, so they are set before
// the constructor body writes to them; the destructor deletes the files.
struct Files {
    std::string jpeg = TempPath(".jpg"), png = TempPath(".png"), gif = TempPath(".gif");
    Files() {
        const std::vector<uint8_t> rgb = PhotoRgb();
        WriteJpeg(jpeg, rgb);
        WritePng(png, rgb);
        WriteGif(gif, rgb);
    }
    ~Files() {
        std::remove(jpeg.c_str());
        std::remove(png.c_str());
        std::remove(gif.c_str());
    }
};

// The first caller pays for making the picture and encoding it three times. Each benchmark calls
// this before its loop, so that cost is not timed.
const Files& TheFiles() {
    static Files files;
    return files;
}

void BM_LoadJpegFileVsPlainDecode(benchmark::State& state) {
    const char* path = TheFiles().jpeg.c_str();
    // Filling the buffer touches its pages now, not during the first timed decode.
    std::vector<uint8_t> kept(static_cast<size_t>(kW) * kH * 3, 1);
    double load = 0, plain = 0, plainKept = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Surface s{};
        if (!LoadJpegFile(&s, path)) state.SkipWithError("load failed");
        // Freeing the surface falls before t1, so it counts as part of the load time.
        DestroySurface(&s);
        const auto t1 = std::chrono::steady_clock::now();
        PlainJpegDecode(path);
        const auto t2 = std::chrono::steady_clock::now();
        PlainJpegDecode(path, kept.data());
        const auto t3 = std::chrono::steady_clock::now();
        load += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        plainKept += Seconds(t2, t3);
        // Only the loader's span drives the reported time and iteration count; the two decodes
        // show up in the counters alone.
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load * 1000 / n;
    state.counters["plain_ms"] = plain * 1000 / n;
    // A ratio of totals, which equals the ratio of the means since both cover the same iterations.
    state.counters["ratio"] = load / plain;
    // Against a decode into an RGB buffer that is already mapped.
    state.counters["ratio_kept"] = load / plainKept;
}
BENCHMARK(BM_LoadJpegFileVsPlainDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The loader is a template argument, so it must have exactly this signature and return zero on
// failure. A failed load marks the run as an error, and the loop ends at its next check.
template <int (*Load)(Surface*, const char*)>
void LoadThroughput(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        Surface s{};
        if (!Load(&s, path.c_str())) state.SkipWithError("load failed");
        DestroySurface(&s);
    }
    // The value is the total of megapixels loaded, and kIsRate divides it by the elapsed time: a
    // 12-megapixel picture loaded 10 times in 2 s reads 60.
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kW) * kH / 1e6 *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Fits the three-argument GIF loader to the signature LoadThroughput expects. The palette is
// static scratch space that no code here reads.
int LoadGif8(Surface* s, const char* name) {
    static Palette p;
    return LoadGifFile(s, name, &p);
}

void BM_LoadPngFile(benchmark::State& state) { LoadThroughput<LoadPngFile>(state, TheFiles().png); }
void BM_LoadGifFile(benchmark::State& state) { LoadThroughput<LoadGif8>(state, TheFiles().gif); }
BENCHMARK(BM_LoadPngFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGifFile)->Unit(benchmark::kMillisecond);

}  // namespace
