// 16 bpp polygon fills: texture sampling and image scaling, masks, tints,
// translucency, RGB565 Gouraud colour, and clipped against unclipped spans.
#include "graphics/polygon_canvas.h"

#include <functional>
#include <utility>

namespace {

// A texture whose texel (u, v) holds f(u, v); origin at the bottom left.
struct Texture {
    // The struct owns the surface from construction to destruction. Copying is deleted because two
    // copies would destroy the same pixels twice.
    Surface s{};
    Texture(int w, int h, const std::function<uint16_t(int, int)>& f) {
        EXPECT_EQ(CreateSurface(&s, w, h, 16), 1);
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const uint16_t t = f(u, v);
                // The texel goes in as two bytes through memcpy, because Pixels is a byte array
                // and should not be written through a 16-bit pointer.
                std::memcpy(SurfacePixelAt(s, u, v, 2), &t, 2);
            }
    }
    ~Texture() { DestroySurface(&s); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// Column in the low byte and row in the high byte, so a drawn pixel tells which texel it came
// from: UV(5, 30) is 0x1E05. Both must stay below 256.
uint16_t UV(int u, int v) { return static_cast<uint16_t>(u | v << 8); }

uint16_t Rgb(int r, int g, int b) { return Rgb565FromChannels(r, g, b); }

// A quad filling [0, w) x [0, h) with the texture's corners at its corners.
Poly ScalingQuad(int srcW, int srcH, int dstW, int dstH) {
    // Spans include both ends, so the far corners sit at dstW - 1 and dstH - 1. Going from 4
    // columns to 7 therefore steps 3/6 of a texel per pixel and reads columns 0 0 1 1 2 2 3.
    return Poly{At(0, 0, 0, 0), At(dstW - 1, 0, srcW - 1, 0), At(dstW - 1, dstH - 1, srcW - 1, srcH - 1),
                At(0, dstH - 1, 0, srcH - 1)};
}

}  // namespace

// Steps are whole 4096ths of a texel with the remainder dropped, so a long row may end short of
// the last column. From 1000 to 640 the step is 6403, and 639 steps reach 998.9, hence column 998
// instead of 999. From 2 to 640 the step is 6 and the row never leaves column 0.
TEST(PolygonFill16, ScalingSamplesTruncatedSteps) {
    struct Case {
        int srcW, srcH, dstW, dstH;
        std::vector<int> columns;  // leading source columns of a row, when given
        int lastColumn;
        std::vector<int> rows;     // source rows of the target's rows, bottom up
    } cases[] = {
        {4, 3, 7, 5, {0, 0, 1, 1, 2, 2, 3}, 3, {0, 0, 1, 1, 2}},
        {7, 2, 4, 2, {0, 2, 4, 6}, 6, {0, 1}},
        {1000, 2, 640, 3, {0, 1, 3, 4}, 998, {0, 0, 1}},
        {640, 2, 1000, 2, {0, 0, 1, 1, 2}, 638, {0, 1}},
        {2, 5, 640, 3, {0, 0, 0}, 0, {0, 2, 4}},
        {3, 640, 2, 1000, {0, 2}, 2, {}},
        {4000, 2, 1920, 2, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25}, 3998, {0, 1}},
        {640, 2, 1920, 2, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2}, 638, {0, 1}},
        {9, 2, 17, 2, {0, 0, 1, 1, 2, 2, 3, 3, 4}, 8, {0, 1}},  // ends on the texture's last texel
        {701, 2, 301, 2, {}, 699, {0, 1}},  // the largest step taken eight pixels at a time
        {702, 2, 301, 2, {}, 700, {0, 1}},
    };
    for (const auto& c : cases) {
        // The column takes the low 12 bits, enough for the widest texture of 4000, and the row
        // modulo 16 takes the top four. That is why the checks below split pixels with & 4095 and
        // >> 12.
        Texture tex(c.srcW, c.srcH, [](int u, int v) { return static_cast<uint16_t>(u | (v & 15) << 12); });
        Canvas dst(c.dstW, c.dstH);
        Poly quad = ScalingQuad(c.srcW, c.srcH, c.dstW, c.dstH);
        DrawPolygon16(&quad.list, &tex.s, 1, 0);
        const std::string name = std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " to " +
                                 std::to_string(c.dstW) + "x" + std::to_string(c.dstH);
        const int64_t su = int64_t{c.srcW - 1} * 4096 / (c.dstW - 1);
        const int64_t sv = int64_t{c.srcH - 1} * 4096 / (c.dstH - 1);
        // Mismatches are gathered into one flag so that a wrong step gives one failure per case
        // instead of one per pixel.
        bool all = true;
        for (int y = 0; y < c.dstH; ++y)
            for (int x = 0; x < c.dstW; ++x) {
                const int u = static_cast<int>((x * su) >> 12), v = static_cast<int>((y * sv) >> 12);
                all &= dst.At(x, y) == static_cast<uint16_t>(u | (v & 15) << 12);
            }
        EXPECT_TRUE(all) << name;
        for (size_t x = 0; x < c.columns.size(); ++x)
            EXPECT_EQ(dst.At(static_cast<int>(x), 0) & 4095, c.columns[x]) << name << " x " << x;
        EXPECT_EQ(dst.At(c.dstW - 1, c.dstH - 1) & 4095, c.lastColumn) << name;
        for (size_t y = 0; y < c.rows.size(); ++y)
            EXPECT_EQ(dst.At(0, static_cast<int>(y)) >> 12, c.rows[y]) << name << " y " << y;
    }
}

TEST(PolygonFill16, MirroredScalingTruncatesTowardTheLeftEnd) {
    // u runs from the last column down to 0: the steps are negative and each
    // coordinate is truncated toward the left end's value.
    for (const auto& [srcW, dstW] : {std::pair{640, 1000}, std::pair{1000, 640}, std::pair{5, 41}}) {
        Texture tex(srcW, 2, [](int u, int) { return static_cast<uint16_t>(u); });
        Canvas dst(dstW, 2);
        Poly quad{At(0, 0, srcW - 1, 0), At(dstW - 1, 0, 0, 0), At(dstW - 1, 1, 0, 1),
                  At(0, 1, srcW - 1, 1)};
        DrawPolygon16(&quad.list, &tex.s, 1, 0);
        // For 5 columns over 41 pixels the step is -409. The start carries 4095/4096 of a texel,
        // so pixels 0 to 10 still read column 4 and pixel 11 is the first to read 3. After 40
        // steps the row has dropped by 3 and ends on column 1, not 0.
        const int64_t su = -int64_t{srcW - 1} * 4096 / (dstW - 1);
        int wrong = 0;
        // The right shift of a negative sum rounds down, and together with the added 4095 this
        // truncates the drop itself toward zero.
        for (int x = 0; x < dstW; ++x)
            wrong += dst.At(x, 1) != static_cast<uint16_t>(srcW - 1 + ((4095 + x * su) >> 12));
        EXPECT_EQ(wrong, 0) << srcW << " to " << dstW;
        EXPECT_EQ(dst.At(0, 0), srcW - 1);
        EXPECT_EQ(dst.At(dstW - 1, 0), srcW - 1 - (((dstW - 1) * -su) >> 12)) << srcW << " to " << dstW;
    }
}

TEST(PolygonFill16, MaskAndTintOverLongSpans) {
    // Rows of 1000 pixels: the masked and tinted types draw over the texels
    // that type 1 draws, pixel for pixel.
    Texture tex(640, 2, [](int u, int v) { return static_cast<uint16_t>((u * 40503u + v) >> 3); });
    // Memory starts with the top row, so the first two bytes are texel (0, 1), low byte first.
    // Taking the mask from a texel that is drawn guarantees that some pixels are masked.
    const uint16_t mask = tex.s.Pixels[0] | tex.s.Pixels[1] << 8;  // texel (0, 1)
    tex.s.MaskColor = mask;
    // The low 16 bits are the tint colour and the top byte is its level, 10 here, which is the
    // weight passed to Weight565 below.
    const uint32_t color = 0x0A00F81Fu;
    Canvas canvas(1000, 2);
    Poly quad = ScalingQuad(640, 2, 1000, 2);
    DrawPolygon16(&quad.list, &tex.s, 1, 0);
    // The plain type 1 result supplies the texel under each pixel, so the other types are judged
    // only on masking and tinting, not on sampling.
    const std::vector<uint16_t> plain = canvas.Pixels();
    for (PolyFillType type : {2, 14, 15}) {
        canvas.Clear(Canvas::kBackground);
        DrawPolygon16(&quad.list, &tex.s, type, color);
        const std::vector<uint16_t> got = canvas.Pixels();
        int wrong = 0, masked = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            // Type 14 tints without masking. For types 2 and 15 the mask is compared with the
            // texel before any tint is applied.
            const bool clear = type != 14 && plain[i] == mask;
            masked += clear;
            const uint16_t want = clear ? Canvas::kBackground
                                  : type == 2 ? plain[i]
                                              : Weight565(color & 0xffff, plain[i], 10);
            wrong += got[i] != want;
        }
        EXPECT_EQ(wrong, 0) << "type " << type;
        // Without a masked pixel the comparison could pass for a fill that ignores the mask, so at
        // least one is required.
        EXPECT_TRUE(type == 14 || masked > 0) << "type " << type;
    }
}

TEST(PolygonFill16, RowsOfManyLengthsWithOneStep) {
    // Every row steps one texel per pixel from u 0, the longest rows first.
    Texture tex(48, 2, [](int u, int) { return static_cast<uint16_t>(u + 1); });
    Canvas canvas(48, 48);
    // Row y covers columns 0 to y, so the row lengths run from 1 to 41 while the step stays at one
    // texel per pixel. Pixel x must hold x + 1 in every drawn row.
    Poly p{At(0, 0, 0, 0), At(40, 40, 40, 0), At(0, 40, 0, 0)};
    DrawPolygon16(&p.list, &tex.s, 1, 0);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            wrong += canvas.At(x, y) != (x <= y && y <= 40 ? x + 1 : Canvas::kBackground);
    EXPECT_EQ(wrong, 0);
}

TEST(PolygonFill16, TextureSpansAlongEveryDirection) {
    Texture tex(8, 32, UV);
    // A falling coordinate starts with almost a full extra unit, a rising one with none. For v
    // from 30 to 27 over four steps of 0.75, pixel 1 is at 30.25 and still reads 30, then come 29,
    // 28 and 27. For u from 0 to 2 in three steps, 2/3 is truncated, so the last pixel reads 1 and
    // not 2. A cut at the left must continue this sequence, not restart it at the window edge.
    const TexelRowCase cases[] = {
        {"v falls 30 to 27 over five pixels",
         {At(0, 0, 5, 30), At(4, 0, 5, 27), At(4, 1, 5, 27), At(0, 1, 5, 30)}, kWhole, 0, 0,
         {{5, 30}, {5, 30}, {5, 29}, {5, 28}, {5, 27}}},
        {"the same cut at the left",
         {At(0, 0, 5, 30), At(4, 0, 5, 27), At(4, 1, 5, 27), At(0, 1, 5, 30)}, {true, 1, 0, 7, 7}, 0,
         1, {{5, 30}, {5, 29}, {5, 28}, {5, 27}}},
        {"v falls 30 to 25 over nine pixels",
         {At(0, 0, 2, 30), At(8, 0, 2, 25), At(8, 1, 2, 25), At(0, 1, 2, 30)}, kWhole, 0, 0,
         {{2, 30}, {2, 30}, {2, 29}, {2, 29}, {2, 28}, {2, 27}, {2, 27}, {2, 26}, {2, 25}}},
        {"u falls over four pixels", {At(0, 0, 2, 3), At(3, 0, 0, 3), At(3, 1, 0, 3), At(0, 1, 2, 3)},
         kWhole, 0, 0, {{2, 3}, {2, 3}, {1, 3}, {1, 3}}},
        {"u rises over four pixels", {At(0, 0, 0, 3), At(3, 0, 2, 3), At(3, 1, 2, 3), At(0, 1, 0, 3)},
         kWhole, 0, 0, {{0, 3}, {0, 3}, {1, 3}, {1, 3}}},
        {"both coordinates step", {At(0, 0, 0, 0), At(6, 0, 6, 3), At(0, 6, 0, 6)}, kWhole, 0, 0,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
        {"both step, cut at the right", {At(0, 0, 0, 0), At(6, 0, 6, 3), At(0, 6, 0, 6)},
         {true, 0, 0, 3, 7}, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // Rows 3 and 4 of this crossed list have their right end left of
        // their left end: coordinates still run from the left entries.
        {"right end left of the left end", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)},
         kWhole, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"crossed row of three", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)}, kWhole, 3, 1,
         {{0, 0}, {2, 0}, {4, 0}}},
        {"crossed row cut at the left", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)},
         {true, 2, 0, 7, 7}, 3, 2, {{2, 0}, {4, 0}}},
        {"one-pixel span takes the left texel", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)},
         kWhole, 2, 2, {{0, 0}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(12, 8);
        if (c.clip.on) canvas.Window(c.clip.minX, c.clip.minY, c.clip.maxX, c.clip.maxY);
        Poly p = c.poly;
        DrawPolygon16(&p.list, &tex.s, 1, 0);
        for (size_t k = 0; k < c.uv.size(); ++k) {
            const int x = c.x0 + static_cast<int>(k);
            EXPECT_EQ(canvas.At(x, c.y), UV(c.uv[k].first, c.uv[k].second)) << c.name << " x " << x;
        }
        // The pixels just beyond both ends must still be background, which pins the length of the
        // span as well as its texels.
        EXPECT_EQ(canvas.At(c.x0 + static_cast<int>(c.uv.size()), c.y), Canvas::kBackground) << c.name;
        // A span starting at column 0 has no pixel to its left on the surface, so that check is
        // skipped.
        if (c.x0 > 0) {
            EXPECT_EQ(canvas.At(c.x0 - 1, c.y), Canvas::kBackground) << c.name;
        }
    }
}

TEST(PolygonFill16, ColourOperations) {
    const uint16_t white = 0xffff, black = 0, green = 0x07e0;
    // Texels along u: 0 black, 1 white, 2 green, 3 a plain colour.
    const uint16_t texels[] = {black, white, green, 0x1234};
    Texture tex(4, 2, [&](int u, int) { return texels[u]; });
    // The top byte of the colour is the level and a solid fill ignores it. Level 0 makes type 13
    // skip drawing, but type 14 still runs the weighting, which takes white from (31, 63, 31) down
    // to (30, 61, 30), or 0xf7be. Level 31 yields the fill colour exactly in both.
    struct Case {
        const char* name;
        PolyFillType type;
        uint32_t color;
        int32_t mask;       // texture MaskColor
        uint16_t under;     // the pixel before the fill
        uint16_t want[4];   // the pixel over each texel (or for type 0 / 13, every pixel)
    } cases[] = {
        {"solid", 0, 0xAB00F00Du, 0, white, {0xF00D, 0xF00D, 0xF00D, 0xF00D}},
        {"texture", 1, 0, 0, 0x5555, {black, white, green, 0x1234}},
        {"masked: MaskColor 0 makes black clear", 2, 0, 0, 0x5555, {0x5555, white, green, 0x1234}},
        {"masked on another colour", 2, 0, green, 0x5555, {black, white, 0x5555, 0x1234}},
        {"translucent level 0 draws nothing", 13, 0x00000000u, 0, white, {white, white, white, white}},
        {"translucent level 31 gives the colour", 13, 0x1F001234u, 0, white,
         {0x1234, 0x1234, 0x1234, 0x1234}},
        {"translucent level 15, black over white", 13, 0x0F000000u, 0, white,
         {Rgb(15, 31, 15), Rgb(15, 31, 15), Rgb(15, 31, 15), Rgb(15, 31, 15)}},
        {"tint level 0 still tints", 14, 0x00000000u, 0, 0x5555,
         {black, 0xf7be, Rgb(0, 61, 0), Weight565(0, 0x1234, 0)}},
        {"tint level 31 gives the colour", 14, 0x1F00F800u, 0, 0x5555, {0xF800, 0xF800, 0xF800, 0xF800}},
        {"tint masked compares the untinted texel", 15, 0x1F00F800u, green, 0x5555,
         {0xF800, 0xF800, 0x5555, 0xF800}},
        {"tint masked, MaskColor 0", 15, 0x00000000u, 0, 0x5555,
         {0x5555, 0xf7be, Rgb(0, 61, 0), Weight565(0, 0x1234, 0)}},
    };
    for (const auto& c : cases) {
        for (bool clipped : {false, true}) {
            Canvas canvas(6, 3);
            canvas.Clear(c.under);
            // Row 0 is the only row compared, so both passes share the same expected pixels
            // whether or not the window cuts the quad.
            if (clipped) canvas.Window(0, 0, 3, 0);  // cuts the quad's top row and right column
            tex.s.MaskColor = c.mask;
            Poly quad{At(0, 0, 0, 0), At(4, 0, 4, 0), At(4, 1, 4, 1), At(0, 1, 0, 1)};
            // Four pixels over texels 0..3 (u steps 4096 per pixel), the fifth
            // over texel 4 is outside the texture, so shrink it to u 0..3.
            quad.v[1].U = quad.v[2].U = 3;
            // Three texels over three pixel steps make the step exactly 4096, so pixel x reads
            // texel x and can be compared with want[x]. Column 4 is now outside the quad and must
            // keep its old value.
            quad.v[1].X = quad.v[2].X = 3;
            DrawPolygon16(&quad.list, &tex.s, c.type, c.color);
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(canvas.At(x, 0), c.want[x]) << c.name << (clipped ? " clipped" : "") << " x " << x;
            EXPECT_EQ(canvas.At(4, 0), c.under) << c.name;
        }
    }
}

TEST(PolygonFill16, GouraudColourSpans) {
    const uint16_t white = 0xffff, black = 0;
    // Unclipped spans divide the colour difference by the pixel count, clipped ones by the
    // distance between the ends. For red over four pixels that is 31/4, giving 0 7 15 23, against
    // 31/3, giving 0 10 20 30. Falling channels start with almost one extra unit, so 31 drops to
    // 24 and not 23.
    struct Case {
        const char* name;
        uint16_t left, right;
        bool clipped;
        uint16_t want[4];
    } cases[] = {
        {"black to white", black, white, false, {Rgb(0, 0, 0), Rgb(7, 15, 7), Rgb(15, 31, 15), Rgb(23, 47, 23)}},
        {"black to white, clipped", black, white, true,
         {Rgb(0, 0, 0), Rgb(10, 21, 10), Rgb(20, 42, 20), Rgb(30, 63, 30)}},
        {"white to black", white, black, false,
         {Rgb(31, 63, 31), Rgb(24, 48, 24), Rgb(16, 32, 16), Rgb(8, 16, 8)}},
        {"white to black, clipped", white, black, true,
         {Rgb(31, 63, 31), Rgb(21, 42, 21), Rgb(11, 21, 11), Rgb(1, 0, 1)}},
    };
    for (const auto& c : cases) {
        Canvas canvas(8, 8);
        if (c.clipped) canvas.Window(0, 0, 7, 2);  // cuts the top row only
        Poly quad{At(0, 0, 0, 0, c.left), At(3, 0, 0, 0, c.right), At(3, 3, 0, 0, c.right),
                  At(0, 3, 0, 0, c.left)};
        DrawPolygon16(&quad.list, nullptr, 12, 0);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, 0), c.want[x]) << c.name << " x " << x;
    }
    // Up the edges: black at the bottom, white at the top, three rows up.
    // The top row falls short of white because the step is truncated.
    for (bool clipped : {false, true}) {
        Canvas canvas(8, 8);
        if (clipped) canvas.Window(0, 0, 0, 7);
        Poly quad{At(0, 0, 0, 0, black), At(1, 0, 0, 0, black), At(1, 3, 0, 0, white),
                  At(0, 3, 0, 0, white)};
        DrawPolygon16(&quad.list, nullptr, 12, 0);
        // Along an edge the divisor is the row distance, 3, with or without clipping, so both
        // passes expect the same colours.
        const uint16_t want[] = {Rgb(0, 0, 0), Rgb(10, 21, 10), Rgb(20, 42, 20), Rgb(30, 63, 30)};
        for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.At(0, y), want[y]) << "row " << y;
        // The window keeps only column 0, so this pixel shows whether the clipped pass really was
        // cut.
        EXPECT_EQ(canvas.At(1, 0), clipped ? Canvas::kBackground : black);
    }
    // A one-pixel span takes the left end's colour (row 2 of a crossed list).
    Canvas canvas(8, 8);
    // The edge from (4, 4) to (0, 0) is black along its whole length and the one from (4, 0) to
    // (0, 4) is white. They meet at (2, 2), where the left end is the black edge.
    Poly crossed{At(0, 0, 0, 0, black), At(4, 0, 0, 0, white), At(0, 4, 0, 0, white),
                 At(4, 4, 0, 0, black)};
    DrawPolygon16(&crossed.list, nullptr, 12, 0);
    EXPECT_EQ(canvas.At(2, 2), black);
    EXPECT_EQ(canvas.At(1, 2), Canvas::kBackground);
}

TEST(PolygonFill16, ClippedFillsMatchUnclippedInsideTheWindow) {
    // Every type but 12 draws the same pixels whether or not the clip window
    // cuts the polygon.
    Texture tex(16, 16, [](int u, int v) { return static_cast<uint16_t>(((u * 7 + v * 13) % 5) * 0x2345); });
    const Poly polys[] = {
        {At(1, 1, 0, 0), At(17, 3, 15, 2), At(12, 18, 9, 15), At(2, 14, 1, 12)},
        {At(3, 2, 15, 0), At(18, 9, 15, 15), At(4, 19, 0, 8)},
        {At(0, 0, 0, 15), At(19, 0, 15, 15), At(19, 19, 15, 0), At(0, 19, 0, 0)},
    };
    const Clip windows[] = {
        {true, 5, 4, 14, 15}, {true, 0, 0, 9, 19}, {true, 10, 0, 19, 19}, {true, 0, 10, 19, 19},
        {true, 7, 7, 7, 19}, {true, 6, 6, 8, 8},
    };
    auto pattern = [](Canvas& c) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) c.Set(x, y, static_cast<uint16_t>((x * 2654435761u + y * 40503u) >> 7));
    };
    // Type 12 is left out because its colour step differs between clipped and unclipped spans.
    for (PolyFillType type : {0, 1, 2, 13, 14, 15}) {
        for (size_t pi = 0; pi < std::size(polys); ++pi) {
            Canvas canvas(20, 20);
            // The varied backdrop makes translucent results depend on the pixel beneath and
            // exposes any write outside the window.
            pattern(canvas);
            Poly p = polys[pi];
            DrawPolygon16(&p.list, &tex.s, type, 0x0C00A5A5u);
            const std::vector<uint16_t> reference = canvas.Pixels();
            for (const auto& w : windows) {
                Canvas cut(20, 20);
                pattern(cut);
                const std::vector<uint16_t> before = cut.Pixels();
                cut.Window(w.minX, w.minY, w.maxX, w.maxY);
                // A new copy is needed for every draw, since a back-facing polygon with the right
                // flag would have its vertex order changed in place.
                Poly q = polys[pi];
                DrawPolygon16(&q.list, &tex.s, type, 0x0C00A5A5u);
                const std::vector<uint16_t> after = cut.Pixels();
                int wrong = 0;
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) {
                        // The pixel vector starts with the top row while y counts from the bottom,
                        // so y 0 maps to the last twenty entries.
                        const size_t i = static_cast<size_t>((19 - y) * 20 + x);
                        const bool inside = x >= w.minX && x <= w.maxX && y >= w.minY && y <= w.maxY;
                        wrong += after[i] != (inside ? reference[i] : before[i]);
                    }
                EXPECT_EQ(wrong, 0) << "type " << type << " polygon " << pi << " window " << w.minX
                                    << "," << w.minY << ".." << w.maxX << "," << w.maxY;
            }
        }
    }
}

TEST(PolygonFill16, TextureRecordGoesToSourceSurface) {
    Texture tex(4, 4, [](int u, int v) { return UV(u, v); });
    Texture other(4, 4, [](int, int) { return uint16_t{0x7777}; });
    Poly quad{At(0, 0, 0, 0), At(3, 0, 3, 0), At(3, 3, 3, 3), At(0, 3, 0, 3)};
    Canvas canvas(4, 4);
    // These types sample no texture, so the one passed in must be ignored and the earlier record
    // kept. A caller can therefore mix them between textured draws that pass null.
    for (PolyFillType type : {0, 12, 13}) {
        SetSourceSurface(&other.s);
        DrawPolygon16(&quad.list, &tex.s, type, 0x1F000000u);
        EXPECT_EQ(SourceSurface.Pixels, other.s.Pixels) << "type " << type;
    }
    DrawPolygon16(&quad.list, nullptr, 1, 0);  // draws from the record already there
    EXPECT_EQ(canvas.At(2, 1), 0x7777);
    // Passing a texture to a sampling type replaces the record, and it stays in place for later
    // draws with a null texture. The texture's pixels must therefore outlive those draws.
    DrawPolygon16(&quad.list, &tex.s, 1, 0);
    EXPECT_EQ(SourceSurface.Pixels, tex.s.Pixels);
    EXPECT_EQ(canvas.At(2, 1), UV(2, 1));
}
