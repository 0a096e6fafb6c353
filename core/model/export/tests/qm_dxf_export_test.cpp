// DXF drawings of models: block and layer names, colour modes, resolutions, the model's modes around
// the export, stream against file, and bad input. The files left in bin/qm-dxf-out are read again on
// the host with ezdxf (check_model_dxf.py), each with its expectations in a .expect file beside it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/byte_stream.h"
#include "geometry/tests_common/gm_test_model.h"
#include "model/export/qm_dxf_export.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_outputs.h"

namespace qm_dxf_export_test_detail {

using qmdtest::TestModel;

// The block name made neutral, so that two exports of one model compare equal.
std::string withoutUuid(const std::string& text)
{
    return std::regex_replace(text, std::regex("PYRRIN_[0-9A-Fa-f_]{36}"), "PYRRIN_BLOCK");
}

std::string exportText(qm_handle h, uint16_t resolution, uint16_t flags, const gm_model* picture = nullptr,
                       const char* layer = nullptr)
{
    CByteStream s;
    EXPECT_EQ(qm_dxf_write_model(nullptr, nullptr, &s, layer, h, picture, resolution, flags), 0);
    return qmdtest::streamText(s);
}

// Leaves the drawing and what the host check expects of it: the insert's layer and the colours of the
// block's entities.
void leave(const std::string& name, const std::string& text, const std::string& layer, const std::string& colours)
{
    const std::wstring folder = qmdtest::outputFolder(L"qm-dxf-out");
    const std::wstring base = folder + L"\\" + std::wstring(name.begin(), name.end());
    qmdtest::writeFileText(base + L".dxf", text);
    qmdtest::writeFileText(base + L".expect", "layer " + layer + "\ncolours " + colours + "\n");
}

TEST(QmDxfExport, LayerNames)
{
    const struct {
        const wchar_t* name;
        const char* layer;
    } cases[] = {{L"\u00C4\u00e4nivaimennin 125", "A_NIVAIMENNIN_125"},
                 {L"", "PYRRIN"},
                 {nullptr, "PYRRIN"},
                 {L"\u00D6ljy-\u00C5s 7b", "OLJY_AS_7B"}};
    for (const auto& c : cases) {
        char out[100];
        qm_dxf_layer_name(out, c.name, sizeof out);
        EXPECT_STREQ(out, c.layer);
    }
}

TEST(QmDxfExport, ColourModesBlockAndLayers)
{
    TestModel model(qmdtest::outputFixture("wtext 1505 \u00C4\u00e4nivaimennin 125\n"));
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::string byLayer = exportText(model.handle(), 32, QM_DXF_COLOUR_BY_LAYER);
    const std::string nearest = exportText(model.handle(), 32, 0);
    EXPECT_TRUE(std::regex_search(byLayer, std::regex("\n *2\r?\nPYRRIN_[0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_"
                                                      "[0-9A-F]{12}\r?\n", std::regex::icase)));
    EXPECT_NE(byLayer.find("A_NIVAIMENNIN_125"), std::string::npos);
    leave("qm_dxf_by_layer", byLayer, "A_NIVAIMENNIN_125", "256");
    leave("qm_dxf_nearest", nearest, "A_NIVAIMENNIN_125", "1 2 3 5");
    leave("qm_dxf_filled", exportText(model.handle(), 16, QM_DXF_FILL, nullptr, "DUCTS"), "DUCTS", "1 2 3 5");
}

TEST(QmDxfExport, ResolutionsAndModes)
{
    TestModel model(qmdtest::outputFixture());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::string r32 = withoutUuid(exportText(model.handle(), 32, 0));
    EXPECT_EQ(withoutUuid(exportText(model.handle(), 0, 0)), r32);
    EXPECT_EQ(withoutUuid(exportText(model.handle(), 40, 0)), r32);
    EXPECT_NE(withoutUuid(exportText(model.handle(), 16, 0)), r32);
    EXPECT_NE(withoutUuid(exportText(model.handle(), 64, 0)), r32);

    // Dimension texts of mode 4 are exported as mode 2; the modes are back afterwards.
    model->dimtext_mode = 2;
    const std::string mode2 = withoutUuid(exportText(model.handle(), 32, 0));
    model->dimtext_mode = 4;
    model->material_mode = 0;
    EXPECT_EQ(withoutUuid(exportText(model.handle(), 32, 0)), mode2);
    EXPECT_EQ(model->dimtext_mode, 4);
    EXPECT_EQ(model->material_mode, 0);
}

TEST(QmDxfExport, GivenPictureStreamAndFile)
{
    TestModel model(qmdtest::outputFixture());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    ::TestModel pic;
    const gm_point a{0, 0, 0}, b{500, 0, 0};
    gm_model_append_node3(&pic.m, GMNODE_PLINE_STARTPOINT, 1, &a);
    gm_model_append_node3(&pic.m, GMNODE_PLINE_ENDPOINT, 1, &b);
    model->dimtext_mode = 4;
    model->material_mode = 0;
    const std::string given = exportText(model.handle(), 32, QM_DXF_COLOUR_BY_LAYER, &pic.m);
    EXPECT_EQ(model->dimtext_mode, 4);
    EXPECT_EQ(model->material_mode, 0);
    leave("qm_dxf_given_picture", given, "PYRRIN", "256");

    const std::wstring path = qmdtest::outputFolder(L"qm-dxf-out") + L"\\qm_dxf_file.dxf";
    ASSERT_EQ(qm_export_dxfw(nullptr, model.handle(), path.c_str(), nullptr, 24, 0), 0);
    CByteStream s;
    ASSERT_EQ(qm_dxf_write_model(nullptr, nullptr, &s, nullptr, model.handle(), nullptr, 24, 0), 0);
    EXPECT_EQ(withoutUuid(qmdtest::fileText(path)), withoutUuid(qmdtest::streamText(s)));
    qmdtest::writeFileText(qmdtest::outputFolder(L"qm-dxf-out") + L"\\qm_dxf_file.expect", "layer PYRRIN\ncolours 1 2 3 5\n");

    // The 8-bit path form writes the same file.
    std::string narrow(path.begin(), path.end());
    narrow.replace(narrow.size() - 4, 4, "_a.dxf");
    ASSERT_EQ(qm_export_dxf(nullptr, model.handle(), narrow.c_str(), nullptr, 24, 0), 0);
    EXPECT_EQ(withoutUuid(qmdtest::fileText(std::wstring(narrow.begin(), narrow.end()))),
              withoutUuid(qmdtest::fileText(path)));
    DeleteFileA(narrow.c_str());
}

TEST(QmDxfExport, Solids)
{
    // Only the Solids, in palette colours of their own: the host finds their entities by colour.
    TestModel model("rec 00 0\ni32 1204 2019080\n" + qmdtest::paletteMaterials() + qmdtest::solidRecords(4, 1));
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::string text = exportText(model.handle(), 32, 0);
    leave("qm_dxf_solids", text, "PYRRIN", "1 4");
    // Either Solid alone still draws.
    for (int hidden : {12, 15}) {
        qm_elem_find(model.handle(), static_cast<uint32_t>(hidden))->hidden = 1;
        EXPECT_NE(withoutUuid(exportText(model.handle(), 32, 0)), withoutUuid(text));
        qm_elem_find(model.handle(), static_cast<uint32_t>(hidden))->hidden = 0;
    }
}

TEST(QmDxfExport, DimensionTextsOfTheUpperModesAreExportedAsTheLowerOnes)
{
    // A dimension of the two points 100 apart, with its own text "R1" (shown in modes 2 and 4).
    TestModel model("rec 00 0\ni32 1204 2019080\nrec PO 1\nvec 1451 0 0 0\nrec PO 2\nvec 1451 100 0 0\n"
                    "rec DT 3\ni32 1201 1\ni32 1202 2\nwtext 1505 R1\n");
    ASSERT_NE(model.handle(), nullptr);
    std::string text[5];
    for (uint16_t mode = 0; mode <= 4; ++mode) {
        ASSERT_EQ(qm_set_dimtext_mode(model.handle(), mode), 0);
        ASSERT_EQ(qm_update(model.handle()), 0);
        text[mode] = withoutUuid(exportText(model.handle(), 32, QM_DXF_COLOUR_BY_LAYER));
        EXPECT_EQ(model->dimtext_mode, mode);
    }
    EXPECT_EQ(text[4], text[2]);
    EXPECT_EQ(text[3], text[1]);
    EXPECT_NE(text[2], text[1]);
    EXPECT_NE(text[1], text[0]);
    // Mode 2 writes the own text, mode 1 the measured length.
    EXPECT_TRUE(std::regex_search(text[4], std::regex("\n *1\r?\nR1\r?\n")));
    EXPECT_TRUE(std::regex_search(text[3], std::regex("\n *1\r?\n100\r?\n")));
    leave("qm_dxf_dimension_text", exportText(model.handle(), 32, QM_DXF_COLOUR_BY_LAYER), "PYRRIN", "256");
}

TEST(QmDxfExport, AModelWhoseCalculationFailsExportsWhatStands)
{
    // The box's width names an unknown symbol: the calculation fails, but the picture builder never
    // does, so the drawing holds the box as it stands and no cancellation is reported.
    TestModel model("rec 00 0\ni32 1204 2019080\n" + qmdtest::paletteMaterials() +
                    "rec BX 1\nvec 1466 0 0 1\ni16 1116 1\nf32 1301 300\nf32 1302 200\nf32 1303 150\n"
                    "text 1512 NOSUCH*2\n");
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_NE(qm_update(model.handle()), 0);
    CByteStream s;
    ASSERT_EQ(qm_dxf_write_model(nullptr, nullptr, &s, nullptr, model.handle(), nullptr, 32, 0), 0);
    EXPECT_NE(qmdtest::streamText(s).find("3DFACE"), std::string::npos);
}

TEST(QmDxfExport, BadInput)
{
    TestModel model(qmdtest::outputFixture());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    CByteStream s;
    s.writeTxt("old");
    // A picture whose arc is cut off cannot be converted.
    ::TestModel cut;
    const gm_point c{0, 0, 0};
    gm_model_append_node3(&cut.m, GMNODE_ARC_CENTER, 1, &c);
    EXPECT_EQ(qm_dxf_write_model(nullptr, nullptr, &s, nullptr, model.handle(), &cut.m, 32, 0), -1);
    EXPECT_EQ(s.dataLen(), 0);
    EXPECT_EQ(qm_dxf_write_model(nullptr, nullptr, nullptr, nullptr, model.handle(), nullptr, 32, 0), -1);
    EXPECT_EQ(qm_dxf_write_model(nullptr, L"", nullptr, nullptr, model.handle(), nullptr, 32, 0), -1);
    EXPECT_EQ(qm_dxf_write_model(nullptr, nullptr, &s, nullptr, nullptr, nullptr, 32, 0), -1);
    EXPECT_EQ(qm_export_dxfw(nullptr, nullptr, L"x.dxf", nullptr, 32, 0), -1);
    const std::wstring missing = qmdtest::outputFolder(L"qm-dxf-out") + L"\\no-such-folder\\m.dxf";
    EXPECT_EQ(qm_export_dxfw(nullptr, model.handle(), missing.c_str(), nullptr, 32, 0), -1);
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace qm_dxf_export_test_detail
