// The page view: positions and scroll bars, painting the visible pages, and
// the keys, scroll bars, wheel, dragging and right-button menu that move it.
#include "drawing/preview/dravel_pages.h"
#include "drawing/preview/dravel_state.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Turns keys, scroll bars, wheel and dragging into one shared position and paints the pages that
// this position shows. The handlers under the window procedure work out a wanted position and pass
// it to dravel_set_hpos or dravel_set_vpos, which clamp it, invalidate the view and refresh the
// scroll bar. The vertical setter also derives firstPage, firstOffset and currentPage, and
// painting reads those instead of posY, so a vertical move has to go through that setter. Sizes
// come from the page-view window in the state and are 0 while it is null.
const wchar_t kPageViewClass[] = L"QDOCPIC";

// Updates one scroll bar: range 0 to range + page, the page being the
// visible extent in page units, at least 10 and at most half the range.
void updateScrollbar(int bar, int32_t pos, int32_t minPos, int32_t range, int clientExtent)
{
    const dravel_state& s = dravel_st();
    if (!s.pageView || s.zoom <= 0)
        return;
    int32_t page = static_cast<int32_t>(static_cast<float>(clientExtent) / s.zoom);
    // A client of 600 pixels at zoom 0.5 shows 1200 units; with a range of 2000 the page is cut to
    // 1000. A range of 0 gives page 0.
    page = std::min(std::max(page, 10), range / 2);
    // Windows stops the thumb about one page short of the maximum, so the page is added to keep
    // the end of the range reachable. The bar starts at 0, hence pos - minPos.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, range + page, static_cast<UINT>(std::max(page, 0)),
                  pos - minPos, 0};
    SetScrollInfo(s.pageView, bar, &si, TRUE);
}

void updateHScroll()
{
    const dravel_state& s = dravel_st();
    updateScrollbar(SB_HORZ, s.posX, s.minX, s.rangeX, dravel_view_client().cx);
}

void updateVScroll()
{
    const dravel_state& s = dravel_st();
    updateScrollbar(SB_VERT, s.posY, s.minY, s.rangeY, dravel_view_client().cy);
}

void repaint()
{
    // InvalidateRect with a null window would redraw the windows of the whole desktop, so the test
    // matters.
    if (dravel_st().pageView)
        InvalidateRect(dravel_st().pageView, nullptr, TRUE);
}

// Draws one page at the current mapping: its records, its frame and its number.
void drawPage(HDC dc, int page)
{
    const dravel_state& s = dravel_st();
    const RECT play{s.playLeft, s.playTop, s.playRight, s.playBottom};
    // An empty document still shows page 1, which then gets its frame and number but no records.
    if (page <= s.pageCount)
        dravel_play_page(dc, s.emf, page, play);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // With the null brush the frame does not paint over the records just played.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    Rectangle(dc, 0, 0, s.pageWidth, s.pageHeight);
    const std::wstring number = std::to_wstring(page);
    const int n = static_cast<int>(number.size());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutW(dc, 10, 10, number.c_str(), n);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    TextOutW(dc, 10, s.pageHeight - 10, number.c_str(), n);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    const dravel_state& s = dravel_st();
    const SIZE client = dravel_view_client();
    int offX = static_cast<int>(static_cast<float>(s.posX) * s.zoom);
    int offY = static_cast<int>(static_cast<float>(s.firstOffset) * s.zoom);
    const int widthPx = static_cast<int>(static_cast<float>(s.pageWidth) * s.zoom);
    const int heightPx = static_cast<int>(static_cast<float>(s.pageHeight) * s.zoom);
    const int pitchPx = static_cast<int>(static_cast<float>(dravel_page_pitch(s)) * s.zoom);
    // Centred, the position is the point in the middle of the view. With client.cx 810 the origin
    // set below becomes 5 - (posX * zoom + 5 - 405), that is 405 - posX * zoom; otherwise it is 5
    // - posX * zoom.
    if (s.centred) {
        offX += 5 - client.cx / 2;
        offY += 5 - client.cy / 2;
    }
    // A zoom or page size of 0 would give an unusable mapping. BeginPaint and EndPaint still run,
    // as otherwise Windows would keep sending WM_PAINT.
    if (widthPx > 0 && heightPx > 0) {
        const int saved = SaveDC(dc);
        // This mapping lets drawPage work in page units; just the viewport origin moves from page
        // to page.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, s.pageWidth, s.pageHeight, nullptr);
        SetViewportExtEx(dc, widthPx, heightPx, nullptr);
        // At most two pages are drawn: the first visible one and its successor, if there is one.
        const int last = std::min(s.firstPage + 1, dravel_shown_pages(s));
        for (int page = s.firstPage; page <= last; ++page) {
            SetViewportOrgEx(dc, 5 - offX, 5 - offY + (page - s.firstPage) * pitchPx, nullptr);
            drawPage(dc, page);
        }
        RestoreDC(dc, saved);
    }
    EndPaint(wnd, &ps);
}

// Steps are in page units. Limits need no test here because the setters clamp; the scroll bar
// handlers reuse these steps.
void key(UINT vk)
{
    const dravel_state& s = dravel_st();
    switch (vk) {
    case VK_LEFT:
        dravel_set_hpos(s.posX - 100);
        break;
    case VK_RIGHT:
        dravel_set_hpos(s.posX + 100);
        break;
    case VK_UP:
        dravel_set_vpos(s.posY - 100);
        break;
    case VK_DOWN:
        dravel_set_vpos(s.posY + 100);
        break;
    case VK_PRIOR:
        dravel_set_vpos(s.posY - 1000);
        break;
    case VK_NEXT:
        dravel_set_vpos(s.posY + 1000);
        break;
    default:
        break;
    }
}

// The scroll messages carry just 16 bits of the thumb position, while GetScrollInfo gives the full
// 32-bit value during tracking.
int trackPos(HWND wnd, int bar)
{
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(wnd, bar, &si);
    return si.nTrackPos;
}

void hscroll(HWND wnd, int code)
{
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        key(VK_LEFT);
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        key(VK_RIGHT);
        break;
    case SB_THUMBTRACK:
        // Adding minX undoes the subtraction made when the bar was set.
        dravel_set_hpos(dravel_st().minX + trackPos(wnd, SB_HORZ));
        break;
    default:
        break;
    }
}

void vscroll(HWND wnd, int code)
{
    switch (code) {
    case SB_LINEUP:
        key(VK_UP);
        break;
    case SB_LINEDOWN:
        key(VK_DOWN);
        break;
    case SB_PAGEUP:
        key(VK_PRIOR);
        break;
    case SB_PAGEDOWN:
        key(VK_NEXT);
        break;
    case SB_THUMBTRACK:
        dravel_set_vpos(dravel_st().minY + trackPos(wnd, SB_VERT));
        break;
    default:
        break;
    }
}

void wheel(int delta)
{
    dravel_state& s = dravel_st();
    // Fine wheels send parts of a notch, which are summed until a full 120 is reached. Three turns
    // of 50 give 150, so one step of 100 units, and the remaining 30 is dropped.
    s.wheelSum += delta;
    if (s.wheelSum > -WHEEL_DELTA && s.wheelSum < WHEEL_DELTA)
        return;
    const int steps = s.wheelSum / WHEEL_DELTA;
    s.wheelSum = 0;
    // Forward turns move up, backward turns down.
    if ((steps > 0 && s.posY > s.minY) || (steps < 0 && s.posY < s.maxY))
        dravel_set_vpos(s.posY - 100 * steps);
}

void endDrag()
{
    dravel_state& s = dravel_st();
    if (!s.dragging)
        return;
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED straight back to
    // this window. Capture held by another window is left alone.
    s.dragging = 0;
    if (GetCapture() == s.pageView)
        ReleaseCapture();
}

void drag(int x, int y)
{
    const dravel_state& s = dravel_st();
    if (s.zoom <= 0)
        return;
    // Both positions are computed from the press and not from the last move, so rounding does not
    // add up. Pressed at y 300 with posY 1000 and zoom 0.5, a cursor at 250 gives 1000 + 50 / 0.5
    // = 1100.
    dravel_set_hpos(static_cast<int32_t>(std::lround(s.dragPosX + (s.dragX - x) / s.zoom)));
    dravel_set_vpos(static_cast<int32_t>(std::lround(s.dragPosY + (s.dragY - y) / s.zoom)));
}

// The copy menu: one item for the page under the press.
void copyMenu(HWND wnd, int y)
{
    dravel_state& s = dravel_st();
    int page = s.firstPage;
    // The dividing line lies in the middle of the 100-unit gap. Page height 1000, offset 200 and
    // zoom 0.5 give 850 * 0.5 + 5 = 430, so a press at 431 takes the next page.
    const float below = (static_cast<float>(s.pageHeight) + 50) * s.zoom - static_cast<float>(s.firstOffset) * s.zoom + 5;
    if (page < s.pageCount && static_cast<float>(y) > below)
        ++page;
    // Stored before the menu opens, since the choice reaches the parent as a command that carries
    // no page number.
    s.menuPage = static_cast<int16_t>(page);
    const std::wstring item = std::wstring(dravel_text(8)) + L" " + std::to_wstring(page) + L" " + dravel_text(9);
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, DRAVEL_IDM_COPYPAGE, item.c_str());
    POINT pt{};
    // The menu wants screen coordinates, whereas the mouse message carries client coordinates.
    GetCursorPos(&pt);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, GetParent(wnd), nullptr);
    DestroyMenu(menu);
}

} // namespace

bool dravel_register_page_view(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = dravel_page_wndproc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kPageViewClass;
    // A class left from an earlier registration counts as success, so repeated calls are fine.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SIZE dravel_view_client()
{
    RECT r{};
    if (dravel_st().pageView)
        GetClientRect(dravel_st().pageView, &r);
    return SIZE{r.right, r.bottom};
}

void dravel_update_scrollbars()
{
    updateHScroll();
    updateVScroll();
}

void dravel_set_hpos(int32_t h)
{
    dravel_state& s = dravel_st();
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    s.posX = std::clamp(h, s.minX, std::max(s.minX, s.maxX));
    repaint();
    updateHScroll();
}

void dravel_set_vpos(int32_t v)
{
    dravel_state& s = dravel_st();
    v = std::clamp(v, s.minY, std::max(s.minY, s.maxY));
    s.posY = v;
    const SIZE client = dravel_view_client();
    int32_t ref = v;
    // Centred, v is the middle of the view, so half its height is taken off to find the page at
    // the top: 810 pixels at zoom 0.5 take off 800 units.
    if (s.centred && s.zoom > 0)
        ref = v - static_cast<int32_t>(static_cast<float>(client.cy - 10) * 0.5f / s.zoom);
    const int32_t pitch = dravel_page_pitch(s);
    const int shown = dravel_shown_pages(s);
    // With page height 1000 the pitch is 1100, so ref 2500 gives page 3. The gap keeps the pitch
    // above 0 even for page height 0, and the clamp catches a ref before the first page.
    const int first = std::clamp(ref / pitch + 1, 1, shown);
    s.firstPage = static_cast<int16_t>(first);
    // Taken from v and not from ref, as paint subtracts the half view itself when centred. For v
    // 2500 on page 3 it is 300.
    s.firstOffset = v - (first - 1) * pitch;
    s.currentPage = s.firstPage;
    // The next page becomes current once the rest of the first is under a third of the view:
    // height 1000, offset 700 and zoom 0.5 leave 150 pixels, less than the 200 of a 600-pixel
    // view.
    if (first < s.pageCount &&
        static_cast<float>(s.pageHeight - s.firstOffset) * s.zoom < static_cast<float>(client.cy) / 3.0f)
        ++s.currentPage;
    repaint();
    updateVScroll();
}

LRESULT CALLBACK dravel_page_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    dravel_state& s = dravel_st();
    switch (msg) {
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog would use the arrow keys to move the focus and they would not
        // arrive as WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        key(static_cast<UINT>(wp));
        return 0;
    case WM_HSCROLL:
        hscroll(wnd, LOWORD(wp));
        return 0;
    case WM_VSCROLL:
        vscroll(wnd, LOWORD(wp));
        return 0;
    case WM_MOUSEWHEEL:
        wheel(GET_WHEEL_DELTA_WPARAM(wp));
        return 0;
    case WM_LBUTTONDOWN:
        // Keys and wheel turns go to the window with the focus.
        SetFocus(wnd);
        s.dragging = 1;
        s.dragX = GET_X_LPARAM(lp);
        s.dragY = GET_Y_LPARAM(lp);
        s.dragPosX = s.posX;
        s.dragPosY = s.posY;
        // Capture keeps the moves and the release coming when the cursor leaves the view.
        SetCapture(wnd);
        // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set here.
        if (dravel_mod().dragCursor)
            SetCursor(dravel_mod().dragCursor);
        return 0;
    case WM_MOUSEMOVE:
        if (s.dragging)
            drag(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        endDrag();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window may take the capture, and then no button release would end the drag.
        s.dragging = 0;
        return 0;
    case WM_RBUTTONDOWN:
        if (s.copyMenu && !s.dragging)
            copyMenu(wnd, GET_Y_LPARAM(lp));
        return 0;
    case WM_SETCURSOR:
        // Returning TRUE stops further cursor handling. Outside the client area, such as over the
        // scroll bars, the default applies.
        if (LOWORD(lp) == HTCLIENT) {
            HCURSOR cursor = nullptr;
            if (s.printing)
                cursor = dravel_mod().busyCursor;
            else if (s.dragging)
                cursor = dravel_mod().dragCursor;
            SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_DESTROY:
        endDrag();
        break;
    default:
        break;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}
