// The cells of the engineer view, as a table over rows set up for each
// rule: the airflow tolerance at its edge, side positions, error items,
// values not shown in either list, the pen mark, the changeover note, grey
// sub-row cells, both unit systems and the damper sides.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engview_cell.h"
#include "engview_cells.h"
#include "engview_columns.h"
#include "engview_row.h"
#include "units/qa_units.h"

namespace {

// A beam row in a defined room, cooling and heating in use with water.
void beamRow(engview_rowtype& row)
{
    // The same row object is used for case after case, so it is cleared first. Otherwise a value
    // set by one case, such as an error item or a sub-row kind, would still be there in the next.
    engview_row_clear(&row);
    std::strcpy(row.code[0], "JEN-1");
    row.quantity = 3;
    row.block.method = 111;
    // Status 3 is what makes the room values appear. The case that sets it back to 0 gets an empty
    // left cell instead of R1.
    row.block.room.status = 3;
    std::strcpy(row.block.room.rcd, "R1");
    dsg_devicetype& d = row.block.beamrows[0];
    d.coolflag1 = d.coolflag2 = d.heatflag1 = d.heatflag2 = 1;
    // Minus 1 means the side has no position. It must differ from 0, which is a real position
    // shown as OFF, while minus 1 gives a dash in the cell and a bare pen mark in the tooltip.
    d.bil = d.bir = -1;
}

// One rule of the table: the setup changes a fresh beam row, and the cell at the given list and
// column must then match the last three fields.
struct CellCase {
    const char* name;
    int kind;
    // 0 picks the left list and 1 the right. The column below is counted from 0 within that list,
    // so column 4 is a different cell for each value.
    int right;
    int column;
    std::function<void(engview_rowtype&)> setup;
    // Null here or in the tooltip means the value is not compared, while an empty string demands
    // an empty result.
    const wchar_t* text;
    const wchar_t* tooltip;
    unsigned long colour;  // 0: none
};

// The airflow limit is taken from the shown value: with 100 shown, a requirement of 95 differs by
// exactly 5 and stays uncoloured, while 94.99 turns red. An error item replaces the number with
// ERR and moves its message to the tooltip, but only in the column whose key it names, so a BQ1
// item leaves the side position in column 36 as OFF. In beam sub rows the cells without a key turn
// grey, and a cell with a key keeps its pen and no colour.
const CellCase kCells[] = {
    {"airflow exactly 5 percent off", ENGVIEW_BEAMS, 1, 5,
     [](engview_rowtype& r) { r.block.room.rqr = 95.0f; r.block.beamrows[0].bq1 = 100.0f; }, nullptr, nullptr, 0},
    {"airflow just beyond 5 percent", ENGVIEW_BEAMS, 1, 5,
     [](engview_rowtype& r) { r.block.room.rqr = 94.99f; r.block.beamrows[0].bq1 = 100.0f; }, nullptr, nullptr,
     ENGVIEW_RED},
    {"side 25", ENGVIEW_BEAMS, 1, 36, [](engview_rowtype& r) { r.block.beamrows[0].bil = 25; }, L"OFF",
     L"[PEN]OFF", 0},
    {"side 26", ENGVIEW_BEAMS, 1, 36, [](engview_rowtype& r) { r.block.beamrows[0].bil = 26; }, L"MID",
     L"[PEN]MID", 0},
    {"side 75", ENGVIEW_BEAMS, 1, 37, [](engview_rowtype& r) { r.block.beamrows[0].bir = 75; }, L"MID",
     L"[PEN]MID", 0},
    {"side 76", ENGVIEW_BEAMS, 1, 37, [](engview_rowtype& r) { r.block.beamrows[0].bir = 76; }, L"MAX",
     L"[PEN]MAX", 0},
    {"side not set", ENGVIEW_BEAMS, 1, 37, [](engview_rowtype&) {}, L"-", L"[PEN]", 0},
    {"error item", ENGVIEW_BEAMS, 1, 5,
     [](engview_rowtype& r) { std::wcscpy(r.block.result, L"RQR=No room|bq1=Airflow too low"); }, L"ERR",
     L"Airflow too low", ENGVIEW_RED},
    {"error of another key", ENGVIEW_BEAMS, 1, 36,
     [](engview_rowtype& r) { std::wcscpy(r.block.result, L"BQ1=Airflow too low"); r.block.beamrows[0].bil = 0; },
     L"OFF", L"[PEN]OFF", 0},
    {"right value not shown", ENGVIEW_BEAMS, 1, 13, [](engview_rowtype& r) { r.nocoil = 1; }, L"-", L"", 0},
    {"left value not shown", ENGVIEW_BEAMS, 0, 0, [](engview_rowtype& r) { r.block.room.status = 0; }, L"",
     L"[PEN]", 0},
    {"left room code", ENGVIEW_BEAMS, 0, 0, [](engview_rowtype&) {}, L"R1", L"[PEN]R1", 0},
    {"quantity", ENGVIEW_BEAMS, 0, 2, [](engview_rowtype&) {}, L"3", L"3", 0},
    {"code with sub-row label", ENGVIEW_BEAMS, 0, 3,
     [](engview_rowtype& r) {
         // The label follows the code in both text and tooltip, but the code parts appear in the
         // tooltip alone. There the chosen colour takes the place of the X, so CO=X becomes
         // CO=RAL9010.
         std::wcscpy(r.label, L"Normal");
         std::strcpy(r.code[1], "L=2400");
         std::strcpy(r.code[2], "CO=X");
         std::strcpy(r.code[3], "ZT=1");
         std::strcpy(r.colour, "RAL9010");
     },
     L"JEN-1 Normal", L"JEN-1, L=2400,CO=RAL9010,ZT=1 Normal", 0},
    {"code without a chosen colour", ENGVIEW_BEAMS, 0, 3,
     [](engview_rowtype& r) {
         // Part 2 stays empty and must leave no gap: the tooltip reads CO=X,ZT=1 with a single
         // comma. With no colour chosen the X is kept.
         std::strcpy(r.code[1], "CO=X");
         std::strcpy(r.code[3], "ZT=1");
     },
     L"JEN-1", L"JEN-1, CO=X,ZT=1", 0},
    {"ETO notes", ENGVIEW_BEAMS, 0, 3,
     [](engview_rowtype& r) {
         // These settings together must give one short ETO Product remark in the cell and a
         // tooltip of several lines, where the nozzle line ends with the text copied into cnb.
         r.block.beamrows[0].bas = 6;
         r.block.userlimits.uss = 2;
         r.block.beamrows[0].cnbflag = 1;
         std::strcpy(r.block.beamrows[0].cnb, "N12");
     },
     L"JEN-1 ETO Product", L"JEN-1\r\nETO Product\r\n -Standard nozzle: N12\r\n -User limits in use", 0},
    {"changeover note in heating tooltips", ENGVIEW_BEAMS, 1, 26,
     [](engview_rowtype& r) { r.notchangeover = 0; r.block.beamrows[0].bd7 = 0.0f; }, nullptr, nullptr, 0},
    {"sub row without key is grey and empty", ENGVIEW_BEAMS, 1, 10,
     [](engview_rowtype& r) { r.subkind = 1; r.block.method = 118; }, L"", L"", ENGVIEW_GREY},
    {"sub row without key shows its case value in grey", ENGVIEW_BEAMS, 1, 7,
     [](engview_rowtype& r) { r.subkind = 2; r.block.method = 118; r.block.beamrows[0].bp4 = 1.0f; }, nullptr,
     nullptr, ENGVIEW_GREY},
    {"sub row key gets the pen", ENGVIEW_BEAMS, 1, 33,
     [](engview_rowtype& r) { r.subkind = 1; r.block.method = 118; r.block.beamrows[0].ba1 = 40.0f; }, L"40.0",
     L"[PEN]40.0", 0},
    {"case row main adjustment", ENGVIEW_BEAMS, 1, 33, [](engview_rowtype& r) { r.block.method = 118; }, L"50.0",
     L"[PEN]50.0", 0},
    {"blue when marked", ENGVIEW_BEAMS, 1, 32,
     [](engview_rowtype& r) { r.hasaq = 1; r.block.beamrows[0].ba1 = 12.34f; r.block.beamrows[0].bsw = 1; },
     L"12.3", L"[PEN]12.3", ENGVIEW_BLUE},
    {"capacity below the requirement", ENGVIEW_BEAMS, 1, 16,
     [](engview_rowtype& r) { r.block.room.rpc = 500.0f; r.block.beamrows[0].bp2 = 300.0f; }, nullptr, nullptr,
     ENGVIEW_RED},
    {"damper supply side", ENGVIEW_DAMPERS, 1, 4,
     [](engview_rowtype& r) { r.block.air.olbflag = 1; r.block.air.orn = 31.6f; r.block.air.ern = 20.0f; }, L"32",
     L"32", 0},
    {"damper exhaust side", ENGVIEW_DAMPERS, 1, 4,
     [](engview_rowtype& r) {
         // Both sides hold a value, so reading the wrong one shows up: this sub row must give 20
         // from ern, where the supply row before it rounds 31.6 to 32 from orn.
         r.subkind = 1;
         r.block.air.elbflag = 1;
         r.block.air.orn = 31.6f;
         r.block.air.ern = 20.0f;
     },
     L"20", L"20", ENGVIEW_GREY},
    {"damper band", ENGVIEW_DAMPERS, 1, 6, [](engview_rowtype& r) { r.block.air.olbflag = 1; r.block.air.ol[0] = 7; },
     L"  7", L"  7", 0},
    {"damper band without its flag", ENGVIEW_DAMPERS, 1, 6, [](engview_rowtype& r) { r.block.air.ol[0] = 7; },
     L"-", L"", 0},
    {"damper radiated on a sub row", ENGVIEW_DAMPERS, 1, 15,
     [](engview_rowtype& r) { r.subkind = 1; r.block.air.olrflag = 1; }, L"", L"", ENGVIEW_GREY},
    {"damper silencer", ENGVIEW_DAMPERS, 0, 4,
     [](engview_rowtype& r) {
         std::wcscpy(r.block.silencer.sid, L"S-1");
         r.block.silencer.value = 1;
         r.block.silencer.sdw = 200;
         // With a height of 0 the 200 is given as a diameter, and the tooltip has no line for the
         // height.
         r.block.silencer.sdh = 0;
         r.block.silencer.sdl = 900;
     },
     L"S-1", L"[PEN]S-1\r\nDiameter: 200\r\nLength: 900", 0},
};

TEST(EngviewCell, TextsColoursAndTooltips)
{
    auto set = std::make_unique<engview_columnsettype>();
    auto row = std::make_unique<engview_rowtype>();
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(c.name);
        // The cases switch between beams and dampers, so the column set is built anew for each
        // one. A failure here ends the whole test, since the cells could not be looked up.
        ASSERT_EQ(engview_build_columns(set.get(), c.kind), 0);
        // The order matters: beamRow clears the row, so it has to run before the setup of the
        // case.
        beamRow(*row);
        c.setup(*row);
        // The last argument is the airflow tolerance in percent, which the first two cases rely
        // on.
        const engview_celltype cell = engview_cell(set.get(), c.kind, *row, c.right, c.column, 5.0f);
        if (c.text) {
            EXPECT_EQ(cell.text, c.text);
        }
        if (c.tooltip) {
            EXPECT_EQ(cell.tooltip, c.tooltip);
        }
        // A colour counts only when hascolour is set, so every case without one also checks that
        // no colour was given.
        EXPECT_EQ(cell.hascolour ? cell.colour : 0ul, c.colour);
    }
}

TEST(EngviewCell, ChangeoverNoteOnlyInHeatingTooltips)
{
    auto set = std::make_unique<engview_columnsettype>();
    auto row = std::make_unique<engview_rowtype>();
    ASSERT_EQ(engview_build_columns(set.get(), ENGVIEW_BEAMS), 0);
    beamRow(*row);
    // Zero switches the note on; the test sets the flag to 1 further down and expects the note to
    // vanish from the same cell.
    row->notchangeover = 0;
    row->block.beamrows[0].bt6 = 45.0f;
    const engview_celltype heating = engview_cell(set.get(), ENGVIEW_BEAMS, *row, 1, 23, 5.0f);
    const std::wstring note = L" (Heating changeover)";
    // This has to stop the test before the subtraction below. With a tooltip shorter than the note
    // the unsigned difference would wrap round and substr would throw.
    ASSERT_GE(heating.tooltip.size(), note.size());
    EXPECT_EQ(heating.tooltip.substr(heating.tooltip.size() - note.size()), note);
    EXPECT_EQ(heating.text.find(L"changeover"), std::wstring::npos);
    const engview_celltype cooling = engview_cell(set.get(), ENGVIEW_BEAMS, *row, 1, 10, 5.0f);
    EXPECT_EQ(cooling.tooltip.find(L"changeover"), std::wstring::npos);
    row->notchangeover = 1;
    EXPECT_EQ(engview_cell(set.get(), ENGVIEW_BEAMS, *row, 1, 23, 5.0f).tooltip.find(L"changeover"),
              std::wstring::npos);
}

TEST(EngviewCell, UnitSystemsInCellsAndTooltipLabels)
{
    auto set = std::make_unique<engview_columnsettype>();
    auto row = std::make_unique<engview_rowtype>();
    ASSERT_EQ(engview_build_columns(set.get(), ENGVIEW_BEAMS), 0);
    beamRow(*row);
    row->block.beamrows[0].bq1 = 100.0f;
    row->block.beamrows[0].br1 = 20.0f;
    // The unit system is shared by the whole program, so it is remembered here and put back at the
    // end for the tests that follow.
    const int16_t saved = unit_get_system();
    std::wstring texts[2];
    int i = 0;
    for (const char* system : {"SI", "US"}) {
        SCOPED_TRACE(system);
        unit_set_system(system);
        wchar_t label[40] = L"";
        // Unit 12 is the one column 5 uses. The label is read after the system is set, because it
        // can differ between systems.
        unit_get_label_wsz(12, label, 40);
        const engview_celltype cell = engview_cell(set.get(), ENGVIEW_BEAMS, *row, 1, 5, 5.0f);
        texts[i++] = cell.text;
        EXPECT_NE(cell.text.find(L"+"), std::wstring::npos) << "the boost form";
        EXPECT_EQ(cell.text.find(label), std::wstring::npos) << "no label in the cell";
        EXPECT_EQ(cell.tooltip, L"[PEN]" + cell.text + L" " + label) << "the label once, after the second value";
    }
    // The same stored airflow must read differently in SI and US, which shows that the number is
    // converted and not only its label.
    EXPECT_NE(texts[0], texts[1]);
    // The saved system is a number but is set by name, so the order of this list must follow the
    // numbering. A number outside 0 to 4 falls back to NORDIC.
    const char* names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
    unit_set_system(saved >= 0 && saved <= 4 ? names[saved] : "NORDIC");
}

} // namespace
