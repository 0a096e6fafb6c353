// Services element types share: common attributes, hidden tests, formulas and pens, the angle
// text, colours and materials, coordinate-system transforms, axis and angle, and filter bits.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_point.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_read_attr.h"

namespace qm_elem_services_detail {

// Helpers that element types call while they are read, recalculated and drawn: they fill the
// common fields from a record, decide whether an element is hidden, turn formulas into numbers and
// pens, and write colours to the output model. Both hidden tests end in the submode test, which
// asks the descriptor of the element's type. The conversions between angle and vector share one
// in-plane base, so each undoes the other, and the direction transform relies on that. Nothing
// here keeps state between calls.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

bool shownInA(const qm_elemtype* e, int a)
{
    // A type without its own test shows in submode 4 only.
    qm_elemdesctype d;
    qm_elem_type_setup(e->type, &d);
    return d.shows_in_submode_a ? d.shows_in_submode_a(e, a) != 0 : a == 4;
}

bool shownInB(const qm_elemtype* e, int b)
{
    qm_elemdesctype d;
    qm_elem_type_setup(e->type, &d);
    // Without a test of the type's own, only submode 1 shows the element.
    return d.shows_in_submode_b ? d.shows_in_submode_b(e, b) != 0 : b == 1;
}

// A defined number of the set by name: true with its value.
bool definedNumber(const qfnc_paramstype* set, const char* name, double* value)
{
    return name && name[0] && qfncparams_get_nmbv(set, name, value) == 1;
}

// The in-plane base of an axis: u across it, w the direction of angle 0.
void planeBase(const gm_point* axis, gm_point* u, gm_point* w)
{
    gm_point n;
    gm_vector_normalcopy(&n, axis);
    // An axis nearly parallel to z has no usable cross product with z, so u is fixed to y; for the
    // axis (0, 0, 1) w then becomes x.
    if (n.z > 0.99999 || n.z < -0.99999) {
        gm_point_set(u, 0, 1, 0);
    } else {
        const gm_point z = {0, 0, 1};
        gm_vector_crossproduct(&n, &z, u);
        gm_vector_normalize(u);
    }
    gm_vector_crossproduct(u, &n, w);
    gm_vector_normalize(w);
}

} // namespace qm_elem_services_detail

void qm_elem_read_common(qm_elemtype* e, qb_file_handle file, const qb_record* record, int withColor)
{
    e->pen = static_cast<uint16_t>(qm_att_i16(file, record, 1104, 1));
    qm_att_text(file, record, 1541, e->vis_name, sizeof e->vis_name);
    e->submode_mask_a = static_cast<uint16_t>(qm_att_i16(file, record, 1158, 0));
    e->submode_mask_b = static_cast<uint16_t>(qm_att_i16(file, record, 1159, 0));
    if (withColor) {
        // Zeroed first, so the colour is black if the read stores nothing. Without withColor,
        // colour and material keep their values.
        memset(e->color, 0, sizeof e->color);
        qm_att_color(file, record, 1103, e->color);
        e->material = qm_att_i16(file, record, 1116, 0);
    }
}

int qm_elem_submode_hidden(int mode, int submodeA, int submodeB, const qm_elemtype* e)
{
    using namespace qm_elem_services_detail;
    // Submodes hide elements in mode 2 only. A submode of 0 skips its test; otherwise the element
    // must pass both to stay visible.
    if (mode != 2 || !e)
        return 0;
    if (submodeA != 0 && !shownInA(e, submodeA))
        return 1;
    if (submodeB != 0 && !shownInB(e, submodeB))
        return 1;
    return 0;
}

int qm_elem_hidden_by_formula(HWND owner, int mode, int submodeA, int submodeB, const qm_elemtype* e,
                              const qfnc_type* formula, const qfnc_paramstype* set)
{
    if (qm_elem_submode_hidden(mode, submodeA, submodeB, e))
        return 1;
    if (!formula || formula->count == 0)
        return 0;
    double v = 0;
    // A formula that fails to calculate leaves the element visible. Below 0.1 counts as off, so 0
    // and negative results hide it and 1 shows it.
    return qfnc_calc(owner, formula, set, &v) == 0 && v < 0.1 ? 1 : 0;
}

int qm_elem_hidden_by_variable(int mode, int submodeA, int submodeB, const qm_elemtype* e,
                               const qfnc_paramstype* set)
{
    char name[QFNC_NAME_MAX + 1] = {};
    qm_elem_vis_name(e, mode, name, sizeof name);
    // Ends the name even if the call filled the whole buffer.
    name[sizeof name - 1] = 0;
    double v = 0;
    if (qm_elem_services_detail::definedNumber(set, name, &v) && v < 0.1)
        return 1;
    return qm_elem_submode_hidden(mode, submodeA, submodeB, e);
}

int qm_elem_eval_formulas(HWND owner, int count, const qfnc_type* first, float* targets, const qfnc_paramstype* set)
{
    int rc = 0;
    // Formula i writes target i. An empty formula leaves its target alone without an error; a
    // failing one also keeps the old value but makes the result -1, and the remaining formulas
    // still run.
    for (int i = 0; i < count; ++i) {
        if (first[i].count == 0)
            continue;
        float v = 0;
        if (qfnc_calcf(owner, &first[i], set, &v) != 0)
            rc = -1;
        else
            targets[i] = v;
    }
    return rc;
}

void qm_elem_pen_from_formula(HWND owner, qm_elemtype* e, const qfnc_type* formula, const qfnc_paramstype* set)
{
    double v = 0;
    // The range is tested before rounding: 0.6 is rejected although it would round to 1, while 7.5
    // gives pen 8. A rejected value leaves the current pen.
    if (formula && formula->count > 0 && qfnc_calc(owner, formula, set, &v) == 0 && v >= 1 && v <= 100)
        e->cur_pen = static_cast<uint16_t>(std::floor(v + 0.5));
}

void qm_elem_pen_from_param(qm_elemtype* e, const char* name, const qfnc_paramstype* set)
{
    double v = 0;
    if (qm_elem_services_detail::definedNumber(set, name, &v))
        e->cur_pen = static_cast<uint16_t>(std::floor(v + 0.5));
}

int qm_elem_parse_angle(const qfnc_paramstype* set, const char* text, float* angle)
{
    if (!text)
        return -1;
    // The sign is split off so that it works for names too: "-30" gives -30, and "-W" gives the
    // negated value of W. On failure the angle stays untouched.
    bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    double v = 0;
    if (*p >= '0' && *p <= '9') {
        if (sscanf(p, "%lf", &v) != 1 || v < -360 || v > 360)
            return -1;
    } else if (!qm_elem_services_detail::definedNumber(set, p, &v)) {
        return -1;
    }
    *angle = static_cast<float>(negative ? -v : v);
    return 0;
}

void qm_apply_material(gm_model* out, const pyrrin_datatype* m, int16_t materialId)
{
    qm_material mat;
    // An unknown material writes nothing, so the output keeps whatever surface was set before.
    if (qm_material_find(m, static_cast<uint16_t>(materialId), &mat) < 0)
        return;
    // Material mode 1 draws textured materials in their plain colour.
    if (!mat.texture || m->material_mode == 1)
        gm_surface_color_rgb(out, mat.shininess, mat.color[0], mat.color[1], mat.color[2]);
    else
        gm_texture_ref(out, mat.texture_number, static_cast<uint8_t>(mat.shininess), mat.color[0], mat.color[1],
                       mat.color[2]);
    if (mat.transparency > 0)
        gm_material_prop(out, 6, mat.transparency, 0, 0);
}

void qm_elem_apply_color(const qm_elemtype* e, gm_model* out, const pyrrin_datatype* m)
{
    // Material ids start at 1; anything lower means the element's own colour.
    if (e->material < 1)
        gm_surface_color_rgb(out, 50, e->color[0], e->color[1], e->color[2]);
    else
        qm_apply_material(out, m, e->material);
}

void qm_point_cs(gm_point* p, const gm_cs* cs, int into)
{
    // The result goes to a separate point, so the transform never overwrites coordinates it still
    // has to read.
    gm_point out;
    if (into)
        gm_point_trans_to_cs(p, cs, &out);
    else
        gm_point_trans_from_cs(p, cs, &out);
    *p = out;
}

void qm_vector_cs(gm_point* v, const gm_cs* cs, int into)
{
    gm_point out;
    if (into)
        gm_vector_trans_to_cs(v, cs, &out);
    else
        gm_vector_trans_from_cs(v, cs, &out);
    *v = out;
}

void qm_axis_angle_to_vector(const gm_point* axis, float angle, gm_point* out)
{
    gm_point u, w;
    qm_elem_services_detail::planeBase(axis, &u, &w);
    double a = angle * qm_elem_services_detail::kDegree;
    double c = std::cos(a), s = std::sin(a);
    // Angle 0 gives w and 90 gives u: about the axis (0, 0, 1) these are x and y.
    gm_point_set(out, c * w.x + s * u.x, c * w.y + s * u.y, c * w.z + s * u.z);
}

float qm_vector_to_axis_angle(const gm_point* axis, const gm_point* v)
{
    using namespace qm_elem_services_detail;
    gm_point u, w;
    planeBase(axis, &u, &w);
    double a = gm_vector_angle(v, &w) / kDegree;
    // The angle to w has no sign, so the side is taken from u: about the z axis, (0, -1, 0) lies
    // 90 degrees from w and 180 from u, which gives -90.
    if (gm_vector_angle(v, &u) > 3.14159265358979323846 / 2)
        a = -a;
    // Takes rounding noise off the main directions, so 89.995 comes back as exactly 90.
    static const double snaps[] = {0, 90, -90, 180, -180};
    for (double s : snaps)
        if (std::fabs(a - s) < 0.01)
            a = s;
    return static_cast<float>(a);
}

void qm_direction_cs(gm_point* axis, float* angle, const gm_cs* cs, int into)
{
    gm_point v;
    // The vector must be built while the axis is still the old one. The base depends on the axis,
    // so the angle is then measured again about the transformed axis.
    qm_axis_angle_to_vector(axis, *angle, &v);
    qm_vector_cs(axis, cs, into);
    qm_vector_cs(&v, cs, into);
    *angle = qm_vector_to_axis_angle(axis, &v);
}

uint16_t qm_filter_bits(uint16_t flags)
{
    // The filter bits are the top four: 0x3005 splits into 0x3000 here and 0x0005 in the strip
    // function.
    return static_cast<uint16_t>(flags & 0xF000);
}

uint16_t qm_strip_filter_bits(uint16_t flags)
{
    return static_cast<uint16_t>(flags & ~0xF000);
}
