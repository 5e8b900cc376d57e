// String: the toolkit's text value. One heap buffer of bytes ended by a zero
// byte, a changed flag that widgets poll once per scan, and an optional
// pointer to an owner's changed byte. Also the number forms, parsing,
// byte-wise comparison, cursor editing and splitting the toolkit needs.
#pragma once

#include <cstddef>
#include <cstdint>

class StrList;

class String {
public:
    // A buffer sized to fit a text of length L has max(360, L + 1) bytes.
    static constexpr int32_t DefaultCapacity = 360;

    uint8_t Changed = 0;             // 1 after a modifying operation
    uint8_t* OwnerChanged = nullptr; // also set by every modifying operation
    char* Text = nullptr;            // the bytes before the first zero are the text
    int32_t Size = 0;                // bytes in Text's buffer; code writing into
                                     // Text directly takes this as its limit

    String();                                // empty, 360 bytes
    String(const char* text);                // copy, buffer sized to fit
    explicit String(int32_t size);           // empty, exactly size bytes (at least 1)
    String(const char* text, int32_t size);  // copy, max(size, length + 1) bytes
    String(const String& other);             // copy; Changed 1, owner pointer copied
    ~String();

    int32_t Length() const;
    int32_t TakeChanged();
    int32_t FindChar(char c, int32_t start) const;

    // Leading number of the text, read in the C locale; the text is not changed.
    int32_t ToInt() const;  // clamped to the int32 range
    double ToDouble() const;
    int32_t ToIntTrunc() const;
    int64_t ToLongLong() const;
    uint64_t ToULongLong() const;

    // Assignments and appends store into the buffer, which grows whenever the
    // new text needs more room. A string may be assigned or appended to itself.
    String& operator=(const String& other);
    String& operator=(const char* text);
    String& operator=(double v);
    String& operator=(int32_t v);
    String& operator=(uint32_t v);
    String& operator=(int64_t v);
    String& operator=(uint64_t v);
    String& operator=(char c);
    String& operator+=(const String& other);
    String& operator+=(const char* text);
    String& operator+=(double v);
    String& operator+=(int32_t v);
    String& operator+=(uint32_t v);
    String& operator+=(int64_t v);
    String& operator+=(uint64_t v);
    String& operator+=(char c);

    // Byte-wise comparison of unsigned values; 1 for true, 0 for false.
    int operator==(const String& o) const;
    int operator!=(const String& o) const;
    int operator<(const String& o) const;
    int operator<=(const String& o) const;
    int operator>(const String& o) const;
    int operator>=(const String& o) const;
    int operator==(const char* t) const;
    int operator!=(const char* t) const;
    int operator<(const char* t) const;
    int operator<=(const char* t) const;
    int operator>(const char* t) const;
    int operator>=(const char* t) const;

    // Cursor editing; a position beyond the length (negative ones included)
    // means the end. Each returns the new cursor position.
    int32_t DeleteAt(int32_t position);
    int32_t DeleteBefore(int32_t position);
    int32_t PutChar(int32_t position, char c, int32_t insert);

    // New heap objects that the caller deletes.
    String* Substring(int32_t start, int32_t count) const;
    String* Bracketed(int32_t start, char open, char close) const;
    StrList* Split(char separator) const;
    StrList* Tokenize(int32_t n, char delimiter);  // cuts this text in place

    int32_t TrimNewline();

    // Buffer size for a text of the given length: max(360, length + 1).
    static int32_t FitSize(size_t length);
    // A new heap String holding n bytes copied from p, sized to fit, flags clear.
    static String* FromBytes(const char* p, size_t n);
    // Concatenation: a new String holding a then b, sized to fit, Changed 1.
    static String Join(const char* a, size_t na, const char* b, size_t nb);

private:
    void Store(size_t at, const char* src, size_t n);
    void MarkChanged();
    String& AssignBytes(const char* src, size_t n);
    String& AppendBytes(const char* src, size_t n);
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, double b);
String operator+(double a, const String& b);
String operator+(const String& a, int32_t b);
String operator+(int32_t a, const String& b);
String operator+(const String& a, uint32_t b);
String operator+(uint32_t a, const String& b);
String operator+(const String& a, int64_t b);
String operator+(int64_t a, const String& b);
String operator+(const String& a, uint64_t b);
String operator+(uint64_t a, const String& b);
String operator+(const String& a, char b);
String operator+(char a, const String& b);
