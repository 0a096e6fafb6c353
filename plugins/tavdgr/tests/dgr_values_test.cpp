// The operating-point dialogs of an interactive entry call, answered through
// the modal-UI harness on the sample technical database: typed values and
// scroll steps through the rows' coupling, refused input, Cancel and OK.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cwchar>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "damper/qpca_damper.h"
#include "dgr_entry.h"
#include "dgr_operating.h"
#include "dgr_state.h"
#include "dgr_values.h"
#include "plg_dpdata.h"
#include "modal_ui_harness.h"
#include "plugin_test_support.h"
#include "pressure/qpca_dpconv.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

using plgtest::newBlock;

std::wstring itemText(HWND dialog, int id)
{
    wchar_t buf[400] = L"";
    GetDlgItemTextW(dialog, id, buf, 400);
    return buf;
}

void type(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
}

int scrollPos(HWND dialog, int id)
{
    return GetScrollPos(GetDlgItem(dialog, id), SB_CTL);
}

void scroll(HWND dialog, int id, int request)
{
    SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(request, 0), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The pressure a damper product gives at an airflow and position, in the
// diagram's kind: the total pressure from the damper table, turned static.
float pressureOf(float airflow, float position)
{
    const float total = qpca_dptot_damperpos(&dgr_state.flowdata, airflow, position);
    return dgr_state.pressurekind == 0 ? qpca_dptot_to_dpst(&dgr_state.flowdata, airflow, total) : total;
}

// Calls the entry interactively for the product; the harness answers the dialog.
struct InteractiveCall {
    std::unique_ptr<ombr_methoddatatype> block;
    int16_t result;
};

InteractiveCall callInteractive(int16_t method, const char* code, const dsg_operatingpointtype* start = nullptr)
{
    HDC dc = CreateCompatibleDC(nullptr);
    InteractiveCall call{newBlock(method, code, dc), 0};
    call.block->interactive = 1;
    if (start != nullptr)
        call.block->operatingpoint = *start;
    call.result = ombr_entry(call.block.get());
    DeleteDC(dc);
    return call;
}

class ValuesDialog : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

TEST_F(ValuesDialog, TypedAirflowRecomputesThePressureAndOkWritesTheOperatingPoint)
{
    tavtest::ModalUiHarness harness({IDOK});
    float typedAirflow = 0, pressureSeen = 0, expectedPressure = 0, position = 0;
    int airflowScroll = -1;
    std::wstring title, airflowName, refusedName;
    int dialog = 0;
    harness.setOnShow([&](HWND dlg) {
        dialog = dgr_values.dialog;
        wchar_t caption[200] = L"";
        GetWindowTextW(dlg, caption, 200);
        title = caption;
        const dgr_slidertype& q = dgr_values.airflow;
        ASSERT_GT(q.maximum, q.minimum + 2);
        // A whole number plus a half inside the range, typed with a decimal comma.
        typedAirflow = std::floor((q.minimum + q.maximum) / 2) + 0.5f;
        type(dlg, q.edit, (std::to_wstring(static_cast<int>(typedAirflow)) + L",5").c_str());
        airflowName = itemText(dlg, q.namelabel);
        airflowScroll = scrollPos(dlg, q.scroll);
        position = dgr_values.position.value;
        pressureSeen = dgr_values.pressure.value;
        expectedPressure = pressureOf(typedAirflow, position);
        // Text that is no number leaves the row as it is.
        type(dlg, q.edit, L"abc");
        refusedName = itemText(dlg, q.namelabel);
        // OK writes what the edit shows: the number again.
        type(dlg, q.edit, (std::to_wstring(static_cast<int>(typedAirflow)) + L",5").c_str());
    });
    auto call = callInteractive(2, "MIK-200");
    EXPECT_EQ(call.result, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].pressed, IDOK);
    EXPECT_EQ(dialog, 2); // a damper table of several rows: airflow, position and pressure
    const std::string app = qa_get_apptitle();
    EXPECT_EQ(title.substr(0, app.size()), std::wstring(app.begin(), app.end()));

    EXPECT_FLOAT_EQ(dgr_values.airflow.value, typedAirflow);
    const double scale = std::pow(10.0, dgr_values.airflow.decimals);
    EXPECT_EQ(airflowScroll, static_cast<int>(std::floor(scale * typedAirflow + 0.5)));
    EXPECT_NE(airflowName.find(L"qv= "), std::wstring::npos);
    EXPECT_EQ(refusedName, airflowName);
    EXPECT_GT(expectedPressure, 0);
    const dgr_slidertype& p = dgr_values.pressure;
    EXPECT_NEAR(pressureSeen, std::fmin(std::fmax(expectedPressure, p.minimum), p.maximum), 0.01f);

    EXPECT_EQ(+call.block->operatingpoint.airflowflag, 1);
    EXPECT_FLOAT_EQ(call.block->operatingpoint.airflow, typedAirflow);
    EXPECT_EQ(+call.block->operatingpoint.damperflag, 1);
    EXPECT_FLOAT_EQ(call.block->operatingpoint.damper, position);
    EXPECT_EQ(+call.block->operatingpoint.pressureflaga, 1);
}

// NAQ's airflow box, typed and pasted into as a user does, in one opened
// dialog: OK takes only what the edit shows as the row's value; anything
// else is refused with the row's name and range and the dialog stays open.
TEST_F(ValuesDialog, OkRefusesAnAirflowTheEditDoesNotHoldWithItsNameAndRange)
{
    const struct {
        std::wstring typed;
        bool pasted; // through the control's own paste path, its limit included
    } refused[] = {
        {L"abc", false},  {L"1e30", false}, {L"1,5", false},           {L"-5", false},
        {L"", false},     {L"0x10", false}, {L"\x01\x02\x03", false}, {std::wstring(40, L'7'), true},
        {L"1e30", true},
    };
    const size_t n = sizeof refused / sizeof refused[0];
    // Each refusal's box, then the dialog itself: OK.
    tavtest::ModalUiHarness harness(std::vector<int>(n + 1, IDOK));
    HWND values = nullptr;
    std::vector<bool> stayedOpen;
    std::vector<std::wstring> focus;
    harness.setOnShow([&](HWND dlg) {
        if (values != nullptr || GetDlgItem(dlg, dgr_values.airflow.edit) == nullptr)
            return;
        values = dlg;
        const int edit = dgr_values.airflow.edit;
        for (const auto& c : refused) {
            if (c.pasted) {
                SendDlgItemMessageW(dlg, edit, EM_SETSEL, 0, -1);
                SendDlgItemMessageW(dlg, edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed.c_str()));
            } else {
                type(dlg, edit, c.typed.c_str());
            }
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
            stayedOpen.push_back(IsWindowVisible(dlg) != FALSE);
        }
        // A pasted number longer than the edit's old limit is read whole.
        SendDlgItemMessageW(dlg, edit, EM_SETSEL, 0, -1);
        SendDlgItemMessageW(dlg, edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2.5000000000000000E+02"));
    });
    auto call = callInteractive(40, "NAQ-160-600");
    EXPECT_EQ(call.result, 0);
    ASSERT_EQ(stayedOpen.size(), n);
    ASSERT_EQ(harness.seen().size(), n + 1);
    for (size_t i = 0; i < n; ++i) {
        const std::wstring what = L'"' + refused[i].typed + L'"';
        EXPECT_TRUE(stayedOpen[i]) << what.c_str();
        EXPECT_EQ(harness.seen()[i].text, L"qv: 20 ... 300 l/s") << what.c_str();
        EXPECT_EQ(harness.seen()[i].owner, values) << what.c_str();
    }
    EXPECT_EQ(call.block->operatingpoint.airflowflag, 1);
    EXPECT_FLOAT_EQ(call.block->operatingpoint.airflow, 250.0f);
}

TEST_F(ValuesDialog, TypedPressureMovesThePositionToWhereTheProductGivesIt)
{
    tavtest::ModalUiHarness harness({IDOK});
    float airflow = 0, wanted = 0, position = 0, typedPositionPressure = 0;
    harness.setOnShow([&](HWND dlg) {
        const dgr_slidertype& p = dgr_values.pressure;
        ASSERT_TRUE(p.active);
        airflow = dgr_values.airflow.value;
        wanted = std::round(p.minimum + (p.maximum - p.minimum) / 2);
        type(dlg, p.edit, std::to_wstring(static_cast<int>(wanted)).c_str());
        position = dgr_values.position.value;
        // And back: a typed position gives the pressure of the table there.
        type(dlg, dgr_values.position.edit, L"50");
        typedPositionPressure = dgr_values.pressure.value;
        type(dlg, p.edit, std::to_wstring(static_cast<int>(wanted)).c_str());
    });
    auto call = callInteractive(2, "MIK-200");
    EXPECT_EQ(call.result, 0);
    EXPECT_NEAR(pressureOf(airflow, position), wanted, 0.5f + wanted * 0.01f);
    const dgr_slidertype& p = dgr_values.pressure;
    EXPECT_NEAR(typedPositionPressure, std::fmin(std::fmax(pressureOf(airflow, 50), p.minimum), p.maximum), 0.01f);
    EXPECT_FLOAT_EQ(call.block->operatingpoint.damper, position);
    EXPECT_NEAR(qpca_dpst_to_dptot(&dgr_state.flowdata, airflow, call.block->operatingpoint.pressurea), wanted, 0.01f);
}

TEST_F(ValuesDialog, CancelLeavesTheOperatingPointUnchanged)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dlg) { type(dlg, dgr_values.airflow.edit, L"60"); });
    // A record whose operating point was set before.
    dsg_operatingpointtype start{};
    start.airflowflag = 1;
    start.airflow = 50;
    start.damperflag = 1;
    start.damper = 60;
    auto call = callInteractive(2, "MIK-200", &start);
    EXPECT_EQ(call.result, -1);
    const dsg_operatingpointtype before = start;
    ASSERT_EQ(harness.seen().size(), 1u);
    // The operating point's flags and values, from the airflow to the diagram kind.
    const char* was = reinterpret_cast<const char*>(&before);
    const char* is = reinterpret_cast<const char*>(&call.block->operatingpoint);
    const size_t span = DGR_OP_DIAGRAM_KIND + 2 - DGR_OP_AIRFLOW_SET;
    EXPECT_EQ(std::memcmp(was + DGR_OP_AIRFLOW_SET, is + DGR_OP_AIRFLOW_SET, span), 0);
}

TEST_F(ValuesDialog, ScrollStepsAndRangeEndsFollowTheRowsDecimals)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    float before = 0, after = 0, top = 0, maximum = 0;
    int step = 0;
    harness.setOnShow([&](HWND dlg) {
        const dgr_slidertype& q = dgr_values.airflow;
        before = q.value;
        step = dgr_slider_page(&q);
        scroll(dlg, q.scroll, SB_LINERIGHT);
        after = q.value;
        type(dlg, q.edit, L"99999");   // above the range: the maximum
        top = q.value;
        maximum = q.maximum;
    });
    auto call = callInteractive(2, "MIK-200");
    EXPECT_EQ(call.result, -1);
    const double unit = std::pow(10.0, -dgr_values.airflow.decimals);
    if (before + step * unit <= maximum) {
        EXPECT_NEAR(after, before + step * unit, unit / 2 + 1e-4);
    }
    EXPECT_FLOAT_EQ(top, maximum);
}

TEST_F(ValuesDialog, QewPressureMaximumRaisesThePositionMinimumAsTheAirflowGoesUp)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    float minima[2] = {0, 0}, airflows[2] = {0, 0};
    float ceiling = 0, productMinimum = 0;
    harness.setOnShow([&](HWND dlg) {
        const dgr_slidertype& q = dgr_values.airflow;
        ceiling = dgr_values.pressureceiling;
        productMinimum = dgr_values.positionminimum;
        airflows[0] = std::round(q.minimum + (q.maximum - q.minimum) * 0.3f);
        airflows[1] = std::round(q.maximum);
        for (int i = 0; i < 2; ++i) {
            type(dlg, q.edit, std::to_wstring(static_cast<int>(airflows[i])).c_str());
            minima[i] = dgr_values.position.minimum;
        }
    });
    auto call = callInteractive(20, "KAW-100");
    EXPECT_EQ(call.result, -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_FLOAT_EQ(ceiling, dgr_state.dpmax);
    ASSERT_GT(ceiling, 0.5f);
    EXPECT_GE(minima[0], productMinimum);
    EXPECT_GT(minima[1], minima[0]);
    // At the raised minimum the product gives its pressure maximum.
    EXPECT_NEAR(pressureOf(airflows[1], minima[1]), ceiling, ceiling * 0.02f);
}

TEST_F(ValuesDialog, RowAboveItsWarningThresholdShowsTheWarningInRed)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::wstring above, below, aboveTip, belowTip;
    COLORREF aboveColour = 0, belowColour = 0;
    INT_PTR belowAnswer = 1;
    // The text the name label's tooltip shows.
    auto tip = [](HWND dlg, const dgr_slidertype& row) {
        wchar_t text[200] = L"?";
        if (row.tooltip == nullptr)
            return std::wstring(L"(no tooltip)");
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = dlg;
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg, row.namelabel));
        info.lpszText = text;
        SendMessageW(row.tooltip, TTM_GETTEXTW, 200, reinterpret_cast<LPARAM>(&info));
        return std::wstring(text);
    };
    harness.setOnShow([&](HWND dlg) {
        dgr_slidertype& q = dgr_values.airflow;
        const int threshold = static_cast<int>((q.minimum + q.maximum) / 2);
        q.warnthreshold = static_cast<float>(threshold) + 0.49f;
        wcscpy(q.warncaption, L"Warning");
        wcscpy(q.warntext, L"Airflow is over recommended filter airflow");
        HDC dc = CreateCompatibleDC(nullptr);
        HWND label = GetDlgItem(dlg, q.namelabel);
        type(dlg, q.edit, std::to_wstring(threshold + 1).c_str());
        above = itemText(dlg, q.namelabel);
        aboveTip = tip(dlg, q);
        SetTextColor(dc, RGB(0, 0, 0));
        SendMessageW(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
        aboveColour = GetTextColor(dc);
        type(dlg, q.edit, std::to_wstring(threshold).c_str());
        below = itemText(dlg, q.namelabel);
        belowTip = tip(dlg, q);
        SetTextColor(dc, RGB(0, 0, 0));
        belowAnswer =
            dgr_values_proc(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
        belowColour = GetTextColor(dc);
        DeleteDC(dc);
    });
    auto call = callInteractive(2, "MIK-200");
    EXPECT_EQ(call.result, -1);
    EXPECT_EQ(above.substr(above.size() - 8), L" Warning");
    EXPECT_EQ(aboveColour, RGB(255, 0, 0));
    EXPECT_EQ(below.find(L"Warning"), std::wstring::npos);
    EXPECT_EQ(belowAnswer, 0);
    EXPECT_EQ(belowColour, RGB(0, 0, 0));
    EXPECT_EQ(aboveTip, L"Airflow is over recommended filter airflow");
    EXPECT_EQ(belowTip, L"");
    EXPECT_EQ(dgr_values.airflow.tooltip, nullptr); // destroyed when the dialog ends
}

TEST(ValuesSetup, TemplateAndRowNamesFollowTheProductsData)
{
    const struct {
        int16_t curvetype, hasadjustment, adjustmentparamset, rows, adjustmentcurves;
        const char* family;
        const char* code;
        float outletarea;
        int16_t dialog;
        const wchar_t* position;   // null: no position row
        const wchar_t* adjustment; // null: no adjustment row
        bool pressure, velocity;
    } cases[] = {
        {10, 1, 0, 0, 0, "MEZ", "MIK-200", 0, 1, L"Aq pos", nullptr, false, false},
        {11, 0, 0, 0, 0, "MEZ", "MIK-200", 0, 3, nullptr, nullptr, false, false},
        {10, 0, 0, 0, 0, "QEW", "KAW-100", 0.01f, 6, nullptr, nullptr, false, true},
        {20, 1, 0, 5, 1, "MEZ", "MIK-200", 0, 4, L"a", L"Aq pos", true, false},
        {20, 1, 0, 5, 0, "MEZ", "MIK-200", 0, 4, L"Damper pos", L"Aq pos", true, false},
        {20, 0, 1, 5, 0, "MEZ", "ZEK-100", 0, 4, L"ZAV adjustment", L"Airflow adjustment", true, false},
        {20, 0, 1, 5, 0, "MEZ", "MIZ-100", 0, 4, L"Max airflow preset", L"No of chambers in use", true, false},
        {20, 0, 1, 5, 0, "MEZ", "MIK-200", 0, 4, L"Damper pos", L"Opening", true, false},
        {20, 0, 0, 1, 0, "MEZ", "MIK-200", 0, 1, L"a", nullptr, false, false},
        {30, 0, 0, 0, 0, "MEZ", "MIK-200", 0, 1, L"dpst", nullptr, false, false},
        {30, 0, 0, 0, 0, "QEW", "KAW-100", 0.01f, 7, L"dpst", nullptr, true, true},
        {22, 0, 0, 5, 0, "MEZ", "MIK-200", 0, 2, L"a", nullptr, true, false},
        {22, 0, 0, 5, 0, "QEW", "KAW-100", 0.01f, 5, L"a", nullptr, true, true},
    };
    const int16_t savedRows = dpdata.nrows;
    for (const auto& c : cases) {
        dgr_state_clear();
        dgr_state.curvetype = c.curvetype;
        dgr_state.hasadjustment = c.hasadjustment;
        dgr_state.adjustmentparamset = c.adjustmentparamset;
        dgr_state.adjustmentcurves = c.adjustmentcurves;
        std::strcpy(dgr_state.family, c.family);
        std::strcpy(dgr_state.code, c.code);
        dgr_state.outletarea = c.outletarea;
        dgr_state.qvmin = 20;
        dgr_state.qvmax = 200;
        dgr_state.airflow = 50;
        dgr_state.damperrange[0] = 0;
        dgr_state.damperrange[1] = 90;
        dgr_state.adjustmentrange[1] = 10;
        dpdata.nrows = c.rows;
        dgr_values_setup();
        const std::string at = std::string(c.family) + " " + std::to_string(c.curvetype) + " dialog " +
                               std::to_string(c.dialog);
        EXPECT_EQ(dgr_values.dialog, c.dialog) << at;
        EXPECT_EQ(dgr_values.position.active != 0, c.position != nullptr) << at;
        if (c.position != nullptr) {
            EXPECT_EQ(std::wstring(dgr_values.position.name), c.position) << at;
        }
        EXPECT_EQ(dgr_values.adjustment.active != 0, c.adjustment != nullptr) << at;
        if (c.adjustment != nullptr) {
            EXPECT_EQ(std::wstring(dgr_values.adjustment.name), c.adjustment) << at;
        }
        EXPECT_EQ(dgr_values.pressure.active != 0, c.pressure) << at;
        EXPECT_EQ(dgr_values.velocity.active != 0, c.velocity) << at;
        if (c.velocity) {
            // Velocity is the airflow over the outlet area (l/s over m2 x 1000).
            EXPECT_FLOAT_EQ(dgr_values.velocity.value, 50 / (c.outletarea * 1000)) << at;
            EXPECT_FLOAT_EQ(dgr_values.velocity.maximum, 200 / (c.outletarea * 1000)) << at;
        }
    }
    dpdata.nrows = savedRows;
}

TEST(ValuesSlider, ReversedRowKeepsItsValueWithinTheTable)
{
    dgr_slidertype row{};
    const int16_t ids[5] = {202, 203, 200, 150, 100};
    dgr_slider_init(&row, ids, L"a", 90, 0, 120, 1, 0);
    EXPECT_EQ(row.reversed, 1);
    EXPECT_FLOAT_EQ(row.value, 90);
    const struct {
        float set, expected;
    } cases[] = {{-5, 0}, {45.5f, 45.5f}, {200, 90}};
    for (const auto& c : cases) {
        dgr_slider_set(nullptr, &row, c.set, 0);
        EXPECT_FLOAT_EQ(row.value, c.expected) << c.set;
    }
    dgr_slider_set_range(&row, 80, 10);
    EXPECT_FLOAT_EQ(row.value, 80);
}

TEST_F(ValuesDialog, PressureDialogStepsPastItsLimitAndRefusesTypedValuesOutside)
{
    dgr_state_clear();
    dgr_state.pressurekind = 0;
    dgr_state.pressure = 200;
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring name;
    float refused = 0, accepted = 0, stepped = 0;
    harness.setOnShow([&](HWND dlg) {
        type(dlg, 150, L"250");        // outside 60..200: ignored
        refused = std::wcstof(itemText(dlg, 200).c_str() + 6, nullptr);
        type(dlg, 150, L"150");
        accepted = std::wcstof(itemText(dlg, 200).c_str() + 6, nullptr);
        type(dlg, 150, L"200");
        scroll(dlg, 100, SB_LINERIGHT);
        stepped = std::wcstof(itemText(dlg, 150).c_str(), nullptr);
        name = itemText(dlg, 200);
    });
    EXPECT_EQ(dgr_pressure_dialog(), 0);
    EXPECT_FLOAT_EQ(refused, 200);
    EXPECT_FLOAT_EQ(accepted, 150);
    EXPECT_FLOAT_EQ(stepped, 210);
    EXPECT_EQ(name.substr(0, 6), L"dpst= ");
    EXPECT_FLOAT_EQ(dgr_state.pressure, 210);
    EXPECT_EQ(dgr_state.pressureset, 1);
    EXPECT_EQ(dgr_state.totalpressureset, 0);
}

TEST_F(ValuesDialog, ValuesDialogPictureMatchesItsGolden)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::string result = "not shown";
    harness.setOnShow([&](HWND dlg) {
        UpdateWindow(dlg);
        result = tavtest::compareWithGolden(tavtest::captureClient(dlg), L"plugins/tavdgr/tests/golden/values.png", 24,
                                            0.01);
    });
    auto call = callInteractive(2, "MIK-200");
    EXPECT_EQ(call.result, -1);
    EXPECT_EQ(result, "");
}

} // namespace

namespace {

// Air's dynamic pressure at a velocity in m/s (density 1.2 kg/m3).
float dynamicPressure(float velocity)
{
    return 0.6f * velocity * velocity;
}

// The sample KEZ outlet: airflows are outlet velocities, its damper table
// counts closed percent (rows 100, 50 and 0 give dp / v^2 of 20, 5 and
// 1.25), and the total pressure adds the velocity's dynamic pressure.
TEST_F(ValuesDialog, VelocityDamperWithFallingPositionsCouplesAtTheTableRows)
{
    tavtest::ModalUiHarness harness({IDOK});
    struct Seen {
        const wchar_t* position;
        float pressure;
        int scroll;
    };
    Seen seen[3] = {{L"100", 0, 0}, {L"50", 0, 0}, {L"0", 0, 0}};
    std::wstring airflowName;
    float low = 0, high = 0, positionFromPressure = 0, clampedHigh = 0, clampedLow = 0;
    int dialog = 0;
    bool reversed = false;
    harness.setOnShow([&](HWND dlg) {
        dialog = dgr_values.dialog;
        const dgr_slidertype& pos = dgr_values.position;
        reversed = pos.reversed != 0;
        low = pos.minimum;
        high = pos.maximum;
        type(dlg, dgr_values.airflow.edit, L"3,0");
        airflowName = itemText(dlg, dgr_values.airflow.namelabel);
        for (Seen& s : seen) {
            type(dlg, pos.edit, s.position);
            s.pressure = dgr_values.pressure.value;
            s.scroll = scrollPos(dlg, pos.scroll);
        }
        // Beyond either end the row keeps to the table.
        type(dlg, pos.edit, L"120");
        clampedHigh = pos.value;
        type(dlg, pos.edit, L"-5");
        clampedLow = pos.value;
        // 50.4 Pa at 3 m/s is the row at 50.
        type(dlg, dgr_values.pressure.edit, L"50,4");
        positionFromPressure = pos.value;
    });
    auto call = callInteractive(2, "KEZ-100");
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(dialog, 2);
    EXPECT_EQ(airflowName.substr(0, 3), L"v= ");
    EXPECT_TRUE(reversed);
    EXPECT_FLOAT_EQ(low, 100);
    EXPECT_FLOAT_EQ(high, 0);
    const float coefficients[3] = {20, 5, 1.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(seen[i].pressure, coefficients[i] * 9 + dynamicPressure(3), 0.05f) << i;
    }
    // The scroll bar's left end is the closed end: one decimal, counted from 100.
    EXPECT_EQ(seen[0].scroll, 0);
    EXPECT_EQ(seen[1].scroll, 500);
    EXPECT_EQ(seen[2].scroll, 1000);
    EXPECT_FLOAT_EQ(clampedHigh, 100);
    EXPECT_FLOAT_EQ(clampedLow, 0);
    EXPECT_NEAR(positionFromPressure, 50, 0.15f);
    EXPECT_FLOAT_EQ(call.block->operatingpoint.airflow, 3.0f);
    EXPECT_NEAR(call.block->operatingpoint.damper, 50, 0.15f);
}

// The sample VOQ diffuser (family QEW) sits on a 160 mm duct: its dialog
// has the velocity row, the airflow over the duct's area, and a typed
// velocity sets the airflow that OK writes.
TEST_F(ValuesDialog, QewVelocityRowFollowsTheDuctArea)
{
    tavtest::ModalUiHarness harness({IDOK});
    const float area = 3.14159265f * 0.16f * 0.16f / 4 * 1000;
    int dialog = 0;
    bool active = false;
    float low = 0, high = 0, fromAirflow = 0, airflowFromVelocity = 0;
    std::wstring name;
    harness.setOnShow([&](HWND dlg) {
        dialog = dgr_values.dialog;
        active = dgr_values.velocity.active != 0;
        low = dgr_values.velocity.minimum;
        high = dgr_values.velocity.maximum;
        type(dlg, dgr_values.airflow.edit, L"50");
        fromAirflow = dgr_values.velocity.value;
        name = itemText(dlg, dgr_values.velocity.namelabel);
        type(dlg, dgr_values.velocity.edit, L"2,0");
        airflowFromVelocity = dgr_values.airflow.value;
    });
    auto call = callInteractive(20, "VOQ-160");
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(dialog, 5);
    EXPECT_TRUE(active);
    EXPECT_NEAR(low, 20 / area, 1e-3f);
    EXPECT_NEAR(high, 120 / area, 1e-3f);
    EXPECT_NEAR(fromAirflow, 50 / area, 1e-3f);
    EXPECT_EQ(name.substr(0, 2), L"v=");
    EXPECT_NEAR(airflowFromVelocity, 2 * area, 0.01f);
    EXPECT_NEAR(call.block->operatingpoint.airflow, 2 * area, 0.01f);
}

// In the US unit system the velocity row shows and reads feet per minute
// (1 fpm = 0.00508 m/s) while the row keeps metres per second.
TEST_F(ValuesDialog, QewVelocityRowShowsAndReadsTheUnitSystemsVelocity)
{
    unit_set_system("US");
    tavtest::ModalUiHarness harness({IDOK});
    const float area = 3.14159265f * 0.16f * 0.16f / 4 * 1000;
    std::wstring name, high;
    float typed = 0, airflow = 0;
    harness.setOnShow([&](HWND dlg) {
        airflow = dgr_values.airflow.value;
        name = itemText(dlg, dgr_values.velocity.namelabel);
        high = itemText(dlg, dgr_values.velocity.maxlabel);
        type(dlg, dgr_values.velocity.edit, L"400");
        typed = dgr_values.velocity.value;
    });
    auto call = callInteractive(20, "VOQ-160");
    unit_set_system("SI");
    EXPECT_EQ(call.result, 0);
    const float fpm = airflow / area / 0.00508f;
    wchar_t expected[64];
    std::swprintf(expected, 64, L"v= %0.1f fpm", fpm);
    EXPECT_EQ(name, expected);
    EXPECT_NEAR(std::wcstof(high.c_str(), nullptr), 120 / area / 0.00508f, 0.06f);
    EXPECT_NEAR(typed, 400 * 0.00508f, 1e-4f);
    EXPECT_NEAR(call.block->operatingpoint.airflow, 400 * 0.00508f * area, 0.01f);
}

// A product whose adjustment is a count of chambers: the row shows, steps and
// returns whole chambers.
TEST_F(ValuesDialog, ChamberCountRowStepsInWholeChambers)
{
    dgr_state_clear();
    dgr_state.curvetype = 20;
    dgr_state.adjustmentparamset = 1;
    std::strcpy(dgr_state.family, "MEZ");
    std::strcpy(dgr_state.code, "MIZ-100");
    dgr_state.qvmin = 20;
    dgr_state.qvmax = 200;
    dgr_state.airflow = 50;
    dgr_state.damperrange[1] = 90;
    dgr_state.adjustmentrange[0] = 1;
    dgr_state.adjustmentrange[1] = 4;
    dgr_state.adjustment = 2;
    const int16_t savedRows = dpdata.nrows;
    dpdata.nrows = 5;
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring shown, low, stepped;
    harness.setOnShow([&](HWND dlg) {
        const dgr_slidertype& a = dgr_values.adjustment;
        shown = itemText(dlg, a.namelabel);
        low = itemText(dlg, a.minlabel);
        scroll(dlg, a.scroll, SB_LINERIGHT);
        stepped = itemText(dlg, a.edit);
    });
    EXPECT_EQ(dgr_values_dialog(), 0);
    dpdata.nrows = savedRows;
    EXPECT_EQ(shown, L"No of chambers in use= 2 ");
    EXPECT_EQ(low, L"1");
    EXPECT_EQ(stepped, L"3");
    EXPECT_FLOAT_EQ(dgr_state.adjustment, 3);
}

// The sample KEM diffuser has two dampers: the damper row is the inner damper
// (0 to 100 %, written as $A and reloaded), the adjustment row the outer slide
// (0 to 7.5 mm, the rows of the data). Its table gives for each pair a static
// pressure at an airflow, growing with the airflow squared; the total adds
// the dynamic pressure in the 125 mm duct.
TEST_F(ValuesDialog, TwoDampersCoupleTheInnerDamperAndTheOuterSlide)
{
    tavtest::ModalUiHarness harness({IDOK});
    const float airflow = 50;
    const float area = 3.14159265f * 0.125f * 0.125f / 4;
    const float dynamic = dynamicPressure(airflow / 1000 / area);
    struct Step {
        bool outer;          // the adjustment row, else the damper row
        const wchar_t* typed;
        float tableAirflow;  // the table's pair after it: airflow and static pressure
        float tablePressure;
    };
    const Step steps[] = {
        {true, L"7,5", 0, 0}, // the ends first: inner 100, outer 7.5
        {false, L"100", 50, 13.9f},
        {false, L"50", 40, 21.6f},
        {false, L"0", 35, 55.1f},
        {true, L"0", 35, 165.4f},
        {false, L"50", 40, 64.8f},
        {false, L"100", 50, 41.7f},
    };
    float pressures[sizeof steps / sizeof steps[0]] = {};
    float ranges[4] = {};
    float outerFromPressure = -1, pressureTyped = 0;
    int dialog = 0;
    std::wstring damperName, adjustmentName;
    harness.setOnShow([&](HWND dlg) {
        dialog = dgr_values.dialog;
        ranges[0] = dgr_values.position.minimum;
        ranges[1] = dgr_values.position.maximum;
        ranges[2] = dgr_values.adjustment.minimum;
        ranges[3] = dgr_values.adjustment.maximum;
        damperName = itemText(dlg, dgr_values.position.namelabel);
        adjustmentName = itemText(dlg, dgr_values.adjustment.namelabel);
        type(dlg, dgr_values.airflow.edit, L"50");
        for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
            type(dlg, steps[i].outer ? dgr_values.adjustment.edit : dgr_values.position.edit, steps[i].typed);
            pressures[i] = dgr_values.pressure.value;
        }
        // Inner damper at 100: the outer slide between its ends gives a
        // pressure between theirs, and a typed pressure moves the slide.
        pressureTyped = std::round((13.9f + 41.7f) / 2 + dynamic);
        type(dlg, dgr_values.pressure.edit, std::to_wstring(static_cast<int>(pressureTyped)).c_str());
        outerFromPressure = dgr_values.adjustment.value;
    });
    auto call = callInteractive(2, "KEM-125");
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(dialog, 4);
    EXPECT_FLOAT_EQ(ranges[0], 0);
    EXPECT_FLOAT_EQ(ranges[1], 100);
    EXPECT_FLOAT_EQ(ranges[2], 0);
    EXPECT_FLOAT_EQ(ranges[3], 7.5f);
    EXPECT_EQ(damperName.substr(0, 12), L"Damper pos= ");
    EXPECT_EQ(adjustmentName.substr(0, 9), L"Opening= ");
    for (size_t i = 1; i < sizeof steps / sizeof steps[0]; ++i) {
        const float ratio = airflow / steps[i].tableAirflow;
        EXPECT_NEAR(pressures[i], steps[i].tablePressure * ratio * ratio + dynamic, 0.1f) << i;
    }
    EXPECT_GT(outerFromPressure, 0.1f);
    EXPECT_LT(outerFromPressure, 7.4f);
    EXPECT_NEAR(dgr_values.pressure.value, pressureTyped, 0.5f);
    // OK writes the inner damper as the damper position, the slide as the
    // adjustment position.
    EXPECT_FLOAT_EQ(call.block->operatingpoint.damper, 100);
    EXPECT_NEAR(call.block->operatingpoint.aqposition, outerFromPressure, 1e-4f);
}

} // namespace
