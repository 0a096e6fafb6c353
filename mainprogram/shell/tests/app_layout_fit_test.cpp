// The main window at its default size, in English and in Finnish: every tab
// title, the engineer view's buttons and both of its list headers fit, and so
// does every cell of the lists the sample quotation fills, and of the lists
// filled with the longest values their fields take.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "app_language.h"
#include "app_codetext.h"
#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_settings.h"
#include "engview_cell.h"
#include "engview_shell.h"
#include "engview_view.h"
#include "layout_check.h"
#include "listwnd/qlw.h"
#include "ord_document.h"
#include "ord_list.h"
#include "psel_product.h"
#include "shell_test_support.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace {

class MainWindowLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        wnd_ = shelltest::startProgram();
        ASSERT_NE(wnd_, nullptr);
        app_copy_text(app_settings().language, APP_NAME_SIZE, GetParam());
        ASSERT_EQ(app_set_language(), 0);
        app_tab_state().reqtab = 0;
        app_view_switch(wnd_);
        shelltest::pumpMessages();
    }
    void TearDown() override
    {
        engview_close();
        app_copy_text(app_settings().language, APP_NAME_SIZE, "ENGLISH_BR");
        app_set_language();
        shelltest::stopProgram(wnd_);
    }
    // Opens a copy of the sample quotation as the program opens its
    // command-line argument.
    void openSampleQuotation()
    {
        const std::string quote = shelltest::narrow(dir_.file(L"SAMPLE.TAV"));
        const std::string sample = shelltest::narrow(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
        ASSERT_TRUE(CopyFileA(sample.c_str(), quote.c_str(), FALSE));
        app_copy_text(app_settings().cmdarg, APP_CMDLINE_SIZE, quote.c_str());
        SendMessageW(wnd_, app_startup_message(), APP_CMD_OPEN_ARGUMENT, 0);
        shelltest::pumpMessages();
    }
    // The engineer view over the sample quotation's beams.
    void openEngineerView()
    {
        openSampleQuotation();
        engview_create(wnd_);
        ASSERT_TRUE(engview_exists());
        shelltest::pumpMessages();
        ASSERT_FALSE(engview().rows().empty()) << "the quotation's beams in the engineer view";
    }
    HWND wnd_ = nullptr;
    tavtest::TempDir dir_;
};

// Text width in a font, as the window paints it.
int textWidth(HWND wnd, HFONT font, const wchar_t* text)
{
    HDC dc = GetDC(wnd);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(wnd, dc);
    return size.cx;
}

TEST_P(MainWindowLayoutTest, TabTitlesFitTheirTabs)
{
    const app_layouttype& l = app_layout_record();
    const app_tabstatetype& t = app_tab_state();
    ASSERT_GT(t.ntabs, 0);
    HFONT font = app_gui_font() ? app_gui_font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int16_t i = 0; i < t.ntabs && i < APP_MAX_TABS; ++i) {
        const app_tabtitletype* title = app_tab_title(i);
        ASSERT_NE(title, nullptr);
        for (const wchar_t* line : {title->line1, title->line2}) {
            // Centred in the tab, clear of its slanted edges.
            const int need = textWidth(wnd_, font, line);
            EXPECT_LE(need, l.tabwidth - 8) << "tab " << i << " line " << testing::PrintToString(std::wstring(line));
        }
    }
}

// Whether a shown text is the whole one, or its start closed with "...".
bool wholeOrMarkedShort(const std::wstring& shown, const std::wstring& whole)
{
    if (shown == whole)
        return true;
    const size_t mark = shown.size() >= 3 ? shown.size() - 3 : 0;
    return shown.size() >= 3 && shown.compare(mark, 3, L"...") == 0 && whole.compare(0, mark, shown, 0, mark) == 0;
}

// The titles of a list of the engineer view with the right list scrolled
// to its column first, in the lists' bold header font: each displayed
// column's title over its cell, and each group's title as the list draws
// it over the displayed columns of the group it spans: whole in a list not
// scrolled, else whole or its start closed with "...".
std::vector<tavtest::LayoutFault> engviewHeaderFaults(CEngView& v, bool right, int first)
{
    LOGFONTW logfont = {};
    if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof logfont, &logfont, 0))
        return {tavtest::LayoutFault{0, L"header", L"no icon-title font", 0, 0}};
    logfont.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&logfont);
    const engview_columnsettype& set = v.columns();
    HWND list = v.list(right);
    const int offset = right ? set.leftcolumns : 0;
    // Only the displayed columns have a place.
    const int last = right ? first + v.shown_columns() : set.leftcolumns;
    std::vector<std::wstring> titles, groupTitles;
    std::vector<int> widths, groupWidths;
    std::vector<tavtest::LayoutFault> groupFaults;
    int group = -1;
    for (int c = first; c < last; ++c) {
        RECT cell = {};
        if (qlw_get_cellrect(list, 0, c, &cell) != 0)
            break;
        const int width = cell.right - cell.left + 2;
        titles.push_back(set.column[offset + c].shorttext);
        widths.push_back(width);
        if (set.column[offset + c].group == group)
            continue;
        group = set.column[offset + c].group;
        const std::wstring whole = set.group[(right ? set.leftgroups : 0) + group - 1].shorttext;
        wchar_t drawn[QLW_TITLE_SIZE] = L"";
        int32_t left = 0, edge = 0;
        if (qlw_get_group_title_wc(list, c, drawn, QLW_TITLE_SIZE, &left, &edge) != 0 ||
            !(first == 0 ? drawn == whole : wholeOrMarkedShort(drawn, whole)))
            groupFaults.push_back(tavtest::LayoutFault{right ? 2 : 1, L"group title", whole + L" drawn as " + drawn,
                                                       0, 0});
        groupTitles.push_back(drawn);
        groupWidths.push_back(edge - left);
    }
    std::vector<tavtest::LayoutFault> faults = groupFaults;
    if (titles.empty())
        faults.push_back(tavtest::LayoutFault{right ? 2 : 1, L"header", L"no displayed column", 0, 0});
    HDC dc = GetDC(list);
    tavtest::layoutCheckHeaderItems(dc, bold, titles, widths, 2, right ? 2 : 1, faults);
    tavtest::layoutCheckHeaderItems(dc, bold, groupTitles, groupWidths, 2, right ? 2 : 1, faults);
    ReleaseDC(list, dc);
    DeleteObject(bold);
    return faults;
}

TEST_P(MainWindowLayoutTest, EngineerViewButtonsAndHeadersFit)
{
    engview_create(wnd_);
    ASSERT_TRUE(engview_exists());
    CEngView& v = engview();
    std::vector<tavtest::LayoutFault> faults;
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i)
        tavtest::layoutCheckControl(v.button_window(i), faults);
    EXPECT_TRUE(faults.empty()) << tavtest::describe(faults);
    for (const bool right : {false, true}) {
        RECT client = {};
        GetClientRect(v.list(right), &client);
        const std::vector<tavtest::LayoutFault> headers = engviewHeaderFaults(v, right, 0);
        EXPECT_TRUE(headers.empty()) << (right ? "right" : "left") << " list, " << client.right << " px wide:\n"
                                     << tavtest::describe(headers);
    }
}

// The sample quotation opened: every title and cell of the order list and
// of the engineer view's two lists shows whole.
TEST_P(MainWindowLayoutTest, ListsOfTheSampleQuotationShowEveryCellWhole)
{
    openSampleQuotation();
    std::vector<HWND> lists;
    for (HWND child : tavtest::childWindows(wnd_))
        if (qlw_window_is_qlw(child) && IsWindowVisible(child))
            lists.push_back(child);
    ASSERT_EQ(lists.size(), 1u) << "the order list";
    ASSERT_GT(qlw_get_celltext_wc(lists[0], 0, 1, 0, std::vector<wchar_t>(QLW_CELLTEXTW_SIZE).data(),
                                  QLW_CELLTEXTW_SIZE), -1)
        << "the quotation's first row";
    engview_create(wnd_);
    ASSERT_TRUE(engview_exists());
    shelltest::pumpMessages();
    ASSERT_FALSE(engview().rows().empty()) << "the quotation's beams in the engineer view";
    lists.push_back(engview().list(false));
    lists.push_back(engview().list(true));
    for (HWND list : lists) {
        std::vector<tavtest::LayoutFault> faults;
        tavtest::layoutCheckControl(list, faults);
        EXPECT_TRUE(faults.empty()) << tavtest::describe(faults);
    }
}

// The longest values the fields take: a room code and name as long as
// their fields, a product code and extension codes as long as theirs with
// the longest colour, 9,999 pieces (the most the row dialog takes); the
// engineer view's beams with the longest code of the catalogue's beams.
constexpr char kLongestRoomCode[] = "R-2.14-SWX";
constexpr char kLongestRoomName[] = "MEETING ROOM 2.14, SOUTH WINGS";
constexpr char kWidestRoomName[] = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
constexpr char kLongestCode[] = "QOK/W-160-3600-MMW-WWM-HC-AQ-L";
constexpr char kLongestBeamCode[] = "QOK/A-125-3600";
constexpr char kLongestExtension[] = "FD=Y,TC=W,AQ=Y,CO=X,SK=100,H=3";
constexpr char kLongestColour[] = "RAL 9010 M";
static_assert(sizeof kLongestRoomCode == sizeof(dsg_roomdatatype{}.rcd), "a room code as long as its field");
static_assert(sizeof kLongestRoomName == sizeof(dsg_roomdatatype{}.rnm), "a room name as long as its field");
static_assert(sizeof kWidestRoomName == sizeof(dsg_roomdatatype{}.rnm), "a room name as long as its field");
static_assert(sizeof kLongestCode == ORD_CODE_SIZE, "a product code as long as its field");
static_assert(sizeof kLongestExtension == ORD_CODE_SIZE, "an extension code as long as its field");
static_assert(sizeof kLongestColour == sizeof(ord_rowtype{}.colour), "a colour as long as its field");
constexpr int16_t kMostPieces = 9999;

// Every value of a beam row at its widest: 5-digit airflows and powers,
// negative temperatures with their entries (the pair forms), pressures and
// sound levels of 4 and 2 digits, the water's pressure drop in kPa with its
// decimals, a damper on both sides at their longest side texts, the row an
// engineered (ETO) product with its sub rows' labels when it is a case row.
// The values are chosen to stay within 5 digits in US units too.
engview_rowtype widestBeamRow(const engview_rowtype& sample, int16_t method, int side)
{
    engview_rowtype row = sample;
    ombr_methoddatatype& b = row.block;
    b.method = method;
    std::memset(row.code, 0, sizeof row.code);
    std::memcpy(row.code[0], kLongestBeamCode, sizeof kLongestBeamCode);
    row.quantity = kMostPieces;
    row.label[0] = L'\0';
    dsg_roomdatatype& r = b.room;
    r.status = 1;
    std::memcpy(r.rcd, kLongestRoomCode, sizeof kLongestRoomCode);
    std::memcpy(r.rnm, kLongestRoomName, sizeof kLongestRoomName);
    // A note as long as its field, in the widest capitals.
    std::memset(r.rnt, 'W', sizeof r.rnt - 1);
    r.rnt[sizeof r.rnt - 1] = '\0';
    r.rwi = r.rle = r.rhe = 99.99f;
    r.rqr = r.rq2 = r.rq3 = 40000.0f;
    r.rts = r.rtw = -45.5f;
    r.rcs = r.rcw = 2;
    r.rds = r.rdw = -4.5f;
    r.rpc = r.rph = 9000.0f;
    dsg_devicetype& d = b.beamrows[0];
    d.coolflag1 = d.heatflag1 = d.coolflag2 = d.heatflag2 = 1;
    d.bas = 6;
    d.bq1 = d.br1 = d.bc2 = d.bq5 = d.br5 = d.bc6 = 40000.0f;
    d.bt1 = d.bv1 = d.bt5 = d.bv5 = -45.5f;
    d.bt2 = d.bt3 = d.bt4 = d.bta = d.bt6 = d.bt7 = d.bt8 = d.bt9 = -45.5f;
    d.bp1 = d.bp2 = d.bp3 = d.bp4 = d.b3p = d.b4p = 9000.0f;
    d.bp5 = d.bp6 = d.bp7 = d.bp8 = d.bp9 = d.b8p = d.b9p = 9000.0f;
    d.bd1 = d.bd2 = d.bd4 = d.bd5 = d.bd6 = d.bd8 = 9999.0f;
    d.be1 = d.be2 = d.be5 = d.be6 = d.bc3 = d.bc7 = d.bm1 = d.bm2 = 9999.0f;
    d.bd3 = d.bd7 = 999999.0f;
    d.bq2 = d.bq6 = 9.999f;
    d.bl1 = d.bl2 = d.bl3 = d.bl5 = d.bl6 = d.bl7 = 99.0f;
    d.ba1 = d.ba5 = d.bca = d.bap = d.bc4 = d.bc8 = 99.9f;
    d.bapflag = 1;
    d.bc1 = d.bc5 = 1;
    d.bil = d.bir = static_cast<int16_t>(side);
    engview_beam_flags(&row, 2, true, 1);
    return row;
}

// The rows of the longest values: a case row with its "Normal", "Boost" and
// "Min" rows and a row with a boost airflow (the two-value forms), with the
// damper sides at each of their texts.
std::vector<engview_rowtype> widestBeamRows(const engview_rowtype& sample)
{
    std::vector<engview_rowtype> rows;
    for (const int side : {100, 50, 0}) {
        rows.push_back(widestBeamRow(sample, 118, side));
        engview_add_sub_rows(rows, rows.size() - 1);
        rows.push_back(widestBeamRow(sample, 111, side));
    }
    return rows;
}

// The shown cells of a list that are not whole: only a room's note, and
// in a left list that may shorten cells any cell, each its text's start
// closed with "...", with the whole text in its tooltip.
std::string shortenedCellFaults(CEngView& v, bool right, bool leftShortens)
{
    HWND list = v.list(right);
    std::string report;
    const int columns = engview_list_columns(&v.columns(), right);
    for (size_t r = 0; r < v.rows().size(); ++r)
        for (int c = 0; c < columns; ++c) {
            int32_t left = 0, edge = 0;
            if (qlw_get_column_edges(list, c, &left, &edge) != 0)
                continue;
            const std::wstring whole =
                engview_cell(&v.columns(), v.kind(), v.rows()[r], right, c, v.tolerance()).text;
            std::vector<wchar_t> shown(QLW_CELLTEXTW_SIZE), tip(QLW_TIPTEXTW_SIZE);
            const int32_t record = static_cast<int32_t>(r);
            if (qlw_get_celltext_wc(list, record, c, 0, shown.data(), QLW_CELLTEXTW_SIZE) != 0 ||
                shown.data() == whole)
                continue;
            const auto callback = right ? engview_values_list_cb : engview_beams_list_cb;
            const bool tipWhole = callback(list, QLW_GETTOOLTIP, record, c, tip.data()) == 0 &&
                                  std::wstring(tip.data()).find(whole) != std::wstring::npos;
            const bool note = std::strcmp(engview_list_column(&v.columns(), right, c)->key[0], "RNT") == 0;
            if (!wholeOrMarkedShort(shown.data(), whole) || !tipWhole || (right ? !note : !leftShortens))
                report += "record " + std::to_string(r) + " column " + std::to_string(c) + ": " +
                          shelltest::narrow(shown.data()) + " for " + shelltest::narrow(whole) +
                          (tipWhole ? "" : ", its tooltip without the whole text") + "\n";
        }
    return report;
}

// The first row's note as the right list shows it, scrolled to its column.
std::wstring shownNote(CEngView& v)
{
    HWND right = v.list(true);
    const int columns = engview_list_columns(&v.columns(), 1);
    for (int c = 0; c < columns; ++c) {
        if (std::strcmp(engview_list_column(&v.columns(), true, c)->key[0], "RNT") != 0)
            continue;
        int32_t left = 0, edge = 0;
        for (int i = 0; i < columns && qlw_get_column_edges(right, c, &left, &edge) != 0; ++i)
            SendMessageW(right, WM_HSCROLL, SB_LINERIGHT, 0);
        std::vector<wchar_t> text(QLW_CELLTEXTW_SIZE);
        if (qlw_get_celltext_wc(right, 0, c, 0, text.data(), QLW_CELLTEXTW_SIZE) == 0)
            return text.data();
    }
    return L"";
}

// The cells and titles of the engineer view's lists, the right list
// scrolled through all its columns.
std::string engviewListFaults(CEngView& v, bool leftShortens)
{
    std::string report;
    std::vector<tavtest::LayoutFault> faults;
    tavtest::layoutCheckControl(v.list(false), faults);
    for (const tavtest::LayoutFault& f : engviewHeaderFaults(v, false, 0))
        faults.push_back(f);
    if (!faults.empty())
        report += "left list:\n" + tavtest::describe(faults);
    report += shortenedCellFaults(v, false, leftShortens);
    HWND right = v.list(true);
    const int columns = engview_list_columns(&v.columns(), 1);
    for (int i = 0; i < columns; ++i)
        SendMessageW(right, WM_HSCROLL, SB_LINELEFT, 0);
    for (int first = 0; first + v.shown_columns() <= columns; ++first) {
        faults = engviewHeaderFaults(v, true, first);
        tavtest::layoutCheckControl(right, faults);
        if (!faults.empty())
            report += "right list from column " + std::to_string(first) + ":\n" + tavtest::describe(faults);
        report += shortenedCellFaults(v, true, leftShortens);
        SendMessageW(right, WM_HSCROLL, SB_LINERIGHT, 0);
    }
    return report;
}

// The engineer view's lists of the rows in SI and in US units; the view
// outlives the test, so its left list is put back at its starting width.
std::string engviewUnitsFaults(CEngView& v, const std::vector<engview_rowtype>& rows, bool leftShortens)
{
    v.rows() = rows;
    std::string report;
    const int system = unit_get_system();
    for (const char* units : {"SI", "US"}) {
        unit_set_system(units);
        v.redraw();
        shelltest::pumpMessages();
        const std::string faults = engviewListFaults(v, leftShortens);
        if (!faults.empty())
            report += std::string(units) + " units:\n" + faults;
    }
    static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
    unit_set_system(names[system >= 0 && system <= 4 ? system : 0]);
    if (!v.move_splitter(v.list_rect(false).left + ENGVIEW_LEFT_WIDTH))
        report += "the left list not put back at its starting width\n";
    return report;
}

TEST_P(MainWindowLayoutTest, ListsWithTheLongestValuesShowEveryCellWhole)
{
    ASSERT_NO_FATAL_FAILURE(openEngineerView());
    CEngView& v = engview();
    EXPECT_EQ(engviewUnitsFaults(v, widestBeamRows(v.rows()[0]), false), "") << "beams";
    const std::wstring note = shownNote(v);
    EXPECT_TRUE(note.size() > 3 && wholeOrMarkedShort(note, std::wstring(sizeof(dsg_roomdatatype{}.rnt) - 1, L'W')))
        << "the first row's note in the right list: " << shelltest::narrow(note);
    engview_close();

    ord_documenttype* doc = ord_document();
    ASSERT_GT(doc->cur.rows.count, 0) << "the sample quotation's first position";
    ord_rowtype& row = ord_pos_rows(&doc->cur)[0];
    std::memcpy(row.code[0], kLongestCode, sizeof kLongestCode);
    for (int i = 1; i < 4; ++i)
        std::memcpy(row.code[i], kLongestExtension, sizeof kLongestExtension);
    std::memcpy(row.colour, kLongestColour, sizeof kLongestColour);
    row.quantity = kMostPieces;
    ordlist_regen();
    shelltest::pumpMessages();
    HWND orderList = nullptr;
    for (HWND child : tavtest::childWindows(wnd_))
        if (qlw_window_is_qlw(child) && IsWindowVisible(child))
            orderList = child;
    ASSERT_NE(orderList, nullptr);
    wchar_t code[QLW_CELLTEXTW_SIZE] = L"";
    ASSERT_EQ(qlw_get_celltext_wc(orderList, 0, 1, 0, code, QLW_CELLTEXTW_SIZE), 0);
    ASSERT_NE(std::wcsstr(code, L"CO=RAL 9010 M"), nullptr) << "the colour in the order list's code";
    std::vector<tavtest::LayoutFault> faults;
    tavtest::layoutCheckControl(orderList, faults);
    EXPECT_TRUE(faults.empty()) << "order list:\n" << tavtest::describe(faults);
}

// The damper view (View > "VAV dampers") with its rooms' longest texts: a
// name of 30 capitals, which its left list cannot hold beside the right
// list at the default window size, and a note of 200; every cell whole or
// its start closed with "..." and the whole text in its tooltip.
TEST_P(MainWindowLayoutTest, DamperListsWithTheLongestValuesShowEveryCellWholeOrMarked)
{
    ASSERT_NO_FATAL_FAILURE(openEngineerView());
    CEngView& v = engview();
    engview_rowtype row = widestBeamRow(v.rows()[0], 111, 100);
    std::memcpy(row.block.room.rnm, kWidestRoomName, sizeof kWidestRoomName);
    engview_switch_kind(wnd_, ENGVIEW_DAMPERS);
    ASSERT_TRUE(engview_exists());
    EXPECT_EQ(engviewUnitsFaults(v, {row, row}, true), "") << "dampers";
    engview_switch_kind(wnd_, ENGVIEW_BEAMS);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLayoutTest, ::testing::Values("ENGLISH_BR", "SUOMI"));

} // namespace
