// Widened outlines and offsets of polylines.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

// Shifts polylines sideways, in two separate ways. In XY, this function finds the left and right
// points of one corner, and cornerAt feeds it the neighbours of each vertex, with null beyond the
// ends; the widened outline and both side offsets are built from those pairs. gm_poly_build_offset
// instead works in space, with a given normal, and joins successive offset lines as it walks.
// Widths and steps below the module's point tolerance are treated as zero.
void gm_poly_corner_points_xy(const gm_point* prev, const gm_point* cur, const gm_point* next, double width,
                              gm_point* left, gm_point* right)
{
    const gm_point c = *cur;
    if ((!prev && !next) || width < gm_module_state_ptr()->pointTol) {
        *left = c;
        *right = c;
        return;
    }
    const double h = width / 2;
    const gm_point zAxis{0, 0, 1};
    gm_point up{}, un{}, nl{};
    if (prev) {
        gm_unitvector_build_xy(&c, prev, &up);
    }
    if (next) {
        gm_unitvector_build_xy(&c, next, &un);
    }
    if (prev) {
        gm_vector_crossproduct_normalized(&up, &zAxis, &nl);
        if (next) {
            // Both directions point away from the corner, so a is pi on a straight run and 0 on a
            // full reversal. The limits lie 0.1 degree inside those two values.
            double a = gm_unitvector_angle(&up, &un);
            // A straight run or a full reversal keeps the square offset of the incoming segment.
            if (a >= 0.0017453292519943279 && a <= 3.139847324337796) {
                gm_point m;
                gm_vector_normalized_midway(&up, &un, &m);
                // The midway direction points into the bend, which is the right side on a right
                // turn. Flipping it keeps left on the left throughout.
                if (dot(nl, m) < 0) {
                    m = scale(m, -1.0);
                }
                // This equals h / sin(a / 2), which keeps both edges h away from the centre line.
                // For width 2 and a right angle, d = 1 / 0.7071 = 1.414. The length is not capped,
                // so it grows quickly as the corner sharpens.
                double d = h / std::cos(GM_PI_2 - a / 2);
                *left = addScaled(c, m, d);
                *right = addScaled(c, m, -d);
                return;
            }
        }
    } else {
        gm_vector_crossproduct_normalized(&zAxis, &un, &nl);
    }
    *left = addScaled(c, nl, h);
    *right = addScaled(c, nl, -h);
}

namespace {

void cornerAt(const gm_point* points, int n, int i, double width, gm_point& left, gm_point& right)
{
    gm_poly_corner_points_xy(i > 0 ? &points[i - 1] : nullptr, &points[i], i < n - 1 ? &points[i + 1] : nullptr,
                             width, &left, &right);
}

int sideOffset(const gm_point* points, int n, double d, gm_point* out, bool leftSide)
{
    if (n < 2) {
        return 0;
    }
    // Half the tolerance matches the width test in gm_poly_corner_points_xy, which receives 2 * d.
    // Negative distances also return the input unchanged; they do not switch sides.
    if (d < 0 || d < gm_module_state_ptr()->pointTol / 2) {
        gm_poly_copy(out, points, n);
        return n;
    }
    // Computed into a local first: out may be the input array.
    std::vector<gm_point> result(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        gm_point left, right;
        cornerAt(points, n, i, 2 * d, left, right);
        result[static_cast<size_t>(i)] = leftSide ? left : right;
    }
    gm_poly_copy(out, result.data(), n);
    return n;
}

} // namespace

int gm_poly_edgepoints_xy(const gm_point* points, int n, double width, gm_point* out)
{
    if (n < 2) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        gm_point left, right;
        cornerAt(points, n, i, width, left, right);
        // The right side runs forwards and the left side backwards, so the 2 * n points form one
        // closed ring. For n = 3 the left points go to 5, 4 and 3. out must not be the input
        // array, since earlier points are still read as neighbours.
        out[i] = right;
        out[2 * n - 1 - i] = left;
    }
    return 2 * n;
}

int gm_poly_left_offset_xy(const gm_point* points, int n, double d, gm_point* out)
{
    return sideOffset(points, n, d, out, true);
}

int gm_poly_right_offset_xy(const gm_point* points, int n, double d, gm_point* out)
{
    return sideOffset(points, n, d, out, false);
}

int gm_poly_build_offset(gm_point* out, int* outCount, const gm_point* in, int n, const gm_point* normal,
                         const gm_point* side, double d)
{
    *outCount = 0;
    if (n < 2) {
        return -1;
    }
    const gm_point nrm = *normal, hint = *side;
    const double tol = gm_module_state_ptr()->pointTol;
    int count = 0;
    bool first = true, opposite = false;
    gm_point prev = in[0], e{}, prevDir{};
    for (int i = 1; i < n; ++i) {
        const gm_point cur = in[i];
        gm_point u;
        if (gm_unitvector_build(&prev, &cur, &u) < tol) {
            // prev stays where it is, so several tiny steps add up until they make a usable
            // segment.
            continue;
        }
        if (first) {
            gm_point c;
            gm_vector_crossproduct(&nrm, &u, &c);
            // The side is chosen once, from the first usable segment, and then kept, so the offset
            // does not jump across when the polyline later bends away from the hint.
            opposite = gm_vector_angle(&c, &hint) > GM_PI_2;
        }
        gm_point o;
        if (opposite) {
            gm_vector_crossproduct_normalized(&u, &nrm, &o);
        } else {
            gm_vector_crossproduct_normalized(&nrm, &u, &o);
        }
        gm_point s = addScaled(prev, o, d);
        if (first) {
            out[count++] = s;
        } else {
            // The corner: where the previous offset line comes nearest to this one.
            gm_point corner;
            // A negative result means no corner could be found between the two lines, and the end
            // of the previous offset segment takes its place.
            if (gm_line_p_nearest_to_line(&e, &prevDir, &s, &u, &corner) < 0) {
                corner = e;
            }
            out[count++] = corner;
        }
        first = false;
        prev = cur;
        // Kept both as a point on the line for the next corner and as the final point if no usable
        // segment follows.
        e = addScaled(cur, o, d);
        prevDir = u;
    }
    // No segment long enough to offset: the first point stands for the whole polyline.
    out[count++] = first ? in[0] : e;
    *outCount = count;
    return 0;
}
