// Tests of the DXF writer: the golden empty drawing, handles, layers, the handle seed, block names,
// entities, node models, the object coordinate system and colours. Most finished drawings are also left
// in bin/dxf-out with the entity counts they should have, for the independent reader run by ctest.
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/dxf/tests/gm_dxf_frame.h"
#include "geometry/dxf/tests/gm_dxf_reader.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/tests_common/gm_test_model.h"
#include "tav_test_support.h"

namespace {

// Set to 1 (environment TAV_REGENERATE_GOLDEN=1) to rewrite the golden files after a reviewed change.
bool regenerateGolden()
{
    // Returns true when the variable's first character is '1', so "1" and "10" both count; an
    // unset variable gives a null pointer and counts as off.
    const char* v = std::getenv("TAV_REGENERATE_GOLDEN");
    return v && *v == '1';
}

// Returns the bytes written so far without disturbing the writer: the position is saved, the
// stream read from 0, and the position put back. Tests go on adding entities to the same drawing
// after calling this, so the position has to end where it was.
std::string streamText(CGmDxf& dxf)
{
    CByteStream& s = dxf.dxfStream();
    long keep = s.curPos();
    s.setCurPos(0);
    std::string text(static_cast<size_t>(s.dataLen()), '\0');
    // Taking &text[0] and reading is skipped for an empty stream. The resize below cuts the text
    // to the bytes really read, and a zero or negative result of read gives an empty string.
    long got = text.empty() ? 0 : s.read(&text[0], s.dataLen());
    s.setCurPos(keep);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

using Pair = std::pair<int, std::string>;
using Entity = std::vector<Pair>;

// DXF text is a sequence of line pairs, a group code and then its value. The loop needs both
// lines, so a last code without a value is dropped. atoi passes over the blanks before a code,
// while the value is kept exactly as written, leading blanks included; the handle seed test
// depends on that.
std::vector<Pair> pairsOf(const std::string& text)
{
    std::vector<Pair> pairs;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value))
        pairs.emplace_back(std::atoi(code.c_str()), value);
    return pairs;
}

// The entities of the ENTITIES section (or of a whole fragment without sections), each from its 0 pair on.
std::vector<Entity> entitiesOf(const std::string& text)
{
    // First looks for the pair 0/SECTION followed by 2/ENTITIES and starts just behind it, at k +
    // 2. When there is no such section, i stays 0 and the whole text is taken. Writing the bound
    // as k + 1 < size keeps an empty list from wrapping round below zero.
    std::vector<Pair> pairs = pairsOf(text);
    size_t i = 0;
    for (size_t k = 0; k + 1 < pairs.size(); ++k) {
        if (pairs[k] == Pair{0, "SECTION"} && pairs[k + 1] == Pair{2, "ENTITIES"}) {
            i = k + 2;
            break;
        }
    }
    std::vector<Entity> out;
    for (; i < pairs.size(); ++i) {
        // A 0 pair starts a new entity, which is why the VERTEX and SEQEND records of a polyline
        // come out as entities of their own behind it. ENDSEC ends the list; a drawing whose
        // section is still open is read to its last pair.
        if (pairs[i].first == 0) {
            if (pairs[i].second == "ENDSEC")
                break;
            out.emplace_back();
        }
        // Pairs ahead of the first 0 pair belong to no entity and are dropped. Hence an entity in
        // the result has at least one pair and e[0] is its type, which countsOf and ofType rely
        // on.
        if (!out.empty())
            out.back().push_back(pairs[i]);
    }
    return out;
}

std::vector<std::string> valuesOf(const Entity& e, int code)
{
    std::vector<std::string> v;
    for (const Pair& p : e) {
        if (p.first == code)
            v.push_back(p.second);
    }
    return v;
}

std::string valueOf(const Entity& e, int code)
{
    std::vector<std::string> v = valuesOf(e, code);
    return v.empty() ? std::string("<none>") : v.front();
}

// Registers no layer, so the single layer record is the "0" that the writer adds itself. The
// entities section is left open: the caller must call endEntitiesSection before the drawing is
// complete.
void writeEmptyDrawing(CGmDxf& dxf)
{
    const double extMin[3] = {0, 0, 0}, extMax[3] = {100, 50, 0};
    beginDxfDrawing(dxf, extMin, extMax, nullptr);
}

// Like writeEmptyDrawing, but with WALLS registered, so entities on WALLS keep that name while
// unregistered names fall back to "0". The entities section is left open for the test to fill.
void beginDrawing(CGmDxf& dxf)
{
    const double extMin[3] = {-10, -10, -10}, extMax[3] = {10, 10, 10};
    beginDxfDrawing(dxf, extMin, extMax, "WALLS");
}

} // namespace

// Compares the whole text with a stored file, then checks by hand the few things a regenerated
// file could carry wrongly unnoticed: line ends without '\r', the handle seed, the handles given
// out and the closing EOF.
TEST(GmDxfFrame, EmptyDrawingMatchesGoldenFile)
{
    CGmDxf dxf;
    writeEmptyDrawing(dxf);
    ASSERT_EQ(0, dxf.endEntitiesSection());
    std::string text = streamText(dxf);
    std::wstring golden = tavtest::sourcePath(L"core/geometry/dxf/tests/data/dxf_empty.dxf");
    // With the variable set, the file is first rewritten from the current output, so the
    // comparison below then reads back what was just stored. The separate checks further down
    // still hold the text to fixed values.
    if (regenerateGolden()) {
        ASSERT_TRUE(tavtest::writeFileBytes(golden, text));
    }
    EXPECT_EQ(tavtest::readFileBytes(golden), text);

    EXPECT_EQ(std::string::npos, text.find('\r'));
    // The seed is the next free handle: layer "0" took 1001, so 1002 is next. It stands in a field
    // six characters wide, hence the two blanks before it.
    EXPECT_NE(std::string::npos, text.find("9\n$HANDSEED\n5\n  1002\n"));
    // The only handle the writer handed out is the one of layer "0".
    std::vector<Pair> pairs = pairsOf(text);
    std::vector<std::string> dynamic;
    for (size_t k = 0; k < pairs.size(); ++k) {
        // The length of four picks out the handles the writer counts up from 1001. Fixed ones such
        // as 11 of STANDARD are shorter, and the seed, also under code 5, is six characters long
        // with its blanks.
        if (pairs[k].first == 5 && pairs[k].second.size() == 4)
            dynamic.push_back(pairs[k].second);
    }
    EXPECT_EQ(std::vector<std::string>{"1001"}, dynamic);
    EXPECT_EQ(Pair(0, "EOF"), pairs.back());
    leaveDxfForReader(dxf, "empty", {});
}

// An empty name, a null font and an unknown default style are refused with -1. No layer table is
// written here, so no layer takes a handle and ISO gets the first one, 1001; STANDARD keeps its
// fixed 11.
TEST(GmDxfFrame, StylesTakeDynamicHandlesAndStandardKeepsItsOwn)
{
    CGmDxf dxf;
    dxf.beginDxf();
    EXPECT_EQ(0, dxf.createTextStyle("ISO", "isocp.shx", 0.8f, 0.0f));
    EXPECT_EQ(-1, dxf.createTextStyle("", "isocp.shx", 1, 1));
    EXPECT_EQ(-1, dxf.createTextStyle("X", nullptr, 1, 1));
    EXPECT_EQ(-1, dxf.setDefaultTextStyle("NONE"));
    EXPECT_EQ(0, dxf.setDefaultTextStyle("ISO"));
    dxf.endTablesSection();
    std::vector<Pair> pairs = pairsOf(streamText(dxf));
    std::map<std::string, std::string> handleOf;
    // Relies on the layout of a style record: the handle is the pair right after 0/STYLE and the
    // name is five pairs after it. The bound k + 5 keeps the name lookup inside the list; a group
    // added between them would shift the name.
    for (size_t k = 0; k + 5 < pairs.size(); ++k) {
        if (pairs[k] == Pair{0, "STYLE"})
            handleOf[pairs[k + 5].second] = pairs[k + 1].second;
    }
    EXPECT_EQ("11", handleOf["STANDARD"]);
    EXPECT_EQ("1001", handleOf["ISO"]);

    // Up to 20 styles, STANDARD and ISO included.
    for (int i = 3; i <= CGmDxf::kMaxStyles; ++i)
        EXPECT_EQ(0, dxf.createTextStyle(("S" + std::to_string(i)).c_str(), "txt", 1, 1)) << i;
    // The loop added styles 3 to 20, 18 of them, to STANDARD and ISO, which fills the 20 places;
    // the next one must be refused rather than stored.
    EXPECT_EQ(-1, dxf.createTextStyle("ONE_TOO_MANY", "txt", 1, 1));
}

TEST(GmDxfFrame, EachLayerIsWrittenOnceAndUnknownLayersBecomeLayerZero)
{
    CGmDxf dxf;
    dxf.beginDxf();
    dxf.beginLayerTable();
    dxf.addLayerTableRec("DUCTS", nullptr, 5, 3);
    // The second record of a name is ignored: the text below still shows colour 5 and CONTINUOUS
    // of the first call, not 1 and DASHED. It also shows that a null line type is written as
    // CONTINUOUS.
    dxf.addLayerTableRec("DUCTS", "DASHED", 1, 4);
    dxf.endLayerTable();
    dxf.beginEntitiesSection();
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    dxf.line(0, "DUCTS", a, b, 256);
    dxf.line(0, "NOT_REGISTERED", a, b, 256);
    dxf.line(0, nullptr, a, b, 2);
    std::string text = streamText(dxf);

    std::vector<Pair> pairs = pairsOf(text);
    int layerRecords = 0;
    // The comparison gives 0 or 1, so the sum counts the layer records.
    for (const Pair& p : pairs)
        layerRecords += p == Pair{0, "LAYER"};
    EXPECT_EQ(2, layerRecords); // DUCTS and the added "0"
    EXPECT_NE(std::string::npos, text.find("2\nDUCTS\n70\n0\n62\n5\n6\nCONTINUOUS\n"));

    std::vector<Entity> lines = entitiesOf(text);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("DUCTS", valueOf(lines[0], 8));
    EXPECT_EQ("0", valueOf(lines[1], 8));
    EXPECT_EQ("0", valueOf(lines[2], 8));
    // Colour 256 means "by layer" in DXF and is expressed by leaving group 62 out; the explicit
    // colour 2 of the third line is written.
    EXPECT_EQ("<none>", valueOf(lines[0], 62));
    EXPECT_EQ("2", valueOf(lines[2], 62));

    // A copy registers layers of its own.
    CGmDxf copy(dxf);
    // The copy was taken after the tables were written, so this adds to its list of known layers.
    // The original must not learn the name: the same line call gives layer ONLY_IN_COPY in the
    // copy and "0" in the original, which also shows that the two have separate streams.
    copy.addLayerTableRec("ONLY_IN_COPY", nullptr, 1, 9);
    copy.line(0, "ONLY_IN_COPY", a, b, 256);
    dxf.line(0, "ONLY_IN_COPY", a, b, 256);
    EXPECT_EQ("ONLY_IN_COPY", valueOf(entitiesOf(streamText(copy)).back(), 8));
    EXPECT_EQ("0", valueOf(entitiesOf(streamText(dxf)).back(), 8));
}

// The seed is known only when the last handle has been given out, so the header leaves a place for
// it that is filled in at the end. Without a header there is nothing to fill: ending the entities
// fails, and the later write must fail too, before it touches the file already at the target.
TEST(GmDxfFrame, MissingHandleSeedPlaceholderFailsTheWriteAndKeepsTheOldFile)
{
    tavtest::TempDir dir;
    std::wstring target = dir.file(L"old.dxf");
    ASSERT_TRUE(tavtest::writeFileBytes(target, "old contents"));

    CGmDxf dxf;
    dxf.beginDxf();
    dxf.beginTablesSection(); // no header, so no placeholder
    dxf.beginEntitiesSection();
    EXPECT_EQ(-1, dxf.endEntitiesSection());
    EXPECT_EQ(-1, dxf.writeToFile(target.c_str()));
    EXPECT_EQ("old contents", tavtest::readFileBytes(target));

    // A whole drawing replaces it; an empty writer writes nothing.
    writeEmptyDrawing(dxf);
    // The same writer succeeds now because writeEmptyDrawing starts with beginDxf, which clears
    // the earlier failure along with the earlier contents.
    ASSERT_EQ(0, dxf.endEntitiesSection());
    EXPECT_EQ(0, dxf.writeToFile(target.c_str()));
    EXPECT_EQ(streamText(dxf), tavtest::readFileBytes(target));
    dxf.beginDxf();
    EXPECT_EQ(-1, dxf.writeToFile(target.c_str()));
}

// Follows the order blocks need: register the names, end the registration, define the blocks, end
// the section, and insert them among the entities. The handle returned by registerBlock ties these
// steps together.
TEST(GmDxfFrame, BlocksInsertsAndCopies)
{
    CGmDxf dxf;
    writeEmptyDrawing(dxf);
    // Starting again discards the drawing just begun and counts handles afresh. That is why the
    // block below gets 0x1002: layer "0" of the new drawing took 0x1001.
    dxf.beginDxf();
    const double zero[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    double base[3] = {1, 2, 3};
    const double extMin[3] = {0, 0, 0}, extMax[3] = {10, 10, 10};
    dxf.headerSection(extMin, extMax, 1.0);
    dxf.beginTablesSection();
    dxf.beginLayerTable();
    dxf.endLayerTable();
    dxf.endTablesSection();
    dxf.beginBlocksSection(1);
    char name[64];
    ASSERT_EQ(0, dxf.createBlockName("UNIT ", name, sizeof name));
    long block = dxf.registerBlock(name);
    EXPECT_EQ(0x1002, block);
    dxf.endBlockRegistration();
    EXPECT_EQ(-1, dxf.beginBlockDefinition(0x777, base, nullptr));
    ASSERT_EQ(0, dxf.beginBlockDefinition(block, base, nullptr));
    const double p[3] = {5, 0, 0};
    dxf.line(block, "0", zero, p, 256);
    dxf.endBlockDefinition(block);
    dxf.endBlocksSection();
    dxf.beginEntitiesSection();
    // An insert of an unregistered block must fail without leaving part of an entity behind, so
    // the length of the stream is compared before and after the call.
    long before = dxf.dxfStream().dataLen();
    EXPECT_EQ(-1, dxf.insert(0, "0", 0x777, zero, up, 0, 256));
    EXPECT_EQ(before, dxf.dxfStream().dataLen());
    EXPECT_EQ(0, dxf.insert(0, "0", block, base, up, GM_PI_2, 256));

    // The copy carries the registered block and the insert already written, so it ends with two
    // inserts. The one added to it must not appear in the original, which still has one.
    CGmDxf copy(dxf);
    EXPECT_EQ(0, copy.insert(0, "0", block, zero, up, 0, 256));
    EXPECT_EQ(0, dxf.endEntitiesSection());
    EXPECT_EQ(0, copy.endEntitiesSection());

    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(name, valueOf(e[0], 2));
    // insert takes its angle in radians, while group 50 of INSERT is in degrees: pi/2 becomes 90.
    EXPECT_EQ("90.000000", valueOf(e[0], 50));
    EXPECT_EQ(2u, entitiesOf(streamText(copy)).size());
    leaveDxfForReader(dxf, "block", {{"INSERT", 1}});
    leaveDxfForReader(copy, "block_copy", {{"INSERT", 2}});
}

// Blanks, tabs and hyphens become underscores, and a suffix of 36 characters makes two names from
// one prefix differ. "My block" with its tab is 9 characters, so the full name has 9 + 36 = 45.
TEST(GmDxfFrame, BlockNamesAreUniqueAndClean)
{
    CGmDxf dxf;
    char a[80], b[80], small[12];
    ASSERT_EQ(0, dxf.createBlockName("My block\t", a, sizeof a));
    ASSERT_EQ(0, dxf.createBlockName("My block\t", b, sizeof b));
    EXPECT_STRNE(a, b);
    EXPECT_EQ(0, std::strncmp(a, "My_block_", 9));
    EXPECT_EQ(9u + 36u, std::strlen(a));
    for (const char* c = a; *c; ++c)
        EXPECT_TRUE(*c > 32 && *c != '-') << a;
    ASSERT_EQ(0, dxf.createBlockName("PREFIX-", small, sizeof small));
    // A small buffer cuts the name instead of failing: 12 bytes hold 11 characters and the
    // terminator, that is "PREFIX_" and the first 4 characters of the suffix.
    EXPECT_EQ(11u, std::strlen(small));
    EXPECT_EQ(0, std::strncmp(small, "PREFIX_", 7));
}

// Writes one of each kind in a fixed order and then addresses them as e[0] to e[4], so a call
// added in between shifts the expectations. Owner 0 stands for model space and is written as 1F,
// the same as passing 0x1F outright.
TEST(GmDxfEntities, GroupCodesOfEachEntity)
{
    CGmDxf dxf;
    beginDrawing(dxf);
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {1, 1, 0}, p4[3] = {0, 1, 0};
    const double down[3] = {0, 0, -1}, tilted[3] = {1, 0, 0};
    dxf.solid2d(0, "WALLS", p1, p2, p3, p4, 256);
    dxf.circle(0, "WALLS", p1, down, 2.5, 1);
    dxf.circle(0, "WALLS", p1, tilted, 2.0, 256);
    dxf.face3d(0x1F, "WALLS", p1, p2, p3, p3, 4, 256);
    dxf.arc(0, nullptr, p1, down, 1.0, 0, GM_PI_2, 256);
    dxf.endEntitiesSection();
    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(5u, e.size());

    // SOLID takes the corners 1, 2, 4, 3.
    EXPECT_EQ("SOLID", e[0][0].second);
    std::vector<std::string> xs, ys;
    // Codes 10 to 13 are the x values of the four corners, and 10 more gives the matching y. With
    // the last two corners exchanged, the unit square is written (0,0), (1,0), (0,1), (1,1).
    for (int c : {10, 11, 12, 13}) {
        xs.push_back(valueOf(e[0], c));
        ys.push_back(valueOf(e[0], c + 10));
    }
    EXPECT_EQ((std::vector<std::string>{"0.000000", "1.000000", "0.000000", "1.000000"}), xs);
    EXPECT_EQ((std::vector<std::string>{"0.000000", "0.000000", "1.000000", "1.000000"}), ys);
    EXPECT_EQ("1F", valueOf(e[0], 330));
    EXPECT_EQ("WALLS", valueOf(e[0], 8));

    // A circle about -Z: an ELLIPSE with major axis along +X and a full turn.
    EXPECT_EQ("ELLIPSE", e[1][0].second);
    EXPECT_EQ("2.500000", valueOf(e[1], 11));
    EXPECT_EQ("0.000000", valueOf(e[1], 21));
    EXPECT_EQ("-1.000000", valueOf(e[1], 230));
    EXPECT_EQ("1.000000", valueOf(e[1], 40));
    EXPECT_EQ("0.000000", valueOf(e[1], 41));
    // The start and end parameters of ELLIPSE are in radians, so a full turn is 2 pi, 6.283185.
    // Group 40 is the ratio of the axes, 1 for a circle.
    EXPECT_EQ("6.283185", valueOf(e[1], 42));
    EXPECT_EQ("1", valueOf(e[1], 62));

    // Normal along X: the major axis is Z cross normal, i.e. +Y.
    EXPECT_EQ("0.000000", valueOf(e[2], 11));
    EXPECT_EQ("2.000000", valueOf(e[2], 21));
    EXPECT_EQ("1.000000", valueOf(e[2], 210));

    EXPECT_EQ("3DFACE", e[3][0].second);
    EXPECT_EQ("4", valueOf(e[3], 70));
    EXPECT_EQ("1F", valueOf(e[3], 330));

    EXPECT_EQ("ARC", e[4][0].second);
    // Unlike the parameters of ELLIPSE, the angles of ARC are in degrees, so the end angle pi/2
    // reads 90. The normal pointing down does not change it: the angle counts in the arc's own
    // object system.
    EXPECT_EQ("90.000000", valueOf(e[4], 51));
    EXPECT_EQ("0", valueOf(e[4], 8));
    leaveDxfForReader(dxf, "entities", {{"SOLID", 1}, {"ELLIPSE", 2}, {"3DFACE", 1}, {"ARC", 1}});
}

// The vertices and the closing SEQEND follow their POLYLINE as separate records and name it as
// owner, so the handle returned by the begin call must be passed to the vertex and end calls.
TEST(GmDxfEntities, PolylinesAndMeshesOwnTheirVertices)
{
    CGmDxf dxf;
    beginDrawing(dxf);
    const double pts[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
    long pl = dxf.beginPolyLine(0, "WALLS", 1, 256);
    for (int i = 0; i < 3; ++i)
        dxf.polyLineVertex(pl, pts[i], 256);
    dxf.endPolyLine(pl, 256);
    long mesh = dxf.beginPolyMesh(0, "WALLS", 2, 3, 1, 0, 4);
    for (const auto& p : pts)
        dxf.polyMeshVertex(mesh, p, 4);
    dxf.endPolyMesh(mesh, 4);
    dxf.endEntitiesSection();

    std::vector<Entity> e = entitiesOf(streamText(dxf));
    // The polyline gives 1 + 3 + 1 records and the mesh 1 + 6 + 1, 13 together. The mesh header is
    // therefore e[5] and its first vertex e[6].
    ASSERT_EQ(1u + 3u + 1u + 1u + 6u + 1u, e.size());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", pl);
    EXPECT_EQ(hex, valueOf(e[0], 5));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(hex, valueOf(e[i], 330)) << i;
        EXPECT_EQ("0", valueOf(e[i], 8)) << i;
    }
    EXPECT_EQ("SEQEND", e[4][0].second);
    // 48 is 16 for a polygon mesh plus 32 for closed in N, so the 1 passed ahead of the 0 in
    // beginPolyMesh is the N direction. 64 below marks a vertex of a polygon mesh.
    EXPECT_EQ("48", valueOf(e[5], 70));
    EXPECT_EQ("2", valueOf(e[5], 71));
    EXPECT_EQ("3", valueOf(e[5], 72));
    EXPECT_EQ("64", valueOf(e[6], 70));
    EXPECT_EQ("4", valueOf(e[6], 62));
    leaveDxfForReader(dxf, "polylines", {{"POLYLINE", 2}});
}

// Covers how the flags become the alignment groups: 0x01 and 0x02 give 1 and 2 in group 72, and
// 0x08 and 0x10 give 2 and 3 in group 73. A null or unknown style name falls back to STANDARD.
TEST(GmDxfEntities, TextsPlaceInTheirObjectSystemAndCarryNoColour)
{
    CGmDxf dxf;
    beginDrawing(dxf);
    dxf.createTextStyle("WIDE", "romans.shx", 0.8f, 2.0f);
    const double pos[3] = {1, 2, 3}, dirX[3] = {1, 0, 0}, down[3] = {0, 0, -1};
    // 57.29577951308238 is 180/pi, so the directions are given by their angle in degrees. 45.3
    // must survive the single decimal of group 50, and 89.995 must come out as 90.0.
    const double dir45[3] = {std::cos(45.3 / 57.29577951308238), std::sin(45.3 / 57.29577951308238), 0};
    const double dirNear90[3] = {std::cos(89.995 / 57.29577951308238), std::sin(89.995 / 57.29577951308238), 0};
    const double dirY[3] = {0, 1, 0};
    EXPECT_EQ(0, dxf.text(0, "WALLS", "WIDE", pos, dirX, nullptr, 2.5f, 0x01 | 0x04, "centre top"));
    EXPECT_EQ(0, dxf.text(0, "WALLS", nullptr, pos, dir45, nullptr, 1.0f, 0x02 | 0x10, "at 45.3"));
    EXPECT_EQ(0, dxf.text(0, "WALLS", "NONE", pos, dirNear90, nullptr, 1.0f, 0x08, "near 90"));
    EXPECT_EQ(0, dxf.text(0, "WALLS", nullptr, pos, dirY, down, 1.0f, 0, "from below"));
    // A null or empty text counts as success but writes nothing, so a caller needs no check of its
    // own; the unchanged length shows that not even a header of the entity went out.
    long before = dxf.dxfStream().dataLen();
    EXPECT_EQ(0, dxf.text(0, "WALLS", nullptr, pos, dirX, nullptr, 1.0f, 0, ""));
    EXPECT_EQ(0, dxf.text(0, "WALLS", nullptr, pos, dirX, nullptr, 1.0f, 0, nullptr));
    EXPECT_EQ(before, dxf.dxfStream().dataLen());
    dxf.endEntitiesSection();

    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(4u, e.size());
    for (const Entity& t : e)
        EXPECT_EQ("<none>", valueOf(t, 62));
    EXPECT_EQ("WIDE", valueOf(e[0], 7));
    // The style's last number scales the height: 2.5 times 2.0 is 5. Its width factor 0.8 goes out
    // unchanged in group 41.
    EXPECT_EQ("5.000000", valueOf(e[0], 40));
    EXPECT_EQ("0.800000", valueOf(e[0], 41));
    EXPECT_EQ("1", valueOf(e[0], 72));
    EXPECT_EQ("1", valueOf(e[0], 73));
    EXPECT_EQ("0.0", valueOf(e[0], 50));

    EXPECT_EQ("STANDARD", valueOf(e[1], 7));
    EXPECT_EQ("45.3", valueOf(e[1], 50));
    EXPECT_EQ("2", valueOf(e[1], 72));
    EXPECT_EQ("3", valueOf(e[1], 73));

    EXPECT_EQ("90.0", valueOf(e[2], 50));
    EXPECT_EQ("STANDARD", valueOf(e[2], 7));
    EXPECT_EQ("2", valueOf(e[2], 73));

    // Seen from below, X is flipped: the point (1, 2, 3) is at (-1, 2, -3) and +Y stays at 90 degrees.
    EXPECT_EQ("-1.000000", valueOf(e[3], 10));
    EXPECT_EQ("2.000000", valueOf(e[3], 20));
    EXPECT_EQ("-3.000000", valueOf(e[3], 30));
    EXPECT_EQ("-1.000000", valueOf(e[3], 230));
    EXPECT_EQ("90.0", valueOf(e[3], 50));
    leaveDxfForReader(dxf, "texts", {{"TEXT", 4}});
}

// The x axis is world Y cross normal when the normal lies close to world Z, and world Z cross
// normal otherwise; the y axis is normal cross x. For (0, -2, 0) that gives x = (1, 0, 0) and y =
// (0, 0, 1). Normals of length 2 and 3 show that the axes come out with length 1.
TEST(GmDxfEntities, ObjectSystemAxesAndRotation)
{
    struct Case {
        gm_point normal, x, y;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -3}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, -2, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        gm_point x{}, y{};
        // The address of the first member is passed as an array of three numbers, which needs x, y
        // and z of gm_point to lie next to one another.
        CGmDxf::acadLocalCsAxis(&c.normal.x, &x.x, &y.x);
        EXPECT_NEAR(c.x.x, x.x, 1e-12);
        EXPECT_NEAR(c.x.y, x.y, 1e-12);
        EXPECT_NEAR(c.x.z, x.z, 1e-12);
        EXPECT_NEAR(c.y.x, y.x, 1e-12);
        EXPECT_NEAR(c.y.y, y.y, 1e-12);
        EXPECT_NEAR(c.y.z, y.z, 1e-12);
    }
    const double down[3] = {0, 0, -1}, minusX[3] = {-1, 0, 0}, y[3] = {0, 1, 0}, minusY[3] = {0, -1, 0};
    // The angle is measured from the object system's x axis. For the normal -Z that axis is world
    // -X, so -X reads 0, +Y stays 90 and -Y is -90: angles are signed, not counted from 0 to 360.
    EXPECT_EQ(0.0, CGmDxf::acad2dRotationAngleDeg(minusX, down));
    EXPECT_EQ(90.0, CGmDxf::acad2dRotationAngleDeg(y, down));
    EXPECT_EQ(-90.0, CGmDxf::acad2dRotationAngleDeg(minusY, down));
    const double at30[3] = {std::cos(GM_PI / 6), -std::sin(GM_PI / 6), 0}, up[3] = {0, 0, 1};
    EXPECT_NEAR(-30.0, CGmDxf::acad2dRotationAngleDeg(at30, up), 1e-5);
}

TEST(GmDxfEntities, ColourIndexTable)
{
    struct Case {
        int aci;
        short r, g, b;
    } cases[] = {
        {1, 255, 0, 0},   {7, 0, 0, 0},       {8, 128, 128, 128}, {9, 191, 191, 191}, {300, 255, 255, 255},
        {-1, 255, 255, 255}, {10, 255, 0, 0}, {11, 255, 128, 128}, {30, 255, 128, 0},  {250, 84, 84, 84},
        {255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        // Starting at -1, which is no colour part, makes a component that was not set show up.
        // Indexes outside the table, here -1 and 300, give white.
        short r = -1, g = -1, b = -1;
        CGmDxf::acadColorToRgb(c.aci, &r, &g, &b);
        EXPECT_EQ(c.r, r) << c.aci;
        EXPECT_EQ(c.g, g) << c.aci;
        EXPECT_EQ(c.b, b) << c.aci;
    }
    EXPECT_EQ(1, CGmDxf::nearestAcadColor(255, 0, 0));
    // Index 7 is held as black in this table, so black maps to 7 and not to a dark grey. (0, 0,
    // 250) shows that a colour that is not in the table goes to its neighbour, blue.
    EXPECT_EQ(7, CGmDxf::nearestAcadColor(0, 0, 0));
    EXPECT_EQ(5, CGmDxf::nearestAcadColor(0, 0, 250));
    EXPECT_EQ(8, CGmDxf::nearestAcadColor(128, 128, 128));
}

namespace {

// A node model built node by node, released at the end of the test.
struct Model : TestModel {
    void add(int type, int pen, double x = 0, double y = 0, double z = 0)
    {
        gm_node n;
        gm_node_init(&n, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), x, y, z);
        // A failed ASSERT in a helper returns from the helper alone; the test goes on with a node
        // missing, and the failure is still reported.
        ASSERT_EQ(0, gm_model_append_node(&m, &n));
    }
    // A node whose data bytes hold text (at most 24 bytes).
    void addBytes(int type, int pen, const std::string& bytes)
    {
        gm_node n;
        gm_node_init(&n, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), 0, 0, 0);
        // The text starts at byte 4, behind the two 16-bit numbers for type and pen, and takes the
        // place of the coordinates. Longer text is cut at 24 bytes; shorter text leaves the rest
        // as gm_node_init set it.
        std::memcpy(reinterpret_cast<char*>(&n) + 4, bytes.data(), bytes.size() < 24 ? bytes.size() : 24);
        ASSERT_EQ(0, gm_model_append_node(&m, &n));
    }
    // Adds one face as a run of nodes: start, middle ones, end. hiddenPenAt gives one corner pen
    // 99, which hides the edge that leaves that corner; the default -1 matches no corner. A single
    // corner becomes a start without an end.
    void face(const std::vector<gm_point>& corners, int hiddenPenAt = -1)
    {
        for (size_t k = 0; k < corners.size(); ++k) {
            int type = k == 0 ? GMNODE_PFACE_STARTPOINT
                              : k + 1 == corners.size() ? GMNODE_PFACE_ENDPOINT : GMNODE_PFACE_MIDPOINT;
            add(type, static_cast<int>(k) == hiddenPenAt ? 99 : 1, corners[k].x, corners[k].y, corners[k].z);
        }
    }
    // A text line as the kernel stores it: position, X and Y vectors, colour, font and 20-byte chunks.
    void textLine(gm_point pos, double height, int align, const std::string& text)
    {
        // The order of these nodes is the format, and the writer expects it. The length of the Y
        // vector is the text height and the alignment travels in the pen of the font node.
        add(GMNODE_TXTLINE_POS, 0, pos.x, pos.y, pos.z);
        add(GMNODE_TXTLINE_XDIR, 0, height / 2, 0, 0);
        add(GMNODE_TXTLINE_YDIR, 0, 0, height, 0);
        add(GMNODE_TXTLINE_COLOR, 0, 0, 0, 0);
        addBytes(GMNODE_TXTLINE_FONT, align, "romans");
        // Rounds up to whole chunks of 20 bytes: the 34 bytes used by buildMixedModel give (34 +
        // 19) / 20 = 2 chunks of 20 and 14. Only the first chunk's pen holds the count; an empty
        // text gives no chunk.
        int chunks = static_cast<int>((text.size() + 19) / 20);
        for (int k = 0; k < chunks; ++k)
            addBytes(GMNODE_TXTLINE_BUF, k == 0 ? chunks : 0, text.substr(static_cast<size_t>(k) * 20, 20));
    }
};

// Counts by type, leaving out VERTEX and SEQEND because they are parts of a POLYLINE. These are
// the counts handed to the independent reader as well.
std::map<std::string, int> countsOf(const std::vector<Entity>& entities)
{
    std::map<std::string, int> counts;
    for (const Entity& e : entities) {
        if (e[0].second != "VERTEX" && e[0].second != "SEQEND")
            ++counts[e[0].second];
    }
    return counts;
}

// Keeps the order of the drawing, so an index into the result follows the order in which the nodes
// were added to the model.
std::vector<Entity> ofType(const std::vector<Entity>& entities, const std::string& type)
{
    std::vector<Entity> out;
    for (const Entity& e : entities) {
        if (e[0].second == type)
            out.push_back(e);
    }
    return out;
}

// The order of the parts matters: the model test finds them by position, with the triangle as face
// 6 behind the six box sides and the pentagon as faces 7 and 8. The large drawing's hash also
// depends on these nodes.
void buildMixedModel(Model& md)
{
    // A box of six quadrilateral faces.
    const double s = 10;
    const gm_point c[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : sides)
        md.face({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    md.face({{20, 0, 0}, {21, 0, 0}, {20, 1, 0}}, 2);                                   // triangle
    md.face({{30, 0, 0}, {32, 0, 0}, {33, 1, 0}, {31, 2, 0}, {29, 1, 0}});            // pentagon
    md.add(GMNODE_CIRCLE_CENTER, 1, 5, 5, 20);
    md.add(GMNODE_CIRCLE_NORMAL, 1, 0, 0, 1);
    md.add(GMNODE_CIRCLE_RADIUS, 1, 3, 0, 0);
    // An arc takes four nodes where a circle takes three: centre, normal, base axis and
    // parameters. The parameters are start, end and the ratio of the axes, here a quarter turn at
    // ratio 0.5.
    md.add(GMNODE_ARC_CENTER, 1, 0, 0, 30);
    md.add(GMNODE_ARC_NORMAL, 1, 0, 0, 1);
    md.add(GMNODE_ARC_BASEAXIS, 1, 4, 0, 0);
    md.add(GMNODE_ARC_PARAMS, 1, 0, GM_PI_2, 0.5);
    md.textLine({0, 40, 0}, 2.5, 0, "first line\nsecond line\r\nthird line");
    // The mesh's sizes sit in the pens of its nodes: the second holds 2 rows, the third 3 columns,
    // and the fourth the flag 0x40 for closed in N.
    for (int k = 0; k < 6; ++k) // a 2 by 3 mesh, closed in N
        md.add(k == 0 ? GMNODE_MESH_STARTPOINT : GMNODE_MESH_MIDPOINT, k == 1 ? 2 : k == 2 ? 3 : k == 3 ? 0x40 : 0,
               k % 3, k / 3, 50);
    // A dimension is its normal, the two measured points and a text, which is needed even when
    // empty. The points are 10 apart, so the text written is "10".
    md.add(GMNODE_DIMTXT_NORMAL, 0, 0, 0, 1);
    md.add(GMNODE_PSNAP_LEFT, 0, 0, -5, 0);
    md.add(GMNODE_PSNAP_RIGHT, 0, 10, -5, 0);
    gm_wtext_buf(&md.m, L"");
    md.add(GMNODE_PLINE_STARTPOINT, 1, 0, 60, 0);
    md.add(GMNODE_PLINE_MIDPOINT, 1, 1, 60, 0);
    md.add(GMNODE_PLINE_MIDPOINT, 1, 1, 61, 0);
    md.add(GMNODE_PLINE_ENDPOINT, 1, 0, 61, 0);
    // Surfaces: a 2 by 2 grid of points (kind 3) and a cone of an apex and 4 rim points (kind 5).
    md.add(GMNODE_SURFACE_HEADER, 3, 2, 2, 0);
    md.add(GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    for (int k = 0; k < 4; ++k)
        md.add(GMNODE_SURFACE_POINT, 0, k % 2, k / 2, 70);
    // For the cone the header's second number counts the rim points, and the apex comes first. It
    // is written as a mesh of 2 by 4, with the apex repeated for each of the 4 rim points.
    md.add(GMNODE_SURFACE_HEADER, 5, 0, 4, 0);
    md.add(GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    md.add(GMNODE_SURFACE_POINT, 0, 0, 0, 85);
    for (int k = 0; k < 4; ++k)
        md.add(GMNODE_SURFACE_POINT, 0, std::cos(k * GM_PI_2), std::sin(k * GM_PI_2), 80);
}

} // namespace

TEST(GmDxfModel, MixedModelGivesTheEntitiesOfItsNodes)
{
    Model md;
    buildMixedModel(md);
    CGmDxf dxf;
    beginDrawing(dxf);
    dxf.setDimTextHeight(2);
    dxf.setDimTextArrowLength(1);
    // Layer mode 0 uses the layer named here and colour mode 2 the colour passed, 5. So each
    // entity of the model must be on WALLS with colour 5, except for texts, which carry no colour.
    ASSERT_EQ(0, dxf.writeGmModel(0, "WALLS", 0, 5, 2, 0, &md.m));
    dxf.endEntitiesSection();
    std::vector<Entity> e = entitiesOf(streamText(dxf));
    // The dimension adds a line, two arrows and its text.
    std::map<std::string, int> want = {
        {"3DFACE", 6 + 1 + 2 + 2}, {"ELLIPSE", 2}, {"TEXT", 3 + 1}, {"POLYLINE", 3}, {"LINE", 3 + 1}};
    EXPECT_EQ(want, countsOf(e));
    for (const Entity& x : e) {
        if (x[0].second != "VERTEX" && x[0].second != "SEQEND") {
            EXPECT_EQ("WALLS", valueOf(x, 8)) << x[0].second;
            EXPECT_EQ(x[0].second == "TEXT" ? "<none>" : "5", valueOf(x, 62)) << x[0].second;
        }
    }

    std::vector<Entity> faces = ofType(e, "3DFACE");
    // The triangle: the fourth corner repeats the third, the degenerate edge and the hidden third edge are flagged.
    EXPECT_EQ("12", valueOf(faces[6], 70));
    EXPECT_EQ(valueOf(faces[6], 12), valueOf(faces[6], 13));
    EXPECT_EQ(valueOf(faces[6], 22), valueOf(faces[6], 23));
    // The pentagon is a fan of a quadrilateral and a triangle; the diagonal is hidden on both sides.
    EXPECT_EQ("8", valueOf(faces[7], 70));
    EXPECT_EQ("5", valueOf(faces[8], 70));
    EXPECT_EQ("31.000000", valueOf(faces[7], 13));
    EXPECT_EQ("31.000000", valueOf(faces[8], 11));
    EXPECT_EQ("29.000000", valueOf(faces[8], 12));
    EXPECT_EQ("30.000000", valueOf(faces[8], 10));

    std::vector<Entity> texts = ofType(e, "TEXT");
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ("10", valueOf(texts[3], 1));
    const char* lines[3] = {"first line", "second line", "third line"};
    // One text entity per line, each lower by the length of the Y vector: 40, 37.5, 35. The '\r'
    // before a line feed must not end up in the second line.
    const char* ys[3] = {"40.000000", "37.500000", "35.000000"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k], valueOf(texts[k], 1));
        EXPECT_EQ(ys[k], valueOf(texts[k], 20));
        EXPECT_EQ("2.500000", valueOf(texts[k], 40));
    }

    std::vector<Entity> ellipses = ofType(e, "ELLIPSE");
    EXPECT_EQ("3.000000", valueOf(ellipses[0], 11));
    EXPECT_EQ("0.500000", valueOf(ellipses[1], 40));
    EXPECT_EQ("1.570796", valueOf(ellipses[1], 42));

    std::vector<Entity> meshes = ofType(e, "POLYLINE");
    EXPECT_EQ("48", valueOf(meshes[0], 70));
    EXPECT_EQ("2", valueOf(meshes[0], 71));
    EXPECT_EQ("3", valueOf(meshes[0], 72));
    EXPECT_EQ("16", valueOf(meshes[1], 70));
    EXPECT_EQ("2", valueOf(meshes[2], 71));
    EXPECT_EQ("4", valueOf(meshes[2], 72));
    // The 2 by 3 mesh has 6 vertices, the grid 4, and the cone 8 because its apex is written 4
    // times.
    EXPECT_EQ(6 + 4 + 8, static_cast<int>(ofType(e, "VERTEX").size()));
    EXPECT_EQ(3u, ofType(e, "SEQEND").size());
    leaveDxfForReader(dxf, "model", want);
}

// One model is written in several modes. Layer mode 0 takes the layer passed, 1 looks up the
// number in the latest layer node, 2 gives "0". Colour mode 0 leaves the colour out, 1 writes 0, 2
// writes the colour passed and 3 the index nearest to the model's surface colour; the unknown mode
// 9 behaves like 0.
TEST(GmDxfModel, LayerAndColourModes)
{
    Model md;
    // Layer numbers are held in the pen. 7 is registered below as GRILLES, 8 is not registered, so
    // in layer mode 1 the second line falls back to "0".
    md.add(GMNODE_LAYER_NMB, 7);
    md.add(GMNODE_SURFACE_COLOR, 0, 255.9, 0, 0);
    md.add(GMNODE_PLINE_STARTPOINT, 1, 0, 0, 0);
    md.add(GMNODE_PLINE_ENDPOINT, 1, 1, 0, 0);
    md.add(GMNODE_LAYER_NMB, 8);
    md.add(GMNODE_PLINE_STARTPOINT, 1, 0, 1, 0);
    md.add(GMNODE_PLINE_ENDPOINT, 1, 1, 1, 0);

    struct Case {
        short layerMode, colourMode;
        const char* layer;
        const char* firstLayer;
        const char* secondLayer;
        const char* colourGroup;
    } cases[] = {
        {0, 0, "DUCTS", "DUCTS", "DUCTS", "<none>"},
        {1, 1, "DUCTS", "GRILLES", "0", "0"},
        {2, 2, "DUCTS", "0", "0", "3"},
        {0, 3, nullptr, "0", "0", "1"},
        {0, 9, "UNKNOWN", "0", "0", "<none>"},
    };
    for (const Case& c : cases) {
        CGmDxf dxf;
        dxf.beginDxf();
        dxf.beginLayerTable();
        dxf.addLayerTableRec("DUCTS", nullptr, 1, 3);
        dxf.addLayerTableRec("GRILLES", nullptr, 2, 7);
        dxf.endLayerTable();
        dxf.beginEntitiesSection();
        dxf.writeGmModel(0, c.layer, c.layerMode, 3, c.colourMode, 0, &md.m);
        std::vector<Entity> e = entitiesOf(streamText(dxf));
        ASSERT_EQ(2u, e.size()) << c.layerMode << "/" << c.colourMode;
        EXPECT_EQ(c.firstLayer, valueOf(e[0], 8)) << c.layerMode << "/" << c.colourMode;
        EXPECT_EQ(c.secondLayer, valueOf(e[1], 8)) << c.layerMode << "/" << c.colourMode;
        EXPECT_EQ(c.colourGroup, valueOf(e[0], 62)) << c.layerMode << "/" << c.colourMode;
    }
}

// With fill flag 0x01 faces go out as SOLID, which holds at most four corners. Each piece of the
// fan uses up two more corners: a hexagon needs 2 solids and the triangle 1, with its last corner
// repeated, 3 in all.
TEST(GmDxfModel, FilledFacesBecomeSolidsWithoutLosingCorners)
{
    Model md;
    md.face({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 0}});
    md.face({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    CGmDxf dxf;
    beginDrawing(dxf);
    dxf.writeGmModel(0, nullptr, 0, 0, 0, 0x01, &md.m);
    dxf.endEntitiesSection();
    std::vector<Entity> solids = entitiesOf(streamText(dxf));
    ASSERT_EQ(3u, solids.size());
    // Hexagon fan: (0,1,2,3) and (0,3,4,5); SOLID writes corners 1, 2, 4, 3.
    EXPECT_EQ("2.000000", valueOf(solids[0], 12));
    EXPECT_EQ("3.000000", valueOf(solids[0], 13));
    EXPECT_EQ("-1.000000", valueOf(solids[1], 12));
    EXPECT_EQ("0.000000", valueOf(solids[1], 13));
    EXPECT_EQ("5.000000", valueOf(solids[2], 12));
    EXPECT_EQ("5.000000", valueOf(solids[2], 13));
    leaveDxfForReader(dxf, "solids", {{"SOLID", 3}});
}

// Models whose runs stop short or claim more nodes than follow. The writer must neither read
// beyond the last node nor write part of an entity, and still return 0. The exception is the
// polyline without an end: its three points give the two lines between them.
TEST(GmDxfModel, RunsThatEndEarlyArePassedOver)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> nodes; // type, pen
        int entities;
    } cases[] = {
        {"face of one corner", {{GMNODE_PFACE_STARTPOINT, 1}, {GMNODE_PFACE_MIDPOINT, 1}}, 0},
        {"mesh claiming more nodes", {{GMNODE_MESH_STARTPOINT, 0}, {3002, 5}, {3002, 5}, {3002, 0}}, 0},
        {"mesh of no rows", {{GMNODE_MESH_STARTPOINT, 0}, {3002, 0}, {3002, 2}, {3002, 0}}, 0},
        {"circle without radius", {{GMNODE_CIRCLE_CENTER, 1}, {GMNODE_CIRCLE_NORMAL, 1}}, 0},
        {"arc without parameters", {{GMNODE_ARC_CENTER, 1}, {1012, 1}, {1013, 1}}, 0},
        {"text line without chunks", {{1041, 0}, {1042, 0}, {1043, 0}, {1044, 0}, {1045, 0}}, 0},
        {"text line claiming more chunks", {{1041, 0}, {1042, 0}, {1043, 0}, {1044, 0}, {1045, 0}, {1046, 9}}, 0},
        {"polyline of one point", {{GMNODE_PLINE_STARTPOINT, 1}}, 0},
        {"polyline without end", {{GMNODE_PLINE_STARTPOINT, 1}, {1002, 1}, {1002, 1}}, 2},
        {"dimension without points", {{GMNODE_DIMTXT_NORMAL, 0}, {1101, 0}}, 0},
    };
    for (const Case& c : cases) {
        Model md;
        // All nodes lie at the same place, so the two lines of the unfinished polyline have no
        // length and are written all the same.
        for (const auto& n : c.nodes)
            md.add(n.first, n.second, 1, 1, 1);
        CGmDxf dxf;
        dxf.beginDxf();
        dxf.beginEntitiesSection();
        EXPECT_EQ(0, dxf.writeGmModel(0, nullptr, 0, 0, 0, 0, &md.m)) << c.name;
        EXPECT_EQ(c.entities, static_cast<int>(entitiesOf(streamText(dxf)).size())) << c.name;
    }
    // Surfaces whose vertices would run past the end.
    for (int kind : {1, 2, 3, 4, 5, 6}) {
        Model md;
        // The header announces 3 by 3 while one point follows, so none of the kinds has the
        // vertices it needs.
        md.add(GMNODE_SURFACE_HEADER, kind, 3, 3, 0);
        md.add(GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
        md.add(GMNODE_SURFACE_POINT, 0, 0, 0, 0);
        CGmDxf dxf;
        dxf.beginDxf();
        dxf.beginEntitiesSection();
        dxf.writeGmModel(0, nullptr, 0, 0, 0, 0, &md.m);
        EXPECT_TRUE(entitiesOf(streamText(dxf)).empty()) << kind;
    }
    CGmDxf dxf;
    EXPECT_EQ(0, dxf.writeGmModel(0, nullptr, 0, 0, 0, 0, nullptr));
}

// Flag 0x20 turns a text that would read upside down by half a turn. The alignment must change
// sides with it so the text stays in place: left (0) becomes right (2) and the other way round,
// and centred stays 1.
TEST(GmDxfEntities, KeepReadableTextTurnsRoundWhenUpsideDown)
{
    CGmDxf dxf;
    beginDrawing(dxf);
    const double pos[3] = {0, 0, 0}, left[3] = {-1, 0, 0};
    dxf.text(0, nullptr, nullptr, pos, left, nullptr, 1.0f, 0x20, "turned");
    dxf.text(0, nullptr, nullptr, pos, left, nullptr, 1.0f, 0x20 | 0x01, "centred");
    dxf.text(0, nullptr, nullptr, pos, left, nullptr, 1.0f, 0, "as given");
    // With the view direction (0, 0, -1) and up +Y the view's x axis is world -X: a text along +X reads upside down.
    const double view[3] = {0, 0, -1}, up[3] = {0, 1, 0}, right[3] = {1, 0, 0};
    dxf.setViewDirections(view, up);
    dxf.text(0, nullptr, nullptr, pos, right, nullptr, 1.0f, 0x20 | 0x02, "turned in view");
    dxf.endEntitiesSection();
    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(4u, e.size());
    EXPECT_EQ("0.0", valueOf(e[0], 50));
    EXPECT_EQ("2", valueOf(e[0], 72));
    EXPECT_EQ("0.0", valueOf(e[1], 50));
    EXPECT_EQ("1", valueOf(e[1], 72));
    // -X lies a rounding step beyond 90 degrees from +Y, so its angle is written as -180 (the same turn).
    EXPECT_EQ("-180.0", valueOf(e[2], 50));
    EXPECT_EQ("0", valueOf(e[2], 72));
    EXPECT_EQ("-180.0", valueOf(e[3], 50));
    EXPECT_EQ("0", valueOf(e[3], 72));
    leaveDxfForReader(dxf, "readable", {{"TEXT", 4}});
}

// Bit 0x01 of the pen puts the text in a gap, which splits the dimension line in two; without it
// there is one line. With 0x1000 the stored text replaces the distance, and with 0x6000 the two
// stored texts go before and after it. The distance shows decimals only where it has them.
TEST(GmDxfModel, DimensionsWriteLinesArrowsAndTheirText)
{
    struct Case {
        const char* name;
        int pen;
        double length;
        const wchar_t* first;
        const wchar_t* second;
        short fill;
        const char* text;
        int lines, arrows;
        const char* arrowType;
    } cases[] = {
        {"distance in a gap", 0x01, 1000, L"", nullptr, 0, "1000", 2, 2, "3DFACE"},
        {"distance with a decimal", 0x00, 1012.5, L"", nullptr, 0, "1012.5", 1, 2, "3DFACE"},
        {"stored text alone", 0x1001, 1000, L"A-1", nullptr, 0, "A-1", 2, 2, "3DFACE"},
        {"texts round the distance", 0x6001, 1000, L"L=", L" mm", 0x01, "L=1000 mm", 2, 2, "SOLID"},
        {"points too close", 0x01, 1e-7, L"", nullptr, 0, nullptr, 0, 0, "3DFACE"},
    };
    for (const Case& c : cases) {
        Model md;
        md.add(GMNODE_DIMTXT_NORMAL, c.pen, 0, 0, 1);
        md.add(GMNODE_PSNAP_LEFT, 0, 0, 0, 0);
        md.add(GMNODE_PSNAP_RIGHT, 0, c.length, 0, 0);
        gm_wtext_buf(&md.m, c.first);
        if (c.second)
            gm_wtext_buf(&md.m, c.second);
        // The circle makes sure that the walk resumes at the right node: stepping over too few or
        // too many text nodes would lose the ellipse. It must also survive the case where the
        // dimension itself is left out because its points are too close.
        md.add(GMNODE_CIRCLE_CENTER, 1, 0, 0, 0); // the walk goes on after the text
        md.add(GMNODE_CIRCLE_NORMAL, 1, 0, 0, 1);
        md.add(GMNODE_CIRCLE_RADIUS, 1, 1, 0, 0);
        CGmDxf dxf;
        beginDrawing(dxf);
        dxf.writeGmModel(0, nullptr, 0, 0, 0, c.fill, &md.m);
        dxf.endEntitiesSection();
        std::vector<Entity> e = entitiesOf(streamText(dxf));
        EXPECT_EQ(static_cast<size_t>(c.lines), ofType(e, "LINE").size()) << c.name;
        EXPECT_EQ(static_cast<size_t>(c.arrows), ofType(e, c.arrowType).size()) << c.name;
        std::vector<Entity> texts = ofType(e, "TEXT");
        ASSERT_EQ(c.text ? 1u : 0u, texts.size()) << c.name;
        if (c.text) {
            EXPECT_EQ(c.text, valueOf(texts[0], 1)) << c.name;
            // No dimension text height was set in this test, so 100 is the height the writer
            // starts with.
            EXPECT_EQ("100.000000", valueOf(texts[0], 40)) << c.name;
        }
        EXPECT_EQ(1u, ofType(e, "ELLIPSE").size()) << c.name;
    }
}

TEST(GmDxfModel, Utf8TextLinesAreWrittenInTheSystemCodePage)
{
    Model md;
    const gm_point pos{0, 0, 0}, dir{1, 0, 0};
    ASSERT_EQ(0, gm_wtextline_a(&md.m, &pos, &dir, nullptr, 10, 2, L"Zuluft \u00c4\nAbluft", 1, 1, 1, L"ISOCP", 0, 0,
                                0, 0x01));
    char expected[16] = {};
    // The expected bytes are made with the same code page of the running system, so the test does
    // not depend on which one that is. The length -1 converts the terminator too.
    WideCharToMultiByte(CP_ACP, 0, L"Zuluft \u00c4", -1, expected, sizeof expected, nullptr, nullptr);
    CGmDxf dxf;
    beginDrawing(dxf);
    // The style must exist under the font's name; otherwise the texts would fall back to STANDARD
    // and the check of group 7 would fail.
    dxf.createTextStyle("ISOCP", "isocp.shx", 1, 1);
    dxf.writeGmModel(0, nullptr, 0, 0, 0, 0, &md.m);
    dxf.endEntitiesSection();
    std::vector<Entity> texts = ofType(entitiesOf(streamText(dxf)), "TEXT");
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(expected, valueOf(texts[0], 1));
    EXPECT_EQ("Abluft", valueOf(texts[1], 1));
    EXPECT_EQ("ISOCP", valueOf(texts[0], 7));
    EXPECT_EQ("1", valueOf(texts[0], 72));
    EXPECT_EQ("-2.000000", valueOf(texts[1], 20));
}

namespace {

// Numbers of every kind a drawing meets: ordinary coordinates, values exactly halfway between two
// six-decimal results and near it, tiny and huge magnitudes, whole numbers, signed zeros, subnormals.
double variedNumber(std::mt19937_64& random)
{
    // One draw both selects the kind and supplies the value, so a call takes exactly one number
    // from the generator.
    const uint64_t r = random();
    // The upper 53 bits, as many as a double's mantissa holds, scaled by 2^-53: an exact value
    // from 0 up to but not including 1.
    const double unit = static_cast<double>(r >> 11) * 0x1.0p-53;
    switch (r % 9) {
    case 0:
        return unit * 2000 - 1000;
    case 1:
        // An odd multiple of 1/128 has exactly seven decimals, the last a 5, and a double holds it
        // exactly. So it is a true half at six decimals: 1/128 = 0.0078125 must round to the even
        // digit, 0.007812.
        return static_cast<double>(static_cast<int64_t>(r >> 40) % 200000 - 100000) / 128;
    case 2:
        return (r & 8 ? -1 : 1) * unit * 2e-6;
    case 3:
        return (unit - 0.5) * 2e15;
    case 4:
        return static_cast<double>(static_cast<int32_t>(r >> 32));
    case 5: { // any sign and mantissa, binary exponents -60 to 66
        // The mask keeps the sign and the 52 mantissa bits and clears the exponent, which is then
        // set to 963 to 1089, that is -60 to 66 after the bias of 1023. Infinities and NaNs cannot
        // arise here.
        uint64_t bits = (r & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1023 - 60 + (r >> 52) % 127) << 52);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    case 6:
        // Six-decimal numbers up to about 134 with half a unit of the last place added. Most of
        // these are not exact in binary, so they lie just above or below the half and test that
        // rounding looks at the true value.
        return static_cast<double>(static_cast<int64_t>(r >> 36) - (1ll << 27)) * 1e-6 + 5e-7;
    case 7: {
        // Values at the edges: both zeros, subnormals, a half, and numbers such as 0.9999995 where
        // rounding can carry through all the nines into the whole part.
        const double edges[] = {0.0, -0.0, 4.9e-324, -2.2e-308, 0.9999995, -0.0000005, 999999.9999995, 0.5};
        return edges[(r >> 8) % 8];
    }
    default:
        return unit * 1e-3;
    }
}

uint64_t fnv1a(const std::string& text)
{
    // 64-bit FNV-1a: the byte is mixed in first, then multiplied, and the product wraps modulo
    // 2^64. The bytes must be taken as unsigned, or those above 127 would be sign-extended and
    // change the hash.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

} // namespace

// A large drawing of every part and entity the writer has, with numbers of every kind: its bytes are
// held against the hash of the bytes the writer gave when its formatting went through printf.
TEST(GmDxfOutput, LargeDrawingKeepsItsBytes)
{
    // The seed is fixed, and the numbers are used in the order they are drawn. Adding, removing or
    // moving a draw changes the numbers after it and with them the size and hash at the end.
    std::mt19937_64 random(135);
    auto point = [&](double* p) {
        for (int k = 0; k < 3; ++k)
            p[k] = variedNumber(random);
    };
    CGmDxf dxf;
    dxf.beginDxf();
    const double extMin[3] = {-1234.5678901, 0.0078125, -0.0}, extMax[3] = {98765.4321, 1e12, 2.5e-7};
    dxf.headerSection(extMin, extMax, 2.5);
    dxf.beginTablesSection();
    dxf.beginLayerTable();
    dxf.addLayerTableRec("WALLS", "DASHED", 3, 1);
    dxf.addLayerTableRec("DUCTS", nullptr, -2, 2);
    dxf.addLayerTableRec("0", "CONTINUOUS", 7, 0);
    dxf.endLayerTable();
    dxf.createTextStyle("WIDE", "romans.shx", 0.8f, 2.0f);
    dxf.setDimTextStyle("WIDE", 0.7);
    dxf.endTablesSection();
    dxf.beginBlocksSection(1);
    long block = dxf.registerBlock("PART_1");
    dxf.endBlockRegistration();
    double base[3] = {1.5, -2.25, 0.0078125};
    dxf.beginBlockDefinition(block, base, "WALLS");
    double p[4][3], n[3];
    for (int k = 0; k < 200; ++k) {
        point(p[0]);
        point(p[1]);
        dxf.line(block, "WALLS", p[0], p[1], static_cast<short>(k - 3));
    }
    dxf.endBlockDefinition(block);
    dxf.endBlocksSection();
    dxf.beginEntitiesSection();

    // Colours inside and outside the range of 0 to 256, including the limits of short, so the
    // bytes also record what the writer does with the odd ones.
    const short colours[] = {256, 0, 1, -7, 255, 300, 32767, -32768};
    for (int k = 0; k < 2000; ++k) {
        const short colour = colours[k % 8];
        // Turns through two registered layers and an unregistered one, which is written as "0".
        const char* layer = k % 3 == 0 ? "WALLS" : k % 3 == 1 ? "DUCTS" : "NOWHERE";
        for (auto& q : p)
            point(q);
        point(n);
        dxf.line(k % 5 == 0 ? block : 0, layer, p[0], p[1], colour);
        dxf.arc(0, layer, p[0], n, variedNumber(random), variedNumber(random), variedNumber(random), colour);
        dxf.ellipse(0, layer, p[1], n, p[2], variedNumber(random), variedNumber(random), variedNumber(random),
                    colour);
        // k % 16 runs through the combinations of the four edge flags; in the text call below k %
        // 64 does the same for the six flag bits 0x01 to 0x20.
        dxf.face3d(0, layer, p[0], p[1], p[2], p[3], k % 16, colour);
        dxf.solid2d(0x1F, layer, p[0], p[1], p[2], p[3], colour);
        dxf.insert(0, layer, block, p[3], n, variedNumber(random), colour);
        dxf.text(0, layer, k % 2 ? "WIDE" : nullptr, p[0], p[1], n, static_cast<float>(variedNumber(random)),
                 static_cast<short>(k % 64), "text 1.5");
        long pl = dxf.beginPolyLine(0, layer, k % 2, colour);
        dxf.polyLineVertex(pl, p[2], colour);
        dxf.polyLineVertex(pl, p[3], 256);
        dxf.endPolyLine(pl, colour);
        long mesh = dxf.beginPolyMesh(0, layer, 2, 2, k % 2, k % 3 == 0, colour);
        for (auto& q : p)
            dxf.polyMeshVertex(mesh, q, colour);
        dxf.endPolyMesh(mesh, colour);
    }
    Model md;
    buildMixedModel(md);
    for (int k = 0; k < 20000; ++k) {
        point(p[0]);
        point(p[1]);
        md.add(GMNODE_PLINE_STARTPOINT, 1, p[0][0], p[0][1], p[0][2]);
        md.add(GMNODE_PLINE_ENDPOINT, 1, p[1][0], p[1][1], p[1][2]);
    }
    dxf.setDimTextHeight(2);
    dxf.setDimTextArrowLength(1);
    // The same model is written twice, with different layer, colour and fill modes and once into
    // the block, so both face types and both owners are part of the hash.
    dxf.writeGmModel(0, "WALLS", 0, 5, 2, 0, &md.m);
    dxf.writeGmModel(block, "DUCTS", 1, 0, 1, 1, &md.m);
    // NaN, the infinities and the largest double: numbers without ordinary digits, and numbers
    // with about 300 of them.
    const double odd[][3] = {{NAN, -NAN, INFINITY}, {-INFINITY, 1e300, -1e300}, {1.7976931348623157e308, 0, 1e22}};
    dxf.line(0, "DUCTS", odd[0], odd[1], 256);
    dxf.line(0, "DUCTS", odd[2], odd[2], 256);
    ASSERT_EQ(0, dxf.endEntitiesSection());

    const std::string text = streamText(dxf);
    // The size is compared as well as the hash because it tells a maintainer more: a different
    // size means text added or lost, an equal size with another hash means changed characters.
    EXPECT_EQ(11941171u, text.size());
    EXPECT_EQ(0x388c8c907b563b17ull, fnv1a(text));
}

// Every number goes out as printf's "%lf" writes it, over numbers of every kind and any bit pattern
// (NaNs, infinities and the largest magnitudes included).
TEST(GmDxfOutput, NumbersReadAsPrintfWritesThem)
{
    std::mt19937_64 random(2026);
    CGmDxf dxf;
    beginDrawing(dxf);
    std::vector<double> numbers;
    for (int k = 0; k < 40000; ++k) {
        double p[2][3];
        for (auto& q : p) {
            for (double& v : q) {
                // Every fourth line takes six raw 64-bit patterns, which reach NaNs, infinities
                // and exponents variedNumber does not give. The others use its chosen kinds, where
                // rounding is hardest.
                if (k % 4 == 0) {
                    const uint64_t bits = random();
                    std::memcpy(&v, &bits, sizeof v);
                } else {
                    v = variedNumber(random);
                }
                numbers.push_back(v);
            }
        }
        dxf.line(0, "WALLS", p[0], p[1], 256);
    }
    dxf.endEntitiesSection();
    std::vector<Entity> lines = entitiesOf(streamText(dxf));
    ASSERT_EQ(numbers.size() / 6, lines.size());
    size_t at = 0, wrong = 0;
    for (const Entity& e : lines) {
        // The codes must be listed in the order in which the numbers were stored: x, y, z of the
        // first point, then of the second. 40000 lines of 6 numbers are compared this way.
        for (int code : {10, 20, 30, 11, 21, 31}) {
            char want[400];
            std::snprintf(want, sizeof want, "%lf", numbers[at++]);
            // Compares texts, not values, so NaN and the sign of zero are checked too. The count
            // rises on a mismatch only, and messages stop after ten to keep a broken formatter
            // from flooding the log.
            if (valueOf(e, code) != want && ++wrong <= 10)
                ADD_FAILURE() << "group " << code << ": " << valueOf(e, code) << " instead of " << want;
        }
    }
    EXPECT_EQ(0u, wrong);
}

// A point whose three numbers are longer than a formatted piece of the stream (800 bytes) loses none of them.
TEST(GmDxfOutput, HugeCoordinatesAreWrittenWhole)
{
    CGmDxf dxf;
    beginDrawing(dxf);
    // The three texts have 308, 317 and 307 characters with their six decimals, 932 together and
    // so more than 800.
    const double far[3] = {1e300, -1.7976931348623157e308, 3e299}, near[3] = {0.5, 0, 0};
    dxf.line(0, "WALLS", far, near, 256);
    dxf.endEntitiesSection();
    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(1u, e.size());
    for (int k = 0; k < 3; ++k) {
        char want[400];
        std::snprintf(want, sizeof want, "%lf", far[k]);
        EXPECT_EQ(want, valueOf(e[0], 10 + 10 * k)) << k;
    }
    EXPECT_EQ("0.500000", valueOf(e[0], 11));
    leaveDxfForReader(dxf, "huge_coordinates", {{"LINE", 1}});
}

// The rotation of a text goes out with one decimal, as printf's "%.1lf" writes it.
TEST(GmDxfOutput, TextAnglesReadAsPrintfWritesThem)
{
    std::mt19937_64 random(50);
    CGmDxf dxf;
    beginDrawing(dxf);
    const double pos[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    std::vector<std::string> want;
    for (int k = 0; k < 5000; ++k) {
        const double turn = static_cast<double>(random() >> 11) * 0x1.0p-53 * 6.283185307179586;
        // Every seventh direction lies exactly on the x axis and is shorter than 1, which covers
        // angles at the ends of the range and directions that are not unit vectors.
        const double dir[3] = {std::cos(turn), k % 7 == 0 ? 0.0 : std::sin(turn), 0};
        char text[64];
        // The expected text starts from the writer's own angle function, so a difference here
        // comes from the formatting and not from the angle.
        std::snprintf(text, sizeof text, "%0.1lf", CGmDxf::acad2dRotationAngleDeg(dir, up));
        want.push_back(text);
        dxf.text(0, "WALLS", nullptr, pos, dir, up, 1.0f, 0, "a");
    }
    dxf.endEntitiesSection();
    std::vector<Entity> texts = entitiesOf(streamText(dxf));
    ASSERT_EQ(want.size(), texts.size());
    size_t wrong = 0;
    for (size_t k = 0; k < texts.size(); ++k) {
        if (valueOf(texts[k], 50) != want[k] && ++wrong <= 10)
            ADD_FAILURE() << k << ": " << valueOf(texts[k], 50) << " instead of " << want[k];
    }
    EXPECT_EQ(0u, wrong);
}

// DXF numbers keep their decimal point when the program runs in a locale with a decimal comma.
TEST(GmDxfOutput, DecimalPointWhateverTheLocale)
{
    // The returned pointer may refer to storage that the next setlocale call overwrites, so the
    // name is copied into a string before the locale is changed.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "German_Germany.1252") && !std::setlocale(LC_ALL, "de-DE"))
        GTEST_SKIP() << "no German locale";
    char sample[32];
    // Taken while the locale is set, and checked later to be "0,5". Without it the test would pass
    // even if the locale had no effect on printf.
    std::snprintf(sample, sizeof sample, "%.1f", 0.5);
    CGmDxf dxf;
    beginDrawing(dxf);
    const double p1[3] = {0.5, -1e300, 2.25}, p2[3] = {1, 2, 3}, up[3] = {0, 0, 1};
    const double dir[3] = {std::cos(45.3 / 57.29577951308238), std::sin(45.3 / 57.29577951308238), 0};
    dxf.line(0, "WALLS", p1, p2, 256);
    dxf.text(0, "WALLS", nullptr, p2, dir, up, 2.5f, 0, "x");
    dxf.endEntitiesSection();
    // Put back before the checks: the snprintf that makes the expected text below must write a
    // decimal point, and later tests should find the locale they started with.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_STREQ("0,5", sample) << "the locale has a decimal comma";
    std::vector<Entity> e = entitiesOf(streamText(dxf));
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ("0.500000", valueOf(e[0], 10));
    char far[400];
    std::snprintf(far, sizeof far, "%lf", p1[1]);
    EXPECT_EQ(far, valueOf(e[0], 20));
    EXPECT_EQ("2.250000", valueOf(e[0], 30));
    EXPECT_EQ("45.3", valueOf(e[1], 50));
    EXPECT_EQ("2.500000", valueOf(e[1], 40));
}
