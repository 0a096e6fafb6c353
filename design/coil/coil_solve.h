// The water side of a coil: a record set up for an operating case and
// brought to balance (water heat = coil power) by bisection, with an
// optional secondary element before the coil and the water regime
// correction of cooling. Every solver returns 0 solved, -1 bad case or
// data, -2 no solution within 200 halvings (or a power model that could
// not settle), -3 at or below the lower limit, -4 at or above the upper.
#pragma once

#include <stdint.h>

#include "coil/coil_types.h"

enum { COIL_SOLVE_PASSES = 200 };

// Sets the record up for the case from the coil data (temperatures degC,
// humidity %, primary airflow l/s per device). 0, or -1 for a bad case or
// missing case data (also a formula model without pipe diameter or
// reference airflow).
int coil_calc_setup(int16_t opcase, int16_t boost, double t_room, double t_device, double t_supply, double rh,
                    double primary_qv, const coil_techdatatype* entry, coil_calctype* rec);
// Mode 0: first = mass flow (kg/s), second = inlet; mode 1: first = inlet,
// second = outlet. Airflows in m3/s per metre, length in m. Ends with the
// primary-air capacity on success.
int coil_solve(int16_t opcase, int16_t mode, double first, double second, double airflow, double total_airflow,
               double length, coil_calctype* rec);
int coil_solve_outlet(int16_t opcase, double massflow, double inlet, coil_calctype* rec);
int coil_solve_flow(int16_t opcase, double inlet, double outlet, coil_calctype* rec);
// The mass flow for the record's inlet and outlet.
int coil_bisect_flow(int16_t opcase, coil_calctype* rec);
// The outlet for the record's mass flow and inlet.
int coil_bisect_outlet(int16_t opcase, coil_calctype* rec);
int coil_secondary_flow(int16_t opcase, double* massflow, double inlet, double outlet, coil_calctype* rec);
int coil_secondary_outlet(int16_t opcase, double massflow, double inlet, double* outlet, coil_calctype* rec);
