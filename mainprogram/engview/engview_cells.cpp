// The cell rules: design cases, airflow tolerance, side positions, error
// items, unit values and tooltips.
#include "engview_cells.h"

#include <cmath>
#include <cstring>
#include <cwctype>

#include "language/qlg_texts.h"
#include "units/qa_units.h"

bool engview_is_case_row(int method)
{
    // Looks at the last two digits only, so 18, 118 and 218 all count.
    return method % 100 == 18;
}

int engview_design_case(int method, int subkind)
{
    return engview_is_case_row(method) ? subkind : 0;
}

int engview_boost_split(int method, int subkind, float boostAirflow)
{
    if (engview_is_case_row(method))
        return subkind;
    // The limit itself counts as no boost: 0.5 gives 0 and 0.6 gives 1. Kind 2 can come only from
    // a case row.
    return boostAirflow > 0.5f ? 1 : 0;
}

bool engview_two_value_form(int method, float boostAirflow)
{
    return !engview_is_case_row(method) && boostAirflow > 0.5f;
}

bool engview_airflow_off(float required, float shown, float tolerancePercent)
{
    // Written as a negated comparison so that a NaN requirement also counts as none.
    if (!(required > 0.5f))
        return false;
    const double r = required, s = shown;
    // The band is relative to the shown value and so not symmetric: with 100 required and 5
    // percent, 105 passes (500 against 525) but 95 is off (500 against 475). A shown 0 is always
    // off, and no division by zero arises.
    return std::fabs(s - r) * 100.0 > static_cast<double>(tolerancePercent) * std::fabs(s);
}

std::wstring engview_side_text(int position, const char* code)
{
    wchar_t text[40] = L"";
    if (code && (_strnicmp(code, "QON", 3) == 0 || _strnicmp(code, "ZEW", 3) == 0))
        qlg_copy_wsz_def(text, position > 50 ? 9364 : 9362, 40, position > 50 ? "Boost" : "Normal");
    else if (position > 75)
        qlg_copy_wsz_def(text, 7084, 40, "MAX");
    else if (position > 25)
        qlg_copy_wsz_def(text, 7082, 40, "MID");
    else
        qlg_copy_wsz_def(text, 7080, 40, "OFF");
    return text;
}

bool engview_error_message(const wchar_t* errors, const char* key, std::wstring* message)
{
    if (!errors || !key || !*key)
        return false;
    const std::wstring list = errors;
    size_t start = 0;
    // Items without "=" are skipped but still count towards the ten. The first match wins.
    for (int item = 0; item < 10 && start <= list.size(); ++item) {
        size_t end = list.find(L'|', start);
        if (end == std::wstring::npos)
            end = list.size();
        const std::wstring entry = list.substr(start, end - start);
        const size_t eq = entry.find(L'=');
        if (eq != std::wstring::npos) {
            bool same = true;
            for (size_t i = 0; i < 3 && same; ++i) {
                const wchar_t a = i < eq ? static_cast<wchar_t>(std::towupper(entry[i])) : L'\0';
                const wchar_t b = key[i] ? static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(key[i]))) : L'\0';
                same = a == b;
                // Stops at the end of a short key, so nothing past its terminator is read. Key
                // "AB" matches the item "AB=..." but not "ABC=...", while "ABCD" matches
                // "ABCX=..." on three characters.
                if (!b)
                    break;
            }
            if (same) {
                if (message)
                    *message = entry.substr(eq + 1);
                // Splitting at the first "=" keeps any later one in the message; an empty message
                // still counts as found.
                return true;
            }
        }
        if (end == list.size())
            break;
        start = end + 1;
    }
    return false;
}

std::wstring engview_unit_value(int unit, float value, bool label)
{
    wchar_t text[80] = L"";
    unit_set_wsz(text, 80, unit, value, label ? 1 : 0);
    return text;
}

std::wstring engview_unit_pair(const wchar_t* separator, int unit, float first, float second, bool label)
{
    return engview_unit_value(unit, first, false) + separator + engview_unit_value(unit, second, label);
}

std::wstring engview_tooltip(const std::wstring& text, bool editable, bool heatingChangeover)
{
    // The dash is dropped before the additions, so an editable cell without a value gets "[PEN]"
    // alone.
    std::wstring tip = text == L"-" ? std::wstring() : text;
    if (editable)
        tip = L"[PEN]" + tip;
    if (heatingChangeover) {
        wchar_t note[80] = L"";
        qlg_copy_wsz_def(note, 9382, 80, "(Heating changeover)");
        tip += L" ";
        tip += note;
    }
    return tip;
}
