// The square rule of rectangle askings: with Shift held, the rectangle's far corner is moved so that
// both edges from the base are as long as the longer one.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_point.h"

// Projects *point on the two edge lines through base (along dir1 and dir2) and moves it to base
// plus L times the unit vector from base towards each projection, L the longer of the two
// distances: a square (a rhombus for oblique directions) in the point's quadrant. An edge whose
// projection falls on the base runs along its direction as given; a zero direction leaves *point
// unchanged and gives -1, else 0.
KESTRUM_CAPI int qd_square_constraint(const gm_point* base, const gm_point* dir1, const gm_point* dir2,
                                      gm_point* point);
