#include "dgr_nozzle.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "db/qtd_database.h"
#include "dgr_params.h"
#include "dgr_state.h"
#include "language/qlg_texts.h"
#include "plg_block.h"
#include "varbuf/qa_varbuf.h"

namespace dgr_nozzle_detail {

// The block is packed: its fields are read by copy.
template <typename T>
T field(const void* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void rowA(const dsg_devicetype& d, dgr_beamrow* out)
{
    std::memcpy(out->code, d.heatcode, sizeof out->code);
    out->count = field<int16_t>(&d.heatflag1);
    out->adjustment = field<float>(&d.ba5);
    out->airflow = field<float>(&d.bq5);
    out->boostairflow = field<float>(&d.br5);
    out->secondairflow = field<float>(&d.bq7);
    out->pressure = field<float>(&d.bd5);
    out->evalue = field<float>(&d.bc9);
}

void rowB(const dsg_devicetype& d, dgr_beamrow* out)
{
    std::memcpy(out->code, d.coolcode, sizeof out->code);
    out->count = field<int16_t>(&d.coolflag1);
    out->adjustment = field<float>(&d.ba1);
    out->airflow = field<float>(&d.bq1);
    out->boostairflow = field<float>(&d.br1);
    out->secondairflow = field<float>(&d.bq3);
    out->pressure = field<float>(&d.bd1);
    out->evalue = field<float>(&d.bca);
}

bool codeIs(const dgr_beamrow& row, const char* productcode)
{
    char code[sizeof row.code + 1] = "";
    std::memcpy(code, row.code, sizeof row.code);
    return lstrcmpiA(code, productcode) == 0;
}

void setItem(const char* item, const char* key, float value)
{
    dgr_param_remove(dgr_state.params, item);
    qa_varbuf_write_flo(dgr_state.params, key, value, 1, DGR_PARAMS_SIZE);
}

} // namespace dgr_nozzle_detail

bool dgr_beam_row(const ombr_methoddatatype* block, const char* productcode, dgr_beamrow* out)
{
    namespace d = dgr_nozzle_detail;
    const dsg_devicetype& device = block->beamrows[0];
    d::rowA(device, out);
    if (d::field<int16_t>(&block->heatingcase) != 0 && out->count > 0 && d::codeIs(*out, productcode))
        return true;
    d::rowB(device, out);
    return out->count > 0 && d::codeIs(*out, productcode);
}

void dgr_nozzle_text(const ombr_methoddatatype* block, char* out, int32_t size)
{
    namespace d = dgr_nozzle_detail;
    out[0] = '\0';
    const dsg_devicetype& device = block->beamrows[0];
    char code[sizeof device.cnb + 1] = "", name[sizeof device.cni + 1] = "";
    std::memcpy(code, device.cnb, sizeof device.cnb);
    std::memcpy(name, device.cni, sizeof device.cni);
    const int16_t count = d::field<int16_t>(&device.cnc);
    if (count <= 0 || code[0] == '\0' || name[0] == '\0')
        return;
    char title[80], pieces[40];
    qlg_copy_def(title, 24612, sizeof title, "Custom nozzle:");
    qlg_copy_def(pieces, 24614, sizeof pieces, "pcs");
    std::snprintf(out, static_cast<size_t>(size), "%s %s (%s) / %hd %s / %0.1f mm", title, code, name, count, pieces,
                  d::field<float>(&device.cnd));
}

void dgr_nozzle_parameters(const ombr_methoddatatype* block)
{
    namespace d = dgr_nozzle_detail;
    const dsg_devicetype& device = block->beamrows[0];
    dgr_beamrow row{};
    if (d::field<int16_t>(&device.cnbflag) == 0 || !dgr_beam_row(block, dgr_state.code, &row))
        return;
    const float q = row.airflow - row.secondairflow;
    const float p = row.pressure;
    const float length = d::field<float>(&device.cfl);
    if (!(q > 0.05f && p > 0.05f && length > 0.5f))
        return;
    char item[40];
    std::snprintf(item, sizeof item, "|$Q=%0.1f|$P=%0.1f|$L=%0.0f", q, p, length);
    std::strncat(dgr_state.params, item, DGR_PARAMS_SIZE - std::strlen(dgr_state.params) - 1);
    dgr_nozzle_text(block, dgr_state.nozzletext, DGR_NOZZLE_SIZE);
}

int16_t dgr_boost_point(const ombr_methoddatatype* block, int16_t picture)
{
    namespace d = dgr_nozzle_detail;
    float low = 0, high = 0;
    dgr_beamrow row{};
    if (qpbe_get_boost_limits(qtd_gethandle(), dgr_state.code, dgr_state.params, &low, &high) != 0 ||
        !dgr_beam_row(block, dgr_state.code, &row))
        return DGR_FAILED;
    char code[DGR_CODE_SIZE], subcode[DGR_CODE_SIZE], subparams[DGR_PARAMS_SIZE];
    char params[DGR_PARAMS_SIZE];
    plg_block_texts(block, code, subcode, params, subparams, DGR_PARAMS_SIZE);
    std::memcpy(dgr_state.code, code, sizeof dgr_state.code);
    const int16_t units = d::field<int16_t>(&block->layout.nsupply);
    const float perUnit = units > 0 ? 1.0f / units : 1.0f;
    dgr_state.adjustment = row.adjustment;
    dgr_state.airflow = row.airflow * perUnit;
    dgr_state.airflowset = 1;
    dgr_state.hasadjustment = 0;
    if (picture == 1) {
        dgr_state.airflow += row.boostairflow * perUnit;
        qlg_copy_def(dgr_state.sidetext, 20024, sizeof dgr_state.sidetext, "Boost");
        std::memcpy(dgr_state.params, params, sizeof dgr_state.params);
        dgr_state.boostadjustment = qpbe_zunt_pelmo_wuk_to_boost_adj(low, high, dgr_state.adjustment);
    } else {
        dgr_state.adjustment = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, dgr_state.adjustment);
        qlg_copy_def(dgr_state.sidetext, 20022, sizeof dgr_state.sidetext, "Normal");
        dgr_state.boostadjustment = 100;
    }
    d::setItem("|$D=", "$D", dgr_state.adjustment);
    d::setItem("|$E=", "$E", row.evalue);
    return DGR_OK;
}
