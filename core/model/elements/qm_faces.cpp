// The face elements: discs and rings, sectors, segments, the arc face, ring sectors, rectangles and
// the corner face on the parametric frame; the plane face of three or four corners with its own
// record. Display flag bit k gives the pen 99 to the face edge the type ties to it.
#include <cmath>
#include <cstdlib>

#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/engine/qm_read_attr.h"

namespace qm_faces_detail {

// The check functions report a radius, length, width or height below kLeast, and a sweep below
// kLeastSweep degrees, by returning nonzero.
constexpr float kLeast = 0.0001f;
constexpr float kLeastSweep = 0.9f;
constexpr double kDeg = 0.017453292519943295;

// Which edge a bit belongs to is decided by the argument order in each build function, so those
// orders must be kept.
uint16_t edgePen(const qm_prim_elem* e, int bit)
{
    return (e->display_flags >> bit) & 1 ? 99 : e->head.cur_pen;
}

// Start, middle and end of the arc of radius r and sweep s (degrees) about c.
void arcPoints(const gm_point& c, const qm_prim_frame& f, double r, double s, gm_point* out)
{
    // Each point is r cos along d plus r sin along p. Radius 100 and sweep 90 give (100, 0),
    // (70.7, 70.7) and (0, 100) in that plane. Callers rely on the order start, middle, end.
    double a = s * kDeg;
    out[0] = qm_point_along(c, f.d, r);
    out[1] = qm_point_along(qm_point_along(c, f.d, r * std::cos(a / 2)), f.p, r * std::sin(a / 2));
    out[2] = qm_point_along(qm_point_along(c, f.d, r * std::cos(a)), f.p, r * std::sin(a));
}

// --- circular face: inner radius, outer radius, rotation ---
int checkCFace(qm_prim_elem* e)
{
    // The inner radius is not tested here, because 0 is a normal value for it and means a full
    // disc.
    return e->value[1] < kLeast;
}

void buildCFace(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    gm_cface(out, &e->position, &f.n, e->value[0], e->value[1], edgePen(e, 0), edgePen(e, 1));
}

// Writes the centre, then four points on the outer circle and, if there is a hole, four on the
// inner one. That makes 5 or 9 points, so out must have room for 9.
int snapsCFace(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    gm_point* q = out;
    *q++ = e->position;
    const int rings = e->value[0] > 0.00001f ? 2 : 1;
    for (int k = 0; k < rings; ++k) {
        // The outer circle comes first, so its points keep their indices 1 to 4 with or without a
        // hole.
        double r = k == 0 ? e->value[1] : e->value[0];
        *q++ = qm_point_along(e->position, f.d, -r);
        *q++ = qm_point_along(e->position, f.d, r);
        *q++ = qm_point_along(e->position, f.p, -r);
        *q++ = qm_point_along(e->position, f.p, r);
    }
    return static_cast<int>(q - out);
}

// --- sector and segment faces: radius, sweep, rotation ---
int checkSector(qm_prim_elem* e)
{
    // Sectors and segments share this check, as both hold the radius in value 0 and the sweep in
    // value 1.
    return e->value[0] < kLeast || e->value[1] < kLeastSweep;
}

void buildSector(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    gm_point a[3];
    arcPoints(e->position, qm_prim_frame_of(e), e->value[0], e->value[1], a);
    // The sector takes three pens, from bits 2, 1 and 0 in that order; the segment below has two
    // edges and uses bits 1 and 0.
    gm_sectorface(out, nullptr, &a[0], &a[1], &a[2], edgePen(e, 2), edgePen(e, 1), edgePen(e, 0));
}

void buildSegment(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    gm_point a[3];
    arcPoints(e->position, qm_prim_frame_of(e), e->value[0], e->value[1], a);
    gm_segmentface(out, nullptr, &a[0], &a[1], &a[2], edgePen(e, 1), edgePen(e, 0));
}

// Writes the centre and then the start, middle and end of the arc. It serves the segment too, so a
// segment also offers its circle's centre.
int snapsSector(const qm_prim_elem* e, gm_point* out)
{
    out[0] = e->position;
    arcPoints(e->position, qm_prim_frame_of(e), e->value[0], e->value[1], out + 1);
    return 4;
}

// --- arc face: radius, height, sweep, rotation ---
int checkArcFace(qm_prim_elem* e)
{
    return e->value[0] < kLeast || e->value[1] < kLeast || e->value[2] < kLeastSweep;
}

void buildArcFace(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    gm_point a[3];
    // The position is the centre of the base, while gm_arcface is given the arc at half the
    // height. With height 100 the arc lies 50 along the normal.
    arcPoints(qm_point_along(e->position, f.n, e->value[1] / 2), f, e->value[0], e->value[2], a);
    gm_arcface(out, nullptr, &a[0], &a[1], &a[2], e->value[1], edgePen(e, 0), edgePen(e, 1), edgePen(e, 2),
               edgePen(e, 3), e->head.cur_pen);
}

// Writes four pairs, the base point at the even index and the point above it at the odd one, in
// the order arc start, arc end, arc middle, centre. Unlike buildArcFace it takes the arc at the
// base.
int snapsArcFace(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    gm_point a[3];
    arcPoints(e->position, f, e->value[0], e->value[2], a);
    const double h = e->value[1];
    const gm_point base[4] = {a[0], a[2], a[1], e->position};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = base[i];
        out[2 * i + 1] = qm_point_along(base[i], f.n, h);
    }
    return 8;
}

// --- ring sector face: ring width, outer radius, sweep, rotation ---
int checkRingSector(qm_prim_elem* e)
{
    // The ring width in value 0 must stay below the outer radius in value 1, or no inner radius is
    // left: width 10 in radius 50 leaves 40, width 50 leaves 0.
    return e->value[1] < kLeast || e->value[0] < kLeast || e->value[0] >= e->value[1] || e->value[2] < kLeastSweep;
}

void buildRingSector(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    gm_point a[3];
    // The arc is the outer one, and the ring width is passed on beside it. Bit 4 of the display
    // flags is not a pen; it goes through as a 0 or 1 argument.
    arcPoints(e->position, qm_prim_frame_of(e), e->value[1], e->value[2], a);
    gm_ringsectorface(out, nullptr, &a[0], &a[1], &a[2], e->value[0], edgePen(e, 3), edgePen(e, 2), edgePen(e, 0),
                      edgePen(e, 1), static_cast<uint16_t>((e->display_flags >> 4) & 1));
}

// Writes the centre, the three points of the outer arc at 1 to 3, and the matching inner ones at 4
// to 6.
int snapsRingSector(const qm_prim_elem* e, gm_point* out)
{
    out[0] = e->position;
    arcPoints(e->position, qm_prim_frame_of(e), e->value[1], e->value[2], out + 1);
    for (int i = 0; i < 3; ++i) {
        // Each inner point is its outer point moved towards the centre by the ring width, so with
        // radius 50 and width 10 it lies 40 from the centre.
        gm_point towards = {e->position.x - out[1 + i].x, e->position.y - out[1 + i].y,
                            e->position.z - out[1 + i].z};
        gm_vector_normalize(&towards);
        out[4 + i] = qm_point_along(out[1 + i], towards, e->value[0]);
    }
    return 7;
}

// --- rectangular face: length, width, rotation ---
int checkRectFace(qm_prim_elem* e)
{
    return e->value[0] < kLeast || e->value[1] < kLeast;
}

void buildRectFace(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    const double l = e->value[0], w = e->value[1];
    // The position is the centre of the rectangle. Length 100 and width 50 give the corners (50,
    // 25), (-50, 25), (-50, -25) and (50, -25) along d and p, and the pens of these corners come
    // from bits 2, 1, 3 and 0.
    gm_point c0 = qm_point_along(qm_point_along(e->position, f.d, l / 2), f.p, w / 2);
    gm_point c1 = qm_point_along(c0, f.d, -l);
    gm_point c2 = qm_point_along(c1, f.p, -w);
    gm_point c3 = qm_point_along(c2, f.d, l);
    gm_pface_4(out, &c0, edgePen(e, 2), &c1, edgePen(e, 1), &c2, edgePen(e, 3), &c3, edgePen(e, 0));
}

int snapsRectFace(const qm_prim_elem* e, gm_point* out)
{
    qm_prim_frame f = qm_prim_frame_of(e);
    const double l = e->value[0], w = e->value[1];
    // The corners start at minus length, plus width and go on in another order than in
    // buildRectFace, so the indices of the two must not be mixed. The centre comes last.
    out[0] = qm_point_along(qm_point_along(e->position, f.p, w / 2), f.d, -l / 2);
    out[1] = qm_point_along(out[0], f.p, -w);
    out[2] = qm_point_along(out[1], f.d, l);
    out[3] = qm_point_along(out[0], f.d, l);
    out[4] = e->position;
    return 5;
}

// --- corner face: radius, sweep, thickness, rotation ---
int checkCornerFace(qm_prim_elem* e)
{
    // The thickness is not tested, since 0 is a valid corner without the extra straight edges.
    return e->value[0] < kLeast || e->value[1] < kLeastSweep;
}

// p0 to p5 of the corner face.
void cornerPoints(const qm_prim_elem* e, gm_point* p)
{
    gm_point n = e->normal, d0, d1, dm;
    gm_vector_normalize(&n);
    // The directions are taken straight from the normal and the angles, because the middle and end
    // directions are needed as well as the start.
    const float rot = e->value[3], sweep = e->value[1];
    qm_axis_angle_to_vector(&n, rot, &d0);
    qm_axis_angle_to_vector(&n, rot + sweep, &d1);
    qm_axis_angle_to_vector(&n, rot + sweep / 2, &dm);
    const double r = e->value[0], t = e->value[2];
    // p0 is the outer corner, where the tangents at both ends of the circle of radius r + t meet.
    // Radius 100, thickness 0 and sweep 90 put it at 100 / cos 45 = 141.4 along the middle
    // direction, which is (100, 100).
    p[0] = qm_point_along(e->position, dm, (t + r) / std::cos(sweep * kDeg / 2));
    p[1] = qm_point_along(e->position, d0, r);
    p[2] = qm_point_along(e->position, dm, r);
    p[3] = qm_point_along(e->position, d1, r);
    // p4 and p5 lie outside the arc ends by the thickness. Without one they repeat p3 and p1, so
    // all six points are set in either case.
    const bool thick = t >= 0.00001;
    p[4] = thick ? qm_point_along(p[3], d1, t) : p[3];
    p[5] = thick ? qm_point_along(p[1], d0, t) : p[1];
}

// Walks the outline from the outer corner p0 to the arc end, back along the arc to its start, and
// closes. p4 and p5 join it only when the thickness exceeds 0.001; otherwise they would all but
// coincide with the arc ends.
void buildCornerFace(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    gm_point p[6];
    cornerPoints(e, p);
    const bool thick = e->value[2] > 0.001f;
    gm_paface_startpoint(out, &p[0], edgePen(e, 2));
    if (thick)
        gm_paface_midpoint(out, &p[4], edgePen(e, 3));
    gm_paface_midpoint(out, &p[3], edgePen(e, 4));
    // The arc's middle point has to stand between p3 and p1, since it makes the stretch between
    // them curved.
    gm_paface_arcpoint(out, &p[2]);
    if (thick) {
        gm_paface_midpoint(out, &p[1], edgePen(e, 0));
        gm_paface_endpoint(out, &p[5], edgePen(e, 1));
    } else {
        // The last point takes bit 1 in both branches. Bits 0 and 3 are therefore used only with a
        // thickness.
        gm_paface_endpoint(out, &p[1], edgePen(e, 1));
    }
}

int snapsCornerFace(const qm_prim_elem* e, gm_point* out)
{
    // cornerPoints fills indices 0 to 5 and the centre follows at 6. The count stays 7 without a
    // thickness, where p4 and p5 are duplicates.
    cornerPoints(e, out);
    out[6] = e->position;
    return 7;
}

// The rotation entry the types share; it stands last in each value list.
const qm_prim_value_def kTurn = {1305, 0, 0, 1530};

// The order of each value list fixes the meaning of value[0], value[1] and so on in that type's
// check, build and snap functions, so it must change together with them. The number before the
// list is its length, and the number after it equals the index of the rotation entry.
const qm_prim_shape kFaceShapes[] = {
    {QM_ELEM_CFACE, qm_prim_create_type<QM_ELEM_CFACE>, 3, {{1306, 0, 50, 1519}, {1307, 100, 100, 1520}, kTurn}, 2,
     false, checkCFace, buildCFace, snapsCFace},
    {QM_ELEM_SECTORFACE, qm_prim_create_type<QM_ELEM_SECTORFACE>, 3,
     {{1306, 50, 100, 1519}, {1310, 90, 45, 1521}, kTurn}, 2, false, checkSector, buildSector, snapsSector},
    {QM_ELEM_SEGMENTFACE, qm_prim_create_type<QM_ELEM_SEGMENTFACE>, 3,
     {{1306, 100, 100, 1519}, {1310, 90, 45, 1521}, kTurn}, 2, false, checkSector, buildSegment, snapsSector},
    {QM_ELEM_ARCFACE, qm_prim_create_type<QM_ELEM_ARCFACE>, 4,
     {{1306, 50, 100, 1519}, {1303, 100, 100, 1513}, {1310, 90, 45, 1521}, kTurn}, 3, false, checkArcFace,
     buildArcFace, snapsArcFace},
    {QM_ELEM_RINGSECTORFACE, qm_prim_create_type<QM_ELEM_RINGSECTORFACE>, 4,
     {{1301, 10, 25, 1511}, {1307, 50, 100, 1520}, {1310, 90, 45, 1521}, kTurn}, 3, false, checkRingSector,
     buildRingSector, snapsRingSector},
    {QM_ELEM_RECTFACE, qm_prim_create_type<QM_ELEM_RECTFACE>, 3, {{1301, 100, 100, 1511}, {1302, 100, 50, 1512}, kTurn},
     2, false, checkRectFace, buildRectFace, snapsRectFace},
    {QM_ELEM_CORNERFACE, qm_prim_create_type<QM_ELEM_CORNERFACE>, 4,
     {{1306, 100, 100, 1519}, {1310, 90, 90, 1521}, {1302, 0, 100, 1512}, kTurn}, 3, false, checkCornerFace,
     buildCornerFace, snapsCornerFace},
};

// --- plane face ---
qm_planeface_elem* asPlane(qm_elemtype* e)
{
    return reinterpret_cast<qm_planeface_elem*>(e);
}

const qm_planeface_elem* asPlane(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_planeface_elem*>(e);
}

// A new face is a square of side 100 in the plane z = 0. The corners are set in both the working
// and the stored arrays, so a reset keeps them.
qm_elemtype* createPlaneFace()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_PLANEFACE, sizeof(qm_planeface_elem));
    if (!e)
        return nullptr;
    qm_planeface_elem* x = asPlane(e);
    const gm_point corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    for (int i = 0; i < 4; ++i)
        x->corner[i] = x->stored_corner[i] = corners[i];
    x->count = 4;
    return e;
}

void readPlaneFace(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_planeface_elem* x = asPlane(e);
    qm_elem_read_common(e, f, r, 1);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    gm_point read[QM_POINT_LIST_MAX];
    int n = qm_att_points(f, r, 1452, read, 4);
    // Only the first n stored corners are replaced; the others keep what createPlaneFace put
    // there. count becomes n and so may be below 3.
    for (int i = 0; i < n; ++i)
        x->stored_corner[i] = read[i];
    x->count = static_cast<int16_t>(n);
    qm_att_formula(nullptr, f, r, 1510, &x->visibility);
}

// The corners the face uses: fewer than three read take the new element's corners after them.
int usedCorners(const qm_planeface_elem* x)
{
    return x->count == 3 ? 3 : 4;
}

uint16_t planePen(const qm_planeface_elem* x, int bit)
{
    return (x->display_flags >> bit) & 1 ? 99 : x->head.cur_pen;
}

// The colour is appended before the face. Bit k gives the pen of corner k here, without the
// reordering the parametric faces have.
int buildPlaneFace(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_planeface_elem* x = asPlane(e);
    qm_elem_apply_color(e, out, m);
    const gm_point* c = x->corner;
    if (usedCorners(x) == 3)
        gm_pface_3(out, &c[0], planePen(x, 0), &c[1], planePen(x, 1), &c[2], planePen(x, 2));
    else
        gm_pface_4(out, &c[0], planePen(x, 0), &c[1], planePen(x, 1), &c[2], planePen(x, 2), &c[3],
                   planePen(x, 3));
    return 0;
}

} // namespace qm_faces_detail

// A type outside the table, such as the plane face with its own record, gives null, which the
// caller has to expect.
const qm_prim_shape* qm_face_shape_of(int type)
{
    for (const qm_prim_shape& s : qm_faces_detail::kFaceShapes)
        if (s.type == type)
            return &s;
    return nullptr;
}

// The stored height in stored[1] must be read before this call. If attribute 1453 is missing, a
// centre at z 50 with height 100 becomes a base at z 0.
void qm_arcface_read_position(qm_prim_elem* e, qb_file_handle f, const qb_record* r)
{
    if (qm_att_point(f, r, 1453, &e->stored_position) == 0)
        return;
    qm_att_point(f, r, 1451, &e->stored_position);
    e->stored_position.z -= e->stored[1] / 2;
}

void qm_planeface_register(qm_elemdesctype* desc)
{
    using namespace qm_faces_detail;
    desc->size = sizeof(qm_planeface_elem);
    desc->nformulas = 1;
    desc->create = createPlaneFace;
    desc->read = readPlaneFace;
    desc->reset = [](qm_elemtype* e) {
        qm_planeface_elem* x = asPlane(e);
        // The working corners are restored from the stored ones up to count, and the second limit
        // keeps the index inside the four-element arrays.
        for (int i = 0; i < x->count && i < 4; ++i)
            x->corner[i] = x->stored_corner[i];
    };
    desc->calculate = [](HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m) {
        e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &asPlane(e)->visibility, set, m));
        return 0;
    };
    desc->build = buildPlaneFace;
    desc->point_count = [](const qm_elemtype* e) { return static_cast<int>(asPlane(e)->count); };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        const qm_planeface_elem* x = asPlane(e);
        int n = x->count == 4 ? 4 : 3;
        for (int i = 0; i < n; ++i)
            points[i] = x->corner[i];
        return n;
    };
    // An index outside the corners in use is ignored without a report.
    desc->set_point = [](qm_elemtype* e, int i, const gm_point* p) {
        qm_planeface_elem* x = asPlane(e);
        if (i >= 0 && i < x->count && i < 4)
            x->corner[i] = *p;
    };
    // Slides corners along dir onto the plane through planePoint. A negative index moves every
    // corner in use, another index just that corner.
    desc->set_point_along = [](qm_elemtype* e, int i, const gm_point* planePoint, const gm_point* dir) {
        qm_planeface_elem* x = asPlane(e);
        for (int k = 0; k < x->count && k < 4; ++k)
            if (i < 0 || i == k)
                qm_point_onto_plane_along(&x->corner[k], planePoint, dir);
    };
    // Moves the working corners and leaves the stored ones alone, so a reset brings the face back
    // to where it was read.
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        qm_planeface_elem* x = asPlane(e);
        for (int k = 0; k < x->count && k < 4; ++k)
            gm_point_copy_sum(&x->corner[k], &x->corner[k], v);
    };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        qm_planeface_elem* x = asPlane(e);
        for (int k = 0; k < x->count && k < 4; ++k)
            qm_point_cs(&x->corner[k], cs, into);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asPlane(e)->display_flags); };
}
