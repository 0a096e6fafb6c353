// One-digit rounding of the airflow and pressure limits of flow data: the
// builders round the ranges they compute to one significant digit.
#pragma once

#include "tavqtd_api.h"

// Down to one significant digit (1,234 becomes 1,200), with an allowance of
// 0.01 for values just below a step (999 becomes 1,000); below 1 gives 1.
TAVQTD_INTERNAL float qpca_round_down_1digit(float value);
// Up to one significant digit (47.5 becomes 50), with the same allowance
// (101 becomes 100); no lower bound (0 stays 0).
TAVQTD_INTERNAL float qpca_round_up_1digit(float value);
