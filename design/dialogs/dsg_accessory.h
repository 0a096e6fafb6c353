// The supply-air accessory of a beam product: by its parameter DT for two
// families, from the design record's accessory list, or from its AQ
// parameter; and the reading of that list from the product's technical
// record set ACS.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

enum {
    DSG_ACCESSORY_TEXT_SIZE = 30,    // code and text of a list entry, with the zero
    DSG_ACCESSORY_ENTRIES = 200,
};

// One entry of the design record's accessory list.
typedef struct dsg_accessoryentrytype {
    char code[DSG_ACCESSORY_TEXT_SIZE];
    char text[DSG_ACCESSORY_TEXT_SIZE];  // parameter items name=value separated by ','
} dsg_accessoryentrytype;
static_assert(sizeof(dsg_accessoryentrytype) * DSG_ACCESSORY_ENTRIES == 12000, "accessory list");

// The accessory of the product: 1 found, 0 none, -1 not available. The DT
// rule writes the code (31 bytes); the list rule looks the given code up.
// The parameter list (QA_PROPAR_SLOTS pairs) and its count are written
// only when both are given.
int dsg_accessory_code(const char* code, const char* params, int use_list, char* accessory, qa_propar* pairs,
                       int16_t* count);
// The accessory by the parameter DT of the text: 1, 0 without DT or with
// "_", -1 for an unknown DT.
int dsg_accessory_by_dt(const char* params, char* accessory, qa_propar* pairs, int16_t* count);
// The entry of the design record's list with that code: 0 for an empty
// code, -1 when there is none, else 1 with its parameter items (name of at
// most 4, value of at most 10 characters; other items are left out; at
// most QA_PROPAR_SLOTS).
int dsg_accessory_from_list(const char* accessory, qa_propar* pairs, int16_t* count);
// Reads the product's accessory list (record set ACS, attribute 3675) into
// the list (DSG_ACCESSORY_ENTRIES entries): the number of entries, 0 when
// the record set or the attribute is missing.
int16_t dsg_accessory_list_read(const char* code, const char* params, dsg_accessoryentrytype* list);
