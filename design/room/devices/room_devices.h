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

// Result codes of room_devices_calc (declared with room_device_aq_calc and
// room_devices_place among the view services).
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
// panel with the default accessory symbol; other types are left as they are.
void room_panel_device_set(int type, loc_devicetype* device);
// The symbol model of the accessory products the layout places in slots
// (exhaust panels): the empty name, which reads the default symbol of the
// device's own product family.
void dsg_default_accessory(char* destination);
// 0 when the water mass flow of the capacity result (of one device; of
// panels every section's) lies within the product's water flow limits
// (dsg_beam_data_read) widened by 0.0005 kg/s and, for panels whose
// product gives a maximum water pressure drop (kPa, at least 0.05), the
// result's pressure drop does not exceed it by more than 0.05 kPa; else -1.
int room_device_range_check(const dsg_capacitytype* result, const dsg_userlimitstype* limits);

// The accessory builders: each makes an accessory device of the main device
// (id main_count + its id, family "MEZ", accessory 1) into out.
// Beside it: category 10 with the accessory's code and parameters, its
// position, axes across or along the room, its symbol's outlet data and
// airflow.
void room_accessory_beside(const loc_roomtype* room, const loc_devicetype* main, const char* code,
                           const qa_propar* pairs, int16_t pair_count, loc_devicetype* out);
// As beside, at the point at the room's accessory height.
void room_accessory_at_point(const loc_roomtype* room, const loc_devicetype* main, const char* code,
                             const qa_propar* pairs, int16_t pair_count, const layout_placetype* point,
                             loc_devicetype* out);
// An added length of the design's product ("L" 300 or 150 mm) taking the AQ
// share of the airflow per main device (l/s).
void room_accessory_length_add(const loc_roomtype* room, const loc_devicetype* main, float airflow, float aqpos,
                               loc_devicetype* out);
// An added radial jet (category 50) at the ceiling with the AQ share and
// its throw values.
void room_accessory_jet_add(const loc_roomtype* room, const loc_devicetype* main, float airflow, float aqpos,
                            loc_devicetype* out);
// The previous accessory moved to the main device.
void room_accessory_copy(const loc_roomtype* room, const loc_devicetype* previous, const loc_devicetype* main,
                         loc_devicetype* out);
