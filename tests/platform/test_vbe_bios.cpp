// The video BIOS: controller and mode information in the transfer buffer,
// mode set, display start, DAC width and port, the protected-mode table,
// configurable cards and injected failures; the visible picture.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// Worked out once, before any test runs, so the transfer buffer has to keep its segment across
// ResetMachine.
const uint32_t kBuffer = RealModeLinear(TransferBufferSegment(), 0);

// Points es:di at the transfer buffer for every call. The information functions overwrite it, so a
// test has to read its fields before the next such call.
RealModeRegs Bios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    RealModeRegs r{};
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.edx = dx;
    r.es = TransferBufferSegment();
    r.edi = 0;
    EXPECT_TRUE(DpmiRealModeInterrupt(0x10, &r));
    return r;
}
uint16_t Ax(const RealModeRegs& r) { return static_cast<uint16_t>(r.eax); }

// Copies the bytes out instead of casting a pointer, so odd offsets such as 19h are fine. T has to
// be trivially copyable.
template <typename T>
T At(uint32_t linear) {
    T v{};
    EXPECT_TRUE(CopyFromConventional(linear, &v, sizeof v));
    return v;
}

std::vector<uint16_t> ModeList() {
    std::vector<uint16_t> out;
    uint16_t off = At<uint16_t>(kBuffer + 0x0E), seg = At<uint16_t>(kBuffer + 0x10);
    // Follows the far pointer from the controller information, so 4F00h has to have succeeded
    // first. Only the FFFFh terminator ends the walk.
    for (uint32_t p = RealModeLinear(seg, off);; p += 2) {
        uint16_t m = At<uint16_t>(p);
        if (m == 0xFFFF) return out;
        out.push_back(m);
    }
}

class Vbe : public ::testing::Test {
protected:
    void SetUp() override { ResetMachine(); }
};

TEST_F(Vbe, ControllerInformation) {
    ASSERT_EQ(Ax(Bios(0x4F00)), 0x004F);
    char sig[4];
    ASSERT_TRUE(CopyFromConventional(kBuffer, sig, 4));
    EXPECT_EQ(std::memcmp(sig, "VESA", 4), 0);
    // The version is a word at offset 4 with the major number in its high byte, so this reads the
    // 2 of 0200h.
    EXPECT_EQ(At<uint8_t>(kBuffer + 5), 2);
    // Bit 0 of the capabilities says that the DAC can be switched to 8 bits.
    EXPECT_EQ(At<uint32_t>(kBuffer + 0x0A) & 1, 1u);
    // Memory is reported in 64 KB blocks: 8192 KB gives 128.
    EXPECT_EQ(At<uint16_t>(kBuffer + 0x12), 8192 / 64);
    std::vector<uint16_t> list = ModeList();
    EXPECT_EQ(list.size(), DefaultCardModes().size());
    EXPECT_NE(std::find(list.begin(), list.end(), 0x111), list.end());
}

TEST_F(Vbe, ModeInformationFields) {
    ASSERT_EQ(Ax(Bios(0x4F01, 0, 0x114)), 0x004F);
    // 99h is bits 0, 3, 4 and 7: mode supported, colour, graphics and linear frame buffer.
    EXPECT_EQ(At<uint16_t>(kBuffer) & 0x99, 0x99);
    EXPECT_EQ(At<uint16_t>(kBuffer + 0x12), 800);
    EXPECT_EQ(At<uint16_t>(kBuffer + 0x14), 600);
    EXPECT_EQ(At<uint8_t>(kBuffer + 0x19), 16);
    // The sizes of the red, green and blue fields, 5-6-5, each followed by a byte for its
    // position.
    EXPECT_EQ(At<uint8_t>(kBuffer + 0x1F), 5);
    EXPECT_EQ(At<uint8_t>(kBuffer + 0x21), 6);
    EXPECT_EQ(At<uint8_t>(kBuffer + 0x23), 5);
    EXPECT_EQ(At<uint32_t>(kBuffer + 0x28), 0xE0000000u);
    EXPECT_EQ(Ax(Bios(0x4F01, 0, 0x10E)), 0x014F);  // not on this card
}

TEST_F(Vbe, ConfiguredCards) {
    MachineProfile p;
    VirtualMode m{0x111, 640, 480, 16, 5, 5, 5, 0x9B};
    // One page needs 640 * 2049 * 2 = 2622720 bytes, more than the 1048576 of this card. The mode
    // is still listed, but setting it fails.
    VirtualMode tall{0x120, 640, 2049, 16, 5, 6, 5, 0x9B};
    p.Card.Modes = {m, tall};
    p.Card.MemoryKb = 1024;
    // Close to the end of the segment: two modes and the terminator take FFF0h to FFF5h. An offset
    // treated as signed would miss the list.
    p.Card.ModeListOffset = 0xFFF0;
    ResetMachine(p);
    ASSERT_EQ(Ax(Bios(0x4F00)), 0x004F);
    EXPECT_EQ(At<uint16_t>(kBuffer + 0x0E), 0xFFF0);
    EXPECT_EQ(ModeList(), (std::vector<uint16_t>{0x111, 0x120}));
    EXPECT_EQ(At<uint16_t>(kBuffer + 0x12), 16);
    ASSERT_EQ(Ax(Bios(0x4F01, 0, 0x111)), 0x004F);
    EXPECT_EQ(At<uint8_t>(kBuffer + 0x21), 5);
    EXPECT_EQ(Ax(Bios(0x4F02, 0x4120)), 0x014F);  // 2 MB page, 1 MB card

    p = MachineProfile{};
    p.Card.Present = false;
    ResetMachine(p);
    // The low byte 4Fh is what says that the function exists, so only that half is checked.
    EXPECT_NE(static_cast<uint8_t>(Ax(Bios(0x4F00))), 0x4F);
}

TEST_F(Vbe, ModeSetDisplayStartAndTextMode) {
    EXPECT_TRUE(InTextMode());
    // Bit 14 asks for the linear frame buffer. It is not part of the mode number, so
    // CurrentVbeMode gives 111h.
    ASSERT_EQ(Ax(Bios(0x4F02, 0x4111)), 0x004F);
    EXPECT_FALSE(InTextMode());
    EXPECT_EQ(CurrentVbeMode(), 0x111);
    ASSERT_EQ(Ax(Bios(0x4F07, 0x00, 0, 480)), 0x004F);
    EXPECT_EQ(DisplayStartOffset(), 640u * 480 * 2);
    RealModeRegs r = Bios(0x4F07, 0x01);
    EXPECT_EQ(r.edx & 0xFFFF, 480u);
    EXPECT_EQ(Ax(Bios(0x4F07, 0x02, 1280)), 0x014F);  // scheduled start needs VBE 3.0
    // Changed on the running machine, without a reset, so the mode set above stays in force.
    CurrentProfile().Card.VbeVersion = 0x0300;
    RealModeRegs s{};
    s.eax = 0x4F07;
    s.ebx = 0x02;
    s.ecx = 1280;
    ASSERT_TRUE(DpmiRealModeInterrupt(0x10, &s));
    EXPECT_EQ(DisplayStartOffset(), 1280u);
    Bios(0x0003);
    EXPECT_TRUE(InTextMode());
    VisibleFrame f;
    EXPECT_FALSE(CaptureVisible(&f));
}

TEST_F(Vbe, DacWidthAndPortsShapeThePicture) {
    ASSERT_EQ(Ax(Bios(0x4F02, 0x4101)), 0x004F);
    EXPECT_EQ(DacWidthBits(), 6);
    // The index goes to 3C8h first, then red, green and blue in turn to 3C9h.
    PortOut8(0x3C8, 7);
    for (uint8_t v : {63, 0, 32}) PortOut8(0x3C9, v);
    VideoMemory()[0] = 7;
    VisibleFrame f;
    ASSERT_TRUE(CaptureVisible(&f));
    EXPECT_EQ(f.Width, 640);
    // Six bits widen to eight by repeating the top bits: 63 gives FFh, and 32 gives 32 * 4 + 32 /
    // 16 = 130, which is 82h.
    EXPECT_EQ(f.Rgb[0], 0xFF0082u);
    RealModeRegs r = Bios(0x4F08, 0x0800);
    EXPECT_EQ(Ax(r), 0x004F);
    EXPECT_EQ((r.ebx >> 8) & 0xFF, 8u);
    EXPECT_EQ(DacWidthBits(), 8);

    CurrentProfile().Card.DacSwitchable = false;
    // A refused switch still reports the width in force, now 6 bits.
    r = Bios(0x4F08, 0x0800);
    EXPECT_NE(Ax(r), 0x004F);
    EXPECT_EQ((r.ebx >> 8) & 0xFF, 6u);
}

TEST_F(Vbe, SixteenBitPageFromTheDisplayStart) {
    ASSERT_EQ(Ax(Bios(0x4F02, 0x4111)), 0x004F);
    // Only the second page is painted, so the colours below can appear only if the capture follows
    // the display start.
    uint16_t* page1 = reinterpret_cast<uint16_t*>(VideoMemory() + 640 * 480 * 2);
    page1[0] = 0xF800;      // red
    page1[641] = 0x07E0;    // green, row 1 column 1
    Bios(0x4F07, 0x80, 0, 480);
    VisibleFrame f;
    ASSERT_TRUE(CaptureVisible(&f));
    EXPECT_EQ(f.Rgb[0], 0xFF0000u);
    EXPECT_EQ(f.Rgb[641], 0x00FF00u);
    EXPECT_EQ(f.Rgb[1], 0u);
}

TEST_F(Vbe, ProtectedModeInterface) {
    EXPECT_NE(Ax(Bios(0x4F0A)), 0x004F);  // not offered by default
    MachineProfile p;
    p.Card.ProtectedModeInterface = true;
    p.Card.PmMemoryPhysical = 0xA0000;
    p.Card.PmMemoryLength = 0x1000;
    ResetMachine(p);
    RealModeRegs r = Bios(0x4F0A);
    ASSERT_EQ(Ax(r), 0x004F);
    uint32_t table = RealModeLinear(r.es, static_cast<uint16_t>(r.edi));
    uint16_t length = static_cast<uint16_t>(r.ecx);
    std::vector<uint16_t> words(length / 2);
    ASSERT_TRUE(CopyFromConventional(table, words.data(), length & ~1u));
    // The table begins with byte offsets: word 1 is the display start routine, word 2 the palette
    // routine and word 3 the port list. Halving turns an offset into an index into words.
    uint16_t ports = words[3] / 2;
    while (words[ports] != 0xFFFF) ++ports;
    // The memory entry follows the FFFFh that ends the ports: a 32-bit physical base, low word
    // first, and then its length.
    uint32_t phys = words[ports + 1] | static_cast<uint32_t>(words[ports + 2]) << 16;
    EXPECT_EQ(phys, 0xA0000u);
    EXPECT_EQ(words[ports + 3], 0x1000);

    ASSERT_EQ(Ax(Bios(0x4F02, 0x4101)), 0x004F);
    PmCallRegs start;
    start.ebx = 0x80;
    // This entry counts in units of four bytes: 307200 / 4 = 76800 = 12C00h, so cx gets 2C00h and
    // dx gets 1.
    start.ecx = (640 * 480 / 4) & 0xFFFF;
    start.edx = (640 * 480 / 4) >> 16;
    ASSERT_TRUE(VbeProtectedModeCall(words[1], &start));
    EXPECT_EQ(DisplayStartOffset(), 640u * 480);
    uint8_t entries[8] = {1, 2, 3, 0, 60, 50, 40, 0};  // blue, green, red, fourth
    PmCallRegs pal;
    pal.ecx = 2;
    pal.edx = 254;
    pal.es = DpmiDataSelector();
    pal.edi = reinterpret_cast<uintptr_t>(entries);
    ASSERT_TRUE(VbeProtectedModeCall(words[2], &pal));
    // The entries hold blue first but DacPalette holds red first, so the third byte of entry 254
    // lands at index 0 of its triple, and the first byte of entry 255 at index 2.
    EXPECT_EQ(DacPalette()[254 * 3 + 0], 3);
    EXPECT_EQ(DacPalette()[255 * 3 + 2], 60);
    pal.edx = 255;  // 255 + 2 entries leave the DAC
    EXPECT_FALSE(VbeProtectedModeCall(words[2], &pal));
    EXPECT_FALSE(VbeProtectedModeCall(0x0001, &pal));
}

TEST_F(Vbe, InjectedFailuresReturnFailedStatus) {
    for (uint16_t fn : {0x4F00, 0x4F01, 0x4F02, 0x4F08}) {
        // Each pass starts from a fresh machine, so only the function under test is set to fail.
        ResetMachine();
        CurrentProfile().Faults.FailingVbe = {fn};
        // The arguments suit a working card, mode 111h or an 8-bit DAC, so a failure can come only
        // from the injected fault.
        RealModeRegs r = Bios(fn, fn == 0x4F02 ? 0x4111 : 0x0800, 0x111);
        EXPECT_NE(Ax(r), 0x004F) << std::hex << fn;
        EXPECT_NE(static_cast<uint8_t>(Ax(r)), 0x4F) << std::hex << fn;
    }
}

}  // namespace
