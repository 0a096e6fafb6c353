// The quick-selection preset applied to the run's product: values removed
// by the exclusion and direction texts, list selections made by the
// preselection, the extra parameters and their chosen values.
#include <algorithm>
#include <cstring>
#include <string>

#include "config/qpcexe_setup.h"
#include "entry/dsg_state.h"
#include "parameters/qpcp_params.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_state.h"
#include "searchcode/qpca_searchcode.h"

namespace qsel_preset_detail {

// Appends a list box row to a list's kept selections. A list outside the dialog's range or one
// that is already full is ignored silently, so callers can pass any parameter position.
void add_selection(int16_t list, int16_t index)
{
    if (list < 0 || list >= QSEL_LISTS || qsel_st.nselected[list] >= QSEL_MAX_SELECTED)
        return;
    qsel_st.selected[list][qsel_st.nselected[list]++] = index;
}

// Copies at most max characters and then terminates, so out needs room for max + 1.
void copy_cut(char* out, int max, const char* text, std::size_t length)
{
    const std::size_t n = std::min(length, static_cast<std::size_t>(max));
    std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace qsel_preset_detail

// Splits at the first "=": "A=12" gives key "A" and value "12". A text without "=", or with
// nothing on either side of it, returns 0 and leaves both outputs empty. Overlong parts are cut to
// their limits without notice.
int qsel_split_pair(const char* text, char* key, int keymax, char* value, int valuemax)
{
    key[0] = '\0';
    value[0] = '\0';
    const char* eq = std::strchr(text, '=');
    if (text[0] == '\0' || eq == nullptr || eq == text || eq[1] == '\0')
        return 0;
    qsel_preset_detail::copy_cut(key, keymax, text, static_cast<std::size_t>(eq - text));
    qsel_preset_detail::copy_cut(value, valuemax, eq + 1, std::strlen(eq + 1));
    return 1;
}

// Removes values from the run's product for the parameter named in the text. Flag 0 removes the
// values that match, and any other flag removes those that do not. A positive n compares only that
// many characters, so with n = 1 the value "E1" matches "E2". A text that is no pair changes
// nothing.
void qsel_filter_values(const char* text, int n, int flag)
{
    char key[3];
    char value[11];
    if (!qsel_split_pair(text, key, 2, value, 10))
        return;
    gwarray* items = &qsel_st.config.product.params;
    for (int32_t i = 0; i < items->count; ++i) {
        qpcpartype item;
        gwarray_get(items, i, &item);
        if (_stricmp(item.name, key) != 0)
            continue;
        bool removed = false;
        // The index moves on only when nothing was deleted, because a deletion brings the next
        // value into the same position.
        for (int32_t v = 0; v < item.values.count;) {
            qpcparvaluetype entry;
            gwarray_get(&item.values, v, &entry);
            const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : std::strlen(entry.text);
            const bool equal = _strnicmp(entry.text, value, length) == 0;
            if (equal == (flag == 0)) {
                gwarray_delete(&item.values, v);
                removed = true;
            } else {
                ++v;
            }
        }
        // The value list was edited through a local item, so the item is stored again to make the
        // shorter list take effect in the product.
        if (removed)
            gwarray_set(items, i, &item);
        return;
    }
}

// Turns a comma-separated text such as "A=12,B=3" into list selections. Parameter positions serve
// as list numbers, and add_selection drops those beyond the dialog's lists.
void qsel_preselect(const qpcexetype* c, const char* pretext, const char* extratext)
{
    // When both texts are the same, the preselection means the extra entry itself, and row 1 is
    // selected instead of a row found by value.
    const bool extra = _stricmp(pretext, extratext) == 0;
    const std::string all(pretext);
    std::size_t start = 0;
    while (start <= all.size()) {
        // Without another comma the item runs to the end of the text, and start then lands one
        // past the size, which ends the loop.
        const std::size_t comma = std::min(all.find(',', start), all.size());
        const std::string item = all.substr(start, std::min<std::size_t>(comma - start, 9));
        start = comma + 1;
        char key[3];
        char value[11];
        if (!qsel_split_pair(item.c_str(), key, 2, value, 10))
            continue;
        for (int32_t i = 0; i < c->product.params.count; ++i) {
            qpcpartype par;
            gwarray_get(&c->product.params, i, &par);
            if (std::strcmp(par.name, key) != 0)
                continue;
            if (extra) {
                qsel_preset_detail::add_selection(static_cast<int16_t>(i), 1);
                continue;
            }
            for (int32_t v = 0; v < par.values.count; ++v) {
                qpcparvaluetype entry;
                gwarray_get(&par.values, v, &entry);
                if (_stricmp(entry.text, value) == 0) {
                    // One is added because row 0 of the list box is "All".
                    qsel_preset_detail::add_selection(static_cast<int16_t>(i), static_cast<int16_t>(v + 1));
                    break;
                }
            }
        }
    }
}

// Returns the combo index of a default value, where 0 stands for "All" and value v is v + 1. An
// empty default, an unknown parameter and a value the product does not offer all give 0. Both
// comparisons are case-sensitive.
int16_t qsel_param_value_index(const qpcptype* product, const char* name, const char* defaultvalue)
{
    if (defaultvalue[0] == '\0')
        return 0;
    for (int32_t i = 0; i < product->params.count; ++i) {
        qpcpartype par;
        gwarray_get(&product->params, i, &par);
        if (std::strcmp(par.name, name) != 0)
            continue;
        for (int32_t v = 0; v < par.values.count; ++v) {
            qpcparvaluetype entry;
            gwarray_get(&par.values, v, &entry);
            if (std::strcmp(entry.text, defaultvalue) == 0)
                return static_cast<int16_t>(v + 1);
        }
        return 0;
    }
    return 0;
}

void qsel_searchcode_params(const qpcexetype* c)
{
    dsg_qselpresettype& p = qsel_st.preset;
    // The pairs are rebuilt from scratch, so those the preset came with are lost, and each early
    // return below leaves none.
    std::memset(p.pairs, 0, sizeof p.pairs);
    p.npairs = 0;
    char idformat[QPCA_SC_RESULT_MAX + 1] = "";
    char nameformat[QPCA_SC_RESULT_MAX + 1] = "";
    qpca_read_searchcode_formats(dsg_st.dbh, dsg_st.code, idformat, nameformat, sizeof idformat);
    if (idformat[0] == '\0')
        return;
    char id[QPCA_SC_RESULT_MAX + 1] = "";
    // The id is not used afterwards. The call is needed because the parameters read next are those
    // of the last search code built.
    qpca_build_searchcode_id(dsg_st.tdclass, idformat, dsg_st.params, id, QPCA_SC_RESULT_MAX);
    qpca_searchcodeparamtype names[QPCA_SC_MAX_PAIRS];
    int16_t count = 0;
    if (qpca_get_last_searchcode_params(0, names, &count) != 0)
        return;
    for (int16_t n = 0; n < count && p.npairs < QSEL_MAX_EXTRA; ++n) {
        for (int32_t i = 0; i < c->product.params.count; ++i) {
            qpcpartype par;
            gwarray_get(&c->product.params, i, &par);
            // Only extended parameters become extra pairs; the code items have their own lists.
            // The value stays empty, which qsel_param_value_index later turns into "All".
            if (par.parclass == QPC_CLASS_EXTENDED && _stricmp(par.name, names[n].name) == 0) {
                std::memcpy(p.pairs[p.npairs].key, par.name, strnlen(par.name, sizeof p.pairs[0].key - 1));
                ++p.npairs;
                break;
            }
        }
    }
}

// Reads the product and applies the preset to it; returns -1 if it cannot be read. With reset 0
// the kept list selections survive the reload.
int qsel_load_product(HWND dlg, int reset)
{
    qpcexe_reset(&qsel_st.config);
    if (qpcexe_read_product(dlg, &qsel_st.config, dsg_st.code, qsel_st.language) != 0)
        return -1;
    // Must come before the loop at the end, which takes its choices from these pairs.
    if (qsel_st.preset.flag_b)
        qsel_searchcode_params(&qsel_st.config);
    qsel_filter_values(qsel_st.preset.exclusion, 0, 0);
    // The exhaust setting decides the direction: when 0 the values starting with the given
    // character are removed, otherwise only those are kept.
    if (qsel_st.preset.setting[0] != '\0')
        qsel_filter_values(qsel_st.preset.setting, 1, qsel_st.exhaust);
    if (reset) {
        std::memset(qsel_st.selected, 0, sizeof qsel_st.selected);
        std::memset(qsel_st.nselected, 0, sizeof qsel_st.nselected);
        // Runs after the filters because it stores row numbers, which have to be counted in the
        // shortened value lists.
        qsel_preselect(&qsel_st.config, qsel_st.preset.preset, qsel_st.preset.preset2);
    }
    int16_t k = 0;
    for (int16_t i = 0; i < qsel_st.preset.npairs && k < QSEL_MAX_EXTRA; ++i) {
        wchar_t title[QPC_PARAM_TITLE_SIZE];
        if (qpcp_find_param_name(&qsel_st.config.product, qsel_st.preset.pairs[i].key, title) != 0)
            continue;
        // k advances only for pairs the product has, so the choices are packed without gaps, as
        // enum_params expects.
        qsel_st.paramchoice[k++] = qsel_param_value_index(&qsel_st.config.product, qsel_st.preset.pairs[i].key,
                                                          qsel_st.preset.pairs[i].value);
    }
    return 0;
}
