// The working ring of the ear search: corners, edges and cut-off corners filed in a grid.
#include "geometry/polygon/gm_ear_cut.h"

#include <algorithm>
#include <cmath>

namespace gm_ears {

namespace {

// Cells per corner: a grid a little coarser than the corners keeps the lists short and the grid small.
constexpr double kCellsPerCorner = 0.5;

} // namespace

EarWork::EarWork(std::vector<gm_point> corners, double margin) : pts_(std::move(corners)), margin_(margin)
{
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
    edges_.init(grid_.cellCount());
    removed_.init(grid_.cellCount());
    blocked_.init(grid_.cellCount());
    // Room for the edges, the diagonals, the cut-off corners and the failed candidates without
    // growing often.
    double along = 0;
    for (int k = 0; k < n; ++k) {
        along += grid_.cellsAlong(at(prev(k)), at(k));
    }
    // The diagonals the cuts make are filed too: room for as many again as the edges take.
    edges_.reserve(static_cast<size_t>(4 * along));
    removed_.reserve(pts_.size());
    blocked_.reserve(4 * pts_.size());
    for (int k = 0; k < n; ++k) {
        fileEdge(k);
    }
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
    ring_[static_cast<size_t>(p)].next = s;
    ring_[static_cast<size_t>(s)].prev = p;
    ring_[static_cast<size_t>(t)].alive = false;
    --alive_;
    removed_.add(grid_.cellOf(at(t)), t, 0);
    // The edge that ended at s now starts at p.
    ++ring_[static_cast<size_t>(s)].edgeStamp;
    fileEdge(s);
}

void EarWork::lookUp(const Region& r, bool removed)
{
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
    if (grid_.boxCells(lo.x, lo.y, hi.x, hi.y) > 4) {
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
