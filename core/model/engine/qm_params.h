// The model's formula parameter set: rebuilding it with the parameters' defaults, and finding
// parameters and public variables by name.
#pragma once

#include "base/kestrum_api.h"
#include "model/engine/qm_model.h"

// Table row 0; the set rebuilt as parameters (with their defaults), variables (0) and "$D".
// 0, or -2 when memory ran out (the set is then empty).
KESTRUM_CAPI int qm_model_set_param_defaults(pyrrin_datatype* m);
// Index in the parameter set of the parameter with exactly this name; with withPublic also the
// public variables (after the parameters). -1 when none.
KESTRUM_CAPI int qm_find_param(const pyrrin_datatype* m, const char* name, int withPublic);
// The description of parameter index, or null.
KESTRUM_CAPI const qm_paramdesc* qm_paramdesc_at(const pyrrin_datatype* m, int index);
KESTRUM_CAPI const qm_variable* qm_variable_at(const pyrrin_datatype* m, int index);
