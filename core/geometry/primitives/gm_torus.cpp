// The torus: builder, reader, and its face, mesh, surface and scale handlers.
#include "geometry/primitives/gm_torus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a torus as a run of three nodes and turns that run into faces, a mesh or a surface, or
// scales it in place. Each handler scans the run first, which also moves the index past it. The
// three converters then clamp the segment count and build the same set of rings, using one count
// both around the centre circle and around the tube. They close the torus by taking ring k % s, so
// the last ring is the first one again.
constexpr int kTorusNodes = 3;
constexpr int kTorusMostSegments = 64;

// Below 3 segments a ring would enclose nothing, and the cap bounds the output, which grows with
// the square of the count: 2 becomes 3 and 100 becomes 64.
int torusSegments(int segments)
{
    return std::clamp(segments, 3, kTorusMostSegments);
}

// The rings of the torus: ring k about the k-th centre-circle point, each starting on the outer side;
// the centre-circle points too.
struct Rings {
    std::vector<gm_point> centres;
    std::vector<std::vector<gm_point>> rings;
};

Rings ringsOf(const gm_torus_data& t, int s)
{
    Rings out;
    out.centres = gmprim::ringPoints(t.centre, t.big, t.normal, nullptr, s);
    for (const gm_point& ck : out.centres) {
        gm_point a;
        gm_unitvector_build(&t.centre, &ck, &a);
        // The ring's plane is spanned by the outward direction and the torus normal, so its axis
        // is the centre circle's tangent. With normal z and big radius 10, the centre (10,0,0) has
        // outward (1,0,0) and tangent (0,1,0); a small radius of 2 starts the ring at (12,0,0).
        const gm_point tangent = crossNormalized(t.normal, a);
        out.rings.push_back(gmprim::ringPoints(ck, t.small, tangent, &a, s));
    }
    return out;
}

bool takeTorus(const gm_model* m, int* index, gm_torus_data* t)
{
    return gm_torus_scan(m, index, t) == 0;
}

} // namespace

int gm_torus(gm_model* model, const gm_point* centre, const gm_point* normal, double bigRadius, double smallRadius,
             uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // The negated comparisons also reject NaN, which would pass a plain "less than" test.
    if (!(bigRadius >= tol) || !(smallRadius >= tol) || !std::isfinite(bigRadius) || !std::isfinite(smallRadius) ||
        !gmprim::finite(*centre) || !gmprim::finite(*normal)) {
        return -1;
    }
    // Room for all three nodes is requested before the first is written, so a failure here leaves
    // no partial torus in the model.
    const int rc = gm_model_prealloc(model, kTorusNodes);
    if (rc != 0) {
        return rc;
    }
    gm_point n = *normal;
    gm_vector_normalize(&n);
    const gm_point dim{bigRadius, smallRadius, 0};
    gm_model_append_node3(model, GMNODE_TORUS_P, pen, centre);
    // The flags travel in this node's pen field, and the radii as x and y of the next; the scan
    // must read them from the same places.
    gm_model_append_node3(model, GMNODE_TORUS_NORMAL, flags, &n);
    gm_model_append_node3(model, GMNODE_TORUS_DIM, 0, &dim);
    return 0;
}

int gm_torus_scan(const gm_model* model, int* index, gm_torus_data* torus)
{
    // Kept because taking the run moves *index, while the nodes are read from its start.
    const int start = *index;
    if (start < 0 || !gmprim::takeRun(model, index, kTorusNodes)) {
        return -1;
    }
    const gm_node* n = model->nodes + start;
    *torus = gm_torus_data{};
    torus->centre = gm_node_point(n[0]);
    torus->pen = n[0].pen;
    torus->normal = gm_node_point(n[1]);
    torus->flags = n[1].pen;
    torus->big = n[2].x;
    torus->small = n[2].y;
    return 0;
}

int gm_torus_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_torus_data t;
    if (!takeTorus(source, index, &t)) {
        return -1;
    }
    const int s = torusSegments(segments);
    const Rings r = ringsOf(t, s);
    gmprim::Appends out;
    // Strip k joins ring k - 1 to ring k; with 16 segments the last one joins ring 15 to ring 0.
    for (int k = 1; k <= s; ++k) {
        out(gm_emit_ring_strip(target, r.rings[k - 1].data(), GM_PEN_FACET_EDGE, r.rings[k % s].data(),
                               GM_PEN_FACET_EDGE, GM_PEN_FACET_EDGE, s));
    }
    return out.result();
}

int gm_torus_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_torus_data t;
    if (!takeTorus(source, index, &t)) {
        return -1;
    }
    const int s = torusSegments(segments);
    const bool closed = (flags & 0x1000) != 0;
    const Rings r = ringsOf(t, s);
    // An open mesh repeats each ring's first point at its end, so it needs one more column. For 16
    // segments that is 17 rows of 17 points, against 17 rows of 16 when closed. The first ring is
    // repeated as the last row in both cases.
    const int columns = closed ? s : s + 1;
    std::vector<gm_point> points;
    for (int k = 0; k <= s; ++k) {
        const std::vector<gm_point>& ring = r.rings[k % s];
        points.insert(points.end(), ring.begin(), ring.end());
        if (!closed) {
            points.push_back(ring[0]);
        }
    }
    // Every mesh line invisible (63), closed by the flag when asked.
    const uint16_t meshFlags = closed ? 127 : 63;
    return gm_emit_mesh_rows(target, points.data(), s + 1, columns, t.pen, meshFlags);
}

int gm_torus_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_torus_data t;
    if (!takeTorus(source, index, &t)) {
        return -1;
    }
    const int s = torusSegments(segments);
    const Rings r = ringsOf(t, s);
    std::vector<gm_point> normals, points;
    for (int k = 0; k <= s; ++k) {
        const std::vector<gm_point>& ring = r.rings[k % s];
        // Each ring is walked backwards, which reverses the grid's orientation. Normals and points
        // are pushed together, since entry i of one belongs to entry i of the other.
        for (int i = s - 1; i >= 0; --i) {
            gm_point u;
            // The normal at a point of the tube runs from its ring's centre, not from the torus
            // centre.
            gm_unitvector_build(&r.centres[k % s], &ring[i], &u);
            normals.push_back(u);
            points.push_back(ring[i]);
        }
    }
    return gm_emit_surface_grid(target, GM_SURFACE_CLOSED_GRID, normals.data(), points.data(), s + 1, s);
}

int gm_torus_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    const int start = *index;
    gm_torus_data t;
    if (!takeTorus(model, index, &t)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    gm_point x;
    gm_vector_default_normal(&t.normal, &x);
    const gm_point y = crossNormalized(t.normal, x);
    // A torus has a single big radius, so uneven scaling in its plane can't be kept; the smaller
    // of two perpendicular factors is applied to both radii. Factors 2 and 3 turn radii 10 and 2
    // into 20 and 4. Scaling along the normal has no say.
    const double k = std::min(map.lengthOf(x), map.lengthOf(y));
    gm_point n = map.vector(t.normal);
    // The mapping can change the length of the normal, which is stored as a unit vector.
    gm_vector_normalize(&n);
    gm_node* nodes = model->nodes + start;
    gm_node_set_point(nodes[0], map.point(t.centre));
    gm_node_set_point(nodes[1], n);
    nodes[2].x *= k;
    nodes[2].y *= k;
    return 0;
}

// The arguments listed for each handler follow its converter's parameters in order, so the mesh
// takes segments and then flags; a change to a signature must be repeated here.
const gm_prim_entry gm_torus_row = {GMNODE_TORUS_P, "torus", 3,
    {gm_model_handler<gm_torus_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_torus_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_torus_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_torus_to_surfacemodel, gm_args::Segments>},
    gm_scale_handler<gm_torus_scale>};
