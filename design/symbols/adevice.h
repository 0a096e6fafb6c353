// Air-device symbols: the parametric model of a device's family read with
// the device's parameters, placed in the room by its installation and arrow
// points, the offsets of the jet start points it gives, its plan size and
// its object in the design drawing. Lengths in millimetres.
#pragma once

#include <stdint.h>

#include "geometry/kernel/gm_model.h"
#include "ombr_methoddata.h"
#include "room/loc_room.h"

struct qd_handle_type;

enum {
    ADEVICE_ARROW = 101,        // arrow point of the outlet
    ADEVICE_ARROW2 = 102,       // arrow point of the offsets
    ADEVICE_CEILING = 111,      // installation points
    ADEVICE_WALL = 112,
    ADEVICE_FLOOR = 113,
    ADEVICE_NAME_SIZE = 81,
};

// The model file name of the device into out (ADEVICE_NAME_SIZE bytes): its
// own model name, else the family file of the first three characters of its
// code. 0; -1 (out empty) for a name that is not a bare file name of
// letters, digits, "_", "-" and ".", or that holds "..".
int adevice_model_name(const loc_devicetype* device, char* out);
// Reads the device's model, sets its parameters and appends its picture to
// the model (nothing when the model makes none): 0, or -1 when the name is
// refused or the model cannot be read (nothing appended).
int adevice_read_model(gm_model* model, const loc_devicetype* device);
// Places the model by its installation point and sets the device's offsets
// from the arrow point: 0, or -1 (a point is missing, shown in a message;
// the model and the offsets stay as they were).
int adevice_symbol_place(gm_model* model, int arrow, loc_devicetype* device, double xaxis[3], double zaxis[3]);
// Adds the device's symbol to the drawing (object (5, id)) unless it is
// hidden or the jets are done; 0, or -1 when no symbol was made.
int adevice_symbol_draw(qd_handle_type* qd, const loc_devicetype* device);
// The offsets of a device from its symbol into out (a copy of in with the
// new offset, off_u, off_a and off_b): 0, or -1 (out then equals in).
int adevice_symbol_model(const loc_devicetype* in, loc_devicetype* out);
// A cleared device record of the code and its parameters, its model read
// into the node model: 0, or -1.
int adevice_temp_device(const char* code, const char* model_name, const qa_propar* pairs, int16_t pair_count,
                        const qa_propar* subpairs, int16_t subpair_count, int16_t category, gm_model* model,
                        loc_devicetype* device);
// The plan size of the designed device's symbol: its height (mm), sides a
// and b (m, whole millimetres) and their ratio (0 when a side is 0.01 m or
// less). 0, or -1 with all four 0.
int adevice_symbol_size(const ombr_methoddatatype* block, float* height, float* a, float* b, float* ratio);

// 3 for the patterns 401-415, 1 for 416-421, 2 for 422, -1 otherwise.
int layout_pattern_kind(int pattern);
// The two side texts of a side letter code (each at least 4 bytes; a text
// that is not mapped is copied to both, cut to 3 characters).
void code_letter_map(const char* letter, char* first, char* second);
