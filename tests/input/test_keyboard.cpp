/*
 * Feeds scan-code bytes to a virtual keyboard and checks what the keyboard module makes of them:
 * held keys, press and release queues, flags, LED commands, and install and removal. Bytes go in
 * through the send helpers, and the assertions then read the module's queries, CurKeyFlags or the
 * device's command log. A pop consumes its entry, so the order of pops within a test matters. The
 * table tests reinstall the keyboard for each row, so that held keys and queued presses do not
 * reach the next.
 */
#include "keyboard_fixture.h"

#include <vector>

namespace {

// Empties the press queue, oldest first. PopKeyDown returns the code itself, and its 0 for an
// empty queue ends the loop.
std::vector<uint8_t> TakeDowns() {
    std::vector<uint8_t> codes;
    uint8_t code = 0;
    KeyFlags flags = 0;
    while (PopKeyDown(&code, &flags)) codes.push_back(code);
    return codes;
}

// Each repeated make byte is queued as a press, but the held time runs from the first one: 3
// ticks, two repeats and 2 more ticks give 5, not 2. The release byte 9Eh is 1Eh with bit 7 set.
TEST_F(KeyboardTest, AutoRepeatKeepsTheFirstPressTime) {
    Send({0x1E});
    Ticks(3);
    Send({0x1E, 0x1E});
    EXPECT_EQ(IsKeyDown(0x1E), 1);
    EXPECT_EQ(GetKeyDownCount(), 3);
    Ticks(2);
    EXPECT_EQ(GetKeyHeldTicks(0x1E), 5u);
    Send({0x9E});
    EXPECT_EQ(IsKeyDown(0x1E), 0);
    EXPECT_EQ(GetKeyHeldTicks(0x1E), 0u);
    uint8_t code = 0;
    uint32_t held = 0;
    EXPECT_EQ(PopKeyUp(&code, &held), 0x1E);
    EXPECT_EQ(held, 5u);
    EXPECT_EQ(PopKeyUp(&code, &held), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(held, 0u);
}

TEST_F(KeyboardTest, TypematicRepeatStampsOnce) {
    KeyboardPress("Q");  // make 10h, repeated by the keyboard while held
    AdvanceMilliseconds(1000);
    EXPECT_GT(GetKeyDownCount(), 5);
    EXPECT_EQ(IsKeyDown(0x10), 1);
    const uint32_t held = GetKeyHeldTicks(0x10);
    EXPECT_GE(held, 199u);
    EXPECT_LE(held, 201u);
    KeyboardRelease("Q");
    uint8_t code = 0;
    uint32_t ticks = 0;
    EXPECT_EQ(PopKeyUp(&code, &ticks), 0x10);
    EXPECT_EQ(ticks, held);
}

TEST_F(KeyboardTest, TypematicByteReachesTheKeyboard) {
    SetTypematic(0x20);
    EXPECT_EQ(KeyboardTypematic(), 0x20);
    const std::vector<uint8_t> expected = {0xF3, 0x20};
    EXPECT_EQ(KeyboardCommandLog(), expected);
}

// A code after the prefix E0h is reported with bit 7 set, so 48h becomes C8h. The pair E0h 2Ah
// ahead of some keys is not a Shift press and queues nothing, nor does the six-byte Pause
// sequence.
TEST_F(KeyboardTest, PrefixedKeysGiveTheirCodes) {
    struct Row {
        const char* name;
        std::vector<int> bytes;
        std::vector<uint8_t> downs;  // presses queued
        int held;                    // a key expected held afterwards, or -1
    };
    const Row rows[] = {
        {"grey Up", {0xE0, 0x48}, {0xC8}, 0xC8},
        {"Home with added Shift", {0xE0, 0x2A, 0xE0, 0x47}, {0xC7}, 0xC7},
        {"Print Screen", {0xE0, 0x2A, 0xE0, 0x37}, {0xB7}, 0xB7},
        {"keypad Enter", {0xE0, 0x1C}, {0x9C}, 0x9C},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RemoveKeyboard();
        ASSERT_EQ(InstallKeyboard(), -1);
        for (int b : r.bytes) KeyboardSendByte(static_cast<uint8_t>(b));
        EXPECT_EQ(TakeDowns(), r.downs);
        if (r.held >= 0) {
            EXPECT_EQ(IsKeyDown(r.held), 1);
        }
        // The prefixed sequences contain the plain codes of left Shift, Ctrl and Num Lock, so none
        // of these may be left marked as held.
        EXPECT_EQ(IsKeyDown(0x2A), 0);
        EXPECT_EQ(IsKeyDown(0x1D), 0);
        EXPECT_EQ(IsKeyDown(0x45), 0);
    }
}

TEST_F(KeyboardTest, FlagsFollowTheRuleTables) {
    struct Row {
        const char* name;
        std::vector<int> bytes;
        KeyFlags mask;
        KeyFlags expected;
    };
    const KeyFlags shifts = KeyFlagShift | KeyFlagLeftShift | KeyFlagRightShift;
    // The Insert rows count toggles: a repeat, or keypad Ins while grey Insert is down, must not
    // toggle again, as a second toggle would give 0. Keypad Ins toggles with neither or both of
    // Num Lock and Shift, but not with Num Lock alone.
    const Row rows[] = {
        {"grey Up held", {0xE0, 0x48}, KeyFlagUpHeld, KeyFlagUpHeld},
        {"grey Up released", {0xE0, 0x48, 0xE0, 0xC8}, KeyFlagUpHeld, 0},
        {"Print Screen held", {0xE0, 0x2A, 0xE0, 0x37}, KeyFlagPrintScreenHeld | shifts,
         KeyFlagPrintScreenHeld},
        {"Pause toggles once", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5},
         KeyFlagPause | KeyFlagCtrl | KeyFlagNumLock, KeyFlagPause},
        {"both Shifts, right released", {0x2A, 0x36, 0xB6}, shifts,
         KeyFlagShift | KeyFlagLeftShift},
        {"both Shifts released", {0x2A, 0x36, 0xB6, 0xAA}, shifts, 0},
        {"Backspace clears Shift", {0x2A, 0x0E, 0x8E}, shifts, KeyFlagLeftShift},
        {"both Ctrls, left released", {0x1D, 0xE0, 0x1D, 0x9D},
         KeyFlagCtrl | KeyFlagLeftCtrl | KeyFlagRightCtrl, KeyFlagCtrl | KeyFlagRightCtrl},
        {"right Alt released", {0xE0, 0x38, 0xE0, 0xB8}, KeyFlagAlt | KeyFlagRightAlt, 0},
        {"Caps Lock with repeat", {0x3A, 0x3A, 0x3A, 0xBA}, KeyFlagCapsLock | KeyFlagCapsLockHeld,
         KeyFlagCapsLock},
        {"Caps Lock twice", {0x3A, 0xBA, 0x3A, 0xBA}, KeyFlagCapsLock, 0},
        {"grey Insert toggles", {0xE0, 0x52}, KeyFlagInsert, KeyFlagInsert},
        {"grey Insert with repeat", {0xE0, 0x52, 0xE0, 0x52}, KeyFlagInsert, KeyFlagInsert},
        {"grey Insert with Shift", {0x2A, 0xE0, 0x52}, KeyFlagInsert, 0},
        {"grey Insert with Ctrl", {0x1D, 0xE0, 0x52}, KeyFlagInsert, 0},
        {"keypad Ins alone", {0x52}, KeyFlagInsert, KeyFlagInsert},
        {"keypad Ins with Num Lock", {0x45, 0xC5, 0x52}, KeyFlagInsert, 0},
        {"keypad Ins with Num Lock and Shift", {0x45, 0xC5, 0x2A, 0x52}, KeyFlagInsert,
         KeyFlagInsert},
        {"keypad Ins while grey Insert held", {0xE0, 0x52, 0x52}, KeyFlagInsert, KeyFlagInsert},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removal writes the locks to the BIOS bytes and installation reads them, so the bytes are
        // cleared between the two. Cleared earlier, a Caps Lock left on by one row would be
        // written back and picked up by the next.
        RemoveKeyboard();
        ConventionalMemory()[0x417] = 0;
        ConventionalMemory()[0x418] = 0;
        ASSERT_EQ(InstallKeyboard(), -1);
        for (int b : r.bytes) KeyboardSendByte(static_cast<uint8_t>(b));
        EXPECT_EQ(CurKeyFlags & r.mask, r.expected);
    }
}

TEST_F(KeyboardTest, PauseSetsItsFlagOnce) {
    Send({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
    EXPECT_EQ(TakePauseFlag(), 1);
    EXPECT_EQ(TakePauseFlag(), 0);
    EXPECT_EQ(GetKeyDownCount(), 0);
}

TEST_F(KeyboardTest, LockKeysSendTheLedsOnceEachToggle) {
    Send({0x3A, 0x3A, 0xBA});      // Caps Lock with auto-repeat
    Send({0x45, 0xC5});            // Num Lock
    Send({0x3A, 0xBA});            // Caps Lock off again
    // Each toggle sends EDh and then the whole LED byte: Caps Lock on gives 04h, Num Lock adds 02h
    // to make 06h, and Caps Lock off leaves 02h. Repeats and releases send nothing.
    const std::vector<uint8_t> expected = {0xED, 0x04, 0xED, 0x06, 0xED, 0x02};
    EXPECT_EQ(KeyboardCommandLog(), expected);
    EXPECT_EQ(KeyboardLeds(), 0x02);
}

TEST_F(KeyboardTest, QueuesDropWhatDoesNotFit) {
    for (int i = 0; i < 33; i++) Send({0x1E});
    EXPECT_EQ(GetKeyDownCount(), 32);
    ClearKeyDownQueue();
    EXPECT_EQ(GetKeyDownCount(), 0);
    for (int i = 0; i < 33; i++) {
        Send({0x1E});
        // The tick is needed because a key released within the tick of its press is not queued,
        // and the queue would stay empty.
        Ticks(1);
        Send({0x9E});
    }
    EXPECT_EQ(GetKeyUpCount(), 32);
    ClearKeyUpQueue();
    EXPECT_EQ(GetKeyUpCount(), 0);
}

TEST_F(KeyboardTest, ReleaseWithinOneTickIsNotQueued) {
    Ticks(1);
    Send({0x1E, 0x9E});
    EXPECT_EQ(GetKeyUpCount(), 0);
}

TEST_F(KeyboardTest, PopsOnEmptyQueuesGiveZeros) {
    uint8_t code = 9;
    KeyFlags flags = 9;
    EXPECT_EQ(PopKeyDown(&code, &flags), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(flags, 0u);
    code = 9;
    EXPECT_EQ(PopChar(&code, &flags), 0);  // no map current
    EXPECT_EQ(code, 0);
    // With no map current, the waiting form also returns 0 at once instead of blocking for a key.
    EXPECT_EQ(WaitPopChar(&code, &flags), 0);
}

// The flags stored with a press already include its own effect, so the entry for 2Ah itself
// carries Shift.
TEST_F(KeyboardTest, PressCarriesTheFlagsAfterIt) {
    Send({0x2A, 0x1E});
    uint8_t code = 0;
    KeyFlags flags = 0;
    EXPECT_EQ(PopKeyDown(&code, &flags), 0x2A);
    EXPECT_EQ(flags & KeyFlagShift, KeyFlagShift);
    EXPECT_EQ(PopKeyDown(&code, &flags), 0x1E);
    EXPECT_EQ(flags & KeyFlagLeftShift, KeyFlagLeftShift);
}

TEST_F(KeyboardTest, RemoveHandsTheLocksBackToTheBios) {
    Send({0x3A, 0xBA, 0xE0, 0x52, 0xE0, 0xD2, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
    // Pause has to be on at this point, or the zero in the second BIOS byte below would not show
    // that removal leaves it out.
    ASSERT_NE(CurKeyFlags & KeyFlagPause, 0u);
    RemoveKeyboard();
    const uint8_t* bios = ConventionalMemory() + 0x417;
    EXPECT_EQ(bios[0], KeyFlagCapsLock | KeyFlagInsert);
    EXPECT_EQ(bios[1], 0);
    RemoveKeyboard();  // a second removal does nothing
}

TEST_F(KeyboardTest, InstallStartsFromTheBiosWord) {
    RemoveKeyboard();
    ConventionalMemory()[0x417] = KeyFlagNumLock;
    ASSERT_EQ(InstallKeyboard(), -1);
    EXPECT_EQ(CurKeyFlags, KeyFlagNumLock);
    EXPECT_TRUE(KeyboardCommandLog().empty());
    EXPECT_TRUE(IsLocked(&CurKeyFlags, sizeof(CurKeyFlags)));
}

TEST_F(KeyboardTest, InstallAfterAMachineResetStartsAfresh) {
    Send({0x3A, 0xBA});  // Caps Lock on
    // The reset comes without RemoveKeyboard, so the next install must succeed over the earlier
    // one and take its flags from the new BIOS word, dropping the old Caps Lock.
    ResetMachine();
    ConventionalMemory()[0x417] = KeyFlagNumLock;
    ASSERT_EQ(InstallTimer(200), -1);
    ASSERT_EQ(InstallKeyboard(), -1);
    EXPECT_EQ(CurKeyFlags, KeyFlagNumLock);
    Send({0x1E});
    EXPECT_EQ(IsKeyDown(0x1E), 1);
}

// The numbers are the DPMI calls that set a vector, read a vector and lock memory. Whichever of
// them fails, the install must return 0 and leave no range locked.
TEST(KeyboardInstall, FailureLeavesNothingBehind) {
    for (uint16_t failing : {0x0205, 0x0204, 0x0600}) {
        SCOPED_TRACE(failing);
        MachineProfile profile;
        profile.Faults.FailingDpmi = {failing};
        ResetMachine(profile);
        EXPECT_EQ(InstallKeyboard(), 0);
        EXPECT_TRUE(LockedRanges().empty());
        EXPECT_FALSE(IsLocked(&CurKeyFlags, sizeof(CurKeyFlags)));
        RemoveKeyboard();
    }
}

}  // namespace
