// A hidden instance of the framework's test dialog and readers of what its
// controls show.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_state.h"
#include "dsgdlg_test_ids.h"
#include "entry/dsg_state.h"
#include "gwext/gwstatic.h"
#include "gwstate.h"
#include "units/qa_units.h"

namespace dsgdlgtest {

// Answers FALSE to each message, WM_INITDIALOG included, which leaves the handling to the dialog
// manager and the initial focus unset.
inline INT_PTR CALLBACK quietDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The dialog with its procedure (quiet unless a test gives its own), in
// the NORDIC unit system (l/s, degC); the unit system is put back after.
class DialogTest : public ::testing::Test {
protected:
    // SetUp calls this while it creates the window, so an override's procedure already sees the
    // messages of creation, and what that procedure uses must be reset before the base SetUp runs.
    virtual DLGPROC procedure() const { return quietDialogProc; }
    void SetUp() override
    {
        // Read before the switch to NORDIC, since TearDown restores from it.
        system_ = unit_get_system();
        unit_set_system("NORDIC");
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        dsg_state_init(&dsg_st);
        dsg_layoutinputs_clear();
        dsg_dlgcore_hooks_reset();
        dsgdlg_state_clear(&state_);
        dlg_ = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(IDD_DSGDLG_TEST), nullptr, procedure(), 0);
        // A failure here skips the test body, but gtest still runs TearDown, hence its null check.
        ASSERT_NE(dlg_, nullptr);
    }
    void TearDown() override
    {
        if (dlg_ != nullptr)
            DestroyWindow(dlg_);
        dsgdlg_state_release(&state_);
        dsg_dlgcore_hooks_reset();
        dsg_layoutinputs_clear();
        dsg_state_release(&dsg_st);
        setUnitSystem(system_);
    }
    static void setUnitSystem(int16_t system)
    {
        // unit_get_system gives a number and unit_set_system takes a name, so the table's order
        // must follow the numbers: 3 gives "NORDIC", and a number outside 0 to 4 falls back to
        // "SI".
        static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
        unit_set_system(names[system >= 0 && system <= 4 ? system : 0]);
    }
    std::wstring text(int id) const
    {
        // A control with a gwstatic record is read from that record; others give their window
        // text, cut at 999 characters.
        const gwstatictype* record = gwstatic_get_item(dlg_, id);
        if (record != nullptr)
            return record->text;
        wchar_t buffer[1000] = L"";
        GetDlgItemTextW(dlg_, id, buffer, 1000);
        return buffer;
    }
    COLORREF color(int id) const
    {
        const gwstatictype* record = gwstatic_get_item(dlg_, id);
        // The high byte of an RGB colour is zero, so this value cannot be mistaken for one.
        return record != nullptr ? record->color : 0xFFFFFFFF;
    }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dlg_, id)) != FALSE; }
    void type(int id, const wchar_t* value) { SetDlgItemTextW(dlg_, id, value); }

    HWND dlg_ = nullptr;
    dsgdlg_statetype state_;
    int16_t system_ = 0;
};

} // namespace dsgdlgtest
