// A new row of an airflow device (a damper, a kitchen supply unit, a room
// unit module, a kitchen hood) opens its design on an airflow its range
// accepts: its method page draws, and the beam design dialog 201 shows that
// airflow and "*OK*" at its first "Update results".
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

class DsgDialogAirflowDevice : public dsgpreptest::DesignDialogTest {};

} // namespace

// The smallest airflow of each device's flow data, the one device a new
// row holds: QUM's least face velocity over its free opening, QEJ's and
// QIW's flow data minimum, a JIQ module's, and the two 500 mm filter
// modules of a 1000 mm MIW.
TEST_F(DsgDialogAirflowDevice, ANewRowOpensOnTheSmallestAirflowOfItsDevice)
{
    struct Case {
        const char* what;
        int16_t method;
        const char* code;
        const char* params;
        const wchar_t* airflow;
    };
    const Case cases[] = {
        {"damper QUM", 171, "QUM-600-300", "W=600|H=300|SL=NA", L"80"},
        {"damper QEJ", 172, "QEJ-160", "D=160", L"30"},
        {"kitchen supply unit QIW", 173, "QIW-1000-300", "L=1000|W=300|GS=N", L"60"},
        {"exhaust module JIQ", 174, "JIQ/I-600-600", "S=I|W=600|H=600", L"40"},
        {"supply module JIQ", 374, "JIQ/J-600-600", "S=J|W=600|H=600", L"40"},
        {"kitchen hood MIW", 373, "MIW/N-1000-500-400", "WE=N|L=1000|W=500|H=400|HF=500|NB=0|S=1|ED=N", L"100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pageBlock(c.method, c.code, c.params);
        auto block = newBlock(c.method, c.code, c.params);
        qa_builtin_room(&block->room);
        block->room.status = 1;
        withDialog(block.get(), [&](DialogDriver& d) {
            EXPECT_EQ(d.text(DSGDLG_AIRFLOW_ID), c.airflow);
            d.click(203);
            EXPECT_EQ(d.status(), L"*OK*");
            d.cancel();
        });
    }
}
