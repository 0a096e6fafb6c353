// The control's user texts (one table per process, translatable by the host), text conversions,
// fields of "|"-separated texts and the inch text of lengths. (The width of a text in the built-in
// stroke font, qd_sysfont_textwidth, is in pens/qd_stroke_font.h.)
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

// Ids of the text table: 11 "Ok", 12 "Cancel", 21 "Move", 22 "Rotate", 23 "Copy", 24 "Delete",
// 25 "Properties", 51 "Show first point|of the polyline", 61 "End poly", 62 "Close poly",
// 63 "Undo point", 64 "Cancel poly", 71 "End move", 72 "End rotate", 73 "End copy".
constexpr int QD_TEXT_MAX = 99; // characters of one text

// Replace the text with that id (narrow texts from the ANSI code page), cut to 99 characters; a
// null text stands for an empty one. 0, or -1 for an id not in the table (nothing changes).
KESTRUM_CAPI int qd_txt_init(int id, const char* text);
KESTRUM_CAPI int qd_wtxt_init(int id, const wchar_t* text);
// The text with that id (empty for another id) in a process-wide buffer that the next call of the
// same function overwrites: narrow in the ANSI code page, at most 297 bytes; wide, at most 108
// characters.
KESTRUM_CAPI const char* qd_text_get(int id);
KESTRUM_CAPI const wchar_t* qd_wtext_get(int id);

// Conversions with the ANSI code page into out (size units, the 0 included): at most size - 1
// characters and a 0; a null or empty source gives an empty text. Return the characters written;
// a null out or a size below 1 writes nothing.
KESTRUM_CAPI int qd_wide_to_ansi(const wchar_t* wide, char* out, int size);
KESTRUM_CAPI int qd_ansi_to_wide(const char* narrow, wchar_t* out, int size);
// Fills the whole of out with zeros, then copies at most size - 1 characters of text.
KESTRUM_CAPI void qd_wcopy(wchar_t* out, int size, const wchar_t* text);
// Field n (from 0) of a text whose fields are separated by separator, at most size - 1 characters.
// 1 when the text goes on after the n-th separator (an empty field inside the text counts); else 0
// with an empty out, as for a null text, a negative n or a size below 1.
KESTRUM_CAPI int qd_field(wchar_t* out, const wchar_t* text, wchar_t separator, int n, int size);
// A length in millimetres as whole inches and a fraction of an inch with a denominator of 2 to 8:
// "5 1/2", "-3/8", "12", "0". The fraction is the one nearest to the rest of the inches (the smallest
// denominator on ties); a rest nearer to a whole inch than to any fraction rounds the inches.
// Writes at most size - 1 characters; returns the characters written.
KESTRUM_CAPI int qd_format_inches(double millimetres, wchar_t* out, int size);
