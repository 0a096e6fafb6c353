/*
 * Exercises the flow-data buffers with a fake finder in place of the database search. The fake
 * records what it was asked in finder_log and returns a made-up two-point record, so a test can
 * tell a fresh search from data served out of the buffers. Each test changes the global design
 * record dsg_st, loads, and then compares finder_log and air_fdb with what that load should have
 * done. SetUp has to reset dsg_st, air_fdb and the log before each test because all three are
 * globals.
 */
#include "air/air_flowbuf.h"
#include "beams/tests/nozzle_test_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Holds the arguments of the latest search, while calls adds up over the test. The direction
// starts at -1 so that a search that did not happen cannot pass for direction 0 or 1.
struct FinderLog {
    int calls = 0;
    std::string cls, code, plenum, partext;
    int16_t direction = -1;
};
FinderLog finder_log;

// Logs before it decides whether to fail, so failed searches are counted too. A code starting with
// BAD gives -1 and a zeroed record.
int16_t airFlowbufFakeFinder(int16_t, const char* cls, const char* code, const char* plenumcode,
                             const char* partext, const char*, int16_t, int16_t direction, qpca_flowdatatype* out)
{
    ++finder_log.calls;
    finder_log.cls = cls;
    finder_log.code = code;
    finder_log.plenum = plenumcode;
    finder_log.partext = partext;
    finder_log.direction = direction;
    std::memset(out, 0, sizeof *out);
    if (std::strncmp(code, "BAD", 3) == 0)
        return -1;
    // The prefix makes the name differ from the id, so a test can see which of the two a function
    // returns.
    std::strcpy(out->name, ("NAME " + std::string(code)).c_str());
    std::strcpy(out->id, code);
    out->npoints = 2;
    // A flat 50 dB in every band makes any later change to the spectrum easy to compute.
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b)
            out->points[i].lw[b] = 50.0f;
    return 0;
}

class AirFlowbuf : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsg_state_init(&dsg_st);
        std::strcpy(dsg_st.tdclass, "NEJ");
        std::strcpy(dsg_st.code, "ABC-100");
        std::strcpy(dsg_st.params, "L=1200");
        dsg_st.flowmode = 1;
        // Nothing loaded, as at module load, whatever an earlier design
        // left in the buffers.
        std::memset(&air_fdb, 0, sizeof air_fdb);
        air_flowdata_invalidate();
        air_flowdata_set_finder(airFlowbufFakeFinder);
        finder_log = FinderLog();
    }
    void TearDown() override
    {
        air_flowdata_set_finder(nullptr);
        air_flowdata_invalidate();
        dsg_state_release(&dsg_st);
    }
    // The position is passed as the address of this function's own copy, so anything written
    // through it does not reach the test.
    int load(int16_t mode, int16_t mode2 = 0, int16_t class_flag = 0, const char* code = "", float pos = -999.0f)
    {
        const float set = -999.0f;
        return air_flowdata_load(mode, mode2, class_flag, code, &pos, &set, -999.0f, nullptr);
    }
};

} // namespace

TEST_F(AirFlowbuf, SameRecordSearchesOnceExceptInModeThree)
{
    EXPECT_EQ(load(0), 0);
    EXPECT_EQ(load(0), 0);
    EXPECT_EQ(finder_log.calls, 1);
    EXPECT_EQ(finder_log.cls, "NEJ");
    EXPECT_EQ(finder_log.direction, 1);
    EXPECT_EQ(finder_log.partext, "L=1200");
    // Mode 3 goes to the finder both times although the record is unchanged: 1 + 2 = 3 searches.
    EXPECT_EQ(load(3), 0);
    EXPECT_EQ(load(3), 0);
    EXPECT_EQ(finder_log.calls, 3);
    // Another product of the design record searches again.
    std::strcpy(dsg_st.code, "ABC-125");
    EXPECT_EQ(load(0), 0);
    EXPECT_EQ(finder_log.calls, 4);
}

TEST_F(AirFlowbuf, ExplicitCodeAlwaysSearches)
{
    // Gives the empty plenum check below something to catch: the design record's subcode must not
    // slip into a search by explicit code. Its class NEJ and its params must stay out as well.
    std::strcpy(dsg_st.subcode, "PLN-1");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(load(0, 0, 0, "XYZ-5"), 0);
        EXPECT_EQ(finder_log.calls, i);
        EXPECT_EQ(finder_log.cls, "MEZ");
        EXPECT_EQ(finder_log.code, "XYZ-5");
        EXPECT_EQ(finder_log.plenum, "");
        EXPECT_EQ(finder_log.partext, "");
        EXPECT_EQ(finder_log.direction, 0);
    }
    char out[DSG_CODE_SIZE] = "untouched";
    air_flowdata_code(out);
    // After a load by explicit code the design record's own code comes back, not "NAME XYZ-5".
    EXPECT_STREQ(out, "ABC-100");
}

TEST_F(AirFlowbuf, SecondModeMinusOneClearsTheSecondCode)
{
    // With two chambers one load searches twice, the second time under a code with a 2 before the
    // dash: ABC-100 becomes ABC2-100.
    dsg_st.twochamber = 1;
    EXPECT_EQ(load(0, 0), 0);
    EXPECT_EQ(finder_log.calls, 2);
    EXPECT_STREQ(air_fdb.second_code, "ABC2-100");
    EXPECT_STREQ(air_fdb.second.name, "NAME ABC2-100");
    // Mode 3 forces the first search and -1 leaves out the second, hence 2 + 1 = 3. The second
    // record keeps its old contents, so an empty second_code is what marks it as not in use.
    EXPECT_EQ(load(3, -1), 0);
    EXPECT_EQ(finder_log.calls, 3);
    EXPECT_STREQ(air_fdb.second_code, "");
    EXPECT_STREQ(air_fdb.second.name, "NAME ABC2-100");
}

TEST_F(AirFlowbuf, ChangedTagTextReloads)
{
    EXPECT_EQ(load(0, 0, 1, "", 10.0f), 0);
    EXPECT_NE(finder_log.partext.find('$'), std::string::npos);
    const std::string first = finder_log.partext;
    EXPECT_EQ(load(0, 0, 1, "", 10.0f), 0);
    EXPECT_EQ(finder_log.calls, 1);
    // Nothing but the position changes, from 10 to 20. The tag text is therefore part of what
    // decides whether the buffers still apply.
    EXPECT_EQ(load(0, 0, 1, "", 20.0f), 0);
    EXPECT_EQ(finder_log.calls, 2);
    EXPECT_NE(finder_log.partext, first);
}

TEST_F(AirFlowbuf, TagsThatDoNotFitFailTheLoad)
{
    // Fills the text to its last usable byte, leaving no room for a tag. The load must fail before
    // it searches, not search with a cut text.
    std::memset(dsg_st.params, 'A', DSG_PARAMS_SIZE - 1);
    dsg_st.params[DSG_PARAMS_SIZE - 1] = 0;
    EXPECT_EQ(load(0, 0, 1, "", 10.0f), -1);
    EXPECT_EQ(finder_log.calls, 0);
    EXPECT_EQ(air_fdb.loaded, 0);
}

TEST_F(AirFlowbuf, FailedLoadLeavesNothingLoaded)
{
    std::strcpy(dsg_st.code, "BAD-1");
    EXPECT_EQ(load(0), -1);
    EXPECT_EQ(air_fdb.loaded, 0);
    char out[DSG_CODE_SIZE] = "untouched";
    air_flowdata_code(out);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(air_over_filter_max(10.0f), -1);
    // The next call searches again.
    EXPECT_EQ(load(0), -1);
    EXPECT_EQ(finder_log.calls, 2);
}

TEST_F(AirFlowbuf, LoadedCodeAndFilterMaximum)
{
    // Before a load there is no record to judge by, which gives -1 and not 0.
    EXPECT_EQ(air_over_filter_max(10.0f), -1);
    EXPECT_EQ(load(0), 0);
    char out[DSG_CODE_SIZE] = "";
    air_flowdata_code(out);
    EXPECT_STREQ(out, "NAME ABC-100");
    for (float x : {0.0f, 50.0f, 1e6f})
        EXPECT_EQ(air_over_filter_max(x), 0);
}

// The name of combined flow data can be longer than a product code: the
// sized copy keeps it whole where the caller has room, and is cut (and
// terminated) where it has not.
TEST_F(AirFlowbuf, LoadedNameLongerThanACode)
{
    // This code has 29 characters, and the fake's prefix brings the name to 34.
    std::strcpy(dsg_st.code, "MIJ/S-125-600(R4)+NUK-125-600");
    EXPECT_EQ(load(0), 0);
    char wide[41] = "";
    air_flowdata_code_sized(wide, sizeof wide);
    EXPECT_STREQ(wide, "NAME MIJ/S-125-600(R4)+NUK-125-600");
    char code[DSG_CODE_SIZE] = "";
    air_flowdata_code(code);
    // The cut keeps 30 characters, dropping the final "-600" of the 34.
    EXPECT_STREQ(code, "NAME MIJ/S-125-600(R4)+NUK-125");
    // Six bytes hold the five characters of "NAME " and the terminator.
    char narrow[6] = "";
    air_flowdata_code_sized(narrow, sizeof narrow);
    EXPECT_STREQ(narrow, "NAME ");
    // With a size of 0 not even a terminator may be written.
    char none[1] = {'x'};
    air_flowdata_code_sized(none, 0);
    EXPECT_EQ(none[0], 'x');
}

TEST_F(AirFlowbuf, RelatedProductLoadsAndRestores)
{
    // The search uses code2 and params2, yet dsg_st must hold its own code and params again
    // afterwards, since other code reads them from there.
    std::strcpy(dsg_st.code2, "REL-7");
    std::strcpy(dsg_st.params2, "K=2");
    const float pos = -999.0f;
    EXPECT_EQ(air_flowdata_load_related(0, &pos, &pos), 0);
    EXPECT_EQ(finder_log.code, "REL-7");
    EXPECT_EQ(finder_log.partext, "K=2");
    EXPECT_STREQ(dsg_st.code, "ABC-100");
    EXPECT_STREQ(dsg_st.params, "L=1200");
    EXPECT_EQ(air_fdb.mode2, -1);
}

TEST_F(AirFlowbuf, SilencerSubtractsItsAttenuation)
{
    qpsi_silencertype sil;
    std::memset(&sil, 0, sizeof sil);
    // The id holds wide characters in a field of another type, hence the cast.
    std::wcscpy(reinterpret_cast<wchar_t*>(sil.id), L"NAQ");
    for (int b = 0; b < QPCA_BANDS; ++b)
        sil.attenuation[b] = static_cast<float>(b * 2);
    EXPECT_EQ(air_flowdata_load_silencer(0, 1, &sil), 0);
    EXPECT_EQ(finder_log.direction, 1);
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_FLOAT_EQ(air_fdb.first.points[0].lw[b], 50.0f - b * 2.0f);
    // The same silencer in any case is served from the buffers.
    std::wcscpy(reinterpret_cast<wchar_t*>(sil.id), L"naq");
    EXPECT_EQ(air_flowdata_load_silencer(0, 1, &sil), 0);
    EXPECT_EQ(finder_log.calls, 1);
    // Band 7 loses 7 * 2 = 14 dB, so 50 becomes 36. Subtracting again on the buffered call would
    // give 22.
    EXPECT_FLOAT_EQ(air_fdb.first.points[0].lw[7], 36.0f);
    EXPECT_EQ(air_flowdata_load_silencer(0, 2, &sil), 0);
    EXPECT_EQ(finder_log.calls, 2);
    // Same arguments as the call before except for mode 3, which searches regardless.
    EXPECT_EQ(air_flowdata_load_silencer(3, 2, &sil), 0);
    EXPECT_EQ(finder_log.calls, 3);
}

TEST_F(AirFlowbuf, CustomNozzleTagsOnlyWithASelectedPair)
{
    // The two standard nozzles at 80 and 40 Pa bracket the 60 Pa target.
    NozzleTestRows nozzles;
    ASSERT_EQ(nozzles.calc(24.0f, 60.0f), 0);
    ASSERT_EQ(nozzle_custom_is_active(6), 1);
    const uint16_t count = nozzle_count();
    ASSERT_GT(count, 0);

    // Mode 0 sends the plain text even while a nozzle pair is selected; mode 6 appends the
    // airflow, the pressure and the nozzle count.
    EXPECT_EQ(load(0), 0);
    EXPECT_EQ(finder_log.partext, "L=1200");
    EXPECT_EQ(load(6), 0);
    EXPECT_EQ(finder_log.partext, "L=1200|$Q=24.0|$P=60.0|$L=" + std::to_string(count));

    // A standard nozzle within 1 Pa selects no pair: the product's own text.
    ASSERT_EQ(nozzles.calc(24.0f, 80.4f), 0);
    EXPECT_EQ(nozzle_custom_is_active(6), 0);
    EXPECT_EQ(load(6), 0);
    EXPECT_EQ(finder_log.partext, "L=1200");
}
