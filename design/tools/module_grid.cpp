// Unit module grid.
#include "tools/module_grid.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "entry/dsg_pending.h"
#include "entry/dsg_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "gwshown.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"
#include "varbuf/qa_varbuf.h"

namespace module_grid_detail {

// Splits a design's width and height into modules and draws them as a scaled grid with size labels
// and a framed header. module_grid_draw reads the sizes, gets the limits and a short text from the
// product's record set, lets module_divide do the split and hands the result to module_grid_paint.
// The painter works from its arguments alone and fits the grid into a fixed square box. A failed
// division or an absent device context draws nothing, and the method result is still 0.
constexpr int kBoxLeft = 50;
constexpr int kBoxTop = 50;
constexpr int kBoxSize = 1350;

void drawText(HDC dc, int x, int y, UINT align, const char* s)
{
    gwshown_record("drawn", s);
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(strlen(s)));
}

} // namespace module_grid_detail

void module_grid_limits(int16_t handle, const char* code, const char* params, module_limitstype* limits,
                        char* text)
{
    *limits = module_default_limits();
    text[0] = '\0';
    // The first class whose record set opens settles the result, even when it lacks one of the
    // attributes; "NEK" is tried only when "MUZ" does not open.
    for (const char* cls : {"MUZ", "NEK"}) {
        DsgRecordSet set;
        if (set.open(handle, cls, code, params) != 0)
            continue;
        // Read into a separate struct, so that a failed read leaves the defaults in limits
        // untouched.
        module_limitstype read{};
        if (qpdrecset_findatt(set.get(), handle, 3645, nullptr, &read, sizeof read) == 1)
            *limits = read;
        char found[64] = "";
        if (qpdrecset_findatt(set.get(), handle, 1504, nullptr, found, sizeof found) != 1)
            found[0] = '\0';
        dsg_unit_kind_text(cls, found, sizeof found);
        snprintf(text, 10, "%.9s", found);
        return;
    }
}

void module_grid_paint(HDC dc, const char* code, const char* text, const int16_t* widths, int32_t nwidths,
                       const int16_t* heights, int32_t nheights)
{
    using namespace module_grid_detail;
    long sumW = 0;
    long sumH = 0;
    for (int32_t i = 0; i < nwidths; ++i)
        sumW += widths[i];
    for (int32_t i = 0; i < nheights; ++i)
        sumH += heights[i];
    // Both sums are divisors below, so an empty or zero division must leave here.
    if (sumW <= 0 || sumH <= 0)
        return;
    qafont_check("MOD_TBT", "Arial", "", 50, 0, 0, 0, 0, 0);
    qafont_check("MOD_HDR", "Arial", "", 70, 0, 0, 0, 0, 0);
    qafont_check("MOD_VER", "Arial", "", 25, 0, 0, 0, 0, 0);
    qapen_check("MOD_TB1", PS_SOLID, 2, 0, 0, 0);
    qapen_check("MOD_TB2", PS_SOLID, 4, 0, 0, 0);
    const double e = kBoxSize / 9;
    const double h = 1.5 * e;
    // The left 150 units of the box are kept for the row labels and the top 225 for the header and
    // column labels, which leaves 1200 x 1125. For 2000 x 1000 mm, xs is 0.6 and ys 1.125; the
    // smaller one, 0.6, keeps the proportions and fits both directions.
    const double xs = (kBoxSize - e) / sumW;
    const double ys = (kBoxSize - h) / sumH;
    const double s = std::min(xs, ys);
    double x0 = kBoxLeft + e;
    const double y0 = kBoxTop + h;
    // When the height sets the scale, the grid is narrower than its space and is centred in it:
    // 1000 x 1500 mm gives s = 0.75, a width of 750 and x0 = 200 + 450 / 2 = 425.
    if (ys < xs)
        x0 += ((kBoxSize - e) - sumW * s) / 2;
    const int centre = static_cast<int>(x0 + sumW * s / 2);

    const double c = std::min(kBoxSize / 36.0, 40.0);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    qafont_select(dc, "MOD_HDR");
    drawText(dc, centre, static_cast<int>(kBoxTop + c / 3), TA_CENTER | TA_TOP, code);
    qa_drawtable(dc, static_cast<int16_t>(centre - 500), kBoxTop, 1000, static_cast<int16_t>(2.6 * c), 1, 1,
                 "MOD_TB2", "MOD_TB2");
    if (text != nullptr && text[0] != '\0') {
        qafont_select(dc, "MOD_VER");
        drawText(dc, centre + 490, static_cast<int>(kBoxTop + 2.5 * c), TA_RIGHT | TA_BOTTOM, text);
    }

    qafont_select(dc, "MOD_TBT");
    qapen_select(dc, "MOD_TB1");
    char number[16];
    double y = y0;
    for (int32_t r = 0; r < nheights; ++r) {
        const double rowH = heights[r] * s;
        snprintf(number, sizeof number, "%hd", heights[r]);
        drawText(dc, static_cast<int>(x0) - 10, static_cast<int>(y + rowH / 2) - 25,
                                 TA_RIGHT | TA_TOP, number);
        double x = x0;
        for (int32_t col = 0; col < nwidths; ++col) {
            const double colW = widths[col] * s;
            // Edges are cut to whole units from the running double position, so rounding errors do
            // not add up across the modules.
            Rectangle(dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + colW) - 1,
                      static_cast<int>(y + rowH) - 1);
            if (r == 0) {
                snprintf(number, sizeof number, "%hd", widths[col]);
                drawText(dc, static_cast<int>(x + colW / 2), static_cast<int>(y0) - 5,
                                         TA_CENTER | TA_BOTTOM, number);
            }
            x += colW;
        }
        y += rowH;
    }
    SelectObject(dc, oldBrush);
    SetBkMode(dc, oldMode);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

int16_t module_grid_draw(ombr_methoddatatype* block)
{
    int16_t width = 0;
    int16_t height = 0;
    qa_varbuf_find_sho(dsg_st.params, "W", &width);
    qa_varbuf_find_sho(dsg_st.params, "H", &height);
    module_limitstype limits;
    char text[10];
    module_grid_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &limits, text);
    int16_t widths[MODULE_MAX_COUNT];
    int16_t heights[MODULE_MAX_COUNT];
    int32_t nw = 0;
    int32_t nh = 0;
    // The painter needs at least one module each way and a device context; without them the
    // picture stays as it is.
    if (module_divide(&limits, width, height, widths, &nw, heights, &nh) == 0 && nw > 0 && nh > 0 &&
        block != nullptr && block->dc[0] != nullptr)
        module_grid_paint(block->dc[0], dsg_st.code, text, widths, nw, heights, nh);
    return 0;
}

int16_t dsg_unit_grid(ombr_methoddatatype* block)
{
    return module_grid_draw(block);
}
