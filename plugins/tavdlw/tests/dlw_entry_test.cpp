// The attenuation table plug-in: the built module loaded by file name as a
// host loads it, its method table, and its tables drawn into an enhanced
// metafile whose text records are read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "dlw_entry.h"
#include "db/qtd_database.h"
#include "dlw_state.h"
#include "dlw_table.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "plg_product.h"
#include "tav_test_support.h"
#include "technical_record_names.h"
#include "plugin_test_support.h"

namespace {

using plgtest::newBlock;
using plgtest::RecordedPicture;

// Every test starts from the sample data, whatever paths or database the test before it used.
class AttenuationTable : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

// The g of the table: the height of "DLWT_TBT" and 15.
int rowHeight()
{
    // 25 is the size given to "DLWT_TBT" when the plug-in creates its fonts. Change it there and
    // all the heights and text positions expected below move with it.
    return 25 + 15;
}

TEST_F(AttenuationTable, HostCallsTheEntryOverTheMethodTable)
{
    // Goes through the module's decorated export name, while most other tests call ombr_entry
    // directly and can therefore look into dlw_state.
    plgtest::LoadedModule module(L"TavDlw.dll");
    plgtest::EntryFn entry = module.find("_ombr_entry@4");
    ASSERT_NE(entry, nullptr);
    // 5 and 120 fail on their units digit and 0 is below the first method, hence -3. The -1 rows
    // have a valid method number but a product that does not load.
    const struct {
        int16_t method;
        const char* code;
        int16_t result;
    } cases[] = {
        {5, "QAF-100", -3},  {0, "QAF-100", -3},    {120, "QAF-100", -3}, {21, "QAF-100", 0},
        {1, "MIK-200", 0},   {11, "QUO-125", 0},    {1, "NOSUCH-1", -1},  {1, "NUZ", -1},
        {181, "QUO-125(E)", 0}, {181, "QUO-125", 0}, {1, "DIX-500-1000", -1},
    };
    for (const auto& c : cases) {
        RecordedPicture picture;
        auto block = newBlock(c.method, c.code, picture.dc());
        // Preset to 1 so that the 0 checked below proves the entry cleared it, even for calls
        // refused with -3.
        block->editpossible = 1;
        EXPECT_EQ(entry(block.get()), c.result) << c.method << " " << c.code;
        EXPECT_EQ(+block->editpossible, 0);
    }
    // The harness has to exist before the call, as it answers the message box that method 61
    // opens; without it the test would wait for a user.
    tavtest::ModalUiHarness harness({IDOK});
    RecordedPicture picture;
    auto block = newBlock(61, "QAF-100", picture.dc());
    EXPECT_EQ(entry(block.get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Outdoorgrille under construction");
}

TEST_F(AttenuationTable, Method191WritesTheOuterMaximumForItsOwnRecord)
{
    RecordedPicture picture;
    auto block = newBlock(191, "MIK-200", picture.dc());
    // The adjustment limits are read only when the stored record carries the same code as the
    // block.
    std::strcpy(block->operatingpoint.code, "MIK-200");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    // MIK's outer adjustment runs up to 100.
    EXPECT_NE(std::strstr(dlw_state.params, "$B=100"), nullptr) << dlw_state.params;

    // The same call without a code in the record: the branch for the product's own record is
    // skipped, so no $B may appear.
    block = newBlock(191, "MIK-200", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(std::strstr(dlw_state.params, "$B="), nullptr) << dlw_state.params;

    // KEM's outer slide runs 0 to 7.5 mm: the whole millimetres below it.
    block = newBlock(191, "KEM-125", picture.dc());
    // The exact comparison below also shows that no $A was written beside $B.
    std::strcpy(block->operatingpoint.code, "KEM-125");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(dlw_state.params, "$B=7");

    block = newBlock(181, "QUO-125(E)", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(dlw_state.family, "QUN");
}

TEST_F(AttenuationTable, KindOf181FollowsTheProductCode)
{
    // Starts at 0 and is set to 0 again by each call that finds a family, so the -3 at the end
    // comes from method 115 alone.
    int16_t result = 0;
    EXPECT_STREQ(dlw_method_family(181, "QUO-125(E)", &result), "QUN");
    EXPECT_STREQ(dlw_method_family(181, "QUO-125", &result), "MEZ");
    EXPECT_STREQ(dlw_method_family(114, "X", &result), "JIZ");
    EXPECT_EQ(dlw_method_family(115, "X", &result), nullptr);
    EXPECT_EQ(result, -3);
}

TEST_F(AttenuationTable, SingleSpectrumIsOneRowOfBandColumns118Wide)
{
    RecordedPicture picture;
    auto block = newBlock(21, "QAF-100", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    // With g = 40 the single row is at y 230 and the picture is 290 high. The band centres run
    // from x 84 for 63 Hz to 910 for 8000 Hz.
    const int g = rowHeight();
    EXPECT_EQ(+block->picwidth, 1000);
    EXPECT_EQ(+block->picheight, g * 6 + 50);
    // The recording is closed before its texts are read back.
    picture.finish();
    // QAF: 8 6 4 3 3 3 3 3 dB, centred in columns 118 wide from x 25.
    const auto row = picture.textsAt(5 * g + 30);
    ASSERT_EQ(row.size(), 8u);
    const wchar_t* expected[] = {L"8", L"6", L"4", L"3", L"3", L"3", L"3", L"3"};
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(row[b].text, expected[b]);
        EXPECT_EQ(row[b].x, 25 + b * 118 + 59);
    }
    // Nothing at the height of a second row, so the spectrum gave exactly one.
    EXPECT_TRUE(picture.textsAt(6 * g + 30).empty());
}

TEST_F(AttenuationTable, PositionedRowsHaveAPositionColumnAndLeaveZeroEdgesEmpty)
{
    RecordedPicture picture;
    auto block = newBlock(11, "QUO-125", picture.dc());
    // A code other than the block's makes the entry reset the stored adjustment, which is why 3.5
    // is read back as 0.
    std::strcpy(block->operatingpoint.code, "OTHER");
    const float stored = 3.5f;
    std::memcpy(&block->operatingpoint.aqposition, &stored, sizeof stored);
    ASSERT_EQ(ombr_entry(block.get()), 0);
    float adjustment;
    std::memcpy(&adjustment, &block->operatingpoint.aqposition, sizeof adjustment);
    EXPECT_EQ(adjustment, 0.0f);
    const int g = rowHeight();
    // Three rows: 40 x 8 + 50 = 370.
    EXPECT_EQ(+block->picheight, g * 8 + 50);
    picture.finish();
    const wchar_t* positions[] = {L"2.0", L"6.0", L"10.0"};
    for (int m = 0; m < 3; ++m) {
        // Eight texts are the position and seven bands, since 63 Hz stays blank. Index 1 is
        // therefore 125 Hz, centred at x 287, and index 2 is 250 Hz at x 392.
        const auto row = picture.textsAt(5 * g + 30 + m * g);
        // No 63 Hz value (0 dB); 250 Hz shows its 0.
        ASSERT_EQ(row.size(), 8u) << m;
        EXPECT_EQ(row[0].text, positions[m]);
        EXPECT_EQ(row[0].x, 25 + 105 / 2);
        EXPECT_EQ(row[1].x, 25 + 105 + 105 + 105 / 2);
        EXPECT_EQ(row[2].text, L"0");
        EXPECT_EQ(row[2].x, 25 + 105 + 2 * 105 + 105 / 2);
    }
    EXPECT_EQ(picture.render(1000, g * 8 + 50).width, 1000);
}

TEST_F(AttenuationTable, PicturesLookAsChecked)
{
    const struct {
        int16_t method;
        const char* code;
        const wchar_t* golden;
    } cases[] = {
        {21, "QAF-100", L"plugins\\tavdlw\\tests\\golden\\single.png"},
        {11, "QUO-125", L"plugins\\tavdlw\\tests\\golden\\positioned.png"},
    };
    // An empty string means that the picture matches its golden image; otherwise the text appears
    // in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(plgtest::tableDiffersFromGolden(ombr_entry, c.method, c.code, c.golden), "") << c.code;
}

// In Finnish a supply diffuser's table reads "Tulo / Vaimennus" (language
// texts 20070 and 20208) and records its texts as it hands them to drawing.
TEST_F(AttenuationTable, TheFinnishTableDrawsAndRecordsItsFinnishTexts)
{
    // Created before the entry is called, because the side text and title are put together while
    // the product loads.
    const plgtest::FinnishShownTexts finnish;
    ASSERT_TRUE(finnish.opened());
    RecordedPicture picture;
    auto block = newBlock(1, "MIK-200", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(dlw_state.sidetext, "Tulo / Vaimennus");
    const std::string recorded = finnish.recorded();
    // The leading "drawn" with its tab and the closing line break make this a match of a whole
    // recorded text: "8000" cannot be found inside a longer one.
    for (const std::string& text : {std::string(dlw_state.sidetext), std::string(dlw_state.title), std::string("8000")})
        EXPECT_NE(recorded.find("drawn\t" + text + "\n"), std::string::npos) << text << " in\n" << recorded;
    // The technical data name their records in English only: the Finnish
    // title is the product code with the flow kind's Finnish text.
    EXPECT_STREQ(dlw_state.title, "MIK-200 Tulo");
    // Again a whole-text match, so an English name fails the test only when it was drawn as a text
    // of its own.
    for (const std::string& name : tavtest::technicalRecordNames())
        EXPECT_EQ(recorded.find("drawn\t" + name + "\n"), std::string::npos) << "the record's English name " << name;
}

// The longest titles stay inside the table's frame: the longest record
// name in English; in Finnish the longest codes with the supply kind "Tulo",
// shown smaller rather than over the frame (looked at once: golden).
TEST_F(AttenuationTable, TheLongestTitlesStayInsideTheFrame)
{
    const std::string name = plgtest::longestRecordName();
    for (const bool finnish : {false, true}) {
        std::unique_ptr<plgtest::FinnishShownTexts> language;
        if (finnish)
            language = std::make_unique<plgtest::FinnishShownTexts>();
        // One full call loads the rows and creates the fonts. The loop then replaces only the
        // title and the device context and repeats the drawing, so the block's picture size stays
        // right for every title.
        RecordedPicture loaded;
        auto block = newBlock(1, "MIK-200", loaded.dc());
        ASSERT_EQ(ombr_entry(block.get()), 0);
        for (const char* code : plgtest::kLongTableCodes) {
            // Direction 0 is supply, which gives the "Tulo" expected in the Finnish title. In
            // English the record name alone is the title, whatever the code.
            plg_table_title(dlw_state.title, sizeof dlw_state.title, name.c_str(), code, dlw_state.family, 0);
            const std::string title = dlw_state.title;
            ASSERT_EQ(title, finnish ? std::string(code) + " Tulo" : name);
            RecordedPicture picture;
            // Drawing takes its target from the state, so each title gets a fresh recording and
            // the texts of the previous one cannot be mistaken for it.
            dlw_state.dc = picture.dc();
            dlw_draw_table();
            picture.finish();
            EXPECT_EQ(plgtest::centredTextOverrun(picture, std::wstring(title.begin(), title.end()), 50), 0) << title;
            // Compares pointers, not texts; this works because code is taken from the same array.
            if (finnish && code == plgtest::kLongTableCodes[1])
                EXPECT_EQ(tavtest::compareWithGolden(picture.render(block->picwidth, block->picheight),
                                                     L"plugins\\tavdlw\\tests\\golden\\long_title_fi.png", 24, 0.01),
                          "");
        }
    }
}

TEST_F(AttenuationTable, MissingTechnicalDatabaseGivesMinusOne)
{
    tavtest::TempDir empty;
    const std::string f(empty.path().begin(), empty.path().end());
    qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
    // An already open database would hide the new paths, so it is closed to make the entry open it
    // again from the empty folder.
    qtd_close();
    tavtest::ModalUiHarness harness({IDOK});
    RecordedPicture picture;
    EXPECT_EQ(ombr_entry(newBlock(21, "QAF-100", picture.dc()).get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot find TAVQTD.DDQ!");
    // Back on the sample data the same product draws again: a failed opening does not block later
    // calls.
    plgtest::useSampleData();
    EXPECT_EQ(ombr_entry(newBlock(21, "QAF-100", picture.dc()).get()), 0);
}

TEST_F(AttenuationTable, DamagedTechnicalDatabaseGivesMinusOneAndDrawsNothing)
{
    {
        // The inner block ends the damaged database and the harness before the last call, which
        // needs the sample data again.
        plgtest::OwnTechnicalDatabase damaged(plgtest::TechnicalDatabase::Damaged);
        // Up to three messages can be answered; how many appear is not checked.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        RecordedPicture picture;
        auto block = newBlock(21, "QAF-100", picture.dc());
        EXPECT_EQ(ombr_entry(block.get()), -1);
        // The size is handed over only after drawing, so 0 shows that the entry left before that.
        EXPECT_EQ(+block->picwidth, 0);
        picture.finish();
        EXPECT_TRUE(picture.texts().empty());
    }
    RecordedPicture picture;
    EXPECT_EQ(ombr_entry(newBlock(21, "QAF-100", picture.dc()).get()), 0);
}

TEST_F(AttenuationTable, RowsFromTheFlowDataStopWithinTheTable)
{
    // make_unique clears the record, so nsoundcorr is 0 and the positioned rows are used at first.
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->ncorrbyvalue = 300; // more than the record holds
    for (int i = 0; i < QPCA_MAX_CORRECTIONS_BY_VALUE; ++i)
        fd->corrbyvalue[i] = {static_cast<float>(i), {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(dlw_rows_from_flowdata(fd.get()), QPCA_MAX_CORRECTIONS_BY_VALUE);
    EXPECT_EQ(dlw_state.table[9].position, 9.0f);
    // The record holds ten rows, so index 10 is the first one past them and keeps its marker.
    EXPECT_EQ(dlw_state.table[10].position, DLW_NO_POSITION);
    // ncorrbyvalue is still 300 here: the single spectrum has to win over the positioned rows.
    fd->nsoundcorr = 1;
    fd->soundcorr[2] = 7;
    EXPECT_EQ(dlw_rows_from_flowdata(fd.get()), 1);
    EXPECT_EQ(dlw_state.table[0].db[2], 7);
    // This row had position 0 from the first call, so the marker proves that the table was reset.
    EXPECT_EQ(dlw_state.table[0].position, DLW_NO_POSITION);
}

TEST_F(AttenuationTable, APlenumBlowingTheOtherWayIsRefused)
{
    // The NUK plenum supplies; the exhaust valve QUO blows the other way.
    RecordedPicture picture;
    // Method 11 looks for the valve in family "QUN"; the plenum is added to the block afterwards.
    auto block = newBlock(11, "QUO-125", picture.dc());
    plgtest::putPlenum(block.get(), "NUK-125-600");
    // The code from the product search reaches the host unchanged, and the size stays 0 because
    // nothing was drawn.
    EXPECT_EQ(ombr_entry(block.get()), -19998);
    EXPECT_EQ(+block->picwidth, 0);
}

TEST_F(AttenuationTable, NoPictureGivesMinusOne)
{
    // The product itself loads, as other tests show; the null device context is what stops the
    // call before drawing.
    auto block = newBlock(21, "QAF-100", nullptr);
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_EQ(+block->picwidth, 0);
}

} // namespace
