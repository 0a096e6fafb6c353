// Search codes and model-file names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/velda_access.h"
#include "databuild.h"
#include "db/qtd_database.h"
#include "searchcode/qpca_searchcode.h"
#include "tavqtd_test_support.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Checks codes and model names by their text and by the parameter list left in the slot. The first
// tests feed formats and parameter text straight to the build calls; the later ones take formats
// from the sample database or from small databases built out of table text. Slots outlive a test,
// so a list is read after the build it belongs to and before the next build into that slot. The
// model-name tests also depend on the order of calls, because the formats of the last family asked
// are remembered.
Pairs lastParams(int16_t slot)
{
    qpca_searchcodeparamtype pairs[QPCA_SC_MAX_PAIRS];
    int16_t count = -1;
    EXPECT_EQ(qpca_get_last_searchcode_params(slot, pairs, &count), 0);
    Pairs out;
    for (int16_t i = 0; i < count; ++i)
        out.emplace_back(pairs[i].name, pairs[i].value);
    return out;
}

std::string buildId(const char* cls, const char* format, const char* partext, int size = 49, int16_t* rc = nullptr)
{
    // The preset text shows whether the call wrote at all. With 300 bytes the buffer holds the
    // size + 1 bytes needed for the sizes used here, 200 at most.
    char out[300] = "untouched";
    const int16_t r = qpca_build_searchcode_id(cls, format, partext, out, size);
    if (rc)
        *rc = r;
    return out;
}

} // namespace

TEST(SearchCode, FormatsExpandOverTheParameterText)
{
    // A pair holds its token's text up to and including the parameter, not the bare value: in
    // "X"TY the literal X comes first, so TY=A is listed as "XA". Without quotes NEJ is itself a
    // parameter name, and being absent from the text it becomes "NA". KEY=TEXT gives "Y" or "N",
    // and an absent key counts as "N".
    struct Case {
        const char* format;
        const char* partext;
        const char* code;
        Pairs pairs;
    } cases[] = {
        {"\"NEJ\"-L-\"X\"TY", "L=1200|TY=A", "NEJ-1200-XA", {{"L", "1200"}, {"TY", "XA"}}},
        {"NEJ-L-\"X\"TY", "L=1200|TY=A", "NA-1200-XA", {{"NEJ", "NA"}, {"L", "1200"}, {"TY", "XA"}}},
        {"\"QOK\"/S-D-L", "S=A|D=125|L=2400", "QOK/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}}},
        {"\"Z\"-D", "L=1", "Z-NA", {{"D", "NA"}}},
        {"\"Z\"-CE=B", "CE=A,B,C", "Z-Y", {{"CE", "Y"}}},
        {"\"Z\"-CE=D", "CE=A,B,C", "Z-N", {{"CE", "N"}}},
        {"\"Z\"-CE=B", "L=1", "Z-N", {{"CE", "N"}}},
        // the comma separates: CE=B,C is the two tokens CE=B and C
        {"\"Z\"-CE=B,C", "CE=B|C=7", "Z-Y,7", {{"CE", "Y"}, {"C", "7"}}},
        {"\"A-B\"+L", "L=5", "A-B+5", {{"L", "5"}}},
        {"\"Z\"(D)x\"W\"", "D=100", "Z(100)xW", {{"D", "100"}}},
        {"LONGNAME", "LONGNAM=1", "1", {}}, // seven characters count; names over 4 are not listed
        {"\"Z \"", "", "Z", {}},
    };
    // Each build empties slot 0 first, so the list compared holds this case's pairs alone.
    for (const Case& c : cases) {
        EXPECT_EQ(buildId("NEJ", c.format, c.partext), c.code) << c.format;
        EXPECT_EQ(lastParams(QPCA_SC_SLOT_ID), c.pairs) << c.format;
    }
}

TEST(SearchCode, SlotsByClassAndKind)
{
    char out[50];
    qpca_build_searchcode_id("NEJ", "L", "L=1", out, 49);
    // Lower case on purpose: the class is compared without regard to case.
    qpca_build_searchcode_id("wom", "W", "W=2", out, 49);
    qpca_build_searchcode_name("NEJ", "N", "N=3", out, 49);
    qpca_build_searchcode_name("WOM", "M", "M=4", out, 49);
    // Read only after all four builds, so that a build writing into another's slot would show.
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_ID), (Pairs{{"L", "1"}}));
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_WOM_ID), (Pairs{{"W", "2"}}));
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_NAME), (Pairs{{"N", "3"}}));
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_WOM_NAME), (Pairs{{"M", "4"}}));

    // An empty format empties its slot and leaves the output alone.
    EXPECT_EQ(buildId("NEJ", "", "L=1"), "untouched");
    EXPECT_TRUE(lastParams(QPCA_SC_SLOT_ID).empty());

    qpca_searchcodeparamtype pairs[QPCA_SC_MAX_PAIRS];
    int16_t count = 0;
    // The slots run from 0 to 5, so 6 and -1 are the nearest numbers outside.
    EXPECT_EQ(qpca_get_last_searchcode_params(6, pairs, &count), -1);
    EXPECT_EQ(qpca_get_last_searchcode_params(-1, pairs, &count), -1);
}

TEST(SearchCode, CodesAreCutToTheCallersSize)
{
    // The full code is "ABCDEF-1"; size counts characters without the closing zero, so 4 leaves
    // "ABCD".
    EXPECT_EQ(buildId("NEJ", "\"ABCDEF\"-L", "L=1", 4), "ABCD");
    // Cutting exposes no trailing blank.
    EXPECT_EQ(buildId("NEJ", "\"ABC DEF\"", "", 4), "ABC");
}

TEST(SearchCode, OverlongPartsAreRefusedNotCut)
{
    // The quote marks count towards the 79 characters of a token, so a token that is one quoted
    // literal can hold 77 characters at most.
    const std::string longToken = "\"" + std::string(80, 'A') + "\"";
    // The token L is short and "Z-" with 80 digits stays far below 299, so only the length of the
    // value can cause the refusal.
    const std::string longValue = "L=" + std::string(80, '1');
    std::string longCode;
    // Each token is 72 characters with its quotes, which is allowed; the five expand to 5 * 71 =
    // 355 characters, over the limit of 299 for the whole result.
    for (int i = 0; i < 5; ++i)
        longCode += "\"" + std::string(70, 'B') + "\"-";
    struct Case {
        std::string format, partext;
    } cases[] = {{longToken, ""}, {"\"Z\"-L", longValue}, {longCode, ""}};
    for (const Case& c : cases) {
        int16_t rc = 0;
        // An empty text, not "untouched", shows that a refused build clears the output.
        EXPECT_EQ(buildId("NEJ", c.format.c_str(), c.partext.c_str(), 49, &rc), "") << c.format;
        EXPECT_EQ(rc, -1);
    }
    // A value of 79 characters is still taken.
    const std::string value79(79, '7');
    EXPECT_EQ(buildId("NEJ", "L", ("L=" + value79).c_str(), 100), value79);
    // It is too long for the parameter list, so it is left out of it.
    EXPECT_TRUE(lastParams(QPCA_SC_SLOT_ID).empty());
}

TEST(SearchCode, ParameterListHoldsFortyPairs)
{
    std::string format = "\"Z\"";
    // The code becomes "Z" and 45 times "-1", 91 characters. Pairs after the fortieth are dropped
    // from the list without failing the build or shortening the code.
    for (int i = 0; i < 45; ++i)
        format += "-P";
    const std::string code = buildId("NEJ", format.c_str(), "P=1", 200);
    EXPECT_EQ(code.size(), 1u + 45 * 2);
    const Pairs pairs = lastParams(QPCA_SC_SLOT_ID);
    EXPECT_EQ(pairs.size(), static_cast<size_t>(QPCA_SC_MAX_PAIRS));
}

TEST(SearchCode, LeadingPartOfACode)
{
    // "WXYZ" has no separator and is longer than three, so it gives "WXY"; "WXY" itself is not
    // longer and gives nothing. The x in "ZOKx600" is a separator. The last code is cut to 29
    // characters, 26 letters and "012".
    struct Case {
        const char* code;
        const char* leading;
    } cases[] = {
        {"NEJ-1200-A", "NEJ"}, {"QOK/A-125-2400", "QOK"}, {"WXYZ", "WXY"}, {"WXY", ""},
        {"-WXY", ""},          {"ZOKx600", "ZOK"},        {"AB(1)", "AB"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qpca_code_leading_part(c.code), c.leading) << c.code;
}

TEST(SearchCode, FormatsOfTheSampleFamilies)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    char id[80] = "junk";
    char name[80] = "junk";
    EXPECT_EQ(qpca_read_searchcode_formats(db.handle(), "QOK/A-125-2400", id, name, sizeof id), 1);
    EXPECT_STREQ(id, "\"QOK\"/S-D-L");
    EXPECT_STREQ(name, "\"QOK \"S-D-L");
    char code[100];
    // The class only picks the slot, so "NEJ" with a QOK format still builds the QOK name.
    qpca_build_searchcode_name("NEJ", name, "S=A|D=125|L=2400", code, 99);
    EXPECT_STREQ(code, "QOK A-125-2400");

    // "JEN" has a leading part but no format record here; "QOK" without a separator and "" have no
    // leading part and end before the lookup.
    for (const char* other : {"JEN/A-125-2400", "QOK", ""}) {
        // Filled again each round, so that the empty texts must come from this call and not from
        // the one before.
        strcpy(id, "junk");
        strcpy(name, "junk");
        EXPECT_EQ(qpca_read_searchcode_formats(db.handle(), other, id, name, sizeof id), 0) << other;
        EXPECT_STREQ(id, "");
        EXPECT_STREQ(name, "");
    }
}

TEST(SearchCode, ModelNamesAndTheirCache)
{
    // The underscore in "model_" is quoted and stays part of the token; the one before W stands
    // outside the quotes and separates.
    const std::string table = R"(
[QMD FAM]
1521 = "\"model_\"D"
1522 = "\"second\"_W"
)";
    qtdtest::Database sample;
    qtdtest::Database fixture(table);
    ASSERT_TRUE(sample.ok());
    ASSERT_TRUE(fixture.ok()) << fixture.message();
    char first[81];
    char second[81];
    qpca_read_pyrrin_names(sample.handle(), "JEN/A-125-2400", "D=125", first, second, sizeof first);
    EXPECT_STREQ(first, "JEN");
    EXPECT_STREQ(second, "JEN_125");
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_MODEL2), (Pairs{{"D", "125"}}));

    // Another database is asked for its own formats: the fixture has no JEN.
    qpca_read_pyrrin_names(fixture.handle(), "JEN/B-100-1200", "D=100", first, second, sizeof first);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");

    qpca_read_pyrrin_names(fixture.handle(), "FAM-1", "D=7|W=8", first, second, sizeof first);
    EXPECT_STREQ(first, "model_7");
    EXPECT_STREQ(second, "second_8");
    // D shares its token with the quoted prefix, so the list holds "model_7", 7 characters and
    // within the 10 allowed.
    EXPECT_EQ(lastParams(QPCA_SC_SLOT_MODEL1), (Pairs{{"D", "model_7"}}));

    // A family without formats gives empty names, also from the cache.
    for (int i = 0; i < 2; ++i) {
        qpca_read_pyrrin_names(fixture.handle(), "NOPE-1", "D=7", first, second, sizeof first);
        EXPECT_STREQ(first, "");
        EXPECT_STREQ(second, "");
    }
    // For model names size includes the closing zero, unlike in the build calls: 5 leaves 4
    // characters, and "model_7" becomes "mode".
    qpca_read_pyrrin_names(fixture.handle(), "FAM-1", "D=7|W=8", first, second, 5);
    EXPECT_STREQ(first, "mode");
}

// The technical database closed and opened on another file of the same
// layout gets the same handle back: the model names follow the new file.
TEST(SearchCode, ModelNamesFollowTheReopenedTechnicalDatabase)
{
    tavtest::TempDir dir;
    const std::wstring ddq = qtdtest::samplePath(L"TAVQTD.DDQ");
    const struct {
        const wchar_t* name;
        std::string table;
        const char* expected;
    } files[] = {{L"A.QTD", "[QMD FAM]\n1521 = \"\\\"first_\\\"D\"\n", "first_7"},
                 {L"B.QTD", "[QMD FAM]\n1521 = \"\\\"other_\\\"D\"\n", "other_7"},
                 {L"C.QTD", "[QMD NOPE]\n", ""}};
    // Closes a database left open earlier, so that each round starts with none open.
    qtd_close();
    for (const auto& f : files) {
        const std::wstring table = dir.file(L"table.txt");
        std::string message;
        ASSERT_TRUE(tavtest::writeFileBytes(table, f.table));
        ASSERT_TRUE(qb_build_datafile(ddq, {table}, dir.file(f.name), message)) << message;
        const int16_t handle =
            qtd_open_database(qtdtest::narrow(ddq).c_str(), qtdtest::narrow(dir.file(f.name)).c_str());
        ASSERT_GE(handle, 0);
        char first[81];
        char second[81];
        // Code and handle are the same in each round and would match the remembered formats; only
        // dropping these at the close makes the next file's record be read.
        qpca_read_pyrrin_names(handle, "FAM-1", "D=7", first, second, sizeof first);
        EXPECT_STREQ(first, f.expected) << qtdtest::narrow(f.name);
        qtd_close();
    }
}
