// Where the supply-air device of a beam layout stands: layout flags, the
// side and end position ranges, the distance from the beams and the
// supply-device placements. Placement lists hold layout_placetype items.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

enum {
    DSG_SUPPLY_SIDE = 0,         // supply device beside the beam
    DSG_SUPPLY_END = 1,          // supply device at the end of the beam
    DSG_LAYOUT_FLAG_SINGLE = 0x01, // one row and one column
    DSG_LAYOUT_FLAG_ALONG = 0x02,  // more than one device along the first device's blow direction
    DSG_LAYOUT_FLAG_ACROSS = 0x04, // more than one device across it
};

// A range of distances in mm.
typedef struct dsg_mmrangetype {
    int32_t low, high;
} dsg_mmrangetype;

// The layout flag bits of the placements.
int16_t dsg_layout_flags(const gwarray* list, const dsg_layouttype* layout);
// Moves a supply device with beams on its side to the end and the other
// way round: 1 when the position changed.
int layout_toggle_flag(int16_t* position, int16_t flags);
// The side and end ranges of the supply device: 0, or -1 for an empty list.
int layout_row_positions(const gwarray* list, const dsg_layouttype* layout, float length, float width,
                         int16_t category, int16_t* flags, dsg_mmrangetype* side, dsg_mmrangetype* end);
// The supply device's distance from the beam (mm) for a layout of one
// device; 0 for other layouts.
int32_t layout_wall_distance(const gwarray* list, const dsg_layouttype* layout, float length, float width,
                             int16_t category, int16_t position);
// Appends the supply devices' placements for the beam placements (sorted
// by x, then y) to the output list: 0; -1 for fewer than two beams with
// more than one row or column, an empty list or an unknown position.
int layout_device_points(int16_t position, int32_t distance, const dsg_layouttype* layout, const gwarray* beams,
                         gwarray* supply);
