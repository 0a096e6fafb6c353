// Bands of y over the edges of a contour, and the point test through them.
#include "geometry/polygon/gm_area_index.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area_internal.h"

namespace gm_area_detail {

EdgeBands::EdgeBands(const gm_area_contour* c, double margin) : count_(c->count)
{
    if (count_ == 0) {
        return;
    }
    minY_ = maxY_ = c->vertices[0].y;
    for (int k = 1; k < count_; ++k) {
        minY_ = std::min(minY_, c->vertices[k].y);
        maxY_ = std::max(maxY_, c->vertices[k].y);
    }
    minY_ -= margin;
    maxY_ += margin;
    bands_ = std::max(1, count_ / 2);
    inv_ = bandScale(minY_, maxY_, bands_);
    // One array: the start of each band and the end of the last, then the edges band by band. The
    // edges are counted into the starts, then filed from the last back, each band's entry counting
    // down to where the band begins.
    const size_t starts = static_cast<size_t>(bands_) + 1;
    data_.reserve(starts + 3 * static_cast<size_t>(count_));
    data_.assign(starts, 0);
    // The bands each edge reaches, found once for both passes.
    ScratchVector<std::pair<int, int>> reach(static_cast<size_t>(count_));
    for (int k = 0; k < count_; ++k) {
        const double ya = c->vertices[k].y, yb = c->vertices[k + 1 < count_ ? k + 1 : 0].y;
        const int first = band(std::min(ya, yb) - margin), last = band(std::max(ya, yb) + margin);
        reach[static_cast<size_t>(k)] = {first, last};
        for (int b = first; b <= last; ++b) {
            ++data_[static_cast<size_t>(b) + 1];
        }
    }
    for (size_t b = 1; b < starts; ++b) {
        data_[b] += data_[b - 1];
    }
    const int total = data_.back();
    data_.resize(starts + static_cast<size_t>(total));
    for (int k = count_ - 1; k >= 0; --k) {
        for (int b = reach[static_cast<size_t>(k)].first; b <= reach[static_cast<size_t>(k)].second; ++b) {
            data_[starts + static_cast<size_t>(--data_[static_cast<size_t>(b) + 1])] = k;
        }
    }
    // Entry b + 1 now holds where band b begins.
    for (size_t b = 0; b + 1 < starts; ++b) {
        data_[b] = data_[b + 1];
    }
    data_[starts - 1] = total;
}

ContourIndex::ContourIndex(const gm_area_contour* c) : c_(c), e_(tol()), e2_(tol2()), bands_(c, tol())
{
    if (c->count > 0) {
        lo_ = hi_ = pointOf(c->vertices[0]);
        for (int k = 1; k < c->count; ++k) {
            lo_ = {std::min(lo_.x, c->vertices[k].x), std::min(lo_.y, c->vertices[k].y), 0};
            hi_ = {std::max(hi_.x, c->vertices[k].x), std::max(hi_.y, c->vertices[k].y), 0};
        }
    }
}

// A point within the tolerance of a vertex or on an edge is on the border; else the crossings of a
// ray to the right give the winding number (see gm_area_contour.cpp). Every vertex and edge that
// can answer either lies in the point's band.
int ContourIndex::inside(const gm_point& p) const
{
    if (c_->count < 3 || p.x < lo_.x - e_ || p.x > hi_.x + e_ || p.y < lo_.y - e_ || p.y > hi_.y + e_) {
        return GM_AREA_OUTSIDE;
    }
    bool border = false;
    int winding = 0;
    bands_.forEdges(p.y, p.y, [&](int k) {
        if (border) {
            return;
        }
        const gm_point a = pointOf(c_->vertices[k]), b = pointOf(c_->vertices[gm_area_contour_next_index(c_, k)]);
        if (gmv::dist2xy(p, a) <= e2_ ||
            (p.x >= std::min(a.x, b.x) - e_ && p.x <= std::max(a.x, b.x) + e_ && p.y >= std::min(a.y, b.y) - e_ &&
             p.y <= std::max(a.y, b.y) + e_ && gm_lineseg_p_position_xy(&a, &b, &p) != 0)) {
            border = true;
            return;
        }
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0) {
            ++winding;
        } else if (b.y <= p.y && a.y > p.y && side < 0) {
            --winding;
        }
    });
    if (border) {
        return GM_AREA_ON;
    }
    return winding != 0 ? GM_AREA_INSIDE : GM_AREA_OUTSIDE;
}

} // namespace gm_area_detail
