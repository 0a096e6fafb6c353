// Triangulation of a plane polygon in the plan view by cutting off ears, into a model of polyfaces.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"

using namespace gmv;

namespace {

constexpr double kDeg30 = 0.5235987755982984;
constexpr double kDeg150 = 2.6179938779914917;
// The margin angles the ear search goes down through, and the thresholds between them.
constexpr double kDeg29 = 0.506145483078355;
constexpr double kDeg15 = 0.2617993877991492;
constexpr double kDeg14 = 0.2443460952792059;
constexpr double kDeg5 = 0.08726646259971639;
constexpr double kDeg4 = 0.06981317007977311;
constexpr double kDeg1 = 0.017453292519943278;
constexpr double kMinMargin = 1.745329251994328e-6;

gm_point unitXy(const gm_point& from, const gm_point& to)
{
    gm_point u;
    gm_unitvector_build_xy(&from, &to, &u);
    return u;
}

// The next smaller margin of the ear search, or 0 when none is left.
double lowerMargin(double mu)
{
    if (mu > kDeg29) {
        return kDeg15;
    }
    if (mu > kDeg14) {
        return kDeg5;
    }
    if (mu > kDeg4) {
        return kDeg1;
    }
    mu /= 10;
    return mu > kMinMargin ? mu : 0.0;
}

// The polygon being cut: W the corners left, R the corners cut off so far.
class EarCutter {
public:
    EarCutter(std::vector<gm_point> corners, const gm_point& up, double tol)
        : w_(std::move(corners)), up_(up), tol_(tol), tol2_(tol * tol)
    {
    }

    // 0 ear (a, b, c) at corner k may be cut, 1 it may not, -2 two of its corners coincide.
    int testEar(int k, double mu) const;
    const std::vector<gm_point>& corners() const { return w_; }
    // Removes the middle corner of the ear at k.
    void cut(int k)
    {
        const int b = wrap(k - 1);
        r_.push_back(w_[static_cast<size_t>(b)]);
        w_.erase(w_.begin() + b);
    }
    int wrap(int i) const
    {
        const int m = static_cast<int>(w_.size());
        return ((i % m) + m) % m;
    }
    const gm_point& at(int i) const { return w_[static_cast<size_t>(wrap(i))]; }

private:
    bool onLine(const gm_point& p, const gm_point& q, const gm_point& u) const
    {
        return gm_distance_p_line_xy(&p, &q, &u) <= tol_;
    }
    bool edgeBlocks(int t, int ia, int ib, int ic) const;

    std::vector<gm_point> w_;
    std::vector<gm_point> r_;
    gm_point up_;
    double tol_, tol2_;
};

// Whether the polygon edge W[t-1] -> W[t] keeps the diagonal a-c of the ear from being cut.
bool EarCutter::edgeBlocks(int t, int ia, int ib, int ic) const
{
    const gm_point &a = at(ia), &b = at(ib), &c = at(ic);
    const gm_point &p = at(t - 1), &q = at(t);
    const gm_point tri[3] = {a, b, c};
    if (gm_poly_point_inside_xy(&q, tri, 3) == 2 || gm_poly_point_inside_xy(&p, tri, 3) == 2) {
        return true;
    }
    const gm_point uab = unitXy(a, b), ubc = unitXy(b, c);
    if ((onLine(p, a, uab) && onLine(q, a, uab)) || (onLine(p, b, ubc) && onLine(q, b, ubc))) {
        return false;
    }
    const bool s1 = gm_lineseg_p_on_xy(&p, &a, &b) != 0, s2 = gm_lineseg_p_on_xy(&q, &a, &b) != 0;
    const bool s3 = gm_lineseg_p_on_xy(&p, &b, &c) != 0, s4 = gm_lineseg_p_on_xy(&q, &b, &c) != 0;
    const bool s5 = gm_lineseg_p_on_xy(&p, &a, &c) != 0, s6 = gm_lineseg_p_on_xy(&q, &a, &c) != 0;
    if ((s1 && s2) || (s3 && s4)) {
        return false;
    }
    // An edge along the diagonal, or one that touches it away from the ear's corners, blocks it.
    if ((s5 && s6) || (s5 && !s1 && !s3) || (s6 && !s2 && !s4) || (s1 && s4) || (s2 && s3) || (s1 && s6) ||
        (s2 && s5) || (s3 && s6) || (s4 && s5)) {
        return true;
    }
    if (s5 || s6) {
        return false;
    }
    gm_point x{};
    if (gm_lineseg_intersection_xy_ex(&p, &q, &a, &c, &x, 1, nullptr, nullptr) != 0) {
        return false;
    }
    // A crossing at a or c is the edge passing through a corner of the diagonal; the other edges
    // still have their say.
    return !((dist2xy(x, a) <= tol2_ || dist2xy(x, c) <= tol2_) && !s1 && !s3);
}

int EarCutter::testEar(int k, double mu) const
{
    const int ia = wrap(k - 2), ib = wrap(k - 1), ic = wrap(k);
    const gm_point &a = at(ia), &b = at(ib), &c = at(ic);
    if (dist2xy(a, b) <= tol2_ || dist2xy(a, c) <= tol2_ || dist2xy(b, c) <= tol2_) {
        return -2;
    }
    // b is a convex corner and the ear's angle at a is at least mu.
    const gm_point uab = unitXy(a, b), uac = unitXy(a, c);
    gm_point inner;
    gm_vector_crossproduct_normalized(&up_, &uab, &inner);
    if (gm_unitvector_angle(&inner, &uac) > GM_PI_2 - mu) {
        return 1;
    }
    const gm_point tri[3] = {a, b, c};
    for (const gm_point& gone : r_) {
        if (gm_poly_point_inside_xy(&gone, tri, 3) == 2) {
            return 1;
        }
    }
    // The corners next to the ear must not run along the diagonal.
    const gm_point &before = at(ia - 1), &after = at(ic + 1);
    const gm_point toBefore = unitXy(a, before), cToAfter = unitXy(c, after);
    if (gm_vector_angle(&toBefore, &uac) < kDeg30 && onLine(before, a, uac)) {
        return 1;
    }
    if (gm_vector_angle(&cToAfter, &uac) > kDeg150 && onLine(after, a, uac)) {
        return 1;
    }
    if (gm_poly_point_inside_xy(&before, tri, 3) != 0 || gm_poly_point_inside_xy(&after, tri, 3) != 0) {
        return 1;
    }
    const int m = static_cast<int>(w_.size());
    for (int t = 0; t < m; ++t) {
        const int prev = wrap(t - 1);
        if (t == ia || t == ib || t == ic || prev == ia || prev == ib || prev == ic) {
            continue;
        }
        if (edgeBlocks(t, ia, ib, ic)) {
            return 1;
        }
    }
    return 0;
}

// The corners of the polygon at height z without repeated points.
std::vector<gm_point> distinctCorners(const gm_point* points, int n, double z, double tol2)
{
    std::vector<gm_point> w;
    w.push_back({points[0].x, points[0].y, z});
    for (int i = 1; i < n - 1; ++i) {
        if (dist2xy(points[i], w.back()) > tol2) {
            w.push_back({points[i].x, points[i].y, z});
        }
    }
    const gm_point& last = points[n - 1];
    if (dist2xy(last, points[0]) > tol2 && dist2xy(last, w.back()) > tol2) {
        w.push_back({last.x, last.y, z});
    }
    return w;
}

// The sum of the turns of the closed outline, or nothing (false) when it turns back on itself.
bool sumOfTurns(const std::vector<gm_point>& w, double angleTol, double* sum)
{
    const int m = static_cast<int>(w.size());
    *sum = 0;
    double before = gm_direction_angle_xy(&w[static_cast<size_t>(m - 1)], &w[0]);
    for (int i = 0; i < m; ++i) {
        double after = gm_direction_angle_xy(&w[static_cast<size_t>(i)], &w[static_cast<size_t>((i + 1) % m)]);
        double turn = gm_angle_delta(before, after);
        if (std::fabs(turn - GM_PI) <= angleTol || std::fabs(turn + GM_PI) <= angleTol) {
            return false;
        }
        *sum += turn;
        before = after;
    }
    return true;
}

// Whether two edges of the outline that do not follow each other cross.
bool crossesItself(const std::vector<gm_point>& w, double tol)
{
    const int m = static_cast<int>(w.size());
    auto edgeStart = [&](int i) -> const gm_point& { return w[static_cast<size_t>((i + m - 1) % m)]; };
    auto edgeEnd = [&](int i) -> const gm_point& { return w[static_cast<size_t>(i)]; };
    auto near = [&](const gm_point& p, const gm_point& s, const gm_point& e) {
        gm_point u;
        gm_unitvector_build_xy(&s, &e, &u);
        return gm_distance_p_line_xy(&p, &s, &u) <= tol;
    };
    for (int i = 0; i <= m - 3; ++i) {
        const gm_point &p1 = edgeStart(i), &p2 = edgeEnd(i);
        for (int j = i + 2; j <= m - 1; ++j) {
            const gm_point &q1 = edgeStart(j), &q2 = edgeEnd(j);
            // Edges that touch or run along each other's line are not a crossing.
            if (near(q1, p1, p2) || near(q2, p1, p2) || near(p1, q1, q2) || near(p2, q1, q2)) {
                continue;
            }
            gm_point x;
            if (gm_lineseg_intersection_xy_ex(&p1, &p2, &q1, &q2, &x, 1, nullptr, nullptr) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Cuts ears off the polygon one at a time. An ear is three consecutive corners a, b, c whose middle
// corner b is convex, whose diagonal a-c stays inside the polygon and whose angle at a is at least
// a margin; the margin starts at 30 degrees, so that the triangles come out well shaped, and is
// lowered step by step when no ear qualifies.
int gm_pface_triangles_xy(gm_model* m, const gm_point* points, int n, uint16_t pen, double z)
{
    const gm_module_state* s = gm_module_state_ptr();
    gm_model_reset(m);
    if (n < 3 || !points) {
        return -1;
    }
    // A corner without a place would otherwise be dropped as a repeat, or spoil every angle.
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return -1;
        }
    }
    if (n == 3) {
        return gm_pface_3(m, &points[0], pen, &points[1], pen, &points[2], pen);
    }
    std::vector<gm_point> w = distinctCorners(points, n, z, s->pointTolSq);
    if (w.size() < 3) {
        return -1;
    }
    if (w.size() == 3) {
        return gm_pface_3(m, &w[0], pen, &w[1], pen, &w[2], pen);
    }
    double turns = 0;
    if (!sumOfTurns(w, s->angleTol, &turns)) {
        return -3;
    }
    if (crossesItself(w, s->pointTol)) {
        return -2;
    }
    const gm_point up{0, 0, turns > 0 ? 1.0 : -1.0};
    EarCutter ears(std::move(w), up, s->pointTol);
    double mu = kDeg30;
    while (mu > 0) {
        bool cut = false;
        for (int k = 0; k < static_cast<int>(ears.corners().size()) && !cut; ++k) {
            int r = ears.testEar(k, mu);
            if (r == -2) {
                return -2;
            }
            if (r != 0) {
                continue;
            }
            int rc = gm_pface_3(m, &ears.at(k - 2), pen, &ears.at(k - 1), pen, &ears.at(k), pen);
            if (rc != 0) {
                return rc;
            }
            ears.cut(k);
            if (ears.corners().size() == 3) {
                const std::vector<gm_point>& c = ears.corners();
                return gm_pface_3(m, &c[0], pen, &c[1], pen, &c[2], pen);
            }
            cut = true;
        }
        mu = cut ? kDeg30 : lowerMargin(mu);
    }
    return -9;
}
