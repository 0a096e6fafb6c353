// One model holding a curve of every shape, every parametric solid and the torus: its picture
// holds each once, and its edge pictures from several eyes are left as DXF drawings in dxf-out
// for the independent reader and renderer (core/geometry/primitives/tests/render_pictures.py
// BIN/dxf-out OUT model_all).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_model_pictures_test_detail {

using qmdtest::curvePoints;

// A compact-node sub-model (kind 1): a cross of two lines in pen 0.
std::string crossSubmodel()
{
    // The attachment is a 32-bit count, low byte first, followed by that many nodes of 16 bytes:
    // four for the type and twelve for three floats. Four nodes make 4 + 4 * 16 = 68 bytes. The
    // count is written by hand, so it must change with the number of node() calls below.
    std::string hex = "04000000";
    auto node = [&](uint16_t type, float x, float y) {
        char text[16];
        // The low byte goes first: 1001 is 0x03E9 and becomes E9030000.
        snprintf(text, sizeof text, "%02X%02X0000", type & 0xFF, type >> 8);
        hex += text;
        for (float v : {x, y, 0.0f}) {
            // The float's bytes are taken in memory order, which matches the low-byte-first layout
            // only on a little-endian machine.
            const uint8_t* f = reinterpret_cast<const uint8_t*>(&v);
            snprintf(text, sizeof text, "%02X%02X%02X%02X", f[0], f[1], f[2], f[3]);
            hex += text;
        }
    };
    // 1001 starts a line and 1003 ends it, so the order of the calls matters: each pair is one
    // diagonal of the cross.
    node(1001, -1, -1);
    node(1003, 1, 1);
    node(1001, -1, 1);
    node(1003, 1, -1);
    return "rec BD 4\ni16 1125 1\nattach hex " + hex + "\n";
}

// The elements stand apart in rows, the curves near y = 0 and the solids from y = 400, 800 and
// 1200, so that they do not cover each other in the drawings. The last record, BR 22, names the
// cross through 1201 4, so the BD record must keep the id 4.
std::string allTypes()
{
    const std::string z = "vec 1466 0 0 1\n";
    return qmdtest::qmdHeader(2019080) + crossSubmodel() +
           "rec CU 1\n" + z + "i16 1147 1\n" +
           curvePoints({{0, 0, 0, 0, 20, 0}, {200, 0, 0, 1, 40, 0}, {200, 150, 0, 0, 20, 0}, {0, 150, 0, 0, 20, 0}}) +
           "rec CU 2\n" + z + "i16 1120 1\n" + curvePoints({{400, 75, 0, 0, 60, 0}}) +
           "rec CU 3\n" + z + "i16 1120 2\ni16 1147 1\nf32 1305 15\n" +
           curvePoints({{700, 75, 0, 0, 150, 0}, {0, 0, 0, 0, 100, 0}}) +
           "rec CU 5\n" + z + "i16 1120 6\ni16 1147 1\n" + curvePoints({{1000, 75, 0, 0, 70, 0}}) +
           "rec BX 11\n" + z + "vec 1451 0 400 0\nf32 1305 30\n" +
           "rec CY 12\n" + z + "vec 1451 300 400 0\nf32 1308 80\nf32 1303 150\n" +
           "rec CO 13\n" + z + "vec 1451 600 400 0\nf32 1303 150\nf32 1308 100\nf32 1309 50\nf32 1312 20\n" +
           "rec BA 14\n" + z + "vec 1451 900 450 50\nf32 1306 50\n" +
           "rec BS 15\n" + z + "vec 1451 1200 400 0\nf32 1306 60\nf32 1303 40\nf32 1307 30\n" +
           "rec RC 16\n" + z + "vec 1451 0 800 0\nf32 1303 150\nf32 1308 60\nf32 1301 120\nf32 1302 80\n" +
           "rec EL 17\n" + z + "vec 1451 300 800 0\nf32 1308 50\nf32 1306 100\nf32 1310 90\n" +
           "rec CP 18\n" + z + "vec 1451 600 800 0\nf32 1303 100\nf32 1301 150\nf32 1308 80\n" +
           "rec CC 19\n" + z + "vec 1451 900 800 0\nf32 1301 50\nf32 1308 100\nf32 1309 60\nf32 1310 60\n" +
           "rec NU 20\n" + z + "vec 1451 1200 800 0\ni16 1120 6\nf32 1308 80\nf32 1303 40\n" +
           "rec TR 21\n" + z + "vec 1451 0 1200 0\nf32 1306 80\nf32 1307 15\n" +
           "rec BR 22\n" + z + "vec 1451 300 1200 0\ni32 1201 4\nf32 1301 50\nf32 1302 50\nf32 1303 50\n";
}

TEST(QmModelPictures, EveryTypeOnceAndItsEdgePictures)
{
    qmdtest::TestModel model(allTypes());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // This TestModel is not the qmdtest one above: it wraps the node model that receives the
    // picture.
    TestModel pic;
    ASSERT_EQ(qm_create_pic(model.handle(), &pic.m), 0);
    std::map<int, int> headers;
    for (int i = 0; i < pic.m.count; ++i) {
        // A type that never occurs reads as 0 from the map, so a missing element fails the counts
        // below just as a doubled one does.
        ++headers[pic.type(i)];
        const NodeView n = pic.at(i);
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << i;
    }
    for (int type : {GMNODE_BOX_CENTER, GMNODE_CDUCT_P, GMNODE_CREDUCTION_P1, GMNODE_BALL_P, GMNODE_BALLSEG_P,
                     GMNODE_RCREDUCTION_PC, GMNODE_ELBOW_PINT, GMNODE_CP_COLLAR_PLANE_P, GMNODE_CC_COLLAR_MAIN_P,
                     GMNODE_NUT_P, GMNODE_TORUS_P, GMNODE_ARC_CENTER})
        EXPECT_EQ(headers[type], 1) << type;
    // Of the four CU records, the circle CU 2 is counted above as the one arc centre, which leaves
    // three curve headers. The two line starts are the strokes of the cross placed by BR 22.
    EXPECT_EQ(headers[GMNODE_CURVE_HEADER], 3);
    EXPECT_EQ(headers[GMNODE_PLINE_STARTPOINT], 2);

    // The checks above do not stop the test, so the drawings are left for inspection even when a
    // count is wrong.
    leaveFourViews(&pic.m, "model_all", 100);
}

} // namespace qm_model_pictures_test_detail
