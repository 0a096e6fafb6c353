// Flow data of a beam's AQ curve, on the sample beams of the beam tests.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "acoustics/qpca_lw.h"
#include "beams/tests/beams_fixture.h"
#include "cadadjust/qpca_aqcurve.h"
#include "cadadjust/qpca_round.h"
#include "damper/qpca_damper.h"
#include "finder/qpca_finder.h"

namespace {

class AqCurve : public BeamFixture {
protected:
    // The beam's own flow data at one AQ position, as the finder gives it.
    static qpca_flowdatatype atPosition(const std::string& partext, const char* aqpos, int16_t total)
    {
        qpca_flowdatatype fd;
        const std::string text = partext + "|$A=" + aqpos;
        EXPECT_EQ(qpca_find_flowdata(sample(), "NEJ", QIK_CODE, nullptr, text.c_str(), "", total, 0, &fd), 0);
        return fd;
    }

    // The result's points 2 * row and 2 * row + 1 are the position record's
    // two points at the damper position 40 (the records are not damper
    // types, so their last two points), with the sound there.
    static void expectPoints(const qpca_flowdatatype& out, int row, const qpca_flowdatatype& rec)
    {
        ASSERT_GE(+rec.npoints, 2);
        for (int j = 0; j < 2; ++j) {
            const qpca_qvdplwpointtype& got = out.points[2 * row + j];
            const float qv = rec.points[rec.npoints - 2 + j].qv;
            const float dp = qpca_dp_damperpos(&rec, qv, 40.0f);
            qpca_lwspectrumtype lw;
            ASSERT_EQ(qpca_lw(&rec, qv, dp, &lw, nullptr), 0);
            EXPECT_FLOAT_EQ(+got.qv, qv) << row << " " << j;
            EXPECT_FLOAT_EQ(+got.dp, dp) << row << " " << j;
            for (int k = 0; k < QPCA_BANDS; ++k)
                EXPECT_FLOAT_EQ(+got.lw[k], lw.lw[k]) << row << " " << j << " " << k;
        }
    }
};

bool allZero(const qpca_flowdatatype& fd)
{
    const qpca_flowdatatype zero = {};
    return memcmp(&fd, &zero, sizeof fd) == 0;
}

} // namespace

TEST_F(AqCurve, WithoutAqOnePositionGivesTheAdjustmentPoint)
{
    // The Zunt beam without AQ: position 0 only (its limits 0 .. 100 take it).
    const std::string text = QIK_TEXT "|$B=40";
    qpca_flowdatatype out;
    ASSERT_EQ(qpca_build_aq_curve_flowdata(sample(), "NEJ", QIK_CODE, text.c_str(), 0, &out), 0);
    const qpca_flowdatatype rec = atPosition(text, "0.0", 0);
    EXPECT_STREQ(out.classid, "NEJ");
    EXPECT_STREQ(out.id, QIK_CODE);
    EXPECT_STREQ(out.name, QIK_CODE);
    EXPECT_EQ(+out.nduct, 1);
    EXPECT_EQ(+out.conntype, 10);
    EXPECT_EQ(+out.duct.type, 10);
    EXPECT_EQ(+out.duct.size1, +rec.duct.size1);
    EXPECT_FLOAT_EQ(+out.dpexponent, +rec.dpexponent);
    EXPECT_FLOAT_EQ(+out.connarea, +rec.connarea);
    // One position keeps the record's limits as they are.
    EXPECT_FLOAT_EQ(+out.duct.qvmin, +rec.duct.qvmin);
    EXPECT_FLOAT_EQ(+out.duct.qvmax, +rec.duct.qvmax);
    EXPECT_FLOAT_EQ(+out.duct.dpmin, +rec.duct.dpmin);
    EXPECT_FLOAT_EQ(+out.duct.dpmax, +rec.duct.dpmax);
    ASSERT_EQ(+out.npoints, 2);
    expectPoints(out, 0, rec);
    ASSERT_EQ(+out.nadjpoint, 1);
    EXPECT_FLOAT_EQ(+out.adjpoint[0], +out.points[0].qv);
    EXPECT_FLOAT_EQ(+out.adjpoint[1], +out.points[0].dp);
    EXPECT_EQ(+out.ndamper, 0);
    EXPECT_EQ(+out.ncorrbyvalue, 0); // the sample beam carries no corrections
    EXPECT_EQ(+out.nsoundcorr, 0);
}

TEST_F(AqCurve, WithAqFourPositionsGiveDamperRows)
{
    const std::string text = QIK_TEXT "|AQ=Y|$B=40";
    const char* positions[] = {"0.0", "12.0", "24.0", "38.0"};
    for (int16_t total : {0, 1}) {
        SCOPED_TRACE(total);
        qpca_flowdatatype out;
        ASSERT_EQ(qpca_build_aq_curve_flowdata(sample(), "NEJ", QIK_CODE, text.c_str(), total, &out), 0);
        EXPECT_EQ(+out.conntype, 20);
        EXPECT_EQ(+out.duct.type, total ? 120 : 20);
        EXPECT_EQ(+out.nadjpoint, 0);
        ASSERT_EQ(+out.ndamper, 4);
        ASSERT_EQ(+out.npoints, 8);
        float dpmin = 1e9f, dpmax = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const qpca_flowdatatype rec = atPosition(text, positions[i], total);
            EXPECT_EQ(+rec.duct.type, total ? 110 : 10);
            expectPoints(out, i, rec);
            EXPECT_FLOAT_EQ(+out.dampertable[i][0], static_cast<float>(atof(positions[i])));
            EXPECT_FLOAT_EQ(+out.dampertable[i][1], +out.points[2 * i].qv);
            EXPECT_FLOAT_EQ(+out.dampertable[i][2], +out.points[2 * i].dp);
            dpmin = fminf(dpmin, rec.duct.dpmin);
            dpmax = fmaxf(dpmax, rec.duct.dpmax);
            if (i == 3) {
                EXPECT_FLOAT_EQ(+out.dpexponent, +rec.dpexponent);
            }
        }
        // Opening the AQ lets more air through at the same pressure.
        EXPECT_LT(+out.dampertable[0][1], +out.dampertable[3][1]);
        EXPECT_FLOAT_EQ(+out.duct.dpmin, dpmin);
        EXPECT_FLOAT_EQ(+out.duct.dpmax, dpmax);
        // The airflow range by brute force on the rows' square laws: the last
        // airflow from the widest minimum (10 l/s) in 5 l/s steps below the
        // pressure limits, at AQ 0 for the minimum and AQ 38 for the maximum.
        const double k0 = out.dampertable[0][2] / pow(out.dampertable[0][1], out.dpexponent);
        const double k3 = out.dampertable[3][2] / pow(out.dampertable[3][1], out.dpexponent);
        float qlow = 10.0f, qhigh = 200.0f;
        for (float q = 10.0f; q <= 200.0f; q += 5.0f) {
            if (k0 * pow(q, out.dpexponent) < dpmin)
                qlow = q;
            if (k3 * pow(q, out.dpexponent) < dpmax)
                qhigh = q;
        }
        EXPECT_FLOAT_EQ(+out.duct.qvmin, qpca_round_down_1digit(qlow));
        EXPECT_FLOAT_EQ(+out.duct.qvmax, qpca_round_up_1digit(qhigh));
        EXPECT_LT(qhigh, 200.0f); // the maximum is recomputed, not the old limit
    }
}

TEST_F(AqCurve, FailuresLeaveNoData)
{
    struct Case {
        const char* code;
        const char* partext;
    };
    const Case cases[] = {
        {QIK_CODE, QIK_TEXT "|AQ=Y"},            // no damper position
        {QIK_CODE, QIK_TEXT "|AQ=Y|$B=0"},       // not positive
        {QIK_CODE, QIK_TEXT "|AQ=Y|$B=-5"},
        {QIK_CODE, QIK_TEXT "|AQ=Y|$B=x"},
        {JEN_CODE, JEN_TEXT "|AQ=Y|$B=40"},      // AQ limits 5 .. 100 leave out 0
        {JEN_CODE, JEN_TEXT "|$B=40"},           // no AQ limits at all
        {"QIK2/A-2400", QIK_TEXT "|$B=40"},      // no such beam
    };
    for (const Case& c : cases) {
        qpca_flowdatatype out;
        memset(&out, 0x5a, sizeof out);
        EXPECT_EQ(qpca_build_aq_curve_flowdata(sample(), "NEJ", c.code, c.partext, 0, &out), -1) << c.partext;
        EXPECT_TRUE(allZero(out)) << c.partext;
    }
}
