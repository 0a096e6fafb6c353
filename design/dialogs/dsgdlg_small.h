// The small design dialogs: Optimize (211, 212) asks which variable an
// optimisation may change, Perforated ceiling (231, 232) edits a beam's
// perforated ceiling and its supply device, Move Rows (223) sets the
// distance of a row or column to its neighbour, the Location dialog (260)
// shows the room preview large, and Swap panels (261) exchanges two panels.
// Each works on a copy and gives it back only at OK.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Variables an optimisation may change (flags), and the resource choice.
enum {
    DSGDLG_OPT_AIRFLOW = 0x1,
    DSGDLG_OPT_SUPPLY_TEMP = 0x2,
    DSGDLG_OPT_INLET_TEMP = 0x4,
    DSGDLG_OPT_MASSFLOW = 0x8,
    DSGDLG_OPT_FOUR = 0x10,   // resource 211 with the two water variables, else 212
};

// The chosen variable (1 airflow, 2 airflow temperature, 3 inlet water
// temperature, 4 water mass flow): 0 after OK, -1 otherwise. The last
// choice is offered again while it is allowed.
int dsgdlg_optimize_dlg(HWND parent, int flags, int* variable);
// Forgets the remembered choice, as when the module is loaded.
void dsgdlg_optimize_forget(void);

enum {
    DSGDLG_CEILING_DISTANCE = 0x1,   // a distance to the beam applies
    DSGDLG_CEILING_SIDE = 0x2,       // side of the beam allowed
    DSGDLG_CEILING_END = 0x4,        // end of the beam allowed
};

#pragma pack(push, 1)
// A beam's perforated ceiling and its supply device (SI units, mm for the
// hole and the distances).
typedef struct dsgdlg_ceilingtype {
    int16_t in_use;
    float height;                    // m
    float highest;                   // m, the largest allowed height
    float hole;                      // mm
    float free_area;                 // fraction, 0.25 to 0.5
    uint8_t with_supply;             // not 0: the dialog with the supply device
    char supply_code[31];            // empty: none
    uint8_t options;                 // DSGDLG_CEILING_ bits
    uint8_t reserved;
    float side_range[2];             // mm
    float end_range[2];              // mm
    int16_t position;                // 0 side of the beam, 1 end of the beam
    float distance;                  // mm
} dsgdlg_ceilingtype;
#pragma pack(pop)
static_assert(sizeof(dsgdlg_ceilingtype) == 74, "perforated ceiling record");

int dsgdlg_perforated_ceiling_dlg(HWND parent, dsgdlg_ceilingtype* ceiling);

// The boundary in front of row (or column) index of count n, the offset
// list (mm), rows (not 0) or columns, forward, the current distance and
// the distance to the next thing (m) and the clearance (mm): 0 after OK
// with the offset changed, -1 otherwise.
int dsgdlg_move_rows_dlg(HWND parent, int16_t count, int16_t index, int16_t* offsets, int rows, int forward,
                         float distance, float following, float clearance);

// The room preview large, in the location view mode while it is open.
int dsgdlg_location_dlg(HWND parent, dsgdlg_statetype* state);

// Exchanges the picked panel (group, index) with the one entered: 0 after
// OK with the layout changed, -1 otherwise.
int layout_swap_panels_dlg(HWND parent, int16_t group, int16_t index, dsg_layouttype* layout);
// Among the layout's panels, exchanges the group and index of the two
// panels: 0, or -1 when either is missing.
int layout_swap_panels(dsg_layouttype* layout, int16_t group, int16_t index, int16_t new_group, int16_t new_index);
