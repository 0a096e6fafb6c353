// Intersections and nearest points of lines, segments, planes, tubes and boxes.
#include "geometry/kernel/gm_intersect.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

using gmv::addScaled;
using gmv::dist2;
using gmv::dot;
using gmv::sub;

namespace {

double pointTol()
{
    return gm_module_state_ptr()->pointTol;
}

gm_point footOnLine(const gm_point& linePoint, const gm_point& unitDir, const gm_point& q)
{
    // The dot product is a distance along the line only because unitDir has unit length.
    return addScaled(linePoint, unitDir, dot(unitDir, sub(q, linePoint)));
}

} // namespace

int gm_line_p_nearest_to_p(const gm_point* linePoint, const gm_point* unitDir, const gm_point* q, gm_point* out)
{
    *out = footOnLine(*linePoint, *unitDir, *q);
    return 0;
}

int gm_line_plane_intersection(const gm_point* linePoint, const gm_point* unitDir, const gm_point* planePoint,
                               const gm_point* unitNormal, gm_point* out)
{
    // Copied so that out may be the same point as linePoint.
    const gm_point lp = *linePoint;
    double c = std::clamp(dot(*unitNormal, *unitDir), -1.0, 1.0);
    // Divided before the parallel test: a zero c gives an infinity or a NaN, which the test below
    // refuses. From (0,0,5) along (0,0,-1) to the plane z = 0 with normal (0,0,1), c = -1 and t =
    // 5.
    const double t = -dot(*unitNormal, sub(lp, *planePoint)) / c;
    // Directions or points that are not numbers (or beyond the doubles) meet the plane nowhere.
    if (!(std::fabs(c) >= gm_module_state_ptr()->planeParallelCos) || !std::isfinite(t)) {
        *out = lp;
        return -1;
    }
    *out = addScaled(lp, *unitDir, t);
    return 0;
}

// Finds the point of line one nearest to line two, then steps back towards p0's side until the
// distance is dist. Returns 0 when found, 1 when the lines stay at least dist apart (out is the
// nearest point), -1 when they are nearly parallel, and -2 when p0 is itself the nearest point but
// closer than dist. On -1 and -2 out is p0.
int gm_line_p_at_dist_from_line(const gm_point* p0, const gm_point* d1, const gm_point* q, const gm_point* d2,
                                double dist, gm_point* out)
{
    const gm_point p = *p0, u1 = *d1, q2 = *q, u2 = *d2;
    const double tol = pointTol();
    double c = std::fabs(dot(u1, u2));
    // The cut-off also keeps s, used as a divisor below, away from zero.
    if (c > 0.9999984769133) {
        *out = p;
        return -1;
    }
    double s = std::sqrt(1.0 - c * c);
    // D is the distance of p from line two, measured to its foot f there.
    gm_point f = footOnLine(q2, u2, p);
    gm_point u;
    double D = gm_unitvector_build(&p, &f, &u);
    if (D < tol) {
        *out = p;
        return dist < tol ? 0 : -2;
    }
    gm_point w;
    gm_vector_crossproduct(&u1, &u2, &w);
    gm_vector_normalize(&w);
    // w is the common perpendicular of both lines, so h, the share of D along w, is the shortest
    // distance between them.
    double h = D * std::fabs(dot(u, w));
    double rest2 = D * D - h * h;
    // With nothing left after taking out h, p is already the nearest point and there is no way to
    // travel.
    if (rest2 < 1e-10) {
        *out = p;
        if (dist < tol) {
            return 0;
        }
        return h >= dist ? 1 : -2;
    }
    // Dividing by the sine s turns a distance across line two into a travel along line one. For p
    // = (-9,0,12), u1 = (1,0,0) and the y axis as line two: D = 15, h = 12, rest2 = 81, t0 = 9 and
    // n = (0,0,12).
    double t0 = std::sqrt(rest2) / s;
    gm_point travel = u1;
    gm_point n = addScaled(p, u1, t0);
    // t0 has no sign, so the forward step is tried first; if it comes no closer than p, the
    // nearest point lies the other way.
    if (std::sqrt(dist2(n, footOnLine(q2, u2, n))) >= D) {
        travel = gmv::scale(u1, -1.0);
        n = addScaled(p, u1, -t0);
    }
    if (dist < tol) {
        *out = n;
        return 0;
    }
    if (h >= dist) {
        *out = n;
        return 1;
    }
    // r is how far from n the distance becomes dist. Continuing the example, dist = 13 gives r = 5
    // and out = (-5,0,12). A dist above D makes t0 - r negative, and out lies behind p: dist = 20
    // gives r = 16 and x = -16.
    double r = std::sqrt(dist * dist - h * h) / s;
    *out = addScaled(p, travel, t0 - r);
    return 0;
}

int gm_line_p_nearest_to_line(const gm_point* p0, const gm_point* d1, const gm_point* q, const gm_point* d2,
                              gm_point* out)
{
    // A zero distance asks for the nearest point itself; parallel lines give -1 with p0 in out.
    return gm_line_p_at_dist_from_line(p0, d1, q, d2, 0.0, out);
}

int gm_line_tube_intersection(const gm_point* p0, const gm_point* d1, const gm_point* axisPoint,
                              const gm_point* axisDir, double diameter, gm_point* out)
{
    // The tube is endless along its axis. A line that misses it returns 1 with its nearest point
    // to the axis, not a point on the surface.
    return gm_line_p_at_dist_from_line(p0, d1, axisPoint, axisDir, diameter / 2, out);
}

int gm_line_p_at_dist_from_nearest(const gm_point* p0, const gm_point* unitDir, const gm_point* q, double dist,
                                   gm_point* out)
{
    const gm_point p = *p0;
    gm_point u;
    double L = gm_unitvector_build(q, &p, &u);
    gm_point dir = *unitDir;
    // u runs from q to p, so after this dir points away from q and the result falls on p's side of
    // q's foot on the line.
    if (dot(dir, u) < 0) {
        dir = gmv::scale(dir, -1.0);
    }
    double c = std::min(dot(dir, u), 1.0);
    // When p is practically q's foot, neither side can be preferred.
    if (c < 0.0001) {
        *out = p;
        return -1;
    }
    *out = addScaled(p, dir, dist - c * L);
    return 0;
}

// Returns the number of the face hit, 1 to 6, or the negative number of the face whose plane is
// crossed nearest to linePoint when no face is hit; out is the crossing in both cases. Only the
// three faces on linePoint's side of the centre are tried.
int gm_line_box_intersection(const gm_point* linePoint, const gm_point* lineDir, const gm_point* centre,
                             const gm_point* lengthAxis, const gm_point* heightAxis, double length, double width,
                             double height, gm_point* out)
{
    const gm_point lp = *linePoint, c = *centre, ax = *lengthAxis, ah = *heightAxis;
    gm_point aw;
    gm_vector_crossproduct(&ah, &ax, &aw);
    gm_vector_normalize(&aw);
    gm_point dir = *lineDir;
    gm_vector_normalize(&dir);

    gm_point u;
    double L = gm_unitvector_build(&c, &lp, &u);
    double faceDist[6];
    gm_point crossing[6];
    // Faces never measured keep this large distance, so they lose the search for the nearest plane
    // at the end.
    std::fill(faceDist, faceDist + 6, 99999.9 * L);
    std::fill(crossing, crossing + 6, lp);

    // Face pairs in the order tested: top/bottom, length ends, width sides; each with
    // the axes across its faces and their half extents.
    struct Pair {
        int plusFace;
        gm_point axis;
        double half;
        gm_point acrossA;
        double halfA;
        gm_point acrossB;
        double halfB;
    };
    const Pair pairs[3] = {
        {5, ah, height / 2, ax, length / 2, aw, width / 2},
        {1, ax, length / 2, aw, width / 2, ah, height / 2},
        {3, aw, width / 2, ax, length / 2, ah, height / 2},
    };
    const double parallelCos = gm_module_state_ptr()->planeParallelCos;
    int accepted = 0;
    double best = 0;
    for (const Pair& pair : pairs) {
        bool plus = gm_vector_angle(&u, &pair.axis) < GM_PI_2;
        int face = plus ? pair.plusFace : pair.plusFace + 1;
        gm_point normal = plus ? pair.axis : gmv::scale(pair.axis, -1.0);
        gm_point faceCentre = addScaled(c, normal, pair.half);
        // The same limit as in gm_line_plane_intersection, which is why its return code is not
        // looked at below.
        if (std::fabs(dot(dir, normal)) < parallelCos) {
            continue;
        }
        gm_point x;
        gm_line_plane_intersection(&lp, &dir, &faceCentre, &normal, &x);
        // The distance has no sign: a crossing behind linePoint counts like one ahead.
        double d = std::sqrt(dist2(x, lp));
        crossing[face - 1] = x;
        faceDist[face - 1] = d;
        // On the face when it lies between both pairs of opposite edges.
        gm_point off = sub(x, faceCentre);
        bool onFace = std::fabs(dot(off, pair.acrossA)) <= pair.halfA && std::fabs(dot(off, pair.acrossB)) <= pair.halfB;
        if (!onFace) {
            continue;
        }
        // On a shared edge two faces can be equally far, and the strict comparison keeps the pair
        // tested first.
        if (pair.plusFace == 5 || accepted == 0 || d < best) {
            accepted = face;
            best = d;
            // The width pair is the last one, so a win here is final.
            if (pair.plusFace == 3) {
                *out = x;
                return face;
            }
        }
    }
    if (accepted != 0) {
        *out = crossing[accepted - 1];
        return accepted;
    }
    int nearest = 0;
    for (int i = 1; i < 6; ++i) {
        if (faceDist[i] < faceDist[nearest]) {
            nearest = i;
        }
    }
    *out = crossing[nearest];
    return -(nearest + 1);
}

// Returns 0 for a crossing within both segments, 1 outside A, 2 outside B, and -1 when they are
// parallel in plan or one has no length. When both 1 and 2 apply, the later 2 replaces the 1.
// Without testOnly, codes 1 and 2 still come with the crossing of the extended lines.
int gm_lineseg_intersection_xy_ex(const gm_point* a1, const gm_point* a2, const gm_point* b1, const gm_point* b2,
                                  gm_point* out, int testOnly, uint16_t* endA, uint16_t* endB)
{
    const gm_point pa1 = *a1, pa2 = *a2, pb1 = *b1, pb2 = *b2;
    const double tol = pointTol();
    if (endA) {
        *endA = 0;
    }
    if (endB) {
        *endB = 0;
    }
    if (!testOnly) {
        *out = {0, 0, 0};
    }
    gm_point d;
    double L = gm_unitvector_build_xy(&pa1, &pa2, &d);
    // Segments without a length, or with ends that are not numbers, are degenerate.
    if (!(L > tol) || !(gm_distance_xy(&pb1, &pb2) > tol)) {
        return -1;
    }
    // B's ends in A's frame: along (s) and across (r).
    auto along = [&](const gm_point& p) { return (p.x - pa1.x) * d.x + (p.y - pa1.y) * d.y; };
    auto across = [&](const gm_point& p) { return -(p.x - pa1.x) * d.y + (p.y - pa1.y) * d.x; };
    double s1 = along(pb1), s2 = along(pb2), r1 = across(pb1), r2 = across(pb2);

    int code = 0;
    // B lies wholly before or beyond A. With testOnly this spares the crossing; otherwise the code
    // is kept and the work goes on.
    if ((s1 < -tol && s2 < -tol) || (s1 > L + tol && s2 > L + tol)) {
        code = 1;
    }
    if ((r1 < -tol && r2 < -tol) || (r1 > tol && r2 > tol)) {
        code = 2;
    }
    if (testOnly && code != 0) {
        return code;
    }
    // Ends equally far across A mean parallel segments. The negated form sends a NaN here too, and
    // the division below never sees a zero.
    if (!(std::fabs(r2 - r1) >= tol)) {
        return -1;
    }
    // Interpolates along B to where it meets A's line, r = 0. For A (0,0)-(10,0) and B
    // (2,-1)-(6,3), the fraction is 1/4 and t = 2 + 4 * 1/4 = 3.
    double t = s1 + (s2 - s1) * (-r1 / (r2 - r1));
    // When B runs square across A, s1 and s2 nearly coincide and cannot show where along B the
    // crossing lies; the checks above have judged that case.
    if (std::fabs(s2 - s1) > tol) {
        if (t < -tol || t > L + tol) {
            code = 1;
            if (testOnly) {
                return code;
            }
        }
        if (t < std::min(s1, s2) - tol || t > std::max(s1, s2) + tol) {
            code = 2;
            if (testOnly) {
                return code;
            }
        }
    }
    if (endA) {
        // Compared by t alone, so a crossing before A's start also gives 1 and one past its end
        // gives 2. B's ends are marked only when the crossing is within tolerance of them.
        if (t <= tol) {
            *endA = 1;
        } else if (t >= L - tol) {
            *endA = 2;
        }
    }
    // Reached with testOnly as well, so out must point to a real point even then; only its z is
    // left untouched.
    out->x = pa1.x + t * d.x;
    out->y = pa1.y + t * d.y;
    if (endB) {
        const double tol2 = tol * tol;
        if (gmv::dist2xy(*out, pb1) <= tol2) {
            *endB = 1;
        } else if (gmv::dist2xy(*out, pb2) <= tol2) {
            *endB = 2;
        }
    }
    if (!testOnly) {
        out->z = pa1.z + (gm_distance_xy(&pa1, out) / L) * (pa2.z - pa1.z);
    }
    return code;
}

int gm_lineseg_intersection_xy(const gm_point* a1, const gm_point* a2, const gm_point* b1, const gm_point* b2,
                               gm_point* out)
{
    return gm_lineseg_intersection_xy_ex(a1, a2, b1, b2, out, 0, nullptr, nullptr);
}

int gm_line_intersection_xy(const gm_point* p1, const gm_point* d1, const gm_point* p2, const gm_point* d2,
                            gm_point* out)
{
    // The length of 1000 does not limit the search: codes 1 and 2, a crossing outside the
    // segments, count as success here. Only parallel lines, or directions without a plan length,
    // give -1.
    gm_point e1 = addScaled(*p1, *d1, 1000.0), e2 = addScaled(*p2, *d2, 1000.0);
    return gm_lineseg_intersection_xy(p1, &e1, p2, &e2, out) < 0 ? -1 : 0;
}

int gm_lineseg_p_position_xy(const gm_point* a, const gm_point* b, const gm_point* p)
{
    const double tol = pointTol();
    // Ends are tested before the length, so a very short segment can still answer 2 or 3, and a
    // wins when both are in reach. 1 means between the ends, 0 off the segment.
    if (gm_distance_xy(p, a) <= tol) {
        return 2;
    }
    if (gm_distance_xy(p, b) <= tol) {
        return 3;
    }
    gm_point d;
    double L = gm_unitvector_build_xy(a, b, &d);
    if (L < tol) {
        return 0;
    }
    double dx = p->x - a->x, dy = p->y - a->y;
    double t = dx * d.x + dy * d.y;
    double e = dx * d.y - dy * d.x;
    return (std::fabs(e) <= tol && t >= 0 && t <= L) ? 1 : 0;
}

int gm_lineseg_p_on(const gm_point* start, const gm_point* q, const gm_point* unitDir, double length)
{
    const double tol = pointTol();
    gm_point v = sub(*q, *start);
    double t = dot(*unitDir, v);
    double e = v.x * unitDir->y - v.y * unitDir->x;
    if (std::fabs(e) > tol || t < -tol || t > length + tol) {
        return 0;
    }
    const double tol2 = gm_module_state_ptr()->pointTolSq;
    // Past an end the allowance is round, not square. With a tolerance of 1, t = -0.8 and e = 0.8
    // pass the test above, but 0.64 + 0.64 = 1.28 is refused here.
    if (t < 0) {
        return t * t + e * e <= tol2 ? 1 : 0;
    }
    if (t > length) {
        return (t - length) * (t - length) + e * e <= tol2 ? 1 : 0;
    }
    return 1;
}

int gm_lineseg_p_on_xy(const gm_point* p, const gm_point* a, const gm_point* b)
{
    return gm_distance_p_lineseg_xy(p, a, b) <= pointTol() ? 1 : 0;
}

namespace {

constexpr double kMaxTiltAngle = 1.539380400258997; // 88.2 degrees

// Plan length of a segment; very short ones give their square, as the tilt tests expect.
double planLengthForTilt(const gm_point& a, const gm_point& b)
{
    double h2 = gmv::dist2xy(a, b);
    return h2 <= 1e-7 ? h2 : std::sqrt(h2);
}

} // namespace

int gm_lineseg_is_horizontal(const gm_point* a, const gm_point* b, double maxAngle)
{
    // The tangent grows without bound towards 90 degrees and is negative just above it, so larger
    // limits are refused.
    if (maxAngle < 0 || maxAngle > kMaxTiltAngle) {
        return 0;
    }
    // Multiplying by the tangent avoids dividing by a zero plan length. At 45 degrees, a plan
    // length of 10 allows a rise of up to 10.
    return planLengthForTilt(*a, *b) * std::tan(maxAngle) >= std::fabs(b->z - a->z) ? 1 : 0;
}

int gm_lineseg_is_vertical(const gm_point* a, const gm_point* b, double maxAngle)
{
    if (maxAngle < 0 || maxAngle > kMaxTiltAngle) {
        return 0;
    }
    // The same test with rise and plan length exchanged. A segment whose ends coincide passes
    // both.
    return std::fabs(b->z - a->z) * std::tan(maxAngle) >= planLengthForTilt(*a, *b) ? 1 : 0;
}

// Returns 0 for a point between the ends, 1 for a, 2 for b, and -1 for a point-like segment. out
// is set in every case, which callers that drop the code rely on.
int gm_lineseg_p_nearest_to_p(const gm_point* a, const gm_point* b, const gm_point* q, gm_point* out)
{
    const gm_point pa = *a, pb = *b;
    gm_point d;
    double L = gm_unitvector_build(&pa, &pb, &d);
    if (L < 1e-5) {
        *out = pa;
        return -1;
    }
    double t = dot(d, sub(*q, pa));
    if (t < 0) {
        *out = pa;
        return 1;
    }
    if (t > L) {
        *out = pb;
        return 2;
    }
    *out = addScaled(pa, d, t);
    return 0;
}

int gm_lineseg_p_nearest_to_line(const gm_point* a, const gm_point* b, const gm_point* q, const gm_point* unitDir,
                                 gm_point* out)
{
    const gm_point pa = *a, pb = *b;
    gm_point d;
    double L = gm_unitvector_build(&pa, &pb, &d);
    // A point-like segment counts as success here; only a parallel line gives -1.
    if (L < pointTol()) {
        *out = pa;
        return 0;
    }
    gm_point n;
    if (gm_line_p_nearest_to_line(&pa, &d, q, unitDir, &n) == -1) {
        *out = pa;
        return -1;
    }
    double L2 = L * L;
    double da = dist2(pa, n), db = dist2(pb, n);
    // n is on the segment when neither end is farther from it than L; otherwise the closer end
    // wins. With L = 10, n at -3 along the segment has squares 9 and 169 and gives a; n at 12 has
    // 144 and 4 and gives b.
    if ((da > L2 && db > L2 && db > da) || (da <= L2 && db > L2)) {
        *out = pa;
        return 1;
    }
    if (da > L2) {
        *out = pb;
        return 2;
    }
    *out = n;
    return 0;
}

int gm_lineseg_p_nearest_to_lineseg(const gm_point* a, const gm_point* b, const gm_point* c, const gm_point* e,
                                    gm_point* out)
{
    const gm_point pa = *a, pb = *b, pc = *c, pe = *e;
    const double tol = pointTol();
    if (!(std::sqrt(dist2(pa, pb)) >= tol)) {
        *out = pa;
        return -1;
    }
    gm_point dce;
    // A point-like second segment is treated as its start point.
    if (gm_unitvector_build(&pc, &pe, &dce) < tol) {
        return gm_lineseg_p_nearest_to_p(&pa, &pb, &pc, out);
    }
    gm_point n;
    int r = gm_lineseg_p_nearest_to_line(&pa, &pb, &pc, &dce, &n);
    if (r < 0) {
        *out = pa;
        return -1;
    }
    if (r == 0) {
        gm_point m;
        // n is nearest to the endless line through c and e. If its foot falls past one of their
        // ends, that end is the true partner, and a-b is searched again for it; the code may then
        // be 1 or 2.
        int clamp = gm_lineseg_p_nearest_to_p(&pc, &pe, &n, &m);
        if (clamp == 1) {
            return gm_lineseg_p_nearest_to_p(&pa, &pb, &pc, out);
        }
        if (clamp == 2) {
            return gm_lineseg_p_nearest_to_p(&pa, &pb, &pe, out);
        }
        *out = n;
        return 0;
    }
    // The nearest point is an end of a-b: the best of four candidates, earlier ones on ties.
    gm_point cand[4], target[4];
    // Each cand lies on a-b and its target on c-e. The ends c and e are tried too because an end
    // of a-b nearest to the endless line need not be nearest to the segment: for a-b (0,0)-(10,0)
    // and c-e (4,3)-(5,2.8) the lines meet at x = 19, which selects b, yet (5,0) is nearest at
    // 2.8.
    gm_lineseg_p_nearest_to_p(&pa, &pb, &pc, &cand[0]);
    target[0] = pc;
    gm_lineseg_p_nearest_to_p(&pa, &pb, &pe, &cand[1]);
    target[1] = pe;
    cand[2] = pa;
    gm_lineseg_p_nearest_to_p(&pc, &pe, &pa, &target[2]);
    cand[3] = pb;
    gm_lineseg_p_nearest_to_p(&pc, &pe, &pb, &target[3]);
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        if (dist2(cand[i], target[i]) < dist2(cand[best], target[best])) {
            best = i;
        }
    }
    *out = cand[best];
    return 0;
}
