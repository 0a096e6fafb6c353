// The design views' room and nozzle-jet routines as the jet tests fake
// them, and the tests' rooms, devices, outlets and design state: the room is a box centred on the origin (x along its length, y
// along its width, z up from the floor, millimetres).
#pragma once

#include <cstring>

#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_room.h"
#include "room/loc_room.h"
#include "services/dsg_jet_view_services.h"

namespace jettest {

struct ViewFakes {
    int nozzleAnswer = -1;       // answer of jet_nozzle_coeffs
    int nozzleSimulations = 0;   // jet_device_simulate calls
    double jetValuePerVelocity = 0.0; // jet_value_at gives this / distance
};

// The fakes' record; a test resets it with views() = {}.
ViewFakes& views();
// Puts the box room's wall distance and the fake nozzle routines in place
// of the views' own (dsg_jet_views_set(nullptr) brings those back).
void useBoxViews();

// The fields of the design record the jet tests change, kept and set back.
class DesignStateGuard {
public:
    DesignStateGuard()
        : layout_(dsg_st.layout), flags_(dsg_st.layoutflags), viewmode_(dsg_st.viewmode),
          textheight_(dsg_st.textheight), kconf_(dsg_st.kconf)
    {
        std::memcpy(viewdir_, dsg_st.viewdir, sizeof viewdir_);
        std::memcpy(pens_, dsg_st.jetpens, sizeof pens_);
        // A design velocity of 0.2 m/s, measured above the occupied zone,
        // K-Conf computed, plain layout.
        dsg_st.layout.ivl = 1;
        dsg_st.layout.iih = 2.8f;
        dsg_st.layoutflags = 0;
        dsg_st.viewmode = 0;
        dsg_st.kconf = -1.0f;
        useBoxViews();
    }
    ~DesignStateGuard()
    {
        dsg_st.layout = layout_;
        dsg_st.layoutflags = flags_;
        dsg_st.viewmode = viewmode_;
        dsg_st.textheight = textheight_;
        dsg_st.kconf = kconf_;
        std::memcpy(dsg_st.viewdir, viewdir_, sizeof viewdir_);
        std::memcpy(dsg_st.jetpens, pens_, sizeof pens_);
        jet_room_set_outlet_reader(nullptr);
        dsg_jet_views_set(nullptr);
    }
    DesignStateGuard(const DesignStateGuard&) = delete;
    DesignStateGuard& operator=(const DesignStateGuard&) = delete;

private:
    dsg_layouttype layout_;
    int16_t flags_, viewmode_, textheight_;
    float kconf_;
    double viewdir_[3];
    int16_t pens_[3];
};

// A room of the given size with an empty device list (release with room_release).
inline void boxRoom(loc_roomtype* room, float length, float width, float height)
{
    room_init(room);
    room->length = length;
    room->width = width;
    room->height = height;
    room->zone_height = 1.8f;
    room->zone_wall_distance = 0.5f;
    room->air_temp = 24.0f;
    room->supply_temp = 16.0f;
    room->airflow = 100.0f;
    room->n_first = 100;
}

// A ceiling device at (x, y) mm and 2800 mm height blowing along dir.
inline loc_devicetype ceilingDevice(int16_t id, const char* code, double x, double y, double dx, double dy,
                                    int16_t jets = 1)
{
    loc_devicetype d;
    std::memset(&d, 0, sizeof d);
    d.id = id;
    d.category = 20;
    std::strncpy(d.code, code, sizeof d.code - 1);
    d.position[0] = x;
    d.position[1] = y;
    d.position[2] = 2800.0;
    d.direction[0] = dx;
    d.direction[1] = dy;
    d.up[2] = 1.0;
    d.jet_count = jets;
    d.symbol_flag = 1;
    d.qv = 30.0f;
    d.tlo_value = -999.0f;
    return d;
}

// The outlet of the tests: circular jets (kind 1; kind 3 for devices of
// more than one jet) of 0.01 m2 with the device's airflow, started where the
// placement put them.
inline int testOutletReader(int16_t, const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* o)
{
    jet_outlet_init(o);
    std::strncpy(o->code, device->code, sizeof o->code - 1);
    o->kind = device->jet_count > 1 ? 3 : 1;
    o->jet_count = device->jet_count > 0 ? device->jet_count : 1;
    o->qv_total = device->qv / 1000.0;
    o->supply_temp = room->supply_temp;
    o->room_temp = room->air_temp;
    o->install_h = device->position[2] / 1000.0;
    std::memcpy(o->position, device->position, sizeof o->position);
    for (int j = 0; j < LOC_JETS && j < JET_MAX_JETS; ++j) {
        o->area[j] = 0.01;
        o->d[j] = 0.1;
        o->c0[j] = 0.08;
        o->qv0[j] = o->qv_total / o->jet_count;
        for (int c = 0; c < 3; ++c)
            o->start[j][c] = device->jets[j].start[c] / 1000.0;
        o->sizes_mm[j] = 100.0f;
    }
    return 0;
}

} // namespace jettest
