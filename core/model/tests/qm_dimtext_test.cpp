// Dimension texts: the number text, the offset read from the file, the modes, extension lines,
// points too close to measure, the composed text and the reference check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/elements/qm_dimtext.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_dimtext_test_detail {

using qmdtest::builtNodes;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

// Two points 100 apart along x, with ids 1 and 2. The DT records below name them through 1201 and
// 1202, so this text goes in front of those records.
const std::string kPoints = "rec PO 1\nvec 1451 0 0 0\nrec PO 2\nvec 1451 100 0 0\n";

// A negative pen counts nodes of the type in whatever pen; a pen of 0 or more must match as well.
int countType(const std::vector<gm_node>& nodes, int type, int pen = -1)
{
    int n = 0;
    for (const gm_node& x : nodes)
        n += x.type == type && (pen < 0 || x.pen == pen) ? 1 : 0;
    return n;
}

TEST(QmDimText, NumberTexts)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234.5, 1, "1234.5"}, {1200, 1, "1200"}, {1200, 0, "1200"}, {-0.04, 1, "0"}, {2.25, 3, "2.25"},
    };
    // The decimals are an upper limit: 1200 with one decimal gives "1200", 2.25 with three gives
    // "2.25". A value that rounds to zero, such as -0.04 with one decimal, also loses its sign.
    for (const Case& c : cases) {
        char text[80];
        qm_dimtext_number(c.value, c.decimals, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value << " " << c.decimals;
    }
    // Three bytes hold two characters and the terminator, so "1234.5" is cut to "12" rather than
    // written past the end.
    char small[3];
    qm_dimtext_number(1234.5, 1, small, sizeof small);
    EXPECT_STREQ(small, "12");
}

TEST(QmDimText, OffsetFromTheFile)
{
    // With 1315 at 0 the offset is the sum of 1312 and 1313, 10 + 25 = 35. A nonzero 1315 replaces
    // that sum, giving 40, and without these records the offset is 0.
    struct Case {
        const char* record;
        float offset;
    } cases[] = {
        {"f32 1315 0\nf32 1312 10\nf32 1313 25\n", 35},
        {"f32 1315 40\nf32 1312 10\nf32 1313 25\n", 40},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TestModel model(header() + kPoints + "rec DT 3\ni32 1201 1\ni32 1202 2\n" + c.record);
        const auto* x = reinterpret_cast<const qm_dimtext_elem*>(qm_elem_find(model.handle(), 3));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->offset, c.offset);
    }
}

TEST(QmDimText, ModesAndExtensionLines)
{
    struct Case {
        int mode;
        const char* record;
        int sideLines;     // polylines in the side pen 1
        int groups;        // 1048 nodes
        int textBuffers;   // 1034 chunks
        int textLines;     // 1041 nodes
    } cases[] = {
        {0, "", 0, 0, 0, 0},
        {1, "", 2, 1, 0, 0},
        {1, "i16 1133 3\n", 0, 1, 0, 0},
        {1, "wtext 1538 <\nwtext 1539 >\n", 2, 1, 2, 0},
        {2, "wtext 1505 R1\n", 2, 1, 1, 0},
        {4, "wtext 1505 R1\n", 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.record);
        TestModel model(header() + kPoints + "rec DT 3\ni32 1201 1\ni32 1202 2\n" + c.record);
        // The mode comes from this call, not from the record, and has to be set before the update
        // whose nodes are counted.
        ASSERT_EQ(qm_set_dimtext_mode(model.handle(), static_cast<uint16_t>(c.mode)), 0);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_node> nodes = builtNodes(model.handle(), 3);
        // Mode 0 must leave no nodes at all, so the single counts need no comparison.
        if (c.mode == 0) {
            EXPECT_TRUE(nodes.empty());
            continue;
        }
        // Side lines are compared for modes 1 and 2 only; for mode 4 the group, buffer and text
        // line counts decide.
        if (c.mode <= 2)
            EXPECT_EQ(countType(nodes, GMNODE_PLINE_STARTPOINT, 1), c.sideLines);
        EXPECT_EQ(countType(nodes, GMNODE_DIMTXT_NORMAL), c.groups);
        EXPECT_EQ(countType(nodes, GMNODE_TXT_WBUF), c.textBuffers);
        EXPECT_EQ(countType(nodes, GMNODE_TXTLINE_POS), c.textLines);
        // One polyline in pen 95 is expected in both modes, even in the row where 1133 is 3 and
        // the side lines are gone.
        if (c.mode <= 2)
            EXPECT_EQ(countType(nodes, GMNODE_PLINE_STARTPOINT, 95), 1);
    }
}

TEST(QmDimText, ComposedTexts)
{
    TestModel model(header() + kPoints + "rec DT 3\ni32 1201 1\ni32 1202 2\nwtext 1505 R1\nwtext 1538 <\n"
                                         "wtext 1539 >\n");
    const qm_elemtype* e = qm_elem_find(model.handle(), 3);
    ASSERT_NE(e, nullptr);
    wchar_t text[100];
    // Mode 4 takes the text of record 1505 and ignores the value 100; prefix and suffix still go
    // around it.
    qm_dimtext_text(e, 4, 100, 1, text, 100);
    EXPECT_STREQ(text, L"<R1>");
    // Mode 3 formats the value: 99.95 rounds to 100.0 at one decimal, and the trailing zero is
    // dropped.
    qm_dimtext_text(e, 3, 99.95, 1, text, 100);
    EXPECT_STREQ(text, L"<100>");
    // The limit covers the whole composed text: the prefix, two digits and the terminator fill
    // four characters, so the suffix is lost.
    qm_dimtext_text(e, 3, 1234.5, 1, text, 4);
    EXPECT_STREQ(text, L"<12");
}

TEST(QmDimText, TooCloseOrMissingPoints)
{
    TestModel close(header() + "rec PO 1\nvec 1451 0 0 0\nrec PO 2\nvec 1451 0.0005 0 0\n"
                               "rec DT 3\ni32 1201 1\ni32 1202 2\n");
    ASSERT_EQ(qm_set_dimtext_mode(close.handle(), 1), 0);
    // Points 0.0005 apart are no error: the update succeeds and the element simply builds nothing.
    ASSERT_EQ(qm_update(close.handle()), 0);
    EXPECT_TRUE(builtNodes(close.handle(), 3).empty());

    // No element has id 9, so the model still loads but the DT record that refers to it does not
    // become an element.
    TestModel missing(header() + kPoints + "rec DT 3\ni32 1201 1\ni32 1202 9\n");
    ASSERT_NE(missing.handle(), nullptr);
    EXPECT_EQ(qm_elem_find(missing.handle(), 3), nullptr);
}

} // namespace qm_dimtext_test_detail
