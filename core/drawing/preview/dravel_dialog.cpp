// The preview dialog: set-up, placement, the zoom trackbar and the commands.
#include "drawing/preview/dravel_pages.h"
#include "drawing/preview/dravel_state.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// Zoom of the page-width view: the page fills the view less a margin of 5 pixels on each side.
float pageWidthZoom()
{
    const dravel_state& s = dravel_st();
    // Zoom counts pixels per page unit, a tenth of a millimetre: a view 810 pixels wide showing a
    // page of 2100 units gives 800 / 2100, about 0.38.
    return static_cast<float>(dravel_view_client().cx - 10) / static_cast<float>(s.pageWidth);
}

// Reads the document when the preview was started from a path; a metafile passed as a handle is
// already in the state. A failed read leaves s.emf null, so the dialog stays open with no pages
// and lastResult keeps the error for dravel_run_dialog.
void openDocument(HWND dialog)
{
    dravel_state& s = dravel_st();
    if (s.filePath[0]) {
        s.emf = dravel_emf_read_file(s.filePath);
        if (!s.emf) {
            dravel_mod().lastResult = DRAVEL_ERR_DOCUMENT;
            dravel_message(dialog, L"Cannot open document", false);
        }
    }
    const int breaks = dravel_emf_page_breaks(s.emf);
    // Page n lies between break n and break n + 1, so 4 breaks make 3 pages. A missing or damaged
    // metafile reports -1 and is clamped to 0 pages, and the upper limit keeps the count within
    // int16_t.
    s.pageCount = static_cast<int16_t>(std::clamp(breaks - 1, 0, 32767));
    s.firstPage = 1;
    s.currentPage = 1;
    s.printMode = 0;
    s.printFirst = 1;
    s.printLast = s.pageCount;
    s.posX = s.posY = s.firstOffset = 0;
    s.minX = 0;
    s.maxX = s.pageWidth;
    s.minY = 0;
    // One pitch for each page less the gap after the last one. Without pages that sum would be
    // negative, so a single gap stands in as the height.
    s.totalHeight = s.pageCount > 0 ? dravel_page_pitch(s) * s.pageCount - DRAVEL_PAGE_GAP : DRAVEL_PAGE_GAP;
    s.maxY = s.totalHeight;
    s.rangeX = s.maxX - s.minX;
    s.rangeY = s.maxY - s.minY;
}

// A large or parentless preview takes the middle eight tenths of the screen, for example 1536 x
// 864 at (192, 108) on 1920 x 1080. Otherwise it covers the parent's window.
void placeDialog(HWND dialog)
{
    const dravel_state& s = dravel_st();
    RECT r{};
    if (s.largeDialog || !s.parent) {
        const int cx = GetSystemMetrics(SM_CXSCREEN);
        const int cy = GetSystemMetrics(SM_CYSCREEN);
        r = RECT{cx / 10, cy / 10, cx / 10 + cx * 8 / 10, cy / 10 + cy * 8 / 10};
    } else {
        GetWindowRect(s.parent, &r);
    }
    MoveWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The page view keeps its left and top place and fills the client area,
// leaving on the right and at the bottom the margin it has on the left.
void layout(HWND dialog)
{
    const dravel_state& s = dravel_st();
    if (!s.pageView)
        return;
    RECT client{}, view{};
    GetClientRect(dialog, &client);
    GetWindowRect(s.pageView, &view);
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&view), 2);
    const int margin = view.left;
    MoveWindow(s.pageView, view.left, view.top, std::max(0L, client.right - margin - view.left),
               std::max(0L, client.bottom - margin - view.top), TRUE);
}

// An empty text leaves the item with the caption from the dialog template.
void setItemText(HWND dialog, int item, int number)
{
    if (dravel_text(number)[0])
        SetDlgItemTextW(dialog, item, dravel_text(number));
}

// The guard stays set throughout, so trackbar() ignores notifications that the set-up itself
// causes. The page view handle must be stored before placeDialog, because the WM_SIZE it causes
// runs layout() only when there is a view.
void initDialog(HWND dialog)
{
    dravel_state& s = dravel_st();
    dravel_module& m = dravel_mod();
    m.guard = true;
    m.dialog = dialog;
    // The cursor belongs to the window class, not to this dialog alone, so the old one is kept for
    // closeDialog to put back.
    s.dialogClassCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(dialog, GCLP_HCURSOR));
    if (s.parentClassCursor)
        SetClassLongPtrW(dialog, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(s.parentClassCursor));
    s.pageView = GetDlgItem(dialog, DRAVEL_IDC_PAGEVIEW);
    s.zoom = s.baseZoom = pageWidthZoom();

    openDocument(dialog);

    RECT r{};
    GetWindowRect(dialog, &r);
    // Measured before placeDialog resizes the window, so the template's width becomes the smallest
    // width the user can drag to.
    m.minTrackWidth = r.right - r.left;
    placeDialog(dialog);
    dravel_update_scrollbars();

    // Measured again because placeDialog has changed the width of the view.
    s.zoom = s.baseZoom = pageWidthZoom();
    if (s.centred) {
        s.posX = s.pageWidth / 2;
        // Half the view height less its margins, turned from pixels into page units: 610 pixels at
        // zoom 0.5 give 600 * 0.5 / 0.5 = 600 units.
        s.posY = static_cast<int32_t>(static_cast<float>(dravel_view_client().cy - 10) * 0.5f / s.zoom);
    }

    SendDlgItemMessageW(dialog, DRAVEL_IDC_ZOOM, TBM_SETRANGE, TRUE, MAKELPARAM(DRAVEL_ZOOM_MIN, DRAVEL_ZOOM_MAX));
    SendDlgItemMessageW(dialog, DRAVEL_IDC_ZOOM, TBM_SETPOS, TRUE, 100);
    std::wstring caption = s.title;
    if (dravel_text(1)[0])
        caption += std::wstring(L" - ") + dravel_text(1);
    SetWindowTextW(dialog, caption.c_str());
    setItemText(dialog, DRAVEL_IDC_PRINT, 2);
    setItemText(dialog, DRAVEL_IDC_ZOOMLABEL, 3);
    setItemText(dialog, DRAVEL_IDC_PAGEWIDTH, 4);
    setItemText(dialog, DRAVEL_IDC_CLOSE, 5);

    SetFocus(s.pageView);
    if (s.printNow) {
        ShowWindow(dialog, SW_MINIMIZE);
        // Posted rather than called, so printing starts only after WM_INITDIALOG has been handled.
        PostMessageW(dialog, WM_COMMAND, DRAVEL_IDC_PRINT, 0);
    }
    dravel_set_hpos(s.posX);
    dravel_set_vpos(s.posY);
    m.guard = false;
}

void closeDialog(HWND dialog)
{
    const dravel_state& s = dravel_st();
    if (s.parentClassCursor)
        SetClassLongPtrW(dialog, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(s.dialogClassCursor));
    EndDialog(dialog, 0);
}

void setZoom(float zoom)
{
    dravel_st().zoom = zoom;
    dravel_update_scrollbars();
    InvalidateRect(dravel_st().pageView, nullptr, TRUE);
}

// Takes the present view width as the new 100 percent, so later trackbar positions are relative to
// it. The vertical position is kept.
void pageWidth(HWND dialog)
{
    dravel_state& s = dravel_st();
    s.baseZoom = pageWidthZoom();
    s.posX = s.centred ? s.pageWidth / 2 : 0;
    SendDlgItemMessageW(dialog, DRAVEL_IDC_ZOOM, TBM_SETPOS, TRUE, 100);
    setZoom(s.baseZoom);
}

// A print's result becomes the preview's unless the document failed to open.
void notePrint(int result)
{
    int& last = dravel_mod().lastResult;
    if (last == DRAVEL_OK || last == DRAVEL_ERR_PRINT)
        last = result;
}

void command(HWND dialog, int id)
{
    switch (id) {
    case DRAVEL_IDC_PAGEWIDTH:
        pageWidth(dialog);
        break;
    case DRAVEL_IDC_PRINT:
        notePrint(dravel_print(dialog));
        // With printNow the preview closes after the print whether it succeeded, failed or was
        // cancelled.
        if (dravel_st().printNow)
            PostMessageW(dialog, WM_COMMAND, DRAVEL_IDC_CLOSE, 0);
        break;
    case DRAVEL_IDC_CLOSE:
    case IDCANCEL:
        closeDialog(dialog);
        // Returns early so that the focus is not set in a dialog that is ending.
        return;
    case DRAVEL_IDM_COPYPAGE:
        dravel_copy_page(dialog);
        break;
    default:
        return;
    }
    SetFocus(dravel_st().pageView);
}

void trackbar(HWND dialog, int code)
{
    dravel_module& m = dravel_mod();
    if (m.guard || (code != TB_PAGEUP && code != TB_PAGEDOWN && code != TB_THUMBTRACK))
        return;
    m.guard = true;
    const int p = static_cast<int>(SendDlgItemMessageW(dialog, DRAVEL_IDC_ZOOM, TBM_GETPOS, 0, 0));
    // The position is a percentage of the page-width zoom: 150 gives one and a half times
    // baseZoom.
    if (p >= DRAVEL_ZOOM_MIN && p <= DRAVEL_ZOOM_MAX)
        setZoom(static_cast<float>(p) / 100.0f * dravel_st().baseZoom);
    m.guard = false;
    SetFocus(dravel_st().pageView);
}

INT_PTR CALLBACK dravel_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        initDialog(dialog);
        return FALSE; // the focus is on the page view
    case WM_COMMAND:
        command(dialog, LOWORD(wp));
        return TRUE;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lp) == GetDlgItem(dialog, DRAVEL_IDC_ZOOM)) {
            trackbar(dialog, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    case WM_SIZE:
        // A minimized window has an empty client area, from which layout() would shrink the view
        // to nothing. WM_SIZE before WM_INITDIALOG finds no view yet.
        if (wp != SIZE_MINIMIZED && dravel_st().pageView) {
            layout(dialog);
            InvalidateRect(dravel_st().pageView, nullptr, TRUE);
            dravel_update_scrollbars();
        }
        return TRUE;
    case WM_GETMINMAXINFO:
        // This message also arrives before initDialog has measured the width; until then the
        // system's own limits stand.
        if (dravel_mod().minTrackWidth > 0) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize.x = dravel_mod().minTrackWidth;
            info->ptMinTrackSize.y = 150;
        }
        return TRUE;
    case WM_DESTROY:
        dravel_mod().dialog = nullptr;
        dravel_st().pageView = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// Runs the modal dialog and returns only once it has closed. EndDialog passes no result of its
// own: openDocument and notePrint leave it in lastResult, and -1 from DialogBoxParamW means that
// the dialog could not be created.
int dravel_run_dialog()
{
    dravel_module& m = dravel_mod();
    m.lastResult = DRAVEL_OK;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    const INT_PTR r = DialogBoxParamW(m.instance, MAKEINTRESOURCEW(DRAVEL_IDD_PREVIEW), dravel_st().parent,
                                      dravel_dialog_proc, 0);
    m.dialog = nullptr;
    // Reset so that the next dialog is not held to this one's minimum width before it is measured.
    m.minTrackWidth = 0;
    return r == -1 ? DRAVEL_ERR_DIALOG : m.lastResult;
}
