// Reading the traded products of class "L" and "G" for a country and plants.
#include "trading/duv_trading.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "product/qpcp_record.h"
#include "trading/duv_country.h"
#include "trading/duv_oldnotation.h"

namespace {

// Fills a list with the records of one class that pass a country and plant filter. Both public
// reads go through readTradingClass, which builds the filter once and hands readTrading to the
// class reader as a callback; the callback decides on a record before it reads the rest of its
// fields. A flag shared by the callbacks remembers whether a taken record held older notation and
// becomes the result 1.
enum : short {
    kName = 1501,
    kGroups = 1504,
    kOldPlantBaskets = 1591,
    kCountries = 1596,
    kPlantBaskets = 2536,
    kAtt1105 = 1105,
    kAtt1111 = 1111,
    kAtt1112 = 1112,
    kAtt1114 = 1114,
};

struct Filter {
    const char* country;
    std::vector<std::string> plants;  // the caller's plants; none: every item is kept
    short language;
};

bool isCallerPlant(const Filter& filter, const std::string& plant)
{
    for (const std::string& own : filter.plants)
        if (duv::equalNoCase(own, plant))
            return true;
    return false;
}

// The items of the caller's plants as "%sB%d" joined by ",", and the plant
// and basket of the last one; false when there is none.
bool keepCallerItems(const Filter& filter, const std::vector<std::string>& items, duv_localtradingtype& t)
{
    std::string kept;
    bool any = false;
    for (const std::string& text : items) {
        const duv::PlantBasket item = duv::plantBasketOf(text);
        if (!isCallerPlant(filter, item.plant))
            continue;
        any = true;
        // Set before the length check below, so the last matching item gives plant and basket even
        // when its text no longer fits.
        duv::copyBounded(t.plant, DUV_PLANT_SIZE, item.plant);
        t.basket = static_cast<int16_t>(item.basket);
        char written[64];
        std::snprintf(written, sizeof written, "%sB%d", item.plant.c_str(), item.basket);
        // The comma counts as part of the item. With 101 bytes the field takes 100 characters and
        // its terminator, and a shorter item may still go in after a longer one was left out.
        const std::string part = (kept.empty() ? "" : ",") + std::string(written);
        // Items that would not fit the field are left out of the text.
        if (kept.size() + part.size() < DUV_TRADING_PLANTS_SIZE)
            kept += part;
    }
    duv::copyBounded(t.plantbaskets, DUV_TRADING_PLANTS_SIZE, kept);
    return any;
}

void keepWholeList(const std::string& list, const std::vector<std::string>& items, duv_localtradingtype& t)
{
    duv::copyBounded(t.plantbaskets, DUV_TRADING_PLANTS_SIZE, list);
    const duv::PlantBasket last = items.empty() ? duv::PlantBasket() : duv::plantBasketOf(items.back());
    duv::copyBounded(t.plant, DUV_PLANT_SIZE, last.plant);
    t.basket = static_cast<int16_t>(last.basket);
}

void readNames(qb_file_handle db, const qb_record* rec, short language, duv_localtradingtype& t)
{
    const bool english = duv::copyWide(db, rec, DUV_LANGUAGE_ENGLISH, t.name, DUV_TRADING_NAME_SIZE) && t.name[0];
    if (!english)
        duv::copyBounded(t.name, DUV_TRADING_NAME_SIZE, duv::widened(duv::textAttribute(db, rec, kName)));
    // The plain name stands in for the language name when English is asked for; in another
    // language it is not used. name has to be filled first, as it is the source of the copy.
    if (!english && language == DUV_LANGUAGE_ENGLISH)
        duv::copyBounded(t.name_lng, DUV_TRADING_NAME_SIZE, std::wstring(t.name));
    else
        duv::copyWide(db, rec, language, t.name_lng, DUV_TRADING_NAME_SIZE);
}

// Reads one record when the filter takes it; converted notes the older
// notation.
bool readTrading(qb_file_handle db, const qb_record* rec, const Filter& filter, duv_localtradingtype& t,
                 bool* converted)
{
    std::string list;
    bool old = duv::readPlantBasketList(db, rec, kPlantBaskets, kOldPlantBaskets, &list);
    const std::vector<std::string> items = duv::plantBasketItems(list);
    duv::copyText(db, rec, kCountries, t.countries, DUV_COUNTRIES_SIZE);
    if (!duv_countrycode_match(t.countries, filter.country))
        return false;
    // An empty country list matches too, so whether the record named countries is kept apart for
    // the plant test.
    const bool countriesMatched = !duv::trimmed(t.countries).empty();
    // For plants 1110, a record with 4110B1 and no countries is dropped, while 4110B2,5110B7 under
    // a matching FI** is taken whole. The empty test comes first, so no items are compared when
    // the caller gave no plants.
    if (filter.plants.empty() || !keepCallerItems(filter, items, t)) {
        if (!filter.plants.empty() && !countriesMatched)
            return false;
        keepWholeList(list, items, t);
    }
    duv::copyBounded(t.key, DUV_TRADING_KEY_SIZE, duv::keyOf(db, rec));
    readNames(db, rec, filter.language, t);
    duv::copyText(db, rec, kGroups, t.groups, DUV_TRADING_GROUPS_SIZE);
    t.att1114 = duv::shortAttribute(db, rec, kAtt1114);
    t.att1112 = duv::shortAttribute(db, rec, kAtt1112);
    // The call has to stand left of old: the other way round, an older list would short-circuit it
    // and leave the table unread.
    old = duv::readPlantTable(db, rec, t.planttable, &t.nplanttable) || old;
    duv::readPairs(db, rec, t.pairs);
    t.att1105 = duv::shortAttribute(db, rec, kAtt1105);
    t.att1111 = duv::shortAttribute(db, rec, kAtt1111);
    // Reached by taken records alone, and after the pairs and 1105 were read, since both feed the
    // filling. An older list or an older table is enough.
    if (old) {
        duv::fillOldPairs(t.pairs, t.att1105);
        *converted = true;
    }
    return true;
}

int readTradingClass(const char* classId, const char* country, const char* plants, short language, gwarray* list)
{
    Filter filter{country ? country : "", {}, language};
    // The basket of a caller's item plays no part: 2110B3 asks for plant 2110 in whatever basket.
    for (const std::string& item : duv::plantBasketItems(plants ? plants : ""))
        filter.plants.push_back(duv::plantBasketOf(item).plant);
    bool converted = false;
    const int rc = duv::readClass<duv_localtradingtype>(
        list, classId, [&](qb_file_handle db, const qb_record* rec, duv_localtradingtype& t) {
            return readTrading(db, rec, filter, t, &converted);
        });
    if (rc != 0)
        return rc;
    return converted ? 1 : 0;
}

} // namespace

void duv_local_trading_init(gwarray* list)
{
    duv::initList<duv_localtradingtype>(list);
}

int duv_local_trading_read(const char* country, const char* plants, short language, gwarray* list)
{
    return readTradingClass("L", country, plants, language, list);
}

int duv_tolvix_read(const char* country, const char* plants, short language, gwarray* list)
{
    return readTradingClass("G", country, plants, language, list);
}
