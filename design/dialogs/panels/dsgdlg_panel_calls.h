// The design core's routines that only the panel dialogs call, reached
// through one record so that a test can put its own answers behind the
// dialogs. The capacity and the water limits are the beam dialogs' (see
// dsgdlg_beamcalls.h).
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

typedef struct dsgdlg_panelcallstype {
    // The outlet water temperatures (degC) the layout's panels reach between
    // the two water mass flows (kg/s per parallel group) at the case's room
    // conditions.
    void (*outlet_range)(const dsg_roomdatatype* room, const dsg_valuestype* values, int16_t opcase,
                         const dsg_layouttype* layout, float flow_a, float flow_b, float* lowest, float* highest);
    // 1 when a ceiling-integrated panel (installation height not more than
    // 0.05 m below the room height) has no top insulation.
    int (*uninsulated)(float room_height, float install_height);
    // The panels that carry water.
    int16_t (*water_panels)(const dsg_layouttype* layout);
} dsgdlg_panelcallstype;

extern dsgdlg_panelcallstype dsgdlg_panel_calls;
// Puts the design core's routines back.
void dsgdlg_panel_calls_reset(void);
