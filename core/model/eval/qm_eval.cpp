// Compiling a model's formulas and calculating its variables, pens and elements in order:
// dimension-text switch, "CAT", table row, variables, pens, elements.
#include "model/eval/qm_eval.h"

#include <cstring>
#include <string>

#include "model/engine/qm_element.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_valuelist.h"

namespace qm_eval_detail {

// Compiles a model's formulas and evaluates them in an order where results feed later steps. The
// shared state is m->params: the switches are written there first, then each variable's value as
// it is computed, and pen and element formulas read the same set. A failing formula does not stop
// the run; it is noted in the error lists and shows in the return code, except for pens, whose
// failures go unreported. Element failures contribute -2 and variable failures -1, so both
// together give -3.
const wchar_t kFieldFormulaError[] = L"Error in field formula";

std::wstring wideName(const char* name)
{
    std::wstring w;
    // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE4 becomes
    // U+00E4, not 0xFFE4. No code page is applied.
    for (const char* p = name; *p; ++p)
        w += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return w;
}

void record(qm_error_lists* lists, int32_t id, const std::wstring& text, bool withText)
{
    if (!lists)
        return;
    lists->ids.push_back(id);
    // Ids recorded without text make texts shorter than ids. In a calculation variables are
    // recorded before elements, so the two still line up for the variables.
    if (withText)
        lists->texts.push_back(text);
}

void clear(qm_error_lists* lists)
{
    if (lists) {
        lists->ids.clear();
        lists->texts.clear();
    }
}

qm_variable* variableAt(pyrrin_datatype* m, int j)
{
    return static_cast<qm_variable*>(m->variables.items) + j;
}

int compileVariables(HWND owner, pyrrin_datatype* m, qm_error_lists* lists)
{
    int rc = 0;
    for (int i = 0; i < m->variables.count; ++i) {
        qm_variable* v = variableAt(m, i);
        auto* pairs = static_cast<qm_formula_pair*>(v->pairs.items);
        for (int k = 0; k < v->pairs.count; ++k) {
            if (qfnc_precompile(owner, &pairs[k].condition, &m->params) != 0 ||
                qfnc_precompile(owner, &pairs[k].value, &m->params) != 0) {
                // The variable is recorded once, at its first bad formula, and its remaining pairs
                // stay uncompiled; later variables are still tried. Index 0 becomes -1, so the ids
                // of variables are all negative.
                record(lists, -(i + 1), wideName(v->name), true);
                rc = -1;
                break;
            }
        }
    }
    return rc;
}

// The index of the numeric entry of that name, or -1.
int numberEntry(const pyrrin_datatype* m, const char* name)
{
    // The first entry with the name decides, ignoring case; if it is not numeric the search ends
    // with -1, because the callers write a number into it.
    for (int i = 0; i < m->params.count; ++i)
        if (_stricmp(m->params.entries[i].name, name) == 0)
            return m->params.entries[i].kind == QFNC_KIND_NUMBER ? i : -1;
    return -1;
}

void setSwitches(pyrrin_datatype* m)
{
    int d = numberEntry(m, "$D");
    // Modes 3 and 4 are folded onto 1 and 2; lower modes pass unchanged.
    if (d >= 0)
        qfncparams_set_nmbv_at(&m->params, d, 1, m->dimtext_mode < 3 ? m->dimtext_mode : m->dimtext_mode - 2);
    // With neither submode above 0, CAT keeps the value it already has.
    if (m->submode_a > 0 || m->submode_b > 0) {
        int cat = numberEntry(m, "CAT");
        if (cat >= 0)
            qfncparams_set_nmbv_at(&m->params, cat, 1, m->submode_a == 4 && m->submode_b == 1 ? 1 : 0);
    }
}

// Evaluates one formula: true with its value.
bool evaluate(HWND owner, const qfnc_type* f, const qfnc_paramstype* set, double* out)
{
    *out = 0;
    return qfnc_calc(owner, f, set, out) == 0;
}

// The variables in index order, each able to use those before it: 0, or -1 when any failed.
int computeVariables(HWND owner, pyrrin_datatype* m, qm_error_lists* lists)
{
    int rc = 0;
    // Reset on each run, so a model without a "$DS" variable gets scale 1 and not the result of an
    // earlier run.
    m->dim_scale = 1.0f;
    for (int i = 0; i < m->variables.count; ++i) {
        qm_variable* v = variableAt(m, i);
        bool failed = false;
        double value = 0;
        if (v->table_flag == 1) {
            // A row outside the variable's own table leaves the value 0 without counting as a
            // failure.
            if (m->table_row >= 0 && m->table_row < v->table.count)
                value = static_cast<const float*>(v->table.items)[m->table_row];
        } else {
            auto* pairs = static_cast<const qm_formula_pair*>(v->pairs.items);
            for (int k = 0; k < v->pairs.count; ++k) {
                double condition = 1;
                // An empty condition keeps the preset 1 and so holds. One that cannot be evaluated
                // marks the variable as failed, yet later pairs may still supply its value.
                if (!qfnc_is_empty(&pairs[k].condition) && !evaluate(owner, &pairs[k].condition, &m->params, &condition)) {
                    failed = true;
                    continue;
                }
                // The first pair whose condition exceeds 0.5 supplies the value and ends the
                // search; if none does, the value is 0 and nothing has failed.
                if (condition <= 0.5)
                    continue;
                if (qfnc_is_empty(&pairs[k].value) || !evaluate(owner, &pairs[k].value, &m->params, &value)) {
                    failed = true;
                    value = 0;
                }
                break;
            }
        }
        if (failed) {
            record(lists, -(i + 1), wideName(v->name), true);
            rc = -1;
        }
        // The parameter set holds the parameters first and the variables after them: with 4
        // parameters, variable 2 is entry 6. Writing it now is what lets the next variable use it.
        int entry = m->paramdescs.count + i;
        if (entry < m->params.count)
            qfncparams_set_nmbv_at(&m->params, entry, 1, value);
        v->value = static_cast<float>(value);
        if (strcmp(v->name, "$DS") == 0)
            m->dim_scale = static_cast<float>(value);
    }
    return rc;
}

} // namespace qm_eval_detail

int16_t qm_model_table_row(const pyrrin_datatype* m)
{
    int shortest = -1;
    for (int i = 0; i < m->paramdescs.count; ++i) {
        const qm_paramdesc* p = qm_paramdesc_at(m, i);
        // The shortest list bounds the rows, so that reading item r stays inside every list taking
        // part.
        if (p->list_kind == 1 && (shortest < 0 || p->values.count < shortest))
            shortest = p->values.count;
    }
    if (shortest < 1)
        return 0;
    int best = 0, bestCount = 0;
    for (int r = 0; r < shortest; ++r) {
        int listed = 0, matching = 0;
        for (int i = 0; i < m->paramdescs.count && i < m->params.count; ++i) {
            const qm_paramdesc* p = qm_paramdesc_at(m, i);
            if (p->list_kind != 1)
                continue;
            ++listed;
            qm_value4 current;
            qm_value_current(&m->params.entries[i], &current);
            const qm_value4* item = static_cast<const qm_value4*>(p->values.items) + r;
            if (qm_value_compare(item, &current, p->kind) == 0)
                ++matching;
        }
        // With lists 10, 20, 20 and 5, 5, 8, the values 20 and 8 match fully in row 2. The values
        // 20 and 9 reach one match in rows 1 and 2, and the earlier row 1 is kept.
        if (matching == listed)
            return static_cast<int16_t>(r);
        if (matching > bestCount) {
            bestCount = matching;
            best = r;
        }
    }
    return static_cast<int16_t>(best);
}

int qm_model_precompile(HWND owner, pyrrin_datatype* m, qm_error_lists* lists)
{
    using namespace qm_eval_detail;
    clear(lists);
    int variables = compileVariables(owner, m, lists);
    // A pen formula that does not compile leaves the pens after it as they were; the update goes on.
    for (qm_pen& pen : m->pens)
        if (qfnc_precompile(owner, &pen.formula, &m->params) != 0)
            break;
    bool elementFailed = false;
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (qm_elem_precompile(owner, e, &m->params) != 0) {
            record(lists, static_cast<int32_t>(e->id), kFieldFormulaError, true);
            elementFailed = true;
        }
    }
    return (elementFailed ? -2 : 0) + variables;
}

int qm_model_calculate(HWND owner, pyrrin_datatype* m, qm_error_lists* given)
{
    using namespace qm_eval_detail;
    qm_error_lists local;
    // The return code is derived from the recorded ids, so a local list stands in when the caller
    // passes none.
    qm_error_lists* lists = given ? given : &local;
    // This also drops errors left by qm_model_precompile in the same lists; read those before
    // calculating.
    clear(lists);
    setSwitches(m);
    // The row depends on current parameter values, so it follows the switches and precedes the
    // variables that read their tables by it.
    m->table_row = qm_model_table_row(m);
    int variables = computeVariables(owner, m, lists);
    for (qm_pen& pen : m->pens) {
        double arrow = 0;
        // A pen with no formula, or one that fails, falls back to its stored arrow.
        pen.arrow = !qfnc_is_empty(&pen.formula) && evaluate(owner, &pen.formula, &m->params, &arrow)
                        ? static_cast<float>(arrow)
                        : pen.stored_arrow;
    }
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        e->hidden = 0;
        if (qm_elem_calculate(owner, e, &m->params, m) != 0)
            record(lists, static_cast<int32_t>(e->id), std::wstring(), false);
        // The placement pass counts waits upwards from this value, so a leftover count would keep
        // an element waiting.
        e->pending = 0;
    }
    return (lists->ids.empty() ? 0 : -2) + variables;
}

int qm_model_calc_variables(pyrrin_datatype* m)
{
    using namespace qm_eval_detail;
    int rc = compileVariables(nullptr, m, nullptr);
    setSwitches(m);
    m->table_row = qm_model_table_row(m);
    // Variables are computed even after a compile error, so the values are refreshed as far as
    // possible; a failure in either stage gives -1.
    return computeVariables(nullptr, m, nullptr) != 0 ? -1 : rc;
}
