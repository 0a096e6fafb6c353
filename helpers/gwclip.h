// Clipboard texts, whole text files, and records under registered formats.
// Every function closes the clipboard again before it returns; a block that
// could not be placed on the clipboard is freed, a placed one belongs to the
// clipboard.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// A record under a registered format (little-endian): 16-bit name length n,
// n name bytes without terminator, 32-bit data length m, m data bytes.
enum { GW_CLIPRECORD_HEAD = 2 + 4 };

// Empties the clipboard and places the movable global block (unlocked,
// holding a zero-terminated ANSI text) as CF_TEXT; 0. -1 when the clipboard
// cannot be opened, emptied or given the block; the block is then freed.
int gwclip_put_block(HWND owner, HGLOBAL block);
// Places the whole content of the file as CF_TEXT: -2 when the file cannot
// be opened or read, -3 when it is empty, -4 when no block can be had,
// otherwise as gwclip_put_block.
int gwclip_put_file(HWND owner, const char* filename);
// Empties the clipboard and places a copy of the text as CF_UNICODETEXT; an
// empty text leaves the clipboard empty. 0; -1 when the clipboard cannot be
// opened, emptied or given the block; -2 when no block can be had.
int gwclip_put_textw(HWND owner, const wchar_t* text);
// Places a record of the name text and length data bytes under the format
// registered by its name, emptying the clipboard first when emptyfirst is
// not 0. 0; -1 for a bad argument (null format, a name longer than 32,767
// bytes, a negative length, null data with a length) or a format that cannot
// be registered; -2 when no block can be had; -3 when the clipboard cannot be
// opened, emptied or given the block.
int gwclip_put_record(HWND owner, const char* format, const char* name, const void* data, int32_t length,
                      int emptyfirst);
// Reads the record under the registered format: its name into name
// (namesize bytes, cut to fit and terminated; may be null) and a copy of its
// data into a new global-memory block in *data (free it with gwGfree) with
// its length in *length. 0; -1 for a bad argument, a format that cannot be
// registered or a clipboard that cannot be opened; -2 when no block can be
// had; -3 when the clipboard holds no data of the format; -4 when the data
// is shorter than the record its lengths describe, or a length is negative.
// On failure *data is null and *length 0.
int gwclip_get_record(HWND owner, const char* format, char* name, int32_t namesize, void** data, int32_t* length);
// Copy of the clipboard's ANSI text in a new global-memory block (text
// length + 2 bytes, terminated); free it with gwGfree. Null when there is no
// ANSI text or it is empty, when the clipboard cannot be opened or its data
// locked, or when no block can be had.
char* gwclip_get_text(HWND owner);

#ifdef __cplusplus
}
#endif
