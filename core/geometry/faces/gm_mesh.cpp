// Meshes as polyfaces, and their node counts.
#include "geometry/faces/gm_mesh.h"

#include <algorithm>
#include <climits>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

// A mesh is a flat run of nodes stored row by row, with its row and column counts in the pen
// fields of its second and third nodes. The public functions get these counts through meshSize.
// The converter then holds them strictly against the model before it writes faces, while the two
// counting functions accept counts that overrun the model and just keep the index within it. Their
// results can therefore exceed what a conversion writes.
constexpr uint16_t kInnerEdgePen = 96;

// The rows and columns of the mesh at start, read from the pen fields of its second and third nodes;
// false when fewer than three nodes follow its first.
bool meshSize(const gm_model* m, int start, long long* rows, long long* columns)
{
    // The run needs four nodes from start: at index 6 of 8 nodes just one follows, so the size is
    // refused.
    if (start < 0 || m->count - start - 1 < 3) {
        return false;
    }
    *rows = m->nodes[start + 1].pen;
    *columns = m->nodes[start + 2].pen;
    return true;
}

// The index past the mesh at start: at least one node on, at most the model's end.
int pastMesh(const gm_model* m, int start, long long rows, long long columns)
{
    // Two 16-bit pens can multiply to more than an int holds, hence long long. A zero count gives
    // end == start, and the step to start + 1 keeps a caller's loop moving.
    const long long end = start + rows * columns;
    return end <= start ? start + 1 : end > m->count ? m->count : static_cast<int>(end);
}

// A count of a mesh that need not fit its model, kept within an int.
int saturated(long long n)
{
    return static_cast<int>(std::min<long long>(n, INT_MAX));
}

bool coincide(const gm_point& a, const gm_point& b)
{
    return dist2(a, b) < gm_module_state_ptr()->pointTolSq;
}

void addCorner(gm_model* m, uint16_t type, uint16_t pen, const gm_point& p)
{
    gm_model_append_node3(m, type, pen, &p);
}

} // namespace

int gm_mesh_facemodel(const gm_model* source, int* index, gm_model* target, int)
{
    const int start = *index;
    *index = start + 1;
    if (start >= source->count) {
        return -1;
    }
    long long rows = 0, columns = 0;
    // Fewer than three points would put the count nodes outside their own mesh, so 1 x 2 is
    // refused. The index then stays at start + 1.
    if (!meshSize(source, start, &rows, &columns) || rows * columns < 3 || start + rows * columns > source->count) {
        gm_warning("Erroneous meshmodel");
        return -1;
    }
    *index = start + static_cast<int>(rows * columns);
    // A single row or column is valid but has no cells: 1 x 4 moves the index by 4 and writes
    // nothing.
    if (rows < 2 || columns < 2) {
        return 0;
    }
    const gm_node* P = source->nodes + start;
    const uint16_t pen = P[0].pen;
    // Room for four nodes per cell is the worst case, since collapsed cells take three. The
    // appends below rely on it and do not check their results.
    const int rc = gm_model_prealloc(target, static_cast<int>(4 * (rows - 1) * (columns - 1)));
    if (rc != 0) {
        return rc;
    }
    auto at = [&](long long r, long long c) { return gm_node_point(P[r * columns + c]); };
    for (long long r = 0; r + 1 < rows; ++r) {
        for (long long c = 0; c + 1 < columns; ++c) {
            const gm_point a = at(r, c), b = at(r, c + 1), d = at(r + 1, c + 1), e = at(r + 1, c);
            // A corner's pen belongs to the edge that leaves it: a to b is top, b to d right, d to
            // e bottom, e to a left.
            const uint16_t top = r == 0 ? pen : kInnerEdgePen;
            const uint16_t right = c + 2 == columns ? pen : kInnerEdgePen;
            const uint16_t bottom = r + 2 == rows ? pen : kInnerEdgePen;
            const uint16_t left = c == 0 ? pen : kInnerEdgePen;
            // With a and b together, a is dropped and the left edge runs from e to b.
            if (coincide(a, b)) {
                addCorner(target, GMNODE_PFACE_STARTPOINT, right, b);
                addCorner(target, GMNODE_PFACE_MIDPOINT, bottom, d);
                addCorner(target, GMNODE_PFACE_ENDPOINT, left, e);
            } else if (coincide(d, e)) {
                addCorner(target, GMNODE_PFACE_STARTPOINT, top, a);
                addCorner(target, GMNODE_PFACE_MIDPOINT, right, b);
                addCorner(target, GMNODE_PFACE_ENDPOINT, left, e);
            } else {
                addCorner(target, GMNODE_PFACE_STARTPOINT, top, a);
                addCorner(target, GMNODE_PFACE_MIDPOINT, right, b);
                addCorner(target, GMNODE_PFACE_MIDPOINT, bottom, d);
                addCorner(target, GMNODE_PFACE_ENDPOINT, left, e);
            }
        }
    }
    return 0;
}

int gm_mesh_count_face_nodes(const gm_model* source, int* index, int)
{
    const int start = *index;
    long long rows = 0, columns = 0;
    if (!meshSize(source, start, &rows, &columns)) {
        *index = start + 1;
        return 0;
    }
    *index = pastMesh(source, start, rows, columns);
    if (rows < 1 || columns < 1) {
        return 4;
    }
    // For 3 x 3 this is (12 - 4) * 2 = 16, four nodes for each of four cells.
    return saturated((4 * columns - 4) * (rows - 1));
}

int gm_mesh_count_surface_nodes(const gm_model* source, int* index, int)
{
    const int start = *index;
    long long rows = 0, columns = 0;
    if (!meshSize(source, start, &rows, &columns)) {
        *index = start + 1;
        return 0;
    }
    *index = pastMesh(source, start, rows, columns);
    return saturated(2 * rows * columns + 1);
}
