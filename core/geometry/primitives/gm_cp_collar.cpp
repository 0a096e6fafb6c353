// The circular collar on a plane: builder, reader, rings, and its face, mesh, surface and scale handlers.
#include "geometry/primitives/gm_cp_collar.h"

#include <algorithm>
#include <cmath>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// A collar is stored as four nodes, and each handler reads them back into a record before it
// works. The face, mesh and surface handlers turn the record into two rings with equal point
// counts, in which points of the same index lie on one line along the axis, and hand these to the
// emitters. Scaling instead rewrites the four nodes in place. Reading moves the caller's index, so
// code that needs the nodes afterwards must keep the start.
constexpr int kCpCollarNodes = 4;

// A hidden rim keeps its edge in the strip and only changes to the invisible pen.
uint16_t rimPen(const gm_cp_collar_rec& c, uint16_t hiddenFlag)
{
    return (c.flags & hiddenFlag) ? GM_PEN_INVISIBLE : c.pen;
}

// The collar at *index with its rings, the index moved past it; false for a run that cannot be read.
bool takeRings(const gm_model* m, int* index, int segments, gm_cp_collar_rec* c, std::vector<gm_point>* end,
               std::vector<gm_point>* foot)
{
    // When the read fails the rings are left untouched, but the index has already moved on.
    if (gm_cp_collar_read(m, index, c) != 0) {
        return false;
    }
    gm_cp_collar_rings(*c, gm_cp_collar_segments(segments), end, foot);
    return true;
}

} // namespace

int gm_cp_collar_segments(int segments)
{
    // Zero and negative counts also end up as 3.
    return std::clamp(segments, 3, 64);
}

int gm_cp_collar(gm_model* model, const gm_point* planePoint, const gm_point* planeNormal, const gm_point* ductPoint,
                 const gm_point* ductDir, double diameter, double filletLength, uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // The negated comparison also turns away a NaN diameter. The plane point and the duct point
    // must differ because the direction between them later decides the side of the normal.
    if (!(diameter >= tol) || !std::isfinite(diameter) || !std::isfinite(filletLength) ||
        !gmprim::finite(*planePoint) || !gmprim::finite(*ductPoint) || dist2(*planePoint, *ductPoint) < tol * tol) {
        return -1;
    }
    gm_point n, v;
    if (!gmprim::unitDirection(*planeNormal, &n) || !gmprim::unitDirection(*ductDir, &v)) {
        return -1;
    }
    gm_point foot;
    gm_line_plane_intersection(ductPoint, &v, planePoint, &n, &foot);
    gm_point w;
    gm_unitvector_build(planePoint, ductPoint, &w);
    // w points from the plane to the duct, so a normal with a negative product already points away
    // and any other is turned round. For the plane z = 0 with normal (0, 0, 1) and a duct point
    // straight above it, the product is 1 and (0, 0, -1) is stored.
    const gm_point awayFromDuct = dot(w, n) < 0 ? n : scale(n, -1);
    const gm_point dims{diameter, filletLength, 0};
    // Room for all four nodes is reserved before the first append, so that a shortage of memory
    // leaves no partial collar.
    const int rc = gm_model_prealloc(model, kCpCollarNodes);
    if (rc != 0) {
        return rc;
    }
    gmprim::Appends out;
    // Neither the plane point nor the duct direction is stored. The foot stands for the plane, and
    // the reader takes the axis from duct point to foot, whichever way ductDir pointed.
    out(gm_model_append_node3(model, GMNODE_CP_COLLAR_PLANE_P, pen, &foot));
    out(gm_model_append_node3(model, GMNODE_CP_COLLAR_PLANE_NORMAL, flags, &awayFromDuct));
    out(gm_model_append_node3(model, GMNODE_CP_COLLAR_DUCT_P, 0, ductPoint));
    out(gm_model_append_node3(model, GMNODE_CP_COLLAR_DIMS, 0, &dims));
    return out.result();
}

int gm_cp_collar_read(const gm_model* model, int* index, gm_cp_collar_rec* rec)
{
    const int start = *index;
    *index += kCpCollarNodes;
    // The index has moved by four nodes even when this fails. Only the type of the first node is
    // compared.
    if (start < 0 || start > model->count - kCpCollarNodes || model->nodes[start].type != GMNODE_CP_COLLAR_PLANE_P) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    *rec = gm_cp_collar_rec{};
    rec->foot = gm_node_point(n[0]);
    rec->pen = n[0].pen;
    rec->normal = gm_node_point(n[1]);
    gm_vector_normalize(&rec->normal);
    rec->flags = n[1].pen;
    rec->duct = gm_node_point(n[2]);
    rec->r = n[3].x / 2;
    rec->fillet = n[3].y;
    gm_unitvector_build(&rec->duct, &rec->foot, &rec->axis);
    return 0;
}

void gm_cp_collar_oblique_ellipse(gm_cp_collar_rec* c)
{
    // Axis and normal both point away from the duct side, so theta stays below 90 degrees and its
    // cosine positive. The cross product needs a tilted axis: along the normal it vanishes and
    // gives no direction.
    c->theta = gm_vector_angle(&c->axis, &c->normal);
    c->minor = crossNormalized(c->axis, c->normal);
    c->major = crossNormalized(c->minor, c->normal);
    c->semiMinor = c->r;
    // Cutting the duct at a slant stretches the circle in the direction of the tilt only. A radius
    // of 100 at 60 degrees gives a semi-major axis of 200 and a ratio of 0.5.
    c->semiMajor = c->r / std::cos(c->theta);
    c->ratio = c->semiMinor / c->semiMajor;
    c->majorVector = scale(c->major, c->semiMajor);
    c->majorPoint = add(c->foot, c->majorVector);
}

void gm_cp_collar_rings(const gm_cp_collar_rec& c, int n, std::vector<gm_point>* end, std::vector<gm_point>* foot)
{
    *end = gmprim::ringPoints(c.duct, c.r, c.axis, nullptr, n);
    foot->clear();
    // One foot point is made for each end point, in the same order; the strip and the mesh pair
    // them by index.
    for (const gm_point& p : *end) {
        gm_point q;
        gm_line_plane_intersection(&p, &c.axis, &c.foot, &c.normal, &q);
        foot->push_back(q);
    }
}

int gm_cp_collar_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cp_collar_rec c;
    std::vector<gm_point> end, foot;
    if (!takeRings(source, index, segments, &c, &end, &foot)) {
        return -1;
    }
    return gm_emit_ring_strip(target, end.data(), rimPen(c, GM_CP_COLLAR_END_HIDDEN), foot.data(),
                              rimPen(c, GM_CP_COLLAR_FOOT_HIDDEN), GM_PEN_FACET_EDGE, static_cast<int>(end.size()));
}

int gm_cp_collar_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_cp_collar_rec c;
    std::vector<gm_point> end, foot;
    if (!takeRings(source, index, segments, &c, &end, &foot)) {
        return -1;
    }
    // The mesh hides a rim by its row's visibility and keeps the collar pen, where the face strip
    // changes the pen.
    const int endDrawn = (c.flags & GM_CP_COLLAR_END_HIDDEN) ? 0 : 1;
    const int footDrawn = (c.flags & GM_CP_COLLAR_FOOT_HIDDEN) ? 0 : 1;
    return gm_emit_mesh_grid(target, end.data(), foot.data(), static_cast<int>(end.size()), c.pen, endDrawn,
                             footDrawn, 1, (flags & 0x1000) ? 1 : 0);
}

int gm_cp_collar_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cp_collar_rec c;
    std::vector<gm_point> end, foot;
    if (!takeRings(source, index, segments, &c, &end, &foot)) {
        return -1;
    }
    // The foot row comes first here, while the strip and the mesh start with the duct end.
    return gmprim::radialTubeSurface(target, foot, end, c.duct, end);
}

int gm_cp_collar_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_cp_collar_rec c;
    // Kept because the read moves the index, and the nodes are rewritten below.
    const int start = *index;
    if (gm_cp_collar_read(model, index, &c) != 0) {
        return -1;
    }
    gm_node* nodes = model->nodes + start;
    const gmprim::Mapping map(cs, direction);
    const gm_point a = scale(c.axis, -1);
    gm_point s;
    gm_vector_default_normal(&a, &s);
    const gm_point t = crossNormalized(a, s);
    auto length = [&map](const gm_point& v) {
        const double l = map.lengthOf(v);
        // A cross axis mapped to less than 1e-4 counts as collapsed, which makes the diameter and
        // the fillet length zero.
        return l < 1e-4 ? 0.0 : l;
    };
    // s and t are perpendicular unit vectors across the axis. If the mapping stretches them by 2
    // and 3, the factor is 2: a diameter of 100 becomes 200 and a fillet of 20 becomes 40, and the
    // duct stays circular.
    const double f = std::min(length(s), length(t));
    gm_point normal = map.vector(gm_node_point(nodes[1]));
    // Mapping can change the length of the normal, so it is made a unit vector again before it is
    // stored.
    gm_vector_normalize(&normal);
    gm_node_set_point(nodes[0], map.point(c.foot));
    gm_node_set_point(nodes[1], normal);
    gm_node_set_point(nodes[2], map.point(c.duct));
    nodes[3].x *= f;
    nodes[3].y *= f;
    return 0;
}

// The handlers are matched by position: face, mesh, edge picture, surface. The argument tags after
// each must follow the order of that handler's own trailing parameters.
const gm_prim_entry gm_cp_collar_row = {GMNODE_CP_COLLAR_PLANE_P, "cp_collar", 4,
    {gm_model_handler<gm_cp_collar_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_cp_collar_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_cp_collar_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_cp_collar_to_surfacemodel, gm_args::Segments>},
    gm_scale_handler<gm_cp_collar_scale>};
