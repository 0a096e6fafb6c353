// Reading spare parts, and the automatic spare parts of a configuration.
#include "spareparts/duv_spareparts.h"

#include <string>

#include "common/duv_lists.h"
#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "database/duv_walk.h"
#include "gwstr.h"
#include "product/qpcp_classify.h"
#include "trading/duv_country.h"
#include "trading/duv_oldnotation.h"

namespace {

enum : short {
    kName = 1501,
    kApplications = 1509,
    kOldPlantBaskets = 1591,
    kCountries = 1596,
    kProducts = 1598,
    kPlantBaskets = 2536,
    kAtt1105 = 1105,
    kAtt1111 = 1111,
    kAtt1112 = 1112,
};

// Only the first 100 items of a part's product list are compared; a product ID further along
// counts as absent.
constexpr size_t kMaxProducts = 100;

// What a read is asked for. Neither text is null: duv_spareparts_read turns null into "". An empty
// productid or a letter of 0 restricts nothing. The country is a borrowed pointer, so a Filter
// must not outlive the call that builds it.
struct Filter {
    const char* country;
    std::string productid;
    int letter;
};

bool listsProduct(const char* products, const std::string& productid)
{
    const std::vector<std::string> items = duv::splitFields(products, ',');
    for (size_t i = 0; i < items.size() && i < kMaxProducts; ++i) {
        std::string item = items[i];
        // The blanks are removed in place, which leaves the string's own size as it was; the
        // comparison therefore goes through c_str(). "M I J" is found for the ID "mij", but blanks
        // in the ID itself are kept.
        gwstr_remove_blanks(&item[0]);
        if (duv::equalNoCase(item.c_str(), productid))
            return true;
    }
    return false;
}

// Runs the three filters first, each on the field it has just copied, and returns false at the
// first that fails, before the costlier fields are read. The converted flag is only ever set, and
// only for a part that passed, so a rejected part in the older notation leaves the result at 0.
bool readSparePart(qb_file_handle db, const qb_record* rec, const Filter& filter, duv_spareparttype& s,
                   bool* converted)
{
    duv::copyText(db, rec, kApplications, s.applications, QPC_APPLICATIONS_SIZE);
    if (!duv_visible_in_application(s.applications, filter.letter))
        return false;
    duv::copyText(db, rec, kCountries, s.countries, DUV_COUNTRIES_SIZE);
    if (!duv_countrycode_match(s.countries, filter.country))
        return false;
    duv::copyText(db, rec, kProducts, s.products, DUV_SPAREPART_PRODUCTS_SIZE);
    if (!filter.productid.empty() && !listsProduct(s.products, filter.productid))
        return false;
    duv::copyBounded(s.key, DUV_SPAREPART_KEY_SIZE, duv::keyOf(db, rec));
    duv::copyText(db, rec, kName, s.name, DUV_SPAREPART_NAME_SIZE);
    std::string list;
    bool old = duv::readPlantBasketList(db, rec, kPlantBaskets, kOldPlantBaskets, &list);
    duv::copyBounded(s.plantbaskets, DUV_SPAREPART_PLANTS_SIZE, list);
    // The call stands left of the || on purpose: the other way round, an old basket list would
    // skip it and leave the plant table unread.
    old = duv::readPlantTable(db, rec, s.planttable, &s.nplanttable) || old;
    duv::readPairs(db, rec, s.pairs);
    s.att1105 = duv::shortAttribute(db, rec, kAtt1105);
    s.att1111 = duv::shortAttribute(db, rec, kAtt1111);
    s.att1112 = duv::shortAttribute(db, rec, kAtt1112);
    // Comes last because it works on the pairs and on att1105, which must both be read by now.
    if (old) {
        duv::fillOldPairs(s.pairs, s.att1105);
        *converted = true;
    }
    return true;
}

} // namespace

void duv_spareparts_init(gwarray* list)
{
    duv::initList<duv_spareparttype>(list);
}

int duv_spareparts_read(gwarray* list, const char* country, const char* productid, int letter)
{
    const Filter filter{country ? country : "", productid ? productid : "", letter};
    bool converted = false;
    const int rc = duv::readClass<duv_spareparttype>(
        list, "R", [&](qb_file_handle db, const qb_record* rec, duv_spareparttype& s) {
            return readSparePart(db, rec, filter, s, &converted);
        });
    // An error wins over the conversion flag, even when a converted part was taken before the read
    // failed.
    if (rc != 0)
        return rc;
    return converted ? 1 : 0;
}

int duv_sparepart_visible_in_application(const duv_spareparttype* part, int letter)
{
    return duv_visible_in_application(part ? part->applications : nullptr, letter);
}

void duv_autosparepart_init(gwarray* list)
{
    duv::initList<qpcpautosparetype>(list);
}

int qpcexe_get_available_autospareparts(HWND owner, const qpcexetype* c, gwarray* list)
{
    if (!c || !duv::hasItemSize(list, sizeof(qpcpautosparetype)))
        return -1;
    // Both checks come before this, so a refused list keeps its items. Without a product the loop
    // does not run and the result is 0; after -2 the list still holds the parts appended so far.
    gwarray_reset(list);
    const auto* parts = static_cast<const qpcpautosparetype*>(c->product.autospareparts.items);
    for (int32_t k = 0; duv::hasProduct(c) && k < c->product.autospareparts.count; ++k)
        if (duv::conditionHolds(owner, c, parts[k].condition) && gwarray_append(list, &parts[k]) != 0)
            return -2;
    return list->count;
}
