// The nozzle-chamber beam's dialog on the sample QIK: its position tabs
// (Min, Normal, Boost) with the beam's boost option on and off. The Boost
// position is the boost path at its WUK opening, which every such beam has:
// the option names the boost setting of the flow data, so the tab is
// designed either way, as the engineer view's Boost page shows it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "prepare/tests/dsg_dialog_fixture.h"

namespace {

using dsgdlgtest::DialogDriver;
using dsgpreptest::narrowText;

constexpr int kPositionTab = 324;

class DsgDialogNozzle : public dsgpreptest::DesignDialogTest {
protected:
    static void showPosition(const DialogDriver& d, int position)
    {
        HWND tab = GetDlgItem(d.dlg(), kPositionTab);
        TabCtrl_SetCurSel(tab, position);
        NMHDR header{tab, static_cast<UINT_PTR>(kPositionTab), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(d.dlg(), WM_NOTIFY, static_cast<WPARAM>(kPositionTab), reinterpret_cast<LPARAM>(&header));
    }
    static bool isNumber(const std::wstring& text) { return text.find_first_of(L"0123456789") != std::wstring::npos; }
};

} // namespace

TEST_F(DsgDialogNozzle, TheBoostPositionIsDesignedWithOrWithoutTheBoostOption)
{
    // The airflow of the position 151, the total power 158, the sound 165,
    // the total pressure drop 189 and the boost chamber's pressure 180.
    const int figures[] = {151, 158, 165, 189, 180};
    for (const char* params : {"S=A|L=2400|P=A|D=1200|LD=L2N|BO=Y", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N"}) {
        SCOPED_TRACE(params);
        auto block = pageBlock(118, "QIK/A-2400", params);
        withDialog(block.get(), [&](DialogDriver& d) {
            d.check(120);
            d.set(DSGDLG_AIRFLOW_ID, L"30");
            updateResults(d);
            const std::wstring normal = d.text(151);
            EXPECT_TRUE(isNumber(normal)) << "the Normal position is designed: " << narrowText(normal);
            showPosition(d, 2);
            for (int id : figures)
                EXPECT_TRUE(isNumber(d.text(id))) << id << ": " << narrowText(d.text(id));
            EXPECT_NE(d.text(151), normal) << "the Boost position's own airflow";
            showPosition(d, 1);
            EXPECT_EQ(d.text(151), normal) << "the Normal position again";
            accept(d);
        });
    }
}

// A design by the duct's static pressure: the beam's total airflow (153,
// nozzles and boost path) and the airflow of the position shown (151) are
// the same quantity only in the Boost position; elsewhere 151's label names
// its own part, so two fields with one label never show different figures.
TEST_F(DsgDialogNozzle, TheAirflowOfThePositionSaysWhichAirflowItIs)
{
    struct Case {
        int position;
        const wchar_t* label;
        bool total;
    };
    const Case cases[] = {{0, L"Min airflow:", false}, {1, L"Normal airflow:", false}, {2, L"Total airflow:", true}};
    auto block = pageBlock(118, "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=Y");
    withDialog(block.get(), [&](DialogDriver& d) {
        d.check(121);
        d.set(178, L"80");
        updateResults(d);
        EXPECT_EQ(d.text(104), L"Total airflow:");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            showPosition(d, c.position);
            ASSERT_TRUE(isNumber(d.text(151))) << narrowText(d.status());
            ASSERT_TRUE(isNumber(d.text(153)));
            EXPECT_EQ(d.text(95), c.label);
            EXPECT_EQ(d.text(151) == d.text(153), c.total) << narrowText(d.text(151)) << " / " << narrowText(d.text(153));
        }
        accept(d);
    });
}
