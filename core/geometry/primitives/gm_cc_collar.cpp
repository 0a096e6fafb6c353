// The circular collar on a duct: builder, reader, rings, and its face, mesh, surface and scale handlers.
#include "geometry/primitives/gm_cc_collar.h"

#include <algorithm>
#include <cmath>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_prim_handler.h"

using namespace gmv;

namespace {

// Stores a collar as five consecutive nodes and turns such a run into facets, a mesh or a surface,
// or maps it in place. The builder checks and normalises its input before it appends; the reader
// is its mirror and copies the nodes into a plain struct. The three shape handlers go through
// takeRings, which yields a rim ring and a foot ring paired by index, so each handler only has to
// join point k of one to point k of the other. The scale handler needs no rings and rewrites the
// nodes themselves.
constexpr int kCollarNodes = 5;

bool takeCollar(const gm_model* m, int* index, gm_cc_collar_data* c)
{
    // The header position is kept because takeRun moves *index past the run before the nodes are
    // read.
    const int start = *index;
    return gmprim::takeRun(m, index, kCollarNodes) && gm_cc_collar_read(m, start, c) == 0;
}

// The collar run at *index with its rim and foot rings, the index moved past it; false for a cut run.
bool takeRings(const gm_model* m, int* index, int segments, gm_cc_collar_data* c, std::vector<gm_point>* rim,
               std::vector<gm_point>* foot)
{
    if (!takeCollar(m, index, c)) {
        return false;
    }
    // Fewer than three segments would enclose no area, so a request for 0 or 2 gives a ring of 3.
    gm_cc_collar_rings(*c, std::max(3, segments), rim, foot);
    return true;
}

} // namespace

int gm_cc_collar(gm_model* model, const gm_point* mainPoint, const gm_point* mainDirection, double mainDiameter,
                 const gm_point* branchPoint, const gm_point* branchDirection, double branchDiameter,
                 double footFillet, uint16_t pen, uint16_t flags)
{
    const double tol = gm_equpoint_tolerance();
    // The negated comparisons also catch NaN, which fails every >=; infinity passes them and needs
    // the isfinite tests.
    if (!(mainDiameter >= tol) || !(branchDiameter >= tol) || !std::isfinite(mainDiameter) ||
        !std::isfinite(branchDiameter) || !std::isfinite(footFillet) || !gmprim::finite(*mainPoint) ||
        !gmprim::finite(*branchPoint) || dist2(*mainPoint, *branchPoint) < tol * tol) {
        return -1;
    }
    gm_point dm, db;
    if (!gmprim::unitDirection(*mainDirection, &dm) || !gmprim::unitDirection(*branchDirection, &db)) {
        return -1;
    }
    // The sign is judged against the vector from M to Bp: with M at the origin, Bp = (0, 0, 500)
    // and a given direction (0, 0, -1) the product is -500, so (0, 0, 1) is stored. A product of
    // zero leaves the direction as given.
    if (dot(db, sub(*branchPoint, *mainPoint)) < 0) {
        db = scale(db, -1);
    }
    // Room for all five nodes is reserved before the first append, so a failure leaves no partial
    // collar and the appends below need no checks of their own.
    const int rc = gm_model_prealloc(model, kCollarNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point sizes{mainDiameter, branchDiameter, footFillet};
    // The order of these appends is the layout that gm_cc_collar_read and gm_cc_collar_scale
    // address by offset 0 to 4; change all three together.
    gm_model_append_node3(model, GMNODE_CC_COLLAR_MAIN_P, pen, mainPoint);
    gm_model_append_node3(model, GMNODE_CC_COLLAR_MAIN_DIR, flags, &dm);
    gm_model_append_node3(model, GMNODE_CC_COLLAR_BRANCH_P, 0, branchPoint);
    gm_model_append_node3(model, GMNODE_CC_COLLAR_BRANCH_DIR, 0, &db);
    gm_model_append_node3(model, GMNODE_CC_COLLAR_DIAMETERS, 0, &sizes);
    return 0;
}

int gm_cc_collar_read(const gm_model* model, int index, gm_cc_collar_data* collar)
{
    // With 12 nodes, index 7 still fits (7 + 5 = 12) and index 8 does not. Only the range is
    // tested, so the caller must know that a collar starts at index.
    if (index < 0 || index + kCollarNodes > model->count) {
        return -1;
    }
    const gm_node* n = model->nodes + index;
    collar->mainPoint = gm_node_point(n[0]);
    collar->pen = n[0].pen;
    collar->mainDirection = gm_node_point(n[1]);
    collar->flags = n[1].pen;
    collar->branchPoint = gm_node_point(n[2]);
    collar->branchDirection = gm_node_point(n[3]);
    collar->mainDiameter = n[4].x;
    collar->branchDiameter = n[4].y;
    collar->fillet = n[4].z;
    return 0;
}

gm_point gm_cc_collar_onto_duct(const gm_cc_collar_data& c, const gm_point& p)
{
    gm_point out;
    gm_line_tube_intersection(&p, &c.branchDirection, &c.mainPoint, &c.mainDirection, c.mainDiameter, &out);
    return out;
}

void gm_cc_collar_rings(const gm_cc_collar_data& c, int n, std::vector<gm_point>* rim, std::vector<gm_point>* foot)
{
    *rim = gmprim::ringPoints(c.branchPoint, c.branchDiameter / 2, c.branchDirection, nullptr, n);
    foot->clear();
    // One foot point is pushed per rim point in the same order; the handlers rely on foot[k] lying
    // below rim[k].
    for (const gm_point& p : *rim) {
        foot->push_back(gm_cc_collar_onto_duct(c, p));
    }
}

int gm_cc_collar_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cc_collar_data c;
    std::vector<gm_point> rim, foot;
    if (!takeRings(source, index, segments, &c, &rim, &foot)) {
        return -1;
    }
    const int n = static_cast<int>(rim.size());
    const uint16_t footPen = (c.flags & GM_COLLAR_FOOT_HIDDEN) ? GM_PEN_INVISIBLE : c.pen;
    const uint16_t rimPen = (c.flags & GM_COLLAR_RIM_HIDDEN) ? GM_PEN_INVISIBLE : c.pen;
    constexpr uint16_t F = GM_PEN_FACET_EDGE;
    gmprim::Appends out;
    for (int k = 0; k < n; ++k) {
        // The last quad closes the ring: with n = 8, k = 7 joins back to point 0.
        const int next = (k + 1) % n;
        // Each pen belongs to the edge from its point to the next one, so the quad runs along the
        // foot, up, back along the rim and down.
        out(gm_pface_4(target, &foot[k], footPen, &foot[next], F, &rim[next], rimPen, &rim[k], F));
    }
    return out.result();
}

int gm_cc_collar_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags)
{
    gm_cc_collar_data c;
    std::vector<gm_point> rim, foot;
    if (!takeRings(source, index, segments, &c, &rim, &foot)) {
        return -1;
    }
    const int n = static_cast<int>(rim.size());
    const int footDrawn = (c.flags & GM_COLLAR_FOOT_HIDDEN) ? 0 : 1;
    const int rimDrawn = (c.flags & GM_COLLAR_RIM_HIDDEN) ? 0 : 1;
    // Only -2 is passed on; any other result of the emitter becomes 0, as the handler protocol
    // expects.
    return gm_emit_mesh_grid(target, foot.data(), rim.data(), n, c.pen, footDrawn, rimDrawn, 1,
                             (flags & 0x1000) ? 1 : 0) == -2
               ? -2
               : 0;
}

int gm_cc_collar_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    gm_cc_collar_data c;
    std::vector<gm_point> rim, foot;
    if (!takeRings(source, index, segments, &c, &rim, &foot)) {
        return -1;
    }
    return gmprim::radialTubeSurface(target, rim, foot, c.branchPoint, rim);
}

int gm_cc_collar_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    gm_cc_collar_data c;
    const int start = *index;
    if (!takeCollar(model, index, &c)) {
        return -1;
    }
    const gmprim::Mapping map(cs, direction);
    gm_point a = crossNormalized(c.mainDirection, c.branchDirection);
    // A normalised cross product has length 1 unless the axes are parallel, so 0.5 separates the
    // two cases with a wide margin.
    if (dot(a, a) < 0.5) {
        // Parallel axes (a damaged collar): any normal of the duct axis serves.
        gm_vector_default_normal(&c.mainDirection, &a);
    }
    // Vectors a and b span the collar's cross section, a and cc the duct's; all are taken from the
    // unmapped axes.
    const gm_point b = crossNormalized(c.branchDirection, a), cc = crossNormalized(c.mainDirection, a);
    const double la = map.lengthOf(a);
    gm_point dm = map.vector(c.mainDirection), db = map.vector(c.branchDirection);
    // The mapping may change the lengths of the axes, and the nodes must go on holding unit
    // vectors.
    gm_vector_normalize(&dm);
    gm_vector_normalize(&db);
    gm_node* nodes = model->nodes + start;
    gm_node_set_point(nodes[0], map.point(c.mainPoint));
    gm_node_set_point(nodes[1], dm);
    gm_node_set_point(nodes[2], map.point(c.branchPoint));
    gm_node_set_point(nodes[3], db);
    // A circle must stay a circle, so the smaller of the two cross-section factors is used: if a
    // is stretched by 2 and b by 1, a collar diameter of 100 stays 100. The fillet follows the
    // same factor.
    const double branchFactor = std::min(la, map.lengthOf(b));
    nodes[4].x = c.mainDiameter * std::min(la, map.lengthOf(cc));
    nodes[4].y = c.branchDiameter * branchFactor;
    nodes[4].z = c.fillet * branchFactor;
    return 0;
}

// The 5 is the run length and must agree with kCollarNodes.
const gm_prim_entry gm_cc_collar_row = {GMNODE_CC_COLLAR_MAIN_P, "cc_collar", 5,
    {gm_model_handler<gm_cc_collar_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_cc_collar_to_meshmodel, gm_args::Segments, gm_args::Flags>,
     gm_edgepic_handler<gm_cc_collar_to_edgepic, gm_args::Step, gm_args::Flags>,
     gm_model_handler<gm_cc_collar_to_surfacemodel, gm_args::Segments>},
    gm_scale_handler<gm_cc_collar_scale>};
