// The dimension text: measures the distance between a point of one element and a point of another
// and writes it as a dimension, a node group the drawing side renders (modes 1 and 2) or drawn
// with arrows, lines and a text line (modes 3 and above).
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "model/engine/qm_element.h"

struct qm_dimtext_elem {
    qm_elemtype head;
    uint32_t start_id;
    uint16_t start_point;
    uint32_t end_id;
    uint16_t end_point;
    uint16_t display_flags;
    uint16_t side_flags;     // bit 0 no extension line at the start, bit 1 none at the end
    qm_elemtype* start;
    qm_elemtype* end;
    float gap;
    float offset;
    float extension;
    float angle;
    float stored_angle;
    float unused;
    wchar_t own_text[11];
    wchar_t prefix[11];
    wchar_t suffix[11];
    char value_param[6];
    double value;
    alignas(8) qfnc_type visibility;
};
QM_FORMULA_SLOTS_LAST(qm_dimtext_elem, visibility);

KESTRUM_CAPI void qm_dimtext_register(qm_elemdesctype* desc);
// The number text of a value with at most decimals decimals (trailing zeros and a bare point
// removed, "-0" written "0"), cut to the buffer.
KESTRUM_CAPI void qm_dimtext_number(double value, int decimals, char* buffer, int size);
// The composed text of the dimension in the mode for the measured value: prefix, the own text (mode
// 2 and 4) or the number text, suffix; cut to chars - 1 characters.
KESTRUM_CAPI void qm_dimtext_text(const qm_elemtype* e, int mode, double value, int decimals, wchar_t* out,
                                  int chars);
