// Hide contexts: set-up and preparation of the picture, preparation of shadow pictures, the face walk
// and the result.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden_impl.h"
#include "geometry/pictures/gm_picture_nodes.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;
using gmhide::Face;
using gmhide::Item;
using gmhide::Node;

namespace {

// Below this many items every face is offered the whole picture.
constexpr size_t kGridMinItems = 64;
// An item spanning more cells than this is offered to every face instead.
constexpr int kWideCells = 64;
// Points of an arc's run at most (more only when a fine resolution needs them).
constexpr int kArcRunPoints = 68;

// Each pen holds for the stretch to the next point, so the last point gets 0: five points of pen 3
// become 3, 3, 3, 3, 0. Pen 0 itself is replaced by 1 to keep it apart from that closing mark.
void appendRun(std::vector<Node>& out, const gm_point* pts, int n, uint16_t pen)
{
    const uint16_t runPen = pen == 0 ? 1 : pen;
    for (int k = 0; k < n; ++k) {
        out.push_back({GMNODE_HIDE_POINT, k + 1 < n ? runPen : uint16_t(0), pts[k]});
    }
}

// Copies the picture, adding the point runs of the arcs and circles that hiding will test.
void addPointRuns(gm_hide_context& c, const gm_model& pic)
{
    const gm_node* n = pic.nodes;
    const int count = pic.count;
    c.nodes.reserve(static_cast<size_t>(count));
    // A resolution of 36 needs about 40 points and stays at 68; one of 100 raises the limit to
    // about 104. The buffer below must also hold a circle's points plus the repeated first one.
    const int arcMax = std::max(kArcRunPoints, static_cast<int>(std::ceil(GM_2PI / c.step)) + 4);
    std::vector<gm_point> pts(static_cast<size_t>(std::max(arcMax, c.resolution + 1)));
    for (int i = 0; i < count; ++i) {
        const uint16_t t = n[i].type;
        const int len = t == GMNODE_ARC_CENTER ? 4 : t == GMNODE_CIRCLE_CENTER ? 3 : 1;
        // A head that the end of the picture cuts short is copied like a plain node, so no later
        // step reads past the end.
        if (len == 1 || i + len > count) {
            c.nodes.push_back({t, n[i].pen, gm_node_point(n[i])});
            continue;
        }
        for (int k = 0; k < len; ++k) {
            c.nodes.push_back({n[i + k].type, n[i + k].pen, gm_node_point(n[i + k])});
        }
        const uint16_t pen = n[i].pen;
        // An arc whose pen is left alone gets no run, and without one the Collector copies its
        // head as it stands.
        if (!c.leftAlone(pen)) {
            const gm_point centre = gm_node_point(n[i]), normal = gm_node_point(n[i + 1]);
            if (t == GMNODE_ARC_CENTER) {
                const gm_point axis = gm_node_point(n[i + 2]);
                const int k = gm_poly_ellipse_nmax(&centre, &normal, &axis, n[i + 3].x, n[i + 3].y, n[i + 3].z,
                                                   c.step, pts.data(), arcMax);
                appendRun(c.nodes, pts.data(), k, pen);
            } else {
                gm_poly_circle(&centre, n[i + 2].x, &normal, nullptr, pts.data(), c.resolution);
                // The first point is repeated to close the circle: a resolution of 36 gives a run
                // of 37 points.
                pts[static_cast<size_t>(c.resolution)] = pts[0];
                appendRun(c.nodes, pts.data(), c.resolution + 1, pen);
            }
        }
        // The loop's own increment supplies the last step past the head.
        i += len - 1;
    }
}

// The third value is -1 for a segment and the first node after the head for an arc. The box has
// sorted corners because a segment may run in either direction, and z stays 0 since the grid works
// in x and y only.
Item segmentItem(const std::vector<Node>& nodes, int a, int b)
{
    const gm_point &p = nodes[static_cast<size_t>(a)].p, &q = nodes[static_cast<size_t>(b)].p;
    return {a, b, -1, false, {std::min(p.x, q.x), std::min(p.y, q.y), 0}, {std::max(p.x, q.x), std::max(p.y, q.y), 0}};
}

// An arc's box: its run, and for circular ones the whole circle, which holds every point that the
// disc rules of hiding look at.
Item arcItem(const std::vector<Node>& nodes, int head, int len)
{
    Item item{head, head + len - 1, head + len, false, {}, {}};
    bool any = false;
    int k = head + len;
    while (k < static_cast<int>(nodes.size()) && nodes[static_cast<size_t>(k)].type == GMNODE_HIDE_POINT) {
        gmv::growBox(item.lo, item.hi, nodes[static_cast<size_t>(k)].p, any);
        ++k;
    }
    // Covers the head and its run, so findItems can continue right behind them. Without a run this
    // is the last head node.
    item.last = k - 1;
    const Node& centre = nodes[static_cast<size_t>(head)];
    const bool circle = centre.type == GMNODE_CIRCLE_CENTER;
    const gm_point& axis = nodes[static_cast<size_t>(head + 2)].p;
    const double r = circle ? axis.x : std::sqrt(dot(axis, axis));
    // A centre at (10, 5) with radius 2 gives a box from (8, 3) to (12, 7). An arc without a run
    // gets this box too, since it has no points to take one from.
    if (circle || std::fabs(nodes[static_cast<size_t>(head + 3)].p.z - 1.0) < 0.001 || !any) {
        gmv::growBox(item.lo, item.hi, {centre.p.x - r, centre.p.y - r, 0}, any);
        gmv::growBox(item.lo, item.hi, {centre.p.x + r, centre.p.y + r, 0}, any);
    }
    return item;
}

// The items of the picture and its box over polyline nodes and point runs; false when there is none.
bool findItems(gm_hide_context& c)
{
    const std::vector<Node>& nodes = c.nodes;
    const int count = static_cast<int>(nodes.size());
    bool any = false;
    for (const Node& n : nodes) {
        if ((n.type >= GMNODE_PLINE_STARTPOINT && n.type <= GMNODE_PLINE_ENDPOINT) || n.type == GMNODE_HIDE_POINT) {
            gmv::growBox(c.boxMin, c.boxMax, n.p, any);
        }
    }
    // Arc and circle heads without a run do not count, so a picture made only of those gives no
    // context.
    if (!any) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const uint16_t t = nodes[static_cast<size_t>(i)].type;
        if (t == GMNODE_PLINE_STARTPOINT) {
            // A polyline runs over the following 1001, 1002 and 99 nodes up to its 1003.
            int j = i + 1;
            for (; j < count; ++j) {
                const uint16_t tj = nodes[static_cast<size_t>(j)].type;
                const bool inner = tj == GMNODE_PLINE_STARTPOINT || tj == GMNODE_PLINE_MIDPOINT || tj == GMNODE_HIDE_POINT;
                if (!inner && tj != GMNODE_PLINE_ENDPOINT) {
                    break;
                }
                // One item per pair of neighbouring nodes: a start, two middle points and an end
                // make three items.
                c.items.push_back(segmentItem(nodes, j - 1, j));
                if (!inner) {
                    ++j;
                    break;
                }
            }
            // Steps back by one for the loop's increment, so a node that broke the polyline off is
            // still looked at as a possible start.
            i = j - 1;
        } else if ((t == GMNODE_ARC_CENTER && i + 4 <= count) || (t == GMNODE_CIRCLE_CENTER && i + 3 <= count)) {
            const int len = t == GMNODE_ARC_CENTER ? 4 : 3;
            c.items.push_back(arcItem(nodes, i, len));
            i = c.items.back().last;
        }
    }
    return true;
}

gm_hide_context* newContext(const gm_model* picture, const gm_eyeinfo* eye, const gm_hide_options* options,
                            uint16_t excluded1, uint16_t excluded2, int* rc)
{
    // Held by a unique_ptr so that the early returns and a thrown std::bad_alloc free the
    // half-built context.
    auto c = std::make_unique<gm_hide_context>();
    c->excluded1 = excluded1;
    c->excluded2 = excluded2;
    gm_hide_options o;
    if (options) {
        o = *options;
    } else {
        gm_edgepic_hide_get_default_options(&o);
    }
    c->hiddenType = o.hiddenLinetype;
    c->gap = o.tolerance1;
    c->shortest = o.tolerance2;
    c->shortestSq = c->shortest * c->shortest;
    c->resolution = o.resolution >= 3 ? o.resolution : gm_module_state_ptr()->hiddenResolution;
    // The angle between neighbouring run points: a resolution of 36 gives 10 degrees.
    c->step = GM_2PI / c->resolution;
    c->eyeSystem = eye->system;
    // When the eye looks down, the picture's own coordinates serve as eye coordinates.
    // gm_edgepic_hide_init_shadow and gm_edgepic_hide_get_result make the same test, and all three
    // must agree or picture and faces end up in different systems.
    c->eyeDown = gm_eyeinfo_is_down(eye) != 0;

    {
        gmpic::ScopedModel copy;
        *rc = gm_model_append_model(&copy.m, picture);
        if (*rc != 0) {
            return nullptr;
        }
        // Must come before addPointRuns, which computes the runs from the heads as they stand and
        // so needs them in eye coordinates.
        if (!c->eyeDown) {
            gm_model_trans_to_cs(&copy.m, &c->eyeSystem);
        }
        addPointRuns(*c, copy.m);
    }
    if (!findItems(*c)) {
        *rc = -1;
        return nullptr;
    }
    // Slots are indexed by node, so they can be laid out only once the node list is complete.
    c->splitSlot.assign(c->nodes.size(), -1);
    c->grid.build(c->items, c->boxMin, c->boxMax);
    return c.release();
}

// The face of the record whose 501 node is at i (the record has at least seven nodes).
Face faceAt(const gm_model* shadow, int i)
{
    const gm_node* n = shadow->nodes;
    Face f{};
    f.P = gm_node_point(n[i]);
    f.N = gm_node_point(n[i + 1]);
    f.B0 = gm_node_point(n[i + 2]);
    f.B1 = gm_node_point(n[i + 3]);
    f.verts = n + i + 4;
    // The first vertex is taken for granted from the caller's length check; the loop counts those
    // that follow.
    f.nv = 1;
    while (i + 4 + f.nv < shadow->count && n[i + 4 + f.nv].type == GMNODE_HIDEFACE_VERTEX) {
        ++f.nv;
    }
    const uint16_t kind = n[i].pen;
    // The ring flag wins over the arc rim flag. The face point serves as the rims' centre: the
    // first vertex gives one squared radius and, for a ring, the last vertex gives the other.
    f.rims = (kind & GM_HIDEFACE_RING) ? 2 : (kind & GM_HIDEFACE_ARC_RIM) ? 1 : 0;
    if (f.rims > 0) {
        f.R1sq = dist2(f.P, gm_node_point(f.verts[0]));
    }
    if (f.rims == 2) {
        f.R2sq = dist2(f.P, gm_node_point(f.verts[f.nv - 1]));
    }
    f.disc = (kind & GM_HIDEFACE_DISC) != 0;
    f.inPlane = (kind & GM_HIDEFACE_IN_PLANE) != 0;
    f.t = f.inPlane ? 0 : -1;
    return f;
}

// Touching boxes count as reaching. In z only a face that lies wholly below the picture is ruled
// out; one above it can still cover it, so there is no upper test. The box corners are usable only
// after gm_edgepic_hide_init_shadow.
bool faceReachesPicture(const gm_hide_context& c, const Face& f)
{
    return f.B1.x >= c.boxMin.x && c.boxMax.x >= f.B0.x && f.B1.y >= c.boxMin.y && c.boxMax.y >= f.B0.y &&
           f.B1.z >= c.boxMin.z;
}

// Goes over all items, so gm_edgepic_hide_cmp calls it once and hideFace keeps the number up to
// date from its candidates.
int liveCount(const gm_hide_context& c)
{
    int n = 0;
    for (const Item& item : c.items) {
        n += gmhide::itemLive(c, item) ? 1 : 0;
    }
    return n;
}

// Hides the picture against one face, offering it only the items its box can reach.
void hideFace(gm_hide_context& c, const Face& f, int& live, std::vector<int>& cands)
{
    c.grid.query(f.B0, f.B1, cands);
    int candLive = 0;
    for (int k : cands) {
        candLive += gmhide::itemLive(c, c.items[static_cast<size_t>(k)]) ? 1 : 0;
    }
    bool visibleSeen = live > candLive; // a live item out of the face's reach stays visible
    bool changed = false;
    gmhide::hideItems(c, f, cands, visibleSeen, changed);
    int candLiveAfter = 0;
    for (int k : cands) {
        candLiveAfter += gmhide::itemLive(c, c.items[static_cast<size_t>(k)]) ? 1 : 0;
    }
    live += candLiveAfter - candLive;
    // Nothing visible was met inside or outside the face's reach, so the picture is finished.
    // Otherwise the status can only rise from nothing hidden to changed, and later faces without
    // effect do not lower it.
    if (!visibleSeen) {
        c.status = GM_HIDE_ALL_HIDDEN;
    } else if (changed && c.status == GM_HIDE_NOTHING_HIDDEN) {
        c.status = GM_HIDE_CHANGED;
    }
}

} // namespace

void gmhide::Grid::build(const std::vector<Item>& items, const gm_point& lo, const gm_point& hi)
{
    total_ = static_cast<int>(items.size());
    stamp_.assign(items.size(), 0);
    // A column count of 0 marks a grid without cells, and query then returns every item.
    if (items.size() < kGridMinItems) {
        nx_ = ny_ = 0;
        return;
    }
    // The lower bound avoids a division by zero for a picture that is a single upright or level
    // line.
    const double w = std::max(hi.x - lo.x, 1e-9), h = std::max(hi.y - lo.y, 1e-9);
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(w) || !std::isfinite(h)) {
        // A box the doubles do not hold gives no cells: every query takes every item.
        nx_ = ny_ = 0;
        return;
    }
    const double cellsWanted = static_cast<double>(items.size());
    // Aims at about one cell per item. For 200 items in a box of 100 by 50 the cell is 5, which
    // gives 21 columns and 11 rows after the added one.
    double cell = std::sqrt(w * h / cellsWanted);
    // The product of two very large sides can overflow to infinity; the longer side then serves as
    // the cell size.
    if (!(cell > 0) || !std::isfinite(cell)) {
        cell = std::max(w, h);
    }
    nx_ = gmhide::Grid::cellIndex(w / cell, 1024) + 1;
    ny_ = gmhide::Grid::cellIndex(h / cell, 1024) + 1;
    x0_ = lo.x;
    y0_ = lo.y;
    // The sizes are taken anew from the whole counts so that the cells fill the box exactly.
    cw_ = w / nx_;
    ch_ = h / ny_;
    std::vector<int> counts(static_cast<size_t>(nx_) * ny_ + 1, 0);
    auto forCells = [&](const Item& it, auto&& fn) {
        int i0, i1, j0, j1;
        cellRange(it.lo, it.hi, i0, i1, j0, j1);
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                fn(j * nx_ + i);
            }
        }
    };
    // An item over 64 cells is listed once in wide_ instead of in each cell, which bounds the
    // entries a single item can add.
    auto isWide = [&](const Item& it) {
        int i0, i1, j0, j1;
        cellRange(it.lo, it.hi, i0, i1, j0, j1);
        return (i1 - i0 + 1) * (j1 - j0 + 1) > kWideCells;
    };
    wide_.clear();
    for (size_t k = 0; k < items.size(); ++k) {
        if (isWide(items[k])) {
            wide_.push_back(static_cast<int>(k));
        } else {
            forCells(items[k], [&](int cellNo) { ++counts[static_cast<size_t>(cellNo) + 1]; });
        }
    }
    // Turns the counts, stored one place late, into start positions: cells with 2, 0 and 3 items
    // give 0, 2, 2, 5, so the third cell owns entries 2 to 4.
    for (size_t k = 1; k < counts.size(); ++k) {
        counts[k] += counts[k - 1];
    }
    start_ = counts;
    cells_.assign(static_cast<size_t>(counts.back()), 0);
    // The next free entry of each cell. This second pass must leave out the same wide items as the
    // counting pass, or cells would write into their neighbours' entries.
    std::vector<int> fill(counts.begin(), counts.end() - 1);
    for (size_t k = 0; k < items.size(); ++k) {
        if (!isWide(items[k])) {
            forCells(items[k], [&](int cellNo) { cells_[static_cast<size_t>(fill[static_cast<size_t>(cellNo)]++)] = static_cast<int>(k); });
        }
    }
}

// The whole part of v within 0..n-1, without converting what an int cannot hold (NaN gives 0).
int gmhide::Grid::cellIndex(double v, int n)
{
    return v > 0 ? (v < n - 1 ? static_cast<int>(v) : n - 1) : 0;
}

// What lies outside the grid's box is clamped to the border cells. An arc's box can reach beyond
// it, and since items and queries are clamped alike, boxes that overlap still share a cell.
void gmhide::Grid::cellRange(const gm_point& lo, const gm_point& hi, int& i0, int& i1, int& j0, int& j1) const
{
    auto cellOf = [](double v, double origin, double size, int n) { return cellIndex((v - origin) / size, n); };
    i0 = cellOf(lo.x, x0_, cw_, nx_);
    i1 = cellOf(hi.x, x0_, cw_, nx_);
    j0 = cellOf(lo.y, y0_, ch_, ny_);
    j1 = cellOf(hi.y, y0_, ch_, ny_);
}

void gmhide::Grid::query(const gm_point& lo, const gm_point& hi, std::vector<int>& out)
{
    out.clear();
    if (nx_ == 0) {
        for (int k = 0; k < total_; ++k) {
            out.push_back(k);
        }
        return;
    }
    // A new number for each query makes all old stamps stale without clearing them. When the
    // counter wraps to 0 they are cleared, since an old stamp could otherwise equal a new number.
    if (++now_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        now_ = 1;
    }
    // An item listed in several cells is taken only the first time it is met in a query.
    auto take = [&](int k) {
        if (stamp_[static_cast<size_t>(k)] != now_) {
            stamp_[static_cast<size_t>(k)] = now_;
            out.push_back(k);
        }
    };
    int i0, i1, j0, j1;
    cellRange(lo, hi, i0, i1, j0, j1);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const size_t cellNo = static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i);
            for (int s = start_[cellNo]; s < start_[cellNo + 1]; ++s) {
                take(cells_[static_cast<size_t>(s)]);
            }
        }
    }
    for (int k : wide_) {
        take(k);
    }
    // Cells deliver items in grid order; sorting restores the picture's order, the same as in the
    // case without cells.
    std::sort(out.begin(), out.end());
}

gm_hide_context* gmhide::createContext(const gm_model* picture, const gm_eyeinfo* eye,
                                       const gm_hide_options* options, uint16_t excluded1, uint16_t excluded2, int* rc)
{
    *rc = -1;
    if (!picture || !eye) {
        return nullptr;
    }
    // Stops std::bad_alloc from leaving through the C interface. The code in rc tells memory
    // shortage, -2, from missing input or a picture without lines, -1.
    try {
        return newContext(picture, eye, options, excluded1, excluded2, rc);
    } catch (const std::bad_alloc&) {
        gm_warning("Out of memory");
        *rc = -2;
        return nullptr;
    }
}

gm_hide_context* gm_edgepic_hide_create(const gm_model* picture, const gm_eyeinfo* eye,
                                        const gm_hide_options* options, uint16_t excluded1, uint16_t excluded2)
{
    int rc = 0;
    // The code is dropped here, so callers of this function see only the null pointer.
    return gmhide::createContext(picture, eye, options, excluded1, excluded2, &rc);
}

gm_hide_context* gm_edgepic_hide_init(const gm_model* picture, const gm_eyeinfo* eye, const gm_hide_options* options)
{
    return gm_edgepic_hide_create(picture, eye, options, 0, 0);
}

void gm_edgepic_hide_init_shadow(gm_model* shadow, const gm_eyeinfo* eye)
{
    const bool down = gm_eyeinfo_is_down(eye) != 0;
    const double margin = gm_module_state_ptr()->fourthTol;
    gm_node* n = shadow->nodes;
    const int count = shadow->count;
    for (int i = 0; i < count; ++i) {
        if (n[i].type != GMNODE_HIDEFACE_POINT) {
            continue;
        }
        int end = i + 1;
        // The record extends over all following nodes whose type lies in the range from normal to
        // vertex, in whatever order they come.
        while (end < count && n[end].type >= GMNODE_HIDEFACE_NORMAL && n[end].type <= GMNODE_HIDEFACE_VERTEX) {
            ++end;
        }
        int boxAt = -1;
        for (int k = i + 1; k < end; ++k) {
            if (n[k].type == GMNODE_HIDEFACE_BOXMIN && k + 1 < end && n[k + 1].type == GMNODE_HIDEFACE_BOXMAX) {
                boxAt = k;
                break;
            }
        }
        // The pen of the lower box corner is the mark of a prepared record; it is set below once
        // the box is filled.
        if (boxAt >= 0 && n[boxAt].pen != 0) {
            i = end - 1; // prepared before: moving it again would corrupt it
            continue;
        }
        bool any = false;
        gm_point lo{}, hi{};
        for (int k = i; k < end; ++k) {
            gm_point p = gm_node_point(n[k]);
            // Points and vertices are moved as positions but the normal as a direction, which must
            // not pick up the shift of the origin. For an eye looking down nothing moves, yet the
            // box is still filled.
            if (!down && (n[k].type == GMNODE_HIDEFACE_POINT || n[k].type == GMNODE_HIDEFACE_VERTEX)) {
                gm_point_trans_to_cs(&p, &eye->system, &p);
                gmpic::setPoint(n[k], p);
            } else if (!down && n[k].type == GMNODE_HIDEFACE_NORMAL) {
                gm_vector_trans_to_cs(&p, &eye->system, &p);
                gmpic::setPoint(n[k], p);
            }
            if (n[k].type == GMNODE_HIDEFACE_VERTEX) {
                gmv::growBox(lo, hi, p, any);
            }
        }
        if (boxAt >= 0) {
            // The face point was moved first in the loop above, so this z is already in eye
            // coordinates.
            const double pz = n[i].z;
            if (!any) {
                lo = hi = gm_node_point(n[i]);
            }
            // The margin widens the box in x and y only: with 0.1, an x range of 0 to 10 becomes
            // -0.1 to 10.1. In z the box is stretched to take in the face point.
            lo = {lo.x - margin, lo.y - margin, std::min(lo.z, pz)};
            hi = {hi.x + margin, hi.y + margin, std::max(hi.z, pz)};
            gmpic::setPoint(n[boxAt], lo);
            gmpic::setPoint(n[boxAt + 1], hi);
            n[boxAt].pen = 1;
        }
        i = end - 1;
    }
}

int gm_edgepic_hide_cmp(gm_hide_context* ctx, const gm_model* shadow)
{
    if (!ctx) {
        return -1;
    }
    // Tested before the status, which still holds the value from before the failure.
    if (ctx->outOfMemory) {
        return -2;
    }
    if (ctx->status == GM_HIDE_ALL_HIDDEN || !shadow) {
        return ctx->status;
    }
    try {
        int live = liveCount(*ctx);
        std::vector<int> cands;
        const gm_node* n = shadow->nodes;
        const int count = shadow->count;
        // Faces ahead of the first marker belong to object 0.
        uint16_t object = 0;
        for (int i = 0; i < count && ctx->status != GM_HIDE_ALL_HIDDEN; ++i) {
            if (n[i].type == GMNODE_OBJECT_MARKER) {
                object = n[i].pen;
                continue;
            }
            if (n[i].type != GMNODE_HIDEFACE_POINT) {
                continue;
            }
            if (ctx->excluded1 != 0 &&
                (object == ctx->excluded1 || (ctx->excluded2 != 0 && object == ctx->excluded2))) {
                // The rest of the skipped record needs no jump, because its nodes are neither
                // markers nor face points and the loop passes over them.
                continue;
            }
            // Fewer than seven nodes are left, so no later record could be complete either.
            if (i + 7 > count) {
                break;
            }
            const Face f = faceAt(shadow, i);
            if (!faceReachesPicture(*ctx, f)) {
                continue;
            }
            // A requested failure takes the same path as real memory shortage.
            if (gmk::failureAsked()) {
                throw std::bad_alloc();
            }
            hideFace(*ctx, f, live, cands);
            // Together with the loop's increment this passes the four leading nodes and the
            // vertices: with 4 vertices, i grows by 7 and then by 1.
            i += 3 + f.nv;
        }
    } catch (const std::bad_alloc&) {
        // A face left half applied would give a wrong picture; the context now only reports this.
        gm_warning("Out of memory");
        ctx->outOfMemory = true;
        return -2;
    }
    return ctx->status;
}

// Belongs before the first gm_edgepic_hide_cmp: Collector::visible compares pens with the number
// set last, so pieces hidden under an earlier number would count as visible.
void gm_edgepic_hide_set_hidden_linetype(gm_hide_context* ctx, uint16_t linetype)
{
    if (ctx) {
        ctx->hiddenType = linetype;
    }
}

int gm_edgepic_hide_get_result(gm_hide_context* ctx, gm_model* result)
{
    if (!ctx) {
        return -1;
    }
    int rc = ctx->outOfMemory ? -2 : ctx->status;
    if (rc == GM_HIDE_CHANGED || rc == GM_HIDE_ALL_HIDDEN) {
        try {
            // The whole node list is built before result is changed.
            const std::vector<gm_node> nodes = gmhide::collect(*ctx);
            if (gmpic::assignNodes(result, nodes) != 0) {
                rc = -2;
            } else if (!ctx->eyeDown) {
                // Undoes the move made when the context was created, and so depends on the same
                // eyeDown test.
                gm_model_trans_from_cs(result, &ctx->eyeSystem);
            }
        } catch (const std::bad_alloc&) {
            gm_warning("Out of memory");
            result->count = 0;
            rc = -2;
        }
    }
    // Every path with a context ends here, so the pointer must not be used or freed again after
    // the call, whatever the status.
    delete ctx;
    return rc;
}

void gm_edgepic_hide_free(gm_hide_context* ctx)
{
    delete ctx;
}
