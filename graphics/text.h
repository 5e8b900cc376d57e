// Text output with the current font `TextState` into `CurrentSurface`:
// the cursor and colour setters, home and vertical centring, drawing per
// depth, the six alignment modes and the three measures.
//
// Strings are zero-terminated bytes. Carriage return (13) sends the cursor to
// the clip window's start edge (left, or right for right-to-left fonts), line
// feed (10) also moves it down by the line step, TAB (9) moves it by the tab
// width times the space glyph's advance.
//
// Alignment modes: 0 at the cursor, 1 centred, 2 at the edge where reading
// starts, 3 at the edge where reading ends, 4 flush left, 5 flush right. The
// x given is the text's leftmost column (rightmost for right-to-left fonts).
#pragma once

#include "graphics/font.h"
#include "graphics/surface.h"

#include <cstdint>

void SetTextCursorColor(int32_t x, int32_t y, uint32_t colour);
void SetTextCursor(int32_t x, int32_t y);
void SetTextColor(uint32_t colour);

void HomeTextCursor();
void HomeTextCursorInView(const View* v);
int32_t TextCenterY();
int32_t TextCenterYInView(const View* v);

void DrawText8(const char* s);
void DrawText16(const char* s);
void DrawTextAt8(int32_t x, int32_t y, const char* s);
void DrawTextAt16(int32_t x, int32_t y, const char* s);
int32_t DrawTextAligned8(const char* s, int32_t mode);
int32_t DrawTextAligned16(const char* s, int32_t mode);
int32_t DrawTextAlignedAtY8(int32_t y, const char* s, int32_t mode);
int32_t DrawTextAlignedAtY16(int32_t y, const char* s, int32_t mode);

// The toolkit's text entries: the caller has already narrowed the clip
// window; the view of CurrentSurface read at entry is set again afterwards.
// The view argument itself is not read.
int32_t DrawTextInView8(const View* v, const char* s, int32_t mode);
int32_t DrawTextInView16(const View* v, const char* s, int32_t mode);
int32_t DrawTextAtInView8(const View* v, int32_t x, int32_t y, const char* s);
int32_t DrawTextAtInView16(const View* v, int32_t x, int32_t y, const char* s);
int32_t DrawTextAlignedAtYInView8(const View* v, int32_t y, const char* s, int32_t mode);
int32_t DrawTextAlignedAtYInView16(const View* v, int32_t y, const char* s, int32_t mode);

int32_t TextAlignX(const char* s, int32_t mode);
int32_t TextAlignXInView(const View* v, const char* s, int32_t mode);

int32_t TextWidth(const char* s);
int32_t TextWidthN(const char* s, int32_t n);
int32_t TextFitCount(const char* s, int32_t width);
