// Supply-device placement beside or at the end of beams.
#include "dialogs/dsg_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placelist.h"
#include "jet/jet_outlet_data.h"
#include "views/layout_place.h"

namespace dsg_placement_detail {

// Works out where supply devices can stand relative to placed beams and appends them as points.
// The flags tell which of the two positions the grid of rows and columns allows, the free
// distances to neighbours or walls become a millimetre range for each position, and the middle of
// a range serves as the distance for a single beam. The blow direction of the first placement
// stands for the whole list: 3 and 9 blow along x, 6 and 12 along y. Index arithmetic relies on a
// list sorted by x, then y, with inr placements to each column.
int16_t first_blow(const std::vector<layout_placetype>& list)
{
    return list.empty() ? 0 : dsg_blow_of(list[0]);
}

// The smallest neighbour distance (mm) in direction d over the devices of
// the first row (over the groups) or of the first column (within the group).
double smallest_distance(const gwarray* list, const dsg_layouttype* layout, float length, float width,
                         int16_t d, bool over_groups)
{
    // -1 means nothing found yet. If that remains, the result is -1000, which lies below the low
    // end for non-negative device sizes, so widen leaves the range alone.
    double m = -1.0;
    const int16_t n = over_groups ? layout->inc : layout->inr;
    for (int16_t k = 0; k < n; ++k) {
        const int16_t g = over_groups ? 0 : k;
        const int16_t h = over_groups ? k : 0;
        const double v = layout_neighbour_distance(list, length, width, layout->inr, layout->inc, g, h, d);
        // A negative v means no such placement and is skipped; a distance of 0 counts.
        if (v >= 0.0 && (m < 0.0 || v < m))
            m = v;
    }
    return m * 1000.0;
}

// Raises the high end to the free distance less 150 mm, but only if that exceeds the low end;
// otherwise the range keeps its single value. With low 450, m = 2000 gives high 1850 and m = 550
// changes nothing.
void widen(dsg_mmrangetype* range, double m)
{
    if (m - 150.0 > range->low)
        range->high = static_cast<int32_t>(m - 150.0);
}

// Such a point blows to all four sides; dsg_blow_of reads 3 from it because that direction is
// stored first.
layout_placetype supply_at(double x, double y)
{
    layout_placetype p{};
    p.x = x;
    p.y = y;
    p.direction_count = 4;
    p.directions[0] = 3;
    p.directions[1] = 6;
    p.directions[2] = 9;
    p.directions[3] = 12;
    return p;
}

} // namespace dsg_placement_detail

int16_t dsg_layout_flags(const gwarray* list, const dsg_layouttype* layout)
{
    // This flag depends on the counts alone, so it is reported even for an empty list.
    int16_t flags = layout->inc == 1 && layout->inr == 1 ? DSG_LAYOUT_FLAG_SINGLE : 0;
    const auto placed = dsg_placements(list);
    if (placed.empty())
        return flags;
    if (layout->nsupply == 1)
        return static_cast<int16_t>(flags | DSG_LAYOUT_FLAG_ALONG | DSG_LAYOUT_FLAG_ACROSS);
    const int16_t d = dsg_placement_detail::first_blow(placed);
    // Counts devices along the blow axis, then across it. One row of three columns blowing to 3
    // gives along 3 and across 1, hence only the ALONG flag; blowing to 6 swaps the two.
    const int16_t along = d == 3 || d == 9 ? layout->inc : d == 6 || d == 12 ? layout->inr : 0;
    const int16_t across = d == 3 || d == 9 ? layout->inr : d == 6 || d == 12 ? layout->inc : 0;
    if (along >= 2)
        flags |= DSG_LAYOUT_FLAG_ALONG;
    if (across >= 2)
        flags |= DSG_LAYOUT_FLAG_ACROSS;
    return flags;
}

int layout_toggle_flag(int16_t* position, int16_t flags)
{
    if (*position == DSG_SUPPLY_SIDE && !(flags & DSG_LAYOUT_FLAG_ALONG)) {
        *position = DSG_SUPPLY_END;
        // Returning here keeps the second test from switching the position straight back when
        // neither flag is set.
        return 1;
    }
    if (*position == DSG_SUPPLY_END && !(flags & DSG_LAYOUT_FLAG_ACROSS)) {
        *position = DSG_SUPPLY_SIDE;
        return 1;
    }
    return 0;
}

// The flags are written even when an empty list makes this return -1; the two ranges are then left
// untouched.
int layout_row_positions(const gwarray* list, const dsg_layouttype* layout, float length, float width, int16_t,
                         int16_t* flags, dsg_mmrangetype* side, dsg_mmrangetype* end)
{
    using namespace dsg_placement_detail;
    *flags = dsg_layout_flags(list, layout);
    const auto placed = dsg_placements(list);
    if (placed.empty())
        return -1;
    const int16_t d = first_blow(placed);
    const bool x_blow = d == 3 || d == 9;

    // Half the device size plus 150 mm, rounded up so the clearance is never cut: dim_a = 593
    // gives 447.
    side->low = static_cast<int32_t>(std::ceil(dsg_layoutinputs.dim_a * 0.5 + 150.0));
    side->high = side->low;
    // At least 1, because the counts are divisors below.
    const int columns = layout->inc > 1 ? layout->inc : 1;
    const int rows = layout->inr > 1 ? layout->inr : 1;
    // 607 and 608 reach to half the room length or width, 609 and 610 to one column or row pitch,
    // each less the low end. For 609, 6 m with 3 columns and low 450 gives 2000 - 450 = 1550.
    switch (layout->iln) {
    case 607: side->high = static_cast<int32_t>(length * 500.0f - side->low); break;
    case 608: side->high = static_cast<int32_t>(width * 500.0f - side->low); break;
    case 609: side->high = static_cast<int32_t>(length * 1000.0f / columns - side->low); break;
    case 610: side->high = static_cast<int32_t>(width * 1000.0f / rows - side->low); break;
    default: {
        // Translates the blow direction into the codes of layout_neighbour_distance, so the free
        // space is measured on the side the beam blows to.
        const int16_t towards = d == 3 ? 2 : d == 9 ? -2 : d == 12 ? 1 : -1;
        widen(side, smallest_distance(list, layout, length, width, towards, x_blow));
        break;
    }
    }

    end->low = static_cast<int32_t>(std::ceil(dsg_layoutinputs.module_b2 * 0.5 + 150.0));
    end->high = end->low;
    // The end range is measured at right angles to the blow, so the scan also swaps between row
    // and column.
    const int16_t across = d == 3 ? -1 : d == 9 ? 1 : d == 6 ? 2 : -2;
    widen(end, smallest_distance(list, layout, length, width, across, !x_blow));
    return 0;
}

int32_t layout_wall_distance(const gwarray* list, const dsg_layouttype* layout, float length, float width,
                             int16_t category, int16_t position)
{
    if (layout->nsupply != 1)
        return 0;
    double distance = position == DSG_SUPPLY_SIDE ? dsg_layoutinputs.module_b2 * 0.5 + 150.0
                                                  : dsg_layoutinputs.dim_a * 0.5 + 150.0;
    int16_t flags = 0;
    dsg_mmrangetype side{}, end{};
    if (layout_row_positions(list, layout, length, width, category, &flags, &side, &end) == 0) {
        const dsg_mmrangetype& r = position == DSG_SUPPLY_SIDE ? side : end;
        // Midpoint rounded half up: 447 and 1850 give 1149.
        distance = std::floor((r.low + r.high) / 2.0 + 0.5);
    }
    return static_cast<int32_t>(distance);
}

// With more than one row or column the points lie midway between neighbouring beams and distance
// is ignored; it counts only for a single beam. Points appended before a failure stay in supply.
int layout_device_points(int16_t position, int32_t distance, const dsg_layouttype* layout, const gwarray* beams,
                         gwarray* supply)
{
    using namespace dsg_placement_detail;
    if (position != DSG_SUPPLY_SIDE && position != DSG_SUPPLY_END)
        return -1;
    const auto placed = dsg_placements(beams);
    if (placed.empty())
        return -1;
    const int rows = layout->inr, columns = layout->inc;
    if (rows > 1 || columns > 1) {
        if (placed.size() < 2)
            return -1;
        const int16_t d = first_blow(placed);
        const bool x_blow = d == 3 || d == 9;
        const auto at = [&](int index) -> const layout_placetype* {
            return index >= 0 && index < static_cast<int>(placed.size()) ? &placed[static_cast<size_t>(index)]
                                                                          : nullptr;
        };
        const auto add_between = [&](int a, int b) {
            const layout_placetype* p = at(a);
            const layout_placetype* q = at(b);
            // A pair with a missing beam is skipped as a success, so a list shorter than rows
            // times columns still gets its other points.
            if (p == nullptr || q == nullptr)
                return 0;
            layout_placetype s = supply_at((p->x + q->x) / 2.0, (p->y + q->y) / 2.0);
            return gwarray_append(supply, &s);
        };
        // Pairs neighbours in the same row, one column (rows items) apart. Two rows and three
        // columns give 0-2, 2-4, 1-3 and 3-5.
        if ((position == DSG_SUPPLY_SIDE && x_blow) || (position == DSG_SUPPLY_END && !x_blow)) {
            for (int r = 0; r < rows; ++r)
                for (int c = 1; c < columns; ++c)
                    if (add_between(r + rows * (c - 1), r + rows * c) != 0)
                        return -1;
        } else {
            // Pairs neighbours within a column, which are adjacent in the list: the same grid
            // gives 0-1, 2-3 and 4-5.
            for (int c = 0; c < columns; ++c)
                for (int r = 1; r < rows; ++r)
                    if (add_between(c * rows + r - 1, c * rows + r) != 0)
                        return -1;
        }
        // Also reached with nothing appended, for example when pairing across columns and there is
        // only one.
        return 0;
    }
    const layout_placetype& beam = placed[0];
    double dir[3] = {0.0, 0.0, 0.0};
    dsg_row_direction(first_blow(placed), dir);
    double mx = dir[0], my = dir[1];
    if (position == DSG_SUPPLY_SIDE) {
        // The horizontal normal of the row direction, turned round when the
        // row runs mostly along x: the way the beam blows, where the side
        // range measured its free space.
        mx = dir[1];
        my = -dir[0];
        // A row direction of (1, 0) has the normal (0, -1) and is turned to (0, 1); (0, 1) gives
        // (1, 0) and stays.
        if (std::fabs(dir[0]) > 0.5) {
            mx = -mx;
            my = -my;
        }
    }
    // Placements are in metres, the distance in millimetres.
    const double m = distance / 1000.0;
    layout_placetype s = supply_at(beam.x + mx * m, beam.y + my * m);
    return gwarray_append(supply, &s) == 0 ? 0 : -1;
}
