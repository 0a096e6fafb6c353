// The tag text: one line of text in the model, a fixed text, a formatted value with prefix and
// suffix, or a text the host supplies by tag name; and the interface's list of tag names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_element.h"

struct qm_tagtext_elem {
    qm_elemtype head;
    gm_point origin;
    gm_point stored_origin;
    gm_point stored_normal;
    gm_point normal;
    float stored_angle;
    float angle;
    float stored_height;
    float height;
    float value;
    uint16_t display_flags;
    int32_t fontstyle_id;
    uint16_t text_pen;
    uint16_t style_bits;
    uint16_t mode;        // 0 fixed text, 1 formatted value, 2 host tag
    int16_t decimals;     // negative: at most that many, trailing zeros removed
    char tag[6];
    wchar_t* fixed_text;  // owned strings: null when empty
    wchar_t* text;
    wchar_t* prefix;
    wchar_t* suffix;
    alignas(8) qfnc_type formulas[3];  // value, height, visibility (slots 3, 2, 1)
};
QM_FORMULA_SLOTS_LAST(qm_tagtext_elem, formulas);

// The interface's list of tag names: count names of 6 bytes each, owned by the engine. The caller
// holds the record, so it crosses the module border and is packed as the other border records:
// the pointer follows the count at offset 4 for both pointer sizes.
#pragma pack(push, 1)
struct qm_tagarray {
    int32_t count;
    char (*names)[6];
};
#pragma pack(pop)
static_assert(offsetof(qm_tagarray, names) == 4, "the names follow the count without a gap");
#if defined(_WIN64)
static_assert(sizeof(qm_tagarray) == 12, "tag array record is 12 bytes with 64-bit pointers");
#else
static_assert(sizeof(qm_tagarray) == 8, "tag array record is 8 bytes with 32-bit pointers");
#endif

KESTRUM_CAPI void qm_tagtext_register(qm_elemdesctype* desc);
// The computed text := a copy of text (null or empty clears it).
KESTRUM_CAPI void qm_tagtext_set_text(qm_elemtype* e, const wchar_t* text);
// *owned := a copy of text, or null (freed) for a null or empty text. 0, or -2 out of memory.
KESTRUM_CAPI int qm_wstr_assign(wchar_t** owned, const wchar_t* text);
// The text in the ANSI code page into buffer (size bytes, always terminated; empty for an empty text).
KESTRUM_CAPI void qm_wstr_to_ansi(const wchar_t* text, char* buffer, int size);
// The value as the tag text writes it: "%0.*f" with decimals, or with their magnitude and trailing
// zeros (and a bare point) removed when negative; cut to the buffer.
KESTRUM_CAPI void qm_tagtext_format(double value, int decimals, char* buffer, int size);

KESTRUM_CAPI void qm_tagarray_init(qm_tagarray* tags);
KESTRUM_CAPI void qm_tagarray_release(qm_tagarray* tags);
// The distinct tag names of the host tags (mode 2) in list order: 0, -1 bad handle, -2 out of memory.
KESTRUM_CAPI int qm_tagarray_get(qm_handle h, qm_tagarray* tags);
// Every host tag of that name takes the text: 0, -1 for a bad handle.
KESTRUM_CAPI int qm_tagtext_update(qm_handle h, const char* tag, const wchar_t* text);
