// Small helpers the element types of this folder share.
#pragma once

#include <cstring>

#include "geometry/kernel/gm_intersect.h"
#include "model/engine/qm_element.h"

// p + v s.
inline gm_point qm_point_along(const gm_point& p, const gm_point& v, double s)
{
    return {p.x + v.x * s, p.y + v.y * s, p.z + v.z * s};
}

// The element's visibility formula in the model's detail modes (nothing hides without a model).
inline int qm_elem_hidden_in(HWND owner, const qm_elemtype* e, const qfnc_type* visibility,
                             const qfnc_paramstype* set, const pyrrin_datatype* m)
{
    return m ? qm_elem_hidden_by_formula(owner, m->detail_mode, m->submode_a, m->submode_b, e, visibility, set) : 0;
}

// Moves p to where the line through it along dir meets the plane through planePoint normal to dir.
inline void qm_point_onto_plane_along(gm_point* p, const gm_point* planePoint, const gm_point* dir)
{
    gm_point hit;
    if (gm_line_plane_intersection(p, dir, planePoint, dir, &hit) == 0)
        *p = hit;
}

// The first step of a copy operation: the target takes the first bytes of the source record (the
// head at least) but keeps its place in the list, and its own nodes are dropped.
inline void qm_elem_copy_plain(qm_elemtype* target, const qm_elemtype* source, size_t bytes)
{
    gm_model_release(&target->model);
    qm_elemtype* next = target->next;
    memcpy(static_cast<void*>(target), source, bytes);
    target->next = next;
    gm_model_init(&target->model);
}
