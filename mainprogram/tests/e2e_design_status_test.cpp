// The beam design dialog of the real program told a wrong input: the status
// field gives the input's error at once, and OK, refused, says why; a design
// command of a method the configuration cannot have says why too. Then each
// path the beam design dialog calculates, walked once on the sample beam
// that reaches it: JEN's adjustable air quantity, QON's electric heating,
// its front plate and its custom nozzles (ETO mode).
#include "e2e_fixture.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include <commctrl.h>

#include "tav_test_support.h"

namespace {

const int kAirflowField = 101, kStatusField = 168, kOutletField = 107, kOutletRadio = 321, kUpdateButton = 203,
          kSupplyField = 102, kRoomLengthField = 505, kMassFlowField = 105;
// The beam dialog's paths: the chamber pressure and custom nozzle modes, the
// AQ slider and its position, the nozzle airflow and chamber pressure
// fields; the front plate (induction adjustment) group and its drop-downs;
// the power labels; the results: total airflow, nozzle airflow and AQ
// airflow per device, airflow per device, air, water (or electric) and
// total power of all devices; the inlet water field.
const int kPressureMode = 122, kCustomNozzleMode = 124, kAqSlider = 170, kAqPosition = 176, kNozzleField = 171,
          kPressureField = 177;
const int kInductionGroup = 56, kLeftInduction = 401, kRightInduction = 402, kWaterPowerLabel = 111,
          kDevicePowerLabel = 118;
const int kTotalAirflow = 151, kNozzlePerDevice = 159, kAqAirflow = 172, kAirflowPerDevice = 160, kAirPower = 156,
          kWaterPower = 157, kTotalPower = 158, kInletField = 103;
// The configuration panel's "Accessories..." and its dialog's first
// extension drop-down.
const int kAccessoriesId = 581, kFirstExtensionId = 201;

// A number an item of a dialog shows (NaN when it shows none).
double shownNumber(HWND dialog, int id)
{
    const std::wstring text = progrun::windowText(GetDlgItem(dialog, id));
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? std::nan("") : value;
}

std::wstring comboItem(HWND combo, LRESULT index)
{
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0)
        return L"";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::vector<std::wstring> comboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        items.push_back(comboItem(combo, i));
    return items;
}

class DesignStatusTest : public e2e::E2eTest {
protected:
    // The product found, its first design method's dialog opened and its
    // status come to "*OK*".
    void openAtOk(const wchar_t* text, const wchar_t* step, const wchar_t* code)
    {
        ASSERT_NO_FATAL_FAILURE(startAndFind(text, step, code, 3));
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        dialog_ = openDesignDialog();
        ASSERT_NE(dialog_, nullptr) << "the design dialog";
        status_ = GetDlgItem(dialog_, kStatusField);
        ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(status_) == L"*OK*"; }, e2e::kStepWait))
            << progrun::narrow(progrun::windowText(status_));
    }
    bool statusOk() const { return progrun::windowText(status_) == L"*OK*"; }
    double shown(int id) const { return shownNumber(dialog_, id); }
    // The devices the dialog lays out: its total airflow over the airflow
    // of one.
    int devices() const { return static_cast<int>(std::lround(shown(kTotalAirflow) / shown(kAirflowPerDevice))); }
    // The product found again from the search view.
    void findAgain(const wchar_t* text, const wchar_t* step, const wchar_t* code)
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(text));
        ASSERT_NO_FATAL_FAILURE(expectProductView(step, code, 3));
    }
    // "Accessories..." of the panel: the extension drop-down (0 first)
    // brought with the arrow keys to the item whose text begins with
    // `item`, then OK.
    void chooseExtension(int extension, const wchar_t* item, const wchar_t* step)
    {
        PostMessageW(GetDlgItem(main_, kAccessoriesId), BM_CLICK, 0, 0);
        HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
        ASSERT_NE(dialog, nullptr) << "the accessories dialog";
        progrun::waitIdle(dialog);
        HWND combo = GetDlgItem(dialog, kFirstExtensionId + extension);
        ASSERT_NE(combo, nullptr) << "extension " << extension;
        const std::vector<std::wstring> items = comboItems(combo);
        LRESULT wanted = -1;
        for (size_t i = 0; i < items.size() && wanted < 0; ++i)
            if (items[i].rfind(item, 0) == 0)
                wanted = static_cast<LRESULT>(i);
        ASSERT_GE(wanted, 0) << progrun::narrow(item) << " is no item of extension " << extension;
        for (size_t steps = 0; steps < items.size(); ++steps) {
            const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
            if (at == wanted)
                break;
            pressKey(combo, at < wanted ? VK_DOWN : VK_UP);
            progrun::waitFor([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0) != at; }, e2e::kStepWait);
            progrun::waitIdle(dialog);
        }
        ASSERT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), wanted);
        shoot(dialog, step);
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes it";
        progrun::waitIdle(main_);
    }
    // The method at the place (1 the first) opened in its design dialog,
    // its results shown and its status come to "*OK*".
    void openMethodAtOk(int place)
    {
        ASSERT_NO_FATAL_FAILURE(chooseDesignMethod(place));
        dialog_ = openDesignDialog();
        ASSERT_NE(dialog_, nullptr) << "the design dialog";
        status_ = GetDlgItem(dialog_, kStatusField);
        const bool shownOk = progrun::waitFor([&] { return statusOk() && !std::isnan(shown(kTotalPower)); },
                                              e2e::kStepWait);
        std::printf("opened: %s; status %s; air %.0f, water/electric %.0f, total %.0f W\n",
                    progrun::narrow(progrun::windowText(dialog_)).c_str(),
                    progrun::narrow(progrun::windowText(status_)).c_str(), shown(kAirPower), shown(kWaterPower),
                    shown(kTotalPower));
        ASSERT_TRUE(shownOk) << progrun::narrow(progrun::windowText(status_));
    }
    // "Update results" until `changed` holds with the status at "*OK*".
    template <typename Condition>
    bool updateUntil(Condition changed)
    {
        return e2e::clickUntil(dialog_, kUpdateButton, [&] { return statusOk() && changed(); });
    }
    // OK takes the design: the dialog closes without a message.
    void expectAccepted(const wchar_t* step)
    {
        shoot(dialog_, step);
        PostMessageW(GetDlgItem(dialog_, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog_); }, e2e::kStepWait))
            << "OK refused: " << progrun::narrow(progrun::windowText(status_));
        EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "OK shows no message";
    }
    // A dialog a failed step left open is cancelled, so the next step
    // starts from the product view.
    void leaveDialog()
    {
        if (dialog_ != nullptr && IsWindow(dialog_)) {
            PostMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
            progrun::waitFor([&] { return !IsWindow(dialog_); }, e2e::kStepWait);
        }
        dialog_ = nullptr;
        progrun::waitIdle(main_);
    }
    void walkAqOpening();
    void walkFrontPlate();
    void walkCustomNozzle();
    void walkElectricHeating();
    HWND dialog_ = nullptr;
    HWND status_ = nullptr;
};

// JEN with its adjustable air quantity (AQ=Y): with the chamber static
// pressure given, the AQ slider opens the AQ opening; the nozzles pass the
// same air at the same pressure, the opening more, so the total airflow
// and the AQ airflow grow, and the design is taken.
void DesignStatusTest::walkAqOpening()
{
    ASSERT_NO_FATAL_FAILURE(findAgain(L"jen", L"dp_jen_view", L"JEN/"));
    ASSERT_NO_FATAL_FAILURE(chooseExtension(2, L"Adjustable", L"dp_jen_aq_chosen"));
    EXPECT_NE(panelTitle().find(L"AQ=Y"), std::wstring::npos) << progrun::narrow(panelTitle());
    ASSERT_NO_FATAL_FAILURE(openMethodAtOk(1));
    HWND slider = GetDlgItem(dialog_, kAqSlider);
    ASSERT_NE(slider, nullptr) << "the AQ slider of a beam with AQ";
    ASSERT_TRUE(e2e::clickUntil(dialog_, kPressureMode, [&] { return IsWindowEnabled(slider) != FALSE; }))
        << "the slider is the input with the chamber pressure given";
    ASSERT_TRUE(progrun::waitFor([&] { return statusOk(); }, e2e::kStepWait))
        << progrun::narrow(progrun::windowText(status_));
    shoot(dialog_, L"dp_jen_aq_pressure_mode");
    const double position = shown(kAqPosition), total = shown(kTotalAirflow), aq = shown(kAqAirflow),
                 nozzle = shown(kNozzlePerDevice);
    const LRESULT at = SendMessageW(slider, TBM_GETPOS, 0, 0);
    ASSERT_LT(at, SendMessageW(slider, TBM_GETRANGEMAX, 0, 0)) << "the opening can open further";
    pressKey(slider, VK_NEXT);
    ASSERT_TRUE(progrun::waitFor([&] { return shown(kAqPosition) > position; }, e2e::kStepWait))
        << "the slider moves the AQ position from " << position;
    EXPECT_TRUE(updateUntil([&] { return shown(kTotalAirflow) > total; }))
        << progrun::narrow(progrun::windowText(status_)) << "; total airflow " << total << " -> "
        << shown(kTotalAirflow);
    std::printf("AQ %.1f -> %.1f: total %.0f -> %.0f l/s, AQ %.1f -> %.1f, nozzles %.1f -> %.1f l/s per device\n",
                position, shown(kAqPosition), total, shown(kTotalAirflow), aq, shown(kAqAirflow), nozzle,
                shown(kNozzlePerDevice));
    EXPECT_GT(shown(kAqAirflow), aq);
    EXPECT_NEAR(shown(kNozzlePerDevice), nozzle, 0.1 * nozzle + 0.5) << "the nozzles at the same pressure";
    expectAccepted(L"dp_jen_aq_opened");
}

// QON's front plate: one position for the whole beam, Normal or Boost; the
// boost position makes the coil induce more air, so the water and total
// power grow, and the design is taken.
void DesignStatusTest::walkFrontPlate()
{
    ASSERT_NO_FATAL_FAILURE(findAgain(L"qon", L"dp_qon_view", L"QON/"));
    ASSERT_NO_FATAL_FAILURE(openMethodAtOk(1));
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog_, kInductionGroup)), L"POSITION OF THE FRONTPLATE");
    HWND plate = GetDlgItem(dialog_, kLeftInduction);
    ASSERT_NE(plate, nullptr) << "the front plate's drop-down";
    EXPECT_EQ(GetDlgItem(dialog_, kRightInduction), nullptr) << "one position for the whole plate";
    EXPECT_EQ(comboItems(plate), (std::vector<std::wstring>{L"Normal", L"Boost"}));
    ASSERT_EQ(SendMessageW(plate, CB_GETCURSEL, 0, 0), 0) << "a new design starts in the normal position";
    const double water = shown(kWaterPower), total = shown(kTotalPower);
    pressKey(plate, VK_DOWN);
    ASSERT_TRUE(progrun::waitFor([&] { return SendMessageW(plate, CB_GETCURSEL, 0, 0) == 1; }, e2e::kStepWait));
    EXPECT_TRUE(updateUntil([&] { return shown(kWaterPower) > water; }))
        << progrun::narrow(progrun::windowText(status_)) << "; water power " << water << " -> "
        << shown(kWaterPower);
    std::printf("front plate Normal -> Boost: water %.0f -> %.0f W, total %.0f -> %.0f W\n", water,
                shown(kWaterPower), total, shown(kTotalPower));
    EXPECT_GT(shown(kTotalPower), total);
    expectAccepted(L"dp_qon_boost");
}

// QON's custom nozzles in ETO mode: the nozzle airflow and the chamber
// pressure given, the search finds the standard nozzle sizes around that
// pressure and a pitch of their own; the title names the nozzle, the total
// airflow is the nozzles' (no AQ opening), and the design is taken.
void DesignStatusTest::walkCustomNozzle()
{
    ASSERT_NO_FATAL_FAILURE(findAgain(L"qon", L"dp_qon_eto_view", L"QON/"));
    ASSERT_NO_FATAL_FAILURE(openMethodAtOk(1));
    HWND custom = GetDlgItem(dialog_, kCustomNozzleMode);
    ASSERT_NE(custom, nullptr) << "the custom nozzle mode of ETO mode";
    EXPECT_EQ(progrun::windowText(custom), L"Find custom nozzle");
    const int n = devices();
    ASSERT_GE(n, 1);
    HWND nozzleField = GetDlgItem(dialog_, kNozzleField);
    ASSERT_TRUE(e2e::clickUntil(dialog_, kCustomNozzleMode, [&] { return IsWindowEnabled(nozzleField) != FALSE; }))
        << "the nozzle airflow is the input";
    // 20 l/s per device at 70 Pa: between the 6 mm nozzles (about 86 Pa
    // there) and the 7 mm ones (about 46 Pa) of a 1800 mm beam.
    const std::wstring airflow = std::to_wstring(20 * n);
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog_, kNozzleField, airflow.c_str()));
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog_, kPressureField, L"70"));
    EXPECT_TRUE(updateUntil([&] { return progrun::windowText(dialog_).find(L"Custom nozzle:") != std::wstring::npos; }))
        << progrun::narrow(progrun::windowText(dialog_)) << "; " << progrun::narrow(progrun::windowText(status_));
    const std::wstring title = progrun::windowText(dialog_);
    std::printf("custom nozzle: %s\n", progrun::narrow(title).c_str());
    // The title is made anew at each recalculation: the dialog's name, "ETO
    // Product" and the nozzle found, once.
    const std::wstring eto = L" - ETO Product - ";
    const size_t named = title.find(eto);
    EXPECT_NE(named, std::wstring::npos);
    EXPECT_EQ(title.find(eto, named + 1), std::wstring::npos) << "the title names the ETO product once";
    EXPECT_EQ(title.rfind(L"Custom nozzle:"), title.find(L"Custom nozzle:")) << "and one nozzle";
    EXPECT_NE(title.find(L"(B-C)"), std::wstring::npos) << "the sizes around 70 Pa";
    EXPECT_NEAR(shown(kAirflowField), 20.0 * n, 0.5) << "the total airflow is the nozzles'";
    expectAccepted(L"dp_qon_custom_nozzle");
}

// QON with an electric heating element (TC=E) in its heating design: the
// element's power takes the water power's place, no water is given, the
// element gives its 100 W per beam whatever the air, and a warmer supply
// air changes the air power and the total with it; the design is taken.
void DesignStatusTest::walkElectricHeating()
{
    ASSERT_NO_FATAL_FAILURE(findAgain(L"qon", L"dp_qon_electric_view", L"QON/"));
    ASSERT_NO_FATAL_FAILURE(chooseExtension(0, L"Cooling, electric", L"dp_qon_electric_chosen"));
    EXPECT_NE(panelTitle().find(L"TC=E"), std::wstring::npos) << progrun::narrow(panelTitle());
    ASSERT_NO_FATAL_FAILURE(openMethodAtOk(2));
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog_, kWaterPowerLabel)), L"Electrical power:");
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog_, kDevicePowerLabel)), L"Electrical power:");
    for (int id : {kInletField, kMassFlowField, kOutletField}) {
        HWND field = GetDlgItem(dialog_, id);
        EXPECT_TRUE(field == nullptr || !IsWindowEnabled(field)) << "no water to give: item " << id;
    }
    const int n = devices();
    ASSERT_GE(n, 1);
    EXPECT_NEAR(shown(kWaterPower), 100.0 * n, 0.5) << "the element's power of " << n << " beams";
    const double air = shown(kAirPower), supply = shown(kSupplyField);
    wchar_t warmer[20];
    std::swprintf(warmer, 20, L"%.1f", supply + 2.0);
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog_, kSupplyField, warmer));
    EXPECT_TRUE(updateUntil([&] { return shown(kAirPower) != air; }))
        << progrun::narrow(progrun::windowText(status_)) << "; air power " << air;
    std::printf("electric heating: supply %.1f -> %ls, air %.0f -> %.0f W, element %.0f W, total %.0f W\n", supply,
                warmer, air, shown(kAirPower), shown(kWaterPower), shown(kTotalPower));
    EXPECT_NEAR(shown(kWaterPower), 100.0 * n, 0.5) << "the element's power stays";
    EXPECT_NEAR(shown(kTotalPower), shown(kAirPower) + shown(kWaterPower), 1.5);
    expectAccepted(L"dp_qon_electric");
}

TEST_F(DesignStatusTest, ATextAsAirflowIsToldAtOnceAndOkSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"jen", L"ds_product_view", L"JEN/"));
    HWND dialog = dialog_, status = status_;
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, kAirflowField, L"abc"));
    // The edit timer's recalculation comes a second after the typing.
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
        << "the status still says *OK*";
    const std::wstring told = progrun::windowText(status);
    EXPECT_NE(told.find(L"..."), std::wstring::npos) << "the field's range: " << progrun::narrow(told);
    shoot(dialog, L"ds_abc_told");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
    shoot(dialog, L"ds_ok_refused");
    EXPECT_EQ(progrun::windowText(status), told) << "OK leaves the reason standing";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// Two numbers run together, as typed by the user who met it, are no value:
// JEN's supply air temperature, room length and water flow are each told
// with the field's name and range at once, OK refuses, and the field keeps
// what was typed (the leading number was taken before: "*OK*" and a design
// at 16.017 °C).
TEST_F(DesignStatusTest, ANumberTypedTwiceOverIsToldNotTakenInPart)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"jen", L"ds_partial_view", L"JEN/"));
    HWND dialog = dialog_, status = status_;
    const struct {
        int field;
        const wchar_t* typed;
        const wchar_t* label;
        const wchar_t* step;
    } cases[] = {
        {kSupplyField, L"16.017.0", L"Supply air temperature", L"ds_partial_supply"},
        {kRoomLengthField, L"10.08.0", L"Length", L"ds_partial_length"},
        {kMassFlowField, L"0.050.080", L"Total water massflow", L"ds_partial_flow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        HWND field = GetDlgItem(dialog, c.field);
        ASSERT_NE(field, nullptr);
        const std::wstring before = progrun::windowText(field);
        ASSERT_TRUE(IsWindowEnabled(field));
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, c.field, c.typed));
        EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
            << "the status still says *OK*";
        const std::wstring told = progrun::windowText(status);
        EXPECT_NE(told.find(c.label), std::wstring::npos) << "the field named: " << progrun::narrow(told);
        EXPECT_NE(told.find(L"..."), std::wstring::npos) << "its range: " << progrun::narrow(told);
        shoot(dialog, c.step);
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        progrun::waitIdle(dialog);
        ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
        EXPECT_EQ(progrun::windowText(field), c.typed) << "what was typed stays";
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, c.field, before.c_str()));
        EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) == L"*OK*"; }, e2e::kStepWait))
            << "the value as it was is OK again: " << progrun::narrow(progrun::windowText(status));
    }
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// QOK's two-chamber dialog with an outlet water temperature outside the range
// its water flows can reach: the field is refused at once with that range and
// no box comes up over the dialog; OK refuses the design with the same
// reason and keeps what was typed.
TEST_F(DesignStatusTest, AnOutletTemperatureOutsideItsRangeIsRefusedWithIt)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"qok", L"ds_qok_view", L"QOK/"));
    HWND dialog = dialog_, status = status_;
    // The outlet temperature as the given water value.
    PostMessageW(GetDlgItem(dialog, kOutletRadio), BM_CLICK, 0, 0);
    HWND outlet = GetDlgItem(dialog, kOutletField);
    ASSERT_TRUE(progrun::waitFor([&] { return IsWindowEnabled(outlet) != FALSE; }, e2e::kStepWait));
    shoot(dialog, L"ds_qok_dialog");
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, kOutletField, L"15.0"));
    PostMessageW(GetDlgItem(dialog, kUpdateButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
        << "the status still says *OK*";
    progrun::waitIdle(dialog);
    const std::wstring told = progrun::windowText(status);
    EXPECT_EQ(told.rfind(L"Outlet water temperature: ", 0), 0u) << "the field named: " << progrun::narrow(told);
    EXPECT_NE(told.find(L" ... "), std::wstring::npos) << "its range: " << progrun::narrow(told);
    // A box would be modal over the dialog and disable it.
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "no box over the dialog";
    shoot(dialog, L"ds_qok_outlet_refused");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "OK brings no box either";
    EXPECT_EQ(progrun::windowText(outlet), L"15.0");
    EXPECT_EQ(progrun::windowText(status), told) << "OK leaves the reason standing";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// QIK as found has no boost (BO=N): its third method, the normal and boost
// design, has no page for it and says so. "Design data..." of that method
// opens no dialog and says the same, where it used to end without a word.
// The same program (in ETO mode, for the custom nozzles) then walks each
// path the beam design dialog calculates, one step each.
TEST_F(DesignStatusTest, DesignDataOfAMethodTheConfigurationCannotHaveSaysWhyAndEachBeamPathCalculates)
{
    ASSERT_NO_FATAL_FAILURE(addSetting("ETOBeam=1"));
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"qik", L"ds_qik_view", L"QIK/", 2));
    ASSERT_NO_FATAL_FAILURE(chooseDesignMethod(3));
    HWND button = GetDlgItem(main_, e2e::kDesignDataId);
    ASSERT_NE(button, nullptr);
    shoot(main_, L"ds_qik_boost_page");
    // A greyed command does nothing and needs no word; an enabled one must
    // open the dialog or say why not.
    if (IsWindowEnabled(button)) {
        PostMessageW(button, BM_CLICK, 0, 0);
        const std::wstring told = answerBox(L"ds_qik_boost_told");
        ASSERT_FALSE(told.empty()) << "Design data... ended without a word";
        EXPECT_NE(told.find(L"not available"), std::wstring::npos) << progrun::narrow(told);
        EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "one message";
    }
    {
        SCOPED_TRACE("adjustable air quantity");
        walkAqOpening();
        leaveDialog();
    }
    {
        SCOPED_TRACE("electric heating");
        walkElectricHeating();
        leaveDialog();
    }
    {
        SCOPED_TRACE("front plate");
        walkFrontPlate();
        leaveDialog();
    }
    {
        SCOPED_TRACE("custom nozzle");
        walkCustomNozzle();
        leaveDialog();
    }
    closeProgram();
}

} // namespace
