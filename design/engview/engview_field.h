// The engineering view's edit-field descriptor: what the command engine
// asks for, in which range and unit, which operating cases it touches and
// how the rows are recalculated afterwards. One module-wide record, zeroed
// at every call of the engine.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "coil/dsg_values.h"
#include "gwarray.h"
#include "silencers/qpsi.h"
#include "tools/silencer_dialogs.h"

enum {
    ENGVIEW_TEXT_SIZE = 300,
    ENGVIEW_UNIT_LABEL_SIZE = 10,
    ENGVIEW_LABEL_SIZE = 80,
    ENGVIEW_NO_OVERRIDE = 255,
};

// Case flags.
enum {
    ENGVIEW_CASE_COOLING = 1,
    ENGVIEW_CASE_HEATING = 2,
    ENGVIEW_CASE_SUPPLY = 4,
    ENGVIEW_CASE_EXTRACT = 8,
    ENGVIEW_CASE_BUILT = 0x10,       // the design state of the row is built
};

// Recalculation flags.
enum {
    ENGVIEW_RECALC_AIR = 1,
    ENGVIEW_RECALC_CAPACITY = 2,
    ENGVIEW_RECALC_RESET_POSITIONS = 4,
    ENGVIEW_RECALC_INSTALLATION = 8,
    ENGVIEW_RECALC_OPTIMISE = 0x10,
    ENGVIEW_RECALC_CHECK_EVERY_ROW = 0x20,
    ENGVIEW_RECALC_SELECTION_LINK = 0x40,
};

// Field flags.
enum {
    ENGVIEW_FIELD_SEVERAL_ROWS = 1,
    ENGVIEW_FIELD_SECOND_VALUE = 2,
    ENGVIEW_FIELD_NEAR_CEILING = 4,
    ENGVIEW_FIELD_ESTIMATED = 8,
};

typedef struct engview_fieldtype {
    int16_t kind;                    // 1 numeric, 0 text
    uint8_t mode_override;           // first calculation mode forced; 255 none
    uint8_t mode2_override;          // second chamber's mode forced; 255 none
    uint8_t water_override;          // 1 mass flow given, 0 water temperature given; 255 none
    int16_t opt_variable;            // 1 airflow, 2 airflow and temperature, 3 inlet water, 4 mass flow
    float value;
    float value2;                    // second chamber's value, or the near-ceiling offset
    wchar_t text[ENGVIEW_TEXT_SIZE];
    char unit_label[ENGVIEW_UNIT_LABEL_SIZE];
    wchar_t label[ENGVIEW_LABEL_SIZE];
    int unit_property;               // 10 pressure, 12 airflow, 13 mass flow, 16 length, 20 temperature, 22 power
    int text_length;
    int decimals;
    float minimum, maximum;
    float minimum2, maximum2;
    float reference;                 // water temperature of the estimated near-ceiling temperature
    int16_t near_ceiling_mode;       // 0 room temperature, 1 estimated, 2 given
    int16_t case_flags;
    int16_t recalc_flags;
    int16_t field_flags;
    int16_t interactive;             // 1 once the user answered the call's dialog: refusals may show boxes
    dsg_valuestype saved;            // design values of the row being recalculated
} engview_fieldtype;

// The engine's one descriptor.
extern engview_fieldtype engview_fd;

// The dialogs the engine opens, reached through routines a test replaces.
typedef struct engview_dialogstype {
    // The edit dialog (350, 351 or 352 by the field flags) on the
    // descriptor: 0 after OK with the descriptor updated, 1 cancelled.
    int (*edit)(HWND parent, engview_fieldtype* fd);
    // The optimise dialog: 0 with the chosen variable, -1 cancelled.
    int (*optimise)(HWND parent, int flags, int* variable);
    // The silencer selection among the user silencers that offer accepts
    // (all without offer), made again after the user edited them; the
    // row's current one preselected: 0 with the choice (all zeros for
    // none), -1 cancelled.
    int (*silencer)(HWND parent, const wchar_t* title, silencer_offer_fn offer, const void* context,
                    qpsi_silencertype* chosen);
} engview_dialogstype;

extern engview_dialogstype engview_dialogs;
// The module's edit dialog, the default of engview_dialogs.edit.
int engview_edit_dialog(HWND parent, engview_fieldtype* fd);
void engview_dialogs_reset(void);
// In the open room-temperature dialog: the near-ceiling temperature (edit
// 102) of the room temperature typed into edit 101 by the checked mode: 0
// the room temperature itself, 1 rounded with the reference temperature
// (the descriptor keeps the offset), 2 the user's own, neither read nor
// shown; edit 102 is enabled only for mode 2.
void engview_edit_offset(HWND dialog);
