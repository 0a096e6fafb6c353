// The filter skip and the damaged-run test of the generators' walk, and the size estimates that the
// face, mesh and surface generators reserve.
#include <algorithm>
#include <climits>

#include "geometry/generators/gm_gen_walk.h"

namespace {

// What an estimate counts for one header: a fixed number of nodes for a run of fixed length, or the
// primitive's own count handler.
struct Cell {
    // For a segment count of 16, a cell with 4 * s nodes adds 64 to the estimate.
    long long nodes;
    // How many source nodes the walk steps over after counting; it stays 0 for counted cells,
    // where the handler moves the index itself.
    int run;
    bool counted; // ask the primitive's count handler instead
};

constexpr Cell kCounted{0, 0, true};

// The face model's cost per header, with s segments around. The long long s keeps products such as
// 4 * s * s from overflowing an int.
Cell faceCell(uint16_t t, long long s)
{
    switch (t) {
    case 2072: return {2, 1, false};
    case 2073: return {4, 1, false};
    case 2501: return {24, 4, false};
    case 2511: case 2531: return {4 * s, 5, false};
    // The integer division comes first: s = 16 and s = 18 both give 36 * 4 = 144 nodes.
    case 2551: return {36 * (s / 4), 6, false};
    case 2561: return {4 * s, 4, false};
    case 2591: return {4 * s * s, 3, false};
    case 2001: case 2011: case 2021: case 2031: case 2041: case 2051: case 2061: case 2521: case 2541: case 2571:
    case 2581: case 2601: case 2611: case 2615: case 3001:
        return kCounted;
    // Any other node counts as one and is stepped over singly, which also covers elements that are
    // copied unchanged.
    default: return {1, 1, false};
    }
}

Cell meshCell(uint16_t t, long long s)
{
    switch (t) {
    case 2011: return {2 * s + 2, 3, false};
    case 2021: case 2031: return {2 * s + 2, 4, false};
    case 2041: case 2061: return {2 * s + 2, 5, false};
    case 2072: return {1, 1, false};
    case 2073: return {4, 1, false};
    case 2501: return {24, 4, false};
    case 2511: case 2531: return {2 * s + 2, 5, false};
    case 2541: return {5 * s + 5, 4, false};
    case 2551: return {2 * s + 10, 6, false};
    case 2561: return {4 * s + 1, 4, false};
    // With s = 16 this is (8 + 2) * 17 = 170 nodes.
    case 2571: return {(s / 2 + 2) * (s + 1), 4, false};
    case 2581: return {(s / 2 + 1) * (s + 1), 2, false};
    case 2591: return {(s + 1) * (s + 1), 3, false};
    case 2001: case 2051: case 2521: case 2601: case 2611: case 2615:
        return kCounted;
    default: return {1, 1, false};
    }
}

// A mesh becomes a curved surface of a header and a normal and a point per grid point, more than one
// node per mesh node: it is counted by its own count handler.
Cell surfaceCell(uint16_t t, long long s)
{
    switch (t) {
    case 2021: case 2031: return {s + 3, 4, false};
    case 2041: return {4 * s + 5, 5, false};
    case 2061: return {2 * s + 2, 5, false};
    case 2072: return {1, 1, false};
    case 2073: return {4, 1, false};
    case 2501: return {36, 4, false};
    case 2511: case 2531: return {4 * s + 1, 5, false};
    case 2541: return {10 * s + 1, 4, false};
    case 2551: return {4 * s + 17, 6, false};
    case 2561: return {4 * s + 1, 4, false};
    case 2571: return {2 * s * (s / 2 + 2) + 1, 4, false};
    case 2581: return {2 * s * (s / 2 + 1) + 1, 2, false};
    case 2591: return {2 * s * (s + 1) + 1, 3, false};
    case 2001: case 2011: case 2051: case 2521: case 2601: case 2611: case 2615: case 3001:
        return kCounted;
    default: return {1, 1, false};
    }
}

// Walks the source with the model class and the detail bit, as the generators do, so that filtered
// parts are not counted. The table supplies either a fixed cost or a call of the primitive's count
// handler.
int estimate(const gm_model* source, int segments, int detail, int countKind, Cell (*cellOf)(uint16_t, long long))
{
    gm_gen_args args{};
    args.segments = segments;
    args.step = gm_gen_step(segments > 0 ? segments : 16);
    long long sum = 0;
    gmgen::walk(source, gmgen::kModelClass, detail, [&](int& i) {
        const Cell cell = cellOf(source->nodes[i].type, segments);
        if (cell.counted) {
            // The handler gets the address of i and advances it past its primitive; a negative
            // result counts as nothing instead of lowering the sum.
            sum += std::max(0, gm_prim_call(countKind, source, &i, &args));
        } else {
            sum += cell.nodes;
            i += cell.run;
        }
        return 0;
    });
    // The cap leaves 64 below INT_MAX, so the 20 or 22 that the callers add cannot overflow.
    return static_cast<int>(std::min<long long>(sum, INT_MAX - 64));
}

} // namespace

// True when the run that starts at index cannot be complete within the model. A mesh is judged
// only when meshes is set; a primitive without a fixed run length is never reported here.
bool gmgen::runIsCut(const gm_model* m, int index, bool meshes)
{
    const uint16_t t = m->nodes[index].type;
    if (t == GMNODE_MESH_STARTPOINT) {
        if (!meshes) {
            return false;
        }
        if (m->count - index - 1 < 3) {
            return true;
        }
        // The grid's two dimensions are the pens of the next two nodes, multiplied as long long
        // because two large pens exceed an int. A 3 by 4 grid at index 10 needs a count of at
        // least 22.
        const long long cells = static_cast<long long>(m->nodes[index + 1].pen) * m->nodes[index + 2].pen;
        return cells < 3 || index + cells > m->count;
    }
    const gm_prim_entry* e = gm_prim_entry_of(t);
    // A run may end exactly on the last node: length 4 at index 6 fits a count of 10, at index 7
    // it does not.
    return e && e->runLength > 0 && index + e->runLength > m->count;
}

// A curve is whole only if its end point comes before any node outside the curve types and before
// the model ends.
bool gmgen::curveIsCut(const gm_model* m, int index)
{
    for (int i = index + 1; i < m->count; ++i) {
        const uint16_t t = m->nodes[i].type;
        if (t == GMNODE_CURVE_ENDPOINT) {
            return false;
        }
        if (t < GMNODE_CURVE_HEADER || t > GMNODE_CURVE_ENDPOINT) {
            return true;
        }
    }
    return true;
}

// Moves *index just behind the filter node that ends the skip, or to the model's count when none
// follows. With a mask of 5, a filter of pen 4 keeps skipping, while pen 2 or pen 0 ends it.
void gm_model_skip_filtered(const gm_model* model, int* index, int classBit, int detailBit)
{
    const int mask = classBit | detailBit;
    int i = *index;
    while (i < model->count) {
        const gm_node& n = model->nodes[i];
        if (n.type == GMNODE_FILTER && (n.pen == 0 || !(n.pen & mask))) {
            break;
        }
        ++i;
    }
    *index = i < model->count ? i + 1 : model->count;
}

int gm_model_count_face_nodes(const gm_model* source, int flags, int segments)
{
    const int n = estimate(source, segments, gmgen::detailBit(flags), GM_HANDLER_COUNT_FACE_NODES, faceCell);
    // The two extra nodes are the box corners that the face generator puts in front of the
    // finished model.
    return n + ((flags & GM_GEN_BOUNDING_BOX) ? 22 : 20);
}

int gm_model_count_mesh_nodes(const gm_model* source, int segments, int detailBit)
{
    return estimate(source, segments, detailBit, GM_HANDLER_COUNT_MESH_NODES, meshCell) + 20;
}

int gm_model_count_surface_nodes(const gm_model* source, int segments, int detailBit)
{
    return estimate(source, segments, detailBit, GM_HANDLER_COUNT_SURFACE_NODES, surfaceCell) + 20;
}
