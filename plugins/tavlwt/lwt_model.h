// The table plug-in's form of the curve model: the first point set without
// the duct-size correction, sound of the reference curves interpolated in
// the airflow, and the damper position at an operating point.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"

void lwtdp_load(const qpca_flowdatatype* fd);
// Sound power at (q, p); 0 or the negative codes of the common model.
int16_t lwtdp_lw(float q, float p, float lw[QPCA_BANDS]);
// The model's airflow limits, or 0 and 1 when not loaded; 0.
int16_t lwtdp_airflow_range(float* minimum, float* maximum);
// Damper position at which a damper-table product passes p at q: 0 inside
// the table, 1 above its first row, -1 below its last, -4 bad q or p, -5 no
// usable rows; 0 with position 0 for other curve types.
int16_t lwtdp_position_at(float q, float p, float* position);
