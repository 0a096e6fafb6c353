// Recalculation of one engineering-view row after an edit: the design state
// of the row per operating case, the air side of the first and second
// chamber by the calculation mode, the minimum-airflow point, the
// installation check and the position reset.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

// The design state of the row for the method number (its remainder and the
// operating case, 100, 200 or 400): 1 when already built (the saved values
// are copied out), 0 when built now, -1 no database, no room or
// installation or an inactive case part, -3 a method number not in the
// table, else the preparation's failure code.
int16_t engview_design_state(ombr_methoddatatype* row, int16_t method, dsg_valuestype* values);
// Releases a state this caller built (result 0 of engview_design_state).
void engview_design_state_release(void);
// The operating case of a limit selector: 0 cooling 100, 1 heating 200,
// 2 changeover 400.
int16_t engview_case_method(const ombr_methoddatatype* row, int16_t selector);

// The row recalculation of the cases the descriptor's case flags name: 0 or
// the last failure code.
int16_t engview_row_recalc(ombr_methoddatatype* row, int16_t coil_kind, int16_t recalc_flags, gwarray* messages);

// The steps of one case, on a built state; 0 or -1.
int16_t engview_chamber_recalc(ombr_methoddatatype* row, dsg_valuestype* values, int chamber);
// The series beam (Zunt Pelmo): the design point by the first mode (0
// airflow, 3 total pressure, 8 static pressure), the boost point and the
// minimum point with their pressures and levels, and the measuring
// pressures; 0 or -1 (9340 under BQ1/BQ5 for a design point out of range).
int16_t engview_series_recalc(ombr_methoddatatype* row, dsg_valuestype* values);
int16_t engview_minimum_recalc(ombr_methoddatatype* row, dsg_valuestype* values, gwarray* messages);
int16_t engview_installation_check(ombr_methoddatatype* row, gwarray* messages);
int16_t engview_position_reset(ombr_methoddatatype* row);
