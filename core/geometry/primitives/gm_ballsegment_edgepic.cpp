// The edge picture of a ball segment: the base circle, the dome's silhouette and the cut circle as the
// eye sees them, and the hiding faces of the dome.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

// Draws the outline of a spherical cap for one eye and adds the faces that hide what lies behind
// it. The entry point reads the segment into a SegmentView, which carries the data, view
// direction, resolution and output that the drawing functions share, and picks one of three cases
// by the angle between the view direction and the axis: along it, square to it, or oblique. The
// oblique case works out where the sphere's silhouette meets the base and cut circles and draws
// arcs between those points. With facet hiding set, the hiding faces are emitted once up front and
// the three cases add none.
constexpr int kSegmentPicNodes = 4;

// Where the silhouette circle of the sphere crosses a circle of the segment (centre, radius) in a plane
// normal to D: the points Q -+ U w, or false when it misses the circle.
bool silhouetteCrossing(const gm_ballsegment_data& s, const gm_point& g, const gm_point& u, const gm_point& centre,
                        double radius, gm_point* minus, gm_point* plus)
{
    const double tol = gm_equpoint_tolerance();
    gm_point q;
    // The line from the sphere centre along g is the middle line of the silhouette plane. Where it
    // pierces the circle's plane is the midpoint q of the chord that both circles share.
    gm_line_plane_intersection(&s.sphereCentre, &g, &centre, &s.direction, &q);
    const double d = std::sqrt(dist2(centre, q));
    if (d > radius) {
        return false;
    }
    // Half the chord by Pythagoras: radius 5 and d = 3 give w = 4. The test above keeps the root's
    // argument from going negative.
    const double w = d <= tol ? radius : std::sqrt(radius * radius - d * d);
    *minus = addScaled(q, u, -w);
    *plus = addScaled(q, u, w);
    // Points that nearly coincide mean the silhouette only touches the circle, which counts as a
    // miss. Both outputs have been written by then, so callers must go by the result.
    return dist2(*minus, *plus) >= tol * tol;
}

// n sets the points per ring and step the spacing along arcs. The view direction v points away
// from the eye, so an acute angle between v and D means that the eye is on the base side.
struct SegmentView {
    gm_ballsegment_data s;
    gm_point v;
    int n;
    double step;
    gmprim::PictureOut pic;

    bool cut() const { return s.c > 0; }

    // Every facet of the dome at n segments as its own hiding face.
    void facetHiding()
    {
        const std::vector<gm_ballsegment_ring> profile = gm_ballsegment_profile_rings(s, n);
        const int K = static_cast<int>(profile.size()) - 1;
        auto ring = [&](int k) { return gmprim::ringPoints(profile[k].centre, profile[k].radius, s.direction, &s.normal, n); };
        int top = K;
        // Without a cut the last ring is a single point, so the top band is made of triangles,
        // passed as quads with a null fourth corner. The quads then start one ring lower.
        if (!cut()) {
            const std::vector<gm_point> lower = ring(K - 1);
            for (int i = 0; i < n; ++i) {
                pic.out(gm_hideface_quad(pic.shadow, &profile[K].centre, &lower[i], &lower[(i + 1) % n], nullptr,
                                         pic.eye));
            }
            top = K - 1;
        }
        std::vector<gm_point> upper = ring(top);
        for (int k = top - 1; k >= 0; --k) {
            const std::vector<gm_point> lower = ring(k);
            for (int i = 0; i < n; ++i) {
                const int next = (i + 1) % n;
                pic.out(gm_hideface_quad(pic.shadow, &upper[i], &lower[i], &lower[next], &upper[next], pic.eye));
            }
            upper = lower;
        }
    }
};

void axialView(SegmentView& w, double theta)
{
    const gm_ballsegment_data& s = w.s;
    w.pic.circle(s.basePen, s.base, s.direction, s.a);
    // Along the axis the cut circle is drawn when the eye is on the top side; from the base side
    // it appears only with facet hiding.
    if (w.cut() && (theta > GM_PI_2 || (s.flags & GM_BALLSEG_FACET_HIDING))) {
        w.pic.circle(s.cutPen, s.cutCentre, s.direction, s.c);
    }
    if (w.pic.shadow && !(s.flags & GM_BALLSEG_FACET_HIDING)) {
        w.pic.out(gm_hideface_circle(w.pic.shadow, &s.base, &s.direction, s.a, w.pic.eye, w.n,
                                     theta > GM_PI_2 ? GM_HIDEFACE_IN_PLANE : 0));
    }
}

void sideView(SegmentView& w)
{
    const gm_ballsegment_data& s = w.s;
    // Square to the axis, b1 and b2 are the ends of the base diameter as the eye sees it, so the
    // circle shrinks to one arc and the dome's outline runs between the same two points.
    const gm_point across = crossNormalized(s.direction, w.v);
    const gm_point b1 = addScaled(s.base, across, s.a), b2 = addScaled(s.base, across, -s.a);
    w.pic.arc(s.basePen, s.base, s.direction, b1, b2);
    const bool hide = w.pic.shadow && !(s.flags & GM_BALLSEG_FACET_HIDING);
    if (!w.cut()) {
        w.pic.arc(s.bodyPen, s.sphereCentre, w.v, b1, b2);
        if (hide) {
            w.pic.out(gm_hideface_arc(w.pic.shadow, &s.sphereCentre, &w.v, &b1, &b2, w.pic.eye, w.step, 0));
        }
        return;
    }
    const gm_point c1 = addScaled(s.cutCentre, across, s.c), c2 = addScaled(s.cutCentre, across, -s.c);
    w.pic.arc(s.cutPen, s.cutCentre, s.direction, c1, c2);
    w.pic.arc(s.bodyPen, s.sphereCentre, w.v, b1, c1);
    w.pic.arc(s.bodyPen, s.sphereCentre, w.v, c2, b2);
    if (hide) {
        const gm_point normal = scale(w.v, -1);
        // The outline of a cut dome is two arcs of the sphere. Taken in the order b1, c1, c2, b2
        // they form one polygon, whose straight sides are the cut and the base.
        std::vector<gm_point> points = gmprim::arcPoints(s.sphereCentre, w.v, b1, c1, w.step);
        const std::vector<gm_point> second = gmprim::arcPoints(s.sphereCentre, w.v, c2, b2, w.step);
        points.insert(points.end(), second.begin(), second.end());
        // The header opens the hiding face and the points follow it, so these two calls must stay
        // together and in this order.
        w.pic.out(gm_hideface_header(w.pic.shadow, &s.base, &normal, 0));
        w.pic.out(gm_hideface_points(w.pic.shadow, points.data(), static_cast<int>(points.size())));
    }
}

void obliqueView(SegmentView& w, double theta)
{
    const gm_ballsegment_data& s = w.s;
    const double tol = gm_equpoint_tolerance();
    const gm_point u = crossNormalized(w.v, s.direction);
    // g is the part of D square to the view, so it points to the highest spot of the silhouette as
    // measured along the axis. Its angle to D is how far the view is from square: theta = 120
    // degrees gives phi = 30.
    const gm_point g = crossNormalized(u, w.v);
    double phi = gm_vector_angle(&s.direction, &g);
    if (phi > GM_PI_2) {
        phi = GM_PI - phi;
    }
    const double R = s.sphereRadius;
    // The angle at the sphere centre between the axis and the base circle: a = 4, h = 2, R = 5
    // give atan2(4, 3), about 53 degrees. The silhouette reaches the dome only when phi is no
    // larger.
    const double psi = std::fabs(s.a - s.h) < tol ? GM_PI_2 : std::atan2(s.a, R - s.h);
    gm_point eMinus{}, ePlus{}, fMinus{}, fPlus{};
    const bool crosses = phi <= psi && silhouetteCrossing(s, g, u, s.base, s.a, &eMinus, &ePlus);
    // The same test for the cut circle: with c = 3 at height 1 the angle is atan2(3, 4), about 37
    // degrees, so at phi = 30 the silhouette runs out through the opening, while at 45 it passes
    // below it.
    const bool throughCut = crosses && w.cut() && std::atan2(s.c, R - s.h + s.cutHeight) > phi &&
                            silhouetteCrossing(s, g, u, s.cutCentre, s.c, &fMinus, &fPlus);
    const bool baseSide = theta < GM_PI_2;

    auto bodyArcs = [&](bool withCutArc) {
        if (s.bodyPen == GM_PEN_INVISIBLE) {
            return;
        }
        // When the silhouette leaves through the cut, its middle part has no dome under it, so
        // only the pieces from the base up to the cut are drawn.
        if (throughCut) {
            w.pic.arc(s.bodyPen, s.sphereCentre, w.v, eMinus, fMinus);
            w.pic.arc(s.bodyPen, s.sphereCentre, w.v, fPlus, ePlus);
            if (withCutArc) {
                w.pic.arc(s.cutPen, s.cutCentre, s.direction, fMinus, fPlus);
            }
        } else {
            w.pic.arc(s.bodyPen, s.sphereCentre, w.v, eMinus, ePlus);
        }
    };
    if (baseSide) {
        w.pic.circle(s.basePen, s.base, s.direction, s.a);
        if (crosses) {
            bodyArcs(true);
        }
    } else {
        if (crosses) {
            w.pic.arc(s.basePen, s.base, s.direction, eMinus, ePlus);
            // From the top side the whole cut circle is drawn below, so its arc is left out here
            // to avoid drawing it twice.
            bodyArcs(false);
        } else {
            w.pic.circle(s.basePen, s.base, s.direction, s.a);
        }
        if (w.cut()) {
            w.pic.circle(s.cutPen, s.cutCentre, s.direction, s.c);
        }
    }

    gm_model* shadow = w.pic.shadow;
    // With facet hiding the entry point has already emitted the hiding faces; going on would add
    // them again.
    if (!shadow || (s.flags & GM_BALLSEG_FACET_HIDING)) {
        return;
    }
    const uint16_t kind = baseSide ? 0 : GM_HIDEFACE_IN_PLANE;
    if (!crosses) {
        w.pic.out(gm_hideface_circle(shadow, &s.base, &s.direction, s.a, w.pic.eye, w.n, kind));
    } else if (w.cut()) {
        w.facetHiding();
    } else {
        // Both arcs join the same two points. Swapping the ends selects the other part of the base
        // circle when the eye is on the base side.
        const gm_point& from = baseSide ? ePlus : eMinus;
        const gm_point& to = baseSide ? eMinus : ePlus;
        w.pic.out(gm_hideface_arc(shadow, &s.base, &s.direction, &from, &to, w.pic.eye, w.step, kind));
        w.pic.out(gm_hideface_arc(shadow, &s.sphereCentre, &w.v, &eMinus, &ePlus, w.pic.eye, w.step, 0));
    }
}

} // namespace

int gm_ballsegment_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                              gm_model* shadow, int segments, double step)
{
    SegmentView w{};
    const int start = *index;
    if (!gmprim::takeRun(source, index, kSegmentPicNodes) || gm_ballsegment_read(source, start, &w.s) != 0 ||
        w.s.a <= gm_equpoint_tolerance()) {
        return -1;
    }
    w.pic = {eye, edges, shadow, {}};
    w.n = std::max(3, segments);
    w.step = step;
    w.v = gmprim::viewDirection(eye);
    // This needs the output and n set above, but not the view case.
    if (shadow && (w.s.flags & GM_BALLSEG_FACET_HIDING)) {
        w.facetHiding();
    }
    const double theta = gm_vector_angle(&w.v, &w.s.direction);
    const double at = gm_equangle_tolerance_rad();
    // Near the axis the cross product of v and D has no usable direction, so the oblique case,
    // which is built on it, must not be reached.
    if (theta <= at || theta >= GM_PI - at) {
        axialView(w, theta);
    } else if (std::fabs(theta - GM_PI_2) <= at) {
        sideView(w);
    } else {
        obliqueView(w, theta);
    }
    return w.pic.out.result();
}
