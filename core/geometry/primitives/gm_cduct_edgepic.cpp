// The edge picture of a circular duct: silhouette lines and end circles as the eye sees them, and its
// outline or facets as hiding faces.
#include <cmath>
#include <vector>

#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_prim_common.h"

using namespace gmv;

namespace {

constexpr int kDuctPicNodes = 3;
constexpr uint16_t kDuctAxisPen = 97;

// One end of the duct as the eye sees it.
struct End {
    gm_point centre;
    gm_point plus, minus; // centre +- W r
    bool hidden, joined, capped;
};

struct DuctView {
    gm_cduct_data duct;
    gm_point d;  // axis from the far end A to the near end B
    gm_point v;  // view direction
    gm_point w;  // unit(v x D)
    double r;
    int n;
    double step;
    End a, b;
    gmprim::PictureOut pic;

    bool hiddenEdges() const { return duct.flags & GM_CDUCT_HIDDEN_EDGES; }
    bool fineHiding() const { return duct.flags & GM_CDUCT_FINE_HIDING; }

    // A facet face with the corners p0 p1 p2 p3, its normal from the edges at p0 turned towards the eye.
    void facet(const gm_point& p0, const gm_point& p1, const gm_point& p2, const gm_point& p3)
    {
        gm_point along, around;
        gm_unitvector_build(&p0, &p3, &along);
        gm_unitvector_build(&p0, &p1, &around);
        gm_point normal = crossNormalized(along, around);
        if (dot(normal, v) > 0) {
            normal = scale(normal, -1);
        }
        pic.out(gm_hideface_header(pic.shadow, &p0, &normal, 0));
        pic.out(gm_hideface_corners(pic.shadow, &p0, &p1, &p2, &p3));
    }
};

End makeEnd(const gm_point& centre, bool hidden, bool joined, bool capped)
{
    End e{};
    e.centre = centre;
    e.hidden = hidden;
    e.joined = joined;
    e.capped = capped;
    return e;
}

void viewAlongAxis(DuctView& s)
{
    if (!s.b.hidden) {
        s.pic.circle(s.duct.pen, s.b.centre, s.d, s.r);
    }
    if (!s.pic.shadow) {
        return;
    }
    const End* disc = !s.fineHiding() || s.b.capped ? &s.b : s.a.capped ? &s.a : nullptr;
    if (disc) {
        s.pic.out(gm_hideface_circle(s.pic.shadow, &disc->centre, &s.d, s.r, s.pic.eye, s.n, 0));
    }
}

void obliqueView(DuctView& s)
{
    const uint16_t pen = s.duct.pen;
    if (!s.a.hidden) {
        s.pic.arc(pen, s.a.centre, s.d, s.a.minus, s.a.plus);
        if (s.hiddenEdges()) {
            s.pic.arc(GM_PEN_HIDDEN, s.a.centre, s.d, s.a.plus, s.a.minus);
        }
    }
    if (!s.b.hidden) {
        if (s.b.joined) {
            s.pic.arc(pen, s.b.centre, s.d, s.b.minus, s.b.plus);
            if (s.hiddenEdges()) {
                s.pic.arc(GM_PEN_HIDDEN, s.b.centre, s.d, s.b.plus, s.b.minus);
            }
        } else {
            s.pic.circle(pen, s.b.centre, s.d, s.r);
        }
    }
    gm_model* shadow = s.pic.shadow;
    if (!shadow) {
        return;
    }
    if (!s.fineHiding()) {
        const gm_point normal = crossNormalized(s.w, s.d);
        s.pic.out(gm_hideface_header(shadow, &s.a.centre, &normal, 0));
        s.pic.out(gm_hideface_corners(shadow, &s.a.plus, &s.b.plus, &s.b.minus, &s.a.minus));
        if (!s.a.joined) {
            s.pic.out(gm_hideface_arc(shadow, &s.a.centre, &s.d, &s.a.minus, &s.a.plus, s.pic.eye, s.step,
                                      GM_HIDEFACE_IN_PLANE));
        }
        if (!s.b.joined) {
            s.pic.out(gm_hideface_arc(shadow, &s.b.centre, &s.d, &s.b.plus, &s.b.minus, s.pic.eye, s.step, 0));
        }
        return;
    }
    const std::vector<gm_point> ra = gmprim::ringPoints(s.a.centre, s.r, s.d, nullptr, s.n);
    const std::vector<gm_point> rb = gmprim::ringPoints(s.b.centre, s.r, s.d, nullptr, s.n);
    for (int k = 0; k < s.n; ++k) {
        const int j = (k + s.n - 1) % s.n;
        s.facet(ra[j], ra[k], rb[k], rb[j]);
    }
    if (s.b.capped) {
        s.pic.out(gm_hideface_header(shadow, &s.b.centre, &s.d, 0));
        s.pic.out(gm_hideface_points(shadow, rb.data(), s.n));
    }
}

void sideView(DuctView& s)
{
    const uint16_t pen = s.duct.pen;
    if (!s.a.hidden) {
        s.pic.arc(pen, s.a.centre, s.d, s.a.minus, s.a.plus);
    }
    if (!s.b.hidden) {
        s.pic.arc(pen, s.b.centre, s.d, s.b.minus, s.b.plus);
    }
    gm_model* shadow = s.pic.shadow;
    if (!shadow) {
        return;
    }
    const gm_point nf = crossNormalized(s.w, s.d);
    if (!s.fineHiding()) {
        s.pic.out(gm_hideface_header(shadow, &s.duct.centre, &nf, 0));
        s.pic.out(gm_hideface_corners(shadow, &s.a.plus, &s.b.plus, &s.b.minus, &s.a.minus));
        return;
    }
    // The front halves of both end circles, point for point.
    auto frontHalf = [&](const End& e) {
        const gm_point through = addScaled(e.centre, nf, s.r);
        std::vector<gm_point> points(static_cast<size_t>(std::ceil(GM_PI / s.step)) + 8);
        points.resize(static_cast<size_t>(gm_poly_arc_3p(&e.centre, &e.plus, &through, &e.minus, s.step, points.data())));
        return points;
    };
    const std::vector<gm_point> fa = frontHalf(s.a), fb = frontHalf(s.b);
    const size_t count = std::min(fa.size(), fb.size());
    for (size_t k = 0; k + 1 < count; ++k) {
        s.facet(fa[k], fa[k + 1], fb[k + 1], fb[k]);
    }
}

} // namespace

int gm_cduct_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                        int segments, double step, int flags)
{
    DuctView s{};
    const int start = *index;
    if (!gmprim::takeRun(source, index, kDuctPicNodes) || gm_cduct_read(source, start, &s.duct) != 0) {
        return -1;
    }
    if (flags & 0x01) {
        s.duct.flags |= GM_CDUCT_HIDDEN_EDGES;
    }
    s.pic = {eye, edges, shadow, {}};
    s.n = std::max(3, segments);
    s.step = step;
    s.r = s.duct.diameter / 2;
    s.v = gmprim::viewDirection(eye);
    s.d = s.duct.direction;
    double theta = gm_vector_angle(&s.v, &s.d);
    const uint16_t f = s.duct.flags;
    const End back = makeEnd({}, f & GM_CDUCT_BACK_HIDDEN, f & GM_CDUCT_BACK_JOINED, f & GM_CDUCT_BACK_CAP);
    const End front = makeEnd({}, f & GM_CDUCT_FRONT_HIDDEN, f & GM_CDUCT_FRONT_JOINED, f & GM_CDUCT_FRONT_CAP);
    // D is turned to point from the far end A to the near end B.
    if (theta < GM_PI_2) {
        s.d = scale(s.d, -1);
        theta = GM_PI - theta;
        s.a = front;
        s.b = back;
    } else {
        s.a = back;
        s.b = front;
    }
    s.a.centre = addScaled(s.duct.centre, s.d, -s.duct.length / 2);
    s.b.centre = addScaled(s.duct.centre, s.d, s.duct.length / 2);

    if (f & GM_CDUCT_AXIS) {
        s.pic.line(kDuctAxisPen, s.a.centre, s.b.centre);
    }
    const gm_point ab = sub(s.b.centre, s.a.centre);
    const gm_point across = addScaled(ab, s.v, -dot(ab, s.v));
    if (std::sqrt(dot(across, across)) < gm_equpoint_tolerance()) {
        viewAlongAxis(s);
        return s.pic.out.result();
    }
    s.w = crossNormalized(s.v, s.d);
    for (End* e : {&s.a, &s.b}) {
        e->plus = addScaled(e->centre, s.w, s.r);
        e->minus = addScaled(e->centre, s.w, -s.r);
    }
    s.pic.line(s.duct.pen, s.a.plus, s.b.plus);
    s.pic.line(s.duct.pen, s.a.minus, s.b.minus);
    if (std::fabs(theta - GM_PI_2) >= gm_equangle_tolerance_rad()) {
        obliqueView(s);
    } else {
        sideView(s);
    }
    return s.pic.out.result();
}
