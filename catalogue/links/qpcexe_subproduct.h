// Sub-products of a configuration: the links available for its current
// values, keeping a sub-product's configuration in line with its main
// product, and fitting a sub-product's duct size.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"
#include "gwarray.h"
#include "tavduv_api.h"

// No available link of the main product names the sub-product.
enum { QPC_LINK_NONE = -9 };
// Most parameter indexes qpcexe_get_linked_param_indexes gives.
enum { QPC_MAX_LINKED_PARAMS = 10 };

// An empty gwarray of linked product items (qpcplinktype).
TAVDUV_CAPI void duv_subproductsref_init(gwarray* list);
// Fills the list (emptied first) with the product's linked items whose
// conditions are empty or hold (above 0.1) over the current values, in
// catalogue order; their number, -2 when memory ran out.
TAVDUV_CAPI int qpcexe_get_available_subproducts(HWND owner, const qpcexetype* c, gwarray* list);
// Applies the rule of the available link that names the sub-product's
// product ID (that of its base code, else its product) in mode 0, without
// messages. QPC_LINK_NONE without such a link; 0 when its rule is empty;
// else the result of qpcexe_update_linked_codes.
TAVDUV_CAPI int qpcexe_update_subproduct(HWND owner, const qpcexetype* main, qpcexetype* sub, char* name);
// As qpcexe_update_subproduct on a copy of the sub configuration: the sub
// configuration itself is not changed.
TAVDUV_CAPI int qpcexe_check_subproduct(HWND owner, const qpcexetype* main, const qpcexetype* sub, char* name);
// The indexes in the sub configuration of the parameters the link's rule
// sets, in rule order, at most QPC_MAX_LINKED_PARAMS (names the sub-product
// lacks are skipped); their number, or QPC_LINK_NONE without a link.
TAVDUV_CAPI int qpcexe_get_linked_param_indexes(HWND owner, const qpcexetype* main, const qpcexetype* sub,
                                                int* indexes);
// Sets the sub-product's duct size "D" (a number parameter among its first
// five) to the largest size its list offers below the main product's "D";
// with the fallback flag, when there is none below, to the largest not
// above it. 0 when the size was set; -1 when either configuration lacks a
// number "D" with a value, the link's rule sets "D" itself, or no size fits.
TAVDUV_CAPI int qpcexe_update_subproduct_duct(HWND owner, const qpcexetype* main, qpcexetype* sub, int fallback);
