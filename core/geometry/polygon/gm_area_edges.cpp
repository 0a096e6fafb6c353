// Edges of the contours being combined: selection by class, shared border edges kept once,
// chaining into closed contours, and contours sorted into outlines and holes of regions.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_area_steps.h"

using namespace gm_area_detail;

namespace {

constexpr int kEdgeGrowth = 50;
// Rounds of chaining one contour; more are a failure, never a partial contour.
constexpr int kChainRounds = 999999;

bool sameEnds(const gm_area_edge& e, uint32_t start, uint32_t end)
{
    return e.start->id == start && e.end->id == end;
}

void removeEdge(gm_area_edge_list* l, int i)
{
    std::copy(l->items + i + 1, l->items + l->count, l->items + i);
    --l->count;
}

bool appendEdge(gm_area_edge_list* l, const gm_area_edge& e)
{
    return gm_area_edge_list_append(l, e.start, e.end, e.source, e.cls);
}

} // namespace

bool gm_area_edge_list_append(gm_area_edge_list* l, gm_area_vertex* start, gm_area_vertex* end, uint8_t source,
                              uint8_t cls)
{
    if (l->count >= l->capacity) {
        void* grown = reallocate(l->items, static_cast<size_t>(l->capacity + kEdgeGrowth) * sizeof(gm_area_edge));
        if (!grown) {
            gm_area_edge_list_free(l);
            return false;
        }
        l->items = static_cast<gm_area_edge*>(grown);
        l->capacity += kEdgeGrowth;
    }
    l->items[l->count++] = {start, end, source, cls};
    return true;
}

void gm_area_edge_list_free(gm_area_edge_list* l)
{
    release(l->items);
    *l = gm_area_edge_list{};
}

namespace gm_area_detail {

namespace {

// The point against contour i of the other side, through its index where it has one.
int insideContour(const OtherSide& other, size_t i, const gm_point& p, bool fine)
{
    const bool indexed = !fine && other.indexes.size() == other.contours.size();
    return indexed ? other.indexes[i].inside(p) : gm_area_contour_point_inside(other.contours[i], &p, fine);
}

} // namespace

int regionPointInside(const OtherSide& other, const gm_point& p, bool fine)
{
    return regionPointInsideFrom(other, p, fine, insideContour(other, 0, p, fine));
}

int regionPointInsideFrom(const OtherSide& other, const gm_point& p, bool fine, int inOutline)
{
    if (inOutline != GM_AREA_INSIDE) {
        return inOutline;
    }
    for (size_t h = 1; h < other.contours.size(); ++h) {
        const int inHole = insideContour(other, h, p, fine);
        if (inHole == GM_AREA_ON) {
            return GM_AREA_ON;
        }
        if (inHole == GM_AREA_INSIDE) {
            return GM_AREA_OUTSIDE;
        }
    }
    return GM_AREA_INSIDE;
}

bool sortEdges(gm_area_contour* a, gm_area_edge_list* keep, gm_area_edge_list* on, const OtherSide& other,
               uint8_t keepClass, uint8_t source)
{
    for (int i = 0; i < a->count; ++i) {
        gm_area_vertex* v = &a->vertices[i];
        gm_area_vertex* w = &a->vertices[gm_area_contour_next_index(a, i)];
        if (a->selfTouching && gm_area_contour_has_edge(a, w->id, v->id)) {
            continue;
        }
        uint8_t cls;
        if (v->cls == GM_AREA_OUTSIDE || w->cls == GM_AREA_OUTSIDE) {
            cls = GM_AREA_OUTSIDE;
        } else if (v->cls == GM_AREA_INSIDE || w->cls == GM_AREA_INSIDE) {
            cls = GM_AREA_INSIDE;
        } else {
            int shared = 0;
            for (const gm_area_contour* c : other.contours) {
                shared += gm_area_contour_count_edge(c, v->id, w->id);
            }
            if (shared == 1) {
                cls = GM_AREA_ON;
            } else if (shared == 0) {
                const gm_point mid{(v->x + w->x) / 2, (v->y + w->y) / 2, 0};
                cls = static_cast<uint8_t>(regionPointInside(other, mid, true));
            } else {
                cls = GM_AREA_INSIDE;
            }
        }
        if (cls == keepClass) {
            if (!gm_area_edge_list_append(keep, v, w, source, cls)) {
                return false;
            }
        } else if (cls == GM_AREA_ON) {
            if (!gm_area_edge_list_append(on, v, w, source, GM_AREA_ON)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace gm_area_detail

bool gm_area_contour_sort_edges(gm_area_contour* a, gm_area_edge_list* keep, gm_area_edge_list* on,
                                const gm_area_contour* b, uint8_t keepClass, uint8_t source)
{
    if (b->count < 3) {
        // Nothing to lie on or in: every edge has class 0 or its vertices' classes decide.
        OtherSide none;
        none.contours.push_back(b);
        return guarded([&] { return sortEdges(a, keep, on, none, keepClass, source) ? 0 : 1; }) == 0;
    }
    return guarded([&] {
               OtherSide other;
               other.contours.push_back(b);
               return sortEdges(a, keep, on, other, keepClass, source) ? 0 : 1;
           }) == 0;
}

bool gm_area_edge_list_shared(gm_area_edge_list* keep, gm_area_edge_list* on)
{
    for (int i = 0; i < on->count; ++i) {
        const gm_area_edge e = on->items[i];
        for (int j = i + 1; j < on->count; ++j) {
            const gm_area_edge& f = on->items[j];
            if (f.source != e.source && sameEnds(f, e.start->id, e.end->id)) {
                if (!appendEdge(keep, e)) {
                    return false;
                }
                removeEdge(on, j);
                break;
            }
        }
    }
    return true;
}

bool gm_area_edge_find_next(gm_area_edge_list* l, uint32_t start, uint32_t end, int* index)
{
    int back = -1;
    for (int i = 0; i < l->count; ++i) {
        const gm_area_edge& e = l->items[i];
        if (e.start->id != end) {
            continue;
        }
        if (e.end->id != start) {
            *index = i;
            return true;
        }
        back = i;
    }
    if (back >= 0) {
        removeEdge(l, back);
    }
    return false;
}

namespace {

// The chain of edges being built: taken from l, given back or dropped. Beside it, how many of its
// edges start at ids of each bucket (ids by their low bits): a chain with none in the bucket of its
// end cannot close there, and is not searched.
class Chain {
public:
    explicit Chain(gm_area_edge_list* l) : l_(l), mask_(bucketMask(l->count))
    {
        edges_.reserve(static_cast<size_t>(l->count));
        starts_.assign(static_cast<size_t>(mask_) + 1, 0);
    }
    bool empty() const { return edges_.empty(); }
    size_t size() const { return edges_.size(); }
    const gm_area_edge& last() const { return edges_.back(); }
    const ScratchVector<gm_area_edge>& edges() const { return edges_; }
    void take(int i)
    {
        edges_.push_back(l_->items[i]);
        ++startsAt(edges_.back().start->id);
        removeEdge(l_, i);
    }
    void drop()
    {
        --startsAt(edges_.back().start->id);
        edges_.pop_back();
    }
    // The first edge (not the last) whose start closes the chain at the last edge's end, or -1.
    int closing()
    {
        const uint32_t end = edges_.back().end->id;
        if (startsAt(end) == 0) {
            return -1;
        }
        for (size_t k = 0; k + 1 < edges_.size(); ++k) {
            if (edges_[k].start->id == end) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }
    // Gives the edges before k back to the end of l; false when memory runs out.
    bool giveBack(int k)
    {
        for (int i = 0; i < k; ++i) {
            if (!appendEdge(l_, edges_[static_cast<size_t>(i)])) {
                return false;
            }
            --startsAt(edges_[static_cast<size_t>(i)].start->id);
        }
        edges_.erase(edges_.begin(), edges_.begin() + k);
        return true;
    }

private:
    // At least twice as many buckets as edges, so that few ids share one.
    static uint32_t bucketMask(int edges)
    {
        uint32_t buckets = 16;
        while (buckets < 2 * static_cast<uint32_t>(edges)) {
            buckets *= 2;
        }
        return buckets - 1;
    }
    int& startsAt(uint32_t id) { return starts_[id & mask_]; }

    gm_area_edge_list* l_;
    uint32_t mask_;
    ScratchVector<gm_area_edge> edges_;
    ScratchVector<int> starts_;
};

// Chaining one contour. 1 done (c may be empty), 0 the round limit, -1 out of memory. A working c
// (one the operation holds and copies from) gets its vertices as a scratch record.
int chainContour(gm_area_edge_list* l, gm_area_contour* c, bool working)
{
    gm_area_contour_reset(c);
    if (l->count < 3) {
        gm_area_edge_list_free(l);
        return 1;
    }
    Chain p(l);
    p.take(0);
    for (int round = 0; round < kChainRounds; ++round) {
        if (p.size() > 2) {
            const int k = p.closing();
            if (k >= 0) {
                if (!p.giveBack(k)) {
                    return -1;
                }
                if (p.size() < 3) {
                    return 1;
                }
                const int n = static_cast<int>(p.size());
                if (!(working ? roomForWorkingAppends(c, n) : roomForAppends(c, n))) {
                    return -1;
                }
                for (const gm_area_edge& e : p.edges()) {
                    const gm_area_vertex v{e.start->id, e.start->x, e.start->y, e.start->z, e.cls};
                    if (!gm_area_contour_append_vertex_rec(c, &v)) {
                        return -1;
                    }
                }
                return 1;
            }
        }
        int next = -1;
        if (gm_area_edge_find_next(l, p.last().start->id, p.last().end->id, &next)) {
            p.take(next);
            continue;
        }
        if (l->count == 0) {
            return 1;
        }
        // Back-track: drop the last edge and try on from the one before it.
        p.drop();
        while (!p.empty() && !gm_area_edge_find_next(l, p.last().start->id, p.last().end->id, &next)) {
            p.drop();
        }
        if (!p.empty()) {
            p.take(next);
        } else if (l->count == 0) {
            return 1;
        } else {
            p.take(0);
        }
    }
    return 0;
}

// Chaining a whole list at once where every id starts at most one edge and ends at most one, and no
// edge runs back to where the one before it started: chains then only follow each edge's one
// successor, never choose or back-track, so the edges that close are walked through links instead
// of searched for, giving the contours, in the order, that chainContour gives one call at a time.
class LinkedEdges {
public:
    explicit LinkedEdges(const gm_area_edge_list* l) : n_(l->count)
    {
        // Below 3 edges chainContour does next to nothing; the round limit must stay out of reach.
        if (n_ < 3 || n_ >= kChainRounds - 1) {
            return;
        }
        // The edge starting at each id, in a table addressed by the id's low bits (open, probed on).
        uint32_t mask = 15;
        while (mask < 2 * static_cast<uint32_t>(n_)) {
            mask = 2 * mask + 1;
        }
        ScratchVector<int> startOf(static_cast<size_t>(mask) + 1, -1);
        for (int i = 0; i < n_; ++i) {
            const gm_area_edge& e = l->items[i];
            if (e.start->id == e.end->id) {
                return;
            }
            uint32_t at = e.start->id & mask;
            while (startOf[at] >= 0) {
                if (l->items[startOf[at]].start->id == e.start->id) {
                    return;
                }
                at = (at + 1) & mask;
            }
            startOf[at] = i;
        }
        // Each edge's successor. Two edges leading into the start of one (marked in taken_ here), or
        // an edge followed by the one it follows, would give chainContour a choice or a way back.
        next_.assign(static_cast<size_t>(n_), -1);
        taken_.assign(static_cast<size_t>(n_), 0);
        for (int i = 0; i < n_; ++i) {
            const uint32_t end = l->items[i].end->id;
            for (uint32_t at = end & mask; startOf[at] >= 0; at = (at + 1) & mask) {
                const int j = startOf[at];
                if (l->items[j].start->id == end) {
                    if (taken_[static_cast<size_t>(j)]) {
                        return;
                    }
                    taken_[static_cast<size_t>(j)] = 1;
                    next_[static_cast<size_t>(i)] = j;
                    break;
                }
            }
        }
        for (int i = 0; i < n_; ++i) {
            const int j = next_[static_cast<size_t>(i)];
            if (j >= 0 && next_[static_cast<size_t>(j)] == i) {
                return;
            }
        }
        std::fill(taken_.begin(), taken_.end(), 0);
        left_ = n_;
        linked_ = true;
    }
    bool linked() const { return linked_; }
    int left() const { return left_; }
    // chainContour's next contour: 1 done (c may be empty), -1 out of memory.
    int chain(const gm_area_edge_list* l, gm_area_contour* c)
    {
        gm_area_contour_reset(c);
        if (left_ < 3) {
            freed_ = true;
            left_ = 0;
            return 1;
        }
        chain_.clear();
        takeFirst();
        for (;;) {
            const int s = next_[static_cast<size_t>(chain_.back())];
            if (chain_.size() > 2 && s == chain_.front()) {
                return contour(l, c);
            }
            if (s >= 0 && !taken_[static_cast<size_t>(s)]) {
                take(s);
                continue;
            }
            // A dead end: the chain is dropped, and the next starts at the first edge left.
            chain_.clear();
            if (left_ == 0) {
                return 1;
            }
            takeFirst();
        }
    }
    // l as chaining it one contour at a time leaves it: the edges not taken, or freed.
    void leave(gm_area_edge_list* l) const
    {
        if (freed_) {
            gm_area_edge_list_free(l);
            return;
        }
        int k = 0;
        for (int i = 0; i < n_; ++i) {
            if (!taken_[static_cast<size_t>(i)]) {
                l->items[k++] = l->items[i];
            }
        }
        l->count = k;
    }

private:
    void take(int i)
    {
        taken_[static_cast<size_t>(i)] = 1;
        --left_;
        chain_.push_back(i);
    }
    void takeFirst()
    {
        while (taken_[static_cast<size_t>(first_)]) {
            ++first_;
        }
        take(first_);
    }
    int contour(const gm_area_edge_list* l, gm_area_contour* c) const
    {
        // Only chainLinked chains through links, into contours it holds.
        if (!roomForWorkingAppends(c, static_cast<int>(chain_.size()))) {
            return -1;
        }
        for (int i : chain_) {
            const gm_area_edge& e = l->items[i];
            const gm_area_vertex v{e.start->id, e.start->x, e.start->y, e.start->z, e.cls};
            if (!gm_area_contour_append_vertex_rec(c, &v)) {
                return -1;
            }
        }
        return 1;
    }

    int n_;
    bool linked_ = false, freed_ = false;
    int left_ = 0, first_ = 0;
    ScratchVector<int> next_, chain_;
    ScratchVector<char> taken_;
};

} // namespace

bool gm_area_edges_to_contour(gm_area_edge_list* l, gm_area_contour* c)
{
    const int r = guarded([&] { return chainContour(l, c, false) == 1 ? 0 : 1; });
    if (r != 0) {
        gm_area_contour_reset(c);
        return false;
    }
    return true;
}

namespace gm_area_detail {

namespace {

// Whether no vertex of hole lies outside the outline of the index.
bool holds(const ContourIndex& outline, const gm_area_contour* hole)
{
    for (int k = 0; k < hole->count; ++k) {
        if (outline.inside(pointOf(hole->vertices[k])) == GM_AREA_OUTSIDE) {
            return false;
        }
    }
    return hole->count > 0;
}

// Indexes of the outlines for the point tests of the holes' vertices (none without holes).
ScratchVector<ContourIndex> indexOutlines(const gm_area_contour_list* outlines, const gm_area_contour_list* holes)
{
    ScratchVector<ContourIndex> indexes;
    if (holes->count > 0) {
        indexes.reserve(static_cast<size_t>(outlines->count));
        for (int m = 0; m < outlines->count; ++m) {
            indexes.emplace_back(outlines->items[m]);
        }
    }
    return indexes;
}

} // namespace

int assignToOutlines(gm_area_region_list* out, gm_area_contour_list* outlines, gm_area_contour_list* holes,
                     int orientation)
{
    ScratchVector<int> owner(static_cast<size_t>(holes->count), -1);
    const ScratchVector<ContourIndex> indexes = indexOutlines(outlines, holes);
    ScratchVector<double> areas;
    for (int m = 0; holes->count > 0 && m < outlines->count; ++m) {
        areas.push_back(contourArea(outlines->items[m]));
    }
    for (int h = 0; h < holes->count; ++h) {
        double least = HUGE_VAL;
        for (int m = 0; m < outlines->count; ++m) {
            const double area = areas[static_cast<size_t>(m)];
            if (area < least && holds(indexes[static_cast<size_t>(m)], holes->items[h])) {
                least = area;
                owner[static_cast<size_t>(h)] = m;
            }
        }
    }
    for (int m = 0; m < outlines->count; ++m) {
        // Made as the list's copy of it would be, and handed over.
        Region r;
        if (!copyContour(&r.get()->outline, outlines->items[m], 0)) {
            return GM_AREA_FAILED;
        }
        for (int h = 0; h < holes->count; ++h) {
            if (owner[static_cast<size_t>(h)] == m && !gm_area_contour_list_append(&r.get()->holes, holes->items[h])) {
                return GM_AREA_FAILED;
            }
        }
        if (!appendRegionTaken(out, r.get())) {
            return GM_AREA_FAILED;
        }
    }
    // A hole that no outline takes is area too: it is kept, turned round, as a region of its own.
    for (int h = 0; h < holes->count; ++h) {
        if (owner[static_cast<size_t>(h)] >= 0) {
            continue;
        }
        Contour lone;
        if (!gm_area_contour_copy(lone.get(), holes->items[h])) {
            return GM_AREA_FAILED;
        }
        gm_area_contour_orient(lone.get(), orientation);
        if (!gm_area_region_list_append_contour(out, lone.get())) {
            return GM_AREA_FAILED;
        }
    }
    return GM_AREA_DONE;
}

namespace {

// Chained contours held by the operation: the records here, their vertices scratch records (the
// engine's memory where the arena has no room). What leaves is copied from there.
class Chained {
public:
    Chained() = default;
    Chained(const Chained&) = delete;
    Chained& operator=(const Chained&) = delete;
    ~Chained()
    {
        for (gm_area_contour& c : items_) {
            gm_area_contour_reset(&c);
        }
    }
    // c itself, left empty.
    void take(gm_area_contour* c)
    {
        items_.push_back(*c);
        *c = gm_area_contour{};
    }
    // The contours as a list to read, valid until the next take.
    gm_area_contour_list* list()
    {
        at_.clear();
        for (gm_area_contour& c : items_) {
            at_.push_back(&c);
        }
        view_ = {static_cast<int32_t>(at_.size()), static_cast<int32_t>(at_.size()), at_.data()};
        return &view_;
    }

private:
    ScratchVector<gm_area_contour> items_;
    ScratchVector<gm_area_contour*> at_;
    gm_area_contour_list view_{};
};

// Chains all edges of l into contours, through its links where it has them: those running in the
// orientation given into outlines, the others (with an area) into holes.
int chainLinked(gm_area_edge_list* l, int orientation, Chained& outlines, Chained& holes, LinkedEdges& linked)
{
    while (linked.linked() ? linked.left() > 1 : l->count > 1) {
        Contour c;
        const int r = linked.linked() ? linked.chain(l, c.get()) : chainContour(l, c.get(), true);
        if (r != 1) {
            return GM_AREA_FAILED;
        }
        if (c->count <= 2) {
            continue;
        }
        if (orientation != GM_AREA_CCW_OUTLINES) {
            gm_area_contour_reverse(c.get());
        }
        gm_area_contour_remove_dummies(c.get(), false);
        if (c->count <= 2) {
            continue;
        }
        c->knownSimple = 1;
        const int o = gm_area_contour_orientation(c.get());
        if (o == orientation) {
            outlines.take(c.get());
        } else if (o != 0) {
            holes.take(c.get());
        }
    }
    return GM_AREA_DONE;
}

// chainLinked, with l left as it would be after chaining it one contour at a time.
int chainContours(gm_area_edge_list* l, int orientation, Chained& outlines, Chained& holes)
{
    LinkedEdges linked(l);
    const int r = chainLinked(l, orientation, outlines, holes, linked);
    if (linked.linked()) {
        linked.leave(l);
    }
    return r;
}

} // namespace

int chainRegions(gm_area_edge_list* l, int orientation, gm_area_region_list* out)
{
    Chained outlines, holes;
    const int r = chainContours(l, orientation, outlines, holes);
    if (r != GM_AREA_DONE) {
        return r;
    }
    return assignToOutlines(out, outlines.list(), holes.list(), orientation);
}

int countChainedRegions(gm_area_edge_list* l, int orientation, int* count)
{
    Chained chainedOutlines, chainedHoles;
    const int r = chainContours(l, orientation, chainedOutlines, chainedHoles);
    if (r != GM_AREA_DONE) {
        return r;
    }
    const gm_area_contour_list* outlines = chainedOutlines.list();
    const gm_area_contour_list* holes = chainedHoles.list();
    // Every outline is a region, and so is every hole that no outline holds.
    int n = outlines->count;
    const ScratchVector<ContourIndex> indexes = indexOutlines(outlines, holes);
    for (int h = 0; h < holes->count; ++h) {
        bool held = false;
        for (int m = 0; m < outlines->count && !held; ++m) {
            held = holds(indexes[static_cast<size_t>(m)], holes->items[h]);
        }
        n += held ? 0 : 1;
    }
    *count = n;
    return GM_AREA_DONE;
}

} // namespace gm_area_detail

int gm_area_edges_to_contours(gm_area_edge_list* l, int orientation, gm_area_region_list* out)
{
    return intoCleared([&] { return chainRegions(l, orientation, out); }, out);
}
