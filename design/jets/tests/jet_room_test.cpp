// Placing the jets of a room's devices and the room simulation: opposite
// jets, parallel devices, the zone lists, the symbols-only layout and bad
// device lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "jet_fake_views.h"
#include "jets/jet_room.h"

namespace {

using jettest::boxRoom;
using jettest::ceilingDevice;

// Each test gets its own 10 x 6 x 3 m room with the origin in the middle of the plan. Device
// positions are in millimetres, while reach, back and across come back in metres: a device at x =
// -3000 blowing along +x has 2 m behind it and 8 m ahead.
class JetRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake views live outside the fixture, so answers set by one test, such as
        // nozzleAnswer, would otherwise carry over into the next.
        jettest::views() = {};
        jet_room_set_outlet_reader(jettest::testOutletReader);
        boxRoom(&room_, 10.0f, 6.0f, 3.0f);
    }
    void TearDown() override { room_release(&room_); }
    void add(const loc_devicetype& d) { ASSERT_GE(gwarray_append(&room_.devices, &d), 0); }
    loc_devicetype& device(int k) { return static_cast<loc_devicetype*>(room_.devices.items)[k]; }
    // Start points and placement of every jet, as the simulation does them.
    void place()
    {
        // Start points of all devices come first, because placing a jet looks at the other devices
        // in the list and needs their starts too. The LOC_JETS bound matters because jet_count may
        // be larger than the jets array.
        for (int32_t k = 0; k < room_.devices.count; ++k)
            for (int j = 0; j < device(k).jet_count && j < LOC_JETS; ++j)
                jet_start_point(&device(k), j, 0.0, device(k).jets[j].start, device(k).jets[j].dir, 0, nullptr,
                                nullptr);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        for (int32_t k = 0; k < room_.devices.count; ++k)
            for (int j = 0; j < device(k).jet_count && j < LOC_JETS; ++j)
                ASSERT_EQ(jet_room_place(&room_, &device(k), j, &room_.devices), 0);
    }

    // The jet of one device blowing along the room from 0.5 m off its end
    // wall, with the supply temperature and airflow given.
    const jet_type& simulateOne(float supply, float qv)
    {
        // The end walls stand at x = -5000 and 5000, so a start at -4500 leaves 9.5 m of free run.
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        room_.supply_temp = supply;
        add(ceilingDevice(1, "XAB-1", -4500.0, 0.0, 1.0, 0.0));
        device(0).qv = qv;
        EXPECT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
        EXPECT_EQ(device(0).jets[0].done, 1);
        return device(0).jets[0];
    }

    // Declared before the room, so it is constructed first and destroyed last, after TearDown has
    // released the room.
    jettest::DesignStateGuard state_;
    loc_roomtype room_;
};

TEST_F(JetRoom, FacingDevicesMeetHalfWay)
{
    add(ceilingDevice(1, "XAB-1", -3000.0, 0.0, 1.0, 0.0));
    add(ceilingDevice(2, "XAB-1", 3000.0, 0.0, -1.0, 0.0));
    place();
    for (int k = 0; k < 2; ++k) {
        const jet_type& jet = device(k).jets[0];
        // The starts are 6 m apart, so each jet ends after 3 m instead of running the 8 m to the
        // far wall.
        EXPECT_NEAR(jet.reach, 3.0f, 1e-5f) << k;
        EXPECT_EQ(jet.meets_jet, 1) << k;
        EXPECT_EQ(jet.placed, 1);
        EXPECT_NEAR(jet.back, 2.0f, 1e-5f) << "the wall behind is 2 m away";
        EXPECT_NEAR(jet.across, 6.0f, 1e-5f);
    }
}

TEST_F(JetRoom, ASingleDeviceHasNoOppositeAndNoParallels)
{
    add(ceilingDevice(1, "XAB-1", -3000.0, 1000.0, 1.0, 0.0));
    place();
    const jet_type& jet = device(0).jets[0];
    EXPECT_EQ(jet.meets_jet, 0);
    EXPECT_NEAR(jet.reach, 8.0f, 1e-5f) << "to the end wall";
    // The count includes the jet itself, so 1 means no neighbour, and the spacing then stays 0.
    EXPECT_EQ(jet.n_parallel, 1);
    EXPECT_EQ(jet.spacing, 0.0f);
    // The side walls are at y = 3000 and -3000. From y = 1000 that leaves 2000 mm to the left and
    // 4000 mm to the right of a jet along +x.
    EXPECT_NEAR(jet.left_mm, 2000.0f, 1e-3f);
    EXPECT_NEAR(jet.right_mm, 4000.0f, 1e-3f);
    EXPECT_NEAR(jet.ceiling_mm, 200.0f, 1e-3f);
}

TEST_F(JetRoom, TenMillimetresOffTheLineDecides)
{
    // The offsets 5 and 20 mm lie on either side of the limit, and the four pairs show that the
    // parallel and the opposite test decide independently. Device 2 blows along y, yet still
    // counts as parallel to device 1: its place on the line matters, not its direction.
    struct Case {
        double parallelOff, oppositeOff;
        int16_t parallels, meets;
    } cases[] = {{20.0, 20.0, 1, 0}, {5.0, 5.0, 2, 1}, {20.0, 5.0, 1, 1}, {5.0, 20.0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parallelOff << " " << c.oppositeOff);
        // Without a fresh room the devices of the earlier cases would stay in the list and be
        // counted again.
        room_release(&room_);
        boxRoom(&room_, 10.0f, 6.0f, 3.0f);
        add(ceilingDevice(1, "XAB-1", -3000.0, 0.0, 1.0, 0.0));
        // Across the jet (its parallel line runs along y).
        add(ceilingDevice(2, "XAB-1", -3000.0 + c.parallelOff, 2000.0, 0.0, 1.0));
        // Along the jet, facing it.
        add(ceilingDevice(3, "XAB-1", 3000.0, c.oppositeOff, -1.0, 0.0));
        place();
        const jet_type& jet = device(0).jets[0];
        EXPECT_EQ(jet.n_parallel, c.parallels);
        EXPECT_EQ(jet.meets_jet, c.meets);
        // The room's 6 m width is divided among the parallel jets, so two of them give 3 m each.
        EXPECT_NEAR(jet.spacing, c.parallels >= 2 ? 6.0f / c.parallels : 0.0f, 1e-5f);
    }
}

TEST_F(JetRoom, OppositeOfAnotherFamilyOrFacingAwayIsNotMet)
{
    // Device 2 faces the jet but belongs to another family; device 3 has the right family and is
    // nearer but blows sideways. Neither may shorten the reach, so it stays at the 8 m to the
    // wall.
    add(ceilingDevice(1, "XAB-1", -3000.0, 0.0, 1.0, 0.0));
    add(ceilingDevice(2, "YCD-1", 3000.0, 0.0, -1.0, 0.0));
    add(ceilingDevice(3, "XAB-1", 1000.0, 0.0, 0.0, 1.0));
    place();
    EXPECT_EQ(device(0).jets[0].meets_jet, 0);
    EXPECT_NEAR(device(0).jets[0].reach, 8.0f, 1e-5f);
    const double point[3] = {-3000.0, 0.0, 2800.0}, dir[3] = {1.0, 0.0, 0.0};
    double found[3] = {};
    ASSERT_EQ(jet_find_opposite(&room_.devices, 1, point, dir, nullptr, "", found), 0)
        << "without a back direction the nearest device on the line counts";
    EXPECT_EQ(found[0], 1000.0);
    EXPECT_EQ(jet_find_opposite(&room_.devices, 1, point, dir, nullptr, "ZZZ", found), -1);
    // The back direction rules out device 3, which blows along y, and the search goes on to device
    // 2 at x = 3000.
    const double back[3] = {-1.0, 0.0, 0.0};
    ASSERT_EQ(jet_find_opposite(&room_.devices, 1, point, dir, back, "", found), 0);
    EXPECT_NEAR(found[0], 3000.0, 1e-9) << "the facing device's jet start";
}

TEST_F(JetRoom, IndexedPlacementEqualsTheFullScan)
{
    room_release(&room_);
    boxRoom(&room_, 15.0f, 12.0f, 3.0f);
    int16_t id = 1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // Every third device a few millimetres off its row, the last
            // column turned: the index must give what the full scan gives.
            const double off = (id % 3 == 0) ? 6.0 * (r - 1.5) : 0.0;
            const bool turned = c == 4;
            // The offset is added to x: id 3 stands in row 0, column 2, so it moves by 6 * (0 -
            // 1.5) = -9 mm. The shifts are 3 or 9 mm either way, small enough to test the line
            // tolerance.
            add(ceilingDevice(id++, "XAB-1", c * 3000.0 - 6000.0 + off, r * 3000.0 - 4500.0, turned ? 0.0 : 1.0,
                              turned ? -1.0 : 0.0, 4));
        }
    place();
    std::vector<loc_devicetype> scanned(static_cast<size_t>(room_.devices.count));
    // The second placement overwrites the jets in the devices, so the results of the full scan are
    // copied out first.
    for (int32_t k = 0; k < room_.devices.count; ++k)
        scanned[static_cast<size_t>(k)] = device(k);
    // The index is built only once the list is complete, and dropped straight after use: it is
    // held outside the room and must not outlast this device list.
    jet_device_index_build(&room_.devices);
    place();
    jet_device_index_drop();
    int meets = 0, parallels = 0;
    for (int32_t k = 0; k < room_.devices.count; ++k)
        for (int j = 0; j < 4; ++j) {
            const jet_type& a = scanned[static_cast<size_t>(k)].jets[j];
            const jet_type& b = device(k).jets[j];
            // The comparison is by bytes, without tolerance, so a difference in the last bit of a
            // float already fails.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << k << " " << j;
            meets += b.meets_jet + b.meets_left + b.meets_right;
            parallels += b.n_parallel > 1 ? 1 : 0;
        }
    // These lower bounds keep the test meaningful: without them two placements that both found
    // nothing would also compare equal.
    EXPECT_GT(meets, 20) << "the grid has opposite and side jets";
    EXPECT_GT(parallels, 20);
}

TEST_F(JetRoom, ZoneListsKeepTwoDistinctVelocities)
{
    loc_zonevaluetype list[2] = {};
    const float offered[] = {0.15f, 0.16f, 0.001f, 0.30f, 0.31f, 0.20f, 0.05f, 0.23f, 0.24f};
    for (float v : offered) {
        const loc_zonevaluetype value = {v, 1.0f, 0.0f};
        jet_zone_insert(list, &value);
        EXPECT_GE(list[0].velocity, list[1].velocity);
        // A velocity of 0 marks an unused second entry, which has no distance to keep.
        if (list[1].velocity > 0.0f) {
            EXPECT_GT(std::fabs(list[0].velocity - list[1].velocity), 0.02f) << v;
        }
    }
    // 0.31 and 0.24 are larger than the values kept, but lie within 0.02 of them, so the value
    // that came first stays. 0.23 is 0.03 above 0.20 and therefore counts as a new one.
    EXPECT_FLOAT_EQ(list[0].velocity, 0.30f);
    EXPECT_FLOAT_EQ(list[1].velocity, 0.23f);
}

// The page tables read the zone lists under the names the room labels
// give them: v3 (zone entry) in entries 0 and 1, v1 (near-wall band) in 2
// and 3, v2 (floor) in 4 and 5; the accessories' lists likewise, with the
// second group's near-wall maximum as the AQ table's entry 6.
TEST_F(JetRoom, ZoneListsBecomeThePageTablesEntries)
{
    // Every entry gets its own velocity, so a swapped list shows up: list 1, e 1 gives 0.1 * 2 +
    // 0.01 = 0.21, expected in entry 2 * 1 + 1 = 3. The negated and halved values do the same for
    // the columns.
    for (int list = 0; list < 3; ++list)
        for (int e = 0; e < 2; ++e) {
            const float v = 0.1f * (list + 1) + 0.01f * e;
            room_.zone_max[list][e] = {v, -v, v / 2};
            room_.zone_max2[list][e] = {v + 0.5f, 0.0f, 0.0f};
        }
    room_.wall_max2 = 0.77f;
    jet_room_table_results(&room_);
    const struct {
        int entry;
        float velocity;
    } expected[] = {{0, 0.10f}, {1, 0.11f}, {2, 0.20f}, {3, 0.21f}, {4, 0.30f}, {5, 0.31f}};
    for (const auto& x : expected) {
        SCOPED_TRACE(x.entry);
        EXPECT_FLOAT_EQ(room_.jet_results[x.entry][0], x.velocity);
        EXPECT_FLOAT_EQ(room_.jet_results[x.entry][1], -x.velocity);
        EXPECT_FLOAT_EQ(room_.jet_results[x.entry][2], x.velocity / 2);
        EXPECT_FLOAT_EQ(room_.aq_results[x.entry][0], x.velocity + 0.5f);
    }
    EXPECT_FLOAT_EQ(room_.aq_results[6][0], 0.77f);
}

TEST_F(JetRoom, AWarmJetNeverReachesTheZone)
{
    const jet_type& jet = simulateOne(34.0f, 10.0f);
    EXPECT_EQ(jet.v_zone, 0.0f);
    EXPECT_EQ(jet.v_wall, 0.0f);
    // The point stays at the origin together with the zero velocities, so zeros here mean that
    // nothing was reached, not a measured place.
    for (double c : jet.zone_point)
        EXPECT_EQ(c, 0.0);
    EXPECT_EQ(room_.zone_max[0][0].velocity, 0.0f);
}

TEST_F(JetRoom, AColdJetGivesThrowsAndZoneValues)
{
    const jet_type& jet = simulateOne(14.0f, 60.0f);
    EXPECT_GT(room_.result[0], 0.5f) << "throw at 0.2 m/s";
    EXPECT_GE(room_.result[0], room_.result[1]) << "the throw to 0.25 m/s is shorter";
    // Only the sum is checked, which leaves open which of the three areas the jet reaches.
    EXPECT_GT(jet.v_zone + jet.v_wall + jet.v_floor, 0.0f);
    EXPECT_LE(room_.result[3], room_.height);
    for (float r : room_.result)
        EXPECT_TRUE(std::isfinite(r));
}

TEST_F(JetRoom, SymbolsOnlyLayoutComputesNoJet)
{
    dsg_st.layoutflags = 0x02;
    add(ceilingDevice(1, "XAB-1", -3000.0, 0.0, 1.0, 0.0));
    // Leftover results are planted on purpose, to show that the simulation clears them even when
    // it computes nothing.
    device(0).jets[0].v_zone = 0.7f;
    device(0).jets[0].done = 1;
    jet_room_set_outlet_reader([](int16_t, const loc_roomtype*, const loc_devicetype*, jet_outlettype*) {
        ADD_FAILURE() << "no outlet may be read";
        return -1;
    });
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
    EXPECT_EQ(device(0).jets[0].done, 0);
    EXPECT_EQ(device(0).jets[0].v_zone, 0.0f);
    EXPECT_EQ(device(0).jets[0].placed, 0);
    // With no jet computed, this result falls back to the full room height.
    EXPECT_EQ(room_.result[3], room_.height);
}

TEST_F(JetRoom, IdenticalJetsShareTheirResults)
{
    room_release(&room_);
    boxRoom(&room_, 8.0f, 8.0f, 3.0f);
    room_.supply_temp = 14.0f;
    loc_devicetype d = ceilingDevice(1, "XAB-1", 0.0, 0.0, 1.0, 0.0, 4);
    d.qv = 80.0f;
    add(d);
    int reads = 0;
    // The reader is a plain function pointer, so the lambda cannot capture the counter and reaches
    // it through a static pointer. That pointer is valid only while this test runs.
    static int* counter;
    counter = &reads;
    jet_room_set_outlet_reader([](int16_t db, const loc_roomtype* r, const loc_devicetype* dev, jet_outlettype* o) {
        ++*counter;
        return jettest::testOutletReader(db, r, dev, o);
    });
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
    EXPECT_EQ(reads, 1);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(device(0).jets[j].done, 1) << j;
        // Exact equality is right here, because the four jets of a centred device in a square room
        // have the same 4 m run.
        EXPECT_EQ(device(0).jets[j].v_zone, device(0).jets[0].v_zone) << j;
        EXPECT_EQ(device(0).jets[j].v_wall, device(0).jets[0].v_wall) << j;
        EXPECT_NEAR(device(0).jets[j].reach, 4.0f, 1e-5f);
    }
}

TEST_F(JetRoom, TheOutletDataGiveTheDevicesJetCount)
{
    // Placed with four jets, the outlet data blow two.
    room_release(&room_);
    boxRoom(&room_, 8.0f, 8.0f, 3.0f);
    room_.supply_temp = 14.0f;
    add(ceilingDevice(1, "XAB-1", 0.0, 0.0, 1.0, 0.0, 4));
    jet_room_set_outlet_reader([](int16_t db, const loc_roomtype* r, const loc_devicetype* dev, jet_outlettype* o) {
        const int rc = jettest::testOutletReader(db, r, dev, o);
        // Set after the call, so that the test reader's own count cannot overwrite it.
        o->jet_count = 2;
        return rc;
    });
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
    EXPECT_EQ(device(0).jet_kind, 3);
    EXPECT_EQ(device(0).jet_count, 2);
    EXPECT_EQ(device(0).jets[1].done, 1);
    EXPECT_EQ(device(0).jets[2].done, 0);
}

TEST_F(JetRoom, BadDeviceListsLeaveNoNaN)
{
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0) << "no device";
    EXPECT_EQ(room_.result[0], 0.0f);
    room_.supply_temp = 14.0f;
    add(ceilingDevice(1, "XAB-1", -3000.0, 0.0, 1.0, 0.0, 7));   // more jets than a device has
    add(ceilingDevice(2, "XAB-1", 0.0, 1000.0, 0.0, 0.0));       // no direction
    add(ceilingDevice(3, "XAB-1", 20000.0, 0.0, -1.0, 0.0));     // outside the room
    add(ceilingDevice(4, "XAB-1", -4000.0, -2000.0, 1.0, 0.0, 5)); // to all sides
    add(ceilingDevice(5, "XAB-1", 2000.0, -2000.0, 0.0, -1.0));  // a valid one
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
    for (float r : room_.result)
        EXPECT_TRUE(std::isfinite(r));
    for (const auto& list : room_.zone_max)
        for (const auto& e : list)
            EXPECT_TRUE(std::isfinite(e.velocity) && std::isfinite(e.dt) && std::isfinite(e.isothermal));
    // This walks the whole jets array rather than jet_count, so slots beyond the count must hold
    // finite numbers too.
    for (int32_t k = 0; k < room_.devices.count; ++k)
        for (const jet_type& jet : device(k).jets)
            EXPECT_TRUE(std::isfinite(jet.v_zone) && std::isfinite(jet.v_wall) && std::isfinite(jet.v_floor) &&
                        std::isfinite(jet.reach));
    // Indexes start at 0 and ids at 1: device(4) is the one added with id 5.
    EXPECT_EQ(device(4).jets[0].done, 1) << "the valid device is simulated";
    EXPECT_EQ(device(1).jets[0].done, 0) << "a device without direction is not";
    EXPECT_EQ(device(1).jets[0].placed, 0);
    EXPECT_GT(room_.result[0], 0.0f);
}

TEST_F(JetRoom, HiddenNozzleDevicesAreNotComputed)
{
    loc_devicetype nozzle = ceilingDevice(1, "NOZ-1", 0.0, 0.0, 1.0, 0.0);
    nozzle.category = 70;
    nozzle.hidden = 1;
    add(nozzle);
    EXPECT_EQ(jet_device_simulate_room(0, nullptr, &room_, 0), -4);
    device(0).hidden = 0;
    EXPECT_EQ(jet_device_simulate_room(0, nullptr, &room_, 0), -1) << "no nozzle coefficients";
    // From here on the fake view answers the request for nozzle coefficients, which failed in the
    // call before.
    jettest::views().nozzleAnswer = 0;
    jettest::views().jetValuePerVelocity = 1.0;
    EXPECT_EQ(jet_device_simulate_room(0, nullptr, &room_, 0), 0);
    // One simulation after three calls: the two refused calls returned before reaching it.
    EXPECT_EQ(jettest::views().nozzleSimulations, 1);
    // The fake divides jetValuePerVelocity by the velocity: 1 / 0.2 = 5 and 1 / 0.25 = 4.
    EXPECT_FLOAT_EQ(room_.result[0], 5.0f) << "jet value at the design velocity 0.2";
    EXPECT_FLOAT_EQ(room_.result[1], 4.0f) << "and at 0.25";
}

} // namespace
