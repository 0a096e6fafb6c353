// The room of an engineering-view page as models of the drawing: its box
// with the occupied zone, the ceiling grid of accessories, the dimension
// lines and the floor rulers.
#pragma once

#include "geometry/kernel/gm_model.h"
#include "room/loc_room.h"

// Which room edges a view shows dimensions and rulers of.
enum {
    ENGVIEW_EDGES_BOTH = 0,
    ENGVIEW_EDGES_WIDTH = 1,  // seen along y: only the width
    ENGVIEW_EDGES_LENGTH = 2, // seen along x: only the length
};
int engview_view_edges(const double viewdir[3]);

// The models (mm, origin at the floor centre) the drawing objects hold.
void engview_room_box_model(const loc_roomtype* room, gm_model* m);
// Grid lines of the accessories' ceiling; false without accessory.
bool engview_room_grid_model(const loc_roomtype* room, gm_model* m);
void engview_room_dims_model(const loc_roomtype* room, int edges, gm_model* m);
void engview_floor_ruler_model(const loc_roomtype* room, int edges, gm_model* m);
// A dimension line from p to q with end ticks and its length text of
// height x.
void engview_dimension(gm_model* m, const gm_point* p, const gm_point* q, double x, double value_m);
// A ruler from p to q with ticks of length e every metre (305 mm in US
// units), twice as long every fifth.
void engview_ruler(gm_model* m, const gm_point* p, const gm_point* q, double e);
