// The room jet simulation: every jet of every device placed in the design
// room (start point, direction, reach, side distances, opposite jets and
// parallel devices), then measured, shared between identical jets and
// reduced to the room's throws, zone lists and head velocity.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "jet/jet_model.h"
#include "jet/jet_outlet_data.h"
#include "room/loc_room.h"

struct qd_handle_type;

// Reads a device's outlet data into the outlet record: 0, or -1.
typedef int (*jet_outlet_reader)(int16_t database, const loc_roomtype* room, const loc_devicetype* device,
                                 jet_outlettype* outlet);

// The reader the simulation uses; null brings back jet_outlet_fill.
void jet_room_set_outlet_reader(jet_outlet_reader reader);

// The whole simulation of the room; 0.
int jet_room_simulate(int16_t database, qd_handle_type* qd, loc_roomtype* room);
// The jets' shortest throw of the last simulation: the smallest positive
// path length (m) after which a jet had dropped from its start height and
// left the ceiling; 0 when no jet did.
double jet_room_shortest_drop(void);
// Copies the room's zone lists into the jet and AQ result tables the
// engineering-view pages show, and its four throws (main devices at the
// design velocity and at 0.25 m/s, accessories at the design velocity, the
// main devices' lowest jet end) into jet_max.
void jet_room_table_results(loc_roomtype* room);
// Where jet j of the device starts (mm) and where it points; the given
// angle is in degrees, the two angles out in radians. 0.
int jet_start_point(const loc_devicetype* device, int j, double angle, double start[3], double dir[3],
                    int second_half, double* angle1, double* angle2);
// Reach, side distances, opposite jets and parallel devices of jet j (0 to
// 3) of a device of the list; 0, -1 for a jet index outside them or a jet
// without direction (left unplaced with reach 0).
int jet_room_place(const loc_roomtype* room, loc_devicetype* device, int j, const gwarray* devices);
// The nearest other device whose position lies on the line (within 10 mm)
// ahead of the point; with a back direction only one with a jet pointing
// that way, whose start is then the found point. 0 found, -1 none.
int jet_find_opposite(const gwarray* devices, int16_t own_id, const double point[3], const double dir[3],
                      const double* back, const char* family, double found[3]);
// Devices whose position lies within 10 mm of the line.
int jet_count_on_line(const gwarray* devices, const double point[3], const double dir[3]);
// The jets of device k: 0, -1 (no outlet data, a degenerate space) or -4
// (a hidden nozzle device).
int jet_device_simulate_room(int16_t database, qd_handle_type* qd, loc_roomtype* room, int k);

// An index of the list's devices by position for the opposite and parallel
// searches, used while it is built for that list and the list stays
// unchanged (the room simulation builds it for its placement step and drops
// it after).
void jet_device_index_build(const gwarray* devices);
void jet_device_index_drop(void);

// Inserts a value into a two-entry zone list kept largest first: 1 taken,
// 0 refused (below 0.002 or within 0.02 of an entry).
int jet_zone_insert(loc_zonevaluetype list[2], const loc_zonevaluetype* value);
