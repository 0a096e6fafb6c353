// The parametric solid elements: box, cylinder, circular reduction, ball, ball segment,
// rectangular reduction, elbow, plane collar, duct collar, nut, block reference and torus. Each is
// placed by a position and a normal, sized by values that formulas may override, and built by one
// primitive builder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "model/engine/qm_element.h"

enum : uint16_t {
    QM_ELEM_BOX = 301,
    QM_ELEM_CYLINDER = 302,
    QM_ELEM_CREDUCTION = 303,
    QM_ELEM_BALL = 304,
    QM_ELEM_BALLSEGMENT = 310,
    QM_ELEM_RCREDUCTION = 311,
    QM_ELEM_ELBOW = 312,
    QM_ELEM_PLANECOLLAR = 313,
    QM_ELEM_DUCTCOLLAR = 314,
    QM_ELEM_BLOCKREF = 323,
    QM_ELEM_NUT = 324,
    QM_ELEM_TORUS = 327,
};

constexpr int QM_PRIM_VALUES_MAX = 7;
constexpr int QM_PRIM_FORMULAS_MAX = 8;

// The record every parametric type shares. The values stand in the order of the type's table
// (qm_prim_value_attribute); the type's formula slots end the record: one per value in that order,
// then the visibility formula, then the pen formula of the types that have one.
struct qm_prim_elem {
    qm_elemtype head;
    gm_point stored_position;
    gm_point position;
    gm_point stored_normal;
    gm_point normal;
    uint16_t display_flags;  // low 12 bits builder options, bits 12 to 15 filter bits
    int16_t corners;         // nut
    uint32_t block_id;       // block reference: the sub-model it places
    float stored[QM_PRIM_VALUES_MAX];
    float value[QM_PRIM_VALUES_MAX];
    alignas(8) qfnc_type formulas[QM_PRIM_FORMULAS_MAX];
};
QM_FORMULA_SLOTS_LAST(qm_prim_elem, formulas);
static_assert(offsetof(qm_prim_elem, formulas) + sizeof(qfnc_type) * QM_PRIM_FORMULAS_MAX == sizeof(qm_prim_elem),
              "the formula slots end the record");

// Registrar of every type above.
KESTRUM_CAPI void qm_prim_register(int type, qm_elemdesctype* desc);
// 1 for the types above.
KESTRUM_CAPI int qm_prim_is_type(int type);
// The attribute of value i of the type, 0 past its values.
KESTRUM_CAPI int qm_prim_value_attribute(int type, int i);
// The in-plane reference direction d and side direction p = n x d of a calculated element.
KESTRUM_CAPI void qm_prim_directions(const qm_prim_elem* e, gm_point* n, gm_point* d, gm_point* p);
// The duct collar's branch length from its working values.
KESTRUM_CAPI double qm_prim_collar_length(const qm_prim_elem* e);
