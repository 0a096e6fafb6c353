// The radiant panel's pages drawn by the method entry for designs of the
// sample panels: the data page with its worked water side and the page of
// its water connections, read back from enhanced metafiles.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "entry/dsg_entry.h"
#include "gwext/gwrandom.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace engview_panel_test {

std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

DWORD noTicks()
{
    return 0;
}

// The sample product catalogue, open while the object lives: the panel
// with air reads its family's configuration from it.
class SampleCatalogue {
public:
    SampleCatalogue()
    {
        const std::string dictionary = narrowText(tavtest::binPath() + L"\\data\\TAVQPC.DDQ");
        const std::string data = narrowText(tavtest::binPath() + L"\\data\\TAVQPC.DUV");
        handle_ = duv_open_database(dictionary.c_str(), data.c_str());
    }
    ~SampleCatalogue()
    {
        if (handle_ >= 0)
            duv_close();
    }
    SampleCatalogue(const SampleCatalogue&) = delete;
    SampleCatalogue& operator=(const SampleCatalogue&) = delete;
    bool ok() const { return handle_ >= 0; }

private:
    short handle_ = -1;
};

// A design of the panel with the room's heat gain of 800 W, its data page
// drawn into `data` and, when its panels carry water, the water connection
// page into `water`.
struct PanelDesign {
    const char* code;
    const char* params;
    float length, width;
};

const PanelDesign kMuq = {"MUQ/S-600-2400", "W=600|L=2400|TY=AC", 6.0f, 4.0f};

// The panel row's cooling air as a user gave it: supply and exhaust airflow
// of all panels, the supply air at 16 degC, computed from the airflow.
void setSupplyAir(dsg_panelrowtype& row, float supply, float exhaust)
{
    row.coolflag1 = 1;
    row.pq1 = supply;
    row.pr1 = exhaust;
    row.pt1 = 16.0f;
    row.pas = 0;
    row.pat = 0;
}

// The room's layout of a design made two panels in a row along the room.
void twoPanels(dsg_layouttype& layout)
{
    layout.inr = 1;
    layout.inc = 2;
}

// The text on the row of a label, right of it within its column.
const engviewtest::EmfText* valueOf(engviewtest::EmfRecorder& emf, const std::wstring& label)
{
    const engviewtest::EmfText* at = emf.find(label);
    if (!at)
        return nullptr;
    const int columnEnd = at->x < 750 ? 750 : 1500;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.y == at->y && t.x > at->x && t.x < columnEnd)
            return &t;
    return nullptr;
}

// The value of the shortest-throw row: the text right of the label "L"
// (its index "d" is drawn apart) in the right label column; null without
// the row.
const engviewtest::EmfText* shortestThrow(engviewtest::EmfRecorder& emf)
{
    for (const engviewtest::EmfText& label : emf.texts()) {
        if (label.text != L"L" || label.x < 750 || label.x > 800)
            continue;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == label.y && t.x > 1000 && t.x < 1500)
                return &t;
    }
    return nullptr;
}

// The per-area row of the panel capacity: the text that starts with
// "panel " (the effective-area label holds the word too).
const engviewtest::EmfText* panelPerArea(engviewtest::EmfRecorder& emf)
{
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.text.compare(0, 6, L"panel ") == 0)
            return &t;
    return nullptr;
}

class EngviewPanelPages : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        // Device symbols from the data folder, jets from a fixed place of
        // their table.
        qa_set_offline(1);
        gwrandom_restart(noTicks);
        catalogue_.emplace();
        ASSERT_TRUE(catalogue_->ok());
    }
    void TearDown() override
    {
        catalogue_.reset();
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    // The design by `method` (119: cooling), `more` changing the block
    // after the room's heat gain and the water page are set.
    int16_t design(const PanelDesign& d, HDC data, HDC water,
                   const std::function<void(ombr_methoddatatype&)>& more = {}, int16_t method = 119)
    {
        return designRoom(data, method, d.code, d.params, d.length, d.width, [water, &more](ombr_methoddatatype& b) {
            b.room.rpc = 800.0f;
            b.dc[1] = water;
            if (more)
                more(b);
        });
    }
    void expectValue(engviewtest::EmfRecorder& emf, const std::wstring& label, const std::wstring& value)
    {
        const engviewtest::EmfText* v = valueOf(emf, label);
        ASSERT_NE(v, nullptr) << narrowText(label);
        EXPECT_EQ(v->text, value) << narrowText(label);
    }
    // The page saved beside the tests and held against its golden file.
    void expectPicture(const engviewtest::PageCanvas& canvas, const wchar_t* name)
    {
        const tavtest::Image image = engviewtest::pageImage(canvas);
        tavtest::savePng(image, tavtest::binPath() + L"\\" + name);
        EXPECT_EQ(tavtest::compareWithGolden(image, std::wstring(L"design/engview/pictures/tests/data/") + name, 48,
                                             0.003),
                  "");
    }

private:
    std::optional<SampleCatalogue> catalogue_;
};

// One supply panel MUQ with its slot in the office, designed without its
// dialog: the water side is worked out for the product's default water,
// 15 degC in and 17 degC out, within its flow range of 0.004 to 0.1 kg/s.
// data/muq_water_side.py works it from the panel data alone: the exposed
// panel's curves give 136.5 W at 24 degC, which 2 K of water carry in about
// 136.5 / (4187 x 2) = 0.0163 kg/s; the panel field's halvings stop at
// 0.0164 kg/s (outlet 16.99 degC). Its 11 m of 10 mm pipe (the product's
// pipe length and panel value) pass that flow at 0.21 m/s, Re = 1816,
// laminar: the friction factor 67 / Re = 0.037 gives 80 Pa a metre,
// 883 Pa over the pipe. Per area: 136.5 W on the panel's 2.4 x 0.6 =
// 1.44 m2 are 95 W/m2, on the 24 m2 floor 6 W/m2. The panel carries air,
// so its water rows stand in the left column under the room.
TEST_F(EngviewPanelPages, DataPageShowsTheWorkedWaterSide)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    ASSERT_EQ(design(kMuq, data.dc(), water.dc()), 0);
    EXPECT_TRUE(ui.seen().empty());
    EXPECT_NE(data.find(L"MUQ supply panel"), nullptr);
    expectValue(data, L"Heat gain:", L"800 W");
    expectValue(data, L"Inlet water temperature:", L"15.0 \u00b0C");
    expectValue(data, L"Outlet water temperature:", L"17.0 \u00b0C");
    expectValue(data, L"Water flow:", L"0.016 kg/s");
    expectValue(data, L"Panel capacity:", L"136 W");
    expectValue(data, L"Water pressure drop:", L"0.9 kPa");
    expectValue(data, L"Supply air flow:", L"10 dm\u00b3/s");
    EXPECT_NE(data.find(L"panel 95 W/m2, floor 6 W/m2"), nullptr);
    for (const wchar_t* label : {L"Inlet water temperature:", L"Panel capacity:", L"Water pressure drop:"}) {
        const engviewtest::EmfText* t = data.find(label);
        ASSERT_NE(t, nullptr);
        EXPECT_LT(t->x, 750) << narrowText(label) << " in the left column";
    }
    EXPECT_EQ(data.find(L"No devices with water connection!"), nullptr);
    // The design keeps the sections it was worked with: one panel, one
    // section, the water shared by pressure loss.
    const dsg_panelrowtype& row = block_->panelrows[block_->modulerow];
    const int16_t sections = row.pqd, connection = row.pwp;
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(connection, 1);
    EXPECT_STREQ(row.pws, "1");
    const float drop = row.pe3, capacity = row.pp1;
    EXPECT_NEAR(drop, 883.3f, 10.0f);
    EXPECT_NEAR(capacity, 136.5f, 0.5f);
}

// The second picture lists each serial connection of the panels: here the
// one panel, with the water flow, pressure drop and capacity of the data
// page.
TEST_F(EngviewPanelPages, WaterConnectionPageListsTheConnection)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    ASSERT_EQ(design(kMuq, data.dc(), water.dc()), 0);
    for (const wchar_t* text : {L"Water connection info", L"Serial connection", L"Water flow rate",
                                L"Water pressure drop", L"Panel capacity avg"})
        EXPECT_NE(water.find(text), nullptr) << narrowText(text);
    const engviewtest::EmfText* name = water.find(L"MUQ/S");
    ASSERT_NE(name, nullptr);
    std::vector<std::wstring> row;
    for (const engviewtest::EmfText& t : water.texts())
        if (t.y == name->y)
            row.push_back(t.text);
    EXPECT_EQ(row, (std::vector<std::wstring>{L"MUQ/S", L"0.016 kg/s", L"0.9 kPa", L"136 W"}));
    EXPECT_EQ(data.find(L"Water connection info"), nullptr);
}

// A supply panel of the type without a water pipe (TY=NW): the panel
// carries air, none of the room's panels carries water. The water values
// are "-", the note says so in red, and there is no water connection page.
TEST_F(EngviewPanelPages, SupplyAirWithoutWaterConnectionShowsTheRedNote)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    const PanelDesign airOnly = {"MUQ/S-600-2400", "W=600|L=2400|TY=NW", 6.0f, 4.0f};
    ASSERT_EQ(design(airOnly, data.dc(), water.dc()), 0);
    const engviewtest::EmfText* note = data.find(L"No devices with water connection!");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->colour, RGB(255, 0, 0));
    for (const wchar_t* label : {L"Inlet water temperature:", L"Outlet water temperature:", L"Water flow:",
                                 L"Panel capacity:", L"Water pressure drop:"})
        expectValue(data, label, L"-");
    expectValue(data, L"Supply air flow:", L"10 dm\u00b3/s");
    EXPECT_TRUE(water.texts().empty());
}

// Per-area values need a floor of 4.99 m2: the floor's share of the panel
// capacity and the supply airflow per area are left out under it.
TEST_F(EngviewPanelPages, PerAreaValuesFromFourPointNineNineSquareMetres)
{
    const struct Case {
        float length;
        bool perArea;
    } cases[] = {{4.99f, true}, {4.98f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder data, water;
        const PanelDesign small = {"MUQ/S-600-2400", "W=600|L=2400|TY=AC", c.length, 1.0f};
        ASSERT_EQ(design(small, data.dc(), water.dc()), 0);
        const engviewtest::EmfText* panel = panelPerArea(data);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text.find(L", floor ") != std::wstring::npos, c.perArea) << narrowText(panel->text);
        EXPECT_EQ(data.find(L"dm\u00b3/(sm2)") != nullptr, c.perArea);
    }
}

// The plain panel ZOK designed by method 119: its panels, all counted as
// water panels, make up the water sections, the room places its symbol by
// the face of its model without a message, and its water connection page
// lists it with the capacity of the data page.
TEST_F(EngviewPanelPages, PlainPanelDesigns)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    const PanelDesign plain = {"ZOK-600-2400", "W=600|L=2400|TY=ST", 6.0f, 4.0f};
    ASSERT_EQ(design(plain, data.dc(), water.dc()), 0);
    EXPECT_TRUE(ui.seen().empty());
    expectValue(data, L"Panel capacity:", L"127 W");
    // ZOK has no airflow in its flow data: a panel without air, whose water
    // rows stand in the right column and which has no supply air rows.
    for (const wchar_t* label : {L"Inlet water temperature:", L"Water flow:", L"Panel capacity:"}) {
        const engviewtest::EmfText* t = data.find(label);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->x, 750) << narrowText(label) << " in the right column";
    }
    EXPECT_EQ(data.find(L"Supply air flow:"), nullptr);
    const engviewtest::EmfText* name = water.find(L"ZOK");
    ASSERT_NE(name, nullptr);
    const engviewtest::EmfText* capacity = nullptr;
    for (const engviewtest::EmfText& t : water.texts())
        if (t.y == name->y && t.x > name->x)
            capacity = &t;
    ASSERT_NE(capacity, nullptr);
    EXPECT_EQ(capacity->text, L"127 W");
}

// The capacity per panel area is taken over the panel area of the design's
// parameters L and W (`engview_panel_area`): 2.4 x 0.6 = 1.44 m2 and
// 3.0 x 0.6 = 1.8 m2.
TEST_F(EngviewPanelPages, CapacityPerPanelAreaOfTheDesignedSize)
{
    const struct Case {
        const char* code;
        const char* params;
        float area;
    } cases[] = {{"MUQ/S-600-2400", "W=600|L=2400|TY=AC", 1.44f}, {"MUQ/S-600-3000", "W=600|L=3000|TY=AC", 1.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder data, water;
        ASSERT_EQ(design({c.code, c.params, 6.0f, 4.0f}, data.dc(), water.dc()), 0);
        const engviewtest::EmfText* capacity = valueOf(data, L"Panel capacity:");
        const engviewtest::EmfText* perArea = panelPerArea(data);
        ASSERT_NE(capacity, nullptr);
        ASSERT_NE(perArea, nullptr);
        const double watts = std::wcstod(capacity->text.c_str(), nullptr);
        const double shown = std::wcstod(perArea->text.c_str() + 6, nullptr);
        EXPECT_GT(watts, 10.0);
        EXPECT_NEAR(shown, watts / c.area, 1.0) << narrowText(capacity->text) << " " << narrowText(perArea->text);
    }
}

// Cooling with the ceiling temperature difference of entry kind 1: the page
// rates the panel with the difference its kind gives, floor((T + 0.1 x 15 -
// 2) x 10 + 0.5) / 10 - T for the default 15 degC inlet, on a copy: the
// block keeps its stale 0 K. Kind 2 keeps the stored difference, so kind 1
// over 0 K shows what kind 2 shows over the worked difference, and not what
// it shows over 0 K.
TEST_F(EngviewPanelPages, CapacityTakesTheCeilingDifferenceOfItsKind)
{
    const auto capacityWith = [this](int16_t kind, float difference, float* kept) {
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder data, water;
        EXPECT_EQ(design(kMuq, data.dc(), water.dc(),
                         [kind, difference](ombr_methoddatatype& b) {
                             b.room.rcs = kind;
                             b.room.rds = difference;
                         }),
                  0);
        *kept = block_->room.rds;
        const engviewtest::EmfText* capacity = valueOf(data, L"Panel capacity:");
        return capacity ? capacity->text : std::wstring(L"(none)");
    };
    float kept = 1.0f;
    const std::wstring byKind = capacityWith(1, 0.0f, &kept);
    EXPECT_EQ(kept, 0.0f);
    const float t = block_->room.rts;
    const float worked = static_cast<float>(std::floor((double(t) + 1.5 - 2.0) * 10.0 + 0.5) / 10.0) - t;
    ASSERT_GT(std::fabs(worked), 0.3f) << "the difference must matter here";
    const std::wstring byHand = capacityWith(2, worked, &kept);
    EXPECT_NEAR(kept, worked, 1e-6f);
    const std::wstring stale = capacityWith(2, 0.0f, &kept);
    EXPECT_EQ(byKind, byHand);
    EXPECT_NE(byKind, stale);
}

// The supply panel's air at 30 l/s, the measured point of MUQ/S: its flow
// data give 20 Pa of static pressure there (k = 6.71: (30 / 6.71)^2 = 20),
// and the 125 mm duct adds the dynamic pressure 1.2 / 2 x (0.030 /
// 0.01227 m2)^2 = 3.6 Pa to a total of 23.6 Pa. The sound power is the
// point's own, 26 25 24 23 21 18 14 9 dB from 63 Hz; A-weighted, less the
// 4 dB of a room of 10 m2 Sabine, it sums to 21.9 dB(A). The air power is
// the supply air's share of the cooling: 0.030 m3/s of air at 16 degC
// (1.22 kg/m3 dry) x 1.005 kJ/kgK x 8 K = 294 W, held within 1 % for the
// humidity's lighter air; the total adds the panel's water capacity.
TEST_F(EngviewPanelPages, SupplyAirSideWorkedByHand)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    const int16_t rc = design(kMuq, data.dc(), water.dc(),
                              [](ombr_methoddatatype& b) { setSupplyAir(b.panelrows[b.modulerow], 30.0f, 0.0f); });
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(ui.seen().empty());
    expectValue(data, L"Supply air flow:", L"30 dm\u00b3/s");
    expectValue(data, L"Supply air temperature:", L"16.0 \u00b0C");
    expectValue(data, L"Static pressure drop:", L"20 Pa");
    expectValue(data, L"Total pressure drop:", L"24 Pa");
    expectValue(data, L"Unit sound pressure level:", L"22 dB(A) 10m2sab");
    const engviewtest::EmfText* air = valueOf(data, L"Air power:");
    const engviewtest::EmfText* total = valueOf(data, L"Total cooling power:");
    const engviewtest::EmfText* capacity = valueOf(data, L"Panel capacity:");
    ASSERT_NE(air, nullptr);
    ASSERT_NE(total, nullptr);
    ASSERT_NE(capacity, nullptr);
    const double airPower = std::wcstod(air->text.c_str(), nullptr);
    EXPECT_NEAR(airPower, 0.030 * 1.2208 * 1.005 * 8.0 * 1000.0, 3.0) << narrowText(air->text);
    EXPECT_NEAR(std::wcstod(total->text.c_str(), nullptr), airPower + std::wcstod(capacity->text.c_str(), nullptr),
                1.0)
        << narrowText(total->text);
    ASSERT_NE(shortestThrow(data), nullptr);
    for (const wchar_t* label : {L"Static pressure drop:", L"Air power:", L"Total cooling power:"}) {
        const engviewtest::EmfText* t = data.find(label);
        ASSERT_NE(t, nullptr) << narrowText(label);
        EXPECT_GE(t->x, 750) << narrowText(label) << " in the right column";
    }
    EXPECT_EQ(data.find(L"Exhaust air flow:"), nullptr);
}

// The shortest throw stands among the supply rows in cooling only: the
// smallest drop length the room's jets find, "-" when none leaves the
// ceiling. The room takes the layout's supply panels without jets and
// without airflow of their own, and the sample panel's data give its slot
// no outlet either, so no jet leaves the ceiling in the office or in the
// hall. A heating page and a panel without air have no row of it.
TEST_F(EngviewPanelPages, ShortestThrowInCoolingWithSupplyAir)
{
    const struct Case {
        PanelDesign design;
        int16_t method;
        const wchar_t* value; // null: no row
    } cases[] = {
        {kMuq, 119, L"-"},
        {{"MUQ/S-600-2400", "W=600|L=2400|TY=AC", 12.0f, 8.0f}, 119, L"-"},
        {kMuq, 219, nullptr},
        {{"ZOK-600-2400", "W=600|L=2400|TY=ST", 6.0f, 4.0f}, 119, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.design.code) + " method " + std::to_string(c.method));
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder data, water;
        const int16_t rc = design(
            c.design, data.dc(), water.dc(), [](ombr_methoddatatype& b) { b.room.rph = 800.0f; }, c.method);
        ASSERT_EQ(rc, 0);
        const engviewtest::EmfText* value = shortestThrow(data);
        if (!c.value) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text, c.value);
    }
}

// A supply and an exhaust panel of MUQ, 30 l/s each: the exhaust twin
// MUQ/E has 24 Pa of static pressure at 30 l/s (k = 6.12). Air drawn out
// through the duct gains the duct's dynamic pressure, so the exhaust
// panel's total pressure drop is its static pressure less those 3.6 Pa:
// 20.4 Pa. Its point's sound power 24 23 22 21 19 16 12 7 dB gives
// 19.9 dB(A). Its rows follow the supply rows in the right column.
TEST_F(EngviewPanelPages, ExhaustPanelRowsWorkedByHand)
{
    tavtest::ModalUiHarness ui;
    // Two supply panels laid out and grouped by a design, the second then
    // made an exhaust panel as the location window does.
    engviewtest::EmfRecorder one, oneWater, two, twoWater, data, water;
    ASSERT_EQ(design(kMuq, one.dc(), oneWater.dc()), 0);
    dsg_layouttype layout = block_->layout;
    twoPanels(layout);
    const auto withLayout = [&layout](float exhaust) {
        return [&layout, exhaust](ombr_methoddatatype& b) {
            b.layout = layout;
            setSupplyAir(b.panelrows[b.modulerow], 30.0f, exhaust);
        };
    };
    ASSERT_EQ(design(kMuq, two.dc(), twoWater.dc(), withLayout(0.0f)), 0);
    layout = block_->layout;
    const int16_t supplied = layout.nsupply;
    ASSERT_EQ(supplied, 2);
    layout.it[1] = 1;
    const int16_t rc = design(kMuq, data.dc(), water.dc(), withLayout(30.0f));
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(ui.seen().empty());
    const int16_t supply = block_->layout.nsupply, exhaust = block_->layout.nexhaust;
    ASSERT_EQ(supply, 1);
    ASSERT_EQ(exhaust, 1);
    const engviewtest::EmfText* head = data.find(L"Exhaust air flow:");
    ASSERT_NE(head, nullptr);
    EXPECT_GE(head->x, 750);
    const engviewtest::EmfText* airflow = valueOf(data, L"Exhaust air flow:");
    ASSERT_NE(airflow, nullptr);
    // The exhaust part's rows, from its head down, in the right column.
    std::vector<std::wstring> rows;
    for (const engviewtest::EmfText& t : data.texts())
        if ((t.x == head->x || t.x == airflow->x) && t.y >= head->y)
            rows.push_back(t.text);
    const std::vector<std::wstring> expected = {L"Exhaust air flow:",
                                                L"30 dm\u00b3/s",
                                                L"Static pressure drop:",
                                                L"24 Pa",
                                                L"Total pressure drop:",
                                                L"20 Pa",
                                                L"Unit sound pressure level:",
                                                L"20 dB(A) 10m2sab"};
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(rows.begin(), rows.begin() + expected.size()), expected);
    // The supply panel keeps its own values above.
    const engviewtest::EmfText* supplyDrop = data.find(L"Total pressure drop:");
    ASSERT_NE(supplyDrop, nullptr);
    EXPECT_LT(supplyDrop->y, head->y);
    expectValue(data, L"Total pressure drop:", L"24 Pa");
    // Both panels carry water, each its own serial connection.
    EXPECT_NE(water.find(L"MUQ/S"), nullptr);
    EXPECT_NE(water.find(L"MUQ/E"), nullptr);
}

// The text's number, 0 when it has none.
double numberOf(const engviewtest::EmfText* t)
{
    return t ? std::wcstod(t->text.c_str(), nullptr) : 0.0;
}

// Two ZOK panels carry the room's water in series (one connection, "2")
// or in parallel (two connections, "1-1"). The data page's water flow is
// the water of all connections: held against the energy the water carries,
// the panels' total capacity over the water's warming from the inlet to the
// outlet temperature the page shows (4.19 kJ/kgK), and against the sum of
// the connection page's flows. Panels in series do not multiply the water.
TEST_F(EngviewPanelPages, WaterFlowCountsTheConnectionsNotThePanels)
{
    const PanelDesign plain = {"ZOK-600-2400", "W=600|L=2400|TY=ST", 6.0f, 4.0f};
    const struct Case {
        const char* sections;
        int16_t count;
        int16_t group[2], place[2];
    } cases[] = {{"2", 1, {0, 0}, {0, 1}}, {"1-1", 2, {0, 1}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder one, oneWater, two, twoWater, data, water;
        ASSERT_EQ(design(plain, one.dc(), oneWater.dc()), 0);
        dsg_layouttype layout = block_->layout;
        twoPanels(layout);
        ASSERT_EQ(design(plain, two.dc(), twoWater.dc(), [&layout](ombr_methoddatatype& b) { b.layout = layout; }), 0);
        layout = block_->layout;
        const int16_t supply = layout.nsupply, exhaust = layout.nexhaust, plainPanels = layout.nplain;
        ASSERT_EQ(supply + exhaust + plainPanels, 2);
        for (int i = 0; i < 2; ++i) {
            layout.ig[i] = c.group[i];
            layout.ij[i] = c.place[i];
        }
        dsg_panelpatterntype pattern = dsg_panel_pattern_get(&layout);
        std::strcpy(pattern.text, c.sections);
        dsg_panel_pattern_set(&layout, &pattern);
        ASSERT_EQ(design(plain, data.dc(), water.dc(), [&](ombr_methoddatatype& b) {
                      b.layout = layout;
                      dsg_panelrowtype& row = b.panelrows[b.modulerow];
                      row.pqd = c.count;
                      std::strcpy(row.pws, c.sections);
                  }),
                  0);
        EXPECT_TRUE(ui.seen().empty());
        const dsg_panelrowtype& row = block_->panelrows[block_->modulerow];
        const int16_t sections = row.pqd;
        ASSERT_EQ(sections, c.count);
        const double flow = numberOf(valueOf(data, L"Water flow:"));
        const double capacity = numberOf(valueOf(data, L"Panel capacity:"));
        const double warming = numberOf(valueOf(data, L"Outlet water temperature:")) -
                               numberOf(valueOf(data, L"Inlet water temperature:"));
        ASSERT_GT(capacity, 100.0);
        ASSERT_GT(warming, 0.5);
        EXPECT_NEAR(flow, capacity / (4190.0 * warming), 0.0015);
        // The connection page: one row a connection, its flows adding up.
        const engviewtest::EmfText* head = water.find(L"Water flow rate");
        ASSERT_NE(head, nullptr);
        double sum = 0.0;
        int rows = 0;
        for (const engviewtest::EmfText& t : water.texts())
            if (t.x == head->x && t.y > head->y) {
                sum += numberOf(&t);
                ++rows;
            }
        EXPECT_EQ(rows, c.count);
        EXPECT_NEAR(flow, sum, 0.0015);
    }
}

// The installation rows under the installation height, in a 3 x 2 m room
// with one ZOK panel. Its effective area is the panel less the frame of the
// sample data (100 mm of the length, 50 mm of the width): 2.3 x 0.55 =
// 1.265 m2, 0.21 of the 6 m2 ceiling, which the design's panel curves do
// not use. Left to the layout the panel hangs 0.1 m below the 2.7 m ceiling
// (exposed); a kept installation height of 2.7 m integrates it in the
// ceiling, and a panel of type ST without top insulation then gets the
// warning, two lines half a row apart below the last row.
TEST_F(EngviewPanelPages, InstallationRowsAndTheTopInsulationWarning)
{
    const struct Case {
        const char* name;
        const char* params;
        bool integrated;
        const wchar_t* installation;
        bool warning;
    } cases[] = {
        {"ST hanging below the ceiling", "W=600|L=2400|TY=ST", false, L"Exposed installation", false},
        {"ST in the ceiling", "W=600|L=2400|TY=ST", true, L"Ceiling integration installation", true},
        {"AC in the ceiling", "W=600|L=2400|TY=AC", true, L"Ceiling integration installation", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder data, water;
        const bool integrated = c.integrated;
        ASSERT_EQ(design({"ZOK-600-2400", c.params, 3.0f, 2.0f}, data.dc(), water.dc(),
                         [integrated](ombr_methoddatatype& b) {
                             if (integrated) {
                                 b.layout.status = 1;
                                 b.layout.iih = 2.7f;
                             }
                         }),
                  0);
        EXPECT_TRUE(ui.seen().empty());
        const engviewtest::EmfText* height = data.find(L"Installation height:");
        const engviewtest::EmfText* kind = data.find(c.installation);
        const engviewtest::EmfText* ratio = data.find(L"Eff. panel area / ceiling area:");
        ASSERT_NE(height, nullptr);
        ASSERT_NE(kind, nullptr);
        ASSERT_NE(ratio, nullptr);
        EXPECT_EQ(kind->x, 367);
        EXPECT_EQ(kind->y, height->y + 40);
        EXPECT_EQ(ratio->y, height->y + 80);
        expectValue(data, L"Eff. panel area / ceiling area:", L"0.21 not used in calculation");
        const engviewtest::EmfText* first = data.find(L"Warning: Ceiling integrated without top insulation,");
        const engviewtest::EmfText* second = data.find(L"panel power partly delivered above suspended ceiling!");
        EXPECT_EQ(first != nullptr, c.warning);
        EXPECT_EQ(second != nullptr, c.warning);
        if (first && second) {
            EXPECT_EQ(first->x, 35);
            EXPECT_EQ(second->x, 35);
            EXPECT_EQ(first->y, ratio->y + 40);
            EXPECT_EQ(second->y, first->y + 20);
            // No line of the table runs through the warning's lines, and the
            // frame closes below the second with a row's margin.
            const engview_metricstype& m = engview_values.m;
            for (const engviewtest::EmfLine& l : data.lines())
                for (const engviewtest::EmfText* t : {first, second})
                    if (l.y1 == l.y2 && l.x1 <= t->left && l.x2 >= t->left) {
                        EXPECT_FALSE(l.y1 > t->y && l.y1 < t->y + m.font_height)
                            << "a line at " << l.y1 << " through \"" << narrowText(t->text) << "\" at " << t->y;
                    }
            EXPECT_GE(data.lowestLine(), second->y + m.row_height - m.text_offset);
        }
    }
}

// The page of a ZOK panel integrated in the ceiling without top insulation,
// with its two lines of warning under the table's rows.
TEST_F(EngviewPanelPages, TopInsulationWarningPicture)
{
    tavtest::ModalUiHarness ui;
    const engviewtest::PageCanvas data, water;
    ASSERT_EQ(design({"ZOK-600-2400", "W=600|L=2400|TY=ST", 3.0f, 2.0f}, data.dc(), water.dc(),
                     [](ombr_methoddatatype& b) {
                         b.layout.status = 1;
                         b.layout.iih = 2.7f;
                     }),
              0);
    expectPicture(data, L"engview_driver_zok_warning.png");
}

TEST_F(EngviewPanelPages, PagePictures)
{
    tavtest::ModalUiHarness ui;
    const engviewtest::PageCanvas data, water;
    ASSERT_EQ(design(kMuq, data.dc(), water.dc()), 0);
    expectPicture(data, L"engview_driver_muq.png");
    expectPicture(water, L"engview_driver_muq_water.png");
}

// ZOK's per-area row in Finnish ("paneeli 95 W/m2, lattia 1 W/m2", no
// label of its own) drawn as the page is shown at the sizes a user sees it:
// at least two white pixels between its last pixel and the frame's right
// line.
TEST_F(EngviewPanelPages, FinnishPerAreaRowKeepsClearOfTheFrameAtEveryZoom)
{
    const std::string data = narrowText(tavtest::binPath() + L"\\data\\");
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    const PanelDesign zok = {"ZOK-300-1800", "W=300|L=1800|TY=ST", 10.0f, 6.0f};
    int textY = 0;
    {
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder page, water;
        ASSERT_EQ(design(zok, page.dc(), water.dc()), 0);
        for (const engviewtest::EmfText& t : page.texts())
            if (t.text.compare(0, 8, L"paneeli ") == 0 && t.text.find(L"lattia") != std::wstring::npos)
                textY = t.y;
    }
    ASSERT_GT(textY, 0) << "no per-area row";
    // The page's 1500 units shown over these many pixels.
    for (const int shown : {450, 600, 750, 900, 1050, 1500}) {
        SCOPED_TRACE(shown);
        tavtest::ModalUiHarness ui;
        const engviewtest::PageCanvas page, water;
        SetMapMode(page.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(page.dc(), 1500, 1500, nullptr);
        SetViewportExtEx(page.dc(), shown, shown, nullptr);
        ASSERT_EQ(design(zok, page.dc(), water.dc()), 0);
        const uint32_t* pixels = page.pixels();
        const auto dark = [pixels](int x, int y) {
            const uint32_t p = pixels[y * 1500 + x];
            return ((p >> 16) & 0xff) < 160 || ((p >> 8) & 0xff) < 160 || (p & 0xff) < 160;
        };
        const auto px = [shown](int units) { return units * shown / 1500; };
        // The text's own height, clear of the row's lines.
        const int top = px(textY), bottom = px(textY + 28);
        // The frame's right line: the first pixel column about x 1475 dark
        // over three quarters of the row (a line drawn between pixels
        // leaves its edge lighter).
        int frame = 0;
        for (int x = px(1475) - 3; x <= px(1475) + 3 && !frame; ++x) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                count += dark(x, y) ? 1 : 0;
            if (count * 4 >= (bottom - top) * 3)
                frame = x;
        }
        ASSERT_GT(frame, 0);
        int last = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = px(760); x < frame; ++x)
                if (dark(x, y))
                    last = std::max(last, x);
        EXPECT_GT(last, px(760)) << "the row shows no text";
        EXPECT_GE(frame - last - 1, 2) << "the text ends at " << last << ", the frame at " << frame;
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

} // namespace engview_panel_test
