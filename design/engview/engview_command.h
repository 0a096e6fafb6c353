// The command table of the engineering view and the two steps before the
// edit dialog: Prepare fills the descriptor from the last row, the
// pre-check tests the first row.
#pragma once

#include <stdint.h>

#include "engview/engview_limits.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

typedef struct engview_commandtype {
    const char* name;
    int16_t kind;            // 1 numeric, 0 text, -1 nothing to edit
    const char* second;      // key of the second value, or null
    int unit;
    float minimum, maximum;
    engview_limitop limit;
    int16_t heating;         // 1 a heating field (its limits on the heating or changeover case)
    int16_t case_flags;
    int16_t recalc_flags;
    uint8_t mode_override, mode2_override, water_override;
    int text_length;
} engview_commandtype;

// The command of that name (case-insensitive), or null.
const engview_commandtype* engview_command_find(const char* name);
// Fills the descriptor for the command from the rows: 0, or -1 (a command
// not in the table, or a one-row limit refused).
int16_t engview_prepare(const gwarray* rows, const char* command, const wchar_t* caption);
// 0 passes, -2 refused (a message line says why).
int16_t engview_precheck(const gwarray* rows, const char* command, gwarray* messages);
// The command is one a custom-nozzle row accepts.
bool engview_custom_nozzle_allows(const char* command);
// Writes the descriptor's value into every row and recalculates them; 0.
int16_t engview_apply(gwarray* rows, const char* command, gwarray* messages);
