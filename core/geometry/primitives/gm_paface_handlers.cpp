// The poly-arc face's handlers: the face, mesh and surface forms through its expansion into a
// polyface, its edge picture of arcs and polylines, and its node counts.
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_face_common.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/primitives/gm_prim_common.h"

using gmface::kInvisible;

namespace {

// Turns a face whose outline mixes straight edges and arcs into faces, meshes, surfaces and edge
// pictures. gm_paface_scan finds the run and moves the index past it. The face, mesh and surface
// forms and the face count then replace the arcs by chords in a temporary model and hand that to
// the polyface handlers. The edge picture draws true arcs from the nodes themselves and expands
// them only for the shadow, while the mesh and surface counts work by formula. A Run points into
// the model's own node array, so it holds only while that array stays in place.
struct Run {
    const gm_node* nodes = nullptr;
    int n = 0;
    int arcs = 0;
    bool visible = false;
};

// A start outside the model gives the empty Run, whose count of 0 fails the callers' test for
// three nodes.
Run takeRun(const gm_model* m, int* index)
{
    Run r;
    const int first = *index;
    int last = 0, count = 0, arcs = 0, visible = 0;
    gm_paface_scan(m, index, &last, &count, &arcs, &visible);
    if (first >= 0 && first < m->count) {
        r = {m->nodes + first, count, arcs, visible != 0};
    }
    return r;
}

bool isArcPoint(const gm_node& n)
{
    return n.type == GMNODE_PAFACE_ARCPOINT;
}

// Runs a polyface handler on the expansion of the face at *index.
template <typename Handler>
int throughPolyface(const gm_model* source, int* index, int segments, Handler handler)
{
    // This moves the caller's index past the face before anything can fail. The handler gets its
    // own index into the temporary model.
    const Run r = takeRun(source, index);
    if (r.n < 3) {
        return -1;
    }
    gmk::ScopedModel expanded;
    const int rc = gm_paface_expand(r.nodes, r.n, &expanded.m, gm_gen_step(segments));
    if (rc != 0) {
        return rc;
    }
    int at = 0;
    return handler(&expanded.m, &at);
}

} // namespace

// A node's pen belongs to the edge that leaves it, so arc points do not count towards visibility.
void gm_paface_scan(const gm_model* m, int* index, int* last, int* count, int* arcs, int* visible)
{
    const int first = *index;
    int k = first;
    int nArcs = 0, anyVisible = 0;
    for (; k < m->count; ++k) {
        const gm_node& n = m->nodes[k];
        nArcs += isArcPoint(n);
        anyVisible |= !isArcPoint(n) && n.pen != kInvisible;
        if (n.type == GMNODE_PAFACE_ENDPOINT) {
            break;
        }
    }
    // Without an end node the run stops at the model's last node: from 5 in a model of 10 it gives
    // last 9, count 5 and index 10. A start past the end gives count 0 and still moves the index
    // on by one, so a caller's loop advances.
    if (k >= m->count) {
        k = m->count - 1;
    }
    *last = k;
    *count = k >= first ? k - first + 1 : 0;
    *arcs = nArcs;
    *visible = anyVisible;
    *index = k >= first ? k + 1 : first + 1;
}

int gm_paface_expand(const gm_node* nodes, int n, gm_model* target, double step)
{
    // One buffer serves each arc in turn, so it has room for a full turn: a step of 0.5 gives 13 +
    // 3 = 16 points.
    std::vector<gm_point> arc(gmface::arcRoom(step));
    gmprim::Appends out;
    auto cornerType = [](const gm_node& node, bool first) {
        if (first) {
            return GMNODE_PFACE_STARTPOINT;
        }
        return node.type == GMNODE_PAFACE_ENDPOINT ? GMNODE_PFACE_ENDPOINT : GMNODE_PFACE_MIDPOINT;
    };
    for (int k = 0; k < n;) {
        const gm_node& node = nodes[k];
        const bool first = node.type == GMNODE_PAFACE_STARTPOINT;
        // The bound keeps node k + 2 inside the run; an arc point with no node after it is written
        // as a plain corner.
        if (k < n - 2 && isArcPoint(nodes[k + 1])) {
            const gm_point a = gm_node_point(node), through = gm_node_point(nodes[k + 1]), b = gm_node_point(nodes[k + 2]);
            const int count = gm_poly_arc_3p(nullptr, &a, &through, &b, step, arc.data());
            // The arc's last point is left out because node k + 2 writes it on the next pass, with
            // its own pen. Start, arc point, corner, end with 5 points on the arc give 4 nodes
            // here, then the corner and the end.
            for (int j = 0; j + 1 < count; ++j) {
                const uint16_t type = j == 0 && first ? GMNODE_PFACE_STARTPOINT : GMNODE_PFACE_MIDPOINT;
                out(gm_model_append_node3(target, type, node.pen, &arc[static_cast<size_t>(j)]));
            }
            k += 2;
            continue;
        }
        const gm_point p = gm_node_point(node);
        out(gm_model_append_node3(target, cornerType(node, first), node.pen, &p));
        ++k;
    }
    return out.result();
}

int gm_paface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    // The polyface handler needs no segments, as the arcs are already chords.
    return throughPolyface(source, index, segments,
                           [&](const gm_model* m, int* at) { return gm_pface_to_facemodel(m, at, target); });
}

int gm_paface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    return throughPolyface(source, index, segments,
                           [&](const gm_model* m, int* at) { return gm_pface_to_meshmodel(m, at, target); });
}

int gm_paface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    return throughPolyface(source, index, segments,
                           [&](const gm_model* m, int* at) { return gm_pface_to_surfacemodel(m, at, target); });
}

// Arcs are written whole from a node through its arc point; straight runs as polylines that end at a
// node of pen 99 or at a node where an arc starts, which then starts that arc.
int gm_paface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                         gm_model* shadow, int segments, double step)
{
    (void)segments;
    const Run r = takeRun(source, index);
    if (r.n < 3) {
        return -1;
    }
    // With every edge invisible only the shadow could still receive something.
    if (!r.visible && !shadow) {
        return 0;
    }
    gmprim::Appends out;
    const int last = r.n - 1;
    auto pointOf = [&](int k) { return gm_node_point(r.nodes[k]); };
    auto arcFollows = [&](int k) { return k < last && isArcPoint(r.nodes[k + 1]); };
    for (int k = 0; edges && k <= last;) {
        const gm_node& node = r.nodes[k];
        // An arc that leaves an invisible node is passed over in two steps, the node and then its
        // arc point.
        if (isArcPoint(node) || node.pen == kInvisible) {
            ++k;
            continue;
        }
        if (arcFollows(k)) {
            // An arc point at the very end of the run closes the arc on the first node.
            const gm_point a = pointOf(k), through = pointOf(k + 1), b = pointOf(k + 1 == last ? 0 : k + 2);
            // Only -2 is passed on; another code from gm_arc_3p does not fail the picture.
            out(gm_arc_3p(edges, node.pen, nullptr, &a, &through, &b) == -2 ? -2 : 0);
            k += 2;
            continue;
        }
        // The longest polyline starts at node 0, takes in all n nodes and closes on node 0 again,
        // which makes n + 1.
        int rc = gmk::reserveRun(edges, r.n + 1);
        gm_point p = pointOf(k);
        rc = rc == 0 ? gm_poly_startpoint(edges, &p, node.pen) : rc;
        int j = k + 1;
        for (; rc == 0; ++j) {
            if (j > last) {
                p = pointOf(0);
                rc = gm_poly_endpoint(edges, &p);
                break;
            }
            p = pointOf(j);
            // The ending node is looked at again by the outer loop. With pens 1, 1, 99, 1 and no
            // arcs, the first polyline is 0, 1, 2, node 2 is skipped, and the second runs from 3
            // back to 0.
            if (r.nodes[j].pen == kInvisible || arcFollows(j)) {
                rc = gm_poly_endpoint(edges, &p);
                break;
            }
            rc = gm_poly_midpoint(edges, &p, r.nodes[j].pen);
        }
        out(rc);
        // A failure ends the edges, but the shadow below is still tried.
        if (rc != 0) {
            break;
        }
        k = j;
    }
    if (shadow) {
        gmk::ScopedModel expanded;
        // The shadow uses the whole outline, including edges with the invisible pen.
        int rc = gm_paface_expand(r.nodes, r.n, &expanded.m, step);
        if (rc == 0 && expanded.m.count >= 3) {
            rc = gm_pface_hidefaces(expanded.m.nodes, expanded.m.count, eye, shadow, 1);
        }
        out(rc);
    }
    return out.result();
}

int gm_paface_count_face_nodes(const gm_model* source, int* index, int segments)
{
    const int rc = throughPolyface(source, index, segments,
                                   [](const gm_model* m, int* at) { return gm_pface_count_face_nodes(m, at); });
    // Error codes become 0, so the result can be added up as a count.
    return rc > 0 ? rc : 0;
}

int gm_paface_count_mesh_nodes(const gm_model* source, int* index, int segments)
{
    const Run r = takeRun(source, index);
    // Each arc adds half the segments, rounded down. With 16 segments, one arc and 5 nodes, k is
    // 13 and the count 24; k of 4 or less gives 4.
    const int k = (segments / 2) * r.arcs + r.n;
    return k > 4 ? 2 * k - 2 : 4;
}

int gm_paface_count_surface_nodes(const gm_model* source, int* index, int segments)
{
    const Run r = takeRun(source, index);
    // The same sum plus 2: 15 for that example.
    return (segments / 2) * r.arcs + r.n + 2;
}

// The null at the end stands where the nut's row has its scale handler.
const gm_prim_entry gm_paface_row = {GMNODE_PAFACE_STARTPOINT, "paface", 0,
    {gm_model_handler<gm_paface_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_paface_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_paface_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_paface_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_paface_count_face_nodes, gm_args::Segments>,
     gm_count_handler<gm_paface_count_mesh_nodes, gm_args::Segments>,
     gm_count_handler<gm_paface_count_surface_nodes, gm_args::Segments>},
    nullptr};
