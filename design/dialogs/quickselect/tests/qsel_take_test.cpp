// Taking a result into the working block: the beam module row and room of
// a beam, the mixing record of an air device, and rows that do not exist.
#include <gtest/gtest.h>

#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"

using namespace qseltest;

// The base fixture clears qsel_st while it is constructed, so the results array has to be
// initialised afterwards, in SetUp. TearDown releases it before the base restores the saved state.
class QselTake : public QselTest {
protected:
    void SetUp() override { gwarray_init(&qsel_st.results, sizeof(qsel_resulttype)); }
    void TearDown() override { gwarray_release(&qsel_st.results); }
    qsel_resulttype beam()
    {
        qsel_resulttype r = candidate(25.0f);
        std::strcpy(r.code, "JEN-2400");
        std::strcpy(r.params[0].key, "L");
        std::strcpy(r.params[0].value, "2400");
        r.nparams = 1;
        r.adjustment = 12.5f;
        r.damper = 7.0f;
        // The defaults go in first; called later, they could overwrite the four values below,
        // which the test expects back in the module row.
        designdata_defaults(&r.design);
        r.design.watermode = 1;
        r.design.massflow = 0.04f;
        r.design.toutlet = 17.2f;
        r.design.troom = 25.0f;
        return r;
    }
};

TEST_F(QselTake, ABeamResultFillsTheCurrentModuleRowAndRoom)
{
    std::strcpy(qsel_st.savedclass, "NEJ");
    qsel_st.adjustable = 1;
    // The module row picks the entry of beamrows that is filled, here beamrows[2]. Without this
    // line it stays 0, as in the fixed beam test.
    qsel_st.block.modulerow = 2;
    const qsel_resulttype r = beam();
    gwarray_append(&qsel_st.results, &r);
    ASSERT_EQ(qsel_take_result(0), 0);
    const ombr_methoddatatype& b = qsel_st.block;
    const dsg_devicetype& dev = b.beamrows[2];
    EXPECT_STREQ(b.productcode, "JEN-2400");
    EXPECT_EQ(+b.nparams, 1);
    EXPECT_STREQ(b.params[0].value, "2400");
    EXPECT_STREQ(dev.coolcode, "JEN-2400");
    EXPECT_FLOAT_EQ(+dev.bq1, 25.0f);
    EXPECT_FLOAT_EQ(+dev.bq2, 0.04f);
    EXPECT_FLOAT_EQ(+dev.bt1, 18.0f);
    EXPECT_FLOAT_EQ(+dev.bt2, 14.5f);
    EXPECT_FLOAT_EQ(+dev.bt3, 17.2f);
    EXPECT_EQ(+dev.bcs, 1);
    EXPECT_EQ(+dev.coolflag1, 1);
    EXPECT_EQ(+dev.coolflag2, 1);
    EXPECT_FLOAT_EQ(+dev.bap, 7.0f);
    EXPECT_EQ(+dev.bapflag, 1);
    // With adjustable set, the adjustment 12.5 goes to ba1 and the AQ position, while the damper
    // position 7.0 goes to bap and raises bapflag.
    EXPECT_FLOAT_EQ(+dev.ba1, 12.5f);
    EXPECT_FLOAT_EQ(+b.operatingpoint.aqposition, 12.5f);
    EXPECT_FLOAT_EQ(+b.operatingpoint.damper, 7.0f);
    EXPECT_FLOAT_EQ(+b.room.rts, 25.0f);
    EXPECT_FLOAT_EQ(+b.mixing.mqs, 0.0f) << "a beam leaves the mixing record alone";
}

// adjustable stays 0 from the cleared state, so the adjustment 12.5 must not reach ba1 or the AQ
// position.
TEST_F(QselTake, AFixedBeamHasNoAqPosition)
{
    std::strcpy(qsel_st.savedclass, "NEJ");
    qsel_resulttype r = beam();
    r.damper = QSEL_NONE;
    gwarray_append(&qsel_st.results, &r);
    ASSERT_EQ(qsel_take_result(0), 0);
    const dsg_devicetype& dev = qsel_st.block.beamrows[0];
    EXPECT_FLOAT_EQ(+dev.ba1, 0.0f);
    EXPECT_EQ(+dev.bapflag, 0);
    EXPECT_FLOAT_EQ(+qsel_st.block.operatingpoint.aqposition, 0.0f);
    // Without a damper position the adjustment is the opening.
    EXPECT_FLOAT_EQ(+qsel_st.block.operatingpoint.damper, 12.5f);
}

TEST_F(QselTake, AnAirDeviceKeepsTemperaturesAlreadySet)
{
    std::strcpy(qsel_st.savedclass, "MEZ");
    // With its flag set, the summer temperature 16.0 must survive. The winter flag is still 0, so
    // the take fills mtw, raises the flag and stores the airflow 40 in mqw.
    qsel_st.block.mixing.summerflag = 1;
    qsel_st.block.mixing.mts = 16.0f;
    qsel_resulttype r = candidate(40.0f);
    std::strcpy(r.plenumcode, "KUN-200");
    r.adjustment = 3.0f;
    r.damper = QSEL_NONE;
    gwarray_append(&qsel_st.results, &r);
    ASSERT_EQ(qsel_take_result(0), 0);
    const dsg_mixingdatatype& mix = qsel_st.block.mixing;
    EXPECT_FLOAT_EQ(+mix.mts, 16.0f);
    EXPECT_FLOAT_EQ(+mix.mtw, 25.0f);
    EXPECT_FLOAT_EQ(+mix.mqw, 40.0f);
    EXPECT_EQ(+mix.winterflag, 1);
    EXPECT_FLOAT_EQ(+mix.mja, 3.0f);
    EXPECT_EQ(+mix.mapflag, 0);
    EXPECT_STREQ(qsel_st.block.subproductcode, "KUN-200");
}

TEST_F(QselTake, NoSuchRowIsRefused)
{
    const qsel_resulttype r = candidate(40.0f);
    gwarray_append(&qsel_st.results, &r);
    // One result is stored, so 0 is the sole valid index; -1 and 1 lie just outside it. The empty
    // product code afterwards shows that a refusal leaves it unwritten.
    EXPECT_EQ(qsel_take_result(-1), -1);
    EXPECT_EQ(qsel_take_result(1), -1);
    EXPECT_STREQ(qsel_st.block.productcode, "");
}

