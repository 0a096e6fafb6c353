// The engineer view's rows: the empty row, the method slots, the beam flags
// and type text, and the sub rows after a main row.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engview_row.h"

namespace {

// Checks the functions on a single view row without a quotation, catalogue or library. Most tests
// start from emptyRow(), fill in a few fields, call one function and compare the row afterwards.
// The slot tests belong together: one fixes which slot a library and number lead to, the other how
// the slots of a whole method list are filled from that. The last test works on a list, where sub
// rows are inserted behind their main row and move the later ones.
std::unique_ptr<engview_rowtype> emptyRow()
{
    auto row = std::make_unique<engview_rowtype>();
    engview_row_clear(row.get());
    return row;
}

TEST(EngviewRow, ClearGivesTheEmptyRow)
{
    auto row = std::make_unique<engview_rowtype>();
    // Fills the row with a non-zero pattern first. A field that the clearing skipped would then
    // show 0x5A bytes, where fresh memory might happen to hold the expected zero.
    std::memset(static_cast<void*>(row.get()), 0x5A, sizeof *row);
    engview_row_clear(row.get());
    for (int s = 0; s < ENGVIEW_SLOTS; ++s)
        EXPECT_EQ(static_cast<int>(row->slot[s]), -1) << s;
    EXPECT_EQ(row->notchangeover, 1);
    // The three flags are added up, so a single comparison covers them.
    EXPECT_EQ(row->electric + row->nocoil + row->hasaq, 0);
    EXPECT_EQ(static_cast<int>(row->subkind), 0);
    EXPECT_EQ(static_cast<int>(row->nmethods), 0);
    EXPECT_EQ(row->code[0][0], '\0');
    EXPECT_EQ(row->label[0], L'\0');
    EXPECT_EQ(static_cast<int>(row->block.method), 0);
}

TEST(EngviewRow, MethodSlotsByLibraryAndNumber)
{
    // The table sits on the borders of the ranges: 101 and 199 are cooling, 200 is nothing and 201
    // is heating. The spelling "TavDsg" shows that upper and lower case do not matter, and -1
    // stands for a method without a slot.
    struct Case {
        const char* library;
        int number;
        int slot;
    } cases[] = {
        {"TAVDSG", 101, ENGVIEW_SLOT_COOLING}, {"TavDsg", 199, ENGVIEW_SLOT_COOLING},
        {"TAVDSG", 200, -1}, {"TAVDSG", 201, ENGVIEW_SLOT_HEATING}, {"TAVDSG", 401, ENGVIEW_SLOT_CHANGEOVER},
        {"TAVDSG", 500, -1}, {"TAVDGR", 300, ENGVIEW_SLOT_OPENING}, {"TAVDGR", 60, ENGVIEW_SLOT_RADIATED_DIAGRAM},
        {"TAVDGR", 69, ENGVIEW_SLOT_RADIATED_DIAGRAM}, {"TAVDGR", 225, ENGVIEW_SLOT_EXHAUST_DIAGRAM},
        {"TAVDGR", 10, ENGVIEW_SLOT_DIAGRAM}, {"TAVLWT", 135, ENGVIEW_SLOT_RADIATED_LW},
        {"TAVLWT", 221, ENGVIEW_SLOT_EXHAUST_LW}, {"TAVLWT", 10, ENGVIEW_SLOT_LW},
        {"TAVDLW", 1, ENGVIEW_SLOT_ATTENUATION}, {"TAVDRCONFIG", 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engview_method_slot(c.library, c.number), c.slot) << c.library << " " << c.number;
}

TEST(EngviewRow, LaterMethodOfAKindReplacesTheEarlierAndCoolingSetsTheMethodNumber)
{
    auto row = emptyRow();
    // Two design methods and two diagrams are listed, at indexes 0 and 2 and at 1 and 3. The fifth
    // entry belongs to no slot.
    const std::pair<const char*, int> methods[] = {{"TAVDSG", 111}, {"TAVDGR", 10}, {"TAVDSG", 118}, {"TAVDGR", 20},
                                                   {"TAVDRCONFIG", 1}};
    for (const auto& m : methods) {
        mlib_methodtype& e = row->methods[row->nmethods++];
        std::strcpy(e.library, m.first);
        e.number = static_cast<int16_t>(m.second);
    }
    // Set by hand, as no method in the list leads to this slot; assigning the others must leave it
    // at 4.
    row->slot[ENGVIEW_SLOT_TAB] = 4;
    engview_assign_slots(row.get());
    // A slot holds the index in the method list and not the method number: 118 stands at index 2
    // and replaces 111 at index 0. The number itself goes to block.method.
    EXPECT_EQ(static_cast<int>(row->slot[ENGVIEW_SLOT_COOLING]), 2);
    EXPECT_EQ(static_cast<int>(row->slot[ENGVIEW_SLOT_DIAGRAM]), 3);
    EXPECT_EQ(static_cast<int>(row->slot[ENGVIEW_SLOT_TAB]), 4);
    EXPECT_EQ(static_cast<int>(row->slot[ENGVIEW_SLOT_HEATING]), -1);
    EXPECT_EQ(static_cast<int>(row->block.method), 118);
}

TEST(EngviewRow, BeamFlagsAndTypeText)
{
    struct Case {
        bool cool;
        int coil;
        bool lights;
        const wchar_t* type;
        // Coil 0 sets nocoil, coil 1 clears notchangeover, coils 2 and 3 add "+H" and coil 3 also
        // sets electric. In the last case cooling is off, and the type stays empty in spite of
        // coil and lights.
        int notchangeover, electric, nocoil;
    } cases[] = {
        {true, 0, false, L"C", 1, 0, 1},  {true, 1, false, L"C", 0, 0, 0},    {true, 2, false, L"C+H", 1, 0, 0},
        {true, 3, true, L"C+H+L", 1, 1, 0}, {true, 0, true, L"C+L", 1, 0, 1}, {false, 2, true, L"", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cool << " " << c.coil << " " << c.lights);
        auto row = emptyRow();
        row->block.beamrows[0].coolflag1 = c.cool ? 1 : 0;
        engview_beam_flags(row.get(), c.coil, c.lights, 1);
        EXPECT_STREQ(row->type, c.type);
        EXPECT_EQ(row->notchangeover, c.notchangeover);
        EXPECT_EQ(row->electric, c.electric);
        EXPECT_EQ(row->nocoil, c.nocoil);
        EXPECT_EQ(row->hasaq, 1);
    }
}

TEST(EngviewRow, SubRowsOfCaseBeamsAndNiqDampersOnly)
{
    std::vector<engview_rowtype> rows(4);
    // The pairs differ in one point each: the first two in the method number, the last two in the
    // start of the code. XNIQ contains NIQ but does not begin with it and gets no sub row.
    const std::pair<const char*, int> mains[] = {{"JEN-1", 118}, {"JEN-2", 111}, {"NIQ-100", 171}, {"XNIQ", 171}};
    for (size_t i = 0; i < rows.size(); ++i) {
        engview_row_clear(&rows[i]);
        std::strcpy(rows[i].code[0], mains[i].first);
        rows[i].block.method = static_cast<int16_t>(mains[i].second);
        // The quantities 2, 3, 4 and 5 tell the main rows apart, so a sub row shows where it was
        // copied from.
        rows[i].quantity = static_cast<int32_t>(i + 2);
    }
    // From the last main row up, so that the indexes stay.
    EXPECT_EQ(engview_add_sub_rows(rows, 3), 0);
    EXPECT_EQ(engview_add_sub_rows(rows, 2), 1);
    EXPECT_EQ(engview_add_sub_rows(rows, 1), 0);
    EXPECT_EQ(engview_add_sub_rows(rows, 0), 2);
    struct Expected {
        // Sub rows have an empty code and are known by label and subkind. The main row gets a
        // label too, "Normal" or "Supply", but only where it received sub rows.
        const char* code;
        const wchar_t* label;
        int subkind;
    } expected[] = {
        {"JEN-1", L"Normal", 0}, {"", L"Boost", 1}, {"", L"Min", 2}, {"JEN-2", L"", 0},
        {"NIQ-100", L"Supply", 0}, {"", L"Exhaust", 1}, {"XNIQ", L"", 0},
    };
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(rows[i].code[0], expected[i].code);
        EXPECT_STREQ(rows[i].label, expected[i].label);
        EXPECT_EQ(static_cast<int>(rows[i].subkind), expected[i].subkind);
    }
    EXPECT_EQ(rows[2].quantity, 2) << "a sub row keeps the main row's quantity";
    EXPECT_EQ(static_cast<int>(rows[2].block.method), 118) << "and its block";

    rows[0].block.method = 111;
    // The method no longer calls for sub rows, so the call returns 0 although it removes Boost and
    // Min. Seven rows become five and JEN-2 moves up to index 1.
    EXPECT_EQ(engview_add_sub_rows(rows, 0), 0);
    EXPECT_EQ(rows.size(), 5u) << "the old sub rows go before new ones are added";
    EXPECT_STREQ(rows[1].code[0], "JEN-2");
}

} // namespace
