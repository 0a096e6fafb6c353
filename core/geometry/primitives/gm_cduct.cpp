// The circular duct: builder, reader, and its face, mesh, surface, count and scale handlers.
#include "geometry/primitives/gm_cduct.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

constexpr int kDuctNodes = 3;

bool takeDuct(const gm_model* m, int* index, gm_cduct_data* d)
{
    const int start = *index;
    return gmprim::takeRun(m, index, kDuctNodes) && gm_cduct_read(m, start, d) == 0;
}

// The back (sign -1) or front (sign 1) end centre.
gm_point endCentre(const gm_cduct_data& d, int sign)
{
    return addScaled(d.centre, d.direction, sign * d.length / 2);
}

std::vector<gm_point> endRing(const gm_cduct_data& d, int sign, int n)
{
    return gmprim::ringPoints(endCentre(d, sign), d.diameter / 2, d.direction, nullptr, n);
}

uint16_t endPen(const gm_cduct_data& d, uint16_t hiddenFlag)
{
    return (d.flags & hiddenFlag) ? GM_PEN_INVISIBLE : d.pen;
}

int ductSegments(int segments)
{
    return std::max(3, segments);
}

int capCount(const gm_cduct_data& d)
{
    return ((d.flags & GM_CDUCT_BACK_CAP) ? 1 : 0) + ((d.flags & GM_CDUCT_FRONT_CAP) ? 1 : 0);
}

} // namespace

int gm_cduct(gm_model* model, const gm_point* centre, const gm_point* direction, double diameter, double length,
             uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    gm_point d;
    if (!(diameter >= tol) || !(length >= tol) || !std::isfinite(diameter) || !std::isfinite(length) ||
        !gmprim::finite(*centre) || !gmprim::unitDirection(*direction, &d)) {
        return -1;
    }
    const int rc = gm_model_prealloc(model, kDuctNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point dl{diameter, length, 0};
    gm_model_append_node3(model, GMNODE_CDUCT_P, pen, centre);
    gm_model_append_node3(model, GMNODE_CDUCT_DIR, flags, &d);
    gm_model_append_node3(model, GMNODE_CDUCT_DL, 0, &dl);
    return 0;
}

int gm_cduct_read(const gm_model* model, int index, gm_cduct_data* duct)
{
    if (index < 0 || index + kDuctNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    duct->centre = gm_node_point(n[0]);
    duct->pen = n[0].pen;
    duct->direction = gm_node_point(n[1]);
    duct->flags = n[1].pen;
    duct->diameter = n[2].x;
    duct->length = n[2].y;
    return 0;
}

int gm_cduct_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return -1;
    }
    const int n = ductSegments(segments);
    const std::vector<gm_point> r1 = endRing(d, -1, n), r2 = endRing(d, 1, n);
    const uint16_t e1 = endPen(d, GM_CDUCT_BACK_HIDDEN), e2 = endPen(d, GM_CDUCT_FRONT_HIDDEN);
    gmprim::Appends out;
    out(gm_emit_ring_strip(target, r1.data(), e1, r2.data(), e2, GM_PEN_FACET_EDGE, n));
    if (d.flags & GM_CDUCT_BACK_CAP) {
        const std::vector<gm_point> reversed(r1.rbegin(), r1.rend());
        const gm_point e = endCentre(d, -1);
        out(gm_emit_ring_fan(target, &e, reversed.data(), n, e1));
    }
    if (d.flags & GM_CDUCT_FRONT_CAP) {
        const gm_point e = endCentre(d, 1);
        out(gm_emit_ring_fan(target, &e, r2.data(), n, e2));
    }
    return out.result();
}

int gm_cduct_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return -1;
    }
    const int n = ductSegments(segments);
    const int closed = (flags & 0x1000) ? 1 : 0;
    const std::vector<gm_point> r1 = endRing(d, -1, n), r2 = endRing(d, 1, n);
    const int backDrawn = (d.flags & GM_CDUCT_BACK_HIDDEN) ? 0 : 1;
    const int frontDrawn = (d.flags & GM_CDUCT_FRONT_HIDDEN) ? 0 : 1;
    gmprim::Appends out;
    out(gm_emit_mesh_grid(target, r1.data(), r2.data(), n, d.pen, backDrawn, frontDrawn, 1, closed));
    if (d.flags & GM_CDUCT_BACK_CAP) {
        const std::vector<gm_point> centre(static_cast<size_t>(n), endCentre(d, -1));
        out(gm_emit_mesh_grid(target, centre.data(), r1.data(), n, d.pen, 0, backDrawn, 0, closed));
    }
    if (d.flags & GM_CDUCT_FRONT_CAP) {
        const std::vector<gm_point> centre(static_cast<size_t>(n), endCentre(d, 1));
        out(gm_emit_mesh_grid(target, centre.data(), r2.data(), n, d.pen, 0, frontDrawn, 0, closed));
    }
    return out.result();
}

int gm_cduct_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return -1;
    }
    const int n = ductSegments(segments);
    const std::vector<gm_point> r1 = endRing(d, -1, n), r2 = endRing(d, 1, n);
    const gm_point e1 = endCentre(d, -1), e2 = endCentre(d, 1);
    std::vector<gm_point> normals(2 * static_cast<size_t>(n)), points(r2);
    points.insert(points.end(), r1.begin(), r1.end());
    for (int k = 0; k < n; ++k) {
        gm_unitvector_build(&e1, &r1[k], &normals[k]);
        normals[k + n] = normals[k];
    }
    gmprim::Appends out;
    out(gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), 2, n));
    if (d.flags & GM_CDUCT_BACK_CAP) {
        const gm_point back = scale(d.direction, -1);
        out(gm_emit_surface_poly(target, GM_SURFACE_CLOSED_FAN, &back, &e1, r1.data(), -n));
    }
    if (d.flags & GM_CDUCT_FRONT_CAP) {
        out(gm_emit_surface_poly(target, GM_SURFACE_CLOSED_FAN, &d.direction, &e2, r2.data(), n));
    }
    return out.result();
}

int gm_cduct_count_face_nodes(const gm_model* source, int* index, int segments)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return 0;
    }
    const int n = ductSegments(segments);
    const int caps = capCount(d);
    return 4 * n + 3 * n * caps;
}

int gm_cduct_count_mesh_nodes(const gm_model* source, int* index, int segments)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return 0;
    }
    const int g = 2 * ductSegments(segments) + 2;
    const int caps = capCount(d);
    return g * (1 + caps);
}

int gm_cduct_count_surface_nodes(const gm_model* source, int* index, int segments)
{
    gm_cduct_data d;
    if (!takeDuct(source, index, &d)) {
        return 0;
    }
    const int n = ductSegments(segments);
    const int caps = capCount(d);
    return 4 * n + 1 + (n + 3) * caps;
}

int gm_cduct_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_cduct_data d;
    const int start = *index;
    if (!takeDuct(model, index, &d)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    gm_point q;
    gm_vector_default_normal(&d.direction, &q);
    const gm_point side = crossNormalized(d.direction, q);
    gm_point axis = map.vector(d.direction);
    gm_node* nodes = model->nodes + start;
    nodes[2].x = d.diameter * std::min(map.lengthOf(q), map.lengthOf(side));
    nodes[2].y = d.length * std::sqrt(dot(axis, axis));
    gm_vector_normalize(&axis);
    gm_node_set_point(nodes[0], map.point(d.centre));
    gm_node_set_point(nodes[1], axis);
    return 0;
}

const gm_prim_entry gm_cduct_row = {GMNODE_CDUCT_P, "cduct", 3,
    {gm_model_handler<gm_cduct_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_cduct_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_cduct_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_cduct_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_cduct_count_face_nodes, gm_args::Segments>,
     gm_count_handler<gm_cduct_count_mesh_nodes, gm_args::Segments>,
     gm_count_handler<gm_cduct_count_surface_nodes, gm_args::Segments>},
    gm_scale_handler<gm_cduct_scale>};
