// The project information dialog (193) as the modal harness sees it: a
// label above the text box says what the text is for, and its title names
// it in the language chosen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "ord_textdlg.h"
#include "tav_test_support.h"

namespace {

TEST(OrdTextDialog, ALabelAboveTheTextBoxNamesTheProjectInformation)
{
    RECT label = {}, box = {};
    std::wstring labelText;
    // The harness answers the modal dialog with Cancel, so the call below returns without a user.
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 191);
        // A failed ASSERT leaves only this callback; the test body goes on with box still empty.
        ASSERT_NE(edit, nullptr);
        GetWindowRect(edit, &box);
        // The label is the static control just above the box.
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[16] = L"";
            GetClassNameW(c, cls, 16);
            // There is no break after a match, so the last visible static in z-order supplies both
            // labelText and the rectangle.
            if (_wcsicmp(cls, L"Static") != 0 || !IsWindowVisible(c))
                continue;
            wchar_t text[100] = L"";
            GetWindowTextW(c, text, 100);
            GetWindowRect(c, &label);
            labelText = text;
        }
    });
    wchar_t text[200] = L"Kept";
    // The callback runs inside this call, so the rectangles and label text are filled in before
    // the checks below read them.
    EXPECT_EQ(ord_text_dlg(nullptr, 1721, nullptr, text, 200), -1) << "cancelled";
    EXPECT_STREQ(text, L"Kept");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(labelText, L"Project information:");
    // Both rectangles come from GetWindowRect in screen coordinates, so they compare directly. The
    // two checks after this one require the label and box to overlap horizontally.
    EXPECT_LE(label.bottom, box.top) << "the label stands above the box";
    EXPECT_LT(label.left, box.right);
    EXPECT_GT(label.right, box.left);
}

TEST(OrdTextDialog, TheTitleNamesTheDialogInTheLanguageChosen)
{
    const struct {
        const char* language;
        const wchar_t* title;
    } cases[] = {{"ENGLISH_BR", L" - Project Information"}, {"SUOMI", L" - Projektin tiedot"}};
    const std::wstring folder = tavtest::binPath() + L"\\data\\";
    // Narrowing character by character keeps the path intact only while it is plain ASCII.
    const std::string data(folder.begin(), folder.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
        qlg_set_language(c.language);
        tavtest::ModalUiHarness harness({IDCANCEL});
        wchar_t text[200] = L"";
        ord_text_dlg(nullptr, 1721, nullptr, text, 200);
        // The language goes back to English before the database is released, so the choice does
        // not carry over into the next case or test.
        qlg_set_language("ENGLISH_BR");
        qlg_release();
        ASSERT_EQ(harness.seen().size(), 1u);
        const std::wstring caption = harness.seen()[0].caption;
        // Only the title part is searched for, as the caption may have other text before it.
        EXPECT_NE(caption.find(c.title), std::wstring::npos) << std::string(caption.begin(), caption.end());
    }
}

} // namespace
