// Sampling, measures, the plane and the cleaning of point arrays.
#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

// Works on plain point arrays with an explicit count, read either as open polylines (length,
// walking to a distance, nearest point) or as closed outlines whose last point joins the first
// (area, clean-up). Nothing is kept between calls, and tolerances come from the module state. Both
// sampling functions go through pointAtDist. The clean-up edits the caller's array in place by way
// of gm_poly_remove_point_at, so the count passed by pointer shrinks with it.
double gm_poly_distance(const gm_point* points, int n)
{
    double sum = 0;
    for (int i = 1; i < n; ++i) {
        sum += gm_distance(&points[i - 1], &points[i]);
    }
    return sum;
}

namespace {

gm_point segmentDir(const gm_point* points, int i)
{
    gm_point u;
    gm_unitvector_build(&points[i - 1], &points[i], &u);
    return u;
}

// The walk shared by the two sampling functions; dir may be null.
int pointAtDist(const gm_point* points, int n, double s, gm_point* out, gm_point* dir)
{
    if (n < 2) {
        *out = {0, 0, 0};
        if (dir) {
            *dir = {1, 0, 0};
        }
        return -1;
    }
    const double t = gm_module_state_ptr()->pointTol;
    double run = 0;
    for (int i = 1; i < n; ++i) {
        // A distance within the tolerance of a vertex snaps to that vertex, and a negative s lands
        // on the first point. With points at x = 0, 10 and 20 and s = 10, the first pass ends
        // without a hit and the second returns the point at 10 with the averaged direction.
        if (s < run + t) {
            *out = points[i - 1];
            if (dir) {
                *dir = segmentDir(points, i);
                if (i > 1) {
                    gm_point before = segmentDir(points, i - 1), after = *dir;
                    // At an inner vertex the direction lies halfway between the incoming and
                    // outgoing segments. If no such direction can be formed, the outgoing one
                    // stands.
                    if (gm_vector_normalized_midway(&before, &after, dir) != 0) {
                        *dir = after;
                    }
                }
            }
            return 0;
        }
        double next = run + gm_distance(&points[i - 1], &points[i]);
        // Stopping short by the tolerance leaves a position close to the segment's end to the next
        // pass, which treats it as a vertex.
        if (s < next - t) {
            gm_point_move_p(out, &points[i - 1], &points[i], s - run);
            if (dir) {
                *dir = segmentDir(points, i);
            }
            return 0;
        }
        run = next;
    }
    *out = points[n - 1];
    if (dir) {
        *dir = segmentDir(points, n - 1);
    }
    // Past the end the last point is still delivered, but the result is -1 unless s lies within
    // the tolerance of the total length.
    return s < run + t ? 0 : -1;
}

} // namespace

int gm_poly_point_at_dist(const gm_point* points, int n, double s, gm_point* out)
{
    return pointAtDist(points, n, s, out, nullptr);
}

int gm_poly_point_and_dir_at_dist(const gm_point* points, int n, double s, gm_point* out, gm_point* dir)
{
    return pointAtDist(points, n, s, out, dir);
}

int gm_poly_p_nearest_to_p(const gm_point* points, int n, const gm_point* p, gm_point* out, gm_point* dir)
{
    *dir = {1, 0, 0};
    if (n < 1) {
        *out = {0, 0, 0};
        return -1;
    }
    // Copied before *out is written, so p and out may be the same point.
    const gm_point q = *p;
    *out = points[0];
    double best = 0;
    for (int i = 1; i < n; ++i) {
        gm_point x;
        gm_lineseg_p_nearest_to_p(&points[i - 1], &points[i], &q, &x);
        double d = gm_distance(&x, &q);
        // The first segment sets the starting value. The strict comparison then keeps the earliest
        // segment on a tie, which decides dir at a shared vertex.
        if (i == 1 || d < best) {
            best = d;
            *out = x;
            *dir = segmentDir(points, i);
        }
    }
    return 0;
}

void gm_poly_bounding_box(const gm_point* points, int n, gm_point* min, gm_point* max)
{
    // An empty array gives a box of zero size at the origin, not an inverted one.
    if (n < 1) {
        *min = {0, 0, 0};
        *max = {0, 0, 0};
        return;
    }
    gm_point lo = points[0], hi = points[0];
    for (int i = 1; i < n; ++i) {
        const gm_point& p = points[i];
        // std::fmin and std::fmax return the other operand when one is NaN, so a NaN coordinate
        // does not spread into the box.
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    *min = lo;
    *max = hi;
}

// Shoelace sum, positive for counter-clockwise outlines. The square (0,0), (2,0), (2,2), (0,2)
// gives the terms 0, 4, 4 and 0, so 8 / 2 = 4.
double gm_poly_signed_area_xy(const gm_point* points, int n)
{
    if (n <= 0) {
        return 0;
    }
    // In the order of the corners, the closing edge last, without a division per corner.
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const gm_point& a = points[i];
        const gm_point& b = points[i + 1];
        sum += a.x * b.y - b.x * a.y;
    }
    const gm_point& last = points[n - 1];
    sum += last.x * points[0].y - points[0].x * last.y;
    return sum / 2;
}

double gm_poly_area_xy(const gm_point* points, int n)
{
    return std::fabs(gm_poly_signed_area_xy(points, n));
}

// Averages the corners, which is not the centroid of the area: extra points along one edge pull
// the result towards that edge.
int gm_poly_mean_xy(gm_point* out, const gm_point* points, int n)
{
    if (n < 1) {
        return -1;
    }
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += points[i].x;
        sy += points[i].y;
    }
    // Single precision on purpose: callers compare these means with float drawings. The volatile
    // stores keep the compiler from vectorising the rounding away.
    volatile float fx = static_cast<float>(sx / n);
    volatile float fy = static_cast<float>(sy / n);
    *out = {static_cast<double>(fx), static_cast<double>(fy), 0};
    return 0;
}

int gm_poly_plane(const gm_point* points, int n, gm_point* pointOut, gm_point* normal)
{
    *pointOut = {0, 0, 0};
    *normal = {0, 0, 1};
    if (n < 3) {
        return -1;
    }
    gm_point u0;
    gm_unitvector_build(&points[1], &points[0], &u0);
    // A generous first pass prefers a well-conditioned normal; the second takes any usable point.
    const double thresholds[2] = {0.96, gm_module_state_ptr()->angleTolCos};
    for (double th : thresholds) {
        for (int k = 2; k < n; ++k) {
            gm_point u;
            gm_unitvector_build(&points[1], &points[k], &u);
            double c = dot(u, u0);
            // Rejects directions too close to parallel or opposite to u0, whose cross product
            // would be ill-defined. At 0.96 the angle must lie between about 16 and 164 degrees.
            // The sign of the normal comes from the corner at points[1], so a reflex corner there
            // flips it against the outline's orientation.
            if (-th < c && c < th) {
                gm_vector_crossproduct_normalized(&u0, &u, normal);
                *pointOut = points[1];
                return 0;
            }
        }
    }
    return -1;
}

// The angle runs from -pi/2 to below 2 pi: straight down gives -pi/2, while (1,-1) gives -pi/4 + 2
// pi = 7 pi/4. Subtract two of these angles through gm_angle_diff, as the callers do, not
// directly. Coincident points count as straight up.
double gm_direction_angle_xy(const gm_point* a, const gm_point* b)
{
    double dx = b->x - a->x, dy = b->y - a->y;
    if (std::fabs(dx) < 1e-10) {
        return a->y <= b->y ? GM_PI_2 : -GM_PI_2;
    }
    double t = std::atan(dy / dx);
    if (a->x > b->x) {
        t += GM_PI;
    } else if (t < 0) {
        t += GM_2PI;
    }
    return t;
}

void gm_poly_copy(gm_point* dst, const gm_point* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i];
    }
}

int gm_poly_remove_point_at(int index, gm_point* points, int* n)
{
    if (index < 0 || index >= *n) {
        return -1;
    }
    for (int i = index + 1; i < *n; ++i) {
        points[i - 1] = points[i];
    }
    --*n;
    return 0;
}

namespace {

void removeRepeats(gm_point* points, int* n, double tol2)
{
    for (int i = 1; i < *n;) {
        if (dist2xy(points[i], points[i - 1]) <= tol2) {
            // The index stays put after a removal, so the next point is compared with the same
            // kept point.
            gm_poly_remove_point_at(i, points, n);
        } else {
            ++i;
        }
    }
    // The outline is closed implicitly, so a last point that repeats the first is dropped by
    // shortening the count.
    if (*n > 1 && dist2xy(points[*n - 1], points[0]) <= tol2) {
        --*n;
    }
}

} // namespace

// Each removal restarts the scan, because it gives the neighbouring corners new directions. The
// result is 0 once a full scan removes nothing, or -1 below 3 points, by which time the array may
// already have been shortened.
int gm_poly_area_remove_dummy_points_xy(gm_point* points, int* n)
{
    // cos(179 degrees) and cos(1 degree): turning back, and running straight on.
    constexpr double kBack = -0.9998476951563913, kStraight = 0.9998476951563913;
    const double tol2 = gm_module_state_ptr()->pointTolSq;
    bool repeats = true;
    for (;;) {
        if (repeats) {
            removeRepeats(points, n, tol2);
        }
        if (*n < 3) {
            return -1;
        }
        bool removed = false;
        for (int i = 0; i < *n && !removed; ++i) {
            const gm_point& p = points[(i + *n - 1) % *n];
            const gm_point& q = points[(i + 1) % *n];
            gm_point din, dout;
            gm_unitvector_build_xy(&p, &points[i], &din);
            gm_unitvector_build_xy(&points[i], &q, &dout);
            double c = din.x * dout.x + din.y * dout.y;
            if (c < kBack) {
                gm_poly_remove_point_at(i, points, n);
                removed = true;
                // Removing the tip of a spike can bring equal points together, as in (0,0), (5,0),
                // (0,0), so repeats are looked for again.
                repeats = true;
            } else if (c > kStraight) {
                // A turn below 1 degree is not enough on long edges. Two edges of length 500
                // turning by 0.5 degrees put x about 4.4 away from q, so the point stays unless
                // the tolerance is of that size.
                gm_point x = addScaled(p, din, std::sqrt(dist2xy(q, p)));
                if (dist2xy(x, q) <= tol2 / 2) {
                    gm_poly_remove_point_at(i, points, n);
                    removed = true;
                    repeats = false;
                }
            }
        }
        if (!removed) {
            return 0;
        }
    }
}
