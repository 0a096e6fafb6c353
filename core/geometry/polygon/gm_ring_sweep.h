// Exact answers about closed outlines in the plan view, for the ear search: whether two edges of an
// outline meet, decided by a sweep line with turn signs that are either certain or reported as
// doubtful. Internal to the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_point.h"

namespace gm_ears {

// The sign of the turn a -> b -> c (1 left, -1 right), or 0 when it is zero or too small for the
// rounding of doubles to tell: the bound is the one of the plain two-product determinant.
inline int turnSign(const gm_point& a, const gm_point& b, const gm_point& c)
{
    const double l = (b.x - a.x) * (c.y - a.y), r = (b.y - a.y) * (c.x - a.x);
    const double det = l - r, bound = 4e-16 * (std::fabs(l) + std::fabs(r));
    return static_cast<int>(det > bound) - static_cast<int>(det < -bound);
}

// Whether the segments p1-p2 and q1-q2 meet, or might: false only when they certainly do not.
// Always inlined: it is called in the inner loops, where a call would save and restore the
// registers that the Windows convention asks a callee to keep.
__attribute__((always_inline)) inline bool segmentsMayMeet(const gm_point& p1, const gm_point& p2, const gm_point& q1, const gm_point& q2)
{
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
        std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y)) {
        return false;
    }
    const int s1 = turnSign(p1, p2, q1), s2 = turnSign(p1, p2, q2);
    if (s1 == s2 && s1 != 0) {
        return false;
    }
    const int s3 = turnSign(q1, q2, p1), s4 = turnSign(q1, q2, p2);
    return !(s3 == s4 && s3 != 0);
}

// Whether two edges of the closed outline pts[0..n-1] that do not follow each other meet, or might;
// false only when every such pair is certainly apart. The corners that follow each other must not
// fold back onto their edge.
class RingSweep {
public:
    bool mayMeetItself(const gm_point* pts, int n);

private:
    // A corner in sweep order; an edge e from corner e to corner e + 1 by its ends in sweep order.
    struct Corner {
        double x, y;
        int k;
    };
    struct Edge {
        gm_point left, right;
    };
    std::vector<Corner> order_;
    std::vector<int> rank_, status_;
    std::vector<Edge> edges_;
};

} // namespace gm_ears
