// Reading and finding colours.
#include "tables/duv_colors.h"

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "product/qpcp_record.h"

namespace {

constexpr short kPlantBaskets = 2536;

} // namespace

void duv_colors_init(gwarray* list)
{
    duv::initList<duv_colortype>(list);
}

int duv_colors_read(gwarray* list, short language)
{
    // The callback returns true for every record, so no colour is filtered out. The English name
    // is read whatever the language, and a colour thus carries both.
    return duv::readClass<duv_colortype>(list, "X", [&](qb_file_handle db, const qb_record* rec, duv_colortype& c) {
        duv::copyBounded(c.key, DUV_COLOR_KEY_SIZE, duv::keyOf(db, rec));
        duv::copyWide(db, rec, DUV_LANGUAGE_ENGLISH, c.name, DUV_COLOR_NAME_SIZE);
        duv::copyWide(db, rec, language, c.name_lng, DUV_COLOR_NAME_SIZE);
        duv::copyText(db, rec, kPlantBaskets, c.att2536, DUV_COLOR_PLANTS_SIZE);
        return true;
    });
}

int duv_color_find(const gwarray* list, const char* name, duv_colortype* out)
{
    // A null name is looked up as "", so it can match only a colour with an empty key. The result
    // is an index into this list and holds until the list is read again.
    const std::string wanted = name ? name : "";
    return duv::findItem<duv_colortype>(list, out, [&](const duv_colortype& c) {
        return duv::equalNoCase(c.key, wanted);
    });
}
