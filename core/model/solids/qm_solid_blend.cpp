// The blend (a skin between two profiles) and the swept blend (a skin along a path from one
// profile into another), the path check of the swept kinds and the sweep location.
#include <cmath>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_intersect.h"
#include "model/curves/qm_curve.h"
#include "model/solids/qm_solid.h"

namespace qm_solid_blend_detail {

// Turns two profiles into one body by handing their outlines to the model as a skin, either
// directly or guided by a path curve, and then adds the flat caps. Both builders gather the skin
// in temporary models and append it after the last outline has been accepted. One material state
// runs from the skin to the caps, so the pen is set before the geometry it applies to. The swept
// blend runs the path check before it fetches the path.
constexpr double kPerpendicularWithin = 0.2617993877991494;

// The caps of profiles 0 and 1 as the flags request them; a cap that fails leaves the body open.
void blendCaps(const pyrrin_datatype* m, const qm_solid* s, const qm_solid_path& first, const qm_solid_path& last,
               int* state, gm_model* out)
{
    // The cap is made in a model of its own and the material is switched after it succeeds, so a
    // failed cap changes neither the output nor the material state.
    if (s->flags & QM_SOLID_START_CAP) {
        CGmModel cap;
        if (qm_solid_cap_face(m, &first.items, &first.normal, cap) == 0) {
            qm_solid_set_pen(m, s->start_cap_material, state, s, out);
            cap.appendModeldataTo(out);
        }
    }
    if (s->flags & QM_SOLID_END_CAP) {
        CGmModel cap;
        if (qm_solid_cap_face(m, &last.items, &last.normal, cap) == 0) {
            qm_solid_set_pen(m, s->end_cap_material, state, s, out);
            cap.appendModeldataTo(out);
        }
    }
}

uint16_t outlinePen(const qm_solid* s, uint16_t hiddenFlag)
{
    // A hidden outline is still added, with pen 99, because the skin is spanned between the
    // outlines.
    return (s->flags & hiddenFlag) ? 99 : s->head.cur_pen;
}

} // namespace qm_solid_blend_detail

int qm_blend_build(pyrrin_datatype* m, qm_solid* s, gm_model* out)
{
    using namespace qm_solid_blend_detail;
    if (s->profiles.count < 2)
        return -1;
    qm_solid_path first, last;
    if (!first.fetch(m, s, 0) || !last.fetch(m, s, 1))
        return -1;
    int state = -1;
    qm_solid_set_pen(m, 0, &state, s, out);
    // The added values use bits that are clear in 650, so adding them is the same as setting bits:
    // two closed circles give 650 + 32 + 5 = 687. One round or closed profile is enough to change
    // the value for the whole skin.
    int flags = 650;
    if (first.hasArcs || first.isCircle || last.hasArcs || last.isCircle)
        flags += 32;
    if (first.closed || last.closed)
        flags += 5;
    CGmModel skin;
    // The 2 matches the two outlines added next, start before end; keep count and order together.
    skin.addSkin(2, 0, static_cast<short>(s->head.cur_pen), flags);
    if (qm_solid_add_outline(&first.items, &first.normal, outlinePen(s, QM_SOLID_START_OUTLINE_HIDDEN),
                             first.isCircle, first.closed, skin) != 0 ||
        qm_solid_add_outline(&last.items, &last.normal, outlinePen(s, QM_SOLID_END_OUTLINE_HIDDEN), last.isCircle,
                             last.closed, skin) != 0)
        return -1;
    skin.appendModeldataTo(out);
    blendCaps(m, s, first, last, &state, out);
    return 0;
}

// The tests form a chain, shape before point count before arcs, so a single code comes out. The
// type test precedes the cast and also stops a null curve, which lets the swept blend pass its
// reference unchecked.
int qm_solid_check_path(const qm_elemtype* curve, int* error)
{
    *error = 0;
    if (!curve || curve->type != QM_ELEM_CURVE)
        *error = -1;
    else {
        const auto* c = reinterpret_cast<const qm_curve_elem*>(curve);
        const auto* defs = static_cast<const qm_curvedefpoint*>(c->defpoints.items);
        if (c->shape_mode == 1)
            *error = -2;
        else if (c->shape_mode > 1)
            *error = -5;
        else if (c->defpoints.count < 2)
            *error = -3;
        else
            for (int i = 0; i < c->defpoints.count; ++i)
                if (defs[i].kind == 1)
                    *error = -4;
    }
    return *error == 0 ? 1 : 0;
}

int qm_sweptblend_build(pyrrin_datatype* m, qm_solid* s, gm_model* out)
{
    using namespace qm_solid_blend_detail;
    int error = 0;
    if (s->profiles.count < 2 || !qm_solid_check_path(s->ref, &error))
        return -1;
    qm_solid_path path, first, last;
    if (!path.fetch(m, s, -1) || path.closed || path.isCircle)
        return -1;
    // The path is kept with pen 99, so it guides the skin without being drawn.
    CGmModel pathModel, firstModel, lastModel;
    if (qm_path_add_curve(&path.items, &path.normal, 0, 99, pathModel) != 0)
        return -1;
    if (!first.fetch(m, s, 0) || !last.fetch(m, s, 1))
        return -1;
    for (const qm_solid_path* p : {&first, &last}) {
        const double angle = gm_vector_angle(&p->normal, &path.normal);
        // The profile normal must lie within 15 degrees of a right angle to the path's normal,
        // which means the profile stands nearly upright on the path's plane. A normal at 80
        // degrees passes, one at 110 is 20 off and fails.
        if (std::fabs(angle - 1.5707963267948966) > kPerpendicularWithin)
            return -1;
    }
    if (qm_solid_add_outline(&first.items, &first.normal, outlinePen(s, QM_SOLID_START_OUTLINE_HIDDEN),
                             first.isCircle, first.closed, firstModel) != 0 ||
        qm_solid_add_outline(&last.items, &last.normal, outlinePen(s, QM_SOLID_END_OUTLINE_HIDDEN), last.isCircle,
                             last.closed, lastModel) != 0)
        return -1;
    int state = -1;
    qm_solid_set_pen(m, 0, &state, s, out);
    CGmModel skin;
    // The skin entry comes first, then the path, the first and the last outline. The flags are
    // 186, or 191 when either profile is closed.
    skin.addSkinWithPath(CGmVector(path.normal), static_cast<short>(s->head.cur_pen),
                         186 + (first.closed || last.closed ? 5 : 0));
    skin.appendModeldataFrom(pathModel);
    skin.appendModeldataFrom(firstModel);
    skin.appendModeldataFrom(lastModel);
    skin.appendModeldataTo(out);
    blendCaps(m, s, first, last, &state, out);
    return 0;
}

int qm_solid_get_sweep_location(const pyrrin_datatype*, const qm_solid* s, gm_point* origin, gm_point* profileNormal,
                                gm_point* xDirection)
{
    *origin = {0, 0, 0};
    *profileNormal = {1, 0, 0};
    *xDirection = {0, 0, 1};
    const qm_elemtype* profile = s->profiles.count > 0 ? static_cast<const qm_solid_profile*>(s->profiles.items)[0].element
                                                       : nullptr;
    if (!s->ref || s->ref->type != QM_ELEM_CURVE || !profile || profile->type != QM_ELEM_CURVE)
        return -1;
    const auto* path = reinterpret_cast<const qm_curve_elem*>(s->ref);
    const auto* prof = reinterpret_cast<const qm_curve_elem*>(profile);
    if (path->points.count < 2 || prof->points.count < 1)
        return -1;
    gm_point n = prof->normal, x = path->normal;
    gm_vector_normalize(&n);
    gm_vector_normalize(&x);
    const auto* pp = static_cast<const qm_curvepoint*>(path->points.items);
    const gm_point p0 = pp[0].point;
    gm_point d = {pp[1].point.x - p0.x, pp[1].point.y - p0.y, pp[1].point.z - p0.z};
    gm_vector_normalize(&d);
    // The profile's normal may point either way; it is turned to look along the first path
    // segment.
    if (gm_vector_dotproduct(&n, &d) < 0)
        n = {-n.x, -n.y, -n.z};
    gm_point across;
    // Two cross products strip from the path's normal the part along n. With n (1, 0, 0) and x
    // (0.6, 0, 0.8) across is (0, 0.8, 0) and x becomes (0, 0, 0.8), then (0, 0, 1) once
    // normalized.
    gm_vector_crossproduct(&x, &n, &across);
    gm_vector_crossproduct(&n, &across, &x);
    gm_vector_normalize(&x);
    *profileNormal = n;
    *xDirection = x;
    const gm_point q = static_cast<const qm_curvepoint*>(prof->points.items)[0].point;
    // The origin is where the line of the first path segment pierces the plane of the profile; it
    // fails when the two do not meet.
    return gm_line_plane_intersection(&p0, &d, &q, &n, origin) == 0 ? 0 : -1;
}
