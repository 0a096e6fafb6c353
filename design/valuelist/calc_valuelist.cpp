// Value lists from catalogue parameters, and the combo-box routines.
#include "valuelist/calc_valuelist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "gwdlg.h"
#include "gwstr.h"
#include "language/qlg_texts.h"
#include "parameters/duv_valuelist.h"
#include "product/qpcp_record.h"

namespace calc_valuelist_detail {

// Name, code and data of an entry share one index in three arrays. A full list drops further
// entries silently, and longer texts are cut; strncpy and wcsncpy do not terminate a cut text,
// hence the explicit zeros.
void add(calc_valuelisttype* list, const wchar_t* name, const char* code, int32_t data)
{
    if (list->count >= CALC_VALUELIST_MAX) {
        return;
    }
    int i = list->count++;
    wcsncpy(list->names[i], name, CALC_VALUELIST_NAME_SIZE - 1);
    list->names[i][CALC_VALUELIST_NAME_SIZE - 1] = L'\0';
    strncpy(list->codes[i], code, CALC_VALUELIST_CODE_SIZE - 1);
    list->codes[i][CALC_VALUELIST_CODE_SIZE - 1] = '\0';
    list->data[i] = data;
}

std::wstring widen(const char* text)
{
    wchar_t buf[CALC_VALUELIST_NAME_SIZE] = L"";
    MultiByteToWideChar(CP_ACP, 0, text, -1, buf, CALC_VALUELIST_NAME_SIZE);
    // A text too long for the buffer makes the conversion fail without a terminator, so the last
    // place is always closed.
    buf[CALC_VALUELIST_NAME_SIZE - 1] = L'\0';
    return buf;
}

// Expands one catalogue text into entries: either a RANGE( form with start, end and step, or
// numbers separated by commas.
void add_numbers(calc_valuelisttype* list, const char* text)
{
    char start[DUV_RANGE_FIELD_SIZE];
    char end[DUV_RANGE_FIELD_SIZE];
    char step[DUV_RANGE_FIELD_SIZE];
    int kind = duv_numvaluelist_type(text, start, end, step, nullptr);
    if (_strnicmp(text, "RANGE(", 6) == 0) {
        int a = 0, b = 0, c = 0;
        // A range that is malformed, runs backwards or has no positive step adds nothing; a step
        // of zero would never get past the end.
        if (kind != DUV_VALUES_RANGE || sscanf(start, "%d", &a) != 1 || sscanf(end, "%d", &b) != 1 ||
            sscanf(step, "%d", &c) != 1 || a > b || c <= 0) {
            return;
        }
        // Start 100, end 300 and step 100 give 100, 200 and 300. The data is the number itself
        // here, and the position in the text for a comma list. A full list ends the loop early.
        for (int v = a; v <= b && list->count < CALC_VALUELIST_MAX; v += c) {
            char code[16];
            snprintf(code, sizeof code, "%d", v);
            add(list, widen(code).c_str(), code, v);
        }
        return;
    }
    char entry[80];
    // An empty field ends the list, so nothing after two adjoining commas is read.
    for (int32_t i = 0; gwstr_field(entry, text, ',', i, sizeof entry) && entry[0]; ++i) {
        add(list, widen(entry).c_str(), entry, i);
    }
}

} // namespace calc_valuelist_detail

int16_t calc_value_list_build(const qpcptype* product, const char* name, int16_t conditions,
                              const qfnc_paramstype* params, calc_valuelisttype* list)
{
    if (!list) {
        return 0;
    }
    // Reset before the other checks, so a missing product or name leaves a valid empty list rather
    // than old entries.
    list->count = 0;
    if (!product || !name) {
        return 0;
    }
    for (int32_t p = 0; p < product->params.count; ++p) {
        qpcpartype par;
        if (gwarray_get(&product->params, p, &par) < 0 || strcmp(par.name, name) != 0) {
            continue;
        }
        for (int32_t v = 0; v < par.values.count; ++v) {
            qpcparvaluetype value;
            if (gwarray_get(&par.values, v, &value) < 0) {
                continue;
            }
            // Conditions are evaluated only on request; a value without one is always taken.
            if (conditions && value.condition[0]) {
                double r = 0.0;
                // A condition that cannot be calculated drops the value just as a false one does;
                // results below 0.1 count as false.
                if (qfnc_calc_sz(dsg_st.parent, value.condition, params, &r) != 0 || r < 0.1) {
                    continue;
                }
            }
            if (par.valuetype == QPC_TYPE_NUMBER) {
                calc_valuelist_detail::add_numbers(list, value.text);
            } else {
                // The shown name is the text in the current language, else the English one, else
                // the code itself.
                std::wstring shown = value.language[0] ? value.language
                                     : value.english[0] ? value.english
                                                        : calc_valuelist_detail::widen(value.text);
                // The data is the position among all values of the parameter, so values skipped by
                // a condition leave gaps in it.
                calc_valuelist_detail::add(list, shown.c_str(), value.text, v);
            }
        }
        // Only the first parameter with this name is used.
        break;
    }
    return list->count;
}

int16_t calc_value_list_read(const qpcptype* product, const char* name, calc_valuelisttype* list)
{
    // Conditions are switched off in the call below, so an empty parameter set is enough; it still
    // has to be released after use.
    qfnc_paramstype params;
    qfncparams_init(&params);
    int16_t n = calc_value_list_build(product, name, 0, &params, list);
    qfncparams_release(&params);
    return n;
}

void calc_value_list_add(calc_valuelisttype* list, int32_t textnumber, const char* deftext, const char* code,
                         int32_t data)
{
    // Checked here as well as in add, so no language text is fetched for an entry that would be
    // dropped.
    if (!list || list->count >= CALC_VALUELIST_MAX) {
        return;
    }
    wchar_t name[CALC_VALUELIST_NAME_SIZE];
    qlg_copy_wsz_def(name, textnumber, sizeof name, deftext ? deftext : "");
    calc_valuelist_detail::add(list, name, code ? code : "", data);
}

void calc_value_list_remove(const char* code, calc_valuelisttype* list)
{
    if (!code || !list) {
        return;
    }
    for (int i = 0; i < list->count; ++i) {
        // Case is ignored, and only the first match is taken out; a code that is not in the list
        // changes nothing.
        if (_stricmp(list->codes[i], code) != 0) {
            continue;
        }
        for (int k = i; k + 1 < list->count; ++k) {
            memcpy(list->codes[k], list->codes[k + 1], sizeof list->codes[k]);
            memcpy(list->names[k], list->names[k + 1], sizeof list->names[k]);
        }
        --list->count;
        return;
    }
}

int calc_value_list_range(const qpcptype* product, const char* name, int16_t conditions,
                          const qfnc_paramstype* params, calc_rangetype* range)
{
    // Freed on both ways out: on a code that is not a number, and after the values have been
    // copied.
    calc_valuelisttype* list = new calc_valuelisttype;
    int16_t n = calc_value_list_build(product, name, conditions, params, list);
    std::vector<int16_t> values;
    for (int i = 0; i < n; ++i) {
        short v = 0;
        // The code N stands for the number 0; any other code that does not start with a number
        // makes the whole range fail.
        if (_stricmp(list->codes[i], "N") == 0) {
            v = 0;
        } else if (sscanf(list->codes[i], "%hd", &v) != 1) {
            delete list;
            return -1;
        }
        values.push_back(v);
    }
    delete list;
    // No values means no range, and the caller's range is left as it was.
    if (values.empty() || !range) {
        return -1;
    }
    range->from = *std::min_element(values.begin(), values.end());
    range->to = *std::max_element(values.begin(), values.end());
    // The step comes from the first two values only: 100, 200, 300 give from 100, to 300, step 200
    // - 100 = 100. A single value gives step 0, which calc_combo_fill_range shows as one entry.
    range->step = values.size() < 2 ? 0
                                    : static_cast<int16_t>(abs(values[1] - std::min(values[0], values[1])));
    return 0;
}

void calc_range_set(calc_rangetype* range, int16_t from, int16_t to, int16_t step)
{
    if (range) {
        range->from = from;
        range->to = to;
        range->step = step;
    }
}

void calc_combo_fill_range(HWND dlg, int id, const calc_rangetype* range, int16_t factor)
{
    // A range of all zeros counts as absent, and the combo keeps its present entries because the
    // reset comes later.
    if (!range || (range->step <= 0 && range->from == 0 && range->to == 0)) {
        return;
    }
    gwcb_reset(dlg, id);
    char text[16];
    if (range->step <= 0) {
        snprintf(text, sizeof text, "%d", range->from * factor);
        gwcb_add(dlg, id, text);
        return;
    }
    // The factor applies to the shown numbers only: 1 to 3 in steps of 1 with factor 100 lists
    // 100, 200 and 300.
    for (int v = range->from; v * factor <= range->to * factor; v += range->step) {
        snprintf(text, sizeof text, "%d", v * factor);
        gwcb_add(dlg, id, text);
    }
}

int16_t calc_combo_get_short(HWND dlg, int id)
{
    char text[GW_LIST_TEXT_SIZE];
    short v = 0;
    // No selection and a text without a leading number both give 0, which a caller cannot tell
    // from a selected 0.
    if (gwcb_get_sel(dlg, id, -1, text) < 0 || sscanf(text, "%hd", &v) != 1) {
        return 0;
    }
    return v;
}

void calc_combo_set_short(HWND dlg, int id, int16_t value)
{
    // The first entry is chosen before the value is looked for, so the combo does not depend on an
    // earlier selection.
    gwcb_set_sel(dlg, id, 0);
    char text[16];
    snprintf(text, sizeof text, "%hd", value);
    gwcb_select_string(dlg, id, text);
    // With fewer than two entries there is nothing to choose, so the combo is disabled; otherwise
    // it is enabled again.
    EnableWindow(GetDlgItem(dlg, id), gwcb_count(dlg, id) > 1);
}

void calc_combo_fill_list(HWND dlg, int id, const calc_valuelisttype* list)
{
    for (int i = 0; list && i < list->count; ++i) {
        int entry = gwcb_addw(dlg, id, list->names[i]);
        // The data goes to the position the combo returned, not to i. calc_combo_get_code later
        // finds the list entry through it.
        SendDlgItemMessageW(dlg, id, CB_SETITEMDATA, entry, list->data[i]);
    }
}

// The same filling with the codes as visible text instead of the names.
void calc_combo_fill_list_codes(HWND dlg, int id, const calc_valuelisttype* list)
{
    for (int i = 0; list && i < list->count; ++i) {
        int entry = gwcb_add(dlg, id, list->codes[i]);
        SendDlgItemMessageW(dlg, id, CB_SETITEMDATA, entry, list->data[i]);
    }
}

void calc_combo_get_code(HWND dlg, int id, char* code, const calc_valuelisttype* list)
{
    LRESULT sel = SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0);
    // Without a selection, or when no entry carries the data, the caller's code stays unchanged,
    // so it can hold a default beforehand.
    if (!code || !list || sel == CB_ERR) {
        return;
    }
    int32_t data = static_cast<int32_t>(SendDlgItemMessageW(dlg, id, CB_GETITEMDATA, sel, 0));
    for (int i = 0; i < list->count; ++i) {
        if (list->data[i] == data) {
            // The copy has no bound: the caller's buffer must have room for
            // CALC_VALUELIST_CODE_SIZE characters.
            strcpy(code, list->codes[i]);
            return;
        }
    }
}

void calc_combo_select_prefix(HWND dlg, int id, const char* code, int n, const calc_valuelisttype* list)
{
    int found = 0;
    for (int i = 0; code && list && i < list->count; ++i) {
        // A negative n compares whole codes, otherwise the first n characters: with n = 2, "AB1"
        // matches "AB7".
        bool equal = n < 0 ? strcmp(list->codes[i], code) == 0
                           : strncmp(list->codes[i], code, static_cast<size_t>(n)) == 0;
        if (equal) {
            found = i;
            break;
        }
    }
    // The index in the list is used as the combo position, so the combo must have been filled from
    // this list in the same order. Without a match the first entry is selected.
    gwcb_set_sel(dlg, id, found);
    // Only disables; unlike calc_combo_set_short it does not enable the combo again.
    if (gwcb_count(dlg, id) < 2) {
        EnableWindow(GetDlgItem(dlg, id), FALSE);
    }
}

void calc_combo_select_code(HWND dlg, int id, const char* code, const calc_valuelisttype* list)
{
    // The -1 asks for a comparison of the whole code.
    calc_combo_select_prefix(dlg, id, code, -1, list);
}

int16_t calc_level_class(float v)
{
    // The limits are exclusive: 24 gives class 0, 25 and 74 give 1, 75 gives 2.
    return v > 74 ? 2 : v > 24 ? 1 : 0;
}

int16_t calc_level_value(int16_t i)
{
    // Gives a typical value for each class, which calc_level_class maps back to it: 1 gives 50 and
    // 2 gives 100. Any other class gives 0.
    return i == 1 ? 50 : i == 2 ? 100 : 0;
}
