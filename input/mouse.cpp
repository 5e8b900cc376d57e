// The int 33h event handler and the mouse calls. The handler is reached from
// real mode through a DPMI callback with the driver's registers: AX the event
// mask, BL the buttons, BH the wheel steps, SI and DI the running mickey counts.
#include "input/mouse.h"

#include "input/locked_regions.h"
#include "platform/dpmi.h"
#include "platform/hardware.h"

#include <algorithm>
#include <cstring>

MouseState CurMouse = {};
View CurMouseView = {};

namespace {

constexpr int kMouseInt = 0x33;
constexpr int kQueueSize = 256;
// At this speed one mickey moves one pixel. The floor also keeps the division in Integrate away
// from zero.
constexpr uint32_t kMinSpeed = 32;
constexpr size_t kCodeLockSize = 4096;

// There is no write index: the next free slot is (Read + Count) % kQueueSize, so Read 250 with
// Count 10 writes slot 4.
struct Queue {
    MouseEvent Events[kQueueSize];
    uint32_t Read;
    uint32_t Count;
    uint32_t Enabled;
};

// Everything the handler touches, in one block so one lock covers it.
struct HandlerData {
    RealModeRegs Regs;    // the callback's register set
    uint16_t Selector;
    uint32_t HasWheel;
    Queue Events;
};

HandlerData Data;
bool Installed = false;
uint16_t CallbackSegment = 0;
uint16_t CallbackOffset = 0;

// The minimum is applied last and so wins when max lies below min. The 64-bit input lets a
// position plus its motion pass the 32-bit range before it is cut back.
int32_t Clamp(int64_t v, int32_t max, int32_t min) {
    if (v > max) v = max;
    if (v < min) v = min;
    return static_cast<int32_t>(v);
}

// Adds the motion since the last count on one axis; returns the whole pixels.
int64_t Integrate(uint16_t count, int32_t* last, int32_t* remainder, uint32_t speed) {
    // Subtracting in 16 bits survives the wrap of the driver's counter: a last count of 65530 and
    // a new one of 5 give 11.
    const int16_t delta = static_cast<int16_t>(static_cast<uint16_t>(count - *last));
    const int64_t t = static_cast<int64_t>(delta) * 32 + *remainder;
    const int64_t s = speed;
    // Division truncates toward zero, so the remainder keeps the sign of the motion. At speed 64,
    // 3 mickeys give 96, which is 1 pixel with 32 carried; one more mickey makes 64, a second
    // pixel with nothing carried.
    const int64_t q = t / s;
    *remainder = static_cast<int32_t>(t - q * s);
    *last = count;
    return q;
}

// Runs at interrupt level, so data it touches must be in the list built by Regions. The foreground
// calls turn interrupts off around their changes to the same state.
void MouseCallback(RealModeRegs* regs) {
    // Complete the driver's far call: pop its return address.
    uint16_t ret[2] = {0, 0};
    if (CopyFromConventional(RealModeLinear(regs->ss, regs->sp), ret, sizeof(ret))) {
        // The offset lies below the segment on the real-mode stack. The host resumes real mode at
        // the cs:ip left in this register set.
        regs->ip = ret[0];
        regs->cs = ret[1];
    }
    regs->sp = static_cast<uint16_t>(regs->sp + 4);

    const uint16_t mask = static_cast<uint16_t>(regs->eax);
    const uint8_t buttons = static_cast<uint8_t>(regs->ebx);
    const int8_t steps = static_cast<int8_t>(regs->ebx >> 8);
    const uint16_t si = static_cast<uint16_t>(regs->esi);
    const uint16_t di = static_cast<uint16_t>(regs->edi);
    MouseState& m = CurMouse;
    // The first event only records the counts, since there is no earlier pair to measure from. It
    // still updates the buttons and may be queued.
    if (m.FirstEvent) {
        m.LastCountX = si;
        m.LastCountY = di;
        m.FirstEvent = 0;
    } else if (mask & 0x01) {
        const int64_t x = m.X + Integrate(si, &m.LastCountX, &m.RemainderX, m.SpeedX);
        // Mickey counts grow downward while Y grows upward, hence the subtraction.
        const int64_t y = m.Y - Integrate(di, &m.LastCountY, &m.RemainderY, m.SpeedY);
        m.X = Clamp(x, CurMouseView.MaxX, CurMouseView.MinX);
        m.Y = Clamp(y, CurMouseView.MaxY, CurMouseView.MinY);
    }
    if ((mask & 0x80) && Data.HasWheel) {
        // The unsigned sum wraps without signed overflow; a step of -1 converts to FFFFFFFFh and
        // so takes one off.
        m.Wheel = static_cast<int32_t>(static_cast<uint32_t>(m.Wheel) + static_cast<uint32_t>(steps));
    }
    m.Buttons = buttons;
    Queue& q = Data.Events;
    // A full queue drops the new event and keeps the older ones; CurMouse is already up to date by
    // then.
    if (q.Enabled && q.Count < kQueueSize) {
        q.Events[(q.Read + q.Count) % kQueueSize] = {m.X, m.Y, Data.HasWheel ? m.Wheel : 0,
                                                     m.Buttons, mask};
        q.Count++;
    }
}

using locks::Region;

constexpr int kRegionCount = 4;
// The array passed in must hold kRegionCount entries, and a new region needs that constant raised
// too.
void Regions(Region* out) {
    out[0] = {reinterpret_cast<const void*>(&MouseCallback), kCodeLockSize};
    out[1] = {&Data, sizeof(Data)};
    out[2] = {&CurMouse, sizeof(CurMouse)};
    out[3] = {&CurMouseView, sizeof(CurMouseView)};
}

bool CallDriver(uint16_t function, RealModeRegs* regs) {
    regs->eax = function;
    return DpmiRealModeInterrupt(kMouseInt, regs);
}

}  // namespace

// An earlier install is removed first. Once the regions are locked, each failing step releases
// what was gained before it. CurMouseView is not reset, so a window set earlier still applies.
int InstallMouse() {
    if (Installed) RemoveMouse();
    Data.Selector = DpmiDataSelector();
    RealModeRegs r{};
    // Function 0 resets the driver and answers AX = 0 when there is none.
    if (!CallDriver(0x00, &r) || (r.eax & 0xFFFF) == 0) return 0;
    r = {};
    Data.HasWheel = 0;
    if (CallDriver(0x11, &r) && (r.eax & 0xFFFF) == 0x574D) Data.HasWheel = r.ecx & 1;

    uintptr_t base = 0;
    if (!DpmiGetSegmentBase(Data.Selector, &base)) return 0;
    Region regions[kRegionCount];
    Regions(regions);
    if (!locks::LockAll(regions, kRegionCount)) return 0;
    // The state is ready before the driver can call the handler.
    CurMouse = {};
    CurMouse.SpeedX = CurMouse.SpeedY = kMinSpeed;
    CurMouse.FirstEvent = 1;
    Data.Events.Read = Data.Events.Count = Data.Events.Enabled = 0;
    std::memset(&Data.Regs, 0, sizeof(Data.Regs));
    if (!DpmiAllocRealModeCallback(&MouseCallback, &Data.Regs, &CallbackSegment, &CallbackOffset)) {
        locks::UnlockAll(regions, kRegionCount);
        return 0;
    }
    r = {};
    // The mask asks for event bits 0 to 7: motion, buttons and wheel. ES:DX carries the callback's
    // real-mode address.
    r.ecx = 0x00FF;
    r.es = CallbackSegment;
    r.edx = CallbackOffset;
    if (!CallDriver(0x0C, &r)) {
        DpmiFreeRealModeCallback(CallbackSegment, CallbackOffset);
        locks::UnlockAll(regions, kRegionCount);
        return 0;
    }
    Installed = true;
    return -1;
}

void RemoveMouse() {
    if (!Installed) return;
    RealModeRegs r{};
    // The driver is reset before the memory is unlocked and the callback freed, because an event
    // arriving after that would enter a callback that no longer exists.
    CallDriver(0x21, &r);
    Region regions[kRegionCount];
    Regions(regions);
    locks::UnlockAll(regions, kRegionCount);
    DpmiFreeRealModeCallback(CallbackSegment, CallbackOffset);
    Installed = false;
}

int MouseHasWheel() { return Data.HasWheel ? 1 : 0; }

// Window and position change with interrupts off, so the handler cannot clamp against a
// half-copied window. A null view changes nothing.
void SetMouseView(const View* view) {
    if (!view) return;
    const bool was = SaveAndDisableInterrupts();
    CurMouseView = *view;
    CurMouse.X = Clamp(CurMouse.X, CurMouseView.MaxX, CurMouseView.MinX);
    CurMouse.Y = Clamp(CurMouse.Y, CurMouseView.MaxY, CurMouseView.MinY);
    RestoreInterrupts(was);
}

void GetMouseView(View* out) {
    if (out) *out = CurMouseView;
}

// Moves the window's limits by the old origin minus the new one, so the window stays in place
// relative to the surface. From origin 0 to 100, limits of 0 to 639 become -100 to 539.
void SetMouseOrigin(int x, int y) {
    auto shift = [](int32_t v, int32_t by) {
        return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
    };
    const bool was = SaveAndDisableInterrupts();
    View& v = CurMouseView;
    const int32_t dx = static_cast<int32_t>(static_cast<uint32_t>(v.OrgX) - static_cast<uint32_t>(x));
    const int32_t dy = static_cast<int32_t>(static_cast<uint32_t>(v.OrgY) - static_cast<uint32_t>(y));
    v.MaxX = shift(v.MaxX, dx);
    v.MinX = shift(v.MinX, dx);
    v.MaxY = shift(v.MaxY, dy);
    v.MinY = shift(v.MinY, dy);
    v.OrgX = x;
    v.OrgY = y;
    RestoreInterrupts(was);
}

void SetMousePos(int x, int y) {
    const bool was = SaveAndDisableInterrupts();
    CurMouse.X = Clamp(x, CurMouseView.MaxX, CurMouseView.MinX);
    CurMouse.Y = Clamp(y, CurMouseView.MaxY, CurMouseView.MinY);
    RestoreInterrupts(was);
}

void SetMouseSpeed(unsigned sx, unsigned sy) {
    const bool was = SaveAndDisableInterrupts();
    CurMouse.SpeedX = std::max<uint32_t>(sx, kMinSpeed);
    CurMouse.SpeedY = std::max<uint32_t>(sy, kMinSpeed);
    RestoreInterrupts(was);
}

void EnableMouseQueue() {
    const bool was = SaveAndDisableInterrupts();
    Data.Events.Read = Data.Events.Count = 0;
    Data.Events.Enabled = 1;
    RestoreInterrupts(was);
}

// Queued events are discarded as well, so a later enable starts empty.
void DisableMouseQueue() {
    const bool was = SaveAndDisableInterrupts();
    Data.Events.Enabled = 0;
    Data.Events.Read = Data.Events.Count = 0;
    RestoreInterrupts(was);
}

void ClearMouseQueue() {
    const bool was = SaveAndDisableInterrupts();
    Data.Events.Read = Data.Events.Count = 0;
    RestoreInterrupts(was);
}

// Returns 1 when an event was taken and 0 when the queue was empty. A null out still removes the
// event.
int PopMouseEvent(MouseEvent* out) {
    const bool was = SaveAndDisableInterrupts();
    Queue& q = Data.Events;
    int got = 0;
    if (q.Count != 0) {
        if (out) *out = q.Events[q.Read];
        q.Read = (q.Read + 1) % kQueueSize;
        q.Count--;
        got = 1;
    }
    RestoreInterrupts(was);
    return got;
}
