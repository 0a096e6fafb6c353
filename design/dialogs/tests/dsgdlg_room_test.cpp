#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_room.h"
#include "dsg_test_packed.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "room/qa_default_room.h"
#include "units/qa_units.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

class DsgDlgRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit_set_system("NORDIC");
        dsg_state_init(&dsg_st);
        dsgdlg_state_clear(&state_);
        dsg_roomdatatype& r = state_.room;
        std::strcpy(r.rcd, "R1");
        std::strcpy(r.rnm, "Office");
        r.rle = 8.0f;
        r.rwi = 5.0f;
        r.rhe = 3.0f;
        r.rhz = 1.8f;
        r.rdz = 0.5f;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        r.rtw = 21.0f;
        r.rrw = 40.0f;
        r.rpc = 1000.0f;
        r.rph = 500.0f;
        r.rrt = 2;
        state_.casedata.sin = 7;
    }
    void TearDown() override
    {
        dsgdlg_state_release(&state_);
        dsg_state_release(&dsg_st);
    }
    dsgdlg_statetype state_;
};

} // namespace

TEST_F(DsgDlgRoom, ShowsTheRoomAndTakesItBackAtOk)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(104), L"R1");
        EXPECT_EQ(d.text(105), L"Office");
        EXPECT_EQ(d.text(101), L"8.0");
        EXPECT_EQ(d.text(77), L"m");
        EXPECT_EQ(d.text(109), L"50");
        EXPECT_EQ(d.text(112), L"1000");
        EXPECT_EQ(d.comboCount(150), 8);
        EXPECT_EQ(d.comboText(150, 0), L"Room type 1");
        EXPECT_EQ(d.comboSelection(150), 2);
        d.set(105, L"Meeting room");
        d.set(102, L"6.5");
        d.set(111, L"35");
        d.select(150, 5);
        d.ok();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), 0);
    EXPECT_STREQ(state_.room.rnm, "Meeting room");
    EXPECT_FLOAT_EQ(copied(state_.room.rwi), 6.5f);
    EXPECT_FLOAT_EQ(copied(state_.room.rrw), 35.0f);
    EXPECT_EQ(copied(state_.room.rrt), 5);
    EXPECT_EQ(copied(state_.casedata.sin), 7);
}

// The code and the name are cut to 10 and 30 characters; "Absorption..."
// opens the room absorption dialog, whose Cancel leaves the room's
// absorption as it was.
TEST_F(DsgDlgRoom, CodeAndNameAreCutAndAbsorptionOpensItsDialog)
{
    state_.room.rac = 3;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(104, L"ROOM-123456789");
        d.set(105, L"A very long room name that goes on");
        d.click(203);
        d.ok();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), 0);
    EXPECT_STREQ(state_.room.rcd, "ROOM-12345");
    EXPECT_STREQ(state_.room.rnm, "A very long room name that goe");
    EXPECT_EQ(copied(state_.room.rac), 3);
    ASSERT_EQ(driver.seen().size(), 2u) << "the absorption dialog, then the room dialog";
    EXPECT_NE(driver.seen()[0].caption.find(L"absorption"), std::wstring::npos);
}

// A refused value keeps the dialog open with the focus on it and is told
// by its labels (the case's column for the temperatures, humidities and
// powers) with its range.
TEST_F(DsgDlgRoom, RefusedValuesKeepTheDialogOpenWithTheFocusOnThemAndAreTold)
{
    const struct {
        int id;
        const wchar_t *refused, *accepted, *told;
    } cases[] = {
        // At most height - 0.1 m.
        {106, L"2.95", L"2.9", L"OCCUPIED ZONE Height: 1.0 ... 2.9 m"},
        // The unit reader allows 0.1 %: 100.2 m passes as 100.1 m would.
        {101, L"100.3", L"100.2", L"Length: 1.0 ... 100.1 m"},
        {103, L"0.99", L"30.1", L"Height: 1.0 ... 30.1 m"},
        {107, L"0.05", L"1", L"Distance from walls: 0.1 ... 1.0 m"},
        {110, L"51", L"0", L"Heating Temperature: 0.0 ... 50.0 \u00b0C"},
        {109, L"4", L"100", L"Cooling Relative humidity: 5.00 ... 100.00 !"},
        {113, L"-1", L"99999.9", L"Heating Required power: 0 ... 100000 W"},
        {112, L"100200", L"0", L"Cooling Required power: 0 ... 100000 W"},
        {111, L"0", L"5", L"Heating Relative humidity: 5.00 ... 100.00 !"},
        {102, L"wide", L"1", L"Width: 1.0 ... 100.1 m"},
        // Two numbers run together are no value, not the first of them.
        {102, L"10.08.0", L"1", L"Width: 1.0 ... 100.1 m"},
        {108, L"21 C", L"24", L"Cooling Temperature: 0.0 ... 50.0 \u00b0C"},
    };
    for (const auto& c : cases) {
        dsgdlg_statetype kept = state_;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(c.id, c.refused);
            d.ok();
            EXPECT_TRUE(d.open()) << c.refused;
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), c.id)) << c.refused;
            d.cancel();
        });
        EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), -1) << c.refused;
        EXPECT_EQ(std::memcmp(&kept.room, &state_.room, sizeof kept.room), 0) << c.refused;
        ASSERT_EQ(driver.seen().size(), 2u) << "the message, then the dialog";
        EXPECT_EQ(driver.seen()[0].text, c.told) << c.refused;
        DialogDriver again;
        again.then([&](DialogDriver& d) {
            d.set(c.id, c.accepted);
            if (c.id == 103)
                d.set(106, L"1.0");
            d.ok();
        });
        EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), 0) << c.accepted;
    }
    EXPECT_FLOAT_EQ(copied(state_.room.rhz), 1.0f);
    EXPECT_FLOAT_EQ(copied(state_.room.rhe), 30.1f);
    EXPECT_NEAR(copied(state_.room.rle), 100.2f, 1e-4f);
}

// A room of 1.04 m is a height the dialog takes; it then has no room for an
// occupied zone of at least 1.0 m, so the occupied zone is the field refused.
TEST_F(DsgDlgRoom, ALowRoomIsTakenAndItsOccupiedZoneRefused)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(103, L"1.04");
        d.set(106, L"1.0");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 106));
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), -1);
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[0].text, L"OCCUPIED ZONE Height: 1.0 ... 0.9 m");
}

// A length of 0 is refused at OK: the dialog stays, the length is told with
// its name and range, and the length field is marked as the one to correct,
// with the focus and its whole text selected.
TEST_F(DsgDlgRoom, ARefusedLengthIsToldAndMarkedWithItsTextSelected)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(101, L"0");
        SetFocus(GetDlgItem(d.dlg(), 102));
        d.ok();
        EXPECT_TRUE(d.open());
        HWND length = GetDlgItem(d.dlg(), 101);
        EXPECT_EQ(d.focus(), length);
        DWORD from = 99, to = 0;
        SendMessageW(length, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 1u) << "the refused \"0\" selected whole";
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), -1);
    ASSERT_EQ(driver.seen().size(), 2u) << "the message, then the dialog";
    EXPECT_EQ(driver.seen()[0].text, L"Length: 1.0 ... 100.1 m");
}

TEST_F(DsgDlgRoom, CancelAfterRestoringTheDefaultLeavesTheRoom)
{
    const dsg_roomdatatype kept = state_.room;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.click(202);
        // The built-in default room while none is stored.
        EXPECT_EQ(d.text(101), L"10.0");
        EXPECT_EQ(d.text(102), L"6.0");
        EXPECT_EQ(d.text(103), L"2.6");
        EXPECT_EQ(d.text(104), L"R1") << "the default's values, not its identity";
        EXPECT_EQ(d.text(105), L"Office");
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), -1);
    EXPECT_EQ(std::memcmp(&kept, &state_.room, sizeof kept), 0);
}

TEST_F(DsgDlgRoom, SavingARefusedRoomBeepsAndStoresNothing)
{
    dsg_roomdatatype before{};
    qa_get_default_room(&before);
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(101, L"0.5");
        d.click(201);
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 101));
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), -1);
    EXPECT_EQ(driver.seen().size(), 1u);
    dsg_roomdatatype now{};
    qa_get_default_room(&now);
    EXPECT_EQ(std::memcmp(&before, &now, sizeof now), 0);
}

TEST_F(DsgDlgRoom, TheDesignDialogsTooltipSurvives)
{
    state_.tooltip = CreateWindowW(L"STATIC", L"tip", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(state_.tooltip, nullptr);
    DialogDriver driver;
    driver.then([](DialogDriver& d) { d.ok(); });
    EXPECT_EQ(dsgdlg_room_dlg(nullptr, &state_), 0);
    EXPECT_TRUE(IsWindow(state_.tooltip));
}

TEST_F(DsgDlgRoom, LooksAsDrawn)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The client area: the 32-bit Wine leaves this dialog's frame and
        // caption unpainted in a screen capture.
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/tests/data/room_dialog.png", 48, 0.02), "");
        d.cancel();
    });
    dsgdlg_room_dlg(nullptr, &state_);
    EXPECT_EQ(driver.scriptsRun(), 1);
}
