// The simulated processor's identification and model-specific registers.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Picks one bit of a CPUID result. The registers are numbered in the order EAX, EBX, ECX, EDX, so
// register 3, bit 23 below is the MMX flag in EDX.
bool Bit(uint32_t leaf, int reg, int bit) {
    uint32_t r[4];
    Cpuid(leaf, r);
    return (r[reg] >> bit) & 1;
}

TEST(Cpu, ProfilesShapeTheLeaves) {
    struct Case {
        bool Available, Mmx, ExtendedOnly;
        bool Leaf1Mmx, ExtMmx;
    };
    // MMX can be reported in the extended leaf alone, which hides it from leaf 1. Without CPUID
    // neither leaf shows it, even if the profile has MMX.
    const Case cases[] = {{true, true, false, true, true},
                          {true, false, false, false, false},
                          {true, true, true, false, true},
                          {false, true, false, false, false}};
    for (const Case& c : cases) {
        MachineProfile p;
        p.Cpu.CpuidAvailable = c.Available;
        p.Cpu.Mmx = c.Mmx;
        p.Cpu.MmxExtendedOnly = c.ExtendedOnly;
        ResetMachine(p);
        EXPECT_EQ(CpuidAvailable(), c.Available);
        EXPECT_EQ(Bit(1, 3, 23), c.Leaf1Mmx);
        EXPECT_EQ(Bit(0x80000001u, 3, 23), c.ExtMmx);
        uint32_t r[4];
        Cpuid(0x80000000u, r);
        EXPECT_EQ(r[0] > 0x80000000u, c.Available);
    }
}

TEST(Cpu, RegistersOnlyAtPrivilegeZero) {
    ResetMachine();
    EXPECT_EQ(PrivilegeLevel(), 3);
    EXPECT_EQ(ReadMsr(0xFE), 0u);
    WriteMsr(0x2FF, 0x0C01);
    WriteBackCaches();
    // The read, the register write and the cache write-back each count one fault, and none takes
    // effect: the read gives 0 and the low byte is still 06h.
    EXPECT_EQ(PrivilegeFaults(), 3);
    EXPECT_TRUE(MsrWriteLog().empty());
    EXPECT_EQ(MsrValue(0x2FF) & 0xFF, 0x06u);

    for (bool wc : {true, false}) {
        MachineProfile p;
        p.Cpu.PrivilegeLevel = 0;
        p.Cpu.WriteCombining = wc;
        ResetMachine(p);
        EXPECT_EQ((ReadMsr(0xFE) >> 10) & 1, wc ? 1u : 0u);
    }
    DisableInterrupts();
    WriteBackCaches();
    // Replaces the low byte and keeps the rest, so 0C06h becomes 0C01h. The log records that
    // interrupts were off at the time of the write.
    WriteMsr(0x2FF, (ReadMsr(0x2FF) & ~0xFFull) | 0x01);
    EnableInterrupts();
    ASSERT_EQ(MsrWriteLog().size(), 1u);
    EXPECT_FALSE(MsrWriteLog()[0].InterruptsEnabled);
    EXPECT_EQ(MsrValue(0x2FF), 0x0C01u);
    EXPECT_EQ(CacheWriteBackCount(), 1);
    EXPECT_EQ(PrivilegeFaults(), 0);
}

}  // namespace
