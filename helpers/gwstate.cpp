// The module's gw state: start-up and release, the lock, the system-colour
// pen and brush caches, small GDI helpers and the shaded panels.
#include "gwstate.h"

#include "gwmsg.h"
#include "gwshown.h"

#include <cstdarg>
#include <cstdio>

// Values stand in the field order of gwstate, and the button texts in the order of the GW_BUTTON_
// constants, so a new field or button must be added in the same place here.
gwstate gwst = {
    nullptr, nullptr, nullptr, nullptr, {}, 0, 0, {}, 0, {}, 0,
    {"&Ok", "&Cancel", "&Yes", "&No"},
    0, {0, 0, 0},
    {nullptr, 0, 0, 0},
    nullptr,
};

namespace {

enum class CacheKind { Pen, Brush };

void releaseCache(gwsyscolorobject* entries, int16_t* count)
{
    for (int i = 0; i < *count; ++i) {
        if (entries[i].object)
            DeleteObject(entries[i].object);
        entries[i] = gwsyscolorobject{0, nullptr};
    }
    *count = 0;
}

// Each index gets its own entry; the cache has room for every valid index,
// so a lookup never hands out another colour's object.
HGDIOBJ cachedObject(CacheKind kind, int32_t index)
{
    if (index < 0 || index >= GW_SYSCOLOR_CACHE)
        return nullptr;
    gwsyscolorobject* entries = kind == CacheKind::Pen ? gwst.pens : gwst.brushes;
    int16_t* count = kind == CacheKind::Pen ? &gwst.npens : &gwst.nbrushes;
    HGDIOBJ found = nullptr;
    // Search and insertion share one stay in the lock, so two threads cannot both create an object
    // for the same index.
    gwlock_enter();
    for (int i = 0; i < *count && !found; ++i)
        if (entries[i].index == index)
            found = entries[i].object;
    if (!found && *count < GW_SYSCOLOR_CACHE) {
        const COLORREF colour = GetSysColor(index);
        found = kind == CacheKind::Pen ? static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, colour))
                                       : static_cast<HGDIOBJ>(CreateSolidBrush(colour));
        // Only a created object is stored, so a failed creation is tried again at the next call.
        if (found)
            entries[(*count)++] = gwsyscolorobject{index, found};
    }
    gwlock_leave();
    return found;
}

// Draws the frame of a shaded panel: the first pen along the bottom and the
// right, the second along the top and the left.
void paintShade(HWND wnd, int firstColour, int secondColour)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT r;
    GetClientRect(wnd, &r);
    HGDIOBJ old = gwselectobject(dc, gwsyspen(firstColour));
    // The client rectangle's right and bottom lie just outside it, hence the -1. LineTo leaves out
    // its end point, so the top right corner falls to the second pen, whose line starts there.
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top);
    gwselectobject(dc, gwsyspen(secondColour));
    LineTo(dc, r.left, r.top);
    // Runs to r.bottom, not r.bottom - 1, so the bottom left pixel is drawn over in the second
    // colour.
    LineTo(dc, r.left, r.bottom);
    gwselectobject(dc, old);
    EndPaint(wnd, &ps);
}

// BeginPaint in paintShade validates the window, so WM_PAINT does not keep coming and 0 can be
// returned. Light along the bottom and right makes the panel look sunken; shadeBProc swaps the
// colours.
LRESULT CALLBACK shadeAProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        paintShade(wnd, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT CALLBACK shadeBProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        paintShade(wnd, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

bool registerShade(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSW wc = {};
    // A class already registered counts as success, so the registration can be repeated.
    if (GetClassInfoW(gwst.instance, name, &wc))
        return true;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = gwst.instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

} // namespace

void gwinit(HINSTANCE instance)
{
    gwst.instance = instance;
    gwst.mainwnd = nullptr;
    gwst.caption = nullptr;
    gwst.errorhook = nullptr;
    // A second call keeps the existing lock; a critical section must not be initialised again
    // while it exists.
    if (!gwst.lockready) {
        InitializeCriticalSection(&gwst.lock);
        gwst.lockready = 1;
    }
}

void gwlib_release(void)
{
    gwmsgbox_release_buttons();
    gwshown_release();
    // From here no other thread may use the library: clearing lockready turns the lock calls into
    // no-ops, and the caches are emptied unguarded.
    if (gwst.lockready) {
        DeleteCriticalSection(&gwst.lock);
        gwst.lockready = 0;
    }
    releaseCache(gwst.brushes, &gwst.nbrushes);
    releaseCache(gwst.pens, &gwst.npens);
}

void gwlock_enter(void)
{
    if (gwst.lockready)
        EnterCriticalSection(&gwst.lock);
}

void gwlock_leave(void)
{
    if (gwst.lockready)
        LeaveCriticalSection(&gwst.lock);
}

HPEN gwsyspen(int32_t index)
{
    return static_cast<HPEN>(cachedObject(CacheKind::Pen, index));
}

HBRUSH gwsysbrush(int32_t index)
{
    return static_cast<HBRUSH>(cachedObject(CacheKind::Brush, index));
}

HGDIOBJ gwselectobject(HDC dc, HGDIOBJ object)
{
    if (!object)
        return nullptr;
    return SelectObject(dc, object);
}

void gwdeleteobject(HGDIOBJ object)
{
    if (object)
        DeleteObject(object);
}

void gwdraw_line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Each LineTo leaves its end pixel to the next one and the last returns to the start, so (x2,y2)
// itself is drawn: corners (0,0) and (10,5) span 11 by 6 pixels.
void gwdraw_rect(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y1);
    LineTo(dc, x2, y2);
    LineTo(dc, x1, y2);
    LineTo(dc, x1, y1);
}

void gwdraw_sunken_frame(HDC dc, const RECT* rect)
{
    if (!dc || !rect)
        return;
    const int saved = SaveDC(dc);
    SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
    MoveToEx(dc, rect->left, rect->bottom, nullptr);
    LineTo(dc, rect->left, rect->top);
    // The frame lies on right and bottom themselves: the +1 makes this line include the corner
    // pixel, and the highlight, which ends before rect->top, leaves that pixel in the shadow
    // colour.
    LineTo(dc, rect->right + 1, rect->top);
    SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
    MoveToEx(dc, rect->left + 1, rect->bottom, nullptr);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->right, rect->top);
    RestoreDC(dc, saved);
}

int gwtextoutf(HDC dc, int x, int y, const char* format, ...)
{
    if (!format)
        return 0;
    char text[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n <= 0)
        return n;
    // vsnprintf returns the length the whole text would have: 300 becomes 255, the characters
    // really in the buffer.
    if (n >= static_cast<int>(sizeof text))
        n = static_cast<int>(sizeof text) - 1;
    return TextOutA(dc, x, y, text, n);
}

int gwshade_registerclass(void)
{
    const bool a = registerShade(L"QSHADEA", shadeAProc);
    const bool b = registerShade(L"QSHADEB", shadeBProc);
    return a && b ? 0 : -1;
}
