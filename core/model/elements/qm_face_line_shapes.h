// The face elements and the line elements: the parametric ones share the frame of the solid
// primitives (qm_primitive.h) through their shapes; the plane face, the three-point arc, the
// polyline and the Skin have records of their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "formula/qfnc.h"
#include "geometry/kernel/gm_model.h"
#include "model/elements/qm_primitive_shapes.h"

enum : uint16_t {
    QM_ELEM_CFACE = 305,
    QM_ELEM_SECTORFACE = 306,
    QM_ELEM_SEGMENTFACE = 307,
    QM_ELEM_ARCFACE = 308,
    QM_ELEM_RINGSECTORFACE = 309,
    QM_ELEM_PLANEFACE = 315,
    QM_ELEM_RECTFACE = 316,
    QM_ELEM_CIRCLE = 317,
    QM_ELEM_ARC = 318,
    QM_ELEM_POLYLINE = 319,
    QM_ELEM_ELLIPSE = 320,
    QM_ELEM_CORNERFACE = 321,
    QM_ELEM_ARC3P = 326,
};

// The working normal n, in-plane direction d and side direction p of a parametric element.
struct qm_prim_frame {
    gm_point n, d, p;
};
inline qm_prim_frame qm_prim_frame_of(const qm_prim_elem* e)
{
    qm_prim_frame f;
    qm_prim_directions(e, &f.n, &f.d, &f.p);
    return f;
}

// The shapes of the parametric face and line types, or null.
const qm_prim_shape* qm_face_shape_of(int type);
const qm_prim_shape* qm_line_shape_of(int type);
// 1 for the parametric line types: they read no colour and build no colour node.
KESTRUM_CAPI int qm_line_is_colourless(int type);
// The arc face's position: the base centre 1453, else the half-height centre 1451 moved down along
// (0, 0, 1) by half the stored height.
void qm_arcface_read_position(qm_prim_elem* e, qb_file_handle f, const qb_record* r);

// Plane face: three or four corners.
struct qm_planeface_elem {
    qm_elemtype head;
    gm_point corner[4];
    gm_point stored_corner[4];
    int16_t count;
    uint16_t display_flags;
    alignas(8) qfnc_type visibility;
};
QM_FORMULA_SLOTS_LAST(qm_planeface_elem, visibility);

// Three-point arc.
struct qm_arc3p_elem {
    qm_elemtype head;
    uint16_t display_flags;
    gm_point stored_point[3];
    gm_point point[3];
    qfnc_type visibility;
    alignas(8) qfnc_type pen_formula;
};
QM_FORMULA_SLOTS_LAST(qm_arc3p_elem, pen_formula);

// Polyline: the points live in gm_point arrays (qdarray items).
struct qm_polyline_elem {
    qm_elemtype head;
    uint16_t display_flags;
    qdarray points;
    qdarray stored_points;
    qfnc_type visibility;
    alignas(8) qfnc_type pen_formula;
};
QM_FORMULA_SLOTS_LAST(qm_polyline_elem, pen_formula);

// One section of a Skin: the id read and the element it resolves to.
struct qm_skin_section {
    int32_t id;
    qm_elemtype* element;
};

struct qm_skin_elem {
    qm_elemtype head;
    uint16_t display_flags;  // first own field, as qm_flagged_elem has it
    uint16_t option;
    qdarray sections;        // qm_skin_section
    alignas(8) qfnc_type visibility;
};
QM_FORMULA_SLOTS_LAST(qm_skin_elem, visibility);
static_assert(offsetof(qm_skin_elem, display_flags) == offsetof(qm_flagged_elem, display_flags),
              "the reader converts the Skin's flags through qm_flagged_elem");

KESTRUM_CAPI void qm_planeface_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_arc3p_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_polyline_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_skin_register(qm_elemdesctype* desc);
// Sets member of every section of a Skin (other types: nothing).
KESTRUM_CAPI void qm_skin_mark_sections(qm_elemtype* e, uint8_t value);
// The arrowhead of a polyline at tip towards toward; moves tip to the line's new end for the closed
// kinds. Nothing for a segment shorter than 0.000001 or another kind.
KESTRUM_CAPI void qm_polyline_arrow(gm_model* out, gm_point* tip, const gm_point* toward, int kind, double size,
                                    uint16_t pen);
