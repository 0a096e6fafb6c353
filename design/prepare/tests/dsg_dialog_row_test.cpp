// The row a design dialog's accepted design becomes, family by family: a
// field changed, "Update results", OK; "Add to project..." writes the
// block's design-data text into the new order row, and the engineer view
// and "Show product data" read the row's block back from that text. The
// row's stored design values and results (airflow, supply air, capacities,
// water flow and temperatures, pressure drops, sound) are what the dialog
// showed. "Update to project..." of the row shown again (its method page
// run on the row's block, the text written again) keeps them.
// Results a family's record has no field for (the sound of diffusers,
// displacement units and panels with air, which their method page works
// out again from the stored airflow and pressure) are held by the kept
// fields' table, which opens the dialog again on the row.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "prepare/tests/dsg_dialog_fixture.h"

namespace {

using dsgdlgtest::DialogDriver;

// A value of the row's block read by value (the records are packed).
using RowField = float (*)(const ombr_methoddatatype&);

// A dialog item and the row field that holds what it showed, times the
// factor to the item's unit (the water pressure drop is shown in kPa).
struct RowStored {
    const char* what;
    int item;
    RowField field;
    float factor = 1.0f;
};

struct RowCase {
    const char* what;
    const char* code;
    const char* params;
    int16_t method;
    int choose;  // a radio button clicked first, or 0
    int field;
    const wchar_t* typed;
    std::vector<RowStored> stored;
};

// The beam row the engineer view shows (its first device row): the
// airflow, supply air, air and water power of the normal case, the water
// flow, the outlet water, the water pressure drop and the sound level.
const RowStored kRowAirflow{"airflow", DSGDLG_AIRFLOW_ID,
                            [](const ombr_methoddatatype& b) { return b.beamrows[0].bq1; }};
const RowStored kRowSupply{"supply air", 102, [](const ombr_methoddatatype& b) { return b.beamrows[0].bt1; }};
const RowStored kRowAirPower{"air power", 156, [](const ombr_methoddatatype& b) { return b.beamrows[0].bp1; }};
const RowStored kRowWaterPower{"water power", 157, [](const ombr_methoddatatype& b) { return b.beamrows[0].bp2; }};
const RowStored kRowTotalPower{"total power", 158,
                               [](const ombr_methoddatatype& b) { return b.beamrows[0].bp1 + b.beamrows[0].bp2; }};
const RowStored kRowWaterFlow{"water flow", 105, [](const ombr_methoddatatype& b) { return b.beamrows[0].bq2; }};
const RowStored kRowWaterOut{"outlet water", 167, [](const ombr_methoddatatype& b) { return b.beamrows[0].bt3; }};
const RowStored kRowWaterDrop{"water pressure drop", 166,
                              [](const ombr_methoddatatype& b) { return b.beamrows[0].bd3; },
                              0.001f};
const RowStored kRowSound{"sound", 165, [](const ombr_methoddatatype& b) { return b.beamrows[0].bl1; }};
const RowStored kRowBoostAirflow{"airflow of the position", 151,
                                 [](const ombr_methoddatatype& b) { return b.beamrows[0].bq1; }};

// The panel's first module row: the water of one panel and of all its
// sections, the outlet and inlet water, the water pressure drop; with air
// the airflow of all devices and the total pressure drop.
const RowStored kRowPanelPower{"power of one panel", 163,
                               [](const ombr_methoddatatype& b) { return b.panelrows[0].pp1; }};
const RowStored kRowPanelsPower{"power of the panels", 157,
                                [](const ombr_methoddatatype& b) { return b.panelrows[0].pp1; }};
const RowStored kRowPanelFlow{"water flow", 105, [](const ombr_methoddatatype& b) { return b.panelrows[0].pq2; }};
const RowStored kRowPanelOut{"outlet water", 167, [](const ombr_methoddatatype& b) { return b.panelrows[0].pt3; }};
const RowStored kRowPanelIn{"inlet water", 103, [](const ombr_methoddatatype& b) { return b.panelrows[0].pt2; }};
const RowStored kRowPanelDrop{"water pressure drop", 166,
                              [](const ombr_methoddatatype& b) { return b.panelrows[0].pe3; },
                              0.001f};
const RowStored kRowPanelAirflow{"airflow", 151, [](const ombr_methoddatatype& b) { return b.panelrows[0].pq1; }};
const RowStored kRowPanelAirDrop{"total pressure", 134,
                                 [](const ombr_methoddatatype& b) { return b.panelrows[0].pd2; }};

// The diffuser's record: the summer airflow and total pressure drop; the
// displacement unit's: the summer airflow and supply air.
const RowStored kRowMixAirflow{"airflow", DSGDLG_AIRFLOW_ID, [](const ombr_methoddatatype& b) { return b.mixing.mqs; }};
const RowStored kRowMixDrop{"total pressure", 164, [](const ombr_methoddatatype& b) { return b.mixing.md1; }};
const RowStored kRowDisplAirflow{"airflow", DSGDLG_AIRFLOW_ID,
                                 [](const ombr_methoddatatype& b) { return b.displacement.dqs; }};
const RowStored kRowDisplSupply{"supply air", 102, [](const ombr_methoddatatype& b) { return b.displacement.dts; }};

// One case a family, on the sample products and fields of the kept
// fields' table.
const RowCase kRowCases[] = {
    {"beam 201", "JEN/A-125-2400", "S=A|D=125|L=2400|FD=N|TC=C|AQ=N", 111, 0, 102, L"16.0",
     {kRowAirflow, kRowSupply, kRowAirPower, kRowWaterPower, kRowTotalPower, kRowWaterFlow, kRowWaterOut,
      kRowWaterDrop, kRowSound}},
    {"two-chamber 204", "QOK/A-125-2400", "S=A|D=125|L=2400", 111, 120, DSGDLG_AIRFLOW_ID, L"30",
     {kRowAirflow, kRowSupply, kRowAirPower, kRowWaterPower, kRowWaterFlow, kRowWaterOut, kRowWaterDrop, kRowSound}},
    {"nozzle 207", "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N", 118, 120, DSGDLG_AIRFLOW_ID, L"30",
     {kRowBoostAirflow, kRowSupply, kRowAirPower, kRowWaterPower, kRowTotalPower, kRowWaterOut, kRowWaterDrop}},
    {"panel 209", "ZOK-600-2400", "W=600|L=2400|TY=ST", 119, 321, 107, L"16.0",
     {kRowPanelPower, kRowPanelFlow, kRowPanelOut, kRowPanelIn, kRowPanelDrop}},
    {"panel 210", "MUQ/S-600-2400", "S=S|W=600|L=2400|TY=AC", 119, 120, DSGDLG_AIRFLOW_ID, L"40",
     {kRowPanelAirflow, kRowPanelsPower, kRowPanelFlow, kRowPanelOut, kRowPanelDrop, kRowPanelAirDrop}},
    {"diffuser 206", "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 131, 0, DSGDLG_AIRFLOW_ID, L"60",
     {kRowMixAirflow, kRowMixDrop}},
    {"grille 206", "VEQ-400-150", "L=400|H=150", 161, 0, DSGDLG_AIRFLOW_ID, L"80", {kRowMixAirflow, kRowMixDrop}},
    {"slot 208", "ZOM-1200-2", "L=1200|N=2|SA=NA|OP=2|HC=C", 132, 120, DSGDLG_AIRFLOW_ID, L"50",
     {kRowMixAirflow, kRowMixDrop}},
    {"displacement 203", "DIX-500-1000", "W=500|H=1000", 121, 0, DSGDLG_AIRFLOW_ID, L"60",
     {kRowDisplAirflow, kRowDisplSupply}},
};

// The stored value against the text the dialog showed: equal to the
// shown number's last decimal (half a unit of it either way) or within
// 0.5 %.
::testing::AssertionResult rowHolds(const std::wstring& shown, float stored)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(shown.c_str(), &end);
    if (end == shown.c_str() || *end != 0)
        return ::testing::AssertionFailure() << "the dialog shows no number but " << dsgpreptest::narrowText(shown);
    const size_t point = shown.find(L'.');
    const double half = 0.5 * std::pow(10.0, point == std::wstring::npos ? 0.0 : -double(shown.size() - point - 1));
    const double off = std::fabs(value - stored);
    if (off <= half + 1e-6 || off <= 0.005 * std::fabs(value))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the row holds " << stored << ", the dialog showed "
                                         << dsgpreptest::narrowText(shown);
}

using DsgDialogRow = dsgpreptest::DesignDialogTest;

} // namespace

TEST_F(DsgDialogRow, TheRowAddedAndUpdatedHoldsWhatTheDialogShowed)
{
    for (const RowCase& c : kRowCases) {
        std::vector<std::wstring> shown;
        SCOPED_TRACE(c.what);
        auto block = designedBlock(c.method, c.code, c.params, [&](DialogDriver& d) {
            if (c.choose)
                d.check(c.choose);
            d.set(c.field, c.typed);
            updateResults(d);
            for (const RowStored& s : c.stored)
                shown.push_back(d.text(s.item));
            accept(d);
        });
        ASSERT_EQ(shown.size(), c.stored.size());

        auto added = rowBlock(c.method, c.code, c.params, *block);
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_TRUE(rowHolds(shown[i], c.stored[i].field(*added) * c.stored[i].factor)) << "added: "
                                                                                           << c.stored[i].what;
        ASSERT_EQ(ombr_entry(added.get()), 0) << "the row's method page";
        auto updated = rowBlock(c.method, c.code, c.params, *added);
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_TRUE(rowHolds(shown[i], c.stored[i].field(*updated) * c.stored[i].factor)) << "updated: "
                                                                                             << c.stored[i].what;
    }
}
