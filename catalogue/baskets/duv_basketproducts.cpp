// Reading products in basket, all of them or those of one product ID, and
// their storage plants and plant material conditions.
#include "baskets/duv_basketproducts.h"

#include <cstring>
#include <string>
#include <vector>

#include "baskets/duv_basketlists.h"
#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "product/qpcb_code.h"
#include "product/qpcp_record.h"
#include "trading/duv_oldnotation.h"

namespace {

// Attribute numbers of a product in basket record. The kOld numbers are handed to
// readPlantBasketList along with the current ones, for lists kept in the older notation.
enum : short {
    kFilter = 1507,
    kCondition = 2541,
    kMaterial = 1590,
    kMaterial2 = 1589,
    kMtoPlants = 2535,
    kOldMtoPlants = 1588,
    kMtsPlants = 2534,
    kOldMtsPlants = 1587,
    kPlantMaterials = 2607,
    kAtt1105 = 1105,
    kAtt1111 = 1111,
    kAtt1112 = 1112,
    kAtt1113 = 1113,
    kAtt1117 = 1117,
    kAtt1118 = 1118,
    kAtt1119 = 1119,
    kAtt1126 = 1126,
};

// Reads one product in basket; true when something came from the older
// notation.
bool readEntry(qb_file_handle db, const qb_record* rec, duv_productinbaskettype& e)
{
    duv::copyBounded(e.key, DUV_BASKET_PRODUCT_KEY_SIZE, duv::keyOf(db, rec));
    duv::copyText(db, rec, kFilter, e.filter, DUV_FILTER_SIZE);
    duv::copyText(db, rec, kCondition, e.condition, DUV_FILTER_SIZE);
    duv::copyText(db, rec, kMaterial, e.material, DUV_MATERIAL_SIZE);
    duv::copyText(db, rec, kMaterial2, e.material2, DUV_MATERIAL_SIZE);
    std::string list;
    bool old = duv::readPlantBasketList(db, rec, kMtoPlants, kOldMtoPlants, &list);
    duv::copyBounded(e.mtoplants, DUV_STORAGE_PLANTS_SIZE, list);
    // The call stands left of ||, so it runs even when old is already true. The other way round, a
    // converted MTO list would leave the MTS list unread, and the string would still hold the MTO
    // text. The plant table below follows the same order.
    old = duv::readPlantBasketList(db, rec, kMtsPlants, kOldMtsPlants, &list) || old;
    duv::copyBounded(e.mtsplants, DUV_STORAGE_PLANTS_SIZE, list);
    e.att1113 = duv::shortAttribute(db, rec, kAtt1113);
    duv::readPairs(db, rec, e.pairs);
    e.att1105 = duv::shortAttribute(db, rec, kAtt1105);
    e.att1111 = duv::shortAttribute(db, rec, kAtt1111);
    e.att1112 = duv::shortAttribute(db, rec, kAtt1112);
    e.att1126 = duv::shortAttribute(db, rec, kAtt1126);
    old = duv::readPlantTable(db, rec, e.planttable, &e.nplanttable) || old;
    e.nconditions = static_cast<int16_t>(duv::copyItems(db, rec, kPlantMaterials, e.conditions,
                                                        sizeof(duv_plantmaterialtype), DUV_MAX_PLANT_MATERIALS));
    e.att1119 = duv::shortAttribute(db, rec, kAtt1119);
    e.att1117 = duv::shortAttribute(db, rec, kAtt1117);
    e.att1118 = duv::shortAttribute(db, rec, kAtt1118);
    return old;
}

// The entries of one product ID: from its key on while the class is "Q"
// and the key begins with it.
int readProductEntries(const std::string& productid, gwarray* list)
{
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const qb_file_handle db = read.handle();
    std::vector<duv_productinbaskettype> entries;
    // The next record is fetched from the current one before reset replaces it.
    for (duv::Record rec(qbfindrec(db, "Q", productid.c_str(), 1)); rec; rec.reset(qbnextrec(db, rec.get()))) {
        const std::string key = duv::keyOf(db, rec.get());
        // The walk ends at the first record outside the block of keys that begin with the product
        // ID. The length is compared first, as a shorter key cannot begin with it.
        if (duv::classOf(db, rec.get()) != 'Q' || key.size() < productid.size() ||
            !duv::equalNoCase(key.substr(0, productid.size()), productid))
            break;
        // A shared beginning is not enough: for the ID "AB" the walk also meets keys of a product
        // "ABC". Those are skipped rather than ending the walk, since matching keys may still
        // follow.
        char keyid[QPC_PRODUCTID_SIZE] = {};
        if (qpcb_fullcode_to_productId(key.c_str(), keyid) != 0 || !duv::equalNoCase(keyid, productid))
            continue;
        duv_productinbaskettype e{};
        // The older-notation result is dropped here; duv_products_in_basket_read is the one that
        // reports it.
        readEntry(db, rec.get(), e);
        entries.push_back(e);
    }
    // Entries are gathered first and appended together after the walk; -2 tells a failed append
    // from a failed read.
    if (duv::appendAll(list, entries) != 0)
        return -2;
    // A null record ends the loop both at the end of the data and after a read error, and this
    // check tells them apart. After an error the entries found so far are already in the list, so
    // callers must go by the result.
    return duv::walkEndedCleanly(db) ? 0 : -1;
}

} // namespace

void duv_products_in_basket_init(gwarray* list)
{
    duv::initList<duv_productinbaskettype>(list);
}

int duv_products_in_basket_read(gwarray* list)
{
    if (!duv::isBasketProductList(list))
        return -1;
    bool converted = false;
    const int rc = duv::readClass<duv_productinbaskettype>(
        list, "Q", [&](qb_file_handle db, const qb_record* rec, duv_productinbaskettype& e) {
            // readEntry stands first so that it fills every record handed in, even once converted
            // is true.
            converted = readEntry(db, rec, e) || converted;
            return true;
        });
    if (rc != 0)
        return rc;
    // 1 is a success too: at least one entry came from the older notation. A test for failure must
    // not treat every nonzero result alike.
    return converted ? 1 : 0;
}

int duv_products_in_basket_read_product(const char* code, gwarray* list)
{
    if (!duv::isBasketProductList(list))
        return -1;
    // Reset before the code is checked, so a null or unusable code does not leave the entries of
    // an earlier product behind.
    gwarray_reset(list);
    char productid[QPC_PRODUCTID_SIZE];
    if (!code || qpcb_fullcode_to_productId(code, productid) != 0)
        return -1;
    return readProductEntries(productid, list);
}

int duv_get_products_in_basket_storage(const duv_productinbaskettype* entry, int kind, int index, char* plant,
                                       int* basket)
{
    if (plant)
        plant[0] = 0;
    if (basket)
        *basket = 0;
    if (!entry || index < 0 || index >= DUV_MAX_STORAGE_ITEMS ||
        (kind != DUV_STORAGE_MTO && kind != DUV_STORAGE_MTS && kind != DUV_STORAGE_MTS_2))
        return -1;
    // Both MTS kinds read the same list.
    const char* list = kind == DUV_STORAGE_MTO ? entry->mtoplants : entry->mtsplants;
    const std::vector<std::string> items =
        duv::plantBasketItems(duv::fieldText(list, DUV_STORAGE_PLANTS_SIZE), DUV_MAX_STORAGE_ITEMS);
    if (static_cast<size_t>(index) >= items.size())
        return -1;
    const duv::PlantBasket item = duv::plantBasketOf(items[static_cast<size_t>(index)]);
    if (plant)
        duv::copyBounded(plant, DUV_PLANT_SIZE, item.plant);
    if (basket)
        *basket = item.basket;
    // A plant whose basket is not above 0 gives -1, yet plant and basket have been written by
    // then. The search for the last entry's plant in duv_basketinfo.cpp relies on that.
    return item.basket > 0 ? 0 : -1;
}

// Returns the index of the condition, so 0 is a hit and callers have to test for a negative
// result.
int duv_get_plant_material_condition(const duv_productinbaskettype* entry, const char* plantbasket,
                                     duv_plantmaterialtype* out)
{
    if (out)
        std::memset(out, 0, sizeof *out);
    if (!entry || !plantbasket)
        return -1;
    for (int i = 0; i < entry->nconditions && i < DUV_MAX_PLANT_MATERIALS; ++i) {
        const duv_plantmaterialtype& condition = entry->conditions[i];
        // The whole text must be equal, including case: "X1" does not find a condition for "X1B8".
        // A caller that accepts either form has to ask twice.
        if (duv::fieldText(condition.plantbasket, sizeof condition.plantbasket) == plantbasket) {
            if (out)
                *out = condition;
            return i;
        }
    }
    return -1;
}
