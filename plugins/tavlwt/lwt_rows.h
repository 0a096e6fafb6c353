// The rows of the sound power table: from the airflow and pressure lists of
// the product, or stepping through round LpA values on its curves, or over
// fixed airflows and pressures of a pressure-range product.
#pragma once

#include <stdint.h>

// Pressure shown in the total-pressure column for a static pressure.
float lwt_shown_pressure(float airflow, float staticpressure);
// Builds the rows into the table record (at most LWT_MAX_ROWS); their count.
int16_t lwt_table_rows(void);
