// Reading sales organisations and finding one by a code.
#include "tables/duv_salesorg.h"

#include <cstring>

#include "common/duv_text.h"
#include "database/duv_walk.h"

namespace {

// Fills a list with the records of class "S" and finds an entry by code, with wildcards in the
// stored keys. The list needs duv_sales_org_init first, because reading and finding both reject
// one made for another item type.
enum : short {
    kSalesPlantBaskets = 1591,
    kText = 1506,
    kFactor = 1301,
    kAtt1115 = 1115,
    kAtt1116 = 1116,
    kDate = 1250,
};

// Only the key's "*" is special. "41**" matches "4199", but not "4210", which differs at the
// second character.
bool keyMatches(const char* key, const char* code)
{
    // With equal lengths, the loop below can index code up to the end of key.
    if (std::strlen(key) != std::strlen(code))
        return false;
    for (size_t k = 0; key[k]; ++k)
        if (key[k] != '*' && key[k] != code[k])
            return false;
    return true;
}

} // namespace

void duv_sales_org_init(gwarray* list)
{
    duv::initList<duv_salesorgtype>(list);
}

int duv_sales_org_read(gwarray* list)
{
    return duv::readClass<duv_salesorgtype>(list, "S", [](qb_file_handle db, const qb_record* rec,
                                                           duv_salesorgtype& s) {
        duv::copyBounded(s.key, DUV_SALES_ORG_KEY_SIZE, duv::keyOf(db, rec));
        duv::copyText(db, rec, kSalesPlantBaskets, s.att1591, DUV_SALES_ORG_TEXT_SIZE);
        duv::copyText(db, rec, kText, s.att1506, DUV_SALES_ORG_TEXT_SIZE);
        duv::copyItems(db, rec, kFactor, &s.att1301, sizeof s.att1301, 1);
        s.att1115 = duv::shortAttribute(db, rec, kAtt1115);
        s.att1116 = duv::shortAttribute(db, rec, kAtt1116);
        duv::copyItems(db, rec, kDate, &s.att1250, sizeof s.att1250, 1);
        return true;
    });
}

int duv_sales_org_find(const gwarray* list, const char* code, duv_salesorgtype* out)
{
    // A null code is searched as empty text, so it can match only an empty key.
    const char* wanted = code ? code : "";
    return duv::findItem<duv_salesorgtype>(list, out, [&](const duv_salesorgtype& s) {
        return keyMatches(s.key, wanted);
    });
}
