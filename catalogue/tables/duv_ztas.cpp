// Reading the ztas entries of a country.
#include "tables/duv_ztas.h"

#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "trading/duv_country.h"

namespace {

// Collects the class "Z" records that apply to one country; the others are dropped while reading,
// so another country needs a new read.
constexpr short kCountries = 1596;

} // namespace

void duv_ztasarray_init(gwarray* list)
{
    duv::initList<duv_ztastype>(list);
}

int duv_ztas_read(gwarray* list, const char* country)
{
    return duv::readClass<duv_ztastype>(list, "Z", [&](qb_file_handle db, const qb_record* rec, duv_ztastype& z) {
        // Filled before the key because the match below reads this copy.
        duv::copyText(db, rec, kCountries, z.countries, DUV_COUNTRIES_SIZE);
        if (!duv_countrycode_match(z.countries, country))
            return false;
        duv::copyBounded(z.key, DUV_ZTAS_KEY_SIZE, duv::keyOf(db, rec));
        return true;
    });
}
