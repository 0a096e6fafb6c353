// The person in the room: figure sizes, and where the person stands and
// faces for the chosen placement (under the beam, beside it, or away from
// it) among the room's devices. Coordinates are the room's: mm, origin at
// the floor centre, x across the width, y along the length; the person
// stands on the floor.
#pragma once

#include <stdint.h>

#include <windows.h>

#include "ombr_methoddata.h"
#include "room/loc_room.h"

enum {
    PERSON_HEIGHT = 1780,     // mm: every figure is built this tall
    ROOM_PERSON_DIALOG = 241, // "Person properties"
};

// Figure sizes (mm) for a height: each the height / 1160 times the base
// size, truncated.
typedef struct person_dimstype {
    int32_t head, torso, width, depth, legs, leg_radius, arm_radius, arm_length;
} person_dimstype;

void person_dims(int32_t height, person_dimstype* dims);
// 1 when p lies nearer to the room centre than q: |p.x| < |q.x|, or the x
// equal within 0.1 and |p.y| < |q.y|.
int person_pos_nearer(const double p[3], const double q[3]);
// The position and facing direction for the person record's placement
// (1 under, 2 and 3 beside, 4 away from the beam): 0; -1 for placement 0,
// a placement above 4 or a room without main devices (outputs zero).
int person_pos_calc(const loc_roomtype* room, const dsg_layouttype* layout, const dsg_persontype* person,
                    double position[3], double direction[3]);
// Half-way to the wall the device's direction a points at (along x when the
// device's x axis runs along x, else along y); with turning allowed a wall
// nearer than 1,000 mm sends the person to the other wall and a is
// reversed. The distance to the wall is returned, the position set.
double person_pos_to_wall(const loc_roomtype* room, const loc_devicetype* device, int allow_turning, double a[3],
                          double position[3]);
// The "Person properties" dialog on a copy of the record: the radio of
// 111 + placement is set and a click sets placement = id - 111. OK copies
// the copy back (the posture unchanged) and gives 0; cancel gives -1 and
// leaves the record.
int room3d_person_dlg(HWND parent, dsg_persontype* person, int flag);
// The coordinate (0 x, 1 y) of the first main device whose absolute
// coordinate is the smallest.
double person_coord_nearest(const loc_roomtype* room, int index);
