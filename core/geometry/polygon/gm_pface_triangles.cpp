// Triangulation of a plane polygon in the plan view by cutting off ears, into a model of polyfaces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_ear_cut.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_plane_grid.h"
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
// Cosines closer than this to a margin's leave its side to the angle itself.
constexpr double kCosineBand = 1e-9;

gm_point unitXy(const gm_point& from, const gm_point& to)
{
    gm_point u;
    gmv::unitXy(from, to, u);
    return u;
}

// The next smaller margin of the ear search, or 0 when none is left.
constexpr double lowerMargin(double mu)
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

// How many margins the ear search goes down through: known when compiling, so that the loops over
// them unroll.
constexpr int marginCount()
{
    int count = 0;
    for (double mu = kDeg30; mu > 0 && count < 16; mu = lowerMargin(mu)) {
        ++count;
    }
    return count;
}
constexpr int kMargins = marginCount();

// How far a cosine of two sides from one square root lies from the one of their snapped unit
// vectors, at most: snapping turns a unit vector by less than 1.5e-6, and three are snapped.
constexpr double kEstimateSlack = 1e-5;

// The last margin the ear search goes down to.
constexpr double smallestMargin()
{
    double mu = kDeg30;
    for (int i = 1; i < kMargins; ++i) {
        mu = lowerMargin(mu);
    }
    return mu;
}
// A cosine from one square root is trusted only outside a band around each margin's cosine, which
// is the sine of the margin: sin(mu) >= mu (1 - mu^2 / 6). Every band's lower edge lies above
// zero, with room for the rounding of the cosines.
constexpr bool kBandsAboveZero =
    smallestMargin() * (1 - smallestMargin() * smallestMargin() / 6) > 1.5 * (kCosineBand + kEstimateSlack);
static_assert(kBandsAboveZero, "the level estimate takes every band to lie above zero");

// The levels padded to a power of two, for the search in MarginSteps::above2.
constexpr int kSlots = [] {
    int slots = 1;
    while (slots <= kMargins) {
        slots *= 2;
    }
    return slots;
}();

// The margins the ear search goes down through, with the cosines of their complements.
struct MarginSteps {
    double margin[kMargins];
    double cosine[kMargins];
    // The bands around the cosines within which a cosine from one square root is not trusted, and
    // the squares of their edges.
    double clearAbove[kMargins], clearBelow[kMargins], above2[kSlots], below2[kMargins];
};

const MarginSteps& marginSteps()
{
    static const MarginSteps steps = [] {
        MarginSteps m{};
        double mu = kDeg30;
        for (int i = 0; i < kMargins; ++i, mu = lowerMargin(mu)) {
            m.margin[i] = mu;
            m.cosine[i] = std::cos(GM_PI_2 - mu);
            m.clearAbove[i] = m.cosine[i] + kCosineBand + kEstimateSlack;
            m.clearBelow[i] = m.cosine[i] - kCosineBand - kEstimateSlack;
            m.above2[i] = m.clearAbove[i] * m.clearAbove[i];
            m.below2[i] = m.clearBelow[i] * m.clearBelow[i];
        }
        // Past the last margin, edges that no square reaches.
        std::fill(m.above2 + kMargins, m.above2 + kSlots, -1.0);
        return m;
    }();
    return steps;
}

// gm_poly_point_inside_xy of a triangle, answered from the distances to its edge lines where they
// leave no doubt (more than twice the tolerance inside all three, or outside one), else by it. The
// distances are compared through squares, scaled by the squared lengths of the edges, so that
// neither a square root nor a division is needed.
class TriangleInside {
public:
    TriangleInside(const gm_point* tri, double tol) : tri_(tri)
    {
        const double band2 = 4 * tol * tol;
        const double twice = (tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y);
        clear_ = twice != 0 && std::isfinite(twice);
        const double f = twice > 0 ? 1 : -1;
        if (!clear_) {
            return;
        }
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const gm_point &a = tri[i], &b = tri[i == 2 ? 0 : i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            inward_[i] = {-dy * f, dx * f, 0};
            reach2_[i] = band2 * (dx * dx + dy * dy);
        }
    }
    // All three sides at once: in the few tests of an ear in an uncrowded ring, which answer comes
    // out is too mixed for branches to guess.
    int operator()(const gm_point& q) const { return classify<false>(q); }
    // The same, side by side until one puts q outside: cheaper over the long lists of a crowded
    // ring, where most points lie outside.
    int oneSideAtATime(const gm_point& q) const { return classify<true>(q); }
    // Whether both p and q lie outside one edge line, farther than twice the tolerance: then neither
    // comes within the tolerance of the triangle.
    bool away(const gm_point& p, const gm_point& q) const
    {
        for (int i = 0; clear_ && i < 3; ++i) {
            const double dp = side(i, p), dq = side(i, q);
            if (dp < 0 && dq < 0 && dp * dp > reach2_[i] && dq * dq > reach2_[i]) {
                return true;
            }
        }
        return false;
    }

private:
    template <bool kStopAtOutside>
    int classify(const gm_point& q) const
    {
        if (clear_) {
            bool out = false, deep = true;
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i) {
                const double d = side(i, q);
                const bool far = d * d > reach2_[i];
                if constexpr (kStopAtOutside) {
                    if (d < 0 && far) {
                        return 0;
                    }
                    deep = deep && d > 0 && far;
                } else {
                    out |= (d < 0) & far;
                    deep &= (d > 0) & far;
                }
            }
            if (out) {
                return 0;
            }
            if (deep) {
                return 2;
            }
        }
        return gm_poly_point_inside_xy(&q, tri_, 3);
    }
    // The distance of q inside edge line i, times the edge's length.
    double side(int i, const gm_point& q) const
    {
        return inward_[i].x * (q.x - tri_[i].x) + inward_[i].y * (q.y - tri_[i].y);
    }

    const gm_point* tri_;
    bool clear_;
    gm_point inward_[3];
    // The squares of twice the tolerance times each edge's length.
    double reach2_[3];
};

// The ear test of the polygon triangulation, over the working ring of the ear search: the
// candidate with tip b is the triangle (a, b, c) of b's neighbours.
class PfaceEarTest {
public:
    PfaceEarTest(gm_ears::EarWork& w, const gm_point& up, double tol)
        : w_(w), up_(up), tol_(tol), tol2_(tol * tol), steps_(marginSteps())
    {
    }

    int levels() const { return kMargins; }

    // The strictest margin at which b is a convex corner and the ear's angle at a is at least the
    // margin; kFailNow when two of its corners coincide.
    int level(int ib) const
    {
        const gm_point &a = w_.at(w_.prev(ib)), &b = w_.at(ib), &c = w_.at(w_.next(ib));
        const double abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
        const double ab2 = abx * abx + aby * aby, ac2 = acx * acx + acy * acy;
        if (ab2 <= tol2_ || ac2 <= tol2_ || dist2xy(b, c) <= tol2_) {
            return gm_ears::kFailNow;
        }
        // The cosine below, from one square root: it differs from the one of the unit vectors by
        // their rounding and their snapping to the axes, less than kEstimateSlack. Where it lies
        // clear of every margin's band, the levels agree.
        if (ab2 > 2e-10 && ac2 > 2e-10 && ab2 * ac2 < 1e300) {
            // The estimate is cr / sqrt(p); it is compared with the band edges through squares,
            // which needs neither the root nor a division (every clearAbove is positive).
            const double cr = up_.z * (abx * acy - aby * acx), p = ab2 * ac2, cr2 = cr * cr;
            // The margins fall, so the level is the number of them the estimate does not clear; the
            // level is in doubt when the estimate lies in the band of the last margin it fails.
            const MarginSteps& m = steps_;
            const bool reflex = cr <= 0;
            // The band edges fall with the margins, so that number is found by halving.
            int l = 0;
#pragma GCC unroll 8
            for (int half = kSlots / 2; half > 0; half /= 2) {
                l += cr2 <= m.above2[l + half - 1] * p ? half : 0;
            }
            l = reflex ? kMargins : l;
            // Without a branch on l, which the corners leave too mixed to guess.
            // Every band lies above zero (see kBandsAboveZero), so only a convex corner can be in doubt.
            const int last = l > 0 ? l - 1 : 0;
            const bool doubt = (l > 0) & (cr > 0) & (cr2 >= m.below2[last] * p);
            if (doubt) {
                return exactLevel(a, b, c);
            }
            return l < kMargins ? l : gm_ears::kNoLevel;
        }
        return exactLevel(a, b, c);
    }

    // Where a corner or an edge could change the answer of rest(): every test measures distances
    // from the triangle.
    gm_ears::Region region(int ib) const { return w_.nearTriangleOf(ib); }

    // The tests that do not depend on the margin.
    gm_ears::Outcome rest(int ib)
    {
        // A candidate with a level is a convex corner. Where the ring stays seen whole from a point
        // inside it after the cut, no corner and no edge comes near enough to the triangle to
        // matter, and no corner cut off lies inside it (see EarWork::seenAfterCut). That holds for
        // the corners next to the ear too: farther than the clearance from all three sides, they
        // lie on the line a-c only far from the diagonal, where their edges to a and c would pass
        // by c or a.
        if (w_.seenAfterCut(ib)) {
            return gm_ears::Outcome::Ear;
        }
        const int ia = w_.prev(ib), ic = w_.next(ib);
        const gm_point &a = w_.at(ia), &b = w_.at(ib), &c = w_.at(ic);
        const gm_point tri[3] = {a, b, c};
        const TriangleInside inside(tri, tol_);
        w_.lookUpNear(ib, true);
        if (anyRemovedInside(inside)) {
            return gm_ears::Outcome::No;
        }
        // The corners next to the ear must not run along the diagonal. The diagonal's direction, and
        // theirs, are needed only when one of them may lie on the diagonal's line.
        const gm_point &before = w_.at(w_.prev(ia)), &after = w_.at(w_.next(ic));
        const double acx = c.x - a.x, acy = c.y - a.y, ac2 = acx * acx + acy * acy;
        // unitXy's own cut-off: below it the direction is a made-up one.
        const bool measurable = ac2 >= 1e-10;
        const bool nearBefore = !(measurable && clearlyOff(before, a, acx, acy, ac2));
        const bool nearAfter = !(measurable && clearlyOff(after, a, acx, acy, ac2));
        if (nearBefore || nearAfter) {
            const gm_point uac = unitXy(a, c);
            if (nearBefore && onLine(before, a, uac)) {
                const gm_point toBefore = unitXy(a, before);
                if (gm_vector_angle(&toBefore, &uac) < kDeg30) {
                    return gm_ears::Outcome::No;
                }
            }
            if (nearAfter && onLine(after, a, uac)) {
                const gm_point cToAfter = unitXy(c, after);
                if (gm_vector_angle(&cToAfter, &uac) > kDeg150) {
                    return gm_ears::Outcome::No;
                }
            }
        }
        if (inside(before) != 0 || inside(after) != 0) {
            return gm_ears::Outcome::No;
        }
        // Every other edge; only those near the triangle can keep it from being an ear.
        const int afterC = w_.next(ic);
        // The sides are measured only when an edge comes near enough to need them.
        Sides sides;
        bool measured = false;
        for (int k : w_.nearEdges()) {
            if (k == ia || k == ib || k == ic || k == afterC || inside.away(w_.at(w_.prev(k)), w_.at(k))) {
                continue;
            }
            if (!measured) {
                sides = Sides{tri, unitXy(a, b), unitXy(b, c), 2 * tol_};
                measured = true;
            }
            if (edgeBlocks(k, sides, inside)) {
                return gm_ears::Outcome::No;
            }
        }
        return gm_ears::Outcome::Ear;
    }

private:
    // The level from the unit vectors of the ear's sides; the angle is the arc cosine of the cosine,
    // taken only where the cosine lies too near a margin's to tell on which side the angle falls.
    int exactLevel(const gm_point& a, const gm_point& b, const gm_point& c) const
    {
        const gm_point uab = unitXy(a, b), uac = unitXy(a, c);
        const gm_point inner = crossNormalized(up_, uab);
        const double cosine = inner.x * uac.x + inner.y * uac.y + inner.z * uac.z;
        const MarginSteps& m = steps_;
        for (int l = 0; l < kMargins; ++l) {
            if (cosine > m.cosine[l] + kCosineBand) {
                return l;
            }
            if (cosine >= m.cosine[l] - kCosineBand && !(gm_unitvector_angle(&inner, &uac) > GM_PI_2 - m.margin[l])) {
                return l;
            }
        }
        return gm_ears::kNoLevel;
    }
    // Within the tolerance of the line through q along the plan unit vector u; the distance is
    // measured exactly only when a plain estimate does not put it clearly beyond.
    bool onLine(const gm_point& p, const gm_point& q, const gm_point& u) const
    {
        if (std::fabs((p.x - q.x) * u.y - (p.y - q.y) * u.x) > 2 * tol_) {
            return false;
        }
        return gm_distance_p_line_xy(&p, &q, &u) <= tol_;
    }
    // Whether onLine(p, q, u) is certainly false for u the unit vector along (dx, dy) as unitXy
    // finds it (len2 its squared length): p lies so far off the line that the plain estimate puts it
    // beyond twice the tolerance although u may be snapped to an axis, which turns it by less than
    // 1.5e-6. The slack also covers the rounding of both estimates.
    bool clearlyOff(const gm_point& p, const gm_point& q, double dx, double dy, double len2) const
    {
        const double px = p.x - q.x, py = p.y - q.y, cr = px * dy - py * dx;
        const double reach = 2 * tol_ * (1 + 1e-9) + 1.6e-6 * (std::fabs(px) + std::fabs(py));
        return cr * cr > reach * reach * len2;
    }
    // The ear's sides a-b, b-c and its diagonal a-c, with the plan directions of the first two and
    // the boxes of all three grown by twice the tolerance.
    struct Sides {
        Sides() = default;
        Sides(const gm_point* tri, const gm_point& ab, const gm_point& bc, double d) : uab(ab), ubc(bc)
        {
            for (int i = 0; i < 3; ++i) {
                const gm_point &p = tri[kFrom[i]], &q = tri[kTo[i]];
                lo[i] = {std::min(p.x, q.x) - d, std::min(p.y, q.y) - d, 0};
                hi[i] = {std::max(p.x, q.x) + d, std::max(p.y, q.y) + d, 0};
            }
            std::copy(tri, tri + 3, corner);
        }
        // Whether p may lie within the tolerance of side i: outside its grown box it cannot.
        bool near(int i, const gm_point& p) const
        {
            return p.x >= lo[i].x && p.x <= hi[i].x && p.y >= lo[i].y && p.y <= hi[i].y;
        }
        static constexpr int kFrom[3] = {0, 1, 0};
        static constexpr int kTo[3] = {1, 2, 2};
        gm_point corner[3], uab, ubc, lo[3], hi[3];
    };
    // Whether a corner cut off so far lies inside the triangle, farther than the tolerance from its
    // sides; a long list (a crowded ring) is looked at one side at a time.
    bool anyRemovedInside(const TriangleInside& inside) const
    {
        const gm_ears::Numbers removed = w_.nearRemoved();
        if (removed.end() - removed.begin() > 8) {
            for (int k : removed) {
                if (inside.oneSideAtATime(w_.at(k)) == 2) {
                    return true;
                }
            }
            return false;
        }
        for (int k : removed) {
            if (inside(w_.at(k)) == 2) {
                return true;
            }
        }
        return false;
    }
    // gm_lineseg_p_on_xy of p and side i, culled by the side's box.
    static bool onSide(const Sides& e, int i, const gm_point& p)
    {
        return e.near(i, p) && gm_lineseg_p_on_xy(&p, &e.corner[Sides::kFrom[i]], &e.corner[Sides::kTo[i]]) != 0;
    }
    bool edgeBlocks(int k, const Sides& e, const TriangleInside& inside) const;

    gm_ears::EarWork& w_;
    gm_point up_;
    double tol_, tol2_;
    const MarginSteps& steps_;
};

// Whether the polygon edge ending at corner k keeps the diagonal a-c of the ear (a, b, c) from being cut.
bool PfaceEarTest::edgeBlocks(int k, const Sides& e, const TriangleInside& inside) const
{
    const gm_point &p = w_.at(w_.prev(k)), &q = w_.at(k);
    if (inside(q) == 2 || inside(p) == 2) {
        return true;
    }
    const gm_point &a = e.corner[0], &b = e.corner[1], &c = e.corner[2];
    if ((onLine(p, a, e.uab) && onLine(q, a, e.uab)) || (onLine(p, b, e.ubc) && onLine(q, b, e.ubc))) {
        return false;
    }
    const bool s1 = onSide(e, 0, p), s2 = onSide(e, 0, q);
    const bool s3 = onSide(e, 1, p), s4 = onSide(e, 1, q);
    const bool s5 = onSide(e, 2, p), s6 = onSide(e, 2, q);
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

// The corners of the polygon at height z without repeated points, into the empty w.
void distinctCorners(const gm_point* points, int n, double z, double tol2, std::vector<gm_point>& w)
{
    w.reserve(static_cast<size_t>(n));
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

// The number of whole turns the outline makes, from the signs of its turns alone, as sumOfTurns
// would find it: the direction of an edge passes the positive x axis anticlockwise (+1) or
// clockwise (-1) between one edge and the next. False where that could differ from sumOfTurns: a
// turn near enough to a half turn for it to say the outline turns back, or an edge within 1e-10
// of the vertical without being vertical, whose angle it rounds.
bool turningNumber(const std::vector<gm_point>& w, double angleTol, int* turns)
{
    const size_t m = w.size();
    // The sine of the angle tolerance with room for the rounding of the angles.
    const double limit = 1.02 * std::sin(angleTol), limit2 = limit * limit;
    double ax = w[0].x - w[m - 1].x, ay = w[0].y - w[m - 1].y;
    int count = 0;
    for (size_t i = 0; i < m; ++i) {
        const gm_point &p = w[i], &q = w[i + 1 == m ? 0 : i + 1];
        const double bx = q.x - p.x, by = q.y - p.y;
        const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        const double norms = (ax * ax + ay * ay) * (bx * bx + by * by);
        if (!((std::fabs(bx) == 0) | (std::fabs(bx) >= 1e-10)) | !std::isfinite(norms) |
            ((dot < 0) & (cross * cross <= limit2 * norms))) {
            return false;
        }
        // Above the x axis: an angle in [0, pi).
        const bool upperA = (ay > 0) | ((ay == 0) & (ax > 0)), upperB = (by > 0) | ((by == 0) & (bx > 0));
        // Where the two lie on either side of the x axis, and nearly along each other, both lie
        // near it: on its positive side the direction passes it, on the negative side it passes pi
        // instead. Counted without a branch: the sides change too often to guess.
        const bool clearTurn = cross * cross > 1e-18 * norms;
        const bool passesZero = clearTurn ? (cross > 0) == upperB : ax > 0;
        count += ((upperA != upperB) & passesZero) * (upperB ? 1 : -1);
        ax = bx;
        ay = by;
    }
    *turns = count;
    return true;
}

// Whether two edges of the outline that do not follow each other cross: edge i runs from corner
// i - 1 to corner i, and each i up to m - 3 is tried against each j from i + 2 on. Edges that
// cross come within the tolerance of each other, and the ring files every edge in the cells within
// its margin, so only edges filed in a common cell are tried, cell by cell; a pair met in several
// cells is tried again, which cannot change the answer.
bool crossesItself(gm_ears::EarWork& w, double tol)
{
    const int m = w.size();
    // Each edge's ends, its box grown by twice the tolerance (boxes apart, edges apart), and its
    // line as a unit normal and an offset.
    struct Edge {
        double x0, x1, y0, y1, nx, ny, c, ax, ay, bx, by;
        int k;
    };
    std::vector<Edge> edges(static_cast<size_t>(m));
    const double d = 2 * tol;
    for (int k = 0; k < m; ++k) {
        const gm_point &a = w.at(w.prev(k)), &b = w.at(k);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
        edges[static_cast<size_t>(k)] = {std::min(a.x, b.x) - d, std::max(a.x, b.x) + d,
                                         std::min(a.y, b.y) - d, std::max(a.y, b.y) + d,
                                         nx, ny, nx * a.x + ny * a.y, a.x, a.y, b.x, b.y, k};
    }
    // Whether both ends of edge f lie on one side of edge e's line, farther than twice the
    // tolerance from it: then the edges do not cross, whatever the tolerance of the crossing test.
    // Rounding here is far below the tolerance.
    auto apart = [&](const Edge& e, const Edge& f) {
        const double r1 = e.nx * f.ax + e.ny * f.ay - e.c, r2 = e.nx * f.bx + e.ny * f.by - e.c;
        return (r1 > d && r2 > d) || (r1 < -d && r2 < -d);
    };
    auto near = [&](const gm_point& p, const gm_point& s, const gm_point& e) {
        gm_point u;
        gm_unitvector_build_xy(&s, &e, &u);
        return gm_distance_p_line_xy(&p, &s, &u) <= tol;
    };
    // The full test of edges i < j whose boxes meet and that are not apart.
    auto cross = [&](int i, int j) {
        const gm_point &p1 = w.at(w.prev(i)), &p2 = w.at(i), &q1 = w.at(w.prev(j)), &q2 = w.at(j);
        // Edges that touch or run along each other's line are not a crossing.
        if (near(q1, p1, p2) || near(q2, p1, p2) || near(p1, q1, q2) || near(p2, q1, q2)) {
            return false;
        }
        gm_point x;
        return gm_lineseg_intersection_xy_ex(&p1, &p2, &q1, &q2, &x, 1, nullptr, nullptr) == 0;
    };
    // The edges of one cell side by side, so that the pairs of a crowded cell are culled quickly.
    std::vector<Edge> local;
    return !w.everyCell([&](const std::vector<int>& filed) {
        local.clear();
        for (int k : filed) {
            local.push_back(edges[static_cast<size_t>(k)]);
        }
        for (size_t a = 0; a < local.size(); ++a) {
            const Edge& e = local[a];
            for (size_t b = a + 1; b < local.size(); ++b) {
                const Edge& f = local[b];
                if (f.x0 > e.x1 || f.x1 < e.x0 || f.y0 > e.y1 || f.y1 < e.y0 || apart(e, f) || apart(f, e)) {
                    continue;
                }
                const int i = std::min(e.k, f.k), j = std::max(e.k, f.k);
                if (i <= m - 3 && j >= i + 2 && cross(i, j)) {
                    return false;
                }
            }
        }
        return true;
    });
}

// How far every corner must stay from the edges it does not end for the ear test to look only at
// the edges with an end near the ear (see gm_ears::EarWork::makeClear), or 0 where the coordinates
// are too large for that. Past three tolerances, the room holds the rounding of where a far edge
// nearly parallel to the diagonal would cross it, which grows with the square of the coordinates.
double clearance(const std::vector<gm_point>& w, double tol)
{
    double big = 0;
    for (const gm_point& p : w) {
        big = std::max(big, std::max(std::fabs(p.x), std::fabs(p.y)));
    }
    return big * 8e-15 <= 0.01 * tol ? 3 * tol + 3.7e-7 * big : 0.0;
}

} // namespace

namespace pface_triangles_detail {
// The triangulation of more than three corners that all have a place.
int cutPolygon(gm_model* m, const gm_point* points, int n, uint16_t pen, double z);
} // namespace pface_triangles_detail

// Cuts ears off the polygon one at a time. An ear is three consecutive corners a, b, c whose middle
// corner b is convex, whose diagonal a-c stays inside the polygon and whose angle at a is at least
// a margin; the margin starts at 30 degrees, so that the triangles come out well shaped, and is
// lowered step by step when no ear qualifies. After each cut the search starts again from the
// first corner at 30 degrees; the ear search (gm_ear_cut.h) finds that ear without the passes.
int gm_pface_triangles_xy(gm_model* m, const gm_point* points, int n, uint16_t pen, double z)
{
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
    // The working lists failing to grow is memory running out, as for the model's own appends.
    return gmk::guardMemory([&] { return pface_triangles_detail::cutPolygon(m, points, n, pen, z); });
}

int pface_triangles_detail::cutPolygon(gm_model* m, const gm_point* points, int n, uint16_t pen, double z)
{
    const gm_module_state* s = gm_module_state_ptr();
    std::vector<gm_point> w = gm_ears::EarWork::spareCorners();
    distinctCorners(points, n, z, s->pointTolSq, w);
    if (w.size() < 3) {
        return -1;
    }
    if (w.size() == 3) {
        return gm_pface_3(m, &w[0], pen, &w[1], pen, &w[2], pen);
    }
    // The sum of the turns is a whole number of turns but for rounding; only where that number is
    // 0, or may not be found from the signs, are the angles themselves needed.
    double turns = 0;
    int whole = 0;
    if (turningNumber(w, s->angleTol, &whole) && whole != 0) {
        turns = whole;
    } else if (!sumOfTurns(w, s->angleTol, &turns)) {
        return -3;
    }
    const gm_point up{0, 0, turns > 0 ? 1.0 : -1.0};
    // Corners and edges farther than three tolerances from an ear cannot change its test; in a
    // clear ring, edges with both ends farther than twice the clearance cannot either.
    const double clear = clearance(w, s->pointTol);
    gm_ears::EarWork work(std::move(w), std::max(3 * s->pointTol, 2 * clear), false);
    // In a clear ring no two edges cross.
    if (!(clear > 0 && work.makeClear(clear)) && crossesItself(work, s->pointTol)) {
        return -2;
    }
    PfaceEarTest test(work, up, s->pointTol);
    // Three nodes per triangle: room for all of them at once rather than growing step by step.
    int rc = gm_model_prealloc(m, 3 * (work.size() - 2));
    if (rc != 0) {
        return rc;
    }
    const gm_ears::Result r = work.cutEars(test, [&](int a, int b, int c) {
        rc = gm_pface_3(m, &work.at(a), pen, &work.at(b), pen, &work.at(c), pen);
        return rc == 0;
    });
    switch (r) {
    case gm_ears::kDone:
    case gm_ears::kStopped:
        return rc;
    case gm_ears::kFailed:
        return -2;
    default:
        return -9;
    }
}
