/*
 * Drives the unit-selection dialogs as a user would and checks what they show, refuse and look
 * like. Each dialog test queues a step on a DialogDriver before calling unitsel_dialog_open,
 * because that call blocks in a modal dialog. The step fills the controls, clicks search and
 * copies what it needs into locals while the window exists, then cancels so that the call can
 * return. The airflow formulas are checked directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/tests/dsgdlg_driver.h"
#include "tools/tools_ids.h"
#include "tools/unitsel_dialogs.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

class UnitSelection : public ::testing::Test {
protected:
    // The expected numbers, such as 1500 and 1472, are in l/s and the entered velocities in m/s,
    // so the unit system is fixed before each test.
    void SetUp() override { unit_set_system("SI"); }
};

// Looks for the text as a part of what each seen window said, so a title or other words around it
// do not matter.
bool sawText(const dsgdlgtest::DialogDriver& d, const wchar_t* text)
{
    for (const auto& seen : d.seen())
        if (seen.text.find(text) != std::wstring::npos)
            return true;
    return false;
}

} // namespace

TEST_F(UnitSelection, AirflowFormulas)
{
    // 10 persons x 1.5 / level 10 x 1000 = 1500.
    EXPECT_FLOAT_EQ(unitsel_cleanroom_airflow(10, 1.5f, 10), 1500.0f);
    EXPECT_FLOAT_EQ(unitsel_cleanroom_airflow(4, 2.0f, 100), 80.0f);
    bool ok = false;
    // 2.4 x 2.4 m: inner 1.6 x 1.6 = 2.56 m², outer 5.76 - 2.56 = 3.2 m².
    EXPECT_NEAR(unitsel_area_airflow("2400x2400", 0.3f, 0.2f, &ok), 3.2 * 300 + 2.56 * 200, 0.01);
    EXPECT_TRUE(ok);
    // In turn: no separator, nothing before it, nothing after it, and no text at all.
    for (const char* bad : {"2400", "x2400", "2400x", ""}) {
        EXPECT_EQ(unitsel_area_airflow(bad, 0.3f, 0.2f, &ok), 0.0f) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST_F(UnitSelection, OtherProductsAreRefused)
{
    dsgdlgtest::DialogDriver d;
    // The product is refused before a dialog is created, so no step is queued here; the message
    // alone reaches the driver.
    EXPECT_EQ(unitsel_dialog_open(nullptr, "QAB-100"), -1);
    EXPECT_TRUE(sawText(d, L"Function isn't supported with current product!"));
}

TEST_F(UnitSelection, CleanroomChecksPersonsThenShowsTheAirflow)
{
    struct Case {
        const wchar_t* persons;
        bool accepted;
    };
    // The accepted range is 1 to 50: 0 and 51 lie just outside it, 10 inside.
    const Case cases[] = {{L"0", false}, {L"51", false}, {L"10", true}};
    for (const Case& c : cases) {
        dsgdlgtest::DialogDriver d;
        bool focusOnPersons = false;
        std::wstring airflow;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(dd.comboCount(IDC_UNITSEL_COMBO), 3);
            dd.select(IDC_UNITSEL_COMBO, 1); // 10 CFU/s
            dd.set(IDC_UNITSEL_EDIT1, c.persons);
            dd.set(IDC_UNITSEL_EDIT2, L"1.5");
            dd.click(IDC_UNITSEL_SEARCH);
            // Focus can be asked for only while the dialog is open, hence the copy into a local of
            // the test.
            focusOnPersons = dd.focus() == GetDlgItem(dd.dlg(), IDC_UNITSEL_EDIT1);
            airflow = dd.text(IDC_UNITSEL_AIRFLOW);
            dd.cancel();
        });
        EXPECT_EQ(unitsel_dialog_open(nullptr, "JIQ/I-1200-1200"), 0);
        if (c.accepted) {
            EXPECT_NE(airflow.find(L"1500"), std::wstring::npos) << airflow;
        } else {
            EXPECT_TRUE(focusOnPersons) << c.persons;
            EXPECT_GE(d.seen().size(), 2u) << "the range message and the dialog";
        }
    }
}

TEST_F(UnitSelection, AreaDialogOffersTheSizesOfTheUnit)
{
    struct Case {
        const char* code;
        int count;
        const wchar_t* first;
    };
    // WAQ is not offered 2400x1800, so it has one size fewer and starts with 2400x2400.
    const Case cases[] = {{"MAK", 5, L"2400x1800"}, {"WAQ", 4, L"2400x2400"}};
    for (const Case& c : cases) {
        dsgdlgtest::DialogDriver d;
        std::wstring airflow;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(dd.comboCount(IDC_UNITSEL_COMBO), c.count);
            EXPECT_EQ(dd.comboText(IDC_UNITSEL_COMBO, 0), c.first);
            // 5 - 4 = 1 for MAK and 4 - 4 = 0 for WAQ: the same size at different positions, so
            // both expect the same airflow.
            dd.select(IDC_UNITSEL_COMBO, c.count - 4); // 2400x2400
            dd.set(IDC_UNITSEL_EDIT1, L"0.3");
            dd.set(IDC_UNITSEL_EDIT2, L"0.2");
            dd.click(IDC_UNITSEL_SEARCH);
            airflow = dd.text(IDC_UNITSEL_AIRFLOW);
            dd.cancel();
        });
        EXPECT_EQ(unitsel_dialog_open(nullptr, c.code), 0);
        EXPECT_NE(airflow.find(L"1472"), std::wstring::npos) << airflow; // 960 + 512
    }
}

TEST_F(UnitSelection, AreaVelocityOutOfRangeIsToldWithItsNameAndTakesTheFocus)
{
    dsgdlgtest::DialogDriver d;
    bool focusOnInner = false;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        dd.set(IDC_UNITSEL_EDIT1, L"0.3");
        // The outer velocity is valid, so the check gets as far as the inner one, where 1200
        // exceeds 999.9.
        dd.set(IDC_UNITSEL_EDIT2, L"1200");
        dd.click(IDC_UNITSEL_SEARCH);
        focusOnInner = dd.focus() == GetDlgItem(dd.dlg(), IDC_UNITSEL_EDIT2);
        dd.cancel();
    });
    EXPECT_EQ(unitsel_dialog_open(nullptr, "MAK"), 0);
    EXPECT_TRUE(focusOnInner);
    // A fatal check, since the next line reads element 0.
    ASSERT_EQ(d.seen().size(), 2u) << "the message, then the dialog";
    EXPECT_EQ(d.seen()[0].text, L"Face velocity: Inner zone 0.00 ... 999.90 m/s");
}

TEST_F(UnitSelection, Pictures)
{
    struct Case {
        const char* code;
        const wchar_t* golden;
    };
    const Case cases[] = {{"JIQ/I-1200-1200", L"design/tests/data/unitsel_jiq_dialog.png"},
                          {"MAK", L"design/tests/data/unitsel_area_dialog.png"}};
    for (const Case& c : cases) {
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            // Item 1 is 10 CFU/s in one dialog and 2400x2400 in the other; the two entries below
            // are in range for both.
            dd.select(IDC_UNITSEL_COMBO, 1);
            dd.set(IDC_UNITSEL_EDIT1, L"10");
            dd.set(IDC_UNITSEL_EDIT2, L"1.5");
            dd.click(IDC_UNITSEL_SEARCH);
            SetWindowPos(dd.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
            // With the focus on a button, no edit shows a caret in the picture.
            SetFocus(GetDlgItem(dd.dlg(), IDCANCEL));
            // RDW_UPDATENOW paints before the call returns, so the capture does not depend on
            // later paint messages.
            RedrawWindow(dd.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            const tavtest::Image image = tavtest::captureClient(dd.dlg());
            ASSERT_FALSE(image.empty());
            const std::string difference = tavtest::compareWithGolden(image, c.golden, 48, 0.005);
            EXPECT_TRUE(difference.empty()) << difference;
            dd.cancel();
        });
        EXPECT_EQ(unitsel_dialog_open(nullptr, c.code), 0);
    }
}
