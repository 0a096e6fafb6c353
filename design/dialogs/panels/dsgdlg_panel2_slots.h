// The slot count and duct connection combos of the panel dialog with supply
// and exhaust air (210): filled from the shown side's product parameters
// "S" and "D", the choice written back into the parameters and the code.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "valuelist/calc_valuelist.h"

enum {
    DSGDLG_PANEL2_SLOT_COUNT_ID = 303,
    DSGDLG_PANEL2_DUCT_ID = 304,
};

// The duct diameters ("D") the product of a full code offers; slots, when
// not null, is the value of "S" the choice depends on. The item count;
// reached through a pointer so that a test can put its own list behind it.
extern int16_t (*dsgdlg_panel2_diameters)(const char* code, const char* slots, calc_valuelisttype* list);
// Puts the catalogue reading back.
void dsgdlg_panel2_diameters_reset(void);

// Fills combo 303 (1 to 4, when the panels have slots) and combo 304 (the
// diameters of the side's product) and selects the side's values.
void dsgdlg_panel2_fill_slots(HWND dialog, int side, int slots);
// The chosen slot count and diameter become the side's parameters "S"
// ("S" or "E" and the count) and "D" and the second and third part of its
// code; the parameter text is rebuilt. 0; -1 when a part did not fit the code.
int dsgdlg_panel2_slot_params(HWND dialog, int side, int slots);
