// The convex-polygon rasteriser: vertex lists, the span state and per-row
// edge tables shared by the set-up and the span fillers, the two entry points
// (one per colour depth), the orientation queries and the shared edge walkers.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

// One corner of a polygon. `Z` is carried for the caller and never read.
struct PolygonVertex {
    int32_t X;
    int32_t Y;
    int32_t Z;
    int32_t U;      // texel column, relative to the texture's origin
    int32_t V;      // texel row, relative to the texture's origin, upward
    int32_t Light;  // 8 bpp: light level (low six bits); 16 bpp type 12: RGB565
};

// A vertex count and the caller's array of vertex pointers, in order around
// the polygon. The rasteriser reads the array and, for a back face drawn with
// PolyBothFaces, reverses it in place.
struct PolygonList {
    int32_t Count;
    PolygonVertex** Vertices;
};

// Fill type argument: bits 0-30 select the fill; PolyBothFaces (bit 31) draws
// the polygon whichever way it faces.
using PolyFillType = int32_t;
inline constexpr PolyFillType PolyBothFaces = INT32_MIN;

inline constexpr int kPolyTypes8 = 12;   // fill types 0-11 on 8 bpp
inline constexpr int kPolyTypes16 = 16;  // fill types 0-15 on 16 bpp
inline constexpr int kEdgeTableRows = 2048;

// The span state published by the set-up before each filler call.
struct PolySpanState {
    int32_t VertexCount;
    PolygonVertex** Vertices;  // the caller's array, after any reversal
    int32_t Type;              // bit 31 cleared
    uint32_t Color;
    const Surface* Texture;    // may be null: textured fills then keep SourceSurface
    int32_t FirstRow;          // rows to fill, both included, as y + OrgY
    int32_t LastRow;
};

// Per-row ends of the spans, indexed by y + OrgY of CurrentSurface. The x
// entries always hold x values relative to the origin; each filler knows from
// its dispatch table whether it may rely on them lying inside the clip window.
struct PolyEdgeTables {
    int32_t LeftX[kEdgeTableRows];
    int32_t RightX[kEdgeTableRows];
    int32_t LeftU[kEdgeTableRows];
    int32_t RightU[kEdgeTableRows];
    int32_t LeftV[kEdgeTableRows];
    int32_t RightV[kEdgeTableRows];
    int32_t LeftLight[kEdgeTableRows];
    int32_t RightLight[kEdgeTableRows];
};

extern PolySpanState PolyState;
extern PolyEdgeTables EdgeTables;

// The new palette index for each index, read by the 8 bpp remapping fill
// (type 11); null at start, and that fill draws nothing while it is null.
// The application installs a table of 256 bytes that outlives its use.
extern const uint8_t* RemapTable;

// A span filler: reads PolyState and EdgeTables, draws into CurrentSurface.
using PolyFiller = void (*)();

extern const PolyFiller PolyFillers8[kPolyTypes8];
extern const PolyFiller PolyFillersClip8[kPolyTypes8];
extern const PolyFiller PolyFillers16[kPolyTypes16];
extern const PolyFiller PolyFillersClip16[kPolyTypes16];

// Fill a convex polygon into the 8 bpp or 16 bpp CurrentSurface.
void DrawPolygon8(PolygonList* list, const Surface* texture, PolyFillType type, uint32_t color);
void DrawPolygon16(PolygonList* list, const Surface* texture, PolyFillType type, uint32_t color);

// 1 when the first three vertices turn counter-clockwise (y up), else 0.
int32_t IsFrontFacing(const PolygonList* list);
// The cross product of the first three vertices' edges, wrapping at 32 bits.
int32_t PolygonWinding(const PolygonList* list);

// Fill LeftU/RightU/LeftV/RightV, or LeftLight/RightLight (low six bits of
// each vertex's Light), for the rows of PolyState inside the clip window.
void WalkEdgesTexture();
void WalkEdgesLight();
