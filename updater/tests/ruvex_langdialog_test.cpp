// Dialog 103: the scope boxes, the language list it draws itself, the
// warning for languages without program data and the limit of a selection.
#include "ruvex_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gwstate.h"
#include "modal_ui_harness.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "window_image.h"

namespace {

// These tests run ruvex_langdialog in the test process against a fresh installation and one
// application section with three languages. SetUp fills the shared state, the section and tav.ini;
// each test then gives a harness the buttons to answer with. The dialog call returns only when the
// dialog has ended, so a callback works on the live window and keeps what it saw in locals, which
// are checked after the call together with the result, selection_ and scope_.
class RuvexLangDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        // The state is one object for the whole process, so values from an earlier test are
        // cleared before the title is set.
        ruvex_state_clear();
        lstrcpyA(ruvex_state()->title, "Arvela Update Manager");
        gwst.caption = ruvex_state()->title;
        install_ = std::make_unique<ruvextest::Installation>();
        app_ = std::make_unique<ruvex_appsection>();
        std::strcpy(app_->section, "TAV");
        std::strcpy(app_->PublicName, "Arvela Tav");
        std::strcpy(app_->Path[0], "tav");
        std::strcpy(app_->iniFile, "tav.ini");
        // Names and marks belong together by position: English is second here and EN second below.
        // The order is unsorted on purpose, as the list is expected to show English, Finnish,
        // Swedish.
        std::strcpy(app_->LanguageSet, "Swedish,English,Finnish");
        std::strcpy(app_->LanguageMark, "SV,EN,FI");
        // Only English is named here, so it is the one language that starts selected and the one
        // the warning leaves out. The path matches Path[0] and iniFile above.
        ASSERT_TRUE(install_->write("tav\\tav.ini", "[SETTINGS]\r\nLanguageSet=English\r\n"));
    }
    static void click(HWND dlg, int id, bool checked)
    {
        // CheckDlgButton changes the box without telling the dialog, so the click notification is
        // sent by hand; without it the OK button would not follow.
        CheckDlgButton(dlg, id, checked ? BST_CHECKED : BST_UNCHECKED);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }
    static void selectAll(HWND dlg)
    {
        // Index -1 means every entry. LB_SETSEL sends no LBN_SELCHANGE either, so that follows by
        // hand.
        SendDlgItemMessageA(dlg, RUVEX_IDC_LANG_LIST, LB_SETSEL, TRUE, -1);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(RUVEX_IDC_LANG_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, RUVEX_IDC_LANG_LIST)));
    }
    std::unique_ptr<ruvextest::Installation> install_;
    std::unique_ptr<ruvex_appsection> app_;
    ruvex_langsel selection_{};
    int scope_ = 0;
};

TEST_F(RuvexLangDialog, StartsWithTheInstalledLanguagesAndLooksRight)
{
    tavtest::Image picture;
    std::string texts;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, RUVEX_IDC_LANG_LIST);
        for (int i = 0; i < 3; ++i) {
            char text[64];
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts += std::string(text) + (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? "+ " : "- ");
        }
        EXPECT_TRUE(IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_PROGRAM));
        // More than 5 entries in the offline folder: its box starts checked.
        EXPECT_TRUE(IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_OFFLINE));
        // Paints the dialog and its children at once, so the picture does not depend on a WM_PAINT
        // still waiting.
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        picture = tavtest::captureClient(dlg);
    });
    // 6 is the first count above the limit of 5; the next test passes 5 and expects the offline
    // box to start clear.
    EXPECT_EQ(ruvex_langdialog(nullptr, app_.get(), 6, &selection_, &scope_), 0);
    EXPECT_EQ(texts, "English+ Finnish- Swedish- ");
    EXPECT_EQ(scope_, RUVEX_SCOPE_PROGRAM | RUVEX_SCOPE_OFFLINE);
    ASSERT_EQ(selection_.count, 1);
    EXPECT_STREQ(selection_.items[0].mark, "EN");
    // English was already in tav.ini, so it is marked as previously present.
    EXPECT_EQ(selection_.items[0].previous, 1);
    EXPECT_EQ(tavtest::compareWithGolden(picture, L"updater/tests/golden/ruvex_languages.png", 40, 0.01), "");
}

TEST_F(RuvexLangDialog, ContinueNeedsABoxAndALanguageAndNewLanguagesNeedProgramData)
{
    // Each flag starts with the opposite of what is expected, so the test fails if the callback
    // never gets to the dialog.
    bool enabledWithoutBoxes = true, enabledAgain = false, stayedOpen = false, offlineChecked = true;
    // The question first (Cancel keeps the dialog), then Continue again with OK.
    tavtest::ModalUiHarness harness({IDCANCEL, IDOK, IDOK});
    harness.setOnShow([&](HWND dlg) {
        // The callback also runs for the warning boxes, which have no language list; they must not
        // get the clicks below.
        if (!GetDlgItem(dlg, RUVEX_IDC_LANG_LIST))
            return;
        offlineChecked = IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_OFFLINE) != 0;
        click(dlg, RUVEX_IDC_LANG_PROGRAM, false);
        click(dlg, RUVEX_IDC_LANG_OFFLINE, false);
        enabledWithoutBoxes = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != FALSE;
        click(dlg, RUVEX_IDC_LANG_OFFLINE, true);
        selectAll(dlg);
        enabledAgain = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != FALSE;
        // This returns only after the warning has been answered with Cancel, so the next line sees
        // whether the dialog outlived it.
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
        stayedOpen = IsWindow(dlg) != FALSE;
    });
    EXPECT_EQ(ruvex_langdialog(nullptr, app_.get(), 5, &selection_, &scope_), 2);
    EXPECT_FALSE(offlineChecked);
    EXPECT_FALSE(enabledWithoutBoxes);
    EXPECT_TRUE(enabledAgain);
    EXPECT_TRUE(stayedOpen);
    // The first warning opens from inside the dialog's callback and is recorded before the dialog:
    // 0 is that warning, 1 the dialog, 2 the warning of the second Continue.
    ASSERT_EQ(harness.seen().size(), 3u);
    const std::wstring warning = L"Warning: All selected languages don't have program data.\r\nYou can't select these "
                                 L"languages in TAV!\r\n\r\nIllegal languages: Finnish, Swedish";
    EXPECT_EQ(harness.seen()[0].text, warning);
    EXPECT_EQ(harness.seen()[2].text, warning);
    EXPECT_EQ(scope_, RUVEX_SCOPE_OFFLINE);
    // The languages named in the warning stay selected after OK, beside English.
    EXPECT_EQ(selection_.count, 3);
}

TEST_F(RuvexLangDialog, MoreThanFiftyLanguagesAreRefusedNotCut)
{
    std::string names, marks;
    // Builds Lang0 to Lang59 with marks L0 to L59, ten more than may be selected.
    for (int i = 0; i < 60; ++i) {
        names += (i ? "," : "") + std::string("Lang") + std::to_string(i);
        marks += (i ? "," : "") + std::string("L") + std::to_string(i);
    }
    std::strcpy(app_->LanguageSet, names.c_str());
    std::strcpy(app_->LanguageMark, marks.c_str());
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        if (!GetDlgItem(dlg, RUVEX_IDC_LANG_LIST))
            return;
        selectAll(dlg);
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    // OK closes the limit message and Cancel then ends the dialog, which gives 1. The count stays
    // 0 rather than 50, so no shortened selection comes back.
    EXPECT_EQ(ruvex_langdialog(nullptr, app_.get(), 0, &selection_, &scope_), 1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"At most 50 languages can be updated at once.");
    EXPECT_EQ(selection_.count, 0);
}

TEST_F(RuvexLangDialog, UnreadableSettingsFileShowsNoDialog)
{
    // Removes the file SetUp wrote. The harness's answer stays unused, because the call must fail
    // before it opens a window.
    DeleteFileA(install_->path("tav\\tav.ini").c_str());
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(ruvex_langdialog(nullptr, app_.get(), 0, &selection_, &scope_), -1);
    EXPECT_TRUE(harness.seen().empty());
}

} // namespace
