// The line elements: circle, arc and elliptic arc on the parametric frame, the three-point arc and
// the polyline with the arrowheads of its pen. Lines carry no colour node: the pen gives the colour.
#include <cmath>
#include <cstdlib>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_read_attr.h"

namespace qm_lines_detail {

// Draws the line elements along two routes. Circle, arc and elliptic arc are rows of a constant
// table found by element type; their functions derive axes from the element's frame and take their
// numbers from its value slots. The three-point arc and the polyline instead fill a descriptor
// with callbacks. These two keep stored points beside working points: read fills the stored ones,
// reset copies them over the working ones, and moving, querying and building use the working ones,
// so points just read show up only after a reset.
constexpr float kLeast = 0.0001f;
// Radians per degree. The value slots hold degrees, while the kernel's ellipse and cos/sin are
// given radians: 90 becomes about 1.5708.
constexpr double kDeg = 0.017453292519943295;

// Sections of a Skin are drawn by it, not by themselves.
uint16_t memberPen(const qm_elemtype* e)
{
    // Member 2 gets pen 99 whatever cur_pen holds; buildPoly tests the same member value to leave
    // off arrowheads.
    return e->member == 2 ? 99 : e->cur_pen;
}

// --- circle: radius, rotation ---
int checkCircle(qm_prim_elem* e)
{
    // Nonzero rejects the radius; zero and negative values fall under the limit too.
    return e->value[0] < kLeast;
}

void buildCircle(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    // Only the frame's normal goes to the kernel, because a circle looks the same from any start
    // direction; the in-plane axes matter just for the snap points.
    gm_circle(out, e->head.cur_pen, &e->position, &f.n, e->value[0]);
}

int snapsCircle(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    const double r = e->value[0];
    // The centre comes first, then the two ends of each diameter. The caller's buffer needs room
    // for five points.
    out[0] = e->position;
    out[1] = qm_point_along(e->position, f.d, -r);
    out[2] = qm_point_along(e->position, f.d, r);
    out[3] = qm_point_along(e->position, f.p, -r);
    out[4] = qm_point_along(e->position, f.p, r);
    return 5;
}

// --- arc: radius, sweep, rotation ---
int checkArc(qm_prim_elem* e)
{
    // A sweep under 0.9 degrees is rejected as well as a tiny radius, so 0.5 degrees fails and 1
    // degree passes.
    return e->value[0] < kLeast || e->value[1] < 0.9f;
}

void buildArc(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    // The axis vector carries both the start direction and the radius in its length. With the
    // ratio 1 in the next call the ellipse becomes a circular arc from angle 0 to the sweep.
    gm_point axis = {f.d.x * e->value[0], f.d.y * e->value[0], f.d.z * e->value[0]};
    gm_ellipse(out, memberPen(&e->head), &e->position, &f.n, &axis, 0, e->value[1] * kDeg, 1);
}

gm_point arcPoint(const qm_prim_elem* e, const qm_prim_frame& f, double degrees)
{
    // Angles run from f.d towards f.p. With radius 50, 0 degrees lies 50 along f.d and 90 degrees
    // lies 50 along f.p.
    const double a = degrees * kDeg, r = e->value[0];
    return qm_point_along(qm_point_along(e->position, f.d, r * std::cos(a)), f.p, r * std::sin(a));
}

int snapsArc(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    out[0] = e->position;
    // Start, middle and end of the arc: a sweep of 90 gives the points at 0, 45 and 90 degrees.
    out[1] = arcPoint(e, f, 0);
    out[2] = arcPoint(e, f, e->value[1] / 2);
    out[3] = arcPoint(e, f, e->value[1]);
    return 4;
}

// --- elliptic arc: major radius, start angle, end angle, ratio, rotation ---
int checkEllipse(qm_prim_elem* e)
{
    // The check also changes the element: a ratio above 1 is written back as 1, so buildEllipse
    // and snapsEllipse, run after it, do not get a minor radius longer than the major one.
    if (e->value[3] > 1)
        e->value[3] = 1;
    // The start must lie below the end without wrapping: 350 to 10 is rejected, while 350 to 370
    // passes.
    return e->value[0] < kLeast || e->value[1] >= e->value[2];
}

void buildEllipse(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    gm_point axis = {f.d.x * e->value[0], f.d.y * e->value[0], f.d.z * e->value[0]};
    gm_ellipse(out, memberPen(&e->head), &e->position, &f.n, &axis, e->value[1] * kDeg, e->value[2] * kDeg,
               e->value[3]);
}

int snapsEllipse(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    // The minor radius exists only as a ratio of the major one: 200 with ratio 0.5 gives 100.
    const double r = e->value[0], minor = r * e->value[3];
    // These are the axis ends of the whole ellipse, even where the arc does not reach them. The
    // centre comes last here, but first for the circle and the arc.
    out[0] = qm_point_along(e->position, f.d, -r);
    out[1] = qm_point_along(e->position, f.d, r);
    out[2] = qm_point_along(e->position, f.p, -minor);
    out[3] = qm_point_along(e->position, f.p, minor);
    out[4] = e->position;
    return 5;
}

// Rotation closes the value list of each row, which leaves value[0] as the radius in all three
// shapes.
const qm_prim_value_def kSpin = {1305, 0, 0, 1530};

// The order of the values in a row is the index the check, build and snap functions use, so moving
// an entry means changing them too. The number before the list is its length, and the number after
// it equals the index of kSpin: 1, 2 and 4.
const qm_prim_shape kLineShapes[] = {
    {QM_ELEM_CIRCLE, qm_prim_create_type<QM_ELEM_CIRCLE>, 2, {{1306, 100, 100, 1519}, kSpin}, 1, true, checkCircle,
     buildCircle, snapsCircle},
    {QM_ELEM_ARC, qm_prim_create_type<QM_ELEM_ARC>, 3, {{1306, 50, 100, 1519}, {1310, 90, 45, 1521}, kSpin}, 2, true,
     checkArc, buildArc, snapsArc},
    {QM_ELEM_ELLIPSE, qm_prim_create_type<QM_ELEM_ELLIPSE>, 5,
     {{1306, 200, 100, 1511}, {1310, 0, 0, 1521}, {1311, 360, 360, 1522}, {1307, 0.5f, 0.5f, 1524}, kSpin}, 4, true,
     checkEllipse, buildEllipse, snapsEllipse},
};

// --- three-point arc ---
qm_arc3p_elem* asArc3(qm_elemtype* e)
{
    // The cast checks nothing: the caller must know that the element was allocated at the size of
    // this type.
    return reinterpret_cast<qm_arc3p_elem*>(e);
}

const qm_arc3p_elem* asArc3(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_arc3p_elem*>(e);
}

qm_elemtype* createArc3()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_ARC3P, sizeof(qm_arc3p_elem));
    if (!e)
        return nullptr;
    // Defaults go to both the stored and the working points, so a new arc can be drawn before any
    // read or reset.
    const gm_point points[3] = {{0, 0, 0}, {30, 70, 0}, {100, 100, 0}};
    for (int i = 0; i < 3; ++i)
        asArc3(e)->stored_point[i] = asArc3(e)->point[i] = points[i];
    return e;
}

void readArc3(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_arc3p_elem* x = asArc3(e);
    qm_elem_read_common(e, f, r, 0);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    gm_point read[QM_POINT_LIST_MAX];
    int n = qm_att_points(f, r, 1452, read, 3);
    // Only as many points as the record gave are replaced. With two in the record, the third keeps
    // its earlier value, (100, 100, 0) on a new element.
    for (int i = 0; i < n; ++i)
        x->stored_point[i] = read[i];
    qm_att_formula(nullptr, f, r, 1510, &x->visibility);
    qm_att_formula(nullptr, f, r, 1535, &x->pen_formula);
}

int calculateArc3(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_arc3p_elem* x = asArc3(e);
    e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->visibility, set, m));
    qm_elem_pen_from_formula(owner, e, &x->pen_formula, set);
    // Neighbouring points that coincide leave no arc to draw, so the element is hidden instead of
    // reporting an error. This comes after the visibility formula, so it can hide the arc but not
    // show it again.
    if (gm_distance(&x->point[0], &x->point[1]) < kLeast || gm_distance(&x->point[1], &x->point[2]) < kLeast)
        e->hidden = 1;
    return 0;
}

// --- polyline ---
qm_polyline_elem* asPoly(qm_elemtype* e)
{
    return reinterpret_cast<qm_polyline_elem*>(e);
}

const qm_polyline_elem* asPoly(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_polyline_elem*>(e);
}

gm_point* polyPoints(qm_polyline_elem* x)
{
    return static_cast<gm_point*>(x->points.items);
}

const gm_point* polyPoints(const qm_polyline_elem* x)
{
    return static_cast<const gm_point*>(x->points.items);
}

qm_elemtype* createPoly()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_POLYLINE, sizeof(qm_polyline_elem));
    if (!e)
        return nullptr;
    // Both arrays start empty, so buildPoly returns -1 until at least two points have been read
    // and reset into place.
    qdarray_init(&asPoly(e)->points, sizeof(gm_point));
    qdarray_init(&asPoly(e)->stored_points, sizeof(gm_point));
    return e;
}

void releasePoly(qm_polyline_elem* x)
{
    // Releases what the polyline owns but not the element itself. Before the arrays are used again
    // they must be initialised, as copyPoly does.
    qdarray_free(&x->points);
    qdarray_free(&x->stored_points);
    qfnc_reset(&x->visibility);
    qfnc_reset(&x->pen_formula);
}

void freePoly(qm_elemtype* e)
{
    // The contents go first, because the pointers to them live in the element's own memory, which
    // is freed last.
    releasePoly(asPoly(e));
    gm_model_release(&e->model);
    free(e);
}

void copyPoly(qm_elemtype* target, const qm_elemtype* source)
{
    qm_polyline_elem* t = asPoly(target);
    const qm_polyline_elem* s = asPoly(source);
    // The target's old contents are released before they are overwritten, or they would leak.
    // Source and target must be different elements, since this would empty the source too.
    releasePoly(t);
    // Only the common header is copied as plain bytes. Copying the arrays that way would leave two
    // elements owning one storage, so they are initialised afresh and filled point by point below.
    qm_elem_copy_plain(target, source, sizeof(qm_elemtype));
    t->display_flags = s->display_flags;
    qdarray_init(&t->points, sizeof(gm_point));
    qdarray_init(&t->stored_points, sizeof(gm_point));
    qm_array_append_array(&t->points, &s->points);
    qm_array_append_array(&t->stored_points, &s->stored_points);
    qfnc_copyfrom(&t->visibility, &s->visibility);
    qfnc_copyfrom(&t->pen_formula, &s->pen_formula);
}

void readPoly(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_polyline_elem* x = asPoly(e);
    qm_elem_read_common(e, f, r, 0);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    gm_point read[QM_POINT_LIST_MAX];
    int n = qm_att_points(f, r, 1452, read, QM_POINT_LIST_MAX);
    // With fewer than two points the read ends here: the stored points stay as they were and the
    // two formulas are not read.
    if (n < 2)
        return;
    // Emptying the array first makes a second read replace the points instead of adding to them.
    x->stored_points.count = 0;
    for (int i = 0; i < n; ++i)
        gm_array_append(&x->stored_points, &read[i]);
    qm_att_formula(nullptr, f, r, 1510, &x->visibility);
    qm_att_formula(nullptr, f, r, 1535, &x->pen_formula);
}

int buildPoly(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    qm_polyline_elem* x = asPoly(e);
    const int n = x->points.count;
    if (n < 2)
        return -1;
    const gm_point* pts = polyPoints(x);
    // The ends are copies because qm_polyline_arrow may move its tip. Working on the element's own
    // points would shorten the line again at each build.
    gm_point first = pts[0], last = pts[n - 1];
    uint16_t pen = memberPen(e);
    // Pen numbers start at 1 and the pen table at 0, so pen 1 uses pens[0]. Pen 0, a number past
    // the slots or a null model gives a plain line.
    if (e->member != 2 && pen >= 1 && pen <= QM_PEN_SLOTS && m) {
        const qm_pen& p = m->pens[pen - 1];
        if (p.arrow_start > 0)
            qm_polyline_arrow(out, &first, &pts[1], p.arrow_start, p.arrow, pen);
        if (p.arrow_end > 0)
            qm_polyline_arrow(out, &last, &pts[n - 2], p.arrow_end, p.arrow, pen);
    }
    // The arrowheads are finished before this start point, because each head is its own
    // start-to-end sequence and must not fall inside the line's. With two points the loop adds
    // nothing and first joins last directly.
    gm_poly_startpoint(out, &first, pen);
    for (int i = 1; i < n - 1; ++i)
        gm_poly_midpoint(out, &pts[i], pen);
    gm_poly_endpoint(out, &last);
    return 0;
}

} // namespace qm_lines_detail

const qm_prim_shape* qm_line_shape_of(int type)
{
    // The result points into the constant table, so the caller must not free it; a type without a
    // row gives null.
    for (const qm_prim_shape& s : qm_lines_detail::kLineShapes)
        if (s.type == type)
            return &s;
    return nullptr;
}

int qm_line_is_colourless(int type)
{
    return qm_line_shape_of(type) ? 1 : 0;
}

void qm_polyline_arrow(gm_model* out, gm_point* tip, const gm_point* toward, int kind, double size, uint16_t pen)
{
    // Draws one head at tip, pointing away from toward. Kind 1 is an open head; kinds 2 and 3 are
    // closed triangles and move tip back to their base, so that the line the caller draws next
    // stops there.
    gm_point u = {toward->x - tip->x, toward->y - tip->y, toward->z - tip->z};
    const double length = gm_vector_get_len(&u);
    // Returning here leaves tip unmoved, and it keeps a near-zero vector from being normalised.
    if (length < 0.000001 || kind < 1 || kind > 3)
        return;
    gm_vector_normalize(&u);
    gm_point v, w;
    // The head lies in the plane of u and w, which follows from the normal picked for u and not
    // from the polyline's other points.
    gm_vector_default_normal(&u, &v);
    gm_vector_crossproduct(&u, &v, &w);
    gm_vector_normalize(&w);
    // The head takes at most nine tenths of the segment: size 10 on a segment of length 5 becomes
    // 4.5.
    const double l = size < 0.9 * length ? size : 0.9 * length;
    // The corners sit l / 4 to either side of the axis, making the base half as wide as the head
    // is long: length 10 gives a width of 5.
    gm_point a = qm_point_along(qm_point_along(*tip, u, l), w, l / 4);
    gm_point b = qm_point_along(a, w, -l / 2);
    if (kind == 1) {
        gm_poly_startpoint(out, &b, pen);
        gm_poly_midpoint(out, tip, pen);
        gm_poly_endpoint(out, &a);
        return;
    }
    // The triangle starts and ends at the original tip, so it has to be emitted before tip is
    // moved.
    gm_poly_startpoint(out, tip, pen);
    gm_poly_midpoint(out, &a, pen);
    gm_poly_midpoint(out, &b, pen);
    if (kind == 3)
        gm_poly_endpoint_flags(out, tip, 512);
    else
        gm_poly_endpoint(out, tip);
    *tip = qm_point_along(*tip, u, l);
}

void qm_arc3p_register(qm_elemdesctype* desc)
{
    using namespace qm_lines_detail;
    desc->size = sizeof(qm_arc3p_elem);
    desc->nformulas = 2;
    desc->create = createArc3;
    desc->read = readArc3;
    // Drops the effects of set_point, translate and transform by going back to the points as read.
    desc->reset = [](qm_elemtype* e) {
        for (int i = 0; i < 3; ++i)
            asArc3(e)->point[i] = asArc3(e)->stored_point[i];
    };
    desc->calculate = calculateArc3;
    desc->build = [](qm_elemtype* e, gm_model* out, pyrrin_datatype*) {
        const gm_point* p = asArc3(e)->point;
        gm_arc_3p(out, memberPen(e), nullptr, &p[0], &p[1], &p[2]);
        return 0;
    };
    desc->point_count = [](const qm_elemtype*) { return 3; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        for (int i = 0; i < 3; ++i)
            points[i] = asArc3(e)->point[i];
        return 3;
    };
    desc->set_point = [](qm_elemtype* e, int i, const gm_point* p) {
        // An index outside 0 to 2 is ignored without any report.
        if (i >= 0 && i < 3)
            asArc3(e)->point[i] = *p;
    };
    desc->set_point_along = [](qm_elemtype* e, int i, const gm_point* planePoint, const gm_point* dir) {
        // A negative index moves all three points, and an index from 0 to 2 moves that one alone.
        for (int k = 0; k < 3; ++k)
            if (i < 0 || i == k)
                qm_point_onto_plane_along(&asArc3(e)->point[k], planePoint, dir);
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        for (int k = 0; k < 3; ++k)
            gm_point_copy_sum(&asArc3(e)->point[k], &asArc3(e)->point[k], v);
    };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        for (int k = 0; k < 3; ++k)
            qm_point_cs(&asArc3(e)->point[k], cs, into);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asArc3(e)->display_flags); };
}

void qm_polyline_register(qm_elemdesctype* desc)
{
    using namespace qm_lines_detail;
    desc->size = sizeof(qm_polyline_elem);
    desc->nformulas = 2;
    desc->create = createPoly;
    desc->free = freePoly;
    desc->copy = copyPoly;
    desc->read = readPoly;
    desc->reset = [](qm_elemtype* e) {
        qm_polyline_elem* x = asPoly(e);
        // Clearing the count first lets the append replace the working points; otherwise each
        // reset would lengthen the line.
        x->points.count = 0;
        qm_array_append_array(&x->points, &x->stored_points);
    };
    // Unlike the three-point arc, no point distances are tested here; a line that is too short is
    // turned down later by buildPoly.
    desc->calculate = [](HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m) {
        qm_polyline_elem* x = asPoly(e);
        e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->visibility, set, m));
        qm_elem_pen_from_formula(owner, e, &x->pen_formula, set);
        return 0;
    };
    desc->build = buildPoly;
    desc->point_count = [](const qm_elemtype* e) { return asPoly(e)->points.count; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        const qm_polyline_elem* x = asPoly(e);
        // The copy stops at QM_ELEM_POINTS_MAX while point_count reports the full number, so
        // callers should go by the count returned here.
        int n = x->points.count < QM_ELEM_POINTS_MAX ? x->points.count : QM_ELEM_POINTS_MAX;
        for (int i = 0; i < n; ++i)
            points[i] = polyPoints(x)[i];
        return n;
    };
    desc->set_point = [](qm_elemtype* e, int i, const gm_point* p) {
        qm_polyline_elem* x = asPoly(e);
        // This can replace an existing point but not add one.
        if (i >= 0 && i < x->points.count)
            polyPoints(x)[i] = *p;
    };
    desc->set_point_along = [](qm_elemtype* e, int i, const gm_point* planePoint, const gm_point* dir) {
        qm_polyline_elem* x = asPoly(e);
        for (int k = 0; k < x->points.count; ++k)
            if (i < 0 || i == k)
                qm_point_onto_plane_along(&polyPoints(x)[k], planePoint, dir);
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        qm_polyline_elem* x = asPoly(e);
        for (int k = 0; k < x->points.count; ++k)
            gm_point_copy_sum(&polyPoints(x)[k], &polyPoints(x)[k], v);
    };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        qm_polyline_elem* x = asPoly(e);
        for (int k = 0; k < x->points.count; ++k)
            qm_point_cs(&polyPoints(x)[k], cs, into);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asPoly(e)->display_flags); };
}
