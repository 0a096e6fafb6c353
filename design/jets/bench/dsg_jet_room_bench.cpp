// The room simulation on grids of four-way ceiling devices 3 m apart in a
// box room: with identical jets sharing their results, and with devices at
// slightly different heights, so that every jet is computed.
#include "dsg_jet_room_bench.h"

#include <chrono>
#include <cstdio>

#include "entry/dsg_state.h"
#include "jets/jet_room.h"
#include "jets/tests/jet_fake_views.h"

namespace dsg_jet_room_bench_detail {

using RoomClock = std::chrono::steady_clock;

double roomSeconds(RoomClock::time_point from)
{
    return std::chrono::duration<double>(RoomClock::now() - from).count();
}

// A grid of devices; with sharing off every device hangs 1 mm lower than
// the one before, so that no two jets are alike.
void gridRoom(loc_roomtype* room, int rows, int columns, bool alike)
{
    jettest::boxRoom(room, 3.0f * columns, 3.0f * rows, 3.0f);
    room->supply_temp = 16.0f;
    int16_t id = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            loc_devicetype d = jettest::ceilingDevice(id++, "XAB-1", (c + 0.5) * 3000.0 - columns * 1500.0,
                                                      (r + 0.5) * 3000.0 - rows * 1500.0, 1.0, 0.0, 4);
            d.qv = 60.0f;
            if (!alike)
                d.position[2] -= id;
            gwarray_append(&room->devices, &d);
        }
    }
}

// The placement step alone: start points and placement of every jet.
void placeAll(loc_roomtype* room)
{
    loc_devicetype* devices = static_cast<loc_devicetype*>(room->devices.items);
    jet_device_index_build(&room->devices);
    for (int32_t k = 0; k < room->devices.count; ++k)
        for (int j = 0; j < devices[k].jet_count && j < LOC_JETS; ++j)
            jet_start_point(&devices[k], j, 0.0, devices[k].jets[j].start, devices[k].jets[j].dir, 0, nullptr,
                            nullptr);
    for (int32_t k = 0; k < room->devices.count; ++k)
        for (int j = 0; j < devices[k].jet_count && j < LOC_JETS; ++j)
            jet_room_place(room, &devices[k], j, &room->devices);
    jet_device_index_drop();
}

} // namespace dsg_jet_room_bench_detail

void dsg_jet_room_bench(void)
{
    using namespace dsg_jet_room_bench_detail;
    jet_room_set_outlet_reader(jettest::testOutletReader);
    jettest::useBoxViews();
    dsg_st.kconf = -1.0f;
    dsg_st.layout.ivl = 1;
    dsg_st.layout.iih = 2.8f;
    std::printf("\nroom simulation (four-way ceiling devices 3 m apart)\n");
    std::printf("devices  grid   sharing  ms/room  us/device  placement share\n");
    const int grids[][2] = {{1, 1}, {4, 5}, {10, 10}, {20, 20}};
    for (const auto& g : grids) {
        for (int share = 1; share >= 0; --share) {
            loc_roomtype room;
            gridRoom(&room, g[0], g[1], share != 0);
            const int n = room.devices.count;
            const int reps = n >= 100 ? 2 : 10;
            jet_room_simulate(0, nullptr, &room);  // one-time searches and caches first
            RoomClock::time_point t0 = RoomClock::now();
            for (int r = 0; r < reps; ++r)
                jet_room_simulate(0, nullptr, &room);
            const double total = roomSeconds(t0) / reps;
            t0 = RoomClock::now();
            for (int r = 0; r < reps; ++r)
                placeAll(&room);
            const double place = roomSeconds(t0) / reps;
            std::printf("%7d  %2dx%-2d  %-7s  %7.1f  %9.1f  %14.1f%%\n", n, g[0], g[1], share ? "yes" : "no",
                        total * 1e3, total * 1e6 / n, 100.0 * place / total);
            room_release(&room);
        }
    }
    jet_room_set_outlet_reader(nullptr);
}
