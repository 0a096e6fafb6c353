/*
 * Tests for the displacement ventilation load, airflow and temperature functions, checked against
 * hand-worked figures and against each other. The occupied load and the full load bracket the
 * airflow that the search must find, and one more step from that airflow must give it back.
 * Failure cases preset the outputs to non-zero values, so a passing check shows that the function
 * really wrote its zero. The jet value tests differ from the others: they need a technical table
 * and the global design state, which a fixture sets up and clears.
 */
#include "air/air_moist.h"
#include "air/disp_strat.h"

#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"
#include "tavqtd_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

dsg_roomdatatype dispRoom(int16_t type, float l, float w, float hgt, float tr, float rh)
{
    dsg_roomdatatype room;
    // Fields not set below stay zero, among them rpc, which the profile test fills in itself.
    std::memset(&room, 0, sizeof room);
    room.rrt = type;
    room.rle = l;
    room.rwi = w;
    room.rhe = hgt;
    room.rts = tr;
    room.rrs = rh;
    return room;
}

} // namespace

TEST(DispStrat, OccupiedLoadByHand)
{
    // Type 4 at 3 kW: groups 0, 1, 3 and 4 take 0.75, 1.8, 0.39 and 0.06 kW.
    int16_t u1 = -5, u0 = -5;
    // Both counts start at -5, a value no count can have, so the checks below prove that they are
    // written.
    const double a = disp_occupied_load(4, 3.0, &u1, &u0);
    // In kW the terms are 1.8 + 0.0593 + 0.0219 + 0.2682, about 2.149 of the 3 kW. Group 1 counts
    // in full, the others are reduced by their factors.
    EXPECT_NEAR(a, 1.8 + 0.8 * 0.39 * 0.19 + 0.5 * 0.06 * 0.73 + (0.75 - 0.75 / 1.96) * 0.73, 1e-12);
    EXPECT_EQ(u1, 2);
    EXPECT_EQ(u0, 8);
    // A small share still counts one unit.
    EXPECT_NEAR(disp_occupied_load(2, 0.01, &u1, &u0), 0.01 * 0.1 * 0.8 * 0.73 + (0.009 - 0.009 / 2.5) * 0.73, 1e-12);
    EXPECT_EQ(u1, 0);
    // The 0.009 kW share gives one unit here, while the 0.001 kW share gives none.
    EXPECT_EQ(u0, 1);
}

TEST(DispStrat, LoadShares)
{
    // The share is 30 % of 2000 W.
    EXPECT_DOUBLE_EQ(disp_load_share(0, 6, 2000.0), 600.0);
    // A zero share is a valid answer inside the table, so failure needs its own value, -1. Type 7
    // with group 11 is the last valid pair; the next group or type fails.
    EXPECT_DOUBLE_EQ(disp_load_share(7, 11, 2000.0), 0.0);
    EXPECT_EQ(disp_load_share(7, 12, 2000.0), -1.0);
    EXPECT_EQ(disp_load_share(8, 0, 2000.0), -1.0);
    EXPECT_EQ(disp_load_share(-1, 0, 2000.0), -1.0);
}

TEST(DispStrat, FreeFloor)
{
    // Worked through: 20 - 4 - 1.557 = 14.443 m2 free of 20, a fraction of 0.722.
    EXPECT_NEAR(disp_free_floor(20.0, 2, 6, 4), (20.0 - 2 * 2.0 - 6 * 0.15 * 1.73) / 20.0, 1e-12);
    // Three units at 2.0 m2 need 6 m2 of a 5 m2 floor; the negative rest becomes 0.
    EXPECT_EQ(disp_free_floor(5.0, 3, 0, 4), 0.0);
    // A vanishing area counts as wholly free, although the units would not fit on it.
    EXPECT_EQ(disp_free_floor(5e-8, 3, 6, 4), 1.0);
    EXPECT_EQ(disp_free_floor(20.0, 0, 0, 8), -1.0);
}

TEST(DispStrat, RoomTypeOutsideTheTableFails)
{
    int16_t u1 = 9, u0 = 9;
    EXPECT_EQ(disp_occupied_load(8, 3.0, &u1, &u0), 0.0);
    EXPECT_EQ(u1, 0);
    EXPECT_EQ(u0, 0);
    const dsg_roomdatatype room = dispRoom(8, 8.0f, 6.0f, 3.0f, 24.0f, 50.0f);
    double load = 7.0;
    EXPECT_EQ(disp_strat_step(&room, 19.0, 1500.0, 50.0, 0.0, &load), 0.0);
    EXPECT_EQ(load, 0.0);
    double qv = 7.0;
    // The search must report the failure and clear the airflow, not hand back the 7.0 it was
    // given.
    EXPECT_EQ(disp_airflow_search(&room, 19.0, 1500.0, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_FAILED);
    EXPECT_EQ(qv, 0.0);
}

TEST(DispStrat, NoLoadGivesNoAirflow)
{
    const dsg_roomdatatype room = dispRoom(0, 8.0f, 6.0f, 3.0f, 24.0f, 50.0f);
    double qv = 7.0, load = 7.0;
    // A load of 0.09 W ends as zero airflow, which lies under the lower limit of 0.1 l/s, so the
    // status is below and not failed.
    EXPECT_EQ(disp_airflow_search(&room, 19.0, 0.09, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_BELOW);
    EXPECT_EQ(qv, 0.0);
    EXPECT_EQ(load, 0.0);
}

TEST(DispStrat, SearchFindsAFixedPointBetweenTheTwoLoads)
{
    struct Case { int16_t type; float l, w, hgt, tr, ts, load, h; };
    const Case cases[] = {
        {0, 8.0f, 6.0f, 3.0f, 24.0f, 19.0f, 1500.0f, 0.0f},
        {4, 12.0f, 10.0f, 4.0f, 25.0f, 20.0f, 6000.0f, 800.0f},
        {7, 20.0f, 15.0f, 6.0f, 22.0f, 18.0f, 9000.0f, 300.0f},
        {3, 5.0f, 4.0f, 2.7f, 24.0f, 18.0f, 700.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const dsg_roomdatatype room = dispRoom(c.type, c.l, c.w, c.hgt, c.tr, 50.0f);
        double qv = 0.0, load = 0.0;
        ASSERT_EQ(disp_airflow_search(&room, c.ts, c.load, c.h, 0.1, 1e6, &qv, &load), DISP_SEARCH_WITHIN)
            << c.type;
        double step_load = 0.0;
        // The defining property of the result: a step from qv must return qv to within 0.05 l/s.
        EXPECT_LT(std::fabs(disp_strat_step(&room, c.ts, c.load, qv, c.h, &step_load) - qv), 0.05) << c.type;
        int16_t u1, u0;
        // The occupied load function works in kW, while the search and the airflow functions take
        // W.
        const double occupied = disp_occupied_load(c.type, c.load / 1000.0, &u1, &u0) * 1000.0;
        const double dt = c.tr - c.ts;
        // The load removed lies between the occupied part and the whole, so the airflow lies
        // between the airflows for those two loads. The 0.05 allows for the search's tolerance.
        EXPECT_GE(qv, air_qv_for_load(&room, dt, occupied, c.h, 0) - 0.05) << c.type;
        EXPECT_LE(qv, air_qv_for_load(&room, dt, c.load, c.h, 0) + 0.05) << c.type;
        EXPECT_GE(load, occupied - 1e-6);
        EXPECT_LE(load, c.load + 1e-6);
    }
}

TEST(DispStrat, SearchReportsTheBounds)
{
    const dsg_roomdatatype room = dispRoom(0, 8.0f, 6.0f, 3.0f, 24.0f, 50.0f);
    double qv = 0.0, load = 0.0;
    ASSERT_EQ(disp_airflow_search(&room, 19.0, 1500.0, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_WITHIN);
    double bounded = 0.0;
    // A limit moved past the solution changes the status only. The airflow comes back exactly as
    // before, not clamped to the limit.
    EXPECT_EQ(disp_airflow_search(&room, 19.0, 1500.0, 0.0, qv + 1.0, 1e6, &bounded, &load), DISP_SEARCH_BELOW);
    EXPECT_EQ(bounded, qv);
    EXPECT_EQ(disp_airflow_search(&room, 19.0, 1500.0, 0.0, 0.1, qv - 1.0, &bounded, &load), DISP_SEARCH_ABOVE);
    EXPECT_EQ(bounded, qv);
}

TEST(DispStrat, SupplyNoCoolerThanTheRoomFails)
{
    const dsg_roomdatatype room = dispRoom(0, 8.0f, 6.0f, 3.0f, 24.0f, 50.0f);
    double qv = 7.0, load = 7.0;
    // Supply at room temperature leaves no temperature difference to carry the load.
    EXPECT_EQ(disp_strat_step(&room, 24.0, 1500.0, 50.0, 0.0, &load), 0.0);
    EXPECT_EQ(disp_airflow_search(&room, 24.0, 1500.0, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_FAILED);
    EXPECT_EQ(qv, 0.0);
    EXPECT_EQ(disp_airflow_search(&room, 26.0, 1500.0, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_FAILED);
}

TEST(DispStrat, MixedTemperatureByHand)
{
    // q 10 l/s: g 60, h 36; the balance gives 23.4878 below both limits.
    EXPECT_NEAR(disp_mixed_temperature(18.0, 26.0, 40.0, 10.0, 10.0, 50.0), 23.48780487804879, 1e-9);
    // Limited to the middle between t1 and the upper limit.
    EXPECT_NEAR(disp_mixed_temperature(18.0, 26.0, 22.0, 0.0, 10.0, 0.0), 20.0, 1e-12);
    // With the last three arguments zero there is neither flow nor exchange to balance; the result
    // must still be a finite number.
    EXPECT_TRUE(std::isfinite(disp_mixed_temperature(18.0, 26.0, 22.0, 0.0, 0.0, 0.0)));
}

TEST(DispStrat, TemperatureProfile)
{
    dsg_roomdatatype room = dispRoom(0, 8.0f, 6.0f, 3.0f, 24.0f, 50.0f);
    room.rpc = 1500.0f;
    disp_profiletype d{8.0f, 6.0f, 3.0f, 3.0f, 50.0f, 23.0f, 19.0f, 120.0f, 0};
    int32_t heights[DISP_PROFILE_POINTS];
    double temps[DISP_PROFILE_POINTS];
    ASSERT_EQ(engview_jet_heights(&d, &room, 0.0, heights, temps), DISP_PROFILE_POINTS);
    EXPECT_EQ(heights[0], 50);
    EXPECT_EQ(heights[1], 1100);
    // The points are not in rising order: the ceiling at 3000 mm comes before the point 100 mm
    // under it.
    EXPECT_EQ(heights[2], 3000);
    EXPECT_EQ(heights[3], 2900);
    EXPECT_EQ(temps[1], 23.0);
    // The exhaust temperature is the supply temperature plus the 1.5 kW of rpc over specific heat
    // and mass flow.
    const double te = 19.0 + 1.5 / 1.005 / air_massflow(120.0, 0.0, 23.0, 50.0);
    EXPECT_NEAR(temps[2], te, 1e-9);
    // Linear between 1.1 m and 3.0 m: 2.9 m lies 1.8 m up a span of 1.9 m.
    EXPECT_NEAR(temps[3], (te - 23.0) / 1.9 * 1.8 + 23.0, 1e-9);
    EXPECT_LE(temps[0], 23.0);
    EXPECT_GE(temps[0], 19.0);
    // Heating gives one temperature over the whole height.
    d.heating = 1;
    ASSERT_EQ(engview_jet_heights(&d, &room, 0.0, heights, temps), DISP_PROFILE_POINTS);
    for (double t : temps)
        EXPECT_EQ(t, 23.0);
}

namespace {

// The second group has no 3650 row, so a product can be found and still lack outlet data.
constexpr char kDispOutlets[] = R"(
[MEZ DSP-*]
3650 = {3, 2, 7, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
[MEZ BAR-*]
1112 = 2500
)";

class DispJetValue : public qtdtest::TableTest<kDispOutlets> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kDispOutlets>::SetUp();
        dsg_state_init(&dsg_st);
        std::memset(&dsg_searchcode, 0, sizeof dsg_searchcode);
        // The handle and class are set after the state is initialised, so that the initialising
        // cannot undo them.
        dsg_st.dbh = handle();
        std::strcpy(dsg_st.tdclass, "MEZ");
    }
    void TearDown() override
    {
        std::memset(&dsg_searchcode, 0, sizeof dsg_searchcode);
        dsg_state_release(&dsg_st);
    }
};

} // namespace

TEST_F(DispJetValue, FromTheOutletData)
{
    std::strcpy(dsg_st.code, "DSP-1");
    const double pi = 3.14159265358979323846;
    const double a = 0.125 * 0.125 * pi / 4.0;
    const double k = std::sqrt(2.0) / (std::sqrt(0.15) * std::pow(pi, 0.75));
    // 100 l/s enters as 0.1 m3/s and the 125 mm outlet as 0.125 m; the expected value is about
    // 2.35.
    EXPECT_NEAR(disp_jet_value(100.0), std::sqrt(a) * (0.1 / a) * 0.6 * k * 4.0 - 1.0, 1e-5);
}

TEST_F(DispJetValue, MissingDataGiveZero)
{
    // First a group without the outlet row, then a code that matches no group.
    std::strcpy(dsg_st.code, "BAR-1");
    EXPECT_EQ(disp_jet_value(100.0), 0.0);
    std::strcpy(dsg_st.code, "NONE-1");
    EXPECT_EQ(disp_jet_value(100.0), 0.0);
}

TEST(DispStrat, SteepStepEndsWithoutConvergence)
{
    // A hall of a square kilometre: the warm layer takes so much per kelvin
    // that the step falls by more than 1 l/s over the smallest step size.
    const dsg_roomdatatype room = dispRoom(0, 1000.0f, 1000.0f, 2.5f, 24.0f, 50.0f);
    double qv = 0.0, load = 0.0;
    // Unlike the failure for a bad room type, this one leaves the last airflow reached in qv,
    // still between the two load bounds.
    EXPECT_EQ(disp_airflow_search(&room, 16.0, 10000.0, 0.0, 0.1, 1e6, &qv, &load), DISP_SEARCH_FAILED);
    int16_t u1, u0;
    const double occupied = disp_occupied_load(0, 10.0, &u1, &u0) * 1000.0;
    EXPECT_GT(qv, air_qv_for_load(&room, 8.0, occupied, 0.0, 0));
    EXPECT_LT(qv, air_qv_for_load(&room, 8.0, 10000.0, 0.0, 0));
    // The remaining gap shows that qv is not a solution, so callers must go by the status.
    EXPECT_GT(std::fabs(disp_strat_step(&room, 16.0, 10000.0, qv, 0.0, &load) - qv), 0.5);
}
