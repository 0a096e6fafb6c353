// The opening diagram of a beam with an adjustable opening and two chambers:
// the airflow at the operating pressure over the opening position.
#pragma once

#include <windows.h>

enum { DGR_OPENING_POSITIONS = 101 };

// Positions from minimum to maximum in steps of 1 (at most 101) and the
// step of the x grid.
int dgr_opening_positions(float minimum, float maximum, float* step);
void dgr_draw_opening_diagram(HDC dc);
