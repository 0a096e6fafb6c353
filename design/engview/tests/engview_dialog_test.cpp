// The engineering view's edit dialogs under the modal-UI harness: the
// range rule of the value, texts, both chambers, and the room temperature
// with its near-ceiling temperature on the timer and the mode radios.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "dialogs/tests/dsgdlg_driver.h"
#include "engview/engview_field.h"
#include "engview/engview_ids.h"
#include "window_image.h"

namespace {

using dsgdlgtest::DialogDriver;

// A numeric field of 0 to 100 holding 40, which each test alters for its own case. The memset
// leaves the flags and the unit property at 0, so a second value or a unit appears only where a
// test asks for it.
engview_fieldtype percentField()
{
    engview_fieldtype fd;
    std::memset(&fd, 0, sizeof fd);
    fd.kind = 1;
    fd.decimals = 1;
    fd.minimum = 0.0f;
    fd.maximum = 100.0f;
    fd.value = 40.0f;
    std::wcscpy(fd.label, L"Damper position");
    return fd;
}

// Reads the number at the start of an edit's text. wcstod gives 0 when it finds none, so an empty
// edit and a shown 0 look the same here.
float numberIn(const DialogDriver& d, int id)
{
    return static_cast<float>(std::wcstod(d.text(id).c_str(), nullptr));
}

// SendMessageW returns only after the dialog has handled the message, so a caller can read the
// recalculated edit on its next line without waiting for a real timer.
void sendTimer(const DialogDriver& d)
{
    SendMessageW(d.dlg(), WM_TIMER, 1, 0);
}

} // namespace

TEST(EngViewDialog, ValueOutOfRangeOrNotANumberKeepsTheDialogOpen)
{
    engview_fieldtype fd = percentField();
    DialogDriver driver;
    // The script is queued first because engview_edit_dialog is modal: it returns only once the
    // script has closed the dialog from inside.
    driver.then([](DialogDriver& d) {
        wchar_t title[200] = L"";
        GetWindowTextW(d.dlg(), title, 200);
        EXPECT_NE(std::wstring(title).find(L" - Damper position"), std::wstring::npos);
        EXPECT_FLOAT_EQ(numberIn(d, IDC_ENGVIEW_VALUE), 40.0f);
        d.set(IDC_ENGVIEW_VALUE, L"120");
        d.ok();
        EXPECT_TRUE(d.open());
        d.set(IDC_ENGVIEW_VALUE, L"abc");
        d.ok();
        EXPECT_TRUE(d.open());
        // A decimal comma is taken like a point, so this is stored as 62.5.
        d.set(IDC_ENGVIEW_VALUE, L"62,5");
        d.ok();
    });
    ASSERT_EQ(engview_edit_dialog(nullptr, &fd), 0);
    EXPECT_FLOAT_EQ(fd.value, 62.5f);

    DialogDriver cancelled;
    cancelled.then([](DialogDriver& d) {
        d.set(IDC_ENGVIEW_VALUE, L"10");
        d.cancel();
    });
    // fd still holds the 62.5 of the first dialog. Cancelling returns 1 and must leave it there
    // rather than take the 10 typed.
    EXPECT_EQ(engview_edit_dialog(nullptr, &fd), 1);
    EXPECT_FLOAT_EQ(fd.value, 62.5f);
}

// A value refused on OK is told with the field's name and range, in the
// field's unit where it has one, and the dialog stays open on the value
// typed; a number followed by more is refused as a whole, however far
// behind it the rest of a pasted text lies.
TEST(EngViewDialog, ARefusedValueIsToldWithItsNameAndRange)
{
    struct Case {
        int unit;
        const wchar_t* range;
    };
    const Case cases[] = {{0, L"Damper position: 0.0 ... 100.0"}, {20, L"Damper position: 0.0 ... 100.0 \u00b0C"}};
    // The x stands 71 characters behind the 5, so a check that looked at only a short piece of the
    // text would see a plain 5.
    const std::wstring farBehind = L"5" + std::wstring(70, L' ') + L"x";
    // Several of these begin with a number inside 0 to 100 and would pass if only that start were
    // read: 16.017 before the second point, 5 before the space, and 16 for 0x10, which wcstod
    // accepts as hexadecimal.
    const wchar_t* refused[] = {L"120", L"abc", L"", L"-5", L"16.017.0", L"5 0", L"0x10", L"\x01\x02", farBehind.c_str()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        engview_fieldtype fd = percentField();
        fd.unit_property = c.unit;
        fd.decimals = c.unit == 0 ? 1 : 2;
        DialogDriver driver;
        int stillOpen = 0;
        driver.then([&](DialogDriver& d) {
            for (const wchar_t* text : refused) {
                d.set(IDC_ENGVIEW_VALUE, text);
                d.ok();
                stillOpen += d.open() ? 1 : 0;
            }
            // Blanks behind a number do not count as further text: this is accepted as 50 and ends
            // the dialog.
            d.set(IDC_ENGVIEW_VALUE, L"50 ");
            d.ok();
        });
        ASSERT_EQ(engview_edit_dialog(nullptr, &fd), 0);
        EXPECT_FLOAT_EQ(fd.value, 50.0f);
        EXPECT_EQ(stillOpen, static_cast<int>(std::size(refused)));
        // Nine refusals give ten entries. The dialog itself is recorded last, so entries 0 to 8
        // are the boxes in the order of the refused texts.
        ASSERT_EQ(driver.seen().size(), std::size(refused) + 1) << "one box a refusal, then the dialog";
        for (size_t i = 0; i < std::size(refused); ++i)
            EXPECT_EQ(driver.seen()[i].text, c.range) << i;
    }
}

TEST(EngViewDialog, TextsAndBothChambers)
{
    engview_fieldtype text = percentField();
    text.kind = 0;
    text.text_length = 10;
    std::wcscpy(text.text, L"R1");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(IDC_ENGVIEW_LABEL1), L"Damper position") << "the edit is labelled with its field";
        EXPECT_EQ(d.text(IDC_ENGVIEW_VALUE), L"R1");
        d.set(IDC_ENGVIEW_VALUE, L"R2-North");
        d.ok();
    });
    ASSERT_EQ(engview_edit_dialog(nullptr, &text), 0);
    EXPECT_STREQ(text.text, L"R2-North");

    engview_fieldtype two = percentField();
    two.field_flags = ENGVIEW_FIELD_SECOND_VALUE;
    two.value2 = 20.0f;
    two.minimum2 = 10.0f;
    two.maximum2 = 30.0f;
    DialogDriver chambers;
    chambers.then([](DialogDriver& d) {
        EXPECT_TRUE(d.exists(IDC_ENGVIEW_VALUE2));
        EXPECT_FLOAT_EQ(numberIn(d, IDC_ENGVIEW_VALUE2), 20.0f);
        // 50 would fail the second range of 10 to 30 and 35 would pass the first of 0 to 100, so
        // the outcome depends on each edit being held to its own limits.
        d.set(IDC_ENGVIEW_VALUE, L"50");
        d.set(IDC_ENGVIEW_VALUE2, L"35");  // outside the second range
        d.ok();
        EXPECT_TRUE(d.open());
        d.set(IDC_ENGVIEW_VALUE2, L"25");
        d.ok();
    });
    ASSERT_EQ(engview_edit_dialog(nullptr, &two), 0);
    EXPECT_FLOAT_EQ(two.value, 50.0f);
    EXPECT_FLOAT_EQ(two.value2, 25.0f);
    int told = 0;
    for (const tavtest::ModalSeen& seen : chambers.seen())
        told += seen.text == L"Damper position Chamber 2: 10.0 ... 30.0" ? 1 : 0;
    EXPECT_EQ(told, 1) << "the refusal names the chamber too";
}

// The descriptor keeps the near-ceiling temperature in value2 as an offset from the room
// temperature, while the edit shows the temperature itself: 28.5 given at 26 is stored as 2.5.
// Mode 0 takes the room temperature, 1 the estimate and 2 a temperature the user gives.
TEST(EngViewDialog, NearCeilingTemperatureFollowsTheTimerAndTheMode)
{
    engview_fieldtype fd = percentField();
    fd.minimum = 0.0f;
    fd.maximum = 50.0f;
    fd.value = 24.0f;
    fd.value2 = 0.0f;
    fd.reference = 16.0f;
    fd.near_ceiling_mode = 1;
    fd.field_flags = ENGVIEW_FIELD_NEAR_CEILING | ENGVIEW_FIELD_ESTIMATED;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.checked(IDC_ENGVIEW_ESTIMATED));
        // round1(24 + 0.1 x 16 - 2) = 23.6
        EXPECT_NEAR(numberIn(d, IDC_ENGVIEW_VALUE2), 23.6f, 0.01f);
        EXPECT_FALSE(d.enabled(IDC_ENGVIEW_VALUE2));
        d.set(IDC_ENGVIEW_VALUE, L"26");
        // The estimate follows the typed value when the timer runs out: 26 + 0.1 x 16 - 2 = 25.6.
        sendTimer(d);
        EXPECT_NEAR(numberIn(d, IDC_ENGVIEW_VALUE2), 25.6f, 0.01f);
        d.check(IDC_ENGVIEW_ROOM);
        EXPECT_NEAR(numberIn(d, IDC_ENGVIEW_VALUE2), 26.0f, 0.01f);
        d.check(IDC_ENGVIEW_GIVEN);
        EXPECT_TRUE(d.enabled(IDC_ENGVIEW_VALUE2));
        d.set(IDC_ENGVIEW_VALUE2, L"33");  // more than 6 above
        d.ok();
        EXPECT_TRUE(d.open());
        d.set(IDC_ENGVIEW_VALUE2, L"28.5");
        d.ok();
    });
    ASSERT_EQ(engview_edit_dialog(nullptr, &fd), 0);
    EXPECT_FLOAT_EQ(fd.value, 26.0f);
    EXPECT_EQ(fd.near_ceiling_mode, 2);
    EXPECT_NEAR(fd.value2, 2.5f, 1e-4f);

    // Without the estimated choice the given one takes its place.
    fd.field_flags = ENGVIEW_FIELD_NEAR_CEILING;
    // value2 still holds 2.5 from the first dialog, so the 0 expected after OK shows that mode 0
    // writes its own offset.
    fd.near_ceiling_mode = 0;
    DialogDriver plain;
    plain.then([](DialogDriver& d) {
        EXPECT_FALSE(d.exists(IDC_ENGVIEW_ESTIMATED));
        EXPECT_TRUE(d.exists(IDC_ENGVIEW_GIVEN));
        d.ok();
    });
    ASSERT_EQ(engview_edit_dialog(nullptr, &fd), 0);
    EXPECT_EQ(fd.near_ceiling_mode, 0);
    EXPECT_FLOAT_EQ(fd.value2, 0.0f);
}

TEST(EngViewDialog, RoomTemperatureDialogPicture)
{
    engview_fieldtype fd = percentField();
    fd.maximum = 50.0f;
    fd.value = 24.0f;
    fd.reference = 16.0f;
    fd.near_ceiling_mode = 1;
    fd.field_flags = ENGVIEW_FIELD_NEAR_CEILING | ENGVIEW_FIELD_ESTIMATED;
    std::wcscpy(fd.label, L"Room temperature");
    fd.unit_property = 20;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        SetWindowPos(d.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // RDW_UPDATENOW paints the dialog and its controls before the call returns; without it the
        // capture could read controls not yet drawn.
        RedrawWindow(d.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/engview/tests/data/room_temperature_dialog.png", 48, 0.02),
                  "");
        d.cancel();
    });
    EXPECT_EQ(engview_edit_dialog(nullptr, &fd), 1);
}
