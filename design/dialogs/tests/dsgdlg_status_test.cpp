/*
 * Drives the status field of a design dialog through its ok, warning and error calls and checks
 * the text, the color, the warning list and the tooltip. The calls share the fixture's state_, so
 * their order within a test is what counts: a first warning is shown as it stands, a second turns
 * the field into a fixed hint with the list in the tooltip, and an error empties the list and
 * shuts out later warnings until the next ok.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_dialog_fixture.h"

namespace {

class DsgDlgStatus : public dsgdlgtest::DialogTest {
protected:
    std::wstring status() const { return text(DSGDLG_STATUS_ID); }
    // Asks the tooltip control which text it holds for the status field. A missing tooltip gives a
    // marker text, so it can't pass for the empty text expected after an error.
    std::wstring tooltipText() const
    {
        if (state_.tooltip == nullptr)
            return L"<none>";
        wchar_t buffer[1000] = L"";
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // Window and control handle together identify the tool; both must match the pair it was
        // registered with, or no text is found.
        tool.hwnd = dlg_;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg_, DSGDLG_STATUS_ID));
        tool.lpszText = buffer;
        SendMessageW(state_.tooltip, TTM_GETTEXTW, 1000, reinterpret_cast<LPARAM>(&tool));
        return buffer;
    }
    int tools() const
    {
        return static_cast<int>(SendMessageW(state_.tooltip, TTM_GETTOOLCOUNT, 0, 0));
    }
};

const wchar_t kFixed[] = L"Warnings - Move mouse cursor over this field to see warnings";

} // namespace

TEST_F(DsgDlgStatus, OneWarningShownThenTheListThenAnErrorThenOkAgain)
{
    dsgdlg_status_ok(dlg_, &state_);
    EXPECT_EQ(status(), L"*OK*");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_OK);
    EXPECT_EQ(state_.warn_state, 0);

    dsgdlg_status_warning(dlg_, L"#Airflow not optimal for cooling", &state_);
    EXPECT_EQ(status(), L"#Airflow not optimal for cooling");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);
    EXPECT_EQ(state_.warn_state, 1);
    EXPECT_EQ(state_.tooltip, nullptr);

    dsgdlg_status_warning(dlg_, L"Second", &state_);
    EXPECT_EQ(status(), kFixed);
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);
    const std::wstring both = L"* #Airflow not optimal for cooling\r\n\r\n* Second";
    EXPECT_EQ(std::wstring(state_.warnings), both);
    ASSERT_NE(state_.tooltip, nullptr);
    EXPECT_EQ(tooltipText(), both);

    dsgdlg_status_warning(dlg_, L"Third", &state_);
    EXPECT_EQ(std::wstring(state_.warnings), both + L"\r\n\r\n* Third");
    EXPECT_EQ(tooltipText(), both + L"\r\n\r\n* Third");
    // Still one tool after the third warning: its text is replaced, the field is not registered
    // again.
    EXPECT_EQ(tools(), 1);

    dsgdlg_status_error(dlg_, L"Water mass flow too small", &state_);
    EXPECT_EQ(status(), L"Water mass flow too small");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
    EXPECT_EQ(state_.warnings[0], L'\0');
    EXPECT_EQ(tooltipText(), L"");
    EXPECT_EQ(state_.warn_state, -1);

    // A warning of the same pass is dropped.
    dsgdlg_status_warning(dlg_, L"Late", &state_);
    dsgdlg_status_add_warning(dlg_, L"Later", &state_);
    EXPECT_EQ(status(), L"Water mass flow too small");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
    EXPECT_EQ(state_.warnings[0], L'\0');

    dsgdlg_status_ok(dlg_, &state_);
    EXPECT_EQ(status(), L"*OK*");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_OK);
    // The next pass starts over with a single warning.
    dsgdlg_status_warning(dlg_, L"Fresh", &state_);
    EXPECT_EQ(status(), L"Fresh");
}

TEST_F(DsgDlgStatus, ManyLongWarningsKeepTheListWithinItsSize)
{
    dsgdlg_status_ok(dlg_, &state_);
    for (int i = 0; i < 40; ++i) {
        wchar_t warning[80];
        // Each warning is 64 characters, 66 with its "* " and 70 with the blank line between
        // entries, so forty would need 2796 characters; the last ones must be left out.
        std::swprintf(warning, 80, L"W%02d: a long warning about the airflow of the devices in the room", i);
        dsgdlg_status_warning(dlg_, warning, &state_);
    }
    const size_t n = std::wcslen(state_.warnings);
    EXPECT_LT(n, static_cast<size_t>(DSGDLG_WARNINGS_SIZE));
    EXPECT_GT(n, 450u);
    EXPECT_EQ(std::wstring(state_.warnings).rfind(L"* W00: ", 0), 0u); // the first ones stay
    EXPECT_NE(std::wstring(state_.warnings).find(L"* W01: "), std::wstring::npos);
    EXPECT_EQ(std::wstring(state_.warnings).find(L"* W39: "), std::wstring::npos);
    EXPECT_EQ(status(), kFixed);
}

TEST_F(DsgDlgStatus, AWarningLongerThanTheRememberedOneIsDropped)
{
    dsgdlg_status_ok(dlg_, &state_);
    // One character too many: SIZE characters leave no room for the terminating null, while SIZE -
    // 1 below just fit.
    const std::wstring tooLong(DSGDLG_REMEMBERED_WARNING_SIZE, L'x');
    dsgdlg_status_warning(dlg_, tooLong.c_str(), &state_);
    EXPECT_EQ(status(), L"*OK*");
    EXPECT_EQ(state_.warn_state, 0);
    dsgdlg_status_warning(dlg_, L"", &state_);
    EXPECT_EQ(status(), L"*OK*");
    const std::wstring longest(DSGDLG_REMEMBERED_WARNING_SIZE - 1, L'y');
    dsgdlg_status_warning(dlg_, longest.c_str(), &state_);
    // The second warning brings up the list, which shows that the first was remembered in full.
    dsgdlg_status_warning(dlg_, L"z", &state_);
    EXPECT_EQ(std::wstring(state_.warnings), L"* " + longest + L"\r\n\r\n* z");
}
