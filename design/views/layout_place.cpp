// Device placement: the points, blow directions and free spaces of the
// devices of a layout pattern in the room plan, by the rule family of the
// category. Pure computation on the design state's product values.
#include "views/layout_place.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"
#include "views/layout_panel_info.h"

namespace layout_place_detail {

using Dirs = std::initializer_list<int16_t>;

// The list order is the order in which put stores the directions. Its eight entries fill the
// directions array of a placement exactly.
const Dirs kEightWays = {3, 12, 9, 6, 2, 10, 7, 5};

// The rule family of a category, its device kind and the product values
// its rules read.
struct Rules {
    // The plain values are filled in by layout_place before any rule runs. The kind, the wall
    // offset and the panel data are set later by place and the family functions, and must be set
    // before the first put, which copies kind and panel into each item.
    int16_t category = 0;
    int16_t pattern = 0;
    double length = 0.0, width = 0.0;
    // Both are at least 1 here, since placeable refuses smaller counts before a and b are divided
    // out.
    int m = 0, n = 0;           // counts along the length and across the width
    // The room split evenly: a = length / m and b = width / n, so a 6 m by 3 m room with 3 by 2
    // devices has cells of 2 m by 1.5 m.
    double a = 0.0, b = 0.0;    // cell length and width
    int16_t kind = 0;           // device kind of the placements
    int16_t sc_kind = 0;        // search-code kind
    double wall = 0.0;          // wall offset of the categories 30 to 40
    layout_panelinfotype panel{};
    // Placements gather here in the order of the rules' loops. They reach the caller's list after
    // the rules have finished.
    std::vector<layout_placetype> out;

    // Centre of cell i counted from x = 0: with a = 2 the cells 0, 1 and 2 give 1, 3 and 5.
    double xi(int i) const { return (i + 0.5) * a; }
    double yj(int j) const { return (j + 0.5) * b; }
    // The shorter side of a cell, used where a device blows both along and across and one extent
    // has to fit both ways.
    double c() const { return std::fmin(a, b); }

    void put(double x, double y, Dirs dirs, double throw_space, double side_space, int16_t skip = 0)
    {
        // Zeroing the item leaves the label empty and panel_kind and reserved at 0, as the header
        // promises for a fresh placement.
        layout_placetype p{};
        p.device_kind = kind;
        // Directions past the capacity of the array are dropped, so a longer list cannot write
        // beyond it.
        for (int16_t d : dirs)
            if (p.direction_count < LAYOUT_DIRECTIONS)
                p.directions[p.direction_count++] = d;
        p.skip = skip;
        p.x = x;
        p.y = y;
        p.throw_space = throw_space;
        p.side_space = side_space;
        p.panel_info = panel;
        out.push_back(p);
    }
    // With search-code kind 1 a device of the patterns 107-112, 117 and
    // 118 blows its first direction alone.
    void putFirstAlone(double x, double y, Dirs dirs, double throw_space, double side_space)
    {
        // The first entry of a list is therefore its main direction. Reordering a list in the
        // rules changes what is placed for search-code kind 1.
        if (sc_kind == 1)
            put(x, y, {*dirs.begin()}, throw_space, side_space);
        else
            put(x, y, dirs, throw_space, side_space);
    }

    void grid(Dirs dirs, double throw_space, double side_space)
    {
        // Columns run outside and rows inside, so the device of column i and row j lands at index
        // i * n + j of the output.
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                put(xi(i), yj(j), dirs, throw_space, side_space);
    }
    // Rows along the length (x), first blowing dirs_a at x - off, then
    // dirs_b at x + off, around every second cell boundary.
    template <class Put>
    void backToBackX(double off, Put putRow)
    {
        // The counter row advances in the inner loop and k counts the pairs, whose boundary lies
        // at (2k + 1) * a. With m = 3, a = 2 and off = 0.5 the rows stand at 1.5, 2.5 and 5.5. An
        // odd last row has no partner: its boundary is the far wall, and it blows back into the
        // room.
        for (int row = 0, k = 0; row < m; ++k)
            for (int side = 0; side < 2 && row < m; ++side, ++row)
                for (int j = 0; j < n; ++j)
                    putRow(side, (2 * k + 1) * a + (side == 0 ? -off : off), yj(j));
    }
    template <class Put>
    void backToBackY(double off, Put putRow)
    {
        // The same pairing across the width: the first row of a pair stands at the smaller y, the
        // second at the larger one, around (2k + 1) * b.
        for (int row = 0, k = 0; row < n; ++k)
            for (int side = 0; side < 2 && row < n; ++side, ++row)
                for (int i = 0; i < m; ++i)
                    putRow(side, xi(i), (2 * k + 1) * b + (side == 0 ? -off : off));
    }
    // Single rows off the four walls: 9 at the far end, 6 from y = 0, 3
    // from x = 0, 12 from y = W, by the wall offset w.
    bool wallRows(int16_t which, double w)
    {
        // Callers pass the pattern number less the first number of their wall group, so the case
        // order has to follow the pattern order: 103 - 101 = 2 gives the rows blowing 3. Each row
        // stands off the edge of its own cell, so just one row is at the room wall and the others
        // repeat at cell distance.
        switch (which) {
        case 0:
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j)
                    put((i + 1) * a - w, yj(j), {9}, a, b);
            return true;
        case 1:
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j)
                    put(xi(i), j * b + w, {6}, b, a);
            return true;
        case 2:
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j)
                    put(i * a + w, yj(j), {3}, a, b);
            return true;
        case 3:
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j)
                    put(xi(i), width - j * b - w, {12}, b, a);
            return true;
        default:
            return false;
        }
    }
    // Two opposite walls: the first column (row) on the far (near) wall,
    // every later one on the other.
    void twoWallsX(double w)
    {
        // Columns after the first all share x = w, so a third one would coincide with the second.
        // The check in placeable keeps m at 2 or below. With m = 2 the extent a is half the room,
        // with m = 1 its full length.
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                if (i == 0)
                    put(length - w, yj(j), {9}, a, b);
                else
                    put(w, yj(j), {3}, a, b);
    }
    void twoWallsY(double w)
    {
        // Rows run outside here, unlike in grid, so the whole row on the near wall comes first in
        // the output. The limit of two applies to n.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i)
                if (j == 0)
                    put(xi(i), w, {6}, b, a);
                else
                    put(xi(i), width - w, {12}, b, a);
    }
    void singleRowsX(double x, int16_t dir)
    {
        // One device per row at a fixed x. The count m adds no devices, but it still sets the
        // extent a = length / m.
        for (int j = 0; j < n; ++j)
            put(x, yj(j), {dir}, a, b);
    }
    void singleRowsY(double y, int16_t dir)
    {
        // The counterpart at a fixed y: m devices, with n acting through the extent b alone.
        for (int i = 0; i < m; ++i)
            put(xi(i), y, {dir}, b, a);
    }
};

// Rules shared by the categories 10, 50, 61 and 90. The pattern alone picks the case, so a pattern
// is accepted here whichever of these categories it comes with.
bool ceilingRules(Rules& r)
{
    const double c = r.c();
    switch (r.pattern) {
    case 101: case 102: case 103: case 104:
        // The four wall patterns map to 0 to 3 in wallRows, with a fixed offset of 0.25 m.
        return r.wallRows(static_cast<int16_t>(r.pattern - 101), 0.25);
    case 105: r.grid({9, 3}, r.a / 2, r.b / 2); return true;
    case 106: r.grid({12, 6}, r.b, r.a); return true;
    case 107:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.putFirstAlone(i * r.a + r.a - 0.25 - r.a / 5, r.yj(j), {9, 12, 6}, c, c);
        return true;
    case 108:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.putFirstAlone(r.xi(i), j * r.b + 0.25 + r.b / 5, {6, 3, 9}, c, c);
        return true;
    case 109:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.putFirstAlone(i * r.a + 0.25 + c / 5, r.yj(j), {3, 12, 6}, c, c);
        return true;
    case 110:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.putFirstAlone(r.xi(i), r.width - j * r.b - 0.25 - c / 5, {12, 3, 9}, c, c);
        return true;
    case 111:
        // Side 0 is the row at the smaller x and has 9 as its first direction, side 1 has 3. The
        // two rows of a pair thus blow away from each other even when the first direction is the
        // only one kept.
        r.backToBackX(0.5, [&r](int side, double x, double y) {
            if (side == 0)
                r.putFirstAlone(x, y, {9, 12, 6}, r.a, r.b);
            else
                r.putFirstAlone(x, y, {3, 12, 6}, r.a, r.b);
        });
        return true;
    case 112:
        r.backToBackY(0.5, [&r](int side, double x, double y) {
            if (side == 0)
                r.putFirstAlone(x, y, {12, 9, 3}, r.b, r.a);
            else
                r.putFirstAlone(x, y, {6, 3, 9}, r.b, r.a);
        });
        return true;
    case 113: r.grid({3, 12, 9, 6}, c / 2, c / 2); return true;
    case 115:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.put(r.xi(i), r.yj(j), i == 0 ? Dirs{9, 3} : Dirs{3, 9}, r.a / 2, r.b / 2);
        return true;
    case 116:
        for (int i = 0; i < r.m; ++i)
            for (int j = 0; j < r.n; ++j)
                r.put(r.xi(i), r.yj(j), j == 0 ? Dirs{12, 6} : Dirs{6, 12}, r.a / 2, r.b / 2);
        return true;
    case 117:
        // Two columns at the quarter points of the length, whatever m is: with length 8 they stand
        // at 2 and 6, each with its first direction towards the other. The result is 2 * n
        // devices.
        for (int j = 0; j < r.n; ++j) {
            r.putFirstAlone(r.length / 4, r.yj(j), {3, 12, 6}, r.a, r.b);
            r.putFirstAlone(3 * r.length / 4, r.yj(j), {9, 12, 6}, r.a, r.b);
        }
        return true;
    case 118:
        // The same across the width: m pairs at a quarter and three quarters of it, so n adds no
        // rows.
        for (int i = 0; i < r.m; ++i) {
            r.putFirstAlone(r.xi(i), r.width / 4, {6, 3, 9}, r.a, r.b);
            r.putFirstAlone(r.xi(i), 3 * r.width / 4, {12, 3, 9}, r.a, r.b);
        }
        return true;
    case 201: r.grid(kEightWays, c / 2, c / 2); return true;
    case 611: case 612: {
        // A checkerboard: cell centres and the places half-way between
        // them, every other one left empty, the rows starting alternately.
        int phase = r.pattern == 611 ? 0 : 1;
        // For 611 with m = 3 and n = 2, row 0 has devices on its 3 centres and 2 skipped places
        // between them; row 1 has 3 skipped centres and 2 devices between. Skipped places are
        // still put into the output with skip set, so a count of the items is not a count of the
        // devices.
        for (int j = 0; j < r.n; ++j) {
            for (int i = 0; i < r.m; ++i) {
                // With one row or one column there are no half-way places to take over, so the
                // centres keep their devices.
                const int16_t centreSkip = phase == 1 && r.m > 1 && r.n > 1 ? 1 : 0;
                r.put(r.xi(i), r.yj(j), kEightWays, c / 2, c / 2, centreSkip);
                // The half-way places lie on the inner cell boundaries, hence one fewer than the
                // centres.
                if (i < r.m - 1 && r.n > 1)
                    r.put((i + 1) * r.a, r.yj(j), kEightWays, c / 2, c / 2, phase == 0 ? 1 : 0);
            }
            if (r.m >= 2)
                phase = 1 - phase;
        }
        return true;
    }
    default:
        return false;
    }
}

bool wallUnitRules(Rules& r)
{
    // The units sit directly on the walls, with no offset. Patterns 1 to 4 use one wall, 5 and 6
    // two opposite ones.
    switch (r.pattern) {
    case 1: r.singleRowsX(r.length, 9); return true;
    case 2: r.singleRowsY(0.0, 6); return true;
    case 3: r.singleRowsX(0.0, 3); return true;
    case 4: r.singleRowsY(r.width, 12); return true;
    case 5: r.twoWallsX(0.0); return true;
    case 6: r.twoWallsY(0.0); return true;
    default: return false;
    }
}

bool linearRules(Rules& r)
{
    // Search-code kind 4 adds the two crosswise directions after the main pair, except in category
    // 41.
    const bool four = r.category != 41 && r.sc_kind == 4;
    const double w = r.wall;
    switch (r.pattern) {
    case 601: r.grid(four ? Dirs{12, 6, 3, 9} : Dirs{12, 6}, r.a, r.b); return true;
    case 602: r.grid(four ? Dirs{9, 3, 12, 6} : Dirs{9, 3}, r.a, r.b); return true;
    default: break;
    }
    // Category 41 knows the two grid patterns above and no wall patterns, so it must leave before
    // the second switch.
    if (r.category == 41)
        return false;
    switch (r.pattern) {
    case 603: case 604: case 605: case 606:
        return r.wallRows(static_cast<int16_t>(r.pattern - 603), w);
    case 607: r.twoWallsX(w); return true;
    case 608: r.twoWallsY(w); return true;
    case 609:
        r.backToBackX(w, [&r](int side, double x, double y) { r.put(x, y, {side == 0 ? int16_t(9) : int16_t(3)}, r.a, r.b); });
        return true;
    case 610:
        r.backToBackY(w, [&r](int side, double x, double y) { r.put(x, y, {side == 0 ? int16_t(12) : int16_t(6)}, r.b, r.a); });
        return true;
    default:
        return false;
    }
}

bool wallBeamRules(Rules& r)
{
    // The layout follows the linear wall patterns 603 to 610, but with a fixed offset of 0.25 m in
    // place of the category's own.
    switch (r.pattern) {
    case 301: case 302: case 303: case 304:
        return r.wallRows(static_cast<int16_t>(r.pattern - 301), 0.25);
    case 305:
        r.backToBackX(0.25, [&r](int side, double x, double y) { r.put(x, y, {side == 0 ? int16_t(9) : int16_t(3)}, r.a, r.b); });
        return true;
    case 306:
        r.backToBackY(0.25, [&r](int side, double x, double y) { r.put(x, y, {side == 0 ? int16_t(12) : int16_t(6)}, r.b, r.a); });
        return true;
    case 307: r.twoWallsX(0.25); return true;
    case 308: r.twoWallsY(0.25); return true;
    default: return false;
    }
}

// The corner units 401 to 404 that a corner pattern combines.
std::vector<int> cornersOf(int16_t pattern)
{
    // The order of each result is the order in which floorUnitRules places the units. An unknown
    // pattern gives an empty list and so no placement.
    switch (pattern) {
    case 401: case 402: case 403: case 404: return {pattern};
    case 405: return {401, 402};
    case 406: return {402, 403};
    case 407: return {403, 404};
    case 408: return {401, 404};
    case 409: return {401, 403};
    case 410: return {402, 404};
    case 411: return {401, 402, 403};
    case 412: return {402, 403, 404};
    case 413: return {401, 403, 404};
    case 414: return {401, 402, 404};
    case 415: return {401, 402, 403, 404};
    default: return {};
    }
}

bool floorUnitRules(Rules& r, int16_t device_form)
{
    // Corner patterns ignore the counts and return early, which keeps the device kind 4 that place
    // has set. The patterns below replace it.
    if (r.pattern >= 401 && r.pattern <= 415) {
        double t = 0.0, s = 0.0;
        layout_corner_throw(r.pattern, r.length, r.width, &t, &s);
        for (int corner : cornersOf(r.pattern)) {
            // Each corner blows its diagonal into the room: 7 from (L, 0), 5 from (0, 0), 2 from
            // (0, W) and 10 from (L, W).
            switch (corner) {
            case 401: r.put(r.length, 0.0, {7}, t, s); break;
            case 402: r.put(0.0, 0.0, {5}, t, s); break;
            case 403: r.put(0.0, r.width, {2}, t, s); break;
            default: r.put(r.length, r.width, {10}, t, s); break;
            }
        }
        return true;
    }
    // Pattern 422 decides first, then the device form. It must precede the rules, since put stamps
    // the kind on each item.
    r.kind = r.pattern == 422 ? 2 : device_form == 4 ? 6 : 3;
    switch (r.pattern) {
    case 416: case 417: case 418: case 419:
        return r.wallRows(static_cast<int16_t>(r.pattern - 416), 0.0);
    case 420: r.twoWallsX(0.0); return true;
    case 421: r.twoWallsY(0.0); return true;
    case 422: r.grid(kEightWays, r.a, r.b); return true;
    default: return false;
    }
}

bool group80Rules(Rules& r)
{
    // Category 82 keeps the kind 1 set by place and has its own wall patterns. The other
    // categories of the group take kind 2 or 5 below.
    if (r.category == 82) {
        switch (r.pattern) {
        case 704: r.singleRowsX(r.length, 9); return true;
        case 705: r.singleRowsY(0.0, 6); return true;
        case 706: r.singleRowsX(0.0, 3); return true;
        case 707: r.singleRowsY(r.width, 12); return true;
        default: return false;
        }
    }
    r.kind = r.pattern == 703 ? 2 : 5;
    switch (r.pattern) {
    case 701: r.grid({9, 3}, r.a, r.b); return true;
    case 702: r.grid({12, 6}, r.a, r.b); return true;
    case 703: r.grid(kEightWays, r.a, r.b); return true;
    default: return false;
    }
}

bool panelRules(Rules& r)
{
    if (r.pattern != 120 && r.pattern != 121)
        return false;
    // Read before any put, because the placements carry a copy of the panel data and the
    // arrangement decides between one and two devices.
    layout_panel_info(&r.panel);
    const double d = std::fmin(r.length, r.width) / 2;
    static const Dirs kAcross = {12, 9, 6, 3};
    static const Dirs kAlong = {3, 12, 9, 6};
    const Dirs& dirs = r.pattern == 120 ? kAcross : kAlong;
    const double cx = r.length / 2, cy = r.width / 2;
    // Arrangement 1 places two devices 3.6 m apart around the room centre, along the length for
    // 120 and across the width for 121. In a room of 8 m by 5 m, pattern 120 gives x = 2.2 and 5.8
    // at y = 2.5, both with extents of 2.5.
    if (r.panel.arrangement != 1) {
        r.put(cx, cy, dirs, d, d);
    } else if (r.pattern == 120) {
        r.put(cx - 1.8, cy, dirs, d, d);
        r.put(cx + 1.8, cy, dirs, d, d);
    } else {
        r.put(cx, cy - 1.8, dirs, d, d);
        r.put(cx, cy + 1.8, dirs, d, d);
    }
    return true;
}

// The wall offset of the categories 30 to 40, m.
double wallOffset(int16_t category)
{
    switch (category) {
    case 30: return layout_mez_kind() == 2 ? 0.4 : 0.25;
    // Half the device width in mm, rounded up to a whole mm and then turned into metres: 301 gives
    // 150.5, then 151, then 0.151.
    case 40: return std::ceil(dsg_layoutinputs.dim_a * 0.5) / 1000.0;
    default: return 0.0;
    }
}

bool place(Rules& r)
{
    const int16_t form = dsg_layoutinputs.panel_layout_kind;
    // Each case sets the default kind before it calls its family, and a family may still replace
    // it.
    switch (r.category) {
    case 10: case 50: case 61: case 90:
        r.kind = 2;
        return ceilingRules(r);
    case 20:
        r.kind = 1;
        return wallUnitRules(r);
    case 30: case 31: case 32: case 40: case 41:
        // In category 30 the kind depends on the third symbol size: within 0.2 of 1.0, such as
        // 1.15, it is 7; at 1.3 it is 5.
        r.kind = r.category == 30 ? (std::fabs(dsg_st.symbol_size[2] - 1.0) <= 0.2 ? 7 : 5)
                 : r.category == 31 || r.category == 32 ? 6
                                                        : 5;
        // Has to be set before linearRules, which reads it for the wall and back-to-back patterns.
        r.wall = wallOffset(r.category);
        return linearRules(r);
    case 60:
        r.kind = 3;
        return wallBeamRules(r);
    case 70:
        r.kind = 4;
        return floorUnitRules(r, form);
    case 71:
        r.kind = form == 4 ? 6 : 5;
        if (r.pattern == 501)
            r.grid({9, 3}, r.a, r.b);
        else if (r.pattern == 502)
            r.grid({12, 6}, r.a, r.b);
        return true;
    case 81: case 82: case 83: case 84:
        r.kind = 1;
        return group80Rules(r);
    case 101: case 102:
        r.kind = 8;
        return panelRules(r);
    default:
        return false;
    }
}

// Counts and room sizes a placement can be made with: at least one device
// along each axis, at most two along the two-wall axis of the patterns
// that put a row on each of two opposite walls (a third would land on one
// of them), and a room of finite positive size.
bool placeable(int16_t pattern, double length, double width, int16_t count_x, int16_t count_y)
{
    // Written as a negated condition so that NaN, which fails every comparison, is refused as
    // well.
    if (!(length > 0.0 && width > 0.0 && std::isfinite(length) && std::isfinite(width)))
        return false;
    if (count_x < 1 || count_y < 1)
        return false;
    // The limit goes by the pattern alone, before the category is looked at, so a wrong count is
    // refused even if the category has no such pattern.
    switch (pattern) {
    case 5: case 307: case 420: case 607:
        return count_x <= 2;
    case 6: case 308: case 421: case 608:
        return count_y <= 2;
    default:
        return true;
    }
}

} // namespace layout_place_detail

int16_t layout_place(gwarray* list, int16_t category, int16_t pattern, double length, double width,
                     int16_t count_x, int16_t count_y)
{
    using namespace layout_place_detail;
    // Items are appended by address with the list's own item size, so a list set up for another
    // type must be refused before anything is written.
    if (list == nullptr || list->itemsize != static_cast<int32_t>(sizeof(layout_placetype)))
        return -1;
    if (!placeable(pattern, length, width, count_x, count_y))
        return -1;
    Rules r;
    r.category = category;
    r.pattern = pattern;
    r.length = length;
    r.width = width;
    r.m = count_x;
    r.n = count_y;
    r.a = length / count_x;
    r.b = width / count_y;
    r.sc_kind = dsg_st.searchcode_state;
    // The result is not an error signal for the caller: a category or pattern without rules leaves
    // r.out empty, and the function returns 0 with the list unchanged.
    place(r);
    // Remembered because the list may already hold items of the caller, which a failed append must
    // not remove.
    const int32_t before = list->count;
    for (const layout_placetype& p : r.out)
        if (gwarray_append(list, &p) != 0) {
            // Out of memory: the list keeps only what it had.
            while (list->count > before)
                gwarray_delete(list, list->count - 1);
            return -1;
        }
    return 0;
}
