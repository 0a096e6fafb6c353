// The diffuser's exhaust method opens the diffuser dialog on an exhaust
// unit: it takes room air out, so the dialog asks for no supply air
// temperature and shows no power, while the airflow, pressure and sound
// are designed as for supply.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "prepare/tests/dsg_dialog_fixture.h"

namespace {

using dsgdlgtest::DialogDriver;
using dsgpreptest::narrowText;

class DsgDialogExhaust : public dsgpreptest::DesignDialogTest {};

} // namespace

TEST_F(DsgDialogExhaust, DiffuserExhaustDialogShowsNoSupplyAirOrPower)
{
    struct Case {
        const char* what;
        int16_t method;
        bool exhaust;
    };
    const Case cases[] = {{"supply", 131, false}, {"exhaust", 331, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = pageBlock(c.method, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4");
        withDialog(block.get(), [&](DialogDriver& d) {
            d.set(DSGDLG_AIRFLOW_ID, L"40");
            updateResults(d);
            const std::wstring group = d.text(52), power = d.text(158), perDevice = d.text(163);
            EXPECT_EQ(d.enabled(102), !c.exhaust) << "the supply air temperature";
            EXPECT_EQ(group.find(L"COOLING") != std::wstring::npos, !c.exhaust) << narrowText(group);
            EXPECT_EQ(power == L"-", c.exhaust) << narrowText(power);
            EXPECT_EQ(perDevice == L"-", c.exhaust) << narrowText(perDevice);
            EXPECT_NE(d.text(164).find_first_of(L"0123456789"), std::wstring::npos) << "the pressure drop";
            accept(d);
        });
    }
}
