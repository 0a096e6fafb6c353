// The devices of the design room for one picture: the room values of the
// operating case, the main devices placed by the layout with their
// positions, axes and capacity values, panel devices and the range check.
// Lengths of the room in metres, device positions in millimetres.
#pragma once

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "views/layout_place.h"

// Result codes of room_devices_calc (declared with room_device_aq_calc
// among the view services).
enum {
    ROOM_DEVICES_OK = 0,
    ROOM_DEVICES_FAILED = -1,        // no placement, or the capacity failed
    ROOM_DEVICES_REFUSED = -2,       // capacity refused, or the airflow out of range
    ROOM_DEVICES_TOO_HIGH = -3,      // the accessories sit above the devices
};

// Panel types of room_panel_device_set: the layout's panel kind plus one.
enum {
    ROOM_PANEL_SUPPLY = 1,
    ROOM_PANEL_EXHAUST = 2,
};

// The device's axes for the orientation clock hour (3 o'clock along the
// room length, 12 towards -x; other hours count as 3) by its category; reverse
// turns the blow direction of devices blowing sideways.
void room_device_axes(int16_t orientation, int reverse, loc_devicetype* device);
// Positions the device at the placement (x along the length, y across the
// width, m from the room corner) at height (m) and sets its axes from the
// placement's first direction.
void room_device_move(const layout_placetype* placement, double length, double width, double height, int reverse,
                      loc_devicetype* device);
// 1 when both have the same code and each pair of axes is parallel or
// antiparallel within 10 degrees, else 0.
int room_devices_alike(const loc_devicetype* a, const loc_devicetype* b);
// Supply panels lose their jets and airflow and take the design's supply
// panel; exhaust panels also their adjustment values and take the exhaust
// panel; other types are left as they are.
void room_panel_device_set(int type, loc_devicetype* device);
// 0 when the water mass flow of the capacity result (of one device; of
// panels every section's) lies within the product's water flow limits
// (dsg_beam_data_read) widened by 0.0005 kg/s, else -1.
int room_device_range_check(const dsg_capacitytype* result, const dsg_userlimitstype* limits);
