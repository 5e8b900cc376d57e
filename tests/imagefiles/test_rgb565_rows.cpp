#include "imagefiles/rgb565_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The packing written out channel by channel, independent of the library's
// own helpers.
uint16_t Plain565(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Random rows of every width up to several vector steps, starting at every
// byte offset of a step, so each path, its tail and unaligned input are met.
TEST(Rgb565Rows, MatchThePlainPackingOnRandomRows) {
    std::mt19937 random(565);
    for (int width = 0; width <= 64; ++width) {
        for (int offset = 0; offset < 16; ++offset) {
            std::vector<uint8_t> rgb(static_cast<size_t>(offset + width * 3));
            for (auto& v : rgb) v = static_cast<uint8_t>(random());
            const uint8_t* in = rgb.data() + offset;
            std::vector<uint16_t> out(static_cast<size_t>(width) + 1, 0xABCD);
            RgbRowTo565(in, out.data(), width);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(out[x], Plain565(in[3 * x], in[3 * x + 1], in[3 * x + 2]))
                    << width << " " << offset << " " << x;
            EXPECT_EQ(out[width], 0xABCD);  // nothing past the row

            std::fill(out.begin(), out.end(), 0xABCD);
            GreyRowTo565(in, out.data(), width);
            for (int x = 0; x < width; ++x) ASSERT_EQ(out[x], Plain565(in[x], in[x], in[x])) << width << " " << x;
            EXPECT_EQ(out[width], 0xABCD);
        }
    }
}

}  // namespace
