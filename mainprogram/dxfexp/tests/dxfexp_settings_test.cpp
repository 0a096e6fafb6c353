// Tests of the DXF export dialogs under the modal-UI harness: the working copy stored on OK and
// dropped on Cancel, the row dialog's "Entire position" that resets and disables the AutoCAD
// choice, and the product dialog's picture against its golden PNG.
#include <windows.h>

#include <gtest/gtest.h>

#include "dxfexp_settings.h"
#include "modal_ui_harness.h"
#include "window_image.h"

namespace {

// SendDlgItemMessageW returns only after the button has handled the click, so a test can read the
// resulting dialog state on its next line.
void click(HWND dialog, int item)
{
    SendDlgItemMessageW(dialog, item, BM_CLICK, 0, 0);
}

// Compares field by field so that a test can check the whole record, including the fields a dialog
// should have left alone.
bool sameSettings(const dxfexp_settings& a, const dxfexp_settings& b)
{
    return a.dialog == b.dialog && a.view == b.view && a.simplified == b.simplified && a.target == b.target &&
           a.scope == b.scope;
}

} // namespace

// Makes the same three changes twice, ended first by Cancel and then by OK, so only the closing
// button can account for the different results.
TEST(DxfexpDialogs, CancelKeepsTheSettingsAndOkStoresThem)
{
    const dxfexp_settings before{320, 2, 1, 0, 0};
    dxfexp_current_settings() = before;
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([](HWND dialog) {
            click(dialog, 114);
            click(dialog, 120);
            click(dialog, 131);
        });
        EXPECT_EQ(IDCANCEL, dxfexp_settings_dialog(nullptr, kDxfexpProductDialog));
        ASSERT_EQ(1u, harness.seen().size());
    }
    EXPECT_TRUE(sameSettings(before, dxfexp_current_settings()));

    tavtest::ModalUiHarness harness({IDOK});
    bool shownAsStored = false;
    harness.setOnShow([&](HWND dialog) {
        // Read before any click: view 2 is button 112, simplified 1 is a checked 120 and target 0
        // is button 130. This also shows that the cancelled changes did not survive into the next
        // dialog.
        shownAsStored = IsDlgButtonChecked(dialog, 112) == BST_CHECKED && IsDlgButtonChecked(dialog, 120) == BST_CHECKED &&
                        IsDlgButtonChecked(dialog, 130) == BST_CHECKED;
        click(dialog, 114);
        click(dialog, 120);
        click(dialog, 131);
    });
    EXPECT_EQ(IDOK, dxfexp_settings_dialog(nullptr, kDxfexpProductDialog));
    EXPECT_TRUE(shownAsStored);
    // From {320, 2, 1, 0, 0}, button 114 gives view 4, the click on 120 turns simplified from 1 to
    // 0, and 131 gives target 1.
    EXPECT_TRUE(sameSettings({320, 4, 0, 1, 0}, dxfexp_current_settings()));
}

TEST(DxfexpDialogs, EntirePositionAlwaysWritesFiles)
{
    // Starts with target 1, the AutoCAD choice, so that its reset to 0 is visible in the result.
    dxfexp_current_settings() = {320, 1, 0, 1, 0};
    tavtest::ModalUiHarness harness({IDOK});
    // Each flag starts at the opposite of its expected value, so the test fails if the callback
    // never runs.
    bool autoCadEnabledBefore = false, autoCadEnabledAfter = true, writeChecked = false;
    harness.setOnShow([&](HWND dialog) {
        autoCadEnabledBefore = IsWindowEnabled(GetDlgItem(dialog, 131)) != FALSE;
        click(dialog, 151);
        autoCadEnabledAfter = IsWindowEnabled(GetDlgItem(dialog, 131)) != FALSE;
        writeChecked = IsDlgButtonChecked(dialog, 130) == BST_CHECKED;
    });
    EXPECT_EQ(IDOK, dxfexp_settings_dialog(nullptr, kDxfexpRowDialog));
    EXPECT_TRUE(autoCadEnabledBefore);
    EXPECT_FALSE(autoCadEnabledAfter);
    EXPECT_TRUE(writeChecked);
    // The row dialog's 322 replaces the stored 320, target falls from 1 to 0 and scope becomes 1,
    // while the view stays.
    EXPECT_TRUE(sameSettings({322, 1, 0, 0, 1}, dxfexp_current_settings()));
}

TEST(DxfexpDialogs, ProductDialogLooksAsItsGoldenPicture)
{
    // The picture shows the stored choices, so they are fixed here instead of being left over from
    // another test.
    dxfexp_current_settings() = {320, 3, 1, 0, 0};
    tavtest::ModalUiHarness harness({IDCANCEL});
    tavtest::Image picture;
    harness.setOnShow([&](HWND dialog) { picture = tavtest::captureClient(dialog); });
    dxfexp_settings_dialog(nullptr, kDxfexpProductDialog);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ("", tavtest::compareWithGolden(picture, L"mainprogram/dxfexp/tests/data/dxfexp_dialog320.png", 40, 0.01));
}
