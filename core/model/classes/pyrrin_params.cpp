// CPyrrin: parameters and public variables, stepping by name and the parameter-list text.
#include "model/classes/pyrrin.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/classes/pyrrin_text.h"

// The engine call gives 0 for success, which the wrappers in this class turn into true. The handle
// is tested first, so an empty object never reaches the engine.
bool CPyrrin::setParamValue(const char* name, const char* text)
{
    return m_handle && qm_set_param_valuesz(m_handle, name, text) == 0;
}

bool CPyrrin::setParamValue(const wchar_t* name, const wchar_t* text)
{
    if (!m_handle)
        return false;
    // Both texts are cut to 255 characters and kept in named strings, so their pointers stay valid
    // during the engine call.
    const std::string n = pyrrin_text::toAnsi(name, 255), t = pyrrin_text::toAnsi(text, 255);
    return qm_set_param_valuesz(m_handle, n.c_str(), t.c_str()) == 0;
}

bool CPyrrin::setParamValue(const char* name, double value)
{
    return m_handle && qm_set_param_value(m_handle, name, value) == 0;
}

bool CPyrrin::setParamValue(const wchar_t* name, double value)
{
    // The temporary string lives until the end of the full expression, which covers the engine
    // call that uses its pointer.
    return m_handle && qm_set_param_value(m_handle, pyrrin_text::toAnsi(name, 255).c_str(), value) == 0;
}

bool CPyrrin::getParamValue(const char* name, double& value)
{
    // Set before the handle is tested, so the output is defined for an empty object too.
    value = 0.0;
    return m_handle && qm_get_param_value(m_handle, name, &value) == 0;
}

bool CPyrrin::getParamValue(const char* name, char* text)
{
    if (text)
        *text = 0;
    // A null buffer gives false here instead of being handed to the engine.
    return m_handle && text && qm_get_param_valuesz(m_handle, name, text) == 0;
}

bool CPyrrin::getParamValue(const wchar_t* name, CWsz& text)
{
    text.reset();
    // The text is read into a zeroed local buffer and goes to the output only after the engine
    // reports success, so a failure leaves the output empty.
    char buffer[100] = {};
    if (!m_handle || qm_get_param_valuesz(m_handle, pyrrin_text::toAnsi(name, 255).c_str(), buffer) != 0)
        return false;
    buffer[99] = 0;
    text.cpy(buffer, 0);
    return true;
}

bool CPyrrin::getParamValueAt(int i, double& value)
{
    value = 0.0;
    return m_handle && qm_get_param_value_at(m_handle, i, &value) == 0;
}

bool CPyrrin::getParamValueAt(int i, char* text)
{
    if (text)
        *text = 0;
    return m_handle && text && qm_get_param_valuesz_at(m_handle, i, text) == 0;
}

bool CPyrrin::getParamValueAt(int i, CWsz& text)
{
    text.reset();
    char buffer[100] = {};
    if (!m_handle || qm_get_param_valuesz_at(m_handle, i, buffer) != 0)
        return false;
    buffer[99] = 0;
    text.cpy(buffer, 0);
    return true;
}

bool CPyrrin::getParamValueRange(const char* name, double& min, double& max, double& step, double& def)
{
    // All four outputs are cleared before the call, so an empty object gives zeros rather than the
    // caller's old numbers.
    min = max = step = def = 0.0;
    return m_handle && qm_get_param_value_range(m_handle, name, &min, &max, &step, &def) == 0;
}

bool CPyrrin::getParamNameAt(int i, char* name)
{
    if (name)
        *name = 0;
    return m_handle && name && qm_get_param_name_at(m_handle, i, name) == 0;
}

bool CPyrrin::getParamNameAt(int i, CWsz& name)
{
    name.reset();
    char buffer[100] = {};
    // The index is checked against the parameter count before the name is asked for, so with 5
    // parameters only 0 to 4 get through.
    if (!m_handle || i < 0 || i >= qm_get_nparam(m_handle) || qm_get_param_name_at(m_handle, i, buffer) != 0)
        return false;
    buffer[99] = 0;
    name.cpy(buffer, 0);
    return true;
}

bool CPyrrin::getParamDescriptionAt(int i, char* description)
{
    if (description)
        *description = 0;
    return m_handle && description && qm_get_param_desc_at(m_handle, i, description) == 0;
}

bool CPyrrin::getParamDescriptionAt(int i, CWsz& description)
{
    description.reset();
    // Descriptions are fetched as wide text, so this form needs no conversion from the ANSI code
    // page.
    wchar_t buffer[200] = {};
    if (!m_handle || i < 0 || i >= qm_get_nparam(m_handle) || qm_get_param_descw_at(m_handle, i, buffer) != 0)
        return false;
    buffer[199] = 0;
    description.cpy(buffer);
    return true;
}

namespace pyrrin_params_detail {
// The index of the parameter named name in any case, or -1.
int paramIndexByName(qm_handle h, const char* name)
{
    // Null is caught here because the comparison below needs a real string.
    if (!name)
        return -1;
    const int n = qm_get_nparam(h);
    for (int i = 0; i < n; ++i) {
        // Room for 10 characters and the closing zero, so a longer name finds no match. The array
        // is cleared on every pass, and the first match in index order wins.
        char candidate[11] = {};
        if (qm_get_param_name_at(h, i, candidate) == 0 && _stricmp(candidate, name) == 0)
            return i;
    }
    return -1;
}
} // namespace pyrrin_params_detail

bool CPyrrin::stepNextParamValue(const char* name)
{
    if (!m_handle)
        return false;
    const int i = pyrrin_params_detail::paramIndexByName(m_handle, name);
    // An index of -1 means that no name matched, and the step call is then skipped.
    return i >= 0 && qm_stepnext_param_at(m_handle, i) == 0;
}

bool CPyrrin::stepPrevParamValue(const char* name)
{
    if (!m_handle)
        return false;
    const int i = pyrrin_params_detail::paramIndexByName(m_handle, name);
    return i >= 0 && qm_stepprev_param_at(m_handle, i) == 0;
}

// Walks the text once without changing it. With ";" as the separator, "A=10;B=20" gives the item
// "A=10", then "B=20", and ends at the closing zero.
bool CPyrrin::setParameterValues(const char* text, char separator)
{
    if (!m_handle)
        return false;
    if (!text)
        return true;
    const char* p = text;
    for (int items = 0; items < 200; ++items) {
        const char* end = p;
        while (*end && *end != separator)
            ++end;
        // Two separators in a row stop the walk, so "A=1;;B=2" sets only A. A separator at the
        // very end is harmless for the same reason.
        if (end == p)
            break;
        // Only the copy is cut to 99 characters. The walk goes on from the real end of the item,
        // so the cut-off rest is dropped and not read as another item.
        const std::string item(p, std::min<size_t>(static_cast<size_t>(end - p), 99));
        const size_t equals = item.find('=');
        // A position of 0 means that the name is empty, as in "=5", and such an item is skipped
        // like one without "=".
        if (equals != std::string::npos && equals > 0) {
            const std::string name = item.substr(0, std::min<size_t>(equals, 39));
            std::string value = item.substr(equals + 1);
            // The value also ends at a second "=", so "A=5=7" sets A to "5". Without a second one
            // the search gives the largest size_t, and the limit of 39 applies.
            value = value.substr(0, std::min<size_t>(value.find('='), 39));
            qm_set_param_valuesz(m_handle, name.c_str(), value.c_str());
        }
        if (!*end)
            break;
        p = end + 1;
    }
    return true;
}

bool CPyrrin::setParameterValues(const wchar_t* text, char separator)
{
    // Unlike the 8-bit form, which accepts a null text as nothing to do, this one gives false for
    // it.
    if (!m_handle || !text || !*text)
        return false;
    // The limit applies to the whole list before it is split, so a longer list can end in the
    // middle of an item.
    return setParameterValues(pyrrin_text::toAnsi(text, 999).c_str(), separator);
}

bool CPyrrin::getPublicVariableAt(int i, CWsz& name, CWsz& description, double& value)
{
    name.reset();
    description.reset();
    value = 0.0;
    // These sizes are the room the engine call gets: 10 characters of name and 40 of description,
    // each with its closing zero.
    char n[11] = {};
    wchar_t d[41] = {};
    if (!m_handle || qm_get_public_variable_at(m_handle, i, n, d, &value) != 0)
        return false;
    name.cpy(n, 0);
    description.ncpy(d, 41);
    return true;
}

bool CPyrrin::getPublicVariableAt(int i, char* name, char* description, double& value)
{
    if (name)
        *name = 0;
    if (description)
        *description = 0;
    CWsz n, d;
    // Goes through the wide form, so both ways of reading a variable use the same engine call. The
    // two buffers were emptied above and stay so on failure.
    if (!name || !description || !getPublicVariableAt(i, n, d, value))
        return false;
    n.toAnsi(name, 30);
    d.toAnsi(description, 70);
    return true;
}
