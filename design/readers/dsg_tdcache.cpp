// One-entry caches in front of the technical record sets.
#include "readers/dsg_tdcache.h"

#include <math.h>
#include <string.h>

#include <memory>
#include <string>

#include "coil/coil_table.h"
#include "combine/qpca_twodamper.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"
#include "services/dsg_view_services.h"

namespace dsg_tdcache_detail {

// The key of a one-entry cache; an empty code is never a hit.
struct Key {
    std::string cls, code, partext;
    int16_t opcase = 0;
    bool valid = false;

    // Null and empty count as the same text, so only valid tells a fresh key from one that was set
    // for empty texts.
    bool matches(const char* c, const char* k, const char* p, int16_t o) const
    {
        return valid && cls == (c ? c : "") && code == (k ? k : "") && partext == (p ? p : "") && opcase == o;
    }
    void set(const char* c, const char* k, const char* p, int16_t o)
    {
        cls = c ? c : "";
        code = k ? k : "";
        partext = p ? p : "";
        opcase = o;
        valid = true;
    }
};

// A valid key with found false is an answer too: the attribute is known to be missing and is not
// looked up again.
struct FoundValue {
    Key key;
    bool found = false;
    float value = 0.0f;
};

// Each pair is a threshold followed by the factor that applies from it upwards.
struct StepFactors {
    Key key;
    int count = 0;
    float pairs[10][2] = {};
};

// In order: flow minimum and maximum, inlet minimum and maximum, fifth value. These are the values
// before the user's limits are applied.
struct BeamData {
    Key key;
    float values[5] = {};
};

struct Bytes16 {
    Key key;
    uint8_t bytes[DSG_ATTR3686_SIZE] = {};
};

// The flow data also depend on the sub-product in dsg_st, so its code and parameter text belong to
// the key.
struct QvRange {
    Key key;
    std::string subcode, subparams;
    float qvmin = 0.0f, qvmax = 0.0f;
};

FoundValue supply;
// Kept apart from supply so that alternating calls for two codes do not push each other out of a
// single entry.
FoundValue supplyAlt;
StepFactors steps;
BeamData beam;
FoundValue recommended;
Bytes16 attr3686;
FoundValue boost;
QvRange qvA, qvB;

// A single float attribute of the open set: true and its value when its
// type word is 1.
bool single(int16_t handle, qpdrecsettype* set, int16_t attribute, float* value)
{
    // Reads into a local first, so *value keeps the caller's default when the attribute is missing
    // or its type word differs.
    uint16_t count = 0;
    float v = 0.0f;
    if (qpdrecset_findatt(set, handle, attribute, &count, &v, sizeof v) == 1 && count == 1) {
        *value = v;
        return true;
    }
    return false;
}

// The result carries an unset key, which the caller must set after assigning it to a cache. A set
// that cannot be opened looks the same as a missing attribute.
FoundValue read_single(const char* cls, const char* code, int16_t attribute)
{
    FoundValue r;
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, cls, code, dsg_st.params) == 0) {
        r.found = single(dsg_st.dbh, set.get(), attribute, &r.value);
    }
    return r;
}

// The beam curve tables: 3670 and 3671 of up to ten rows of eight floats,
// 3711 and 3712 of up to ten rows of four.
struct Curves {
    // The first index of each array is the case, 1 for heating and 0 otherwise; the counts are
    // rows, at most ten.
    Key key;
    float table[2][80] = {};
    float induction[2][40] = {};
    int16_t ntable[2] = {0, 0};
    int16_t ninduction[2] = {0, 0};
};
Curves curves;

int supply_limits(FoundValue& cache, const dsg_userlimitstype* limits, const char* code, const char* cls,
                  int16_t kind, int16_t opcase, float room, float* lo, float* hi)
{
    // The user's limits bypass the cache and also drop its entry, so the next call without them
    // reads the database again.
    if (limits && ((opcase == 0 ? limits->uss : limits->usw) & DSG_USERLIMIT_SUPPLY)) {
        *lo = opcase == 0 ? limits->ut5 : limits->uv5;
        *hi = opcase == 0 ? limits->ut6 : limits->uv6;
        cache.key.valid = false;
        return 0;
    }
    if (!cache.key.matches(cls, code, dsg_st.params, opcase)) {
        // The assignment replaces the whole entry, key included, so the key has to be set after
        // it.
        cache = read_single(cls, code, opcase == 0 ? 1323 : 1324);
        cache.key.set(cls, code, dsg_st.params, opcase);
    }
    // The database value is a distance from the room temperature. Cooling at room 26 with value 10
    // gives lo 16, and hi 36 for kind 1 or 4, 24 for kind 2, else 26. Other cases at room 20 with
    // value 15 give hi 35, and lo 10 for kind 1 or 4, else 20. Without a value the outer limit is
    // a fixed 8 or 50.
    bool widekind = kind == 1 || kind == 4;
    if (opcase == 0) {
        *lo = cache.found ? room - cache.value : 8.0f;
        *hi = kind == 2 ? room - 2.0f : widekind ? room + 10.0f : room;
    } else {
        *lo = widekind ? room - 10.0f : room;
        *hi = cache.found ? room + cache.value : 50.0f;
    }
    return 0;
}

bool equal_nocase(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b ? b : "") == 0;
}

int qv_cached(QvRange& cache, const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax)
{
    // Unlike Key::matches this ignores letter case, so texts that differ only in case share an
    // entry.
    if (cache.key.valid && equal_nocase(cache.key.cls, cls) && equal_nocase(cache.key.code, code) &&
        equal_nocase(cache.key.partext, partext) && equal_nocase(cache.subcode, dsg_st.subcode) &&
        equal_nocase(cache.subparams, dsg_st.subparams)) {
        *qvmin = cache.qvmin;
        *qvmax = cache.qvmax;
        return 0;
    }
    int rc = dsg_qv_range(cls, code, partext, qvmin, qvmax);
    // Only a success is stored. After a failure the older entry stays, and the same question goes
    // to the database again next time.
    if (rc == 0) {
        cache.key.set(cls, code, partext, 0);
        cache.subcode = dsg_st.subcode;
        cache.subparams = dsg_st.subparams;
        cache.qvmin = *qvmin;
        cache.qvmax = *qvmax;
    }
    return rc;
}

// Written field by field because the block is packed: three 2-byte values, then four 4-byte values
// from byte 6, 6 + 16 = 22 bytes in all. Byte 6 is not aligned for a float, so readers have to
// copy the values out as well.
void put_duct(uint8_t* out, const qpca_ductdatatype& d)
{
    memcpy(out, &d.type, 2);
    memcpy(out + 2, &d.size1, 2);
    memcpy(out + 4, &d.size2, 2);
    memcpy(out + 6, &d.qvmin, 4);
    memcpy(out + 10, &d.qvmax, 4);
    memcpy(out + 14, &d.dpmin, 4);
    memcpy(out + 18, &d.dpmax, 4);
}

} // namespace dsg_tdcache_detail

int dsg_supply_temp_limits(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t kind,
                           int16_t opcase, float room, float* lo, float* hi)
{
    return dsg_tdcache_detail::supply_limits(dsg_tdcache_detail::supply, limits, code, cls, kind, opcase, room, lo,
                                             hi);
}

int dsg_supply_temp_limits_alt(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t kind,
                               int16_t opcase, float room, float* lo, float* hi)
{
    return dsg_tdcache_detail::supply_limits(dsg_tdcache_detail::supplyAlt, limits, code, cls, kind, opcase, room,
                                             lo, hi);
}

float dsg_beam_curve_value(const char* code, int16_t opcase, float x, float def)
{
    using namespace dsg_tdcache_detail;
    // One entry serves both cases, hence the fixed 0 in the key: all four tables are loaded
    // together and the case is chosen only afterwards.
    if (!curves.key.matches("NEJ", code, dsg_st.params, 0)) {
        DsgRecordSet set;
        // A failed open returns before the cache is touched, so the older entry survives and the
        // next call tries again.
        if (set.open(dsg_st.dbh, "NEJ", code, dsg_st.params) != 0) {
            return def;
        }
        curves = Curves();
        const int16_t tables[2] = {3670, 3671};
        const int16_t inductions[2] = {3711, 3712};
        for (int c = 0; c < 2; ++c) {
            uint16_t n = 0;
            if (qpdrecset_findatt(set.get(), dsg_st.dbh, tables[c], &n, curves.table[c], sizeof curves.table[c]) == 1) {
                // The count can be larger than what the buffer takes, so it is cut to the ten rows
                // that fit (80 floats / 8, or 40 / 4 for the induction table).
                curves.ntable[c] = static_cast<int16_t>(n < 10 ? n : 10);
            }
            n = 0;
            if (qpdrecset_findatt(set.get(), dsg_st.dbh, inductions[c], &n, curves.induction[c],
                                  sizeof curves.induction[c]) == 1) {
                curves.ninduction[c] = static_cast<int16_t>(n < 10 ? n : 10);
            }
        }
        curves.key.set("NEJ", code, dsg_st.params, 0);
    }
    // Only case 1 takes the second tables; changeover (2) uses the first ones like cooling.
    int c = opcase == 1 ? 1 : 0;
    if (curves.ninduction[c] > 0) {
        // The row width passed on, 4 here and 8 below, must agree with the layout of the table.
        return coil_table_value(curves.induction[c], curves.ninduction[c], 4, 1, x);
    }
    if (curves.ntable[c] > 0) {
        return coil_table_value(curves.table[c], curves.ntable[c], 8, 1, x);
    }
    return def;
}

float dsg_attr1661(const char* code, const char* cls, float x)
{
    using namespace dsg_tdcache_detail;
    if (!steps.key.matches(cls, code, dsg_st.params, 0)) {
        steps = StepFactors();
        DsgRecordSet set;
        if (set.open(dsg_st.dbh, cls, code, dsg_st.params) == 0) {
            uint16_t count = 0;
            if (qpdrecset_findatt(set.get(), dsg_st.dbh, 1661, &count, steps.pairs, sizeof steps.pairs) == 1) {
                steps.count = count < 10 ? count : 10;
            }
        }
        // The key is set even when the set or the attribute is missing, so the neutral factor 1 is
        // remembered as well.
        steps.key.set(cls, code, dsg_st.params, 0);
    }
    float factor = 1.0f;
    // The loop runs to the end, so the last matching pair in stored order wins, and the table has
    // to rise for that to be the nearest threshold. With (0, 1.0), (10, 1.2), (20, 1.5) an x of 15
    // gives 1.2, and so does exactly 10.
    for (int i = 0; i < steps.count; ++i) {
        if (steps.pairs[i][0] <= x) {
            factor = steps.pairs[i][1];
        }
    }
    return factor;
}

void dsg_beam_data_read(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t opcase,
                        float* flowmin, float* flowmax, float* inletmin, float* inletmax, float* fifth)
{
    using namespace dsg_tdcache_detail;
    if (!beam.key.matches(cls, code, dsg_st.params, opcase)) {
        // These defaults stand wherever the database gives nothing, value by value: a product
        // without 3613 and 3629 can still supply its own fifth value.
        float v[5] = {0.01f, 0.1f, 10.0f, 60.0f, 400.0f};
        DsgRecordSet set;
        if (set.open(dsg_st.dbh, cls, code, dsg_st.params) == 0) {
            float cool[4] = {};
            float heat[6] = {};
            bool hascool = dsg_attr3613(dsg_st.dbh, set.get(), cool) > 0;
            bool hasheat = dsg_attr3629(dsg_st.dbh, set.get(), heat) > 0;
            // Cooling takes all four values from 3613 and heating the first four of the six in
            // 3629. Changeover mixes them, with the flow range from cooling and the inlet range
            // from heating, and a missing half keeps its defaults.
            if (opcase == 0 && hascool) {
                memcpy(v, cool, sizeof cool);
            } else if (opcase == 1 && hasheat) {
                memcpy(v, heat, 4 * sizeof(float));
            } else if (opcase == 2) {
                if (hascool) {
                    v[0] = cool[0];
                    v[1] = cool[1];
                }
                if (hasheat) {
                    v[2] = heat[2];
                    v[3] = heat[3];
                }
            }
            // When the attribute is missing, single leaves v[4] at 400.
            single(dsg_st.dbh, set.get(), opcase == 0 ? 1316 : 1317, &v[4]);
        }
        memcpy(beam.values, v, sizeof v);
        beam.key.set(cls, code, dsg_st.params, opcase);
    }
    *flowmin = beam.values[0];
    *flowmax = beam.values[1];
    *inletmin = beam.values[2];
    *inletmax = beam.values[3];
    *fifth = beam.values[4];
    // Applied to the outputs after the cache, so the entry keeps the database values and a changed
    // limit takes effect at once. Each flag replaces its own pair only, and changeover uses the
    // heating limits.
    if (limits) {
        int16_t flags = opcase == 0 ? limits->uss : limits->usw;
        if (flags & DSG_USERLIMIT_WATERFLOW) {
            *flowmin = opcase == 0 ? limits->um1 : limits->uw1;
            *flowmax = opcase == 0 ? limits->um2 : limits->uw2;
        }
        if (flags & DSG_USERLIMIT_INLET) {
            *inletmin = opcase == 0 ? limits->ut1 : limits->uv1;
            *inletmax = opcase == 0 ? limits->ut2 : limits->uv2;
        }
    }
}

int dsg_recommended_range_check(int16_t category, const char* code, const char* cls, int16_t opcase, float a,
                                float b)
{
    using namespace dsg_tdcache_detail;
    if (!recommended.key.matches(cls, code, dsg_st.params, opcase)) {
        recommended = read_single(cls, code, opcase == 0 ? 1325 : 1326);
        recommended.key.set(cls, code, dsg_st.params, opcase);
    }
    float diff = fabsf(a - b);
    // A value from the database takes precedence over the category. The 0.05 absorbs rounding:
    // with a value of 10, a difference of 10.04 passes and 10.1 does not.
    if (recommended.found) {
        return diff <= recommended.value + 0.05f ? 0 : -1;
    }
    // Fallback by category, where a and b may differ by 30, by 12 or 15 depending on a layout bit,
    // or by 4 outside cooling. In cooling the last group passes with any difference, as does an
    // unlisted category in every case.
    switch (category) {
    case 50:
    case 60:
    case 61:
    case 102:
        return diff <= 30.0f ? 0 : -1;
    case 10:
    case 20:
    case 101:
        return diff <= ((layout_max_spacing(&dsg_st.layout) & 0x02) ? 12.0f : 15.0f) ? 0 : -1;
    case 30:
    case 31:
    case 32:
    case 40:
    case 90:
        return opcase == 0 || diff <= 4.0f ? 0 : -1;
    default:
        return 0;
    }
}

int dsg_attr1504_text(int16_t handle, const char* cls, const char* code, const char* partext, char* out, int size)
{
    if (!out || size < 1) {
        return -1;
    }
    out[0] = '\0';
    DsgRecordSet set;
    // The lookup gets one byte less than the buffer, which keeps the last byte free for the
    // terminator set below. If the open fails, the lookup is not tried.
    if (set.open(handle, cls, code, partext) != 0 ||
        qpdrecset_findatt(set.get(), handle, 1504, nullptr, out, size - 1) != 1) {
        out[0] = '\0';
        return -1;
    }
    out[size - 1] = '\0';
    return 0;
}

void dsg_unit_kind_text(const char* cls, char* out, int size)
{
    // out is input as well as output: it must hold a terminated text on entry, and an empty one
    // stays empty.
    if (!cls || !out || size < 1 || !out[0] || qlg_get_language_id() == QLG_LANGUAGE_DEFAULT)
        return;
    const bool exhaust = strcmp(cls, "MUZ") == 0;
    if (exhaust || strcmp(cls, "NEK") == 0)
        qlg_copy_def(out, exhaust ? 20072 : 20070, size, exhaust ? "Exhaust" : "Supply");
}

int dsg_attr3686(void* out)
{
    using namespace dsg_tdcache_detail;
    if (!out) {
        return -1;
    }
    // Keyed by code and parameter text: another text of the same code has
    // its own factors.
    if (!attr3686.key.matches(dsg_st.tdclass, dsg_st.code, dsg_st.params, 0)) {
        // Read into a local so that a failed lookup cannot damage the cached bytes. A failure is
        // not remembered, and out is left untouched.
        uint8_t bytes[DSG_ATTR3686_SIZE] = {};
        DsgRecordSet set;
        if (set.open(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params) != 0 ||
            qpdrecset_findatt(set.get(), dsg_st.dbh, 3686, nullptr, bytes, sizeof bytes) != 1) {
            return -1;
        }
        memcpy(attr3686.bytes, bytes, sizeof bytes);
        attr3686.key.set(dsg_st.tdclass, dsg_st.code, dsg_st.params, 0);
    }
    memcpy(out, attr3686.bytes, DSG_ATTR3686_SIZE);
    return 0;
}

int dsg_outer_adj_limits(const char* code, const char* cls, const char* partext, float* a, float* b)
{
    if (dsg_st.dbh < 0) {
        return -1;
    }
    // The library wants the class before the code, the reverse of this function's own parameters.
    return qpca_read_outer_adjustment_limits(dsg_st.dbh, cls, code, partext, a, b);
}

int dsg_inner_adj_limits(const char* code, const char* cls, const char* partext, float* a, float* b)
{
    if (dsg_st.dbh < 0) {
        return -1;
    }
    return qpca_read_inner_adjustment_limits(dsg_st.dbh, cls, code, partext, a, b);
}

float dsg_boost_limit(void)
{
    using namespace dsg_tdcache_detail;
    // A miss resets the entry first, so a product without a matching condition caches the value 0
    // and is not read again.
    if (!boost.key.matches("NEJ", dsg_st.code, dsg_st.params, 0)) {
        boost = FoundValue();
        DsgRecordSet set;
        uint8_t entry[DSG_ATTR3696_ENTRY] = {};
        if (set.open(dsg_st.dbh, "NEJ", dsg_st.code, dsg_st.params) == 0 &&
            dsg_cond_entry3696(dsg_st.dbh, set.get(), dsg_st.params, entry) == 1) {
            int16_t v = 0;
            // The value is a 16-bit integer at byte 38 of the entry, copied out bytewise and then
            // widened to float.
            memcpy(&v, entry + 38, sizeof v);
            boost.found = true;
            boost.value = v;
        }
        boost.key.set("NEJ", dsg_st.code, dsg_st.params, 0);
    }
    return boost.value;
}

int dsg_flow_summary(int16_t handle, const char* code, int16_t flowmode, qpdrecsettype* set, void* out)
{
    return dsg_flow_summary_ex(handle, code, dsg_st.params, dsg_st.subparams, flowmode, set, out);
}

int dsg_flow_summary_ex(int16_t handle, const char* code, const char* partext, const char* subpartext,
                        int16_t flowmode, qpdrecsettype* set, void* out)
{
    if (!set || !out) {
        return -1;
    }
    auto data = std::make_unique<qpca_flowdatatype>();
    int16_t rc = qpca_find_flowdata_rs(handle, set, code, dsg_st.subcode, partext, subpartext, 0, flowmode,
                                       data.get());
    // -98 gets its own result so that callers can tell this case from the other failures, which
    // all become -1.
    if (rc == -98) {
        return -19998;
    }
    if (rc != 0) {
        return -1;
    }
    // Reached only on success, so a failure leaves out as it was; out must have room for 22 bytes.
    dsg_tdcache_detail::put_duct(static_cast<uint8_t*>(out), data->duct);
    return 0;
}

// Opens its own set for the given product, but takes the sub-product and the flow mode from
// dsg_st. The outputs are written only on success.
int dsg_qv_range(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax)
{
    DsgRecordSet set;
    if (!qvmin || !qvmax || set.open(dsg_st.dbh, cls, code, partext) != 0) {
        return -1;
    }
    auto data = std::make_unique<qpca_flowdatatype>();
    int16_t rc = qpca_find_flowdata_rs(dsg_st.dbh, set.get(), code, dsg_st.subcode, partext, dsg_st.subparams, 0,
                                       dsg_st.flowmode, data.get());
    if (rc == -98) {
        return -19998;
    }
    if (rc != 0) {
        return -1;
    }
    *qvmin = data->duct.qvmin;
    *qvmax = data->duct.qvmax;
    return 0;
}

int dsg_qv_range_cached(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax)
{
    return dsg_tdcache_detail::qv_cached(dsg_tdcache_detail::qvA, cls, code, partext, qvmin, qvmax);
}

// Same path as above with the second entry, so two products asked for in turn each keep their
// range.
int dsg_qv_range_cached_b(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax)
{
    return dsg_tdcache_detail::qv_cached(dsg_tdcache_detail::qvB, cls, code, partext, qvmin, qvmax);
}

// Assigning a default object also makes its key invalid, which forces the next read. A cache added
// to this module needs a line here, or its answers outlive the clearing.
void dsg_tdcache_clear(void)
{
    using namespace dsg_tdcache_detail;
    supply = FoundValue();
    supplyAlt = FoundValue();
    curves = Curves();
    steps = StepFactors();
    beam = BeamData();
    recommended = FoundValue();
    attr3686 = Bytes16();
    boost = FoundValue();
    qvA = QvRange();
    qvB = QvRange();
}
