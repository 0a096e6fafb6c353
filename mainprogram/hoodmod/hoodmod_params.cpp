/*
 * Turns a product parameter into the entries of a combo box and a selection back into the value
 * behind it. Both directions run through walk, which offers the entries in a fixed order and
 * leaves out values whose condition fails for the model. A selection is therefore resolved by
 * counting, which requires the same model as when the list was filled and a list that keeps
 * insertion order.
 */
#include "hoodmod.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "formula/qfncparams.h"
#include "parameters/duv_valuelist.h"

namespace hoodmod_params_detail {

// A formula parameter set holding "S" = the model, released with it.
struct ModelSet {
    qfnc_paramstype set;
    explicit ModelSet(const char* model)
    {
        qfncparams_init(&set);
        qfncparams_add_smbv(&set, "S", model ? model : "");
    }
    ~ModelSet() { qfncparams_release(&set); }
    ModelSet(const ModelSet&) = delete;
    ModelSet& operator=(const ModelSet&) = delete;
};

bool find_param(const qpcptype* product, const char* name, qpcpartype* out)
{
    // Names match without regard to case, and the first match wins. Each parameter read overwrites
    // out, so its content means nothing when false is returned.
    for (int32_t i = 0; i < product->params.count; ++i)
        if (gwarray_get(&product->params, i, out) == 0 && _stricmp(out->name, name) == 0)
            return true;
    return false;
}

bool holds(const char* condition, const qfnc_paramstype* set)
{
    if (!condition[0])
        return true;
    double result = 0;
    // A condition holds when it evaluates to 1; one that cannot be calculated counts as not
    // holding.
    return qfnc_calc_sz(nullptr, condition, set, &result) == 0 && std::fabs(result - 1.0) < 1e-9;
}

double number(const char* formula, const qfnc_paramstype* set, bool* ok)
{
    double v = 0;
    // The flag is cleared but never set here, so one flag can collect the outcome of several
    // calls.
    if (qfnc_calc_sz(nullptr, formula, set, &v) != 0)
        *ok = false;
    return v;
}

// Every offered entry of the parameter in order: its text and the value it
// comes from (null for the items of a number's list).
void walk(const qpcptype* product, const char* model, const char* name, int start, int stop, int stepFactor,
          const std::function<void(const std::wstring&, const qpcparvaluetype*)>& offer)
{
    qpcpartype par;
    if (!product || !find_param(product, name, &par))
        return;
    ModelSet model_set(model);
    const qfnc_paramstype* set = &model_set.set;
    for (int32_t i = 0; i < par.values.count; ++i) {
        qpcparvaluetype v;
        if (gwarray_get(&par.values, i, &v) != 0 || !holds(v.condition, set))
            continue;
        if (par.valuetype != QPC_TYPE_NUMBER) {
            // The entry shows the description in the current language, else the English one, else
            // the bare code.
            const wchar_t* text = v.language[0] ? v.language : v.english;
            if (text[0]) {
                offer(text, &v);
            } else {
                wchar_t wide[QPC_VALUE_TEXT_SIZE];
                std::swprintf(wide, QPC_VALUE_TEXT_SIZE, L"%hs", v.text);
                offer(wide, &v);
            }
            continue;
        }
        char lo[DUV_RANGE_FIELD_SIZE], hi[DUV_RANGE_FIELD_SIZE], step[DUV_RANGE_FIELD_SIZE];
        const int kind = duv_numvaluelist_type(v.text, lo, hi, step, nullptr);
        if (kind == DUV_VALUES_RANGE) {
            bool ok = true;
            const double min = number(lo, set, &ok), max = number(hi, set, &ok), by = number(step, set, &ok);
            // An unusable range drops just this value; the parameter's other values are still
            // offered.
            if (!ok || max < min || by <= 0)
                continue;
            // The factors scale the limits and the step: RANGE(1000,4000,500) with 1, 5, 1 runs
            // from 1000 to 20000 in steps of 500, which makes 39 entries.
            const double first = start * min, last = stop * max, increment = stepFactor * by;
            // A zero or negative step factor would keep the loop below from ending.
            if (increment <= 0)
                continue;
            // The small margin keeps the last value when repeated addition lands just above it.
            for (double x = first; x <= last + 1e-9; x += increment) {
                wchar_t text[16];
                std::swprintf(text, 16, L"%hd", static_cast<int16_t>(std::lround(x)));
                offer(text, nullptr);
            }
            continue;
        }
        // Anything but a range is read as a comma-separated list, to which the factors do not
        // apply. Blanks around items are trimmed and empty items dropped.
        std::string items = v.text;
        size_t from = 0;
        while (from <= items.size()) {
            size_t comma = items.find(',', from);
            if (comma == std::string::npos)
                comma = items.size();
            std::string item = items.substr(from, comma - from);
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty()) {
                wchar_t text[QPC_VALUE_TEXT_SIZE];
                std::swprintf(text, QPC_VALUE_TEXT_SIZE, L"%hs", item.c_str());
                offer(text, nullptr);
            }
            from = comma + 1;
        }
    }
}

} // namespace hoodmod_params_detail

// Replaces the list's content but selects nothing, so callers set the selection afterwards.
void hoodmod_fill_combo(HWND dlg, const qpcptype* product, const char* model, const char* name, int id, int start,
                        int stop, int step)
{
    HWND combo = GetDlgItem(dlg, id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    hoodmod_params_detail::walk(product, model, name, start, stop, step,
                                [&](const std::wstring& text, const qpcparvaluetype*) {
                                    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
                                });
}

int hoodmod_selected_value(HWND dlg, const qpcptype* product, const char* model, const char* name, int id,
                           char* out, size_t size)
{
    if (size > 0)
        out[0] = 0;
    const LRESULT selected = SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return -1;
    int result = -1, at = 0;
    // The factors may be plain 1 here, since entries of a number parameter carry no value and give
    // -1 whatever their count.
    hoodmod_params_detail::walk(product, model, name, 1, 1, 1,
                                [&](const std::wstring&, const qpcparvaluetype* v) {
                                    // The counter advances for every entry offered. For offered
                                    // codes A, B, K selection 2 gives K, even if a left-out value
                                    // stood between B and K.
                                    if (at++ != selected || !v)
                                        return;
                                    std::snprintf(out, size, "%s", v->text);
                                    result = 0;
                                });
    return result;
}
