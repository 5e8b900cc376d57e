/*
 * Tests how the keyboard driver turns key codes into characters through a loadable keyboard map.
 * Most tests build a map image in memory, load it, make it current with SetKbMap, send raw key
 * bytes and compare what arrives in the character queue. The current map belongs to the driver as
 * global state, so the tests also pin down when it is locked, dropped or wiped. The loaders are
 * given damaged images, which they must refuse, and the last test types a French sentence through
 * a map file.
 */
#include "keyboard_fixture.h"
#include "imagefiles/file_fixture.h"
#include "tools/kbmap_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kShift = KeyFlagShift;
// Key codes as the keyboard sends them on a press; the release is the same code with 0x80 added,
// so E goes up as 0x92.
constexpr uint8_t kE = 0x12, kX = 0x2D, kCaret = 0x1A, kSpace = 0x39;

// Stores v with the low byte first, as the map format does. The image must already reach at + 4
// bytes.
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
    // otherwise run into the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// e and x with and without Shift, and ^ as a dead key composing e.
std::vector<uint8_t> TestMap() {
    KbMapDeadKeySpec caret;
    caret.Code = kCaret;
    caret.Character = '^';
    // The sets differ in their last number: 1 applies while Shift is up, 0 while it is down. 0xEA
    // and 0xCA are the small and capital e with circumflex in Latin-1.
    caret.FollowUps = {{kShift, 0, 1, {{kE, 0xEA}}}, {kShift, 0, 0, {{kE, 0xCA}}}};
    return BuildKbMap({{kShift, 0, 1, {{kE, 'e'}, {kX, 'x'}}}, {kShift, 0, 0, {{kE, 'E'}, {kX, 'X'}}}},
                      {caret});
}

// Owns the loaded map of a test. Tests that free it themselves must set map_ to null, or TearDown
// would free it again.
class KbMapTest : public KeyboardTest {
protected:
    void TearDown() override {
        // The driver lets go of the map before its memory is freed, and the keyboard is removed
        // last.
        DropKbMap();
        FreeKbMap(map_);
        KeyboardTest::TearDown();
    }
    void Use(const std::vector<uint8_t>& image) {
        FreeKbMap(map_);
        // Cleared before the load, so a failed assertion below can't leave a freed pointer behind
        // for TearDown.
        map_ = nullptr;
        ASSERT_EQ(LoadKbMapMem(&map_, image.data(), image.size()), 1);
        // The load reports success with 1, SetKbMap with -1.
        ASSERT_EQ(SetKbMap(map_), -1);
    }
    KbMap* map_ = nullptr;
};

TEST_F(KbMapTest, DeadKeysCompose) {
    struct Row {
        const char* name;
        std::vector<int> bytes;
        std::string chars;
    };
    // A dead key types nothing until the next key decides: a follow-up pair gives one composed
    // character, anything else gives the dead key's own character and then the new one. Pressing
    // the dead key twice types both carets and ends the wait, so the e after it is plain. 0x2A and
    // 0xAA are left Shift down and up, 0x1D and 0x9D are Ctrl.
    const Row rows[] = {
        {"plain", {kE, kE | 0x80}, "e"},
        {"composed", {kCaret, kCaret | 0x80, kE}, "\xEA"},
        {"same dead key twice", {kCaret, kCaret, kE}, "^^e"},
        {"no follow-up pair", {kCaret, kX}, "^x"},
        {"Shift between", {kCaret, 0x2A, kE, 0xAA}, "\xCA"},
        {"Shift and Ctrl do not end the wait", {kCaret, 0x1D, 0x9D, 0x2A, 0xAA, kE}, "\xEA"},
    };
    Use(TestMap());
    // All rows share one driver, so a row must end with no dead key waiting and with Shift and
    // Ctrl up, or it would change the next one.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int b : r.bytes) KeyboardSendByte(static_cast<uint8_t>(b));
        EXPECT_EQ(TakeChars(), r.chars);
    }
}

TEST_F(KbMapTest, ZeroCharacterFallsThroughToTheNextSet) {
    // Both sets apply whatever the modifiers are. The first lists E with character 0, which counts
    // as no entry, so the second supplies the e.
    Use(BuildKbMap({{0, 0, 1, {{kE, 0}}}, {0, 0, 1, {{kE, 'e'}}}}, {}));
    Send({kE});
    EXPECT_EQ(TakeChars(), "e");
}

TEST_F(KbMapTest, WithoutMainTableOnlyDeadKeysWork) {
    KbMapDeadKeySpec caret;
    caret.Code = kCaret;
    caret.Character = '^';
    caret.FollowUps = {{0, 0, 1, {{kSpace, '^'}}}};
    std::vector<uint8_t> image = BuildKbMap({{0, 0, 1, {{kE, 'e'}}}}, {caret});
    Put32(&image, 32, 0);  // main table offset
    Use(image);
    // The first E types nothing, caret and space compose ^, and the last caret has no follow-up
    // for E: its ^ is typed alone, since E has no character of its own.
    Send({kE, kCaret, kSpace, kCaret, kE});
    EXPECT_EQ(TakeChars(), "^^");
}

TEST_F(KbMapTest, NonZeroReservedWordsStartWithNothingPending) {
    std::vector<uint8_t> image = TestMap();
    // Bytes 36 to 63 are the rest of the 64-byte header, after the main table's offset at 32.
    // Their content must not be taken for a dead key already waiting.
    for (size_t at = 36; at < 64; at++) image[at] = 0xFF;
    Use(image);
    Send({kE});
    EXPECT_EQ(TakeChars(), "e");
}

TEST_F(KbMapTest, CharacterQueueHoldsThirtyOne) {
    Use(TestMap());
    // Repeated presses without a release each type a character, so 32 of them are one more than
    // the queue keeps.
    for (int i = 0; i < 32; i++) Send({kX});
    EXPECT_EQ(GetCharCount(), 31);
    ClearCharQueue();
    EXPECT_EQ(GetCharCount(), 0);
}

TEST_F(KbMapTest, CharactersCarryTheFlagsOfTheirPress) {
    Use(TestMap());
    // Shift is not released, so its flag must be stored with the x that follows.
    Send({0x2A, kX});
    uint8_t ch = 0;
    KeyFlags flags = 0;
    EXPECT_EQ(PopChar(&ch, &flags), 'X');
    EXPECT_EQ(ch, 'X');
    EXPECT_NE(flags & KeyFlagLeftShift, 0u);
}

TEST_F(KbMapTest, CurrentBodyStaysLockedUntilDropped) {
    const std::vector<uint8_t> image = TestMap();
    Use(image);
    // The body starts right after the 64-byte header.
    const uint8_t* body = map_->Bytes.get() + 64;
    EXPECT_TRUE(IsLocked(body, image.size() - 64));
    uint8_t header[64];
    GetKbMap(header);
    // Compares up to the end of the main table's offset only; the words after it are reserved.
    EXPECT_EQ(std::memcmp(header, image.data(), 36), 0);
    // Leaves one character in the queue, so the zero count after DropKbMap shows that dropping a
    // map empties the queue as well.
    Send({kX});
    DropKbMap();
    EXPECT_FALSE(IsLocked(body, image.size() - 64));
    EXPECT_EQ(GetCharCount(), 0);
    Send({kX});
    EXPECT_EQ(GetCharCount(), 0);
}

TEST_F(KbMapTest, FreeingTheCurrentMapDropsIt) {
    Use(TestMap());
    FreeKbMap(map_);
    map_ = nullptr;
    Send({kX});
    EXPECT_EQ(GetCharCount(), 0);
    FreeKbMap(nullptr);
}

TEST_F(KbMapTest, InstallingWipesTheCurrentMap) {
    Use(TestMap());
    RemoveKeyboard();
    // A map can be set while no driver is installed, but the InstallKeyboard below discards it and
    // unlocks its body.
    ASSERT_EQ(SetKbMap(map_), -1);
    ASSERT_EQ(InstallKeyboard(), -1);
    Send({kX});
    EXPECT_EQ(GetCharCount(), 0);
    EXPECT_FALSE(IsLocked(map_->Bytes.get() + 64, 1));
}

// Every damaged image is refused, whatever the damage.
// A FIFO (which an open that waits for a writer would hang on), a directory
// and a device are refused at once.
TEST(KbMapLoad, OnlyRegularFilesAreRead) {
    const NonRegularEntries entries;
    for (const std::string& path : entries.Paths()) {
        KbMap* map = nullptr;
        EXPECT_EQ(LoadKbMapFile(&map, path.c_str()), 0) << path;
        EXPECT_EQ(map, nullptr);
    }
}

TEST(KbMapLoad, RefusesDamagedImages) {
    const std::vector<uint8_t> good = TestMap();
    // The header holds the table offsets: main at 32, follow-ups at 24, dead keys at 16. The edits
    // use them to reach into the tables.
    const uint32_t main = Get32(good, 32), follow = Get32(good, 24), dead = Get32(good, 16);
    using Edit = void (*)(std::vector<uint8_t>*, uint32_t, uint32_t, uint32_t);
    struct Row {
        const char* name;
        Edit edit;
    };
    // Set entries take 20 bytes, with the pair count at 12 and the pair offset at 16, so f + 36 is
    // the second follow-up's pair offset. The huge counts are picked to wrap in 32 bits:
    // 0xCCCCCCCD * 20 comes out as 4, which a check on the product alone would accept. Dead key d
    // has two follow-ups, so a count of 3 runs past the table.
    const Row rows[] = {
        {"short header", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { b->resize(40); }},
        {"empty", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { b->clear(); }},
        {"wrong magic", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { (*b)[3] = 'X'; }},
        {"size is body + 63",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 4, Get32(*b, 4) + 1); }},
        {"size is body + 65",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 4, Get32(*b, 4) - 1); }},
        {"body size wraps",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 4, 0xFFFFFFC0u + Get32(*b, 4)); }},
        {"body offset past the header",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 8, 65); }},
        {"main table outside",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 32, static_cast<uint32_t>(b->size()) - 10); }},
        {"main table count huge",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 28, 0xCCCCCCCDu); }},
        {"pair list outside",
         [](std::vector<uint8_t>* b, uint32_t m, uint32_t, uint32_t) { Put32(b, m + 16, 0xFFFFFFFFu); }},
        {"pair count huge",
         [](std::vector<uint8_t>* b, uint32_t m, uint32_t, uint32_t) { Put32(b, m + 12, 0x80000001u); }},
        {"follow-up pair list outside",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t f, uint32_t) { Put32(b, f + 36, static_cast<uint32_t>(b->size())); }},
        {"dead-key table outside",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 12, 1000); }},
        {"dead key follow-ups past the table",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t d) { Put32(b, d + 12, 3); }},
        {"dead key follow-ups misaligned",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t f, uint32_t d) { Put32(b, d + 16, f + 2); }},
        {"dead key follow-ups before the table",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t f, uint32_t d) { Put32(b, d + 16, f - 20); }},
        {"dead key follow-ups without a table",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t) { Put32(b, 24, 0); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> image = good;
        r.edit(&image, main, follow, dead);
        // Starts as a non-null dummy, so the null check proves that a failing load clears the
        // pointer.
        KbMap* map = reinterpret_cast<KbMap*>(1);
        EXPECT_EQ(LoadKbMapMem(&map, image.data(), image.size()), 0);
        EXPECT_EQ(map, nullptr);
        // The same bytes go through a file too, as both loaders must refuse them.
        const std::string path = ::testing::TempDir() + "bad.map";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
        map = reinterpret_cast<KbMap*>(1);
        EXPECT_EQ(LoadKbMapFile(&map, path.c_str()), 0);
        EXPECT_EQ(map, nullptr);
        std::remove(path.c_str());
    }
    KbMap* map = nullptr;
    EXPECT_EQ(LoadKbMapFile(&map, "no such file.map"), 0);
    // The unedited image loads, so the refusals above come from the edits.
    EXPECT_EQ(LoadKbMapMem(&map, good.data(), good.size()), 1);
    FreeKbMap(map);
}

// Typing on the physical keys of a French keyboard: {key code, Shift, AltGr}.
struct Stroke {
    uint8_t Code;
    bool Shift = false;
    bool AltGr = false;
};

// Returns the characters, taken after each stroke so the queue never fills.
std::string Type(const std::vector<Stroke>& strokes) {
    std::string chars;
    uint8_t ch = 0;
    KeyFlags flags = 0;
    for (const Stroke& s : strokes) {
        if (s.Shift) KeyboardSendByte(0x2A);
        if (s.AltGr) {
            // The 0xE0 prefix makes 0x38 the right Alt key, AltGr; without it the code is left
            // Alt. The stroke {0x0B, false, true} sends E0 38 0B 8B E0 B8.
            KeyboardSendByte(0xE0);
            KeyboardSendByte(0x38);
        }
        KeyboardSendByte(s.Code);
        KeyboardSendByte(static_cast<uint8_t>(s.Code | 0x80));
        if (s.AltGr) {
            KeyboardSendByte(0xE0);
            KeyboardSendByte(0xB8);
        }
        if (s.Shift) KeyboardSendByte(0xAA);
        while (PopChar(&ch, &flags)) chars.push_back(static_cast<char>(ch));
    }
    return chars;
}

TEST_F(KbMapTest, FrenchMapTypesASentenceWithAccents) {
    const char* dir = std::getenv("ZOLT_BUILD_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/azertfr.map";
    ASSERT_EQ(LoadKbMapFile(&map_, path.c_str()), 1);
    ASSERT_EQ(SetKbMap(map_), -1);
    // "Noël à Orléans : où ça ? Là, côté forêt ! 12 @ 4°"
    const Stroke caret{0x1A}, diaeresis{0x1A, true}, space{0x39};
    // One key can carry several characters: 0x0B gives \xE0 alone and @ with AltGr, 0x03 gives
    // \xE9 alone and 2 with Shift. An accent is typed before its letter, so diaeresis and 0x12
    // make the \xEB of the first word.
    const std::string typed = Type({{0x31, true}, {0x18}, diaeresis, {0x12}, {0x26}, space, {0x0B}, space,
          {0x18, true}, {0x13}, {0x26}, {0x03}, {0x10}, {0x31}, {0x1F}, space, {0x34}, space,
          {0x18}, {0x28}, space, {0x0A}, {0x10}, space, {0x32, true}, space,
          {0x26, true}, {0x0B}, {0x32}, space, {0x2E}, caret, {0x18}, {0x14}, {0x03}, space,
          {0x21}, {0x18}, {0x13}, caret, {0x12}, {0x14}, space, {0x35}, space,
          {0x02, true}, {0x03, true}, space, {0x0B, false, true}, space, {0x05, true}, {0x0C, true}});
    // The literal is split after \xE9 and \xE7 because the a that follows is a hex digit and would
    // be read as part of the escape.
    EXPECT_EQ(typed,
              "No\xEBl \xE0 Orl\xE9" "ans : o\xF9 \xE7" "a ? L\xE0, c\xF4t\xE9 for\xEAt ! 12 @ 4\xB0");
    // Caps Lock turns letters to capitals, Shift then gives lower case.
    Send({0x3A, 0xBA});
    // Caps Lock stays on from the press above. The caret needs no Shift and E then gives the
    // capital \xCA; the diaeresis takes Shift, and E with Shift gives the small \xEB.
    EXPECT_EQ(Type({{0x10}, {0x10, true}, caret, {0x12}, diaeresis, {0x12, true}}), "Aa\xCA\xEB");
}

}  // namespace
