// The geometry object CQ3dGeometry without drawing: defaults, the model and parameter text, the
// picture cache, the view maths, settings, pens, and the DXF and X3D outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "geometry/classes/gm_connection_points.h"
#include "geometry/classes/gm_primitive_desc.h"
#include "geometry/kernel/gm_point_vector.h"
#include "model/classes/q3d_geometry.h"
#include "model/classes/tests/pyrrin_test_models.h"
#include "model/engine/qm_model.h"
#include "model/export/qm_dxf_export.h"
#include "model/tests_common/qm_test_outputs.h"
#include "tav_test_support.h"

namespace q3d_geometry_test_detail {

using pyrrintest::header;

// Each component has its own tolerance of 1e-3, wide enough for expected values written with four
// decimals such as 0.7071. The checks are EXPECTs, so one wrong component does not hide the
// others.
void expectVector(const CGmVector& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.z, z, 1e-3);
}

TEST(CQ3dGeometry, ANewObjectLooksFromTwoTwoFiveAndFortyFive)
{
    CQ3dGeometry g;
    EXPECT_EQ(g.viewMode(), 0);
    EXPECT_TRUE(g.isInRenderedMode());
    uint8_t r = 0, gr = 0, b = 0;
    g.getRenderBkgColor(r, gr, b);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(gr, 180);
    EXPECT_EQ(b, 230);
    // The false result says that no own wireframe background is set. It turns true once
    // setWireframeBkgColor has been called, as SettingsAreStoredAsGiven checks.
    EXPECT_FALSE(g.getWireframeBkgColor(r, gr, b));
    g.getDimtextColor(r, gr, b);
    EXPECT_EQ(r + gr + b, 255 + 255);
    EXPECT_EQ(g.brennoCalcReso(), 1);
    EXPECT_TRUE(g.renderPerspectiveEnabled() && g.renderAntiAliasEnabled() && g.pixelFmtOptimizationEnabled());
    EXPECT_FALSE(g.isViewInitialized());
    EXPECT_EQ(g.initialZoomCoeff(), 1.0);
    double state[6];
    // Without an initialised view the call returns false but still fills the array: four values
    // that add up to 4, then the horizontal and the vertical angle.
    EXPECT_FALSE(g.getViewState(state));
    EXPECT_EQ(state[0] + state[1] + state[2] + state[3], 4.0);
    EXPECT_EQ(state[4], 225.0);
    EXPECT_EQ(state[5], 45.0);
    CGmVector dir, up;
    g.getViewDirection(dir, up);
    // The direction points from the viewer into the scene: (-cos v cos h, -cos v sin h, -sin v).
    // For h = 225 and v = 45 that is 0.7071 * 0.7071 = 0.5 in x and y, and -0.7071 in z.
    expectVector(dir, 0.5, 0.5, -0.7071);
    // The up vector stands upright on the view direction.
    EXPECT_NEAR(up.dotProduct(dir), 0, 1e-9);
    EXPECT_GT(up.z, 0);
    EXPECT_TRUE(g.qm().isEmpty());
    EXPECT_TRUE(g.pic().isEmpty());
}

// Angles against directions both ways: (h, v) gives dir (and up), and dir gives (h, v) back.
TEST(CQ3dGeometry, ViewDirectionsAndAngles)
{
    struct Case {
        float h, v;
        double dir[3];
        double up[3];
    };
    const double s = std::sqrt(0.5);
    // The up column follows (-sin v cos h, -sin v sin h, cos v). For 315 and 30 this is -0.5 *
    // 0.7071 = -0.3536, then +0.3536, then 0.866. Looking straight up or down, a direction alone
    // carries no horizontal angle, so those two rows use 270, the value setViewDirection settles
    // on.
    const Case cases[] = {
        {270, 90, {0, 0, -1}, {0, 1, 0}},      // from above, north up
        {270, -90, {0, 0, 1}, {0, -1, 0}},     // from below
        {0, 0, {-1, 0, 0}, {0, 0, 1}},         // from +x
        {90, 0, {0, -1, 0}, {0, 0, 1}},        // from +y
        {180, 45, {s, 0, -s}, {s, 0, s}},      // from -x above
        {315, 30, {-0.6124, 0.6124, -0.5}, {-0.3536, 0.3536, 0.866}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.v);
        CQ3dGeometry g;
        g.setViewAngle(c.h, c.v);
        CGmVector dir, up;
        g.getViewDirection(dir, up);
        expectVector(dir, c.dir[0], c.dir[1], c.dir[2]);
        expectVector(up, c.up[0], c.up[1], c.up[2]);
        CQ3dGeometry back;
        // The factor 3 makes the vector longer than a unit vector, so the angles must come from
        // its direction and not from its raw components.
        back.setViewDirection(CGmVector(c.dir[0] * 3, c.dir[1] * 3, c.dir[2] * 3));
        float h = 0, v = 0;
        back.getViewAngle(h, v);
        // The angles are compared to 0.01 degrees because the directions in the last row are
        // rounded to four decimals.
        EXPECT_NEAR(h, c.h, 0.01);
        EXPECT_NEAR(v, c.v, 0.01);
    }
}

TEST(CQ3dGeometry, AngleSettersAndRotations)
{
    struct Case {
        const char* what;
        float h0, v0;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own call.
        void (*change)(CQ3dGeometry&);
        float h, v;
    };
    // Horizontal turns wrap into 0..360: 5 - 10 = -5 becomes 355, and 10 + 730 = 740 becomes 20. A
    // turn that ends close to north snaps to 0 from either side: 0.3 + 0.1 = 0.4 and 0.2 - 0.4 =
    // -0.2 both give 0. Vertical turns stop at the limit instead of wrapping. setViewAngle judges
    // its two angles separately, so (361, 20) leaves h at 10 yet takes v = 20.
    const Case cases[] = {
        {"-10 from 5", 5, 0, [](CQ3dGeometry& g) { g.rotateViewAngleHorizontal(-10); }, 355, 0},
        {"+0.1 from 0.3 snaps to 0", 0.3f, 0, [](CQ3dGeometry& g) { g.rotateViewAngleHorizontal(0.1f); }, 0, 0},
        {"-0.4 from 0.2 snaps to 0", 0.2f, 0, [](CQ3dGeometry& g) { g.rotateViewAngleHorizontal(-0.4f); }, 0, 0},
        {"+730 from 10", 10, 0, [](CQ3dGeometry& g) { g.rotateViewAngleHorizontal(730); }, 20, 0},
        {"vertical clamps at 90", 0, 80, [](CQ3dGeometry& g) { g.rotateViewAngleVertical(25); }, 0, 90},
        {"vertical clamps at -90", 0, -80, [](CQ3dGeometry& g) { g.rotateViewAngleVertical(-25); }, 0, -90},
        {"h outside 0..360 is not taken", 10, 10, [](CQ3dGeometry& g) { g.setViewAngle(361, 20); }, 10, 20},
        {"v outside -90..90 is not taken", 10, 10, [](CQ3dGeometry& g) { g.setViewAngle(20, -91); }, 20, 10},
        {"h above 359.9 is 0", 10, 10, [](CQ3dGeometry& g) { g.setViewAngle(359.95f, 10); }, 0, 10},
        {"h of 360 is 0", 10, 10, [](CQ3dGeometry& g) { g.setViewAngle(360, 10); }, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQ3dGeometry g;
        g.setViewAngle(c.h0, c.v0);
        c.change(g);
        // No row expects -1, so an output that getViewAngle left unwritten would fail the
        // comparison.
        float h = -1, v = -1;
        g.getViewAngle(h, v);
        EXPECT_NEAR(h, c.h, 1e-4);
        EXPECT_NEAR(v, c.v, 1e-4);
    }
}

TEST(CQ3dGeometry, TheViewRecordAndTheKeptView)
{
    CQ3dGeometry g;
    g.setViewDirection(CGmVector(0, 0, -1));
    // Before a view is kept, zoom multiplies the initial coefficient, 1 * 2 = 2, and does not make
    // the view count as initialised.
    g.zoom(2);
    EXPECT_EQ(g.initialZoomCoeff(), 2.0);
    EXPECT_FALSE(g.isViewInitialized());
    double info[10];
    EXPECT_FALSE(g.getBrennoViewInfo(info));
    // The record keeps its neutral 1.0 here although the initial coefficient is already 2; the two
    // are separate values.
    EXPECT_EQ(info[2], 1.0);
    const double kept[4] = {10, 20, 0.5, 0.25};
    g.saveBrennoZoomInfo(kept);
    EXPECT_TRUE(g.getBrennoViewInfo(info));
    // The first four entries are the kept zoom values as given. Entries 4 to 6 are the view
    // direction reversed, so (0, 0, -1) appears as (0, 0, 1), and 7 to 9 are the up vector (0, 1,
    // 0).
    const double want[10] = {10, 20, 0.5, 0.25, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(info[i], want[i], 1e-9) << i;
    // With a kept view the same call works on the kept values instead: entries 2 and 3 go from 0.5
    // and 0.25 to 1.0 and 0.5, while the initial coefficient stays 2.
    g.zoom(2);
    EXPECT_EQ(g.initialZoomCoeff(), 2.0);
    double state[6];
    EXPECT_TRUE(g.getViewState(state));
    EXPECT_EQ(state[2], 1.0);
    EXPECT_EQ(state[3], 0.5);
    EXPECT_EQ(state[4], 270.0);

    CQ3dGeometry other;
    // Taking over a state also marks the view as initialised, and the angles come from entries 4
    // and 5 of the array.
    other.setViewState(state);
    EXPECT_TRUE(other.isViewInitialized());
    float h = 0, v = 0;
    other.getViewAngle(h, v);
    EXPECT_EQ(h, 270.0f);
    EXPECT_EQ(v, 90.0f);

    long x = 1, y = 1;
    float f = 1;
    EXPECT_FALSE(g.hasZoomPlusPoint(x, y, f));
    g.setZoomPlusPoint(30, 40, 1.5f);
    EXPECT_TRUE(g.hasZoomPlusPoint(x, y, f));
    // The sum 30 + 40 checks both coordinates at once.
    EXPECT_EQ(x + y, 70);
    EXPECT_EQ(f, 1.5f);
    g.resetZoomPlusPoint();
    EXPECT_FALSE(g.hasZoomPlusPoint(x, y, f));
}

TEST(CQ3dGeometry, ViewModesFreeThePictureAndMayKeepTheView)
{
    CQ3dGeometry g;
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(pyrrintest::boxModel())));
    g.setViewMode(3, true);
    ASSERT_TRUE(g.updatePicIfNeeded());
    const double kept[4] = {1, 2, 3, 4};
    g.saveBrennoZoomInfo(kept);
    // Setting the mode that is already active changes nothing: picture and kept view both survive,
    // even though the second argument is true.
    g.setViewMode(3, true);
    EXPECT_FALSE(g.pic().isEmpty());
    EXPECT_TRUE(g.isViewInitialized());
    // A real change of mode frees the picture, which has to be built again for the new mode. The
    // second argument decides about the kept view: false leaves it, true drops it, as the step to
    // mode 5 shows.
    g.setViewMode(2, false);
    EXPECT_TRUE(g.pic().isEmpty());
    EXPECT_TRUE(g.isViewInitialized());
    EXPECT_EQ(g.qmDimtextModeValue(), 1);
    EXPECT_FALSE(g.isInRenderedMode());
    g.setViewMode(5, true);
    EXPECT_FALSE(g.isViewInitialized());
    EXPECT_EQ(g.qmDimtextModeValue(), 4);
    EXPECT_TRUE(g.isInRenderedMode());
    // Modes 0 and 1 share dimension mode 0; from mode 2 on the value is the view mode less one.
    g.setViewMode(1, true);
    EXPECT_EQ(g.qmDimtextModeValue(), 0);
}

// What a recalculation hands the model: curve resolution, dimension mode by view mode, pen 40 and
// the dimension colour.
TEST(CQ3dGeometry, CalculationSettingsGoToTheModel)
{
    // The segments follow 16 << reso: 0 gives 16, 1 gives 32 and 2 gives 64. The rows go through
    // all six view modes, so a change to the mapping of dimension modes shows up here.
    const struct {
        int viewMode;
        short reso;
        uint16_t dimMode, segments;
    } cases[] = {{0, 1, 0, 32}, {1, 0, 0, 16}, {2, 2, 1, 64}, {3, 1, 2, 32}, {4, 1, 3, 32}, {5, 1, 4, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        CQ3dGeometry g;
        ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(pyrrintest::boxModel())));
        g.setViewMode(c.viewMode, true);
        g.setBrennoCalculationReso(c.reso);
        g.setDimtextColor(1, 2, 3);
        // The setters come before this call because the model's fields are read straight from its
        // handle afterwards.
        ASSERT_TRUE(g.updatePyrrinCalculations());
        const pyrrin_datatype* m = g.qm().qmHandle();
        EXPECT_EQ(m->dimtext_mode, c.dimMode);
        EXPECT_EQ(m->solid_resolution, c.segments);
        EXPECT_EQ(m->dim_sidepen, 40);
        EXPECT_EQ(m->dimtext_color[2], 3);
    }
}

TEST(CQ3dGeometry, ThePictureIsCentredUnlessItKeepsItsOrigin)
{
    CQ3dGeometry g;
    // The box is 300 long in x and lies around x = 1000, so with its origin kept it runs from 850
    // to 1150, and centred from -150 to 150.
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(header() + "rec BX 1\nvec 1466 0 0 1\nvec 1451 1000 0 500\n"
                                                                "f32 1301 300\nf32 1302 200\nf32 1303 150\n")));
    ASSERT_TRUE(g.updatePicIfNeeded());
    CGmPoint lo, hi;
    ASSERT_TRUE(g.pic().getBoundingBox(lo, hi, true));
    // Opposite bounds that add up to 0 mean the box is centred on that axis. The sum is compared
    // with a tolerance because the bounds are computed floating-point values.
    EXPECT_NEAR(lo.x + hi.x, 0, 1e-6);
    EXPECT_NEAR(lo.z + hi.z, 0, 1e-6);
    EXPECT_NEAR(hi.x - lo.x, 300, 1e-6);
    g.setFncFlag(CQ3dGeometry::FNC_KEEP_ORIGIN);
    // The offset is part of the built nodes, so changing this flag in either direction must free
    // the picture. Otherwise the cache would go on showing the old position.
    EXPECT_TRUE(g.pic().isEmpty());
    EXPECT_TRUE(g.keepPictureOrigin());
    ASSERT_TRUE(g.updatePicIfNeeded());
    ASSERT_TRUE(g.pic().getBoundingBox(lo, hi, true));
    EXPECT_NEAR((lo.x + hi.x) / 2, 1000, 1e-6);
    // The text bit leaves the picture alone.
    g.setFncFlag(CQ3dGeometry::FNC_TEXTS_RENDERED);
    EXPECT_FALSE(g.pic().isEmpty());
    EXPECT_TRUE(g.isTextVisibleInRenderedMode());
    g.delFncFlag(CQ3dGeometry::FNC_TEXTS_RENDERED);
    EXPECT_FALSE(g.pic().isEmpty());
    g.delFncFlag(CQ3dGeometry::FNC_KEEP_ORIGIN);
    EXPECT_TRUE(g.pic().isEmpty());
    EXPECT_EQ(g.fncFlags(), 0);
}

TEST(CQ3dGeometry, ParameterTextAppliesAtTheNextBuild)
{
    CQ3dGeometry g;
    // The box has no x size of its own but names the parameter L, whose value in the model is 300.
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(
        header() + "rec AP 1\ntext 1501 L\nf32 1304 300\nrec BX 1\nvec 1466 0 0 1\nf32 1302 200\nf32 1303 150\n"
                   "text 1511 L\n")));
    ASSERT_TRUE(g.updatePicIfNeeded());
    CGmPoint lo, hi;
    ASSERT_TRUE(g.pic().getBoundingBox(lo, hi, true));
    EXPECT_NEAR(hi.x - lo.x, 300, 1e-6);
    // The text is stored as given and the cached picture is dropped; the new length appears when
    // the next build applies L=500. Without the drop, updatePicIfNeeded would have no reason to
    // rebuild and the box would stay 300 long.
    g.setPyrrinParameterSetValues(L"L=500");
    EXPECT_TRUE(g.pic().isEmpty());
    CWsz text;
    g.getPyrrinParameterSetValues(text);
    EXPECT_STREQ(text.wsz(), L"L=500");
    ASSERT_TRUE(g.updatePicIfNeeded());
    ASSERT_TRUE(g.pic().getBoundingBox(lo, hi, true));
    EXPECT_NEAR(hi.x - lo.x, 500, 1e-6);
}

TEST(CQ3dGeometry, ModelBytesAndCopies)
{
    tavtest::TempDir dir;
    const CQbStreamBuffer bytes = pyrrintest::modelStream(pyrrintest::boxModel());
    const std::wstring path = dir.file(L"box.qmd");
    ASSERT_TRUE(tavtest::writeFileBytes(path, std::string(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<size_t>(bytes.length()))));
    CQ3dGeometry g;
    CQbStreamBuffer out;
    // An object without a model has no bytes to give, so the call fails.
    EXPECT_FALSE(g.getPyrrin(out));
    ASSERT_TRUE(g.readPyrrin(path.c_str()));
    ASSERT_TRUE(g.getPyrrin(out));
    EXPECT_EQ(out.length(), bytes.length());
    // The object's own bytes read again.
    EXPECT_TRUE(g.setPyrrin(g.qmdStream()));
    EXPECT_EQ(g.qmdStream().length(), bytes.length());
    EXPECT_EQ(g.qm().nmbOfParams(), 2);

    g.setViewMode(2, false);
    g.setDimtextHeight(12, true);
    ASSERT_TRUE(g.updatePicIfNeeded());
    // Copying does not take over the model, the picture, the model bytes or the view mode: the
    // copy starts like a new object and the source stays as it was. Code that needs the model in a
    // second object must hand over the bytes with setPyrrin.
    const CQ3dGeometry copy(g);
    EXPECT_TRUE(copy.qm().isEmpty());
    EXPECT_TRUE(copy.pic().isEmpty());
    EXPECT_EQ(copy.viewMode(), 0);
    EXPECT_EQ(copy.qmdStream().length(), 0);
    EXPECT_FALSE(g.qm().isEmpty());
    CQ3dGeometry assigned;
    ASSERT_TRUE(assigned.setPyrrin(bytes));
    // Assignment follows the same rule, so the model that the target held before is gone
    // afterwards.
    assigned = g;
    EXPECT_TRUE(assigned.qm().isEmpty());
    EXPECT_FALSE(g.pic().isEmpty());

    const CQbStreamBuffer junk = [] {
        CQbStreamBuffer b;
        // The length 11 covers the characters without the closing zero.
        b.copyDataFrom("not a model", 11);
        return b;
    }();
    // Bytes that cannot be read also cost the object its earlier model. A caller that wants to go
    // on with the old one has to keep its bytes.
    EXPECT_FALSE(g.setPyrrin(junk));
    EXPECT_TRUE(g.qm().isEmpty());
    EXPECT_FALSE(g.getPyrrin(out));
    EXPECT_FALSE(g.readPyrrin(dir.file(L"missing.qmd").c_str()));
    EXPECT_FALSE(g.readPyrrin(L""));
    // Without a model there is nothing to build or calculate, and both update calls report this as
    // false.
    EXPECT_FALSE(g.updatePicIfNeeded());
    EXPECT_FALSE(g.updatePyrrinCalculations());
}

TEST(CQ3dGeometry, SettingsAreStoredAsGiven)
{
    CQ3dGeometry g;
    // The true flag is stored in the sign, so 12 becomes -12, while the arrow length given with
    // false stays +3.5. Mode 2 stands for an own value and mode 1 for the value of the model.
    g.setDimtextHeight(12, true);
    EXPECT_EQ(g.dimTextHeightMode(), 2);
    EXPECT_EQ(g.dimTextHeightValue(), -12);
    g.useDimtextHeightByPyrrin();
    EXPECT_EQ(g.dimTextHeightMode(), 1);
    g.setDimlineArrowLength(3.5f, false);
    EXPECT_EQ(g.dimTextArrowMode(), 2);
    EXPECT_EQ(g.dimLineArrowLength(), 3.5f);
    g.useDimlineArrowLengthByPyrrin();
    EXPECT_EQ(g.dimTextArrowMode(), 1);
    g.setWireframeBkgColor(1, 2, 3);
    uint8_t r = 0, gr = 0, b = 0;
    EXPECT_TRUE(g.getWireframeBkgColor(r, gr, b));
    EXPECT_EQ(g.wireFrameBkgMode(), 2);
    EXPECT_EQ(r + gr + b, 6);
    g.setDimtextColor(7, 8, 9);
    EXPECT_EQ(g.dimTextColorMode(), 2);
    g.getDimtextColor(r, gr, b);
    EXPECT_EQ(b, 9);
    // By the model: its pen 95, or the own colour without a model.
    g.useDimtextColorByPyrrin();
    g.getDimtextColor(r, gr, b);
    EXPECT_EQ(b, 9);
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(header() + "rec PE 16\ni16 1143 10 20 30\n")));
    g.getDimtextColor(r, gr, b);
    EXPECT_EQ(b, 30);

    // Values outside 0..2 are ignored and not clamped. The 7 comes last on purpose: if it were
    // stored or clamped differently, the result would no longer show that the valid 2 survived it.
    for (short reso : {-1, 3, 2, 7})
        g.setBrennoCalculationReso(reso);
    EXPECT_EQ(g.brennoCalcReso(), 2);
    // With a model loaded the resolution reaches it at once, 16 << 2 = 64, with no call to
    // updatePyrrinCalculations in between.
    EXPECT_EQ(g.qm().qmHandle()->solid_resolution, 64);
    g.enableRenderAntiAlias(false);
    EXPECT_FALSE(g.renderAntiAliasEnabled());
    g.usePenDefinitionsByPyrrin();
    EXPECT_EQ(g.penMode(), 1);
}

TEST(CQ3dGeometry, OwnPenDefinitions)
{
    CQ3dGeometry g;
    // Pen number 0 is refused and takes no place in the list, which is why the count below is 2.
    EXPECT_FALSE(g.initPen(0, 0, 1, false, 0, 0, 0));
    EXPECT_TRUE(g.initPen(3, 2, 4, true, 10, 20, 30));
    EXPECT_TRUE(g.initPen(7, 0, 1, false, 1, 2, 3));
    EXPECT_EQ(g.nPenDef(), 2);
    short pen = 0, style = 0, width = 0, r = 0, gr = 0, b = 0;
    // The first argument is a position from 0 in order of definition, not a pen number: position 0
    // holds pen 3.
    EXPECT_TRUE(g.getPenDefAt(0, pen, style, width, r, gr, b));
    EXPECT_EQ(pen, 3);
    EXPECT_EQ(style, 2);
    // The true flag of initPen turns the width 4 into -4, the same sign rule as for the dimension
    // text height.
    EXPECT_EQ(width, -4);
    EXPECT_EQ(b, 30);
    EXPECT_FALSE(g.getPenDefAt(2, pen, style, width, r, gr, b));
    // A position past the end also clears the outputs. Values left over from pen 3 would add up to
    // 3 + 2 - 4 + 10 + 20 + 30 = 61.
    EXPECT_EQ(pen + style + width + r + gr + b, 0);
    g.reset();
    EXPECT_EQ(g.nPenDef(), 0);
}

// A model with connection points 1 and 2 and a second object whose picture goes between them.
TEST(CQ3dGeometry, ConnectionPointsAndAppendedPictures)
{
    CQ3dGeometry frame;
    ASSERT_TRUE(frame.setPyrrin(pyrrintest::modelStream(
        header() + "rec PC 1\ni16 1129 1\nvec 1451 0 0 0\nrec PC 2\ni16 1129 2\nvec 1451 100 50 0\n" +
        "rec BX 3\nvec 1466 0 0 1\nvec 1451 50 25 0\nf32 1301 100\nf32 1302 50\nf32 1303 10\n")));
    // With the origin kept, the picture stays in the coordinates in which the connection points
    // are given.
    frame.setFncFlag(CQ3dGeometry::FNC_KEEP_ORIGIN);
    CGmConnectionPoint cp;
    ASSERT_TRUE(frame.getConnectionPoint(2, cp));
    EXPECT_NEAR(cp.pt().x, 100, 1e-6);
    CGmConnectionPointArray all;
    EXPECT_TRUE(frame.getConnectionPoints(1, 2, all));
    EXPECT_EQ(all.length(), 2);
    EXPECT_FALSE(frame.getConnectionPoint(5, cp));
    CQ3dGeometry empty;
    // The id is set to 7 first, so the 0 found later proves that a failed lookup resets the point.
    // The array that still holds two points is emptied in the same way.
    cp.setId(7);
    EXPECT_FALSE(empty.getConnectionPoint(1, cp));
    EXPECT_EQ(cp.id(), 0);
    EXPECT_FALSE(empty.getConnectionPoints(1, 2, all));
    EXPECT_EQ(all.length(), 0);

    CQ3dGeometry inner;
    ASSERT_TRUE(inner.setPyrrin(pyrrintest::modelStream(pyrrintest::boxModel())));
    // The comma operator builds the picture first and then counts its nodes; counted without that
    // build, the number would not include the frame's own nodes.
    const int before = (frame.updatePicIfNeeded(), frame.pic().nmbOfNodes());
    // The caller does not have to build the picture of the inner object first; no
    // updatePicIfNeeded call on it precedes this one.
    EXPECT_TRUE(frame.appendAndScalePicFrom(inner, 1, 2));
    EXPECT_GT(frame.pic().nmbOfNodes(), before);
}

// Materials of another model come with their texture numbers raised past the own ones, and so do
// the texture references of the picture appended with them.
TEST(CQ3dGeometry, AppendedMaterialsRaiseTheTextureReferences)
{
    CQ3dGeometry own, other;
    ASSERT_TRUE(own.setPyrrin(pyrrintest::modelStream(qmdtest::outputFixture())));
    ASSERT_TRUE(other.setPyrrin(pyrrintest::modelStream(qmdtest::outputFixture())));
    ASSERT_TRUE(other.updatePicIfNeeded());
    // Collects the texture ids in node order, so ids of appended nodes come after the own ones.
    const auto textureIds = [](const CGmModel& m) {
        std::vector<long> ids;
        const gm_model* raw = m;
        for (int i = 0; i < raw->count; ++i)
            if (raw->nodes[i].type == GMNODE_TEXTURE_ID) {
                // The id is the 32-bit value after the node's type and pen.
                uint32_t id = 0;
                // The bytes are copied out because the id lies at offset 4 inside the node, and
                // memcpy reads it without assumptions about alignment or type.
                memcpy(&id, reinterpret_cast<const unsigned char*>(&raw->nodes[i]) + 4, sizeof id);
                ids.push_back(static_cast<long>(id));
            }
        return ids;
    };
    const std::vector<long> otherIds = textureIds(other.pic());
    // Stops here if the fixture yields no texture nodes, since the comparisons below would prove
    // nothing and back() on an empty vector is undefined.
    ASSERT_FALSE(otherIds.empty());
    ASSERT_TRUE(own.updatePicIfNeeded());
    const int ownNodes = own.pic().nmbOfNodes();
    EXPECT_TRUE(own.appendMaterialsAndPicture(other, other.pic()));
    EXPECT_EQ(own.qm().nmbOfMaterials(), 10);
    EXPECT_EQ(own.pic().nmbOfNodes(), ownNodes + other.pic().nmbOfNodes());
    const std::vector<long> after = textureIds(own.pic());
    ASSERT_EQ(after.size(), 2 * otherIds.size());
    // Each fixture brings 5 materials, 10 after the append, so a texture id n of the other model
    // must become n + 5 to reach its own material again.
    EXPECT_EQ(after.back(), otherIds.back() + 5);
    // An empty picture is refused.
    EXPECT_FALSE(own.appendMaterialsAndPicture(other, CGmModel()));
}

// The 2-D drawing fills closed areas and colours by layer whatever the flags; the 3-D one keeps
// them. Own dimension sizes hold for the export only.
TEST(CQ3dGeometry, DxfDrawings)
{
    // The fourth box in the untextured cyan material: a picture built for rendering names textured
    // materials by texture nodes, which carry no drawing colour.
    std::string fixture = qmdtest::outputFixture("wtext 1505 Geometry unit\n");
    // The 10 is the length of the replaced text. If the fixture no longer contained it, rfind
    // would return npos and replace would throw.
    fixture.replace(fixture.rfind("i16 1116 5"), 10, "i16 1116 4");
    CQ3dGeometry g;
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(fixture)));
    CByteStream twoD, threeD;
    ASSERT_TRUE(g.write2dDxf(twoD, 0));
    ASSERT_TRUE(g.write3dDxf(threeD, 0));
    const std::string text2d = qmdtest::streamText(twoD), text3d = qmdtest::streamText(threeD);
    // The layer name comes from the model's name, in capitals and with the space turned into an
    // underscore.
    EXPECT_NE(text2d.find("GEOMETRY_UNIT"), std::string::npos);
    // Filled areas are SOLIDs; the 3-D drawing keeps its faces.
    EXPECT_NE(text2d.find("\nSOLID"), std::string::npos);
    EXPECT_EQ(text3d.find("\nSOLID"), std::string::npos);
    EXPECT_NE(text3d.find("\n3DFACE"), std::string::npos);
    CByteStream filled3d;
    ASSERT_TRUE(g.write3dDxf(filled3d, QM_DXF_FILL));
    EXPECT_NE(qmdtest::streamText(filled3d).find("\nSOLID"), std::string::npos);
    const std::wstring folder = qmdtest::outputFolder(L"qm-dxf-out");
    qmdtest::writeFileText(folder + L"\\q3d_2d.dxf", text2d);
    // Colour number 256 means "by layer" in DXF, while the 3-D drawing names its colours 1 to 4
    // itself.
    qmdtest::writeFileText(folder + L"\\q3d_2d.expect", "layer GEOMETRY_UNIT\ncolours 256\ntypes SOLID POLYLINE\n");
    qmdtest::writeFileText(folder + L"\\q3d_3d.dxf", text3d);
    qmdtest::writeFileText(folder + L"\\q3d_3d.expect", "layer GEOMETRY_UNIT\ncolours 1 2 3 4\ntypes 3DFACE POLYLINE\n");

    const qm_handle h = g.qm().qmHandle();
    // The model gets sizes 20 and 6 that differ from the object's own 40 and 9, so the checks
    // after the export can tell whether the model's values were put back.
    ASSERT_EQ(qm_set_dimtxt_nominal_height(h, 20), 0);
    ASSERT_EQ(qm_set_dimarrow_nominal_length(h, 6), 0);
    g.setDimtextHeight(40, false);
    g.setDimlineArrowLength(9, false);
    const std::wstring path = folder + L"\\q3d_file_3d.dxf";
    ASSERT_TRUE(g.write3dDxf(path.c_str(), 0));
    EXPECT_EQ(qm_get_dimtxt_nominal_height(h), 20.0f);
    EXPECT_EQ(qm_get_dimarrow_nominal_length(h), 6.0f);
    EXPECT_GT(qmdtest::fileText(path).size(), 1000u);
    qmdtest::writeFileText(folder + L"\\q3d_file_3d.expect", "layer GEOMETRY_UNIT\ncolours 1 2 3 4\n");
    EXPECT_FALSE(g.write2dDxf(L"", 0));
    CQ3dGeometry empty;
    EXPECT_FALSE(empty.write2dDxf(twoD, 0));
    // The stream still held the first drawing, so a length of 0 shows that a failed export empties
    // its target.
    EXPECT_EQ(twoD.dataLen(), 0);
}

// A dimension text element: its text in the drawing takes the own height during the export.
TEST(CQ3dGeometry, OwnDimensionHeightGoesIntoTheDrawing)
{
    const std::string points = "rec PO 1\nvec 1451 0 0 0\nrec PO 2\nvec 1451 500 0 0\n";
    CQ3dGeometry g;
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(header() + points + "rec DT 3\ni32 1201 1\ni32 1202 2\n")));
    // View mode 2 gives dimension mode 1, in which the dimension appears in the drawing as a TEXT
    // entity.
    g.setViewMode(2, true);
    CByteStream plain, own;
    ASSERT_TRUE(g.write3dDxf(plain, 0));
    g.setDimtextHeight(40, false);
    ASSERT_TRUE(g.write3dDxf(own, 0));
    const std::string a = qmdtest::streamText(plain), b = qmdtest::streamText(own);
    EXPECT_NE(a.find("\nTEXT"), std::string::npos);
    EXPECT_NE(b.find("\n40.0"), std::string::npos);
    // The height must be absent from the first export; only then does finding it in the second
    // prove that it comes from setDimtextHeight. The leading line break keeps a number such as
    // 140.0 from matching.
    EXPECT_EQ(a.find("\n40.0"), std::string::npos);
}

TEST(CQ3dGeometry, X3dScenes)
{
    CQ3dGeometry g;
    ASSERT_TRUE(g.setPyrrin(pyrrintest::modelStream(qmdtest::outputFixture())));
    CByteStream scene;
    ASSERT_TRUE(g.writeX3d(scene, false, 400, 300));
    EXPECT_NE(qmdtest::streamText(scene).find("<X3D"), std::string::npos);
    tavtest::TempDir dir;
    // The true flag selects the HTML form, and the file name is the base name with .html added in
    // the given folder.
    ASSERT_TRUE(g.writeX3d(dir.path().c_str(), L"unit", true, 400, 300));
    EXPECT_NE(qmdtest::fileText(dir.file(L"unit.html")).find("<X3D"), std::string::npos);
    CQ3dGeometry empty;
    EXPECT_FALSE(empty.writeX3d(scene, false, 400, 300));
    EXPECT_FALSE(empty.writeX3d(dir.path().c_str(), L"none", false, 400, 300));
}

} // namespace q3d_geometry_test_detail
