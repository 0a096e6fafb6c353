// Coordinate systems: building, inverting and multiplying 4x4 matrices and carrying points between systems.
#include "geometry/kernel/gm_cs.h"

#include <cmath>
#include <utility>

namespace {

// Coordinate systems are matrices applied to column vectors, with the axes and origin as columns
// that the initialiser and accessors reach through two small helpers. Two more helpers carry all
// the transforms: towards the world they multiply by the matrix, and back they subtract the origin
// and take dot products with the axes, a weight telling points from vectors. The way back does not
// use the general inverse, so for skewed or scaled axes a caller has to invert the matrix first
// and then apply the from-transform with the result.
gm_point column(const gm_cs& cs, int c)
{
    return {cs.m[c], cs.m[4 + c], cs.m[8 + c]};
}

void setColumn(gm_cs& cs, int c, const gm_point& v, double bottom)
{
    cs.m[c] = v.x;
    cs.m[4 + c] = v.y;
    cs.m[8 + c] = v.z;
    cs.m[12 + c] = bottom;
}

gm_point fromCs(const gm_cs& cs, const gm_point& p, double w)
{
    const double* m = cs.m;
    // w scales the origin column: 1 adds the origin to a point, 0 leaves it out for a vector. The
    // bottom row is not read, so there is no division by a fourth coordinate.
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * w, m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7] * w,
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11] * w};
}

// By the transpose of the axes: the inverse only for perpendicular unit axes.
gm_point toCs(const gm_cs& cs, const gm_point& p, double w)
{
    const double* m = cs.m;
    // The origin has to come off before the dot products. With origin (10, 0, 0) and X axis (0, 1,
    // 0), the point (10, 5, 0) leaves d = (0, 5, 0) and a local x of 5.
    gm_point d{p.x - m[3] * w, p.y - m[7] * w, p.z - m[11] * w};
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// The axis given, or the normalised cross product of the two others when it is null.
gm_point axisOf(const gm_point* given, const gm_point* a, const gm_point* b)
{
    gm_point axis;
    if (given) {
        gm_vector_normalcopy(&axis, given);
    } else {
        gm_vector_crossproduct_normalized(a, b, &axis);
    }
    return axis;
}

} // namespace

void gm_cs_init(gm_cs* cs, const gm_point* origin, const gm_point* x, const gm_point* y, const gm_point* z)
{
    // The other two axes are passed in cyclic order, so a derived axis completes a right-handed
    // system: X (1, 0, 0) and Y (0, 1, 0) give Z (0, 0, 1).
    gm_point X = axisOf(x, y, z);
    gm_point Y = axisOf(y, z, x);
    gm_point Z = axisOf(z, x, y);
    gm_cs result{};
    setColumn(result, 0, X, 0);
    setColumn(result, 1, Y, 0);
    setColumn(result, 2, Z, 0);
    setColumn(result, 3, *origin, 1);
    *cs = result;
}

int gm_cs_identity(gm_cs* cs)
{
    *cs = gm_cs{};
    cs->m[0] = cs->m[5] = cs->m[10] = cs->m[15] = 1.0;
    return 0;
}

void gm_cs_copy(gm_cs* dst, const gm_cs* src)
{
    *dst = *src;
}

int gm_cs_inverse(const gm_cs* cs, gm_cs* out)
{
    // The limit is absolute, not relative to the size of the entries: a matrix whose axes have
    // length 1e-11 is reported as singular.
    constexpr double kTiny = 1e-10;
    // Gauss-Jordan elimination: row operations reduce a to the identity, and the same operations
    // turn b from the identity into the inverse.
    double a[4][4], b[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = cs->m[4 * r + c];
            b[r][c] = r == c ? 1.0 : 0.0;
        }
    }
    for (int k = 0; k < 4; ++k) {
        // A diagonal that is not a number counts as zero, so a matrix of such values is singular.
        if (!(std::fabs(a[k][k]) >= kTiny)) {
            int pivot = -1;
            // Searches only below row k, since the rows above already hold finished pivots. The
            // first usable entry is taken, not the largest.
            for (int r = k + 1; r < 4; ++r) {
                if (std::fabs(a[r][k]) > kTiny) {
                    pivot = r;
                    break;
                }
            }
            if (pivot < 0) {
                return -1;
            }
            // Both matrices swap the same rows, or b would stop matching the operations done on a.
            std::swap(a[k], a[pivot]);
            std::swap(b[k], b[pivot]);
        }
        // Held in a local because the loop overwrites a[k][k] when c reaches k.
        double diag = a[k][k];
        for (int c = 0; c < 4; ++c) {
            a[k][c] /= diag;
            b[k][c] /= diag;
        }
        for (int i = 0; i < 4; ++i) {
            // Also read before the loop changes it. Rows above the pivot are cleared as well as
            // those below, so no back substitution is needed.
            double f = a[i][k];
            if (i == k || std::fabs(f) <= kTiny) {
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                a[i][c] -= f * a[k][c];
                b[i][c] -= f * b[k][c];
            }
        }
    }
    // Writing the result only here is what lets out be cs and keeps it untouched on failure.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[4 * r + c] = b[r][c];
        }
    }
    return 0;
}

void gm_cs_multiply(const gm_cs* a, const gm_cs* b, gm_cs* out)
{
    *out = gm_cs{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                // Adds onto the zeros set at the start; that clearing would erase a or b if out
                // were one of them.
                out->m[4 * i + j] += a->m[4 * i + k] * b->m[4 * k + j];
            }
        }
    }
}

void gm_cs_get_origo(const gm_cs* cs, gm_point* o)
{
    if (o) {
        *o = column(*cs, 3);
    }
}

void gm_cs_get_x(const gm_cs* cs, gm_point* v)
{
    if (v) {
        *v = column(*cs, 0);
    }
}

void gm_cs_get_y(const gm_cs* cs, gm_point* v)
{
    if (v) {
        *v = column(*cs, 1);
    }
}

void gm_cs_get_z(const gm_cs* cs, gm_point* v)
{
    if (v) {
        *v = column(*cs, 2);
    }
}

void gm_cs_get_vectors(const gm_cs* cs, gm_point* origin, gm_point* x, gm_point* y, gm_point* z)
{
    gm_cs_get_origo(cs, origin);
    gm_cs_get_x(cs, x);
    gm_cs_get_y(cs, y);
    gm_cs_get_z(cs, z);
}

void gm_cs_set_origo(gm_cs* cs, const gm_point* o)
{
    if (o) {
        // The origin column ends in 1 where the axis setters write 0, so each setter also restores
        // its part of the bottom row.
        setColumn(*cs, 3, *o, 1);
    }
}

void gm_cs_set_x(gm_cs* cs, const gm_point* v)
{
    if (v) {
        setColumn(*cs, 0, *v, 0);
    }
}

void gm_cs_set_y(gm_cs* cs, const gm_point* v)
{
    if (v) {
        setColumn(*cs, 1, *v, 0);
    }
}

void gm_cs_set_z(gm_cs* cs, const gm_point* v)
{
    if (v) {
        setColumn(*cs, 2, *v, 0);
    }
}

int gm_point_trans_from_cs(const gm_point* p, const gm_cs* cs, gm_point* out)
{
    *out = fromCs(*cs, *p, 1.0);
    return 0;
}

int gm_point_trans_to_cs(const gm_point* p, const gm_cs* cs, gm_point* out)
{
    *out = toCs(*cs, *p, 1.0);
    return 0;
}

int gm_vector_trans_from_cs(const gm_point* v, const gm_cs* cs, gm_point* out)
{
    *out = fromCs(*cs, *v, 0.0);
    // With weight 0 a vector turns with the axes but is not shifted by the origin.
    return 0;
}

int gm_vector_trans_to_cs(const gm_point* v, const gm_cs* cs, gm_point* out)
{
    *out = toCs(*cs, *v, 0.0);
    return 0;
}

int gm_poly_trans_from_cs(gm_point* points, int n, const gm_cs* cs)
{
    for (int i = 0; i < n; ++i) {
        // The helper returns a complete new point, so no coordinate is overwritten while still
        // needed.
        points[i] = fromCs(*cs, points[i], 1.0);
    }
    return 0;
}

int gm_poly_trans_to_cs(gm_point* points, int n, const gm_cs* cs)
{
    for (int i = 0; i < n; ++i) {
        points[i] = toCs(*cs, points[i], 1.0);
    }
    return 0;
}
