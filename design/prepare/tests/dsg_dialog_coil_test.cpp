// The coil device JOK in the beam design dialog 201 with the outlet water
// temperature given: an outlet that no water flow of its range gives is
// not shown as met beside the heat of a flow the range does not hold.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

class DsgDialogCoil : public dsgpreptest::DesignDialogTest {};

} // namespace

// At its defaults (inlet 40, outlet 20.1 degC in a 20 degC room) JOK's
// heating would need about 0.050 kg/s where its heating water flows end at
// 0.040: the capacity answers that the flow is held to its upper limit, and
// the dialog says so instead of "*OK*" (its box, then its status). Its
// cooling at its defaults balances inside its range and is "*OK*".
TEST_F(DsgDialogCoil, AnOutletNoFlowOfTheRangeGivesIsRefused)
{
    const struct {
        const char* what;
        int16_t method;
        const wchar_t* status;
    } cases[] = {
        {"cooling", 189, L"*OK*"},
        {"heating", 289, L"Beam power cannot be calculated (Out of upper limit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = newBlock(c.method, "JOK-1200", "L=1200|TC=W");
        qa_builtin_room(&block->room);
        block->room.status = 1;
        const bool refused = std::wstring(c.status) != L"*OK*";
        DialogDriver driver;
        if (refused)
            driver.then([](DialogDriver&) {}); // the box of the opening's recalculation
        driver.then([&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(321)) << "the outlet water temperature given";
            d.click(203);
            EXPECT_EQ(d.status(), c.status) << dsgpreptest::narrowText(d.text(105));
            d.cancel();
        });
        if (refused)
            driver.then([](DialogDriver&) {}); // the box of "Update results"
        block->interactive = 1;
        ombr_entry(block.get());
        EXPECT_EQ(driver.scriptsRun(), refused ? 3 : 1);
    }
}
