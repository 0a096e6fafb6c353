// What the two panel design dialogs (209, and 210 with supply and exhaust
// air) do by the same code: the embedded room page, the water limits and
// fields with the water mode switch, the capacity call with the serial
// group messages, the panel count and water pressure checks, the
// installation kind and the panel warnings.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_PANEL_INLET_ID = 103,
    DSGDLG_PANEL_MASSFLOW_ID = 105,
    DSGDLG_PANEL_OUTLET_ID = 107,
    DSGDLG_PANEL_MAX_COUNT = 50,
    DSGDLG_PANEL_OUTLET_MODE_ID = 321,
    DSGDLG_PANEL_MASSFLOW_MODE_ID = 322,
    DSGDLG_PANEL_CEILING_ID = 333,
    DSGDLG_PANEL_EXPOSED_ID = 334,
};

// What both panel dialogs keep while one of them is open; cleared by the
// opener.
typedef struct dsgdlg_panelcommontype {
    dsgdlg_statetype* state;
    float massflow_min, massflow_max;   // kg/s per parallel group
    float inlet_min, inlet_max;         // degC
    float capacity_limit;               // the water limits' fifth value, not used here
    uint8_t install_kind;               // 0 ceiling integration, 1 exposed
    int busy;
} dsgdlg_panelcommontype;

extern dsgdlg_panelcommontype dsgdlg_panel_common;

// Clears the record, keeps the state and reads the water limits of the
// product for the case (no user limits).
void dsgdlg_panel_common_open(dsgdlg_statetype* state);

// The room page: labels, the state's room shown, and the check that takes
// it back (0, or the refused field with its range as the status error),
// moving the installation height with a new room height.
void dsgdlg_panel_room_labels(HWND dialog);
void dsgdlg_panel_room_fill(HWND dialog);
int dsgdlg_panel_room_check(HWND dialog, int report);

// Inlet water temperature (103) and the given water field, outlet (107) or
// total mass flow (105) for the groups in parallel: 0 or the refused field.
int dsgdlg_panel_check_water(HWND dialog, int groups, int report);
// Installation height (108): 0 or 108.
int dsgdlg_panel_check_height(HWND dialog, int report);
// The water fields at opening: temperatures, mass flow, both radio pairs and
// the coefficient check box (its id).
void dsgdlg_panel_show_water(HWND dialog, int coefficient_id);
// The water mode radios were switched (the new mode stored): the value of
// the new input computed from the old one for the groups in parallel.
void dsgdlg_panel_water_switch(HWND dialog, int groups);
// The given water field: 105 when the mass flow is given, else 107.
int dsgdlg_panel_water_field(const dsgdlg_statetype* state);

// The capacity of the design into a cleared result: 0; the water field to
// focus after a serial group out of the mass flow range (status error); or
// -1 after any other failure (message box).
int dsgdlg_panel_capacity(HWND dialog, dsg_capacitytype* result);
// More than 50 panels: status error and -1; else 0.
int dsgdlg_panel_count_check(HWND dialog, int panels);
// The water pressure drop (Pa) above the product's maximum by more than
// 0.05 kPa: status error and -1; else 0.
int dsgdlg_panel_pressure_check(HWND dialog, float dp);

// The installation kind from the installation height, with its radio.
void dsgdlg_panel_install_kind_init(HWND dialog);
// Radio 333 or 334: the kind and the installation height that goes with it.
void dsgdlg_panel_install_kind_command(HWND dialog, int id);
// The warnings of a capacity result: no top insulation, laminar flow.
void dsgdlg_panel_warnings(HWND dialog, const dsg_capacitytype* result);
// The text of the coefficient check box and its tooltip (created, owned by
// the caller).
HWND dsgdlg_panel_coefficient_tooltip(HWND dialog, int coefficient_id);
// The title of the design data group (52) for the case.
void dsgdlg_panel_case_title(HWND dialog);
