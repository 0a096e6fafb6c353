// Capacity services: pickers, the design-row offset, range flags, product
// tests and the step search, held to brute force over the capacity
// calculation.
#include <math.h>

#include <algorithm>

#include "air/air_flowbuf.h"
#include "beams/beam_flow_limits.h"
#include "capacity/dsg_capservice.h"
#include "capacity_sample_fixture.h"

// The picks for indices 0, 1 and 2 take the group of the same number, and an index outside that
// range, such as 5 or -1, falls back to group 1. Group 1 is also the one the searches further down
// are measured against.
TEST(CapService, PickersByCaseIndex)
{
    dsg_capacitytype r = {};
    for (int g = 0; g < 3; ++g) {
        // Each field gets a different value per group, so a pick from the wrong group or the wrong
        // field cannot match by chance.
        r.group[g].primary = 10.0f * (g + 1);
        r.group[g].water = 100.0f * (g + 1);
        r.t_water_out[g] = 14.0f + g;
    }
    r.heating_element = 5.0f;
    const struct {
        int16_t index;
        int group;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 1}, {-1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(dsg_result_pick_a(&r, c.index), r.group[c.group].primary) << c.index;
        EXPECT_EQ(dsg_result_pick_c(&r, c.index), r.group[c.group].water) << c.index;
        EXPECT_EQ(dsg_result_pick_b(&r, c.index), r.t_water_out[c.group]) << c.index;
        // The sum adds the heating element, which has no per-group value: index 0 gives 10 + 100 +
        // 5 = 115.
        EXPECT_EQ(dsg_result_sum_by_pos(&r, c.index), r.group[c.group].primary + r.group[c.group].water + 5.0f);
    }
    const double p[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(dsg_vec_pick(p, 0), 1.0);
    EXPECT_EQ(dsg_vec_pick(p, 2), 3.0);
    EXPECT_EQ(dsg_vec_pick(p, 7), 2.0);
    dsg_valuestype v = {};
    v.qv_min = 3.0f;
    v.qv1 = 20.0f;
    v.qv2 = 5.0f;
    EXPECT_EQ(dsg_design_pick_by_case(&v, 0), 3.0f);
    EXPECT_EQ(dsg_design_pick_by_case(&v, 1), 20.0f);
    // Index 2 adds both flows, 20 + 5 = 25, while indices 0 and 1 read a single field.
    EXPECT_EQ(dsg_design_pick_by_case(&v, 2), 25.0f);
    EXPECT_EQ(dsg_range_upper6(20.0f), 26.0f);
    EXPECT_EQ(dsg_range_lower2(20.0f), 18.0f);
}

TEST(CapService, RowOffsetByMode)
{
    // This is an absolute temperature. The row stores its difference from the room temperature,
    // 23.4 - 24 = -0.6, which is what the first adjustment below expects.
    EXPECT_FLOAT_EQ(dsg_round_tenth_offset(24.0f, 14.0f), 23.4f);
    dsg_roomdatatype room = {};
    room.rts = 24.0f;
    room.rds = 2.0f;
    room.rcs = 1;
    dsg_row_adjust_offsets(0, &room, 14.0f);
    EXPECT_NEAR(float(room.rds), -0.6f, 1e-5);
    // Mode 2 keeps the offset already entered, mode 1 replaces it with the calculated one and mode
    // 0 resets it to zero.
    room.rcs = 2;
    room.rds = 1.5f;
    dsg_row_adjust_offsets(0, &room, 14.0f);
    EXPECT_EQ(float(room.rds), 1.5f);
    room.rcs = 0;
    dsg_row_adjust_offsets(0, &room, 14.0f);
    EXPECT_EQ(float(room.rds), 0.0f);
    // The heating entry for a nonzero case.
    room.rtw = 20.0f;
    room.rcw = 1;
    dsg_row_adjust_offsets(1, &room, 45.0f);
    EXPECT_NEAR(float(room.rdw), dsg_round_tenth_offset(20.0f, 45.0f) - 20.0f, 1e-5);
}

TEST(CapService, RangeFlags)
{
    // For kind 0, raising a1 to 2 over b1 = 1 clears only the first flag, and b2 = 3 over a2 = 2
    // clears only the second. Other kinds clear flags even for equal ranges: 1 and 307 the first,
    // 4 and 608 the second. Kinds 401, 402 and 415 clear both, while 416 sets both for the same
    // numbers.
    const struct {
        int16_t kind, a1, a2, b1, b2;
        int first, second;
    } cases[] = {
        {0, 1, 2, 1, 2, 1, 1},   {0, 2, 2, 1, 2, 0, 1},   {0, 1, 2, 3, 3, 1, 0},   {1, 1, 2, 1, 2, 0, 1},
        {307, 1, 2, 1, 2, 0, 1}, {608, 1, 2, 1, 2, 1, 0}, {4, 1, 2, 1, 2, 1, 0},   {402, 1, 5, 2, 9, 0, 0},
        {401, 1, 5, 2, 9, 0, 0}, {415, 1, 5, 2, 9, 0, 0}, {416, 1, 5, 2, 9, 1, 1},
    };
    for (const auto& c : cases) {
        // Starting at -1 makes a flag that the call leaves unwritten fail, as the table holds only
        // 0 and 1.
        int first = -1, second = -1;
        calc_range_flags(c.kind, c.a1, c.a2, c.b1, c.b2, &first, &second);
        EXPECT_EQ(first, c.first) << c.kind;
        EXPECT_EQ(second, c.second) << c.kind;
    }
}

TEST_F(CapacitySample, ProductTests)
{
    // The code counts only when AQ is its leading part; the same letters later in the code do not,
    // and null gives 0.
    EXPECT_EQ(dsg_is_aq_code("AQ/JEN/A"), 1);
    EXPECT_EQ(dsg_is_aq_code("JEN/AQ/"), 0);
    EXPECT_EQ(dsg_is_aq_code(nullptr), 0);
    product("QOK/A-125-2400", "S=A|D=125|L=2400", 2250);
    char second[DSG_CODE_SIZE];
    // The code is derived from the product set in dsg_st, with a 2 added to its first part and the
    // rest kept.
    dsg_second_chamber_code(second);
    EXPECT_STREQ(second, "QOK2/A-125-2400");
    EXPECT_EQ(dsg_has_second_chamber(), 1);
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    EXPECT_EQ(dsg_has_second_chamber(), 0);
    const struct {
        const char* params;
        int16_t water;
    } coils[] = {{"TC=C", 1}, {"TC=N", 0}, {"TC=E", 0}, {"", 1}};
    // Only the parameters change here, so the answer follows from TC alone. Without a TC entry the
    // product counts as having a water coil.
    for (const auto& c : coils) {
        strcpy(dsg_st.params, c.params);
        EXPECT_EQ(dsg_has_water_coil(), c.water) << c.params;
    }
}

TEST_F(CapacitySample, AirflowRangeByLength)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    const float lo = 6.0f, hi = 20.0f;
    // The per-metre airflow limits sit at byte offsets 10 and 14 of the raw beam record. They are
    // copied with memcpy because such offsets need not be aligned for a float.
    memcpy(dsg_st.beamrec + 10, &lo, sizeof lo);
    memcpy(dsg_st.beamrec + 14, &hi, sizeof hi);
    float a = 0.0f, b = 0.0f;
    beam_airflow_range_by_length("", &a, &b, nullptr, 0);
    EXPECT_EQ(a, 13.0f);   // floor(2.25 x 6)
    EXPECT_EQ(b, 45.0f);   // ceil(2.25 x 20)
    dsg_userlimitstype user = {};
    user.uq1 = 7.5f;
    user.uq2 = 30.2f;
    beam_airflow_range_by_length("", &a, &b, &user, DSG_RANGE_USER);
    // User limits are not scaled by the coil length, only rounded outwards: 7.5 to 7 and 30.2 to
    // 31.
    EXPECT_EQ(a, 7.0f);
    EXPECT_EQ(b, 31.0f);
    // This category ignores the limits of the record and gives a fixed wide range. It has to be
    // set back to 0 before the row checks below.
    dsg_st.category = 40;
    beam_airflow_range_by_length("", &a, &b, nullptr, 0);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 5000.0f);
    dsg_st.category = 0;
    beam_airflow_range(&values, "", 0, 0.0f, 0.0f, 3, nullptr, &a, &b, 0);
    // The limits are rounded per device before they are multiplied: floor(13.5) x 3 = 39, whereas
    // rounding the product would give 40.
    EXPECT_EQ(a, 39.0f);
    EXPECT_EQ(b, 135.0f);
    // With accessories, a given accessory takes one device off the row.
    dsg_st.accessory_count = 1;
    beam_airflow_range(&values, "PLENUM", 0, 0.0f, 0.0f, 3, nullptr, &a, &b, 0);
    // Two devices remain of three, so the upper limit is 2 x 45 = 90.
    EXPECT_EQ(b, 90.0f);
}

TEST_F(CapacitySample, AirflowRangeOfTheSearchOverTwoAqPositions)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 2250);
    const float lo = 6.0f, hi = 20.0f;
    memcpy(dsg_st.beamrec + 10, &lo, sizeof lo);
    memcpy(dsg_st.beamrec + 14, &hi, sizeof hi);
    values.outer_pos = 0.0f;
    float lo1 = 0.0f, hi1 = 0.0f, lo2 = 0.0f, hi2 = 0.0f;
    beam_flow_limits_aq(nullptr, 0, 20.0f, 0.0f, &lo1, &hi1, 0);
    beam_flow_limits_aq(nullptr, 0, 80.0f, 0.0f, &lo2, &hi2, 0);
    // If both positions had the same lower limit, the minimum below would not show that both were
    // looked at.
    ASSERT_NE(lo1, lo2);
    float a = 0.0f, b = 0.0f;
    beam_airflow_range(&values, "", 1, 20.0f, 80.0f, 3, nullptr, &a, &b, 0);
    // The search range spans both positions, and here rounding comes after the multiplication by
    // the three devices, unlike the range by length.
    EXPECT_EQ(a, floorf(std::min(lo1, lo2) * 3));
    EXPECT_EQ(b, ceilf(std::max(hi1, hi2) * 3));
    // Without the search flag the range by length stands.
    beam_airflow_range(&values, "", 0, 20.0f, 80.0f, 3, nullptr, &a, &b, 0);
    EXPECT_EQ(a, 39.0f);
    EXPECT_EQ(b, 135.0f);
}

namespace {

// Size, humidity and temperature match the literals of the brute-force calls, including rts + rds
// = 25 for their second temperature. Change them together, or search and reference describe
// different rooms.
dsg_roomdatatype coolingRoom(float demand)
{
    dsg_roomdatatype room = {};
    room.rts = 24.0f;
    room.rds = 1.0f;
    room.rrs = 50.0f;
    room.rpc = demand;
    room.rle = 6.0f;
    room.rwi = 4.0f;
    room.rhe = 2.7f;
    return room;
}

} // namespace

TEST_F(CapacitySample, StepSearchWithoutDemandOrWithWarmSupply)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_roomdatatype room = coolingRoom(0.4f);
    float cap = -5.0f;
    // A demand of 0.4 is treated as no demand and gives 2, distinct from the 1 for a demand that
    // cannot be met.
    EXPECT_EQ(beam_design_row_check(&room, &layout, nullptr, &values, &cap, DSG_SEARCH_AIRFLOW, 0), 2);
    room.rpc = 500.0f;
    // Supply air at 26 is warmer than the room at 24, so the search gives up and leaves the
    // airflow as it was.
    values.supply1 = 26.0f;
    const dsg_valuestype before = values;
    EXPECT_EQ(beam_design_row_check(&room, &layout, nullptr, &values, &cap, DSG_SEARCH_AIRFLOW, 0), 1);
    EXPECT_EQ(values.qv1, before.qv1);
}

TEST_F(CapacitySample, AirflowSearchStopsAtTheFirstStepThatMeetsTheDemand)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    layout.nsupply = 2;
    values.massflow = 0.1f;
    const float lo = 6.0f, hi = 20.0f;
    memcpy(dsg_st.beamrec + 10, &lo, sizeof lo);
    memcpy(dsg_st.beamrec + 14, &hi, sizeof hi);
    dsg_roomdatatype room = coolingRoom(0.0f);
    // Brute force: the capacity of the row at every whole airflow per device.
    auto capacityAt = [&](double a) {
        dsg_valuestype v = values;
        // qv1 holds the airflow of the whole row, so a per-device flow is doubled for the two
        // devices. The capacity comes back per device and is doubled on return.
        v.qv1 = static_cast<float>(2 * a);
        dsg_capacitytype r = {};
        EXPECT_EQ(beam_capacity_calc(COIL_COOLING, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r), 0);
        return (double(r.group[1].water) + r.group[1].primary) * 2;
    };
    // A demand halfway between the capacities at 24 and 25 per device makes 25 the first whole
    // step that meets it, hence 2 x 25 = 50 for the row.
    room.rpc = static_cast<float>((capacityAt(24.0) + capacityAt(25.0)) / 2.0);
    float cap = 0.0f;
    dsg_valuestype v = values;
    ASSERT_EQ(beam_design_row_check(&room, &layout, nullptr, &v, &cap, DSG_SEARCH_AIRFLOW, 0), 0);
    EXPECT_EQ(v.qv1, 50.0f);
    EXPECT_GE(cap, float(room.rpc));
    EXPECT_NEAR(cap, capacityAt(25.0), 0.01);
    // A demand beyond the largest airflow: stopped at the limit.
    room.rpc = static_cast<float>(capacityAt(45.0) + 100.0);
    // The search writes its result into v, so each run starts again from the fixture values.
    v = values;
    EXPECT_EQ(beam_design_row_check(&room, &layout, nullptr, &v, &cap, DSG_SEARCH_AIRFLOW, 0), 1);
    // The range by length ends at 45 per device, which is 90 for the row.
    EXPECT_EQ(v.qv1, 90.0f);
    // The user's airflow limits of the case bound the search instead.
    dsg_userlimitstype user = {};
    user.uss = 0x02;
    user.uq1 = 15.0f;
    user.uq2 = 30.0f;
    v = values;
    EXPECT_EQ(beam_design_row_check(&room, &layout, &user, &v, &cap, DSG_SEARCH_AIRFLOW, 0), 1);
    // The demand is still out of reach, so the search ends at the user's upper limit, 2 x 30 = 60.
    EXPECT_EQ(v.qv1, 60.0f);
}

TEST_F(CapacitySample, MassFlowAndSupplySearches)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_roomdatatype room = coolingRoom(0.0f);
    auto capacityWith = [&](const dsg_valuestype& v) {
        dsg_capacitytype r = {};
        EXPECT_EQ(beam_capacity_calc(COIL_COOLING, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r), 0);
        return double(r.group[1].water) + r.group[1].primary;
    };
    dsg_valuestype probe = values;
    probe.massflow = 0.05f;
    // Taking the demand from a known mass flow guarantees that a solution exists.
    room.rpc = static_cast<float>(capacityWith(probe));
    float cap = 0.0f;
    dsg_valuestype v = values;
    ASSERT_EQ(beam_design_row_check(&room, &layout, nullptr, &v, &cap, DSG_SEARCH_MASSFLOW, 0), 0);
    // The step before did not reach the demand.
    dsg_valuestype before = v;
    // One search step is 0.001. Falling short one step earlier proves that the search stopped at
    // the first sufficient flow and not merely at some sufficient one.
    before.massflow -= 0.001f;
    EXPECT_LT(capacityWith(before), float(room.rpc));
    EXPECT_GE(cap, float(room.rpc));
    // Colder supply air raises the capacity in steps of 0.5 K.
    probe = values;
    probe.supply1 = 20.0f;
    room.rpc = static_cast<float>(capacityWith(probe));
    v = values;
    ASSERT_EQ(beam_design_row_check(&room, &layout, nullptr, &v, &cap, DSG_SEARCH_SUPPLY, 0), 0);
    EXPECT_LE(v.supply1, 20.0f);
    // The result may lie up to one step below 20, and 19.4 leaves a margin for float rounding. The
    // 16 degrees that v starts with would fail here, so the search must set the temperature
    // itself.
    EXPECT_GT(v.supply1, 19.4f);
}
