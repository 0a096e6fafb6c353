// The grid of a row's layout drawing and its placing in the base picture's drawing area.
#include "rowdraw_layout.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/registry/gm_model_scale.h"

namespace rowdraw_layout_detail {

// Arranges sub-model pictures in a grid and merges them with a base sheet into one model.
// rowdraw_layout_cells sorts the entries, has the callback make the pictures and shifts each so
// that its installation point lies at the origin. rowdraw_layout_place then measures how far the
// shifted pictures reach to each side of the origin, scales the sheet to the resulting grid and
// appends placed copies. The layout must be initialised before it is filled and filled before it
// is placed, and its cells hold their models until rowdraw_layout_release.
constexpr uint16_t kInstallPoint = 5;
constexpr uint16_t kAreaFirst = 1;
constexpr uint16_t kAreaSecond = 2;
constexpr double kFrame = 40;
constexpr double kGap = 10;

bool pointOf(const gm_model* m, uint16_t number, gm_point* p)
{
    return gm_connection_point_get(m, number, p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
}

// Width and height are whole numbers cut down from the box, so a picture less than one unit wide
// or high has a 0 here and is neither measured nor placed.
bool drawn(const rowdraw_cell& c)
{
    return c.width > 0 && c.height > 0;
}

// The extents of a layout: per column left of and right of 0, per row above and below 0.
struct Extents {
    double left[kRowdrawGrid]{}, right[kRowdrawGrid]{}, top[kRowdrawGrid]{}, bottom[kRowdrawGrid]{};
};

Extents extentsOf(const rowdraw_layout& layout)
{
    Extents e;
    for (int r = 0; r < kRowdrawGrid; ++r) {
        for (int c = 0; c < kRowdrawGrid; ++c) {
            const rowdraw_cell& cell = layout.cells[r][c];
            gm_point lo, hi;
            if (!drawn(cell) || gm_model_get_bounding_box(&cell.model, &lo, &hi) != 0)
                continue;
            // The extents start at 0 and only grow, so they are counted from the installation
            // point: a box from x = -10 to 30 gives left 10 and right 30, one from 5 to 30 gives
            // left 0 and right 30.
            e.left[c] = std::max(e.left[c], -lo.x);
            e.right[c] = std::max(e.right[c], hi.x);
            e.top[r] = std::max(e.top[r], hi.y);
            e.bottom[r] = std::max(e.bottom[r], -lo.y);
        }
    }
    return e;
}

} // namespace rowdraw_layout_detail

void rowdraw_layout_init(rowdraw_layout* layout)
{
    *layout = rowdraw_layout{};
    for (auto& row : layout->cells) {
        for (rowdraw_cell& c : row)
            gm_model_init(&c.model);
    }
}

void rowdraw_layout_release(rowdraw_layout* layout)
{
    for (auto& row : layout->cells) {
        for (rowdraw_cell& c : row)
            gm_model_release(&c.model);
    }
    // Initialising again leaves a layout that can be filled or released once more, with its sizes
    // and missing-point count back at 0.
    rowdraw_layout_init(layout);
}

int rowdraw_layout_cells(rowdraw_layout* layout, std::vector<rowdraw_entry> entries,
                         const rowdraw_picture_fn& picture)
{
    // Position 23 means row 2, column 3. The sort is stable, so entries with equal codes keep the
    // order they came in.
    std::stable_sort(entries.begin(), entries.end(), [](const rowdraw_entry& a, const rowdraw_entry& b) {
        return a.position / 10 != b.position / 10 ? a.position / 10 < b.position / 10
                                                  : a.position % 10 < b.position % 10;
    });
    int row = -1, column = 0, rowNumber = 0;
    for (const rowdraw_entry& e : entries) {
        const int number = e.position / 10;
        if (row < 0) {
            // Later row numbers follow without gaps: 1, 3, 4 fill layout rows 0, 1, 2, while 2, 3
            // fill layout rows 1, 2.
            row = number == 1 ? 0 : 1;
            rowNumber = number;
        } else if (number != rowNumber) {
            ++row;
            column = 0;
            rowNumber = number;
        }
        if (row >= kRowdrawGrid || column >= kRowdrawGrid) {
            ++column;
            continue;
        }
        // The column comes from the order within the row, not from the code's last digit:
        // positions 11 and 14 take columns 0 and 1.
        rowdraw_cell& cell = layout->cells[row][column++];
        if (e.modelName == kRowdrawEmptyCell) {
            cell.empty = 1;
            continue;
        }
        if (picture(e.modelName, &cell.model) != 0) {
            rowdraw_layout_release(layout);
            return -1;
        }
        gm_point lo, hi, install;
        if (gm_model_get_bounding_box(&cell.model, &lo, &hi) == 0) {
            cell.width = static_cast<int32_t>(hi.x - lo.x);
            cell.height = static_cast<int32_t>(hi.y - lo.y);
        }
        // Moving by the negated point makes the installation point the origin, which extentsOf and
        // the placing rely on. A picture without the point stays at its own coordinates and is
        // counted for the caller to report.
        if (rowdraw_layout_detail::pointOf(&cell.model, rowdraw_layout_detail::kInstallPoint, &install))
            gm_model_move(&cell.model, -install.x, -install.y, -install.z);
        else
            ++layout->missingInstallPoints;
    }
    return 0;
}

int rowdraw_layout_place(rowdraw_layout* layout, const gm_model* base, gm_model* out)
{
    const rowdraw_layout_detail::Extents ext = rowdraw_layout_detail::extentsOf(*layout);
    // The 40 added once in each direction equals the four gaps of 10 that lie between five columns
    // or rows.
    double totalWidth = rowdraw_layout_detail::kFrame, totalHeight = rowdraw_layout_detail::kFrame;
    for (int k = 0; k < kRowdrawGrid; ++k) {
        // The totals add the cut whole numbers: extents of 10.4 and 20.3 count as 30.
        layout->columnWidth[k] = static_cast<int32_t>(ext.left[k] + ext.right[k]);
        layout->rowHeight[k] = static_cast<int32_t>(ext.top[k] + ext.bottom[k]);
        totalWidth += layout->columnWidth[k];
        totalHeight += layout->rowHeight[k];
    }

    gm_model sheet;
    gm_model_init(&sheet);
    gm_model_append_model(&sheet, base);
    gm_point first{0, 0, 0}, second{0, 0, 0};
    const bool area = rowdraw_layout_detail::pointOf(&sheet, rowdraw_layout_detail::kAreaFirst, &first) &&
                      rowdraw_layout_detail::pointOf(&sheet, rowdraw_layout_detail::kAreaSecond, &second);
    gm_point start{0, 0, 0};
    if (area) {
        const double areaWidth = second.x - first.x, areaHeight = first.y - second.y;
        const double sx = areaWidth > 1 && totalWidth > 0 ? totalWidth / areaWidth : 1;
        const double sy = areaHeight > 1 && totalHeight > 0 ? totalHeight / areaHeight : 1;
        // One factor for both directions keeps the sheet's proportions, and the larger one makes
        // the area big enough both ways: an area of 200 by 100 for totals of 300 by 200 gives 1.5
        // and 2, so the sheet is scaled by 2.
        const double scale = std::max(sx, sy);
        gm_model_scale(&sheet, scale, scale, 1);
        // The points were read before the scaling, so they are multiplied here. The grid is
        // centred: in the example the area becomes 400 by 200, so x starts 50 right of its left
        // edge and y at its top edge.
        start = {first.x * scale + (areaWidth * scale - totalWidth) / 2,
                 first.y * scale + (totalHeight - areaHeight * scale) / 2, 0};
    }
    gm_model_append_model(out, &sheet);
    gm_model_release(&sheet);

    double y = start.y;
    for (int r = 0; r < kRowdrawGrid; ++r) {
        double x = start.x;
        // y runs downwards, first to the line on which all installation points of the row lie,
        // then past the row's lower extent and the gap.
        y -= ext.top[r];
        for (int c = 0; c < kRowdrawGrid; ++c) {
            rowdraw_cell& cell = layout->cells[r][c];
            // An undrawn cell is passed over without advancing x, whereas an "@Empty" one still
            // advances it by the column's extents and the gap.
            if (!cell.empty && !rowdraw_layout_detail::drawn(cell))
                continue;
            x += ext.left[c];
            if (!cell.empty) {
                gm_model placed;
                gm_model_init(&placed);
                // The copy is moved instead of the cell's own model, which stays at the origin for
                // a further placing.
                gm_model_append_model(&placed, &cell.model);
                gm_model_move(&placed, x, y, 0);
                gm_model_append_model(out, &placed);
                gm_model_release(&placed);
            }
            x += ext.right[c] + rowdraw_layout_detail::kGap;
        }
        y -= ext.bottom[r] + rowdraw_layout_detail::kGap;
    }
    return area ? 0 : -1;
}
