// Kept at its earlier include path for programs built outside this tree
// (the peer benchmarks include "geometry/gm_dxf.h"); the header is dxf/gm_dxf.h.
#pragma once

#include "geometry/dxf/gm_dxf.h"
