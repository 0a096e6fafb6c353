// The reduction's edge picture: the visible parts of both rims, the corner tangents to the projected
// circle, the side view, and the hiding faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_rcreduction.h"

using namespace gmv;

namespace {

// Projects the reduction along the view direction and writes its outline to edges and its hiding
// faces to shadow. gm_rcreduction_to_edgepic reads the nodes and gathers corners, ring and view
// angles in one RcView for the helpers. When an end is seen edge on, sideView does the whole job;
// otherwise the circle becomes an ellipse in the picture plane, and gm_rcreduction_outline decides
// whether one shape lies within the other or tangents join them. Tangent contacts are found flat,
// in eye coordinates, and carried back to the rim in space before they are drawn.
constexpr double kHalfDegree = 0.008726646259971639;
constexpr double kRcOneDegree = 0.017453292519943278;
constexpr double kRightAngle = GM_PI / 2;

gm_point unit(const gm_point& from, const gm_point& to)
{
    gm_point u;
    gm_unitvector_build(&from, &to, &u);
    return u;
}

double angle(const gm_point& a, const gm_point& b)
{
    return gm_vector_angle(&a, &b);
}

gm_point normalWithin(const gm_conic& e, const gm_point& d)
{
    gm_point x{};
    gm_conic_point_with_normal(&e, &d, &x);
    return x;
}

// dir runs from the eye into the scene. ac, ar, an and aw are its angles to dc, dr, nr and w:
// below a right angle the vector points away from the eye, above it towards the eye.
struct RcView {
    gm_rcreduction_rec rec;
    gm_rcreduction_points_rec pts;
    std::vector<gm_point> ring;
    int s, q;
    gm_point dir;
    double ac, ar, an, aw;
    int flags;
};

// Triangles: per rectangle side one on that side, then a fan of q about its second corner. m runs
// on across the sides, so with s = 16 side 1 starts at ring[4] and its fan about c[2] ends at
// ring[8]. The last m + 1 is s, hence the closing ring point.
void hideFaceted(gmprim::PictureOut& pic, const RcView& v)
{
    int m = 0;
    for (int k = 0; k < 4; ++k) {
        pic.out(gm_hideface_quad(pic.shadow, &v.pts.c[k], &v.pts.c[k + 1], &v.ring[m], nullptr, pic.eye));
        for (int i = 0; i < v.q; ++i, ++m) {
            pic.out(gm_hideface_quad(pic.shadow, &v.pts.c[k + 1], &v.ring[m + 1], &v.ring[m], nullptr, pic.eye));
        }
    }
}

void circleEdges(gmprim::PictureOut& pic, const RcView& v)
{
    const gm_rcreduction_rec& r = v.rec;
    // Along the axis the cross product of dc and dir gives no diameter, so within half a degree
    // the whole circle is drawn.
    if ((r.flags & GM_RCRED_CIRCLE_JOINED) && angle(v.dir, r.dc) >= kHalfDegree) {
        // Counterclockwise about dc, the arc from +k to -k passes through dc x k, which points
        // against dir: the half nearer the eye.
        const gm_point k = crossNormalized(r.dc, v.dir);
        pic.arc(r.pen, r.pc, r.dc, addScaled(r.pc, k, r.r), addScaled(r.pc, k, -r.r));
    } else {
        pic.circle(r.pen, r.pc, r.dc, r.r);
    }
}

void rectEdges(gmprim::PictureOut& pic, const RcView& v, const int* visible)
{
    const gm_rcreduction_rec& r = v.rec;
    const gm_point* c = v.pts.c;
    if (r.flags & GM_RCRED_RECT_HIDDEN) {
        return;
    }
    if (v.ar <= kRightAngle) {
        for (int k = 0; k < 4; ++k) {
            if (visible[k]) {
                pic.line(r.pen, c[k], c[k + 1]);
            } else if (v.flags & 0x01) {
                pic.line(GM_PEN_HIDDEN, c[k], c[k + 1]);
            }
        }
    } else if (v.ar > 3.124139361069847 || !(r.flags & GM_RCRED_RECT_JOINED)) {
        // The limit above is pi less one degree: seen so nearly head on, even a joined rectangle
        // is drawn whole.
        if (pic.draws(r.pen)) {
            pic.out(gm_rect(pic.edges, r.pen, &c[0], &c[1], &c[2], &c[3]));
        }
    } else {
        // Below a right angle w points away from the eye, so the side it starts from, c0 c3, is
        // the nearer one; nr picks between c2 c3 and c0 c1 in the same way. At exactly a right
        // angle neither of the pair is nearer and none is drawn.
        if (v.aw < kRightAngle) {
            pic.line(r.pen, c[0], c[3]);
        } else if (v.aw > kRightAngle) {
            pic.line(r.pen, c[1], c[2]);
        }
        if (v.an < kRightAngle) {
            pic.line(r.pen, c[2], c[3]);
        } else if (v.an > kRightAngle) {
            pic.line(r.pen, c[1], c[0]);
        }
    }
}

// f and l are the corners that bound the rectangle in the picture, mid the near corner between
// them, or -1 when a single side faces the eye. With an = 120 and aw = 60 degrees the near sides
// are c0 c1 and c0 c3, so f = 1, mid = 0, l = 3.
void sideView(gmprim::PictureOut& pic, const RcView& v)
{
    const double tol = gm_equangle_tolerance_rad();
    const auto right = [&](double a) { return std::fabs(a - kRightAngle) <= tol; };
    const gm_point* c = v.pts.c;
    int f, mid = -1, l;
    if (right(v.an)) {
        f = v.aw < kRightAngle ? 0 : 1;
        l = v.aw < kRightAngle ? 3 : 2;
    } else if (v.an > kRightAngle) {
        if (right(v.aw)) {
            f = 0, l = 1;
        } else if (v.aw > kRightAngle) {
            f = 0, mid = 1, l = 2;
        } else {
            f = 1, mid = 0, l = 3;
        }
    } else {
        if (right(v.aw)) {
            f = 2, l = 3;
        } else if (v.aw > kRightAngle) {
            f = 1, mid = 2, l = 3;
        } else {
            f = 0, mid = 3, l = 2;
        }
    }
    const gm_rcreduction_rec& r = v.rec;
    const gm_point t = unit(r.pr, c[f]);
    gm_point m = crossNormalized(v.dir, r.dc);
    gm_point arcNormal = r.dc;
    // q1 must lie on the side of c[f], or the two side lines would cross. Turning m swaps q1 and
    // q2, so the arc normal turns too and the arc from q2 to q1 stays on the near half.
    if (angle(t, m) > kRightAngle) {
        m = scale(m, -1);
        arcNormal = scale(r.dc, -1);
    }
    const gm_point q1 = addScaled(r.pc, m, r.r), q2 = addScaled(r.pc, m, -r.r);
    if (pic.edges) {
        pic.line(r.pen, q1, c[f]);
        pic.line(r.pen, q2, c[l]);
        if (!(r.flags & GM_RCRED_CIRCLE_HIDDEN)) {
            pic.arc(r.pen, r.pc, arcNormal, q2, q1);
        }
        if (!(r.flags & GM_RCRED_RECT_HIDDEN)) {
            if (mid >= 0) {
                pic.line(r.pen, c[f], c[mid]);
                pic.line(r.pen, c[mid], c[l]);
            } else {
                pic.line(r.pen, c[f], c[l]);
            }
        }
    }
    // One quad through the outline, its normal turned to the eye, hides for the whole body. With
    // faceted hiding the facets were written before this call.
    if (pic.shadow && !(r.flags & GM_RCRED_FACETED_HIDING)) {
        const gm_point back = scale(v.dir, -1);
        pic.out(gm_hideface_header(pic.shadow, &r.pc, &back, 0));
        pic.out(gm_hideface_corners(pic.shadow, &c[f], &q1, &q2, &c[l]));
    }
}

} // namespace

void gm_rcreduction_corner_tangent(const gm_point* P, const gm_point* C, const gm_conic* E, const gm_point* M,
                                   gm_point* out)
{
    gm_point a = unit(*P, *M);
    const gm_point b = unit(*C, E->c);
    if (angle(a, b) < kRcOneDegree) {
        a = unit(*P, E->c);
    }
    const gm_point c = crossNormalized(a, b);
    // b x (a x b) is the part of a at right angles to b, so d points to M's side of the line from
    // C to the ellipse centre: a = (0, 1, 0) and b = (1, 0, 0) give d = (0, 1, 0). The ellipse
    // point with that normal is put in out as the start for the tangent on this side.
    const gm_point d = crossNormalized(b, c);
    *out = normalWithin(*E, d);
    gm_conic_tangent_from_point(E, C, out);
}

// Corners inside the ellipse are looked for first, then sides that cut across it, then the cases
// without contact. Sides left at 0 by the first two go to the loop at the end, which sets tangents
// from their outside ends.
int gm_rcreduction_outline(const gm_point* P, const gm_point* C, const gm_conic* E, int* visible, int* index,
                           gm_point* T)
{
    bool inside[4] = {false, false, false, false};
    int insideCount = 0;
    for (int k = 0; k < 4; ++k) {
        visible[k] = 1;
    }
    for (int k = 0; k < 4; ++k) {
        if (gm_conic_classify_point(E, &C[k]) > 0) {
            inside[k] = true;
            ++insideCount;
            visible[k] = 0;
            visible[(k + 3) % 4] = 0;
        }
    }
    if (insideCount == 4) {
        return -1;
    }
    const auto corner = [&](int k) { return C[(k % 4 + 4) % 4]; };
    if (insideCount == 0) {
        const gm_point d1 = unit(C[0], C[1]), d2 = unit(C[1], C[2]);
        const gm_point chords[2][2] = {{normalWithin(*E, d1), normalWithin(*E, scale(d1, -1))},
                                       {normalWithin(*E, d2), normalWithin(*E, scale(d2, -1))}};
        const double tol = gm_equpoint_tolerance();
        bool hidden = false;
        for (int k = 0; k < 4; ++k) {
            const gm_point a = C[k], b = corner(k + 1);
            const gm_point u = unit(a, b);
            for (const auto& ch : chords) {
                gm_point x;
                // Both chord ends must be off the side's line by more than the tolerance, so a
                // side that merely touches the ellipse there is not counted as covered.
                if (gm_lineseg_intersection_xy(&a, &b, &ch[0], &ch[1], &x) == 0 &&
                    gm_distance_p_line_xy(&ch[0], &a, &u) > tol && gm_distance_p_line_xy(&ch[1], &a, &u) > tol) {
                    visible[k] = 0;
                    hidden = true;
                }
            }
        }
        if (!hidden) {
            if (gm_poly_point_inside_xy(&E->c, C, 4) != 0) {
                return 0;
            }
            // The shapes lie beside each other and are joined by two outer tangents, one on either
            // side of the line of centres g; h points to the side being worked on.
            const gm_point g = unit(E->c, *P);
            gm_point h = crossNormalized(gm_point{0, 0, 1}, g);
            for (int s = 0; s < 2; ++s) {
                if (s == 1) {
                    h = scale(h, -1);
                }
                const gm_point x = normalWithin(*E, h);
                double best = -99999999999.9;
                index[s] = 0;
                T[s] = x;
                for (int k = 0; k < 4; ++k) {
                    if (angle(unit(*P, C[k]), h) > kRightAngle) {
                        continue;
                    }
                    const gm_point f = unit(x, C[k]);
                    // The angle from g, positive towards h, tells how far out a corner lies as
                    // seen from x. Corners at 30 degrees towards h and 10 away from it give 30 and
                    // -10, and the first wins.
                    double v = angle(f, g);
                    if (angle(f, h) > kRightAngle) {
                        v = -v;
                    }
                    if (v > best) {
                        best = v;
                        index[s] = k;
                    }
                }
            }
            for (int s = 0; s < 2; ++s) {
                gm_conic_tangent_from_point(E, &C[index[s]], &T[s]);
            }
            // The sides facing the ellipse have their midpoints in the area between the two
            // tangents and the rectangle centre.
            const gm_point poly[5] = {T[0], C[index[0]], *P, C[index[1]], T[1]};
            for (int k = 0; k < 4; ++k) {
                const gm_point mid = scale(add(C[k], corner(k + 1)), 0.5);
                if (gm_poly_point_inside_xy(&mid, poly, 5) > 1) {
                    visible[k] = 0;
                }
            }
            return 2;
        }
    }
    int n = 0;
    for (int k = 0; k < 4 && n < 8; ++k) {
        if (visible[k] != 0) {
            continue;
        }
        const gm_point mid = scale(add(C[k], corner(k + 1)), 0.5);
        // From each outside end of the side, unless the corner beyond it gives the wider tangent.
        for (int end = 0; end < 2 && n < 8; ++end) {
            const int own = end == 0 ? k : (k + 1) % 4;
            const int rival = end == 0 ? (k + 3) % 4 : (k + 2) % 4;
            const int rivalSide = end == 0 ? (k + 3) % 4 : (k + 1) % 4;
            if (inside[own]) {
                continue;
            }
            gm_rcreduction_corner_tangent(P, &C[own], E, &mid, &T[n]);
            index[n] = own;
            if (!inside[rival]) {
                const gm_point& cr = C[rival];
                // The rival takes over when, seen from it, the own corner is nearer than the
                // contact and at a smaller angle from the centre: the own corner then lies within
                // the outline.
                if (std::sqrt(dist2(cr, T[n])) > std::sqrt(dist2(cr, C[own])) &&
                    angle(unit(cr, *P), unit(cr, T[n])) > angle(unit(cr, *P), unit(cr, C[own]))) {
                    gm_rcreduction_corner_tangent(P, &cr, E, &mid, &T[n]);
                    index[n] = rival;
                    // -1 instead of 0 stops this loop from taking the side up later and adding
                    // tangents for it; the last pass turns it into 0.
                    visible[rivalSide] = -1;
                }
            }
            ++n;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (visible[k] == -1) {
            visible[k] = 0;
        }
    }
    return n;
}

int gm_rcreduction_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                              gm_model* shadow, int segments, double, int flags)
{
    RcView v;
    if (gm_rcreduction_read(source, index, &v.rec) != 0) {
        return -1;
    }
    // A multiple of 4, at least 4, so that the ring's quarters match the four sides: 30 segments
    // give s = 28 and q = 7, 3 give s = 4 and q = 1.
    v.s = std::max(4, segments / 4 * 4);
    v.q = v.s / 4;
    v.ring.resize(static_cast<size_t>(v.s) + 1);
    gm_rcreduction_points(&v.rec, v.s, &v.pts, v.ring.data());
    v.dir = gmprim::viewDirection(eye);
    v.flags = flags;
    const gm_rcreduction_rec& r = v.rec;
    v.ac = angle(v.dir, r.dc);
    v.ar = angle(v.dir, r.dr);
    v.an = angle(v.dir, r.nr);
    v.aw = angle(v.dir, v.pts.w);
    gmprim::PictureOut pic{eye, edges, shadow, {}};
    const bool outlineFaces = shadow && !(r.flags & GM_RCRED_FACETED_HIDING);
    if (shadow && (r.flags & GM_RCRED_FACETED_HIDING)) {
        hideFaceted(pic, v);
    }
    const double tol = gm_equangle_tolerance_rad();
    // An end seen edge on projects to a line, which leaves no ellipse or no rectangle for the
    // outline to compare.
    if (std::fabs(v.ac - kRightAngle) <= tol || std::fabs(v.ar - kRightAngle) <= tol) {
        sideView(pic, v);
        return pic.out.result();
    }
    gm_point a;
    // Along the axis dir x dc vanishes, so the part of nr at right angles to dc serves as a.
    // Elsewhere a lies across the view and keeps its length while b shortens: r = 100 and ac = 60
    // degrees give half axes 100 and 50, if the eye system keeps lengths.
    if (v.ac > GM_PI - kHalfDegree || v.ac < kHalfDegree) {
        a = crossNormalized(cross(r.dc, r.nr), r.dc);
    } else {
        a = crossNormalized(v.dir, r.dc);
    }
    const gm_point b = crossNormalized(r.dc, a);
    const gm_cs* cs = &eye->system;
    auto toEye = [&](const gm_point& p) {
        gm_point e;
        gm_point_trans_to_cs(&p, cs, &e);
        e.z = 0;
        return e;
    };
    const gm_point pcE = toEye(r.pc), prE = toEye(r.pr);
    const gm_point aE = toEye(addScaled(r.pc, a, r.r)), bE = toEye(addScaled(r.pc, b, r.r));
    gm_point cE[4];
    for (int k = 0; k < 4; ++k) {
        cE[k] = toEye(v.pts.c[k]);
    }
    gm_conic e;
    gm_conic_init(&e, &pcE, &aE, &bE);
    int visible[4], idx[8] = {};
    gm_point T[8];
    const int n = gm_rcreduction_outline(&prE, cE, &e, visible, idx, T);
    const bool circleDrawn = !(r.flags & GM_RCRED_CIRCLE_HIDDEN);
    const gm_point* c = v.pts.c;
    // The circle is the entire outline here, so even as the far end its rim is drawn whole.
    if (n == -1) {
        if (edges) {
            rectEdges(pic, v, visible);
            if (circleDrawn) {
                if (v.ac < kRightAngle) {
                    circleEdges(pic, v);
                } else {
                    pic.circle(r.pen, r.pc, r.dc, r.r);
                }
            }
        }
        if (outlineFaces) {
            pic.out(gm_hideface_circle(shadow, &r.pc, &r.dc, r.r, eye, v.s, v.ac > kRightAngle ? 0x01 : 0));
        }
    } else if (n == 0) {
        if (edges) {
            if (circleDrawn) {
                if (v.ac < kRightAngle) {
                    circleEdges(pic, v);
                } else if (flags & 0x01) {
                    pic.circle(GM_PEN_HIDDEN, r.pc, r.dc, r.r);
                }
            }
            const int all[4] = {1, 1, 1, 1};
            rectEdges(pic, v, all);
        }
        if (outlineFaces) {
            pic.out(gm_hideface_polygon(shadow, c, 4, &r.dr, eye, v.ar < kRightAngle ? 0x01 : 0));
        }
    } else {
        std::vector<gm_point> W(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            gm_point t = T[i], world;
            gm_point_trans_from_cs(&t, cs, &world);
            // Sliding the contact along the view direction onto the circle's plane puts it on the
            // rim in space. The line does meet that plane, since sideView has taken the edge-on
            // case.
            gm_line_plane_intersection(&world, &v.dir, &r.pc, &r.dc, &W[static_cast<size_t>(i)]);
        }
        if (edges) {
            rectEdges(pic, v, visible);
            if (circleDrawn) {
                if (v.ac < kRightAngle) {
                    circleEdges(pic, v);
                } else {
                    const gm_point normal = scale(r.dc, -1);
                    const gm_point z{0, 0, angle(v.dir, normal) < kRightAngle ? -1.0 : 1.0};
                    for (int i = 0; i < n; ++i) {
                        const int j = (i + 1) % n;
                        // The distance is squared: contacts less than 0.5 apart get no arc between
                        // them.
                        if (dist2xy(T[i], T[j]) < 0.25) {
                            continue;
                        }
                        const gm_point g = unit(pcE, T[i]);
                        const gm_point h = crossNormalized(z, g);
                        const gm_point f = unit(T[i], cE[idx[i]]);
                        // h is the direction in which the arc leaves T[i]. Setting off away from
                        // the tangent's corner it is outer rim, towards the corner it runs behind
                        // the body. With T[i] right of the centre and z = -1, h points down, so a
                        // corner above means a drawn arc.
                        if (angle(h, f) > kRightAngle) {
                            pic.arc(r.pen, r.pc, normal, W[static_cast<size_t>(i)], W[static_cast<size_t>(j)]);
                        } else if (flags & 0x01) {
                            pic.arc(GM_PEN_HIDDEN, r.pc, normal, W[static_cast<size_t>(i)], W[static_cast<size_t>(j)]);
                        }
                    }
                }
            }
            for (int i = 0; i < n; ++i) {
                pic.line(r.pen, c[idx[i]], W[static_cast<size_t>(i)]);
            }
        }
        if (outlineFaces) {
            // Neither end covers the outline alone, so the facets are joined by the end nearer the
            // eye.
            hideFaceted(pic, v);
            if (v.ac < kRightAngle) {
                pic.out(gm_hideface_circle(shadow, &r.pc, &r.dc, r.r, eye, v.s, 0));
            } else {
                pic.out(gm_hideface_polygon(shadow, c, 4, &r.dr, eye, 0));
            }
        }
    }
    return pic.out.result();
}
