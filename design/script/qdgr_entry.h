// The diagram entry of a product of the scripted calculation.
#pragma once

#include "script/tavspe_calc.h"

// Adds the working record's product to the qv-dp-LpA diagram; 0 or -1.
int tavspe_qdgr_add(const tavspe_worktype* w);
