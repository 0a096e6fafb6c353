// The Skin: a surface stretched through two or more sections (arcs, three-point arcs, elliptic
// arcs, polylines and curves). The sections are elements of their own that the Skin draws after its
// header; they move with it and are never drawn by themselves.
#include <cmath>
#include <cstdlib>

#include "database/velda_records.h"
#include "geometry/primitives/gm_skin.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/engine/qm_array.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_read_attr.h"

namespace qm_skin_detail {

// Most sections read from a file.
constexpr int kMostSections = 256;
// Factor from degrees to radians, pi / 180: an angle of 90 becomes about 1.5708 before it reaches
// cos and sin.
constexpr double kDeg = 0.017453292519943295;

// The cast checks nothing, so the caller must know that the element is a Skin, either by its type
// or because it came through the hooks set in qm_skin_register.
qm_skin_elem* asSkin(qm_elemtype* e)
{
    return reinterpret_cast<qm_skin_elem*>(e);
}

const qm_skin_elem* asSkin(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_skin_elem*>(e);
}

qm_skin_section* sectionsOf(const qm_skin_elem* x)
{
    return static_cast<qm_skin_section*>(x->sections.items);
}

// These are the types sectionEnd can take ends from. A type added here needs a case there too, or
// its snap points fall on (0, 0, 0).
bool isSectionType(int type)
{
    return type == QM_ELEM_ARC || type == QM_ELEM_ARC3P || type == QM_ELEM_ELLIPSE || type == QM_ELEM_CURVE ||
           type == QM_ELEM_POLYLINE;
}

qm_elemtype* createSkin()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_SKIN, sizeof(qm_skin_elem));
    // The item size has to be set before readSkin or copySkin append sections.
    if (e)
        qdarray_init(&asSkin(e)->sections, sizeof(qm_skin_section));
    return e;
}

// Releases the list and the formula but not the section elements, which the model owns and the
// Skin just points to.
void releaseSkin(qm_skin_elem* x)
{
    qdarray_free(&x->sections);
    qfnc_reset(&x->visibility);
}

// The record goes last because the list, the formula and the picture are reached through it.
void freeSkin(qm_elemtype* e)
{
    releaseSkin(asSkin(e));
    gm_model_release(&e->model);
    free(e);
}

// The plain copy covers the common header alone, so a field added to the Skin record must also be
// copied here by hand. The target's own list and formula are released first because they are
// replaced below.
void copySkin(qm_elemtype* target, const qm_elemtype* source)
{
    qm_skin_elem* t = asSkin(target);
    const qm_skin_elem* s = asSkin(source);
    releaseSkin(t);
    qm_elem_copy_plain(target, source, sizeof(qm_elemtype));
    t->display_flags = s->display_flags;
    t->option = s->option;
    qdarray_init(&t->sections, sizeof(qm_skin_section));
    qm_array_append_array(&t->sections, &s->sections);
    qfnc_copyfrom(&t->visibility, &s->visibility);
}

void readSkin(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_skin_elem* x = asSkin(e);
    qm_elem_read_common(e, f, r, 1);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    x->option = static_cast<uint16_t>(qm_att_i16(f, r, 1122, 0));
    int32_t ids[kMostSections] = {};
    uint16_t count = 0;
    if (qbcopyatt(f, r, 1203, &count, ids, static_cast<short>(sizeof ids))) {
        // The count comes from the file and may exceed the array, so it is held to the 256 ids
        // there is room for.
        int n = count < kMostSections ? count : kMostSections;
        // The list is emptied only once the attribute has been read; a record without it leaves
        // the sections as they were.
        x->sections.count = 0;
        for (int i = 0; i < n; ++i) {
            // The element pointer stays null until resolveSkin looks the id up, so code that
            // follows it tests for null.
            qm_skin_section s = {ids[i], nullptr};
            gm_array_append(&x->sections, &s);
        }
    }
    qm_att_formula(nullptr, f, r, 1510, &x->visibility);
}

// Turns the section ids into pointers. An id that is not found or has an unsuitable type gets a
// null pointer and makes the result -1, but the loop goes on so that the remaining sections are
// still resolved.
int resolveSkin(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_skin_elem* x = asSkin(e);
    int rc = 0;
    for (int i = 0; i < x->sections.count; ++i) {
        qm_skin_section& s = sectionsOf(x)[i];
        s.element = qm_elem_find(m, static_cast<uint32_t>(s.id));
        if (!s.element || !isSectionType(s.element->type)) {
            s.element = nullptr;
            rc = -1;
        }
    }
    return rc;
}

int buildSkin(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    qm_skin_elem* x = asSkin(e);
    if (x->sections.count < 1)
        return -1;
    qm_elem_apply_color(e, out, m);
    // The header states how many sections follow, so it must come before them in the picture. The
    // filter bits are taken out of the flags here and reported through filter_flags instead; bit
    // 128 is set in addition.
    gm_skin(out, static_cast<int16_t>(x->sections.count), x->option, static_cast<int16_t>(e->cur_pen),
            static_cast<uint16_t>(qm_strip_filter_bits(x->display_flags) | 128));
    // The sections are built into the same picture directly after the header, in list order, with
    // nothing else drawn between.
    for (int i = 0; i < x->sections.count; ++i)
        if (qm_elemtype* s = sectionsOf(x)[i].element)
            qm_elem_build(s, out, m);
    return 0;
}

// The start (end false) or end of a section as the Skin's snap points take it.
gm_point sectionEnd(const qm_elemtype* s, bool end)
{
    // The origin is the answer for a null section, an unlisted type, a polyline of fewer than two
    // points and an empty curve.
    gm_point p = {0, 0, 0};
    if (!s)
        return p;
    switch (s->type) {
    case QM_ELEM_ARC3P:
        return reinterpret_cast<const qm_arc3p_elem*>(s)->point[end ? 2 : 0];
    case QM_ELEM_POLYLINE: {
        const auto* x = reinterpret_cast<const qm_polyline_elem*>(s);
        if (x->points.count >= 2)
            p = static_cast<const gm_point*>(x->points.items)[end ? x->points.count - 1 : 0];
        return p;
    }
    case QM_ELEM_CURVE: {
        const auto* x = reinterpret_cast<const qm_curve_elem*>(s);
        // One point is enough here, unlike for the polyline; both ends are then the same point.
        if (x->points.count >= 1)
            p = static_cast<const qm_curvepoint*>(x->points.items)[end ? x->points.count - 1 : 0].point;
        return p;
    }
    // An arc runs from 0 to value[1] degrees, an ellipse from value[1] to value[2] with value[3]
    // scaling the second direction. With value[0] = 10, an arc of 90 degrees starts at position +
    // 10 d and ends at position + 10 q; an ellipse with ratio 0.5 is at position + 5 q at 90
    // degrees.
    case QM_ELEM_ARC:
    case QM_ELEM_ELLIPSE: {
        const auto* x = reinterpret_cast<const qm_prim_elem*>(s);
        gm_point n, d, q;
        qm_prim_directions(x, &n, &d, &q);
        const bool arc = s->type == QM_ELEM_ARC;
        const double r = x->value[0];
        const double a = (arc ? (end ? x->value[1] : 0) : (end ? x->value[2] : x->value[1])) * kDeg;
        const double ratio = arc ? 1 : x->value[3];
        const double cd = std::cos(a) * r, sp = std::sin(a) * r * ratio;
        return {x->position.x + d.x * cd + q.x * sp, x->position.y + d.y * cd + q.y * sp,
                x->position.z + d.z * cd + q.z * sp};
    }
    default:
        return p;
    }
}

} // namespace qm_skin_detail

// Writes value into the member field of the sections, so the same call can set and clear the mark.
// It reaches just the sections resolveSkin has found, so it has to run after that. Null and other
// element types are ignored.
void qm_skin_mark_sections(qm_elemtype* e, uint8_t value)
{
    using namespace qm_skin_detail;
    if (!e || e->type != QM_ELEM_SKIN)
        return;
    qm_skin_elem* x = asSkin(e);
    for (int i = 0; i < x->sections.count; ++i)
        if (qm_elemtype* s = sectionsOf(x)[i].element)
            s->member = value;
}

void qm_skin_register(qm_elemdesctype* desc)
{
    using namespace qm_skin_detail;
    desc->size = sizeof(qm_skin_elem);
    desc->nformulas = 1;
    desc->create = createSkin;
    desc->free = freeSkin;
    desc->copy = copySkin;
    desc->read = readSkin;
    desc->resolve_refs = resolveSkin;
    // Only the visibility is worked out here; the sections have their own values.
    desc->calculate = [](HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m) {
        e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &asSkin(e)->visibility, set, m));
        return 0;
    };
    desc->build = buildSkin;
    // The Skin stores no position, so moving it means moving its sections.
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        qm_skin_elem* x = asSkin(e);
        for (int i = 0; i < x->sections.count; ++i)
            if (qm_elemtype* s = sectionsOf(x)[i].element)
                qm_elem_translate(s, v);
    };
    // Must agree with the four points get_points writes, since this number tells the caller how
    // much room to provide.
    desc->point_count = [](const qm_elemtype*) { return 4; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        const qm_skin_elem* x = asSkin(e);
        // With one section, first and last are the same element, so points 2 and 3 repeat points 0
        // and 1. With none, the four points are the origin.
        const int n = x->sections.count;
        const qm_elemtype* first = n > 0 ? sectionsOf(x)[0].element : nullptr;
        const qm_elemtype* last = n > 0 ? sectionsOf(x)[n - 1].element : nullptr;
        points[0] = sectionEnd(first, false);
        points[1] = sectionEnd(first, true);
        points[2] = sectionEnd(last, false);
        points[3] = sectionEnd(last, true);
        return 4;
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asSkin(e)->display_flags); };
}
