// Locally traded products (record class "L") and the products of the second
// range (class "G"), filtered by the user's country code and the plants the
// caller works with.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"
#include "trading/duv_plantbasket.h"

enum {
    DUV_TRADING_KEY_SIZE = 21,
    DUV_TRADING_NAME_SIZE = 41,
    DUV_TRADING_PLANTS_SIZE = 101,
    DUV_COUNTRIES_SIZE = 81,
    DUV_TRADING_GROUPS_SIZE = 81,
};

// One traded product.
typedef struct duv_localtradingtype {
    char key[DUV_TRADING_KEY_SIZE];              // record key (product code)
    wchar_t name[DUV_TRADING_NAME_SIZE];         // 1512, else 1501
    wchar_t name_lng[DUV_TRADING_NAME_SIZE];     // the language attribute
    char plantbaskets[DUV_TRADING_PLANTS_SIZE];  // the items kept for the caller, joined by ","
    char plant[DUV_PLANT_SIZE];                  // plant of the chosen item
    char countries[DUV_COUNTRIES_SIZE];          // 1596
    char groups[DUV_TRADING_GROUPS_SIZE];        // 1504
    char planttable[DUV_MAX_PLANT_TABLE][DUV_PLANT_TABLE_ENTRY_SIZE];  // 2605, else 2604 converted
    int16_t nplanttable;
    int16_t basket;                              // basket of the chosen item
    int16_t att1114;
    duv_pairtype pairs[3];                       // 1108/1123, 1109/1124, 1110/1125
    int16_t att1105;
    int16_t att1111;
    int16_t att1112;
} duv_localtradingtype;
TAVDUV_LAYOUT(duv_localtradingtype, 4082);

// Makes an empty gwarray of duv_localtradingtype.
TAVDUV_CAPI void duv_local_trading_init(gwarray* list);
// Empties the list and appends the locally traded products (class "L", in
// key order) that the user's country code sees (duv_countrycode_match).
// With a plant list (plant-and-basket items joined by ","), a record keeps
// only its items of those plants (without case), rewritten "%sB%d"; the
// last one kept gives the plant and basket; a record with none is left out
// unless it named countries that matched, in which case it is taken whole.
// Without plants a record is taken whole, with the plant and basket of its
// last item. 1 when a record taken came (in part) from the older notation,
// 0, -1 when the list is not one of duv_localtradingtype, no read can begin
// or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_local_trading_read(const char* country, const char* plants, short language, gwarray* list);
// The same over the products of the second range (class "G").
TAVDUV_CAPI int duv_tolvix_read(const char* country, const char* plants, short language, gwarray* list);
