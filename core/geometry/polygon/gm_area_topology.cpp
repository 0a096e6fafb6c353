// Topology steps that prepare two contours for combining: a contour's own vertices inserted where
// they touch its edges, coinciding vertices given one identity, and every crossing inserted into
// both contours.
#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area_box_index.h"
#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"
#include "geometry/polygon/gm_plane_grid.h"

using namespace gm_area_detail;

namespace {

// Whether c and d lie on one side of the line through a and b, both farther from it than twice the
// tolerance: then the segments neither cross nor touch (the segment test answers so too, at once).
bool clearOfLine(const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& c, const gm_area_vertex& d,
                 double e)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double sc = dx * (c.y - a.y) - dy * (c.x - a.x), sd = dx * (d.y - a.y) - dy * (d.x - a.x);
    const double limit = 4 * e * e * (dx * dx + dy * dy);
    return ((sc > 0 && sd > 0) || (sc < 0 && sd < 0)) && sc * sc > limit && sd * sd > limit;
}

// Whether the boxes of segments a-b and c-d come within d of each other.
bool boxesMeet(const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& c, const gm_area_vertex& d,
               double e)
{
    return std::min(c.x, d.x) <= std::max(a.x, b.x) + e && std::max(c.x, d.x) >= std::min(a.x, b.x) - e &&
           std::min(c.y, d.y) <= std::max(a.y, b.y) + e && std::max(c.y, d.y) >= std::min(a.y, b.y) - e;
}

// The box of segment p-q widened on every side by d.
Box boxOf(const gm_area_vertex& p, const gm_area_vertex& q, double d)
{
    return {std::min(p.x, q.x) - d, std::min(p.y, q.y) - d, std::max(p.x, q.x) + d, std::max(p.y, q.y) + d};
}

// The boxes of c's edges widened by d, into out.
void edgeBoxes(const gm_area_contour* c, double d, ScratchVector<Box>& out)
{
    const int n = c->count;
    out.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        out[static_cast<size_t>(k)] = boxOf(c->vertices[k], c->vertices[k + 1 < n ? k + 1 : 0], d);
    }
}

// Cells along each side of the grids that file the boxes of n edges.
int cellsFor(int n)
{
    return std::max(1, std::min(32, n / 4));
}

void moveTo(gm_area_vertex& v, const gm_point& p)
{
    v.x = p.x;
    v.y = p.y;
}

// The vertices of a contour filed by counting in bands of y, as many bands as vertices, to find
// those within a range of y without sorting them.
class VertexBands {
public:
    explicit VertexBands(const gm_area_contour* c) : bands_(std::max(1, c->count))
    {
        const int n = c->count;
        double lo = n > 0 ? c->vertices[0].y : 0, hi = lo;
        for (int k = 1; k < n; ++k) {
            lo = std::min(lo, c->vertices[k].y);
            hi = std::max(hi, c->vertices[k].y);
        }
        minY_ = lo;
        inv_ = bandScale(lo, hi, bands_);
        // The start of each band and the end of the last, then the vertices band by band: counted
        // into the starts, then filed from the last back, each band's entry counting down to where
        // the band begins.
        data_.assign(static_cast<size_t>(bands_) + 1 + static_cast<size_t>(n), 0);
        for (int k = 0; k < n; ++k) {
            ++data_[static_cast<size_t>(band(c->vertices[k].y)) + 1];
        }
        for (int b = 1; b <= bands_; ++b) {
            data_[static_cast<size_t>(b)] += data_[static_cast<size_t>(b) - 1];
        }
        int* filed = data_.data() + bands_ + 1;
        for (int k = n - 1; k >= 0; --k) {
            filed[--data_[static_cast<size_t>(band(c->vertices[k].y)) + 1]] = k;
        }
        // Entry b + 1 now holds where band b begins.
        for (int b = 0; b < bands_; ++b) {
            data_[static_cast<size_t>(b)] = data_[static_cast<size_t>(b) + 1];
        }
        data_[static_cast<size_t>(bands_)] = n;
    }
    // Calls fn(k) for every vertex whose y may lie in [y0, y1] (and a few more).
    template <class F>
    void forVertices(double y0, double y1, F fn) const
    {
        const int* filed = data_.data() + bands_ + 1;
        for (int e = data_[static_cast<size_t>(band(y0))], last = data_[static_cast<size_t>(band(y1)) + 1]; e < last;
             ++e) {
            fn(filed[e]);
        }
    }

private:
    int band(double y) const { return bandOf(y, minY_, inv_, bands_); }

    int bands_;
    double minY_ = 0, inv_ = 0;
    ScratchVector<int> data_; // bands_ + 1 starts, then the vertices
};

} // namespace

// The first vertex, in the contour's order, strictly inside each edge is inserted into it. The
// candidates are the vertices within the edge's range of y: those the contour was given, filed in
// bands of y, and the copies inserted since, which are few.
bool gm_area_insert_touch_points(gm_area_contour* c)
{
    const double e = tol();
    const VertexBands bands(c);
    // Where each vertex given stands now (once copies went in), and where each copy stands.
    ScratchVector<int> now;
    ScratchVector<int> copies;
    for (int i = 0; i < c->count;) {
        const int j = i + 1 < c->count ? i + 1 : 0;
        const gm_area_vertex &va = c->vertices[i], &vb = c->vertices[j];
        const gm_point a = pointOf(va), b = pointOf(vb);
        const double x0 = std::min(a.x, b.x) - e, x1 = std::max(a.x, b.x) + e;
        const double y0 = std::min(a.y, b.y) - e, y1 = std::max(a.y, b.y) + e;
        int found = -1;
        // Only a vertex within the edge's box widened by the tolerance can lie inside the edge: the
        // position test is asked of those alone.
        auto test = [&](int k) {
            const gm_area_vertex& v = c->vertices[k];
            if (k == i || k == j || (found >= 0 && k > found) || !(v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1)) {
                return;
            }
            const gm_point p = pointOf(v);
            if (gm_lineseg_p_position_xy(&a, &b, &p) == 1) {
                found = k;
            }
        };
        if (now.empty()) {
            bands.forVertices(y0, y1, test);
        } else {
            bands.forVertices(y0, y1, [&](int given) { test(now[static_cast<size_t>(given)]); });
            for (int k : copies) {
                test(k);
            }
        }
        if (found < 0) {
            ++i;
            continue;
        }
        const gm_area_vertex v = c->vertices[found];
        const gm_point p = pointOf(v);
        if (now.empty()) {
            now.resize(static_cast<size_t>(c->count));
            for (int k = 0; k < c->count; ++k) {
                now[static_cast<size_t>(k)] = k;
            }
        }
        if (!gm_area_contour_insert_vertex(c, i, &p, v.id, v.cls)) {
            return false;
        }
        c->selfTouching = 1;
        c->knownSimple = 0;
        for (int& k : now) {
            k += k > i ? 1 : 0;
        }
        for (int& k : copies) {
            k += k > i ? 1 : 0;
        }
        copies.push_back(i + 1);
    }
    return true;
}

namespace gm_area_detail {

ScratchVector<VertexAt> orderByX(const gm_area_contour* a)
{
    ScratchVector<VertexAt> byX(static_cast<size_t>(a->count));
    for (int k = 0; k < a->count; ++k) {
        byX[static_cast<size_t>(k)] = {a->vertices[k].x, k};
    }
    std::sort(byX.begin(), byX.end(), [](const VertexAt& u, const VertexAt& w) { return u.at < w.at; });
    return byX;
}

// Each vertex of b runs through a's vertices in order and takes the position and id of every one it
// coincides with. Only the vertices of a near where it started can be such; should it wander
// (coinciding in a chain), the rest of a is gone through whole.
void shareVertexIds(gm_area_contour* b, const gm_area_contour* a, const ScratchVector<VertexAt>& byX)
{
    const double limit = coincideLimit(), reach = std::sqrt(limit);
    ScratchVector<int> near;
    auto take = [&](gm_area_vertex& v, const gm_area_vertex& w) {
        v.x = w.x;
        v.y = w.y;
        v.id = w.id;
    };
    for (int i = 0; i < b->count; ++i) {
        gm_area_vertex& v = b->vertices[i];
        const gm_area_vertex start = v;
        near.clear();
        auto pos = std::lower_bound(byX.begin(), byX.end(), start.x - 3 * reach,
                                    [](const VertexAt& k, double x) { return k.at < x; });
        for (; pos != byX.end() && pos->at <= start.x + 3 * reach; ++pos) {
            if (std::fabs(a->vertices[pos->index].y - start.y) <= 3 * reach) {
                near.push_back(pos->index);
            }
        }
        std::sort(near.begin(), near.end());
        for (int k : near) {
            if (!coincide(v, a->vertices[k], limit)) {
                continue;
            }
            take(v, a->vertices[k]);
            if (std::fabs(v.x - start.x) > 1.5 * reach || std::fabs(v.y - start.y) > 1.5 * reach) {
                for (int m = k + 1; m < a->count; ++m) {
                    if (coincide(v, a->vertices[m], limit)) {
                        take(v, a->vertices[m]);
                    }
                }
                break;
            }
        }
    }
    b->orientation = 0;
    b->boxValid = 0;
}

} // namespace gm_area_detail

void gm_area_share_vertex_ids(gm_area_contour* b, const gm_area_contour* a)
{
    shareVertexIds(b, a, orderByX(a));
}

namespace {

// Which edges of b each edge of a may cross: those whose boxes come near each other, found through
// an index of b's edge boxes. Crossings move vertices by less than the tolerance; the margin here
// is far wider, so a pair passed over cannot cross however the vertices moved.
class CrossingCandidates {
public:
    CrossingCandidates(const gm_area_contour* a, const gm_area_contour* b)
    {
        const int na = a->count;
        Box reachA{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int k = 0; k < na; ++k) {
            const gm_area_vertex& v = a->vertices[k];
            reachA = {std::min(reachA.x0, v.x), std::min(reachA.y0, v.y), std::max(reachA.x1, v.x),
                      std::max(reachA.y1, v.y)};
        }
        ScratchVector<Box> boxesB;
        edgeBoxes(b, 100 * tol(), boxesB);
        const BoxIndex index(boxesB.data(), b->count, reachA, cellsFor(std::max(na, b->count)));
        first_.reserve(static_cast<size_t>(na) + 1);
        list_.reserve(4 * static_cast<size_t>(na));
        first_.push_back(0);
        for (int i = 0; i < na; ++i) {
            const Box u = boxOf(a->vertices[i], a->vertices[i + 1 < na ? i + 1 : 0], 0);
            index.forOverlapping(u, [&](int j) {
                list_.push_back(j);
                return true;
            });
            first_.push_back(static_cast<int>(list_.size()));
        }
    }
    // The edges of b, as given, in ascending order, that edge i of a as given may cross.
    struct Range {
        const int* first;
        const int* last;
        const int* begin() const { return first; }
        const int* end() const { return last; }
    };
    Range of(int i) const
    {
        return {list_.data() + first_[static_cast<size_t>(i)], list_.data() + first_[static_cast<size_t>(i) + 1]};
    }

private:
    ScratchVector<int> first_, list_;
};

} // namespace

bool gm_area_detail::insertCrossings(gm_area_contour* a, gm_area_contour* b, uint32_t* ids, Places* placesA,
                                     Places* placesB)
{
    const double e = 2 * tol();
    // Where each edge of b as it was given now begins: crossings split edges into runs of vertices.
    const int givenB = b->count;
    ScratchVector<int> startB(static_cast<size_t>(givenB) + 1);
    for (int j = 0; j <= givenB; ++j) {
        startB[static_cast<size_t>(j)] = j;
    }
    const CrossingCandidates candidates(a, b);
    if (placesA) {
        placesA->clear();
    }
    // The literal walk over b for each edge of a, stepping only through the runs of the edges of b
    // that may cross it, in b's order. The crossings inserted into an edge of a lie just ahead of
    // the walk, before the next vertex given: the edge of a as given that the walk is in is counted.
    int givenA = -1, aheadA = 0;
    for (int i = 0; i < a->count; ++i) {
        if (aheadA > 0) {
            --aheadA;
        } else {
            ++givenA;
            if (placesA) {
                placesA->push_back(i);
            }
        }
        for (int ob : candidates.of(givenA)) {
            for (int j = startB[static_cast<size_t>(ob)]; j < startB[static_cast<size_t>(ob) + 1]; ++j) {
                const int i2 = i + 1 < a->count ? i + 1 : 0, j2 = j + 1 < b->count ? j + 1 : 0;
                gm_area_vertex &va = a->vertices[i], &va2 = a->vertices[i2];
                gm_area_vertex &vb = b->vertices[j], &vb2 = b->vertices[j2];
                if (va.id == vb.id || va.id == vb2.id || va2.id == vb.id || va2.id == vb2.id ||
                    !boxesMeet(va, va2, vb, vb2, e) || clearOfLine(va, va2, vb, vb2, tol())) {
                    continue;
                }
                const gm_point pa = pointOf(va), pa2 = pointOf(va2), pb = pointOf(vb), pb2 = pointOf(vb2);
                gm_point p{};
                uint16_t endA = 0, endB = 0;
                if (gm_lineseg_intersection_xy_ex(&pa, &pa2, &pb, &pb2, &p, 1, &endA, &endB) != 0) {
                    continue;
                }
                p.z = 0;
                gm_area_vertex& atA = endA == 1 ? va : va2;
                gm_area_vertex& atB = endB == 1 ? vb : vb2;
                const uint32_t id = endA ? atA.id : endB ? atB.id : (*ids)++;
                // P goes into b after j, inside the run of edge ob, and the walk steps over it.
                auto insertIntoB = [&] {
                    if (!gm_area_contour_insert_vertex(b, j, &p, id, GM_AREA_ON)) {
                        return false;
                    }
                    for (int q = ob + 1; q <= givenB; ++q) {
                        ++startB[static_cast<size_t>(q)];
                    }
                    b->knownSimple = 0;
                    ++j;
                    return true;
                };
                if (endA && endB) {
                    moveTo(atA, p);
                    moveTo(atB, p);
                    atB.id = id;
                } else if (endA) {
                    moveTo(atA, p);
                    if (!insertIntoB()) {
                        return false;
                    }
                } else {
                    if (endB) {
                        moveTo(atB, p);
                    }
                    if (!gm_area_contour_insert_vertex(a, i, &p, id, GM_AREA_ON)) {
                        return false;
                    }
                    ++aheadA;
                    a->knownSimple = 0;
                    if (!endB && !insertIntoB()) {
                        return false;
                    }
                }
            }
        }
    }
    a->orientation = b->orientation = 0;
    a->boxValid = b->boxValid = 0;
    if (placesB) {
        placesB->assign(startB.begin(), startB.end() - 1);
    }
    return true;
}

bool gm_area_insert_crossings(gm_area_contour* a, gm_area_contour* b, uint32_t* ids)
{
    return gm_area_detail::insertCrossings(a, b, ids, nullptr, nullptr);
}

bool gm_area_detail::crossesItself(const gm_area_contour* c)
{
    const int n = c->count;
    if (n < 4) {
        return false;
    }
    gm_area_contour box = *c;
    gm_area_contour_bbox(&box);
    gm_grid::PlaneGrid grid;
    grid.init(box.boxMin.x, box.boxMin.y, box.boxMax.x, box.boxMax.y, n);
    gm_grid::CellLists edges;
    edges.init(grid.cellCount());
    const double e = 2 * tol();
    auto endOf = [&](int i) { return gm_area_contour_next_index(c, i); };
    for (int i = 0; i < n; ++i) {
        gm_point wide[4];
        gm_grid::widenedSegment(pointOf(c->vertices[i]), pointOf(c->vertices[endOf(i)]), e, wide);
        grid.forCells(wide, 4, [&](int cell) { edges.add(cell, i, 0); });
    }
    ScratchVector<int> seen(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const gm_area_vertex &a = c->vertices[i], &a2 = c->vertices[endOf(i)];
        const gm_point pa = pointOf(a), pa2 = pointOf(a2);
        bool crossing = false;
        gm_point wide[4];
        gm_grid::widenedSegment(pa, pa2, e, wide);
        grid.forCells(wide, 4, [&](int cell) {
            edges.visit(cell, [&](int j, int) {
                if (crossing || j <= i || seen[static_cast<size_t>(j)] == i) {
                    return true;
                }
                seen[static_cast<size_t>(j)] = i;
                const gm_area_vertex &b = c->vertices[j], &b2 = c->vertices[endOf(j)];
                if (a.id == b.id || a.id == b2.id || a2.id == b.id || a2.id == b2.id) {
                    return true;
                }
                const gm_point pb = pointOf(b), pb2 = pointOf(b2);
                gm_point p{};
                uint16_t endA = 0, endB = 0;
                crossing = gm_lineseg_intersection_xy_ex(&pa, &pa2, &pb, &pb2, &p, 1, &endA, &endB) == 0 && endA == 0 &&
                           endB == 0;
                return true;
            });
        });
        if (crossing) {
            return true;
        }
    }
    return false;
}
