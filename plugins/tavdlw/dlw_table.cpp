/*
 * Turns a product's flow data into rows of eight band values and draws them as a framed table.
 * Loading fills the title, note, rows and side text in dlw_state; drawing reads them back together
 * with the device context that the caller put there. A row's position doubles as a marker:
 * DLW_NO_POSITION in the rows means a table without a position column, which changes the column
 * width and left edge of the bands. The fonts and pens named here must have been created before
 * drawing.
 */
#include "dlw_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "db/qtd_database.h"
#include "dlw_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "gwshown.h"
#include "gwstate.h"
#include "language/qlg_texts.h"
#include "plg_product.h"
#include "plg_title.h"
#include "units/qa_units.h"

dlw_statetype dlw_state;

namespace dlw_table_detail {

const int16_t kAttributeNote = 1504;
const int32_t kAttenuationText = 20208;
const int kFrequencyUnit = 25;
// In the order of dlw_rowtype::db, as one index serves both the heading and the values.
const char* const kBandNames[QPCA_BANDS] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000"};

// Every text of the table is recorded as it is handed to drawing.
void textAt(HDC dc, int x, int y, const char* text)
{
    gwshown_record("drawn", text);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void line(HDC dc, int x1, int y1, int x2, int y2, const char* pen)
{
    qa_drawline(dc, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                static_cast<int16_t>(y2), pen);
}

bool hasPositions()
{
    // Rows come either from the single spectrum, without a position, or from the positioned list,
    // so one row with a position decides for the whole table.
    return std::any_of(dlw_state.table, dlw_state.table + dlw_state.rows,
                       [](const dlw_rowtype& row) { return row.position > DLW_NO_POSITION; });
}

void setSideText()
{
    char side[DLW_TEXT_SIZE] = "";
    // The separator is added only when there is a side text, giving "Tulo / Vaimennus" or the
    // attenuation text alone. The last argument of strncat is the room left less the terminating
    // zero.
    if (plg_side_text(side, sizeof side, dlw_state.family, dlw_state.flowdirection))
        std::strncat(side, " / ", sizeof side - std::strlen(side) - 1);
    char attenuation[DLW_TEXT_SIZE];
    qlg_copy_def(attenuation, kAttenuationText, sizeof attenuation, "Attenuation");
    std::snprintf(dlw_state.sidetext, sizeof dlw_state.sidetext, "%s%s", side, attenuation);
}

} // namespace dlw_table_detail

int16_t dlw_rows_from_flowdata(const qpca_flowdatatype* fd)
{
    // Rows of an earlier call are wiped and marked as having no position, so nothing stale remains
    // beyond the new row count.
    std::memset(dlw_state.table, 0, sizeof dlw_state.table);
    for (dlw_rowtype& row : dlw_state.table)
        row.position = DLW_NO_POSITION;
    dlw_state.rows = 0;
    // A single spectrum takes precedence: positioned rows are ignored even when the record has
    // both.
    if (fd->nsoundcorr > 0) {
        for (int b = 0; b < QPCA_BANDS; ++b)
            dlw_state.table[0].db[b] = fd->soundcorr[b];
        dlw_state.rows = 1;
        return 1;
    }
    // The count comes from the record, so it is held to the size of the array: a negative count
    // gives no rows, and one that is too large stops at the last element.
    const int count = std::clamp<int>(fd->ncorrbyvalue, 0, QPCA_MAX_CORRECTIONS_BY_VALUE);
    for (int r = 0; r < count && r < DLW_MAX_ROWS; ++r) {
        qpca_corrbyvaluetype item;
        std::memcpy(&item, &fd->corrbyvalue[r], sizeof item);
        dlw_state.table[r].position = item.key;
        for (int b = 0; b < QPCA_BANDS; ++b)
            dlw_state.table[r].db[b] = item.db[b];
        ++dlw_state.rows;
    }
    return dlw_state.rows;
}

int16_t dlw_load_product(void)
{
    // Has to live until the note is read below, which uses the same record set.
    qpbe_scopedset records;
    const int16_t handle = qtd_gethandle();
    auto fd = std::make_unique<qpca_flowdatatype>();
    const int16_t found = plg_find_flowdata(records, handle, dlw_state.family, dlw_state.code, dlw_state.subcode,
                                            dlw_state.params, dlw_state.subparams, 0, fd.get());
    // Passed on unchanged, so that the caller can tell a plenum blowing the other way (-19998)
    // from missing data (-1).
    if (found != 0)
        return found;
    plg_table_title(dlw_state.title, sizeof dlw_state.title, fd->name, dlw_state.code, dlw_state.family,
                    fd->direction);
    plg_text_attribute(records.set, handle, dlw_table_detail::kAttributeNote, dlw_state.note, sizeof dlw_state.note);
    if (dlw_rows_from_flowdata(fd.get()) == 0)
        return -1;
    // Must be set before the side text, which is chosen by the direction.
    dlw_state.flowdirection = fd->direction;
    dlw_table_detail::setSideText();
    return 0;
}

void dlw_draw_table(void)
{
    using namespace dlw_table_detail;
    if (dlw_state.rows <= 0)
        return;
    HDC dc = dlw_state.dc;
    const int rows = dlw_state.rows;
    const int f = qafont_Hmm10("DLWT_TBT");
    // The row pitch: text height plus 15. With a height of 25 it is 40, so one row gives a picture
    // 40 x 6 + 50 = 290 high and three rows give 370.
    const int g = f + 15;
    dlw_state.picwidth = 1000;
    dlw_state.picheight = static_cast<int16_t>(g * (rows + 5) + 50);
    // Anisotropic mapping leaves the scale to the extents of the device context; only the origin
    // is set here.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    SetWindowOrgEx(dc, 0, 0, nullptr);

    const bool positions = hasPositions();
    // Whole-number division: nine columns are 105 wide, eight are 118. The remainder, 5 or 6
    // units, widens the last band column up to the frame at 975.
    const int column = positions ? 950 / 9 : 950 / 8;
    const int r = positions ? 25 + column : 25;
    const int xm = r + (975 - r) / 2;
    const int yEnd = 25 + g * (rows + 5);

    // The title kept 10 units clear of the 950-wide frame on either side.
    plg_draw_title(dc, 500, 27, 930, dlw_state.title, "DLWT_TBH");

    qafont_select(dc, "DLWT_VER");
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    textAt(dc, 35, 2 * g + 20, dlw_state.sidetext);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    textAt(dc, 965, 2 * g + 20, dlw_state.note);

    // The delta, its L and the unit laid out as one label centred on the
    // bands: drawn apart, each centred on a fixed point, they ran together.
    qa_drawlabel_placed(dc, xm, 2 * g + 30, "@dL dB", "DLWT_TBT", "DLWT_TIX", TA_CENTER | TA_TOP);
    qafont_select(dc, "DLWT_TBT");
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    char f_text[40], unit[40] = "", frequency[80];
    qlg_copy_def(f_text, 20202, sizeof f_text, "f");
    unit_get_label(kFrequencyUnit, unit);
    std::snprintf(frequency, sizeof frequency, "%s %s", f_text, unit);
    textAt(dc, xm, 3 * g + 30, frequency);
    char a[40] = "";
    qlg_copy_def(a, 20206, sizeof a, "a");
    // An empty symbol text leaves the heading of the position column blank.
    if (positions && a[0] != '\0')
        textAt(dc, 25 + column / 2, 4 * g + 30, a);
    for (int b = 0; b < QPCA_BANDS; ++b)
        textAt(dc, r + b * column + column / 2, 4 * g + 30, kBandNames[b]);

    line(dc, 25, 2 * g + 25, 975, 2 * g + 25, "DLWT_TB2");
    line(dc, 25, 5 * g + 25, 975, 5 * g + 25, "DLWT_TB2");
    // The lines between the heading rows start at r, so the position column has one undivided
    // heading cell.
    line(dc, r, 3 * g + 25, 975, 3 * g + 25, "DLWT_TB1");
    line(dc, r, 4 * g + 25, 975, 4 * g + 25, "DLWT_TB1");

    qafont_select(dc, "DLWT_TBT");
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int m = 0; m < rows; ++m) {
        const dlw_rowtype& row = dlw_state.table[m];
        // Texts start 5 units below the line above them: the first row at 5g + 30 under the line
        // at 5g + 25.
        const int y = 5 * g + 30 + m * g;
        char text[32];
        if (positions) {
            std::snprintf(text, sizeof text, "%3.1f", row.position);
            textAt(dc, 25 + column / 2, y, text);
        }
        for (int b = 0; b < QPCA_BANDS; ++b) {
            // A value of 0 or less is left blank in the 63 and 8000 Hz columns only; in the inner
            // bands a 0 is printed.
            const bool edge = b == 0 || b == QPCA_BANDS - 1;
            if (edge && row.db[b] <= 0)
                continue;
            std::snprintf(text, sizeof text, "%d", row.db[b]);
            textAt(dc, r + b * column + column / 2, y, text);
        }
        // The last row gets no line of its own, because the frame closes it at yEnd.
        if (m + 1 < rows)
            line(dc, 25, 6 * g + 25 + m * g, 975, 6 * g + 25 + m * g, "DLWT_TB1");
    }
    if (positions)
        line(dc, r, 2 * g + 25, r, yEnd, "DLWT_TB1");
    for (int b = 1; b < QPCA_BANDS; ++b)
        line(dc, r + b * column, 4 * g + 25, r + b * column, yEnd, "DLWT_TB1");
    // The rectangle takes no pen name, so the thick pen is selected beforehand.
    qapen_select(dc, "DLWT_TB2");
    gwdraw_rect(dc, 25, 25, 975, yEnd);
}
