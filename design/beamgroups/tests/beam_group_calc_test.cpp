// The group calculation over a design core of simple laws (FakeCore): the
// expected values are worked out here from those laws, step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acoustics/qpca_soundbands.h"
#include "beam_group_test_support.h"
#include "beamgroups/beam_group_calc.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

using beamgrouptest::FakeCore;

// A group of beams of the given lengths (slots 1, 3, 5), no infill units.
std::unique_ptr<beam_group_worktype> group(std::vector<int16_t> lengths)
{
    auto block = beamgrouptest::productBlock();
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    beam_row_code_set(&work->slots[0], "");
    for (size_t i = 0; i < lengths.size(); ++i) {
        dsg_devicetype& row = work->slots[1 + 2 * i];
        if (i > 0)
            row = work->slots[1];
        beam_row_set_length(&row, lengths[i]);
    }
    beam_group_codes(block->productcode, work->slots);
    return work;
}

// The fake's half beam, worked out again: the water leaves nearer the room
// temperature by the effectiveness of the half's airflow and mass flow.
float halfOutlet(float inlet, float room, float airflow, float massflow)
{
    return inlet + (room - inlet) * (1.0f - std::exp(-5.0f * airflow / (massflow * 4190.0f)));
}

class BeamGroupCalc : public ::testing::Test {
protected:
    FakeCore core;
};

} // namespace

TEST_F(BeamGroupCalc, LimitsSumTheBeamsAndBoundTheChamberPressure)
{
    // Coils of 850 and 1,500 mm: nozzle minima floor(8.925) + floor(15.75)
    // = 23, maxima ceil(31.45) + ceil(55.5) = 88, Q = 0.85 + 1.5.
    auto work = group({1250, 1900});
    beam_group_limits(work.get());
    EXPECT_FLOAT_EQ(work->airflow_min, 23.5f);
    EXPECT_FLOAT_EQ(work->airflow_max, 94.0f);
    EXPECT_FLOAT_EQ(work->nozzle_min, 23.0f);
    EXPECT_FLOAT_EQ(work->nozzle_max, 88.0f);
    EXPECT_FLOAT_EQ(work->chamber_min, 95.0f);   // (23 / 2.35)^2 = 95.8
    EXPECT_FLOAT_EQ(work->chamber_max, 1403.0f); // (88 / 2.35)^2 = 1402.2
    // A beam whose data cannot be read is left out of the sums.
    core.limitsFail = true;
    beam_group_limits(work.get());
    EXPECT_FLOAT_EQ(work->airflow_max, 0.0f);
}

TEST_F(BeamGroupCalc, UnreadableCoefficientsTellAndKeepTheDefaultLimits)
{
    auto work = group({1200, 1200});
    core.coeffsFail = true;
    tavtest::ModalUiHarness harness({IDOK});
    beam_group_limits(work.get());
    EXPECT_FLOAT_EQ(work->chamber_min, 20.0f);
    EXPECT_FLOAT_EQ(work->chamber_max, 300.0f);
    work->mode = 0;
    work->total_airflow = 50.0f;
    EXPECT_EQ(beam_group_chamber_pressure(work.get(), 0), 0.0f);
    // Told once in an edit.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Error in Chamber pressure calculation data reading!"),
              std::wstring::npos);
}

// A beam whose AQ airflows cannot be split keeps its limits; the first call
// tells (interactive), the later ones of the dialog do not ask again.
TEST_F(BeamGroupCalc, UnsplittableAqAirflowsAreToldOnceAndKeepTheLimits)
{
    auto work = group({1250, 1900});
    core.splitFails = true;
    core.limitsInteractive.clear();
    beam_group_limits(work.get());
    beam_group_limits(work.get());
    EXPECT_EQ(core.limitsInteractive, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(work->airflow_min, 23.5f);
    EXPECT_FLOAT_EQ(work->airflow_max, 94.0f);
}

TEST_F(BeamGroupCalc, ChamberPressureOfTwoEqualBeams)
{
    // Coils of 800 mm with an opening: sqrt(1 / k1) = 0.8 x 1.2 per beam,
    // sqrt(1 / k2) = 0.8.
    auto work = group({1200, 1200});
    for (int s : {1, 3})
        beam_row_set_pair(&work->slots[s], "AQ", "V");
    struct Case {
        int mode;
        float expected;
    } const cases[] = {
        {0, std::pow(120.0f / (2.0f * 0.96f), 2.0f)},
        {1, std::pow(50.0f / 1.6f, 2.0f)},
        {2, 77.0f},
    };
    for (const Case& c : cases) {
        work->mode = static_cast<int8_t>(c.mode);
        work->total_airflow = 120.0f;
        work->nozzle_airflow = 50.0f;
        work->chamber_pressure = 77.0f;
        EXPECT_NEAR(beam_group_chamber_pressure(work.get(), 0), c.expected, c.expected * 1e-5f) << c.mode;
    }
}

TEST_F(BeamGroupCalc, EachBeamSoundsAtTheChamberPressureAndTheGroupIsTheirEnergeticSum)
{
    auto work = group({1200, 2000});
    work->mode = 2;
    work->chamber_pressure = 100.0f;
    ASSERT_EQ(beam_group_calculate(work.get(), 1, 0), 0);
    const float airflows[2] = {8.0f, 16.0f}; // 0.8 and 1.6 l/s per root pascal at 100 Pa
    qpca_lwspectrumtype sum{};
    for (int i = 0; i < 2; ++i) {
        const dsg_devicetype& row = work->slots[1 + 2 * i];
        EXPECT_NEAR(beam_row_get(&row, 0, BEAM_AIRFLOW), airflows[i], 1e-4f);
        EXPECT_FLOAT_EQ(beam_row_get(&row, 0, BEAM_CHAMBER_PRESSURE), 100.0f);
        EXPECT_NEAR(beam_row_get(&row, 0, BEAM_TOTAL_PRESSURE), 100.0f + 0.01f * airflows[i] * airflows[i], 1e-3f);
        qpca_lwspectrumtype own{};
        for (int b = 0; b < QPCA_BANDS; ++b)
            own.lw[b] = beamgrouptest::fakeBandLevel(airflows[i], b);
        // Each beam keeps its own level.
        EXPECT_NEAR(beam_row_get(&row, 0, BEAM_SOUND), qpca_LpA(&own), 1e-3f);
    }
    for (int b = 0; b < QPCA_BANDS; ++b) {
        double power = 0.0;
        for (float q : airflows)
            power += std::pow(10.0, beamgrouptest::fakeBandLevel(q, b) / 10.0);
        sum.lw[b] = static_cast<float>(10.0 * std::log10(power));
    }
    EXPECT_NEAR(work->sound, qpca_LpA(&sum), 0.01f);
}

// A beam on its own water connection is rated whole at the group's inlet,
// as its own design rates it (by the fake's law, its two halves in series
// would give the same outlet).
TEST_F(BeamGroupCalc, AParallelBeamIsRatedWholeAtTheGroupsInlet)
{
    auto work = group({1200});
    dsg_devicetype& row = work->slots[1];
    beam_row_put(&row, 0, BEAM_AIRFLOW, 30.0f);
    beam_row_put(&row, 0, BEAM_WATER_FLOW, 0.05f);
    beam_row_put(&row, 0, BEAM_SUPPLY_TEMP, 18.0f);
    work->inlet_temp = 15.0f;
    ASSERT_EQ(beam_group_calculate(work.get(), 0, 1), 0);
    ASSERT_EQ(core.halves.size(), 1u);
    const float outlet = halfOutlet(15.0f, 24.0f, 30.0f, 0.05f);
    EXPECT_EQ(core.halves[0].half, -1);
    EXPECT_FLOAT_EQ(core.halves[0].airflow, 30.0f);
    EXPECT_FLOAT_EQ(core.halves[0].inlet, 15.0f);
    EXPECT_NEAR(beam_row_get(&row, 0, BEAM_INLET_TEMP), 15.0f, 1e-5f);
    EXPECT_NEAR(beam_row_get(&row, 0, BEAM_OUTLET_TEMP), outlet, 1e-4f);
    EXPECT_NEAR(beam_row_get(&row, 0, BEAM_COIL_CAPACITY), 0.05f * 4190.0f * (outlet - 15.0f), 0.05f);
    EXPECT_NEAR(beam_row_get(&row, 0, BEAM_AIR_CAPACITY), 1.2f * 30.0f * 6.0f, 1e-3f);
    EXPECT_NEAR(work->coil_capacity, beam_row_get(&row, 0, BEAM_COIL_CAPACITY), 1e-3f);
    EXPECT_NEAR(work->air_capacity, 216.0f, 1e-3f);
    EXPECT_FLOAT_EQ(beam_row_get(&row, 0, BEAM_AIRFLOW), 30.0f);
}

TEST_F(BeamGroupCalc, SerialWaterRunsThroughTheFirstHalvesAndBackThroughTheSecond)
{
    // Beams 1 and 2 serial, beam 3 parallel (calculated first).
    auto work = group({1200, 1600, 2000});
    const float airflow[3] = {20.0f, 30.0f, 40.0f};
    for (int i = 0; i < 3; ++i) {
        dsg_devicetype& row = work->slots[1 + 2 * i];
        beam_row_put(&row, 0, BEAM_AIRFLOW, airflow[i]);
        beam_row_put(&row, 0, BEAM_WATER_FLOW, 0.04f);
        if (i < 2)
            beam_row_set_pair(&row, "TC", "G");
    }
    work->inlet_temp = 14.0f;
    ASSERT_EQ(beam_group_calculate(work.get(), 0, 1), 0);
    ASSERT_EQ(core.halves.size(), 5u);
    const std::string code1 = work->slots[1].coolcode, code2 = work->slots[3].coolcode;
    struct Expected {
        std::string code;
        int half;
        float airflow;
    } const order[4] = {{code1, 0, 10.0f}, {code2, 0, 15.0f}, {code2, 1, 15.0f}, {code1, 1, 10.0f}};
    float running = 14.0f;
    for (int i = 0; i < 4; ++i) {
        const FakeCore::HalfCall& call = core.halves[1 + i];
        EXPECT_EQ(call.code, order[i].code) << i;
        EXPECT_EQ(call.half, order[i].half) << i;
        EXPECT_NEAR(call.inlet, running, 1e-4f) << i;
        running = halfOutlet(running, 24.0f, order[i].airflow, 0.04f);
    }
    EXPECT_NEAR(beam_row_get(&work->slots[1], 0, BEAM_OUTLET_TEMP), running, 1e-4f);
    EXPECT_NEAR(beam_row_get(&work->slots[1], 0, BEAM_INLET_TEMP), 14.0f, 1e-5f);
    EXPECT_NEAR(beam_row_get(&work->slots[3], 0, BEAM_INLET_TEMP), core.halves[2].inlet, 1e-5f);
    // The parallel beam, whole, had the group's inlet temperature.
    EXPECT_EQ(core.halves[0].half, -1);
    EXPECT_NEAR(core.halves[0].inlet, 14.0f, 1e-5f);
    EXPECT_NEAR(core.halves[0].airflow, 40.0f, 1e-5f);
}

TEST_F(BeamGroupCalc, ASerialBeamAloneIsRefusedBeforeAnything)
{
    auto work = group({1200, 1200});
    beam_row_set_pair(&work->slots[1], "TC", "G");
    EXPECT_EQ(beam_group_calculate(work.get(), 1, 1), -1);
    EXPECT_TRUE(core.halves.empty());
    // A failing beam ends the capacity step, and the group is not designed.
    beam_row_set_pair(&work->slots[1], "TC", "C");
    core.capacityFail = true;
    EXPECT_EQ(beam_group_calculate(work.get(), 0, 1), -2);
    EXPECT_EQ(core.halves.size(), 1u);
}

TEST_F(BeamGroupCalc, DesignValuesFromTheRows)
{
    auto work = group({1200, 1200});
    struct Row {
        float airflow, opening, total, chamber, supply, inlet;
    } const rows[2] = {{30.4f, 5.0f, 140.0f, 100.0f, 17.0f, 15.0f}, {20.3f, 0.0f, 160.0f, 90.0f, 19.0f, 16.0f}};
    for (int i = 0; i < 2; ++i) {
        dsg_devicetype& row = work->slots[1 + 2 * i];
        beam_row_put(&row, 0, BEAM_AIRFLOW, rows[i].airflow);
        beam_row_put(&row, 0, BEAM_OPENING_AIRFLOW, rows[i].opening);
        beam_row_put(&row, 0, BEAM_TOTAL_PRESSURE, rows[i].total);
        beam_row_put(&row, 0, BEAM_CHAMBER_PRESSURE, rows[i].chamber);
        beam_row_put(&row, 0, BEAM_SUPPLY_TEMP, rows[i].supply);
        beam_row_put(&row, 0, BEAM_INLET_TEMP, rows[i].inlet);
        beam_row_set_mode(&row, 0, 1);
    }
    beam_group_design_values(work.get(), 0);
    EXPECT_FLOAT_EQ(work->total_airflow, 51.0f);  // 50.7 rounded
    EXPECT_FLOAT_EQ(work->nozzle_airflow, 46.0f); // 45.7 rounded
    EXPECT_FLOAT_EQ(work->chamber_pressure, 100.0f);
    EXPECT_FLOAT_EQ(work->supply_temp, 17.0f);
    EXPECT_FLOAT_EQ(work->inlet_temp, 15.0f);
    EXPECT_EQ(work->mode, 1);
    // Beam 1's resistance above the chamber pressure over the group's
    // airflow: (140 - 100) / 30.4^2 x 51^2 + 100.
    EXPECT_NEAR(work->pressure_drop, 40.0f / (30.4f * 30.4f) * 51.0f * 51.0f + 100.0f, 1e-3f);
    // The keep form keeps the named value (nozzle airflow in mode 1) and
    // the temperatures.
    work->nozzle_airflow = 44.0f;
    work->supply_temp = 18.5f;
    work->inlet_temp = 14.5f;
    beam_group_design_values(work.get(), 1);
    EXPECT_FLOAT_EQ(work->nozzle_airflow, 44.0f);
    EXPECT_FLOAT_EQ(work->total_airflow, 51.0f);
    EXPECT_FLOAT_EQ(work->supply_temp, 18.5f);
    EXPECT_FLOAT_EQ(work->inlet_temp, 14.5f);
}

TEST_F(BeamGroupCalc, ANewGroupStartsFromTheBeamData)
{
    auto block = beamgrouptest::productBlock();
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_init(block.get(), work.get());
    const dsg_devicetype& beam = work->slots[1];
    EXPECT_FLOAT_EQ(beam_row_get(&beam, 0, BEAM_WATER_FLOW), 0.02f);
    EXPECT_FLOAT_EQ(beam_row_get(&beam, 0, BEAM_INLET_TEMP), 14.0f);
    EXPECT_FLOAT_EQ(beam_row_get(&beam, 1, BEAM_INLET_TEMP), 30.0f);
    EXPECT_FLOAT_EQ(beam_row_get(&beam, 1, BEAM_SUPPLY_TEMP), 25.0f);
    // Beam 1 starts at the least airflow of the group: 10 l/s per metre of
    // its 800 mm coil.
    EXPECT_FLOAT_EQ(beam_row_get(&beam, 0, BEAM_AIRFLOW), 8.0f);
    EXPECT_FLOAT_EQ(work->total_airflow, 8.0f);
    EXPECT_FLOAT_EQ(work->inlet_temp, 14.0f);
    EXPECT_FLOAT_EQ(work->supply_min[0], 14.0f);
    EXPECT_FLOAT_EQ(work->supply_max[0], 24.0f);
}

TEST_F(BeamGroupCalc, TheGroupsLevelIsTheBandPowersSummedInPython)
{
    // data/group_sound.py: three beams of the test core at 8, 16 and 20 l/s.
    std::istringstream fixture(
        tavtest::readFileBytes(tavtest::sourcePath(L"design\\beamgroups\\tests\\data\\group_sound.txt")));
    std::vector<std::pair<float, float>> beams; // airflow, level
    float groupLevel = 0.0f;
    std::vector<float> groupBands;
    for (std::string line; std::getline(fixture, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "beam") {
            float q = 0.0f, level = 0.0f;
            fields >> q >> level;
            beams.emplace_back(q, level);
        } else if (kind == "group") {
            fields >> groupLevel;
            for (float band; fields >> band;)
                groupBands.push_back(band);
        }
    }
    ASSERT_EQ(beams.size(), 3u);
    ASSERT_EQ(groupBands.size(), static_cast<size_t>(QPCA_BANDS));
    qpca_setroomdamp(4.0f);
    auto work = group({1200, 2000, 2400});
    work->mode = 2;
    work->chamber_pressure = 100.0f;
    ASSERT_EQ(beam_group_calculate(work.get(), 1, 0), 0);
    for (int i = 0; i < 3; ++i) {
        const dsg_devicetype& row = work->slots[1 + 2 * i];
        EXPECT_NEAR(beam_row_get(&row, 0, BEAM_AIRFLOW), beams[i].first, 1e-4f) << i;
        EXPECT_NEAR(beam_row_get(&row, 0, BEAM_SOUND), beams[i].second, 0.01f) << "beam " << i << " keeps its level";
    }
    EXPECT_NEAR(work->sound, groupLevel, 0.01f);
    qpca_lwspectrumtype spectra[3];
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b)
            spectra[i].lw[b] = beamgrouptest::fakeBandLevel(beams[i].first, b);
    qpca_lwspectrumtype sum{};
    beam_group_sound_sum(spectra, 3, &sum);
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_NEAR(sum.lw[b], groupBands[b], 0.01f) << b;
}
