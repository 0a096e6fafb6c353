// What each parametric type adds to the shared frame: its values, size checks, build and snap
// points.
#pragma once

#include "model/elements/qm_primitive.h"

struct qm_prim_value_def {
    int attribute;
    float read_default;
    float new_value;
    int formula;
};

struct qm_prim_shape {
    uint16_t type;
    qm_elemtype* (*create)();
    int nvalues;
    qm_prim_value_def values[QM_PRIM_VALUES_MAX];
    int rotation;     // index of the rotation value
    bool pen_formula;
    // After the formulas: clamps the values and returns 1 when a size hides the element.
    int (*check)(qm_prim_elem* e);
    // Calls the primitive builder with the element's pen.
    void (*build)(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype* m);
    // Fills the snap points (at most QM_ELEM_POINTS_MAX) and returns their number.
    int (*snaps)(const qm_prim_elem* e, gm_point* out);
};

// A new element of the type with the new-element values.
qm_elemtype* qm_prim_create(uint16_t type);
template <uint16_t Type>
qm_elemtype* qm_prim_create_type()
{
    return qm_prim_create(Type);
}

// The shape of a type, or null.
const qm_prim_shape* qm_prim_shape_of(int type);
