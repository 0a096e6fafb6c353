// The engineer view's row commands on a fixture quotation (copy, paste n
// times with sub-products, undo, delete keeping sub-products, rows that do
// not fit), the popups' enabling and the clipboard export.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engview_export.h"
#include "engview_popup.h"
#include "engview_quote_fixture.h"
#include "gwclip.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"

namespace {

// Runs the row commands of the engineer view against a real quotation document and compares both
// sides: the quotation rows in doc_ and the view rows in rows_, which hold additional sub rows and
// leave out products that are no beams. Commands that ask something run under a harness that
// answers the dialogs in the given order and records their texts. Copy has to precede paste, and
// paste has to precede undo, since each works on what the one before remembered. The remaining
// tests feed selections to the popup, menu and export functions.
class EngviewRowsTest : public EngviewQuoteFixture {
protected:
    // Counts quotation rows by position, sub-products included, so the index differs from that of
    // the same product in rows_.
    const ord_rowtype& quoted(int32_t i) { return ord_pos_rows(&doc_.cur)[i]; }
};

TEST_F(EngviewRowsTest, PastingABeamWithItsTwoSubProductsThreeTimesAndUndoingIt)
{
    const int32_t beam = append("JEN/A-125-2400");
    const int32_t sub1 = append("NOSUCH-1", beam);
    const int32_t sub2 = append("NOSUCH-2", beam);
    // append() gave the sub-products their parent; now the main row lists them as well, which the
    // copies are compared with later.
    setSubs(beam, {sub1, sub2});
    buildCaseBeams();
    ASSERT_EQ(rows_.size(), 3u) << "the beam with its sub rows; the sub-products are no beams";

    // Record 1 is the Boost row of the beam at record 0. Selecting both still copies one quotation
    // row, as a sub row has none of its own.
    ASSERT_EQ(engview_copy(target(), selection({0, 1})), 0);
    EXPECT_EQ(engview_copied_rows(), 1);
    EXPECT_TRUE(engview_copied_subproducts());
    tavtest::ModalUiHarness harness({IDOK});
    // Record 3 is one past the three view rows, so the copies go to the end. The last argument is
    // the number of copies.
    ASSERT_EQ(engview_paste(target(), selection({3}, 3), 3), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Note: sub-products will be also copied");

    // Three rows existed, and each of the three copies brings the beam and two sub-products: 3 + 3
    // * 3 = 12.
    ASSERT_EQ(doc_.cur.rows.count, 12);
    EXPECT_EQ(engview_pasted_rows(&doc_), 9);
    std::set<int32_t> ids;
    std::set<std::string> identities;
    for (int32_t i = 0; i < doc_.cur.rows.count; ++i) {
        ids.insert(quoted(i).id);
        // The first three rows are left out, and empty identities are not collected. Nine
        // different ones therefore mean that every pasted row has one and shares it with no other
        // pasted row.
        if (i >= 3 && quoted(i).identity[0])
            identities.insert(quoted(i).identity);
    }
    EXPECT_EQ(ids.size(), 12u) << "new row identifiers";
    EXPECT_EQ(identities.size(), 9u) << "new identities";
    // Copy k has its main row at position 3 + 3 * k, so at 3, 6 and 9, with its sub-products right
    // behind it. Their links must lead to the new rows and not to the copied originals.
    for (int32_t k = 0; k < 3; ++k) {
        const ord_rowtype& main = quoted(3 + 3 * k);
        EXPECT_STREQ(main.code[0], "JEN/A-125-2400");
        ASSERT_EQ(main.nsub, 2);
        EXPECT_EQ(main.sub[0], quoted(4 + 3 * k).id);
        EXPECT_EQ(main.sub[1], quoted(5 + 3 * k).id);
        EXPECT_EQ(quoted(4 + 3 * k).parent, main.id);
        EXPECT_STREQ(quoted(5 + 3 * k).code[0], "NOSUCH-2");
    }
    ASSERT_EQ(rows_.size(), 12u) << "three view rows, each with its sub rows";
    for (size_t k = 0; k < 3; ++k) {
        // The identity of a view row is the id of its quotation row, unlike the text of the same
        // name in the quotation row.
        EXPECT_EQ(rows_[3 + 3 * k].identity, quoted(3 + 3 * static_cast<int32_t>(k)).id);
        EXPECT_EQ(static_cast<int>(rows_[4 + 3 * k].subkind), 1);
        EXPECT_EQ(static_cast<int>(rows_[5 + 3 * k].subkind), 2);
    }

    tavtest::ModalUiHarness undo({IDOK});
    ASSERT_EQ(engview_undo_paste(target()), 0);
    ASSERT_EQ(undo.seen().size(), 1u);
    // The question counts quotation rows, so it says 9 and not the 3 beams seen in the view.
    EXPECT_EQ(undo.seen()[0].text, L"Delete rows created by last paste?\r\n(N = 9)");
    EXPECT_EQ(doc_.cur.rows.count, 3);
    EXPECT_EQ(rows_.size(), 3u);
    EXPECT_EQ(engview_pasted_rows(&doc_), 0);
}

// Rows of the last paste deleted elsewhere (in the order list) are no
// longer offered for undo: the count drops to what is left, the question
// counts only those, and with none left undo asks nothing and does nothing.
TEST_F(EngviewRowsTest, UndoForgetsPastedRowsDeletedElsewhere)
{
    // The ids are kept to recognise pasted rows later without relying on their position.
    const std::set<int32_t> originals = {append("JEN/A-125-2400"), append("JEN/A-100-1200")};
    buildCaseBeams();
    ASSERT_EQ(engview_copy(target(), selection({0})), 0);
    {
        tavtest::ModalUiHarness pasting({IDOK});
        // Record 2 is the Min row of the first beam, so the paste starts from a sub row.
        ASSERT_EQ(engview_paste(target(), selection({2}, 2), 2), 0);
    }
    ASSERT_EQ(doc_.cur.rows.count, 4);
    ASSERT_EQ(engview_pasted_rows(&doc_), 2);
    std::vector<int32_t> made;
    // What is not among the original ids was made by the paste.
    for (int32_t i = 0; i < doc_.cur.rows.count; ++i)
        if (originals.count(quoted(i).id) == 0)
            made.push_back(quoted(i).id);
    ASSERT_EQ(made.size(), 2u);
    const int32_t first = made[0];
    for (const int32_t gone : made) {
        int32_t pos = -1, row = -1;
        ASSERT_EQ(ord_find_row(&doc_, gone, &pos, &row), 0);
        // Deletes in the document directly and tells the view nothing, as the order list would.
        // The remembered paste has to be compared with the document to notice it.
        ASSERT_EQ(ord_delete_row(&doc_, gone), 0);
        EXPECT_EQ(engview_pasted_rows(&doc_), gone == first ? 1 : 0);
        if (gone == first) {
            // Cancel leaves the remaining row in place, so the second pass still finds it and can
            // delete it.
            tavtest::ModalUiHarness cancel({IDCANCEL});
            EXPECT_EQ(engview_undo_paste(target()), -1);
            ASSERT_EQ(cancel.seen().size(), 1u);
            EXPECT_EQ(cancel.seen()[0].text, L"Delete rows created by last paste?\r\n(N = 1)");
        }
    }
    tavtest::ModalUiHarness none({IDOK});
    EXPECT_EQ(engview_undo_paste(target()), -1);
    // The harness would have answered a question; that it saw none proves that undo returned
    // before asking.
    EXPECT_TRUE(none.seen().empty()) << "nothing left to undo asks nothing";
    EXPECT_EQ(doc_.cur.rows.count, 2);
    const engview_popupstatetype state =
        engview_popup_state(rows_, ENGVIEW_BEAMS, selection({0}), nullptr, true, engview_pasted_rows(&doc_) > 0);
    EXPECT_FALSE(state.undo);
}

TEST_F(EngviewRowsTest, DeletingARowWhoseSubProductsAreKeptLeavesThemAsOrdinaryRows)
{
    const int32_t beam = append("JEN/A-125-2400");
    const int32_t sub1 = append("NOSUCH-1", beam);
    const int32_t sub2 = append("NOSUCH-2", beam);
    setSubs(beam, {sub1, sub2});
    append("JEN/A-100-1200");
    buildCaseBeams();
    // The quotation has four rows and the view six: two beams with two sub rows each, without the
    // sub-products.
    ASSERT_EQ(rows_.size(), 6u);
    {
        tavtest::ModalUiHarness cancel({IDCANCEL});
        // Cancelling the first question ends the command with -1 before anything is deleted, and
        // the second question is not asked.
        EXPECT_EQ(engview_delete(target(), selection({0})), -1);
        EXPECT_EQ(doc_.cur.rows.count, 4);
    }
    // OK confirms the deletion and No keeps the sub-products. The beam goes, and its two
    // sub-products move up to positions 0 and 1.
    tavtest::ModalUiHarness harness({IDOK, IDNO});
    ASSERT_EQ(engview_delete(target(), selection({0, 1})), 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Delete selected rows ?");
    EXPECT_EQ(harness.seen()[1].text, L"Selected products has subproducts\r\nDelete subproducts?");
    ASSERT_EQ(doc_.cur.rows.count, 3);
    EXPECT_EQ(quoted(0).id, sub1);
    // Parent 0 marks a row without a main row. A link to the deleted beam would point to an id
    // that no longer exists.
    EXPECT_EQ(quoted(0).parent, 0) << "an ordinary row now";
    EXPECT_EQ(quoted(1).parent, 0);
    ASSERT_EQ(rows_.size(), 3u);
    // The kept sub-products are no beams and stay out of the view, which now holds the second beam
    // with its sub rows.
    EXPECT_STREQ(rows_[0].code[0], "JEN/A-100-1200");
}

TEST_F(EngviewRowsTest, RowsThatDoNotFitAreRefused)
{
    append("JEN/A-125-2400");
    append("JEN/A-100-1200");
    // Two rows with the successive loaded numbers 1 and 2 leave no room between them. The
    // ord_rows_fit() check below confirms this before the commands are tried.
    ord_pos_rows(&doc_.cur)[0].loadednumber = 1;
    ord_pos_rows(&doc_.cur)[1].loadednumber = 2;
    buildCaseBeams();
    ASSERT_EQ(engview_copy(target(), selection({0})), 0);
    ASSERT_EQ(engview_copied_rows(), 1);
    ASSERT_EQ(ord_rows_fit(&doc_, 1, 1), 0);
    {
        tavtest::ModalUiHarness harness({IDOK});
        // View record 3 is the second beam, so the new row would have to go between the two
        // numbered rows.
        EXPECT_EQ(engview_paste(target(), selection({3}, 3), 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"New rows won't fit here");
    }
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(engview_insert(target(), selection({3}, 3)), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"New rows won't fit here");
    }
    // A refusal must leave quotation and view as they were.
    EXPECT_EQ(doc_.cur.rows.count, 2);
    EXPECT_EQ(rows_.size(), 6u);
    // A view row whose quotation row is gone.
    rows_[3].identity += 100;
    tavtest::ModalUiHarness harness({IDOK});
    // One of the two selected rows can no longer be found by its id. The command then copies
    // nothing, not even the valid row 0, and the row copied earlier in the test is forgotten as
    // well.
    EXPECT_EQ(engview_copy(target(), selection({0, 3})), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Illegal Tav row id!");
    EXPECT_EQ(engview_copied_rows(), 0);
}

TEST_F(EngviewRowsTest, PopupEnabling)
{
    append("JEN/A-125-2400");
    append("JEN/A-100-1200");
    buildCaseBeams();
    ASSERT_EQ(rows_.size(), 6u);
    // Both beams get a heating and a changeover method, so what decides between the two menu items
    // is notchangeover alone.
    rows_[0].slot[ENGVIEW_SLOT_HEATING] = 1;
    rows_[0].slot[ENGVIEW_SLOT_CHANGEOVER] = 2;
    rows_[3].slot[ENGVIEW_SLOT_HEATING] = 1;
    rows_[3].slot[ENGVIEW_SLOT_CHANGEOVER] = 2;
    rows_[0].notchangeover = 1;
    rows_[3].notchangeover = 0;  // coil state 1
    // The three keys belong to the main, Boost and Min rows. With the last one empty the column
    // cannot be edited for a Min row, nor for a selection that includes one.
    engview_columntype keyed = columns_.column[5];
    std::strcpy(keyed.key[0], "RQR");
    std::strcpy(keyed.key[1], "RQ2");
    std::strcpy(keyed.key[2], "");
    struct Case {
        const char* name;
        std::vector<size_t> records;
        bool copied, pasted;
        // One letter per item in the order given above, with a dot for a disabled one. C occurs
        // twice and is told apart by position: second for copy, seventh for cooling.
        int menu;
        // insert copy paste undo del optimise cooling heating changeover editcolumn
        const char* flags;
    } cases[] = {
        {"one beam", {0}, false, false, ENGVIEW_POPUP_BEAMS, "IC..DOCH.E"},
        {"changeover beam", {3}, true, true, ENGVIEW_POPUP_BEAMS, "ICPUDOC.XE"},
        {"two beams", {0, 3}, true, false, ENGVIEW_POPUP_BEAMS, ".C..DO...E"},
        {"the last record", {6}, true, false, ENGVIEW_POPUP_BEAMS, "I.P......."},
        {"beam and last", {0, 6}, false, false, ENGVIEW_POPUP_BEAMS, ".........."},
        {"Boost rows", {1, 4}, false, false, ENGVIEW_POPUP_SUBROWS, ".C..DO...E"},
        {"Min row", {2}, false, false, ENGVIEW_POPUP_SUBROWS, "IC..DOCH.."},
        {"Boost and Min", {1, 2}, false, false, ENGVIEW_POPUP_SUBROWS, ".C..DO...."},
        {"nothing", {}, false, false, ENGVIEW_POPUP_SUBROWS, ".....O...E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engview_popupstatetype s =
            engview_popup_state(rows_, ENGVIEW_BEAMS, selection(c.records), &keyed, c.copied, c.pasted);
        EXPECT_EQ(s.menu, c.menu);
        const bool got[] = {s.insert, s.copy, s.paste, s.undo, s.del, s.optimise,
                            s.cooling, s.heating, s.changeover, s.editcolumn};
        std::string flags;
        for (int i = 0; i < 10; ++i)
            flags += got[i] ? "ICPUDOCHXE"[i] : '.';
        EXPECT_EQ(flags, c.flags);
        // Locking has no letter of its own, as it is enabled in the same cases as optimising.
        EXPECT_EQ(s.lock, s.optimise);
    }
    // The menus: a selection of sub rows only offers "Edit column...".
    const engview_popupstatetype subs = engview_popup_state(rows_, ENGVIEW_BEAMS, selection({1}), &keyed, false, false);
    HMENU menu = engview_list_menu(subs, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), 502u);
    DestroyMenu(menu);
    const engview_popupstatetype beams = engview_popup_state(rows_, ENGVIEW_BEAMS, selection({3}), &keyed, false, false);
    rows_[3].nmethods = 2;
    std::wcscpy(rows_[3].methods[0].title, L"Design cooling");
    std::wcscpy(rows_[3].methods[1].title, L"Lw table");
    rows_[3].slot[ENGVIEW_SLOT_TAB] = 2;
    EXPECT_TRUE(beams.performance);
    menu = engview_list_menu(beams, &rows_[3]);
    EXPECT_EQ(GetMenuState(menu, 508, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED))
        << "heating design disabled for a changeover beam";
    // GetMenuState() returns -1 for an item that is missing, and that value has the grayed bit
    // set. A result of 0 thus shows that the item exists and is enabled.
    EXPECT_EQ(GetMenuState(menu, 526, MF_BYCOMMAND) & MF_GRAYED, 0u);
    HMENU tabs = GetSubMenu(menu, 0);
    ASSERT_NE(tabs, nullptr) << "the Performance submenu first";
    ASSERT_EQ(GetMenuItemCount(tabs), 2);
    // The submenu has one entry per method title, and the entry at index 1 has the id 701.
    EXPECT_EQ(GetMenuItemID(tabs, 1), 701u);
    wchar_t title[64] = L"";
    GetMenuStringW(tabs, 1, title, 64, MF_BYPOSITION);
    EXPECT_STREQ(title, L"Lw table");
    EXPECT_EQ(GetMenuItemID(menu, 2), 516u);
    // Destroying a menu destroys its submenus too, so the handle in tabs needs no call of its own.
    DestroyMenu(menu);
    EXPECT_FALSE(engview_popup_state(rows_, ENGVIEW_BEAMS, selection({0, 3}), &keyed, false, false).performance);
    // Dampers: the row items only when not every selected row is a sub row.
    const engview_popupstatetype dampers = engview_popup_state(rows_, ENGVIEW_DAMPERS, selection({1}), &keyed, false, false);
    EXPECT_EQ(dampers.menu, ENGVIEW_POPUP_DAMPERS);
    EXPECT_FALSE(dampers.rowitems);
    menu = engview_list_menu(dampers, nullptr);
    // Without the row items three entries are left, starting with 507.
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(GetMenuItemID(menu, 0), 507u);
    DestroyMenu(menu);
    bool rowsItem = false, diagrams = false;
    // Records 1 and 4 are the Boost rows of the two beams: their cells can be exported, but
    // diagrams need a main row in the selection.
    engview_export_state(rows_, selection({1, 4}), &rowsItem, &diagrams);
    EXPECT_TRUE(rowsItem);
    EXPECT_FALSE(diagrams) << "only sub rows";
    engview_export_state(rows_, selection({0, 6}), &rowsItem, &diagrams);
    EXPECT_FALSE(rowsItem) << "the empty last record";
}

// "Optimize heating..." is offered where a chosen row (or the beam of a
// chosen sub row) has heating designed, greyed on cooling-only rows.
TEST_F(EngviewRowsTest, OptimizeHeatingIsOfferedOnlyForRowsWithHeating)
{
    append("JEN/A-125-2400");
    append("JEN/A-100-1200");
    buildCaseBeams();
    ASSERT_EQ(rows_.size(), 6u);
    // The flags are set on the main rows after the sub rows were made, so the copies in the sub
    // rows do not follow. Record 5 must therefore get its answer from the beam at record 3.
    rows_[0].block.beamrows[0].heatflag1 = 0;
    rows_[3].block.beamrows[0].heatflag1 = 1;
    const struct {
        const char* name;
        std::vector<size_t> records;
        bool offered;
    } cases[] = {{"cooling-only beam", {0}, false},   {"its sub row", {1}, false}, {"beam with heating", {3}, true},
                 {"a sub row of it", {5}, true},      {"both beams", {0, 3}, true}, {"with the last record", {3, 6}, false},
                 {"nothing chosen", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engview_popupstatetype s =
            engview_popup_state(rows_, ENGVIEW_BEAMS, selection(c.records), nullptr, false, false);
        EXPECT_EQ(s.optimiseheating, c.offered);
        // The menu for sub rows, also used when nothing is chosen, has no optimise items that
        // could be looked up.
        if (s.menu != ENGVIEW_POPUP_BEAMS)
            continue;
        HMENU menu = engview_list_menu(s, nullptr);
        // Item 506 follows the heating flag and 505 the general optimise state. For the
        // cooling-only beam the first is greyed while the second stays enabled.
        EXPECT_EQ((GetMenuState(menu, 506, MF_BYCOMMAND) & MF_GRAYED) == 0, c.offered);
        EXPECT_EQ(GetMenuState(menu, 505, MF_BYCOMMAND) & MF_GRAYED, s.optimise ? 0u : static_cast<UINT>(MF_GRAYED));
        DestroyMenu(menu);
    }
}

TEST_F(EngviewRowsTest, TheClipboardTextOfOneRowHasAGroupAHeaderAndACellLine)
{
    append("JEN/A-125-2400");
    ASSERT_EQ(engview_build_rows(rows_, ENGVIEW_BEAMS, &doc_), 1);
    std::strcpy(rows_[0].block.room.rcd, "R101");
    rows_[0].block.room.status = 3;
    std::wcscpy(rows_[0].block.result, L"RWI=too wide");
    // Record 1 is the empty last record, as there is one row. It adds no line, so the text has a
    // group line, a header line and one line of cells.
    const std::wstring text = engview_export_text(columns_, ENGVIEW_BEAMS, rows_, selection({0, 1}), 5.0f);
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(L"\r\n", start)) != std::wstring::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    // The loop collects pieces that end in a line break. What follows the last break is added
    // here, and an empty piece would raise the count to four.
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 3u) << "no line end after the last row";
    // "Room" covers the code and name columns, so two tabs follow it before "Product" starts.
    EXPECT_EQ(lines[0].substr(0, 14), L"Room\t\tProduct\t") << "a group's text at its first column only";
    EXPECT_EQ(lines[1].substr(0, 20), L"Code\tName\tPc\tCode\tTy");
    const size_t columns = static_cast<size_t>(columns_.columns);
    // Columns are separated and not closed by tabs, so n columns give n - 1 of them. A cell line
    // with the same count keeps its values under their headers.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), L'\t'), static_cast<long>(columns - 1))
        << "once the line holds text every column adds its tab";
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), L'\t'), static_cast<long>(columns - 1));
    EXPECT_EQ(lines[2].substr(0, 5), L"R101\t");
    EXPECT_NE(lines[2].find(L"\tERR\t"), std::wstring::npos) << "the error mark as the list shows it";
    EXPECT_NE(lines[2].find(L"\t-\t"), std::wstring::npos);

    // Through the clipboard: read back as Unicode text.
    std::swap(engview().rows(), rows_);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(engview_export_clipboard(nullptr, selection({0})), 0);
    std::swap(engview().rows(), rows_);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Selected rows copied succesfully to clipboard!");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // The text is copied while the memory is locked. The handle belongs to the clipboard, so it is
    // unlocked but not freed.
    const std::wstring read = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
    CloseClipboard();
    // The expected text is built with the columns and kind of the shared view, which the command
    // used, and not with those of the fixture.
    EXPECT_EQ(read, engview_export_text(engview().columns(), engview().kind(), rows_, selection({0}), 5.0f));
}

} // namespace
