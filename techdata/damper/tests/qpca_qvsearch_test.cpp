// Airflow searches: the airflow found gives the target pressure, and a
// target the bounds do not enclose is not found.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "damper/qpca_damper.h"
#include "damper/qpca_qvsearch.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flowData;

namespace {

qpca_flowdatatype damperRecord()
{
    qpca_flowdatatype fd = flowData(20, "NEJ");
    fd.connarea = 0.01f;
    qtdtest::setDamperTable(fd, {{0, 10, 100}, {40, 20, 150}, {100, 30, 30}});
    return fd;
}

qpca_flowdatatype pointRecord()
{
    qpca_flowdatatype fd = flowData(10, "NEJ");
    fd.connarea = 0.01f;
    qtdtest::setAdjPoint(fd, 20, 50);
    fd.dpexponent = 1.9f;
    return fd;
}

// One search with the pressure function it inverts, at a damper position.
struct Search {
    const char* name;
    std::function<float(const qpca_flowdatatype*, float, float, float, float)> find; // record, low, high, target, pos
    std::function<float(const qpca_flowdatatype*, float, float)> pressure;            // record, qv, pos
};

const Search kSearches[] = {
    {"total at a position", qpca_qv_by_dptot_damper, qpca_dptot_damperpos},
    {"static at a position", qpca_qv_by_dpst_damper, qpca_dpst_damperpos},
    {"total minimum",
     [](const qpca_flowdatatype* fd, float lo, float hi, float p, float) { return qpca_qv_by_dptotmin(fd, lo, hi, p); },
     [](const qpca_flowdatatype* fd, float qv, float) { return qpca_dptotmin(fd, qv); }},
    {"static minimum",
     [](const qpca_flowdatatype* fd, float lo, float hi, float p, float) { return qpca_qv_by_dpstmin(fd, lo, hi, p); },
     [](const qpca_flowdatatype* fd, float qv, float) { return qpca_dpstmin(fd, qv); }},
};

} // namespace

TEST(AirflowSearch, ReproducesTheTargetPressure)
{
    const qpca_flowdatatype records[] = {damperRecord(), pointRecord()};
    std::mt19937 random(380);
    std::uniform_real_distribution<float> airflow(2.0f, 250.0f);
    std::uniform_real_distribution<float> position(-10.0f, 110.0f);
    for (const Search& s : kSearches) {
        for (const qpca_flowdatatype& fd : records) {
            for (int round = 0; round < 50; ++round) {
                // A target made from a known airflow lies between the bounds.
                const float pos = position(random);
                const float target = s.pressure(&fd, airflow(random), pos);
                if (target < 0.1f)
                    continue;
                const float found = s.find(&fd, 1, 300, target, pos);
                ASSERT_GE(found, 1.0f) << s.name << ", round " << round;
                ASSERT_LE(found, 300.0f) << s.name << ", round " << round;
                EXPECT_NEAR(s.pressure(&fd, found, pos), target, 0.1f) << s.name << ", round " << round;
            }
        }
    }
}

TEST(AirflowSearch, WorkedValue)
{
    // 50 Pa at 20 l/s with the square law: 200 Pa at 40 l/s.
    qpca_flowdatatype fd = flowData(10);
    qtdtest::setAdjPoint(fd, 20, 50);
    EXPECT_NEAR(qpca_qv_by_dptotmin(&fd, 1, 100, 200), 40.0f, 0.01f);
}

TEST(AirflowSearch, TargetsItCannotReach)
{
    const qpca_flowdatatype fd = damperRecord();
    qpca_flowdatatype noData = fd;
    noData.nduct = 0;
    const float atLow = qpca_dptot_damperpos(&fd, 10, 50);
    const float atHigh = qpca_dptot_damperpos(&fd, 100, 50);
    for (const Search& s : kSearches) {
        // A target below 0.1 Pa needs no airflow.
        EXPECT_EQ(s.find(&fd, 10, 100, 0.05f, 50), 0.0f) << s.name;
        EXPECT_EQ(s.find(&noData, 10, 100, 20, 50), QPCA_QV_NOT_FOUND) << s.name;
    }
    // Bounds that do not enclose the target give no airflow rather than a
    // bound.
    EXPECT_EQ(qpca_qv_by_dptot_damper(&fd, 10, 100, atHigh * 2, 50), QPCA_QV_NOT_FOUND);
    EXPECT_EQ(qpca_qv_by_dptot_damper(&fd, 10, 100, atLow / 2, 50), QPCA_QV_NOT_FOUND);
    EXPECT_EQ(qpca_qv_by_dptot_damper(&fd, 100, 10, (atLow + atHigh) / 2, 50), QPCA_QV_NOT_FOUND);
    // A target at a bound, within the tolerance, is found there.
    EXPECT_NEAR(qpca_qv_by_dptot_damper(&fd, 10, 100, atHigh + 0.05f, 50), 100.0f, 0.1f);
}
