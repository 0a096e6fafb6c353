// The beam group editor's working state and the dialog it opens.
#pragma once

#include <windows.h>

#include "beamgroups/beam_group.h"
#include "valuelist/calc_valuelist.h"

// The working copy of one edit: the block, its seven slots and the design
// values the dialog shows.
typedef struct beam_group_worktype {
    ombr_methoddatatype block;          // copy of the caller's block
    dsg_devicetype slots[BEAM_GROUP_SLOTS];
    dsg_devicetype infill;              // the default infill row; empty code when none
    int8_t mode;                        // design mode of the group
    int16_t opcase;                     // 0 cooling, 1 heating
    int16_t heating_available;
    char name[31];                      // position name of the group
    HWND window;                        // owner of the calculation's messages
    // The design values of the case, as the dialog shows them.
    float total_airflow, nozzle_airflow, chamber_pressure, pressure_drop, supply_temp, inlet_temp;
    // Totals over the beams of the last calculation.
    float air_capacity, coil_capacity, sound;
    // Sums of the beams' airflow and nozzle airflow limits.
    float airflow_min, airflow_max, nozzle_min, nozzle_max;
    float chamber_min, chamber_max;     // Pa; 20 and 300 unless the coefficients give others
    // Water limits of each case: mass flow min, max, inlet min, max, fifth.
    float beamdata[2][5];
    float supply_min[2], supply_max[2]; // supply air temperature limits of each case
    int8_t coeffs_told;                 // the unreadable coefficients were shown once
    int8_t split_told;                  // a beam's unsplittable AQ airflows were shown once
    // The catalogue's choices: nozzle types and lengths of the beam, lengths
    // of the infill unit; empty when the product cannot be read.
    calc_valuelisttype nozzles, lengths, infill_lengths;
} beam_group_worktype;

// The group dialog (504): IDOK when the slots and block hold the user's
// group, else IDCANCEL. A variable so tests can answer it.
typedef int (*beam_group_dialogfn)(HWND parent, beam_group_worktype* work);
extern beam_group_dialogfn beam_group_dialog;

struct qd_handle_type;
// Draws the group of the block's rows into the preview; a variable so that
// tests can see what is drawn.
typedef void (*beam_group_previewfn)(qd_handle_type* qd, const ombr_methoddatatype* block);
extern beam_group_previewfn beam_group_preview_draw;

// The heating defaults of a beam row: the least water mass flow and inlet
// temperature of the heating beam data, supply air at 25 degC.
void beam_group_heating_defaults(const beam_group_worktype* work, dsg_devicetype* row);
// The main product's nozzle type and length lists and the default infill
// row from the catalogue's infill product ("WIZ/Q-200" when it is there).
void beam_group_read_catalogue(beam_group_worktype* work);
// The slots of a new group from the block's product: infill 1 ("IT" "A"),
// beam 1 of the block's "L" (1000 when absent), empty slots after it.
void beam_group_init_from_product(const ombr_methoddatatype* block, beam_group_worktype* work);
// The working state from a block: its stored group rows when it holds them,
// else the slots of a new group.
void beam_group_init(const ombr_methoddatatype* block, beam_group_worktype* work);
