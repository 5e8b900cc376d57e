// Desktop: construction, composition of rectangles, presentation, pop-up
// closing and destruction. The per-frame input pump is in desktop_scan.cpp.
#include "gui/desktop.h"

#include "graphics/font.h"
#include "gui/child.h"
#include "gui/current_surface_guard.h"
#include "gui/popup.h"
#include "gui/window.h"

#include <algorithm>

Desktop::Desktop(int width, int height, int bpp, uint32_t background, const Palette* palette)
    : Ctx(new GraphCtx), Windows(new WindowList), Popups(new PopupList), Background(background) {
    Ctx->Init(bpp, palette);
    // Only a depth with drawing entries gets a screen; without one the
    // desktop stays invalid and never draws.
    if (Ctx->CanDraw() && height <= MaxSurfaceHeight() &&
        CreateSurface(&Screen, width, height, bpp) && Screen.Bpp == bpp) {
        Clear();
    } else {
        DestroySurface(&Screen);
        Screen = Surface{};
    }
}

Desktop::~Desktop() {
    // Pop-ups first: closing one recomposes its rectangle from the windows,
    // and its close hook may still reach the widget that opened it.
    Popups->DestroyAll();
    delete Popups;
    Popups = nullptr;
    Windows->DestroyAll();
    delete Windows;
    Windows = nullptr;
    DestroySurface(&Screen);
    delete Ctx;
}

bool Desktop::IsValid() const { return Ctx->CanDraw() && Screen.Pixels != nullptr; }

bool Desktop::HasWindow(const Window* window) const {
    return window && Windows && Windows->Contains(window);
}

Window* Desktop::ActiveWindow() const { return NodeObject<Window>(Active); }

void Desktop::Clear() {
    if (!IsValid()) return;
    CurrentSurfaceGuard guard;
    SetCurrentSurface(&Screen);
    Ctx->Clear(Background);
    Damage.Add(Screen.AbsMinX, Screen.AbsMinY, Screen.AbsMaxX, Screen.AbsMaxY);
}

ListNode* Desktop::AddWindow(Window* window) { return Windows->Append(window); }

namespace {

// A shown window whose bitmap, blitted opaque at (X, Y) with its origin at
// its bottom-left pixel and its clip window the whole bitmap, covers the
// clip window of the screen's view v.
bool CoversClipWindow(const Window& w, const View& v) {
    const Surface& c = w.Canvas;
    if (!w.Shown || c.OrgX != 0 || c.OrgY != 0 || c.MinX != 0 || c.MinY != 0 || c.MaxX != w.Width - 1 ||
        c.MaxY != w.Height - 1)
        return false;
    return w.X <= v.OrgX + v.MinX && w.Y <= v.OrgY + v.MinY && w.X + w.Width - 1 >= v.OrgX + v.MaxX &&
           w.Y + w.Height - 1 >= v.OrgY + v.MaxY;
}

}  // namespace

void Desktop::RedrawRect(int x1, int y1, int x2, int y2) {
    // A desktop being destroyed has let go of a list: nothing to compose.
    if (!IsValid() || !Windows || !Popups) return;
    if (x1 > Screen.MaxX || x2 < Screen.MinX || y1 > Screen.MaxY || y2 < Screen.MinY) return;
    CurrentSurfaceGuard guard;
    SetCurrentSurface(&Screen);
    View v;
    GetSurfaceView(&CurrentSurface, &v);
    v.MinX = x1;
    v.MinY = y1;
    v.MaxX = x2;
    v.MaxY = y2;
    ClipSurfaceView(&CurrentSurface, &v);
    GetSurfaceView(&CurrentSurface, &v);
    Damage.Add(v.OrgX + v.MinX, v.OrgY + v.MinY, v.OrgX + v.MaxX, v.OrgY + v.MaxY);
    // The background shows only where no window's bitmap lands; a shown
    // window covering the whole rectangle would paint over all of it.
    bool covered = false;
    for (ListNode* n = Windows->Oldest; n && !covered; n = n->Newer) covered = CoversClipWindow(*NodeObject<Window>(n), v);
    if (!covered) Ctx->FillBar(x1, y1, x2, y2, Background);

    Window* active = ActiveWindow();
    auto compose = [&](Window* w) {
        if (!w->Shown || !GraphCtx::RectsMeet(w->X, w->Y, w->X2, w->Y2, x1, y1, x2, y2)) return;
        SetSurfaceView(&CurrentSurface, &v);
        Ctx->Blit(&w->Canvas, w->X, w->Y, 0);
    };
    for (ListNode* n = Windows->Oldest; n; n = n->Newer) {
        Window* w = NodeObject<Window>(n);
        if (w != active) compose(w);
    }
    if (active) compose(active);
    for (ListNode* n = Popups->Oldest; n; n = n->Newer) {
        FlyObj* p = NodeObject<FlyObj>(n);
        if (!GraphCtx::RectsMeet(p->X1, p->Y1, p->X2, p->Y2, x1, y1, x2, y2)) continue;
        SetSurfaceView(&CurrentSurface, &v);
        p->Draw();
    }
}

namespace {

bool SameView(const View& a, const View& b) {
    return a.OrgX == b.OrgX && a.OrgY == b.OrgY && a.MinX == b.MinX && a.MinY == b.MinY && a.MaxX == b.MaxX &&
           a.MaxY == b.MaxY;
}

DamageRect Bounds(const std::vector<DamageRect>& rects) {
    DamageRect all;
    for (const DamageRect& r : rects) all.Add(r);
    return all;
}

}  // namespace

// The screen lands with its origin on the target's origin, so a rectangle
// of the screen is the same rectangle relative to the target's origin.
void Desktop::PresentArea(const DamageRect& area) {
    if (area.Empty()) return;
    View keep;
    GetSurfaceView(&CurrentSurface, &keep);
    const View clip{keep.OrgX, keep.OrgY, area.X2, area.Y2, area.X1, area.Y1};
    ClipSurfaceView(&CurrentSurface, &clip);
    View v;
    GetSurfaceView(&CurrentSurface, &v);
    if (v.MinX <= v.MaxX && v.MinY <= v.MaxY) {
        Ctx->Blit(&Screen, 0, 0, 0);
        Presented.Add(v.OrgX + v.MinX, v.OrgY + v.MinY, v.OrgX + v.MaxX, v.OrgY + v.MaxY);
    }
    SetSurfaceView(&CurrentSurface, &keep);
}

void Desktop::Present(Surface* target) {
    Presented.Clear();
    if (!IsValid() || !target || target->Bpp != Screen.Bpp) return;
    CurrentSurfaceGuard guard;
    SetCurrentSurface(target);
    View tv;
    GetSurfaceView(&CurrentSurface, &tv);
    const bool full = PresentAll || target->Pixels != lastTarget_ || !SameView(tv, lastTargetView_);
    lastTarget_ = target->Pixels;
    lastTargetView_ = tv;

    DamageRect area = Damage;
    if (full) area.Add(Screen.AbsMinX, Screen.AbsMinY, Screen.AbsMaxX, Screen.AbsMaxY);
    area.Add(targetDamage_.Shifted(-tv.OrgX, -tv.OrgY));
    Damage.Clear();
    targetDamage_.Clear();
    PresentArea(area);

    // The carets are drawn in every Present (drawing one again where it is
    // changes nothing); when they differ from the last Present's, the old
    // ones are wiped from the screen and the new ones drawn again.
    std::vector<DamageRect> carets;
    Window* active = ActiveWindow();
    noting_ = &carets;
    if (active) active->DrawCarets(target);
    if (carets != carets_ && !full) {
        const DamageRect old = Bounds(carets_);
        PresentArea(old.Shifted(-tv.OrgX, -tv.OrgY));
        carets.clear();
        if (active) active->DrawCarets(target);
        Presented.Add(old);
        Presented.Add(Bounds(carets));
    }
    noting_ = nullptr;
    carets_ = std::move(carets);
}

void Desktop::DamageTarget(int x1, int y1, int x2, int y2) { targetDamage_.Add(x1, y1, x2, y2); }

void Desktop::NoteCaret(const Surface& s, int x1, int y1, int x2, int y2) {
    if (!noting_) return;
    x1 = std::max(x1, s.MinX);
    y1 = std::max(y1, s.MinY);
    x2 = std::min(x2, s.MaxX);
    y2 = std::min(y2, s.MaxY);
    if (x1 > x2 || y1 > y2) return;
    noting_->push_back(DamageRect{x1 + s.OrgX, y1 + s.OrgY, x2 + s.OrgX, y2 + s.OrgY});
}

void Desktop::ClosePopupsAfter(FlyObj* popup) { Popups->CloseAfter(Popups->Find(popup)); }

void Desktop::ClosePopups() { Popups->CloseAll(); }
