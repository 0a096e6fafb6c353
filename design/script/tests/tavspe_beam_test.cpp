// Scripted calculations of the sample database's beams: rows per induction
// position and water temperature, the water and capacity modes, the AQ
// position search and the minimum length, held against closed forms and the
// design core's own routines called here.
#include "script/tavspe_calc.h"
#include "script/tavspe_state.h"
#include "script/qdgr_diagram.h"

#include "air/air_sound.h"
#include "beams/beam_minimum_length.h"
#include "beams/qpbe_airflow.h"
#include "entry/dsg_state.h"
#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "finder/qpca_finder.h"
#include "pressure/qpca_dprange.h"
#include "readers/dsg_searchcode.h"
#include "tav_test_support.h"
#include "script/tests/tavspe_script_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

productrecordtype beamProduct(const char* code, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    return tavspeProduct(code, code, "Beam", pairs);
}

using TavspeBeam = TavspeScript;

// The table of the first result block: the header cells and the row
// cells, each keyed by its header.
struct BeamTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> errors;

    std::string at(size_t row, const char* column) const
    {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == column)
                return row < rows.size() && i < rows[row].size() ? rows[row][i] : std::string("?");
        return "?";
    }
    double num(size_t row, const char* column) const { return std::atof(at(row, column).c_str()); }
};

BeamTable beamTable(const std::string& text)
{
    BeamTable t;
    std::vector<std::string> lines = tavspeSplit(text, '\n');
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
    size_t i = 0;
    for (; i < lines.size() && lines[i].find("calculation results") == std::string::npos; ++i)
        if (lines[i].rfind("**", 0) == 0)
            t.errors.push_back(lines[i]);
    if (i + 2 >= lines.size())
        return t;
    t.header = tavspeSplit(lines[i + 1], '\t');
    for (size_t j = i + 3; j < lines.size() && !lines[j].empty(); ++j)
        t.rows.push_back(tavspeSplit(lines[j], '\t'));
    return t;
}

productrecordtype beamJen(bool aq = false, const char* coil = nullptr)
{
    productrecordtype p = beamProduct("JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}});
    auto add = [&p](const char* k, const char* v) {
        std::snprintf(p.params[p.nparams].key, sizeof p.params[0].key, "%s", k);
        std::snprintf(p.params[p.nparams].value, sizeof p.params[0].value, "%s", v);
        ++p.nparams;
    };
    if (aq)
        add("AQ", "Y");
    if (coil != nullptr)
        add("TC", coil);
    return p;
}

// The sample JEN's limits: 6 to 20 l/s per metre of its 2,250 mm active
// length, the lower end down and the upper one up to whole l/s.
TEST_F(TavspeBeam, AirflowsOutsideTheBeamLimitsMakeNoRow)
{
    const double lo = std::floor(6.0 * 2.25), hi = std::ceil(20.0 * 2.25);
    char list[64];
    std::snprintf(list, sizeof list, "QVLIST: %g,%g,%g,%g", lo - 1, lo, hi, hi + 1);
    commands({"FNCNMB: 111", list, "OUTPUT: QV,QVN,QVA,AQ"});
    ASSERT_EQ(calc(beamJen()), 0);
    const BeamTable t = beamTable(finish());
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.num(0, "Qv"), lo);
    EXPECT_EQ(t.num(1, "Qv"), hi);
    // Without an AQ opening every litre goes through the nozzles.
    EXPECT_EQ(t.at(1, "Qv-Nozzle"), t.at(1, "Qv"));
    EXPECT_EQ(t.at(1, "Qv-Aq"), "-");
    EXPECT_TRUE(t.errors.empty());
}

// Two airflows, three induction positions and two inlet temperatures: twelve
// rows, by source row, then position, then temperature.
TEST_F(TavspeBeam, InductionAndInletTemperaturesMultiplyTheRows)
{
    commands({"FNCNMB: 111", "QVLIST: 20,30", "INDUCTIONPOS: OFF,MID,MAX", "TW1LIST: 14,16", "QMWLIST: 0.05",
              "OUTPUT: QV,IND,TW1"});
    ASSERT_EQ(calc(beamJen()), 0);
    const BeamTable t = beamTable(finish());
    ASSERT_EQ(t.rows.size(), 12u);
    size_t k = 0;
    for (const char* qv : {"20", "30"})
        for (const char* ind : {"OFF", "MID", "MAX"})
            for (const char* tw : {"14.0", "16.0"}) {
                EXPECT_EQ(t.at(k, "Qv"), qv) << k;
                EXPECT_EQ(t.at(k, "Ind."), ind) << k;
                EXPECT_EQ(t.at(k, "Tw1"), tw) << k;
                ++k;
            }
}

// Cooling takes the beam's lowest inlet (12 degC) up to the smaller of TR
// and its highest (18 degC); heating the larger of its lowest (30 degC) and
// TR up to its highest (55 degC).
TEST_F(TavspeBeam, InletTemperaturesWithinTheCaseLimits)
{
    struct Case {
        const char* name;
        const char* method;
        std::vector<const char*> lines;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"cooling above TR dropped", "FNCNMB: 111", {"TR: 16", "TW1LIST: 11,12,15,16.5,17"}, {"12.0", "15.0"}},
        {"cooling all above TR", "FNCNMB: 111", {"TR: 13", "TW1LIST: 14,15"}, {}},
        {"cooling count over 12..16", "FNCNMB: 111", {"TR: 16", "TW1COUNT: 3"}, {"12.0", "14.0", "16.0"}},
        {"heating below TR dropped", "FNCNMB: 211", {"TR: 35", "TW1LIST: 32,40,56"}, {"40.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({c.method, "QVLIST: 30", "OUTPUT: QV,TW1"});
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        ASSERT_EQ(calc(beamJen(false, "W")), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_EQ(t.rows.size(), c.kept.size()) << text;
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(t.at(i, "Tw1"), c.kept[i]);
        EXPECT_EQ(t.errors.size(), c.kept.empty() ? 1u : 0u) << text;
        if (c.kept.empty() && !t.errors.empty()) {
            EXPECT_NE(t.errors[0].find("Error: Erroneous tw1 data\t"), std::string::npos);
        }
    }
}

// The water side balances the coil's heat: PW = 4187 m (TW2 - TW1), held
// within the rounding of the printed cells; the air side is the supply
// air's heat, about 1.2 x 1005 x qv x (TR - TS).
TEST_F(TavspeBeam, WaterAndCapacityModes)
{
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        std::vector<std::string> flows;   // QMW cells expected, or empty for computed ones
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"water flows, 0.3 above the limit", {"QMWLIST: 0.05,0.1,0.3"}, {"0.050", "0.100"}, 2},
        {"water-flow count", {"QMWCOUNT: 3"}, {"0.020", "0.110", "0.200"}, 3},
        {"temperature differences", {"DTWLIST: 0.5,1"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 111", "QVLIST: 30", "TR: 25", "TS: 17", "TW1LIST: 14", "INDUCTIONPOS: MID",
                  "OUTPUT: QV,QMW,TW1,TW2,PW,PA,PE,PT"});
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        ASSERT_EQ(calc(beamJen()), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_EQ(t.rows.size(), c.rows) << text;
        EXPECT_TRUE(t.errors.empty()) << text;
        const double air = 1.2 * 1005.0 * 0.030 * (25.0 - 17.0);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            if (!c.flows.empty()) {
                EXPECT_EQ(t.at(i, "QMW"), c.flows[i]);
            }
            const double m = t.num(i, "QMW"), dt = t.num(i, "Tw2") - t.num(i, "Tw1"), pw = t.num(i, "PW");
            ASSERT_GT(m, 0.0);
            ASSERT_GT(dt, 0.0);
            // Cells: flow to 0.0005 kg/s, temperatures to 0.05 K, powers to 0.5 W.
            const double slack = 4187.0 * (0.0005 * dt + m * 0.1) + 1.0;
            EXPECT_NEAR(pw, 4187.0 * m * dt, slack) << i;
            EXPECT_NEAR(t.num(i, "PA"), air, 0.03 * air) << i;
            EXPECT_EQ(t.at(i, "PE"), "-");
            EXPECT_NEAR(t.num(i, "PT"), pw + t.num(i, "PA"), 1.0) << i;
        }
        if (c.flows.empty()) {
            EXPECT_EQ(t.at(0, "Tw2"), "14.5");
            EXPECT_EQ(t.at(1, "Tw2"), "15.0");
            // Half the rise needs about twice the water.
            EXPECT_NEAR(t.num(0, "QMW") / t.num(1, "QMW"), 2.0 * t.num(0, "PW") / t.num(1, "PW"), 0.05);
        }
    }
}

// Rows whose water cannot reach the outlet or lies outside the flow limits
// go; with none left the product has its error line and an empty table.
TEST_F(TavspeBeam, WaterRowsOutOfReach)
{
    struct Case {
        const char* name;
        const char* line;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"difference beyond the outlet range", "DTWLIST: 9", "Erroneous tw2 or qmw data"},
        {"flow above the limit", "QMWLIST: 0.5", "Erroneous tw2 or qmw data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 111", "QVLIST: 30", "TW1LIST: 14", c.line, "OUTPUT: QV,QMW,PW"});
        ASSERT_EQ(calc(beamJen()), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        EXPECT_TRUE(t.rows.empty()) << text;
        ASSERT_EQ(t.errors.size(), 1u) << text;
        EXPECT_NE(t.errors[0].find(std::string("Error: ") + c.error + "\t"), std::string::npos) << text;
    }
}

// A beam whose coil is a heating element (TC=E) in heating takes neither
// inlet temperatures nor water flows: one capacity per row.
TEST_F(TavspeBeam, HeatingElementIgnoresTheWaterLists)
{
    commands({"FNCNMB: 211", "QVLIST: 20,30", "TR: 21", "TS: 30", "TW1LIST: 40,45", "QMWLIST: 0.02,0.03",
              "OUTPUT: QV,TW1,QMW,PA,PT"});
    ASSERT_EQ(calc(beamJen(false, "E")), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_EQ(t.rows.size(), 2u) << text;
    EXPECT_TRUE(t.errors.empty()) << text;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(t.at(i, "Tw1"), "-");
        EXPECT_EQ(t.at(i, "QMW"), "-");
        const double air = 1.2 * 1005.0 * t.num(i, "Qv") / 1000.0 * (30.0 - 21.0);
        EXPECT_NEAR(t.num(i, "PA"), air, 0.05 * air) << i;
    }
}

// A passive beam without airflows has one row and reads no flow data; its
// water side still balances.
TEST_F(TavspeBeam, PassiveBeamWithoutAirflows)
{
    commands({"FNCNMB: 112", "TR: 25", "TW1LIST: 14", "QMWLIST: 0.05", "LPALIST: 30",
              "OUTPUT: QV,QMW,TW1,TW2,PW,PA,LMIN"});
    const productrecordtype nuw =
        beamProduct("NUW-2400-600", {{"L", "2400"}, {"W", "600"}, {"H", "300"}, {"SK", "100"}, {"TC", "C"}});
    ASSERT_EQ(calc(nuw), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_EQ(t.rows.size(), 1u) << text;
    EXPECT_TRUE(t.errors.empty()) << text;
    EXPECT_EQ(t.at(0, "Qv"), "-");
    EXPECT_EQ(t.at(0, "PA"), "-");
    EXPECT_EQ(t.at(0, "Lmin"), "-");
    const double dt = t.num(0, "Tw2") - 14.0;
    ASSERT_GT(dt, 0.0);
    EXPECT_NEAR(t.num(0, "PW"), 4187.0 * 0.05 * dt, 4187.0 * 0.05 * 0.05 + 1.0);
}

// The LpA of JEN with AQ=Y at nozzle airflow q and AQ position aq, from the
// split, the flow data at that position and the minimum total pressure.
bool beamLpaAt(float q, float aq, float* total, float* lpa)
{
    const char* params = "S=A|D=125|L=2400|AQ=Y";
    float part = 0.0f;
    if (qpbe_get_aq_airflows(qtd_gethandle(), "JEN/A-125-2400", params, aq, q, total, &part) != 0)
        return false;
    char text[96];
    std::snprintf(text, sizeof text, "%s|$A=%0.1f", params, aq);
    auto fd = std::make_unique<qpca_flowdatatype>();
    if (qpca_find_flowdata(qtd_gethandle(), "NEJ", "JEN/A-125-2400", "", text, "", 0, 0, fd.get()) != 0)
        return false;
    float nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    return air_sound_of(fd.get(), *total, qpca_dptotmin(fd.get(), *total), lpa, &nr, &nc, &lw) == 0;
}

// The AQ position search against a scan of every tenth of a position: it
// ends where the level first rises above the script's level + 0.5 dB, or at
// the end of the range the level never reaches. Nozzle airflows are the
// list's; the AQ part comes on top.
TEST_F(TavspeBeam, AqPositionSearchAgainstAScan)
{
    const float level = 25.0f;
    commands({"FNCNMB: 111", "SOUNDLEVEL: 25", "QVLIST: 12,16,20,30,200", "OUTPUT: QV,QVN,QVA,AQ,DPT,LPA"});
    ASSERT_EQ(calc(beamJen(true)), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_TRUE(t.errors.empty()) << text;
    // 200 l/s lies above the duct data's maximum: no row.
    ASSERT_EQ(t.rows.size(), 4u) << text;
    const float nozzles[] = {12.0f, 16.0f, 20.0f, 30.0f};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(nozzles[i]);
        // Whole positions first, then tenths below the first loud one.
        float crossing = 100.0f, total = 0.0f, lpa = 0.0f;
        int whole = 5;
        for (; whole <= 100; ++whole) {
            ASSERT_TRUE(beamLpaAt(nozzles[i], static_cast<float>(whole), &total, &lpa));
            if (lpa > level + 0.5f)
                break;
        }
        for (int k = std::max(50, whole * 10 - 10); whole <= 100 && k <= whole * 10; ++k) {
            ASSERT_TRUE(beamLpaAt(nozzles[i], k / 10.0f, &total, &lpa));
            if (lpa > level + 0.5f) {
                crossing = k / 10.0f;
                break;
            }
        }
        const double aq = t.num(i, "AqPos");
        EXPECT_NEAR(aq, crossing, 0.21);
        ASSERT_TRUE(beamLpaAt(nozzles[i], static_cast<float>(aq), &total, &lpa));
        EXPECT_EQ(t.num(i, "Qv"), std::floor(total + 0.5));
        EXPECT_NEAR(t.num(i, "Qv-Nozzle"), nozzles[i], 0.51);
        EXPECT_NEAR(t.num(i, "Qv") - t.num(i, "Qv-Aq"), nozzles[i], 1.01);
        EXPECT_EQ(t.num(i, "LpA"), std::floor(lpa + 0.5));
    }
    // 20 l/s crosses inside the range; both ends are met too.
    EXPECT_GT(t.num(2, "AqPos"), 5.0) << text;
    EXPECT_LT(t.num(2, "AqPos"), 100.0) << text;
    EXPECT_EQ(t.at(0, "AqPos"), "100.0");
    EXPECT_EQ(t.at(3, "AqPos"), "5.0");
}

// A beam whose every split fails still ends the search: failed trials count
// towards the 100.
TEST_F(TavspeBeam, AqSearchEndsWhenEverySplitFails)
{
    commands({"SOUNDLEVEL: 30"});
    tavspe_st.aqmin = 5.0f;
    tavspe_st.aqmax = 100.0f;
    auto w = std::make_unique<tavspe_worktype>();
    w->dbh = qtd_gethandle();
    std::snprintf(w->cls, sizeof w->cls, "NEJ");
    std::snprintf(w->product.code, sizeof w->product.code, "XXX/NONE");
    std::snprintf(w->params, sizeof w->params, "AQ=Y");
    tavspe_rowtype row{};
    EXPECT_FALSE(tavspe_aq_search(w.get(), 30.0f, &row));
    EXPECT_EQ(row.qv, 0.0f);
}

// The nominal AQ position ($A) splits each airflow; the minimum length is
// the design core's for the nozzle part, the induction position and the
// 2,250 mm active length.
TEST_F(TavspeBeam, NominalAqSplitAndMinimumLength)
{
    commands({"FNCNMB: 111", "QVLIST: 20,30,40", "INDUCTIONPOS: OFF,MAX", "OUTPUT: QV,QVN,QVA,AQ,IND,LMIN"});
    productrecordtype p = beamJen(true);
    std::snprintf(p.params[p.nparams].key, sizeof p.params[0].key, "$A");
    std::snprintf(p.params[p.nparams].value, sizeof p.params[0].value, "50");
    ++p.nparams;
    ASSERT_EQ(calc(p), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_TRUE(t.errors.empty()) << text;
    ASSERT_GE(t.rows.size(), 2u) << text;

    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    std::snprintf(dsg_st.code, sizeof dsg_st.code, "JEN/A-125-2400");
    std::snprintf(dsg_st.params, sizeof dsg_st.params, "S=A|D=125|L=2400|AQ=Y|$A=50");
    for (size_t i = 0; i < t.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.at(i, "AqPos"), "50.0");
        float nozzle = 0.0f, part = 0.0f;
        const float qv = static_cast<float>(t.num(i, "Qv"));
        ASSERT_EQ(qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, 50.0f, qv, &nozzle, &part), 0);
        ASSERT_GT(part, 0.5f);
        EXPECT_EQ(t.num(i, "Qv-Nozzle"), std::floor(nozzle + 0.5f));
        EXPECT_EQ(t.num(i, "Qv-Aq"), std::floor(part + 0.5f));
        const double ind = t.at(i, "Ind.") == "MAX" ? 100.0 : 0.0;
        const double lmin = beam_minimum_length(0, nozzle, ind, 2250.0);
        ASSERT_GT(lmin, 0.0);
        EXPECT_EQ(t.num(i, "Lmin"), lmin);
    }
    dsg_state_release(&dsg_st);
}

// A coil device (kind 4) takes its rows from openings and airflows; its
// water side balances at each induction position, which the nozzle law of
// the device reads (the two capacities differ).
TEST_F(TavspeBeam, CoilDeviceByOpeningAndAirflow)
{
    commands({"FNCNMB: 189", "ALIST: 5", "QVLIST: 40", "TW1LIST: 14", "QMWLIST: 0.05", "INDUCTIONPOS: OFF,MAX",
              "OUTPUT: QV,A,IND,QMW,TW1,TW2,PW,PA,PT"});
    ASSERT_EQ(calc(beamProduct("JOK-1200", {})), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_TRUE(t.errors.empty()) << text;
    ASSERT_EQ(t.rows.size(), 2u) << text;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(t.at(i, "Opening"), "5.0");
        const double dt = t.num(i, "Tw2") - 14.0, pw = t.num(i, "PW");
        ASSERT_GT(dt, 0.0);
        EXPECT_NEAR(pw, 4187.0 * 0.05 * dt, 4187.0 * 0.05 * 0.05 + 1.0) << i;
        EXPECT_NEAR(t.num(i, "PA"), 1.2 * 1005.0 * 0.040 * (24.0 - 18.0), 0.03 * 290.0);
    }
    EXPECT_EQ(t.at(0, "Ind."), "OFF");
    EXPECT_EQ(t.at(1, "Ind."), "MAX");
    EXPECT_NE(t.at(0, "PW"), t.at(1, "PW"));
}

productrecordtype beamMij()
{
    return beamProduct("MIJ/S-100-300(R4)", {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}});
}

// Throws of a four-way diffuser from the room jet simulation: far from the
// walls an isothermal jet's throw grows with its airflow (v x = K q / sqrt A)
// and the throws to 0.2 and 0.25 m/s stand as 0.25 : 0.2. The cold jets of
// 20 l/s leave the ceiling short of the walls 15 m away; those of 40 l/s
// run along it up to the walls and so have no shortest throw (LD).
TEST_F(TavspeBeam, ThrowsFromTheRoomJetSimulation)
{
    commands({"FNCNMB: 131", "QVLIST: 20,40", "ROOMSIZE: 30,30,2.6", "INSTALLATION: 15,15,2.6",
              "OUTPUT: QV,LD,L02,L025,IL02,IL025"});
    ASSERT_EQ(calc(beamMij()), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_TRUE(t.errors.empty()) << text;
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_GT(t.num(0, "LD"), 0.0) << text;
    EXPECT_LT(t.num(0, "LD"), 15.0) << text;
    EXPECT_EQ(t.at(1, "LD"), "-") << text;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(t.num(i, "L02"), t.num(i, "L025")) << text;
        EXPECT_GT(t.num(i, "L025"), 0.0) << text;
        EXPECT_NEAR(t.num(i, "IL02") / t.num(i, "IL025"), 1.25, 0.04) << text;
    }
    EXPECT_NEAR(t.num(1, "IL02") / t.num(0, "IL02"), 2.0, 0.1) << text;
    EXPECT_GT(t.num(1, "L02"), t.num(0, "L02")) << text;
}

// LD is the jets' shortest throw: where the cold jets of the beam at the
// middle of the room leave the ceiling. In a 30 m room they have 15 m of
// ceiling ahead and come down well before it, the further the more air
// they carry and the sooner the colder it is. In a 12 m room the 20 l/s
// jets come down at the same place, as nothing ahead of them has changed;
// those that came down more than 6 m out in the large room meet the wall
// first and leave no shortest throw ("-").
TEST_F(TavspeBeam, ShortestThrowIsWhereTheJetsLeaveTheCeiling)
{
    const auto run = [this](const char* room, const char* point, const char* ts) {
        EXPECT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 111", "QVLIST: 20,34,45", room, point, ts, "OUTPUT: QV,LD"});
        EXPECT_EQ(calc(beamJen()), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        EXPECT_TRUE(t.errors.empty()) << text;
        EXPECT_EQ(t.rows.size(), 3u) << text;
        return t;
    };
    const BeamTable large = run("ROOMSIZE: 30,30,2.7", "INSTALLATION: 15,15,2.7", "TS: 18");
    const BeamTable colder = run("ROOMSIZE: 30,30,2.7", "INSTALLATION: 15,15,2.7", "TS: 14");
    const BeamTable small = run("ROOMSIZE: 12,12,2.7", "INSTALLATION: 6,6,2.7", "TS: 18");
    ASSERT_EQ(large.rows.size(), 3u);
    ASSERT_EQ(colder.rows.size(), 3u);
    ASSERT_EQ(small.rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(large.at(i, "Qv"));
        EXPECT_GT(large.num(i, "LD"), 1.0);
        EXPECT_LT(large.num(i, "LD"), 12.0);
        EXPECT_GT(colder.num(i, "LD"), 0.0);
        EXPECT_LT(colder.num(i, "LD"), large.num(i, "LD"));
        if (i > 0) {
            EXPECT_GT(large.num(i, "LD"), large.num(i - 1, "LD"));
            EXPECT_GT(colder.num(i, "LD"), colder.num(i - 1, "LD"));
        }
        if (large.num(i, "LD") < 6.0)
            EXPECT_EQ(small.at(i, "LD"), large.at(i, "LD"));
        else
            EXPECT_EQ(small.at(i, "LD"), "-");
    }
    EXPECT_LT(large.num(0, "LD"), 6.0);
    EXPECT_GT(large.num(2, "LD"), 6.0);
}

// Without outlet data the runs fail with their error lines; outside the
// room no run is made; either way the throw columns stay empty.
TEST_F(TavspeBeam, ThrowRunsThatCannotBeMade)
{
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        productrecordtype product;
        std::vector<std::string> errors;
    };
    const productrecordtype damper = beamProduct("QUM-600-300", {{"W", "600"}, {"H", "300"}});
    const std::vector<Case> cases = {
        {"a damper has no outlet data",
         {"FNCNMB: 171", "ALIST: 0.5", "QVLIST: 1000"},
         damper,
         {"Erroneous flowpattern data", "Erroneous isothermic flowpattern data"}},
        {"a beam installed outside the room",
         {"FNCNMB: 111", "QVLIST: 30", "INSTALLATION: 5,-0.5,2.6"},
         beamJen(),
         {"Installation point outside of room"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        commands({"OUTPUT: QV,L02,IL02"});
        ASSERT_EQ(calc(c.product), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_EQ(t.errors.size(), c.errors.size()) << text;
        for (size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_NE(t.errors[i].find("Error: " + c.errors[i] + "\t"), std::string::npos) << text;
        ASSERT_EQ(t.rows.size(), 1u) << text;
        EXPECT_EQ(t.at(0, "L02"), "-");
        EXPECT_EQ(t.at(0, "IL02"), "-");
    }
}

// The throw run scales the water capacity by the product's attribute-1661
// factor only for the throw of other supply devices in the room: JEN has
// steps (0.97 from 50 %, 0.94 from 100 % of its active length), but alone
// in the room its own jets, however far they reach, leave its water
// capacity as the run without throws gives it; PT follows.
TEST_F(TavspeBeam, ThrowRunWithoutAccessoryJetsKeepsTheWaterCapacity)
{
    std::vector<BeamTable> tables;
    for (const char* output : {"OUTPUT: QV,PW,PA,PT", "OUTPUT: QV,PW,PA,PT,L02"}) {
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 111", "QVLIST: 20,40", "ROOMSIZE: 30,8,2.6", "INSTALLATION: 15,4,2.6", "TW1LIST: 14",
                  "QMWLIST: 0.05", output});
        ASSERT_EQ(calc(beamJen()), 0);
        tables.push_back(beamTable(finish()));
    }
    ASSERT_EQ(tables[0].rows.size(), 2u);
    ASSERT_EQ(tables[1].rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GT(tables[0].num(i, "PW"), 0.0) << i;
        EXPECT_EQ(tables[1].at(i, "PW"), tables[0].at(i, "PW")) << i;
        EXPECT_NEAR(tables[1].num(i, "PT"), tables[1].num(i, "PW") + tables[1].num(i, "PA"), 1.0);
        EXPECT_GT(tables[1].num(i, "L02"), 0.0);
    }
}

// The throw run of a passive beam (category 40) places the devices of the
// layout record beside the product: once per row and run, with the row's
// airflow, the product as the room's one main device, the design's layout
// record and the places of the category's first layout pattern. An active
// beam's room has no such step.
TEST_F(TavspeBeam, PassiveBeamThrowRoomTakesTheLayoutDevices)
{
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        productrecordtype product;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"passive",
         {"FNCNMB: 112", "TR: 25", "TW1LIST: 14", "QMWLIST: 0.05,0.08", "OUTPUT: QV,PW,L02,IL02"},
         beamProduct("NUW-2400-600", {{"L", "2400"}, {"W", "600"}, {"H", "300"}, {"SK", "100"}, {"TC", "C"}}),
         true},
        {"active", {"FNCNMB: 111", "QVLIST: 30", "OUTPUT: QV,L02,IL02"}, beamJen(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsgtest::fakes() = {};
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        ASSERT_EQ(calc(c.product), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_FALSE(t.rows.empty()) << text;
        // Each row's warm run, then its isothermal run.
        const auto& placings = dsgtest::fakes().placings;
        ASSERT_EQ(placings.size(), c.placed ? 2 * t.rows.size() : 0u) << text;
        for (size_t i = 0; i < placings.size(); ++i) {
            EXPECT_FLOAT_EQ(placings[i].airflow, static_cast<float>(t.num(i / 2, "Qv"))) << i;
            EXPECT_EQ(placings[i].mains, 1) << i;
            // The sample NUW's check value (1) gives the passive beam's row
            // patterns; the first one, one row of one device, one place.
            EXPECT_EQ(placings[i].places, 1) << i;
            EXPECT_EQ(placings[i].layout, &dsg_st.layout) << i;
        }
    }
}

// The minimum spacing is the first of 1, 1.5 … 49.5 m at which the room's
// largest zone velocity is below 0.25 m/s with a second copy of the four-way
// diffuser along its first jet. The two jets meet half way: once each has
// slowed below 0.25 m/s there (its throw to 0.25 m/s, one device alone in a
// room of the same size) the spacing qualifies, so it is at most twice that
// throw, to the next step. More air throws further and needs more room; a
// cold jet hung low drops into the zone at any spacing.
TEST_F(TavspeBeam, MinimumSpacing)
{
    for (const char* ts : {"TS: 18", "TS: 14"}) {
        SCOPED_TRACE(ts);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 131", "QVLIST: 20,30,40,60", ts, "ROOMSIZE: 99,99,2.6", "INSTALLATION: 49.5,49.5,2.6",
                  "OUTPUT: QV,BMIN,L025"});
        ASSERT_EQ(calc(beamMij()), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_TRUE(t.errors.empty()) << text;
        ASSERT_EQ(t.rows.size(), 4u) << text;
        double before = 1.0;
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const double bmin = t.num(i, "Bmin"), throw025 = t.num(i, "L025");
            EXPECT_GT(bmin, before) << i << "\n" << text;
            EXPECT_LE(bmin, 2.0 * throw025 + 0.5) << i << "\n" << text;
            EXPECT_DOUBLE_EQ(std::fmod(bmin, 0.5), 0.0) << i << "\n" << text;
            before = bmin;
        }
    }
    ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
    commands({"FNCNMB: 131", "QVLIST: 20", "TS: 14", "INSTALLATION: 5,3,2.2", "OUTPUT: QV,BMIN"});
    ASSERT_EQ(calc(beamMij()), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_EQ(t.rows.size(), 1u) << text;
    EXPECT_EQ(t.at(0, "Bmin"), "-") << text;
}

// The diagram entry's throws at its three sound-level airflows: more air
// throws further, and a higher terminal velocity is met sooner.
TEST_F(TavspeBeam, DiagramEntryThrows)
{
    std::vector<qdgr_entrytype> entries;
    for (const char* set : {"QDGRSET: 0.2,25,30,35", "QDGRSET: 0.3,25,30,35"}) {
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 131", "QVLIST: 30", "ROOMSIZE: 30,30,2.6", "INSTALLATION: 15,15,2.6", set,
                  "OUTPUT: QV,QDGR"});
        ASSERT_EQ(calc(beamMij()), 0);
        ASSERT_EQ(qdgr_count(), 1);
        entries.push_back(*qdgr_entry(0));
        finish();
    }
    // The entry is packed: its floats are read by value.
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const float level = entries[0].qvlevel[k];
        if (!(level > 0.0f))
            continue;
        ++found;
        const float slow = entries[0].throwlen[k], fast = entries[1].throwlen[k];
        EXPECT_GT(slow, 0.0f) << k;
        EXPECT_LT(fast, slow) << k;
        const float previous = k > 0 ? entries[0].throwlen[k - 1] : 0.0f;
        EXPECT_GT(slow, previous) << k;
    }
    EXPECT_GE(found, 2);
}

// An air device's length value is linear in its airflow: value + 1 = c qv.
TEST_F(TavspeBeam, AirDeviceLengthValue)
{
    commands({"FNCNMB: 131", "QVLIST: 30,60", "OUTPUT: QV,LMIN"});
    ASSERT_EQ(calc(beamMij()), 0);
    const std::string text = finish();
    const BeamTable t = beamTable(text);
    ASSERT_EQ(t.rows.size(), 2u) << text;
    const double a = t.num(0, "Lmin"), b = t.num(1, "Lmin");
    ASSERT_GT(a, 0.1) << text;
    EXPECT_NEAR((b + 1.0) / (a + 1.0), 2.0, 0.02) << text;
}

} // namespace

// The throw device blows like the first placement of the first pattern its
// category offers for the product's search-code kind (the layout table's
// first directions: 105 at 9 o'clock, 113 at 3, 601 at 12); a kind the
// category offers nothing for leaves the direction to the caller. The row
// direction rule works with the jet code's pi of six digits.
TEST(TavspeThrowDirection, FirstPatternOfTheSearchCodeKind)
{
    auto savedRecord = std::make_unique<dsg_searchcodetype>(dsg_searchcode);
    const int16_t savedKind = dsg_st.searchcode_state;
    dsg_searchcode = dsg_searchcodetype{};
    const struct {
        int16_t category, kind;
        int rc;
        double x, y;
    } cases[] = {
        {10, 0, -1, 7.0, 7.0}, {10, 2, 0, 0.0, -1.0}, {10, 1, 0, 0.0, -1.0},
        {10, 4, 0, 0.0, 1.0},  {30, 2, 0, -1.0, 0.0}, {30, 0, -1, 7.0, 7.0},
    };
    for (const auto& c : cases) {
        double dir[3] = {7.0, 7.0, 7.0};
        EXPECT_EQ(tavspe_throw_direction(c.category, c.kind, dir), c.rc) << c.category << " " << c.kind;
        EXPECT_NEAR(dir[0], c.x, 1e-5) << c.category << " " << c.kind;
        EXPECT_NEAR(dir[1], c.y, 1e-5) << c.category << " " << c.kind;
        EXPECT_NEAR(dir[2], c.rc == 0 ? 0.0 : 7.0, 1e-12);
    }
    dsg_searchcode = *savedRecord;
    dsg_st.searchcode_state = savedKind;
}

// The sample series beam QIK/A-2400 is parsed as a series beam: 6 to 30 l/s
// per metre of its 2,100 mm active length (L - 300), the lower end down and
// the upper one up to whole l/s, as for JEN: 12 to 63 l/s.
TEST_F(TavspeBeam, SeriesBeamRowsWithinItsActiveLengthLimits)
{
    const double lo = std::floor(6.0 * 2.1), hi = std::ceil(30.0 * 2.1);
    char list[64];
    std::snprintf(list, sizeof list, "QVLIST: %g,%g,%g,%g", lo - 1, lo, hi, hi + 1);
    commands({"FNCNMB: 118", list, "OUTPUT: QV,LPA"});
    ASSERT_EQ(calc(beamProduct("QIK/A-2400",
                               {{"S", "A"}, {"L", "2400"}, {"P", "A"}, {"D", "1200"}, {"LD", "L2N"}, {"BO", "N"}})),
              0);
    const BeamTable t = beamTable(finish());
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.num(0, "Qv"), lo);
    EXPECT_EQ(t.num(1, "Qv"), hi);
    EXPECT_GT(t.num(1, "LpA"), t.num(0, "LpA"));
    EXPECT_TRUE(t.errors.empty());
}


// The series beam's rows at each WUK setting of its parameter text ($D: none,
// the boost position 50, the minimum position 0): the total pressure and the
// sound of each row are those of the flow data the technical data library
// builds for that setting, read here on their own. Through fixed nozzles and
// a fixed WUK opening the pressure follows dp = c q^2 (one c per setting,
// up to the whole-Pa rounding of the rows); the further the WUK shuts, the
// larger c.
TEST_F(TavspeBeam, SeriesBeamRowsPerWukSetting)
{
    const float airflows[] = {20.0f, 30.0f, 40.0f};
    const char* settings[] = {nullptr, "50", "0"};
    double lastC = 0.0;
    for (const char* wuk : settings) {
        SCOPED_TRACE(wuk == nullptr ? "none" : wuk);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 118", "QVLIST: 20,30,40", "OUTPUT: QV,DPT,LPA"});
        productrecordtype p = beamProduct(
            "QIK/A-2400", {{"S", "A"}, {"L", "2400"}, {"P", "A"}, {"D", "1200"}, {"LD", "L1N"}, {"BO", "Y"}});
        std::string params = "S=A|L=2400|P=A|D=1200|LD=L1N|BO=Y";
        if (wuk != nullptr) {
            std::snprintf(p.params[p.nparams].key, sizeof p.params[0].key, "$D");
            std::snprintf(p.params[p.nparams].value, sizeof p.params[0].value, "%s", wuk);
            ++p.nparams;
            params += std::string("|$D=") + wuk;
        }
        ASSERT_EQ(calc(p), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_TRUE(t.errors.empty()) << text;
        ASSERT_EQ(t.rows.size(), 3u) << text;
        auto fd = std::make_unique<qpca_flowdatatype>();
        ASSERT_EQ(qpca_find_flowdata(qtd_gethandle(), "NEJ", "QIK/A-2400", "", params.c_str(), "", 0, 0, fd.get()), 0);
        const double c = t.num(2, "dPt") / (40.0 * 40.0);
        EXPECT_GT(c, lastC * 1.5) << text;
        lastC = c;
        for (size_t i = 0; i < 3; ++i) {
            const float q = airflows[i];
            SCOPED_TRACE(q);
            const float dpt = qpca_dptotmin(fd.get(), q);
            float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
            qpca_lwspectrumtype lw{};
            ASSERT_EQ(air_sound_of(fd.get(), q, dpt, &lpa, &nr, &nc, &lw), 0);
            EXPECT_EQ(t.num(i, "Qv"), q);
            EXPECT_EQ(t.num(i, "dPt"), std::floor(dpt + 0.5f));
            EXPECT_EQ(t.num(i, "LpA"), std::floor(lpa + 0.5f));
            EXPECT_NEAR(t.num(i, "dPt"), c * q * q, 0.5 + 0.5 * q * q / 1600.0);
        }
    }
}

namespace {

// The sample series beam with its parameters and, after them, the items of
// extra ("$D=50|$C=1").
productrecordtype seriesBeam(const char* boost, const std::string& extra)
{
    productrecordtype p = beamProduct(
        "QIK/A-2400", {{"S", "A"}, {"L", "2400"}, {"P", "A"}, {"D", "1200"}, {"LD", "L1N"}, {"BO", boost}});
    for (const std::string& item : tavspeSplit(extra, '|')) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        std::snprintf(p.params[p.nparams].key, sizeof p.params[0].key, "%s", item.substr(0, eq).c_str());
        std::snprintf(p.params[p.nparams].value, sizeof p.params[0].value, "%s", item.substr(eq + 1).c_str());
        ++p.nparams;
    }
    return p;
}

} // namespace

// A series beam's split columns: its nozzles and its boost path share one
// chamber pressure and each follows dp = c q^2, so at a WUK setting ($D)
// the nozzles carry one fixed share of every airflow and the boost path
// the rest. Without a setting the shares are those of the two nozzle
// fields, K = sqrt(1/a) x La: 1.5 l/s per sqrt(Pa) and metre over the
// 2.1 m active length, and 1.0 over the 1.2 m of the boost path (D).
TEST_F(TavspeBeam, SeriesBeamSplitsBetweenNozzlesAndBoostPath)
{
    const double nozzles = std::sqrt(1.0 / 0.444) * 2.1, boostPath = 1.0 * 1.2;
    const float airflows[] = {15.0f, 20.0f, 30.0f, 40.0f, 60.0f};
    for (const char* wuk : {"", "$D=50", "$D=0"}) {
        SCOPED_TRACE(wuk);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 118", "QVLIST: 15,20,30,40,60", "OUTPUT: QV,QVN,QVA"});
        ASSERT_EQ(calc(seriesBeam("Y", wuk)), 0);
        const std::string text = finish();
        const BeamTable t = beamTable(text);
        ASSERT_TRUE(t.errors.empty()) << text;
        ASSERT_EQ(t.rows.size(), 5u) << text;
        // The share from the largest row, within its whole-l/s rounding.
        const double share = *wuk == '\0' ? nozzles / (nozzles + boostPath) : t.num(4, "Qv-Nozzle") / 60.0;
        for (size_t i = 0; i < 5; ++i) {
            const double q = airflows[i];
            EXPECT_EQ(t.num(i, "Qv"), q) << text;
            EXPECT_NEAR(t.num(i, "Qv-Nozzle") + t.num(i, "Qv-Aq"), q, 1.0) << i << "\n" << text;
            EXPECT_NEAR(t.num(i, "Qv-Nozzle"), share * q, 0.5 + 0.5 * q / 60.0) << i << "\n" << text;
            EXPECT_GT(t.num(i, "Qv-Aq"), 0.0) << i << "\n" << text;
        }
    }
}

// The boost setting of a series beam's throw device is its "$C" item when
// the beam offers boost (BO=Y), else none. With boost on, each of the two
// jets carries at least the beam's boost airflow limit (40 l/s); a jet
// leaves with three times its half of the primary air, so below
// 2 x 40 / 3 l/s every row throws as far as a row of 80/3 l/s, and above
// it as without boost. The WUK setting ($D) moves the rows' pressures, not
// their throws: the device carries the row's whole airflow.
TEST_F(TavspeBeam, SeriesBeamThrowsPerBoostAndWukSetting)
{
    const char* lines[] = {"FNCNMB: 118", "QVLIST: 15,20,26.6667,30,40", "ROOMSIZE: 30,30,2.6",
                           "INSTALLATION: 15,15,2.6", "OUTPUT: QV,DPT,L02,L025,IL02,IL025"};
    const char* throws[] = {"L02", "L025", "IL02", "IL025"};
    const size_t reach = 2; // the row of 80/3 l/s
    auto run = [&](const char* boost, const std::string& extra) {
        EXPECT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        for (const char* l : lines)
            EXPECT_EQ(tavspe_command(l), 0) << l;
        EXPECT_EQ(calc(seriesBeam(boost, extra)), 0);
        return beamTable(finish());
    };
    const BeamTable plain = run("Y", "");
    ASSERT_TRUE(plain.errors.empty());
    ASSERT_EQ(plain.rows.size(), 5u);
    for (size_t i = 1; i < 5; ++i)
        for (const char* c : throws)
            EXPECT_GT(plain.num(i, c), plain.num(i - 1, c)) << i << " " << c;

    const struct {
        const char* boost;
        const char* extra;
        bool boosted;
    } cases[] = {
        {"Y", "$C=0", false},       {"Y", "$D=50", false},       {"Y", "$D=0", false},
        {"Y", "$C=1", true},        {"Y", "$C=1|$D=50", true},   {"Y", "$C=1|$D=0", true},
        {"N", "$C=1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("BO=") + c.boost + " " + c.extra);
        const BeamTable t = run(c.boost, c.extra);
        ASSERT_TRUE(t.errors.empty());
        ASSERT_EQ(t.rows.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const size_t like = c.boosted && i < reach ? reach : i;
            for (const char* column : throws)
                EXPECT_EQ(t.at(i, column), plain.at(like, column)) << i << " " << column;
        }
    }
}
