// Kept at its earlier include path for programs built outside this tree
// (the peer benchmarks include "geometry/gm_model.h"); the header is kernel/gm_model.h.
#pragma once

#include "geometry/kernel/gm_model.h"
