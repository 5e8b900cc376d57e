/*
 * Stores text in a growing heap buffer and builds editing, comparing and splitting on top of it.
 * Assignments and appends run through AssignBytes or AppendBytes into Store, which does the
 * growing, and then MarkChanged, which raises the flags. Concatenation goes through Join instead
 * and leaves its operands alone. The length is not stored but found by scanning for the zero byte,
 * so each edit has to leave a terminator in place. Substring, Bracketed, Split and Tokenize hand
 * back new heap objects.
 */
#include "gui/text_string.h"

#include "gui/strlist.h"

#include <cstring>
#include <new>

namespace {

// A null pointer counts as an empty text. The copies elsewhere test the length before calling
// memcpy, so a null source is never passed to it.
size_t TextLength(const char* text) { return text ? std::strlen(text) : 0; }

int Compare(const char* a, const char* b) {
    // strcmp compares bytes as unsigned char values.
    return std::strcmp(a ? a : "", b ? b : "");
}

// Positions are unsigned: anything beyond the length, negatives included,
// means the end of the text.
size_t ClampPosition(int32_t position, size_t length) {
    // The cast turns -1 into 4294967295, which is above any length, so one comparison catches both
    // negative and too large positions.
    uint32_t p = static_cast<uint32_t>(position);
    return p > length ? length : p;
}

}  // namespace

// Rejects lengths whose terminator would push the size past int32, since Size is an int32_t. A
// length of 359 gives 360 bytes, and 360 gives 361.
int32_t String::FitSize(size_t length) {
    if (length >= static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
    size_t need = length + 1;
    return static_cast<int32_t>(need < DefaultCapacity ? DefaultCapacity : need);
}

// The source needs no terminator, so pieces can be cut from the middle of another text.
String* String::FromBytes(const char* p, size_t n) {
    String* s = new String(FitSize(n));
    if (n) std::memcpy(s->Text, p, n);
    s->Text[n] = 0;
    return s;
}

String String::Join(const char* a, size_t na, const char* b, size_t nb) {
    // Each length is checked alone first so that the sum cannot wrap, even with a 32-bit size_t;
    // FitSize then judges the sum.
    if (na > static_cast<size_t>(INT32_MAX) || nb > static_cast<size_t>(INT32_MAX))
        throw std::bad_alloc();
    String r(FitSize(na + nb));
    if (na) std::memcpy(r.Text, a, na);
    if (nb) std::memcpy(r.Text + na, b, nb);
    r.Text[na + nb] = 0;
    r.Changed = 1;
    return r;
}

String::String() : Text(new char[DefaultCapacity]), Size(DefaultCapacity) { Text[0] = 0; }

String::String(const char* text) : String(text, FitSize(TextLength(text))) {}

String::String(int32_t size) {
    Size = size < 1 ? 1 : size;
    Text = new char[Size];
    Text[0] = 0;
}

// The requested size is only a minimum: "abc" with size 2 still gets 4 bytes.
String::String(const char* text, int32_t size) {
    size_t n = TextLength(text);
    FitSize(n);  // refuses lengths beyond the int32 range
    int32_t need = static_cast<int32_t>(n + 1);
    Size = size > need ? size : need;
    Text = new char[Size];
    if (n) std::memcpy(Text, text, n);
    Text[n] = 0;
}

// The copy shares the owner pointer, so later changes to the copy set the same owner byte, which
// must outlive both strings. Copying does not set that byte itself. The buffer is sized for the
// text, not taken from other.Size.
String::String(const String& other) : Changed(1), OwnerChanged(other.OwnerChanged) {
    size_t n = other.Length();
    Size = FitSize(n);
    Text = new char[Size];
    std::memcpy(Text, other.Text, n);
    Text[n] = 0;
}

String::~String() { delete[] Text; }

// Scans the text on each call, so bytes written straight into Text are counted, and a zero byte
// placed in the middle shortens the text.
int32_t String::Length() const { return static_cast<int32_t>(std::strlen(Text)); }

// Reading clears the flag, so one change is reported to one caller only. The owner's byte is left
// as it is.
int32_t String::TakeChanged() {
    int32_t c = Changed;
    Changed = 0;
    return c;
}

// The result counts from the beginning of the text, not from start. The terminator lies outside
// the searched range, so looking for a zero byte gives -1.
int32_t String::FindChar(char c, int32_t start) const {
    int32_t len = Length();
    if (start < 0 || start >= len) return -1;
    const void* hit = std::memchr(Text + start, c, static_cast<size_t>(len - start));
    return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - Text) : -1;
}

void String::MarkChanged() {
    Changed = 1;
    if (OwnerChanged) *OwnerChanged = 1;
}

// Writes n bytes of src at position `at` and ends the text after them. The
// buffer grows when it is too small; src may point into this string's own
// buffer (the old buffer stays alive until the new one holds the copy).
void String::Store(size_t at, const char* src, size_t n) {
    // Subtracting on the right side avoids an overflow that at + n could have.
    if (at > static_cast<size_t>(INT32_MAX) || n > static_cast<size_t>(INT32_MAX) - at)
        throw std::bad_alloc();
    size_t need = at + n + 1;
    if (need > static_cast<size_t>(Size)) {
        // Growing by half keeps repeated small appends from reallocating each time: a full
        // 360-byte buffer becomes 540, or exactly need if that is more.
        size_t grown = static_cast<size_t>(Size) + static_cast<size_t>(Size) / 2;
        size_t size = grown > need ? grown : need;
        // Near the int32 limit the extra room is given up before the request is refused.
        if (size > static_cast<size_t>(INT32_MAX)) size = need;
        if (size > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
        char* grownText = new char[size];
        // Only the bytes before at are carried over; whatever followed is dropped, just as the
        // terminator cuts it off in the branch without growth.
        std::memcpy(grownText, Text, at);
        if (n) std::memcpy(grownText + at, src, n);
        grownText[at + n] = 0;
        delete[] Text;
        Text = grownText;
        Size = static_cast<int32_t>(size);
        return;
    }
    // memmove, because src may overlap the destination when a string is given part of itself.
    if (n) std::memmove(Text + at, src, n);
    Text[at + n] = 0;
}

// Raises the flags even if the new text equals the old one.
String& String::AssignBytes(const char* src, size_t n) {
    Store(0, src, n);
    MarkChanged();
    return *this;
}

String& String::AppendBytes(const char* src, size_t n) {
    Store(static_cast<size_t>(Length()), src, n);
    MarkChanged();
    return *this;
}

// Takes over the text only: this string keeps its own OwnerChanged, and its buffer never shrinks.
String& String::operator=(const String& other) { return AssignBytes(other.Text, other.Length()); }
String& String::operator=(const char* text) { return AssignBytes(text, TextLength(text)); }
// A zero character counts as no character, so assigning it empties the text.
String& String::operator=(char c) { return AssignBytes(&c, c ? 1 : 0); }
String& String::operator+=(const String& other) { return AppendBytes(other.Text, other.Length()); }
String& String::operator+=(const char* text) { return AppendBytes(text, TextLength(text)); }
String& String::operator+=(char c) { return AppendBytes(&c, c ? 1 : 0); }

int String::operator==(const String& o) const { return Compare(Text, o.Text) == 0; }
int String::operator!=(const String& o) const { return Compare(Text, o.Text) != 0; }
int String::operator<(const String& o) const { return Compare(Text, o.Text) < 0; }
int String::operator<=(const String& o) const { return Compare(Text, o.Text) <= 0; }
int String::operator>(const String& o) const { return Compare(Text, o.Text) > 0; }
int String::operator>=(const String& o) const { return Compare(Text, o.Text) >= 0; }
int String::operator==(const char* t) const { return Compare(Text, t) == 0; }
int String::operator!=(const char* t) const { return Compare(Text, t) != 0; }
int String::operator<(const char* t) const { return Compare(Text, t) < 0; }
int String::operator<=(const char* t) const { return Compare(Text, t) <= 0; }
int String::operator>(const char* t) const { return Compare(Text, t) > 0; }
int String::operator>=(const char* t) const { return Compare(Text, t) >= 0; }

String operator+(const String& a, const String& b) {
    return String::Join(a.Text, a.Length(), b.Text, b.Length());
}
String operator+(const String& a, const char* b) {
    return String::Join(a.Text, a.Length(), b, TextLength(b));
}
String operator+(const char* a, const String& b) {
    return String::Join(a, TextLength(a), b.Text, b.Length());
}
String operator+(const String& a, char b) { return String::Join(a.Text, a.Length(), &b, b ? 1 : 0); }
String operator+(char a, const String& b) { return String::Join(&a, a ? 1 : 0, b.Text, b.Length()); }

// The cursor stays where it was, clamped to the text. At the end there is nothing to delete and
// the flags stay untouched.
int32_t String::DeleteAt(int32_t position) {
    size_t len = Length();
    size_t p = ClampPosition(position, len);
    if (p < len) {
        std::memmove(Text + p, Text + p + 1, len - p);  // the terminator moves too
        MarkChanged();
    }
    return static_cast<int32_t>(p);
}

int32_t String::DeleteBefore(int32_t position) {
    size_t len = Length();
    size_t p = ClampPosition(position, len);
    if (p == 0 || len == 0) return static_cast<int32_t>(p);
    // The count covers the tail and its terminator: in "abcd" at position 2, three bytes move down
    // to index 1, leaving "acd" and cursor 1.
    std::memmove(Text + p - 1, Text + p, len - p + 1);
    MarkChanged();
    return static_cast<int32_t>(p - 1);
}

// At the end of the text the character is appended in both modes; elsewhere insert chooses between
// shifting the tail and replacing one byte. A zero character is ignored, as it would cut the text.
int32_t String::PutChar(int32_t position, char c, int32_t insert) {
    size_t len = Length();
    size_t p = ClampPosition(position, len);
    if (c == 0) return static_cast<int32_t>(p);
    if (p == len) {
        Store(len, &c, 1);
    } else if (insert) {
        // Make room for one more byte, then shift the tail (terminator included).
        Store(len, "", 1);
        // Text is read again here because Store may have replaced the buffer. Inserting 'c' into
        // "abd" at 2 moves "d" to index 3, and the terminator goes to index 4.
        std::memmove(Text + p + 1, Text + p, len - p);
        Text[len + 1] = 0;
        Text[p] = c;
    } else {
        Text[p] = c;
    }
    MarkChanged();
    return static_cast<int32_t>(p + 1);
}

String* String::Substring(int32_t start, int32_t count) const {
    int32_t len = Length();
    if (start < 0 || start >= len || count <= 0) return new String();
    // Comparing with len - start avoids the overflow that start + count could cause for a huge
    // count.
    int32_t n = count < len - start ? count : len - start;
    return FromBytes(Text + start, static_cast<size_t>(n));
}

// Returns what lies inside the first outermost pair, nested pairs included: "x(a(b)c)" gives
// "a(b)c". Closers before any opener are skipped, and an unclosed pair gives an empty string.
String* String::Bracketed(int32_t start, char open, char close) const {
    int32_t len = Length();
    if (start < 0 || start >= len) return new String();
    int32_t depth = 0;
    int32_t opening = -1;
    for (int32_t i = start; i < len; ++i) {
        if (Text[i] == open) {
            if (++depth == 1) opening = i;
        } else if (Text[i] == close && depth > 0) {
            if (--depth == 0) return Substring(opening + 1, i - opening - 1);
        }
    }
    return new String();
}

// Adjacent separators give empty pieces, but a trailing one does not: "a,,b," gives "a", "" and
// "b". An empty text gives one empty piece.
StrList* String::Split(char separator) const {
    StrList* list = new StrList();
    int32_t len = Length();
    if (len == 0) {
        list->Add("");
        return list;
    }
    int32_t i = 0;
    for (;;) {
        int32_t j = FindChar(separator, i);
        if (j < 0) {
            list->AddString(FromBytes(Text + i, static_cast<size_t>(len - i)));
            return list;
        }
        list->AddString(FromBytes(Text + i, static_cast<size_t>(j - i)));
        i = j + 1;
        if (i >= len) return list;
    }
}

// A positive n makes the first n characters a piece of their own, delimiters included; the rest is
// cut at each delimiter. For "abc,d" with n 2 and a comma the pieces are "ab", "c" and "d", and
// this text then reads "abc".
StrList* String::Tokenize(int32_t n, char delimiter) {
    StrList* list = new StrList();
    int32_t len = Length();
    if (len == 0) return list;
    if (n > 0) {
        list->AddString(Substring(0, n));
        if (n >= len) return list;
    }
    int32_t from = n > 0 ? n : 0;
    // Runs to the length taken at the start, because the zeros written below would make a fresh
    // Length() stop at the first cut.
    for (int32_t k = from; k < len; ++k) {
        if (Text[k] != delimiter) continue;
        list->AddString(FromBytes(Text + from, static_cast<size_t>(k - from)));
        Text[k] = 0;
        from = k + 1;
    }
    // Added even when nothing is left, so a trailing delimiter gives an empty last piece, unlike
    // in Split.
    list->AddString(FromBytes(Text + from, static_cast<size_t>(len - from)));
    return list;
}

// Strips any run of carriage returns and line feeds at the end and returns the index of the last
// character kept, or -1 if none remains.
int32_t String::TrimNewline() {
    int32_t i = Length() - 1;
    while (i >= 0 && (Text[i] == 13 || Text[i] == 10)) Text[i--] = 0;
    return i;
}
