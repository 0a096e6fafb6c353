// The 3-D jet fan of a nozzle device: rays spread from the jet's start
// point over its spread angle, cut at the walls, carrying the computed path
// (distance along the ray, height), drawn as short streaks. Millimetres.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "room/loc_room.h"

struct qd_handle_type;

enum {
    JET_FAN_POINTS = 500,            // points of one ray at most
    JET_FAN_OBJECT = 6,              // high word of the fan's drawing object id
};

// One ray of the fan: its length, its ring point and unit direction.
typedef struct jet_raytype {
    double length;
    double start[3];
    double dir[3];
} jet_raytype;

#ifdef __cplusplus
extern "C" {
#endif

// The rays (into a list of jet_raytype, emptied first) of the fan round
// start: every 5 degrees over the spread angle phi about dir (a full turn
// when phi is within 1 degree of it), each from its ring point at the
// distance w and of the given length. Their count, or -1 for fewer than two
// (or a list of another item size).
int jet_rays_build(const double start[3], const double dir[3], double w, double phi, double length, gwarray* rays);
// Cuts each ray at the first wall it meets; a ray that meets none (its ring
// point outside the room, pointing away) gets length 0.
void jet_rays_clip(const loc_roomtype* room, gwarray* rays);
// The points of a ray for a path of n (distance, height) pairs: the ring
// point at height z0, then the path's points from the second on within the
// ray's length; at most JET_FAN_POINTS. Their count.
int jet_ray_points(const jet_raytype* ray, const double (*path)[2], int n, double z0, double (*out)[3]);
// The fan of jet 0 of the device for its path (a list of
// jet_nozzlepointtype) as one drawing object (id of JET_FAN_OBJECT and the
// device id, flags 126): the object's id, or -1 when the path or the fan
// gives nothing to draw.
int32_t jet_model_build(qd_handle_type* qd, const loc_roomtype* room, const loc_devicetype* device,
                        const gwarray* path);

#ifdef __cplusplus
}
#endif
