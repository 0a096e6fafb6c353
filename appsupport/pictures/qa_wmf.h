// Windows metafiles from placeable WMF files: read with the aspect ratio of
// their bounding box, played into a rectangle, and put on the clipboard as
// a metafile picture.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "tavapi_api.h"

// The metafile of a placeable WMF file with the height-to-width ratio of its
// bounding box in aspect (1.0 when its width is below 1, or on failure). A
// file that cannot be opened gives null silently; one without the
// placeable key, or with a record that does not pass the record check
// (qa_wmf_records.h), null with a message. The metafile holds the checked
// records, device escapes left out.
TAVAPI_CAPI HMETAFILE qa_wmf_read(const char* name, float* aspect);
// Plays the metafile into the rectangle and restores the device's state
// (mapping mode, window and viewport origins and extents among it). Only
// checked records are played: 1 when played, 0 for a null device or
// metafile, or one with a record that does not pass the check (nothing is
// played then).
TAVAPI_CAPI int qa_wmf_draw(HDC dc, HMETAFILE metafile, int x1, int y1, int x2, int y2);
// Places a copy of the metafile's checked records on the clipboard as a
// metafile picture of the size in tenths of a millimetre.
TAVAPI_CAPI void qa_wmf_to_clipboard(HMETAFILE metafile, int width, int height);

// The metafile of a placeable WMF file's bytes, for the library's own parts
// and tests: null, with in message what the reader shows (null when none).
TAVAPI_INTERNAL HMETAFILE qa_wmf_decode(const uint8_t* data, size_t size, float* aspect, const char** message);
