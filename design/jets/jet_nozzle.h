// The jets of the nozzle-field devices (categories 70 and 71): a jet that
// runs attached to its surface down to its lowest height and then on as a
// free jet, computed in steps from the product's coefficient sets; the
// throws to given terminal velocities go into the room's velocity table.
// Lengths in metres unless marked mm.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "room/loc_room.h"

struct qd_handle_type;

// The coefficient sets of a nozzle product: attribute 3610 (lengths in mm
// and the row switch), 3698 (nozzle spacings and diameter), 3699 (spread,
// decay, step and height values) and 3700 (lowest attached height in mm and
// the free jet's decay exponent).
typedef struct jet_nozzlecoeffstype {
    int16_t a[5];
    float c[4];
    float k[5];
    float e[2];
} jet_nozzlecoeffstype;

// What a path starts from: room and supply temperature (degrees C) and the
// device airflow (l/s).
typedef struct jet_nozzleinputtype {
    double room_temp, supply_temp, airflow;
} jet_nozzleinputtype;

// The state of one step.
typedef struct jet_nozzlestatetype {
    double x_b, z_b, x_t, z_t;
    double vo, v, vc, s, dT, ab;
    double uh0, uv0, uh, uv;
    double vf, dtf, sf;
    double v_end;
    double T, dT0;
    int16_t phase; // 1 attached, 2 free, 3 ended
    double kk1y, kk1z, kkc;
} jet_nozzlestatetype;

// One point of a path.
typedef struct jet_nozzlepointtype {
    double s, x_t, z_t, v;
    int16_t phase;
    double point[3];
    double dT, x_b, z_b, kk1y, kk1z, vc, kkc, vf, dtf, sf;
} jet_nozzlepointtype;

#ifdef __cplusplus
extern "C" {
#endif

// Fills missing 3698, 3699 and 3700 sets with their defaults (a set is
// missing when its count is 0); the 3610 set has none.
void jet_nozzle_defaults(jet_nozzlecoeffstype* coeffs, int has3698, int has3699, int has3700);
// Reads the four sets of the device's product: 0, or -1 (outputs left
// untouched) without attribute 3610, with a1 not above 0, or with a set the
// path formulas would divide by zero with (a5 not above 0, or a3 not above
// 0 with the row switch set).
int jet_nozzle_coeffs(int16_t database, const loc_devicetype* device, jet_nozzlecoeffstype* out);

// The spread sums over n + 1 nozzle rows and over n + 1 nozzle layers.
double jet_spread_rows(double a, double b, double c, int sw, double p, double e, int n);
double jet_spread_layers(double a, double b, double c, double dd, double h, int n);

// The path of one device into a list of jet_nozzlepointtype, run until the
// velocity falls to half the end velocity (under 0.1; else 0.05 m/s) or
// the jet passes 800 m, horizontally or along its path: 0; -1 for a list of another item size ("Application
// error in array-initialization" is shown), an airflow under 0.1 l/s or
// coefficients the formulas cannot take. Writes the trace when
// "DISPDEBUG.TXT" was found.
int jet_path_calc(const char* code, const jet_nozzleinputtype* input, const jet_nozzlecoeffstype* coeffs,
                  double end_velocity, gwarray* points);

// The table entry of a velocity from a path (see the source); 0, or -1 when
// no point of the path gives one.
int jet_velocity_point(const gwarray* points, double velocity, loc_velocitytype* entry);
// Merges an entry into the room's table: an entry of its velocity (within
// 0.01) takes the larger throw; a new velocity is appended while there is
// room. 0, or -1 for a full table.
int jet_velocity_merge(loc_roomtype* room, const loc_velocitytype* entry);
// Merges the path's entries for 0, 0.2, 0.25, 0.3 and the design terminal
// velocity (unless within 0.01 of 0.2 or 0.3).
void jet_velocity_points(loc_roomtype* room, const gwarray* points, double terminal_velocity);
// Removes trailing points slower than the limit.
void jet_path_trim(gwarray* points, double limit);
// The throw of the table entry of a velocity (within 0.01); 0 when none.
double jet_value_at(const loc_roomtype* room, double velocity);

// The path of a nozzle jet into points (a list of jet_nozzlepointtype):
// computed to 0.2 m/s, its velocity points merged into the room's table,
// trimmed to the terminal velocity, each point's point set to (x_t, 0,
// z_t). 0, or -1 when no path could be computed.
int jet_path_simulate(loc_roomtype* room, const char* code, const jet_nozzleinputtype* input,
                      const jet_nozzlecoeffstype* coeffs, double terminal_velocity, gwarray* points);
// The jet of a nozzle device placed in the room (its jet 0 started and
// placed): the path into the room's velocity table, its 3-D fan into the
// drawing (when given), the device stored back into the room's list. 0, or
// -1 when jet 0 has no outlet space.
int jet_device_simulate(qd_handle_type* qd, loc_roomtype* room, loc_devicetype* device,
                        const jet_nozzlecoeffstype* coeffs, double terminal_velocity);

// Writes a computed path to "DISPDEBUG.TXT" when the file was found: the
// first write of the process empties it, later ones append.
void jet_nozzle_trace_write(const char* code, const jet_nozzleinputtype* input, const gwarray* points);
// Forgets the search for "DISPDEBUG.TXT" and its first opening.
void jet_nozzle_trace_restart(void);

#ifdef __cplusplus
}
#endif
