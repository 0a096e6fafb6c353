// The rooms the page tests and the benchmark draw in: their common height
// and occupied zone, and the page-sequence room, a 6 x 4 x 2.7 m office
// with two main devices, an accessory at 2.5 m and a few jet results, seen
// from above at a slant.
#pragma once

#include "entry/dsg_state.h"
#include "room/loc_room.h"

namespace engviewtest {

// A room of the given floor under a 2.7 m ceiling, its occupied zone 1.8 m
// high and 0.5 m clear of the walls.
inline void set_room_size(loc_roomtype& room, float length, float width)
{
    room.length = length;
    room.width = width;
    room.height = 2.7f;
    room.zone_height = 1.8f;
    room.zone_wall_distance = 0.5f;
}

inline void set_page_room()
{
    loc_roomtype& room = dsg_st.locroom;
    set_room_size(room, 6.0f, 4.0f);
    room.accessory_kind = 1;
    room.accessory_height = 2.5f;
    room.main_count = 2;
    room.jet_results[2][0] = 0.4f;
    room.jet_results[0][0] = 0.2f;
    dsg_st.panel_value = 30.0f;
    dsg_st.viewdir[0] = 1.0;
    dsg_st.viewdir[1] = -0.5;
    dsg_st.viewdir[2] = 0.4;
}

} // namespace engviewtest
