// Tests of the DXF exports: the file names of products and rows, the origin at a connection point,
// and the export file of every view of a box product, left in bin/dxfw-out with its box for the
// host-side reader, which computes the view's extents from the box itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxfexp_commands.h"
#include "dxfexp_export.h"
#include "dxfw_test_support.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "psel_rowtypes.h"

TEST(DxfexpNames, ProductFileNames)
{
    const dxfexp_name_part k1{"K1-100", {"600", "300"}, ""};
    const dxfexp_name_part withEmpty{"ab 1", {"", "x/y", ""}, "acc+1"};
    const dxfexp_name_part sub{"s.2", {"L"}, "Z"};
    const dxfexp_name_part none{"", {"9"}, "Q"};
    struct Case {
        const dxfexp_name_part* main;
        const dxfexp_name_part* sub;
        int view, simplified;
        const char* name;
    } cases[] = {{&k1, nullptr, 3, 1, "K1_100_600_300_3S.DXF"},
                 {&k1, nullptr, 0, 0, "K1_100_600_300_0.DXF"},
                 {&withEmpty, nullptr, 1, 0, "AB_1_X_Y_ACC_1_1.DXF"},
                 {&k1, &sub, 5, 1, "K1_100_600_300_S_2_L_Z_5S.DXF"},
                 {&k1, &none, 2, 0, "K1_100_600_300_2.DXF"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.name), dxfexp_file_name(*c.main, c.sub, c.view, c.simplified));
}

// Row names: the parts that are given, joined; what a file name cannot hold (quotes, colons, line
// breaks and the like, which the drawing-data texts may carry) becomes "_".
TEST(DxfexpNames, RowFileNames)
{
    struct Case {
        const char *prefix, *pdn, *exportName, *code, *pmi, *name;
    } cases[] = {{"PLAN", "D 12", "P1.3", "X1", "A/B", "PLAN_D_12_P1.3_X1_A_B.DXF"},
                 {"", "", "P2.1", "x1", "", "P2.1_X1.DXF"},
                 {"plan", "\"D\":12\r\nb", "P1.1", "X1", "a\\b|c*?<>", "PLAN__D__12__B_P1.1_X1_A_B_C____.DXF"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.name), rowdraw_file_name(c.prefix, c.pdn, c.exportName, c.code, c.pmi));
}

namespace {

// A 600 x 300 x 200 box centred at (100, 50, 100), red, with connection points when asked.
void boxProduct(TestModel& m, bool withPoints)
{
    const gm_point red{255, 0, 0}, centre{100, 50, 100}, x{1, 0, 0}, z{0, 0, 1};
    ASSERT_EQ(0, gm_model_append_node3(&m.m, GMNODE_SURFACE_COLOR, 0, &red));
    ASSERT_EQ(0, gm_box(&m.m, &centre, &x, &z, 600, 300, 200, 1, 0));
    if (withPoints) {
        const gm_point top{400, 200, 200}, side{-200, 50, 0}, dir{0, 0, 1};
        ASSERT_EQ(0, gm_connection_point(&m.m, 112, &top, &dir, &dir, 0, 0, 0, 0));
        ASSERT_EQ(0, gm_connection_point(&m.m, 221, &side, &dir, &dir, 0, 0, 0, 0));
    }
}

} // namespace

TEST(DxfexpView, OriginMovesToTheViewsFirstConnectionPoint)
{
    for (int view = 0; view < kDxfexpViewCount; ++view) {
        SCOPED_TRACE(view);
        TestModel plain, pointed;
        boxProduct(plain, false);
        boxProduct(pointed, true);
        EXPECT_EQ(0, dxfexp_origin_to_connection_point(&plain.m, view));
        EXPECT_EQ(100.0, plain.at(1).x);
        EXPECT_EQ(1, dxfexp_origin_to_connection_point(&pointed.m, view));
        EXPECT_EQ(view <= 1 ? -300.0 : 300.0, pointed.at(1).x);
        EXPECT_EQ(view <= 1 ? -150.0 : 0.0, pointed.at(1).y);
    }
}

TEST(DxfexpView, EveryViewOfABoxIsWritten)
{
    for (int view = 0; view < kDxfexpViewCount; ++view) {
        SCOPED_TRACE(view);
        TestModel box;
        boxProduct(box, false);
        const std::string name = "dxfexp_box_view" + std::to_string(view);
        const std::wstring path = dxfwtest::outPath(name + ".dxf");
        ASSERT_EQ(0, dxfexp_write_product_file(path.c_str(), &box.m, view));
        const auto all = dxfwtest::entitiesOf(tavtest::readFileBytes(path));
        ASSERT_FALSE(all.empty());
        std::vector<std::string> expect = {"boxview " + std::to_string(view) + " -200 -100 0 400 200 200",
                                           "layer 0 7", "layers 1"};
        if (view == 0)
            expect.push_back("attr 3DFACE 0 color 1");
        else
            expect.push_back("attr LINE 0 color 256");
        dxfwtest::leaveExpect(name, expect);
    }
}

TEST(DxfexpView, UnknownViewAndUnwritableFileFail)
{
    TestModel box;
    boxProduct(box, false);
    const std::wstring path = dxfwtest::outPath("dxfexp_bad_view.dxf");
    EXPECT_EQ(-2, dxfexp_write_product_file(path.c_str(), &box.m, 6));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    EXPECT_EQ(-1, dxfexp_write_product_file((tavtest::binPath() + L"\\no-such-folder\\x.dxf").c_str(), &box.m, 1));
}

// A configuration names its file by its base code, its extension values and its accessory item.
TEST(DxfexpNames, ConfigurationNameParts)
{
    psel_configbuf config;
    std::strcpy(config->basecode, "K1-100");
    std::strcpy(config->ext1, "L=600,H=300");
    std::strcpy(config->ext2, "W=");
    std::strcpy(config->ext3, "AC=X1");
    const dxfexp_name_part part = dxfexp_config_name_part(config.get());
    EXPECT_EQ("K1-100", part.code);
    EXPECT_EQ((std::vector<std::string>{"600", "300"}), part.extendedValues);
    EXPECT_EQ("X1", part.accessoryCode);
    EXPECT_EQ("K1_100_600_300_X1_3S.DXF", dxfexp_file_name(part, nullptr, 3, 1));
    EXPECT_TRUE(dxfexp_config_name_part(nullptr).code.empty());
}
