// The opening diagram of a two-chamber beam and its pressure dialog, through
// the entry on the sample J4W beam: the curve read back from the recorded
// picture against the beam's airflows worked out by hand from its data, the
// legend inside the page, the picture against its golden file, the pressure
// the dialog writes and the diagram drawn at it, and the information boxes
// of a beam without opening data.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dgr_bmp_out.h"
#include "dgr_entry.h"
#include "fonts/qafont.h"
#include "memory_picture.h"
#include "modal_ui_harness.h"
#include "plugin_test_support.h"

namespace {

using plgtest::newBlock;

const char* const kBeam = "J4W/A-2200";
const COLORREF kChamber1 = RGB(0, 0, 255), kChamber2 = RGB(255, 0, 0);

std::unique_ptr<ombr_methoddatatype> beamBlock(int16_t method, HDC dc)
{
    auto block = newBlock(method, kBeam, dc);
    plgtest::addParams(block.get(), {{"S", "A"}, {"L", "2200"}, {"P", "A"}, {"D", "1000"}});
    return block;
}

// dp/qv² of an opening at its table rows (0, 50 and 100 %).
double openingCoefficient(const double (&rows)[3], double position)
{
    return rows[static_cast<int>(position) / 50];
}

// The sample beam's airflow (l/s) at a static pressure and an opening
// setting whose chamber openings stand at table rows: each chamber's nozzles
// (2 l/s per root Pa and metre over 2.0 m and 1.0 m) in series with its
// opening, the two chambers side by side; in total pressure the
// connection's dynamic pressure (dp/qv² given) comes on top. The first chamber's opening runs
// over the settings 0 to 50, the second's over 50 to 100; at 50 and below
// the second chamber is shut.
double beamAirflow(double setting, double pressure, double dynamic = 0)
{
    const double first[3] = {1.6, 0.1, 0.01}, second[3] = {20, 0.1, 0.01};
    const double nozzles1 = 1 / ((2 * 2.0) * (2 * 2.0)), nozzles2 = 1 / ((2 * 1.0) * (2 * 1.0));
    const double c1 = nozzles1 + openingCoefficient(first, std::min(2 * setting, 100.0));
    double conductance = 1 / std::sqrt(c1);
    if (setting > 50)
        conductance += 1 / std::sqrt(nozzles2 + openingCoefficient(second, 2 * (setting - 50)));
    return std::sqrt(pressure / (1 / (conductance * conductance) + dynamic));
}

// dp/qv² of the dynamic pressure (air at 1.2 kg/m3) in the beam's 160 mm
// connection, airflow in l/s.
double connectionDynamic()
{
    const double area = 3.14159265358979 / 4 * 0.16 * 0.16;
    return 0.6 / ((1000 * area) * (1000 * area));
}

const plgtest::TextDrawn* findText(const plgtest::RecordedPicture& picture, const std::wstring& text)
{
    for (const auto& t : picture.texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

// The label of an airflow, left of the frame (the first position's label
// stands at the frame's left).
const plgtest::TextDrawn* findYLabel(const plgtest::RecordedPicture& picture, int value)
{
    const int left = findText(picture, L"0")->x;
    for (const auto& t : picture.texts())
        if (t.text == std::to_wstring(value) && t.x < left)
            return &t;
    return nullptr;
}

// The diagram of the sample beam drawn by the entry into a recorded picture.
struct OpeningPicture {
    plgtest::RecordedPicture picture;
    int16_t result = 0;
    int width = 0, height = 0;
    explicit OpeningPicture(int16_t bare = 0, const dsg_operatingpointtype* start = nullptr, int16_t method = 300)
    {
        auto block = beamBlock(method, picture.dc());
        block->diagramkind = bare;
        if (start != nullptr)
            block->operatingpoint = *start;
        result = ombr_entry(block.get());
        width = block->picwidth;
        height = block->picheight;
        picture.finish();
    }
    // The curve's segments (the chambers' colours right of the first x
    // label), left to right.
    std::vector<plgtest::LineDrawn> curve() const
    {
        const int left = findText(picture, L"0")->x;
        std::vector<plgtest::LineDrawn> out;
        for (const auto& l : picture.lines())
            if ((l.colour == kChamber1 || l.colour == kChamber2) && std::min(l.x1, l.x2) >= left)
                out.push_back(l);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
        return out;
    }
    // The airflow at a page height, by the y labels of 5 and 60 l/s centred
    // on their grid heights.
    double airflowAt(int y) const
    {
        const int half = qafont_Hmm10("DPDG_Y") / 2;
        const double y5 = findYLabel(picture, 5)->y + half, y60 = findYLabel(picture, 60)->y + half;
        return 5 + (y5 - y) * 55 / (y5 - y60);
    }
};

class OpeningDiagramEntry : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

TEST_F(OpeningDiagramEntry, OneSegmentPerPositionColouredByChamberAtTheBeamsAirflows)
{
    OpeningPicture drawn;
    ASSERT_EQ(drawn.result, 0);
    EXPECT_EQ(drawn.width, 1000);
    EXPECT_EQ(drawn.height, 1080);
    const plgtest::RecordedPicture& p = drawn.picture;
    // Positions 0 to 100 labelled every 10 under the frame; airflows from 5
    // to 60 l/s: the table's 7.8 to 56.8 rounded to fives and widened by a
    // step on both sides.
    for (int i = 0; i <= 10; ++i)
        ASSERT_NE(findText(p, std::to_wstring(10 * i)), nullptr) << 10 * i;
    for (int v = 5; v <= 60; v += 5)
        ASSERT_NE(findYLabel(p, v), nullptr) << v;
    EXPECT_NE(findText(p, L"Open %"), nullptr);
    EXPECT_EQ(findYLabel(p, 0), nullptr);
    EXPECT_EQ(findYLabel(p, 65), nullptr);

    const int x0 = findText(p, L"0")->x, x100 = findText(p, L"100")->x;
    const auto curve = drawn.curve();
    ASSERT_EQ(curve.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        const auto& s = curve[static_cast<size_t>(i)];
        EXPECT_EQ(s.x1, x0 + (x100 - x0) * i / 100) << i;
        EXPECT_EQ(s.x2, x0 + (x100 - x0) * (i + 1) / 100) << i;
        EXPECT_EQ(s.colour, i < 50 ? kChamber1 : kChamber2) << i;
        if (i > 0) {
            EXPECT_EQ(s.y1, curve[static_cast<size_t>(i - 1)].y2) << i;
        }
    }
    for (int setting : {0, 25, 50, 75, 100}) {
        const int y = setting < 100 ? curve[static_cast<size_t>(setting)].y1 : curve.back().y2;
        EXPECT_NEAR(drawn.airflowAt(y), beamAirflow(setting, 100), 0.15) << setting;
    }
    // The pressure at the curve's end, 5 units right of it.
    const plgtest::TextDrawn* pressure = findText(p, L"100 Pa");
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->x, x100 + 5);
    EXPECT_EQ(pressure->y, curve.back().y2);
}

TEST_F(OpeningDiagramEntry, LegendNamesTheChambersInsideThePage)
{
    // Bare, the picture shows the page from (80, 320), 760 by 720 units.
    const struct {
        int16_t bare;
        int top, bottom;
    } cases[] = {{0, 0, 1080}, {1, 320, 1040}};
    for (const auto& c : cases) {
        OpeningPicture drawn(c.bare);
        ASSERT_EQ(drawn.result, 0);
        const plgtest::RecordedPicture& p = drawn.picture;
        EXPECT_EQ(findText(p, L"J4W/A-2200") != nullptr, c.bare == 0);
        const int h = qafont_Hmm10("DPDG_X");
        const plgtest::TextDrawn* xname = findText(p, L"Open %");
        ASSERT_NE(xname, nullptr);
        const struct {
            const wchar_t* text;
            COLORREF colour;
        } rows[] = {{L"Chamber 1 opening (unuccupied & occupied)", kChamber1}, {L"Chamber 2 opening (Boost)", kChamber2}};
        int previous = xname->y + qafont_Hmm10("DPDG_XN");
        for (const auto& row : rows) {
            const plgtest::TextDrawn* t = findText(p, row.text);
            ASSERT_NE(t, nullptr) << row.text;
            EXPECT_GE(t->y, previous) << row.text;
            EXPECT_GE(t->y, c.top) << c.bare;
            EXPECT_LE(t->y + h, c.bottom) << row.text << " bare " << c.bare;
            // A 50-unit line of the chamber's colour ends 10 units before the
            // text, at its middle height.
            const auto& lines = p.lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const plgtest::LineDrawn& l) {
                return l.colour == row.colour && l.y1 == l.y2 && l.y1 == t->y + h / 2 && l.x1 == t->x - 60 &&
                       l.x2 == t->x - 10;
            })) << row.text;
            previous = t->y + h;
        }
    }
}

TEST_F(OpeningDiagramEntry, PictureMatchesItsGoldenFile)
{
    plgtest::MemoryPicture picture;
    auto block = beamBlock(300, picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const tavtest::Image image = picture.image();
    const wchar_t* golden = L"plugins\\tavdgr\\tests\\golden\\opening.png";
    EXPECT_EQ(tavtest::compareWithGolden(image, golden, 24, 0.01), "");
    // The 1000 by 1080 page fills the memory picture as the host's viewport
    // maps it; the whole picture is saved as a host saves it.
    EXPECT_TRUE(dgrtest::saveBmpForCheck(image, 0, 0, 1000, 1000, L"method300_opening", golden));
}

std::wstring itemText(HWND dialog, int id)
{
    wchar_t buf[200] = L"";
    GetDlgItemTextW(dialog, id, buf, 200);
    return buf;
}

// A stored operating point of the beam: 120 Pa static, 130 Pa total.
dsg_operatingpointtype storedPoint()
{
    dsg_operatingpointtype point{};
    std::strcpy(point.code, kBeam);
    point.pressureflaga = 1;
    point.pressurea = 120;
    point.pressureflagb = 1;
    point.pressureb = 130;
    return point;
}

TEST_F(OpeningDiagramEntry, PressureDialogWritesThePressureOfTheDiagramsKind)
{
    // Method 300 shows static pressure, 302 total pressure. The dialog
    // starts at the stored value, refuses typed values outside 60 to 200 Pa
    // and steps once past its limit; OK writes its pressure alone, and the
    // next drawing is at that pressure.
    const struct {
        int16_t method;
        const wchar_t* name;
        float start;
        bool total;
    } cases[] = {{300, L"dpst= ", 120, false}, {302, L"dptot= ", 130, true}};
    for (const auto& c : cases) {
        tavtest::ModalUiHarness harness({IDOK});
        std::wstring shown, refused, accepted, stepped;
        harness.setOnShow([&](HWND dialog) {
            shown = itemText(dialog, 200);
            SetDlgItemTextW(dialog, 150, L"250");
            refused = itemText(dialog, 200);
            SetDlgItemTextW(dialog, 150, L"150");
            accepted = itemText(dialog, 200);
            SetDlgItemTextW(dialog, 150, L"200");
            SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, 100)));
            stepped = itemText(dialog, 150);
        });
        HDC dc = CreateCompatibleDC(nullptr);
        auto block = beamBlock(c.method, dc);
        block->interactive = 1;
        block->operatingpoint = storedPoint();
        EXPECT_EQ(ombr_entry(block.get()), 0) << c.method;
        DeleteDC(dc);
        ASSERT_EQ(harness.seen().size(), 1u) << c.method;
        const std::wstring start = std::wstring(c.name) + std::to_wstring(static_cast<int>(c.start)) + L" Pa";
        EXPECT_EQ(shown, start) << c.method;
        EXPECT_EQ(refused, start) << c.method;
        EXPECT_EQ(accepted, std::wstring(c.name) + L"150 Pa") << c.method;
        EXPECT_EQ(stepped, L"210") << c.method;

        const dsg_operatingpointtype& written = block->operatingpoint;
        const int16_t staticFlag = written.pressureflaga, totalFlag = written.pressureflagb;
        const float staticPressure = written.pressurea, totalPressure = written.pressureb;
        EXPECT_EQ(staticFlag, c.total ? 0 : 1) << c.method;
        EXPECT_EQ(totalFlag, c.total ? 1 : 0) << c.method;
        EXPECT_FLOAT_EQ(c.total ? totalPressure : staticPressure, 210) << c.method;
        EXPECT_FLOAT_EQ(c.total ? staticPressure : totalPressure, c.total ? 120 : 130) << c.method;

        // Drawn again with the record as the host keeps it: the curve at 210 Pa.
        plgtest::RecordedPicture again;
        block->interactive = 0;
        block->dc[0] = again.dc();
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.method;
        again.finish();
        EXPECT_NE(findText(again, L"210 Pa"), nullptr) << c.method;
        EXPECT_EQ(findText(again, L"100 Pa"), nullptr) << c.method;
    }
}

TEST_F(OpeningDiagramEntry, TheDiagramFollowsTheStoredStaticPressure)
{
    // At 210 Pa every airflow is sqrt(2.1) times that at 100 Pa.
    dsg_operatingpointtype start = storedPoint();
    start.pressurea = 210;
    OpeningPicture drawn(0, &start);
    ASSERT_EQ(drawn.result, 0);
    const auto curve = drawn.curve();
    ASSERT_EQ(curve.size(), 100u);
    EXPECT_NE(findText(drawn.picture, L"210 Pa"), nullptr);
    // 11.2 to 82.2 l/s: the y labels step by 10 from 10 to 90.
    ASSERT_NE(findYLabel(drawn.picture, 90), nullptr);
    EXPECT_EQ(findYLabel(drawn.picture, 5), nullptr);
    EXPECT_EQ(findYLabel(drawn.picture, 100), nullptr);
    const int half = qafont_Hmm10("DPDG_Y") / 2;
    const double y10 = findYLabel(drawn.picture, 10)->y + half, y90 = findYLabel(drawn.picture, 90)->y + half;
    for (int setting : {0, 50, 100}) {
        const int y = setting < 100 ? curve[static_cast<size_t>(setting)].y1 : curve.back().y2;
        EXPECT_NEAR(10 + (y10 - y) * 80 / (y10 - y90), beamAirflow(setting, 210), 0.2) << setting;
    }
}

TEST_F(OpeningDiagramEntry, ATotalPressureDiagramCountsTheConnectionsDynamicPressure)
{
    // Method 302 at 100 Pa total: the beam's reference point turned into
    // total pressure, so less air at each setting than at 100 Pa static.
    dsg_operatingpointtype start = storedPoint();
    start.pressureb = 100;
    OpeningPicture drawn(0, &start, 302);
    ASSERT_EQ(drawn.result, 0);
    const auto curve = drawn.curve();
    ASSERT_EQ(curve.size(), 100u);
    EXPECT_NE(findText(drawn.picture, L"100 Pa"), nullptr);
    for (int setting : {0, 25, 50, 75, 100}) {
        const int y = setting < 100 ? curve[static_cast<size_t>(setting)].y1 : curve.back().y2;
        EXPECT_NEAR(drawn.airflowAt(y), beamAirflow(setting, 100, connectionDynamic()), 0.15) << setting;
    }
    EXPECT_GT(beamAirflow(100, 100) - beamAirflow(100, 100, connectionDynamic()), 1.0);
}

TEST_F(OpeningDiagramEntry, CancelledPressureDialogWritesNothing)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dialog) { SetDlgItemTextW(dialog, 150, L"150"); });
    HDC dc = CreateCompatibleDC(nullptr);
    auto block = beamBlock(302, dc);
    block->interactive = 1;
    const dsg_operatingpointtype start = storedPoint();
    block->operatingpoint = start;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    DeleteDC(dc);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(std::memcmp(&block->operatingpoint, &start, sizeof start), 0);
    EXPECT_EQ(+block->picwidth, 0);
}

TEST_F(OpeningDiagramEntry, PositionsFromFiveAreLabelledAtWholeSteps)
{
    // JEN's opening runs from 5 to 100 %: the axis runs from 0 to 100 with
    // labels every 10, and the curve starts at 5.
    plgtest::RecordedPicture picture;
    auto block = newBlock(300, "JEN/A-125-2400", picture.dc());
    plgtest::addParams(block.get(), {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"AQ", "Y"}});
    ASSERT_EQ(ombr_entry(block.get()), 0);
    picture.finish();
    const plgtest::TextDrawn* xname = findText(picture, L"Open %");
    ASSERT_NE(xname, nullptr);
    int bottom = 0;
    for (const auto& l : picture.lines())
        if (l.y1 == l.y2 && l.width == 4 && l.colour == RGB(0, 0, 0) && l.y1 < xname->y)
            bottom = std::max(bottom, l.y1);
    std::vector<std::wstring> labels, expected;
    for (const auto& t : picture.texts())
        if (t.y == bottom + 10)
            labels.push_back(t.text);
    for (int i = 0; i <= 10; ++i)
        expected.push_back(std::to_wstring(10 * i));
    EXPECT_EQ(labels, expected);
    const int x0 = findText(picture, L"0")->x, x100 = findText(picture, L"100")->x;
    std::vector<plgtest::LineDrawn> curve;
    for (const auto& l : picture.lines())
        if ((l.colour == kChamber1 || l.colour == kChamber2) && l.x1 >= x0)
            curve.push_back(l);
    ASSERT_EQ(curve.size(), 95u);
    EXPECT_EQ(std::min_element(curve.begin(), curve.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; })->x1,
              x0 + (x100 - x0) * 5 / 100);
    EXPECT_EQ(std::max_element(curve.begin(), curve.end(), [](const auto& a, const auto& b) { return a.x2 < b.x2; })->x2,
              x100);
}

TEST_F(OpeningDiagramEntry, ABeamWithoutUsableOpeningDataShowsWhyAndDrawsNoCurve)
{
    // JEN without an adjustable air quantity has no opening positions. With
    // one and a damper, each of its 96 positions (5 to 100) gives damper
    // curves, which have no airflow at a pressure: one box says so for the
    // whole drawing, and the airflows leave no range.
    const struct {
        const char* aq;
        const char* damper;
        size_t unsupported;
        const wchar_t* message;
    } cases[] = {{"N", "N", 0, L"VOJ data not found!"}, {"Y", "Y", 1, L"Error in calculating airflow range!"}};
    for (const auto& c : cases) {
        tavtest::ModalUiHarness harness(std::vector<int>(100, IDOK));
        plgtest::RecordedPicture picture;
        auto block = newBlock(300, "JEN/A-125-2400", picture.dc());
        plgtest::addParams(block.get(), {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"AQ", c.aq}, {"FD", c.damper}});
        EXPECT_EQ(ombr_entry(block.get()), 0) << c.aq;
        picture.finish();
        ASSERT_EQ(harness.seen().size(), c.unsupported + 1) << c.aq;
        for (size_t i = 0; i < c.unsupported; ++i)
            EXPECT_EQ(harness.seen()[i].text, L"Damper curve isn't supported with current calculation!") << i;
        EXPECT_EQ(harness.seen().back().text, c.message);
        const auto& lines = picture.lines();
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const plgtest::LineDrawn& l) {
            return l.colour == kChamber1 || l.colour == kChamber2;
        })) << c.aq;
        EXPECT_EQ(findText(picture, L"Open %"), nullptr) << c.aq;
    }
}

} // namespace
