// The edge picture of an arc face: its near and far arc edges, straight edges and silhouettes as the eye
// sees them, with the parts of the far edge that the band itself covers left out.
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

// Draws the outline of a cylinder strip from the eye's side and hands its facets on as hiding
// faces. The handler fills one BandView, turns the band so that its axis points towards the eye,
// and measures the ends of the arc as angles a1 and a2 from pv towards qv. Angles from 0 to pi are
// then the far side of the cylinder and those from pi to 2 pi the near side, which can cover the
// far one. silhouettes must run before farEdge, which reads the sil0 and sil1 it sets.
constexpr int kArcFacePicNodes = 5;
constexpr double kOneDegree = 0.017453292519943278;

struct BandView {
    gm_arcface_data f;
    gm_point v;
    double theta;
    double step;
    bool hidden;  // generator flag 0x01: covered parts in pen 98
    double at;    // angle tolerance
    double radius;
    gm_point cPlus, cMinus, sPlus, sMinus, ePlus, eMinus;
    gm_point pv, qv;  // unit(v x N), unit(N x pv)
    // a1 lies between 0 and 2 pi and a2 is not below a1, so a2 can pass 2 pi and even 3 pi: a
    // start at 300 degrees and an end at 60 give 300 and 420.
    double a1, a2;
    gm_point xPlus, xMinus, yPlus, yMinus;
    // side: the eye looks square to the axis. sil0 and sil1: the silhouette line at angle 0 (x) or
    // pi (y) has been drawn.
    bool side, sil0, sil1;
    gmprim::PictureOut pic;

    // The far edge's point at the angle phi from pv towards qv.
    gm_point farPoint(double phi) const
    {
        return addScaled(addScaled(cMinus, pv, radius * std::cos(phi)), qv, radius * std::sin(phi));
    }
    void farArc(uint16_t pen, const gm_point& from, const gm_point& to) { pic.arc(pen, cMinus, f.normal, from, to); }
    // The angle of the arc point p about the centre, from pv towards qv, 0 to 2 pi; a point a rounding
    // error short of a full turn lies at 0.
    double angleOf(const gm_point& p) const
    {
        constexpr double kRounding = 1e-9;
        const gm_point r = sub(p, f.centre);
        // Without the tolerance, an angle of -1e-12 would become almost 2 pi and move the point to
        // the other end of the range.
        const double a = std::atan2(dot(r, qv), dot(r, pv));
        return a < 0 ? (a > -kRounding ? 0 : a + GM_2PI) : a;
    }
};

void placeEdges(BandView& b)
{
    const double half = b.f.width / 2;
    b.cPlus = addScaled(b.f.centre, b.f.normal, half);
    b.cMinus = addScaled(b.f.centre, b.f.normal, -half);
    b.sPlus = addScaled(b.f.start, b.f.normal, half);
    b.sMinus = addScaled(b.f.start, b.f.normal, -half);
    b.ePlus = addScaled(b.f.end, b.f.normal, half);
    b.eMinus = addScaled(b.f.end, b.f.normal, -half);
}

void hideFacets(BandView& b)
{
    const std::vector<gm_point> u = gmprim::arcPoints(b.cPlus, b.f.normal, b.sPlus, b.ePlus, b.step);
    const std::vector<gm_point> l = gmprim::arcPoints(b.cMinus, b.f.normal, b.sMinus, b.eMinus, b.step);
    const size_t m = std::min(u.size(), l.size());
    for (size_t k = 0; k + 1 < m; ++k) {
        gm_point along;
        gm_unitvector_build(&u[k], &u[k + 1], &along);
        gm_point normal = crossNormalized(along, b.f.normal);
        // v points away from the eye, so a normal with a positive product faces away and is
        // reversed.
        if (dot(normal, b.v) > 0) {
            normal = scale(normal, -1);
        }
        b.pic.out(gm_hideface_header(b.pic.shadow, &u[k], &normal, 0));
        b.pic.out(gm_hideface_corners(b.pic.shadow, &u[k], &u[k + 1], &l[k + 1], &l[k]));
    }
}

void silhouettes(BandView& b)
{
    const uint16_t pen = b.f.silhouettePen;
    if (pen == GM_PEN_INVISIBLE) {
        return;
    }
    // The band passes angle 0 again when a2 exceeds 2 pi. If it just ends there and the end edge
    // is not drawn, the silhouette pen draws that edge instead.
    if (b.a2 > GM_2PI + b.at) {
        b.pic.line(pen, b.xMinus, b.xPlus);
        b.sil0 = true;
    } else if (b.f.endEdgePen == GM_PEN_INVISIBLE && std::fabs(b.a2 - GM_2PI) < b.at) {
        b.pic.line(pen, b.eMinus, b.ePlus);
    }
    // The band passes angle pi on its first turn, or at 3 pi on the next: 100 to 200 degrees does
    // so, 200 to 380 does not.
    if ((b.a1 < GM_PI - b.at && b.a2 > GM_PI + b.at) || b.a2 > 3 * GM_PI + b.at) {
        b.pic.line(pen, b.yMinus, b.yPlus);
        b.sil1 = true;
    } else if (b.f.startEdgePen == GM_PEN_INVISIBLE && std::fabs(b.a1 - GM_PI) < b.at) {
        b.pic.line(pen, b.sMinus, b.sPlus);
    }
}

// A straight edge whose near end the band may cover: drawn whole, or from where it comes out above the
// near edge (the covered rest in pen 98 when hidden edges are asked for).
void straightEdge(BandView& b, uint16_t pen, bool whole, const gm_point& plus, const gm_point& minus)
{
    if (pen == GM_PEN_INVISIBLE) {
        return;
    }
    if (whole) {
        b.pic.line(pen, minus, plus);
        return;
    }
    // Seen square to the axis, the near part hides the whole edge.
    if (b.side) {
        return;
    }
    const gm_point rel = sub(plus, b.cPlus);
    const gm_point across = addScaled(rel, b.pv, -dot(rel, b.pv));
    const double d = std::sqrt(dot(across, across));
    // z mirrors the edge's top to the near rim. The sight line through z meets the edge at w,
    // below which the band covers it. With d = 10 and an angle of 135 degrees between v and N, w
    // lies 20 below the top: a width of 30 leaves the lower 10 covered, a width of 15 nothing.
    const gm_point z = addScaled(plus, b.qv, -2 * d);
    gm_point w;
    gm_line_p_nearest_to_line(&plus, &b.f.normal, &z, &b.v, &w);
    if (std::sqrt(dist2(plus, w)) > b.f.width) {
        b.pic.line(pen, minus, plus);
    } else {
        b.pic.line(pen, w, plus);
        if (b.hidden) {
            b.pic.line(GM_PEN_HIDDEN, w, minus);
        }
    }
}

void farEdge(BandView& b)
{
    const uint16_t pl = b.f.minusArcPen;
    if (pl == GM_PEN_INVISIBLE) {
        return;
    }
    const double at = b.at, a1 = b.a1, a2 = b.a2;
    // The near part from y onwards: up to the end point if the band stops on the near side, up to
    // x if it runs on past 2 pi.
    if (b.sil1) {
        if (a2 > 3 * GM_PI + at || (a2 > GM_PI + at && a2 < GM_2PI + at)) {
            b.farArc(pl, b.yMinus, b.eMinus);
        } else if (b.sil0) {
            b.farArc(pl, b.yMinus, b.xMinus);
        }
    }
    if (a1 > GM_PI - at && a1 < GM_2PI - at) {
        b.farArc(pl, b.sMinus, b.sil0 ? b.xMinus : b.eMinus);
    }
    // The band lies wholly on the far side, with no near part in front of it, so its lower edge is
    // seen in full.
    if (a2 < GM_PI + at || (a2 < 3 * GM_PI + at && a1 > GM_2PI - at)) {
        b.farArc(pl, b.sMinus, b.eMinus);
        return;
    }
    if (a1 >= GM_PI - at && a2 <= GM_2PI + at) {
        return;
    }
    // How much of the far edge the near part of the band covers.
    const double s = b.radius * std::sin(b.theta - GM_PI_2), c = b.f.width * std::sin(GM_PI - b.theta);
    // In the picture s is half the height of the flattened circle and c the height of the width.
    // The far edge shows through the opening where sin(phi) > c / (2s): radius 10, width 10 and
    // theta 120 degrees give s = 5, c = 8.66, and so 60 to 120 degrees.
    const bool partial = 2 * s > c;
    const double lo = partial ? std::asin(c / (2 * s)) : 0, hi = partial ? GM_PI - lo : 0;
    auto raised = [&](double e) { return partial && hi > e ? hi : e; };
    auto lowered = [&](double g) { return partial && lo < g ? lo : g; };
    if (a2 >= 3 * GM_PI + at) {
        // The near side has a gap from a2 - 2 pi to a1, seen mirrored on the far edge. For 240 to
        // 560 degrees the gap shows 120 to 160, and an opening of 60 to 120 widens that to 60 to
        // 160.
        const double e = raised(4 * GM_PI - a2), f = lowered(GM_2PI - a1);
        if (e > f + kOneDegree) {
            const gm_point pf = b.farPoint(f), pe = b.farPoint(e);
            b.farArc(pl, pf, pe);
            if (b.hidden && b.sil0) {
                b.farArc(GM_PEN_HIDDEN, b.xMinus, pf);
            }
            if (b.hidden && b.sil1) {
                b.farArc(GM_PEN_HIDDEN, pe, b.yMinus);
            }
        }
        return;
    }
    if (a2 > GM_PI + at && a1 < GM_PI - at) {
        // The near part reaching a2 stands before the far angles from 2 pi - a2 on: for 30 to 250
        // degrees it begins at 110. There is no return here, as a band past 2 pi has a second far
        // piece below.
        const double e = raised(GM_2PI - a2);
        if (e > a1 + kOneDegree) {
            const gm_point pe = b.farPoint(e);
            b.farArc(pl, b.sMinus, pe);
            if (b.hidden && b.sil1) {
                b.farArc(GM_PEN_HIDDEN, pe, b.yMinus);
            }
        } else if (b.hidden && b.sil1) {
            b.farArc(GM_PEN_HIDDEN, b.sMinus, b.yMinus);
        }
    }
    if (a2 > GM_2PI + at && a1 < GM_2PI - at) {
        // Here the near part before 2 pi covers the far angles up to 2 pi - a1: for 300 to 450
        // degrees the edge comes out at 60 and is drawn to 90.
        const double g = lowered(GM_2PI - a1);
        if (a2 - GM_2PI - kOneDegree > g) {
            const gm_point pg = b.farPoint(g);
            b.farArc(pl, pg, b.eMinus);
            if (b.hidden && b.sil0) {
                b.farArc(GM_PEN_HIDDEN, b.xMinus, pg);
            }
        } else if (b.hidden && b.sil0) {
            b.farArc(GM_PEN_HIDDEN, b.xMinus, b.eMinus);
        }
    }
}

bool allInvisible(const gm_arcface_data& f)
{
    for (uint16_t p : {f.plusArcPen, f.minusArcPen, f.startEdgePen, f.endEdgePen, f.silhouettePen}) {
        if (p != GM_PEN_INVISIBLE) {
            return false;
        }
    }
    return true;
}

} // namespace

int gm_arcface_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                          gm_model* shadow, double step, int flags)
{
    // The braces clear sil0 and sil1, which silhouettes sets but does not reset.
    BandView b{};
    const int start = *index;
    if (!gmprim::takeRun(source, index, kArcFacePicNodes) || gm_arcface_read(source, start, &b.f) != 0) {
        return -1;
    }
    b.pic = {eye, edges, shadow, {}};
    b.step = step;
    b.hidden = flags & 0x01;
    b.at = gm_equangle_tolerance_rad();
    b.v = gmprim::viewDirection(eye);
    b.theta = gm_vector_angle(&b.v, &b.f.normal);
    b.radius = std::sqrt(dist2(b.f.start, b.f.centre));
    placeEdges(b);
    // Must return before pv is built, because v x N has no direction when the two are parallel.
    if (b.theta <= b.at || b.theta >= GM_PI - b.at) {
        // Along the axis only the nearer arc is seen.
        if (b.theta <= GM_PI_2) {
            b.pic.arc(b.f.minusArcPen, b.cMinus, b.f.normal, b.sMinus, b.eMinus);
        } else {
            b.pic.arc(b.f.plusArcPen, b.cPlus, b.f.normal, b.sPlus, b.ePlus);
        }
        return b.pic.out.result();
    }
    // Turned over so that N points towards the eye and U is the nearer edge.
    if (b.theta < GM_PI_2) {
        // Reversing N reverses the sense of the arc, so start and end change places along with
        // their pens, and the two arc pens change sides. placeEdges must then run again, as its
        // points still follow the old axis.
        b.f.normal = scale(b.f.normal, -1);
        b.theta = GM_PI - b.theta;
        std::swap(b.f.start, b.f.end);
        std::swap(b.f.plusArcPen, b.f.minusArcPen);
        std::swap(b.f.startEdgePen, b.f.endEdgePen);
        placeEdges(b);
    }
    if (shadow) {
        hideFacets(b);
    }
    // Tested after hideFacets, so a band with no drawn edge still hides what lies behind it.
    if (!edges || allInvisible(b.f)) {
        return b.pic.out.result();
    }
    b.pv = crossNormalized(b.v, b.f.normal);
    b.qv = crossNormalized(b.f.normal, b.pv);
    b.a1 = b.angleOf(b.f.start);
    b.a2 = b.angleOf(b.f.end);
    if (b.a2 < b.a1) {
        b.a2 += GM_2PI;
    }
    b.xPlus = addScaled(b.cPlus, b.pv, b.radius);
    b.xMinus = addScaled(b.cMinus, b.pv, b.radius);
    b.yPlus = addScaled(b.cPlus, b.pv, -b.radius);
    b.yMinus = addScaled(b.cMinus, b.pv, -b.radius);
    b.side = std::fabs(b.theta - GM_PI_2) < b.at;

    silhouettes(b);
    const double a1 = b.a1, a2 = b.a2, at = b.at;
    // A start on the far side is covered only if the band reaches its mirror angle 2 pi - a1. With
    // a1 at 60 degrees that is 300: an a2 of 250 leaves the edge whole, 320 does not. The end edge
    // is tested the same way.
    straightEdge(b, b.f.startEdgePen, a1 > GM_PI - at || a2 - GM_PI <= GM_PI - a1, b.sPlus, b.sMinus);
    straightEdge(b, b.f.endEdgePen, a2 < GM_2PI + at || a2 - GM_2PI >= GM_2PI - a1, b.ePlus, b.eMinus);
    b.pic.arc(b.f.plusArcPen, b.cPlus, b.f.normal, b.sPlus, b.ePlus);
    farEdge(b);
    return b.pic.out.result();
}
