// The arc face: builder, reader, and its face, mesh, surface, count and scale handlers.
#include "geometry/primitives/gm_arcface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a strip of cylinder wall as a run of five nodes and turns it into quads, a mesh, a smooth
// surface or a node count, or maps it in place. gm_arcface checks its input and reserves room
// before it appends, and gm_arcface_read takes the same layout apart again. The handlers here
// first go through takeArcFace, which claims the run at index and reads it into a gm_arcface_data
// copy. Those that make or count geometry get their arc points from edgeArc.
constexpr int kArcFaceNodes = 5;

bool takeArcFace(const gm_model* m, int* index, gm_arcface_data* f)
{
    // The header position is copied before takeRun gets index by pointer, since the read must
    // begin at the header.
    const int start = *index;
    return gmprim::takeRun(m, index, kArcFaceNodes) && gm_arcface_read(m, start, f) == 0;
}

// The arc moved by N times offset, tessellated at the step.
std::vector<gm_point> edgeArc(const gm_arcface_data& f, double offset, double step)
{
    // Centre, start and end get the same shift along the axis, so the radius and sweep stay those
    // of the stored arc.
    const gm_point c = addScaled(f.centre, f.normal, offset);
    const gm_point s = addScaled(f.start, f.normal, offset), e = addScaled(f.end, f.normal, offset);
    return gmprim::arcPoints(c, f.normal, s, e, step);
}

} // namespace

int gm_arcface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
               const gm_point* end, double width, uint16_t penPlusArc, uint16_t penMinusArc, uint16_t penEndEdge,
               uint16_t penStartEdge, uint16_t penSilhouette)
{
    if (!gmprim::finite(*start) || !gmprim::finite(*end) || !std::isfinite(width) ||
        (centre && !gmprim::finite(*centre)) || (through && !gmprim::finite(*through)) || (!centre && !through)) {
        return -1;
    }
    gm_point c, n;
    if (gm_arc_center_normal(centre, start, through, end, &c, &n) != 0 || !gmprim::finite(c) || !gmprim::finite(n)) {
        return -1;
    }
    // Room for the whole run is reserved after the checks and before the first append, so a
    // failure leaves no partial arc face behind.
    const int rc = gm_model_prealloc(model, kArcFaceNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point dim{width, 0, 0};
    gm_model_append_node3(model, GMNODE_ARCFACE_CENTER, penPlusArc, &c);
    gm_model_append_node3(model, GMNODE_ARCFACE_NORMAL, penMinusArc, &n);
    gm_model_append_node3(model, GMNODE_ARCFACE_STARTPOINT, penEndEdge, start);
    gm_model_append_node3(model, GMNODE_ARCFACE_ENDPOINT, penStartEdge, end);
    gm_model_append_node3(model, GMNODE_ARCFACE_DIM, penSilhouette, &dim);
    return 0;
}

int gm_arcface_read(const gm_model* model, int index, gm_arcface_data* face)
{
    // Tests for room, not for node types: with a count of 12 the last index accepted is 7.
    if (index < 0 || index + kArcFaceNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    face->centre = gm_node_point(n[0]);
    face->plusArcPen = n[0].pen;
    face->normal = gm_node_point(n[1]);
    face->minusArcPen = n[1].pen;
    face->start = gm_node_point(n[2]);
    face->endEdgePen = n[2].pen;
    face->end = gm_node_point(n[3]);
    face->startEdgePen = n[3].pen;
    face->width = n[4].x;
    face->silhouettePen = n[4].pen;
    return 0;
}

int gm_arcface_to_facemodel(const gm_model* source, int* index, gm_model* target, double step)
{
    gm_arcface_data f;
    if (!takeArcFace(source, index, &f)) {
        return -1;
    }
    const std::vector<gm_point> u = edgeArc(f, f.width / 2, step), l = edgeArc(f, -f.width / 2, step);
    // The two edges are tessellated separately, so the shorter list bounds the index into both.
    const int m = static_cast<int>(std::min(u.size(), l.size()));
    gmprim::Appends out;
    for (int k = 0; k + 1 < m; ++k) {
        // Four points per edge give the quads k = 0, 1, 2: the first takes the start pen and the
        // last the end pen. A single quad has k = 0 = m - 2 and takes both.
        const uint16_t startPen = k == 0 ? f.startEdgePen : GM_PEN_FACET_EDGE;
        const uint16_t endPen = k == m - 2 ? f.endEdgePen : GM_PEN_FACET_EDGE;
        out(gm_pface_4(target, &u[k + 1], f.plusArcPen, &u[k], startPen, &l[k], f.minusArcPen, &l[k + 1], endPen));
    }
    return out.result();
}

int gm_arcface_to_meshmodel(const gm_model* source, int* index, gm_model* target, double step)
{
    gm_arcface_data f;
    if (!takeArcFace(source, index, &f)) {
        return -1;
    }
    const std::vector<gm_point> u = edgeArc(f, f.width / 2, step), l = edgeArc(f, -f.width / 2, step);
    const int m = static_cast<int>(std::min(u.size(), l.size()));
    std::vector<gm_point> points;
    // Row 0 is the end of the arc and column 0 the minus edge; the border flags below depend on
    // this order.
    for (int k = m - 1; k >= 0; --k) {
        points.push_back(l[k]);
        points.push_back(u[k]);
    }
    constexpr uint16_t H = GM_PEN_INVISIBLE;
    uint16_t pen = H;
    // The mesh takes one pen, so the first drawn one serves for all of it. The silhouette pen
    // comes last and counts only when the four edges are not drawn.
    for (uint16_t p : {f.plusArcPen, f.minusArcPen, f.startEdgePen, f.endEdgePen, f.silhouettePen}) {
        if (p != H) {
            pen = p;
            break;
        }
    }
    // Each bit marks a border whose own pen is 99. With all four borders undrawn the flags are
    // 0x01 + 0x04 + 0x08 + 0x20 = 0x2D.
    uint16_t flags = 0;
    flags |= f.endEdgePen == H ? 0x01 : 0;
    flags |= f.startEdgePen == H ? 0x04 : 0;
    flags |= f.minusArcPen == H ? 0x08 : 0;
    flags |= f.plusArcPen == H ? 0x20 : 0;
    return gm_emit_mesh_rows(target, points.data(), m, 2, pen, flags) == -2 ? -2 : 0;
}

int gm_arcface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, double step)
{
    gm_arcface_data f;
    if (!takeArcFace(source, index, &f)) {
        return -1;
    }
    const gm_point lowCentre = addScaled(f.centre, f.normal, -f.width / 2);
    const std::vector<gm_point> l = edgeArc(f, -f.width / 2, step);
    const int m = static_cast<int>(l.size());
    std::vector<gm_point> normals(2 * static_cast<size_t>(m)), points(2 * static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        // The direction away from the axis does not change across the width, so one normal serves
        // both rows; row 0 is the plus edge, row 1 the minus edge.
        gm_unitvector_build(&lowCentre, &l[k], &normals[k]);
        normals[k + m] = normals[k];
        points[k] = addScaled(l[k], f.normal, f.width);
        points[k + m] = l[k];
    }
    return gm_emit_surface_grid(target, GM_SURFACE_GRID, normals.data(), points.data(), 2, m) == -2 ? -2 : 0;
}

int gm_arcface_count_face_nodes(const gm_model* source, int* index, double step)
{
    gm_arcface_data f;
    if (!takeArcFace(source, index, &f)) {
        return 0;
    }
    const int m = static_cast<int>(edgeArc(f, -f.width / 2, step).size());
    // Four nodes for each quad: five arc points make four quads and 16 nodes. Two points or fewer
    // count as one quad.
    return m >= 3 ? 4 * (m - 1) : 4;
}

int gm_arcface_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_arcface_data f;
    const int start = *index;
    if (!takeArcFace(model, index, &f)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    gm_point u1, u2;
    const double radius = gm_unitvector_build(&f.centre, &f.start, &u1);
    gm_unitvector_build(&f.centre, &f.end, &u2);
    const gm_point t = crossNormalized(f.normal, u1);
    // The smallest stretch among the start direction, the end direction and the direction square
    // to the start sets the radius: a radius of 10 with stretches 2, 3 and 2.5 becomes 20.
    const double newRadius = radius * std::min({map.lengthOf(u1), map.lengthOf(u2), map.lengthOf(t)});
    const gm_point centre = map.point(f.centre);
    const gm_point mu1 = map.vector(u1), mu2 = map.vector(u2);
    gm_point s, e;
    gm_point_move_v(&s, &centre, &mu1, newRadius);
    gm_point_move_v(&e, &centre, &mu2, newRadius);
    gm_point n = map.vector(f.normal);
    gm_node* nodes = model->nodes + start;
    // The width grows by the length of the mapped axis, so this must come before the axis is
    // normalized: a width of 3 and a mapped length of 2 give 6.
    nodes[4].x = f.width * std::sqrt(dot(n, n));
    gm_vector_normalize(&n);
    gm_node_set_point(nodes[0], centre);
    gm_node_set_point(nodes[1], n);
    gm_node_set_point(nodes[2], s);
    gm_node_set_point(nodes[3], e);
    return 0;
}

// The handlers go by position: face, mesh, edge picture, surface, count. Face, mesh and surface
// are wrapped alike, so a swap among them would be easy to miss.
const gm_prim_entry gm_arcface_row = {GMNODE_ARCFACE_CENTER, "arcface", 5,
    {gm_model_handler<gm_arcface_to_facemodel, gm_args::Step>, gm_model_handler<gm_arcface_to_meshmodel, gm_args::Step>,
     gm_edgepic_handler<gm_arcface_to_edgepic, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_arcface_to_surfacemodel, gm_args::Step>,
     gm_count_handler<gm_arcface_count_face_nodes, gm_args::Step>},
    gm_scale_handler<gm_arcface_scale>};
