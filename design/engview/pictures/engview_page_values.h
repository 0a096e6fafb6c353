// The sound and pressure values of an engineering-view page (into
// engview_values): 0, or -1 when the flow data are missing or the
// operating point lies outside them.
#pragma once

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"
#include "room/loc_room.h"

int engview_values_air(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
int engview_values_panel(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
