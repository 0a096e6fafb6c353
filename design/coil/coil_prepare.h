// Preparing a coil calculation record for a capacity calculation: the code
// and chamber pressure, the cached coil data set up for the case, the flags,
// the QEZ setting of the beam and the corrections of passive beams (room
// geometry, skirt, water regime).
#pragma once

#include <stdint.h>

#include "coil/coil_types.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// What the preparation needs of the device layout.
typedef struct coil_layouttype {
    const dsg_layouttype* layout;    // placed by the layout test
    int16_t devices;                 // first device count
    double install_height;           // m
    float altitude;                  // m above sea level
} coil_layouttype;

// The layout test of the room geometry factor: 1 when some placed device
// lies more than 1.5 beam widths from both end walls, 0 when none does, -1
// when the layout cannot be built. The design dialogs' `layout_fit_check`
// (coil_layout_fit_default); tests put their own layouts in its place.
extern int (*coil_layout_fit_check)(const dsg_layouttype* layout, double room_length, double room_width);
int coil_layout_fit_default(const dsg_layouttype* layout, double room_length, double room_width);

// The code whose coil data apply (code: 31 bytes) and the chamber pressure
// (Pa). Mode 1 lets a beam with a second chamber switch to it.
void coil_code_select(const dsg_valuestype* values, int16_t mode, char* code, double* chamber);
// Fills the zeroed record for the case. Temperatures degC, humidity %,
// airflow l/s (all devices), room sizes m. 0; -1 without coil data for the
// code or the case.
int coil_calc_prepare(int16_t handle, double t_room, double t_device, double t_supply, double rh, double primary_qv,
                      int16_t opcase, int16_t mode, const dsg_valuestype* values, const coil_layouttype* layout,
                      double room_length, double room_width, double room_height, double induction_factor,
                      coil_calctype* rec);
// Applies the QEZ setting of the beam to the record: the QEZ value and
// induction ratio of its curve block, or the coefficients of the QEZ table
// (rows of eight floats, sorted in place).
void coil_qez_tables_apply(const char* code, const dsg_valuestype* values, int16_t rows, float (*table)[8],
                           coil_calctype* rec);
// The room geometry factor of the design record's passive beam (attribute
// 3674): 1 without data.
double coil_room_geometry_factor(int16_t handle, const coil_layouttype* layout, double room_length,
                                 double room_width, double room_height);
// 1.2, 1.3 or 1.4 for a skirt "SK" of 100, 200 or 300, else 1.
double coil_sk_factor(const char* partext);
// Water regime data (attribute 3676): lower and upper mass flow and the
// factor; 0, 0 and 1 without data.
void coil_regime_read(int16_t handle, double* low, double* high, double* factor);
// Empties the one-entry caches of the room geometry and regime readers.
void coil_prepare_caches_clear(void);
