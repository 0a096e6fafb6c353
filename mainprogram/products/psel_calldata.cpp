// The method call block of the configured product: its code, parameter
// pairs in millimetres, accessories and view-tab record.
#include <cstdio>
#include <cstring>
#include <string>

#include "app_mainwnd.h"
#include "formula/qfncparams.h"
#include "parameters/qpcpar.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "selection/qpcexe_ss.h"
#include "model_product_size.h"
#include "psel_model_names.h"

namespace psel_calldata_detail {

// Refuses a text that does not fit instead of cutting it, and then leaves out as it was. A buffer
// of 10 takes 9 characters and the terminator.
bool copy_fitting(char* out, size_t size, const std::string& text)
{
    if (text.size() >= size)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// Records the parameter's name, index and current value, then up to ten of its selectable values,
// each cut to 9 characters.
void fill_viewtab(const qpcexetype& c, int index, const char* name, const char* value, psel_viewtabtype* viewtab)
{
    std::memset(viewtab, 0, sizeof *viewtab);
    std::snprintf(viewtab->name, sizeof viewtab->name, "%s", name);
    viewtab->index = static_cast<int16_t>(index);
    std::snprintf(viewtab->selected, sizeof viewtab->selected, "%s", value);
    // Only the first QPC_SS_COUNT parameters have a selection list; for others the count stays 0.
    if (index >= QPC_SS_COUNT)
        return;
    const gwarray& entries = c.ss[index].entries;
    for (int32_t i = 0; i < entries.count && viewtab->count < 10; ++i) {
        const qpcexe_ssentrytype& e = static_cast<const qpcexe_ssentrytype*>(entries.items)[i];
        char text[QPC_SS_TEXT_SIZE] = "";
        WideCharToMultiByte(CP_ACP, 0, e.text, -1, text, sizeof text, nullptr, nullptr);
        std::snprintf(viewtab->values[viewtab->count++], 10, "%s", text);
    }
}

} // namespace psel_calldata_detail

// Returns the number of pairs written, or -1 when a name, a value, the accessory list or the
// number of pairs exceeds its room; the output is then partly filled. pairs needs QA_PROPAR_SLOTS
// entries and accessories QA_ACCESSORY_SIZE characters; accessories and viewtab may be null.
int psel_params_to_list(const qpcexetype* c, qa_propar* pairs, char* accessories, psel_viewtabtype* viewtab)
{
    namespace d = psel_calldata_detail;
    if (accessories)
        accessories[0] = '\0';
    if (viewtab)
        std::memset(viewtab, 0, sizeof *viewtab);
    int count = 0;
    const bool qum = std::strncmp(c->product.productid, "QUM", 3) == 0;
    const qpcpartype* params = static_cast<const qpcpartype*>(c->product.params.items);
    for (int32_t i = 0; i < c->product.params.count; ++i) {
        const qpcpartype& p = params[i];
        if (p.parclass == QPC_CLASS_ACCESSORY) {
            // Starts from what is already collected, so a further accessory parameter extends the
            // list: "A1" followed by "B2" becomes "A1,B2".
            std::string list = accessories ? accessories : "";
            const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(p.values.items);
            for (int32_t v = 0; v < p.values.count && v < QPC_MAX_ACCESSORIES; ++v) {
                if (!c->accselected[v])
                    continue;
                if (!list.empty())
                    list += ",";
                list += values[v].text;
            }
            if (accessories && !d::copy_fitting(accessories, QA_ACCESSORY_SIZE, list))
                return -1;
            continue;
        }
        if (p.parclass == QPC_CLASS_CADEXPORT)
            continue;
        char value[200] = "";
        // A parameter without a readable value is left out and is no error.
        if (qfncparams_get_value_sz_at(&c->params, i, value) != 1)
            continue;
        CProductSize size;
        size.parse(c->product.productid, p.name, value);
        // One parameter can give several pairs, as CProductSize splits its value into parts, so
        // count may run ahead of i.
        for (int k = 0; k < size.count(); ++k) {
            std::string name, text;
            size.get_part(k, p.flag1, &name, &text);
            // The slot test stands first, so pairs[count] is not touched once the slots are used
            // up.
            if (count >= QA_PROPAR_SLOTS || !d::copy_fitting(pairs[count].key, sizeof pairs[count].key, name) ||
                !d::copy_fitting(pairs[count].value, sizeof pairs[count].value, text))
                return -1;
            ++count;
        }
        // The view tab is made only for products whose id starts with "QUM", from their parameter
        // N.
        if (qum && viewtab && std::strcmp(p.name, "N") == 0)
            d::fill_viewtab(*c, i, p.name, value, viewtab);
    }
    return count;
}

// Empties the product fields before anything can fail, so an incomplete configuration returns -1
// with no product code left from an earlier call. A later failure, when the parameters do not fit,
// returns -1 with the codes already set; callers must go by the result and not by the code.
int mlib_method_data_from_config(ombr_methoddatatype* block, const qpcexetype* config, const qpcexetype* sub)
{
    namespace d = psel_calldata_detail;
    block->parent = app_mainwnd();
    block->productcode[0] = '\0';
    block->subproductcode[0] = '\0';
    block->nparams = 0;
    block->nsubparams = 0;
    block->accessories[0] = '\0';
    block->modelfiles[0][0] = '\0';
    block->modelfiles[1][0] = '\0';
    std::memset(block->viewtab, 0, sizeof block->viewtab);
    if (!psel_config_complete(config))
        return -1;
    std::snprintf(block->productcode, sizeof block->productcode, "%s", config->basecode);
    // The special colour is the panel's: a configuration made from an order
    // row leaves the caller's colour code as it is.
    if (config == &psel_config_state().config)
        std::snprintf(block->catcode, sizeof block->catcode, "%s", psel_config_state().colour);
    // The sub-product counts only when it is complete and the panel's kind is neither control nor
    // system. Otherwise its code stays empty and the model names are looked up without it.
    const bool subUsed = sub && psel_config_complete(sub) && psel_config_state().kind != PSEL_SUB_CONTROL &&
                         psel_config_state().kind != PSEL_SUB_SYSTEM;
    if (subUsed)
        std::snprintf(block->subproductcode, sizeof block->subproductcode, "%s", sub->basecode);
    char first[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    char second[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    if (psel_air_device_model_names(config, subUsed ? sub : nullptr, first, second) >= 0) {
        // A name too long for its field is left empty rather than cut, since a shortened name
        // would be a different one.
        d::copy_fitting(block->modelfiles[0], sizeof block->modelfiles[0], first);
        d::copy_fitting(block->modelfiles[1], sizeof block->modelfiles[1], second);
    }
    // Built in a local record, so the block's view tab stays zeroed when the parameters do not
    // fit.
    psel_viewtabtype viewtab;
    const int n = psel_params_to_list(config, block->params, block->accessories, &viewtab);
    if (n < 0)
        return -1;
    block->nparams = static_cast<int16_t>(n);
    std::memcpy(block->viewtab, &viewtab, sizeof viewtab);
    // This tests only for a product id and not subUsed, so sub-parameters can be present while
    // subproductcode is empty. The null arguments keep the sub-product's accessories out of the
    // block, whose list is the main product's.
    if (sub && sub->product.productid[0]) {
        const int m = psel_params_to_list(sub, block->subparams, nullptr, nullptr);
        if (m < 0)
            return -1;
        block->nsubparams = static_cast<int16_t>(m);
    }
    return 0;
}
