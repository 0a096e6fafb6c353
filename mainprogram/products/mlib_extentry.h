// Extension entries of product pages, "[*NAME:f1;f2;f3;f4]", and the wide
// text scanning they need.
#pragma once

enum {
    PSEL_EXTNAME_MAX = 70,     // characters of an entry's name
    PSEL_EXTFIELD_SIZE = 601,  // an entry's text and each field: at most 600 characters
};

// From *pos, moves forward over text until it finds c; stops at the end of
// the text or when the position passes limit. 0 with *pos at the
// character; -1 when it is not found.
int psel_find_char(const wchar_t* text, int* pos, wchar_t c, int limit);
// Parses one entry: the index just after its "]", or -1 (a text of one
// character or less; no "[" up to four characters before the end; no "*"
// right after it; no ":" after that; a name over 70 characters; no "]"
// after the colon). name holds PSEL_EXTNAME_MAX + 1 characters, each field
// output PSEL_EXTFIELD_SIZE; null outputs are skipped.
int psel_parse_extentry(const wchar_t* text, wchar_t* name, wchar_t* f1, wchar_t* f2, wchar_t* f3, wchar_t* f4);
// Copies the text up to its first "]" or end (at most 600 characters) and
// stores its first four ";"-separated fields in the outputs given (each
// emptied first, PSEL_EXTFIELD_SIZE characters); always 0.
int psel_split_extentry(const wchar_t* text, wchar_t* f1, wchar_t* f2, wchar_t* f3, wchar_t* f4);
