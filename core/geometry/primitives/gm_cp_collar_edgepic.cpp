// The edge picture of a circular collar on a plane: the view along its axis, the side view with the
// fillets where it meets the plane, and the general view with its silhouette lines, duct end and foot
// curve (a circle, or the ellipse of a tilted collar); and the hiding faces of each.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

// Draws a circular collar standing on a plane and, when a shadow model is given, the faces that
// hide what lies behind it. The entry function at the end reads the record into a CpView, which
// the drawing functions share, and compares the view direction with the axis. A view along the
// axis goes to axialView; for other directions the silhouette points are built first and handed to
// the fillet side view, the plain side view or the general view. The straight flag must be set
// before a foot is drawn, because it chooses between circle and ellipse.
constexpr uint16_t kCpCollarAxisPen = 97;
constexpr uint16_t kHiddenPen = 98;
constexpr double kHalfPi = 1.570796326794895;
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kSteepest = 1.3962634015954623; // 80 degrees
constexpr int kMostFootPoints = 68;

struct CpView {
    gm_cp_collar_rec c;
    gm_point v;
    int n;
    double step;
    bool hiddenHalves;
    bool straight;
    gmprim::PictureOut pic;

    bool has(uint16_t flag) const { return (c.flags & flag) != 0; }

    // The parameter angle of a foot point X on the ellipse, from M towards m about N. The angle of the
    // point with its major part shrunk to the minor radius: the polar angle of X itself would put the
    // ends of a foot arc beside the points it should join.
    double beta(const gm_point& x) const
    {
        // With ratio 0.5 and half axes 2 and 1, the point at parameter 45 degrees lies at (1.414,
        // 0.707). Shrinking its major part gives (0.707, 0.707), so 45 degrees again, where the
        // polar angle would be 26.6.
        const gm_point d = sub(x, c.foot);
        const gm_point onCircle = addScaled(scale(c.major, dot(d, c.major) * c.ratio), c.minor, dot(d, c.minor));
        return gm_angle_around(&c.major, &c.minor, &onCircle);
    }
    // The foot from x1 to x2 counter-clockwise about N.
    void footArc(uint16_t pen, const gm_point& x1, const gm_point& x2)
    {
        if (straight) {
            pic.arc(pen, c.foot, c.normal, x1, x2);
        } else {
            double from = beta(x1), to = beta(x2);
            // The arc must run forwards, so an end angle at or below the start gets a full turn:
            // 5.5 to 0.5 becomes 5.5 to 6.783. Equal angles give the whole ellipse.
            if (to <= from) {
                to += kTwoPi;
            }
            pic.out(gm_edgepic_ellipse(pic.edges, pen, &c.foot, &c.normal, &c.majorVector, from, to, c.ratio));
        }
    }
    // The whole foot; a circle takes the given normal (the axis or the plane's).
    void wholeFoot(uint16_t pen, const gm_point& circleNormal)
    {
        if (straight) {
            pic.circle(pen, c.foot, circleNormal, c.r);
        } else {
            pic.out(gm_edgepic_ellipse(pic.edges, pen, &c.foot, &c.normal, &c.majorVector, 0, kTwoPi, c.ratio));
        }
    }
    void ductArc(uint16_t pen, const gm_point& from, const gm_point& to) { pic.arc(pen, c.duct, c.axis, from, to); }
};

// Makes one quadrilateral per segment between the ring of the duct end and that of the foot. Point
// 0 pairs with point n - 1, which closes the ring: with 12 segments the first facet uses points 11
// and 0. Callers check for a shadow model first.
void facetedFaces(CpView& s)
{
    std::vector<gm_point> end, foot;
    gm_cp_collar_rings(s.c, s.n, &end, &foot);
    for (int i = 0; i < s.n; ++i) {
        const int j = i == 0 ? s.n - 1 : i - 1;
        s.pic.out(gm_hideface_quad(s.pic.shadow, &end[j], &end[i], &foot[i], &foot[j], s.pic.eye));
    }
}

// Seen along the axis: the duct end from its side, the whole foot from the plane's side.
void axialView(CpView& s, double alpha)
{
    const gm_cp_collar_rec& c = s.c;
    // The axis runs from the duct end to the foot, so a view within 90 degrees of it meets the
    // duct end first.
    const bool fromDuct = alpha < kHalfPi;
    if (fromDuct && !s.has(GM_CP_COLLAR_END_HIDDEN)) {
        s.pic.circle(c.pen, c.duct, c.axis, c.r);
    } else if (!fromDuct && !s.has(GM_CP_COLLAR_FOOT_HIDDEN)) {
        s.wholeFoot(c.pen, c.axis);
    }
    if (!s.pic.shadow || s.has(GM_CP_COLLAR_FACETED)) {
        return;
    }
    gm_point centre = fromDuct ? c.duct : c.foot;
    // Seen along the axis a tilted foot still looks like a circle of radius r, so a circle square
    // to the axis can hide in its place. Its centre moves along the axis to the level of
    // majorPoint.
    if (!fromDuct && !s.straight) {
        gm_line_p_nearest_to_p(&c.duct, &c.axis, &c.majorPoint, &centre);
    }
    s.pic.out(gm_hideface_circle(s.pic.shadow, &centre, &c.axis, c.r, s.pic.eye, s.n, 0));
}

// The silhouette points on the duct end (s1, s2) and on the foot (t1, t2).
struct Silhouette {
    gm_point side;
    gm_point s1, s2, t1, t2;
};

// The side view with fillets of length L between the collar's outline and the plane's trace.
void filletSideView(CpView& s, const Silhouette& q)
{
    const gm_cp_collar_rec& c = s.c;
    const double tol = gm_equpoint_tolerance();
    const uint16_t pen = c.pen;
    if (!s.has(GM_CP_COLLAR_END_HIDDEN)) {
        s.ductArc(pen, q.s2, q.s1);
    }
    gm_point u1, u2;
    gm_unitvector_build(&q.s1, &q.t1, &u1);
    gm_unitvector_build(&q.s2, &q.t2, &u2);
    // A silhouette line counts only when it runs from the duct end along the axis to the plane.
    // Where the plane cuts behind the duct end the line points the other way, and that side gets
    // no fillet.
    bool c1 = dot(c.axis, u1) > 0, c2 = dot(c.axis, u2) > 0;
    const double d1 = std::sqrt(dist2(q.t1, q.s1)), d2 = std::sqrt(dist2(q.t2, q.s2));
    const gm_point w = crossNormalized(s.v, c.normal);
    // w is the direction of the plane's trace in the picture. The corner between outline and trace
    // measures pi - phi on side 1 and phi on side 2; both are 90 degrees for a straight collar.
    const double phi = gm_vector_angle(&c.axis, &w);
    std::vector<gm_point> outline; // at most 8 points

    if (d1 <= tol || !c1) {
        c1 = false;
        outline.push_back(q.t1);
    } else {
        // A fillet longer than the outline line is cut to it: length 20 on a line of 15 gives l1 =
        // 15, and the arc starts at s1 with no straight piece.
        const bool clipped = c.fillet >= d1 - tol;
        const double l1 = clipped ? d1 : c.fillet;
        // An arc touching both legs of a corner at distance l has radius l times the tangent of
        // half the corner angle. With l1 = 10 and phi = 60 degrees this is 17.32, and the same
        // length on side 2 gives 10 * tan 30 = 5.77.
        const double k1 = l1 * std::tan((kPi - phi) / 2);
        outline.push_back(q.s1);
        if (!clipped) {
            outline.push_back(addScaled(q.s1, c.axis, d1 - l1));
            s.pic.line(pen, q.s1, outline.back());
        }
        const gm_point centre = addScaled(outline.back(), q.side, k1);
        gm_point mid;
        gm_point_move_p(&mid, &centre, &q.t1, k1);
        outline.push_back(mid);
        outline.push_back(addScaled(q.t1, w, l1));
        const size_t n = outline.size();
        // Counted from the end because a clipped outline holds one point fewer; the last three are
        // still the upper touching point, the middle and the foot end.
        s.pic.arc3p(pen, outline[n - 3], outline[n - 2], outline[n - 1]);
    }

    if (d2 <= tol || !c2) {
        c2 = false;
        if (!c1 && !s.has(GM_CP_COLLAR_FOOT_HIDDEN)) {
            s.pic.line(pen, q.t1, q.t2);
        }
    } else {
        const bool clipped = c.fillet >= d2 - tol;
        const double l2 = clipped ? d2 : c.fillet;
        const double k2 = l2 * std::tan(phi / 2);
        // Side 2 is walked from the plane up to the duct end, so that its points continue the loop
        // begun on side 1.
        const gm_point g2 = addScaled(q.t2, w, -l2);
        s.pic.line(pen, outline.back(), g2);
        outline.push_back(g2);
        const gm_point w2 = clipped ? q.s2 : addScaled(q.s2, c.axis, d2 - l2);
        const gm_point centre = addScaled(w2, q.side, -k2);
        gm_point mid;
        gm_point_move_p(&mid, &centre, &q.t2, k2);
        outline.push_back(mid);
        if (!clipped) {
            outline.push_back(w2);
            s.pic.line(pen, q.s2, w2);
        }
        outline.push_back(q.s2);
        s.pic.arc3p(pen, g2, mid, w2);
    }

    if (!s.pic.shadow) {
        return;
    }
    // The outline serves as a face only when both sides reach the plane; otherwise it lacks at
    // least one corner of the duct end.
    if (s.has(GM_CP_COLLAR_FACETED)) {
        facetedFaces(s);
    } else if (c1 && c2) {
        const gm_point towardsEye = scale(s.v, -1);
        s.pic.out(gm_hideface_header(s.pic.shadow, &q.s1, &towardsEye, 0));
        s.pic.out(gm_hideface_points(s.pic.shadow, outline.data(), static_cast<int>(outline.size())));
    }
}

// The side view without fillets: the outline quadrilateral and the near halves of both rims.
void plainSideView(CpView& s, const Silhouette& q)
{
    const uint16_t pen = s.c.pen;
    s.pic.line(pen, q.s2, q.t2);
    s.pic.line(pen, q.s1, q.t1);
    if (!s.has(GM_CP_COLLAR_END_HIDDEN)) {
        s.ductArc(pen, q.s2, q.s1);
    }
    if (!s.has(GM_CP_COLLAR_FOOT_HIDDEN)) {
        s.footArc(pen, q.t2, q.t1);
    }
    if (!s.pic.shadow) {
        return;
    }
    if (s.has(GM_CP_COLLAR_FACETED)) {
        facetedFaces(s);
        return;
    }
    const gm_point towardsEye = scale(s.v, -1);
    s.pic.out(gm_hideface_header(s.pic.shadow, &q.s1, &towardsEye, 0));
    s.pic.out(gm_hideface_corners(s.pic.shadow, &q.s1, &q.s2, &q.t2, &q.t1));
}

// The view from the remaining directions. With obliqueSide the duct end is seen edge-on while the
// tilted foot is not, so that end is drawn as one line and gets no hiding face.
void generalView(CpView& s, const Silhouette& q, double alpha, bool obliqueSide)
{
    const gm_cp_collar_rec& c = s.c;
    const uint16_t pen = c.pen;
    const bool throughPlane = gm_vector_angle(&s.v, &c.normal) > kHalfPi;
    s.pic.line(pen, q.s1, q.t1);
    s.pic.line(pen, q.s2, q.t2);
    if (!s.has(GM_CP_COLLAR_FOOT_HIDDEN)) {
        if (throughPlane) {
            s.wholeFoot(s.has(GM_CP_COLLAR_FOOT_BEHIND) ? kHiddenPen : pen, c.normal);
        } else {
            s.footArc(pen, q.t2, q.t1);
            if (s.hiddenHalves) {
                s.footArc(kHiddenPen, q.t1, q.t2);
            }
        }
    }
    const bool fromDuct = alpha < kHalfPi;
    if (!s.has(GM_CP_COLLAR_END_HIDDEN)) {
        if (obliqueSide) {
            s.pic.line(pen, q.s1, q.s2);
        } else if (fromDuct && !s.has(GM_CP_COLLAR_END_JOINED)) {
            s.pic.circle(pen, c.duct, c.axis, c.r);
        } else {
            // A joined end facing the eye also comes here, but gets no hidden half even when those
            // are asked for.
            s.ductArc(pen, q.s2, q.s1);
            if (!fromDuct && s.hiddenHalves) {
                s.ductArc(kHiddenPen, q.s1, q.s2);
            }
        }
    }

    gm_model* shadow = s.pic.shadow;
    if (!shadow) {
        return;
    }
    if (s.has(GM_CP_COLLAR_FACETED)) {
        facetedFaces(s);
        return;
    }
    const gm_eyeinfo* eye = s.pic.eye;
    // This covers the area between the silhouette lines; the faces below add the parts of duct end
    // and foot that bulge past it.
    s.pic.out(gm_hideface_quad(shadow, &q.t1, &q.s1, &q.s2, &q.t2, eye));
    if (!obliqueSide) {
        s.pic.out(gm_hideface_arc(shadow, &c.duct, &c.axis, fromDuct ? &q.s1 : &q.s2, fromDuct ? &q.s2 : &q.s1, eye,
                                  s.step, fromDuct ? 0 : 1));
    }
    const gm_point& from = throughPlane ? q.t1 : q.t2;
    const gm_point& to = throughPlane ? q.t2 : q.t1;
    const uint16_t kind = throughPlane ? 0 : 1;
    if (s.straight) {
        s.pic.out(gm_hideface_arc(shadow, &c.foot, &c.normal, &from, &to, eye, s.step, kind));
        return;
    }
    double a1 = s.beta(from), a2 = s.beta(to);
    if (a2 <= a1) {
        a2 += kTwoPi;
    }
    gm_point points[kMostFootPoints];
    const int count = gm_poly_ellipse_nmax(&c.foot, &c.normal, &c.majorVector, a1, a2, c.ratio, s.step, points,
                                           kMostFootPoints);
    if (count >= 3) {
        s.pic.out(gm_hideface_polygon(shadow, points, count, &c.normal, eye, kind));
    }
}

} // namespace

int gm_cp_collar_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                            gm_model* shadow, int segments, double step, int flags)
{
    CpView s{};
    if (gm_cp_collar_read(source, index, &s.c) != 0) {
        return -1;
    }
    gm_cp_collar_rec& c = s.c;
    c.genFlags = static_cast<uint16_t>(flags);
    gm_cp_collar_oblique_ellipse(&c);
    s.v = gmprim::viewDirection(eye);
    s.n = gm_cp_collar_segments(segments);
    s.step = step;
    s.hiddenHalves = (flags & 0x01) != 0;
    s.pic = gmprim::PictureOut{eye, edges, shadow, {}};
    const double tolA = gm_equangle_tolerance_rad();
    const double tol = gm_equpoint_tolerance();

    if (s.has(GM_CP_COLLAR_AXIS)) {
        s.pic.line(kCpCollarAxisPen, c.duct, c.foot);
    }
    const double alpha = gm_vector_angle(&s.v, &c.axis);
    s.straight = c.theta < tolA || c.theta > kPi - tolA;
    // Tilts near 180 degrees already count as straight, so this refuses those from 80 up to there.
    // At 80 degrees the foot ellipse is 1 / cos 80 = 5.76 times as long as it is wide.
    if (!s.straight && c.theta > kSteepest) {
        return -1;
    }
    if (alpha <= tolA || alpha >= kPi - tolA) {
        axialView(s, alpha);
        return s.pic.out.result();
    }
    // With facets and no edges wanted the silhouette plays no part, so it is not built.
    if (shadow && !edges && s.has(GM_CP_COLLAR_FACETED)) {
        facetedFaces(s);
        return s.pic.out.result();
    }

    Silhouette q{};
    // This cross product vanishes when the view runs along the axis, which is why the axial case
    // has to return earlier.
    q.side = crossNormalized(s.v, c.axis);
    q.s1 = addScaled(c.duct, q.side, c.r);
    q.s2 = addScaled(c.duct, q.side, -c.r);
    gm_line_plane_intersection(&q.s1, &c.axis, &c.foot, &c.normal, &q.t1);
    gm_line_plane_intersection(&q.s2, &c.axis, &c.foot, &c.normal, &q.t2);

    const bool across = std::fabs(alpha - kHalfPi) <= tolA;
    // A straight collar needs only a view square to its axis. A tilted one must be seen along the
    // minor axis of its foot, the one direction in which duct end and plane both appear edge-on.
    const bool sideView = s.straight ? across : gm_vector_are_parallel(&s.v, &c.minor, tolA) != 0;
    if (sideView && c.fillet > 10 * tol) {
        filletSideView(s, q);
    } else if (sideView) {
        plainSideView(s, q);
    } else {
        generalView(s, q, alpha, !s.straight && across);
    }
    return s.pic.out.result();
}
