// Each parametric type's values, size checks and clamps, primitive build and snap points.
#include "model/elements/qm_primitive_shapes.h"
#include "model/elements/qm_face_line_shapes.h"

#include <cmath>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/gm_creduction.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_nut.h"
#include "geometry/primitives/gm_rcreduction.h"
#include "geometry/primitives/gm_torus.h"
#include "geometry/registry/gm_model_scale.h"
#include "model/submodels/qm_submodel.h"

namespace qm_primitive_shapes_detail {

// Sizes below this make a check function return nonzero, which hides the element. The ball segment
// also uses it to tell a cut top from an uncut one.
constexpr float kLeastSize = 0.0001f;
constexpr double kDegree = 0.017453292519943278;
// 0.01 degrees in radians: the collar length treats angles closer than this to 90 degrees as
// square. The next constant is the matching upper limit, 89.99 degrees.
constexpr double kNearRightAngle = 0.00017453292519943277;
constexpr double kBelowRightAngle = 1.5706217938696956;

// Returns a new point and leaves p alone, so calls can be nested to step along several directions.
// s is a true distance when v has unit length.
gm_point at(const gm_point& p, const gm_point& v, double s)
{
    return {p.x + v.x * s, p.y + v.y * s, p.z + v.z * s};
}

// Fills out with p - v s and p + v s.
gm_point* pair(gm_point* out, const gm_point& p, const gm_point& v, double s)
{
    // The returned pointer stands behind the two points written, which lets calls be chained and
    // the final count be taken as a pointer difference.
    out[0] = at(p, v, -s);
    out[1] = at(p, v, s);
    return out + 2;
}

// The filter bits share the field with the builder options and must not reach the primitive
// builders.
uint16_t options(const qm_prim_elem* e)
{
    return qm_strip_filter_bits(e->display_flags);
}

// Negative sizes count as small too, so a formula that yields -5 hides the element just as 0 does.
bool small(float v)
{
    return v < kLeastSize;
}

struct Frame {
    gm_point n, d, p;
};

// Built from the working normal and rotation, so the result follows formulas and transforms and is
// worked out anew on each call.
Frame frameOf(const qm_prim_elem* e)
{
    Frame f;
    qm_prim_directions(e, &f.n, &f.d, &f.p);
    return f;
}

// --- box: length, width, height, rotation ---
int checkBox(qm_prim_elem* e)
{
    // Nonzero means the size cannot be built. calculatePrim then hides the element; the other
    // check functions answer in the same way.
    return small(e->value[0]) || small(e->value[1]) || small(e->value[2]);
}

void buildBox(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    // The position is the middle of the base, while the builder is given the middle of the body: a
    // height of 100 lifts it by 50 along n.
    gm_point centre = at(e->position, f.n, e->value[2] / 2);
    gm_box(out, &centre, &f.d, &f.n, e->value[0], e->value[1], e->value[2], e->head.cur_pen, options(e));
}

int snapsBox(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    double l = e->value[0], w = e->value[1], h = e->value[2];
    // The first four points are the corners of the -d end, and the loop repeats them at the +d
    // end. With length 100, width 60 and height 40, point 0 lies at d -50, p 30, n 0, and point 2
    // at d -50, p -30, n 40. Points 8 and 9 are the middles of base and top.
    out[0] = at(at(e->position, f.d, -l / 2), f.p, w / 2);
    out[1] = at(out[0], f.n, h);
    out[2] = at(out[1], f.p, -w);
    out[3] = at(out[0], f.p, -w);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = at(out[i], f.d, l);
    out[8] = e->position;
    out[9] = at(e->position, f.n, h);
    return 10;
}

// --- cylinder: length, diameter, rotation ---
int checkCylinder(qm_prim_elem* e)
{
    return small(e->value[0]) || small(e->value[1]);
}

void buildCylinder(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    // The duct is given its middle, so the start rim stays at the position whatever the length.
    gm_point middle = at(e->position, f.n, e->value[0] / 2);
    gm_cduct(out, &middle, &f.n, e->value[1], e->value[0], e->head.cur_pen, options(e));
}

// The centre, the end, and the two rims' points along d and p.
int snapsOfTwoRims(const Frame& f, const gm_point& start, const gm_point& end, double d1, double d2, gm_point* out)
{
    // Two centres and four pairs make 10 points, so out needs room for that many. d1 belongs to
    // the start rim and d2 to the end rim.
    gm_point* q = out;
    *q++ = start;
    *q++ = end;
    q = pair(q, start, f.d, d1 / 2);
    q = pair(q, start, f.p, d1 / 2);
    q = pair(q, end, f.d, d2 / 2);
    q = pair(q, end, f.p, d2 / 2);
    return static_cast<int>(q - out);
}

int snapsCylinder(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    return snapsOfTwoRims(f, e->position, at(e->position, f.n, e->value[0]), e->value[1], e->value[1], out);
}

// --- circular reduction: length, start diameter, end diameter, offset, rotation ---
int checkCReduction(qm_prim_elem* e)
{
    return small(e->value[0]) || small(e->value[1]) || small(e->value[2]);
}

gm_point reductionEnd(const qm_prim_elem* e, const Frame& f)
{
    // The offset moves the end centre sideways along d: length 100 and offset 20 put it at 100 n +
    // 20 d. Building and snapping share this, so the snap points follow the shape.
    gm_point end = at(e->position, f.n, e->value[0]);
    return e->value[3] != 0 ? at(end, f.d, e->value[3]) : end;
}

void buildCReduction(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    gm_point end = reductionEnd(e, f);
    // Both rims get the same normal, so they stay parallel even when the end is offset.
    gm_creduction(out, &e->position, &f.n, e->value[1], &end, &f.n, e->value[2], e->head.cur_pen, options(e));
}

int snapsCReduction(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    return snapsOfTwoRims(f, e->position, reductionEnd(e, f), e->value[1], e->value[2], out);
}

// --- ball: radius, rotation ---
int checkBall(qm_prim_elem* e)
{
    return small(e->value[0]);
}

void buildBall(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    // The display flags are not passed on; the options are fixed at 0. The rotation matters for
    // the snap points alone.
    gm_ball(out, &e->position, e->value[0], e->head.cur_pen, 0);
}

int snapsBall(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    gm_point* q = out;
    *q++ = e->position;
    q = pair(q, e->position, f.n, e->value[0]);
    q = pair(q, e->position, f.d, e->value[0]);
    q = pair(q, e->position, f.p, e->value[0]);
    return static_cast<int>(q - out);
}

// --- ball segment: base radius, height, top cut radius, rotation; its axis is d ---
int checkBallSegment(qm_prim_elem* e)
{
    // The height may equal the base radius but not exceed it, and the cut radius has to stay below
    // the base radius. With radius 50, a height of 50 passes while a cut radius of 50 hides the
    // element.
    return small(e->value[0]) || e->value[1] > e->value[0] || e->value[2] >= e->value[0];
}

void buildBallSegment(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    const uint16_t flags = e->display_flags;
    // The flags are translated bit by bit here instead of being handed on: 8 becomes 256, 4
    // becomes 1, and bits 1 and 2 replace pen1 and pen3 by 99. Flags of 10 give opts 256 and pen3
    // 99.
    uint16_t opts = static_cast<uint16_t>(((flags & 8) ? 256 : 0) + ((flags & 4) ? 1 : 0));
    uint16_t pen = e->head.cur_pen;
    uint16_t pen1 = (flags & 1) ? 99 : pen;
    uint16_t pen3 = (flags & 2) ? 99 : pen;
    double r = e->value[0], h = e->value[1], c = e->value[2];
    // Without a cut the height is the full height of the cap and can be passed as it is. With one,
    // the height ends at the cut and the full height has to be worked out first.
    if (c <= kLeastSize) {
        gm_ballsegment(out, &e->position, &f.d, &f.n, r, h, pen1, pen, opts);
        return;
    }
    // The sphere through the base rim and the cut rim, in the section plane (x across, y along
    // the axis).
    const gm_point a = {r, 0, 0}, b = {c, h, 0}, o = {-r, 0, 0};
    gm_point centre;
    // The points at +r and -r mirror each other, which puts the centre on the axis. When no circle
    // is found nothing is built.
    if (gm_arc_circlecenter(&a, &b, &o, &centre, nullptr) != 0)
        return;
    double radius = std::hypot(centre.x - r, centre.y);
    // A centre above the base would mean more than half a sphere, which is not built. Base radius
    // 50, height 30 and cut radius 40 give the centre (0, 0) and radius 50, which passes.
    if (std::fabs(centre.x) > kLeastSize || centre.y > 0 || radius < r)
        return;
    // centre.y + radius is the height the cap would reach without the cut: 50 in the case of
    // radius 50, height 30 and cut radius 40.
    gm_ballsegment_cutted(out, &e->position, &f.d, &f.n, r, centre.y + radius, c, pen1, pen, pen3, opts);
}

int snapsBallSegment(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    double r = e->value[0], c = e->value[2];
    gm_point* q = out;
    *q++ = e->position;
    // The axis is d, so the base rim lies in the plane of p and n. There are 6 points without a
    // cut and 10 with one.
    q = pair(q, e->position, f.p, r);
    q = pair(q, e->position, f.n, r);
    gm_point top = at(e->position, f.d, e->value[1]);
    *q++ = top;
    if (c >= kLeastSize) {
        q = pair(q, top, f.p, c);
        q = pair(q, top, f.n, c);
    }
    return static_cast<int>(q - out);
}

// --- rectangular reduction: length, diameter, offsets along d and p, width, height, rotation ---
int checkRcReduction(qm_prim_elem* e)
{
    // The offsets, values 2 and 3, are left out because zero and negative offsets are valid.
    return small(e->value[0]) || small(e->value[1]) || small(e->value[4]) || small(e->value[5]);
}

gm_point circleEnd(const qm_prim_elem* e, const Frame& f, double least)
{
    // Offsets no larger than least are ignored. The builder passes 0.01 and the snap points pass
    // 0, so an offset of 0.005 moves the snap points but not the body.
    gm_point c = at(e->position, f.n, e->value[0]);
    if (std::fabs(e->value[2]) > least)
        c = at(c, f.d, e->value[2]);
    if (std::fabs(e->value[3]) > least)
        c = at(c, f.p, e->value[3]);
    return c;
}

void buildRcReduction(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    gm_point c = circleEnd(e, f, 0.01);
    // The rectangular end faces away from the circular one, so its normal is the reverse of n.
    gm_point down = {-f.n.x, -f.n.y, -f.n.z};
    gm_rcreduction(out, &c, &f.n, e->value[1], &e->position, &down, &f.d, e->value[4], e->value[5], e->head.cur_pen,
                   options(e));
}

int snapsRcReduction(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    double w = e->value[4], h = e->value[5];
    // The width runs along p and the height along d: with width 100 and height 50 the first corner
    // is at d 25, p -50. The corners come first, then the circle's centre and its four rim points,
    // 9 in all.
    out[0] = at(at(e->position, f.d, h / 2), f.p, -w / 2);
    out[1] = at(out[0], f.p, w);
    out[2] = at(out[1], f.d, -h);
    out[3] = at(out[0], f.d, -h);
    gm_point c = circleEnd(e, f, 0);
    gm_point* q = out + 4;
    *q++ = c;
    q = pair(q, c, f.d, e->value[1] / 2);
    q = pair(q, c, f.p, e->value[1] / 2);
    return static_cast<int>(q - out);
}

// --- elbow: diameter, bend radius, angle, rotation ---
int checkElbow(qm_prim_elem* e)
{
    // The clamp changes the working value alone. The stored angle, say 120, comes back with the
    // next reset and is clamped to 90 again.
    if (e->value[2] > 90)
        e->value[2] = 90;
    return small(e->value[0]) || small(e->value[1]);
}

void elbowLegs(const qm_prim_elem* e, gm_point* d1, gm_point* d2, double* leg)
{
    Frame f = frameOf(e);
    *d1 = f.d;
    // The legs start at the position, where they meet, and stand 180 minus the bend angle apart.
    // With rotation 0, bend 90 and radius 100 the second leg points to 90 degrees and both are
    // tan(45) x 100 = 100 long; a bend of 30 gives 150 degrees and about 26.8. The limit of 90 set
    // by checkElbow keeps the leg no longer than the radius.
    qm_axis_angle_to_vector(&f.n, e->value[3] + 180 - e->value[2], d2);
    *leg = std::tan(e->value[2] * kDegree / 2) * e->value[1];
}

void buildElbow(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    gm_point d1, d2;
    double leg;
    elbowLegs(e, &d1, &d2, &leg);
    // The builder takes the leg length, not the bend radius, so both directions and the leg have
    // to come from the same elbowLegs call.
    gm_elbow(out, &e->position, &d1, &d2, e->value[0], leg, e->head.cur_pen, options(e));
}

int snapsElbow(const qm_prim_elem* e, gm_point* out)
{
    gm_point d1, d2;
    double leg;
    elbowLegs(e, &d1, &d2, &leg);
    out[0] = e->position;
    out[1] = at(e->position, d1, leg);
    out[2] = at(e->position, d2, leg);
    return 3;
}

// --- plane collar: height at -d, height at +d, diameter, rotation ---
int checkPlaneCollar(qm_prim_elem* e)
{
    return small(e->value[0]) || small(e->value[1]) || small(e->value[2]);
}

void buildPlaneCollar(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    double dia = e->value[2];
    // p1 and p2 are the lowest and highest points of the sloping top, in the plane of n and d:
    // heights 100 and 150 with diameter 100 place them 100 apart along d and 50 apart along n.
    gm_point p1 = at(at(e->position, f.d, -dia / 2), f.n, e->value[0]);
    gm_point p2 = at(at(e->position, f.d, dia / 2), f.n, e->value[1]);
    gm_point a, s, t;
    gm_unitvector_build(&p2, &p1, &a);
    // t = a x (n x a) is the part of n square to the slope, so it lies on the n side whichever way
    // a runs between the two points. With equal heights a lies along d and t is n itself.
    gm_vector_crossproduct(&f.n, &a, &s);
    gm_vector_normalize(&s);
    gm_vector_crossproduct(&a, &s, &t);
    gm_vector_normalize(&t);
    gm_point down = {-f.n.x, -f.n.y, -f.n.z};
    gm_cp_collar(out, &p1, &t, &e->position, &down, dia, 0, e->head.cur_pen, options(e));
}

// The second point is the middle of the sloping top at the mean height, so heights 100 and 150
// give 125. The two pairs lie on the base rim, which makes 6 points.
int snapsPlaneCollar(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    gm_point* q = out;
    *q++ = e->position;
    *q++ = at(e->position, f.n, (e->value[0] + e->value[1]) / 2);
    q = pair(q, e->position, f.d, e->value[2] / 2);
    q = pair(q, e->position, f.p, e->value[2] / 2);
    return static_cast<int>(q - out);
}

// --- duct collar: length, main diameter, branch diameter, angle, offset along p, rotation ---
int checkDuctCollar(qm_prim_elem* e)
{
    // An angle out of range becomes 90, not the nearer limit: 10 and 170 both turn into 90. This
    // also keeps the sine that qm_prim_collar_length divides by well away from zero.
    if (e->value[3] < 20 || e->value[3] > 160)
        e->value[3] = 90;
    return small(e->value[0]) || small(e->value[1]) || small(e->value[2]);
}

// The branch end lies the collar length along n from the position, then moves sideways along p.
// The threshold is the caller's, so building can ignore an offset that snapping still follows.
gm_point branchEnd(const qm_prim_elem* e, const Frame& f, double least)
{
    gm_point b = at(e->position, f.n, qm_prim_collar_length(e));
    return std::fabs(e->value[4]) > least ? at(b, f.p, e->value[4]) : b;
}

void buildDuctCollar(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    gm_point b = branchEnd(e, f, 0.01);
    double a = e->value[3] * kDegree;
    // The main axis is d turned towards n: 90 degrees gives d and 60 degrees gives 0.866 d + 0.5
    // n. Cosines up to 0.001 are dropped, so a right angle yields d without a stray part along n.
    gm_point axis = at({0, 0, 0}, f.d, std::sin(a));
    if (std::fabs(std::cos(a)) > 0.001)
        axis = at(axis, f.n, std::cos(a));
    gm_vector_normalize(&axis);
    // The bits 0x600 are set whatever the display flags hold.
    gm_cc_collar(out, &e->position, &axis, e->value[1], &b, &f.n, e->value[2], 0, e->head.cur_pen,
                 static_cast<uint16_t>(options(e) | 0x600));
}

int snapsDuctCollar(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    gm_point b = branchEnd(e, f, 0.000001);
    gm_point* q = out;
    *q++ = b;
    // The rim points belong to the branch end; nothing on the main duct is offered for snapping.
    q = pair(q, b, f.d, e->value[2] / 2);
    q = pair(q, b, f.p, e->value[2] / 2);
    return static_cast<int>(q - out);
}

// --- nut: width, rotation, height (the corners stand apart) ---
int checkNut(qm_prim_elem* e)
{
    // The height is not tested, so a nut of height 0 stays visible, and snapsNut has a case for
    // it.
    return small(e->value[0]);
}

void buildNut(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    gm_point centre = at(e->position, f.n, e->value[2] / 2);
    gm_nut(out, &centre, &f.d, &f.n, static_cast<uint16_t>(e->corners), e->value[0], e->value[2], e->head.cur_pen, 0);
}

int snapsNut(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    int corners = e->corners;
    // The corner count comes from the record, so it is brought into range here. Two rings and
    // their two centres have to fit in QM_ELEM_POINTS_MAX, the size of the scratch array used for
    // counting.
    if (corners < 0)
        corners = 0;
    if (2 * corners + 2 > QM_ELEM_POINTS_MAX)
        corners = (QM_ELEM_POINTS_MAX - 2) / 2;
    out[0] = e->position;
    gm_poly_circle(&e->position, e->value[0] / 2, &f.n, &f.d, out + 1, corners);
    // A flat nut has one ring: 6 corners give 7 points.
    if (e->value[2] <= 0.001f)
        return corners + 1;
    // Starting at 0 copies the centre along with the ring. For 6 corners, point 7 is the top
    // centre and points 8 to 13 are the top ring, 14 points in all.
    for (int i = 0; i <= corners; ++i)
        out[corners + 1 + i] = at(out[i], f.n, e->value[2]);
    return 2 * corners + 2;
}

// --- block reference: scales x, y, z, rotation ---
int checkBlockRef(qm_prim_elem* e)
{
    return small(e->value[0]) || small(e->value[1]) || small(e->value[2]);
}

void buildBlockRef(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype* m)
{
    CGmModel nodes;
    // A result of zero or less leaves out unchanged, so the reference draws nothing.
    if (qm_submodel_geometry(m, e->block_id, nodes) <= 0)
        return;
    Frame f = frameOf(e);
    // Scaling comes before turning so that the three factors act along the sub-model's own axes.
    // After the turn they would act along the axes of the surrounding model.
    gm_model_scale(nodes, e->value[0], e->value[1], e->value[2]);
    uint16_t pen = e->head.cur_pen;
    // A pen from 1 to 26 is applied to the placed geometry; with another value this step is
    // skipped.
    if (pen >= 1 && pen <= 26)
        gm_model_change_linetype(nodes, 0, static_cast<short>(pen));
    gm_cs cs;
    const gm_point origin = {0, 0, 0};
    // The coordinate system sits at the origin, so the transformation turns without shifting and
    // the position is added by the move that follows. Moving first would swing the geometry around
    // the origin.
    gm_cs_init(&cs, &origin, &f.d, nullptr, &f.n);
    gm_model_trans_from_cs(nodes, &cs);
    gm_model_move(nodes, e->position.x, e->position.y, e->position.z);
    gm_model_append_model(out, nodes);
}

int snapsPosition(const qm_prim_elem* e, gm_point* out)
{
    out[0] = e->position;
    return 1;
}

// --- torus: ring radius, tube radius, rotation ---
int checkTorus(qm_prim_elem* e)
{
    return small(e->value[0]) || small(e->value[1]);
}

void buildTorus(const qm_prim_elem* e, gm_model* out, const pyrrin_datatype*)
{
    Frame f = frameOf(e);
    gm_torus(out, &e->position, &f.n, e->value[0], e->value[1], e->head.cur_pen, 0);
}

int snapsTorus(const qm_prim_elem* e, gm_point* out)
{
    Frame f = frameOf(e);
    out[0] = e->position;
    // The nested call fills entries 1 and 2 and the outer one 3 and 4. They lie on the ring's
    // centre line at the ring radius; the tube radius plays no part.
    pair(pair(out + 1, e->position, f.d, e->value[0]), e->position, f.p, e->value[0]);
    return 5;
}

// The rotation has the same attribute, defaults and formula in each row that uses it, though not
// the same place among the values.
const qm_prim_value_def kRotation = {1305, 0, 0, 1530};

// The order of the values in a row is the index its check, build and snap functions use, so
// reordering a row means changing those functions too. The number after the values is the index of
// the rotation: 1 for the nut, whose height follows it. The flag behind it adds the pen formula,
// set here for the block reference alone.
const qm_prim_shape kShapes[] = {
    {QM_ELEM_BOX, qm_prim_create_type<QM_ELEM_BOX>, 4,
     {{1301, 100, 100, 1511}, {1302, 100, 100, 1512}, {1303, 100, 100, 1513}, kRotation}, 3, false, checkBox,
     buildBox, snapsBox},
    {QM_ELEM_CYLINDER, qm_prim_create_type<QM_ELEM_CYLINDER>, 3,
     {{1303, 100, 100, 1513}, {1308, 100, 100, 1517}, kRotation}, 2, false, checkCylinder, buildCylinder,
     snapsCylinder},
    {QM_ELEM_CREDUCTION, qm_prim_create_type<QM_ELEM_CREDUCTION>, 5,
     {{1303, 100, 100, 1513}, {1308, 100, 100, 1517}, {1309, 100, 50, 1518}, {1312, 0, 0, 1514}, kRotation}, 4,
     false, checkCReduction, buildCReduction, snapsCReduction},
    {QM_ELEM_BALL, qm_prim_create_type<QM_ELEM_BALL>, 2, {{1306, 50, 100, 1519}, kRotation}, 1, false, checkBall,
     buildBall, snapsBall},
    {QM_ELEM_BALLSEGMENT, qm_prim_create_type<QM_ELEM_BALLSEGMENT>, 4,
     {{1306, 50, 100, 1519}, {1303, 100, 50, 1513}, {1307, 0, 0, 1520}, kRotation}, 3, false, checkBallSegment,
     buildBallSegment, snapsBallSegment},
    {QM_ELEM_RCREDUCTION, qm_prim_create_type<QM_ELEM_RCREDUCTION>, 7,
     {{1303, 100, 100, 1513},
      {1308, 100, 50, 1517},
      {1312, 0, 0, 1514},
      {1313, 0, 0, 1515},
      {1301, 100, 100, 1511},
      {1302, 100, 50, 1512},
      kRotation},
     6, false, checkRcReduction, buildRcReduction, snapsRcReduction},
    {QM_ELEM_ELBOW, qm_prim_create_type<QM_ELEM_ELBOW>, 4,
     {{1308, 50, 100, 1517}, {1306, 100, 100, 1519}, {1310, 90, 90, 1521}, kRotation}, 3, false, checkElbow,
     buildElbow, snapsElbow},
    {QM_ELEM_PLANECOLLAR, qm_prim_create_type<QM_ELEM_PLANECOLLAR>, 4,
     {{1303, 100, 100, 1513}, {1301, 100, 150, 1511}, {1308, 100, 100, 1517}, kRotation}, 3, false,
     checkPlaneCollar, buildPlaneCollar, snapsPlaneCollar},
    {QM_ELEM_DUCTCOLLAR, qm_prim_create_type<QM_ELEM_DUCTCOLLAR>, 6,
     {{1301, 100, 100, 1511},
      {1308, 100, 100, 1517},
      {1309, 100, 75, 1518},
      {1310, 90, 90, 1521},
      {1312, 0, 0, 1515},
      kRotation},
     5, false, checkDuctCollar, buildDuctCollar, snapsDuctCollar},
    {QM_ELEM_NUT, qm_prim_create_type<QM_ELEM_NUT>, 3, {{1308, 100, 100, 1517}, kRotation, {1303, 0, 50, 1513}}, 1,
     false, checkNut, buildNut, snapsNut},
    {QM_ELEM_BLOCKREF, qm_prim_create_type<QM_ELEM_BLOCKREF>, 4,
     {{1301, 100, 1, 1511}, {1302, 100, 1, 1512}, {1303, 100, 1, 1513}, kRotation}, 3, true, checkBlockRef,
     buildBlockRef, snapsPosition},
    {QM_ELEM_TORUS, qm_prim_create_type<QM_ELEM_TORUS>, 3, {{1306, 100, 100, 1519}, {1307, 100, 10, 1520}, kRotation},
     2, false, checkTorus, buildTorus, snapsTorus},
};

} // namespace qm_primitive_shapes_detail

const qm_prim_shape* qm_prim_shape_of(int type)
{
    for (const qm_prim_shape& s : qm_primitive_shapes_detail::kShapes)
        if (s.type == type)
            return &s;
    // Types outside the table above are looked up among the faces and then the lines, so callers
    // use one lookup for all three groups. The last result is passed on as it is.
    if (const qm_prim_shape* face = qm_face_shape_of(type))
        return face;
    return qm_line_shape_of(type);
}

void qm_prim_directions(const qm_prim_elem* e, gm_point* n, gm_point* d, gm_point* p)
{
    const qm_prim_shape* s = qm_prim_shape_of(e->head.type);
    *n = e->normal;
    // The copy is normalised, not the element's own normal. The order matters: d is derived from
    // the unit normal, and p from both. A type without a shape counts as rotation 0.
    gm_vector_normalize(n);
    qm_axis_angle_to_vector(n, s ? e->value[s->rotation] : 0.0f, d);
    gm_vector_crossproduct(n, d, p);
    gm_vector_normalize(p);
}

double qm_prim_collar_length(const qm_prim_elem* e)
{
    using namespace qm_primitive_shapes_detail;
    double length = e->value[0], d2 = e->value[1], d3 = e->value[2], angle = e->value[3];
    // Near 0 the sine below would vanish, so half the main diameter is returned instead.
    if (std::fabs(angle) < 0.1)
        return d2 / 2;
    double a = angle * kDegree;
    // Along a slanted branch the distance from the main axis to the surface is the radius over the
    // sine. Length 100 and main diameter 100 give 150 at 90 degrees and about 157.7 at 60.
    double l = length + (d2 / 2) / std::sin(a);
    if (std::fabs(a - 90 * kDegree) >= kNearRightAngle) {
        // Angles beyond 90 are mirrored, so 120 gives the same length as 60. The added part makes
        // up for the slanted edge of the branch: a branch diameter of 75 at 60 degrees adds 37.5 /
        // 1.732, about 21.7.
        double a2 = angle <= 90 ? a : (180 - angle) * kDegree;
        if (a2 > kNearRightAngle && a2 < kBelowRightAngle)
            l += (d3 / 2) / std::tan(a2);
    }
    return l;
}
