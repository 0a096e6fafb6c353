/*
 * Runs the limit, installation, altitude and jet debug dialogs and checks both their controls and
 * the values they hand back. A ModalUiHarness is set up before each dialog call: its callback
 * reads and edits the controls while the dialog is open, and the command in its list then ends the
 * dialog. The limit dialog also depends on the shared dsg_st, whose kind, method unit and opcase
 * decide which rows are allowed and which values they show. The fixture therefore prepares that
 * state anew for each test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_ids.h"
#include "eto/eto_jetdebug.h"
#include "modal_ui_harness.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

// Reads at most 63 characters, which is enough for the short texts compared here.
std::string itemText(HWND dlg, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

bool itemEnabled(HWND dlg, int id)
{
    return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE;
}

// Gives each test a freshly initialised dsg_st for a beam and releases it afterwards. Tests that
// need another device class or opcase set it before they open the dialog.
class EtoDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsg_state_init(&dsg_st);
        // The expected texts, such as "30.0" and "0.050", are written for this unit system.
        unit_set_system("NORDIC");
        dsg_st.kind = DSG_KIND_BEAM;
    }
    void TearDown() override { dsg_state_release(&dsg_st); }

    // A beam in heating: airflow and heating supply temperature limits set.
    static dsg_userlimitstype beamLimits()
    {
        dsg_userlimitstype l{};
        // Both words hold 66: bit 2 switches on the airflow row and bit 64 the supply temperature
        // row. Bit 16, the water mass flow, is left off although um1 and uw1 have values.
        l.uss = 2 | 64;
        l.usw = 2 | 64;
        l.uq1 = 10;
        l.uq2 = 50;
        l.ut5 = 14;
        l.ut6 = 18;
        l.uv5 = 30;
        l.uv6 = 40;
        l.um1 = 0.02f;
        l.uw1 = 0.05f;
        return l;
    }
};

} // namespace

// Row r has its check box at 101 + 10 * r and its two values at 102 + 10 * r and 104 + 10 * r, so
// row 3 uses 131, 132 and 134.
TEST_F(EtoDialogs, UserLimitsShowTheCaseValuesOfRowsThreeToFive)
{
    dsg_st.opcase = 1;
    dsg_userlimitstype limits = beamLimits();
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dlg) {
        EXPECT_EQ(itemText(dlg, 102), "10");      // row 0: the common airflow values
        EXPECT_EQ(itemText(dlg, 104), "50");
        EXPECT_TRUE(itemEnabled(dlg, 102));
        EXPECT_EQ(itemText(dlg, 132), "30.0");    // row 3: the heating supply temperatures
        EXPECT_EQ(itemText(dlg, 134), "40.0");
        EXPECT_TRUE(itemEnabled(dlg, 132));
        // A limit that is switched off still shows its stored value; its field is merely disabled.
        EXPECT_FALSE(itemEnabled(dlg, 152));      // row 5 off in the heating word
        EXPECT_EQ(itemText(dlg, 152), "0.050");
        EXPECT_EQ(IsDlgButtonChecked(dlg, 121), BST_UNCHECKED);
        EXPECT_FALSE(itemEnabled(dlg, 121));      // total pressure drop: not for beams
        EXPECT_EQ(itemText(dlg, 122), "Na");
    });
    EXPECT_EQ(eto_user_limits_dlg(nullptr, &limits), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"User limits");

    // The same limits with opcase 0: row 3 now shows ut5 and row 5 um1, while the airflow in row 0
    // stays the same because both cases share it.
    dsg_st.opcase = 0;
    tavtest::ModalUiHarness cooling({IDCANCEL});
    cooling.setOnShow([](HWND dlg) {
        EXPECT_EQ(itemText(dlg, 102), "10");
        EXPECT_EQ(itemText(dlg, 132), "14.0");
        EXPECT_EQ(itemText(dlg, 152), "0.020");
    });
    EXPECT_EQ(eto_user_limits_dlg(nullptr, &limits), -1);
}

TEST_F(EtoDialogs, UserLimitsOkStoresEditedRowsAndResetClears)
{
    dsg_st.opcase = 1;
    dsg_userlimitstype limits = beamLimits();
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dlg) {
        // BM_CLICK toggles the box like a user's click, so the dialog enables the row's fields
        // before the new texts are set.
        SendMessageW(GetDlgItem(dlg, 151), BM_CLICK, 0, 0);   // water mass flow on
        EXPECT_TRUE(itemEnabled(dlg, 152));
        SetDlgItemTextA(dlg, 152, "0.04");
        SetDlgItemTextA(dlg, 154, "0.08");
        SetDlgItemTextA(dlg, 134, "42");
        SendMessageW(GetDlgItem(dlg, 101), BM_CLICK, 0, 0);   // airflow off in both words
    });
    ASSERT_EQ(eto_user_limits_dlg(nullptr, &limits), 0);
    // usw starts at 66, loses 2 for the airflow and gains 16 for the water mass flow, which makes
    // 80. uss loses the 2 as well but does not gain the 16, because that row belongs to the
    // current case.
    EXPECT_EQ(limits.usw, 64 | 16);
    EXPECT_EQ(limits.uss, 64);
    EXPECT_FLOAT_EQ(limits.uw1, 0.04f);
    EXPECT_FLOAT_EQ(limits.uw2, 0.08f);
    EXPECT_FLOAT_EQ(limits.uv6, 42.0f);
    EXPECT_FLOAT_EQ(limits.um1, 0.02f);   // the cooling values are not touched

    // The reset button closes the dialog with 0, as OK does. The byte comparison covers the flag
    // words and the values together.
    tavtest::ModalUiHarness reset({IDC_ETO_LIMITS_RESET});
    ASSERT_EQ(eto_user_limits_dlg(nullptr, &limits), 0);
    const dsg_userlimitstype zero{};
    EXPECT_EQ(std::memcmp(&limits, &zero, sizeof zero), 0);
}

TEST_F(EtoDialogs, DiffuserOutsideTheEtoUnitsShowsNaEverywhere)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    // Unit 50 lies outside 81 to 88, so the mask is 0 and all six rows are refused, although the
    // limits have bits set.
    dsg_st.method_unit = 50;
    dsg_userlimitstype limits = beamLimits();
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dlg) {
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(itemText(dlg, 102 + 10 * r), "Na") << r;
            EXPECT_EQ(itemText(dlg, 104 + 10 * r), "Na") << r;
            EXPECT_FALSE(itemEnabled(dlg, 101 + 10 * r)) << r;
        }
    });
    EXPECT_EQ(eto_user_limits_dlg(nullptr, &limits), -1);
}

TEST_F(EtoDialogs, UserLimitsPicture)
{
    dsg_st.opcase = 1;
    dsg_userlimitstype limits = beamLimits();
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dlg) {
        // The dialog is shown at a fixed place on top and painted at once, so that the capture
        // finds a finished picture.
        SetWindowPos(dlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const tavtest::Image image = tavtest::captureClient(dlg);
        // A failed ASSERT leaves only this callback; the dialog is still ended by the harness.
        ASSERT_FALSE(image.empty());
        // An empty text means that the picture matches; otherwise it tells the difference and is
        // printed with the failure.
        const std::string difference =
            tavtest::compareWithGolden(image, L"design/tests/data/eto_userlimits_dialog.png", 48, 0.005);
        EXPECT_TRUE(difference.empty()) << difference;
    });
    eto_user_limits_dlg(nullptr, &limits);
}

TEST_F(EtoDialogs, InstallationWithoutAttachmentStoresZero)
{
    // The length of 500 makes the dialog open with the attachment box checked, so the click below
    // clears it.
    eto_installationtype options{0, 500.0f};
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dlg) {
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_ETO_ATTACHED), BST_CHECKED);
        EXPECT_EQ(itemText(dlg, IDC_ETO_ATTACH_LENGTH), "500");
        SendMessageW(GetDlgItem(dlg, IDC_ETO_FREEHEIGHT), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dlg, IDC_ETO_ATTACHED), BM_CLICK, 0, 0);
        EXPECT_FALSE(itemEnabled(dlg, IDC_ETO_ATTACH_LENGTH));
    });
    ASSERT_EQ(eto_installation_dlg(nullptr, &options), 0);
    EXPECT_EQ(options.freeheight, 1);
    // With the box cleared, OK stores 0 and not the 500 the field showed at the start.
    EXPECT_FLOAT_EQ(options.attachlen, 0.0f);

    tavtest::ModalUiHarness cancel({IDCANCEL});
    // A new length is set first, so that a cancel that wrote anything back would show.
    options.attachlen = 300.0f;
    EXPECT_EQ(eto_installation_dlg(nullptr, &options), -1);
    EXPECT_FLOAT_EQ(options.attachlen, 300.0f);
}

TEST_F(EtoDialogs, AltitudeOkAndCancel)
{
    float altitude = 120.0f;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dlg) { SetDlgItemTextA(dlg, IDC_ETO_ALTITUDE, "850"); });
    ASSERT_EQ(eto_altitude_dlg(nullptr, &altitude), 0);
    EXPECT_FLOAT_EQ(altitude, 850.0f);
    tavtest::ModalUiHarness cancel({IDCANCEL});
    // The field is edited before the cancel, which proves that the typed 10 is dropped and the 850
    // from the first run stays.
    cancel.setOnShow([](HWND dlg) { SetDlgItemTextA(dlg, IDC_ETO_ALTITUDE, "10"); });
    EXPECT_EQ(eto_altitude_dlg(nullptr, &altitude), -1);
    EXPECT_FLOAT_EQ(altitude, 850.0f);
}

TEST_F(EtoDialogs, JetDebugShowsTheSelectedEntry)
{
    // The table is shared by the whole process, so it is emptied before the test and again at its
    // end.
    jet_debug_table_reset();
    // Jet 0 has to come first because it creates the device that jet 1 is added to.
    jet_debug_table_add(0, "device 0 jet 0", JET_CASE_NORMAL, 0);
    jet_debug_table_add(1, "device 0 jet 1", JET_CASE_NORMAL, 0);
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dlg) {
        EXPECT_EQ(itemText(dlg, IDC_ETO_JET_TEXT), "device 0 jet 0");
        // The list has one entry per jet up to the largest index: 1 + 1 = 2.
        EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_ETO_JET_JET, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(GetDlgItem(dlg, IDC_ETO_JET_BOOST), nullptr);   // not a Zunt Pelmo beam
        SendDlgItemMessageW(dlg, IDC_ETO_JET_JET, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the text would not follow.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_ETO_JET_JET, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_ETO_JET_JET)));
        EXPECT_EQ(itemText(dlg, IDC_ETO_JET_TEXT), "device 0 jet 1");
    });
    EXPECT_EQ(eto_jet_debug_dlg(nullptr), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    jet_debug_table_reset();
}
