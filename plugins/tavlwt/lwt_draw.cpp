/*
 * Draws the finished rows of lwt_state as a table with a title box, a three-line column heading
 * and a line per row, on a page 1000 units wide. lwt_draw_table derives a Layout from the font
 * height and from whether a row has a position, then hands it to drawHeader and drawRows, which
 * place their cells and texts from those same numbers. Fonts and pens are selected by name and
 * have to exist beforehand. The rows must already be built, because the work here is unit
 * conversion, formatting and placement.
 */
#include "lwt_draw.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "gwshown.h"
#include "language/qlg_texts.h"
#include "lwt_state.h"
#include "plg_nozzle.h"
#include "plg_title.h"
#include "units/qa_units.h"

namespace lwt_draw_detail {

const int kUnitSystemUs = 4;
// Room kept between the title and the frame on either side.
const int kTitleMargin = 10;
const char* const kBandNames[QPCA_BANDS] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000"};

// Every text of the table is recorded as it is handed to drawing.
void textAt(HDC dc, int x, int y, const char* text, UINT align)
{
    gwshown_record("drawn", text);
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void line(HDC dc, int x1, int y1, int x2, int y2, const char* pen)
{
    // The casts narrow to 16 bits, so coordinates have to stay below 32768.
    qa_drawline(dc, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                static_cast<int16_t>(y2), pen);
}

void grid(HDC dc, int x, int y, int w, int v, int rows, int columns, const char* inner, const char* frame)
{
    qa_drawtable(dc, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                 static_cast<int16_t>(v), static_cast<int16_t>(rows), static_cast<int16_t>(columns), inner, frame);
}

std::string text(int32_t number, const char* fallback)
{
    char buffer[80];
    qlg_copy_def(buffer, number, sizeof buffer, fallback);
    return buffer;
}

// Measures shared by the heading and the rows: f is the font height, r the row height, c the width
// of a value cell, b that of a band cell, x the left edge, and a tells whether a position column
// stands in front. With that column b shrinks to 0.875 * c, so 6 * c + 8 * b stays close to the 13
// * c of the plain table.
struct Layout {
    int f, r, c, b, x;
    bool a;
    int valueColumns() const { return a ? 6 : 5; }
    int bandsLeft() const { return x + valueColumns() * c; }
    int width() const { return a ? 6 * c + 8 * b : 13 * c; }
};

void drawHeader(HDC dc, const Layout& l)
{
    grid(dc, l.x, 25, l.width(), 2 * l.r, 1, 1, "LWTA_TB2", "LWTA_TB2");
    plg_draw_title(dc, l.x + l.width() / 2, 32, l.width() - 2 * kTitleMargin, lwt_state.title, "LWTA_TBH");
    qafont_select(dc, "LWTA_VER");
    textAt(dc, l.x + 10, 20 + 2 * l.r, lwt_state.sidetext, TA_LEFT | TA_BOTTOM);
    textAt(dc, l.x + 13 * l.c - 20, 20 + 2 * l.r, lwt_state.note, TA_RIGHT | TA_BOTTOM);
    if (lwt_state.nozzletext[0] != '\0') {
        // The diagram plug-in makes this font; without it the text stays in "LWTA_VER".
        qafont_select(dc, "DPDG_VER");
        textAt(dc, l.x + l.width() / 2, 20 + 2 * l.r, lwt_state.nozzletext, TA_CENTER | TA_BOTTOM);
    }

    // These cells are 3 * r high and span the three heading lines; title, second line and unit are
    // written r apart inside them.
    grid(dc, l.x, 2 * l.r + 25, l.c, 3 * l.r, 1, l.valueColumns(), "LWTA_TB1", "LWTA_TB2");
    qafont_select(dc, "LWTA_TBT");
    const int y = 3 * l.r + 30;
    int column = l.x;
    // The position column moves the other headings one cell to the right. drawRows makes the same
    // shift through its variable left, and the two must agree.
    if (l.a) {
        textAt(dc, column + l.c / 2, y, "a", TA_CENTER | TA_TOP);
        column += l.c;
    }
    const std::string first = lwt_state.velocity ? text(20116, "v") : text(20102, "qv");
    textAt(dc, column + l.c / 2, y, first.c_str(), TA_CENTER | TA_TOP);
    char lpa[40] = "";
    unit_get_label(28, lpa);
    const std::string titles[] = {text(20104, "@dp@bst"), text(20106, "@dp@btot"), lpa, text(20110, "NR/")};
    // Title i belongs to cell i + 1, since the first cell already holds the airflow or velocity
    // title.
    for (int i = 0; i < 4; ++i) {
        gwshown_record("drawn", titles[i].c_str());
        qa_drawlabel(dc, column + (i + 1) * l.c + 20, y, titles[i].c_str(), "LWTA_TBT", "LWTA_TIX", TA_LEFT | TA_TOP);
    }
    // textAt writes in whatever font is current, so the table font is selected again after the
    // label calls.
    qafont_select(dc, "LWTA_TBT");
    textAt(dc, column + 4 * l.c + 20, 4 * l.r + 30, text(20118, "NC").c_str(), TA_LEFT | TA_TOP);
    char airflow[40] = "", pressure[40] = "";
    if (lwt_state.velocity)
        std::snprintf(airflow, sizeof airflow, "m/s");
    else
        unit_get_label(12, airflow);
    unit_get_label(10, pressure);
    const char* units[] = {airflow, pressure, pressure, "dB(A)"};
    for (int i = 0; i < 4; ++i)
        qa_drawlabelw_placed(dc, column + i * l.c + l.c / 2, 4 * l.r + 30, units[i], "LWTA_TBT", "LWTA_TIX",
                             TA_CENTER | TA_TOP);

    const int bx = l.bandsLeft();
    grid(dc, bx, 2 * l.r + 25, 8 * l.b, l.r, 1, 1, "LWTA_TB1", "LWTA_TB1");
    grid(dc, bx, 4 * l.r + 25, l.b, l.r, 1, 8, "LWTA_TB1", "LWTA_TB1");
    // The thick frame comes after the two thin grids, so that it covers their outer lines.
    grid(dc, bx, 2 * l.r + 25, 8 * l.b, 3 * l.r, 1, 1, "LWTA_TB2", "LWTA_TB2");
    char band[80], frequency[80], unit[40] = "";
    std::snprintf(band, sizeof band, "%s %s", text(20112, "L@bw@@").c_str(), "dB");
    gwshown_record("drawn", band);
    qa_drawlabel_placed(dc, bx + 4 * l.b, 2 * l.r + 30, band, "LWTA_TBT", "LWTA_TIX", TA_CENTER | TA_TOP);
    unit_get_label(25, unit);
    std::snprintf(frequency, sizeof frequency, "%s%s", text(20114, "f").c_str(), unit);
    qafont_select(dc, "LWTA_TBT");
    textAt(dc, bx + 4 * l.b, 3 * l.r + 30, frequency, TA_CENTER | TA_TOP);
    // A band name stands 20 units into its cell; one too wide for that (the
    // four digits in the narrower cells beside the "a" column) is centred.
    const int16_t height = qafont_Hmm10("LWTA_TBT");
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const int width = qafont_cxpix_arial(kBandNames[b], height);
        // For l.b = 65 the limit is 60: a name 40 wide keeps the inset of 20, one 50 wide is
        // centred at (65 - 50) / 2 = 7, and one wider than the cell starts at 0 instead of running
        // out to the left.
        const int inset = 20 + width <= l.b - 5 ? 20 : std::max(0, (l.b - width) / 2);
        textAt(dc, bx + b * l.b + inset, 4 * l.r + 30, kBandNames[b], TA_LEFT | TA_TOP);
    }
}

void drawRows(HDC dc, const Layout& l)
{
    const int rows = lwt_state.nrows;
    grid(dc, l.x, 5 * l.r + 25, l.c, l.r, rows, l.valueColumns(), "LWTA_TB1", "LWTA_TB2");
    grid(dc, l.bandsLeft(), 5 * l.r + 25, l.b, l.r, rows, 8, "LWTA_TB1", "LWTA_TB2");
    const bool us = unit_get_system() == kUnitSystemUs;
    const int decimals = us ? 2 : 0;
    const int left = l.x + (l.a ? l.c : 0);
    std::vector<std::pair<int, float>> noted;
    float last = LWT_NO_POSITION;
    qafont_select(dc, "LWTA_TBT");
    for (int m = 0; m < rows; ++m) {
        const lwt_rowtype& row = lwt_state.rows[m];
        const int y = 5 * l.r + 30 + m * l.r;
        // A level lower than the one before is taken as the start of a new group: 25, 30, 35, 40,
        // 25 gets a thick line above the fifth row. Text starts 5 units below the top of its cell,
        // so y - 5 is the cell border.
        if (m > 0 && lwt_state.rows[m - 1].lpa > row.lpa)
            line(dc, l.x, y - 5, l.x + l.width(), y - 5, "LWTA_TB2");
        char value[40];
        // A velocity gets no decimals in the US system and two otherwise, the reverse of the
        // pressures below.
        if (lwt_state.velocity)
            std::snprintf(value, sizeof value, "%4.*f", us ? 0 : 2, v_tr(9, row.airflow, 0));
        else
            std::snprintf(value, sizeof value, "%4.0f", v_tr(0, row.airflow, 0));
        textAt(dc, left + 20, y, value, TA_LEFT | TA_TOP);
        std::snprintf(value, sizeof value, "%4.*f", decimals, v_tr(3, row.staticpressure, 0));
        textAt(dc, left + l.c + 20, y, value, TA_LEFT | TA_TOP);
        std::snprintf(value, sizeof value, "%4.*f", decimals, v_tr(3, row.shownpressure, 0));
        textAt(dc, left + 2 * l.c + 20, y, value, TA_LEFT | TA_TOP);
        std::snprintf(value, sizeof value, "%4.0f", row.lpa);
        textAt(dc, left + 3 * l.c + 20, y, value, TA_LEFT | TA_TOP);
        std::snprintf(value, sizeof value, "%2.0f/%2.0f", row.nr, row.nc);
        textAt(dc, left + 4 * l.c + 10, y, value, TA_LEFT | TA_TOP);
        for (int b = 0; b < QPCA_BANDS; ++b) {
            // A hidden first or last band leaves its cell empty; the column and its heading
            // remain.
            if ((b == 0 && !lwt_state.show63) || (b == QPCA_BANDS - 1 && !lwt_state.show8k))
                continue;
            std::snprintf(value, sizeof value, "%2.0f", row.lw[b]);
            textAt(dc, l.bandsLeft() + b * l.b + 20, y, value, TA_LEFT | TA_TOP);
        }
        // A position is noted where it changes, so a run of rows sharing one position shows it
        // once, beside the first of them. A change to LWT_NO_POSITION is noted too, so the same
        // position coming back later is printed again.
        if (std::fabs(row.position - last) > 0.01f) {
            noted.emplace_back(y, row.position);
            last = row.position;
        }
    }
    float lo = 1e9f, hi = -1e9f;
    for (const auto& n : noted)
        if (n.second > LWT_NO_POSITION) {
            lo = std::min(lo, std::fabs(n.second));
            hi = std::max(hi, std::fabs(n.second));
        }
    // A spread above 1.5 rounds the positions to whole numbers: between 0 and 45 a 22.5 prints as
    // 23.0, while between 0 and 1 a 0.5 stays 0.5. With no position noted, hi - lo is hugely
    // negative and whole is false.
    const bool whole = hi - lo > 1.5f;
    for (const auto& n : noted) {
        if (n.second <= LWT_NO_POSITION)
            continue;
        char value[40];
        std::snprintf(value, sizeof value, "%0.1f", whole ? std::round(n.second) : n.second);
        textAt(dc, l.x + l.c / 2, n.first, value, TA_CENTER | TA_TOP);
    }
}

} // namespace lwt_draw_detail

void lwt_draw_table(void)
{
    using namespace lwt_draw_detail;
    // Leaving here skips the page set-up as well, so picwidth and picheight keep the zeros that
    // ombr_entry gave them.
    if (lwt_state.nrows <= 0)
        return;
    HDC dc = lwt_state.dc;
    Layout l{};
    l.f = qafont_Hmm10("LWTA_TBT");
    l.r = l.f + 15;
    // Dividing before multiplying makes c a multiple of 5. For f = 25: r = 40, c = 15 * 5 = 75, b
    // = 75 or, beside a position column, 65 (65.625 cut off), and x = (1000 - 975) / 2 = 12.
    l.c = (l.f * 6 / 10) * 5;
    // One row with a position is enough to give the whole table the extra column.
    l.a = std::any_of(lwt_state.rows, lwt_state.rows + lwt_state.nrows,
                      [](const lwt_rowtype& row) { return row.position > LWT_NO_POSITION; });
    l.b = l.a ? static_cast<int>(l.c * 0.875) : l.c;
    l.x = (1000 - 13 * l.c) / 2;
    lwt_state.picwidth = 1000;
    // The grid ends at r * (nrows + 5) + 25, so the sixth extra row height leaves r - 25 units of
    // margin at the bottom.
    lwt_state.picheight = static_cast<int16_t>(l.r * (lwt_state.nrows + 6));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // The stamp goes first so that heading and rows are painted over it; the transparent
    // background mode keeps their text from blanking out what lies behind.
    if (lwt_state.nozzletext[0] != '\0')
        plg_eto_stamp(dc, 13 * l.c / 2, lwt_state.picheight / 2 + 25, -150);
    drawHeader(dc, l);
    drawRows(dc, l);
}
