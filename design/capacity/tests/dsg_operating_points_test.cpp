// Operating points of the write-back: one chamber by each calculation mode
// against the sample JEN's nozzle law and against each other, two chambers
// on the sample QOK, an AQ beam's point that its opening search finds
// again, the series beam's three operations on the sample QIK,
// and the clearing of a failed calculation.
#include <math.h>

#include <string>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_airflow.h"
#include "capacity/dsg_design_values.h"
#include "capacity/dsg_operating_points.h"
#include "capacity_sample_fixture.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "tests/dsg_boost_finder.h"
#include "modal_ui_harness.h"

namespace {

// The sample JEN's nozzles carry 1.5 l/s per metre and root pascal
// (attribute 3625 = 1 / 1.5 squared) over its 2.25 m active length.
double jenMeasuringPressure(double airflow_per_device)
{
    const double k = airflow_per_device / 2.25;
    return 0.444 * k * k;
}

struct Point {
    float bq1, bd1, bd2, bl1;
};

Point pointOf(const dsg_devicetype& d)
{
    return {d.bq1, d.bd1, d.bd2, d.bl1};
}

} // namespace

class OperatingPoints : public CapacitySample {
protected:
    void SetUp() override
    {
        CapacitySample::SetUp();
        air_flowdata_invalidate();
        block_ = capacitySampleBlock();
        block_->layout.nsupply = 2;
    }
    // Stores the values with the chambers' modes and returns the row's point.
    Point store(int mode, int16_t expected = 0, int mode2 = 255)
    {
        values.mode1 = static_cast<uint8_t>(mode);
        values.mode2 = static_cast<uint8_t>(mode2);
        EXPECT_EQ(dsg_design_values_store(block_.get(), &values, 0), 0);
        EXPECT_EQ(dsg_store_operating_points(block_.get(), &row(), &values, 0), expected) << mode;
        return pointOf(row());
    }
    dsg_devicetype& row() { return block_->beamrows[0]; }
    std::unique_ptr<ombr_methoddatatype> block_;
};

TEST_F(OperatingPoints, EachModeKeepsItsInputsAndTheModesAgree)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.qv1 = 60.0f;   // 30 l/s per device
    const Point byAirflow = store(0);
    EXPECT_EQ(byAirflow.bq1, 60.0f);
    EXPECT_NEAR(byAirflow.bd1, jenMeasuringPressure(30.0), 0.05);
    EXPECT_GT(byAirflow.bd2, byAirflow.bd1);
    EXPECT_GT(byAirflow.bl1, 0.0f);
    // The measuring pressure given: it stays, the total pressure and the
    // sound follow from it.
    values.chamber1 = byAirflow.bd1;
    values.oppressure1 = 7.0f;
    const Point byMeasuring = store(2);
    EXPECT_EQ(byMeasuring.bd1, byAirflow.bd1);
    EXPECT_NEAR(byMeasuring.bd2, byAirflow.bd2, 0.05);
    EXPECT_NEAR(byMeasuring.bl1, byAirflow.bl1, 0.1);
    EXPECT_EQ(byMeasuring.bq1, 60.0f);
    // The total pressure given: it stays, the measuring pressure follows.
    values.chamber1 = 7.0f;
    values.oppressure1 = byAirflow.bd2;
    const Point byTotal = store(3);
    EXPECT_EQ(byTotal.bd2, byAirflow.bd2);
    EXPECT_NEAR(byTotal.bd1, jenMeasuringPressure(30.0), 0.05);
    EXPECT_NEAR(byTotal.bl1, byAirflow.bl1, 0.1);
    // More air: higher pressures and more sound.
    values.qv1 = 90.0f;
    const Point more = store(0);
    EXPECT_NEAR(more.bd1, jenMeasuringPressure(45.0), 0.05);
    EXPECT_GT(more.bd2, byAirflow.bd2);
    EXPECT_GT(more.bl1, byAirflow.bl1);
}

TEST_F(OperatingPoints, AFailedPointIsClearedAndNoAirflowWritesNothing)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.qv1 = 60.0f;
    values.chamber1 = 44.0f;
    values.oppressure1 = 55.0f;
    store(0);
    // Mode 8 belongs to the series beams: the results go, the input stays.
    const Point failed = store(8, -1);
    EXPECT_EQ(failed.bd2, 0.0f);
    EXPECT_EQ(failed.bl1, 0.0f);
    EXPECT_EQ(failed.bd1, 44.0f);
    EXPECT_EQ(failed.bq1, 60.0f);
    // Under 0.01 l/s no point is computed: the sound stays as it was.
    row().bl1 = 33.0f;
    values.qv1 = 0.005f;
    const Point none = store(0);
    EXPECT_EQ(none.bl1, 33.0f);
}

// An AQ beam splits its airflow at the row's AQ position; the measuring
// pressure stored is the nozzle part's there, by the nozzle law, and the
// opening search at that pressure and airflow finds the position again,
// with the total pressure stored. The flow data's last point (the opening
// wide open, the outer position) would leave the nozzles under their
// 13 l/s minimum, which the search does not reach.
TEST_F(OperatingPoints, AqBeamStoresThePointTheOpeningSearchFindsAgain)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 2250);
    const float perMetre[2] = {6.0f, 20.0f};  // nozzle limits: 13 to 45 l/s over 2.25 m
    memcpy(dsg_st.beamrec + 10, perMetre, sizeof perMetre);
    block_->layout.nsupply = 1;
    values.qv1 = 33.0f;
    values.outer_pos = 100.0f;
    for (const float position : {5.0f, 40.0f}) {
        SCOPED_TRACE(position);
        values.aq_split = position;
        const Point stored = store(0);
        float nozzle = 0.0f, opening = 0.0f;
        ASSERT_EQ(qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, position, 33.0f, &nozzle,
                                            &opening),
                  0);
        ASSERT_LT(nozzle, 33.0f);
        EXPECT_NEAR(stored.bd1, jenMeasuringPressure(nozzle), 0.05);
        float airflow = 33.0f, found = DSG_VALUES_UNSET, dp = 0.0f;
        ASSERT_EQ(air_aq_opening_search(dsg_st.code, 0, -1, &airflow, stored.bd1, DSG_VALUES_UNSET, &found,
                                        values.second_position, &dp, nullptr),
                  0);
        EXPECT_NEAR(found, position, 0.1);
        EXPECT_NEAR(dp, stored.bd2, 0.05);
    }
}

TEST_F(OperatingPoints, TwoChambersSumTheirSound)
{
    product("QOK/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_st.twochamber = 1;
    values.qv1 = 50.0f;
    values.qv2 = 0.0f;
    const float single = store(0).bl1;
    ASSERT_GT(single, 0.0f);
    EXPECT_EQ(+row().be2, 0.0f);
    values.qv2 = 30.0f;
    store(0, 0, 0);
    EXPECT_GT(+row().be2, 0.0f);
    EXPECT_GT(+row().be1, 0.0f);
    EXPECT_GT(+row().bl1, single);
    EXPECT_EQ(+row().br1, 30.0f);
}

TEST_F(OperatingPoints, SeriesBeamNormalBoostAndMinimumOperation)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    dsg_st.zunt_series = 1;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    block_->layout.nsupply = 1;
    values.qv1 = 40.0f;
    values.aq_split = 70.0f;
    values.second_position = DSG_VALUES_UNSET;
    store(0);
    const dsg_devicetype normal = row();
    // The normal operation splits the airflow: the boost part, the static
    // and the total pressure, the sound and the measuring pressure.
    EXPECT_GT(+normal.br1, 0.0f);
    EXPECT_LT(+normal.br1, 40.0f);
    EXPECT_GT(+normal.bd4, 0.0f);
    EXPECT_GT(+normal.be2, +normal.bd4);
    EXPECT_GT(+normal.bl2, 0.0f);
    EXPECT_GT(+normal.bd1, 0.0f);
    EXPECT_EQ(+normal.bq1, 40.0f);
    // Its sound is that of the nozzles' and the boost path's airflow together
    // at the total pressure, as the engineer view's check and the dialog's
    // Boost position work it out.
    {
        float position = values.aq_split, setting = values.damper_pos, lpa = 0.0f, nr = 0.0f, nc = 0.0f;
        qpca_lwspectrumtype lw{};
        ASSERT_EQ(air_flowdata_load(0, -1, -1, "", &position, &setting, values.second_position, &block_->userlimits),
                  0);
        ASSERT_EQ(air_sound_calc(normal.bq1 + normal.br1, normal.be2, &lpa, &nr, &nc, &lw), 0);
        EXPECT_NEAR(+normal.bl2, lpa, 0.01f);
    }
    // The boost (WUK open) and the minimum operation (WUK shut) at the
    // normal operation's static pressure: the minimum airflow lies below the
    // normal one and is quieter; the boost is louder than the minimum.
    EXPECT_GT(+normal.bd2, 0.0f);
    EXPECT_GT(+normal.bc2, 0.0f);
    EXPECT_LT(+normal.bc2, 40.0f);
    EXPECT_GT(+normal.bc3, 0.0f);
    EXPECT_GT(+normal.bl1, +normal.bl3);
    EXPECT_LT(+normal.bl3, +normal.bl2);
    EXPECT_GT(+normal.bm1, 0.0f);
    // The static pressure given: it stays, the airflow on the damper curve
    // gives the split and the total pressure.
    values.other2 = normal.bd4;
    store(8);
    EXPECT_EQ(+row().bd4, +normal.bd4);
    EXPECT_GT(+row().be2, +normal.bd4);
    EXPECT_GT(+row().br1, 0.0f);
    EXPECT_GT(+row().bl2, 0.0f);
    EXPECT_EQ(+row().bq1, 40.0f);
    EXPECT_TRUE(harness.seen().empty());
}

// A minimum-position opening given below 0.05 is shut, as the design dialog
// counts it: the row keeps no minimum airflow, pressure, sound or measuring
// pressure; the normal operation is as with the opening open.
TEST_F(OperatingPoints, SeriesBeamWithAShutMinimumOpeningHasNoMinimumOperation)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    dsg_st.zunt_series = 1;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    block_->layout.nsupply = 1;
    values.qv1 = 40.0f;
    values.aq_split = 70.0f;
    for (const float opening : {0.0f, 0.04f}) {
        SCOPED_TRACE(opening);
        values.second_position = opening;
        store(0);
        const dsg_devicetype shut = row();
        EXPECT_EQ(+shut.bc2, 0.0f);
        EXPECT_EQ(+shut.bc3, 0.0f);
        EXPECT_EQ(+shut.bl3, 0.0f);
        EXPECT_EQ(+shut.bm1, 0.0f);
        EXPECT_GT(+shut.bd4, 0.0f);
        EXPECT_GT(+shut.bd1, 0.0f);
        EXPECT_GT(+shut.bd2, 0.0f);
    }
    values.second_position = 0.05f;
    store(0);
    EXPECT_GT(+row().bc2, 0.0f) << "the least opening that lets air through";
    EXPECT_TRUE(harness.seen().empty());
}

// A beam that can boost (BO=Y) is split with its boost state, as the
// design dialog's Design splits it: boost on and off give the row other
// airflows, pressures and sound, and the same airflows as the dialog's
// calculation on the same flow data. Without BO the state is not a tag.
TEST_F(OperatingPoints, SeriesBeamWithBoostIsSplitWithItsBoostState)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200|BO=Y", 2100);
    dsg_st.zunt_series = 1;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    const dsgtest::BoostFinderInstalled finder;
    block_->layout.nsupply = 1;
    values.qv1 = 40.0f;
    values.aq_split = 70.0f;
    values.second_position = DSG_VALUES_UNSET;
    values.other2 = 60.0f;
    dsg_devicetype rows[2];
    for (int16_t boost : {0, 1}) {
        SCOPED_TRACE(boost);
        values.boost = boost;
        dsgtest::boostFinderLoads().clear();
        store(8);
        rows[boost] = row();
        const std::string tag = "$C=" + std::to_string(boost);
        EXPECT_TRUE(dsgtest::boostFinderLoaded(tag.c_str())) << "the split loads with the boost state";
        // The dialog's Design at the same static pressure and WUK position.
        float normal = 0.0f, boosted = 0.0f;
        ASSERT_EQ(dsgdlg_nozzle_calls.load(8, values.boost, dsg_st.accessory_code, values.aq_split, values.aq_split,
                                           values.second_position, &block_->userlimits),
                  0);
        ASSERT_EQ(dsgdlg_nozzle_calls.divided(values.other2, &normal, &boosted), 0);
        EXPECT_NEAR(+rows[boost].br1, boosted, 0.01f);
    }
    EXPECT_GT(std::fabs(rows[1].br1 - rows[0].br1), 0.5f) << "the airflow follows the boost state";
    EXPECT_GT(std::fabs(rows[1].bd1 - rows[0].bd1), 0.5f) << "the measuring pressure";
    EXPECT_GT(std::fabs(rows[1].bl2 - rows[0].bl2), 0.1f) << "the sound";
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200|BO=N", 2100);
    dsgtest::boostFinderLoads().clear();
    values.boost = 1;
    store(8);
    EXPECT_FALSE(dsgtest::boostFinderLoaded("$C=")) << "a beam that cannot boost loads no boost state";
    EXPECT_TRUE(harness.seen().empty());
}
