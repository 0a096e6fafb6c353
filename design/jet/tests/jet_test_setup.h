// Records the jet tests start from.
#pragma once

#include <cstring>

#include "jet/jet_model.h"

// A space of reach r and height h, everything else zero.
inline jet_spacetype jetTestSpace(double reach, double height)
{
    jet_spacetype sp;
    std::memset(&sp, 0, sizeof sp);
    sp.reach = reach;
    sp.height = height;
    return sp;
}

// One circular jet (kind 1) of 5 m/s from 0.01 m2 at height z, c0 0.08, in
// a cube room of side `room` at 24 degrees with supply air at `supply`.
inline void jetTestCircular(jet_spacetype* sp, jet_outlettype* o, double room, double z, double supply)
{
    *sp = jetTestSpace(room, room);
    sp->across = room;
    sp->occupied_height = 1.8;
    sp->room_temp = 24.0;
    sp->supply_temp = supply;
    sp->n_diff_w = 1;
    sp->n_diff_l = 1;
    std::memset(o, 0, sizeof *o);
    o->kind = 1;
    o->jet_count = 1;
    o->area[0] = 0.01;
    o->d[0] = 0.1;
    o->qv0[0] = 0.05;
    o->c0[0] = 0.08;
    o->k_circ = o->p1 = o->p2 = 1.0;
    o->supply_temp = supply;
    o->room_temp = 24.0;
    o->install_h = z;
    o->start[0][2] = z;
}
