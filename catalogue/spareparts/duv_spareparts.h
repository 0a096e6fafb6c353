// Spare parts (record class "R") offered per country, application and
// product, and the automatic spare parts a configured product proposes.
#pragma once

#include <stdint.h>

#include <windows.h>

#include "config/qpcexe_record.h"
#include "gwarray.h"
#include "product/qpcp_record.h"
#include "tavduv_api.h"
#include "trading/duv_trading.h"

enum {
    DUV_SPAREPART_KEY_SIZE = 21,
    DUV_SPAREPART_NAME_SIZE = 41,
    DUV_SPAREPART_PLANTS_SIZE = 41,
    DUV_SPAREPART_PRODUCTS_SIZE = 101,
};

// One spare part.
typedef struct duv_spareparttype {
    char key[DUV_SPAREPART_KEY_SIZE];
    char name[DUV_SPAREPART_NAME_SIZE];                // 1501
    char plantbaskets[DUV_SPAREPART_PLANTS_SIZE];      // 2536, else 1591 converted
    char planttable[DUV_MAX_PLANT_TABLE][DUV_PLANT_TABLE_ENTRY_SIZE];  // 2605, else 2604 converted
    int16_t nplanttable;
    char countries[DUV_COUNTRIES_SIZE];                // 1596
    char applications[QPC_APPLICATIONS_SIZE];          // 1509
    char products[DUV_SPAREPART_PRODUCTS_SIZE];        // 1598: product IDs joined by ","
    duv_pairtype pairs[3];                             // 1108/1123, 1109/1124, 1110/1125
    int16_t att1105;
    int16_t att1111;
    int16_t att1112;
} duv_spareparttype;
TAVDUV_LAYOUT(duv_spareparttype, 3918);

// Makes an empty gwarray of duv_spareparttype.
TAVDUV_CAPI void duv_spareparts_init(gwarray* list);
// Empties the list and appends, in key order, the spare parts that the
// application letter lets through (0: any; a part without letters always),
// whose countries match the country code (duv_countrycode_match) and, when
// a product ID is given (null or empty: any), whose product list holds it
// (without case, blanks ignored). 1 when a part taken came (in part) from
// the older notation, 0; -1 when the list is not one of spare parts, no
// read can begin or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_spareparts_read(gwarray* list, const char* country, const char* productid, int letter);
// duv_visible_in_application of the spare part's application letters.
TAVDUV_CAPI int duv_sparepart_visible_in_application(const duv_spareparttype* part, int letter);

// Makes an empty gwarray of automatic spare part items (qpcpautosparetype).
TAVDUV_CAPI void duv_autosparepart_init(gwarray* list);
// Empties the list and appends the product's automatic spare parts whose
// condition is empty or holds (above 0.1) over the current values, in
// catalogue order; formula errors are reported to the owner when one is
// given. Their number; -1 for a list of another item size; -2 out of memory.
TAVDUV_CAPI int qpcexe_get_available_autospareparts(HWND owner, const qpcexetype* c, gwarray* list);
