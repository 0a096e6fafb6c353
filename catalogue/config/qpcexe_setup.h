// Setting a configuration up for a product, under the rules on the order of
// its parameter classes.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Copies the product record into the configuration (none: the product
// already there is used), clears the counts and lists and makes one unset
// formula parameter per product parameter: a symbol for value type "S", a
// number otherwise. The parameters must come in class blocks: base (N, F),
// extended (E, system parameters last), CAD export (M), then one accessory
// parameter (A). 0; -1 on the first parameter that breaks a rule, with the
// rule's message shown to the owner when one is given: the parameter set
// then holds the parameters up to that one and the counts as they were.
TAVDUV_CAPI int qpcexe_set_product(HWND owner, qpcexetype* c, const qpcptype* product);
// Resets the configuration, reads the product of the code's product ID in
// the language and sets it up. 0; -1 when there is no such product (the
// configuration stays empty) or the set-up refuses it.
TAVDUV_CAPI int qpcexe_read_product(HWND owner, qpcexetype* c, const char* code, short language);
