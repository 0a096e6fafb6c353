// The node class: setting and reading nodes, the printed line of every node kind against a golden
// file, and the stable sort of connection-point arrays.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/classes/gm_connection_points.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_node.h"
#include "geometry/tests_common/gm_test_dump.h"

namespace {

// Fills nodes from points, vectors and raw bytes, reads them back and compares their printed lines
// with expected text, then checks sorting and copying of connection-point arrays. For the golden
// file, nodes from the small builders and from a model go through printed and utf8 and are joined
// into one text. The builders cast unsigned types and pens to short, so 0xffff passes with its
// bits unchanged. The print buffer is filled with '#' and holds no terminator of its own, so
// printed depends on sprintTo writing one, even when it prints nothing.
std::wstring printed(const CGmNode& n, int size = 200)
{
    std::vector<wchar_t> buf(static_cast<size_t>(size), L'#');
    n.sprintTo(buf.data(), size);
    return buf.data();
}

std::string utf8(const std::wstring& w)
{
    // A length of -1 makes the count include the terminator: "Ø" gives 3, two bytes and the null.
    // The string is sized for that and then cut by one, or it would carry a trailing null.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}

CGmNode node(uint16_t type, uint16_t pen, double x, double y, double z)
{
    CGmNode n;
    n.set(static_cast<short>(type), static_cast<short>(pen), CGmPoint(x, y, z));
    return n;
}

// The length n is in bytes, so twelve wide characters of two bytes are passed as 24.
CGmNode dataNode(uint16_t type, uint16_t pen, const void* data, int n)
{
    CGmNode node;
    node.set(static_cast<short>(type), static_cast<short>(pen), static_cast<const unsigned char*>(data), n);
    return node;
}

} // namespace

TEST(GmNode, SetAndReadData)
{
    CGmNode n;
    EXPECT_EQ(n.nodeType(), 0);
    EXPECT_EQ(n.gmLinetype(), 0);
    unsigned char data[30];
    for (int i = 0; i < 30; ++i) {
        data[i] = static_cast<unsigned char>(0x40 + i);
    }
    unsigned char back[24];
    // A node holds 24 bytes of data, so the last 6 of these 30 are dropped.
    n.set(7, -3, data, 30);
    n.getData(back);
    EXPECT_EQ(std::memcmp(back, data, 24), 0);
    EXPECT_EQ(n.nodeType(), 7);
    EXPECT_EQ(n.gmLinetype(), -3);
    // Four bytes over a full node: the other 20 must be cleared, or the values 0x44 and up from
    // the call before would remain.
    n.set(7, 1, data, 4);
    n.getData(back);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
    for (int i = 4; i < 24; ++i) {
        EXPECT_EQ(back[i], 0) << i;
    }
    n.set(GMNODE_CONNPOINT_DIR, 0, CGmVector(0, 1, 0));
    CGmVector v;
    n.getData(v);
    EXPECT_EQ(v.y, 1.0);
    n.setNodeType(GMNODE_CONNPOINT_NOR);
    n.setGmLineType(12);
    CGmNode copy;
    copy = static_cast<const gm_node*>(n);
    EXPECT_EQ(copy.nodeType(), GMNODE_CONNPOINT_NOR);
    EXPECT_EQ(copy.gmLinetype(), 12);
    // The copy held a type and a linetype until now, so type 0 shows that assigning null clears
    // the node.
    copy = static_cast<const gm_node*>(nullptr);
    EXPECT_EQ(copy.nodeType(), 0);
}

TEST(GmNode, PrintedLineColumns)
{
    const CGmNode start = node(GMNODE_PLINE_STARTPOINT, 7, 1, 2, 3);
    // The name is padded to 33 columns, here 23 characters and 10 blanks, so that the Lt= column
    // lines up for all names that fit.
    EXPECT_EQ(printed(start), L"GMNODE_PLINE_STARTPOINT" + std::wstring(10, L' ') +
                                  L"Lt=   7  x=  1.000000 y=  2.000000 z=  3.000000");
    const std::wstring zero = printed(CGmNode(), 99);
    EXPECT_EQ(zero.substr(0, 33), L"NodeType=0" + std::wstring(23, L' '));
    EXPECT_EQ(zero.substr(33, 9), L"Lt=   0  ");
    // A buffer of 99 characters is accepted, as above, but one of 98 gets only an empty string.
    EXPECT_EQ(printed(start, 98), L"");
    // A line longer than the buffer is cut to it.
    const std::wstring wide = printed(node(GMNODE_PLINE_MIDPOINT, 0, 1e200, -1e200, 1e200), 120);
    // 120 characters of room hold 119 of text and the terminator; a value of 1e200 alone has 201
    // digits before its point.
    EXPECT_EQ(wide.size(), 119u);
    start.sprintTo(nullptr, 200);
}

// One node of every kind the printer tells apart, and a few of the names.
TEST(GmNode, PrintedLinesOfEachKindMatchTheGolden)
{
    // The model's own add functions lay out these nodes, so the printer meets text, texture and
    // reference data in the form the model stores.
    CGmModel texts;
    ASSERT_TRUE(texts.addText(CGmPoint(), CGmVector(1, 0, 0), 1, 0, "Narrow text of more than twenty"));
    ASSERT_TRUE(texts.addWtextBuf(L"tenletters"));
    ASSERT_TRUE(texts.addWtextLine(CGmPoint(), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 1.0, L"Größe Ø 125 mm",
                                   L"Liberation Sans", CGmColor(), false, false, false));
    ASSERT_TRUE(texts.addTextureRef(-42, CGmColor(), 40));
    ASSERT_TRUE(texts.addXref(1, 123456, 0, 0, CGmPoint(), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 1, 1));
    std::vector<CGmNode> nodes;
    for (int i = 0; i < texts.nmbOfNodes(); ++i) {
        CGmNode n;
        texts.getNodeAt(i, n);
        nodes.push_back(n);
    }
    // The pen carries two numbers, the count in its low byte and the shininess in its high byte: 3
    // | (40 << 8) = 10243 prints as Nmb=3 Shiness=40.
    const uint16_t textureInfo = 3 | (40 << 8);
    nodes.push_back(node(GMNODE_TEXTURE_INFO, textureInfo, 0, 0, 0));
    nodes.push_back(node(GMNODE_CC_COLLAR_BRANCH_DIR, 0xffff, -0.5, 0.25, 1e6));
    nodes.push_back(node(GMNODE_MESH_TMPPOINT, 4, 0, 0, 0));
    nodes.push_back(node(3500, 2, 1, 1, 1));
    nodes.push_back(node(0xffff, 0, 0, 0, 0));
    // A wide-text chunk of ten characters with no terminator prints those ten.
    const wchar_t ten[12] = {L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9', L'X', L'Y'};
    nodes.push_back(dataNode(GMNODE_TXT_WBUF, 0, ten, 24));
    std::string text;
    for (const CGmNode& n : nodes) {
        text += utf8(printed(n)) + "\n";
    }
    EXPECT_EQ(compareWithGoldenText(text, L"core/geometry/classes/tests/data/node_lines.txt"), "");
    // These two searches keep their details checked even if the golden file is replaced.
    EXPECT_NE(text.find("Nmb=3 Shiness=40  "), std::string::npos);
    // The newline right after the 9 proves that X and Y, though present in the node's 24 bytes,
    // are not printed.
    EXPECT_NE(text.find("0123456789\n"), std::string::npos);
}

TEST(GmConnectionPointArray, SortIsStableByNumber)
{
    CGmConnectionPointArray a;
    // The type id records the starting position. After sorting, the two entries with id 5 must
    // still stand with position 0 before position 2, hence the order 3, 1, 0, 2.
    const short ids[] = {5, 2, 5, 1};
    for (int i = 0; i < 4; ++i) {
        CGmConnectionPoint cp;
        cp.setId(ids[i]);
        cp.setTypeId(static_cast<short>(i));
        ASSERT_TRUE(a.append(cp));
    }
    // The copy is taken before sorting, so both sort arguments start from the same unsorted order.
    CGmConnectionPointArray b(a);
    a.sort(0);
    b.sort(1);
    const short sortedIds[] = {1, 2, 5, 5}, order[] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.cpAt(i)->id(), sortedIds[i]);
        EXPECT_EQ(a.cpAt(i)->typeId(), order[i]);
        EXPECT_EQ(b.cpAt(i)->typeId(), order[i]);
    }
    EXPECT_EQ(a.cpAt(a.length()), nullptr);
    EXPECT_EQ(a.cpAt(-1), nullptr);
}

TEST(GmConnectionPointArray, CopiesAreDeep)
{
    CGmConnectionPointArray a;
    CGmConnectionPoint cp;
    cp.setId(4);
    a.append(cp);
    CGmConnectionPointArray& alias = a;
    // Assigning or copying an array to itself must keep its element; releasing the target before
    // reading the source would lose it.
    a = alias;
    EXPECT_TRUE(a.copyFrom(a));
    ASSERT_EQ(a.length(), 1);
    // Source and target are the same array, so the number to copy has to be fixed before the
    // length grows: 1 becomes 2.
    EXPECT_TRUE(a.append(a));
    ASSERT_EQ(a.length(), 2);
    CGmConnectionPointArray b;
    b = a;
    a.reset();
    ASSERT_EQ(b.length(), 2);
    EXPECT_EQ(b.cpAt(1)->id(), 4);
    EXPECT_EQ(a.cpAt(0), nullptr);
}
