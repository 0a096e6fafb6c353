// The pressure-drop diagram drawn by the entries: its contents read back
// from the recorded picture's records, and whole pictures compared with
// golden files.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dgr_axes.h"
#include "dgr_bmp_out.h"
#include "dgr_dpdiagram.h"
#include "dgr_entry.h"
#include "dgr_header.h"
#include "dgr_lpadiagram.h"
#include "dgr_state.h"
#include "dgr_styles.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "plg_dpdata.h"
#include "plg_product.h"
#include "memory_picture.h"
#include "modal_ui_harness.h"
#include "plugin_test_support.h"
#include "units/qa_units.h"

namespace {

using plgtest::newBlock;

class DpDiagram : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

// Draws the method's diagram of the product into a recorded picture.
struct DrawnDiagram {
    plgtest::RecordedPicture picture;
    int16_t result = 0;
    int width = 0, height = 0;
    DrawnDiagram(int16_t method, const char* code)
    {
        auto block = newBlock(method, code, picture.dc());
        result = ombr_entry(block.get());
        width = block->picwidth;
        height = block->picheight;
        picture.finish();
    }
    bool hasText(const std::wstring& t) const
    {
        const auto& all = picture.texts();
        return std::any_of(all.begin(), all.end(), [&](const plgtest::TextDrawn& d) { return d.text == t; });
    }
};

TEST_F(DpDiagram, PicturesMatchTheirGoldenFiles)
{
    const struct {
        int16_t method;
        const char* code;
        const wchar_t* golden;
        const wchar_t* bmp;
    } cases[] = {
        {2, "MIK-200", L"plugins\\tavdgr\\tests\\golden\\damper.png", L"method2_damper"},
        {0, "QUR-160", L"plugins\\tavdgr\\tests\\golden\\range.png", nullptr},
        {10, "QUO-125", L"plugins\\tavdgr\\tests\\golden\\reference.png", nullptr},
        {6, "MIK-200", L"plugins\\tavdgr\\tests\\golden\\lpa_airflow.png", L"method6_lpa_airflow"},
    };
    for (const auto& c : cases) {
        plgtest::MemoryPicture picture;
        auto block = newBlock(c.method, c.code, picture.dc());
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.code;
        EXPECT_EQ(+block->picwidth, 1000);
        EXPECT_EQ(+block->picheight, c.method == 6 ? 750 : 1000);
        const tavtest::Image image = picture.image();
        EXPECT_EQ(tavtest::compareWithGolden(image, c.golden, 24, 0.01), "") << c.code;
        // Saved as a host saves the picture, at the size the entry reports;
        // the host-side check reads the file with an independent reader.
        if (c.bmp != nullptr) {
            EXPECT_TRUE(dgrtest::saveBmpForCheck(image, 0, 0, block->picwidth, block->picheight, c.bmp, c.golden));
        }
        // A part 997 pixels wide: each row of 2,991 bytes takes one byte of
        // padding.
        if (c.method == 2) {
            EXPECT_TRUE(dgrtest::saveBmpForCheck(image, 1, 1, 997, 998, L"method2_cut_padded", c.golden));
        }
    }
}

// The method page and the technical document give the diagram a plain
// memory picture (text mode): it draws the same picture there.
// The diagram's title is the technical record's name in English; in another
// language, as the tables of the other pages, the product's code with its
// flow kind, never the record's English name.
TEST_F(DpDiagram, TheTitleIsTheRecordsNameInEnglishAndTheCodeWithItsKindOtherwise)
{
    const struct {
        bool finnish;
        const char* code;
        const char* title;
    } cases[] = {{false, "MIK-200", "MIK mixing diffuser"}, {true, "MIK-200", "MIK-200 Tulo"}};
    for (const auto& c : cases) {
        std::unique_ptr<plgtest::FinnishShownTexts> finnish;
        if (c.finnish)
            finnish = std::make_unique<plgtest::FinnishShownTexts>();
        DrawnDiagram d(0, c.code);
        ASSERT_EQ(d.result, 0) << c.code;
        EXPECT_STREQ(dgr_state.name, c.title) << c.code << (c.finnish ? " in Finnish" : "");
        const std::string title = c.title;
        EXPECT_TRUE(d.hasText(std::wstring(title.begin(), title.end()))) << "the title drawn: " << c.title;
    }
}

// The longest titles stay inside the title box: the longest record name in
// English; in Finnish the longest codes with the flow kind, each drawn
// smaller as far as it needs.
TEST_F(DpDiagram, TheLongestTitlesStayInsideTheTitleBox)
{
    const std::string name = plgtest::longestRecordName();
    for (const bool finnish : {false, true}) {
        std::unique_ptr<plgtest::FinnishShownTexts> language;
        if (finnish)
            language = std::make_unique<plgtest::FinnishShownTexts>();
        const DrawnDiagram d(0, "MIK-200");
        ASSERT_EQ(d.result, 0);
        for (const char* code : plgtest::kLongTableCodes) {
            plg_table_title(dgr_state.axes.title, sizeof dgr_state.axes.title, name.c_str(), code, dgr_state.family,
                            0);
            const std::string title = dgr_state.axes.title;
            ASSERT_EQ(title, finnish ? std::string(code) + " Tulo" : name);
            plgtest::RecordedPicture picture;
            dgr_title_box(picture.dc());
            picture.finish();
            EXPECT_EQ(plgtest::centredTextOverrun(picture, std::wstring(title.begin(), title.end()), 50), 0) << title;
        }
    }
}

TEST_F(DpDiagram, APlainMemoryPictureGetsTheSamePicture)
{
    plgtest::MemoryPicture picture;
    SetMapMode(picture.dc(), MM_TEXT);
    auto block = newBlock(0, "QUR-160", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(tavtest::compareWithGolden(picture.image(), L"plugins\\tavdgr\\tests\\golden\\range.png", 24, 0.01), "");
}

TEST_F(DpDiagram, ABeamWithACustomNozzleCarriesTheEtoMarkAndTheNozzleText)
{
    plgtest::MemoryPicture picture;
    auto block = newBlock(30, "JEN/A-125-2400", picture.dc());
    const char* params[][2] = {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "C"}};
    for (const auto& p : params) {
        std::strcpy(block->params[block->nparams].key, p[0]);
        std::strcpy(block->params[block->nparams].value, p[1]);
        ++block->nparams;
    }
    plgtest::putCustomNozzleRow(block.get(), "JEN/A-125-2400");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(dgr_state.nozzletext, "Custom nozzle: N12 (CUST-7) / 24 pcs / 4.5 mm");
    EXPECT_EQ(tavtest::compareWithGolden(picture.image(), L"plugins\\tavdgr\\tests\\golden\\eto_beam.png", 24, 0.01), "");
}

TEST_F(DpDiagram, BoostPicturesDrawTheNormalAndTheBoostPoint)
{
    plgtest::MemoryPicture normal, boost;
    auto block = newBlock(310, "QIK/A-2400", normal.dc());
    block->dc[1] = boost.dc();
    const char* params[][2] = {{"S", "A"}, {"L", "2400"}, {"P", "A"}, {"D", "1200"}, {"LD", "L2N"}, {"BO", "Y"}};
    for (const auto& p : params) {
        std::strcpy(block->params[block->nparams].key, p[0]);
        std::strcpy(block->params[block->nparams].value, p[1]);
        ++block->nparams;
    }
    dsg_devicetype& row = block->beamrows[0];
    std::strcpy(row.coolcode, "QIK/A-2400");
    const int16_t one = 1;
    const float adjustment = 60, airflow = 40, boostairflow = 20;
    std::memcpy(&row.coolflag1, &one, sizeof one);
    std::memcpy(&row.ba1, &adjustment, sizeof adjustment);
    std::memcpy(&row.bq1, &airflow, sizeof airflow);
    std::memcpy(&row.br1, &boostairflow, sizeof boostairflow);
    std::memcpy(&block->layout.nsupply, &one, sizeof one);
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(+block->npictures, 2);
    const struct {
        const plgtest::MemoryPicture& picture;
        const wchar_t* golden;
        const wchar_t* bmp;
    } pictures[] = {{normal, L"plugins\\tavdgr\\tests\\golden\\boost_normal.png", L"method310_boost_normal"},
                    {boost, L"plugins\\tavdgr\\tests\\golden\\boost_boost.png", L"method310_boost_boost"}};
    for (const auto& p : pictures) {
        const tavtest::Image image = p.picture.image();
        EXPECT_EQ(tavtest::compareWithGolden(image, p.golden, 24, 0.01), "") << p.bmp;
        EXPECT_TRUE(dgrtest::saveBmpForCheck(image, 0, 0, 1000, 1000, p.bmp, p.golden)) << p.bmp;
    }
}

} // namespace

namespace {

// Curve points of airflow, pressure and a flat sound spectrum level.
template <size_t N>
void setCurvePoints(const float (&points)[N][3])
{
    dpdata.npoints = static_cast<int16_t>(N);
    for (size_t i = 0; i < N; ++i) {
        dpdata.points[i].qv = points[i][0];
        dpdata.points[i].dp = points[i][1];
        for (float& b : dpdata.points[i].lw)
            b = points[i][2];
    }
}

// A diagram state of a loaded product, set here: log axes from 7 to 140 l/s
// and 10 to 300 Pa on a frame from (250, 400) to (750, 900), bare (no
// header).
class DiagramContents : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit_set_system("SI");
        dgr_state_clear();
        dpdata = DpData{};
        dpdata.notloaded = false;
        dpdata.n = 2;
        std::strcpy(dgr_state.family, "MIK");
        dgr_state.bare = 1;
        dgr_state.damper = -999;
        dgr_state.qvmin = 7;
        dgr_state.qvmax = 140;
        dgr_state.dpmin = 10;
        dgr_state.dpmax = 300;
        dgr_styles();
        dgr_axestype& a = dgr_state.axes;
        a.left = 250;
        a.top = 400;
        a.right = 750;
        a.bottom = 900;
        a.xlabelgap = a.ylabelgap = 10;
        a.rowheight = 54;
        dgr_axes_set_log(&a, 7, 10, 140, 300);
    }
    void TearDown() override { unit_set_system("SI"); }

    static bool diagonal(const plgtest::LineDrawn& l) { return l.x1 != l.x2 && l.y1 != l.y2; }
    // The diagram drawn from the state as it stands.
    struct DpPicture {
        plgtest::RecordedPicture picture;
        DpPicture()
        {
            dgr_draw_dp_diagram(picture.dc());
            picture.finish();
        }
        int redLines() const
        {
            int red = 0;
            for (const auto& l : picture.lines())
                red += l.colour == RGB(255, 0, 0);
            return red;
        }
    };
    // A curve type whose LpA values are drawn from 25 to 40 dB(A) in 5 dB
    // steps.
    static void lpaFrom25To40(int16_t type)
    {
        dgr_state.curvetype = type;
        dpdata.type = type;
        dgr_state.lpamin = 25;
        dgr_state.lpamax = 40;
        dgr_state.lpastep = 5;
    }
    static std::set<std::wstring> texts(const plgtest::RecordedPicture& p)
    {
        std::set<std::wstring> all;
        for (const auto& t : p.texts())
            all.insert(t.text);
        return all;
    }
};

TEST_F(DiagramContents, DamperCurvesThinAndUnlabelledBetweenWholePositions)
{
    const struct {
        int16_t adjustmentcurves;
        std::vector<float> positions;
        int thick, thin;
        std::set<std::wstring> labels, absent;
    } cases[] = {
        {0, {0, 12.5f, 25}, 2, 1, {L"0", L"25"}, {L"12", L"13", L"12.5"}},
        {1, {0, 1, 2, 3, 4, 5, 6}, 3, 0, {L"0", L"3", L"6"}, {L"1", L"2", L"4", L"5"}},
    };
    for (const auto& c : cases) {
        dgr_state.curvetype = DPDATA_DAMPER;
        dgr_state.adjustmentcurves = c.adjustmentcurves;
        dpdata.type = DPDATA_DAMPER;
        dpdata.nrows = static_cast<int16_t>(c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            dpdata.rows[i][0] = c.positions[i];
            dpdata.rows[i][1] = 40;
            dpdata.rows[i][2] = 20 + 15 * static_cast<float>(i);
        }
        const DpPicture d;
        int thick = 0, thin = 0;
        for (const auto& l : d.picture.lines())
            if (diagonal(l))
                ++(l.width == 4 ? thick : thin);
        EXPECT_EQ(thick, c.thick);
        EXPECT_EQ(thin, c.thin);
        const auto drawn = texts(d.picture);
        for (const auto& t : c.labels)
            EXPECT_EQ(drawn.count(t), 1u) << std::string(t.begin(), t.end());
        for (const auto& t : c.absent)
            EXPECT_EQ(drawn.count(t), 0u) << std::string(t.begin(), t.end());
    }
}

TEST_F(DiagramContents, ThrowScaleLabelsEvenMetresOnLongTables)
{
    dgr_state.throwgiven = 1;
    const struct {
        float last;
        std::set<std::wstring> labels;
    } cases[] = {
        {14, {L"2", L"4", L"6", L"8", L"10", L"12", L"14"}},
        {9, {L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}},
    };
    for (const auto& c : cases) {
        // Lengths from 2 m in steps of 0.5 m, airflow rising with them.
        dgr_state.throwpairs = 0;
        for (float g = 2; g <= c.last + 1e-3f; g += 0.5f) {
            dgr_state.throwtable[dgr_state.throwpairs][0] = 5 * g;
            dgr_state.throwtable[dgr_state.throwpairs][1] = g;
            ++dgr_state.throwpairs;
        }
        plgtest::RecordedPicture picture;
        dgr_extra_scales(picture.dc(), 910, DGR_SCALE_THROW);
        picture.finish();
        std::set<std::wstring> labels;
        for (const auto& t : picture.texts())
            if (t.y == 400 - 54 - 10 && t.x > 250)
                labels.insert(t.text);
        EXPECT_EQ(labels, c.labels) << c.last;
        // A tick for every half metre.
        int ticks = 0;
        for (const auto& l : picture.lines())
            ticks += l.x1 == l.x2 && l.y1 == 346 && l.y2 == 336;
        EXPECT_EQ(ticks, dgr_state.throwpairs) << c.last;
    }
}

TEST_F(DiagramContents, ExtraScaleBitsAndTheNominalLine)
{
    dgr_state.outletarea = 0.01f;
    dgr_state.beamqvmin = 20.4f;
    dgr_state.beamqvmax = 90.2f;
    const struct {
        int16_t bits;
        float nominal;
        bool minmax, velocity, nominalLine;
    } cases[] = {
        {DGR_SCALE_MINMAX | DGR_SCALE_VELOCITY, 0.05f, true, false, false},
        {DGR_SCALE_VELOCITY, 50, false, true, true},
        {0, 0.05f, false, false, false},
        {0, 200, false, false, false}, // beyond the airflow range
    };
    for (const auto& c : cases) {
        dgr_state.flowdata.extra.value0 = c.nominal;
        plgtest::RecordedPicture picture;
        dgr_extra_scales(picture.dc(), 910, c.bits);
        picture.finish();
        const auto drawn = texts(picture);
        EXPECT_EQ(drawn.count(L"Min") + drawn.count(L"Max"), c.minmax ? 2u : 0u) << c.bits;
        EXPECT_EQ(drawn.count(L"m/s"), c.velocity ? 1u : 0u) << c.bits;
        EXPECT_EQ(drawn.count(L"Nom"), c.nominalLine ? 1u : 0u) << c.bits << " " << c.nominal;
        if (c.minmax) {
            // Min: 20 l/s rounded down; Max: 91 l/s rounded up.
            std::set<int> at;
            for (const auto& l : picture.lines())
                at.insert(l.x1);
            EXPECT_EQ(at, (std::set<int>{dgr_x_to_page(&dgr_state.axes, 20), dgr_x_to_page(&dgr_state.axes, 91)}));
        }
    }
}

// The second airflow axis under the frame (900): ticks from 965 to 975 on a
// base line at 965, labels at 985 where the airflow in its unit falls, its
// name right of the frame; the room attenuation note at 960, or 70 lower
// under a second axis.
TEST_F(DiagramContents, SecondAirflowAxisAndRoomAttenuationNote)
{
    char attenuation[16];
    std::snprintf(attenuation, sizeof attenuation, "%0.0f", unit_active_room_attenuation());
    const std::wstring note = L"L=" + std::wstring(attenuation, attenuation + std::strlen(attenuation)) + L" [dB]";
    const struct {
        int16_t bits;
        std::set<std::wstring> labels;
        const wchar_t* checked; // a label and the airflow in l/s under it
        float airflow;
        const wchar_t* name;
        int noteY; // 0: no note
    } cases[] = {
        {DGR_SCALE_M3H | DGR_SCALE_ROOM, {L"30", L"50", L"100", L"200", L"300", L"500"}, L"100", 100 / 3.6f,
         L"qv [m\u00b3/h]", 1030},
        {DGR_SCALE_DM3S, {L"10", L"20", L"30", L"50", L"100"}, L"20", 20, L"qv [dm\u00b3/s]", 0},
        {DGR_SCALE_ROOM, {}, nullptr, 0, nullptr, 960},
    };
    for (const auto& c : cases) {
        plgtest::RecordedPicture picture;
        dgr_extra_scales(picture.dc(), 910, c.bits);
        picture.finish();
        std::set<std::wstring> labels;
        std::wstring noteDrawn;
        int checkedX = -1;
        for (const auto& t : picture.texts()) {
            if (t.y == 985) {
                labels.insert(t.text);
                if (c.checked != nullptr && t.text == c.checked)
                    checkedX = t.x;
            }
            if (t.y == c.noteY)
                noteDrawn += t.text;
        }
        EXPECT_EQ(labels, c.labels) << c.bits;
        EXPECT_EQ(noteDrawn, c.noteY != 0 ? note : L"") << c.bits;
        const auto drawn = texts(picture);
        EXPECT_EQ(drawn.count(L"qv [m\u00b3/h]") + drawn.count(L"qv [dm\u00b3/s]"), c.name != nullptr ? 1u : 0u);
        if (c.name == nullptr)
            continue;
        EXPECT_EQ(drawn.count(c.name), 1u) << c.bits;
        EXPECT_NEAR(checkedX, dgr_x_to_page(&dgr_state.axes, c.airflow), 1) << c.bits;
        int ticks = 0, base = 0;
        for (const auto& l : picture.lines()) {
            ticks += l.x1 == l.x2 && l.y1 == 975 && l.y2 == 965;
            base += l.y1 == 965 && l.y2 == 965 && l.x1 == 250 && l.x2 == 750;
        }
        EXPECT_GE(ticks, 20) << c.bits;
        EXPECT_EQ(base, 1) << c.bits;
    }
}

TEST_F(DiagramContents, VelocityTicksInTheUnitSystems)
{
    dgr_state.outletarea = 0.01f; // 1 m/s is 10 l/s
    const int c = 910 + 4 * 22;
    struct Result {
        int longTicks = 0, shortTicks = 0;
    };
    auto draw = [&](const char* system) {
        unit_set_system(system);
        plgtest::RecordedPicture picture;
        dgr_extra_scales(picture.dc(), 910, DGR_SCALE_VELOCITY | DGR_SCALE_LPA);
        picture.finish();
        Result r;
        for (const auto& l : picture.lines())
            if (l.x1 == l.x2 && l.y1 == c - 20)
                ++(l.y2 == c ? r.longTicks : r.shortTicks);
        return std::make_pair(r, texts(picture));
    };
    dpdata.ref[0] = 40;
    dpdata.ref[1] = 50;
    const auto si = draw("SI");
    // From 0.7 m/s (7 l/s) to 14 m/s: 0.7 to 1 long every 0.1 and short
    // between; 1.5 to 10 long at whole metres; 15 m/s is beyond the range.
    EXPECT_EQ(si.first.longTicks, 4 + 9);
    EXPECT_EQ(si.first.shortTicks, 3 + 9);
    EXPECT_EQ(si.second.count(L"LpA [dB(A)]"), 1u);
    const auto us = draw("US");
    EXPECT_GT(us.first.longTicks, 0);
    EXPECT_EQ(us.first.shortTicks, 0);
    EXPECT_EQ(us.second.count(L"LpA [dB(A)]"), 0u);
}

TEST_F(DiagramContents, QuietOperatingPointShowsTheThreshold)
{
    dgr_state.bare = 0;
    dgr_state.lpathreshold = 20;
    for (float& b : dgr_state.spectrum)
        b = 33;
    for (float lpa : {20.0f, 35.0f}) {
        dgr_state.lpa = lpa;
        plgtest::RecordedPicture picture;
        dgr_header(picture.dc());
        picture.finish();
        const auto drawn = texts(picture);
        const bool quiet = lpa <= 20;
        EXPECT_EQ(drawn.count(L"63 Hz"), quiet ? 0u : 1u) << lpa;
        EXPECT_EQ(drawn.count(L"33"), quiet ? 0u : 1u) << lpa;
        bool below = false;
        for (const auto& t : picture.texts())
            below = below || t.text.find(L"<20 dB(A)") != std::wstring::npos || t.text == L"<";
        EXPECT_EQ(below, quiet) << lpa;
    }
}

// The header's marked-up labels placed as wholes: the pressure label centred
// on its point in the wide header (a position shown) and kept inside the
// middle cell (in the narrow header beside a throw table, and right-aligned
// without a position); the long LpA label of the narrow header pushes the Lw
// label to its right instead of running into it.
TEST_F(DiagramContents, HeaderLabelsStandClearOfEachOtherAndTheirCells)
{
    dgr_state.bare = 0;
    dgr_state.airflow = 25;
    dgr_state.pressure = 75;
    dgr_state.lpathreshold = 20;
    dgr_state.lpa = 46;
    dgr_state.lwa = 50;
    dpdata.npoints = 1; // the value row needs curve points
    for (float damper : {0.0f, -999.0f})
        for (int16_t narrow : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(std::to_string(damper) + (narrow ? " narrow" : " wide"));
            dgr_state.damper = damper;
            dgr_state.throwgiven = narrow;
            dgr_styles();
            const dgr_headergeometry g = dgr_header_geometry();
            const int w = 8 * g.g, big = qafont_Hmm10("DPDG_TBT"), ratingRow = 3 * g.k + 30;
            plgtest::RecordedPicture picture;
            dgr_header(picture.dc());
            picture.finish();
            const auto& t = picture.texts();
            auto width = [&](size_t i, int height) {
                return qafont_cxpix_arial_wc(t[i].text.c_str(), static_cast<int16_t>(height));
            };
            // The value row: "qv=25 l/s" whole, then the pressure label's
            // characters up to "a=0.0" or the rating row; a delta of advance
            // 3 (H / 3) / 2 before its "p".
            size_t qv = 0;
            while (qv < t.size() && t[qv].text.rfind(L"qv=", 0) != 0)
                ++qv;
            ASSERT_LT(qv + 2, t.size());
            size_t end = qv + 1;
            while (end < t.size() && t[end].text.rfind(L"a=", 0) != 0 && t[end].y < ratingRow)
                ++end;
            ASSERT_LT(end, t.size());
            ASSERT_EQ(t[qv + 1].text, L"p");
            const int left = t[qv + 1].x - (3 * (big / 3)) / 2;
            const int right = t[end - 1].x + width(end - 1, big);
            EXPECT_GE(left, g.m + w / 3) << "inside the middle cell";
            EXPECT_LE(right, g.m + 2 * w / 3) << "inside the middle cell";
            if (!narrow && damper == 0) {
                EXPECT_NEAR((left + right) / 2, (g.m + w) / 2, 1) << "centred as a whole";
            }
            // The rating row: the LpA label's characters, then "L", "w" and
            // the rest of the Lw label.
            size_t lw = end;
            while (lw + 1 < t.size() && !(t[lw].text == L"L" && t[lw + 1].text == L"w"))
                ++lw;
            ASSERT_LT(lw + 1, t.size());
            ASSERT_GT(lw, end + 1);
            EXPECT_EQ(t[lw - 1].text, L")");
            EXPECT_GE(t[lw].x, t[lw - 1].x + width(lw - 1, big)) << "the Lw label after the LpA label";
        }
    dgr_state.throwgiven = 0;
    dgr_styles();
}

} // namespace

namespace {

TEST(LpaOverAirflow, LabelsCloserThan25UnitsArePushedApart)
{
    int two[] = {410, 400};
    dgr_spread_labels(two, 2);
    EXPECT_EQ(two[1], 400);
    EXPECT_EQ(two[0], 425);
    // A chain: each lower label moves until it is 25 below the one above.
    int three[] = {100, 105, 300};
    EXPECT_EQ(dgr_spread_labels(three, 3), 20);
    EXPECT_EQ(three[0], 100);
    EXPECT_EQ(three[1], 125);
    EXPECT_EQ(three[2], 300);
    // Never more than 100 rounds.
    int stuck[] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dgr_spread_labels(stuck, 6), 100);
}

TEST_F(DpDiagram, LpaOverAirflowDrawsOneLabelledCurvePerPressure)
{
    plgtest::RecordedPicture picture;
    auto block = newBlock(6, "MIK-200", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    picture.finish();
    const int curves = dgr_state.dpcount;
    ASSERT_GT(curves, 0);
    EXPECT_EQ(dgr_state.axes.left, 166);
    EXPECT_EQ(dgr_state.axes.xlog, 0);
    // The labels are drawn a character at a time; their "Pa" endings count
    // the curves.
    int endings = 0;
    const auto& t = picture.texts();
    for (size_t i = 1; i < t.size(); ++i)
        endings += t[i - 1].text == L"P" && t[i].text == L"a";
    EXPECT_EQ(endings, curves);
    // The y range holds every curve: 10 dB rounded ends.
    EXPECT_EQ(std::fmod(dgr_state.axes.ymin, 10.0f), 0.0f);
}

} // namespace

namespace {

// Three damper curves of two points each (type 20): pressures 10 and 100,
// 20 and 200, 15 and 150 Pa at coefficients 0.1, 0.2 and 0.15; the sound is a
// flat spectrum of the given levels at the two points.
void threeDamperCurves(float lastLow, float lastHigh)
{
    const float points[6][3] = {{10, 10, 20},   {31.62f, 100, 60}, {10, 20, 20},
                                {31.62f, 200, 60}, {10, 15, lastLow}, {31.62f, 150, lastHigh}};
    setCurvePoints(points);
}

float flatLpa(float level)
{
    float lw[QPCA_BANDS];
    for (float& b : lw)
        b = level;
    return dgr_lpa(lw);
}

TEST_F(DiagramContents, LpaLineThatOneCurveNeverReachesIsLeftOut)
{
    dgr_state.curvetype = DPDATA_DAMPER;
    dpdata.type = DPDATA_DAMPER;
    const float reached = std::floor(flatLpa(30.5f)), high = std::floor(flatLpa(55));
    const struct {
        float lastHigh, lpa;
        bool drawn;
    } cases[] = {
        {31, reached, true}, // every curve passes it
        {31, high, false},   // the third curve rises 1 dB a decade: never
        {60, high, true},
    };
    for (const auto& c : cases) {
        threeDamperCurves(30, c.lastHigh);
        dgr_state.lpamin = dgr_state.lpamax = c.lpa;
        dgr_state.lpastep = 5;
        EXPECT_EQ(DpPicture().redLines() > 0, c.drawn) << c.lastHigh << " " << c.lpa;
    }
}

// Reference points on the curve dp = qv² / 16 (20 l/s at 25 Pa, 40 l/s at
// 100 Pa) with flat spectra from 20 to 60 dB: LpA marks 25 to 40 between
// them.
void twoReferencePoints()
{
    const float points[2][3] = {{20, 25, 20}, {40, 100, 60}};
    setCurvePoints(points);
}

// A measured-pressure diagram draws only k-lines, airflow = k sqrt(pressure),
// from the bottom to the top of the axes (10 to 300 Pa): the single k-factor's
// line; or a k-table's, thin for a label that is no whole number, the whole
// labels above the frame at the top airflow or, when that lies at the right
// end, right of the frame; a line starting right of the axis has no label.
TEST_F(DiagramContents, MeasuredPressureDrawsKLinesWithTheirLabels)
{
    const dgr_axestype& a = dgr_state.axes;
    dgr_state.measurement = 1;
    auto kLine = [&](float k) {
        return plgtest::LineDrawn{dgr_x_to_page(&a, k * std::sqrt(10.0f)), 900,
                                  dgr_x_to_page(&a, std::fmin(k * std::sqrt(300.0f), 140)),
                                  dgr_y_to_page(&a, std::fmin(300, (140 / k) * (140 / k))), 0, 0};
    };
    struct Drawn {
        std::vector<plgtest::LineDrawn> thick, thin;
        std::vector<plgtest::TextDrawn> labels;
    };
    auto draw = [&]() {
        const DpPicture drawn;
        Drawn d;
        for (const auto& l : drawn.picture.lines())
            if (diagonal(l))
                (l.width == 4 ? d.thick : d.thin).push_back(l);
        // Above the frame (right of the y labels) or right of it.
        for (const auto& t : drawn.picture.texts())
            if ((t.y < 400 && t.x > 250) || t.x > 750)
                d.labels.push_back(t);
        return d;
    };
    auto near = [](const plgtest::LineDrawn& drawn, const plgtest::LineDrawn& expected) {
        const int x1 = std::min(drawn.x1, drawn.x2), x2 = std::max(drawn.x1, drawn.x2);
        const int y1 = std::max(drawn.y1, drawn.y2), y2 = std::min(drawn.y1, drawn.y2);
        return std::abs(x1 - expected.x1) <= 1 && std::abs(y1 - expected.y1) <= 1 && std::abs(x2 - expected.x2) <= 1 &&
               std::abs(y2 - expected.y2) <= 1;
    };

    dgr_state.kfactor = 10;
    const Drawn single = draw();
    ASSERT_EQ(single.thick.size(), 1u);
    EXPECT_TRUE(near(single.thick[0], kLine(10)));
    EXPECT_TRUE(single.thin.empty());
    EXPECT_TRUE(single.labels.empty());

    // Labels 15 and 25 whole, 12.5 not; 40's line starts at 158 l/s.
    const float table[4][2] = {{15, 4}, {12.5f, 5}, {25, 30}, {40, 50}};
    std::memcpy(dgr_state.ktable, table, sizeof table);
    dgr_state.kpoints = 4;
    const Drawn fromTable = draw();
    ASSERT_EQ(fromTable.thick.size(), 2u);
    EXPECT_TRUE(near(fromTable.thick[0], kLine(4)));
    EXPECT_TRUE(near(fromTable.thick[1], kLine(30)));
    ASSERT_EQ(fromTable.thin.size(), 1u);
    EXPECT_TRUE(near(fromTable.thin[0], kLine(5)));
    ASSERT_EQ(fromTable.labels.size(), 2u);
    EXPECT_EQ(fromTable.labels[0].text, L"15");
    EXPECT_EQ(fromTable.labels[0].x, dgr_x_to_page(&a, 4 * std::sqrt(300.0f)));
    EXPECT_EQ(fromTable.labels[0].y, 390);
    EXPECT_EQ(fromTable.labels[1].text, L"25");
    EXPECT_EQ(fromTable.labels[1].x, 760);
    EXPECT_EQ(fromTable.labels[1].y, dgr_y_to_page(&a, (140 / 30.0f) * (140 / 30.0f)) - qafont_Hmm10("DPDG_A") / 2);
}

// The qv(dpm) diagram's title by family, installation kind and second duct
// size.
TEST(DpmTitle, NamesTheInstallationByFamily)
{
    const struct {
        const char* family;
        int16_t kind, size2;
        const char* title;
    } cases[] = {
        {"QUN", 1, 0, "qv(dpm) E Head of duct"}, {"QUN", 4, 0, "qv(dpm) E "},
        {"MEZ", 2, 0, "qv(dpm) Bend or T-branch"}, {"QEW", 3, 160, "qv(dpm) Supply installation"},
        {"QEW", 1, 0, "qv(dpm) "},                 {"JIZ", 2, 0, "qv(dpm) E "},
    };
    for (const auto& c : cases) {
        std::strcpy(dgr_state.family, c.family);
        char title[128];
        dgr_dpm_title(c.kind, c.size2, title, sizeof title);
        EXPECT_STREQ(title, c.title) << c.family << " " << c.kind;
    }
}

// With a throw table the styles shrink to 0.75 and the highlight turns from
// red to blue: the LpA lines and the frame.
TEST_F(DiagramContents, ThrowTableStylesAreSmallerWithABlueHighlight)
{
    const struct {
        int16_t throwgiven;
        COLORREF highlight;
        int width;
    } cases[] = {{0, RGB(255, 0, 0), 4}, {1, RGB(36, 153, 231), 3}};
    for (const auto& c : cases) {
        dgr_state.throwgiven = c.throwgiven;
        dgr_styles();
        lpaFrom25To40(DPDATA_DAMPER);
        threeDamperCurves(20, 60);
        const DpPicture d;
        int highlighted = 0, frame = 0, other = 0;
        for (const auto& l : d.picture.lines()) {
            if (l.colour == c.highlight && l.width == c.width)
                ++highlighted;
            else if (l.colour == RGB(255, 0, 0) || l.colour == RGB(36, 153, 231))
                ++other;
            frame += l.y1 == 400 && l.y2 == 400 && l.width == c.width;
        }
        EXPECT_GT(highlighted, 0) << c.throwgiven;
        EXPECT_EQ(other, 0) << c.throwgiven;
        EXPECT_GT(frame, 0) << c.throwgiven;
    }
    dgr_state.throwgiven = 0;
    dgr_styles();
}

// The operating point's mark: two dark blue lines from 20 units outside the
// frame's left and bottom to the point, only when the point lies inside the
// ranges, the diagram has curve points and shows no measured pressure.
TEST_F(DiagramContents, OperatingPointMarkInsideTheRangesOnly)
{
    const COLORREF operating = RGB(0, 0, 128);
    const struct {
        float airflow, pressure;
        int16_t measurement;
        bool points, marked;
    } cases[] = {
        {40, 100, 0, true, true},  {5, 100, 0, true, false}, {40, 400, 0, true, false},
        {40, 100, 1, true, false}, {40, 100, 0, false, false},
    };
    for (const auto& c : cases) {
        dgr_state.curvetype = DPDATA_REFERENCE;
        dpdata.type = DPDATA_REFERENCE;
        dpdata.ref[0] = 40;
        dpdata.ref[1] = 100;
        twoReferencePoints();
        if (!c.points)
            dpdata.npoints = 0;
        dgr_state.lpastep = 0;
        dgr_state.measurement = c.measurement;
        dgr_state.kfactor = 10;
        dgr_state.airflow = c.airflow;
        dgr_state.pressure = c.pressure;
        const DpPicture d;
        std::vector<plgtest::LineDrawn> mark;
        for (const auto& l : d.picture.lines())
            if (l.colour == operating)
                mark.push_back(l);
        SCOPED_TRACE(::testing::Message() << c.airflow << " " << c.pressure << " " << c.measurement << " " << c.points);
        if (!c.marked) {
            EXPECT_TRUE(mark.empty());
            continue;
        }
        const int x = dgr_x_to_page(&dgr_state.axes, c.airflow), y = dgr_y_to_page(&dgr_state.axes, c.pressure);
        ASSERT_EQ(mark.size(), 2u);
        EXPECT_EQ(std::vector<int>({mark[0].x1, mark[0].y1, mark[0].x2, mark[0].y2}), std::vector<int>({230, y, x, y}));
        EXPECT_EQ(std::vector<int>({mark[1].x1, mark[1].y1, mark[1].x2, mark[1].y2}), std::vector<int>({x, 920, x, y}));
    }
}

// Each curve type draws its LpA values from 25 to 40 dB(A): marks on a
// reference curve (10, and 11 sized), lines across damper curves (20, 22
// sized) and across a pressure range's airflow groups (30), red and labelled.
TEST_F(DiagramContents, EveryCurveTypeDrawsItsLpaValues)
{
    const struct {
        int16_t type;
        bool marks;
    } cases[] = {{DPDATA_REFERENCE, true},  {DPDATA_REFERENCE_SIZED, true}, {DPDATA_DAMPER, false},
                 {DPDATA_DAMPER_SIZED, false}, {DPDATA_RANGE, false}};
    for (const auto& c : cases) {
        lpaFrom25To40(c.type);
        dpdata.nrows = 0;
        if (c.marks) {
            dpdata.ref[0] = 40;
            dpdata.ref[1] = 100;
            twoReferencePoints();
        } else if (c.type == DPDATA_RANGE) {
            // Two airflows, each from 20 to 200 Pa.
            const float points[4][3] = {{30, 20, 20}, {30, 200, 60}, {60, 20, 20}, {60, 200, 60}};
            setCurvePoints(points);
        } else {
            threeDamperCurves(20, 60);
        }
        const DpPicture d;
        const auto drawn = texts(d.picture);
        for (const wchar_t* value : {L"25", L"35", L"40"})
            EXPECT_EQ(drawn.count(value), 1u) << c.type;
        EXPECT_EQ(d.redLines() > 0, !c.marks) << c.type;
    }
}

TEST_F(DiagramContents, BadCurvePointsOrASingleDamperCurveLeaveTheSoundValuesOutWithTheirMessage)
{
    // Each bad case shows its message once and draws the rest: the
    // reference line, the damper curves; the sound values left out.
    enum Fault { None, NoAirflow, NoPressure, OneCurve };
    const struct {
        int16_t type;
        Fault fault;
        const wchar_t* message;
    } cases[] = {
        {DPDATA_REFERENCE, None, nullptr},
        {DPDATA_REFERENCE, NoAirflow, L"Erroneus qv value\r\nin qvdplwpoint !"},
        {DPDATA_DAMPER, None, nullptr},
        {DPDATA_DAMPER, NoPressure, L"Erroneus dp value\r\nin qvdplwpoint !"},
        {DPDATA_DAMPER, OneCurve, L"Error creating curve-logic !"},
    };
    for (const auto& c : cases) {
        lpaFrom25To40(c.type);
        if (c.type == DPDATA_REFERENCE) {
            dpdata.ref[0] = 40;
            dpdata.ref[1] = 100;
            dpdata.nrows = 0;
            twoReferencePoints();
        } else {
            threeDamperCurves(20, 60);
            const float rows[3][3] = {{0, 31.62f, 100}, {10, 31.62f, 150}, {20, 31.62f, 200}};
            dpdata.nrows = 3;
            std::memcpy(dpdata.rows, rows, sizeof rows);
        }
        if (c.fault == NoAirflow)
            dpdata.points[1].qv = 0;
        if (c.fault == NoPressure)
            dpdata.points[3].dp = 0;
        if (c.fault == OneCurve)
            dpdata.npoints = 2;
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        const DpPicture d;
        ASSERT_EQ(harness.seen().size(), c.message != nullptr ? 1u : 0u) << c.type << " " << c.fault;
        if (c.message != nullptr) {
            EXPECT_EQ(harness.seen()[0].text, c.message);
        }
        int black = 0;
        for (const auto& l : d.picture.lines())
            black += diagonal(l) && l.width == 4 && l.colour == RGB(0, 0, 0);
        EXPECT_EQ(black, c.type == DPDATA_REFERENCE ? 1 : 3) << c.type << " " << c.fault;
        const auto drawn = texts(d.picture);
        if (c.type == DPDATA_REFERENCE) {
            // The marks' labels (none of them is a grid label).
            for (const wchar_t* mark : {L"25", L"35", L"40"})
                EXPECT_EQ(drawn.count(mark), c.fault == None ? 1u : 0u) << c.fault;
        } else {
            EXPECT_EQ(d.redLines() > 0, c.fault == None) << c.fault;
        }
    }
}

TEST_F(DpDiagram, ThrowEntryDrawsTheThrowScaleOnlyWithPairs)
{
    using ThrowFn = int16_t(WINAPI*)(ombr_methoddatatype*, const float*, int16_t);
    plgtest::LoadedModule module(L"TavDgr.dll");
    auto diagram = module.find<ThrowFn>("_dpl02_diagram@12");
    ASSERT_NE(diagram, nullptr);
    float table[DGR_THROW_PAIRS][2] = {};
    int pairs = 0;
    for (float g = 1; g <= 9; g += 0.5f, ++pairs) {
        table[pairs][0] = 20 + 8 * g;
        table[pairs][1] = g;
    }
    for (int16_t count : {int16_t(0), static_cast<int16_t>(pairs)}) {
        plgtest::RecordedPicture picture;
        auto block = newBlock(0, "MIK-200", picture.dc());
        ASSERT_EQ(diagram(block.get(), &table[0][0], count), 0);
        picture.finish();
        EXPECT_EQ(+block->picwidth, 800);
        EXPECT_EQ(+block->picheight, 800);
        // The metre labels stand 10 units above the throw scale's base line.
        std::set<std::wstring> metres;
        for (const auto& t : picture.texts())
            if (t.text.size() == 1 && t.y < 400 && t.y > 200 && t.x > 200)
                metres.insert(t.text);
        if (count == 0)
            EXPECT_TRUE(metres.empty());
        else
            EXPECT_GE(metres.size(), 3u);
    }

    plgtest::MemoryPicture memory;
    auto block = newBlock(0, "MIK-200", memory.dc());
    ASSERT_EQ(diagram(block.get(), &table[0][0], static_cast<int16_t>(pairs)), 0);
    const tavtest::Image image = memory.image();
    const wchar_t* golden = L"plugins\\tavdgr\\tests\\golden\\throw.png";
    EXPECT_EQ(tavtest::compareWithGolden(image, golden, 24, 0.01), "");
    EXPECT_TRUE(dgrtest::saveBmpForCheck(image, 0, 0, block->picwidth, block->picheight, L"dpl02_throw", golden));
}

} // namespace
