// What the beam design dialog (201), for a beam or an airflow device (a
// damper), shows after "Update results" and a failed "Optimize...".
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_beam_double.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "window_image.h"

namespace {

using dsgdlgtest::DialogDriver;
using dsgdlgtest::g_beam;

constexpr int kUpdate = 203;
constexpr int kRoomLength = 505, kRoomTemp = 510;

using dsgdlgtest::copied;

class DsgDlgBeamAirflow : public dsgdlgtest::BeamFixture {
protected:
    static void useDamper()
    {
        // A damper: no coil, an opening.
        dsg_st.kind = DSG_KIND_AIRFLOW;
        g_beam.coil = 0;
        state().values.damper_pos = 50.0f;
    }
};

// The preview as it stands on the screen once its pending paint is done.
tavtest::Image preview(const DialogDriver& d)
{
    HWND window = GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID);
    UpdateWindow(window);
    return tavtest::captureClient(window);
}

// The preview painted anew from the dialog's state.
tavtest::Image repainted(const DialogDriver& d)
{
    InvalidateRect(GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID), nullptr, TRUE);
    return preview(d);
}

// A room typed on the room page reaches the shown room temperature and the
// preview's room at "Update results".
void expectUpdateShowsTheTypedRoom()
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(DSGDLG_ROOM_TEMP_ID), L"24.0");
        const tavtest::Image before = preview(d);
        d.set(kRoomTemp, L"23");
        d.set(kRoomLength, L"12");
        d.click(kUpdate);
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(DSGDLG_ROOM_TEMP_ID), L"23.0");
        const tavtest::Image shown = preview(d);
        const tavtest::Image fresh = repainted(d);
        EXPECT_GT(tavtest::differingPixels(before, fresh, 8), 100) << "the 12 x 5 m room is drawn otherwise";
        EXPECT_EQ(tavtest::differingPixels(shown, fresh, 8), 0) << "the preview shows the room typed";
        d.ok();
    });
    EXPECT_EQ(dsgdlg_beam_dlg_open(&dsgdlg_state, nullptr), 0);
    EXPECT_FLOAT_EQ(copied(dsgdlg_state.room.rts), 23.0f);
    EXPECT_FLOAT_EQ(copied(dsgdlg_state.room.rle), 12.0f);
}

TEST_F(DsgDlgBeamAirflow, UpdateResultsShowsTheTypedRoomForADamper)
{
    useDamper();
    expectUpdateShowsTheTypedRoom();
}

TEST_F(DsgDlgBeamAirflow, UpdateResultsShowsTheTypedRoomForABeam)
{
    expectUpdateShowsTheTypedRoom();
}

// Runs the dialog with its script, the Optimize dialog it opens answered
// with the airflow; the dialog's result.
int openOptimizingTheAirflow(DialogDriver& driver)
{
    driver.then([](DialogDriver& d) {
        d.check(162);
        d.ok();
    });
    const int result = dsgdlg_beam_dlg_open(&dsgdlg_state, nullptr);
    EXPECT_EQ(driver.scriptsRun(), 2);
    return result;
}

// A failed optimisation keeps the results of the valid design before it
// shown and says why in the status.
TEST_F(DsgDlgBeamAirflow, FailedOptimisationKeepsTheResultsShown)
{
    const int results[] = {151, 152, 156, 157, 158, 160, 161, 162, 163, 165};
    g_beam.checkResult = 1;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.click(kUpdate);
        ASSERT_EQ(d.status(), L"*OK*");
        std::wstring before[std::size(results)];
        for (size_t i = 0; i < std::size(results); ++i) {
            before[i] = d.text(results[i]);
            EXPECT_NE(before[i], L"-") << results[i];
        }
        d.click(DSGDLG_OPTIMIZE_ID);
        EXPECT_EQ(d.status(), L"Optimal value not found");
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
        for (size_t i = 0; i < std::size(results); ++i)
            EXPECT_EQ(d.text(results[i]), before[i]) << results[i];
        EXPECT_EQ(d.text(DSGDLG_AIRFLOW_ID), L"100");
        d.ok();
    });
    EXPECT_EQ(openOptimizingTheAirflow(driver), 0);
    EXPECT_EQ(copied(dsgdlg_state.values.qv1), 100.0f);
}

// A damper or a supply unit shows no power, so "Optimize...", whose search
// raises a value until the power meets the room's, has nothing to do for
// it and is greyed; a beam offers it.
void expectOptimizeOffered(bool offered)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.enabled(DSGDLG_OPTIMIZE_ID), offered);
        d.click(kUpdate);
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.enabled(DSGDLG_OPTIMIZE_ID), offered) << "after Update results";
        d.ok();
    });
    EXPECT_EQ(dsgdlg_beam_dlg_open(&dsgdlg_state, nullptr), 0);
}

TEST_F(DsgDlgBeamAirflow, ADamperHasNothingToOptimize)
{
    useDamper();
    expectOptimizeOffered(false);
}

TEST_F(DsgDlgBeamAirflow, ABeamOffersOptimize)
{
    expectOptimizeOffered(true);
}

// The search stops at the first value that meets the room's power; when
// already the lowest value gives clearly more (2029 W for 1000 W), the
// room's power cannot be reached: the status says so instead of *OK*, the
// found value is kept. A search that ends near the power (1050 W) is *OK*.
TEST_F(DsgDlgBeamAirflow, AnOptimumFarAboveTheRequiredPowerIsTold)
{
    const struct {
        float capacity;
        const wchar_t* status;
    } cases[] = {{2029.0f, L"Optimal value not found, the lowest value gives more power than required"},
                 {1050.0f, L"*OK*"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        g_beam.checkCapacity = c.capacity;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.click(kUpdate);
            ASSERT_EQ(d.status(), L"*OK*");
            d.click(DSGDLG_OPTIMIZE_ID);
            EXPECT_EQ(d.status(), c.status);
            d.ok();
        });
        EXPECT_EQ(openOptimizingTheAirflow(driver), 0);
        EXPECT_NE(copied(dsgdlg_state.values.qv1), 100.0f) << "the found airflow is kept";
    }
}

} // namespace
