// What the design core uses of the design dialogs. The module links their
// real implementations (or, until they exist, ones that answer "not
// available": every dialog cancelled); the tests link fakes.
#pragma once

#include <stdint.h>

#include "entry/dsg_method.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

// The quick selection by a preset: 1 when a selection was copied into the
// block, 999 when cancelled.
int16_t qsel_beams_dlg(ombr_methoddatatype* block, const dsg_qselpresettype* preset);
// The quick selection of device kind 5: 1 or 999 as qsel_beams_dlg.
int16_t qsel_dlg_320(ombr_methoddatatype* block);
// Item sizes of the two result arrays the module makes at load for the
// quick selections to fill.
int32_t qsel_beams_result_size(void);
int32_t qsel_320_result_size(void);

// The two result arrays, made by the module at load and freed at unload.
extern gwarray qsel_beams_results;
extern gwarray qsel_320_results;
