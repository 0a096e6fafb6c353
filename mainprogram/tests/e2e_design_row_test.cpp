// A design accepted in its dialog is the design of the row it goes into,
// seen through the program's windows: the row "Add to project..." makes
// and the row "Update to project..." writes again hold the design the
// dialog showed, as the engineer view's "Edit cooling design data..."
// opens it on the view's row.
#include "e2e_engineer_view.h"

#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

// The beam dialog 201: the supply air typed; the air, water and total
// power, the sound, the water pressure drop and the outlet water it shows.
const int kBeamSupply = 102, kBeamUpdate = 203, kBeamStatus = 168;
const std::vector<int> kBeamShown = {kBeamSupply, 156, 157, 158, 165, 166, 167};

class DesignRowTest : public e2e::EngineerViewTest {
protected:
    // The method page's dialog: the supply air typed, "Update results"
    // (the total power shows a value), the dialog's items read, OK.
    std::vector<std::wstring> designed(const wchar_t* supply, const wchar_t* step)
    {
        HWND dialog = openDesignDialog();
        EXPECT_NE(dialog, nullptr) << "the design dialog";
        if (!dialog)
            return {};
        e2e::retype(dialog, kBeamSupply, supply);
        HWND total = GetDlgItem(dialog, 158);
        EXPECT_TRUE(e2e::clickUntil(dialog, kBeamUpdate, [total] {
            const std::wstring text = progrun::windowText(total);
            return !text.empty() && text != L"-";
        })) << "the results of the supply air typed; the total power shows "
            << progrun::narrow(progrun::windowText(total)) << "; the status says "
            << progrun::narrow(progrun::windowText(GetDlgItem(dialog, kBeamStatus)));
        shoot(dialog, step);
        const std::vector<std::wstring> shown = texts(dialog);
        closeDialog(dialog, IDOK);
        return shown;
    }
    // The engineer view's row: "Edit cooling design data..." of its pop-up,
    // the dialog's items read, cancelled.
    std::vector<std::wstring> inTheEngineerView(const wchar_t* step)
    {
        EXPECT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
        EXPECT_TRUE(rowPopupItem(e2e::kEngineerCode, e2e::kEditCooling)) << "Edit cooling design data...";
        HWND dialog = waitForDialog(e2e::kStepWait);
        EXPECT_NE(dialog, nullptr) << "the row's design dialog";
        if (!dialog)
            return {};
        progrun::waitIdle(dialog);
        shoot(dialog, step);
        const std::vector<std::wstring> shown = texts(dialog);
        closeDialog(dialog, IDCANCEL);
        return shown;
    }
    static std::vector<std::wstring> texts(HWND dialog)
    {
        std::vector<std::wstring> shown;
        for (int id : kBeamShown)
            shown.push_back(progrun::windowText(GetDlgItem(dialog, id)));
        return shown;
    }
    void closeDialog(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog stays";
        progrun::waitIdle(main_);
    }
};

} // namespace

// JEN's cooling design with the supply air 16.0 °C goes into the new row
// P1.1: the row shown again in the product view opens on it. Designed
// there with 17.0 °C, "Update to project..." writes it into the same row,
// and the engineer view's row opens on that design, results and all.
TEST_F(DesignRowTest, TheBeamRowAddedAndUpdatedHoldsTheDialogsDesign)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"dr_found_jen", L"JEN/A-100-1200", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    const std::vector<std::wstring> added = designed(L"16.0", L"dr_jen_designed");
    ASSERT_EQ(added.size(), kBeamShown.size());
    EXPECT_EQ(added[0], L"16.0");
    EXPECT_EQ(addToProject(), L"");

    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the row's design dialog";
    shoot(dialog, L"dr_jen_row_shown");
    EXPECT_EQ(texts(dialog), added) << "the row added";
    closeDialog(dialog, IDCANCEL);

    const std::vector<std::wstring> updated = designed(L"17.0", L"dr_jen_designed_again");
    ASSERT_EQ(updated.size(), kBeamShown.size());
    EXPECT_EQ(updated[0], L"17.0");
    EXPECT_NE(updated[1], added[1]) << "the air power of the warmer supply air";
    EXPECT_EQ(addToProject(true), L"");
    EXPECT_EQ(inTheEngineerView(L"dr_jen_engineer_updated"), updated);
    closeProgramUnsaved();
}
