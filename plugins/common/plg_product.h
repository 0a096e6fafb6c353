// What the plug-ins decide alike about a product: the second attempt of a
// MEZ product as QUN, the side text of its family and air direction, the
// title of its tables and the reading of its flow data through a record set.
#pragma once

#include <stdint.h>

#include "beams/qpbe_airflow.h"
#include "records/qpca_flowdata.h"

// Whether a product whose family MEZ failed may be read again as QUN: every
// product but the two that only MEZ has.
bool dgr_mez_retry_allowed(const char* family, const char* code);
// Language text number of the side text of the family and direction
// (1 exhaust): "Supply" 20070, "Exhaust" 20072, or 0 for none.
int32_t plg_side_text_number(const char* family, uint8_t direction);
// That side text in the user's language into out (size bytes, terminated):
// true; false, out untouched, when the family and direction name none.
bool plg_side_text(char* out, int32_t size, const char* family, uint8_t direction);
// The title of a product's table (size bytes, terminated): the flow data's
// name, which the technical data give in English only, in English; in
// another language the product code with the flow kind's text of the family
// and direction in that language ("MIJ/S-100-300(R4) Tulo"), or the code
// alone when the family names no kind.
void plg_table_title(char* out, int32_t size, const char* name, const char* code, const char* family,
                     uint8_t direction);
// Reads the record set of the family and code and the flow data of the
// variant into fd: 0; -1 database not open, no record or no flow data;
// -19998 the plenum blows the other way.
int16_t plg_find_flowdata(qpbe_scopedset& records, int16_t handle, const char* family, const char* code,
                          const char* subcode, const char* params, const char* subparams, int16_t variant,
                          qpca_flowdatatype* fd);
// Text attribute into out (size bytes, terminated); empty when absent.
void plg_text_attribute(qpdrecsettype& set, int16_t handle, int16_t attribute, char* out, int32_t size);
