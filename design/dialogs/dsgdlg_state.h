// The design dialogs' shared state and their dispatcher: dsgdlg_open copies
// the design into the one shared record, runs the design dialog of the
// device class and writes the result back at OK or restores the design at
// cancel.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "coil/dsg_values.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

enum {
    DSGDLG_WARNINGS_SIZE = 600,       // wide characters, with the zero
    DSGDLG_PREVIEW_ERROR_SIZE = 80,
    DSGDLG_PATTERNS = 50,
    DSGDLG_CODE_SIZE = 32,
    DSGDLG_SUPPLY_CODE_SIZE = 31,
    DSGDLG_OPTIMUM_TEXT_SIZE = 100,
    DSGDLG_DIVIDERS = 21,
    DSGDLG_PICTURE_ITEM_SIZE = 1048,
    DSGDLG_BLOCK_COPY_SIZE = 22368,   // the method call block in the shipped build
};

// The supply-air device that goes with a beam.
typedef struct dsgdlg_supplytype {
    char code[DSGDLG_SUPPLY_CODE_SIZE]; // empty: none
    int16_t position;                   // 0 side of the beam, 1 end of the beam
    float distance;                     // mm
} dsgdlg_supplytype;

// The shared record of the design dialogs; cleared on every open.
typedef struct dsgdlg_statetype {
    dsg_valuestype values;
    dsg_roomdatatype room;
    dsg_layouttype layout;
    dsg_casedatatype casedata;
    dsg_persontype person;
    dsg_userlimitstype userlimits;
    HWND tooltip;                                 // warnings tooltip, owned; null until the first warning
    wchar_t warnings[DSGDLG_WARNINGS_SIZE];       // "* " + warning, separated by an empty line
    int16_t saved_category;                       // the design record's category at open
    int16_t view_mode;                            // location window drawing mode
    wchar_t preview_error[DSGDLG_PREVIEW_ERROR_SIZE]; // shown instead of the drawing when set
    int16_t panel_option;
    int32_t columns_movable;
    int32_t rows_movable;
    int16_t patterns[DSGDLG_PATTERNS];            // allowed pattern ids in offer order
    int16_t pattern_numbers[DSGDLG_PATTERNS];     // the number shown for each
    char code[DSGDLG_CODE_SIZE];                  // the design record's product code at open
    int16_t pattern;                              // selected pattern id
    int16_t search_check;                         // search-code check at open
    uint16_t columns;                             // selected columns (along the room length)
    uint16_t rows;                                // selected rows (across the room width)
    dsgdlg_supplytype supply;
    wchar_t optimum_text[DSGDLG_OPTIMUM_TEXT_SIZE];
    float supply_range[2];                        // lowest and highest supply air temperature, degC
    float supply_range2[2];                       // the same for the second chamber's code
    float column_dividers[DSGDLG_DIVIDERS];       // m, entries 1 to n - 1
    float row_dividers[DSGDLG_DIVIDERS];
    int16_t warn_state;                           // -1 warnings suppressed, 0 none shown, 1 shown
    int16_t selected_panel;                       // -1 none
    ombr_methoddatatype* block;                   // borrowed
    gwarray pictures;                             // owned; DSGDLG_PICTURE_ITEM_SIZE items
} dsgdlg_statetype;

// The module's one shared record.
extern dsgdlg_statetype dsgdlg_state;

// A design dialog's opener: runs the dialog modally on the state with the
// owner window; 0 for OK, -1 for cancel (also when it cannot be created).
typedef int16_t (*dsgdlg_openertype)(dsgdlg_statetype* state, HWND owner);

// The openers of the dialog families. Families whose dialogs the module
// does not have answer "cancelled".
typedef struct dsgdlg_openerstype {
    dsgdlg_openertype beam_201;
    dsgdlg_openertype two_chamber_204;
    dsgdlg_openertype nozzle_207;
    dsgdlg_openertype mixing_202_205;
    dsgdlg_openertype mixing_206_208;
    dsgdlg_openertype displacement_203;
    dsgdlg_openertype panel_209;
    dsgdlg_openertype panel_210;
} dsgdlg_openerstype;

extern dsgdlg_openerstype dsgdlg_openers;
// Puts the module's own openers back.
void dsgdlg_openers_reset(void);
// The opener dsgdlg_open runs for the design record's device class and flags.
dsgdlg_openertype dsgdlg_choose_opener(void);

// Runs the design dialog on copies of the design values, the layout and the
// block's room, case, person and user-limit records: 0 after OK (written
// back), non-zero after cancel (the design record's category, layout,
// product code and parameters restored, and with the ETO flag the whole
// block).
int16_t dsgdlg_open(dsg_valuestype* values, dsg_layouttype* layout, ombr_methoddatatype* block);
// Writes the shared record back into the design values, the layout and the
// block, and settles the design record's category code.
void dsgdlg_state_store(dsg_valuestype* values, dsg_layouttype* layout, ombr_methoddatatype* block);
// Zero-fills the record, no panel selected, the optimum-not-found text
// loaded, an empty picture list.
void dsgdlg_state_clear(dsgdlg_statetype* state);
// Destroys the warnings tooltip, frees the picture list and zero-fills.
void dsgdlg_state_release(dsgdlg_statetype* state);
// Copies every field of the source into the cleared target, with a
// duplicate of the picture list and without the warnings tooltip, which
// stays the source's: releasing the copy leaves it alive. 0, or -1 when
// the pictures could not be copied (the target's list is then empty).
int dsgdlg_state_copy(const dsgdlg_statetype* source, dsgdlg_statetype* target);
// Reads the supply air temperature ranges of the current case into the
// shared record.
void dsgdlg_state_supply_limits(void);
