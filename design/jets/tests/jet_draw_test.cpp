// Jet pictures: outline segments, the room box of a jet, the tip of the
// first level, labels with their 100 mm rule, colours, and one room drawn
// into a memory device context and held against a golden PNG.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "symbols/tests/adevice_test_models.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_query.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/pens/qd_font_slots.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_zoom.h"
#include "air/disp_strat.h"
#include "entry/dsg_state.h"
#include "gwext/gwrandom.h"
#include "jet/jet_measure.h"
#include "jet_fake_views.h"
#include "jet_test_picture.h"
#include "jets/jet_draw.h"
#include "jets/jet_room.h"
#include "window_image.h"

namespace {

using jettest::boxRoom;
using jettest::ceilingDevice;

// A path of n points along x at 2.7 m: half widths 0.1 i, half heights
// 0.05 i (the ratio 0.5), the first point's width w1.
void straightPath(jet_pathtype* path, int n, double w1 = 0.1)
{
    jet_path_init(path);
    // Four direction arrays make up the first level, one for each side of the jet: +y, top, -y and
    // bottom.
    for (int di = 0; di < 4; ++di) {
        gwarray* a = static_cast<gwarray*>(path->arrays.items) + di;
        for (int i = 0; i < n; ++i) {
            jet_pointtype p;
            std::memset(&p, 0, sizeof p);
            p.s = p.x = 0.5 * i;
            p.z = 2.7;
            // The speeds run 0.9, 0.7, 0.5, 0.3, 0.1, -0.1, so from point 4 on the path is slower
            // than the 0.2 m/s level that the skip test counts on.
            p.v = 0.9 - 0.2 * i;
            const double w = i == 1 ? w1 : 0.1 * i;
            const double side[4][3] = {{p.x, w, p.z}, {p.x, 0.0, p.z + w / 2}, {p.x, -w, p.z}, {p.x, 0.0, p.z - w / 2}};
            std::memcpy(p.side, side[di], sizeof p.side);
            gwarray_append(a, &p);
        }
    }
}

// Copies the segments of level 0 into a vector and releases the array, so the tests can return
// early on a failed assertion without leaking it.
std::vector<jet_segmenttype> segmentsOf(const jet_pathtype* path)
{
    gwarray a;
    gwarray_init(&a, sizeof(jet_segmenttype));
    jet_outline_segments(path, 0, &a);
    std::vector<jet_segmenttype> out(static_cast<size_t>(a.count));
    for (int32_t i = 0; i < a.count; ++i)
        gwarray_get(&a, i, &out[static_cast<size_t>(i)]);
    gwarray_release(&a);
    return out;
}

// A device whose jet 0 starts at the height z (mm) and was placed with the
// reach and back (m) and side distances (mm) given.
loc_devicetype placedDevice(double z, float reach, float back, float left, float right)
{
    loc_devicetype d = ceilingDevice(1, "XAB-1", 0.0, 0.0, 1.0, 0.0);
    jet_type& jet = d.jets[0];
    jet.start[2] = z;
    jet.room_h = 3.0f;
    jet.reach = reach;
    jet.back = back;
    jet.placed = 1;
    jet.left_mm = left;
    jet.right_mm = right;
    return d;
}

class JetDraw : public ::testing::Test {
protected:
    // Gives the tests one starting state: a view along -y, pen 25 for the jets and fresh fake
    // views.
    void SetUp() override
    {
        dsg_st.textheight = 150;
        dsg_st.viewdir[0] = 0.0;
        dsg_st.viewdir[1] = -1.0;
        dsg_st.viewdir[2] = 0.0;
        dsg_st.jetpens[0] = 25;
        jettest::views() = {};
    }
    // Takes away the fixed random source that some tests install, so it does not carry over into
    // the next test.
    void TearDown() override { gwrandom_restart(nullptr); }

    // As a member it is constructed before SetUp changes the design state and destroyed after
    // TearDown.
    jettest::DesignStateGuard state_;
};

TEST_F(JetDraw, PathOfNPointsGivesNMinusOneSegments)
{
    jet_pathtype path;
    // Point 1 gets a half width of 0.005, below the 0.01 limit, to reach the circle case in the
    // first segment.
    straightPath(&path, 6, 0.005);
    const std::vector<jet_segmenttype> s = segmentsOf(&path);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].ratio, 1.0) << "a semi-axis of 0.01 or less is a circle";
    for (size_t i = 1; i < s.size(); ++i) {
        EXPECT_EQ(s[i].skip, 0);
        EXPECT_NEAR(s[i].ratio, 0.5, 1e-12);
        EXPECT_NEAR(s[i].centre[0], 0.5 * static_cast<double>(i), 1e-12) << "centred on the point before";
        EXPECT_NEAR(s[i].normal[0], -1.0, 1e-12);
        // Segment i is centred on point i but takes its axis from point i + 1, hence 0.1 times i +
        // 1: segment 1 has 0.2.
        EXPECT_NEAR(s[i].axis[1], 0.1 * static_cast<double>(i + 1), 1e-12);
        // A 48th of a full turn, which agrees with the rings of 49 points counted for the
        // single-jet form further down.
        EXPECT_EQ(s[i].step, 0.1308996938995746);
    }
    dsg_st.layoutflags = 0x10;  // the point must be as fast as the level
    const std::vector<jet_segmenttype> slow = segmentsOf(&path);
    int skipped = 0;
    for (const jet_segmenttype& x : slow)
        skipped += x.skip;
    EXPECT_EQ(skipped, 2) << "points 4 and 5 are slower than the level's 0.2 m/s";
    jet_path_release(&path);
}

TEST_F(JetDraw, RoomBoxRefusesFloorAndOppositeJets)
{
    loc_devicetype d = placedDevice(2800.0, 3.0f, 1.0f, 1000.0f, 2000.0f);
    jet_type& jet = d.jets[0];
    // The box follows from the device above: x from -1000 (back 1 m) to 3000 (reach 3 m), y from
    // -2000 (right) to 1000 (left), z from 0 to 3000. Each point is cut to it; the result is 0
    // below the floor, or where the crossed side is one on which the jet meets another.
    struct Case {
        double in[3];
        int16_t meetsJet, meetsLeft;
        int ok;
        double out[3];
    } cases[] = {
        {{100, 0, 1000}, 0, 0, 1, {100, 0, 1000}},
        {{100, 0, -5}, 0, 0, 0, {100, 0, 0}},        // below the floor
        {{100, 0, 3500}, 0, 0, 1, {100, 0, 3000}},    // cut at the ceiling
        {{3500, 0, 1000}, 0, 0, 1, {3000, 0, 1000}},  // beyond the reach: cut
        {{3500, 0, 1000}, 1, 0, 0, {3000, 0, 1000}},  // and refused against an opposite jet
        {{-1500, 0, 1000}, 0, 0, 1, {-1000, 0, 1000}},
        {{0, 1500, 1000}, 0, 0, 1, {0, 1000, 1000}},
        {{0, 1500, 1000}, 0, 1, 0, {0, 1000, 1000}},
        {{0, -2500, 1000}, 0, 1, 1, {0, -2000, 1000}},
    };
    for (const Case& c : cases) {
        jet.meets_jet = c.meetsJet;
        jet.meets_left = c.meetsLeft;
        double p[3] = {c.in[0], c.in[1], c.in[2]};
        EXPECT_EQ(jet_clip_point(&d, 0, p), c.ok) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        // Exact comparison is intended, since a cut coordinate takes the limit's value and the
        // others must not move at all. The refused cases are checked too, as they are cut all the
        // same.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p[k], c.out[k]);
    }
}

TEST_F(JetDraw, DashesOutsideTheRoomBoxAreNotDrawn)
{
    // A constant random source keeps the dashes alike in both drawings; otherwise the two counts
    // could differ for reasons other than meets_jet.
    gwrandom_restart([]() -> DWORD { return 1234; });
    loc_roomtype room;
    boxRoom(&room, 10.0f, 6.0f, 3.0f);
    // The path runs to 0.5 * 5 = 2.5 m while the reach is 1.2 m, so there are dashes on both sides
    // of the limit.
    loc_devicetype d = placedDevice(2700.0, 1.2f, 1.0f, 3000.0f, 3000.0f);
    jet_type& jet = d.jets[0];
    jet_pathtype path;
    straightPath(&path, 6);
    // Builds the outline afresh and returns two counts: all start and end points of lines, and
    // those lying more than 0.01 mm past x.
    const auto linesBeyond = [&](double x) {
        gm_model m;
        gm_model_init(&m);
        EXPECT_EQ(jet_outline_model(0, &room, &d, &path, &m, 1), 0);
        int lines = 0, beyond = 0;
        for (int k = 0; k < m.count; ++k) {
            if (m.nodes[k].type != GMNODE_PLINE_STARTPOINT && m.nodes[k].type != GMNODE_PLINE_ENDPOINT)
                continue;
            ++lines;
            beyond += m.nodes[k].x > x + 0.01 ? 1 : 0;
        }
        gm_model_release(&m);
        return std::make_pair(lines, beyond);
    };
    const auto free = linesBeyond(1200.0);
    EXPECT_GT(free.first, 0);
    EXPECT_EQ(free.second, 0) << "cut at the reach";
    // The path and the room stay the same; only this flag separates the second drawing from the
    // first.
    jet.meets_jet = 1;
    const auto met = linesBeyond(1200.0);
    EXPECT_LT(met.first, free.first) << "dashes reaching past an opposite jet's half way are dropped";
    EXPECT_EQ(met.second, 0);
    jet_path_release(&path);
    room_release(&room);
}

TEST_F(JetDraw, BandFormDrawsTwoEdgesAndThreeMoreInTheViewMode)
{
    gwrandom_restart([]() -> DWORD { return 99; });
    loc_roomtype room;
    boxRoom(&room, 10.0f, 6.0f, 3.0f);
    // With a reach of 10 m and sides of 3 m the 2.5 m path stays well inside the box, so no dash
    // is lost to clipping and the counts below are exact.
    loc_devicetype d = placedDevice(2700.0, 10.0f, 1.0f, 3000.0f, 3000.0f);
    d.jet_kind = 3;
    d.jet_count = 5;
    jet_pathtype path;
    straightPath(&path, 6);
    // Counts start points only, so each dash is counted once.
    const auto dashes = [&](int band) {
        gm_model m;
        gm_model_init(&m);
        EXPECT_EQ(jet_outline_model(0, &room, &d, &path, &m, band), 0);
        int n = 0;
        for (int k = 0; k < m.count; ++k)
            n += m.nodes[k].type == GMNODE_PLINE_STARTPOINT ? 1 : 0;
        gm_model_release(&m);
        return n;
    };
    // Five bands: four pairs of nine dashes on each of two edges.
    EXPECT_EQ(dashes(1), 4 * 9 * 2);
    dsg_st.viewmode = 1;
    // Three edges join the two: 4 * 9 * 5 = 180 dashes instead of 72. The view mode must be set
    // before the model is built, as the outline reads it.
    EXPECT_EQ(dashes(1), 4 * 9 * 5);
    // The last argument selects the form here; kind and jet count of the device stay as they were,
    // and the result is 4 * 48 = 192.
    const int lineForm = dashes(0);
    EXPECT_EQ(lineForm, 4 * 48) << "the single-jet variant: rings of 49 points";
    jet_path_release(&path);
    room_release(&room);
}

TEST_F(JetDraw, HeightLinesAtTheFourEvaluationHeights)
{
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 400, 300);
    ASSERT_NE(qd, nullptr);
    loc_roomtype room;
    boxRoom(&room, 8.0f, 5.0f, 3.0f);
    disp_profiletype disp = {8.0f, 5.0f, 3.0f, 1.7f, 50.0f, 24.0f, 18.0f, 100.0f, 0};
    dsg_roomdatatype roomdata;
    std::memset(&roomdata, 0, sizeof roomdata);
    roomdata.rle = 8.0f;
    roomdata.rwi = 5.0f;
    roomdata.rhe = 3.0f;
    roomdata.rts = 24.0f;
    roomdata.rrs = 50.0f;
    roomdata.rpc = 1500.0f;
    ASSERT_EQ(jet_height_lines(qd, &room, &disp, &roomdata, 0.0), 0);
    gm_model pic;
    gm_model_init(&pic);
    // Object numbers combine a group and a number as group * 65536 + number; the jets and labels
    // below are looked up in the same way.
    ASSERT_EQ(qd_obj_getpic(qd, 30 * 65536, &pic), 0) << "object (30, 0)";
    std::vector<double> heights;
    for (int k = 0; k < pic.count; ++k)
        if (pic.nodes[k].type == GMNODE_PLINE_STARTPOINT) {
            // Fields of the packed node are read by value.
            const int pen = pic.nodes[k].pen;
            const double z = pic.nodes[k].z;
            EXPECT_EQ(pen, 12);
            heights.push_back(z);
        }
    // Heights are in mm, listed from the floor up; the last lies 100 mm under the 3000 mm ceiling.
    // Comparing the whole vector also checks their order and that there are no others.
    EXPECT_EQ(heights, (std::vector<double>{50.0, 1100.0, 1700.0, 2900.0}));
    gm_model_release(&pic);
    qd_release(qd);
    room_release(&room);
}

TEST_F(JetDraw, TipNarrowsTheFirstLevelTowardsTheEnd)
{
    jet_pathtype path;
    straightPath(&path, 11);
    gwarray* a = static_cast<gwarray*>(path.arrays.items);
    // Points straight into the path's first array, so the speeds are changed in place and the new
    // widths can be read from it after the call.
    auto* p = static_cast<jet_pointtype*>(a->items);
    for (int i = 0; i < 11; ++i)
        p[i].v = i <= 8 ? 1.0 : 0.1;  // the level (0.2 m/s) is kept up to point 8
    loc_devicetype d = ceilingDevice(1, "XAB-1", 0.0, 0.0, 1.0, 0.0);
    // Point 8 is the last one at level speed, so the end lies at s = 4.0. The widening stops at
    // the first point past half of that, point 5, as point 4 lies at exactly 2.0.
    jet_outline_tip(&d, 0.0f, &path);
    // s_end = 4.0, threshold 2.0: points 0..5 take their own s, point 5 (s 2.5) is the tip w.
    for (int i = 0; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(p[i].side[1], 0.5 * i) << i;
    // A quarter turn spread over the points 6 to 8: a third of 90 degrees, or 30 degrees per
    // point. Point 6 has cos 0 = 1 and keeps 2.5, and point 7 gets 2.5 * 0.866 = 2.165.
    const double step = 1.570796326794895 / (8 - 6 + 1);
    EXPECT_DOUBLE_EQ(p[6].side[1], 2.5);
    EXPECT_DOUBLE_EQ(p[7].side[1], 2.5 * std::fabs(std::cos(step)));
    EXPECT_DOUBLE_EQ(p[8].side[1], 0.8) << "the end point keeps its width";
    jet_path_release(&path);
}

TEST_F(JetDraw, LabelsKeepAHundredMillimetresApart)
{
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 400, 300);
    ASSERT_NE(qd, nullptr);
    loc_roomtype room;
    boxRoom(&room, 10.0f, 6.0f, 3.0f);
    // The lists are filled by hand instead of by a simulation, so the labels depend only on these
    // velocities and the jets below.
    room.zone_max[0][0].velocity = 0.30f;  // A: v3
    room.zone_max[0][1].velocity = 0.20f;  // A second entry: v3b
    room.zone_max[1][0].velocity = 0.25f;  // B: v1
    room.zone_max[2][0].velocity = 0.12f;  // C: v2, only with the label mode
    const struct {
        double x;
        float zone, wall, floor;
    } jets[] = {{-3000.0, 0.30f, 0.0f, 0.12f}, {-2950.0, 0.31f, 0.0f, 0.0f}, {0.0, 0.2f, 0.0f, 0.0f},
                {3000.0, 0.0f, 0.25f, 0.0f}};
    int16_t id = 1;
    for (const auto& j : jets) {
        loc_devicetype d = ceilingDevice(id++, "XAB-1", j.x, 0.0, 1.0, 0.0);
        d.jets[0].start[0] = j.x;
        d.jets[0].start[2] = 2700.0;
        d.jets[0].dir[0] = 1.0;
        d.jets[0].v_zone = j.zone;
        d.jets[0].v_wall = j.wall;
        d.jets[0].v_floor = j.floor;
        d.jets[0].zone_point[0] = 1000.0;
        d.jets[0].zone_point[2] = -900.0;
        d.jets[0].floor_point[0] = 1500.0;
        d.jets[0].floor_point[2] = -2690.0;
        gwarray_append(&room.devices, &d);
    }
    EXPECT_EQ(jet_labels(qd, &room), 3) << "v3, v3b and v1; the second device lies 50 mm from the first";
    gm_model pic;
    gm_model_init(&pic);
    // Label objects sit in group 20, numbered by kind: 3 and 1 must exist, while 2 must be absent
    // as long as the label mode is off.
    EXPECT_EQ(qd_obj_getpic(qd, 20 * 65536 + 3, &pic), 0);
    EXPECT_EQ(qd_obj_getpic(qd, 20 * 65536 + 1, &pic), 0);
    EXPECT_NE(qd_obj_getpic(qd, 20 * 65536 + 2, &pic), 0);
    gm_model_release(&pic);
    qd_release(qd);

    // A new drawing keeps the labels of the first call out of the second check.
    qd = qd_create_without_wnd(0, 0, 400, 300);
    room.label_mode = 1;
    EXPECT_EQ(jet_labels(qd, &room), 4) << "the floor label v2 joins";
    qd_release(qd);
    room_release(&room);
}

TEST_F(JetDraw, ColoursAreBlueAndIndexesClamped)
{
    // -3 and 7 lie outside the table and must give the same colour as the indexes within it.
    for (int index : {-3, 0, 1, 2, 7}) {
        // The starting values differ from the expected ones, so an output that jet_color left
        // unset would fail.
        float f = 0;
        int16_t r = 1, g = 1, b = 0;
        jet_color(index, &f, &r, &g, &b);
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 255);
    }
    loc_devicetype d = ceilingDevice(1, "XAB-1", 0.0, 0.0, 1.0, 0.0);
    EXPECT_EQ(jet_draw_enabled(&d), 1);
    const uint8_t saved = dsg_st.jets_done;
    dsg_st.jets_done = 1;
    EXPECT_EQ(jet_draw_enabled(&d), 0);
    dsg_st.jets_done = saved;
}

// Two beams facing each other and a wall diffuser, with their symbols, drawn
// as the design pictures draw a room.
TEST_F(JetDraw, RoomPictureMatchesItsGolden)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_adevice_qon.qmd", adevicetest::deviceModel("111", 300.0)));
    ASSERT_TRUE(models.add(L"arvela_adevice_wal.qmd", adevicetest::deviceModel("112", 400.0)));
    gwrandom_restart([]() -> DWORD { return 4711; });
    // The test reader supplies the outlet data, so the picture does not depend on a product
    // database; the simulation is given database 0.
    jet_room_set_outlet_reader(jettest::testOutletReader);
    // In this mode the simulation hides a device with another of its family ahead along the view
    // direction. The beams are 4000 mm apart in x and the view runs at an angle to that, so they
    // pass about 3200 mm off each other's line and both stay visible.
    dsg_st.viewmode = 1;
    dsg_st.viewdir[0] = 0.6;
    dsg_st.viewdir[1] = -0.8;

    loc_roomtype room;
    boxRoom(&room, 8.0f, 5.0f, 3.0f);
    room.label_mode = 1;
    room.supply_temp = 15.0f;
    // The beams share y = -500 and point at each other, which is what makes their jets meet. The
    // diffuser sits at y = 2500, the edge of the 5 m room, and blows inwards along -y.
    loc_devicetype a = ceilingDevice(1, "QON-1", -2000.0, -500.0, 1.0, 0.0);
    loc_devicetype b = ceilingDevice(2, "QON-1", 2000.0, -500.0, -1.0, 0.0);
    loc_devicetype w = ceilingDevice(3, "WAL-1", 0.0, 2500.0, 0.0, -1.0);
    a.qv = b.qv = 45.0f;
    w.qv = 35.0f;
    w.mount = 10;
    w.category = 81;
    w.position[2] = 2300.0;
    for (loc_devicetype* d : {&a, &b, &w}) {
        // A flag of 0 makes jet_room_simulate draw the symbol, which puts the devices into the
        // picture beside their jets.
        d->symbol_flag = 0;
        gwarray_append(&room.devices, d);
    }
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 1500, 1700);
    ASSERT_NE(qd, nullptr);
    qd_create_pen(qd, 11, PS_SOLID, 2, 0, 0, 0);
    const uint8_t shades[5][3] = {{0, 0, 255}, {40, 40, 230}, {80, 80, 210}, {120, 120, 200}, {160, 160, 200}};
    for (int k = 0; k < 5; ++k)
        qd_create_pen(qd, 20 + k, PS_SOLID, 1, shades[k][0], shades[k][1], shades[k][2]);
    // Pen 25 is the one SetUp assigned to the jets, so it has to exist before the simulation
    // draws.
    qd_create_pen(qd, 25, PS_SOLID, 1, 0, 160, 255);
    qd_create_font(qd, 1, 150, 200, 0, 0);
    qd_set_text3Dmode(qd, 1);
    // Simulation comes before the view is set, because zooming to the extents needs the drawn
    // objects to be there.
    ASSERT_EQ(jet_room_simulate(0, qd, &room), 0);
    qd_vpoint_set(qd, 0.6, -0.8, 0.5);
    qd_zoom_extents(qd);

    long drawn = 0;
    const tavtest::Image image = jettest::drawnPicture(qd, 1500, 1700, &drawn);
    // A floor on the drawn pixels catches a nearly empty picture on its own, with a clearer
    // message than a mismatch with the golden.
    EXPECT_GT(drawn, 5000) << "the jets and symbols are drawn";
    // Saved before the comparison, so the picture is at hand when the comparison fails.
    ASSERT_TRUE(tavtest::savePng(image, tavtest::binPath() + L"\\jet_room_picture.png"));
    EXPECT_EQ(tavtest::compareWithGolden(image, L"design/jets/tests/data/jet_room_picture.png", 48, 0.003), "");

    for (int k = 0; k < 2; ++k) {
        const loc_devicetype& d = static_cast<const loc_devicetype*>(room.devices.items)[k];
        // Confirms that the simulation really found the beams opposite each other, which a picture
        // alone would not tell.
        EXPECT_EQ(d.jets[0].meets_jet, 1);
        gm_model pic;
        gm_model_init(&pic);
        EXPECT_EQ(qd_obj_getpic(qd, 6 * 65536 + d.id, &pic), 0) << "the jet object (6, id)";
        EXPECT_GT(pic.count, 100) << "its dashes";
        gm_model_release(&pic);
    }
    // Counts the kinds of label present; a missing object gives a nonzero result and adds nothing.
    // The floor label needs the label mode set above.
    int labels = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        gm_model pic;
        gm_model_init(&pic);
        labels += qd_obj_getpic(qd, 20 * 65536 + kind, &pic) == 0 ? 1 : 0;
        gm_model_release(&pic);
    }
    EXPECT_EQ(labels, 2) << "v3 where the wall jet enters the zone, v2 where it reaches the floor";
    qd_release(qd);
    room_release(&room);
}

} // namespace
