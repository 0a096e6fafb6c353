/*
 * Exercises the order document: its positions, the rows inside them, the links between main rows
 * and sub-products, and the texts that rows carry. Helpers build rows, link them by identifier and
 * delete them with their links cut. A consistency check then walks the stored positions and
 * compares the current one with the document's working copy, which must match it byte for byte
 * whichever of the two an operation went through. Tests that count message boxes set up a modal
 * harness first, and the balance of live texts is read outside the scope that holds the documents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include "app_provisional.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"

namespace {

// Ties ord_init and ord_release to a scope, so that an ASSERT leaving the test early still gives
// the document back. ord_init leaves one position, index 0, already selected: tests add rows at
// once, and need four more positions to reach five.
class Doc {
public:
    Doc() { ord_init(&doc); }
    ~Doc() { ord_release(&doc); }
    ord_documenttype doc;
};

// The row goes back by value together with the text it holds, so the caller has to release it
// once. No identifier is set here; a row that checkInvariants will see must get one before it is
// stored.
ord_rowtype makeRow(const char* code, const char* partext = nullptr)
{
    ord_rowtype row;
    ord_row_init(&row);
    std::snprintf(row.code[0], sizeof row.code[0], "%s", code);
    row.quantity = 1;
    ord_row_set_partext(&row, partext);
    return row;
}

// Appends a row with a new identifier to the current position.
int32_t addRow(ord_documenttype* doc, const char* code, int32_t parent = 0, const char* partext = "DSG=1")
{
    ord_rowtype row = makeRow(code, partext);
    // Set before the append, so that the stored row and the parent's list carry the same number.
    row.id = ord_new_row_id(doc);
    row.parent = parent;
    ord_cur_append_row(doc, &row);
    // A link has two sides: the new row names its parent, and the parent's list must name the row.
    // ord_get_row fills a separate row, so the change reaches the document only through
    // ord_update_row. The lookup goes by identifier, which lets the parent lie in another position
    // than the current one.
    if (parent > 0) {
        ord_rowtype main;
        ord_get_row(doc, parent, &main);
        ord_row_add_subproduct(&main, row.id);
        ord_update_row(doc, &main);
        ord_row_release(&main);
    }
    int32_t id = row.id;
    ord_row_release(&row);
    return id;
}

// Identifiers unique and above 0, parents and sub-product lists agreeing
// across positions, and the working copy the stored position.
void checkInvariants(ord_documenttype* doc)
{
    // All rows are indexed before a link is checked, because a parent or sub-product may sit in a
    // later position. The pointers lead into the stored arrays, so the document must not be edited
    // while the map is in use.
    std::map<int32_t, const ord_rowtype*> byId;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype* row = &ord_pos_rows(pos)[r];
            ASSERT_GT(row->id, 0);
            ASSERT_TRUE(byId.emplace(row->id, row).second) << "identifier " << row->id << " twice";
        }
    }
    for (const auto& [id, row] : byId) {
        if (row->parent > 0) {
            // This must come before the lookup below: operator[] on a missing identifier would
            // insert a null pointer and return it.
            ASSERT_TRUE(byId.count(row->parent)) << id;
            const ord_rowtype* main = byId[row->parent];
            ASSERT_NE(std::find(main->sub, main->sub + main->nsub, id), main->sub + main->nsub) << id;
        }
        // The opposite direction: a listed row must exist and name this row as its parent. Without
        // it, a row listed by two mains would go unnoticed.
        for (int i = 0; i < row->nsub; ++i) {
            ASSERT_TRUE(byId.count(row->sub[i])) << id;
            ASSERT_EQ(byId[row->sub[i]]->parent, id);
        }
    }
    // A document without a current position, where curpos is -1 as after ord_clear, fails here. An
    // ASSERT leaves this helper and not the test, so a caller that must stop has to ask
    // HasFatalFailure.
    ASSERT_GE(doc->curpos, 0);
    ord_positiontype* stored = ord_pos_at(doc, doc->curpos);
    // Raw bytes are compared, pointers and counts included, so the working copy has to refer to
    // the same row block as the stored position. An equal copy of the rows would not pass.
    ASSERT_EQ(0, std::memcmp(stored, &doc->cur, sizeof doc->cur));
}

// Removes a row and its links as the order list does: its sub-products
// lose their parent, its main row forgets it.
void deleteLinked(ord_documenttype* doc, int32_t id)
{
    // The links are read from this separate row, so updating the document's rows below does not
    // disturb the loop. The row itself is deleted last, when no other row names it any more.
    ord_rowtype row;
    ord_get_row(doc, id, &row);
    for (int i = 0; i < row.nsub; ++i) {
        ord_rowtype sub;
        if (ord_get_row(doc, row.sub[i], &sub) == 0) {
            sub.parent = 0;
            ord_update_row(doc, &sub);
        }
        ord_row_release(&sub);
    }
    if (row.parent > 0) {
        ord_rowtype main;
        if (ord_get_row(doc, row.parent, &main) == 0) {
            ord_row_remove_subproduct(&main, id);
            ord_update_row(doc, &main);
        }
        ord_row_release(&main);
    }
    // Released ahead of the ASSERT, which returns from the function when it fails.
    ord_row_release(&row);
    ASSERT_EQ(ord_delete_row(doc, id), 0);
}

// Gives a snapshot in position order, then row order. Callers can delete rows while looping over
// it, which walking the arrays themselves would not allow.
std::vector<int32_t> allIds(ord_documenttype* doc)
{
    std::vector<int32_t> ids;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r)
            ids.push_back(ord_pos_rows(pos)[r].id);
    }
    return ids;
}

TEST(OrdDocument, TenThousandRandomOperationsKeepTheInvariants)
{
    // Read before the harness and the document exist and compared after both are gone, so a text
    // left behind in any of the steps shows as a difference.
    const long textsBefore = ord_text_live_count();
    {
        tavtest::ModalUiHarness harness;
        Doc d;
        ord_documenttype* doc = &d.doc;
        // Brings the document to five positions, which the selection by pick(5) below depends on.
        for (int i = 1; i < 5; ++i) {
            ord_positiontype pos;
            ord_pos_init(&pos);
            ord_pos_name(i, pos.name, sizeof pos.name);
            ord_pos_append(doc, &pos);
        }
        // The seed is fixed, so a failing step number can be reached again by running the test
        // once more.
        std::mt19937 rng(85);
        // n must be above 0, since a remainder by 0 is undefined. The cases below guard their
        // counts or add 1 or 2 to them.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 10000; ++step) {
            ASSERT_EQ(ord_pos_select(doc, pick(5)), 0);
            std::vector<int32_t> ids = allIds(doc);
            int op = pick(8);
            // Below 5 rows the step inserts, so the other cases always find a row to pick; above
            // 150 it deletes. The upper bound can be passed for a while, because one paste adds a
            // main row and all its sub-products.
            if (ids.size() < 5)
                op = 0;
            if (ids.size() > 150)
                op = 1;
            // A merge answers an information box: keep them few.
            if (op == 7 && step % 16 != 0)
                op = 2;
            // A merge needs op 7, one draw in eight, on a step divisible by 16. That is about one
            // step in 128, or some 78 merges in the whole run.
            switch (op) {
            case 0: { // insert, sometimes as a sub-product of any row
                // The condition groups as (empty or pick(3)), so a parent is tried in one insert
                // out of three.
                int32_t parent = ids.empty() || pick(3) ? 0 : ids[pick(static_cast<int>(ids.size()))];
                ord_rowtype probe;
                ord_get_row(doc, parent, &probe);
                // Links stay one level deep, and a full list takes no more. If the list dropped
                // the new row while the row still named its parent, checkInvariants would fail.
                if (probe.parent > 0 || probe.nsub >= ORD_MAX_SUBPRODUCTS)
                    parent = 0;
                ord_row_release(&probe);
                addRow(doc, "TCB-100", parent, pick(2) ? "DSG=1|BNB=1" : nullptr);
                break;
            }
            case 1:
                deleteLinked(doc, ids[pick(static_cast<int>(ids.size()))]);
                break;
            case 2: { // copy a row into the current position, unlinked
                ord_rowtype row;
                ord_get_row(doc, ids[pick(static_cast<int>(ids.size()))], &row);
                ord_row_reset_copy(&row);
                row.id = ord_new_row_id(doc);
                // A copy that kept its links would name a parent that does not list it, and list
                // sub-products that name the original row.
                row.parent = 0;
                row.nsub = 0;
                // The index runs from 0 to count + 1, one further than the append place, so
                // inserting past the end is covered as well.
                ord_cur_insert_row(doc, pick(doc->cur.rows.count + 2), &row);
                ord_row_release(&row);
                break;
            }
            case 3:
                if (doc->cur.rows.count > 1)
                    ord_cur_swap_rows(doc, pick(doc->cur.rows.count), pick(doc->cur.rows.count));
                break;
            case 4: { // move a row into the current position
                ord_rowtype row;
                int32_t id = ids[pick(static_cast<int>(ids.size()))];
                // The identifier and links travel with the row. Since links go by identifier and
                // not by place, neither its main row nor its sub-products need an update.
                ord_get_row(doc, id, &row);
                ord_delete_row(doc, id);
                // The index is drawn after the delete. If the row came from the current position,
                // the count has already dropped by one.
                ord_cur_insert_row(doc, pick(doc->cur.rows.count + 1), &row);
                ord_row_release(&row);
                break;
            }
            case 5: { // paste-like copy of a main row with its sub-products
                ord_rowtype main;
                ord_get_row(doc, ids[pick(static_cast<int>(ids.size()))], &main);
                if (main.parent == 0 && main.nsub > 0) {
                    // The old list is saved first, because main itself becomes the copy and its
                    // list is emptied below.
                    int32_t subs[ORD_MAX_SUBPRODUCTS];
                    int n = main.nsub;
                    std::memcpy(subs, main.sub, sizeof subs);
                    ord_row_reset_copy(&main);
                    main.id = ord_new_row_id(doc);
                    main.nsub = 0;
                    // The main row is stored with an empty list, then each new sub-product is
                    // stored and noted in the local main. The document is inconsistent until
                    // ord_update_row writes the finished list back, which is before the check
                    // runs.
                    ord_cur_append_row(doc, &main);
                    for (int s = 0; s < n; ++s) {
                        ord_rowtype sub;
                        ord_get_row(doc, subs[s], &sub);
                        ord_row_reset_copy(&sub);
                        sub.id = ord_new_row_id(doc);
                        sub.parent = main.id;
                        ord_cur_append_row(doc, &sub);
                        ord_row_add_subproduct(&main, sub.id);
                        ord_row_release(&sub);
                    }
                    ord_update_row(doc, &main);
                }
                ord_row_release(&main);
                break;
            }
            case 6: { // set a row through the working copy
                if (doc->cur.rows.count == 0)
                    break;
                int i = pick(doc->cur.rows.count);
                ord_rowtype row;
                // The row is read and written back by its index in the working copy. The check
                // after the step shows whether the stored position followed.
                ord_cur_get_row(doc, i, &row);
                ord_row_append_partext(&row, "|X=1");
                ord_cur_set_row(doc, i, &row);
                ord_row_release(&row);
                break;
            }
            case 7: { // merge a small document with a cross-position link
                // The main row goes into position 0 and its sub-product into position 1, so the
                // merge has to carry a link across two positions.
                Doc other;
                ord_documenttype* o = &other.doc;
                int32_t main = addRow(o, "TCB-200");
                ord_positiontype pos;
                ord_pos_init(&pos);
                ord_pos_append(o, &pos);
                ord_pos_select(o, 1);
                addRow(o, "PLENUM", main);
                ord_merge(nullptr, doc, o);
                // The merged positions are taken off again from the end, to return to five. Their
                // rows go first through deleteLinked, so that no row left in another position
                // keeps a link to them.
                while (doc->positions.count > 5) {
                    ord_pos_select(doc, doc->positions.count - 1);
                    for (int32_t id : allIds(doc)) {
                        int32_t p, r;
                        ord_find_row(doc, id, &p, &r);
                        if (p == doc->positions.count - 1)
                            deleteLinked(doc, id);
                    }
                    ord_pos_release(ord_pos_at(doc, doc->positions.count - 1));
                    gwarray_delete(&doc->positions, doc->positions.count - 1);
                    // Selected again after each removal, because the position that was current no
                    // longer exists.
                    ord_pos_select(doc, 0);
                }
                break;
            }
            }
            checkInvariants(doc);
            // Stops at the first broken step. Otherwise the later steps would run on a damaged
            // document and hide which operation caused it.
            if (HasFatalFailure())
                FAIL() << "after step " << step << " op " << op;
        }
    }
    EXPECT_EQ(ord_text_live_count(), textsBefore);
}

TEST(OrdDocument, RowCopyBetweenSharedHolders)
{
    const long before = ord_text_live_count();
    {
        Doc d;
        addRow(&d.doc, "A", 0, "DSG=1");
        // The working copy and the array share the row block: copying a row
        // onto itself through them must not free what it copies.
        ord_rowtype* a = &ord_pos_rows(&d.doc.cur)[0];
        ord_rowtype* b = &ord_pos_rows(ord_pos_at(&d.doc, 0))[0];
        ASSERT_EQ(a, b);
        // Plain struct assignment: alias carries the same partext pointer without holding the text
        // itself. For that reason it is not released.
        ord_rowtype alias = *a;
        ASSERT_EQ(ord_row_copy(a, &alias), 0);
        EXPECT_STREQ(a->partext, "DSG=1");
    }
    EXPECT_EQ(ord_text_live_count(), before);
}

TEST(OrdDocument, PositionNavigationAndInsertPastTheEnd)
{
    Doc d;
    ord_positiontype pos;
    ord_pos_init(&pos);
    ord_pos_append(&d.doc, &pos);
    // With two positions, the first step moves from 0 to 1. The second finds no further position,
    // returns -1 and leaves curpos at 1; going back behaves the same way at 0.
    EXPECT_EQ(ord_pos_next(&d.doc), 0);
    EXPECT_EQ(ord_pos_next(&d.doc), -1);
    EXPECT_EQ(d.doc.curpos, 1);
    EXPECT_EQ(ord_pos_prev(&d.doc), 0);
    EXPECT_EQ(ord_pos_prev(&d.doc), -1);
    ord_rowtype row = makeRow("A");
    // An index beyond the end appends. 77 in an empty position lands at 0, then 5 with one row
    // present lands at 1, so index 2 is the first that cannot be read.
    EXPECT_EQ(ord_cur_insert_row(&d.doc, 77, &row), 0);
    std::snprintf(row.code[0], sizeof row.code[0], "B");
    EXPECT_EQ(ord_cur_insert_row(&d.doc, 5, &row), 0);
    EXPECT_STREQ(ord_pos_rows(ord_pos_at(&d.doc, 0))[1].code[0], "B");
    EXPECT_EQ(ord_cur_get_row(&d.doc, 2, &row), -1);
    ord_row_release(&row);
    char name[8];
    // The index counts from 0 and the name from 1: index 4 gives "P5".
    ord_pos_name(4, name, sizeof name);
    EXPECT_STREQ(name, "P5");
}

// A block of rows moved within the current position: the rows between
// shift over, every row keeps its identifier and text, and a range outside
// the rows moves nothing.
TEST(OrdDocument, MovingRowsKeepsTheirIdentifiersAndShiftsTheOthers)
{
    struct Case {
        // to is the index that the first moved row has afterwards, counted with the block already
        // taken out. For {0, 2, 3}, taking AB out leaves CDE, and placing it at 3 gives CDEAB.
        int32_t from, count, to;
        int result;
        const char* order;
    };
    // A block of 0 rows succeeds and changes nothing. Both ends must stay within the five rows:
    // {4, 2, 0} would read up to 6, and {0, 2, 4} would write up to 6, so both return -1.
    const Case cases[] = {
        {3, 2, 1, 0, "ADEBC"}, {0, 2, 3, 0, "CDEAB"}, {1, 1, 1, 0, "ABCDE"}, {4, 1, 0, 0, "EABCD"},
        {2, 0, 0, 0, "ABCDE"}, {4, 2, 0, -1, "ABCDE"}, {0, 2, 4, -1, "ABCDE"}, {-1, 1, 0, -1, "ABCDE"},
    };
    for (const Case& c : cases) {
        Doc d;
        std::map<std::string, int32_t> ids;
        // Each row's code doubles as its parameter text, so a text that ended up on the wrong row
        // is seen by comparing the two.
        for (const char* code : {"A", "B", "C", "D", "E"})
            ids[code] = addRow(&d.doc, code, 0, code);
        EXPECT_EQ(ord_cur_move_rows(&d.doc, c.from, c.count, c.to), c.result) << c.from << " " << c.count << " " << c.to;
        std::string order;
        for (int32_t r = 0; r < 5; ++r) {
            const ord_rowtype& row = ord_pos_rows(ord_pos_at(&d.doc, 0))[r];
            order += row.code[0];
            EXPECT_EQ(row.id, ids[row.code[0]]);
            EXPECT_STREQ(row.partext, row.code[0]) << "the row's own text moved with it";
        }
        EXPECT_EQ(order, c.order) << c.from << " " << c.count << " " << c.to;
        checkInvariants(&d.doc);
    }
}

TEST(OrdDocument, DeleteReportsAModuleState)
{
    Doc d;
    addRow(&d.doc, "A", 0, "DSG=1|BNB=2");
    addRow(&d.doc, "B", 0, "BNB=0");
    addRow(&d.doc, "C", 0, nullptr);
    // The result is more than a success flag: the row with BNB=2 gives 1, while the rows with
    // BNB=0 and with no text give 0. All three are deleted, and -1 comes when no row is left.
    // Index 0 serves each time because the rows behind move up.
    EXPECT_EQ(ord_cur_delete_row(&d.doc, 0), 1);
    EXPECT_EQ(ord_cur_delete_row(&d.doc, 0), 0);
    EXPECT_EQ(ord_cur_delete_row(&d.doc, 0), 0);
    EXPECT_EQ(ord_cur_delete_row(&d.doc, 0), -1);
}

TEST(OrdDocument, NewRowIdAtTheLimitRenumbersWithLinks)
{
    tavtest::ModalUiHarness harness;
    Doc d;
    ord_documenttype* doc = &d.doc;
    // Close to the top of int32_t (2147483647), but still low enough for two rows to get
    // identifiers without a renumbering.
    doc->nextrowid = 2147483590;
    int32_t main = addRow(doc, "MAIN");
    ord_positiontype pos;
    ord_pos_init(&pos);
    ord_pos_append(doc, &pos);
    ord_pos_select(doc, 1);
    addRow(doc, "SUB", main);
    // Past the limit, the next request renumbers the rows from 1 in document order: MAIN becomes
    // 1, SUB becomes 2, and the caller gets 3. The value in main is stale from here on, so the
    // rows are looked up by their new numbers.
    doc->nextrowid = 2147483601;
    int32_t next = ord_new_row_id(doc);
    EXPECT_EQ(next, 3);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Warning row identifier counter limit reached"), std::wstring::npos);
    ord_rowtype sub;
    ASSERT_EQ(ord_get_row(doc, 2, &sub), 0);
    EXPECT_EQ(sub.parent, 1);
    ord_row_release(&sub);
    ord_rowtype m;
    ASSERT_EQ(ord_get_row(doc, 1, &m), 0);
    EXPECT_EQ(m.nsub, 1);
    EXPECT_EQ(m.sub[0], 2);
    ord_row_release(&m);
    // A counter that has gone negative must still lead to an identifier above 0.
    doc->nextrowid = -5;
    EXPECT_GT(ord_new_row_id(doc), 0);
}

TEST(OrdDocument, MergeKeepsCrossPositionLinksAndCounts)
{
    tavtest::ModalUiHarness harness;
    Doc d, other;
    ord_documenttype* o = &other.doc;
    // Identifiers of the other document that collide with the new ones.
    o->nextrowid = 3;
    int32_t main = addRow(o, "TCB");
    addRow(o, "A1", main);
    addRow(o, "FREE");
    ord_positiontype pos;
    ord_pos_init(&pos);
    std::strcpy(pos.name, "Hall");
    pos.number = 7;
    ord_pos_append(o, &pos);
    ord_pos_select(o, 1);
    addRow(o, "PLENUM", main);
    addRow(o, "A2", main);
    addRow(&d.doc, "OWN");
    ASSERT_EQ(ord_merge(nullptr, &d.doc, o), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Document attached successfully with:\n2 position(s)\n5 row(s)");
    // One position of its own plus two merged ones, which follow at index 1 and 2 and keep their
    // name and number.
    ASSERT_EQ(d.doc.positions.count, 3);
    EXPECT_STREQ(ord_pos_at(&d.doc, 2)->name, "Hall");
    EXPECT_EQ(ord_pos_at(&d.doc, 2)->number, 7);
    checkInvariants(&d.doc);
    const ord_rowtype& newMain = ord_pos_rows(ord_pos_at(&d.doc, 1))[0];
    EXPECT_EQ(newMain.nsub, 3);
    int32_t p, r;
    // The main row's list keeps the order A1, PLENUM, A2. Entry 1 is therefore PLENUM, which came
    // from the second position of the other document and must now be found in position 2.
    ASSERT_EQ(ord_find_row(&d.doc, newMain.sub[1], &p, &r), 0);
    EXPECT_EQ(p, 2);
}

// The merged rows are the other document's own (taken, not copied): their
// parameter and piece texts arrive whole, the merge's resets apply, the
// other document keeps its positions without rows, and no text is made or
// lost on the way.
TEST(OrdDocument, MergeTakesTheOtherDocumentsRows)
{
    tavtest::ModalUiHarness harness;
    const long textsBefore = ord_text_live_count();
    {
        Doc d, other;
        ord_documenttype* o = &other.doc;
        ord_rowtype row = makeRow("TCB", "DSG=1|MST=1");
        // The merge has to reset number1205, s1119 and identity, so they get values here that
        // differ from the cleared state.
        row.id = ord_new_row_id(o);
        row.number1205 = 17;
        row.s1119 = 2;
        std::strcpy(row.identity, "ROW-IDENTITY");
        gwszarray_append(&row.pieces, "room 101");
        gwszarray_append(&row.pieces, "room 102");
        ord_cur_append_row(o, &row);
        ord_row_release(&row);
        addRow(o, "FREE", 0, nullptr);
        // Counted after the local row is released, so it covers just what the documents hold.
        // Copied rows would raise this number during the merge, and dropped ones would lower it.
        const long textsWithBoth = ord_text_live_count();

        ASSERT_EQ(ord_merge(nullptr, &d.doc, o), 0);
        EXPECT_EQ(ord_text_live_count(), textsWithBoth);
        ASSERT_EQ(o->positions.count, 1);
        // Both the stored position and the working copy must be empty. Rows still reachable from
        // here would be released by both documents at the end of the scope.
        EXPECT_EQ(ord_pos_at(o, 0)->rows.count, 0);
        EXPECT_EQ(o->cur.rows.count, 0);
        ASSERT_EQ(d.doc.positions.count, 2);
        ord_positiontype* merged = ord_pos_at(&d.doc, 1);
        ASSERT_EQ(merged->rows.count, 2);
        const ord_rowtype& taken = ord_pos_rows(merged)[0];
        EXPECT_STREQ(taken.partext, "DSG=1|MST=1");
        ASSERT_EQ(taken.pieces.count, 2);
        char piece[32];
        gwszarray_get(&taken.pieces, 1, piece, sizeof piece);
        EXPECT_STREQ(piece, "room 102");
        EXPECT_EQ(taken.number1205, 0);
        EXPECT_EQ(taken.s1119, 0);
        EXPECT_STREQ(taken.identity, "");
        EXPECT_EQ(ord_pos_rows(merged)[1].partext, nullptr);
        checkInvariants(&d.doc);
        checkInvariants(o);
    }
    EXPECT_EQ(ord_text_live_count(), textsBefore);
}

TEST(OrdRowText, Table)
{
    struct Case {
        int16_t kind;
        int16_t eto;
        uint8_t pto;
        const char* ref;
        const char* codes[4];
        int mode;
        const wchar_t* expected;
    };
    // With an empty reference mode 0 gives the first block alone, and mode 2 adds an IN= item but
    // no L= item. With a reference the blocks are joined by commas as long as a whole block fits:
    // 14 + 1 + 17 = 32 characters stay, and 13 more are left out. Kind 3 joins without commas and
    // cuts inside a block, here 21 + 25 = 46 characters down to 40.
    const Case cases[] = {
        {0, 0, 0, "", {"TCB-100", "L=1200", "CO=X", ""}, 0, L"TCB-100"},
        {0, 0, 0, "", {"TCB-100", "IN=25,L=1200", "", ""}, 2, L"TCB-100, IN=25"},
        {0, 0, 0, "", {"TCB-100", "L=1200", "", ""}, 2, L"TCB-100"},
        {0, 0, 0, "1A", {"TCB-100", "L=1200", "CO=X", "Q=5"}, 0, L"TCB-100,L=1200,CO=X,Q=5"},
        {0, 0, 0, "1A", {"TCB-1234567890", "L=1200,AAAAAAAAAA", "BBBBBBBBBBBB", ""}, 0, L"TCB-1234567890,L=1200,AAAAAAAAAA"},
        {0, 0, 0, "9", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOP", "", ""}, 0,
         L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {0, 2, 0, "", {"TCB-100", "L=1200", "", ""}, 0, L"ETO:TCB"},
        {1, 2, 0, "", {"FREE", "", "", ""}, 0, L"PTO: *Enter description*"},
        {1, 0, 1, "", {"FREE", "", "", ""}, 0, L"FREE"},
        {3, 0, 0, "", {"ABCDEFGHIJKLMNOPQRSTU", "VWXYZ0123456789ABCDEFGHIJ", "", ""}, 0,
         L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"},
    };
    for (const Case& c : cases) {
        ord_rowtype row;
        ord_row_init(&row);
        row.kind = c.kind;
        row.etolevel = c.eto;
        row.ptodesc = c.pto;
        std::strcpy(row.reference, c.ref);
        for (int i = 0; i < 4; ++i)
            std::strcpy(row.code[i], c.codes[i]);
        wchar_t out[64] = L"unchanged";
        ord_row_text(&row, c.mode, out, 64);
        EXPECT_STREQ(out, c.expected) << c.codes[0];
        ord_row_release(&row);
    }
    // For a colour row the function writes nothing, so the caller's buffer keeps its earlier
    // content.
    ord_rowtype colour;
    ord_row_init(&colour);
    colour.kind = ORD_ROW_COLOUR;
    wchar_t out[16] = L"kept";
    ord_row_text(&colour, 0, out, 16);
    EXPECT_STREQ(out, L"kept");
}

TEST(OrdRow, ModuleBits)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value 4 is combined by OR, so bits already set stay: 1 gives 5, 11 gives 15, 8 gives 12,
    // and 12 already contains it. A missing MST item is appended at the end, an empty value counts
    // as 0, and a row without text stays without.
    const Case cases[] = {
        {"DSG=1|MST=1|BNB=2", "DSG=1|MST=5|BNB=2"},
        {"DSG=1", "DSG=1|MST=4"},
        {"MST=4", "MST=4"},
        // A state of two digits is replaced whole.
        {"MST=12|BNB=2", "MST=12|BNB=2"},
        {"BNB=2|MST=11", "BNB=2|MST=15"},
        {"MST=8", "MST=12"},
        // Only the item of that key: another key ending in MST is left.
        {"XMST=1|MST=1", "XMST=1|MST=5"},
        {"XMST=1", "XMST=1|MST=4"},
        {"MST=|BNB=2", "MST=4|BNB=2"},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ord_rowtype row;
        ord_row_init(&row);
        ord_row_set_partext(&row, c.text);
        ord_row_set_module_bits(&row, 4);
        if (c.expected)
            EXPECT_STREQ(row.partext, c.expected);
        else
            EXPECT_EQ(row.partext, nullptr);
        ord_row_release(&row);
    }
}

TEST(OrdRow, SubproductListKeepsFortyAndItsOrder)
{
    ord_rowtype row;
    ord_row_init(&row);
    // Identifiers 41 to 45 find the list full and are dropped, and so does the repeated 3 below.
    for (int32_t id = 1; id <= 45; ++id)
        ord_row_add_subproduct(&row, id);
    ord_row_add_subproduct(&row, 3);
    EXPECT_EQ(row.nsub, 40);
    // Removing closes the gap and keeps the order: 3 moves up to index 1. Filling the gap with the
    // last entry would put 40 there.
    ord_row_remove_subproduct(&row, 2);
    EXPECT_EQ(row.nsub, 39);
    EXPECT_EQ(row.sub[0], 1);
    EXPECT_EQ(row.sub[1], 3);
    ord_row_release(&row);
}

TEST(OrdDocument, RowMoveLimitsAndRowsFit)
{
    Doc d;
    // Loaded numbers: 10, -, -, 14, -.
    const int32_t numbers[] = {10, 0, 0, 14, 0};
    for (int32_t n : numbers) {
        ord_rowtype row = makeRow("X");
        row.loadednumber = n;
        ord_cur_append_row(&d.doc, &row);
        ord_row_release(&row);
    }
    int32_t lo, hi;
    ASSERT_EQ(ord_row_move_limits(&d.doc, 0, 1, &lo, &hi), 0);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    ASSERT_EQ(ord_row_move_limits(&d.doc, 0, 2, &lo, &hi), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(ord_row_move_limits(&d.doc, 0, 5, &lo, &hi), -1);
    // Between 10 and 14 lie numbers 11 to 13; two rows already use two.
    EXPECT_EQ(ord_rows_fit(&d.doc, 1, 1), 1);
    // Two rows present and two more make four, but just three numbers are free. Behind 14 no
    // loaded number sets an upper end, so 50 fit. Ahead of 10 lie the numbers 1 to 9, so 9 rows
    // fit and 10 do not.
    EXPECT_EQ(ord_rows_fit(&d.doc, 2, 2), 0);
    EXPECT_EQ(ord_rows_fit(&d.doc, 4, 50), 1);
    EXPECT_EQ(ord_rows_fit(&d.doc, 0, 9), 1);
    EXPECT_EQ(ord_rows_fit(&d.doc, 0, 10), 0);
}

TEST(OrdDocument, PositionMoveLimitsFollowCrossPositionLinks)
{
    Doc d;
    // Together with the one from ord_init this makes five positions, index 0 to 4.
    for (int i = 0; i < 4; ++i) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        ord_pos_append(&d.doc, &pos);
    }
    ord_pos_select(&d.doc, 1);
    int32_t main = addRow(&d.doc, "MAIN");
    ord_pos_select(&d.doc, 2);
    int32_t mid = addRow(&d.doc, "MID", main);
    ord_pos_select(&d.doc, 3);
    addRow(&d.doc, "SUB2");
    (void)mid;
    int32_t lo, hi;
    // The limits are the first and last index a position may take. Position 2 holds a sub-product
    // whose main row is in position 1, so it can go no further forward than 2, while 4 is the end.
    // Position 1 in turn can go no further back than 1.
    ASSERT_EQ(ord_pos_move_limits(&d.doc, 2, &lo, &hi), 0);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 4);
    ASSERT_EQ(ord_pos_move_limits(&d.doc, 1, &lo, &hi), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(ord_pos_move_limits(&d.doc, 9, &lo, &hi), -1);
}

TEST(OrdDocument, NewDocumentDefaults)
{
    Doc d;
    ord_new(&d.doc);
    const ord_headertype& h = d.doc.header;
    EXPECT_STREQ(h.incoterm, "EXW");
    EXPECT_STREQ(h.incotermplace, "??");
    EXPECT_STREQ(h.currency, "EUR");
    EXPECT_STREQ(h.t1516, "3000");
    EXPECT_EQ(std::strlen(h.identity), 32u);
    EXPECT_EQ(d.doc.settings.surcharge[1].on, 3);
    EXPECT_EQ(d.doc.nextrowid, 1);
    EXPECT_EQ(d.doc.counter2, 10000);
    EXPECT_EQ(d.doc.curpos, 0);
    EXPECT_EQ(d.doc.positions.count, 1);
    char before[41];
    std::strcpy(before, h.identity);
    // Clearing draws a new identity and leaves no current position, unlike ord_new, which starts
    // with one position selected.
    ord_clear(&d.doc);
    EXPECT_STRNE(d.doc.header.identity, before);
    EXPECT_EQ(d.doc.curpos, -1);
}

} // namespace

namespace {

TEST(OrdPosText, ReferenceByDescriptionModeAndPositionTextMode)
{
    Doc d;
    ord_positiontype* pos = ord_pos_at(&d.doc, 0);
    std::strcpy(pos->name, "Offices");
    pos->number = 3;
    // The name and number were written straight into the stored position, so the working copy has
    // to be brought in line with it.
    ord_pos_refresh(&d.doc);
    const std::wstring ref = L"\r\nP3 Offices";
    struct Case {
        int16_t posTextMode;
        int16_t descMode;
        const wchar_t* before;
        std::wstring after;
    };
    // Modes 6 and 7 with position texts on replace the description by the reference, unless it is
    // already in there. With position texts off, or in mode 0, a description containing the
    // reference is emptied whole, the leading "x" included, and other text stays. Mode 4 leaves
    // this text alone.
    const Case cases[] = {
        {1, 6, L"Own text", ref},
        {1, 7, L"", ref},
        {1, 6, L"x\r\nP3 Offices", L"x\r\nP3 Offices"},
        {0, 6, L"x\r\nP3 Offices", L""},
        {0, 6, L"Own text", L"Own text"},
        {1, 0, L"x\r\nP3 Offices", L""},
        {1, 0, L"Own text", L"Own text"},
        {1, 4, L"x\r\nP3 Offices", L"x\r\nP3 Offices"},
    };
    for (const Case& c : cases) {
        d.doc.postextmode = c.posTextMode;
        ord_rowtype row = makeRow("TCB");
        row.desctextmode = c.descMode;
        std::wcscpy(row.description, c.before);
        ASSERT_EQ(ord_row_update_pos_text(&d.doc, 0, &row), 0);
        EXPECT_EQ(std::wstring(row.description), c.after) << c.posTextMode << " " << c.descMode;
        ord_row_release(&row);
    }
    // A name that begins like "P%hd" is given alone.
    std::strcpy(pos->name, "p3 Hall");
    // The name was changed in the stored position with no refresh after it, and the text expected
    // below already uses the new one.
    d.doc.postextmode = 1;
    ord_rowtype row = makeRow("TCB");
    row.desctextmode = 6;
    ord_row_update_pos_text(&d.doc, 0, &row);
    EXPECT_EQ(std::wstring(row.description), L"\r\np3 Hall");
    ord_row_release(&row);
}

} // namespace
