// The jet tables under the data of an engineering-view page: the throw
// table of a displacement device, the room's velocity list and the table
// of maximum jet velocities. Each draws from y between the two x values
// with the page metrics of engview_values and returns its number of rows.
#pragma once

#include <windows.h>

#include "room/loc_room.h"

enum {
    ENGVIEW_MAXV_PERSON = 1,     // a "vop" column of the person's velocity
    ENGVIEW_MAXV_ISOTHERMAL = 2, // the isothermal row
    ENGVIEW_MAXV_DT = 4,         // the temperature-difference row
    ENGVIEW_MAXV_AQ = 8,         // the AQ row
    ENGVIEW_MAXV_LONG = 16,      // long labels instead of symbols
    ENGVIEW_MAXV_AQ_COLUMN = 32, // with the AQ row: a "v1@bq" column
};

int engview_throw_table(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right);
int engview_velocity_list(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right);
int engview_max_velocities(HDC dc, const loc_roomtype* room, int y, int x_left, int x_right, int flags);
