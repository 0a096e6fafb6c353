// The design preparation: after the method number has been decoded, fills
// the rest of the design record from the call block and the technical
// database and completes the block's design values of the current device
// with defaults where they have never been calculated.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Result codes of the preparation besides 0 and -1.
enum {
    DSG_PANEL_SUPPLY_REQUIRED = -19994,  // a panel method without a supply device type
    DSG_NO_COMBINATION_DATA = -19998,    // no data for the supply and exhaust combination
    DSG_AIRFLOW_OUT_OF_RANGE = -19999,
};

// The panel pattern of a panel design: a flag, the panel count and the
// counts of the panel groups joined by "-". The block's layout record has
// no field of its own for it; it lies at the start of the record's reserved
// stretch, which only the design module gives a meaning.
#pragma pack(push, 1)
typedef struct dsg_panelpatterntype {
    int16_t flag;
    int16_t count;
    char text[41];
} dsg_panelpatterntype;
#pragma pack(pop)
static_assert(sizeof(dsg_panelpatterntype) == 45, "panel pattern record");
static_assert(sizeof(dsg_panelpatterntype) <= sizeof(((dsg_layouttype*)nullptr)->reserved),
              "the panel pattern fits the layout's reserved stretch");

dsg_panelpatterntype dsg_panel_pattern_get(const dsg_layouttype* layout);
void dsg_panel_pattern_set(dsg_layouttype* layout, const dsg_panelpatterntype* pattern);

// Prepares the design of the block's current device for the decoded class
// (3 characters); full runs the engineering view's row check at the end of
// the beam branch. 0 or a result code of the method entry.
int16_t dsg_design_prepare(ombr_methoddatatype* block, const char* cls, int16_t full);
// Clears the near-ceiling values of the room record that do not apply.
void dsg_room_fix(ombr_methoddatatype* block);
// The product's technical record set and its beam records or flow data: 0,
// -1, or -19998 (panels go on with 0).
int16_t dsg_product_records(const char* code, const char* params);

// Panels: 0 when the pattern's group counts sum to the installation's
// device count, else -1; the pattern rebuilt as the row's sections when they
// hold every panel, else as one panel a group; the supply device check
// (-19994 for a supply method on a TY=ST panel).
int16_t dsg_panel_pattern_check(const ombr_methoddatatype* block);
void dsg_panel_pattern_reset(ombr_methoddatatype* block);
int16_t dsg_panel_supply_check(ombr_methoddatatype* block);
// Panels: the case's panel value and pressure of the product record into
// the design state (both 0 when missing); the panel value is also the inner
// diameter of the water pipe.
void dsg_panel_values_read(void);
// Panels: a row without water sections takes the panel pattern's groups as
// its sections in parallel; a row without a connection kind shares the
// water by pressure loss (kind 1).
void dsg_panel_sections_default(ombr_methoddatatype* block);

// Beams: the custom-nozzle check of the current part (0, or -19999 on a
// batch call whose nozzles cannot be found) and the heating part's
// consistency with the coil state.
int16_t dsg_nozzle_check(ombr_methoddatatype* block);
void dsg_heating_coil_fix(ombr_methoddatatype* block);

// The branches of the preparation by device kind (beams and coil devices;
// panels).
int16_t dsg_prepare_beam_branch(ombr_methoddatatype* block, int16_t full);
void dsg_prepare_panel_branch(ombr_methoddatatype* block);
