// The texture of the textured fills: taken from the polygon's texture record
// or kept from SourceSurface, and checked to hold every texel the fill reads.
#include "graphics/polygon.h"
#include "graphics/polygon_span.h"

#include <algorithm>

namespace polygon_internal {

bool LoadTexture(int bytes) {
    if (PolyState.Texture) SourceSurface = *PolyState.Texture;
    const Surface& t = SourceSurface;
    const int64_t stride = RowStride(t, bytes);
    if (!t.Pixels || BytesPerPixel(t.Bpp) != bytes || stride < bytes || t.Size < stride)
        return false;

    int64_t minU = INT32_MAX, maxU = INT32_MIN, minV = INT32_MAX, maxV = INT32_MIN;
    for (int32_t i = 0; i < PolyState.VertexCount; ++i) {
        const PolygonVertex& p = *PolyState.Vertices[i];
        minU = std::min<int64_t>(minU, p.U);
        maxU = std::max<int64_t>(maxU, p.U);
        minV = std::min<int64_t>(minV, p.V);
        maxV = std::max<int64_t>(maxV, p.V);
    }

    // Texel (u, v) lies at byte (originRow - v) x stride + originCol + u x bytes
    // of the buffer, with 0 <= originCol < stride; an origin moved off the
    // buffer gives a row outside 0..rows-1.
    const int64_t off = static_cast<intptr_t>(t.Origin - reinterpret_cast<uintptr_t>(t.Pixels));
    const int64_t originRow = off >= 0 ? off / stride : -((-off + stride - 1) / stride);
    const int64_t originCol = off - originRow * stride;
    const int64_t rows = t.Size / stride;
    return originCol + minU * bytes >= 0 && originCol + maxU * bytes <= stride - bytes &&
           originRow - maxV >= 0 && originRow - minV < rows;
}

}  // namespace polygon_internal
