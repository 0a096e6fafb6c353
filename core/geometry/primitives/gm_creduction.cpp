// The circular reduction: builder, reader, and its face, mesh, surface and scale handlers.
#include "geometry/primitives/gm_creduction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_creduction_impl.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a circular reduction as five consecutive nodes and turns them into faces, a mesh or a
// surface, or maps them through a coordinate system. The handlers go through gm_creduction_read,
// which checks the run, halves the diameters and turns both normals along the axis. The generators
// then limit the segment count; the mesh and the surface take their points from the ring
// functions, while the face handler passes centres, normals and radii on. Scaling instead writes
// back into the nodes it has read.
constexpr int kReductionNodes = 5;

uint16_t endPen(const gm_creduction_rec& r, uint16_t hiddenFlag)
{
    return (r.flags & hiddenFlag) ? GM_PEN_INVISIBLE : r.pen;
}

// A normal turned to point along u, with its tilt folded into 0..pi/2.
void alongAxis(gm_point& normal, double& tilt, const gm_point& u)
{
    // A normal at 2.5 radians to u is negated and its tilt becomes 3.1416 - 2.5 = 0.6416. Later
    // code relies on both normals having the same sense.
    tilt = gm_vector_angle(&normal, &u);
    if (tilt > 1.570796326794895) {
        normal = scale(normal, -1);
        tilt = 3.14159265358979 - tilt;
    }
}

} // namespace

namespace gmcred {

int usableSegments(int segments)
{
    // Three points are the fewest that enclose an area; a request for 2 gives 3, and one for 100
    // gives 64.
    return std::clamp(segments, 3, 64);
}

// Starts the second ring in the direction of the first by dropping from s1 its part along n2.
// Points with the same number then lie on matching sides of both ends, which keeps the lines
// between them from twisting.
Rings faceRings(const gm_creduction_rec& r, int n)
{
    gm_point s1;
    gm_vector_default_normal(&r.n1, &s1);
    const gm_point s2 = crossNormalized(r.n2, crossNormalized(s1, r.n2));
    return {gmprim::ringPoints(r.p1, r.r1, r.n1, &s1, n), gmprim::ringPoints(r.p2, r.r2, r.n2, &s2, n)};
}

// Here each end takes its own default start direction, and s1 is reversed when the two oppose each
// other, so the starts are never more than 90 degrees apart. The faceted edge picture uses these
// rings too, so its facets agree with the mesh.
Rings meshRings(const gm_creduction_rec& r, int n)
{
    gm_point s1, s2;
    gm_vector_default_normal(&r.n1, &s1);
    gm_vector_default_normal(&r.n2, &s2);
    if (dot(s1, s2) < 0) {
        s1 = scale(s1, -1);
    }
    return {gmprim::ringPoints(r.p1, r.r1, r.n1, &s1, n), gmprim::ringPoints(r.p2, r.r2, r.n2, &s2, n)};
}

} // namespace gmcred

int gm_creduction(gm_model* model, const gm_point* p1, const gm_point* dir1, double diameter1, const gm_point* p2,
                  const gm_point* dir2, double diameter2, uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // Ends, directions or diameters that are not finite numbers make no reduction.
    if (!gmprim::finite(*p1) || !gmprim::finite(*p2) || !gmprim::finite(*dir1) || !gmprim::finite(*dir2) ||
        !std::isfinite(diameter1) || !std::isfinite(diameter2)) {
        return -1;
    }
    // Coincident centres give no axis, so a flat ring is made instead. The smaller diameter has to
    // come first: 300 and 200 give radii 100 and 150.
    if (dist2(*p1, *p2) < tol * tol) {
        return gm_cface(model, p1, dir1, std::min(diameter1, diameter2) / 2, std::max(diameter1, diameter2) / 2, pen,
                        pen);
    }
    gm_point n1 = *dir1, n2 = *dir2;
    gm_vector_normalize(&n1);
    gm_vector_normalize(&n2);
    const gm_point dims{diameter1, diameter2, 0};
    gm_model_prealloc(model, kReductionNodes);
    gmprim::Appends out;
    // The order is the layout the reader counts on, and the flags travel in the pen field of the
    // second node.
    out(gm_model_append_node3(model, GMNODE_CREDUCTION_P1, pen, p1));
    out(gm_model_append_node3(model, GMNODE_CREDUCTION_DIR1, flags, &n1));
    out(gm_model_append_node3(model, GMNODE_CREDUCTION_P2, 0, p2));
    out(gm_model_append_node3(model, GMNODE_CREDUCTION_DIR2, 0, &n2));
    out(gm_model_append_node3(model, GMNODE_CREDUCTION_DIAMETERS, 0, &dims));
    return out.result();
}

int gm_creduction_read(const gm_model* model, int* index, gm_creduction_rec* rec)
{
    // The index moves on before the checks, so it has passed five nodes even when -1 is returned;
    // the record is left untouched in that case.
    const int start = *index;
    *index += kReductionNodes;
    if (start < 0 || start > model->count - kReductionNodes || model->nodes[start].type != GMNODE_CREDUCTION_P1) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    *rec = gm_creduction_rec{};
    rec->p1 = gm_node_point(n[0]);
    rec->pen = n[0].pen;
    rec->n1 = gm_node_point(n[1]);
    rec->flags = n[1].pen;
    rec->p2 = gm_node_point(n[2]);
    rec->n2 = gm_node_point(n[3]);
    rec->r1 = n[4].x / 2;
    rec->r2 = n[4].y / 2;
    // The axis must be known before the normals can be turned along it.
    gm_unitvector_build(&rec->p1, &rec->p2, &rec->u);
    alongAxis(rec->n1, rec->t1, rec->u);
    alongAxis(rec->n2, rec->t2, rec->u);
    return 0;
}

int gm_creduction_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_creduction_rec r;
    if (gm_creduction_read(source, index, &r) != 0) {
        return -1;
    }
    const short n = static_cast<short>(gmcred::usableSegments(segments));
    return gm_emit_tube_faces(target, &r.p1, &r.n1, r.r1, endPen(r, GM_CREDUCTION_END1_HIDDEN), &r.p2, &r.n2, r.r2,
                              endPen(r, GM_CREDUCTION_END2_HIDDEN), GM_PEN_FACET_EDGE, n);
}

int gm_creduction_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_creduction_rec r;
    if (gm_creduction_read(source, index, &r) != 0) {
        return -1;
    }
    const int n = gmcred::usableSegments(segments);
    const gmcred::Rings rings = gmcred::meshRings(r, n);
    const int drawn1 = (r.flags & GM_CREDUCTION_END1_HIDDEN) ? 0 : 1;
    const int drawn2 = (r.flags & GM_CREDUCTION_END2_HIDDEN) ? 0 : 1;
    return gm_emit_mesh_grid(target, rings.first.data(), rings.second.data(), n, r.pen, drawn1, drawn2, 1,
                             (flags & 0x1000) ? 1 : 0);
}

int gm_creduction_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_creduction_rec r;
    if (gm_creduction_read(source, index, &r) != 0) {
        return -1;
    }
    const int n = gmcred::usableSegments(segments);
    const gmcred::Rings rings = gmcred::faceRings(r, n);
    std::vector<gm_point> normals(2 * static_cast<size_t>(n)), points(rings.second);
    // The second ring stands first in the point list, followed by the first ring.
    points.insert(points.end(), rings.first.begin(), rings.first.end());
    for (int k = 0; k < n; ++k) {
        gm_point e1, e2;
        gm_unitvector_build(&rings.first[k], &rings.second[k], &e1);
        gm_unitvector_build(&rings.first[k], &r.p1, &e2);
        // e1 runs along the side line and e2 inwards to the centre. The double product removes
        // from e2 its part along e1 and reverses it, leaving an outward normal square to the side.
        // It holds for the whole straight line, so both ends share it.
        normals[k] = crossNormalized(e1, cross(e1, e2));
        normals[k + n] = normals[k];
    }
    gm_model_prealloc(target, 4 * n + 1);
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), 2, n);
}

int gm_creduction_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_creduction_rec r;
    const int start = *index;
    if (gm_creduction_read(model, index, &r) != 0) {
        return -1;
    }
    gm_node* nodes = model->nodes + start;
    // Taken from the nodes and not from r, because the reader may have reversed them; the stored
    // sense is thus kept.
    const gm_point n1 = gm_node_point(nodes[1]), n2 = gm_node_point(nodes[3]);
    const gmprim::Mapping map(cs, direction);
    gm_point s;
    gm_vector_default_normal(&n1, &s);
    const gm_point t = crossNormalized(n1, s);
    auto length = [&map](const gm_point& v) {
        const double l = map.lengthOf(v);
        return l < 1e-4 ? 0.0 : l;
    };
    // The ends must stay circular, so one factor serves both diameters. If s is stretched by 2 and
    // t by 3, f is 2 and a diameter of 100 becomes 200; lengths below 1e-4 count as zero and bring
    // both diameters to zero.
    const double f = std::min(length(s), length(t));
    gm_point m1 = map.vector(n1), m2 = map.vector(n2);
    gm_vector_normalize(&m1);
    gm_vector_normalize(&m2);
    gm_node_set_point(nodes[0], map.point(r.p1));
    gm_node_set_point(nodes[1], m1);
    gm_node_set_point(nodes[2], map.point(r.p2));
    gm_node_set_point(nodes[3], m2);
    nodes[4].x *= f;
    nodes[4].y *= f;
    return 0;
}

// The argument lists follow the order of each handler's last parameters, so a changed signature
// needs its entry changed as well.
const gm_prim_entry gm_creduction_row = {GMNODE_CREDUCTION_P1, "creduction", 5,
    {gm_model_handler<gm_creduction_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_creduction_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_creduction_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_creduction_to_surfacemodel, gm_args::Segments>},
    gm_scale_handler<gm_creduction_scale>};
