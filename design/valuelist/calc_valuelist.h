// Value lists: the choices of a product parameter (or of the caller's own)
// offered in combo boxes, built from a catalogue product record, and the
// routines that fill combo boxes from them and read the choice back.
#pragma once

#include <windows.h>

#include <stdint.h>

struct qfnc_paramstype;
struct qpcptype;

enum {
    CALC_VALUELIST_MAX = 40,
    CALC_VALUELIST_NAME_SIZE = 201,   // wide characters
    CALC_VALUELIST_CODE_SIZE = 11,
};

// Parallel arrays of at most 40 items.
typedef struct calc_valuelisttype {
    wchar_t names[CALC_VALUELIST_MAX][CALC_VALUELIST_NAME_SIZE];
    char codes[CALC_VALUELIST_MAX][CALC_VALUELIST_CODE_SIZE];
    int32_t data[CALC_VALUELIST_MAX];
    int16_t count;
} calc_valuelisttype;

// A range of numbers: from, to, step.
typedef struct calc_rangetype {
    int16_t from, to, step;
} calc_rangetype;

// The values of the product's parameter of that name (those whose
// condition holds for params when conditions is set). The item count.
int16_t calc_value_list_build(const qpcptype* product, const char* name, int16_t conditions,
                              const qfnc_paramstype* params, calc_valuelisttype* list);
// calc_value_list_build without conditions.
int16_t calc_value_list_read(const qpcptype* product, const char* name, calc_valuelisttype* list);
// Appends an item named by a language text (default text when missing).
void calc_value_list_add(calc_valuelisttype* list, int32_t textnumber, const char* deftext, const char* code,
                         int32_t data);
// Removes the first item of the code (any case): the later codes and names
// move down, the data array stays as it is.
void calc_value_list_remove(const char* code, calc_valuelisttype* list);
// The smallest and largest value of the parameter's list and its step: 0,
// or -1 for an empty list or a code that is neither "N" nor a number.
int calc_value_list_range(const qpcptype* product, const char* name, int16_t conditions,
                          const qfnc_paramstype* params, calc_rangetype* range);
void calc_range_set(calc_rangetype* range, int16_t from, int16_t to, int16_t step);

// Combo boxes of a dialog.
void calc_combo_fill_range(HWND dlg, int id, const calc_rangetype* range, int16_t factor);
int16_t calc_combo_get_short(HWND dlg, int id);
void calc_combo_set_short(HWND dlg, int id, int16_t value);
void calc_combo_fill_list(HWND dlg, int id, const calc_valuelisttype* list);
void calc_combo_fill_list_codes(HWND dlg, int id, const calc_valuelisttype* list);
void calc_combo_get_code(HWND dlg, int id, char* code, const calc_valuelisttype* list);
void calc_combo_select_code(HWND dlg, int id, const char* code, const calc_valuelisttype* list);
// The prefix form compares the first n characters (n below 0: whole codes).
void calc_combo_select_prefix(HWND dlg, int id, const char* code, int n, const calc_valuelisttype* list);

// Level classes of a percentage: 2 above 74, 1 above 24, else 0; and back.
int16_t calc_level_class(float v);
int16_t calc_level_value(int16_t i);
