// The operating point the diagram marks: read from the block's record,
// settled against the product's data (a default airflow at the target LpA,
// the pressure of the curve type, the damper position), rated, and written
// back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ombr_methoddata.h"

// Where the diagram keeps its values in the block's operating-point record.
enum : size_t {
    DGR_OP_FAMILY = offsetof(dsg_operatingpointtype, dampercode),
    DGR_OP_AIRFLOW_SET = offsetof(dsg_operatingpointtype, airflowflag),
    DGR_OP_AIRFLOW = offsetof(dsg_operatingpointtype, airflow),
    DGR_OP_PRESSURE_SET = offsetof(dsg_operatingpointtype, pressureflaga),
    DGR_OP_PRESSURE = offsetof(dsg_operatingpointtype, pressurea),
    DGR_OP_TOTAL_SET = offsetof(dsg_operatingpointtype, pressureflagb),
    DGR_OP_TOTAL = offsetof(dsg_operatingpointtype, pressureb),
    DGR_OP_DAMPER_SET = offsetof(dsg_operatingpointtype, damperflag),
    DGR_OP_DAMPER = offsetof(dsg_operatingpointtype, damper),
    DGR_OP_ADJUSTMENT = offsetof(dsg_operatingpointtype, aqposition),
    DGR_OP_BOOST = offsetof(dsg_operatingpointtype, operatingflag),
    DGR_OP_DIAGRAM_KIND = offsetof(dsg_operatingpointtype, outvalue),
};
static_assert(DGR_OP_FAMILY == 31 && DGR_OP_AIRFLOW_SET == 37 && DGR_OP_AIRFLOW == 39 && DGR_OP_PRESSURE_SET == 43 &&
                  DGR_OP_PRESSURE == 45 && DGR_OP_TOTAL_SET == 49 && DGR_OP_TOTAL == 51 && DGR_OP_DAMPER_SET == 55 &&
                  DGR_OP_DAMPER == 57 && DGR_OP_ADJUSTMENT == 61 && DGR_OP_BOOST == 65 && DGR_OP_DIAGRAM_KIND == 67,
              "the operating-point record's layout");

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
