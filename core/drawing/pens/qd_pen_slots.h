// The host's pens of an instance: user pens 1 to 90, the numbered control pens and the dimension
// arrow length.
//
// Every function takes the instance handle first and returns -1 when it is not a live instance.
// The rules that turn a pen slot into a GDI pen are in control/qd_pens.h.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Sets a pen slot and makes its GDI pen again. Slot 0 takes the first user pen (1 to 90) without a
// GDI pen yet. User pens take colour, style, width and mark length; pens 1001, 1002, 1004 and 1005
// colour, style and width with the mark length cleared, and 1001 makes a mark length above 0.01 in
// magnitude the dimension arrow length; pen 1003 as well, and its selection brush is made again in
// the new colour. Returns the slot set; 0 when slot 0 finds no free user pen; -1 for any other slot.
KESTRUM_CAPI int qd_create_pen_ex(qd_handle_type* h, int slot, int32_t style, float width, float markLength,
                                  uint8_t red, uint8_t green, uint8_t blue);
// qd_create_pen_ex with the width as a float and mark length 0.
KESTRUM_CAPI int qd_create_pen(qd_handle_type* h, int slot, int32_t style, int width, uint8_t red, uint8_t green,
                               uint8_t blue);
// Clears the three outputs, then writes the colour of pen 1001 for slot 1001 and that of the
// selection pen 1003 for every other slot; 0.
KESTRUM_CAPI int qd_pen_getcolor(qd_handle_type* h, int slot, uint32_t* red, uint32_t* green, uint32_t* blue);

// The dimension arrow length: positive in drawing units, negative |length| pixels. 0.
KESTRUM_CAPI int qd_set_dimline_arrow_length(qd_handle_type* h, double length);
