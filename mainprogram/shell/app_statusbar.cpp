/*
 * Draws a status bar whose state lives in a heap record attached to its window. Once a bar is
 * created, the other sbar_ functions find the record by the window handle and answer -1, null or
 * an empty text when there is none; the app_ functions drive the one main bar kept in g_mainbar.
 * Setting a part's text only stores it and invalidates its area, and the paint handler draws it.
 * The online check box and its text are windows beside the bar, not inside it, so the bar has to
 * move, repaint and destroy them itself.
 */
#include "app_statusbar.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app_language.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "gwshown.h"
#include "ord_document.h"
#include "ord_list.h"
#include "app_settings.h"
#include "language/qlg_texts.h"

namespace app_statusbar_detail {

// One sunken text field, measured in the bar's client pixels. A right above 0 marks a part whose x
// is worked out again on each resize.
struct Part {
    int key;
    int right; // distance from the right edge; 0 for a part placed from the left
    int x, y, width, height;
    wchar_t text[SBAR_TEXT_SIZE];
};

// Owned by its window: sbar_create stores the pointer in the extra bytes and WM_DESTROY deletes
// it. check and online stay null until sbar_create_online_check makes them.
struct Bar {
    int height = 0;
    std::vector<Part> parts;
    HWND check = nullptr;
    HWND online = nullptr;
};

const wchar_t kClass[] = L"QSTSBAR";
HWND g_mainbar = nullptr;
// The main bar's message part (key 4) is made with its first message; the
// message belongs to the quotation it was said about.
const int kMessageKey = 4;
bool g_messagePart = false;
std::string g_messageDocument;

// The window must be of this class, as the pointer is read from its extra bytes at offset 0. The
// result is also null while the window is being created and after WM_DESTROY, so callers must test
// it.
Bar* record(HWND bar)
{
    if (!bar || !IsWindow(bar))
        return nullptr;
    return reinterpret_cast<Bar*>(GetWindowLongPtrW(bar, 0));
}

// The first part added with the key wins. The pointer must not be kept across sbar_add_part, since
// the vector may move its contents.
Part* find_part(Bar* b, int key)
{
    for (Part& p : b->parts)
        if (p.key == key)
            return &p;
    return nullptr;
}

void paint(HWND bar)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    Bar* b = record(bar);
    RECT r;
    GetClientRect(bar, &r);
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldPen = SelectObject(dc, shadow);
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    SelectObject(dc, light);
    MoveToEx(dc, r.left, r.top + 1, nullptr);
    LineTo(dc, r.right, r.top + 1);
    // The size grip: two diagonal lines in the bottom-right corner.
    const int side = (r.bottom - r.top) / 2;
    // In a bar 24 pixels high side is 12, so the two diagonals span 12 and 8 pixels, each with a
    // light line one pixel to its right. A very low bar draws fewer, as d must stay positive.
    for (int i = 0; i < 2; ++i) {
        const int d = side - 4 * i;
        if (d <= 0)
            break;
        SelectObject(dc, shadow);
        MoveToEx(dc, r.right - 2, r.bottom - 1 - d, nullptr);
        LineTo(dc, r.right - 2 - d, r.bottom - 1);
        SelectObject(dc, light);
        MoveToEx(dc, r.right - 1, r.bottom - 1 - d, nullptr);
        LineTo(dc, r.right - 1 - d, r.bottom - 1);
    }
    // A pen still selected into the device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, oldPen);
    DeleteObject(shadow);
    DeleteObject(light);
    if (b) {
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (const Part& p : b->parts) {
            RECT frame = {p.x, p.y, p.x + p.width, p.y + p.height};
            DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
            RECT inner = {frame.left + 4, frame.top + 3, frame.right - 2, frame.bottom - 2};
            DrawTextW(dc, p.text, -1, &inner, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, oldFont);
        // Both windows lie over the bar, whose painting can cover them, so they are made to draw
        // again.
        if (b->check)
            InvalidateRect(b->check, nullptr, TRUE);
        if (b->online)
            InvalidateRect(b->online, nullptr, TRUE);
    }
    EndPaint(bar, &ps);
}

LRESULT CALLBACK wndproc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        paint(bar);
        return 0;
    case WM_DESTROY: {
        // The unique_ptr takes the record back, and the slot is cleared so that later messages
        // find none. The check box and its text belong to the parent and would outlive the bar if
        // they were not destroyed here.
        std::unique_ptr<Bar> b(record(bar));
        SetWindowLongPtrW(bar, 0, 0);
        if (b) {
            if (b->check)
                DestroyWindow(b->check);
            if (b->online)
                DestroyWindow(b->online);
        }
        if (g_mainbar == bar)
            g_mainbar = nullptr;
        return 0;
    }
    default:
        return DefWindowProcW(bar, msg, wp, lp);
    }
}

bool register_class(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    if (GetClassInfoW(instance, kClass, &wc))
        return true;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = wndproc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassW(&wc) != 0;
}

// Where the bar stands in its parent: x, y, width.
RECT bar_rect(HWND parent, int height)
{
    RECT client;
    GetClientRect(parent, &client);
    // The right field serves as the width, as left is 0. A parent of 800 by 600 and a height of 24
    // give y 574 and width 799.
    return RECT{0, client.bottom - height - 2, client.right - 1, client.bottom - 2};
}

// Works in the parent's coordinates, because both windows are its children. The box covers 5 to
// 19, so the text at 21 leaves two pixels between them.
void place_online(HWND bar, Bar* b)
{
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&r), 2);
    if (b->check)
        SetWindowPos(b->check, nullptr, r.left + 5, r.top + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (b->online)
        SetWindowPos(b->online, nullptr, r.left + 21, r.top + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

} // namespace app_statusbar_detail

HWND sbar_create(HWND parent, int height)
{
    namespace d = app_statusbar_detail;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!parent || !d::register_class(instance))
        return nullptr;
    const RECT r = d::bar_rect(parent, height);
    HWND bar = CreateWindowExW(0, d::kClass, L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right, height, parent,
                               nullptr, instance, nullptr);
    if (!bar)
        return nullptr;
    auto b = std::make_unique<d::Bar>();
    b->height = height;
    // From here the window owns the record; messages handled during CreateWindowExW ran without
    // one.
    SetWindowLongPtrW(bar, 0, reinterpret_cast<LONG_PTR>(b.release()));
    return bar;
}

int sbar_add_part(HWND bar, int key, int left, int width)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    if (!b)
        return -1;
    RECT client;
    GetClientRect(bar, &client);
    d::Part p = {};
    p.key = key;
    // In a client width of 800, left -20 and width 64 give right 20 and x 716. After a resize to
    // 1000, sbar_resize puts x at 916.
    p.right = left < 0 ? -left : 0;
    p.x = left < 0 ? client.right + left - width : left;
    // Four pixels above and two below the part make up the six taken off the bar's height.
    p.y = 4;
    p.width = width;
    p.height = b->height - 6;
    try {
        b->parts.push_back(p);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    InvalidateRect(bar, nullptr, TRUE);
    return 0;
}

int sbar_create_online_check(HWND bar, int width)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    if (!b)
        return -1;
    HWND parent = GetParent(bar);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const int h = b->height - 6;
    // As children of the bar's parent, these send their notifications to the parent and not to the
    // bar. They start at 0, 0, and place_online moves them once both exist.
    b->check = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 14, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(SBAR_ONLINE_CHECK_ID)), instance, nullptr);
    b->online = CreateWindowExW(0, L"STATIC", L"Use online web documents",
                                WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, 0, 0, width - 16, h, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(SBAR_ONLINE_TEXT_ID)), instance, nullptr);
    if (!b->check || !b->online)
        return -1;
    for (HWND w : {b->check, b->online})
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetWindowPos(b->check, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(b->online, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    d::place_online(bar, b);
    return 0;
}

int sbar_resize(HWND bar)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    if (!b)
        return -1;
    const RECT r = d::bar_rect(GetParent(bar), b->height);
    MoveWindow(bar, r.left, r.top, r.right, b->height, TRUE);
    RECT client;
    GetClientRect(bar, &client);
    // Parts placed from the left keep their x. The bar is moved before this loop, so the client
    // width is already the new one.
    for (d::Part& p : b->parts)
        if (p.right > 0)
            p.x = client.right - p.right - p.width;
    d::place_online(bar, b);
    InvalidateRect(bar, nullptr, TRUE);
    return 0;
}

int sbar_set_part_text(HWND bar, int key, const wchar_t* text)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    d::Part* p = b ? d::find_part(b, key) : nullptr;
    if (!p)
        return -1;
    // Longer text is cut to 100 characters plus the terminator, and null empties the part.
    lstrcpynW(p->text, text ? text : L"", SBAR_TEXT_SIZE);
    RECT r = {p->x, p->y, p->x + p->width, p->y + p->height};
    InvalidateRect(bar, &r, TRUE);
    return 0;
}

// The pointer leads into the bar's own storage: the next text overwrites it, and adding a part or
// destroying the bar can leave it dangling.
const wchar_t* sbar_part_text(HWND bar, int key)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    d::Part* p = b ? d::find_part(b, key) : nullptr;
    return p ? p->text : L"";
}

int sbar_set_online_text(HWND bar, int text, const char* defaultText)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    if (!b || !b->online)
        return -1;
    wchar_t wide[100];
    qlg_copy_wsz_def(wide, text, 100, defaultText);
    SetWindowTextW(b->online, wide);
    // The text has no background of its own: the bar under it is painted
    // again first, or the old text would show through the new one.
    RECT r;
    GetWindowRect(b->online, &r);
    MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&r), 2);
    RedrawWindow(bar, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RedrawWindow(b->online, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

int sbar_height(HWND bar)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    return b ? b->height : -1;
}

HWND sbar_online_static(HWND bar)
{
    namespace d = app_statusbar_detail;
    d::Bar* b = d::record(bar);
    return b ? b->online : nullptr;
}

void app_create_statusbar(HWND owner)
{
    namespace d = app_statusbar_detail;
    int16_t bx, by;
    app_base_units(&bx, &by);
    // Sizes follow the base units. With bx 8 and by 16 the bar is 24 high, part 3 is 64 wide, and
    // the online text runs from 21 to 245.
    const int h = 3 * by / 2;
    d::g_mainbar = sbar_create(owner, h);
    // A new bar has no message part yet, whatever the one before it had.
    d::g_messagePart = false;
    sbar_add_part(d::g_mainbar, 3, -20, 8 * bx);
    sbar_create_online_check(d::g_mainbar, 30 * bx);
}

HWND app_statusbar()
{
    return app_statusbar_detail::g_mainbar;
}

void app_update_statusbar(HWND)
{
    HWND bar = app_statusbar();
    if (!bar)
        return;
    const app_languagetype& lang = app_language_state();
    const ordlist_statustype& st = ordlist_status();
    wchar_t text[SBAR_TEXT_SIZE] = L"";
    // Group 7 shows as the caption and 007, a group without a positive number as the caption and a
    // dash, no group as a lone dash. Positions count from 0, so position 4 of 12 shows as 5 (12);
    // a negative one leaves the text empty.
    if (st.showsgroups) {
        if (!st.hasgroup)
            swprintf(text, SBAR_TEXT_SIZE, L" -");
        else if (st.groupnumber > 0)
            swprintf(text, SBAR_TEXT_SIZE, L"%ls %3.3ld", lang.dgrpcaption, static_cast<long>(st.groupnumber));
        else
            swprintf(text, SBAR_TEXT_SIZE, L"%ls -", lang.dgrpcaption);
    } else if (st.position >= 0) {
        swprintf(text, SBAR_TEXT_SIZE, L"%ls %d (%d)", lang.poscaption, st.position + 1, st.positions);
    }
    sbar_set_part_text(bar, 3, text);
    namespace d = app_statusbar_detail;
    // A changed identity is noticed on the next update, not at the moment the quotation changes.
    if (d::g_messagePart && d::g_messageDocument != ord_document()->header.identity)
        sbar_set_part_text(bar, d::kMessageKey, L"");
    if (app_settings().offlinemode)
        sbar_set_online_text(bar, 3914, "Offline");
    else
        sbar_set_online_text(bar, 3912, "Online");
}

void app_statusbar_message(const wchar_t* text)
{
    namespace d = app_statusbar_detail;
    HWND bar = app_statusbar();
    if (!bar)
        return;
    // If adding the part fails the flag stays false, and the next message tries again. With bx 8
    // the part starts at 256, past the online text that ends at 245.
    if (!d::g_messagePart) {
        int16_t bx, by;
        app_base_units(&bx, &by);
        // Right of the online check box and its text.
        d::g_messagePart = sbar_add_part(bar, d::kMessageKey, 31 * bx + 8, 60 * bx) == 0;
    }
    sbar_set_part_text(bar, d::kMessageKey, text);
    gwshown_record_w("status", text);
    d::g_messageDocument = ord_document()->header.identity;
}

void app_statusbar_message_clear()
{
    namespace d = app_statusbar_detail;
    if (HWND bar = app_statusbar(); bar && d::g_messagePart)
        sbar_set_part_text(bar, d::kMessageKey, L"");
}
