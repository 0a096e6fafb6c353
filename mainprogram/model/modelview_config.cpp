/*
 * Copies a product configuration into a model's parameters. The detail level goes in first, then
 * the main product's parameters, its accessories and finally those of an optional sub-product,
 * whose names get a prefix so that they stay apart from the main ones. Symbol values of the main
 * product pass through CProductSize, so one configured value can set several model parameters.
 */
#include "modelview_config.h"

#include <cstdio>
#include <string>

#include "formula/qfncparams.h"
#include "model_product_size.h"
#include "parameters/qpcpar.h"

namespace modelview_config_detail {

void apply_main_params(qm_handle model, const qpcexetype& c)
{
    const qpcpartype* items = static_cast<const qpcpartype*>(c.product.params.items);
    // Item i describes entry i, so the loop stops at the shorter of the two lists.
    for (int i = 0; i < c.params.count && i < c.product.params.count; ++i) {
        const qpcpartype& item = items[i];
        const qfncparam_type& p = c.params.entries[i];
        if (item.parclass == QPC_CLASS_CADEXPORT)
            continue;
        if (!p.hasValue) {
            qm_set_param_valuesz(model, p.name, "");
        } else if (p.kind == QFNC_KIND_SYMBOL) {
            char value[32] = "";
            qfncparams_get_smbv_at(&c.params, i, value);
            CProductSize size;
            size.parse(c.product.productid, p.name, value);
            // For an inch item of family JIQ, A = "24x36" sets A, then D to "610" and DW to "914".
            for (int k = 0; k < size.count(); ++k) {
                std::string name, text;
                size.get_part(k, item.flag1, &name, &text);
                qm_set_param_valuesz(model, name.c_str(), text.c_str());
            }
        } else {
            double number = 0;
            qfncparams_get_nmbv_at(&c.params, i, &number);
            // Numeric values are converted without rounding, so 24 inches is passed as 609.6.
            qm_set_param_value(model, p.name, item.flag1 == '1' ? number * 25.4 : number);
        }
    }
}

// Every accessory of the list as 1 (chosen) or 0, when any is chosen and
// the list is the product's last code item.
void apply_accessories(qm_handle model, const qpcexetype& c)
{
    const int n = c.product.params.count;
    // Without this check an empty list would be indexed at -1 below.
    if (n <= 0)
        return;
    const qpcpartype& last = static_cast<const qpcpartype*>(c.product.params.items)[n - 1];
    if (last.parclass != QPC_CLASS_ACCESSORY)
        return;
    const int count = last.values.count < QPC_MAX_ACCESSORIES ? last.values.count : QPC_MAX_ACCESSORIES;
    bool any = false;
    for (int v = 0; v < count; ++v)
        any = any || c.accselected[v];
    // With nothing chosen the model's accessory parameters are left untouched, not set to 0.
    if (!any)
        return;
    const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(last.values.items);
    for (int v = 0; v < count; ++v)
        qm_set_param_value(model, values[v].text, c.accselected[v] ? 1 : 0);
}

void apply_sub_params(qm_handle model, const qpcexetype& sub)
{
    for (int i = 0; i < sub.params.count; ++i) {
        const qfncparam_type& p = sub.params.entries[i];
        char name[16];
        // Parameter W of the sub-product becomes QW. Its values go in as they are, with no size
        // splitting or inch conversion.
        std::snprintf(name, sizeof name, "Q%s", p.name);
        if (!p.hasValue) {
            qm_set_param_valuesz(model, name, "");
        } else if (p.kind == QFNC_KIND_SYMBOL) {
            char value[32] = "";
            qfncparams_get_smbv_at(&sub.params, i, value);
            qm_set_param_valuesz(model, name, value);
        } else {
            double number = 0;
            qfncparams_get_nmbv_at(&sub.params, i, &number);
            qm_set_param_value(model, name, number);
        }
    }
}

} // namespace modelview_config_detail

// Returns -1 without a model and 0 otherwise; results of the individual parameter calls are not
// checked. Either configuration may be null, and a sub-product with an empty product id is
// skipped.
int modelview_apply_config(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int detail)
{
    namespace d = modelview_config_detail;
    if (!model)
        return -1;
    char cat[16];
    std::snprintf(cat, sizeof cat, "%d", detail);
    qm_set_param_valuesz(model, "CAT", cat);
    if (config) {
        d::apply_main_params(model, *config);
        d::apply_accessories(model, *config);
    }
    if (sub && sub->product.productid[0])
        d::apply_sub_params(model, *sub);
    return 0;
}
