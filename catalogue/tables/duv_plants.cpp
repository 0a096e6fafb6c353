// Reading plants and picking the plants a text names.
#include "tables/duv_plants.h"

#include "common/duv_text.h"
#include "database/duv_walk.h"

namespace {

constexpr short kName = 1501;
constexpr size_t kMaxFields = 1000;
constexpr size_t kMaxField = 79;

} // namespace

void duv_plants_init(gwarray* list)
{
    duv::initList<duv_planttype>(list);
}

int duv_plants_read(gwarray* list)
{
    return duv::readClass<duv_planttype>(list, "T", [](qb_file_handle db, const qb_record* rec, duv_planttype& p) {
        duv::copyBounded(p.code, DUV_PLANT_SIZE, duv::keyOf(db, rec));
        duv::copyText(db, rec, kName, p.name, DUV_PLANT_NAME_SIZE);
        return true;
    });
}

int duv_build_plantlist(const gwarray* plants, gwarray* out, const char* text)
{
    // Both lists are checked before out is emptied, so -1 leaves it as it was. They must be two
    // different arrays, or the reset would empty the plants to search.
    if (!duv::hasItemSize(plants, sizeof(duv_planttype)) || !duv::hasItemSize(out, sizeof(duv_planttype)))
        return -1;
    gwarray_reset(out);
    const std::vector<std::string> fields = duv::splitFields(text ? text : "", ',');
    for (size_t i = 0; i < fields.size() && i < kMaxFields; ++i) {
        // Cut before trimming, so leading blanks count towards the 79 characters.
        const std::string field = duv::trimmed(fields[i].substr(0, kMaxField));
        // "1110,,1120" therefore yields plant 1110 alone.
        if (field.empty())
            break;
        duv_planttype plant;
        // An unknown code is skipped without an error, and a code named twice is appended twice.
        if (duv::findItem<duv_planttype>(plants, &plant, [&](const duv_planttype& p) {
                return duv::equalNoCase(p.code, field);
            }) >= 0 &&
            gwarray_append(out, &plant) != 0)
            return -2;
    }
    return 0;
}
