// The air sides of the panel dialog with supply and exhaust air (210): the
// values of each side in the design values, the slot split of the supply
// panels, and the air-side calculation of one side for its calculation
// mode (airflow, total or static pressure drop given).
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_PANEL2_SUPPLY = 0,
    DSGDLG_PANEL2_EXHAUST = 1,
    DSGDLG_PANEL2_MODE_AIRFLOW = 0,
    DSGDLG_PANEL2_MODE_PRESSURE = 4,
    DSGDLG_PANEL2_MODE_STATIC = 7,
    DSGDLG_PANEL2_RANGE_ERROR = -134,   // the given pressure lies outside the side's range
};

// The design core's air routines of the sides, reached through one record
// so that a test can put its own answers behind the dialog.
typedef struct dsgdlg_panel2callstype {
    // The per-device airflow range (l/s) of the side's product.
    void (*range)(int side, float* lowest, float* highest);
    // Loads the side's flow data for the mode with its adjustment and
    // opening (-999: none): 0 or -1.
    int (*load)(int side, int16_t mode, float adjustment, float opening);
    // The operating point on the loaded flow data: the mode's given
    // quantity in, the others out (airflow l/s per device, total and static
    // pressure drop Pa): 0 or -1.
    int (*point)(float* airflow, float* dp, float* pst);
    // The sound pressure level (dB(A)) of one device on the loaded flow
    // data: 0 or -1.
    int (*sound)(float airflow, float dp, float* lpa);
} dsgdlg_panel2callstype;

extern dsgdlg_panel2callstype dsgdlg_panel2_calls;
// Puts the design core's routines back.
void dsgdlg_panel2_calls_reset(void);

// What dialog 210 keeps of its sides; cleared by the opener.
typedef struct dsgdlg_panel2sidestype {
    dsgdlg_statetype* state;
    int16_t static_available;     // the product has static pressure data
    float static_dp[2];           // Pa, per side; not kept in the design values
    int16_t shown_side;           // 0 supply, 1 exhaust
    int16_t has_adjustment[2];    // per side: the design value is not -999
    int16_t has_opening[2];
} dsgdlg_panel2sidestype;

extern dsgdlg_panel2sidestype dsgdlg_panel2_sides;

// The static pressure of each side given in mode 7, from its airflow, when
// the product has static pressure data.
void dsgdlg_panel2_static_at_open(void);

// The side's values in the design values and the layout.
uint8_t dsgdlg_panel2_mode(const dsgdlg_statetype* state, int side);
float dsgdlg_panel2_airflow(const dsgdlg_statetype* state, int side);
float dsgdlg_panel2_dp(const dsgdlg_statetype* state, int side);
float dsgdlg_panel2_adjustment(const dsgdlg_statetype* state, int side);
float dsgdlg_panel2_opening(const dsgdlg_statetype* state, int side);
void dsgdlg_panel2_set_mode(dsgdlg_statetype* state, int side, uint8_t mode);
void dsgdlg_panel2_set_airflow(dsgdlg_statetype* state, int side, float airflow);
void dsgdlg_panel2_set_dp(dsgdlg_statetype* state, int side, float dp);
void dsgdlg_panel2_set_adjustment(dsgdlg_statetype* state, int side, float value);
void dsgdlg_panel2_set_opening(dsgdlg_statetype* state, int side, float value);
int dsgdlg_panel2_devices(const dsgdlg_statetype* state, int side);

// The front slots chosen: the back slots (the maximum minus the front) and
// the slot side count, 1 when either is 0, else 2.
int dsgdlg_panel2_slot_split(int front, int maximum, int* back);
// Takes the front (or back, when back_chosen) slot count into the design
// values, the other becoming the rest of the maximum, and the slot side
// count into the state's search-code check: the slot side count.
int dsgdlg_panel2_take_slots(dsgdlg_statetype* state, int chosen, int back_chosen);

// The air side of one side for its mode (report above 0 puts the range
// errors in the status): 0; -1 when the flow data or the operating point
// failed; 101 with the airflow outside the devices' range; or -134 with the
// given pressure outside the side's range (no field to focus).
int dsgdlg_panel2_side_air(HWND dialog, int side, int report);
