// Dialog 207's working record at opening, over a catalogue of its own.
#include <gtest/gtest.h>

#include <cstring>

#include "beams/qpbe_zunt.h"
#include "catalogue_fixture.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dsgdlg_nozzle_double.h"
#include "varbuf/qa_propar.h"

namespace {

// ZPB lists L, S, P, D in that order, which is what puts S, P and D at places 2, 3 and 4 in the
// first test; reordering the list changes those numbers. ZOK has none of the three, so it serves
// the case without nozzles.
const char kNozzleBeamCatalogue[] = R"([C ZPB]
1512 = "Nozzle and boost chamber beam"
2601 = {"L", "-", ""}, {"S", "-", ""}, {"P", "-", ""}, {"D", "-", ""}
2501 = ":18"
2502 = ":A;:B;:C;:D"
2503 = ":K;:L;:M"
2504 = ":2400;:2000"
[C ZOK]
1512 = "No nozzles"
2601 = {"W", "-", ""}, {"L", "-", ""}
2501 = ":600"
2502 = ":2400"
[P L]
1503 = "-NN"
[P S]
1503 = "-NS"
[P P]
1503 = "-NS"
[P D]
1503 = "-NN"
[P W]
1503 = "-NN"
)";

// In order: water flow min and max, inlet temperature min and max, and the capacity limit per
// metre, as the first test reads them back from the record.
float g_beamData[5] = {0.02f, 0.1f, 14.0f, 18.0f, 250.0f};

// Gives the same five floats whatever the user limits or mode, so the caller's array must hold at
// least five.
void nozzleBeamData(const dsg_userlimitstype*, int16_t, float* data)
{
    std::memcpy(data, g_beamData, sizeof g_beamData);
}

class DsgDlgNozzleOpen : public duvtest::OwnCatalogue {
protected:
    // The catalogue comes first because a failed ASSERT here keeps the test body from running. The
    // beam data call belongs to a separate table that useNozzleDouble does not fill, so it is
    // replaced on its own.
    void SetUp() override
    {
        ASSERT_TRUE(open(kNozzleBeamCatalogue));
        dsg_state_init(&dsg_st);
        dsgdlg_state_clear(&state_);
        state_.layout.inr = 1;
        state_.layout.inc = 2;
        dsgdlgtest::useNozzleDouble();
        dsgdlg_beam_calls.beam_data = nozzleBeamData;
        dsg_st.beam_len = 2400;
    }
    void TearDown() override
    {
        // The record is global and keeps a pointer to this fixture's state_, so it is emptied
        // before that member goes away with the fixture.
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        dsgdlg_nozzle_calls_reset();
        dsgdlg_beam_calls_reset();
        dsgdlg_state_release(&state_);
        dsg_state_release(&dsg_st);
        duvtest::OwnCatalogue::TearDown();
    }
    // The code and the pairs must describe the same product, since the double reads nozzles and
    // length from the code alone. The parameter text is left as it was.
    void product(const char* code, const char* const (*pairs)[2], int count)
    {
        std::strcpy(dsg_st.code, code);
        for (int i = 0; i < count; ++i)
            qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, pairs[i][0], pairs[i][1]);
    }
    dsgdlg_statetype state_;
};

} // namespace

TEST_F(DsgDlgNozzleOpen, PlacesListsLimitsRangesAndBeamData)
{
    const char* const pairs[][2] = {{"L", "18"}, {"S", "B"}, {"P", "L"}, {"D", "2000"}};
    product("ZPB-18-B-L-2000", pairs, 4);
    // Set beforehand so that the zero expected below shows that prepare clears it.
    dsgdlg_nozzle.busy = 1;
    dsgdlg_nozzle_prepare(&state_);

    const dsgdlg_nozzletype& w = dsgdlg_nozzle;
    EXPECT_EQ(w.state, &state_);
    EXPECT_EQ(w.busy, 0);
    EXPECT_EQ(w.mode, DSGDLG_NOZZLE_DESIGN);
    EXPECT_EQ(w.param_s, 2);
    EXPECT_EQ(w.param_p, 3);
    EXPECT_EQ(w.param_d, 4);
    ASSERT_EQ(w.normal_nozzles.count, 4);
    EXPECT_STREQ(w.normal_nozzles.codes[0], "A");
    EXPECT_STREQ(w.normal_nozzles.codes[3], "D");
    ASSERT_EQ(w.boost_nozzles.count, 3);
    EXPECT_STREQ(w.boost_nozzles.codes[2], "M");
    EXPECT_EQ(w.current.normal_letter, 'B');
    EXPECT_EQ(w.current.boost_letter, 'L');
    EXPECT_EQ(w.current.length, 2000);

    EXPECT_FLOAT_EQ(w.boost_low, 1.0f);
    EXPECT_FLOAT_EQ(w.boost_high, 10.0f);
    EXPECT_FLOAT_EQ(w.minpos_low, 0.5f);
    EXPECT_FLOAT_EQ(w.minpos_high, 5.0f);
    EXPECT_FLOAT_EQ(w.wuk_min, qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(
                                   0, qpbe_zunt_pelmo_boost_to_wuk_adj(1.0f, 10.0f, 1.0f)));

    // Design mode: nozzle B over the beam, boost L over the 2,000 mm
    // effective length.
    EXPECT_FLOAT_EQ(w.normal_min, std::floor(2.4f * 4.0f));
    // Nozzle B runs from 4 to 12 per metre: 2.4 m gives 9.6, rounded down to 9, and 28.8, rounded
    // up to 29. Boost L gives 8 x 2.0 m = 16.
    EXPECT_FLOAT_EQ(w.normal_max, std::ceil(2.4f * 12.0f));
    EXPECT_FLOAT_EQ(w.boost_max, std::ceil(2.0f * 8.0f));

    EXPECT_FLOAT_EQ(w.water_min, 0.02f);
    EXPECT_FLOAT_EQ(w.water_max, 0.1f);
    EXPECT_FLOAT_EQ(w.inlet_min, 14.0f);
    EXPECT_FLOAT_EQ(w.inlet_max, 18.0f);
    EXPECT_FLOAT_EQ(w.capacity_max_per_m, 250.0f);
}

TEST_F(DsgDlgNozzleOpen, AProductWithoutNozzleParametersHasEmptyListsAndItsSearchChangesNothing)
{
    const char* const pairs[][2] = {{"W", "600"}, {"L", "2400"}};
    product("ZOK-600-2400", pairs, 2);
    dsgdlg_nozzle_prepare(&state_);
    EXPECT_EQ(dsgdlg_nozzle.param_s, -1);
    EXPECT_EQ(dsgdlg_nozzle.param_p, -1);
    EXPECT_EQ(dsgdlg_nozzle.param_d, -1);
    EXPECT_EQ(dsgdlg_nozzle.normal_nozzles.count, 0);
    EXPECT_EQ(dsgdlg_nozzle.boost_nozzles.count, 0);

    // Whole buffers are compared, so even a change after the terminating null would show.
    char code[DSG_CODE_SIZE], params[DSG_PARAMS_SIZE];
    std::memcpy(code, dsg_st.code, sizeof code);
    std::memcpy(params, dsg_st.params, sizeof params);
    // Airflow and pressure are filled in so that the -1 is not merely the answer to blank inputs.
    state_.values.qv1 = 40.0f;
    state_.values.oppressure1 = 100.0f;
    EXPECT_EQ(dsgdlg_nozzle_search(nullptr), -1);
    EXPECT_EQ(std::memcmp(code, dsg_st.code, sizeof code), 0);
    EXPECT_EQ(std::memcmp(params, dsg_st.params, sizeof params), 0);
}
