// The beam list's column sets and cell texts: the side texts, the airflow
// rule, the minimum-airflow option, cut room names, the lines a case beam
// shows its values on and the heating line of a changeover coil.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "beamlist_cell.h"
#include "beamlist_columns.h"
#include "beamlist_table.h"
#include "units/qa_units.h"

namespace {

// Expected values are formatted by the same unit functions as the cells, so the tests do not
// depend on the chosen units or decimals.
std::wstring u(int unit, float value)
{
    wchar_t text[80] = L"";
    unit_set_wsz(text, 80, unit, value, 0);
    return text;
}

// Only the type is set and the rest is zero: a test that needs a width gives it through the
// options.
beamlist_columntype column(int type)
{
    beamlist_columntype c{};
    c.type = static_cast<int16_t>(type);
    return c;
}

// A beam with the cooling part in use, four products and a water coil.
std::unique_ptr<beamlist_beamtype> coolingBeam()
{
    // The row's quantity (7) and the supply products (4) differ on purpose, so a test can tell
    // which of them a cell shows. coolflag1 is what makes the cooling line valid; clearing it
    // gives a beam without a valid line.
    auto beam = std::make_unique<beamlist_beamtype>();
    beamlist_beam_clear(beam.get());
    std::strcpy(beam->code, "JEN/A-125-2400");
    beam->quantity = 7;
    beam->coilstate = 2;
    beam->block.layout.nsupply = 4;
    beam->block.beamrows[0].coolflag1 = 1;
    return beam;
}

// One cell to check. setup changes a fresh coolingBeam, line is 0 for cooling and 1 for heating,
// and designCase is 0 for the normal, 1 for the boost and 2 for the minimum pair. expected is a
// function so that unit texts are made when the test runs, not while the table is initialised.
struct CellCase {
    const char* name;
    int type;
    void (*setup)(beamlist_beamtype&);
    int line;
    int designCase;
    bool minAirflow;
    std::wstring (*expected)();
};

const CellCase kCells[] = {
    {"side 25 is OFF", 9, [](beamlist_beamtype& b) { b.block.beamrows[0].bil = 25; b.block.beamrows[0].bir = -1; }, 0, 0,
     false, [] { return std::wstring(L"OFF"); }},
    {"sides 26 and 75 are MID", 9, [](beamlist_beamtype& b) { b.block.beamrows[0].bil = 26; b.block.beamrows[0].bir = 75; },
     0, 0, false, [] { return std::wstring(L"MID/MID"); }},
    {"side 76 is MAX", 9, [](beamlist_beamtype& b) { b.block.beamrows[0].bil = 0; b.block.beamrows[0].bir = 76; }, 0, 0,
     false, [] { return std::wstring(L"OFF/MAX"); }},
    {"no left side", 9, [](beamlist_beamtype& b) { b.block.beamrows[0].bil = -1; }, 0, 0, false,
     [] { return std::wstring(L"-"); }},
    {"boost airflow per product", 5,
     [](beamlist_beamtype& b) { b.block.beamrows[0].bq1 = 0.08f; b.block.beamrows[0].br1 = 0.04f * 4 + 0.6f; }, 0, 0,
     false, [] { return u(12, 0.02f) + L"+" + u(12, (0.16f + 0.6f) / 4); }},
    {"total airflow without boost", 20, [](beamlist_beamtype& b) { b.block.beamrows[0].bq1 = 0.08f; }, 0, 0, false,
     [] { return u(12, 0.08f); }},
    {"minimum airflow option without BC1", 20, [](beamlist_beamtype& b) { b.block.beamrows[0].bq1 = 0.08f; }, 0, 0,
     true, [] { return L"-/" + u(12, 0.08f); }},
    {"minimum airflow option with BC1", 5,
     [](beamlist_beamtype& b) {
         // Over 4 products bq1 gives 0.08 / 4 = 0.02 and bc2 gives 0.04 / 4 = 0.01. The minimum
         // stands before the slash; without bc1 a dash takes its place, as in the case above.
         b.block.beamrows[0].bq1 = 0.08f;
         b.block.beamrows[0].bc1 = 1;
         b.block.beamrows[0].bc2 = 0.04f;
     },
     0, 0, true, [] { return u(12, 0.01f) + L"/" + u(12, 0.02f); }},
    {"the model with its sub-product", 2, [](beamlist_beamtype& b) { std::strcpy(b.block.beamrows[0].bsi, "ABCD"); }, 0,
     0, false, [] { return std::wstring(L"JEN/A+ABC"); }},
    // The model is the code before its sizes: a product whose code has no
    // type letter ("NUW-1200-300") shows its name alone, not the start of
    // its length.
    {"the model of a code without a type letter", 2, [](beamlist_beamtype& b) { std::strcpy(b.code, "NUW-1200-300"); },
     0, 0, false, [] { return std::wstring(L"NUW"); }},
    {"the model of a code with a type letter", 2, [](beamlist_beamtype& b) { std::strcpy(b.code, "QOK/B-2400"); }, 0, 0,
     false, [] { return std::wstring(L"QOK/B"); }},
    {"the model of a code without sizes", 2, [](beamlist_beamtype& b) { std::strcpy(b.code, "JOK "); }, 0, 0, false,
     [] { return std::wstring(L"JOK"); }},
    {"a spanning cell is empty on the heating line", 2, [](beamlist_beamtype&) {}, 1, 0, false,
     [] { return std::wstring(); }},
    {"the number with the sub-products", 1,
     [](beamlist_beamtype& b) {
         // A sub-product code together with its count adds the second number: 4 products and 2
         // sub-products give "4+2".
         std::strcpy(b.block.beamrows[0].bsi, "X");
         b.block.beamrows[0].bsn = 2;
     },
     0, 0, false, [] { return std::wstring(L"4+2"); }},
    {"no valid line: the row's quantity", 1, [](beamlist_beamtype& b) { b.block.beamrows[0].coolflag1 = 0; }, 0, 0,
     false, [] { return std::wstring(L"7"); }},
    {"no valid line: a dash", 10, [](beamlist_beamtype& b) { b.block.beamrows[0].coolflag1 = 0; }, 0, 0, false,
     [] { return std::wstring(L"-"); }},
    {"no valid line: the lengths of the code", 3,
     [](beamlist_beamtype& b) {
         // With the beam's one valid line switched off, the lengths come from the code's fields
         // instead of the design.
         b.block.beamrows[0].coolflag1 = 0;
         b.codelength = 2400;
         b.codeactive = 2250;
     },
     0, 0, false, [] { return u(18, 2400) + L"/" + u(18, 2250); }},
    {"no valid line: no active length above the length", 3,
     [](beamlist_beamtype& b) {
         // An active length of 1000 cannot belong to a beam of 200, so nothing follows the slash.
         b.block.beamrows[0].coolflag1 = 0;
         b.codelength = 200;
         b.codeactive = 1000;
     },
     0, 0, false, [] { return u(18, 200) + L"/"; }},
    {"no valid line: no room", 0, [](beamlist_beamtype& b) { b.block.beamrows[0].coolflag1 = 0; }, 0, 0, false,
     [] { return std::wstring(); }},
    {"heating line of a changeover coil without BCW bit 1", 10,
     [](beamlist_beamtype& b) {
         // Coil state 1 is the changeover coil. The heating line has a valid air part and a value
         // here, yet the cell must stay empty because bcw is 0.
         b.coilstate = 1;
         b.block.beamrows[0].heatflag1 = 1;
         b.block.beamrows[0].bp5 = 300;
     },
     1, 0, false, [] { return std::wstring(); }},
    {"heating line of a changeover coil with BCW bit 1", 10,
     [](beamlist_beamtype& b) {
         // The same beam with bcw 2, which is bit 1 set: now the heating line shows its 300.
         b.coilstate = 1;
         b.block.beamrows[0].heatflag1 = 1;
         b.block.beamrows[0].bcw = 2;
         b.block.beamrows[0].bp5 = 300;
     },
     1, 0, false, [] { return u(22, 300); }},
    {"case beam: number on the boost pair", 1, [](beamlist_beamtype& b) { b.casebeam = 1; }, 0, 1, false,
     [] { return std::wstring(L"4"); }},
    {"case beam: no number on the normal pair", 1, [](beamlist_beamtype& b) { b.casebeam = 1; }, 0, 0, false,
     [] { return std::wstring(); }},
    {"case beam: length only on the normal pair", 3,
     [](beamlist_beamtype& b) {
         // The length is set, so the empty cell shows that the minimum pair leaves it out, not
         // that the value is missing.
         b.casebeam = 1;
         b.block.beamrows[0].blb = 2400;
     },
     0, 2, false, [] { return std::wstring(); }},
    {"case beam: opening on the minimum pair", 30,
     [](beamlist_beamtype& b) {
         // The minimum pair shows bca as stored, with one decimal. The normal pair in the next
         // case shows 50.0 without any field being set for it.
         b.casebeam = 1;
         b.block.beamrows[0].bca = 12.5f;
     },
     0, 2, false, [] { return std::wstring(L"12.5"); }},
    {"case beam: opening on the normal pair", 30, [](beamlist_beamtype& b) { b.casebeam = 1; }, 0, 0, false,
     [] { return std::wstring(L"50.0"); }},
    {"case beam: boost opening", 29,
     [](beamlist_beamtype& b) {
         // The stored 70 is not shown as it is: the expected cell is 40.0.
         b.casebeam = 1;
         b.block.beamrows[0].ba1 = 70;
     },
     0, 1, false, [] { return std::wstring(L"40.0"); }},
    {"case beam: the design case", 27, [](beamlist_beamtype& b) { b.casebeam = 1; }, 0, 2, false,
     [] { return std::wstring(L"Min"); }},
};

TEST(BeamlistCell, TextsOfTheColumnTypes)
{
    for (const CellCase& c : kCells) {
        // Names the failing entry, since all cases share one assertion.
        SCOPED_TRACE(c.name);
        // A new beam for every case, so that no setup carries over to the next.
        auto beam = coolingBeam();
        c.setup(*beam);
        beamlist_celloptions options;
        options.minAirflow = c.minAirflow;
        EXPECT_EQ(beamlist_cell(column(c.type), *beam, c.line, c.designCase, options), c.expected());
    }
}

// A line whose air part is designed but not its coil (a design that
// stopped before the water) shows "-" in every coil column, never the
// zeros of the missing coil design as if the coil gave nothing; with the
// coil designed the same columns show its values.
TEST(BeamlistCell, ALineWithoutItsCoilDesignShowsNoCoilValues)
{
    // The order matters: the designed texts further down are matched to these columns by index.
    const int kCoilColumns[] = {11, 12, 13, 14, 19, 23};
    for (int line = 0; line < 2; ++line) {
        // A new beam per line, as the loop body sets a coil flag that would otherwise still be set
        // for the other line.
        auto beam = coolingBeam();
        dsg_devicetype& d = beam->block.beamrows[0];
        // The cooling line is valid from coolingBeam and this flag does the same for the heating
        // line. Both coil flags are still unset.
        d.heatflag1 = 1;
        d.bp1 = d.bp5 = 200;
        for (int type : kCoilColumns) {
            SCOPED_TRACE("column " + std::to_string(type) + (line ? ", heating line" : ", cooling line"));
            EXPECT_EQ(beamlist_cell(column(type), *beam, line, 0, {}), L"-");
        }
        // Column 10 depends on the air part alone and must keep its 200 while the coil columns
        // show dashes.
        EXPECT_EQ(beamlist_cell(column(10), *beam, line, 0, {}), u(22, 200)) << "the air part stays";

        (line == 0 ? d.coolflag2 : d.heatflag2) = 1;
        // Cooling and heating fields get equal values here, so one list of expected texts serves
        // both lines.
        d.bq2 = d.bq6 = 0.05f;
        d.bp2 = d.bp6 = 400;
        // The pairs run in opposite directions, 14 to 16 and 40 to 38, but column 14 expects a
        // positive difference of 2 for both.
        d.bt2 = 14;
        d.bt3 = 16;
        d.bt6 = 40;
        d.bt7 = 38;
        d.bd3 = d.bd7 = 12000;
        // In column order: the coil's 400, then its sum with the air part's 200, which is 600, the
        // flow 0.05, the difference 2, the first temperature of the line (14 or 40), and 12000
        // shown as 12.
        const std::wstring designed[] = {u(22, 400), u(22, 600), u(13, 0.05f), u(21, 2), u(20, line ? 40.0f : 14.0f),
                                         u(11, 12)};
        for (size_t i = 0; i < std::size(kCoilColumns); ++i) {
            SCOPED_TRACE("designed, column " + std::to_string(kCoilColumns[i]) + (line ? ", heating line" : ""));
            EXPECT_EQ(beamlist_cell(column(kCoilColumns[i]), *beam, line, 0, {}), designed[i]);
        }
    }
}

TEST(BeamlistCell, ARoomNameLongerThanItsColumnIsCutWithTwoDots)
{
    auto beam = coolingBeam();
    std::strcpy(beam->block.room.rnm, "Conference room of the east wing");
    std::strcpy(beam->block.room.rcd, "R1");
    beamlist_celloptions options;
    options.columnWidth = 100;
    const std::wstring name = beamlist_cell(column(0), *beam, 1, 0, options);
    // Stops the test here if the text is too short, because size() - 2 below would wrap around to
    // a huge number.
    ASSERT_GT(name.size(), 2u);
    EXPECT_EQ(name.substr(name.size() - 2), L"..");
    // What stands before the dots must be the unchanged start of the name.
    EXPECT_EQ(std::wstring(L"Conference room of the east wing").compare(0, name.size() - 2, name, 0, name.size() - 2), 0);
    EXPECT_EQ(beamlist_fit_text(name, 100), name) << "the cut text fits";
    // Checks that the cut is no shorter than needed: with one more letter, here an x, before the
    // dots the text must no longer fit the width of 100.
    EXPECT_NE(beamlist_fit_text(name.substr(0, name.size() - 2) + L"x..", 100), name.substr(0, name.size() - 2) + L"x..")
        << "one character more would not";
    EXPECT_EQ(beamlist_cell(column(0), *beam, 0, 0, options), L"R1") << "a short code stays";
}

TEST(BeamlistColumns, SetsOfThePrintTypes)
{
    // The three print types, each with the ordinary beams' set (1) and the case beams' set (2).
    // The first group has three columns in every set; its types tell the two sets apart.
    struct SetCase {
        int printType, set;
        int groups;
        int firstTypes[3];
    } cases[] = {{0, 1, 8, {0, 1, 2}}, {0, 2, 7, {26, 1, 27}}, {1, 1, 7, {0, 1, 2}},
                 {1, 2, 6, {26, 1, 27}}, {2, 1, 9, {0, 1, 2}}, {2, 2, 8, {26, 1, 27}}};
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "print type " << c.printType << " set " << c.set);
        beamlist_settype set{};
        beamlist_build_set(&set, c.printType, c.set, false, false, 2600);
        // An assertion that ends the test, because the group indexes below rely on this count.
        ASSERT_EQ(set.ngroups, c.groups);
        ASSERT_EQ(set.groups[0].ncolumns, 3);
        int total = 0;
        for (int g = 0; g < set.ngroups; ++g)
            for (int i = 0; i < set.groups[g].ncolumns; ++i)
                total += beamlist_scaled(&set, set.groups[g].columns[i].width);
        // Columns are scaled one at a time, so rounding to whole units can add up; 12 units of the
        // 2600 are allowed for it.
        EXPECT_NEAR(total, 2600, 12) << "the columns fill the page width";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(set.groups[0].columns[i].type, c.firstTypes[i]);
        EXPECT_EQ(set.groups[0].columns[0].align, BEAMLIST_ALIGN_LEFT);
        EXPECT_EQ(set.groups[0].columns[1].align, BEAMLIST_ALIGN_CENTRE);
    }
    beamlist_settype spec{};
    // Both options on: minimum airflow adds the "Min/Max" text, and the two-value room adds a
    // second line to the room header.
    beamlist_build_set(&spec, 0, 1, true, true, 2600);
    EXPECT_STREQ(spec.groups[3].columns[0].header, L"Pressure\r\nTotal\r\ndrop");
    EXPECT_STREQ(spec.groups[2].title, L"Air flow rate per unit");
    EXPECT_STREQ(spec.groups[2].columns[1].second, L"Min/Max");
    EXPECT_STREQ(spec.groups[6].columns[0].header, L"Room\r\nOc./Ceil.");
    // The same set with both options off, to show that these texts come from the options and are
    // not fixed.
    beamlist_settype plain{};
    beamlist_build_set(&plain, 0, 1, false, false, 2600);
    EXPECT_STREQ(plain.groups[2].columns[1].second, L"");
    EXPECT_STREQ(plain.groups[6].columns[0].header, L"Room");
}

TEST(BeamlistColumns, HeaderRowsOfTheClipboardText)
{
    beamlist_settype set{};
    // Built with the minimum-airflow option so that column 5 has a second text as well as a unit,
    // the case in which the two must not share a row.
    beamlist_build_set(&set, 0, 1, true, false, 2600);
    const auto rows = beamlist_header_rows(set);
    // Ends the test unless all five rows exist, as they are indexed directly below.
    ASSERT_EQ(rows.size(), 5u);
    // Columns: 0,1,2 / 3 / 4,5 ...: the airflow group's title in its first column.
    ASSERT_GT(rows[0].size(), 5u);
    // Column indexes run on across the groups: three columns in the first and one in the second
    // make index 4 the first column of the third.
    EXPECT_EQ(rows[0][4], L"Air flow rate per unit");
    EXPECT_EQ(rows[1][4], L"") << "\"\\r\\nNozzles\" below the title";
    EXPECT_EQ(rows[2][4], L"Nozzles");
    wchar_t label[80] = L"";
    unit_get_label_wsz(12, label, 80);
    // The unit takes the bottom row, which pushes "Min/Max" up to row 3.
    EXPECT_EQ(rows[4][5], label);
    EXPECT_EQ(rows[3][5], L"Min/Max") << "above the unit label";
    // The first group has no title, so its header starts in row 0 and the third part, "Room name",
    // lands in row 2.
    EXPECT_EQ(rows[0][0], L"Code");
    EXPECT_EQ(rows[2][0], L"Room name");
    EXPECT_EQ(rows[4][1], L"pcs");
}

} // namespace
