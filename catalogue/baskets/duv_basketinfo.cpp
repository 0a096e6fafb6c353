// Basket information of a configuration: the fitting product in basket,
// its materials and plants, and the maximum count of a product family.
#include "baskets/duv_basketinfo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "baskets/duv_basketlists.h"
#include "common/duv_lists.h"
#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "gwmsg.h"
#include "product/qpcb_code.h"
#include "spareparts/duv_codefilter.h"
#include "trading/duv_oldnotation.h"

namespace {

// Used for both the MTS and the MTO material lookup. The basket number listed with the plant
// itself is not consulted there.
constexpr int kStockBasket = 8;

// A list of products in basket released with the object.
class Entries {
public:
    // The readers check the item size of a list before they fill it, so it has to be initialised
    // first.
    Entries() { duv_products_in_basket_init(&list_); }
    ~Entries() { gwarray_release(&list_); }
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    gwarray* list() { return &list_; }
    // The pointer is valid while this object lives and until the list is read again.
    const duv_productinbaskettype* items() const { return static_cast<const duv_productinbaskettype*>(list_.items); }
    int32_t count() const { return list_.count; }

private:
    gwarray list_;
};

bool entryFits(const qpcexetype* c, bool selection, const duv_productinbaskettype& e, bool last)
{
    // Exempting the last entry means that a product whose entries all have att1126 at 0 can still
    // be answered, provided the last entry's filter and condition fit.
    if (selection && !duv::startsWithNoCase(c->basecode, "ZW") && e.att1126 == 0 && !last)
        return false;
    if (duv_codefilter_cmp(c, e.filter, DUV_FILTER_NO_FUNCTIONAL) != 0)
        return false;
    return duv::conditionHolds(nullptr, c, e.condition);
}

// Fills plants from the front and returns how many were used. Slots past that count are not
// touched; they are zero because duv_basket_info_for_product clears the structure before the fill.
int storagePlants(const char* list, duv_storageplanttype* plants)
{
    const std::vector<std::string> items =
        duv::plantBasketItems(duv::fieldText(list, DUV_STORAGE_PLANTS_SIZE), DUV_MAX_STORAGE_ITEMS);
    for (size_t i = 0; i < items.size(); ++i) {
        const duv::PlantBasket item = duv::plantBasketOf(items[i]);
        duv::copyBounded(plants[i].plant, DUV_PLANT_SIZE, item.plant);
        plants[i].basket = static_cast<int16_t>(item.basket);
    }
    return static_cast<int>(items.size());
}

// The arrays are copied by the size of the target, so their types and dimensions must stay equal
// in both structures. The two plant lists are the exception: they are parsed from text into items.
// Filter, condition and att1126 serve to choose the entry and are not passed on.
void fillInfo(const duv_productinbaskettype& e, duv_basketinfotype* out)
{
    std::memcpy(out->material, e.material, sizeof out->material);
    std::memcpy(out->material2, e.material2, sizeof out->material2);
    out->att1113 = e.att1113;
    out->nmtsplants = static_cast<int16_t>(storagePlants(e.mtsplants, out->mtsplants));
    out->nmtoplants = static_cast<int16_t>(storagePlants(e.mtoplants, out->mtoplants));
    std::memcpy(out->planttable, e.planttable, sizeof out->planttable);
    out->nplanttable = e.nplanttable;
    std::memcpy(out->conditions, e.conditions, sizeof out->conditions);
    out->nconditions = e.nconditions;
    std::memcpy(out->pairs, e.pairs, sizeof out->pairs);
    out->att1105 = e.att1105;
    out->att1111 = e.att1111;
    out->att1112 = e.att1112;
    out->att1119 = e.att1119;
    out->att1117 = e.att1117;
    out->att1118 = e.att1118;
}

// The material of a plant and basket: that of the first plant material
// condition of the plant whose basket is 0 or the basket, else the
// fallback. 0, or -1 when it is empty.
int materialOf(const duv_basketinfotype* info, const char* plant, int basket, bool mts, char* out)
{
    if (!out)
        return -1;
    // Emptied before the other arguments are checked, so a caller that gets -1 does not find an
    // old material here.
    out[0] = 0;
    if (!info || !plant)
        return -1;
    std::string material = duv::fieldText(mts ? info->material2 : info->material, DUV_MATERIAL_SIZE);
    for (int i = 0; i < info->nconditions && i < DUV_MAX_PLANT_MATERIALS; ++i) {
        const duv_plantmaterialtype& condition = info->conditions[i];
        const duv::PlantBasket item =
            duv::plantBasketOf(duv::fieldText(condition.plantbasket, sizeof condition.plantbasket));
        // The first match wins, even when a later one is more exact: for basket 8, a condition of
        // the plant with basket 0 hides a following one with basket 8.
        if (duv::equalNoCase(item.plant, plant) && (item.basket == 0 || item.basket == basket)) {
            // Replaces the fallback even when the condition's own material is empty; the result is
            // then -1, not the general material.
            material = mts ? duv::fieldText(condition.mts, sizeof condition.mts)
                           : duv::fieldText(condition.mto, sizeof condition.mto);
            break;
        }
    }
    duv::copyBounded(out, DUV_MATERIAL_SIZE, material);
    return material.empty() ? -1 : 0;
}

// The plant and material of the last entry when nothing else fits.
int lastEntryPlantAndMaterial(const qpcexetype* c, const duv_productinbaskettype& e, std::string* plant,
                              std::string* material)
{
    // This entry has already failed entryFits, where the last entry is exempt from the att1126
    // test. If it passes here, it was the stricter filter comparison, without the accessories
    // flag, that refused it.
    if (duv_codefilter_cmp(c, e.filter, DUV_FILTER_NO_FUNCTIONAL | DUV_FILTER_ANY_ACCESSORIES) != 0 ||
        !duv::conditionHolds(nullptr, c, e.condition))
        return -1;
    *material = duv::fieldText(e.material, DUV_MATERIAL_SIZE);
    char first[DUV_PLANT_SIZE] = {};
    int basket = 0;
    // The result is ignored on purpose of the flow below: the plant is filled in even when its
    // basket is 0 and the call returns -1. An empty list leaves the plant empty, which the caller
    // rejects.
    duv_get_products_in_basket_storage(&e, DUV_STORAGE_MTO, 0, first, &basket);
    *plant = first;
    duv_plantmaterialtype condition;
    // A hit with "B8" stops the test, so its condition is kept; otherwise the second call fills it
    // again for the plant alone. With neither, the entry's own material stands.
    if (duv_get_plant_material_condition(&e, (*plant + "B8").c_str(), &condition) < 0 &&
        duv_get_plant_material_condition(&e, plant->c_str(), &condition) < 0)
        return 0;
    // Unlike in materialOf, an empty MTO material here keeps the entry's material.
    const std::string mto = duv::fieldText(condition.mto, sizeof condition.mto);
    if (!mto.empty())
        *material = mto;
    return 0;
}

// The family pattern of a code.
std::string familyPattern(const char* code)
{
    if (duv::startsWithNoCase(code, "ZW"))
        return code;
    // The cast matters where char is signed: bytes from 128 up would be negative and count as
    // separators.
    auto separates = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '+' || c == '-' || c == '/' || c == '_';
    };
    std::string pattern;
    const char* p = code;
    while (*p && !separates(*p))
        pattern += *p++;
    // Text after the first separator is dropped and each separator is kept with a star, so "AB--C"
    // gives "AB-*-*". A code without separators is returned unchanged, with no star.
    for (; *p; ++p)
        if (separates(*p))
            pattern += std::string(1, *p) + "*";
    return pattern;
}

} // namespace

namespace duv {

// Callers cast the items of the list to duv_productinbaskettype on the strength of this check.
bool isBasketProductList(const gwarray* list)
{
    if (hasItemSize(list, sizeof(duv_productinbaskettype)))
        return true;
    gwmsg_info(nullptr, "Fatal error: Array itemsize is different than product in basket!");
    return false;
}

} // namespace duv

int duv_basket_info_for_product(const qpcexetype* c, int selection, const gwarray* list, duv_basketinfotype* out)
{
    if (out)
        std::memset(out, 0, sizeof *out);
    if (!duv::isBasketProductList(list) || !duv::hasProduct(c) || !out)
        return -1;
    const auto* entries = static_cast<const duv_productinbaskettype*>(list->items);
    // The order of the list is the order of preference, and an empty list ends in -1.
    for (int32_t i = 0; entries && i < list->count; ++i) {
        if (entryFits(c, selection != 0, entries[i], i + 1 == list->count)) {
            fillInfo(entries[i], out);
            return 0;
        }
    }
    return -1;
}

int duv_basket_info_for_product_qb(const qpcexetype* c, int selection, duv_basketinfotype* out)
{
    if (out)
        std::memset(out, 0, sizeof *out);
    // Checked here because the short code is read before duv_basket_info_for_product makes its own
    // checks.
    if (!c)
        return -1;
    Entries entries;
    // Looks up by the short code, whereas duv_product_get_first_plant_and_material uses the base
    // code.
    if (duv_products_in_basket_read_product(c->shortcode, entries.list()) != 0 || entries.count() == 0)
        return -1;
    return duv_basket_info_for_product(c, selection, entries.list(), out);
}

int duv_MTO_material_from_basket_info(const duv_basketinfotype* info, const char* plant, int basket, char* out)
{
    return materialOf(info, plant, basket, false, out);
}

int duv_MTS_material_from_basket_info(const duv_basketinfotype* info, const char* plant, int basket, char* out)
{
    return materialOf(info, plant, basket, true, out);
}

int duv_product_get_first_plant_and_material(const qpcexetype* c, int selection, char* plant, char* material)
{
    if (plant)
        plant[0] = 0;
    if (material)
        material[0] = 0;
    if (!duv::hasProduct(c) || !plant || !material)
        return -1;
    Entries entries;
    if (duv_products_in_basket_read_product(c->basecode, entries.list()) != 0 || entries.count() == 0)
        return -1;
    duv_basketinfotype info;
    if (duv_basket_info_for_product(c, selection, entries.list(), &info) == 0) {
        // Just the first plant of the list is tried. The plant is copied after its material has
        // been found, so the two outputs are set together or not at all.
        if (info.nmtsplants > 0 &&
            duv_MTS_material_from_basket_info(&info, info.mtsplants[0].plant, kStockBasket, material) == 0) {
            duv::copyBounded(plant, DUV_PLANT_SIZE, info.mtsplants[0].plant);
            return 0;
        }
        if (info.nmtoplants > 0 &&
            duv_MTO_material_from_basket_info(&info, info.mtoplants[0].plant, kStockBasket, material) == 0) {
            duv::copyBounded(plant, DUV_PLANT_SIZE, info.mtoplants[0].plant);
            return 0;
        }
        material[0] = 0;
        // An entry that fits but yields no plant with a material ends the search. The last entry
        // is a substitute for a missing fit, not for missing data.
        return -1;
    }
    // Collected in local strings so that both outputs stay empty when one of the two values is
    // missing.
    std::string lastPlant;
    std::string lastMaterial;
    if (lastEntryPlantAndMaterial(c, entries.items()[entries.count() - 1], &lastPlant, &lastMaterial) != 0 ||
        lastPlant.empty() || lastMaterial.empty())
        return -1;
    duv::copyBounded(plant, DUV_PLANT_SIZE, lastPlant);
    duv::copyBounded(material, DUV_MATERIAL_SIZE, lastMaterial);
    return 0;
}

int duv_get_maxcount_for_B8_product_family(const char* code, int flag)
{
    if (!code || !code[0])
        return -1;
    const std::string pattern = familyPattern(code);
    Entries entries;
    if (duv_products_in_basket_read_product(pattern.c_str(), entries.list()) != 0)
        return -1;
    for (int32_t i = 0; i < entries.count(); ++i) {
        const duv_productinbaskettype& e = entries.items()[i];
        // The pattern is compared as plain text: its stars have to stand in the filter too and do
        // not act as wildcards.
        if (duv::startsWithNoCase(duv::fieldText(e.filter, DUV_FILTER_SIZE), pattern))
            return flag ? e.att1117 : e.att1119;
    }
    return -1;
}
