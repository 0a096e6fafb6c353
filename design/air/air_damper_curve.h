// Airflow on the fixed damper curve of a flow data (the curve through its
// adjustment point with the flow data's exponent) at a pressure.
#pragma once

#include "records/qpca_flowdata.h"

// From a static pressure and from a total pressure; 0 with the message to
// the design record's window when the flow data has no such curve.
float air_damper_qv_by_dpst(const qpca_flowdatatype* fd, float dpst);
float air_damper_qv_by_dptot(const qpca_flowdatatype* fd, float dptot);
