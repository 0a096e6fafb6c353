// The ear search shared by the two triangulations of the library (polygons into polyfaces, and
// the areas of the polygon-area engine). Internal to the library.
//
// Both triangulations walk the candidate ears of the polygon in the order of their last corner,
// cut the first ear that passes at the strictest angle margin, lower the margin step by step when
// none passes, and start again from the first candidate after every cut. Taken literally, that is a
// pass over all candidates per cut, and a look at every edge per candidate. The walk here finds the
// same ear: a candidate's margin level depends only on its own three corners, so the candidates wait
// in a queue ordered by (level, position) and the first that passes the rest of its test is the
// ear the passes would have cut. The rest of the test looks only at the edges and cut-off corners
// near the triangle, found in a grid; a candidate that failed stays out of the queue until a cut
// changes something near it. While the ring is seen whole from a point inside it and would still
// be after the cut, nothing near the triangle needs a look at all (seenAfterCut).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kernel/gm_point.h"
#include "geometry/polygon/gm_plane_grid.h"

namespace gm_ears {

// What the rest of an ear test found.
enum class Outcome { No, Ear, Fail };

// Results of cutEars: done, the test failed a candidate, no ear at any level, emit asked to stop.
enum Result { kDone = 0, kFailed = 1, kNoEar = 2, kStopped = 3 };

// The level a test gives a candidate that ends the triangulation as soon as it is examined, and the
// level of a candidate that passes at no margin.
constexpr int kFailNow = -2;
constexpr int kNoLevel = -1;

// A set of the numbers 0..n-1 that finds its smallest member in a few steps: bits in words of 64,
// with a word of 64 bits above every 64 words telling which of them hold any.
class NumberSet {
public:
    NumberSet() = default;
    explicit NumberSet(int n) { reset(n); }
    // Empties the set and makes it hold the numbers 0..n-1.
    void reset(int n)
    {
        bits_.clear();
        levels_ = 0;
        size_t words = (static_cast<size_t>(n) + 63) / 64;
        do {
            start_[levels_++] = bits_.size();
            bits_.resize(bits_.size() + words, 0);
            words = (words + 63) / 64;
        } while (levels_ < 2 || bits_.size() - start_[levels_ - 1] > 1);
    }
    bool empty() const { return bits_.back() == 0; }
    // Both walk every level, without a branch on what the words hold: the levels are few, and
    // the words' contents too mixed to guess. Sets of up to 4096 numbers, the usual ones, have two
    // levels, the upper one a single word, and their own short ways.
    void insert(int i)
    {
        size_t at = static_cast<size_t>(i);
        if (levels_ == 2) {
            bits_[at / 64] |= uint64_t{1} << (at % 64);
            bits_[start_[1]] |= uint64_t{1} << (at / 64);
            return;
        }
        for (size_t level = 0; level < levels_; ++level, at /= 64) {
            bits_[start_[level] + at / 64] |= uint64_t{1} << (at % 64);
        }
    }
    void erase(int i)
    {
        // A bit above is cleared only where the word below it became empty.
        size_t at = static_cast<size_t>(i);
        if (levels_ == 2) {
            uint64_t& word = bits_[at / 64];
            word &= ~(uint64_t{1} << (at % 64));
            bits_[start_[1]] &= ~(uint64_t{word == 0} << (at / 64));
            return;
        }
        uint64_t emptied = 1;
        for (size_t level = 0; level < levels_; ++level, at /= 64) {
            uint64_t& word = bits_[start_[level] + at / 64];
            word &= ~(emptied << (at % 64));
            emptied = word == 0;
        }
    }
    // The smallest member; the set must not be empty.
    int first() const
    {
        if (levels_ == 2) {
            const size_t word = static_cast<size_t>(lowestBit(bits_[start_[1]]));
            return static_cast<int>(word * 64 + static_cast<size_t>(lowestBit(bits_[word])));
        }
        size_t at = 0;
        for (size_t level = levels_; level-- > 0;) {
            at = at * 64 + static_cast<size_t>(lowestBit(bits_[start_[level] + at]));
        }
        return static_cast<int>(at);
    }

private:
    static int lowestBit(uint64_t w) { return __builtin_ctzll(w); }

    std::vector<uint64_t> bits_;
    // Where each level's words start: an int's numbers need six levels at most.
    size_t start_[8] = {};
    size_t levels_ = 0;
};

// A run of numbers handed out by a look-up, for range-for.
struct Numbers {
    const int *first, *last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
};

// A convex region of the plane: an axis-parallel box, or a polygon of up to four corners
// counter-clockwise.
struct Region {
    gm_point corner[4];
    int n;
    bool box;
};

// The buffers of a working ring, handed from one ring to the next.
struct EarStorage;

// The polygon being cut: its corners in their order, linked as a ring, with the grids of its edges,
// of the corners cut off and of the candidates that failed.
class EarWork {
public:
    // The corners; only x and y are looked at. margin: how far from a triangle a corner or an edge
    // can still change the answer of the caller's ear test. Every edge is filed in the cells within
    // the margin of it, so that a look-up along an edge finds the edges closer than the margin; with
    // fileEdges false that waits until they are needed (see makeClear).
    EarWork(std::vector<gm_point> corners, double margin, bool fileEdges = true);
    ~EarWork();
    EarWork(const EarWork&) = delete;
    EarWork& operator=(const EarWork&) = delete;

    // Tries to show, before the first cut, that the ring is clear: no two edges that do not follow
    // each other meet, and every corner lies farther than `clearance` (at most half the margin) from
    // the edges it does not end. While it is, lookUp names only the edges with an end in the region,
    // found through the corners: an edge with both ends away from a triangle could only reach it by
    // crossing one of its sides or passing near one of its corners. A cut keeps the ring clear as
    // long as its new edge is; else the edges are filed from then on. A test that must also see
    // edges passing by must not ask for this. Returns whether the ring is clear; when it is not, the
    // edges are filed at once.
    bool makeClear(double clearance);

    // An empty vector for the corners of the next ring, with the room of the last ring's kept.
    static std::vector<gm_point> spareCorners();

    // Whether the ring is clear and seen whole from a point inside it (the quick proof of makeClear
    // held, and every cut since kept it), and would still be after cutting corner t. Then the ring
    // is clear before and after that cut, so no corner but the triangle's own comes within the
    // clearance of its sides a-b and b-c (before) or a-c (after), and no edge that does not end at
    // one of its corners either. Where t turns the ring's way round (a convex corner), the ring
    // that is left is the ring without the triangle prev(t), t, next(t): no corner of it lies
    // inside the triangle, and a corner cut off earlier, lying outside the ring it was cut from,
    // which holds the triangle, does not either.
    bool seenAfterCut(int t) const
    {
        if (!seen_) {
            return false;
        }
        const gm_point &a = at(prev(t)), &c = at(next(t));
        return seenAlong(a.x - seenFrom_.x, a.y - seenFrom_.y, c.x - seenFrom_.x, c.y - seenFrom_.y);
    }

    int count() const { return alive_; }
    int size() const { return static_cast<int>(pts_.size()); }
    const gm_point& at(int i) const { return pts_[static_cast<size_t>(i)]; }
    int prev(int i) const { return ring_[static_cast<size_t>(i)].prev; }
    int next(int i) const { return ring_[static_cast<size_t>(i)].next; }

    // Looks up what may lie in the region: the edges (prev(k), k), named by k in no particular
    // order (only those with an end in the region while the ring is clear, and then some of them
    // twice), and (with `removed`) the corners cut off so far. Valid until the next look-up.
    void lookUp(const Region& r, bool removed);
    // lookUp over nearTriangleOf(t); a cut of t right after it needs no look-up of its own. While
    // the ring is clear, the corners prev(t), t and next(t) and so the edges that end at them and
    // at the corner after are left out: an ear test has its own rules for those.
    void lookUpNear(int t, bool removed);
    Numbers nearEdges() const { return {nearEdges_.data(), nearEdges_.data() + nEdges_}; }
    Numbers nearRemoved() const { return {nearRemoved_.data(), nearRemoved_.data() + nRemoved_}; }
    // Calls fn(edges) for every cell with the edges filed in it (two at least), named by k as in
    // lookUp, until fn returns false; returns whether it went through all cells. Edges closer than
    // the margin meet in at least one cell, and may meet in several.
    template <class F>
    bool everyCell(F fn);
    // Whether the segment a-b lies wholly beyond one side of the region.
    static bool outside(const Region& r, const gm_point& a, const gm_point& b);
    // A region holding every point within the margin of the triangle prev(t), t, next(t): its box
    // where the box is small, else wideTriangleOf(t).
    Region nearTriangleOf(int t) const;
    // The triangle prev(t), t, next(t) with its edge lines moved out by the margin (the ring's box when
    // it is flat): for tests that measure from the edge lines.
    Region wideTriangleOf(int t) const;

    // Cuts ears until three corners are left. test.level(t) gives the candidate with tip t its margin
    // level (0 the strictest up to test.levels() - 1, kNoLevel, kFailNow), test.rest(t) the rest of
    // its test and test.region(t) where a change could alter that answer; emit(a, b, c) receives
    // each ear (the corner before the tip, the tip, the corner after it) and then the last three
    // corners in their order, and returns false to stop.
    template <class Test, class Emit>
    Result cutEars(Test& test, Emit emit);

private:
    void cut(int t);
    void fileEdge(int k);
    void fileAllEdges();
    void lookUpCorners(const Region& r, bool removed, int tip);
    bool ringClear();
    bool clearFromKernel();
    bool clearAround(const gm_point& o);
    // The test clearAround makes of each edge, from the offsets of its ends from the point it is
    // seen from: the edge turns the ring's way round that point, and no corner beyond its ends
    // comes within the clearance of it.
    bool seenAlong(double ax, double ay, double bx, double by) const
    {
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, cr = ax * by - ay * bx;
        return (cr * seenWay_ > 0) & (cr * cr > seenC2_ * (a2 > b2 ? a2 : b2));
    }
    int clearByPairs();
    bool edgeClear(int k) const;
    bool diagonalClear(int p, int s) const;
    template <class F>
    void forCells(const Region& r, F fn) const;
    template <class F>
    static void forCellsOf(const gm_grid::PlaneGrid& grid, const Region& r, F fn);
    template <class F>
    static void forSpansOf(const gm_grid::PlaneGrid& grid, const Region& r, F fn);

    // What the ring keeps of each corner, side by side for the look-ups: its neighbours, the stamp
    // its edge (prev, k) was last filed with, the last look-up that met it, whether it is still in.
    struct Link {
        int prev, next, edgeStamp, seen;
        bool alive;
    };
    // A candidate ear of cutEars: it waits in the queue (one without a level where it is never
    // taken), failed (blocked until something near it changes) or is being tried. The stamp tells
    // a failed candidate's entries in the grid from older ones; slot is the number it waits under in
    // the queue, made of its level and its position (its last corner, which stays the same while it
    // waits).
    enum : char { kIdle, kWaiting, kBlocked };
    struct Candidate {
        int stamp = 0, slot = 0;
        char state = kIdle, failNow = 0;
    };
    // The edges' boxes grown by the clearance, for clearByPairs: edge k, in bucket `bucket`.
    struct EdgeBox {
        double x0, x1, y0, y1;
        int k, bucket;
    };
    friend struct EarStorage;
    struct Members;
    Members members();
    void adoptStorage();
    // Whether a filed entry names a live edge as it is now.
    bool current(int k, int stamp) const
    {
        const Link& l = ring_[static_cast<size_t>(k)];
        return l.alive && l.edgeStamp == stamp;
    }

    std::vector<gm_point> pts_;
    std::vector<Link> ring_;
    int alive_ = 0;
    double margin_;
    gm_point boxMin_{}, boxMax_{};
    gm_grid::PlaneGrid grid_;
    gm_grid::CellLists edges_, removed_, blocked_;
    // Whether the edges and the corners cut off are filed in edges_ and removed_; whether the ring is
    // known to be clear, with every corner filed once in a grid of its own.
    bool filed_ = false, clear_ = false;
    double clearance_ = 0;
    // While the ring is seen whole from seenFrom_ with every edge passing seenAlong: the way round
    // it the ring turns (the sign of seenWay_) and the square of the clearance seenAlong asks for.
    bool seen_ = false;
    gm_point seenFrom_{};
    double seenWay_ = 0, seenC2_ = 0;
    gm_grid::PlaneGrid cornerGrid_;
    gm_grid::PointCells corners_;
    int query_ = 0, nearTip_ = -1;
    // The lists of the last look-up: the first nEdges_, nRemoved_ and nCorners_ entries.
    std::vector<int> nearEdges_, nearRemoved_, nearCorners_, held_;
    size_t nEdges_ = 0, nRemoved_ = 0, nCorners_ = 0;
    std::vector<EdgeBox> boxes_;
    std::vector<double> scan_;
    std::vector<int> pairs_;
    // cutEars: the candidates, the waiting ones by their slots and the failed ones a cut wakes.
    std::vector<Candidate> cand_;
    NumberSet queue_;
    std::vector<int> woken_;
    std::unique_ptr<EarStorage> store_;
};

template <class F>
void EarWork::forCellsOf(const gm_grid::PlaneGrid& grid, const Region& r, F fn)
{
    forSpansOf(grid, r, [&](int first, int last) {
        for (int cell = first; cell <= last; ++cell) {
            fn(cell);
        }
    });
}

template <class F>
void EarWork::forSpansOf(const gm_grid::PlaneGrid& grid, const Region& r, F fn)
{
    if (r.box) {
        grid.forBoxSpans(r.corner[0].x, r.corner[0].y, r.corner[2].x, r.corner[2].y, fn);
    } else {
        grid.forCellSpans(r.corner, r.n, fn);
    }
}

template <class F>
void EarWork::forCells(const Region& r, F fn) const
{
    forCellsOf(grid_, r, fn);
}

template <class F>
bool EarWork::everyCell(F fn)
{
    if (!filed_) {
        fileAllEdges();
    }
    std::vector<int> inCell;
    for (int cell = 0; cell < grid_.cellCount(); ++cell) {
        inCell.clear();
        edges_.visit(cell, [&](int k, int stamp) {
            if (!current(k, stamp)) {
                return false;
            }
            inCell.push_back(k);
            return true;
        });
        if (inCell.size() >= 2 && !fn(static_cast<const std::vector<int>&>(inCell))) {
            return false;
        }
    }
    return true;
}

template <class Test, class Emit>
Result EarWork::cutEars(Test& test, Emit emit)
{
    const size_t n = pts_.size();
    std::vector<Candidate>& cand = cand_;
    cand.assign(n, Candidate{});
    // A candidate of level l waits in slot l * stride + its position: the smallest slot is the
    // candidate the passes would try first. Those without a level wait after all others, where
    // they are never taken: they are filed all the same, so that no branch must guess which they
    // are. The stride is a power of two, so that a slot gives its position without a division.
    const int levels = test.levels();
    int stride = 1;
    while (stride < static_cast<int>(n)) {
        stride *= 2;
    }
    const int untaken = levels * stride;
    NumberSet& queue = queue_;
    queue.reset(untaken + stride);
    auto wait = [&](int t, int level) {
        Candidate& c = cand[static_cast<size_t>(t)];
        c.slot = (level < 0 ? levels : level) * stride + next(t);
        queue.insert(c.slot);
        c.state = kWaiting;
    };
    // While no candidate is blocked, a cut has none to wake.
    int blocked = 0;
    auto refresh = [&](int t) {
        Candidate& c = cand[static_cast<size_t>(t)];
        if (c.state == kWaiting) {
            queue.erase(c.slot);
        }
        blocked -= c.state == kBlocked;
        ++c.stamp;
        const int l = test.level(t);
        c.failNow = l == kFailNow;
        wait(t, c.failNow ? 0 : l);
    };
    for (int t = 0; t < static_cast<int>(n); ++t) {
        refresh(t);
    }
    std::vector<int>& woken = woken_;
    while (alive_ > 3) {
        const int slot = queue.empty() ? untaken : queue.first();
        if (slot >= untaken) {
            return kNoEar;
        }
        queue.erase(slot);
        // The candidate waiting under a position is the corner before it.
        const int tip = prev(slot & (stride - 1));
        Candidate& ct = cand[static_cast<size_t>(tip)];
        ct.state = kIdle;
        if (ct.failNow) {
            return kFailed;
        }
        const Outcome r = test.rest(tip);
        if (r == Outcome::Fail) {
            return kFailed;
        }
        if (r == Outcome::No) {
            ct.state = kBlocked;
            ++blocked;
            forCells(test.region(tip), [&](int cell) { blocked_.add(cell, tip, ct.stamp); });
            continue;
        }
        const int p = prev(tip), s = next(tip);
        if (!emit(p, tip, s)) {
            return kStopped;
        }
        // Everything the cut changes lies in the ear: failed candidates near it are tried again.
        woken.clear();
        if (blocked > 0) {
            const Region ear{{at(p), at(tip), at(s), {}}, 3, false};
            forCells(ear, [&](int cell) {
                blocked_.visit(cell, [&](int v, int st) {
                    const Candidate& cv = cand[static_cast<size_t>(v)];
                    if (cv.state != kBlocked || cv.stamp != st) {
                        return false;
                    }
                    woken.push_back(v);
                    return true;
                });
            });
        }
        cut(tip);
        ct.state = kIdle;
        ++ct.stamp;
        auto unblock = [&](int v) {
            Candidate& cv = cand[static_cast<size_t>(v)];
            if (cv.state == kBlocked) {
                ++cv.stamp;
                --blocked;
                cv.state = kWaiting;
                queue.insert(cv.slot);
            }
        };
        for (int v : woken) {
            unblock(v);
        }
        // The cut changed the corners of the candidates at p and s, and the outer neighbours of the
        // candidates on either side of them, whose levels stay as they were.
        refresh(p);
        refresh(s);
        unblock(prev(p));
        unblock(next(s));
    }
    int first = -1;
    for (int t = 0; t < static_cast<int>(n) && first < 0; ++t) {
        if (ring_[static_cast<size_t>(t)].alive) {
            first = t;
        }
    }
    return emit(first, next(first), next(next(first))) ? kDone : kStopped;
}

} // namespace gm_ears
