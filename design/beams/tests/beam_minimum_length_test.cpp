// The minimum beam length on the sample active beam: at least 0.5 m, in
// steps of 0.5 m, and 0 without outlet data.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "beams/beam_minimum_length.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

namespace {

// Puts the sample beam into the global design state, which beam_minimum_length reads besides its
// arguments. The tests vary the airflow, the length argument and the product code.
class BeamMinimumLength : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        strcpy(dsg_st.tdclass, "NEJ");
        strcpy(dsg_st.code, "JEN/A-125-2400");
        strcpy(dsg_st.params, "S=A|D=125|L=2400");
        dsg_tdcache_clear();
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        dsg_state_release(&dsg_st);
    }
};

} // namespace

TEST_F(BeamMinimumLength, HalfAMetreForAWeakJet)
{
    EXPECT_EQ(beam_minimum_length(0, 1.0, 50.0, 2250.0), 0.5);
}

TEST_F(BeamMinimumLength, StepsOfHalfAMetreAbove)
{
    bool above = false;
    for (double q = 5.0; q <= 200.0; q += 5.0) {
        const double l = beam_minimum_length(0, q, 50.0, 2250.0);
        EXPECT_GE(l, 0.5) << q;
        // An exact comparison is sound because multiples of 0.5 have no rounding error in binary.
        EXPECT_EQ(fmod(l, 0.5), 0.0) << q;
        above = above || l > 0.5;
    }
    // Without this check a function that returned 0.5 for each airflow would pass the loop.
    EXPECT_TRUE(above);
}

TEST_F(BeamMinimumLength, NoOutletDataOrLengthGivesZero)
{
    // The zero length is tried while the product code is still valid, so each expectation has a
    // single cause for its 0.
    EXPECT_EQ(beam_minimum_length(0, 30.0, 50.0, 0.0), 0.0);
    strcpy(dsg_st.code, "NONE/A-1");
    EXPECT_EQ(beam_minimum_length(0, 30.0, 50.0, 2250.0), 0.0);
}
