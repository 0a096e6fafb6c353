// The element handlers of the generators: polylines copied or filled, arcs copied, outlined or filled.
#include "geometry/polygon/gm_point_array.h"
#include "geometry/faces/gm_face_emit.h"
#include "geometry/faces/gm_pline_fill.h"
#include "geometry/generators/gm_gen_walk.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/polygon/gm_poly.h"

namespace {

constexpr int kArcNodes = 4;
constexpr int kMaxArcPoints = 130;
constexpr uint16_t kClosedOutline = 0x300;

// Space for the whole run is reserved first, so a failed reservation returns before any node is
// written.
int copyNodes(gm_model* target, const gm_node* nodes, int n)
{
    const int rc = gm_model_prealloc(target, n);
    for (int k = 0; k < n && rc == 0; ++k) {
        gm_model_append_node(target, &nodes[k]);
    }
    return rc;
}

// The points of a filled arc's outline as a closed polyline in the centre's pen.
int writeOutline(gm_model* target, const gm_point* points, int n, uint16_t pen)
{
    const int rc = gm_model_prealloc(target, n);
    for (int k = 0; k < n && rc == 0; ++k) {
        // The last node carries the closing flags in its pen instead of a colour, so the colour
        // must come from the nodes before it.
        const uint16_t type = k == 0 ? GMNODE_PLINE_STARTPOINT : k == n - 1 ? GMNODE_PLINE_ENDPOINT : GMNODE_PLINE_MIDPOINT;
        gm_model_append_node3(target, type, k == n - 1 ? kClosedOutline : pen, &points[k]);
    }
    return rc;
}

} // namespace

// Always moves *index behind the polyline, even on failure, so that a caller can go on from there.
// The fill flag is read from the end node's pen, the colour from the start node's.
int gm_pline_generate(const gm_model* source, int* index, gm_model* target, int fill)
{
    const int start = *index;
    int end = start + 1;
    while (end < source->count && source->nodes[end].type != GMNODE_PLINE_ENDPOINT) {
        ++end;
    }
    // A polyline without an end node runs to the end of the source: it cannot be filled, but is
    // copied as it stands when no fill is asked for.
    if (end >= source->count) {
        *index = source->count;
        if (fill) {
            return -1;
        }
        return copyNodes(target, source->nodes + start, source->count - start);
    }
    *index = end + 1;
    // Both end nodes count: a start at 5 and an end at 8 make 4 points.
    const int n = end - start + 1;
    if (!fill || !(source->nodes[end].pen & GM_PLINE_FILL)) {
        return copyNodes(target, source->nodes + start, n);
    }
    CGmPointArray outline;
    if (!outline.preAlloc(n)) {
        return -2;
    }
    for (int k = 0; k < n; ++k) {
        outline.append(CGmPoint(gm_node_point(source->nodes[start + k])));
    }
    return gm_pline_fill_faces(outline, target, source->nodes[start].pen);
}

int gm_arc_generate(const gm_model* source, int* index, gm_model* target, double step, int fill)
{
    const int start = *index;
    // An arc cut off by the end of the source moves the index by one node only, since its four
    // nodes are not all there.
    if (start + kArcNodes > source->count) {
        *index = start + 1;
        return -1;
    }
    *index = start + kArcNodes;
    // Without a target the arc is just stepped over.
    if (!target) {
        return 0;
    }
    const gm_node* arc = source->nodes + start;
    // The second node gives the normal by its coordinates and the filled flag by its pen; an
    // unfilled arc stays an arc.
    if (!(arc[1].pen & GM_ARC_FILLED)) {
        return copyNodes(target, arc, kArcNodes);
    }
    const gm_point centre = gm_node_point(arc[0]), normal = gm_node_point(arc[1]), axis = gm_node_point(arc[2]);
    gm_point points[kMaxArcPoints];
    const int n = gm_poly_ellipse_nmax(&centre, &normal, &axis, arc[3].x, arc[3].y, arc[3].z, step, points,
                                       kMaxArcPoints);
    if (n < 2) {
        return -1;
    }
    // Both forms take the centre node's pen: a fan of faces around the centre, or the closed
    // outline.
    return fill ? gm_emit_ring_fan(target, &centre, points, n, arc[0].pen) : writeOutline(target, points, n, arc[0].pen);
}
