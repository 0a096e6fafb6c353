// The engineer view object: the visible right columns from the registry,
// the splitter's limits, the lists' answers over rows with sub rows, and
// the two list windows.
#include <gtest/gtest.h>

#include <cwchar>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engview_shell.h"
#include "app_dialogs.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "engview_settings.h"
#include "engview_view.h"
#include "hint/qa_hint.h"
#include "listwnd/qlw.h"
#include "modal_ui_harness.h"
#include "units/qa_units.h"

namespace {

// Each test works on the one view that engview() hands out and on the stored column counts, so
// state would carry over from test to test. SetUp keeps and zeroes both counts and selects the
// beams; TearDown puts the counts back and leaves the view closed, empty and on beams. The
// splitter position is not reset here, so a test that moves it puts it back itself.
class EngviewViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No count of the user's: a count given makes room for itself as
        // the lists are created.
        for (int kind = 0; kind < 2; ++kind) {
            // The count is read before the next line overwrites it, since TearDown has no other
            // source for it.
            saved_[kind] = app_regget_engview_columns(kind);
            app_regset_engview_columns(kind, 0);
        }
        engview().set_kind(ENGVIEW_BEAMS);
    }
    void TearDown() override
    {
        // A kept value of 0 or below goes back as 0. The view treats both alike: the registry test
        // below gets the default of 8 beam columns for 0 and for -3.
        for (int kind = 0; kind < 2; ++kind)
            app_regset_engview_columns(kind, saved_[kind] > 0 ? saved_[kind] : 0);
        // The lists are closed before their rows go, so no list window is left to ask for a row
        // that no longer exists.
        engview().close();
        engview().rows().clear();
        engview().set_kind(ENGVIEW_BEAMS);
    }
    // Appends a main row and then the sub rows its method calls for: 118 gives two, so "JEN-1"
    // takes up three rows, while 111 gives none.
    static void addRow(const char* code, int method)
    {
        std::vector<engview_rowtype>& rows = engview().rows();
        rows.emplace_back();
        engview_row_clear(&rows.back());
        std::strcpy(rows.back().code[0], code);
        rows.back().block.method = static_cast<int16_t>(method);
        // The row is passed on as an index because adding sub rows can move the vector's storage.
        // For the same reason a test takes references into rows() only after its last addRow.
        engview_add_sub_rows(rows, rows.size() - 1);
    }
    // The window the lists stand in, the list class registered.
    static HWND makeParent()
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        qlw_registerclass(instance);
        // The window has no WS_VISIBLE and is never shown, so the tests judge the lists by
        // position and contents. The caller destroys it, and its child windows go with it.
        return CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 1100, 700, nullptr, nullptr,
                               instance, nullptr);
    }
    // The counts found at SetUp, indexed by view kind.
    int16_t saved_[2] = {};
};

TEST_F(EngviewViewTest, VisibleRightColumnsFromTheRegistry)
{
    // A stored count of 0 or less means the default, and one above the kind's number of right
    // columns is cut to that number: 45 becomes 44 for the beams, 27 becomes 26 for the dampers.
    // Counts in between are taken as they are.
    struct Case {
        int kind;
        int16_t stored;
        int visible;
    } cases[] = {
        {ENGVIEW_BEAMS, 0, 8}, {ENGVIEW_BEAMS, -3, 8}, {ENGVIEW_BEAMS, 2, 2}, {ENGVIEW_BEAMS, 44, 44},
        {ENGVIEW_BEAMS, 45, 44}, {ENGVIEW_DAMPERS, 27, 26}, {ENGVIEW_DAMPERS, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.stored);
        ASSERT_EQ(app_regset_engview_columns(c.kind, c.stored), 0);
        // The kind is chosen after the count is stored, so the check holds whether the view reads
        // the registry here or when it is asked.
        engview().set_kind(c.kind);
        EXPECT_EQ(engview().visible_columns(), c.visible);
    }
}

TEST_F(EngviewViewTest, SplitterRefusesALeftListOf100Pixels)
{
    CEngView& v = engview();
    // No list windows exist in this test: the layout and the splitter work on the rectangles
    // alone.
    v.layout({0, 0, 1000, 600});
    EXPECT_EQ(v.left_width(), 500);
    const RECT left = v.list_rect(false);
    // The splitter's grip reaches 6 pixels into the left list, and the 7th already belongs to the
    // list. Below the list's bottom edge there is no grip at any x.
    EXPECT_TRUE(v.over_splitter(left.right - 6, 10));
    EXPECT_FALSE(v.over_splitter(left.right - 7, 10));
    EXPECT_FALSE(v.over_splitter(left.right, left.bottom + 1));
    // The limit is exclusive: 100 is refused and leaves the width at 500, 101 is the first width
    // taken.
    EXPECT_FALSE(v.move_splitter(100));
    EXPECT_EQ(v.left_width(), 500);
    EXPECT_TRUE(v.move_splitter(101));
    EXPECT_EQ(v.left_width(), 101);
    // The right list starts 2 pixels after the left one ends: 101 + 2 = 103.
    EXPECT_EQ(v.list_rect(true).left, 103);
    // Of the 1000 pixels, 990 for the left list would leave 10 at most for everything to its
    // right.
    EXPECT_FALSE(v.move_splitter(990)) << "the right list keeps its room";
    // Puts the splitter back where the test found it, since the fixture does not.
    EXPECT_TRUE(v.move_splitter(500));
}

TEST_F(EngviewViewTest, ListAnswersOverRowsAndSubRows)
{
    CEngView& v = engview();
    v.set_kind(ENGVIEW_BEAMS);
    wchar_t text[QLW_TIPTEXTW_SIZE] = L"";
    // The record count is the number of rows plus one empty record at the end, so it is 1 here and
    // 5 once there are four rows.
    EXPECT_EQ(v.list_call(false, nullptr, QLW_GETNREC, 0, 0, nullptr), 1) << "an empty view shows one empty record";
    EXPECT_EQ(v.list_call(true, nullptr, QLW_GETNCELL, 0, 0, nullptr), 44);

    addRow("JEN-1", 118);
    addRow("JEN-2", 111);
    ASSERT_EQ(v.rows().size(), 4u);
    EXPECT_EQ(v.list_call(false, nullptr, QLW_GETNREC, 0, 0, nullptr), 5);
    // Cells are columns times records, the empty record included: 5 left columns by 5 records, and
    // 44 right columns by 5 in the next check.
    EXPECT_EQ(v.list_call(false, nullptr, QLW_GETNCELL, 0, 0, nullptr), 5 * 5);
    EXPECT_EQ(v.list_call(true, nullptr, QLW_GETNCELL, 0, 0, nullptr), 44 * 5);
    // Records 0 to 2 are "JEN-1" with its two sub rows, 3 is "JEN-2" and 4 the empty one. The
    // answer is -1 where another row of the same group follows and 0 on the last row of a group.
    const int separators[] = {-1, -1, 0, 0, 0};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(v.list_call(true, nullptr, QLW_SEPARATOR, r, 0, nullptr), separators[r]) << r;

    // In column 3 a main row with sub rows shows its code and "Normal", while a sub row shows only
    // its own name after a space.
    v.list_call(false, nullptr, QLW_GETTEXT, 0, 3, text);
    EXPECT_STREQ(text, L"JEN-1 Normal");
    v.list_call(false, nullptr, QLW_GETTEXT, 2, 3, text);
    EXPECT_STREQ(text, L" Min");
    v.list_call(false, nullptr, QLW_GETTEXT, 4, 3, text);
    EXPECT_STREQ(text, L"") << "the empty last record";

    // Record -2 stands for the column titles and answers with the column's long name; record -1
    // has no tooltip, which a result other than 0 tells.
    EXPECT_NE(v.list_call(true, nullptr, QLW_GETTOOLTIP, -1, 5, text), 0);
    ASSERT_EQ(v.list_call(true, nullptr, QLW_GETTOOLTIP, -2, 5, text), 0);
    wchar_t label[40] = L"";
    // The unit's label is fetched at run time, so the expected text follows the label the units
    // module gives and is not tied to one unit.
    unit_get_label_wsz(12, label, 40);
    EXPECT_EQ(std::wstring(text), std::wstring(L"Total Primary Air Volume (") + label + L")");
    ASSERT_EQ(v.list_call(true, nullptr, QLW_GETTOOLTIP, -2, 32, text), 0);
    EXPECT_STREQ(text, L"VOJ position, Cooling") << "no unit, no brackets";
}

TEST_F(EngviewViewTest, ListsAreCreatedOnceAndClosed)
{
    HWND parent = makeParent();
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(app_regset_engview_columns(ENGVIEW_BEAMS, 0), 0);
    CEngView& v = engview();
    v.set_kind(ENGVIEW_BEAMS);
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1000, 600}));
    ASSERT_TRUE(v.exists());
    EXPECT_EQ(qlw_window_is_qlw(v.list(false)), 1);
    EXPECT_EQ(qlw_window_is_qlw(v.list(true)), 1);
    EXPECT_EQ(v.visible_columns(), 8);
    // The handle is kept for two checks: a second create_lists must leave the same window in
    // place, and after close() the view no longer serves to ask about it.
    const HWND right = v.list(true);
    EXPECT_TRUE(v.create_lists(parent, {0, 0, 1000, 600}));
    EXPECT_EQ(v.list(true), right) << "created once";
    v.close();
    EXPECT_FALSE(v.exists());
    EXPECT_FALSE(IsWindow(right));
    DestroyWindow(parent);
}

// The left list of the damper view is widened for a room name of 30
// capitals; a width the user takes with the splitter stays at every redraw
// and on a layout of the same size, and is given up for the cells when the
// view is resized or its lists are created again. A cell the narrowed list
// cannot hold shows the start of its text closed with "...", the whole text
// in its tooltip.
TEST_F(EngviewViewTest, TheLeftListKeepsTheUsersWidthUntilResizedOrOpenedAgain)
{
    HWND parent = makeParent();
    ASSERT_NE(parent, nullptr);
    CEngView& v = engview();
    v.set_kind(ENGVIEW_DAMPERS);
    addRow("JEN/A-100-1200", 111);
    // A reference into the rows' vector, good only because no row is added after it.
    dsg_roomdatatype& room = v.rows()[0].block.room;
    room.status = 1;
    std::memset(room.rnm, 'W', sizeof room.rnm - 1);
    const std::wstring name(sizeof room.rnm - 1, L'W');
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1000, 600}));
    // Makes sure that 300 really is narrower than the width the cells ask for; otherwise the
    // checks that 300 is kept, and later given up, would prove nothing.
    ASSERT_GT(v.left_width(), 300) << "widened for the name";
    ASSERT_TRUE(v.move_splitter(300));
    v.redraw();
    EXPECT_EQ(v.left_width(), 300) << "the user's width at a redraw";
    // The rectangle equals the one given to create_lists, so this counts as no resize and the
    // user's width stays.
    v.layout({0, 0, 1000, 600});
    EXPECT_EQ(v.left_width(), 300) << "a layout of the same size";

    std::vector<wchar_t> text(QLW_CELLTEXTW_SIZE), tip(QLW_TIPTEXTW_SIZE);
    // The callback gets the real list window here, as the text is shortened to what that list's
    // column can hold. It serves the damper view too, despite its name.
    ASSERT_EQ(engview_beams_list_cb(v.list(false), QLW_GETTEXT, 0, 1, text.data()), 0);
    const std::wstring shown = text.data();
    // Guards the substr below: with fewer than 3 characters, size() - 3 would wrap round to a huge
    // position.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...") << "the name shortened with a mark";
    // Compares all but the three dots with an equally long start of the name: of 12 characters
    // shown, the first 9 must match.
    EXPECT_EQ(name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "the name's start";
    ASSERT_EQ(engview_beams_list_cb(v.list(false), QLW_GETTOOLTIP, 0, 1, tip.data()), 0);
    EXPECT_EQ(std::wstring(tip.data()), std::wstring(kQaHintPenPrefix) + name)
        << "the whole name in the tooltip, once, after the pen mark of an editable cell";

    // Only the width differs, by 50 pixels, which is enough to drop the user's 300 and measure the
    // cells again.
    v.layout({0, 0, 1050, 600});
    EXPECT_GT(v.left_width(), 300) << "widened again when resized";
    // Narrowed once more before closing, so that the check after reopening shows the width being
    // given up and not merely left wide.
    ASSERT_TRUE(v.move_splitter(300));
    v.close();
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1050, 600}));
    EXPECT_GT(v.left_width(), 300) << "widened again when opened";
    ASSERT_TRUE(v.move_splitter(ENGVIEW_LEFT_WIDTH));
    // The lists go with their parent here, so TearDown's close() meets windows that are already
    // destroyed.
    DestroyWindow(parent);
}

// A room name edited to the longest its field takes widens the left list
// and leaves the right list fewer columns; edited back, the left list gives
// the width back: the right list stands where it stood, shows as many
// columns as before and scrolls over all of its columns.
TEST_F(EngviewViewTest, TheLeftListGivesBackTheWidthAnEditedCellTook)
{
    HWND parent = makeParent();
    ASSERT_NE(parent, nullptr);
    CEngView& v = engview();
    addRow("JEN/A-125-2400", 111);
    dsg_roomdatatype& room = v.rows()[0].block.room;
    room.status = 1;
    std::strcpy(room.rnm, "Office 101");
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1000, 600}));
    // Width, shown columns and rectangle with the short name are what the view must come back to
    // after the edit.
    const int width = v.left_width();
    const int shown = v.shown_columns();
    const RECT right = v.list_rect(true);
    const int columns = engview_list_columns(&v.columns(), 1);
    // Returns the faults as text, empty when there are none, so that a failed check prints the
    // numbers. The view is captured by reference and read anew at each call; the column total does
    // not change and is copied.
    auto scrollFaults = [&v, columns] {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(v.list(true), SB_HORZ, &info);
        RECT client = {};
        GetClientRect(v.list(true), &client);
        std::string faults;
        // The scroll range counts columns from 0, so 44 columns give an nMax of 43, and the page
        // must equal the number of columns shown. A range left over from the widened state would
        // keep some columns out of reach.
        if (info.nMax != columns - 1 || static_cast<int>(info.nPage) != v.shown_columns())
            faults += "scroll range " + std::to_string(info.nMax + 1) + " columns, page " +
                      std::to_string(info.nPage) + ", " + std::to_string(v.shown_columns()) + " shown; ";
        if (client.right <= 0)
            faults += "no room for the right list";
        return faults;
    };
    ASSERT_EQ(scrollFaults(), "");

    std::memset(room.rnm, 'W', sizeof room.rnm - 1);
    // The memset has overwritten the end mark of "Office 101", so the text is closed again in the
    // field's last byte.
    room.rnm[sizeof room.rnm - 1] = '\0';
    v.redraw();
    ASSERT_GT(v.left_width(), width) << "widened for the long name";
    EXPECT_EQ(scrollFaults(), "") << "with the long name";

    std::strcpy(room.rnm, "Office 101");
    v.redraw();
    EXPECT_EQ(v.left_width(), width) << "the width given back";
    EXPECT_EQ(v.shown_columns(), shown);
    const RECT after = v.list_rect(true);
    EXPECT_TRUE(EqualRect(&right, &after)) << "the right list where it stood";
    EXPECT_EQ(scrollFaults(), "") << "with the name back";
    DestroyWindow(parent);
}

TEST_F(EngviewViewTest, TheButtonBarStandsRightOfTheListsAndGoesWithThem)
{
    HWND parent = makeParent();
    ASSERT_NE(parent, nullptr);
    CEngView& v = engview();
    // The view starts at 10, 20 and not at the parent's corner, so button positions worked out
    // without that offset would fail the checks below.
    ASSERT_TRUE(v.create_lists(parent, {10, 20, 1010, 620}));
    const RECT right = v.list_rect(true);
    // The buttons from top to bottom; each one's command number is also its control id, by which
    // GetDlgItem finds it.
    struct Expected {
        const wchar_t* caption;
        int command;
    } expected[ENGVIEW_BUTTONS] = {{L"View", 405}, {L"Position", 402}, {L"Export", 404}};
    HWND buttons[ENGVIEW_BUTTONS] = {};
    RECT previous = {};
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i) {
        SCOPED_TRACE(i);
        buttons[i] = GetDlgItem(parent, expected[i].command);
        ASSERT_NE(buttons[i], nullptr);
        wchar_t text[40] = L"";
        GetWindowTextW(buttons[i], text, 40);
        EXPECT_STREQ(text, expected[i].caption);
        RECT r = {};
        GetWindowRect(buttons[i], &r);
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points brings
        // it into the parent's client area, where list_rect and the view's own rectangle are
        // measured.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GT(r.left, right.right) << "right of the right list";
        EXPECT_LE(r.right, 1010) << "inside the view";
        EXPECT_GT(r.bottom - r.top, 0);
        if (i == 0) {
            EXPECT_EQ(r.top, 20) << "the first at the view's top";
        } else {
            EXPECT_EQ(r.left, previous.left);
            EXPECT_EQ(r.top, previous.bottom + 5) << "each next one lower by its height and 5";
        }
        previous = r;
    }
    v.layout({10, 20, 810, 620});
    RECT moved = {};
    GetWindowRect(buttons[0], &moved);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&moved), 2);
    // The view's right edge went from 1010 to 810, hence 200 less. "previous" holds the last
    // button, but all of them share one left edge, so it serves for the first as well.
    EXPECT_EQ(moved.left, previous.left - 200) << "the bar follows the view's right edge";
    // Closed while the parent still stands, so it is the view that removes the buttons and not the
    // parent's destruction.
    v.close();
    for (HWND b : buttons)
        EXPECT_FALSE(IsWindow(b));
    DestroyWindow(parent);
}

TEST_F(EngviewViewTest, SettingsDialogRefusesOneAndStoresTwo)
{
    ASSERT_EQ(app_regset_engview_columns(ENGVIEW_BEAMS, 0), 0);
    engview().set_kind(ENGVIEW_BEAMS);
    std::wstring shown;
    int refusedStayed = 0;
    {
        // One answer for each modal window: the two refusal messages and the settings dialog
        // itself. The block ends this harness before the one for the cancelled run is set up.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        harness.setOnShow([&](HWND dlg) {
            // The refusal messages come through this handler as well; they have no control 101 and
            // are left alone, or the handler would go through its steps again for each of them.
            if (GetDlgItem(dlg, 101) == nullptr)
                return;
            wchar_t text[16] = L"";
            GetDlgItemTextW(dlg, 101, text, 16);
            shown = text;
            // One is too few; a count followed by more is no count.
            for (const wchar_t* refused : {L"1", L"3x"}) {
                SetDlgItemTextW(dlg, 101, refused);
                // SendMessageW returns only after the refusal message has been answered, so the
                // next line can tell whether the dialog outlived it.
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
                refusedStayed += IsWindow(dlg) != FALSE ? 1 : 0;
            }
            // The count that the harness's last IDOK then accepts.
            SetDlgItemTextW(dlg, 101, L"2");
        });
        EXPECT_EQ(engview_settings_dialog(nullptr), 0);
        // The messages are answered while the dialog's own show handler is still running, so they
        // come first in seen() and the dialog last.
        ASSERT_EQ(harness.seen().size(), 3u) << "the refusals of 1 and 3x, then the dialog";
        const std::wstring most = std::to_wstring(engview_list_columns(&engview().columns(), 1));
        for (int i : {0, 1})
            EXPECT_EQ(harness.seen()[i].text, L"Right list visible column count: 2 ... " + most + L" !")
                << "the refusal names its field";
    }
    EXPECT_NE(shown.find(L"8"), std::wstring::npos) << "the count the view shows";
    EXPECT_EQ(refusedStayed, 2);
    EXPECT_EQ(engview().visible_columns(), 2);
    EXPECT_EQ(app_regget_engview_columns(ENGVIEW_BEAMS), 2) << "stored in the registry";

    tavtest::ModalUiHarness cancel({IDCANCEL});
    // A valid count is entered before cancelling, so the checks below prove that Cancel drops it
    // and not that there was nothing to store.
    cancel.setOnShow([](HWND dlg) { SetDlgItemTextW(dlg, 101, L"5"); });
    EXPECT_EQ(engview_settings_dialog(nullptr), -1);
    EXPECT_EQ(engview().visible_columns(), 2);
    EXPECT_EQ(app_regget_engview_columns(ENGVIEW_BEAMS), 2);
}

// The columns the right list shows, scrolled all the way left and then all
// the way right: how many, or what lies outside its width or is empty.
std::string rightColumnsShown(HWND list, int columns)
{
    RECT client = {};
    GetClientRect(list, &client);
    std::string report;
    // One step for every column is enough to reach either end from wherever the list stands, so
    // the caller need not know the current position.
    for (const int scroll : {SB_LINELEFT, SB_LINERIGHT}) {
        for (int i = 0; i < columns; ++i)
            SendMessageW(list, WM_HSCROLL, static_cast<WPARAM>(scroll), 0);
        int shown = 0, right = 0;
        std::string outside;
        for (int c = 0; c < columns; ++c) {
            int32_t left = 0, edge = 0;
            // Columns scrolled out of view have no edges to give and are not counted.
            if (qlw_get_column_edges(list, c, &left, &edge) != 0)
                continue;
            ++shown;
            right = std::max<int>(right, edge);
            // A shown column must have some width and lie wholly between 0 and the client width.
            if (left < 0 || edge <= left || edge > client.right)
                outside += " column " + std::to_string(c) + " from " + std::to_string(left) + " to " +
                           std::to_string(edge) + " in " + std::to_string(client.right) + ";";
        }
        // Without faults the report is just the two counts, such as "8 / 8" for the left and the
        // right end. A gap after the last column or a column outside adds its words, so one
        // comparison covers everything.
        report += (report.empty() ? "" : " / ") + std::to_string(shown) +
                  (right == client.right ? "" : " not filling the width") + outside;
    }
    return report;
}

// The left list's columns whose titles do not show whole in the header's
// bold icon-title font, as "title (room/need)"; empty when all do.
std::string leftTitlesCut(HWND list, const engview_columnsettype& set)
{
    LOGFONTW logfont = {};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof logfont, &logfont, 0);
    // The titles are measured in bold because the header draws them so; the plain font would give
    // smaller widths and miss cut titles.
    logfont.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&logfont);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    std::string cut;
    for (int c = 0; c < set.leftcolumns; ++c) {
        int32_t left = 0, right = 0;
        if (qlw_get_column_edges(list, c, &left, &right) != 0)
            continue;
        SIZE size = {};
        GetTextExtentPoint32W(dc, set.column[c].shorttext, static_cast<int>(wcslen(set.column[c].shorttext)), &size);
        // Compares the column's width with the bare text: a title of 60 pixels in a column of 45
        // is reported with "(45/60)".
        if (right - left < size.cx)
            cut += std::string(set.column[c].shorttext, set.column[c].shorttext + wcslen(set.column[c].shorttext)) +
                   " (" + std::to_string(right - left) + "/" + std::to_string(size.cx) + ") ";
    }
    // The old font goes back into the device context first, as a font must not be deleted while it
    // is still selected.
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    DeleteObject(font);
    return cut;
}

// The count given in the view settings is the count the right list shows,
// also when the view opens again: where its columns do not fit whole, the
// splitter goes left for them as a user's drag would, but no further than
// the left list's titles read whole (not "Na...", "Co..." in a list of 101
// pixels); where that is too narrow, the columns share the list's width,
// each within it, wherever the list is scrolled to.
TEST_F(EngviewViewTest, TheVisibleColumnCountGivenIsShown)
{
    HWND parent = makeParent();
    ASSERT_NE(parent, nullptr);
    CEngView& v = engview();
    addRow("JEN/A-125-2400", 111);
    ASSERT_EQ(app_regset_engview_columns(ENGVIEW_BEAMS, 0), 0);
    // A view in which eight columns do not fit whole.
    const RECT view = {0, 0, 900, 600};
    ASSERT_TRUE(v.create_lists(parent, view));
    const int startShown = v.shown_columns();
    const int startWidth = v.left_width();
    // If six columns already fitted, the count of 6 would not need to move the splitter and its
    // case below would test nothing.
    ASSERT_LT(startShown, 6) << "the case the count must act in: fewer fit at the starting width";
    // Enters a count in the settings dialog as a user would and returns the dialog's result, 0
    // when the count was taken.
    auto asked = [](int n) {
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([n](HWND dlg) { SetDlgItemTextW(dlg, 101, std::to_wstring(n).c_str()); });
        return engview_settings_dialog(nullptr);
    };
    const int most = engview_list_columns(&v.columns(), 1);
    // The order of the cases matters, as each starts from the state the one before left: 2 follows
    // 6 to show that the width taken for six columns is given back, and the largest count comes
    // last for the resize after the loop.
    struct Case {
        int count;
        // The left list: kept at its starting width, narrowed, or taken
        // to the least width at which its titles read whole.
        enum { kept, narrowed, least } left;
    } cases[] = {{6, Case::narrowed}, {2, Case::kept}, {8, Case::least}, {12, Case::least}, {most, Case::least}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        ASSERT_EQ(asked(c.count), 0);
        EXPECT_EQ(v.visible_columns(), c.count);
        EXPECT_EQ(v.shown_columns(), c.count) << "as asked";
        const std::string all = std::to_string(c.count);
        EXPECT_EQ(rightColumnsShown(v.list(true), most), all + " / " + all);
        switch (c.left) {
        case Case::kept:
            EXPECT_EQ(v.left_width(), startWidth) << "fewer need no more room: the width given back";
            break;
        case Case::narrowed:
            EXPECT_LT(v.left_width(), startWidth) << "the room taken from the left list";
            // Bounded on both sides: narrower than at the start, but not below the width the left
            // titles need.
            EXPECT_GE(v.left_width(), v.left_readable_width()) << "no more than its titles let";
            break;
        case Case::least:
            EXPECT_EQ(v.left_width(), v.left_readable_width()) << "as far as the titles let";
            break;
        }
        EXPECT_EQ(leftTitlesCut(v.list(false), v.columns()), "");
        v.redraw();
        EXPECT_EQ(v.shown_columns(), c.count) << "kept at a redraw";
        v.close();
        // The count is not given again, so what the reopened view shows must come from what was
        // kept.
        ASSERT_TRUE(v.create_lists(parent, view));
        EXPECT_EQ(v.shown_columns(), c.count) << "kept when the view opens again (as on coming back to its tab)";
        EXPECT_EQ(rightColumnsShown(v.list(true), most), all + " / " + all) << "opened again";
    }
    // The last case left the count at its maximum. With 100 pixels less, all columns must still
    // show, now sharing a narrower list, while the left list stays at its least readable width.
    v.layout({0, 0, 800, 600});
    EXPECT_EQ(v.shown_columns(), most) << "kept when the view is resized";
    EXPECT_EQ(v.left_width(), v.left_readable_width());
    EXPECT_EQ(leftTitlesCut(v.list(false), v.columns()), "") << "resized";
    const std::string all = std::to_string(most);
    EXPECT_EQ(rightColumnsShown(v.list(true), most), all + " / " + all) << "resized";
    ASSERT_TRUE(v.move_splitter(ENGVIEW_LEFT_WIDTH));
    DestroyWindow(parent);
}

TEST_F(EngviewViewTest, OnlyAnAcceptedCountRefreshesTheStatusBar)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 instance, nullptr);
    ASSERT_NE(owner, nullptr);
    app_create_statusbar(owner);
    ASSERT_NE(app_statusbar(), nullptr);
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        // A marker in part 3 that any refresh of the status bar overwrites; it is set anew for
        // each answer.
        sbar_set_part_text(app_statusbar(), 3, L"stale");
        tavtest::ModalUiHarness harness({answer});
        harness.setOnShow([](HWND dlg) { SetDlgItemTextW(dlg, 101, L"3"); });
        EXPECT_EQ(engview_settings_dialog(owner), answer == IDOK ? 0 : -1);
        // The marker must still be there after Cancel and be gone after OK; one comparison checks
        // both directions.
        EXPECT_EQ(std::wstring(sbar_part_text(app_statusbar(), 3)) == L"stale", answer == IDCANCEL);
    }
    // The count is taken although this test creates no lists.
    EXPECT_EQ(engview().visible_columns(), 3);
    DestroyWindow(owner);
}

} // namespace

TEST(EngviewBusyTest, TheProgressMessageAndWaitCursorLastWhileTheRowsAreMade)
{
    // Starts from a known cursor, so that the wait cursor and the return to the arrow can both be
    // told; the cursor found is put back at the end.
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    {
        // The inner block sets the lifetime: the message and the wait cursor exist as long as this
        // object does, and its destruction takes both away.
        EngviewBusy busy(nullptr);
        HWND progress = app_progress_window();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(IsWindowVisible(progress));
        bool found = false;
        // Looks through all the window's direct children for the text, so the test does not depend
        // on which control carries it.
        for (HWND c = GetWindow(progress, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t text[200] = L"";
            GetWindowTextW(c, text, 200);
            found = found || std::wcscmp(text, L"Checking calculations. Please wait...") == 0;
        }
        EXPECT_TRUE(found) << "text 9200";
        // Handles can be compared because LoadCursorW gives the same shared handle each time for a
        // system cursor.
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(app_progress_window(), nullptr);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    SetCursor(before);
}
