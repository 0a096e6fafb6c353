// Parameter definitions and value descriptions read from their catalogue
// records, inside the library.
#pragma once

#include <string>

#include "database/velda_access.h"
#include "parameters/qpcpar.h"

namespace duv {

// Fills the kind (separator, class, value type, flags), the order-system
// name and the two descriptions of the parameter from its definition record
// (class "P"). Name and values stay.
void readDefinition(qb_file_handle db, const qb_record* definition, short language, qpcpartype* par);
// The two descriptions of a value from its description record (class "V").
void readValueDescription(qb_file_handle db, const qb_record* description, short language, qpcparvaluetype* value);

// Keys of the definition and description records.
std::string ownDefinitionKey(const char* productid, const char* name);
std::string ownValueKey(const char* productid, const char* name, const char* code);
std::string generalValueKey(const char* name, const char* code);

} // namespace duv
