// Damaged copies of the sample quotation opened as File > Open opens them
// (ord_cmd_open into the program's document): what the order list then
// holds, and the message or the warning log the user is given. Then a few
// thousand mutated copies (bit flips, bytes set, truncations, records
// deleted and attributes set to extreme values through the database), with
// fixed seeds: none may crash or hang, every refused file is refused with a
// message, and every file that is taken gives a sound document that saves
// and reads back as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "designdata/qa_designdata.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "ord_commands.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_file_ranges.h"
#include "ord_row.h"
#include "ord_test_files.h"
#include "room/qa_default_room.h"
#include "tav_test_support.h"

namespace {

using ordtest::narrowOf;
using ordtest::sampleQuotation;
using ordtest::wideOf;

// What one box showed: its static texts and, for the warning log, the rows
// of its list.
struct Shown {
    std::wstring text;
    std::wstring rows;
};

// Answers every box and keeps what it showed.
class Boxes {
public:
    Boxes()
    {
        harness_.setOnShow([this](HWND dialog) {
            std::wstring rows;
            if (HWND list = GetDlgItem(dialog, 101)) {
                const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < n; ++i) {
                    std::wstring row(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                    row.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&row[0]))));
                    rows += row + L"\n";
                }
            }
            rows_.push_back(rows);
        });
    }
    std::vector<Shown> shown() const
    {
        std::vector<Shown> out;
        for (size_t i = 0; i < harness_.seen().size(); ++i)
            out.push_back({harness_.seen()[i].text, i < rows_.size() ? rows_[i] : std::wstring()});
        return out;
    }

private:
    tavtest::ModalUiHarness harness_;
    std::vector<std::wstring> rows_;
};

using Edit = std::function<void(qb_file_handle)>;

template <typename T>
void setValue(qb_file_handle db, const char* cls, const char* key, int attr, T value)
{
    qb_record* rec = qbfindrec(db, cls, key, 0);
    ASSERT_NE(rec, nullptr) << cls << " " << key;
    ASSERT_EQ(qbinsertatt(db, &rec, static_cast<qb_attribute_id>(attr), &value, 1), 0) << attr;
    ASSERT_EQ(qbsaverec(db, rec), 0);
    qbreleaserec(rec);
}

void deleteRecord(qb_file_handle db, const char* cls, const char* key)
{
    ASSERT_EQ(qbdeleterec(db, cls, key), 0) << cls << " " << key;
}

std::vector<std::string> keysOf(qb_file_handle db, const char* cls)
{
    std::vector<std::string> keys;
    for (qb_record* rec = qbfirstmember(db, cls); rec;) {
        char c[16] = {}, o[16] = {}, text[32] = {};
        qbgetID(db, rec, c, o);
        qbobjIDtosz(db, o, text);
        keys.push_back(text);
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    return keys;
}

void deleteClass(qb_file_handle db, const char* cls)
{
    for (const std::string& key : keysOf(db, cls))
        deleteRecord(db, cls, key.c_str());
}

// The damage cases are written against the sample's first two positions
// ("Offices" with the beam and its spare part, "Meeting rooms" with the
// diffuser, its plenum and the damper): whatever else the sample holds is
// taken out first. Position and row keys begin with the position number.
void keepFirstTwoPositions(qb_file_handle db)
{
    for (const char* cls : {"OP", "OR", "OT", "OL"}) {
        for (const std::string& key : keysOf(db, cls)) {
            if (std::stoi(key.substr(0, 4)) > 2)
                deleteRecord(db, cls, key.c_str());
        }
    }
}

// A new row record with its code, quantity and identifier.
void addRow(qb_file_handle db, const char* key, const char* code, int32_t id)
{
    qb_record* rec = qbcreaterec(db, "OR", key);
    ASSERT_NE(rec, nullptr);
    const int16_t quantity = 1;
    ASSERT_EQ(qbinsertatt(db, &rec, 1531, code, static_cast<uint16_t>(std::strlen(code))), 0);
    ASSERT_EQ(qbinsertatt(db, &rec, 1104, &quantity, 1), 0);
    ASSERT_EQ(qbinsertatt(db, &rec, 1201, &id, 1), 0);
    ASSERT_EQ(qbsaverec(db, rec), 0);
    qbreleaserec(rec);
}

// The row's design-data item of the key given a new value, the rest of its
// text as the sample has it.
void setDesignValue(qb_file_handle db, const char* key, const char* item, const char* value)
{
    qb_record* rec = qbfindrec(db, "OR", key, 0);
    ASSERT_NE(rec, nullptr) << key;
    char* stored = static_cast<char*>(qbcopyatt(db, rec, 1576, nullptr, nullptr, 0));
    ASSERT_NE(stored, nullptr) << key;
    std::string text = stored;
    qbreleaseatt(stored);
    const std::string name = std::string(item) + "=";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << key << " " << item;
    const size_t end = text.find('|', at);
    text.replace(at + name.size(), (end == std::string::npos ? text.size() : end) - at - name.size(), value);
    ASSERT_EQ(qbinsertatt(db, &rec, 1576, text.c_str(), static_cast<uint16_t>(text.size())), 0);
    ASSERT_EQ(qbsaverec(db, rec), 0);
    qbreleaserec(rec);
}

void addRecord(qb_file_handle db, const char* cls, const char* key, int attr, const char* text)
{
    qb_record* rec = qbcreaterec(db, cls, key);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(qbinsertatt(db, &rec, static_cast<qb_attribute_id>(attr), text, static_cast<uint16_t>(std::strlen(text))), 0);
    ASSERT_EQ(qbsaverec(db, rec), 0);
    qbreleaserec(rec);
}

// The program's document, fresh for each test, the dictionary in the
// build's bin folder, and damaged copies of the sample in a scratch folder.
class OrdFileDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = app_settings();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
        folder_ = narrowOf(dir_.path());
        if (ord_document()->positions.itemsize == 0)
            ord_init(ord_document());
        ord_new(ord_document());
    }
    void TearDown() override
    {
        ord_new(ord_document());
        app_settings() = saved_;
    }
    std::string path(const char* name) const { return folder_ + "\\" + name; }
    // A copy of the sample changed through the database.
    std::string damaged(const char* name, const Edit& edit)
    {
        const std::string file = path(name);
        EXPECT_TRUE(CopyFileA(sampleQuotation().c_str(), file.c_str(), FALSE));
        char ddq[MAX_PATH];
        EXPECT_EQ(ord_template_path(ddq, sizeof ddq), 0);
        qb_file_handle db = qbopendatabase(ddq, file.c_str(), 0);
        EXPECT_GE(db, 0);
        keepFirstTwoPositions(db);
        edit(db);
        qbclosedatabase(db);
        return file;
    }
    // Opens the file as File > Open does; its result and what was shown.
    int open(const std::string& file, std::vector<Shown>* shown)
    {
        Boxes boxes;
        const int rc = ord_cmd_open(nullptr, file.c_str());
        *shown = boxes.shown();
        return rc;
    }

    app_settingstype saved_;
    tavtest::TempDir dir_;
    std::string folder_;
};

ord_rowtype& rowAt(int32_t p, int32_t r)
{
    return ord_pos_rows(ord_pos_at(ord_document(), p))[r];
}

std::vector<int32_t> rowCounts()
{
    std::vector<int32_t> counts;
    for (int32_t p = 0; p < ord_document()->positions.count; ++p)
        counts.push_back(ord_pos_at(ord_document(), p)->rows.count);
    return counts;
}

// Files that open: the rows the list then holds per position and the rows
// of the one warning log.
TEST_F(OrdFileDamageTest, DamagedRecordsAreReadAsFarAsTheyGoAndNamedInOneWarningLog)
{
    struct Case {
        const char* name;
        Edit edit;
        int32_t positions;
        std::vector<std::pair<int32_t, int32_t>> rows; // position index and its row count
        std::vector<std::wstring> warnings; // rows of the warning log, in order
    };
    const Case cases[] = {
        {"POS99.TAV", [](qb_file_handle db) { addRow(db, "00990001", "MIJ/S-100-300(R4)", 99); },
         99, {{0, 2}, {1, 3}, {2, 0}, {97, 0}, {98, 1}},
         {L"Row of a position the file does not hold, kept in a new position:", L"P99.1 MIJ/S-100-300(R4)"}},
        {"POS0.TAV", [](qb_file_handle db) { addRow(db, "00000001", "NUK-100-300(R4)", 98); },
         2, {{0, 2}, {1, 3}},
         {L"Row of no position, left out:", L"P0.1 NUK-100-300(R4)"}},
        {"ORPHANS.TAV",
         [](qb_file_handle db) {
             addRecord(db, "OT", "00010005", 1585, "ETO-GONE");
             addRecord(db, "OT", "00010001", 1585, "ETO-PLAIN");
             addRecord(db, "OL", "00030001", 1577, "North\\South");
         },
         2, {{0, 2}, {1, 3}},
         {L"ETO text of a row that is not made to order, left out:", L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N", L"",
          L"ETO text of a row the file does not hold, left out:", L"P1.5", L"",
          L"Piece texts of a row the file does not hold, left out:", L"P3.1"}},
        {"NOPOS.TAV", [](qb_file_handle db) { deleteClass(db, "OP"); },
         2, {{0, 2}, {1, 3}},
         {L"Row of a position the file does not hold, kept in a new position:", L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N",
          L"", L"Row of a position the file does not hold, kept in a new position:", L"P1.2 JEN-NOZZLE", L"",
          L"Row of a position the file does not hold, kept in a new position:", L"P2.1 MIJ/S-100-300(R4)", L"",
          L"Row of a position the file does not hold, kept in a new position:", L"P2.2 NUK-100-300(R4)", L"",
          L"Row of a position the file does not hold, kept in a new position:", L"P2.3 QUM-600-300, SL=NA"}},
        {"EMPTY.TAV",
         [](qb_file_handle db) {
             for (const char* cls : {"OP", "OR", "OT", "OL"})
                 deleteClass(db, cls);
         },
         1, {{0, 0}}, {L"The file holds no positions: an empty position was made."}},
        {"PIECES.TAV",
         [](qb_file_handle db) {
             setValue<int16_t>(db, "OR", "00010001", 1104, -1);
             setValue<int16_t>(db, "OR", "00020001", 1104, 0);
             setValue<int16_t>(db, "OR", "00020002", 1104, 32767);
             setValue<int16_t>(db, "OR", "00020003", 1104, -32768);
         },
         2, {{0, 2}, {1, 3}},
         {L"Piece count out of range (1 ... 9999), taken as 1:", L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N",
          L"Pieces: -1", L"", L"Piece count out of range (1 ... 9999), taken as 1:", L"P2.1 MIJ/S-100-300(R4)",
          L"Pieces: 0", L"", L"Piece count out of range (1 ... 9999), taken as 1:", L"P2.2 NUK-100-300(R4)",
          L"Pieces: 32767", L"", L"Piece count out of range (1 ... 9999), taken as 1:", L"P2.3 QUM-600-300, SL=NA",
          L"Pieces: -32768"}},
        {"ROOM.TAV",
         [](qb_file_handle db) {
             setDesignValue(db, "00010001", "RLE", "-10");
             setDesignValue(db, "00010001", "RWI", "NaN");
             setDesignValue(db, "00010001", "BQ1", "-25.00");
         },
         2, {{0, 2}, {1, 3}},
         {L"Room values or airflows out of their range or not numbers, replaced by the default room's value or 0:",
          L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N", L"RLE=-10", L"RWI=NaN", L"BQ1=-25.00"}},
        {"MIDPOS.TAV", [](qb_file_handle db) { deleteRecord(db, "OP", "0001"); },
         2, {{0, 2}, {1, 3}},
         {L"Row of a position the file does not hold, kept in a new position:", L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N",
          L"", L"Row of a position the file does not hold, kept in a new position:", L"P1.2 JEN-NOZZLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = damaged(c.name, c.edit);
        std::vector<Shown> shown;
        ASSERT_EQ(open(file, &shown), 0);
        ASSERT_EQ(shown.size(), 1u) << "one warning log";
        std::wstring expected;
        for (const std::wstring& row : c.warnings)
            expected += row + L"\n";
        EXPECT_EQ(shown[0].rows, expected);
        ord_documenttype* doc = ord_document();
        EXPECT_STREQ(doc->filename, file.c_str());
        ASSERT_EQ(doc->positions.count, c.positions);
        for (const auto& pr : c.rows)
            EXPECT_EQ(ord_pos_at(doc, pr.first)->rows.count, pr.second) << "P" << pr.first + 1;
        EXPECT_EQ(doc->curpos, 0);
        EXPECT_EQ(doc->state, ORD_STATE_SAVED);
    }
}

// In Finnish the warning log says in Finnish what became of each damaged
// record; the rows it names read as they do in English.
TEST_F(OrdFileDamageTest, TheWarningLogSpeaksTheUsersLanguage)
{
    const std::string data = narrowOf(tavtest::binPath()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    const std::string file = damaged("ORPHANS.TAV", [](qb_file_handle db) {
        addRecord(db, "OT", "00010005", 1585, "ETO-GONE");
        addRecord(db, "OL", "00030001", 1577, "North\\South");
        addRow(db, "00000001", "NUK-100-300(R4)", 98);
    });
    std::vector<Shown> shown;
    const int rc = open(file, &shown);
    qlg_set_language("ENGLISH_BR");
    qlg_release();
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(shown.size(), 1u) << "one warning log";
    EXPECT_EQ(shown[0].rows, L"Rivi ilman positiota j\u00e4tettiin pois:\nP0.1 NUK-100-300(R4)\n\n"
                             L"ETO-teksti riville, jota tiedostossa ei ole, j\u00e4tettiin pois:\nP1.5\n\n"
                             L"Kappaletekstit riville, jota tiedostossa ei ole, j\u00e4tettiin pois:\nP3.1\n");
}

TEST_F(OrdFileDamageTest, RowsOfMissingPositionsLandUnderTheirNumberWithDefaultNames)
{
    std::vector<Shown> shown;
    ASSERT_EQ(open(damaged("POS99.TAV", [](qb_file_handle db) { addRow(db, "00990001", "MIJ/S-100-300(R4)", 99); }),
                   &shown),
              0);
    ord_documenttype* doc = ord_document();
    ASSERT_EQ(doc->positions.count, 99);
    EXPECT_STREQ(ord_pos_at(doc, 0)->name, "Offices");
    EXPECT_STREQ(ord_pos_at(doc, 1)->name, "Meeting rooms");
    EXPECT_STREQ(ord_pos_at(doc, 2)->name, "P3");
    EXPECT_STREQ(ord_pos_at(doc, 98)->name, "P99");
    EXPECT_STREQ(rowAt(98, 0).code[0], "MIJ/S-100-300(R4)");
    EXPECT_EQ(rowAt(98, 0).id, 99);

    // The same with every position record gone: the rows stay where their
    // keys put them, under the default names.
    ASSERT_EQ(open(damaged("NOPOS.TAV", [](qb_file_handle db) { deleteClass(db, "OP"); }), &shown), 0);
    EXPECT_STREQ(ord_pos_at(doc, 0)->name, "P1");
    EXPECT_STREQ(ord_pos_at(doc, 1)->name, "P2");
    EXPECT_STREQ(rowAt(0, 1).code[0], "JEN-NOZZLE");
    EXPECT_EQ(rowAt(0, 1).parent, rowAt(0, 0).id);
    EXPECT_STREQ(rowAt(1, 2).code[0], "QUM-600-300");
    EXPECT_EQ(rowAt(1, 2).pieces.count, 2) << "its piece texts still find it";
    EXPECT_STREQ(rowAt(1, 2).eto.t1585, "ACTUATOR-24V");

    // A lost first position record: the second keeps its name and rows.
    ASSERT_EQ(open(damaged("MIDPOS.TAV", [](qb_file_handle db) { deleteRecord(db, "OP", "0001"); }), &shown), 0);
    EXPECT_STREQ(ord_pos_at(doc, 0)->name, "P1");
    EXPECT_STREQ(ord_pos_at(doc, 1)->name, "Meeting rooms");
    EXPECT_STREQ(rowAt(1, 0).code[0], "MIJ/S-100-300(R4)");
}

// A stored value out of its range is not taken: the row shows 1 piece and
// the default room's length, and keeps everything else it held.
TEST_F(OrdFileDamageTest, ValuesOutOfRangeAreReplacedAndTheRestOfTheRowKept)
{
    std::vector<Shown> shown;
    ASSERT_EQ(open(damaged("RANGES.TAV",
                           [](qb_file_handle db) {
                               setValue<int16_t>(db, "OR", "00010001", 1104, -32768);
                               setDesignValue(db, "00010001", "RLE", "-10");
                               setDesignValue(db, "00010001", "RWI", "nan");
                           }),
                   &shown),
              0);
    ASSERT_EQ(shown.size(), 1u);
    const ord_rowtype& beam = rowAt(0, 0);
    EXPECT_EQ(beam.quantity, 1);
    ASSERT_NE(beam.partext, nullptr);
    const std::string text = beam.partext;
    EXPECT_NE(text.find("|RLE=10.00|"), std::string::npos) << text;
    EXPECT_NE(text.find("|RWI=6.00|"), std::string::npos) << text;
    EXPECT_NE(text.find("|RHE=2.80|"), std::string::npos) << "the room's other values stay: " << text;
    EXPECT_NE(text.find("BQ1="), std::string::npos) << text;
    EXPECT_STREQ(beam.code[0], "JEN/A-125-2400");
    EXPECT_EQ(rowAt(0, 1).parent, beam.id) << "the spare part stays with its beam";
}

// One room value or airflow of the beam's design changed per case: a value
// out of its range is named with its row and replaced, the room the views
// then take holds the replacement, every other row and item stays as the
// file has it, and saving writes what is shown. A value the design-data
// reader takes as a number in range is kept as it is.
TEST_F(OrdFileDamageTest, EachRoomValueAndAirflowIsHeldToItsRange)
{
    struct Case {
        const char* item;
        const char* value;
        const char* shown; // the item that takes its place, or null when it is kept
    };
    const Case cases[] = {
        {"RHE", "1e39", "RHE=2.60"},     {"RHZ", "-1.80", "RHZ=1.80"}, {"RTW", "inf", "RTW=20.00"},
        {"RTS", "none", "RTS=24.00"},    {"RRW", "150", "RRW=50.00"},  {"RRS", "-0.5", "RRS=50.00"},
        {"RPC", "-1800.00", "RPC=0.00"}, {"RPH", "nan", "RPH=0.00"},   {"RQR", "-40", "RQR=0.00"},
        {"RLE", "12.5 m", nullptr},      {"RRW", "100", nullptr},      {"RTS", "-2.00", nullptr},
    };
    // The document as the sample holds it, row by row.
    std::vector<Shown> shown;
    ASSERT_EQ(open(damaged("SAMPLE2.TAV", [](qb_file_handle) {}), &shown), 0);
    ASSERT_TRUE(shown.empty());
    std::vector<std::vector<std::string>> written;
    for (int32_t p = 0; p < ord_document()->positions.count; ++p) {
        written.emplace_back();
        for (int32_t r = 0; r < ord_pos_at(ord_document(), p)->rows.count; ++r)
            written.back().push_back(rowAt(p, r).partext ? rowAt(p, r).partext : "");
    }
    const std::string beam = written[0][0];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "=" + c.value);
        const std::string file = damaged("HELD.TAV", [&c](qb_file_handle db) {
            setDesignValue(db, "00010001", c.item, c.value);
        });
        ASSERT_EQ(open(file, &shown), 0);
        const std::string key = std::string("|") + c.item + "=";
        const size_t at = beam.find(key) + 1;
        const std::string before = beam.substr(at, beam.find('|', at) - at);
        const std::string patched = std::string(c.item) + "=" + c.value;
        std::string expected = beam;
        expected.replace(at, before.size(), c.shown ? c.shown : patched);
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1u) << "one warning log";
            EXPECT_EQ(shown[0].rows, L"Room values or airflows out of their range or not numbers, replaced by the "
                                     L"default room's value or 0:\nP1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N\n" +
                                         wideOf(patched) + L"\n");
        } else {
            EXPECT_TRUE(shown.empty()) << "no warning for a value in range";
        }
        ASSERT_NE(rowAt(0, 0).partext, nullptr);
        EXPECT_EQ(std::string(rowAt(0, 0).partext), expected);
        for (size_t p = 0; p < written.size(); ++p) {
            for (size_t r = 0; r < written[p].size(); ++r) {
                const ord_rowtype& row = rowAt(static_cast<int32_t>(p), static_cast<int32_t>(r));
                if (p + r > 0) {
                    EXPECT_EQ(row.partext ? row.partext : "", written[p][r]) << "P" << p + 1 << "." << r + 1;
                }
            }
        }
        dsg_roomdatatype room{};
        qa_varbuf_read_room(&room, rowAt(0, 0).partext);
        for (float v : {room.rle, room.rwi, room.rhe, room.rhz, room.rdz, room.rpc, room.rph, room.rqr})
            EXPECT_GE(v, 0.0f);
        EXPECT_TRUE(room.rrs >= 0.0f && room.rrs <= 100.0f && room.rrw >= 0.0f && room.rrw <= 100.0f);
        EXPECT_TRUE(std::isfinite(room.rts) && std::isfinite(room.rtw) && room.rts != 0.0f && room.rtw != 0.0f);

        const std::string resaved = path("RESAVED.TAV");
        ASSERT_EQ(ord_save(nullptr, ord_document(), resaved.c_str()), 0);
        ASSERT_EQ(open(resaved, &shown), 0);
        EXPECT_TRUE(shown.empty()) << "what was saved is in range";
        ASSERT_NE(rowAt(0, 0).partext, nullptr);
        EXPECT_EQ(std::string(rowAt(0, 0).partext), expected);
    }
}

// A default room whose stored values are themselves out of range (a
// damaged user profile) gives no replacement out of range either.
TEST(OrdFileRanges, ADamagedDefaultRoomGivesReplacementsInRange)
{
    dsg_roomdatatype before{};
    ASSERT_EQ(qa_get_default_room(&before), 0);
    dsg_roomdatatype damaged = before;
    damaged.rle = -5.0f;
    damaged.rrw = 250.0f;
    ASSERT_EQ(qa_set_default_room(&damaged), 0);
    std::string text = "RLE=-10|RWI=nan|RRW=-1|RTS=x";
    const std::vector<std::string> refused = ord_design_values_refused(&text);
    qa_set_default_room(&before);
    EXPECT_EQ(refused, (std::vector<std::string>{"RLE=-10", "RWI=nan", "RRW=-1", "RTS=x"}));
    char expected[200];
    std::snprintf(expected, sizeof expected, "RLE=0.00|RWI=%.2f|RRW=0.00|RTS=%.2f", before.rwi, before.rts);
    EXPECT_EQ(text, expected);
}

TEST_F(OrdFileDamageTest, TheLargestRowIdentifierIsRenumberedWithItsLinks)
{
    const std::string file = damaged("ID.TAV", [](qb_file_handle db) {
        setValue<int32_t>(db, "OR", "00010001", 1201, std::numeric_limits<int32_t>::max());
    });
    std::vector<Shown> shown;
    ASSERT_EQ(open(file, &shown), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows, L"Row identifiers out of range or given twice: the rows were numbered again.\n");
    ord_documenttype* doc = ord_document();
    ASSERT_EQ(rowCounts(), (std::vector<int32_t>{2, 3}));
    const int32_t ids[5] = {rowAt(0, 0).id, rowAt(0, 1).id, rowAt(1, 0).id, rowAt(1, 1).id, rowAt(1, 2).id};
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rowAt(0, 1).parent, rowAt(0, 0).id) << "the spare part stays with its beam";
    ASSERT_EQ(rowAt(0, 0).nsub, 1);
    EXPECT_EQ(rowAt(0, 0).sub[0], rowAt(0, 1).id);
    EXPECT_EQ(rowAt(1, 1).parent, rowAt(1, 0).id);
    // New rows get the next identifier without the counter's warning.
    Boxes boxes;
    EXPECT_EQ(ord_new_row_id(doc), 6);
    EXPECT_TRUE(boxes.shown().empty());

    // Two rows with one identifier are numbered afresh too.
    ASSERT_EQ(open(damaged("TWICE.TAV", [](qb_file_handle db) { setValue<int32_t>(db, "OR", "00020003", 1201, 3); }),
                   &shown),
              0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].rows.find(L"given twice"), std::wstring::npos);
    EXPECT_NE(rowAt(1, 0).id, rowAt(1, 2).id);
}

TEST_F(OrdFileDamageTest, NumbersThatAreNotFiniteAreRefusedFieldByField)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string file = damaged("NAN.TAV", [&](qb_file_handle db) {
        setValue<float>(db, "AI", "00000000", 1323, static_cast<float>(nan));
        setValue<float>(db, "CU", "SOLD_TO", 1314, static_cast<float>(inf));
        setValue<float>(db, "OR", "00010001", 1331, static_cast<float>(nan));
        setValue<double>(db, "OR", "00010001", 1410, inf);
        setValue<double>(db, "OR", "00020001", 1401, -inf);
        setValue<float>(db, "OT", "00020003", 1332, static_cast<float>(-inf));
    });
    std::vector<Shown> shown;
    ASSERT_EQ(open(file, &shown), 0);
    ASSERT_EQ(shown.size(), 1u);
    const wchar_t* const head = L"Numbers that are not valid (not finite) were left out:\n";
    EXPECT_EQ(shown[0].rows, std::wstring(head) + L"Header\n\n" + head + L"Partner SOLD_TO\n\n" + head +
                                 L"P1.1 JEN/A-125-2400, FD=N,TC=C,AQ=N\n\n" + head + L"P2.1 MIJ/S-100-300(R4)\n\n" +
                                 head + L"P2.3 QUM-600-300, SL=NA\n");
    ord_documenttype* doc = ord_document();
    EXPECT_EQ(doc->settings.surcharge[0].percent, 0.0f);
    EXPECT_EQ(doc->settings.surcharge[0].on, 1) << "the field beside it is kept";
    EXPECT_EQ(doc->partners[ORD_SOLD_TO].p1314, 0.0f);
    EXPECT_STREQ(doc->partners[ORD_SOLD_TO].number, "100234");
    EXPECT_EQ(rowAt(0, 0).price.discount1, 0.0f);
    EXPECT_EQ(rowAt(0, 0).quantity, 4);
    EXPECT_EQ(rowAt(1, 2).eto.f1332, 0.0f);
    EXPECT_STREQ(rowAt(1, 2).eto.t1585, "ACTUATOR-24V");
    for (int32_t p = 0; p < doc->positions.count; ++p)
        for (int32_t r = 0; r < ord_pos_at(doc, p)->rows.count; ++r) {
            const ord_pricetype& price = rowAt(p, r).price;
            for (double v : {price.listprice, price.netunit, price.net, price.gross, price.sales, price.salesunit,
                             price.markedunit, price.net2, price.sales2})
                EXPECT_TRUE(std::isfinite(v)) << p << "." << r;
        }
}

// Files that are refused: the message, and the open document as it was.
TEST_F(OrdFileDamageTest, RefusedFilesGiveTheirMessageAndLeaveTheOpenDocument)
{
    // The sample's bytes with one bit of a text's length flipped: the text
    // then runs past its record.
    std::string bytes = tavtest::readFileBytes(wideOf(sampleQuotation()));
    const std::string text = "Spare nozzle set for JEN";
    const size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(static_cast<uint8_t>(bytes[at - 2]) | static_cast<uint8_t>(bytes[at - 1]) << 8, text.size());
    bytes[at - 1] = static_cast<char>(bytes[at - 1] ^ 0x80);
    const std::string flipped = path("FLIPPED.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(wideOf(flipped), bytes));

    struct Case {
        std::string file;
        std::wstring message;
    };
    const Case cases[] = {
        {damaged("NOAI.TAV", [](qb_file_handle db) { deleteRecord(db, "AI", "00000000"); }),
         L"Erroneous datafile\r\n" + wideOf(path("NOAI.TAV"))},
        {flipped, L"Erroneous datafile\r\n" + wideOf(flipped)},
        {damaged("V99.TAV", [](qb_file_handle db) { setValue<int32_t>(db, "AI", "00000000", 1206, 99999999); }),
         L"This file was saved by a newer version of Tav (file version 99999999); this version reads files up to "
         L"version 20141200.\r\nUpdate the program to open it.\r\n" +
             wideOf(path("V99.TAV"))},
        {damaged("VMAX.TAV",
                 [](qb_file_handle db) {
                     setValue<int32_t>(db, "AI", "00000000", 1206, std::numeric_limits<int32_t>::max());
                 }),
         L"This file was saved by a newer version of Tav (file version 2147483647); this version reads files up to "
         L"version 20141200.\r\nUpdate the program to open it.\r\n" +
             wideOf(path("VMAX.TAV"))},
    };
    ord_documenttype* doc = ord_document();
    std::strcpy(doc->cur.name, "Kept");
    ord_pos_put(doc, doc->curpos, &doc->cur);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = tavtest::readFileBytes(wideOf(c.file));
        std::vector<Shown> shown;
        EXPECT_EQ(open(c.file, &shown), -1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(doc->positions.count, 1);
        EXPECT_STREQ(ord_pos_at(doc, 0)->name, "Kept");
        EXPECT_STREQ(doc->filename, "");
        EXPECT_EQ(tavtest::readFileBytes(wideOf(c.file)), before) << "never written";
    }
}

// A changed byte inside a text is no damage the file can show: the text is
// read as it now is.
TEST_F(OrdFileDamageTest, AFlipInsideATextReadsTheChangedText)
{
    std::string bytes = tavtest::readFileBytes(wideOf(sampleQuotation()));
    const size_t at = bytes.find("Spare nozzle set for JEN");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    const std::string file = path("TEXT.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(wideOf(file), bytes));
    std::vector<Shown> shown;
    ASSERT_EQ(open(file, &shown), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(std::wstring(rowAt(0, 1).description), L"Rpare nozzle set for JEN");
}

// The mutated copies.


constexpr int kCases = 2000;

// xorshift32: the same mutations on every machine.
struct Rng {
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }
};

struct Key {
    std::string cls, obj;
};

std::string idText(qb_file_handle db, const qb_record* rec, std::string* cls)
{
    char c[16] = {}, o[16] = {}, text[32] = {};
    qbgetID(db, rec, c, o);
    qbobjIDtosz(db, o, text);
    *cls = std::string(c, 2);
    return text;
}

std::vector<Key> recordKeys(qb_file_handle db)
{
    std::vector<Key> keys;
    for (qb_record* rec = qbfirstrec(db); rec;) {
        Key k;
        k.obj = idText(db, rec, &k.cls);
        keys.push_back(k);
        qb_record* next = qbnextrec(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    return keys;
}

std::vector<int> attributesOf(qb_file_handle db, const qb_record* rec)
{
    std::vector<int> ids;
    qb_attribute_id id = 0;
    uint16_t count = 0;
    for (void* v = qbcopyfirstatt(db, rec, &id, &count, nullptr, 0); v;
         v = qbcopynextatt(db, rec, &id, &count, nullptr, 0)) {
        qbreleaseatt(v);
        ids.push_back(id);
    }
    return ids;
}

// An extreme value of the attribute's type: its bytes and item count.
std::pair<std::string, uint16_t> extremeValue(int attr, Rng& rng)
{
    auto bytesOf = [](const auto& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    const int m = attr % 1000;
    if (m >= 100 && m < 200) {
        const int16_t values[] = {-32768, -1, 0, 32767, 10000};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    if (m >= 200 && m < 250) {
        const int32_t values[] = {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::max(),
                                  99999999, 2147483600};
        return {bytesOf(values[rng.below(6)]), 1};
    }
    if (m >= 250 && m < 300) {
        const uint8_t date[4] = {255, 255, 255, 255};
        return {std::string(reinterpret_cast<const char*>(date), 4), 1};
    }
    if (m >= 300 && m < 400) {
        const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 3.4e38f, -1e-45f};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    if (m >= 400 && m < 450) {
        const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1.7e308, -4.9e-324};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    if (m >= 500 && m < 600) {
        switch (rng.below(4)) {
        case 0: return {std::string(5000, 'X'), 5000};
        case 1: return {std::string("\xFF\xFE\x80", 3), 3};
        case 2: return {std::string("AB\0CD\\\\EF", 9), 9};
        default: return {std::string(1, '\\'), 1};
        }
    }
    return {std::string(4, '\xFF'), 1};
}

// What saving and reading again must keep, as text.
std::string digest(ord_documenttype* doc)
{
    std::string d;
    char line[200];
    std::snprintf(line, sizeof line, "%d positions, %d groups, %s\n", static_cast<int>(doc->positions.count),
                  static_cast<int>(doc->delgroups.count), doc->header.identity);
    d += line;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        std::snprintf(line, sizeof line, "P %s %ld %d\n", pos->name, static_cast<long>(pos->number),
                      static_cast<int>(pos->rows.count));
        d += line;
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            std::snprintf(line, sizeof line, "R %ld %ld %d %d %d %d %.17g %.17g|", static_cast<long>(row.id),
                          static_cast<long>(row.parent), row.kind, row.quantity, row.etolevel,
                          static_cast<int>(row.pieces.count), row.price.net, row.price.sales2);
            d += line;
            for (int i = 0; i < row.nsub; ++i)
                d += std::to_string(row.sub[i]) + ",";
            for (const auto& code : row.code)
                d += std::string(code) + "|";
            d += narrowOf(row.description) + "|" + (row.partext ? row.partext : "") + "\n";
        }
    }
    return d;
}

// What every document the reader gives must be; empty when it is.
std::string unsound(ord_documenttype* doc)
{
    if (doc->positions.count < 1 || doc->curpos != 0)
        return "no current position";
    std::unordered_set<int32_t> ids;
    int32_t top = 0;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (row.id <= 0 || row.id > ORD_ROW_ID_LIMIT || !ids.insert(row.id).second)
                return "row identifier " + std::to_string(row.id);
            top = std::max(top, row.id);
            if (row.nsub < 0 || row.nsub > ORD_MAX_SUBPRODUCTS || row.n601 < 0 || row.n601 > ORD_USER601_MAX)
                return "counts";
            if (row.pieces.count > std::max<int32_t>(row.quantity, 0))
                return "pieces";
            const ord_pricetype& pr = row.price;
            for (double v : {pr.listprice, pr.manualprice, pr.gross, pr.net, pr.netunit, pr.sales, pr.salesunit,
                             pr.net2, pr.sales2, pr.secondbase, pr.e1411})
                if (!std::isfinite(v))
                    return "a price";
            for (float v : {pr.discount1, pr.discount2, pr.discount3, pr.increase, pr.decrease})
                if (!std::isfinite(v))
                    return "a percentage";
        }
    }
    if (doc->nextrowid <= top)
        return "row counter";
    return std::string();
}

// Refuses every dialog box of this thread before its window is made (the
// modal harness answers shown boxes after a timer; thousands of them make
// that slow) and counts them. What the boxes say is tested elsewhere.
class BoxCloser {
public:
    BoxCloser()
    {
        active = this;
        hook_ = SetWindowsHookExW(WH_CBT, hook, nullptr, GetCurrentThreadId());
    }
    ~BoxCloser()
    {
        UnhookWindowsHookEx(hook_);
        active = nullptr;
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;
    int count() const { return count_; }

private:
    static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND && active) {
            HWND wnd = reinterpret_cast<HWND>(wp);
            const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
            wchar_t name[16] = {};
            GetClassNameW(wnd, name, 16);
            if (!(cs->style & WS_CHILD) && std::wcscmp(name, L"#32770") == 0) {
                ++active->count_;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static thread_local BoxCloser* active;
    HHOOK hook_ = nullptr;
    int count_ = 0;
};

thread_local BoxCloser* BoxCloser::active = nullptr;

// Ends the run with the case's number when one case does not end: a hang
// is a failure, not a wait.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              int seen = -1;
              while (!done_) {
                  if (cv_.wait_for(lock, std::chrono::seconds(120), [&] { return done_ || current_ != seen; })) {
                      seen = current_;
                      continue;
                  }
                  std::fprintf(stderr, "fuzz case %d did not end\n", current_);
                  std::fflush(stderr);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    void start(int n)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = n;
        }
        cv_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    int current_ = 0;
    std::thread thread_;
};

TEST_F(OrdFileDamageTest, MutatedSampleQuotationsNeverCrashAndReadBackAsTheyWereTaken)
{
    const std::string sample = sampleQuotation();
    const std::string original = tavtest::readFileBytes(wideOf(sample));
    ASSERT_GT(original.size(), 1000u);
    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    std::vector<Key> keys;
    {
        qb_file_handle db = qbopendatabase(ddq, sample.c_str(), 0);
        ASSERT_GE(db, 0);
        keys = recordKeys(db);
        qbclosedatabase(db);
    }
    ASSERT_GT(keys.size(), 10u);

    std::string sampleDigest;
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_cmd_open(nullptr, sample.c_str()), 0);
        ASSERT_TRUE(harness.seen().empty());
        sampleDigest = digest(ord_document());
    }
    const std::string file = path("CASE.TAV");
    const std::string resaved = path("RESAVE.TAV");
    int opened = 0, refused = 0, changed = 0;
    Watchdog watchdog;
    for (int n = 0; n < kCases; ++n) {
        watchdog.start(n);
        Rng rng{0x9E3779B9u * static_cast<uint32_t>(n + 1)};
        rng.next();
        std::string bytes = original;
        const int kind = n % 5;
        if (kind == 0) {
            for (uint32_t k = 1 + rng.below(8); k > 0; --k) {
                const uint32_t at = rng.below(static_cast<uint32_t>(bytes.size()));
                bytes[at] = static_cast<char>(bytes[at] ^ (1u << rng.below(8)));
            }
        } else if (kind == 1) {
            const char values[] = {'\0', '\xFF', '\x7F', '\x80'};
            for (uint32_t k = 1 + rng.below(4); k > 0; --k) {
                const uint32_t at = rng.below(static_cast<uint32_t>(bytes.size()));
                bytes[at] = rng.below(2) ? values[rng.below(4)] : static_cast<char>(rng.next());
            }
        } else if (kind == 2) {
            bytes.resize(rng.below(static_cast<uint32_t>(bytes.size())));
        }
        ASSERT_TRUE(tavtest::writeFileBytes(wideOf(file), bytes)) << n;
        if (kind >= 3) {
            qb_file_handle db = qbopendatabase(ddq, file.c_str(), 0);
            ASSERT_GE(db, 0) << n;
            ASSERT_EQ(qbbeginquickupdate(db), 0) << n;
            for (uint32_t k = 1 + rng.below(3); k > 0; --k) {
                const Key& key = keys[rng.below(static_cast<uint32_t>(keys.size()))];
                if (kind == 3) {
                    qbdeleterec(db, key.cls.c_str(), key.obj.c_str());
                    continue;
                }
                qb_record* rec = qbfindrec(db, key.cls.c_str(), key.obj.c_str(), 0);
                if (!rec)
                    continue;
                const std::vector<int> ids = attributesOf(db, rec);
                if (!ids.empty()) {
                    const int attr = ids[rng.below(static_cast<uint32_t>(ids.size()))];
                    const auto value = extremeValue(attr, rng);
                    if (qbinsertatt(db, &rec, static_cast<qb_attribute_id>(attr), value.first.data(), value.second) == 0)
                        qbsaverec(db, rec);
                }
                qbreleaserec(rec);
            }
            ASSERT_EQ(qbendquick(db), 0) << n;
            qbclosedatabase(db);
        }

        int rc, boxes;
        {
            BoxCloser closer;
            rc = ord_cmd_open(nullptr, file.c_str());
            boxes = closer.count();
        }
        if (rc != 0) {
            ASSERT_GE(boxes, 1) << "case " << n << ": a refused file is refused with a message";
            ++refused;
            continue;
        }
        ++opened;
        ord_documenttype* doc = ord_document();
        const std::string problem = unsound(doc);
        ASSERT_EQ(problem, "") << "case " << n;
        const std::string before = digest(doc);
        if (before == sampleDigest)
            continue;
        ++changed;
        {
            tavtest::ModalUiHarness harness;
            ASSERT_EQ(ord_save(nullptr, doc, resaved.c_str()), 0) << "case " << n;
        }
        ord_documenttype back;
        ord_init(&back);
        {
            tavtest::ModalUiHarness harness;
            EXPECT_EQ(ord_read(nullptr, &back, resaved.c_str()), 0) << "case " << n;
            EXPECT_TRUE(harness.seen().empty()) << "case " << n << ": a file this program wrote reads without a word";
        }
        EXPECT_EQ(digest(&back), before) << "case " << n;
        ord_release(&back);
        if (HasFailure())
            return;
    }
    // Both ways are taken often: the files are neither all refused nor all
    // read unchanged.
    EXPECT_GT(refused, kCases / 10);
    EXPECT_GT(changed, kCases / 10);
    std::printf("%d mutated files: %d refused, %d opened, %d of them changed\n", kCases, refused, opened, changed);
}

} // namespace
