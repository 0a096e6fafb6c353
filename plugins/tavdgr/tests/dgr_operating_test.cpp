// The operating point: the block's record read and written at its byte
// offsets, the defaults the curve types give, and the airflow at the target
// LpA, on the sample technical database.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "beams/qpbe_airflow.h"
#include "db/qtd_database.h"
#include "dgr_entry.h"
#include "dgr_operating.h"
#include "dgr_params.h"
#include "dgr_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "plg_dpdata.h"
#include "plg_ratings.h"
#include "plugin_test_support.h"

namespace {

template <typename T>
T at(const dsg_operatingpointtype& record, size_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

template <typename T>
void put(dsg_operatingpointtype& record, size_t offset, T value)
{
    std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, sizeof value);
}

struct PictureDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~PictureDc() { DeleteDC(dc); }
};

class OperatingPoint : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
    std::unique_ptr<ombr_methoddatatype> block(int16_t method, const char* code)
    {
        return plgtest::newBlock(method, code, picture.dc);
    }
    PictureDc picture;
};

TEST_F(OperatingPoint, RecordIsWrittenAtItsOffsets)
{
    auto b = block(0, "MIK-200");
    put<int16_t>(b->operatingpoint, 37, 1);
    put<float>(b->operatingpoint, 39, 60.0f);
    ASSERT_EQ(ombr_entry(b.get()), 0);
    const dsg_operatingpointtype& r = b->operatingpoint;
    EXPECT_STREQ(reinterpret_cast<const char*>(&r) + 31, "MEZ");
    EXPECT_EQ(at<int16_t>(r, 37), 1);
    EXPECT_EQ(at<float>(r, 39), 60.0f);
    // No stored positions: the adjustment is the outer limits' maximum
    // (100 %), and the damper takes it: the row whose reference point is
    // 45 l/s at 24.3 Pa.
    EXPECT_EQ(at<int16_t>(r, 55), 0);
    EXPECT_EQ(at<float>(r, 57), 100.0f);
    EXPECT_NEAR(at<float>(r, 45), 24.3f * (60.0f / 45) * (60.0f / 45), 1e-3f);
    EXPECT_EQ(at<float>(r, 61), 100.0f);
    EXPECT_EQ(at<int16_t>(r, 67), 0);
    EXPECT_EQ(+b->picwidth, 1000);
}

TEST_F(OperatingPoint, StoredAirflowJustAboveTheMaximumIsKept)
{
    const struct {
        float stored;
        bool kept;
    } cases[] = {{110.05f, true}, {110.2f, false}, {24.95f, true}, {24.8f, false}};
    for (const auto& c : cases) {
        auto b = block(0, "MIK-200");
        put<int16_t>(b->operatingpoint, 37, 1);
        put<float>(b->operatingpoint, 39, c.stored);
        ASSERT_EQ(ombr_entry(b.get()), 0);
        const float airflow = at<float>(b->operatingpoint, 39);
        if (c.kept) {
            EXPECT_EQ(airflow, c.stored);
        } else {
            // The target LpA of 30 dB(A) lies inside the product's range.
            ASSERT_GT(airflow, 25.0f);
            ASSERT_LT(airflow, 110.0f);
            EXPECT_NEAR(dgr_state.lpa, dgr_state.targetlpa, 0.5f) << c.stored;
        }
    }
}

TEST_F(OperatingPoint, MezProductWithoutMezDataIsReadAsQun)
{
    auto b = block(2, "QUO-125");
    ASSERT_EQ(ombr_entry(b.get()), 0);
    EXPECT_STREQ(dgr_state.family, "QUN");
    EXPECT_EQ(dgr_state.pressurekind, -1);
    EXPECT_EQ(dgr_state.lpathreshold, 10.0f);
    // Reference curve 30 l/s at 40 Pa.
    const float q = at<float>(b->operatingpoint, 39);
    EXPECT_NEAR(at<float>(b->operatingpoint, 45), 40.0f * (q / 30) * (q / 30), 1e-2f);
    EXPECT_EQ(at<float>(b->operatingpoint, 57), -999.0f);
}

TEST_F(OperatingPoint, PressureRangeProductsStartAtTheNextHundredAboveTheMinimum)
{
    auto b = block(0, "QUR-160");
    ASSERT_EQ(ombr_entry(b.get()), 0);
    EXPECT_EQ(at<float>(b->operatingpoint, 45), 100.0f);
    EXPECT_EQ(at<float>(b->operatingpoint, 39), 70.0f); // floor((20 + 120) / 2)
    EXPECT_EQ(dgr_state.damper, 100.0f);

    // The same rule on a minimum of 100 Pa.
    dgr_state.curvetype = DPDATA_RANGE;
    dgr_state.dpmin = 100;
    dgr_state.dpmax = 300;
    dgr_state.pressureset = 0;
    dgr_state.airflowset = 1;
    dgr_default_operating_point();
    EXPECT_EQ(dgr_state.pressure, 200.0f);
    // A stored pressure inside the range stays.
    dgr_state.pressureset = 1;
    dgr_state.pressure = 250;
    dgr_default_operating_point();
    EXPECT_EQ(dgr_state.pressure, 250.0f);
}

TEST_F(OperatingPoint, OpeningDiagramDefaultsBothPressuresAndMarksThem)
{
    dgr_state_clear();
    dgr_state.openingdiagram = 1;
    dsg_operatingpointtype record = {};
    put<int16_t>(record, 49, 2);
    put<float>(record, 51, 55.0f);
    dgr_read_operating_point(&record);
    EXPECT_EQ(dgr_state.pressure, 100.0f);
    EXPECT_EQ(at<int16_t>(record, 43), 1);
    EXPECT_EQ(dgr_state.totalpressure, 55.0f);
    EXPECT_EQ(dgr_state.damper, -999.0f);
    EXPECT_EQ(dgr_state.adjustment, -999.0f);
    put<int16_t>(record, 49, 0);
    dgr_read_operating_point(&record);
    EXPECT_EQ(dgr_state.totalpressure, 100.0f);
    EXPECT_EQ(at<int16_t>(record, 49), 1);
}

TEST_F(OperatingPoint, UserSilencerLowersTheSoundOfTheOperatingPoint)
{
    // At a stored airflow: the default one would follow the target LpA.
    auto plain = block(0, "MIK-200");
    put<int16_t>(plain->operatingpoint, 37, 1);
    put<float>(plain->operatingpoint, 39, 60.0f);
    ASSERT_EQ(ombr_entry(plain.get()), 0);
    const float without = dgr_state.lwa;
    auto silenced = block(0, "MIK-200");
    put<int16_t>(silenced->operatingpoint, 37, 1);
    put<float>(silenced->operatingpoint, 39, 60.0f);
    const float attenuation[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    std::memcpy(silenced->silencer.sl, attenuation, sizeof attenuation);
    silenced->silencer.value = 1;
    ASSERT_EQ(ombr_entry(silenced.get()), 0);
    EXPECT_LT(dgr_state.lwa, without - 1.0f);
}

TEST_F(OperatingPoint, BeamParametersComeFromTheRecordOfTheSameProduct)
{
    auto b = block(30, "JEN/A-1200");
    std::strcpy(b->params[0].key, "BO");
    std::strcpy(b->params[0].value, "Y");
    b->nparams = 1;
    std::strcpy(b->operatingpoint.code, "JEN/B-600");
    ombr_entry(b.get());
    EXPECT_STREQ(b->operatingpoint.code, "JEN/A-1200");
    EXPECT_EQ(+b->operatingpoint.operatingflag, 1);
    EXPECT_NE(std::strstr(dgr_state.params, "|$C=1"), nullptr) << dgr_state.params;

    // The record is this product's now: its boost setting is written again.
    put<uint16_t>(b->operatingpoint, 65, 0);
    ombr_entry(b.get());
    EXPECT_NE(std::strstr(dgr_state.params, "|$C=0"), nullptr) << dgr_state.params;
    EXPECT_EQ(std::strstr(dgr_state.params, "|$C=1"), nullptr) << dgr_state.params;
}

TEST_F(OperatingPoint, BeamMarksItsAirflowRangeByActiveLength)
{
    auto b = block(30, "JEN/A-125-2400");
    std::strcpy(b->params[0].key, "L");
    std::strcpy(b->params[0].value, "2400");
    b->nparams = 1;
    ASSERT_EQ(ombr_entry(b.get()), 0);
    // JEN: 6 to 20 l/s per metre of the active length 2400 - 150 mm.
    EXPECT_FLOAT_EQ(dgr_state.beamqvmin, 6.0f * 2250 / 1000);
    EXPECT_FLOAT_EQ(dgr_state.beamqvmax, 20.0f * 2250 / 1000);
}

// A beam ordered with an adjustable air quantity (AQ=Y) whose stored
// adjustment position is 50.
std::unique_ptr<ombr_methoddatatype> adjustedBeam(std::unique_ptr<ombr_methoddatatype> b)
{
    plgtest::addParams(b.get(), {{"L", "2400"}, {"AQ", "Y"}});
    std::strcpy(b->operatingpoint.code, b->productcode);
    const float position = 50;
    std::memcpy(&b->operatingpoint.aqposition, &position, sizeof position);
    return b;
}

TEST_F(OperatingPoint, AnAdjustableBeamMarksTheNozzleShareOfItsRange)
{
    auto b = adjustedBeam(block(30, "JEN/A-125-2400"));
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ombr_entry(b.get()), 0);
    EXPECT_TRUE(harness.seen().empty());
    // The nozzles take the share q1 / qmin of the 13.5 l/s through the beam
    // with the AQ opening at 50; the marks are the range divided by it.
    float q1 = 0, aq = 0;
    ASSERT_EQ(qpbe_get_devided_airflows(qtd_gethandle(), "JEN/A-125-2400", dgr_state.params, 50, 13.5f, &q1, &aq), 0);
    ASSERT_GT(aq, 0.0f);
    EXPECT_NEAR(dgr_state.beamqvmin, 13.5 / (q1 / 13.5), 1e-3);
    EXPECT_NEAR(dgr_state.beamqvmax, 45.0 / (q1 / 13.5), 1e-3);
}

TEST_F(OperatingPoint, ABeamWhoseAirSplitFailsStopsWithItsMessage)
{
    // JEN/Z's least airflow is 0: there is no nozzle share to divide by.
    auto b = adjustedBeam(block(30, "JEN/Z-125-2400"));
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(ombr_entry(b.get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Error in calculating beam airflows");
    EXPECT_EQ(+b->picwidth, 0);
}

TEST_F(OperatingPoint, AdjustmentCurvesWriteTheStoredDamperPosition)
{
    auto b = block(190, "MIK-200");
    std::strcpy(b->operatingpoint.code, "MIK-200");
    put<float>(b->operatingpoint, 57, 60.4f);
    ombr_entry(b.get());
    EXPECT_NE(std::strstr(dgr_state.params, "$B=60"), nullptr) << dgr_state.params;
    EXPECT_EQ(std::strstr(dgr_state.params, "$C="), nullptr) << dgr_state.params;
}

// The sample VOA has seven adjustment curves (settings 0 to 6). Method 190
// starts at setting 0 and at the airflow whose LpA is the target, found by
// halving; a scan of the product's model in steps of 0.01 l/s finds the same
// crossing.
TEST_F(OperatingPoint, AdjustmentCurvesStartAtTheAirflowOfTheTargetLpa)
{
    auto b = block(190, "VOA-125");
    ASSERT_EQ(ombr_entry(b.get()), 0);
    ASSERT_EQ(dgr_state.adjustmentcurves, 1);
    ASSERT_EQ(dpdata.nrows, 7);
    const float position = dgr_state.damper, target = dgr_state.targetlpa;
    EXPECT_FLOAT_EQ(position, 0);
    auto lpa = [&](float q) {
        float lw[QPCA_BANDS];
        dpdata_lw(q, dpdata_dp_at_position(q, position), lw);
        return dgr_lpa(lw);
    };
    ASSERT_LT(lpa(dgr_state.qvmin), target);
    ASSERT_GT(lpa(dgr_state.qvmax), target);
    float crossing = 0;
    for (int i = 0; crossing == 0 && i <= 7000; ++i) {
        const float q = dgr_state.qvmin + 0.01f * i;
        if (lpa(q) >= target)
            crossing = q;
    }
    EXPECT_NEAR(dgr_state.airflow, crossing, 0.1f);
    const float written = b->operatingpoint.airflow;
    EXPECT_FLOAT_EQ(written, dgr_state.airflow);
}

TEST_F(OperatingPoint, ParameterItemIsRemovedUpToTheNextSeparator)
{
    const struct {
        const char* text;
        const char* key;
        const char* result;
    } cases[] = {
        {"L=1200|$A=3.5|W=600", "|$A=", "L=1200|W=600"},
        {"L=1200|$A=3.5", "|$A=", "L=1200"},
        {"L=1200|$B=3", "|$A=", "L=1200|$B=3"},
        // The first item of a text written from empty has no separator.
        {"$A=-999.0|$A=100.0", "|$A=", ""},
        {"$A=3.5|L=1200", "|$A=", "L=1200"},
        {"$AB=1|L=1200", "|$A=", "$AB=1|L=1200"},
    };
    for (const auto& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        dgr_param_remove(text, c.key);
        EXPECT_STREQ(text, c.result) << c.text;
    }
}

TEST_F(OperatingPoint, QewSearchStartsAtTheRowNearestTheMedianCoefficient)
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->conntype = DPDATA_DAMPER;
    fd->dpexponent = 2;
    fd->duct = {DPDATA_DAMPER, 0, 0, 5, 50, 5, 500};
    // Row coefficients dp / qv^2: 4, 1.9 and 0.5; the points' median is 2.
    const float rows[3][3] = {{0, 10, 400}, {50, 10, 190}, {100, 10, 50}};
    std::memcpy(fd->dampertable, rows, sizeof rows);
    fd->ndamper = 3;
    const float points[][2] = {{10, 400}, {20, 1600}, {10, 200}, {20, 800}, {10, 50}, {20, 200}};
    for (const auto& p : points)
        fd->points[fd->npoints++] = {p[0], p[1], {30, 30, 30, 30, 30, 30, 30, 30}};
    dpdata_use_second_set(false);
    dpdata_load(fd.get(), 0, 0);
    ASSERT_FALSE(dpdata.notloaded);
    dgr_state_clear();
    dgr_state.qvmin = 5;
    dgr_state.qvmax = 50;
    dgr_state.targetlpa = 30;
    dgr_state.damper = 0;
    const float q = dgr_airflow_for_lpa_qew();
    EXPECT_EQ(dgr_state.damper, 50.0f);
    EXPECT_GE(q, 5.0f);
    EXPECT_LE(q, 50.0f);
}

TEST_F(OperatingPoint, MedianCoefficientSkipsNearRepeats)
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->conntype = DPDATA_DAMPER;
    fd->dpexponent = 2;
    fd->duct = {DPDATA_DAMPER, 0, 0, 5, 50, 5, 500};
    // Coefficients 1, 1.02 (within 5 % of 1), 2 and 4.
    const float points[][2] = {{10, 100}, {10, 102}, {10, 200}, {10, 400}};
    for (const auto& p : points)
        fd->points[fd->npoints++] = {p[0], p[1], {}};
    dpdata_use_second_set(false);
    dpdata_load(fd.get(), 0, 0);
    ASSERT_FALSE(dpdata.notloaded);
    EXPECT_FLOAT_EQ(dgr_median_coefficient(), 2.0f);
}

// A damper-table fixture with one point of each given coefficient dp / qv^2
// at 10 l/s.
std::unique_ptr<qpca_flowdatatype> coefficientRecord(const std::vector<std::array<float, 2>>& points)
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->conntype = DPDATA_DAMPER;
    fd->dpexponent = 2;
    fd->duct = {DPDATA_DAMPER, 0, 0, 5, 50, 5, 500};
    for (const auto& p : points)
        fd->points[fd->npoints++] = {p[0], p[1], {}};
    return fd;
}

TEST_F(OperatingPoint, MedianCoefficientKeepsTwentyAndRefusesBadPoints)
{
    // 30 points, each coefficient 10 % above the one before: the first 20
    // are kept and the median is the 11th, 1.1^10.
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < QPCA_MAX_POINTS; ++i)
        points.push_back({10, 100 * std::pow(1.1f, static_cast<float>(i))});
    dpdata_use_second_set(false);
    dpdata_load(coefficientRecord(points).get(), 0, 0);
    ASSERT_FALSE(dpdata.notloaded);
    ASSERT_EQ(dpdata.npoints, QPCA_MAX_POINTS);
    EXPECT_NEAR(dgr_median_coefficient(), std::pow(1.1, 10), 1e-4);

    const struct {
        float q, p;
        const wchar_t* message;
    } cases[] = {{0, 100, L"Erroneus qv value\r\nin qvdplwpoint !"}, {10, 0, L"Erroneus dp value\r\nin qvdplwpoint !"}};
    for (const auto& c : cases) {
        dpdata_load(coefficientRecord({{10, 100}, {c.q, c.p}, {10, 400}}).get(), 0, 0);
        ASSERT_FALSE(dpdata.notloaded);
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(dgr_median_coefficient(), 0.0f);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, c.message);
    }
}

} // namespace
