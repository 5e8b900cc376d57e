/*
 * Turns held directions, the wheel and dragging into a new place for the shown picture, and paints
 * the picture there. ScrollImageArea moves the picture's origin within PanLimits in AsIs mode; in
 * the other modes it moves ScrollPos between 0 and ScrollMax and may change the image at an edge.
 * It returns true and clears RedrawPending when a repaint is due, whoever asked for it. The
 * first-step flags, press positions and time offsets live outside the functions because they carry
 * a press from scan to scan.
 */
#include "viewer/image_area.h"

#include "graphics/blit.h"
#include "graphics/primitives.h"
#include "viewer/config.h"
#include "viewer/image_list.h"
#include "viewer/scroll.h"
#include "viewer/show_image.h"

#include <algorithm>

namespace {

// True when the background must be filled. The bounds are inclusive, hence the + 1; a picture of
// exactly the view's size needs no fill.
bool FillsView(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
    return !ImageShown || ShownImage.Width < maxX - minX + 1 || ShownImage.Height < maxY - minY + 1;
}

// Where the picture's origin goes in the view.
int32_t PictureY(int32_t maxY) { return maxY - ShownImage.Height + 1 + ScrollPos; }

}  // namespace

void DrawImageArea(uint32_t background) {
    const Surface& view = CurrentSurface;
    if (FillsView(view.MinX, view.MinY, view.MaxX, view.MaxY)) FillView16(background);
    if (!ImageShown) return;
    Surface* source = &ShownImage;
    if (ZoomSmoothingApplies() && SmoothedImage.Pixels) {
        // The smoothed copy has an origin of its own, which must follow the picture's or a pan
        // would not show.
        SetSurfaceOrigin(&SmoothedImage, ShownImage.OrgX, ShownImage.OrgY);
        source = &SmoothedImage;
    }
    // At ScrollPos 0 the picture's highest y lies on MaxY. With MaxY 599 and a height of 1000, y
    // is -400 at position 0 and 0 at position 400, the ScrollMax of a 600-row view.
    Blit16(source, view.MinX, PictureY(view.MaxY), 0);
}

// The blit draws the picture's clip window (its smoothed copy has the same
// size and origin) with its origin at (minX, PictureY).
bool ImageAreaPaintsView(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
    if (FillsView(minX, minY, maxX, maxY)) return true;
    const Surface& s = ShownImage;
    const int32_t y = PictureY(maxY);
    // The drawn area must reach all four edges. For a view from 0 to 799, a clip window from -100
    // to 899 covers the width, but one ending at 699 does not.
    return minX + s.MinX <= minX && minX + s.MaxX >= maxX && y + s.MinY <= minY && y + s.MaxY >= maxY;
}

namespace {

struct Steps {
    int32_t lineX, lineY, speedX, speedY;
    float start;  // KeyBWaitStartScroll
    int32_t wheel;
    int32_t dir;  // MsWheelScrollDir
};

void ScrollFitModes(const ScrollFrame& f, const Steps& s) {
    ScrollMax = ShownImage.Height - f.ViewHeight;
    const ViewerConfigRecord& c = ViewerConfig;
    const int32_t shownPos = ScrollPos;

    if (f.Up.Counts || (s.wheel == s.dir && f.Inside)) {
        const float t = HeldSeconds(f.Up.HeldTicks, f.TimerFreq) - UpOffset;
        HeldUp = t;
        BottomEdgeArmed = true;
        if (t < s.start && UpFirstStep) {
            RedrawPending = true;
            UpFirstStep = false;
            // Keeps the position before the line step. The held scroll below is computed from it
            // and the held time instead of adding to ScrollPos in each scan.
            UpPressPos = ScrollPos;
            ScrollPos -= s.lineY;
        }
        if (t > s.start) {
            RedrawPending = true;
            ScrollPos = HeldPosition(UpPressPos - s.lineY, -1, t, s.start, s.speedY);
        }
        if (ScrollPos < 0) {
            // The first scan past the edge stops at 0 and notes the time; only a later one can
            // change the image. With TopEdgeTime 1.2 and a wait of 0.5, t must exceed 1.7.
            if (TopEdgeArmed) {
                ScrollPos = 0;
                TopEdgeTime = t;
                TopEdgeArmed = false;
                RedrawPending = true;
            } else if (c.KeyBWaitPageUP.Enabled && t - TopEdgeTime > WaitSeconds(c.KeyBWaitPageUP.Seconds) &&
                       ImageIndex > 0) {
                ScrollPos = 0;
                DownPressPos = 0;
                ShowPreviousImage();
                RedrawPending = true;
                TopEdgeArmed = true;
                // t already has UpOffset taken off, hence the addition. After 3.0 s held the
                // offset is 3.0, so a scan at 3.1 s sees t = 0.1 and the waiting starts anew.
                UpOffset += t;
            }
        }
    } else {
        UpOffset = 0.0f;
        UpFirstStep = true;
        TopEdgeArmed = true;
    }

    if (f.Down.Counts || (s.wheel == -s.dir && f.Inside)) {
        const float t = HeldSeconds(f.Down.HeldTicks, f.TimerFreq) - DownOffset;
        HeldDown = t;
        TopEdgeArmed = true;
        if (t < s.start && DownFirstStep) {
            RedrawPending = true;
            DownFirstStep = false;
            DownPressPos = ScrollPos;
            ScrollPos += s.lineY;
        }
        if (t > s.start) {
            RedrawPending = true;
            ScrollPos = HeldPosition(DownPressPos + s.lineY, 1, t, s.start, s.speedY);
        }
        if (ScrollPos > ScrollMax) {
            if (BottomEdgeArmed) {
                ScrollPos = ScrollMax;
                BottomEdgeTime = t;
                BottomEdgeArmed = false;
                RedrawPending = true;
            } else if (c.KeyBWaitPageDOWN.Enabled &&
                       t - BottomEdgeTime > WaitSeconds(c.KeyBWaitPageDOWN.Seconds) &&
                       ImageIndex < ImageList.Count() - 1) {
                ShowNextImage();
                RedrawPending = true;
                BottomEdgeArmed = true;
                DownOffset += t;
            }
        }
    } else {
        DownOffset = 0.0f;
        DownFirstStep = true;
        BottomEdgeArmed = true;
    }

    if (f.Pressed) {
        // Only movement not yet applied counts. Pressed at 100 with the pointer at 130, this scan
        // adds 30; at 135 the next adds 5.
        const int32_t d = f.PointerY - f.PressY - DragDoneY;
        if (d != 0) {
            ScrollPos += d;
            DragDoneY += d;
            RedrawPending = true;
        }
    } else {
        DragDoneY = 0;
    }

    // A picture lower than the view has a negative ScrollMax: these clamps
    // take the position to ScrollMax and the end of the scan takes it back
    // to 0, where it is always shown. Only a clamp that leaves the position
    // somewhere else than where the frame began repaints; otherwise the
    // position is settled here as the end of the scan would settle it.
    bool clamped = false;
    if (ScrollPos < 0) {
        ScrollPos = 0;
        clamped = true;
    }
    if (ScrollPos > ScrollMax) {
        ScrollPos = ScrollMax;
        clamped = true;
    }
    if (clamped) {
        // With a height of 400 in a 600-row view, ScrollMax is -200: position 0 is clamped to -200
        // and settles at 0 again. That equals shownPos, so an idle low picture is not repainted in
        // every scan.
        const int32_t settled = std::max<int32_t>(ScrollPos, 0);
        if (settled != shownPos)
            RedrawPending = true;
        else if (!RedrawPending)
            ScrollPos = settled;
    }
}

void PanAsIs(const ScrollFrame& f, const Steps& s) {
    // The blit puts the origin at a fixed spot, so raising the origin moves the picture the other
    // way. DownFirstStep serves the Up direction here, and UpFirstStep the Down direction.
    int32_t ox = ShownImage.OrgX, oy = ShownImage.OrgY;
    const PanRange& lim = PanLimits;
    const bool other = f.Pressed || f.RightButton;  // the wheel pans sideways

    if (f.Up.Counts || (s.wheel == -s.dir && f.Inside && !other)) {
        const float t = HeldSeconds(f.Up.HeldTicks, f.TimerFreq);
        HeldDown = t;
        if (t < s.start && DownFirstStep) {
            oy = std::min(oy + s.lineY, lim.MaxY);
            RedrawPending = true;
            DownFirstStep = false;
            PanStartY = oy;
        }
        if (t > s.start) {
            oy = std::min(HeldPosition(PanStartY, 1, t, s.start, s.speedY), lim.MaxY);
            RedrawPending = true;
        }
    } else {
        DownFirstStep = true;
    }

    if (f.Down.Counts || (s.wheel == s.dir && f.Inside && !other)) {
        const float t = HeldSeconds(f.Down.HeldTicks, f.TimerFreq);
        HeldDown = t;
        if (t < s.start && UpFirstStep) {
            oy = std::max(oy - s.lineY, lim.MinY);
            RedrawPending = true;
            // A wheel turn leaves the flag set, so turns in consecutive scans each move a line;
            // the else branch sets it again only in a scan without this input.
            if (s.wheel == 0) UpFirstStep = false;
            PanStartY = oy;
        }
        if (t > s.start) {
            oy = std::max(HeldPosition(PanStartY, -1, t, s.start, s.speedY), lim.MinY);
            RedrawPending = true;
        }
    } else {
        UpFirstStep = true;
    }

    if (f.Right.Counts || (s.wheel == s.dir && f.Inside && other)) {
        const float t = HeldSeconds(f.Right.HeldTicks, f.TimerFreq);
        HeldDown = t;
        if (t < s.start && RightFirstStep) {
            ox = std::min(ox + s.lineX, lim.MaxX);
            RedrawPending = true;
            if (s.wheel == 0) RightFirstStep = false;
            PanStartX = ox;
        }
        if (t > s.start) {
            ox = std::min(HeldPosition(PanStartX, 1, t, s.start, s.speedX), lim.MaxX);
            RedrawPending = true;
        }
    } else {
        RightFirstStep = true;
    }

    if (f.Left.Counts || (s.wheel == -s.dir && f.Inside && other)) {
        const float t = HeldSeconds(f.Left.HeldTicks, f.TimerFreq);
        HeldDown = t;
        if (t < s.start && LeftFirstStep) {
            ox = std::max(ox - s.lineX, lim.MinX);
            RedrawPending = true;
            if (s.wheel == 0) LeftFirstStep = false;
            PanStartX = ox;
        }
        if (t > s.start) {
            ox = std::max(HeldPosition(PanStartX, -1, t, s.start, s.speedX), lim.MinX);
            RedrawPending = true;
        }
    } else {
        LeftFirstStep = true;
    }

    if (f.Pressed) {
        // The origin moves against the pointer, so the picture follows it. Pressed at 200 with the
        // pointer at 230, an origin of 50 becomes 20 and DragDoneX 30; if the pointer then rests,
        // the next scan changes nothing.
        const int32_t nx = ox + f.PressX - f.PointerX + DragDoneX;
        const int32_t ny = oy + f.PressY - f.PointerY + DragDoneY;
        if (nx != ox || ny != oy) {
            DragDoneX -= nx - ox;
            DragDoneY -= ny - oy;
            ox = nx;
            oy = ny;
            RedrawPending = true;
        }
    } else {
        DragDoneX = DragDoneY = 0;
    }

    // std::clamp requires a low bound not above the high one; if MaxX is below MinX, the range
    // shrinks to MinX.
    const int32_t cx = std::clamp(ox, lim.MinX, std::max(lim.MinX, lim.MaxX));
    const int32_t cy = std::clamp(oy, lim.MinY, std::max(lim.MinY, lim.MaxY));
    if (cx != ox || cy != oy) RedrawPending = true;
    if (cx != ShownImage.OrgX || cy != ShownImage.OrgY) SetSurfaceOrigin(&ShownImage, cx, cy);
}

}  // namespace

bool ScrollImageArea(const ScrollFrame& f) {
    if (!ImageShown) {
        // Keeps the count current, so wheel turns made without an image do not move the next one.
        LastWheelCount = f.WheelCount;
        return false;
    }
    Steps s{LineStep(f.ViewWidth), LineStep(f.ViewHeight), ScrollSpeed(f.ViewWidth), ScrollSpeed(f.ViewHeight),
            WaitSeconds(ViewerConfig.KeyBWaitStartScroll), WheelStep(f.WheelCount, LastWheelCount),
            ViewerConfig.MsWheelScrollDir};
    if (DisplayMode == AsIs)
        PanAsIs(f, s);
    else
        ScrollFitModes(f, s);

    bool repaint = false;
    if (RedrawPending) {
        // The test against 0 comes last so that a picture with a negative ScrollMax ends at 0.
        if (ScrollPos > ScrollMax) ScrollPos = ScrollMax;
        if (ScrollPos < 0) ScrollPos = 0;
        RedrawPending = false;
        repaint = true;
    }
    LastWheelCount = f.WheelCount;
    return repaint;
}
