// Boxes filed in the columns and rows of small grids, as bit masks.
#include "geometry/polygon/gm_area_box_index.h"

#include <algorithm>
#include <cmath>

namespace gm_area_detail {

BoxIndex::BoxIndex(const Box* boxes, int n, const Box& reach, int cells) : boxes_(boxes)
{
    // Rounds up: 130 boxes give 193 / 64 = 3 groups, of 64, 64 and 2.
    groups_.reserve(static_cast<size_t>((n + 63) / 64));
    for (int first = 0; first < n; first += 64) {
        fileGroup(first, std::min(n - first, 64), reach, std::max(1, cells));
    }
}

void BoxIndex::fileGroup(int first, int n, const Box& reach, int cells)
{
    Box all{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int k = first; k < first + n; ++k) {
        const Box& w = boxes_[k];
        // A NaN side leaves `all` as it was, since std::min and std::max keep their first argument
        // when the comparison is false.
        all = {std::min(all.x0, w.x0), std::min(all.y0, w.y0), std::max(all.x1, w.x1), std::max(all.y1, w.y1)};
    }
    Group g;
    g.first = first;
    g.box = {std::max(all.x0, reach.x0), std::max(all.y0, reach.y0), std::min(all.x1, reach.x1),
             std::min(all.y1, reach.y1)};
    // Returning before masks_ grows leaves no trace of a group wholly outside `reach`; later
    // groups still number their boxes rightly through their own `first`.
    if (!(g.box.x0 <= g.box.x1 && g.box.y0 <= g.box.y1)) {
        return;
    }
    g.cells = cells;
    g.invX = bandScale(g.box.x0, g.box.x1, cells);
    g.invY = bandScale(g.box.y0, g.box.y1, cells);
    // Kept as an offset, because a later group's resize may move masks_; the pointers below are
    // taken after this one's.
    g.masks = masks_.size();
    masks_.resize(masks_.size() + 2 * static_cast<size_t>(cells), 0);
    uint64_t* columns = masks_.data() + g.masks;
    uint64_t* rows = columns + cells;
    for (int k = 0; k < n; ++k) {
        const Box& w = boxes_[first + k];
        if (!boxesOverlap(w, g.box)) {
            continue;
        }
        // Bits count from the group's start: box 70 is bit 6 of the group whose first is 64.
        const uint64_t bit = uint64_t{1} << k;
        for (int c = g.cell(w.x0, g.box.x0, g.invX), last = g.cell(w.x1, g.box.x0, g.invX); c <= last; ++c) {
            columns[c] |= bit;
        }
        for (int r = g.cell(w.y0, g.box.y0, g.invY), last = g.cell(w.y1, g.box.y0, g.invY); r <= last; ++r) {
            rows[r] |= bit;
        }
    }
    groups_.push_back(g);
}

} // namespace gm_area_detail
