/*
 * Keeps the adjustment items $A to $E in the parameter text in step with dgr_state and the block's
 * operating-point record. Each setter removes every old copy of its item before writing the new
 * one. dgr_prepare_adjustment takes the beam or the plain path, and both reuse stored positions
 * only when the record carries this product's code.
 */
#include "dgr_params.h"

#include <cstring>
#include <string>

#include "beams/qpbe_code.h"
#include "combine/qpca_twodamper.h"
#include "db/qtd_database.h"
#include "dgr_nozzle.h"
#include "dgr_state.h"
#include "varbuf/qa_varbuf.h"

namespace dgr_params_detail {

// The item form "|$A=" finds the old entry, the bare key "$A" is what the writer takes. Writing
// without removing first would leave two values for one key.
void replaceFloat(const char* item, const char* key, float value)
{
    dgr_param_remove(dgr_state.params, item);
    qa_varbuf_write_flo(dgr_state.params, key, value, 1, DGR_PARAMS_SIZE);
}

void replaceShort(const char* item, const char* key, int16_t value)
{
    dgr_param_remove(dgr_state.params, item);
    qa_varbuf_write_sho(dgr_state.params, key, value, DGR_PARAMS_SIZE);
}

bool recordIsThisProducts(const dsg_operatingpointtype& record)
{
    return std::strcmp(record.code, dgr_state.code) == 0;
}

// Copies bytes because fields of the packed record may be unaligned.
template <typename T>
T recordValue(const void* field)
{
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

void beamAdjustment(dsg_operatingpointtype& record)
{
    dgr_state.hasadjustment = qpbe_has_aq(dgr_state.params) > 0 ? 1 : 0;
    dgr_state.adjustment = 0;
    if (recordIsThisProducts(record)) {
        dgr_state.adjustment = recordValue<float>(&record.aqposition);
        if (dgr_state.hasadjustment)
            dgr_set_param_a(dgr_state.adjustment);
        // The record's damper field supplies $B here, cut to a whole number: 12.7 becomes 12.
        if (dgr_state.adjustmentcurves)
            dgr_set_param_b(static_cast<int16_t>(recordValue<float>(&record.damper)));
        dgr_set_param_c(static_cast<int16_t>(recordValue<uint16_t>(&record.operatingflag)));
        return;
    }
    // Another product's values are not taken over: the adjustment stays 0, boost starts at 1, and
    // the record now carries this code, so the next call reuses it.
    std::memcpy(record.code, dgr_state.code, sizeof record.code);
    const uint16_t boost = 1;
    std::memcpy(&record.operatingflag, &boost, sizeof boost);
    dgr_set_param_c(1);
}

void plainAdjustment(dsg_operatingpointtype& record)
{
    float lo = 0, hi = 0;
    // Leaving here keeps the adjustment and its flag unchanged and writes no $A.
    if (std::strncmp(dgr_state.code, "JUZ", 3) == 0 ||
        qpca_read_outer_adjustment_limits(qtd_gethandle(), dgr_state.family, dgr_state.code, dgr_state.params, &lo,
                                          &hi) != 0)
        return;
    // A position from another product is replaced by the upper limit, as is one out of range: with
    // limits 0 to 40, 55 becomes 40.
    float adjustment = recordIsThisProducts(record) ? recordValue<float>(&record.aqposition) : hi;
    if (adjustment < lo - 0.01f || adjustment > hi + 0.01f)
        adjustment = hi;
    dgr_state.adjustment = adjustment;
    if (dgr_state.twodampers) {
        // The damper position is the inner damper's: within its limits
        // before it becomes $A.
        float innerLo = 0, innerHi = 0;
        if (qpca_read_inner_adjustment_limits(qtd_gethandle(), dgr_state.family, dgr_state.code, dgr_state.params,
                                              &innerLo, &innerHi) == 0 &&
            (dgr_state.damper < innerLo - 0.01f || dgr_state.damper > innerHi + 0.01f)) {
            dgr_state.damper = innerHi;
            dgr_state.damperset = 0;
        }
        dgr_set_param_a(dgr_state.damper);
        dgr_state.adjustmentparamset = 1;
    } else if (dgr_state.subcode[0] != '\0') {
        // With a single damper, $A carries the outer position, and only for a product with a
        // subcode.
        dgr_set_param_a(adjustment);
        dgr_state.adjustmentparamset = 1;
    }
    // Stamped last, because the comparison above must still see the code the record came with.
    std::memcpy(record.code, dgr_state.code, sizeof record.code);
}

} // namespace dgr_params_detail

void dgr_param_remove(char* text, const char* key)
{
    // The writer puts no separator before the first item of an empty text,
    // so the item may also stand at the start without its "|"; it goes with
    // the separator after it. Every copy goes, so none is read in its place.
    const size_t bare = std::strlen(key + 1);
    // With key "|$A=", the text "$A=1|$B=2" becomes "$B=2". The "=" in the key keeps a longer name
    // from matching.
    while (key[0] == '|' && std::strncmp(text, key + 1, bare) == 0) {
        const char* end = std::strchr(text, '|');
        const char* rest = end != nullptr ? end + 1 : text + std::strlen(text);
        std::memmove(text, rest, std::strlen(rest) + 1);
    }
    // Here the separator before the item goes and the one after it stays: "$B=2|$A=3|$C=1" becomes
    // "$B=2|$C=1". The search for the end starts one character on, past the item's own separator.
    while (char* start = std::strstr(text, key)) {
        const char* end = std::strchr(start + 1, '|');
        const char* rest = end != nullptr ? end : start + std::strlen(start);
        std::memmove(start, rest, std::strlen(rest) + 1);
    }
}

void dgr_set_param_a(float value)
{
    dgr_params_detail::replaceFloat("|$A=", "$A", value);
}

void dgr_set_param_b(int16_t value)
{
    dgr_params_detail::replaceShort("|$B=", "$B", value);
}

void dgr_set_param_c(int16_t value)
{
    // A negative value or availability result leaves the text as it is, including an earlier $C.
    if (qpbe_is_boost_available(dgr_state.params) >= 0 && value >= 0)
        dgr_params_detail::replaceShort("|$C=", "$C", value);
}

void dgr_set_param_d(float value)
{
    dgr_params_detail::replaceFloat("|$D=", "$D", value);
}

void dgr_set_param_e(float value)
{
    dgr_params_detail::replaceFloat("|$E=", "$E", value);
}

void dgr_prepare_adjustment(ombr_methoddatatype* block)
{
    // Found first, since plainAdjustment uses it to decide which position becomes $A, and
    // position() to pick the curve.
    dgr_state.twodampers =
        qpca_has_two_dampers(qtd_gethandle(), dgr_state.family, dgr_state.code, dgr_state.params) > 0 ? 1 : 0;
    if (dgr_state.beam || dgr_state.adjustmentcurves) {
        dgr_params_detail::beamAdjustment(block->operatingpoint);
        dgr_nozzle_parameters(block);
    } else
        dgr_params_detail::plainAdjustment(block->operatingpoint);
}
