// Dialog item texts and numbers, with the range check that tells the user
// the allowed range.
#include "gwdlg.h"

#include "gwmsg.h"
#include "gwstr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

namespace {

// Reads the item's whole text as one number, a decimal one taking a comma
// for the point: a text longer than a number may be is refused, never read
// in part, and so is an empty one, which holds no value to take. True when
// it reads and lies within minimum..maximum; otherwise the user is told the
// range in the message when report is set.
bool readInRange(HWND dlg, int id, bool decimal, double minimum, double maximum, int report, const char* message,
                 double* value)
{
    std::string text(static_cast<size_t>(std::max(0, GetWindowTextLengthA(GetDlgItem(dlg, id)))) + 1, '\0');
    gwdlg_get_text(dlg, id, &text[0], static_cast<int>(text.size()));
    *value = 0;
    const bool read = gwstr_read_number(text.c_str(), decimal ? 1 : 0, value) != 0;
    if (read && *value >= minimum && *value <= maximum)
        return true;
    if (report)
        gwdlg_tell_refused(dlg, id, message);
    return false;
}

// The refusal's message: the field's name, when there is one, before the
// range.
std::string rangeMessage(const char* name, const char* range)
{
    if (!name || !*name)
        return range;
    return std::string(name) + ' ' + range;
}

// A short or a double read within the range, a refusal reported with the
// range in the getter's format.
template <typename T>
int readAs(HWND dlg, int id, const char* name, T* out, double minimum, double maximum, int report)
{
    constexpr bool decimal = std::is_floating_point<T>::value;
    char range[700];
    if (decimal)
        std::snprintf(range, sizeof range, "%0.2f ... %0.2f !", minimum, maximum);
    else
        std::snprintf(range, sizeof range, "%hd ... %hd !", static_cast<int16_t>(minimum),
                      static_cast<int16_t>(maximum));
    double value = 0;
    if (!out || !readInRange(dlg, id, decimal, minimum, maximum, report, rangeMessage(name, range).c_str(), &value))
        return -1;
    *out = static_cast<T>(value);
    return 0;
}

void setNumberText(HWND dlg, int id, const char* text)
{
    gwdlg_set_text(dlg, id, text);
    gwdlg_limit_number(dlg, id);
}

} // namespace

void gwdlg_set_text(HWND dlg, int id, const char* text)
{
    SetDlgItemTextA(dlg, id, text ? text : "");
}

void gwdlg_set_textw(HWND dlg, int id, const wchar_t* text)
{
    SetDlgItemTextW(dlg, id, text ? text : L"");
}

void gwdlg_set_text_limit(HWND dlg, int id, const char* text, int n)
{
    gwdlg_set_text(dlg, id, text);
    SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

void gwdlg_limit_number(HWND dlg, int id)
{
    // 0 takes the control's largest limit.
    SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 0, 0);
}

void gwdlg_set_text_limitw(HWND dlg, int id, const wchar_t* text, int n)
{
    gwdlg_set_textw(dlg, id, text);
    SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

int gwdlg_get_text(HWND dlg, int id, char* out, int n)
{
    if (!out || n < 1)
        return 0;
    out[0] = 0;
    GetDlgItemTextA(dlg, id, out, n);
    out[n - 1] = 0;
    return gwstr_rtrim(out);
}

int gwdlg_get_textw(HWND dlg, int id, wchar_t* out, int size)
{
    const int n = size / 2;
    if (!out || n < 1)
        return 0;
    out[0] = 0;
    GetDlgItemTextW(dlg, id, out, n);
    out[n - 1] = 0;
    return gwstr_rtrimw(out);
}

void gwdlg_tell_refused(HWND dlg, int id, const char* message)
{
    MessageBeep(MB_OK);
    gwmsg_info(dlg, message);
    gwdlg_set_focus(dlg, id);
}

void gwdlg_set_short(HWND dlg, int id, int16_t value, int width)
{
    char text[48];
    std::snprintf(text, sizeof text, "%*hd", width, value);
    setNumberText(dlg, id, text);
}

int gwdlg_get_short(HWND dlg, int id, int16_t* out, int16_t minimum, int16_t maximum, int report)
{
    return readAs(dlg, id, nullptr, out, minimum, maximum, report);
}

int gwdlg_get_short_named(HWND dlg, int id, const char* name, int16_t* out, int16_t minimum, int16_t maximum)
{
    return readAs(dlg, id, name, out, minimum, maximum, 1);
}

void gwdlg_set_double(HWND dlg, int id, double value, int width, int decimals)
{
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    setNumberText(dlg, id, text);
}

int gwdlg_get_double(HWND dlg, int id, double* out, double minimum, double maximum, int report)
{
    return readAs(dlg, id, nullptr, out, minimum, maximum, report);
}

int gwdlg_get_double_named(HWND dlg, int id, const char* name, double* out, double minimum, double maximum)
{
    return readAs(dlg, id, name, out, minimum, maximum, 1);
}

void gwdlg_set_float(HWND dlg, int id, float value, int width, int decimals)
{
    gwdlg_set_double(dlg, id, value, width, decimals);
}

int gwdlg_get_float(HWND dlg, int id, float* out, float minimum, float maximum, int report)
{
    double value = 0;
    if (!out || gwdlg_get_double(dlg, id, &value, minimum, maximum, report) != 0)
        return -1;
    *out = static_cast<float>(value);
    return 0;
}

int gwdlg_get_float_named(HWND dlg, int id, const char* name, float* out, float minimum, float maximum)
{
    double value = 0;
    if (!out || gwdlg_get_double_named(dlg, id, name, &value, minimum, maximum) != 0)
        return -1;
    *out = static_cast<float>(value);
    return 0;
}
