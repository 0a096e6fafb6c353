// Nearest-point searches on edge pictures for object snapping: end points, centres, quadrant points,
// points on elements and crossings with a search line.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

namespace {

// Walks the nodes of an edge picture and finds the point nearest to a search ray, or to P where no
// direction is given. The searches for end points, centres, quadrant points and points on elements
// offer their candidates to Best, which settles ties; circles and arcs are first turned into runs
// of chords where a point on the element is wanted. The crossing search works without Best: it
// moves everything into a system looking along D and orders crossings by their distance from P.
// The picture is read and not changed, and -1 reports that nothing was found.
constexpr int kCirclePoints = 16;
// Sixteen of these steps make a full turn, the same spacing as a circle of kCirclePoints.
constexpr double kArcStep = 0.39269908169872375; // 22.5 degrees
// The limit passed for an arc's points; the buffers that receive them have one element more.
constexpr int kArcPoints = 40;

// The best candidate so far under the tie rule: nearer by T wins; within T of the best distance a
// different point wins when the best does not lie farther along the ray than it.
struct Best {
    // Points at the normalised copy held by the calling search, which has to live as long as this
    // record.
    const gm_point* D; // null: ties keep the earlier candidate
    double tol;
    bool found = false;
    double dist = 0;
    gm_point point{};
    gm_point dir{};
    int index = -1;

    // With tolerance 0.01 and a best distance of 5, a candidate at 4.98 wins outright, while one
    // at 4.995 or 5.005 wins only through the tie rule. The result tells the caller whether to
    // store the index or direction that belongs to the new best.
    bool offer(double d, const gm_point& p)
    {
        if (!found || d <= dist - tol) {
            return take(d, p);
        }
        if (D && std::fabs(d - dist) < tol && dist2(p, point) > tol * tol) {
            gm_point u;
            // u runs from the candidate to the best, so a positive product means that the best
            // lies farther along the ray and is kept.
            gm_unitvector_build(&p, &point, &u);
            if (dot(u, *D) <= 0) {
                return take(d, p);
            }
        }
        return false;
    }
    bool take(double d, const gm_point& p)
    {
        found = true;
        dist = d;
        point = p;
        return true;
    }
};

// Distance of p from the ray, or from P without a direction.
double rayDistance(const gm_point& p, const gm_point& P, const gm_point* D)
{
    return D ? gm_distance_p_line(&p, &P, D) : std::sqrt(dist2(p, P));
}

// A null D leaves out unset and returns false; the callers then give Best a null direction, which
// switches to distances from P.
bool unitDirection(const gm_point* D, gm_point& out)
{
    if (!D) {
        return false;
    }
    out = *D;
    gm_vector_normalize(&out);
    return true;
}

// Writes the origin when nothing was found, so callers have to go by the return value and not by
// the point.
int finish(const Best& best, gm_point* out)
{
    *out = best.found ? best.point : gm_point{0, 0, 0};
    return best.found ? 0 : -1;
}

// Reads four nodes: centre, normal, major axis, then start, end and axis ratio in one node. The
// caller has to make sure that all four exist.
int arcPoints(const gm_node* n, double step, int nmax, gm_point* pts)
{
    const gm_point c = gm_node_point(n[0]), normal = gm_node_point(n[1]), axis = gm_node_point(n[2]);
    return gm_poly_ellipse_nmax(&c, &normal, &axis, n[3].x, n[3].y, n[3].z, step, pts, nmax);
}

// Moves a chord's point onto the circle round c and gives the tangent there.
void ontoCircle(const gm_point& c, double r, const gm_point& normal, gm_point& p, gm_point& dir)
{
    gm_point u;
    gm_unitvector_build(&c, &p, &u);
    // The middle of a 22.5 degree chord on a circle of radius 10 is 9.81 from the centre; this
    // pushes it out to 10.
    p = addScaled(c, u, r);
    dir = cross(normal, u);
    gm_vector_normalize(&dir);
}

// Tests the chords of a point run; onCurve moves each chord point onto the circle of radius r.
void offerChords(Best& best, const gm_point* pts, int n, bool closed, const gm_point& c, double r,
                 const gm_point& normal, bool onCurve, const gm_point& P, const gm_point* D, double tol)
{
    // A closed run has one chord more, from the last point back to the first through the modulo.
    // An open run of one point or none gives no chords.
    const int chords = closed ? n : n - 1;
    for (int k = 0; k < chords; ++k) {
        const gm_point &a = pts[k], &b = pts[(k + 1) % n];
        gm_point x, dir;
        gm_lineseg_nearest_to_ray(&a, &b, &P, D, &x, &dir, tol);
        if (onCurve) {
            ontoCircle(c, r, normal, x, dir);
        }
        // Measured afresh because ontoCircle may have moved x, while the distance returned by the
        // segment search belongs to the point on the chord.
        if (best.offer(rayDistance(x, P, D), x)) {
            best.dir = dir;
        }
    }
}

// The angle of d from the unit axis u towards side, 0..2 pi.
double angleFrom(const gm_point& u, const gm_point& side, const gm_point& d)
{
    // The angle between two vectors has no sign, so side tells the half: a direction 60 degrees
    // behind u is 150 degrees from side, more than 90, and becomes 360 - 60 = 300.
    const double a = gm_vector_angle(&u, &d);
    return gm_vector_angle(&d, &side) > GM_PI_2 ? GM_2PI - a : a;
}

// Whether the parameter t lies in the arc's range widened by half a degree at both ends.
bool inArcRange(double t, double start, double end)
{
    const double w = 0.008726646259971639;
    // A start above the end means that the arc runs through zero: from 350 to 20 degrees, both 355
    // and 10 lie inside.
    if (start > end) {
        return t >= start - w || t <= end + w;
    }
    // The range may be stored a turn away from t: in an arc from 300 to 400 degrees, 30 is found
    // as 390.
    for (double shift : {0.0, GM_2PI, -GM_2PI}) {
        if (t + shift >= start - w && t + shift <= end + w) {
            return true;
        }
    }
    return false;
}

} // namespace

double gm_ellipse_param_of_angle(double angle, double ratio)
{
    // At 90 and 270 degrees the parameter equals the angle, and the tangent is too large to use
    // there; a ratio near zero cannot be divided by. The angle is returned as it came, without
    // being brought into 0..2 pi.
    if (ratio < 1e-7 || std::fabs(std::cos(angle)) < 1e-7) {
        return angle;
    }
    double a = std::fmod(angle, GM_2PI);
    if (a < 0) {
        a += GM_2PI;
    }
    // The arc tangent covers -90 to 90 degrees, so the steps below restore the quadrant. With
    // ratio 0.5, 45 degrees gives 63.4; 135 gives -63.4 + 180 = 116.6; 300 gives -73.9 + 360 =
    // 286.1.
    double t = std::atan(std::tan(a) / ratio);
    if (a > 4.712388980384685) {
        t += GM_2PI;
    } else if (a > 1.570796326794895) {
        t += GM_PI;
    }
    return t;
}

double gm_lineseg_nearest_to_ray(const gm_point* A, const gm_point* B, const gm_point* P, const gm_point* D,
                                 gm_point* out, gm_point* dirOut, double e)
{
    const double tol = gm_equpoint_tolerance();
    gm_point u;
    const double len = gm_unitvector_build(A, B, &u);
    if (len < tol) {
        *out = *A;
        *dirOut = {1, 0, 0};
        return std::sqrt(dist2(*A, *P));
    }
    *dirOut = u;
    if (!D) {
        gm_lineseg_p_nearest_to_p(A, B, P, out);
        return std::sqrt(dist2(*out, *P));
    }
    gm_point x;
    // Solved first for the unbounded line through A and B, then cut back to the segment.
    if (gm_line_p_nearest_to_line(A, &u, P, D, &x) == 0) {
        const double ax = std::sqrt(dist2(*A, x)), bx = std::sqrt(dist2(*B, x));
        // On a segment of length 10, a point 2 beyond B has ax = 12 and bx = 2 and becomes B; a
        // point 3 before A has ax = 3 and bx = 13 and becomes A. Within the segment neither
        // distance exceeds the length.
        if (ax > len && ax > bx) {
            x = *B;
        } else if (ax > len || bx > len) {
            x = *A;
        }
        *out = x;
        return gm_distance_p_line(&x, P, D);
    }
    const double dA = gm_distance_p_line(A, P, D), dB = gm_distance_p_line(B, P, D);
    bool takeB;
    // Without a usable nearest point one of the ends is taken. If they are equally near within e,
    // the end farther along D wins, which agrees with the tie rule of Best.
    if (std::fabs(dA - dB) < e) {
        takeB = dot(u, *D) > 0;
    } else {
        takeB = dB <= dA;
    }
    *out = takeB ? *B : *A;
    return takeB ? dB : dA;
}

// Returns 0, 2 or 4 directions, in opposite pairs. An axis that is null or within 10 degrees of
// the normal gives none, since its projection into the circle's plane would be too short to trust.
int gm_circle_quadrant_dirs(const gm_point* n, const gm_point* axis1, const gm_point* axis2, gm_point dirs[4])
{
    int count = 0;
    for (const gm_point* axis : {axis1, axis2}) {
        if (!axis || gm_vector_are_parallel(axis, n, 0.17453292519943278)) {
            continue;
        }
        // The double product is the part of the axis that lies in the plane: for n = +Z and axis
        // (1, 0, 1) it is (1, 0, 0).
        gm_point d = cross(*n, cross(*axis, *n));
        gm_vector_normalize(&d);
        dirs[count++] = d;
        dirs[count++] = scale(d, -1);
    }
    return count;
}

int gm_edgepic_nearest_endpoint(const gm_model* picture, const gm_point* P, const gm_point* D, gm_point* out,
                                gm_point* dirOut)
{
    gm_point d;
    Best best{unitDirection(D, d) ? &d : nullptr, gm_equpoint_tolerance()};
    const gm_node* n = picture->nodes;
    for (int i = 0; i < picture->count; ++i) {
        const uint16_t t = n[i].type;
        // Relies on the start, middle and end kinds having consecutive numbers, so the inner
        // corners of a polyline count as end points too.
        if (t < GMNODE_PLINE_STARTPOINT || t > GMNODE_PLINE_ENDPOINT) {
            continue;
        }
        const gm_point p = gm_node_point(n[i]);
        if (best.offer(rayDistance(p, *P, best.D), p)) {
            best.index = i;
        }
    }
    if (best.found && dirOut) {
        const int i = best.index;
        // The direction runs from the found point into its polyline: an end node looks back at its
        // predecessor, other nodes look ahead. The limits keep the index inside the picture at its
        // first and last node.
        const bool back = n[i].type == GMNODE_PLINE_ENDPOINT || i + 1 >= picture->count;
        const gm_point other = gm_node_point(n[back ? std::max(i - 1, 0) : i + 1]);
        gm_unitvector_build(&best.point, &other, dirOut);
    }
    return finish(best, out);
}

int gm_edgepic_nearest_centerpoint(const gm_model* picture, const gm_point* P, const gm_point* D, gm_point* out)
{
    gm_point d;
    Best best{unitDirection(D, d) ? &d : nullptr, gm_equpoint_tolerance()};
    const gm_node* n = picture->nodes;
    for (int i = 0; i < picture->count; ++i) {
        // Only the centre node is read, so there is no need to check that the rest of the element
        // follows.
        if (n[i].type == GMNODE_ARC_CENTER || n[i].type == GMNODE_CIRCLE_CENTER) {
            const gm_point p = gm_node_point(n[i]);
            best.offer(rayDistance(p, *P, best.D), p);
        }
    }
    return finish(best, out);
}

int gm_edgepic_nearest_quadrantpoint(const gm_model* picture, const gm_point* P, const gm_point* D,
                                     const gm_point* axis1, const gm_point* axis2, gm_point* out)
{
    gm_point d;
    Best best{unitDirection(D, d) ? &d : nullptr, gm_equpoint_tolerance()};
    const gm_node* n = picture->nodes;
    const int count = picture->count;
    for (int i = 0; i < count; ++i) {
        const uint16_t t = n[i].type;
        // A circle takes three nodes, with the radius in x of the third, and an arc takes four. An
        // element cut off at the end of the picture is skipped.
        const bool circle = t == GMNODE_CIRCLE_CENTER && i + 3 <= count;
        const bool arc = t == GMNODE_ARC_CENTER && i + 4 <= count;
        if (!circle && !arc) {
            continue;
        }
        const gm_point c = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]);
        gm_point dirs[4];
        const int nd = gm_circle_quadrant_dirs(&normal, axis1, axis2, dirs);
        if (circle) {
            for (int k = 0; k < nd; ++k) {
                const gm_point p = addScaled(c, dirs[k], n[i + 2].x);
                best.offer(rayDistance(p, *P, best.D), p);
            }
            continue;
        }
        const gm_point axis = gm_node_point(n[i + 2]);
        const double r = std::sqrt(dot(axis, axis));
        const double start = n[i + 3].x, end = n[i + 3].y, q = n[i + 3].z;
        // side is a quarter turn ahead of the major axis, so angles from u towards side grow in
        // the same sense as the arc's parameter.
        gm_point u = axis, side = cross(normal, axis);
        gm_vector_normalize(&u);
        gm_vector_normalize(&side);
        for (int k = 0; k < nd; ++k) {
            double a = angleFrom(u, side, dirs[k]);
            // From a ratio of 0.999 the arc is treated as round, where angle and parameter agree.
            // Below that the angle must be converted before the range test, because start and end
            // are ellipse parameters.
            if (q < 0.999) {
                a = gm_ellipse_param_of_angle(a, q);
            }
            if (!inArcRange(a, start, end)) {
                continue;
            }
            // With r = 10, ratio 0.5 and a direction at 45 degrees, the parameter is 63.4 degrees
            // and the point (4.47, 4.47): on the ellipse and still in the wanted direction.
            const gm_point p = q < 0.999 ? add(addScaled(c, u, r * std::cos(a)), scale(side, r * q * std::sin(a)))
                                         : addScaled(c, dirs[k], r);
            best.offer(rayDistance(p, *P, best.D), p);
        }
    }
    return finish(best, out);
}

int gm_edgepic_nearest_point(const gm_model* picture, const gm_point* P, const gm_point* D, gm_point* out,
                             gm_point* dirOut)
{
    const double tol = gm_equpoint_tolerance();
    gm_point d;
    Best best{unitDirection(D, d) ? &d : nullptr, tol};
    const gm_node* n = picture->nodes;
    const int count = picture->count;
    gm_point pts[kArcPoints + 1];
    for (int i = 0; i < count; ++i) {
        const uint16_t t = n[i].type;
        // A segment needs a following node that continues the polyline, so no line is made from an
        // end node to the next element.
        if ((t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT) && i + 1 < count &&
            (n[i + 1].type == GMNODE_PLINE_MIDPOINT || n[i + 1].type == GMNODE_PLINE_ENDPOINT)) {
            const gm_point a = gm_node_point(n[i]), b = gm_node_point(n[i + 1]);
            gm_point x, dir;
            const double dist = gm_lineseg_nearest_to_ray(&a, &b, P, best.D, &x, &dir, tol);
            if (best.offer(dist, x)) {
                best.dir = dir;
            }
        } else if ((t == GMNODE_CIRCLE_CENTER && i + 3 <= count) || (t == GMNODE_ARC_CENTER && i + 4 <= count)) {
            const gm_point c = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]);
            const bool circle = t == GMNODE_CIRCLE_CENTER;
            const gm_point axis = gm_node_point(n[i + 2]);
            const double r = circle ? n[i + 2].x : std::sqrt(dot(axis, axis));
            // No point of the element is nearer than the centre's distance less the radius. With
            // the centre 20 away and r = 5 that is 15, so a best of 14 spares the chords; the
            // tolerance keeps possible ties in the search.
            if (best.found && best.dist <= rayDistance(c, *P, best.D) - r - tol) {
                continue;
            }
            if (circle) {
                gm_poly_circle(&c, r, &normal, nullptr, pts, kCirclePoints);
                offerChords(best, pts, kCirclePoints, true, c, r, normal, true, *P, best.D, tol);
            } else {
                const int k = arcPoints(n + i, kArcStep, kArcPoints, pts);
                // Points are moved onto the circle only for arcs within one percent of round; on a
                // flatter ellipse the circle would be the wrong curve, so the chord point stands.
                const bool onCurve = std::fabs(n[i + 3].z - 1.0) <= 0.01;
                offerChords(best, pts, k, false, c, r, normal, onCurve, *P, best.D, tol);
            }
        }
    }
    if (best.found && dirOut) {
        *dirOut = best.dir;
    }
    // Unlike finish, this leaves out untouched when nothing was found.
    if (best.found) {
        *out = best.point;
    }
    return best.found ? 0 : -1;
}

int gm_edgepic_nearest_intersection_xy(const gm_model* picture, const gm_point* P, const gm_point* Q,
                                       const gm_point* D, gm_point* out)
{
    // Run under the guard because crossRun allocates a vector for its points.
    return gmk::guardMemory([&] {
        const double tol = gm_equpoint_tolerance();
        // D is required here: it is read without a null test, unlike in the other searches.
        gm_point d = *D;
        gm_vector_normalize(&d);
        gm_cs view;
        // Within about 8 degrees of vertical, up or down, the picture's own x and y serve as the
        // view plane and no transformation is made.
        const bool tilted = std::fabs(d.z) < 0.99;
        if (tilted) {
            gm_point x;
            const gm_point origin{0, 0, 0};
            gm_vector_default_normal(&d, &x);
            // The view's Z axis is d, so an intersection in its xy plane is a crossing as seen
            // along d, even of lines at different depths.
            gm_cs_init(&view, &origin, &x, nullptr, &d);
        }
        auto toView = [&](gm_point p) {
            if (tilted) {
                gm_point_trans_to_cs(&p, &view, &p);
            }
            return p;
        };
        const gm_point p = toView(*P), q = toView(*Q);
        // Seen along d, P and Q fall together, and there is no search line to cross.
        if (dist2xy(p, q) < tol * tol) {
            return -1;
        }
        bool found = false;
        gm_point best{};
        double bestDist2 = 0;
        bool atP = false;
        // The crossing takes its depth from the search line, so crossings are ordered along it.
        auto cross = [&](const gm_point& a, const gm_point& b) {
            gm_point x;
            if (atP || gm_lineseg_intersection_xy(&p, &q, &a, &b, &x) != 0) {
                return;
            }
            const double dd = dist2(x, p);
            // Nothing can be nearer than a crossing at P itself, so the flag ends the search: this
            // lambda returns at once and the node loop stops.
            if (dd < tol * tol) {
                atP = true;
                return;
            }
            if (!found || dd < bestDist2) {
                found = true;
                best = x;
                bestDist2 = dd;
            }
        };
        auto crossRun = [&](const gm_point* pts, int k, bool closed) {
            // Works on a copy, so that the points move into the view system without changing the
            // caller's buffer.
            std::vector<gm_point> v(pts, pts + k);
            for (gm_point& pt : v) {
                pt = toView(pt);
            }
            const int chords = closed ? k : k - 1;
            for (int j = 0; j < chords; ++j) {
                cross(v[static_cast<size_t>(j)], v[static_cast<size_t>((j + 1) % k)]);
            }
        };
        const gm_node* n = picture->nodes;
        const int count = picture->count;
        gm_point pts[kArcPoints + 1];
        for (int i = 0; i < count && !atP; ++i) {
            const uint16_t t = n[i].type;
            if ((t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT) && i + 1 < count &&
                (n[i + 1].type == GMNODE_PLINE_MIDPOINT || n[i + 1].type == GMNODE_PLINE_ENDPOINT)) {
                cross(toView(gm_node_point(n[i])), toView(gm_node_point(n[i + 1])));
            } else if (t == GMNODE_CIRCLE_CENTER && i + 3 <= count) {
                const gm_point c = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]);
                // Crossings stay on the chords and are not moved out to the curve: at radius 10, a
                // crossing at the middle of a chord lies 0.19 inside the circle.
                gm_poly_circle(&c, n[i + 2].x, &normal, nullptr, pts, kCirclePoints);
                crossRun(pts, kCirclePoints, true);
            } else if (t == GMNODE_ARC_CENTER && i + 4 <= count) {
                crossRun(pts, arcPoints(n + i, kArcStep, kArcPoints, pts), false);
            }
        }
        // P is handed back as it was passed in, without the rounding of a trip through the view
        // system.
        if (atP) {
            *out = *P;
            return 0;
        }
        if (!found) {
            return -1;
        }
        // best is still in view coordinates here and has to go back to those of the picture.
        if (tilted) {
            gm_point_trans_from_cs(&best, &view, &best);
        }
        *out = best;
        return 0;
    });
}
