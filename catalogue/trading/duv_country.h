// Country codes: which records a user of a country may see.
#pragma once

#include "tavduv_api.h"

// 1 when a record's country code list (four-character codes joined by ",")
// matches the user's country code, else 0. An empty list matches every
// user, and the user code "****" matches every list; otherwise the user
// code needs four characters, and matches an item (of the first 100, blanks
// around it cut) whose first two characters are its own and whose third and
// fourth are its own or "*". Compared with case.
TAVDUV_CAPI int duv_countrycode_match(const char* list, const char* code);
