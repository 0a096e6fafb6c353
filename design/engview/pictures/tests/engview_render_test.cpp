// The page renderer's own part of a page: the ETO mark by the layout's ETO
// settings, the altitude row of the room column, a layout without devices
// and a room without area, read back from the texts of an enhanced
// metafile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engview_render_fixture.h"

namespace {

std::wstring lengthText(float metres)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(text, ENGVIEW_UNIT_LENGTH, metres, 1);
    return wide(text);
}

TEST_F(EngviewRender, EtoMarkByTheLayoutsEtoSettings)
{
    struct Case {
        const char* name;
        float altitude;
        int16_t free_installation;
        float attachment;
        int16_t limits;
        bool marked;
    };
    const Case cases[] = {
        {"none", 0.0f, 0, 0.0f, 0, false},
        {"altitude at 0.5 m", 0.5f, 0, 0.0f, 0, false},
        {"altitude above 0.5 m", 0.6f, 0, 0.0f, 0, true},
        {"free installation", 0.0f, 1, 0.0f, 0, true},
        {"attachment of 0.5", 0.0f, 0, 0.5f, 0, false},
        {"attachment above 0.5", 0.0f, 0, 600.0f, 0, true},
        {"user limits of the case", 0.0f, 0, 0.0f, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block_->layout.ias = c.altitude;
        block_->layout.cfi = c.free_installation;
        block_->layout.cvl = c.attachment;
        block_->userlimits.uss = c.limits;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const auto* mark = emf.find(L"ETO Product");
        EXPECT_EQ(mark != nullptr, c.marked);
    }
}

// Class 4 has the cooling beams' header of 960 and, unlike class 1, still
// draws its page when its values fail: the mark stands at 960 / 2 + 25.
TEST_F(EngviewRender, EtoMarkOfAPageWithTheBeamHeader)
{
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    block_->layout.cfi = 1;
    ASSERT_EQ(engview_header_height(), 960);
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(render(emf), 0);
    const auto* mark = emf.find(L"ETO Product");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x, 750);
    EXPECT_EQ(mark->y, 505);
}

TEST_F(EngviewRender, AltitudeRowOnlyAboveFiveCentimetres)
{
    struct Case {
        int16_t kind;
        float altitude;
        bool shown;
    };
    const Case cases[] = {{DSG_KIND_DIFFUSER, 0.05f, false},     {DSG_KIND_DIFFUSER, 120.0f, true},
                          {DSG_KIND_DISPLACEMENT, 0.0f, false},  {DSG_KIND_DISPLACEMENT, 0.06f, true},
                          {DSG_KIND_DIFFUSER_COIL, 350.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.altitude));
        dsg_st.kind = c.kind;
        block_->layout.ias = c.altitude;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const auto* label = emf.find(L"Altitude from sea level:");
        ASSERT_EQ(label != nullptr, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(label->x, 35);
        EXPECT_EQ(valueOf(emf, L"Altitude from sea level:"), lengthText(c.altitude));
        // The row follows the heat gain in the room column.
        const auto* heat = emf.find(L"Heat gain:");
        ASSERT_NE(heat, nullptr);
        EXPECT_EQ(label->y - heat->y, engview_values.m.row_height);
    }
}

// The room values of the page come from the room data of the case. The dew
// points are Magnus's (17.62, 243.12 degC) worked by hand: 24 degC at 50 %
// gives 12.9 degC, 21 degC at 30 % gives 2.7 degC.
TEST_F(EngviewRender, RoomValuesAndTextsOfTheCase)
{
    dsg_roomdatatype& r = block_->room;
    r.rtw = 21.0f;
    r.rrw = 30.0f;
    r.rph = 400.0f;
    struct Case {
        int16_t opcase;
        const char* name;
        float temp, humidity, load, dew;
        const wchar_t* room;
    };
    const Case cases[] = {{0, "", 24.0f, 50.0f, 800.0f, 12.9f, L"R7"},
                          {1, "Office", 21.0f, 30.0f, 400.0f, 2.7f, L"R7 Office"},
                          {2, "Office", 21.0f, 30.0f, 400.0f, 2.7f, L"R7 Office"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcase);
        dsg_st.opcase = c.opcase;
        std::strcpy(r.rnm, c.name);
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const engview_valuestype& v = engview_values;
        EXPECT_FLOAT_EQ(v.room_temp, c.temp);
        EXPECT_FLOAT_EQ(v.humidity, c.humidity);
        EXPECT_FLOAT_EQ(v.heat_load, c.load);
        EXPECT_FLOAT_EQ(v.area, 24.0f);
        EXPECT_NEAR(v.dew_point, c.dew, 0.1f);
        const engviewtest::EmfText* room = emf.find(L"Room: ");
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->text, std::wstring(L"Room: ") + c.room);
        EXPECT_EQ(valueOf(emf, L"Room size:"), L"6.00 x 4.00 x 2.70 m");
        EXPECT_EQ(valueOf(emf, L"Occupied zone:"), L"h=1.80 m / dw=0.50 m");
    }
}

// The displacement page divides the design airflow by the device count: a
// layout that counts no device is one device, not a division by zero.
TEST_F(EngviewRender, LayoutWithoutDevicesCountsOne)
{
    dsg_st.kind = DSG_KIND_DISPLACEMENT;
    block_->layout.nsupply = 0;
    block_->layout.nexhaust = 0;
    block_->layout.nplain = 0;
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(render(emf), 0);
    EXPECT_EQ(engview_values.devices, 1);
    char airflow[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(airflow, ENGVIEW_UNIT_AIRFLOW, 40.0f, 1);
    EXPECT_EQ(valueOf(emf, L"Supply air flow:"), wide(airflow));
    EXPECT_EQ(emf.find(L"  ("), nullptr);
}

// Under 4.99 m2, down to a room without size, no value is given per area
// (the airflow per area reads "dm3/(sm2)" in SI).
TEST_F(EngviewRender, NoPerAreaValuesOfASmallOrEmptyRoom)
{
    struct Case {
        int16_t kind;
        float length, width;
        bool shown;
    };
    const Case cases[] = {{DSG_KIND_DISPLACEMENT, 2.5f, 2.0f, true}, {DSG_KIND_DISPLACEMENT, 2.49f, 2.0f, false},
                          {DSG_KIND_DISPLACEMENT, 0.0f, 0.0f, false},  {DSG_KIND_DIFFUSER, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.length));
        dsg_st.kind = c.kind;
        block_->room.rle = c.length;
        block_->room.rwi = c.width;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(emf.find(L"/(sm") != nullptr, c.shown);
        EXPECT_EQ(emf.find(L"inf"), nullptr);
        EXPECT_EQ(emf.find(L"nan"), nullptr);
    }
}

// The displacement page's throw table starts right under the longer of
// the two columns, with one device or two (which drop the unit level row),
// and the page with its gradient row stays within its header band.
TEST_F(EngviewRender, ThrowTableFollowsTheColumnsWithinTheHeader)
{
    dsg_st.kind = DSG_KIND_DISPLACEMENT;
    values_.other1 = 40.0f; // the airflow calculated for the room: the gradient row is shown
    for (int16_t devices : {1, 2}) {
        SCOPED_TRACE(devices);
        block_->layout.nsupply = devices;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        const int rowHeight = engview_values.m.row_height;
        const auto* calculated = emf.find(L"Calculated airflow:");
        const auto* location = emf.find(L"Location");
        const auto* gradient = emf.find(L"Temperature gradient");
        ASSERT_NE(calculated, nullptr);
        ASSERT_NE(location, nullptr);
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(location->y, calculated->y + rowHeight);
        EXPECT_EQ(gradient->y, location->y + 3 * rowHeight);
        EXPECT_LE(gradient->y - engview_values.m.text_offset + rowHeight, engview_header_height());
    }
}

// The displacement page's frame: 10 rows, one more for the per-area row of
// a room from 4.99 m2, one for the altitude row and one for the gradient
// row of an airflow near the one calculated. A small room keeps the 11th
// row all the same: the throw table starts under the left column, whose
// calculated airflow stands on row 7.
TEST_F(EngviewRender, DisplacementFrameRowsByAreaAltitudeAndGradient)
{
    dsg_st.kind = DSG_KIND_DISPLACEMENT;
    struct Case {
        float length, altitude, calculated;
        int rows;
    };
    const Case cases[] = {
        {6.0f, 0.0f, -999.0f, 11}, {6.0f, 0.3f, -999.0f, 12}, {6.0f, 0.0f, 40.0f, 12},
        {6.0f, 0.3f, 40.0f, 13},   {1.2f, 0.0f, -999.0f, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.altitude) + " " + std::to_string(c.calculated));
        block_->room.rle = c.length;
        block_->layout.ias = c.altitude;
        values_.other1 = c.calculated;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(emf.lowestLine(), 25 + c.rows * engview_values.m.row_height);
        EXPECT_EQ(emf.find(L"Temperature gradient") != nullptr, c.calculated > 0.0f);
    }
}

// A beam whose supply air may be turned off shows no supply temperature
// while it is off.
TEST_F(EngviewRender, SupplyTemperatureOfABeamWithItsAirOff)
{
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    char temperature[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(temperature, ENGVIEW_UNIT_TEMPERATURE, 16.0f, 1);
    struct Case {
        int16_t may_be_off;
        float airflow;
        bool shown;
    };
    const Case cases[] = {{1, 0.5f, false}, {1, 0.6f, true}, {0, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.may_be_off) + " " + std::to_string(c.airflow));
        dsg_st.lowflow_ok = c.may_be_off;
        values_.qv1 = c.airflow;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(valueOf(emf, L"Supply air temperature:"), c.shown ? wide(temperature) : L"-");
    }
}

// The beam's coil by its TC parameter: none ("N") gives no inlet water
// temperature; an electric heating element ("E" or "G") in heating shows its
// power in place of the inlet water. In changeover the element does not
// heat (the capacity rates the water coil), so the inlet water stays.
TEST_F(EngviewRender, InletWaterRowByTheCoil)
{
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    values_.inlet = 45.0f;
    char inlet[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(inlet, ENGVIEW_UNIT_TEMPERATURE, 45.0f, 1);
    struct Case {
        const char* params;
        int16_t opcase;
        const wchar_t* inlet; // null: no inlet water row
        bool electric;
    };
    const std::wstring shown = wide(inlet);
    const Case cases[] = {{"TC=N", 0, L"-", false},          {"TC=N", 1, L"-", false},
                          {"TC=C", 1, shown.c_str(), false}, {"S=A", 1, shown.c_str(), false},
                          {"TC=E", 0, shown.c_str(), false}, {"TC=E", 1, nullptr, true},
                          {"TC=G", 1, nullptr, true},        {"TC=G", 2, shown.c_str(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " " + std::to_string(c.opcase));
        std::strcpy(dsg_st.params, c.params);
        dsg_st.opcase = c.opcase;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(valueOf(emf, L"Inlet water temperature:"), c.inlet ? c.inlet : L"(none)");
        EXPECT_EQ(emf.find(L"Electrical power:") != nullptr, c.electric);
    }
}

// The families that set their induction by front plates name the row by
// them once a front-plate count is given. The family is that of the
// product code: the class is NEJ for all of them, as the method number of
// an active beam gives it.
TEST_F(EngviewRender, InductionRowOfFrontPlateFamilies)
{
    values_.qez1 = 60;
    values_.qez2 = 20;
    struct Case {
        const char* code;
        int16_t sides;
        const wchar_t* label;
        const wchar_t* value;
    };
    const Case cases[] = {{"QON-2400", 2, L"Position of the frontplate:", L"left=#Boost, right=#Normal"},
                          {"ZEW-1200", 1, L"Position of the frontplate:", L"#Boost"},
                          {"QON-2400", 0, L"Induct:", L"-"},
                          {"JEN/A-125-2400", 2, L"Induct:", L"left=#mid, right=#off"}};
    // One column of devices laid out by pattern 601: the sides are left and right.
    block_->layout.iln = 601;
    block_->layout.inc = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char cls[DSG_CLASS_SIZE] = "";
        int16_t opcase = 0, kind = 0, category = 0, flowmode = 0, variant = 0;
        ASSERT_EQ(dsg_method_decode(nullptr, 111, 0, c.code, cls, &opcase, &kind, &category, &flowmode, &variant), 0);
        ASSERT_STREQ(cls, "NEJ");
        // The page of a coil device, whose values need no flow data here.
        engviewtest::set_page_device(DSG_KIND_DIFFUSER_COIL, c.code, cls);
        values_.qez_sides = c.sides;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(render(emf), 0);
        EXPECT_EQ(valueOf(emf, c.label), c.value);
    }
}

} // namespace
