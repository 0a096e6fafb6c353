// How a product is classified: the applications it is visible in, its
// product groups, its type names and its reference name for the order system.
#pragma once

#include "gwarray.h"
#include "product/qpcp_record.h"
#include "tavduv_api.h"

// Characters of the output of qpcp_default_sap_reference_name.
enum { QPC_SAP_REFERENCE_SIZE = 16 };

// 1 when the application letters allow the application: an empty text or
// the letter 0 allow all; the letter "B" is allowed by "S" or "D" as well as
// by "B"; any other letter by itself. Else 0.
TAVDUV_CAPI int duv_visible_in_application(const char* letters, int letter);
// duv_visible_in_application of the product's application letters.
TAVDUV_CAPI int qpcp_visible_in_application(const qpcptype* p, int letter);
// 1 when a number of the ","-separated list (items of at most 19
// characters, each read with "%d") lies in low to high inclusive; else 0.
TAVDUV_CAPI int qpcp_has_product_grp(const char* list, int low, int high);
// The reference name of the order system for the code, sales organisation
// (without case) and product type into out (QPC_SAP_REFERENCE_SIZE
// characters); empty when no rule applies.
TAVDUV_CAPI void qpcp_default_sap_reference_name(const char* code, const char* salesorg, int producttype, char* out);
// Empties the wide string array, then appends the eight product type names
// in the order of QPC_TYPE_...; 0, or -2 out of memory.
TAVDUV_CAPI int qpcp_get_productype_names(gwszarray* names);
