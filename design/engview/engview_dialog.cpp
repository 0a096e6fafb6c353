// The edit dialogs of the engineering view: 350 one value (or a text), 351
// the value of both chambers, 352 the room temperature with the
// near-ceiling temperature and its mode.
#include "engview/engview_field.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <string>

#include "dialogs/dsgdlg_conventions.h"
#include "engview/engview_ids.h"
#include "env/qa_appenv.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace engview_dialog_detail {

constexpr UINT_PTR kTimer = 1;
constexpr int kTextChars = 600;

struct Working {
    engview_fieldtype* fd = nullptr;
    int resource = 0;
    int busy = 0;
    // The texts the two edits opened with: a value the user left as it was
    // shown is the field's own, not its rounded text.
    std::wstring shown, shown2;
};
Working working;

// A number in the unit of the property; plain with the field's decimals
// when it has none.
void showValue(HWND dlg, int item, int label, float value)
{
    const engview_fieldtype& fd = *working.fd;
    if (fd.unit_property != 0) {
        unit_set_edit(dlg, item, label, fd.unit_property, value);
        return;
    }
    wchar_t text[40];
    swprintf(text, 40, L"%.*f", fd.decimals, static_cast<double>(value));
    SetDlgItemTextW(dlg, item, text);
    SetDlgItemTextW(dlg, label, L"");
}

// The field's name as a refusal gives it: the column's label, with the
// chamber of a two-chamber value; the label beside the value for the room
// temperature.
std::string fieldName(HWND dlg, int item)
{
    const int labelItem = item == IDC_ENGVIEW_VALUE ? IDC_ENGVIEW_LABEL1 : IDC_ENGVIEW_LABEL2;
    wchar_t label[ENGVIEW_LABEL_SIZE] = L"";
    GetDlgItemTextW(dlg, labelItem, label, ENGVIEW_LABEL_SIZE);
    std::wstring name = working.fd->label;
    if (working.resource == IDD_ENGVIEW_ROOMTEMP)
        name = label;
    else if (working.resource == IDD_ENGVIEW_EDIT2)
        name += std::wstring(L" ") + label;
    name += L":";
    char narrow[4 * ENGVIEW_LABEL_SIZE] = "";
    if (WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr) <= 0)
        narrow[0] = '\0';
    return narrow;
}

// Reads an item within the range: false when it is not one number or lies
// outside; when report is set, the user is told the field and its range (in
// the field's unit) and the focus goes back to the item.
bool readValue(HWND dlg, int item, float lo, float hi, float* out, int report)
{
    const int property = working.fd->unit_property;
    if (property != 0) {
        if (report > 0)
            return unit_get_edit_named(dlg, item, fieldName(dlg, item).c_str(), property, out, lo, hi) == 0;
        return unit_get_edit(dlg, item, property, out, lo, hi, 0) == 0;
    }
    // The item's whole text, as a paste of any length leaves it.
    double v = 0.0;
    if (gwdlg_get_double(dlg, item, &v, -DBL_MAX, DBL_MAX, 0) != 0 || v < lo * 0.999 - 1e-6 ||
        v > hi * 1.001 + 1e-6) {
        if (report > 0) {
            const int decimals = working.fd->decimals;
            MessageBeep(MB_OK);
            gwmsg_infof(dlg, "%s %.*f ... %.*f", fieldName(dlg, item).c_str(), decimals, static_cast<double>(lo),
                        decimals, static_cast<double>(hi));
            SetFocus(GetDlgItem(dlg, item));
        }
        return false;
    }
    *out = static_cast<float>(v);
    return true;
}

std::wstring itemText(HWND dlg, int item)
{
    wchar_t text[64] = L"";
    GetDlgItemTextW(dlg, item, text, 64);
    return text;
}

// As readValue; an edit whose text is still the one it opened with gives
// `kept`, the exact value it showed.
bool readEdited(HWND dlg, int item, float lo, float hi, float kept, float* out, int report)
{
    if (!readValue(dlg, item, lo, hi, out, report))
        return false;
    const std::wstring& shown = item == IDC_ENGVIEW_VALUE ? working.shown : working.shown2;
    if (itemText(dlg, item) == shown)
        *out = kept;
    return true;
}

int16_t checkedMode(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, IDC_ENGVIEW_GIVEN) == BST_CHECKED)
        return 2;
    return IsDlgButtonChecked(dlg, IDC_ENGVIEW_ESTIMATED) == BST_CHECKED ? 1 : 0;
}

} // namespace engview_dialog_detail

void engview_edit_offset(HWND dlg)
{
    using namespace engview_dialog_detail;
    if (working.fd == nullptr)
        return;
    engview_fieldtype& fd = *working.fd;
    const int16_t mode = checkedMode(dlg);
    gwdlg_enable(dlg, IDC_ENGVIEW_VALUE2, mode == 2 ? 1 : 0);
    // A given near-ceiling temperature is the user's own: a changed room
    // temperature must not overwrite it.
    if (mode == 2)
        return;
    // A room temperature outside the field's limits is no estimate's base:
    // the last one accepted stands until the typing is done.
    float value = fd.value;
    readEdited(dlg, IDC_ENGVIEW_VALUE, fd.minimum, fd.maximum, fd.value, &value, 0);
    if (mode == 0)
        fd.value2 = 0.0f;
    else
        fd.value2 = std::floor(10.0f * (value + 0.1f * fd.reference - 2.0f) + 0.5f) / 10.0f - value;
    showValue(dlg, IDC_ENGVIEW_VALUE2, IDC_ENGVIEW_UNIT2, value + fd.value2);
}

namespace engview_dialog_detail {

void initRoomTemperature(HWND dlg)
{
    const engview_fieldtype& fd = *working.fd;
    qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_LABEL1, 20626, "Room temperature");
    qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_LABEL2, 20627, "Near ceiling temperature");
    qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_ROOM, 20680, "Room temperature");
    qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_ESTIMATED, 20682, "Estimated");
    qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_GIVEN, 20684, "Given");
    if (!(fd.field_flags & ENGVIEW_FIELD_NEAR_CEILING))
        DestroyWindow(GetDlgItem(dlg, IDC_ENGVIEW_GIVEN));
    if (!(fd.field_flags & ENGVIEW_FIELD_ESTIMATED)) {
        HWND estimated = GetDlgItem(dlg, IDC_ENGVIEW_ESTIMATED);
        HWND given = GetDlgItem(dlg, IDC_ENGVIEW_GIVEN);
        RECT r;
        GetWindowRect(estimated, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        if (given != nullptr)
            SetWindowPos(given, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        DestroyWindow(estimated);
    }
    const int radio = IDC_ENGVIEW_ROOM + fd.near_ceiling_mode;
    CheckDlgButton(dlg, GetDlgItem(dlg, radio) != nullptr ? radio : IDC_ENGVIEW_ROOM, BST_CHECKED);
    showValue(dlg, IDC_ENGVIEW_VALUE, IDC_ENGVIEW_UNIT, fd.value);
    showValue(dlg, IDC_ENGVIEW_VALUE2, IDC_ENGVIEW_UNIT2, fd.value + fd.value2);
    engview_edit_offset(dlg);
}

void init(HWND dlg)
{
    const engview_fieldtype& fd = *working.fd;
    wchar_t title[200];
    swprintf(title, 200, L"%hs - %ls", qa_get_apptitle(), fd.label);
    SetWindowTextW(dlg, title);
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2001, "&Ok");
    qlg_setdlgitemname_wsz_def(dlg, IDCANCEL, 2002, "Cancel");
    // The one-value dialog names its field above the edit.
    if (working.resource == IDD_ENGVIEW_EDIT)
        SetDlgItemTextW(dlg, IDC_ENGVIEW_LABEL1, fd.label);
    if (working.resource == IDD_ENGVIEW_ROOMTEMP) {
        initRoomTemperature(dlg);
    } else if (fd.kind == 0) {
        SendDlgItemMessageW(dlg, IDC_ENGVIEW_VALUE, EM_LIMITTEXT, static_cast<WPARAM>(fd.text_length), 0);
        SetDlgItemTextW(dlg, IDC_ENGVIEW_VALUE, fd.text);
    } else {
        showValue(dlg, IDC_ENGVIEW_VALUE, IDC_ENGVIEW_UNIT, fd.value);
        if (working.resource == IDD_ENGVIEW_EDIT2) {
            qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_LABEL1, 9358, "Chamber 1");
            qlg_setdlgitemname_wsz_def(dlg, IDC_ENGVIEW_LABEL2, 9360, "Chamber 2");
            showValue(dlg, IDC_ENGVIEW_VALUE2, IDC_ENGVIEW_UNIT2, fd.value2);
        }
    }
    working.shown = itemText(dlg, IDC_ENGVIEW_VALUE);
    working.shown2 = itemText(dlg, IDC_ENGVIEW_VALUE2);
    gwwnd_center(dlg);
}

bool accept(HWND dlg)
{
    engview_fieldtype& fd = *working.fd;
    if (fd.kind == 0 && working.resource != IDD_ENGVIEW_ROOMTEMP) {
        wchar_t text[kTextChars + 1] = L"";
        GetDlgItemTextW(dlg, IDC_ENGVIEW_VALUE, text, kTextChars + 1);
        std::wcsncpy(fd.text, text, ENGVIEW_TEXT_SIZE - 1);
        fd.text[ENGVIEW_TEXT_SIZE - 1] = L'\0';
        return true;
    }
    float value = 0.0f, value2 = fd.value2;
    if (!readEdited(dlg, IDC_ENGVIEW_VALUE, fd.minimum, fd.maximum, fd.value, &value, 1))
        return false;
    if (working.resource == IDD_ENGVIEW_EDIT2 &&
        !readEdited(dlg, IDC_ENGVIEW_VALUE2, fd.minimum2, fd.maximum2, fd.value2, &value2, 1))
        return false;
    if (working.resource == IDD_ENGVIEW_ROOMTEMP) {
        fd.near_ceiling_mode = checkedMode(dlg);
        if (fd.near_ceiling_mode == 2) {
            float ceiling = 0.0f;
            if (!readValue(dlg, IDC_ENGVIEW_VALUE2, value - 2.0f, value + 6.0f, &ceiling, 1))
                return false;
            const bool kept = itemText(dlg, IDC_ENGVIEW_VALUE) == working.shown &&
                              itemText(dlg, IDC_ENGVIEW_VALUE2) == working.shown2;
            value2 = kept ? fd.value2 : ceiling - value;
        } else {
            fd.value = value;
            engview_edit_offset(dlg);
            value2 = fd.value2;
        }
    }
    fd.value = value;
    fd.value2 = value2;
    return true;
}

void command(HWND dlg, int id, int code)
{
    if (id == IDC_ENGVIEW_VALUE && code == EN_CHANGE && working.resource == IDD_ENGVIEW_ROOMTEMP)
        SetTimer(dlg, kTimer, 1000, nullptr);
    else if (id >= IDC_ENGVIEW_ROOM && id <= IDC_ENGVIEW_GIVEN && code == BN_CLICKED) {
        CheckRadioButton(dlg, IDC_ENGVIEW_ROOM, IDC_ENGVIEW_GIVEN, id);
        engview_edit_offset(dlg);
    }
    else if (id == IDOK && accept(dlg))
        EndDialog(dlg, 1);
    else if (id == IDCANCEL)
        EndDialog(dlg, 2);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_TIMER && wp == kTimer) {
        KillTimer(dlg, kTimer);
        engview_edit_offset(dlg);
        return TRUE;
    }
    (void)lp;
    return dsgdlg_handle(dlg, msg, wp, working.busy, init, command);
}

} // namespace engview_dialog_detail

int engview_edit_dialog(HWND parent, engview_fieldtype* fd)
{
    namespace d = engview_dialog_detail;
    if (fd == nullptr)
        return 1;
    int resource = IDD_ENGVIEW_EDIT;
    if (fd->field_flags & (ENGVIEW_FIELD_NEAR_CEILING | ENGVIEW_FIELD_ESTIMATED))
        resource = IDD_ENGVIEW_ROOMTEMP;
    else if (fd->field_flags & ENGVIEW_FIELD_SECOND_VALUE)
        resource = IDD_ENGVIEW_EDIT2;
    d::working = d::Working{fd, resource, 0, {}, {}};
    const INT_PTR rc = gwdlg_modalw(parent, resource, d::proc);
    d::working.fd = nullptr;
    return rc == 1 ? 0 : 1;
}
