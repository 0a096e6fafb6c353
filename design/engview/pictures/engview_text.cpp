// Texts of the engineering-view pages.
#include "engview/pictures/engview_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "engview/pictures/engview_values.h"
#include "entry/dsg_state.h"
#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "gwshown.h"
#include "language/qlg_texts.h"
#include "memo/qat_memo.h"
#include "searchcode/qpca_searchcode.h"
#include "units/qa_units.h"

namespace engview_text_detail {

constexpr int16_t kUnitSystemUs = 4;

// Appends without a size check: the text must be terminated and have UNIT_LABEL_SIZE bytes left.
// The callers ensure this by limiting the number to the buffer size less that amount.
void appendLabel(char* text, int property)
{
    char label[UNIT_LABEL_SIZE] = "";
    unit_get_label(property, label);
    std::strcat(text, " ");
    std::strcat(text, label);
}

// The product family is the beginning of the product code: the
// technical-data class of every active beam is NEJ, whatever its family.
bool familyIs(const char* family)
{
    return std::strncmp(dsg_st.code, family, 3) == 0;
}

} // namespace engview_text_detail

// With two decimals -0.004 prints as "-0.00" and loses its sign, while -0.5 stays "-0.50". The
// move by one character takes the terminator along.
void engview_fixed_text(char* text, size_t size, double value, int decimals)
{
    std::snprintf(text, size, "%0.*f", decimals, value);
    // A small negative value, or a zero with a sign, keeps no sign.
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1))
        std::memmove(text, text + 1, std::strlen(text));
}

// The text buffer must hold ENGVIEW_NUMBER_TEXT_SIZE bytes, as no size is passed. The value is
// converted to display units before it is rounded to the decimals.
void engview_number_text(char* text, float value, int decimals, int property, int with_label)
{
    engview_fixed_text(text, ENGVIEW_NUMBER_TEXT_SIZE - UNIT_LABEL_SIZE,
                       static_cast<double>(unit_trans(property, value, 0)), decimals);
    if (with_label)
        engview_text_detail::appendLabel(text, property);
}

void engview_velocity_text(float value, char* text)
{
    const bool us = unit_get_system() == engview_text_detail::kUnitSystemUs;
    const double step = us ? 5.0 : 0.05;
    const int decimals = us ? 0 : 2;
    const double shown = unit_trans(ENGVIEW_UNIT_VELOCITY, value, 0);
    // Rounds to the nearest step after conversion. With the 0.05 step, 0.13 gives 3 steps and
    // shows "~0.15"; 0.02 gives none and shows "<0.05".
    const double rounded = std::floor(shown / step + 0.5) * step;
    // The margin of 0.01 keeps a value of exactly one step out of this branch when floating point
    // puts it slightly below.
    if (rounded < step - 0.01)
        std::snprintf(text, ENGVIEW_NUMBER_TEXT_SIZE - UNIT_LABEL_SIZE, "<%0.*f", decimals, step);
    else
        std::snprintf(text, ENGVIEW_NUMBER_TEXT_SIZE - UNIT_LABEL_SIZE, "~%0.*f", decimals, rounded);
    engview_text_detail::appendLabel(text, ENGVIEW_UNIT_VELOCITY);
}

void engview_level_text(float level, int property, char* text)
{
    // Tested before the floor, so a level that is absent or zero shows a dash and not "< floor".
    if (level <= 0.0001f) {
        std::strcpy(text, "-");
        return;
    }
    const float lowest = dsg_st.lpa_floor;
    // A floor under 0.5 counts as unset. With a floor of 20, a level of 18 or of exactly 20 shows
    // as "< 20" with its unit.
    if (lowest >= 0.5f && level <= lowest) {
        char number[ENGVIEW_NUMBER_TEXT_SIZE];
        unit_set_sz(number, property, lowest, 1);
        std::snprintf(text, ENGVIEW_NUMBER_TEXT_SIZE, "< %s", number);
        return;
    }
    unit_set_sz(text, property, level, 1);
}

void engview_unit_level_text(float level, char* text)
{
    engview_level_text(level, ENGVIEW_UNIT_UNIT_LEVEL, text);
}

// Reads the shared page values, so room_level must be filled in before this is called.
void engview_room_level_text(char* text)
{
    engview_level_text(engview_values.room_level, ENGVIEW_UNIT_ROOM_LEVEL, text);
}

// The limits belong to the lower name: for the two families 50 is still normal, for the others 75
// is mid and 25 is off.
void engview_adjust_name(float value, char* text, int size)
{
    using engview_text_detail::familyIs;
    if (familyIs("QON") || familyIs("ZEW")) {
        if (value > 50.0f)
            qlg_copy_def(text, 20379, size, "#Boost");
        else
            qlg_copy_def(text, 20378, size, "#Normal");
    } else if (value > 75.0f) {
        qlg_copy_def(text, 20498, size, "#max");
    } else if (value > 25.0f) {
        qlg_copy_def(text, 20497, size, "#mid");
    } else {
        qlg_copy_def(text, 20496, size, "#off");
    }
}

// Tries heights from 50 downwards, one at a time, and stops at 10 even if the text is still too
// wide. The font is then set up under the given name, and the height is returned for placing the
// text.
int engview_fit_font(const char* name, const char* text, int width)
{
    int16_t height = 50;
    while (height > 10 && qafont_cxpix_arial(text, height) > width)
        --height;
    qafont_check(name, "Arial", "", height, 0, 0, 0, 0, 0);
    return height;
}

// A null dc draws nothing but still counts the rows, so the same call can measure the height of a
// text.
int engview_wrap_text(HDC dc, int x, int y, int step, const wchar_t* text, int width)
{
    qat_memoinfo info;
    qat_memoinfo_init_wc(&info, text, 0, static_cast<int16_t>(width));
    if (dc)
        gwshown_record_w("drawn", text);
    wchar_t row[512];
    int rows = 0;
    while (qat_getnextmemorow_wc(&info, row, 512)) {
        if (dc)
            TextOutW(dc, x, y + rows * step, row, static_cast<int>(std::wcslen(row)));
        ++rows;
    }
    return rows;
}

int engview_user_limit_warning(const dsg_userlimitstype* limits, int x, int y)
{
    // Cooling and heating have separate limit flags; only those of the current case call for the
    // warning.
    const int16_t flags = dsg_st.opcase == 0 ? limits->uss : limits->usw;
    if (flags == 0)
        return y;
    wchar_t text[256];
    qlg_copy_wsz_def(text, 24606, 256,
                     "Warning: User defined limits in use. Design values might be over recommended range!");
    const int step = engview_values.m.row_height / 2;
    HDC dc = engview_values.dc;
    // The red is for this warning only; the former colour is put back after the rows are drawn.
    COLORREF previous = dc ? SetTextColor(dc, RGB(255, 0, 0)) : 0;
    const int rows = engview_wrap_text(dc, x, y, step, text, ENGVIEW_WRAP_WIDTH);
    if (dc)
        SetTextColor(dc, previous);
    // The next free y below the warning. It advances without a dc too, so the layout is the same
    // when nothing is drawn.
    return y + rows * step;
}

void engview_label(HDC dc, int x, int y, const char* text, const char* font, UINT align, COLORREF colour)
{
    if (!dc || !text || !text[0])
        return;
    gwshown_record("drawn", text);
    // Text with mark-up goes to the label drawing, with "JET_VER" as its second font; the colour
    // argument has no effect on this path.
    if (std::strchr(text, '@')) {
        qa_drawlabel_placed(dc, x, y, text, font, "JET_VER", align);
        return;
    }
    qafont_select(dc, font);
    // 0 means keep the current colour, so black can't be asked for explicitly. The alignment is
    // restored below, but a colour set here stays on the dc.
    if (colour != 0)
        SetTextColor(dc, colour);
    const UINT previous = SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SetTextAlign(dc, previous);
}

int engview_label_room(HDC dc, const char* text, const char* font)
{
    if (!text || !text[0])
        return 0;
    int width = static_cast<int>(qa_label_width(text, font, "JET_VER"));
    if (dc) {
        // Mark-up measured as its characters in the main font, which is
        // never narrower than the small font it switches to; a delta as a
        // capital.
        std::string plain;
        // Drops the marks @t, @b and @@, turns @d into A and keeps the character after any other
        // @. An @ at the very end is kept as text.
        for (const char* p = text; *p; ++p) {
            if (*p != '@' || !p[1])
                plain += *p;
            else if (*++p == 'd')
                plain += 'A';
            else if (*p != 't' && *p != 'b' && *p != '@')
                plain += *p;
        }
        // The font must be selected before measuring, as the extent is that of the dc's current
        // font; it stays selected afterwards.
        qafont_select(dc, font);
        SIZE size{};
        if (GetTextExtentPoint32A(dc, plain.c_str(), static_cast<int>(plain.size()), &size) && size.cx > width)
            width = static_cast<int>(size.cx);
    }
    // An eighth is added as a margin: a width of 80 reserves 90.
    return width + width / 8;
}

// Finds the product's name format and fills it with the class and parameters. On failure the text
// is left untouched, so a caller's own default survives.
int engview_searchcode_name(char* text, int size)
{
    char idformat[256] = "", nameformat[256] = "";
    // Reading the formats reports success as 1, while building the name below reports it as 0. A
    // size under 2 has no room for a character and its terminator.
    if (size < 2 || qpca_read_searchcode_formats(dsg_st.dbh, dsg_st.code, idformat, nameformat, 256) != 1 ||
        !nameformat[0])
        return -1;
    char name[256] = "";
    if (qpca_build_searchcode_name(dsg_st.tdclass, nameformat, dsg_st.params, name, 255) != 0 || !name[0])
        return -1;
    std::snprintf(text, static_cast<size_t>(size), "%s", name);
    return 0;
}
