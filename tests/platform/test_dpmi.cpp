// DPMI host: descriptors, vectors, real-mode interrupts and callbacks,
// locking, mapping, conventional memory bounds and injected failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/platform.h"

namespace {

class Dpmi : public ::testing::Test {
protected:
    void SetUp() override { ResetMachine(); }
};

// Asking twice for the same segment gives the same selector. Segment 40h starts at 40h x 16 =
// 400h, so the flags written through the selector at offset 17h must be read back at linear
// address 417h.
TEST_F(Dpmi, BiosDataSelectorReachesConventionalMemory) {
    uint16_t sel = 0, again = 0;
    ASSERT_TRUE(DpmiSegmentToDescriptor(0x40, &sel));
    ASSERT_TRUE(DpmiSegmentToDescriptor(0x40, &again));
    EXPECT_EQ(sel, again);
    uintptr_t base = 0;
    ASSERT_TRUE(DpmiGetSegmentBase(sel, &base));
    EXPECT_EQ(base, reinterpret_cast<uintptr_t>(ConventionalMemory()) + 0x400);
    uint16_t flags = 0x0060;
    std::memcpy(reinterpret_cast<void*>(base + 0x17), &flags, 2);
    uint16_t read = 0;
    ASSERT_TRUE(CopyFromConventional(RealModeLinear(0x40, 0x17), &read, 2));
    EXPECT_EQ(read, 0x0060);
    EXPECT_FALSE(DpmiFreeDescriptor(sel));  // real-mode segment selectors stay

    // Starts at 1 so that the expected 0 can only come from the call.
    uintptr_t dataBase = 1;
    ASSERT_TRUE(DpmiGetSegmentBase(DpmiDataSelector(), &dataBase));
    EXPECT_EQ(dataBase, 0u);  // flat
}

TEST_F(Dpmi, AllocatedDescriptorsTakeBaseAndLimitAndFree) {
    uint16_t sel = 0;
    ASSERT_TRUE(DpmiAllocDescriptors(1, &sel));
    ASSERT_TRUE(DpmiSetSegmentBase(sel, 0x12345678));
    ASSERT_TRUE(DpmiSetSegmentLimit(sel, 0xFFFF));
    uintptr_t base = 0;
    uint64_t limit = 0;
    ASSERT_TRUE(DpmiGetSegmentBase(sel, &base));
    ASSERT_TRUE(DpmiGetSegmentLimit(sel, &limit));
    EXPECT_EQ(base, 0x12345678u);
    EXPECT_EQ(limit, 0xFFFFu);
    ASSERT_TRUE(DpmiFreeDescriptor(sel));
    // A freed selector is no longer valid: freeing it again or asking for its base fails.
    EXPECT_FALSE(DpmiFreeDescriptor(sel));
    EXPECT_FALSE(DpmiGetSegmentBase(sel, &base));
    EXPECT_FALSE(DpmiAllocDescriptors(0, &sel));
    // The limit is kept in 64 bits, so a value wider than 32 bits comes back uncut.
    ASSERT_TRUE(DpmiSetSegmentLimit(DpmiDataSelector(), 0xFFFFFFFFFFull));
    ASSERT_TRUE(DpmiGetSegmentLimit(DpmiDataSelector(), &limit));
    EXPECT_EQ(limit, 0xFFFFFFFFFFull);
}

// A copy may end exactly at the end of conventional memory, but not one byte beyond, and an empty
// copy at the end is allowed. For FFFFFFF0h + 32 a 32-bit sum would wrap to 10h and look in range,
// so the bound has to be checked without that overflow.
TEST_F(Dpmi, ConventionalCopiesAreBounded) {
    uint8_t buf[16] = {1, 2, 3};
    EXPECT_TRUE(CopyToConventional(kConventionalSize - 16, buf, 16));
    EXPECT_FALSE(CopyToConventional(kConventionalSize - 15, buf, 16));
    EXPECT_FALSE(CopyFromConventional(0xFFFFFFF0u, buf, 32));  // no wrap-around
    EXPECT_TRUE(CopyFromConventional(kConventionalSize, buf, 0));
    // FFFFh x 16 + FFFFh = 10FFEFh: the address is not wrapped at 1 MB.
    EXPECT_EQ(RealModeLinear(0xFFFF, 0xFFFF), 0x10FFEFu);
    EXPECT_GE(TransferBufferSize(), 1280u);
}

int gCalls = 0;
void CountingHandler() {
    ++gCalls;
    PortOut8(0x20, 0x20);
}

// IRQ0 arrives at vector 8. A null handler and a vector number of 256 are refused, and the
// interrupt raised afterwards shows that the refused calls left the counting handler in place.
TEST_F(Dpmi, ProtectedVectorsSwapHandlers) {
    InterruptHandler bios = nullptr, now = nullptr;
    ASSERT_TRUE(DpmiGetProtectedVector(8, &bios));
    ASSERT_NE(bios, nullptr);
    ASSERT_TRUE(DpmiSetProtectedVector(8, CountingHandler));
    ASSERT_TRUE(DpmiGetProtectedVector(8, &now));
    EXPECT_EQ(now, CountingHandler);
    EXPECT_FALSE(DpmiSetProtectedVector(8, nullptr));
    EXPECT_FALSE(DpmiSetProtectedVector(256, CountingHandler));
    gCalls = 0;
    RaiseIrq(0);
    EXPECT_EQ(gCalls, 1);
    ASSERT_TRUE(DpmiSetProtectedVector(8, bios));
}

TEST_F(Dpmi, BiosClockHandlerCountsTicks) {
    for (int i = 0; i < 3; ++i) RaiseIrq(0);
    uint32_t ticks = 0;
    ASSERT_TRUE(CopyFromConventional(0x46C, &ticks, 4));
    EXPECT_EQ(ticks, 3u);
    EXPECT_EQ(PicInService(), 0);  // it sent its own end of interrupt
    // Here the virtual clock raises the interrupts itself, so two periods add 2 to the 3 raised by
    // hand.
    AdvanceClocks(65536 * 2);      // the standard rate: one IRQ0 per 65536 clocks
    ASSERT_TRUE(CopyFromConventional(0x46C, &ticks, 4));
    EXPECT_EQ(ticks, 5u);
}

RealModeRegs gCallbackRegs;
int gCallbackCalls = 0;
void Routine(RealModeRegs* regs) {
    ++gCallbackCalls;
    EXPECT_EQ(regs, &gCallbackRegs);
}

// Two callbacks for the same routine and record still get different real-mode addresses, so each
// can be freed by its own. Freeing one twice, or allocating one without a routine, fails.
TEST_F(Dpmi, RealModeCallbacksAllocateAndFree) {
    uint16_t seg = 0, off = 0, seg2 = 0, off2 = 0;
    ASSERT_TRUE(DpmiAllocRealModeCallback(Routine, &gCallbackRegs, &seg, &off));
    ASSERT_TRUE(DpmiAllocRealModeCallback(Routine, &gCallbackRegs, &seg2, &off2));
    EXPECT_NE(RealModeLinear(seg, off), RealModeLinear(seg2, off2));
    EXPECT_TRUE(DpmiFreeRealModeCallback(seg, off));
    EXPECT_FALSE(DpmiFreeRealModeCallback(seg, off));
    EXPECT_FALSE(DpmiAllocRealModeCallback(nullptr, &gCallbackRegs, &seg, &off));
}

TEST_F(Dpmi, RealModeInterruptReachesOnlyTheBiosServices) {
    RealModeRegs r{};
    r.eax = 0x0003;
    EXPECT_TRUE(DpmiRealModeInterrupt(0x10, &r));
    EXPECT_TRUE(DpmiRealModeInterrupt(0x33, &r));
    EXPECT_FALSE(DpmiRealModeInterrupt(0x21, &r));
    // The record has the layout the DPMI call expects: eight 32-bit registers take 32 bytes, then
    // nine 16-bit fields from flags to ss take 18. It has to be packed, as padding to a multiple
    // of 4 would make it 52.
    EXPECT_EQ(sizeof(RealModeRegs), 50u);
    EXPECT_EQ(offsetof(RealModeRegs, flags), 32u);
    EXPECT_EQ(offsetof(RealModeRegs, ss), 48u);
}

// Two adjoining ranges together count as locking the whole area, yet they stay separate entries.
// Unlocking must therefore name a range as it was locked: the 64 bytes as one are refused.
TEST_F(Dpmi, LocksAreARegistryOfRanges) {
    static uint8_t area[64];
    ASSERT_TRUE(DpmiLockRegion(area, 32));
    ASSERT_TRUE(DpmiLockRegion(area + 32, 32));
    EXPECT_TRUE(IsLocked(area, 64));
    EXPECT_TRUE(IsLocked(area + 10, 4));
    EXPECT_EQ(LockedRanges().size(), 2u);
    EXPECT_FALSE(DpmiUnlockRegion(area, 64));  // not a region that was locked
    ASSERT_TRUE(DpmiUnlockRegion(area, 32));
    EXPECT_FALSE(IsLocked(area, 64));
    EXPECT_TRUE(IsLocked(area + 32, 32));
    ASSERT_TRUE(DpmiUnlockRegion(area + 32, 32));
    EXPECT_TRUE(LockedRanges().empty());
}

TEST_F(Dpmi, PhysicalMappingReachesVideoMemory) {
    uint32_t fb = CurrentProfile().Card.FrameBufferPhysical;
    uint32_t size = CurrentProfile().Card.MemoryKb * 1024;
    uintptr_t linear = 0;
    ASSERT_TRUE(DpmiMapPhysical(fb, size, &linear));
    EXPECT_EQ(linear, reinterpret_cast<uintptr_t>(VideoMemory()));
    // The mapping may cover the card's whole memory but not one byte more.
    EXPECT_FALSE(DpmiMapPhysical(fb, size + 1, &linear));
    uintptr_t low = 0;
    ASSERT_TRUE(DpmiMapPhysical(0xA0000, 0x20000, &low));
    EXPECT_EQ(low, reinterpret_cast<uintptr_t>(ConventionalMemory()) + 0xA0000);
    // Unmapping takes the linear address, not the physical one, and works once for a mapping.
    EXPECT_TRUE(DpmiUnmapPhysical(reinterpret_cast<uintptr_t>(VideoMemory())));
    EXPECT_FALSE(DpmiUnmapPhysical(reinterpret_cast<uintptr_t>(VideoMemory())));
}

// Every function named in the fault profile sets carry from then on.
TEST_F(Dpmi, InjectedFailuresSetCarry) {
    static uint8_t area[4];
    uint16_t sel = 0, seg = 0, off = 0;
    uintptr_t base = 0;
    InterruptHandler h = nullptr;
    RealModeRegs r{};
    struct Case {
        uint16_t Function;
        std::function<bool()> Call;
    };
    // Each function number is paired with a call that reaches it. The calls capture the locals by
    // reference, so they can run twice and write their results to the same variables.
    const Case cases[] = {
        {0x0000, [&] { return DpmiAllocDescriptors(1, &sel); }},
        {0x0002, [&] { return DpmiSegmentToDescriptor(0x40, &sel); }},
        {0x0006, [&] { return DpmiGetSegmentBase(DpmiDataSelector(), &base); }},
        {0x0008, [&] { return DpmiSetSegmentLimit(DpmiDataSelector(), 0xFFFF); }},
        {0x0204, [&] { return DpmiGetProtectedVector(9, &h); }},
        {0x0205, [&] { return DpmiSetProtectedVector(9, CountingHandler); }},
        {0x0300, [&] { return DpmiRealModeInterrupt(0x33, &r); }},
        {0x0303, [&] { return DpmiAllocRealModeCallback(Routine, &gCallbackRegs, &seg, &off); }},
        {0x0600, [&] { return DpmiLockRegion(area, 4); }},
        {0x0800, [&] { return DpmiMapPhysical(0xA0000, 0x10000, &base); }},
    };
    for (const Case& c : cases) {
        ResetMachine();
        // The call must succeed on a fresh machine first. That proves its arguments are good, so
        // the failure after the fault is set comes from the fault alone.
        EXPECT_TRUE(c.Call()) << std::hex << c.Function;
        CurrentProfile().Faults.FailingDpmi = {c.Function};
        EXPECT_FALSE(c.Call()) << std::hex << c.Function;
    }
}

}  // namespace
