#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_dialog_fixture.h"

namespace {

// A dialog procedure that follows the conventions: its recalculation writes
// a result and a field of its own, which must not start another pass.
int busy = 0;
int recalculations = 0;
int answeredBusy = 0;
const int kResults[] = {DSGDLG_AIRFLOW_SUM_ID, DSGDLG_AIRFLOW_PER_DEVICE_ID};

INT_PTR CALLBACK conventionProc(HWND dialog, UINT message, WPARAM wp, LPARAM)
{
    if (message != WM_COMMAND && message != WM_TIMER)
        return FALSE;
    DsgDlgBusy guard(busy);
    if (!guard) {
        ++answeredBusy;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
        dsgdlg_edit_changed(dialog, kResults, 2);
        return TRUE;
    }
    if (message == WM_TIMER && dsgdlg_timer_expired(dialog, wp)) {
        ++recalculations;
        SetDlgItemTextW(dialog, DSGDLG_AIRFLOW_SUM_ID, L"120");
        SetDlgItemTextW(dialog, 301, L"40"); // the dialog's own change
        return TRUE;
    }
    return FALSE;
}

// Dispatches the thread's messages until done; the long limit only ends a
// test that would otherwise hang, as a loaded machine may be slow.
template <typename Done>
bool pumpUntil(Done done)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done()) {
        if (GetTickCount() - start > 60000)
            return false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    return true;
}

// Dispatches what is waiting in the thread's queue.
void pumpWaiting()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

class DsgDlgConventions : public dsgdlgtest::DialogTest {
protected:
    DLGPROC procedure() const override { return conventionProc; }
    void SetUp() override
    {
        busy = recalculations = answeredBusy = 0;
        dsgdlgtest::DialogTest::SetUp();
    }
};

} // namespace

TEST_F(DsgDlgConventions, AnEditRecalculatesOnceAfterTheTimer)
{
    SetDlgItemTextW(dlg_, DSGDLG_AIRFLOW_PER_DEVICE_ID, L"30");
    SetDlgItemTextW(dlg_, DSGDLG_AIRFLOW_ID, L"100"); // EN_CHANGE
    EXPECT_EQ(text(DSGDLG_AIRFLOW_PER_DEVICE_ID), L"");
    EXPECT_EQ(recalculations, 0);
    ASSERT_TRUE(pumpUntil([] { return recalculations > 0; })) << "the edit timer never ran";
    pumpWaiting();
    EXPECT_EQ(recalculations, 1);
    EXPECT_EQ(text(DSGDLG_AIRFLOW_SUM_ID), L"120");
    // The recalculation's own edit was answered as busy and started no timer:
    // no edit timer is left to run a second pass.
    EXPECT_GE(answeredBusy, 1);
    EXPECT_FALSE(KillTimer(dlg_, DSGDLG_EDIT_TIMER));
    EXPECT_EQ(dsgdlg_timer_expired(dlg_, 11), 0);
}

TEST_F(DsgDlgConventions, OkReadsEveryFieldAndFocusesTheFirstRefused)
{
    ShowWindow(dlg_, SW_SHOW);
    SetForegroundWindow(dlg_);
    float airflow = -1.0f, second = -1.0f, adjustment = -1.0f;
    const dsgdlg_fieldtype fields[] = {
        {IDC_DSGTEST_AIRFLOW_LABEL, DSGDLG_AIRFLOW_ID, DSGDLG_FIELD_UNIT, 12, 10.0f, 200.0f, &airflow},
        {IDC_DSGTEST_AIRFLOW2_LABEL, 301, DSGDLG_FIELD_UNIT, 12, 10.0f, 200.0f, &second},
        {IDC_DSGTEST_ADJUST_LABEL, IDC_DSGTEST_ADJUST, DSGDLG_FIELD_FLOAT, 1, 0.0f, 10.0f, &adjustment},
    };
    busy = 1; // the test's own edits start nothing
    SetDlgItemTextW(dlg_, DSGDLG_AIRFLOW_ID, L"100");
    SetDlgItemTextW(dlg_, 301, L"250");
    SetDlgItemTextW(dlg_, IDC_DSGTEST_ADJUST, L"5");
    busy = 0;
    EXPECT_EQ(dsgdlg_read_fields(dlg_, &state_, fields, 3), -1);
    EXPECT_FLOAT_EQ(airflow, 100.0f);
    EXPECT_EQ(second, -1.0f);
    EXPECT_EQ(adjustment, -1.0f);
    DWORD start = 0, end = 0;
    SendDlgItemMessageW(dlg_, 301, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 301));
    EXPECT_EQ(std::wstring(gwstatic_get_item(dlg_, DSGDLG_STATUS_ID)->text), L"Airflow 2: 10 ... 200 l/s");

    busy = 1;
    SetDlgItemTextW(dlg_, 301, L"50");
    busy = 0;
    EXPECT_EQ(dsgdlg_read_fields(dlg_, &state_, fields, 3), 0);
    EXPECT_FLOAT_EQ(second, 50.0f);
    EXPECT_FLOAT_EQ(adjustment, 5.0f);
}

// The ETO title is written anew on each call: in a language without the
// dialog's caption the marks of an earlier call go first, and a title that
// is no longer an ETO one loses them.
TEST_F(DsgDlgConventions, TheEtoTitleCarriesItsMarksOnce)
{
    SetWindowTextW(dlg_, L"Design");
    const struct {
        bool eto;
        const wchar_t* nozzle;
        bool limits;
        const wchar_t* title;
    } cases[] = {
        {true, nullptr, false, L"Design - ETO Product"},
        {true, L"Custom nozzle: B", true, L"Design - ETO Product - Custom nozzle: B - User limits in use"},
        {true, L"", true, L"Design - ETO Product - User limits in use"},
        {false, L"Custom nozzle: B", true, L"Design"},
    };
    for (const auto& c : cases)
        for (int call = 0; call < 2; ++call) {
            dsgdlg_set_eto_title(dlg_, c.eto, c.nozzle, c.limits);
            wchar_t title[400] = L"";
            GetWindowTextW(dlg_, title, 400);
            EXPECT_STREQ(title, c.title) << call;
        }
}
