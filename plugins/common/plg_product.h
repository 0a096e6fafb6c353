// What the plug-ins decide alike about a product: the second attempt of a
// MEZ product as QUN, the side text of its family and air direction, and the
// reading of its flow data through a record set.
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
// Reads the record set of the family and code and the flow data of the
// variant into fd: 0; -1 database not open, no record or no flow data;
// -19998 the plenum blows the other way.
int16_t plg_find_flowdata(qpbe_scopedset& records, int16_t handle, const char* family, const char* code,
                          const char* subcode, const char* params, const char* subparams, int16_t variant,
                          qpca_flowdatatype* fd);
// Text attribute into out (size bytes, terminated); empty when absent.
void plg_text_attribute(qpdrecsettype& set, int16_t handle, int16_t attribute, char* out, int32_t size);
