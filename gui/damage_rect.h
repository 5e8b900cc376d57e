// A rectangle that grows to hold every rectangle added to it: what the
// desktop recomposed, presented or must refresh since some moment. Bounds
// are inclusive; it is empty when nothing was added.
#pragma once

#include <algorithm>
#include <cstdint>

struct DamageRect {
    int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;

    bool Empty() const { return X1 > X2 || Y1 > Y2; }
    void Clear() { *this = DamageRect{}; }
    void Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (x1 > x2 || y1 > y2) return;
        if (Empty()) {
            *this = DamageRect{x1, y1, x2, y2};
            return;
        }
        X1 = std::min(X1, x1);
        Y1 = std::min(Y1, y1);
        X2 = std::max(X2, x2);
        Y2 = std::max(Y2, y2);
    }
    void Add(const DamageRect& r) {
        if (!r.Empty()) Add(r.X1, r.Y1, r.X2, r.Y2);
    }
    // Moved by (dx, dy).
    DamageRect Shifted(int32_t dx, int32_t dy) const {
        return Empty() ? DamageRect{} : DamageRect{X1 + dx, Y1 + dy, X2 + dx, Y2 + dy};
    }
    bool operator==(const DamageRect& r) const {
        return (Empty() && r.Empty()) || (X1 == r.X1 && Y1 == r.Y1 && X2 == r.X2 && Y2 == r.Y2);
    }
};
