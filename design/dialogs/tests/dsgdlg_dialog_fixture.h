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

namespace dsgdlgtest {

inline INT_PTR CALLBACK quietDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        dsg_state_init(&dsg_st);
        dsg_layoutinputs_clear();
        dsg_dlgcore_hooks_reset();
        dsgdlg_state_clear(&state_);
        dlg_ = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(IDD_DSGDLG_TEST), nullptr, quietDialogProc, 0);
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
    }
    std::wstring text(int id) const
    {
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
        return record != nullptr ? record->color : 0xFFFFFFFF;
    }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dlg_, id)) != FALSE; }
    void type(int id, const wchar_t* value) { SetDlgItemTextW(dlg_, id, value); }

    HWND dlg_ = nullptr;
    dsgdlg_statetype state_;
};

} // namespace dsgdlgtest
