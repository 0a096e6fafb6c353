// Small functions that the design preparation, the design dialogs, the
// engineering view and the location window share: the damper-silencer fit,
// the silencer copy, the radiant panel families and their "/E" and "/S"
// variants, numbered code parts and device counts.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "records/qpca_flowdata.h"
#include "silencers/qpsi.h"

// 1 when the damper of the flow data is one of the silencer's compatible
// dampers and its duct sizes fit the silencer.
int dsg_product_in_list(const qpca_flowdatatype* damper, const qpsi_silencertype* silencer);
// Sets the duct sizes of a damper's flow data to the duct the damper is
// fitted to, as its parameter text names it: width (or length) and height,
// or the diameter. Unchanged when the text names no such size.
void dsg_damper_duct(qpca_flowdatatype* damper, const char* params);
// The silencer's ID, sizes, length and attenuations into the design values.
void silencer_copy_data(dsg_silencerdatatype* target, const qpsi_silencertype* silencer);
// Writes the panel family code "ZOK" into text (at least 4 bytes).
void dsg_set_panel_family(char* text);
// The first panel row of the block whose first or second code begins with
// "MUQ/E" or "ZEK/E" (respectively "/S"); null when none.
dsg_panelrowtype* dsg_panel_record_e(ombr_methoddatatype* block);
dsg_panelrowtype* dsg_panel_record_s(ombr_methoddatatype* block);
// Takes S and D of the block's "/E" row into the second product of the
// design record.
void dsg_panel_e_params(ombr_methoddatatype* block);
// 1 when the design record's code contains "/E".
int dsg_code_has_e(void);
// The second product made from the first: "/S" turned into "/E".
int dsg_panel_e_from_s(void);
// The third product: the "ZOK" configuration set up from the design
// record's pairs. 0, or -1 when the configuration cannot be read.
int dsg_panel_configure(void);
// Attribute 1332 (heating) or 1331 into first and 1333 into second; each 0
// when missing.
void dsg_case_attrs(int16_t handle, const char* code, const char* partext, float* first, float* second);
// Removes the indexed "-"-separated part and the separator before it.
void dsg_code_remove_part(char* code, int index);
// The indexed "-"-separated part as a number; 0 when missing or no number.
int16_t dsg_code_part_number(const char* code, int index);
// Sets the indexed part to the count (removing it for a count of 0 or
// less) and keeps the part count up to date. code is a 31-byte field.
void dsg_code_part_step(char* code, int index, int16_t count, int16_t* parts);
// 1 for a panel whose pairs hold TY=ST and a - 0.05 is not above b.
int dsg_panel_has_type_st(float a, float b);
// The layout's plain panel count, with the supply and exhaust counts when
// the design record counts them too.
int16_t dsg_device_count(const dsg_layouttype* layout);
// 1 for a name that can only be a file of the model folder: not empty,
// letters, digits, "_", "-" and "." only, and no "..".
int dsg_bare_file_name(const char* name);
