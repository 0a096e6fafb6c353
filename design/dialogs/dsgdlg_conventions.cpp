// Edit timer and OK reading of the design dialogs.
#include "dialogs/dsgdlg_conventions.h"

#include <string>


#include "dialogs/dsgdlg_fields.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"

void dsgdlg_edit_changed(HWND dialog, const int* result_ids, int count)
{
    // Restarting the timer on each edit means that a run of keystrokes leads to one recalculation,
    // after the last of them. The results are emptied at once, so that no old figures stand beside
    // new input meanwhile.
    KillTimer(dialog, DSGDLG_EDIT_TIMER);
    SetTimer(dialog, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
    for (int i = 0; i < count; ++i)
        SetDlgItemTextW(dialog, result_ids[i], L"");
}

int dsgdlg_timer_expired(HWND dialog, WPARAM timer_id)
{
    if (timer_id != DSGDLG_EDIT_TIMER)
        return 0;
    // A Windows timer repeats until it is killed; without this the dialog would recalculate again
    // after every delay.
    KillTimer(dialog, DSGDLG_EDIT_TIMER);
    return 1;
}

// Fields are read in table order and accepted values are stored at once, so a refusal at the third
// field leaves the first two already changed.
int dsgdlg_read_fields(HWND dialog, dsgdlg_statetype* state, const dsgdlg_fieldtype* fields, int count)
{
    for (int i = 0; i < count; ++i) {
        const dsgdlg_fieldtype& f = fields[i];
        const int refused =
            f.kind == DSGDLG_FIELD_UNIT
                ? dsgdlg_get_unit_range(dialog, state, f.label_id, f.field_id, f.decimals_or_unit, f.value, f.lowest,
                                        f.highest, 2)
                : dsgdlg_get_float_range(dialog, state, f.label_id, f.field_id, f.decimals_or_unit, f.value,
                                         f.lowest, f.highest, 2);
        if (refused) {
            // Start 0 with end -1 selects the whole text, so that typing replaces it.
            SendDlgItemMessageW(dialog, f.field_id, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dialog, f.field_id));
            return -1;
        }
    }
    return 0;
}

void dsgdlg_set_caption(HWND dialog, int32_t number)
{
    // The buffer only probes whether the text exists; the caption itself is set by number.
    wchar_t text[QLG_TITLE_SIZE] = L"";
    qlg_copy_wsz(text, number, sizeof text);
    if (text[0] != L'\0')
        qlg_setdlgname_wsz(dialog, number);
}

void dsgdlg_set_eto_title(HWND dialog, bool eto, const wchar_t* nozzle, bool user_limits)
{
    dsgdlg_set_caption(dialog, 20302);
    wchar_t text[400] = L"", part[200] = L"";
    GetWindowTextW(dialog, text, 400);
    std::wstring title = text;
    // The mark is a string of its own, which leaves part free for the user limits text below.
    const std::wstring mark = std::wstring(L" - ") + qlg_copy_wsz_def(part, 23878, 200, "ETO Product");
    // Everything from the first mark on goes, including an old nozzle and limits text: "Beam - ETO
    // Product - N1" is cut to "Beam" before the marks are added again.
    const size_t earlier = title.find(mark);
    if (earlier != std::wstring::npos)
        title.erase(earlier);
    if (eto) {
        title += mark;
        if (nozzle && nozzle[0])
            title += std::wstring(L" - ") + nozzle;
        if (user_limits)
            title += std::wstring(L" - ") + qlg_copy_wsz_def(part, 23880, 200, "User limits in use");
    }
    SetWindowTextW(dialog, title.c_str());
}

INT_PTR dsgdlg_handle(HWND dialog, UINT msg, WPARAM wp, int& busy, void (*init)(HWND dialog),
                      void (*command)(HWND dialog, int id, int code))
{
    if (msg != WM_INITDIALOG && msg != WM_COMMAND)
        return FALSE;
    // Filling controls in init or command can send WM_COMMAND back here; the guard stops those
    // nested calls from running a handler inside a handler.
    DsgDlgBusy guard(busy);
    if (!guard)
        return TRUE;
    if (msg == WM_INITDIALOG)
        init(dialog);
    else
        command(dialog, LOWORD(wp), HIWORD(wp));
    return TRUE;
}
