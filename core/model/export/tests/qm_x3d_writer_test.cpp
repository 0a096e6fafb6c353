// X3D scenes: head and tail, the viewpoint, the index groups and texture coordinates of every
// surface kind and of meshes, the appearance state, texture scales, replacing files and bad input.
// The scenes left in bin/qm-x3d-out are read again on the host (check_x3d.py: xmllint, coordinate
// indexes, texture coordinates and the PNG data URLs with Pillow and pngcheck).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "geometry/tests_common/gm_test_model.h"
#include "model/engine/qm_model.h"
#include "model/export/qm_x3d_writer.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_outputs.h"

namespace qm_x3d_writer_test_detail {

using qmdtest::TestModel;

// Renders one surface model to text. A scan that names no surface still returns 0 and gives an
// empty string, so callers can compare with "". Without materials no texture has a scale, and the
// factors fall back to 1.0.
std::string shapes(const gm_model& surfaces, const qdarray* materials = nullptr)
{
    CByteStream s;
    // EXPECT and not ASSERT: a fatal assertion returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(qm_x3d_write_shapes(&surfaces, materials, &s), 0);
    return qmdtest::streamText(s);
}

// The text between key="  and the next quote.
std::string attribute(const std::string& text, const std::string& key, size_t from = 0)
{
    const size_t at = text.find(key + "=\"", from);
    if (at == std::string::npos) {
        // The marker keeps a missing attribute apart from one that is present but empty.
        return "<none>";
    }
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find('"', start) - start);
}

// Appends one node. The meaning of pen and coordinates depends on the type: a surface header takes
// its kind in pen and its two counts in x and y, a colour node its red, green and blue in x, y and
// z.
void node(gm_model* m, uint16_t type, uint16_t pen, double x, double y, double z)
{
    const gm_point p{x, y, z};
    gm_model_append_node3(m, type, pen, &p);
}

// A point grid (kind 3 or 4) of A rows of B points, spaced 2 in x and 3 in y.
void pointGrid(gm_model* m, uint16_t kind, int A, int B)
{
    node(m, GMNODE_SURFACE_HEADER, kind, A, B, 0);
    // A point grid has a single normal ahead of all its points, unlike the grids of normalGrid,
    // where each point has its own.
    node(m, GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    // Points go row by row, so point c of row r has the index r * B + c. For A = B = 2 they are
    // (0,0), (2,0), (0,3), (2,3), the order in which the texture coordinates are expected below.
    for (int r = 0; r < A; ++r) {
        for (int c = 0; c < B; ++c) {
            node(m, GMNODE_SURFACE_POINT, 0, 2.0 * c, 3.0 * r, 0);
        }
    }
}

// A grid with normals (kind 1 or 2) with the cap flags, points spaced 2 in x and 3 in y.
void normalGrid(gm_model* m, uint16_t kind, int A, int B, uint16_t caps)
{
    node(m, GMNODE_SURFACE_HEADER, kind, A, B, 0);
    for (int r = 0; r < A; ++r) {
        for (int c = 0; c < B; ++c) {
            // The cap flags ride in the pen of the very first normal: 1 asks for the start cap, 3
            // for both caps. The other normals carry 0.
            node(m, GMNODE_SURFACE_NORMAL, r == 0 && c == 0 ? caps : 0, 0, 0, 1);
            node(m, GMNODE_SURFACE_POINT, 0, 2.0 * c, 3.0 * r, 0);
        }
    }
}

// A quad joins point i to the next row as i, i+B, i+B+1, i+1, and a closed kind adds the quad from
// the last column back to the first: with 2 rows of 3 that is 2 5 3 0. A capped end row shrinks to
// one vertex with a fan of triangles. So 3 rows of 3 with a start cap give 1 + 3 + 3 = 7 vertices,
// and 4 rows of 2 with both caps 1 + 2 + 2 + 1 = 6.
TEST(QmX3dWriter, IndexGroupsOfEverySurfaceKind)
{
    const struct {
        const char* name;
        void (*build)(gm_model*);
        const char* coordIndex;
        int vertices;
    } cases[] = {
        {"closed point grid", [](gm_model* m) { pointGrid(m, 4, 2, 3); }, "0 3 4 1 -1 1 4 5 2 -1 2 5 3 0 -1 ", 6},
        {"open point grid", [](gm_model* m) { pointGrid(m, 3, 3, 2); }, "0 2 3 1 -1 2 4 5 3 -1 ", 6},
        {"two rows ignore caps", [](gm_model* m) { normalGrid(m, 1, 2, 3, 3); }, "0 3 4 1 -1 1 4 5 2 -1 ", 6},
        {"start cap", [](gm_model* m) { normalGrid(m, 1, 3, 3, 1); }, "0 1 2 -1 0 2 3 -1 1 4 5 2 -1 2 5 6 3 -1 ",
         7},
        {"both caps closed", [](gm_model* m) { normalGrid(m, 2, 4, 2, 3); },
         "0 1 2 -1 0 2 1 -1 1 3 4 2 -1 2 4 3 1 -1 3 5 4 -1 4 5 3 -1 ", 6},
        {"closed fan",
         [](gm_model* m) {
             // The fan is a centre, vertex 0, and three rim points, vertices 1 to 3. Its last
             // triangle, 0 3 1, closes the ring.
             node(m, GMNODE_SURFACE_HEADER, 6, 2, 3, 0);
             node(m, GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
             node(m, GMNODE_SURFACE_POINT, 0, 0, 0, 0);
             for (int i = 0; i < 3; ++i) {
                 // 2.0944 radians is a third of a turn, which spreads the rim points evenly.
                 node(m, GMNODE_SURFACE_POINT, 0, std::cos(i * 2.0944), std::sin(i * 2.0944), 0);
             }
         },
         "0 1 2 -1 0 2 3 -1 0 3 1 -1", 4},
        {"mesh",
         [](gm_model* m) {
             // The pens of the second and third nodes give the mesh its size, here 2 rows of 3
             // points. All six nodes are vertices, those two included. The quads run i, i+1, i+4,
             // i+3, the other way round than on the grids.
             node(m, GMNODE_MESH_STARTPOINT, 0, 0, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 2, 1, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 3, 2, 0, 0);
             node(m, GMNODE_MESH_MIDPOINT, 0, 0, 1, 0);
             node(m, GMNODE_MESH_MIDPOINT, 0, 1, 1, 0);
             node(m, GMNODE_MESH_ENDPOINT, 0, 2, 1, 0);
         },
         "0 1 4 3 -1 1 2 5 4 -1 ", 6},
    };
    for (const auto& c : cases) {
        ::TestModel m;
        c.build(&m.m);
        const std::string text = shapes(m.m);
        // The whole string is compared, blanks included: the grids and the mesh end in a blank
        // after the last -1, the fan does not.
        EXPECT_EQ(attribute(text, "coordIndex"), c.coordIndex) << c.name;
        const std::string points = attribute(text, "point");
        int numbers = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            // Counts the places where a number begins: a character that is not blank, at the start
            // or after a blank.
            numbers += (i == 0 || points[i - 1] == ' ') && points[i] != ' ';
        }
        // Three numbers for each vertex. This catches a capped row written out in full: the start
        // cap case must give 21 numbers, not the 27 of its nine grid points.
        EXPECT_EQ(numbers, 3 * c.vertices) << c.name;
        EXPECT_EQ(text.find("TextureCoordinate"), std::string::npos) << c.name;
    }
}

TEST(QmX3dWriter, AppearanceStateAndTextureCoordinates)
{
    ::TestModel m;
    // A 1993 node takes its colour from the node after it, whatever its type.
    gm_node id{};
    id.type = GMNODE_TEXTURE_ID;
    const uint32_t five = 5;
    // The texture number occupies the four bytes from offset 4 of the node, so it is copied in as
    // raw bytes.
    std::memcpy(reinterpret_cast<char*>(&id) + 4, &five, 4);
    gm_model_append_node(&m.m, &id);
    // After the texture node the shininess comes from the high byte of the pen: 0x32 is 50,
    // written as 0.50. The colour parts are divided by 255, so 51 becomes 0.20 and 102 becomes
    // 0.40.
    node(&m.m, GMNODE_SURFACE_COLOR, 0x3200, 51, 102, 255);
    // The transparency is a percentage in x: 40 becomes 0.40.
    node(&m.m, GMNODE_MATERIAL_PROP, 6, 40, 0, 0);
    pointGrid(&m.m, 3, 2, 2);
    const std::string text = shapes(m.m);
    EXPECT_EQ(attribute(text, "diffuseColor"), "0.20 0.40 1.00");
    EXPECT_EQ(attribute(text, "shininess"), "0.50");
    EXPECT_EQ(attribute(text, "transparency"), "0.40");
    // Texture 5 without a material: factors 1.0, the coordinates still written.
    EXPECT_EQ(attribute(text, "point", text.find("<TextureCoordinate")),
              "0.000000 0.000000 2.000000 0.000000 0.000000 3.000000 2.000000 3.000000 ");
    // With no material for texture 5 there is no image to embed.
    EXPECT_EQ(text.find("ImageTexture"), std::string::npos);

    // A plain colour ends the texture: no texture coordinates.
    ::TestModel plain;
    node(&plain.m, GMNODE_TEXTURE_INFO, 0x1E07, 0, 0, 0);
    // For a plain colour the pen itself is the percentage: 20 gives 0.20, replacing the 30 (0x1E)
    // of the texture node before it.
    node(&plain.m, GMNODE_SURFACE_COLOR, 20, 255, 0, 0);
    pointGrid(&plain.m, 3, 2, 2);
    const std::string p = shapes(plain.m);
    EXPECT_EQ(attribute(p, "shininess"), "0.20");
    EXPECT_EQ(p.find("TextureCoordinate"), std::string::npos);
}

TEST(QmX3dWriter, TextureScales)
{
    qdarray list;
    qdarray_init(&list, sizeof(qm_material));
    qm_material mat = {};
    mat.texture_number = 7;
    mat.scale_u = 100;
    mat.scale_v = 50;
    // Worked from scales 100 and 50. Stretched: 1/4 and 1/8. One image per scale: 1/100 and 1/50.
    // Whole images: 250/100 = 2.5 counts as 3, so 3/250 = 0.012. A size of 30 holds 0.3 and 0.6 of
    // an image, each counted as 1, so 1/30 both ways.
    const struct {
        uint16_t mapping;
        double sizeU, sizeV, su, sv;
    } cases[] = {
        {36, 4, 8, 0.25, 0.125},           // stretched once both ways
        {0x01 | 0x08, 4, 8, 0.01, 0.02},   // one image per scale
        {0x02 | 0x40, 250, 8, 0.012, 0.012}, // three whole images over 250, V as U
        {0x02 | 0x10, 30, 30, 1 / 30.0, 1 / 30.0}, // fewer than one image counts as one
        {0x00, 4, 8, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        mat.mapping = c.mapping;
        // The list is rebuilt for each case because the first material with the number wins: an
        // item left from the case before would hide the new mapping.
        qdarray_free(&list);
        qdarray_init(&list, sizeof(qm_material));
        gm_array_append(&list, &mat);
        // No case expects 0, so an output that was never written shows up as a failure.
        double su = 0, sv = 0;
        qm_x3d_texture_scale(&list, 7, c.sizeU, c.sizeV, &su, &sv);
        EXPECT_NEAR(su, c.su, 1e-12) << c.mapping;
        EXPECT_NEAR(sv, c.sv, 1e-12) << c.mapping;
        // No material has the number 8: both outputs must be set to 1.0, not left at the values of
        // the call before.
        qm_x3d_texture_scale(&list, 8, c.sizeU, c.sizeV, &su, &sv);
        EXPECT_EQ(su, 1.0);
        EXPECT_EQ(sv, 1.0);
    }
    // Mapping 36 on a surface: every surface gets its image once over it.
    mat.mapping = 36;
    qdarray_free(&list);
    qdarray_init(&list, sizeof(qm_material));
    gm_array_append(&list, &mat);
    ::TestModel m;
    // The low byte of the pen, 7, names the texture and so picks the material in the list.
    node(&m.m, GMNODE_TEXTURE_INFO, 0x3207, 255, 255, 255);
    pointGrid(&m.m, 3, 2, 2);
    const std::string text = shapes(m.m, &list);
    // The grid measures 2 by 3, so the factors are 1/2 and 1/3 and the far corner lands on 1, 1.
    // The search starts at the TextureCoordinate element because the vertex coordinates are in an
    // attribute named point too.
    EXPECT_EQ(attribute(text, "point", text.find("<TextureCoordinate")),
              "0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 1.000000 1.000000 ");
    qdarray_free(&list);
}

TEST(QmX3dWriter, SkipsWhatRunsPastTheEnd)
{
    ::TestModel m;
    node(&m.m, GMNODE_MESH_STARTPOINT, 0, 0, 0, 0);
    node(&m.m, GMNODE_MESH_MIDPOINT, 0, 0, 0, 0);  // M 0: nothing named, moves on by one
    node(&m.m, GMNODE_MESH_MIDPOINT, 5, 0, 0, 0);
    node(&m.m, GMNODE_SURFACE_HEADER, 3, -2, 4, 0);  // negative counts
    // 50 rows of 50 points with a normal each would need 5000 nodes, and only one follows.
    node(&m.m, GMNODE_SURFACE_HEADER, 1, 50, 50, 0); // runs past the end
    node(&m.m, GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    // Skipping is not an error: shapes also checks that the call returned 0.
    EXPECT_EQ(shapes(m.m), "");
}

std::string fixtureScene(qm_handle h, int html, int width, int height)
{
    CByteStream s;
    EXPECT_EQ(qm_x3d_write_model(h, &s, html, width, height), 0);
    return qmdtest::streamText(s);
}

TEST(QmX3dWriter, HeadTailAndViewpoint)
{
    TestModel model(qmdtest::outputFixture());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::string plain = fixtureScene(model.handle(), 0, 0, 0);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(plain.rfind("<X3D>\n<Scene>\n<Viewpoint position=\"", 0), 0u);
    EXPECT_EQ(plain.substr(plain.size() - 16), "</Scene>\n</X3D>\n");
    const std::string html = fixtureScene(model.handle(), 1, 640, 480);
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                         "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n"
                         "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\n"
                         "<title>Pyrrin/x3d</title>\n",
                         0),
              0u);
    EXPECT_NE(html.find("</head>\n\n<body>\n<X3D width=\"640px\" height=\"480px\">\n<Scene>\n"), std::string::npos);
    EXPECT_NE(html.find("integrity=\"sha384-"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 32), "</Scene>\n</X3D>\n</body>\n</html>\n");
    EXPECT_NE(plain.find("<ImageTexture url=\"data:image/png;base64,"), std::string::npos);

    // A view point (0, 0, 0): direction (-1, -1, 0.5) at twice the diagonal of the fixture's box.
    TestModel one(qmdtest::qmdHeader(2019080) + "rec BX 1\nvec 1466 0 0 1\nf32 1301 300\nf32 1302 200\nf32 1303 150\n");
    ASSERT_EQ(qm_update(one.handle()), 0);
    one->viewpoint[0] = one->viewpoint[1] = one->viewpoint[2] = 0;
    // The direction (-1, -1, 0.5) has length 1.5. The diagonal of the box is about 390.51, so d is
    // 2 * 390.51 / 1.5 = 520.68 and the position reads -520.68 -520.68 260.34.
    const double d = 2 * std::sqrt(300.0 * 300 + 200 * 200 + 150 * 150) / 1.5;
    char want[80];
    snprintf(want, sizeof want, "%0.2lf %0.2lf %0.2lf", -d, -d, d / 2);
    EXPECT_EQ(attribute(fixtureScene(one.handle(), 0, 0, 0), "position"), want);
    // From straight below: looking up (0, 0, 1), up (1, 0, 0) x dir = (0, -1, 0): a half turn about x.
    one->viewpoint[2] = -1;
    const std::string below = attribute(fixtureScene(one.handle(), 0, 0, 0), "orientation");
    // A half turn about x is the same rotation as one about -x or one by the negative angle, so
    // each of these spellings is right.
    EXPECT_TRUE(below == "1.00 0.00 0.00 3.14" || below == "-1.00 0.00 0.00 3.14" ||
                below == "1.00 0.00 0.00 -3.14" || below == "-1.00 -0.00 -0.00 3.14")
        << below;

    // The scenes for the host's readers; the texture is encoded once per scene.
    const std::wstring folder = qmdtest::outputFolder(L"qm-x3d-out");
    // The counter runs for the whole process and the scenes above have already raised it, so only
    // the difference tells anything.
    const long before = qm_x3d_texture_encodings();
    ASSERT_EQ(qm_write_x3d(model.handle(), folder.c_str(), L"qm_x3d_fixture", 0, 0, 0), 0);
    EXPECT_EQ(qm_x3d_texture_encodings() - before, 1);
    ASSERT_EQ(qm_write_x3d(model.handle(), folder.c_str(), L"qm_x3d_fixture", 1, 640, 480), 0);
    // The file must hold the same bytes as the stream form written earlier from the same model.
    EXPECT_EQ(qmdtest::fileText(folder + L"\\qm_x3d_fixture.x3d"), plain);
    for (const wchar_t* scene : {L"\\qm_x3d_fixture.x3d.expect", L"\\qm_x3d_fixture.html.expect"}) {
        qmdtest::writeFileText(folder + scene, "scene\n");
    }
}

TEST(QmX3dWriter, FailuresKeepTheOldFile)
{
    TestModel model(qmdtest::outputFixture());
    TestModel empty(qmdtest::qmdHeader(2019080));
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_NE(empty.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // A folder of its own, since the files in it are counted below.
    const std::wstring folder = qmdtest::outputFolder(L"qm-x3d-keep");
    const std::wstring path = folder + L"\\kept.x3d";
    qmdtest::writeFileText(path, "old bytes");
    // A model without elements has no surfaces.
    EXPECT_EQ(qm_write_x3d(empty.handle(), folder.c_str(), L"kept", 0, 0, 0), -4);
    EXPECT_EQ(qmdtest::fileText(path), "old bytes");
    {
        // Share mode 0 keeps everybody else from opening or replacing the file while the handle is
        // open, so the scene can be written but not put in place.
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(qm_write_x3d(model.handle(), folder.c_str(), L"kept", 0, 0, 0), -1);
        // Closed before the file is read back, which the held handle would also prevent.
        CloseHandle(held);
    }
    EXPECT_EQ(qmdtest::fileText(path), "old bytes");
    WIN32_FIND_DATAW fd;
    int files = 0;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            files += (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    // Only kept.x3d may be there: a temporary file left behind by either failed export would raise
    // the count.
    EXPECT_EQ(files, 1);
    // Missing folder or name: -1, nothing written.
    EXPECT_EQ(qm_write_x3d(model.handle(), L"", L"kept", 0, 0, 0), -1);
    EXPECT_EQ(qm_write_x3d(model.handle(), folder.c_str(), nullptr, 0, 0, 0), -1);
    EXPECT_EQ(qm_write_x3d(nullptr, folder.c_str(), L"kept", 0, 0, 0), -1);
    // Empty pictures and surface models.
    CByteStream s;
    // Old content shows that the stream is cleared even when the call fails.
    s.writeTxt("old");
    ::TestModel none, lines;
    node(&lines.m, GMNODE_PLINE_STARTPOINT, 1, 0, 0, 0);
    node(&lines.m, GMNODE_PLINE_ENDPOINT, 1, 1, 0, 0);
    EXPECT_EQ(qm_x3d_write_stream(model.handle(), &none.m, &s, 0, 0, 0), -3);
    EXPECT_EQ(s.dataLen(), 0);
    const int rc = qm_x3d_write_stream(model.handle(), &lines.m, &s, 0, 0, 0);
    // A picture of lines alone may give an empty surface model or a scene without error; the test
    // accepts both.
    EXPECT_TRUE(rc == -4 || rc == 0) << rc;
}

TEST(QmX3dWriter, SolidsBecomeFaceSets)
{
    // The same fixture without the Solids is the baseline, so that its own face sets do not count
    // towards theirs.
    TestModel plain(qmdtest::outputFixture());
    TestModel model(qmdtest::outputFixture() + qmdtest::solidRecords(4, 1));
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(plain.handle()), 0);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // Counts the opening tags in the scene. Of the 8 additional ones asked for, the extrusion
    // takes 4 + 2 = 6, which leaves 2 for the revolve.
    auto faceSets = [](qm_handle h) {
        CByteStream s;
        EXPECT_EQ(qm_x3d_write_model(h, &s, 0, 0, 0), 0);
        const std::string text = qmdtest::streamText(s);
        size_t n = 0;
        for (size_t at = text.find("<IndexedFaceSet"); at != std::string::npos; at = text.find("<IndexedFaceSet", at + 1))
            ++n;
        return n;
    };
    // The extrusion's four walls and two caps, and the revolve's skin with its caps, at the least.
    EXPECT_GE(faceSets(model.handle()), faceSets(plain.handle()) + 8);
    const std::wstring folder = qmdtest::outputFolder(L"qm-x3d-out");
    ASSERT_EQ(qm_write_x3d(model.handle(), folder.c_str(), L"qm_x3d_solids", 0, 0, 0), 0);
    qmdtest::writeFileText(folder + L"\\qm_x3d_solids.x3d.expect", "scene\n");
}

} // namespace qm_x3d_writer_test_detail
