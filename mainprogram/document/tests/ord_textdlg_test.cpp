// The project information dialog (193) as the modal harness sees it: a
// label above the text box says what the text is for.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "modal_ui_harness.h"
#include "ord_textdlg.h"

namespace {

TEST(OrdTextDialog, ALabelAboveTheTextBoxNamesTheProjectInformation)
{
    RECT label = {}, box = {};
    std::wstring labelText;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 191);
        ASSERT_NE(edit, nullptr);
        GetWindowRect(edit, &box);
        // The label is the static control just above the box.
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[16] = L"";
            GetClassNameW(c, cls, 16);
            if (_wcsicmp(cls, L"Static") != 0 || !IsWindowVisible(c))
                continue;
            wchar_t text[100] = L"";
            GetWindowTextW(c, text, 100);
            GetWindowRect(c, &label);
            labelText = text;
        }
    });
    wchar_t text[200] = L"Kept";
    EXPECT_EQ(ord_text_dlg(nullptr, 1721, nullptr, text, 200), -1) << "cancelled";
    EXPECT_STREQ(text, L"Kept");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(labelText, L"Project information:");
    EXPECT_LE(label.bottom, box.top) << "the label stands above the box";
    EXPECT_LT(label.left, box.right);
    EXPECT_GT(label.right, box.left);
}

} // namespace
