// Indexes of the polygon-area engine: the edges of a contour filed in bands of y, so that a point
// test or a search for edges near a segment looks only at the edges at that height. Internal to
// the library.
#pragma once

#include <cmath>

#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_area_scratch.h"

namespace gm_area_detail {

// The band of y among `bands` bands of height 1 / inv from minY. Truncation is the floor here:
// below 1 (or not a number) is band 0, and the value is below `bands` when converted.
inline int bandOf(double y, double minY, double inv, int bands)
{
    const double b = (y - minY) * inv;
    if (!(b >= 1)) {
        return 0;
    }
    return b >= bands ? bands - 1 : static_cast<int>(b);
}

// bandOf's inv for `bands` bands over [lo, hi]: 0 (one band for everything) where the range is flat
// or not finite.
inline double bandScale(double lo, double hi, int bands)
{
    const double height = hi - lo;
    return height > 0 && std::isfinite(height) ? bands / height : 0;
}

// The edges (k, next(k)) of a contour, each filed in the bands of y it reaches within `margin`.
// Valid while the contour's vertices stay where they are.
class EdgeBands {
public:
    EdgeBands(const gm_area_contour* c, double margin);
    // Calls fn(k) for every edge filed in the bands that [y0, y1] reaches (an edge may come twice).
    template <class F>
    void forEdges(double y0, double y1, F fn) const
    {
        if (count_ == 0 || y1 < minY_ || y0 > maxY_) {
            return;
        }
        const int* edges = data_.data() + bands_ + 1;
        for (int b = band(y0), last = band(y1); b <= last; ++b) {
            for (int i = data_[static_cast<size_t>(b)]; i < data_[static_cast<size_t>(b) + 1]; ++i) {
                fn(edges[i]);
            }
        }
    }

private:
    int band(double y) const { return bandOf(y, minY_, inv_, bands_); }

    int count_ = 0;
    double minY_ = 0, maxY_ = 0, inv_ = 0;
    int bands_ = 1;
    ScratchVector<int> data_; // bands_ + 1 starts, then the edges
};

// gm_area_contour_point_inside without the fine flag, looking only at the edges at the point's
// height: the same answer.
class ContourIndex {
public:
    explicit ContourIndex(const gm_area_contour* c);
    int inside(const gm_point& p) const;
    // Reads c from here on, whose vertices stand where those of the contour it was made of stood.
    void rebind(const gm_area_contour* c) { c_ = c; }

private:
    const gm_area_contour* c_;
    double e_, e2_;
    gm_point lo_{}, hi_{};
    EdgeBands bands_;
};

} // namespace gm_area_detail
