/*
 * Computes where the parts of the main window stand and which tab a point meets, as plain
 * arithmetic on records without drawing. app_tab_metrics must run first: app_layout_compute reads
 * the border, the tab sizes and the status height it sets, and the hit functions read the results
 * of both. Zoom commands and the splitting of a text into two lines are handled here too.
 */
#include "app_layout.h"

#include <cwchar>

namespace app_layout_detail {

int16_t s16(int value)
{
    return static_cast<int16_t>(value);
}

app_recttype rect16(int x, int y, int cx, int cy)
{
    return {s16(x), s16(y), s16(cx), s16(cy)};
}

// All four edges count as inside, unlike PtInRect, which leaves out the right and bottom ones.
bool holds(const RECT& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void copy_part(wchar_t* out, int size, const wchar_t* text, size_t len)
{
    if (size <= 0)
        return;
    if (len > static_cast<size_t>(size - 1))
        len = static_cast<size_t>(size - 1);
    wmemcpy(out, text, len);
    out[len] = L'\0';
}

} // namespace app_layout_detail

app_layouttype& app_layout_record()
{
    static app_layouttype layout;
    return layout;
}

app_tabstatetype& app_tab_state()
{
    static app_tabstatetype state;
    return state;
}

void app_tab_metrics(app_layouttype& l, int16_t baseX, int16_t baseY, int16_t statusHeight)
{
    using app_layout_detail::s16;
    l.tableft = 4;
    l.tabtop = 2;
    l.tabwidth = s16(15 * baseX);
    l.tabgap = 4;
    l.tabheight = s16(2 * baseY + 25);
    l.tabx[0] = 4;
    // With baseX 8 the tabs are 120 wide and start at 4, 128 and 252.
    for (int i = 1; i < APP_MAX_TABS; ++i)
        l.tabx[i] = s16(l.tabx[i - 1] + l.tabgap + l.tabwidth);
    l.sidetabwidth = s16(18 * baseX);
    l.sidetabheight = s16(3 * baseY / 2);
    l.sidetabgap = 4;
    l.sidecolgap = 3;
    l.sidetaby[0] = s16(l.tabtop + l.tabheight + 4);
    for (int i = 1; i < APP_MAX_SIDE_TABS; ++i)
        l.sidetaby[i] = s16(l.sidetaby[i - 1] + l.sidetabgap + l.sidetabheight);
    l.border = 4;
    l.statusheight = statusHeight;
}

void app_layout_compute(app_layouttype& l, int16_t baseX, int16_t baseY, int16_t clientRight, int16_t clientBottom,
                        int16_t viewKind, bool sideTabs, int16_t scrollWidth)
{
    using app_layout_detail::rect16;
    using app_layout_detail::s16;
    const int16_t b = l.border;
    l.clientright = clientRight;
    l.clientbottom = clientBottom;
    l.viewbottom = s16(clientBottom - l.statusheight);
    // The side tabs stand at the right edge: a client width of 1000 and baseX 8 give 1000 - 144 -
    // 3 = 853, and leftthird becomes 284.
    l.sidecolx = s16(clientRight - l.sidetabwidth - l.sidecolgap);
    l.leftthird = s16(l.sidecolx / 3);

    // The view area.
    int16_t vy = s16(l.tabtop + l.tabheight + b + 3);
    int16_t vx = viewKind == APP_VIEW_SEARCH ? s16(l.leftthird + b) : s16(b + 2);
    int16_t vcx = s16((sideTabs ? l.sidecolx : clientRight) - vx - b - 2);
    int16_t vcy;
    if (viewKind == APP_VIEW_SEARCH) {
        // The search view is kept at 4 to 3, not counting the scroll bar: (559 - 17) * 0.75 gives
        // 406 after the cut to whole pixels.
        vcy = s16(static_cast<int>((vcx - scrollWidth) * 0.75));
        l.searchbottom = s16(vcy + vy + b);
    } else {
        vcy = s16(l.viewbottom - vy - b - 2);
        l.searchbottom = 0;
    }

    // The Find button, the group tree and the product list.
    l.find = rect16(b + 3, l.viewbottom - 2 * baseY - b - 3, l.leftthird - (b + 3) - b, 2 * baseY);
    int16_t treey = s16(l.tabtop + l.tabheight + b + 4);
    // The tree ends above the Find button, so l.find must be set before.
    l.tree = rect16(b + 3, treey, l.leftthird - (b + 3) - b + 1, l.find.y - treey - b);
    int16_t listx = s16(l.leftthird + 1 + b);
    l.list = rect16(listx, treey, clientRight - listx - b - 2, l.viewbottom - treey - b - 2);

    // The configuration panel.
    l.rowstep = s16(3 * baseY / 2);
    const int16_t S = l.rowstep;
    l.panelx0 = s16(b + 3);
    l.panely0 = s16(l.viewbottom - 4 * S - b - 2);
    // With a view width of 841 and baseX 8 this is (841 - 160 - 10) / 2 - 24 - 8 = 303.
    l.dropwidth = s16((vcx - 20 * baseX - 10) / 2 - 3 * baseX - 8);
    l.dots = rect16(b + 6 + l.dropwidth, l.viewbottom - 4 * S - b, 3 * baseX, baseY);
    int16_t titleh = s16(5 * baseY / 4);
    l.cmdtop = s16(l.panely0 - titleh - S - 2);
    l.title = rect16(b + 3, l.cmdtop, 3 * baseX + 2 * l.dropwidth + 6, titleh);
    l.cmdwidth = s16(20 * baseX);
    l.cmdheight = s16(S - 4);

    // Done last because the product view ends above the title row, whose place is known only now;
    // it replaces the height computed above.
    if (viewKind == APP_VIEW_PRODUCT)
        vcy = s16(l.cmdtop - vy - 4);
    l.view = {vx, vy, vcx, vcy};
}

int16_t app_min_width_of(const app_layouttype& l, int16_t ntabs)
{
    // No tabs count as one, and a count above APP_MAX_TABS as the full row, so that tabx is not
    // read past its end. Three tabs at baseX 8 need 252 + 120 + 12 + 3 + 144 = 531.
    int16_t last = ntabs > 0 ? static_cast<int16_t>(ntabs - 1) : 0;
    if (last >= APP_MAX_TABS)
        last = APP_MAX_TABS - 1;
    return static_cast<int16_t>(l.tabx[last] + l.tabwidth + 3 * l.tabgap + l.sidecolgap + l.sidetabwidth);
}

bool app_fit_rect(int16_t width, int16_t height, int16_t minWidth, int16_t desktopWidth, RECT* out)
{
    if (width >= minWidth)
        return false;
    // Centred across: a minimum of 531 on a desktop of 1280 starts at 374, and a desktop that is
    // too narrow starts at 0.
    int x = desktopWidth > minWidth ? (desktopWidth - minWidth) / 2 : 0;
    *out = {x, 5, x + minWidth, 5 + height};
    return true;
}

RECT app_tab_rect_of(const app_layouttype& l, int side, int16_t index, int inset)
{
    RECT r;
    if (side == 0) {
        // An index outside the row is brought to its nearest end.
        int16_t i = index < 0 ? 0 : (index >= APP_MAX_TABS ? APP_MAX_TABS - 1 : index);
        r = {l.tabx[i], l.tabtop, l.tabx[i] + l.tabwidth, l.tabtop + l.tabheight + 2};
    } else {
        int16_t i = index < 0 ? 0 : (index >= APP_MAX_SIDE_TABS ? APP_MAX_SIDE_TABS - 1 : index);
        r = {l.sidecolx, l.sidetaby[i], l.sidecolx + l.sidetabwidth, l.sidetaby[i] + l.sidetabheight};
    }
    if (inset)
        r.left -= 4;
    return r;
}

int16_t app_tab_under(const app_layouttype& l, const app_tabstatetype& s, int x, int y)
{
    for (int16_t i = 0; i < s.ntabs && i < APP_MAX_TABS; ++i)
        if (app_layout_detail::holds(app_tab_rect_of(l, 0, i, 0), x, y))
            return i;
    return -1;
}

int16_t app_side_tab_under(const app_layouttype& l, const app_tabstatetype& s, int x, int y)
{
    for (int16_t i = 0; i < s.nsidetabs && i < APP_MAX_SIDE_TABS; ++i)
        if (app_layout_detail::holds(app_tab_rect_of(l, 1, i, 0), x, y))
            return i;
    return -1;
}

// Gives 1 for a main tab, 2 for a side tab and 0 for neither, when index is left unchanged. The
// outer bounds of each row are tested first and exclude their own edges; a point in the gap
// between two tabs then meets none.
int app_tab_hit(const app_layouttype& l, const app_tabstatetype& s, int x, int y, int16_t* index)
{
    if (s.ntabs > 0) {
        int16_t lastright = static_cast<int16_t>(l.tabx[s.ntabs > APP_MAX_TABS ? APP_MAX_TABS - 1 : s.ntabs - 1] +
                                                 l.tabwidth);
        if (y > l.tabtop && y < l.tabtop + l.tabheight && x > l.tableft && x < lastright) {
            int16_t i = app_tab_under(l, s, x, y);
            if (i >= 0) {
                *index = i;
                return 1;
            }
        }
    }
    if (s.nsidetabs > 0) {
        int16_t last = static_cast<int16_t>(s.nsidetabs > APP_MAX_SIDE_TABS ? APP_MAX_SIDE_TABS - 1 : s.nsidetabs - 1);
        if (x > l.sidecolx && x < l.sidecolx + l.sidetabwidth && y > l.sidetaby[0] &&
            y < l.sidetaby[last] + l.sidetabheight) {
            int16_t i = app_side_tab_under(l, s, x, y);
            if (i >= 0) {
                *index = i;
                return 2;
            }
        }
    }
    return 0;
}

int16_t app_zoom_from_command(int command)
{
    switch (command) {
    case 180: return 50;
    case 181: return 75;
    case 183: return 125;
    case 184: return 150;
    case 185: return 200;
    default: return 100;
    }
}

int app_zoom_to_command(int16_t zoom)
{
    switch (zoom) {
    case 50: return 180;
    case 75: return 181;
    case 125: return 183;
    case 150: return 184;
    case 200: return 185;
    // An unlisted zoom becomes 182, which app_zoom_from_command reads as 100.
    default: return 182;
    }
}

// Cuts at the first blank that has at least half of all blanks reached and a rest that fits into
// width. With 10 per character and width 60, "aa bb cc dd" has 3 blanks, so the second, at 5, is
// the first allowed; the rest measures 50 and the lines are "aa bb" and "cc dd". The blank at the
// cut is dropped.
void app_split_two_lines_by(const wchar_t* text, int width, wchar_t* first, wchar_t* second, int size,
                            app_text_measure measure, void* context)
{
    using app_layout_detail::copy_part;
    const size_t len = wcslen(text);
    // Emptied first, as the two early returns fill only the first line.
    copy_part(second, size, L"", 0);
    if (measure(text, static_cast<int>(len), context) < width) {
        copy_part(first, size, text, len);
        return;
    }
    int blanks = 0;
    for (size_t i = 0; i < len; ++i)
        if (text[i] == L' ')
            ++blanks;
    size_t previous = 0;
    size_t cut = len;
    int counted = 0;
    for (size_t i = 0; i < len && cut == len; ++i) {
        if (text[i] != L' ')
            continue;
        ++counted;
        // The first line would already be too wide, so the cut goes back to the blank before:
        // "aaaa bbbb cc" at width 60 is cut at 4, as 9 characters measure 90. The second line may
        // then still be wider than width.
        if (counted >= 2 && measure(text, static_cast<int>(i), context) > width) {
            cut = previous;
            break;
        }
        if (counted >= (blanks + 1) / 2 &&
            measure(text + i + 1, static_cast<int>(len - i - 1), context) < width)
            cut = i;
        previous = i;
    }
    if (cut == len) {
        copy_part(first, size, text, len);
        return;
    }
    copy_part(first, size, text, cut);
    copy_part(second, size, text + cut + 1, len - cut - 1);
}
