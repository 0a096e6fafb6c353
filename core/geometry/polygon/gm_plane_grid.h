// A uniform grid over a box in the plan view, and lists of entries per cell, for the polygon code
// that must find what lies near a triangle or a segment without looking at everything.
// Internal to the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_point.h"

namespace gm_grid {

// Square cells over a box; points outside the box fall into the nearest border cell, so a query
// region may reach beyond the box.
class PlaneGrid {
public:
    // About `cells` cells over the box (at least one).
    void init(double minX, double minY, double maxX, double maxY, int cells)
    {
        minX_ = minX;
        minY_ = minY;
        const double w = maxX - minX, h = maxY - minY;
        const int want = std::max(cells, 1);
        double size = std::sqrt(w * h / want);
        if (!std::isfinite(size) && std::isfinite(w) && std::isfinite(h)) {
            // The area overflowed: the same size without forming it.
            size = std::sqrt(w) * std::sqrt(h / want);
        }
        if (!(size > 0) || !std::isfinite(size)) {
            // A flat box: cells along its long side.
            size = std::max(w, h) / want;
        }
        // A box that is not finite (or wider than the doubles reach) gets one cell, so that no
        // count or index is made from its sides.
        if (!(size > 0) || !std::isfinite(size) || !std::isfinite(w) || !std::isfinite(h)) {
            nx_ = ny_ = 1;
            inv_ = 0;
            return;
        }
        nx_ = static_cast<int>(std::min<double>(std::floor(w / size) + 1, want));
        ny_ = static_cast<int>(std::min<double>(std::floor(h / size) + 1, want));
        inv_ = 1 / size;
    }
    int cellCount() const { return nx_ * ny_; }
    int column(double x) const { return cellIndex((x - minX_) * inv_, nx_); }
    int row(double y) const { return cellIndex((y - minY_) * inv_, ny_); }
    int cellOf(const gm_point& p) const { return row(p.y) * nx_ + column(p.x); }
    // About how many cells the segment a-b passes (a little more, never much less).
    double cellsAlong(const gm_point& a, const gm_point& b) const
    {
        const double along = (std::fabs(b.x - a.x) + std::fabs(b.y - a.y)) * inv_;
        // No segment passes more cells than a row and a column hold (NaN fails the test too).
        return (along < nx_ + ny_ ? along : nx_ + ny_) + 2;
    }

    // The number of cells the box overlaps.
    long long boxCells(double minX, double minY, double maxX, double maxY) const
    {
        return static_cast<long long>(column(maxX) - column(minX) + 1) * (row(maxY) - row(minY) + 1);
    }

    // Calls fn(cell) once for every cell that the box overlaps.
    template <class F>
    void forBox(double minX, double minY, double maxX, double maxY, F fn) const
    {
        forBoxSpans(minX, minY, maxX, maxY, [&](int first, int last) { eachCell(first, last, fn); });
    }
    // The same cells as runs along the rows: fn(first, last) for the cells first..last of a row.
    template <class F>
    void forBoxSpans(double minX, double minY, double maxX, double maxY, F fn) const
    {
        const int c0 = column(minX), c1 = column(maxX);
        for (int r = row(minY), r1 = row(maxY); r <= r1; ++r) {
            fn(r * nx_ + c0, r * nx_ + c1);
        }
    }

    // Calls fn(cell) once for every cell that the convex polygon pts[0..n-1] (a point or a segment
    // for n of 1 or 2) overlaps; a few cells more at the borders of the rows, never fewer.
    template <class F>
    void forCells(const gm_point* pts, int n, F fn) const
    {
        forCellSpans(pts, n, [&](int first, int last) { eachCell(first, last, fn); });
    }
    // The same cells as runs along the rows, as forBoxSpans.
    template <class F>
    void forCellSpans(const gm_point* pts, int n, F fn) const
    {
        double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
        for (int i = 1; i < n; ++i) {
            minX = std::min(minX, pts[i].x);
            maxX = std::max(maxX, pts[i].x);
            minY = std::min(minY, pts[i].y);
            maxY = std::max(maxY, pts[i].y);
        }
        const int r0 = row(minY), r1 = row(maxY);
        if (r1 - r0 < 2 || column(maxX) - column(minX) < 2) {
            // Two rows or columns at most: the polygon meets nearly every cell of its box.
            forBoxSpans(minX, minY, maxX, maxY, fn);
            return;
        }
        // Bands and ranges a little wider than the cells, against rounding at their edges.
        const double slack = inv_ > 0 ? 1e-7 / inv_ : 0;
        for (int r = r0; r <= r1; ++r) {
            // The polygon's x range within the band of this row.
            const double lo = r == r0 ? minY : minY_ + r / inv_ - slack;
            const double hi = r == r1 ? maxY : minY_ + (r + 1) / inv_ + slack;
            double xMin = HUGE_VAL, xMax = -HUGE_VAL;
            for (int i = 0; i < n; ++i) {
                const gm_point& a = pts[i];
                const gm_point& b = pts[(i + 1) % n];
                clipToBand(a, b, lo, hi, xMin, xMax);
            }
            if (inv_ == 0 || xMin > xMax) {
                // A row without a crossing found (rounding at a band's edge): take the whole width.
                xMin = -HUGE_VAL;
                xMax = HUGE_VAL;
            }
            fn(r * nx_ + column(xMin - slack), r * nx_ + column(xMax + slack));
        }
    }

private:
    template <class F>
    static void eachCell(int first, int last, F& fn)
    {
        for (int c = first; c <= last; ++c) {
            fn(c);
        }
    }

    // The whole part of v clamped to 0..n-1 (0 for NaN, which fails v > 0); truncation is the floor
    // once v is known not negative. Plain comparisons leave fewer branches to guess than std::max
    // and std::min here.
    static int cellIndex(double v, int n)
    {
        const double top = n - 1;
        const double low = v > 0.0 ? v : 0.0;
        return static_cast<int>(low < top ? low : top);
    }

    // Widens [xMin, xMax] by the part of segment a-b whose y lies in [lo, hi].
    static void clipToBand(const gm_point& a, const gm_point& b, double lo, double hi, double& xMin, double& xMax)
    {
        const gm_point& p = a.y <= b.y ? a : b;
        const gm_point& q = a.y <= b.y ? b : a;
        if (q.y < lo || p.y > hi) {
            return;
        }
        double x0 = p.x, x1 = q.x;
        const double dy = q.y - p.y;
        if (dy > 0) {
            if (p.y < lo) {
                x0 = p.x + (q.x - p.x) * ((lo - p.y) / dy);
            }
            if (q.y > hi) {
                x1 = p.x + (q.x - p.x) * ((hi - p.y) / dy);
            }
        }
        xMin = std::min(xMin, std::min(x0, x1));
        xMax = std::max(xMax, std::max(x0, x1));
    }

    double minX_ = 0, minY_ = 0, inv_ = 0;
    int nx_ = 1, ny_ = 1;
};

// The rectangle around segment a-b widened by d on every side, counter-clockwise, in out[0..3].
inline void widenedSegment(const gm_point& a, const gm_point& b, double d, gm_point* out)
{
    double ux = b.x - a.x, uy = b.y - a.y;
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len > 0) {
        ux = ux / len * d;
        uy = uy / len * d;
    } else {
        ux = d;
        uy = 0;
    }
    out[0] = {a.x - ux + uy, a.y - uy - ux, 0};
    out[1] = {b.x + ux + uy, b.y + uy - ux, 0};
    out[2] = {b.x + ux - uy, b.y + uy + ux, 0};
    out[3] = {a.x - ux - uy, a.y - uy + ux, 0};
}

// A fixed set of points filed once by the cell of a grid: each cell's points side by side, with
// their places, so that a look-up reads one short run per cell.
class PointCells {
public:
    struct Entry {
        double x, y;
        int k;
    };
    void build(const PlaneGrid& grid, const gm_point* pts, int n)
    {
        const size_t cells = static_cast<size_t>(grid.cellCount());
        start_.assign(cells + 1, 0);
        cellOf_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int c = grid.cellOf(pts[i]);
            cellOf_[static_cast<size_t>(i)] = c;
            ++start_[static_cast<size_t>(c)];
        }
        // Each cell's count becomes the end of its run, then, filling backwards, its start.
        for (size_t c = 1; c <= cells; ++c) {
            start_[c] += start_[c - 1];
        }
        entries_.resize(static_cast<size_t>(n) + kPadding);
        for (int i = n - 1; i >= 0; --i) {
            const int at = --start_[static_cast<size_t>(cellOf_[static_cast<size_t>(i)])];
            entries_[static_cast<size_t>(at)] = {pts[i].x, pts[i].y, i};
        }
        std::fill(entries_.end() - kPadding, entries_.end(), Entry{HUGE_VAL, HUGE_VAL, 0});
    }
    // Entries after the last one that a reader may look at in rounds of up to kPadding, each round
    // starting at or before the end of a run, without going past the array (they lie nowhere:
    // their coordinates are infinite).
    static constexpr size_t kPadding = 4;
    // The points of the cell, or of the cells from begin's to end's when they run along a row.
    const Entry* begin(int cell) const { return entries_.data() + start_[static_cast<size_t>(cell)]; }
    const Entry* end(int cell) const { return entries_.data() + start_[static_cast<size_t>(cell) + 1]; }

private:
    std::vector<int> start_, cellOf_;
    std::vector<Entry> entries_;
};

// One singly linked list of entries per cell, all in one pool. An entry holds a value and the
// stamp it was filed with; visit() drops the entries that its caller declares out of date.
class CellLists {
public:
    void init(int cells)
    {
        head_.assign(static_cast<size_t>(cells), -1);
        pool_.clear();
    }
    void reserve(size_t entries) { pool_.reserve(entries); }
    void add(int cell, int value, int stamp)
    {
        pool_.push_back({value, stamp, head_[static_cast<size_t>(cell)]});
        head_[static_cast<size_t>(cell)] = static_cast<int>(pool_.size()) - 1;
    }
    // Calls keep(value, stamp) for each entry of the cell and unlinks those for which it answers
    // false. keep must not add entries.
    template <class Keep>
    void visit(int cell, Keep keep)
    {
        int* link = &head_[static_cast<size_t>(cell)];
        while (*link >= 0) {
            Entry& e = pool_[static_cast<size_t>(*link)];
            if (keep(e.value, e.stamp)) {
                link = &e.next;
            } else {
                *link = e.next;
            }
        }
    }

private:
    struct Entry {
        int value;
        int stamp;
        int next;
    };
    std::vector<int> head_;
    std::vector<Entry> pool_;
};

} // namespace gm_grid
