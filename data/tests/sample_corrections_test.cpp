// The conditional flow-data corrections (attribute 3683) of the sample
// technical data: items of a 36-character condition, a pressure factor and
// eight band additions, found by the flow-data finder for the parameter text
// that satisfies the condition; and kept off the record sets with outlet
// data, whose search-code record reads this attribute at other offsets.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "finder/qpca_finder.h"
#include "records/qpca_flowdata.h"
#include "sample_data_fixture.h"

namespace {

using namespace sampledata;

constexpr short kConditionCorrections = 3683;
constexpr size_t kItemSize = 56;

TEST(SampleCorrections, ConditionItemsHoldConditionFactorAndBands)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(ddq_attitemsize(qbgetddq(db.handle()), kConditionCorrections), static_cast<short>(kItemSize));
    int items = 0;
    for (const auto& key : recordKeys(db)) {
        Record r(db, key.first.c_str(), key.second);
        uint16_t n = 0;
        const std::string bytes = r.bytes(kConditionCorrections, &n);
        if (n == 0)
            continue;
        SCOPED_TRACE(key.first + " " + key.second);
        EXPECT_TRUE(r.bytes(3650).empty()) << "outlet data beside conditional corrections";
        ASSERT_EQ(bytes.size(), n * kItemSize);
        for (uint16_t i = 0; i < n; ++i) {
            const std::string item = bytes.substr(i * kItemSize, kItemSize);
            const size_t length = strnlen(item.data(), 36);
            EXPECT_GT(length, 0u) << i;
            EXPECT_LT(length, 36u) << i << ": the condition ends within its field";
            EXPECT_NE(item.find('=', 0), std::string::npos) << i;
            const float factor = f32At(item, 36);
            EXPECT_TRUE(isfinite(factor) && factor > 0.5f && factor <= 2.0f) << i << ": factor " << factor;
            for (int b = 0; b < 8; ++b) {
                const int16_t add = i16At(item, 40 + 2 * b);
                EXPECT_TRUE(add >= -30 && add <= 30) << i << ": band " << b;
            }
            ++items;
        }
    }
    EXPECT_GE(items, 2);
}

// The frame that satisfies the condition scales every pressure by the
// factor and adds the bands; the other frame's data stay as stored.
TEST(SampleCorrections, FinderAppliesTheItemWhoseConditionHolds)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    for (int16_t direction : {1, 2}) {
        SCOPED_TRACE(direction);
        static qpca_flowdatatype plain, with;
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "NIQ-160", nullptr, "D=160|FR=A", "", 0, direction, &plain),
                  0);
        ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "NIQ-160", nullptr, "D=160|FR=B", "", 0, direction, &with),
                  0);
        Record stored(db, "MEZ", direction == 1 ? "NIQ-160+*+S" : "NIQ-160+*+E");
        ASSERT_TRUE(stored.found());
        const std::string item = stored.bytes(kConditionCorrections);
        ASSERT_EQ(item.size(), kItemSize);
        const float factor = f32At(item, 36);
        ASSERT_GT(+plain.ndamper, 0);
        ASSERT_EQ(+with.ndamper, +plain.ndamper);
        for (int i = 0; i < plain.ndamper; ++i) {
            EXPECT_FLOAT_EQ(+with.dampertable[i][1], +plain.dampertable[i][1]) << i;
            EXPECT_NEAR(+with.dampertable[i][2], plain.dampertable[i][2] * factor, 1e-3) << i;
        }
        ASSERT_GT(+plain.npoints, 0);
        ASSERT_EQ(+with.npoints, +plain.npoints);
        for (int p = 0; p < plain.npoints; ++p) {
            EXPECT_FLOAT_EQ(+with.points[p].qv, +plain.points[p].qv) << p;
            EXPECT_NEAR(+with.points[p].dp, plain.points[p].dp * factor, 1e-3) << p;
            for (int b = 0; b < QPCA_BANDS; ++b)
                EXPECT_NEAR(+with.points[p].lw[b], plain.points[p].lw[b] + i16At(item, 40 + 2 * b), 1e-4)
                    << p << " " << b;
        }
    }
}

} // namespace
