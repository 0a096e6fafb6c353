// Evaluation of a model: compiling its formulas, calculating its variables, pens and elements,
// placing elements by position vectors and coordinate planes, and turning them by rotated
// coordinate systems.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/kestrum_api.h"
#include "model/engine/qm_model.h"

// What one calculation collects: failed elements by id, failed variables as -(index + 1), and
// a text for each (the variable's name, or "Error in field formula").
struct qm_error_lists {
    std::vector<int32_t> ids;
    std::vector<std::wstring> texts;
};

// 0, -1 a variable formula failed, -2 an element failed, -3 both. lists may be null.
KESTRUM_CAPI int qm_model_precompile(HWND owner, pyrrin_datatype* m, qm_error_lists* lists);
// 0, or -2 when anything was recorded and -3 when a variable failed.
KESTRUM_CAPI int qm_model_calculate(HWND owner, pyrrin_datatype* m, qm_error_lists* lists);
// The placement pass and the turning by rotated coordinate systems after the calculation.
KESTRUM_CAPI int qm_model_update_elements(pyrrin_datatype* m);
// Compiles and computes the variables without elements: 0 or -1.
KESTRUM_CAPI int qm_model_calc_variables(pyrrin_datatype* m);
// The row of the table whose list-kind-1 parameters match their current values best.
KESTRUM_CAPI int16_t qm_model_table_row(const pyrrin_datatype* m);
// Hands the display settings down to every loaded sub-model, recursively.
KESTRUM_CAPI void qm_model_pass_settings(pyrrin_datatype* m);
// Places the elements by position vectors and coordinate planes, then turns them by rotated
// coordinate systems.
KESTRUM_CAPI void qm_model_place_elements(pyrrin_datatype* m);
KESTRUM_CAPI void qm_model_turn_elements(pyrrin_datatype* m);
// The whole recalculation behind qm_update: 0 or -3.
KESTRUM_CAPI int qm_model_update(pyrrin_datatype* m);
