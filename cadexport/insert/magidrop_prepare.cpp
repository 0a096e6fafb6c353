/*
 * Turns the caller's data block into the source record the insertion works from, and holds the
 * checks and lookups made on it. Reading a block copies its fields, configures the product to
 * learn its real accessories, applies the rule for panels, and only then writes the parameter
 * texts, so these contain what the earlier steps changed. The beam row lookup works on a source
 * already read, as it relies on its code, heating mode and unit count. Failed checks that concern
 * the user show their message here and return false.
 */
#include "insert/magidrop_prepare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/cadexp_techdb.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "parameters/qpcpar.h"
#include "product/qpcb_code.h"
#include "selection/qpcexe_fill.h"
#include "product/qpcp_record.h"
#include "varbuf/qa_accessory.h"
#include "varbuf/qa_params.h"

namespace magidrop_prepare_detail {

// A text field of the block, which may lack its zero.
void copyField(char* out, size_t size, const char* field, size_t width)
{
    // Cuts a field that is too long so that the terminating zero fits; the output size must be at
    // least 1, or size - 1 would wrap around.
    const size_t n = std::min(strnlen(field, width), size - 1);
    std::memcpy(out, field, n);
    out[n] = '\0';
}

// Takes both sizes from the arrays themselves, so a call can't pass a wrong one.
template <size_t N, size_t W>
void copyField(char (&out)[N], const char (&field)[W])
{
    copyField(out, N, field, W);
}

// Closes the gaps: keys "L", "" and "W" come out as two pairs, L and W. Callers must use the
// returned count, not the block's, and the output needs room for QA_PROPAR_SLOTS pairs.
int16_t copyPairs(qa_propar* out, const qa_propar* pairs, int16_t count)
{
    // Slots without a key carry nothing a parameter text could name.
    const int n = std::clamp<int>(count, 0, QA_PROPAR_SLOTS);
    int16_t kept = 0;
    for (int i = 0; i < n; ++i) {
        if (!pairs[i].key[0])
            continue;
        copyField(out[kept].key, pairs[i].key);
        copyField(out[kept].value, pairs[i].value);
        ++kept;
    }
    return kept;
}

// The text buffer must hold MAGIDROP_PARAMS_SIZE characters. Without pairs the text is empty, even
// when accessories are given.
void writeParams(const qa_propar* pairs, int16_t count, const char* accessories, char* text)
{
    text[0] = '\0';
    if (count > 0)
        qa_varbuf_write_params_ex(pairs, accessories, count, text, MAGIDROP_PARAMS_SIZE);
}

// Without the catalogue open there is no product kind to go by.
bool isPanel(const char* code)
{
    if (duv_gethandle() < 0)
        return false;
    char productid[QPC_PRODUCTID_SIZE] = {};
    qpcb_fullcode_to_productId(code, productid);
    qpcptype product;
    qpcp_init(&product);
    // The record is read only for a code that yields a product id, and a failed read counts as no
    // panel. The result is kept in a variable so that the record can be released before returning.
    const bool panel = productid[0] && qpcp_read(productid, &product, DUV_LANGUAGE_ENGLISH) == 0 &&
                       product.producttype == QPC_TYPE_PANEL;
    qpcp_release(&product);
    return panel;
}

// A pair set to its value, replacing one of the same key the block gave.
void setPair(magidrop_source* source, const char* key, const char* value)
{
    qa_propar* pair = nullptr;
    for (int16_t i = 0; i < source->npairs && !pair; ++i)
        if (std::strcmp(source->pairs[i].key, key) == 0)
            pair = &source->pairs[i];
    // When all slots are taken and the key is new, the pair is silently left out.
    if (!pair && source->npairs < QA_PROPAR_SLOTS)
        pair = &source->pairs[source->npairs++];
    if (!pair)
        return;
    std::snprintf(pair->key, sizeof pair->key, "%s", key);
    std::snprintf(pair->value, sizeof pair->value, "%s", value);
}

// A product configuration that releases itself.
class Configuration {
public:
    Configuration() { qpcexe_init(&c); }
    ~Configuration() { qpcexe_release(&c); }
    // Copying is ruled out because two copies would release the same configuration.
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    qpcexetype c;
};

// The class has to match as well as the name, so a parameter of another class called the same
// doesn't count.
bool hasCadExportParam(const qpcexetype& c, const char* name)
{
    for (int32_t i = 0; i < c.product.params.count; ++i) {
        qpcpartype par;
        if (gwarray_get(&c.product.params, i, &par) == 0 && par.parclass == QPC_CLASS_CADEXPORT &&
            std::strcmp(par.name, name) == 0)
            return true;
    }
    return false;
}

// The product's accessory parameter: its last parameter when that is one.
const qpcpartype* accessoryParam(const qpcexetype& c)
{
    // The result points into the configuration's own array and is valid only as long as that is
    // neither changed nor released.
    const int32_t n = c.product.params.count;
    const auto* params = static_cast<const qpcpartype*>(c.product.params.items);
    return c.naccessory > 0 && n > 0 && params[n - 1].parclass == QPC_CLASS_ACCESSORY ? &params[n - 1] : nullptr;
}

// The accessories the configured product has, in the order of its
// accessory list, as the product's accessory list; a product without an
// accessory parameter keeps the block's list.
void takeAccessories(const qpcexetype& c, magidrop_source* source)
{
    const qpcpartype* accessory = accessoryParam(c);
    if (!accessory)
        return;
    const auto* values = static_cast<const qpcparvaluetype*>(accessory->values.items);
    std::string chosen;
    // The selection flags run parallel to the parameter's values. When none is selected the list
    // becomes empty, replacing what the block gave.
    for (int32_t v = 0; v < accessory->values.count && v < QPC_MAX_ACCESSORIES; ++v)
        if (c.accselected[v])
            chosen += (chosen.empty() ? "" : ",") + std::string(values[v].text);
    copyField(source->accessories, sizeof source->accessories, chosen.c_str(), chosen.size());
}

// For a panel whose configuration has the CAD-export parameter "MW": that
// parameter set to "B" and its value after the completion (empty
// otherwise).
std::string configuredWaterSides(qpcexetype& c)
{
    if (!hasCadExportParam(c, "MW"))
        return "";
    // "B" is a trial: the completion may change it, and the value read back shows whether it held.
    // This alters the configuration, so anything needed from it must be taken before.
    qfncparams_set_value_sz(&c.params, "MW", 1, "B");
    qpcexe_fill_magicad_dlg(nullptr, 0, &c, 0);
    char value[64] = "";
    if (qfncparams_get_value_sz(&c.params, "MW", value) < 0)
        return "";
    return value;
}

bool panelRule(HWND owner, int16_t units, qpcexetype* configured, magidrop_source* source)
{
    // A product that isn't a panel passes untouched.
    if (!isPanel(source->code))
        return true;
    // Tests the block's raw count, not the one raised to 1 in the source, so a panel with 0 units
    // is refused too.
    if (units != 1) {
        char text[300];
        qlg_copy_def(text, 24142, sizeof text,
                     "You must have only a single panel in TAV design mode when exporting panel to MagiCAD.");
        gwmsgbox(owner, text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string sides = configured ? configuredWaterSides(*configured) : "";
    // The first match wins: heating mode 2 gives "HC" even if "B" held, "B" comes before the plain
    // modes, then mode 1 gives "H" and the rest "C".
    const char* mw = source->heatmode == 2 ? "HC" : sides == "B" ? "B" : source->heatmode == 1 ? "H" : "C";
    setPair(source, "MW", mw);
    source->panel = true;
    return true;
}

} // namespace magidrop_prepare_detail

// The configuration must be initialised by the caller, who also releases it, whatever the result.
// False means that no catalogue is open or the product couldn't be read.
bool magidrop_configure(const magidrop_source& source, qpcexetype* c)
{
    using namespace magidrop_prepare_detail;
    if (!c || duv_gethandle() < 0 ||
        qpcexe_read_product(source.owner, c, source.code, static_cast<short>(qlg_get_language_id())) != 0)
        return false;
    qpcexe_preselected(c, source.code, "", "", "", "");
    // The block's pairs go in after the values preselected from the code, so they override them;
    // the completion at the end must see both, and the accessories too.
    for (int16_t i = 0; i < source.npairs; ++i)
        qfncparams_set_value_sz(&c->params, source.pairs[i].key, 1, source.pairs[i].value);
    if (const qpcpartype* accessory = accessoryParam(*c)) {
        const auto* values = static_cast<const qpcparvaluetype*>(accessory->values.items);
        for (int32_t v = 0; v < accessory->values.count && v < QPC_MAX_ACCESSORIES; ++v)
            c->accselected[v] = qa_is_accessory_set_sz(source.accessories, values[v].text) == 1 ? 1 : 0;
    }
    qpcexe_fill_magicad_dlg(nullptr, 0, c, 0);
    return true;
}

bool magidrop_read_block(const ombr_methoddatatype* block, magidrop_source* out)
{
    using namespace magidrop_prepare_detail;
    *out = magidrop_source{};
    // The output was reset just before, so after this failure the caller finds an empty source and
    // not stale data.
    if (!block || cadexp_techdb_handle() < 0)
        return false;
    out->owner = block->parent;
    copyField(out->code, block->productcode);
    copyField(out->plenumcode, block->subproductcode);
    copyField(out->modelname, block->modelfiles[0]);
    out->npairs = copyPairs(out->pairs, block->params, block->nparams);
    out->nplenumpairs = copyPairs(out->plenumpairs, block->subparams, block->nsubparams);
    copyField(out->accessories, block->accessories);
    const dsg_operatingpointtype& point = block->operatingpoint;
    copyField(out->cls, point.dampercode);
    out->validity = point.airflowflag;
    out->airflow = point.airflow;
    out->adjust[0] = point.damper;
    out->adjust[1] = point.aqposition;
    out->cflag = static_cast<int16_t>(point.operatingflag);
    out->supplykind = point.outvalue;
    out->heatmode = block->heatingcase;
    const int16_t units = block->layout.nsupply;
    // At least 1, because the beam row's airflows are divided by it.
    out->units = units > 0 ? units : static_cast<int16_t>(1);
    Configuration config;
    const bool configured = magidrop_configure(*out, &config.c);
    // A product that can't be configured isn't an error: the block's own accessories are kept and
    // the panel rule runs without a configuration.
    if (configured)
        takeAccessories(config.c, out);
    if (!panelRule(out->owner, units, configured ? &config.c : nullptr, out))
        return false;
    // Written last, after the accessories were taken over and the panel rule may have set "MW";
    // written earlier, the text would lack both.
    writeParams(out->pairs, out->npairs, out->accessories, out->params);
    writeParams(out->plenumpairs, out->nplenumpairs, nullptr, out->plenumparams);
    return true;
}

bool magidrop_zunt_row(const ombr_methoddatatype* block, const magidrop_source& source, magidrop_zunt_values* out)
{
    *out = magidrop_zunt_values{};
    const int16_t current = block->modulerow;
    // A row number outside the table is moved to the nearest row, and the code comparison below
    // then decides whether that row belongs to this product.
    const int index = std::clamp<int>(current, 0, OMBR_BEAM_ROWS - 1);
    const dsg_devicetype& row = block->beamrows[index];
    const float n = source.units;
    char code[MAGIDROP_CODE_SIZE];
    // Mode 0 reads the cooling columns and every other mode the heating ones. A row whose flag
    // isn't positive or whose code differs gives false with the output left zeroed.
    if (source.heatmode == 0) {
        magidrop_prepare_detail::copyField(code, row.coolcode);
        if (row.coolflag1 <= 0 || std::strcmp(code, source.code) != 0)
            return false;
        out->airflow[0] = row.bc2 / n;
        out->airflow[1] = row.bq1 / n;
        // The sum is formed before the division: with bq1 60, br1 240 and 2 units the second value
        // is 30 and the third 150.
        out->airflow[2] = (row.bq1 + row.br1) / n;
        out->value = row.bca;
    } else {
        magidrop_prepare_detail::copyField(code, row.heatcode);
        if (row.heatflag1 <= 0 || std::strcmp(code, source.code) != 0)
            return false;
        out->airflow[0] = row.bc6 / n;
        out->airflow[1] = row.bq5 / n;
        out->airflow[2] = (row.bq5 + row.br5) / n;
        out->value = row.bc9;
    }
    return true;
}

// Keeps the first three characters of each code: "ABC-100" with plenum "XYZ-1" gives "ABC+XYZ",
// without a plenum just "ABC". A null code counts as empty.
void magidrop_code_key(const char* code, const char* plenumcode, char out[MAGIDROP_KEY_SIZE])
{
    const char* plenum = plenumcode ? plenumcode : "";
    if (plenum[0])
        std::snprintf(out, MAGIDROP_KEY_SIZE, "%.3s+%.3s", code ? code : "", plenum);
    else
        std::snprintf(out, MAGIDROP_KEY_SIZE, "%.3s", code ? code : "");
}

bool magidrop_check_operation_point(HWND owner, int32_t validity, const char* cls)
{
    const char* c = cls ? cls : "";
    char text[300];
    // Tested first, so an invalid point gets this message even when its class is one of those
    // refused below. Only the refused cases reach the message box; the rest return true without a
    // word.
    if (validity == 0 || !c[0])
        qlg_copy_def(text, 24120, sizeof text, "Illegal operation point data.");
    else if (std::strcmp(c, "QUX") == 0)
        qlg_copy_def(text, 24122, sizeof text, "Transfer grilles aren't supported in MagiCad");
    else if (std::strcmp(c, "WOM") == 0)
        qlg_copy_def(text, 24124, sizeof text,
                     "Plenums can't be inserted alone in MagiCad,\r\nplease select a diffuser+plenum combination!");
    else
        return true;
    gwmsgbox(owner, text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
