// Kept at its earlier include path for programs built outside this tree
// (the peer benchmarks include "geometry/tests/gm_dxf_frame.h"); the header is dxf/tests/gm_dxf_frame.h.
#pragma once

#include "geometry/dxf/tests/gm_dxf_frame.h"
