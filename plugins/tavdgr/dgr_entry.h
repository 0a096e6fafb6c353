// TavDgr's exported entries: the method entry of the method-library protocol
// and the diagram with a throw axis.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// Exported as "_ombr_entry@4". 0 done; -1, -3, -19995 or -19998 (see
// dgr_state.h).
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block);
// Exported as "_dpl02_diagram@12": the diagram of the block's product with
// up to 102 (airflow, throw length) pairs of throwtable (816 bytes).
extern "C" int16_t WINAPI dpl02_diagram(ombr_methoddatatype* block, const float* throwtable, int16_t pairs);

// Loads the state's product; a MEZ product without MEZ data is read as QUN
// (with a block, the method entry, the two products that only MEZ has are
// left out and the adjustment is prepared again for QUN).
int16_t dgr_load_with_retry(ombr_methoddatatype* block);
