// The absorption dialog: a class chosen from a combo box, or eight
// coefficients typed for the user-defined class.
#include "absorption/qa_absorption.h"
#include "absorption/qa_absorption_ids.h"

#include <cstring>
#include <string>

#include "gwdlg.h"
#include "gwstate.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"

namespace qa_absorption_dlg_detail {

// One dialog per process at a time; cleared at each call.
struct DialogState {
    int16_t absorptionClass = QA_ABSORPTION_DEFAULT;
    float coefficients[DSG_BANDS] = {};
    float userValues[DSG_BANDS] = {}; // kept while the dialog is open
    bool busy = false;
};

DialogState& state()
{
    static DialogState current;
    return current;
}

constexpr float kMinimum = 0.01f;
constexpr float kMaximum = 1.00f;

// Shows the coefficients, editable only in the user-defined class.
void showCoefficients(HWND dialog)
{
    const DialogState& s = state();
    for (int band = 0; band < DSG_BANDS; ++band) {
        gwdlg_set_float(dialog, QA_ABS_COEFF_FIRST + band, s.coefficients[band], 4, 2);
        EnableWindow(GetDlgItem(dialog, QA_ABS_COEFF_FIRST + band), s.absorptionClass == QA_ABSORPTION_USER);
    }
}

// A language text on the window or item only when one exists.
void setTextWhenFound(HWND window, int32_t number)
{
    wchar_t text[QLG_ITEM_TEXT_SIZE];
    if (qlg_copy_wsz(text, number, static_cast<int32_t>(sizeof text)) && text[0])
        SetWindowTextW(window, text);
}

void initialise(HWND dialog)
{
    gwwnd_move_to_cursor(dialog, -50, -50);
    setTextWhenFound(dialog, 23002);
    qlg_setdlgitemname_wsz(dialog, QA_ABS_GROUP, 23004);
    qlg_setdlgitemname_wsz(dialog, IDOK, 2001);
    qlg_setdlgitemname_wsz(dialog, IDCANCEL, 2002);
    for (int16_t c = 0; c < QA_ABSORPTION_CLASSES; ++c) {
        wchar_t name[QA_ABSORPTION_NAME_MAX + 1];
        qa_absorption_class_name(c, name, static_cast<int32_t>(sizeof name));
        SendDlgItemMessageW(dialog, QA_ABS_CLASS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendDlgItemMessageW(dialog, QA_ABS_CLASS, CB_SETCURSEL, static_cast<WPARAM>(state().absorptionClass), 0);
    showCoefficients(dialog);
}

void classChosen(HWND dialog)
{
    const LRESULT chosen = SendDlgItemMessageW(dialog, QA_ABS_CLASS, CB_GETCURSEL, 0, 0);
    if (chosen < 0 || chosen >= QA_ABSORPTION_CLASSES)
        return;
    DialogState& s = state();
    s.absorptionClass = static_cast<int16_t>(chosen);
    qa_absorption_class_values(s.absorptionClass, s.coefficients);
    if (s.absorptionClass == QA_ABSORPTION_USER)
        std::memcpy(s.coefficients, s.userValues, sizeof s.coefficients);
    showCoefficients(dialog);
}

// The typed coefficients of the user-defined class; the first one out of
// range is reported (named by the group and its band), selected and
// focused, and the dialog stays open.
bool acceptCoefficients(HWND dialog)
{
    DialogState& s = state();
    if (s.absorptionClass != QA_ABSORPTION_USER)
        return true;
    float typed[DSG_BANDS];
    char group[100] = "", label[20] = "";
    gwdlg_get_text(dialog, QA_ABS_GROUP, group, sizeof group);
    for (int band = 0; band < DSG_BANDS; ++band) {
        const int item = QA_ABS_COEFF_FIRST + band;
        gwdlg_get_text(dialog, QA_ABS_BAND_FIRST + band, label, sizeof label);
        const std::string name = std::string(group) + ' ' + label + " Hz:";
        if (gwdlg_get_float_named(dialog, item, name.c_str(), &typed[band], kMinimum, kMaximum) != 0) {
            SendDlgItemMessageW(dialog, item, EM_SETSEL, 0, -1);
            return false;
        }
    }
    std::memcpy(s.coefficients, typed, sizeof typed);
    return true;
}

void command(HWND dialog, int item, int notification)
{
    if (item == QA_ABS_CLASS && notification == CBN_SELCHANGE)
        classChosen(dialog);
    else if (item == IDOK && acceptCoefficients(dialog))
        EndDialog(dialog, IDOK);
    else if (item == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wp, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;
    case WM_COMMAND: {
        DialogState& s = state();
        // The range message runs a message loop of its own; commands that
        // reach the dialog meanwhile are dropped.
        if (s.busy)
            return TRUE;
        s.busy = true;
        command(dialog, LOWORD(wp), HIWORD(wp));
        s.busy = false;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace qa_absorption_dlg_detail

int qa_absorption_dlg(HWND owner, int16_t* absorptionClass, float* coefficients)
{
    if (!absorptionClass || !coefficients)
        return -1;
    qa_absorption_dlg_detail::DialogState& s = qa_absorption_dlg_detail::state();
    s = {};
    s.absorptionClass = *absorptionClass;
    std::memcpy(s.coefficients, coefficients, sizeof s.coefficients);
    if (s.absorptionClass == QA_ABSORPTION_USER)
        std::memcpy(s.userValues, coefficients, sizeof s.userValues);
    const INT_PTR answer = DialogBoxParamW(gwst.instance, MAKEINTRESOURCEW(QA_DLG_ABSORPTION), owner,
                                           qa_absorption_dlg_detail::procedure, 0);
    if (answer != IDOK)
        return -1;
    *absorptionClass = s.absorptionClass;
    std::memcpy(coefficients, s.coefficients, sizeof s.coefficients);
    return 0;
}
