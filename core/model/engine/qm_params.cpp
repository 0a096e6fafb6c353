// The model's parameter set and the lookups by name.
#include "model/engine/qm_params.h"

#include <cstring>

// Rebuilds the set in a fixed order, and qm_find_param relies on that order to turn a variable's
// position into a set index. The first add that fails ends the loops and the set is emptied, so
// callers get the whole set or none.
int qm_model_set_param_defaults(pyrrin_datatype* m)
{
    m->table_row = 0;
    qfncparams_reset(&m->params);
    int rc = 0;
    for (int i = 0; i < m->paramdescs.count && rc == 0; ++i) {
        const qm_paramdesc* p = qm_paramdesc_at(m, i);
        qm_value4 v = qm_paramdesc_default(p);
        if (p->kind == 1) {
            // Symbols hold at most 3 characters; the fourth byte stays 0 and ends the text.
            char text[4] = {};
            memcpy(text, v.s, 3);
            rc = qfncparams_add_smbv(&m->params, p->name, text);
        } else {
            rc = qfncparams_add_nmbv(&m->params, p->name, v.f);
        }
    }
    for (int i = 0; i < m->variables.count && rc == 0; ++i)
        rc = qfncparams_add_nmbv(&m->params, qm_variable_at(m, i)->name, 0.0);
    if (rc == 0)
        rc = qfncparams_add_nmbv(&m->params, "$D", m->dimtext_mode < 3 ? m->dimtext_mode : m->dimtext_mode - 2);
    if (rc != 0) {
        qfncparams_reset(&m->params);
        return -2;
    }
    return 0;
}

int qm_find_param(const pyrrin_datatype* m, const char* name, int withPublic)
{
    if (!name)
        return -1;
    for (int i = 0; i < m->paramdescs.count; ++i)
        if (strcmp(qm_paramdesc_at(m, i)->name, name) == 0)
            return i;
    if (!withPublic)
        return -1;
    for (int j = 0; j < m->variables.count; ++j) {
        const qm_variable* v = qm_variable_at(m, j);
        // Variables follow the parameters: with 5 parameters, variable 2 has index 7. The test
        // against params.count below rejects it while the set is not built that far.
        int index = m->paramdescs.count + j;
        if (v->public_flag && strcmp(v->name, name) == 0 && index < m->params.count)
            return index;
    }
    return -1;
}

const qm_paramdesc* qm_paramdesc_at(const pyrrin_datatype* m, int index)
{
    if (index < 0 || index >= m->paramdescs.count)
        return nullptr;
    return static_cast<const qm_paramdesc*>(m->paramdescs.items) + index;
}

const qm_variable* qm_variable_at(const pyrrin_datatype* m, int index)
{
    if (index < 0 || index >= m->variables.count)
        return nullptr;
    return static_cast<const qm_variable*>(m->variables.items) + index;
}
