// The interface's parameter functions: values by name and index, names, descriptions, ranges,
// public variables and the printout decimals.
#include <cstdio>
#include <cstring>

#include "model/engine/qm_api.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_params.h"

namespace qm_interface_params_detail {

// Reads and writes parameter values by name or index, and lists parameter names, descriptions,
// ranges and public variables. A call checks the handle, turns a name into an index with
// qm_find_param or tests the index given, then works on that entry of the value set. An entry is a
// number or a symbol, which decides how by-name writes store it and whether it can be read as a
// number. Descriptions and values are separate lists sharing one index.
bool isParamIndex(const pyrrin_datatype* m, int index)
{
    // The index must lie in both lists, since either may be the shorter one.
    return index >= 0 && index < m->paramdescs.count && index < m->params.count;
}

bool isSymbolEntry(const pyrrin_datatype* m, int index)
{
    return m->params.entries[index].kind == QFNC_KIND_SYMBOL;
}

// The set entry's number: 0 with the value (0.0 when undefined), -1 for a symbol or bad index.
int numberAt(const pyrrin_datatype* m, int index, double* value)
{
    // The range test has to come first, because isSymbolEntry indexes the entries without a check
    // of its own.
    if (index < 0 || index >= m->params.count || isSymbolEntry(m, index))
        return -1;
    double v = 0;
    if (qfncparams_get_nmbv_at(&m->params, index, &v) < 0)
        return -1;
    *value = v;
    return 0;
}

int textAt(const pyrrin_datatype* m, int index, char* text)
{
    if (index < 0 || index >= m->params.count)
        return -1;
    // The buffer starts empty, so text gets a terminated string even if the conversion writes
    // nothing. The caller needs room for QFNC_NAME_MAX + 1 characters; after a bad index text is
    // untouched.
    char buffer[QFNC_NAME_MAX + 1] = {};
    int rc = qfncparams_get_value_sz_ndes_at(&m->params, index, buffer, static_cast<int16_t>(m->printout_decimals));
    strcpy(text, buffer);
    return rc < 0 ? -1 : 0;
}

// Reads the entry of a parameter or public variable by name: read's result, -1 for a bad handle.
template <typename Read>
int readByName(qm_handle h, const char* name, Read read)
{
    const pyrrin_datatype* m = qm_checked(h);
    // The looked-up index is passed on unchecked, so every reader given here must reject a
    // negative one, as numberAt and textAt do.
    return m ? read(m, qm_find_param(m, name, 1)) : -1;
}

// Reads the entry of parameter index: read's result, -1 for a bad handle or index.
template <typename Read>
int readAt(qm_handle h, int index, Read read)
{
    const pyrrin_datatype* m = qm_checked(h);
    return m && isParamIndex(m, index) ? read(m, index) : -1;
}

// Writes the entry of a parameter (not a public variable) by name: write's result, -1 for a bad
// handle, -3 for a name that names no parameter.
template <typename Write>
int writeByName(qm_handle h, const char* name, Write write)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    int i = qm_find_param(m, name, 0);
    // The upper bound matters to the writers too: they look at the entry's kind directly.
    if (i < 0 || i >= m->params.count)
        return -3;
    return write(m, i);
}

} // namespace qm_interface_params_detail

int qm_set_param_value(qm_handle h, const char* name, double value)
{
    return qm_interface_params_detail::writeByName(h, name, [value](pyrrin_datatype* m, int i) {
        if (qm_interface_params_detail::isSymbolEntry(m, i)) {
            char text[64];
            // A symbol takes the number as text without decimals: 12.0 becomes "12" and 3.7
            // becomes "4".
            snprintf(text, sizeof text, "%0.0lf", value);
            return qfncparams_set_smbv_at(&m->params, i, 1, text);
        }
        return qfncparams_set_nmbv_at(&m->params, i, 1, value);
    });
}

int qm_set_param_value_at(qm_handle h, int index, double value)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || !qm_interface_params_detail::isParamIndex(m, index))
        return -1;
    return qfncparams_set_nmbv_at(&m->params, index, 1, value);
}

int qm_set_param_valuesz(qm_handle h, const char* name, const char* text)
{
    return qm_interface_params_detail::writeByName(h, name, [text](pyrrin_datatype* m, int i) {
        // Null and empty text both clear the entry: the setters then get 0 instead of 1 as their
        // flag, with an empty or zero value.
        bool empty = !text || !text[0];
        if (qm_interface_params_detail::isSymbolEntry(m, i))
            return qfncparams_set_smbv_at(&m->params, i, empty ? 0 : 1, empty ? "" : text);
        if (empty)
            return qfncparams_set_nmbv_at(&m->params, i, 0, 0.0);
        double v = 0;
        // Only a leading number is needed, so "12.5 mm" sets 12.5, while "abc" returns -1 and
        // leaves the entry as it was.
        if (sscanf(text, "%lf", &v) != 1)
            return -1;
        return qfncparams_set_nmbv_at(&m->params, i, 1, v);
    });
}

int qm_get_nparam(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? m->paramdescs.count : -1;
}

int qm_get_param_name_at(qm_handle h, int index, char* name)
{
    pyrrin_datatype* m = qm_checked(h);
    const qm_paramdesc* p = m ? qm_paramdesc_at(m, index) : nullptr;
    if (!p)
        return -1;
    // The whole field is copied and index 10 is then terminated, so name needs room for the field
    // and for at least 11 bytes.
    memcpy(name, p->name, sizeof p->name);
    name[10] = 0;
    return 0;
}

int qm_get_param_descw_at(qm_handle h, int index, wchar_t* desc)
{
    pyrrin_datatype* m = qm_checked(h);
    const qm_paramdesc* p = m ? qm_paramdesc_at(m, index) : nullptr;
    if (!p)
        return -1;
    // desc needs 40 wide characters, one fewer than in qm_get_public_variable_at.
    wcsncpy(desc, p->desc, 39);
    desc[39] = 0;
    return 0;
}

int qm_get_param_desc_at(qm_handle h, int index, char* desc)
{
    wchar_t wide[40];
    int rc = qm_get_param_descw_at(h, index, wide);
    if (rc < 0)
        return rc;
    // In a double-byte code page the 39 wide characters may take more than 39 bytes, and the text
    // is then cut again.
    qm_wide_to_ansi(wide, desc, 40);
    return 0;
}

int qm_get_param_value(qm_handle h, const char* name, double* value)
{
    // Cleared up front, so an unknown name or a symbol leaves 0.0; qm_get_param_value_at leaves
    // its output alone on failure.
    if (value)
        *value = 0.0;
    return qm_interface_params_detail::readByName(
        h, name, [&](const pyrrin_datatype* m, int i) { return qm_interface_params_detail::numberAt(m, i, value); });
}

int qm_get_param_value_at(qm_handle h, int index, double* value)
{
    return qm_interface_params_detail::readAt(
        h, index, [&](const pyrrin_datatype* m, int i) { return qm_interface_params_detail::numberAt(m, i, value); });
}

int qm_get_param_valuesz(qm_handle h, const char* name, char* text)
{
    return qm_interface_params_detail::readByName(
        h, name, [&](const pyrrin_datatype* m, int i) { return qm_interface_params_detail::textAt(m, i, text); });
}

int qm_get_param_valuesz_at(qm_handle h, int index, char* text)
{
    return qm_interface_params_detail::readAt(
        h, index, [&](const pyrrin_datatype* m, int i) { return qm_interface_params_detail::textAt(m, i, text); });
}

int qm_get_param_value_range(qm_handle h, const char* name, double* min, double* max, double* step, double* def)
{
    *min = *max = *step = *def = 0.0;
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    // An unknown name is not tested here; the null check on the description has to catch it.
    const qm_paramdesc* p = qm_paramdesc_at(m, qm_find_param(m, name, 0));
    // Only the f members of the limits are read, so a parameter of kind 1 or with a list is
    // refused and its outputs stay 0.0.
    if (!p || p->kind == 1 || p->list_kind != 0)
        return -1;
    *min = p->min.f;
    *max = p->max.f;
    *step = p->step;
    *def = p->def.f;
    return 0;
}

int qm_get_npublic_variables(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    // The result is the upper bound for the index of qm_get_public_variable_at, which counts
    // public variables alone.
    int n = 0;
    for (int j = 0; j < m->variables.count; ++j)
        n += qm_variable_at(m, j)->public_flag ? 1 : 0;
    return n;
}

int qm_get_public_variable_at(qm_handle h, int index, char* name, wchar_t* desc, double* value)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || index < 0)
        return -1;
    for (int j = 0, seen = 0; j < m->variables.count; ++j) {
        const qm_variable* v = qm_variable_at(m, j);
        // seen advances only on public variables, because the first test skips the rest. With
        // public, private, public and index 1, the first raises seen to 1, the second is passed
        // over and the third matches.
        if (!v->public_flag || seen++ != index)
            continue;
        // The value comes from the variable's own record, not from the value set that by-name
        // reads use. desc needs room for 41 wide characters.
        memcpy(name, v->name, sizeof v->name);
        name[10] = 0;
        wcsncpy(desc, v->desc, 40);
        desc[40] = 0;
        *value = v->value;
        return 0;
    }
    return -1;
}

int qm_set_parameter_max_printout_decimal_count(qm_handle h, int16_t count)
{
    // The cast is undone when textAt reads the field: -1 is stored as 65535 and passed on as -1
    // again.
    return qm_change(h, [&](pyrrin_datatype& m) { m.printout_decimals = static_cast<uint16_t>(count); });
}
