// The bounds on the work a model file can ask for: damaged sample models that asked for minutes of
// work fail at once with -3 and an empty picture, each bound holds just under its limit and refuses
// just over it, and a cut file gives the same code from a file as from memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/kernel/gm_model.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_limits.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_samples.h"
#include "model/tests_common/qmd_builder.h"
#include "tav_test_support.h"

namespace qm_limits_test_detail {

using qmdtest::Bytes;

struct Picture {
    int rc;
    int count;
};

// The picture of a model into a node model that already holds one node, so a refused picture
// shows that the caller's nodes stay as they were.
Picture pictureOf(qm_handle h)
{
    gm_model out;
    gm_model_init(&out);
    const gm_point origin = {0, 0, 0};
    gm_model_append_node3(&out, 97, 1, &origin);
    Picture p = {qm_create_pic(h, &out), out.count - 1};
    gm_model_release(&out);
    return p;
}

// A picture just under a bound is drawn with at least least nodes; one over it is refused whole.
void expectPicture(qm_handle h, bool over, int64_t least)
{
    const Picture p = pictureOf(h);
    EXPECT_EQ(p.rc, over ? -3 : 0);
    EXPECT_EQ(p.count == 0, over) << p.count;
    if (!over) {
        EXPECT_GE(p.count, least);
    }
}

// The description with old replaced by replacement inside the record that starts with header.
std::string replacedIn(std::string text, const std::string& header, const std::string& old,
                       const std::string& replacement)
{
    const size_t record = text.find(header + "\n");
    EXPECT_NE(record, std::string::npos) << header;
    const size_t end = text.find("\nrec ", record + 1);
    const size_t at = text.find(old + "\n", record);
    EXPECT_TRUE(at != std::string::npos && at < end) << header << ": " << old;
    if (record == std::string::npos || at == std::string::npos)
        return text;
    return text.replace(at, old.size(), replacement);
}

// The f32 whose bits are bits, written so that the description reads it back exactly.
std::string floatText(uint32_t bits)
{
    float v = 0;
    memcpy(&v, &bits, sizeof v);
    char text[32];
    snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// The NAQ sample model with the damage of the reports: the shape modes of both spigot circles
// (CU 40 and 43, value 1) with their high byte set to 0x7F, and optionally the length's default
// (AP 2, 600 = 0x44160000) with its high byte set to 0x7F.
std::string damagedNaq(const std::string& shapeMode, bool length)
{
    std::string text = qmdtest::sampleModelText("naq");
    text = replacedIn(text, "rec CU 40", "i16 1120 1", "i16 1120 " + shapeMode);
    text = replacedIn(text, "rec CU 43", "i16 1120 1", "i16 1120 " + shapeMode);
    if (length)
        text = replacedIn(text, "rec AP 2", "f32 1304 600", "f32 1304 " + floatText(0x7F160000u));
    return text;
}

TEST(QmLimits, DamagedSampleModelsFailAtOnceWithAnEmptyPicture)
{
    struct Case {
        const char* what;
        std::string description;
    } cases[] = {
        {"both spigot circles 0x7F01 and the length's top byte 0x7F", damagedNaq("32513", true)},
        {"both spigot circles 0x7F01", damagedNaq("32513", false)},
        // An 8000-corner extrusion ran for minutes before it gave up.
        {"both spigot circles 8000 corners", damagedNaq("8000", false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qmdtest::TestModel model(c.description);
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(model.error(), 0);
        EXPECT_EQ(qm_update(model.handle()), -3);
        const Picture p = pictureOf(model.handle());
        EXPECT_EQ(p.rc, -3);
        EXPECT_EQ(p.count, 0);
    }
    // The model as shipped still calculates and draws.
    qmdtest::TestModel sound(qmdtest::sampleModelText("naq"));
    ASSERT_EQ(qm_update(sound.handle()), 0);
    const Picture p = pictureOf(sound.handle());
    EXPECT_EQ(p.rc, 0);
    EXPECT_GT(p.count, 10);
}

TEST(QmLimits, CutFileGivesTheSameCodeFromDiskAndFromMemory)
{
    const Bytes whole = qmdtest::modelBytes(qmdtest::sampleModelText("naq"));
    ASSERT_GT(whole.size(), 100u);
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"cut.qmd");
    for (size_t length : {size_t{1}, size_t{16}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(length);
        const std::string cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_TRUE(tavtest::writeFileBytes(path, cut));
        int16_t fromFile = 99, fromMemory = 99;
        EXPECT_EQ(qm_readw(nullptr, path.c_str(), &fromFile), nullptr);
        EXPECT_EQ(qm_read_streambuf(nullptr, cut.data(), static_cast<int32_t>(cut.size()), &fromMemory), nullptr);
        EXPECT_EQ(fromFile, -3);
        EXPECT_EQ(fromMemory, -3);
    }
    // A file that is not there is the only one that cannot be opened.
    int16_t missing = 99;
    EXPECT_EQ(qm_readw(nullptr, dir.file(L"none.qmd").c_str(), &missing), nullptr);
    EXPECT_EQ(missing, -1);
}

// One point record of a curve: the point and its radius.
std::string curvePointHex(float radius)
{
    uint8_t record[38] = {};
    memcpy(record + 34, &radius, sizeof radius);
    std::string hex;
    for (uint8_t b : record) {
        char two[3];
        snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    return hex;
}

// A regular polygon of the given corners and radius 1000 about the origin, as element id.
std::string polygon(int id, int corners)
{
    return "rec CU " + std::to_string(id) + "\ni16 1120 " + std::to_string(corners) +
           "\nvec 1466 0 0 1\nitems 1601 38 " + curvePointHex(1000) + "\n";
}

TEST(QmLimits, CurvePointsHoldUpToTheBound)
{
    for (int corners : {QM_CURVE_POINTS_MAX, QM_CURVE_POINTS_MAX + 1}) {
        SCOPED_TRACE(corners);
        const bool over = corners > QM_CURVE_POINTS_MAX;
        qmdtest::TestModel model(qmdtest::qmdHeader(2019080) + polygon(1, corners));
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_update(model.handle()), over ? -3 : 0);
        expectPicture(model.handle(), over, corners);
    }
}

// One point record of a curve with an arc of the given height to the next point.
std::string arcPointHex(double x, double y, float height)
{
    std::string hex = curvePointHex(height);
    char kind[3];
    snprintf(kind, sizeof kind, "%02X", 1);
    hex.replace(0, 2, kind);
    uint8_t xy[16];
    memcpy(xy, &x, sizeof x);
    memcpy(xy + 8, &y, sizeof y);
    for (size_t i = 0; i < sizeof xy; ++i) {
        char two[3];
        snprintf(two, sizeof two, "%02X", xy[i]);
        hex.replace(20 + 2 * i, 2, two);
    }
    return hex;
}

TEST(QmLimits, SolidCapsHoldUpToTheCurveBound)
{
    // An extrusion with both caps: of the polygon at the bound the caps have as many corners; of
    // a closed curve of 200 half-circle arcs the caps would have several thousand.
    const std::string extrusion = "rec SL 10\ni16 1104 1\ni16 1116 1\ni16 1149 0\ni16 1105 3\ni32 1206 1\nf32 1303 50\n";
    std::string arcs = "rec CU 1\ni16 1147 1\nvec 1466 0 0 1\nitems 1601 38 ";
    const int n = 200;
    for (int i = 0; i < n; ++i)
        arcs += arcPointHex(1000 * std::cos(2 * 3.14159265358979 * i / n), 1000 * std::sin(2 * 3.14159265358979 * i / n), 15);
    arcs += "\n";
    struct Case {
        const char* what;
        std::string curve;
        bool over;
    } cases[] = {
        {"a polygon of as many corners as the bound", polygon(1, QM_CURVE_POINTS_MAX), false},
        {"a curve of half-circle arcs", arcs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qmdtest::TestModel model(qmdtest::qmdHeader(2019080) + c.curve + extrusion);
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        expectPicture(model.handle(), c.over, 2 * QM_CURVE_POINTS_MAX);
    }
}

TEST(QmLimits, TurnedCopiesHoldUpToTheBound)
{
    for (int copies : {QM_COPIES_MAX, QM_COPIES_MAX + 1}) {
        SCOPED_TRACE(copies);
        const bool over = copies > QM_COPIES_MAX;
        qmdtest::TestModel model(qmdtest::qmdHeader(2019080) +
                                 "rec PO 1\nvec 1451 0 0 0\nrec BX 3\nvec 1466 0 0 1\n"
                                 "rec PV 2\ni16 1118 5\ni32 1201 1\ni32 1202 3\ni16 1102 8\nvec 1466 0 0 2\n"
                                 "text 1514 100\ntext 1521 1\ntext 1523 " +
                                 std::to_string(copies) + "\n");
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        expectPicture(model.handle(), over, copies + 1);
    }
}

TEST(QmLimits, PictureNodesHoldUpToTheBound)
{
    // One polygon of n nodes and copies of it by linear arrays (199 at most each): the picture
    // counts n for the polygon and n for every copy.
    const std::string base = qmdtest::qmdHeader(2019080) + polygon(1, 999);
    qmdtest::TestModel lone(base);
    ASSERT_EQ(qm_update(lone.handle()), 0);
    const int64_t n = static_cast<int64_t>(qmdtest::builtNodes(lone.handle(), 1).size());
    ASSERT_GT(n, 900);
    const int64_t fitting = QM_PICTURE_NODES_MAX / n - 1;
    for (int64_t copies : {fitting, fitting + 1}) {
        SCOPED_TRACE(copies);
        const bool over = n * (copies + 1) > QM_PICTURE_NODES_MAX;
        std::string description = base;
        int id = 10;
        for (int64_t left = copies; left > 0; left -= QM_COPIES_MAX) {
            const int64_t now = left < QM_COPIES_MAX ? left : QM_COPIES_MAX;
            description += "rec PV " + std::to_string(id++) + "\ni16 1118 3\ni32 1201 1\ntext 1514 10\ntext 1523 " +
                           std::to_string(now) + "\n";
        }
        qmdtest::TestModel model(description);
        ASSERT_EQ(qm_update(model.handle()), 0);
        expectPicture(model.handle(), over, n * (copies + 1));
    }
}

// A model holding the given model as sub-model 1 (placed count times when count is above 0).
Bytes holding(const Bytes& inner, int placements)
{
    std::string description = qmdtest::qmdHeader(2019080);
    for (int k = 0; k < placements; ++k)
        description += "rec SM " + std::to_string(10 + k) + "\ni32 1201 1\n";
    qmdtest::QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(description, &message)) << message;
    b.rec("BD", 1).i16(1125, {2}).attach(inner);
    return b.build();
}

TEST(QmLimits, SubModelNestingHoldsUpToTheBound)
{
    for (int depth : {QM_SUBMODEL_DEPTH_MAX, QM_SUBMODEL_DEPTH_MAX + 1}) {
        SCOPED_TRACE(depth);
        Bytes bytes = qmdtest::modelBytes(qmdtest::qmdHeader(2019080) + "rec PO 1\ni16 1115 3\ni16 1101 97\n");
        for (int level = 0; level < depth; ++level)
            bytes = holding(bytes, 1);
        int16_t error = 99;
        qm_handle h = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        if (depth > QM_SUBMODEL_DEPTH_MAX) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(error, -3);
            continue;
        }
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(error, 0);
        ASSERT_EQ(qm_update(h), 0);
        const Picture p = pictureOf(h);
        EXPECT_EQ(p.rc, 0);
        EXPECT_GT(p.count, 0);
        qm_release(h);
    }
}

TEST(QmLimits, SubModelPicturesHoldUpToTheBound)
{
    // 64 placements of a sub-model that itself places its own sub-model b times: 64 + 64 b
    // sub-model pictures.
    const Bytes point = qmdtest::modelBytes(qmdtest::qmdHeader(2019080) + "rec PO 1\ni16 1115 3\ni16 1101 97\n");
    for (int inner : {63, 64}) {
        SCOPED_TRACE(inner);
        const bool over = 64 + 64 * inner > QM_SUBMODEL_PICTURES_MAX;
        const Bytes bytes = holding(holding(point, inner), 64);
        int16_t error = 99;
        qm_handle h = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(qm_update(h), 0);
        expectPicture(h, over, 64 * inner);
        qm_release(h);
    }
}

} // namespace qm_limits_test_detail
