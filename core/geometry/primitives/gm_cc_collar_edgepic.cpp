// The edge picture of a circular collar on a duct: its outline lines, rim and foot as the eye sees them,
// in the view along the duct, the side view with its foot fillets, or a general view.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

constexpr int kCcCollarPicNodes = 5;
constexpr double kTwoDegrees = 0.034906585039886556;

struct CollarView {
    gm_cc_collar_data c;
    gm_point v;
    double thetaB;
    double rb;
    double step;
    double at;
    gm_point w, k1, k2, l1, l2, nc;
    gm_point dm; // the duct axis turned away from W
    double beta;
    gmprim::PictureOut pic;

    bool has(uint16_t flag) const { return c.flags & flag; }
    const gm_point& db() const { return c.branchDirection; }
    void rimCircle(uint16_t pen) { pic.circle(pen, c.branchPoint, db(), rb); }
    void rimArc(uint16_t pen, const gm_point& from, const gm_point& to) { pic.arc(pen, c.branchPoint, db(), from, to); }

    // The rim in the main-axis and general views: whole when seen from the rim side and free, else the
    // half from K2 to K1 and the other half dashed when asked for.
    void rimSeenFromAside()
    {
        if (has(GM_COLLAR_RIM_HIDDEN)) {
            return;
        }
        if (thetaB >= GM_PI_2 && !has(GM_COLLAR_RIM_JOINED)) {
            rimCircle(c.pen);
            return;
        }
        rimArc(c.pen, k2, k1);
        if (has(GM_COLLAR_RIM_DASHED)) {
            rimArc(GM_PEN_HIDDEN, k1, k2);
        }
    }
    // The half-disc of the rim as hiding face, unless the rim is joined.
    void hideRimHalf()
    {
        if (has(GM_COLLAR_RIM_JOINED)) {
            return;
        }
        const bool duct = thetaB < GM_PI_2;
        pic.out(gm_hideface_arc(pic.shadow, &c.branchPoint, &db(), duct ? &k2 : &k1, duct ? &k1 : &k2, pic.eye, step,
                                duct ? GM_HIDEFACE_IN_PLANE : 0));
    }
    // The points of the rim arc from `from` to `to` moved along Db onto the duct.
    std::vector<gm_point> footArc(const gm_point& from, const gm_point& to) const
    {
        std::vector<gm_point> points = gmprim::arcPoints(c.branchPoint, db(), from, to, step);
        for (gm_point& p : points) {
            p = gm_cc_collar_onto_duct(c, p);
        }
        return points;
    }
};

void mainAxisView(CollarView& s)
{
    const bool side = std::fabs(s.thetaB - GM_PI_2) < s.at;
    s.pic.line(s.c.pen, s.l1, s.k1);
    s.pic.line(s.c.pen, s.l2, s.k2);
    if (side) {
        if (!s.has(GM_COLLAR_RIM_HIDDEN)) {
            s.rimArc(s.c.pen, s.k2, s.k1);
        }
    } else {
        s.rimSeenFromAside();
    }
    if (s.pic.shadow) {
        s.pic.out(gm_hideface_quad(s.pic.shadow, &s.l1, &s.k1, &s.k2, &s.l2, s.pic.eye));
        s.hideRimHalf();
    }
}

// One corner of the side view: the fillet between the duct outline (along `along`) and the collar's
// outline (along Db) at the foot point l.
struct Corner {
    gm_point u, v, m; // fillet start on the duct, end on the collar, and its middle
};

Corner corner(const CollarView& s, const gm_point& l, const gm_point& along, double t, double g)
{
    Corner c{};
    c.u = addScaled(l, along, t);
    c.v = addScaled(l, s.db(), t);
    gm_point mid, gp;
    gm_point_copy_mid(&mid, &c.u, &c.v);
    gm_point_move_p(&gp, &l, &mid, g);
    gm_point_move_p(&c.m, &gp, &l, std::sqrt(dist2(gp, c.u)));
    return c;
}

void sideView(CollarView& s)
{
    const double d1 = std::sqrt(dist2(s.l1, s.k1));
    const double t1 = std::min(s.c.fillet, d1);
    const double g1 = t1 / std::cos((GM_PI - s.beta) / 2);
    double d2 = d1, t2 = t1, g2 = g1;
    if (std::fabs(s.beta - GM_PI_2) >= kTwoDegrees) {
        d2 = std::sqrt(dist2(s.l2, s.k2));
        t2 = std::min(s.c.fillet, d2);
        g2 = t2 / std::cos(s.beta / 2);
    }
    const Corner c1 = corner(s, s.l1, scale(s.dm, -1), t1, g1);
    const Corner c2 = corner(s, s.l2, s.dm, t2, g2);
    const uint16_t pen = s.c.pen;
    if (d1 > t1 + 1.0) {
        s.pic.line(pen, c1.v, s.k1);
    }
    if (d2 > t2 + 1.0) {
        s.pic.line(pen, c2.v, s.k2);
    }
    if (!s.has(GM_COLLAR_FOOT_HIDDEN)) {
        s.pic.arc3p(pen, c1.u, c1.m, c1.v);
        s.pic.arc3p(pen, c2.u, c2.m, c2.v);
        s.pic.poly(pen, s.footArc(s.k2, s.k1));
    }
    if (!s.has(GM_COLLAR_RIM_HIDDEN)) {
        s.rimArc(pen, s.k2, s.k1);
    }
    if (!s.pic.shadow) {
        return;
    }
    const gm_point down = scale(s.db(), -0.05 * s.c.mainDiameter);
    std::vector<gm_point> points{s.l2, s.k2, s.k1, c1.v};
    if (std::sqrt(dist2(c1.v, c1.u)) > 0.1) {
        points.push_back(c1.u);
    }
    points.push_back(add(c1.u, down));
    points.push_back(add(c2.u, down));
    if (std::sqrt(dist2(c2.u, c2.v)) > 0.1) {
        points.push_back(c2.u);
    }
    points.push_back(c2.v);
    const gm_point ref = addScaled(s.c.branchPoint, s.v, -0.1 * s.rb);
    s.pic.out(gm_hideface_header(s.pic.shadow, &ref, &s.nc, 0));
    s.pic.out(gm_hideface_points(s.pic.shadow, points.data(), static_cast<int>(points.size())));
}

// Splits the foot's first half A at the plane through M with normal p2 (towards the eye): A keeps the
// part in front, B takes the rest and continues without a gap. Crossings are put onto the duct's
// outline line (h, Dm).
void splitFoot(const CollarView& s, const gm_point& p2, const gm_point& h, std::vector<gm_point>& a,
               std::vector<gm_point>& b)
{
    const double lineTol = gm_module_state_ptr()->lineTol;
    const gm_point& m = s.c.mainPoint;
    auto inFront = [&](const gm_point& p) { return dot(p2, sub(p, m)) >= -lineTol; };
    auto dist = [&](const gm_point& p) { return std::fabs(dot(p2, sub(p, m))); };
    auto onOutline = [&](const gm_point& from, const gm_point& to) {
        const double df = dist(from), dt = dist(to);
        const gm_point x = addScaled(from, sub(to, from), df / (df + dt));
        gm_point out;
        gm_line_p_nearest_to_p(&h, &s.c.mainDirection, &x, &out);
        return out;
    };
    const double tt = std::min(s.rb / 1000, 0.1);
    const int count = static_cast<int>(a.size());
    int first = 0;
    while (first < count && !inFront(a[first])) {
        ++first;
    }
    if (first >= count - 1) {
        b.insert(b.end(), a.begin() + 1, a.end());
        a.clear();
        return;
    }
    if (first > 0 && dist(a[first]) > tt) {
        if (dist(a[first - 1]) <= tt) {
            --first;
        } else {
            a.insert(a.begin() + first, onOutline(a[first - 1], a[first]));
        }
    }
    int last = static_cast<int>(a.size()) - 1;
    int e = first;
    for (int i = last; i > first; --i) {
        if (inFront(a[i])) {
            e = i;
            break;
        }
    }
    if (e < last && dist(a[e]) > tt) {
        if (dist(a[e + 1]) <= tt) {
            ++e;
        } else {
            a.insert(a.begin() + e + 1, onOutline(a[e + 1], a[e]));
            ++e;
            ++last;
        }
    }
    if (e < last) {
        b.insert(b.begin(), a.begin() + e, a.begin() + last);
        a.resize(static_cast<size_t>(e) + 1);
    }
    if (first > 0) {
        b.insert(b.end(), a.begin() + 1, a.begin() + first + 1);
        a.erase(a.begin(), a.begin() + first);
    }
}

void generalView(CollarView& s)
{
    const gm_cc_collar_data& c = s.c;
    gm_point p1 = crossNormalized(c.mainDirection, s.v);
    if (dot(p1, s.db()) < 0) {
        p1 = scale(p1, -1);
    }
    const gm_point h = addScaled(c.mainPoint, p1, c.mainDiameter / 2);
    gm_point p2 = crossNormalized(c.mainDirection, p1);
    if (dot(p2, s.v) > 0) {
        p2 = scale(p2, -1);
    }
    gm_model* shadow = s.pic.shadow;
    if (shadow) {
        s.pic.out(gm_hideface_header(shadow, &c.branchPoint, &s.nc, GM_HIDEFACE_IN_PLANE));
        s.pic.out(gm_hideface_corners(shadow, &s.l1, &s.k1, &s.k2, &s.l2));
        s.hideRimHalf();
        // A thin face that hides the duct's outline where it passes behind the collar.
        const double reach = 100 * c.branchDiameter;
        const gm_point h1 = addScaled(h, c.mainDirection, reach), h2 = addScaled(h, c.mainDirection, -reach);
        gm_point q1, q2;
        const bool met = gm_line_tube_intersection(&h1, &c.mainDirection, &c.branchPoint, &s.db(), c.branchDiameter,
                                                   &q1) == 0 &&
                         gm_line_tube_intersection(&h2, &c.mainDirection, &c.branchPoint, &s.db(), c.branchDiameter,
                                                   &q2) == 0;
        const double tol = gm_equpoint_tolerance();
        if (met && dist2(q1, q2) > tol * tol) {
            const gm_module_state* st = gm_module_state_ptr();
            const double e = 4 * st->lineTol, w = 4 * st->fourthTol;
            const gm_point q1b = addScaled(q1, s.v, -e), q2b = addScaled(q2, s.v, -e);
            const gm_point corners[4] = {addScaled(q1b, p1, w), addScaled(q1b, p1, -w), addScaled(q2b, p1, -w),
                                         addScaled(q2b, p1, w)};
            s.pic.out(gm_hideface_header(shadow, &corners[0], &p2, GM_HIDEFACE_IN_PLANE));
            s.pic.out(gm_hideface_corners(shadow, &corners[0], &corners[1], &corners[2], &corners[3]));
        }
    }
    // The foot in two halves, each from one outline foot point to the other.
    std::vector<gm_point> a = s.footArc(s.k2, s.k1), b = s.footArc(s.k1, s.k2);
    a.front() = s.l2;
    a.back() = s.l1;
    b.front() = s.l1;
    b.back() = s.l2;
    if (s.thetaB < GM_PI_2) {
        splitFoot(s, p2, h, a, b);
    }
    if (!s.has(GM_COLLAR_FOOT_HIDDEN)) {
        s.pic.poly(c.pen, a);
        if (s.has(GM_COLLAR_FOOT_DASHED)) {
            s.pic.poly(GM_PEN_HIDDEN, b);
        }
    }
    s.pic.line(c.pen, s.l1, s.k1);
    s.pic.line(c.pen, s.l2, s.k2);
    s.rimSeenFromAside();
}

} // namespace

int gm_cc_collar_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                            gm_model* shadow, double step, int flags)
{
    CollarView s{};
    const int start = *index;
    if (!gmprim::takeRun(source, index, kCcCollarPicNodes) || gm_cc_collar_read(source, start, &s.c) != 0) {
        return -1;
    }
    if (flags & 0x01) {
        s.c.flags |= GM_COLLAR_RIM_DASHED | GM_COLLAR_FOOT_DASHED;
    }
    s.pic = {eye, edges, shadow, {}};
    s.step = step;
    s.at = gm_equangle_tolerance_rad();
    s.rb = s.c.branchDiameter / 2;
    s.v = gmprim::viewDirection(eye);
    s.thetaB = gm_vector_angle(&s.v, &s.c.branchDirection);
    if (s.thetaB < s.at) {
        // Along the axis from the duct's side.
        if (s.has(GM_COLLAR_FOOT_HIDDEN)) {
            return 0;
        }
        if (s.has(GM_COLLAR_RIM_BEHIND)) {
            if (s.has(GM_COLLAR_FOOT_DASHED)) {
                s.rimCircle(GM_PEN_HIDDEN);
            }
        } else {
            s.rimCircle(s.c.pen);
        }
        return s.pic.out.result();
    }
    if (s.thetaB > GM_PI - s.at) {
        if (!s.has(GM_COLLAR_RIM_HIDDEN)) {
            s.rimCircle(s.c.pen);
        }
        return s.pic.out.result();
    }
    s.w = crossNormalized(s.v, s.db());
    s.k1 = addScaled(s.c.branchPoint, s.w, s.rb);
    s.k2 = addScaled(s.c.branchPoint, s.w, -s.rb);
    s.l1 = gm_cc_collar_onto_duct(s.c, s.k1);
    s.l2 = gm_cc_collar_onto_duct(s.c, s.k2);
    s.nc = crossNormalized(s.w, s.db());
    s.dm = s.c.mainDirection;
    if (gm_vector_angle(&s.dm, &s.w) < GM_PI_2) {
        s.dm = scale(s.dm, -1);
    }
    s.beta = gm_vector_angle(&s.dm, &s.c.branchDirection);
    const double toMain = gm_vector_angle(&s.v, &s.c.mainDirection);
    const bool alongMain = toMain < s.at || toMain > GM_PI - s.at;
    const bool across = std::fabs(toMain - GM_PI_2) < s.at && std::fabs(s.thetaB - GM_PI_2) < s.at;
    if (alongMain) {
        mainAxisView(s);
    } else if (across) {
        sideView(s);
    } else {
        generalView(s);
    }
    return s.pic.out.result();
}
