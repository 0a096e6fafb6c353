// The operating point the diagram marks: read from the block's record,
// settled against the product's data (a default airflow at the target LpA,
// the pressure of the curve type, the damper position), rated, and written
// back.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

void dgr_read_operating_point(dsg_operatingpointtype* record);
void dgr_write_operating_point(ombr_methoddatatype* block);
// Settles airflow, pressure and positions on the loaded model and rates the
// operating point.
void dgr_default_operating_point(void);
// Airflow in [minimum, maximum] at which the LpA reaches the target LpA.
float dgr_airflow_for_lpa(void);
// As dgr_airflow_for_lpa, the damper position first moved to the row nearest
// the points' median coefficient.
float dgr_airflow_for_lpa_qew(void);
// Median of the distinct pressure coefficients dp / qv^2 of the model's
// points (at most 20 kept); 0 after a bad point (told to the user).
float dgr_median_coefficient(void);
