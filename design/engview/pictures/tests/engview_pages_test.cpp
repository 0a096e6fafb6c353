// The data pages, read back from the texts they record in an enhanced
// metafile, the page renderer's results, and one picture of each page kind
// held against a golden PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "air/air_flowbuf.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_values.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "engview_page_room.h"
#include "engview_saved_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "fonts/qafont.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_room.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

using engviewtest::rowValue;

class EngviewPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_.save();
        unit_set_system("SI");
        block_ = std::make_unique<ombr_methoddatatype>();
        std::memset(block_.get(), 0, sizeof *block_);
        dsg_roomdatatype& r = block_->room;
        r.status = 1;
        std::strcpy(r.rcd, "R101");
        std::strcpy(r.rnm, "Office");
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rhz = 1.8f;
        r.rdz = 0.5f;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        r.rpc = 800.0f;
        r.rtw = 21.0f;
        r.rrw = 30.0f;
        r.rph = 400.0f;
        values_ = dsg_valuestype{};
        values_.qv1 = 40.0f;
        values_.supply1 = 16.0f;
        values_.inlet = 14.0f;
        // No adjustment, blow angle or calculated airflow given, as the
        // design values mark them.
        values_.damper_pos = values_.outer_pos = values_.inner_pos = -999.0f;
        values_.other1 = -999.0f;
        block_->mixing.mpp = -999.0f;
        engviewtest::set_page_device(DSG_KIND_BEAM, "ZXB-1800-600", "ZXB");
        dsg_st.lpa_floor = 0.0f;
        room_init(&room_);
        room_.main_count = 1;
        engviewtest::define_page_tools();
        qafont_check("JET_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
        pageValues(1);
    }
    void TearDown() override
    {
        room_release(&room_);
        engview_values_clear();
        saved_.restore();
    }
    // The page values as the renderer leaves them for n devices.
    void pageValues(int16_t n, HDC dc = nullptr)
    {
        engview_values_clear();
        engview_valuestype& v = engview_values;
        v.dc = dc;
        std::strcpy(v.code, dsg_st.code);
        std::strcpy(v.room_text, "R101 Office");
        std::strcpy(v.size_text, "6.00 x 4.00 x 2.70 m");
        std::strcpy(v.zone_text, "h=1.80 m / dw=0.50 m");
        v.room_temp = 24.0f;
        v.humidity = 50.0f;
        v.heat_load = 800.0f;
        v.area = 24.0f;
        v.dew_point = 12.9f;
        v.devices = n;
        v.airflow1 = 40.0f / n;
        v.pressure1 = 80.0f;
        v.static1 = 60.0f;
        v.chamber[0] = 70.0f;
        v.unit_level = 28.0f;
        v.nr = 22.0f;
        v.nc = 20.0f;
        v.room_level = 30.0f;
        v.terminal_velocity = 0.25f;
        engview_metrics_set(&v.m, 25);
    }
    // The page of each kind drawn into `emf` from the values for n devices.
    void drawBeamPage(engviewtest::EmfRecorder& emf, int16_t n = 1)
    {
        pageValues(n, emf.dc());
        engview_page_beam(block_.get(), &values_, &room_);
    }
    void drawDiffuserPage(engviewtest::EmfRecorder& emf)
    {
        pageValues(1, emf.dc());
        engview_page_diffuser(block_.get(), &values_, &room_);
    }
    void drawPanelPage(engviewtest::EmfRecorder& emf)
    {
        pageValues(1, emf.dc());
        engview_page_panel(block_.get(), &values_, &room_, 0);
    }
    void drawCat40Page(engviewtest::EmfRecorder& emf)
    {
        dsg_st.category = 40;
        pageValues(1, emf.dc());
        engview_page_cat40(block_.get(), &values_, &room_);
    }
    // The block's pictures drawn into `emf` with the flow data the finder
    // gives, the data's own finder put back after: the drawing's result.
    int drawWithFlowData(engviewtest::EmfRecorder& emf, air_finder_fn finder)
    {
        air_flowdata_set_finder(finder);
        air_flowdata_invalidate();
        block_->dc[0] = emf.dc();
        const int rc = engview_draw_pictures(nullptr, block_.get(), &values_, 0);
        air_flowdata_set_finder(nullptr);
        air_flowdata_invalidate();
        return rc;
    }
    // A note line under the beam's jet table: at `y` when shown, the next
    // line then 20 below.
    static void expectNoteLine(engviewtest::EmfRecorder& emf, const wchar_t* text, bool shown, int& y)
    {
        const auto* line = emf.find(text);
        if (!shown) {
            EXPECT_EQ(line, nullptr);
            return;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->y, y);
        y += 20;
    }
    // `lower` stands `rows` page rows of 40 under `upper`.
    static void expectRowsUnder(engviewtest::EmfRecorder& emf, const wchar_t* upper, const wchar_t* lower, int rows)
    {
        const auto* top = emf.find(upper);
        const auto* bottom = emf.find(lower);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(bottom->y, top->y + rows * 40);
    }
    static bool has(engviewtest::EmfRecorder& emf, const std::wstring& part) { return emf.find(part) != nullptr; }

    engviewtest::SavedDesignState saved_;
    std::unique_ptr<ombr_methoddatatype> block_;
    dsg_valuestype values_{};
    loc_roomtype room_;
};

TEST_F(EngviewPages, BeamUnitLevelRowOnlyWithOneDevice)
{
    struct Case {
        const char* system;
        int16_t devices;
        const wchar_t* present;
        const wchar_t* absent;
    };
    const Case cases[] = {
        {"SI", 1, L"Unit sound pressure level:", L"NR/NC:"},
        {"US", 1, L"NR/NC:", L"Unit sound pressure level:"},
        {"SI", 2, L" 2 x ", L"Unit sound pressure level:"},
        {"US", 2, L" 2 x ", L"NR/NC:"},
    };
    for (const Case& c : cases) {
        unit_set_system(c.system);
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf, c.devices);
        EXPECT_TRUE(has(emf, c.present)) << c.system << " " << c.devices;
        EXPECT_FALSE(has(emf, c.absent)) << c.system << " " << c.devices;
    }
    unit_set_system("US");
    engviewtest::EmfRecorder emf;
    drawBeamPage(emf);
    EXPECT_TRUE(has(emf, L"22/20"));
}

// Without a technical database the beam's capacity cannot be computed:
// its results are not available and written as "-", while the design's
// inlet water stays, as its supply air does.
TEST_F(EngviewPages, BeamPageWithoutACapacityShowsItsResultsAsNotAvailable)
{
    struct Case {
        int16_t opcase;
        const char* params;
        const wchar_t* firstRow;
        const wchar_t* firstValue;
        const wchar_t* power;
    };
    const Case cases[] = {
        {0, "", L"Inlet water temperature:", L"14.0 \u00b0C", L"Total cooling power:"},
        {1, "", L"Inlet water temperature:", L"14.0 \u00b0C", L"Total heating power:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opcase) + " " + c.params);
        dsg_st.opcase = c.opcase;
        std::strcpy(dsg_st.params, c.params);
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf);
        EXPECT_EQ(rowValue(emf, c.firstRow), c.firstValue);
        for (const wchar_t* label : {L"Outlet water temperature:", L"Water flow:", L"Water power:",
                                     L"Water pressure drop:", L"Air power:", c.power}) {
            const std::wstring name(label);
            EXPECT_EQ(rowValue(emf, name), L"-") << std::string(name.begin(), name.end());
        }
        // The power per length under the water power and under the total.
        const engviewtest::EmfText* water = emf.find(L"Water power:");
        const engviewtest::EmfText* total = emf.find(c.power);
        ASSERT_NE(water, nullptr);
        ASSERT_NE(total, nullptr);
        int dashes = 0;
        for (const engviewtest::EmfText& t : emf.texts())
            if ((t.y == water->y + 40 && t.x == 367) || (t.y == total->y + 40 && t.x == 1092))
                dashes += t.text == L"-" ? 1 : 100;
        EXPECT_EQ(dashes, 2);
        // The airflow and the pressures come from the flow data, not the
        // capacity: they stay.
        EXPECT_EQ(rowValue(emf, L"Supply air temperature:"), L"16.0 \u00b0C");
        EXPECT_NE(rowValue(emf, L"Total pressure drop:"), L"-");
    }
}

// Without a technical database the category-40 capacity cannot be
// computed: its water results, jet outlet temperature, air power and total
// are not available, while the design's inlet water and supply air stay.
TEST_F(EngviewPages, Category40PageWithoutACapacityShowsItsResultsAsNotAvailable)
{
    for (int16_t opcase : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(opcase);
        dsg_st.opcase = opcase;
        const wchar_t* power = opcase == 0 ? L"Total cooling power:" : L"Total heating power:";
        engviewtest::EmfRecorder emf;
        drawCat40Page(emf);
        EXPECT_EQ(rowValue(emf, L"Inlet water temperature:"), L"14.0 \u00b0C");
        EXPECT_EQ(rowValue(emf, L"Supply air temperature:"), L"16.0 \u00b0C");
        for (const wchar_t* label : {L"Outlet water temperature:", L"Water flow:", L"Water power:",
                                     L"Water pressure drop:", L"Jet outlet temperature:", L"Air power:", power}) {
            const std::wstring name(label);
            EXPECT_EQ(rowValue(emf, name), L"-") << std::string(name.begin(), name.end());
        }
    }
}

// A heating element beam whose data hold no row for its length: the
// calculation succeeds with the primary air only. The element's power is
// not available and the air power, which rounds to zero here, has no sign.
TEST_F(EngviewPages, HeatingElementWithoutItsRowShowsNoElementPower)
{
    dsg_st.opcase = 1;
    std::strcpy(dsg_st.params, "TC=E");
    engviewtest::EmfRecorder emf;
    pageValues(1, emf.dc());
    engview_page_beam(block_.get(), &values_, &room_);
    EXPECT_EQ(rowValue(emf, L"Electrical power:"), L"-");
    EXPECT_EQ(rowValue(emf, L"Inlet water temperature:"), L"(no row)");
    EXPECT_EQ(rowValue(emf, L"Air power:"), L"0 W");
    EXPECT_EQ(rowValue(emf, L"Total heating power:"), L"-");
    // No number on the page is a signed zero such as "-0" or "-0.0".
    for (const engviewtest::EmfText& t : emf.texts()) {
        const std::wstring number = t.text.substr(0, t.text.find(L' '));
        const bool negativeZero = number.size() > 1 && number[0] == L'-' &&
                                  number.find_first_not_of(L"0.", 1) == std::wstring::npos;
        EXPECT_FALSE(negativeZero) << std::string(t.text.begin(), t.text.end());
    }
}

// Settings and shares written as plain numbers lose the sign of a zero as
// the unit values do: a damper opening, an angle or an adjustment typed as
// "-0" (which passes a range from 0) or a room humidity of -0 %, and a small
// negative value that rounds to zero.
TEST_F(EngviewPages, PlainNumbersThatRoundToZeroHaveNoSign)
{
    // The texts holding a "-" followed by a number of only zeros ("-0",
    // "-0.0"); "-" alone, "-0.1" and codes such as "ZXD-600" do not count.
    const auto signedZeros = [](engviewtest::EmfRecorder& emf) {
        std::string found;
        for (const engviewtest::EmfText& t : emf.texts())
            for (size_t at = t.text.find(L'-'); at != std::wstring::npos; at = t.text.find(L'-', at + 1)) {
                size_t end = at + 1;
                while (end < t.text.size() && (t.text[end] == L'0' || t.text[end] == L'.'))
                    ++end;
                const bool zero = end > at + 1 && t.text[at + 1] == L'0' &&
                                  (end == t.text.size() || !std::iswdigit(t.text[end]));
                if (zero)
                    found += std::string(t.text.begin(), t.text.end()) + "; ";
            }
        return found;
    };
    {
        SCOPED_TRACE("beam");
        values_.damper_pos = -0.0f;
        values_.damper_min = 0.0f;
        values_.damper_max = 10.0f;
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        engview_values.humidity = -0.0f;
        engview_page_beam(block_.get(), &values_, &room_);
        EXPECT_EQ(rowValue(emf, L"Damper:"), L"0.0");
        const std::wstring air = rowValue(emf, L"Room air:");
        EXPECT_EQ(air.substr(air.rfind(L" / ")), L" / 0 %");
        EXPECT_EQ(signedZeros(emf), "");
    }
    {
        SCOPED_TRACE("diffuser");
        engviewtest::set_page_device(DSG_KIND_DIFFUSER, "ZXD-600", "ZXD");
        dsg_st.adj_ndes = 1;
        values_.damper_pos = -999.0f;
        values_.outer_pos = -0.0f;
        values_.inner_pos = -0.04f;
        engviewtest::EmfRecorder emf;
        drawDiffuserPage(emf);
        EXPECT_EQ(rowValue(emf, L"Diffuser adjustment:"), L"0.0");
        EXPECT_EQ(rowValue(emf, L"Angle:"), L"0.0");
        EXPECT_EQ(signedZeros(emf), "");
    }
}

// Displacement units and diffusers name their unit level in every unit
// system: NR/NC belong to the beam pages.
TEST_F(EngviewPages, AirDevicePagesGiveTheUnitLevelInBothUnitSystems)
{
    struct Case {
        int16_t kind;
        const char* system;
    };
    const Case cases[] = {
        {DSG_KIND_DISPLACEMENT, "SI"},
        {DSG_KIND_DISPLACEMENT, "US"},
        {DSG_KIND_DIFFUSER, "SI"},
        {DSG_KIND_DIFFUSER, "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.kind == DSG_KIND_DIFFUSER ? " diffuser" : " displacement"));
        dsg_st.kind = c.kind;
        unit_set_system(c.system);
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        if (c.kind == DSG_KIND_DIFFUSER)
            engview_page_diffuser(block_.get(), &values_, &room_);
        else
            engview_page_displacement(block_.get(), &values_, &room_);
        const auto& texts = emf.texts();
        const auto* label = emf.find(L"Unit sound pressure level:");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(has(emf, L"NR/NC:"));
        EXPECT_FALSE(has(emf, L"22/20"));
        const size_t at = static_cast<size_t>(label - texts.data());
        ASSERT_LT(at + 1, texts.size());
        EXPECT_EQ(texts[at + 1].text.rfind(L"28 ", 0), 0u) << "the unit level of the page, in any unit";
    }
}

// Under the maximum velocities of a beam page: the heat-source note in
// cooling, the user-limit warning when limits are in force and "vlim =",
// each half a row (20) under the one before, inside the frame of the
// page's rows (21 in cooling, 18 in heating, one more with one beam).
TEST_F(EngviewPages, BeamPageNotesStandInItsFrameBelowTheJetTable)
{
    struct Case {
        int16_t opcase;
        bool limits;
        int frameRows;
    };
    const Case cases[] = {{0, false, 22}, {0, true, 22}, {1, true, 19}, {1, false, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opcase) + (c.limits ? " with limits" : ""));
        dsg_st.opcase = c.opcase;
        block_->userlimits.uss = block_->userlimits.usw = c.limits ? 1 : 0;
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf);
        const auto* lastTableRow = emf.find(L"dt (nozzle jet-room air)");
        ASSERT_NE(lastTableRow, nullptr);
        int y = lastTableRow->y + 40;
        ASSERT_NO_FATAL_FAILURE(expectNoteLine(emf, L"Heat sources", c.opcase == 0, y));
        ASSERT_NO_FATAL_FAILURE(expectNoteLine(emf, L"User defined limits", c.limits, y));
        const auto* vlim = emf.find(L"vlim = ");
        ASSERT_NE(vlim, nullptr);
        EXPECT_EQ(vlim->y, y);
        const int frameBottom = emf.lowestLine();
        EXPECT_EQ(frameBottom, 25 + c.frameRows * 40);
        EXPECT_LE(vlim->y - 5 + 40, frameBottom);
    }
}

// The beam's air rows by device count and second airflow: " n x " before
// the airflow of one device, the two airflows joined by "+" (in brackets
// with more than one device), the second supply temperature, chamber value
// and pressure drop after a " / " when there is one, and "-" without air.
TEST_F(EngviewPages, BeamAirRowsByDeviceCountAndSecondChamber)
{
    const struct Case {
        int16_t devices;
        float airflow1, airflow2, supply2, chamber2, pressure2;
        const wchar_t* airflow;
        const wchar_t* supply;
        const wchar_t* chamber;
        const wchar_t* pressure;
    } cases[] = {
        {1, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f, L"40 dm\u00b3/s", L"16.0 \u00b0C", L"70 Pa", L"80 Pa"},
        {1, 40.0f, 10.0f, 18.0f, 50.0f, 60.0f, L"40 dm\u00b3/s+10 dm\u00b3/s", L"16.0 \u00b0C / 18.0 \u00b0C",
         L"70 Pa / 50 Pa", L"80 Pa / 60 Pa"},
        {2, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, L" 2 x 20 dm\u00b3/s", L"16.0 \u00b0C", L"70 Pa", L"80 Pa"},
        {2, 20.0f, 5.0f, 0.0f, 0.0f, 0.0f, L" 2 x (20 dm\u00b3/s+5 dm\u00b3/s)", L"16.0 \u00b0C", L"70 Pa",
         L"80 Pa"},
        {1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, L"-", L"16.0 \u00b0C", L"70 Pa", L"80 Pa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.devices) + " x " + std::to_string(c.airflow1) + "+" + std::to_string(c.airflow2));
        values_.supply2 = c.supply2;
        engviewtest::EmfRecorder emf;
        pageValues(c.devices, emf.dc());
        engview_values.airflow1 = c.airflow1;
        engview_values.airflow2 = c.airflow2;
        engview_values.chamber[1] = c.chamber2;
        engview_values.pressure2 = c.pressure2;
        engview_page_beam(block_.get(), &values_, &room_);
        EXPECT_EQ(rowValue(emf, L"Supply air flow:"), c.airflow);
        EXPECT_EQ(rowValue(emf, L"Supply air temperature:"), c.supply);
        EXPECT_EQ(rowValue(emf, L"Chamber pressure drop:"), c.chamber);
        EXPECT_EQ(rowValue(emf, L"Total pressure drop:"), c.pressure);
    }
}

// Displacement and diffuser pages without air or pressure: the airflow and
// the pressure drops are "-", as is the displacement unit's calculated
// airflow when the design found none.
TEST_F(EngviewPages, AirDevicePagesWithoutAirOrPressureShowDashes)
{
    for (int16_t kind : {DSG_KIND_DISPLACEMENT, DSG_KIND_DIFFUSER}) {
        SCOPED_TRACE(kind);
        engviewtest::set_page_device(kind, "MIZ-125", "ZXB");
        values_.qv1 = 0.0f;
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        engview_values.airflow1 = 0.0f;
        engview_values.pressure1 = 0.0f;
        engview_values.static1 = 0.0f;
        engview_data_page(block_.get(), &values_, &room_, 0);
        EXPECT_EQ(rowValue(emf, L"Supply air flow:"), L"-");
        EXPECT_EQ(rowValue(emf, L"Total pressure drop:"), L"-");
        if (kind == DSG_KIND_DISPLACEMENT) {
            EXPECT_EQ(rowValue(emf, L"Calculated airflow:"), L"-");
            EXPECT_EQ(rowValue(emf, L"Static pressure drop:"), L"(no row)");
        } else {
            EXPECT_EQ(rowValue(emf, L"Static pressure drop:"), L"-");
        }
    }
}

// The beam frame's rows: 21 in cooling and 18 in heating, one more with
// one main device, one with the design's minimum-airflow flag, and one in
// heating when the altitude row stands in the room column of a room with
// more than one main device.
TEST_F(EngviewPages, BeamFrameRowsByCaseDevicesAltitudeAndMinimumFlag)
{
    const struct Case {
        int16_t opcase, devices;
        float altitude;
        uint8_t minimum;
        int rows;
    } cases[] = {
        {0, 1, 0.0f, 0, 22}, {0, 2, 0.0f, 0, 21}, {0, 1, 0.0f, 1, 23}, {0, 2, 0.3f, 0, 21},
        {1, 1, 0.0f, 0, 19}, {1, 2, 0.0f, 0, 18}, {1, 2, 0.3f, 0, 19}, {1, 2, 0.3f, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opcase) + " " + std::to_string(c.devices) + " " + std::to_string(c.altitude) +
                     " " + std::to_string(c.minimum));
        dsg_st.opcase = c.opcase;
        room_.main_count = c.devices;
        block_->layout.ias = c.altitude;
        values_.aq_search = c.minimum;
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf, c.devices);
        EXPECT_EQ(emf.lowestLine(), 25 + c.rows * 40);
    }
}

// The diffuser frame's rows outside cooling and in the categories 81 to 84
// start from 11, not 12; there the shortest throw has no row, and in those
// categories the velocity list ("v", "dT", "S") stands in place of the
// maximum velocities.
TEST_F(EngviewPages, DiffuserFrameRowsInHeatingAndCategory83)
{
    engviewtest::set_page_device(DSG_KIND_DIFFUSER, "ZXB-1800-600", "ZXB");
    const struct Case {
        const char* name;
        int16_t opcase, category;
        const wchar_t* table;
        int rows;
    } cases[] = {{"cooling", 0, 0, L"Velocity point", 15},
                 {"heating", 1, 0, L"Velocity point", 14},
                 {"category 83", 0, 83, L"S", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.opcase = c.opcase;
        dsg_st.category = c.category;
        engviewtest::EmfRecorder emf;
        drawDiffuserPage(emf);
        bool table = false, shortestThrow = false;
        for (const engviewtest::EmfText& t : emf.texts()) {
            table = table || t.text == c.table;
            shortestThrow = shortestThrow || (t.text == L"L" && t.x == 760);
        }
        EXPECT_TRUE(table);
        EXPECT_EQ(has(emf, L"Velocity point"), c.category == 0);
        EXPECT_EQ(shortestThrow, c.opcase == 0 && c.category == 0);
        EXPECT_EQ(emf.lowestLine(), 25 + c.rows * 40);
    }
}

// An accessory device in the room (beyond the room's main devices) adds
// the AQ row to the beam's maximum velocities, under the nozzle jet, and a
// row to the frame: 23 in cooling, 20 in heating with one beam.
TEST_F(EngviewPages, BeamPageWithAnAccessoryHasTheAqRowOfTheMaximumVelocities)
{
    const struct Case {
        int16_t opcase;
        bool accessory;
        int frameRows;
    } cases[] = {{0, false, 22}, {0, true, 23}, {1, false, 19}, {1, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opcase) + (c.accessory ? " with accessory" : ""));
        dsg_st.opcase = c.opcase;
        room_release(&room_);
        room_init(&room_);
        const auto device = std::make_unique<loc_devicetype>();
        device->qv = 40.0f;
        gwarray_append(&room_.devices, device.get());
        if (c.accessory) {
            device->qv = 10.0f;
            gwarray_append(&room_.devices, device.get());
        }
        room_.main_count = 1;
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf);
        const auto* aq = emf.find(L"AQ diffuser jet");
        EXPECT_EQ(aq != nullptr, c.accessory);
        if (aq) {
            ASSERT_NO_FATAL_FAILURE(expectRowsUnder(emf, L"Nozzle jet", L"AQ diffuser jet", 1));
        }
        EXPECT_EQ(emf.lowestLine(), 25 + c.frameRows * 40);
    }
}

// A diffuser page keeps a row for "vlim =" under its jet table: 12 rows in
// cooling, one more with one device, two more with a room of 24 m2. With
// the jet-table switch the table, "vlim =" and three rows go, and the
// warning of the user limits follows the columns at once.
TEST_F(EngviewPages, DiffuserPageKeepsItsVelocityLimitInItsFrame)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    {
        engviewtest::EmfRecorder emf;
        drawDiffuserPage(emf);
        ASSERT_NO_FATAL_FAILURE(expectRowsUnder(emf, L"Velocity point", L"vlim = ", 3));
        EXPECT_EQ(emf.lowestLine(), 25 + 15 * 40);
    }
    dsg_st.layoutflags |= 0x01;
    block_->userlimits.uss = 1;
    engviewtest::EmfRecorder emf;
    drawDiffuserPage(emf);
    EXPECT_EQ(emf.find(L"Velocity point"), nullptr);
    EXPECT_EQ(emf.find(L"vlim = "), nullptr);
    // The right column ends with L_d three rows under the total power.
    ASSERT_NO_FATAL_FAILURE(expectRowsUnder(emf, L"Total cooling power:", L"User defined limits", 3));
    EXPECT_EQ(emf.lowestLine(), 25 + 12 * 40);
}

// The panel page with supply panels and the category-40 page write
// "vlim =" on the last row of their frame, under the velocity table (and
// under the panel's top-insulation warning when it stands there).
TEST_F(EngviewPages, PanelAndCategory40PagesKeepTheirVelocityLimitInTheirFrame)
{
    struct Case {
        const char* name;
        bool cat40;
        const char* type;
    };
    const Case cases[] = {{"panel", false, "AC"}, {"panel with warning", false, "ST"}, {"category 40", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block_->layout.nsupply = 1;
        block_->layout.iih = block_->room.rhe;
        dsg_st.pairs = dsg_pairstype{};
        std::strcpy(dsg_st.pairs.pairs[0].key, "TY");
        std::strcpy(dsg_st.pairs.pairs[0].value, c.type);
        dsg_st.pairs.count = 1;
        engviewtest::EmfRecorder emf;
        if (c.cat40) {
            dsg_st.kind = DSG_KIND_BEAM;
            drawCat40Page(emf);
        } else {
            dsg_st.kind = DSG_KIND_PANEL;
            dsg_st.panel_value = 30.0f;
            drawPanelPage(emf);
        }
        const auto* vlim = emf.find(L"vlim = ");
        ASSERT_NE(vlim, nullptr);
        EXPECT_EQ(vlim->x, 1425);
        EXPECT_EQ((vlim->y - 30) % 40, 0);
        EXPECT_EQ(emf.lowestLine(), vlim->y - 5 + 40) << "the frame closes under vlim";
        const auto* warning = emf.find(L"Warning: Ceiling integrated without top insulation,");
        EXPECT_EQ(warning != nullptr, std::strcmp(c.type, "ST") == 0);
        if (warning) {
            EXPECT_GT(vlim->y, warning->y + 20);
        }
    }
}

// The category-40 frame: 19 rows, 20 with the altitude row, for a passive
// beam under its perforated ceiling, whose row gives the ceiling's height,
// open share and hole size. Without the ceiling's row the frame closes one
// row earlier, under "vlim =".
TEST_F(EngviewPages, Category40FrameRowsWithThePerforatedCeiling)
{
    const struct Case {
        bool ceiling;
        float altitude;
        int rows;
    } cases[] = {{true, 0.0f, 19}, {true, 0.3f, 20}, {false, 0.0f, 18}, {false, 0.3f, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ceiling ? "ceiling " : "no ceiling ") + std::to_string(c.altitude));
        values_.voj_count = c.ceiling ? 1 : 0;
        values_.voj[0] = 3.0f;
        values_.voj[1] = 2.5f;
        values_.voj[2] = 0.2f;
        block_->layout.ias = c.altitude;
        engviewtest::EmfRecorder emf;
        drawCat40Page(emf);
        EXPECT_EQ(rowValue(emf, L"Perforated ceiling:"), c.ceiling ? L"2.5 m / 20 % / 3.0 mm" : L"(no row)");
        EXPECT_EQ(emf.lowestLine(), 25 + c.rows * 40);
    }
}

// The category-40 page's right column: the total power stands alone, the
// dew point on the next row, in both cases; from the supply airflow with its
// airflow per area down to the induction row, eleven rows.
TEST_F(EngviewPages, Category40TotalPowerIsFollowedByTheDewPoint)
{
    const struct Case {
        int16_t opcase;
        const wchar_t* power;
    } cases[] = {{0, L"Total cooling power:"}, {1, L"Total heating power:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcase);
        dsg_st.opcase = c.opcase;
        engviewtest::EmfRecorder emf;
        drawCat40Page(emf);
        expectRowsUnder(emf, c.power, L"D temperature:", 1);
        expectRowsUnder(emf, L"Supply air flow:", L"Induct:", 10);
    }
}

// The category-40 page's induction row names the adjustments only with at
// least one front plate, as the beam page does.
TEST_F(EngviewPages, Category40InductionRowByFrontPlateCount)
{
    values_.qez1 = 80.0f;
    values_.qez2 = 20.0f;
    block_->layout.iln = 601;
    block_->layout.inc = 2;
    struct Case {
        int16_t plates;
        const wchar_t* expected;
    };
    // A single adjustment has no sides: its position alone, as the design
    // dialog shows it under "Adjustment:".
    const Case cases[] = {{0, L"-"}, {-1, L"-"}, {1, L"#max"}, {2, L"side=#max, middle=#off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plates);
        values_.qez_sides = c.plates;
        engviewtest::EmfRecorder emf;
        drawCat40Page(emf);
        const auto& texts = emf.texts();
        const auto* label = emf.find(L"Induct:");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(emf.find(L"Position of the frontplate:"), nullptr);
        const size_t at = static_cast<size_t>(label - texts.data());
        ASSERT_LT(at + 1, texts.size());
        EXPECT_EQ(texts[at + 1].text, c.expected);
        EXPECT_EQ(texts[at + 1].y, label->y);
    }
}

// The room column by page kind and case: the case's name in the heading,
// the room air with the ceiling temperature where the page gives it and
// the case's difference exceeds 0.05 K (the panel and category-40 pages
// with a space more after "ceil. ="), the heat gain or loss ("-" under
// 0.5 W), and the dew point on the pages with water.
TEST_F(EngviewPages, RoomColumnByPageKindAndCase)
{
    enum Page { Beam, Displacement, Diffuser, Panel, Cat40 };
    const struct Case {
        const char* name;
        Page page;
        int16_t opcase;
        float rise, heat;
        const wchar_t* caseText;
        const wchar_t* air;
        const wchar_t* heatLabel;
        const wchar_t* heatValue;
    } cases[] = {
        {"beam cooling", Beam, 0, 2.0f, 800.0f, L"Cooling", L"24.0 \u00b0C / ceil. = 26.0 \u00b0C / 50 %",
         L"Heat gain:", L"800 W"},
        {"beam heating", Beam, 1, 0.05f, 0.4f, L"Heating", L"24.0 \u00b0C / 50 %", L"Heat loss:", L"-"},
        {"beam changeover", Beam, 2, -1.0f, 0.6f, L"Heating changeover",
         L"24.0 \u00b0C / ceil. = 23.0 \u00b0C / 50 %", L"Heat loss:", L"1 W"},
        {"panel cooling", Panel, 0, 2.0f, 800.0f, L"Cooling", L"24.0 \u00b0C / ceil. =  26.0 \u00b0C / 50 %",
         L"Heat gain:", L"800 W"},
        {"category 40 heating", Cat40, 1, 2.0f, 800.0f, L"Heating",
         L"24.0 \u00b0C / ceil. =  26.0 \u00b0C / 50 %", L"Heat loss:", L"800 W"},
        {"displacement cooling", Displacement, 0, 2.0f, 0.0f, L"Cooling", L"24.0 \u00b0C / 50 %", L"Heat gain:",
         L"-"},
        {"diffuser heating", Diffuser, 1, 2.0f, 800.0f, L"Heating", L"24.0 \u00b0C / 50 %", L"Heat loss:",
         L"800 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.opcase = c.opcase;
        dsg_st.category = c.page == Cat40 ? 40 : 0;
        dsg_st.kind = c.page == Displacement ? DSG_KIND_DISPLACEMENT
                      : c.page == Diffuser   ? DSG_KIND_DIFFUSER
                      : c.page == Panel      ? DSG_KIND_PANEL
                                             : DSG_KIND_BEAM;
        // Entry kind 2: the stored difference stands (the category-40 page
        // sets the block's difference by its kind before it draws).
        block_->room.rcs = block_->room.rcw = 2;
        block_->room.rds = block_->room.rdw = c.rise;
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        engview_values.heat_load = c.heat;
        engview_data_page(block_.get(), &values_, &room_, 0);
        const auto* caseText = emf.find(c.caseText);
        ASSERT_NE(caseText, nullptr);
        EXPECT_EQ(caseText->x, 35);
        EXPECT_EQ(caseText->y, 70);
        EXPECT_EQ(rowValue(emf, L"Room air:"), c.air);
        EXPECT_EQ(rowValue(emf, c.heatLabel), c.heatValue);
        EXPECT_FALSE(has(emf, c.opcase == 0 ? L"Heat loss:" : L"Heat gain:"));
        const bool water = c.page == Beam || c.page == Panel || c.page == Cat40;
        EXPECT_EQ(rowValue(emf, L"D temperature:"), water ? L"12.9 \u00b0C" : L"(no row)");
    }
}

// The diffuser's adjustment row: the plenum's adjustment when it is given
// and the diffuser's dampers do not take it, else the diffuser's own named
// by its family; the static pressure row for the families MIZ, MUQ and WEN;
// the blow angle when given; the frame grows a row with each of them.
TEST_F(EngviewPages, DiffuserAdjustmentStaticPressureAndAngleRows)
{
    const struct Case {
        const char* code;
        float plenum, diffuser, angle;
        int16_t twoDampers;
        const wchar_t* label; // null: no adjustment row
        const wchar_t* value;
        bool staticRow;
        int frameRows;
    } cases[] = {
        {"WEN-125", -999.0f, 3.0f, -999.0f, 0, L"#Airflow adjustment:", L"3.0", true, 17},
        {"MIZ-125", -999.0f, 2.0f, -999.0f, 0, L"#No of chambers in use:", L"2.0", true, 17},
        {"QUM-125", -999.0f, 4.5f, -999.0f, 0, L"#Plenum adjustment:", L"4.5", false, 16},
        {"ZXB-1800-600", -999.0f, 4.5f, -999.0f, 0, L"Diffuser adjustment:", L"4.5", false, 16},
        {"ZXB-1800-600", 7.25f, 4.5f, -999.0f, 0, L"#Plenum adjustment:", L"7.25", false, 16},
        {"ZXB-1800-600", 7.25f, 4.5f, -999.0f, 1, L"Diffuser adjustment:", L"4.5", false, 16},
        {"ZXB-1800-600", -999.0f, -999.0f, -999.0f, 0, nullptr, nullptr, false, 15},
        {"ZXB-1800-600", -999.0f, -999.0f, 30.0f, 0, nullptr, nullptr, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.plenum) + " " + std::to_string(c.twoDampers) + " " +
                     std::to_string(c.angle));
        engviewtest::set_page_device(DSG_KIND_DIFFUSER, c.code, "ZXB");
        dsg_st.twodampers = c.twoDampers;
        dsg_st.adj_ndes = 1;
        dsg_st.damper_ndes = 2;
        values_.damper_pos = c.plenum;
        values_.outer_pos = c.diffuser;
        values_.inner_pos = c.angle;
        engviewtest::EmfRecorder emf;
        drawDiffuserPage(emf);
        for (const wchar_t* label : {L"#Airflow adjustment:", L"#No of chambers in use:", L"#Plenum adjustment:",
                                     L"Diffuser adjustment:"})
            if (!c.label || std::wcscmp(label, c.label) != 0) {
                EXPECT_FALSE(has(emf, label)) << std::string(label, label + std::wcslen(label));
            }
        if (c.label) {
            EXPECT_EQ(rowValue(emf, c.label), c.value);
        }
        EXPECT_EQ(rowValue(emf, L"Angle:"), c.angle > 0.0f ? L"30.0" : L"(no row)");
        EXPECT_EQ(rowValue(emf, L"Static pressure drop:"), c.staticRow ? L"60 Pa" : L"(no row)");
        EXPECT_EQ(emf.lowestLine(), 25 + c.frameRows * 40);
    }
}

TEST_F(EngviewPages, PerAreaValuesFromFourPointNineNineSquareMetres)
{
    dsg_st.kind = DSG_KIND_DISPLACEMENT;
    for (float area : {4.99f, 4.98f}) {
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        engview_values.area = area;
        engview_page_displacement(block_.get(), &values_, &room_);
        const auto* supply = emf.find(L"Supply air temperature:");
        ASSERT_NE(supply, nullptr);
        // Row 2 holds the airflow; the per-area row pushes the temperature to row 4.
        const int row = (supply->y - 30) / 40;
        EXPECT_EQ(row, area >= 4.99f ? 4 : 3) << area;
    }
}

TEST_F(EngviewPages, SideNamesByLayoutPattern)
{
    values_.qez_sides = 2;
    values_.qez1 = 80.0f;
    values_.qez2 = 20.0f;
    struct Case {
        int16_t pattern, columns, rows;
        const wchar_t* expected;
    };
    const Case cases[] = {{601, 1, 1, L"left=#max, right=#off"},
                          {601, 2, 1, L"side=#max, middle=#off"},
                          {602, 2, 1, L"left=#max, right=#off"},
                          {602, 1, 2, L"side=#max, middle=#off"}};
    for (const Case& c : cases) {
        block_->layout.iln = c.pattern;
        block_->layout.inc = c.columns;
        block_->layout.inr = c.rows;
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf);
        EXPECT_TRUE(has(emf, c.expected)) << c.pattern << " " << c.columns;
    }
    values_.qez_sides = 1;
    engviewtest::EmfRecorder emf;
    drawBeamPage(emf);
    EXPECT_TRUE(has(emf, L"#max"));
    EXPECT_FALSE(has(emf, L"side="));
    EXPECT_FALSE(has(emf, L"middle="));
}

TEST_F(EngviewPages, PanelWithSupplyAirButNoWaterConnectionShowsRedNote)
{
    dsg_st.kind = DSG_KIND_PANEL;
    dsg_st.panel_value = 30.0f;
    dsg_st.panel_all_counts = 0;
    block_->layout.nsupply = 1;
    block_->layout.nplain = 0;
    engviewtest::EmfRecorder emf;
    drawPanelPage(emf);
    const auto* note = emf.find(L"No devices with water connection!");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->colour, RGB(255, 0, 0));
    EXPECT_EQ(note->x, 35); // the left column's label x
    EXPECT_TRUE(has(emf, L"Supply air flow:"));
}

// The red note stands on the row under the panel capacity from the label x
// of the water rows' column and ends clear of that column's right edge:
// the divider (2 wide at 750) or the frame (4 wide at 1475).
TEST_F(EngviewPages, RedNoteEndsWithinItsColumn)
{
    const struct Case {
        const char* name;
        float air;
        int x, columnEnd;
    } cases[] = {{"supply air, water rows left", 30.0f, 35, 749}, {"no air, water rows right", 0.0f, 760, 1473}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.kind = DSG_KIND_PANEL;
        dsg_st.panel_value = c.air;
        block_->layout.nsupply = c.air > 0.0f ? 1 : 0;
        block_->layout.nplain = 0;
        engviewtest::EmfRecorder emf;
        drawPanelPage(emf);
        const auto* note = emf.find(L"No devices with water connection!");
        const auto* capacity = emf.find(L"Panel capacity:");
        ASSERT_NE(note, nullptr);
        ASSERT_NE(capacity, nullptr);
        EXPECT_EQ(note->x, c.x);
        EXPECT_EQ(note->y, capacity->y + 40);
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        qafont_select(dc, "JET_TBT");
        SIZE size{};
        GetTextExtentPoint32W(dc, note->text.c_str(), static_cast<int>(note->text.size()), &size);
        DeleteDC(dc);
        EXPECT_GT(size.cx, 300);
        EXPECT_LT(note->x + size.cx, c.columnEnd);
    }
}

TEST_F(EngviewPages, PanelWaterRowsFillTheRightColumnWithoutSupplyAir)
{
    dsg_st.kind = DSG_KIND_PANEL;
    dsg_st.panel_value = 0.0f;
    block_->layout.nplain = 2;
    dsg_st.pairs = dsg_pairstype{};
    std::strcpy(dsg_st.pairs.pairs[0].key, "L");
    std::strcpy(dsg_st.pairs.pairs[0].value, "2400");
    std::strcpy(dsg_st.pairs.pairs[1].key, "W");
    std::strcpy(dsg_st.pairs.pairs[1].value, "600");
    dsg_st.pairs.count = 2;
    engviewtest::EmfRecorder emf;
    drawPanelPage(emf);
    const auto* capacity = emf.find(L"Panel capacity:");
    ASSERT_NE(capacity, nullptr);
    EXPECT_EQ(capacity->x, 760); // the right column from its first row
    EXPECT_EQ(capacity->y, 30 + 5 * 40);
    EXPECT_TRUE(has(emf, L"  (2 x "));
    const auto* perArea = emf.find(L", floor ");
    ASSERT_NE(perArea, nullptr);
    EXPECT_EQ(perArea->text.compare(0, 6, L"panel "), 0);
    EXPECT_FALSE(has(emf, L"No devices with water connection!"));
    EXPECT_FALSE(has(emf, L"Supply air flow:"));
}

// With supply air the water rows follow the room rows in the left column as
// a part of their own: a line of the frame's heavy pen closes the rows
// above them across that column. Without air they stand in the right
// column from its first row, under the heading line.
TEST_F(EngviewPages, PanelWaterRowsUnderTheRoomRowsStartWithAHeavyLine)
{
    const struct Case {
        const char* name;
        float panelAirflow;
        int16_t supply, exhaust, plain;
        bool left;
    } cases[] = {{"supply panel", 30.0f, 1, 0, 0, true},
                 {"exhaust panel", 30.0f, 0, 1, 0, true},
                 {"without air", 0.0f, 0, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.kind = DSG_KIND_PANEL;
        dsg_st.panel_value = c.panelAirflow;
        block_->layout.nsupply = c.supply;
        block_->layout.nexhaust = c.exhaust;
        block_->layout.nplain = c.plain;
        engviewtest::EmfRecorder emf;
        drawPanelPage(emf);
        const auto* inlet = emf.find(L"Inlet water temperature:");
        ASSERT_NE(inlet, nullptr);
        EXPECT_EQ(inlet->x < 750, c.left);
        const int top = inlet->y - 5;
        // The heavy pen: the one of the heading line across the table.
        int heavy = -1, thin = -1;
        std::vector<engviewtest::EmfLine> atTop;
        for (const engviewtest::EmfLine& l : emf.lines()) {
            if (l.y1 == 105 && l.y2 == 105 && l.x1 == 25 && l.x2 == 1475)
                heavy = l.width;
            if (l.y1 == 145 && l.y2 == 145 && l.x1 == 25 && l.x2 == 1475)
                thin = l.width;
            if (l.y1 == top && l.y2 == top && l.x1 == 25 && l.x2 == 750)
                atTop.push_back(l);
        }
        ASSERT_GT(heavy, thin) << "the heading line is drawn with the heavy pen, the row lines with the thin one";
        ASSERT_GE(thin, 0);
        EXPECT_EQ(atTop.size(), c.left ? 1u : 0u);
        if (!atTop.empty()) {
            EXPECT_EQ(atTop.front().width, heavy);
        }
    }
}

// The outlet of a fixture panel's supply slot: one jet through 0.01 m2
// carrying the panel's airflow at the room's supply temperature, started
// where the room's simulation placed it.
int panelSlotOutlet(int16_t, const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* o)
{
    jet_outlet_init(o);
    std::strncpy(o->code, device->code, sizeof o->code - 1);
    o->kind = 1;
    o->jet_count = 1;
    o->qv_total = device->qv / 1000.0;
    o->supply_temp = room->supply_temp;
    o->room_temp = room->air_temp;
    o->install_h = device->position[2] / 1000.0;
    std::memcpy(o->position, device->position, sizeof o->position);
    o->area[0] = 0.01;
    o->d[0] = 0.1;
    o->c0[0] = 0.08;
    o->qv0[0] = o->qv_total;
    for (int c = 0; c < 3; ++c)
        o->start[0][c] = device->jets[0].start[c] / 1000.0;
    o->sizes_mm[0] = 100.0f;
    return 0;
}

// A panel in the ceiling of the room (x across its width, y along its
// length, mm from the floor's centre) given a slot that blows along the
// room with `jets` jets of the airflow (l/s).
loc_devicetype slotPanel(int16_t id, double x, double y, float height, int16_t jets, float airflow)
{
    loc_devicetype d;
    std::memset(&d, 0, sizeof d);
    d.id = id;
    d.category = 41;
    d.kind = DSG_KIND_PANEL;
    std::strcpy(d.code, "MUQ/S-600-2400");
    d.position[0] = x;
    d.position[1] = y;
    d.position[2] = height * 1000.0;
    d.direction[1] = 1.0;
    d.up[2] = 1.0;
    d.jet_count = jets;
    d.symbol_flag = 1;
    d.qv = airflow;
    d.tlo_value = -999.0f;
    return d;
}

// The room jet simulation of the panels in a room of the fixture's height,
// its supply air 8 K under the room's 24 degC, as the picture driver runs
// it before the page: 0, and the shortest drop length it found.
double simulatePanels(loc_roomtype& room, float length, float width, const std::vector<loc_devicetype>& panels)
{
    room_release(&room);
    room_init(&room);
    engviewtest::set_room_size(room, length, width);
    room.air_temp = 24.0f;
    room.supply_temp = 16.0f;
    room_device_outline(&room);
    for (const loc_devicetype& d : panels)
        gwarray_append(&room.devices, &d);
    room.main_count = static_cast<int16_t>(panels.size());
    room.n_first = room.main_count;
    dsg_st.layout.ivl = 1;
    dsg_st.layout.iih = room.height;
    dsg_st.viewmode = 0;
    dsg_st.kconf = -1.0f;
    dsg_st.accessory_count = 0;
    dsg_st.eto_beam = 0;
    jet_room_set_outlet_reader(panelSlotOutlet);
    const int rc = jet_room_simulate(-1, nullptr, &room);
    jet_room_set_outlet_reader(nullptr);
    EXPECT_EQ(rc, 0);
    return jet_room_shortest_drop();
}

// The value of the shortest drop length's row (L with index d, drawn in
// pieces) in the right column; "(no row)" without it.
std::wstring shortestDropText(engviewtest::EmfRecorder& emf)
{
    for (const engviewtest::EmfText& label : emf.texts()) {
        if (label.text != L"L" || label.x != 760)
            continue;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == label.y && t.x == 1092)
                return t.text;
        return L"(no value)";
    }
    return L"(no row)";
}

// The shortest drop length among the supply rows of a panel page: the
// shortest path after which one of the room's jets leaves the ceiling, as
// the simulation run before the page found it, or "-". The room's panels
// are given jets here (the sample panels have none). The oracle is the
// simulation of each panel alone in the hall (placed so that their jets
// neither meet nor run beside each other): with both, the page shows the
// shorter of their two lengths, in either order. In the 6 m
// office the jet from the middle meets the end wall still at the ceiling,
// and a panel without jets drops nothing: "-", not the length of the
// simulation before. A heating page has no such row, even after jets
// dropped.
TEST_F(EngviewPages, PanelPageShowsTheShortestDropOfTheRoomsJets)
{
    const loc_devicetype slow = slotPanel(5, -2000.0, -5000.0, 2.7f, 1, 20.0f);
    const loc_devicetype fast = slotPanel(6, 2000.0, -4500.0, 2.7f, 1, 40.0f);
    const double slowDrop = simulatePanels(room_, 12.0f, 8.0f, {slow});
    const double fastDrop = simulatePanels(room_, 12.0f, 8.0f, {fast});
    ASSERT_GT(slowDrop, 0.01);
    ASSERT_GT(fastDrop, slowDrop + 0.2) << "the stronger jet stays longer at the ceiling";
    // Both jets leave the ceiling on their way to the far end wall.
    EXPECT_LT(fastDrop, 10.5);

    const struct Case {
        const char* name;
        float length, width;
        std::vector<loc_devicetype> panels;
        int16_t opcase;
        double drop; // 0: "-"; negative: no row
    } cases[] = {
        {"one panel in the hall", 12.0f, 8.0f, {slow}, 0, slowDrop},
        {"one panel in the office", 6.0f, 4.0f, {slotPanel(5, 0.0, 0.0, 2.7f, 1, 20.0f)}, 0, 0.0},
        {"two panels in the hall", 12.0f, 8.0f, {fast, slow}, 0, slowDrop},
        {"the two the other way round", 12.0f, 8.0f, {slow, fast}, 0, slowDrop},
        {"a panel without jets", 12.0f, 8.0f, {slotPanel(5, -2000.0, -5000.0, 2.7f, 0, 20.0f)}, 0, 0.0},
        {"heating", 12.0f, 8.0f, {fast, slow}, 1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.kind = DSG_KIND_PANEL;
        dsg_st.panel_value = 30.0f;
        block_->layout.nsupply = static_cast<int16_t>(c.panels.size());
        const double found = simulatePanels(room_, c.length, c.width, c.panels);
        if (c.drop >= 0.0) {
            EXPECT_NEAR(found, c.drop, 1e-9);
        }
        dsg_st.opcase = c.opcase;
        engviewtest::EmfRecorder emf;
        drawPanelPage(emf);
        const std::wstring shown = shortestDropText(emf);
        if (c.drop < 0.0) {
            EXPECT_EQ(shown, L"(no row)");
        } else if (c.drop == 0.0) {
            EXPECT_EQ(shown, L"-");
        } else {
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown.substr(shown.size() - 2), L" m");
            EXPECT_NEAR(std::wcstod(shown.c_str(), nullptr), c.drop, 0.05);
        }
    }
}

// The exhaust panels' rows under the supply rows, after a group line across
// the right column: the exhaust airflow with the share of each of more
// than one panel, the unit level of one, and the exhaust adjustment named
// by the family (ZEK the airflow, MUQ the chambers in use).
TEST_F(EngviewPages, PanelExhaustRowsByCountAndFamily)
{
    const struct Case {
        const char* code;
        int16_t exhaust;
        const wchar_t* airflow;
        int unitLevels; // the supply panel's and, with one exhaust panel, its own
        const wchar_t* adjustment;
        bool staticRow;
    } cases[] = {
        {"ZEK-600-2400", 1, L"40 dm\u00b3/s", 2, L"#Airflow adjustment:", false},
        {"MUQ/S-600-2400", 2, L"40 dm\u00b3/s  (2 x 20 dm\u00b3/s)", 1, L"#No of chambers in use:", true},
        {"ZXB-1800-600", 2, L"40 dm\u00b3/s  (2 x 20 dm\u00b3/s)", 1, L"Diffuser adjustment:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        engviewtest::set_page_device(DSG_KIND_PANEL, c.code, "NEJ");
        dsg_st.panel_value = 30.0f;
        dsg_st.adj_ndes = 1;
        block_->layout.nsupply = 1;
        block_->layout.nexhaust = c.exhaust;
        values_.qv2 = 40.0f;
        values_.outer_pos2 = 3.0f;
        engviewtest::EmfRecorder emf;
        drawPanelPage(emf);
        const auto* head = emf.find(L"Exhaust air flow:");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->x, 760);
        EXPECT_EQ(rowValue(emf, L"Exhaust air flow:"), c.airflow);
        int levels = 0, statics = 0;
        for (const engviewtest::EmfText& t : emf.texts()) {
            levels += t.text == L"Unit sound pressure level:" ? 1 : 0;
            statics += t.text == L"Static pressure drop:" && t.y > head->y ? 1 : 0;
        }
        EXPECT_EQ(levels, c.unitLevels);
        EXPECT_EQ(statics, c.staticRow ? 1 : 0);
        const auto* adjustment = emf.find(c.adjustment);
        ASSERT_NE(adjustment, nullptr);
        EXPECT_GT(adjustment->y, head->y);
        EXPECT_EQ(rowValue(emf, c.adjustment), L"3.0");
        bool groupLine = false;
        for (const engviewtest::EmfLine& l : emf.lines())
            groupLine = groupLine || (l.width == 4 && l.x1 == 750 && l.x2 == 1475 && l.y1 == head->y - 5 &&
                                      l.y2 == l.y1);
        EXPECT_TRUE(groupLine);
    }
}

// Two supply panels share the supply airflow and the air power, each shown
// in brackets, and have no unit level row.
TEST_F(EngviewPages, PanelSupplyRowsOfTwoPanels)
{
    engviewtest::set_page_device(DSG_KIND_PANEL, "ZXB-1800-600", "NEJ");
    dsg_st.panel_value = 30.0f;
    block_->layout.nsupply = 2;
    engviewtest::EmfRecorder emf;
    drawPanelPage(emf);
    EXPECT_EQ(rowValue(emf, L"Supply air flow:"), L"40 dm\u00b3/s  (2 x 20 dm\u00b3/s)");
    const std::wstring air = rowValue(emf, L"Air power:");
    EXPECT_NE(air.find(L"  (2 x "), std::wstring::npos) << std::string(air.begin(), air.end());
    EXPECT_FALSE(has(emf, L"Unit sound pressure level:"));
}

// The water connection page: the title centred on the page's first row and
// the four column heads on the table's first row, the table's width cut
// into five equal parts of 290 of which the connection name takes two.
TEST_F(EngviewPages, WaterConnectionPageColumns)
{
    engviewtest::set_page_device(DSG_KIND_PANEL, "ZXB-1800-600", "NEJ");
    engviewtest::EmfRecorder emf;
    pageValues(1, emf.dc());
    engview_page_panel(block_.get(), &values_, &room_, 1);
    const auto* title = emf.find(L"Water connection info");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 750);
    EXPECT_EQ(title->y, 30);
    const struct Head {
        const wchar_t* text;
        int x;
    } heads[] = {{L"Serial connection", 30}, {L"Water flow rate", 610}, {L"Water pressure drop", 900},
                 {L"Panel capacity avg", 1190}};
    for (const Head& h : heads) {
        const auto* t = emf.find(h.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, h.x);
        EXPECT_EQ(t->y, 110);
    }
    EXPECT_FALSE(has(emf, L"Room:"));
}

// The panels' installation rows under the installation height, by its
// distance from the 2.7 m ceiling (more than 5 cm: exposed), and whether the
// capacity used the effective-area ratio; a panel of type ST in the ceiling
// gets the top-insulation warning and a frame two rows deeper. Without
// supply air the left column is the longer: five room rows, the
// installation height and the two installation rows end it on row 10.
TEST_F(EngviewPages, PanelInstallationRowsAndTheTopInsulationWarning)
{
    const struct Case {
        const char* name;
        float height;
        const char* type;
        uint8_t byRange;
        const wchar_t* installation;
        const wchar_t* ratio;
        bool warning;
    } cases[] = {
        {"ST at the ceiling", 2.7f, "ST", 0, L"Ceiling integration installation", L"0.00 not used in calculation", true},
        {"ST 5 cm below", 2.65f, "ST", 1, L"Ceiling integration installation", L"0.00 used in calcualtion", true},
        {"ST 10 cm below", 2.6f, "ST", 0, L"Exposed installation", L"0.00 not used in calculation", false},
        {"AC at the ceiling", 2.7f, "AC", 1, L"Ceiling integration installation", L"0.00 used in calcualtion", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.kind = DSG_KIND_PANEL;
        dsg_st.panel_value = 0.0f;
        block_->layout.nplain = 1;
        block_->layout.iih = c.height;
        values_.panel_by_range = c.byRange;
        dsg_st.pairs = dsg_pairstype{};
        std::strcpy(dsg_st.pairs.pairs[0].key, "TY");
        std::strcpy(dsg_st.pairs.pairs[0].value, c.type);
        dsg_st.pairs.count = 1;
        engviewtest::EmfRecorder emf;
        drawPanelPage(emf);
        const auto* height = emf.find(L"Installation height:");
        const auto* installation = emf.find(c.installation);
        const auto* ratio = emf.find(L"Eff. panel area / ceiling area:");
        const auto* ratioValue = emf.find(c.ratio);
        ASSERT_NE(height, nullptr);
        ASSERT_NE(installation, nullptr);
        ASSERT_NE(ratio, nullptr);
        ASSERT_NE(ratioValue, nullptr);
        EXPECT_EQ(installation->x, 367);
        EXPECT_EQ(installation->y, height->y + 40);
        EXPECT_EQ(ratio->y, height->y + 80);
        EXPECT_EQ(ratioValue->x, 367);
        EXPECT_EQ(ratioValue->y, ratio->y);
        const auto* warning = emf.find(L"Warning: Ceiling integrated without top insulation,");
        EXPECT_EQ(warning != nullptr, c.warning);
        if (warning) {
            EXPECT_EQ(warning->x, 35);
            EXPECT_EQ(warning->y, 30 + 10 * 40);
        }
        // The warning's two lines, half a row apart, take two rows: the
        // second stands in the frame's last row as a row's own text does.
        EXPECT_EQ(emf.lowestLine(), 25 + (c.warning ? 12 : 10) * 40);
    }
}

// Flow data of a panel with air, 20 Pa static at 30 l/s on a 125 mm duct,
// whose measuring pressure cannot be had: the product has no record, so no
// k factor, in the technical database.
int16_t panelWithoutKFactorFinder(int16_t, const char*, const char* code, const char*, const char*, const char*,
                                  int16_t, int16_t, qpca_flowdatatype* out)
{
    std::memset(out, 0, sizeof *out);
    std::strcpy(out->classid, "NEJ");
    std::strncpy(out->name, code, sizeof out->name - 1);
    out->nduct = 1;
    out->duct.type = 10;
    out->duct.size1 = 125;
    out->duct.qvmin = 10.0f;
    out->duct.qvmax = 60.0f;
    out->conntype = 10;
    out->connarea = 0.0122718f;
    out->dpexponent = 2.0f;
    out->nadjpoint = 1;
    out->adjpoint[0] = 30.0f;
    out->adjpoint[1] = 20.0f;
    return 0;
}

// The operating point of a panel fails on the measuring pressure after its
// pressures were worked out: the page shows none of them, the static
// pressure no more than the total, and still draws.
TEST_F(EngviewPages, PanelWhosePointFailsShowsNoPressures)
{
    engviewtest::set_page_device(DSG_KIND_PANEL, "MUQ/S-600-2400", "NEJ");
    dsg_st.panel_value = 10.0f;
    dsg_st.dbh = -1;
    block_->layout.nsupply = 1;
    values_.qv1 = 30.0f;
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(drawWithFlowData(emf, panelWithoutKFactorFinder), 0);
    const auto& texts = emf.texts();
    int dashes = 0;
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].text == L"Static pressure drop:" || texts[i].text == L"Total pressure drop:")
            dashes += texts[i + 1].text == L"-" ? 1 : 0;
    EXPECT_EQ(dashes, 2);
    EXPECT_TRUE(has(emf, L"Supply air flow:"));
}

TEST_F(EngviewPages, FailingValuesEndABeamPageButNotADiffuserPage)
{
    values_.qv1 = 0.0f; // no design airflow: the values fail
    engviewtest::EmfRecorder beam;
    block_->dc[0] = beam.dc();
    EXPECT_EQ(engview_draw_pictures(nullptr, block_.get(), &values_, 0), -1);
    dsg_st.kind = DSG_KIND_DIFFUSER;
    engviewtest::EmfRecorder diffuser;
    block_->dc[0] = diffuser.dc();
    EXPECT_EQ(engview_draw_pictures(nullptr, block_.get(), &values_, 0), 0);
    const auto& texts = diffuser.texts();
    bool dash = false;
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].text == L"Total pressure drop:" && texts[i + 1].text == L"-")
            dash = true;
    EXPECT_TRUE(dash);
    EXPECT_TRUE(diffuser.find(L"R101 Office") != nullptr);
}

// No flow data of the product are found.
int16_t noFlowDataFinder(int16_t, const char*, const char*, const char*, const char*, const char*, int16_t, int16_t,
                         qpca_flowdatatype*)
{
    return -1;
}

// Flow data that cannot be found clear the page's pressures and unit level:
// a beam page ends with -1, a displacement or diffuser page is drawn with
// "-" for them. Without a measuring pressure (none without a database) only
// the beam's point fails: the other pages do not ask for one.
TEST_F(EngviewPages, MissingFlowDataOrAFailedPointClearsTheAirValues)
{
    struct Finder {
        const char* name;
        air_finder_fn finder;
    };
    const Finder finders[] = {{"no flow data", noFlowDataFinder}, {"no measuring pressure", panelWithoutKFactorFinder}};
    // Only the beam's page shows the measuring pressure: a diffuser or a
    // displacement unit without one has its operating point all the same.
    const struct {
        int16_t kind;
        int rc;
        bool pointWithoutMeasuring;
    } kinds[] = {{DSG_KIND_BEAM, -1, false}, {DSG_KIND_DISPLACEMENT, 0, true}, {DSG_KIND_DIFFUSER, 0, true}};
    dsg_st.dbh = -1;
    block_->layout.nsupply = 1;
    values_.qv1 = 30.0f;
    for (const Finder& f : finders) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(k.kind));
            dsg_st.kind = k.kind;
            engviewtest::EmfRecorder emf;
            EXPECT_EQ(drawWithFlowData(emf, f.finder), k.rc);
            const bool point = k.pointWithoutMeasuring && f.finder == panelWithoutKFactorFinder;
            EXPECT_EQ(engview_values.pressure1 > 0.0f, point);
            if (!point)
                EXPECT_FLOAT_EQ(engview_values.unit_level, 0.0f);
            if (k.rc == 0)
                EXPECT_EQ(rowValue(emf, L"Total pressure drop:") != L"-", point);
            // The stand-in flow data carry no sound: the level stays "-".
            if (k.rc == 0 && !point)
                EXPECT_EQ(rowValue(emf, L"Unit sound pressure level:"), L"-");
        }
    }
}

// The diffuser's total power is n times the air power of one device at the
// room's state of the case, and goes into the block's diffuser record. The
// expected powers come from the moist-air density worked out by hand
// (Magnus saturation pressure, sea level): 20 l/s at 16 degC into 24 degC
// and 50 % is 195.6 W; at 30 degC into 21 degC and 30 % it is 209.6 W.
TEST_F(EngviewPages, DiffuserPageShowsAndStoresItsTotalAirPower)
{
    struct Case {
        int16_t opcase, devices;
        float supply, power; // power: the total of the devices
        const wchar_t* label;
        const wchar_t* text;
    };
    const Case cases[] = {{0, 2, 16.0f, 391.3f, L"Total cooling power:", L"391 W  (2 x 196 W)"},
                          {1, 2, 30.0f, 419.3f, L"Total heating power:", L"419 W  (2 x 210 W)"},
                          {0, 1, 16.0f, 195.6f, L"Total cooling power:", L"196 W"}};
    dsg_st.kind = DSG_KIND_DIFFUSER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dsg_st.opcase = c.opcase;
        values_.supply1 = c.supply;
        block_->mixing.mp1 = block_->mixing.mp5 = -1.0f;
        engviewtest::EmfRecorder emf;
        pageValues(c.devices, emf.dc());
        engview_values.airflow1 = 20.0f; // per device, whatever the count
        engview_page_diffuser(block_.get(), &values_, &room_);
        const auto& texts = emf.texts();
        bool found = false;
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            found = found || (texts[i].text == c.label && texts[i + 1].text == c.text);
        EXPECT_TRUE(found);
        EXPECT_NEAR(c.opcase != 0 ? block_->mixing.mp5 : block_->mixing.mp1, c.power, 0.5f);
        EXPECT_FLOAT_EQ(c.opcase != 0 ? block_->mixing.mp1 : block_->mixing.mp5, -1.0f);
    }
}

// A diffuser without air has no power to show, per device or per room area.
TEST_F(EngviewPages, DiffuserWithoutPowerShowsNoPowerPerArea)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    engviewtest::EmfRecorder emf;
    pageValues(1, emf.dc());
    engview_values.airflow1 = 0.0f;
    engview_page_diffuser(block_.get(), &values_, &room_);
    const auto& texts = emf.texts();
    const auto* label = emf.find(L"Total cooling power:");
    ASSERT_NE(label, nullptr);
    const size_t at = static_cast<size_t>(label - texts.data());
    ASSERT_LT(at + 2, texts.size());
    EXPECT_EQ(texts[at + 1].text, L"-");
    EXPECT_EQ(texts[at + 2].text, L"-");
    EXPECT_EQ(texts[at + 2].y, texts[at + 1].y + 40);
}

TEST_F(EngviewPages, EtoMarkWhenTheUserLimitsOfTheCaseAreInForce)
{
    values_.qv1 = 0.0f;
    dsg_st.kind = DSG_KIND_DIFFUSER;
    for (int16_t flags : {0, 8}) {
        block_->userlimits.uss = flags;
        engviewtest::EmfRecorder emf;
        block_->dc[0] = emf.dc();
        EXPECT_EQ(engview_draw_pictures(nullptr, block_.get(), &values_, 0), 0);
        const auto* mark = emf.find(L"ETO Product");
        if (flags == 0) {
            EXPECT_EQ(mark, nullptr);
        } else {
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->x, 750);
            EXPECT_EQ(mark->y, 400); // H = 720: the larger of 400 and 385
        }
    }
}

TEST_F(EngviewPages, BoostModePagesNameTheirPosition)
{
    dsg_st.zunt_series = 1;
    const wchar_t* names[3] = {L"Min", L"Normal", L"Boost"};
    for (int p = 0; p < 3; ++p) {
        engviewtest::EmfRecorder emf;
        pageValues(1, emf.dc());
        engview_values.position = p;
        engview_page_beam(block_.get(), &values_, &room_);
        const auto* name = emf.find(names[p]);
        ASSERT_NE(name, nullptr) << p;
        EXPECT_EQ(name->y, 30); // row 0, left
        EXPECT_FALSE(has(emf, L"Chamber pressure drop:"));
        EXPECT_TRUE(has(emf, L"Static / WUK pressure:"));
        // The first nozzle row blows at Min and Normal; the boost row joins it
        // at Boost, the design dialog's chambers 1 and 2.
        EXPECT_TRUE(has(emf, p == 2 ? L"Chamber 1 / Chamber 2" : L"Chamber 1 pressure")) << p;
        EXPECT_FALSE(has(emf, L"Chamber 2 pressure")) << p;
        EXPECT_TRUE(has(emf, L"Min=0.0 / WUK=0.0"));
        EXPECT_FALSE(has(emf, L"Damper:"));
    }
}

// The opening row of a beam page: a nozzle-chamber beam names it the
// nozzle opening, the others the damper; the opening shows only when it is
// given and its limits leave room to adjust it.
TEST_F(EngviewPages, BeamPageShowsAGivenOpening)
{
    struct Case {
        int16_t kind;
        float position, low, high;
        const wchar_t* label;
        const wchar_t* absent;
        const wchar_t* value;
    } const cases[] = {
        {DSG_KIND_BEAM, 3.5f, 0.0f, 10.0f, L"Damper:", L"Nozzle opening:", L"3.5"},
        {DSG_KIND_DIFFUSER_COIL, 3.5f, 0.0f, 10.0f, L"Nozzle opening:", L"Damper:", L"3.5"},
        {DSG_KIND_DIFFUSER_COIL, 0.0f, 0.0f, 4.0f, L"Nozzle opening:", L"Damper:", L"0.0"},
        {DSG_KIND_BEAM, 7.26f, 2.0f, 2.06f, L"Damper:", L"Nozzle opening:", L"7.3"},
        {DSG_KIND_BEAM, 3.5f, 2.0f, 2.05f, L"Damper:", L"Nozzle opening:", L"-"},
        {DSG_KIND_BEAM, 3.5f, 5.0f, 5.0f, L"Damper:", L"Nozzle opening:", L"-"},
        {DSG_KIND_DIFFUSER_COIL, -999.0f, 0.0f, 10.0f, L"Nozzle opening:", L"Damper:", L"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.position) + " " + std::to_string(c.low) + ".." +
                     std::to_string(c.high));
        dsg_st.kind = c.kind;
        values_.damper_pos = c.position;
        values_.damper_min = c.low;
        values_.damper_max = c.high;
        engviewtest::EmfRecorder emf;
        drawBeamPage(emf);
        EXPECT_FALSE(has(emf, c.absent));
        const engviewtest::EmfText* label = emf.find(c.label);
        ASSERT_NE(label, nullptr);
        std::wstring value = L"(no value)";
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == label->y && t.x == 1092)
                value = t.text;
        EXPECT_EQ(value, c.value);
        // The row stands under the frontplate / induct row.
        expectRowsUnder(emf, L"Induct:", c.label, 1);
    }
}

TEST_F(EngviewPages, OnePictureOfEachPageKind)
{
    dsg_st.panel_value = 30.0f;
    block_->layout.nsupply = 1;
    room_.jet_results[2][0] = 0.4f;
    room_.jet_results[2][1] = 1.5f;
    room_.jet_results[0][0] = 0.2f;
    room_.velocity_table[0] = {0.0f, 2.0f, 1.2f, 0.0, 0.0};
    room_.velocity_table[1] = {0.3f, 1.0f, 1.8f, 0.0, 0.0};
    room_.velocity_count = 2;
    struct Kind {
        const char* name;
        int16_t kind, category;
        int picture;
    };
    const Kind kinds[] = {{"beam", DSG_KIND_BEAM, 0, 0},         {"displacement", DSG_KIND_DISPLACEMENT, 0, 0},
                          {"diffuser", DSG_KIND_DIFFUSER, 0, 0}, {"panel", DSG_KIND_PANEL, 0, 0},
                          {"cat40", DSG_KIND_BEAM, 40, 0},       {"panel_water", DSG_KIND_PANEL, 0, 1}};
    for (const Kind& k : kinds) {
        dsg_st.kind = k.kind;
        dsg_st.category = k.category;
        const engviewtest::PageCanvas canvas;
        pageValues(1, canvas.dc());
        engview_data_page(block_.get(), &values_, &room_, k.picture);
        const tavtest::Image image = engviewtest::pageImage(canvas);
        const std::string file = std::string("engview_page_") + k.name + ".png";
        tavtest::savePng(image, tavtest::binPath() + L"\\" + std::wstring(file.begin(), file.end()));
        EXPECT_EQ(tavtest::compareWithGolden(image,
                                             L"design/engview/pictures/tests/data/" +
                                                 std::wstring(file.begin(), file.end()),
                                             48, 0.003),
                  "")
            << k.name;
    }
}

} // namespace
