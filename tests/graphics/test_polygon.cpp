// Polygon set-up: coverage, facing, culling and reversal, clipping, the
// refused inputs, and the state handed to the span fillers.
#include "graphics/polygon_canvas.h"

#include <algorithm>

namespace {

constexpr uint16_t kInk = 0xF00D;

// Each run is a row, its first column and its last column, both ends included. The slanted edge
// lies at x = 4 - y, so the rows shrink from five pixels to one.
std::vector<Run> Triangle4() { return {{0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}, {4, 0, 0}}; }

// An empty run list means the fill must leave the canvas untouched. The window is set only when
// clip.on is true; otherwise the surface bounds alone cut the polygon.
struct CoverageCase {
    const char* name;
    Poly poly;
    PolyFillType type;
    Clip clip;
    std::vector<Run> runs;
};

}  // namespace

TEST(PolygonSetup, CoverageOfSolidFills) {
    const Clip whole = kWhole;
    // Edges move by truncated fixed-point steps, so some stop one short of their end: from (0, 0)
    // to (1, 3) the step is just under a third, and row 3 still gives x 0. The size limit applies
    // to polygons that need clipping: -524282 to 5 spans 524287 and is drawn, while -524283 to 5
    // spans 524288, which is 2^19, and is refused.
    const CoverageCase cases[] = {
        {"counter-clockwise triangle", {At(0, 0), At(4, 0), At(0, 4)}, 0, whole, Triangle4()},
        {"clockwise triangle is culled", {At(0, 0), At(0, 4), At(4, 0)}, 0, whole, {}},
        {"clockwise triangle, both faces", {At(0, 0), At(0, 4), At(4, 0)}, PolyBothFaces, whole,
         Triangle4()},
        {"square covers both edges", {At(0, 0), At(10, 0), At(10, 10), At(0, 10)}, 0, whole,
         Rows(0, 10, 0, 10)},
        {"octagon", {At(2, 0), At(6, 0), At(8, 2), At(8, 6), At(6, 8), At(2, 8), At(0, 6), At(0, 2)},
         0, whole,
         {{0, 2, 6}, {1, 1, 7}, {2, 0, 8}, {3, 0, 8}, {4, 0, 8}, {5, 0, 8}, {6, 0, 8}, {7, 1, 7},
          {8, 2, 6}}},
        {"three collinear", {At(0, 0), At(2, 2), At(5, 5)}, PolyBothFaces, whole, {}},
        {"four collinear", {At(0, 0), At(1, 1), At(2, 2), At(3, 3)}, PolyBothFaces, whole, {}},
        {"facing found past a repeated vertex", {At(0, 0), At(0, 0), At(5, 0), At(5, 5)}, 0, whole,
         {{0, 0, 5}, {1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 4, 5}, {5, 5, 5}}},
        {"steep edge never reaches its upper x", {At(0, 0), At(4, 0), At(1, 3)}, 0, whole,
         {{0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}}},
        {"right-side vertex row takes the later edge",
         {At(0, 0), At(4, 0), At(5, 3), At(0, 6)}, 0, whole,
         {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {5, 0, 2}, {6, 0, 1}}},
        {"cut by the surface's own window", {At(-6, -6), At(8, -6), At(-6, 8)}, 0, whole,
         {{-3, -3, 5}, {-2, -3, 4}, {-1, -3, 3}, {0, -3, 2}, {1, -3, 1}, {2, -3, 0}, {3, -3, -1},
          {4, -3, -2}, {5, -3, -3}}},
        {"wholly outside", {At(20, 20), At(25, 20), At(20, 25)}, 0, whole, {}},
        {"only the column MaxX inside", {At(4, 0), At(9, 0), At(4, 5)}, 0, {true, -3, -3, 4, 12},
         Rows(0, 5, 4, 4)},
        {"only the column MinX inside", {At(0, 0), At(6, 0), At(6, 6)}, 0, {true, 6, -3, 12, 12},
         Rows(0, 6, 6, 6)},
        {"window cuts top and bottom", {At(0, 0), At(10, 0), At(10, 10), At(0, 10)}, 0,
         {true, -3, 2, 12, 5}, Rows(2, 5, 0, 10)},
        {"box overlaps the window, polygon does not", {At(8, 12), At(12, 8), At(12, 12)}, 0,
         {true, -3, -3, 9, 9}, {}},
        // The first left edge already lies right of the window where it
        // enters it, which ends the walk even though a later left edge of
        // this notched outline comes back inside.
        {"notched outline ends the clipped walk",
         {At(20, -5), At(40, -5), At(40, 8), At(2, 8), At(30, 3)}, 0, {true, 0, 0, 9, 9}, {}},
        {"empty window", {At(0, 0), At(10, 0), At(10, 10), At(0, 10)}, 0, {true, 5, 0, 4, 10}, {}},
        {"clipped box just under 2^19 wide", {At(-524282, 0), At(5, 0), At(5, 5)}, 0, whole,
         {{0, -3, 5}, {1, -3, 5}, {2, -3, 5}, {3, -3, 5}, {4, -3, 5}, {5, 4, 5}}},
        {"clipped box 2^19 wide", {At(-524283, 0), At(5, 0), At(5, 5)}, 0, whole, {}},
        {"clipped box 2^19 high", {At(0, -524283), At(5, 5), At(0, 5)}, 0, whole, {}},
    };
    for (const auto& c : cases) {
        // With the origin at pixel (3, 3), a 16 x 16 surface covers coordinates -3 to 12, which is
        // where the -3 in the expected runs comes from. A new canvas for each case keeps ink from
        // an earlier one out of the comparison.
        Canvas canvas(16, 16, 3, 3);
        if (c.clip.on) canvas.Window(c.clip.minX, c.clip.minY, c.clip.maxX, c.clip.maxY);
        // The fill may reverse the vertex list it is given, so it works on a copy and the case
        // table stays as written.
        Poly p = c.poly;
        DrawPolygon16(&p.list, nullptr, c.type, kInk);
        EXPECT_EQ(CoverageMismatch(canvas, c.runs, kInk), "") << c.name;
    }
}

// Reversal keeps the first vertex in place and turns the rest around, so 0 1 2 3 4 becomes 0 4 3 2
// 1. Callers see the new order after the call, which matters when the same list is drawn again.
// The first draw here is culled and must not reorder, or the second one would start from a
// different list.
TEST(PolygonSetup, BackFaceDrawnWithBothFacesStaysReversed) {
    Canvas canvas(16, 16);
    Poly back{At(0, 0), At(0, 4), At(4, 0)};
    DrawPolygon16(&back.list, nullptr, 0, kInk);
    EXPECT_EQ(back.Order(), (std::vector<int>{0, 1, 2})) << "a culled face keeps its order";
    DrawPolygon16(&back.list, nullptr, PolyBothFaces, kInk);
    EXPECT_EQ(back.Order(), (std::vector<int>{0, 2, 1}));
    Poly back5{At(0, 0), At(0, 4), At(2, 6), At(4, 4), At(4, 0)};
    DrawPolygon16(&back5.list, nullptr, PolyBothFaces, kInk);
    EXPECT_EQ(back5.Order(), (std::vector<int>{0, 4, 3, 2, 1}));
    Poly front{At(0, 0), At(4, 0), At(0, 4)};
    DrawPolygon16(&front.list, nullptr, PolyBothFaces, kInk);
    EXPECT_EQ(front.Order(), (std::vector<int>{0, 1, 2}));
}

// Both side edges of a span are filled, so column 5 belongs to the left and the right square. The
// polygon drawn later wins there, while column 4 keeps the first colour.
TEST(PolygonSetup, SharedEdgeIsDrawnByBothPolygons) {
    Canvas canvas(16, 16);
    Poly left{At(0, 0), At(5, 0), At(5, 5), At(0, 5)};
    Poly right{At(5, 0), At(10, 0), At(10, 5), At(5, 5)};
    DrawPolygon16(&left.list, nullptr, 0, 0x1111);
    EXPECT_EQ(canvas.At(5, 3), 0x1111);
    DrawPolygon16(&right.list, nullptr, 0, 0x2222);
    for (int y = 0; y <= 5; ++y) {
        EXPECT_EQ(canvas.At(4, y), 0x1111);
        EXPECT_EQ(canvas.At(5, y), 0x2222);
    }
}

TEST(PolygonSetup, RefusedInputsDrawNothing) {
    Canvas canvas(16, 16);
    Surface texture8{};
    ASSERT_EQ(CreateSurface(&texture8, 8, 8, 8), 1);
    Surface texture16{};
    ASSERT_EQ(CreateSurface(&texture16, 8, 8, 16), 1);
    PolygonVertex a = At(0, 0, 0, 0), b = At(4, 0, 7, 0), c = At(0, 4, 0, 7);
    // The lists hold pointers to a, b and c, so changing b.U in the loop below reaches the list
    // named ok without rebuilding it.
    PolygonVertex* good[] = {&a, &b, &c};
    PolygonVertex* holed[] = {&a, nullptr, &c};
    PolygonList two{2, good}, none{0, good}, negative{-3, good}, noArray{3, nullptr},
        withNull{3, holed}, ok{3, good};
    struct Case {
        const char* name;
        PolygonList* list;
        const Surface* texture;
        PolyFillType type;
        int bU;  // texture column of the second vertex
    } cases[] = {
        {"null list", nullptr, nullptr, 0, 7},
        {"two vertices", &two, nullptr, PolyBothFaces, 7},
        {"no vertices", &none, nullptr, PolyBothFaces, 7},
        {"negative count", &negative, nullptr, PolyBothFaces, 7},
        {"null vertex array", &noArray, nullptr, PolyBothFaces, 7},
        {"null vertex", &withNull, nullptr, PolyBothFaces, 7},
        {"type 16", &ok, nullptr, 16, 7},
        {"type with every low bit set", &ok, nullptr, INT32_MAX, 7},
        {"8-bit texture", &ok, &texture8, 1, 7},
        {"texture u past its last column", &ok, &texture16, 1, 8},
    };
    for (const auto& t : cases) {
        b.U = t.bU;
        DrawPolygon16(t.list, t.texture, t.type, kInk);
        // One canvas serves the whole table, so ink left by any case would also show up in the
        // cases after it.
        EXPECT_EQ(CoverageMismatch(canvas, {}, kInk), "") << t.name;
    }
    // The last case left U at 8, one past the texture's final column 7. Without this reset the
    // closing textured draw would be refused too.
    b.U = 7;
    // Types 3 to 11 have no 16 bpp fill and draw nothing. The list is valid and front-facing, so
    // the type is the only ground for refusal.
    for (int type = 3; type <= 11; ++type) {
        DrawPolygon16(&ok, nullptr, type | PolyBothFaces, kInk);
        EXPECT_EQ(CoverageMismatch(canvas, {}, kInk), "") << "type " << type;
    }
    DrawPolygon16(&ok, &texture16, 1, kInk);
    EXPECT_NE(CoverageMismatch(canvas, {}, kInk), "") << "the same list draws with a fitting texture";

    // A 16-bit fill into an 8-bit target would write past its rows.
    Canvas small8(16, 16, 0, 0, 8);
    DrawPolygon16(&ok, nullptr, 0, kInk);
    // An 8-bit pixel can hold just the low byte of the background value, so the untouched surface
    // is compared byte by byte against that.
    EXPECT_TRUE(std::all_of(small8.s.Pixels, small8.s.Pixels + small8.s.Size,
                            [](uint8_t p) { return p == (Canvas::kBackground & 0xff); }));
    DestroySurface(&texture8);
    DestroySurface(&texture16);
}

TEST(PolygonSetup, TextureCoordinatesMustNameTexels) {
    // A 6 x 5 texture whose origin sits at its pixel (2, 1) from the bottom
    // left: u runs -2..3 and v -1..3.
    Surface tex{};
    ASSERT_EQ(CreateSurface(&tex, 6, 5, 16), 1);
    SetSurfaceOrigin(&tex, 2, 1);
    // The first case uses the exact corners of the allowed range. The next four each step one
    // texel past a single bound, and the last puts the whole quad on one texel, which is allowed.
    struct Case {
        int u0, v0, u1, v1;
        bool drawn;
    } cases[] = {
        {-2, -1, 3, 3, true}, {-3, -1, 3, 3, false}, {-2, -2, 3, 3, false},
        {-2, -1, 4, 3, false}, {-2, -1, 3, 4, false}, {0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        Canvas canvas(8, 8);
        Poly p{At(0, 0, c.u0, c.v0), At(4, 0, c.u1, c.v0), At(4, 4, c.u1, c.v1),
               At(0, 4, c.u0, c.v1)};
        // These are the types that read a texture. The canvas is shared between them, so it is
        // cleared first to keep one type's pixels from counting for the next.
        for (int type : {1, 2, 14, 15}) {
            canvas.Clear(Canvas::kBackground);
            DrawPolygon16(&p.list, &tex, type, 0);
            const bool drawn = CoverageMismatch(canvas, {}, 0) != "";
            EXPECT_EQ(drawn, c.drawn) << "u " << c.u0 << ".." << c.u1 << " v " << c.v0 << ".."
                                      << c.v1 << " type " << type;
        }
    }
    // No texture at all: SourceSurface without pixels.
    SourceSurface = Surface{};
    Canvas canvas(8, 8);
    Poly p{At(0, 0), At(4, 0), At(0, 4)};
    DrawPolygon16(&p.list, nullptr, 1, 0);
    EXPECT_EQ(CoverageMismatch(canvas, {}, 0), "");
    DestroySurface(&tex);
}

TEST(PolygonSetup, WhollyOutsideWritesNoTableRow) {
    Canvas canvas(16, 16);
    // -77 marks entries that were not written. The polygon's rows 2 to 7 lie inside the surface
    // and only its columns, from 20 up, miss it, so walking the edges before that check would
    // overwrite the marks.
    std::fill(std::begin(EdgeTables.LeftX), std::end(EdgeTables.LeftX), -77);
    std::fill(std::begin(EdgeTables.RightX), std::end(EdgeTables.RightX), -77);
    Poly p{At(20, 2), At(25, 2), At(20, 7)};
    DrawPolygon16(&p.list, nullptr, 0, kInk);
    EXPECT_TRUE(std::all_of(std::begin(EdgeTables.LeftX), std::end(EdgeTables.LeftX),
                            [](int32_t x) { return x == -77; }));
    EXPECT_TRUE(std::all_of(std::begin(EdgeTables.RightX), std::end(EdgeTables.RightX),
                            [](int32_t x) { return x == -77; }));
}

TEST(PolygonSetup, EightBitSetUpPublishesRowsAndEnds) {
    // The 8 bpp set-up fills the same state the 16 bpp one does, and has no
    // limit on the width of a clipped polygon.
    Canvas canvas(16, 16, 0, 2, 8);
    // The origin is two rows up, so y -2 is table row 0 and y 2 is row 4. The right edge loses one
    // column per row, giving 4 - row, and the published type is 5 with the PolyBothFaces flag
    // taken off.
    Poly p{At(0, -2), At(4, -2), At(0, 2)};
    DrawPolygon8(&p.list, nullptr, 5 | PolyBothFaces, 0x42);
    EXPECT_EQ(PolyState.Type, 5);
    EXPECT_EQ(PolyState.Color, 0x42u);
    EXPECT_EQ(PolyState.VertexCount, 3);
    EXPECT_EQ(PolyState.Vertices, p.p.data());
    EXPECT_EQ(PolyState.FirstRow, 0);
    EXPECT_EQ(PolyState.LastRow, 4);
    for (int row = 0; row <= 4; ++row) {
        EXPECT_EQ(EdgeTables.LeftX[row], 0);
        EXPECT_EQ(EdgeTables.RightX[row], 4 - row);
    }
    // This polygon is 600006 wide, beyond the 2^19 at which the 16 bpp set-up refuses. Its y range
    // 0 to 5 lands in rows 2 to 7, and the long left edge stops at 4 in the last row through
    // truncation.
    Poly wide{At(-600001, 0), At(5, 0), At(5, 5)};
    DrawPolygon8(&wide.list, nullptr, 0, 0x42);
    EXPECT_EQ(PolyState.FirstRow, 2);
    EXPECT_EQ(PolyState.LastRow, 7);
    EXPECT_EQ(EdgeTables.RightX[7], 5);
    EXPECT_EQ(EdgeTables.LeftX[7], 4);
    DrawPolygon8(&p.list, nullptr, 12, 0x42);  // past the 8 bpp table
    EXPECT_EQ(PolyState.Type, 0);
}

TEST(PolygonSetup, LightWalkAnchorsEachEdgeAtItsFirstVertex) {
    // The rising left edge counts from (0, 0) up; the falling right edge
    // counts from its first vertex (0, 3) down, so its level 1 at (3, 0) is
    // never reached. Only the rows of the clip window are written.
    Canvas canvas(8, 8, 0, 0, 8);
    canvas.Window(0, 1, 7, 2);
    Poly p{At(0, 0, 0, 0, 0x40 | 5), At(3, 0, 0, 0, 1), At(0, 3, 0, 0, 0)};
    DrawPolygon8(&p.list, nullptr, 4, 0);
    // DrawPolygon8 leaves behind the set-up that WalkEdgesLight works from. Marking the light
    // tables in between means only rows written by the direct call can differ from -1.
    std::fill(std::begin(EdgeTables.LeftLight), std::end(EdgeTables.LeftLight), -1);
    std::fill(std::begin(EdgeTables.RightLight), std::end(EdgeTables.RightLight), -1);
    WalkEdgesLight();
    // The 0x40 bit does not count toward the level, so the left edge falls from 5 to 0 over three
    // rows. The step is 5/3 and the start carries almost one extra unit: 5.99 - 1.67 gives 4 in
    // row 1, and another step gives 2 in row 2.
    const int left[] = {-1, 4, 2, -1}, right[] = {-1, 0, 0, -1};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(EdgeTables.LeftLight[row], left[row]) << "row " << row;
        EXPECT_EQ(EdgeTables.RightLight[row], right[row]) << "row " << row;
    }
}

TEST(PolygonSetup, OrientationQueries) {
    // The winding is the cross product of the first two sides, 4 * 4 = 16 for the first triangle,
    // kept to 32 bits. With sides of 65536 it is 2^32 and wraps to 0, yet the facing stays 1, so
    // facing cannot be derived from the winding. Sides of 2^32 - 1 have a product beyond signed
    // 64-bit range, which wraps to 1.
    struct Case {
        const char* name;
        Poly poly;
        int32_t front, winding;
    } cases[] = {
        {"counter-clockwise", {At(0, 0), At(4, 0), At(0, 4)}, 1, 16},
        {"clockwise", {At(0, 0), At(0, 4), At(4, 0)}, 0, -16},
        {"collinear", {At(0, 0), At(2, 2), At(5, 5)}, 0, 0},
        {"only the first three count", {At(0, 0), At(0, 0), At(5, 0), At(5, 5)}, 0, 0},
        {"winding wraps at 32 bits", {At(0, 0), At(65536, 0), At(65536, 65536)}, 1, 0},
        {"far corners", {At(INT32_MIN, INT32_MIN), At(INT32_MAX, INT32_MIN), At(INT32_MAX, INT32_MAX)},
         1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFrontFacing(&c.poly.list), c.front) << c.name;
        EXPECT_EQ(PolygonWinding(&c.poly.list), c.winding) << c.name;
    }
    Poly two{At(0, 0), At(1, 0)};
    EXPECT_EQ(IsFrontFacing(&two.list), 0);
    EXPECT_EQ(PolygonWinding(nullptr), 0);
}
