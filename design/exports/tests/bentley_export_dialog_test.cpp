// The Bentley export of one product through its settings dialog, against
// our stand-in of TavBentley, which writes the record it is given beside
// itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "beams/qpbe_code.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dsg_host_harness.h"
#include "entry/dsg_entry.h"
#include "exports/bentley_export.h"
#include "exports/bentley_link.h"
#include "exports/bentley_settings_dlg.h"
#include "exports/exports_ids.h"
#include "tavqtd_test_support.h"
#include "units/qa_units.h"
#include "varbuf/qa_propar.h"

namespace {

// A grille of class QEW with a 400 x 200 duct, and the beam of the
// candidate tests.
const char kExportData[] = R"([QEW GRL/*]
1110 = 600, 7
1513 = "grille"
1650 = {10, 400, 200, 20, 100, 5, 80}
1653 = {30, 7.2, 40 42 44 46 44 40 36 30},
       {60, 28.8, 50 52 54 56 54 50 46 40}
[NEJ MOJ/*]
1110 = 600, 1, 100, 50
1513 = "beam"
)";

// The folder of the running test program, which is also where bentley_link looks for the module
// when no folder is set.
std::wstring recordFile()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file = path;
    return file.substr(0, file.find_last_of(L"\\/") + 1) + L"bentley_record.bin";
}

// The record the stand-in wrote; false when it wrote none.
bool writtenRecord(bentley_exporttype* record)
{
    FILE* f = _wfopen(recordFile().c_str(), L"rb");
    if (!f)
        return false;
    // A file shorter than the record counts as none, so a test never compares half-filled fields.
    const size_t n = std::fread(record, 1, sizeof *record, f);
    std::fclose(f);
    return n == sizeof *record;
}

// Gives each test its own technical database and an empty block, and clears what the process keeps
// between exports: the candidates, the bound module, the settings and the record file.
class BentleyExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.message();
        // The numbers typed into the dialog are then millimetres, as the expected record values
        // are.
        unit_set_system("SI");
        bentley_candidates_forget();
        // Lets go of a module bound by an earlier test and returns to the program's folder.
        bentley_link_folder(nullptr);
        handle = db.handle();
        // A lambda can become a plain function pointer only without captures, which is why handle
        // is a static member.
        bentley_database_open = [] { return handle; };
        *bentley_settings() = bentley_settingstype{};
        // A record left by an earlier run would make a test pass that exported nothing.
        _wremove(recordFile().c_str());
        block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
    }
    void TearDown() override
    {
        bentley_candidates_forget();
        // Puts the real opening function back, since the replacement returns a handle that ends
        // with this test's database.
        bentley_database_open = dsg_tavqtd_open;
        *bentley_settings() = bentley_settingstype{};
        _wremove(recordFile().c_str());
    }
    void product(const char* code, std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        std::snprintf(block->productcode, sizeof block->productcode, "%s", code);
        // Starts at 0 on each call, so the count of an earlier product on the same block is not
        // carried over.
        int16_t count = 0;
        for (const auto& p : pairs)
            qa_set_propar(block->params, &count, p.first, p.second);
        block->nparams = count;
    }
    inline static int16_t handle = -1;
    // Built with the fixture, before SetUp asks it for its state and handle.
    qtdtest::Database db{kExportData};
    std::unique_ptr<ombr_methoddatatype> block;
};

} // namespace

TEST_F(BentleyExport, AGrilleGoesWithItsCoordinatesSizesAndAirflow)
{
    product("GRL/A-600-300", {{"W", "600"}, {"H", "300"}});
    block->air.oqmflag = 1;
    block->air.oqm = 42.5f;
    // An exhaust choice left over from another product, which the grille cannot offer.
    bentley_settings()->choice = 2;
    // The script must be queued before the export, because bentley_export does not return until
    // the dialog is closed.
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // The grille only supplies: an earlier exhaust choice became supply.
        EXPECT_TRUE(dd.enabled(IDC_BENTLEY_SUPPLY));
        EXPECT_FALSE(dd.enabled(IDC_BENTLEY_EXHAUST));
        EXPECT_TRUE(dd.checked(IDC_BENTLEY_SUPPLY));
        EXPECT_TRUE(dd.checked(IDC_BENTLEY_DYNAMIC));
        EXPECT_FALSE(dd.enabled(IDC_BENTLEY_X));
        EXPECT_TRUE(dd.enabled(IDC_BENTLEY_NOTE));
        // Switching the placement must enable the coordinates and disable the note at once,
        // without OK.
        dd.check(IDC_BENTLEY_COORDINATES);
        EXPECT_TRUE(dd.enabled(IDC_BENTLEY_X));
        EXPECT_FALSE(dd.enabled(IDC_BENTLEY_NOTE));
        dd.set(IDC_BENTLEY_X, L"1500");
        dd.set(IDC_BENTLEY_Y, L"-2500.5");
        // Above the upper limit of 99999, so the first OK must be refused and leave the dialog
        // open.
        dd.set(IDC_BENTLEY_Z, L"200000");
        dd.ok();
        EXPECT_TRUE(dd.open()) << "Z is beyond 99999 mm";
        dd.set(IDC_BENTLEY_Z, L"2700");
        dd.ok();
    });
    // 8000 stands for QEW and QEJ; the data holds only a QEW record, a supply class.
    ASSERT_EQ(bentley_export(block.get(), "8000"), 0);
    EXPECT_EQ(d.scriptsRun(), 1);
    EXPECT_EQ(d.seen().size(), 2u) << "the range box and the dialog";
    bentley_exporttype r;
    ASSERT_TRUE(writtenRecord(&r));
    EXPECT_STREQ(r.code, "GRL/A-600-300");
    EXPECT_STREQ(r.shape_note, "grille");
    EXPECT_GT(r.shape_length, 0);
    // The record is packed and the test macros take references, so the fields are copied to
    // aligned locals first.
    const int16_t placement = r.placement, size1 = r.size1, size2 = r.size2, width = r.width, height = r.height;
    const float x = r.x, y = r.y, z = r.z, airflow = r.airflow;
    EXPECT_EQ(placement, 1);
    EXPECT_FLOAT_EQ(x, 1500.0f);
    EXPECT_FLOAT_EQ(y, -2500.5f);
    EXPECT_FLOAT_EQ(z, 2700.0f);
    // W and H of the parameters win over the flow data's 400 x 200 duct.
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(size1, 600);
    EXPECT_EQ(size2, 300);
    // The plus turns the byte into an int, so a failure prints a number rather than a character.
    EXPECT_EQ(+r.supply, 1);
    EXPECT_EQ(+r.exhaust, 0);
    EXPECT_FLOAT_EQ(airflow, 42.5f);
    // The corrected choice is written back to the shared settings, not only to the record.
    EXPECT_EQ(bentley_settings()->choice, 1);
    EXPECT_EQ(bentley_settings()->placement, 1);
}

TEST_F(BentleyExport, SizesFromTheFlowDataAndARoundDuctOfD)
{
    bentley_exporttype r{};
    product("GRL/A-600-300", {});
    bentley_product_data(handle, block.get(), "QEW", &r);
    const int16_t w1 = r.width, h1 = r.height, s1 = r.size1, s2 = r.size2;
    EXPECT_EQ(s1, 400);
    EXPECT_EQ(s2, 200);
    EXPECT_EQ(w1, 400);
    EXPECT_EQ(h1, 200);
    // A fresh record, so no size of the first call can show through.
    bentley_exporttype round{};
    product("GRL/A-600-300", {{"W", "600"}, {"H", "300"}, {"D", "250"}});
    bentley_product_data(handle, block.get(), "QEW", &round);
    const int16_t w2 = round.width, d1 = round.size1, d2 = round.size2;
    EXPECT_EQ(w2, 600);
    EXPECT_EQ(d1, 250);
    // A round duct has only one size: D takes the first and the second is 0, while the width still
    // comes from W.
    EXPECT_EQ(d2, 0);
}

TEST_F(BentleyExport, ABeamCarriesItsLengthAndConnection)
{
    product("MOJ/A-F2D-1200-800", {{"L", "1200"}, {"C", "800"}});
    char s[QPBE_CHAR_TEXT_SIZE] = "";
    int16_t diameter = 0, position = 0, damper = 0, length = 0, active = 0;
    // The expected connection is parsed from the product code here, so the test does not repeat
    // its number.
    ASSERT_EQ(qpbe_parse_code(block->productcode, "L=1200|C=800|", s, &diameter, &position, &damper, &length,
                              &active), 0);
    block->modulerow = 0;
    block->beamrows[0].coolflag1 = 1;
    // The two airflows that must add up in the record: 30 + 6 = 36.
    block->beamrows[0].bq1 = 30.0f;
    block->beamrows[0].bq3 = 6.0f;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); });
    // Both numbers fall in the 6000 row, so the class NEJ comes out once.
    ASSERT_EQ(bentley_export(block.get(), "6000,6500"), 0);
    bentley_exporttype r;
    ASSERT_TRUE(writtenRecord(&r));
    const int16_t recordLength = r.length, connection = r.connection, placement = r.placement;
    const float airflow = r.airflow;
    EXPECT_STREQ(r.shape_note, "beam");
    EXPECT_EQ(recordLength, 1200);
    EXPECT_EQ(connection, position);
    // The settings were reset in SetUp and the script only presses OK, so the placement is still
    // dynamic.
    EXPECT_EQ(placement, 0);
    EXPECT_FLOAT_EQ(airflow, 36.0f) << "the beam's airflow with its opening airflow";
}

TEST_F(BentleyExport, RefusalsAndCancelExportNothing)
{
    product("GRL/A-600-300", {{"W", "600"}, {"H", "300"}});
    std::strcpy(block->subproductcode, "PLN/A");
    dsgdlgtest::DialogDriver d;
    // Queued once for the whole test. The refused calls must not use it up, so it is still there
    // for the last export.
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.cancel(); });
    EXPECT_EQ(bentley_export(block.get(), "8000"), -1) << "a sub-product code";
    EXPECT_EQ(d.scriptsRun(), 0) << "refused before the dialog";
    // Removes the first reason to refuse, so the next call can fail only on its empty class
    // numbers.
    block->subproductcode[0] = 0;
    EXPECT_EQ(bentley_export(block.get(), ""), -1);
    // The database now fails to open, with the product and the class numbers in order.
    bentley_database_open = [] { return static_cast<int16_t>(-1); };
    EXPECT_EQ(bentley_export(block.get(), "8000"), -1);
    bentley_database_open = [] { return handle; };
    // A cancelled dialog is not an error: the result is 0, and only the missing record tells it
    // from an export.
    EXPECT_EQ(bentley_export(block.get(), "8000"), 0) << "cancelled";
    EXPECT_EQ(d.scriptsRun(), 1);
    bentley_exporttype r;
    EXPECT_FALSE(writtenRecord(&r));
}

TEST(BentleyExports, ExportUnderItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    using Export = int(WINAPI*)(const ombr_methoddatatype*, const char*);
    // A 32-bit stdcall name carries the bytes of its arguments: two pointers of 4 bytes make @8.
    // Callers that look the entry up by this name depend on it.
    const Export exportFn = module.find<Export>("_bentley_export@8");
    ASSERT_NE(exportFn, nullptr);
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    // Empty class numbers are refused, so the call through the export needs no database or dialog.
    EXPECT_EQ(exportFn(block.get(), ""), -1);
}

namespace {

// The bytes the stand-in wrote; empty when it wrote none.
std::vector<uint8_t> writtenBytes()
{
    // Larger than the record, so one that is too long shows in the size instead of being cut to
    // fit.
    std::vector<uint8_t> bytes(2000);
    FILE* f = _wfopen(recordFile().c_str(), L"rb");
    if (!f)
        return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

// Copies the bytes because an offset need not be aligned for T. The caller must know that offset
// plus size lies within the bytes.
template <class T>
T at(const std::vector<uint8_t>& bytes, size_t offset)
{
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

} // namespace

// Reads the file by plain numbers instead of the struct, so a field moved in the header is noticed
// even if both sides were built with it.
TEST_F(BentleyExport, TheRecordTavBentleyReceivesHasTheFieldsAtTheirOffsets)
{
    product("GRL/A-600-300", {{"W", "600"}, {"H", "300"}});
    block->air.oqmflag = 1;
    block->air.oqm = 42.5f;
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        dd.check(IDC_BENTLEY_COORDINATES);
        dd.set(IDC_BENTLEY_X, L"1500");
        dd.set(IDC_BENTLEY_Y, L"-250");
        dd.set(IDC_BENTLEY_Z, L"2700");
        dd.ok();
    });
    ASSERT_EQ(bentley_export(block.get(), "8000"), 0);
    const std::vector<uint8_t> bytes = writtenBytes();
    // Must hold before the reads below, which do not check their offsets.
    ASSERT_EQ(bytes.size(), 1130u);
    // The code follows the 4 bytes of the window handle, and the note follows the code's 31 bytes
    // at 35.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "GRL/A-600-300");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 35), "grille");
    // The shape's 44 bytes start at 1052, which puts its length at 1096.
    const int16_t shapeLength = at<int16_t>(bytes, 1096);
    EXPECT_GT(shapeLength, 0);
    EXPECT_EQ(at<int16_t>(bytes, 1052), 600) << "the class record's first shape value";
    EXPECT_EQ(at<int16_t>(bytes, 1098), 1);
    EXPECT_FLOAT_EQ(at<float>(bytes, 1100), 1500.0f);
    EXPECT_FLOAT_EQ(at<float>(bytes, 1104), -250.0f);
    EXPECT_FLOAT_EQ(at<float>(bytes, 1108), 2700.0f);
    // The duct sizes come first and the width and height after them; here W and H give both pairs.
    EXPECT_EQ(at<int16_t>(bytes, 1112), 600);
    EXPECT_EQ(at<int16_t>(bytes, 1114), 300);
    EXPECT_EQ(at<int16_t>(bytes, 1116), 600);
    EXPECT_EQ(at<int16_t>(bytes, 1118), 300);
    EXPECT_EQ(at<int16_t>(bytes, 1120), 0) << "not a beam";
    EXPECT_EQ(at<int16_t>(bytes, 1122), 0);
    EXPECT_FLOAT_EQ(at<float>(bytes, 1124), 42.5f);
    EXPECT_EQ(bytes[1128], 1);
    EXPECT_EQ(bytes[1129], 0);
    // The reserved bytes run from the end of the note, 35 + 11 = 46, up to the shape at 1052.
    for (size_t i = 46; i < 1052; ++i)
        ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
}
