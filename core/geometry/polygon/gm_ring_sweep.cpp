// A sweep line over the corners of a closed outline in x, then y order, with the edges it crosses
// kept from the lowest to the highest: the first pair of edges that meet becomes a pair of
// neighbours before the line passes their meeting point, so testing neighbours finds it.
#include "geometry/polygon/gm_ring_sweep.h"

bool gm_ears::RingSweep::mayMeetItself(const gm_point* pts, int n)
{
    const size_t count = static_cast<size_t>(n);
    order_.resize(count);
    for (int i = 0; i < n; ++i) {
        order_[static_cast<size_t>(i)] = {pts[i].x, pts[i].y, i};
    }
    std::sort(order_.begin(), order_.end(),
              [](const Corner& a, const Corner& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    rank_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && order_[i].x == order_[i - 1].x && order_[i].y == order_[i - 1].y) {
            return true;
        }
        rank_[static_cast<size_t>(order_[i].k)] = static_cast<int>(i);
    }
    auto to = [n](int e) { return e + 1 == n ? 0 : e + 1; };
    edges_.resize(count);
    for (int e = 0; e < n; ++e) {
        const bool forward = rank_[static_cast<size_t>(e)] < rank_[static_cast<size_t>(to(e))];
        edges_[static_cast<size_t>(e)] = forward ? Edge{pts[e], pts[to(e)]} : Edge{pts[to(e)], pts[e]};
    }
    auto follow = [n](int e, int f) {
        const int d = e > f ? e - f : f - e;
        return d == 1 || d == n - 1;
    };
    auto neighboursMeet = [&](size_t i, size_t j) {
        const int e = status_[i], f = status_[j];
        const Edge &a = edges_[static_cast<size_t>(e)], &b = edges_[static_cast<size_t>(f)];
        return !follow(e, f) && segmentsMayMeet(a.left, a.right, b.left, b.right);
    };
    // The side of p on which an edge of the status lies: 1 below, -1 above, 0 through p or doubtful.
    auto below = [&](int f, const gm_point& p) {
        const Edge& b = edges_[static_cast<size_t>(f)];
        return turnSign(b.left, b.right, p);
    };
    // The first place in the status whose edge does not lie below the sweep point, by side(f) (1
    // below, -1 above, 0 doubtful); -1 when a side is doubtful.
    auto firstNotBelow = [&](auto side) -> std::ptrdiff_t {
        size_t lo = 0, hi = status_.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int s = side(status_[mid]);
            if (s == 0) {
                return -1;
            }
            if (s > 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return static_cast<std::ptrdiff_t>(lo);
    };
    status_.clear();
    for (const Corner& c : order_) {
        const int v = c.k;
        const gm_point& p = pts[v];
        const int ein = v == 0 ? n - 1 : v - 1, eout = v;
        const int rv = rank_[static_cast<size_t>(v)];
        const bool inEnds = rank_[static_cast<size_t>(ein)] < rv, outEnds = rank_[static_cast<size_t>(to(eout))] < rv;
        if (inEnds || outEnds) {
            // The edges ending at p lie between those below p and those above it.
            const std::ptrdiff_t at = firstNotBelow([&](int f) { return f == ein || f == eout ? -1 : below(f, p); });
            if (at < 0) {
                return true;
            }
            const size_t lo = static_cast<size_t>(at);
            int removed = 0;
            while (lo < status_.size() && (status_[lo] == ein || status_[lo] == eout)) {
                status_.erase(status_.begin() + static_cast<std::ptrdiff_t>(lo));
                ++removed;
            }
            if (removed != int{inEnds} + int{outEnds}) {
                return true;
            }
            if (lo > 0 && lo < status_.size() && neighboursMeet(lo - 1, lo)) {
                return true;
            }
        }
        for (const int e : {ein, eout}) {
            if (e == ein ? inEnds : outEnds) {
                continue;
            }
            const gm_point& r = edges_[static_cast<size_t>(e)].right;
            // An edge that also starts at p is ordered by the turn towards the far ends.
            const std::ptrdiff_t at = firstNotBelow([&](int f) {
                return f == ein || f == eout ? turnSign(p, edges_[static_cast<size_t>(f)].right, r) : below(f, p);
            });
            if (at < 0) {
                return true;
            }
            const size_t lo = static_cast<size_t>(at);
            status_.insert(status_.begin() + static_cast<std::ptrdiff_t>(lo), e);
            if ((lo > 0 && neighboursMeet(lo - 1, lo)) || (lo + 1 < status_.size() && neighboursMeet(lo, lo + 1))) {
                return true;
            }
        }
    }
    return false;
}
