// A design a user typed and accepted in a design dialog stays the design,
// seen through the program's windows: the method page shows it, the
// dialog opened again shows it, and the row added to the project and the
// file saved with it hold it.
#include "e2e_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

using e2e::resultTable;
using e2e::retype;

// The design dialogs' "Update results" and their status line.
const int kUpdateResults = 203, kStatus = 168;
// The radiant panel dialog 209: the water temperatures typed, and the total
// power, the water mass flow, the water pressure drop and the outlet water
// it shows.
namespace panel {
const int kInlet = 103, kOutlet = 107, kOutletGiven = 321;
const int kPower = 158, kMassFlow = 164, kPressureDrop = 166, kOutletResult = 167;
} // namespace panel
// The mixing dialog 206 of a grille: the airflow typed, the total pressure
// and the sound it shows.
namespace grille {
const int kAirflow = 101, kPressure = 164, kSound = 165;
} // namespace grille
// The beam dialog 201 as a damper's design dialog: the airflow and the
// supply air typed, and the total airflow and the airflow per device it
// shows.
namespace damper {
const int kAirflow = 101, kSupply = 102, kTotal = 151, kPerDevice = 160;
// Its operating point: the total pressure drop, the opening and the sound.
const int kPressureDrop = 156, kOpening = 157, kSound = 165;
// The beam's water, nozzle airflow and boost, which a damper has not.
const int kBeamOnly[] = {103, 107, 105, 171, 177, 405};
} // namespace damper
// A design dialog's layout items: the location, the columns and rows, the
// plan they draw; and the beam dialog's room width.
namespace kept_layout {
const int kLocation = 173, kColumns = 174, kRows = 175, kPlan = 202, kRoomWidth = 506;
} // namespace kept_layout
// A part of a page: empty when the page is smaller.
tavtest::Image part(const tavtest::Image& page, int left, int top, int width, int height)
{
    tavtest::Image cut;
    if (page.width < left + width || page.height < top + height)
        return cut;
    cut.width = width;
    cut.height = height;
    for (int y = top; y < top + height; ++y) {
        const auto row = page.pixels.begin() + static_cast<long>(y) * page.width + left;
        cut.pixels.insert(cut.pixels.end(), row, row + width);
    }
    return cut;
}
// The values of the page's total pressure drop and its two sound levels:
// their rows of the result table's right column.
tavtest::Image pressureAndSound(const tavtest::Image& page)
{
    return part(page, 440, 100, 160, 48);
}
// The velocity list's temperature differences and throws, one cell a
// velocity.
tavtest::Image throwsOfTheList(const tavtest::Image& page)
{
    return part(page, 112, 196, 488, 32);
}

class DesignKeptTest : public e2e::E2eTest {
protected:
    // The texts of a dialog's items.
    static std::vector<std::wstring> texts(HWND dialog, const std::vector<int>& ids)
    {
        std::vector<std::wstring> shown;
        for (int id : ids)
            shown.push_back(progrun::windowText(GetDlgItem(dialog, id)));
        return shown;
    }
    // "Update results" of a dialog whose fields have been typed into: the
    // result item shows a value (typing clears it to "-" or nothing). A
    // busy machine may have let the dialog's edit timer show the same
    // results before the click.
    static void updateResults(HWND dialog, int result)
    {
        HWND item = GetDlgItem(dialog, result);
        const auto shown = [item] {
            const std::wstring text = progrun::windowText(item);
            return !text.empty() && text != L"-";
        };
        ASSERT_TRUE(e2e::clickUntil(dialog, kUpdateResults, shown))
            << "the results of the values typed; item " << result << " shows "
            << progrun::narrow(progrun::windowText(item)) << "; the status says "
            << progrun::narrow(progrun::windowText(GetDlgItem(dialog, kStatus)));
    }
    void endDialog(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog stays";
        progrun::waitIdle(main_);
    }
    // What a design dialog shows of its layout.
    struct ShownLayout {
        std::vector<std::wstring> items; // location, columns, rows
        bool rowsEnabled = false;
        tavtest::Image plan;
    };
    ShownLayout shownLayout(HWND dialog, const wchar_t* step)
    {
        progrun::waitIdle(dialog);
        ShownLayout shown;
        shown.items = texts(dialog, {kept_layout::kLocation, kept_layout::kColumns, kept_layout::kRows});
        shown.rowsEnabled = IsWindowEnabled(GetDlgItem(dialog, kept_layout::kRows)) != FALSE;
        shoot(dialog, step);
        shown.plan = tavtest::captureWindow(GetDlgItem(dialog, kept_layout::kPlan));
        return shown;
    }
    // The layout the design dialog of the product view's first method
    // shows; the dialog cancelled.
    ShownLayout layoutOfTheDialog(const wchar_t* step)
    {
        HWND dialog = openDesignDialog();
        EXPECT_NE(dialog, nullptr) << "the design dialog";
        if (!dialog)
            return {};
        const ShownLayout shown = shownLayout(dialog, step);
        endDialog(dialog, IDCANCEL);
        return shown;
    }
    static void expectSameLayout(const ShownLayout& again, const ShownLayout& left, const char* product)
    {
        SCOPED_TRACE(product);
        EXPECT_EQ(again.items, left.items);
        EXPECT_EQ(again.rowsEnabled, left.rowsEnabled);
        ASSERT_FALSE(left.plan.empty());
        EXPECT_EQ(tavtest::differingPixels(again.plan, left.plan, 0), 0) << "the location plan";
    }
    // The design method's dialog opened, its items read, cancelled.
    std::vector<std::wstring> shownByTheDialog(const std::vector<int>& ids, const wchar_t* step)
    {
        HWND dialog = openDesignDialog();
        EXPECT_NE(dialog, nullptr) << "the design dialog";
        if (!dialog)
            return {};
        shoot(dialog, step);
        const std::vector<std::wstring> shown = texts(dialog, ids);
        endDialog(dialog, IDCANCEL);
        return shown;
    }
    // "Add to project...", File > Save as, File > Open of the saved file,
    // then "Show product data" of the row and its first design method: the
    // row's design read back from the file.
    void throughTheSavedRow(const wchar_t* name, const wchar_t* step)
    {
        const std::wstring questions = addToProject();
        EXPECT_EQ(questions, L"") << progrun::narrow(questions);
        ASSERT_NO_FATAL_FAILURE(saveAs(name));
        ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.file(name)));
        HWND orders = showOrderList();
        ASSERT_NE(orders, nullptr) << "the order list window";
        ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
        shoot(main_, step);
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    }
};

} // namespace

// ZOK 600 (water only, dialog 209): the outlet and inlet water typed and
// accepted are the design of the method page, of the dialog opened again,
// of the row added after it and of the file saved with the row.
TEST_F(DesignKeptTest, PanelWaterTemperaturesAreKept)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"zok", L"dk_found_zok", L"ZOK-300-1200  TY=ST", 2));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, L"600"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    const tavtest::Image first = resultTable(page(L"dk_zok_page_first"));
    ASSERT_FALSE(first.empty());

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the panel design dialog";
    // The water given by its temperatures: the outlet typed, the mass flow
    // the result.
    ASSERT_TRUE(e2e::clickUntil(dialog, panel::kOutletGiven, [dialog] {
        return IsDlgButtonChecked(dialog, panel::kOutletGiven) == BST_CHECKED;
    }));
    ASSERT_NO_FATAL_FAILURE(retype(dialog, panel::kOutlet, L"15.0"));
    ASSERT_NO_FATAL_FAILURE(retype(dialog, panel::kInlet, L"14.0"));
    shoot(dialog, L"dk_zok_typed");
    ASSERT_NO_FATAL_FAILURE(updateResults(dialog, panel::kMassFlow));
    const std::vector<int> shown = {panel::kInlet, panel::kOutlet, panel::kPower, panel::kMassFlow,
                                    panel::kPressureDrop, panel::kOutletResult};
    const std::vector<std::wstring> designed = texts(dialog, shown);
    EXPECT_EQ(designed[1], L"15.0");
    shoot(dialog, L"dk_zok_designed");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));

    const tavtest::Image after = resultTable(page(L"dk_zok_page_designed"));
    EXPECT_NE(tavtest::differingPixels(after, first, 0), 0) << "the method page shows the design as it was";
    EXPECT_EQ(shownByTheDialog(shown, L"dk_zok_dialog_again"), designed);

    ASSERT_NO_FATAL_FAILURE(throughTheSavedRow(L"DK_ZOK.TAV", L"dk_zok_row_shown"));
    EXPECT_EQ(shownByTheDialog(shown, L"dk_zok_row_dialog"), designed);
    closeProgram();
}

// VEQ 400 on its supply-air method (dialog 206): the method page shows the
// total pressure, the sound and the jet of the airflow the dialog was
// given, after OK and again after the row went through the saved file.
TEST_F(DesignKeptTest, GrillePageShowsTheDialogsDesign)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"veq", L"dk_found_veq", L"VEQ-200-100", 2));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, L"400"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    const tavtest::Image first = page(L"dk_veq_page_first");

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the grille's design dialog";
    ASSERT_NO_FATAL_FAILURE(retype(dialog, grille::kAirflow, L"80"));
    ASSERT_NO_FATAL_FAILURE(updateResults(dialog, grille::kPressure));
    const std::vector<int> shown = {grille::kAirflow, grille::kPressure, grille::kSound};
    const std::vector<std::wstring> designed = texts(dialog, shown);
    EXPECT_EQ(designed, (std::vector<std::wstring>{L"80", L"28", L"32"}));
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));

    // The golden page shows "Total pressure drop: 28 Pa" and the sound level
    // of 32 dB(A); the sample grille has no outlet data for a jet, so its
    // velocity list shows "-" for each throw and its temperature difference.
    const tavtest::Image designedPage = resultTable(page(L"dk_veq_page_designed", first));
    EXPECT_EQ(compareWithGolden(designedPage, L"mainprogram/tests/data/e2e_grille_page.png"), "");
    // The page before the dialog had "-" in these rows; the golden's values
    // are held to the pixel.
    const tavtest::Image golden =
        tavtest::loadPng(tavtest::sourcePath(L"mainprogram/tests/data/e2e_grille_page.png"));
    const tavtest::Image values = pressureAndSound(designedPage);
    ASSERT_FALSE(values.empty());
    EXPECT_NE(tavtest::differingPixels(values, pressureAndSound(first), 0), 0) << "no pressure or sound shown";
    EXPECT_EQ(tavtest::differingPixels(values, pressureAndSound(golden), 40), 0);
    // A jet never simulated has no throw: the list shows the golden's "-",
    // not a jet of 0.0 m.
    const tavtest::Image throws = throwsOfTheList(designedPage);
    ASSERT_FALSE(throws.empty());
    EXPECT_EQ(tavtest::differingPixels(throws, throwsOfTheList(golden), 40), 0);
    EXPECT_EQ(shownByTheDialog(shown, L"dk_veq_dialog_again"), designed);

    ASSERT_NO_FATAL_FAILURE(throughTheSavedRow(L"DK_VEQ.TAV", L"dk_veq_row_shown"));
    const tavtest::Image reopened = resultTable(page(L"dk_veq_page_reopened"));
    EXPECT_EQ(tavtest::differingPixels(reopened, designedPage, 0), 0) << "the saved row's page";
    EXPECT_EQ(shownByTheDialog(shown, L"dk_veq_row_dialog"), designed);
    closeProgram();
}

// QUM on "Design damper" (an airflow device in the beam dialog): the page
// asks for an airflow first; the dialog takes one within the damper's range
// and the supply air, and the design accepted is the dialog's when it opens
// again and after the row went through the saved file.
TEST_F(DesignKeptTest, DamperAirflowIsKept)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"qum", L"dk_found_qum", L"QUM-", 2));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    page(L"dk_qum_page_first");

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the damper's design dialog";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, damper::kAirflow))) << "the damper takes an airflow";
    ASSERT_NO_FATAL_FAILURE(retype(dialog, damper::kAirflow, L"60"));
    ASSERT_NO_FATAL_FAILURE(retype(dialog, damper::kSupply, L"18.0"));
    ASSERT_NO_FATAL_FAILURE(updateResults(dialog, damper::kTotal));
    const std::vector<int> shown = {damper::kAirflow, damper::kSupply, damper::kTotal, damper::kPerDevice};
    const std::vector<std::wstring> designed = texts(dialog, shown);
    EXPECT_EQ(designed, (std::vector<std::wstring>{L"60", L"18.0", L"60", L"60"}));
    shoot(dialog, L"dk_qum_designed");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    EXPECT_EQ(shownByTheDialog(shown, L"dk_qum_dialog_again"), designed);

    ASSERT_NO_FATAL_FAILURE(throughTheSavedRow(L"DK_QUM.TAV", L"dk_qum_row_shown"));
    EXPECT_EQ(shownByTheDialog(shown, L"dk_qum_row_dialog"), designed);
    closeProgram();
}

// QUM 600 x 300 found and designed as a user does: the dialog starts from
// the supply air of every device, shows none of the beam's water, nozzle or
// boost items, and at the airflow typed shows the damper's operating point:
// fully open (its table's last position, 7.5 Pa at 5 m/s through the free
// opening of 590 x 290 mm), the pressure drop that point gives by the
// airflow's square, the opening and the sound.
TEST_F(DesignKeptTest, DamperDialogShowsItsOperatingPoint)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"qum", L"dk_found_qum_point", L"QUM-", 2));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, L"600"));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"300"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    page(L"dk_qum_point_page");

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the damper's design dialog";
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, damper::kSupply)), L"18.0");
    for (int id : damper::kBeamOnly) {
        HWND item = GetDlgItem(dialog, id);
        EXPECT_FALSE(item != nullptr && IsWindowVisible(item)) << "beam item " << id;
    }
    ASSERT_NO_FATAL_FAILURE(retype(dialog, damper::kAirflow, L"300"));
    ASSERT_NO_FATAL_FAILURE(updateResults(dialog, damper::kPressureDrop));
    shoot(dialog, L"dk_qum_point");
    const double velocity = 0.300 / (0.590 * 0.290);
    const double drop = 7.5 * (velocity / 5.0) * (velocity / 5.0);
    const std::wstring shownDrop = progrun::windowText(GetDlgItem(dialog, damper::kPressureDrop));
    EXPECT_EQ(std::wcstod(shownDrop.c_str(), nullptr), std::round(drop)) << progrun::narrow(shownDrop);
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, damper::kOpening)), L"100.0");
    const std::wstring sound = progrun::windowText(GetDlgItem(dialog, damper::kSound));
    EXPECT_NE(sound.find_first_of(L"0123456789"), std::wstring::npos) << progrun::narrow(sound);
    const tavtest::Image first = page(L"dk_qum_point_page_before");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    page(L"dk_qum_point_page_designed", first);
    closeProgram();
}

// A quotation of a radiant panel as designed and a beam set in two columns
// in a room made 2 m narrow, where one row of beams fits: saved and opened
// again, each row's design dialog shows its layout as it was left, the
// panel's plan drawn as before (not turned by the beam's outlet data read
// after it) and the beam's Rows as fixed as before OK.
TEST_F(DesignKeptTest, LayoutsAreKeptThroughTheSavedQuotation)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"zok", L"dk_found_zok_layout", L"ZOK-300-1200  TY=ST", 2));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the panel design dialog";
    const ShownLayout panel = shownLayout(dialog, L"dk_zok_layout_left");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    EXPECT_EQ(addToProject(), L"");

    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"qok"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"dk_found_qok_layout", L"QOK/", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    ASSERT_NO_FATAL_FAILURE(retype(dialog, kept_layout::kRoomWidth, L"2.0"));
    HWND columns = GetDlgItem(dialog, kept_layout::kColumns);
    SendMessageW(columns, CB_SETCURSEL, 1, 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kept_layout::kColumns, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(columns));
    progrun::waitIdle(dialog);
    // The beam's airflow of 23 l/s shared by the two.
    PostMessageW(GetDlgItem(dialog, kUpdateResults), BM_CLICK, 0, 0);
    HWND perDevice = GetDlgItem(dialog, damper::kPerDevice);
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(perDevice) == L"12"; }, e2e::kStepWait))
        << progrun::narrow(progrun::windowText(perDevice));
    const ShownLayout beam = shownLayout(dialog, L"dk_qok_layout_left");
    EXPECT_EQ(beam.items[1], L"2");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    EXPECT_EQ(addToProject(), L"");

    ASSERT_NO_FATAL_FAILURE(saveAs(L"DK_LAYOUT.TAV"));
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.file(L"DK_LAYOUT.TAV")));
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    expectSameLayout(layoutOfTheDialog(L"dk_zok_layout_again"), panel, "ZOK");
    orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 1));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    expectSameLayout(layoutOfTheDialog(L"dk_qok_layout_again"), beam, "QOK");
    closeProgram();
}
