/*
 * Runs the MagiCAD export dialogs as real windows and checks what they show, what they refuse and
 * what they store. A test takes flags and data from allInstallations and beamData, changes the
 * fields it is about, and makes a ModalUiHarness before calling the dialog, because the modal call
 * returns only once the dialog is answered. The harness calls the test's hook for a shown window,
 * so checks on controls and simulated input sit in the hook, while checks on stored data follow
 * the call. Refusals add a nested message window, for which the hook runs as well.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/magi_dialog_ids.h"
#include "dialogs/magi_dialogs.h"
#include "gwarray.h"
#include "link/magi_link.h"
#include "modal_ui_harness.h"
#include "tavmagi_window_support.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

// Airflow and cooling differ in each design case, so a value taken from the wrong case shows up as
// a wrong number. Heating has a value for Normal only. What is not set stays zero, which makes the
// placement 0 (ceiling) and leaves all system ids at 0.
magidrop_data beamData()
{
    magidrop_data d{};
    std::strcpy(d.usercode, "CB1");
    std::strcpy(d.productvar, "VAR");
    // Type 3 leads to the newer beam dialogs when a beam or panel flag is set. Tests about a plain
    // device or the old beam dialog overwrite it.
    d.devicetype = MAGIDROP_COOLING_BEAM;
    d.designcase = MAGIDROP_CASE_NORMAL;
    d.airflow[0] = 10.0f;
    d.airflow[1] = 20.0f;
    d.airflow[2] = 30.0f;
    d.cooling[0] = 300.0f;
    d.cooling[1] = 400.0f;
    d.cooling[2] = 500.0f;
    d.heating[1] = 250.0f;
    d.coolingdp = 8.5f;
    d.heatingdp = 2.5f;
    d.collarlength = 100.0f;
    return d;
}

// A plain air device: no product kind flag is set, so the mixing dialog is the result until a test
// adds one. The ranges enclose beamData's values, such as the collar length 100 within 50 to 200,
// so an unchanged dialog can be accepted.
magidrop_flags allInstallations()
{
    magidrop_flags f{};
    f.ceiling = f.wall = f.floor = f.sill = true;
    f.airconnection = true;
    f.collarmin = 50.0f;
    f.collarmax = 200.0f;
    // The hood supply of 0 in beamData lies below this minimum, so a test that accepts a dialog
    // with a supply part first sets or types a value.
    f.exhaustmin = f.supplymin = 1.0f;
    f.exhaustmax = f.supplymax = 500.0f;
    return f;
}

// The system lists offered by the dialogs. Tests recognise a chosen system by its id, so the ids
// are unique across both lists. The arrays are initialised before the first add and released with
// the object.
struct Systems {
    gwarray ductwork{};
    gwarray water{};
    Systems()
    {
        gwarray_init(&ductwork, sizeof(magi_systemitem));
        gwarray_init(&water, sizeof(magi_systemitem));
        add(&ductwork, 7, "Supply 1", MAGI_SYSTEM_SUPPLY);
        add(&ductwork, 8, "Extract 1", MAGI_SYSTEM_EXTRACT);
        // The second supply system gives the capture list an entry at index 1, which the hood
        // airflow test selects to get id 9.
        add(&ductwork, 9, "Supply 2", MAGI_SYSTEM_SUPPLY);
        // Heating stands before cooling here, so the expected ids 31 and 32 come out only if
        // systems are matched by type and not by position.
        add(&water, 31, "Heating", MAGI_SYSTEM_HEATING);
        add(&water, 32, "Cooling", MAGI_SYSTEM_COOLING);
    }
    ~Systems()
    {
        gwarray_release(&ductwork);
        gwarray_release(&water);
    }
    static void add(gwarray* list, int32_t id, const char* name, int32_t type)
    {
        // Zeroed first, so fields not set below have a known value. The name must fit item.name
        // with its terminator, as strcpy does not check the length.
        magi_systemitem item{};
        item.id = id;
        std::strcpy(item.name, name);
        item.type = type;
        gwarray_append(list, &item);
    }
};

// Hooks need this because they also run for message windows, which have no user code field.
// Without the test a hook would send its OK or its texts to the message.
bool isExportDialog(HWND dlg)
{
    return GetDlgItem(dlg, IDC_MD_USERCODE) != nullptr;
}

// The dialog shown, told by the items only it has.
int shownDialog(HWND dlg)
{
    if (GetDlgItem(dlg, IDC_MD_CAPTURESYS)) {
        return IDD_MAGI_HOOD;
    }
    // Both newer beam dialogs have a cooling system list; the design case buttons tell them apart.
    if (GetDlgItem(dlg, IDC_MD_COOLSYS)) {
        return GetDlgItem(dlg, IDC_MD_CASEMIN) ? IDD_MAGI_ZUNT : IDD_MAGI_BEAM;
    }
    if (GetDlgItem(dlg, IDC_MD_AIRDEVICE)) {
        return IDD_MAGI_OLDBEAM;
    }
    // The ceiling button is asked for last, so it decides only when none of the items above
    // exists. The result 0 means that no known dialog was recognised.
    return GetDlgItem(dlg, IDC_MD_CEILING) ? IDD_MAGI_MIXING : 0;
}

// An item the dialog does not have gives an empty text, and a text longer than 63 characters is
// cut.
std::string itemText(HWND dlg, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// A missing item also counts as disabled, since IsWindowEnabled gives FALSE for a null window. A
// false result therefore does not prove that the item exists.
bool enabled(HWND dlg, int id)
{
    return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE;
}

// The separator keeps a search from matching across the end of one window's text and the start of
// the next.
std::wstring seenTexts(const tavtest::ModalUiHarness& harness)
{
    std::wstring all;
    for (const auto& seen : harness.seen()) {
        all += seen.text + L"|";
    }
    return all;
}

class MagiDialogs : public ::testing::Test {
protected:
    // Number texts such as "2.5" are compared literally, so every test sets the unit system itself
    // and does not depend on what ran before.
    void SetUp() override { unit_set_system("SI"); }

    // The export dialog run with OK pressed in it, after the item's text is
    // typed when one is given: its result, and whether OK left it open.
    struct OkPressed {
        // A refused OK followed by Cancel gives ok false and stayedOpen true; an accepted OK gives
        // true and false.
        bool ok;
        bool stayedOpen;
    };
    // The hook sends OK synchronously, so a refusal message opens and is answered before
    // SendMessageW returns. With the answers IDOK and IDCANCEL, the first closes the message and
    // the second then cancels the dialog that stayed open. Without a text, the dialog is confirmed
    // with the values it started with.
    OkPressed pressOk(magidrop_flags& f, magidrop_data& d, tavtest::ModalUiHarness& harness, int item = 0,
                      const char* text = nullptr)
    {
        // The hook holds references to this function's locals and parameters, so the harness must
        // not show another window with it after pressOk has returned.
        bool stayedOpen = false;
        harness.setOnShow([&](HWND dlg) {
            if (isExportDialog(dlg)) {
                if (text)
                    SetDlgItemTextA(dlg, item, text);
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
                // An ended dialog can live on as a hidden window until its modal loop leaves, so
                // existence alone would not show that OK was refused.
                stayedOpen = IsWindow(dlg) && IsWindowVisible(dlg);
            }
        });
        const bool ok = magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L"");
        return {ok, stayedOpen};
    }

    Systems systems_;
};

// A product flag of the dialog's choice.
using ProductFlag = bool magidrop_flags::*;

// A row of the choice table. The device type stands in for the MagiCAD mode: 3 means a mode above
// 0, another value means mode 0.
struct ChoiceCase {
    const char* name;
    std::vector<ProductFlag> set;  // the product flags that are true; the others stay false
    int16_t devicetype;
    int expected;
};

// The rows fix the order of precedence. A hood part wins over a beam: beam with exhaust and type 3
// still gives the hood dialog. Without a hood part or fixed airflow, a beam of type 3 gets the
// newer dialog and one of type 0 the old one, while a panel in mode 0 falls through to the mixing
// dialog.
TEST_F(MagiDialogs, TheFlagsChooseTheDialog)
{
    const ProductFlag beam = &magidrop_flags::beam, passive = &magidrop_flags::passive,
                      zunt = &magidrop_flags::zunt, panel = &magidrop_flags::panel,
                      exhaust = &magidrop_flags::exhaust, supply = &magidrop_flags::supply,
                      capture = &magidrop_flags::capture, fixed = &magidrop_flags::fixedairflow;
    const ChoiceCase cases[] = {
        {"hood exhaust part", {exhaust}, 0, IDD_MAGI_HOOD},
        {"hood supply part only", {supply}, 0, IDD_MAGI_HOOD},
        {"hood capture part only", {capture}, 0, IDD_MAGI_HOOD},
        {"beam with a hood part", {beam, exhaust}, 3, IDD_MAGI_HOOD},
        {"fixed airflow", {fixed}, 0, IDD_MAGI_HOOD},
        {"beam in a mode above 0", {beam}, 3, IDD_MAGI_BEAM},
        {"passive beam in a mode above 0", {passive}, 3, IDD_MAGI_BEAM},
        {"panel in a mode above 0", {panel}, 3, IDD_MAGI_BEAM},
        {"Zunt Pelmo beam", {beam, zunt}, 3, IDD_MAGI_ZUNT},
        {"beam in mode 0", {beam}, 0, IDD_MAGI_OLDBEAM},
        {"passive beam in mode 0", {passive}, 1, IDD_MAGI_OLDBEAM},
        {"panel in mode 0", {panel}, 0, IDD_MAGI_MIXING},
        {"diffuser", {}, 0, IDD_MAGI_MIXING},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        magidrop_flags f = allInstallations();
        for (const ProductFlag flag : c.set)
            f.*flag = true;
        // Every row gets a cooling side, the diffuser too, so the table also shows that a coil
        // alone does not lead to a beam dialog.
        f.cooling = true;
        magidrop_data d = beamData();
        d.devicetype = c.devicetype;
        // Differs from the 0 of shownDialog, so a hook that never ran can be told from a dialog
        // that was not recognised.
        int shown = -1;
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([&](HWND dlg) { shown = shownDialog(dlg); });
        EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
        EXPECT_EQ(shown, c.expected);
    }
}

// The stored placement is 0, the ceiling, which this product does not allow. The dialog must move
// to an allowed one, and wall comes before floor; a plain OK then stores 10.
TEST_F(MagiDialogs, WallAndFloorOnlyDisableCeilingAndPreselectWall)
{
    magidrop_flags f = allInstallations();
    f.ceiling = f.sill = false;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        EXPECT_FALSE(enabled(dlg, IDC_MD_CEILING));
        EXPECT_TRUE(enabled(dlg, IDC_MD_WALL));
        EXPECT_TRUE(enabled(dlg, IDC_MD_FLOOR));
        EXPECT_FALSE(enabled(dlg, IDC_MD_SILL));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_MD_WALL));
        // In this dialog the second value is the collar length; in the hood dialog the same item
        // holds the supply airflow.
        EXPECT_EQ(itemText(dlg, IDC_MD_SECOND), "100");
        EXPECT_TRUE(enabled(dlg, IDC_MD_SECOND));
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    EXPECT_EQ(d.installation, MAGIDROP_WALL);
    EXPECT_FLOAT_EQ(d.collarlength, 100.0f);
}

// The stored type is heating and the product has a heating side, yet a passive beam leaves cooling
// as the single choice, and OK stores that type. The capacity shown is the cooling value of the
// Normal case, 400, for display only.
TEST_F(MagiDialogs, APassiveBeamInTheOldBeamDialogIsACoolingDeviceOnly)
{
    magidrop_flags f = allInstallations();
    f.passive = f.cooling = f.heating = true;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_HEATING_DEVICE;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        EXPECT_FALSE(enabled(dlg, IDC_MD_AIRDEVICE));
        EXPECT_FALSE(enabled(dlg, IDC_MD_HEATDEVICE));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_MD_COOLDEVICE));
        EXPECT_EQ(itemText(dlg, IDC_MD_COIL), "400");
        EXPECT_FALSE(enabled(dlg, IDC_MD_COIL));
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
    EXPECT_EQ(d.devicetype, MAGIDROP_COOLING_DEVICE);
}

// Unlike the passive beam, this one may be an air device, so a stored heating type without a
// heating side becomes type 0 and not the cooling type, although cooling is available.
TEST_F(MagiDialogs, AnOldBeamTypeWhoseSideIsMissingFallsBackToAnAirDevice)
{
    magidrop_flags f = allInstallations();
    f.beam = f.cooling = true;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_HEATING_DEVICE;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        EXPECT_TRUE(enabled(dlg, IDC_MD_AIRDEVICE));
        EXPECT_TRUE(enabled(dlg, IDC_MD_COOLDEVICE));
        EXPECT_FALSE(enabled(dlg, IDC_MD_HEATDEVICE));
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_MD_AIRDEVICE));
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
    EXPECT_EQ(d.devicetype, MAGIDROP_AIR_DEVICE);
}

// A panel of type 3, so the newer beam dialog. The data still holds airflow 20, cooling 400 and a
// cooling pressure drop of 8.5, but a side the product lacks shows "-" and stores system 0. The
// heating side is present, so its list starts on the first heating system and OK stores 31.
TEST_F(MagiDialogs, WithoutAnAirConnectionNoAirflowOrDuctSystemIsOffered)
{
    magidrop_flags f = allInstallations();
    f.panel = f.heating = true;
    f.airconnection = false;
    magidrop_data d = beamData();
    // Needed for OK to be accepted: a type 3 device must have a capacity for the design case on
    // each side it has.
    d.heating[MAGIDROP_CASE_NORMAL] = 250.0f;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        EXPECT_EQ(itemText(dlg, IDC_MD_AIRFLOW), "-");
        EXPECT_EQ(itemText(dlg, IDC_MD_COIL), "-");
        EXPECT_EQ(itemText(dlg, IDC_MD_COOLDP), "-");
        EXPECT_EQ(itemText(dlg, IDC_MD_HEATDP), "2.5");
        EXPECT_FALSE(enabled(dlg, IDC_MD_SUPPLYSYS));
        EXPECT_FALSE(enabled(dlg, IDC_MD_COOLSYS));
        EXPECT_TRUE(enabled(dlg, IDC_MD_HEATSYS));
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    EXPECT_EQ(d.supplysystem, 0);
    EXPECT_EQ(d.coolingsystem, 0);
    EXPECT_EQ(d.heatingsystem, 31);
}

TEST_F(MagiDialogs, ACoolingCapacityOfZeroForTheChosenCaseIsRefused)
{
    magidrop_flags f = allInstallations();
    f.beam = f.cooling = true;
    magidrop_data d = beamData();
    // Min and Boost keep 300 and 500, so the refusal shows that only the capacity of the chosen
    // case counts.
    d.cooling[MAGIDROP_CASE_NORMAL] = 0.0f;
    // Compared as a whole after the call: neither the refused OK nor the Cancel after it may leave
    // a changed field behind.
    const magidrop_data before = d;
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    const OkPressed pressed = pressOk(f, d, harness);
    EXPECT_FALSE(pressed.ok);
    EXPECT_TRUE(pressed.stayedOpen);
    EXPECT_NE(seenTexts(harness).find(L"Cooling coil capacity must be defined in design mode!"), std::wstring::npos);
    EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);
}

// A row of the capacity check. The two capacities apply to the Normal case, the one beamData
// selects, and the device type uses the header's numbers.
struct CapacityCase {
    const char* name;
    bool beam, panel, cooling, heating;
    int16_t devicetype;
    float coolingNormal, heatingNormal;
    const wchar_t* refusal;   // null: accepted
};

// The capacity of the device type's side, or of each present side of a
// cooling beam, must be there for the design case.
TEST_F(MagiDialogs, CapacityChecksFollowTheDeviceTypeAndItsSides)
{
    const wchar_t* const cooling = L"Cooling coil capacity must be defined in design mode!";
    const wchar_t* const heating = L"Heating coil capacity must be defined in design mode!";
    // Types 0 to 2 run in the old beam dialog and type 3 in the newer one. The two cooling beam
    // rows with 400 and 0 differ in the heating flag only: with a heating side the zero is
    // refused, without one it is not looked at.
    const CapacityCase cases[] = {
        {"cooling device without cooling", true, false, true, true, 1, 0.0f, 250.0f, cooling},
        {"heating device without heating", true, false, true, true, 2, 400.0f, 0.0f, heating},
        {"heating device with heating", true, false, true, true, 2, 0.0f, 250.0f, nullptr},
        {"air device without capacities", true, false, true, true, 0, 0.0f, 0.0f, nullptr},
        {"cooling beam whose heating side has none", true, false, true, true, 3, 400.0f, 0.0f, heating},
        {"cooling beam without a heating side", true, false, true, false, 3, 400.0f, 0.0f, nullptr},
        {"panel without a cooling side", false, true, false, true, 3, 0.0f, 250.0f, nullptr},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        magidrop_flags f = allInstallations();
        f.beam = c.beam;
        f.panel = c.panel;
        f.cooling = c.cooling;
        f.heating = c.heating;
        magidrop_data d = beamData();
        d.devicetype = c.devicetype;
        d.cooling[MAGIDROP_CASE_NORMAL] = c.coolingNormal;
        d.heating[MAGIDROP_CASE_NORMAL] = c.heatingNormal;
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        const OkPressed pressed = pressOk(f, d, harness);
        const std::wstring texts = seenTexts(harness);
        if (c.refusal) {
            EXPECT_FALSE(pressed.ok);
            EXPECT_TRUE(pressed.stayedOpen);
            EXPECT_NE(texts.find(c.refusal), std::wstring::npos) << std::string(texts.begin(), texts.end());
        } else {
            EXPECT_TRUE(pressed.ok);
            // Searches for the part that both messages share, so neither of them may have
            // appeared.
            EXPECT_EQ(texts.find(L"capacity must be defined"), std::wstring::npos);
        }
    }
}

// Out-of-range values keep the dialog open with the unit reader's message
// and change nothing.
TEST_F(MagiDialogs, ValuesOutOfTheirRangesKeepTheDialogOpen)
{
    // The collar range is 50 to 200, so 300 and 10 miss it on either side. The height row needs
    // the hood dialog, which is where the height field is used.
    const struct {
        const char* name;
        bool hood;
        int item;
        const char* text;
    } cases[] = {
        {"collar length above its range", false, IDC_MD_SECOND, "300"},
        {"collar length below its range", false, IDC_MD_SECOND, "10"},
        {"installation height beyond a million", true, IDC_MD_HEIGHT, "2000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        magidrop_flags f = allInstallations();
        f.exhaust = c.hood;
        magidrop_data d = beamData();
        d.devicetype = MAGIDROP_AIR_DEVICE;
        const magidrop_data before = d;
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        const OkPressed pressed = pressOk(f, d, harness, c.item, c.text);
        EXPECT_FALSE(pressed.ok);
        EXPECT_TRUE(pressed.stayedOpen);
        // The dialog and one message: a single OK reports a single error.
        EXPECT_EQ(harness.seen().size(), 2u);
        EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);
    }
}

// The placement and device type radio buttons set the data; a device type
// shows its own side's capacity.
TEST_F(MagiDialogs, RadioButtonsSetPlacementAndDeviceType)
{
    // Rows without a beam use the placement buttons of the mixing dialog, rows with a beam the
    // device type buttons of the old beam dialog. The beam rows expect the ceiling because
    // beamData leaves the placement at 0.
    const struct {
        const char* name;
        bool beam;
        int button;
        int16_t installation, devicetype;
        const char* coil;   // the capacity shown after the click; null: no capacity
    } cases[] = {
        {"sill", false, IDC_MD_SILL, MAGIDROP_SILL, MAGIDROP_AIR_DEVICE, nullptr},
        {"floor", false, IDC_MD_FLOOR, MAGIDROP_FLOOR, MAGIDROP_AIR_DEVICE, nullptr},
        {"heating device", true, IDC_MD_HEATDEVICE, MAGIDROP_CEILING, MAGIDROP_HEATING_DEVICE, "250"},
        {"cooling device", true, IDC_MD_COOLDEVICE, MAGIDROP_CEILING, MAGIDROP_COOLING_DEVICE, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        magidrop_flags f = allInstallations();
        f.beam = c.beam;
        f.cooling = f.heating = true;
        magidrop_data d = beamData();
        d.devicetype = MAGIDROP_AIR_DEVICE;
        std::string coil;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) {
            // CheckRadioButton clears every other button between first and last, so the range must
            // cover exactly one group.
            const int first = c.beam ? IDC_MD_AIRDEVICE : IDC_MD_CEILING;
            const int last = c.beam ? IDC_MD_HEATDEVICE : IDC_MD_SILL;
            CheckRadioButton(dlg, first, last, c.button);
            // CheckRadioButton changes the marks without notifying the dialog. The click is sent
            // by hand, or the shown capacity would not follow the new type.
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
            coil = itemText(dlg, IDC_MD_COIL);
        });
        ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
        EXPECT_EQ(d.installation, c.installation);
        EXPECT_EQ(d.devicetype, c.devicetype);
        if (c.coil) {
            EXPECT_EQ(coil, c.coil);
        }
    }
}

// The edits are disabled and their text is not read, so the stored airflows 20 and 15 survive an
// accepted OK. The system lists still count: the first extract and supply systems are stored, and
// the capture system stays 0 because the product has no capture part.
TEST_F(MagiDialogs, FixedAirflowDisablesTheAirflowEditsAndReadsNone)
{
    magidrop_flags f = allInstallations();
    f.exhaust = f.supply = f.fixedairflow = true;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    // Set to something other than zero, so the check after OK can tell a kept value from a cleared
    // one.
    d.hoodsupply = 15.0f;
    d.installheight = 2100.0f;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        EXPECT_FALSE(enabled(dlg, IDC_MD_AIRFLOW));
        EXPECT_FALSE(enabled(dlg, IDC_MD_SECOND));
        // Typed values would be out of range: none is read.
        SetDlgItemTextA(dlg, IDC_MD_AIRFLOW, "9999");
        SetDlgItemTextA(dlg, IDC_MD_SECOND, "x");
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    EXPECT_FLOAT_EQ(d.airflow[MAGIDROP_CASE_NORMAL], 20.0f);
    EXPECT_FLOAT_EQ(d.hoodsupply, 15.0f);
    EXPECT_EQ(d.extractsystem, 8);
    EXPECT_EQ(d.supplysystem, 7);
    EXPECT_EQ(d.capturesystem, 0);
    EXPECT_FLOAT_EQ(d.installheight, 2100.0f);
}

// Two attempts in one dialog. The exhaust limit is lowered to 100, so 150 is refused; the hook
// then types 60, and the harness's own OK is accepted.
TEST_F(MagiDialogs, TheHoodAirflowsAreReadWithinTheirRanges)
{
    magidrop_flags f = allInstallations();
    f.exhaust = f.supply = f.capture = true;
    f.exhaustmax = 100.0f;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([&](HWND dlg) {
        if (!isExportDialog(dlg)) {
            return;
        }
        EXPECT_TRUE(enabled(dlg, IDC_MD_AIRFLOW));
        SetDlgItemTextA(dlg, IDC_MD_AIRFLOW, "150");
        // This OK must fail. Its message takes the first IDOK of the harness, and the second is
        // left for the corrected dialog.
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        SetDlgItemTextA(dlg, IDC_MD_AIRFLOW, "60");
        SetDlgItemTextA(dlg, IDC_MD_SECOND, "25");
        // The capture list holds the supply systems in array order, 7 and then 9, so index 1 is id
        // 9. CB_SETCURSEL sends no selection notification, so the dialog has to pick the choice up
        // by the time of OK.
        SendDlgItemMessageA(dlg, IDC_MD_CAPTURESYS, CB_SETCURSEL, 1, 0);
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_FLOAT_EQ(d.airflow[MAGIDROP_CASE_NORMAL], 60.0f);
    EXPECT_FLOAT_EQ(d.hoodsupply, 25.0f);
    EXPECT_EQ(d.capturesystem, 9);
}

struct BadText {
    const char* name;
    int item;
    const char* text;
};

// Each of the three text fields is refused once and then corrected in the same dialog. The single
// IDOK answer is meant for the dialog itself, after the hook has finished.
TEST_F(MagiDialogs, TypedTextsWithControlCharactersAreRefusedWithTheFocusOnTheField)
{
    const BadText cases[] = {
        {"user code with a line break", IDC_MD_USERCODE, "AB\r\nC"},
        {"product variable with a tab", IDC_MD_PRODVAR, "V\tW"},
        {"national code with an escape", IDC_MD_NATIONAL, "N\x1b"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        magidrop_flags f = allInstallations();
        magidrop_data d = beamData();
        d.devicetype = MAGIDROP_AIR_DEVICE;
        bool refused = false;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) {
            SetDlgItemTextA(dlg, c.item, c.text);
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            refused = IsWindowVisible(dlg) && GetFocus() == GetDlgItem(dlg, c.item);
            // Replaces the refused text so that the harness's OK can succeed. The stored "OK1"
            // then shows that the earlier refusal did not block the field.
            SetDlgItemTextA(dlg, c.item, "OK1");
        });
        ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
        EXPECT_TRUE(refused);
        const char* stored = c.item == IDC_MD_USERCODE ? d.usercode : c.item == IDC_MD_PRODVAR ? d.productvar
                                                                                              : d.nationalcode;
        EXPECT_STREQ(stored, "OK1");
    }
}

// The device id comes from the data and is not typed in the hook, so the check at OK also covers
// texts the dialog was handed. The hook corrects nothing, which is why the run ends with Cancel.
TEST_F(MagiDialogs, ADeviceIdWithAControlCharacterIsRefused)
{
    magidrop_flags f = allInstallations();
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    std::strcpy(d.deviceid, "ID\n1");
    bool stayedOpen = false;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        stayedOpen = IsWindowVisible(dlg) != FALSE;
    });
    EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
    EXPECT_TRUE(stayedOpen);
}

TEST_F(MagiDialogs, AnEmptyUserCodeKeepsTheDialogOpenWithoutAMessage)
{
    magidrop_flags f = allInstallations();
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    bool focused = false;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_MD_USERCODE, "");
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        focused = IsWindowVisible(dlg) && GetFocus() == GetDlgItem(dlg, IDC_MD_USERCODE);
    });
    EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
    EXPECT_TRUE(focused);
    // The dialog is the one window seen. An empty user code is answered by moving the focus, not
    // by a message.
    EXPECT_EQ(harness.seen().size(), 1u);
}

// Type 3 with the Zunt flag gives the dialog that has both coils and the design case buttons. The
// texts go from 20/400 for Normal (index 1) to 30/500 for Boost (index 2). The heating coil shows
// "-" despite the stored 250, because the product has no heating side, and its system stays 0.
TEST_F(MagiDialogs, TheDesignCaseRadioRefreshesAirflowAndCapacities)
{
    magidrop_flags f = allInstallations();
    f.beam = f.zunt = f.cooling = true;
    magidrop_data d = beamData();
    std::vector<std::string> shown;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        shown.push_back(itemText(dlg, IDC_MD_AIRFLOW) + "/" + itemText(dlg, IDC_MD_COIL) + "/" +
                        itemText(dlg, IDC_MD_HEATCOIL));
        CheckRadioButton(dlg, IDC_MD_CASEMIN, IDC_MD_CASEBOOST, IDC_MD_CASEBOOST);
        // The bare id is enough: the high word is then 0, which is BN_CLICKED.
        SendMessageW(dlg, WM_COMMAND, IDC_MD_CASEBOOST, 0);
        shown.push_back(itemText(dlg, IDC_MD_AIRFLOW) + "/" + itemText(dlg, IDC_MD_COIL));
    });
    ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    EXPECT_EQ(shown, (std::vector<std::string>{"20/400/-", "30/500"}));
    EXPECT_EQ(d.designcase, MAGIDROP_CASE_BOOST);
    EXPECT_EQ(d.supplysystem, 7);
    EXPECT_EQ(d.coolingsystem, 32);
    EXPECT_EQ(d.heatingsystem, 0);
}

TEST_F(MagiDialogs, TheMessageStandsBesideTheDialog)
{
    magidrop_flags f = allInstallations();
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_AIR_DEVICE;
    RECT dialog{};
    RECT box{};
    std::wstring text;
    // The message window is made and placed while the dialog starts, so
    // whichever of the two the harness answers first, both stand: the
    // message is looked up from the dialog when the dialog comes first
    // (cancelling the dialog takes its message window with it).
    tavtest::ModalUiHarness harness({IDCANCEL, IDCANCEL});
    harness.setOnShow([&](HWND shown) {
        const HWND owner = isExportDialog(shown) ? shown : GetWindow(shown, GW_OWNER);
        const HWND message = isExportDialog(shown) ? cadexptest::ownedDialog(shown) : shown;
        // The hook can run for both windows, but one measurement is enough. It also returns when
        // the dialog has no message window to be found.
        if (!text.empty() || !message) {
            return;
        }
        text = cadexptest::staticTexts(message);
        GetWindowRect(message, &box);
        GetWindowRect(owner, &dialog);
    });
    EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L"Connections differ."));
    EXPECT_NE(text.find(L"Connections differ."), std::wstring::npos) << text;
    // Screen coordinates: the message starts at the dialog's right edge, with the tops level.
    EXPECT_EQ(box.left, dialog.right);
    EXPECT_EQ(box.top, dialog.top);
}

// One harness serves two calls. The first is confirmed and stores Boost; the second is cancelled
// and returns false.
TEST_F(MagiDialogs, TheDesignCaseDialogStoresTheChosenCase)
{
    magidrop_data d = beamData();
    d.designcase = MAGIDROP_CASE_MIN;
    bool minChecked = false;
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        minChecked = IsDlgButtonChecked(dlg, IDC_MD_CASEMIN) == BST_CHECKED;
        CheckRadioButton(dlg, IDC_MD_CASEMIN, IDC_MD_CASEBOOST, IDC_MD_CASEBOOST);
        SendMessageW(dlg, WM_COMMAND, IDC_MD_CASEBOOST, 0);
    });
    ASSERT_TRUE(design_case_dialog(nullptr, &d));
    // Has to be checked before the second call, because the hook runs again there, with Boost
    // stored, and overwrites minChecked.
    EXPECT_TRUE(minChecked);
    EXPECT_EQ(d.designcase, MAGIDROP_CASE_BOOST);
    EXPECT_FALSE(design_case_dialog(nullptr, &d));
    EXPECT_EQ(d.designcase, MAGIDROP_CASE_BOOST);
}

// A command that arrives while the dialog handles another (here while the
// capacity message of OK is open) is ignored: the device type stays, so the
// next OK is refused again.
TEST_F(MagiDialogs, CommandsArrivingWhileTheDialogIsBusyAreIgnored)
{
    magidrop_flags f = allInstallations();
    f.beam = f.cooling = true;
    magidrop_data d = beamData();
    d.devicetype = MAGIDROP_COOLING_DEVICE;
    d.cooling[MAGIDROP_CASE_NORMAL] = 0.0f;
    int messages = 0;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDCANCEL});
    harness.setOnShow([&](HWND shown) {
        if (isExportDialog(shown)) {
            // Both OKs are sent while the hook runs for the dialog. Each opens a capacity message
            // that takes one IDOK, and the final IDCANCEL ends the dialog.
            SendMessageW(shown, WM_COMMAND, IDOK, 0);
            SendMessageW(shown, WM_COMMAND, IDOK, 0);
            return;
        }
        if (++messages == 1) {
            // The owner of the message is the busy dialog. The click is sent during the first
            // message only, so the second OK shows whether it had an effect.
            SendMessageW(GetWindow(shown, GW_OWNER), WM_COMMAND, MAKEWPARAM(IDC_MD_AIRDEVICE, BN_CLICKED), 0);
        }
    });
    EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
    // This count is the real proof. Had the click been obeyed, the device would be an air device,
    // which needs no capacity, and the second OK would have passed without a message. The device
    // type in d would stay the same after Cancel either way.
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(d.devicetype, MAGIDROP_COOLING_DEVICE);
}

// The collar length is offered for change only when its range is at least
// 0.5 mm wide.
TEST_F(MagiDialogs, ANarrowCollarRangeDisablesTheCollarLength)
{
    // Widths of 0, 0.4 and 0.5 mm: the last is the first that allows editing. The stored length of
    // 100 lies in each range, so OK is accepted and keeps it.
    const struct {
        float min, max;
        bool editable;
    } cases[] = {{100.0f, 100.0f, false}, {100.0f, 100.4f, false}, {100.0f, 100.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        magidrop_flags f = allInstallations();
        f.collarmin = c.min;
        f.collarmax = c.max;
        magidrop_data d = beamData();
        d.devicetype = MAGIDROP_AIR_DEVICE;
        // Starts as the opposite of the expected value, so a hook that never ran makes the test
        // fail.
        bool editable = !c.editable;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) { editable = enabled(dlg, IDC_MD_SECOND); });
        ASSERT_TRUE(magidrop_dialog(nullptr, &f, &d, nullptr, nullptr, L""));
        EXPECT_EQ(editable, c.editable);
        EXPECT_FLOAT_EQ(d.collarlength, 100.0f);
    }
}

// The design case dialog stands centred over its owner.
TEST_F(MagiDialogs, TheDesignCaseDialogIsCentredOverItsOwner)
{
    // A plain STATIC window is enough as owner, since only its rectangle matters, and it needs no
    // window class of its own. It must outlive the modal call, so it is destroyed afterwards.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 900, 700, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    RECT ownerRect{}, dialogRect{};
    GetWindowRect(owner, &ownerRect);
    magidrop_data d = beamData();
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) { GetWindowRect(dlg, &dialogRect); });
    EXPECT_FALSE(design_case_dialog(owner, &d));
    DestroyWindow(owner);
    // One pixel of tolerance, because halving odd sizes rounds.
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
    // Guards against an empty rectangle, which is what remains if the hook never measured the
    // dialog.
    EXPECT_GT(dialogRect.right, dialogRect.left);
}

// Compares the whole beam dialog with a stored picture. The picture contains the values of
// beamData and the names in Systems, so changing either of them can make this test fail.
TEST_F(MagiDialogs, TheBeamDialogLooksRight)
{
    magidrop_flags f = allInstallations();
    f.beam = f.cooling = f.heating = true;
    magidrop_data d = beamData();
    tavtest::Image picture;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        // The hook runs inside the dialog's start, when paint messages may still be waiting.
        // RDW_UPDATENOW has the dialog and its controls painted before the capture.
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        picture = tavtest::captureClient(dlg);
    });
    EXPECT_FALSE(magidrop_dialog(nullptr, &f, &d, &systems_.ductwork, &systems_.water, L""));
    EXPECT_EQ(tavtest::compareWithGolden(picture, L"cadexport/dialogs/tests/data/magi_beam_104.png", 40, 0.01), "");
}

} // namespace
