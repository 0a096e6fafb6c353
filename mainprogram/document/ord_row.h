// One order row: its life, deep copies, parameter text, sub-product list,
// resets and its one-line text.
#pragma once

#include <stddef.h>

#include "ord_types.h"

// Heap texts of rows alive now (parameter texts); a leak shows as a count
// that does not return to where it was.
long ord_text_live_count();

void ord_row_init(ord_rowtype* row);
void ord_row_release(ord_rowtype* row);
void ord_row_clear(ord_rowtype* row);
// Deep copy; the target's own heap data is released first, also when it
// shares its pointers with the source.
int ord_row_copy(ord_rowtype* target, const ord_rowtype* source);

void ord_row_set_partext(ord_rowtype* row, const char* text);
void ord_row_append_partext(ord_rowtype* row, const char* text);
void ord_row_set_module_bits(ord_rowtype* row, int16_t bits);

void ord_row_add_subproduct(ord_rowtype* row, int32_t id);
void ord_row_remove_subproduct(ord_rowtype* row, int32_t id);
// The first row of the array listing the old identifier lists the new one
// instead; that row's own identifier, or 0.
int32_t ord_rows_replace_subproduct(gwarray* rows, int32_t oldId, int32_t newId);

void ord_row_clear_numbers(ord_rowtype* row);
void ord_row_reset_merge(ord_rowtype* row);
void ord_row_reset_copy(ord_rowtype* row);

// The one-line text of a row; mode 2 adds the IN parameter.
void ord_row_text(const ord_rowtype* row, int mode, wchar_t* out, size_t size);
