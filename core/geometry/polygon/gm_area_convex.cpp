// The split of a polygon into pieces that can be drawn as fans from their first corner, through a
// visibility matrix of its corners, and the fan faces written from such pieces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/polygon/gm_area_internal.h"
#include "geometry/polygon/gm_plane_grid.h"

using namespace gm_area_detail;

namespace {

// Rounds of the queue and steps of one piece: more are a failure, never a partial split.
constexpr int kMaxRounds = 19999;
constexpr uint16_t kHiddenPen = 99;

double convexCrossXy(const gm_point& u, const gm_point& v)
{
    return u.x * v.y - u.y * v.x;
}

gm_point convexUnitXy(const gm_point& from, const gm_point& to)
{
    gm_point u;
    gmv::unitXy(from, to, u);
    return u;
}

gm_point minus(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, 0};
}

// Builds the visibility of the renumbered polygon's corners. A diagonal from i is valid when it
// leaves i into the polygon (by t on the inner side of the corner's edges) and no edge blocks it.
// Only the edges filed near a diagonal can block it, so each is tried against those.
class Visibility {
public:
    // Files every edge, the closing one n-1 to 0 included, under the grid cells its widened strip
    // covers. The caller has already refused coordinates that are not finite, which keeps the box
    // usable.
    explicit Visibility(const gm_area_contour* c) : c_(c), n_(c->count), t_(5 * tol())
    {
        gm_point lo{HUGE_VAL, HUGE_VAL, 0}, hi{-HUGE_VAL, -HUGE_VAL, 0};
        for (int i = 0; i < n_; ++i) {
            lo = {std::min(lo.x, at(i).x), std::min(lo.y, at(i).y), 0};
            hi = {std::max(hi.x, at(i).x), std::max(hi.y, at(i).y), 0};
        }
        grid_.init(lo.x, lo.y, hi.x, hi.y, n_);
        edges_.init(grid_.cellCount());
        for (int k = 0; k < n_; ++k) {
            gm_point wide[4];
            // Edges here and diagonals in blocked are widened alike, by more than the tolerance
            // t_, so that an edge just touching a diagonal is still found through a shared cell.
            gm_grid::widenedSegment(at(k), at((k + 1) % n_), 2 * t_, wide);
            grid_.forCells(wide, 4, [&](int cell) { edges_.add(cell, k, 0); });
        }
        seen_.assign(static_cast<size_t>(n_), -1);
    }

    // Row i of the matrix; false when a diagonal of i was invalid.
    bool fillRow(int i, uint8_t* row)
    {
        const gm_point p = convexUnitXy(at(i == 0 ? n_ - 1 : i - 1), at(i));
        const gm_point e = convexUnitXy(at(i), at(i + 1));
        // A straight corner gives 0 and is handled like a reflex one.
        const bool convex = convexCrossXy(p, minus(at(i + 1), at(i))) > 0;
        bool all = true;
        row[i + 1] = 1;
        for (int j = i + 2; j < n_; ++j) {
            // Corner n-1 is joined to corner 0 by the closing edge, so it is visible without a
            // test.
            if (i == 0 && j == n_ - 1) {
                row[j] = 1;
                break;
            }
            const gm_point w = minus(at(j), at(i));
            // Because p and e have unit length, these are distances from the lines of the incoming
            // and outgoing edges, positive on the left, which is the inside of a counter-clockwise
            // polygon. In the square (0,0), (4,0), (4,4), (0,4), corner 0 has p = (0,-1) and e =
            // (1,0), so corner 2 gives 4 for both.
            const double pw = convexCrossXy(p, w), ew = convexCrossXy(e, w);
            // At a convex corner the interior lies left of both edges; at a reflex one, being left
            // of either is enough.
            const bool inside = convex ? (pw >= t_ && ew >= t_) : (pw >= t_ || ew >= t_);
            if (inside && !blocked(i, j)) {
                row[j] = 1;
            } else {
                all = false;
            }
        }
        return all;
    }

private:
    const gm_point at(int i) const { return pointOf(c_->vertices[i]); }

    bool blocked(int i, int j)
    {
        const gm_point a = at(i), b = at(j);
        const gm_point d = convexUnitXy(a, b);
        gm_point wide[4];
        gm_grid::widenedSegment(a, b, 2 * t_, wide);
        ++query_;
        bool hit = false;
        grid_.forCells(wide, 4, [&](int cell) {
            edges_.visit(cell, [&](int k, int) {
                // An edge can be filed in several cells. Stamping it with the number of this query
                // tests it once per diagonal without clearing seen_ in between.
                if (!hit && seen_[static_cast<size_t>(k)] != query_) {
                    seen_[static_cast<size_t>(k)] = query_;
                    hit = edgeBlocks(k, i, j, a, b, d);
                }
                return true;
            });
        });
        return hit;
    }

    bool edgeBlocks(int k, int i, int j, const gm_point& a, const gm_point& b, const gm_point& d) const
    {
        const int k2 = (k + 1) % n_;
        // Edges that end at i or j share a corner with the diagonal and must not count as blocking
        // it.
        if (k == i || k == j || k2 == i || k2 == j) {
            return false;
        }
        const gm_point ck = at(k), ck2 = at(k2);
        // Signed distances of the edge's ends from the diagonal's line. An end within t_ of that
        // line counts as meeting it, so a diagonal running through another corner can be blocked
        // too.
        const double s1 = convexCrossXy(d, minus(ck, a)), s2 = convexCrossXy(d, minus(ck2, a));
        const bool meets = std::fabs(s1) < t_ || std::fabs(s2) < t_ || (s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0);
        if (!meets) {
            return false;
        }
        const gm_point f = convexUnitXy(ck, ck2);
        const double r1 = convexCrossXy(f, minus(a, ck)), r2 = convexCrossXy(f, minus(b, ck));
        // The diagonal's ends must also lie clearly on opposite sides of the edge's line. For the
        // diagonal (0,0) to (4,0) and the edge (2,-1) to (2,1), s1 and s2 are -1 and 1, r1 and r2
        // are 2 and -2, so it blocks.
        return std::fabs(r1) >= t_ && std::fabs(r2) >= t_ && ((r1 < 0 && r2 > 0) || (r1 > 0 && r2 < 0));
    }

    const gm_area_contour* c_;
    int n_;
    double t_;
    gm_grid::PlaneGrid grid_;
    gm_grid::CellLists edges_;
    std::vector<int> seen_;
    int query_ = 0;
};

// The vertex records go in with their ids, which still name matrix rows when the run is cut later.
bool appendRun(gm_area_contour_list* queue, const gm_area_contour* w, const std::vector<int>& indices)
{
    Contour run;
    for (int i : indices) {
        if (!gm_area_contour_append_vertex_rec(run.get(), &w->vertices[i])) {
            return false;
        }
    }
    return gm_area_contour_list_append(queue, run.get());
}

// Grows piece greedily from corner 0 of w, taking the next corner that all corners in the piece
// see, and queues what is left over. For the L (4,0), (4,2), (2,2), (2,4), (0,4), (0,0), corner 0
// sees neither 3 nor 4, so the piece is 0, 1, 2, 5 and the run 2, 3, 4, 5 is queued.
bool cutPiece(const gm_area_contour* w, gm_area_contour* piece, gm_area_contour_list* queue, const uint8_t* visible,
              int n)
{
    gm_area_contour_reset(piece);
    const int nw = w->count;
    if (nw < 1 || !gm_area_contour_append_vertex_rec(piece, &w->vertices[0])) {
        // An empty w is a success with an empty piece; a failed append is not.
        return nw < 1;
    }
    auto sees = [&](const gm_area_vertex& p, const gm_area_vertex& q) {
        return p.id < static_cast<uint32_t>(n) && q.id < static_cast<uint32_t>(n) &&
               visible[static_cast<size_t>(p.id) * static_cast<size_t>(n) + q.id] != 0;
    };
    int s = 0;
    for (int step = 0; step < kMaxRounds; ++step) {
        int found = -1;
        for (int j = s + 1; j < nw && found < 0; ++j) {
            bool all = true;
            for (int k = 0; k < piece->count && all; ++k) {
                all = sees(piece->vertices[k], w->vertices[j]);
            }
            if (all) {
                found = j;
            }
        }
        if (found < 0) {
            // No further corner fits: the remainder, closed by the diagonal from corner 0 to s,
            // becomes a contour of its own.
            std::vector<int> rest{0};
            for (int j = s; j < nw; ++j) {
                rest.push_back(j);
            }
            return appendRun(queue, w, rest);
        }
        if (!gm_area_contour_append_vertex_rec(piece, &w->vertices[found])) {
            return false;
        }
        // The corners passed over, together with both ends of the diagonal from s to found, form a
        // separate contour.
        if (found > s + 1) {
            std::vector<int> skipped;
            for (int j = s; j <= found; ++j) {
                skipped.push_back(j);
            }
            if (!appendRun(queue, w, skipped)) {
                return false;
            }
        }
        if (found == nw - 1) {
            return true;
        }
        s = found;
    }
    return false;
}

// Returns 1 on success and 0 on failure. Beyond a triangle, c itself may be turned round, and in
// either case its ids are overwritten with corner numbers.
int splitConvex(gm_area_contour_list* pieces, gm_area_contour* c)
{
    if (c->count < 3 || !finiteXy(c)) {
        return 0;
    }
    if (c->count == 3) {
        for (int i = 0; i < 3; ++i) {
            c->vertices[i].id = static_cast<uint32_t>(i);
        }
        return gm_area_contour_list_append(pieces, c) ? 1 : 0;
    }
    // The inside tests in fillRow need counter-clockwise order, and numbering must follow the turn
    // so that ids match positions.
    gm_area_contour_orient(c, GM_AREA_CCW_OUTLINES);
    const int n = c->count;
    for (int i = 0; i < n; ++i) {
        c->vertices[i].id = static_cast<uint32_t>(i);
    }
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n);
    uint8_t* matrix = static_cast<uint8_t*>(reallocate(nullptr, cells));
    if (!matrix) {
        return 0;
    }
    // Frees the matrix on every way out, including an exception from the vectors used below.
    struct Free {
        uint8_t* p;
        ~Free() { release(p); }
    } owner{matrix};
    std::fill(matrix, matrix + cells, uint8_t{0});
    Visibility vis(c);
    for (int i = 0; i <= n - 2; ++i) {
        const bool all = vis.fillRow(i, matrix + static_cast<size_t>(i) * static_cast<size_t>(n));
        if (i == 0 && all) {
            // The first corner sees every other: the polygon is one piece.
            return gm_area_contour_list_append(pieces, c) ? 1 : 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Rows hold only later corners until here; mirroring lets cutPiece look up a pair in
            // either order.
            matrix[static_cast<size_t>(j) * n + i] = matrix[static_cast<size_t>(i) * n + j];
        }
    }
    ContourList queue;
    if (!gm_area_contour_list_append(queue.get(), c)) {
        return 0;
    }
    for (int round = 0; queue->count > 0; ++round) {
        if (round >= kMaxRounds) {
            return 0;
        }
        Contour w, piece;
        // The front contour is copied before its removal, since cutPiece reads it while appending
        // to the same queue.
        if (!gm_area_contour_copy(w.get(), queue->items[0])) {
            return 0;
        }
        gm_area_contour_list_remove_at(queue.get(), 0);
        if (!cutPiece(w.get(), piece.get(), queue.get(), matrix, n)) {
            return 0;
        }
        // Leftovers of one or two corners have no area and are dropped.
        if (piece->count > 2 && !gm_area_contour_list_append(pieces, piece.get())) {
            return 0;
        }
    }
    return 1;
}

} // namespace

int gm_area_split_convex(gm_area_contour_list* pieces, gm_area_contour* c)
{
    return intoCleared([&] { return splitConvex(pieces, c) ? GM_AREA_DONE : GM_AREA_FAILED; }, pieces) ==
                   GM_AREA_DONE
               ? 1
               : 0;
}

// The ids in work must be below n, the side of the visible matrix; a corner with a larger id is
// seen by none.
bool gm_area_cut_convex_piece(const gm_area_contour* work, gm_area_contour* piece, gm_area_contour_list* queue,
                              const uint8_t* visible, int n)
{
    return guarded([&] { return cutPiece(work, piece, queue, visible, n) ? GM_AREA_DONE : GM_AREA_FAILED; }) ==
           GM_AREA_DONE;
}

