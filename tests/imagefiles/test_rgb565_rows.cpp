#include "graphics/pixel.h"
#include "imagefiles/rgb565_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every width up to a few vector steps, so each path and its tail are met,
// against the plain packing of every channel value.
TEST(Rgb565Rows, MatchThePlainPackingAtEveryWidth) {
    for (int width = 0; width <= 40; ++width) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3 + 1);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + width);
        std::vector<uint16_t> out(static_cast<size_t>(width) + 1, 0xABCD);
        RgbRowTo565(rgb.data(), out.data(), width);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(out[x], PackRgb565(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2])) << width << " " << x;
        EXPECT_EQ(out[width], 0xABCD);  // nothing past the row
    }
    std::vector<uint8_t> grey(256);
    for (int i = 0; i < 256; ++i) grey[i] = static_cast<uint8_t>(i);
    std::vector<uint16_t> out(256);
    GreyRowTo565(grey.data(), out.data(), 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(out[i], PackRgb565(i, i, i));
}

}  // namespace
