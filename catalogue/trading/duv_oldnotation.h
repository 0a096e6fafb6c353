// Plant-and-basket data as records carry them, in the current notation or
// in the older one whose basket numbers are converted on reading. Not
// exported.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "database/duv_records.h"
#include "trading/duv_plantbasket.h"

namespace duv {

// One item of a plant-and-basket list.
struct PlantBasket {
    std::string plant;
    int basket = 0;
};

// The plant and basket of one item (the rule of duv_get_plant_and_basket).
PlantBasket plantBasketOf(const std::string& item);
// The items of a list joined by ",", blanks around them cut, empty items
// left out; at most max.
std::vector<std::string> plantBasketItems(const std::string& list, size_t max = DUV_MAX_PLANT_ITEMS);

// The text with each "B" or "b" followed by a basket digit 1 to 5 of the
// older notation written "B" and the current basket: 1, 3, 5, 7, 8.
std::string renumberOldBaskets(const std::string& text);
// Converts an older plant table: the leading item of each entry is
// renumbered, then an entry of basket 3 becomes two, of baskets 2 and 4, and
// one of basket 5 becomes basket 6. Writes at most max entries into out; the
// number written.
int convertOldPlantTable(const char (*old)[DUV_PLANT_TABLE_ENTRY_SIZE], int n,
                         char (*out)[DUV_PLANT_TABLE_ENTRY_SIZE], int max);

// A plant-and-basket list from the attribute id, or, when that is empty,
// from oldId converted. True when the older notation was converted.
bool readPlantBasketList(qb_file_handle db, const qb_record* rec, short id, short oldId, std::string* list);
// The plant table (DUV_MAX_PLANT_TABLE entries) from attribute 2605, or,
// when that has no entries, from 2604 converted. True when the older
// notation was converted.
bool readPlantTable(qb_file_handle db, const qb_record* rec, char (*table)[DUV_PLANT_TABLE_ENTRY_SIZE],
                    int16_t* count);
// The three pairs 1108/1123, 1109/1124 and 1110/1125.
void readPairs(qb_file_handle db, const qb_record* rec, duv_pairtype* pairs);
// Values the older notation left empty (0 or less): 1123 takes 1108's,
// 1124 takes 1110's and 1125 takes value1105.
void fillOldPairs(duv_pairtype* pairs, int16_t value1105);

} // namespace duv
