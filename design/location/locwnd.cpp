// The location window QLOCWND: class, data, painting by view mode, the
// error text and the room plan of the design state.
#include "location/locwnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "capacity/dsg_capservice_tests.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placement.h"
#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "services/dsg_view_services.h"
#include "views/layout_place.h"

namespace locwnd_detail {

constexpr char kClassName[] = "QLOCWND";
constexpr char kErrorFont[] = "LOC_ERR";
// One handler serves every window of the class, so setting a new one replaces the last. While it
// is null, locwnd_row_moved does nothing and returns 0.
locwnd_rowmove_handler rowmoveHandler = nullptr;

// The text is centred on the middle of the rectangle with its baseline on the centre line, so the
// letters stand above it. The device context's colour and alignment are put back afterwards.
void paint_error(HDC dc, const RECT& rc, const wchar_t* text)
{
    // The height depends on the text and the pane width, so it is worked out again at each paint.
    // A text too wide even at height 10 runs out equally on both sides, because it is centred.
    const int16_t height = locwnd_error_height(text, rc.right - rc.left);
    qafont_check(kErrorFont, "Arial", "", height, 0, 0, 255, 0, 0);
    qafont_select(dc, kErrorFont);
    const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    const COLORREF colour = SetTextColor(dc, RGB(255, 0, 0));
    TextOutW(dc, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, text, static_cast<int>(std::wcslen(text)));
    SetTextColor(dc, colour);
    SetTextAlign(dc, align);
}

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    // The painters change the map mode, viewport, background mode and text settings. Saving here
    // and restoring before EndPaint undoes all of that in one place.
    const int saved = SaveDC(dc);
    RECT rc;
    GetClientRect(wnd, &rc);
    // The stored state may still be null. Nothing is drawn then, but BeginPaint and EndPaint must
    // run all the same: they validate the update region, without which WM_PAINT would keep coming.
    locwnd_paint_state(wnd, dc, &rc, reinterpret_cast<const dsgdlg_statetype*>(GetWindowLongPtrA(wnd, 0)));
    RestoreDC(dc, saved);
    EndPaint(wnd, &ps);
}

// A click in the panel mode opens the menu of the panel under it; a left
// click in mode 0 moves a row or column.
void click(HWND wnd, POINT pixel, bool left)
{
    auto* state = reinterpret_cast<dsgdlg_statetype*>(GetWindowLongPtrA(wnd, 0));
    // Mode 7 takes either button, mode 0 only the left one. Every other mode, and a window without
    // a state, ignores the click.
    if (state == nullptr || (state->view_mode != 7 && !(state->view_mode == 0 && left)))
        return;
    if (state->view_mode == 0) {
        locwnd_move_rows(wnd, state, pixel);
        return;
    }
    RECT rc;
    GetClientRect(wnd, &rc);
    const int index = locwnd_plan_pick(state, &rc, pixel);
    // The pick gives -1 beside all symbols, and the plan may hold more placements than the layout
    // has panels. Both are turned away before the index is used as a panel number.
    if (index >= 0 && index < LAYOUT_PANELS)
        locwnd_panel_menu(wnd, state, static_cast<int16_t>(index));
}

LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
        // Only the borrowed address is cleared, the state itself is not freed here. Messages that
        // arrive after WM_DESTROY then find null instead of an old address.
        SetWindowLongPtrA(wnd, 0, 0);
        return 0;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The cast to short keeps the sign of the coordinates: a low word of 0xFFFB becomes -5,
        // where LOWORD alone would give 65531.
        click(wnd, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, msg == WM_LBUTTONDOWN);
        return 0;
    case WM_COMMAND:
        locwnd_panel_command(wnd, reinterpret_cast<dsgdlg_statetype*>(GetWindowLongPtrA(wnd, 0)), LOWORD(wp));
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wp, lp);
    }
}

// The placements as the plan shows them and the layout copy whose offsets
// moved them; the symbol kind they are drawn with.
int16_t plan_places(const dsgdlg_statetype* state, gwarray* places, dsg_layouttype* layout)
{
    const double length = state->room.rle, width = state->room.rwi;
    layout_place(places, dsg_st.category, state->pattern, length, width, static_cast<int16_t>(state->columns),
                 static_cast<int16_t>(state->rows));
    // An empty list ends here with kind 0, before items[0] is read. The layout is left as the
    // caller passed it, so callers hand in a zeroed one.
    if (places->count <= 0)
        return 0;
    *layout = state->layout;
    // The sorting works on the copy, so painting or picking leaves the state's own layout as it
    // was.
    layout_sort_rows(layout, static_cast<float>(length), static_cast<float>(width), dsg_st.category, places);
    auto* items = static_cast<layout_placetype*>(places->items);
    if (dsg_st.kind == 6) {
        for (int i = 0; i < std::min<int>(places->count, LAYOUT_PANELS); ++i) {
            const int16_t kind = state->layout.it[i];
            // The layout's kinds 0, 1 and 2 become panel kinds 1, 2 and 0, so a plain panel ends
            // up with 0.
            items[i].panel_kind = static_cast<int16_t>(kind == 0 ? 1 : kind == 1 ? 2 : 0);
            // Group and member are stored from 0 and shown from 1: ig 0 with ij 2 gives "1.3". A
            // negative group writes no label.
            if (state->layout.ig[i] >= 0)
                std::snprintf(items[i].label, sizeof items[i].label, "%hd.%hd",
                              static_cast<short>(state->layout.ig[i] + 1), static_cast<short>(state->layout.ij[i] + 1));
        }
    }
    return locwnd_chamber_count(state) > 0 ? static_cast<int16_t>(5) : items[0].device_kind;
}

} // namespace locwnd_detail

int locwnd_registerclass(HINSTANCE instance)
{
    WNDCLASSA wc{};
    // A class that is already registered counts as success, so this may be called repeatedly.
    if (GetClassInfoA(instance, locwnd_detail::kClassName, &wc))
        return 0;
    // The plan is scaled to the client area, so a change of either dimension has to repaint the
    // whole window, not just the uncovered strip.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = locwnd_detail::wndproc;
    // Room for one pointer, the slot at offset 0 that holds the state's address.
    wc.cbWndExtra = sizeof(dsgdlg_statetype*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = locwnd_detail::kClassName;
    return RegisterClassA(&wc) != 0 ? 0 : -1;
}

int16_t locwnd_error_height(const wchar_t* text, int width)
{
    // Tries from the largest height down and takes the first that fits. Height 10 is returned
    // without being measured.
    for (int16_t height = 30; height > 10; --height) {
        if (qafont_cxpix_arial_wc(text, height) <= width)
            return height;
    }
    return 10;
}

void locwnd_paint_state(HWND window, HDC dc, const RECT* client, const dsgdlg_statetype* state)
{
    if (state == nullptr || client == nullptr)
        return;
    // An error text takes precedence over every view mode.
    if (state->preview_error[0] != L'\0') {
        // The buffer is one character longer than the field and zeroed, so the text ends properly
        // even when the field is full.
        wchar_t text[DSGDLG_PREVIEW_ERROR_SIZE + 1] = {};
        std::wmemcpy(text, state->preview_error, DSGDLG_PREVIEW_ERROR_SIZE);
        locwnd_detail::paint_error(dc, *client, text);
        return;
    }
    const int16_t mode = state->view_mode;
    if (mode == 1 || mode == 4 || mode == 5 || mode == 6)
        locwnd_paint_diagram(window, dc, client, state);
    else if (mode >= 8)
        locwnd_paint_picture(dc, client, state);
    else
        locwnd_paint_plan(dc, client, state);
}

void locwnd_plan_product(locplan_producttype* product)
{
    *product = {};
    product->device_class = dsg_st.kind;
    product->plan_length = dsg_st.symbol_size[0];
    product->plan_width = dsg_st.symbol_size[1];
    // The code must be strictly shorter than its target: the zeroed remainder then always ends the
    // string.
    static_assert(sizeof product->code > sizeof dsg_st.code, "the product code fits");
    std::memcpy(product->code, dsg_st.code, sizeof dsg_st.code);
    product->has_accessory = dsg_st.accessory_code[0] != '\0' ? 1 : 0;
    product->kind_number = dsg_qtdid_attr3650();
    product->side_letter = dsg_st.beam_side[0];
}

void locwnd_paint_plan(HDC dc, const RECT* client, const dsgdlg_statetype* state)
{
    const double length = state->room.rle, width = state->room.rwi;
    const int walls = state->view_mode == 3 ? 1 : 0;
    locwnd_viewtype view{};
    if (locplan_view_setup(&view, client, length, width, walls, dc) != 0)
        return;
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetBkMode(dc, TRANSPARENT);
    if (walls == 0)
        locplan_axis_legend(&view, client->left + 5, client->bottom - 5);
    double entries[4];
    for (int k = 0; k < 4; ++k) {
        const dsg_walltype& wall = state->casedata.walls[k];
        // A wall whose w1 is 0 has no entry, whatever w3 holds.
        entries[k] = wall.w1 != 0 ? wall.w3 : 0.0;
    }
    locplan_room_frame(&view, length, width, entries);

    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    dsg_layouttype layout{};
    // The list is built once and shared by the person mark and the devices, so both follow the
    // same moved rows.
    view.symbol_kind = locwnd_detail::plan_places(state, &places, &layout);
    if (places.count > 0) {
        double position[3], facing[3];
        if (person_pos_for_layout(&state->person, &state->room, &layout, &places, position, facing) == 0)
            locplan_person_mark(&view, position[0], position[1], facing[0], facing[1], &state->person);
        locplan_producttype product;
        locwnd_plan_product(&product);
        locplan_devices(&view, &places, &product);
        if (dsg_st.accessory_count > 0 && state->supply.code[0] != '\0') {
            gwarray points;
            gwarray_init(&points, sizeof(layout_placetype));
            if (layout_device_points(state->supply.position, static_cast<int32_t>(state->supply.distance), &layout,
                                     &places, &points) == 0) {
                // The supply points are drawn as kind 2, the circle. The view's kind may be
                // changed here because the devices themselves are already drawn.
                view.symbol_kind = 2;
                locplan_devices(&view, &points, &product);
            }
            gwarray_release(&points);
        }
    }
    gwarray_release(&places);
}

int16_t locwnd_plan_places(const dsgdlg_statetype* state, gwarray* places)
{
    dsg_layouttype layout{};
    return locwnd_detail::plan_places(state, places, &layout);
}

int16_t locwnd_chamber_count(const dsgdlg_statetype* state)
{
    if (dsg_st.zunt_series != 0)
        return 1;
    // A mode2 of 255 means the second chamber is not in use. The result is 0 or 1, never a larger
    // count.
    return static_cast<int16_t>(dsg_st.twochamber != 0 && state->values.mode2 != 255 ? 1 : 0);
}

int locwnd_plan_pick(const dsgdlg_statetype* state, const RECT* client, POINT pixel)
{
    locwnd_viewtype view{};
    // The mapping must be set up with the same room, client and walls flag as in
    // locwnd_paint_plan, or clicks would miss the drawn symbols. Nothing is painted, so the device
    // context is null.
    if (state == nullptr || locplan_view_setup(&view, client, state->room.rle, state->room.rwi,
                                               state->view_mode == 3 ? 1 : 0, nullptr) != 0)
        return -1;
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    view.symbol_kind = locwnd_plan_places(state, &places);
    locplan_producttype product;
    locwnd_plan_product(&product);
    const int index = locplan_pick(&view, &places, &product, pixel);
    gwarray_release(&places);
    return index;
}

void locwnd_set_data(HWND window, dsgdlg_statetype* state)
{
    if (window == nullptr)
        return;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    InvalidateRect(window, nullptr, TRUE);
}

dsgdlg_statetype* locwnd_get_data(HWND window)
{
    return window != nullptr ? reinterpret_cast<dsgdlg_statetype*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

void locwnd_set_rowmove_handler(locwnd_rowmove_handler handler)
{
    locwnd_detail::rowmoveHandler = handler;
}

int locwnd_row_moved(HWND window)
{
    if (locwnd_detail::rowmoveHandler == nullptr)
        return 0;
    locwnd_detail::rowmoveHandler(GetParent(window));
    return 1;
}
