// The engineering-view page, its drawing handle, pens and fonts.
#include "engview/pictures/engview_page.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "drawing/control/qd_instance.h"
#include "drawing/pens/qd_font_slots.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/view/qd_view_extents.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "fonts/qa_charset.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "language/qlg_texts.h"
#include "services/dsg_view_services.h"

namespace engview_page_detail {

// Sets the geometry and drawing resources of the engineering-view page: a header band on top and
// the room drawing in what remains of the page. The shared design state dsg_st determines the row
// count, the rows give the band's height, and that height is where the window-less drawing and its
// limits begin. That state must therefore be filled in first and stay unchanged between these
// calls. The tools step also writes back to it, storing the jet pens and the text height.
struct PenDef {
    int slot, style, width;
    uint8_t red, green, blue;
};

// Slots 7 to 9 must stay defined, because engview_tools hands exactly these to the jets.
const PenDef kPens[] = {
    {1, 0, -2, 0, 0, 0},         {2, 1, -1, 192, 192, 192},   {3, 0, -1, 152, 152, 152},
    {7, 0, -1, 0, 0, 255},       {8, 0, -1, 0, 0, 255},       {9, 0, -1, 0, 0, 255},
    {10, 0, -1, 90, 45, 0},      {11, 0, -1, 255, 0, 0},      {12, 0, -1, 0, 0, 0},
    {13, 0, -1, 0, 0, 0},        {14, 0, -3, 100, 150, 100},  {20, 0, -1, 128, 128, 255},
    {21, 0, -1, 178, 178, 255},  {22, 0, -1, 198, 198, 255},  {23, 0, -1, 218, 218, 255},
    {24, 0, -1, 238, 238, 255},
};

// True for either direction of the axis. A zero vector lies along no axis, since its own component
// must exceed the tolerance too.
bool along(const double v[3], int axis)
{
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::fabs(v[i]) > 1e-6)
            return false;
    return std::fabs(v[axis]) > 1e-6;
}

} // namespace engview_page_detail

int engview_header_rows(void)
{
    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        return dsg_st.opcase == 0 ? 23 : 20;
    case DSG_KIND_DIFFUSER:
        return (dsg_st.layoutflags & 0x01) ? 13 : 17;
    case DSG_KIND_PANEL:
        return dsg_st.panel_value > 0.05f ? 24 : 10;
    default:
        return 12;
    }
}

int engview_header_height(void)
{
    // 23 rows give 24 x 40 = 960, or 25 x 40 = 1000 with zunt_series set.
    return (engview_header_rows() + (dsg_st.zunt_series ? 2 : 1)) * 40;
}

int engview_view_font_height(double length, double width, double height, const double viewdir[3])
{
    using engview_page_detail::along;
    double b = std::fmax(length, width);
    if (along(viewdir, 1))
        b = width;
    else if (along(viewdir, 0))
        b = length;
    // The test amounts to 0.62 b > height, choosing whether breadth or height sets the size. A 6 x
    // 4 x 3 room seen obliquely has 6 > 5.28, giving 6000 / 45 = 133; seen along axis 1, b is 4
    // and 4 < 4.52, giving 3000 / 25 = 120.
    return b > 0.38 * b + height ? static_cast<int>(b * 1000.0 / 45.0) : static_cast<int>(height * 1000.0 / 25.0);
}

int engview_eto_y(int header_height)
{
    // A band of 960 gives 505; one of 520 would give 285 and is raised to 400.
    return std::max(400, static_cast<int>(header_height * 0.5 + 25));
}

void dsg_block_set_dc_modes(ombr_methoddatatype* block)
{
    for (HDC dc : block->dc) {
        // Empty slots are skipped, yet the page size below is set even when no context exists.
        if (!dc)
            continue;
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetBkMode(dc, TRANSPARENT);
    }
    block->picwidth = ENGVIEW_PAGE_WIDTH;
    block->picheight = ENGVIEW_PAGE_HEIGHT;
}

qd_handle_type* engview_qd_create(HWND)
{
    const int h = engview_header_height();
    return qd_create_without_wnd(0, h, ENGVIEW_PAGE_WIDTH, ENGVIEW_PAGE_HEIGHT - h);
}

void engview_tools(qd_handle_type* qd)
{
    for (const auto& p : engview_page_detail::kPens)
        qd_create_pen(qd, p.slot, p.style, p.width, p.red, p.green, p.blue);
    // The jet dashes draw with these slots; left at 0 they named no pen and
    // took whichever pen the drawing had selected last.
    for (int i = 0; i < 3; ++i)
        dsg_st.jetpens[i] = static_cast<int16_t>(7 + i);
    const loc_roomtype& room = dsg_st.locroom;
    const int d = engview_view_font_height(room.length, room.width, room.height, dsg_st.viewdir);
    dsg_st.textheight = static_cast<int16_t>(d);
    qd_create_font(qd, 1, d, 128, 0, 128);
    qafont_check("JET_TBT", "Arial", "", 25, 0, 0, 0, 0, 0);
    qafont_check("JET_TBT_B", "Arial", "B", 25, 0, 0, 0, 0, 0);
    qafont_check("JET_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
    qapen_check("JET_TB1", 0, 2, 0, 0, 0);
    qapen_check("JET_TB2", 0, 4, 0, 0, 0);
}

void engview_qd_limits(qd_handle_type* qd)
{
    const int h = engview_header_height();
    // This must remain the same rectangle as in engview_qd_create, or the limits and the drawing
    // part.
    qd_limits_set(qd, 0, h, ENGVIEW_PAGE_WIDTH, ENGVIEW_PAGE_HEIGHT - h);
}

void engview_eto_mark(HDC dc, int x, int y)
{
    wchar_t text[128];
    qlg_copy_wsz_def(text, ENGVIEW_ETO_TEXT_ID, 128, "ETO Product");
    char language[32];
    qlg_copy_def(language, 12, sizeof language, "ANSI");
    // Escapement and orientation are in tenths of a degree, so the text is turned by 30 degrees.
    HFONT font = CreateFontW(-200, 0, -300, -300, FW_BOLD, 0, 0, 0,
                             static_cast<DWORD>(qafont_get_charsetID(language)), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    HGDIOBJ previous = SelectObject(dc, font);
    const COLORREF colour = SetTextColor(dc, static_cast<COLORREF>(15589829));
    const UINT align = SetTextAlign(dc, 30);
    TextOutW(dc, x, y, text, static_cast<int>(wcslen(text)));
    SetTextAlign(dc, align);
    SetTextColor(dc, colour);
    // The font has to be deselected before it is deleted, as GDI does not delete an object still
    // selected into a context.
    SelectObject(dc, previous);
    DeleteObject(font);
}
