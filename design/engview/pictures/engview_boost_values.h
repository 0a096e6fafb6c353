// Boost mode (the variable-airflow beams with a boost path): the page values
// of the positions Min, Normal and Boost (the design values' positions 0, 1
// and 2). Each is 0, or -1 when the flow data are missing, the position's
// airflow cannot be divided between the nozzles and the boost path, or the
// sound fails.
#pragma once

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"
#include "room/loc_room.h"

// The minimum airflow with the WUK damper at its smallest opening, or at the
// design's setting when the state's WUK switch is set.
int engview_values_min(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
// The normal airflow with the boost path at its lowest setting.
int engview_values_normal(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
// The normal and boost airflow with the WUK damper at the design's setting.
int engview_values_boost(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
// Whether the position (0 Min, 1 Normal, 2 Boost) has an operating point:
// 1, or 0 for the Min position of a design without a minimum airflow, which
// neither the page values nor the capacity calculation compute.
int engview_position_has_point(const dsg_valuestype* values, int position);
// The values of the position (0 Min, 1 Normal, 2 Boost); -1 for any other.
int engview_values_at_position(const ombr_methoddatatype* block, const dsg_valuestype* values,
                               const loc_roomtype* room, int position);
