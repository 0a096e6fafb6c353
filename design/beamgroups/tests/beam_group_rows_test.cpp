/*
 * Tests the rules for a group's rows on plain data, with no dialog and no design core. A group is
 * an array of slots in which the even ones take infills and the odd ones beams; slotsOf builds it
 * from a short text. On it the tests check the infill family, the end letters and codes, the runs
 * of serial beams and their water flow, the slot of a control, and the way between a block's
 * packed rows and the slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "beamgroups/beam_group.h"
#include "varbuf/qa_propar.h"

namespace {

// A missing key and an empty value both come back as "", so a test for "" cannot tell them apart.
std::string pairOf(const dsg_devicetype& row, const char* key)
{
    char value[QA_PROPAR_VALUE_MAX + 1];
    return qa_get_propar(row.params, row.nparams, key, value) == 0 ? value : "";
}

// Slots from a layout text: one character a slot, 'I' infill, 'B' beam,
// '.' empty; a beam gets its water connection from tc when given.
std::vector<dsg_devicetype> slotsOf(const char* layout, const char* tc = "")
{
    // A layout shorter than the array leaves the remaining slots zeroed, that is empty. tc is
    // indexed by beam and not by slot, so ".B.B" with "GC" gives slot 1 G and slot 3 C; when
    // given, it needs a letter for each beam.
    std::vector<dsg_devicetype> slots(BEAM_GROUP_SLOTS);
    std::memset(slots.data(), 0, sizeof(dsg_devicetype) * slots.size());
    int beam = 0;
    for (int s = 0; layout[s] && s < BEAM_GROUP_SLOTS; ++s) {
        if (layout[s] == 'I')
            beam_row_code_set(&slots[s], "WIZ/Q-200");
        if (layout[s] != 'B')
            continue;
        beam_row_code_set(&slots[s], "MOJ/A-F2D-1200-800");
        beam_row_set_pair(&slots[s], "S", "A");
        beam_row_set_length(&slots[s], 1200);
        if (tc[0]) {
            const char value[2] = {tc[beam], 0};
            beam_row_set_pair(&slots[s], "TC", value);
        }
        ++beam;
    }
    return slots;
}

} // namespace

TEST(BeamGroupRows, InfillFamily)
{
    // The family is the first three letters in either case: "WI" is too short, and in "XWIZ" they
    // are not at the start.
    struct Case {
        const char* code;
        int expected;
    } const cases[] = {{"WIZ/Q-200", 1}, {"wiz", 1}, {"WiZ-1", 1}, {"WI", 0}, {"MOJ/A", 0}, {"", 0}, {"XWIZ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(beam_group_code_family_check(c.code), c.expected) << c.code;
    EXPECT_EQ(beam_group_code_family_check(nullptr), 0);
}

TEST(BeamGroupRows, EndCodesByPlaceAndInfill)
{
    // The last of several beams gets E and one in the middle T. The first gets F, or T when an
    // infill stands before it; a beam alone gets S, or E behind an infill. Infills between beams
    // change nothing: ".BIB" still gives F and E.
    struct Case {
        const char* layout;
        std::vector<std::string> ends; // of beams 1, 2, 3
    } const cases[] = {
        {".B", {"S2N"}},                        // one beam, infill 1 off
        {"IB", {"E2N"}},                        // one beam behind an infill
        {".B.B.B", {"F2N", "T2N", "E2N"}},      // three beams
        {"IB.B.B", {"T2N", "T2N", "E2N"}},      // infill before beam 1
        {".BIB", {"F2N", "E2N"}},               // two beams
        {"IBIBIB", {"T2N", "T2N", "E2N"}},
    };
    for (const Case& c : cases) {
        auto slots = slotsOf(c.layout);
        beam_group_codes("MOJ/A-F2D-1200-800", slots.data());
        std::vector<std::string> ends;
        for (int s = 1; s < BEAM_GROUP_SLOTS; s += 2)
            if (beam_slot_is_beam(slots.data(), s))
                ends.push_back(pairOf(slots[s], "E"));
        EXPECT_EQ(ends, c.ends) << c.layout;
    }
}

TEST(BeamGroupRows, SingleBeamCodeFromTheTemplate)
{
    auto slots = slotsOf(".B");
    EXPECT_EQ(+slots[1].blb, 1200);
    EXPECT_EQ(+slots[1].blc, 800);
    EXPECT_EQ(pairOf(slots[1], "C"), "800");
    beam_group_codes("MOJ/A-F2D-1200-800", slots.data());
    // The end part F2D of the template is replaced by S2N for a beam alone, while the lengths come
    // from the row.
    EXPECT_STREQ(slots[1].coolcode, "MOJ/A-S2N-1200-800");
    EXPECT_STREQ(slots[1].heatcode, slots[1].coolcode);
    // An infill unit keeps no coil length.
    dsg_devicetype infill{};
    beam_row_code_set(&infill, "WIZ/Q-200");
    beam_row_set_length(&infill, 600);
    EXPECT_EQ(+infill.blb, 600);
    EXPECT_EQ(+infill.blc, 0);
    EXPECT_EQ(pairOf(infill, "C"), "");
    // A template without a product id leaves the row as it was.
    EXPECT_EQ(beam_row_code("/A", &slots[1]), -1);
    EXPECT_STREQ(slots[1].coolcode, "MOJ/A-S2N-1200-800");
}

TEST(BeamGroupRows, SerialBeamsComeInRuns)
{
    struct Case {
        const char* layout;
        const char* tc;
        int expected;
    } const cases[] = {
        {".B", "G", -1},      {".B.B", "GC", -1}, {".B.B", "CG", -1}, {".B.B", "GG", 0},
        {".B.B", "IG", 0},    {".B.B.B", "GCG", -1}, {".B.B.B", "CGI", 0}, {".B.B.B", "HCC", 0},
    };
    for (const Case& c : cases) {
        auto slots = slotsOf(c.layout, c.tc);
        EXPECT_EQ(beam_group_serial_check(slots.data()), c.expected) << c.layout << " " << c.tc;
    }
}

TEST(BeamGroupRows, SerialRunTakesTheFirstWaterFlow)
{
    auto slots = slotsOf(".B.B.B", "GGC");
    for (int s : {1, 3, 5})
        beam_row_put(&slots[s], 1, BEAM_WATER_FLOW, 0.01f * s);
    beam_group_serial_water_flow(slots.data(), 1);
    EXPECT_FLOAT_EQ(+slots[3].bq6, 0.01f);
    EXPECT_FLOAT_EQ(+slots[5].bq6, 0.05f);
    EXPECT_FLOAT_EQ(+slots[3].bq2, 0.0f); // the other case is not touched
}

TEST(BeamGroupRows, ControlsFindTheirColumn)
{
    // The edges count here: 132 lies among the ids of slots 0 and 1 but belongs to neither, 227 is
    // still in beam 3's column and 228 is past it.
    struct Case {
        int id, slot;
    } const cases[] = {{130, 0}, {131, 0}, {133, 1}, {156, 1}, {163, 3}, {187, 3}, {193, 5}, {227, 5},
                       {132, -1}, {300, -1}, {228, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(beam_group_slot_of_control(c.id), c.slot) << c.id;
}

TEST(BeamGroupRows, BlockRowsIntoSlotsAndBack)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    auto rowOf = [](const char* code) {
        dsg_devicetype r{};
        beam_row_code_set(&r, code);
        return r;
    };
    // Beams placed while the next slot is an infill slot skip it.
    const char* codes[] = {"WIZ/Q-200", "MOJ/A-E2N", "MOJ/A-T2N", "WIZ/Q-300", "MOJ/A-E2N"};
    for (int i = 0; i < 5; ++i)
        block->beamrows[i] = rowOf(codes[i]);
    block->nmodulerows = 5;
    // Not initialised on purpose of the check: the empty codes expected in slots 2 and 6 have to
    // be written by beam_group_place_rows.
    dsg_devicetype slots[BEAM_GROUP_SLOTS];
    EXPECT_EQ(beam_group_place_rows(block.get(), slots), 5);
    const char* expected[BEAM_GROUP_SLOTS] = {"WIZ/Q-200", "MOJ/A-E2N", "", "MOJ/A-T2N", "WIZ/Q-300", "MOJ/A-E2N", ""};
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s)
        EXPECT_STREQ(slots[s].coolcode, expected[s]) << s;
    // Stored and read again: the same slots, places numbered from 1.
    auto stored = std::make_unique<ombr_methoddatatype>(*block);
    // Storing packs the rows and drops the empty slots, so slot 3 becomes row 2 with place 3.
    // Reading them again must open the gap at slot 2 once more.
    beam_group_store_rows(slots, stored.get());
    ASSERT_EQ(+stored->nmodulerows, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(stored->beamrows[i].coolcode, codes[i]);
        EXPECT_EQ(+stored->beamrows[i].bld, i + 1);
    }
    dsg_devicetype again[BEAM_GROUP_SLOTS];
    beam_group_place_rows(stored.get(), again);
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s)
        EXPECT_STREQ(again[s].coolcode, expected[s]) << s;
}

TEST(BeamGroupRows, TooManyRowsStopAtTheLastSlot)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    for (int i = 0; i < OMBR_BEAM_ROWS; ++i)
        beam_row_code_set(&block->beamrows[i], "MOJ/A");
    // With beams alone, the rows go to slots 1, 3 and 5; a fourth finds no beam slot left, so
    // placing ends with 3 and the count of 12 does not lead past the block's rows.
    block->nmodulerows = 12; // more than the block holds
    dsg_devicetype slots[BEAM_GROUP_SLOTS];
    EXPECT_EQ(beam_group_place_rows(block.get(), slots), 3);
    for (int s = 0; s < BEAM_GROUP_SLOTS; ++s)
        EXPECT_EQ(slots[s].coolcode[0] != '\0', s == 1 || s == 3 || s == 5) << s;
    // A negative count places nothing, the same as an empty block.
    block->nmodulerows = -3;
    EXPECT_EQ(beam_group_place_rows(block.get(), slots), 0);
}
