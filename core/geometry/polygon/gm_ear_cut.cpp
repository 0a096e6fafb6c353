// The working ring of the ear search: corners, edges and cut-off corners filed in a grid.
#include "geometry/polygon/gm_ear_cut.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_ring_kernel.h"
#include "geometry/polygon/gm_ring_sweep.h"

namespace gm_ears {

namespace {

// Cells per corner: a grid a little coarser than the corners keeps the lists short and the grid small.
constexpr double kCellsPerCorner = 0.5;
// The grid of the corners alone: about one corner a cell.
constexpr double kCellsPerCornerFiled = 1.0;

// Inlined for the same reason as segmentsMayMeet.
__attribute__((always_inline)) inline double distance2ToSegment(const gm_point& v, const gm_point& a, const gm_point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::min(1.0, std::max(0.0, ((v.x - a.x) * dx + (v.y - a.y) * dy) / len2)) : 0.0;
    const double ex = a.x + t * dx - v.x, ey = a.y + t * dy - v.y;
    return ex * ex + ey * ey;
}

// For nearLine: the bound on the square of the cross product (v - o) x (dx, dy) of a point v within
// d of the line through o along (dx, dy), with room for the rounding of both.
inline double nearLineLimit(double dx, double dy, double d)
{
    const double r = d + 1e-15 * (std::fabs(dx) + std::fabs(dy) + d);
    return (dx * dx + dy * dy) * r * r;
}

// False only when v lies farther than d from the line through o along (dx, dy): limit from
// nearLineLimit(dx, dy, d).
inline bool nearLine(const gm_point& v, const gm_point& o, double dx, double dy, double limit)
{
    const double cr = (v.x - o.x) * dy - (v.y - o.y) * dx;
    return cr * cr <= limit;
}

// Whether a point lies in a region: its box first, then the lines of a polygon's sides.
class RegionTest {
public:
    explicit RegionTest(const Region& r) : lines_(r.box ? 0 : r.n)
    {
        lo_ = hi_ = r.corner[0];
        for (int i = 1; i < r.n; ++i) {
            lo_ = {std::min(lo_.x, r.corner[i].x), std::min(lo_.y, r.corner[i].y), 0};
            hi_ = {std::max(hi_.x, r.corner[i].x), std::max(hi_.y, r.corner[i].y), 0};
        }
        for (int i = 0; i < lines_; ++i) {
            const gm_point &p = r.corner[i], &q = r.corner[(i + 1) % r.n];
            line_[i] = {q.x - p.x, q.y - p.y, (q.x - p.x) * p.y - (q.y - p.y) * p.x};
        }
    }
    // Without early exits: the answers are too mixed for branches to guess.
    bool operator()(double x, double y) const
    {
        bool in = (x >= lo_.x) & (x <= hi_.x) & (y >= lo_.y) & (y <= hi_.y);
        for (int i = 0; i < lines_; ++i) {
            in &= line_[i].x * y - line_[i].y * x >= line_[i].z;
        }
        return in;
    }

private:
    gm_point lo_, hi_;
    // Each side counter-clockwise as (dx, dy, dx * y0 - dy * x0): the inside is where dx * y - dy * x
    // is at least the last.
    gm_point line_[4];
    int lines_;
};

// The corners of a row's cells lie side by side: each row's run is read in one go, and the entries
// in the region written to held. A box, the usual region, has a function of its own: it needs so
// few registers that 64-bit Windows builds save none of the vector registers on each call.
__attribute__((noinline)) size_t cornersInBox(const gm_grid::PlaneGrid& grid, const gm_grid::PointCells& corners,
                                              const Region& r, int* held)
{
    const double x0 = r.corner[0].x, y0 = r.corner[0].y, x1 = r.corner[2].x, y1 = r.corner[2].y;
    size_t count = 0;
    auto take = [&](const gm_grid::PointCells::Entry* e, const gm_grid::PointCells::Entry* end) {
        held[count] = e->k;
        count += (e < end) & (e->x >= x0) & (e->x <= x1) & (e->y >= y0) & (e->y <= y1);
    };
    // Four entries at a time, those past the run left out: most runs take one round, so the loop
    // seldom ends where the branch guessed otherwise.
    grid.forBoxSpans(x0, y0, x1, y1, [&](int first, int last) {
        const auto *e = corners.begin(first), *end = corners.end(last);
        do {
            take(e, end);
            take(e + 1, end);
            take(e + 2, end);
            take(e + 3, end);
            e += 4;
        } while (e < end);
    });
    return count;
}

__attribute__((noinline)) size_t cornersInRegion(const gm_grid::PlaneGrid& grid, const gm_grid::PointCells& corners,
                                                 const Region& r, int* held)
{
    const RegionTest holds(r);
    size_t count = 0;
    grid.forCellSpans(r.corner, r.n, [&](int first, int last) {
        for (const auto *e = corners.begin(first), *end = corners.end(last); e != end; ++e) {
            held[count] = e->k;
            count += holds(e->x, e->y);
        }
    });
    return count;
}

} // namespace

// The buffers of the last ring, kept for the next one: a ring takes them when it starts and hands
// them back when it ends. Two rings at the same time (other threads) take their own.
struct EarStorage {
    // The corners of the last ring, for spareCorners.
    std::vector<gm_point> pts;
    std::vector<EarWork::Link> ring;
    gm_grid::CellLists edges, removed, blocked;
    gm_grid::PointCells corners;
    std::vector<int> nearEdges, nearRemoved, nearCorners, held, pairs, woken;
    std::vector<EarWork::EdgeBox> boxes;
    std::vector<double> scan;
    std::vector<EarWork::Candidate> cand;
    NumberSet queue;

    // Moves the buffers between a ring and the store, in either direction.
    template <class A, class B>
    static void move(A& to, B& from)
    {
        to.ring = std::move(from.ring);
        to.edges = std::move(from.edges);
        to.removed = std::move(from.removed);
        to.blocked = std::move(from.blocked);
        to.corners = std::move(from.corners);
        to.nearEdges = std::move(from.nearEdges);
        to.nearRemoved = std::move(from.nearRemoved);
        to.nearCorners = std::move(from.nearCorners);
        to.held = std::move(from.held);
        to.pairs = std::move(from.pairs);
        to.woken = std::move(from.woken);
        to.boxes = std::move(from.boxes);
        to.scan = std::move(from.scan);
        to.cand = std::move(from.cand);
        to.queue = std::move(from.queue);
    }
};

namespace {

std::atomic<EarStorage*> g_spare{nullptr};
// Frees the store when the library is unloaded.
struct SpareOwner {
    ~SpareOwner() { delete g_spare.exchange(nullptr); }
} g_spareOwner;
// Rings larger than this do not leave their buffers behind.
constexpr size_t kKeptCorners = 1 << 16;

} // namespace

// The members under the names the store uses, for EarStorage::move.
struct EarWork::Members {
    std::vector<Link>& ring;
    gm_grid::CellLists &edges, &removed, &blocked;
    gm_grid::PointCells& corners;
    std::vector<int> &nearEdges, &nearRemoved, &nearCorners, &held, &pairs, &woken;
    std::vector<EdgeBox>& boxes;
    std::vector<double>& scan;
    std::vector<Candidate>& cand;
    NumberSet& queue;
};

EarWork::Members EarWork::members()
{
    return {ring_, edges_, removed_, blocked_, corners_, nearEdges_, nearRemoved_, nearCorners_, held_, pairs_,
            woken_, boxes_, scan_, cand_, queue_};
}

void EarWork::adoptStorage()
{
    store_.reset(g_spare.exchange(nullptr));
    if (store_) {
        Members m = members();
        EarStorage::move(m, *store_);
    }
}

EarWork::~EarWork()
{
    if (pts_.size() > kKeptCorners) {
        return;
    }
    if (!store_) {
        store_ = std::make_unique<EarStorage>();
    }
    Members m = members();
    EarStorage::move(*store_, m);
    store_->pts = std::move(pts_);
    delete g_spare.exchange(store_.release());
}

std::vector<gm_point> EarWork::spareCorners()
{
    std::vector<gm_point> corners;
    if (EarStorage* store = g_spare.exchange(nullptr)) {
        corners = std::move(store->pts);
        corners.clear();
        delete g_spare.exchange(store);
    }
    return corners;
}

EarWork::EarWork(std::vector<gm_point> corners, double margin, bool fileEdges)
    : pts_(std::move(corners)), margin_(margin)
{
    adoptStorage();
    const int n = static_cast<int>(pts_.size());
    ring_.resize(pts_.size());
    alive_ = n;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        ring_[static_cast<size_t>(i)] = {i == 0 ? n - 1 : i - 1, i == n - 1 ? 0 : i + 1, 0, 0, true};
        minX = std::min(minX, at(i).x);
        minY = std::min(minY, at(i).y);
        maxX = std::max(maxX, at(i).x);
        maxY = std::max(maxY, at(i).y);
    }
    boxMin_ = {minX, minY, 0};
    boxMax_ = {maxX, maxY, 0};
    grid_.init(minX, minY, maxX, maxY, static_cast<int>(n * kCellsPerCorner));
    blocked_.init(grid_.cellCount());
    // Room for the failed candidates without growing often.
    blocked_.reserve(4 * pts_.size());
    if (fileEdges) {
        fileAllEdges();
    }
}

// Files the live edges and the corners cut off so far.
void EarWork::fileAllEdges()
{
    edges_.init(grid_.cellCount());
    removed_.init(grid_.cellCount());
    // Room for the edges, the diagonals and the cut-off corners without growing often.
    double along = 0;
    for (int k = 0; k < size(); ++k) {
        if (ring_[static_cast<size_t>(k)].alive) {
            along += grid_.cellsAlong(at(prev(k)), at(k));
        }
    }
    // The diagonals the cuts make are filed too: room for as many again as the edges take.
    edges_.reserve(static_cast<size_t>(4 * along));
    removed_.reserve(pts_.size());
    for (int k = 0; k < size(); ++k) {
        if (ring_[static_cast<size_t>(k)].alive) {
            fileEdge(k);
        } else {
            removed_.add(grid_.cellOf(at(k)), k, 0);
        }
    }
    filed_ = true;
}

bool EarWork::makeClear(double clearance)
{
    const int n = size();
    clearance_ = clearance;
    cornerGrid_.init(boxMin_.x, boxMin_.y, boxMax_.x, boxMax_.y, static_cast<int>(n * kCellsPerCornerFiled));
    corners_.build(cornerGrid_, pts_.data(), n);
    clear_ = alive_ == n && n >= 4 && ringClear();
    if (clear_) {
        held_.resize(pts_.size() + 4);
        nearEdges_.resize(2 * pts_.size() + 8);
        nearCorners_.resize(pts_.size() + 4);
        nearRemoved_.resize(pts_.size() + 4);
    }
    if (!clear_ && !filed_) {
        fileAllEdges();
    }
    return clear_;
}

// Whether no two edges that do not follow each other meet and every corner lies farther than the
// clearance from the edges it does not end. The pairs of edges whose boxes, grown by the clearance,
// overlap are tried directly while there are few; a ring with many edges side by side is left to
// the sweep and a look at the corners near each edge.
bool EarWork::ringClear()
{
    if (clearFromKernel()) {
        return true;
    }
    const int verdict = clearByPairs();
    if (verdict >= 0) {
        return verdict != 0;
    }
    RingSweep sweep;
    if (sweep.mayMeetItself(pts_.data(), size())) {
        return false;
    }
    for (int k = 0; k < size(); ++k) {
        if (!edgeClear(k)) {
            return false;
        }
    }
    return true;
}

// A sufficient test in a few passes, for rings that are seen whole from a point inside them (convex
// and star-shaped rings, the usual ones): such a point is looked for with room to spare, then
// tested.
bool EarWork::clearFromKernel()
{
    // Before the first cut the ring is the corners in their order. The sign is only where to look
    // for the point: clearAround proves whatever is found.
    const double area = gm_poly_signed_area_xy(pts_.data(), size());
    // A point in the box lies no farther than its diagonal from any corner, so this room is twice
    // what clearAround asks of every edge.
    const double room = 2 * clearance_ * std::hypot(boxMax_.x - boxMin_.x, boxMax_.y - boxMin_.y);
    gm_point o;
    return area != 0 && kernelPoint(pts_.data(), size(), area > 0 ? 1 : -1, room, scan_, &o) &&
           clearAround(o);
}

// Seen from o, each corner lies on the same side of the one before, and the corners make one turn:
// they follow each other around o and every edge stays in the wedge between the rays to its ends.
// The wedges of edges that do not follow each other share no point, and a corner lies at least as
// far from an edge it does not end as from the nearer of the rays to its neighbours, which is at
// least the cross product of the two corners seen from o over the longer of their distances from it.
bool EarWork::clearAround(const gm_point& o)
{
    // The corners are taken as o plus their rounded offsets, which moves them by far less than
    // this room and the clearance's own room for rounding.
    const double c = clearance_ * (1 + 1e-6);
    seenC2_ = c * c;
    double ax = pts_.back().x - o.x, ay = pts_.back().y - o.y;
    // The way round from the first edge: every other edge must turn the same way.
    seenWay_ = ax * (pts_.front().y - o.y) - ay * (pts_.front().x - o.x);
    // The steps that pass the direction of the positive x axis from o, the way round the ring
    // turns: one for a single turn.
    int passes = 0;
    bool clear = true;
    for (const gm_point& p : pts_) {
        const double bx = p.x - o.x, by = p.y - o.y;
        const bool upperA = (ay > 0) | ((ay == 0) & (ax > 0)), upperB = (by > 0) | ((by == 0) & (bx > 0));
        passes += (upperA != upperB) & (upperB == (seenWay_ > 0));
        // Without a branch: the sides are the same for every step of a clear ring.
        clear &= seenAlong(ax, ay, bx, by);
        ax = bx;
        ay = by;
    }
    seen_ = clear && passes == 1;
    seenFrom_ = o;
    return seen_;
}

// 1 when the ring is clear, 0 when it is not, -1 when too many pairs of edges overlap in x to try
// them all. Edges ordered by the left side of their grown boxes: the ones that may reach an edge
// follow it in that order until the first that starts right of it. Every corner not an end of an
// edge ends another edge that does not follow it (the ring has four corners at least), so trying
// the ends of such pairs covers every corner.
int EarWork::clearByPairs()
{
    const int n = size();
    const size_t count = static_cast<size_t>(n);
    const double d = clearance_, d2 = d * d;
    // The boxes, then the same ordered by buckets of their left sides: one bucket for each edge
    // across the ring's width, filled by counting. An edge's box may reach only the boxes after it
    // up to the bucket of its right side.
    pairs_.resize(3 * count + 1);
    boxes_.resize(2 * count);
    scan_.resize(3 * count);
    EdgeBox *boxes = boxes_.data(), *sorted = boxes + count;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int k = 0; k < n; ++k) {
        const gm_point &a = at(prev(k)), &b = at(k);
        boxes[k] = {std::min(a.x, b.x) - d, std::max(a.x, b.x) + d, std::min(a.y, b.y) - d, std::max(a.y, b.y) + d, k, 0};
        lo = std::min(lo, boxes[k].x0);
        hi = std::max(hi, boxes[k].x0);
    }
    const double scale = hi > lo ? n / (hi - lo) : 0.0;
    auto bucket = [&](double x) { return static_cast<int>(std::min(std::max(0.0, (x - lo) * scale), n - 1.0)); };
    int *pairs = pairs_.data(), *start = pairs + count, *place = start + count + 1;
    std::fill(start, start + count + 1, 0);
    for (size_t k = 0; k < count; ++k) {
        boxes[k].bucket = bucket(boxes[k].x0);
        ++start[boxes[k].bucket + 1];
    }
    for (size_t b = 1; b <= count; ++b) {
        start[b] += start[b - 1];
    }
    // The sides the scan below compares, each in an array of its own, and each edge's place in the
    // order; start[b] becomes the end of bucket b.
    double *left = scan_.data(), *bottom = left + count, *top = bottom + count;
    for (size_t k = 0; k < count; ++k) {
        const int at = start[boxes[k].bucket]++;
        sorted[at] = boxes[k];
        left[at] = boxes[k].x0;
        bottom[at] = boxes[k].y0;
        top[at] = boxes[k].y1;
        place[k] = at;
    }
    // Beyond this many boxes tried the sweep is the quicker way.
    const size_t budget = 32 * count + 2048;
    size_t tried = 0;
    for (size_t i = 0; i < count; ++i) {
        const EdgeBox& e = sorted[i];
        const int before = prev(e.k), after = next(e.k);
        // The boxes that overlap e's gathered without branching on each: at most one for each edge
        // after e, up to the end of the bucket of e's right side. The edges that follow e are left
        // out below, among the few gathered.
        const size_t end = static_cast<size_t>(start[bucket(e.x1)]);
        const int skipBefore = place[before], skipAfter = place[after];
        size_t found = 0;
        for (size_t j = i + 1; j < end; ++j) {
            pairs[found] = static_cast<int>(j);
            found += (left[j] <= e.x1) & (bottom[j] <= e.y1) & (top[j] >= e.y0);
        }
        tried += end - i;
        if (tried > budget) {
            return -1;
        }
        const gm_point &a = at(before), &b = at(e.k);
        const double ex = b.x - a.x, ey = b.y - a.y, eLimit = nearLineLimit(ex, ey, d);
        for (size_t m = 0; m < found; ++m) {
            if (pairs[m] == skipBefore || pairs[m] == skipAfter) {
                continue;
            }
            const EdgeBox& f = sorted[pairs[m]];
            const gm_point &c = at(prev(f.k)), &g = at(f.k);
            // A corner outside the other edge's grown box, or farther than the clearance from its
            // line, is farther than the clearance from it; all four are looked at without a branch.
            auto inBox = [](const gm_point& v, const EdgeBox& box) {
                return (v.x >= box.x0) & (v.x <= box.x1) & (v.y >= box.y0) & (v.y <= box.y1);
            };
            const double fx = g.x - c.x, fy = g.y - c.y, fLimit = nearLineLimit(fx, fy, d);
            const bool ai = inBox(a, f) & nearLine(a, c, fx, fy, fLimit), bi = inBox(b, f) & nearLine(b, c, fx, fy, fLimit);
            if ((ai | bi) && ((ai && distance2ToSegment(a, c, g) <= d2) || (bi && distance2ToSegment(b, c, g) <= d2))) {
                return 0;
            }
            // Both ends of f farther than the clearance from e's line, on one side of it: neither
            // comes near e, and the turn signs of the crossing test are certain and equal (the
            // clearance dwarfs their rounding at the coordinates a clear ring allows).
            const double crc = (c.x - a.x) * ey - (c.y - a.y) * ex, crg = (g.x - a.x) * ey - (g.y - a.y) * ex;
            if ((crc * crc > eLimit) & (crg * crg > eLimit) & ((crc > 0) == (crg > 0))) {
                continue;
            }
            const bool ci = inBox(c, e) & nearLine(c, a, ex, ey, eLimit), gi = inBox(g, e) & nearLine(g, a, ex, ey, eLimit);
            if ((ci && distance2ToSegment(c, a, b) <= d2) || (gi && distance2ToSegment(g, a, b) <= d2)) {
                return 0;
            }
            if (segmentsMayMeet(a, b, c, g)) {
                return 0;
            }
        }
    }
    return 1;
}

// Whether every corner but the ends of the edge (prev(k), k) lies farther than the clearance from it.
bool EarWork::edgeClear(int k) const
{
    const int j = prev(k);
    const gm_point &a = at(j), &b = at(k);
    const double d = clearance_, d2 = d * d;
    const double x0 = std::min(a.x, b.x) - d, x1 = std::max(a.x, b.x) + d;
    const double y0 = std::min(a.y, b.y) - d, y1 = std::max(a.y, b.y) + d;
    bool clear = true;
    auto check = [&](int cell) {
        for (const auto *e = corners_.begin(cell), *end = corners_.end(cell); e != end; ++e) {
            if (e->x >= x0 && e->x <= x1 && e->y >= y0 && e->y <= y1 && e->k != j && e->k != k &&
                distance2ToSegment({e->x, e->y, 0}, a, b) <= d2) {
                clear = false;
            }
        }
    };
    if (cornerGrid_.boxCells(x0, y0, x1, y1) <= 4) {
        cornerGrid_.forBox(x0, y0, x1, y1, check);
    } else {
        gm_point wide[4];
        gm_grid::widenedSegment(a, b, d, wide);
        cornerGrid_.forCells(wide, 4, check);
    }
    return clear;
}

// Whether the new edge p-s keeps the ring clear, from the corners near the ear just cut: an edge
// that crosses p-s without an end in the ear would have crossed one of its sides.
bool EarWork::diagonalClear(int p, int s) const
{
    const gm_point &a = at(p), &c = at(s);
    const double m2 = clearance_ * clearance_;
    for (size_t i = 0; i < nCorners_; ++i) {
        const int v = nearCorners_[i];
        if (v == p || v == s || !ring_[static_cast<size_t>(v)].alive) {
            continue;
        }
        if (distance2ToSegment(at(v), a, c) <= m2) {
            return false;
        }
        const int pv = prev(v), nv = next(v);
        if ((pv != p && pv != s && segmentsMayMeet(at(pv), at(v), a, c)) ||
            (nv != p && nv != s && segmentsMayMeet(at(v), at(nv), a, c))) {
            return false;
        }
    }
    return true;
}

// An edge is filed in every cell within the margin of it, so that edges closer than the margin
// share a cell.
void EarWork::fileEdge(int k)
{
    const gm_point &a = at(prev(k)), &b = at(k);
    const int stamp = ring_[static_cast<size_t>(k)].edgeStamp;
    auto file = [&](int cell) { edges_.add(cell, k, stamp); };
    const double x0 = std::min(a.x, b.x) - margin_, x1 = std::max(a.x, b.x) + margin_;
    const double y0 = std::min(a.y, b.y) - margin_, y1 = std::max(a.y, b.y) + margin_;
    if (grid_.boxCells(x0, y0, x1, y1) <= 4) {
        grid_.forBox(x0, y0, x1, y1, file);
        return;
    }
    gm_point wide[4];
    gm_grid::widenedSegment(a, b, margin_, wide);
    grid_.forCells(wide, 4, file);
}

void EarWork::cut(int t)
{
    const int p = prev(t), s = next(t);
    // A ring still seen whole after the cut stays clear: its new edge needs no look at the corners.
    const bool stillSeen = seenAfterCut(t);
    seen_ = stillSeen;
    if (clear_ && !stillSeen && nearTip_ != t) {
        // The corners near the ear, for the test of the new edge.
        lookUpCorners(nearTriangleOf(t), false, t);
    }
    nearTip_ = -1;
    ring_[static_cast<size_t>(p)].next = s;
    ring_[static_cast<size_t>(s)].prev = p;
    ring_[static_cast<size_t>(t)].alive = false;
    --alive_;
    // The edge that ended at s now starts at p.
    ++ring_[static_cast<size_t>(s)].edgeStamp;
    if (clear_ && !stillSeen && !diagonalClear(p, s)) {
        clear_ = false;
        fileAllEdges();
    } else if (filed_) {
        removed_.add(grid_.cellOf(at(t)), t, 0);
        fileEdge(s);
    }
}

// The corners in the region, live or cut off, and the edges of the live ones; with tip t (not -1),
// without the corners of the triangle prev(t), t, next(t).
void EarWork::lookUpCorners(const Region& r, bool removed, int tip)
{
    const int skipA = tip < 0 ? -1 : prev(tip), skipC = tip < 0 ? -1 : next(tip);
    // The corners in the region are gathered first (held_ has room for what cornersInBox writes
    // past the corners it keeps); the four entries after them name corner 0, for the rounds below.
    int* held = held_.data();
    const size_t count =
        r.box ? cornersInBox(cornerGrid_, corners_, r, held) : cornersInRegion(cornerGrid_, corners_, r, held);
    std::fill(held + count, held + count + 4, 0);
    // Then sorted without branches, four a round: the live ones and their edges (an edge may come
    // twice), and the ones cut off. The lists have room for every corner and a round more (see
    // makeClear).
    int *edges = nearEdges_.data(), *live = nearCorners_.data(), *gone = nearRemoved_.data();
    size_t nEdges = 0, nLive = 0, nGone = 0;
    auto sort = [&](size_t i) {
        const int k = held[i];
        const Link& l = ring_[static_cast<size_t>(k)];
        const bool in = i < count;
        const bool keep = in & l.alive & (k != tip) & (k != skipA) & (k != skipC);
        live[nLive] = k;
        nLive += keep;
        edges[nEdges] = k;
        edges[nEdges + 1] = l.next;
        nEdges += keep ? 2 : 0;
        gone[nGone] = k;
        nGone += in & removed & !l.alive;
    };
    for (size_t i = 0; i < count; i += 4) {
        sort(i);
        sort(i + 1);
        sort(i + 2);
        sort(i + 3);
    }
    nEdges_ = nEdges;
    nCorners_ = nLive;
    nRemoved_ = nGone;
}

void EarWork::lookUpNear(int t, bool removed)
{
    if (clear_) {
        lookUpCorners(nearTriangleOf(t), removed, t);
    } else {
        lookUp(nearTriangleOf(t), removed);
    }
    nearTip_ = t;
}

void EarWork::lookUp(const Region& r, bool removed)
{
    nearTip_ = -1;
    if (clear_) {
        lookUpCorners(r, removed, -1);
        return;
    }
    if (!filed_) {
        fileAllEdges();
    }
    ++query_;
    nearEdges_.clear();
    nearRemoved_.clear();
    forCells(r, [&](int cell) {
        edges_.visit(cell, [&](int k, int stamp) {
            Link& l = ring_[static_cast<size_t>(k)];
            if (!l.alive || l.edgeStamp != stamp) {
                return false;
            }
            if (l.seen != query_) {
                l.seen = query_;
                nearEdges_.push_back(k);
            }
            return true;
        });
        if (removed) {
            // A cut-off corner is dead: its number cannot meet a live edge's in seen.
            removed_.visit(cell, [&](int k, int) {
                Link& l = ring_[static_cast<size_t>(k)];
                if (l.seen != query_) {
                    l.seen = query_;
                    nearRemoved_.push_back(k);
                }
                return true;
            });
        }
    });
    nEdges_ = nearEdges_.size();
    nRemoved_ = nearRemoved_.size();
}

bool EarWork::outside(const Region& r, const gm_point& a, const gm_point& b)
{
    if (r.box) {
        const gm_point &lo = r.corner[0], &hi = r.corner[2];
        return (a.x < lo.x && b.x < lo.x) || (a.x > hi.x && b.x > hi.x) || (a.y < lo.y && b.y < lo.y) ||
               (a.y > hi.y && b.y > hi.y);
    }
    for (int i = 0; i < r.n; ++i) {
        const gm_point &p = r.corner[i], &q = r.corner[(i + 1) % r.n];
        const double ex = q.x - p.x, ey = q.y - p.y;
        if (ex * (a.y - p.y) - ey * (a.x - p.x) < 0 && ex * (b.y - p.y) - ey * (b.x - p.x) < 0) {
            return true;
        }
    }
    return false;
}

Region EarWork::nearTriangleOf(int t) const
{
    const gm_point &a = at(prev(t)), &b = at(t), &c = at(next(t));
    const gm_point lo{std::min({a.x, b.x, c.x}) - margin_, std::min({a.y, b.y, c.y}) - margin_, 0};
    const gm_point hi{std::max({a.x, b.x, c.x}) + margin_, std::max({a.y, b.y, c.y}) + margin_, 0};
    if (grid_.boxCells(lo.x, lo.y, hi.x, hi.y) > 32) {
        return wideTriangleOf(t);
    }
    return {{lo, {hi.x, lo.y, 0}, hi, {lo.x, hi.y, 0}}, 4, true};
}

// The triangle's edge lines moved outwards by the margin meet at the corners of the widened
// triangle; a sharp corner moves far (margin / sin(half its angle)), as it must for the tests that
// measure from the edge lines.
Region EarWork::wideTriangleOf(int t) const
{
    Region r{{}, 3, false};
    gm_point* out = r.corner;
    gm_point c[3] = {at(prev(t)), at(t), at(next(t))};
    const double twice = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (twice < 0) {
        std::swap(c[1], c[2]);
    }
    gm_point normal[3];
    bool flat = twice == 0 || !std::isfinite(twice);
    for (int i = 0; i < 3 && !flat; ++i) {
        const gm_point &a = c[i], &b = c[(i + 1) % 3];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        flat = !(len > 0);
        normal[i] = flat ? gm_point{0, 0, 0} : gm_point{dy / len, -dx / len, 0};
    }
    for (int i = 0; i < 3 && !flat; ++i) {
        // Corner i lies between edge i-1 (arriving) and edge i (leaving).
        const gm_point &n1 = normal[(i + 2) % 3], &n2 = normal[i];
        const double d = 1 + n1.x * n2.x + n1.y * n2.y;
        flat = !(d > 1e-300);
        const double f = flat ? 0 : margin_ / d;
        out[i] = {c[i].x + f * (n1.x + n2.x), c[i].y + f * (n1.y + n2.y), 0};
        flat = flat || !std::isfinite(out[i].x) || !std::isfinite(out[i].y);
    }
    if (!flat) {
        return r;
    }
    // No area to widen: everything the ring covers.
    return {{boxMin_, {boxMax_.x, boxMin_.y, 0}, boxMax_, {boxMin_.x, boxMax_.y, 0}}, 4, true};
}

} // namespace gm_ears
