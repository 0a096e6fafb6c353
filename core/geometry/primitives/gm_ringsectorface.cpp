// The ring-sector face: builder, the ends and points of its inner and outer arcs, and its handlers.
#include <algorithm>
#include <cmath>
#include <vector>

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

// Turns a flat sector of a ring, stored as five model nodes, into faces, a mesh, a surface or an
// edge picture. Apart from scaling, the handlers start with takeRing, which fills one Ring in a
// fixed order: the radius, the ends of the inner arc that depend on it, then both arcs with equal
// point counts. The output loops rely on inner[i] and outer[i] being a pair. The edge picture
// draws true arcs when the face shows its area, and works from angles about the centre when it is
// seen edge on.
constexpr int kRingNodes = 5;
constexpr double kRingHalfDegree = 0.008726646259971639;
constexpr double kQuarter = 1.570796326794895;
constexpr double kThreeQuarters = 4.712388980384685;
constexpr double kTenthDegree = 0.0017453292519943279;
constexpr uint16_t kRingSectorKind = 0x04;

// Pens by role: P1 start side (node 1), P2 end side (node 2), P3 inner arc (node 3), P4 outer arc (node 4).
struct Ring {
    Arc a;
    double r;
    gm_point is, ie;
    std::vector<gm_point> inner, outer; // equal counts

    uint16_t P1() const { return a.pen[0]; }
    uint16_t P2() const { return a.pen[1]; }
    uint16_t P3() const { return a.pen[2]; }
    uint16_t P4() const { return a.pen[3]; }
    int m() const { return static_cast<int>(outer.size()); }
};

// The inner and outer arcs at the step, the shorter densified to the count of the other.
void arcsOf(Ring& g, double step)
{
    g.inner = gmface::arcPoints(g.a.c, g.a.n, g.is, g.ie, step);
    g.outer = gmface::arcPoints(g.a.c, g.a.n, g.a.s, g.a.e, step);
    auto& fewer = g.inner.size() < g.outer.size() ? g.inner : g.outer;
    const size_t want = std::max(g.inner.size(), g.outer.size());
    // Taken before the resize, because the densifying needs the number of real points as well as
    // the wanted one.
    const int had = static_cast<int>(fewer.size());
    fewer.resize(want);
    gm_poly_densify(fewer.data(), had, static_cast<int>(want));
}

// The ring at *index; r measured at the end point as the face forms use it (withArcs) and at the
// start point for the edge picture.
bool takeRing(const gm_model* m, int* index, Ring* g, double step, bool radiusAtStart)
{
    if (!gmcircle::take(m, index, kRingNodes, &g->a)) {
        return false;
    }
    g->r = std::sqrt(dist2(radiusAtStart ? g->a.s : g->a.e, g->a.c));
    gm_ringsector_inner_ends(&g->a.c, &g->a.s, &g->a.e, g->r, g->a.thickness, g->a.sideMode, &g->is, &g->ie);
    arcsOf(*g, step);
    return true;
}

} // namespace

void gm_ringsector_inner_ends(const gm_point* c, const gm_point* s, const gm_point* e, double r, double t,
                              int sideMode, gm_point* innerStart, gm_point* innerEnd)
{
    // Side mode 1 lays the sides along the chord from s to e, so the inner ends are the points
    // where that chord meets the circle of radius r - t.
    if (sideMode == 1 && r - t > 0) {
        gm_point d1, d2;
        gm_unitvector_build(s, e, &d1);
        gm_unitvector_build(s, c, &d2);
        const double alpha = gm_unitvector_angle(&d1, &d2);
        const double q = r / (r - t);
        // With alpha near 0 the chord runs through the centre and sin(alpha) is no usable divisor,
        // but the radial form below then gives nearly the same ends. From q sin(alpha) = 1 on, the
        // chord no longer crosses the inner circle.
        if (alpha > kRingHalfDegree && q * std::sin(alpha) < 1) {
            const double gamma = std::asin(q * std::sin(alpha));
            // Law of sines in the triangle of s, the centre and the nearer crossing, whose angle
            // at the centre is gamma - alpha. For r = 100, t = 20 and alpha = 30 degrees, q =
            // 1.25, gamma is about 38.68 degrees and k about 24.15.
            const double k = std::sin(gamma - alpha) * (r - t) / std::sin(alpha);
            *innerStart = addScaled(*s, d1, k);
            *innerEnd = addScaled(*e, d1, -k);
            return;
        }
    }
    gm_point_move_p(innerStart, s, c, t);
    gm_point_move_p(innerEnd, e, c, t);
}

int gm_ringsectorface(gm_model* model, const gm_point* centre, const gm_point* start, const gm_point* through,
                      const gm_point* end, double thickness, uint16_t startSidePen, uint16_t endSidePen,
                      uint16_t innerArcPen, uint16_t outerArcPen, uint16_t sideMode)
{
    gm_point c, n;
    if ((!centre && !through) || gm_arc_center_normal(centre, start, through, end, &c, &n) != 0) {
        return -1;
    }
    // Beyond the radius there is no inner arc left, so a plain sector is built, without
    // innerArcPen and sideMode. A thickness equal to the radius still makes a ring, with inner
    // radius 0.
    if (thickness > std::sqrt(dist2(*start, c))) {
        return gm_sectorface(model, centre, start, through, end, startSidePen, endSidePen, outerArcPen);
    }
    // Room for the whole run is reserved first, so a failure here leaves no partial set of nodes.
    const int rc = gmk::reserveRun(model, kRingNodes);
    if (rc != 0) {
        return rc;
    }
    const gm_point dims{thickness, 0, 0};
    // The pen fields of the first four nodes hold P1 to P4 in order; that of the fifth holds the
    // side mode, and its x the thickness.
    gm_model_append_node3(model, GMNODE_RINGSECFACE_CENTER, startSidePen, &c);
    gm_model_append_node3(model, GMNODE_RINGSECFACE_NORMAL, endSidePen, &n);
    gm_model_append_node3(model, GMNODE_RINGSECFACE_STARTPOINT, innerArcPen, start);
    gm_model_append_node3(model, GMNODE_RINGSECFACE_ENDPOINT, outerArcPen, end);
    gm_model_append_node3(model, GMNODE_RINGSECFACE_THICKNESS, sideMode, &dims);
    return 0;
}

int gm_ringsectorface_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Ring g;
    if (!takeRing(source, index, &g, gm_gen_step(segments), false)) {
        return -1;
    }
    gmprim::Appends out;
    const int m = g.m();
    // m points per arc make m - 1 quads. Each corner goes with the pen of the edge that leaves it,
    // and edges between neighbouring quads are invisible: with m = 5, P1 is used on quad 0 and P2
    // on quad 3.
    for (int i = 0; i + 1 < m; ++i) {
        const size_t k = static_cast<size_t>(i);
        out(gm_pface_4(target, &g.inner[k], i == 0 ? g.P1() : kInvisible, &g.outer[k], g.P4(), &g.outer[k + 1],
                       i + 2 == m ? g.P2() : kInvisible, &g.inner[k + 1], g.P3()));
    }
    return out.result();
}

int gm_ringsectorface_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Ring g;
    if (!takeRing(source, index, &g, gm_gen_step(segments), false)) {
        return -1;
    }
    // An undrawn edge adds its bit: P1 and P3 invisible give 0x12 | 0x08 | 0x01 = 0x1B.
    uint16_t flags = 0x12;
    flags |= g.P1() == kInvisible ? 0x08 : 0;
    flags |= g.P2() == kInvisible ? 0x20 : 0;
    flags |= g.P3() == kInvisible ? 0x01 : 0;
    flags |= g.P4() == kInvisible ? 0x04 : 0;
    std::vector<gm_point> rows(g.inner);
    rows.insert(rows.end(), g.outer.begin(), g.outer.end());
    return gmface::writeMesh(target, rows, 2, g.m(), gmface::firstDrawnPen({g.P1(), g.P2(), g.P3(), g.P4()}), flags);
}

int gm_ringsectorface_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments)
{
    Ring g;
    if (!takeRing(source, index, &g, gm_gen_step(segments), false)) {
        return -1;
    }
    // Header, normal and two rows of m points: m = 5 takes 12 nodes.
    const int rc = gmk::reserveRun(target, 2 * g.m() + 2);
    if (rc != 0) {
        return rc;
    }
    const gm_point counts{2, static_cast<double>(g.m()), 0};
    constexpr uint16_t kGrid = 3;
    gm_model_append_node3(target, GMNODE_SURFACE_HEADER, kGrid, &counts);
    gm_model_append_node3(target, GMNODE_SURFACE_NORMAL, 0, &g.a.n);
    for (const auto* row : {&g.inner, &g.outer}) {
        for (const gm_point& p : *row) {
            gm_model_append_node3(target, GMNODE_SURFACE_POINT, 0, &p);
        }
    }
    return 0;
}

int gm_ringsectorface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                 gm_model* shadow, int segments, double step)
{
    (void)segments;
    Ring g;
    if (!takeRing(source, index, &g, step, true)) {
        return -1;
    }
    if (g.r < gm_equpoint_tolerance()) {
        return -1;
    }
    const Arc& a = g.a;
    const View v = gmcircle::viewOf(a, eye);
    gmprim::Appends out;
    if (!v.edgeOn) {
        out(gm_edgepic_line(edges, g.P1(), &g.is, &a.s));
        out(gm_edgepic_line(edges, g.P2(), &g.ie, &a.e));
        out(gm_edgepic_arc(edges, g.P3(), &a.c, &a.n, &g.is, &g.ie));
        out(gm_edgepic_arc(edges, g.P4(), &a.c, &a.n, &a.s, &a.e));
        if (shadow) {
            // Turned against the view direction, so that the hiding faces look towards the eye.
            const gm_point turned = dot(v.dir, a.n) > 0 ? scale(a.n, -1) : a.n;
            for (size_t i = 0; i + 1 < g.outer.size(); ++i) {
                out(gm_hideface_header(shadow, &a.c, &turned, kRingSectorKind));
                out(gm_hideface_corners(shadow, &g.outer[i], &g.outer[i + 1], &g.inner[i + 1], &g.inner[i]));
            }
        }
        return out.result();
    }
    // Edge on, the face has no area and gives no hiding faces, so without edges or a drawn pen
    // nothing is left to do.
    if (!edges || (g.P1() == kInvisible && g.P2() == kInvisible && g.P3() == kInvisible && g.P4() == kInvisible)) {
        return 0;
    }
    // The sides.
    if (a.sideMode == 1) {
        // Both sides lie on one chord, so a single test settles them together.
        if (gmcircle::chordFacesEye(v.as, v.ae)) {
            out(gm_edgepic_line(edges, g.P1(), &g.is, &a.s));
            out(gm_edgepic_line(edges, g.P2(), &g.ie, &a.e));
        }
    } else {
        // A radial start side faces the eye within a quarter turn of angle 0, an end side within a
        // quarter turn of pi. A start at 30 degrees is drawn, one at 120 is not.
        if (v.as > kThreeQuarters || v.as < kQuarter) {
            out(gm_edgepic_line(edges, g.P1(), &g.is, &a.s));
        }
        if (v.ae > kQuarter && v.ae < kThreeQuarters) {
            out(gm_edgepic_line(edges, g.P2(), &g.ie, &a.e));
        }
    }
    if (g.P4() != kInvisible) {
        gm_emit_silhouette_arcs(edges, &a.c, &a.n, g.r, &a.s, &a.e, v.as, v.ae, &v.w, g.P4());
    }
    if (g.P3() == kInvisible) {
        return out.result();
    }
    // The inner arc: whole, or from or to the mirror of an end in the plane through the centre across
    // the view, as far as it faces the eye.
    double as = v.as, ae = v.ae;
    // Sides along the chord put the inner ends at other angles than the outer ones; radial sides
    // share them.
    if (a.sideMode == 1) {
        as = gmcircle::angleOf(v, a.c, g.is);
        ae = gmcircle::angleOf(v, a.c, g.ie);
    }
    auto mirrored = [&](gm_point p) {
        gm_point_mirror_in_plane(&p, &a.c, &v.dir);
        return p;
    };
    // The inner arc shows between 0 and pi, except where its part beyond pi stands in front;
    // mirroring takes an angle x to 2 pi - x. With ae = 120 degrees, as = 300 is past 240, so the
    // arc runs from the mirrored 60 to 120; with as = 200 it is covered entirely.
    if (ae <= GM_PI) {
        if (as < ae) {
            out(gm_edgepic_arc(edges, g.P3(), &a.c, &a.n, &g.is, &g.ie));
        } else if (as >= GM_2PI - ae + kTenthDegree) {
            const gm_point from = mirrored(g.is);
            out(gm_edgepic_arc(edges, g.P3(), &a.c, &a.n, &from, &g.ie));
        }
    } else if (ae < as || as < GM_2PI - ae - kTenthDegree) {
        // The end is past pi, so its mirror ends the visible part: as = 30 and ae = 250 degrees
        // draw 30 to 110. A start beyond the end, such as 300, is mirrored too and gives 60 to
        // 110. The tenth of a degree in the test drops arcs whose ends nearly meet.
        const gm_point from = ae < as ? mirrored(g.is) : g.is;
        const gm_point to = mirrored(g.ie);
        out(gm_edgepic_arc(edges, g.P3(), &a.c, &a.n, &from, &to));
    }
    return out.result();
}

int gm_ringsectorface_count_face_nodes(const gm_model* source, int* index, int segments)
{
    Ring g;
    // The same step as in the face handler, so that the count fits the faces it makes. A failed
    // read counts as 0 nodes, not -1.
    if (!takeRing(source, index, &g, gm_gen_step(segments), false)) {
        return 0;
    }
    // Four nodes for each of the m - 1 quads: m = 5 gives 16.
    return g.m() < 1 ? 4 : 4 * g.m() - 4;
}

int gm_ringsectorface_scale(gm_model* model, int* index, const gm_cs* cs, int direction)
{
    return gmcircle::scaleFace(model, index, cs, direction, kRingNodes);
}

const gm_prim_entry gm_ringsectorface_row = {GMNODE_RINGSECFACE_CENTER, "ringsectorface", 5,
    {gm_model_handler<gm_ringsectorface_to_facemodel, gm_args::Segments>,
     gm_model_handler<gm_ringsectorface_to_meshmodel, gm_args::Segments>,
     gm_edgepic_handler<gm_ringsectorface_to_edgepic, gm_args::Segments, gm_args::Step>,
     gm_model_handler<gm_ringsectorface_to_surfacemodel, gm_args::Segments>,
     gm_count_handler<gm_ringsectorface_count_face_nodes, gm_args::Segments>},
    gm_scale_handler<gm_ringsectorface_scale>};
