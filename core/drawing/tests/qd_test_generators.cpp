// Polyface generators for the regeneration tests.
#include "qd_test_generators.h"

#include "geometry/kernel/gm_element.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"

#include <vector>

namespace qdtest {

namespace {

// points and pens run in parallel: edge k goes from points[k] to the next corner in pens[k], and
// the last pen draws the edge that closes the outline. splitFaces fills both together, so their
// sizes stay equal.
struct Face {
    std::vector<gm_point> points;
    std::vector<uint16_t> pens; // pen of the edge leaving each corner
};

// The polyfaces of the source, and a model of every other node.
std::vector<Face> splitFaces(const gm_model* source, gm_model* rest)
{
    std::vector<Face> faces;
    // A start node opens a new face, and the corners after it join the face opened last. Normal
    // nodes go neither to a face nor to rest, because writeFace works the plane out from the
    // corners. A corner that comes before any start node has no face to join and is copied to
    // rest.
    for (int i = 0; i < source->count; ++i) {
        const gm_node& n = source->nodes[i];
        if (n.type == GMNODE_PFACE_STARTPOINT)
            faces.emplace_back();
        if (n.type >= GMNODE_PFACE_STARTPOINT && n.type <= GMNODE_PFACE_ENDPOINT && !faces.empty()) {
            faces.back().points.push_back(gm_node_point(n));
            faces.back().pens.push_back(n.pen);
        } else if (n.type != GMNODE_PFACE_NORMAL) {
            gm_model_append_node(rest, &n);
        }
    }
    return faces;
}

void writeFace(const Face& f, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow)
{
    const int n = static_cast<int>(f.points.size());
    // The modulo closes the outline: with four corners, edge 3 runs from corner 3 back to corner
    // 0.
    for (int k = 0; k < n; ++k)
        gm_edgepic_line(edges, f.pens[k], &f.points[k], &f.points[(k + 1) % n]);
    // A null shadow asks for edges only. Fewer than three corners span no plane, so such a face
    // keeps its edges but hides nothing.
    if (!shadow || n < 3)
        return;
    gm_point centre{}, normal{};
    gm_poly_plane(f.points.data(), n, &centre, &normal);
    gm_hideface_polygon(shadow, f.points.data(), n, &normal, eye, 0);
}

int edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int flags)
{
    gm_model rest;
    gm_model_init(&rest);
    const std::vector<Face> faces = splitFaces(source, &rest);
    // This asks the built-in set, not the installed one, because this function is itself the
    // installed edgepic while PolyfaceGenerators lives. The result covers the rest nodes only; the
    // faces added below do not change it.
    const int result = qd_generators_builtin().edgepic(&rest, eye, edges, shadow, flags);
    gm_model_release(&rest);
    for (const Face& f : faces)
        writeFace(f, eye, edges, shadow);
    return result;
}

int selfhided(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture, gm_model* shadow, int flags,
              int hiddenPen)
{
    gm_model rest, edges, hiding;
    gm_model_init(&rest);
    gm_model_init(&edges);
    gm_model_init(&hiding);
    const std::vector<Face> faces = splitFaces(source, &rest);
    // With a null shadow the rest nodes add edges but no hiding faces, so only polyfaces hide
    // here.
    qd_generators_builtin().edgepic(&rest, eye, &edges, nullptr, flags);
    uint16_t object = 1;
    for (const Face& f : faces) {
        // The number is raised before use, so the first face is object 2. The same number must go
        // into edges and hiding, as it is what ties a face's edges to its own hiding face.
        ++object;
        gm_edgepic_object_marker(&edges, object, 0);
        gm_edgepic_object_marker(&hiding, object, 0);
        writeFace(f, eye, &edges, &hiding);
    }
    // The caller gets a copy, since hiding is still needed below and is released at the end.
    if (shadow)
        gm_hideface_copy(shadow, &hiding, 1, nullptr);
    const int result = gm_model_selfhide_objects(&edges, &hiding, eye, picture, 0, static_cast<uint16_t>(hiddenPen),
                                                 static_cast<int16_t>(gm_gen_segments(flags)));
    gm_model_release(&rest);
    gm_model_release(&edges);
    gm_model_release(&hiding);
    return result;
}

} // namespace

PolyfaceGenerators::PolyfaceGenerators()
{
    // Starting from a full copy of the built-in set keeps every entry that is not replaced here.
    // The set returned by the exchange goes back in the destructor, so nested objects must end in
    // reverse order.
    qd_generators mine = qd_generators_builtin();
    mine.edgepic = edgepic;
    mine.selfhidedEdgepic = selfhided;
    previous_ = qd_generators_set(&mine);
}

PolyfaceGenerators::~PolyfaceGenerators()
{
    qd_generators_set(&previous_);
}

void appendBoxFaces(gm_model* m, const gm_point& lo, const gm_point& hi, uint16_t pen)
{
    const gm_point c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                           {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Corners 0 to 3 lie at lo.z and 4 to 7 above them. Each quad runs counterclockwise seen from
    // outside the box, provided lo is below hi on every axis. Neighbouring quads share edges, so
    // the 12 box edges are written twice, 24 in all.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads)
        gm_pface_4(m, &c[q[0]], pen, &c[q[1]], pen, &c[q[2]], pen, &c[q[3]], pen);
}

} // namespace qdtest
