// Unit values as texts and in dialog items.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

#include "env/qa_appenv.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "gwstr.h"
#include "units/qa_units.h"

namespace qa_units_items_detail {

// Also the size that unit_set_sz assumes for its caller's buffer, so raising it would demand more
// of each caller.
constexpr int kDisplaySize = 64;

// A small negative value that rounds to zero keeps no sign: "0", not "-0".
const char* without_negative_zero(const char* number)
{
    if (number[0] != '-')
        return number;
    for (const char* c = number + 1; *c; ++c) {
        if (*c != '0' && *c != '.')
            return number;
    }
    return number + 1;
}

// The display value with the property's decimals, and its label when asked.
void display_text(char* out, int size, int property, float siValue, bool withLabel)
{
    // An unknown property gives 0 decimals here, the unchanged value from unit_trans and an empty
    // label, so some text is still produced besides the reports.
    const int decimals = unit_get_ndes(property);
    const double shown = unit_trans(property, siValue, 0);
    char number[kDisplaySize];
    std::snprintf(number, sizeof number, "%0.*f", decimals, shown);
    const char* value = without_negative_zero(number);
    if (withLabel) {
        char label[UNIT_LABEL_SIZE] = "";
        unit_get_label(property, label);
        std::snprintf(out, static_cast<size_t>(size), "%s %s", value, label);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%s", value);
    }
}

void write_item(HWND dialog, int valueItem, int labelItem, int property, float siValue)
{
    char text[kDisplaySize];
    display_text(text, kDisplaySize, property, siValue, false);
    SetDlgItemTextA(dialog, valueItem, text);
    // Item number 0 or less means that the dialog has no label to fill.
    if (labelItem >= 1)
        unit_set_static_label(dialog, labelItem, property);
}

// Reads the number of a text with "%f"; false when there is none.
bool read_number(const char* text, float* value)
{
    return text && std::sscanf(text, "%f", value) == 1;
}

// The typed value in SI when the item holds one number within the range
// (see unit_get_edit); a refusal shown in a box names the field first when
// there is a name.
int read_edit(HWND dialog, int item, const char* name, int property, float* out, float siMin, float siMax,
              int report)
{
    // One more than the text length, for the terminating zero that GetDlgItemTextA writes and
    // counts in its size. Sizing by the item means that a long paste is read whole and not cut to
    // a number that looks valid.
    std::string text(static_cast<size_t>(std::max(0, GetWindowTextLengthA(GetDlgItem(dialog, item)))) + 1, '\0');
    GetDlgItemTextA(dialog, item, &text[0], static_cast<int>(text.size()));
    double typed = 0.0;
    if (gwstr_read_number(text.c_str(), 1, &typed)) {
        // The typed value is converted first because siMin and siMax are SI values whatever system
        // is shown.
        const float si = unit_trans(property, static_cast<float>(typed), 1);
        // The margin admits a limit typed as it is displayed. A maximum of 100 m is shown as 328.1
        // ft, which converts back to 100.005 m: above 100, but within 100.1.
        if (si >= siMin * 0.999f && si <= siMax * 1.001f) {
            // A null out still has the value checked. On a refusal out is not written, so the
            // caller keeps its old value.
            if (out)
                *out = si;
            return 0;
        }
    }
    // Text that is no number and a number out of range are refused alike from here on.
    if (report <= 0)
        return -1;
    if (report == 1) {
        MessageBeep(MB_OK);
    } else {
        const int decimals = unit_get_ndes(property);
        char label[UNIT_LABEL_SIZE] = "";
        unit_get_label(property, label);
        const bool named = name && *name;
        // The limits are shown in display units with the property's own decimals, in the form the
        // user is expected to type. A null or empty name drops both the name and the space after
        // it.
        gwmsg_infof(dialog, "%s%s%0.*f ... %0.*f %s", named ? name : "", named ? " " : "", decimals,
                    static_cast<double>(unit_trans(property, siMin, 0)), decimals,
                    static_cast<double>(unit_trans(property, siMax, 0)), label);
    }
    // Comes after the beep or the box, so that the user is back in the refused field.
    gwdlg_set_focus(dialog, item);
    return -1;
}

} // namespace qa_units_items_detail

void unit_set_sz(char* out, int property, float siValue, int withLabel)
{
    if (out)
        qa_units_items_detail::display_text(out, qa_units_items_detail::kDisplaySize, property, siValue,
                                            withLabel != 0);
}

void unit_set_wsz(wchar_t* out, int32_t count, int property, float siValue, int withLabel)
{
    if (!out || count <= 0)
        return;
    char text[qa_units_items_detail::kDisplaySize];
    qa_units_items_detail::display_text(text, qa_units_items_detail::kDisplaySize, property, siValue,
                                        withLabel != 0);
    // The labels hold bytes such as 0xB3 for a superscript three, so the text is read as code page
    // 1252 whatever the system's own code page is.
    if (MultiByteToWideChar(1252, 0, text, -1, out, count) <= 0)
        out[std::min<int32_t>(count - 1, static_cast<int32_t>(std::wcslen(out)))] = L'\0';
}

void unit_set_edit(HWND dialog, int valueItem, int labelItem, int property, float siValue)
{
    qa_units_items_detail::write_item(dialog, valueItem, labelItem, property, siValue);
    gwdlg_limit_number(dialog, valueItem);
}

void unit_set_static(HWND dialog, int valueItem, int labelItem, int property, float siValue)
{
    qa_units_items_detail::write_item(dialog, valueItem, labelItem, property, siValue);
}

void unit_set_static_label(HWND dialog, int item, int property)
{
    char label[UNIT_LABEL_SIZE] = "";
    unit_get_label(property, label);
    SetDlgItemTextA(dialog, item, label);
}

int unit_get_edit(HWND dialog, int item, int property, float* out, float siMin, float siMax, int report)
{
    return qa_units_items_detail::read_edit(dialog, item, nullptr, property, out, siMin, siMax, report);
}

int unit_get_edit_named(HWND dialog, int item, const char* name, int property, float* out, float siMin, float siMax)
{
    // Report 2 selects the box, the only kind of refusal that shows the name.
    return qa_units_items_detail::read_edit(dialog, item, name, property, out, siMin, siMax, 2);
}

int unit_sz_inch_to_mm(char* text)
{
    float value = 0.0f;
    if (!qa_units_items_detail::read_number(text, &value))
        return -1;
    // Adding 0.5 before floor rounds to the nearest whole number: "1.5" gives 38.1 and becomes
    // "38". "%f" reads only the leading number, so "12 in" becomes "305" and the rest is lost.
    std::snprintf(text, UNIT_NUMBER_TEXT_SIZE, "%0.0f", std::floor(value * 25.4 + 0.5));
    return 0;
}

int unit_sz_mm_to_inch(char* text)
{
    float value = 0.0f;
    if (!qa_units_items_detail::read_number(text, &value))
        return -1;
    // Rounds to whole inches: "100" gives 3.94 and becomes "4", while "12" gives 0.47 and becomes
    // "0". Converting there and back therefore does not restore the text.
    std::snprintf(text, UNIT_NUMBER_TEXT_SIZE, "%0.0f", std::floor(value / 25.4 + 0.5));
    return 0;
}
