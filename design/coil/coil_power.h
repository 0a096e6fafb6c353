// Coil power models: how much heat a coil exchanges with the room air for
// the state of a calculation record (the curve model of beams and panels,
// the formula model), the secondary element and the water-side heat.
#pragma once

#include <stdint.h>

#include "coil/coil_types.h"

enum {
    COIL_HEATING_PASSES = 100,       // passes of the heating air-rise iteration
};

// Cooling: air - mean water temperature; heating and changeover: mean water
// temperature - air; any other case 0.
double coil_temperature_difference(int16_t opcase, double inlet, double outlet, double air);
// Heat the water carries (W): cooling (outlet - inlet) x cp x m, heating and
// changeover cp x m x (inlet - outlet), other cases 0.
double coil_water_heat(int16_t opcase, double cp, double massflow, double inlet, double outlet);
// The curve power of a beam (W). In heating the air rise at the coil is
// iterated; when it has not settled after 100 passes the power is 0 and the
// record is marked unsettled (with an information box on interactive calls).
double coil_beam_power(int16_t opcase, coil_calctype* rec);
// The curve power of a radiant panel (W) over the effective area of the
// design record's parameters "L" and "W"; 0 for a temperature difference of
// 0 or below.
double coil_panel_power(int16_t opcase, coil_calctype* rec);
// The formula power per metre (W/m); 0 for a temperature difference of 0 or
// below.
double coil_formula_power(const coil_calctype* rec);
// One state of the record: water-side heat, mean water temperature, both
// temperature differences, the airflow through the coil (with the formula
// model also the relative airflow and the water velocity) and the coil
// power. The custom nozzle flag scales the induction by the chosen custom
// nozzle's pitch.
void coil_evaluate(int16_t opcase, int nozzle, coil_calctype* rec);
// Power of the secondary element between the temperatures (W); 0 below a
// temperature difference of 0.
double coil_secondary_power(int16_t opcase, double inlet, double outlet, const coil_calctype* rec);
