// A fixed list of boxes in the plan view filed by where they lie, for the topology steps of the
// polygon-area engine: which boxes overlap a given box, in the list's order, without going through
// the whole list. Internal to the library.
#pragma once

#include <cstdint>

#include "geometry/polygon/gm_area_index.h"
#include "geometry/polygon/gm_area_scratch.h"

namespace gm_area_detail {

struct Box {
    double x0, y0, x1, y1;
};

// Whether the boxes share a point (borders included); false where a side is not a number.
inline bool boxesOverlap(const Box& u, const Box& w)
{
    return u.x0 <= w.x1 && u.x1 >= w.x0 && u.y0 <= w.y1 && u.y1 >= w.y0;
}

// The boxes go in groups of 64 in their order. Each group has a small grid over the part of
// `reach` its boxes reach, with a mask per column and per row of the boxes that reach into it; a
// box asked about takes the masks of the columns and of the rows it reaches, and only the boxes in
// both are tested box against box. A box asked about finds every box whose overlap with it reaches
// into `reach` (and maybe others it overlaps): one lying inside `reach` finds every box it overlaps.
class BoxIndex {
public:
    // n boxes, read, not copied: they must stay as they are while the index is asked. cells: the
    // columns, and the rows, of each group's grid (at least one).
    BoxIndex(const Box* boxes, int n, const Box& reach, int cells);

    // Calls fn(k) for the boxes k overlapping u, as the class says, k ascending, until fn returns
    // false; false when it did.
    template <class F>
    bool forOverlapping(const Box& u, F fn) const
    {
        for (const Group& g : groups_) {
            if (!boxesOverlap(u, g.box)) {
                continue;
            }
            const uint64_t* columns = masks_.data() + g.masks;
            const uint64_t* rows = columns + g.cells;
            uint64_t both = spanBits(columns, g.cell(u.x0, g.box.x0, g.invX), g.cell(u.x1, g.box.x0, g.invX)) &
                            spanBits(rows, g.cell(u.y0, g.box.y0, g.invY), g.cell(u.y1, g.box.y0, g.invY));
            for (; both != 0; both &= both - 1) {
                const int k = g.first + __builtin_ctzll(both);
                if (boxesOverlap(u, boxes_[k]) && !fn(k)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    // Up to 64 boxes from first on, with their grid: cells columns over the box's width and as
    // many rows over its height.
    struct Group {
        int first = 0;
        int cells = 1;
        size_t masks = 0; // where the column masks start in masks_, the row masks following
        Box box{};
        double invX = 0, invY = 0;

        // The cell of v along an axis starting at lo, clamped to the grid (0 for NaN). Monotonic in
        // v, so that boxes sharing a point share a column and a row.
        int cell(double v, double lo, double inv) const { return bandOf(v, lo, inv, cells); }
    };

    static uint64_t spanBits(const uint64_t* masks, int first, int last)
    {
        uint64_t bits = 0;
        for (int k = first; k <= last; ++k) {
            bits |= masks[k];
        }
        return bits;
    }

    void fileGroup(int first, int n, const Box& reach, int cells);

    const Box* boxes_;
    ScratchVector<Group> groups_;
    ScratchVector<uint64_t> masks_;
};

} // namespace gm_area_detail
