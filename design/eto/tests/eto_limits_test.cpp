/*
 * Checks which limits each device class allows, how the mask and the case flags follow from the
 * shared dsg_st, and how the jet debug table counts devices and jets. The limit tests set the
 * kind, unit and opcase themselves after the fixture has initialised the state. The table test has
 * no fixture and resets the table at its start and near its end, since its contents outlive a
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "eto/eto_jetdebug.h"
#include "eto/eto_limits.h"

namespace {

// Initialises dsg_st before each test and releases it after, so no kind or opcase carries over.
class EtoLimits : public ::testing::Test {
protected:
    void SetUp() override { dsg_state_init(&dsg_st); }
    void TearDown() override { dsg_state_release(&dsg_st); }
};

} // namespace

TEST_F(EtoLimits, MaskByDeviceClass)
{
    // Units 80 and 89 lie just outside the allowed range of 81 to 88. The airflow row shows that
    // unit 81 counts for the diffuser kind alone.
    struct Case {
        int16_t kind, zunt, unit, mask;
    } cases[] = {
        {DSG_KIND_BEAM, 0, 11, 118},
        {DSG_KIND_DIFFUSER_COIL, 0, 11, 118},
        {DSG_KIND_BEAM, 1, 11, 0},          // Zunt Pelmo beams
        {DSG_KIND_DIFFUSER, 0, 81, 74},
        {DSG_KIND_DIFFUSER, 0, 88, 74},
        {DSG_KIND_DIFFUSER, 0, 80, 0},
        {DSG_KIND_DIFFUSER, 0, 89, 0},
        {DSG_KIND_AIRFLOW, 0, 81, 0},
        {DSG_KIND_PANEL, 0, 11, 0},
    };
    for (const Case& c : cases) {
        dsg_st.kind = c.kind;
        dsg_st.zunt_series = c.zunt;
        dsg_st.method_unit = c.unit;
        EXPECT_EQ(dsg_user_limit_mask(), c.mask) << c.kind << " " << c.unit;
    }
}

TEST_F(EtoLimits, TheDecodingKeepsTheMethodUnit)
{
    // 183, 283 and 483 all leave 83, a unit inside the range of the mask, while opcase tells the
    // last two apart. The opcase pointer may be null.
    EXPECT_EQ(dsg_method_remainder(183, nullptr), 83);
    int16_t opcase = -1;
    EXPECT_EQ(dsg_method_remainder(483, &opcase), 83);
    EXPECT_EQ(opcase, 2);
    EXPECT_EQ(dsg_method_remainder(283, &opcase), 83);
    EXPECT_EQ(opcase, 1);
}

TEST_F(EtoLimits, MaskApplyAndCaseFlags)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    dsg_st.method_unit = 85;
    dsg_userlimitstype l{};
    l.uss = 0x7E;
    l.usw = 0x14;
    dsg_user_limits_mask_apply(&l);
    // 0x7E is 126, and with the mask 74 (64 + 8 + 2) it leaves 74, or 0x4A. 0x14 is 16 + 4, which
    // shares no bit with 74.
    EXPECT_EQ(l.uss, 0x4A);
    EXPECT_EQ(l.usw, 0x00);

    EXPECT_EQ(dsg_case_flags(6, nullptr), 1);
    dsg_st.opcase = 0;
    EXPECT_EQ(dsg_case_flags(0, &l), 2);
    // Mode 6 gives 1 and the non-zero cooling word gives 2, together 3.
    EXPECT_EQ(dsg_case_flags(6, &l), 3);
    dsg_st.opcase = 2;   // changeover reads the heating word
    EXPECT_EQ(dsg_case_flags(0, &l), 0);
}

TEST(JetDebugTable, DevicesJetsAndLimits)
{
    jet_debug_table_reset();
    EXPECT_EQ(jet_debug_table_add(1, "orphan", JET_CASE_NORMAL, 0), -1);   // no device yet
    ASSERT_EQ(jet_debug_table_add(0, "d0 j0", JET_CASE_NORMAL, 0), 0);
    // Jet 1 is skipped on purpose: its entry stays empty and reads as null below.
    ASSERT_EQ(jet_debug_table_add(2, "d0 j2", JET_CASE_NORMAL, 0), 0);
    ASSERT_EQ(jet_debug_table_add(0, "d0 j0 min", JET_CASE_MIN, 0), 0);    // the same device
    ASSERT_EQ(jet_debug_table_add(0, "d1 j0", JET_CASE_NORMAL, 0), 0);
    // The isothermal set counts its own devices, so this is its device 0.
    ASSERT_EQ(jet_debug_table_add(0, "iso d0", JET_CASE_NORMAL, 1), 0);
    EXPECT_EQ(jet_debug_table_add(5, "bad", JET_CASE_NORMAL, 0), -1);
    EXPECT_EQ(jet_debug_table_add(-1, "bad", JET_CASE_NORMAL, 0), -1);
    EXPECT_EQ(jet_debug_table_devices(0), 2);
    EXPECT_EQ(jet_debug_table_devices(1), 1);
    // The largest accepted index is 2, so the count is 3; the refused 5 does not raise it.
    EXPECT_EQ(jet_debug_table_jets(), 3);
    EXPECT_STREQ(jet_debug_table_text(0, 2, JET_CASE_NORMAL, 0), "d0 j2");
    EXPECT_STREQ(jet_debug_table_text(0, 0, JET_CASE_MIN, 0), "d0 j0 min");
    EXPECT_STREQ(jet_debug_table_text(1, 0, JET_CASE_NORMAL, 0), "d1 j0");
    EXPECT_STREQ(jet_debug_table_text(0, 0, JET_CASE_NORMAL, 1), "iso d0");
    EXPECT_EQ(jet_debug_table_text(0, 1, JET_CASE_NORMAL, 0), nullptr);

    // Devices beyond 100 are ignored.
    for (int d = 2; d < JET_DEBUG_DEVICES; ++d) {
        ASSERT_EQ(jet_debug_table_add(0, "x", JET_CASE_NORMAL, 0), 0);
    }
    EXPECT_EQ(jet_debug_table_add(0, "one too many", JET_CASE_NORMAL, 0), -1);
    EXPECT_EQ(jet_debug_table_devices(0), JET_DEBUG_DEVICES);
    EXPECT_STREQ(jet_debug_table_text(99, 0, JET_CASE_NORMAL, 0), "x");

    jet_debug_table_reset();
    EXPECT_EQ(jet_debug_table_devices(0), 0);
    EXPECT_EQ(jet_debug_table_jets(), 0);
    EXPECT_EQ(jet_debug_table_text(0, 2, JET_CASE_NORMAL, 0), nullptr);
}
