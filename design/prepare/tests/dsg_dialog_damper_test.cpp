// A damper in the beam design dialog 201 as a user meets it: the supply air
// it starts from, no beam items, and its operating point at the accepted
// airflow, the figures its own table and the engineer view's damper row
// give.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "engview/engview_calc.h"
#include "gwarray.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "qum_damper_table.h"

namespace {

using dsgdlgtest::DialogDriver;

const char kDamperCode[] = "QUM-600-300";
const char kDamperParams[] = "W=600|H=300|SL=NA";
constexpr int16_t kDesignDamper = 171;
constexpr int kSupplyField = 102, kSoundField = 165, kUpdate = 203;

double number(const std::wstring& text)
{
    return std::wcstod(text.c_str(), nullptr);
}

class DsgDialogDamper : public dsgpreptest::DesignDialogTest {
protected:
    // The damper's row as the engineer view holds it: the supply zone's
    // airflow and, where given, its damper position.
    std::unique_ptr<ombr_methoddatatype> damperRow(float airflow, float position)
    {
        auto row = newBlock(kDesignDamper, kDamperCode, kDamperParams);
        qa_builtin_room(&row->room);
        row->room.status = 1;
        row->air.oqvflag = 1;
        row->air.oqv = airflow;
        if (position > 0.0f) {
            row->air.oadflag = 1;
            row->air.oad = position;
        }
        return row;
    }
    // The engineer view's damper row checked: its pressure drop and sound.
    static void engineerView(const ombr_methoddatatype& row, float* dp, float* lpa)
    {
        gwarray rows;
        gwarray_init(&rows, sizeof(ombr_methoddatatype));
        gwszarray messages;
        gwptrarray_init(&messages);
        ASSERT_EQ(gwarray_append(&rows, &row), 0);
        EXPECT_EQ(engview_calc(nullptr, &rows, "CHECK", L"Check", 1, &messages), 0);
        auto after = std::make_unique<ombr_methoddatatype>();
        ASSERT_EQ(gwarray_get(&rows, 0, after.get()), 0);
        EXPECT_EQ(+after->air.odpflag, 1);
        EXPECT_EQ(+after->air.olbflag, 1);
        *dp = after->air.odp;
        *lpa = after->air.olb;
        gwarray_release(&rows);
        gwszarray_release(&messages);
    }
};

} // namespace

// A damper has no default supply air of its own: the dialog starts from
// the one every other device starts from, 18.0 degC in cooling and 25.0
// degC in heating, where it opened with 0.0.
TEST_F(DsgDialogDamper, StartsFromTheDefaultSupplyAirOfItsCase)
{
    struct Case {
        int16_t method;
        const wchar_t* supply;
    };
    for (const Case& c : {Case{kDesignDamper, L"18.0"}, Case{271, L"25.0"}}) {
        SCOPED_TRACE(c.method);
        auto block = pageBlock(c.method, kDamperCode, kDamperParams);
        withDialog(block.get(), [&](DialogDriver& d) {
            EXPECT_EQ(d.text(kSupplyField), c.supply);
            d.cancel();
        });
    }
}

// What a damper has not, the dialog does not show: the beam's nozzle
// airflow, chamber pressure, pressure drop given, water, boost, powers and
// water results. What it has stays: the airflow, the supply air and its
// operating point.
TEST_F(DsgDialogDamper, ShowsNoBeamItems)
{
    const int beamOnly[] = {121, 171, 122, 177, 123, 178, 74,  103, 321, 107, 322, 105, 62,  119, 405, 100,
                            158, 112, 155, 80,  166, 99,  159, 114, 163, 117, 161, 118, 162, 97,  164, 106, 167};
    const int damper[] = {DSGDLG_AIRFLOW_ID, kSupplyField, 151, 160, DSGDLG_BEAM_AIRFLOW_DROP_ID,
                          DSGDLG_BEAM_AIRFLOW_OPENING_ID, kSoundField};
    auto block = pageBlock(kDesignDamper, kDamperCode, kDamperParams);
    withDialog(block.get(), [&](DialogDriver& d) {
        for (int id : beamOnly)
            EXPECT_FALSE(d.exists(id) && IsWindowVisible(GetDlgItem(d.dlg(), id))) << "beam item " << id;
        for (int id : damper)
            EXPECT_TRUE(d.exists(id) && IsWindowVisible(GetDlgItem(d.dlg(), id))) << "damper item " << id;
        d.cancel();
    });
}

// The accepted airflow's operating point: at the position the damper's row
// holds (fully open where it holds none) the pressure drop its table
// gives and the opening, and the sound the engineer view's damper row
// shows for the same airflow and position.
TEST_F(DsgDialogDamper, ShowsItsOperatingPointAsItsTableAndItsRowGiveIt)
{
    struct Case {
        float position; // the row's, or 0 for none
        double opening; // the dialog's
    };
    constexpr float kAirflow = 300.0f;
    for (const Case& c : {Case{0.0f, 100.0}, Case{70.0f, 70.0}, Case{30.0f, 30.0}, Case{10.0f, 10.0}}) {
        SCOPED_TRACE(c.opening);
        auto row = damperRow(kAirflow, c.position);
        float rowDrop = 0.0f, rowSound = 0.0f;
        ASSERT_NO_FATAL_FAILURE(engineerView(*row, &rowDrop, &rowSound));
        const double oracle = tavtest::qumTableDrop(600, 300, kAirflow, c.opening);
        EXPECT_NEAR(rowDrop, oracle, 0.005 * oracle) << "the engineer view's row";

        auto block = damperRow(kAirflow, c.position);
        withDialog(block.get(), [&](DialogDriver& d) {
            d.set(DSGDLG_AIRFLOW_ID, L"300");
            d.click(kUpdate);
            EXPECT_EQ(number(d.text(DSGDLG_BEAM_AIRFLOW_DROP_ID)), std::round(oracle))
                << dsgpreptest::narrowText(d.text(DSGDLG_BEAM_AIRFLOW_DROP_ID));
            EXPECT_EQ(number(d.text(DSGDLG_BEAM_AIRFLOW_OPENING_ID)), c.opening);
            EXPECT_EQ(number(d.text(kSoundField)), std::round(rowSound))
                << dsgpreptest::narrowText(d.text(kSoundField));
            d.cancel();
        });
    }
}
