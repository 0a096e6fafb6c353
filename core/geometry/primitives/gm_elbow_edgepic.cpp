// The elbow's edge picture: plan, side and general views of the bend with their end rims and hiding
// faces; in the general view the far half of a tightly bent tube is hidden by its near half.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

// Draws one elbow as seen from an eye, as edges and as faces for hiding what lies behind it. The
// handler reads the record, and gm_elbow_view_prepare derives the frame, end angles and octant
// codes on which the other functions rely. The view then goes to one of three pictures: the bend
// plane seen flat on, edge-on or at a slant. The slanted picture walks the silhouettes first;
// where the inner one folds over, it splits the tube into a near and a far half and lets the near
// faces hide the far lines.
constexpr double kPicNarrowest = 0.0628318530717958;  // 3.6 degrees
constexpr double kPicWidest = 3.1328660073298185;     // 179.5 degrees
constexpr double kWalkStep = 0.17453292519943278;  // 10 degrees
constexpr double kWalkEnd = -0.017453292519943278; // 1 degree short of the last station
constexpr int kStepHalvings = 5;
constexpr double kNearSide = 0.08726646259971639;  // 5 degrees
// Lies beyond any angle: passed as it is for end 1 and negated for end 2, it makes the coverage
// tests in the rim writers succeed, so the general picture takes their half-rim branch.
constexpr double kFarRimAngle = 99999.9;

gm_point unitOf(const gm_point& v)
{
    gm_point u = v;
    gm_vector_normalize(&u);
    return u;
}

double angleOf(const gm_point& a, const gm_point& b)
{
    return gm_unitvector_angle(&a, &b);
}

// The caller also reverses c, which keeps c equal to dir2 x dir1. The exchange has to come before
// the end points, flag booleans and end angles are derived from the record.
void exchangeLegs(gm_elbow_view& w)
{
    std::swap(w.e.dir1, w.e.dir2);
    w.gamma = GM_PI - w.gamma;
    gm_flags_swap_bits(&w.e.flags, GM_ELBOW_END1_HIDDEN, GM_ELBOW_END2_HIDDEN);
    gm_flags_swap_bits(&w.e.flags, GM_ELBOW_END1_JOINED, GM_ELBOW_END2_JOINED);
    gm_flags_swap_bits(&w.e.flags, GM_ELBOW_END1_BACK, GM_ELBOW_END2_BACK);
}


// One end's rim: its centre, direction, hidden-part flag and the two quarter points K- and K+.
struct ElbowEnd {
    gm_point centre, dir;
    bool hidden;
    gm_point kMinus, kPlus;
};

ElbowEnd endOf(const gm_elbow_view& w, int which)
{
    ElbowEnd end;
    end.centre = which == 1 ? w.e1 : w.e2;
    end.dir = which == 1 ? w.e.dir1 : w.e.dir2;
    end.hidden = which == 1 ? w.h1 : w.h2;
    const gm_point across = crossNormalized(end.dir, w.c);
    end.kMinus = addScaled(end.centre, across, -w.r);
    end.kPlus = addScaled(end.centre, across, w.r);
    return end;
}

// Draws the rim from a to b and, with the hidden parts asked for, the rest in pen 98.
void rimArcs(gmprim::PictureOut& pic, const gm_elbow_view& w, const ElbowEnd& end, const gm_point& a, const gm_point& b,
             bool withHidden)
{
    pic.arc(w.e.pen, end.centre, end.dir, a, b);
    if (withHidden && end.hidden) {
        pic.arc(GM_PEN_HIDDEN, end.centre, end.dir, b, a);
    }
}

void fullRim(gmprim::PictureOut& pic, const gm_elbow_view& w, const ElbowEnd& end, uint16_t pen)
{
    pic.circle(pen, end.centre, end.dir, w.r);
}

// X and Y are the silhouette points of the rim, and the octant code tells how the end stands. At
// codes 3 to 5 end 1 faces the viewer and its whole rim is drawn unless the end is joined; at 0, 1
// and 7 it faces away and shows half. At 2 and 6 the rim is edge-on and both halves fall on one
// line, so no hidden half is drawn.
void writeEnd1Rim(const gm_elbow_view& w, gmprim::PictureOut& pic, const gm_point& x, const gm_point& y, double angle)
{
    const ElbowEnd end = endOf(w, 1);
    if (!w.v1) {
        if (w.code1 == 0) {
            rimArcs(pic, w, end, y, x, true);
        }
        return;
    }
    switch (w.code1) {
    case 0:
        w.side ? rimArcs(pic, w, end, y, x, true) : rimArcs(pic, w, end, end.kMinus, end.kPlus, true);
        break;
    case 1:
        rimArcs(pic, w, end, y, x, true);
        break;
    case 2:
        rimArcs(pic, w, end, y, x, false);
        break;
    case 3:
        w.f4 ? rimArcs(pic, w, end, y, x, true) : fullRim(pic, w, end, w.e.pen);
        break;
    case 4:
        if (!w.f4) {
            fullRim(pic, w, end, w.e.pen);
        } else if (!w.side) {
            rimArcs(pic, w, end, end.kMinus, end.kPlus, true);
        }
        break;
    case 5:
        w.f4 ? rimArcs(pic, w, end, x, y, true) : fullRim(pic, w, end, w.e.pen);
        break;
    case 6:
        rimArcs(pic, w, end, x, y, false);
        break;
    default:
        // In a side view the near part of the bend may cover this end. With beta1 = 120 and beta2
        // = -150 degrees the caller passes 150, which exceeds 120, and the half rim is drawn; with
        // beta1 = 160 it does not, and the rim appears in the hidden pen when asked for.
        if (angle > w.beta1) {
            rimArcs(pic, w, end, x, y, true);
        } else if (w.h1) {
            fullRim(pic, w, end, GM_PEN_HIDDEN);
        }
        break;
    }
}

// Mirrors end 1: this end faces the viewer at codes 7, 0 and 1 and faces away at 3 to 5, and the
// arcs run in the opposite order.
void writeEnd2Rim(const gm_elbow_view& w, gmprim::PictureOut& pic, const gm_point& x, const gm_point& y, double angle)
{
    const ElbowEnd end = endOf(w, 2);
    if (!w.v2) {
        if (w.code2 == 4) {
            rimArcs(pic, w, end, x, y, true);
        }
        return;
    }
    switch (w.code2) {
    case 0:
        if (!w.f8) {
            fullRim(pic, w, end, w.e.pen);
        } else if (!w.side) {
            rimArcs(pic, w, end, end.kMinus, end.kPlus, true);
        }
        break;
    case 1:
        w.f8 ? rimArcs(pic, w, end, x, y, true) : fullRim(pic, w, end, w.e.pen);
        break;
    case 2:
        rimArcs(pic, w, end, x, y, false);
        break;
    case 3:
        rimArcs(pic, w, end, x, y, true);
        break;
    case 4:
        w.side ? rimArcs(pic, w, end, x, y, true) : rimArcs(pic, w, end, end.kMinus, end.kPlus, true);
        break;
    case 5:
        if (angle <= w.beta2) {
            rimArcs(pic, w, end, y, x, true);
        } else if (w.h2) {
            fullRim(pic, w, end, GM_PEN_HIDDEN);
        }
        break;
    case 6:
        rimArcs(pic, w, end, y, x, false);
        break;
    default:
        w.f8 ? rimArcs(pic, w, end, y, x, true) : fullRim(pic, w, end, w.e.pen);
        break;
    }
}

// The choice code of an end's hiding face: > 0 the arc in the end's first order, < 0 in the other,
// 0 none.
int end1Choice(const gm_elbow_view& w)
{
    // Codes 2 and 6 give no face because the end is edge-on, and a joined end keeps one at code 0
    // alone. The values 3 and 4 stand for codes 0 and 4.
    switch (w.code1) {
    case 0:
        return 3;
    case 1:
    case 5:
        return w.f4 ? 0 : 1;
    case 3:
    case 7:
        return w.f4 ? 0 : -1;
    case 4:
        return w.f4 ? 0 : 4;
    default:
        return 0;
    }
}

int end2Choice(const gm_elbow_view& w)
{
    switch (w.code2) {
    case 0:
        return w.f8 ? 0 : 3;
    case 1:
    case 5:
        return w.f8 ? 0 : -1;
    case 3:
    case 7:
        return w.f8 ? 0 : 1;
    case 4:
        return 4;
    default:
        return 0;
    }
}

int writeEndHideface(const gm_elbow_view& w, gmprim::PictureOut& pic, int which, const gm_point& x, const gm_point& y)
{
    if (!pic.shadow) {
        return 0;
    }
    const ElbowEnd end = endOf(w, which);
    const int q = which == 1 ? end1Choice(w) : end2Choice(w);
    const int code = which == 1 ? w.code1 : w.code2;
    // True for an end that faces away from the viewer.
    const bool kind1 = which == 1 ? (code == 0 || code == 1 || code == 7) : (code == 3 || code == 4 || code == 5);
    if (q == 0) {
        return 0;
    }
    // End 1's first order runs from Y to X, end 2's from X to Y.
    const bool yFirst = (which == 1) == (q > 0);
    const gm_point& from = yFirst ? y : x;
    const gm_point& to = yFirst ? x : y;
    pic.out(gm_hideface_arc(pic.shadow, &end.centre, &end.dir, &from, &to, pic.eye, w.step, kind1 ? 1 : 0));
    return q;
}

void planPicture(const gm_elbow_view& w, gmprim::PictureOut& pic)
{
    const gm_point t1 = unitOf(sub(w.e1, w.m)), t2 = unitOf(sub(w.e2, w.m));
    const gm_point i1 = addScaled(w.m, t1, w.rho - w.r), i2 = addScaled(w.m, t2, w.rho - w.r);
    const gm_point o1 = addScaled(w.m, t1, w.rho + w.r), o2 = addScaled(w.m, t2, w.rho + w.r);
    if (pic.edges) {
        // The inner outline has radius rho - r. When the tube is about as thick as the bend radius
        // almost nothing is left, as with 60.3 - 60 = 0.3, and a negative value would lie past the
        // centre.
        if (w.rho - w.r > 0.5) {
            pic.arc(w.e.pen, w.m, w.c, i1, i2);
        }
        pic.arc(w.e.pen, w.m, w.c, o1, o2);
        if (w.e.flags & GM_ELBOW_AXIS) {
            pic.arc(GM_PEN_HIDE_REMOVED, w.m, w.c, w.e1, w.e2);
        }
        if (w.v1) {
            pic.arc(w.e.pen, w.e1, w.e.dir1, o1, i1);
        }
        if (w.v2) {
            pic.arc(w.e.pen, w.e2, w.e.dir2, i2, o2);
        }
    }
    if (pic.shadow) {
        std::vector<gm_point> inner = gmprim::arcPoints(w.m, w.c, i1, i2, w.step);
        const int m = static_cast<int>(inner.size());
        std::vector<gm_point> outer(inner.size());
        gm_poly_arc_n(&w.m, &w.c, &o1, &o2, m, outer.data());
        pic.out(gm_hideface_strip(pic.shadow, inner.data(), outer.data(), m, &w.c, pic.eye));
    }
}

// The bend plane is seen edge-on, so the tube shows as a band of height 2r between two copies of
// the centre line shifted by r along c. The points hc and hc2 are the extremes of the full circle
// across the picture.
void sidePicture(const gm_elbow_view& w, gmprim::PictureOut& pic)
{
    const gm_point rc = scale(w.c, w.r);
    const gm_point u1 = add(w.e1, rc), l1 = sub(w.e1, rc), u2 = add(w.e2, rc), l2 = sub(w.e2, rc);
    const gm_point mu = add(w.m, rc), ml = sub(w.m, rc);
    const gm_point hc = addScaled(w.m, w.h, w.rho), hc2 = addScaled(w.m, w.h, -w.rho);
    const double ang1 = w.beta2 < -GM_PI_2 ? -w.beta2 : GM_PI;
    const double ang2 = w.beta1 > -GM_PI_2 && w.beta1 < 0 ? -w.beta1 : 0;
    const bool towards = w.code1 == 7 && w.code2 == 1, away = w.code1 == 3 && w.code2 == 5;
    if (pic.edges) {
        writeEnd1Rim(w, pic, u1, l1, ang1);
        writeEnd2Rim(w, pic, u2, l2, ang2);
        pic.arc(w.e.pen, mu, w.c, u1, u2);
        pic.arc(w.e.pen, ml, w.c, l1, l2);
        if (w.e.flags & GM_ELBOW_AXIS) {
            pic.arc(GM_PEN_HIDE_REMOVED, w.m, w.c, w.e1, w.e2);
        }
        // The half cross-section where the bend runs straight towards or away from the viewer.
        if (towards) {
            pic.arc(w.e.pen, hc2, w.v, sub(hc2, rc), add(hc2, rc));
        } else if (away) {
            pic.arc(w.e.pen, hc, w.v, add(hc, rc), sub(hc, rc));
        }
    }
    if (!pic.shadow) {
        return;
    }
    const int q1 = writeEndHideface(w, pic, 1, u1, l1);
    const int q2 = writeEndHideface(w, pic, 2, u2, l2);
    gm_point from = u1, to = u2, lowFrom = l1, lowTo = l2;
    // When the near part of the bend covers an end, the band is cut at the turning point, hc2 for
    // end 1 or hc for end 2, so the faces describe the near part alone.
    if (w.code1 == 7 && w.beta1 > ang1) {
        from = add(hc2, rc);
        lowFrom = sub(hc2, rc);
    } else if (w.code2 == 5 && ang2 > w.beta2) {
        to = add(hc, rc);
        lowTo = sub(hc, rc);
    }
    std::vector<gm_point> upper = gmprim::arcPoints(mu, w.c, from, to, w.step);
    const int m = static_cast<int>(upper.size());
    std::vector<gm_point> lower(upper.size());
    gm_poly_arc_n(&ml, &w.c, &lowFrom, &lowTo, m, lower.data());
    pic.out(gm_hideface_strip(pic.shadow, upper.data(), lower.data(), m, nullptr, pic.eye));
    if (towards && q1 != 3 && q2 != 3) {
        const gm_point a = sub(hc2, rc), b = add(hc2, rc);
        pic.out(gm_hideface_arc(pic.shadow, &hc2, &w.v, &a, &b, pic.eye, w.step, 0));
    } else if (away && q1 != 4 && q2 != 4) {
        const gm_point a = add(hc, rc), b = sub(hc, rc);
        pic.out(gm_hideface_arc(pic.shadow, &hc, &w.v, &a, &b, pic.eye, w.step, 0));
    }
}

// The station of the general view at the silhouette-normal angle theta.
struct Station {
    double a;
    gm_point outer, inner;
};

// d lies in the picture plane and e is its projection into the bend plane. The section at e
// contains d, and as d is perpendicular to the line of sight, the points at plus and minus r along
// d are on the silhouettes. The station angle differs from theta: with gamma at 120 degrees, theta
// = 45 gives a of about 26.6.
Station silhouetteStation(const gm_elbow_view& w, double theta)
{
    const gm_point d = add(scale(w.h, std::cos(theta)), scale(w.g, std::sin(theta)));
    const gm_point e = crossNormalized(crossNormalized(w.c, d), w.c);
    double a = angleOf(e, w.h);
    if (theta < 0) {
        a = -a;
    }
    const gm_point pt = addScaled(w.m, e, w.rho);
    return {a, addScaled(pt, d, w.r), addScaled(pt, d, -w.r)};
}

// Seen at a slant, the centre line's circle becomes an ellipse with half axes rho and this value.
// At gamma = 120 degrees it is half of rho.
double minorAxis(const gm_elbow_view& w)
{
    return w.rho * std::sin(w.gamma - GM_PI_2);
}

bool innerSeen(const gm_elbow_view& w, bool folds, double a)
{
    return !folds || w.r <= gm_ellipse_curvature_radius(w.rho, minorAxis(w), a);
}

// theta1 or theta2 from an end's silhouette normal and its radius angle.
double endTheta(const gm_elbow_view& w, const gm_point& e, double beta)
{
    // The arcsine alone gives 0 to 90 degrees and beta supplies the quadrant: a sine of 0.5
    // becomes 150 for beta = 120 and -150 for beta = -120. The cap at 1.0 keeps rounding from
    // producing NaN.
    double theta = std::asin(std::min(1.0, std::fabs(dot(e, w.g))));
    if (std::fabs(beta) > GM_PI_2) {
        theta = GM_PI - theta;
    }
    return beta < 0 ? -theta : theta;
}

bool foldsAtAll(const gm_elbow_view& w)
{
    // The inner outline folds where the tube radius exceeds the ellipse's radius of curvature.
    // That radius is least at the end of the long axis, angle 0, so one test answers for the whole
    // line. With rho = 100 and gamma = 120 degrees it is 50 * 50 / 100 = 25: a tube radius of 30
    // folds, 20 does not.
    return w.r > gm_ellipse_curvature_radius(w.rho, minorAxis(w), 0);
}

// The general picture from the stations of the walk.
void generalPicture(const gm_elbow_view& w, gmprim::PictureOut& pic)
{
    double a[GM_ELBOW_MAX_STATIONS];
    gm_point outer[GM_ELBOW_MAX_STATIONS], inner[GM_ELBOW_MAX_STATIONS];
    int seen[GM_ELBOW_MAX_STATIONS];
    const int count = gm_elbow_silhouette_walk(&w, a, outer, inner, seen, GM_ELBOW_MAX_STATIONS);
    const int n = count - 1;
    const gm_point e1 = crossNormalized(w.e.dir1, w.v), e2 = crossNormalized(w.v, w.e.dir2);
    const bool first1 = w.code1 < 0 || w.code1 > 3, first2 = w.code2 < 1 || w.code2 > 4;
    // X is the outer and Y the inner silhouette point, exchanged at end 1 for codes 0 to 3 and at
    // end 2 for codes 1 to 4, to fit the arc orders of the rim writers.
    const gm_point x1 = addScaled(w.e1, e1, first1 ? w.r : -w.r), y1 = addScaled(w.e1, e1, first1 ? -w.r : w.r);
    const gm_point x2 = addScaled(w.e2, e2, first2 ? w.r : -w.r), y2 = addScaled(w.e2, e2, first2 ? -w.r : w.r);
    const bool allSeen = std::all_of(seen, seen + count, [](int s) { return s != 0; });
    if (allSeen) {
        pic.poly(w.e.pen, std::vector<gm_point>(inner, inner + count));
        pic.poly(w.e.pen, std::vector<gm_point>(outer, outer + count));
        if (pic.edges) {
            writeEnd1Rim(w, pic, x1, y1, kFarRimAngle);
            writeEnd2Rim(w, pic, x2, y2, -kFarRimAngle);
        }
        writeEndHideface(w, pic, 1, x1, y1);
        writeEndHideface(w, pic, 2, x2, y2);
        if (pic.shadow) {
            pic.out(gm_hideface_strip(pic.shadow, inner, outer, count, nullptr, pic.eye));
        }
        return;
    }

    // Faces of the half towards the viewer (negative station angles) and of the far half.
    gmk::ScopedModel nearFaces, farFaces;
    const bool forward = w.code1 >= 2 && w.code1 <= 5;
    int i = forward ? 0 : n;
    const int stepBy = forward ? 1 : -1;
    gm_point last = inner[i];
    // Remembers whether the last seen stretch was near, so that a run of folded stations joins the
    // same half as the face before it.
    bool marker = a[i] < 0;
    for (; forward ? i < n : i > 0; i += stepBy) {
        const int j = i + stepBy;
        const bool si = seen[i] != 0, sj = seen[j] != 0;
        if (si && sj) {
            marker = a[i] < 0 || a[j] < 0;
        } else if (si) {
            marker = a[i] < 0;
        } else if (sj) {
            marker = a[j] < 0;
        }
        const bool toNear = a[i] < 0 || a[j] < 0 || (!si && !sj && marker);
        gm_model* target = toNear ? &nearFaces.m : &farFaces.m;
        // Where an inner point is folded away the quad shrinks to a triangle on a seen inner
        // point. For seen = 1, 0, 0, 1 walked forward, the three faces use inner[0], inner[0] and
        // inner[3].
        if (si && sj) {
            pic.out(gm_hideface_quad(target, &inner[i], &outer[i], &outer[j], &inner[j], pic.eye));
            last = inner[j];
        } else if (si) {
            pic.out(gm_hideface_quad(target, &inner[i], &outer[i], &outer[j], nullptr, pic.eye));
            last = inner[i];
        } else if (sj) {
            pic.out(gm_hideface_quad(target, &inner[j], &outer[i], &outer[j], nullptr, pic.eye));
            last = inner[j];
        } else {
            pic.out(gm_hideface_quad(target, &last, &outer[i], &outer[j], nullptr, pic.eye));
        }
    }

    bool end1Written = false, end2Written = false;
    gmk::ScopedModel behind;
    if (pic.edges) {
        // farPic collects lines the near half may cover, among them the rims of ends facing away,
        // and nearShadow adds end faces to the near half. Neither writes to the final pictures
        // directly.
        gmprim::PictureOut farPic{pic.eye, &behind.m, nullptr, {}};
        gmprim::PictureOut nearShadow{pic.eye, nullptr, &nearFaces.m, {}};
        pic.poly(w.e.pen, std::vector<gm_point>(outer, outer + count));
        if (w.code1 >= 2 && w.code1 <= 6) {
            writeEnd1Rim(w, pic, x1, y1, kFarRimAngle);
        } else {
            writeEnd1Rim(w, farPic, x1, y1, kFarRimAngle);
        }
        if (w.code2 >= 3 && w.code2 <= 5) {
            writeEnd2Rim(w, farPic, x2, y2, -kFarRimAngle);
        } else {
            writeEnd2Rim(w, pic, x2, y2, -kFarRimAngle);
        }
        // These faces belong to the covering half and must be in nearFaces before it is copied and
        // used for hiding; the flag stops them from being written twice.
        if (w.code1 == 3) {
            writeEndHideface(w, nearShadow, 1, x1, y1);
            end1Written = true;
        }
        if (w.code2 == 1) {
            writeEndHideface(w, nearShadow, 2, x2, y2);
            end2Written = true;
        }
        for (int s = 0; s < n; ++s) {
            if (seen[s] && seen[s + 1]) {
                gmprim::PictureOut& into = (a[s] + a[s + 1]) / 2 < 0 ? pic : farPic;
                into.line(w.e.pen, inner[s], inner[s + 1]);
            }
        }
        // Within 5 degrees of the side view, with the stations next to both ends folded, one
        // straight line is drawn from one end's inner point to the other end's outer point.
        if (std::fabs(w.gamma - GM_PI_2) < kNearSide && n >= 2) {
            const bool foldedInside = !seen[1] && !seen[n - 1];
            if (w.code2 == 1 && foldedInside) {
                pic.line(w.e.pen, addScaled(w.e2, e2, -w.r), addScaled(w.e1, e1, w.r));
            } else if (w.code1 == 3 && foldedInside) {
                pic.line(w.e.pen, addScaled(w.e1, e1, -w.r), addScaled(w.e2, e2, w.r));
            }
        }
        pic.out(farPic.out.result());
        pic.out(nearShadow.out.result());
    }
    if (pic.shadow) {
        pic.out(gm_hideface_copy(pic.shadow, &nearFaces.m, 0, nullptr));
        pic.out(gm_hideface_copy(pic.shadow, &farFaces.m, 0, nullptr));
    }
    // The collected lines are compared with the near faces alone and then appended, unchanged if
    // there are no near faces. Using a separate model keeps lines already in edges out of the
    // comparison.
    if (pic.edges && behind.m.count > 0) {
        if (nearFaces.m.count > 0) {
            gm_edgepic_hide_init_shadow(&nearFaces.m, pic.eye);
            gm_hide_options options;
            gm_edgepic_hide_get_default_options(&options);
            options.tolerance1 = 0;
            options.tolerance2 = 100 * gm_equpoint_tolerance();
            if (gm_hide_context* ctx = gm_edgepic_hide_init(&behind.m, pic.eye, &options)) {
                gm_edgepic_hide_cmp(ctx, &nearFaces.m);
                pic.out(gm_edgepic_hide_get_result(ctx, &behind.m));
            }
        }
        pic.out(gm_model_append_model(pic.edges, &behind.m));
    }
    // An end not already put into nearFaces gets its hiding face now; without an edge picture that
    // means both ends.
    if (!end1Written) {
        gmprim::PictureOut shadowOnly{pic.eye, nullptr, pic.shadow, {}};
        writeEndHideface(w, shadowOnly, 1, x1, y1);
        pic.out(shadowOnly.out.result());
    }
    if (!end2Written) {
        gmprim::PictureOut shadowOnly{pic.eye, nullptr, pic.shadow, {}};
        writeEndHideface(w, shadowOnly, 2, x2, y2);
        pic.out(shadowOnly.out.result());
    }
}

} // namespace

int gm_angle_octant(double angle, double tol)
{
    // The wrap at 180 degrees is tested first, since the table would give 1 for -180 and 7 for
    // 180. After that the first limit above the angle decides: -1 radian stays below -tol and gets
    // code 3.
    if (angle > GM_PI - tol || angle < tol - GM_PI) {
        return 0;
    }
    const double limits[] = {-GM_PI_2 - tol, tol - GM_PI_2, -tol, tol, GM_PI_2 - tol, GM_PI_2 + tol};
    for (int code = 0; code < 6; ++code) {
        if (angle < limits[code]) {
            return code + 1;
        }
    }
    return 7;
}

// The record in view->e has to be filled beforehand, and its legs and flags may come back
// exchanged. That step settles c, from which the frame and then the end angles follow.
int gm_elbow_view_prepare(gm_elbow_view* view, const gm_eyeinfo* eye)
{
    gm_elbow_view& w = *view;
    const double tolA = gm_equangle_tolerance_rad();
    w.v = gmprim::viewDirection(eye);
    w.c = crossNormalized(w.e.dir2, w.e.dir1);
    w.gamma = angleOf(w.c, w.v);
    w.side = std::fabs(w.gamma - GM_PI_2) < tolA;
    w.plan = false;
    if (!w.side) {
        if (w.gamma < tolA) {
            w.c = scale(w.c, -1);
            w.plan = true;
            exchangeLegs(w);
        } else if (w.gamma > GM_PI - tolA) {
            w.plan = true;
        } else if (w.gamma < GM_PI_2) {
            w.c = scale(w.c, -1);
            exchangeLegs(w);
        }
    }
    w.f4 = (w.e.flags & GM_ELBOW_END1_JOINED) != 0;
    w.f8 = (w.e.flags & GM_ELBOW_END2_JOINED) != 0;
    w.h1 = (w.e.flags & GM_ELBOW_END1_BACK) != 0;
    w.h2 = (w.e.flags & GM_ELBOW_END2_BACK) != 0;
    w.v1 = (w.e.flags & GM_ELBOW_END1_HIDDEN) == 0;
    w.v2 = (w.e.flags & GM_ELBOW_END2_HIDDEN) == 0;
    w.r = w.e.diameter / 2;
    const gm_point up{eye->up[0], eye->up[1], eye->up[2]};
    // In the plan view v and c are parallel and their cross product has no direction, so the
    // picture's up vector takes the place of c.
    w.h = crossNormalized(w.v, w.plan ? up : w.c);
    w.k = crossNormalized(w.c, w.h);
    w.g = crossNormalized(w.h, w.v);
    gm_point_move_v(&w.e1, &w.e.point, &w.e.dir1, w.e.tangent);
    gm_point_move_v(&w.e2, &w.e.point, &w.e.dir2, w.e.tangent);
    w.alpha = angleOf(w.e.dir1, w.e.dir2);
    if (!(w.alpha >= kPicNarrowest && w.alpha <= kPicWidest) || !gmprim::isUnit(w.e.dir1) || !gmprim::isUnit(w.e.dir2)) {
        return -2;
    }
    w.rho = std::tan(w.alpha / 2) * w.e.tangent;
    if (!(w.rho >= gm_equpoint_tolerance())) {
        return -1;
    }
    w.w = crossNormalized(w.e.dir1, w.c);
    w.m = addScaled(w.e1, w.w, w.rho);
    w.beta1 = GM_PI - angleOf(w.h, w.w);
    if (angleOf(w.w, w.k) < GM_PI_2) {
        w.beta1 = -w.beta1;
    }
    // The arc sweeps 180 degrees minus alpha from end 1 to end 2. For alpha = 90 and beta1 = 120
    // degrees the sum is 210, brought back into range as -150.
    w.beta2 = GM_PI - w.alpha + w.beta1;
    if (w.beta2 > GM_PI) {
        w.beta2 = -(GM_2PI - w.beta2);
    }
    w.code1 = gm_angle_octant(w.beta1, tolA);
    w.code2 = gm_angle_octant(w.beta2, tolA);
    return 0;
}

// The arrays need room for two stations even if a smaller capacity is given. The ends are computed
// from the legs themselves, not by the walk, so the outlines meet the rims.
int gm_elbow_silhouette_walk(const gm_elbow_view* view, double* angles, gm_point* outer, gm_point* inner,
                             int* visible, int capacity)
{
    const gm_elbow_view& w = *view;
    capacity = std::max(2, capacity);
    const bool folds = foldsAtAll(w);
    const gm_point e1 = crossNormalized(w.e.dir1, w.v), e2 = crossNormalized(w.v, w.e.dir2);
    angles[0] = w.beta1;
    outer[0] = addScaled(w.e1, e1, w.r);
    inner[0] = addScaled(w.e1, e1, -w.r);
    visible[0] = innerSeen(w, folds, w.beta1) ? 1 : 0;
    const double theta2 = endTheta(w, e2, w.beta2);
    double theta = endTheta(w, e1, w.beta1);
    int n = 1;
    // The walk stops one short of the capacity, keeping room for end 2.
    while (n < capacity - 1) {
        double next = 0;
        Station s{};
        double step = kWalkStep;
        // Near the ellipse's short axis a small change of theta moves the station far. With gamma
        // = 120 degrees, going from theta 80 to 90 moves it from 70.6 to 90, so the step is halved
        // and theta 85 gives 80.1. After five halvings the step is taken whatever the result.
        for (int tries = 0; tries <= kStepHalvings; ++tries, step /= 2) {
            next = gm_angle_add(theta, step);
            s = silhouetteStation(w, next);
            if (gm_angle_diff(s.a, angles[n - 1]) <= kWalkStep) {
                break;
            }
        }
        if (gm_angle_diff(next, theta2) > kWalkEnd) {
            break;
        }
        angles[n] = s.a;
        visible[n] = innerSeen(w, folds, s.a) ? 1 : 0;
        outer[n] = s.outer;
        inner[n] = s.inner;
        theta = next;
        ++n;
    }
    angles[n] = w.beta2;
    outer[n] = addScaled(w.e2, e2, w.r);
    inner[n] = addScaled(w.e2, e2, -w.r);
    visible[n] = innerSeen(w, folds, w.beta2) ? 1 : 0;
    return n + 1;
}

int gm_elbow_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                        int segments, double step, int flags)
{
    gm_elbow_view w{};
    if (gm_elbow_read(source, index, &w.e) != 0) {
        return -1;
    }
    w.segments = segments;
    w.step = step;
    // Set before the view is prepared, which reads these bits into h1 and h2; the change stays in
    // the local copy and leaves the source nodes alone.
    if (flags & 0x01) {
        w.e.flags |= GM_ELBOW_END1_BACK | GM_ELBOW_END2_BACK;
    }
    if (gm_elbow_view_prepare(&w, eye) != 0) {
        return -1;
    }
    gmprim::PictureOut pic{eye, edges, shadow, {}};
    if (w.plan) {
        planPicture(w, pic);
    } else if (w.side) {
        sidePicture(w, pic);
    } else {
        generalPicture(w, pic);
    }
    return pic.out.result();
}
