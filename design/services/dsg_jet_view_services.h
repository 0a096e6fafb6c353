// What the room jet simulation and the air-device symbols use of the design
// views: the room's walls, the mount of a category and the jets of the
// engineering view's nozzle devices. The module links the views' versions
// (or, until they exist, ones that fail), the tests link fakes.
#pragma once

#include <stdint.h>

#include "room/loc_room.h"

#ifdef __cplusplus
extern "C" {
#endif

// The horizontal distance (mm) from a point (mm) along a direction to the
// first wall of the room: 0, or -1 with *distance 0.
int room_wall_crossing(const loc_roomtype* room, const double point[3], const double direction[3], double* distance);
// The group of a category, which is the mount of its devices: 0 ceiling, 10
// wall, 20 floor; -1 for a category not in the table.
int16_t layout_category_group(int16_t category);
// The jet coefficients of a nozzle device's code: 0, or -1 when missing.
int jet_nozzle_coeffs(const char* code);
// The jets of a nozzle device computed into its jet records: 0, or -1.
int jet_device_simulate(loc_devicetype* device);
// The jet value of a device jet at a distance; 0 when none.
double jet_value_at(const jet_type* jet, double distance);

#ifdef __cplusplus
}
#endif
