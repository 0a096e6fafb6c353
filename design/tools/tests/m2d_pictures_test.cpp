/*
 * Checks the beam and hood group pictures by building them from small family models and measuring
 * the result. The fixture writes the models into a local folder, the builders fill a gm_model or a
 * drawing handle, and the helpers read plane faces and text lines back out of the node array.
 * Expected positions follow from the models' rectangles, which are centred on their insertion
 * points and sized by the parameters the builders set. The tests on names, text direction and snap
 * points need no model files and so run without the fixture.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "drawing/view/qd_view_extents.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/kernel/gm_element.h"
#include "jets/jet_holders.h"
#include "dsg_host_harness.h"
#include "m2d_test_models.h"
#include "tools/m2d_pictures.h"

namespace {

// An axis-aligned box in the picture's plane. The tests compare centres and sizes, because the
// model rectangles are centred on their places.
struct Box {
    double x0, y0, x1, y1;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
    double dx() const { return x1 - x0; }
    double dy() const { return y1 - y0; }
};

// The boxes of the picture's plane faces, in order.
std::vector<Box> faces(const gm_model& m)
{
    std::vector<Box> out;
    for (int i = 0; i < m.count; ++i) {
        if (m.nodes[i].type != GMNODE_PFACE_STARTPOINT)
            continue;
        // Starts inside out, so that the first point sets all four sides.
        Box b{1e30, 1e30, -1e30, -1e30};
        // A face runs from its start node to its end node, both included. The outer loop then
        // walks over the same nodes again, which adds nothing, as only a start node opens a box.
        for (int k = i; k < m.count; ++k) {
            const gm_point p = gm_node_point(m.nodes[k]);
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
            if (m.nodes[k].type == GMNODE_PFACE_ENDPOINT)
                break;
        }
        out.push_back(b);
    }
    return out;
}

// xdir is the direction as stored, not a unit vector: its length carries the text's scale.
struct TextLine {
    std::string text;
    gm_point xdir;
    uint16_t flags;
};

// Reads text lines by their node layout: the position node, the x direction at +1, the y direction
// at +2, the flags in the pen field at +4, and the characters in the buffer nodes from +5 on. The
// loop bound keeps the reads up to +4 inside the model.
std::vector<TextLine> texts(const gm_model& m)
{
    std::vector<TextLine> out;
    for (int i = 0; i + 4 < m.count; ++i) {
        if (m.nodes[i].type != GMNODE_TXTLINE_POS)
            continue;
        TextLine t{"", gm_node_point(m.nodes[i + 1]), m.nodes[i + 4].pen};
        for (int k = i + 5; k < m.count && m.nodes[k].type == GMNODE_TXTLINE_BUF; ++k) {
            char chunk[25] = {};
            // The characters lie in the node's bytes from x onwards. 24 bytes are copied but at
            // most 20 count as text, and longer texts go on in the next buffer node.
            std::memcpy(chunk, reinterpret_cast<const char*>(&m.nodes[k]) + offsetof(gm_node, x), 24);
            t.text += std::string(chunk, strnlen(chunk, 20));
        }
        out.push_back(t);
    }
    return out;
}

std::vector<std::string> textsOnly(const gm_model& m)
{
    std::vector<std::string> out;
    for (const TextLine& t : texts(m))
        out.push_back(t.text);
    return out;
}

class GroupPictures : public ::testing::Test {
protected:
    // ASSERT stops the test here if a model cannot be written, as a later failure would only show
    // up as a missing face.
    void SetUp() override { ASSERT_TRUE(m2dtest::addGroupModels(folder)); }
    adevicetest::LocalModelFolder folder;
};

// nparams grows to cover slot k and does not shrink: setting slot 0 and then slot 1 gives 2. Key
// and value must fit their fields, since strcpy does not check.
void setPair(dsg_devicetype& row, int k, const char* key, const char* value)
{
    std::strcpy(row.params[k].key, key);
    std::strcpy(row.params[k].value, value);
    row.nparams = static_cast<int16_t>(std::max<int>(row.nparams, k + 1));
}

// A wall (installation "0") or island ("1") group of family MIW with the
// module lengths and the width.
std::unique_ptr<hood_grouptype> hoodGroup(const char* installation, std::vector<int16_t> lengths, int16_t width)
{
    auto g = std::make_unique<hood_grouptype>();
    std::memset(g.get(), 0, sizeof *g);
    g->ends = 'N';
    std::strcpy(g->installation, installation);
    std::strcpy(g->family, "MIW");
    std::strcpy(g->height_code, "N");
    g->nmodules = static_cast<int16_t>(lengths.size());
    g->width = width;
    // An island has two rows of hoods back to back, and each takes half the group's width: 2400
    // gives modules 1200 wide. The group's length is added once per module and not per row, so
    // {1200, 1200} gives 2400.
    const int sides = installation[0] == '1' ? 2 : 1;
    for (size_t i = 0; i < lengths.size(); ++i) {
        g->length = static_cast<int16_t>(g->length + lengths[i]);
        for (int s = 0; s < sides; ++s) {
            hood_moduletype& m = s == 0 ? g->front[i] : g->back[i];
            m.length = lengths[i];
            m.width = static_cast<int16_t>(width / sides);
        }
    }
    return g;
}

} // namespace

TEST_F(GroupPictures, BeamRowsNumberTheirParameters)
{
    // In the expected lengths a beam takes an even parameter number and an infill the odd one
    // before it. A lone beam therefore sets L2, and in the second case 800, 2400 and 1800 land on
    // L1, L2 and L4 while L3 keeps the model's default 100. The fifth length is 100 + TC2 * 1000,
    // so a TC of 5 gives 5100 and a zeroed one 100.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> rows;  // code, L
        int zeroTc;
        double lengths[5];  // L1 to L4 and the TC2 rectangle
    } cases[] = {
        {"one beam takes 2", {{"JEN/B-125-2400", "2400"}}, 0, {100, 2400, 100, 100, 5100}},
        {"an infill and the next take 1 and 2", {{"WIZ-800", "800"}, {"JEN/B", "2400"}, {"JEN/B", "1800"}}, 0,
         {800, 2400, 100, 1800, 5100}},
        {"TC as it is", {{"JEN/B", "1200"}}, 0, {100, 1200, 100, 100, 5100}},
        {"TC zeroed", {{"JEN/B", "1200"}}, 1, {100, 1200, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        std::strcpy(block->productcode, "JEN/B-125-2400");
        for (const auto& r : c.rows) {
            // The counter, zeroed by the memset, is both the next free index and the number of
            // rows.
            dsg_devicetype& row = block->beamrows[block->nmodulerows++];
            std::strcpy(row.coolcode, r.first);
            setPair(row, 0, "L", r.second);
            setPair(row, 1, "TC", "5");
        }
        DsgHeldModel picture;
        m2d_beam_group_gm_model(&picture.value, block.get(), c.zeroTc);
        std::vector<Box> boxes = faces(picture.value);
        // Sorting by height makes index i the rectangle at y = 1000 * i, whatever order the faces
        // were built in.
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.cy() < b.cy(); });
        // Parameters without a row still draw their rectangle at the default length, so there are
        // five faces in each case.
        ASSERT_EQ(boxes.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(boxes[i].dx(), c.lengths[i], 0.01) << i;
            EXPECT_NEAR(boxes[i].cy(), 1000.0 * i, 0.01) << i;
        }
        gm_point corner;
        // CORNER2 is the upper right corner: the top rectangle is centred at 4000 and 100 wide, so
        // its edge lies at 4050.
        ASSERT_EQ(gm_snap_point_get(&picture.value, GMNODE_PSNAP_CORNER2, &corner), 0);
        EXPECT_NEAR(corner.y, 4050, 0.01);
    }
}

TEST_F(GroupPictures, ToolsComeFromTheModelsPens)
{
    std::unique_ptr<qd_handle_type, int (*)(qd_handle_type*)> qd(qd_create_without_wnd(0, 0, 400, 300), qd_release);
    ASSERT_TRUE(qd);
    // The pen values come from the model's PE records: user pen 0 from PE 1 (width 3, colour 10 20
    // 30), user pen 1 from PE 2, the dimension pen from PE 16 and the hidden pen from PE 17.
    ASSERT_EQ(m2d_init_tools(qd.get(), "arvela_hood_miw_top.qmd", 7250, 0), 0);
    EXPECT_EQ(qd->userPens[0].red, 10);
    EXPECT_EQ(qd->userPens[0].blue, 30);
    EXPECT_EQ(qd->userPens[0].width, 3.0f);
    EXPECT_EQ(qd->userPens[1].style, 2);
    EXPECT_EQ(qd->fixedPens[QD_PEN_DIMENSION].red, 1);
    EXPECT_EQ(qd->fixedPens[QD_PEN_DIMENSION].width, 4.0f);
    EXPECT_EQ(qd->fixedPens[QD_PEN_HIDDEN].blue, 6);
    EXPECT_EQ(qd->dimensionFont.height, 122.0f);  // floor(72.5) + 50
    EXPECT_EQ(qd->dimensionFont.blue, 255);
    // With the last argument 1 the widths come out halved in whole numbers and negated, 3 to -1
    // and 4 to -2. A length of 99 adds nothing to the font height, as floor(0.99) is 0, which
    // leaves the base of 50.
    ASSERT_EQ(m2d_init_tools(qd.get(), "arvela_hood_miw_top.qmd", 99, 1), 0);
    EXPECT_EQ(qd->userPens[0].width, -1.0f);  // -(3 div 2)
    EXPECT_EQ(qd->fixedPens[QD_PEN_DIMENSION].width, -2.0f);
    EXPECT_EQ(qd->dimensionFont.height, 50.0f);

    // A handle without earlier tools is needed here: only untouched defaults can show that a
    // refused name changed nothing.
    std::unique_ptr<qd_handle_type, int (*)(qd_handle_type*)> fresh(qd_create_without_wnd(0, 0, 400, 300),
                                                                    qd_release);
    const float defaultHeight = fresh->dimensionFont.height;
    // A model that does not exist, a name with a path in it, an empty name and null are all
    // refused alike.
    const char* refused[] = {"arvela_hood_nosuch_top.qmd", "..\\arvela_hood_miw_top.qmd", "", nullptr};
    for (const char* name : refused)
        EXPECT_EQ(m2d_init_tools(fresh.get(), name, 7250, 0), -1) << (name ? name : "null");
    EXPECT_EQ(fresh->dimensionFont.height, defaultHeight);
    EXPECT_EQ(fresh->userPens[0].red, 0);
    EXPECT_EQ(m2d_init_tools(nullptr, "arvela_hood_miw_top.qmd", 7250, 0), -1);
}

TEST(GroupPictureNames, OnlyBarePartsMakeAName)
{
    // An empty expected name stands for a refusal. The beam name takes the first three characters
    // of the code: "JEN/B-125" gives JEN and "W.1x" gives W.1, while "J/N" fails on its slash. A
    // dot may be part of a name, but "..x" is refused.
    struct Case {
        const char* family;
        const char* beamCode;
        const char* hoodName;
        const char* beamName;
    } cases[] = {
        {"MIW", "JEN/B-125", "arvela_hood_MIW_top.qmd", "arvela_beam_JEN_group.qmd"},
        {"a_-", "W.1x", "arvela_hood_a_-_top.qmd", "arvela_beam_W.1_group.qmd"},
        {"..\\x", "J/N", "", ""},
        {"a b", "..x", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The buffer starts out as "x", so the empty string expected after a refusal proves that
        // the function cleared it.
        char name[M2D_NAME_SIZE] = "x";
        EXPECT_EQ(m2d_hood_model_name(c.family, "top", name, sizeof name), c.hoodName[0] ? 0 : -1) << c.family;
        EXPECT_STREQ(name, c.hoodName);
        std::strcpy(name, "x");
        EXPECT_EQ(m2d_beam_model_name(c.beamCode, name, sizeof name), c.beamName[0] ? 0 : -1) << c.beamCode;
        EXPECT_STREQ(name, c.beamName);
    }
}

TEST(GroupPictureTexts, BackwardTextsReadLeftToRight)
{
    // A backward text is turned half round: both directions change sign and top and bottom swap,
    // while centring stays. The mirrored text has x (-1, 0) and y (0, 1) before the fix, hence (1,
    // 0) and (0, -1) after it. The last two cases run to the right and up the page and must not
    // change.
    struct Case {
        gm_point direction;
        bool mirrored;
        uint16_t flags;
        gm_point fixedX, fixedY;
        uint16_t fixedFlags;
    } cases[] = {
        // Mirrored in x: reads right to left.
        {{1, 0, 0}, true, GM_TEXT_TOP, {1, 0, 0}, {0, -1, 0}, GM_TEXT_BOTTOM},
        // Turned half round.
        {{-1, 0, 0}, false, GM_TEXT_TOP, {1, 0, 0}, {0, 1, 0}, GM_TEXT_BOTTOM},
        // Pointing down the page.
        {{0, -1, 0}, false, GM_TEXT_BOTTOM | GM_TEXT_CENTRE, {0, 1, 0}, {-1, 0, 0}, GM_TEXT_TOP | GM_TEXT_CENTRE},
        // Already readable: left alone.
        {{1, 0, 0}, false, GM_TEXT_TOP, {1, 0, 0}, {0, 1, 0}, GM_TEXT_TOP},
        {{0, 1, 0}, false, 0, {0, 1, 0}, {-1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        DsgHeldModel m;
        const gm_point at = {10, 20, 0}, normal = {0, 0, 1};
        // A line before and after the text: the walk steps over them.
        const gm_point a = {0, 0, 0}, b = {5, 0, 0};
        gm_line(&m.value, 1, &a, &b);
        ASSERT_EQ(gm_wtextline_a(&m.value, &at, &c.direction, &normal, 100, 10, L"AB", 1, 1, 1, L"", 0, 0, 0, c.flags),
                  0);
        gm_line(&m.value, 1, &a, &b);
        if (c.mirrored) {
            // The plane's normal is the x axis, so the mirroring changes the sign of x only.
            const gm_point origin = {0, 0, 0}, plane = {1, 0, 0};
            ASSERT_EQ(gm_model_mirror(&m.value, &origin, &plane), 0);
        }
        m2d_model_fix_texts(&m.value);
        const std::vector<TextLine> t = texts(m.value);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, "AB");
        int at1041 = 0;
        // The loop needs no bound, because the assertion above has shown that there is one text
        // line.
        while (m.value.nodes[at1041].type != GMNODE_TXTLINE_POS)
            ++at1041;
        const gm_point x = gm_node_point(m.value.nodes[at1041 + 1]), y = gm_node_point(m.value.nodes[at1041 + 2]);
        // The stored directions are scaled by the text's 100 and 10, which the division takes out
        // again.
        EXPECT_NEAR(x.x / 100, c.fixedX.x, 1e-9);
        EXPECT_NEAR(x.y / 100, c.fixedX.y, 1e-9);
        EXPECT_NEAR(y.x / 10, c.fixedY.x, 1e-9);
        EXPECT_NEAR(y.y / 10, c.fixedY.y, 1e-9);
        EXPECT_EQ(t[0].flags, c.fixedFlags);
    }
}

TEST(GroupPictureTexts, BoxSnapPointsAtTheCorners)
{
    DsgHeldModel m;
    const gm_point a = {-20, 5, 0}, b = {100, 50, 0};
    gm_line(&m.value, 1, &a, &b);
    m2d_model_set_box_snap_points(&m.value);
    // Corners 1 and 2 are the lowest and the highest point of the box; 3 and 4 mix them, as (min
    // x, max y) and (max x, min y).
    const struct {
        uint16_t code;
        double x, y;
    } expected[] = {{GMNODE_PSNAP_CORNER1, -20, 5},
                    {GMNODE_PSNAP_CORNER2, 100, 50},
                    {GMNODE_PSNAP_CORNER3, -20, 50},
                    {GMNODE_PSNAP_CORNER4, 100, 5}};
    for (const auto& e : expected) {
        gm_point p;
        ASSERT_EQ(gm_snap_point_get(&m.value, e.code, &p), 0) << e.code;
        EXPECT_NEAR(p.x, e.x, 1e-9);
        EXPECT_NEAR(p.y, e.y, 1e-9);
    }
    DsgHeldModel empty;
    // A model without geometry has no box, so it gets no snap points and stays empty.
    m2d_model_set_box_snap_points(&empty.value);
    EXPECT_EQ(empty.value.count, 0);
}

TEST_F(GroupPictures, TopViewsOnlyLieSideBySideAlongX)
{
    auto group = hoodGroup("0", {1000, 1500, 1200}, 1100);
    DsgHeldModel picture;
    // The two numbers after the group pick the active hood, counted from 0, and its row, where 0
    // is the front.
    m2d_hood_group_gm_model(&picture.value, group.get(), 1, 0, M2D_HOOD_TOP);
    const std::vector<Box> boxes = faces(picture.value);
    ASSERT_EQ(boxes.size(), 3u);
    // Each hood's place is the sum of the lengths before it: 0, 1000, then 1000 + 1500 = 2500.
    const double centres[] = {0, 1000, 2500}, lengths[] = {1000, 1500, 1200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(boxes[i].cx(), centres[i], 0.01) << i;
        EXPECT_NEAR(boxes[i].dx(), lengths[i], 0.01) << i;
        EXPECT_NEAR(boxes[i].cy(), 0, 0.01) << i;
        EXPECT_NEAR(boxes[i].dy(), 1100, 0.01) << i;
    }
    // No numbers without flag 1; the active hood is marked.
    EXPECT_EQ(textsOnly(picture.value), std::vector<std::string>{"ACTIVE"});
}

TEST_F(GroupPictures, AllViewsOfAnIslandGroup)
{
    auto group = hoodGroup("1", {1200, 1200}, 2400);
    // The CJ unit sits on the second hood, which makes it the one that the side views show.
    group->front[1].cj = 1;
    std::strcpy(group->cj, "1");
    DsgHeldModel picture;
    m2d_hood_group_gm_model(&picture.value, group.get(), 0, 1,
                            M2D_HOOD_NUMBERS | M2D_HOOD_TOP | M2D_HOOD_FRONT | M2D_HOOD_SIDE);
    const std::vector<Box> boxes = faces(picture.value);
    // Per hood: front row, back row, front view; then two side views.
    ASSERT_EQ(boxes.size(), 8u);
    // The front views stand one and a half group widths up, at 3600, clear of the back row centred
    // at 2400.
    const double w = 2400 * 1.5;
    EXPECT_NEAR(boxes[0].cy(), 0, 0.01);
    EXPECT_NEAR(boxes[1].cx(), 1200, 0.01);   // turned round and moved by (1200, 2400)
    EXPECT_NEAR(boxes[1].cy(), 2400, 0.01);
    EXPECT_NEAR(boxes[2].cy(), w, 0.01);      // front view
    EXPECT_NEAR(boxes[2].dy(), 555, 0.01);
    EXPECT_NEAR(boxes[3].cx(), 1200, 0.01);   // next hood
    EXPECT_NEAR(boxes[4].cx(), 2400, 0.01);
    // Side views beyond the rest: both rows at the side position moved by
    // half the depth, the second mirrored.
    const double sideX = 3000 + 300;
    EXPECT_NEAR(boxes[6].cx(), sideX + 1200, 0.01);
    EXPECT_NEAR(boxes[7].cx(), sideX + 1200, 0.01);
    EXPECT_NEAR(boxes[6].cy(), w, 0.01);
    EXPECT_NEAR(boxes[6].dx(), 1200, 0.01);
    std::vector<std::string> shown = textsOnly(picture.value);
    // Only the set of texts matters here, not the order in which the views were built.
    std::sort(shown.begin(), shown.end());
    // Top numbers of both rows, the side views' hood (the one with the CJ
    // unit) in both rows, and the active hood 1 of the back row.
    const std::vector<std::string> expected = {"1.1.", "1.2.", "1.2.", "2.1.", "2.2.", "2.2.", "ACTIVE"};
    EXPECT_EQ(shown, expected);
    // The back row is turned round and one side view mirrored, so their texts would run backwards
    // without the text fix.
    for (const TextLine& t : texts(picture.value))
        EXPECT_GE(t.xdir.x, 0.0) << t.text << " reads left to right";
}

TEST_F(GroupPictures, BadOrMissingModelsLeaveTheirViewsOut)
{
    auto group = hoodGroup("0", {1000, 1000}, 1000);
    // A family that cannot be part of a file name gives no model name, so all three views drop
    // out.
    std::strcpy(group->family, "..\\");
    DsgHeldModel picture;
    m2d_hood_group_gm_model(&picture.value, group.get(), 0, 0, M2D_HOOD_TOP | M2D_HOOD_FRONT | M2D_HOOD_SIDE);
    EXPECT_EQ(picture.value.count, 0);

    // Only the top view of family ZAN exists.
    ASSERT_TRUE(folder.add(L"arvela_hood_zan_top.qmd", m2dtest::hoodTop()));
    std::strcpy(group->family, "ZAN");
    m2d_hood_group_gm_model(&picture.value, group.get(), 0, 0, M2D_HOOD_TOP | M2D_HOOD_FRONT | M2D_HOOD_SIDE);
    EXPECT_EQ(faces(picture.value).size(), 2u);

    // An empty group gives an empty picture.
    DsgHeldModel none;
    group->nmodules = 0;
    m2d_hood_group_gm_model(&none.value, group.get(), 0, 0, M2D_HOOD_TOP);
    EXPECT_EQ(none.value.count, 0);
    // More than five hoods a row are bounded to five.
    auto many = hoodGroup("0", {1000, 1000, 1000, 1000, 1000}, 1000);
    // Only five modules are filled in, so the count of 9 claims more hoods than the group holds.
    many->nmodules = 9;
    DsgHeldModel five;
    m2d_hood_group_gm_model(&five.value, many.get(), 0, 0, M2D_HOOD_TOP);
    EXPECT_EQ(faces(five.value).size(), 5u);
}

TEST_F(GroupPictures, DrawingShowsTheGroup)
{
    std::unique_ptr<qd_handle_type, int (*)(qd_handle_type*)> qd(qd_create_without_wnd(0, 0, 400, 300), qd_release);
    auto group = hoodGroup("0", {1000, 1500}, 1000);
    m2d_hood_group_model(qd.get(), group.get(), 0, 0, M2D_HOOD_TOP);
    // Shown twice, the drawing holds one picture.
    m2d_hood_group_model(qd.get(), group.get(), 0, 0, M2D_HOOD_TOP);
    gm_point lo, hi;
    ASSERT_EQ(qd_get_bbox_vcs(qd.get(), &lo, &hi), 0);
    // The first hood spans -500 to 500 and the second, centred at 1000, spans 250 to 1750: 2250 in
    // all, not the 2500 of the lengths.
    EXPECT_NEAR(hi.x - lo.x, 2250, 1.0);  // rectangles centred on their places
    EXPECT_EQ(qd->dimensionFont.height, 75.0f);  // floor(2500 / 100) + 50

    dsg_devicetype row{};
    std::strcpy(row.coolcode, "JEN/B");
    setPair(row, 0, "L", "2000");
    row.blb = 2000;
    std::unique_ptr<qd_handle_type, int (*)(qd_handle_type*)> beam(qd_create_without_wnd(0, 0, 400, 300),
                                                                   qd_release);
    m2d_beam_group_model_by_code(beam.get(), "JEN/B-125-2000", &row);
    ASSERT_EQ(qd_get_bbox_vcs(beam.get(), &lo, &hi), 0);
    // The beam's length goes to L2, which makes that rectangle the widest; the others keep their
    // default 100. The font height is floor(2000 / 100) + 50 = 70.
    EXPECT_NEAR(hi.x - lo.x, 2000, 1.0);
    EXPECT_EQ(beam->dimensionFont.height, 70.0f);
}

TEST_F(GroupPictures, TheModuleExportsThePicturesByName)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    // The lookup uses the plain names, so an export under a decorated name would fail here.
    for (const char* name : {"m2d_beam_group_gm_model", "m2d_beam_group_model", "m2d_hood_group_gm_model",
                             "m2d_hood_group_model", "m2d_init_tools"})
        EXPECT_NE(GetProcAddress(module.module(), name), nullptr) << name;
    using InitTools = int(WINAPI*)(qd_handle_type*, const char*, int32_t, int);
    const InitTools init = module.find<InitTools>("m2d_init_tools");
    ASSERT_NE(init, nullptr);
    std::unique_ptr<qd_handle_type, int (*)(qd_handle_type*)> qd(qd_create_without_wnd(0, 0, 400, 300), qd_release);
    // Calling through the exported pointer checks the calling convention and arguments as well as
    // the name: 1000 gives floor(10) + 50 = 60.
    EXPECT_EQ(init(qd.get(), "arvela_beam_jen_group.qmd", 1000, 0), 0);
    EXPECT_EQ(qd->dimensionFont.height, 60.0f);
}
