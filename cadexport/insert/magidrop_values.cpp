#include "insert/magidrop_values.h"

#include <algorithm>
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

void magidrop_beam_values(const ombr_methoddatatype* block, const magidrop_source& source, bool zunt,
                          magidrop_data* data, float* zuntvalue)
{
    using magidrop_values_detail::sameCode;
    const int index = std::clamp<int>(block->modulerow, 0, OMBR_BEAM_ROWS - 1);
    const dsg_devicetype& row = block->beamrows[index];
    const float n = source.units;
    const bool coolingmode = source.heatmode == 0;
    const int16_t cooling = row.coolflag1;
    const int16_t heating = row.heatflag1;
    if (cooling > 0 && sameCode(row.coolcode, source.code)) {
        data->cooling[MAGIDROP_CASE_NORMAL] = row.bp2 / n;
        data->coolingdp = row.bd3 / 1000.0f;
        if (zunt) {
            data->cooling[MAGIDROP_CASE_MIN] = row.b4p / n;
            data->cooling[MAGIDROP_CASE_BOOST] = row.b3p / n;
            if (coolingmode) {
                data->airflow[MAGIDROP_CASE_MIN] = row.bc2 / n;
                data->airflow[MAGIDROP_CASE_NORMAL] = row.bq1 / n;
                data->airflow[MAGIDROP_CASE_BOOST] = (row.bq1 + row.br1) / n;
                *zuntvalue = row.bca;
            }
        }
    }
    if (heating > 0 && sameCode(row.heatcode, source.code)) {
        data->heating[MAGIDROP_CASE_NORMAL] = row.bp6 / n;
        data->heatingdp = row.bd7 / 1000.0f;
        if (zunt) {
            data->heating[MAGIDROP_CASE_MIN] = row.b9p / n;
            data->heating[MAGIDROP_CASE_BOOST] = row.b8p / n;
            if (!coolingmode) {
                data->airflow[MAGIDROP_CASE_MIN] = row.bc6 / n;
                data->airflow[MAGIDROP_CASE_NORMAL] = row.bq5 / n;
                data->airflow[MAGIDROP_CASE_BOOST] = (row.bq5 + row.br5) / n;
                *zuntvalue = row.bc9;
            }
        }
    }
}

bool magidrop_adjustment_device(const ombr_methoddatatype* block, const magidrop_source& source, bool zunt,
                                magidrop_adjustment* out)
{
    using magidrop_values_detail::sameCode;
    const int index = std::clamp<int>(block->modulerow, 0, OMBR_BEAM_ROWS - 1);
    const dsg_devicetype& row = block->beamrows[index];
    const int16_t nozzle = row.cnbflag;
    if (zunt || nozzle <= 0)
        return false;
    const bool coolingmode = source.heatmode == 0;
    const int16_t cooling = row.coolflag1;
    const int16_t heating = row.heatflag1;
    magidrop_adjustment a{};
    if (coolingmode && cooling > 0 && sameCode(row.coolcode, source.code)) {
        a.airflow = row.bq1 - row.bq3;
        a.pressure = row.bd1;
    } else if (!coolingmode && heating > 0 && sameCode(row.heatcode, source.code)) {
        a.airflow = row.bq5 - row.bq7;
        a.pressure = row.bd5;
    } else {
        return false;
    }
    a.length = row.cfl;
    std::memcpy(a.code, row.cnb, sizeof row.cnb);
    std::memcpy(a.name, row.cni, sizeof row.cni);
    a.count = row.cnc;
    a.diameter = row.cnd;
    *out = a;
    return true;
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
