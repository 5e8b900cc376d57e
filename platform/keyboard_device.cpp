// The keyboard and its controller: bytes queue in the keyboard and reach the
// one-byte output buffer at port 60h one at a time, each raising IRQ1; every
// byte the program writes to port 60h is answered by FAh (EDh and F3h take
// the next byte as their argument). The keyboard repeats the last key
// pressed at its typematic rate while that key is held, and only while the
// program keeps up: once the program marks its frames (PlatformFrame), a
// repeat is sent only when a frame has been marked since that key last sent
// its bytes. A program that takes one key a frame then never finds repeats
// piled up behind slow frames, which it would go on acting on after the key
// is released; presses and releases are always sent.
#include <cctype>
#include <cstring>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

struct PcKey {
    const char* Name;
    uint8_t Code;     // set-1 make code
    bool Extended;    // sent after E0h
};

// An index into this table is what RepeatKey holds. Codes are not unique: 1Ch is both Enter and
// KPEnter, told apart by Extended, while NumLock and Pause share 45h without a prefix and differ
// only by name.
constexpr PcKey kKeys[] = {
    {"Esc", 0x01, false},       {"1", 0x02, false},         {"2", 0x03, false},
    {"3", 0x04, false},         {"4", 0x05, false},         {"5", 0x06, false},
    {"6", 0x07, false},         {"7", 0x08, false},         {"8", 0x09, false},
    {"9", 0x0A, false},         {"0", 0x0B, false},         {"Minus", 0x0C, false},
    {"Equals", 0x0D, false},    {"Backspace", 0x0E, false}, {"Tab", 0x0F, false},
    {"Q", 0x10, false},         {"W", 0x11, false},         {"E", 0x12, false},
    {"R", 0x13, false},         {"T", 0x14, false},         {"Y", 0x15, false},
    {"U", 0x16, false},         {"I", 0x17, false},         {"O", 0x18, false},
    {"P", 0x19, false},         {"LBracket", 0x1A, false},  {"RBracket", 0x1B, false},
    {"Enter", 0x1C, false},     {"LCtrl", 0x1D, false},     {"A", 0x1E, false},
    {"S", 0x1F, false},         {"D", 0x20, false},         {"F", 0x21, false},
    {"G", 0x22, false},         {"H", 0x23, false},         {"J", 0x24, false},
    {"K", 0x25, false},         {"L", 0x26, false},         {"Semicolon", 0x27, false},
    {"Quote", 0x28, false},     {"Backquote", 0x29, false}, {"LShift", 0x2A, false},
    {"Backslash", 0x2B, false}, {"Z", 0x2C, false},         {"X", 0x2D, false},
    {"C", 0x2E, false},         {"V", 0x2F, false},         {"B", 0x30, false},
    {"N", 0x31, false},         {"M", 0x32, false},         {"Comma", 0x33, false},
    {"Period", 0x34, false},    {"Slash", 0x35, false},     {"RShift", 0x36, false},
    {"KPStar", 0x37, false},    {"LAlt", 0x38, false},      {"Space", 0x39, false},
    {"CapsLock", 0x3A, false},  {"F1", 0x3B, false},        {"F2", 0x3C, false},
    {"F3", 0x3D, false},        {"F4", 0x3E, false},        {"F5", 0x3F, false},
    {"F6", 0x40, false},        {"F7", 0x41, false},        {"F8", 0x42, false},
    {"F9", 0x43, false},        {"F10", 0x44, false},       {"NumLock", 0x45, false},
    {"ScrollLock", 0x46, false},{"KP7", 0x47, false},       {"KP8", 0x48, false},
    {"KP9", 0x49, false},       {"KPMinus", 0x4A, false},   {"KP4", 0x4B, false},
    {"KP5", 0x4C, false},       {"KP6", 0x4D, false},       {"KPPlus", 0x4E, false},
    {"KP1", 0x4F, false},       {"KP2", 0x50, false},       {"KP3", 0x51, false},
    {"KP0", 0x52, false},       {"KPDot", 0x53, false},     {"Key102", 0x56, false},
    {"F11", 0x57, false},
    {"F12", 0x58, false},       {"KPEnter", 0x1C, true},    {"RCtrl", 0x1D, true},
    {"KPSlash", 0x35, true},    {"RAlt", 0x38, true},       {"Home", 0x47, true},
    {"Up", 0x48, true},         {"PgUp", 0x49, true},       {"Left", 0x4B, true},
    {"Right", 0x4D, true},      {"End", 0x4F, true},        {"Down", 0x50, true},
    {"PgDn", 0x51, true},       {"Insert", 0x52, true},     {"Delete", 0x53, true},
    {"LWin", 0x5B, true},       {"RWin", 0x5C, true},       {"Menu", 0x5D, true},
    {"PrintScreen", 0x37, true},{"Pause", 0x45, false},
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// KPStar also has code 37h, so the Extended test is what keeps it from sending the Print Screen
// sequence.
bool IsPrintScreen(const PcKey& k) { return k.Extended && k.Code == 0x37; }
bool IsPause(const PcKey& k) { return std::strcmp(k.Name, "Pause") == 0; }

// Returns the table index, or -1 for an unknown name; case is ignored.
int FindKey(const std::string& name) {
    for (int i = 0; i < kKeyCount; ++i) {
        const char* n = kKeys[i].Name;
        // Equal length is required first, so "F1" cannot match "F10" and the loop below stays
        // within both strings.
        if (std::strlen(n) != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(n[j])) ==
                   std::tolower(static_cast<unsigned char>(name[j]));
        if (same) return i;
    }
    return -1;
}

// The bytes a key sends: its make (or break) code, after E0h when extended.
std::vector<uint8_t> KeyBytes(const PcKey& k, bool release) {
    if (IsPause(k)) {
        // Pause sends nothing on release, because its make sequence already ends with the break
        // codes 9Dh and C5h.
        if (release) return {};
        return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    }
    // Print Screen is wrapped in an extended left Shift: E0 2A goes down before the key, and E0 AA
    // comes up after it.
    if (IsPrintScreen(k))
        return release ? std::vector<uint8_t>{0xE0, 0xB7, 0xE0, 0xAA}
                       : std::vector<uint8_t>{0xE0, 0x2A, 0xE0, 0x37};
    // Bit 7 marks a break code, so releasing Esc (01h) sends 81h, and releasing Up (48h) sends E0h
    // C8h.
    uint8_t code = release ? static_cast<uint8_t>(k.Code | 0x80) : k.Code;
    if (k.Extended) return {0xE0, code};
    return {code};
}

// The bytes a held key repeats.
std::vector<uint8_t> RepeatBytes(const PcKey& k) {
    // The Shift prefix goes out once, at the press, so a held Print Screen repeats just its own
    // two bytes.
    if (IsPrintScreen(k)) return {0xE0, 0x37};
    return KeyBytes(k, false);
}

uint64_t DelayClocks(uint8_t typematic) {
    // Bits 5 and 6 select 1 to 4 quarters of a second. For 2Bh they hold 1, which gives two
    // quarters, or 500 ms.
    return (1 + ((typematic >> 5) & 3)) * vpc::kPitHz / 4;
}

// Period (8 + A) x 2^B x 4.17 ms, from the rate bits of the typematic byte.
uint64_t PeriodClocks(uint8_t typematic) {
    uint64_t a = typematic & 7, b = (typematic >> 3) & 3;
    // The multiplication comes before the division so that little is lost to rounding. For 2Bh, a
    // = 3 and b = 1, so the period is 11 x 2 x 4.17 ms = 91.74 ms, or 109462 clocks at 1193180 Hz.
    return (8 + a) * (1ull << b) * 417 * vpc::kPitHz / 100000;
}

// Queues bytes in the keyboard; true when one reached the empty output buffer.
bool QueueLocked(const std::vector<uint8_t>& bytes) {
    // The caller holds the machine lock and must raise IRQ1 after releasing it when the result is
    // true. An empty list is valid and just moves a waiting byte forward.
    vpc::KeyboardState& k = M().Keyboard;
    for (uint8_t b : bytes) k.Fifo.push_back(b);
    // An unread byte is never overwritten: new bytes wait in Fifo, and no interrupt is due until
    // the program has read port 60h.
    if (k.OutputFull || k.Fifo.empty()) return false;
    k.Output = k.Fifo.front();
    k.Fifo.pop_front();
    k.OutputFull = true;
    return true;
}

void Queue(const std::vector<uint8_t>& bytes) {
    bool raise;
    {
        Guard g(vpc::MachineLock());
        raise = QueueLocked(bytes);
    }
    // RaiseIrq can run the handler on this thread before it returns. Raising inside the block
    // above would keep the machine lock held for the whole handler and block other threads that
    // need it.
    if (raise) RaiseIrq(1);
}

bool PressOrRelease(const std::string& name, bool release) {
    int key = FindKey(name);
    if (key < 0) return false;
    const PcKey& k = kKeys[key];
    bool raise;
    {
        Guard g(vpc::MachineLock());
        vpc::KeyboardState& kb = M().Keyboard;
        raise = QueueLocked(KeyBytes(k, release));
        if (!release && !IsPause(k)) {
            kb.RepeatKey = key;
            kb.NextRepeat = M().Clocks + DelayClocks(kb.Typematic);
            kb.RepeatFrame = M().Frames;
        } else if (release && kb.RepeatKey == key) {
            kb.RepeatKey = -1;
            kb.NextRepeat = UINT64_MAX;
        }
    }
    if (raise) RaiseIrq(1);
    return true;
}

}  // namespace

namespace vpc {

uint8_t KeyboardReadData() {
    uint8_t value;
    bool raise = false;
    {
        Guard g(MachineLock());
        KeyboardState& k = M().Keyboard;
        // The value must be saved before QueueLocked, which may put the next byte in Output.
        // Reading with nothing new waiting returns the last byte again.
        value = k.Output;
        k.OutputFull = false;
        // Emptying the buffer lets the next queued byte in. When this read happens inside the IRQ1
        // handler, the new request stays latched until that line is acknowledged.
        raise = QueueLocked({});
    }
    if (raise) RaiseIrq(1);
    return value;
}

// Bit 0 output buffer full; bit 1 (input buffer full) is never set: the
// controller takes every byte at once. Bits 2 and 4: self-test passed, not
// inhibited.
uint8_t KeyboardReadStatus() {
    Guard g(MachineLock());
    return static_cast<uint8_t>(0x14 | (M().Keyboard.OutputFull ? 1 : 0));
}

void KeyboardWriteData(uint8_t value) {
    std::vector<uint8_t> answer{0xFA};
    {
        Guard g(MachineLock());
        KeyboardState& k = M().Keyboard;
        k.CommandLog.push_back(value);
        // A pending argument is tested before any command, so EDh sent after F3h is stored as a
        // typematic value and does not start an LED command.
        if (k.Expect == 0xED) {
            k.Leds = value & 7;
            k.Expect = 0;
        } else if (k.Expect == 0xF3) {
            k.Typematic = value & 0x7F;
            k.Expect = 0;
        } else if (value == 0xED || value == 0xF3) {
            // The command is remembered until the next byte arrives, and both bytes are answered
            // with FAh.
            k.Expect = value;
        } else if (value == 0xEE) {
            answer = {0xEE};  // echo
        } else if (value == 0xFF) {
            answer = {0xFA, 0xAA};  // reset and self-test passed
        }
    }
    // Answers share the queue with key bytes, so an answer arrives after any scancodes still
    // waiting.
    Queue(answer);
}

bool KeyExists(const std::string& name) { return FindKey(name) >= 0; }

uint64_t KeyboardNextRepeat() { return M().Keyboard.NextRepeat; }

void KeyboardRunRepeat() {
    bool raise = false;
    {
        Guard g(MachineLock());
        KeyboardState& k = M().Keyboard;
        if (k.RepeatKey < 0) return;
        k.NextRepeat += PeriodClocks(k.Typematic);
        const uint64_t frames = M().Frames;
        if (frames != 0 && frames == k.RepeatFrame) return;  // the program has not kept up
        k.RepeatFrame = frames;
        raise = QueueLocked(RepeatBytes(kKeys[k.RepeatKey]));
    }
    if (raise) RaiseIrq(1);
}

}  // namespace vpc

// The raw byte goes straight into the queue and leaves the repeat state alone, so a make code sent
// this way does not start repeating.
void KeyboardSendByte(uint8_t scancode) { Queue({scancode}); }

bool KeyboardPress(const std::string& name) { return PressOrRelease(name, false); }
bool KeyboardRelease(const std::string& name) { return PressOrRelease(name, true); }

// Returns a copy made under the lock, so the caller can read it while further bytes are being
// logged.
std::vector<uint8_t> KeyboardCommandLog() {
    Guard g(vpc::MachineLock());
    return M().Keyboard.CommandLog;
}

uint8_t KeyboardLeds() {
    Guard g(vpc::MachineLock());
    return M().Keyboard.Leds;
}

uint8_t KeyboardTypematic() {
    Guard g(vpc::MachineLock());
    return M().Keyboard.Typematic;
}
