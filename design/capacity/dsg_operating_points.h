// The operating points a beam row's case part stores after a design: the
// pressures and sound of one or two chambers, or the normal, boost and
// minimum operation of a series beam.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Computes the operating points of the row's device for the case part
// (case_flag 0 cooling, else heating) from the quantities the calculation
// modes fix. Only computed quantities are written: the airflows and
// pressures a mode takes as given stay as the design values hold them, so
// a second build reads the same inputs. The results of a calculation that
// fails are cleared. 0, or -1 when a calculation failed.
int16_t dsg_store_operating_points(ombr_methoddatatype* block, dsg_devicetype* row, const dsg_valuestype* values,
                                   int16_t case_flag);

// The first chamber's operating point at the design values' airflow, for a
// mode that takes the airflow as given: its measuring pressure into
// chamber1 and its total pressure into oppressure1, the pressures the coil
// is rated at. 0, or -1 when the point cannot be computed (the values keep
// theirs).
int16_t dsg_first_chamber_point(dsg_valuestype* values, const dsg_userlimitstype* limits, int16_t devices);

// The boost state the design values' flow data are loaded with, as the
// design dialogs load them: the values' state for a beam whose product can
// boost, -1 (no boost tag) for any other device.
int16_t dsg_flowdata_boost(const dsg_valuestype* values);

// The minimum operation of a series beam (the WUK damper at its operation
// mode 0 position, the boost path shut) through the row's minimum-position
// opening at the static pressure: the damper's airflow per device and its
// least total pressure. An opening given below 0.05 is shut: no airflow,
// 0. 0, or -1 when a calculation failed.
int dsg_series_min_point(const ombr_methoddatatype* block, float aq, float opening, float dpst, float* qv, float* dp);
