// The design values of the current device of a method call: built from the
// call block before a calculation and written back with the calculated
// results after it.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// Fills the values from the block's current device (the device row of a
// beam, the layout row of a panel, the case data of other devices). case_flag
// 0 takes the cooling part, any other the heating part. Positions found in
// the technical data are stored back into the device row with flag 3. 0, or
// -1 (values cleared, nothing written) for a current device outside the rows.
int16_t dsg_design_values_build(dsg_valuestype* values, ombr_methoddatatype* block, int16_t case_flag);
// Writes the values and the results of the capacity calculation back into
// the block's current device. 0, or -1 (nothing written) for a current
// device outside the rows.
int16_t dsg_design_values_store(ombr_methoddatatype* block, const dsg_valuestype* values, int16_t case_flag);
// The beam part of the build: QEZ, the case part of the device row, the AQ
// and Zunt Pelmo values, the VOJ values and the boost setting.
void dsg_beam_accessory_state(const char* code, int16_t device_class, const char* partext, dsg_devicetype* row,
                              dsg_valuestype* values, int16_t case_flag);
// The outer adjustment range from the product's flow data (its damper
// table): the device row's position when set and in range, else the last
// point's, stored back with flag 3. Without flow data the row's flag is 0.
// 1 when flow data were found, else 0.
int16_t dsg_flowdata_points(dsg_valuestype* values, dsg_devicetype* row);
// Reads of the product's flow data by dsg_flowdata_points so far (rows of
// a product already seen in an engineering-view call read none).
int32_t dsg_flowdata_read_count(void);
// 1 when the code's record set of the class holds QEZ data for the case
// kind (0 cooling, else heating); cached per case kind by code and text.
int16_t dsg_has_qez_data(const char* code, const char* cls, const char* partext, int16_t case_flag);
void dsg_design_values_cache_clear(void);
