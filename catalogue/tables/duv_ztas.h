// The ztas list (record class "Z"): keys with the countries they apply to.
#pragma once

#include "gwarray.h"
#include "tavduv_api.h"
#include "trading/duv_trading.h"

enum { DUV_ZTAS_KEY_SIZE = 21 };

// One ztas entry.
typedef struct duv_ztastype {
    char key[DUV_ZTAS_KEY_SIZE];
    char countries[DUV_COUNTRIES_SIZE];  // 1596
} duv_ztastype;
TAVDUV_LAYOUT(duv_ztastype, 102);

// Makes an empty gwarray of duv_ztastype.
TAVDUV_CAPI void duv_ztasarray_init(gwarray* list);
// Empties the list and appends, in key order, every entry whose countries
// match the country code (duv_countrycode_match). 0; -1 when the list is
// not one of ztas entries, no read can begin or the file is damaged; -2 out
// of memory.
TAVDUV_CAPI int duv_ztas_read(gwarray* list, const char* country);
