// The text of a dimension: the measured length between its two points, with a prefix and a suffix
// read from the wide-text chunks (1034) after its points, or a text of its own.
//
// Dimension flags: 0x1000 the text is only the chunks' text; otherwise 0x2000 a prefix is read first,
// then the length is written, then with 0x4000 a suffix is read. The length is the distance of the
// two points times the coordinate scale with the coordinate decimals ("%0.*lf"), or an inch text
// (qd_format_inches) in the US unit system. The painter's dimensions and the boxes of pictures
// (qd_extents_dimtext.h) take their texts from here.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

constexpr int QD_DIMTEXT_MAX = 99; // characters kept

// Writes the text into text (size characters, the 0 included; at most 99 characters are kept) and
// returns its length; *index starts at the first node after the two points and is left after the
// last text chunk read.
KESTRUM_CAPI int qd_dimension_text(const qd_handle_type* h, const gm_model* model, int* index, const gm_point* p1,
                                   const gm_point* p2, uint16_t flags, wchar_t* text, int size);
