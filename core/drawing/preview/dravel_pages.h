// Pages of a preview document: the record chain of the metafile, its page
// breaks, reading a metafile file, and playing one page. Exported with C++
// names for the tests; not part of the flat interface.
#pragma once

#include "base/kestrum_api.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

// True for a page-break record: a GDI comment whose data is the one byte "F".
KESTRUM_API bool dravel_is_page_break(const ENHMETARECORD* rec, size_t size);

// Walks the records of metafile bytes: an EMR_HEADER with the metafile
// signature first, every record at least 8 bytes, a multiple of 4 and inside
// the bytes the header declares, an EMR_EOF last. Returns the number of page
// breaks, or -1 when the bytes are damaged.
KESTRUM_API int dravel_emf_check(const uint8_t* bytes, size_t n);

// Page breaks of a metafile handle; -1 for no metafile or damaged bits.
KESTRUM_API int dravel_emf_page_breaks(HENHMETAFILE emf);

// Reads and checks a metafile file; null when it cannot be read or is damaged.
// The caller deletes the metafile.
KESTRUM_API HENHMETAFILE dravel_emf_read_file(const wchar_t* path);

// Plays page `page` (from 1) of the metafile into rect (logical units of dc):
// the page's records, and of the other pages the records that make, select
// or delete GDI objects, so handles the page uses stay valid. The state's page
// counter counts the page breaks on the way. False when playing failed.
KESTRUM_API bool dravel_play_page(HDC dc, HENHMETAFILE emf, int page, const RECT& rect);
