/*
 * Checks the toolkit's string class without a window: buffer sizes, change tracking, parsing,
 * formatting, comparison, editing and splitting. Most tests are tables whose rows each build a
 * fresh String, so one row cannot affect the next. A modification sets the string's own changed
 * flag and, when an owner byte is attached, that byte as well; TakeChanged reads and clears the
 * string's flag. Operations that return a new String or list hand over a heap object, which the
 * tests hold in a unique_ptr or delete.
 */
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes a pointer because Split and Tokenize return their lists that way.
std::vector<std::string> Texts(StrList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back(list->Item(i)->Text);
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

// Size counts the terminating zero. A text alone gets at least 360 bytes, so 359 characters just
// fit and 360 need 361. A size given explicitly is used as it is unless the text needs more:
// "abcdef" with 3 gives 7. A copy is sized from the text, so the source's 1000 bytes are not
// carried over.
TEST(String, BufferSizes) {
    const std::string t359(359, 'x');
    const std::string t360(360, 'x');
    struct Row {
        const char* what;
        std::function<String*()> make;
        int32_t size;
    } rows[] = {
        {"default", [] { return new String(); }, 360},
        {"359 bytes", [&] { return new String(t359.c_str()); }, 360},
        {"360 bytes", [&] { return new String(t360.c_str()); }, 361},
        {"size 1024", [] { return new String(1024); }, 1024},
        {"size 0", [] { return new String(0); }, 1},
        {"text and larger size", [] { return new String("abc", 10); }, 10},
        {"text and smaller size", [] { return new String("abcdef", 3); }, 7},
        {"null text", [] { return new String(static_cast<const char*>(nullptr)); }, 360},
        {"copy", [] { String s("abcde", 1000); return new String(s); }, 360},
    };
    for (const Row& r : rows) {
        std::unique_ptr<String> s(r.make());
        EXPECT_EQ(s->Size, r.size) << r.what;
        EXPECT_EQ(s->OwnerChanged, nullptr) << r.what;
    }
}

TEST(String, ChangedFlags) {
    String fresh("abc");
    // Construction from a text does not count as a change; assignment does, and the second call
    // shows that the first one cleared the flag.
    EXPECT_EQ(fresh.TakeChanged(), 0);
    fresh = "x";
    EXPECT_EQ(fresh.TakeChanged(), 1);
    EXPECT_EQ(fresh.TakeChanged(), 0);

    uint8_t owner = 0;
    fresh.OwnerChanged = &owner;
    // A copy starts out changed and reports to the same owner byte as its source, so that byte
    // must outlive both. A concatenation also starts changed but has no owner.
    String copy(fresh);
    EXPECT_EQ(copy.Changed, 1);
    EXPECT_EQ(copy.OwnerChanged, &owner);
    String joined = fresh + "y";
    EXPECT_EQ(joined.Changed, 1);
    EXPECT_EQ(joined.OwnerChanged, nullptr);

    // Which operations count as modifications; the owner's byte follows Changed.
    struct Row {
        // The flag follows the kind of operation, not whether the text differs: assigning the same
        // text or appending a zero character sets it, while a deletion with nothing to delete does
        // not. TrimNewline and Tokenize can shorten the text yet leave the flag down. The trim row
        // clears both flags after its own append, so that only the trim is measured.
        const char* what;
        std::function<void(String&)> op;
        bool changes;
    } rows[] = {
        {"assign text", [](String& s) { s = "q"; }, true},
        {"assign same text", [](String& s) { s = "abc"; }, true},
        {"append char 0", [](String& s) { s += '\0'; }, true},
        {"append int", [](String& s) { s += 5; }, true},
        {"delete at", [](String& s) { s.DeleteAt(0); }, true},
        {"delete at end", [](String& s) { s.DeleteAt(3); }, false},
        {"delete before 0", [](String& s) { s.DeleteBefore(0); }, false},
        {"put char", [](String& s) { s.PutChar(1, 'z', 1); }, true},
        {"put char 0", [](String& s) { s.PutChar(1, 0, 1); }, false},
        {"trim newline", [](String& s) { s += "\r\n"; s.TakeChanged(); *s.OwnerChanged = 0; s.TrimNewline(); }, false},
        {"tokenize", [](String& s) { delete s.Tokenize(1, 'b'); }, false},
        {"split", [](String& s) { delete s.Split('b'); }, false},
        {"substring", [](String& s) { delete s.Substring(0, 2); }, false},
    };
    for (const Row& r : rows) {
        // Declared before the string that stores its address, so it is destroyed after it.
        uint8_t flag = 0;
        String s("abc");
        s.OwnerChanged = &flag;
        r.op(s);
        EXPECT_EQ(s.TakeChanged(), r.changes ? 1 : 0) << r.what;
        EXPECT_EQ(flag, r.changes ? 1 : 0) << r.what;
    }
}

TEST(String, FindChar) {
    String s("a,b,c");
    EXPECT_EQ(s.FindChar(',', 0), 1);
    EXPECT_EQ(s.FindChar(',', 2), 3);
    EXPECT_EQ(s.FindChar(',', 4), -1);
    // A start outside the text finds nothing rather than being moved inside: -1 misses the 'a' at
    // 0, and 5 is the length. The terminating zero is not found either.
    EXPECT_EQ(s.FindChar('a', -1), -1);
    EXPECT_EQ(s.FindChar('c', 5), -1);
    EXPECT_EQ(s.FindChar('\0', 0), -1);
}

// Leading white space and one sign are accepted, then digits up to the first other character. The
// sign must touch the digits, so "- 5" gives 0. Values out of range stop at the nearest limit:
// 2147483648 is one too many and gives INT32_MAX.
TEST(String, ParsesIntegersClamped) {
    struct Row {
        const char* text;
        int32_t value;
    } rows[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" \t\n-42", -42},
        {"+7", 7},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"0007", 7},
        {"1,5", 1},
    };
    for (const Row& r : rows) EXPECT_EQ(String(r.text).ToInt(), r.value) << r.text;
}

// The decimal point is a dot, so "1,5" stops at 1. An exponent without digits is ignored ("1e" is
// 1), and hexadecimal, "inf" and "nan" are not recognised, so "0x1A" gives its leading 0. The
// comparison is exact: "0.1" must give the same double as the literal.
TEST(String, ParsesFloatingPointNumbers) {
    struct Row {
        const char* text;
        double value;
    } rows[] = {
        {"1.5e3x", 1500.0},
        {"abc", 0.0},
        {" -2.25", -2.25},
        {"+.5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"1e", 1.0},
        {"1e+2", 100.0},
        {"2E-1", 0.2},
        {"0x1A", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"1,5", 1.0},
        {"0.1", 0.1},
    };
    for (const Row& r : rows) EXPECT_EQ(String(r.text).ToDouble(), r.value) << r.text;
    EXPECT_EQ(String("1e999").ToDouble(), HUGE_VAL);
    EXPECT_EQ(String("-1e999").ToDouble(), -HUGE_VAL);

    // These conversions go through the floating-point form, so they drop the fraction towards zero
    // and accept exponents, then clamp to the target type. The unsigned one turns a negative
    // number into 0.
    EXPECT_EQ(String("-2.9").ToIntTrunc(), -2);
    EXPECT_EQ(String("1e20").ToIntTrunc(), INT32_MAX);
    EXPECT_EQ(String("-1e20").ToIntTrunc(), INT32_MIN);
    EXPECT_EQ(String("123456789012.7").ToLongLong(), 123456789012LL);
    EXPECT_EQ(String("1e30").ToLongLong(), INT64_MAX);
    EXPECT_EQ(String("123.9").ToULongLong(), 123u);
    EXPECT_EQ(String("-5").ToULongLong(), 0u);
    EXPECT_EQ(String("1e30").ToULongLong(), UINT64_MAX);
}

TEST(String, TextFormsOfValues) {
    // Each value's form, as an assignment, an append and both concatenations.
    struct Row {
        const char* what;
        std::function<void(String&)> assign;
        std::function<void(String&)> append;
        std::function<String(const String&)> right;
        std::function<String(const String&)> left;
        std::string form;
    };
// The macro pastes the value expression into four lambdas, so each operator overload is chosen by
// the expression's own type, such as char or uint32_t. Storing the values in a common type would
// lose that.
#define ZOLT_ROW(what, v, form) \
    {what, [](String& s) { s = v; }, [](String& s) { s += v; }, \
     [](const String& s) { return s + v; }, [](const String& s) { return v + s; }, form}
    const Row rows[] = {
        ZOLT_ROW("double", 2.5, "2.500000"),
        ZOLT_ROW("double rounded", 2.0 / 3.0, "0.666667"),
        ZOLT_ROW("small negative double", -0.0000004, "-0.000000"),
        ZOLT_ROW("large double", 1e20, "100000000000000000000.000000"),
        ZOLT_ROW("int32", int32_t(-5), "-5"),
        ZOLT_ROW("int32 min", int32_t(INT32_MIN), "-2147483648"),
        ZOLT_ROW("uint32", uint32_t(4294967295u), "4294967295"),
        ZOLT_ROW("int64", int64_t(INT64_MIN), "-9223372036854775808"),
        ZOLT_ROW("uint64", uint64_t(UINT64_MAX), "18446744073709551615"),
        ZOLT_ROW("char", 'x', "x"),
        ZOLT_ROW("char 0", '\0', ""),
        ZOLT_ROW("text", "txt", "txt"),
        ZOLT_ROW("string", String("str"), "str"),
    };
#undef ZOLT_ROW
    for (const Row& r : rows) {
        // The initial "<" shows whether an operation replaces the text or adds to it, and on which
        // side.
        String s("<");
        r.assign(s);
        EXPECT_EQ(std::string(s.Text), r.form) << r.what;
        String t("<");
        r.append(t);
        EXPECT_EQ(std::string(t.Text), "<" + r.form) << r.what;
        String base("<");
        EXPECT_EQ(std::string(r.right(base).Text), "<" + r.form) << r.what;
        EXPECT_EQ(std::string(r.left(base).Text), r.form + "<") << r.what;
        // Concatenation must leave its operand as it was.
        EXPECT_STREQ(base.Text, "<") << r.what;
    }
}

// The first differing byte decides, taken as unsigned: "\x80" ranks above "z", which signed
// characters would reverse. If one text is the start of the other, the shorter is less.
TEST(String, ComparesUnsignedBytes) {
    struct Row {
        const char* a;
        const char* b;
        int order;  // sign of a against b
    } rows[] = {
        {"abc", "abd", -1}, {"ab", "abc", -1}, {"abc", "abc", 0}, {"", "", 0},
        {"", "a", -1},      {"\x80", "z", 1},  {"a", "A", 1},     {"b", "a\xff", 1},
    };
    for (const Row& r : rows) {
        String a(r.a);
        String b(r.b);
        // All six operators follow from this one sign, once against a String and once against a
        // plain C text.
        const int o = r.order;
        EXPECT_EQ(a == b, o == 0) << r.a << " " << r.b;
        EXPECT_EQ(a != b, o != 0) << r.a << " " << r.b;
        EXPECT_EQ(a < b, o < 0) << r.a << " " << r.b;
        EXPECT_EQ(a <= b, o <= 0) << r.a << " " << r.b;
        EXPECT_EQ(a > b, o > 0) << r.a << " " << r.b;
        EXPECT_EQ(a >= b, o >= 0) << r.a << " " << r.b;
        EXPECT_EQ(a == r.b, o == 0) << r.a << " " << r.b;
        EXPECT_EQ(a != r.b, o != 0) << r.a << " " << r.b;
        EXPECT_EQ(a < r.b, o < 0) << r.a << " " << r.b;
        EXPECT_EQ(a <= r.b, o <= 0) << r.a << " " << r.b;
        EXPECT_EQ(a > r.b, o > 0) << r.a << " " << r.b;
        EXPECT_EQ(a >= r.b, o >= 0) << r.a << " " << r.b;
    }
}

// A negative position or one past the end means the end, so DeleteBefore at 5 or -7 removes the
// "c" of "abc". DeleteAt at the end has nothing to remove. The result is the new cursor: one
// further after a character is put, one back after a deletion before it. Overwriting at the end
// appends, and a zero character changes nothing.
TEST(String, CursorEditing) {
    enum Op { kDeleteAt, kDeleteBefore, kPut, kInsert };
    struct Row {
        const char* text;
        Op op;
        int32_t position;
        char c;
        const char* result;
        int32_t cursor;
    } rows[] = {
        {"abc", kDeleteAt, 1, 0, "ac", 1},
        {"abc", kDeleteAt, 3, 0, "abc", 3},
        {"abc", kDeleteAt, -1, 0, "abc", 3},
        {"", kDeleteAt, 0, 0, "", 0},
        {"abc", kDeleteBefore, 5, 0, "ab", 2},
        {"abc", kDeleteBefore, 1, 0, "bc", 0},
        {"abc", kDeleteBefore, 0, 0, "abc", 0},
        {"abc", kDeleteBefore, -7, 0, "ab", 2},
        {"", kDeleteBefore, 4, 0, "", 0},
        {"abc", kInsert, 1, 'X', "aXbc", 2},
        {"abc", kPut, 1, 'X', "aXc", 2},
        {"abc", kPut, 3, 'X', "abcX", 4},
        {"abc", kInsert, -1, 'X', "abcX", 4},
        {"abc", kInsert, 0, 'X', "Xabc", 1},
        {"abc", kInsert, 1, 0, "abc", 1},
        {"", kPut, 9, 'X', "X", 1},
    };
    for (const Row& r : rows) {
        String s(r.text);
        int32_t cursor = 0;
        switch (r.op) {
            case kDeleteAt: cursor = s.DeleteAt(r.position); break;
            case kDeleteBefore: cursor = s.DeleteBefore(r.position); break;
            // The last argument selects the mode: 0 overwrites, 1 inserts.
            case kPut: cursor = s.PutChar(r.position, r.c, 0); break;
            case kInsert: cursor = s.PutChar(r.position, r.c, 1); break;
        }
        EXPECT_STREQ(s.Text, r.result) << r.text << " op " << r.op << " at " << r.position;
        EXPECT_EQ(cursor, r.cursor) << r.text << " op " << r.op << " at " << r.position;
    }
}

TEST(String, GrowsWhenAChangeNeedsMore) {
    String typed;
    std::string expect;
    for (int i = 0; i < 1000; ++i) {
        char c = static_cast<char>('a' + i % 26);
        // Every third character goes to the front and the others to index i, which is the current
        // length, so growth is tested for both shifting and appending.
        typed.PutChar(i % 3 ? i : 0, c, 1);
        expect.insert(i % 3 ? i : 0, 1, c);
    }
    EXPECT_EQ(std::string(typed.Text), expect);
    // 1000 characters plus the terminating zero.
    EXPECT_GE(typed.Size, 1001);

    String path("c:/");
    const std::string longName(5000, 'n');
    path += longName.c_str();
    EXPECT_EQ(path.Length(), 5003);
    path = longName.c_str();
    EXPECT_EQ(std::string(path.Text), longName);

    // Four bytes hold three characters, so the assignment must enlarge the buffer.
    String fixed(4);
    fixed = "abcdefgh";
    EXPECT_STREQ(fixed.Text, "abcdefgh");
    // 1e300 has 301 digits before the point, then the point and six decimals: 308.
    fixed = 1e300;  // a "%f" form of 308 characters
    EXPECT_EQ(fixed.Length(), 308);
}

TEST(String, SelfAssignmentAndSelfAppend) {
    String s("abc");
    String& same = s;
    s = same;
    EXPECT_STREQ(s.Text, "abc");
    s += same;
    EXPECT_STREQ(s.Text, "abcabc");
    // Source and destination overlap in one buffer: from index 2, "abcabc" reads "cabc". The tail
    // must be moved without being overwritten first.
    s = s.Text + 2;  // a tail of its own text
    EXPECT_STREQ(s.Text, "cabc");

    const std::string big(300, 'b');
    String g(big.c_str());
    // 600 characters do not fit in 360 bytes, and the source is the buffer being replaced, so it
    // must be read before it is released.
    g += g;  // needs a larger buffer
    EXPECT_EQ(std::string(g.Text), big + big);
    // The pointer refers to the last 100 of 600 characters, which gives 700.
    g += g.Text + 500;
    EXPECT_EQ(g.Length(), 700);
    EXPECT_EQ(std::string(g.Text), std::string(700, 'b'));
    String joined = g + g;
    EXPECT_EQ(joined.Length(), 1400);
}

TEST(String, Substring) {
    struct Row {
        const char* text;
        int32_t start;
        int32_t count;
        const char* result;
    } rows[] = {
        {"hello", 2, 100, "llo"}, {"hello", 5, 1, ""}, {"hello", -1, 2, ""},
        {"hello", 1, 0, ""},      {"hello", 1, -3, ""}, {"", 0, 1, ""},
        {"hello", 0, 5, "hello"}, {"hello", 4, 1, "o"},
    };
    for (const Row& r : rows) {
        // The source is a temporary that is gone after this statement, so the result must own its
        // text. A count past the end is cut short; a bad start or count gives an empty String, not
        // null.
        std::unique_ptr<String> s(String(r.text).Substring(r.start, r.count));
        EXPECT_STREQ(s->Text, r.result) << r.text << " " << r.start << " " << r.count;
        EXPECT_EQ(s->Size, 360);
    }
}

// Takes the text between the first opening mark at or after the start and its matching close,
// counting nested pairs: "x[a[b]c]y" gives "a[b]c". A close before any opening is passed over. An
// unclosed pair, equal marks or a start outside the text give an empty string.
TEST(String, Bracketed) {
    struct Row {
        const char* text;
        int32_t start;
        char open;
        char close;
        const char* result;
    } rows[] = {
        {"x[a[b]c]y", 0, '[', ']', "a[b]c"},
        {"[abc", 0, '[', ']', ""},
        {"[]", 0, '[', ']', ""},
        {"[a]b[c]", 1, '[', ']', "c"},
        {"a]b[c]", 0, '[', ']', "c"},
        {"|a|", 0, '|', '|', ""},
        {"[a]", 3, '[', ']', ""},
        {"[a]", -1, '[', ']', ""},
        {"[SmoothZoom] ", 0, '[', ']', "SmoothZoom"},
    };
    for (const Row& r : rows) {
        std::unique_ptr<String> s(String(r.text).Bracketed(r.start, r.open, r.close));
        EXPECT_STREQ(s->Text, r.result) << r.text;
    }
}

TEST(String, SplitAndTokenize) {
    // A separator at the very end adds no part, so "a,b," gives two, but empty parts elsewhere are
    // kept. An empty text still gives one empty part.
    struct SplitRow {
        const char* text;
        Strings parts;
    } splits[] = {
        {"", {""}},          {"a,b,", {"a", "b"}}, {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},   {"abc", {"abc"}},      {",", {""}},
        {"1,1.5,3", {"1", "1.5", "3"}},
    };
    for (const SplitRow& r : splits) {
        String s(r.text);
        std::unique_ptr<StrList> list(s.Split(','));
        EXPECT_EQ(Texts(list.get()), r.parts) << r.text;
        EXPECT_STREQ(s.Text, r.text);
    }

    // A positive n makes the first n characters a part of their own, separators included, and the
    // rest is split: "abc,d" with 2 gives "ab", "c", "d". Unlike Split, a final separator adds an
    // empty part and an empty text gives none. The source is cut at the first separator from n on,
    // so "abc,d" becomes "abc", while "a,cd" has none there and stays whole.
    struct TokenRow {
        const char* text;
        int32_t n;
        Strings parts;
        const char* left;  // the source's text afterwards
    } tokens[] = {
        {"", 2, {}, ""},
        {"ab,cd,,e", 0, {"ab", "cd", "", "e"}, "ab"},
        {"ab,cd", -3, {"ab", "cd"}, "ab"},
        {"abc,d", 2, {"ab", "c", "d"}, "abc"},
        {"a,cd", 2, {"a,", "cd"}, "a,cd"},
        {"abc", 5, {"abc"}, "abc"},
        {"abc", 3, {"abc"}, "abc"},
        {"a,b,", 0, {"a", "b", ""}, "a"},
    };
    for (const TokenRow& r : tokens) {
        String s(r.text);
        std::unique_ptr<StrList> list(s.Tokenize(r.n, ','));
        EXPECT_EQ(Texts(list.get()), r.parts) << r.text << " " << r.n;
        EXPECT_STREQ(s.Text, r.left) << r.text << " " << r.n;
    }
}

// Only the run of '\r' and '\n' at the end goes; those inside the text stay. The result is the
// index of the last character left, or -1 when nothing remains: "a\nb\n\n" keeps three characters
// and gives 2.
TEST(String, TrimNewline) {
    struct Row {
        const char* text;
        const char* result;
        int32_t last;
    } rows[] = {
        {"abc\r\n", "abc", 2}, {"\r\n", "", -1}, {"abc", "abc", 2},
        {"a\nb\n\n", "a\nb", 2}, {"", "", -1}, {"a\r\rb\r", "a\r\rb", 3},
    };
    for (const Row& r : rows) {
        String s(r.text);
        EXPECT_EQ(s.TrimNewline(), r.last) << r.text;
        EXPECT_STREQ(s.Text, r.result);
    }
}
