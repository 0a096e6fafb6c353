/*
 * Checks the layout calculations for devices in a room: grid counts and spacing, installation
 * heights, row and column offsets, wall clearances, panel groups and the text form of a layout.
 * Most calls take a dsg_layouttype and room dimensions in metres, while offsets and clearances are
 * in millimetres. Further input comes from globals, namely dsg_st for the product,
 * dsg_layoutinputs for dimensions and search-code data, and the dialog hooks, so several tests
 * change these between calls and depend on the order of their steps. The fixture resets them
 * together with the layout caches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>

#include "designdata/qa_designdata.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_prepare.h"
#include "tavqtd_test_support.h"
#include "views/layout_place.h"
#include "dsg_test_packed.h"
#include "dsg_test_placements.h"

namespace {

using dsgdlgtest::at;
using dsgdlgtest::copied;
using PlaceList = dsgdlgtest::Placements;

// CLR: both clearances from attribute 1114; ONE: the blow clearance only.
constexpr char kClearances[] = R"(
[NEJ CLR-*]
1114 = 250, 400
[NEJ ONE-*]
1114 = 500
)";

// The base SetUp comes first because handle() then supplies the database built from kClearances.
// The caches are cleared on both sides of a test so that nothing remembered for one product code
// reaches the next test; the offsets test depends on such a remembered code.
class DsgLayout : public qtdtest::TableTest<kClearances> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kClearances>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        std::strcpy(dsg_st.tdclass, "MEZ");
        dsg_layoutinputs_clear();
        dsg_dlgcore_hooks_reset();
        layout_caches_clear();
    }
    void TearDown() override
    {
        layout_caches_clear();
        dsg_dlgcore_hooks_reset();
        dsg_layoutinputs_clear();
        dsg_state_release(&dsg_st);
    }
};

// Dimensions in metres; the remaining fields are zero.
dsg_roomdatatype roomOf(float length, float width, float height)
{
    dsg_roomdatatype r{};
    r.rle = length;
    r.rwi = width;
    r.rhe = height;
    return r;
}

// Hook that reports a single-device layout, which makes the device count ignore rows and columns.
int singleLayout()
{
    return 1;
}

} // namespace

// The upper counts agree with 1.2 m per device: 7.2 / 1.2 = 6 columns and 3.6 / 1.2 = 3 rows. A 30
// m side would give 25 and is capped at 20, and a 0.5 m side still gives 1. Category 31 holds the
// columns at one and category 32 the rows. Patterns 607 and 608 need exactly two columns or two
// rows, so there the lower count rises to 2 as well.
TEST_F(DsgLayout, GridCountsOfTheRoom)
{
    dsg_st.kind = 1;
    struct Case {
        float length, width;
        const char* code;
        const char* accessory;
        int16_t pattern, category;
        int16_t lowColumns, lowRows, highColumns, highRows;
    } cases[] = {
        {7.2f, 3.6f, "ABC-1", "", 603, 40, 1, 1, 6, 3},
        {30.0f, 30.0f, "ABC-1", "", 603, 40, 1, 1, 20, 20},
        {0.5f, 0.5f, "ABC-1", "", 603, 40, 1, 1, 1, 1},
        {7.2f, 3.6f, "YUN-1", "ZEV-125", 603, 40, 1, 1, 1, 1},
        {7.2f, 3.6f, "YUN-1", "", 603, 40, 1, 1, 6, 3},
        {7.2f, 3.6f, "ABC-1", "", 603, 31, 1, 1, 1, 3},
        {7.2f, 3.6f, "ABC-1", "", 604, 32, 1, 1, 6, 1},
        {7.2f, 3.6f, "ABC-1", "", 607, 40, 2, 1, 2, 3},
        {7.2f, 3.6f, "ABC-1", "", 608, 40, 1, 2, 6, 2},
    };
    for (const auto& c : cases) {
        const dsg_roomdatatype room = roomOf(c.length, c.width, 2.7f);
        int16_t lc = 0, lr = 0, hc = 0, hr = 0;
        EXPECT_EQ(layout_grid_counts(&room, c.code, c.accessory, c.pattern, c.category, &lc, &lr, &hc, &hr), 0);
        EXPECT_EQ(lc, c.lowColumns) << c.length << " " << c.code << " " << c.pattern;
        EXPECT_EQ(lr, c.lowRows) << c.length << " " << c.code << " " << c.pattern;
        EXPECT_EQ(hc, c.highColumns) << c.length << " " << c.code << " " << c.pattern;
        EXPECT_EQ(hr, c.highRows) << c.length << " " << c.code << " " << c.pattern;
    }
}

TEST_F(DsgLayout, SpacingTakesThePlanDimensionsExceptForDiffusers)
{
    const dsg_roomdatatype room = roomOf(8.0f, 4.0f, 2.7f);
    dsg_st.symbol_size[0] = 2.0f; // along
    dsg_st.symbol_size[1] = 0.3f; // across: raised to two 300 mm clearances
    float sx = 0, sy = 0;
    dsg_st.kind = 1;
    layout_device_spacing(603, 40, &room, &sx, &sy);
    // The trial placement blows along x, which swaps the two.
    EXPECT_FLOAT_EQ(sx, 0.6f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    // The symbol sizes are unchanged; the kind alone makes the spacing ignore them and use 1.2 m
    // both ways.
    dsg_st.kind = 3;
    layout_device_spacing(603, 40, &room, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.2f);
    EXPECT_FLOAT_EQ(sy, 1.2f);
}

TEST_F(DsgLayout, CategoryCountsAndCategoriesWithoutCounting)
{
    const dsg_roomdatatype room = roomOf(6.0f, 4.5f, 2.7f);
    int16_t lc = 0, lr = 0, hc = 0, hr = 0;
    EXPECT_EQ(layout_category_counts(&room, 115, 10, &lc, &lr, &hc, &hr), 0);
    EXPECT_EQ(hc, 2);
    EXPECT_EQ(hr, 3);
    const dsg_roomdatatype hall = roomOf(60.0f, 45.0f, 2.7f);
    // A 60 m by 45 m hall runs into the limit of 20 in both directions.
    EXPECT_EQ(layout_category_counts(&hall, 703, 81, &lc, &lr, &hc, &hr), 0);
    EXPECT_EQ(hc, 20);
    EXPECT_EQ(hr, 20);
    EXPECT_EQ(layout_category_counts(&room, 603, 11, &lc, &lr, &hc, &hr), -1);
    // A refusal still sets the outputs. The upper counts held 20 from the call before, and a sum
    // of 4 means that all four fell back to 1.
    EXPECT_EQ(lc + lr + hc + hr, 4);
    // This refusal comes from the room: category 81 was accepted in the large hall, but 1.2 m is
    // too short for it.
    const dsg_roomdatatype small = roomOf(1.2f, 4.5f, 2.7f);
    EXPECT_EQ(layout_category_counts(&small, 703, 81, &lc, &lr, &hc, &hr), -1);
    EXPECT_EQ(lc + lr + hc + hr, 4);
}

// Patterns 611 and 612 agree with staggered rows, where every second row has one device fewer: 3
// rows of 4 give 4 + 3 + 4 = 11, and 4 rows of 2 give 2 + 1 + 2 + 1 = 6. A row never drops to
// zero, so 2 rows of 1 still give 2. Pattern 413 gives 3 despite its 5 x 5 grid, and 405 gives 2
// for 1 x 1. The count is also stored in nsupply.
TEST_F(DsgLayout, DeviceCounts)
{
    struct Case {
        int16_t pattern, rows, columns, devices;
    } cases[] = {
        {611, 3, 4, 11}, {611, 1, 4, 4}, {612, 4, 2, 6}, {612, 2, 1, 2}, {413, 5, 5, 3}, {405, 1, 1, 2},
        {415, 2, 2, 4},  {603, 3, 4, 12},
    };
    for (const auto& c : cases) {
        dsg_layouttype layout{};
        layout.iln = c.pattern;
        layout.inr = c.rows;
        layout.inc = c.columns;
        EXPECT_EQ(layout_count_devices(&layout), c.devices) << c.pattern << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(copied(layout.nsupply), c.devices);
    }
    dsg_layouttype single{};
    single.iln = 603;
    single.inr = single.inc = 4;
    // The hook overrides the grid, which would otherwise give 4 x 4 = 16.
    dsg_dlgcore_hooks.is_layout_single = singleLayout;
    EXPECT_EQ(layout_count_devices(&single), 1);
}

TEST_F(DsgLayout, PanelsCountTheirKinds)
{
    dsg_st.kind = 6;
    dsg_st.panel_value = 0.2f;
    dsg_layouttype layout{};
    layout.iln = 120;
    layout.inr = 2;
    layout.inc = 3;
    // Kind 0 counts as supply, 1 as exhaust and 2 as plain. The grid has 2 x 3 = 6 places, so the
    // last two entries lie beyond it and must not be counted: the first six hold three, two and
    // one of the kinds.
    const int16_t kinds[] = {0, 1, 2, 0, 1, 0, 2, 2};
    std::memcpy(layout.it, kinds, sizeof kinds);
    EXPECT_EQ(layout_count_devices(&layout), 6);
    EXPECT_EQ(copied(layout.nsupply), 3);
    EXPECT_EQ(copied(layout.nexhaust), 2);
    EXPECT_EQ(copied(layout.nplain), 1);
}

// The steps build on each other: layout, dsg_layoutinputs and the class keep what earlier steps
// set, so moving a step changes the results after it.
TEST_F(DsgLayout, InstallationHeights)
{
    dsg_layoutinputs.dim_a = 600;
    dsg_layoutinputs.dim_b = 300;
    dsg_layouttype layout{};
    layout.iln = 603;
    layout.inr = layout.inc = 1;
    EXPECT_FLOAT_EQ(layout_install_height_default(&layout, 82, 5.0f, 3.0f, 2.7f), 0.2f);
    EXPECT_FLOAT_EQ(layout_install_height_default(&layout, 60, 5.0f, 3.0f, 2.7f), 2.5f);
    EXPECT_FLOAT_EQ(layout_install_height_default(&layout, 84, 5.0f, 3.0f, 2.7f), 0.0f);
    EXPECT_FLOAT_EQ(layout_install_height_default(&layout, 40, 5.0f, 3.0f, 3.0f), 2.4f);
    // Category 40: 0.9 m free on both sides of a device blowing along the
    // room (pattern 602, at the room centre) in a 5 m room (k = 0.15), not
    // in a 1.6 m room (k = 0.3); the wall row of 603 stands at the far wall.
    EXPECT_EQ(layout_fit_check(&layout, 5.0f, 3.0f), 0);
    layout.iln = 602;
    EXPECT_EQ(layout_fit_check(&layout, 5.0f, 3.0f), 1);
    // The maximum agrees with the room height less dim_b less k times dim_a, in metres: 3.0 - 0.3
    // - 0.15 x 0.6 = 2.61. In the 1.6 m room k is 0.3, which gives 3.0 - 0.3 - 0.18 = 2.52. That
    // room fails the fit because its centre is 0.8 m from either end, less than the 0.9 m needed.
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 40, 5.0f, 3.0f, 3.0f), 2.61f);
    EXPECT_EQ(layout_fit_check(&layout, 1.6f, 3.0f), 0);
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 40, 1.6f, 3.0f, 3.0f), 2.52f);
    // Category 41: H - 0.1 while the device is lower than the ceiling.
    layout.status = 1;
    layout.iih = 2.7f;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 41, 5.0f, 3.0f, 2.7f), 2.7f);
    layout.iih = 2.5f;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 41, 5.0f, 3.0f, 2.7f), 2.6f);
    // Search-code data: offsets and flags.
    dsg_layoutinputs.sc_read = 1;
    dsg_layoutinputs.sc_flags = 0x02;
    // With flag 0x02 the offset is taken off the room height, 2.7 - 0.35 = 2.35. An offset of zero
    // counts as not given, and 0.1 m is used instead, giving 2.6.
    dsg_layoutinputs.height_offset = 0.35f;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 10, 5.0f, 3.0f, 2.7f), 2.35f);
    dsg_layoutinputs.height_offset = 0.0f;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 10, 5.0f, 3.0f, 2.7f), 2.6f);
    dsg_layoutinputs.sc_flags = 0x10;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 83, 5.0f, 3.0f, 2.7f), 0.5f);
    dsg_layoutinputs.sc_flags = 0x04;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 60, 5.0f, 3.0f, 2.7f), 2.5f);
    // The class alone lifts the limit from 2.5 to the full room height.
    std::strcpy(dsg_st.tdclass, "WUN");
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 60, 5.0f, 3.0f, 2.7f), 2.7f);
    // An explicit upper offset takes precedence over the class rule: 2.7 - 0.4 = 2.3. Setting cfi
    // then overrides that offset too and gives back the full 2.7.
    dsg_layoutinputs.sc_has_high = 1;
    dsg_layoutinputs.sc_high_offset = 0.4f;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 60, 5.0f, 3.0f, 2.7f), 2.3f);
    layout.cfi = 1;
    EXPECT_FLOAT_EQ(layout_install_height_max(&layout, 60, 5.0f, 3.0f, 2.7f), 2.7f);

    EXPECT_FLOAT_EQ(layout_install_height_min(32, 1.4f), 0.5f);
    EXPECT_FLOAT_EQ(layout_install_height_min(32, 2.7f), 1.5f);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, 2.7f), 0.0f);
    // The lower offset is also measured down from the ceiling, 2.7 - 1.0 = 1.7, and replaces the
    // minimum of 0 for category 60.
    dsg_layoutinputs.sc_has_low = 1;
    dsg_layoutinputs.sc_low_offset = 1.0f;
    EXPECT_FLOAT_EQ(layout_install_height_min(60, 2.7f), 1.7f);
}

// A height is invalid outside the limits for its category. With flag 0x02 category 10 may go up to
// 2.6, so 2.65 is refused, and category 32 needs 1.5, so 1.2 is too low while 1.6 passes. Height 0
// in category 70 is accepted when cfi is set.
TEST_F(DsgLayout, InstallationHeightResets)
{
    dsg_layouttype layout{};
    layout.iln = 603;
    struct Case {
        int16_t category;
        int16_t flags;
        int16_t free;
        float height;
        int invalid;
    } cases[] = {
        {60, 0, 0, 2.5f, 0},    {60, 0, 0, 2.8f, 1},  {70, 0, 0, 0.0f, 1},  {70, 0, 1, 0.0f, 0},
        {10, 0, 0, 2.7f, 1},    {10, 0x02, 0, 2.6f, 0}, {10, 0x02, 0, 2.65f, 1}, {32, 0x02, 0, 1.2f, 1},
        {32, 0x02, 0, 1.6f, 0},
    };
    for (const auto& c : cases) {
        dsg_layoutinputs.sc_read = 1;
        dsg_layoutinputs.sc_flags = c.flags;
        layout.cfi = c.free;
        layout.iih = c.height;
        EXPECT_EQ(layout_install_height_invalid(&layout, c.category, 5.0f, 3.0f, 2.7f), c.invalid)
            << c.category << " " << c.height;
    }
}

TEST_F(DsgLayout, InitForACategory)
{
    dsg_layouttype layout{};
    // Leftovers from an earlier layout; the initialisation must clear them, or old offsets and
    // panel kinds would carry over into the new one.
    layout.ir[3] = 40;
    layout.it[5] = 1;
    layout_init(&layout, 6.0f, 4.0f, 2.7f, 90);
    EXPECT_EQ(copied(layout.status), 1);
    EXPECT_EQ(copied(layout.iln), 201);
    EXPECT_EQ(copied(layout.inr), 1);
    EXPECT_EQ(copied(layout.inc), 1);
    EXPECT_EQ(copied(layout.nsupply), 1);
    EXPECT_EQ(copied(layout.ivl), 1);
    EXPECT_EQ(copied(layout.ir[3]), 0);
    EXPECT_EQ(copied(layout.it[5]), 0);

    dsg_dlgcore_hooks.is_layout_single = singleLayout;
    // The same layout is initialised again, so the values left by category 90 must give way to
    // those of category 101. It gets two columns although the hook reports a single layout.
    layout_init(&layout, 6.0f, 4.0f, 2.7f, 101);
    EXPECT_EQ(copied(layout.iln), 120);
    EXPECT_EQ(copied(layout.inc), 2);
    EXPECT_EQ(copied(layout.inr), 1);
}

TEST_F(DsgLayout, VelocityLevelBelowZeroSurvivesOnlyForCategories81To84)
{
    dsg_st.kind = 3;
    const dsg_roomdatatype room = roomOf(6.0f, 4.5f, 2.7f);
    for (int16_t category : {60, 70, 81, 82, 83, 84, 90}) {
        dsg_layouttype layout{};
        layout_init(&layout, room.rle, room.rwi, room.rhe, category);
        // Set after the initialisation, which itself puts the level at 1. The update then has to
        // restore 1 outside categories 81 to 84 and leave -1 alone within them.
        layout.ivl = -1;
        layout_update(&layout, &room, category);
        EXPECT_EQ(copied(layout.ivl), category >= 81 && category <= 84 ? -1 : 1) << category;
    }
}

TEST_F(DsgLayout, UpdateKeepsAnAllowedPatternAndReplacesAnotherOne)
{
    dsg_st.kind = 3;
    const dsg_roomdatatype room = roomOf(6.0f, 4.5f, 2.7f);
    dsg_layouttype layout{};
    layout_init(&layout, room.rle, room.rwi, room.rhe, 60);
    // Three columns and two rows fit at 1.5 m, where the room has space for 6 / 1.5 = 4 and 4.5 /
    // 1.5 = 3. Pattern, counts and offsets therefore stay, but cfi, ias and ivf are still brought
    // back to values allowed for this category.
    layout.iln = 304;
    layout.inc = 3;
    layout.inr = 2;
    layout.ir[0] = 200;
    layout.cfi = 1;
    layout.ias = 300.0f;
    layout.ivf = 3;
    layout_update(&layout, &room, 60);
    EXPECT_EQ(copied(layout.iln), 304);
    EXPECT_EQ(copied(layout.inc), 3);
    EXPECT_EQ(copied(layout.ir[0]), 200);
    EXPECT_EQ(copied(layout.cfi), 0);
    EXPECT_EQ(copied(layout.ias), 0.0f);
    EXPECT_EQ(copied(layout.ivf), 2);
    // Five columns do not fit a 6 m room at 1.5 m: first pattern, 1 x 1.
    layout.inc = 5;
    layout_update(&layout, &room, 60);
    EXPECT_EQ(copied(layout.iln), 301);
    EXPECT_EQ(copied(layout.inc), 1);
    EXPECT_EQ(copied(layout.inr), 1);
    EXPECT_EQ(copied(layout.ir[0]), 0);
}

TEST_F(DsgLayout, OffsetsAreClearedOnlyAfterAProductChange)
{
    // Two rows across a 3 m room blowing along x: rows keep 300 mm from the walls.
    PlaceList list{at(2.5, 0.75, 3), at(2.5, 2.25, 3)};
    dsg_layouttype layout{};
    layout.inr = 2;
    layout.inc = 1;
    std::strcpy(dsg_st.code, "ABC-1");
    layout.ir[0] = 100;
    EXPECT_EQ(layout_offsets_check(&layout, 5.0f, 3.0f, 10, list.get()), 0);
    // This refresh also makes ABC-1 the remembered product. The next one therefore sees no change
    // and keeps even the failing offset -650; once the code becomes ABC-2, the same offset is
    // cleared.
    layout_offsets_refresh(&layout, 5.0f, 3.0f, 10, list.get());
    EXPECT_EQ(copied(layout.ir[0]), 100);
    // The first row 100 mm from the wall.
    layout.ir[0] = -650;
    EXPECT_EQ(layout_offsets_check(&layout, 5.0f, 3.0f, 10, list.get()), -1);
    layout_offsets_refresh(&layout, 5.0f, 3.0f, 10, list.get());
    EXPECT_EQ(copied(layout.ir[0]), -650);
    std::strcpy(dsg_st.code, "ABC-2");
    layout_offsets_refresh(&layout, 5.0f, 3.0f, 10, list.get());
    EXPECT_EQ(copied(layout.ir[0]), 0);
    // Rows closer to each other than two clearances.
    layout.ir[1] = -1000;
    EXPECT_EQ(layout_offsets_check(&layout, 5.0f, 3.0f, 10, list.get()), -1);
}

TEST_F(DsgLayout, SortingAppliesRowAndColumnOffsets)
{
    // Given in reverse so that the order can come only from the sort, by x and then by y. The
    // offsets are in millimetres and apply to the second row and column: y goes from 2.0 to 2.1
    // and x from 3.0 to 2.8.
    PlaceList list{at(3.0, 2.0, 3), at(1.0, 2.0, 3), at(3.0, 1.0, 3), at(1.0, 1.0, 3)};
    dsg_layouttype layout{};
    layout.inr = 2;
    layout.inc = 2;
    layout.ir[1] = 100;
    layout.ic[1] = -200;
    std::strcpy(dsg_st.code, "ABC-1");
    layout_sort_rows(&layout, 5.0f, 3.0f, 10, list.get());
    const double expected[4][2] = {{1.0, 1.0}, {1.0, 2.1}, {2.8, 1.0}, {2.8, 2.1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.item(i).x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(list.item(i).y, expected[i][1], 1e-9) << i;
    }
}

// A device closer to a wall than its 300 mm clearance blocks movement along that axis: 0.25 m from
// the end wall fixes the columns, and 3.0 - 2.8 = 0.2 m from the side wall fixes the rows.
// Category 40 stays movable both ways at the same spot, and panel layout kind 3 with category 70
// allows neither.
TEST_F(DsgLayout, MovableRowsAndColumns)
{
    dsg_layouttype layout{};
    layout.inr = layout.inc = 1;
    int32_t rows = -1, columns = -1;
    PlaceList nearWallX{at(0.25, 1.5, 3)};
    layout_movable_flags(&layout, nearWallX.get(), 5.0f, 3.0f, 10, &rows, &columns);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 1);
    PlaceList nearWallY{at(2.5, 2.8, 3)};
    layout_movable_flags(&layout, nearWallY.get(), 5.0f, 3.0f, 10, &rows, &columns);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 0);
    layout_movable_flags(&layout, nearWallY.get(), 5.0f, 3.0f, 40, &rows, &columns);
    EXPECT_EQ(rows + columns, 2);
    dsg_layoutinputs.panel_layout_kind = 3;
    layout_movable_flags(&layout, nearWallX.get(), 5.0f, 3.0f, 70, &rows, &columns);
    EXPECT_EQ(rows + columns, 0);
}

TEST_F(DsgLayout, WallClearances)
{
    // Odd dimensions show that halves round up: 601 / 2 gives 301 for the blow side of category
    // 40, and 299 / 2 gives 150 for the side clearance. Where attribute 1114 supplies a value it
    // replaces the computed one, so ONE-1 takes 500 for the blow side but keeps 150 at the side.
    dsg_layoutinputs.dim_a = 601;
    dsg_layoutinputs.module_b2 = 299;
    struct Case {
        const char* cls;
        const char* code;
        int16_t category;
        int16_t blow, side;
    } cases[] = {
        {"MEZ", "XYZ-1", 10, 300, 300}, // no technical records
        {"MEZ", "XYZ-1", 60, 0, 300},
        {"MEZ", "XYZ-1", 40, 301, 150},
        {"NEJ", "XYZ-1", 10, 300, 150},
        {"NEJ", "CLR-1", 10, 250, 400},
        {"NEJ", "ONE-1", 60, 500, 150},
    };
    for (const auto& c : cases) {
        std::strcpy(dsg_st.tdclass, c.cls);
        std::strcpy(dsg_st.code, c.code);
        int16_t b = 0, s = 0;
        layout_wall_clearances(c.category, &b, &s);
        EXPECT_EQ(b, c.blow) << c.cls << " " << c.code << " " << c.category;
        EXPECT_EQ(s, c.side) << c.cls << " " << c.code << " " << c.category;
    }
    // The class is still NEJ from the last case, so CLR-1 finds its 250 and 400. Directions 3 and
    // 9 run along x, 6 and 12 along y; axis 0 is x and axis 1 is y. The blow clearance applies on
    // the axis of the direction and the side clearance across it. An empty list has no direction
    // and gives 300.
    std::strcpy(dsg_st.code, "CLR-1");
    EXPECT_EQ(layout_clearance_by_direction(10, 3, 0), 250);
    EXPECT_EQ(layout_clearance_by_direction(10, 3, 1), 400);
    EXPECT_EQ(layout_clearance_by_direction(10, 6, 0), 400);
    EXPECT_EQ(layout_clearance_by_direction(10, 12, 1), 250);
    PlaceList none{};
    EXPECT_EQ(layout_wall_clearance(10, none.get(), 1), 300);
    PlaceList along{at(1.0, 1.0, 9)};
    EXPECT_EQ(layout_wall_clearance(10, along.get(), 1), 400);
    float values[2];
    EXPECT_EQ(layout_clearance_attribute("CLR-1", "NEJ", values), 2);
    EXPECT_FLOAT_EQ(values[1], 400.0f);
}

TEST_F(DsgLayout, NeighbourDistanceAndRowLength)
{
    // Two columns of two devices, sorted by x, then y (G = 2 rows).
    PlaceList list{at(1.0, 1.0, 3), at(1.0, 2.0, 3), at(4.0, 1.0, 3), at(4.0, 2.0, 3)};
    // g is the row and h the column, while d steps along y for 1 and along x for 2, with the sign
    // giving the way. Where no neighbour follows, the distance runs to the wall: row 0, column 1
    // stands at x = 4.0, so d = 2 gives 5.0 - 4.0 = 1.0. Column 5 does not exist and gives -1.
    struct Case {
        int16_t g, h, d;
        double distance;
    } cases[] = {
        {0, 0, -2, 1.0}, {0, 0, 2, 3.0}, {0, 1, 2, 1.0}, {0, 0, -1, 1.0},
        {1, 0, -1, 1.0}, {1, 0, 1, 1.0}, {0, 0, 1, 1.0}, {0, 5, 2, -1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(layout_neighbour_distance(list.get(), 5.0f, 3.0f, 2, 2, c.g, c.h, c.d), c.distance)
            << c.g << " " << c.h << " " << c.d;

    // Four placements are no pair and give 0. For two, the length is their distance, here sqrt(3 x
    // 3 + 4 x 4) = 5, and the list shrinks to one placement at the midpoint, so the call changes
    // its input.
    EXPECT_EQ(layout_row_length(list.get()), 0.0);
    PlaceList pair{at(1.0, 1.0, 3), at(4.0, 5.0, 3)};
    EXPECT_DOUBLE_EQ(layout_row_length(pair.get()), 5.0);
    ASSERT_EQ(pair.get()->count, 1);
    EXPECT_DOUBLE_EQ(pair.item(0).x, 2.5);
    EXPECT_DOUBLE_EQ(pair.item(0).y, 3.0);
}

TEST_F(DsgLayout, PanelGroupsFromTheCode)
{
    dsg_st.kind = 6;
    dsg_st.panel_value = 0.0f; // single-type panels: every panel is kind 2
    dsg_layouttype layout{};
    layout_set_panel_kinds(&layout);
    EXPECT_EQ(copied(layout.it[49]), 2);
    // Matches the 5 + 2 panels of the code. ig holds the group and ij the place within it, so ij
    // starts again at 0 with panel 5.
    layout.nsupply = 7;
    ASSERT_EQ(layout_panel_groups("5-2", &layout), 0);
    const int16_t groups[] = {0, 0, 0, 0, 0, 1, 1};
    const int16_t indexes[] = {0, 1, 2, 3, 4, 0, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(copied(layout.ig[i]), groups[i]) << i;
        EXPECT_EQ(copied(layout.ij[i]), indexes[i]) << i;
    }
    dsg_layouttype big{};
    layout_set_panel_kinds(&big);
    // 30 + 21 = 51 panels are refused, while 30 + 20 = 50 are accepted. The unreadable middle
    // field adds no panels but uses up group 1, so panel 30 opens group 2.
    EXPECT_EQ(layout_panel_groups("30-21", &big), -1);
    EXPECT_EQ(layout_panel_groups("30-x-20", &big), 0);
    EXPECT_EQ(copied(big.ig[30]), 2); // the unreadable field keeps its place

    // Supply panels stay outside the groups, in running order.
    dsg_st.panel_value = 0.2f;
    dsg_layouttype mixed{};
    // The three panels of kind 2, at places 1, 2 and 4, form group 0 with indexes 0 to 2. The
    // other two get group -1 and are numbered 0 and 1 by themselves.
    const int16_t kinds[] = {0, 2, 2, 1, 2};
    std::memcpy(mixed.it, kinds, sizeof kinds);
    mixed.nsupply = 1;
    mixed.nexhaust = 1;
    mixed.nplain = 3;
    ASSERT_EQ(layout_panel_groups("3", &mixed), 0);
    EXPECT_EQ(copied(mixed.ig[0]), -1);
    EXPECT_EQ(copied(mixed.ij[0]), 0);
    EXPECT_EQ(copied(mixed.ig[3]), -1);
    EXPECT_EQ(copied(mixed.ij[3]), 1);
    EXPECT_EQ(copied(mixed.ig[4]), 0);
    EXPECT_EQ(copied(mixed.ij[4]), 2);
}

TEST_F(DsgLayout, ResetPanels)
{
    dsg_layouttype layout{};
    layout.it[0] = 1;
    layout.ig[0] = 3;
    // Kind 1 has no panels, so the stale panel kind and group are wiped whatever the code says.
    dsg_st.kind = 1;
    EXPECT_EQ(layout_reset_panels(&layout, 0, 2, "MEZ-3-2"), 0);
    EXPECT_EQ(copied(layout.it[0]), 0);
    EXPECT_EQ(copied(layout.ig[0]), 0);

    dsg_st.kind = 6;
    dsg_st.panel_value = 0.0f;
    // One row of five columns, matching the 3 + 2 panels of the code. The groups built by the
    // forced call are what the later unforced calls check, so these steps cannot be reordered.
    layout.iln = 120;
    layout.inr = 1;
    layout.inc = 5;
    // Forced: groups from the code's parts.
    EXPECT_EQ(layout_reset_panels(&layout, 1, 0, "3-2"), 0);
    EXPECT_EQ(copied(layout.ig[0]), 0);
    EXPECT_EQ(copied(layout.ig[3]), 1);
    EXPECT_EQ(copied(layout.ij[4]), 1);
    // Consistent groups: single-type panels are all supply panels.
    EXPECT_EQ(layout_reset_panels(&layout, 0, 2, "3-2"), 0);
    EXPECT_EQ(copied(layout.nsupply), 5);
    EXPECT_EQ(copied(layout.nplain), 0);
    // Two-type panels with consistent groups keep them and give the count.
    dsg_st.panel_value = 0.2f;
    EXPECT_EQ(layout_reset_panels(&layout, 0, 2, "3-2"), 2);
    EXPECT_EQ(copied(layout.nplain), 5);
    // A group that lacks an index is rebuilt.
    layout.ij[4] = 7;
    EXPECT_EQ(layout_reset_panels(&layout, 0, 2, "3-2"), -1);
}

TEST_F(DsgLayout, DesignDataTextRoundTripOfEveryKey)
{
    dsg_layouttype layout{};
    layout.imp = 1;
    layout.iih = 2.45f;
    layout.ias = 320.0f;
    layout.inr = 3;
    layout.inc = 4;
    // The three panel counts add up to ten, the number of entries filled in it, ig and ij below.
    // The -1 in ivl and ig and the negative column offsets check that signs survive the text.
    layout.nsupply = 5;
    layout.nexhaust = 2;
    layout.nplain = 3;
    layout.iln = 603;
    layout.ivp = 2;
    layout.ivl = -1;
    layout.ivf = 1;
    for (int i = 0; i <= 3; ++i)
        layout.ir[i] = static_cast<int16_t>(100 * (i + 1));
    for (int i = 0; i <= 4; ++i)
        layout.ic[i] = static_cast<int16_t>(-50 * (i + 1));
    for (int i = 0; i < 10; ++i) {
        layout.it[i] = static_cast<int16_t>(i % 3);
        layout.ig[i] = static_cast<int16_t>(i < 2 ? -1 : i / 4);
        layout.ij[i] = static_cast<int16_t>(i % 4);
    }
    layout.cfi = 1;
    layout.cvl = 1200.0f;
    char text[4000];
    ASSERT_EQ(qa_varbuf_write_installation(&layout, text, sizeof text), 0) << text;
    for (const char* key : {"IR0=", "IR3=", "IC4=", "IT1=", "IG0=", "IJ9="})
        EXPECT_NE(std::strstr(text, key), nullptr) << key << " in " << text;
    dsg_layouttype read;
    // A pattern of non-zero bytes makes a field the reader forgets stand out. The array
    // comparisons below cover the full arrays, so the reader must also zero the entries past the
    // ten that were filled.
    std::memset(&read, 0x5A, sizeof read);
    ASSERT_EQ(qa_varbuf_read_installation(&read, text), 1) << text;
    EXPECT_EQ(copied(read.status), 3);
    EXPECT_EQ(copied(read.imp), copied(layout.imp));
    EXPECT_FLOAT_EQ(copied(read.iih), copied(layout.iih));
    EXPECT_FLOAT_EQ(copied(read.ias), copied(layout.ias));
    EXPECT_EQ(copied(read.inr), copied(layout.inr));
    EXPECT_EQ(copied(read.inc), copied(layout.inc));
    EXPECT_EQ(copied(read.nsupply), copied(layout.nsupply));
    EXPECT_EQ(copied(read.nexhaust), copied(layout.nexhaust));
    EXPECT_EQ(copied(read.nplain), copied(layout.nplain));
    EXPECT_EQ(copied(read.iln), copied(layout.iln));
    EXPECT_EQ(copied(read.ivp), copied(layout.ivp));
    EXPECT_EQ(copied(read.ivl), copied(layout.ivl));
    EXPECT_EQ(copied(read.ivf), copied(layout.ivf));
    EXPECT_EQ(std::memcmp(read.ir, layout.ir, sizeof layout.ir), 0);
    EXPECT_EQ(std::memcmp(read.ic, layout.ic, sizeof layout.ic), 0);
    EXPECT_EQ(std::memcmp(read.it, layout.it, sizeof layout.it), 0);
    EXPECT_EQ(std::memcmp(read.ig, layout.ig, sizeof layout.ig), 0);
    EXPECT_EQ(std::memcmp(read.ij, layout.ij, sizeof layout.ij), 0);
    EXPECT_EQ(copied(read.cfi), copied(layout.cfi));
    EXPECT_FLOAT_EQ(copied(read.cvl), copied(layout.cvl));
}

TEST_F(DsgLayout, LessBy005)
{
    EXPECT_EQ(dsg_less_by_005(2.7f, 2.6f), 1);
    EXPECT_EQ(dsg_less_by_005(2.7f, 2.66f), 0);
}

TEST_F(DsgLayout, CeilingAttachmentLengthBesideThePanelPattern)
{
    dsg_layouttype layout{};
    EXPECT_EQ(layout_attach_length(&layout), 0.0f);
    dsg_panelpatterntype pattern{};
    pattern.flag = 1;
    pattern.count = 7;
    // Fills the text up to its terminator, so that a length stored over any part of the pattern
    // would show up in the comparison.
    std::memset(pattern.text, '9', sizeof pattern.text - 1);
    dsg_panel_pattern_set(&layout, &pattern);
    layout_attach_length_set(&layout, 1500.0f);
    EXPECT_EQ(layout_attach_length(&layout), 1500.0f);
    const dsg_panelpatterntype kept = dsg_panel_pattern_get(&layout);
    EXPECT_EQ(std::memcmp(&kept, &pattern, sizeof pattern), 0) << "the pattern is left as it was";
    // The valid 1500 is still stored before the first of these, so an unusable length must reset
    // the value to 0 and not merely be ignored.
    for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        layout_attach_length_set(&layout, bad);
        EXPECT_EQ(layout_attach_length(&layout), 0.0f) << bad;
    }
}
