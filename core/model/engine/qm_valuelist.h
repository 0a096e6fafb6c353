// Parameter value lists: stepping a parameter to its next or previous allowed value, comparing
// values, the symbol alphabet, and reading comma-separated text lists.
#pragma once

#include "base/kestrum_api.h"
#include "formula/qfncparams.h"
#include "model/engine/qm_model.h"

// Most items of a text list, and the longest item read.
constexpr int QM_TEXT_LIST_MAX = 5000;
constexpr int QM_TEXT_ITEM_MAX = 99;

// The entry takes the next / previous allowed value of the description: 0, or -1 when there is none.
KESTRUM_CAPI int qm_param_step_next(qfncparam_type* entry, const qm_paramdesc* desc);
KESTRUM_CAPI int qm_param_step_prev(qfncparam_type* entry, const qm_paramdesc* desc);
// kind 1: text comparison of the first 3 characters; else item - current, 0 within 0.01.
KESTRUM_CAPI double qm_value_compare(const qm_value4* item, const qm_value4* current, int kind);
// The entry's value as a 4-byte value: an f32, or the first 3 characters of its symbol.
KESTRUM_CAPI void qm_value_current(const qfncparam_type* entry, qm_value4* out);
// Neighbours in the alphabet "0" to "9", "A" to "Z".
KESTRUM_CAPI char qm_symbol_next(char c);
KESTRUM_CAPI char qm_symbol_prev(char c);
// Field index of a delimited text into out (at most size - 1 characters): the position after the
// field, or null with out empty.
KESTRUM_CAPI const char* qm_text_field(char* out, const char* text, char delimiter, int index, int size);
// Empties the list of qm_value4 items, then appends the items of a comma-separated text (kind 1
// symbols, else numbers). 0, or -2 when memory ran out (the items so far stay).
KESTRUM_CAPI int qm_value_list_from_text(qdarray* list, int kind, const char* text);
