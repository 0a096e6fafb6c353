// The coil device JOK in the beam design dialog 201 with the outlet water
// temperature given: an outlet that no water flow of its range gives is
// not shown as met beside the heat of a flow the range does not hold.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

class DsgDialogCoil : public dsgpreptest::DesignDialogTest {};

} // namespace

// JOK's heating water flows run from 0.01 to 0.15 kg/s. At its defaults
// (inlet 40, outlet 20.1 degC in a 20 degC room) its heating balances inside
// that range, as its cooling does: "*OK*". An outlet of 39.9 degC would
// need more water than 0.15 kg/s: the dialog refuses it with the outlets
// that range of flows gives, instead of "*OK*".
TEST_F(DsgDialogCoil, AnOutletNoFlowOfTheRangeGivesIsRefused)
{
    const struct {
        const char* what;
        int16_t method;
        const wchar_t* outlet; // typed, or the default
        const wchar_t* status;
    } cases[] = {
        {"cooling", 189, nullptr, L"*OK*"},
        {"heating", 289, nullptr, L"*OK*"},
        {"heating, an outlet near the inlet", 289, L"39.9", L"Outlet water temperature: 20.1 ... "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = newBlock(c.method, "JOK-1200", "L=1200|TC=W");
        qa_builtin_room(&block->room);
        block->room.status = 1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(321)) << "the outlet water temperature given";
            if (c.outlet)
                d.set(107, c.outlet);
            d.click(203);
            EXPECT_EQ(d.status().substr(0, std::wcslen(c.status)), c.status)
                << dsgpreptest::narrowText(d.text(105));
            d.cancel();
        });
        block->interactive = 1;
        ombr_entry(block.get());
        EXPECT_EQ(driver.scriptsRun(), 1) << "no box";
    }
}
