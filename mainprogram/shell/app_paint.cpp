#include "app_mainwnd.h"

#include <objidl.h>

#include <gdiplus.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "app_language.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "ord_commands.h"
#include "ord_list.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "psel_search.h"
#include "app_statusbar.h"
#include "app_settings.h"
#include "gwshown.h"
#include "gwstate.h"

namespace app_paint_detail {

ULONG_PTR g_token = 0;

enum Shape { TOP_SHAPE, SIDE_SHAPE };

const COLORREF kTabText = RGB(97, 97, 97);
const COLORREF kGreyedText = RGB(150, 150, 150);

// Tab faces: the current one light, the others blue, a tab with nothing
// to show grey.
enum Face { FACE_CURRENT, FACE_OTHER, FACE_GREYED };

// A tab's text colour: white on the blue face; dark on the light faces,
// which the hovered face is too (white there would fade into it).
COLORREF text_colour(Face face, bool hovered)
{
    if (face == FACE_GREYED)
        return kGreyedText;
    return face == FACE_OTHER && !hovered ? RGB(255, 255, 255) : kTabText;
}

void draw_tab(Gdiplus::Graphics& g, const RECT& r, Face face, bool hovered, Shape shape)
{
    using namespace Gdiplus;
    const REAL x = static_cast<REAL>(r.left), y = static_cast<REAL>(r.top);
    const REAL w = static_cast<REAL>(r.right - r.left), h = static_cast<REAL>(r.bottom - r.top);
    const REAL e = std::min<REAL>(10, std::min(w, h));
    GraphicsPath path;
    if (shape == TOP_SHAPE) {
        path.AddArc(x, y, e, e, 180.0f, 90.0f);
        path.AddArc(x + w - e, y, e, e, 270.0f, 90.0f);
        path.AddArc(x + w - 1, y + h - 1, 1.0f, 1.0f, 0.0f, 90.0f);
        path.AddArc(x, y + h - 1, 1.0f, 1.0f, 90.0f, 90.0f);
    } else {
        path.AddArc(x, y, 1.0f, 1.0f, 180.0f, 90.0f);
        path.AddArc(x + w - e, y, e, e, 270.0f, 90.0f);
        path.AddArc(x + w - e, y + h - e, e, e, 0.0f, 90.0f);
        path.AddArc(x, y + h - 1, 1.0f, 1.0f, 90.0f, 90.0f);
    }
    path.CloseFigure();
    if (hovered) {
        LinearGradientBrush brush(RectF(x, y, w, h), Color(255, 255, 255, 255), Color(255, 170, 220, 245), 90.0f);
        g.FillPath(&brush, &path);
    } else {
        SolidBrush brush(face == FACE_CURRENT  ? Color(255, 241, 241, 241)
                         : face == FACE_OTHER ? Color(255, 36, 153, 213)
                                              : Color(255, 214, 214, 214));
        g.FillPath(&brush, &path);
    }
    Pen pen(Color(255, 100, 100, 100), 1);
    g.DrawPath(&pen, &path);
}

// The product tabs stand for the product before, at and after the
// search's selection; the middle one is the product view's own tab.
const int16_t kCurrentProductTab = 5;
const int kTabNameSize = 123;

std::wstring widen(const char* text)
{
    wchar_t wide[64];
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64);
    wide[63] = L'\0';
    return wide;
}

// The height of a tab's face above the view: its texts stand inside it.
const int kTabFace = 42;
// The rounded edge on either side of a tab's face: a text line wider than
// the face within them would be drawn out to the tab's border.
const int kTabEdge = 6;

// The line height of the font selected into dc.
int line_height(HDC dc)
{
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

// The top of a block of texts of the given height centred on a tab's face,
// no higher than its top edge allows.
int block_top(int top, int height)
{
    return top + std::max(1, (kTabFace - height) / 2);
}

// A product tab's texts: the product's identifier, then its catalogue name
// in the pixel font, split to fit the tab, or whole above the product code
// where the installation asks for the code. The lines are stacked by their
// fonts' heights, so none is drawn over another, and split clear of the
// tab's rounded edges. False when the search has
// no product there, and the tab keeps its title.
bool paint_product_tab(HDC dc, int direction, int cx, int top, int width)
{
    char productid[64] = "", code[64] = "";
    if (psel_neighbour_product(direction, productid, code) != 0)
        return false;
    const std::wstring id = widen(productid);
    TEXTMETRICW idMetrics = {};
    GetTextMetricsW(dc, &idMetrics);
    const int idHeight = idMetrics.tmHeight;
    wchar_t name[kTabNameSize] = L"";
    if (psel_catalog_product_name(code[0] ? code : productid, name, kTabNameSize) != 0) {
        TextOutW(dc, cx, block_top(top, idHeight), id.c_str(), static_cast<int>(id.size()));
        return true;
    }
    wchar_t first[kTabNameSize] = L"", second[kTabNameSize] = L"";
    if (app_settings().showzudversion) {
        std::wcscpy(first, name);
        const std::wstring full = widen(code);
        std::wcsncpy(second, full.c_str(), kTabNameSize - 1);
    } else {
        app_split_two_lines(name, width - 2 * kTabEdge, first, second, kTabNameSize);
    }
    const HFONT pixel = app_pixel_font();
    const HGDIOBJ old = pixel ? SelectObject(dc, pixel) : nullptr;
    const int nameHeight = line_height(dc);
    const int lines = second[0] ? 2 : 1;
    // The identifier over a name of two lines is taller than the face: an
    // identifier is capitals and digits, with no accent in its font's
    // internal leading, so the block starts that much higher.
    const int block = idHeight + lines * nameHeight;
    const int lead = block > kTabFace - 2 ? static_cast<int>(idMetrics.tmInternalLeading) : 0;
    const int y = block_top(top, block - lead) - lead;
    TextOutW(dc, cx, y + idHeight, first, lstrlenW(first));
    TextOutW(dc, cx, y + idHeight + nameHeight, second, lstrlenW(second));
    if (old)
        SelectObject(dc, old);
    TextOutW(dc, cx, y, id.c_str(), static_cast<int>(id.size()));
    return true;
}

void paint_tabs(HDC dc, Gdiplus::Graphics& g)
{
    const app_layouttype& l = app_layout_record();
    const app_tabstatetype& t = app_tab_state();
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int16_t i = 0; i < t.ntabs && i < APP_MAX_TABS; ++i) {
        RECT r;
        r.left = l.tabx[i];
        r.right = l.tabx[i] + l.tabwidth;
        r.bottom = l.tabtop + l.tabheight - 2 * i;
        r.top = r.bottom - 42;
        const bool current = i == t.curtab;
        if (current)
            r.bottom = l.tabtop + l.tabheight + 2;
        // A product tab with no product to go to takes no click: it is greyed.
        const Face face = current ? FACE_CURRENT : psel_product_tab_enabled(i) ? FACE_OTHER : FACE_GREYED;
        draw_tab(g, r, face, i == t.hovertab, TOP_SHAPE);
        const app_tabtitletype* title = app_tab_title(i);
        if (!title)
            continue;
        SetTextColor(dc, text_colour(face, i == t.hovertab));
        const int cx = l.tabx[i] + l.tabwidth / 2;
        if (title->kind == PSEL_TAB_PRODUCT && paint_product_tab(dc, i - kCurrentProductTab, cx, r.top, l.tabwidth))
            continue;
        const int len1 = lstrlenW(title->line1), len2 = lstrlenW(title->line2);
        gwshown_record_w("tab", (std::wstring(title->line1) + L"\n" + title->line2).c_str());
        if (len2 == 0) {
            TextOutW(dc, cx, r.top + 15, title->line1, len1);
            continue;
        }
        // Two lines a font height apart: closer, they touch.
        const int step = line_height(dc);
        const int y = block_top(r.top, 2 * step);
        TextOutW(dc, cx, y, title->line1, len1);
        TextOutW(dc, cx, y + step, title->line2, len2);
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void paint_side_tabs(HDC dc, Gdiplus::Graphics& g)
{
    const app_layouttype& l = app_layout_record();
    const app_tabstatetype& t = app_tab_state();
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (int16_t i = 0; i < t.nsidetabs && i < APP_MAX_SIDE_TABS; ++i) {
        const bool current = i == t.cursidetab;
        RECT r;
        r.left = current ? l.sidecolx + 3 : l.sidecolx + 4 + 2 * i - 1;
        r.right = l.sidecolx + 4 + 2 * i - 1 + l.sidetabwidth - 2 * t.nsidetabs;
        r.top = l.sidetaby[i];
        r.bottom = l.sidetaby[i] + l.sidetabheight;
        const Face face = current ? FACE_CURRENT : FACE_OTHER;
        const bool hovered = i == t.hoversidetab;
        draw_tab(g, r, face, hovered, SIDE_SHAPE);
        const app_sidetabtype* tab = app_side_tab(i);
        if (!tab)
            continue;
        SetTextColor(dc, tab->hascolour ? tab->colour : text_colour(face, hovered));
        gwshown_record_w("tab", tab->text);
        TextOutW(dc, r.left + 4, r.top + 6, tab->text, lstrlenW(tab->text));
    }
}

void paint_lines(Gdiplus::Graphics& g, int right)
{
    const app_layouttype& l = app_layout_record();
    const app_tabstatetype& t = app_tab_state();
    Gdiplus::Pen pen(Gdiplus::Color(255, 36, 153, 213), 1);
    const int n = std::max(t.ntabs, t.nsidetabs);
    for (int i = 0; i < n; ++i) {
        const int y = l.tabtop + l.tabheight - 2 * i - 2;
        const int x1 = 4 + 2 * i;
        if (t.nsidetabs == 0) {
            g.DrawLine(&pen, x1, y, right - 3, y);
            continue;
        }
        const int x2 = l.sidecolx + 4 + 2 * i - 1;
        const int y2 = l.clientbottom - 2 * i - l.statusheight - 3;
        g.DrawLine(&pen, x1, y, x2, y);
        g.DrawLine(&pen, x2, y, x2, y2);
        g.DrawLine(&pen, x2, y2, x2 - 2, y2);
    }
}

void sunken_frame2(HDC dc, RECT r)
{
    for (int k = 0; k < 2; ++k) {
        HGDIOBJ old = SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
        SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.left, r.bottom - 1);
        SelectObject(dc, old);
        InflateRect(&r, -1, -1);
    }
}

// A PNG picture of the program's resources, drawn at its own size with
// white as the transparent colour.
void draw_png_resource(Gdiplus::Graphics& g, int id, int x, int y)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!res)
        return;
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(module, res));
    if (!stream)
        return;
    {
        Gdiplus::Bitmap picture(stream);
        if (picture.GetLastStatus() == Gdiplus::Ok) {
            Gdiplus::ImageAttributes attributes;
            attributes.SetColorKey(Gdiplus::Color(255, 255, 255, 255), Gdiplus::Color(255, 255, 255, 255));
            const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
            g.DrawImage(&picture, Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel, &attributes);
        }
    }
    stream->Release();
}

} // namespace app_paint_detail

void app_gdiplus_start()
{
    if (app_paint_detail::g_token == 0) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&app_paint_detail::g_token, &input, nullptr);
    }
}

void app_gdiplus_stop()
{
    if (app_paint_detail::g_token != 0) {
        Gdiplus::GdiplusShutdown(app_paint_detail::g_token);
        app_paint_detail::g_token = 0;
    }
}

void app_paint(HWND wnd)
{
    namespace d = app_paint_detail;
    const app_layouttype& l = app_layout_record();
    const app_tabstatetype& t = app_tab_state();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    const int right = t.nsidetabs > 0 ? l.sidecolx : l.clientright;

    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT band = {-2, -2, right, l.tabtop + l.tabheight + 2};
    FillRect(dc, &band, white);
    if (t.nsidetabs > 0) {
        RECT column = {l.sidecolx, -2, l.clientright + 1, l.viewbottom + 1};
        FillRect(dc, &column, white);
    }
    DeleteObject(white);
    {
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        d::paint_lines(g, right);
        HFONT font = app_gui_font() ? app_gui_font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        HGDIOBJ old = SelectObject(dc, font);
        d::paint_tabs(dc, g);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        d::paint_side_tabs(dc, g);
        SelectObject(dc, old);
    }
    RECT frame = {0, l.tabtop + l.tabheight + 1, right, l.viewbottom};
    d::sunken_frame2(dc, frame);
    if (t.viewkind == APP_VIEW_SEARCH) {
        for (const app_recttype& r : {l.tree, l.list}) {
            RECT around = {r.x - 1, r.y - 1, r.x + r.cx + 1, r.y + r.cy + 1};
            gwdraw_sunken_frame(dc, &around);
        }
    } else if (t.viewkind == APP_VIEW_SELECTED) {
        ordlist_paint_frame(dc);
    } else if (t.viewkind == APP_VIEW_ENGINEER) {
        engview_paint_frame(dc);
    } else if (t.viewkind == APP_VIEW_PRODUCT) {
        psel_panel_paint(dc);
    }
    // The 3-D view is a tab of the product view as well: framed there too.
    const bool modelTab = t.sidetabkind == 7 || t.sidetabkind == 8;
    if (modelTab && t.viewkind != APP_VIEW_SEARCH && t.viewkind != APP_VIEW_SELECTED && t.viewkind != APP_VIEW_ENGINEER)
        modelview_paint_frame(dc);
    {
        Gdiplus::Graphics g(dc);
        if (t.viewkind == APP_VIEW_SELECTED || t.viewkind == APP_VIEW_ENGINEER)
            d::draw_png_resource(g, 1017, l.sidecolx + 77, l.clientbottom - 50);
        else if (t.viewkind != APP_VIEW_SEARCH)
            d::draw_png_resource(g, 1016, l.sidecolx + 30, l.clientbottom - 60);
    }
    EndPaint(wnd, &ps);
}
