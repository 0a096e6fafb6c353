// The design core's beam calculations as the beam design dialogs call them,
// reached through one record of routines so that a test can put its own
// answers behind the dialogs. The defaults are the design core's routines;
// the custom nozzles and the person dialog are not part of the module yet,
// so their defaults fail.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// What the flow data of a point are loaded for: the calculation modes (the
// second -1 without a second chamber's data), the boost state ($C tag, -1
// none), the second flow value ($E tag), the related product's code (empty:
// the product's own) and the user limits.
typedef struct dsgdlg_flowkeytype {
    int16_t mode, mode2;
    int16_t boost;
    float extra;
    const char* code;
    const dsg_userlimitstype* limits;
} dsgdlg_flowkeytype;

typedef struct dsgdlg_beamcallstype {
    // Loads the flow data for the key and solves the operating point of one
    // device: the mode's given quantities go in, the others (airflow l/s,
    // AQ position, opening, total pressure drop and chamber static
    // pressure, Pa) come out. 0, or -1 when the load or the point fails.
    int (*point)(const dsgdlg_flowkeytype* key, float* airflow, float* aqpos, float* opening, float* dp, float* pst);
    // Sound of one device at the airflow and total pressure drop: 0 with
    // LpA, NR and NC, or -1.
    int (*sound)(float airflow, float dp, float* lpa, float* nr, float* nc);
    // The capacity of one device (the design core's beam_capacity_calc).
    int16_t (*capacity)(int16_t opcase, const dsg_valuestype* values, const dsg_layouttype* layout, double t_room,
                        double t_device, double rh, double length, double width, double height,
                        dsg_capacitytype* result);
    // The step search of an optimisation (beam_design_row_check).
    int16_t (*row_check)(const dsg_roomdatatype* room, const dsg_layouttype* layout,
                         const dsg_userlimitstype* limits, dsg_valuestype* values, float* capacity, int16_t kind);
    // The per-device airflow range (l/s) by the beam's length; a coil
    // device's by its nozzles at the values' setting.
    void (*device_range)(const dsg_valuestype* values, const dsg_userlimitstype* limits, float* lowest,
                         float* highest);
    // The airflow range (l/s) of a row of count devices.
    void (*row_range)(const dsg_valuestype* values, int16_t count, const dsg_userlimitstype* limits, float* lowest,
                      float* highest);
    // Splits the total airflow at the AQ position into the nozzle and the
    // AQ airflow, the product's parameters tagged with the key's boost state
    // and second flow value and the opening: 0, or -1.
    int (*split)(const dsgdlg_flowkeytype* key, float opening, float aqpos, float total, float* nozzle, float* aq);
    // The total and the AQ airflow of a nozzle airflow at the AQ position,
    // tagged as the split.
    int (*unsplit)(const dsgdlg_flowkeytype* key, float opening, float aqpos, float nozzle, float* total, float* aq);
    // The beam's AQ opening: 1 with its position limits, else 0.
    int (*aq_limits)(float* lowest, float* highest);
    // The coil state of the parameters: 0 none, 3 heating element, else a
    // water coil.
    int (*coil_state)(void);
    // Water mass flow per device min, max, inlet water temperature min,
    // max and the maximum capacity per metre of the case.
    void (*beam_data)(const dsg_userlimitstype* limits, int16_t opcase, float* data);
    // 1 when the product has chamber-pressure data.
    int (*chamber_pressure)(void);
    // -1 when the room and the air leaving the device lie outside the
    // product's recommended range for the case, else 0.
    int (*row_limits)(float room, float device);
    // Loads the custom nozzle table: 0, or -1.
    int (*nozzle_table)(void);
    // The nozzle for the per-device airflow and pressure; 0 or -1 with the
    // table's text for the failure (80 characters).
    int (*nozzle_search)(float airflow, float pressure, wchar_t* text);
    // Makes the nozzle the last search chose the design's product (its
    // code and parameters): the count of its nozzles (0 for a standard
    // nozzle), or -1 when the search chose none.
    int (*nozzle_choose)(void);
    // The person dialog on the state's person record: 0 after OK, or -1.
    int (*person_dlg)(HWND parent, dsg_persontype* person, int standing);
    // The AQ position at which one device carries the airflow at the total
    // pressure drop and opening: 0, or -1 when there is none.
    int (*aq_for_airflow)(float airflow, float dp, float opening, float* aqpos);
    // The outlet water temperatures (degC) the row's devices reach between
    // the water mass flows per device (kg/s) in the room of the case.
    void (*outlet_range)(const dsg_roomdatatype* room, const dsg_valuestype* values, int16_t opcase,
                         const dsg_layouttype* layout, float flow_a, float flow_b, float* out1, float* out2);
    // The chosen custom or standard nozzle as the title names it; empty
    // without one.
    void (*nozzle_text)(wchar_t* text, size_t size);
    // 1 when the product has the data of a perforated ceiling below it
    // (technical attribute 1315), else 0.
    int (*ceiling_data)(void);
    // The per-device airflow limits (l/s) at the AQ position and opening;
    // flags are the case's user-limit flags.
    void (*limits)(const dsg_userlimitstype* limits, int16_t flags, float aqpos, float opening, float* lowest,
                   float* highest);
    // The per-device airflow limits (l/s) of a nozzle-chamber beam at its
    // opening; flags as above.
    void (*chamber_limits)(const dsg_userlimitstype* limits, int16_t flags, float opening, float* lowest,
                           float* highest);
    // The chamber static pressure pair (Pa) of a nozzle-chamber beam: 0, or
    // -1 when the product has none.
    int (*chamber_pressures)(float* lowest, float* highest);
    // 0 when the nozzle airflow per device (l/s) is enough for a
    // nozzle-chamber beam at the induction class (0 off, 1 mid, 2 max),
    // else -1.
    int (*nozzle_minimum)(int16_t induction, float airflow);
} dsgdlg_beamcallstype;

extern dsgdlg_beamcallstype dsgdlg_beam_calls;
// Puts the design core's routines back.
void dsgdlg_beam_calls_reset(void);
