// The export drivers behind the CAD export popup: MagiCAD and Revit through
// the drop entries of TavMagi, the Bentley and IDA exports of TavDsg, and
// the product facts the popup asks of them.
#pragma once

#include <windows.h>

#include "model/engine/qm_api.h"
#include "ombr_methoddata.h"

// Commands 604 (revit 0) and 607 (revit 1): 0 when the export was called,
// -1 otherwise. TavMagi stays bound for the run once both entries are found;
// a module lacking one is forgotten ("Not compatible MagiDrop module").
int cadexp_magidrop(HWND owner, int revit);
// The same for given method data of a product of the given kind, with the
// model's Revit family flag.
int cadexp_magidrop_block(HWND owner, int revit, const ombr_methoddatatype* block, int kind, int rfa);
// Frees TavMagi (program end, and the tests' own modules).
void cadexp_magidrop_release();

// Command 603: 0; -1 without method data or a configured product; -2 when
// TavDsg lacks the entry.
int cadexp_bentley(HWND owner);
// Command 606: the export's result; -1 without method data; -2 when TavDsg
// lacks the entry or the product has no flow-pattern method.
int cadexp_ida(HWND owner);
// The same for given method data (copied; its method number is set).
int cadexp_ida_block(HWND owner, const ombr_methoddatatype* block);
// The current product's Revit family flag: 0 when its model cannot be named
// or loaded; else its parameter "RFA" at the defaults, or 1 without one.
int cadexp_model_rfa();
// The flag of a loaded model (its parameters reset to their defaults); 0
// without a model.
int cadexp_model_rfa_of(qm_handle model);
// The TavDsg method between 101 and 199 among the product's methods (the
// last wins); 0 when none or the description database cannot be opened.
int cadexp_dsg_flowpattern_method(const char* code);
// Whether TavDsg offers the Bentley export for the configured product: 0
// when it lacks the entry or there is no product.
int cadexp_bentley_available();
