// Tests of the list window QLISTWND: real windows under the display, input
// sent as the messages the platform sends, and a host callback that logs
// every call.
#include "listwnd/qlw.h"

#include "layout_check.h"
#include "modal_ui_harness.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The pointer argument is not logged here; the host keeps what the tests need of it in drawn,
// lastText and textLengths.
struct Call {
    int32_t code;
    int32_t a;
    int32_t b;
};

// The host behind the list windows of a test: answers from its fields and
// logs every call.
struct Host {
    int32_t records = 0;
    int32_t cells = -1; // answer to code 115
    std::set<int32_t> blocked;               // code 116 answers 1 for these records
    std::map<int32_t, int32_t> separators;   // code 119 answers (default -1)
    std::set<int32_t> secondLines;           // records whose cells have a second line (code 112)
    // The buffer then holds no terminator, so a test can see whether the list ends the text
    // itself.
    bool fillWholeBuffer = false;            // code 102 fills the whole buffer
    int32_t commandAnswer = 0;
    COLORREF textColour = CLR_INVALID;       // set with qlw_set_textcolor during code 102
    int32_t textColourResult = 0;
    std::wstring tooltip;                    // code 117 text
    std::vector<Call> calls;
    std::vector<qlw_celldraw> drawn;         // blocks of code 111
    // Points into the list's own buffer, so it is read only while the list asks for the second
    // line and is reset when that list is destroyed.
    const void* lastText = nullptr;          // buffer of the last code 102
    std::vector<size_t> textLengths;         // lengths of those texts, seen during the code 112 after them
    int32_t destroyOn = 0;                   // the list is destroyed while answering this code

    // The calls keep their order of arrival, so back() of the result is the latest one.
    std::vector<Call> withCode(int32_t code) const
    {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.code == code)
                found.push_back(c);
        return found;
    }
};

// The callback receives no pointer of the host's own, so the host is reached through this one. The
// fixture sets it before the first list exists and clears it after the last one is gone.
Host* g_host = nullptr;

template <typename Char>
void writeText(Char* buffer, const std::string& text)
{
    // The loop runs one step past the text to write the terminator. There is no size check, so a
    // text must be shorter than the buffer the list passes.
    for (size_t i = 0; i <= text.size(); ++i)
        buffer[i] = static_cast<Char>(i < text.size() ? text[i] : 0);
}

// One body serves both kinds of callback; the character type decides the buffer size and how the
// texts are written.
template <typename Char>
int32_t answer(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    Host& host = *g_host;
    // Logged before anything else, so the call during which the list is destroyed is in the log
    // too.
    host.calls.push_back(Call{code, a, b});
    if (code == host.destroyOn) {
        // Reset first, because DestroyWindow makes the list call again with QLW_DESTROY before it
        // returns, and that call must be answered in the normal way.
        host.destroyOn = 0;
        DestroyWindow(list);
        return 0;
    }
    switch (code) {
    case QLW_GETNREC:
        return host.records;
    case QLW_GETNCELL:
        return host.cells;
    case QLW_GETTEXT: {
        // The two interfaces have buffers of different sizes, told apart by the size of a
        // character.
        const int32_t size = sizeof(Char) == 1 ? QLW_CELLTEXT_SIZE : QLW_CELLTEXTW_SIZE;
        Char* buffer = static_cast<Char*>(c);
        if (host.fillWholeBuffer) {
            std::fill(buffer, buffer + size, static_cast<Char>('x'));
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "r%d c%d", a, b);
            writeText(buffer, text);
        }
        // The colour is accepted only during painting, so it is set from inside the answer and the
        // result is kept for the test to check.
        if (host.textColour != CLR_INVALID)
            host.textColourResult = qlw_set_textcolor(list, host.textColour);
        host.lastText = c;
        return 0;
    }
    case QLW_GETTEXT2:
        // The first line's buffer is still the list's while it asks for the second.
        if (host.lastText)
            host.textLengths.push_back(std::char_traits<Char>::length(static_cast<const Char*>(host.lastText)));
        // Other records leave the buffer untouched, which is how the host says that there is no
        // second line.
        if (host.secondLines.count(a))
            writeText(static_cast<Char*>(c), "second");
        return 0;
    case QLW_DRAWCELL:
        // Copied, so the block can be read after the call has returned.
        host.drawn.push_back(*static_cast<qlw_celldraw*>(c));
        return 0;
    case QLW_MAYSELECT:
        return host.blocked.count(a) ? 1 : 0;
    case QLW_SEPARATOR: {
        const auto found = host.separators.find(a);
        return found == host.separators.end() ? -1 : found->second;
    }
    case QLW_GETTOOLTIP:
        // The answer 1 says that the cell has no tooltip; nothing is written then.
        if (host.tooltip.empty())
            return 1;
        writeText(static_cast<Char*>(c), std::string(host.tooltip.begin(), host.tooltip.end()));
        return 0;
    default:
        // Codes from 100 to 999 belong to the list. Anything else is a command id passed on from
        // WM_COMMAND, such as 4711, and gets the answer the test has chosen.
        return code < 100 || code > 999 ? host.commandAnswer : 0;
    }
}

int32_t ansiHost(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    return answer<char>(list, code, a, b, c);
}

int32_t wideHost(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    return answer<wchar_t>(list, code, a, b, c);
}

void pump(int rounds = 3)
{
    MSG msg;
    // Each round empties the queue and then waits 10 ms, so messages that arise from the first
    // round are taken in the next. The three default rounds last at least about 30 ms.
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// Runs the message loop for at least ms milliseconds.
void pumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    // The difference of two unsigned tick counts stays right even when the counter wraps between
    // them.
    while (GetTickCount() - start < ms)
        pump(1);
}

int vbase()
{
    // The high word is the height of the dialog base unit, the low word its width. Expected sizes
    // are computed from them, so the tests hold for other system fonts.
    return HIWORD(GetDialogBaseUnits());
}

int hbase()
{
    return LOWORD(GetDialogBaseUnits());
}

// Shift and Ctrl as the keyboard state shows them.
void setModifiers(bool shift, bool control)
{
    // The state belongs to the calling thread and the lists run in the same one, so the list sees
    // these keys as held during a message sent here. 0x80 is the bit for a key that is down; all
    // other keys keep their state.
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
}

// A top-level window of the test holding list windows.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_host = &host_;
        frame_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 700, 600, nullptr, nullptr,
                                 nullptr, nullptr);
        // The static control would take the clicks of its children otherwise.
        SetWindowLongW(frame_, GWL_STYLE, GetWindowLongW(frame_, GWL_STYLE) & ~SS_NOTIFY);
        // The keyboard state outlives a test, so each one starts and ends with both keys up.
        setModifiers(false, false);
    }
    void TearDown() override
    {
        setModifiers(false, false);
        // Takes the child lists with it, and each of those set up tells its host with QLW_DESTROY.
        // g_host must therefore still be set here and is cleared last.
        DestroyWindow(frame_);
        pump();
        g_host = nullptr;
    }

    // A list sized for the given number of full rows (and part of one more).
    HWND makeList(uint32_t style, int rows, int columns = 3, qlw_callback callback = ansiHost, int width = 400)
    {
        const int header = (style & QLW_NOHEADER) ? 0 : vbase() + 5;
        const int rowHeight = (vbase() + 2) * ((style & QLW_DOUBLEHEIGHT) ? 2 : 1);
        // Half a row is added so that a partly shown row follows the full ones. With a base unit
        // of 16 and 10 single rows this is 21 + 180 + 9 = 210 pixels, plus the horizontal scroll
        // bar, which takes its height from the client area.
        const int height = header + rows * rowHeight + rowHeight / 2 + GetSystemMetrics(SM_CYHSCROLL);
        HWND list = callback == wideHost ? qlw_init_wc(frame_, 0, 0, width, height, callback, style)
                                         : qlw_init(frame_, 0, 0, width, height, callback, style);
        // The columns are 10, 11, 12 and so on wide. qlw_start is left to the test, which can
        // first set the host's fields or add columns.
        for (int c = 0; c < columns; ++c) {
            char title[16];
            std::snprintf(title, sizeof title, "Col %d", c);
            qlw_init_column(list, 10 + c, title, "", 0);
        }
        return list;
    }

    SCROLLINFO vscroll(HWND list)
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(list, SB_VERT, &info);
        return info;
    }

    // The position of the scroll bar equals the top record, and is 0 for a list without records.
    int32_t topRecord(HWND list) { return vscroll(list).nPos; }

    void key(HWND list, WPARAM vk, bool shift = false, bool control = false)
    {
        setModifiers(shift, control);
        // Sent, not posted: the list has handled the key when the modifiers are released in the
        // next line.
        SendMessageW(list, WM_KEYDOWN, vk, 0);
        setModifiers(false, false);
    }

    void click(HWND list, int32_t record, int32_t column, UINT message = WM_LBUTTONDOWN, bool shift = false,
               bool control = false)
    {
        RECT cell{};
        // The cell must be in view, since a record or column scrolled out has no rectangle. A
        // failure here leaves only this helper; the test itself goes on.
        ASSERT_EQ(qlw_get_cellrect(list, record, column, &cell), 0);
        setModifiers(shift, control);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        SendMessageW(list, message, 0, at);
        // The release follows at the same point with the same modifiers, so no press is left open
        // for the next step.
        SendMessageW(list, message == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
        setModifiers(false, false);
    }

    std::vector<int32_t> selected(HWND list, int32_t records)
    {
        std::vector<int32_t> found;
        // Records are asked in ascending order, so the result compares directly with a sorted
        // list.
        for (int32_t r = 0; r < records; ++r)
            if (qlw_rec_is_selected(list, r))
                found.push_back(r);
        return found;
    }

    Host host_;
    HWND frame_ = nullptr;
};

using QlwInterfaceTest = ListFixture;

TEST_F(QlwInterfaceTest, ColumnsAndTheirLimits)
{
    HWND list = makeList(0, 5, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(qlw_window_is_qlw(list), 1);
    // Fills the list to its limit of 50 columns. Column 3 gets a second title and column 4 a flag,
    // so that the questions below can tell them from their neighbours.
    for (int c = 0; c < 50; ++c)
        ASSERT_EQ(qlw_init_column_wc(list, 5, L"Title", c == 3 ? L"Second" : L"", c == 4 ? QLW_COL_SKIP : 0), 0);
    EXPECT_EQ(qlw_init_column_wc(list, 7, L"Too many", L"", 0), -1);
    // Index 50 is one past the last column. The null outputs are no error in themselves, as a
    // later call with a null width shows.
    EXPECT_EQ(qlw_get_column_info_wc(list, 50, nullptr, nullptr, nullptr, nullptr), -1);
    int32_t width = 0;
    wchar_t title1[QLW_TITLE_SIZE];
    wchar_t title2[QLW_TITLE_SIZE];
    // A start value other than 0 shows that the call really writes the flags.
    uint32_t flags = 9;
    ASSERT_EQ(qlw_get_column_info_wc(list, 3, &width, title1, title2, &flags), 0);
    EXPECT_EQ(width, 5);
    EXPECT_STREQ(title1, L"Title");
    EXPECT_STREQ(title2, L"Second");
    EXPECT_EQ(flags, 0u);
    char narrow1[100];
    char narrow2[200];
    ASSERT_EQ(qlw_get_column_info(list, 4, &width, narrow1, narrow2, &flags), 0);
    EXPECT_STREQ(narrow1, "Title");
    EXPECT_EQ(flags, static_cast<uint32_t>(QLW_COL_SKIP));
    EXPECT_EQ(qlw_get_nmb_of_columns(list), 0) << "top columns are displayed from qlw_start on";
    host_.records = 3;
    ASSERT_EQ(qlw_start(list), 0);
    EXPECT_EQ(qlw_get_nmb_of_columns(list), 50);
    // Between 1 and the 50 existing columns can be shown at once; 51 and 0 lie just outside.
    EXPECT_EQ(qlw_set_showed_ncol(list, 51), -1);
    EXPECT_EQ(qlw_set_showed_ncol(list, 0), -1);
    EXPECT_EQ(qlw_set_showed_ncol(list, 4), 0);

    // A long narrow title is cut to its field.
    HWND other = makeList(QLW_SUBCOLUMNS, 5, 0);
    // 120 characters exceed the title field, where 79 and the terminator remain. The null second
    // title comes back as an empty text.
    const std::string longTitle(120, 't');
    ASSERT_EQ(qlw_init_column(other, 5, longTitle.c_str(), nullptr, 0), 0);
    ASSERT_EQ(qlw_get_column_info_wc(other, 0, nullptr, title1, title2, nullptr), 0);
    EXPECT_EQ(std::wstring(title1), std::wstring(79, L't'));
    EXPECT_STREQ(title2, L"");
    // Sub-columns need an existing top column.
    EXPECT_EQ(qlw_init_subcolumn_wc(other, 5, 2, L"a", L"", 0), -1);
    // The parent is a top column's index + 1. With one top column, 2 is too high, 0 names none and
    // 1 is the only valid value.
    EXPECT_EQ(qlw_init_subcolumn_wc(other, 5, 0, L"a", L"", 0), -1);
    EXPECT_EQ(qlw_init_subcolumn_wc(other, 5, 1, L"a", L"", 0), 0);
    // Sub-columns count as displayed as soon as they are defined, unlike the top columns above,
    // which had to wait for qlw_start.
    EXPECT_EQ(qlw_get_nmb_of_columns(other), 1);
    EXPECT_EQ(qlw_delete_columns(other), 0);
    EXPECT_EQ(qlw_get_nmb_of_columns(other), 0);
}

TEST_F(QlwInterfaceTest, WindowsThatAreNoListWindows)
{
    // A window of another class: qlw_record checks the class and gives null, so every function has
    // to return its own answer for no list without touching the window's data.
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, frame_, nullptr, nullptr, nullptr);
    RECT rect{};
    EXPECT_EQ(qlw_init_column(edit, 5, "a", "b", 0), -1);
    EXPECT_EQ(qlw_init_column_wc(nullptr, 5, L"a", L"b", 0), -1);
    EXPECT_EQ(qlw_start(edit), -1);
    EXPECT_EQ(qlw_regen(edit, 0), -1);
    EXPECT_EQ(qlw_regen_columns(edit), -1);
    EXPECT_EQ(qlw_get_current_rec(edit), -1);
    EXPECT_EQ(qlw_get_current_col(edit), -1);
    EXPECT_EQ(qlw_set_current_rec(edit, 0), -1);
    EXPECT_EQ(qlw_get_current_cell(edit), -1);
    EXPECT_EQ(qlw_get_cellrect(edit, 0, 0, &rect), -1);
    EXPECT_EQ(qlw_get_nmb_of_columns(edit), -1);
    // Questions about the selection answer 0, which reads as nothing selected, where the other
    // functions give -1.
    EXPECT_EQ(qlw_rec_is_selected(edit, 0), 0);
    EXPECT_EQ(qlw_get_nmb_of_selected_recs(edit), 0);
    EXPECT_EQ(qlw_set_select(edit, 0, 1), -1);
    EXPECT_EQ(qlw_unselect_all(edit), -1);
    EXPECT_EQ(qlw_set_textcolor(edit, 0), -1);
    EXPECT_EQ(qlw_window_is_qlw(edit), 0);
    EXPECT_EQ(qlw_link_selections_and_hscrolls(edit, edit), -1);
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(QlwInterfaceTest, CurrentRecordAndRegen)
{
    HWND list = makeList(0, 5);
    // With no records the start leaves the current record at -1; the qlw_regen that follows raises
    // it to 0.
    host_.records = 0;
    ASSERT_EQ(qlw_start(list), 0);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(qlw_get_current_rec(list), -1);
    ASSERT_EQ(qlw_regen(list, 0), 0);
    EXPECT_EQ(qlw_get_current_rec(list), 0) << "an empty list keeps record 0 current";
    EXPECT_EQ(qlw_get_nmb_of_selected_recs(list), 1);
    EXPECT_EQ(qlw_rec_is_selected(list, 0), 0) << "outside the records";

    host_.records = 20;
    ASSERT_EQ(qlw_regen(list, 0), 0);
    // Five full rows are shown, so record 12 becomes the last of them with 12 - 5 + 1 = 8 at the
    // top.
    ASSERT_EQ(qlw_set_current_rec(list, 12), 0);
    EXPECT_EQ(qlw_get_current_rec(list), 12);
    // Records run from 0 to 19. Both calls lie just outside and must leave the current record at
    // 12.
    EXPECT_EQ(qlw_set_current_rec(list, -1), -1);
    EXPECT_EQ(qlw_set_current_rec(list, 20), -1);
    EXPECT_EQ(qlw_get_current_rec(list), 12);
    EXPECT_EQ(topRecord(list), 8) << "scrolled into view";
    EXPECT_EQ(qlw_rec_is_selected(list, 12), 1);
    EXPECT_EQ(qlw_set_select(list, 12, 1), -1) << "single select has no flags";

    // Fewer records: the current one is clamped to the last.
    host_.records = 4;
    // The current record 12 is cut to 3. Four records fit into the five rows, so the last page
    // starts at 0 and the list scrolls back.
    ASSERT_EQ(qlw_regen(list, 0), 0);
    EXPECT_EQ(qlw_get_current_rec(list), 3);
    EXPECT_EQ(topRecord(list), 0);

    EXPECT_EQ(qlw_set_textcolor(list, RGB(1, 2, 3)), -1) << "only while painting";
    // The call succeeds although it changes nothing: column 7 is outside the three columns.
    EXPECT_EQ(qlw_set_current_col(list, 7), 0);
    EXPECT_EQ(qlw_get_current_col(list), 0) << "a column outside the columns is ignored";
    EXPECT_EQ(qlw_set_current_col(list, 2), 0);
    EXPECT_EQ(qlw_get_current_col(list), 2);
}

TEST_F(QlwInterfaceTest, CellMode)
{
    HWND list = makeList(QLW_CELLMODE, 5);
    host_.cells = 7;
    // This count plays no part: the host reports 7 cells, and records are asked for only when the
    // cells come out below 1.
    host_.records = 1;
    ASSERT_EQ(qlw_start(list), 0);
    SCROLLINFO info = vscroll(list);
    EXPECT_EQ(info.nMax, 2) << "3 records of 3 cells hold 7 cells";
    // Cell 7 is one past the last cell, 6. The list then has no current record and column 0, and
    // the current cell reads as -1.
    EXPECT_EQ(qlw_set_current_cell(list, 7), 0);
    EXPECT_EQ(qlw_get_current_rec(list), -1);
    EXPECT_EQ(qlw_get_current_col(list), 0);
    EXPECT_EQ(qlw_get_current_cell(list), -1);
    // Cell 6 is record 6 / 3 = 2, column 6 % 3 = 0, the single cell of the last record.
    EXPECT_EQ(qlw_set_current_cell(list, 6), 0);
    EXPECT_EQ(qlw_get_current_rec(list), 2);
    EXPECT_EQ(qlw_get_current_col(list), 0);
    EXPECT_EQ(qlw_get_current_cell(list), 6);
    // Cell 4 lies in record 1, column 1, and 1 * 3 + 1 leads back to 4.
    EXPECT_EQ(qlw_set_current_cell(list, 4), 0);
    EXPECT_EQ(qlw_get_current_cell(list), 4);

    // Without columns there are no records.
    HWND empty = makeList(QLW_CELLMODE, 5, 0);
    ASSERT_EQ(qlw_start(empty), 0);
    // The range still ends at 0, because the scroll bar counts at least one record; the refused
    // record below shows that there is none.
    EXPECT_EQ(vscroll(empty).nMax, 0);
    EXPECT_EQ(qlw_set_current_rec(empty, 0), -1);
}

TEST_F(QlwInterfaceTest, NegativeCountIsNoRecords)
{
    HWND list = makeList(0, 5);
    // Treated as 0, and so the current record stays at -1 and the selection count is 0 after the
    // start.
    host_.records = -5;
    ASSERT_EQ(qlw_start(list), 0);
    EXPECT_EQ(vscroll(list).nMax, 0);
    EXPECT_EQ(qlw_set_current_rec(list, 0), -1);
    EXPECT_EQ(qlw_get_nmb_of_selected_recs(list), 0);
}

TEST_F(QlwInterfaceTest, HostWithoutCellCountIsAnApplicationError)
{
    HWND list = makeList(QLW_CELLMODE, 5);
    host_.cells = 0;
    host_.records = 5;
    // The message box is modal and would hold up the test; the harness is given IDOK as the answer
    // and keeps the text of each box in seen().
    tavtest::ModalUiHarness harness({IDOK});
    ASSERT_EQ(qlw_start(list), 0);
    // At least one, not exactly one: every reading of the count in this state shows the message
    // again.
    ASSERT_GE(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Application error:"), std::wstring::npos);
    EXPECT_NE(harness.seen()[0].text.find(L"GETNCELL not implemented"), std::wstring::npos);
    EXPECT_EQ(qlw_set_current_rec(list, 0), -1) << "0 records";
}

TEST_F(QlwInterfaceTest, DialogControlsAndCreation)
{
    // The class has to exist before the dialog is created, because a dialog with a control of an
    // unknown class is refused.
    qlw_registerclass(GetModuleHandleW(nullptr));
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(501), frame_, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    HWND control = GetDlgItem(dialog, 100);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(qlw_window_is_qlw(control), 1);
    // The class is right, but no record is attached until qlw_init_control has run, so the column
    // is refused.
    EXPECT_EQ(qlw_init_column(control, 5, "a", "", 0), -1) << "not set up yet";
    ASSERT_EQ(qlw_init_control(control, ansiHost, QLW_MULTISELECT), 0);
    // The set-up adds the style itself, whatever the dialog's template says.
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP);
    ASSERT_EQ(qlw_init_column(control, 5, "a", "", 0), 0);
    host_.records = 3;
    ASSERT_EQ(qlw_start(control), 0);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "a dialog control is not shown by the list";
    // Set up again: the old callback hears 999 and the columns are gone.
    host_.calls.clear();
    ASSERT_EQ(qlw_init_control_wc(control, wideHost, 0), 0);
    ASSERT_EQ(host_.withCode(QLW_DESTROY).size(), 1u);
    ASSERT_EQ(qlw_start(control), 0);
    // Setting up again clears the whole record, columns included, so the start finds none to
    // display.
    EXPECT_EQ(qlw_get_nmb_of_columns(control), 0);

    tavtest::ModalUiHarness harness({IDOK});
    // Control 101 is of another class. It is refused with a message box, and no record is made for
    // it.
    EXPECT_EQ(qlw_init_control(GetDlgItem(dialog, 101), ansiHost, 0), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Wrong type of dialog control (Excepting QWlist)"), std::wstring::npos);

    // Emptied, so that the single QLW_DESTROY counted below can only come from the end of the
    // window and not from the second set-up.
    host_.calls.clear();
    DestroyWindow(dialog);
    EXPECT_EQ(host_.withCode(QLW_DESTROY).size(), 1u) << "the end of the window";
}

TEST_F(QlwInterfaceTest, ListThatCannotBeMadeIsReported)
{
    tavtest::ModalUiHarness harness({IDOK});
    // A child window without a parent is refused by the platform.
    EXPECT_EQ(qlw_init(nullptr, 0, 0, 100, 100, ansiHost, 0), nullptr);
    // The failed creation shows one box and returns null.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Cannot create listwindow"), std::wstring::npos);
}

// A text cut from its end to the width: drawn into a white bitmap, its ink
// ends within the extent of the characters that fit.
TEST(QlwWriteTxtTest, TextIsCutToTheWidth)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 200;
    // A negative height makes the bitmap top-down, so pixel x, y is element y * 200 + x. With 32
    // bits a pixel the rows need no padding.
    info.bmiHeader.biHeight = -30;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE two{};
    SIZE three{};
    // The two widths bracket the result: at the width of three letters, the third must be drawn
    // and the fourth must not.
    GetTextExtentPoint32A(dc, "MM", 2, &two);
    GetTextExtentPoint32A(dc, "MMM", 3, &three);
    // Paints the bitmap white, runs the drawing and returns the rightmost pixel that is no longer
    // white, or -1 when nothing was drawn. The mask leaves out the top byte, which carries no
    // colour.
    auto inkRight = [&](auto draw) {
        std::fill(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + 200 * 30, 0xFFFFFFu);
        draw();
        // GDI may hold drawing calls back in a batch; without the flush the pixels could be read
        // before the text is in them.
        GdiFlush();
        int right = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                if ((static_cast<uint32_t*>(bits)[y * 200 + x] & 0xFFFFFFu) != 0xFFFFFFu && x > right)
                    right = x;
        return right;
    };
    const int cut = inkRight([&] { qlw_write_txt(dc, 10, 5, three.cx, "MMMMMMMM"); });
    // Ink to the right of two letters proves that the third is there, and ink ending before the
    // width of three that no fourth was begun. Both are counted from the start at x = 10.
    EXPECT_GT(cut, 10 + two.cx);
    EXPECT_LT(cut, 10 + three.cx);
    const int wide = inkRight([&] { qlw_write_wtxt(dc, 10, 5, three.cx, L"MMMMMMMM"); });
    EXPECT_EQ(wide, cut);
    // One pixel has no room for a letter, so nothing is drawn at all; the null text below must
    // behave the same way.
    EXPECT_EQ(inkRight([&] { qlw_write_txt(dc, 10, 5, 1, "MMM"); }), -1) << "nothing fits";
    EXPECT_EQ(inkRight([&] { qlw_write_txt(dc, 10, 5, 100, nullptr); }), -1);
    // The old objects go back first, since a bitmap still selected into a device context cannot be
    // deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A text fitted to a width: whole when it fits, else its longest start
// that fits with "..." (blanks before the mark dropped), empty when not even
// the mark fits; each result at most the width wide.
TEST(QlwFitTextTest, ATextTooWideEndsWithAMark)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Measures with the same device context and font as the function under test, so the expected
    // widths need no fixed pixel numbers.
    auto width = [dc](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int32_t>(size.cx);
    };
    // Each width is taken from a measured text, or is one pixel less, to hit the exact limit. At
    // the width of "MM ..." the blank would still fit, yet the result is "MM..." because blanks
    // before the mark are dropped.
    const struct Case {
        const wchar_t* text;
        int32_t width;
        const wchar_t* fitted;
        int shortened;
    } cases[] = {
        {L"MMMM", width(L"MMMM"), L"MMMM", 0},
        {L"MMMM", width(L"MMMM") - 1, L"MM...", 1},
        {L"MM MM", width(L"MM ..."), L"MM...", 1},
        {L"MMMM", width(L"..."), L"...", 1},
        {L"MMMM", width(L"...") - 1, L"", 1},
        {L"", 0, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " in " << c.width);
        // The start value shows that an empty result was really written.
        wchar_t out[16] = L"?";
        EXPECT_EQ(qlw_fit_text_wc(dc, c.text, c.width, out, 16), c.shortened);
        EXPECT_STREQ(out, c.fitted);
        EXPECT_LE(width(out), c.width);
    }
    wchar_t small[4] = L"";
    // The width is ample, so the answer is 0, not shortened, even though the buffer of 4 holds
    // just three letters and the terminator.
    EXPECT_EQ(qlw_fit_text_wc(dc, L"MMMMMM", 1000, small, 4), 0);
    EXPECT_STREQ(small, L"MMM") << "cut to the buffer";
    EXPECT_EQ(qlw_fit_text_wc(dc, nullptr, 10, small, 4), -1);
    EXPECT_EQ(qlw_fit_text_wc(dc, L"M", 10, nullptr, 4), -1);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
}

using QlwGroupTitleTest = ListFixture;

// A group scrolled in part out of view has its title drawn over the part
// still shown: whole where it fits, else closed with "..."; the title over
// a group shown whole is whole.
TEST_F(QlwGroupTitleTest, AGroupShownInPartHasItsTitleInTheShownPart)
{
    // Two groups: four sub-columns under the first top column and two under the second, so
    // sub-columns 0 to 3 and 4 to 5. Parents are given as index + 1.
    HWND list = qlw_init_wc(frame_, 0, 0, 300, 150, wideHost, QLW_SUBCOLUMNS);
    ASSERT_NE(list, nullptr);
    qlw_init_column_wc(list, 30, L"Thermodynamic data, cooling", L"", 0);
    qlw_init_column_wc(list, 10, L"Sound", L"", 0);
    for (int c = 0; c < 4; ++c)
        qlw_init_subcolumn_wc(list, 8, 1, L"Value", L"", 0);
    qlw_init_subcolumn_wc(list, 8, 2, L"LpA", L"", 0);
    qlw_init_subcolumn_wc(list, 8, 2, L"NR", L"", 0);
    host_.records = 3;
    ASSERT_EQ(qlw_start(list), 0);
    // Three of the six sub-columns are shown at a time, at first 0 to 2, all of the first group.
    ASSERT_EQ(qlw_set_showed_ncol(list, 3), 0);
    ASSERT_EQ(qlw_regen_columns(list), 0);
    wchar_t title[QLW_TITLE_SIZE] = L"";
    int32_t left = 0, right = 0;
    ASSERT_EQ(qlw_get_group_title_wc(list, 0, title, QLW_TITLE_SIZE, &left, &right), 0);
    EXPECT_STREQ(title, L"Thermodynamic data, cooling") << "the group shown whole";
    EXPECT_EQ(left, 0);
    // Three steps make sub-column 3 the first one shown. It is the last of its group, so the long
    // title has only this one column left, followed by the two of the second group.
    for (int step = 0; step < 3; ++step)
        SendMessageW(list, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(qlw_get_group_title_wc(list, 0, title, QLW_TITLE_SIZE, &left, &right), -1) << "scrolled out";
    ASSERT_EQ(qlw_get_group_title_wc(list, 3, title, QLW_TITLE_SIZE, &left, &right), 0);
    int32_t columnLeft = 0, columnRight = 0;
    ASSERT_EQ(qlw_get_column_edges(list, 3, &columnLeft, &columnRight), 0);
    EXPECT_EQ(left, columnLeft) << "over the column still shown";
    EXPECT_EQ(right, columnRight);
    const std::wstring shown = title;
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    // Without its last three characters the shown title must be the beginning of the full one.
    EXPECT_EQ(std::wstring(L"Thermodynamic data, cooling").compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    HDC dc = GetDC(list);
    // The list draws its titles in this stock font, so the width measured here is the one on the
    // screen.
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, title, static_cast<int>(shown.size()), &size);
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    // At least 4 pixels of the part remain free beside the title.
    EXPECT_LE(size.cx, right - left - 4) << "the title inside its part";
    ASSERT_EQ(qlw_get_group_title_wc(list, 4, title, QLW_TITLE_SIZE, &left, &right), 0);
    EXPECT_STREQ(title, L"Sound");
    EXPECT_EQ(qlw_get_column_edges(list, 0, &left, &right), -1) << "a column scrolled out has no edges";
    EXPECT_EQ(qlw_get_group_title_wc(makeList(0, 3), 0, title, QLW_TITLE_SIZE, &left, &right), -1)
        << "a list without groups";
}

using QlwScrollTest = ListFixture;

TEST_F(QlwScrollTest, KeysAndWheelMoveTopAndCurrentRecord)
{
    HWND list = makeList(0, 10);
    host_.records = 100;
    ASSERT_EQ(qlw_start(list), 0);
    // One row of the table: a key or the wheel, how often it is used, and the current and top
    // record expected afterwards. The steps run in one list, each from where the last one ended.
    struct Step {
        const char* name;
        WPARAM key; // 0: three wheel notches down
        int repeat;
        int32_t current;
        int32_t top;
        bool scrolled;
    };
    // With 100 records and 10 rows, End gives 99 and a top of 100 - 10 = 90. A page moves both by
    // 8: 99 to 91 and 90 to 82. The wheel moves the top by 3 a notch and leaves the current
    // record, so Page Down starts at 0 and 9 and reaches 8 and 17.
    const Step steps[] = {
        {"End", VK_END, 1, 99, 90, true},
        {"Page Up keeps the offset from the top", VK_PRIOR, 1, 91, 82, true},
        {"Home", VK_HOME, 1, 0, 0, true},
        {"Down to the last full row", VK_DOWN, 9, 9, 0, false},
        {"Down from the last full row scrolls", VK_DOWN, 1, 10, 1, true},
        {"Up inside the rows", VK_UP, 9, 1, 1, false},
        {"Up from the top row scrolls", VK_UP, 1, 0, 0, true},
        {"three wheel notches", 0, 1, 0, 9, true},
        {"Page Down", VK_NEXT, 1, 8, 17, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Emptied for each step, so a report of scrolling can only come from that step.
        host_.calls.clear();
        for (int i = 0; i < step.repeat; ++i) {
            if (step.key)
                key(list, step.key);
            else
                SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)), 0);
        }
        pump();
        EXPECT_EQ(qlw_get_current_rec(list), step.current);
        const SCROLLINFO info = vscroll(list);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, 99);
        EXPECT_EQ(info.nPage, 10u);
        EXPECT_EQ(info.nPos, step.top);
        const std::vector<Call> scrolled = host_.withCode(QLW_SCROLLED);
        if (step.scrolled) {
            ASSERT_FALSE(scrolled.empty());
            // A repeated key may report several times; the last report must name the final top
            // record.
            EXPECT_EQ(scrolled.back().a, step.top);
        } else {
            EXPECT_TRUE(scrolled.empty());
        }
    }
    // The wheel and the scroll bar stop at the last page.
    host_.calls.clear();
    // 40 notches of 3 records would reach 120, but the last page starts at 90.
    for (int i = 0; i < 40; ++i)
        SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(topRecord(list), 90);
    SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(topRecord(list), 89);
    EXPECT_EQ(host_.withCode(QLW_SCROLLED).back().a, 89);
}

TEST_F(QlwScrollTest, SmallWheelSteps)
{
    HWND list = makeList(0, 10);
    host_.records = 100;
    ASSERT_EQ(qlw_start(list), 0);
    // Half notches add up; a full one moves by three records.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    // 60 is half of WHEEL_DELTA. The list keeps the part notch and moves nothing yet.
    EXPECT_EQ(topRecord(list), 0);
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(topRecord(list), 3);
    // Two notches up would be 6 records, but from 3 the top stops at 0.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA * 2)), 0);
    EXPECT_EQ(topRecord(list), 0);
}

using QlwSelectionTest = ListFixture;

TEST_F(QlwSelectionTest, MultiSelectClicksAndKeys)
{
    HWND list = makeList(QLW_MULTISELECT, 10);
    host_.records = 20;
    // The host refuses record 4 as current record. Steps below show that a range may still include
    // it.
    host_.blocked = {4};
    ASSERT_EQ(qlw_start(list), 0);
    struct Step {
        const char* name;
        char action; // 'c' click, 's' shift+click, 't' ctrl+click, 'D' ctrl+down, 'd' down, ' ' space
        int32_t record;
        std::vector<int32_t> selected;
        int32_t current;
    };
    // The steps build on each other. Shift+click on 7 reaches down to 3, the lowest flag, and
    // fills in 4 and 6; Shift+click on 2 finds only 7 flagged and fills from 2 to 7. Ctrl+Down
    // moves from 5 to 6, and the space bar then toggles 6.
    const Step steps[] = {
        {"click", 'c', 3, {3}, 3},
        {"Ctrl+click adds", 't', 5, {3, 5}, 5},
        {"Shift+click on 7 with 3 and 5 selected", 's', 7, {3, 4, 5, 6, 7}, 7},
        {"Ctrl+click toggles", 't', 5, {3, 4, 6, 7}, 5},
        {"Ctrl+Down keeps the flags", 'D', 0, {3, 4, 6, 7}, 6},
        {"Space toggles", ' ', 0, {3, 4, 7}, 6},
        {"Down selects only the new current record", 'd', 0, {7}, 7},
        {"a blocked record ignores clicks", 'c', 4, {7}, 7},
        {"Shift+click back to 2", 's', 2, {2, 3, 4, 5, 6, 7}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        host_.calls.clear();
        switch (step.action) {
        case 'c':
            click(list, step.record, 1);
            break;
        case 's':
            click(list, step.record, 1, WM_LBUTTONDOWN, true, false);
            break;
        case 't':
            click(list, step.record, 1, WM_LBUTTONDOWN, false, true);
            break;
        case 'D':
            key(list, VK_DOWN, false, true);
            break;
        case 'd':
            key(list, VK_DOWN);
            break;
        default:
            key(list, VK_SPACE);
            break;
        }
        EXPECT_EQ(selected(list, 20), step.selected);
        EXPECT_EQ(qlw_get_current_rec(list), step.current);
        EXPECT_EQ(qlw_get_nmb_of_selected_recs(list), static_cast<int32_t>(step.selected.size()));
        const std::vector<Call> clicks = host_.withCode(QLW_CLICK);
        // A click on the refused record must not reach the host as QLW_CLICK at all.
        if (step.action == 'c' && step.record == 4) {
            EXPECT_TRUE(clicks.empty());
        } else if (strchr("cst", step.action)) {
            // Only the three kinds of click report one; the key steps are left out of this check.
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0].a, step.record);
            EXPECT_EQ(clicks[0].b, 1);
        }
    }
    // The selection set-up keeps the blocked record out: current moves back to 3.
    ASSERT_EQ(qlw_set_current_rec(list, 4), 0);
    EXPECT_EQ(qlw_get_current_rec(list), 3);
    EXPECT_EQ(selected(list, 20), std::vector<int32_t>{3});
    // Flags one more record and leaves the current one alone. Record 20 is one past the last and
    // is refused.
    EXPECT_EQ(qlw_set_select(list, 10, 1), 0);
    EXPECT_EQ(qlw_set_select(list, 20, 1), -1);
    // Clears the current record as well, otherwise the selection set-up would flag it again.
    EXPECT_EQ(qlw_unselect_all(list), 0);
    EXPECT_TRUE(selected(list, 20).empty());
    EXPECT_EQ(qlw_get_current_rec(list), -1);
}

TEST_F(QlwSelectionTest, ClicksDoubleClicksAndKeysReachTheHost)
{
    HWND list = makeList(0, 10);
    host_.records = 20;
    ASSERT_EQ(qlw_start(list), 0);
    host_.calls.clear();
    // A right press also makes the record current, hence the one QLW_CURCHANGED along with
    // QLW_RBUTTON.
    click(list, 2, 1, WM_RBUTTONDOWN);
    ASSERT_EQ(host_.withCode(QLW_RBUTTON).size(), 1u);
    EXPECT_EQ(host_.withCode(QLW_RBUTTON)[0].a, 2);
    ASSERT_EQ(host_.withCode(QLW_CURCHANGED).size(), 1u);
    RECT cell{};
    qlw_get_cellrect(list, 5, 2, &cell);
    // The double-click is sent alone, without the press that comes before it on a real mouse, and
    // still makes record 5 current.
    SendMessageW(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    ASSERT_EQ(host_.withCode(QLW_DBLCLICK).size(), 1u);
    EXPECT_EQ(host_.withCode(QLW_DBLCLICK)[0].a, 5);
    EXPECT_EQ(host_.withCode(QLW_DBLCLICK)[0].b, 2);
    EXPECT_EQ(qlw_get_current_rec(list), 5);
    // Title clicks.
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(cell.left + 2, 3));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, 3));
    ASSERT_EQ(host_.withCode(QLW_TITLECLICK).size(), 1u);
    EXPECT_EQ(host_.withCode(QLW_TITLECLICK)[0].b, 2);
    struct KeyCode {
        WPARAM key;
        int32_t code;
    };
    // These four keys leave the current record at 5 and pass it to the host along with their own
    // code.
    for (const KeyCode& k : {KeyCode{VK_RETURN, QLW_ENTER}, KeyCode{VK_ESCAPE, QLW_ESCAPE},
                             KeyCode{VK_INSERT, QLW_INSERT}, KeyCode{VK_DELETE, QLW_DELETE}}) {
        host_.calls.clear();
        key(list, k.key);
        ASSERT_EQ(host_.withCode(k.code).size(), 1u) << k.code;
        EXPECT_EQ(host_.withCode(k.code)[0].a, 5);
    }
    // Commands go to the host with their id as code.
    host_.calls.clear();
    // The focus is put elsewhere first, so that it shows whether the command brings it back: not
    // after QLW_HANDLED_NOFOCUS, but after the answer 0.
    SetFocus(frame_);
    host_.commandAnswer = QLW_HANDLED_NOFOCUS;
    SendMessageW(list, WM_COMMAND, 4711, 0);
    ASSERT_EQ(host_.withCode(4711).size(), 1u);
    EXPECT_NE(GetFocus(), list);
    host_.commandAnswer = 0;
    SendMessageW(list, WM_COMMAND, 4712, 0);
    EXPECT_EQ(GetFocus(), list);
}

// A host that closes the list in its answer to a click (as a command of
// its pop-up menu may) hears nothing more from it.
TEST_F(QlwSelectionTest, AListClosedByItsHostsAnswerToAClickSaysNothingMore)
{
    for (UINT message : {WM_RBUTTONDOWN, WM_LBUTTONDOWN}) {
        HWND list = makeList(0, 10);
        host_.records = 20;
        ASSERT_EQ(qlw_start(list), 0);
        host_.calls.clear();
        // The host destroys the list while it answers. The record is already freed when that
        // answer returns to the list's input handling, which must then neither read it nor call
        // the host again.
        host_.destroyOn = message == WM_RBUTTONDOWN ? QLW_RBUTTON : QLW_CLICK;
        RECT cell{};
        qlw_get_cellrect(list, 2, 1, &cell);
        // Only the press is sent, since the window is gone before a release could follow.
        SendMessageW(list, message, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
        EXPECT_FALSE(IsWindow(list));
        ASSERT_FALSE(host_.calls.empty());
        // The last call in the log must be the farewell itself, sent from inside the host's own
        // answer.
        EXPECT_EQ(host_.calls.back().code, QLW_DESTROY) << "a call after the list was closed";
        EXPECT_TRUE(host_.withCode(QLW_CURCHANGED).empty());
    }
}

using QlwPaintTest = ListFixture;

TEST_F(QlwPaintTest, OnePaintAsksOnlyForTheVisibleRows)
{
    // Made without columns so that the middle one can be drawn by the host.
    HWND list = makeList(0, 10, 0);
    qlw_init_column(list, 10, "Text", "", 0);
    qlw_init_column(list, 10, "Drawn", "", QLW_COL_OWNERDRAW);
    qlw_init_column(list, 10, "More", "", 0);
    host_.records = 30;
    // Records 2, 4 and 6 get the answers 0, 1 and 3, the others -1, so one paint runs through all
    // four.
    host_.separators = {{2, 0}, {4, 1}, {6, 3}};
    ASSERT_EQ(qlw_start(list), 0);
    // Takes the paints still due from the start; the log emptied below then holds exactly one
    // paint.
    pump();
    host_.calls.clear();
    host_.drawn.clear();
    InvalidateRect(list, nullptr, TRUE);
    // Paints at once, inside this call, so the log can be read directly afterwards.
    UpdateWindow(list);
    // A paint reads the number of records again, but only once.
    EXPECT_EQ(host_.withCode(QLW_GETNREC).size(), 1u);
    const std::vector<Call> texts = host_.withCode(QLW_GETTEXT);
    ASSERT_EQ(texts.size(), 22u) << "11 rows (10 and a part) of 2 text columns";
    for (const Call& c : texts) {
        EXPECT_LE(c.a, 10);
        EXPECT_TRUE(c.b == 0 || c.b == 2);
    }
    EXPECT_TRUE(host_.withCode(QLW_GETTEXT2).empty());
    const std::vector<Call> separators = host_.withCode(QLW_SEPARATOR);
    ASSERT_EQ(separators.size(), 10u) << "asked for the record before each row but the first";
    // With 11 rows shown there are 10 gaps between them, and the questions name records 0 to 9 in
    // order.
    for (size_t i = 0; i < separators.size(); ++i)
        EXPECT_EQ(separators[i].a, static_cast<int32_t>(i));
    ASSERT_EQ(host_.drawn.size(), 11u);
    RECT cell{};
    ASSERT_EQ(qlw_get_cellrect(list, 0, 1, &cell), 0);
    EXPECT_EQ(host_.drawn[0].left, cell.left);
    EXPECT_EQ(host_.drawn[0].top, cell.top);
    EXPECT_EQ(host_.drawn[0].right, cell.right);
    // The block for the host ends 3 pixels above the cell's rectangle; its other three edges are
    // the same.
    EXPECT_EQ(host_.drawn[0].bottom, cell.bottom - 3);
    EXPECT_NE(host_.drawn[0].dc, nullptr);
}

TEST_F(QlwPaintTest, DoubleHeightRowsAskForTheSecondLine)
{
    HWND list = makeList(QLW_DOUBLEHEIGHT, 4, 2, wideHost);
    host_.records = 10;
    ASSERT_EQ(qlw_start(list), 0);
    pump();
    host_.calls.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    // Four full rows and a part of a fifth, in 2 columns. The second line is asked for in every
    // cell, though this host has none to give.
    EXPECT_EQ(host_.withCode(QLW_GETTEXT2).size(), 10u) << "5 rows of 2 columns";
    EXPECT_EQ(host_.withCode(QLW_GETTEXT).size(), 10u);
}

// A cell's text is the host's answer, read as the list reads it to paint:
// both lines of a double-height list, none of a column the host draws.
TEST_F(QlwPaintTest, CellTextsAsTheHostGivesThem)
{
    HWND list = makeList(QLW_DOUBLEHEIGHT, 4, 3);
    // The three columns of makeList come first, so the one drawn by the host has index 3.
    qlw_init_column(list, 10, "Drawn", "", QLW_COL_OWNERDRAW);
    host_.records = 5;
    host_.secondLines = {2};
    ASSERT_EQ(qlw_start(list), 0);
    wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
    EXPECT_EQ(qlw_get_celltext_wc(list, 4, 2, 0, text, QLW_CELLTEXTW_SIZE), 0);
    EXPECT_STREQ(text, L"r4 c2") << "a record out of view";
    EXPECT_EQ(qlw_get_celltext_wc(list, 2, 0, 1, text, QLW_CELLTEXTW_SIZE), 0);
    EXPECT_STREQ(text, L"second");
    // The host leaves the buffer untouched for record 1, so the text is empty and not the "second"
    // of the call before.
    EXPECT_EQ(qlw_get_celltext_wc(list, 1, 0, 1, text, QLW_CELLTEXTW_SIZE), 0);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(qlw_get_celltext_wc(list, 1, 3, 0, text, QLW_CELLTEXTW_SIZE), 1) << "drawn by the host";
    EXPECT_STREQ(text, L"");
    // Room for three characters: "r1" and the terminator.
    EXPECT_EQ(qlw_get_celltext_wc(list, 1, 0, 0, text, 3), 0);
    EXPECT_STREQ(text, L"r1") << "cut to the buffer";
    // One value too high and one too low for each of the 5 records, 4 columns and 2 lines, with
    // the other two valid.
    const struct {
        int32_t record, column, line;
    } outside[] = {{5, 0, 0}, {-1, 0, 0}, {0, 4, 0}, {0, -1, 0}, {0, 0, 2}, {0, 0, -1}};
    for (const auto& o : outside)
        EXPECT_EQ(qlw_get_celltext_wc(list, o.record, o.column, o.line, text, QLW_CELLTEXTW_SIZE), -1)
            << o.record << " " << o.column << " " << o.line;
    EXPECT_EQ(qlw_get_celltext_wc(list, 0, 0, 0, nullptr, 10), -1);
    EXPECT_EQ(qlw_get_celltext_wc(list, 0, 0, 0, text, 0), -1);
    EXPECT_EQ(qlw_get_celltext_wc(frame_, 0, 0, 0, text, QLW_CELLTEXTW_SIZE), -1) << "no list window";

    HWND single = makeList(0, 4, 2, wideHost);
    host_.records = 3;
    ASSERT_EQ(qlw_start(single), 0);
    host_.calls.clear();
    EXPECT_EQ(qlw_get_celltext_wc(single, 2, 1, 0, text, QLW_CELLTEXTW_SIZE), 0);
    EXPECT_STREQ(text, L"r2 c1");
    EXPECT_EQ(qlw_get_celltext_wc(single, 2, 1, 1, text, QLW_CELLTEXTW_SIZE), 0);
    EXPECT_STREQ(text, L"") << "a list of single rows has no second line";
    EXPECT_TRUE(host_.withCode(QLW_GETTEXT2).empty());
}

// The layout check reads every record's cells: a text wider than its column
// (which the list would cut) is a fault, a text that fits is none.
TEST_F(QlwPaintTest, LayoutCheckFindsEveryCellWiderThanItsColumn)
{
    HWND list = makeList(0, 4, 3, wideHost);
    host_.records = 6;
    ASSERT_EQ(qlw_start(list), 0);
    std::vector<tavtest::LayoutFault> faults;
    tavtest::layoutCheckControl(list, faults);
    EXPECT_TRUE(faults.empty()) << tavtest::describe(faults);
    // Every cell now fills its whole buffer with "x", far more than a column can show. 6 records
    // of 3 columns give 18 faults, although only four full rows are visible.
    host_.fillWholeBuffer = true;
    tavtest::layoutCheckControl(list, faults);
    ASSERT_EQ(faults.size(), 18u) << "6 records of 3 columns, those out of view too";
    for (const tavtest::LayoutFault& f : faults) {
        EXPECT_EQ(f.kind, L"cell");
        EXPECT_GT(f.need, f.have);
    }
}

TEST_F(QlwPaintTest, EmptyListPaintsTheHeaderAndOneSeparator)
{
    HWND list = makeList(0, 5);
    host_.records = 0;
    ASSERT_EQ(qlw_start(list), 0);
    pump();
    host_.calls.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_TRUE(host_.withCode(QLW_GETTEXT).empty());
    EXPECT_TRUE(host_.withCode(QLW_SEPARATOR).empty());
    // Just below the header, where the first record would be.
    const int y = vbase() + 5 + 3;
    SendMessageW(list, WM_RBUTTONDOWN, 0, MAKELPARAM(20, y));
    SendMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(20, y));
    ASSERT_EQ(host_.withCode(QLW_RCLICKEMPTY).size(), 1u);
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(20, y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, y));
    // Still the one call from the right button: the left press and release on the empty area add
    // none.
    EXPECT_EQ(host_.withCode(QLW_RCLICKEMPTY).size(), 1u) << "only the right button";
}

TEST_F(QlwPaintTest, HostTextsAreTerminatedAndColoured)
{
    // The length each callback's text must have after the host has filled the whole buffer without
    // a terminator.
    struct Case {
        qlw_callback callback;
        size_t length;
    };
    for (const Case& c : {Case{ansiHost, 203}, Case{wideHost, 201}}) {
        SCOPED_TRACE(c.length);
        // Double height is needed here: the host measures the first line while it is asked for the
        // second.
        HWND list = makeList(QLW_DOUBLEHEIGHT, 3, 1, c.callback);
        host_.records = 2;
        host_.fillWholeBuffer = true;
        host_.textColour = RGB(200, 0, 0);
        ASSERT_EQ(qlw_start(list), 0);
        pump();
        host_.textLengths.clear();
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
        EXPECT_EQ(host_.textColourResult, 0) << "allowed while painting";
        // The same call fails as soon as the paint is over.
        EXPECT_EQ(qlw_set_textcolor(list, 0), -1);
        // Two records in one column, measured once each.
        ASSERT_EQ(host_.textLengths.size(), 2u);
        for (size_t length : host_.textLengths)
            EXPECT_EQ(length, c.length) << "a full buffer is still terminated";
        DestroyWindow(list);
        // The pointer leads into the destroyed list's buffer and must not be measured in the next
        // round.
        host_.lastText = nullptr;
    }
}

using QlwColumnTest = ListFixture;

TEST_F(QlwColumnTest, BoundariesFitTheClientWidth)
{
    // Tables with equal, very uneven and single columns; each is stretched to the same client
    // width.
    const std::vector<std::vector<int>> tables = {{10, 20, 30}, {5, 5}, {1, 40, 3, 7}, {12}};
    for (const std::vector<int>& widths : tables) {
        SCOPED_TRACE(widths.size());
        HWND list = makeList(0, 5, 0);
        for (int w : widths)
            qlw_init_column(list, w, "t", "", 0);
        host_.records = 3;
        ASSERT_EQ(qlw_start(list), 0);
        RECT client{};
        GetClientRect(list, &client);
        // Widths in dialog base units plus two margins of 4 pixels, scaled to the width.
        std::vector<double> edges = {0};
        // With a base width of 8, the table 5, 5 gives edges at 0, 48 and 96. In a client area 400
        // wide the inner boundary is then 48 * 400 / 96 = 200.
        for (int w : widths)
            edges.push_back(edges.back() + w * hbase() + 8);
        for (size_t i = 0; i < widths.size(); ++i) {
            const int left = static_cast<int>(edges[i] * client.right / edges.back() + 0.5);
            // The last column ends exactly at the client's right edge, so no rounding is involved
            // there.
            const int right = i + 1 == widths.size() ? client.right
                                                     : static_cast<int>(edges[i + 1] * client.right / edges.back() + 0.5);
            RECT cell{};
            ASSERT_EQ(qlw_get_cellrect(list, 0, static_cast<int32_t>(i), &cell), 0);
            // A cell's rectangle lies one pixel inside its boundaries on both sides.
            EXPECT_EQ(cell.left, left + 1);
            EXPECT_EQ(cell.right, right - 1);
        }
        DestroyWindow(list);
    }
}

TEST_F(QlwColumnTest, ResizeDragStopsTwentyPixelsFromTheNeighbours)
{
    HWND list = makeList(0, 5, 3);
    host_.records = 3;
    ASSERT_EQ(qlw_start(list), 0);
    RECT first{};
    RECT second{};
    qlw_get_cellrect(list, 0, 0, &first);
    qlw_get_cellrect(list, 0, 1, &second);
    // Undoes the one-pixel inset of the rectangles to get the boundaries themselves.
    const int boundary = second.left - 1;
    const int next = second.right + 1;
    // In the header and one pixel beside the boundary, which is near enough to take hold of it.
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(boundary + 1, 4));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 4));
    RECT cell{};
    qlw_get_cellrect(list, 0, 1, &cell);
    // The left neighbour begins at 0, so the boundary stops at 20 although the pointer is at 2.
    EXPECT_EQ(cell.left - 1, 20);
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(next + 50, 4));
    qlw_get_cellrect(list, 0, 1, &cell);
    // On the other side it stops 20 pixels before the next boundary, with the pointer 50 pixels
    // past it.
    EXPECT_EQ(cell.left - 1, next - 20);
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(boundary + 7, 4));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(boundary + 7, 4));
    // A move without the button held: the boundary must stay where the release left it.
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(2, 4));
    qlw_get_cellrect(list, 0, 1, &cell);
    EXPECT_EQ(cell.left - 1, boundary + 7) << "the release ends the drag";
}

TEST_F(QlwColumnTest, HorizontalScrollBarMovesTheVisibleColumns)
{
    HWND list = makeList(0, 5, 4);
    host_.records = 3;
    ASSERT_EQ(qlw_start(list), 0);
    ASSERT_EQ(qlw_set_showed_ncol(list, 2), 0);
    ASSERT_EQ(qlw_regen_columns(list), 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    SendMessageW(list, WM_HSCROLL, SB_LINERIGHT, 0);
    GetScrollInfo(list, SB_HORZ, &info);
    EXPECT_EQ(info.nPos, 1);
    EXPECT_EQ(info.nPage, 2u);
    // The range covers all 4 columns while the page is the 2 shown, so the position can reach 2.
    EXPECT_EQ(info.nMax, 3);
    RECT cell{};
    ASSERT_EQ(qlw_get_cellrect(list, 0, 1, &cell), 0);
    EXPECT_EQ(cell.left, 1) << "column 1 is the first visible one";
    // Columns scrolled out of view, on either side, have no rectangle.
    EXPECT_EQ(qlw_get_cellrect(list, 0, 0, &cell), -1) << "left of the shown columns";
    EXPECT_EQ(qlw_get_cellrect(list, 0, 3, &cell), -1) << "right of the shown columns";
    // A page of 2 from column 1 would lead to 3, but with 2 columns shown the last possible first
    // column is 2.
    SendMessageW(list, WM_HSCROLL, SB_PAGERIGHT, 0);
    GetScrollInfo(list, SB_HORZ, &info);
    EXPECT_EQ(info.nPos, 2) << "not past the last columns";
    EXPECT_EQ(qlw_get_cellrect(list, 0, 1, &cell), -1) << "scrolled out of view";
    RECT client{};
    GetClientRect(list, &client);
    ASSERT_EQ(qlw_get_cellrect(list, 0, 3, &cell), 0);
    EXPECT_EQ(cell.right, client.right - 1) << "the last column shown at the right edge";
    host_.calls.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    // The cells of the columns scrolled out are not even asked for.
    for (const Call& c : host_.withCode(QLW_GETTEXT))
        EXPECT_GE(c.b, 2);
}

TEST_F(QlwColumnTest, LinkedListFollows)
{
    HWND first = makeList(QLW_MULTISELECT, 10);
    HWND second = makeList(QLW_MULTISELECT, 10);
    // Moves the second list 300 pixels down, away from the first.
    SetWindowPos(second, nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host_.records = 50;
    ASSERT_EQ(qlw_start(first), 0);
    ASSERT_EQ(qlw_start(second), 0);
    ASSERT_EQ(qlw_link_selections_and_hscrolls(first, second), 0);
    click(first, 3, 0);
    // The range goes from the flag on 3 to 6, and the linked list takes over both the flags and
    // the current record.
    click(first, 6, 0, WM_LBUTTONDOWN, true, false);
    EXPECT_EQ(qlw_get_current_rec(second), 6);
    EXPECT_EQ(selected(second, 50), (std::vector<int32_t>{3, 4, 5, 6}));
    key(first, VK_END);
    EXPECT_EQ(qlw_get_current_rec(second), 49);
    // 50 records in 10 rows: the last page starts at 40 in both lists, and one notch up then moves
    // both to 37.
    EXPECT_EQ(topRecord(second), 40);
    SendMessageW(first, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(topRecord(second), 37);
}

using QlwHoverTest = ListFixture;

TEST_F(QlwHoverTest, TooltipAfterTheRestNotAfterAKey)
{
    // Puts the real pointer outside the frame, so that its own messages do not disturb the moves
    // sent below.
    SetCursorPos(1200, 1000);
    HWND list = makeList(0, 10);
    host_.records = 20;
    host_.tooltip = L"Full text of the cell";
    ASSERT_EQ(qlw_start(list), 0);
    pump();
    RECT cell{};
    ASSERT_EQ(qlw_get_cellrect(list, 2, 1, &cell), 0);
    const LPARAM at = MAKELPARAM(cell.left + 5, cell.top + 3);
    host_.calls.clear();
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    // Half of the 500 ms the pointer has to rest, which leaves room for a slow machine.
    pumpFor(250);
    EXPECT_TRUE(host_.withCode(QLW_GETTOOLTIP).empty()) << "not before 500 ms";
    // Bounded wait: a busy machine may fire the timer late.
    for (DWORD waited = 0; waited < 3000 && host_.withCode(QLW_GETTOOLTIP).empty(); waited += 50)
        pumpFor(50);
    const std::vector<Call> asked = host_.withCode(QLW_GETTOOLTIP);
    // Asked once, for the cell under the pointer, however long the wait above took.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].a, 2);
    EXPECT_EQ(asked[0].b, 1);
    HWND hint = FindWindowW(L"QTBHINT", nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(IsWindowVisible(hint));
    EXPECT_EQ(GetWindow(hint, GW_OWNER), GetAncestor(list, GA_ROOT)) << "a popup is owned by the top-level window";

    key(list, VK_RIGHT);
    EXPECT_FALSE(IsWindow(hint)) << "the next key closes it";
    host_.calls.clear();
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    // 800 ms is past the hover delay but within the 1,000 ms after a key press. Without the rule
    // about keys the host would have been asked by now.
    pumpFor(800);
    EXPECT_TRUE(host_.withCode(QLW_GETTOOLTIP).empty()) << "not within 1,000 ms of a key";
    // The capture must not pass to the next test's windows.
    ReleaseCapture();
}

using QlwPictureTest = ListFixture;

TEST_F(QlwPictureTest, ListLooksAsDesigned)
{
    HWND list = qlw_init(frame_, 0, 0, 360, 230, ansiHost, QLW_SUBCOLUMNS | QLW_DOUBLEHEIGHT | QLW_MULTISELECT);
    ASSERT_NE(list, nullptr);
    // The first top column spans the sub-columns Code and Size, the second only Flow.
    qlw_init_column(list, 10, "Product", "", 0);
    qlw_init_column(list, 10, "Airflow", "", 0);
    qlw_init_subcolumn_wc(list, 8, 1, L"Code", L"", 0);
    qlw_init_subcolumn_wc(list, 8, 1, L"Size", L"mm", 0);
    qlw_init_subcolumn_wc(list, 8, 2, L"Flow", L"l/s", 0);
    qlw_set_sort_column(list, 1, 1);
    host_.records = 6;
    // Answers -1, 0, 1 and 3, so that the picture holds a separator of each kind the tests use.
    host_.separators = {{0, -1}, {1, 0}, {2, 1}, {3, 3}};
    host_.secondLines = {1, 3};
    ASSERT_EQ(qlw_start(list), 0);
    // The current record is still -1 after the start, so record 2 is the only one shown as
    // selected.
    qlw_set_select(list, 2, 1);
    // qlw_start has given the focus to the list; it is taken away so that the picture shows a list
    // without it.
    SetFocus(frame_);
    pump();
    // Brings the window up to date before its pixels are read.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(list);
    ASSERT_FALSE(image.empty());
    const std::string difference =
        tavtest::compareWithGolden(image, L"appsupport/listwnd/tests/data/list.png", 40, 0.02);
    EXPECT_TRUE(difference.empty()) << difference;
}

} // namespace
