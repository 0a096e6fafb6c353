// The LpA-over-airflow diagram: the sound of the product at a few fixed
// pressures as LpA curves over the airflow, on linear axes.
#pragma once

#include <windows.h>

enum { DGR_LPA_CURVES = 4, DGR_LPA_STEPS = 100 };

void dgr_draw_lpa_airflow_diagram(HDC dc);
// Moves labels (page heights, any order) apart: sorted by height, the lower
// of two neighbours closer than 25 units moves down one unit a round, for at
// most 100 rounds. Returns the rounds taken.
int dgr_spread_labels(int* heights, int count);
