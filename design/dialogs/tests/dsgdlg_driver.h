// Drives modal design dialogs in tests on top of the modal-UI harness: each
// dialog that opens runs the next script given (a dialog without one is
// answered by the harness: Cancel, or the first button of a box). A script
// types into fields by control id, clicks, selects, fires the edit timer,
// reads statics and the status field, and ends the dialog itself.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "gwext/gwstatic.h"
#include "layout_check.h"
#include "modal_ui_harness.h"
#include "window_image.h"

namespace dsgdlgtest {

class DialogDriver {
public:
    using Script = std::function<void(DialogDriver&)>;

    DialogDriver() : harness_(std::vector<int>{})
    {
        harness_.setOnShow([this](HWND dialog) { shown(dialog); });
    }
    // Scripts for the dialogs in the order they open.
    void then(Script script) { scripts_.push_back(std::move(script)); }

    HWND dlg() const { return stack_.empty() ? nullptr : stack_.back(); }
    void set(int id, const wchar_t* text) const { SetDlgItemTextW(dlg(), id, text); }
    void click(int id) const
    {
        SendMessageW(dlg(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg(), id)));
    }
    void check(int id) const
    {
        SendDlgItemMessageW(dlg(), id, BM_SETCHECK, BST_CHECKED, 0);
        click(id);
    }
    void select(int id, int index) const
    {
        SendDlgItemMessageW(dlg(), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dlg(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg(), id)));
    }
    // The edit timer's expiry.
    void timer() const { SendMessageW(dlg(), WM_TIMER, DSGDLG_EDIT_TIMER, 0); }
    std::wstring text(int id) const
    {
        if (const gwstatictype* record = gwstatic_get_item(dlg(), id))
            return record->text;
        wchar_t buffer[1000] = L"";
        GetDlgItemTextW(dlg(), id, buffer, 1000);
        return buffer;
    }
    std::wstring status() const { return text(DSGDLG_STATUS_ID); }
    COLORREF color(int id) const
    {
        const gwstatictype* record = gwstatic_get_item(dlg(), id);
        return record != nullptr ? record->color : 0xFFFFFFFF;
    }
    bool exists(int id) const { return GetDlgItem(dlg(), id) != nullptr; }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dlg(), id)) != FALSE; }
    bool checked(int id) const { return IsDlgButtonChecked(dlg(), id) == BST_CHECKED; }
    int comboSelection(int id) const { return static_cast<int>(SendDlgItemMessageW(dlg(), id, CB_GETCURSEL, 0, 0)); }
    int comboCount(int id) const { return static_cast<int>(SendDlgItemMessageW(dlg(), id, CB_GETCOUNT, 0, 0)); }
    std::wstring comboText(int id, int index) const
    {
        wchar_t buffer[200] = L"";
        SendDlgItemMessageW(dlg(), id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    HWND focus() const { return GetFocus(); }
    // True while the dialog of the running script has not been ended.
    bool open() const { return IsWindow(dlg()) && IsWindowVisible(dlg()); }
    // Every dialog and box the harness saw, in the order they were answered
    // (a box opened by a script comes before the script's dialog).
    const std::vector<tavtest::ModalSeen>& seen() const { return harness_.seen(); }
    int scriptsRun() const { return run_; }
    // Ends the running dialog as its button would.
    void ok() const { click(IDOK); }
    void cancel() const { click(IDCANCEL); }

private:
    void shown(HWND dialog)
    {
        if (scripts_.empty())
            return;
        Script script = std::move(scripts_.front());
        scripts_.pop_front();
        stack_.push_back(dialog);
        ++run_;
        script(*this);
        stack_.pop_back();
    }

    tavtest::ModalUiHarness harness_;
    std::deque<Script> scripts_;
    std::vector<HWND> stack_;
    int run_ = 0;
};

// The running dialog, brought to the front and drawn, against its golden
// picture (a path under the source tree); every text fits its control.
inline void expectPicture(const DialogDriver& d, const wchar_t* golden)
{
    SetWindowPos(d.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(d.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(d.dlg());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
    const std::string difference = tavtest::compareWithGolden(image, golden, 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}

// Without an airflow range the airflow field is off at 0 and there is no
// sound level (165).
inline void expectNoAirflowRange(const DialogDriver& d)
{
    EXPECT_FALSE(d.enabled(DSGDLG_AIRFLOW_ID));
    EXPECT_EQ(d.text(DSGDLG_AIRFLOW_ID), L"0");
    EXPECT_EQ(d.text(165), L"-");
}

// A failed device calculation shows "?" as pressure (164) and sound (165)
// and skips the operating range check; `more` checks what else the dialog
// shows then. After `recover` (the calculation back, the operating range
// still refused) the range warning shows.
inline void expectFailedPointSkipsTheRangeCheck(const std::function<int()>& open, const std::function<void()>& recover,
                                                const DialogDriver::Script& more = {})
{
    DialogDriver driver;
    driver.then([&more](DialogDriver& d) {
        EXPECT_EQ(d.text(164), L"?");
        EXPECT_EQ(d.text(165), L"?");
        EXPECT_EQ(d.status(), L"*OK*");
        if (more)
            more(d);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    recover();
    DialogDriver again;
    again.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Out of recomended operation range");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

} // namespace dsgdlgtest
