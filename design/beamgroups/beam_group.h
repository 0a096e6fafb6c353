// Beam groups: up to three active chilled beams of one product, each with an
// optional infill unit before it, laid out as seven slots of a working copy
// of the method call block. The slot rules, the codes and the group
// calculations that need no technical database live here; the editor
// (beam_group_edit) and its dialogs build on them.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

struct qpca_lwspectrumtype;

// Slots of the working copy: even slots infill units, odd slots beams,
// slot 6 a spare that is never shown.
enum {
    BEAM_GROUP_SLOTS = 7,
    BEAM_GROUP_COLUMNS = 6,
    BEAM_GROUP_MAX_BEAMS = 3
};

// One dialog column of a slot.
typedef struct beam_group_slottype {
    int16_t slot;
    int16_t first_id;   // first control id of the column
    int16_t last_id;    // last control id of the column
    int16_t slider_id;  // the opening slider; 0 none
    int16_t label_id;   // first unit label; 0 none
    int16_t has_switch; // 1 when a module (on/off) combo stands before the length combo
} beam_group_slottype;

// The six shown columns, in slot order.
const beam_group_slottype* beam_group_slots(void);
// The slot whose column holds the control id (in its id range or its
// slider); -1 for none.
int beam_group_slot_of_control(int id);

// The per-case float fields of a row; each has a cooling and a heating
// field in the row.
typedef enum beam_casefield {
    BEAM_AIRFLOW,          // l/s
    BEAM_OPENING_AIRFLOW,  // l/s through the adjustable opening
    BEAM_SUPPLY_TEMP,
    BEAM_INLET_TEMP,
    BEAM_OUTLET_TEMP,
    BEAM_WATER_FLOW,       // kg/s
    BEAM_AIR_CAPACITY,     // W
    BEAM_COIL_CAPACITY,    // W
    BEAM_CHAMBER_PRESSURE, // Pa
    BEAM_TOTAL_PRESSURE,   // Pa
    BEAM_WATER_DROP,       // Pa
    BEAM_SOUND,            // dB
    BEAM_OPENING,          // position of the adjustable opening
    BEAM_CASEFIELDS
} beam_casefield;

// A field of case 0 (cooling) or 1 (heating). The row is packed, so the
// fields are copied, never pointed at.
float beam_row_get(const dsg_devicetype* row, int opcase, beam_casefield field);
void beam_row_put(dsg_devicetype* row, int opcase, beam_casefield field, float value);
// The design mode of a case: 0 total airflow, 1 nozzle airflow, 2 chamber
// pressure given.
int beam_row_mode(const dsg_devicetype* row, int opcase);
void beam_row_set_mode(dsg_devicetype* row, int opcase, int mode);

// The product code of a row; empty for an absent slot.
const char* beam_row_code_of(const dsg_devicetype* row);
// Sets the row's code and its text copy.
void beam_row_code_set(dsg_devicetype* row, const char* code);
// Sets a parameter pair of the row (qa_set_propar's rules).
void beam_row_set_pair(dsg_devicetype* row, const char* key, const char* value);
// 1 when the slot's row holds a product.
int beam_slot_present(const dsg_devicetype* slots, int slot);
// 1 when the row is a beam present in the group (an odd slot with a code).
int beam_slot_is_beam(const dsg_devicetype* slots, int slot);

// Row length L (mm) into the row and its "L" pair; a beam also gets the
// coil length L - 400 and its "C" pair.
void beam_row_set_length(dsg_devicetype* row, int16_t length);
// The code of a row from the template (the group's main code): the
// template's product id, then for each of the pairs "S", "E", "L" and "C"
// the row holds, the template's next separator and the value. 0; -1 when
// the template has no product id or the code would not fit (row unchanged).
int beam_row_code(const char* template_code, dsg_devicetype* row);
// The end codes ("E") and codes of every beam of the slots.
void beam_group_codes(const char* template_code, dsg_devicetype* slots);

// Lays the block's rows that hold a code into the slots (cleared first): a
// beam met while the next slot is an infill slot skips that slot; rows
// beyond the last slot are dropped. Returns the number of rows placed.
int beam_group_place_rows(const ombr_methoddatatype* block, dsg_devicetype* slots);
// Writes the present slots into the block's rows in slot order, each with
// its 1-based place as position number.
void beam_group_store_rows(const dsg_devicetype* slots, ombr_methoddatatype* block);

// 1 when the row's water connection is serial ("TC" "G" or "I").
int beam_row_is_serial(const dsg_devicetype* row);
// The serial check of a calculation: 0, or -1 when a serial beam stands
// alone (a parallel beam after exactly one serial beam, or exactly one
// serial beam at the end).
int beam_group_serial_check(const dsg_devicetype* slots);
// Copies the water mass flow of the case from the first serial beam of each
// run of serial beams to the following beams of the run.
void beam_group_serial_water_flow(dsg_devicetype* slots, int opcase);

// Static chamber pressure (Pa) of a design mode from the entered values and
// the summed coefficients P (total airflow) and Q (nozzle airflow).
float beam_group_chamber_pressure_of(int mode, float total_airflow, float nozzle_airflow, float pressure, float p,
                                     float q);
// Total pressure drop of the group from beam 1's total pressure p1 and
// airflow a1, the chamber pressure dp and the group's total airflow.
float beam_group_pressure_drop_of(float p1, float a1, float dp, float total_airflow);
// The group's spectrum: the energetic sum of the beams' own spectra.
void beam_group_sound_sum(const qpca_lwspectrumtype* beams, int count, qpca_lwspectrumtype* group);

// Export: edits the group of the block's product row. 0 after OK (block
// updated), 999 after Cancel (the block's group rows unchanged), -1 for a
// null block.
extern "C" int WINAPI beam_group_edit(ombr_methoddatatype* block);
// 1 when the code is of an infill unit (begins with "WIZ", any case), else 0.
int beam_group_code_family_check(const char* code);
