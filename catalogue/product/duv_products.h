// The list of every product of the catalogue.
#pragma once

#include "gwarray.h"
#include "tavduv_api.h"

// An empty gwarray of product records (qpcptype).
TAVDUV_CAPI void duv_productarray_init(gwarray* products);
// Releases every product record, then the array.
TAVDUV_CAPI void duv_productarray_release(gwarray* products);
// Appends every product of the catalogue (record class "C", in key order),
// read with qpcp_read in the language. 0; -1 when no read can begin or the
// walk meets a damaged file; -2 out of memory. The products read before a
// failure stay in the array.
TAVDUV_CAPI int duv_products_read(gwarray* products, short language);
