// The interrupt flag and the interrupt controller. A recursive "CPU" lock is
// held by the thread that cleared the flag and by every thread that runs a
// handler, so handlers run atomically with respect to sections that disabled
// interrupts, whichever thread raised the request. A request raised while it
// cannot be delivered stays latched (one per line) and is delivered as soon
// as the flag is set again and no line of equal or higher priority is in
// service.
#include <atomic>

#include "platform/core.h"

namespace {

std::recursive_mutex gCpu;
std::atomic<bool> gFlag{true};
std::atomic<uint32_t> gRequests{0};
std::atomic<uint32_t> gInService{0};

thread_local bool tCleared = false;  // this thread holds gCpu for a cleared flag
thread_local int tHandlerDepth = 0;  // handlers running on this thread

// The line to deliver next: lower lines have priority, and a line in service
// holds back itself and every line below it in priority.
int NextLine() {
    uint32_t requests = gRequests.load();
    uint32_t inService = gInService.load();
    for (int line = 0; line < 16; ++line) {
        uint32_t bit = 1u << line;
        if (inService & bit) return -1;
        if (requests & bit) return line;
    }
    return -1;
}

InterruptHandler LineHandler(int line) {
    if (line == vpc::kMouseIrq) return vpc::MouseIrq;
    int vector = line < 8 ? 8 + line : 0x70 + line - 8;
    vpc::Guard g(vpc::MachineLock());
    return vpc::M().Vectors[vector];
}

// Runs every deliverable request; the caller holds gCpu.
void DeliverHeld() {
    while (gFlag.load()) {
        int line = NextLine();
        if (line < 0) return;
        uint32_t bit = 1u << line;
        gRequests.fetch_and(~bit);
        InterruptHandler handler = LineHandler(line);
        if (!handler) continue;
        gInService.fetch_or(bit);
        gFlag = false;
        ++tHandlerDepth;
        handler();
        --tHandlerDepth;
        gFlag = true;
    }
}

}  // namespace

namespace vpc {

void TryDeliver() {
    for (;;) {
        if (!gCpu.try_lock()) return;  // the holder delivers when it lets go
        if (gFlag.load()) DeliverHeld();
        gCpu.unlock();
        if (!gFlag.load() || NextLine() < 0) return;
    }
}

bool InHandler() { return tHandlerDepth > 0; }

void PicEoi(bool slave, uint8_t command) {
    uint32_t lines = slave ? 0xFF00u : 0x00FFu;
    uint32_t inService = gInService.load() & lines;
    if ((command & 0xE0) == 0x20 && (command & 0x40) == 0) {
        // Non-specific: the highest-priority line in service.
        for (int line = 0; line < 16; ++line)
            if (inService & (1u << line)) { gInService.fetch_and(~(1u << line)); break; }
    } else if ((command & 0xE0) == 0x60) {
        int line = (command & 7) + (slave ? 8 : 0);
        gInService.fetch_and(~(1u << line));
    } else {
        return;
    }
    TryDeliver();
}

void ResetInterrupts() {
    if (tCleared) {
        tCleared = false;
        gCpu.unlock();
    }
    gFlag = true;
    gRequests = 0;
    gInService = 0;
}

}  // namespace vpc

void DisableInterrupts() {
    if (tCleared || tHandlerDepth > 0) {
        gFlag = false;
        return;
    }
    gCpu.lock();
    tCleared = true;
    gFlag = false;
}

void EnableInterrupts() {
    if (tHandlerDepth > 0) {
        gFlag = true;
        DeliverHeld();
        return;
    }
    if (!tCleared) return;
    tCleared = false;
    gFlag = true;
    gCpu.unlock();
    vpc::TryDeliver();
}

bool InterruptsEnabled() {
    if (tCleared || tHandlerDepth > 0) return gFlag.load();
    return true;
}

bool SaveAndDisableInterrupts() {
    bool was = InterruptsEnabled();
    DisableInterrupts();
    return was;
}

void RestoreInterrupts(bool wereEnabled) {
    if (wereEnabled)
        EnableInterrupts();
    else
        DisableInterrupts();
}

void RaiseIrq(int line) {
    if (line < 0 || line > 15) return;
    gRequests.fetch_or(1u << line);
    vpc::TryDeliver();
}

uint16_t PicInService() { return static_cast<uint16_t>(gInService.load()); }
uint16_t PicRequests() { return static_cast<uint16_t>(gRequests.load()); }
