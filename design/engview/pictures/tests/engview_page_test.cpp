// The engineering-view page: header heights, the drawing handle and its
// objects, the ceiling grid, dimensions and rulers, and the ETO mark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_records.h"
#include "drawing/objects/qd_obj_find.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_room_draw.h"
#include "engview_emf_texts.h"
#include "engview_page_room.h"
#include "engview_test_state.h"
#include "entry/dsg_method.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_text.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "units/qa_units.h"

namespace {

using EngviewPage = engviewtest::DesignStateTest;

struct Line {
    uint16_t pen;
    gm_point a, b;
};

// Pairs each start node drawn with the given pen with the node after it, taken as the line's end;
// a negative pen takes lines of every pen. The loop stops one node early so that i + 1 stays
// inside the model. Lines come out in the order the model holds them, and the tests index into
// that order.
std::vector<Line> linesOf(const gm_model& m, int pen)
{
    std::vector<Line> out;
    for (int i = 0; i + 1 < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        if (n.type == GMNODE_PLINE_STARTPOINT && (pen < 0 || n.pen == pen)) {
            const gm_node& e = m.nodes[i + 1];
            out.push_back({n.pen, {n.x, n.y, n.z}, {e.x, e.y, e.z}});
        }
    }
    return out;
}

// Holds a room from room_init to room_release for the length of a test. The accessory kind decides
// about the ceiling grid: with 0 there is none. The accessory height of 2.5 m is where the grid
// lies.
struct TestRoom {
    loc_roomtype room;
    TestRoom(float length, float width, int16_t accessory)
    {
        room_init(&room);
        engviewtest::set_room_size(room, length, width);
        room.accessory_kind = accessory;
        room.accessory_height = 2.5f;
    }
    ~TestRoom() { room_release(&room); }
};

// Pairs gm_model_init with gm_model_release, so that a failed ASSERT, which returns from the test
// at once, still releases the model.
struct Model {
    gm_model m;
    Model() { gm_model_init(&m); }
    ~Model() { gm_model_release(&m); }
};

TEST_F(EngviewPage, HeaderHeightByClassCaseAndBoostMode)
{
    struct Case {
        int16_t kind, opcase, zunt, flags;
        float panel;
        int height;
    };
    // The rows bracket the rules: a beam loses 120 outside case 0 and gains 40 with the zunt
    // series, a diffuser loses 160 with layout flag 1, and a panel counts as having air at 0.06
    // but not at 0.05.
    const Case cases[] = {
        {DSG_KIND_BEAM, 0, 0, 0, 0.0f, 960},           {DSG_KIND_BEAM, 1, 0, 0, 0.0f, 840},
        {DSG_KIND_BEAM, 2, 0, 0, 0.0f, 840},           {DSG_KIND_BEAM, 0, 1, 0, 0.0f, 1000},
        {DSG_KIND_DIFFUSER_COIL, 0, 0, 0, 0.0f, 960},  {DSG_KIND_DIFFUSER, 0, 0, 0, 0.0f, 720},
        {DSG_KIND_DIFFUSER, 0, 0, 1, 0.0f, 560},       {DSG_KIND_PANEL, 0, 0, 0, 0.06f, 1000},
        {DSG_KIND_PANEL, 0, 0, 0, 0.05f, 440},         {DSG_KIND_DISPLACEMENT, 0, 0, 0, 0.0f, 520},
    };
    // Kept because the loop overwrites the flags; the last row leaves them at 0.
    const int16_t flags = dsg_st.layoutflags;
    for (const Case& c : cases) {
        dsg_st.kind = c.kind;
        dsg_st.opcase = c.opcase;
        dsg_st.zunt_series = c.zunt;
        dsg_st.layoutflags = c.flags;
        dsg_st.panel_value = c.panel;
        EXPECT_EQ(engview_header_height(), c.height) << c.kind << " " << c.opcase << " " << c.zunt;
    }
    dsg_st.layoutflags = flags;
}

// The drawing handle of a cooling beam's page.
qd_handle_type* coolingBeamHandle()
{
    // These three settings are the first row of the header height table, so the page made here has
    // a header of 960.
    dsg_st.kind = DSG_KIND_BEAM;
    dsg_st.opcase = 0;
    dsg_st.zunt_series = 0;
    return engview_qd_create(nullptr);
}

TEST_F(EngviewPage, CoolingBeamDrawingStartsBelowItsHeader)
{
    qd_handle_type* qd = coolingBeamHandle();
    ASSERT_NE(qd, nullptr);
    EXPECT_EQ(qd->viewport[0], 0);
    EXPECT_EQ(qd->viewport[1], 960);
    EXPECT_EQ(qd->viewport[2], 1500);
    // The drawing takes what the header leaves of the page: 1700 - 960 = 740.
    EXPECT_EQ(qd->viewport[3], 740);
    // Cleared first, so that the pen numbers read below can only come from engview_tools.
    std::memset(dsg_st.jetpens, 0, sizeof dsg_st.jetpens);
    engview_tools(qd);
    EXPECT_EQ(qafont_Hmm10("JET_TBT"), 25);
    EXPECT_EQ(qafont_Hmm10("JET_VER"), 20);
    // The jet dashes' pens: the three blue slots.
    for (int i = 0; i < 3; ++i) {
        const int16_t pen = dsg_st.jetpens[i];
        EXPECT_EQ(pen, 7 + i);
        ASSERT_GE(pen, 1);
        // Pen numbers count from 1 and userPens from 0: pen 7 is userPens[6]. The ASSERT before
        // this keeps a pen of 0 from reading in front of the array.
        const qd_pen& made = qd->userPens[pen - 1];
        EXPECT_EQ(RGB(made.red, made.green, made.blue), RGB(0, 0, 255));
    }

    TestRoom r(6.0f, 4.0f, 1);
    engview_draw_room_3d(qd, &r.room);
    engview_draw_room_grid(qd, &r.room);
    engview_draw_room_dims(qd, &r.room);
    engview_draw_floor_ruler(qd, &r.room);
    const struct {
        uint32_t id;
        uint16_t flags;
    } objects[] = {{ENGVIEW_OBJ_ROOM, 382}, {ENGVIEW_OBJ_DIMS, 382}, {ENGVIEW_OBJ_RULERS, 382}, {ENGVIEW_OBJ_GRID, 126}};
    // Each drawing call above must leave an object that can be found under its own id. The flags
    // are compared in their low 16 bits only; 382 and 126 differ in the single bit 256, which the
    // grid alone lacks.
    for (const auto& o : objects) {
        qd_object found{};
        ASSERT_GE(qd_object_find_by_id(qd, o.id, &found), 0) << o.id;
        EXPECT_EQ(found.flags & 0xFFFF, o.flags) << o.id;
    }
    qd_release(qd);
}

// The named fonts and pens of the data tables are made as the page needs
// them, whatever another module left under those names.
TEST_F(EngviewPage, NamedFontsAndPensOfTheTables)
{
    // All five names first get definitions that differ from the page's, so the checks below pass
    // only if engview_tools replaces an existing entry rather than keeping it.
    qafont_check("JET_TBT", "Times New Roman", "I", 40, 0, 0, 0, 0, 0);
    qafont_check("JET_TBT_B", "Times New Roman", "", 40, 0, 0, 0, 0, 0);
    qafont_check("JET_VER", "Times New Roman", "", 40, 0, 0, 0, 0, 0);
    qapen_check("JET_TB1", 0, 7, 0, 0, 0);
    qapen_check("JET_TB2", 0, 7, 0, 0, 0);
    qd_handle_type* qd = coolingBeamHandle();
    ASSERT_NE(qd, nullptr);
    engview_tools(qd);
    // The handle goes before the fonts and pens are looked up: the named entries must outlive the
    // drawing they were made for.
    qd_release(qd);
    const struct {
        const char* name;
        const char* style;
        int16_t height;
    } fonts[] = {{"JET_TBT", "", 25}, {"JET_TBT_B", "B", 25}, {"JET_VER", "", 20}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        qafont_infotype info{};
        ASSERT_EQ(qafont_get_info(f.name, &info), 0);
        EXPECT_STREQ(info.face, "Arial");
        EXPECT_STREQ(info.style, f.style);
        const int16_t height = info.height;
        EXPECT_EQ(height, f.height);
    }
    const struct {
        const char* name;
        int16_t width;
    } pens[] = {{"JET_TB1", 2}, {"JET_TB2", 4}};
    for (const auto& p : pens) {
        SCOPED_TRACE(p.name);
        qapen_infotype info{};
        ASSERT_EQ(qapen_get_info(p.name, &info), 0);
        const int16_t style = info.style, width = info.width;
        EXPECT_EQ(style, 0);
        EXPECT_EQ(width, p.width);
        EXPECT_EQ(RGB(info.red, info.green, info.blue), RGB(0, 0, 0));
    }
}

// The drawing's pens as the page's pen table gives them: slot, style,
// width (negative: pixels) and colour.
TEST_F(EngviewPage, DrawingPensOfThePageTable)
{
    // Pens sharing a look are one row; the light-blue ramp 21..24 steps by 20.
    struct PenGroup {
        std::vector<int> slots;
        int style, width;
        COLORREF colour;
    };
    const COLORREF black = RGB(0, 0, 0), blue = RGB(0, 0, 255);
    std::vector<PenGroup> groups = {
        {{1}, PS_SOLID, -2, black},
        {{2}, PS_DASH, -1, RGB(192, 192, 192)},
        {{3}, PS_SOLID, -1, RGB(152, 152, 152)},
        {{7, 8, 9}, PS_SOLID, -1, blue},
        {{10}, PS_SOLID, -1, RGB(90, 45, 0)},
        {{11}, PS_SOLID, -1, RGB(255, 0, 0)},
        {{12, 13}, PS_SOLID, -1, black},
        {{14}, PS_SOLID, -3, RGB(100, 150, 100)},
        {{20}, PS_SOLID, -1, RGB(128, 128, 255)},
    };
    for (int slot = 21; slot <= 24; ++slot) {
        // Slots 21, 22, 23 and 24 get 178, 198, 218 and 238 for red and green, with blue at 255
        // throughout.
        const int light = 178 + 20 * (slot - 21);
        groups.push_back({{slot}, PS_SOLID, -1, RGB(light, light, 255)});
    }
    qd_handle_type* qd = coolingBeamHandle();
    ASSERT_NE(qd, nullptr);
    engview_tools(qd);
    for (const PenGroup& g : groups) {
        for (const int slot : g.slots) {
            SCOPED_TRACE(slot);
            const qd_pen& made = qd->userPens[slot - 1];
            const int style = made.style;
            const float width = made.width;
            EXPECT_EQ(style, g.style);
            EXPECT_FLOAT_EQ(width, static_cast<float>(g.width));
            EXPECT_EQ(RGB(made.red, made.green, made.blue), g.colour);
        }
    }
    // The limits follow dsg_st at the time of the call, not the state the handle was made in: the
    // same handle gives a top of 960 for the beam here and 440 once the kind is changed to a panel
    // below.
    engview_qd_limits(qd);
    EXPECT_DOUBLE_EQ(qd->limits[0].x, 0.0);
    EXPECT_DOUBLE_EQ(qd->limits[0].y, 960.0);
    EXPECT_DOUBLE_EQ(qd->limits[1].x, 1500.0);
    // Under the header of a panel without air (H = 440) the limits run
    // down to y = 1700 - 440.
    dsg_st.kind = DSG_KIND_PANEL;
    dsg_st.panel_value = 0.0f;
    engview_qd_limits(qd);
    EXPECT_DOUBLE_EQ(qd->limits[0].y, 440.0);
    EXPECT_DOUBLE_EQ(qd->limits[1].y, 1260.0);
    qd_release(qd);
}

// The length of a 6 m x 4 m room (c = 6000 > 0.38 c + 2700: A = ceil(0.8 x
// int(6000 / 25)) = 192) along x = W/2 at z = -1.5 A: end ticks from +0.7 A
// to -0.7 A, the text from the midpoint 0.2 A up and 1.25 A back along the
// line, 2.5 A wide and A high, upright.
TEST_F(EngviewPage, DimensionLineTicksAndTextPlace)
{
    TestRoom r(6.0f, 4.0f, 0);
    Model dims;
    engview_room_dims_model(&r.room, ENGVIEW_EDGES_LENGTH, &dims.m);
    // In numbers, the line lies at z = -288, its ticks run from -153.6 to -422.4 and the text
    // starts at z = -249.6.
    const double a = 192.0, z = -1.5 * a;
    const auto line = linesOf(dims.m, 1);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_DOUBLE_EQ(line[0].a.x, 2000.0);
    EXPECT_DOUBLE_EQ(line[0].a.y, 3000.0);
    EXPECT_DOUBLE_EQ(line[0].b.y, -3000.0);
    EXPECT_DOUBLE_EQ(line[0].a.z, z);
    // Pen 13 draws the end ticks and pen 1 the dimension line itself, which is how the tests tell
    // them apart. The tick at the line's start comes first.
    const auto ticks = linesOf(dims.m, 13);
    ASSERT_EQ(ticks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(ticks[i].a.y, i == 0 ? 3000.0 : -3000.0);
        EXPECT_NEAR(ticks[i].a.z, z + 0.7 * a, 1e-9);
        EXPECT_NEAR(ticks[i].b.z, z - 0.7 * a, 1e-9);
    }
    int found = 0;
    // A text takes three nodes in a row: its position, its x direction and its y direction. The
    // bound of i + 2 keeps all three inside the model.
    for (int i = 0; i + 2 < dims.m.count; ++i) {
        const gm_node& pos = dims.m.nodes[i];
        if (pos.type != GMNODE_TXTLINE_POS)
            continue;
        ++found;
        const gm_node& x = dims.m.nodes[i + 1];
        const gm_node& y = dims.m.nodes[i + 2];
        EXPECT_NEAR(pos.x, 2000.0, 1e-9);
        // The line runs from y = 3000 to -3000, so its midpoint is 0 and back along it is towards
        // +y: 1.25 x 192 = 240. From there the text runs 480 towards -y and ends at -240, centred
        // on the line.
        EXPECT_NEAR(pos.y, 1.25 * a, 1e-9);
        EXPECT_NEAR(pos.z, z + 0.2 * a, 1e-9);
        EXPECT_NEAR(x.x, 0.0, 1e-9);
        EXPECT_NEAR(x.y, -2.5 * a, 1e-9);
        EXPECT_NEAR(x.z, 0.0, 1e-9);
        EXPECT_NEAR(y.x, 0.0, 1e-9);
        EXPECT_NEAR(y.y, 0.0, 1e-9);
        EXPECT_NEAR(y.z, a, 1e-9);
    }
    EXPECT_EQ(found, 1);
}

// A box has twelve edges, and the room and its zone use different pens. Coordinates are in mm from
// the floor's centre: 4 m of width gives x = -2000, and the zone, 0.5 m clear of the walls, starts
// at -1500 and 2500. Heights are compared with a tolerance because 2.7f and 1.8f are not exact.
TEST_F(EngviewPage, RoomBoxAndOccupiedZone)
{
    TestRoom r(6.0f, 4.0f, 0);
    Model m;
    engview_room_box_model(&r.room, &m.m);
    const auto room = linesOf(m.m, 1), zone = linesOf(m.m, 2);
    ASSERT_EQ(room.size(), 12u);
    ASSERT_EQ(zone.size(), 12u);
    EXPECT_DOUBLE_EQ(room[0].a.x, -2000.0);
    EXPECT_DOUBLE_EQ(room[0].a.y, 3000.0);
    EXPECT_NEAR(room[1].a.z, 2700.0, 1e-3);
    EXPECT_DOUBLE_EQ(zone[0].a.x, -1500.0);
    EXPECT_DOUBLE_EQ(zone[0].a.y, 2500.0);
    EXPECT_NEAR(zone[11].b.z, 1800.0, 1e-3);
}

TEST_F(EngviewPage, CeilingGridSpacingByRoomSize)
{
    struct Case {
        float length, width;
        // Only lines inside the room count, none on a wall: 4 m at 500 mm is 8 fields and so 7
        // lines across, 6 m is 12 fields and 11 lines along. At 600 mm, 8 m holds 13 whole steps
        // with a rest, which gives 13 lines, while 12 m divides evenly into 20 fields and gives
        // 19.
        size_t across, along;
        double spacing;
    };
    // 6.3 m: n = floor(12.6 + 0.5) = 13 of 484.6 mm; the thirteenth line
    // along would fall on the far wall.
    const Case cases[] = {{6.0f, 4.0f, 7, 11, 500.0},
                          {12.0f, 8.0f, 13, 19, 600.0},
                          {3.0f, 3.0f, 5, 5, 500.0},
                          {6.3f, 4.0f, 8, 12, static_cast<double>(6.3f) * 1000.0 / 13.0}};
    for (const Case& c : cases) {
        TestRoom r(c.length, c.width, 2);
        Model m;
        ASSERT_TRUE(engview_room_grid_model(&r.room, &m.m));
        const auto lines = linesOf(m.m, 3);
        ASSERT_EQ(lines.size(), c.across + c.along) << c.length;
        EXPECT_NEAR(lines[1].a.x - lines[0].a.x, c.spacing, 1e-6);
        // Half the width in mm is width x 500, so the first line stands one spacing in from the
        // wall at -x.
        EXPECT_NEAR(lines[0].a.x, -c.width * 500.0 + c.spacing, 1e-6);
        EXPECT_NEAR(lines[0].a.z, 2500.0, 1e-3);
        // The lines stepping along the room follow those stepping across it, so index c.across is
        // the first of them.
        EXPECT_NEAR(lines[c.across].a.y, -c.length * 500.0 + c.spacing, 1e-6);
    }
    // Without an accessory the function returns false and leaves the model empty.
    TestRoom none(6.0f, 4.0f, 0);
    Model m;
    EXPECT_FALSE(engview_room_grid_model(&none.room, &m.m));
    EXPECT_EQ(m.m.count, 0);
}

TEST_F(EngviewPage, RulerTicksEveryMetreAndLongEveryFifth)
{
    // On a line of 10.5 m the ticks fall at 1 to 10 m, with none at the start. The fifth and the
    // tenth are 80 long, twice the length passed in.
    const gm_point p = {0, 0, 0}, q = {0, -10500, 0};
    Model m;
    engview_ruler(&m.m, &p, &q, 40.0);
    const auto ticks = linesOf(m.m, 14);
    ASSERT_EQ(ticks.size(), 10u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].a.y, -1000.0 * (i + 1), 1e-6);
        const double length = std::fabs(ticks[i].b.x - ticks[i].a.x);
        EXPECT_NEAR(length, (i + 1) % 5 == 0 ? 80.0 : 40.0, 1e-9) << i;
    }
    // In US units the step is 305 mm: 10500 / 305 = 34.4 gives 34 ticks, and the fifth, a long
    // one, falls at 5 x 305 = 1525.
    unit_set_system("US");
    Model us;
    engview_ruler(&us.m, &p, &q, 40.0);
    const auto usTicks = linesOf(us.m, 14);
    ASSERT_EQ(usTicks.size(), 34u);
    EXPECT_NEAR(usTicks[4].a.y, -1525.0, 1e-6);
    EXPECT_NEAR(std::fabs(usTicks[4].b.x - usTicks[4].a.x), 80.0, 1e-9);

    // The US system is still in force here: 500 mm holds one step of 305. In metres the line would
    // be too short for the first tick at 1000.
    const gm_point shortEnd = {0, -500, 0};
    Model one;
    engview_ruler(&one.m, &p, &shortEnd, 40.0);
    EXPECT_EQ(linesOf(one.m, 14).size(), 1u);
}

TEST_F(EngviewPage, AViewAlongAnAxisGetsOneDimensionAndOneRuler)
{
    TestRoom r(6.0f, 4.0f, 0);
    struct Case {
        double dir[3];
        size_t dims;
    };
    const Case cases[] = {{{0, 1, 0}, 1}, {{1, 0, 0}, 1}, {{1, -0.5, 0.4}, 2}};
    for (const Case& c : cases) {
        // The same edges go to both models, so the dimensions and the rulers belong to the same
        // sides. The slanted view in the last row takes two edges, a view along an axis only one.
        const int edges = engview_view_edges(c.dir);
        Model dims, rulers;
        engview_room_dims_model(&r.room, edges, &dims.m);
        engview_floor_ruler_model(&r.room, edges, &rulers.m);
        EXPECT_EQ(linesOf(dims.m, 1).size(), c.dims);
        EXPECT_EQ(linesOf(dims.m, 13).size(), 2 * c.dims);
        // 6 m: five ticks; 4 m: three.
        const size_t ticks = linesOf(rulers.m, 14).size();
        // No tick stands on the far end: 6 m has ticks at 1 to 5 m and 4 m at 1 to 3 m, so both
        // edges together have 8.
        EXPECT_EQ(ticks, edges == ENGVIEW_EDGES_WIDTH ? 3u : edges == ENGVIEW_EDGES_LENGTH ? 5u : 8u);
    }
    Model along;
    engview_room_dims_model(&r.room, ENGVIEW_EDGES_WIDTH, &along.m);
    const auto line = linesOf(along.m, 1);
    ASSERT_EQ(line.size(), 1u);
    // c = 4000 is not above 0.38 c + 2700: A = ceil(0.8 * int(2700 / 14)) = 154,
    // the line at -1.5 A.
    EXPECT_DOUBLE_EQ(line[0].a.z, -231.0);
    // The other side of the size rule: 0.38 x 8000 + 2700 = 5740 is below 8000, so the size comes
    // from the width (8000 / 25 = 320) and no longer from the height (2700 / 14). For the 4 m
    // width the limit is 4220, which 4000 does not reach.
    TestRoom wide(12.0f, 8.0f, 0);
    Model wideModel;
    engview_room_dims_model(&wide.room, ENGVIEW_EDGES_WIDTH, &wideModel.m);
    // c = 8000 > 0.38 c + 2700: A = ceil(0.8 * 320) = 256.
    EXPECT_DOUBLE_EQ(linesOf(wideModel.m, 1).at(0).a.z, -384.0);
    EXPECT_DOUBLE_EQ(line[0].a.x, 2000.0);
    EXPECT_DOUBLE_EQ(line[0].b.x, -2000.0);
}

// Seen from the page's view point (1, -0.5, 0.4) screen right is (0.5, 1, 0);
// the dimension texts run towards -y and -x, so once the model's readable
// texts are turned they must run to the right, else they stand on their heads.
TEST_F(EngviewPage, DimensionTextsReadLeftToRightInThePageView)
{
    TestRoom r(6.0f, 4.0f, 0);
    const double view[3] = {1, -0.5, 0.4};
    Model dims;
    engview_room_dims_model(&r.room, engview_view_edges(view), &dims.m);
    // The turn has to come before the check: a text running (0, -480, 0) has a product of -480
    // with screen right and would fail as the model first holds it.
    gm_model_swap_textlines(&dims.m);
    const gm_point right = {0.5, 1.0, 0.0};
    int texts = 0;
    for (int i = 0; i < dims.m.count; ++i) {
        const gm_node& n = dims.m.nodes[i];
        if (n.type != GMNODE_TXTLINE_XDIR)
            continue;
        ++texts;
        EXPECT_GT(n.x * right.x + n.y * right.y + n.z * right.z, 0.0) << "text " << texts;
    }
    // Guards against a loop that met no text and so checked nothing; this view has two dimensions
    // with one text each.
    EXPECT_EQ(texts, 2);
}

TEST_F(EngviewPage, EtoMarkStandsBelowHalfTheHeader)
{
    // The mark stands at the larger of 400 and half the header plus 25: 960 gives 480 + 25 = 505,
    // while 440 gives 245 and so 400.
    EXPECT_EQ(engview_eto_y(960), 505);
    EXPECT_EQ(engview_eto_y(440), 400);
    engviewtest::EmfRecorder emf;
    engview_eto_mark(emf.dc(), 750, engview_eto_y(960));
    const auto* mark = emf.find(L"ETO Product");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x, 750);
    EXPECT_EQ(mark->y, 505);
    EXPECT_EQ(mark->colour, RGB(197, 225, 237));
    // Arial 200 high, bold, turned 30 degrees clockwise, in the language's
    // character set ("ANSI" without a language file); alignment 30 while it
    // is written, the previous one after.
    const auto& fonts = emf.fonts();
    ASSERT_EQ(fonts.size(), 1u);
    const LOGFONTW& font = fonts[0];
    EXPECT_EQ(font.lfHeight, -200);
    // GDI counts these angles in tenths of a degree, counter-clockwise when positive, so -300 is
    // 30 degrees clockwise.
    EXPECT_EQ(font.lfEscapement, -300);
    EXPECT_EQ(font.lfOrientation, -300);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
    const auto& alignments = emf.alignments();
    ASSERT_EQ(alignments.size(), 2u);
    // 30 is TA_CENTER (6) with TA_BASELINE (24): the point given to the mark is the middle of its
    // text on the baseline. The second entry is the restored default, whose flags are all 0.
    EXPECT_EQ(alignments[0], 30u);
    EXPECT_EQ(alignments[1], static_cast<UINT>(TA_LEFT | TA_TOP | TA_NOUPDATECP));

    // The context keeps the font and text colour it had.
    HDC screen = GetDC(nullptr);
    // The recorder shows what was written; a plain memory context with a font and a colour of its
    // own shows what is left behind afterwards.
    HDC dc = CreateCompatibleDC(screen);
    HFONT own = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    HGDIOBJ old = SelectObject(dc, own);
    SetTextColor(dc, RGB(1, 2, 3));
    engview_eto_mark(dc, 750, 505);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(own));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP | TA_NOUPDATECP));
    // The font has to leave the context before it is deleted, and the screen context is given back
    // rather than deleted, as GetDC requires.
    SelectObject(dc, old);
    DeleteObject(own);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(EngviewPage, BlockDeviceContextsTakeThePageMapping)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    // The block starts as zeros, so the picture size checked at the end can only have been set by
    // dsg_block_set_dc_modes.
    std::memset(block.get(), 0, sizeof *block);
    HDC screen = GetDC(nullptr);
    // All three contexts, each with a window origin of its own before.
    for (int i = 0; i < 3; ++i) {
        block->dc[i] = CreateCompatibleDC(screen);
        // Origins of 7, 8 and 9 across and 9 down differ from the expected 0, so a context that
        // the call skips is noticed.
        SetWindowOrgEx(block->dc[i], 7 + i, 9, nullptr);
    }
    dsg_block_set_dc_modes(block.get());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetMapMode(block->dc[i]), MM_ANISOTROPIC);
        EXPECT_EQ(GetBkMode(block->dc[i]), TRANSPARENT);
        // Starts at -1 so that a failing GetWindowOrgEx cannot pass for an origin of 0.
        POINT origin = {-1, -1};
        GetWindowOrgEx(block->dc[i], &origin);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
    }
    EXPECT_EQ(block->picwidth, 1500);
    EXPECT_EQ(block->picheight, 1700);
    for (HDC dc : block->dc)
        DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

} // namespace
