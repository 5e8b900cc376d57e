// The keyboard and its controller: bytes one at a time at port 60h, commands
// answered by FAh, key sequences and the typematic repeat.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

std::vector<uint8_t> gBytes;
void KeyboardHandler() {
    // The read takes the byte out of the controller, and the end of interrupt after it lets the
    // next waiting byte be delivered.
    gBytes.push_back(PortIn8(0x60));
    PortOut8(0x20, 0x20);
}

class KeyboardController : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        gBytes.clear();
        ASSERT_TRUE(DpmiSetProtectedVector(9, KeyboardHandler));
    }
};

TEST_F(KeyboardController, CommandsAreAnsweredByAcknowledge) {
    EXPECT_EQ(PortIn8(0x64) & 2, 0);  // input buffer empty
    // EDh sets the lights and F3h the repeat rate. Each takes one argument byte, and command and
    // argument are acknowledged separately, hence four FAh.
    PortOut8(0x60, 0xED);
    PortOut8(0x60, 0x05);
    PortOut8(0x60, 0xF3);
    PortOut8(0x60, 0x1F);
    EXPECT_EQ(gBytes, (std::vector<uint8_t>{0xFA, 0xFA, 0xFA, 0xFA}));
    EXPECT_EQ(KeyboardLeds(), 5);
    EXPECT_EQ(KeyboardTypematic(), 0x1F);
    EXPECT_EQ(KeyboardCommandLog(), (std::vector<uint8_t>{0xED, 0x05, 0xF3, 0x1F}));
}

TEST_F(KeyboardController, BytesWaitWhileInterruptsAreDisabled) {
    DisableInterrupts();
    // The output buffer holds one byte at a time, so the other two wait behind it. Once interrupts
    // are on, each handler run makes room for the next byte, and the order is kept.
    for (uint8_t b : {0x1E, 0x9E, 0x30}) KeyboardSendByte(b);
    EXPECT_TRUE(gBytes.empty());
    EXPECT_EQ(PortIn8(0x64) & 1, 1);  // output buffer full
    EnableInterrupts();
    EXPECT_EQ(gBytes, (std::vector<uint8_t>{0x1E, 0x9E, 0x30}));
    EXPECT_EQ(PortIn8(0x64) & 1, 0);
}

TEST_F(KeyboardController, NamedKeysSendTheirSequences) {
    struct Case {
        const char* Name;
        // A release is the press code with bit 7 set, such as 48h and C8h, and an E0h prefix is
        // sent again before it. Press and release are compared as one sequence, so the table does
        // not show where one ends.
        std::vector<uint8_t> Bytes;  // press then release
    };
    const Case cases[] = {
        {"A", {0x1E, 0x9E}},
        {"up", {0xE0, 0x48, 0xE0, 0xC8}},
        {"RCtrl", {0xE0, 0x1D, 0xE0, 0x9D}},
        {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
        {"Key102", {0x56, 0xD6}},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    };
    for (const Case& c : cases) {
        gBytes.clear();
        ASSERT_TRUE(KeyboardPress(c.Name));
        ASSERT_TRUE(KeyboardRelease(c.Name));
        EXPECT_EQ(gBytes, c.Bytes) << c.Name;
    }
    EXPECT_FALSE(KeyboardPress("NoSuchKey"));
}

TEST_F(KeyboardController, HeldKeyRepeatsAtTheTypematicRate) {
    PortOut8(0x60, 0xF3);
    PortOut8(0x60, 0x00);  // 250 ms, then 30 a second
    // Drops the two acknowledge bytes, so that the counts below hold key bytes only.
    gBytes.clear();
    KeyboardPress("Right");
    AdvanceMilliseconds(249);
    EXPECT_EQ(gBytes.size(), 2u);
    // Repeats fall at 250, 283.4, 316.8 and 350.2 ms. This stops at 355 ms, before the fifth at
    // 383.6, and each repeat sends two bytes.
    AdvanceMilliseconds(1 + 35 * 3);  // the first repeat and three more, 33.4 ms apart
    EXPECT_EQ(gBytes.size(), 2u + 2 * 4);
    EXPECT_EQ(gBytes[2], 0xE0);
    EXPECT_EQ(gBytes[3], 0x4D);
    KeyboardRelease("Right");
    // Counted after the release, so its own bytes are included and only a further repeat could
    // change the size.
    size_t n = gBytes.size();
    AdvanceMilliseconds(1000);
    EXPECT_EQ(gBytes.size(), n);
}

// Once the program marks its frames, a held key repeats only when a frame
// has been marked since it last sent its bytes: a program that keeps up
// gets every repeat, a slow one at most one a frame, so that no repeats
// pile up behind its slow frames to be acted on after the release.
TEST_F(KeyboardController, HeldKeyRepeatsOnlyAsFastAsTheProgramTakesFrames) {
    // Repeats of Right held for `frames` frames, each `extraMs` longer than
    // the 60th of a second PlatformFrame takes; unmarked, as long without a
    // frame marked.
    auto repeats = [](int frames, int extraMs, bool marking) {
        ResetMachine();
        EXPECT_TRUE(DpmiSetProtectedVector(9, KeyboardHandler));
        PortOut8(0x60, 0xF3);
        PortOut8(0x60, 0x00);  // 250 ms, then 30 a second
        if (marking) PlatformFrame();
        gBytes.clear();
        KeyboardPress("Right");
        for (int i = 0; i < frames; ++i) {
            AdvanceMilliseconds(extraMs);
            if (marking)
                PlatformFrame();
            else
                AdvanceClocks(1193180 / 60);
        }
        KeyboardRelease("Right");
        EXPECT_EQ(gBytes.back(), 0xCD);  // the release always goes out
        return static_cast<int>(gBytes.size() - 4) / 2;
    };
    // A program at 60 frames a second for two seconds keeps up.
    const int unthrottled = repeats(120, 0, false);
    EXPECT_GT(unthrottled, 40);
    EXPECT_EQ(repeats(120, 0, true), unthrottled);
    // Three frames a second for three seconds: one repeat a frame at most.
    const int slow = repeats(9, 317, true);
    EXPECT_LE(slow, 9);
    EXPECT_GE(slow, 7);
}

}  // namespace
