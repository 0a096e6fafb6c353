// Reading product baskets and finding one by its number.
#include "baskets/duv_baskets.h"

#include <string>

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "gwmsg.h"

namespace {

// Loads the class "J" records into a caller's gwarray and looks one up by its number. Both entry
// points check the list's item size first, because the items are then accessed as
// duv_productbaskettype. Reading takes the number from the record's key and the other fields from
// its attributes. The lookup searches only the list, so the list must have been read before.
enum : short { kAtt1101 = 1101, kAtt1103 = 1103, kAtt1104 = 1104, kAtt1106 = 1106, kAtt1107 = 1107 };

bool isBasketList(const gwarray* list)
{
    if (duv::hasItemSize(list, sizeof(duv_productbaskettype)))
        return true;
    gwmsg_info(nullptr, "Fatal error: Array itemsize is different than duv_productbaskettype!");
    return false;
}

// The basket number of a key: its second character; a key that does not
// give 1 to 8 is reported and read as far as it goes.
int16_t basketNumber(const std::string& key)
{
    const char c = key.size() > 1 ? key[1] : 0;
    const int16_t number = c >= '0' && c <= '9' ? static_cast<int16_t>(c - '0') : 0;
    // The warning does not reject the record: "B9" still gives 9, while "BX" or a one-character
    // key gives 0.
    if (number < 1 || number > 8)
        gwmsg_info(nullptr, "Warning: Erroneous product basket information");
    return number;
}

} // namespace

void duv_product_baskets_init(gwarray* list)
{
    duv::initList<duv_productbaskettype>(list);
}

int duv_product_baskets_read(gwarray* list)
{
    if (!list || !isBasketList(list))
        return -1;
    return duv::readClass<duv_productbaskettype>(list, "J", [](qb_file_handle db, const qb_record* rec,
                                                                duv_productbaskettype& b) {
        const std::string key = duv::keyOf(db, rec);
        duv::copyBounded(b.key, DUV_BASKET_KEY_SIZE, key);
        b.basket = basketNumber(key);
        b.att1101 = duv::shortAttribute(db, rec, kAtt1101);
        b.att1104 = duv::shortAttribute(db, rec, kAtt1104);
        b.att1103 = duv::shortAttribute(db, rec, kAtt1103);
        b.att1106 = duv::shortAttribute(db, rec, kAtt1106);
        b.att1107 = duv::shortAttribute(db, rec, kAtt1107);
        return true;
    });
}

int duv_product_baskets_find_info(const gwarray* list, int basket, duv_productbaskettype* out)
{
    if (!list || !isBasketList(list)) {
        // Zeroed here because the search that would otherwise fill out is not reached.
        if (out)
            *out = duv_productbaskettype{};
        return -1;
    }
    // The index of the match is reduced to 0, so a caller learns that a basket was found but not
    // its position.
    return duv::findItem<duv_productbaskettype>(list, out, [&](const duv_productbaskettype& b) {
        return b.basket == basket;
    }) < 0 ? -1 : 0;
}
