// Polygons for the rest of the library: point arrays, polygon tests and common regions in XY,
// plane-face builders and polygon models in the plan view.
#pragma once

#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"
