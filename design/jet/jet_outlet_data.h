// The outlet record built from a product's technical attributes: the outlet
// kind set-up, spread, blow angle, geometry and grille routines, the jet
// space of one device jet, code dimensions, row and pattern directions and
// the velocity classes.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "jet/jet_model.h"
#include "readers/dsg_searchcode.h"
#include "room/loc_room.h"

#ifdef __cplusplus
extern "C" {
#endif

// Offsets of the outlet data (attribute 3650).
enum {
    JET_A3650_KIND = 0,     // int16
    JET_A3650_COUNT = 2,    // int16
    JET_A3650_SIZE = 6,     // floats from here on
    JET_A3650_ALPHA = 10,
    JET_A3650_BETA = 14,
    JET_A3650_BLOW = 18,
    JET_A3650_KCIRC = 22,
    JET_A3650_P1 = 26,
    JET_A3650_INDUCTION = 30,
    JET_A3650_C0 = 34,
    JET_A3650_SHAPE = 38,   // byte
    JET_A3650_BYTES = 39,
};

void jet_outlet_init(jet_outlettype* o);
// The outlet record of a device placed in the room (its jets started and
// placed) from its product's technical data: 0, or -1 when the data are
// missing or inconsistent or a value of the device makes no jet (no NaN
// ever reaches the record's user).
int jet_outlet_fill(int16_t database, const loc_roomtype* room, const loc_devicetype* device,
                    jet_outlettype* outlet);
// Kind, jet count, sizes, angles and areas from the outlet data; -1 for a
// kind outside 1..7 and 9, a jet count above five or data shorter than
// JET_A3650_BYTES. An outlet of shape 9 takes its values from the device
// (-1 without one).
int jet_outlet_kind(const uint8_t* a3650, int32_t bytes, jet_outlettype* o, const loc_devicetype* device);
int jet_c0_by_velocity(const float f[4], jet_outlettype* o);
int jet_angle_range(const float f[3], jet_outlettype* o);
// Six floats and the kind byte at byte 24.
int jet_geometry(const uint8_t* a3656, jet_outlettype* o);
int jet_c0_by_geometry(const float f[5], jet_outlettype* o);
int jet_c0_by_length(const float f[4], jet_outlettype* o);
// Five floats and the direction byte at byte 20; w and h in millimetres.
int jet_grille_factor(double w, double h, const uint8_t* a3658, jet_outlettype* o);
void jet_eq_diam(double first_mm, double second_mm, jet_outlettype* o);

// Outlet width (mm) of a beam at an end setting (0..100) from its NEJ
// search-code record: 0, or -1 with out = 20 when the record gives none.
int jet_beam_width_from(const dsg_searchcodetype* record, double setting, double* out);
// The same, reading the record for the code and the design's parameter text.
int jet_beam_outlet_width(const char* code, double setting, double* out);

int dsg_code_dims(const char* code, int16_t* a, int16_t* b);
const char* dsg_next_token(char* out, const char* text, char separator, int max);

// The outlet lengths of an outlet of shape 5 from the device's length
// parameter "L" and the length additions (attribute 3697 of the record)
// whose condition holds for the parameter text. Always 0.
int jet_outlet_lengths(const loc_devicetype* device, const char* partext, const dsg_searchcodetype* record,
                       jet_outlettype* o);
// The end settings of every device of a room's list: a at the row ends, b
// inside (see the source). Rows run along the layout's columns for pattern
// 601, else along its rows. 0; -1 for a missing argument.
int dsg_row_end_settings(const dsg_layouttype* layout, gwarray* devices, int16_t a, int16_t b);

int jet_device_dims(int i, const loc_roomtype* room, const loc_devicetype* device, jet_spacetype* space);
// Replaces the first item whose leading 16-bit id equals the item's.
int jet_list_replace(gwarray* array, const void* item);

void dsg_row_direction(int clock, double out[3]);
int dsg_pattern_direction(double out[3]);
int dsg_pattern_direction2(double out[3], int flip);
void dsg_vector_perpendicular(double a[3], const double b[3]);

double jet_type_coeff(int key);
int jet_type_key(double value);

#ifdef __cplusplus
}
#endif
