// The int 33h mouse driver: reset (00h), event handler (0Ch), wheel check
// (11h) and software reset (21h). Mouse events queue in the driver and are
// handed to the registered handler from the mouse interrupt, one far call
// per event, through the real-mode callback found at the handler's address.
#include <cstring>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

constexpr size_t kEventLimit = 256;
constexpr int kMaxX = 639, kMaxY = 479;

bool Present() { return M().Profile.Mouse != VirtualMouseKind::Absent; }
bool HasWheel() { return M().Profile.Mouse == VirtualMouseKind::Wheel; }

uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v); }

void SetLow16(uint32_t* reg, uint16_t v) { *reg = (*reg & 0xFFFF0000u) | v; }

void DropHandler(vpc::MouseDevice& d) {
    d.Mask = 0;
    d.HandlerSegment = d.HandlerOffset = 0;
    d.FreshHandler = false;
}

void Post(uint16_t mask, int8_t wheel) {
    {
        Guard g(vpc::MachineLock());
        vpc::MouseDevice& d = M().Mouse;
        if (d.Events.size() >= kEventLimit) return;
        d.Events.push_back(vpc::MouseEventRecord{mask, static_cast<uint8_t>(d.Buttons), wheel,
                                                 d.MickeyX, d.MickeyY, static_cast<uint16_t>(d.X),
                                                 static_cast<uint16_t>(d.Y)});
    }
    RaiseIrq(vpc::kMouseIrq);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

namespace vpc {

void MouseBios(RealModeRegs* regs) {
    Guard g(MachineLock());
    if (!Present()) return;  // no driver: the registers come back as they went
    MouseDevice& d = M().Mouse;
    switch (Low16(regs->eax)) {
    case 0x0000:
    case 0x0021:
        DropHandler(d);
        d.MickeyX = d.MickeyY = 0;
        d.Buttons = 0;
        SetLow16(&regs->eax, 0xFFFF);
        SetLow16(&regs->ebx, HasWheel() ? 3 : 2);
        break;
    case 0x000C:
        d.Mask = Low16(regs->ecx);
        d.HandlerSegment = regs->es;
        d.HandlerOffset = Low16(regs->edx);
        d.FreshHandler = true;
        break;
    case 0x0011:
        if (HasWheel()) {
            SetLow16(&regs->eax, 0x574D);
            SetLow16(&regs->ebx, 0);
            SetLow16(&regs->ecx, 1);
        }
        break;
    default: break;
    }
}

// The mouse interrupt: one far call into the handler per queued event whose
// condition the handler's mask asks for.
void MouseIrq() {
    for (;;) {
        MouseEventRecord e;
        RealModeCallback routine = nullptr;
        RealModeRegs* regs = nullptr;
        {
            Guard g(MachineLock());
            MouseDevice& d = M().Mouse;
            if (d.Events.empty()) break;
            e = d.Events.front();
            d.Events.pop_front();
            uint16_t mask = e.Mask & d.Mask;
            const Callback* cb = FindCallback(d.HandlerSegment, d.HandlerOffset);
            if (!mask || !cb) continue;
            routine = cb->Routine;
            regs = cb->Regs;
            d.FreshHandler = false;
            // The driver's far call: the return address on its stack.
            uint16_t sp = kDriverStackTop - 4;
            uint16_t frame[2] = {kMouseReturnOffset, kHostCodeSegment};
            CopyToConventional(RealModeLinear(kDriverStackSegment, sp), frame, sizeof frame);
            std::memset(regs, 0, sizeof *regs);
            regs->eax = mask;
            regs->ebx = static_cast<uint32_t>(e.Buttons) |
                        static_cast<uint32_t>(static_cast<uint8_t>(e.Wheel)) << 8;
            regs->ecx = e.X;
            regs->edx = e.Y;
            regs->esi = e.MickeyX;
            regs->edi = e.MickeyY;
            regs->ss = kDriverStackSegment;
            regs->sp = sp;
            regs->cs = d.HandlerSegment;
            regs->ip = d.HandlerOffset;
        }
        routine(regs);
        Guard g(MachineLock());
        if (regs->cs != kHostCodeSegment || regs->ip != kMouseReturnOffset ||
            regs->ss != kDriverStackSegment || regs->sp != kDriverStackTop)
            ++M().Mouse.BadReturns;
    }
    PicEoi(true, 0x20);
}

}  // namespace vpc

void MouseMove(int dxMickeys, int dyMickeys) {
    {
        Guard g(vpc::MachineLock());
        if (!Present() || (dxMickeys == 0 && dyMickeys == 0)) return;
        vpc::MouseDevice& d = M().Mouse;
        d.MickeyX = static_cast<uint16_t>(d.MickeyX + static_cast<uint32_t>(dxMickeys));
        d.MickeyY = static_cast<uint16_t>(d.MickeyY + static_cast<uint32_t>(dyMickeys));
        d.X = Clamp(d.X + Clamp(dxMickeys, -kMaxX, kMaxX), 0, kMaxX);
        d.Y = Clamp(d.Y + Clamp(dyMickeys, -kMaxY, kMaxY), 0, kMaxY);
    }
    Post(0x01, 0);
}

// Button bits 0 left, 1 right, 2 middle; the condition bits are press and
// release pairs from bit 1 on.
void MouseButtons(int buttons) {
    uint16_t mask = 0;
    {
        Guard g(vpc::MachineLock());
        if (!Present()) return;
        vpc::MouseDevice& d = M().Mouse;
        buttons &= 7;
        for (int b = 0; b < 3; ++b) {
            bool was = d.Buttons & (1 << b), now = buttons & (1 << b);
            if (now && !was) mask |= 1 << (1 + 2 * b);
            if (!now && was) mask |= 1 << (2 + 2 * b);
        }
        d.Buttons = buttons;
    }
    if (mask) Post(mask, 0);
}

void MouseWheel(int steps) {
    {
        Guard g(vpc::MachineLock());
        if (!HasWheel()) return;
    }
    while (steps != 0) {
        int step = Clamp(steps, -128, 127);
        steps -= step;
        Post(0x80, static_cast<int8_t>(step));
    }
}

int MouseFarReturnFaults() {
    Guard g(vpc::MachineLock());
    return M().Mouse.BadReturns;
}
