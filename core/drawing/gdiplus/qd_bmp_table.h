// The instance's bitmap table: image bytes under ids, shown by the bitmap frames of pictures.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Stores a copy of the bytes under id (0: one more than the largest id, 1 for an empty table; an
// existing id has its bytes replaced in place). Returns the id; -1 for a bad handle, null bytes, a
// count below 1 or a format other than 0 or 1; -2 when memory runs out (an entry whose bytes were
// already freed is then removed).
KESTRUM_CAPI int qd_add_bmp(qd_handle_type* h, int32_t id, uint8_t format, const uint8_t* bytes, int32_t count);
// Frees every entry's bytes and empties the table; 0, -1 for a bad handle.
KESTRUM_CAPI int qd_release_bmpdata(qd_handle_type* h);
// The entry of that id, or null; valid until the table changes.
KESTRUM_CAPI const qd_bmp_entry* qd_bmp_find(const qd_handle_type* h, int32_t id);
