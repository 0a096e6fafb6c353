// The heating element path of the beam capacity: the 3678 row of the beam's
// length, its capacity and outlet air, and a length in no row.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "air/air_moist.h"
#include "beams/beam_heating_element.h"
#include "capacity/beam_capacity.h"
#include "coil/coil_types.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "tavqtd_test_support.h"

namespace {

// Rows by length (m): from, to, element count, power per element; the last
// one runs backwards and never matches.
const char kElements[] = R"([NEJ HEL-*]
3678 = {1.0, 2.0, 2, 250},
       {2.0, 3.0, 3, 300},
       {4.0, 3.5, 9, 900}
)";

// Runs the beam capacity calculation in heating mode on a small table product, with two supply
// devices sharing 30 l/s. Each test varies only the coil length or the airflow.
class BeamHeatingElement : public qtdtest::TableTest<kElements> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kElements>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        strcpy(dsg_st.code, "HEL-1");
        strcpy(dsg_st.params, "L=2400|TC=E");
        // Cleared here and in TearDown, so rows read through one test's handle cannot serve the
        // next.
        beam_heating_element_cache_clear();
        memset(&values, 0, sizeof values);
        values.airflow_case = 1;
        values.qv1 = 30.0f;
        values.supply1 = 28.0f;
        // Zero would read as a real position, so the memset alone is not enough for these fields.
        values.outer_pos = values.inner_pos = values.damper_pos = DSG_VALUES_UNSET;
        values.aq_split = DSG_VALUES_UNSET;
        memset(&layout, 0, sizeof layout);
        layout.nsupply = 2;
    }
    void TearDown() override
    {
        beam_heating_element_cache_clear();
        dsg_state_release(&dsg_st);
    }
    int16_t calc(int16_t coil_len, dsg_capacitytype* r)
    {
        // The result is zeroed before each run, so a field still 0 afterwards was not written.
        dsg_st.beam_coil_len = coil_len;
        memset(r, 0, sizeof *r);
        return beam_capacity_calc(COIL_HEATING, &values, &layout, 21.0, 22.0, 40.0, 6.0, 4.0, 2.7, r);
    }
    // Expected primary capacity of one device: half of the 30 l/s, spread over the length. At 2250
    // mm that is 15 / 2.25 = 6.67 l/s per metre.
    double primary(double length_mm) const
    {
        const double per_metre = 30.0 / 2 / 1000.0 / (length_mm / 1000.0);
        return length_mm / 1000.0 * air_supply_capacity(21.0, 40.0, per_metre * 1000.0, 28.0, 0.0, 1);
    }
    dsg_valuestype values;
    dsg_layouttype layout;
};

} // namespace

TEST_F(BeamHeatingElement, RowOfTheLengthGivesCapacityAndOutletAir)
{
    dsg_capacitytype r;
    ASSERT_EQ(calc(2250, &r), 0);
    // 2.25 m falls in the second row: 3 elements of 300 each.
    EXPECT_FLOAT_EQ(r.heating_element, 900.0f);
    // Uses the power of one element (300), not the total of 900, and starts from the 22.0 passed
    // by calc, not the 21.0.
    const double t = 22.0 - 0.416 + 0.0144 * 300.0 / pow(30.0 / 2.25 / 33.1, 1.213);
    EXPECT_NEAR(r.t_air_out[1], t, 1e-4);
    EXPECT_NEAR(r.group[1].primary, primary(2250), 1e-3);
    EXPECT_EQ(r.group[1].water, 0.0f);
    // The ends of a row hold within 1 mm.
    ASSERT_EQ(calc(2000, &r), 0);
    // 2.0 m ends the first row and starts the second; 2 * 250 shows that the earlier row wins.
    EXPECT_FLOAT_EQ(r.heating_element, 500.0f);
}

TEST_F(BeamHeatingElement, LengthInNoRowLeavesTheElementAsCleared)
{
    // 900 lies below every row; 3700 lies between the bounds of the backwards row.
    for (int16_t len : {900, 3700}) {
        SCOPED_TRACE(len);
        dsg_capacitytype r;
        ASSERT_EQ(calc(len, &r), 0);
        EXPECT_EQ(r.heating_element, 0.0f);
        EXPECT_EQ(r.t_air_out[1], 0.0f);
        EXPECT_NEAR(r.group[1].primary, primary(len), 1e-3);
    }
}

TEST_F(BeamHeatingElement, NoAirflowFails)
{
    values.qv1 = 0.0f;
    dsg_capacitytype r;
    EXPECT_EQ(calc(2250, &r), -1);
}
