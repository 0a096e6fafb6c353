// Pages of the device classes beside the beams, drawn by the method entry
// for designs of the sample products: the design runs, the picture driver
// lays the devices out and draws each page; the texts are read back from an
// enhanced metafile and one page of each kind is held against a picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "db/qtd_database.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "engview_sample_rows.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "gwext/gwrandom.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

using BlockSetup = std::function<void(ombr_methoddatatype&)>;

struct Design {
    int16_t method;
    const char* code;
    const char* params;
    float length, width;
    BlockSetup setup;
};

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

DWORD fixedTicks()
{
    return 0;
}

class EngviewClassPages : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        // Device symbols from the data folder, and the jets' dots from a
        // fixed place of their table, so that a page repeats.
        qa_set_offline(1);
        gwrandom_restart(fixedTicks);
    }
    void TearDown() override
    {
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    int16_t design(HDC dc, const Design& d)
    {
        return designRoom(dc, d.method, d.code, d.params, d.length, d.width, d.setup);
    }
    void expectTexts(engviewtest::EmfRecorder& emf, const std::vector<std::wstring>& texts)
    {
        for (const std::wstring& t : texts)
            EXPECT_NE(emf.find(t), nullptr) << narrow(t);
    }
    void expectNoTexts(engviewtest::EmfRecorder& emf, const std::vector<std::wstring>& texts)
    {
        for (const std::wstring& t : texts)
            EXPECT_EQ(emf.find(t), nullptr) << narrow(t);
    }
    // The page of the design drawn into a picture, saved beside the tests
    // and held against its golden file.
    void expectPicture(const Design& d, const wchar_t* name)
    {
        const engviewtest::PageCanvas canvas;
        ASSERT_EQ(design(canvas.dc(), d), 0);
        const tavtest::Image image = engviewtest::pageImage(canvas);
        tavtest::savePng(image, tavtest::binPath() + L"\\" + name);
        EXPECT_EQ(tavtest::compareWithGolden(image, std::wstring(L"design/engview/pictures/tests/data/") + name, 48,
                                             0.003),
                  "");
    }
};

// A displacement design kept from its dialog: the airflow chosen, the
// supply temperature and the airflow the room's 400 W need (DTO).
void keptDisplacement(ombr_methoddatatype& b, float airflow, float calculated)
{
    b.room.rpc = 400.0f;
    b.displacement.summerflag = 1;
    b.displacement.dqs = airflow;
    b.displacement.dts = 18.0f;
    b.displacement.dto = calculated;
}

const Design kDix = {121, "DIX-500-1000", "W=500|H=1000", 6.0f, 4.0f,
                     [](ombr_methoddatatype& b) { keptDisplacement(b, 30.0f, 30.0f); }};

// Method 121 designs the displacement unit as a corner unit: the layout
// takes the first corner pattern, the unit stands in the room and sends
// its jets along the floor, which the throw table and the room's sound
// level show. The measuring tap's k factor gives the operating point its
// measuring pressure, so pressure and sound are there too: 30 l/s through
// the unit's 20 Pa at 100 l/s is 1.8 Pa.
TEST_F(EngviewClassPages, DisplacementUnitIsLaidOutAndItsPageFilled)
{
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), kDix), 0);
    const int16_t pattern = block_->layout.iln, count = block_->layout.nsupply;
    EXPECT_EQ(pattern, 401);
    EXPECT_EQ(count, 1);
    expectTexts(emf, {L"DIX displacement unit", L"Heat gain:", L"400 W", L"Calculated airflow:", L"Supply air flow:",
                      L"30 dm\u00b3/s", L"1.2 dm\u00b3/(sm2)", L"18.0 \u00b0C", L"Total pressure drop:", L"2 Pa",
                      L"Unit sound pressure level:", L"Total sound pressure level:", L"6 dB(A)", L"Near zone (nz)",
                      L"0.8 m", L"< 0.8 m", L"1.4 m"});
    const engviewtest::EmfText* level = emf.find(L"Total sound pressure level:");
    ASSERT_NE(level, nullptr);
    for (const engviewtest::EmfText& t : emf.texts()) {
        if (t.y == level->y && t.x > level->x) {
            EXPECT_NE(t.text, L"-") << "the room's sound level needs the unit in the room";
        }
    }
}

// The temperature gradient row stands under the throw table only while the
// airflow is the one the load needs (within 10 %). Its four heights are
// 50 mm, 1.1 m, the occupied zone's 1.8 m and 0.1 m under the 2.7 m
// ceiling; at 1.1 m the room air has its 24 degC. Above it the air warms
// linearly to the exhaust temperature under the ceiling: 400 W on 30 l/s
// (0.0355 kg/s) of 18 degC supply leave at 29.2 degC, so 0.7 m above 1.1 m
// of the 1.6 m span is 26.3 degC and 1.5 m is 28.9 degC.
TEST_F(EngviewClassPages, DisplacementPageShowsTheGradientWhenTheAirflowIsTheOneCalculated)
{
    struct Case {
        const char* name;
        float calculated;
        bool gradient;
        const wchar_t* calculatedText;
    } cases[] = {
        {"as calculated", 30.0f, true, L"30 dm\u00b3/s"},
        {"10 % above", 33.0f, true, L"33 dm\u00b3/s"},
        {"a fifth above", 36.0f, false, L"36 dm\u00b3/s"},
        {"not calculated", 0.0f, false, L"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float calculated = c.calculated;
        const Design d = {121, "DIX-500-1000", "W=500|H=1000", 6.0f, 4.0f,
                          [calculated](ombr_methoddatatype& b) { keptDisplacement(b, 30.0f, calculated); }};
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(design(emf.dc(), d), 0);
        const engviewtest::EmfText* label = emf.find(L"Calculated airflow:");
        ASSERT_NE(label, nullptr);
        const engviewtest::EmfText* value = nullptr;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == label->y && t.x > label->x && t.x < 750)
                value = &t;
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text, c.calculatedText);
        const std::vector<std::wstring> rows = {L"Temperature gradient", L"T(0.05 m) = ", L"T(1.10 m) = 24.0 \u00b0C",
                                                L"T(1.80 m) = 26.3 \u00b0C", L"T(2.60 m) = 28.9 \u00b0C"};
        if (c.gradient) {
            expectTexts(emf, rows);
            // Under the throw table's last row.
            EXPECT_GT(emf.find(L"Temperature gradient")->y, emf.find(L"1.4 m")->y);
        } else {
            expectNoTexts(emf, rows);
        }
    }
}

TEST_F(EngviewClassPages, DisplacementPagePicture)
{
    expectPicture(kDix, L"engview_driver_dix.png");
}

const Design kMijOnNuk = {131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 6.0f, 4.0f, engviewtest::onPlenum};

// The diffuser's page names the combined flow data whole. At the default
// 25 l/s the total pressure is the diffuser's static pressure with its
// damper open (20 Pa at 60 l/s) times the plenum factor 1.1, the plenum's
// own (17.3 Pa at 60 l/s) and the dynamic pressure in the 125 mm duct:
// 1.1 x 3.5 + 3.0 + 2.5 = 9.3 Pa. 25 l/s of 18 degC air in a 24 degC room
// take 182 W, 8 W/m2 of the office and 2 W/m2 of the hall. The damper
// position has its row; a blow angle only when the design keeps one.
// Two diffusers of a kept layout show their totals with the share of each
// and no unit sound level.
TEST_F(EngviewClassPages, DiffuserOnItsPlenumFillsItsPage)
{
    const struct Case {
        const char* name;
        Design design;
        std::vector<std::wstring> texts, absent;
    } cases[] = {
        {"office",
         kMijOnNuk,
         {L"MIJ 125 supply (100.0) + NUK 125 plenum", L"Installation height:", L"2.7 m", L"Supply air flow:",
          L"25 dm\u00b3/s", L"1.0 dm\u00b3/(sm2)", L"Total pressure drop:", L"9 Pa", L"Unit sound pressure level:",
          L"15 dB(A) 10m2sab", L"Total sound pressure level:", L"11 dB(A)", L"Total cooling power:", L"182 W",
          L"8 W/m2", L"#Plenum adjustment:", L"100.0", L"Velocity point", L"vlim = 0.20 m/s"},
         {L"Angle:", L"Diffuser adjustment:"}},
        {"blow angle kept",
         {131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 6.0f, 4.0f,
          [](ombr_methoddatatype& b) {
              engviewtest::onPlenum(b);
              b.mixing.mppflag = 3;
              b.mixing.mpp = 30.0f;
          }},
         {L"Angle:", L"30.0", L"#Plenum adjustment:"},
         {L"Diffuser adjustment:"}},
        {"hall",
         {131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 12.0f, 8.0f, engviewtest::onPlenum},
         {L"12.00 x 8.00 x 2.70 m", L"0.3 dm\u00b3/(sm2)", L"9 Pa", L"182 W", L"2 W/m2"},
         {}},
        {"two diffusers",
         {131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 12.0f, 8.0f,
          engviewtest::twoKeptDiffusers},
         {L"50 dm\u00b3/s  (2 x 25 dm\u00b3/s)", L"9 Pa", L"Total sound pressure level:", L"13 dB(A)",
          L"364 W  (2 x 182 W)", L"4 W/m2"},
         {L"Unit sound pressure level:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(design(emf.dc(), c.design), 0);
        expectTexts(emf, c.texts);
        expectNoTexts(emf, c.absent);
    }
}

// The diffuser's exhaust method designs it as an exhaust unit: its page
// says so and gives the air it takes out, with its pressure drop and
// sound, and nothing of the supply air it does not blow (no supply
// temperature, no cooling power, no throw).
const Design kMijExhaust = {331, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 6.0f, 4.0f,
                            [](ombr_methoddatatype&) {}};

TEST_F(EngviewClassPages, DiffuserExhaustPageSpeaksOfExhaustAir)
{
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), kMijExhaust), 0);
    expectTexts(emf, {L"Exhaust", L"Exhaust air flow:", L"25 dm\u00b3/s", L"Total pressure drop:",
                      L"Total sound pressure level:"});
    expectNoTexts(emf, {L"Cooling", L"Supply air flow:", L"Supply air temperature:", L"Total cooling power:",
                        L"Total heating power:", L"vlim = 0.20 m/s"});
}

// A kitchen hood's design kept at 400 l/s: its page speaks of the exhaust
// air it takes out, with no supply air temperature, and gives the pressure
// drop of its own k factor, 10 l/s per √Pa for each of the four 500 mm
// filter modules of its 2 m: (400 / 40)² = 100 Pa. The operating point
// handed on to a diagram is the airflow designed.
const Design kHood = {373, "MIW/L-2000-1000-400", "WE=L|L=2000|W=1000|H=400|HF=500|NB=0|S=1|ED=N", 6.0f, 4.0f,
                      [](ombr_methoddatatype& b) {
                          b.displacement.summerflag = 1;
                          b.displacement.dqs = 400.0f;
                          b.displacement.dts = 18.0f;
                      }};

TEST_F(EngviewClassPages, HoodPageSpeaksOfExhaustAirAndItsKFactorPressure)
{
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), kHood), 0);
    const double k = 10.0 * (2000 / 500);
    wchar_t drop[32];
    std::swprintf(drop, 32, L"%0.0f Pa", (400.0 / k) * (400.0 / k));
    expectTexts(emf, {L"Exhaust", L"Exhaust air flow:", L"400 dm\u00b3/s", L"Total pressure drop:", drop});
    expectNoTexts(emf, {L"Cooling", L"Supply air flow:", L"Supply air temperature:"});
    EXPECT_EQ(block_->operatingpoint.airflowflag, 1);
    EXPECT_FLOAT_EQ(block_->operatingpoint.airflow, 400.0f);
    EXPECT_STREQ(block_->operatingpoint.dampercode, "JIZ");
}

// The room unit's module of method 374 is the unit's supply module in the
// technical data (class NEK, its air going into the room): its page says
// what the data say, the case and the supply air, not the exhaust of the
// method's hundred.
TEST_F(EngviewClassPages, RoomUnitModulePageFollowsItsAirDirection)
{
    const Design module = {374, "JIQ/J-600-600", "S=J|W=600|H=600", 6.0f, 4.0f, [](ombr_methoddatatype& b) {
                               b.displacement.summerflag = 1;
                               b.displacement.dqs = 100.0f;
                               b.displacement.dts = 18.0f;
                           }};
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), module), 0);
    expectTexts(emf, {L"JIQ supply module", L"Cooling", L"Supply air flow:", L"Supply air temperature:"});
    expectNoTexts(emf, {L"Exhaust", L"Exhaust air flow:"});
}

TEST_F(EngviewClassPages, DiffuserPagePicture)
{
    expectPicture(kMijOnNuk, L"engview_driver_mij_nuk.png");
}

TEST_F(EngviewClassPages, DiffuserExhaustPagePicture)
{
    expectPicture(kMijExhaust, L"engview_driver_mij_exhaust.png");
}

// A panel with air reads the panel family's configuration from the product
// catalogue. With no catalogue open the design stops with the catalogue's
// warning and a failure, and the process goes on.
TEST_F(EngviewClassPages, PanelWithAirWithoutACatalogueFailsWithItsWarning)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    const Design panel = {119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", 6.0f, 4.0f, nullptr};
    EXPECT_NE(design(emf.dc(), panel), 0);
    bool warned = false;
    for (const tavtest::ModalSeen& box : ui.seen())
        warned = warned || box.text.find(L"Technical database not initialized!") != std::wstring::npos;
    EXPECT_TRUE(warned);
}


// The sample product catalogue, open while the object lives.
class OpenSampleCatalogue {
public:
    OpenSampleCatalogue()
    {
        const std::string dictionary = narrow(tavtest::binPath() + L"\\data\\TAVQPC.DDQ");
        const std::string data = narrow(tavtest::binPath() + L"\\data\\TAVQPC.DUV");
        handle_ = duv_open_database(dictionary.c_str(), data.c_str());
    }
    ~OpenSampleCatalogue()
    {
        if (handle_ >= 0)
            duv_close();
    }
    OpenSampleCatalogue(const OpenSampleCatalogue&) = delete;
    OpenSampleCatalogue& operator=(const OpenSampleCatalogue&) = delete;
    bool ok() const { return handle_ >= 0; }

private:
    short handle_ = -1;
};

// With the catalogue open, as in the running program, the panel with air
// designs; a panel draws two pages, the data page and the page of its water
// connection, with no message on the way (the panel's symbol model is there).
TEST_F(EngviewClassPages, PanelWithAirDesignsWithTheCatalogueOpen)
{
    const OpenSampleCatalogue catalogue;
    ASSERT_TRUE(catalogue.ok());
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder data, water;
    const Design panel = {119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", 6.0f, 4.0f,
                          [&water](ombr_methoddatatype& b) { b.dc[1] = water.dc(); }};
    ASSERT_EQ(design(data.dc(), panel), 0);
    expectTexts(data, {L"MUQ supply panel", L"Supply air flow:", L"10 dm\u00b3/s", L"Panel capacity:"});
    expectTexts(water, {L"Water connection info", L"Serial connection", L"Water flow rate"});
    EXPECT_TRUE(ui.seen().empty());
}

} // namespace
