// The sound and pressure values of an air device's page: what the flow
// data and the operating point are taken at by the device's class, and an
// AQ beam's page showing the operating point its design stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "air/air_flowbuf.h"
#include "beams/qpbe_airflow.h"
#include "capacity/dsg_design_values.h"
#include "dsg_sample_block.h"
#include "engview/pictures/engview_page_values.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_saved_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "room/loc_room.h"

namespace engview_air_values_test {

constexpr const char* kAqBeam = "JEN/A-125-2400";
constexpr const char* kAqParams = "S=A|D=125|L=2400|AQ=Y";

// The value written right of a page label, on its row.
double pageValue(engviewtest::EmfRecorder& emf, const wchar_t* label)
{
    const engviewtest::EmfText* l = emf.find(label);
    if (!l)
        return -1.0;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.y == l->y && t.x == 1092)
            return std::wcstod(t.text.c_str(), nullptr);
    return -1.0;
}

// The sample JEN's nozzles carry 1.5 l/s per metre and root pascal over its
// 2.25 m active length: the measuring pressure of an airflow through them.
float jenMeasuringPressure(float nozzleAirflow)
{
    const float k = 1.5f * 2.25f;
    return (nozzleAirflow / k) * (nozzleAirflow / k);
}

class EngviewAirValues : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        saved_.save();
        room_init(&room_);
    }
    void TearDown() override
    {
        dsg_state_release(&dsg_st);
        room_release(&room_);
        engview_values_clear();
        saved_.restore();
        DesignRoomTest::TearDown();
    }
    // The design state and values of a sample row prepared as the method
    // entry prepares them.
    void prepare(int16_t method, const char* code, const char* params)
    {
        block_ = dsgtest::sampleBlock(method, code, params);
        ASSERT_TRUE(prepareAsTheEntry(values_));
    }
    int valuesOfPage()
    {
        engview_values_clear();
        engview_values.devices = 1;
        return engview_values_air(block_.get(), &values_, &room_);
    }
    std::string loadedParams() const { return air_fdb.last_params; }
    dsg_devicetype& row() { return block_->beamrows[block_->modulerow]; }

    dsg_valuestype values_{};
    loc_roomtype room_;
    engviewtest::SavedDesignState saved_;
};

// The sample AQ beam's row holds its AQ position 5 and the outer position of
// its flow data is 100. Its page loads the flow data at the AQ position and
// takes the chamber pressure of the case's part of the row: the opening
// search finds the opening at it, and the page shows it.
TEST_F(EngviewAirValues, AqBeamTakesItsAqPositionAndTheChamberPressureOfTheCase)
{
    prepare(111, kAqBeam, kAqParams);
    ASSERT_EQ(values_.aq_split, 5.0f);
    ASSERT_EQ(values_.outer_pos, 100.0f);
    const float airflow = values_.qv1;
    // The measuring pressures at which the beam carries its airflow with the
    // opening at 5 and at 20, from the nozzle law.
    float chamber[2] = {};
    const float positions[2] = {5.0f, 20.0f};
    for (int i = 0; i < 2; ++i) {
        float nozzle = 0.0f, opening = 0.0f;
        ASSERT_EQ(qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, positions[i], airflow, &nozzle,
                                            &opening),
                  0);
        chamber[i] = jenMeasuringPressure(nozzle);
    }
    ASSERT_GT(chamber[0], chamber[1] + 5.0f);
    row().bd1 = chamber[0];
    row().bd5 = chamber[1];
    const struct Case {
        const char* name;
        int16_t opcase;
        float chamber;
    } cases[] = {{"cooling part", 0, chamber[0]}, {"heating part", 1, chamber[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsg_st.opcase = c.opcase;
        ASSERT_EQ(valuesOfPage(), 0);
        const std::string params = loadedParams();
        EXPECT_NE(params.find("|$A=5.0"), std::string::npos) << params;
        EXPECT_EQ(params.find("$A=100"), std::string::npos) << params;
        EXPECT_EQ(engview_values.chamber[0], c.chamber);
        EXPECT_GT(engview_values.pressure1, c.chamber);
    }
}

// A class-4 coil device, which has no AQ opening, is taken as its design
// dialog and its row's operating point take it: at its outer position ($A)
// and its damper setting ($B); as a device of another class the same
// record would be taken at its outer position and its inner one.
TEST_F(EngviewAirValues, CoilDeviceTakesItsSettingAndOtherClassesTheirOuterPosition)
{
    prepare(189, "JOK-1200", "L=1200");
    ASSERT_EQ(values_.damper_pos, 10.0f);
    ASSERT_EQ(values_.outer_pos, 10.0f);
    ASSERT_EQ(values_.aq_split, static_cast<float>(DSG_VALUES_UNSET));
    ASSERT_EQ(valuesOfPage(), 0);
    EXPECT_EQ(loadedParams(), "L=1200|$A=10.0|$B=10");
    EXPECT_GT(engview_values.pressure1, 0.0f);
    dsg_st.kind = DSG_KIND_DIFFUSER;
    valuesOfPage();
    EXPECT_EQ(loadedParams(), "L=1200|$A=10.0");
}

// Sample rows designed in cooling and in heating: the AQ beam's page and the
// class-4 coil device's show the chamber and total pressure and the unit
// sound level that the design stored in the row's part of the case; the AQ
// beam's page names its flow data by the row's AQ position.
TEST_F(EngviewAirValues, PagesShowTheStoredOperatingPoint)
{
    const struct Case {
        const char* name;
        int16_t method;
        const char* code;
        const char* params;
        bool aq;
    } cases[] = {
        {"AQ beam in cooling", 111, kAqBeam, kAqParams, true},
        {"AQ beam in heating", 211, kAqBeam, kAqParams, true},
        {"coil device in cooling", 189, "JOK-1200", "L=1200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(designRoom(emf.dc(), c.method, c.code, c.params, 6.0f, 4.0f), 0);
        const dsg_devicetype& r = row();
        const bool heating = c.method >= 200;
        const float chamber = heating ? r.bd5 : r.bd1, total = heating ? r.bd6 : r.bd2;
        const float aq = heating ? r.ba5 : r.ba1, level = heating ? r.bl5 : r.bl1;
        ASSERT_GT(chamber, 0.5f);
        EXPECT_NEAR(pageValue(emf, L"Chamber pressure drop:"), chamber, 0.5);
        EXPECT_NEAR(pageValue(emf, L"Total pressure drop:"), total, 0.5);
        EXPECT_NEAR(pageValue(emf, L"Unit sound pressure level:"), level, 0.5);
        if (!c.aq)
            continue;
        wchar_t code[64];
        std::swprintf(code, 64, L"%hs+VOJ(%0.1f)", kAqBeam, aq);
        EXPECT_NE(emf.find(code), nullptr);
    }
}

} // namespace engview_air_values_test

namespace engview_air_values_test {

// A damper's method page after its design: its airflow and its operating
// point at the damper position its row holds, the pressure drop its table
// gives (QUM 600 x 300 at 70 % open: 19.2 Pa at 4 m/s through its free
// opening of 590 x 290 mm, with the airflow's square; 3.69 Pa at 300 l/s),
// the opening and the unit's sound.
TEST_F(EngviewAirValues, DamperPageShowsItsOperatingPoint)
{
    engviewtest::EmfRecorder emf;
    const int16_t rc = designRoom(emf.dc(), 171, "QUM-600-300", "W=600|H=300|SL=NA", 6.0f, 4.0f,
                                  [](ombr_methoddatatype& b) {
                                      b.displacement.dqs = 300.0f;
                                      b.displacement.dts = 18.0f;
                                      b.displacement.summerflag = 1;
                                      b.air.oad = 70.0f;
                                      b.air.oadflag = 1;
                                  });
    ASSERT_EQ(rc, 0) << "the method page";
    const double velocity = 0.300 / (0.590 * 0.290);
    const double drop = 19.2 * (velocity / 4.0) * (velocity / 4.0);
    EXPECT_NEAR(pageValue(emf, L"Supply air flow:"), 300.0, 0.5);
    EXPECT_NEAR(pageValue(emf, L"Total pressure drop:"), drop, 0.5);
    EXPECT_NEAR(pageValue(emf, L"Damper opening:"), 70.0, 0.05);
    EXPECT_GT(pageValue(emf, L"Unit sound pressure level:"), 0.0);
}

} // namespace engview_air_values_test
