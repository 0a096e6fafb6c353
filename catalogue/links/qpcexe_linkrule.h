// Link rules: setting a sub-product's parameters from its main product by
// a rule of items name=source, and reporting what the rule changed.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Characters of the name output of the link operations: a parameter name or
// a whole rule item.
enum { QPC_LINK_TEXT_SIZE = 200 };

// Results of qpcexe_update_linked_codes.
enum {
    QPC_LINK_OK = 0,
    QPC_LINK_NOT_ACCEPTED = 1,  // the sub-product's lists changed a linked value
    QPC_LINK_OTHER_CHANGED = 2, // mode 0: another parameter changed with the rebuild
    QPC_LINK_CHANGED = 3,       // mode 0: the rule changed a value of the sub-product
    QPC_LINK_NO_VALUE = -1,     // a sub-product parameter has no value after the rule
    QPC_LINK_UNKNOWN = -2,      // an unknown sub-product or main-product parameter
    QPC_LINK_INVALID = -3,      // an item without "=", a bad quoted text or number
};

// Applies the rule (items name=source joined by ",") to the sub
// configuration and rebuilds its lists (mode 1 rebuilds them first as
// well). A source is empty or "_" (no value), a text in double quotes (a
// symbol), a number (for a number parameter), "ID" (the main product's ID,
// for a symbol) or the name of a main-product parameter (its value). name
// (QPC_LINK_TEXT_SIZE characters, or null) receives the parameter or text
// the result is about. A QPC_LINK_ result; errors are shown to the owner
// when one is given.
TAVDUV_CAPI int qpcexe_update_linked_codes(HWND owner, const qpcexetype* main, qpcexetype* sub, const char* rule,
                                           int mode, char* name);
