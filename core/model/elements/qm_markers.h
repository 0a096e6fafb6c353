// The marker elements: the connection point (where a duct or pipe connects, drawn as an arrow with
// its number when the model asks for symbols), the point node (one node of a type named in the file)
// and the bitmap (a picture stored with the element, placed as an external reference).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_bitmap_record.h"
#include "model/engine/qm_element.h"

struct qm_connection_elem {
    qm_elemtype head;
    gm_point pos;
    gm_point stored_pos;
    uint16_t number;
    uint16_t kind;
    gm_point stored_direction;
    gm_point direction;
    float stored_rotation;
    float dims[3];            // set only by their formulas
    float rotation;
    alignas(8) qfnc_type formulas[5];    // 1512, 1513, 1511, 1530, then the visibility formula (slot 1)
};
QM_FORMULA_SLOTS_LAST(qm_connection_elem, formulas);

struct qm_pointnode_elem {
    qm_elemtype head;
    gm_point pos;
    gm_point stored_pos;
    uint16_t node_type;
    alignas(8) qfnc_type visibility;
};
QM_FORMULA_SLOTS_LAST(qm_pointnode_elem, visibility);

// One bitmap element as the interface hands it out.
#pragma pack(push, 1)
struct qm_2dbmp_out {
    uint32_t number;
    const uint8_t* image;
    int32_t length;
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(sizeof(qm_2dbmp_out) == 12, "three 32-bit fields");
#endif

KESTRUM_CAPI void qm_connection_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_pointnode_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_bitmap_register(qm_elemdesctype* desc);

// The number of bitmap elements of the model; 0 for a bad handle.
KESTRUM_CAPI int qm_2dbmp_count(qm_handle h);
// The index-th bitmap element in list order: its number and, when it holds one, its picture. 0, or
// -1 for a bad handle or index (out zeroed).
KESTRUM_CAPI int qm_2dbmp_at(qm_handle h, int index, qm_2dbmp_out* out);
