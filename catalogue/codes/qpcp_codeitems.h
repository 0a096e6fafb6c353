// Code items: the base code, the extension texts and the accessory part of
// a configured product parsed into one list of parameter names and values.
#pragma once

#include <stdint.h>

#include "product/qpcp_record.h"
#include "tavduv_api.h"

enum { QPC_MAX_CODEITEMS = 100 };

// One parameter value of a code.
typedef struct qpccodeitemtype {
    char name[3];    // parameter name, at most 2 characters
    char value[11];  // value text, at most 10 characters
} qpccodeitemtype;
TAVDUV_LAYOUT(qpccodeitemtype, 14);

// A list of code items. Callers zero it before the first parse; each parse
// appends, so one list collects the base code and the extension texts.
typedef struct qpccodeitemstype {
    int16_t count;
    qpccodeitemtype items[QPC_MAX_CODEITEMS];
} qpccodeitemstype;
TAVDUV_LAYOUT(qpccodeitemstype, 1402);

// Appends the values of the product's base parameters (its leading
// parameters of classes N and F) found in the base code. A value ends at
// the separator of the next parameter, at ")" for a functional one, or at
// the end of the code; an empty value ends the parse. 0; -1 for a malformed
// code (the items parsed before stay) or a list that would exceed 100
// items ("Warning: Too many codeitems" is shown).
TAVDUV_CAPI int qpcp_parse_basecode(const qpcptype* p, const char* code, qpccodeitemstype* items);
// Appends the items name=value of an extension text (blanks ignored) up to
// an item named "AC". 0; -1 for an item without "=" or without a name, or
// beyond 100 items (with the warning).
TAVDUV_CAPI int qpcp_parse_extcode(const char* text, qpccodeitemstype* items);
// Appends one item "AC" per accessory code listed after the first "AC=" of
// the text (upper-cased, blanks ignored). 0, also when there is none; -1
// beyond 100 items (with the warning).
TAVDUV_CAPI int qpcp_parse_acccode(const char* text, qpccodeitemstype* items);
