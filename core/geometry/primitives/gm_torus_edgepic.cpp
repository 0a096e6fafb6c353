// The torus's edge picture: circles along the axis, half arcs side-on, and otherwise the outline and
// the hole contours sampled by their silhouette normals, with hiding faces between them.
#include <cmath>
#include <vector>

#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_torus.h"

using namespace gmv;

namespace {

constexpr double kTorusAxisView = 0.0017453292519943279; // 0.1 degree
constexpr double kSampleStep = 0.08726646259971639; // 5 degrees

// The outline and hole contours of a torus seen obliquely: the closed outline (72 points at the 5
// degree step, and a copy of the first), the near and far hole contours (each through its middle
// point), and whether the tube covers the hole or is too thick for the bend of the seen centre circle.
struct Contours {
    std::vector<gm_point> outline, nearHole, farHole;
    bool holeCovered, thickTube;
};

// p turned half round the line through c along the unit axis.
gm_point halfTurn(const gm_point& p, const gm_point& c, const gm_point& axis)
{
    const gm_point d = sub(p, c);
    return add(c, sub(scale(axis, 2 * dot(d, axis)), d));
}

// p mirrored in the plane through c with the unit normal.
gm_point mirrored(const gm_point& p, const gm_point& c, const gm_point& normal)
{
    return addScaled(p, normal, -2 * dot(sub(p, c), normal));
}

// The hole contour completed by its mirror image: from the mirrored side point through the start to
// the side point.
std::vector<gm_point> completeHole(const std::vector<gm_point>& half, const gm_point& c, const gm_point& w1)
{
    std::vector<gm_point> full;
    for (size_t i = half.size(); i-- > 1;) {
        full.push_back(mirrored(half[i], c, w1));
    }
    full.insert(full.end(), half.begin(), half.end());
    return full;
}

// The point where the segment a b crosses the plane through c with the unit normal.
gm_point crossing(const gm_point& a, const gm_point& b, const gm_point& c, const gm_point& normal)
{
    const double da = dot(sub(a, c), normal), db = dot(sub(b, c), normal);
    const double t = da == db ? 0 : da / (da - db);
    return addScaled(a, sub(b, a), t);
}

// The part of the far hole contour above the plane through the centre across w3: from its first point
// there (or where it crosses the plane) as long as the points stay above.
std::vector<gm_point> upperPart(const std::vector<gm_point>& contour, const gm_torus_view& w)
{
    auto height = [&](const gm_point& p) { return dot(sub(p, w.t.centre), w.w3); };
    size_t i = 0;
    while (i < contour.size() && height(contour[i]) < 0) {
        ++i;
    }
    std::vector<gm_point> part;
    if (i == contour.size()) {
        return part;
    }
    if (i > 0) {
        const gm_point x = crossing(contour[i - 1], contour[i], w.t.centre, w.w3);
        part.push_back(x);
        const double tol = gm_equpoint_tolerance();
        if (dist2(x, contour[i]) > tol * tol) {
            part.push_back(contour[i]);
        }
    } else {
        part.push_back(contour[0]);
    }
    for (++i; i < contour.size(); ++i) {
        if (height(contour[i]) <= 0) {
            part.push_back(crossing(contour[i - 1], contour[i], w.t.centre, w.w3));
            break;
        }
        part.push_back(contour[i]);
    }
    return part;
}

void alongAxisPicture(const gm_torus_view& w, gmprim::PictureOut& pic, int segments)
{
    const gm_torus_data& t = w.t;
    pic.circle(t.pen, t.centre, t.normal, t.big - t.small);
    pic.circle(t.pen, t.centre, t.normal, t.big + t.small);
    if (!pic.shadow) {
        return;
    }
    std::vector<gm_point> inner = gmprim::ringPoints(t.centre, t.big - t.small, t.normal, &w.w1, segments);
    std::vector<gm_point> outer = gmprim::ringPoints(t.centre, t.big + t.small, t.normal, &w.w1, segments);
    inner.push_back(inner[0]);
    outer.push_back(outer[0]);
    pic.out(gm_hideface_strip(pic.shadow, inner.data(), outer.data(), segments + 1, &t.normal, pic.eye));
}

void sideOnPicture(const gm_torus_view& w, gmprim::PictureOut& pic, int segments, double step)
{
    const gm_torus_data& t = w.t;
    const gm_point p1 = addScaled(t.centre, w.w1, t.big), p2 = addScaled(t.centre, w.w1, -t.big);
    const gm_point top = addScaled(t.centre, w.w3, t.small), bottom = addScaled(t.centre, w.w3, -t.small);
    const gm_point topFrom = addScaled(top, w.w1, -t.big), topTo = addScaled(top, w.w1, t.big);
    const gm_point bottomFrom = addScaled(bottom, w.w1, -t.big), bottomTo = addScaled(bottom, w.w1, t.big);
    const gm_point p1Up = addScaled(p1, w.w3, t.small), p1Down = addScaled(p1, w.w3, -t.small);
    const gm_point p2Up = addScaled(p2, w.w3, t.small), p2Down = addScaled(p2, w.w3, -t.small);
    if (pic.edges) {
        pic.arc(t.pen, top, w.w3, topFrom, topTo);
        pic.arc(t.pen, bottom, w.w3, bottomFrom, bottomTo);
        pic.arc(t.pen, p1, w.dir, p1Up, p1Down);
        pic.arc(t.pen, p2, w.dir, p2Down, p2Up);
    }
    if (!pic.shadow) {
        return;
    }
    const int half = segments / 2;
    std::vector<gm_point> upper(static_cast<size_t>(half)), lower(static_cast<size_t>(half));
    gm_poly_arc_n(&top, &t.normal, &topFrom, &topTo, half, upper.data());
    gm_poly_arc_n(&bottom, &t.normal, &bottomFrom, &bottomTo, half, lower.data());
    pic.out(gm_hideface_strip(pic.shadow, upper.data(), lower.data(), half, nullptr, pic.eye));
    pic.out(gm_hideface_arc(pic.shadow, &p1, &w.dir, &p1Up, &p1Down, pic.eye, step, 0));
    pic.out(gm_hideface_arc(pic.shadow, &p2, &w.dir, &p2Down, &p2Up, pic.eye, step, 0));
}

// Faces between a run of the outline and a hole contour, walking the outline by oStep and the
// contour from k by kStep.
void fanBetween(gmprim::PictureOut& pic, const std::vector<gm_point>& o, int from, int to, int oStep,
                const std::vector<gm_point>& hole, int k, int kStep)
{
    if (hole.empty()) {
        return;
    }
    const int last = static_cast<int>(hole.size()) - 1;
    for (int j = from; j != to; j += oStep) {
        const int nextK = k + kStep;
        if (nextK < 0 || nextK > last) {
            pic.out(gm_hideface_quad(pic.shadow, &o[j], &o[j + oStep], &hole[k], nullptr, pic.eye));
        } else {
            pic.out(gm_hideface_quad(pic.shadow, &o[j], &o[j + oStep], &hole[nextK], &hole[k], pic.eye));
            k = nextK;
        }
    }
}

// The contours of an oblique view sampled at the step.
Contours torusContours(const gm_torus_view& w, double step)
{
    const gm_torus_data& t = w.t;
    const gm_point& c = t.centre;
    Contours out;
    const double e = t.big * std::sin(w.a - GM_PI_2);
    out.thickTube = t.small > gm_ellipse_curvature_radius(t.big, e, 0);
    out.holeCovered = e <= t.small;
    std::vector<gm_point> o, h, f;
    o.push_back(sub(addScaled(c, w.w2, -t.big), scale(w.w3, t.small)));
    h.push_back(add(addScaled(c, w.w2, -t.big), scale(w.w3, t.small)));
    f.push_back(sub(addScaled(c, w.w2, t.big), scale(w.w3, t.small)));
    bool cut = false;
    for (double theta = step - GM_PI_2; theta < -step / 2; theta += step) {
        const gm_point g = add(scale(w.w1, std::cos(theta)), scale(w.w3, std::sin(theta)));
        const gm_point tangent = crossNormalized(t.normal, g);
        const double phi = GM_PI_2 - gm_unitvector_angle(&w.w1, &tangent);
        const gm_point k = add(c, sub(scale(w.w1, t.big * std::cos(phi)), scale(w.w2, t.big * std::sin(phi))));
        o.push_back(addScaled(k, g, t.small));
        if (cut) {
            continue;
        }
        if (out.thickTube && gm_ellipse_curvature_radius(t.big, e, -std::fabs(phi)) < t.small) {
            cut = true;
            continue;
        }
        const gm_point inner = addScaled(k, g, -t.small);
        h.push_back(inner);
        f.push_back(halfTurn(inner, c, w.w1));
    }
    o.push_back(addScaled(c, w.w1, t.big + t.small));
    if (!cut) {
        const gm_point side = addScaled(c, w.w1, t.big - t.small);
        h.push_back(side);
        f.push_back(side);
    }
    const size_t sideIndex = o.size() - 1;
    for (size_t i = sideIndex; i-- > 0;) {
        o.push_back(halfTurn(o[i], c, w.w1));
    }
    for (size_t i = o.size() - 1; i-- > 1;) {
        o.push_back(mirrored(o[i], c, w.w1));
    }
    o.push_back(o[0]);
    out.outline = std::move(o);
    out.nearHole = completeHole(h, c, w.w1);
    out.farHole = completeHole(f, c, w.w1);
    return out;
}

void obliquePicture(const gm_torus_view& w, gmprim::PictureOut& pic)
{
    const Contours c = torusContours(w, kSampleStep);
    const uint16_t pen = w.t.pen;
    if (pic.edges) {
        if (c.nearHole.size() >= 2) {
            pic.poly(pen, c.nearHole);
        }
        if (!c.holeCovered && c.farHole.size() >= 2) {
            pic.poly(pen, c.thickTube ? upperPart(c.farHole, w) : c.farHole);
        }
        pic.poly(pen, c.outline);
    }
    if (!pic.shadow) {
        return;
    }
    const int n = static_cast<int>(c.outline.size()) - 1;
    const int q = n / 4;
    const int hH = static_cast<int>(c.nearHole.size()) / 2, hF = static_cast<int>(c.farHole.size()) / 2;
    fanBetween(pic, c.outline, n, 3 * q, -1, c.nearHole, hH, -1);
    fanBetween(pic, c.outline, 0, q, 1, c.nearHole, hH, 1);
    fanBetween(pic, c.outline, 2 * q, 3 * q, 1, c.farHole, hF, -1);
    fanBetween(pic, c.outline, 2 * q, q, -1, c.farHole, hF, 1);
}

} // namespace

void gm_torus_view_prepare(gm_torus_view* view, const gm_eyeinfo* eye)
{
    gm_torus_view& w = *view;
    w.dir = gmprim::viewDirection(eye);
    w.a = gm_unitvector_angle(&w.t.normal, &w.dir);
    w.alongAxis = w.sideOn = false;
    if (std::fabs(w.a - GM_PI_2) < kTorusAxisView) {
        w.sideOn = true;
    } else if (w.a < kTorusAxisView) {
        w.t.normal = scale(w.t.normal, -1);
        w.alongAxis = true;
        w.a = GM_PI - w.a;
    } else if (w.a > GM_PI - kTorusAxisView) {
        w.alongAxis = true;
    } else if (w.a < GM_PI_2) {
        w.t.normal = scale(w.t.normal, -1);
        w.a = GM_PI - w.a;
    }
    const gm_point up{eye->up[0], eye->up[1], eye->up[2]};
    w.w1 = crossNormalized(w.dir, w.alongAxis ? up : w.t.normal);
    w.w2 = crossNormalized(w.t.normal, w.w1);
    w.w3 = crossNormalized(w.w1, w.dir);
}

int gm_torus_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                        int segments, double step)
{
    gm_torus_view w{};
    if (gm_torus_scan(source, index, &w.t) != 0) {
        return -1;
    }
    gm_torus_view_prepare(&w, eye);
    const int s = segments < 3 ? 16 : segments;
    gmprim::PictureOut pic{eye, edges, shadow, {}};
    if (w.alongAxis) {
        alongAxisPicture(w, pic, s);
    } else if (w.sideOn) {
        sideOnPicture(w, pic, s, step);
    } else {
        obliquePicture(w, pic);
    }
    return pic.out.result();
}
