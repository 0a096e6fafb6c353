#include "insert/magidrop_values.h"

#include <cstring>

#include "varbuf/qa_varbuf.h"

namespace magidrop_values_detail {

struct Remembered {
    char key[MAGIDROP_KEY_SIZE] = {};
    bool used = false;
    magidrop_data data{};
};

Remembered& remembered()
{
    static Remembered r;
    return r;
}

// A code field of the block against the product code, within its width.
bool sameCode(const char (&field)[31], const char* code)
{
    const size_t n = std::strlen(code);
    return n < sizeof field && std::strncmp(field, code, sizeof field) == 0;
}

char firstOf(const char* params, const char* key)
{
    char value[16] = "";
    return params && qa_varbuf_find_sz(params, key, value, sizeof value) == 1 ? value[0] : '\0';
}

} // namespace magidrop_values_detail

magidrop_data* magidrop_remembered(const char* code, const char* plenumcode)
{
    auto& r = magidrop_values_detail::remembered();
    char key[MAGIDROP_KEY_SIZE];
    magidrop_code_key(code, plenumcode, key);
    if (!r.used || std::strcmp(key, r.key) != 0) {
        r.data = magidrop_data{};
        std::memcpy(r.key, key, sizeof key);
        r.used = true;
    }
    return &r.data;
}

void magidrop_panel_values(const ombr_methoddatatype* block, const magidrop_source& source, magidrop_data* data)
{
    using magidrop_values_detail::sameCode;
    const dsg_panelrowtype& row = block->panelrows[0];
    const float n = source.units;
    const int16_t cooling = row.coolflag2;
    const int16_t heating = row.heatflag2;
    if (cooling > 0 && sameCode(row.coolcode, source.code)) {
        data->cooling[MAGIDROP_CASE_NORMAL] = row.pp1 / n;
        data->coolingdp = row.pe3 / 1000.0f;
    }
    if (heating > 0 && sameCode(row.heatcode, source.code)) {
        data->heating[MAGIDROP_CASE_NORMAL] = row.pp5 / n;
        data->heatingdp = row.pe7 / 1000.0f;
    }
}

int16_t magidrop_hood_flags(const char* cls, const char* params)
{
    using magidrop_values_detail::firstOf;
    const char* c = cls ? cls : "";
    if (std::strcmp(c, "QIW") != 0 && std::strcmp(c, "JIZ") != 0)
        return 0;
    int16_t flags = MAGIDROP_HOOD;
    const char sc = firstOf(params, "SC");
    if (sc >= '1' && sc <= '9')
        flags |= MAGIDROP_HOOD_SUPPLY;
    if (firstOf(params, "CJ") == '4')
        flags |= MAGIDROP_HOOD_CAPTURE;
    return flags;
}
