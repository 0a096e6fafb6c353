/*
 * Receives the main window's messages and hands them to the layout, tab, splitter, list, menu and
 * saving routines. A size change recomputes the shared layout record first; the child windows'
 * places, tab rectangles and hit tests are then taken from it. A tab click only notes the
 * requested tab in the shared tab state, and the window procedure then calls the routine that
 * switches. Beside this stand the count of text database openings and a privately registered
 * message that runs a command from the message queue.
 */
#include "app_mainwnd.h"

#include <objbase.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app_menus.h"
#include "app_provisional.h"
#include "ord_commands.h"
#include "ord_list.h"
#include "app_statusbar.h"
#include "app_settings.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "ord_document.h"
#include "webwnd.h"

namespace app_wndproc_detail {

// Raised by app_textdb_begin, lowered by app_textdb_drop_level and set to 0 by app_textdb_reset.
int g_textdb_depth = 0;
HFONT g_pixelfont = nullptr;

// The width callback for app_split_two_lines_by. The font is created once and kept, so a later
// change of pixelfontheight has no effect here; the negative height asks for character height, not
// cell height.
int measure_arial(const wchar_t* text, int len, void*)
{
    if (!g_pixelfont)
        g_pixelfont = CreateFontW(-app_settings().pixelfontheight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                  0, 0, L"Arial");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, g_pixelfont);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, len, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Windows drops a leave request once WM_MOUSELEAVE has been sent, so it is made again whenever the
// pointer is over a tab. dwHoverTime plays no part with TME_LEAVE alone.
void update_tab_hover_tracking(HWND wnd)
{
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = wnd;
    tme.dwHoverTime = 1;
    TrackMouseEvent(&tme);
}

void hover_from_cursor(HWND wnd)
{
    POINT at = {};
    GetCursorPos(&at);
    ScreenToClient(wnd, &at);
    if (app_tab_hover(at.x, at.y))
        update_tab_hover_tracking(wnd);
}

void on_size(HWND wnd)
{
    sbar_resize(app_statusbar());
    // Must come before the placements below, which read the rectangles it computes.
    app_layout(wnd);
    const app_layouttype& l = app_layout_record();
    // In the search view the web window takes the list's rectangle instead of the whole view.
    if (app_tab_state().viewkind == APP_VIEW_SEARCH)
        webwnd_setpos(l.list.x, l.list.y, l.list.cx, l.list.cy);
    else
        webwnd_setpos(l.view.x, l.view.y, l.view.cx, l.view.cy);
    modelview_setpos(l.view.x, l.view.y, l.view.cx, l.view.cy);
    ordlist_resize(l.view.cx, l.view.cy);
    engview_resize(l.view.cx, l.view.cy);
    psel_place_windows(wnd);
    // The panel's controls hang from the view's bottom edge, as its painted
    // labels do: they move with every size, not only at a tab switch.
    psel_panel_relayout(wnd);
}

void on_splitter_move(HWND wnd, int x, int y)
{
    if (engview_is_dragging()) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        if (engview_move_splitter(wnd, x)) {
            const app_layouttype& l = app_layout_record();
            RECT view = {l.view.x, l.view.y, l.view.x + l.view.cx, l.view.y + l.view.cy};
            // Erased too: the lists' old frames stay where the lists moved from.
            RedrawWindow(wnd, &view, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        return;
    }
    SetCursor(LoadCursor(nullptr, engview_over_splitter(x, y) ? IDC_SIZEWE : IDC_ARROW));
}

void on_minmax(MINMAXINFO* info)
{
    const app_layouttype& l = app_layout_record();
    info->ptMinTrackSize.x = app_min_width();
    // The height must hold both the last side tab and the button column. A last tab at 400, 30
    // high, with gap 4 and a status bar of 20 needs 400 + 30 + 2 * 20 + 20 = 490; buttons of 380
    // below a view at 60 need 460, so 490 wins.
    int bySideTabs = l.sidetaby[APP_MAX_SIDE_TABS - 1] + l.sidetabheight + 2 * (l.sidetabgap + 16) + l.statusheight;
    int byButtons = ordlist_buttons_height() + l.statusheight + l.view.y;
    info->ptMinTrackSize.y = std::max(bySideTabs, byButtons);
}

} // namespace app_wndproc_detail

// Returned by reference so that WM_CREATE can store the handle; null until then, which
// app_invalidate_tab checks for.
HWND& app_mainwnd()
{
    static HWND wnd = nullptr;
    return wnd;
}

void app_textdb_begin()
{
    qlg_openDOS();
    zud_openDOS();
    ++app_wndproc_detail::g_textdb_depth;
}

int app_textdb_depth()
{
    return app_wndproc_detail::g_textdb_depth;
}

// Changes the count only and closes no database; it stops at 0.
void app_textdb_drop_level()
{
    if (app_wndproc_detail::g_textdb_depth > 0)
        --app_wndproc_detail::g_textdb_depth;
}

// Closes both databases whatever the depth, so the count restarts at 0 and not one lower.
void app_textdb_reset()
{
    qlg_closeDOStotally();
    zud_closeDOStotally();
    app_wndproc_detail::g_textdb_depth = 0;
}

void app_base_units(int16_t* baseX, int16_t* baseY)
{
    // The low word holds the horizontal unit, the high word the vertical one.
    LONG units = GetDialogBaseUnits();
    *baseX = static_cast<int16_t>(LOWORD(units));
    *baseY = static_cast<int16_t>(HIWORD(units));
}

void app_init_tab_metrics()
{
    int16_t bx, by;
    app_base_units(&bx, &by);
    const int status = sbar_height(app_statusbar());
    app_tab_metrics(app_layout_record(), bx, by, static_cast<int16_t>(status > 0 ? status : 0));
}

void app_layout(HWND wnd)
{
    RECT client;
    GetClientRect(wnd, &client);
    int16_t bx, by;
    app_base_units(&bx, &by);
    const app_tabstatetype& t = app_tab_state();
    app_layout_compute(app_layout_record(), bx, by, static_cast<int16_t>(client.right),
                       static_cast<int16_t>(client.bottom), t.viewkind, t.nsidetabs > 0,
                       static_cast<int16_t>(GetSystemMetrics(SM_CXVSCROLL)));
}

int16_t app_min_width()
{
    return app_min_width_of(app_layout_record(), app_tab_state().ntabs);
}

void app_fit_width(int width, int height)
{
    // Used only when the desktop window's size can't be had.
    RECT desktop = {0, 0, 640, 480};
    if (HWND d = GetDesktopWindow())
        GetClientRect(d, &desktop);
    RECT r;
    if (app_fit_rect(static_cast<int16_t>(width), static_cast<int16_t>(height), app_min_width(),
                     static_cast<int16_t>(desktop.right), &r))
        MoveWindow(app_mainwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

RECT app_tab_rect(int side, int16_t index, int inset)
{
    return app_tab_rect_of(app_layout_record(), side, index, inset);
}

void app_invalidate_tab(int side, int16_t index)
{
    // An index of -1 stands for no tab, so callers can pass an old or new hover index untested.
    if (index < 0 || !app_mainwnd())
        return;
    RECT r = app_tab_rect(side, index, 1);
    // Widens the area of a top tab up to the window's upper edge.
    if (side == 0)
        r.top = 0;
    InvalidateRect(app_mainwnd(), &r, TRUE);
}

void app_invalidate_product_tabs()
{
    for (int16_t i = 4; i <= 6; ++i)
        app_invalidate_tab(0, i);
}

int app_tab_click(int x, int y)
{
    app_tabstatetype& t = app_tab_state();
    int16_t index = -1;
    int hit = app_tab_hit(app_layout_record(), t, x, y, &index);
    if (hit == 1) {
        // Both the clicked and the current tab are marked for repainting; curtab itself stays as
        // it is, only the request changes.
        app_invalidate_tab(0, index);
        app_invalidate_tab(0, t.curtab);
        t.reqtab = index;
    } else if (hit == 2) {
        app_invalidate_tab(1, index);
        app_invalidate_tab(1, t.cursidetab);
        t.reqsidetab = index;
    }
    return hit;
}

int app_tab_hover(int x, int y)
{
    app_tabstatetype& t = app_tab_state();
    int16_t tab = app_tab_under(app_layout_record(), t, x, y);
    // A disabled product tab counts as no tab, so it neither lights up nor asks for leave
    // tracking.
    if (tab >= 0 && !psel_product_tab_enabled(tab))
        tab = -1;
    int16_t side = app_side_tab_under(app_layout_record(), t, x, y);
    // Repaints only on a change, since this runs on every mouse move. Both the tab left and the
    // tab entered are marked, the old one before its index is overwritten.
    if (tab != t.hovertab) {
        app_invalidate_tab(0, t.hovertab);
        app_invalidate_tab(0, tab);
        t.hovertab = tab;
    }
    if (side != t.hoversidetab) {
        app_invalidate_tab(1, t.hoversidetab);
        app_invalidate_tab(1, side);
        t.hoversidetab = side;
    }
    return tab >= 0 || side >= 0 ? 1 : 0;
}

void app_split_two_lines(const wchar_t* text, int width, wchar_t* first, wchar_t* second, int size)
{
    app_split_two_lines_by(text, width, first, second, size, app_wndproc_detail::measure_arial, nullptr);
}

void ord_set_modified()
{
    ord_documenttype* doc = ord_document();
    doc->state = ORD_STATE_MODIFIED;
    doc->header.flag1117 = 0;
    doc->header.flag1121 = 1;
    // The status bar's message told of an earlier change: a later one makes
    // it stale (a command that tells its own sets it after this).
    app_statusbar_message_clear();
    // Comes last so that the menus are updated with the new state and flags in place.
    app_update_menus(app_mainwnd());
}

UINT app_startup_message()
{
    static UINT message = 0;
    // Registered on first use and kept. Windows gives the same number to all programs that
    // register the same name, so the fresh GUID keeps this message apart from theirs. A failed
    // registration leaves 0, and the next call tries again.
    if (message == 0) {
        GUID nonce = {};
        CoCreateGuid(&nonce);
        wchar_t guid[40] = L"";
        StringFromGUID2(nonce, guid, 40);
        wchar_t name[80];
        swprintf(name, 80, L"TAVDESIGN-startup-%ls", guid);
        message = RegisterWindowMessageW(name);
    }
    return message;
}

// Posted, not sent: the command runs when the message loop fetches it, not inside this call.
void app_post_startup_command(HWND wnd, int command)
{
    PostMessageW(wnd, app_startup_message(), static_cast<WPARAM>(command), 0);
}

LRESULT CALLBACK app_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    namespace d = app_wndproc_detail;
    // Without the test for 0, a failed registration would make WM_NULL, which is 0, run a command.
    if (msg == app_startup_message() && msg != 0) {
        app_dispatch_command(wnd, static_cast<int>(wp), 0, true);
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        app_mainwnd() = wnd;
        return 0;
    case PSEL_ITEM_READY:
        psel_item_ready(wp, lp);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        d::on_size(wnd);
        return 0;
    case WM_PAINT:
        app_paint(wnd);
        return 0;
    case WM_CLOSE:
        // Any answer but 1 keeps the window open. Otherwise the break leads to DefWindowProcW,
        // which destroys the window, and WM_DESTROY then ends the message loop.
        if (ord_ask_save_changes(wnd, 1) != 1)
            return 0;
        webwnd_close();
        break;
    case WM_QUERYENDSESSION:
        // FALSE asks Windows not to end the session.
        return ord_ask_save_changes(wnd, 1) == 1 ? TRUE : FALSE;
    case WM_GETMINMAXINFO:
        d::on_minmax(reinterpret_cast<MINMAXINFO*>(lp));
        return 0;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (item->CtlType == ODT_LISTBOX)
            psel_draw_item(item);
        return 0;
    }
    case WM_MEASUREITEM:
        psel_measure_item(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        return 0;
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr->idFrom == WEBWND_ID)
            app_update_menus(wnd);
        else if (hdr->idFrom == 501)
            psel_tree_notify(wnd, lp);
        return 0;
    }
    case WM_COMMAND:
        app_dispatch_command(wnd, LOWORD(wp), HIWORD(wp), false);
        return 0;
    case WM_SETFOCUS:
        ordlist_focus();
        engview_focus_list();
        return 0;
    case WM_CTLCOLORSTATIC:
        // A null lp is treated like control 522. The null brush and transparent mode leave the
        // background behind the text unpainted.
        if (lp == 0 || GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == 522) {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, app_settings().offlinemode ? RGB(255, 0, 0) : RGB(0, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        break;
    case WM_MOUSEMOVE:
        if (app_tab_hover(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)))
            d::update_tab_hover_tracking(wnd);
        if (engview_exists())
            d::on_splitter_move(wnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONDOWN: {
        // Tabs come before the splitter: only a click that hits no tab can start a drag.
        int hit = app_tab_click(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (hit == 1) {
            app_view_switch(wnd);
        } else if (hit == 2) {
            psel_show_tab(wnd);
            // A side tab's pop-up menu takes the mouse while it is open, so
            // no move or leave reaches the window: the pointer may have left.
            d::hover_from_cursor(wnd);
        } else if (engview_exists() && engview_over_splitter(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) {
            engview_set_dragging(true);
            // Capture keeps moves and the button's release coming here when the pointer leaves the
            // window, so the drag can end.
            SetCapture(wnd);
        }
        app_update_menus(wnd);
        return 0;
    }
    case WM_LBUTTONUP:
        if (engview_exists() && engview_is_dragging()) {
            engview_set_dragging(false);
            ReleaseCapture();
        }
        return 0;
    case WM_MOUSELEAVE:
        // The pointer is gone, so the hover test runs for the client area's corner instead of its
        // last position.
        app_tab_hover(0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}
