// The sector and segment faces: builders, handlers and the scale handler they share, and the readers
// and view angles of the whole family of circle faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/pictures/gm_silhouette.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_circle_face_impl.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_face_common.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;
using gmcircle::Arc;
using gmcircle::View;
using gmface::kInvisible;

namespace {

// A sector or segment lives in the model as a run of four nodes: centre, normal, start point and
// end point, with its pens spread over those nodes. The builders work out the centre and normal
// and append the run; each handler takes it back through gmcircle::take into an Arc. The face,
// mesh and surface handlers share takeFan, which turns the Arc into a hub and arc points. The edge
// picture handlers branch on viewOf instead, because an edge-on face shrinks to a line and needs
// visibility tests by angle. The scale handler rewrites the run in place.
constexpr int kFaceNodes = 4;
// Quarter and three-quarter turns in radians, compared with View's as and ae to see on which side
// of the view direction a radius lies.
constexpr double kSectorQuarter = 1.570796326794895;
constexpr double kSectorThreeQuarters = 4.712388980384685;

// Appends a circle face's four nodes whole; 0, -1 when no centre and normal are found, -2.
int appendArcFace(gm_model* model, const uint16_t types[4], const gm_point* centre, const gm_point* start,
                  const gm_point* through, const gm_point* end, const uint16_t pens[4])
{
    gm_point c, n;
    // With neither a centre nor a through point the circle is undetermined, so the call is refused
    // before the model is touched.
    if ((!centre && !through) || gm_arc_center_normal(centre, start, through, end, &c, &n) != 0) {
        return -1;
    }
    // Room for all four nodes is reserved first; a failure here leaves no half-written run behind.
    const int rc = gmk::reserveRun(model, kFaceNodes);
    if (rc != 0) {
        return rc;
    }
    // This order is the one gmcircle::take reads back, so both must change together.
    const gm_point* points[4] = {&c, &n, start, end};
    for (int k = 0; k < kFaceNodes; ++k) {
        gm_model_append_node3(model, types[k], pens[k], points[k]);
    }
    return 0;
}

// The fan of triangles from a hub point to the arc points, the first edge from the hub in penFirst,
// the arc pieces in arcPen and the last edge back to the hub in penLast; inner edges 99.
int writeFan(gm_model* target, const gm_point& hub, const std::vector<gm_point>& p, uint16_t penFirst,
             uint16_t arcPen, uint16_t penLast)
{
    gmprim::Appends out;
    const size_t m = p.size();
    // m points give m - 1 triangles, and fewer than two points give none. Writing i + 1 < m avoids
    // m - 1, which would wrap round for an empty vector. With 4 points the passes are 0, 1 and 2:
    // penFirst goes to pass 0, penLast to pass 2. With 2 points the one triangle carries both.
    for (size_t i = 0; i + 1 < m; ++i) {
        out(gm_pface_3(target, &hub, i == 0 ? penFirst : kInvisible, &p[i], arcPen, &p[i + 1],
                       i + 2 == m ? penLast : kInvisible));
    }
    return out.result();
}

// Two rows: the arc points, then the hub repeated.
int writeHubMesh(gm_model* target, const gm_point& hub, const std::vector<gm_point>& p, uint16_t pen,
                 uint16_t flags)
{
    std::vector<gm_point> rows(p);
    // The hub is repeated once per arc point because both rows of the mesh must be equally long;
    // each mesh cell thus narrows to a triangle at the hub.
    rows.insert(rows.end(), p.size(), hub);
    return gmface::writeMesh(target, rows, 2, static_cast<int>(p.size()), pen, flags);
}

// The sector or segment at *index with its arc points at the resolution and the hub of its fan: the
// centre of a sector, the midpoint of a segment's chord.
struct Fan {
    Arc a;
    gm_point hub;
    std::vector<gm_point> p;
};

bool takeFan(const gm_model* m, int* index, int segments, bool segment, Fan* f)
{
    if (!gmcircle::take(m, index, kFaceNodes, &f->a)) {
        return false;
    }
    // A sector's centre sees its whole arc. A segment is convex, so the midpoint of its chord does
    // too, and the fan's first and last edges then lie on the chord as its two halves.
    f->hub = f->a.c;
    if (segment) {
        gm_point_copy_mid(&f->hub, &f->a.s, &f->a.e);
    }
    f->p = gmface::arcPoints(f->a.c, f->a.n, f->a.s, f->a.e, gm_gen_step(segments));
    return true;
}

// Uses the same arcPoints call as takeFan, so that the counted points agree with those written.
int arcCount(const Arc& a, int segments)
{
    return static_cast<int>(gmface::arcPoints(a.c, a.n, a.s, a.e, gm_gen_step(segments)).size());
}

// The arc of an edge picture, not edge-on: the arc itself and its face between arc and chord as
// hiding face (with the centre as its last vertex for a sector).
int arcAndHiding(const Arc& a, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, uint16_t arcPen,
                 double step, bool withCentre)
{
    gmprim::Appends out;
    out(gm_edgepic_arc(edges, arcPen, &a.c, &a.n, &a.s, &a.e));
    if (shadow) {
        const int rc = gm_hideface_arc(shadow, &a.c, &a.n, &a.s, &a.e, eye, step, 0);
        out(rc);
        // The centre is added only after the arc has been written, since it continues that arc's
        // polygon and would have nothing to belong to otherwise.
        if (rc == 0 && withCentre) {
            out(gm_hideface_point(shadow, &a.c));
        }
    }
    return out.result();
}

} // namespace

bool gmcircle::take(const gm_model* m, int* index, int nodes, Arc* a)
{
    // The start is kept before takeRun is given the index, because the nodes are read from the old
    // position.
    const int start = *index;
    if (!gmprim::takeRun(m, index, nodes) || start < 0) {
        return false;
    }
    const gm_node* n = m->nodes + start;
    a->c = gm_node_point(n[0]);
    a->n = gm_node_point(n[1]);
    a->s = gm_node_point(n[2]);
    a->e = gm_node_point(n[3]);
    for (int k = 0; k < 4; ++k) {
        a->pen[k] = n[k].pen;
    }
    // Only longer runs carry a thickness and side mode; for a four-node run these two fields of
    // the Arc are left as they were.
    if (nodes > 4) {
        a->thickness = n[4].x;
        a->sideMode = n[4].pen;
    }
    return true;
}

// Describes how the face lies to the eye. The fields w, as and ae are filled only when edgeOn is
// true and stay zero otherwise, so callers must test edgeOn before using them.
gmcircle::View gmcircle::viewOf(const Arc& a, const gm_eyeinfo* eye)
{
    View v{};
    v.dir = {eye->direction[0], eye->direction[1], eye->direction[2]};
    v.edgeOn = gm_vector_are_perpendicular(&v.dir, &a.n, gm_equangle_tolerance_rad()) != 0;
    if (v.edgeOn) {
        // The cross product is square to both the view direction and the normal, so it lies in the
        // face's plane and across the view. It must be set before angleOf, which measures against
        // it.
        v.w = cross(v.dir, a.n);
        gm_vector_normalize(&v.w);
        v.as = angleOf(v, a.c, a.s);
        v.ae = angleOf(v, a.c, a.e);
    }
    return v;
}

// Angle of p as seen from c, measured with w and the view direction as references; it needs a View
// whose w is already set.
double gmcircle::angleOf(const View& v, const gm_point& c, const gm_point& p)
{
    const gm_point d = sub(p, c);
    return gm_angle_around(&v.w, &v.dir, &d);
}

// The chord lies between the arc and the eye when the middle of the arc lies in the far half.
bool gmcircle::chordFacesEye(double as, double ae)
{
    double sweep = ae - as;
    // The arc may run past the zero angle. For as = 6 and ae = 2 the difference -4 becomes a sweep
    // of about 2.28; the middle 7.14 wraps to 0.86, which is below pi, so the answer is true.
    // Equal angles count as a full turn.
    if (sweep <= 0) {
        sweep += GM_2PI;
    }
    double mid = as + sweep / 2;
    if (mid >= GM_2PI) {
        mid -= GM_2PI;
    }
    return mid < GM_PI;
}

int gm_sectorface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
                  const gm_point* end, uint16_t startRadiusPen, uint16_t endRadiusPen, uint16_t arcPen)
{
    static const uint16_t kTypes[4] = {GMNODE_SECTORFACE_CENTER, GMNODE_SECTORFACE_NORMAL,
                                       GMNODE_SECTORFACE_STARTPOINT, GMNODE_SECTORFACE_ENDPOINT};
    // The pens do not sit with the points they seem to belong to: the end radius's pen travels in
    // the start point's node, and the end point's node has none to carry.
    const uint16_t pens[4] = {arcPen, startRadiusPen, endRadiusPen, 0};
    return appendArcFace(model, kTypes, centre, start, through, end, pens);
}

int gm_segmentface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
                   const gm_point* end, uint16_t chordPen, uint16_t arcPen)
{
    static const uint16_t kTypes[4] = {GMNODE_SEGFACE_CENTER, GMNODE_SEGFACE_NORMAL, GMNODE_SEGFACE_STARTPOINT,
                                       GMNODE_SEGFACE_ENDPOINT};
    // A segment has only two outlines, so the last two nodes carry pen 0.
    const uint16_t pens[4] = {arcPen, chordPen, 0, 0};
    return appendArcFace(model, kTypes, centre, start, through, end, pens);
}

// Sector pens: A start radius (node 2), B end radius (node 3), C arc (node 1).
int gm_sectorface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, false, &f)) {
        return -1;
    }
    return writeFan(target, f.hub, f.p, f.a.pen[1], f.a.pen[0], f.a.pen[2]);
}

int gm_sectorface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, false, &f)) {
        return -1;
    }
    const uint16_t A = f.a.pen[1], B = f.a.pen[2], C = f.a.pen[0];
    // The mesh has one pen for all its sides, so an invisible pen is expressed by a flag instead.
    // With A and C invisible the flags become 0x16 + 0x08 + 0x01 = 0x1F, and the pen handed over
    // is B.
    uint16_t flags = 0x16;
    flags |= A == kInvisible ? 0x08 : 0;
    flags |= B == kInvisible ? 0x20 : 0;
    flags |= C == kInvisible ? 0x01 : 0;
    return writeHubMesh(target, f.hub, f.p, gmface::firstDrawnPen({A, B, C}), flags);
}

int gm_sectorface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, false, &f)) {
        return -1;
    }
    // The surface takes the normal and the fan's points but no pens, so edge visibility plays no
    // part here.
    return gm_emit_surface_poly(target, GM_SURFACE_FAN, &f.a.n, &f.hub, f.p.data(), static_cast<int>(f.p.size()));
}

int gm_sectorface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                             gm_model* shadow, int segments, double step)
{
    (void)segments;
    Arc a;
    if (!gmcircle::take(source, index, kFaceNodes, &a)) {
        return -1;
    }
    const uint16_t A = a.pen[1], B = a.pen[2], C = a.pen[0];
    const View v = gmcircle::viewOf(a, eye);
    gmprim::Appends out;
    if (!v.edgeOn) {
        // Two radii in the same visible pen become one polyline from start over centre to end,
        // which keeps the corner joined. Different pens need two separate lines.
        if (A != kInvisible && A == B) {
            if (edges) {
                int rc = gmk::reserveRun(edges, 3);
                if (rc == 0) {
                    gm_model_append_node3(edges, GMNODE_PLINE_STARTPOINT, A, &a.s);
                    gm_model_append_node3(edges, GMNODE_PLINE_MIDPOINT, A, &a.c);
                    gm_model_append_node3(edges, GMNODE_PLINE_ENDPOINT, A, &a.e);
                }
                out(rc);
            }
        } else {
            out(gm_edgepic_line(edges, A, &a.c, &a.s));
            out(gm_edgepic_line(edges, B, &a.c, &a.e));
        }
        // Called whatever the pens are, so a sector with invisible outlines still adds its hiding
        // face.
        out(arcAndHiding(a, eye, edges, shadow, C, step, true));
        return out.result();
    }
    // Seen edge-on the face covers no area, so nothing goes into shadow; without an edge model or
    // a visible pen there is no work left.
    if (!edges || (A == kInvisible && B == kInvisible && C == kInvisible)) {
        return 0;
    }
    const double r = std::sqrt(dist2(a.s, a.c));
    // A radius below the point tolerance gives no usable circle for the silhouette.
    if (r < gm_equpoint_tolerance()) {
        return -1;
    }
    // A radius is drawn only if the face lies behind it. With as = 0 the arc starts sideways and
    // turns into the far half, so the start radius shows; with as = pi it turns into the near half
    // and the face's own arc covers the radius.
    if (v.as > kSectorThreeQuarters || v.as < kSectorQuarter) {
        out(gm_edgepic_line(edges, A, &a.c, &a.s));
    }
    // The mirror case: the end radius is passed last, so it shows in the opposite half from the
    // start radius.
    if (v.ae > kSectorQuarter && v.ae < kSectorThreeQuarters) {
        out(gm_edgepic_line(edges, B, &a.c, &a.e));
    }
    if (C != kInvisible) {
        gm_emit_silhouette_arcs(edges, &a.c, &a.n, r, &a.s, &a.e, v.as, v.ae, &v.w, C);
    }
    return out.result();
}

int gm_sectorface_count_face_nodes(const gm_model* source, int* index, int segments)
{
    Arc a;
    if (!gmcircle::take(source, index, kFaceNodes, &a)) {
        return 0;
    }
    const int m = arcCount(a, segments);
    // Each of the m - 1 triangles takes three nodes: 5 arc points give 4 triangles and 12 nodes. A
    // run that cannot be taken counts as 0 rather than as an error.
    return m < 1 ? 3 : 3 * m - 3;
}

// Segment pens: K chord (node 2), C arc (node 1).
int gm_segmentface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, true, &f)) {
        return -1;
    }
    // The chord pen is given twice because the hub halves the chord: one half opens the fan, the
    // other closes it.
    return writeFan(target, f.hub, f.p, f.a.pen[1], f.a.pen[0], f.a.pen[1]);
}

int gm_segmentface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, true, &f)) {
        return -1;
    }
    const uint16_t K = f.a.pen[1], C = f.a.pen[0];
    // The hidden chord sets both hub-side flags of the sector mesh at once: 22 + 8 + 32 = 62. With
    // the arc invisible too the result is 63.
    uint16_t flags = K == kInvisible ? 62 : 22;
    flags |= C == kInvisible ? 0x01 : 0;
    return writeHubMesh(target, f.hub, f.p, K == kInvisible ? C : K, flags);
}

int gm_segmentface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Fan f;
    if (!takeFan(source, index, segments, true, &f)) {
        return -1;
    }
    return gm_emit_surface_poly(target, GM_SURFACE_FAN, &f.a.n, &f.hub, f.p.data(), static_cast<int>(f.p.size()));
}

int gm_segmentface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                              gm_model* shadow, int segments, double step)
{
    (void)segments;
    Arc a;
    if (!gmcircle::take(source, index, kFaceNodes, &a)) {
        return -1;
    }
    const uint16_t K = a.pen[1], C = a.pen[0];
    const View v = gmcircle::viewOf(a, eye);
    gmprim::Appends out;
    if (!v.edgeOn) {
        out(gm_edgepic_line(edges, K, &a.s, &a.e));
        out(arcAndHiding(a, eye, edges, shadow, C, step, false));
        return out.result();
    }
    if (!edges || (K == kInvisible && C == kInvisible)) {
        return 0;
    }
    const double r = std::sqrt(dist2(a.s, a.c));
    if (r < gm_equpoint_tolerance()) {
        return -1;
    }
    // Edge-on, the chord is drawn only where it lies in front of the arc; otherwise the arc covers
    // it.
    if (gmcircle::chordFacesEye(v.as, v.ae)) {
        out(gm_edgepic_line(edges, K, &a.s, &a.e));
    }
    if (C != kInvisible) {
        gm_emit_silhouette_arcs(edges, &a.c, &a.n, r, &a.s, &a.e, v.as, v.ae, &v.w, C);
    }
    return out.result();
}

int gm_segmentface_count_face_nodes(const gm_model* source, int* index, int segments)
{
    // Both faces have the same node layout and the same arc points; only the hub differs, and it
    // does not affect the count.
    return gm_sectorface_count_face_nodes(source, index, segments);
}

namespace gmcircle {

// Maps a circle face of the given node count through cs; it stays circular with the smallest factor
// in its plane. The ring sector's thickness (node 5) follows the same factor.
int scaleFace(gm_model* model, int* index, const gm_cs* cs, int direction, int nodes)
{
    const int start = *index;
    Arc a;
    if (!take(model, index, nodes, &a)) {
        return -1;
    }
    gm_point u, w, t;
    const double r = gm_unitvector_build(&a.c, &a.s, &u);
    gm_unitvector_build(&a.c, &a.e, &w);
    // t is the in-plane direction square to the start radius. For a half circle start and end lie
    // on one line, and without t the stretch across that line would go unmeasured.
    gm_vector_crossproduct(&a.n, &u, &t);
    gm_vector_normalize(&t);
    const bool from = direction != 0;
    // Directions go through the vector transformation and the centre through the point
    // transformation, since a direction must not pick up the system's origin.
    auto mapVector = [&](gm_point& v) {
        gm_point out;
        from ? gm_vector_trans_from_cs(&v, cs, &out) : gm_vector_trans_to_cs(&v, cs, &out);
        v = out;
    };
    gm_point c;
    from ? gm_point_trans_from_cs(&a.c, cs, &c) : gm_point_trans_to_cs(&a.c, cs, &c);
    gm_point n = a.n;
    for (gm_point* v : {&n, &u, &w, &t}) {
        mapVector(*v);
    }
    gm_vector_normalize(&n);
    // The lengths of the mapped unit vectors are the scale factors along them, so they must be
    // read before u and w are normalized. Factors 2, 2 and 0.5 give k = 0.5, and a radius of 10
    // becomes 5.
    const double k = std::min({std::sqrt(dot(u, u)), std::sqrt(dot(w, w)), std::sqrt(dot(t, t))});
    gm_vector_normalize(&u);
    gm_vector_normalize(&w);
    gm_node* nodesOut = model->nodes + start;
    gm_node_set_point(nodesOut[0], c);
    gm_node_set_point(nodesOut[1], n);
    // Start and end are set at the same distance k * r from the new centre, which keeps the face
    // circular even when the mapping stretches unevenly.
    gm_node_set_point(nodesOut[2], addScaled(c, u, k * r));
    gm_node_set_point(nodesOut[3], addScaled(c, w, k * r));
    if (nodes > 4) {
        nodesOut[4].x *= k;
    }
    return 0;
}

} // namespace gmcircle

int gm_sectorface_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    return gmcircle::scaleFace(model, index, cs, direction, kFaceNodes);
}

// The handlers stand in the order face model, mesh, edge picture, surface and count, followed by
// the scale handler; the row is keyed by the type of the run's first node.
const gm_prim_entry gm_sectorface_row = {GMNODE_SECTORFACE_CENTER, "sectorface", 4,
    {gm_model_handler<gm_sectorface_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_sectorface_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_sectorface_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_sectorface_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_sectorface_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_sectorface_scale>};

// The sector's scale handler serves here too, since it relies only on the four-node layout that
// both faces share.
const gm_prim_entry gm_segmentface_row = {GMNODE_SEGFACE_CENTER, "segmentface", 4,
    {gm_model_handler<gm_segmentface_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_segmentface_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_segmentface_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_segmentface_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_segmentface_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_sectorface_scale>};
