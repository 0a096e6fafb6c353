// Text nodes: chunking of narrow and wide texts, reading them back, turning texts upright,
// text boxes and the placement cases of dimension layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

using Model = TestModel;

// Builds texts through the kernel functions into test models and compares the nodes that come out:
// type, pen, and the 24 payload bytes read either as a point or as characters. The text tests
// write a line or a chunk run, then read it back or turn it in place. The dimension tests append
// no nodes; they pass two points and a normal to gm_locate_dimtext and check the returned layout.
// The shared points are read-only, and the warning counter is the one piece of state that changes,
// so the test using it sets it back to zero before a measurement.
const gm_point kO{0, 0, 0}, kX{1, 0, 0}, kZ{0, 0, 1};

// Global because the callback receives a message and no context pointer through which a test could
// hand in its own counter.
int g_warningCount = 0;

void countWarning(const char*)
{
    ++g_warningCount;
}

// Gives the expected payload of a buffer node: 20 characters become those 20 bytes and four zeros.
// The resize would also cut a string longer than 24 bytes, so expected texts have to be shorter
// than that.
std::string zeroPadded(const std::string& s)
{
    std::string d = s;
    d.resize(24, '\0');
    return d;
}

} // namespace

TEST(GmText, ShortTextKeepsTwentyCharacters)
{
    Model m;
    // The text has 25 letters; U to Y are dropped without an error, since the call still returns 0
    // and writes a single buffer node.
    EXPECT_EQ(gm_text(&m.m, &kO, &kX, 3, 30, "ABCDEFGHIJKLMNOPQRSTUVWXY"), 0);
    ASSERT_EQ(m.m.count, 3);
    EXPECT_EQ(m.type(0), GMNODE_TXT_POS);
    EXPECT_EQ(m.pen(0), 3);
    EXPECT_EQ(m.pen(1), 30);
    EXPECT_EQ(m.type(2), GMNODE_TXT_BUF);
    EXPECT_EQ(m.data(2), zeroPadded("ABCDEFGHIJKLMNOPQRST"));
}

// A text line is five leading nodes (position, X vector, Y vector, colour triple, font) followed
// by one buffer node per 20 bytes begun: 20 bytes give one chunk, 21 give two and 41 give three.
TEST(GmText, TextLineChunks)
{
    struct Case {
        size_t bytes;
        int chunks;
    } cases[] = {{1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}};
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.bytes; ++i) {
            // The letters repeat after 26 and the chunks after 20, so neighbouring chunks differ
            // (the second starts with 'u') and a swapped or repeated chunk shows up in the joined
            // text.
            text += static_cast<char>('a' + i % 26);
        }
        Model m;
        // Length 2 on purpose: the X vector must come out with length max(10, 4 / 2) = 10,
        // whatever the length of the direction passed in.
        gm_point dir{2, 0, 0};
        ASSERT_EQ(gm_textline(&m.m, &kO, &dir, nullptr, 10, 4, text.c_str(), 1, 2, 3, "Arial", 10, 20, 30), 0);
        ASSERT_EQ(m.m.count, 5 + c.chunks) << c.bytes;
        EXPECT_EQ(m.type(0), GMNODE_TXTLINE_POS);
        EXPECT_EQ(m.pen(0), 1);
        EXPECT_TRUE(pointExact(m.pointAt(1), {10, 0, 0})) << "X vector of length max(width, height / 2)";
        EXPECT_EQ(m.pen(1), 2);
        EXPECT_TRUE(pointExact(m.pointAt(2), {0, 4, 0})) << "Y vector: normal x direction, length height";
        EXPECT_EQ(m.pen(2), 3);
        EXPECT_EQ(m.pen(3), 0) << "narrow encoding";
        EXPECT_TRUE(pointExact(m.pointAt(3), {10, 20, 30}));
        EXPECT_EQ(m.pen(4), 0) << "alignment";
        EXPECT_EQ(m.data(4), zeroPadded("Arial"));
        std::string joined;
        for (int k = 0; k < c.chunks; ++k) {
            EXPECT_EQ(m.type(5 + k), GMNODE_TXTLINE_BUF);
            // The first chunk carries the total and the later ones 0. Wide buffer nodes number
            // their chunks differently, as WideChunksAndReadingBack shows.
            EXPECT_EQ(m.pen(5 + k), k == 0 ? c.chunks : 0);
            std::string d = m.data(5 + k);
            // A node has room for 24 bytes but a chunk fills 20, so even a full chunk ends in
            // zeros.
            EXPECT_EQ(d.substr(20), std::string(4, '\0'));
            // A full chunk has its first zero at index 20 and is taken whole; the second chunk of
            // the 21-byte text has it at index 1 and adds one character.
            joined += d.substr(0, std::min<size_t>(20, d.find('\0')));
        }
        EXPECT_EQ(joined, text);
    }
    Model narrow;
    // An empty narrow text is a success that appends nothing, whereas gm_wtextline answers an
    // empty wide text with -1.
    EXPECT_EQ(gm_textline(&narrow.m, &kO, &kX, nullptr, 1, 1, "", 1, 1, 1, "", 0, 0, 0), 0);
    EXPECT_EQ(narrow.m.count, 0);
    // A short wide text: the X vector takes half the height when that is longer than the width.
    Model small;
    gm_point up{0, 1, 0};
    ASSERT_EQ(gm_textline(&small.m, &kO, &kX, &up, 1, 6, "x", 0, 0, 0, nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(pointExact(small.pointAt(1), {3, 0, 0}));
    // The normal is +Y here, so normal x direction is (0,1,0) x (1,0,0) = (0,0,-1), and the height
    // 6 scales it to (0,0,-6).
    EXPECT_TRUE(pointExact(small.pointAt(2), {0, 0, -6}));
}

TEST(GmText, WideTextLineIsUtf8)
{
    Model m;
    EXPECT_EQ(gm_wtextline(&m.m, &kO, &kX, nullptr, 1, 1, L"", 0, 0, 0, L"Font", 0, 0, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    // Seven characters become ten UTF-8 bytes, because the two letters and the degree sign take
    // two bytes apiece. That fits one chunk, hence 5 + 1 = 6 nodes.
    ASSERT_EQ(gm_wtextline_a(&m.m, &kO, &kX, nullptr, 1, 1, L"\u00c5\u00e4 20\u00b0C", 0, 0, 0, L"", 0, 0, 0, 0x29),
              0);
    ASSERT_EQ(m.m.count, 6);
    EXPECT_EQ(m.pen(3), 1) << "UTF-8 encoding";
    // The last argument ends up in the pen of the font node, where gm_model_swap_textlines later
    // finds the flag for readable lines.
    EXPECT_EQ(m.pen(4), 0x29);
    EXPECT_EQ(m.data(4), std::string(24, '\0')) << "empty font";
    EXPECT_EQ(m.pen(5), 1);
    // The literal is split before C because C is a hexadecimal digit and would otherwise be read
    // as part of the \xb0 escape.
    EXPECT_EQ(m.data(5), zeroPadded("\xc3\x85\xc3\xa4 20\xc2\xb0" "C"));
}

// A wide buffer node takes ten characters: 10 need one node, 11 need two and 21 need three. An
// empty text still gets one node, so that there is something to read back.
TEST(GmText, WideChunksAndReadingBack)
{
    struct Case {
        const wchar_t* text;
        int nodes;
    } cases[] = {{L"", 1}, {L"0123456789", 1}, {L"0123456789A", 2}, {L"abcdefghijklmnopqrstu", 3}};
    for (const Case& c : cases) {
        Model m;
        ASSERT_EQ(gm_wtext_buf(&m.m, c.text), 0);
        ASSERT_EQ(m.m.count, c.nodes);
        for (int k = 0; k < c.nodes; ++k) {
            EXPECT_EQ(m.type(k), GMNODE_TXT_WBUF);
            // The pens count down to 0, for example 2, 1, 0 for three nodes, so a reader can tell
            // from a node alone whether its text goes on.
            EXPECT_EQ(m.pen(k), c.nodes - 1 - k) << "chunks that follow";
        }
        wchar_t out[64];
        int index = 0;
        ASSERT_EQ(gm_wtext_read_buf(&m.m, &index, out, 64), 0);
        EXPECT_EQ(std::wstring(out), std::wstring(c.text));
        EXPECT_EQ(index, c.nodes);
    }
    Model m;
    gm_wtext_buf(&m.m, L"twelve chars");
    gm_wtext_buf(&m.m, L"next");
    // Room for four characters and the terminator; the text is cut to fit and the call still
    // returns 0.
    wchar_t small[5];
    // Filled beforehand so that the terminator found in small[4] must have been written by the
    // call.
    std::wmemset(small, L'#', 5);
    int index = 0;
    ASSERT_EQ(gm_wtext_read_buf(&m.m, &index, small, 5), 0);
    EXPECT_EQ(std::wstring(small), L"twel");
    // Reading goes on at the node after the last one read; the next text starts there.
    int next = 2;
    wchar_t out[16];
    ASSERT_EQ(gm_wtext_read_buf(&m.m, &next, out, 16), 0);
    EXPECT_EQ(std::wstring(out), L"next");
    EXPECT_EQ(next, 3);
    // Index 3 is past the last node: the call fails, empties the output and still moves the index
    // on to 4, so a loop must stop on the return value and not on the index.
    EXPECT_EQ(gm_wtext_read_buf(&m.m, &next, out, 16), -1);
    EXPECT_EQ(next, 4);
    EXPECT_EQ(out[0], 0);
}

// Texts of many chunks give up at the first node that finds no memory: the reservation and that
// node warn, not every chunk. The builders return 0 regardless.
TEST(GmText, ManyChunksStopAtTheFirstFailedAppend)
{
    Gm::initSarnelModule();
    gm_set_warning_callback_fnc(countWarning);
    // Both texts need 50 buffer nodes, twenty bytes or ten wide characters in each, so a builder
    // that kept trying after a refusal would warn far more often than twice.
    const std::string text(50 * 20, 'x');
    const std::wstring wide(50 * 10, L'x');
    FullModel line, chunks;
    g_warningCount = 0;
    EXPECT_EQ(gm_textline(&line.m, &kO, &kX, nullptr, 1, 1, text.c_str(), 0, 0, 0, "", 0, 0, 0), 0);
    // The nodes appended before the refusal stay in the model; the text is left cut off and not
    // rolled back.
    EXPECT_EQ(line.m.count, FullModel::kLimit);
    EXPECT_LE(g_warningCount, 2) << "text line";
    g_warningCount = 0;
    EXPECT_EQ(gm_wtext_buf(&chunks.m, wide.c_str()), 0);
    EXPECT_EQ(chunks.m.count, FullModel::kLimit);
    EXPECT_LE(g_warningCount, 2) << "wide text";
    Gm::initSarnelModule();
}

// Lines close to vertical decide the limits. Running down counts as upside down even when leaning
// right (0.1, -0.995), and running up stays readable when leaning left by about 3 degrees (-0.05,
// 0.999) but not by 45 degrees. The z part does not matter, as (1, 0, -5) shows.
TEST(GmText, UpsideDownAndAlignmentSwap)
{
    struct Case {
        gm_point dir;
        int want;
    } cases[] = {
        {{-1, 0, 0}, 1}, {{0, -1, 0}, 1}, {{0.1, -0.995, 0}, 1}, {{-0.05, 0.999, 0}, 0}, {{1, 0, 0}, 0},
        {{-0.5, 0.5, 0}, 1}, {{1, 0, -5}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_text_is_upside_down(&c.dir), c.want) << c.dir.x << ", " << c.dir.y;
    }
    // The swap exchanges 0 and 2 in the lowest two bits, leaves 1 (centred) as it is and keeps the
    // higher bits: 0x22 becomes 0x20.
    struct Swap {
        uint16_t in, out;
    } swaps[] = {{0x08, 0x0A}, {0x0A, 0x08}, {0x09, 0x09}, {0x00, 0x02}, {0x22, 0x20}};
    for (const Swap& s : swaps) {
        uint16_t f = s.in;
        gm_text_swap_horiz_alignment(&f);
        EXPECT_EQ(f, s.out) << s.in;
    }
}

// These short texts take six nodes each, so the three X vectors stand at indexes 1, 7 and 13. The
// first line is flagged and runs left, so it is turned; the second runs left without the flag and
// the third is upright already, so both stay.
TEST(GmText, SwapTextlinesTurnsOnlyKeepReadableLines)
{
    Model m;
    gm_point left{-1, 0, 0};
    gm_wtextline_a(&m.m, &kO, &left, nullptr, 2, 1, L"keep", 0, 0, 0, L"", 0, 0, 0, GM_TEXT_KEEP_READABLE);
    gm_wtextline_a(&m.m, &kO, &left, nullptr, 2, 1, L"as is", 0, 0, 0, L"", 0, 0, 0, 0);
    gm_wtextline_a(&m.m, &kO, &kX, nullptr, 2, 1, L"upright", 0, 0, 0, L"", 0, 0, 0, GM_TEXT_KEEP_READABLE);
    gm_model_swap_textlines(&m.m);
    EXPECT_TRUE(pointExact(m.pointAt(1), {2, 0, 0}));
    // Before the turn this vector was Z x (-X) = -Y. Both vectors have to change sign together, or
    // the text would be mirrored instead of turned.
    EXPECT_TRUE(pointExact(m.pointAt(2), {0, 1, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(7), {-2, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(13), {2, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(0), kO));
    // The flags node stays as written: turning the line here leaves its alignment bits alone.
    EXPECT_EQ(m.pen(4), GM_TEXT_KEEP_READABLE);
}

TEST(GmText, TextBoxCorners)
{
    struct Case {
        uint16_t flags;
        gm_point c1;
    } cases[] = {
        {0x00, {0, -1, 0}},   // baseline: a quarter of the height below
        {0x04, {0, 0, 0}},    // bottom
        {0x09, {-4, -2, 0}},  // centred on the position
        {0x12, {-8, -4, 0}},  // right, top
        {0x03, {-4, -1, 0}},  // centre wins over right
    };
    for (const Case& c : cases) {
        gm_point c1, c2, c3, c4;
        // Width 8 and height 4 set the size of the box; the length 5 of the direction must not
        // show in the corners.
        gm_point dir{5, 0, 0};
        // The flags shift the lower left corner c1 from the position: 0x09 gives (-8 / 2, -4 / 2)
        // and 0x12 gives (-8, -4). The other corners follow counter-clockwise from c1.
        gm_get_text_corners(&kO, &dir, &kZ, 8, 4, c.flags, &c1, &c2, &c3, &c4);
        EXPECT_TRUE(pointNear(c1, c.c1)) << c.flags;
        EXPECT_TRUE(pointNear(c2, {c.c1.x + 8, c.c1.y, 0}));
        EXPECT_TRUE(pointNear(c3, {c.c1.x + 8, c.c1.y + 4, 0}));
        EXPECT_TRUE(pointNear(c4, {c.c1.x, c.c1.y + 4, 0}));
    }
}

namespace {

// The fields p2 to flags are the input of one call; alignment, lines, textPos and textDir are the
// layout expected from it.
struct DimCase {
    const char* what;
    gm_point p2;
    double height, width, arrow;
    int flags;
    uint16_t alignment, lines;
    gm_point textPos, textDir;
    double scale; // applied to height, width and arrow
};

} // namespace

TEST(GmDimtext, PlacementCases)
{
    // p1 = origin, normal +Z, so d = +X for p2 on +X and w = d x normal = -Y.
    // Needed length between the points with height 2, width 10, arrow 3: 2 (3 + 1 + 1/3) + 10 = 18.6667.
    const DimCase cases[] = {
        {"inside, text above the line", {40, 0, 0}, 2, 10, 3, 0, 0x01, 1, {20, 0.2, 0}, {1, 0, 0}, 1},
        {"inside, in a gap", {40, 0, 0}, 2, 10, 3, 0x01, 0x09, 2, {20, 0, 0}, {1, 0, 0}, 1},
        {"inside, across", {40, 0, 0}, 2, 10, 3, 0x02, 0x09, 2, {20, 0, 0}, {0, 1, 0}, 1},
        {"shrunk to 60 percent", {0.6 * 56.0 / 3, 0, 0}, 2, 10, 3, 0x10, 0x01, 1, {5.6, 0.2, 0}, {1, 0, 0}, 0.6},
        {"at 40 percent outside unscaled", {0.4 * 56.0 / 3, 0, 0}, 2, 10, 3, 0x10, 0x00, 2,
         {0.4 * 56.0 / 3 + 3.25, 0.2, 0}, {1, 0, 0}, 1},
        {"arrow longer than the distance", {2, 0, 0}, 2, 10, 3, 0, 0x00, 3, {5.25, 0.2, 0}, {1, 0, 0}, 1},
        {"outside beyond the second point, gap", {40, 0, 0}, 2, 10, 3, 0x09, 0x08, 2, {44.75, 0, 0}, {1, 0, 0}, 1},
        {"outside beyond the first point", {40, 0, 0}, 2, 10, 3, 0x04, 0x02, 2, {-3.25, 0.2, 0}, {1, 0, 0}, 1},
        {"outside, 0x20 sends it to the first point", {40, 0, 0}, 2, 10, 3, 0x28, 0x02, 2, {-3.25, 0.2, 0},
         {1, 0, 0}, 1},
        {"outside first, across, gap", {40, 0, 0}, 2, 10, 3, 0x06, 0x05, 2, {-4.75, 0, 0}, {0, 1, 0}, 1},
        {"reading right to left is turned", {-40, 0, 0}, 2, 10, 3, 0, 0x01, 1, {-20, 0.2, 0}, {1, 0, 0}, 1},
    };
    const gm_point p1{0, 0, 0};
    for (const DimCase& c : cases) {
        gm_dimtext_layout out;
        ASSERT_EQ(gm_locate_dimtext(&p1, &c.p2, &kZ, c.height, c.width, c.arrow, c.flags, 0, nullptr, &out), 0)
            << c.what;
        EXPECT_EQ(out.alignment, c.alignment) << c.what;
        EXPECT_EQ(out.lineCount, c.lines) << c.what;
        EXPECT_TRUE(pointNear(out.textPosition, c.textPos, 1e-9)) << c.what;
        EXPECT_TRUE(pointNear(out.textDirection, c.textDir, 1e-12)) << c.what;
        EXPECT_NEAR(out.textHeight, c.height * c.scale, 1e-12) << c.what;
        EXPECT_NEAR(out.textWidth, c.width * c.scale, 1e-12) << c.what;
        EXPECT_NEAR(out.arrowLength, c.arrow * c.scale, 1e-12) << c.what;
        // The tips are compared exactly, since they have to be the measured points themselves and
        // not values calculated back from the arrow length.
        EXPECT_TRUE(pointExact(out.firstArrow[0], p1)) << c.what;
        EXPECT_TRUE(pointExact(out.secondArrow[0], c.p2)) << c.what;
        EXPECT_TRUE(pointExact(out.normal, kZ));
    }
}

TEST(GmDimtext, LinesAndArrowsOfTheMainCases)
{
    const gm_point p1{0, 0, 0}, p2{40, 0, 0};
    gm_dimtext_layout out;
    ASSERT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 2, 10, 4, 0x01, 0, nullptr, &out), 0);
    // Gap: lines from the arrow bases to half the text plus a sixth of the height around the middle.
    EXPECT_TRUE(pointNear(out.lineStart[0], {4, 0, 0}));
    // Half the text width is 5 and a sixth of the height is 1/3, so the first line ends at 14.6667
    // and the second at 25.3333.
    EXPECT_TRUE(pointNear(out.lineEnd[0], {20 - 5 - 1.0 / 3, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineStart[1], {36, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineEnd[1], {20 + 5 + 1.0 / 3, 0, 0}));
    // Index 0 of an arrow is its tip; 1 and 2 are the base corners, with 1 on the side of d x
    // normal, which is -Y here.
    EXPECT_TRUE(pointNear(out.firstArrow[1], {4, -1, 0}));
    EXPECT_TRUE(pointNear(out.firstArrow[2], {4, 1, 0}));
    EXPECT_TRUE(pointNear(out.secondArrow[1], {36, -1, 0}));

    // Outside beyond the second point without a gap, room for the first arrow inside.
    ASSERT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 2, 10, 4, 0x08, 0, nullptr, &out), 0);
    ASSERT_EQ(out.lineCount, 2);
    // The first line starts at the base of the turned second arrow, 40 + 4, and runs on under the
    // text: a gap of 0.25 and the width 10 bring it to 54.25.
    EXPECT_TRUE(pointNear(out.lineStart[0], {44, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineEnd[0], {44 + 0.25 + 10, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineStart[1], p2));
    EXPECT_TRUE(pointNear(out.lineEnd[1], {4, 0, 0}));
    EXPECT_TRUE(pointNear(out.firstArrow[1], {4, -1, 0}));
    EXPECT_TRUE(pointNear(out.secondArrow[1], {44, -1, 0}));

    // Too short for the first arrow inside: both arrows outside and a line joining the points.
    const gm_point near{5, 0, 0};
    // The points are 5 apart and an arrow takes 4 of that. Both arrows now point inwards from
    // outside, so the first base lies at -4 instead of +4.
    ASSERT_EQ(gm_locate_dimtext(&p1, &near, &kZ, 2, 10, 4, 0x08, 0, nullptr, &out), 0);
    ASSERT_EQ(out.lineCount, 3);
    EXPECT_TRUE(pointNear(out.firstArrow[1], {-4, -1, 0}));
    EXPECT_TRUE(pointNear(out.lineStart[1], {-4, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineEnd[1], {-6, 0, 0}));
    EXPECT_TRUE(pointNear(out.lineStart[2], p1));
    EXPECT_TRUE(pointNear(out.lineEnd[2], near));
}

TEST(GmDimtext, RefusalsAndTheJudgingSystem)
{
    const gm_point p1{0, 0, 0}, p2{10, 0, 0};
    gm_dimtext_layout out;
    EXPECT_EQ(gm_locate_dimtext(&p1, &p2, &kX, 1, 1, 1, 0, 0, nullptr, &out), -1) << "normal along the line";
    EXPECT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 1, 1, 1, 0, 11, nullptr, &out), -1) << "shorter than minLength";
    // The distance of 10 would satisfy minLength 2; the call fails because the arrow length 1 is
    // below it.
    EXPECT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 1, 1, 1, 0, 2, nullptr, &out), -1) << "minLength beyond arrow";
    EXPECT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 1, 1, 1e-8, 0, 0, nullptr, &out), -1) << "no arrow";
    // A refused call leaves no lines in the layout, so code that loops over lineCount draws
    // nothing.
    EXPECT_EQ(out.lineCount, 0);
    // Judged in a system turned half a turn about Z, +X reads upside down.
    gm_cs turned;
    gm_point o{0, 0, 0}, x{-1, 0, 0}, y{0, -1, 0};
    gm_cs_init(&turned, &o, &x, &y, &kZ);
    ASSERT_EQ(gm_locate_dimtext(&p1, &p2, &kZ, 1, 1, 1, 0, 0, &turned, &out), 0);
    EXPECT_TRUE(pointNear(out.textDirection, {-1, 0, 0}));
    EXPECT_TRUE(pointNear(out.textPosition, {5, -0.1, 0})) << "offset not negated outside state 1";
}

// A normal along the measured direction leaves no plane to lay the dimension in, whichever way
// it points; sizes and points that are not numbers give no layout either.
TEST(GmDimtext, NoPlaneAndNoNumbersAreRefused)
{
    // Comparisons with NaN are false, so a test of the form "smaller than the limit" would let
    // these values through; the cases check that they are refused all the same.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const gm_point p1{0, 0, 0}, p2{10, 0, 0}, lost{nan, 0, 0};
    // The angles to the reversed line are atan(0.05) = 2.9 degrees and atan(0.1) = 5.7 degrees,
    // one on either side of the 5 degree limit.
    const gm_point back{-1, 0, 0}, nearlyBack{-1, 0, 0.05}, steep{-1, 0, 0.1};
    struct Case {
        const char* what;
        const gm_point* p2;
        const gm_point* normal;
        double height, width, arrow, minLength;
        int want;
    } cases[] = {
        {"normal against the line", &p2, &back, 1, 1, 1, 0, -1},
        {"normal within 5 degrees of the line's reverse", &p2, &nearlyBack, 1, 1, 1, 0, -1},
        {"normal 6 degrees off the line's reverse", &p2, &steep, 1, 1, 1, 0, 0},
        {"second point not a number", &lost, &kZ, 1, 1, 1, 0, -1},
        {"arrow not a number", &p2, &kZ, 1, 1, nan, 0, -1},
        {"minLength not a number", &p2, &kZ, 1, 1, 1, nan, -1},
        {"height not a number", &p2, &kZ, nan, 1, 1, 0, -1},
        {"width not a number", &p2, &kZ, 1, nan, 1, 0, -1},
    };
    for (const Case& c : cases) {
        gm_dimtext_layout out;
        EXPECT_EQ(gm_locate_dimtext(&p1, c.p2, c.normal, c.height, c.width, c.arrow, 0, c.minLength, nullptr, &out),
                  c.want)
            << c.what;
        if (c.want == 0) {
            EXPECT_NEAR(std::fabs(out.textDirection.x), 1.0, 1e-12) << c.what;
            // For the steep normal, d x normal has a length of only about 0.1. If it were not
            // brought to unit length, the arrow would shrink to a tenth of its width.
            EXPECT_GT(std::fabs(out.firstArrow[1].y - out.firstArrow[2].y), 0.4) << c.what << ": the arrow has a width";
        } else {
            EXPECT_EQ(out.lineCount, 0) << c.what;
        }
    }
}
