// The circular face's handlers: disc or annulus as faces, mesh, surface and edge picture, and its
// node counts. One threshold, the point tolerance, decides between disc and annulus in every form.
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_face_common.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_torus.h"

using namespace gmv;
using gmface::kInvisible;

namespace {

constexpr int kCfaceNodes = 3;
constexpr double kCosEdgeOn = 0.0017453283658998159; // cos 89.9 degrees
constexpr uint16_t kRingKind = 0x0C;
constexpr int kClosedMeshFlag = 0x1000;

struct Cface {
    gm_point centre, normal;
    double inner, outer;
    uint16_t innerPen, outerPen;

    // The kernel's circles start above the point tolerance; so does a hole.
    bool annulus() const { return inner > gm_equpoint_tolerance(); }

    std::vector<gm_point> ring(double r, int segments) const
    {
        gm_point axis;
        gm_vector_default_normal(&normal, &axis);
        std::vector<gm_point> p(static_cast<size_t>(segments));
        gm_poly_circle(&centre, r, &normal, &axis, p.data(), segments);
        return p;
    }
};

bool takeCface(const gm_model* m, int* index, Cface* f)
{
    const int start = *index;
    if (!gmprim::takeRun(m, index, kCfaceNodes) || start < 0) {
        return false;
    }
    const gm_node* n = m->nodes + start;
    *f = {gm_node_point(n[0]), gm_node_point(n[1]), n[2].x, n[2].y, n[0].pen, n[1].pen};
    return true;
}

} // namespace

int gm_cface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Cface f;
    if (!takeCface(source, index, &f) || segments < 1) {
        return -1;
    }
    if (f.annulus()) {
        return gm_emit_tube_faces(target, &f.centre, &f.normal, f.inner, f.innerPen, &f.centre, &f.normal, f.outer,
                                  f.outerPen, kInvisible, static_cast<short>(segments));
    }
    const std::vector<gm_point> ring = f.ring(f.outer, segments);
    return gm_emit_ring_fan(target, &f.centre, ring.data(), segments, f.outerPen);
}

int gm_cface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    Cface f;
    if (!takeCface(source, index, &f) || segments < 2) {
        return -1;
    }
    const std::vector<gm_point> outer = f.ring(f.outer, segments);
    const std::vector<gm_point> inner =
        f.annulus() ? f.ring(f.inner, segments) : std::vector<gm_point>(static_cast<size_t>(segments), f.centre);
    const bool innerVisible = f.innerPen != kInvisible && f.annulus();
    return gm_emit_mesh_grid(target, inner.data(), outer.data(), segments, innerVisible ? f.innerPen : f.outerPen,
                             innerVisible, f.outerPen != kInvisible, 0, (flags & kClosedMeshFlag) ? 1 : 0);
}

int gm_cface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Cface f;
    if (!takeCface(source, index, &f) || segments < 1) {
        return -1;
    }
    const std::vector<gm_point> outer = f.ring(f.outer, segments);
    if (!f.annulus()) {
        return gm_emit_surface_poly(target, GM_SURFACE_CLOSED_FAN, &f.normal, &f.centre, outer.data(), segments);
    }
    const std::vector<gm_point> inner = f.ring(f.inner, segments);
    const int rc = gmk::reserveRun(target, 2 * segments + 2);
    if (rc != 0) {
        return rc;
    }
    const gm_point counts{2, static_cast<double>(segments), 0};
    constexpr uint16_t kClosedGrid = 4;
    gm_model_append_node3(target, GMNODE_SURFACE_HEADER, kClosedGrid, &counts);
    gm_model_append_node3(target, GMNODE_SURFACE_NORMAL, 0, &f.normal);
    for (const auto* row : {&inner, &outer}) {
        for (const gm_point& p : *row) {
            gm_model_append_node3(target, GMNODE_SURFACE_POINT, 0, &p);
        }
    }
    return 0;
}

int gm_cface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                        gm_model* shadow, int segments)
{
    Cface f;
    if (!takeCface(source, index, &f)) {
        return -1;
    }
    const gm_point dir{eye->direction[0], eye->direction[1], eye->direction[2]};
    const double d = dot(dir, f.normal);
    gmprim::Appends out;
    if (std::fabs(d) < kCosEdgeOn) {
        // The half of the outer circle nearer to the eye, between the two silhouette points.
        gm_point s = cross(dir, f.normal);
        gm_vector_normalize(&s);
        const gm_point from = addScaled(f.centre, s, -f.outer), to = addScaled(f.centre, s, f.outer);
        out(gm_edgepic_arc(edges, f.outerPen, &f.centre, &f.normal, &from, &to));
        return out.result();
    }
    out(gm_edgepic_circle(edges, f.outerPen, &f.centre, &f.normal, f.outer));
    if (f.annulus()) {
        out(gm_edgepic_circle(edges, f.innerPen, &f.centre, &f.normal, f.inner));
    }
    if (!shadow || segments < 3) {
        return out.result();
    }
    if (!f.annulus()) {
        out(gm_hideface_circle(shadow, &f.centre, &f.normal, f.outer, eye, segments, 0));
        return out.result();
    }
    const gm_point turned = d > 0 ? scale(f.normal, -1) : f.normal;
    const std::vector<gm_point> inner = f.ring(f.inner, segments), outer = f.ring(f.outer, segments);
    for (int i = 0; i < segments; ++i) {
        const size_t a = static_cast<size_t>(i == 0 ? segments - 1 : i - 1), b = static_cast<size_t>(i);
        out(gm_hideface_header(shadow, &f.centre, &turned, kRingKind));
        out(gm_hideface_corners(shadow, &outer[a], &outer[b], &inner[b], &inner[a]));
    }
    return out.result();
}

int gm_cface_count_face_nodes(const gm_model* source, int* index, int segments)
{
    Cface f;
    if (!takeCface(source, index, &f)) {
        return 0;
    }
    return f.annulus() ? 4 * segments : 3 * segments;
}

// A disc is a closed fan: header, normal, centre and S rim points.
int gm_cface_count_surface_nodes(const gm_model* source, int* index, int segments)
{
    Cface f;
    if (!takeCface(source, index, &f)) {
        return 0;
    }
    return f.annulus() ? 2 * segments + 2 : segments + 3;
}

const gm_prim_entry gm_cface_row = {GMNODE_CFACE_CENTER, "cface", 3,
    {gm_model_handler<gm_cface_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_cface_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_cface_to_edgepic, gm_args::Segments>,
     gm_model_handler<gm_cface_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_cface_count_face_nodes, gm_args::Segments>, nullptr,
     gm_count_handler<gm_cface_count_surface_nodes, gm_args::Segments>},
    gm_scale_handler<gm_torus_scale>};
