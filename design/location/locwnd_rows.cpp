// The location window's row and column moves: the cell and the edge under
// a click in the room plan, and the Move Rows dialog on the picked row or
// column.
#include "location/locwnd.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_state.h"
#include "views/layout_place.h"

namespace locwnd_rows_detail {

// The 1-based cell along one axis: the first whose pixel span holds the
// pixel strictly, else 1.
int cell_index(const locwnd_viewtype* view, const float* bounds, int count, double end, int pixel, bool along_x)
{
    int previous = along_x ? locplan_point(view, 0, 0).x : locplan_point(view, 0, 0).y;
    for (int k = 1; k <= count; ++k) {
        // bounds[k] is the far edge of cell k; the last cell, or one beyond the stored dividers,
        // ends at the wall.
        const double edge = k < count && k < DSGDLG_DIVIDERS ? bounds[k] : end;
        const POINT p = along_x ? locplan_point(view, edge, 0) : locplan_point(view, 0, edge);
        const int here = along_x ? p.x : p.y;
        // Both tests are strict, so a pixel exactly on a divider belongs to neither neighbour and
        // falls through to cell 1.
        if (pixel > previous && pixel < here)
            return k;
        previous = here;
    }
    return 1;
}

// Room coordinate of the line after cell k, with 0 for the near wall. It follows the same divider
// rule as cell_index, so both see the same cells.
double cell_edge(const float* bounds, int k, int count, double end)
{
    if (k <= 0)
        return 0.0;
    return k < count && k < DSGDLG_DIVIDERS ? bounds[k] : end;
}

// The sign of s tells on which side of an edge the point lies; the point is outside when the signs
// disagree. Zero counts for neither, so points on the edges are inside, and the corners may run
// either way round. For (0,0), (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is inside.
bool in_triangle(POINT a, POINT b, POINT c, POINT pt)
{
    const POINT t[3] = {a, b, c};
    bool neg = false, pos = false;
    for (int i = 0; i < 3; ++i) {
        const POINT& u = t[i];
        const POINT& v = t[(i + 1) % 3];
        const long long s = static_cast<long long>(v.x - u.x) * (pt.y - u.y) -
                            static_cast<long long>(v.y - u.y) * (pt.x - u.x);
        neg = neg || s < 0;
        pos = pos || s > 0;
    }
    return !(neg && pos);
}

} // namespace locwnd_rows_detail

// Finds which row or column a click means to move, and which way. Returns 0 with move filled, or
// -1 when the click is outside the room or hits no device's cell.
int locwnd_move_target(const dsgdlg_statetype* state, const RECT* client, POINT pixel, locwnd_movetype* move)
{
    using namespace locwnd_rows_detail;
    if (state == nullptr || client == nullptr || move == nullptr)
        return -1;
    const double length = state->room.rle, width = state->room.rwi;
    locwnd_viewtype view{};
    if (locplan_view_setup(&view, client, length, width, state->view_mode == 3 ? 1 : 0, nullptr) != 0)
        return -1;
    const POINT p0 = locplan_point(&view, 0, 0), p1 = locplan_point(&view, length, width);
    if (pixel.x < p0.x || pixel.x > p1.x || pixel.y < p0.y || pixel.y > p1.y)
        return -1;
    const int rows = std::max<int>(state->layout.inr, 1);
    int columns = std::max<int>(state->layout.inc, 1);
    // A double row layout has an extra column between neighbouring ones: 3 columns become 5.
    if (layout_double_row_kind(&state->layout) != 0)
        columns = 2 * columns - 1;
    const int k = cell_index(&view, state->column_dividers, columns, length, pixel.x, true);
    const int r = cell_index(&view, state->row_dividers, rows, width, pixel.y, false);

    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    locwnd_plan_places(state, &places);
    // Places are stored column by column: with 3 rows, column 2 and row 1 give index 3.
    const int device = (k - 1) * rows + (r - 1);
    int result = -1;
    if (device < places.count) {
        const auto* items = static_cast<const layout_placetype*>(places.items);
        const double x0 = cell_edge(state->column_dividers, k - 1, columns, length);
        const double x1 = cell_edge(state->column_dividers, k, columns, length);
        const double y0 = cell_edge(state->row_dividers, r - 1, rows, width);
        const double y1 = cell_edge(state->row_dividers, r, rows, width);
        // The device point, not the middle of the cell, is the common tip of four triangles whose
        // bases are the cell's edges.
        const POINT c = locplan_point(&view, items[device].x, items[device].y);
        const POINT tl = locplan_point(&view, x0, y0), tr = locplan_point(&view, x1, y0);
        const POINT bl = locplan_point(&view, x0, y1), br = locplan_point(&view, x1, y1);
        *move = {};
        // The top and bottom triangles move the row back or forward, the right and left ones the
        // column forward or back. The first match wins, so a click on the device point itself
        // moves the row back.
        if (in_triangle(tl, tr, c, pixel))
            *move = {1, static_cast<int16_t>(r - 1), 0, static_cast<int16_t>(rows), 0, 0};
        else if (in_triangle(bl, br, c, pixel))
            *move = {1, static_cast<int16_t>(r - 1), 1, static_cast<int16_t>(rows), 0, 0};
        else if (in_triangle(tr, br, c, pixel))
            *move = {0, static_cast<int16_t>(k - 1), 1, static_cast<int16_t>(columns), 0, 0};
        else if (in_triangle(tl, bl, c, pixel))
            *move = {0, static_cast<int16_t>(k - 1), 0, static_cast<int16_t>(columns), 0, 0};
        if (move->count > 0) {
            // The free distances from the picked line to its neighbours (or
            // the walls) on the moved side and on the other side.
            const bool row = move->rows != 0;
            // Neighbours are taken along the clicked column for a row and along the clicked row
            // for a column.
            const auto coordinate = [&](int line) {
                const int index = row ? (k - 1) * rows + line : line * rows + (r - 1);
                return row ? items[index].y : items[index].x;
            };
            const int line = move->index;
            const double here = coordinate(line);
            const double before = line > 0 ? coordinate(line - 1) : 0.0;
            const double after = line + 1 < move->count && (line + 1) * (row ? 1 : rows) < places.count
                                     ? coordinate(line + 1)
                                     : (row ? width : length);
            // With rows at 1 and 3.5 in a room 5 wide, moving row 0 forward gives a distance of
            // 2.5 and a following of 1.
            move->distance = static_cast<float>(move->forward ? after - here : here - before);
            move->following = static_cast<float>(move->forward ? here - before : after - here);
            result = 0;
        }
    }
    gwarray_release(&places);
    return result;
}

// Returns 1 only when the dialog was accepted and the layout changed. Works in view mode 0 alone.
int locwnd_move_rows(HWND window, dsgdlg_statetype* state, POINT pixel)
{
    if (state == nullptr || state->view_mode != 0)
        return 0;
    RECT rc;
    GetClientRect(window, &rc);
    locwnd_movetype move;
    if (locwnd_move_target(state, &rc, pixel, &move) != 0)
        return 0;
    // Rows and columns are released for moving separately, so the test has to wait until the click
    // is resolved.
    if ((move.rows != 0 ? state->rows_movable : state->columns_movable) == 0)
        return 0;
    int16_t* kept = move.rows != 0 ? state->layout.ir : state->layout.ic;
    // The dialog edits a copy, so a cancelled dialog leaves the layout as it was. Both ir and ic
    // must hold at least these 20 entries.
    int16_t offsets[20];
    std::memcpy(offsets, kept, sizeof offsets);
    if (dsgdlg_move_rows_dlg(window, move.count, move.index, offsets, move.rows, move.forward, move.distance,
                             move.following, 0.0f) != 0)
        return 0;
    std::memcpy(kept, offsets, sizeof offsets);
    InvalidateRect(window, nullptr, TRUE);
    locwnd_row_moved(window);
    return 1;
}
