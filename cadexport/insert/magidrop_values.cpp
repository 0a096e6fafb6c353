/*
 * Fills the insertion dialog's record from the block's panel or beam rows and keeps that record
 * between calls in one slot for the process. A cooling or heating side is taken only when its flag
 * is above 0 and its code equals the product's; otherwise what the record already holds stays.
 * Capacities and airflows are divided by source.units, which must therefore not be 0, while
 * pressure drops are only converted from Pa to kPa. The beam functions read the row at the block's
 * module row index, clamped to the existing rows, and treat each heatmode other than 0 as heating.
 */
#include "insert/magidrop_values.h"

#include <algorithm>
#include <cstring>

#include "varbuf/qa_varbuf.h"

namespace magidrop_values_detail {

// `used` tells a slot never filled from one stored under an empty key, which the string compare
// alone would take for a match.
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
    // A code of 31 or more characters is turned down first, since the bounded compare would accept
    // it on its first 31 alone. The bound also keeps the compare inside a field that has no
    // terminating zero.
    const size_t n = std::strlen(code);
    return n < sizeof field && std::strncmp(field, code, sizeof field) == 0;
}

char firstOf(const char* params, const char* key)
{
    // A null list, a lookup result other than 1 and an empty value all give '\0', which none of
    // the caller's digit tests accept.
    char value[16] = "";
    return params && qa_varbuf_find_sz(params, key, value, sizeof value) == 1 ? value[0] : '\0';
}

// One side (cooling or heating) of a beam row, in the row's units: the
// output at the normal case and its pressure drop (Pa); for a Zunt Pelmo
// beam also the Min and Boost outputs and, when the beam works in the
// side's mode, the airflows (Boost adds the boost path to the normal one)
// and the design value.
struct BeamSide {
    // The braced lists in magidrop_beam_values fill these members by position. All are floats, so
    // a moved or inserted member would shift the row values without a compile error.
    float normal, dp, min, boost;
    float airMin, airNormal, airBoostPath, value;

    void put(float n, bool zunt, bool modeSide, float* cases, float* kpa, magidrop_data* data,
             float* zuntvalue) const
    {
        // The output is shared among the units but the drop is not: with n = 2, 4000 Pa still
        // gives 4 kPa.
        cases[MAGIDROP_CASE_NORMAL] = normal / n;
        *kpa = dp / 1000.0f;
        if (!zunt)
            return;
        cases[MAGIDROP_CASE_MIN] = min / n;
        cases[MAGIDROP_CASE_BOOST] = boost / n;
        // Both sides write to the same airflow array and setting value, so without this return the
        // heating side, put last, would overwrite the cooling mode's figures.
        if (!modeSide)
            return;
        data->airflow[MAGIDROP_CASE_MIN] = airMin / n;
        data->airflow[MAGIDROP_CASE_NORMAL] = airNormal / n;
        // With 40 normal, 30 on the boost path and 2 units, Normal becomes 20 and Boost 35.
        data->airflow[MAGIDROP_CASE_BOOST] = (airNormal + airBoostPath) / n;
        *zuntvalue = value;
    }
};

} // namespace magidrop_values_detail

// The address returned is the same for every key, so a pointer kept from an earlier call sees the
// record emptied once another key is asked for.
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
    using magidrop_values_detail::BeamSide;
    using magidrop_values_detail::sameCode;
    // A negative index reads the first row and one past the end reads the last.
    const int index = std::clamp<int>(block->modulerow, 0, OMBR_BEAM_ROWS - 1);
    const dsg_devicetype& row = block->beamrows[index];
    const float n = source.units;
    const bool coolingmode = source.heatmode == 0;
    const int16_t cooling = row.coolflag1;
    const int16_t heating = row.heatflag1;
    if (cooling > 0 && sameCode(row.coolcode, source.code)) {
        const BeamSide side{row.bp2, row.bd3, row.b4p, row.b3p, row.bc2, row.bq1, row.br1, row.bca};
        side.put(n, zunt, coolingmode, data->cooling, &data->coolingdp, data, zuntvalue);
    }
    if (heating > 0 && sameCode(row.heatcode, source.code)) {
        const BeamSide side{row.bp6, row.bd7, row.b9p, row.b8p, row.bc6, row.bq5, row.br5, row.bc9};
        side.put(n, zunt, !coolingmode, data->heating, &data->heatingdp, data, zuntvalue);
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
    // Filled locally and copied out only on success, so the caller's *out is unchanged when false
    // is returned.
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
    // The lengths come from the row's fields, so the target arrays must not be smaller. No zero is
    // added after a text that fills its field.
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
    // The parts add up: "SC" 2 with "CJ" 4 gives 7, and "SC" 0 with "CJ" 4 gives 5.
    int16_t flags = MAGIDROP_HOOD;
    const char sc = firstOf(params, "SC");
    if (sc >= '1' && sc <= '9')
        flags |= MAGIDROP_HOOD_SUPPLY;
    if (firstOf(params, "CJ") == '4')
        flags |= MAGIDROP_HOOD_CAPTURE;
    return flags;
}
