/*
 * Checks that a quotation document survives being saved and read, and that damaged, foreign or
 * outdated files leave a usable document behind. The fixture gives each test an initialised
 * document, a scratch folder and a program folder where the dictionary is found. buildDocument
 * fills a document through the row and position calls, ord_save and ord_read take it through a
 * file, and expectRowsEqual compares the rows after applying the resets the reader makes. Other
 * tests write or inspect records with plain database calls, so the file format is checked apart
 * from the program's own reader and writer. A ModalUiHarness has to be alive around calls that may
 * show a box; it answers the boxes and records their text.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app_provisional.h"
#include "app_settings.h"
#include "database/velda.h"
#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_prices.h"
#include "ord_row.h"
#include "tav_test_support.h"

namespace {

// Keeps one byte per character and converts nothing, so it suits ASCII paths and messages only.
std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::string readBytes(const std::string& path)
{
    return tavtest::readFileBytes(std::wstring(path.begin(), path.end()));
}

// A document in a scratch folder, with the program folder at the build's
// bin folder (TAVTAV.DDQ) and the information boxes answered.
class OrdFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_settingstype& s = app_settings();
        // Starts from default settings, so nothing an earlier test set, such as the scratch
        // program folder of the bad-file test, reaches this one.
        s = app_settingstype{};
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
        folder_ = narrowOf(dir_.path());
        ord_init(&doc_);
    }
    void TearDown() override { ord_release(&doc_); }
    std::string path(const char* name) const { return folder_ + "\\" + name; }

    tavtest::TempDir dir_;
    std::string folder_;
    ord_documenttype doc_;
};

// Fills one row from its index, with differing values in neighbouring fields so that two
// attributes exchanged in the file show up. The caller still has to give the row its identifier
// and parent.
void setRow(ord_rowtype* row, int i)
{
    // Of the rows 0 to 19, rows 3, 10 and 17 are free, 4, 11 and 18 are colour rows, 5, 12 and 19
    // have kind 3, and the others are 0.
    row->kind = static_cast<int16_t>(i % 7 == 3 ? ORD_ROW_FREE : i % 7 == 4 ? ORD_ROW_COLOUR : i % 7 == 5 ? 3 : 0);
    std::snprintf(row->code[0], sizeof row->code[0], "TCB-%d", 100 + i);
    std::snprintf(row->code[1], sizeof row->code[1], "L=%d", 1200 + i);
    std::strcpy(row->code[2], i % 2 ? "CO=X" : "");
    std::strcpy(row->colour, "RAL9010");
    // Holds letters outside ASCII and the euro sign, so a description that passes through a narrow
    // code page on its way would not come back equal.
    std::swprintf(row->description, 2001, L"Beam %d \u00e4\u00f6 \u20ac", i);
    // Only indexes divisible by 3 have a second description. Of these, rows 0 and 15 are also ETO
    // rows, the combination for which the reader sets seconddescflag.
    std::wcscpy(row->description2, i % 3 ? L"" : L"Second");
    std::wcscpy(row->additional, L"Extra text");
    std::wcscpy(row->shorttext, L"TCB");
    std::strcpy(row->t1518, "01");
    // Runs through 1, 2, 3, 4 and sets how many pieces come back from the file.
    row->quantity = static_cast<int16_t>(1 + i % 4);
    row->deliverykind = 5;
    row->s1119 = 2;
    // Rows 0, 5, 10 and 15 get level 2 and with it the ETO block below; the others stay at 0.
    row->etolevel = static_cast<int16_t>(i % 5 == 0 ? 2 : 0);
    row->s1161 = 6;
    row->autosubkind = 3;
    std::snprintf(row->identity, sizeof row->identity, "ROWGUID%02d", i);
    row->b1151 = 9;
    ord_pricetype& p = row->price;
    p.increase = 20;
    p.decrease = 5;
    p.p1320 = 1.5f;
    p.p1319 = 2.5f;
    p.a1434 = 34;
    p.discount1 = 10;
    p.discount2 = 2;
    p.discount3 = 5;
    p.listprice = 1000 + i;
    // Set for rows 1, 7, 13 and 19. The flag survives reading, while the manual price of 777 is
    // cleared by the reader.
    p.manualflag = static_cast<int16_t>(i % 6 == 1);
    p.manualprice = 777;
    p.e1411 = 11;
    p.e1412 = 12;
    p.secondbase = 13;
    p.e1414 = 14;
    p.e1415 = 15;
    p.e1416 = 16;
    p.e1420 = 20;
    p.e1440 = 40;
    p.p1316 = 16;
    p.a1425 = 25;
    p.a1427 = 27;
    p.e1166 = 66;
    p.e1435 = 35;
    p.e1436 = 36;
    p.e1437 = 37;
    p.e1438 = 0.04;
    p.e1439 = 39;
    // Filled for ETO rows only. For the others expectRowsEqual leaves this block out of the
    // comparison.
    if (row->etolevel > 0) {
        ord_etotype& e = row->eto;
        e.i1207 = 7;
        e.i1208 = 8;
        e.b1152 = 1;
        e.s1153 = 53;
        e.f1332 = 3.25f;
        e.s1154 = 54;
        e.f1333 = 4.5f;
        e.paramlist = 1;
        e.s1155 = 55;
        e.s1156 = 56;
        e.d1262 = gwdate{1, 2, 2025};
        e.d1263 = gwdate{3, 4, 2026};
        e.s1157 = 57;
        e.s1158 = 58;
        std::strcpy(e.t1585, "ETO1585");
        std::wcscpy(e.w2533, L"Engineering text");
        std::wcscpy(e.w2534, L"Second engineering text");
        e.s1159 = 59;
        std::wcscpy(e.w2535, L"w2535");
        std::wcscpy(e.w2536, L"w2536");
        std::strcpy(e.t1594, "t1594");
        std::wcscpy(e.w2537, L"w2537");
        std::strcpy(e.t1593, "t1593");
        std::strcpy(e.t1595, "t1595");
    }
    row->deliverygroup = 3;
    row->d1256 = gwdate{5, 6, 2027};
    row->d1259 = gwdate{7, 8, 2027};
    row->s1128 = 28;
    // The count goes with the entries: the three values set below are the ones n601 announces.
    row->n601 = 3;
    row->user601[0] = 1;
    row->user601[1] = 2;
    row->user601[2] = 250;
    std::strcpy(row->plant, "1100");
    std::strcpy(row->t1590, "ABCD");
    row->s1125 = 25;
    row->desctextmode = 6;
    row->ptodesc = 1;
    row->s1150 = 1;
    std::strcpy(row->reference, i % 2 ? "1-REF" : "REF");
    row->number1204 = 40 + i;
    row->number1205 = 50 + i;
    char text[64];
    std::snprintf(text, sizeof text, "DSG=%d|MST=1", i);
    ord_row_set_partext(row, text);
    // Adds one piece more than the quantity. Row 2 has quantity 3 and gets four pieces, of which
    // three are expected after reading, so the limit is exercised on every row.
    for (int k = 0; k < row->quantity + 1; ++k) {
        char piece[32];
        std::snprintf(piece, sizeof piece, "piece %d.%d", i, k);
        gwszarray_append(&row->pieces, piece);
    }
}

// Four partners, three positions (the last empty), twenty rows with ETO,
// free, colour and kind-3 rows, sub-products across positions and a
// delivery group.
void buildDocument(ord_documenttype* doc)
{
    // Leaves one position in the document, which becomes "Offices" below; the loop further down
    // appends only the other two.
    ord_new(doc);
    ord_headertype& h = doc->header;
    std::wcscpy(h.projectname, L"Projekt \u00c5\u00e4");
    std::wcscpy(h.projectinfo, L"Line one\r\nLine two");
    std::strcpy(h.t1504, "Header 1504");
    std::strcpy(h.salesorg, "1110");
    h.orderkind = 3;
    h.counter1209 = 1209;
    h.counter1210 = 1210;
    h.d1260 = gwdate{9, 9, 2029};
    std::wcscpy(h.w2525, L"");
    doc->postextmode = 1;
    doc->extra.s1140 = 140;
    std::strcpy(doc->extra.t1582, "t1582");
    doc->extra.f1329 = 13.29f;
    doc->extra.d1261 = gwdate{1, 1, 2030};
    std::strcpy(doc->extra.t1559, "t1559");
    doc->extra.s1143 = 143;
    doc->settings.locked = 1;
    doc->settings.s1165 = 165;
    doc->settings.d1264 = gwdate{2, 2, 2031};
    std::wcscpy(doc->settings.w2538, L"Marine");
    // Gives the pairs 1 and 0, 2 and 1.5, up to 5 and 6, so a shifted or dropped entry changes the
    // comparison.
    for (int i = 0; i < 5; ++i)
        doc->settings.surcharge[i] = {static_cast<int16_t>(i + 1), 1.5f * i};
    doc->settings.s1148 = {1, 11.5f};
    doc->settings.s1134 = {1, 12.5f};
    // Set although the rows have no second price: reading is expected to clear it, and the round
    // trip test allows for that.
    doc->settings.pricesconfirmed = 1;
    doc->settings.f1312 = 3.12f;
    std::strcpy(doc->settings.ordertype, "ZX");
    doc->settings.s1144 = 144;
    for (int p = 0; p < 4; ++p) {
        ord_partnertype& pt = doc->partners[p];
        std::snprintf(pt.number, sizeof pt.number, "1002%d", p);
        std::swprintf(pt.name[0], 36, L"Partner %d \u00f6", p);
        std::wcscpy(pt.w2513, L"FI");
        std::strcpy(pt.t1548, "t1548");
        pt.p1322 = 22.5f;
        pt.s1106 = 106;
    }
    for (int p = 1; p < 3; ++p) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        ord_pos_name(p, pos.name, sizeof pos.name);
        pos.number = p + 1;
        ord_pos_append(doc, &pos);
    }
    std::strcpy(ord_pos_at(doc, 0)->name, "Offices");
    ord_pos_at(doc, 0)->number = 1;
    // Rows are appended to the current position, so the selection decides where the loop puts
    // them: rows 0 to 11 go to the first position and 12 to 19 to the second.
    ord_pos_select(doc, 0);
    int32_t mainId = 0;
    for (int i = 0; i < 20; ++i) {
        if (i == 12)
            ord_pos_select(doc, 1);
        ord_rowtype row;
        ord_row_init(&row);
        setRow(&row, i);
        // Taken before the linking below, because the main row's list has to name this identifier.
        row.id = ord_new_row_id(doc);
        if (i == 0)
            mainId = row.id;
        // Rows 13 and 14 lie in the second position and belong to row 0 in the first. The link is
        // kept on both sides, as the parent in the sub-product and as an entry in the main row's
        // list.
        if (i == 13 || i == 14) {
            row.parent = mainId;
            ord_rowtype main;
            // Works on a copy found by identifier, whichever position is current. The change
            // counts only after ord_update_row, and the copy is released afterwards.
            ord_get_row(doc, mainId, &main);
            ord_row_add_subproduct(&main, row.id);
            ord_update_row(doc, &main);
            ord_row_release(&main);
        }
        ord_cur_append_row(doc, &row);
        ord_row_release(&row);
    }
    ord_deliverygrouptype group{};
    // The same number as deliverygroup in the rows, so they refer to a group that exists.
    group.number = 3;
    std::strcpy(group.plant, "1100");
    std::strcpy(group.t1590, "X");
    group.kind = 7;
    group.d1258 = gwdate{1, 3, 2027};
    group.d1256 = gwdate{2, 3, 2027};
    std::strcpy(group.name, "First delivery");
    gwarray_append(&doc->delgroups, &group);
    // Makes the first position current again, the state in which a document also leaves the
    // reader.
    ord_pos_select(doc, 0);
}

void expectRowsEqual(const ord_rowtype& a, const ord_rowtype& b)
{
    // The fields the reader resets or derives again: the list and manual
    // prices and the ETO amounts of the second-price reset are cleared,
    // the prices recomputed, the loaded row number set from 1205.
    ord_rowtype x = a;
    // Works on x, a plain copy that still shares its pointers with a; it is therefore not released
    // here.
    ord_row_reset_prices(&x);
    ord_row_reset_second_prices(&x);
    x.loadednumber = x.number1205;
    // The flag is derived on reading: 1 for an ETO row with a second description, otherwise 0.
    x.seconddescflag = x.etolevel > 0 && x.description2[0] ? 1 : 0;
    // The smaller of quantity and stored pieces: quantity 2 with three pieces gives 2.
    int16_t expectedPieces = std::min<int16_t>(x.quantity, static_cast<int16_t>(a.pieces.count));
    // The part text and the piece list live at different addresses in the two documents. Taking
    // over b's pointers makes these members equal for the byte comparison; their contents are
    // compared afterwards.
    x.partext = b.partext;
    x.pieces = b.pieces;
    if (x.etolevel <= 0)
        x.eto = b.eto;
    // Compares whole structures, including padding and what stands behind the end of each text.
    // Both rows must therefore start from the same initialised state, and a new field is covered
    // without a change here.
    EXPECT_EQ(0, std::memcmp(&x, &b, sizeof x)) << a.code[0];
    EXPECT_STREQ(a.partext, b.partext);
    // Ends this function only, before the loop could read pieces that one of the lists does not
    // have.
    ASSERT_EQ(b.pieces.count, expectedPieces);
    for (int32_t k = 0; k < b.pieces.count; ++k) {
        char pa[400], pb[400];
        gwszarray_get(&a.pieces, k, pa, sizeof pa);
        gwszarray_get(&b.pieces, k, pb, sizeof pb);
        EXPECT_STREQ(pa, pb);
    }
}

TEST_F(OrdFileTest, RoundTripEveryRecordKind)
{
    tavtest::ModalUiHarness harness;
    buildDocument(&doc_);
    const std::string file = path("ROUND.TAV");
    ASSERT_EQ(ord_save(nullptr, &doc_, file.c_str()), 0);
    // A successful save also renames the document in memory and marks it saved. The failure test
    // checks the opposite.
    EXPECT_STREQ(doc_.filename, file.c_str());
    EXPECT_EQ(doc_.state, ORD_STATE_SAVED);
    ord_documenttype back;
    ord_init(&back);
    ASSERT_EQ(ord_read(nullptr, &back, file.c_str()), 0);
    EXPECT_TRUE(harness.seen().empty()) << "no version warning for a current file";
    EXPECT_EQ(0, std::memcmp(&doc_.header, &back.header, sizeof back.header));
    EXPECT_EQ(0, std::memcmp(&doc_.extra, &back.extra, sizeof back.extra));
    EXPECT_EQ(0, std::memcmp(doc_.partners, back.partners, sizeof back.partners));
    ord_settingstype settings = doc_.settings;
    // The settings read back carry 11 here, the value the AI record holds under 1124.
    // buildDocument sets none, so it is filled in before comparing.
    settings.s1124 = 11;
    settings.pricesconfirmed = 0; // rows without a second price clear it
    EXPECT_EQ(0, std::memcmp(&settings, &back.settings, sizeof settings));
    EXPECT_EQ(back.postextmode, 1);
    ASSERT_EQ(back.positions.count, 3);
    // The third position has no rows and still has to come back, so it cannot be derived from row
    // records alone.
    EXPECT_EQ(ord_pos_at(&back, 2)->rows.count, 0);
    for (int32_t p = 0; p < 3; ++p) {
        ord_positiontype* a = ord_pos_at(&doc_, p);
        ord_positiontype* b = ord_pos_at(&back, p);
        EXPECT_STREQ(a->name, b->name);
        EXPECT_EQ(a->number, b->number);
        // Has to stop the test on a difference, since the loop indexes both lists with a's count.
        ASSERT_EQ(a->rows.count, b->rows.count);
        for (int32_t r = 0; r < a->rows.count; ++r)
            expectRowsEqual(ord_pos_rows(a)[r], ord_pos_rows(b)[r]);
    }
    ASSERT_EQ(back.delgroups.count, 1);
    EXPECT_EQ(0, std::memcmp(doc_.delgroups.items, back.delgroups.items, sizeof(ord_deliverygrouptype)));
    EXPECT_EQ(back.curpos, 0);
    EXPECT_EQ(back.state, ORD_STATE_SAVED);
    ord_release(&back);
}

TEST_F(OrdFileTest, FileReadWithPlainVeldaCalls)
{
    tavtest::ModalUiHarness harness;
    buildDocument(&doc_);
    // Four characters, 1996, five and 1996 make the 4001 checked below: two long values in one
    // part text, to show that it is stored and read whole.
    std::string longText = "DSG=";
    longText.append(1996, 'd');
    longText += "|DRW=";
    longText.append(1996, 'w');
    ord_positiontype* pos = ord_pos_at(&doc_, 0);
    ord_row_set_partext(&ord_pos_rows(pos)[0], longText.c_str());
    ASSERT_EQ(longText.size(), 4001u);
    const std::string file = path("PLAIN.TAV");
    ASSERT_EQ(ord_save(nullptr, &doc_, file.c_str()), 0);

    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    qb_file_handle db = qbopendatabase(ddq, file.c_str(), 0);
    ASSERT_GE(db, 0);
    // The header record: class AI under a key of eight zeros. It holds the file version compared
    // below.
    qb_record* ai = qbfindrec(db, "AI", "00000000", 0);
    ASSERT_NE(ai, nullptr);
    int16_t sub = 0;
    int32_t version = 0;
    ASSERT_NE(qbcopyatt(db, ai, 1124, nullptr, &sub, sizeof sub), nullptr);
    ASSERT_NE(qbcopyatt(db, ai, 1206, nullptr, &version, sizeof version), nullptr);
    EXPECT_EQ(sub, 11);
    EXPECT_EQ(version, 20141200);
    char text[64];
    // An empty text is not stored as an attribute of length zero; asking for it gives null.
    EXPECT_EQ(qbcopyatt(db, ai, 1573, nullptr, text, sizeof text), nullptr) << "empty ANSI text is missing";
    qbreleaserec(ai);
    // The key is the position and the row, four digits each and counted from 1, so this is the
    // first row of the first position.
    qb_record* row = qbfindrec(db, "OR", "00010001", 0);
    ASSERT_NE(row, nullptr);
    // Without a buffer the call returns a value of its own whatever its length, which has to go
    // back through qbreleaseatt.
    char* whole = static_cast<char*>(qbcopyatt(db, row, 1576, nullptr, nullptr, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole), longText);
    qbreleaseatt(whole);
    qbreleaserec(row);
    qbclosedatabase(db);

    ord_documenttype back;
    ord_init(&back);
    ASSERT_EQ(ord_read(nullptr, &back, file.c_str()), 0);
    EXPECT_EQ(std::string(ord_pos_rows(ord_pos_at(&back, 0))[0].partext), longText);
    ord_release(&back);
}

TEST_F(OrdFileTest, ReadsTheSampleQuotation)
{
    tavtest::ModalUiHarness harness;
    const std::string file = narrowOf(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
    ASSERT_EQ(ord_read(nullptr, &doc_, file.c_str()), 0);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_STREQ(doc_.header.identity, "SAMPLE-0001");
    EXPECT_STREQ(doc_.header.currency, "EUR");
    EXPECT_STREQ(doc_.partners[ORD_SOLD_TO].number, "100234");
    EXPECT_EQ(std::wstring(doc_.partners[ORD_SOLD_TO].name[0]), L"Rakennus Oy Pohjola");
    ASSERT_GE(doc_.positions.count, 2);
    EXPECT_STREQ(ord_pos_at(&doc_, 0)->name, "Offices");
    ASSERT_GT(ord_pos_at(&doc_, 0)->rows.count, 0);
    // Every sub-product names a main row that lists it.
    for (int32_t p = 0; p < doc_.positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(&doc_, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            EXPECT_GT(row.id, 0);
            // Zero means a row of its own. For a sub-product the main row is looked up by
            // identifier across the positions, and its list has to name the row.
            if (row.parent > 0) {
                ord_rowtype main;
                ASSERT_EQ(ord_get_row(&doc_, row.parent, &main), 0);
                EXPECT_NE(std::find(main.sub, main.sub + main.nsub, row.id), main.sub + main.nsub);
                ord_row_release(&main);
            }
        }
    }
    // Written through this program and read again it stays the same.
    const std::string copy = path("SAMPLE2.TAV");
    ASSERT_EQ(ord_save(nullptr, &doc_, copy.c_str()), 0);
    ord_documenttype back;
    ord_init(&back);
    ASSERT_EQ(ord_read(nullptr, &back, copy.c_str()), 0);
    const char* a = reinterpret_cast<const char*>(&doc_.header);
    const char* b = reinterpret_cast<const char*>(&back.header);
    // Compared byte by byte, so that a failure gives the offset of the first difference, from
    // which the field can be found.
    for (size_t i = 0; i < sizeof back.header; ++i)
        ASSERT_EQ(a[i], b[i]) << "header byte " << i;
    ASSERT_EQ(back.positions.count, doc_.positions.count);
    for (int32_t p = 0; p < back.positions.count; ++p) {
        ord_positiontype* a = ord_pos_at(&doc_, p);
        ord_positiontype* b = ord_pos_at(&back, p);
        ASSERT_EQ(a->rows.count, b->rows.count);
        // Both sides have been through the reader here, so the resets applied to the first one
        // should change nothing more.
        for (int32_t r = 0; r < a->rows.count; ++r)
            expectRowsEqual(ord_pos_rows(a)[r], ord_pos_rows(b)[r]);
    }
    ord_release(&back);
}

// An older file written with plain Velda calls: the 15xx texts, 1122, 1110,
// 1405, 1303, 2519, a missing OP, rows naming positions 0 and 10000, a row
// with a parent and a list, and 41 sub-products.
void writeOldFile(const char* ddq, const std::string& file, bool withAi)
{
    // Removes an earlier file of this name, so the records below are the only ones in it.
    DeleteFileA(file.c_str());
    qb_file_handle db = qbopendatabase(ddq, file.c_str(), 1);
    ASSERT_GE(db, 0);
    // The last argument counts items, not bytes: 1 for a single number, 41 for the list of
    // sub-products. The record goes in by address because the call may replace it. An ASSERT in
    // here leaves only the lambda, so callers have to ask HasFatalFailure.
    auto put = [&](qb_record** rec, int attr, const void* value, uint16_t n) {
        ASSERT_EQ(qbinsertatt(db, rec, static_cast<qb_attribute_id>(attr), value, n), 0) << attr;
    };
    auto text = [&](qb_record** rec, int attr, const char* t) {
        // The length goes without the terminating null.
        put(rec, attr, t, static_cast<uint16_t>(std::strlen(t)));
    };
    auto i16 = [&](qb_record** rec, int attr, int16_t v) { put(rec, attr, &v, 1); };
    auto i32 = [&](qb_record** rec, int attr, int32_t v) { put(rec, attr, &v, 1); };
    // Without this block the file has rows and a delivery group but no header record, the case the
    // erroneous datafile test needs.
    if (withAi) {
        qb_record* ai = qbcreaterec(db, "AI", "00000000");
        // Lower than the 20141200 a current file carries, which brings up the version warning.
        i32(&ai, 1206, 20050101);
        text(&ai, 1511, "Old project");
        text(&ai, 1551, "Old information");
        i16(&ai, 1123, 23);
        i16(&ai, 1141, 1);
        ASSERT_EQ(qbsaverec(db, ai), 0);
        qbreleaserec(ai);
        qb_record* cu = qbcreaterec(db, "CU", "SOLD_TO");
        text(&cu, 1531, "Old partner");
        ASSERT_EQ(qbsaverec(db, cu), 0);
        qbreleaserec(cu);
    }
    // Rows of position 3 only; positions 1 and 2 have no records.
    qb_record* r1 = qbcreaterec(db, "OR", "00030001");
    i32(&r1, 1201, 5);
    // The older delivery attribute is converted and not copied: 4 in this row is expected as
    // deliverykind 7, and 2 in the delivery group below as kind 3.
    i16(&r1, 1122, 4);
    i16(&r1, 1110, 1);
    double manual = 123.45;
    // Read together with 1110, which sets the manual flag. The flag stays 1, while the price
    // itself is expected as 0.
    put(&r1, 1405, &manual, 1);
    float d3 = 7.5f;
    put(&r1, 1303, &d3, 1);
    text(&r1, 1566, "Old description");
    // The two texts are expected joined by a line break as the row's additional text.
    text(&r1, 1575, "First");
    text(&r1, 1578, "Second");
    int32_t subs[41];
    for (int i = 0; i < 41; ++i)
        subs[i] = 100 + i;
    // One more than a row can keep: the identifiers 100 to 140 are written and 40 are expected
    // back.
    put(&r1, 1203, subs, 41);
    // The quantity, which limits the three pieces of the OL record below to two.
    i16(&r1, 1104, 2);
    ASSERT_EQ(qbsaverec(db, r1), 0);
    qbreleaserec(r1);
    qb_record* r2 = qbcreaterec(db, "OR", "00030002");
    i32(&r2, 1201, 6);
    // Names the first row as parent and carries a list as well. A row cannot be both: the parent 5
    // is expected to stay and the list to be dropped.
    i32(&r2, 1202, 5);
    put(&r2, 1203, subs, 3);
    ASSERT_EQ(qbsaverec(db, r2), 0);
    qbreleaserec(r2);
    // Neither key names a usable position, so both rows are expected to be left out and reported
    // in the warning log.
    for (const char* key : {"00000001", "ABCD0001"}) {
        qb_record* bad = qbcreaterec(db, "OR", key);
        i32(&bad, 1201, 99);
        ASSERT_EQ(qbsaverec(db, bad), 0);
        qbreleaserec(bad);
    }
    // Has the key of the row it belongs to. A single text holds its pieces, separated by
    // backslashes.
    qb_record* ol = qbcreaterec(db, "OL", "00030001");
    text(&ol, 1577, "one\\two\\three");
    ASSERT_EQ(qbsaverec(db, ol), 0);
    qbreleaserec(ol);
    qb_record* dg = qbcreaterec(db, "DG", "0002");
    i16(&dg, 1122, 2);
    ASSERT_EQ(qbsaverec(db, dg), 0);
    qbreleaserec(dg);
    qbclosedatabase(db);
}

TEST_F(OrdFileTest, OlderFileIsConvertedAfterItsWarnings)
{
    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    const std::string file = path("OLD.TAV");
    writeOldFile(ddq, file, true);
    // A failed ASSERT in the helper returns from the helper alone; without this check the test
    // would go on with an incomplete file.
    if (HasFatalFailure())
        return;
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ord_read(nullptr, &doc_, file.c_str()), 0);
    // The version warning, then the warning log naming the rows of
    // positions the file does not hold and those left out.
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[0].text.find(L"Data file has been saved older version"), std::wstring::npos);
    const std::vector<int>& buttons = harness.seen()[1].buttonIds;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), 201), buttons.end()) << "the log's Copy to clipboard";
    EXPECT_EQ(std::wstring(doc_.header.projectname), L"Old project");
    EXPECT_EQ(std::wstring(doc_.header.projectinfo), L"Old information");
    EXPECT_EQ(std::wstring(doc_.partners[ORD_SOLD_TO].name[0]), L"Old partner");
    EXPECT_EQ(doc_.settings.s1123, 23);
    EXPECT_STREQ(doc_.settings.ordertype, "ZP");
    EXPECT_STREQ(doc_.header.t1557, "1");
    // There are no position records. The highest position named by a valid row is 3, so positions
    // 1 and 2 are made and stay empty.
    ASSERT_EQ(doc_.positions.count, 3);
    EXPECT_EQ(ord_pos_at(&doc_, 0)->rows.count, 0);
    EXPECT_EQ(ord_pos_at(&doc_, 1)->rows.count, 0);
    ASSERT_EQ(ord_pos_at(&doc_, 2)->rows.count, 2);
    const ord_rowtype& r1 = ord_pos_rows(ord_pos_at(&doc_, 2))[0];
    EXPECT_EQ(r1.deliverykind, 7);
    EXPECT_EQ(r1.price.manualflag, 1);
    EXPECT_EQ(r1.price.manualprice, 0.0) << "the reader clears manual prices";
    EXPECT_EQ(r1.price.discount3, 7.5f);
    EXPECT_EQ(std::wstring(r1.description), L"Old description");
    EXPECT_EQ(std::wstring(r1.additional), L"First\r\nSecond");
    EXPECT_EQ(r1.nsub, 40);
    EXPECT_EQ(r1.pieces.count, 2) << "no more pieces than the quantity";
    const ord_rowtype& r2 = ord_pos_rows(ord_pos_at(&doc_, 2))[1];
    EXPECT_EQ(r2.parent, 5);
    EXPECT_EQ(r2.nsub, 0);
    ASSERT_EQ(doc_.delgroups.count, 1);
    EXPECT_EQ(static_cast<ord_deliverygrouptype*>(doc_.delgroups.items)->kind, 3);
    EXPECT_EQ(static_cast<ord_deliverygrouptype*>(doc_.delgroups.items)->number, 2);
}

// Every file the program writes has its header record: one without it has
// lost records and is not taken.
TEST_F(OrdFileTest, NoHeaderRecordIsAnErroneousDatafile)
{
    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    const std::string file = path("NOAI.TAV");
    // Everything but the AI and CU records is written, so the refusal rests on the missing header.
    writeOldFile(ddq, file, false);
    if (HasFatalFailure())
        return;
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ord_read(nullptr, &doc_, file.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Erroneous datafile\r\n" + std::wstring(file.begin(), file.end()));
    // After the refusal there is one position without rows and no file name: nothing of the rows
    // in the file is left in the document.
    EXPECT_EQ(doc_.positions.count, 1);
    EXPECT_EQ(doc_.cur.rows.count, 0);
    EXPECT_STREQ(doc_.filename, "");
}

TEST_F(OrdFileTest, NonNumericDeliveryGroupStillLeavesAUsableDocument)
{
    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    const std::string file = path("BADDG.TAV");
    qb_file_handle db = qbopendatabase(ddq, file.c_str(), 1);
    ASSERT_GE(db, 0);
    qb_record* ai = qbcreaterec(db, "AI", "00000000");
    // The current version, so no version warning mixes with the one message expected below.
    const int32_t version = ORD_FILE_VERSION;
    ASSERT_EQ(qbinsertatt(db, &ai, 1206, &version, 1), 0);
    ASSERT_EQ(qbsaverec(db, ai), 0);
    qbreleaserec(ai);
    qb_record* op = qbcreaterec(db, "OP", "0001");
    ASSERT_EQ(qbsaverec(db, op), 0);
    qbreleaserec(op);
    // Has no attributes at all, not even an identifier; the reader is expected to give it 1.
    qb_record* row = qbcreaterec(db, "OR", "00010001");
    ASSERT_EQ(qbsaverec(db, row), 0);
    qbreleaserec(row);
    // The key should be the group's number, and 12AB is not one.
    qb_record* dg = qbcreaterec(db, "DG", "12AB");
    ASSERT_EQ(qbsaverec(db, dg), 0);
    qbreleaserec(dg);
    qbclosedatabase(db);
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ord_read(nullptr, &doc_, file.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 1u) << "its message only";
    EXPECT_EQ(harness.seen()[0].text, L"Erroneous datafile\r\n" + std::wstring(file.begin(), file.end()));
    EXPECT_EQ(doc_.curpos, 0);
    // Unlike a missing header, this error comes when rows have already been taken: the call
    // returns -1 and the row is still there in the current position.
    ASSERT_EQ(doc_.cur.rows.count, 1);
    EXPECT_EQ(ord_pos_rows(&doc_.cur)[0].id, 1);
}

TEST_F(OrdFileTest, SaveFailuresKeepTheOldFile)
{
    tavtest::ModalUiHarness harness;
    buildDocument(&doc_);
    const std::string file = path("KEEP.TAV");
    ASSERT_EQ(ord_save(nullptr, &doc_, file.c_str()), 0);
    const std::string before = readBytes(file);
    ASSERT_FALSE(before.empty());
    // Changes the document after the first save. A save that did reach the file would alter its
    // bytes, so equal bytes show that the old file was kept.
    ord_rowtype* first = &ord_pos_rows(ord_pos_at(&doc_, 0))[0];
    std::wcscpy(first->description, L"Changed");
    doc_.state = ORD_STATE_MODIFIED;
    // A name that differs from the target, so a failed save that renames the document anyway is
    // noticed.
    std::strcpy(doc_.filename, "old name");

    // A record that cannot be created.
    for (int n : {1, 3, 9}) {
        // Makes the save fail at a record; the values try it at different points of the writing.
        // Zero switches it off again, or later saves would fail for the wrong reason.
        ord_file_fail_record(n);
        EXPECT_EQ(ord_save(nullptr, &doc_, file.c_str()), -1) << n;
        ord_file_fail_record(0);
        EXPECT_EQ(readBytes(file), before);
    }
    // A target held open without sharing; the system's own refusal to
    // replace it is the reason the message is to give.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string other = path("OTHER.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(std::wstring(other.begin(), other.end()), "x"));
    // Tries the same replacement with a scratch file to learn the error the system gives. The code
    // has to be fetched directly afterwards, before another call overwrites it.
    ASSERT_FALSE(MoveFileExA(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    const DWORD refusal = GetLastError();
    DeleteFileA(other.c_str());
    EXPECT_EQ(ord_save(nullptr, &doc_, file.c_str()), -1);
    // Closed before the file is read again, since the unshared handle would keep the test out as
    // well.
    CloseHandle(held);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_STREQ(doc_.filename, "old name");
    EXPECT_EQ(doc_.state, ORD_STATE_MODIFIED);
    // No partly written file may remain beside the target under the added ending.
    EXPECT_EQ(GetFileAttributesA((file + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    // Every refusal names the file; the held one also the system's reason.
    ASSERT_GE(harness.seen().size(), 4u);
    const std::wstring name(file.begin(), file.end());
    for (const auto& seen : harness.seen())
        EXPECT_EQ(seen.text.rfind(L"Cannot save file\r\n" + name, 0), 0u) << narrowOf(seen.text);
    wchar_t reason[300] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, refusal, 0, reason, 300,
                   nullptr);
    std::wstring expected = L"Cannot save file\r\n" + name + L"\r\n" + reason;
    // System messages end with a line break, which the shown text does not have, so trailing
    // breaks and spaces are taken off.
    while (!expected.empty() && (expected.back() == L'\n' || expected.back() == L'\r' || expected.back() == L' '))
        expected.pop_back();
    EXPECT_EQ(harness.seen().back().text, expected);
}

TEST_F(OrdFileTest, BadFilesGiveMinusOneAndAnEmptyUsableDocument)
{
    buildDocument(&doc_);
    const std::string good = path("GOOD.TAV");
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_save(nullptr, &doc_, good.c_str()), 0);
    }
    const std::string bytes = readBytes(good);
    std::string random(4096, '\0');
    unsigned seed = 85;
    // A simple generator with a fixed start. The bytes are taken from bit 16 upwards, because the
    // lowest bits of such a sequence repeat quickly.
    for (char& c : random)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    // A database file from the program's data folder that is not a quotation.
    const std::string foreign = narrowOf(tavtest::binPath()) + "\\data\\TAVQLG.QLG";
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"TRUNC.TAV", bytes.substr(0, bytes.size() / 3)},
        {"RANDOM.TAV", random},
        {"EMPTY.TAV", std::string()},
    };
    // The same document is used for all of them, so each reading also has to clear away what the
    // one before left.
    for (const Case& c : cases) {
        const std::string file = path(c.name);
        ASSERT_TRUE(tavtest::writeFileBytes(std::wstring(file.begin(), file.end()), c.content));
        tavtest::ModalUiHarness harness;
        int rc = ord_read(nullptr, &doc_, file.c_str());
        // A truncated file may still open: then what it holds is read.
        if (rc != 0) {
            EXPECT_FALSE(harness.seen().empty()) << c.name;
        }
        EXPECT_GE(doc_.positions.count, 1) << c.name;
        EXPECT_EQ(doc_.curpos, 0) << c.name;
        // A document counts as usable when it can take a new row, which needs a current position
        // and a working row counter.
        ord_rowtype row;
        ord_row_init(&row);
        row.id = ord_new_row_id(&doc_);
        EXPECT_EQ(ord_cur_append_row(&doc_, &row), 0) << c.name;
        ord_row_release(&row);
    }
    {
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(ord_read(nullptr, &doc_, path("MISSING.TAV").c_str()), -1);
        EXPECT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(doc_.positions.count, 1);
        EXPECT_EQ(doc_.curpos, 0);
    }
    {
        tavtest::ModalUiHarness harness;
        // The result is left open here: the test asks only that the document still has a position.
        ord_read(nullptr, &doc_, foreign.c_str());
        EXPECT_GE(doc_.positions.count, 1);
    }
    // Without the dictionary nothing is read and its path is named.
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, folder_.c_str());
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(ord_read(nullptr, &doc_, good.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"File not found\r\n" + std::wstring(folder_.begin(), folder_.end()) + L"\\TAVTAV.DDQ");
    EXPECT_EQ(doc_.positions.count, 1);
}

} // namespace

namespace {

TEST_F(OrdFileTest, CodeCheckListsRowsTheCatalogueDoesNotKnow)
{
    const std::string data = narrowOf(tavtest::binPath()) + "\\data\\";
    // The check looks the codes up in the catalogue, which has to be open before
    // ord_check_codes_lines and is closed again after it.
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    ord_rowtype row;
    ord_row_init(&row);
    // Index 1 is the second position, which is why the expected line begins with P2.
    ord_pos_select(&doc_, 1);
    // A plenum as the program writes it: its computed area rounded in the code.
    std::strcpy(row.code[0], "KAZ-125");
    std::strcpy(row.code[1], "T=W,ZA=123");
    row.id = ord_new_row_id(&doc_);
    ord_cur_append_row(&doc_, &row);
    // The same row variable is changed and appended again under a new identifier, so the rows in
    // the document must not depend on it.
    std::strcpy(row.code[0], "NOSUCH-100");
    std::strcpy(row.code[1], "L=1");
    row.id = ord_new_row_id(&doc_);
    ord_cur_append_row(&doc_, &row);
    // Appended last, with the unknown code still in it.
    row.kind = ORD_ROW_FREE;
    row.id = ord_new_row_id(&doc_);
    ord_cur_append_row(&doc_, &row);
    ord_row_release(&row);
    gwszarray lines;
    gwptrarray_init(&lines);
    ASSERT_EQ(ord_check_codes_lines(&doc_, &lines), 0);
    duv_close();
    // Row numbers in the messages count from 1. The unknown row is the last but one: with ten rows
    // it is number 9, which is the count less one.
    const int32_t last = ord_pos_at(&doc_, 1)->rows.count - 1;
    char expected[100];
    std::snprintf(expected, sizeof expected, "Illegal product code:: \nP2.%d NOSUCH-100, L=1", last);
    bool found = false;
    // Other rows of the sample may be listed too. Each line needs the common beginning, none may
    // name the plenum, and one has to be the expected line.
    for (int32_t i = 0; i < lines.count; ++i) {
        char line[400];
        gwszarray_get(&lines, i, line, sizeof line);
        found = found || std::string(line) == expected;
        EXPECT_EQ(std::string(line).rfind("Illegal product code:: \nP", 0), 0u) << line;
        EXPECT_EQ(std::string(line).find("KAZ"), std::string::npos) << line;
    }
    EXPECT_TRUE(found) << expected;
    gwszarray_release(&lines);
}

} // namespace
