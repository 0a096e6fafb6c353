// The CADS export driven through its five exports. The files are left in
// bin\cads-out, where a host-side check reads them again as Windows-1252.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/cadexp_exports.h"
#include "base/cadexp_log.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// Three products, matched by the wildcard in their names. The second and third numbers of 1650 are
// the duct sizes: 125, 160 and 600 x 300. The first product has a single reference point in 1651,
// while the two dampers have rows of position, airflow and pressure in 1652. The expected k values
// below are worked out from these rows, so a change here changes them too.
constexpr char kProducts[] = R"(
[MEZ RNG-*]
1513 = "CE, WA,FD,F1,XX,c2"
1110 = 101, 300, 300
1650 = {10, 125, 0, 20, 80, 5, 200}
1651 = {50, 40}
1653 = {20, 10, 40 40 40 40 40 40 40 40}, {80, 160, 60 60 60 60 60 60 60 60}
1654 = {5 4 3 2 1 1 1 1}
[QEJ FIR-*]
1650 = {20, 160, 0, 20, 200, 5, 300}
1652 = {20, 20, 180}, {50, 40, 60}, {100, 60, 20}
1653 = {20, 180, 50 50 50 50 50 50 50 50}, {60, 20, 40 40 40 40 40 40 40 40}
[QEW CTL-*]
1650 = {20, 600, 300, 100, 900, 5, 300}
1652 = {10, 100, 200}, {100, 900, 50}
1653 = {100, 200, 60 59 57 55 52 48 43 37}, {400, 60, 60 59 57 55 52 48 43 37},
       {900, 50, 70 66 61 58 56 53 49 44}
)";

// Splits raw file bytes into lines without their carriage returns, which text mode writes and a
// byte-wise read leaves in. The line end after the last row adds no empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Fields are closed by a tab, not separated by one: a row of 26 tabs gives 26 fields, and text
// after the last tab is dropped. A header line has no closing tab, so this function would lose its
// last column.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', at)) {
        fields.push_back(line.substr(at, tab - at));
        at = tab + 1;
    }
    return fields;
}

// Gives each test the database of kProducts and a temporary folder for the log. A test opens the
// export, saves its families, calls closeAndLog and only then reads the row files and the log
// text.
class CadsExport : public ::testing::Test {
protected:
    CadsExport()
        : folders_(tavtest::binPath() + L"\\data"), db_(kProducts), moduleFolder_(log_.path())
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(db_.ok()) << db_.message();
        // The log is reset before and after the test, so that a test does not begin with what an
        // earlier one left.
        cadexp_log_reset();
    }
    void TearDown() override { cadexp_log_reset(); }

    // A fresh folder bin\cads-out\<name> for the six files.
    std::wstring outFolder(const wchar_t* name)
    {
        // The folders are kept between runs, and creating one that exists merely fails without
        // harm. The six files are deleted, so rows of an earlier run cannot be taken for this
        // one's.
        const std::wstring root = tavtest::binPath() + L"\\cads-out";
        CreateDirectoryW(root.c_str(), nullptr);
        const std::wstring folder = root + L"\\" + name;
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* file : {L"Paatelaite1.txt", L"Paatelaite2.txt", L"Palopelti1.txt", L"Palopelti2.txt",
                                    L"Saatolaite1.txt", L"Saatolaite2.txt"})
            DeleteFileW((folder + L"\\" + file).c_str());
        return folder;
    }
    // Closes the export and returns the log's bytes. Row files should be read after this call,
    // since written rows may sit in stream buffers until the files are closed.
    std::string closeAndLog()
    {
        EXPECT_EQ(tavcads_close_db(), 0);
        recorder_.opened(true);
        return tavtest::readFileBytes(log_.file(L"export.log"));
    }
    // Element 0 is the header line; data rows start at index 1.
    static std::vector<std::string> rows(const std::wstring& folder, const wchar_t* file)
    {
        return linesOf(tavtest::readFileBytes(folder + L"\\" + file));
    }

    // Members are built in the order of declaration, and moduleFolder_ is constructed from
    // log_.path(), so log_ must stay above it.
    tavtest::TempDir log_;
    cadexptest::Folders folders_;
    cadexptest::ProcessDatabase db_;
    cadexptest::ModuleFolder moduleFolder_;
    cadexptest::OpenRecorder recorder_;
};

} // namespace

// Runs one family of each kind plus an empty one through a single open export, then checks all six
// files and the log. Products that fail are mixed in to show that they leave no row and do not
// disturb the others.
TEST_F(CadsExport, FamiliesOfTheThreeKindsGoToTheirFiles)
{
    const std::wstring folder = outFolder(L"kinds");
    ASSERT_EQ(tavcads_create_db(cadexptest::narrow(folder).c_str()), 0);

    // A ranged terminal family: six rows, widths outermost.
    cadfamily_def diffusers = cadexptest::familyDef("Diffusers *ranged", "MEZ", "", 0);
    // Each range is first size, last size and step: three widths times two heights give the six
    // rows.
    const int16_t width[3] = {100, 300, 100}, height[3] = {100, 200, 100};
    std::memcpy(diffusers.width, width, sizeof width);
    std::memcpy(diffusers.height, height, sizeof height);
    ASSERT_EQ(tavcads_begin_family(&diffusers), 0);
    // {B} and {H} are replaced by the width and the height of each size, so this one record
    // becomes RNG-100-100 to RNG-300-200.
    auto ranged = cadexptest::member("RNG-{B}-{H}", {}, "");
    // Of the two texts, the family row expected below shows only the one of attribute 1510, after
    // the family name.
    ranged->ndescs = 2;
    ranged->descs[0].attribute = 1511;
    wcscpy(ranged->descs[0].text, L"Tuloilmalaite");
    ranged->descs[1].attribute = 1510;
    wcscpy(ranged->descs[1].text, L"Supply diffuser \u00e4");
    EXPECT_EQ(tavcads_save_family_member(ranged.get()), 0);
    // A code without {H} cannot be expanded over both ranges. The call still returns 0; the
    // failure shows only in the log and in the missing rows.
    EXPECT_EQ(tavcads_save_family_member(cadexptest::member("RNG-{B}", {}, "Half").get()), 0);
    EXPECT_EQ(tavcads_end_family(), 0);

    // A fire damper family (QEJ) and a control damper family (QEW).
    cadfamily_def fire = cadexptest::familyDef("Fire dampers", "QEJ", "", 0, {140, 50});
    std::strcpy(fire.type, "PP");
    std::strcpy(fire.picname, "fire.bmp");
    ASSERT_EQ(tavcads_begin_family(&fire), 0);
    EXPECT_EQ(tavcads_save_family_member(cadexptest::member("FIR-160").get()), 0);
    EXPECT_EQ(tavcads_end_family(), 0);
    cadfamily_def control = cadexptest::familyDef("Control dampers", "QEW", "", 0, {141, 7});
    std::strcpy(control.type, "SP");
    ASSERT_EQ(tavcads_begin_family(&control), 0);
    EXPECT_EQ(tavcads_save_family_member(cadexptest::member("CTL-600-300").get()), 0);
    // No product matches this code, so the call returns -1, yet the family stays open and keeps
    // the row already saved.
    EXPECT_EQ(tavcads_save_family_member(cadexptest::member("XYZ-1").get()), -1);
    EXPECT_EQ(tavcads_end_family(), 0);

    // An empty family writes no family row.
    cadfamily_def empty = cadexptest::familyDef("Nothing", "MEZ", "", 0);
    ASSERT_EQ(tavcads_begin_family(&empty), 0);
    EXPECT_EQ(tavcads_end_family(), 0);
    // Everything below reads files, so the export must be closed by now.
    const std::string log = closeAndLog();

    const std::vector<std::string> sizes = rows(folder, L"Paatelaite2.txt");
    // The header and six sizes; a row for the "Half" member would make it more.
    ASSERT_EQ(sizes.size(), 7u);
    const char* const codes[] = {"RNG-100-100", "RNG-100-200", "RNG-200-100", "RNG-200-200", "RNG-300-100",
                                 "RNG-300-200"};
    for (int i = 0; i < 6; ++i) {
        // The header is row 0, so code i is found in row i + 1.
        const std::vector<std::string> f = fieldsOf(sizes[i + 1]);
        ASSERT_EQ(f.size(), 26u) << sizes[i + 1];
        EXPECT_EQ(f[0], "ARVELA");
        EXPECT_EQ(f[1], "Diffusers *ranged");
        EXPECT_EQ(f[2], codes[i]);
        EXPECT_EQ(f[3], "125");
        EXPECT_EQ(f[6], codes[i]);
        // The shape comes from 1110 of the product, as the family definition was given none.
        EXPECT_EQ(f[7], "101;300;300");
        // A reference point without damper rows: only the maximum k.
        EXPECT_EQ(f[9], "0,00000");
        EXPECT_EQ(f[10], "0,00000");
        EXPECT_EQ(f[11], "7,90569");  // 50 / sqrt(40)
        EXPECT_EQ(f[12], "0");
        EXPECT_NE(f[20], "0");
        EXPECT_EQ(f[24], "5;4;3;2;1;1;1;1");
        EXPECT_EQ(f[25], "");
    }
    const std::vector<std::string> families = rows(folder, L"Paatelaite1.txt");
    ASSERT_EQ(families.size(), 2u);
    // The heading uses the family name only up to " *", while the second field keeps it whole. The
    // byte e4 is the Windows-1252 form of the letter given as U+00E4.
    EXPECT_EQ(families[1], "ARVELA\tDiffusers *ranged\tP1,V1,P3,P2\tT\t\tDiffusers, Supply diffuser \xe4\t");

    const std::vector<std::string> fireRows = rows(folder, L"Palopelti2.txt");
    ASSERT_EQ(fireRows.size(), 2u);
    // The definition {140, 50} and a duct of size 160 without a second size give 0;160;160;50. The
    // k value belongs to the last damper row, 60 l/s at 20 Pa.
    EXPECT_EQ(fireRows[1], "ARVELA\tFire dampers\t160\t\t0;160;160;50\t\t13,41641\t\t");  // 60 / sqrt(20)
    EXPECT_EQ(rows(folder, L"Palopelti1.txt").at(1), "ARVELA\tFire dampers\tPP\tFire dampers, \tfire.bmp\t");

    const std::vector<std::string> controlRows = rows(folder, L"Saatolaite2.txt");
    ASSERT_EQ(controlRows.size(), 2u);
    const std::vector<std::string> c = fieldsOf(controlRows[1]);
    ASSERT_EQ(c.size(), 23u);
    EXPECT_EQ(c[2], "600x300");
    // Type 141 takes 600 and 300 once from the duct and once from the code CTL-600-300, each duct
    // size followed by the damper's own; the 7 comes from the definition.
    EXPECT_EQ(c[4], "1;600;600;300;300;7");
    // The smallest and the largest k come from the rows at position 10 and position 100.
    EXPECT_EQ(c[6], "7,07107");    // 100 / sqrt(200)
    EXPECT_EQ(c[8], "127,27922");  // 900 / sqrt(50)
    EXPECT_EQ(c[21].empty(), false);
    EXPECT_EQ(rows(folder, L"Saatolaite1.txt").at(1), "ARVELA\tControl dampers\tSP\tControl dampers, \t");
    EXPECT_EQ(rows(folder, L"Saatolaite1.txt").size(), 2u);

    // The size placeholders are still unexpanded in the logged code, while the product is named by
    // its description.
    EXPECT_NE(log.find("QpdClass: MEZ,\tFamily: Diffusers *ranged,\tProduct: Half\tError: No {B} and {H} in the "
                       "code RNG-{B}\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("QpdClass: QEW,\tFamily: Control dampers,\tProduct: XYZ-1\tError: Flowdata not found!\r\n"),
              std::string::npos)
        << log;
}

// An export that is closed without any family still leaves complete headers. They end without a
// tab, unlike data rows, and text mode turns each line end into carriage return and line feed.
TEST_F(CadsExport, HeadersAreTheWindows1252BytesOfTheFinnishColumns)
{
    const std::wstring folder = outFolder(L"headers");
    ASSERT_EQ(tavcads_create_db(cadexptest::narrow(folder).c_str()), 0);
    const std::string log = closeAndLog();
    EXPECT_EQ(tavtest::readFileBytes(folder + L"\\Palopelti2.txt"),
              "Valmistaja\tTyyppi\tLiit\xe4nt\xe4koko\tLvinumero1\tSymbolityyppi\tSymboli\tKarvo\tVihje\r\n");
    EXPECT_EQ(tavtest::readFileBytes(folder + L"\\Saatolaite1.txt"), "Valmistaja\tTyyppi\tSP_MP\tOtsikko\r\n");
    EXPECT_NE(log.find("Tav Cads Export log file\r\n"), std::string::npos);
}

TEST_F(CadsExport, AFileThatCannotBeCreatedClosesAllSix)
{
    tavtest::TempDir dir;
    // A folder in the way of the fourth file.
    ASSERT_TRUE(CreateDirectoryW(dir.file(L"Palopelti2.txt").c_str(), nullptr));
    // A file cannot be created where a folder has its name, so the fourth of the six fails and the
    // whole call with it.
    EXPECT_EQ(tavcads_create_db(cadexptest::narrow(dir.path()).c_str()), -1);
    // The three files made before are closed again: they can be deleted.
    for (const wchar_t* file : {L"Paatelaite1.txt", L"Paatelaite2.txt", L"Palopelti1.txt"})
        EXPECT_TRUE(DeleteFileW(dir.file(file).c_str())) << cadexptest::narrow(file);
    // The fifth file must not exist: creation stops at the first failure instead of trying the
    // rest.
    EXPECT_EQ(GetFileAttributesW(dir.file(L"Saatolaite1.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryW(dir.file(L"Palopelti2.txt").c_str());
}

// Feeds 10000 damaged member records, and at times damaged family definitions, through the export.
// The return values are ignored on purpose of the check: what counts is that the run survives and
// that the rows written keep their columns.
TEST_F(CadsExport, MutatedRecordsNeverReadOutsideThem)
{
    tavtest::TempDir dir;
    const std::wstring folder = dir.path();
    ASSERT_EQ(tavcads_create_db(cadexptest::narrow(folder).c_str()), 0);
    // The fixed seed repeats the same damage in every run, so a failing round can be reproduced.
    std::mt19937 random(103);
    cadfamily_def def = cadexptest::familyDef("Fuzz", "MEZ", "", 0, {101, 300, 300});
    ASSERT_EQ(tavcads_begin_family(&def), 0);
    auto base = cadexptest::member("RNG-100-100", {{"S", "T"}});
    for (int round = 0; round < 10000; ++round) {
        auto m = cadexptest::mutated(*base, random);
        // Fills the code to its last byte and leaves no terminating zero, so a reader has to stop
        // at the size of the field.
        if (round % 7 == 0)
            std::memset(m->code, 'C', sizeof m->code);
        if (round % 13 == 0) {
            // The counts become any 16-bit value, negative or far beyond the arrays they describe.
            m->pairs.count = static_cast<int16_t>(random());
            m->ndescs = static_cast<int16_t>(random());
        }
        if (round % 500 == 0) {
            cadfamily_def d = def;
            unsigned char* db = reinterpret_cast<unsigned char*>(&d);
            // Sixteen random bytes are written anywhere in the definition. The shape count and the
            // ranges are set afterwards, so they replace whatever the damage did to those fields.
            for (int k = 0; k < 16; ++k)
                db[random() % sizeof d] = static_cast<unsigned char>(random());
            d.nshape = static_cast<int16_t>(random());
            // Ranges of at most two sizes (or none), steps below 1 among them:
            // every size is a row with its twelve bisections.
            int16_t r[3];
            // A range starts at 100 in every second damaged family and at 0 in the others. Its end
            // is the same or 100 more, and its step is -100, 0 or 100; for example 100, 200, 100
            // gives two sizes.
            r[0] = round % 1000 == 0 ? 100 : 0;
            r[1] = static_cast<int16_t>(r[0] + 100 * static_cast<int>(random() % 2));
            r[2] = static_cast<int16_t>(100 * static_cast<int>(random() % 3) - 100);
            std::memcpy(d.width, r, sizeof r);
            // The height shares the width's limits but draws its own step, so a usable step can
            // meet one of zero or below.
            r[2] = static_cast<int16_t>(100 * static_cast<int>(random() % 3) - 100);
            std::memcpy(d.height, r, sizeof r);
            // The open family is ended before the damaged one begins, so the members that follow
            // belong to the new definition.
            tavcads_end_family();
            tavcads_begin_family(&d);
        }
        // Comes last so that it overrides both the mutation and the unterminated code: these
        // rounds have a code that the ranges can expand.
        if (round % 17 == 0)
            std::strcpy(m->code, "RNG-{B}-{H}");
        tavcads_save_family_member(m.get());
    }
    tavcads_end_family();
    closeAndLog();
    // Texts with tabs and line ends among their bytes keep every row in its columns.
    const std::vector<std::string> sizes = rows(folder, L"Paatelaite2.txt");
    // Without at least one data row the column check below would pass on an empty file.
    EXPECT_GT(sizes.size(), 1u);
    for (size_t i = 1; i < sizes.size(); ++i)
        ASSERT_EQ(fieldsOf(sizes[i]).size(), 26u) << i << ": " << sizes[i];
    // The header has five tabs between its six columns, whereas a data row has six because its
    // last field is closed by a tab as well.
    for (const std::string& row : rows(folder, L"Paatelaite1.txt"))
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), row.rfind("Valmistaja", 0) == 0 ? 5 : 6) << row;
}

// A beam with an adjustable air quantity in the sample data: one row of its
// minimum, middle and maximum AQ position.
TEST(CadsExportSample, BeamWithAdjustableAirQuantityGivesItsAqRow)
{
    // Sets up its own log folder and database rather than use the fixture, whose database holds
    // only the three products of kProducts.
    tavtest::TempDir log;
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    cadexptest::ModuleFolder moduleFolder(log.path());
    cadexptest::OpenRecorder recorder;
    const std::wstring folder = tavtest::binPath() + L"\\cads-out\\aq";
    // The parent folder must exist first, as CreateDirectoryW makes only the last level of a path.
    CreateDirectoryW((tavtest::binPath() + L"\\cads-out").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_EQ(tavcads_create_db(cadexptest::narrow(folder).c_str()), 0);
    cadfamily_def def = cadexptest::familyDef("JEN beams", "NEJ", "", 0);
    ASSERT_EQ(tavcads_begin_family(&def), 0);
    // The parameters repeat what the code says (A, 125, 2400) and add AQ = Y, the adjustable air
    // quantity this test is about.
    auto beam = cadexptest::member("JEN/A-125-2400",
                                   {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "W"}, {"AQ", "Y"}});
    EXPECT_EQ(tavcads_save_family_member(beam.get()), 0);
    EXPECT_EQ(tavcads_end_family(), 0);
    EXPECT_EQ(tavcads_close_db(), 0);
    recorder.opened(true);
    const std::vector<std::string> sizes = linesOf(tavtest::readFileBytes(folder + L"\\Paatelaite2.txt"));
    // The header and a single row: the AQ positions share one row instead of producing one each.
    ASSERT_EQ(sizes.size(), 2u);
    const std::vector<std::string> f = fieldsOf(sizes[1]);
    ASSERT_EQ(f.size(), 26u) << sizes[1];
    EXPECT_EQ(f[2], "JEN/A-125-2400");
    // The hint field, empty for the terminal devices without AQ above, is compared in its
    // Windows-1252 bytes.
    EXPECT_EQ(f[25], "Paineh\xe4vi\xf6 sy\xf6tett\xe4v\xe4 k\xe4sin, jos osa ilmavirrasta tulee VOJ raosta");
    // The maximum-position k of each AQ position grows as the opening opens.
    std::string first = f[9], last = f[11];
    // The export writes a decimal comma, at which std::stod would stop in the C locale and read
    // 7,9 as 7.
    std::replace(first.begin(), first.end(), ',', '.');
    std::replace(last.begin(), last.end(), ',', '.');
    const double k1 = std::stod(first), k3 = std::stod(last);
    // A positive first value rules out the 0,00000 that stands for a missing k.
    EXPECT_GT(k1, 0.0);
    EXPECT_GE(k3, k1);
    const std::vector<std::string> families = linesOf(tavtest::readFileBytes(folder + L"\\Paatelaite1.txt"));
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(fieldsOf(families[1]).at(3), "T");
}
