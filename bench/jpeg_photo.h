// The 12-megapixel photograph of the benchmarks, written as a JPEG, and the
// plain library decode of a JPEG into an RGB buffer that the loaders are
// measured against.
#pragma once

#include "tests/imagefiles/image_fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_photo {

constexpr int kW = 4000, kH = 3000;

inline std::string TempPath(const char* suffix) {
    return "/tmp/zolt_bench_" + std::to_string(getpid()) + suffix;
}

// A photograph-like picture: smooth shading, a few hard edges and sensor noise.
inline std::vector<uint8_t> PhotoRgb() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>((seed >> 24) & 15) - 8;
            const bool edge = ((x / 300) + (y / 220)) % 3 == 0;
            const int base[3] = {(x * 255) / kW, (y * 255) / kH, ((x + y) * 127) / (kW + kH) + (edge ? 90 : 20)};
            for (int c = 0; c < 3; ++c) {
                int v = base[c] + noise + (edge ? 40 : 0);
                rgb[(static_cast<size_t>(y) * kW + x) * 3 + c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    return rgb;
}

inline void WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb) {
    WriteFileBytes(path, EncodeJpeg(kW, kH, 3, JCS_RGB, 90, [&](int x, int y, int c) {
                       return rgb[(static_cast<size_t>(y) * kW + x) * 3 + c];
                   }));
}

// The plain library decode: the file into a whole RGB buffer, row batches
// straight into place. With a buffer given it is reused, else a new one is
// allocated as a loader would.
inline void PlainJpegDecode(const char* path, uint8_t* reuse = nullptr) {
    FILE* f = std::fopen(path, "rb");
    jpeg_decompress_struct d{};
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const size_t stride = static_cast<size_t>(d.output_width) * d.output_components;
    auto* rgb = reuse ? reuse : static_cast<uint8_t*>(std::malloc(stride * d.output_height));
    while (d.output_scanline < d.output_height) {
        JSAMPROW rows[16];
        for (int i = 0; i < 16; ++i)
            rows[i] = rgb + stride * std::min<JDIMENSION>(d.output_scanline + i, d.output_height - 1);
        jpeg_read_scanlines(&d, rows, 16);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    benchmark::DoNotOptimize(rgb[stride * 7 + 5]);
    if (!reuse) std::free(rgb);
}

inline double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace bench_photo
