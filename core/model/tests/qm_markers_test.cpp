// Connection points, point nodes and bitmaps: defaults of the file, the connection symbol and its
// number text, the pen that switches the symbol off, bitmap pictures and aspect, and the interface's
// list of bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/elements/qm_markers.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_markers_test_detail {

using qmdtest::builtNodes;
using qmdtest::qmdHeader;
using qmdtest::TestModel;
using qmdtest::val;

// Checks marker elements by writing a few record lines as text, putting header() in front and
// letting TestModel read the result. qm_update has to run before the tests look at anything
// calculated. They then find an element by its id and read its fields through a cast to the struct
// of its type, or take its picture from builtNodes and count nodes with countIn. The bitmap test
// also walks the model's element list beside the interface's own list to show that both keep the
// same order.
std::string header()
{
    return qmdHeader(2019080);
}

// Both ends of the range count, so a marker whose node types are consecutive numbers is counted
// with one call.
int countIn(const std::vector<gm_node>& nodes, int from, int to)
{
    int n = 0;
    for (const gm_node& x : nodes)
        n += x.type >= from && x.type <= to ? 1 : 0;
    return n;
}

TEST(QmMarkers, ConnectionPointDefaultsAndPointRecords)
{
    // In order: nothing given yields direction (1, 0, 0) and number 1; a direction only 0.001 long
    // is dropped for (1, 0, 0), and 1101 supplies the number; with both present, 1129 wins over
    // 1101 (7, not 4), and (0, 2, 0) keeps its length; a PO record with 1115 set to 1 also becomes
    // a connection point.
    struct Case {
        const char* record;
        int type;
        gm_point direction;
        uint16_t number;
    } cases[] = {
        {"rec PC 1\n", QM_ELEM_CONNECTION, {1, 0, 0}, 1},
        {"rec PC 1\nvec 1461 0 0 0.001\ni16 1101 4\n", QM_ELEM_CONNECTION, {1, 0, 0}, 4},
        {"rec PC 1\nvec 1461 0 2 0\ni16 1129 7\ni16 1101 4\n", QM_ELEM_CONNECTION, {0, 2, 0}, 7},
        {"rec PO 1\ni16 1115 1\ni16 1129 3\n", QM_ELEM_CONNECTION, {1, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TestModel model(header() + c.record);
        ASSERT_EQ(qm_update(model.handle()), 0);
        const qm_elemtype* e = qm_elem_find(model.handle(), 1);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->type, c.type);
        // The cast is valid only for a connection element, which is why the type is asserted
        // first.
        const auto* x = reinterpret_cast<const qm_connection_elem*>(e);
        qmdtest::expectPoints({x->direction}, {c.direction}, 0);
        EXPECT_EQ(x->number, c.number);
    }
    // With 1115 set to 3 the same PO record becomes a plain node instead: 1101 is then the node's
    // type, and the pen is 1 because the record names none.
    TestModel node(header() + "rec PO 1\ni16 1115 3\ni16 1101 98\nvec 1451 1 2 3\n");
    ASSERT_EQ(qm_update(node.handle()), 0);
    ASSERT_EQ(qm_elem_find(node.handle(), 1)->type, QM_ELEM_POINTNODE);
    std::vector<gm_node> nodes = builtNodes(node.handle(), 1);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].type, 98);
    EXPECT_EQ(nodes[0].pen, 1);
    qmdtest::expectPoints({{nodes[0].x, nodes[0].y, nodes[0].z}}, {{1, 2, 3}}, 0);
}

TEST(QmMarkers, ConnectionSymbolAndItsNumber)
{
    // The three texts return as one node at (40, 30, 20): 1512 gives x, 1513 gives y and 1511
    // gives z.
    TestModel model(header() + "rec PC 1\ni16 1129 12\ntext 1512 40\ntext 1513 30\ntext 1511 20\n");
    // A model read through the interface starts without symbols.
    EXPECT_EQ(model->connection_pen, 0);
    ASSERT_EQ(qm_set_connectionpoint_pen(model.handle(), 3), 0);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // The symbol scales with display_size[2], but with no less than 1, so the expected distance
    // below must use the same floor.
    const double l = model->display_size[2] < 1 ? 1 : model->display_size[2];
    std::vector<gm_node> nodes = builtNodes(model.handle(), 1);
    ASSERT_EQ(countIn(nodes, GMNODE_CONNPOINT_P, GMNODE_CONNPOINT_DIM), 4);
    for (const gm_node& n : nodes)
        if (n.type == GMNODE_CONNPOINT_DIM)
            qmdtest::expectPoints({{n.x, n.y, n.z}}, {{40, 30, 20}}, 0);
    // Four lines in the symbol's pen: the shaft, two arrow strokes, the rotation mark.
    int lines = 0;
    // Each line has one start node, so counting start nodes in pen 3 counts the symbol's lines.
    for (const gm_node& n : nodes)
        lines += n.type == GMNODE_PLINE_STARTPOINT && n.pen == 3 ? 1 : 0;
    EXPECT_EQ(lines, 4);
    int textNodes = 0;
    for (const gm_node& n : nodes) {
        if (n.type != GMNODE_TXTLINE_XDIR)
            continue;
        ++textNodes;
        // The record sets no position, so the distance is measured from the origin: 0.4 of the
        // symbol's length.
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 0.4 * l, 1e-9);
    }
    EXPECT_EQ(textNodes, 1);

    // No qm_update follows, so the new pen has to take effect when the nodes are next built. Only
    // the four connection nodes remain; the lines and the number go.
    ASSERT_EQ(qm_set_connectionpoint_pen(model.handle(), 0), 0);
    nodes = builtNodes(model.handle(), 1);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_EQ(countIn(nodes, GMNODE_CONNPOINT_P, GMNODE_CONNPOINT_DIM), 4);
}

TEST(QmMarkers, BitmapPictureAspectAndList)
{
    // Element 1 carries ten bytes that do not start like a picture, element 2 twelve bytes
    // starting with the PNG signature, and element 3 has no attachment.
    TestModel model(header() + "rec BM 1\nattach hex 00112233445566778899\n" +
                    "rec BM 2\ni16 1133 1\nf32 1301 40\nf32 1302 30\ntext 1511 80\ntext 1512 7\n" +
                    "attach hex 89504E470D0A1A0A0000000D\n" + "rec BM 3\ntext 1512 7\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    const auto* small = reinterpret_cast<const qm_bitmap_elem*>(qm_elem_find(model.handle(), 1));
    const auto* png = reinterpret_cast<const qm_bitmap_elem*>(qm_elem_find(model.handle(), 2));
    const auto* free = reinterpret_cast<const qm_bitmap_elem*>(qm_elem_find(model.handle(), 3));
    ASSERT_TRUE(small && png && free);
    EXPECT_EQ(small->picture, nullptr);
    EXPECT_EQ(small->picture_len, 0);
    ASSERT_NE(png->picture, nullptr);
    EXPECT_EQ(png->picture_len, 12);
    // The width formula 1511 (80) replaces the stored 40, while the height stays at 30 although
    // 1512 asks for 7.
    EXPECT_EQ(png->width, 80.0f);
    EXPECT_EQ(png->height, 30.0f);  // the aspect is kept: no height formula
    EXPECT_EQ(free->height, 7.0f);

    std::vector<gm_node> nodes = builtNodes(model.handle(), 1);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].type, GMNODE_XREF_ID);
    qmdtest::expectPoints({{nodes[2].x, nodes[2].y, nodes[2].z}, {nodes[3].x, nodes[3].y, nodes[3].z}},
                          {{100, 0, 0}, {0, 0, 100}}, 1e-9);

    qm_elemtype* fresh = qm_elem_create(QM_ELEM_BITMAP);
    ASSERT_NE(fresh, nullptr);
    // A created element starts with options 1, yet element 3, read from a record without 1133,
    // still follows its height formula.
    EXPECT_EQ(reinterpret_cast<const qm_bitmap_elem*>(fresh)->options, 1);
    qm_elem_free(fresh);

    EXPECT_EQ(qm_2dbmp_count(model.handle()), 3);
    EXPECT_EQ(qm_2dbmp_count(nullptr), 0);
    int index = 0;
    // The index moves on only for bitmaps, in list order. Elements 1 and 3 are listed too, with a
    // null image and length 0.
    for (const qm_elemtype* e = model->elements; e; e = e->next) {
        if (e->type != QM_ELEM_BITMAP)
            continue;
        const auto* b = reinterpret_cast<const qm_bitmap_elem*>(e);
        qm_2dbmp_out out;
        ASSERT_EQ(qm_2dbmp_at(model.handle(), index++, &out), 0);
        EXPECT_EQ(val(out.number), b->bitmap_id);
        EXPECT_EQ(val(out.image), b->picture);
        EXPECT_EQ(val(out.length), b->picture ? 12 : 0);
    }
    qm_2dbmp_out out;
    // Three bitmaps have indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(qm_2dbmp_at(model.handle(), 3, &out), -1);
    EXPECT_EQ(val(out.number), 0u);
}

} // namespace qm_markers_test_detail
