/*
 * Keeps the last flow data found in the technical database in one shared buffer, together with the
 * key it was found for, and searches again only when that key or the parameter text has changed. A
 * load compares the old key with the design record, overwrites it, adds tags to the parameter text
 * where needed and then calls the finder. The silencer load shares the buffer and its key, but
 * reduces the first flow data in place. A failed load clears the loaded mark, and the code getters
 * then leave their output alone.
 */
#include "air/air_flowbuf.h"
#include "beams/nozzle_table.h"

#include "beams/qpbe_code.h"
#include "finder/qpca_finder.h"
#include "params/dsg_partext.h"
#include "support/dsg_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>

air_flowdatabuffers air_fdb;

namespace air_flowbuf_detail {

// Starts true so that the first load zeroes the buffers; with loaded at 0 no old key can match.
bool invalid = true;
air_finder_fn finder = qpca_find_flowdata;

void zero_if_invalid()
{
    if (invalid) {
        std::memset(&air_fdb, 0, sizeof air_fdb);
        invalid = false;
    }
}

void copy_text(char* target, const char* source, size_t size)
{
    std::strncpy(target, source ? source : "", size - 1);
    target[size - 1] = 0;
}

// Class, sub-product code and flow mode come from the buffers, so the caller must store them there
// before searching.
int16_t find(const char* code, const char* partext, qpca_flowdatatype* out)
{
    // An explicit code has no sub-product, and so no sub-product text.
    const char* subparams = air_fdb.subcode[0] ? dsg_st.subparams : "";
    return finder(dsg_st.dbh, air_fdb.cls, code, air_fdb.subcode, partext, subparams, 0,
                  static_cast<int16_t>(air_fdb.flowmode), out);
}

// -999 stands for no value; the tolerance spares an exact float comparison.
bool near_unset(float v)
{
    return std::fabs(v + 999.0f) < 0.1f;
}

// Whether the product's parameter text carries the design tags: beams with
// an adjustable opening given a position, two-damper products, the series
// beams and every call with a class flag.
bool needs_tags(float position, int16_t mode, int16_t class_flag)
{
    // For example, a NEJ product with an AQ part and position 0.5 gets tags in mode 0 but not in
    // mode 3, if no other condition asks for them. In other classes any position not near -999 is
    // enough.
    const bool plain = !dsg_st.twodampers && !air_fdb.reloading && !dsg_st.zunt_series && class_flag == 0 &&
                       (position < 0.0f || !air_fdb.has_aq || mode == 3) &&
                       (std::strcmp(air_fdb.cls, "NEJ") == 0 || near_unset(position));
    return !plain;
}

// The custom nozzle's airflow, pressure and count as tags, each when
// positive; false when they do not fit the text.
bool add_nozzle_tags(char* params, size_t size)
{
    // Airflow 12.5, pressure 80 and count 10 give "|$Q=12.5|$P=80.0|$L=10".
    char tags[64] = "";
    size_t n = 0;
    if (nozzle_result_airflow() > 0.0f)
        n += std::snprintf(tags + n, sizeof tags - n, "|$Q=%0.1f", nozzle_result_airflow());
    if (nozzle_result_pressure() > 0.0f)
        n += std::snprintf(tags + n, sizeof tags - n, "|$P=%0.1f", nozzle_result_pressure());
    const uint16_t count = nozzle_count();
    if (count > 0)
        std::snprintf(tags + n, sizeof tags - n, "|$L=%hd", static_cast<int16_t>(count));
    // Equality is refused too, since the terminating zero needs the last byte.
    if (std::strlen(params) + std::strlen(tags) >= size)
        return false;
    std::strcat(params, tags);
    return true;
}

int fail()
{
    // The key is overwritten before the search, so a failure must clear this mark; otherwise the
    // next call would match the new key against old flow data.
    air_fdb.loaded = 0;
    return -1;
}

} // namespace air_flowbuf_detail

void air_flowdata_set_finder(air_finder_fn finder)
{
    air_flowbuf_detail::finder = finder ? finder : qpca_find_flowdata;
}

void air_flowdata_invalidate(void)
{
    air_flowbuf_detail::invalid = true;
}

void dsg_second_chamber_code(char* out)
{
    char code[DSG_CODE_SIZE + 1] = {0};
    // The digit goes in after the third character: "JEN/A-125" becomes "JEN2/A-125". A code too
    // long for the extra character loses its end.
    std::strncpy(code, dsg_st.code, 3);
    std::strcat(code, "2");
    if (std::strlen(dsg_st.code) > 3)
        std::strncat(code, dsg_st.code + 3, DSG_CODE_SIZE - 1 - std::strlen(code));
    air_flowbuf_detail::copy_text(out, code, DSG_CODE_SIZE);
}

int air_flowdata_load(int16_t mode, int16_t mode2, int16_t class_flag, const char* code, const float* position,
                      const float* setting, float extra, const dsg_userlimitstype* limits)
{
    namespace fb = air_flowbuf_detail;
    fb::zero_if_invalid();
    bool reload = true;
    std::memset(&air_fdb.limits, 0, sizeof air_fdb.limits);
    if (limits)
        air_fdb.limits = *limits;

    char params[DSG_PARAMS_SIZE];
    if (code && code[0]) {
        // This branch leaves reload true, so an explicit code is searched on every call.
        fb::copy_text(air_fdb.explicit_code, code, DSG_CODE_SIZE);
        fb::copy_text(air_fdb.loaded_code, code, DSG_CODE_SIZE);
        fb::copy_text(air_fdb.cls, "MEZ", DSG_CLASS_SIZE);
        air_fdb.flowmode = 0;
        air_fdb.subcode[0] = 0;
        params[0] = 0;
    } else {
        // The comparison must come before the assignments below, which overwrite the key it reads.
        // Mode 3 always searches.
        reload = !(air_fdb.loaded && std::strcmp(air_fdb.loaded_code, dsg_st.code) == 0 &&
                   std::strncmp(air_fdb.cls, dsg_st.tdclass, DSG_CLASS_SIZE) == 0 &&
                   std::strcmp(air_fdb.subcode, dsg_st.subcode) == 0 && air_fdb.flowmode == dsg_st.flowmode &&
                   mode != 3);
        air_fdb.explicit_code[0] = 0;
        fb::copy_text(air_fdb.loaded_code, dsg_st.code, DSG_CODE_SIZE);
        fb::copy_text(air_fdb.cls, dsg_st.tdclass, DSG_CLASS_SIZE);
        fb::copy_text(air_fdb.subcode, dsg_st.subcode, DSG_CODE_SIZE);
        air_fdb.flowmode = dsg_st.flowmode;
        fb::copy_text(params, dsg_st.params, DSG_PARAMS_SIZE);
    }
    air_fdb.mode = mode;
    air_fdb.mode2 = mode2;
    air_fdb.class_flag = class_flag;
    air_fdb.extra = extra;
    // Set before needs_tags, which reads it.
    air_fdb.has_aq = qpbe_has_aq(params) ? 1 : 0;

    const float pos = position ? *position : -999.0f;
    const float set = setting ? *setting : -999.0f;
    // A text the tags would overflow is not searched cut short.
    if (fb::needs_tags(pos, mode, class_flag) &&
        dsg_params_add_tags(params, DSG_PARAMS_SIZE, pos, set, extra, class_flag) != 0)
        return fb::fail();
    if (nozzle_custom_is_active(mode) && !fb::add_nozzle_tags(params, DSG_PARAMS_SIZE))
        return fb::fail();

    // The tagged text is compared, so a new position, setting or nozzle value leads to a search
    // when it changes the tags, even for the same product code.
    if (std::strcmp(params, air_fdb.last_params) != 0)
        reload = true;
    fb::copy_text(air_fdb.last_params, params, DSG_PARAMS_SIZE);

    if (reload && fb::find(air_fdb.loaded_code, params, &air_fdb.first) != 0)
        return fb::fail();

    // Stays empty when no second chamber is wanted. That empty code is stored below, so a later
    // call that wants the chamber sees a different code and searches for it.
    char second[DSG_CODE_SIZE] = {0};
    if (dsg_st.twochamber && !dsg_st.zunt_series && mode2 != -1) {
        dsg_second_chamber_code(second);
        if (std::strcmp(second, air_fdb.second_code) != 0)
            reload = true;
        // reload is also true here when the first flow data was just searched, which keeps both
        // chambers on the same parameter text.
        if (reload && fb::find(second, params, &air_fdb.second) != 0)
            return fb::fail();
    }
    fb::copy_text(air_fdb.second_code, second, DSG_CODE_SIZE);
    air_fdb.loaded = 1;
    return 0;
}

int air_flowdata_load_related(int16_t mode, const float* position, const float* setting)
{
    char code[DSG_CODE_SIZE];
    char params[DSG_PARAMS_SIZE];
    std::memcpy(code, dsg_st.code, sizeof code);
    std::memcpy(params, dsg_st.params, sizeof params);
    // air_flowdata_load reads the product from the design record when its code is empty, so the
    // second product is put there for the call and the first restored afterwards, whether or not
    // the load succeeded. Class, sub-product and flow mode stay those of the record.
    std::memcpy(dsg_st.code, dsg_st.code2, sizeof code);
    std::memcpy(dsg_st.params, dsg_st.params2, sizeof params);
    const int rc = air_flowdata_load(mode, -1, 0, "", position, setting, -999.0f, nullptr);
    std::memcpy(dsg_st.code, code, sizeof code);
    std::memcpy(dsg_st.params, params, sizeof params);
    return rc;
}

int air_flowdata_load_silencer(int16_t mode, int16_t side, const qpsi_silencertype* silencer)
{
    namespace fb = air_flowbuf_detail;
    fb::zero_if_invalid();
    if (!silencer)
        return fb::fail();
    // Besides the product, the silencer's ID (case ignored) and the side belong to the key; the
    // side is kept in flowmode and reaches the finder as its direction.
    const bool reload =
        !(air_fdb.loaded && std::strcmp(air_fdb.loaded_code, dsg_st.code) == 0 &&
          std::strncmp(air_fdb.cls, dsg_st.tdclass, DSG_CLASS_SIZE) == 0 &&
          std::strcmp(air_fdb.subcode, dsg_st.subcode) == 0 && _wcsicmp(air_fdb.silencer.id, silencer->id) == 0 &&
          air_fdb.flowmode == side && mode != 3);
    air_fdb.explicit_code[0] = 0;
    // Emptied so that the next load wanting a second chamber searches for it again.
    air_fdb.second_code[0] = 0;
    fb::copy_text(air_fdb.loaded_code, dsg_st.code, DSG_CODE_SIZE);
    fb::copy_text(air_fdb.cls, dsg_st.tdclass, DSG_CLASS_SIZE);
    fb::copy_text(air_fdb.subcode, dsg_st.subcode, DSG_CODE_SIZE);
    air_fdb.flowmode = side;
    air_fdb.silencer = *silencer;
    air_fdb.mode = mode;
    air_fdb.mode2 = -1;
    air_fdb.extra = 0.0f;
    air_fdb.class_flag = 0;
    air_fdb.has_aq = 0;
    const bool changed = std::strncmp(dsg_st.params, air_fdb.last_params, DSG_PARAMS_SIZE) != 0;
    fb::copy_text(air_fdb.last_params, dsg_st.params, DSG_PARAMS_SIZE);
    if (changed || reload) {
        // The attenuation is subtracted in place, so it must follow a fresh search; repeating it
        // on kept flow data would subtract it twice.
        if (fb::find(air_fdb.loaded_code, air_fdb.last_params, &air_fdb.first) != 0)
            return fb::fail();
        if (silencer->id[0])
            qpsi_subtract_user_silencer_attenuations(&air_fdb.first, silencer->attenuation);
    }
    air_fdb.loaded = 1;
    return 0;
}

int air_silencer_fits(void)
{
    if (!air_fdb.silencer.id[0])
        return 1;
    // Works on a copy because dsg_damper_duct takes a pointer it may write through, and the
    // buffered flow data must stay as loaded.
    auto damper = std::make_unique<qpca_flowdatatype>(air_fdb.first);
    dsg_damper_duct(damper.get(), dsg_st.params);
    return dsg_product_in_list(damper.get(), &air_fdb.silencer);
}

void air_flowdata_code(char* out)
{
    air_flowdata_code_sized(out, DSG_CODE_SIZE);
}

void air_flowdata_code_sized(char* out, size_t size)
{
    // Size 0 is refused because copy_text writes its terminator at size - 1.
    if (!out || size == 0 || !air_fdb.loaded)
        return;
    if (air_fdb.explicit_code[0])
        air_flowbuf_detail::copy_text(out, dsg_st.code, size);
    else
        air_flowbuf_detail::copy_text(out, air_fdb.first.name, size);
}

int air_over_filter_max(float x)
{
    (void)x;
    // The flow data record carries no recommended filter maximum, so a
    // loaded product is never over one.
    return air_fdb.loaded ? 0 : -1;
}
