// Air-device symbols read from hand-made model files of a local model
// folder (and one fetched from a stand-in web service): placement by the
// installation and arrow points, offsets, plan size, the drawing object,
// missing points and refused model names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/objects/qd_obj_query.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "geometry/kernel/gm_attribute.h"
#include "http_standin.h"
#include "model/tests_common/qmd_builder.h"
#include "modal_ui_harness.h"
#include "symbols/adevice.h"
#include "symbols/tests/adevice_test_models.h"
#include "tav_test_support.h"

namespace {

using adevicetest::deviceModel;

// The tests read hand-made device models, place them and compare the results with the numbers
// written in the model text. The fixture puts the family model, a box of side 598.96 with both
// arrow points and all three installation points, into a local folder. device() makes the record
// that leads to it, and a test then changes the few fields it is about. Reading must come before
// placing, since placing works on the nodes already read.
class ADeviceSymbol : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The category is shared state of the module that the size test overwrites, so it is kept
        // here and put back after each test.
        savedCategory_ = dsg_st.category;
        ASSERT_TRUE(models_.add(L"arvela_adevice_xab.qmd", deviceModel("111 112 113")));
    }
    void TearDown() override { dsg_st.category = savedCategory_; }

    // A device whose empty model_name sends the lookup to the family file of its code. With
    // direction (0, 1, 0) and up (0, 0, 1), a point 100 mm along the model's x ends up 100 mm
    // along the room's y.
    loc_devicetype device(const char* code = "XAB-600") const
    {
        loc_devicetype d;
        // Clearing first leaves mount, mirrored, hidden and the offsets at zero, so a test sets
        // just the fields it varies.
        std::memset(&d, 0, sizeof d);
        d.id = 7;
        d.category = 10; // a ceiling device
        std::snprintf(d.code, sizeof d.code, "%s", code);
        d.direction[1] = 1.0;
        d.up[2] = 1.0;
        d.position[0] = 1000.0;
        d.position[1] = 2000.0;
        d.position[2] = 2700.0;
        d.jet_count = 1;
        d.tlo_value = -999.0f;
        return d;
    }

    int16_t savedCategory_ = 0;
    // Built before SetUp and destroyed after TearDown. Its destructor restores the saved
    // environment, so a test may switch offline mode off without undoing it.
    adevicetest::LocalModelFolder models_;
};

// The box's lines of a model in pen 11 (line type 0 changed).
int pen11Nodes(const gm_model& m)
{
    int n = 0;
    for (int k = 0; k < m.count; ++k)
        n += m.nodes[k].pen == 11 ? 1 : 0;
    return n;
}

// Ties release to the scope, so an ASSERT that leaves the test early still frees the nodes.
struct ScopedModel {
    gm_model m;
    ScopedModel() { gm_model_init(&m); }
    ~ScopedModel() { gm_model_release(&m); }
};

// Follows the normal path: name, read, place. The second half repeats it with the mirror flag,
// which turns the 100 mm offset along y into -100.
TEST_F(ADeviceSymbol, CeilingDeviceIsPlacedByItsArrowPoint)
{
    loc_devicetype d = device();
    char name[ADEVICE_NAME_SIZE];
    ASSERT_EQ(adevice_model_name(&d, name), 0);
    EXPECT_STREQ(name, "arvela_adevice_XAB.qmd") << "the family file of the first three characters";
    ScopedModel model;
    ASSERT_EQ(adevice_read_model(&model.m, &d), 0);
    EXPECT_GT(pen11Nodes(model.m), 0) << "line type 0 becomes 11";
    double x[3], z[3];
    ASSERT_EQ(adevice_symbol_place(&model.m, ADEVICE_ARROW, &d, x, z), 0);
    EXPECT_EQ(x[1], 1.0);
    EXPECT_EQ(z[2], 1.0);
    // The arrow point lies 100 mm along the model's x, which the device's
    // direction (0, 1, 0) turns into the room's y.
    EXPECT_NEAR(d.offset[0], 0.0, 1e-9);
    EXPECT_NEAR(d.offset[1], 100.0, 1e-9);
    EXPECT_NEAR(d.offset[2], 0.0, 1e-9);
    // These three are the texts 1512, 1513 and 1511 of arrow point 101, in that order; point 102
    // carries 40, 180 and 190 instead.
    EXPECT_EQ(d.off_u, 50.0);
    EXPECT_EQ(d.off_a, 280.0);
    EXPECT_EQ(d.off_b, 290.0);

    loc_devicetype mirrored = device();
    mirrored.mirrored = 1;
    // A fresh model is read because the first one has already been moved by its placing.
    ScopedModel again;
    ASSERT_EQ(adevice_read_model(&again.m, &mirrored), 0);
    ASSERT_EQ(adevice_symbol_place(&again.m, ADEVICE_ARROW, &mirrored, x, z), 0);
    EXPECT_NEAR(mirrored.offset[1], -100.0, 1e-9);
}

// Half the width text of point 112 counts on top of its height: 100 + 60 / 2 = 130. The arrow
// point lies at height 0 in the model, so its offset becomes -130; category 82 subtracts the half
// instead, 100 - 30 = 70.
TEST_F(ADeviceSymbol, WallDeviceMovesHalfItsWidthOut)
{
    loc_devicetype d = device();
    // Mount 10 selects the wall installation point 112 in place of the ceiling point 111.
    d.mount = 10;
    ScopedModel model;
    ASSERT_EQ(adevice_read_model(&model.m, &d), 0);
    double x[3], z[3];
    ASSERT_EQ(adevice_symbol_place(&model.m, ADEVICE_ARROW, &d, x, z), 0);
    // Installation point at 100 mm height, width 60: the origin moves to 130.
    EXPECT_NEAR(d.offset[1], 100.0, 1e-9);
    EXPECT_NEAR(d.offset[2], -130.0, 1e-9);
    // The same record is placed again with its old offset of -130 still in it. The expected -70
    // also shows that placing sets the offset and does not add to it.
    d.category = 82;
    ScopedModel inward;
    ASSERT_EQ(adevice_read_model(&inward.m, &d), 0);
    ASSERT_EQ(adevice_symbol_place(&inward.m, ADEVICE_ARROW, &d, x, z), 0);
    EXPECT_NEAR(d.offset[2], -70.0, 1e-9) << "category 82 moves the other way";
}

// Uses arrow point 102, at -100 along x, through a temporary device. The direction of the input
// record plays no part: the result lies along x, not along y as in the ceiling test.
TEST_F(ADeviceSymbol, OffsetsComeFromTheSecondArrowPoint)
{
    loc_devicetype in = device();
    // Differs from the expected -100, so an offset merely copied or added to would be noticed.
    in.offset[0] = 5.0;
    // Left unset on purpose of the check: the id and position compared below can only come from
    // the copy of the input record.
    loc_devicetype out;
    ASSERT_EQ(adevice_symbol_model(&in, &out), 0);
    EXPECT_NEAR(out.offset[0], -100.0, 1e-9) << "a temporary device of category 10 points along x";
    EXPECT_EQ(out.off_u, 40.0);
    EXPECT_EQ(out.off_a, 180.0);
    EXPECT_EQ(out.off_b, 190.0);
    EXPECT_EQ(out.id, in.id);
    EXPECT_EQ(out.position[1], in.position[1]);
}

TEST_F(ADeviceSymbol, SymbolSizeInWholeMillimetres)
{
    ASSERT_TRUE(models_.add(L"side_5985.qmd", deviceModel("111", 598.5)));
    struct Case {
        const char* modelName;
        const char* side;  // parameter A of the call block, or null
        float a, ratio;
    } cases[] = {
        {"", nullptr, 0.599f, 1.0f},
        {"side_5985.qmd", nullptr, 0.598f, 1.0f},
        {"", "400", 0.4f, 1.0f},
    };
    // The size call receives only the block, so the category is set in the shared state; 10 is the
    // ceiling category that device() uses too.
    dsg_st.category = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelName);
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        std::snprintf(block->productcode, sizeof block->productcode, "XAB-600");
        std::snprintf(block->modelfiles[0], sizeof block->modelfiles[0], "%s", c.modelName);
        // A parameter in the block replaces the model's own value of A, so "400" yields 0.4 m.
        // With nparams left at 0 the model's value stands.
        if (c.side) {
            std::snprintf(block->params[0].key, sizeof block->params[0].key, "A");
            std::snprintf(block->params[0].value, sizeof block->params[0].value, "%s", c.side);
            block->nparams = 1;
        }
        float height = 0, a = 0, b = 0, ratio = 0;
        ASSERT_EQ(adevice_symbol_size(block.get(), &height, &a, &b, &ratio), 0);
        EXPECT_FLOAT_EQ(a, c.a);
        EXPECT_FLOAT_EQ(b, c.a);
        EXPECT_FLOAT_EQ(ratio, c.ratio);
        // The height stays in millimetres, while the sides are in metres.
        EXPECT_FLOAT_EQ(height, 200.0f);
    }
}

// A hidden device returns -1 just as a failed one does, so the test also asks the drawing for both
// objects.
TEST_F(ADeviceSymbol, HiddenDeviceGetsNoObject)
{
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 400, 300);
    ASSERT_NE(qd, nullptr);
    loc_devicetype shown = device();
    loc_devicetype hidden = device();
    hidden.id = 8;
    hidden.hidden = 1;
    EXPECT_EQ(adevice_symbol_draw(qd, &shown), 0);
    EXPECT_EQ(adevice_symbol_draw(qd, &hidden), -1);
    gm_model pic;
    gm_model_init(&pic);
    // The object key holds 5 in its upper part and the device id in the low 16 bits: 5 * 65536 + 7
    // for the shown device.
    EXPECT_EQ(qd_obj_getpic(qd, 5 * 65536 + 7, &pic), 0) << "object (5, id)";
    gm_model_reset(&pic);
    EXPECT_NE(qd_obj_getpic(qd, 5 * 65536 + 8, &pic), 0);
    gm_model_release(&pic);
    qd_release(qd);
}

// A model without the needed points still reads well; the lack is found at placing. Mount 0 asks
// for point 111, mount 10 for 112 and mount 20 for 113.
TEST_F(ADeviceSymbol, MissingPointsAreShownAndLeaveTheOffsets)
{
    ASSERT_TRUE(models_.add(L"no_arrow.qmd", deviceModel("111", 598.96, false)));
    ASSERT_TRUE(models_.add(L"no_install.qmd", deviceModel("")));
    struct Case {
        const char* model;
        int16_t mount, category;
        const wchar_t* message;
    } cases[] = {
        {"no_arrow.qmd", 0, 20, L"Arrow point not found"},
        {"no_install.qmd", 0, 20, L"Ceiling installation point 111 not found"},
        {"no_install.qmd", 10, 20, L"Wall installation point 112 not found"},
        {"no_install.qmd", 20, 70, L"Floor installation point 113 not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        loc_devicetype d = device();
        std::snprintf(d.model_name, sizeof d.model_name, "%s", c.model);
        d.mount = c.mount;
        d.category = c.category;
        // Marker values that must survive the failed placing.
        d.offset[0] = 11.0;
        d.off_a = 12.0;
        ScopedModel model;
        ASSERT_EQ(adevice_read_model(&model.m, &d), 0);
        tavtest::ModalUiHarness harness;
        double x[3], z[3];
        EXPECT_EQ(adevice_symbol_place(&model.m, ADEVICE_ARROW, &d, x, z), -1);
        // Asserted, not just expected, because the next line takes the first entry.
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(c.message), std::wstring::npos);
        EXPECT_EQ(d.offset[0], 11.0);
        EXPECT_EQ(d.off_a, 12.0);
    }
}

// Covers a file cut in half, one of the right length with wrong content, and an empty one.
TEST_F(ADeviceSymbol, DamagedModelsGiveNoSymbol)
{
    const std::string good = [] {
        qmdtest::QmdBuilder b;
        std::string message;
        b.parse(deviceModel("111"), &message);
        const qmdtest::Bytes bytes = b.build();
        return std::string(bytes.begin(), bytes.end());
    }();
    const std::string damaged[] = {good.substr(0, good.size() / 2), std::string(good.size(), 'x'), std::string()};
    for (const std::string& bytes : damaged) {
        // Overwrites the fixture's family file, so the usual lookup by code reaches the damaged
        // bytes.
        ASSERT_TRUE(tavtest::writeFileBytes(models_.file(L"arvela_adevice_xab.qmd"), bytes));
        loc_devicetype in = device();
        in.offset[2] = 33.0;
        in.off_b = 44.0;
        loc_devicetype out;
        ScopedModel model;
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(adevice_read_model(&model.m, &in), -1);
        EXPECT_EQ(model.m.count, 0);
        EXPECT_EQ(adevice_symbol_model(&in, &out), -1);
        // On failure the output equals the input, so the caller keeps the offsets it had.
        EXPECT_EQ(out.offset[2], 33.0);
        EXPECT_EQ(out.off_b, 44.0);
        EXPECT_EQ(adevice_symbol_draw(nullptr, &in), -1);
    }
}

TEST_F(ADeviceSymbol, OnlyBareModelNamesAreLookedUp)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    // Online mode with both addresses on the local server makes a web lookup visible as a request.
    qa_env().offline = 0;
    qa_set_net_download_info(0, "", "", server.url("/docs").c_str(), server.url("/products").c_str());
    qa_set_pyrrin_test_url("");
    qmdtest::QmdBuilder b;
    std::string message;
    ASSERT_TRUE(b.parse(deviceModel("111"), &message)) << message;
    const qmdtest::Bytes bytes = b.build();
    server.addFile("/docs/fetched-box_1.qmd", std::string(bytes.begin(), bytes.end()));

    tavtest::ModalUiHarness harness;
    // The last name uses only permitted characters and is refused for its ".." alone.
    for (const char* name : {"..\\x", "a/b", "c:x", "..", "a b", "fetched..qmd"}) {
        SCOPED_TRACE(name);
        loc_devicetype d = device();
        std::snprintf(d.model_name, sizeof d.model_name, "%s", name);
        // Starts non-empty to show that a refusal clears the text.
        char out[ADEVICE_NAME_SIZE] = "x";
        EXPECT_EQ(adevice_model_name(&d, out), -1);
        EXPECT_STREQ(out, "");
        ScopedModel model;
        EXPECT_EQ(adevice_read_model(&model.m, &d), -1);
    }
    loc_devicetype family = device("AQ/500");
    ScopedModel none;
    EXPECT_EQ(adevice_read_model(&none.m, &family), -1) << "a family code with a slash makes no file name";
    // Has to stand before the good fetch below, which adds the one expected request.
    EXPECT_TRUE(server.requests().empty()) << "a refused name is never looked up";
    EXPECT_TRUE(harness.seen().empty());

    loc_devicetype fetched = device();
    std::snprintf(fetched.model_name, sizeof fetched.model_name, "Fetched-Box_1.qmd");
    ScopedModel model;
    ASSERT_EQ(adevice_read_model(&model.m, &fetched), 0) << "fetched from the web service";
    double x[3], z[3];
    ASSERT_EQ(adevice_symbol_place(&model.m, ADEVICE_ARROW, &fetched, x, z), 0);
    EXPECT_NEAR(fetched.offset[1], 100.0, 1e-9);
    ASSERT_EQ(server.requests().size(), 1u);
    // The mixed-case name is requested in lower case, which is how the server holds the file.
    EXPECT_EQ(server.requests()[0].target, "/docs/fetched-box_1.qmd");
}

TEST(ADeviceCodes, PatternKindsAndLetters)
{
    // Takes the values on both sides of each range limit.
    const struct {
        int pattern, kind;
    } kinds[] = {{400, -1}, {401, 3}, {415, 3}, {416, 1}, {421, 1}, {422, 2}, {423, -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(layout_pattern_kind(k.pattern), k.kind) << k.pattern;
    const struct {
        const char* letter;
        const char* first;
        const char* second;
    } letters[] = {{"E", "", "B"}, {"F", "", "C"}, {"G", "", "D"}, {"J", "B", ""},
                   {"K", "C", ""}, {"M", "D", ""}, {"A", "A", "A"}, {"", "", ""}, {"LONG", "LON", "LON"}};
    for (const auto& l : letters) {
        // Four bytes hold three characters and the terminator. The "zz" shows that a side without
        // a text is emptied too.
        char first[4] = "zz", second[4] = "zz";
        code_letter_map(l.letter, first, second);
        EXPECT_STREQ(first, l.first) << l.letter;
        EXPECT_STREQ(second, l.second) << l.letter;
    }
}

} // namespace
