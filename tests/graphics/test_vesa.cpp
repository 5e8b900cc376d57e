/*
 * Runs the VESA driver on a simulated machine and checks what it leaves in its globals and in the
 * simulated hardware. A MachineProfile describes the processor, the card and the calls that must
 * fail, and Start applies it before any driver call. InitVesa then fills the mode list and picks
 * the paging and palette functions, and SetVesaMode builds VideoPages and CurrentSurface on top of
 * that. This state is global, so a test that runs several machines closes the driver before
 * starting the next one.
 */
#include "graphics/graphics.h"
#include "platform/core.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The defaults describe a 5:6:5 mode that passes the driver's filter, so a test spells out only
// the property it wants rejected. Attributes 0x9B include bit 7, the linear frame buffer bit.
VirtualMode Mode(uint16_t number, uint16_t w, uint16_t h, uint8_t bpp, uint8_t r = 5, uint8_t g = 6,
                 uint8_t b = 5) {
    return VirtualMode{number, w, h, bpp, r, g, b, 0x9B, true};
}

// TearDown runs even when an ASSERT ends a test early, so no mapping or mode outlives it. Tests
// that have already closed the driver therefore close it twice.
class Vesa : public ::testing::Test {
protected:
    void Start(const MachineProfile& p = MachineProfile{}) { ResetMachine(p); }
    void TearDown() override { CloseVesa(); }

    // Compares size and depth only and returns the first match, or null. A 5:5:5 mode stored with
    // 16 bits per pixel would match too, so tests that care about the layout also check Number.
    const VesaMode* Find(int w, int h, int bpp) {
        for (int i = 0; i < VesaModeCount; ++i)
            if (VesaModes[i].Width == w && VesaModes[i].Height == h && VesaModes[i].Bpp == bpp)
                return &VesaModes[i];
        return nullptr;
    }
};

}  // namespace

TEST_F(Vesa, DefaultCardKeepsOnlyEightBitAnd565Modes) {
    Start();
    ASSERT_EQ(InitVesa(), 1);
    const VesaMode* m = Find(640, 480, 16);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Number, 0x111);
    // The driver stores the card's attributes with bit 5 inverted: 0x9B becomes 0xBB.
    EXPECT_EQ(m->Attributes, 0x9B ^ 0x20);
    EXPECT_EQ(m->FrameBuffer, 0xE0000000u);
    EXPECT_NE(Find(640, 480, 8), nullptr);
    for (int i = 0; i < VesaModeCount; ++i) {
        EXPECT_TRUE(VesaModes[i].Bpp == 8 || VesaModes[i].Bpp == 16);
        EXPECT_NE(VesaModes[i].Number, 0x110);  // 5:5:5
    }
    EXPECT_EQ(VesaMemorySize(), 8192u * 1024u);
    // Without a protected-mode interface on the card, the function pointers must select the BIOS
    // paging and the direct DAC palette code.
    EXPECT_EQ(ShowPage, ShowPageBios);
    EXPECT_EQ(SetPalette, SetPaletteDac);
}

TEST_F(Vesa, ModeFilter) {
    MachineProfile p;
    // Of the six modes only 101h and 122h survive. 120h is 5:5:5, 121h is one row over the 2048
    // limit, 123h has 24 bits per pixel, and 124h, added below, lacks the linear frame buffer.
    p.Card.Modes = {Mode(0x101, 640, 480, 8), Mode(0x120, 640, 480, 16, 5, 5, 5),
                    Mode(0x121, 1024, 2049, 16), Mode(0x122, 1024, 2048, 16),
                    Mode(0x123, 800, 600, 24)};
    p.Card.Modes[0].Attributes = 0x9B;
    VirtualMode noLinear = Mode(0x124, 320, 240, 16);
    noLinear.Attributes = 0x1B;  // no linear frame buffer bit
    p.Card.Modes.push_back(noLinear);
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    EXPECT_EQ(VesaModeCount, 2);
    EXPECT_NE(Find(640, 480, 8), nullptr);
    EXPECT_NE(Find(1024, 2048, 16), nullptr);
    EXPECT_EQ(Find(1024, 2049, 16), nullptr);
    EXPECT_EQ(Find(640, 480, 16), nullptr);
}

TEST_F(Vesa, StandardModesMissingFromTheListAreStillTried) {
    MachineProfile p;
    p.Card.Modes = DefaultCardModes();
    // The card still has mode 111h but leaves it out of its list, so InitVesa can find it only by
    // asking for that number itself.
    for (auto& m : p.Card.Modes) m.Listed = (m.Number != 0x111);
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    const VesaMode* m = Find(640, 480, 16);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Number, 0x111);
    ASSERT_EQ(SetVesaMode(640, 480, 16, 1), 1);
}

TEST_F(Vesa, HostileModeListPointers) {
    // A list pointer near the top of a segment reads only to the segment's
    // end, and a list without its FFFFh end stops at the bytes read.
    for (uint16_t offset : {uint16_t(0xFFF0), uint16_t(0xFC00), uint16_t(0xFFFF)}) {
        MachineProfile p;
        // FFF0h leaves 16 bytes before the segment's end, room for 8 mode numbers, and FC00h
        // leaves 1024 bytes. FFFFh leaves a single byte, less than one number, so the mode
        // expected below has to come from the standard numbers.
        p.Card.ModeListOffset = offset;
        Start(p);
        EXPECT_EQ(InitVesa(), 1) << offset;
        EXPECT_NE(Find(640, 480, 16), nullptr);
        CloseVesa();
    }
}

TEST_F(Vesa, InitRefusals) {
    // Each edit breaks one thing in a default profile that otherwise initialises, so a failure
    // points to a single requirement.
    struct Case {
        const char* name;
        void (*edit)(MachineProfile&);
    } cases[] = {
        {"no CPUID", [](MachineProfile& p) { p.Cpu.CpuidAvailable = false; }},
        {"no MMX", [](MachineProfile& p) { p.Cpu.Mmx = false; }},
        {"no VBE", [](MachineProfile& p) { p.Card.Present = false; }},
        {"VBE 1.2", [](MachineProfile& p) { p.Card.VbeVersion = 0x0102; }},
        {"4F00h fails", [](MachineProfile& p) { p.Faults.FailingVbe = {0x4F00}; }},
        {"mode 101h unknown", [](MachineProfile& p) { p.Card.Modes = {Mode(0x111, 640, 480, 16)}; }},
        {"mapping fails", [](MachineProfile& p) { p.Faults.FailingDpmi = {0x0800}; }},
        {"base query fails", [](MachineProfile& p) { p.Faults.FailingDpmi = {0x0006}; }},
        // The host's frame buffer lies above 4 GB, past the data segment's limit.
        {"limit change fails", [](MachineProfile& p) { p.Faults.FailingDpmi = {0x0008}; }},
    };
    for (const auto& c : cases) {
        MachineProfile p;
        c.edit(p);
        Start(p);
        EXPECT_EQ(InitVesa(), 0) << c.name;
        // Closing must also cope with an InitVesa that gave up partway, for example at the
        // mapping.
        CloseVesa();
    }
    // Some processors report MMX only in the extended CPUID leaf; that alone has to be enough.
    MachineProfile extended;
    extended.Cpu.Mmx = false;
    extended.Cpu.MmxExtendedOnly = true;
    Start(extended);
    EXPECT_EQ(InitVesa(), 1) << "MMX in the extended leaf";
}

TEST_F(Vesa, PagesOverVideoMemory) {
    MachineProfile p;
    p.Card.MemoryKb = 1024;
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    EXPECT_EQ(SetVesaMode(800, 600, 16, 2), 0);  // 2 x 960000 bytes > 1 MB
    EXPECT_EQ(SetVesaMode(800, 600, 16, 0), 0);
    EXPECT_EQ(SetVesaMode(800, 600, 16, -5), 0);
    EXPECT_EQ(SetVesaMode(333, 222, 16, 1), 0);
    // The wrapped product would fit in 1 MB, so the size check has to multiply in more than 32
    // bits.
    EXPECT_EQ(SetVesaMode(640, 480, 16, 6991), 0);  // 6991 x 614400 wraps 32 bits to 303104
    ASSERT_EQ(SetVesaMode(640, 480, 16, 1), 1);
    // The mask drops the flag bits above the mode number, such as the linear frame buffer bit a
    // VBE mode is set with.
    EXPECT_EQ(CurrentVbeMode() & 0x1FF, 0x111);
    ASSERT_EQ(VideoPageCount, 1);
    const Surface& page0 = VideoPages[0];
    EXPECT_EQ(page0.Pixels, VideoMemory());
    // Origin addresses the bottom-left pixel: 479 rows of 1280 bytes below the start of the page.
    EXPECT_EQ(page0.Origin - reinterpret_cast<uintptr_t>(page0.Pixels), 613120u);
    EXPECT_EQ(page0.Owned, 0);
    EXPECT_EQ(page0.Size, 614400);
    // The entry just past the last page describes the leftover video memory as a single row, here
    // 434176 bytes wide.
    EXPECT_EQ(VideoPages[1].Width, 1024 * 1024 - 614400);
    EXPECT_EQ(VideoPages[1].Height, 1);
    EXPECT_EQ(CurrentSurface.Pixels, page0.Pixels);
}

// The frame buffer does not see writes: the copies into a video page tell
// the display, the copies into other surfaces do not.
TEST_F(Vesa, CopiesIntoAVideoPageTellTheDisplay) {
    Start();
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 16, 2), 1);
    Surface a{}, b{};
    ASSERT_EQ(CreateSurface(&a, 640, 480, 16), 1);
    ASSERT_EQ(CreateSurface(&b, 640, 480, 16), 1);
    std::memset(a.Pixels, 0x3C, static_cast<size_t>(a.Size));
    struct Case {
        const char* What;
        void (*Copy)(Surface* dst, const Surface* src);
        Surface* Into;
        bool Told;
    };
    // Wrapping the copies in lambdas without captures gives them one signature, so they fit the
    // table's function pointer.
    auto whole = [](Surface* d, const Surface* s) { CopySurfacePixels(d, s); };
    auto part = [](Surface* d, const Surface* s) { CopySurfaceRect(d, s, 10, 20, 30, 40); };
    // Starts at x = 700, beyond the last column 639, so clipping leaves nothing to copy and
    // nothing to report.
    auto none = [](Surface* d, const Surface* s) { CopySurfaceRect(d, s, 700, 20, 800, 40); };
    const Case cases[] = {
        {"whole into page 0", whole, &VideoPages[0], true}, {"part into page 1", part, &VideoPages[1], true},
        {"part into a surface", part, &b, false},          {"whole into a surface", whole, &b, false},
        {"nothing into page 0", none, &VideoPages[0], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const uint64_t before = vpc::VideoChangeCount();
        c.Copy(c.Into, &a);
        // Only growth is tested, because one copy may report more than one change.
        EXPECT_EQ(vpc::VideoChangeCount() > before, c.Told);
    }
    // Rows of any start and length land whole in video memory, and nothing
    // beside them.
    for (int i = 0; i < 640 * 480; ++i) reinterpret_cast<uint16_t*>(a.Pixels)[i] = static_cast<uint16_t>(i * 7 + 3);
    Surface& page = VideoPages[1];
    // The ranges include both ends. 11..37 starts 22 bytes into the row and is 54 bytes long, a
    // multiple of 8 in neither; the others cover a full row, two pixels and the right edge.
    for (const auto& [x1, x2] : {std::pair{11, 37}, std::pair{0, 639}, std::pair{3, 4}, std::pair{600, 639}}) {
        SCOPED_TRACE(::testing::Message() << x1 << ".." << x2);
        // Clearing the page for each range keeps pixels of the previous one from being taken for
        // stray writes.
        std::memset(page.Pixels, 0, static_cast<size_t>(page.Size));
        CopySurfaceRect(&page, &a, x1, 100, x2, 102);
        for (int y = 98; y <= 104; ++y)
            for (int x = 0; x < 640; ++x) {
                // y counts up from the bottom while memory runs from the top row down, so y = 100
                // is memory row 379.
                const size_t at = static_cast<size_t>(479 - y) * 640 + static_cast<size_t>(x);
                // The loop also visits two rows above and two below the rectangle, which must stay
                // zero like the pixels to its left and right.
                const bool in = y >= 100 && y <= 102 && x >= x1 && x <= x2;
                ASSERT_EQ(reinterpret_cast<uint16_t*>(page.Pixels)[at], in ? reinterpret_cast<uint16_t*>(a.Pixels)[at] : 0)
                    << x << "," << y;
            }
    }
    DestroySurface(&a);
    DestroySurface(&b);
}

TEST_F(Vesa, ShowingPages) {
    Start();
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 8, 3), 1);
    // For a video page, Owned holds the page's byte offset in video memory: 614400 for page 2.
    EXPECT_EQ(VideoPages[2].Owned, 2 * 640 * 480);
    ShowPage(2);
    EXPECT_EQ(DisplayStartOffset(), 2u * 640 * 480);
    EXPECT_EQ(VisiblePage, 2);
    ShowPageOnRetrace(1);
    EXPECT_EQ(DisplayStartOffset(), 640u * 480);
    ShowPage(3);  // past the last page: nothing
    ShowPage(-1);
    // A refused page number must leave both the recorded page and the display start as they were.
    EXPECT_EQ(VisiblePage, 1);
    EXPECT_EQ(DisplayStartOffset(), 640u * 480);
}

TEST_F(Vesa, DacPaletteSixAndEightBits) {
    Palette pal{};
    pal.Entries[0] = {255, 255, 255, 9};
    pal.Entries[1] = {3, 130, 250, 9};
    pal.Entries[255] = {1, 2, 3, 4};
    MachineProfile p;
    // A DAC that cannot switch stays at 6 bits per colour, so each component is shifted right by 2
    // on its way out.
    p.Card.DacSwitchable = false;
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 8, 1), 1);
    EXPECT_EQ(VesaDacIs6Bit(), 1);
    SetPaletteDac(0, 0, &pal);  // count 0: nothing
    EXPECT_EQ(DacPalette()[0], 0);
    SetPaletteDac(0, 2, &pal);
    const uint8_t* dac = DacPalette();
    EXPECT_EQ(dac[0], 63);
    EXPECT_EQ(dac[1], 63);
    EXPECT_EQ(dac[2], 63);
    // Entries are stored blue, green, red, while the DAC takes red first: {3, 130, 250} arrives as
    // 62, 32, 0.
    EXPECT_EQ(dac[3], 250 >> 2);  // red first
    EXPECT_EQ(dac[4], 130 >> 2);
    EXPECT_EQ(dac[5], 3 >> 2);
    // first + count past 256 stops at the last entry; first wraps modulo 256.
    SetPaletteDac(255 + 256, 200, &pal);
    // 511 wraps to entry 255, and the count of 200 is cut to 1. Its blue 1 and red 3 both shift
    // down to 0, and the driver's palette copy is expected to hold the reduced value as well.
    EXPECT_EQ(dac[255 * 3 + 2], 0);
    EXPECT_EQ(VesaPaletteCopy()->Entries[255].Red, 0);
    CloseVesa();

    Start();
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 8, 1), 1);
    EXPECT_EQ(VesaDacIs6Bit(), 0);
    EXPECT_EQ(DacWidthBits(), 8);
    SetPaletteDac(1, 1, &pal);
    // With an 8-bit DAC the red value passes through unshifted.
    EXPECT_EQ(DacPalette()[3], 250);
}

TEST_F(Vesa, ProtectedModeInterface) {
    MachineProfile p;
    p.Card.ProtectedModeInterface = true;
    p.Card.VbeVersion = 0x0300;
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    // When the card offers the interface, InitVesa must point all three calls at the
    // protected-mode versions, and the calls below go through those pointers.
    EXPECT_EQ(ShowPage, ShowPagePm);
    EXPECT_EQ(ShowPageOnRetrace, ShowPageOnRetracePm);
    EXPECT_EQ(SetPalette, SetPalettePm);
    ASSERT_EQ(SetVesaMode(800, 600, 8, 2), 1);
    ShowPage(1);
    EXPECT_EQ(DisplayStartOffset(), 800u * 600);
    ShowPageOnRetrace(0);
    EXPECT_EQ(DisplayStartOffset(), 0u);
    SchedulePage(1);
    EXPECT_EQ(DisplayStartOffset(), 800u * 600);
    Palette pal{};
    pal.Entries[7] = {10, 20, 30, 77};
    SetPalette(7, 1, &pal);
    EXPECT_EQ(DacPalette()[7 * 3], 30);
    // The fourth byte has no place in the DAC but must survive in the driver's copy.
    EXPECT_EQ(VesaPaletteCopy()->Entries[7].Unused, 77);
}

TEST_F(Vesa, ProtectedModeMemoryAreaAndTableBounds) {
    // The table's memory area (after the port list's FFFFh) is mapped at
    // twice its length and locked, beside the locked copy of the table.
    MachineProfile p;
    p.Card.ProtectedModeInterface = true;
    p.Card.PmMemoryPhysical = 0xA0000;
    p.Card.PmMemoryLength = 0x8000;
    Start(p);
    ASSERT_EQ(InitVesa(), 1);
    EXPECT_TRUE(IsLocked(ConventionalMemory() + 0xA0000, 0x10000));
    EXPECT_EQ(LockedRanges().size(), 2u);

    // A port list without its FFFFh end: the walk stops at the table's end,
    // maps nothing, and the interface still counts as present.
    RealModeRegs r{};
    // VBE function 4F0Ah returns the table's address in ES:DI and its length in CX, which lets the
    // test alter the card's own table.
    r.eax = 0x4F0A;
    ASSERT_TRUE(DpmiRealModeInterrupt(0x10, &r));
    uint8_t* table = ConventionalMemory() + RealModeLinear(r.es, r.edi & 0xFFFF);
    const size_t length = r.ecx & 0xFFFF;
    // The word at offset 6 of the table is the offset of the port and memory list, low byte first.
    const size_t listStart = table[6] | (table[7] << 8);
    ASSERT_LT(listStart, length);
    std::memset(table + listStart, 0x11, length - listStart);
    GetVesaPmInterface();
    // Reading the interface again must release the earlier memory area and table copy, leaving
    // only the new copy locked.
    EXPECT_EQ(LockedRanges().size(), 1u);
    ASSERT_EQ(SetVesaMode(640, 480, 8, 2), 1);
    ShowPagePm(1);
    EXPECT_EQ(DisplayStartOffset(), 640u * 480);
    CloseVesa();
    EXPECT_TRUE(LockedRanges().empty());
}

TEST_F(Vesa, WriteCombiningOnlyAtPrivilegeZero) {
    Start();  // privilege 3: nothing touched
    ASSERT_EQ(InitVesa(), 1);
    EXPECT_TRUE(MsrWriteLog().empty());
    // Touching an MSR at privilege 3 would fault, so the driver has to check the level before it
    // tries.
    EXPECT_EQ(PrivilegeFaults(), 0);
    EXPECT_EQ(EnableWriteCombining(), 0);
    EXPECT_EQ(SetWriteCombining(), 0);
    EXPECT_EQ(PrivilegeFaults(), 0);
    CloseVesa();

    MachineProfile p;
    p.Cpu.PrivilegeLevel = 0;
    p.Cpu.WriteCombining = false;
    Start(p);
    const uint64_t before = MsrValue(0x2FF);
    ASSERT_EQ(InitVesa(), 1);
    EXPECT_TRUE(MsrWriteLog().empty());
    CloseVesa();
    // Closing must not write back a register that initialisation left alone.
    EXPECT_TRUE(MsrWriteLog().empty());
    EXPECT_EQ(MsrValue(0x2FF), before);

    p.Cpu.WriteCombining = true;
    Start(p);
    const uint64_t saved = MsrValue(0x2FF);
    ASSERT_EQ(InitVesa(), 1);
    // MSR 2FFh holds the processor's default memory type in its low byte, and type 1 is write
    // combining.
    EXPECT_EQ(MsrValue(0x2FF) & 0xFF, 0x01u);
    ASSERT_FALSE(MsrWriteLog().empty());
    // The memory type has to change with interrupts off and the caches written back, or stale
    // lines could survive under the old type.
    EXPECT_FALSE(MsrWriteLog().back().InterruptsEnabled);
    EXPECT_GE(CacheWriteBackCount(), 1);
    CloseVesa();
    EXPECT_EQ(MsrValue(0x2FF), saved);
}

TEST_F(Vesa, DrawnPageIsWhatTheScreenShows) {
    Start();
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 16, 1), 1);
    // Relative (x, y) counts from the bottom-left pixel.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            auto* p = reinterpret_cast<uint16_t*>(SurfacePixelAt(CurrentSurface, x, y, 2));
            *p = static_cast<uint16_t>(x < 320 ? 0xF800 : (y < 240 ? 0x07E0 : 0x001F));
        }
    VisibleFrame f;
    ASSERT_TRUE(CaptureVisible(&f));
    ASSERT_EQ(f.Width, 640);
    ASSERT_EQ(f.Height, 480);
    // The mask keeps the top five bits of each colour, so the check does not depend on how 5:6:5
    // values are widened to eight bits. Captured rows run from the top, so index 0 is the pixel
    // drawn at y = 479.
    EXPECT_EQ(f.Rgb[0] & 0xF8F8F8, 0xF80000u);                 // top left
    EXPECT_EQ(f.Rgb[479 * 640 + 639] & 0xF8F8F8, 0x00FC00u & 0xF8F8F8);  // bottom right
    EXPECT_EQ(f.Rgb[639] & 0xF8F8F8, 0x0000F8u);               // top right
}

TEST_F(Vesa, CloseLeavesNoSurfaceOverVideoMemory) {
    Start();
    ASSERT_EQ(InitVesa(), 1);
    ASSERT_EQ(SetVesaMode(640, 480, 16, 1), 1);
    // Makes a second global surface refer to video memory, so that closing has to clear it as well
    // as CurrentSurface.
    SetSourceSurface(&VideoPages[0]);
    CloseVesa();
    EXPECT_TRUE(InTextMode());
    EXPECT_EQ(VideoPages, nullptr);
    EXPECT_EQ(VideoPageCount, 0);
    EXPECT_EQ(VesaModeCount, 0);
    EXPECT_EQ(CurrentSurface.Pixels, nullptr);
    EXPECT_GT(CurrentSurface.MinX, CurrentSurface.MaxX);  // empty window
    EXPECT_EQ(SourceSurface.Pixels, nullptr);
    CloseVesaMode();  // nothing left to free
    // Closing emptied the mode list, so no mode can be set until InitVesa runs again.
    EXPECT_EQ(SetVesaMode(640, 480, 16, 1), 0);
}

TEST_F(Vesa, WaitVerticalRetraceReturnsAtTheNextRetraceStart) {
    // Virtual time: 60 frames a second, each starting with its retrace. At
    // power-on the first retrace is under way, so the wait runs through it
    // and returns early in the next frame's retrace.
    Start();
    const uint64_t frame = 1193180 / 60;
    for (uint64_t n : {1, 2}) {
        // The second call starts inside the retrace the first one found, so it has to wait for
        // that to end before looking for the next start.
        WaitVerticalRetrace();
        const uint64_t now = VirtualClocks();
        EXPECT_GE(now, n * frame);
        // A frame is 19886 clocks and a twentieth of it 994, so the first return must fall in
        // 19886..20879 and the second in 39772..40765.
        EXPECT_LT(now, n * frame + frame / 20);
        // Bit 3 of VGA status port 3DAh is set while the vertical retrace is in progress.
        EXPECT_TRUE(PortIn8(0x3DA) & 8);
    }
}
