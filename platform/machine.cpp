// Power-on state of the virtual PC, its profile, and the default BIOS
// handlers behind vectors 08h and 09h.
#include <cstring>

#include "platform/core.h"

namespace {

vpc::MachineState gMachine;
std::recursive_mutex gMachineLock;
alignas(16) uint8_t gConventional[kConventionalSize];

uint32_t BiosDword(uint32_t linear) {
    uint32_t v;
    std::memcpy(&v, gConventional + linear, 4);
    return v;
}

// The BIOS clock: the tick count at 0040:006C, wrapping at midnight
// (1800B0h ticks) with the overflow byte at 0040:0070 set.
void BiosTimerHandler() {
    uint32_t ticks = BiosDword(0x46C) + 1;
    if (ticks >= 0x1800B0) {
        ticks = 0;
        gConventional[0x470] = 1;
    }
    std::memcpy(gConventional + 0x46C, &ticks, 4);
    PortOut8(0x20, 0x20);
}

// The BIOS keyboard handler as far as this machine needs one: it takes the
// byte and acknowledges the interrupt.
void BiosKeyboardHandler() {
    (void)PortIn8(0x60);
    PortOut8(0x20, 0x20);
}

VirtualMode Mode(uint16_t number, uint16_t w, uint16_t h, uint8_t bpp, uint8_t r, uint8_t g,
                 uint8_t b) {
    VirtualMode m;
    m.Number = number;
    m.Width = w;
    m.Height = h;
    m.Bpp = bpp;
    m.RedBits = r;
    m.GreenBits = g;
    m.BlueBits = b;
    m.Attributes = 0x9B;
    m.Linear = true;
    return m;
}

}  // namespace

std::vector<VirtualMode> DefaultCardModes() {
    return {
        Mode(0x100, 640, 400, 8, 0, 0, 0),     Mode(0x101, 640, 480, 8, 0, 0, 0),
        Mode(0x103, 800, 600, 8, 0, 0, 0),     Mode(0x105, 1024, 768, 8, 0, 0, 0),
        Mode(0x107, 1280, 1024, 8, 0, 0, 0),   Mode(0x110, 640, 480, 15, 5, 5, 5),
        Mode(0x111, 640, 480, 16, 5, 6, 5),    Mode(0x113, 800, 600, 15, 5, 5, 5),
        Mode(0x114, 800, 600, 16, 5, 6, 5),    Mode(0x116, 1024, 768, 15, 5, 5, 5),
        Mode(0x117, 1024, 768, 16, 5, 6, 5),   Mode(0x119, 1280, 1024, 15, 5, 5, 5),
        Mode(0x11A, 1280, 1024, 16, 5, 6, 5),  Mode(0x131, 1920, 1080, 16, 5, 6, 5),
    };
}

namespace vpc {

MachineState& M() { return gMachine; }
std::recursive_mutex& MachineLock() { return gMachineLock; }

bool DpmiFails(uint16_t function) {
    Guard g(gMachineLock);
    for (uint16_t f : gMachine.Profile.Faults.FailingDpmi)
        if (f == function) return true;
    return false;
}

bool VbeFails(uint16_t function) {
    Guard g(gMachineLock);
    for (uint16_t f : gMachine.Profile.Faults.FailingVbe)
        if (f == function) return true;
    return false;
}

const std::vector<VirtualMode>& CardModes() {
    static const std::vector<VirtualMode> defaults = DefaultCardModes();
    const auto& modes = gMachine.Profile.Card.Modes;
    return modes.empty() ? defaults : modes;
}

const VirtualMode* FindMode(uint16_t number) {
    for (const VirtualMode& m : CardModes())
        if (m.Number == number) return &m;
    return nullptr;
}

}  // namespace vpc

uint8_t* ConventionalMemory() { return gConventional; }

void ResetMachine(const MachineProfile& profile) {
    vpc::ResetInterrupts();
    vpc::Guard g(gMachineLock);
    std::memset(gConventional, 0, sizeof gConventional);
    std::vector<uint8_t> memory = std::move(gMachine.Video.Memory);
    gMachine = vpc::MachineState{};
    gMachine.Profile = profile;
    uint32_t kb = profile.Card.MemoryKb;
    memory.assign(static_cast<size_t>(kb) * 1024, 0);
    gMachine.Video.Memory = std::move(memory);
    gMachine.Vectors[8] = BiosTimerHandler;
    gMachine.Vectors[9] = BiosKeyboardHandler;
    vpc::ResetMemory();
    vpc::ResetVideoRom();
    vpc::ResetCpu();
}

MachineProfile& CurrentProfile() { return gMachine.Profile; }

namespace {
// The machine is at power-on state before anything runs.
struct PowerOn {
    PowerOn() { ResetMachine(); }
} gPowerOn;
}  // namespace
