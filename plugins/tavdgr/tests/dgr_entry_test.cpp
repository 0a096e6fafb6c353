// The diagram library's entries: the built module loaded by file name as a
// host loads it, and the core's state after a call, on the sample technical
// database.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dgr_dpdiagram.h"
#include "dgr_entry.h"
#include "dgr_method.h"
#include "dgr_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "plg_dpdata.h"
#include "plugin_test_support.h"

namespace {

using EntryFn = plgtest::EntryFn;
using plgtest::newBlock;
using ThrowFn = int16_t(WINAPI*)(ombr_methoddatatype*, const float*, int16_t);

// A memory device context for the picture.
struct PictureDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~PictureDc() { DeleteDC(dc); }
};

class DiagramEntry : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

TEST_F(DiagramEntry, HostFindsBothEntriesByTheirDecoratedNames)
{
    plgtest::LoadedModule module(L"TavDgr.dll");
    auto entry = module.find<EntryFn>("_ombr_entry@4");
    auto diagram = module.find<ThrowFn>("_dpl02_diagram@12");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(module.find<EntryFn>("ombr_entry"), nullptr);
    EXPECT_NE(module.find<EntryFn>("_multiproduct_diagram@4"), nullptr);

    PictureDc picture;
    const struct {
        int16_t method;
        const char* code;
        int16_t result;
    } cases[] = {
        {206, "MIK-200", -3},     // kind 200 is not a kind of the table
        {150, "JIQ/X-100", -1},   // kind 150 names its family by I or J only
        {150, "JIQ", -1},         // and needs the second field for it
        {210, "MIW/A-100", -1},   // kind 210 without "H"
        {0, "NOSUCH-200", -1},    // no such product
        {0, "MIK-200", 0},
        {302, "MIK-200", -1},     // not a beam of NEJ
    };
    for (const auto& c : cases) {
        auto block = newBlock(c.method, c.code, picture.dc);
        EXPECT_EQ(entry(block.get()), c.result) << c.method << " " << c.code;
    }

    auto block = newBlock(0, "MIK-200", picture.dc);
    EXPECT_EQ(diagram(block.get(), nullptr, 0), 0);
    EXPECT_EQ(+block->picwidth, 800);
    EXPECT_EQ(+block->picheight, 800);
}

TEST_F(DiagramEntry, DrawingCallWithoutADeviceContextFails)
{
    PictureDc picture;
    {
        tavtest::ModalUiHarness cancel({IDCANCEL});
        auto interactive = newBlock(0, "MIK-200", picture.dc);
        interactive->interactive = 1;
        EXPECT_EQ(ombr_entry(interactive.get()), -1);
        EXPECT_EQ(+interactive->operatingpoint.airflowflag, 0);
    }

    auto block = newBlock(0, "MIK-200", nullptr);
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_EQ(+block->picwidth, 0);
    EXPECT_EQ(dpl02_diagram(block.get(), nullptr, 0), -1);
}

TEST_F(DiagramEntry, MissingOrDamagedTechnicalDatabaseGivesMinusOne)
{
    for (bool damaged : {false, true}) {
        {
            plgtest::OwnTechnicalDatabase own(damaged ? plgtest::TechnicalDatabase::Damaged
                                                    : plgtest::TechnicalDatabase::Missing);
            tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
            PictureDc picture;
            auto block = newBlock(0, "MIK-200", picture.dc);
            EXPECT_EQ(ombr_entry(block.get()), -1) << damaged;
            EXPECT_EQ(+block->picwidth, 0);
            EXPECT_EQ(dpl02_diagram(block.get(), nullptr, 0), -1) << damaged;
            EXPECT_EQ(+block->picwidth, 0);
            if (!damaged) {
                ASSERT_EQ(harness.seen().size(), 2u);
                EXPECT_EQ(harness.seen()[0].text, L"Cannot find TAVQTD.DDQ!");
            }
        }
        PictureDc picture;
        EXPECT_EQ(ombr_entry(newBlock(0, "MIK-200", picture.dc).get()), 0) << damaged;
    }
}

TEST_F(DiagramEntry, APlenumBlowingTheOtherWayIsRefused)
{
    // The NUK plenum supplies: under the exhaust valve QUO the two differ,
    // under the supply diffuser MIJ they are one device.
    const struct {
        int16_t method;
        const char* code;
        int16_t result;
    } cases[] = {{10, "QUO-125", -19998}, {0, "MIJ/A-125-600", 0}};
    PictureDc picture;
    for (const auto& c : cases) {
        auto block = newBlock(c.method, c.code, picture.dc);
        plgtest::putPlenum(block.get(), "NUK-125-600");
        EXPECT_EQ(ombr_entry(block.get()), c.result) << c.code;
        EXPECT_EQ(+block->picwidth, c.result == 0 ? 1000 : 0) << c.code;
    }
}

TEST_F(DiagramEntry, ARecordWithAClosedAirflowRangeIsRefusedWithItsMessage)
{
    // KEX's airflow minimum equals its maximum: the message and nothing
    // drawn (KEX has no exhaust data to try after).
    plgtest::OwnTechnicalDatabase own(L"plugins\\tests_common\\data\\closed_range.txt");
    ASSERT_TRUE(own.built()) << own.buildOutput();
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    PictureDc picture;
    auto block = newBlock(0, "KEX-100", picture.dc);
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_EQ(+block->picwidth, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Erroneous min-max values in\r\nAirDeviceDimData !");
}

TEST_F(DiagramEntry, PictureSizeAndEditFlagFollowTheVariant)
{
    PictureDc picture;
    const struct {
        int16_t method;
        int16_t width, height, editpossible, pressurekind, measurement;
    } cases[] = {
        {0, 1000, 1000, 1, 0, 0},
        {2, 1000, 1000, 1, 1, 0},
        {6, 1000, 750, 0, 0, 0},
        {7, 1000, 750, 0, 1, 0},
    };
    for (const auto& c : cases) {
        auto block = newBlock(c.method, "MIK-200", picture.dc);
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.method;
        EXPECT_EQ(+block->npictures, 1);
        EXPECT_EQ(+block->picwidth, c.width) << c.method;
        EXPECT_EQ(+block->picheight, c.height) << c.method;
        EXPECT_EQ(+block->editpossible, c.editpossible) << c.method;
        EXPECT_EQ(dgr_state.pressurekind, c.pressurekind) << c.method;
        EXPECT_EQ(dgr_state.measurement, c.measurement) << c.method;
    }
    // The qv(dpm) diagrams need a k-factor or a k-table, which MIK lacks.
    for (int16_t method : {3, 4, 5}) {
        auto block = newBlock(method, "MIK-200", picture.dc);
        EXPECT_EQ(ombr_entry(block.get()), -1) << method;
        EXPECT_EQ(dgr_state.measurement, method - 2);
    }
}

TEST_F(DiagramEntry, AHoodsMeasuredPressureDiagramTakesTheHoodsOwnKFactor)
{
    // MIW stores 10 l/s per square root of Pa for one 500 mm filter module
    // (attribute 1301 holds the same 10): a 1,500 mm hood has three modules.
    PictureDc picture;
    auto block = newBlock(113, "MIW/L-1500-1000-N", picture.dc);
    plgtest::addParams(block.get(), {{"WE", "L"}, {"L", "1500"}, {"W", "1000"}, {"H", "N"}});
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(dgr_state.measurement, 1);
    EXPECT_FLOAT_EQ(dgr_state.kfactor, 30.0f);
    EXPECT_EQ(dgr_state.kcount, 1);
}

// The hood diagram drawn after a design of the 2 m hood at 400 l/s: it
// stands at the designed airflow, and its pressure there, static and total
// alike, is the hood's k-factor pressure (400 / 40)² = 100 Pa, as the
// design's: four 500 mm modules of 10 l/s per √Pa each.
TEST_F(DiagramEntry, HoodDiagramStandsAtTheDesignedAirflowAndItsKFactorPressure)
{
    PictureDc picture;
    const double k = 10.0 * (2000 / 500);
    for (int16_t method : {110, 112}) {
        auto block = newBlock(method, "MIW/L-2000-1000-400", picture.dc);
        plgtest::addParams(block.get(), {{"WE", "L"}, {"L", "2000"}, {"W", "1000"}, {"H", "400"}, {"HF", "500"},
                                         {"NB", "0"}, {"S", "1"}, {"ED", "N"}});
        std::strcpy(block->operatingpoint.code, "MIW/L-2000-1000-400");
        std::strcpy(block->operatingpoint.dampercode, "JIZ");
        block->operatingpoint.airflowflag = 1;
        block->operatingpoint.airflow = 400.0f;
        ASSERT_EQ(ombr_entry(block.get()), 0) << method;
        EXPECT_FLOAT_EQ(dgr_state.airflow, 400.0f) << method;
        EXPECT_NEAR(dgr_shown_pressure(dgr_state.airflow, dgr_state.pressure), (400.0 / k) * (400.0 / k), 0.1)
            << method;
    }
}

TEST_F(DiagramEntry, MeasuredPressureDiagramsReadTheKTableOfTheirKind)
{
    // KEL's k-tables: 3619 two pairs, 3620 three, 3621 four.
    const float tables[3][4][2] = {{{10, 4.0f}, {120, 4.5f}},
                                   {{10, 5.0f}, {60, 5.2f}, {120, 5.5f}},
                                   {{10, 6.0f}, {40, 6.1f}, {80, 6.2f}, {120, 6.3f}}};
    PictureDc picture;
    for (int16_t kind = 1; kind <= 3; ++kind) {
        auto block = newBlock(static_cast<int16_t>(kind + 2), "KEL-160", picture.dc);
        ASSERT_EQ(ombr_entry(block.get()), 0) << kind;
        EXPECT_EQ(dgr_state.measurement, kind);
        EXPECT_EQ(dgr_state.kcount, 0);
        ASSERT_EQ(dgr_state.kpoints, kind + 1);
        for (int i = 0; i <= kind; ++i) {
            EXPECT_EQ(dgr_state.ktable[i][0], tables[kind - 1][i][0]) << kind << " " << i;
            EXPECT_EQ(dgr_state.ktable[i][1], tables[kind - 1][i][1]) << kind << " " << i;
        }
    }
}

TEST_F(DiagramEntry, APerAreaKValueBecomesTheOpeningsKFactor)
{
    // 0.05 per square metre of free opening, per 1,000: W x H x 0.05.
    const struct {
        const char* width;
        const char* height;
        float k;
    } cases[] = {{"400", "200", 0.4f * 0.2f * 1000 * 0.05f}, {"200", "100", 0.2f * 0.1f * 1000 * 0.05f}};
    PictureDc picture;
    for (const auto& c : cases) {
        auto block = newBlock(23, "KEW-400-200", picture.dc);
        plgtest::addParams(block.get(), {{"W", c.width}, {"H", c.height}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.width;
        EXPECT_STREQ(dgr_state.family, "QEW");
        EXPECT_EQ(dgr_state.measurement, 1);
        EXPECT_EQ(dgr_state.kcount, 1);
        EXPECT_NEAR(dgr_state.kfactor, c.k, 1e-5f) << c.width;
    }
}

TEST_F(DiagramEntry, AMeasuringDamperTakesItsLpaLinesAndKTableFromItsRecord)
{
    // QAL marks its k-tables as its own (3505 "1") and draws its LpA lines
    // from 20 to 50 dB(A) in steps of 5 (3695), where QEW's kind has 30 to
    // 60 in tens.
    PictureDc picture;
    auto block = newBlock(23, "QAL-160", picture.dc);
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(dgr_state.curvetype, DPDATA_REFERENCE) << "one reference curve, in its own duct";
    EXPECT_EQ(dgr_state.fromrecord, 1);
    EXPECT_EQ(dgr_state.lpamin, 20.0f);
    EXPECT_EQ(dgr_state.lpamax, 50.0f);
    EXPECT_EQ(dgr_state.lpastep, 5.0f);
    EXPECT_EQ(dgr_state.measurement, 1);
    ASSERT_EQ(dgr_state.kpoints, 3);
    const float table[3][2] = {{40, 10.2f}, {80, 10.3f}, {160, 10.4f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dgr_state.ktable[i][0], table[i][0]) << i;
        EXPECT_EQ(dgr_state.ktable[i][1], table[i][1]) << i;
    }
    // Without a measuring kind there is no k-table to take: the record's
    // flag alone ends the load.
    EXPECT_EQ(ombr_entry(newBlock(20, "QAL-160", picture.dc).get()), -1);
    EXPECT_EQ(dgr_state.fromrecord, 1);
}

TEST_F(DiagramEntry, AGrilleDiagramNamesTheSideOfItsFlowDataVariant)
{
    // VEQ keeps supply data (variant 1) and exhaust data (variant 2).
    const struct {
        int16_t method;
        const char* side;
        int16_t variant;
    } cases[] = {{160, "Supply", 1}, {170, "Exhaust", 2}};
    PictureDc picture;
    for (const auto& c : cases) {
        auto block = newBlock(c.method, "VEQ-400-150", picture.dc);
        plgtest::addParams(block.get(), {{"L", "400"}, {"H", "150"}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.method;
        EXPECT_STREQ(dgr_state.family, "WUN");
        EXPECT_EQ(dgr_state.diagramkind, c.variant);
        EXPECT_EQ(dgr_state.flowdata.direction, c.variant == 2 ? 1 : 0) << c.method;
        EXPECT_STREQ(dgr_state.sidetext, c.side) << c.method;
    }
}

TEST_F(DiagramEntry, LpaOverAirflowTakesAtMostFourPressuresOfTheProduct)
{
    PictureDc picture;
    // KEL lists five pressures (1314); MIK none, so the defaults.
    const struct {
        const char* code;
        int16_t count;
        float values[4];
    } cases[] = {{"KEL-160", 4, {100, 200, 300, 400}}, {"MIK-200", 3, {250, 500, 850, 0}}};
    for (const auto& c : cases) {
        ASSERT_EQ(ombr_entry(newBlock(6, c.code, picture.dc).get()), 0) << c.code;
        EXPECT_EQ(dgr_state.lpaoverairflow, 1);
        EXPECT_EQ(dgr_state.dpcount, c.count) << c.code;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dgr_state.dpvalues[i], c.values[i]) << c.code << " " << i;
    }
}

TEST_F(DiagramEntry, ASampleDamperWithFallingPositionsInterpolatesAndClamps)
{
    // KEZ counts closed percent: 100, 50 and 0 pass 80, 20 and 5 Pa at 2 m/s.
    PictureDc picture;
    ASSERT_EQ(ombr_entry(newBlock(0, "KEZ-100", picture.dc).get()), 0);
    ASSERT_FALSE(dpdata.notloaded);
    EXPECT_EQ(dpdata.type, DPDATA_DAMPER_SIZED);
    const struct {
        float q, position, pressure;
    } cases[] = {
        {2, 100, 80}, {2, 75, 40}, {2, 50, 20}, {2, 25, 10}, {2, 0, 5},
        {4, 75, 160}, {2, 120, 80}, {2, -10, 5}, // beyond the end rows: their pressures
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dpdata_dp_at_position(c.q, c.position), c.pressure, 1e-3f * c.pressure)
            << c.q << " " << c.position;
}

TEST_F(DiagramEntry, KindTableChoosesFamilyAndSettings)
{
    const struct {
        int16_t kind;
        const char* code;
        const char* family;
        float lpamin, lpamax, target, threshold;
        int16_t noroom;
    } cases[] = {
        {0, "MIK-200", "MEZ", 25, 40, 30, 19.5f, 0},
        {20, "KAW-100", "QEW", 30, 60, 50, 10, 0},
        {20, "KAW-100(S)", "MEZ", 30, 60, 50, 10, 0},
        {150, "JIQ/i-100", "MUZ", 40, 70, 30, 10, 1},
        {150, "JIQ/J-100", "NEK", 40, 70, 30, 10, 1},
        {180, "MIJ/A-100-1(E)", "QUN", 25, 40, 30, 10, 0},
        {180, "MIJ/A-100-1", "MEZ", 25, 40, 30, 19.5f, 0},
        {230, "QEJ-160", "QEJ", 15, 40, 30, 10, 0},
    };
    for (const auto& c : cases) {
        dgr_state_clear();
        std::strcpy(dgr_state.code, c.code);
        ASSERT_EQ(dgr_apply_kind(c.kind), 0) << c.kind << c.code;
        EXPECT_STREQ(dgr_state.family, c.family) << c.kind << c.code;
        EXPECT_EQ(dgr_state.lpamin, c.lpamin) << c.kind;
        EXPECT_EQ(dgr_state.lpamax, c.lpamax) << c.kind;
        EXPECT_EQ(dgr_state.targetlpa, c.target) << c.kind;
        EXPECT_EQ(dgr_state.lpathreshold, c.threshold) << c.kind << c.code;
        EXPECT_EQ(dgr_state.noroomattenuation, c.noroom) << c.kind;
    }
    dgr_state_clear();
    EXPECT_EQ(dgr_apply_kind(200), -3);
}

TEST_F(DiagramEntry, Kind210BuildsTheCodeFromHeightOrRefuses)
{
    dgr_state_clear();
    std::strcpy(dgr_state.code, "MIW/A-100");
    std::strcpy(dgr_state.params, "H=350|L=2");
    ASSERT_EQ(dgr_apply_kind(210), 0);
    EXPECT_STREQ(dgr_state.code, "MIW-350(GE)");
    EXPECT_STREQ(dgr_state.family, "JIZ");

    dgr_state_clear();
    std::strcpy(dgr_state.code, "MIW/A-100");
    std::strcpy(dgr_state.params, "H=12345678901234567890123456");
    EXPECT_EQ(dgr_apply_kind(210), -1);
    EXPECT_STREQ(dgr_state.code, "MIW/A-100");
}

TEST_F(DiagramEntry, ProductsOnlyMezHasAreNotReadAsQun)
{
    PictureDc picture;
    auto block = newBlock(0, "NUZ", picture.dc);
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_STREQ(dgr_state.family, "MEZ");
}

TEST_F(DiagramEntry, AVavDampersExhaustDiagramReadsItsExhaustRecord)
{
    // NIQ keeps its exhaust data in the exhaust class as well; frame B
    // raises every pressure by 10 %.
    const struct {
        const char* frame;
        float factor;
    } cases[] = {{"A", 1.0f}, {"B", 1.1f}};
    PictureDc picture;
    for (const auto& c : cases) {
        auto block = newBlock(10, "NIQ-160", picture.dc);
        plgtest::addParams(block.get(), {{"D", "160"}, {"FR", c.frame}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.frame;
        EXPECT_STREQ(dgr_state.family, "QUN");
        EXPECT_STREQ(dgr_state.flowdata.classid, "QUN");
        EXPECT_STREQ(dgr_state.sidetext, "Exhaust");
        EXPECT_EQ(dgr_state.flowdata.direction, 1);
        EXPECT_EQ(dgr_state.curvetype, 20);
        ASSERT_EQ(dgr_state.flowdata.ndamper, 3);
        EXPECT_FLOAT_EQ(dgr_state.flowdata.dampertable[0][2], 54.0f * c.factor) << c.frame;
    }
}

// The bands of a sample record's point, as stored.
struct SamplePoint {
    float q, p;
    float lw[8];
};

TEST_F(DiagramEntry, AReferenceCurveOfASizedDuctLosesTheSizesStepOfSound)
{
    // KEQ-200: 3 dB per doubling of the area of a 200 mm duct, 0.0314 m2:
    // floor(log2(0.0314) x 3 + 0.5) = -15 dB in every band.
    // The unmeasured 63 Hz band (0 dB) takes the step as well.
    const SamplePoint stored[] = {{1, 2, {0, 34, 33, 32, 30, 27, 23, 20}},
                                  {3, 18, {0, 49, 48, 47, 45, 42, 38, 35}},
                                  {6, 72, {0, 64, 63, 62, 60, 57, 53, 50}}};
    PictureDc picture;
    ASSERT_EQ(ombr_entry(newBlock(0, "KEQ-200", picture.dc).get()), 0);
    ASSERT_FALSE(dpdata.notloaded);
    EXPECT_EQ(dpdata.type, DPDATA_REFERENCE_SIZED);
    EXPECT_EQ(dgr_state.velocityaxis, 1);
    float lo = 0, hi = 0;
    ASSERT_EQ(dpdata_dp_range(4, &lo, &hi), 0);
    EXPECT_FLOAT_EQ(lo, 2 * 4 * 4);
    EXPECT_FLOAT_EQ(hi, 2 * 4 * 4);
    ASSERT_EQ(dpdata.npoints, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dpdata.points[i].qv, stored[i].q);
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(dpdata.points[i].lw[b], stored[i].lw[b] - 15) << i << " " << b;
    }
}

TEST_F(DiagramEntry, AFlowLimiterWithoutPressureDataHasNoSound)
{
    // QAF's duct type 12: every pressure query is 0, so no sound anywhere.
    PictureDc picture;
    ASSERT_EQ(ombr_entry(newBlock(20, "QAF-100", picture.dc).get()), 0);
    ASSERT_FALSE(dpdata.notloaded);
    EXPECT_EQ(dpdata.type, DPDATA_NO_PRESSURE);
    EXPECT_EQ(dpdata.npoints, 4);
    EXPECT_EQ(dpdata_dp_min(60), 0.0f);
    float lw[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(dpdata_lw(60, 50, lw), -11);
    for (float band : lw)
        EXPECT_EQ(band, 0.0f);
}

TEST_F(DiagramEntry, RadiatedSoundDiagramsTakeTheSecondPointSet)
{
    // KEW's first points (1653) and its radiated ones (1656) at 63 Hz.
    const struct {
        int16_t method;
        float first63, last63;
    } cases[] = {{20, 40, 56}, {60, 30, 46}};
    PictureDc picture;
    for (const auto& c : cases) {
        auto block = newBlock(c.method, "KEW-400-200", picture.dc);
        plgtest::addParams(block.get(), {{"W", "400"}, {"H", "200"}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.method;
        EXPECT_EQ(dgr_state.radiated, c.method == 60 ? 1 : 0);
        ASSERT_EQ(dpdata.npoints, 6) << c.method;
        EXPECT_EQ(dpdata.points[0].lw[0], c.first63) << c.method;
        EXPECT_EQ(dpdata.points[5].lw[0], c.last63) << c.method;
    }
}

std::wstring moduleFolder()
{
    return tavtest::binPath() + L"\\";
}

TEST_F(DiagramEntry, SoundTestWritesMeasuredComputedAndDifferences)
{
    const std::wstring input = moduleFolder() + L"lwinput.txt";
    const std::wstring output = moduleFolder() + L"lwoutput.txt";
    DeleteFileW(output.c_str());
    ASSERT_TRUE(tavtest::writeFileBytes(input, tavtest::readFileBytes(tavtest::sourcePath(
                                                   L"plugins\\tavdgr\\tests\\data\\lwinput.txt"))));
    tavtest::ModalUiHarness harness({IDOK});
    auto block = newBlock(1001, "MIK-200", nullptr);
    EXPECT_EQ(ombr_entry(block.get()), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"lwoutput.txt generated");
    EXPECT_EQ(tavtest::readFileBytes(output),
              tavtest::readFileBytes(tavtest::sourcePath(L"plugins\\tavdgr\\tests\\data\\lwoutput_expected.txt")));

    DeleteFileW(input.c_str());
    DeleteFileW(output.c_str());
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
}

TEST_F(DiagramEntry, Method1302RunsTheSoundTestOfTheBeamsOpeningKind)
{
    // 1302 is kind 300 (a beam's opening) variant 2: the beam is loaded and
    // each input line gets its computed bands, nothing is drawn.
    const std::wstring input = moduleFolder() + L"lwinput.txt";
    const std::wstring output = moduleFolder() + L"lwoutput.txt";
    DeleteFileW(output.c_str());
    ASSERT_TRUE(tavtest::writeFileBytes(input, tavtest::readFileBytes(tavtest::sourcePath(
                                                   L"plugins\\tavdgr\\tests\\data\\lwinput.txt"))));
    tavtest::ModalUiHarness harness({IDOK});
    PictureDc picture;
    auto block = newBlock(1302, "JEN/A-125-2400", picture.dc);
    plgtest::addParams(block.get(), {{"L", "2400"}});
    EXPECT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(dgr_state.family, "NEJ");
    EXPECT_EQ(dgr_state.openingdiagram, 1);
    EXPECT_EQ(dgr_state.pressurekind, 1);
    EXPECT_EQ(+block->picwidth, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"lwoutput.txt generated");
    const std::string written = tavtest::readFileBytes(output);
    // The heading, then each input line's airflow and pressure (the third
    // line's "xx" keeps the pressure before it).
    EXPECT_EQ(written.rfind("Airflow\tPressure\t63", 0), 0u) << written;
    for (const char* start : {"\n40\t60\t", "\n60\t80\t", "\n80\t80\t"})
        EXPECT_NE(written.find(start), std::string::npos) << start << written;
    DeleteFileW(input.c_str());
    DeleteFileW(output.c_str());
}

} // namespace
