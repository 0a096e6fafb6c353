// Closed outlines filled with polyfaces.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

class CGmPointArray;

// Appends polyfaces that fill the closed outline of the points (the last point is dropped when it
// repeats the first): three points give one triangle with every edge in pen; more are split in their
// own plane into faces that fan from their first corners, the outline's edges in pen and the dividing
// edges in 99. -1 with
// nothing appended for fewer than three points or an outline that cannot be split; -2 when memory
// runs out.
KESTRUM_API int gm_pline_fill_faces(const CGmPointArray& points, gm_model* target, uint16_t pen);
