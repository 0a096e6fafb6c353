// Sectioned radiant panels: the water runs through sections, each a chain
// of panels in series; sections share the water with equal flow or with
// equal pressure drop. Each panel is evaluated with the beam step of the
// capacity calculation.
#pragma once

#include <stdint.h>

#include "capacity/dsg_capacity.h"
#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

enum {
    PANEL_SECTION_PANELS = 5,        // panels of a section that are evaluated
    PANEL_LAYOUT_SLOTS = 50,         // entries of the layout's panel lists
    PANEL_PASSES = 200,              // bisection passes on the total flow
};

// Clears the result, runs the sections (when the design values name any)
// and adds the primary-air capacity of one panel when not every panel of
// the layout is in a section. 0 or a negative code: -1 missing data or
// connection kind, -3 and -4 a section flow out of range (its flow in the
// result) or the total flow at its limit.
int16_t panel_sections_calc(int16_t opcase, const dsg_valuestype* values, const dsg_layouttype* layout,
                            double t_room, double t_device, double rh, double room_length, double room_width,
                            double room_height, dsg_capacitytype* result);
// The panel count of a section (0-based) in a section text such as
// "3-3-2"; 0 for a missing, empty or non-numeric item.
int16_t panel_section_count(const char* text, int16_t index);
