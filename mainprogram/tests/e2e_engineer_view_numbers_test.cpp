// The figures of a beam row of the engineer view after its commands, held
// against the beam's design dialog: the sample quotation's office 101 made
// 7 m long and its cooling airflow optimised from the row's pop-up.
#include "e2e_engineer_view.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "air_water_oracle.h"
#include "tav_test_support.h"

namespace {

// The beam design dialog's airflow edit and its air and water power of all
// the room's beams; the one-value edit dialog's edit and label; the
// optimisation's airflow choice.
const int kAirflowEdit = 101, kAirPower = 156, kWaterPower = 157;
const int kEditValueId = 101, kEditLabelId = 60;
const int kOptimiseAirflow = 162;
// The L cell of the first row of the view's right list, whose first columns
// are the room's width, length and height.
const POINT kEngineerLength = {105, 60};

class EngineerViewNumbersTest : public e2e::EngineerViewTest {
protected:
    // The chosen rows' cells by their column's short header, Export > Export
    // to clipboard as a user copies them; the first column of a header (the
    // cooling one where heating has its own) wins.
    std::map<std::wstring, std::wstring> exportedRow()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        EXPECT_TRUE(buttonPopupItem(e2e::kEngineerExportId, 0)) << "Export > Export to clipboard";
        EXPECT_NE(answer(e2e::kStepWait, IDOK), L"") << "the rows copied";
        std::wstring text;
        if (progrun::waitFor([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }, e2e::kStepWait) &&
            OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = chars;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        std::vector<std::vector<std::wstring>> lines;
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find(L"\r\n", start), text.size());
            std::vector<std::wstring> cells;
            const std::wstring line = text.substr(start, end - start);
            for (size_t at = 0; at <= line.size();) {
                const size_t tab = std::min(line.find(L'\t', at), line.size());
                cells.push_back(line.substr(at, tab - at));
                at = tab + 1;
            }
            lines.push_back(cells);
            start = end + 2;
        }
        std::map<std::wstring, std::wstring> row;
        if (lines.size() < 3)
            return row;
        for (size_t c = 0; c < lines[1].size() && c < lines[2].size(); ++c)
            row.emplace(lines[1][c], lines[2][c]);
        return row;
    }
    static double number(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }
    static double itemNumber(HWND dialog, int id) { return number(progrun::windowText(GetDlgItem(dialog, id))); }
};

// Office 101 made 7 m long ("L" of the room), then "Optimize cooling..."
// with the airflow: the row shows the airflow, air power and water power
// that "Edit cooling design data..." shows for the beams, together they
// meet the room's 1200 W, and the air and the water carry them: 18 degC
// air into the 24 degC, 50 % room, and the row's water warmed from its
// inlet to its outlet (shown to 0.1 K).
TEST_F(EngineerViewNumbersTest, OptimisedCoolingAirflowShowsWhatTheDesignDialogShows)
{
    using namespace e2e;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the beam row is not chosen";

    HWND right = engineerList(true);
    ASSERT_NE(right, nullptr);
    click(right, kEngineerLength, true);
    HWND edit = waitForDialog(kStepWait);
    ASSERT_NE(edit, nullptr) << "the L cell's edit dialog";
    progrun::waitIdle(edit);
    EXPECT_EQ(progrun::windowText(GetDlgItem(edit, kEditLabelId)), L"Room length");
    SendMessageW(GetDlgItem(edit, kEditValueId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"7.0"));
    PostMessageW(edit, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(edit); }, kStepWait)) << "OK closes it";
    progrun::waitIdle(main_);
    ASSERT_EQ(exportedRow()[L"L"], L"7.0");

    ASSERT_TRUE(rowPopupItem(kEngineerCode, kOptimizeCooling)) << "Optimize cooling...";
    HWND optimise = waitForDialog(kStepWait);
    ASSERT_NE(optimise, nullptr) << "the optimisation's dialog";
    progrun::waitIdle(optimise);
    SendMessageW(GetDlgItem(optimise, kOptimiseAirflow), BM_CLICK, 0, 0);
    PostMessageW(optimise, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(optimise); }, kStepWait)) << "OK closes it";
    EXPECT_EQ(answer(2000, IDOK), L"") << "the optimisation has nothing to say";
    progrun::waitIdle(main_);
    shoot(main_, L"90_engineer_optimised_cooling");
    std::map<std::wstring, std::wstring> row = exportedRow();
    const double airflow = number(row[L"Qv"]), air = number(row[L"Pair"]), water = number(row[L"Pwater"]);
    const double total = number(row[L"Ptot"]);
    ASSERT_GT(airflow, 0.0) << progrun::narrow(row[L"Qv"]);
    EXPECT_NE(airflow, 124.0) << "the airflow is optimised";
    EXPECT_GE(total, 1200.0);
    EXPECT_NEAR(total, air + water, 1.0);
    EXPECT_NEAR(air, tavtest::supplyAirPower(airflow, 18.0, 50.0, 24.0), 0.005 * air + 0.5);
    const double massflow = number(row[L"Qmw"]), rise = number(row[L"Tou"]) - number(row[L"Tin"]);
    ASSERT_GT(massflow, 0.0) << progrun::narrow(row[L"Qmw"]);
    EXPECT_NEAR(water, tavtest::waterHeat(massflow, rise), tavtest::waterHeat(massflow, 0.05) + 0.5)
        << progrun::narrow(row[L"Qmw"] + L" " + row[L"Tin"] + L" " + row[L"Tou"]);

    ASSERT_TRUE(rowPopupItem(kEngineerCode, kEditCooling)) << "Edit cooling design data...";
    HWND design = waitForDialog(kStartWait);
    ASSERT_NE(design, nullptr) << "the beam's design dialog";
    progrun::waitIdle(design);
    shoot(design, L"91_engineer_optimised_design");
    EXPECT_EQ(itemNumber(design, kAirflowEdit), airflow);
    EXPECT_NEAR(itemNumber(design, kAirPower), air, 0.5);
    EXPECT_NEAR(itemNumber(design, kWaterPower), water, 0.5);
    EXPECT_GE(itemNumber(design, kAirPower) + itemNumber(design, kWaterPower), 1200.0) << "the design's own figures";
    PostMessageW(design, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(design); }, kStepWait));
    closeProgramUnsaved();
}

} // namespace
