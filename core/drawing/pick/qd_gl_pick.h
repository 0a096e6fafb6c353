// Picking in the rendered picture through the OpenGL selection buffer.
//
// The selection pass itself (drawing the objects with their ids as names into a selection buffer)
// belongs to the OpenGL rendering of the control, which installs it with qd_gl_set_select_pass;
// until one is installed, or without a window or a rendering context, nothing is found. This file
// holds what picking decides over the buffer the pass fills.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The record handed to the selection pass.
struct qd_pick_request {
    double x, y;          // centre in view-plane coordinates
    double width, height; // size of an area pick in view-plane units
    uint8_t area;         // 1 window selection, 0 point pick
    uint8_t facesNormal;  // draw faces in their normal pass (else in the pick pass)
    uint8_t unpickableToo; // objects with flag 0x40 take part
    uint32_t foundId;     // out: the object found, 0 for none
};

// Entries of the selection buffer (16000 bytes).
constexpr int QD_GL_SELECT_BUFFER = 4000;

// Draws the pick box of the request (x +- width / 2, y +- height / 2) in selection mode into the
// buffer and returns the number of hit records, or -1 when the pass cannot run. Called with the
// window's rendering context current.
typedef int (*qd_gl_select_pass_fnc)(qd_handle_type* h, const qd_pick_request* request, uint32_t* buffer,
                                     int capacity);
// Installs the selection pass (null: none); returns the previous one.
KESTRUM_CAPI qd_gl_select_pass_fnc qd_gl_set_select_pass(qd_gl_select_pass_fnc pass);

// The hit of a point pick among the records of the buffer (count, min depth, max depth, names):
// every name but 0 is a candidate; the first wins until a later one is an object drawn with lines
// but without faces while the current is not, or, with the same preference, lies nearer (smaller
// minimum depth, unsigned). A single record decides at once. 0 when there is none.
KESTRUM_CAPI uint32_t qd_gl_pick_choose(qd_handle_type* h, const uint32_t* buffer, int words, int hits);
// 1 when the object's rendered picture has lines and no faces.
KESTRUM_CAPI int qd_gl_object_is_line_only(const qd_object* o);

// Runs a pick in the rendered picture (QD_FNC_PICK_RENDERED, a window and its rendering context
// needed): a point pick gives the object's id in foundId; an area pick selects every object it
// names. 0 when the pass ran, -1 otherwise.
KESTRUM_CAPI int qd_gl_pick(qd_handle_type* h, qd_pick_request* request);
