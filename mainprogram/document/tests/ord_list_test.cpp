/*
 * Tests the order list from the bottom up: row operations called directly on a document, then the
 * list window driven through its callback, then the dialogs for copies, positions, parameter
 * values and project information. The tests share one program-wide document, which freshDocument
 * empties before rows are added, and rows are followed by identifier because pasting, moving and
 * deleting change their indexes. Window tests feed command codes to the list callback, while a
 * ModalUiHarness set up beforehand answers the message boxes with a prepared list. Results are
 * read back from the rows, the undo count, the document's state (0 unmodified, 2 changed) and the
 * boxes the harness saw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app_provisional.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "modal_ui_harness.h"
#include "gwlbhdr.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "layout_check.h"
#include "ord_dialogs.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_list.h"
#include "psel_panel.h"
#include "ord_list_ops.h"
#include "ord_paramdlg.h"
#include "ord_posman.h"
#include "ord_row.h"
#include "tav_test_support.h"
#include "window_image.h"
#include "listwnd/qlw.h"

namespace {

// The program's document, emptied to one position for each test.
ord_documenttype* freshDocument()
{
    // ord_init runs once per process, however many tests call this function; later calls go
    // straight to ord_new on the same object, so pointers from earlier calls refer to the same
    // document.
    static bool initialised = false;
    ord_documenttype* doc = ord_document();
    if (!initialised) {
        ord_init(doc);
        initialised = true;
    }
    ord_new(doc);
    // The copy buffer is held apart from the document. Rows copied by an earlier test would
    // otherwise still be there to paste, and the test that expects -1 for an empty buffer would
    // fail.
    ordlist_clear_clipboard();
    return doc;
}

// The name is made from the count before the append, which is the new position's own index. The
// current position does not change, so a test must call ord_pos_select before addRow puts rows in
// the new one.
void addPosition(ord_documenttype* doc)
{
    ord_positiontype pos;
    ord_pos_init(&pos);
    ord_pos_name(doc->positions.count, pos.name, sizeof pos.name);
    ord_pos_append(doc, &pos);
}

// Appends a row with a new identifier to the current position; a parent
// lists it as its sub-product.
int32_t addRow(ord_documenttype* doc, const char* code, int32_t parent = 0, const char* partext = nullptr)
{
    ord_rowtype row;
    ord_row_init(&row);
    std::snprintf(row.code[0], sizeof row.code[0], "%s", code);
    row.quantity = 1;
    ord_row_set_partext(&row, partext);
    row.id = ord_new_row_id(doc);
    row.parent = parent;
    ord_cur_append_row(doc, &row);
    if (parent > 0) {
        // The link has two ends: the new row's parent field and the main row's sub list.
        // ord_get_row fills a separate copy, so the extended list has to be written back with
        // ord_update_row before the copy is released. The lookup goes by identifier, so the main
        // row may stand in another position.
        ord_rowtype main;
        ord_get_row(doc, parent, &main);
        ord_row_add_subproduct(&main, row.id);
        ord_update_row(doc, &main);
        ord_row_release(&main);
    }
    // The identifier is taken before the row is released, and it is what tests keep, since an
    // index goes stale as soon as rows move.
    const int32_t id = row.id;
    ord_row_release(&row);
    return id;
}

// Gives a reference into the position's own rows, with no check of the index. Tests therefore
// assert the row count or the codes first, and fetch the reference again after rows are added or
// removed.
const ord_rowtype& rowAt(ord_documenttype* doc, int32_t pos, int32_t r)
{
    return ord_pos_rows(ord_pos_at(doc, pos))[r];
}

// Gives a copy that the caller must hand to ord_row_release. Changes to it reach the document only
// through ord_update_row.
ord_rowtype copyOf(ord_documenttype* doc, int32_t id)
{
    ord_rowtype row;
    ord_get_row(doc, id, &row);
    return row;
}

// Takes the first code part of the rows in their present order, so one comparison checks both
// which rows exist and where they stand.
std::vector<std::string> codes(ord_documenttype* doc, int32_t pos)
{
    std::vector<std::string> out;
    for (int32_t r = 0; r < ord_pos_at(doc, pos)->rows.count; ++r)
        out.push_back(rowAt(doc, pos, r).code[0]);
    return out;
}

// Every sub-product names a main row that lists it, and back; identifiers unique.
void expectLinksAgree(ord_documenttype* doc)
{
    // The set spans the positions, so a pasted row that kept its source's identifier is caught
    // even when the two stand in different positions.
    std::set<int32_t> ids;
    for (int32_t p = 0; p < doc->positions.count; ++p)
        for (int32_t r = 0; r < ord_pos_at(doc, p)->rows.count; ++r) {
            const ord_rowtype& row = rowAt(doc, p, r);
            EXPECT_TRUE(ids.insert(row.id).second) << row.id;
            ord_rowtype other;
            if (row.parent > 0) {
                // A failed ASSERT returns from this helper only; the calling test goes on. It is
                // needed here because a row that was not found leaves nothing valid in other to
                // compare or release.
                ASSERT_EQ(ord_get_row(doc, row.parent, &other), 0);
                EXPECT_NE(std::find(other.sub, other.sub + other.nsub, row.id), other.sub + other.nsub);
                ord_row_release(&other);
            }
            for (int i = 0; i < row.nsub; ++i) {
                ASSERT_EQ(ord_get_row(doc, row.sub[i], &other), 0);
                EXPECT_EQ(other.parent, row.id);
                ord_row_release(&other);
            }
        }
}

// Reads the number after the first "MST=" in the row's parameter text: "DSG=1|MST=5" gives 5,
// since atoi stops at the first character that is not a digit. A row without the text or without
// the key gives 0, so 0 does not tell "absent" from "set to 0".
int16_t mst(const ord_rowtype& row)
{
    int16_t value = 0;
    const char* at = row.partext ? std::strstr(row.partext, "MST=") : nullptr;
    if (at)
        value = static_cast<int16_t>(std::atoi(at + 4));
    return value;
}

} // namespace

TEST(OrdListOps, ThreeCopiesOfAMainRowEachCarryTheirOwnSubProductAndUndoRemovesThem)
{
    ord_documenttype* doc = freshDocument();
    const int32_t a = addRow(doc, "MAIN");
    addRow(doc, "SUB", a);
    addRow(doc, "OTHER");
    // One flag per row of the current position. The copy may set further flags: here only MAIN is
    // chosen, yet two rows are copied because SUB follows it.
    uint8_t selected[3] = {1, 0, 0};
    ASSERT_EQ(ordlist_copy_rows(doc, selected, 3), 2);
    EXPECT_EQ(selected[1], 1) << "the sub-product following its main row is selected too";
    EXPECT_EQ(ordlist_buffer_has_outside_subs(), 0);

    // Index 3 is just past the last row, so the copies are appended: 3 copies of 2 rows make 6 new
    // rows at indexes 3 to 8.
    ASSERT_EQ(ordlist_paste_rows(doc, 3, 3), 0);
    EXPECT_EQ(codes(doc, 0), (std::vector<std::string>{"MAIN", "SUB", "OTHER", "MAIN", "SUB", "MAIN", "SUB", "MAIN",
                                                       "SUB"}));
    // The pasted main rows stand at 3, 5 and 7, each with its sub-product right after it. Both
    // ends of the link must name the new identifiers, not those of the rows copied.
    for (int32_t r = 3; r < 9; r += 2) {
        EXPECT_EQ(rowAt(doc, 0, r + 1).parent, rowAt(doc, 0, r).id);
        ASSERT_EQ(rowAt(doc, 0, r).nsub, 1);
        EXPECT_EQ(rowAt(doc, 0, r).sub[0], rowAt(doc, 0, r + 1).id);
        EXPECT_NE(rowAt(doc, 0, r).id, a);
        EXPECT_EQ(std::strlen(rowAt(doc, 0, r).identity), 32u);
    }
    expectLinksAgree(doc);
    ASSERT_EQ(ordlist_undo_count(), 6);

    // Undo finds the rows wherever they are now.
    ord_cur_swap_rows(doc, 0, 8);
    EXPECT_EQ(ordlist_undo_paste(doc), 6);
    EXPECT_EQ(ordlist_undo_count(), 0);
    std::vector<std::string> left = codes(doc, 0);
    // The swap changed the order of the rows, so the codes are sorted and only which rows are left
    // is compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"MAIN", "OTHER", "SUB"}));
    expectLinksAgree(doc);
}

// A paste on a sub-product lands after its main row's sub-products, never
// between a product and them; elsewhere it lands on the row chosen.
TEST(OrdListOps, APasteOnASubProductLandsAfterItsMainRowsSubProducts)
{
    ord_documenttype* doc = freshDocument();
    addRow(doc, "BEAM");
    const int32_t main = addRow(doc, "DIFFUSER");
    addRow(doc, "PLENUM", main);
    addRow(doc, "DAMPER", main);
    addRow(doc, "OTHER");
    // The rows are BEAM 0, DIFFUSER 1, PLENUM 2, DAMPER 3 and OTHER 4. Choosing PLENUM or DAMPER
    // gives 4, the index after the last sub-product of DIFFUSER. Choosing DIFFUSER itself gives 1,
    // in front of the whole group, and 5 is the insertion point after the last row.
    const struct {
        int32_t selected, place;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ordlist_paste_place(doc, c.selected), c.place) << "row " << c.selected;

    uint8_t selected[5] = {1, 0, 0, 0, 0};
    ASSERT_EQ(ordlist_copy_rows(doc, selected, 5), 1);
    ASSERT_EQ(ordlist_paste_rows(doc, ordlist_paste_place(doc, 2), 1), 0);
    EXPECT_EQ(codes(doc, 0), (std::vector<std::string>{"BEAM", "DIFFUSER", "PLENUM", "DAMPER", "BEAM", "OTHER"}));
    expectLinksAgree(doc);
}

// A sub-product standing above its main row, or whose main row is in
// another position, does not move the paste.
TEST(OrdListOps, APasteOnASubProductWithoutItsMainRowAboveLandsThere)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    ord_pos_select(doc, 1);
    // The main row is put in position 1 while its sub-product goes between A and B in position 0.
    // There is then no group in the current position to step past, and index 1 stays 1.
    const int32_t elsewhere = addRow(doc, "MAIN");
    ord_pos_select(doc, 0);
    addRow(doc, "A");
    addRow(doc, "SUB", elsewhere);
    addRow(doc, "B");
    EXPECT_EQ(ordlist_paste_place(doc, 1), 1);
}

TEST(OrdListOps, ASubProductInAnotherPositionIsCopiedIntoThatPosition)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    const int32_t a = addRow(doc, "MAIN");
    ord_pos_select(doc, 1);
    const int32_t s = addRow(doc, "SUB", a);
    ord_pos_select(doc, 0);
    uint8_t selected[1] = {1};
    // The count covers the rows of the current position, so it is 1 although MAIN has a
    // sub-product. That one is reported by ordlist_buffer_has_outside_subs instead.
    ASSERT_EQ(ordlist_copy_rows(doc, selected, 1), 1);
    EXPECT_EQ(ordlist_buffer_has_outside_subs(), 1);

    ASSERT_EQ(ordlist_paste_rows(doc, 0, 1), 0);
    // The new MAIN lands at index 0 of position 0, ahead of the original, and the new SUB after
    // the old one in position 1. These checks come first because the lines below index into both
    // lists.
    ASSERT_EQ(codes(doc, 0), (std::vector<std::string>{"MAIN", "MAIN"}));
    ASSERT_EQ(codes(doc, 1), (std::vector<std::string>{"SUB", "SUB"}));
    const ord_rowtype& pasted = rowAt(doc, 0, 0);
    ASSERT_EQ(pasted.nsub, 1);
    EXPECT_EQ(pasted.sub[0], rowAt(doc, 1, 1).id);
    EXPECT_NE(pasted.sub[0], s);
    EXPECT_EQ(rowAt(doc, 1, 1).parent, pasted.id);
    expectLinksAgree(doc);
    // Undo spans positions: the one pasted MAIN and the SUB pasted along with it in position 1
    // make 2.
    EXPECT_EQ(ordlist_undo_count(), 2);
    EXPECT_EQ(ordlist_undo_paste(doc), 2);
    EXPECT_EQ(codes(doc, 1), (std::vector<std::string>{"SUB"}));
}

TEST(OrdListOps, PasteRefusesAPlaceBetweenFixedRowNumbersAndAnEmptyBuffer)
{
    ord_documenttype* doc = freshDocument();
    addRow(doc, "A");
    addRow(doc, "B");
    // No row can get a number between 10 and 11, so nothing fits between these two rows. The
    // numbers are written straight into the document's rows, not into copies.
    ord_pos_rows(&doc->cur)[0].loadednumber = 10;
    ord_pos_rows(&doc->cur)[1].loadednumber = 11;
    // The empty buffer is reported before the place is judged: the same place gives -1 now and -2
    // once a row has been copied.
    EXPECT_EQ(ordlist_paste_rows(doc, 1, 1), -1) << "empty buffer";
    uint8_t selected[2] = {1, 0};
    ordlist_copy_rows(doc, selected, 2);
    EXPECT_EQ(ordlist_paste_rows(doc, 1, 1), -2);
    // With 2 rows the valid places are 0 to 2. Place 5 is out of range and gives -1, while place
    // 2, after the last fixed number, is accepted because no number follows it.
    EXPECT_EQ(ordlist_paste_rows(doc, 5, 1), -1);
    EXPECT_EQ(doc->cur.rows.count, 2);
    EXPECT_EQ(ordlist_paste_rows(doc, 2, 1), 0);
    EXPECT_EQ(doc->cur.rows.count, 3);
}

TEST(OrdListOps, DeleteWithSubProductsEverywhereOrCutLoose)
{
    // Both answers run on the same setup: a main row with one sub-product beside it and one in
    // another position. With 1 the two sub-products go as well; with 0 they stay, without a
    // parent.
    for (int deleteSubs : {1, 0}) {
        ord_documenttype* doc = freshDocument();
        addPosition(doc);
        const int32_t a = addRow(doc, "MAIN", 0, "BNB=1");
        const int32_t nearSub = addRow(doc, "NEAR", a);
        ord_pos_select(doc, 1);
        const int32_t farSub = addRow(doc, "FAR", a);
        ord_rowtype farRow = copyOf(doc, farSub);
        // A value other than 0 is stored so that the check further down can show that cutting the
        // row loose resets it.
        farRow.autosubkind = 3;
        ord_update_row(doc, &farRow);
        ord_row_release(&farRow);
        ord_pos_select(doc, 0);
        const int32_t rows[1] = {0};
        ASSERT_EQ(ordlist_rows_have_subs(doc, rows, 1), 1);
        EXPECT_EQ(ordlist_delete_rows(doc, rows, 1, deleteSubs), 1) << "the deleted row carried a module state";
        // These are filled for a row that is found; for a deleted row only the return value
        // counts, so they are not read here.
        int32_t p, r;
        EXPECT_EQ(ord_find_row(doc, a, &p, &r), -1);
        if (deleteSubs) {
            EXPECT_EQ(ord_find_row(doc, nearSub, &p, &r), -1);
            EXPECT_EQ(ord_find_row(doc, farSub, &p, &r), -1);
        } else {
            for (int32_t id : {nearSub, farSub}) {
                ord_rowtype kept = copyOf(doc, id);
                EXPECT_EQ(kept.parent, 0);
                EXPECT_EQ(kept.autosubkind, 0);
                ord_row_release(&kept);
            }
        }
        expectLinksAgree(doc);
    }
}

// Deleting SUB1 must close the gap in MAIN's list, which goes from two entries to one with SUB2
// first. SUB1 has no sub-products of its own, so the final argument of 1 has nothing further to
// delete.
TEST(OrdListOps, DeletingASubProductRemovesItFromItsOwnersList)
{
    ord_documenttype* doc = freshDocument();
    const int32_t a = addRow(doc, "MAIN");
    addRow(doc, "SUB1", a);
    const int32_t s2 = addRow(doc, "SUB2", a);
    const int32_t rows[1] = {1};
    EXPECT_EQ(ordlist_rows_have_subs(doc, rows, 1), 0);
    ordlist_delete_rows(doc, rows, 1, 1);
    ord_rowtype main = copyOf(doc, a);
    ASSERT_EQ(main.nsub, 1);
    EXPECT_EQ(main.sub[0], s2);
    ord_row_release(&main);
    expectLinksAgree(doc);
}

TEST(OrdListOps, MoveToPositionKeepsIdentifiersAndMarksPartialModuleMoves)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    addPosition(doc);
    ord_pos_select(doc, 1);
    const int32_t m1 = addRow(doc, "BEAM1", 0, "BNB=1");
    addRow(doc, "BEAM2", 0, "BNB=2");
    const int32_t sub = addRow(doc, "SUB", m1);
    int32_t lowest, highest;
    // The range runs over the three positions, 0 to 2, and includes the current one, 1. Leaving
    // that one out is up to the move, which refuses it with -1.
    ASSERT_EQ(ordlist_move_target_range(doc, &lowest, &highest), 0);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 2);
    ord_pos_rows(&doc->cur)[0].loadednumber = 7;

    int changed = 0;
    // Indexes 0 and 2 are BEAM1 and its SUB. BEAM2, which also carries a module number, stays
    // behind, so the module rows are split: changed becomes 1 and the moved BEAM1 gets bit 4 in
    // its MST value.
    const int32_t rows[2] = {0, 2};
    EXPECT_EQ(ordlist_move_rows_to_position(doc, rows, 2, 1, &changed), -1) << "the current position";
    ASSERT_EQ(ordlist_move_rows_to_position(doc, rows, 2, 2, &changed), 0);
    EXPECT_EQ(changed, 1);
    // The current position stays where it was; the move does not follow the rows to their new
    // position.
    EXPECT_EQ(doc->curpos, 1);
    EXPECT_EQ(codes(doc, 1), (std::vector<std::string>{"BEAM2"}));
    ASSERT_EQ(codes(doc, 2), (std::vector<std::string>{"BEAM1", "SUB"}));
    EXPECT_EQ(rowAt(doc, 2, 0).id, m1);
    EXPECT_EQ(rowAt(doc, 2, 1).id, sub);
    // The fixed number 7 set above is dropped by the move, whereas the identifiers are kept so
    // that links from other rows still hold.
    EXPECT_EQ(rowAt(doc, 2, 0).loadednumber, 0);
    EXPECT_EQ(mst(rowAt(doc, 2, 0)) & 4, 4);
    expectLinksAgree(doc);

    // A colour row refuses, and nothing moves.
    ord_pos_rows(&doc->cur)[0].kind = ORD_ROW_COLOUR;
    const int32_t one[1] = {0};
    EXPECT_EQ(ordlist_move_rows_to_position(doc, one, 1, 0, &changed), -2);
    EXPECT_EQ(doc->cur.rows.count, 1);

    // This is the same document as doc, emptied again and back to a single position, so there is
    // nowhere to move to.
    ord_documenttype* single = freshDocument();
    EXPECT_EQ(ordlist_move_target_range(single, &lowest, &highest), -1);
}

TEST(OrdListOps, MovingEveryModuleRowLeavesTheModuleStateAlone)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    addRow(doc, "BEAM1", 0, "BNB=1");
    addRow(doc, "PLAIN", 0, "X=1");
    // Starts at 1 so that the 0 expected afterwards shows the call writes the flag even when it
    // changes no module state. PLAIN stays behind but has no BNB, so it does not count as a module
    // row left over.
    int changed = 1;
    const int32_t rows[1] = {0};
    ASSERT_EQ(ordlist_move_rows_to_position(doc, rows, 1, 1, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(mst(rowAt(doc, 1, 0)), 0);
}

// The return value is the row's new index, or -1 when it cannot move. Row 0 has no place above it
// and row 2 none below.
TEST(OrdListOps, MoveUpAndDownStopAtTheEndsAndAtFixedRowNumbers)
{
    ord_documenttype* doc = freshDocument();
    addRow(doc, "A");
    addRow(doc, "B");
    addRow(doc, "C");
    EXPECT_EQ(ordlist_move_row(doc, 0, -1), -1);
    EXPECT_EQ(ordlist_move_row(doc, 2, 1), -1);
    EXPECT_EQ(ordlist_move_row(doc, 0, 1), 1);
    EXPECT_EQ(codes(doc, 0), (std::vector<std::string>{"B", "A", "C"}));
    // After the move the rows are B, A, C. Fixing B's number blocks A from moving up, because the
    // two would have to change places.
    ord_pos_rows(&doc->cur)[0].loadednumber = 3;
    EXPECT_EQ(ordlist_move_row(doc, 1, -1), -1) << "its predecessor has a fixed row number";
}

TEST(OrdListOps, ClipboardLineOfARow)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    ord_pos_select(doc, 1);
    addRow(doc, "A");
    addRow(doc, "B");
    addRow(doc, "PRODUCT");
    ord_rowtype& r = ord_pos_rows(&doc->cur)[2];
    // Part 2 is left empty, and the exported line skips it without a doubled comma. The X in
    // "CO=X" is filled with the row's colour, which gives "CO=K7".
    std::strcpy(r.code[1], "X=1");
    std::strcpy(r.code[3], "CO=X");
    std::strcpy(r.colour, "K7");
    r.quantity = 4;
    const int32_t rows[2] = {0, 2};
    // "P2.3" counts position and row from 1, for indexes 1 and 2. Code and quantity follow after
    // tabs. With two rows a line break stands between the lines and none after the last.
    EXPECT_EQ(ordlist_export_text(doc, rows + 1, 1), "P2.3\tPRODUCT,X=1,CO=K7\t4");
    EXPECT_EQ(ordlist_export_text(doc, rows, 2), "P2.1\tA\t1\r\nP2.3\tPRODUCT,X=1,CO=K7\t4");
    EXPECT_EQ(ordlist_export_text(doc, rows, 0), "");
}

TEST(OrdListOps, RowMenuEnablingBySelection)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    addRow(doc, "A", 0, "BNB=2");
    addRow(doc, "B", 0, "PNB=P1");
    addRow(doc, "C");
    // The fixed number on row 2 keeps row 1 from moving down, which is the final 0 of the second
    // case.
    ord_pos_rows(&doc->cur)[2].loadednumber = 5;
    // Flags in order: insert, copy, paste, paste multiple, undo, move to
    // position, delete, edit, show, beam group, panel groups, up, down.
    struct Case {
        const char* name;
        // Number of selected records, counting the insertion point when it is among them.
        int32_t n;
        // True when the insertion point is selected. Together with one product row it makes n 2,
        // and then only undo remains possible.
        bool e;
        // Index of the product row when exactly one record is selected and it is a product row,
        // otherwise -1.
        int32_t d;
        bool buffer;
        const char* expected;
    };
    const Case cases[] = {
        {"first row with beam group", 1, false, 0, false, "1100011111001"},
        {"row before a fixed number, panel group", 1, false, 1, false, "1100011110110"},
        {"two rows", 2, false, -1, false, "0100011000000"},
        {"insertion point alone", 1, true, -1, false, "1000000000000"},
        {"insertion point with a buffer", 1, true, -1, true, "1011100000000"},
        {"row and insertion point", 2, true, -1, true, "0000100000000"},
        {"row before a pasted one, with a buffer", 1, false, 2, true, "1111111110011"},
        {"nothing selected", 0, false, -1, false, "0000000000000"},
    };
    for (const Case& c : cases) {
        ordlist_clear_clipboard();
        if (c.buffer) {
            // Copies row 2 and pastes it after the last row, so the case has both a filled buffer
            // and a paste to undo. It also gives row 2 a neighbour below, which is why it may move
            // down.
            uint8_t selected[3] = {0, 0, 1};
            ordlist_copy_rows(doc, selected, 3);
            ordlist_paste_rows(doc, 3, 1);
        }
        const ordlist_menustatetype m = ordlist_menu_state(doc, c.n, c.e, c.d);
        const bool flags[] = {m.insert, m.copy, m.paste, m.pastemulti, m.undo, m.movepos, m.del,
                              m.edit,   m.show, m.beam,  m.panel,      m.moveup, m.movedown};
        std::string got;
        for (bool f : flags)
            got += f ? '1' : '0';
        EXPECT_EQ(got, c.expected) << c.name;
        // Takes the pasted row away again, so the next case starts from the same three rows.
        if (c.buffer)
            ordlist_undo_paste(doc);
    }
}

namespace {

// Cuts each wide character down to one char, so it suits only text whose characters fit in one,
// such as plain ASCII paths.
std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// A plain top-level window holding the order list, on the program's
// document.
class OrdListWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"OrdListTestParent";
        // Runs before each window test. From the second time on Windows refuses the name as
        // already registered and the first registration goes on serving, so the result is not
        // looked at.
        RegisterClassW(&wc);
        parent_ = CreateWindowW(L"OrdListTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        doc_ = freshDocument();
        // Starts from unmodified, so that a 2 later on can only come from the command under test.
        ord_document()->state = 0;
    }
    void TearDown() override
    {
        // The list goes before its parent window. One test destroys the list itself in its loop,
        // so this call can also come when no list is open.
        ordlist_destroy();
        DestroyWindow(parent_);
    }
    HWND create()
    {
        ordlist_set_origin(0, 0);
        return ordlist_create(parent_, 640, 360);
    }
    // Replaces the selection. Records are numbered like the rows, with one more at the end: the
    // record equal to the row count is the insertion point.
    void select(std::initializer_list<int32_t> records)
    {
        qlw_unselect_all(ordlist_window());
        for (int32_t r : records)
            qlw_set_select(ordlist_window(), r, 1);
    }
    // Sends a bare code to the list callback, as a menu command would. Code 101 is answered with
    // the number of records, which is the row count plus one for the insertion point.
    int32_t code(int32_t c) { return ordlist_pos_list_cb(ordlist_window(), c, 0, 0, nullptr); }
    std::wstring cell(int32_t record, int32_t column, bool second)
    {
        // The buffer starts as "?" so that a cell the callback leaves untouched differs from one
        // it sets to empty. Code 102 asks for the upper line of a cell and 112 for the lower one.
        wchar_t text[QLW_CELLTEXTW_SIZE] = L"?";
        ordlist_pos_list_cb(ordlist_window(), second ? 112 : 102, record, column, text);
        return text;
    }
    HWND parent_ = nullptr;
    ord_documenttype* doc_ = nullptr;
};

std::string clipboardText()
{
    std::string text;
    // An empty result means that the clipboard could not be opened, that it holds no text, or that
    // the text itself is empty.
    if (!OpenClipboard(nullptr))
        return text;
    // The handle belongs to the clipboard, so it is unlocked but not freed. The text is copied out
    // before CloseClipboard, after which the handle may no longer be used.
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

// The row shown in the product view stays linked while the user looks at
// the order list: "Update to project..." still writes into it afterwards.
TEST_F(OrdListWindowTest, OpeningTheListKeepsTheRowTheConfigurationEdited)
{
    // A reference to state that outlives the list window, so the checks below see what creating
    // the list does to it. The values are made up and differ from one another, which shows up a
    // field that was cleared or swapped.
    psel_configstatetype& config = psel_config_state();
    std::strcpy(config.editproduct, "JEN");
    config.editrowid = 12;
    config.editpos = 0;
    config.editrow = 3;
    config.subrowid = 13;
    ASSERT_NE(create(), nullptr);
    EXPECT_STREQ(config.editproduct, "JEN");
    EXPECT_EQ(config.editrowid, 12);
    EXPECT_EQ(config.editpos, 0);
    EXPECT_EQ(config.editrow, 3);
    EXPECT_EQ(config.subrowid, 13);
    ordlist_destroy();
    ASSERT_NE(create(), nullptr);
    EXPECT_EQ(config.editrowid, 12) << "opened again";
    psel_edit_clear();
}

TEST_F(OrdListWindowTest, ShowsTheSampleQuotationsRows)
{
    tavtest::ModalUiHarness harness;
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
    ASSERT_EQ(ord_read(nullptr, doc_, (narrowOf(tavtest::binPath()) + "\\data\\SAMPLE.TAV").c_str()), 0);
    ord_pos_select(doc_, 0);
    ASSERT_NE(create(), nullptr);
    const int32_t rows = doc_->cur.rows.count;
    ASSERT_GT(rows, 0);
    // One record more than there are rows, for the insertion point. The first column shows the
    // position's code on the upper line and the row number, counted from 1, on the lower.
    EXPECT_EQ(code(101), rows + 1);
    EXPECT_EQ(cell(0, 0, false), L"P1");
    EXPECT_EQ(cell(rows - 1, 0, true), std::to_wstring(rows));
    EXPECT_EQ(cell(0, 2, false), std::to_wstring(ord_pos_rows(&doc_->cur)[0].quantity));
    EXPECT_EQ(cell(rows, 1, false), L"") << "the insertion point has no texts";
    // Code 116 answers 0 for the insertion point and 1 for the record after it, so rows is the
    // last valid record number.
    EXPECT_EQ(ordlist_pos_list_cb(ordlist_window(), 116, rows, 0, nullptr), 0);
    EXPECT_EQ(ordlist_pos_list_cb(ordlist_window(), 116, rows + 1, 0, nullptr), 1);
    wchar_t tip[QLW_TIPTEXTW_SIZE] = L"";
    EXPECT_EQ(ordlist_pos_list_cb(ordlist_window(), 117, rows, 0, tip), 0);
    EXPECT_EQ(std::wstring(tip), L"P1: Offices");
    for (int id = 401; id <= 404; ++id)
        EXPECT_NE(GetDlgItem(parent_, id), nullptr) << id;
    ShowWindow(ordlist_window(), SW_SHOW);
    UpdateWindow(parent_);
    // Paints the parent and its children at once. No message loop runs here, so without this the
    // picture taken next could miss parts still waiting to be painted.
    RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::string diff = tavtest::compareWithGolden(tavtest::captureClient(parent_),
                                                        L"mainprogram/document/tests/data/ordlist_sample.png", 40, 0.01);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(OrdListWindowTest, ConfigurationCellsJoinTheCodePartsWithTheColour)
{
    addRow(doc_, "PRODUCT");
    ord_rowtype& r = ord_pos_rows(&doc_->cur)[0];
    std::strcpy(r.code[1], "CO=X");
    std::strcpy(r.code[3], "L=1200");
    std::strcpy(r.colour, "K7");
    addRow(doc_, "PLAIN");
    create();
    // The upper line joins the first two code parts and puts the row's colour in place of the X.
    // Part 3 goes to the lower line. A row with nothing to show there gives a single space,
    // whereas the lower line of the quantity is empty.
    EXPECT_EQ(cell(0, 1, false), L"PRODUCT,  CO=K7");
    EXPECT_EQ(cell(0, 1, true), L"L=1200");
    EXPECT_EQ(cell(1, 1, true), L" ");
    EXPECT_EQ(cell(0, 2, true), L"");
}

TEST_F(OrdListWindowTest, DeleteAnswersYesNoCancel)
{
    struct Case {
        const char* name;
        // Answers in the order the boxes appear. The question about sub-products comes second, so
        // a case that cancels the first has one answer.
        std::vector<int> answers;
        int32_t rowsLeft;
        // 1 stands for "still linked to MAIN", not for an identifier, and 0 for a row cut loose.
        int32_t subParent; // -1: the sub-product is gone
    };
    const Case cases[] = {
        {"cancel the first question", {IDCANCEL}, 3, 1},
        {"cancel the sub-product question", {IDOK, IDCANCEL}, 3, 1},
        {"yes deletes the sub-products", {IDOK, IDYES}, 1, -1},
        {"no keeps them cut loose", {IDOK, IDNO}, 2, 0},
    };
    for (const Case& c : cases) {
        freshDocument();
        const int32_t a = addRow(doc_, "MAIN", 0, "BNB=1");
        const int32_t s = addRow(doc_, "SUB", a);
        const int32_t other = addRow(doc_, "OTHER", 0, "DSG=1|MST=1");
        create();
        select({0});
        tavtest::ModalUiHarness harness(c.answers);
        code(ORDLIST_CMD_DELETE);
        // Deleting a module row (BNB above 0) marks the position's module rows
        // changed (bit 4).
        ord_rowtype kept;
        ASSERT_EQ(ord_get_row(doc_, other, &kept), 0) << c.name;
        // Bit 4 is added to what was there: 1 with 4 set is 5. Fewer than 3 rows left means the
        // deletion went through; after a cancel the text must be unchanged.
        EXPECT_STREQ(kept.partext, c.rowsLeft < 3 ? "DSG=1|MST=5" : "DSG=1|MST=1") << c.name;
        ord_row_release(&kept);
        // Equal counts show that the answers were used up and that no further question was asked.
        EXPECT_EQ(harness.seen().size(), c.answers.size()) << c.name;
        EXPECT_EQ(doc_->cur.rows.count, c.rowsLeft) << c.name;
        ord_rowtype sub;
        if (c.subParent < 0) {
            // When the row is not found, sub holds nothing to release, so the release stands in
            // the other branch only.
            EXPECT_NE(ord_get_row(doc_, s, &sub), 0) << c.name;
        } else {
            ASSERT_EQ(ord_get_row(doc_, s, &sub), 0) << c.name;
            EXPECT_EQ(sub.parent, c.subParent ? a : 0) << c.name;
            ord_row_release(&sub);
        }
        EXPECT_EQ(ord_document()->state, c.rowsLeft < 3 ? 2 : 0) << c.name;
        // The next turn empties the shared document and opens a new list on it, so this list is
        // closed and the modified state cleared first.
        ordlist_destroy();
        ord_document()->state = 0;
    }
}

TEST_F(OrdListWindowTest, CopyAndPasteThroughTheCallbackThenUndo)
{
    const int32_t a = addRow(doc_, "MAIN");
    addRow(doc_, "SUB", a);
    create();
    select({0});
    code(ORDLIST_CMD_COPY);
    EXPECT_EQ(qlw_rec_is_selected(ordlist_window(), 1), 1) << "the sub-product joins the selection";
    EXPECT_EQ(ordlist_buffer_count(), 2);
    // With two rows, record 2 is the insertion point, so the paste goes to the end: 4 rows and the
    // insertion point make 5 records.
    select({2});
    code(ORDLIST_CMD_PASTE);
    EXPECT_EQ(code(101), 5);
    EXPECT_EQ(ordlist_undo_count(), 2);
    EXPECT_EQ(ord_document()->state, 2);
    {
        tavtest::ModalUiHarness harness({IDOK});
        code(ORDLIST_CMD_UNDO);
        ASSERT_EQ(harness.seen().size(), 1u);
        // The question names the number of rows to be removed, here the pasted MAIN and SUB.
        EXPECT_NE(harness.seen()[0].text.find(L"(N = 2)"), std::wstring::npos);
    }
    EXPECT_EQ(code(101), 3);
    // A command code above 544 drops the buffer.
    code(ORDLIST_CMD_COPY);
    code(ORDLIST_CMD_PANELCOOL);
    EXPECT_EQ(ordlist_buffer_count(), 0);
}

// Rows of the last paste deleted since are no longer the paste's to undo:
// the question counts the rows still there, and with none left the command
// is not offered. Paste stays offered as long as the rows copied are held.
TEST_F(OrdListWindowTest, UndoCountsThePastedRowsStillThereAndPasteStaysOffered)
{
    addRow(doc_, "ONE");
    addRow(doc_, "TWO");
    create();
    select({0, 1});
    code(ORDLIST_CMD_COPY);
    select({2});
    code(ORDLIST_CMD_PASTE);
    ASSERT_EQ(code(101), 5);
    // Index 2 is the pasted ONE. It is deleted straight from the document, past the list's own
    // commands, so undo has to find out for itself which pasted rows still exist.
    ASSERT_EQ(ord_delete_row(doc_, rowAt(doc_, 0, 2).id), 0);
    {
        tavtest::ModalUiHarness harness({IDOK});
        code(ORDLIST_CMD_UNDO);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(L"(N = 1)"), std::wstring::npos) << "one pasted row is left";
    }
    EXPECT_EQ(codes(doc_, 0), (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_TRUE(ordlist_menu_state(doc_, 1, false, 0).paste) << "the rows copied are still there to paste";
    EXPECT_EQ(qlw_get_nmb_of_selected_recs(ordlist_window()), 1) << "a row stays selected to paste on";

    select({2});
    code(ORDLIST_CMD_PASTE);
    ASSERT_EQ(code(101), 5);
    ASSERT_EQ(ord_delete_row(doc_, rowAt(doc_, 0, 2).id), 0);
    // The same index again: once the first pasted row is gone, the second has moved up to index 2.
    ASSERT_EQ(ord_delete_row(doc_, rowAt(doc_, 0, 2).id), 0);
    EXPECT_FALSE(ordlist_menu_state(doc_, 1, false, 0).undo);
    // An answer is kept ready so that a question asked wrongly would be closed and show up in the
    // check below instead of leaving the test waiting.
    tavtest::ModalUiHarness harness({IDOK});
    code(ORDLIST_CMD_UNDO);
    EXPECT_TRUE(harness.seen().empty()) << "nothing is asked about rows that are gone";
}

// The status bar's message tells of the last change to the quotation: a
// row command that changes the rows takes it away, one that changes none
// (Copy) leaves it.
TEST_F(OrdListWindowTest, RowChangesTakeTheStatusMessageAway)
{
    app_create_statusbar(parent_);
    const HWND bar = app_statusbar();
    ASSERT_NE(bar, nullptr);
    const wchar_t* const said = L"Added to project: P1.1 A";
    const auto message = [bar] { return std::wstring(sbar_part_text(bar, 4)); };
    addRow(doc_, "A");
    addRow(doc_, "B");
    create();
    // The cases run in order on the same rows: A,B; after the paste A,B,A; after undo A,B; after
    // the move B,A; after the delete B. Changing their order changes what the record numbers mean.
    const struct {
        const char* name;
        int32_t command;
        int32_t record;
        std::vector<int> answers;
        bool changes;
    } cases[] = {
        {"copy", ORDLIST_CMD_COPY, 0, {}, false},
        {"paste", ORDLIST_CMD_PASTE, 2, {}, true},
        {"undo last paste", ORDLIST_CMD_UNDO, 0, {IDOK}, true},
        {"move down", ORDLIST_CMD_MOVEDOWN, 0, {}, true},
        {"delete", ORDLIST_CMD_DELETE, 1, {IDOK}, true},
    };
    for (const auto& c : cases) {
        // The message is set anew for each command, since the command before may have taken it
        // away.
        app_statusbar_message(said);
        ASSERT_EQ(message(), said) << c.name;
        select({c.record});
        tavtest::ModalUiHarness harness(c.answers);
        code(c.command);
        EXPECT_EQ(harness.seen().size(), c.answers.size()) << c.name;
        EXPECT_EQ(message(), c.changes ? L"" : said) << c.name;
    }
    EXPECT_EQ(doc_->cur.rows.count, 1) << "pasted, undone, moved and deleted";
}

TEST_F(OrdListWindowTest, MoveDownMarksTheDocumentModified)
{
    addRow(doc_, "A");
    addRow(doc_, "B");
    create();
    select({0});
    code(ORDLIST_CMD_MOVEDOWN);
    EXPECT_EQ(codes(doc_, 0), (std::vector<std::string>{"B", "A"}));
    // The selection follows the moved row, so repeating the command would go on with the same row.
    EXPECT_EQ(ordlist_selected_row(), 1);
    EXPECT_EQ(ord_document()->state, 2);
}

TEST_F(OrdListWindowTest, ClipboardExportAndNothingSelected)
{
    addRow(doc_, "A");
    addRow(doc_, "B");
    create();
    {
        tavtest::ModalUiHarness harness({IDOK});
        // Record 2 is the insertion point. It counts as selected in the list but is no product
        // row, so the export gives -1 and a message.
        select({2});
        EXPECT_EQ(ordlist_export_rows(parent_), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(L"no product rows selected"), std::wstring::npos);
    }
    tavtest::ModalUiHarness harness({IDOK});
    select({1});
    code(ORDLIST_CMD_EXPORT);
    EXPECT_EQ(clipboardText(), "P1.2\tB\t1");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"succesfully written"), std::wstring::npos);
}

TEST_F(OrdListWindowTest, ALockedDocumentRefusesChangesWithTheLockMessage)
{
    addRow(doc_, "A");
    addRow(doc_, "B");
    create();
    doc_->settings.locked = 1;
    // The casts give the braced list one element type, which the range loop needs. Each command
    // must show exactly one box and leave the order of the rows as it was.
    for (int32_t c : {int32_t(ORDLIST_CMD_DELETE), int32_t(ORDLIST_CMD_MOVEDOWN), int32_t(104)}) {
        select({0});
        tavtest::ModalUiHarness harness({IDOK});
        code(c);
        ASSERT_EQ(harness.seen().size(), 1u) << c;
        EXPECT_NE(harness.seen()[0].text.find(L"locked"), std::wstring::npos) << c;
        EXPECT_EQ(codes(doc_, 0), (std::vector<std::string>{"A", "B"})) << c;
    }
    // The document is shared with later tests, which change its rows, so the lock is taken off
    // again.
    doc_->settings.locked = 0;
}

TEST_F(OrdListWindowTest, InsertBetweenFixedRowNumbersDoesNotFit)
{
    addRow(doc_, "A");
    addRow(doc_, "B");
    ord_pos_rows(&doc_->cur)[0].loadednumber = 1;
    ord_pos_rows(&doc_->cur)[1].loadednumber = 2;
    create();
    // Record 1 is B, so the insert would go between the fixed numbers 1 and 2, where no number is
    // free.
    select({1});
    tavtest::ModalUiHarness harness({IDOK});
    code(ORDLIST_CMD_INSERT);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"New rows won't fit here"), std::wstring::npos);
    EXPECT_EQ(doc_->cur.rows.count, 2);
}

TEST(OrdDialogs, NumberOfCopiesRefusesZeroAndAHundredAndOneAndKeepsTheLastValue)
{
    // The function gives a reference to the value kept between calls. Setting it makes the first
    // number shown independent of earlier tests.
    ord_copies_kept() = 1;
    std::vector<std::wstring> refusals;
    std::wstring shownFirst;
    {
        // Two answers go to the refusal boxes, the third to the dialog itself, which stays open
        // until both values have been refused.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        harness.setOnShow([&](HWND dlg) {
            // The callback also runs for the refusal boxes, which have no field 101; without this
            // return it would start entering values from inside them.
            if (GetDlgItem(dlg, 101) == nullptr)
                return;
            wchar_t text[16];
            GetDlgItemTextW(dlg, 101, text, 16);
            shownFirst = text;
            // 0 and 101 lie just outside the accepted range of 1 to 100. SendMessageW returns only
            // after the refusal box has been answered, so the dialog can be checked at once.
            for (const wchar_t* value : {L"0", L"101"}) {
                SetDlgItemTextW(dlg, 101, value);
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
                EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays open";
            }
            SetDlgItemTextW(dlg, 101, L"7");
        });
        EXPECT_EQ(ord_copies_dialog(nullptr), 7);
        for (const tavtest::ModalSeen& seen : harness.seen())
            if (seen.text.find(L"100") != std::wstring::npos)
                refusals.push_back(seen.text);
    }
    EXPECT_NE(shownFirst.find(L"1"), std::wstring::npos);
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_EQ(ord_copies_kept(), 7);
    std::wstring again;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        wchar_t text[16];
        GetDlgItemTextW(dlg, 101, text, 16);
        again = text;
    });
    // Cancelling gives -1 and leaves the kept value at 7, which this second dialog showed as its
    // starting number.
    EXPECT_EQ(ord_copies_dialog(nullptr), -1);
    EXPECT_NE(again.find(L"7"), std::wstring::npos);
    EXPECT_EQ(ord_copies_kept(), 7);
}

TEST(OrdDialogs, SelectPositionRefusesTheCurrentOneAndGivesTheChosenIndex)
{
    ord_documenttype* doc = freshDocument();
    addPosition(doc);
    addPosition(doc);
    gwLBheader_registerclass();
    bool refusedStayed = false;
    int items = 0;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        items = static_cast<int>(SendDlgItemMessageW(dlg, 101, LB_GETCOUNT, 0, 0));
        // OK is disabled as the dialog opens, before a permitted position has been chosen.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, 0, 0);
        // LB_SETCURSEL sends the dialog no notification, so the selection change is reported by
        // hand. IDOK is then sent directly, which a disabled button does not prevent, and the
        // dialog itself has to refuse position 0.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), 0);
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        refusedStayed = IsWindow(dlg) != FALSE;
        SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, 2, 0);
    });
    EXPECT_EQ(ord_select_position_dlg(nullptr, 0, 2, 0), 2);
    EXPECT_EQ(items, 3);
    EXPECT_TRUE(refusedStayed);
}

// The position dialogs' lists in both languages, on the sample quotation's
// positions and one whose name is as long as a position's name can be: every
// title and every item whole in its column.
TEST(OrdDialogs, PositionListsShowEveryTitleAndNameWhole)
{
    const std::string data = narrowOf(tavtest::binPath()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    ord_documenttype* doc = freshDocument();
    // The program folder is a global setting: it is kept here and put back after the read, so that
    // later tests find it as it was.
    const std::string folder = app_settings().programfolder;
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
    {
        tavtest::ModalUiHarness quiet;
        EXPECT_EQ(ord_read(nullptr, doc, (data + "SAMPLE.TAV").c_str()), 0);
    }
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, folder.c_str());
    ASSERT_GT(doc->positions.count, 1) << "the sample quotation's positions";
    addPosition(doc);
    const int32_t last = doc->positions.count - 1;
    std::strcpy(ord_pos_at(doc, last)->name, "Meeting rooms 2.14, south wing");
    // The name has 30 characters and fills its field together with the terminator. If the field's
    // size changes, this check fails, since the name would then no longer be the longest possible.
    ASSERT_EQ(std::strlen(ord_pos_at(doc, last)->name), sizeof ord_pos_at(doc, last)->name - 1);
    gwLBheader_registerclass();
    for (const char* language : {"ENGLISH_BR", "SUOMI"}) {
        qlg_set_language(language);
        std::vector<tavtest::LayoutFault> faults;
        int items = 0;
        // One check serves both dialogs. It overwrites items and faults, so they are examined
        // after each dialog before the next one opens.
        const auto check = [&](HWND dlg) {
            items = static_cast<int>(SendDlgItemMessageW(dlg, 101, LB_GETCOUNT, 0, 0));
            faults = tavtest::layoutCheckChildren(dlg);
        };
        {
            tavtest::ModalUiHarness select({IDCANCEL});
            select.setOnShow(check);
            EXPECT_EQ(ord_select_position_dlg(nullptr, 0, last, -1), -1);
        }
        EXPECT_EQ(items, last + 1) << language;
        EXPECT_TRUE(faults.empty()) << language << ", selecting a position:\n" << tavtest::describe(faults);
        {
            tavtest::ModalUiHarness manager({IDCANCEL});
            manager.setOnShow(check);
            EXPECT_EQ(ord_position_manager(nullptr, doc), -1);
        }
        EXPECT_EQ(items, last + 1) << language;
        EXPECT_TRUE(faults.empty()) << language << ", the position manager:\n" << tavtest::describe(faults);
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

namespace {

// A position manager on a document of named positions, the second active.
class PosManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = freshDocument();
        std::strcpy(ord_pos_at(doc_, 0)->name, "First");
        addPosition(doc_);
        addPosition(doc_);
        std::strcpy(ord_pos_at(doc_, 1)->name, "Second");
        std::strcpy(ord_pos_at(doc_, 2)->name, "Third");
        ord_pos_select(doc_, 1);
        addRow(doc_, "ROW");
        // The manager works on its own copy in pm_.doc, taken here. The names, the row and the
        // current position must therefore be set before this call.
        ord_posman_begin(&pm_, doc_);
    }
    void TearDown() override { ord_posman_end(&pm_); }
    // Reads the manager's copy. The document behind it keeps its names until ord_posman_apply.
    std::string name(int32_t i) { return ord_pos_at(&pm_.doc, i)->name; }
    ord_documenttype* doc_ = nullptr;
    ord_posmantype pm_;
};

} // namespace

TEST_F(PosManTest, DeletingAPositionBeforeTheActiveKeepsTheActiveIndex)
{
    EXPECT_EQ(pm_.active, 1);
    // The active index stays 1 while the positions close up: First, Second, Third becomes Second,
    // Third, so index 1 now means Third.
    EXPECT_EQ(ord_posman_delete(&pm_, 0), 0);
    EXPECT_EQ(pm_.active, 1);
    EXPECT_EQ(name(pm_.active), "Third");
    EXPECT_EQ(ord_posman_delete(&pm_, 1), 0) << "the last deleted: the previous one is selected";
    EXPECT_EQ(pm_.active, 0);
    // What is left is Second, the position that holds ROW. Deleting the only position takes its
    // rows but not the position, so the count stays 1 and the rows go to 0.
    EXPECT_EQ(ord_posman_delete(&pm_, 0), 0);
    ASSERT_EQ(pm_.doc.positions.count, 1) << "the only position stays, emptied";
    EXPECT_EQ(ord_pos_at(&pm_.doc, 0)->rows.count, 0);
    EXPECT_EQ(ord_posman_delete(&pm_, 3), -1);
    EXPECT_EQ(doc_->positions.count, 3) << "the document itself is untouched";
}

TEST_F(PosManTest, MovesFollowTheActivePositionAndStopWhileAReferenceIsSet)
{
    EXPECT_FALSE(ord_posman_can_move(&pm_, 0, -1));
    EXPECT_EQ(ord_posman_move(&pm_, 1, -1), 0);
    // Second was active and has moved to index 0, and the active index went with it.
    EXPECT_EQ(pm_.active, 0);
    EXPECT_EQ(name(0), "Second");
    // With the reference set, a move from 1 to 2 is refused although a position stands there, both
    // when asked beforehand and when tried.
    std::strcpy(pm_.doc.header.extref1564, "Q123");
    EXPECT_FALSE(ord_posman_can_move(&pm_, 1, 1));
    EXPECT_EQ(ord_posman_move(&pm_, 1, 1), -1);
}

TEST_F(PosManTest, NewStopsAtNinetyNinePositions)
{
    while (pm_.doc.positions.count < ORD_MAX_MANAGED_POSITIONS)
        ASSERT_EQ(ord_posman_new(&pm_, "More"), 0);
    EXPECT_EQ(ord_posman_new(&pm_, "Too many"), -1);
    EXPECT_EQ(pm_.doc.positions.count, ORD_MAX_MANAGED_POSITIONS);
}

TEST_F(PosManTest, ApplyCopiesBackWithTheActivePositionCurrent)
{
    // Leaves Second and Third with index 1 active, so after the apply the document must have Third
    // as its current position.
    ord_posman_delete(&pm_, 0);
    ASSERT_EQ(ord_posman_apply(&pm_, doc_), 0);
    EXPECT_EQ(doc_->positions.count, 2);
    EXPECT_EQ(doc_->curpos, 1);
    EXPECT_STREQ(doc_->cur.name, "Third");
    // Only positions 0 and 1 exist, so an active index of 5 is refused with -1.
    pm_.active = 5;
    EXPECT_EQ(ord_posman_apply(&pm_, doc_), -1);
}

TEST_F(PosManTest, TheDialogCancelledLeavesTheDocumentAndConfirmedRenames)
{
    gwLBheader_registerclass();
    ord_document()->state = 0;
    {
        // The dialog opens at the mouse; a known place keeps it clear of the
        // screen's edges whatever earlier tests did with the mouse.
        ASSERT_TRUE(SetCursorPos(640, 512));
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL}); // the delete question is answered first
        harness.setOnShow([&](HWND dlg) {
            // The question about the delete also comes through this callback. It has no control
            // 205, which marks the manager, so it is left to its prepared answer.
            if (GetDlgItem(dlg, 205) == nullptr)
                return;
            // Pictured as opened (its client area: the caption is the program's title,
            // which other tests change): a picture taken after the nested question
            // closes can catch the dialog before Wine shows it again.
            const std::wstring picture = L"mainprogram/document/tests/data/posman_290.png";
            const std::string diff = tavtest::compareWithGolden(tavtest::captureClient(dlg), picture, 40, 0.01);
            EXPECT_TRUE(diff.empty()) << diff;
            SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, 0, 0);
            SendMessageW(dlg, WM_COMMAND, 203, 0); // Delete, confirmed with OK
            // The list in the dialog is already down to two while the document still has three,
            // because the delete went to the manager's copy.
            EXPECT_EQ(SendDlgItemMessageW(dlg, 101, LB_GETCOUNT, 0, 0), 2);
        });
        EXPECT_EQ(ord_position_manager(nullptr, doc_), -1);
    }
    EXPECT_EQ(doc_->positions.count, 3);
    EXPECT_EQ(ord_document()->state, 0);
    {
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        harness.setOnShow([&](HWND dlg) {
            // Rename opens a second dialog inside the first, and the same callback serves both:
            // the manager takes this branch, the rename dialog the other. The first answer closes
            // the rename dialog, the second the manager.
            if (GetDlgItem(dlg, 205) != nullptr) {
                SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, 2, 0);
                SendMessageW(dlg, WM_COMMAND, 202, 0); // Rename
            } else {
                wchar_t code[16];
                GetDlgItemTextW(dlg, 100, code, 16);
                EXPECT_EQ(std::wstring(code), L"P3");
                // The two blanks at the end must be gone from the stored name.
                SetDlgItemTextW(dlg, 102, L"Renamed  ");
            }
        });
        EXPECT_EQ(ord_position_manager(nullptr, doc_), 0);
    }
    EXPECT_STREQ(ord_pos_at(doc_, 2)->name, "Renamed");
    EXPECT_EQ(doc_->curpos, 1);
    EXPECT_EQ(ord_document()->state, 2);
}

TEST(OrdParamDialog, RangeTextsAndRounding)
{
    // The values are lowest, highest and step. Up to three steps are listed, then the highest.
    // With 100 to 140 the next step, 150, is already too high, so only 100 stands before the dots;
    // with 100 to 200 the highest is not listed twice.
    EXPECT_EQ(ord_param_range_text({100, 500, 50}), "100,150,200...,500");
    EXPECT_EQ(ord_param_range_text({100, 140, 50}), "100...,140");
    EXPECT_EQ(ord_param_range_text({100, 200, 50}), "100,150...,200");
    // Steps count from the lowest value. 173 lies between 150 and 200 and goes to 150, which is 23
    // away against 27. Values outside the range go to its nearer end: 505 to 500 and 99 to 100.
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, 50}, 173), 150);
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, 50}, 150.4), 150);
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, 50}, 505), 500);
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, 50}, 99), 100);
    // A step of 0 or less only clamps.
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, 0}, 173.5), 173.5);
    EXPECT_DOUBLE_EQ(ord_param_round({100, 500, -5}, 600), 500);
}

TEST(OrdParamDialog, AsksForLargeRoundingsAndRefusesValuesFarOutside)
{
    const ord_paramrangetype range = {100, 500, 50};
    struct Case {
        const wchar_t* entered;
        std::vector<int> answers; // nested boxes first, then the dialog
        int rc;
        double value;
        const wchar_t* question; // text of the first nested box, or null
    };
    // 150.4 is so near 150 that it is rounded without a question, while 173 asks first. 505 is 1 %
    // above 500 and is still accepted, but 510 and 98 are 2 % outside and refused. Where the
    // dialog ends with -1, the value stays at 300.
    const Case cases[] = {
        {L"150.4", {IDOK}, 0, 150, nullptr},
        {L"173", {IDOK, IDOK}, 0, 150, L"173 -> 150"},
        {L"173", {IDCANCEL, IDCANCEL}, -1, 300, L"173 -> 150"},
        {L"505", {IDOK, IDOK}, 0, 500, L"505 -> 500"}, // 1 % beyond: accepted, clamped, asked
        {L"510", {IDOK, IDCANCEL}, -1, 300, L"..."},
        {L"98", {IDOK, IDCANCEL}, -1, 300, L"..."},
    };
    for (const Case& c : cases) {
        // 300 is none of the results expected from an accepted entry, so it shows that a cancelled
        // dialog left the value alone.
        double value = 300;
        std::wstring range99;
        tavtest::ModalUiHarness harness(c.answers);
        harness.setOnShow([&](HWND dlg) {
            // Control 99 holds the range text and exists only in the parameter dialog, so nested
            // boxes are passed over.
            if (GetDlgItem(dlg, 99) == nullptr)
                return;
            wchar_t text[64];
            GetDlgItemTextW(dlg, 99, text, 64);
            range99 = text;
            SetDlgItemTextW(dlg, 101, c.entered);
            // More than one answer means a nested box is expected, so OK is pressed from here to
            // bring it up. With a single answer the harness presses OK itself.
            if (c.answers.size() > 1)
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(ord_param_value_dlg(nullptr, range, &value), c.rc) << c.entered;
        EXPECT_DOUBLE_EQ(value, c.value) << c.entered;
        EXPECT_EQ(range99, L"100,150,200...,500");
        if (c.question) {
            ASSERT_GE(harness.seen().size(), 2u) << c.entered;
            EXPECT_NE(harness.seen()[0].text.find(c.question), std::wstring::npos) << c.entered;
        } else {
            EXPECT_EQ(harness.seen().size(), 1u) << c.entered;
        }
    }
}

TEST_F(OrdListWindowTest, OrderInfoButtonEditsTheProjectInformation)
{
    create();
    // The text is set after the list was created, so the dialog must read it from the document
    // when the button is pressed.
    std::wcscpy(doc_->header.projectinfo, L"Old text");
    std::wstring shown;
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([&](HWND dlg) {
            wchar_t text[64];
            GetDlgItemTextW(dlg, 191, text, 64);
            shown = text;
            SetDlgItemTextW(dlg, 191, L"Discarded");
        });
        ordlist_button(parent_, 401);
    }
    EXPECT_EQ(shown, L"Old text");
    EXPECT_EQ(std::wstring(doc_->header.projectinfo), L"Old text");
    EXPECT_EQ(ord_document()->state, 0);
    {
        tavtest::ModalUiHarness harness({IDOK});
        // Line ends, blanks and the tab after "Wing B" must be cut off, while the line break
        // inside the text stays.
        harness.setOnShow([&](HWND dlg) { SetDlgItemTextW(dlg, 191, L"Floor 3\r\nWing B \r\n\t "); });
        ordlist_button(parent_, 401);
    }
    EXPECT_EQ(std::wstring(doc_->header.projectinfo), L"Floor 3\r\nWing B");
    EXPECT_EQ(ord_document()->state, 2);
}
