// Kept at its earlier include path for programs built outside this tree
// (the peer benchmarks include "geometry/gm_polymodel_xy.h"); the header is polygon/gm_polymodel_xy.h.
#pragma once

#include "geometry/polygon/gm_polymodel_xy.h"
