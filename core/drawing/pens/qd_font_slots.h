// The text fonts of an instance: font slots 1 to 100 and the dimension-text font 1001.
//
// Every function takes the instance handle first and returns -1 when it is not a live instance.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Sets a font slot. 1001: the dimension-text colour and height, the texts shown while |height|
// exceeds 0.001; returns 1001. 1 to 100: -1 when |height| is below 0.001, else colour and height
// and the slot defined; returns the slot. 0: the first slot not yet defined, as above; 0 when all
// 100 are. -1 for any other slot.
KESTRUM_CAPI int qd_create_fontf(qd_handle_type* h, int slot, float height, uint8_t red, uint8_t green, uint8_t blue);
// qd_create_fontf with the height floor(height + 0.1) cut to 16 bits.
KESTRUM_CAPI int qd_create_font(qd_handle_type* h, int slot, int height, uint8_t red, uint8_t green, uint8_t blue);
