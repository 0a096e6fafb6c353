// Tests of the DXF writer's frame: the golden empty file, the handle seed, layers, text styles and
// write failures. The finished files stay in bin/dxfw-out for the host-side reader check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dxfw_test_support.h"

namespace {

// True when the variable's value starts with 1; an unset variable gives a null pointer and counts
// as no.
bool regenerateDxfwGolden()
{
    const char* v = std::getenv("TAV_REGENERATE_GOLDEN");
    return v && *v == '1';
}

// Counts over the whole file, with code and value both matching exactly, so a record {0, "LAYER"}
// is not confused with the table name {2, "LAYER"}.
int countPair(const std::vector<dxfwtest::Pair>& pairs, const dxfwtest::Pair& want)
{
    int n = 0;
    for (const dxfwtest::Pair& p : pairs)
        n += p == want;
    return n;
}

// The value of a header variable's first group.
std::string headerValue(const std::vector<dxfwtest::Pair>& pairs, const std::string& name)
{
    // The value comes back with its padding, which is why the handle seeds below are compared with
    // two leading spaces.
    for (size_t k = 0; k + 1 < pairs.size(); ++k) {
        if (pairs[k] == dxfwtest::Pair{9, name})
            return pairs[k + 1].second;
    }
    return "";
}

} // namespace

TEST(DxfwFrame, EmptyFileMatchesGoldenFile)
{
    const std::wstring path = dxfwtest::outPath("dxfw_empty.dxf");
    dxfw_begin();
    ASSERT_EQ(0, dxfwtest::writeFile(path, nullptr, nullptr));
    const std::string bytes = tavtest::readFileBytes(path);
    const std::wstring golden = tavtest::sourcePath(L"mainprogram/dxf/tests/data/dxfw_empty.dxf");
    // The golden file is rewritten before the comparison, so a regenerating run compares the new
    // file with itself.
    if (regenerateDxfwGolden()) {
        ASSERT_TRUE(tavtest::writeFileBytes(golden, bytes));
    }
    EXPECT_EQ(tavtest::readFileBytes(golden), bytes);
    // The automatic layer "0" takes handle 1001, which leaves 1002 as the seed. The value is
    // padded to six characters.
    EXPECT_NE(std::string::npos, bytes.find("9\r\n$HANDSEED\r\n5\r\n  1002\r\n"));
    const auto pairs = dxfwtest::pairsOf(bytes);
    EXPECT_EQ(1, countPair(pairs, {0, "LAYER"}));
    EXPECT_EQ(std::string("AC1012"), headerValue(pairs, "$ACADVER"));
    EXPECT_EQ(std::string("STANDARD"), headerValue(pairs, "$TEXTSTYLE"));
    dxfwtest::leaveExpect("dxfw_empty", {"layer 0 7", "layers 1", "handseed 1002", "styles 1"});
}

// Line ends are the text mode's CR LF, one carriage return before every line feed.
TEST(DxfwFrame, LinesEndInCarriageReturnLineFeed)
{
    const std::wstring path = dxfwtest::outPath("dxfw_crlf.dxf");
    dxfw_begin();
    ASSERT_EQ(0, dxfwtest::writeFile(path, nullptr, nullptr));
    const std::string bytes = tavtest::readFileBytes(path);
    const auto lf = std::count(bytes.begin(), bytes.end(), '\n');
    // Equal counts alone would allow a doubled carriage return in one place and a missing one in
    // another; the search for two in a row rules out the doubled one.
    EXPECT_EQ(lf, std::count(bytes.begin(), bytes.end(), '\r'));
    EXPECT_EQ(std::string::npos, bytes.find("\r\r"));
    EXPECT_EQ("EOF\r\n", bytes.substr(bytes.size() - 5));
}

TEST(DxfwFrame, CallersOwnLayerZeroGetsNoSecondRecord)
{
    const std::wstring path = dxfwtest::outPath("dxfw_own_layer0.dxf");
    dxfw_begin();
    ASSERT_EQ(0, dxfwtest::writeFile(
                     path,
                     [](FILE* f) {
                         // The line type is empty in one record and null in the other; both are
                         // accepted.
                         dxfw_layer_record(f, "Walls", "", 3, 5);
                         dxfw_layer_record(f, "0", nullptr, 2, 0);
                     },
                     nullptr));
    const auto pairs = dxfwtest::pairsOf(tavtest::readFileBytes(path));
    EXPECT_EQ(2, countPair(pairs, {0, "LAYER"}));
    // Group 2 with the value "0" occurs once in the file, in the caller's own record; an automatic
    // layer "0" would make it two.
    EXPECT_EQ(1, countPair(pairs, {2, "0"}));
    // Two layer handles (1001, 1002) were taken: the seed is the next one.
    EXPECT_EQ(std::string("  1003"), headerValue(pairs, "$HANDSEED"));
    dxfwtest::leaveExpect("dxfw_own_layer0", {"layer 0 2", "layer Walls 3", "layers 2", "handseed 1003"});
}

// The styles are looked up before the file is written, because writeFile ends with a reset that
// empties the style table.
TEST(DxfwFrame, StyleTableCountsEveryStyleAndNamesTheDefault)
{
    dxfw_begin();
    ASSERT_EQ(0, dxfw_add_text_style("Arial", "Arial.ttf", 1.0f, 0.7f));
    // Neither factor is above 0.005, the limit itself included, so both become 1.0; the 0.7 of
    // Arial is kept.
    ASSERT_EQ(0, dxfw_add_text_style("Narrow", "arialn.ttf", 0.005f, 0.004f));
    ASSERT_EQ(0, dxfw_set_default_text_style("arial"));
    // A refused name leaves the default as it was: the header still names arial.
    EXPECT_EQ(-1, dxfw_set_default_text_style("Courier"));
    const dxfw_text_style* narrow = dxfw_find_text_style("NARROW");
    ASSERT_NE(nullptr, narrow);
    EXPECT_EQ(1.0f, narrow->widthFactor);
    EXPECT_EQ(1.0f, narrow->heightFactor);
    EXPECT_EQ(0.7f, dxfw_find_text_style("Arial")->heightFactor);
    EXPECT_EQ(nullptr, dxfw_find_text_style(""));
    const std::wstring path = dxfwtest::outPath("dxfw_styles.dxf");
    ASSERT_EQ(0, dxfwtest::writeFile(path, nullptr, nullptr));
    const auto pairs = dxfwtest::pairsOf(tavtest::readFileBytes(path));
    // The default style is written as it was named; style names are not case-sensitive in DXF.
    EXPECT_EQ(std::string("arial"), headerValue(pairs, "$TEXTSTYLE"));
    // STANDARD, registered by dxfw_begin, and the two added here.
    EXPECT_EQ(3, countPair(pairs, {0, "STYLE"}));
    // Styles take handles 1001 and 1002, layer "0" 1003.
    EXPECT_EQ(std::string("  1004"), headerValue(pairs, "$HANDSEED"));
    dxfwtest::leaveExpect("dxfw_styles", {"styles 3", "textstyle arial", "layer 0 7", "handseed 1004"});
}

TEST(DxfwFrame, TwentyFirstStyleAndEmptyNamesAreRefused)
{
    dxfw_begin();
    EXPECT_EQ(-1, dxfw_add_text_style("", "a.ttf", 1, 1));
    EXPECT_EQ(-1, dxfw_add_text_style("A", "", 1, 1));
    EXPECT_EQ(-1, dxfw_add_text_style(nullptr, "a.ttf", 1, 1));
    // Starts at 1 because STANDARD already holds one of the 20 places: S1 to S19 fill the table
    // and S20 is the twenty-first style. The three refused calls above must not have used a place.
    for (int k = 1; k < kDxfwMaxTextStyles; ++k)
        ASSERT_EQ(0, dxfw_add_text_style(("S" + std::to_string(k)).c_str(), "a.ttf", 1, 1)) << k;
    EXPECT_EQ(-1, dxfw_add_text_style("S20", "a.ttf", 1, 1));
    EXPECT_EQ(nullptr, dxfw_find_text_style("S20"));
    // The writer's state outlives a test, and without writeFile nothing else here clears it.
    dxfw_reset();
}

TEST(DxfwFrame, LayerLookupsIgnoreCaseAndUnknownNamesBecomeZero)
{
    dxfw_begin();
    ASSERT_EQ(0, dxfw_register_layer("Ducts", 12));
    char out[kDxfwLayerNameSize];
    // A registered name comes back in the spelling asked for, as DUCTS shows. An empty or null
    // name counts as a plain request for layer "0" with result 1, whereas an unknown name also
    // gives "0" but reports 0.
    struct Case {
        const char* asked;
        int result;
        const char* written;
    } cases[] = {{"Ducts", 1, "Ducts"}, {"DUCTS", 1, "DUCTS"}, {"Pipes", 0, "0"}, {"", 1, "0"}, {nullptr, 1, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, dxfw_layer_name(c.asked, out, sizeof out)) << (c.asked ? c.asked : "null");
        EXPECT_STREQ(c.written, out);
    }
    EXPECT_EQ(1, dxfw_has_layer("dUcTs"));
    EXPECT_EQ(0, dxfw_has_layer(""));
    EXPECT_EQ(1, dxfw_layer_of_number(12, out, sizeof out));
    EXPECT_STREQ("Ducts", out);
    // An unregistered number still fills the buffer with "0", so the caller has a usable name even
    // with result 0.
    EXPECT_EQ(0, dxfw_layer_of_number(13, out, sizeof out));
    EXPECT_STREQ("0", out);
    dxfw_reset();
    EXPECT_EQ(0, dxfw_has_layer("Ducts"));
}

TEST(DxfwFrame, HandlesRestartInEveryFile)
{
    dxfw_begin();
    // The handles are hexadecimal numbers, so the first is 0x1001 and not decimal 1001.
    EXPECT_EQ(0x1001, dxfw_next_handle());
    EXPECT_EQ(0x1002, dxfw_next_handle());
    dxfw_reset();
    dxfw_begin();
    EXPECT_EQ(0x1001, dxfw_next_handle());
    dxfw_reset();
}

// A file the writer cannot write to (opened for reading) is reported as failed, not as written.
TEST(DxfwFrame, FileThatCannotBeWrittenGivesMinusOne)
{
    const std::wstring path = dxfwtest::outPath("dxfw_readonly.txt");
    // The file has to exist, because mode "rt" opens it for reading and does not create it. If it
    // could not be opened, writeFile would give -1 without running the callback.
    ASSERT_TRUE(tavtest::writeFileBytes(path, "x"));
    dxfw_begin();
    EXPECT_EQ(-1, dxfwtest::writeFile(
                      path, nullptr,
                      [](FILE* f) {
                          const gm_point a{0, 0, 0}, b{1, 1, 0};
                          // The failure already shows in the single entity call, and dxfw_end then
                          // reports it for the whole file.
                          EXPECT_EQ(-1, dxfw_line(f, 0, "0", &a, &b, 256));
                      },
                      L"rt"));
    EXPECT_EQ("x", tavtest::readFileBytes(path));
    // Removed because it is no DXF file, unlike the others left in the folder for the reader
    // check.
    DeleteFileW(path.c_str());
}
