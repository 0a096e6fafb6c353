// The sound power table plug-in: the built module loaded by file name as a
// host loads it, its rows against values worked out here, its damper
// position search, and its tables drawn into an enhanced metafile whose
// text records are read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "lwt_draw.h"
#include "lwt_entry.h"
#include "lwt_model.h"
#include "lwt_rows.h"
#include "lwt_state.h"
#include "env/qa_appenv.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "modal_ui_harness.h"
#include "plg_dpdata.h"
#include "plg_product.h"
#include "plg_ratings.h"
#include "plugin_test_support.h"
#include "tav_test_support.h"
#include "technical_record_names.h"
#include "units/qa_units.h"

namespace {

using plgtest::newBlock;
using plgtest::RecordedPicture;

class SoundPowerTable : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

TEST_F(SoundPowerTable, HostCallsTheEntryOverTheMethodTable)
{
    plgtest::LoadedModule module(L"TavLwt.dll");
    plgtest::EntryFn entry = module.find("_ombr_entry@4");
    ASSERT_NE(entry, nullptr);
    const struct {
        int16_t method;
        const char* code;
        int16_t result;
    } cases[] = {
        {150, "QAF-100", -3}, {200, "QAF-100", -3}, {136, "QAF-100", -1}, {1, "QUR-160", 0},
        {11, "QUO-125", 0},   {1, "NOSUCH-1", -1},  {186, "MIK-200", 0},
    };
    for (const auto& c : cases) {
        RecordedPicture picture;
        auto block = newBlock(c.method, c.code, picture.dc());
        block->editpossible = 1;
        EXPECT_EQ(entry(block.get()), c.result) << c.method << " " << c.code;
        EXPECT_EQ(+block->editpossible, 0);
    }
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    RecordedPicture picture;
    EXPECT_EQ(entry(newBlock(1000, "QAF-100", picture.dc()).get()), -1);
    EXPECT_EQ(entry(newBlock(61, "QAF-100", picture.dc()).get()), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"This method number is not implemented!");
    EXPECT_EQ(harness.seen()[1].text, L"Outdoorgrille under construction");
}

TEST_F(SoundPowerTable, BeamOfAnotherProductsRecordStartsWithBoostOne)
{
    RecordedPicture picture;
    auto block = newBlock(32, "JEN/A-1200", picture.dc());
    std::strcpy(block->params[0].key, "BO");
    std::strcpy(block->params[0].value, "Y");
    block->nparams = 1;
    std::strcpy(block->operatingpoint.code, "JEN/B-600");
    const float adjustment = 40;
    std::memcpy(&block->operatingpoint.aqposition, &adjustment, sizeof adjustment);
    ombr_entry(block.get());
    EXPECT_EQ(block->operatingpoint.code[0], '\0');
    float stored;
    std::memcpy(&stored, &block->operatingpoint.aqposition, sizeof stored);
    EXPECT_EQ(stored, 0.0f);
    EXPECT_EQ(+block->operatingpoint.operatingflag, 1);
    EXPECT_NE(std::strstr(lwt_state.params, "|$C=1"), nullptr) << lwt_state.params;
    EXPECT_EQ(lwt_state.boostwritten, 1);
    // Without BO the product has no boost: no $C.
    block = newBlock(32, "JEN/A-1200", picture.dc());
    ombr_entry(block.get());
    EXPECT_EQ(std::strstr(lwt_state.params, "$C="), nullptr) << lwt_state.params;
}

TEST_F(SoundPowerTable, AReferenceCurveWithABoostSettingAddsLouderRows)
{
    // JEN with BO has boost: $C is written and the rows go on to 50, 60, 70.
    const bool boost[] = {true, false};
    for (bool b : boost) {
        RecordedPicture picture;
        auto block = newBlock(32, "JEN/A-125-2400", picture.dc());
        plgtest::addParams(block.get(), {{"L", "2400"}});
        if (b)
            plgtest::addParams(block.get(), {{"BO", "Y"}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << b;
        EXPECT_EQ(lwt_state.boostwritten, b ? 1 : 0);
        ASSERT_EQ(lwt_state.nrows, b ? 7 : 4) << b;
        const float targets[] = {25, 30, 35, 40, 50, 60, 70};
        for (int i = 0; i < lwt_state.nrows; ++i)
            EXPECT_EQ(lwt_state.rows[i].lpa, targets[i]) << i;
    }
}

TEST_F(SoundPowerTable, ACustomNozzleOfTheBeamsRowAddsItsItemsAndStamp)
{
    RecordedPicture picture;
    auto block = newBlock(32, "JEN/A-1200", picture.dc());
    plgtest::putCustomNozzleRow(block.get(), "JEN/A-1200");
    ombr_entry(block.get());
    EXPECT_NE(std::strstr(lwt_state.params, "|$Q=20.0|$P=85.0|$L=1200"), nullptr) << lwt_state.params;
    EXPECT_STREQ(lwt_state.nozzletext, "Custom nozzle: N12 (CUST-7) / 24 pcs / 4.5 mm");
    // Another product's row adds nothing.
    std::strcpy(block->productcode, "JEN/B-600");
    ombr_entry(block.get());
    EXPECT_EQ(std::strstr(lwt_state.params, "$Q="), nullptr) << lwt_state.params;
    EXPECT_STREQ(lwt_state.nozzletext, "");
}

// The custom nozzle text of a drawn beam table and the note beside it.
struct NozzleTexts {
    plgtest::TextDrawn nozzle, note, stamp;
    size_t stampIndex = 0;
};

NozzleTexts drawBeamWithCustomNozzle()
{
    RecordedPicture picture;
    auto block = newBlock(32, "JEN/A-125-2400", picture.dc());
    plgtest::addParams(block.get(), {{"L", "2400"}});
    plgtest::putCustomNozzleRow(block.get(), "JEN/A-125-2400");
    EXPECT_EQ(ombr_entry(block.get()), 0);
    picture.finish();
    NozzleTexts found;
    const auto& texts = picture.texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].text == L"Custom nozzle: N12 (CUST-7) / 24 pcs / 4.5 mm")
            found.nozzle = texts[i];
        if (texts[i].text == L"JEN")
            found.note = texts[i];
        if (texts[i].text == L"ETO Product") {
            found.stamp = texts[i];
            found.stampIndex = i;
        }
    }
    EXPECT_EQ(found.stamp.y, block->picheight / 2 + 25);
    return found;
}

TEST_F(SoundPowerTable, TheNozzleTextTakesTheDiagramsFontWhenTheCacheHoldsIt)
{
    // Five value columns of 75 from x 12: the middle at 499; R = 40.
    NozzleTexts drawn = drawBeamWithCustomNozzle();
    EXPECT_EQ(drawn.nozzle.x, 12 + 975 / 2);
    EXPECT_EQ(drawn.nozzle.y, 20 + 2 * 40);
    // Without the diagram plug-in's font the text stays in the table's own.
    EXPECT_NE(drawn.note.fontheight, 0);
    EXPECT_EQ(drawn.nozzle.fontheight, drawn.note.fontheight);
    // The mark comes first, turned by -15 degrees, centred at 6.5 columns.
    EXPECT_EQ(drawn.stampIndex, 0u);
    EXPECT_EQ(drawn.stamp.x, 13 * 75 / 2);
    EXPECT_EQ(drawn.stamp.escapement, -150);

    // A font of that name made with another height, so that the record shows
    // which of the two drew the text.
    qafont_check("DPDG_VER", "Arial", "", 30, 0, 0, 0, 0, 0);
    drawn = drawBeamWithCustomNozzle();
    EXPECT_EQ(drawn.nozzle.y, 20 + 2 * 40);
    EXPECT_NE(drawn.nozzle.fontheight, drawn.note.fontheight);
    EXPECT_EQ(drawn.nozzle.fontheight * 20, drawn.note.fontheight * 30);
}

TEST_F(SoundPowerTable, MethodWithoutExhaustMarkBuildsAnMezTable)
{
    RecordedPicture picture;
    ASSERT_EQ(ombr_entry(newBlock(186, "MIK-200", picture.dc()).get()), 0);
    EXPECT_STREQ(lwt_state.family, "MEZ");
    EXPECT_GT(lwt_state.nrows, 0);
}

TEST_F(SoundPowerTable, PressureRangeProductHasSixteenRows)
{
    RecordedPicture picture;
    auto block = newBlock(1, "QUR-160", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    ASSERT_EQ(lwt_state.nrows, 16);
    // 20 to 120 l/s: 20, 20 x 6^0.33, 20 x 6^0.66, 120.
    const double airflows[] = {20, 20 * std::pow(6.0, 0.33), 20 * std::pow(6.0, 0.66), 120};
    const float pressures[] = {100, 250, 500, 750};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(lwt_state.rows[i].airflow, airflows[i / 4], 0.01) << i;
        EXPECT_EQ(lwt_state.rows[i].staticpressure, pressures[i % 4]) << i;
        EXPECT_EQ(lwt_state.rows[i].position, LWT_NO_POSITION);
    }
    picture.finish();
    const int r = 25 + 15;
    for (int m = 0; m < 16; ++m)
        EXPECT_FALSE(picture.textsAt(5 * r + 30 + m * r).empty()) << m;
    EXPECT_TRUE(picture.textsAt(5 * r + 30 + 16 * r).empty());
    EXPECT_EQ(+block->picheight, r * 22);
}

// LpA of the QUO-125 sound at airflow q, interpolated here in the logarithm
// of the airflow between its points at 15, 30 and 50 l/s.
double quoLpa(double q)
{
    const double qs[] = {15, 30, 50};
    const double bands[3][8] = {{20, 19, 18, 17, 15, 12, 8, 4},
                                {32, 31, 30, 29, 27, 24, 20, 15},
                                {42, 41, 40, 39, 37, 34, 30, 25}};
    const int i = q < 30 ? 0 : 1;
    const double t = std::log10(q / qs[i]) / std::log10(qs[i + 1] / qs[i]);
    const double weights[] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double energy = 0;
    for (int b = 0; b < 8; ++b) {
        const double level = std::fmin(99, std::fmax(3, bands[i][b] + t * (bands[i + 1][b] - bands[i][b])));
        energy += std::pow(10.0, (level + weights[b] - unit_active_room_attenuation()) / 10);
    }
    return 10 * std::log10(energy);
}

TEST_F(SoundPowerTable, ReferenceCurveRowsStepThroughRoundLpaValues)
{
    RecordedPicture picture;
    ASSERT_EQ(ombr_entry(newBlock(11, "QUO-125", picture.dc()).get()), 0);
    ASSERT_GE(lwt_state.nrows, 1);
    ASSERT_LE(lwt_state.nrows, 4);
    for (int i = 0; i < lwt_state.nrows; ++i) {
        const lwt_rowtype& row = lwt_state.rows[i];
        EXPECT_EQ(row.lpa, 25.0f + 5 * i);
        EXPECT_NEAR(row.staticpressure, 40.0 * (row.airflow / 30) * (row.airflow / 30), 0.01);
        EXPECT_NEAR(quoLpa(row.airflow), row.lpa, 0.15) << i;
    }
}

// A damper-table fixture of the test's own.
std::unique_ptr<qpca_flowdatatype> damperRecord(std::initializer_list<std::array<float, 3>> points)
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->conntype = DPDATA_DAMPER;
    fd->dpexponent = 2;
    fd->duct = {DPDATA_DAMPER, 0, 0, 5, 200, 5, 900};
    const float rows[3][3] = {{0, 50, 320}, {50, 50, 80}, {100, 50, 20}};
    std::memcpy(fd->dampertable, rows, sizeof rows);
    fd->ndamper = 3;
    for (const auto& p : points) {
        qpca_qvdplwpointtype pt = {p[0], p[1], {}};
        for (int b = 0; b < QPCA_BANDS; ++b)
            pt.lw[b] = p[2];
        fd->points[fd->npoints++] = pt;
    }
    return fd;
}

TEST_F(SoundPowerTable, OnePointCurvesStopBeforeAnyRow)
{
    auto fd = damperRecord({{20, 300, 40}, {30, 200, 45}, {40, 100, 50}});
    std::memset(&lwt_state, 0, sizeof lwt_state);
    lwtdp_load(fd.get());
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(lwt_table_rows(), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Only 1 point in curve 20/300");
}

TEST_F(SoundPowerTable, ABadCurvePointStopsTheRowsWithItsMessage)
{
    const struct {
        float q, p;
        const wchar_t* message;
    } cases[] = {{0, 100, L"Erroneus qv value\r\nin qvdplwpoint !"}, {40, 0, L"Erroneus dp value\r\nin qvdplwpoint !"}};
    for (const auto& c : cases) {
        auto fd = damperRecord({{20, 30, 40}, {60, 300, 60}, {c.q, c.p, 50}});
        std::memset(&lwt_state, 0, sizeof lwt_state);
        lwtdp_load(fd.get());
        ASSERT_FALSE(dpdata.notloaded);
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(lwt_table_rows(), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, c.message);
    }
}

TEST_F(SoundPowerTable, LongAttributeListsStopAtFiftyRows)
{
    auto fd = damperRecord({{20, 30, 40}, {60, 300, 60}, {20, 10, 30}, {60, 100, 50}});
    std::memset(&lwt_state, 0, sizeof lwt_state);
    lwtdp_load(fd.get());
    for (int i = 0; i < 10; ++i) {
        lwt_state.airflows[i] = 10.0f + i;
        lwt_state.pressures[i] = 20.0f + 10 * i;
    }
    lwt_state.nairflows = lwt_state.npressures = 10;
    EXPECT_EQ(lwt_table_rows(), LWT_MAX_ROWS);
    EXPECT_EQ(lwt_state.rows[49].airflow, 14.0f);
    EXPECT_EQ(lwt_state.rows[49].staticpressure, 110.0f);
}

TEST_F(SoundPowerTable, DamperPositionAtAnOperatingPoint)
{
    auto fd = damperRecord({{20, 30, 40}, {60, 300, 60}});
    lwtdp_load(fd.get());
    const struct {
        float q, p;
        int16_t result;
        float position;
    } cases[] = {
        {50, 20, 0, 100}, {50, 80, 0, 50},    {50, 40, 0, 75}, {50, 160, 0, 25}, {50, 320, 0, 0},
        {50, 500, 1, 0},  {50, 10, -1, 100},  {0, 40, -4, 0},  {50, -1, -4, 0},
    };
    for (const auto& c : cases) {
        float position = -1;
        EXPECT_EQ(lwtdp_position_at(c.q, c.p, &position), c.result) << c.q << "/" << c.p;
        EXPECT_NEAR(position, c.position, 1e-3f) << c.q << "/" << c.p;
    }
    // One row: its own position near its curve.
    fd->ndamper = 1;
    lwtdp_load(fd.get());
    float position = -1;
    EXPECT_EQ(lwtdp_position_at(50, 321, &position), 0);
    EXPECT_EQ(position, 0.0f);
}

TEST_F(SoundPowerTable, PositionsAreWrittenOnceAndSilentBandsLeftEmpty)
{
    std::memset(&lwt_state, 0, sizeof lwt_state);
    RecordedPicture picture;
    lwt_state.dc = picture.dc();
    ombr_entry(newBlock(1, "QUR-160", nullptr).get()); // makes the fonts and pens
    std::memset(&lwt_state, 0, sizeof lwt_state);
    lwt_state.dc = picture.dc();
    lwt_state.show8k = true;
    std::strcpy(lwt_state.title, "Fixture");
    const float positions[] = {20, 20, 35, 35};
    for (int i = 0; i < 4; ++i) {
        lwt_rowtype& row = lwt_state.rows[lwt_state.nrows++];
        row.airflow = 10.0f * (i + 1);
        row.staticpressure = 50;
        row.shownpressure = 50;
        row.lpa = 25;
        row.position = positions[i];
        for (float& l : row.lw)
            l = 40;
    }
    lwt_draw_table();
    picture.finish();
    int twenty = 0, thirtyfive = 0, forties = 0;
    for (const auto& t : picture.texts()) {
        twenty += t.text == L"20.0";
        thirtyfive += t.text == L"35.0";
        forties += t.text == L"40";
    }
    EXPECT_EQ(twenty, 1);
    EXPECT_EQ(thirtyfive, 1);
    // 7 bands of 4 rows: no 63 Hz column.
    EXPECT_EQ(forties, 28);
}

// The text drawn at a point of the picture, or an empty one.
std::wstring textAtPoint(const RecordedPicture& picture, int x, int y)
{
    for (const auto& t : picture.texts())
        if (t.x == x && t.y == y)
            return t.text;
    return L"";
}

// Rows of a velocity flow data: the values are outlet velocities in m/s.
void velocityFixtureRows()
{
    std::memset(&lwt_state, 0, sizeof lwt_state);
    lwt_state.velocity = true;
    lwt_state.conversion = 1;
    lwt_state.pressurekind = 1;
    std::strcpy(lwt_state.title, "Velocity fixture");
    const float velocities[] = {1.5f, 2.25f, 3.0f};
    for (float v : velocities) {
        lwt_rowtype& row = lwt_state.rows[lwt_state.nrows++];
        row.airflow = v;
        row.staticpressure = 20;
        row.shownpressure = lwt_shown_pressure(v, 20);
        row.lpa = 30;
        row.position = LWT_NO_POSITION;
        for (float& l : row.lw)
            l = 40;
    }
}

TEST_F(SoundPowerTable, AVelocityFlowDataShowsTheOutletVelocity)
{
    RecordedPicture fonts;
    ombr_entry(newBlock(1, "QUR-160", fonts.dc()).get()); // makes the fonts and pens
    velocityFixtureRows();
    // 20 Pa + 0.6 v^2 with v the value itself, though the outlet area is 0.
    EXPECT_NEAR(lwt_state.rows[1].shownpressure, 20 + 0.6 * 2.25 * 2.25, 1e-4);
    lwt_state.pressurekind = -1;
    EXPECT_NEAR(lwt_shown_pressure(3, 20), 20 - 0.6 * 9, 1e-4);
    lwt_state.velocity = false;
    EXPECT_EQ(lwt_shown_pressure(3, 20), 20.0f);
    lwt_state.outletarea = 0.01f; // 30 l/s is 3 m/s
    EXPECT_NEAR(lwt_shown_pressure(30, 20), 20 - 0.6 * 9, 1e-4);

    const int r = 25 + 15, c = (25 * 6 / 10) * 5, x = (1000 - 13 * c) / 2;
    // 1.5 m/s is 295.3 ft/min.
    const struct {
        const char* system;
        const wchar_t* rows[3];
    } cases[] = {{"SI", {L"1.50", L"2.25", L"3.00"}}, {"US", {L" 295", L" 443", L" 591"}}};
    for (const auto& u : cases) {
        unit_set_system(u.system);
        velocityFixtureRows();
        RecordedPicture picture;
        lwt_state.dc = picture.dc();
        lwt_draw_table();
        picture.finish();
        EXPECT_EQ(textAtPoint(picture, x + c / 2, 3 * r + 30), L"v") << u.system;
        // The unit is a label, drawn in pieces.
        std::wstring unit;
        for (const auto& t : picture.textsAt(4 * r + 30))
            if (t.x >= x && t.x < x + c)
                unit += t.text;
        EXPECT_EQ(unit, L"m/s") << u.system;
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(textAtPoint(picture, x + 20, 5 * r + 30 + m * r), u.rows[m]) << u.system << " " << m;
    }
    unit_set_system("SI");
}

// LpA of a spectrum worked here from the IEC 61672-1 octave A-weights and
// the unit system's room attenuation.
double aWeightedLpa(const double bands[8])
{
    const double weights[] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double energy = 0;
    for (int b = 0; b < 8; ++b)
        energy += std::pow(10.0, (bands[b] + weights[b] - unit_active_room_attenuation()) / 10);
    return 10 * std::log10(energy);
}

TEST_F(SoundPowerTable, AVelocityDamperProductStepsItsCurvesInMetresPerSecond)
{
    RecordedPicture picture;
    auto block = newBlock(1, "KEZ-100", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_TRUE(lwt_state.velocity);
    // KEZ's three curves (dp / v^2 = 20, 5, 1.25 at the closed percents 100,
    // 50, 0), each a flat spectrum rising in the logarithm of the velocity
    // between its two points; every curve reaches each target 25 to 40.
    const struct {
        double coefficient, position, v1, v2, l1, l2;
    } curves[] = {{20, 100, 1, 4, 20, 45}, {5, 50, 1, 4, 16, 41}, {1.25, 0, 1, 5, 12, 40}};
    ASSERT_EQ(lwt_state.nrows, 12);
    const double flat[8] = {};
    const double weighting = aWeightedLpa(flat); // LpA of 0 dB in every band
    for (int i = 0; i < 12; ++i) {
        const auto& c = curves[i / 4];
        const lwt_rowtype& row = lwt_state.rows[i];
        const double target = 25 + 5 * (i % 4);
        // The level of the flat spectrum at the row's velocity, and its LpA.
        const double level = c.l1 + (c.l2 - c.l1) * std::log10(row.airflow / c.v1) / std::log10(c.v2 / c.v1);
        EXPECT_EQ(row.lpa, target) << i;
        EXPECT_NEAR(level + weighting, target, 0.15) << i;
        EXPECT_NEAR(row.staticpressure, c.coefficient * row.airflow * row.airflow, 1e-3 * row.staticpressure) << i;
        EXPECT_NEAR(row.shownpressure, row.staticpressure + 0.6 * row.airflow * row.airflow, 1e-3) << i;
        EXPECT_NEAR(row.position, c.position, 0.01) << i;
    }
    picture.finish();
    const int r = 25 + 15, c = (25 * 6 / 10) * 5, x = (1000 - 13 * c) / 2;
    // The "a" column comes first; each position is written once, at its first row.
    const wchar_t* positions[] = {L"100.0", L"50.0", L"0.0"};
    for (int k = 0; k < 3; ++k) {
        const int y = 5 * r + 30 + 4 * k * r;
        EXPECT_EQ(textAtPoint(picture, x + c / 2, y), positions[k]);
        char velocity[16];
        std::snprintf(velocity, sizeof velocity, "%4.2f", lwt_state.rows[4 * k].airflow);
        EXPECT_EQ(textAtPoint(picture, x + c + 20, y), std::wstring(velocity, velocity + std::strlen(velocity))) << k;
        EXPECT_EQ(textAtPoint(picture, x + c / 2, y + r), L"");
    }
    EXPECT_EQ(textAtPoint(picture, x + c + c / 2, 3 * r + 30), L"v");
}

TEST_F(SoundPowerTable, AReferenceCurveWithoutDuctKeepsItsStatedSoundAndShowsVelocities)
{
    // KEQ-200 (duct type 11): the table takes the sound as stored, without
    // the diagram's duct-size step, at outlet velocities with dp = 2 v^2
    // (shown as 2 v^2 + 0.6 v^2); not measured at 63 Hz.
    RecordedPicture picture;
    auto block = newBlock(1, "KEQ-200", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(dpdata.type, DPDATA_REFERENCE_SIZED);
    EXPECT_TRUE(lwt_state.velocity);
    const double vs[] = {1, 3, 6};
    const double stored[3][8] = {{0, 34, 33, 32, 30, 27, 23, 20},
                                 {0, 49, 48, 47, 45, 42, 38, 35},
                                 {0, 64, 63, 62, 60, 57, 53, 50}};
    ASSERT_EQ(dpdata.npoints, 3);
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(dpdata.points[i].lw[b], stored[i][b]) << i << " " << b;
    ASSERT_EQ(lwt_state.nrows, 4);
    for (int i = 0; i < lwt_state.nrows; ++i) {
        const lwt_rowtype& row = lwt_state.rows[i];
        EXPECT_EQ(row.lpa, 25.0f + 5 * i);
        EXPECT_NEAR(row.staticpressure, 2 * row.airflow * row.airflow, 1e-3 * row.staticpressure) << i;
        EXPECT_NEAR(row.shownpressure, 2.6 * row.airflow * row.airflow, 1e-3 * row.shownpressure) << i;
        // The stored bands in the logarithm of the velocity between the two
        // points around it (the lower two below 3 m/s).
        const int k = row.airflow < 3 ? 0 : 1;
        const double t = std::log10(row.airflow / vs[k]) / std::log10(vs[k + 1] / vs[k]);
        double bands[8];
        for (int b = 0; b < 8; ++b)
            bands[b] = std::fmin(99, std::fmax(3, stored[k][b] + t * (stored[k + 1][b] - stored[k][b])));
        EXPECT_NEAR(aWeightedLpa(bands), row.lpa, 0.15) << i;
    }
    picture.finish();
    const int r = 25 + 15, c = (25 * 6 / 10) * 5, x = (1000 - 13 * c) / 2;
    EXPECT_EQ(textAtPoint(picture, x + c / 2, 3 * r + 30), L"v");
    char velocity[16];
    std::snprintf(velocity, sizeof velocity, "%4.2f", lwt_state.rows[0].airflow);
    EXPECT_EQ(textAtPoint(picture, x + 20, 5 * r + 30), std::wstring(velocity, velocity + std::strlen(velocity)));
    // Its first point's 63 Hz is 0 dB: that column stays empty in every row,
    // the 8 kHz one is written. The bands start after five value columns.
    EXPECT_FALSE(lwt_state.show63);
    EXPECT_TRUE(lwt_state.show8k);
    const int bands = x + 5 * c;
    for (int m = 0; m < lwt_state.nrows; ++m) {
        const int y = 5 * r + 30 + m * r;
        EXPECT_EQ(textAtPoint(picture, bands + 20, y), L"") << m;
        char level[16];
        std::snprintf(level, sizeof level, "%2.0f", lwt_state.rows[m].lw[7]);
        EXPECT_EQ(textAtPoint(picture, bands + 7 * c + 20, y), std::wstring(level, level + std::strlen(level))) << m;
    }
}

TEST_F(SoundPowerTable, AFlowLimiterWithoutPressureDataDrawsNoRows)
{
    // QAF's duct type 12 has no pressure, so no sound and no row: nothing is
    // drawn and the picture stays 0 by 0.
    RecordedPicture picture;
    auto block = newBlock(20, "QAF-100", picture.dc());
    block->picwidth = 5;
    block->picheight = 5;
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(dpdata.type, DPDATA_NO_PRESSURE);
    EXPECT_EQ(lwt_state.nrows, 0);
    EXPECT_EQ(+block->picwidth, 0);
    EXPECT_EQ(+block->picheight, 0);
    picture.finish();
    EXPECT_TRUE(picture.texts().empty());
    float lw[8];
    EXPECT_EQ(lwtdp_lw(60, 50, lw), -11);
}

TEST_F(SoundPowerTable, LongAttributeListsOfTheProductStopAtFiftyRows)
{
    RecordedPicture picture;
    ASSERT_EQ(ombr_entry(newBlock(1, "KEL-160", picture.dc()).get()), 0);
    EXPECT_FALSE(lwt_state.velocity);
    // 12 airflows of 1304 times 5 pressures of 1305: the first ten airflows.
    ASSERT_EQ(lwt_state.nrows, LWT_MAX_ROWS);
    const float pressures[] = {50, 100, 200, 300, 400};
    for (int i = 0; i < LWT_MAX_ROWS; ++i) {
        EXPECT_EQ(lwt_state.rows[i].airflow, 10.0f * (i / 5 + 1)) << i;
        EXPECT_EQ(lwt_state.rows[i].staticpressure, pressures[i % 5]) << i;
    }
    // At 10 l/s the first point's bands; at 100 l/s in the logarithm of the
    // airflow between the points the choice rule keeps when visiting 10, 50
    // and 120 l/s: 10 and 50 first, then 120 replaces 50 as 100 lies above
    // it, and 10 stays.
    const double first[8] = {20, 19, 18, 17, 15, 12, 8, 4};
    const double b[8] = {55, 54, 53, 52, 50, 47, 43, 38};
    const double* a = first;
    const double t = std::log10(100.0 / 10) / std::log10(120.0 / 10);
    double between[8];
    for (int k = 0; k < 8; ++k)
        between[k] = a[k] + t * (b[k] - a[k]);
    EXPECT_NEAR(lwt_state.rows[0].lpa, aWeightedLpa(first), 0.01);
    EXPECT_NEAR(lwt_state.rows[49].lpa, aWeightedLpa(between), 0.01);
}

TEST_F(SoundPowerTable, RadiatedSoundOfAPerAreaDamper)
{
    RecordedPicture picture;
    auto block = newBlock(136, "KEW-400-200", picture.dc());
    plgtest::addParams(block.get(), {{"W", "400"}, {"H", "200"}});
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(lwt_state.radiated, 1);
    // Per square metre of opening becomes the 0.08 m2 of the product: no velocity.
    EXPECT_FALSE(lwt_state.velocity);
    EXPECT_GT(lwt_state.nrows, 0);
}

TEST_F(SoundPowerTable, AGrilleNamesTheSideOfItsFlowDataVariant)
{
    // VEQ's supply data (variant 1) and exhaust data (variant 2).
    const struct {
        int16_t method;
        const char* side;
        int16_t pressurekind;
    } cases[] = {{160, "Supply", 1}, {170, "Exhaust", -1}};
    for (const auto& c : cases) {
        RecordedPicture picture;
        auto block = newBlock(c.method, "VEQ-400-150", picture.dc());
        plgtest::addParams(block.get(), {{"L", "400"}, {"H", "150"}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.method;
        EXPECT_STREQ(lwt_state.family, "WUN");
        EXPECT_STREQ(lwt_state.sidetext, c.side) << c.method;
        EXPECT_EQ(lwt_state.pressurekind, c.pressurekind) << c.method;
        EXPECT_GT(lwt_state.nrows, 0) << c.method;
    }
}

// In Finnish a grille's supply table reads the side text "Tulo" (language
// text 20070), records every text as it is handed to drawing
// (TAV_SHOWN_TEXTS) and looks as checked: no text over its neighbour.
TEST_F(SoundPowerTable, TheFinnishTableDrawsAndRecordsItsFinnishTexts)
{
    const plgtest::FinnishShownTexts finnish;
    ASSERT_TRUE(finnish.opened());
    RecordedPicture picture;
    auto block = newBlock(160, "VEQ-400-150", picture.dc());
    plgtest::addParams(block.get(), {{"L", "400"}, {"H", "150"}});
    ASSERT_EQ(ombr_entry(block.get()), 0);
    picture.finish();
    EXPECT_STREQ(lwt_state.sidetext, "Tulo");
    const std::string recorded = finnish.recorded();
    for (const std::string& text : {std::string(lwt_state.sidetext), std::string(lwt_state.title),
                                    std::string("@dp@bst"), std::string("8000")})
        EXPECT_NE(recorded.find("drawn\t" + text + "\n"), std::string::npos) << text << " in\n" << recorded;
    EXPECT_EQ(recorded.find("Supply"), std::string::npos) << recorded;
    for (const std::string& name : tavtest::technicalRecordNames())
        EXPECT_EQ(recorded.find("drawn\t" + name + "\n"), std::string::npos) << "the record's English name " << name;
    EXPECT_EQ(tavtest::compareWithGolden(picture.render(block->picwidth, block->picheight),
                                         L"plugins\\tavlwt\\tests\\golden\\grille_fi.png", 24, 0.01),
              "");
}

// The title is the flow data's name, which the technical data give in
// English (or a grille's made from its code); in another language the
// product code with the flow kind's text in that language, or the code
// alone when the kind has none: no Finnish table records an English name.
TEST_F(SoundPowerTable, TheTitleIsTheRecordsNameInEnglishAndTheCodeWithItsKindOtherwise)
{
    const struct {
        bool finnish;
        int16_t method;
        const char* code;
        const char* title;
    } cases[] = {
        {false, 1, "MIK-200", "MIK mixing diffuser"}, {true, 1, "MIK-200", "MIK-200 Tulo"},
        {false, 1, "KEL-160", "KEL measuring unit"},  {true, 1, "KEL-160", "KEL-160 Tulo"},
        {false, 160, "VEQ-400-150", "VEQ-400-150"},  {true, 170, "VEQ-400-150", "VEQ-400-150 Poisto"},
        {false, 20, "QAF-100", "QAF flow limiter"},   {true, 20, "QAF-100", "QAF-100"},
    };
    const std::set<std::string> names = tavtest::technicalRecordNames();
    ASSERT_TRUE(names.count("MIK mixing diffuser"));
    for (const auto& c : cases) {
        std::unique_ptr<plgtest::FinnishShownTexts> finnish;
        if (c.finnish)
            finnish = std::make_unique<plgtest::FinnishShownTexts>();
        RecordedPicture picture;
        auto block = newBlock(c.method, c.code, picture.dc());
        plgtest::addParams(block.get(), {{"L", "400"}, {"H", "150"}});
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.code;
        EXPECT_STREQ(lwt_state.title, c.title) << c.method << " " << c.code << (c.finnish ? " in Finnish" : "");
        const std::string recorded = finnish ? finnish->recorded() : "";
        for (const std::string& name : names)
            EXPECT_EQ(recorded.find("drawn\t" + name + "\n"), std::string::npos) << c.code << ": " << name;
    }
}

// The longest titles stay inside the title frame: the longest record name
// in English; in Finnish the longest codes with the exhaust kind "Poisto",
// shown smaller rather than over the frame (looked at once: golden).
TEST_F(SoundPowerTable, TheLongestTitlesStayInsideTheTitleFrame)
{
    const std::string name = plgtest::longestRecordName();
    for (const bool finnish : {false, true}) {
        std::unique_ptr<plgtest::FinnishShownTexts> language;
        if (finnish)
            language = std::make_unique<plgtest::FinnishShownTexts>();
        RecordedPicture loaded;
        auto block = newBlock(170, "VEQ-400-150", loaded.dc());
        plgtest::addParams(block.get(), {{"L", "400"}, {"H", "150"}});
        ASSERT_EQ(ombr_entry(block.get()), 0);
        for (const char* code : plgtest::kLongTableCodes) {
            plg_table_title(lwt_state.title, sizeof lwt_state.title, name.c_str(), code, lwt_state.family, 1);
            const std::string title = lwt_state.title;
            ASSERT_EQ(title, finnish ? std::string(code) + " Poisto" : name);
            RecordedPicture picture;
            lwt_state.dc = picture.dc();
            lwt_draw_table();
            picture.finish();
            EXPECT_EQ(plgtest::centredTextOverrun(picture, std::wstring(title.begin(), title.end()), 50), 0) << title;
            if (finnish && code == plgtest::kLongTableCodes[1])
                EXPECT_EQ(tavtest::compareWithGolden(picture.render(block->picwidth, block->picheight),
                                                     L"plugins\\tavlwt\\tests\\golden\\long_title_fi.png", 24, 0.01),
                          "");
        }
    }
}

// The cell a point of the header row lies in, from the vertical lines drawn
// across that row: the nearest line at or left of x and the nearest right.
std::pair<int, int> cellAround(const RecordedPicture& picture, int x, int y)
{
    int left = -100000, right = 100000;
    for (const auto& l : picture.lines()) {
        if (l.x1 != l.x2 || std::min(l.y1, l.y2) > y || std::max(l.y1, l.y2) < y)
            continue;
        if (l.x1 <= x)
            left = std::max(left, l.x1);
        else
            right = std::min(right, l.x1);
    }
    return {left, right};
}

// With the "a" column the band cells are narrower: "1000" to "8000" and the
// units' "dB(A)" must still stand inside their cells' lines.
TEST_F(SoundPowerTable, HeaderTextsStayInsideTheirCells)
{
    RecordedPicture picture;
    auto block = newBlock(1, "MIK-200", picture.dc());
    ASSERT_EQ(ombr_entry(block.get()), 0);
    picture.finish();
    const int f = qafont_Hmm10("LWTA_TBT"), y = 4 * (f + 15) + 30;
    auto inside = [&](int x, int end, const std::wstring& what) {
        const auto cell = cellAround(picture, x, y + 2);
        EXPECT_GE(x, cell.first) << std::string(what.begin(), what.end());
        EXPECT_LE(end, cell.second) << std::string(what.begin(), what.end());
    };
    int bands = 0;
    for (const auto& t : picture.textsAt(y)) {
        const std::wstring& s = t.text;
        if (s == L"63" || s == L"125" || s == L"250" || s == L"500" || s == L"1000" || s == L"2000" ||
            s == L"4000" || s == L"8000") {
            ++bands;
            inside(t.x, t.x + qafont_cxpix_arial_wc(s.c_str(), static_cast<int16_t>(f)), s);
        }
    }
    EXPECT_EQ(bands, 8);
    // "dB(A)" is drawn character by character as a label.
    const auto& texts = picture.texts();
    bool found = false;
    for (size_t i = 0; i + 4 < texts.size() && !found; ++i) {
        if (texts[i].text != L"d" || texts[i + 1].text != L"B" || texts[i + 4].text != L")" || texts[i].y != y)
            continue;
        found = true;
        inside(texts[i].x, texts[i + 4].x + qafont_cxpix_arial_wc(L")", static_cast<int16_t>(f)), L"dB(A)");
    }
    EXPECT_TRUE(found);
}

TEST_F(SoundPowerTable, PicturesLookAsChecked)
{
    const struct {
        int16_t method;
        const char* code;
        const wchar_t* golden;
    } cases[] = {
        {1, "QUR-160", L"plugins\\tavlwt\\tests\\golden\\range.png"},
        {1, "MIK-200", L"plugins\\tavlwt\\tests\\golden\\damper.png"},
        {1, "KEZ-100", L"plugins\\tavlwt\\tests\\golden\\velocity.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plgtest::tableDiffersFromGolden(ombr_entry, c.method, c.code, c.golden), "") << c.code;
}

TEST_F(SoundPowerTable, MissingOrDamagedTechnicalDatabaseGivesMinusOne)
{
    for (bool damaged : {false, true}) {
        {
            plgtest::OwnTechnicalDatabase own(damaged ? plgtest::TechnicalDatabase::Damaged
                                                    : plgtest::TechnicalDatabase::Missing);
            tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
            RecordedPicture picture;
            auto block = newBlock(1, "QUR-160", picture.dc());
            EXPECT_EQ(ombr_entry(block.get()), -1) << damaged;
            EXPECT_EQ(+block->picwidth, 0);
            picture.finish();
            EXPECT_TRUE(picture.texts().empty()) << damaged;
            if (!damaged) {
                ASSERT_EQ(harness.seen().size(), 1u);
                EXPECT_EQ(harness.seen()[0].text, L"Cannot find TAVQTD.DDQ!");
            }
        }
        RecordedPicture picture;
        EXPECT_EQ(ombr_entry(newBlock(1, "QUR-160", picture.dc()).get()), 0) << damaged;
    }
}

TEST_F(SoundPowerTable, APlenumBlowingTheOtherWayIsRefused)
{
    // The NUK plenum supplies: under the exhaust valve QUO the two differ,
    // under the supply diffuser MIJ they are one device.
    const struct {
        int16_t method;
        const char* code;
        int16_t result;
    } cases[] = {{11, "QUO-125", -19998}, {1, "MIJ/A-125-600", 0}};
    for (const auto& c : cases) {
        RecordedPicture picture;
        auto block = newBlock(c.method, c.code, picture.dc());
        plgtest::putPlenum(block.get(), "NUK-125-600");
        EXPECT_EQ(ombr_entry(block.get()), c.result) << c.code;
        EXPECT_EQ(lwt_state.nrows > 0, c.result == 0) << c.code;
    }
}

TEST_F(SoundPowerTable, ARecordWithAClosedAirflowRangeGivesAnEmptyTable)
{
    // KEX's airflow minimum equals its maximum: the message, and a table of
    // no rows, drawn as nothing.
    plgtest::OwnTechnicalDatabase own(L"plugins\\tests_common\\data\\closed_range.txt");
    ASSERT_TRUE(own.built()) << own.buildOutput();
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    RecordedPicture picture;
    auto block = newBlock(1, "KEX-100", picture.dc());
    EXPECT_EQ(ombr_entry(block.get()), 0);
    EXPECT_TRUE(dpdata.notloaded);
    EXPECT_EQ(lwt_state.nrows, 0);
    EXPECT_EQ(+block->picwidth, 0);
    EXPECT_EQ(+block->picheight, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Erroneous min-max values in\r\nAirDeviceDimData !");
    picture.finish();
    EXPECT_TRUE(picture.texts().empty());
}

TEST_F(SoundPowerTable, NoPictureGivesMinusOne)
{
    auto block = newBlock(1, "QUR-160", nullptr);
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_EQ(+block->picwidth, 0);
}

} // namespace
