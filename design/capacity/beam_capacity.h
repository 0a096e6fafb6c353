// The capacity calculation of one designed beam or panel for one operating
// case (0 cooling, 1 heating, 2 changeover heating) over the coil models:
// the normal, minimum and boost groups of a beam, the two halves of a
// two-sided beam and the hand-over of panels to the sectioned calculation.
#pragma once

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "coil/coil_types.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Result codes of the capacity calculation.
enum {
    BEAM_CAP_OK = 0,
    BEAM_CAP_FAILED = -1,            // data missing or no solution
    BEAM_CAP_NO_CONVERGENCE = -2,
    BEAM_CAP_AT_MIN_FLOW = -3,       // the values at the minimum water mass flow
    BEAM_CAP_AT_MAX_FLOW = -4,       // the values at the maximum water mass flow
};

// Temperatures degC, humidity %, room sizes m. The result is not cleared
// first except by the panel path; callers clear it.
int16_t beam_capacity_calc(int16_t opcase, const dsg_valuestype* values, const dsg_layouttype* layout,
                           double t_room, double t_device, double rh, double room_length, double room_width,
                           double room_height, dsg_capacitytype* result);
// The calculation for a design row's room data (the design record's case
// picks the cooling or heating entry); the result is cleared before and
// after any failure.
int16_t beam_capacity_of_row(const dsg_valuestype* values, const dsg_roomdatatype* room,
                             const dsg_layouttype* layout, dsg_capacitytype* result);
// The airflow through the nozzles (l/s, all devices) and the part through
// the AQ opening. 0, or -1 when the split fails.
int16_t beam_airflow_split(const dsg_valuestype* values, double* nozzle, double* second);
// Attribute 1315 (VOJ slope and offset) of the code's NEJ record: 1 when
// both are stored, else 0 with both outs 0. Cached by code and text.
int16_t beam_techdata_attr1315(int16_t handle, const char* code, const char* partext, float* slope,
                               float* offset);
void beam_techdata_attr1315_clear(void);

// One airflow case of a beam with the coil models: group 0 for index 0,
// group 1 for any other. Used by the sectioned panels for one panel.
int16_t beam_capacity_step(int16_t opcase, int16_t index, const dsg_valuestype* values,
                           const dsg_layouttype* layout, double t_room, double t_device, double rh,
                           double room_length, double room_width, double room_height, dsg_capacitytype* result);
// The spacing ratio of passive beams in the room: -1 when the layout cannot
// be placed, 0 when it places no device.
double beam_voj_spacing(const dsg_layouttype* layout, double room_length, double room_width);
// The coefficient K a VOJ setting gives a passive beam; 0 for none.
double beam_voj_factor(const dsg_valuestype* values, const dsg_layouttype* layout, double room_length,
                       double room_width);
// The water pressure drop of a beam coil for a mass flow (kg/s per device)
// over the active length (mm), with the secondary element; 0 without data
// (no message box: the capacity runs in batch paths too).
double beam_water_pressure_drop(double massflow, double length);
// The device count of the layout's first kind, at least 1.
int16_t beam_layout_devices(const dsg_layouttype* layout);
