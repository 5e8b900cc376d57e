// Number parsing and the text forms of numbers, independent of the locale.
#include "gui/text_string.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return; testing them
// directly keeps the current locale out of it.
bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Room for the longest "%f" form (a 309-digit integer part, sign, point, six
// digits) and every integer form.
constexpr size_t kNumberRoom = 400;

// Writes no terminating zero, so the returned length is the only mark of where the number ends.
// Six decimals are written even for whole values: 2.0 becomes "2.000000".
size_t FormatFixed(double v, char* buf) {
    auto r = std::to_chars(buf, buf + kNumberRoom, v, std::chars_format::fixed, 6);
    return static_cast<size_t>(r.ptr - buf);
}

template <typename T>
size_t FormatInteger(T v, char* buf) {
    auto r = std::to_chars(buf, buf + kNumberRoom, v);
    return static_cast<size_t>(r.ptr - buf);
}

// The overloads let the macro below call Format by value type alone: doubles get the fixed form,
// integers plain decimal digits.
size_t Format(double v, char* buf) { return FormatFixed(v, buf); }
size_t Format(int32_t v, char* buf) { return FormatInteger(v, buf); }
size_t Format(uint32_t v, char* buf) { return FormatInteger(v, buf); }
size_t Format(int64_t v, char* buf) { return FormatInteger(v, buf); }
size_t Format(uint64_t v, char* buf) { return FormatInteger(v, buf); }

// The value truncated toward zero, clamped to the range of T.
template <typename T>
T TruncateClamped(double d) {
    // NaN is the one value unequal to itself. It must leave here, because both range tests below
    // are false for it and the cast would be undefined.
    if (d != d) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    // For the 64-bit types the maximum has no exact double and rounds up, to 2^63 or 2^64. The
    // test below therefore needs >=: a value equal to hi is already out of range for the cast.
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (d <= lo) return std::numeric_limits<T>::min();
    if (d >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

// Created on the first call and kept for the life of the process, so parsing reads a point as the
// decimal separator whatever locale the program has set.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

// Reads leading digits and stops at the first other character: " -12px" gives -12, and a text
// without digits gives 0.
int32_t String::ToInt() const {
    const char* p = Text;
    while (IsSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t v = 0;
    // One above INT32_MAX, the magnitude of INT32_MIN, so that "-2147483648" survives the clamp.
    // Since v never exceeds this, v * 10 + 9 stays well inside int64.
    constexpr int64_t limit = static_cast<int64_t>(INT32_MAX) + 1;
    for (; IsDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > limit) v = limit;  // stays clamped; later digits cannot lower it
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double String::ToDouble() const {
    // Find the extent of [sign] digits [. digits] [e [sign] digits] first, so
    // that nothing else (hexadecimal, inf, nan) is ever taken as a number.
    const char* p = Text;
    while (IsSpace(*p)) ++p;
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    const char* q = p;
    size_t digits = 0;
    for (; IsDigit(*q); ++q) ++digits;
    if (*q == '.') {
        ++q;
        for (; IsDigit(*q); ++q) ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" are numbers, while "-" and
    // "." give 0.
    if (digits == 0) return 0.0;
    // An exponent counts only when at least one digit follows; otherwise q stays before the letter
    // and "2e+" reads as 2.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '-' || *e == '+') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            q = e;
        }
    }
    // The copy ends at q, which stops strtod_l from reading further: "0x10" is cut to "0" and
    // gives 0. It begins at start so that the sign is kept.
    std::string number(start, q);
    return strtod_l(number.c_str(), nullptr, CLocale());
}

int32_t String::ToIntTrunc() const { return TruncateClamped<int32_t>(ToDouble()); }
int64_t String::ToLongLong() const { return TruncateClamped<int64_t>(ToDouble()); }
uint64_t String::ToULongLong() const { return TruncateClamped<uint64_t>(ToDouble()); }

// The buffer holds no terminator, so each form passes on the length that Format returns. Format
// fills buf while the arguments are evaluated, before the called function reads it.
#define ZOLT_NUMBER_FORMS(T)                                                  \
    String& String::operator=(T v) {                                          \
        char buf[kNumberRoom];                                                \
        return AssignBytes(buf, Format(v, buf));                              \
    }                                                                         \
    String& String::operator+=(T v) {                                         \
        char buf[kNumberRoom];                                                \
        return AppendBytes(buf, Format(v, buf));                              \
    }                                                                         \
    String operator+(const String& a, T b) {                                  \
        char buf[kNumberRoom];                                                \
        return String::Join(a.Text, a.Length(), buf, Format(b, buf));         \
    }                                                                         \
    String operator+(T a, const String& b) {                                  \
        char buf[kNumberRoom];                                                \
        size_t n = Format(a, buf);                                            \
        return String::Join(buf, n, b.Text, b.Length());                      \
    }

ZOLT_NUMBER_FORMS(double)
ZOLT_NUMBER_FORMS(int32_t)
ZOLT_NUMBER_FORMS(uint32_t)
ZOLT_NUMBER_FORMS(int64_t)
ZOLT_NUMBER_FORMS(uint64_t)

#undef ZOLT_NUMBER_FORMS
