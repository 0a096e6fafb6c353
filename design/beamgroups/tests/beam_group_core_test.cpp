// The group calculation over the design core itself, on the sample
// database's active beam with an adjustable opening: the coefficients the
// core gives must agree with the airflows it reads at a chamber pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "capacity/beam_capacity.h"
#include "entry/dsg_state.h"
#include "varbuf/qa_params.h"
#include "tavqtd_test_support.h"

namespace {

// Gives the tests one beam row with an opening of 50 and a design state bound to the sample
// database. SetUp puts beam_group_core_override back to null, so that beam_group_core() hands out
// the design core itself even after a test that had set the override. The base class runs first,
// before sampleHandle() is asked.
class BeamGroupCore : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        beam_group_core_override = nullptr;
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        std::memset(&row, 0, sizeof row);
        beam_row_code_set(&row, "JEN/A-125-2400");
        for (const char* pair : {"S=A", "D=125", "L=2400", "AQ=Y"}) {
            const char* eq = std::strchr(pair, '=');
            // "D=125" is cut at the sign: the key is the text before eq, "D", and the value what
            // follows it, "125".
            beam_row_set_pair(&row, std::string(pair, eq).c_str(), eq + 1);
        }
        // Filled in by hand, as the later tests pass row.blc on to the core as beam_coil_len.
        row.blc = 2400;
        beam_row_put(&row, 0, BEAM_OPENING, 50.0f);
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
    dsg_devicetype row;
};

} // namespace

TEST_F(BeamGroupCore, CoefficientsAgreeWithTheAirflowsAtAChamberPressure)
{
    const beam_group_coretype* core = beam_group_core();
    double k1 = 0.0, k2 = 0.0;
    ASSERT_EQ(core->airflow_coeffs(&row, 0, &k1, &k2), 0);
    // A coefficient is pressure over airflow squared, so the larger one stands for less air: k1 is
    // the beam with its opening, k2 the nozzles alone.
    EXPECT_GT(k2, k1) << "the opening lets more air through than the nozzles alone";
    for (float dp : {40.0f, 80.0f, 120.0f}) {
        float total = 0.0f, opening = 0.0f;
        ASSERT_EQ(core->airflows_at(&row, 0, dp, &total, &opening), 0) << dp;
        // dp = k1 * q * q solved for q. From 40 to 120 the pressure triples, so the airflow must
        // grow by sqrt(3), about 1.73; two per cent is allowed between the coefficient and the
        // core's reading.
        EXPECT_NEAR(total, std::sqrt(dp / k1), 0.02 * total) << dp;
        EXPECT_GT(opening, 0.0f) << dp;
        EXPECT_LT(opening, total) << dp;
    }
    float qmin = 0.0f, qmax = 0.0f, nmin = 0.0f, nmax = 0.0f;
    ASSERT_EQ(core->flow_limits(&row, 0, 1, &qmin, &qmax, &nmin, &nmax), 0);
    EXPECT_GT(qmin, 0.0f);
    EXPECT_GT(qmax, qmin);
    EXPECT_GT(nmax, nmin);
}

TEST_F(BeamGroupCore, TwoEqualBeamsShareTheGroupsAirflowAtItsChamberPressure)
{
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    work->slots[1] = row;
    work->slots[3] = row;
    // In mode 0 the total airflow is given and the chamber pressure is the unknown. Two equal
    // beams at one pressure must split 60 into 30 and 30, so the pressure found is fed back
    // through airflows_at for a single beam.
    work->mode = 0;
    work->total_airflow = 60.0f;
    const float dp = beam_group_chamber_pressure(work.get(), 0);
    ASSERT_GT(dp, 0.0f);
    float total = 0.0f, opening = 0.0f;
    ASSERT_EQ(beam_group_core()->airflows_at(&row, 0, dp, &total, &opening), 0);
    EXPECT_NEAR(total, 30.0f, 0.6f);
}

namespace {

// A group of three sample beams at different openings in a 6 x 4 x 2.7 m
// room at 24 °C and 50 %, cooled by 16 °C air and 14 °C water.
std::unique_ptr<beam_group_worktype> threeBeams(const dsg_devicetype& beam)
{
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    const float openings[] = {20.0f, 50.0f, 80.0f};
    for (int i = 0; i < 3; ++i) {
        // Beams sit in the odd slots: i = 0, 1, 2 gives 1, 3, 5. The infill slots between them
        // stay zeroed, that is empty.
        dsg_devicetype& row = work->slots[2 * i + 1];
        row = beam;
        beam_row_put(&row, 0, BEAM_OPENING, openings[i]);
        beam_row_put(&row, 0, BEAM_SUPPLY_TEMP, 16.0f);
        beam_row_put(&row, 0, BEAM_WATER_FLOW, 0.05f);
    }
    dsg_roomdatatype& room = work->block.room;
    room.rts = 24.0f;
    room.rrs = 50.0f;
    room.rle = 6.0f;
    room.rwi = 4.0f;
    room.rhe = 2.7f;
    work->block.layout.nsupply = 1;
    work->mode = 0;
    work->total_airflow = 90.0f;
    work->inlet_temp = 14.0f;
    return work;
}

// The A-weighted level of a beam row at its airflow, asked of the design
// core's flow data, operating point and sound services themselves.
float levelThroughTheCore(const dsg_devicetype& row)
{
    // The services work on the global dsg_st, so this row's code, parameters and coil length must
    // be in place before the flow data is loaded.
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    qa_varbuf_write_bm_params(&row, dsg_st.params, sizeof dsg_st.params);
    dsg_st.beam_coil_len = row.blc;
    float position = beam_row_get(&row, 0, BEAM_OPENING), setting = -1000.0f;
    float qv = beam_row_get(&row, 0, BEAM_AIRFLOW), dp = 0.0f, dpst = 0.0f, dpm = 0.0f;
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    // The order counts: the point calculation comes after the flow data and yields the dp that the
    // sound calculation takes. EXPECT is used because gtest's ASSERT macros return without a
    // value, which does not compile in a function returning float.
    EXPECT_EQ(air_flowdata_load(0, -1, 0, "", &position, &setting, -999.0f, nullptr), 0);
    EXPECT_EQ(air_point_calc(&qv, &position, &setting, &dp, &dpst, &dpm), 0);
    EXPECT_EQ(air_sound_calc(qv, dp, &lpa, &nr, &nc, &lw), 0);
    return lpa;
}

} // namespace

TEST_F(BeamGroupCore, TheGroupsLevelIsTheEnergeticSumOfItsBeamsLevels)
{
    auto work = threeBeams(row);
    ASSERT_EQ(beam_group_calculate(work.get(), 1, 0), 0);
    double power = 0.0;
    float airflow = 0.0f;
    for (int slot : {1, 3, 5}) {
        const dsg_devicetype& beam = work->slots[slot];
        airflow += beam_row_get(&beam, 0, BEAM_AIRFLOW);
        const float own = levelThroughTheCore(beam);
        // Rules out agreement between two levels that were both left at zero.
        ASSERT_GT(own, 10.0f) << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_SOUND), own, 0.01f) << "each beam keeps its own level, slot " << slot;
        // Levels add as powers: three beams at 30 would give 3 * 1000 = 3000 and so 34.8, not 90.
        power += std::pow(10.0, own / 10.0);
    }
    EXPECT_NEAR(airflow, 90.0f, 0.9f);
    EXPECT_LT(beam_row_get(&work->slots[1], 0, BEAM_AIRFLOW), beam_row_get(&work->slots[5], 0, BEAM_AIRFLOW))
        << "the wider opening takes more of the group's air";
    EXPECT_NEAR(work->sound, 10.0 * std::log10(power), 0.05);
}

// Compares the group's rows with beam_capacity_calc run on each beam as a whole. Its inputs repeat
// what threeBeams sets (water flow 0.05, inlet 14, supply air 16, the room), so a change there has
// to be made here too.
TEST_F(BeamGroupCore, ABeamsHalvesAddUpToTheWholeBeam)
{
    auto work = threeBeams(row);
    ASSERT_EQ(beam_group_calculate(work.get(), 1, 1), 0);
    float air = 0.0f, coil = 0.0f;
    for (int slot : {1, 3, 5}) {
        const dsg_devicetype& beam = work->slots[slot];
        dsg_valuestype values{};
        values.airflow_case = 1;
        values.massflow_given = 1;
        values.massflow = 0.05f;
        values.inlet = 14.0f;
        // Airflow and chamber pressure come from the calculated row, so both sides start from the
        // same operating point.
        values.qv1 = beam_row_get(&beam, 0, BEAM_AIRFLOW);
        values.supply1 = 16.0f;
        values.chamber1 = beam_row_get(&beam, 0, BEAM_CHAMBER_PRESSURE);
        values.outer_pos = values.inner_pos = values.damper_pos = DSG_VALUES_UNSET;
        values.aq_split = beam_row_get(&beam, 0, BEAM_OPENING);
        std::strcpy(dsg_st.code, "JEN/A-125-2400");
        qa_varbuf_write_bm_params(&beam, dsg_st.params, sizeof dsg_st.params);
        dsg_st.beam_coil_len = beam.blc;
        dsg_capacitytype whole{};
        ASSERT_EQ(beam_capacity_calc(0, &values, &work->block.layout, 24.0, 24.0, 50.0, 6.0, 4.0, 2.7, &whole), 0);
        // With a capacity of zero the relative tolerances below would shrink to nothing.
        ASSERT_GT(whole.group[1].water, 50.0f) << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_AIR_CAPACITY), whole.group[1].primary, 0.005f * whole.group[1].primary)
            << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_COIL_CAPACITY), whole.group[1].water, 0.02f * whole.group[1].water)
            << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_OUTLET_TEMP), whole.t_water_out[1], 0.02f) << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_WATER_DROP), whole.dp, 0.01f * whole.dp) << slot;
        air += beam_row_get(&beam, 0, BEAM_AIR_CAPACITY);
        coil += beam_row_get(&beam, 0, BEAM_COIL_CAPACITY);
    }
    EXPECT_NEAR(work->air_capacity, air, 0.01f);
    EXPECT_NEAR(work->coil_capacity, coil, 0.01f);
}
