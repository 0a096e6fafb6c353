// The MagiCAD export driven through its six exports as the main program's
// driver calls them, the data file read back with the database engine over
// the project's product data dictionary.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/cadexp_exports.h"
#include "base/cadexp_log.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "modal_ui_harness.h"
#include "records/qpca_flowdata.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// Products of the tests: MIJ has a model in the sample data, the others none.
constexpr char kProducts[] = R"(
[MEZ MIJ-*]
1513 = "CE, SU"
1110 = 130, 300, 300
1306 = 2.0
1302 = 3.0
1650 = {20, 100, 0, 15, 60, 10, 150}
1652 = {20, 30, 109.8}, {50, 40, 60}, {100, 40, 25}
1653 = {15, 27.5, 15 14 13 12 10 7 3 3}, {25, 76.2, 28 27 26 25 23 20 16 11},
       {35, 149.4, 37 36 35 34 32 29 25 20}, {20, 15.0, 18 17 16 15 13 10 6 3},
       {35, 45.9, 33 32 31 30 28 25 21 16}, {50, 93.8, 42 41 40 39 37 34 30 25},
       {25, 9.8, 21 20 19 18 16 13 9 4}, {40, 25.0, 33 32 31 30 28 25 21 16},
       {60, 56.2, 44 43 42 41 39 36 32 27}
1655 = {20, 14 12 10 8 7 6 5 5}, {100, 8 6 4 3 2 2 2 2}
[MEZ TST-*]
1513 = "WA,CE"
1110 = 101, 300, 300, 0, 20
1306 = 0.004
1302 = 0.05
1650 = {10, 125, 0, 20, 80, 5, 200}
1651 = {50, 40}
1653 = {20, 10, 20 20 20 20 20 20 20 20}, {80, 160, 50 50 50 50 50 50 50 50}
[MEZ TSN-*]
1650 = {10, 125, 0, 20, 80, 5, 200}
1651 = {50, 40}
[QUN TSX-*]
1110 = 101, 300, 300
1650 = {10, 125, 0, 10, 90, 5, 200}
1651 = {50, 40}
1653 = {20, 10, 20 20 20 20 20 20 20 20}, {80, 160, 50 50 50 50 50 50 50 50}
[QEW DMP-*]
1513 = "DU"
1110 = 141, 7
3677 = {10, 5}
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
1653 = {100, 5, 20 20 20 20 20 20 20 20}, {900, 300, 50 50 50 50 50 50 50 50}
[NEJ PAN-*]
1513 = "CE"
1110 = 160, 1200, 600
[MEZ PAN-*]
1513 = "CE"
1110 = 160, 1200, 600
)";

// The data file reopened with the dictionary.
class QpdReader {
public:
    // The dictionary goes first and the data file second. A failed open leaves a negative handle,
    // which the destructor skips and the tests check through db().
    explicit QpdReader(const std::wstring& file)
        : db_(qbopendatabase(cadexptest::narrow(cadexptest::samplePath(L"Magiqpd.ddq")).c_str(),
                             cadexptest::narrow(file).c_str(), 0))
    {
    }
    ~QpdReader()
    {
        if (db_ >= 0)
            qbclosedatabase(db_);
    }
    // The reader owns its handle; a copy would close the same handle twice.
    QpdReader(const QpdReader&) = delete;
    QpdReader& operator=(const QpdReader&) = delete;

    qb_file_handle db() const { return db_; }
    bool has(const char* cls, const char* id) const { return qbexistrec(db_, cls, id) == 1; }
    // The attribute's bytes (empty when absent) and its item count.
    std::string bytes(const char* cls, const char* id, int attribute, uint16_t* count = nullptr) const
    {
        // The size has to fit the short passed below, and it holds the longest list the tests
        // read: 999 names of 30 bytes are 29970 bytes.
        std::vector<char> buffer(32000);
        uint16_t n = 0;
        void* found = qbfindatt(db_, cls, id, static_cast<qb_attribute_id>(attribute), &n, buffer.data(),
                                static_cast<short>(buffer.size()));
        if (count)
            *count = found ? n : 0;
        if (!found)
            return "";
        // Returns the whole zero-filled buffer, not just the attribute. A non-empty result
        // therefore only means that the attribute exists; callers cut the text with substr or take
        // the length from count.
        return std::string(buffer.data(), buffer.size());
    }
    std::string text(const char* cls, const char* id, int attribute) const
    {
        // Stops at the first zero byte, which drops the rest of the buffer that bytes() returns.
        return bytes(cls, id, attribute).c_str();
    }
    int16_t i16(const char* cls, const char* id, int attribute, int index = 0) const
    {
        // The index counts int16 steps from the start of the attribute, so it also reaches the
        // leading int16 fields of a record item: in 1650, index 1 and 2 are the two duct sizes. An
        // absent attribute gives -32768, which no test expects as a value.
        const std::string b = bytes(cls, id, attribute);
        int16_t v = -32768;
        if (b.size() >= static_cast<size_t>(2 * index + 2))
            std::memcpy(&v, b.data() + 2 * index, 2);
        return v;
    }

private:
    qb_file_handle db_;
};

// Gives each test its own temporary folder, which receives both OUT.QPD and export.log, with
// kProducts as the product database. A test runs create, then begin, save and tavmagi_end_family
// for each family, then close; only after that does it open a QpdReader on the file.
class MagiFamilyExport : public ::testing::Test {
protected:
    MagiFamilyExport()
        : folders_(tavtest::binPath() + L"\\data"), db_(kProducts), moduleFolder_(dir_.path()),
          file_(dir_.file(L"OUT.QPD"))
    {
    }
    void SetUp() override
    {
        // Checked here because a fatal assertion cannot be used in the fixture's constructor,
        // where the database is loaded.
        ASSERT_TRUE(db_.ok()) << db_.message();
        // Models come from the data folder, never from the web service.
        qa_env().offline = 1;
        // The log is reset before and after each test, so that lines of one test cannot show up in
        // the exact log comparison of another.
        cadexp_log_reset();
    }
    void TearDown() override { cadexp_log_reset(); }

    int16_t create() { return tavmagi_create_db(cadexptest::narrow(file_).c_str()); }
    // Closes the data file, checks its index and gives the export log's text.
    std::string close(int16_t h)
    {
        // The export has to let go of the file before the reader opens it again below. The log is
        // read after closing too, since the expected text ends with the closing footer.
        EXPECT_EQ(tavmagi_close_db(h), 0);
        recorder_.opened(true);
        {
            QpdReader reader(file_);
            char message[300] = {};
            EXPECT_EQ(qbcheckindex(reader.db(), message, sizeof message), 0) << message;
        }
        return tavtest::readFileBytes(dir_.file(L"export.log"));
    }
    int begin(int16_t h, const cadfamily_def& def) { return tavmagi_begin_family(h, &def); }
    int save(int16_t h, const char* code, const char* name = nullptr, int16_t kind = 0)
    {
        // Without a name the tests find the member's record under its code; with one, the name is
        // the key and the code goes to attribute 1562.
        auto m = cadexptest::member(code, {}, name);
        m->kind = kind;
        return tavmagi_save_family_member(h, m.get());
    }

    // Declared first because moduleFolder_ and file_ are initialised from it, and members are
    // built in declaration order. It is also destroyed last, after everything that uses the
    // folder.
    tavtest::TempDir dir_;
    cadexptest::Folders folders_;
    cadexptest::ProcessDatabase db_;
    cadexptest::ModuleFolder moduleFolder_;
    cadexptest::OpenRecorder recorder_;
    std::wstring file_;
};

} // namespace

// Runs one data file through all three sizing modes plus an empty family, then checks the records
// and the complete log. The calls and the expected log lines depend on each other's order.
TEST_F(MagiFamilyExport, GroupsAndFamiliesOfEverySizingModeReadBack)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);

    auto group = std::make_unique<cadfamily_group>();
    std::memset(group.get(), 0, sizeof *group);
    group->id = 42;
    group->ndescs = 1;
    group->descs[0].attribute = 9552;
    wcscpy(group->descs[0].text, L"Dampers");
    EXPECT_EQ(tavmagi_create_group(h, group.get()), 0);
    group->id = 43;
    group->ownergroup = 42;
    EXPECT_EQ(tavmagi_create_group(h, group.get()), 0);
    // Id 0 is refused and must leave no record; the key 00000000 is looked up further down. Valid
    // ids become eight-digit keys, such as 42 to 00000042.
    group->id = 0;
    EXPECT_EQ(tavmagi_create_group(h, group.get()), -1);

    // Sizing mode 2: member records, the first member's model, the family duct item.
    cadfamily_def diffusers = cadexptest::familyDef("Diffusers", "MEZ", "", 2, {130});
    diffusers.ownergroup = 43;
    ASSERT_EQ(begin(h, diffusers), 0);
    // Saved first on purpose: MIJ is the product with a model in the sample data, and the family's
    // 1525 is expected to name that model.
    auto first = cadexptest::member("MIJ-100");
    first->ndescs = 2;
    first->descs[0].attribute = 1510;
    wcscpy(first->descs[0].text, L"Mixing diffuser");
    first->descs[1].attribute = 1518;
    wcscpy(first->descs[1].text, L"not exported");
    EXPECT_EQ(tavmagi_save_family_member(h, first.get()), 0);
    EXPECT_EQ(save(h, "TST-1"), 0);
    EXPECT_EQ(save(h, "TSN-1"), 0);  // no shape of its own: the family's model serves
    EXPECT_EQ(save(h, "PAN-1", nullptr, 6), 0);  // a panel without flow data
    // No section of kProducts matches this code, so the save fails and gives the first line of the
    // expected log. The family stays open and still ends normally.
    EXPECT_EQ(save(h, "XYZ-1"), -1);  // no flow data
    EXPECT_EQ(tavmagi_end_family(h), 0);

    // Sizing mode 1: no member data; 1110 holds only the shape type. The
    // product-data class of "QUN" is "QUN", of "NEJ" "MEZ".
    ASSERT_EQ(begin(h, cadexptest::familyDef("Exhaust", "QUN", "", 1, {101, 300, 300})), 0);
    EXPECT_EQ(save(h, "TSX-1"), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);
    ASSERT_EQ(begin(h, cadexptest::familyDef("Panels", "NEJ", "", 1)), 0);
    EXPECT_EQ(save(h, "PAN-2", nullptr, 6), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);

    // Sizing mode 3: the member attributes on the family record; a damper.
    cadfamily_def dampers = cadexptest::familyDef("Dampers", "QEW", "", 3, {141, 7});
    const int16_t ranges[6] = {200, 1200, 100, 100, 600, 100};
    // Fills 12 bytes from width onwards, so it relies on the order of the fields in the
    // definition. The same six values are expected back in this order from 1610.
    std::memcpy(dampers.width, ranges, sizeof ranges);
    ASSERT_EQ(begin(h, dampers), 0);
    EXPECT_EQ(save(h, "DMP-600-300"), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);

    // Mode 2 without a member saved: without a model and a shape the member is left out.
    ASSERT_EQ(begin(h, cadexptest::familyDef("Empty", "MEZ", "MEZ", 2)), 0);
    // The result is 0 although nothing is written: the member is left out and logged, which is not
    // treated as a failed save. The missing record is checked below.
    EXPECT_EQ(save(h, "TSN-2"), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);

    const std::string log = close(h);
    QpdReader r(file_);
    ASSERT_GE(r.db(), 0);
    uint16_t n = 0;
    // Length 7 takes in the terminating zero, which the file counts as part of the text: six
    // letters and the zero. The 1555 check does the same with 4.
    EXPECT_EQ(r.bytes("000", "FILEHEADER", 1503, &n).substr(0, 7), std::string("Arvela", 7));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(r.bytes("000", "FILEHEADER", 1555, &n).substr(0, 4), std::string("ARV", 4));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(r.has("0PG", "00000042"));
    // A group without an owner has no 1200 at all, rather than a 1200 of 0.
    EXPECT_EQ(r.bytes("0PG", "00000042", 1200), "");
    EXPECT_EQ(r.text("0PG", "00000042", 9552), "Dampers");
    EXPECT_EQ(r.i16("0PG", "00000043", 1200), 42);
    EXPECT_FALSE(r.has("0PG", "00000000"));

    // Mode 2 family and members.
    EXPECT_EQ(r.i16("MEZ", "Diffusers", 1150), 2);
    EXPECT_EQ(r.i16("MEZ", "Diffusers", 1200), 43);
    EXPECT_EQ(r.bytes("MEZ", "Diffusers", 1110, &n).size() > 0, true);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(r.text("MEZ", "Diffusers", 1525), "ARVELA_ADEVICE_MIJ");
    EXPECT_EQ(r.text("MEZ", "Diffusers", 1550), "MRV131,MC141");
    r.bytes("MEZ", "Diffusers", 1604, &n);
    EXPECT_EQ(n, 4);
    // Names are stored in order of saving, padded with blanks to 30 characters and without a
    // terminator: 7 + 23 for MIJ-100, 5 + 25 for the others, 120 bytes for the four.
    EXPECT_EQ(r.bytes("MEZ", "Diffusers", 1604).substr(0, 120),
              std::string("MIJ-100") + std::string(23, ' ') + "TST-1" + std::string(25, ' ') + "TSN-1" +
                  std::string(25, ' ') + "PAN-1" + std::string(25, ' '));
    // Merges the members' lists and keeps each code once: MIJ gives "CE, SU", TST "WA,CE" and PAN
    // "CE". The blank after the comma is gone as well.
    EXPECT_EQ(r.text("MEZ", "Diffusers", 1513), "CE,SU,WA");
    EXPECT_EQ(r.bytes("MEZ", "Diffusers", 1513, &n).size() > 0, true);
    // The count does not follow the text, which is only 8 characters long.
    EXPECT_EQ(n, 101);
    EXPECT_EQ(r.text("MEZ", "Diffusers", 1503), "Arvela");
    // The duct item spans both members' ranges; its sizes stay 0.
    const std::string duct = r.bytes("MEZ", "Diffusers", 1650, &n);
    ASSERT_EQ(n, 1);
    qpca_ductdatatype item;
    // Copied out because the string's bytes need not be aligned for the struct. The fields then go
    // into locals, since the EXPECT macros take their arguments by reference.
    std::memcpy(&item, duct.data(), sizeof item);
    const int16_t size1 = item.size1, size2 = item.size2;
    const float qvmin = item.qvmin, qvmax = item.qvmax, dpmax = item.dpmax;
    EXPECT_EQ(size1, 0);
    EXPECT_EQ(size2, 0);
    // The limits come from the 1650 rows: MIJ runs from 15 to 60 with 150 as its highest pressure,
    // TST from 20 to 80 with 200. The family item has to cover the lowest minimum and the highest
    // maxima. The sizes 100 and 125 differ and are not merged.
    EXPECT_LE(qvmin, 15.0f);
    EXPECT_GE(qvmax, 80.0f);
    EXPECT_GE(dpmax, 200.0f);
    EXPECT_EQ(r.bytes("MEZ", "Diffusers", 9550).empty(), false);
    // The model record's attachment is the model file.
    {
        // The model record's key is the name that the family holds in 1525.
        qb_record* qmd = qbfindrec(r.db(), "QMD", "ARVELA_ADEVICE_MIJ", 0);
        ASSERT_NE(qmd, nullptr);
        int32_t length = 0;
        void* attachment = qbgetahm(r.db(), qmd, &length);
        ASSERT_NE(attachment, nullptr);
        // Built with the length, because the model file may contain zero bytes. The comparison
        // covers the whole file.
        EXPECT_EQ(std::string(static_cast<const char*>(attachment), length),
                  tavtest::readFileBytes(tavtest::binPath() + L"\\data\\arvela_adevice_mij.qmd"));
        // Attachment and record are separate allocations from the database, and each has to be
        // released.
        qbreleaseatt(attachment);
        qbreleaseatt(qmd);
    }
    EXPECT_EQ(r.text("MEZ", "MIJ-100", 1562), "MIJ-100");
    r.bytes("MEZ", "MIJ-100", 1652, &n);
    EXPECT_GE(n, 1);
    // 1365 and 1302 by their magnitudes: 2.0 and 3.0 written, 0.004 and 0.05 not.
    EXPECT_NE(r.bytes("MEZ", "MIJ-100", 1365), "");
    EXPECT_NE(r.bytes("MEZ", "MIJ-100", 1302), "");
    // The product records hold the 1365 value as 1306. TST's 0.004 is below the limit of 0.005,
    // and its 1302 of 0.05 is below 0.1, so neither attribute is written.
    EXPECT_EQ(r.bytes("MEZ", "TST-1", 1365), "");
    EXPECT_EQ(r.bytes("MEZ", "TST-1", 1302), "");
    r.bytes("MEZ", "TST-1", 1651, &n);
    EXPECT_EQ(n, 1);
    r.bytes("MEZ", "TST-1", 1653, &n);
    EXPECT_GE(n, 2);
    EXPECT_TRUE(r.has("MEZ", "TSN-1"));
    EXPECT_FALSE(r.has("MEZ", "TSN-2"));
    EXPECT_TRUE(r.has("MEZ", "PAN-1"));
    // The panel is accepted without flow data because of its kind 6; it gets a record but no duct
    // item.
    EXPECT_EQ(r.bytes("MEZ", "PAN-1", 1650), "");

    // Mode 1.
    EXPECT_EQ(r.i16("QUN", "Exhaust", 1150), 1);
    r.bytes("QUN", "Exhaust", 1110, &n);
    // The definition had three shape values, 101, 300 and 300; only the first is stored.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(r.i16("QUN", "Exhaust", 1110), 101);
    EXPECT_EQ(r.bytes("QUN", "Exhaust", 1604), "");
    EXPECT_FALSE(r.has("QUN", "TSX-1"));
    // The definition says NEJ and gives no second class, yet the family is filed under MEZ.
    EXPECT_TRUE(r.has("MEZ", "Panels"));

    // Mode 3: ranges, all shape values, the member's attributes with the
    // damper rule's shape and the corrected duct sizes stay as read.
    EXPECT_EQ(r.i16("QEW", "Dampers", 1150), 3);
    r.bytes("QEW", "Dampers", 1610, &n);
    EXPECT_EQ(n, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.i16("QEW", "Dampers", 1610, i), ranges[i]);
    r.bytes("QEW", "Dampers", 1110, &n);
    // The family keeps the two values of its definition, {141, 7}. The damper rule's four values
    // do not replace them in this mode.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.text("QEW", "Dampers", 1511), "DMP-600-300");
    EXPECT_EQ(r.text("QEW", "Dampers", 1562), "DMP-600-300");
    // Stays 600, without the 10 that 3677 would add; the last test shows the corrected 610 in mode
    // 2.
    EXPECT_EQ(r.i16("QEW", "Dampers", 1650, 1), 600);
    EXPECT_EQ(r.text("QEW", "Dampers", 1513), "DU");

    // Its only member was left out, so ending the family writes no family record and logs the last
    // of the lines below.
    EXPECT_FALSE(r.has("MEZ", "Empty"));

    // In the order of the calls. Diffusers has no "Pyrrin not found" line because its first member
    // brought a model; the other four families have none. A missing model is logged but does not
    // stop a family from being written.
    const char* const expectedLines[] = {
        "QpdClass: MEZ,\tFamily: Diffusers,\tProduct: XYZ-1\tError: Flowdata not found!",
        "QpdClass: QUN,\tFamily: Exhaust,\tError:Pyrrin not found",
        "QpdClass: MEZ,\tFamily: Panels,\tError:Pyrrin not found",
        "QpdClass: QEW,\tFamily: Dampers,\tError:Pyrrin not found",
        "QpdClass: MEZ,\tFamily: Empty,\tError:Pyrrin not found",
        "QpdClass: MEZ,\tFamily: Empty,\tProduct: TSN-2\tError: Model not found",
        "QpdClass: MEZ,\tFamily: Empty,\tError:Family not created, no members.",
    };
    std::string lines;
    for (const char* line : expectedLines)
        lines += std::string(line) + "\r\n";
    // Compares the whole log, so an extra, missing or reordered line fails as well as a changed
    // one.
    EXPECT_EQ(log, "Tav MagiCad Export log file\r\n***************************\r\n" + lines +
                       "***************************\r\nEnd of file\r\n");
}

// Saves 1001 members in one family: numbers 1 to 999 must succeed, and the two refusals have to be
// 1000 and 1001.
TEST_F(MagiFamilyExport, MemberListHolds999NamesAndRefusesTheRest)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);
    ASSERT_EQ(begin(h, cadexptest::familyDef("Many", "MEZ", "", 2, {101})), 0);
    int refused = 0;
    for (int i = 1; i <= 1001; ++i) {
        const std::string code = "TST-" + std::to_string(i);
        const int rc = save(h, code.c_str());
        refused += rc == -1;
        if (i <= 999) {
            ASSERT_EQ(rc, 0) << code;
        }
    }
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(tavmagi_end_family(h), 0);
    const std::string log = close(h);
    QpdReader r(file_);
    uint16_t n = 0;
    const std::string names = r.bytes("MEZ", "Many", 1604, &n);
    EXPECT_EQ(n, 999);
    // The last name starts at 998 * 30 = 29940, so this also shows that no earlier entry has
    // shifted the list.
    EXPECT_EQ(names.substr(998 * 30, 30), "TST-999" + std::string(23, ' '));
    EXPECT_TRUE(r.has("MEZ", "TST-999"));
    // The refused members leave nothing behind.
    EXPECT_FALSE(r.has("MEZ", "TST-1000"));
    EXPECT_FALSE(r.has("MEZ", "TST-1001"));
    const std::string line = "QpdClass: MEZ,\tFamily: Many,\tError:Too many family members (max: 999).\r\n";
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    // Two members were refused, but the line may appear only once per family.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
}

TEST_F(MagiFamilyExport, NamesEqualInTheirFirst30CharactersAreRefused)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);
    const std::string stem = "TST-1 member with a long name "; // 30 characters
    ASSERT_EQ(stem.size(), 30u);
    ASSERT_EQ(begin(h, cadexptest::familyDef("Long names", "MEZ", "", 2, {101})), 0);
    EXPECT_EQ(save(h, "TST-1", (stem + "A").c_str()), 0);
    // Differs from the name before only in character 31, beyond the 30 that make up the key, so it
    // is a duplicate. The next save shows that the family stays open after the refusal.
    EXPECT_EQ(save(h, "TST-2", (stem + "B").c_str()), -1);
    EXPECT_EQ(save(h, "TST-3", "TST-3"), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);
    // A second family of the same key in the same class.
    EXPECT_EQ(begin(h, cadexptest::familyDef("Long names", "MEZ", "", 2, {101})), -1);
    // The refused begin leaves no family open, and the one before it has ended, so this member has
    // nowhere to go.
    EXPECT_EQ(tavmagi_save_family_member(h, cadexptest::member("TST-4").get()), -1);
    const std::string log = close(h);
    QpdReader r(file_);
    uint16_t n = 0;
    r.bytes("MEZ", "Long names", 1604, &n);
    EXPECT_EQ(n, 2);
    // Still TST-1, so the refused duplicate has not overwritten the first member's record.
    EXPECT_EQ(r.text("MEZ", stem.c_str(), 1562), "TST-1");
    EXPECT_NE(log.find("QpdClass: MEZ,\tFamily: Long names,\tProduct: " + stem +
                       "B\tError: Member name not unique in its first 30 characters.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("QpdClass: MEZ,\tFamily: Long names,\tError:Family name not unique in its first 30 "
                       "characters.\r\n"),
              std::string::npos)
        << log;
}

// Member and end calls without an open family, an empty family name and null pointers all have to
// return -1 without breaking the data file, which close() still checks.
TEST_F(MagiFamilyExport, CallsOutOfOrderAreRefusedAndLogged)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);
    EXPECT_EQ(save(h, "TST-1"), -1);
    EXPECT_EQ(tavmagi_end_family(h), -1);
    EXPECT_EQ(begin(h, cadexptest::familyDef("", "MEZ", "", 2)), -1);
    EXPECT_EQ(tavmagi_begin_family(h, nullptr), -1);
    EXPECT_EQ(tavmagi_save_family_member(h, nullptr), -1);
    EXPECT_EQ(tavmagi_create_group(h, nullptr), -1);
    const std::string log = close(h);
    // Class and family are empty in these lines because no family was ever opened; the product is
    // still named.
    EXPECT_NE(log.find("QpdClass: ,\tFamily: ,\tProduct: TST-1\tError: Family not created??\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("QpdClass: ,\tFamily: ,\tError:Family not created??\r\n"), std::string::npos) << log;
}

TEST_F(MagiFamilyExport, MissingDictionaryWritesNothing)
{
    tavtest::TempDir empty;
    cadexptest::Folders folders(empty.path());
    // Has to exist before create(), which shows a message box for the missing dictionary; the
    // harness answers it with OK and records its text.
    tavtest::ModalUiHarness harness({IDOK});
    // The result is 0 here, not a negative value; the failure shows in the message and in the
    // absence of a data file.
    EXPECT_EQ(create(), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot find Magiqpd.ddq!");
    EXPECT_EQ(GetFileAttributesW(file_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MagiFamilyExport, MutatedRecordsNeverReadOutsideThem)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);
    // The seed is fixed, so a failing round comes back with the same input on the next run.
    std::mt19937 random(107);
    auto def = std::make_unique<cadfamily_def>(cadexptest::familyDef("Fuzz", "MEZ", "", 2, {101}));
    auto base = cadexptest::member("TST-1", {{"D", "125"}});
    int saved = 0;
    for (int round = 0; round < 10000; ++round) {
        auto m = cadexptest::mutated(*base, random);
        // Fills the whole array and leaves no terminating zero; the code gets the same treatment
        // below.
        if (round % 7 == 0)
            std::memset(m->name, 'N', sizeof m->name);
        if (round % 11 == 0)
            std::memset(m->code, 'C', sizeof m->code);
        // The counts may become negative or far larger than the arrays they describe.
        if (round % 13 == 0) {
            m->pairs.count = static_cast<int16_t>(random());
            m->ndescs = static_cast<int16_t>(random());
        }
        // Comes after the fill with C, so in rounds that hit both, such as 187, the code with
        // braces wins.
        if (round % 17 == 0)
            std::strcpy(m->code, "TST-{B}-{H}");
        if (round % 500 == 0) {
            cadfamily_def d = *def;
            unsigned char* db = reinterpret_cast<unsigned char*>(&d);
            for (int k = 0; k < 8; ++k)
                db[random() % sizeof d] = static_cast<unsigned char>(random());
            d.nshape = static_cast<int16_t>(random());
            // Set after the random bytes, so each mutated definition has a terminated name of its
            // own and is not refused as a duplicate of an earlier one.
            std::snprintf(d.name, sizeof d.name, "Fuzz %d", round);
            tavmagi_end_family(h);
            // If the mutated definition is refused, the plain one is tried, so that the following
            // members have a family to go into.
            if (tavmagi_begin_family(h, &d) != 0)
                tavmagi_begin_family(h, def.get());
        }
        saved += tavmagi_save_family_member(h, m.get()) == 0;
    }
    tavmagi_end_family(h);
    close(h);
    // Guards against a run in which every member is refused early and the writing code is never
    // reached.
    EXPECT_GT(saved, 0);
}

// A chilled beam family of the sample data in the beam class "JIW": the
// member records carry the water circuits.
TEST(MagiFamilyExportSample, BeamFamilyCarriesTheWaterAttributes)
{
    tavtest::TempDir dir;
    cadexptest::Folders folders(tavtest::binPath() + L"\\data");
    qa_env().offline = 1;
    // Uses the default database instead of kProducts, which is why this test stands outside the
    // fixture and sets the folders and offline mode itself.
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    cadexptest::ModuleFolder moduleFolder(dir.path());
    cadexptest::OpenRecorder recorder;
    const std::wstring file = dir.file(L"BEAMS.QPD");
    const int16_t h = tavmagi_create_db(cadexptest::narrow(file).c_str());
    ASSERT_GE(h, 0);
    // The second class decides where the records go: family and member are read back under JIW,
    // not NEJ.
    cadfamily_def def = cadexptest::familyDef("JEN beams", "NEJ", "JIW", 2);
    ASSERT_EQ(tavmagi_begin_family(h, &def), 0);
    auto beam = cadexptest::member("JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "W"}});
    EXPECT_EQ(tavmagi_save_family_member(h, beam.get()), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);
    EXPECT_EQ(tavmagi_close_db(h), 0);
    recorder.opened(true);
    QpdReader r(file);
    uint16_t n = 0;
    r.bytes("JIW", "JEN/A-125-2400", 1648, &n);
    EXPECT_EQ(n, 1);
    r.bytes("JIW", "JEN/A-125-2400", 1632, &n);
    EXPECT_EQ(n, 1);
    r.bytes("JIW", "JEN/A-125-2400", 1650, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(r.text("JIW", "JEN beams", 1525), "ARVELA_ADEVICE_JEN");
}

TEST_F(MagiFamilyExport, DamperDuctSizesTakeTheFrameCorrectionOutsideSizingMode3)
{
    const int16_t h = create();
    ASSERT_GE(h, 0);
    ASSERT_EQ(begin(h, cadexptest::familyDef("Framed dampers", "QEW", "", 2, {141, 7})), 0);
    EXPECT_EQ(save(h, "DMP-600-300"), 0);
    EXPECT_EQ(tavmagi_end_family(h), 0);
    close(h);
    QpdReader r(file_);
    // 3677 = {10, 5} of the damper's record is added to 600 x 300.
    EXPECT_EQ(r.i16("QEW", "DMP-600-300", 1650, 1), 610);
    EXPECT_EQ(r.i16("QEW", "DMP-600-300", 1650, 2), 305);
    // Its working shape comes from the damper rule.
    uint16_t n = 0;
    r.bytes("QEW", "DMP-600-300", 1110, &n);
    ASSERT_EQ(n, 4);
    // The rule puts the code's 600 and 300 in as they are; the frame correction changes only the
    // duct sizes in 1650.
    EXPECT_EQ(r.i16("QEW", "DMP-600-300", 1110, 2), 600);
    EXPECT_EQ(r.i16("QEW", "DMP-600-300", 1110, 3), 300);
}
