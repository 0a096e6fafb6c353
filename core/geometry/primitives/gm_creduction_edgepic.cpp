// The edge picture of a circular reduction: the outer common tangents of the projected end rims, the
// end arcs between their contact points, and the outline or facets as hiding faces.
#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/primitives/gm_creduction_impl.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

// Draws a circular reduction as seen by the eye, with hiding faces when a shadow model is given.
// The entry function chooses between three ways: circles for a view along the axis, straight
// silhouette lines when an end is seen edge-on, and otherwise tangents to both rims. For the
// tangents the rims are projected into the eye plane as conics, and the contact points are carried
// back onto the end planes, where they bound the lines, arcs and faces. When no tangents are
// found, the circles of the axial view are drawn instead.
constexpr uint16_t kCredAxisPen = 97;
constexpr uint16_t kCredHiddenPen = 98;
constexpr double kCredOneDegree = 0.017453292519943278;
constexpr double kDegrees179 = 3.124139361069847;
constexpr double kCredHalfPi = 1.570796326794895;

struct CredView {
    gm_creduction_rec r;
    gm_point v;
    int n;
    double step;
    bool hiddenHalves;
    gmprim::PictureOut pic;

    bool has(uint16_t flag) const { return (r.flags & flag) != 0; }
};

void credFacetedFaces(CredView& s)
{
    // The mesh rings keep these facets in step with the mesh model; point 0 pairs with the last
    // point to close the ring.
    const gmcred::Rings rings = gmcred::meshRings(s.r, s.n);
    for (int i = 0; i < s.n; ++i) {
        const int j = i == 0 ? s.n - 1 : i - 1;
        s.pic.out(gm_hideface_quad(s.pic.shadow, &rings.first[j], &rings.first[i], &rings.second[i],
                                   &rings.second[j], s.pic.eye));
    }
}

// Also serves oblique views in which the rims have no outer tangents, as when one projected rim
// lies inside the other.
void axialPicture(CredView& s, double deltaA)
{
    const gm_creduction_rec& r = s.r;
    if (!s.has(GM_CREDUCTION_END1_HIDDEN)) {
        // An end shows when it is the nearer or the larger one. With r1 = 50 and r2 = 80 seen from
        // end 2, end 1 is covered and appears only in the hidden pen; seen from end 1, both are
        // drawn in the normal pen.
        if (deltaA < kCredHalfPi || r.r1 > r.r2) {
            s.pic.circle(r.pen, r.p1, r.n1, r.r1);
        } else if (s.hiddenHalves) {
            s.pic.circle(kCredHiddenPen, r.p1, r.n1, r.r1);
        }
    }
    if (!s.has(GM_CREDUCTION_END2_HIDDEN)) {
        if (deltaA > kCredHalfPi || r.r2 > r.r1) {
            s.pic.circle(r.pen, r.p2, r.n2, r.r2);
        } else if (s.hiddenHalves) {
            s.pic.circle(kCredHiddenPen, r.p2, r.n2, r.r2);
        }
    }
    if (!s.pic.shadow) {
        return;
    }
    if (s.has(GM_CREDUCTION_FACETED)) {
        // The larger end covers the whole picture, so it alone becomes the face. Its kind is 1
        // when it is the far end; equal radii take end 1.
        credFacetedFaces(s);
    } else if (r.r2 > r.r1) {
        s.pic.out(gm_hideface_circle(s.pic.shadow, &r.p2, &r.n2, r.r2, s.pic.eye, s.n, deltaA < kCredHalfPi ? 1 : 0));
    } else {
        s.pic.out(gm_hideface_circle(s.pic.shadow, &r.p1, &r.n1, r.r1, s.pic.eye, s.n, deltaA > kCredHalfPi ? 1 : 0));
    }
}

bool silhouetteRange(double delta)
{
    // Within a degree of the normal, the cross product of view and normal gives no dependable
    // direction.
    return delta > kCredOneDegree && delta < kDegrees179;
}

gm_point intoPlane(const gm_point& s, const gm_point& normal)
{
    // The double product drops the part of s along the normal and returns the rest at unit length.
    return crossNormalized(normal, crossNormalized(s, normal));
}

// One end's projected rim in the eye plane.
gm_conic projectedRim(const gm_eyeinfo* eye, const gm_point& p, double radius, const gm_point& s,
                      const gm_point& normal)
{
    // Two perpendicular radii of the rim. Projected along the view they become conjugate half
    // diameters, which together with the centre fix the ellipse.
    const gm_point a = addScaled(p, s, radius), c = addScaled(p, crossNormalized(s, normal), radius);
    gm_point pe, ae, ce;
    gm_point_trans_to_cs(&p, &eye->system, &pe);
    gm_point_trans_to_cs(&a, &eye->system, &ae);
    gm_point_trans_to_cs(&c, &eye->system, &ce);
    pe.z = ae.z = ce.z = 0;
    gm_conic e;
    gm_conic_init(&e, &pe, &ae, &ce);
    return e;
}

// A contact point in the eye plane taken back to the world and along the view onto an end plane.
gm_point ontoEnd(const CredView& s, const gm_point& q, const gm_point& p, const gm_point& normal)
{
    gm_point w, out;
    gm_point_trans_from_cs(&q, &s.pic.eye->system, &w);
    // The line along the view must cross the end plane, so ends seen edge-on have to be dealt with
    // before this is called.
    gm_line_plane_intersection(&w, &s.v, &p, &normal, &out);
    return out;
}

// Whether the arc of an end turned from the eye runs from qb to qa (1 when it does not).
int arcChoice(const gm_point& qa, const gm_point& qb, const gm_point& k)
{
    return dist2(qb, k) > dist2(qa, k) ? 0 : 1;
}

// An end's rim: full circle or half arc when it faces the eye, otherwise the arc between the contact
// points away from the eye; returns the choice of that arc (-1 when none was made).
int drawEnd(CredView& s, const gm_point& p, const gm_point& normal, double radius, bool faces, bool joined,
            const gm_point& a, const gm_point& b, const gm_point& qa, const gm_point& qb)
{
    const uint16_t pen = s.r.pen;
    if (faces) {
        if (joined) {
            s.pic.arc(pen, p, normal, b, a);
            if (s.hiddenHalves) {
                s.pic.arc(kCredHiddenPen, p, normal, a, b);
            }
        } else {
            s.pic.circle(pen, p, normal, radius);
        }
        return -1;
    }
    // k is the rim's reference point at one side of the view. If qa is 10 and qb 90 away from it,
    // the choice is 0 and the arc runs from qb to qa.
    const gm_point k = addScaled(p, crossNormalized(s.v, s.r.u), radius);
    const int choice = arcChoice(qa, qb, k);
    const gm_point& from = choice == 0 ? qb : qa;
    const gm_point& to = choice == 0 ? qa : qb;
    s.pic.arc(pen, p, normal, from, to);
    if (s.hiddenHalves) {
        s.pic.arc(kCredHiddenPen, p, normal, to, from);
    }
    return choice;
}

// The arc face of an end: kind 0 when it faces the eye, else kind 1.
void endArcFace(CredView& s, const gm_point& p, const gm_point& normal, double radius, bool faces, int choice,
                const gm_point& qa, const gm_point& qb)
{
    // No choice was made for an end that faces the eye or is hidden, so it is worked out here by
    // the same rule as in drawEnd.
    if (choice < 0) {
        choice = arcChoice(qa, qb, addScaled(p, crossNormalized(s.v, s.r.u), radius));
    }
    // An end turned away takes the same arc as was drawn: choice 0 runs from qb to qa. An end
    // facing the eye takes the opposite one, so choice 0 runs from qa to qb.
    const bool fromB = faces == (choice == 1);
    const gm_point& from = fromB ? qb : qa;
    const gm_point& to = fromB ? qa : qb;
    s.pic.out(gm_hideface_arc(s.pic.shadow, &p, &normal, &from, &to, s.pic.eye, s.step, faces ? 0 : 1));
}

// The quadrilateral face over a joined larger end: from the silhouette point nearer to qFirst.
void joinedEndFace(CredView& s, const gm_point& a, const gm_point& b, const gm_point& qFirst, const gm_point& qSecond)
{
    // Starting at the nearer point keeps the two sides of the quadrilateral from crossing.
    const bool bNearer = dist2(b, qFirst) <= dist2(a, qFirst);
    const gm_point& x = bNearer ? b : a;
    const gm_point& y = bNearer ? a : b;
    s.pic.out(gm_hideface_quad(s.pic.shadow, &x, &qFirst, &qSecond, &y, s.pic.eye));
}

} // namespace

int gm_creduction_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                             gm_model* shadow, int segments, double step, int flags)
{
    CredView s{};
    if (gm_creduction_read(source, index, &s.r) != 0) {
        return -1;
    }
    const gm_creduction_rec& r = s.r;
    s.v = gmprim::viewDirection(eye);
    s.n = gmcred::usableSegments(segments);
    s.step = step;
    s.hiddenHalves = (flags & 0x01) != 0;
    s.pic = gmprim::PictureOut{eye, edges, shadow, {}};
    const double tolA = gm_equangle_tolerance_rad();

    const double delta1 = gm_vector_angle(&s.v, &r.n1), delta2 = gm_vector_angle(&s.v, &r.n2);
    const double deltaA = gm_vector_angle(&s.v, &r.u);
    if (s.has(GM_CREDUCTION_AXIS)) {
        s.pic.line(kCredAxisPen, r.p1, r.p2);
    }
    // Beyond this test the view and the axis are at least a degree apart, so their cross product
    // below can be relied on.
    if (deltaA < kCredOneDegree || deltaA > kDegrees179) {
        axialPicture(s, deltaA);
        return s.pic.out.result();
    }

    gm_point s1{}, s2{};
    const bool has1 = silhouetteRange(delta1), has2 = silhouetteRange(delta2);
    if (has1) {
        s1 = crossNormalized(s.v, r.n1);
    }
    if (has2) {
        s2 = crossNormalized(s.v, r.n2);
    }
    // An end seen nearly along its normal borrows the silhouette direction of the other end, laid
    // into its own plane. When both are seen that way, the direction square to view and axis
    // serves for the two.
    if (has1 && !has2) {
        s2 = intoPlane(s1, r.n2);
    } else if (has2 && !has1) {
        s1 = intoPlane(s2, r.n1);
    } else if (!has1 && !has2) {
        const gm_point w = crossNormalized(s.v, r.u);
        s1 = intoPlane(w, r.n1);
        s2 = intoPlane(w, r.n2);
    }
    const gm_point a1 = addScaled(r.p1, s1, r.r1), b1 = addScaled(r.p1, s1, -r.r1);
    const gm_point a2 = addScaled(r.p2, s2, r.r2), b2 = addScaled(r.p2, s2, -r.r2);

    // A rim seen edge-on projects to a segment, and a line along the view does not cross its
    // plane. The silhouette points are therefore joined directly.
    if (std::fabs(delta1 - kCredHalfPi) < tolA || std::fabs(delta2 - kCredHalfPi) < tolA) {
        s.pic.line(r.pen, a1, a2);
        s.pic.line(r.pen, b1, b2);
        if (!s.has(GM_CREDUCTION_END1_HIDDEN)) {
            s.pic.arc(r.pen, r.p1, r.n1, b1, a1);
        }
        if (!s.has(GM_CREDUCTION_END2_HIDDEN)) {
            s.pic.arc(r.pen, r.p2, r.n2, b2, a2);
        }
        if (shadow && s.has(GM_CREDUCTION_FACETED)) {
            credFacetedFaces(s);
        } else if (shadow) {
            // When end 1 is the one seen edge-on, this product comes out as the reverse of the
            // view direction, so the face looks towards the eye.
            const gm_point normal = crossNormalized(s1, r.n1);
            s.pic.out(gm_hideface_header(shadow, &r.p1, &normal, 0));
            s.pic.out(gm_hideface_corners(shadow, &a1, &a2, &b2, &b1));
        }
        return s.pic.out.result();
    }

    const gm_conic e1 = projectedRim(eye, r.p1, r.r1, s1, r.n1);
    const gm_conic e2 = projectedRim(eye, r.p2, r.r2, s2, r.n2);
    const bool firstLarger = r.r1 > r.r2;
    gm_point ta, tb, tc, td;
    // The larger rim goes in first. The swapped outputs in the second call keep ta and tc on end 1
    // and tb and td on end 2 either way.
    const int rc = firstLarger ? gm_conic_outer_tangents(&e1, &e2, &ta, &tb, &tc, &td)
                               : gm_conic_outer_tangents(&e2, &e1, &tb, &ta, &td, &tc);
    if (rc != 0) {
        axialPicture(s, deltaA);
        return s.pic.out.result();
    }
    const gm_point q1a = ontoEnd(s, ta, r.p1, r.n1), q2a = ontoEnd(s, tb, r.p2, r.n2);
    const gm_point q1b = ontoEnd(s, tc, r.p1, r.n1), q2b = ontoEnd(s, td, r.p2, r.n2);

    s.pic.line(r.pen, q1a, q2a);
    s.pic.line(r.pen, q1b, q2b);
    // Both normals point from end 1 to end 2, so end 1 faces the eye when the view runs with its
    // normal, and end 2 when it runs against it.
    const bool faces1 = delta1 < kCredHalfPi, faces2 = delta2 > kCredHalfPi;
    int k1 = -1, k2 = -1;
    if (!s.has(GM_CREDUCTION_END1_HIDDEN)) {
        k1 = drawEnd(s, r.p1, r.n1, r.r1, faces1, s.has(GM_CREDUCTION_END1_JOINED), a1, b1, q1a, q1b);
    }
    if (!s.has(GM_CREDUCTION_END2_HIDDEN)) {
        k2 = drawEnd(s, r.p2, r.n2, r.r2, faces2, s.has(GM_CREDUCTION_END2_JOINED), a2, b2, q2a, q2b);
    }
    if (!shadow) {
        return s.pic.out.result();
    }
    if (s.has(GM_CREDUCTION_FACETED)) {
        credFacetedFaces(s);
        return s.pic.out.result();
    }
    s.pic.out(gm_hideface_quad(shadow, &q1a, &q2a, &q2b, &q1b, eye));
    if (s.has(GM_CREDUCTION_END2_JOINED) && r.r2 > r.r1) {
        joinedEndFace(s, a2, b2, q2a, q2b);
    }
    if (s.has(GM_CREDUCTION_END1_JOINED) && r.r1 > r.r2) {
        // The contact points are swapped compared with end 2, so that each quadrilateral follows
        // the direction in which the body face passes that end.
        joinedEndFace(s, a1, b1, q1b, q1a);
    }
    // A hidden end is not drawn but still gets its arc face; only a joined one goes without.
    if (!s.has(GM_CREDUCTION_END1_JOINED)) {
        endArcFace(s, r.p1, r.n1, r.r1, faces1, k1, q1a, q1b);
    }
    if (!s.has(GM_CREDUCTION_END2_JOINED)) {
        endArcFace(s, r.p2, r.n2, r.r2, faces2, k2, q2a, q2b);
    }
    return s.pic.out.result();
}
