// The coordinate system element: an origin with two stored axes that rotation texts (numbers or
// parameter names) turn about its own axes.
#include <cmath>
#include <cstring>

#include "geometry/classes/gm_coord_system.h"
#include "model/elements/qm_refelems.h"
#include "model/engine/qm_read_attr.h"

namespace qm_coordsys_detail {

// Rotations of this size or less are not applied.
constexpr float kLeastRotation = 0.1f;

// The cast relies on qm_coordsys_elem starting with the common element head, so e must really be a
// coordinate system record.
qm_coordsys_elem* asSystem(qm_elemtype* e)
{
    return reinterpret_cast<qm_coordsys_elem*>(e);
}

const qm_coordsys_elem* asSystem(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_coordsys_elem*>(e);
}

// X and Y parallel (both missing reads (1, 0, 0) twice) leave the system without a Z axis.
bool hasZ(const qm_coordsys_elem* s)
{
    // The length of the cross product is zero for parallel axes and for a zero axis, so this one
    // test covers both cases.
    gm_point z;
    gm_vector_crossproduct(&s->axis_x, &s->axis_y, &z);
    return gm_vector_get_len(&z) > 0 && gm_vector_get_len(&s->axis_x) > 0;
}

// Turns the three rotation texts into angles. All angles are cleared first, so an empty text means
// no turn. The first text that cannot be parsed ends the work with -1, and the angles after it
// stay 0.
int calculateSystem(HWND, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype*)
{
    qm_coordsys_elem* s = asSystem(e);
    for (float& r : s->rotation)
        r = 0;
    for (int i = 0; i < 3; ++i) {
        // Six bytes go into a zeroed buffer of seven, so the text is terminated even when all six
        // are used.
        char text[7] = {};
        memcpy(text, s->rotation_text[i], 6);
        if (text[0] && qm_elem_parse_angle(set, text, &s->rotation[i]) != 0)
            return -1;
    }
    return 0;
}

// Fills the stored origin, the axes and the rotation texts. The working origin is set by reset,
// and the angles are set by calculateSystem, so both must run before the system is used.
void readSystem(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_coordsys_elem* s = asSystem(e);
    qm_elem_read_common(e, f, r, 0);
    qm_att_point(f, r, 1451, &s->stored_origin);
    qm_att_direction(f, r, 1461, &s->axis_x);
    qm_att_direction(f, r, 1462, &s->axis_y);
    s->size = qm_att_f32(f, r, 1301, 100);
    qm_att_text(f, r, 1514, s->rotation_text[0], 6);
    qm_att_text(f, r, 1515, s->rotation_text[1], 6);
    qm_att_text(f, r, 1516, s->rotation_text[2], 6);
}

} // namespace qm_coordsys_detail

void qm_coordsys_register(qm_elemdesctype* desc)
{
    using namespace qm_coordsys_detail;
    desc->size = sizeof(qm_coordsys_elem);
    desc->read = readSystem;
    desc->calculate = calculateSystem;
    // translate moves the working origin alone, so copying the stored origin back undoes earlier
    // moves.
    desc->reset = [](qm_elemtype* e) { asSystem(e)->origin = asSystem(e)->stored_origin; };
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asSystem(e)->origin;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point& p = asSystem(e)->origin;
        gm_point_copy_sum(&p, &p, v);
    };
}

// Gives the system before its rotations. Without a Z axis the result is still usable: unturned
// axes at the element's origin, with -1 to tell the caller.
int qm_coordsys_plain_cs(const qm_elemtype* e, gm_cs* out)
{
    const qm_coordsys_elem* s = qm_coordsys_detail::asSystem(e);
    if (!qm_coordsys_detail::hasZ(s)) {
        gm_cs_identity(out);
        gm_cs_set_origo(out, &s->origin);
        return -1;
    }
    gm_cs_init(out, &s->origin, &s->axis_x, &s->axis_y, nullptr);
    return 0;
}

// Gives the system with its rotations applied: 1 if at least one was applied, 0 if none was, -1 if
// the axes span no system. In the last case out still receives the fallback of
// qm_coordsys_plain_cs.
int qm_coordsys_cs(const qm_elemtype* e, gm_cs* out)
{
    const qm_coordsys_elem* s = qm_coordsys_detail::asSystem(e);
    CGmCoordSystem cs;
    if (qm_coordsys_plain_cs(e, &cs) != 0) {
        gm_cs_copy(out, &cs);
        return -1;
    }
    int turned = 0;
    // The order X, Y, Z matters, because each turn acts on the system the earlier ones left. The
    // sign is ignored for the limit: -0.5 is applied, 0.05 is not.
    if (std::fabs(s->rotation[0]) > qm_coordsys_detail::kLeastRotation) {
        cs.rotateByX(s->rotation[0]);
        turned = 1;
    }
    if (std::fabs(s->rotation[1]) > qm_coordsys_detail::kLeastRotation) {
        cs.rotateByY(s->rotation[1]);
        turned = 1;
    }
    if (std::fabs(s->rotation[2]) > qm_coordsys_detail::kLeastRotation) {
        cs.rotateByZ(s->rotation[2]);
        turned = 1;
    }
    gm_cs_copy(out, &cs);
    return turned;
}

// Gives a stored axis at unit length, without the rotations. An index other than 0 and 1 gives the
// Z axis, computed as X cross Y.
int qm_coordsys_axis(const qm_elemtype* e, int index, gm_point* out)
{
    const qm_coordsys_elem* s = qm_coordsys_detail::asSystem(e);
    if (index == 0)
        *out = s->axis_x;
    else if (index == 1)
        *out = s->axis_y;
    else
        gm_vector_crossproduct(&s->axis_x, &s->axis_y, out);
    // Parallel axes give a Z of length zero, which has no direction; the caller then gets (1, 0,
    // 0) and -1.
    if (gm_vector_normalize(out) != 0) {
        gm_vector_set(out, 1, 0, 0);
        return -1;
    }
    return 0;
}
