// The main window at its default size, in English and in Finnish: every tab
// title, the engineer view's buttons and both of its list headers fit, and so
// does every cell of the lists the sample quotation fills.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_language.h"
#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_settings.h"
#include "engview_shell.h"
#include "engview_view.h"
#include "layout_check.h"
#include "listwnd/qlw.h"
#include "psel_product.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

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
    HWND wnd_ = nullptr;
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

TEST_P(MainWindowLayoutTest, EngineerViewButtonsAndHeadersFit)
{
    engview_create(wnd_);
    ASSERT_TRUE(engview_exists());
    CEngView& v = engview();
    std::vector<tavtest::LayoutFault> faults;
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i)
        tavtest::layoutCheckControl(v.button_window(i), faults);
    EXPECT_TRUE(faults.empty()) << tavtest::describe(faults);

    // The headers: each displayed column's title over its cell, each group's
    // over the displayed columns it spans, in the lists' bold header font.
    LOGFONTW logfont = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof logfont, &logfont, 0));
    logfont.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&logfont);
    const engview_columnsettype& set = v.columns();
    for (const bool right : {false, true}) {
        HWND list = v.list(right);
        const int first = right ? set.leftcolumns : 0;
        // Only the displayed columns have a place.
        const int last = right ? set.leftcolumns + v.shown_columns() : set.leftcolumns;
        std::vector<std::wstring> titles, groupTitles;
        std::vector<int> widths, groupWidths;
        int group = -1;
        for (int c = first; c < last; ++c) {
            RECT cell = {};
            if (qlw_get_cellrect(list, 0, c - first, &cell) != 0)
                break;
            const int width = cell.right - cell.left + 2;
            titles.push_back(set.column[c].shorttext);
            widths.push_back(width);
            if (set.column[c].group != group) {
                group = set.column[c].group;
                const int g = (right ? set.leftgroups : 0) + group - 1;
                groupTitles.push_back(set.group[g].shorttext);
                groupWidths.push_back(0);
            }
            groupWidths.back() += width;
        }
        ASSERT_FALSE(titles.empty());
        HDC dc = GetDC(list);
        std::vector<tavtest::LayoutFault> headers;
        tavtest::layoutCheckHeaderItems(dc, bold, titles, widths, 2, right ? 2 : 1, headers);
        tavtest::layoutCheckHeaderItems(dc, bold, groupTitles, groupWidths, 2, right ? 2 : 1, headers);
        ReleaseDC(list, dc);
        RECT client = {};
        GetClientRect(list, &client);
        EXPECT_TRUE(headers.empty()) << (right ? "right" : "left") << " list, " << client.right << " px wide:\n"
                                     << tavtest::describe(headers);
    }
    DeleteObject(bold);
}

// The sample quotation opened: every title and cell of the order list and
// of the engineer view's two lists shows whole.
TEST_P(MainWindowLayoutTest, ListsOfTheSampleQuotationShowEveryCellWhole)
{
    tavtest::TempDir dir;
    const std::string quote = shelltest::narrow(dir.file(L"SAMPLE.TAV"));
    const std::string sample = shelltest::narrow(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
    ASSERT_TRUE(CopyFileA(sample.c_str(), quote.c_str(), FALSE));
    app_copy_text(app_settings().cmdarg, APP_CMDLINE_SIZE, quote.c_str());
    SendMessageW(wnd_, app_startup_message(), APP_CMD_OPEN_ARGUMENT, 0);
    shelltest::pumpMessages();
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

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLayoutTest, ::testing::Values("ENGLISH_BR", "SUOMI"));

} // namespace
