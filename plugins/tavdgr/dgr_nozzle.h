// What the drawn product's beam row adds to the diagram: the custom nozzle
// items and text, and the normal and boost points of the boost pictures.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// The custom nozzle's items and text into the diagram state.
void dgr_nozzle_parameters(const ombr_methoddatatype* block);
// The operating point of boost picture 0 (normal) or 1 (boost) from the
// product's beam row; -1 without boost limits or a row.
int16_t dgr_boost_point(const ombr_methoddatatype* block, int16_t picture);
