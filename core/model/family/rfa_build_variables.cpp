// The variable list of a family description from the model's parameter set, and the build of the
// variable list alone (buildVariableTable).
#include <windows.h>

#include <cstring>

#include "model/classes/pyrrin.h"
#include "model/engine/qm_handle.h"
#include "model/eval/qm_eval.h"
#include "model/family/qmr_formula.h"
#include "model/family/rfa_build.h"

namespace rfa_build_variables_detail {

// Narrow names compared with the letters folded to one case.
bool sameNarrowName(const char* a, const char* b, size_t size)
{
    // Reads at most size bytes of each name, so fields without a terminator can be compared; names
    // equal over the full size count as the same. Only a to z are folded, so h1 equals H1 while
    // other bytes must match exactly.
    for (size_t i = 0; i < size; ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y)
            return false;
        if (!x)
            return true;
    }
    return true;
}

// The name of a parameter-set entry as a terminated text.
void entryName(const qfncparam_type& entry, char (&name)[sizeof entry.name + 1])
{
    // The entry's name may fill its field, hence the extra byte for the terminator.
    memcpy(name, entry.name, sizeof entry.name);
    name[sizeof entry.name] = 0;
}

} // namespace rfa_build_variables_detail

// Takes each value from the parameter set and looks up its type and instance flag by name in the
// descriptions or the variable records.
void rfa_build::addVariables(CPyrrinRfa& family, const pyrrin_datatype& model, bool withFormulas)
{
    using rfa_build_variables_detail::sameNarrowName;
    const auto* descs = static_cast<const qm_paramdesc*>(model.paramdescs.items);
    const auto* records = static_cast<const qm_variable*>(model.variables.items);
    for (int i = 0; i < model.params.count; ++i) {
        const qfncparam_type& entry = model.params.entries[i];
        char name[sizeof entry.name + 1];
        rfa_build_variables_detail::entryName(entry, name);
        // Names starting with $ and entries that are not numbers do not become variables.
        if (name[0] == '$' || entry.kind != QFNC_KIND_NUMBER)
            continue;
        CQmrVariable v;
        v.setName(CWsz(name, CP_ACP).wsz());
        double value = 0;
        memcpy(&value, entry.value, sizeof value);
        v.setValue(value);
        // The first paramdescs.count entries are parameters, the later ones variables with
        // records. With two descriptions, entries 0 and 1 are looked up there and entry 2 among
        // the records. Without a match the variable is still added, with its value alone.
        if (i < model.paramdescs.count) {
            for (int k = 0; k < model.paramdescs.count; ++k) {
                if (sameNarrowName(descs[k].name, name, sizeof descs[k].name)) {
                    v.setValueTypeId(static_cast<char>(descs[k].value_type));
                    v.setIsInstanceParameter(descs[k].instance != 0);
                    break;
                }
            }
        } else {
            for (int k = 0; k < model.variables.count; ++k) {
                if (!sameNarrowName(records[k].name, name, sizeof records[k].name))
                    continue;
                v.setValueTypeId(static_cast<char>(records[k].value_type));
                v.setIsInstanceParameter(records[k].instance != 0);
                if (withFormulas && records[k].table_flag == 0) {
                    CWsz formula;
                    qmr_variable_formula(family, records[k], formula);
                    v.setFormula(formula.wsz());
                }
                break;
            }
        }
        family.addCopyOfVariable(v);
    }
}

bool CPyrrinRfa::buildVariableTable(CPyrrin& model, const wchar_t* values)
{
    // Clearing first means a failed call leaves no old content behind.
    reset();
    pyrrin_datatype* m = qm_checked(model.qmHandle());
    if (!m)
        return false;
    // The values go in before the update so that dependent variables follow them; they are set in
    // the caller's model itself.
    model.setParameterValues(values, ';');
    if (qm_model_update(m) != 0)
        return false;
    rfa_build::addVariables(*this, *m, false);
    return true;
}
