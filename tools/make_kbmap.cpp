// Writes "azertfr.map": the French AZERTY layout as a keyboard map whose
// characters are ISO-8859-1 bytes, the character set of the interface font.
// Key codes are physical positions (scan code set 1; 80h + code after E0h).
//
// usage: make_kbmap <output file>
#include "tools/kbmap_writer.h"

#include <cstdio>

namespace {

// KeyFlags bits the conditions use.
constexpr uint32_t kCtrl = 1u << 2;
constexpr uint32_t kAlt = 1u << 3;
constexpr uint32_t kNumLock = 1u << 5;
constexpr uint32_t kCapsLock = 1u << 6;
constexpr uint32_t kLeftAlt = 1u << 9;
constexpr uint32_t kRightAlt = 1u << 25;
constexpr uint32_t kShift = 1u << 31;

// Ctrl and Alt combinations are commands, not text; AltGr is right Alt.
constexpr uint32_t kCommand = kCtrl | kAlt;

using Pairs = std::vector<std::pair<uint8_t, uint8_t>>;

// Letters by physical key, lower case; Caps Lock inverts Shift for them.
const Pairs kLetters = {
    {0x10, 'a'}, {0x11, 'z'}, {0x12, 'e'}, {0x13, 'r'}, {0x14, 't'}, {0x15, 'y'},
    {0x16, 'u'}, {0x17, 'i'}, {0x18, 'o'}, {0x19, 'p'}, {0x1E, 'q'}, {0x1F, 's'},
    {0x20, 'd'}, {0x21, 'f'}, {0x22, 'g'}, {0x23, 'h'}, {0x24, 'j'}, {0x25, 'k'},
    {0x26, 'l'}, {0x27, 'm'}, {0x2C, 'w'}, {0x2D, 'x'}, {0x2E, 'c'}, {0x2F, 'v'},
    {0x30, 'b'}, {0x31, 'n'},
};

// The other keys: {code, without Shift, with Shift}.
struct Shifted { uint8_t Code, Plain, Shift; };
const Shifted kSymbols[] = {
    {0x29, 0xB2, 0},    // ²
    {0x02, '&', '1'},   {0x03, 0xE9, '2'},  // é
    {0x04, '"', '3'},   {0x05, '\'', '4'},  {0x06, '(', '5'},  {0x07, '-', '6'},
    {0x08, 0xE8, '7'},  // è
    {0x09, '_', '8'},
    {0x0A, 0xE7, '9'},  // ç
    {0x0B, 0xE0, '0'},  // à
    {0x0C, ')', 0xB0},  // °
    {0x0D, '=', '+'},
    {0x1B, '$', 0xA3},  // £
    {0x28, 0xF9, '%'},  // ù
    {0x2B, '*', 0xB5},  // µ
    {0x56, '<', '>'},   {0x32, ',', '?'},   {0x33, ';', '.'},  {0x34, ':', '/'},
    {0x35, '!', 0xA7},  // §
    {0x39, ' ', ' '},
};

const Pairs kAltGr = {
    {0x03, '~'}, {0x04, '#'}, {0x05, '{'}, {0x06, '['}, {0x07, '|'}, {0x08, '`'},
    {0x09, '\\'}, {0x0A, '^'}, {0x0B, '@'}, {0x0C, ']'}, {0x0D, '}'}, {0x1B, 0xA4},  // ¤
};

// The keypad: digits while exactly one of Num Lock and Shift is in force.
const Pairs kPadDigits = {
    {0x47, '7'}, {0x48, '8'}, {0x49, '9'}, {0x4B, '4'}, {0x4C, '5'}, {0x4D, '6'},
    {0x4F, '1'}, {0x50, '2'}, {0x51, '3'}, {0x52, '0'}, {0x53, '.'},
};
const Pairs kPadOperators = {{0x37, '*'}, {0x4A, '-'}, {0x4E, '+'}, {0xB5, '/'}};

// Dead keys on the key right of P: ^ alone, diaeresis with Shift.
constexpr uint8_t kDeadKeyCode = 0x1A;
struct Accent { uint8_t Letter, Lower, Upper; };
const Accent kCircumflex[] = {
    {'a', 0xE2, 0xC2}, {'e', 0xEA, 0xCA}, {'i', 0xEE, 0xCE}, {'o', 0xF4, 0xD4}, {'u', 0xFB, 0xDB},
};
const Accent kDiaeresis[] = {
    {'a', 0xE4, 0xC4}, {'e', 0xEB, 0xCB}, {'i', 0xEF, 0xCF}, {'o', 0xF6, 0xD6},
    {'u', 0xFC, 0xDC}, {'y', 0xFF, 0},
};

uint8_t CodeOf(uint8_t letter) {
    for (const auto& [code, ch] : kLetters)
        if (ch == letter) return code;
    return 0;
}

KbMapSetSpec Set(uint32_t counted, uint32_t forbidden, uint32_t base, Pairs pairs) {
    return KbMapSetSpec{counted, forbidden, base, std::move(pairs)};
}

// Lower case applies with neither or both of Shift and Caps Lock, upper
// case with exactly one. Space after a dead key gives the accent itself.
template <size_t N>
KbMapDeadKeySpec DeadKey(uint32_t shiftBase, uint8_t accent, const Accent (&table)[N]) {
    Pairs lower = {{0x39, accent}}, upper = {{0x39, accent}};
    for (const Accent& a : table) {
        lower.push_back({CodeOf(a.Letter), a.Lower});
        if (a.Upper) upper.push_back({CodeOf(a.Letter), a.Upper});
    }
    KbMapDeadKeySpec d;
    d.Counted = kShift;
    d.Forbidden = kCommand;
    d.Base = shiftBase;
    d.Code = kDeadKeyCode;
    d.Character = accent;
    d.FollowUps = {Set(kShift | kCapsLock, kCommand, 1, lower),
                   Set(kShift | kCapsLock, kCommand, 0, upper)};
    return d;
}

std::vector<uint8_t> FrenchLayout() {
    Pairs lower = kLetters, upper, plain, shifted;
    for (const auto& [code, ch] : kLetters) upper.push_back({code, static_cast<uint8_t>(ch - 32)});
    for (const Shifted& s : kSymbols) {
        plain.push_back({s.Code, s.Plain});
        if (s.Shift) shifted.push_back({s.Code, s.Shift});
    }
    const std::vector<KbMapSetSpec> sets = {
        Set(kRightAlt, kCtrl | kLeftAlt, 0, kAltGr),
        Set(kShift | kCapsLock, kCommand, 1, lower),
        Set(kShift | kCapsLock, kCommand, 0, upper),
        Set(kShift, kCommand, 1, plain),
        Set(kShift, kCommand, 0, shifted),
        Set(kShift | kNumLock, kCommand, 0, kPadDigits),
        Set(0, kCommand, 1, kPadOperators),
    };
    const std::vector<KbMapDeadKeySpec> deadKeys = {
        DeadKey(1, '^', kCircumflex),
        DeadKey(0, 0xA8, kDiaeresis),  // ¨
    };
    return BuildKbMap(sets, deadKeys);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_kbmap <output file>\n");
        return 2;
    }
    const std::vector<uint8_t> map = FrenchLayout();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(map.data(), 1, map.size(), f) == map.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
