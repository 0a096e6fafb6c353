/*
 * Tests the readers that keep product limits, curves and factors between calls. Some take the
 * product as arguments, others from the global dsg_st, which the tests fill by hand just before
 * the call. Expected values come either from the kCache sections or, for products without an
 * entry, from the readers' defaults. Where caching matters, the test compares
 * dsg_recset_read_count before and after: an unchanged count means the values came from memory,
 * one more means a new read. The caches outlive a single test, so the fixture clears them on both
 * sides.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dsg_fake_services.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"
#include "support/dsg_support.h"
#include "tavqtd_test_support.h"

namespace {

// NON: nothing of its own. WIA: supply and recommended limits. CHG: water
// limits for both cases. NOZ: nozzle factors by the parameter TY. PTA: an
// air device with flow data (airflow 20 to 100).
constexpr char kCache[] = R"(
[NEJ NON-*]
1501 = "none"
[NEJ WIA-*]
1323 = 10
1324 = 6
1325 = 3
[NEJ CHG-*]
3613 = {0.02, 0.2, 14, 18}
3629 = {0.03, 0.3, 30, 45, 0, 0}
1316 = 350
1317 = 250
1661 = {10, 1.1},
       {20, 1.2}
[SCF NOZ]
1518 = "\"NOZ\"-TY"
[NEJ NOZ-A]
3686 = {1, 2, 3, 4}
[NEJ NOZ-B]
3686 = {5, 6, 7, 8}
[NEJ BOO-*]
1504 = "boost note"
1331 = 55
1332 = 45
1333 = 70
3696 = {"HI", 1.0, 2.0, 77, ""}
[NEJ CUR-*]
3670 = {10, 1.0, 0, 0, 0, 0, 0, 0},
       {30, 3.0, 0, 0, 0, 0, 0, 0}
3712 = {10, 5.0, 0, 0},
       {20, 6.0, 0, 0}
[MEZ PTA-*]
1111 = 1
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
1653 = {30, 7.2, 20 20 20 20 20 20 20 20},
       {60, 28.8, 30 30 30 30 30 30 30 30}
)";

class TdCache : public qtdtest::TableTest<kCache> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kCache>::SetUp();
        dsg_state_init(&dsg_st);
        // Readers without a handle argument, such as dsg_supply_temp_limits, find the database
        // through this field.
        dsg_st.dbh = handle();
        // Values kept from an earlier test would change both the results and the read counts.
        dsg_tdcache_clear();
        // RecommendedRange changes maxSpacing in the fakes; the reset keeps that from reaching
        // other tests.
        dsgtest::fakes() = {};
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        dsg_state_release(&dsg_st);
    }
};

} // namespace

// The WIA rows show the product's own differences applied to the room temperature: in cooling 24 -
// 10 (1323) gives the lower limit 14, and for case 2 20 + 6 (1324) gives the upper limit 26. The
// NON rows give the defaults, which depend on kind and case.
TEST_F(TdCache, SupplyAirLimits)
{
    struct Case {
        const char* code;
        int16_t kind, opcase;
        float room, lo, hi;
    } cases[] = {
        {"NON-1", 1, 0, 24, 8, 34},
        {"WIA-1", 1, 0, 24, 14, 34},
        {"NON-1", 2, 0, 24, 8, 22},
        {"NON-1", 3, 0, 24, 8, 24},
        {"NON-1", 2, 1, 20, 20, 50},
        {"NON-1", 4, 1, 20, 10, 50},
        {"WIA-1", 2, 2, 20, 20, 26},
    };
    for (const Case& c : cases) {
        // Reset for each row, so a call that writes nothing can't pass with the limits of the row
        // before.
        float lo = 0, hi = 0;
        EXPECT_EQ(dsg_supply_temp_limits(nullptr, c.code, "NEJ", c.kind, c.opcase, c.room, &lo, &hi), 0);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.code << " " << c.kind << " " << c.opcase;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.code << " " << c.kind << " " << c.opcase;
    }
}

// User limits must not stay behind as the product's own. After the call with 15 and 19, the next
// one without a cooling limit has to return 14 again, and the two calls together may cost one
// read.
TEST_F(TdCache, UserSupplyLimitsReplaceAndForceAReread)
{
    float lo = 0, hi = 0;
    dsg_supply_temp_limits(nullptr, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    int32_t reads = dsg_recset_read_count();
    dsg_supply_temp_limits(nullptr, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_EQ(dsg_recset_read_count(), reads);   // a repeated call reads once

    dsg_userlimitstype user{};
    user.uss = DSG_USERLIMIT_SUPPLY;
    user.ut5 = 15;
    user.ut6 = 19;
    dsg_supply_temp_limits(&user, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 15);
    EXPECT_FLOAT_EQ(hi, 19);
    user.uss = 0;
    user.usw = DSG_USERLIMIT_SUPPLY;   // the heating word does not touch cooling
    dsg_supply_temp_limits(&user, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 14);
    EXPECT_EQ(dsg_recset_read_count(), reads + 1);
}

// The calls alternate between two products. With one shared cache each call would push out the
// other's values and the last two would have to read again.
TEST_F(TdCache, SecondChamberHasItsOwnCache)
{
    float lo = 0, hi = 0;
    dsg_supply_temp_limits(nullptr, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    dsg_supply_temp_limits_alt(nullptr, "NON-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 8);
    // Both caches are filled by now, so neither of the two calls below may add a read.
    int32_t reads = dsg_recset_read_count();
    dsg_supply_temp_limits(nullptr, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 14);
    dsg_supply_temp_limits_alt(nullptr, "NON-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_EQ(dsg_recset_read_count(), reads);
}

TEST_F(TdCache, BeamCurves)
{
    // Halfway between the rows 10 -> 1.0 and 30 -> 3.0, so linear interpolation gives 2.0.
    EXPECT_FLOAT_EQ(dsg_beam_curve_value("CUR-1", 0, 20, -1), 2.0f);   // no 3711: the 3670 table
    // The last row itself, 30, must give its exact value 3.0.
    EXPECT_FLOAT_EQ(dsg_beam_curve_value("CUR-1", 2, 30, -1), 3.0f);
    EXPECT_FLOAT_EQ(dsg_beam_curve_value("CUR-1", 1, 15, -1), 5.5f);   // 3712 before 3671
    // NON has no curve table, and the call yields -1, the value passed as its last argument.
    EXPECT_FLOAT_EQ(dsg_beam_curve_value("NON-1", 0, 15, -1), -1.0f);
}

// Case 2 mixes its sources: the flow limits 0.02 and 0.2 come from 3613 as in cooling, while the
// inlet limits 30 and 45 come from 3629 and the last value 250 from 1317 as in heating. NON shows
// the defaults for all five.
TEST_F(TdCache, WaterLimitsByCase)
{
    struct Case {
        const char* code;
        int16_t opcase;
        float v[5];
    } cases[] = {
        {"NON-1", 0, {0.01f, 0.1f, 10, 60, 400}},
        {"CHG-1", 0, {0.02f, 0.2f, 14, 18, 350}},
        {"CHG-1", 1, {0.03f, 0.3f, 30, 45, 250}},
        {"CHG-1", 2, {0.02f, 0.2f, 30, 45, 250}},
    };
    for (const Case& c : cases) {
        float v[5] = {};
        dsg_beam_data_read(nullptr, c.code, "NEJ", c.opcase, &v[0], &v[1], &v[2], &v[3], &v[4]);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(v[i], c.v[i]) << c.code << " case " << c.opcase << " value " << i;
        }
    }
    dsg_userlimitstype user{};
    // Both flags are set in one word, so each pair must be replaced on its own; the fifth value
    // has no user limit here and stays at the product's 250.
    user.usw = DSG_USERLIMIT_WATERFLOW | DSG_USERLIMIT_INLET;
    user.uw1 = 0.05f;
    user.uw2 = 0.06f;
    user.uv1 = 35;
    user.uv2 = 40;
    float v[5] = {};
    dsg_beam_data_read(&user, "CHG-1", "NEJ", 1, &v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_FLOAT_EQ(v[0], 0.05f);
    EXPECT_FLOAT_EQ(v[1], 0.06f);
    EXPECT_FLOAT_EQ(v[2], 35);
    EXPECT_FLOAT_EQ(v[3], 40);
    EXPECT_FLOAT_EQ(v[4], 250);
}

// Rows come in pairs just inside and just outside a limit. For WIA the limit is 3 from 1325, and
// 3.05 passing while 3.1 fails shows that a small excess is allowed. Category 77 passes even at
// 99.
TEST_F(TdCache, RecommendedRange)
{
    struct Case {
        int16_t category;
        const char* code;
        int16_t opcase;
        float diff;
        int16_t spacing;
        int result;
    } cases[] = {
        {90, "NON-1", 0, 25.0f, 0, 0},   // cooling always passes
        {90, "NON-1", 1, 4.0f, 0, 0},
        {90, "NON-1", 1, 4.1f, 0, -1},
        {50, "NON-1", 1, 30.0f, 0, 0},
        {50, "NON-1", 0, 30.5f, 0, -1},
        {10, "NON-1", 0, 14.0f, 0, 0},
        {10, "NON-1", 0, 14.0f, 2, -1},   // bit 0x02 of the spacing code: 12
        {77, "NON-1", 0, 99.0f, 0, 0},
        {50, "WIA-1", 0, 3.05f, 0, 0},    // the product's own limit 3
        {50, "WIA-1", 0, 3.1f, 0, -1},
    };
    for (const Case& c : cases) {
        // The spacing code reaches the check through the fake service, not as an argument, so it
        // must be set before each call.
        dsgtest::fakes().maxSpacing = c.spacing;
        EXPECT_EQ(dsg_recommended_range_check(c.category, c.code, "NEJ", c.opcase, 20.0f + c.diff, 20.0f), c.result)
            << c.category << " " << c.code << " " << c.diff;
    }
}

// 1661 is read as steps: below the first row, at 5, the factor is 1.0, at 10 it is already 1.1,
// and beyond the last row, at 25, it stays at 1.2.
TEST_F(TdCache, StepFactorsAndNote)
{
    EXPECT_FLOAT_EQ(dsg_attr1661("CHG-1", "NEJ", 5), 1.0f);
    EXPECT_FLOAT_EQ(dsg_attr1661("CHG-1", "NEJ", 10), 1.1f);
    EXPECT_FLOAT_EQ(dsg_attr1661("CHG-1", "NEJ", 25), 1.2f);
    // Filled beforehand, so the empty text afterwards proves that a failed read clears the buffer.
    char note[80] = "x";
    EXPECT_EQ(dsg_attr1504_text(handle(), "NEJ", "CHG-1", "", note, sizeof note), -1);
    EXPECT_STREQ(note, "");
}

// The boost limit is the fourth value of the 3696 row whose text is found in the parameters: HI
// gives 77, while LO matches no row and gives 0.
TEST_F(TdCache, BoostNoteAndPanelValues)
{
    std::strcpy(dsg_st.code, "BOO-1");
    std::strcpy(dsg_st.params, "L=1200|HI");
    EXPECT_FLOAT_EQ(dsg_boost_limit(), 77.0f);
    std::strcpy(dsg_st.params, "L=1200|LO");
    EXPECT_FLOAT_EQ(dsg_boost_limit(), 0.0f);
    char note[80] = "";
    EXPECT_EQ(dsg_attr1504_text(handle(), "NEJ", "BOO-1", "", note, sizeof note), 0);
    EXPECT_STREQ(note, "boost note");

    std::strcpy(dsg_st.tdclass, "NEJ");
    float value = -1, pressure = -1;
    // Case 1 takes 45 from 1332; the pressure 70 comes from 1333.
    dsg_st.opcase = 1;
    dsg_case_attrs(handle(), "BOO-1", "", &value, &pressure);
    EXPECT_FLOAT_EQ(value, 45);
    EXPECT_FLOAT_EQ(pressure, 70);
    dsg_st.opcase = 2;   // changeover reads the cooling value
    dsg_case_attrs(handle(), "BOO-1", "", &value, &pressure);
    EXPECT_FLOAT_EQ(value, 55);
    // A product without these attributes must set both outputs to 0; the 55 and 70 of the previous
    // call may not remain.
    dsg_case_attrs(handle(), "NON-1", "", &value, &pressure);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(pressure, 0);
}

// The 1518 entry of NOZ forms the product name from the parameter TY, so TY=A reads NOZ-A and TY=B
// reads NOZ-B, although the code NOZ-1 is the same for both.
TEST_F(TdCache, NozzleFactorsAreKeyedByCodeAndParameterText)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "NOZ-1");
    float f[4] = {};
    std::strcpy(dsg_st.params, "TY=A");
    ASSERT_EQ(dsg_attr3686(f), 0);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    int32_t reads = dsg_recset_read_count();
    ASSERT_EQ(dsg_attr3686(f), 0);
    EXPECT_EQ(dsg_recset_read_count(), reads);
    // Only the parameters change here; a cache keyed by the code alone would still return 1.0.
    std::strcpy(dsg_st.params, "TY=B");
    ASSERT_EQ(dsg_attr3686(f), 0);
    EXPECT_FLOAT_EQ(f[0], 5.0f);
    // A failed read leaves nothing behind: the next call reads again.
    std::strcpy(dsg_st.code, "NON-1");
    EXPECT_EQ(dsg_attr3686(f), -1);
    reads = dsg_recset_read_count();
    EXPECT_EQ(dsg_attr3686(f), -1);
    EXPECT_EQ(dsg_recset_read_count(), reads + 1);
}

// The range 20 to 100 comes from the 1650 row. Counts are compared with one starting value, so
// each step shows whether its call added a read.
TEST_F(TdCache, AirflowRangeCachesTellSubProductsApart)
{
    float lo = 0, hi = 0;
    int32_t reads = dsg_recset_read_count();
    ASSERT_EQ(dsg_qv_range_cached("MEZ", "PTA-1", "", &lo, &hi), 0);
    EXPECT_FLOAT_EQ(lo, 20);
    EXPECT_FLOAT_EQ(hi, 100);
    ASSERT_EQ(dsg_qv_range_cached("mez", "pta-1", "", &lo, &hi), 0);   // any case
    EXPECT_EQ(dsg_recset_read_count(), reads + 1);
    // The sub-parameters belong to the key although no argument carries them, so the same class
    // and code are read once more.
    std::strcpy(dsg_st.subparams, "X=1");
    ASSERT_EQ(dsg_qv_range_cached("MEZ", "PTA-1", "", &lo, &hi), 0);
    EXPECT_EQ(dsg_recset_read_count(), reads + 2);
    // The second cache is independent of the first.
    ASSERT_EQ(dsg_qv_range_cached_b("MEZ", "PTA-1", "", &lo, &hi), 0);
    EXPECT_EQ(dsg_recset_read_count(), reads + 3);
    EXPECT_EQ(dsg_qv_range("MEZ", "NONE-1", "", &lo, &hi), -1);
}

TEST_F(TdCache, DatabaseNotOpenGivesTheDefaults)
{
    // SetUp has just emptied the caches, so no kept value can stand in for the closed database.
    // WIA then gets 8, the same lower limit as a product without entries, instead of its own 14.
    dsg_st.dbh = -1;
    float lo = 0, hi = 0;
    dsg_supply_temp_limits(nullptr, "WIA-1", "NEJ", 1, 0, 24, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 8);
    EXPECT_EQ(dsg_outer_adj_limits("WIA-1", "NEJ", "", &lo, &hi), -1);
    EXPECT_EQ(dsg_inner_adj_limits("WIA-1", "NEJ", "", &lo, &hi), -1);
    EXPECT_EQ(dsg_qv_range_cached("MEZ", "PTA-1", "", &lo, &hi), -1);
    EXPECT_FLOAT_EQ(dsg_boost_limit(), 0.0f);
    EXPECT_EQ(dsg_attr3686(&lo), -1);
}
