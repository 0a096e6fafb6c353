// Meshes converted into curved surfaces with averaged normals.
#include "geometry/faces/gm_mesh_surface.h"

#include <climits>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

// The converter visits the mesh grid row by row and builds a normal at each point from the unit
// directions to its neighbours. Crossing two adjacent directions gives the normal of one cell
// corner, and combine merges up to four of these in pairs. Directions and products carry a valid
// flag, so borders and collapsed edges drop out without special cases. A point left with no usable
// product takes the normal of the point visited before it, so the visiting order affects the
// result.
constexpr uint16_t kClosedRows = 0x40;

// An optional unit direction towards a neighbour.
struct Dir {
    gm_point v{0, 0, 0};
    bool valid = false;
};

// The product a x b when both are valid and it does not vanish.
Dir crossOf(const Dir& a, const Dir& b)
{
    Dir d;
    if (a.valid && b.valid) {
        d.v = cross(a.v, b.v);
        // For unit vectors the squared length is the squared sine of their angle, so directions
        // within about 1e-5 radians of parallel give no normal.
        d.valid = dot(d.v, d.v) >= 1e-10;
    }
    return d;
}

// first, or first and second combined half-way when both are valid.
Dir combine(const Dir& first, const Dir& second)
{
    if (first.valid && second.valid) {
        Dir d;
        gm_vector_normalized_midway(&first.v, &second.v, &d.v);
        d.valid = true;
        return d;
    }
    // When neither is valid this returns second, which is itself invalid, so the flag passes on to
    // the caller.
    return first.valid ? first : second;
}

} // namespace

int gm_mesh_to_surfacemodel(const gm_model* source, int* index, gm_model* target)
{
    const int start = *index;
    // The fourth node must exist because its pen is read below for the closed-rows flag.
    if (source->count - start < 4) {
        ++*index;
        return -1;
    }
    const gm_node* nodes = source->nodes + start;
    const int rows = nodes[1].pen, cols = nodes[2].pen;
    const bool closed = (nodes[3].pen & kClosedRows) != 0;
    const long long cells = static_cast<long long>(rows) * cols;
    if (cells < 1 || start + cells > source->count) {
        *index = cells < 1 || start + cells > INT_MAX ? source->count : start + static_cast<int>(cells);
        return -1;
    }
    *index = start + static_cast<int>(cells);
    // Reserving the whole output first, 19 nodes for a 3 x 3 mesh, lets the appends below go
    // unchecked.
    const int rc = gmk::reserveRun(target, 2 * static_cast<int>(cells) + 1);
    if (rc != 0) {
        return rc;
    }
    const gm_point counts{static_cast<double>(rows), static_cast<double>(cols), 0};
    gm_model_append_node3(target, GMNODE_SURFACE_HEADER, closed ? 2 : 1, &counts);
    const double tol = gm_equpoint_tolerance();
    auto P = [&](int r, int c) { return gm_node_point(nodes[r * cols + c]); };
    gm_point previous{0, 0, 1};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const gm_point p = P(r, c);
            auto towards = [&](bool exists, int rr, int cc) {
                Dir d;
                if (exists) {
                    const gm_point q = P(rr, cc);
                    // A neighbour nearer than the tolerance gives no direction, as happens along a
                    // row collapsed to one point.
                    d.valid = gm_unitvector_build(&p, &q, &d.v) >= tol;
                }
                return d;
            };
            const Dir up = towards(r > 0, r - 1, c);
            const Dir down = towards(r < rows - 1, r + 1, c);
            // In closed rows column 0 has the last column as its left neighbour and the last
            // column has column 0 as its right. Rows do not wrap from last to first.
            const Dir left = towards(c > 0 || closed, r, c > 0 ? c - 1 : cols - 1);
            const Dir right = towards(c < cols - 1 || closed, r, c < cols - 1 ? c + 1 : 0);
            // The factors are ordered so that on a flat grid all four products point to the same
            // side; swapping one pair would make normals cancel in combine.
            const Dir upper = left.valid ? combine(crossOf(up, left), crossOf(right, up)) : crossOf(right, up);
            const Dir lower = left.valid ? combine(crossOf(left, down), crossOf(down, right)) : crossOf(down, right);
            gm_point normal = previous;
            const Dir both = combine(lower, upper);
            if (both.valid) {
                normal = both.v;
                gm_vector_normalize(&normal);
            }
            previous = normal;
            gm_model_append_node3(target, GMNODE_SURFACE_NORMAL, 0, &normal);
            gm_model_append_node3(target, GMNODE_SURFACE_POINT, 0, &p);
        }
    }
    return 0;
}
