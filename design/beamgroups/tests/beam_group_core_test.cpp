// The group calculation over the design core itself, on the sample
// database's active beam with an adjustable opening: the coefficients the
// core gives must agree with the airflows it reads at a chamber pressure;
// and the sample quotation's group, whose beams show what the engineer view
// shows for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "air_water_oracle.h"
#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "capacity/beam_capacity.h"
#include "db/qtd_database.h"
#include "designdata/qa_designdata.h"
#include "engview/engview_calc.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "gwarray.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "varbuf/qa_params.h"
#include "tavqtd_test_support.h"

namespace {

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
            beam_row_set_pair(&row, std::string(pair, eq).c_str(), eq + 1);
        }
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
    EXPECT_GT(k2, k1) << "the opening lets more air through than the nozzles alone";
    for (float dp : {40.0f, 80.0f, 120.0f}) {
        float total = 0.0f, opening = 0.0f;
        ASSERT_EQ(core->airflows_at(&row, 0, dp, &total, &opening), 0) << dp;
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
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    qa_varbuf_write_bm_params(&row, dsg_st.params, sizeof dsg_st.params);
    dsg_st.beam_coil_len = row.blc;
    float position = beam_row_get(&row, 0, BEAM_OPENING), setting = -1000.0f;
    float qv = beam_row_get(&row, 0, BEAM_AIRFLOW), dp = 0.0f, dpst = 0.0f, dpm = 0.0f;
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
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
        ASSERT_GT(own, 10.0f) << slot;
        EXPECT_NEAR(beam_row_get(&beam, 0, BEAM_SOUND), own, 0.01f) << "each beam keeps its own level, slot " << slot;
        power += std::pow(10.0, own / 10.0);
    }
    EXPECT_NEAR(airflow, 90.0f, 0.9f);
    EXPECT_LT(beam_row_get(&work->slots[1], 0, BEAM_AIRFLOW), beam_row_get(&work->slots[5], 0, BEAM_AIRFLOW))
        << "the wider opening takes more of the group's air";
    EXPECT_NEAR(work->sound, 10.0 * std::log10(power), 0.05);
}

TEST_F(BeamGroupCore, AParallelBeamIsRatedWholeAtItsChamberPressure)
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


namespace {

// The sample quotation's open-office beam group: a 2400 and an 1800 beam
// (2.25 and 1.65 m active) sharing the group's 49 l/s, cooled by 18 degC
// air and 14 degC water in a 24 degC, 50 % room; each row holds the design
// the group editor wrote into it.
const char kOpenOffice[] =
    "RCD=301|RNM=Open office|RLE=12.00|RWI=8.00|RHE=2.80|RHZ=1.80|RDZ=0.50|RTS=24.00|RCS=0|RRS=50.00|RTW=21.00|"
    "RCW=0|RRW=30.00|RPC=1800.00|RPH=900.00|RQR=0.00|RQ2=0.00|RQ3=0.00|RAC=2|RA0=0.10|RA1=0.15|RA2=0.20|RA3=0.25|"
    "RA4=0.30|RA5=0.30|RA6=0.30|RA7=0.30|RRT=1|IMP=0|IIH=2.70|INR=1|INC=1|ILN=601|IVP=0|IVL=1|INT=1|HIU=0|HPO=0|";
const struct OpenOfficeBeam {
    const char* code;
    const char* params;
    const char* design;
    double active;  // m
} kOpenOfficeBeams[] = {
    {"JEN/A-125-2400", "S=A|D=125|L=2400|FD=N|TC=C|AQ=N",
     "BSN=0|BSP=0|BLB=2400|BLC=2250|BLD=0|BZL=A|BZR=A|BIL=0|BIR=0|BPS=0|BNB=1|BSW=0|BUB=1|BQ1=28.27|BT1=18.00|"
     "BP1=205.88|BAS=0|BAT=-1|BA1=-999.0|BD1=70.09|BD2=73.28|BL1=30.25|BC1=0|BT2=14.00|BT3=14.58|BQ2=0.060|"
     "BP2=146.75|BCS=1|BD3=16002.48",
     2.25},
    {"JEN/A-125-1800", "S=A|D=125|L=1800|FD=N|TC=C|AQ=N",
     "BSN=0|BSP=0|BLB=1800|BLC=1650|BLD=0|BZL=A|BZR=A|BIL=0|BIR=0|BPS=0|BNB=3|BSW=0|BUB=1|BQ1=20.73|BT1=18.00|"
     "BP1=150.97|BAS=0|BAT=-1|BA1=-999.0|BD1=70.08|BD2=71.80|BL1=29.19|BC1=0|BT2=14.00|BT3=14.55|BQ2=0.045|"
     "BP2=104.29|BCS=1|BD3=7562.24",
     1.65},
};

// A block of one open-office beam with its parameters and its design text.
std::unique_ptr<ombr_methoddatatype> openOfficeBlock(const OpenOfficeBeam& beam)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    block->method = 111;
    std::strcpy(block->productcode, beam.code);
    EXPECT_EQ(qa_varbuf_read_designdata(block.get(), (std::string(kOpenOffice) + beam.design).c_str()), 1);
    block->room.status = 3;
    dsg_devicetype& row = block->beamrows[0];
    const std::string pairs = beam.params;
    for (size_t start = 0; start < pairs.size();) {
        const size_t end = std::min(pairs.find('|', start), pairs.size());
        const std::string item = pairs.substr(start, end - start);
        const size_t eq = item.find('=');
        beam_row_set_pair(&row, item.substr(0, eq).c_str(), item.substr(eq + 1).c_str());
        start = end + 1;
    }
    std::memcpy(block->params, row.params, sizeof block->params);
    block->nparams = row.nparams;
    return block;
}

// The engineer view's figures of a beam's row at an airflow: the row as its
// design module checks it when the view is shown.
std::unique_ptr<ombr_methoddatatype> engineerViewRow(const OpenOfficeBeam& beam, float airflow)
{
    auto block = openOfficeBlock(beam);
    block->beamrows[0].bq1 = airflow;
    gwarray rows, messages;
    gwarray_init(&rows, sizeof *block);
    gwptrarray_init(&messages);
    EXPECT_EQ(gwarray_append(&rows, block.get()), 0);
    EXPECT_EQ(engview_calc(nullptr, &rows, "CHECK", L"", 0, &messages), 0);
    EXPECT_EQ(messages.count, 0);
    gwarray_get(&rows, 0, block.get());
    gwarray_release(&rows);
    gwszarray_release(&messages);
    return block;
}

// The group's lists of lengths and nozzles come from the catalogue, which
// these tests do not open.
void noCatalogue(beam_group_worktype*) {}

// The design core with the sample's technical database found as the engine
// finds it, without the catalogue.
class BeamGroupSample : public BeamGroupCore {
protected:
    void SetUp() override
    {
        BeamGroupCore::SetUp();
        const std::wstring w = tavtest::binPath() + L"\\data";
        const std::string data(w.begin(), w.end());
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        core_ = *beam_group_core();
        core_.read_catalogue = noCatalogue;
        beam_group_core_override = &core_;
    }
    void TearDown() override
    {
        beam_group_core_override = nullptr;
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
        BeamGroupCore::TearDown();
    }
    beam_group_coretype core_{};
};

} // namespace

// The sample's group opened in its dialog: one chamber pressure in its duct
// shares the group's air between the beams by their nozzles, and each beam
// shows the figures its row shows in the engineer view at that airflow,
// which the water and the air carry (the energy balances of the coil and of
// the supply air).
TEST_F(BeamGroupSample, EachBeamShowsWhatItsRowShowsInTheEngineerView)
{
    tavtest::ModalUiHarness boxes;
    auto block = openOfficeBlock(kOpenOfficeBeams[0]);
    auto second = openOfficeBlock(kOpenOfficeBeams[1]);
    block->beamrows[2] = second->beamrows[0];
    std::memset(&block->beamrows[1], 0, sizeof block->beamrows[1]);
    beam_row_code_set(&block->beamrows[1], "WIZ/Q-200");
    block->nmodulerows = 3;
    block->designstate = 1;
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    beam_group_core()->prepare(block.get());
    beam_group_init(block.get(), work.get());
    ASSERT_EQ(beam_group_calculate(work.get(), 1, 1), 0);
    // JEN's nozzles pass 1.5 l/s per root pascal and metre of active length.
    const double dp = work->chamber_pressure;
    EXPECT_NEAR(dp, std::pow(49.0 / (1.5 * (2.25 + 1.65)), 2.0), 0.1);
    double air = 0.0, coil = 0.0;
    for (int i = 0; i < 2; ++i) {
        const OpenOfficeBeam& beam = kOpenOfficeBeams[i];
        SCOPED_TRACE(beam.code);
        const dsg_devicetype& shown = work->slots[1 + 2 * i];
        const float q = beam_row_get(&shown, 0, BEAM_AIRFLOW);
        EXPECT_NEAR(q, 1.5 * beam.active * std::sqrt(dp), 0.02);
        const auto row = engineerViewRow(beam, q);
        const dsg_devicetype& d = row->beamrows[0];
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_CHAMBER_PRESSURE), +d.bd1, 0.05);
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_AIR_CAPACITY), +d.bp1, 0.05);
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_COIL_CAPACITY), +d.bp2, 0.05);
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_OUTLET_TEMP), +d.bt3, 0.005);
        const float out = beam_row_get(&shown, 0, BEAM_OUTLET_TEMP);
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_COIL_CAPACITY), tavtest::waterHeat(+d.bq2, out - 14.0),
                    0.003 * d.bp2);
        EXPECT_NEAR(beam_row_get(&shown, 0, BEAM_AIR_CAPACITY), tavtest::supplyAirPower(q, 18.0, 50.0, 24.0),
                    0.005 * d.bp1);
        // The quotation's row holds what the group shows, so the engineer
        // view and the beam list read the row as the group shows it.
        // Its airflow is written to two decimals, its figures worked at that.
        const auto quoted = openOfficeBlock(beam);
        const dsg_devicetype& stored = quoted->beamrows[0];
        EXPECT_NEAR(+stored.bq1, q, 0.006);
        EXPECT_NEAR(+stored.bp1, beam_row_get(&shown, 0, BEAM_AIR_CAPACITY), 0.05);
        EXPECT_NEAR(+stored.bp2, beam_row_get(&shown, 0, BEAM_COIL_CAPACITY), 0.05);
        EXPECT_NEAR(+stored.bd1, beam_row_get(&shown, 0, BEAM_CHAMBER_PRESSURE), 0.05);
        air += beam_row_get(&shown, 0, BEAM_AIR_CAPACITY);
        coil += beam_row_get(&shown, 0, BEAM_COIL_CAPACITY);
    }
    EXPECT_NEAR(work->air_capacity, air, 0.01);
    EXPECT_NEAR(work->coil_capacity, coil, 0.01);
    for (const tavtest::ModalSeen& seen : boxes.seen())
        ADD_FAILURE() << "a box: " << std::string(seen.text.begin(), seen.text.end());
}
