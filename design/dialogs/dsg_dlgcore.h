// What the layout routines and the design dialogs take from the design core
// beyond the design record: the device's dimensions and layout data that
// the design preparation reads for them, and the core's routines that they
// call. The routines are reached through hooks so that the dialogs work
// before the core's own versions are linked in; the defaults are the
// core's routines, except for the plan dimensions, which stay as they are
// without the block's geometry.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Device and search-code data of the current product, read by the design
// preparation. Cleared: no dimensions, no search-code record.
typedef struct dsg_layoutinputstype {
    int16_t dim_a;              // first device dimension A, mm
    int16_t dim_b;              // second device dimension B, mm
    int16_t module_b2;          // second module dimension B2, mm
    int16_t panel_layout_kind;  // passed to the pattern list as the device form
    int16_t panels_slot_order;  // 1: panels are grouped in slot order
    float height_offset;        // m, lowers the highest installation height
    int16_t sc_read;            // 1 when the search-code record was read
    int16_t sc_kind;            // its kind
    int16_t sc_flags;           // its flag word
    int16_t sc_has_low;         // 1: sc_low_offset is given
    int16_t sc_has_high;        // 1: sc_high_offset is given
    float sc_low_offset;        // m below the room height: lowest installation height
    float sc_high_offset;       // m below the room height: highest installation height
} dsg_layoutinputstype;

// The module's record.
extern dsg_layoutinputstype dsg_layoutinputs;
// Clears the record.
void dsg_layoutinputs_clear(void);

// Routines of the design core the dialogs call.
typedef struct dsg_dlgcorehooks {
    // Search-code check of the current product against the design values'
    // two slot counts (the adjustment split's parts; 2 when both match the
    // search code).
    int16_t (*search_code_check)(const dsg_valuestype* values);
    // 1 when the product's panel layout says one device.
    int (*is_layout_single)(void);
    // Attribute 3650 of the product's special technical-data record; 0 or
    // below when none.
    int (*qtdid_attr3650)(void);
    // The design's two plan dimensions (m) and their ratio from the block,
    // into the design record's symbol size.
    void (*room_dims)(const ombr_methoddatatype* block);
    // Which of columns and rows may be changed for the pattern and limits.
    void (*range_flags)(int16_t pattern, int16_t low_columns, int16_t high_columns, int16_t low_rows,
                        int16_t high_rows, int* columns_changeable, int* rows_changeable);
    // Dew point (degC) of air at a temperature (degC) and relative humidity (%).
    float (*dew_point)(float temperature, float humidity);
} dsg_dlgcorehooks;

// The hooks in use; every entry is set.
extern dsg_dlgcorehooks dsg_dlgcore_hooks;
// Puts the default answers back.
void dsg_dlgcore_hooks_reset(void);
