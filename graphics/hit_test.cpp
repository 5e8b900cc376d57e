#include "graphics/hit_test.h"

#include "graphics/sprite_rect.h"

HitWindow HitTestWindow{};

namespace {

using sprite_internal::PlaceSprite;
using sprite_internal::SpriteRect;

HitWindow ClipWindow() {
    const Surface& c = CurrentSurface;
    return HitWindow{c.MaxX, c.MaxY, c.MinX, c.MinY};
}

// Takes the sprite and tells whether (px, py) lies in its rectangle as cut
// to the window: inside both the rectangle and the window.
bool InBox(Surface* s, const HitWindow& w, int x, int y, int flags, int px, int py, SpriteRect* out) {
    if (s) SourceSurface = *s;
    const SpriteRect r = PlaceSprite(SourceSurface, x, y, flags);
    *out = r;
    return px >= r.left && px <= r.right && px >= w.MinX && px <= w.MaxX && py >= r.bottom &&
           py <= r.top && py >= w.MinY && py <= w.MaxY;
}

// Whether the byte that the blit draws at (px, py) from the uncut rectangle
// is non-zero. A byte outside the sprite's buffer counts as zero.
bool OnPixel(const SpriteRect& r, int flags, int px, int py) {
    const Surface& s = SourceSurface;
    const int64_t col = (flags & 1) ? r.right - px : px - r.left;
    const int64_t row = (flags & 2) ? py - r.bottom : r.top - py;
    if (!s.Pixels || col < 0 || col >= s.Width || row < 0) return false;
    const int64_t at = row * s.Width + col;
    return at < s.Size && s.Pixels[at] != 0;
}

int BoxAnswer(Surface* s, const HitWindow& w, int x, int y, int flags, int px, int py) {
    SpriteRect r;
    return InBox(s, w, x, y, flags, px, py, &r) ? -1 : 0;
}

int PixelAnswer(Surface* s, const HitWindow& w, int x, int y, int flags, int px, int py) {
    SpriteRect r;
    return InBox(s, w, x, y, flags, px, py, &r) && OnPixel(r, flags, px, py) ? -1 : 0;
}

// The sprite is taken before the window, so a null window still replaces
// SourceSurface.
bool TakeWindow(const int32_t* window, Surface* s) {
    if (!window) {
        if (s) SourceSurface = *s;
        return false;
    }
    HitTestWindow = HitWindow{window[1], window[2], window[3], window[4]};
    return true;
}

}  // namespace

int HitTestSpriteBox(Surface* s, int x, int y, int flags, int px, int py) {
    return BoxAnswer(s, ClipWindow(), x, y, flags, px, py);
}

int HitTestSpritePixel(Surface* s, int x, int y, int flags, int px, int py) {
    return PixelAnswer(s, ClipWindow(), x, y, flags, px, py);
}

int HitTestSpriteBoxInView(const int32_t* window, Surface* s, int x, int y, int flags, int px, int py) {
    if (!TakeWindow(window, s)) return 0;
    return BoxAnswer(s, HitTestWindow, x, y, flags, px, py);
}

int HitTestSpritePixelInView(const int32_t* window, Surface* s, int x, int y, int flags, int px,
                             int py) {
    if (!TakeWindow(window, s)) return 0;
    return PixelAnswer(s, HitTestWindow, x, y, flags, px, py);
}
