// What the room jet simulation uses of the design views: the room's walls
// and the jets of the nozzle devices. The simulation calls them through a
// table, the views' own routines unless a program (the jet tests, the jet
// benchmark) puts a table of its own in their place.
#pragma once

#include <stdint.h>

#include "jets/jet_nozzle.h"
#include "room/loc_room.h"

#ifdef __cplusplus
extern "C" {
#endif

struct qd_handle_type;

typedef struct dsg_jet_viewstype {
    // The horizontal distance (mm) from a point (mm) along a direction to
    // the first wall of the room: 0, or -1 with *distance 0.
    int (*wall_distance)(const loc_roomtype* room, const double point[3], const double direction[3],
                         double* distance);
    // The coefficient sets of a nozzle device's product: 0, or -1.
    int (*nozzle_coeffs)(int16_t database, const loc_devicetype* device, jet_nozzlecoeffstype* coeffs);
    // The jet of a nozzle device into the room's velocity table and its fan
    // into the drawing (when given): 0, or -1.
    int (*nozzle_simulate)(qd_handle_type* qd, loc_roomtype* room, loc_devicetype* device,
                           const jet_nozzlecoeffstype* coeffs, double terminal_velocity);
    // The room's throw to a terminal velocity; 0 when none.
    double (*value_at)(const loc_roomtype* room, double velocity);
} dsg_jet_viewstype;

// The table in use.
const dsg_jet_viewstype* dsg_jet_views(void);
// Puts a table in place (kept by pointer); null brings back the views' own.
void dsg_jet_views_set(const dsg_jet_viewstype* views);
// The views' own wall distance: room_wall_crossing from the point through
// the point moved by the direction, on the outline of the room's length and
// width when the room has none set.
int dsg_room_wall_distance(const loc_roomtype* room, const double point[3], const double direction[3],
                           double* distance);

#ifdef __cplusplus
}
#endif
