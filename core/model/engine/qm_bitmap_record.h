// The record of the bitmap element (type 341), which the model's numbering and collecting of
// bitmaps walks.
#pragma once

#include "model/engine/qm_element.h"

struct qm_bitmap_elem {
    qm_elemtype head;
    uint16_t display_flags;
    uint32_t bitmap_id;       // numbered over the model and its sub-models
    uint16_t options;         // bit 0 keeps the aspect ratio
    uint16_t picture_value;
    gm_point stored_pos;
    gm_point pos;
    float stored_width;
    float stored_height;
    float width;
    float height;
    int32_t picture_len;
    uint8_t* picture;         // owned
    alignas(8) qfnc_type formulas[3];    // height, width, visibility (slot 3, 2, 1)
};
QM_FORMULA_SLOTS_LAST(qm_bitmap_elem, formulas);
