// Text helpers on fixed-size character buffers: trimming, bounded copies,
// upper-casing, line lengths and separator-delimited fields.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Length of the text counting at most n characters (n below 32,768) and
// stopping at its terminating zero, less trailing blanks; 0 for n below 1.
int gwstr_len_trimmed(const char* text, int32_t n);
int gwstr_len_trimmedw(const wchar_t* text, int32_t n);
// Cuts trailing blanks in place; returns the new length.
int gwstr_rtrim(char* text);
int gwstr_rtrimw(wchar_t* text);
// Zeros n+1 characters of dest, then copies at most n characters of source
// without trailing blanks. dest holds n+1 characters.
void gwstr_ncpy_trim(char* dest, const char* source, int32_t n);
void gwstr_ncpy_trimw(wchar_t* dest, const wchar_t* source, int32_t n);
// Removes every blank in place.
void gwstr_remove_blanks(char* text);
// 1 when the text is null, empty or holds only blanks and control
// characters, else 0.
int gwstr_is_blank(const char* text);
// 1 when the text, after leading blanks, is a run of digits with at most one
// decimal point, holding at least one digit and followed by nothing but
// blanks; else 0 (signs, exponents and inner blanks are not numbers here).
int gwstr_is_number(const char* text);
// Reads a number typed by a user: 1 when the text holds one number with
// nothing but blanks (spaces, tabs) around it, its value in *value (when not
// null); else 0 and *value untouched. Decimal reading takes a sign, digits
// with one point or comma ("2,5") and an exponent ("2.5E+02"); otherwise a
// whole number in base 10 with its sign. A number followed by anything
// ("16.017.0", "7x", "1 2"), other spellings ("0x10", "inf"), control
// characters, an empty text, a number of more than GWSTR_NUMBER_CHARS
// characters (blanks around it not counted) and a value beyond the double's
// range read nothing.
enum { GWSTR_NUMBER_CHARS = 29 };
int gwstr_read_number(const char* text, int decimal, double* value);
// Upper-cases a-z and the Latin-1 letters ä, ö, å in place.
void gwstr_upper(char* text);
// Copy on the heap with spare room after the terminating zero (10 bytes,
// 20 for wide text); the caller frees it with free(). Null when out of memory.
char* gwstr_dup(const char* text);
wchar_t* gwstr_dupw(const wchar_t* text);
// Length of the longest line (lines end at a carriage return), counting only
// characters of code 32 or more.
int gwstr_max_line_len(const char* text);
// High and low 16 bits of a 32-bit value, signed.
int16_t gwhiword(int32_t value);
int16_t gwloword(int32_t value);

// Copies field n (from 0) of the text into buf (size bytes, cut to size-1
// characters, always terminated) and returns the text after the separator
// that ends the field, or its terminating zero. Null with an empty buffer for
// a null text, a negative n, a size below 1, or a text that ends before the
// field begins.
const char* gwstr_field(char* buf, const char* text, char separator, int32_t n, int32_t size);
// Wide twin; size is in bytes.
const wchar_t* gwstr_fieldw(wchar_t* buf, const wchar_t* text, wchar_t separator, int32_t n, int32_t size);

#ifdef __cplusplus
}
#endif
