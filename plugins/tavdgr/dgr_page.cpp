/*
 * Prepares the drawing surface and the axes frame, all in dgr_state. dgr_page maps page units onto
 * the device context, dgr_layout derives margins from the font heights and the extra scales, and
 * dgr_axes_setup replaces the layout's placeholder ranges with those of the product. The layout
 * stores the chosen scales in the axes, where dgr_page reads them for a bare pane.
 */
#include "dgr_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "dgr_axes.h"
#include "dgr_dpdiagram.h"
#include "dgr_state.h"
#include "dgr_styles.h"
#include "fonts/qafont.h"
#include "units/qa_units.h"

namespace dgr_page_detail {

const int kUnitAirflow = 12, kUnitPressure = 10, kUnitVelocity = 19;
// The height of the grid's labels (font "DPDG_X") in page units.
const double kLabelHeight = 22.0;

bool hasNote()
{
    return dgr_state.productnote[0] != L'\0';
}

// Both choices require that the x axis is not already a velocity axis; the family list is tested
// before the beam case.
int16_t defaultScales()
{
    const std::string_view family(dgr_state.family);
    const bool velocityFamily =
        family == "NEK" || family == "MUZ" || family == "QEW" || family == "QEJ" || family == "ZUV";
    if (!dgr_state.velocityaxis && velocityFamily)
        return DGR_SCALE_VELOCITY;
    if (dgr_state.beam && !dgr_state.velocityaxis && !dgr_state.boostpictures)
        return DGR_SCALE_MINMAX;
    return 0;
}

// The scale that brings the labels (the grid's font, 22 units) to the
// height of the font of the dialog that holds the pane, for a pane mapped
// onto the window extent's height; 0 without such a dialog font.
float dialogFontScale(HDC dc, int windowHeight)
{
    HWND dialog = dgr_state.parent ? GetParent(dgr_state.parent) : nullptr;
    HFONT font = dialog ? reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)) : nullptr;
    LOGFONTW face{};
    SIZE pane{};
    if (!font || GetObjectW(font, sizeof face, &face) == 0 || face.lfHeight == 0 || !GetViewportExtEx(dc, &pane) ||
        pane.cy <= 0 || windowHeight <= 0)
        return 0.0f;
    // lfHeight is negative for a character height and positive for a cell height, so its size
    // alone counts. For 16 pixels, a window height of 640 and a pane of 320, one pixel is 2 units:
    // 32 / 22 gives a scale of about 1.45.
    const double pixels = std::abs(face.lfHeight);
    return static_cast<float>(pixels * windowHeight / pane.cy / kLabelHeight);
}

} // namespace dgr_page_detail

void dgr_page(void)
{
    const int width = 1000;
    int height = 1000;
    if (dgr_state.lpaoverairflow)
        height = 750;
    else if (dgr_state.openingdiagram)
        height = 1080;
    else if (dgr_page_detail::hasNote())
        height = 1060;
    // dgr_write_operating_point hands this size back to the caller in the block.
    dgr_state.picwidth = static_cast<int16_t>(width);
    dgr_state.picheight = static_cast<int16_t>(height);
    HDC dc = dgr_state.dc;
    // The mode must be set before the extents, since Windows ignores extent calls in its fixed
    // mapping modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    if (!dgr_state.bare) {
        // One unit a pixel of the picture the host saves at the reported
        // size, whatever mode its memory picture was in (a plain one maps
        // the page into a single pixel otherwise).
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, width, height, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, width, height, nullptr);
        return;
    }
    // The window origin puts this page point at the pane's corner, so the page margins left of and
    // above it fall outside.
    POINT origin{80, 300};
    if (dgr_state.throwgiven)
        origin = POINT{80, 250};
    else if (dgr_state.openingdiagram)
        origin = POINT{80, 320};
    // A velocity scale leaves 50 units more in view, 690 instead of 640 for a page height of 1000.
    // The flag is the one dgr_layout stored.
    const bool velocity = (dgr_state.axes.extrascales & DGR_SCALE_VELOCITY) && !dgr_state.openingdiagram;
    const int windowHeight = height - (velocity ? 310 : 360);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    SetWindowExtEx(dc, width - 240, windowHeight, nullptr);
    // The pane's owner may stretch the diagram to any pane: its labels keep
    // the dialog's font size.
    dgr_state.barefonts = dgr_page_detail::dialogFontScale(dc, windowHeight);
    // The styles are built again because the font scale has just changed; a scale of 0 leaves them
    // alone.
    if (dgr_state.barefonts > 0.0f)
        dgr_styles();
}

void dgr_axes_names(void)
{
    dgr_axestype& a = dgr_state.axes;
    wchar_t unit[DGR_NAME_SIZE] = L"";
    if (dgr_state.velocityaxis) {
        // This call is given the buffer size in bytes, while swprintf below counts wide
        // characters.
        unit_get_label_wsz(dgr_page_detail::kUnitVelocity, unit, sizeof unit);
        std::swprintf(a.xname, DGR_NAME_SIZE, L"v %ls", unit);
    } else {
        unit_get_label_wsz(dgr_page_detail::kUnitAirflow, unit, sizeof unit);
        std::swprintf(a.xname, DGR_NAME_SIZE, dgr_state.throwgiven ? L"qv [%ls]" : L"qv %ls", unit);
    }
    a.xdecimalsflag = dgr_state.velocityaxis ? 1 : 0;
    const char* yname = "@dp@bst";
    // A measurement takes precedence over the pressure kind.
    if (dgr_state.measurement != 0)
        yname = "@dp@bm";
    else if (dgr_state.pressurekind != 0)
        yname = "@dp@btot";
    std::snprintf(a.yname, sizeof a.yname, "%s", yname);
    char pressure[DGR_NAME_SIZE] = "";
    unit_get_label(dgr_page_detail::kUnitPressure, pressure);
    std::snprintf(a.yunit, sizeof a.yunit, dgr_state.throwgiven ? "[%s]" : "%s", pressure);
}

void dgr_layout(int width, int height, bool lpaoverairflow, int16_t extrascales)
{
    dgr_axestype& a = dgr_state.axes;
    a.left = 0;
    a.top = 0;
    a.right = 1;
    a.bottom = 1;
    dgr_axes_set_log(&a, 1, 1, 100, 100);
    // The names must be in place before the margin below measures their length.
    dgr_axes_names();

    const int y = qafont_Hmm10("DPDG_Y"), yn = qafont_Hmm10("DPDG_YN");
    const int x = qafont_Hmm10("DPDG_X"), xn = qafont_Hmm10("DPDG_XN"), tbt = qafont_Hmm10("DPDG_TBT");
    const int longer = static_cast<int>(std::max(std::strlen(a.yname), std::strlen(a.yunit)));
    a.yfontheight = static_cast<int16_t>(y);
    // Allows half the name font's height per character of the longer text: y 22, yn 20 and 7
    // characters give 29 + 20 + 70 = 119.
    a.ynamemargin = static_cast<int16_t>(y * 4 / 3 + 20 + longer * yn / 2);
    a.xlabelgap = 10;
    a.ylabelgap = 10;

    int16_t scales = 0;
    // An explicit choice replaces the family default entirely, and the LpA diagram gets no extra
    // scales.
    if (!lpaoverairflow)
        scales = extrascales != 0 ? extrascales : dgr_page_detail::defaultScales();
    a.extrascales = scales;
    const bool secondAxis = (scales & (DGR_SCALE_VELOCITY | DGR_SCALE_DM3S | DGR_SCALE_M3H)) != 0;
    const int row = secondAxis || dgr_page_detail::hasNote() ? 10 + x : 10 + 2 * x;
    a.rowheight = static_cast<int16_t>(row);

    const int left = lpaoverairflow ? width / 6 : width / 4;
    int top = 7 * tbt + 130 + 2 * x;
    int bottom = height - row - xn - 10;
    // Extra axes need room under the frame, and velocity wins over the two flow scales. With
    // height 1000, row 32 and xn 24, the velocity case gives 1000 - 128 - 24 - 10 = 838.
    if (scales & DGR_SCALE_VELOCITY)
        bottom = height - 4 * row - xn - 10;
    else if (scales & (DGR_SCALE_DM3S | DGR_SCALE_M3H))
        bottom = height - 5 * row - xn - 10;
    if (scales & DGR_SCALE_ROOM)
        bottom -= row;
    if (scales & DGR_SCALE_THROW)
        top += row;
    a.left = static_cast<int16_t>(left);
    a.right = static_cast<int16_t>(width - left - (dgr_state.throwgiven ? 75 : 0));
    a.top = static_cast<int16_t>(top);
    a.bottom = static_cast<int16_t>(bottom);
    // Repeated now that the frame is final; the first call saw a frame of 1 by 1.
    dgr_axes_set_log(&a, 1, 1, 100, 100);
}

void dgr_axes_setup(void)
{
    dgr_axestype& a = dgr_state.axes;
    std::snprintf(a.title, sizeof a.title, "%s", dgr_state.name);
    dgr_axes_names();
    // Measurements use a fixed pressure range of 5 to 300 and replace the product name in the
    // title; without k points the title kind is 4. Range starts must be above zero on logarithmic
    // axes.
    if (dgr_state.measurement != 0) {
        dgr_axes_set_log(&a, dgr_state.qvmin, 5, dgr_state.qvmax, 300);
        const int16_t kind = dgr_state.kpoints > 0 ? dgr_state.measurement : 4;
        dgr_dpm_title(kind, dgr_state.size2, a.title, sizeof a.title);
    }
    else
        dgr_axes_set_log(&a, dgr_state.qvmin, dgr_state.dpmin, dgr_state.qvmax, dgr_state.dpmax);
}
