// Products in basket (record class "Q", keyed by the product ID and more):
// for the configurations their code filters and conditions select, the
// materials and the plants that make them to order (MTO) or to stock (MTS).
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"
#include "trading/duv_plantbasket.h"

enum {
    DUV_BASKET_PRODUCT_KEY_SIZE = 21,
    DUV_FILTER_SIZE = 101,
    DUV_MATERIAL_SIZE = 31,
    DUV_STORAGE_PLANTS_SIZE = 81,
    DUV_MAX_PLANT_MATERIALS = 40,
    DUV_MAX_STORAGE_ITEMS = 5,       // items of an MTO or MTS plant list that are used
};

// Kinds of storage of duv_get_products_in_basket_storage.
enum { DUV_STORAGE_MTO = 0, DUV_STORAGE_MTS = 1, DUV_STORAGE_MTS_2 = 2 };

// The materials of one plant and basket (attribute 2607). The texts fill
// their fields and are terminated only when shorter.
typedef struct duv_plantmaterialtype {
    char plantbasket[10];   // plant-and-basket item
    char mts[20];           // MTS material
    char mto[20];           // MTO material
} duv_plantmaterialtype;
TAVDUV_LAYOUT(duv_plantmaterialtype, 50);

// One product in basket.
typedef struct duv_productinbaskettype {
    char key[DUV_BASKET_PRODUCT_KEY_SIZE];       // begins with the product ID
    char filter[DUV_FILTER_SIZE];                // 1507: code filter
    char condition[DUV_FILTER_SIZE];             // 2541: formula over the configuration
    char material[DUV_MATERIAL_SIZE];            // 1590
    char mtoplants[DUV_STORAGE_PLANTS_SIZE];     // 2535, else 1588 converted
    char material2[DUV_MATERIAL_SIZE];           // 1589
    char mtsplants[DUV_STORAGE_PLANTS_SIZE];     // 2534, else 1587 converted
    int16_t att1113;
    duv_pairtype pairs[3];                       // 1108/1123, 1109/1124, 1110/1125
    int16_t att1105;
    int16_t att1111;
    int16_t att1112;
    int16_t att1126;                             // 0: passed over under the selection flag
    char planttable[DUV_MAX_PLANT_TABLE][DUV_PLANT_TABLE_ENTRY_SIZE];  // 2605, else 2604 converted
    int16_t nplanttable;
    duv_plantmaterialtype conditions[DUV_MAX_PLANT_MATERIALS];         // 2607
    int16_t nconditions;
    int16_t att1119;                             // maximum count (flag 0)
    int16_t att1117;                             // maximum count (flag set)
    int16_t att1118;
} duv_productinbaskettype;
TAVDUV_LAYOUT(duv_productinbaskettype, 6080);

// Every operation on a list of products in basket refuses a list of
// another item size with "Fatal error: Array itemsize is different than
// product in basket!" and -1.

// Makes an empty gwarray of duv_productinbaskettype.
TAVDUV_CAPI void duv_products_in_basket_init(gwarray* list);
// Empties the list and appends every product in basket in key order. 1
// when one came (in part) from the older notation, 0; -1 when no read can
// begin or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_products_in_basket_read(gwarray* list);
// Empties the list and appends the products in basket of the code's product
// ID (without case), in key order. 0; -1 when the code has no product ID,
// no read can begin or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_products_in_basket_read_product(const char* code, gwarray* list);
// The plant (DUV_PLANT_SIZE bytes) and basket of item index (0 to 4) of the
// entry's MTO plants (kind DUV_STORAGE_MTO) or MTS plants (the other two).
// 0 when the basket is above 0; -1 otherwise, also for a missing item (the
// outputs then empty).
TAVDUV_CAPI int duv_get_products_in_basket_storage(const duv_productinbaskettype* entry, int kind, int index,
                                                   char* plant, int* basket);
// The index of the entry's first plant material condition whose
// plant-and-basket text equals the text (with case), copied into out (when
// given); -1 (out zeroed) when there is none.
TAVDUV_CAPI int duv_get_plant_material_condition(const duv_productinbaskettype* entry, const char* plantbasket,
                                                 duv_plantmaterialtype* out);
