// Tests of the entity writers and the walk over node models: one table of node-model fixtures,
// each written as a whole file, checked here group by group and left in bin/dxfw-out with what the
// host-side reader (ezdxf) must find in it; and the colour index conversions.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dxfw_test_support.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

// Appends one node from three coordinates. The assertion is fatal for this helper alone: after a
// failed append it records the failure and returns, and the build function that called it goes on
// with its next node.
void node(TestModel& m, uint16_t type, uint16_t pen, double x = 0, double y = 0, double z = 0)
{
    const gm_point p{x, y, z};
    ASSERT_EQ(0, gm_model_append_node3(&m.m, type, pen, &p));
}

// A node whose 24 data bytes hold text.
void textNode(TestModel& m, uint16_t type, uint16_t pen, const std::string& text)
{
    // The node starts zeroed, so a text shorter than 24 bytes is followed by zero bytes. A longer
    // one is cut at 24, the size of the data area that begins at x, and a text of exactly 24 bytes
    // fills it with no terminator.
    gm_node n{};
    n.type = type;
    n.pen = pen;
    std::memcpy(reinterpret_cast<char*>(&n) + offsetof(gm_node, x), text.data(), text.size() < 24 ? text.size() : 24);
    ASSERT_EQ(0, gm_model_append_node(&m.m, &n));
}

// A text line: position, X and Y directions, colour node (pen 1 for UTF-8), font node, text nodes.
void textLine(TestModel& m, const gm_point& pos, double height, const std::string& font, bool utf8,
              const std::string& text)
{
    // The nodes go in the order position, X direction, Y direction, colour, font and text; the
    // truncated_text case stops after the third of them and expects no TEXT entity.
    node(m, GMNODE_TXTLINE_POS, 0, pos.x, pos.y, pos.z);
    node(m, GMNODE_TXTLINE_XDIR, 0, 1, 0, 0);
    node(m, GMNODE_TXTLINE_YDIR, 0, 0, height, 0);
    node(m, GMNODE_TXTLINE_COLOR, utf8 ? 1 : 0);
    textNode(m, GMNODE_TXTLINE_FONT, 0, font);
    // Rounds up to pieces of 20 bytes: 19 bytes give (19 + 19) / 20 = 1 node, 41 bytes give 3 and
    // an empty text gives none. The first text node holds the number of pieces in its pen and the
    // others hold 0. The cut counts bytes, so a UTF-8 character may be divided between two nodes.
    const int chunks = static_cast<int>((text.size() + 19) / 20);
    for (int k = 0; k < chunks; ++k)
        textNode(m, GMNODE_TXTLINE_BUF, k == 0 ? static_cast<uint16_t>(chunks) : 0, text.substr(20 * k, 20));
}

// One fixture: the model to build, how to walk it and what must come out. The name becomes part of
// the output file names, so two cases with the same name would overwrite each other's files.
struct ModelCase {
    const char* name;
    std::function<void(TestModel&)> build;
    // In the cases below, 0 takes the layer from the node's pen as a layer number, and 1 puts the
    // entities on the layer name passed to the walk.
    int layerMode;
    // With 0 no colour group is expected, with 2 the colour passed to the walk, and with 3 the
    // colour of the last surface colour node, or no colour group before there is one.
    int colourMode;
    // Entity type to number of entities. VERTEX and SEQEND are left out, because the test does not
    // count the parts of a polyline.
    std::map<std::string, int> counts;
    std::vector<std::string> expect; // further lines for the host-side reader
    // An extra check on the groups read back, given all entities including VERTEX and SEQEND; null
    // when the case needs none.
    std::function<void(const std::vector<dxfwtest::Entity>&)> check;
};

// Keeps the file order, so index n of the result is the n-th entity of that type, counted from 0
// as in the expect lines.
std::vector<dxfwtest::Entity> ofType(const std::vector<dxfwtest::Entity>& all, const std::string& type)
{
    std::vector<dxfwtest::Entity> out;
    for (const auto& e : all) {
        if (dxfwtest::valueOf(e, 0) == type)
            out.push_back(e);
    }
    return out;
}

// Writes a header and then its point nodes. The number of points is separate from the two counts,
// so a case can supply too few nodes for the size its header claims.
void surfaceNodes(TestModel& m, int kind, int mCount, int nCount, int points)
{
    // The header holds the kind in its pen and the counts in x and y. Each point's x is its own
    // index, which lets a check tell from a vertex which node it came from.
    node(m, GMNODE_SURFACE_HEADER, static_cast<uint16_t>(kind), mCount, nCount, 0);
    for (int k = 0; k < points; ++k)
        node(m, GMNODE_SURFACE_POINT, 0, k, k % 3, kind);
}

// A model of one line and then the nodes of `tail`, which must write nothing.
ModelCase truncatedCase(const char* name, std::function<void(TestModel&)> tail)
{
    // The tail is captured by value, because the returned case sits in a static table and runs
    // long after this call has ended.
    return {name,
            [tail](TestModel& m) {
                // The line from 0,0,0 to 3,3,3 proves that the walk reached the tail and kept what
                // it had written before it.
                node(m, GMNODE_PLINE_STARTPOINT, 0, 0, 0, 0);
                node(m, GMNODE_PLINE_ENDPOINT, 0, 3, 3, 3);
                tail(m);
            },
            1, 0, {{"LINE", 1}}, {"attr LINE 0 end 3,3,3"}, nullptr};
}

const std::vector<ModelCase>& modelCases()
{
    // Built once, at the first call; the reference handed out stays valid for the rest of the run.
    static const std::vector<ModelCase> cases = {
        {"polyline",
         [](TestModel& m) {
             // Pen 12 is the number the test registers for the layer Ducts, so the first line
             // lands there. Neither 0 nor 7 is registered, so the second line falls back to layer
             // "0".
             node(m, GMNODE_PLINE_STARTPOINT, 12, 0, 0, 0);
             node(m, GMNODE_PLINE_MIDPOINT, 0, 100, 0, 0);
             node(m, GMNODE_PLINE_ENDPOINT, 7, 100, 50, 0);
         },
         0, 0, {{"LINE", 2}},
         {"attr LINE 0 layer Ducts", "attr LINE 1 layer 0", "attr LINE 0 start 0,0,0", "attr LINE 1 end 100,50,0"},
         nullptr},
        {"polyline_open",
         [](TestModel& m) {
             // No end node follows: each middle point must already close a segment, giving two
             // lines from three nodes.
             node(m, GMNODE_PLINE_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_PLINE_MIDPOINT, 0, 10, 0, 0);
             node(m, GMNODE_PLINE_MIDPOINT, 0, 10, 10, 5);
         },
         1, 0, {{"LINE", 2}}, {"attr LINE 1 start 10,0,0", "attr LINE 1 end 10,10,5", "attr LINE 0 layer Ducts"},
         nullptr},
        {"circles",
         [](TestModel& m) {
             // A normal along Z, here pointing down, gives a CIRCLE with that extrusion. The
             // second circle's normal lies along X and gives an ELLIPSE of ratio 1, whose major
             // axis has the radius 3 as its length and is perpendicular to the normal.
             node(m, GMNODE_CIRCLE_CENTER, 0, 5, 5, 0);
             node(m, GMNODE_CIRCLE_NORMAL, 0, 0, 0, -1);
             node(m, GMNODE_CIRCLE_RADIUS, 0, 7);
             node(m, GMNODE_CIRCLE_CENTER, 0, 0, 0, 0);
             node(m, GMNODE_CIRCLE_NORMAL, 0, 1, 0, 0);
             node(m, GMNODE_CIRCLE_RADIUS, 0, 3);
         },
         1, 2, {{"CIRCLE", 1}, {"ELLIPSE", 1}},
         {"attr CIRCLE 0 radius 7", "attr CIRCLE 0 extrusion 0,0,-1", "attr ELLIPSE 0 major_axis 0,3,0",
          "attr ELLIPSE 0 ratio 1", "attr ELLIPSE 0 extrusion 1,0,0", "attr CIRCLE 0 color 4"},
         nullptr},
        {"arc",
         [](TestModel& m) {
             node(m, GMNODE_ARC_CENTER, 0, 1, 2, 3);
             node(m, GMNODE_ARC_NORMAL, 0, 0, 0, 1);
             node(m, GMNODE_ARC_BASEAXIS, 0, 4, 0, 0);
             // y is the end parameter 2.5; x and z supply the start parameter and the axis ratio,
             // both 0.5 here. The base axis node becomes the major axis with its length kept.
             node(m, GMNODE_ARC_PARAMS, 0, 0.5, 2.5, 0.5);
         },
         1, 0, {{"ELLIPSE", 1}},
         {"attr ELLIPSE 0 center 1,2,3", "attr ELLIPSE 0 major_axis 4,0,0", "attr ELLIPSE 0 ratio 0.5",
          "attr ELLIPSE 0 start_param 0.5", "attr ELLIPSE 0 end_param 2.5"},
         nullptr},
        {"faces",
         [](TestModel& m) {
             // Pen 99 hides the edge that starts at its node. Three nodes make a triangle whose
             // fourth corner repeats the third, and with every edge hidden the flags are 1 + 2 + 4
             // + 8 = 15. In the second face only the second node has pen 99, which gives 2.
             node(m, GMNODE_PFACE_STARTPOINT, 99, 0, 0, 0);
             node(m, GMNODE_PFACE_MIDPOINT, 99, 10, 0, 0);
             node(m, GMNODE_PFACE_ENDPOINT, 99, 10, 10, 0);
             node(m, GMNODE_PFACE_STARTPOINT, 0, 0, 0, 1);
             node(m, GMNODE_PFACE_MIDPOINT, 99, 10, 0, 1);
             node(m, GMNODE_PFACE_MIDPOINT, 0, 10, 10, 1);
             node(m, GMNODE_PFACE_ENDPOINT, 0, 0, 10, 1);
         },
         1, 0, {{"3DFACE", 2}},
         {"attr 3DFACE 0 invisible 15", "attr 3DFACE 0 vtx3 10,10,0", "attr 3DFACE 1 invisible 2",
          "attr 3DFACE 1 vtx3 0,10,1"},
         nullptr},
        {"texts",
         [](TestModel& m) { textLine(m, {0, 0, 0}, 5, "*C", false, "First line\nSecond\r\n"); }, 1, 0,
         {{"TEXT", 2}},
         {"attr TEXT 0 text First line", "attr TEXT 1 text Second", "attr TEXT 0 insert 0,0,0",
          "attr TEXT 1 insert 0,-5,0", "attr TEXT 0 halign 1", "attr TEXT 1 style STANDARD",
          "attr TEXT 0 height 5"},
         [](const std::vector<dxfwtest::Entity>& all) {
             // In colour mode 0 no TEXT may carry group 62, even though the walk is given colour
             // 4; the colour is left to the layer.
             for (const auto& e : all)
                 EXPECT_FALSE(dxfwtest::hasGroup(e, 62));
         }},
        {"text_utf8",
         [](TestModel& m) { textLine(m, {1, 2, 0}, 2.5, "Arial", true, "K\xC3\xA4yt\xC3\xB6 \xE2\x82\xAC \xE4\xB8\xAD"); },
         1, 0, {{"TEXT", 1}}, {"attr TEXT 0 text K\xC3\xA4yt\xC3\xB6 \xE2\x82\xAC ?", "attr TEXT 0 style STANDARD"},
         [](const std::vector<dxfwtest::Entity>& all) {
             // The file holds one Windows-1252 byte for each character, so the euro sign is 80
             // hexadecimal, and the Chinese character, which that code page lacks, is a question
             // mark. The expect line above is UTF-8 because it describes the text after decoding.
             EXPECT_EQ(std::string("K\xE4yt\xF6 \x80 ?"), dxfwtest::valueOf(all.at(0), 1));
         }},
        {"meshes",
         [](TestModel& m) {
             // The first two middle points carry the mesh size in their pens, 2 and 3, while also
             // being points of the mesh. All six nodes are therefore vertices.
             node(m, GMNODE_MESH_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 2, 1, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 3, 2, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 64, 0, 1, 0);
             node(m, GMNODE_MESH_MIDPOINT, 0, 1, 1, 0);
             node(m, GMNODE_MESH_MIDPOINT, 0, 2, 1, 0);
             // Kinds 1 to 6 become POLYLINE 1 to 6, behind the mesh at index 0. The nodes supplied
             // outnumber the vertices written: 8 give 4 for kind 1, 12 give 6 for kind 2, 5 give 4
             // for kind 3 and 7 give 6 for kind 4.
             surfaceNodes(m, 1, 2, 2, 8);
             surfaceNodes(m, 2, 2, 3, 12);
             surfaceNodes(m, 3, 2, 2, 5);
             surfaceNodes(m, 4, 3, 2, 7);
             // Kinds 5 and 6 are written with a row count of 0 and still give two rows: with a
             // second count of 4, 6 nodes become 8 vertices, and with 3, 5 nodes become 6. The
             // same zero makes kind 2 write nothing in surface_no_rows.
             surfaceNodes(m, 5, 0, 4, 6);
             surfaceNodes(m, 6, 0, 3, 5);
         },
         1, 0, {{"POLYLINE", 7}},
         {"vertices 0 6", "attr POLYLINE 0 flags 48", "attr POLYLINE 0 m_count 2", "attr POLYLINE 0 n_count 3",
          "vertices 1 4", "attr POLYLINE 1 flags 16", "vertices 2 6", "attr POLYLINE 2 flags 48", "vertices 3 4",
          "vertices 4 6", "attr POLYLINE 4 flags 48", "vertices 5 8", "attr POLYLINE 5 m_count 2", "vertices 6 6",
          "attr POLYLINE 6 flags 48"},
         [](const std::vector<dxfwtest::Entity>& all) {
             EXPECT_EQ(7u, ofType(all, "SEQEND").size());
             // 6 + 4 + 6 + 4 + 6 + 8 + 6 vertices, in the order of the seven polylines.
             EXPECT_EQ(40u, ofType(all, "VERTEX").size());
             // The cone's first row is all apex (the node two after the header), its second row the
             // nodes after it.
             const auto v = ofType(all, "VERTEX");
             // The first five polylines use vertices 0 to 25, so 26 to 29 are the first row of the
             // kind 5 surface and 30 to 33 its second. Group 10 is x, the node's index: 1
             // throughout the first row, then 2 to 5.
             EXPECT_EQ("1.000000", dxfwtest::valueOf(v[26], 10));
             EXPECT_EQ("1.000000", dxfwtest::valueOf(v[29], 10));
             EXPECT_EQ("2.000000", dxfwtest::valueOf(v[30], 10));
             EXPECT_EQ("5.000000", dxfwtest::valueOf(v[33], 10));
         }},
        {"colour_mode3_none",
         [](TestModel& m) {
             // Without a surface colour node mode 3 writes no group 62, and the reader then
             // reports 256, the DXF value for colour by layer.
             node(m, GMNODE_PLINE_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_PLINE_ENDPOINT, 0, 1, 1, 1);
         },
         1, 3, {{"LINE", 1}}, {"attr LINE 0 color 256"},
         [](const std::vector<dxfwtest::Entity>& all) { EXPECT_FALSE(dxfwtest::hasGroup(all.at(0), 62)); }},
        {"colour_mode3_surface",
         [](TestModel& m) {
             node(m, GMNODE_PLINE_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_PLINE_ENDPOINT, 0, 1, 1, 1);
             // The colour applies from its node on, so the line before it stays by layer. A red of
             // 255.9 must still count as 255, which gives index 1.
             node(m, GMNODE_SURFACE_COLOR, 0, 255.9, 0, 0);
             node(m, GMNODE_PLINE_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_PLINE_ENDPOINT, 0, 2, 2, 2);
         },
         1, 3, {{"LINE", 2}}, {"attr LINE 0 color 256", "attr LINE 1 color 1"}, nullptr},
        // Surfaces and meshes whose nodes do not fit, or whose counts are not positive, are passed
        // over; what comes before them is still written.
        truncatedCase("truncated_surface", [](TestModel& m) { surfaceNodes(m, 3, 3, 3, 9); }),
        truncatedCase("truncated_surface_strip", [](TestModel& m) { surfaceNodes(m, 1, 2, 2, 7); }),
        truncatedCase("truncated_cone", [](TestModel& m) { surfaceNodes(m, 6, 0, 4, 5); }),
        truncatedCase("surface_no_rows", [](TestModel& m) { surfaceNodes(m, 2, 0, 2, 8); }),
        truncatedCase("surface_negative_n", [](TestModel& m) { surfaceNodes(m, 5, 0, -2, 8); }),
        truncatedCase("truncated_mesh",
                      [](TestModel& m) {
                          // The pens ask for 5 by 5 = 25 points, but the start point, these two
                          // and the 21 below make 24, one too few.
                          node(m, GMNODE_MESH_STARTPOINT, 0, 0, 0, 0);
                          node(m, GMNODE_MESH_MIDPOINT, 5, 0, 0, 0);
                          node(m, GMNODE_MESH_MIDPOINT, 5, 0, 0, 0);
                          for (int k = 0; k < 21; ++k)
                              node(m, GMNODE_MESH_MIDPOINT, 0, k, 0, 0);
                      }),
        truncatedCase("truncated_text",
                      [](TestModel& m) {
                          node(m, GMNODE_TXTLINE_POS, 0, 0, 0, 0);
                          node(m, GMNODE_TXTLINE_XDIR, 0, 1, 0, 0);
                          node(m, GMNODE_TXTLINE_YDIR, 0, 0, 1, 0);
                      }),
        truncatedCase("surface_after_its_points", [](TestModel& m) {
            // The first header claims 3 by 2 points and gets three. The second is appended
            // directly because surfaceNodes takes int counts, and 1e30 fits no int; it must be
            // refused as a count and not converted.
            surfaceNodes(m, 4, 3, 2, 3);
            node(m, GMNODE_SURFACE_HEADER, 3, 1e30, 2, 0);
        }),
    };
    return cases;
}

} // namespace

// Writes each case as a whole file, reads the entities back and leaves the .expect file beside it.
// An ASSERT that fails here ends the whole loop, while a failed EXPECT lets the remaining cases
// run.
TEST(DxfwModel, NodeModelsBecomeTheirEntities)
{
    for (const ModelCase& c : modelCases()) {
        SCOPED_TRACE(c.name);
        TestModel model;
        c.build(model);
        const std::string name = std::string("dxfw_model_") + c.name;
        const std::wstring path = dxfwtest::outPath(name + ".dxf");
        // Needed for every file, since writeFile resets the writer at its end but does not begin
        // it.
        dxfw_begin();
        // A value the test does not expect from the walk, so a callback that never ran cannot pass
        // as success.
        int walked = -2;
        ASSERT_EQ(0, dxfwtest::writeFile(
                         path, [](FILE* f) { dxfw_layer_record(f, "Ducts", nullptr, 5, 12); },
                         [&](FILE* f) { walked = dxfw_write_model(f, 0, "Ducts", c.layerMode, 4, c.colourMode, &model.m); }));
        EXPECT_EQ(0, walked);
        const auto all = dxfwtest::entitiesOf(tavtest::readFileBytes(path));
        std::map<std::string, int> got;
        for (const auto& e : all) {
            const std::string type = dxfwtest::valueOf(e, 0);
            // The parts of a polyline are skipped both in the count and in the check of the owner
            // handle in group 330.
            if (type != "VERTEX" && type != "SEQEND") {
                ++got[type];
                EXPECT_EQ("1F", dxfwtest::valueOf(e, 330));
            }
        }
        // Comparing whole maps also fails on an entity type that the case did not list.
        EXPECT_EQ(c.counts, got);
        if (c.check)
            c.check(all);
        std::vector<std::string> expect = c.expect;
        for (const auto& k : c.counts)
            expect.push_back("count " + k.first + " " + std::to_string(k.second));
        dxfwtest::leaveExpect(name, expect);
    }
}

// A model without nodes and a null model both give 0 and leave the ENTITIES section empty.
TEST(DxfwModel, EmptyModelWritesNothing)
{
    const std::wstring path = dxfwtest::outPath("dxfw_model_empty.dxf");
    TestModel model;
    dxfw_begin();
    ASSERT_EQ(0, dxfwtest::writeFile(path, nullptr, [&](FILE* f) {
        EXPECT_EQ(0, dxfw_write_model(f, 0, "0", 1, 256, 3, &model.m));
        EXPECT_EQ(0, dxfw_write_model(f, 0, "0", 1, 256, 3, nullptr));
    }));
    EXPECT_TRUE(dxfwtest::entitiesOf(tavtest::readFileBytes(path)).empty());
}

TEST(DxfwColour, IndexesAndColoursConvertBothWays)
{
    // Exact matches that several indexes could serve: pure red gives 1 although index 10 is the
    // same red, white gives 255 and black gives 7.
    struct Case {
        int r, g, b, aci;
    } nearest[] = {{255, 0, 0, 1}, {128, 128, 128, 8}, {255, 255, 255, 255}, {0, 0, 0, 7}, {0, 0, 255, 5}};
    for (const Case& c : nearest)
        EXPECT_EQ(c.aci, dxfw_nearest_aci(c.r, c.g, c.b)) << c.r << "," << c.g << "," << c.b;

    // Indexes 0 and 7 convert to black, and indexes outside 0 to 255, here -1 and 256, convert to
    // white.
    struct Rgb {
        int aci, r, g, b;
    } rgb[] = {{7, 0, 0, 0},       {0, 0, 0, 0},       {1, 255, 0, 0},       {8, 128, 128, 128},
               {10, 255, 0, 0},    {11, 255, 128, 128}, {12, 166, 0, 0},     {250, 84, 84, 84},
               {255, 255, 255, 255}, {256, 255, 255, 255}, {-1, 255, 255, 255}};
    for (const Rgb& c : rgb) {
        // No expected component is -1, so an output the function leaves unset shows up as a
        // failure.
        int r = -1, g = -1, b = -1;
        dxfw_aci_to_rgb(c.aci, &r, &g, &b);
        EXPECT_EQ(c.r, r) << c.aci;
        EXPECT_EQ(c.g, g) << c.aci;
        EXPECT_EQ(c.b, b) << c.aci;
    }
}

TEST(DxfwText, Utf8BecomesWindows1252)
{
    // A character outside the code page gives one question mark however many bytes it has. A lead
    // byte cut off at the end and an invalid byte each give one too, and the text after an invalid
    // byte is kept. The literal before "b" is split because the hexadecimal escape would otherwise
    // take the b as a digit.
    struct Case {
        const char* utf8;
        const char* ansi;
    } cases[] = {{"plain", "plain"},
                 {"\xC3\xA4\xC3\xB6\xC3\xA5", "\xE4\xF6\xE5"},
                 {"\xE2\x82\xAC \xE2\x80\x93 \xC5\xA0", "\x80 \x96 \x8A"},
                 {"\xE4\xB8\xAD", "?"},
                 {"a\xC3", "a?"},
                 {"\xFF" "b", "?b"},
                 {"\xF0\x9F\x98\x80", "?"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.ansi), dxfw_utf8_to_ansi(c.utf8)) << c.utf8;
}
