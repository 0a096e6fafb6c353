// The near-ceiling temperature of the room-temperature dialog by its mode:
// the room temperature itself, the estimate rounded with the reference
// temperature, and a given temperature that stays the user's own while the
// room temperature changes.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <utility>

#include "dialogs/tests/dsgdlg_driver.h"
#include "engview/engview_field.h"
#include "engview/engview_ids.h"

namespace {

using dsgdlgtest::DialogDriver;

engview_fieldtype roomTemperatureField(int16_t mode, float offset)
{
    engview_fieldtype fd;
    std::memset(&fd, 0, sizeof fd);
    fd.kind = 1;
    fd.decimals = 1;
    fd.minimum = 10.0f;
    fd.maximum = 40.0f;
    fd.value = 24.0f;
    fd.value2 = offset;
    fd.reference = 14.0f;
    fd.near_ceiling_mode = mode;
    fd.field_flags = ENGVIEW_FIELD_NEAR_CEILING | ENGVIEW_FIELD_ESTIMATED;
    std::wcscpy(fd.label, L"Room temperature");
    return fd;
}

float numberIn(const DialogDriver& d, int id)
{
    return static_cast<float>(std::wcstod(d.text(id).c_str(), nullptr));
}

// The room temperature typed, and the dialog's timer run out.
void typeRoomTemperature(const DialogDriver& d, const wchar_t* text)
{
    d.set(IDC_ENGVIEW_VALUE, text);
    SendMessageW(d.dlg(), WM_TIMER, 1, 0);
}

// The room temperature typed, and the near-ceiling temperature the dialog
// shows for it.
void expectShownAfterTyping(const DialogDriver& d, const wchar_t* text, float shown)
{
    typeRoomTemperature(d, text);
    EXPECT_NEAR(numberIn(d, IDC_ENGVIEW_VALUE2), shown, 0.01f) << text;
}

// The edit dialog on `fd`, with `steps` run while it is open.
int runEditDialog(engview_fieldtype& fd, DialogDriver::Script steps)
{
    DialogDriver driver;
    driver.then(std::move(steps));
    return engview_edit_dialog(nullptr, &fd);
}

TEST(EngViewEditOffset, NearCeilingTemperatureByMode)
{
    struct Case {
        int16_t mode;
        float stored;   // offset kept in the descriptor
        float shown;    // edit 102 with the room at 24 degC
        bool editable;
        float offset;   // kept after OK
    };
    // Mode 1: floor((24 + 0.1 x 14 - 2) x 10 + 0.5) / 10 = 23.4, offset -0.6.
    const Case cases[] = {{0, 1.5f, 24.0f, false, 0.0f}, {1, 1.5f, 23.4f, false, -0.6f}, {2, 1.5f, 25.5f, true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engview_fieldtype fd = roomTemperatureField(c.mode, c.stored);
        ASSERT_EQ(runEditDialog(fd,
                                [&c](DialogDriver& d) {
                                    EXPECT_NEAR(numberIn(d, IDC_ENGVIEW_VALUE2), c.shown, 0.01f);
                                    EXPECT_EQ(d.enabled(IDC_ENGVIEW_VALUE2), c.editable);
                                    d.ok();
                                }),
                  0);
        EXPECT_EQ(fd.near_ceiling_mode, c.mode);
        EXPECT_NEAR(fd.value2, c.offset, 1e-4f);
    }
}

TEST(EngViewEditOffset, GivenNearCeilingTemperatureSurvivesARoomTemperatureChange)
{
    engview_fieldtype fd = roomTemperatureField(2, 1.5f);
    ASSERT_EQ(runEditDialog(fd,
                            [](DialogDriver& d) {
                                expectShownAfterTyping(d, L"26", 25.5f);
                                d.set(IDC_ENGVIEW_VALUE2, L"27");
                                expectShownAfterTyping(d, L"25", 27.0f);
                                d.ok();
                            }),
              0);
    EXPECT_FLOAT_EQ(fd.value, 25.0f);
    EXPECT_EQ(fd.near_ceiling_mode, 2);
    EXPECT_NEAR(fd.value2, 2.0f, 1e-4f);
}

TEST(EngViewEditOffset, EstimateStaysOnTheLastRoomTemperatureWithinTheLimits)
{
    engview_fieldtype fd = roomTemperatureField(1, 0.0f);
    ASSERT_EQ(runEditDialog(fd,
                            [](DialogDriver& d) {
                                // floor((30 + 1.4 - 2) x 10 + 0.5) / 10 = 29.4
                                expectShownAfterTyping(d, L"30", 29.4f);
                                // Outside the field's 10..40 degC: the estimate
                                // of the stored 24 degC.
                                expectShownAfterTyping(d, L"99", 23.4f);
                                expectShownAfterTyping(d, L"5", 23.4f);
                                typeRoomTemperature(d, L"30");
                                d.ok();
                            }),
              0);
    EXPECT_FLOAT_EQ(fd.value, 30.0f);
    EXPECT_NEAR(fd.value2, -0.6f, 1e-4f);
}

} // namespace
