// The temporary product database: MagiCAD classes, keys that fit MagiCAD,
// the file's life, and the family and product records read back from the
// file with the Velda reader.
#include "productdb/magi_productdb.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "adevice_test_models.h"
#include "pressure/qpca_dprange.h"
#include "product/qpcp_record.h"
#include "records/qpca_flowdata.h"
#include "searchcode/qpca_searchcode.h"
#include "beams/qpbe_zunt.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "cad_standin_client.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"
#include "water/magi_water.h"

namespace {

// Dampers by their shape type; DMP's duct sizes are corrected by 3677.
const std::string kDampers = R"(
[QEW DMP-*]
1110 = 141, 7
3677 = {10, 5}
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
[QEW DMF-*]
1110 = 180, 7, 0, 0, 45
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
[QEJ DMR-*]
1110 = 150, 250
3677 = {-4, 5}
1650 = {10, 250, 0, 20, 300, 5, 300}
1651 = {150, 50}
[ZUV DMK-*]
1110 = 182, 315
1650 = {10, 315, 0, 50, 500, 5, 300}
1651 = {250, 50}
[QEW DMU-*]
1110 = 130, 7
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
[QEW DMO-*]
1110 = 141
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
[QEW DMN-*]
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
)";

// The leading newline puts the first section header on a line of its own. MIJ stands under two
// classes: the MEZ section carries the installation codes of 1513, the QUN section has none, which
// the dialog flag test needs for its case without codes. kDampers is joined last and has to stay
// defined above this string, because namespace-scope strings of one file are initialised in the
// order of their definitions.
const std::string kProducts = std::string("\n[MEZ MIJ-*]\n1513 = \"CE,WA\"\n") + cadexptest::kMijFlowRecords +
                              R"([QUN MIJ-*]
1650 = {20, 100, 0, 15, 60, 10, 150}
1651 = {40, 50}
1653 = {15, 27.5, 15 14 13 12 10 7 3 3}, {35, 149.4, 37 36 35 34 32 29 25 20}
)" + kDampers;

// The temporary file reopened with a dictionary of the same layout.
class TempQpd {
public:
    // The file of a product database; not ok() where it has none.
    explicit TempQpd(const CMagiProductDb& db) : TempQpd(pathOf(db)) {}
    // The file is opened in two steps, and file_ stays negative unless both succeed. The
    // dictionary handle comes first because ddq_initfile takes it.
    explicit TempQpd(const std::string& path) : dictionary_(magi_productdb_dictionary())
    {
        file_ = ddq_initfile(dictionary_, path.c_str(), 2, 0);
        // A file that was initialised but did not open is marked as -1 too, so ok() answers false
        // and the destructor does not close what was never opened.
        if (file_ >= 0 && qbopenfile(file_, 0) != 0)
            file_ = -1;
    }
    ~TempQpd()
    {
        // The file goes before the dictionary it was opened with. The dictionary is released also
        // when no file was opened.
        if (file_ >= 0)
            qbclosedatabase(file_);
        ddq_releasedatabase(dictionary_);
    }
    // A copy would hold the same two handles and close and release them a second time in its
    // destructor.
    TempQpd(const TempQpd&) = delete;
    TempQpd& operator=(const TempQpd&) = delete;

    bool ok() const { return file_ >= 0; }
    bool has(const char* cls, const char* id) const { return qbexistrec(file_, cls, id) == 1; }
    // Gives the whole 32000-byte buffer, zero-filled behind the value, and not just the bytes of
    // the value; a missing attribute or record gives an empty string. So comparing with "" asks
    // whether the attribute is there at all, even where its value is zero, and a comparison of the
    // value has to cut the string with substr or go through text().
    std::string bytes(const char* cls, const char* id, int attribute, uint16_t* count = nullptr) const
    {
        // The size is passed on as a short, whose largest value is 32767, so the buffer cannot
        // grow much beyond this.
        std::vector<char> buffer(32000);
        uint16_t n = 0;
        void* found = qbfindatt(file_, cls, id, static_cast<qb_attribute_id>(attribute), &n, buffer.data(),
                                static_cast<short>(buffer.size()));
        // The count is forced to zero when nothing was found, so a caller can size a copy by it
        // without looking at the returned string.
        if (count)
            *count = found ? n : 0;
        return found ? std::string(buffer.data(), buffer.size()) : std::string();
    }
    // Cuts the padded buffer at its first zero byte by going through c_str(). The temporary string
    // lives until the returned copy is made. A missing attribute and an empty text both come out
    // as "", so bytes() is the one to use where the two must be told apart.
    std::string text(const char* cls, const char* id, int attribute) const { return bytes(cls, id, attribute).c_str(); }
    // Reads a wide text through its record and not through bytes(). A missing record and a missing
    // attribute both give an empty string, so a caller should compare with a text it knows is not
    // empty.
    std::wstring wide(const char* cls, const char* id, int attribute) const
    {
        std::wstring out;
        qb_record* record = qbfindrec(file_, cls, id, 0);
        if (!record)
            return out;
        wchar_t text[400] = {};
        if (qbcopywsz(file_, record, static_cast<qb_attribute_id>(attribute), text, sizeof text, -1))
            out = text;
        qbreleaseatt(record);
        return out;
    }
    // The index counts int16 items from the start of the value, whatever the value's real layout
    // is. For 1650, which starts with three int16 fields, index 1 is the first duct size and index
    // 2 the second. A missing attribute gives -32768, which none of the tests expects, so it
    // cannot pass for a stored 0.
    int16_t i16(const char* cls, const char* id, int attribute, int index = 0) const
    {
        const std::string b = bytes(cls, id, attribute);
        int16_t v = -32768;
        if (b.size() >= 2u * (index + 1))
            std::memcpy(&v, b.data() + 2 * index, 2);
        return v;
    }
    // The int16 values of an attribute of int16 items.
    std::vector<int16_t> i16s(const char* cls, const char* id, int attribute) const
    {
        // The item count of the database sets the length here, since the string from bytes() is
        // padded. Three stored values give n = 3 and a copy of 6 bytes; a missing attribute gives
        // n = 0 and an empty vector.
        uint16_t n = 0;
        const std::string b = bytes(cls, id, attribute, &n);
        std::vector<int16_t> out(n);
        if (n > 0)
            std::memcpy(out.data(), b.data(), 2u * n);
        return out;
    }
    // Every record's class and object ID, in file order.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        // The next record is fetched while the current one is still held, because qbnextrec starts
        // from it; releasing r first would leave the loop without a place to go on from. The class
        // is taken as exactly three characters, and the object ID is turned into text before it is
        // joined with "|".
        for (qb_record* r = qbfirstrec(file_); r; ) {
            char cls[4] = {}, id[64] = {}, text[64] = {};
            qbgetID(file_, r, cls, id);
            qbobjIDtosz(file_, id, text);
            out.push_back(std::string(cls, 3) + "|" + text);
            qb_record* next = qbnextrec(file_, r);
            qbreleaseatt(r);
            r = next;
        }
        return out;
    }

private:
    // The empty string stands for a product database that has no file, as before open_file. The
    // constructor then tries to open an empty path and ok() reports the result.
    static std::string pathOf(const CMagiProductDb& db)
    {
        char path[MAGI_QPD_PATH_SIZE + 1] = {};
        return db.file_path(path, sizeof path) ? path : "";
    }

    ddq_handle dictionary_;
    qb_file_handle file_ = -1;
};

// Takes a container of key and value pairs, such as the vectors in the case tables. Both strings
// are copied with strcpy into the fixed fields of qa_propar, so a test's keys and values have to
// be shorter than those fields. The order of the list is kept, which matters to tests that check
// in which order pairs come out.
template <class List>
std::vector<qa_propar> pairsOf(const List& list)
{
    std::vector<qa_propar> out;
    for (const auto& p : list) {
        qa_propar pair{};
        std::strcpy(pair.key, p.first);
        std::strcpy(pair.value, p.second);
        out.push_back(pair);
    }
    return out;
}

// A braced list has no type from which pairsOf could deduce its template parameter, so this
// function names the type for calls such as pairs({{"CE", "1"}}).
std::vector<qa_propar> pairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    return pairsOf(list);
}

// A product set up without adjustments and its records written, with no
// message shown on the way; a device type given replaces the product's own.
::testing::AssertionResult createProducts(CMagiProductDb& db, const char* cls, const char* code, int16_t rfamode,
                                          std::optional<int16_t> devicetype = std::nullopt)
{
    // The harness lives for the whole call, so a message box raised by any of the steps is caught.
    // The last check fails the helper when a step succeeded but still showed something.
    tavtest::ModalUiHarness harness({IDOK});
    if (!db.setup(nullptr, cls, "", "", code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, rfamode))
        return ::testing::AssertionFailure() << "not set up: " << cadexptest::seenText(harness);
    // Set between setup and create_products, so that it replaces the type setup found and decides
    // the class the records are written under. For example, createBeam writes its product record
    // under JIW although the product's class is NEJ.
    if (devicetype)
        db.set_device_type(*devicetype);
    if (!db.create_products(nullptr))
        return ::testing::AssertionFailure() << "no records: " << cadexptest::seenText(harness);
    if (!harness.seen().empty())
        return ::testing::AssertionFailure() << "shown: " << cadexptest::seenText(harness);
    return ::testing::AssertionSuccess();
}

// A beam set up and its records written, with no message shown on the way.
::testing::AssertionResult createBeam(CMagiProductDb& db, const char* code)
{
    return createProducts(db, "NEJ", code, 1, MAGI_DEVICE_BEAM);
}

// The keys of the family record and of the first product record.
struct RecordKeys {
    // Both keys are asked from the product database itself, so a test looks up its records by the
    // ids the code under test gives out. Build it after setup. The product key needs 31 bytes at
    // the most, 30 characters and the closing zero; the family buffer has room to spare.
    explicit RecordKeys(CMagiProductDb& db)
    {
        db.family_key(family, sizeof family);
        db.part_key(nullptr, 1, key, sizeof key);
    }
    char family[100];
    char key[40];
};

// The sample folders and the process's technical database (the sample one,
// or one of the given table) for one test; what the test opens of the
// catalogue is closed after it.
struct TechData {
    // Members are built in the order of their declaration, so the folders are in place before the
    // technical database is opened, whichever constructor is used.
    TechData() : folders(tavtest::binPath() + L"\\data") {}
    explicit TechData(const std::string& table) : folders(tavtest::binPath() + L"\\data"), techdb(table) {}
    // The body of a destructor runs before the members are destroyed, so the catalogue is closed
    // while the folders and the technical database still stand.
    ~TechData() { duv_close(); }
    TechData(const TechData&) = delete;
    TechData& operator=(const TechData&) = delete;

    ::testing::AssertionResult ok() const
    {
        if (!techdb.ok())
            return ::testing::AssertionFailure() << techdb.message();
        return ::testing::AssertionSuccess();
    }
    // The database and the sample catalogue, both open.
    ::testing::AssertionResult withCatalogue() const
    {
        ::testing::AssertionResult result = ok();
        // The catalogue is not opened when the technical database failed, so the first cause is
        // the one reported.
        if (!result)
            return result;
        if (!cadexptest::openSampleCatalogue())
            return ::testing::AssertionFailure() << "the sample catalogue did not open";
        return ::testing::AssertionSuccess();
    }

    cadexptest::Folders folders;
    cadexptest::ProcessDatabase techdb;
};

// A hood's exhaust part (JIZ) and its supply part (QIW).
const std::string kHoodExhaust = R"(
[JIZ HDQ-*]
1111 = 2
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1306 = 2.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
)";
// This text has no newline in front and is meant to follow kHoodExhaust, which ends with one. Its
// pattern is narrower than that of the exhaust part, HDQ-2400-* against HDQ-*, and both match the
// tests' HDQ-2400-1200.
const std::string kHoodSupply = R"([QIW HDQ-2400-*]
1312 = 1, 0
1306 = 2.0
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
)";

std::string tempPath(const char* name)
{
    // GetTempPathA gives the folder with its closing backslash, so the name can be added directly.
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(MagiProductDbClasses, EveryClassAndDeviceType)
{
    // With device type 0 the class decides, and the supply kind is varied for WUN alone: 1 makes
    // it a supply device (MEZ), 2 an extract device (QUN). A device type other than 0 outweighs
    // the class, so NEJ is MEZ with type 0, QOZ with 2 and JIW with 3. The last two rows are a
    // class and a device type without a MagiCAD class.
    const struct {
        const char* cls;
        int16_t supplykind, devicetype;
        const char *magiclass, *type_name;
    } cases[] = {
        {"MEZ", 0, 0, "MEZ", "dSupplyType"},      {"NEJ", 0, 0, "MEZ", "dSupplyType"},
        {"QIW", 0, 0, "MEZ", "dSupplyType"},      {"WUN", 1, 0, "MEZ", "dSupplyType"},
        {"WUN", 2, 0, "QUN", "dExtractType"},     {"QUN", 0, 0, "QUN", "dExtractType"},
        {"JIZ", 0, 0, "QUN", "dExtractType"},     {"MUZ", 0, 0, "WEZ", "dOutdoorType"},
        {"NEK", 0, 0, "ZOJ", "dExhaustType"},     {"QEW", 0, 0, "QEW", "dFlowdamperType"},
        {"QEJ", 0, 0, "QEJ", "dFireDamperType"},  {"ZUV", 0, 0, "JIN", "dOtherComponentType"},
        {"MEZ", 0, 1, "QOZ", "hOtherDeviceType"}, {"NEJ", 0, 2, "QOZ", "hOtherDeviceType"},
        {"NEJ", 0, 3, "JIW", "CoolingBeamType"},  {"WOM", 0, 0, "", ""},
        {"QUX", 0, 4, "", ""},
    };
    for (const auto& c : cases) {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_supply_kind(c.supplykind);
        db.set_device_type(c.devicetype);
        // The question marks show that a refused class also clears both names: for WOM the call
        // returns false and leaves two empty strings.
        char magiclass[8] = "?", type_name[40] = "?";
        EXPECT_EQ(db.class_names(c.cls, magiclass, type_name), c.magiclass[0] != '\0') << c.cls;
        EXPECT_STREQ(magiclass, c.magiclass) << c.cls << " " << c.devicetype;
        EXPECT_STREQ(type_name, c.type_name) << c.cls << " " << c.devicetype;
    }
}

TEST(MagiProductDbKeys, KeysFitThirtyCharactersAndStayApart)
{
    // The steps of the shortening, by length. The second key has 31 characters, and dropping its
    // parentheses gives 29, so the dashes stay. The third has 34, still 32 without parentheses,
    // and then loses all three dashes to give 29, although two would have been enough. The last
    // one is exactly 30 long and is left as it is.
    const struct {
        const char* built;
        const char* used;
    } cases[] = {
        {"MIJ-100-CE", "MIJ-100-CE"},
        {"MIJ-100(ABCDEF)-1234567890-AB-C", "MIJ-100ABCDEF-1234567890-AB-C"},
        {"MIJ-100(ABCDEF)-1234567890-ABCDEFG", "MIJ100ABCDEF1234567890ABCDEFG"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magi_fit_key(c.built), c.used) << c.built;
    // Agreeing in their first thirty characters, two keys still differ.
    const std::string stem = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The stem has 36 characters and neither parentheses nor dashes, so the two earlier steps
    // cannot help with these keys of 37.
    const std::string a = magi_fit_key(stem + "A");
    const std::string b = magi_fit_key(stem + "B");
    EXPECT_EQ(a.size(), 30u);
    EXPECT_EQ(b.size(), 30u);
    EXPECT_NE(a, b);
    // The first 25 characters are kept, then comes "~", which leaves four characters to tell long
    // keys apart. A and B differ only in their 37th character, so the tail has to depend on the
    // part that was cut off.
    EXPECT_EQ(a.substr(0, 26), stem.substr(0, 25) + "~");
    // The same input must give the same key each time, because a record is written under the
    // fitted key and later looked up by fitting the built one again.
    EXPECT_EQ(magi_fit_key(stem + "A"), a);
}

// The dictionary's ID layout and the item sizes of its compound
// attributes, as MagiCAD reads them.
TEST(MagiProductDbFile, TheDictionaryHasTheFilesLayout)
{
    const ddq_handle dictionary = magi_productdb_dictionary();
    ASSERT_GE(dictionary, 0);
    // The first two start at 9, a value neither is expected to have, so a call that left them
    // untouched could not pass for the expected 0 and 1.
    unsigned short keytype = 9, keykind = 9, classlength = 0, objectlength = 0;
    EXPECT_EQ(ddq_getIDinfo(dictionary, &keytype, &keykind, &classlength, &objectlength), 0);
    EXPECT_EQ(keytype, 0);
    EXPECT_EQ(keykind, 1);
    EXPECT_EQ(classlength, 3);
    // Thirty is the length magi_fit_key shortens keys to; the two have to change together.
    EXPECT_EQ(objectlength, 30);
    // The sizes are those of one item as stored, without padding. For 1650 that is three int16 and
    // four floats, 6 + 16 = 22 bytes, and the tests that pick fields out of the stored bytes rely
    // on it.
    const struct {
        short id;
        short size;
    } sizes[] = {{1604, 30}, {1650, 22}, {1651, 8}, {1657, 8},  {1652, 12}, {1653, 16},
                 {1654, 8},  {1655, 12}, {1649, 20}, {1648, 20}, {1631, 8},  {1632, 8}};
    for (const auto& item : sizes) {
        EXPECT_EQ(ddq_datatypesize(dictionary, item.id), item.size) << item.id;
        // Registered already: the same size is known, another one refused.
        EXPECT_EQ(ddq_registerdatatype(dictionary, item.id, static_cast<unsigned short>(item.size)), 1) << item.id;
        EXPECT_EQ(ddq_registerdatatype(dictionary, item.id, static_cast<unsigned short>(item.size + 1)), -28)
            << item.id;
    }
    ddq_releasedatabase(dictionary);
}

TEST(MagiProductDbFile, TheFileLivesAsLongAsAsked)
{
    const std::string insertion = tempPath("tav_magidrop.qpd");
    const std::string revit = tempPath("tav_magidrop_revit.qpd");
    // The planted file shows that open_file makes the file anew: its old content must be gone
    // while the database is open, and the file itself once the database is destroyed.
    ASSERT_TRUE(tavtest::writeFileBytes(std::wstring(insertion.begin(), insertion.end()), "an old file"));
    {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        char path[MAGI_QPD_PATH_SIZE + 1] = {};
        // Before open_file there is no path to give, so file_path refuses. Afterwards the path is
        // the temporary folder, the fixed name with the given suffix, and ".qpd".
        EXPECT_FALSE(db.file_path(path, sizeof path));
        ASSERT_TRUE(db.open_file(nullptr, "", true));
        ASSERT_TRUE(db.file_path(path, sizeof path));
        EXPECT_EQ(path, insertion);
        EXPECT_NE(tavtest::readFileBytes(std::wstring(insertion.begin(), insertion.end())), "an old file");
    }
    EXPECT_FALSE(exists(insertion));
    {
        // The last argument is false here, so the file outlives the object that made it. The inner
        // scope ends that object first, and the file is then opened again through a separate
        // handle.
        CMagiProductDb db(MAGI_EXPORT_REVIT);
        ASSERT_TRUE(db.open_file(nullptr, "_revit", false));
    }
    EXPECT_TRUE(exists(revit));
    TempQpd reopened(revit);
    EXPECT_TRUE(reopened.ok());
    // Opening alone writes no record, so a kept file without products is valid and empty.
    EXPECT_TRUE(reopened.keys().empty());
}

// Without a temporary folder the file cannot be made: the message, and no
// file handle.
TEST(MagiProductDbFile, NoTemporaryFolderIsReported)
{
    char tmp[MAX_PATH + 1] = {}, temp[MAX_PATH + 1] = {};
    GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
    GetEnvironmentVariableA("TEMP", temp, sizeof temp);
    // GetTempPath looks at TMP and then at TEMP, so both get the unusable value.
    const std::string tooLong = "C:\\" + std::string(MAX_PATH + 20, 'x');
    SetEnvironmentVariableA("TMP", tooLong.c_str());
    SetEnvironmentVariableA("TEMP", tooLong.c_str());
    bool opened = true;
    std::string seen;
    char path[MAGI_QPD_PATH_SIZE + 1] = {};
    bool known = true;
    {
        // The database and the harness end with this block, before the variables are put back.
        // Results are carried out of it in locals, and the one check inside is an EXPECT, which
        // does not leave the test; an ASSERT here could leave the process with a broken temporary
        // folder.
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        tavtest::ModalUiHarness harness({IDOK});
        opened = db.open_file(nullptr, "", true);
        seen = cadexptest::seenText(harness);
        known = db.file_path(path, sizeof path);
        EXPECT_LT(db.file(), 0);
    }
    // A variable that was not set before is removed again by the null pointer instead of being
    // left behind empty.
    SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
    SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(known);
    EXPECT_NE(seen.find("Cannot open qpd temp path!"), std::string::npos) << seen;
}

// Each test gets a fixture object of its own, and with it a freshly read technical table and
// catalogue, since GoogleTest makes a new one per test. A failed ASSERT in SetUp keeps the test
// body from running.
class MagiProductDbRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data_.withCatalogue()); }
    TechData data_{kProducts};
};

TEST_F(MagiProductDbRecords, ADiffuserGetsAFamilyAndAProductRecord)
{
    const auto props = pairs({{"CE", "1"}});
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    ASSERT_TRUE(db.open_file(nullptr, "31", true));
    db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
    ASSERT_TRUE(createProducts(db, "MEZ", "MIJ-100", 1));
    const RecordKeys keys(db);
    const char* const family = keys.family;
    const char* const key = keys.key;
    TempQpd qpd(db);
    ASSERT_TRUE(qpd.ok());
    // Three records make up a plain product: the family, the product and the model's QMD record.
    // They come in the order the file keeps them, with MEZ before QMD here and QMD before QOZ in
    // the cooling device's test, so the expected list must follow the class names.
    EXPECT_EQ(qpd.keys(), (std::vector<std::string>{std::string("MEZ|") + family, std::string("MEZ|") + key,
                                                    "QMD|ARVELA_ADEVICE_MIJ"}))
        << family << " " << key;
    // 1150 is 2 on the family record and, as checked below, missing on the product record. A
    // cooling device, which has no family record, stores 0 in it.
    EXPECT_EQ(qpd.i16("MEZ", family, 1150), 2);
    EXPECT_EQ(qpd.text("MEZ", family, 1503), "Arvela");
    EXPECT_EQ(qpd.text("MEZ", family, 1555), "ARV");
    EXPECT_EQ(qpd.text("MEZ", family, 1513), "CE,WA");
    EXPECT_EQ(qpd.text("MEZ", family, 1525), "ARVELA_ADEVICE_MIJ");
    // The family points to its product by key. One item of 1604 is 30 bytes, the key filled up
    // with spaces: MIJ-100-1 would be followed by 21 of them. The comparison is cut to 30 because
    // bytes() gives the whole buffer.
    EXPECT_EQ(qpd.bytes("MEZ", family, 1604).substr(0, 30), key + std::string(30 - std::strlen(key), ' '));
    // The values of 1221 belong to hoods, so a diffuser's family must not have the attribute at
    // all.
    EXPECT_EQ(qpd.bytes("MEZ", family, 1221), "");
    EXPECT_EQ(qpd.bytes("MEZ", key, 1150), "");
    EXPECT_NE(qpd.bytes("MEZ", key, 1650), "");
    EXPECT_NE(qpd.bytes("MEZ", key, 1652), "");
    // The product record repeats what the object answers for its first part, so the dialog and the
    // file cannot drift apart: the description in 1562, the model parameters in 1507.
    EXPECT_EQ(qpd.text("MEZ", key, 1562), db.part_description(1));
    EXPECT_EQ(qpd.text("MEZ", key, 1507), db.params(1));
}

// RFA mode 2 names the model as a Revit family (1549 and the model ids of
// 1550) on both records instead of 1525; other modes keep 1525.
TEST_F(MagiProductDbRecords, RfaModeTwoNamesTheModelAsARevitFamily)
{
    const struct {
        int16_t rfamode;
        bool rfa;
    } cases[] = {{2, true}, {1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rfamode);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "36", true));
        ASSERT_TRUE(createProducts(db, "MEZ", "MIJ-100", c.rfamode));
        const RecordKeys keys(db);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        // Both records are checked for all three attributes, so each mode also proves that the
        // naming it does not use was left out.
        for (const char* id : {static_cast<const char*>(keys.family), static_cast<const char*>(keys.key)}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(qpd.text("MEZ", id, 1525), c.rfa ? "" : "ARVELA_ADEVICE_MIJ");
            EXPECT_EQ(qpd.text("MEZ", id, 1549), c.rfa ? "ARVELA_ADEVICE_MIJ" : "");
            EXPECT_EQ(qpd.text("MEZ", id, 1550), c.rfa ? "MRV131,MC141" : "");
        }
    }
}

// The catalogue's English name (1512) as its reader gives it.
std::wstring catalogueName(const char* productid)
{
    qpcptype product;
    qpcp_init(&product);
    std::wstring name;
    // The read returns 0 on success. After a failure the name stays empty, and the callers assert
    // that it is not, since two empty names would otherwise compare as equal. The product is
    // released on either way out.
    if (qpcp_read(productid, &product, DUV_LANGUAGE_ENGLISH) == 0)
        name = product.shortname;
    qpcp_release(&product);
    return name;
}

// The family record of a product, alone from the fixture or on its plenum
// from the sample data, reopened: its English description (9552).
std::wstring familyDescription(const char* code, const char* plenum, float adjustment, std::string* productkey)
{
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    tavtest::ModalUiHarness harness({IDOK});
    // The steps depend on each other and stop at the first that fails. A function with a return
    // value cannot use the ASSERT macros, so the failure is added by hand and the empty result
    // then fails the caller's comparison as well.
    if (!db.open_file(nullptr, "35", true) ||
        !db.setup(nullptr, "MEZ", "", "", code, plenum, "", adjustment, MAGI_NO_ADJUSTMENT, 0, 0, 1) ||
        !db.create_products(nullptr)) {
        ADD_FAILURE() << cadexptest::seenText(harness);
        return L"";
    }
    const RecordKeys keys(db);
    TempQpd qpd(db);
    if (!qpd.ok())
        return L"";
    // Languages the catalogue does not hold, and the product record, get none.
    EXPECT_EQ(qpd.bytes("MEZ", magi_fit_key(keys.family).c_str(), 9550), "");
    EXPECT_EQ(qpd.bytes("MEZ", keys.key, 9552), "");
    *productkey = keys.key;
    // Fitting a key that already has at most 30 characters returns it as it is, so this lookup
    // works whether family_key gives the built or the fitted form.
    return qpd.wide("MEZ", magi_fit_key(keys.family).c_str(), 9552);
}

TEST_F(MagiProductDbRecords, TheFamilyCarriesTheCatalogueDescriptions)
{
    const std::wstring mij = catalogueName("MIJ");
    ASSERT_FALSE(mij.empty());
    std::string key;
    EXPECT_EQ(familyDescription("MIJ-100", "", MAGI_NO_ADJUSTMENT, &key), mij);
}

TEST(MagiProductDbCatalogue, APlenumsDescriptionFollowsTheProducts)
{
    // Uses the sample technical database instead of the fixture's table, because the plenum's data
    // comes from there.
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    const std::wstring mij = catalogueName("MIJ");
    const std::wstring nuk = catalogueName("NUK");
    std::string key;
    EXPECT_FALSE(nuk.empty());
    // The two catalogue names are joined with " + ", the product first. The product key is checked
    // apart from this, by the plenum's id in it.
    EXPECT_EQ(familyDescription("MIJ/S-100-300(R4)", "NUK-100-300(R4)", 50.0f, &key), mij + L" + " + nuk);
    EXPECT_NE(key.find("NUK"), std::string::npos) << key;
}

// With all its pairs, MIJ on NUK has a family key of 31 characters: the
// key given out is the one the family record is written under.
TEST(MagiProductDbCatalogue, ALongFamilyKeyIsTheRecordsId)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    // These pairs fill each catalogue parameter of both parts. In the key a value follows its
    // parameter's separator, so "(" comes in with R4 but no closing parenthesis does.
    const auto props = pairs({{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}});
    const auto plenumPairs = pairs({{"D", "100"}, {"W", "300"}, {"J", "R4"}});
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    ASSERT_TRUE(db.open_file(nullptr, "43", true));
    db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
    db.set_plenum_properties(plenumPairs.data(), static_cast<int32_t>(plenumPairs.size()));
    // A key over the limit may raise its message during setup or writing, so several answers are
    // ready and the number of boxes is not checked here.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "", 50.0f,
                         MAGI_NO_ADJUSTMENT, 0, 0, 1))
        << cadexptest::seenText(harness);
    ASSERT_TRUE(db.create_products(nullptr)) << cadexptest::seenText(harness);
    char family[100];
    db.family_key(family, sizeof family);
    // The built key has 31 characters, 16 for MIJ/S-100-300(R4 and 15 for +NUK-100-300(R4. Without
    // the two parentheses it has 29, so the dashes remain. The literal below pins the result,
    // while this line ties it to the shared rule.
    EXPECT_EQ(family, magi_fit_key("MIJ/S-100-300(R4+NUK-100-300(R4"));
    EXPECT_EQ(std::string(family), "MIJ/S-100-300R4+NUK-100-300R4");
    TempQpd qpd(db);
    ASSERT_TRUE(qpd.ok());
    EXPECT_TRUE(qpd.has("MEZ", family)) << family;
    EXPECT_EQ(qpd.i16("MEZ", family, 1150), 2);
}

TEST(MagiProductDbCatalogue, APlenumsCatalogueParametersFollowItsId)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    // The pairs are given in another order than the catalogue's, and XX is no parameter of the
    // plenum. The key must follow the catalogue's order and leave XX out.
    const auto plenumPairs = pairs({{"J", "R4"}, {"A", "300"}, {"XX", "1"}, {"D", "100"}});
    // The catalogue's own order of the plenum's parameters, as its reader gives it.
    std::string expect = "+NUK";
    qpcptype nuk;
    qpcp_init(&nuk);
    ASSERT_EQ(qpcp_read("NUK", &nuk, DUV_LANGUAGE_ENGLISH), 0);
    for (int i = 0; i < nuk.nparams; ++i)
        for (const qa_propar& p : plenumPairs)
            if (std::strcmp(p.key, nuk.props[i].name) == 0) {
                const char separator = nuk.props[i].separator;
                // A parameter with a separator adds the separator and the value, for example
                // "-100". One without adds a space, the key and the value, as in " D=100".
                expect += separator ? std::string(1, separator) + p.value : std::string(" ") + p.key + "=" + p.value;
            }
    qpcp_release(&nuk);
    // Without this the comparison could pass with no parameter found, as the expected tail would
    // then be the same with and without pairs.
    ASSERT_NE(expect, "+NUK");
    for (const bool withPairs : {false, true}) {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "36", true));
        if (withPairs)
            db.set_plenum_properties(plenumPairs.data(), static_cast<int32_t>(plenumPairs.size()));
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "", 50.0f,
                             MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        char family[200];
        db.family_key(family, sizeof family);
        const std::string key = family;
        const std::string tail = withPairs ? expect : "+NUK";
        // Guards the subtraction below, which would wrap around in an unsigned type if the key
        // were shorter than the expected tail.
        ASSERT_GE(key.size(), tail.size()) << key;
        EXPECT_EQ(key.substr(key.size() - tail.size()), tail) << key;
        EXPECT_EQ(key.find("XX="), std::string::npos) << key;
    }
}

// The family key of MIJ-100 (catalogue parameters S "/", D "-", W "-",
// J "(") with D alone among its pairs: without model-name formats only D;
// with the first model-name format "MIJ"_S_J=R4 also S and J, whose values
// are what that format made of them ("NA" missing, "N" not holding R4).
TEST(MagiProductDbCatalogue, ParametersWithoutAPairComeFromTheModelName)
{
    cadexptest::Folders folders(tavtest::binPath() + L"\\data");
    const auto props = pairs({{"D", "100"}, {"CE", "1"}});
    // The second family reads as "/" with NA for S, "-" with 100 for D and "(" with N for J, in
    // the catalogue's order. W has neither a pair nor a place in the format and is left out, and
    // so is CE, which is not one of the catalogue's parameters.
    const struct {
        const char* formats;
        const char* family;
    } cases[] = {
        {"", "MIJ-100"},
        {"[QMD MIJ]\n1521 = \"\\\"MIJ\\\"_S_J=R4\"\n", "MIJ/NA-100(N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formats);
        cadexptest::ProcessDatabase techdb(kProducts + c.formats);
        ASSERT_TRUE(techdb.ok()) << techdb.message();
        ASSERT_TRUE(cadexptest::openSampleCatalogue());
        // The model-name formats are kept for the family asked last, also
        // across databases: another family is asked first.
        char first[80], second[80];
        // Asking for ZZZ makes that the family remembered, so MIJ's formats have to be read again
        // from the table of this pass and cannot come from the one before.
        qpca_read_pyrrin_names(techdb.handle(), "ZZZ-1", "", first, second, sizeof first);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(
            db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        char family[200];
        db.family_key(family, sizeof family);
        EXPECT_STREQ(family, c.family);
        // Each pass brings its own technical database, and there is no TechData here to close what
        // was opened, so the catalogue is closed before the next one.
        duv_close();
    }
}

TEST_F(MagiProductDbRecords, ACoolingDeviceHasNoFamilyRecord)
{
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    ASSERT_TRUE(db.open_file(nullptr, "32", true));
    ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
    // The device type is changed after setup, which has treated the product as an ordinary
    // diffuser; create_products has to go by the new type.
    db.set_device_type(MAGI_DEVICE_COOLING);
    ASSERT_TRUE(db.create_products(nullptr));
    char key[40];
    db.part_key(nullptr, 1, key, sizeof key);
    TempQpd qpd(db);
    ASSERT_TRUE(qpd.ok());
    // Without a family the product record under QOZ carries the attributes a family otherwise
    // holds: the maker in 1503, the installation codes in 1513 and the model in 1525. The key list
    // of 1604 is missing, as there are no products to point to.
    EXPECT_EQ(qpd.keys(), (std::vector<std::string>{std::string("QMD|ARVELA_ADEVICE_MIJ"), std::string("QOZ|") + key}));
    EXPECT_EQ(qpd.i16("QOZ", key, 1150), 0);
    EXPECT_EQ(qpd.bytes("QOZ", key, 1604), "");
    EXPECT_EQ(qpd.text("QOZ", key, 1503), "Arvela");
    EXPECT_EQ(qpd.text("QOZ", key, 1513), "CE,WA");
    EXPECT_EQ(qpd.text("QOZ", key, 1525), "ARVELA_ADEVICE_MIJ");
}

TEST_F(MagiProductDbRecords, AnAdjustmentOfMinus999AddsNothing)
{
    // A value close to -999 counts as none, so -998.95 adds nothing, and neither does 0.04, which
    // would print as 0.0. With 25 the item comes with one decimal. No pairs are set, so the text
    // starts with the "|" in front of the item.
    const struct {
        float adjust;
        const char* item;   // in the flow data's parameter text
    } cases[] = {{MAGI_NO_ADJUSTMENT, ""}, {-998.95f, ""}, {0.04f, ""}, {25.0f, "|$A=25.0"}};
    for (const auto& c : cases) {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", c.adjust, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        EXPECT_STREQ(db.flow_params(1), c.item) << c.adjust;
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        // For a diffuser the adjustment goes to the flow data alone: the key stays MIJ-100 also
        // with 25. For beams, in the tests further down, the value ends the key too.
        EXPECT_STREQ(key, "MIJ-100");
        EXPECT_STREQ(db.installation(), "CE,WA");
    }
}

TEST_F(MagiProductDbRecords, AnAdjustmentDeviceGoesToTheFlowDataWhenWhole)
{
    // The airflow and the pressure are written with one decimal and the length as a whole number,
    // so 12.34 gives 12.3 and 1199.6 gives 1200. In each of the last three rows one value is too
    // small, 0.05 or 0.5, and the whole device is left out, not just that item.
    const struct {
        float adjust, airflow, pressure, length;
        const char* items;
    } cases[] = {
        {MAGI_NO_ADJUSTMENT, 12.34f, 55.0f, 1200.0f, "|$Q=12.3|$P=55.0|$L=1200"},
        {25.0f, 12.34f, 55.0f, 1199.6f, "|$A=25.0|$Q=12.3|$P=55.0|$L=1200"},
        {MAGI_NO_ADJUSTMENT, 0.05f, 55.0f, 1200.0f, ""},
        {MAGI_NO_ADJUSTMENT, 12.0f, 0.05f, 1200.0f, ""},
        {MAGI_NO_ADJUSTMENT, 12.0f, 55.0f, 0.5f, ""},
    };
    for (const auto& c : cases) {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        // Given before setup, which builds the flow data's parameter text.
        db.set_adjustment_device(c.airflow, c.pressure, c.length);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", c.adjust, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        EXPECT_STREQ(db.flow_params(1), c.items) << c.airflow << " " << c.pressure << " " << c.length;
    }
}

// The flow data's parameter text: the adjustment, then "$C" when the flag
// is set (either sign), then the adjustment device.
TEST_F(MagiProductDbRecords, TheCFlagFollowsTheAdjustmentInTheFlowData)
{
    const struct {
        float adjust;
        int16_t cflag;
        bool device;
        const char* items;
    } cases[] = {
        {MAGI_NO_ADJUSTMENT, 0, false, ""},
        {MAGI_NO_ADJUSTMENT, 1, false, "|$C=1"},
        {MAGI_NO_ADJUSTMENT, -1, false, "|$C=1"},
        {25.0f, 1, false, "|$A=25.0|$C=1"},
        {25.0f, 1, true, "|$A=25.0|$C=1|$Q=12.3|$P=55.0|$L=1200"},
    };
    for (const auto& c : cases) {
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        if (c.device)
            db.set_adjustment_device(12.34f, 55.0f, 1200.0f);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", c.adjust, MAGI_NO_ADJUSTMENT, c.cflag, 0, 1))
            << cadexptest::seenText(harness);
        EXPECT_STREQ(db.flow_params(1), c.items) << c.adjust << " " << c.cflag;
        // The flow data shows -1 and 1 alike as "$C=1", but the settings keep the sign. It is
        // needed later: a negative value turns a beam's BO into "N".
        EXPECT_EQ(db.settings().cflag, c.cflag);
    }
}

// A Zunt Pelmo beam's model (pairs S and L) in a local folder, with the
// catalogue open and the pairs of a beam of it.
class MagiProductDbZunt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.withCatalogue());
        ASSERT_TRUE(models_.add(L"arvela_adevice_qik.qmd", cadexptest::modelWithParameters("Beam", {"S", "L"})));
    }
    TechData data_;
    adevicetest::LocalModelFolder models_;
    // P, D and LD are not parameters of the model made above. They still reach the flow data's
    // text, but must not show up in the key or the description.
    const std::vector<qa_propar> props_ = pairs({{"S", "A"}, {"L", "2400"}, {"P", "A"}, {"D", "1200"}, {"LD", "L2N"}});
};

// A Zunt Pelmo beam: no "$A" item, its value and the design case's WUK
// adjustment (or "A" for Boost) in the flow data's text; its value and the
// case follow the model's pairs (S, L) in its key and description.
TEST_F(MagiProductDbZunt, AZuntPelmoBeamCarriesItsValueAndDesignCase)
{
    // The key letters are M, N and B for the three cases. The longest keys here, such as
    // QIK/A-2400-A-2400-35.0-M-25.0, have 29 characters, one below the limit, so no message about
    // a shortened key is due and the test can demand an empty list of boxes.
    const struct {
        int16_t designcase;
        const char* damper;   // the "$D" value; null: the WUK adjustment of the case
        const char *keytail, *descriptiontail;
    } cases[] = {
        {0, nullptr, "-A-2400-35.0-M-25.0", " S=A L=2400 Min(35.0) (Min airflow) AQ(25.0)"},
        {1, nullptr, "-A-2400-35.0-N-25.0", " S=A L=2400 Min(35.0) (Normal airflow) AQ(25.0)"},
        // Boost's flow data differs from Normal's: its key differs too.
        {2, "A", "-A-2400-35.0-B-25.0", " S=A L=2400 Min(35.0) (Boost airflow) AQ(25.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designcase);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props_.data(), static_cast<int32_t>(props_.size()), "");
        db.set_design_case(c.designcase);
        db.set_zunt_pelmo_value(35.0f);
        tavtest::ModalUiHarness harness({IDOK});
        // The adjustment of 25 ends the key and the description, as "-25.0" and " AQ(25.0)", while
        // the flow data must not get an item for it.
        ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", "QIK/A-2400", "", "", 25.0f, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        char wuk[20];
        // The expected number comes from the same rule the product database uses, printed with one
        // decimal, so the test checks that the case reaches the rule and not what the rule works
        // out. Boost is the exception and has a fixed "A".
        std::snprintf(wuk, sizeof wuk, "%0.1f",
                      static_cast<double>(qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(c.designcase, 35.0f)));
        EXPECT_STREQ(db.flow_params(1),
                     (std::string("S=A|L=2400|P=A|D=1200|LD=L2N|$E=35.0|$D=") + (c.damper ? c.damper : wuk)).c_str());
        char key[40] = "";
        db.part_key(nullptr, 1, key, sizeof key);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        EXPECT_EQ(key, std::string("QIK/A-2400") + c.keytail) << db.part_description(1);
        const std::string description = db.part_description(1);
        ASSERT_GE(description.size(), std::strlen(c.descriptiontail));
        EXPECT_EQ(description.substr(description.size() - std::strlen(c.descriptiontail)), c.descriptiontail)
            << description;
    }
}

// A count beyond the pair slots is clamped: only the first 40 pairs are
// taken (the method call block's count is not trusted).
TEST_F(MagiProductDbRecords, PairsBeyondTheSlotsAreNotRead)
{
    // The vector really holds 45 pairs, so reading too many would put K40 and later ones in the
    // text and fail the comparison, instead of running past the end of the data.
    std::vector<qa_propar> many(MAGI_PART_PAIRS_MAX + 5);
    for (size_t i = 0; i < many.size(); ++i) {
        std::snprintf(many[i].key, sizeof many[i].key, "K%zu", i);
        std::strcpy(many[i].value, "1");
    }
    // A count of 45 is cut to the 40 slots and gives K0=1 to K39=1 joined with "|". A negative
    // count is taken as zero and gives an empty text.
    for (const int32_t count : {static_cast<int32_t>(many.size()), -3}) {
        SCOPED_TRACE(count);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(many.data(), count, "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        const std::string text = db.flow_params(1);
        const int taken = count < 0 ? 0 : MAGI_PART_PAIRS_MAX;
        std::string expected;
        for (int i = 0; i < taken; ++i)
            expected += (i ? "|K" : "K") + std::to_string(i) + "=1";
        EXPECT_EQ(text, expected);
    }
}

// The design case is chosen after setup (the Revit export asks for it
// then): the records follow the chosen case, not the one of setup.
TEST_F(MagiProductDbZunt, TheRecordsFollowACaseChosenAfterSetup)
{
    CMagiProductDb db(MAGI_EXPORT_REVIT);
    ASSERT_TRUE(db.open_file(nullptr, "44", true));
    db.set_properties(props_.data(), static_cast<int32_t>(props_.size()), "");
    db.set_zunt_pelmo_value(35.0f);
    // The normal case is in force while setup runs and is replaced below. If the parameter text or
    // the key were kept from setup, the key would end in "-N" and the flow data would hold the
    // adjustment of the normal case.
    db.set_design_case(MAGIDROP_CASE_NORMAL);
    tavtest::ModalUiHarness harness({IDOK});
    ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", "QIK/A-2400", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
        << cadexptest::seenText(harness);
    db.set_device_type(MAGI_DEVICE_BEAM);
    db.set_design_case(MAGIDROP_CASE_MIN);
    ASSERT_TRUE(db.create_products(nullptr)) << cadexptest::seenText(harness);
    char wuk[20];
    std::snprintf(wuk, sizeof wuk, "%0.1f",
                  static_cast<double>(qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(MAGIDROP_CASE_MIN, 35.0f)));
    EXPECT_EQ(std::string(db.flow_params(1)), std::string("S=A|L=2400|P=A|D=1200|LD=L2N|$E=35.0|$D=") + wuk);
    char key[40];
    db.part_key(nullptr, 1, key, sizeof key);
    // No adjustment is given here, so the design case is the last item of the key.
    EXPECT_STREQ(key, "QIK/A-2400-A-2400-35.0-M");
    TempQpd qpd(db);
    ASSERT_TRUE(qpd.ok());
    ASSERT_TRUE(qpd.has("JIW", key)) << key;
    const std::string description = qpd.text("JIW", key, 1562);
    EXPECT_NE(description.find(" Min(35.0) (Min airflow)"), std::string::npos) << description;
}

// In the user's language, the ids as they are.
TEST_F(MagiProductDbRecords, ALongKeyIsShownWithTheOneUsed)
{
    // 7 + 4 + 3 x 7 = 32 characters, 30 without the parentheses.
    const auto props = pairs({{"CE", "(1)"}, {"XA", "ABCDEF"}, {"XB", "ABCDEF"}, {"XC", "ABCDEF"}});
    // A model that has the four pairs as parameters.
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(
        models.add(L"arvela_adevice_mij.qmd", cadexptest::modelWithParameters("Diffuser", {"CE", "XA", "XB", "XC"})));
    const std::wstring folder = tavtest::binPath() + L"\\data\\";
    const std::string data(folder.begin(), folder.end());
    // The warning comes from the language database, so that has to be open before a language is
    // chosen. It belongs to the process and is released at the end of the test.
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    const struct {
        const char* language;
        const wchar_t* warning;
        const wchar_t* built;
        const wchar_t* used;
    } cases[] = {
        {"ENGLISH_BR", L"Built MagiCAD database id for product combination is longer than allowed.",
         L"Built id:", L"Used id:"},
        {"SUOMI", L"Tuoteyhdistelm\u00e4lle muodostettu MagiCAD-tietokantatunnus on sallittua pidempi.",
         L"Muodostettu tunnus:", L"K\u00e4ytetty tunnus:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        qlg_set_language(c.language);
        // The last message is remembered so as not to be repeated. The second language builds the
        // same long key, so the memory is cleared, or its message would not appear.
        magi_forget_key_message();
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
        // The harness starts after setup, so the single box counted below can only come from the
        // two part_key calls.
        tavtest::ModalUiHarness harness({IDOK});
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        db.part_key(nullptr, 1, key, sizeof key);  // the same message is not shown twice in a row
        ASSERT_EQ(harness.seen().size(), 1u);
        const std::wstring seen = harness.seen()[0].text;
        EXPECT_EQ(seen.find(c.warning), 0u) << cadexptest::seenText(harness);
        // Without its parentheses the key has exactly 30 characters, so the dashes are kept and no
        // "~" is needed. The key handed back must be the one the message calls used.
        EXPECT_NE(seen.find(std::wstring(c.used) + L"MIJ-100-1-ABCDEF-ABCDEF-ABCDEF"), std::wstring::npos)
            << cadexptest::seenText(harness);
        EXPECT_NE(seen.find(std::wstring(c.built) + L"MIJ-100-(1)-ABCDEF-ABCDEF-ABCDEF\r\n"), std::wstring::npos)
            << cadexptest::seenText(harness);
        EXPECT_STREQ(key, "MIJ-100-1-ABCDEF-ABCDEF-ABCDEF");
    }
    // Puts the language back before the texts are released, because the setting would reach into
    // later tests of the process.
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

TEST(MagiProductDbDamper, ShapeRulesOfTheInsertion)
{
    // Types 141 and 151 end up with exactly four values, the two sizes taken from the code, so
    // {151, 7, 1, 1, 9} loses its fifth. Type 180 has five and gets 0 where the last is missing.
    // Types 140, 150, 181, 182 and 183 pass unchanged. Refused are types 130 and 101, a 141 with a
    // single value, and a code that lacks a size or has one that is no number, such as A3.
    const struct {
        const char* code;
        std::vector<int16_t> shape, expected;  // expected empty: refused, shape untouched
    } cases[] = {
        {"DMP-600-300", {141, 7}, {141, 7, 600, 300}},
        {"DMP-600-300", {151, 7, 1, 1, 9}, {151, 7, 600, 300}},
        {"DMP-600-300", {180, 7, 0, 0, 45}, {180, 7, 600, 300, 45}},
        {"DMP-600-300", {180, 7}, {180, 7, 600, 300, 0}},
        {"DMP-600-300", {140, 7, 1}, {140, 7, 1}},
        {"DMP-600-300", {150, 7}, {150, 7}},
        {"DMP-600-300", {181, 7, 1, 2}, {181, 7, 1, 2}},
        {"DMP-600-300", {182, 7}, {182, 7}},
        {"DMP-600-300", {183, 7}, {183, 7}},
        {"DMP-600-300", {141}, {}},
        {"DMP-600-300", {130, 7}, {}},
        {"DMP-600-300", {101, 7}, {}},
        {"DMP-600", {141, 7}, {}},
        {"DMP-600-A3", {180, 7}, {}},
    };
    for (const auto& c : cases) {
        // The array has the full length because the function may add values: {180, 7} comes back
        // with five. The count goes in and out through the pointer.
        int16_t shape[MAGI_PRODUCTDB_SHAPE_MAX] = {};
        std::copy(c.shape.begin(), c.shape.end(), shape);
        int16_t count = static_cast<int16_t>(c.shape.size());
        const bool ok = magi_insertion_damper_shape(c.code, shape, &count);
        EXPECT_EQ(ok, !c.expected.empty()) << c.code << " " << c.shape[0];
        // A refusal must leave the values and the count as they were, so the comparison is then
        // made with the input.
        const std::vector<int16_t>& expected = ok ? c.expected : c.shape;
        EXPECT_EQ(std::vector<int16_t>(shape, shape + count), expected) << c.code << " " << c.shape[0];
    }
}

// Models of the test dampers (a product is set up only with its model).
bool addDamperModels(const adevicetest::LocalModelFolder& models)
{
    // Stops at the first model that cannot be added, so the caller's ASSERT fails before any
    // damper is set up.
    for (const wchar_t* family : {L"dmp", L"dmf", L"dmr", L"dmk", L"dmu", L"dmo", L"dmn"})
        if (!models.add(std::wstring(L"arvela_adevice_") + family + L".qmd",
                        cadexptest::modelWithParameters("Damper", {"SA"})))
            return false;
    return true;
}

TEST_F(MagiProductDbRecords, ADampersShapeAndDuctSizesReachItsRecords)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(addDamperModels(models));
    // The sizes of 1650 are the table's with 3677 added: 600 + 10 and 300 + 5 for DMP, 250 - 4 for
    // DMR, whose second size is 0 and stays 0 despite the 5. The shape takes its sizes from the
    // code and not from 1650: DMF-800-400 gets 800 and 400 in 1110, while its duct stays 600 by
    // 300.
    const struct {
        const char *cls, *code, *magiclass;
        std::vector<int16_t> shape;
        int16_t size1, size2;  // of 1650, after the 3677 correction
    } cases[] = {
        {"QEW", "DMP-600-300", "QEW", {141, 7, 600, 300}, 610, 305},
        {"QEW", "DMF-800-400", "QEW", {180, 7, 800, 400, 45}, 600, 300},
        {"QEJ", "DMR-250", "QEJ", {150, 250}, 246, 0},
        {"ZUV", "DMK-315", "JIN", {182, 315}, 315, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "37", true));
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, c.cls, "", "", c.code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        ASSERT_TRUE(db.create_products(nullptr)) << cadexptest::seenText(harness);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        const int16_t size1 = db.flowdata(1).duct.size1, size2 = db.flowdata(1).duct.size2;
        EXPECT_EQ(size1, c.size1);
        EXPECT_EQ(size2, c.size2);
        char family[100], key[40];
        db.family_key(family, sizeof family);
        db.part_key(nullptr, 1, key, sizeof key);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        const std::string fitted = magi_fit_key(family);
        ASSERT_TRUE(qpd.has(c.magiclass, fitted.c_str())) << family;
        ASSERT_TRUE(qpd.has(c.magiclass, key)) << key;
        // The family keeps the shape type, the product all its values.
        EXPECT_EQ(qpd.i16s(c.magiclass, fitted.c_str(), 1110), std::vector<int16_t>{c.shape[0]});
        EXPECT_EQ(qpd.i16s(c.magiclass, key, 1110), c.shape);
        EXPECT_EQ(qpd.i16(c.magiclass, key, 1650, 1), c.size1);
        EXPECT_EQ(qpd.i16(c.magiclass, key, 1650, 2), c.size2);
    }
}

// A damper whose catalogue gives no parameter text: its family key is the
// code's first field with the "SA" and "OP" pairs it has; another class
// keeps the product id alone.
TEST_F(MagiProductDbRecords, ADampersFamilyKeyTakesItsSizeAndOperation)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(addDamperModels(models));
    // SA comes before OP, and XX is ignored. A damper without either pair gets the bare id, DMR.
    // DMK has both pairs but is of class ZUV, to which the rule does not apply.
    const struct {
        const char *cls, *code;
        std::vector<std::pair<const char*, const char*>> props;
        const char* family;
    } cases[] = {
        {"QEW", "DMP-600-300", {{"SA", "2"}, {"XX", "1"}, {"OP", "M"}}, "DMP SA=2 OP=M"},
        {"QEW", "DMP-600-300", {{"OP", "M"}}, "DMP OP=M"},
        {"QEJ", "DMR-250", {{"SA", "4"}}, "DMR SA=4"},
        {"QEJ", "DMR-250", {}, "DMR"},
        {"ZUV", "DMK-315", {{"SA", "2"}, {"OP", "M"}}, "DMK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.family);
        const auto props = pairsOf(c.props);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, c.cls, "", "", c.code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        char family[100];
        db.family_key(family, sizeof family);
        EXPECT_STREQ(family, c.family);
    }
}

TEST_F(MagiProductDbRecords, ADamperWithoutAShapeMagiCadKnowsIsRefused)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(addDamperModels(models));
    // Four ways to have no usable shape: DMU's type 130 is not accepted, DMO's 1110 has one value
    // only, DMN has no 1110 at all, and DMP-600 lacks the second size in its code.
    for (const char* code : {"DMU-600-300", "DMO-600-300", "DMN-600-300", "DMP-600"}) {
        SCOPED_TRACE(code);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "38", true));
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_FALSE(db.setup(nullptr, "QEW", "", "", code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
        EXPECT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(cadexptest::seenText(harness).find("Flow damper shape is missing or isn't supported in MagiCAD"),
                  std::string::npos)
            << cadexptest::seenText(harness);
        // The file was open when setup failed, so an empty file here shows that a refused damper
        // leaves nothing behind, not even its model record.
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        EXPECT_TRUE(qpd.keys().empty());
    }
}

// A model that cannot be read ends the setup with a message, also where the
// model fetch stays silent: online without a model address. Offline, the
// fetch's own "Model not found" comes first.
TEST_F(MagiProductDbRecords, AModelThatCannotBeReadIsReported)
{
    // Online with an empty address there is one box, the reading error. Offline there are two, and
    // the reading error is the last, which is why the check looks at the last box. The message
    // names the model without ".qmd". The two rows use different names, so the second cannot be
    // answered from what was remembered of the first.
    const struct {
        uint16_t offline;
        const char* model;
        size_t boxes;
        const wchar_t* message;
    } cases[] = {{0, "NOSUCH_ONLINE.qmd", 1, L"Error in reading Pyrrin: NOSUCH_ONLINE"},
                 {1, "NOSUCH_OFFLINE.qmd", 2, L"Error in reading Pyrrin: NOSUCH_OFFLINE"}};
    const auto props = pairs({{"CE", "1"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        qa_env().offline = c.offline;
        qa_env().modelbaseurl[0] = '\0';
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "44", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        EXPECT_FALSE(
            db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", c.model, MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
        ASSERT_EQ(harness.seen().size(), c.boxes) << cadexptest::seenText(harness);
        EXPECT_EQ(harness.seen().back().text, c.message);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        EXPECT_TRUE(qpd.keys().empty());
    }
}

TEST(MagiProductDbHood, CodeFieldsAreReplacedAndRemoved)
{
    // Fields count from 0 and are parted by "-", "/" and "(" alike, so in MIW/E-2400-1200-400
    // field 3 is 1200. Replacing keeps the separators, also a closing parenthesis. Removing takes
    // one separator along, the one behind when the field is the first. An empty field counts as a
    // field, and a number past the last field changes nothing.
    const struct {
        const char* code;
        int n;
        const char* text;  // null: remove
        const char* expected;
    } cases[] = {
        {"HDQ-2400-1200", 1, "1800", "HDQ-1800-1200"},
        {"HDQ-2400-1200", 2, "900", "HDQ-2400-900"},
        {"HDQ-2400-1200", 2, nullptr, "HDQ-2400"},
        {"HDQ-2400-1200", 1, nullptr, "HDQ-1200"},
        {"HDQ-2400-1200", 0, nullptr, "2400-1200"},
        {"MIW/E-2400-1200-400", 3, nullptr, "MIW/E-2400-400"},
        {"MIW/E-2400(1200)", 3, "900", "MIW/E-2400(900)"},
        {"HDQ-2400-1200", 3, nullptr, "HDQ-2400-1200"},
        {"HDQ-2400-1200", 5, "7", "HDQ-2400-1200"},
        {"HDQ--1200", 1, "5", "HDQ-5-1200"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magi_code_field(c.code, c.n, c.text), c.expected) << c.code << " " << c.n;
}

// A hood of an exhaust part (JIZ), a supply part and a capture part (QIW):
// in the keys the width field goes, the capture part takes the capture
// length and count; the descriptions keep the code. The hood's other pairs
// are in neither.
TEST(MagiProductDbHood, HoodKeysChangeTheirCodeFields)
{
    TechData data(kHoodExhaust + kHoodSupply);
    // The catalogue is not needed for hoods, so opening the technical database is enough.
    ASSERT_TRUE(data.ok());
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_hood_collar.qmd", cadexptest::modelWithParameters("Collar", {"L"})));
    const auto props = pairs({{"L", "2400"}, {"W", "1200"}});
    // From HDQ-2400-1200 the width 1200 is dropped. The capture length then replaces 2400, unless
    // it is 0, and a count above 1 is added at the end: 1800 and 2 give HDQ-1800-2, 1800 and 1
    // give HDQ-1800, 0 and 3 give HDQ-2400-3.
    const struct {
        float length;
        int16_t count;
        const char* capturekey;
    } cases[] = {
        {1800, 2, "HDQ-1800-2"},
        {1800, 1, "HDQ-1800"},
        {0, 3, "HDQ-2400-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capturekey);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "42", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        db.set_capture(c.length, c.count);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.create_hood_products(nullptr, "JIZ", "QIW", "QIW", "HDQ-2400-1200", 120.0f))
            << cadexptest::seenText(harness);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        char keys[3][40];
        for (int part = 1; part <= 3; ++part) {
            db.part_key(nullptr, part, keys[part - 1], sizeof keys[0]);
            EXPECT_EQ(db.part_description(part), "HDQ-2400-1200") << part;
        }
        // The exhaust and the supply part share one key. They do not collide, since one is stored
        // under QUN and the other under MEZ.
        EXPECT_STREQ(keys[0], "HDQ-2400");
        EXPECT_STREQ(keys[1], "HDQ-2400");
        EXPECT_STREQ(keys[2], c.capturekey);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        EXPECT_TRUE(qpd.has("QUN", keys[0]));
        EXPECT_TRUE(qpd.has("MEZ", keys[1]));
        EXPECT_TRUE(qpd.has("MEZ", keys[2]));
        EXPECT_EQ(qpd.text("MEZ", keys[2], 1562), "HDQ-2400-1200");
        // The hood families carry their nine values of 1221.
        char family[100];
        db.family_key(family, sizeof family);
        // One family key serves both classes, so a hood has two family records, and each needs the
        // nine values. The count is asserted first, because the copy takes 36 bytes whatever is
        // stored.
        for (const char* cls : {"QUN", "MEZ"}) {
            uint16_t n = 0;
            const std::string values = qpd.bytes(cls, family, 1221, &n);
            ASSERT_EQ(n, 9) << cls << " " << family;
            std::vector<int32_t> got(9);
            std::memcpy(got.data(), values.data(), 9 * sizeof(int32_t));
            EXPECT_EQ(got, (std::vector<int32_t>{101001, 101002, 102101, 103008, 104002, 108001, 109001, 110001,
                                                 115002}));
        }
    }
}

TEST(MagiProductDbHood, TwoExhaustCollarsHalveTheAirflows)
{
    qpca_flowdatatype fd{};
    // The fields are type, two sizes, lowest and highest airflow, lowest and highest pressure. The
    // airflows are halved for two collars; the checks below cover each place that holds one: the
    // duct's range, the adjustment point, the second column of the damper table and the flow
    // points.
    fd.duct = {10, 125, 0, 40, 200, 10, 200};
    fd.nduct = 1;
    fd.adjpoint[0] = 100;
    fd.adjpoint[1] = 50;
    fd.nadjpoint = 1;
    fd.dampertable[0][0] = 20;
    fd.dampertable[0][1] = 80;
    fd.dampertable[1][1] = 60;
    fd.ndamper = 2;
    fd.points[0].qv = 40;
    fd.points[1].qv = 200;
    fd.npoints = 2;
    fd.dpexponent = 2;
    magi_share_collar_airflow(&fd, 2);
    const float qvmin = fd.duct.qvmin, qvmax = fd.duct.qvmax, ref = fd.adjpoint[0], pressure = fd.adjpoint[1];
    EXPECT_FLOAT_EQ(qvmin, 20);
    EXPECT_FLOAT_EQ(qvmax, 100);
    EXPECT_FLOAT_EQ(ref, 50);
    EXPECT_FLOAT_EQ(pressure, 50);  // pressures stay
    const float row0 = fd.dampertable[0][1], row1 = fd.dampertable[1][1], position = fd.dampertable[0][0];
    EXPECT_FLOAT_EQ(row0, 40);
    EXPECT_FLOAT_EQ(row1, 30);
    // The first column of the damper table is a position and not an airflow, so it must stay 20.
    EXPECT_FLOAT_EQ(position, 20);
    const float p0 = fd.points[0].qv, p1 = fd.points[1].qv;
    EXPECT_FLOAT_EQ(p0, 20);
    EXPECT_FLOAT_EQ(p1, 100);
}

// A hood's special pairs lead its parts' descriptions: the exhaust part
// (JIZ) EC, ED and NB, the supply part (QIW) SC and SD; an accessory of the
// product stands for a missing pair with "Y".
TEST(MagiProductDbHood, SpecialPairsOfTheHoodsParts)
{
    TechData data(kHoodExhaust + kHoodSupply);
    ASSERT_TRUE(data.ok());
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_hood_collar.qmd", cadexptest::modelWithParameters("Collar", {"L"})));
    // A pair that is given wins over the accessory of the same name: with ED=N and the accessory
    // ED the text says ED=N and not ED=Y. The items come in the order of the rule, not of the
    // list. L is not a special pair and stays out of the descriptions.
    const struct {
        const char* accessories;
        std::vector<std::pair<const char*, const char*>> props;
        const char *exhaust, *supply;
    } cases[] = {
        {"", {{"L", "2400"}, {"EC", "1"}, {"SC", "1"}}, "HDQ-2400-1200 EC=1", "HDQ-2400-1200 SC=1"},
        {"ED;NB;SD", {{"L", "2400"}, {"EC", "1"}, {"SC", "1"}}, "HDQ-2400-1200 EC=1 ED=Y NB=Y",
         "HDQ-2400-1200 SC=1 SD=Y"},
        {"ED;SD", {{"L", "2400"}, {"ED", "N"}, {"SD", "K"}}, "HDQ-2400-1200 ED=N", "HDQ-2400-1200 SD=K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exhaust);
        const auto props = pairsOf(c.props);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "45", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), c.accessories);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.create_hood_products(nullptr, "JIZ", "QIW", "", "HDQ-2400-1200", 0.0f))
            << cadexptest::seenText(harness);
        EXPECT_EQ(db.part_description(1), c.exhaust);
        EXPECT_EQ(db.part_description(2), c.supply);
    }
}

// End to end: the exhaust part of a hood with "EC" collars is written with
// its airflow range shared by them, and its parameter text ends with the
// collar's duct size.
TEST(MagiProductDbHood, TheWrittenExhaustPartIsOneCollarsShare)
{
    TechData data(kHoodExhaust);
    ASSERT_TRUE(data.ok());
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_hood_collar.qmd", cadexptest::modelWithParameters("Collar", {"L"})));
    // The range written without an "EC" pair, then the share of each count.
    const struct {
        const char* collars;   // null: no "EC" pair
        float share;
    } cases[] = {{nullptr, 1}, {"1", 1}, {"2", 2}, {"3", 3}};
    float whole[2] = {0, 0};
    // The row without a pair has to come first: it stores the undivided range that the later rows
    // are measured against. A range of 50 to 150, for example, would be expected as 25 to 75 for
    // two collars.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collars ? c.collars : "none");
        // Not const, because the EC pair is added to it in the rows that have one.
        auto props = pairs({{"L", "2400"}});
        if (c.collars) {
            const auto ec = pairs({{"EC", c.collars}});
            props.push_back(ec[0]);
        }
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "43", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.create_hood_products(nullptr, "JIZ", "", "", "HDQ-2400-1200", 0.0f))
            << cadexptest::seenText(harness);
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        const std::string duct = qpd.bytes("QUN", key, 1650);
        ASSERT_GE(duct.size(), 22u) << key;
        int16_t size1 = 0;
        float qvmin = 0, qvmax = 0;
        // The fields are copied out of the stored item by their offsets: the type at 0, the sizes
        // at 2 and 4, then the floats from 6 on. The floats are not aligned there, so memcpy is
        // used and not a cast.
        std::memcpy(&size1, duct.data() + 2, sizeof size1);
        std::memcpy(&qvmin, duct.data() + 6, sizeof qvmin);
        std::memcpy(&qvmax, duct.data() + 10, sizeof qvmax);
        EXPECT_EQ(size1, 200);
        if (!c.collars) {
            ASSERT_GT(qvmax, qvmin);
            whole[0] = qvmin;
            whole[1] = qvmax;
        }
        EXPECT_NEAR(qvmin, whole[0] / c.share, 1e-3);
        EXPECT_NEAR(qvmax, whole[1] / c.share, 1e-3);
        const std::string params = qpd.text("QUN", key, 1507);
        ASSERT_GE(params.size(), 7u);
        // The item carries the first duct size of 1650, and it must be the last one in the text;
        // "CND=200" is seven characters long.
        EXPECT_EQ(params.substr(params.size() - 7), "CND=200") << params;
    }
}

TEST(MagiProductDbHood, TheCapturePartIsMadeUpFromItsAirflow)
{
    // The airflow goes with the square root of the pressure, and the range covers pressures from
    // 10 to 200. The lower end is rounded down to a full ten and the upper end up to a full
    // hundred. HOD is given a pressure of 60, QIN and QAW one of 140.
    const struct {
        const char* code;
        float airflow, pressure, qvmin, qvmax;
    } cases[] = {
        // 120 x sqrt(10 / 60) = 49.0 down to 40, 120 x sqrt(200 / 60) = 219.1 up to 300
        {"HOD-1200", 120, 60, 40, 300},
        // 120 x sqrt(10 / 140) = 32.1 down to 30, 120 x sqrt(200 / 140) = 143.4 up to 200
        {"QIN-1200", 120, 140, 30, 200},
        {"QAW-800", 120, 140, 30, 200},
    };
    for (const auto& c : cases) {
        qpca_flowdatatype fd;
        // The bytes are filled with a pattern, so a field the function does not set would show as
        // nonsense and not as a harmless zero. This matters for the counts, above all the 0 flow
        // points.
        std::memset(&fd, 0x55, sizeof fd);
        magi_capture_flowdata(c.code, c.airflow, &fd);
        const float ref = fd.adjpoint[0], pressure = fd.adjpoint[1], qvmin = fd.duct.qvmin, qvmax = fd.duct.qvmax;
        const float dpmin = fd.duct.dpmin, dpmax = fd.duct.dpmax;
        EXPECT_FLOAT_EQ(ref, c.airflow) << c.code;
        EXPECT_FLOAT_EQ(pressure, c.pressure) << c.code;
        EXPECT_FLOAT_EQ(qvmin, c.qvmin) << c.code;
        EXPECT_FLOAT_EQ(qvmax, c.qvmax) << c.code;
        EXPECT_FLOAT_EQ(dpmin, 10) << c.code;
        EXPECT_FLOAT_EQ(dpmax, 200) << c.code;
        const int type = fd.duct.type, size = fd.duct.size1, adjpoints = fd.nadjpoint, points = fd.npoints;
        EXPECT_EQ(type, 10);
        EXPECT_EQ(size, 160);
        EXPECT_EQ(adjpoints, 1);
        EXPECT_EQ(points, 0);
    }
}

TEST_F(MagiProductDbRecords, WarningsCoilTypeAndLowestPressure)
{
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
    char text[300] = "x";
    EXPECT_FALSE(db.connection_warning(text, sizeof text));  // one connection
    EXPECT_STREQ(text, "");
    EXPECT_GT(db.min_total_pressure(30.0f), 0.0f);
    // The value is that of the pressure rule applied to the first part's flow data. An object that
    // was never set up has no flow data and must answer 0, as checked at the end.
    EXPECT_FLOAT_EQ(db.min_total_pressure(30.0f), qpca_dptotmin(&db.flowdata(1), 30.0f));
    const std::string before = db.params(1);
    db.set_device_type(MAGI_DEVICE_HEATING);
    db.append_coil_type();
    EXPECT_EQ(std::string(db.params(1)), before + ";PCT=H");
    CMagiProductDb empty(MAGI_EXPORT_INSERTION);
    EXPECT_EQ(empty.min_total_pressure(30.0f), 0.0f);
}

// The coil type item appended to a beam's model parameters by device type.
TEST_F(MagiProductDbRecords, TheCoilTypeFollowsTheDeviceType)
{
    const struct {
        int16_t devicetype;
        const char* item;
    } cases[] = {{MAGI_DEVICE_COOLING, ";PCT=C"}, {MAGI_DEVICE_HEATING, ";PCT=H"}, {MAGI_DEVICE_BEAM, ";PCT=0"},
                 {MAGI_DEVICE_AIR, ""}};
    // Each row needs its own object, since the item is appended to the text and a second call on
    // the same object would add to the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devicetype);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(
            db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
        const std::string before = db.params(1);
        db.set_device_type(c.devicetype);
        db.append_coil_type();
        EXPECT_EQ(std::string(db.params(1)), before + c.item);
    }
}

// Warning 24126 needs several connections and a pressure exponent more
// than 0.05 away from 2.
TEST(MagiProductDbWarning, SeveralConnectionsWithAnotherExponentWarn)
{
    // The limit is tested from both sides: 2.04 and 1.96 are 0.04 away and give no warning, 2.06
    // is 0.06 away and does. With a single connection even 1.8 stays silent.
    const struct {
        int connections;
        const char* exponent;
        bool warned;
    } cases[] = {
        {1, "1.8", false}, {2, "1.8", true}, {2, "2.04", false}, {2, "1.96", false}, {3, "2.06", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.connections) + " " + c.exponent);
        cadexptest::Folders folders(tavtest::binPath() + L"\\data");
        cadexptest::ProcessDatabase techdb("\n[MEZ MIJ-*]\n1122 = " + std::to_string(c.connections) + "\n1306 = " +
                                           c.exponent + "\n1302 = 3.0\n1650 = {20, 100, 0, 15, 60, 10, 150}\n"
                                           "1652 = {20, 30, 109.8}, {50, 40, 60}, {100, 40, 25}\n");
        ASSERT_TRUE(techdb.ok()) << techdb.message();
        ASSERT_TRUE(cadexptest::openSampleCatalogue());
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        EXPECT_EQ(db.settings().multiconnection != 0, c.connections > 1);
        EXPECT_NEAR(db.flowdata(1).dpexponent, std::stof(c.exponent), 1e-4);
        // Filled beforehand to show that the text is cleared when there is nothing to warn about.
        char text[300] = "x";
        EXPECT_EQ(db.connection_warning(text, sizeof text), c.warned);
        EXPECT_STREQ(text, c.warned ? "Warning: Device pressure might be slightly incorrect in MagiCAD when multiple "
                                      "connections exists."
                                    : "");
        // The next row brings another technical table, so what was opened from this one is closed
        // first.
        duv_close();
    }
}

// The sample beam JEN with both circuits (TC=W) or none (TC=N), inserted
// as a cooling beam, a cooling device or a heating device: the circuits'
// items and points on its product record, as the water rules give them.
TEST(MagiProductDbWater, ABeamsCircuitsGoByItsDeviceType)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    const char code[] = "JEN/A-125-2400";
    // A beam keeps each circuit apart: item 1648 with point 1632 and exponent 1367 for cooling,
    // item 1649 with point 1631 for heating. Inserted as a cooling or a heating device it has one
    // circuit, whose point goes to 1651, and the attributes of the other circuit and the duct's
    // 1650 must be missing. Without circuits just the air side is left.
    const struct {
        const char* tc;
        int16_t devicetype;
        const char* magiclass;
        std::vector<int> present, absent;
        const char* sides;  // the dialog's water sides
    } cases[] = {
        {"W", MAGI_DEVICE_BEAM, "JIW", {1648, 1632, 1367, 1649, 1631}, {}, "kh"},
        {"W", MAGI_DEVICE_COOLING, "QOZ", {1648, 1651}, {1649, 1632, 1631, 1367, 1366, 1650}, "kh"},
        {"W", MAGI_DEVICE_HEATING, "QOZ", {1649, 1651}, {1648, 1632, 1631, 1367, 1366, 1650}, "kh"},
        {"N", MAGI_DEVICE_BEAM, "JIW", {1650}, {1648, 1632, 1367, 1649, 1631, 1366}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.devicetype));
        const auto props = pairs({{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", c.tc}});
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "39", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(harness);
        EXPECT_EQ(db.coil().kind, MAGI_COIL_BEAM);
        magidrop_flags flags{};
        // Asked before the device type is changed, so the flags show the sides the product itself
        // has: both for TC=W, even in the rows that go on to write a single one.
        db.dialog_flags(&flags, 0, false);
        EXPECT_EQ(std::string(flags.cooling ? "k" : "") + (flags.heating ? "h" : ""), c.sides);
        db.set_device_type(c.devicetype);
        ASSERT_TRUE(db.create_products(nullptr)) << cadexptest::seenText(harness);
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        ASSERT_TRUE(qpd.has(c.magiclass, key)) << key;
        for (int attribute : c.present)
            EXPECT_NE(qpd.bytes(c.magiclass, key, attribute), "") << attribute;
        for (int attribute : c.absent)
            EXPECT_EQ(qpd.bytes(c.magiclass, key, attribute), "") << attribute;
        if (c.tc[0] == 'N')
            continue;
        // The values are those of the beam rule at the code's length.
        const std::string partext = std::string("S=A|D=125|L=2400|TC=") + c.tc;
        magi_water_coil coil;
        ASSERT_TRUE(magi_water_coil_read(&coil, "NEJ", code, partext.c_str()));
        for (const int side : {MAGI_WATER_COOLING, MAGI_WATER_HEATING}) {
            const bool cooling = side == MAGI_WATER_COOLING;
            // A cooling or heating device wrote one side, so the other has nothing to be compared
            // with.
            if ((c.devicetype == MAGI_DEVICE_COOLING && !cooling) || (c.devicetype == MAGI_DEVICE_HEATING && cooling))
                continue;
            magi_water_item item{};
            magi_water_point point{};
            double exponent = 0;
            ASSERT_TRUE(magi_water_beam_point(&coil, 2400, side, &item, &point, &exponent));
            const std::string stored = qpd.bytes(c.magiclass, key, cooling ? 1648 : 1649);
            // The stored item is compared byte by byte with the structure, so the structure's
            // layout must be the one used in the file. The substr cuts off the padding of bytes().
            EXPECT_EQ(stored.substr(0, sizeof item), std::string(reinterpret_cast<const char*>(&item), sizeof item));
            // The same point is looked for in three places: 1632 or 1631 for the two sides of a
            // beam, 1651 for a device of one side.
            const int pointattribute = c.devicetype == MAGI_DEVICE_BEAM ? (cooling ? 1632 : 1631) : 1651;
            EXPECT_EQ(qpd.bytes(c.magiclass, key, pointattribute).substr(0, sizeof point),
                      std::string(reinterpret_cast<const char*>(&point), sizeof point));
            if (c.devicetype == MAGI_DEVICE_BEAM && cooling) {
                float stored_n = 0;
                std::memcpy(&stored_n, qpd.bytes(c.magiclass, key, 1367).data(), sizeof stored_n);
                EXPECT_NEAR(stored_n, exponent, 1e-4);
                EXPECT_NEAR(stored_n, 1.75, 1e-4);
            }
        }
    }
}

// The sample beam QOK, whose family has search-code formats (id
// "QOK/<S>-<D>-<L>", name "QOK <S>-<D>-<L>"): its key and description hold
// the search codes and list only the pairs these do not hold.
TEST(MagiProductDbSearchCodes, KeysAndDescriptionsTakeTheSearchCodes)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_adevice_qok.qmd", cadexptest::modelWithParameters("Beam", {"S", "D", "L", "XA"})));
    // The codes already contain S, D and L, so these are not repeated, unlike with JEN, whose key
    // lists them again after its code. TC is not a parameter of the model but is still listed, and
    // it comes before XA although it was given after it.
    const struct {
        std::vector<std::pair<const char*, const char*>> props;
        const char *key, *description;
    } cases[] = {
        {{{"S", "A"}, {"D", "125"}, {"L", "2400"}}, "QOK/A-125-2400", "QOK A-125-2400"},
        // A pair the model has and the codes do not, and a selected one (TC).
        {{{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"XA", "7"}, {"TC", "W"}},
         "QOK/A-125-2400-W-7",
         "QOK A-125-2400 TC=W XA=7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<qa_propar> props;
        for (const auto& pair : c.props)
            props.push_back(pairs({pair})[0]);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "40", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        ASSERT_TRUE(createBeam(db, "QOK/A-125-2400"));
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        EXPECT_STREQ(key, c.key);
        EXPECT_EQ(db.part_description(1), c.description);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        ASSERT_TRUE(qpd.has("JIW", key));
        EXPECT_EQ(qpd.text("JIW", key, 1562), c.description);
    }
}

// The sample beam JEN with a custom nozzle: the nozzle's size ends its key
// and the nozzle its description; a nozzle that is not there adds nothing.
TEST(MagiProductDbNozzle, ABeamsCustomNozzleEndsItsKeyAndDescription)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    const auto props = pairs({{"S", "A"}, {"D", "125"}, {"L", "2400"}});
    // Filled in by the first row, which has no nozzle. The other rows are compared with these
    // texts plus a tail, so that row has to stay first.
    std::string plainKey, plainDescription;
    // The flag decides and not the fields: the second row has a full nozzle marked as not present
    // and adds nothing. The size goes to the end of the key with no dash in front. With one
    // decimal 8.25 lies halfway and comes out as 8.2.
    const struct {
        int16_t present;
        const char *name, *type;
        int16_t count;
        float size;
        const char *keytail, *descriptiontail;
    } cases[] = {
        {0, "", "", 0, 0.0f, "", ""},
        {0, "A", "A-C", 40, 12.5f, "", ""},
        {1, "A", "A-C", 40, 12.5f, "12.5", " Nozzle: A (A-C) / 40 pcs / 12.5 mm"},
        // Fields as the row holds them: a name of five characters, a type of nine.
        {1, "ABCDEFG", "ABCDE-FGHIJK", 7, 8.25f, "8.2", " Nozzle: ABCDE (ABCDE-FGH) / 7 pcs / 8.2 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.present) + c.name);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "41", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        db.set_nozzle(c.present, c.name, c.type, c.count, c.size);
        ASSERT_TRUE(createBeam(db, "JEN/A-125-2400"));
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        const std::string description = db.part_description(1);
        if (plainKey.empty()) {
            plainKey = key;
            plainDescription = description;
            // Makes sure the size found at the end of a later key comes from the nozzle and was
            // not there before.
            ASSERT_EQ(plainKey.find("12.5"), std::string::npos);
        }
        EXPECT_EQ(key, plainKey + c.keytail);
        EXPECT_EQ(description, plainDescription + c.descriptiontail);
        TempQpd qpd(db);
        ASSERT_TRUE(qpd.ok());
        ASSERT_TRUE(qpd.has("JIW", key)) << key;
        EXPECT_EQ(qpd.text("JIW", key, 1562), description);
    }
}

// Plenum codes without a search code in the key: "ZAW" and "MAQ" cut after
// their second "-" (unless a "(" comes first), "MAQ" then with its "AT" and
// "OM" values; the description keeps the whole code. Set up in panel mode,
// which needs no flow data.
TEST_F(MagiProductDbRecords, APlenumsCodeIsCutInTheKey)
{
    adevicetest::LocalModelFolder models;
    const auto plenumPairs = pairs({{"OM", "2"}, {"XX", "5"}, {"AT", "K"}});
    // MAQ-200-300-X(AB) is cut to MAQ-200 and then gets K for AT and 2 for OM, in that order
    // though OM was given first; XX is ignored. ZAW is cut but gets no values. In ZAW(20)-300-X
    // the parenthesis comes before the second dash, so nothing is cut. NUX is not under the rule.
    const struct {
        const char *plenum, *key, *description;
    } cases[] = {
        {"MAQ-200-300-X(AB)", "TST-100+MAQ-200-K-2", "TST-100+MAQ-200-300-X(AB)-K-2"},
        {"ZAW-200-300-X", "TST-100+ZAW-200", "TST-100+ZAW-200-300-X"},
        {"ZAW(20)-300-X", "TST-100+ZAW(20)-300-X", "TST-100+ZAW(20)-300-X"},
        {"NUX-200-300-X", "TST-100+NUX-200-300-X", "TST-100+NUX-200-300-X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plenum);
        // The model of a product on a plenum is named after both, the plenum by the first three
        // letters of its code, for example arvela_adevice_tst_MAQ.qmd.
        const std::string model = std::string("arvela_adevice_tst_") + std::string(c.plenum, 3) + ".qmd";
        ASSERT_TRUE(models.add(std::wstring(model.begin(), model.end()), "rec 00 0\ni32 1204 2019080\n"));
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_plenum_properties(plenumPairs.data(), static_cast<int32_t>(plenumPairs.size()));
        // Has to be set before setup, since TST has no section in the fixture's table and setup
        // would otherwise look for its flow data.
        db.set_panel_mode(true);
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "MEZ", "", "", "TST-100", c.plenum, "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0,
                             0, 1))
            << cadexptest::seenText(harness);
        char key[40];
        db.part_key(nullptr, 1, key, sizeof key);
        EXPECT_STREQ(key, c.key);
        EXPECT_EQ(db.part_description(1), c.description);
    }
}

// One product and what the dialog should be told about it. The expected flags are written as one
// string of letters, so a flag too many fails the comparison just as a missing one does.
struct FlagsCase {
    const char* name;
    const char* cls;
    std::vector<std::pair<const char*, const char*>> props;
    int32_t hoodflags;
    bool hood, panel, cooling;
    const char* expected; // installations C W F S, beam, passive, panel, parts, fixed, air, cooling
    float exhaustmin, exhaustmax;
};

std::string flagLetters(const magidrop_flags& f)
{
    // The letters come in the fixed order of this list, so the expected strings have to be written
    // in the same order: "CWecxa" and not "CWxeca". Small letters mark the parts and connections,
    // k and h the cooling and heating side.
    std::string s;
    const std::pair<bool, char> letters[] = {{f.ceiling, 'C'}, {f.wall, 'W'}, {f.floor, 'F'}, {f.sill, 'S'},
                                             {f.beam, 'B'}, {f.passive, 'P'}, {f.panel, 'L'}, {f.exhaust, 'e'},
                                             {f.supply, 's'}, {f.capture, 'c'}, {f.fixedairflow, 'x'},
                                             {f.airconnection, 'a'}, {f.cooling, 'k'}, {f.heating, 'h'}};
    for (const auto& l : letters) {
        if (l.first) {
            s += l.second;
        }
    }
    return s;
}

TEST_F(MagiProductDbRecords, DialogFlagsFollowTheProduct)
{
    // MIJ has the codes CE and WA under MEZ and gives C and W. Under QUN it has none, and then all
    // four places are offered. With two exhaust collars the range is that of the whole hood, 2 x
    // 15 = 30 to 2 x 60 = 120, the reverse of the share written to the exhaust part's record.
    const FlagsCase cases[] = {
        {"diffuser with ceiling and wall codes", "MEZ", {}, 0, false, false, false, "CWa", 0.0f, 0.0f},
        {"product without installation codes", "QUN", {}, 0, false, false, false, "CWFSa", 0.0f, 0.0f},
        {"panel mode with a duct and cooling", "MEZ", {}, 0, false, true, true, "CWLak", 0.0f, 0.0f},
        // 1650 gives 15 to 60 l/s per collar.
        {"hood parts, two exhaust collars, fixed", "MEZ", {{"EC", "2"}}, 5, true, false, false, "CWecxa", 30.0f,
         120.0f},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qa_propar> props;
        for (const auto& pair : c.props) {
            const auto one = pairs({pair});
            props.push_back(one[0]);
        }
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        ASSERT_TRUE(db.setup(nullptr, c.cls, "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1));
        // Panel mode and the coil sides are set after setup, so that dialog_flags is seen to
        // follow the current state of the object.
        db.set_panel_mode(c.panel);
        db.set_coil_sides(c.cooling, false);
        magidrop_flags f{};
        // Set to true on purpose: the call has to clear the flag for a product that is no Zunt
        // beam, and not just leave it as it was.
        f.zunt = true;
        db.dialog_flags(&f, c.hoodflags, c.hood);
        EXPECT_EQ(flagLetters(f), c.expected);
        EXPECT_FALSE(f.zunt);
        EXPECT_FLOAT_EQ(f.exhaustmin, c.exhaustmin);
        EXPECT_FLOAT_EQ(f.exhaustmax, c.exhaustmax);
        EXPECT_FLOAT_EQ(f.supplymax, 0.0f);
    }
}

} // namespace

// A chilled beam's special pairs lead its key and description in their
// order (FD, BO, LV, CE, TC, WD; BO is "N" when the "$C" value is negative),
// the other pairs follow, and its adjustment ends both; a pair the product
// lacks adds nothing.
TEST(MagiProductDbSpecialPairs, ABeamsSpecialPairsLeadItsKeyAndDescription)
{
    TechData data;
    ASSERT_TRUE(data.withCatalogue());
    // The special pairs come first in the rule's order, FD, BO, TC, though the list gives them as
    // TC, BO, FD. In the second row the negative flag turns BO=Y into N, while the flow data gets
    // "$C=1" after the adjustment. The last row has none of these pairs and no adjustment, so just
    // S, D and L are left.
    const struct {
        int16_t cflag;
        std::vector<std::pair<const char*, const char*>> props;
        float adjust;
        const char *keyitems, *descriptionitems, *flowtail;
    } cases[] = {
        {0, {{"S", "A"}, {"D", "125"}, {"TC", "W"}, {"L", "2400"}, {"BO", "Y"}, {"FD", "2"}}, 25.0f,
         "-2-Y-W-A-125-2400-25.0", " FD=2 BO=Y TC=W S=A D=125 L=2400 AQ(25.0)", "|$A=25.0"},
        {-1, {{"S", "A"}, {"D", "125"}, {"TC", "W"}, {"L", "2400"}, {"BO", "Y"}, {"FD", "2"}}, 25.0f,
         "-2-N-W-A-125-2400-25.0", " FD=2 BO=N TC=W S=A D=125 L=2400 AQ(25.0)", "|$A=25.0|$C=1"},
        {0, {{"S", "A"}, {"D", "125"}, {"L", "2400"}}, MAGI_NO_ADJUSTMENT, "-A-125-2400", " S=A D=125 L=2400", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyitems) + " " + std::to_string(c.cflag));
        const auto props = pairsOf(c.props);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", "JEN/A-125-2400", "", "", c.adjust, MAGI_NO_ADJUSTMENT, c.cflag,
                             0, 1))
            << cadexptest::seenText(harness);
        const std::string flow = db.flow_params(1);
        EXPECT_EQ(flow.substr(flow.size() - std::strlen(c.flowtail)), c.flowtail) << flow;
        const std::string built = std::string("JEN/A-125-2400") + c.keyitems;
        char key[40] = "";
        db.part_key(nullptr, 1, key, sizeof key);
        // With the special pairs the built key has 14 + 22 = 36 characters. It has no parentheses,
        // and without its nine dashes it is down to 27: JEN/A12524002YWA125240025.0. The last row
        // builds 25 characters and is used unchanged.
        EXPECT_EQ(key, magi_fit_key(built));
        // The message is demanded only where the built key is over the limit, and it must show
        // that key in full, not the shortened one.
        if (built.size() > MAGI_PRODUCT_KEY_MAX) {
            EXPECT_NE(cadexptest::seenText(harness).find("Built id:" + built + "\r\n"), std::string::npos)
                << cadexptest::seenText(harness);
        }
        const std::string name = db.flowdata(1).name;
        ASSERT_FALSE(name.empty());
        // The description starts with the name held in the flow data and is not shortened, so it
        // still tells the pairs apart where the key had to drop its dashes.
        EXPECT_EQ(db.part_description(1), name + c.descriptionitems);
    }
}
