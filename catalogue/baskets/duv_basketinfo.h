// Basket information of a configuration: the product in basket whose code
// filter and condition fit it, and the plants and materials it gives.
#pragma once

#include <stdint.h>

#include <windows.h>

#include "baskets/duv_basketproducts.h"
#include "config/qpcexe_record.h"
#include "gwarray.h"
#include "tavduv_api.h"

// One plant of an MTO or MTS plant list.
typedef struct duv_storageplanttype {
    char plant[DUV_PLANT_SIZE];
    int16_t basket;
} duv_storageplanttype;
TAVDUV_LAYOUT(duv_storageplanttype, 12);

// What the matching product in basket tells of a configuration.
typedef struct duv_basketinfotype {
    char material[DUV_MATERIAL_SIZE];
    char material2[DUV_MATERIAL_SIZE];
    int16_t att1113;
    int16_t nmtsplants;
    int16_t nmtoplants;
    duv_storageplanttype mtsplants[DUV_MAX_PLANT_ITEMS];   // at most DUV_MAX_STORAGE_ITEMS used
    duv_storageplanttype mtoplants[DUV_MAX_PLANT_ITEMS];   // at most DUV_MAX_STORAGE_ITEMS used
    char planttable[DUV_MAX_PLANT_TABLE][DUV_PLANT_TABLE_ENTRY_SIZE];
    int16_t nplanttable;
    duv_plantmaterialtype conditions[DUV_MAX_PLANT_MATERIALS];
    int16_t nconditions;
    duv_pairtype pairs[3];
    int16_t att1105;
    int16_t att1111;
    int16_t att1112;
    int16_t att1119;
    int16_t att1117;
    int16_t att1118;
} duv_basketinfotype;
TAVDUV_LAYOUT(duv_basketinfotype, 6656);

// Zeroes out and fills it from the first entry of the list (products in
// basket) that fits the configuration: an entry is passed over when, with
// the selection flag, the base code does not begin with "ZW" (any case),
// its attribute 1126 is 0 and it is not the last entry; when its code filter
// does not match without the functional parameters; or when its condition
// is not empty and is 0.1 or less over the current values. 0; -1 when none
// fits.
TAVDUV_CAPI int duv_basket_info_for_product(const qpcexetype* c, int selection, const gwarray* list,
                                            duv_basketinfotype* out);
// duv_basket_info_for_product over the products in basket of the
// configuration's short code; -1 when there are none.
TAVDUV_CAPI int duv_basket_info_for_product_qb(const qpcexetype* c, int selection, duv_basketinfotype* out);
// The MTO material of a plant and basket into out (DUV_MATERIAL_SIZE
// bytes): that of the first plant material condition of the plant (without
// case) whose basket is 0 or the basket, else the information's material.
// 0; -1 (out empty) when that is empty.
TAVDUV_CAPI int duv_MTO_material_from_basket_info(const duv_basketinfotype* info, const char* plant, int basket,
                                                  char* out);
// The same with the MTS material of the conditions and material 2.
TAVDUV_CAPI int duv_MTS_material_from_basket_info(const duv_basketinfotype* info, const char* plant, int basket,
                                                  char* out);
// The plant (DUV_PLANT_SIZE bytes) and material (DUV_MATERIAL_SIZE bytes)
// of a configuration: from the entry that fits it, its first MTS plant and
// MTS material of basket 8, else its first MTO plant and MTO material of
// basket 8; when no entry fits, the last entry of its product when its
// filter matches without functional parameters and accessories and its
// condition holds, with its material (or the MTO material of its plant
// material condition of the plant with "B8", else of the plant alone) and
// its first MTO plant. 0; -1 when there is none (outputs empty).
TAVDUV_CAPI int duv_product_get_first_plant_and_material(const qpcexetype* c, int selection, char* plant,
                                                         char* material);
// The maximum count of the code's product family: attribute 1117 (flag set)
// or 1119 of the first product in basket whose code filter begins (without
// case) with the family pattern: the code up to its first separator (bytes
// up to 32, "+", "-", "/", "_"), then each separator followed by "*"
// (MIJ/S-100-300 gives MIJ/*-*-*); a code beginning with "ZW" is its own
// pattern. -1 when there is none.
TAVDUV_CAPI int duv_get_maxcount_for_B8_product_family(const char* code, int flag);
