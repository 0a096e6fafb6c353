// The outlet record of a placed device read from fixture technical data:
// sizes by device kind, grilles, lengths, nozzle fields, induction, the
// message of a missing geometry and bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "beams/nozzle_beam.h"
#include "beams/tests/nozzle_test_rows.h"
#include "capacity/dsg_capservice_tests.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "modal_ui_harness.h"
#include "tavqtd_test_support.h"

namespace {

constexpr char kJofTable[] = R"(
[WUN XXX-*]
1650 = {10, 200, 0, 20, 100, 5, 80}
3650 = {4, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 4}
1322 = 0.15
1330 = 1200, 100, 0, 0, 0
[WUN GRL-*]
3650 = {2, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
3658 = {20, 20, 20, 2, 20, 0, ""}
[WUN GRZ-*]
3650 = {2, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
3658 = {20, 20, 20, 2, 0, 0, ""}
[MEZ NOJ-*]
1650 = {10, 200, 0, 20, 100, 5, 80}
[MEZ SHP-*]
3650 = {2, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 8}
[MEZ SLT-*]
3650 = {5, 2, 1, 20.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.09, 5}
3697 = {"ED=Y", 100}
[MEZ FLD-*]
3650 = {9, 1, 0, 250.0, 90, 0, 0, 1.0, 3.0, 1.0, 0.05, 9}
[MEZ IND-*]
3650 = {2, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 2.5, 0.05, 1}
[MEZ MNY-*]
3650 = {2, 7, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ ZRO-*]
3650 = {2, 0, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ BAD-*]
3650 = {8, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ AQ/MIX-*]
3650 = {2, 1, 5, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ AQ/FOUR-*]
3650 = {2, 1, 4, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ MIX-*]
3650 = {2, 1, 5, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[MEZ BST-*]
3650 = {2, 1, 0, 100.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.05, 1}
[NEJ BST-*]
3696 = {"BO=Y", 1.0, 2.0, 80, ""}
)";

class JetOutletFill : public qtdtest::TableTest<kJofTable> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kJofTable>::SetUp();
        dsg_state_init(&dsg_st);
        room_init(&room_);
        room_.air_temp = 24.0f;
        room_.supply_temp = 16.0f;
        std::memset(&device_, 0, sizeof device_);
        device_.id = 7;
        device_.category = 20;
        device_.mount = 10; // on a wall: the outlet data's angles as they stand
        device_.jet_count = 1;
        device_.qv = 50.0f;
        device_.tlo_value = -999.0f;
        device_.install_mm = 2500.0f;
        device_.jets[0].start[2] = 2500.0;
        std::strcpy(device_.tdclass, "MEZ");
        std::memset(&o_, 0, sizeof o_);
    }
    void TearDown() override
    {
        room_release(&room_);
        dsg_state_release(&dsg_st);
    }
    void code(const char* cls, const char* c)
    {
        std::strcpy(device_.tdclass, cls);
        std::strcpy(device_.code, c);
    }
    void pair(const char* key, const char* value)
    {
        qa_propar& p = device_.pairs[device_.pair_count++];
        std::strcpy(p.key, key);
        std::strcpy(p.value, value);
    }
    int fill() { return jet_outlet_fill(handle(), &room_, &device_, &o_); }

    loc_roomtype room_;
    loc_devicetype device_;
    jet_outlettype o_;
};

} // namespace

TEST_F(JetOutletFill, SlotDiffuserSizesFromItsCode)
{
    code("WUN", "XXX-1200-100");
    ASSERT_EQ(fill(), 0);
    EXPECT_DOUBLE_EQ(o_.l[0], 1.2);
    EXPECT_DOUBLE_EQ(o_.b[0], 0.1);
    EXPECT_EQ(o_.kind, 4);
    EXPECT_DOUBLE_EQ(o_.area[0], 1.2 * 0.1) << "shape 4: units x b x l";
    EXPECT_DOUBLE_EQ(o_.d[0], 1.2) << "kind 4: the larger side";
    EXPECT_DOUBLE_EQ(o_.qv_total, 0.05);
    EXPECT_DOUBLE_EQ(o_.qv0[0], 0.05);
    EXPECT_DOUBLE_EQ(o_.supply_temp, 16.0) << "not a beam: the room's supply air";
    EXPECT_DOUBLE_EQ(o_.room_temp, 24.0);
    EXPECT_DOUBLE_EQ(o_.install_h, 2.5);
    EXPECT_DOUBLE_EQ(o_.start[0][2], 2.5);
    EXPECT_EQ(o_.device_no, 7);
    EXPECT_STREQ(o_.code, "XXX-1200-100");
    EXPECT_NEAR(o_.widen, 0.15, 1e-7);
    EXPECT_FLOAT_EQ(o_.sizes_mm[1], 100.0f);
    EXPECT_DOUBLE_EQ(o_.eq_diam, 0.2) << "round duct of 200 mm";
}

TEST_F(JetOutletFill, CeilingMountTurnsWallKindsAndAngles)
{
    code("WUN", "XXX-1200-100");
    device_.mount = 0;
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(o_.wall_turn, 1);
    EXPECT_EQ(o_.kind, 1) << "kind 4 under a ceiling is a circular jet";
    EXPECT_DOUBLE_EQ(o_.blow_angle, -90.0);
}

TEST_F(JetOutletFill, GrilleBarsCutTheFreeArea)
{
    // 400 x 150 less the frame 20 x 20: 380 x 130 mm; bars of 2 mm every
    // 20 mm across the height give floor(130 / 20) = 6, five inner ones.
    code("WUN", "GRL-400-150");
    ASSERT_EQ(fill(), 0);
    const double a = 0.380 * 0.130;
    EXPECT_NEAR(o_.area[0], a, 1e-12);
    EXPECT_NEAR(o_.p2, (a - 2.0 * 380.0 * 5.0 / 1e6) / a, 1e-12);
    code("WUN", "GRZ-400-150");
    ASSERT_EQ(fill(), 0);
    EXPECT_DOUBLE_EQ(o_.p2, 1.0) << "pitch 0: one bar, nothing cut";
}

TEST_F(JetOutletFill, MissingOutletDataGivesNoJets)
{
    code("MEZ", "NOJ-1");
    EXPECT_EQ(fill(), -1);
    code("MEZ", "NONE-1");
    EXPECT_EQ(fill(), -1);
    code("", "XXX-1200-100");
    EXPECT_EQ(fill(), -1) << "no class, no record";
    std::strcpy(dsg_st.tdclass, "WUN");
    EXPECT_EQ(fill(), 0) << "the design's class";
    EXPECT_DOUBLE_EQ(o_.l[0], 1.2);
}

TEST_F(JetOutletFill, ShapeEightWithoutGeometryShowsTheMessage)
{
    code("MEZ", "SHP-1");
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(fill(), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"ArvelaQuzel4 data is missing!\n(Calcmode is adjustable)");
}

TEST_F(JetOutletFill, SlotLengthsFromTheLengthParameter)
{
    code("MEZ", "SLT-1");
    device_.units_first = 1;
    device_.units_other = 1;
    const struct {
        const char* length;
        const char* ed;
        float tlo, lo, hi;
        double expected;
    } cases[] = {
        {nullptr, nullptr, -999.0f, 0.0f, 0.0f, 0.5},   // no length: 0.5 m
        {"1", nullptr, -999.0f, 0.0f, 0.0f, 0.5},       // not over 1 mm
        {"1200", nullptr, -999.0f, 0.0f, 0.0f, 1.2},
        {"1200", "Y", -999.0f, 0.0f, 0.0f, 1.3},        // the ED=Y addition
        {"1200", "Y", 50.0f, 0.0f, 100.0f, 0.65},       // the open share of the outlet
        {"1200", "Y", 50.0f, 0.0f, 0.04f, 1.3},         // a range too small to count
    };
    for (const auto& c : cases) {
        device_.pair_count = 0;
        if (c.length)
            pair("L", c.length);
        if (c.ed)
            pair("ED", c.ed);
        device_.tlo_value = c.tlo;
        device_.tlo_low = c.lo;
        device_.tlo_high = c.hi;
        dsg_st.searchcode_state = 1;
        ASSERT_EQ(fill(), 0) << (c.length ? c.length : "-");
        EXPECT_NEAR(o_.l[0], c.expected, 1e-6) << (c.length ? c.length : "-");
        EXPECT_NEAR(o_.l[4], c.expected, 1e-6);
        EXPECT_EQ(o_.kind, 5);
        EXPECT_NEAR(o_.area[0], o_.b[0] * o_.l[0], 1e-12) << "shape 5: b x l, b the slot size";
        EXPECT_NEAR(o_.d[0], std::sqrt(o_.area[0] * 12.56636), 1e-12);
    }
}

TEST_F(JetOutletFill, SlotJetsShareTheAirflowByUnits)
{
    code("MEZ", "SLT-1");
    dsg_st.searchcode_state = 2;
    device_.jet_count = 2;
    device_.units_first = 1;
    device_.units_other = 3;
    device_.jets[0].n_parallel = 2;
    device_.jets[0].across = 4.0f;
    pair("L", "1000");
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(o_.jet_count, 2);
    EXPECT_EQ(o_.units, 2);
    EXPECT_NEAR(o_.qv0[0], 0.05 * 1.0 / 2.0, 1e-12);
    EXPECT_NEAR(o_.qv0[1], 0.05 * 3.0 / 2.0, 1e-12);
    EXPECT_NEAR(o_.k_ratio, 2 * 1.0 / 4.0, 1e-12);
    device_.jets[0].across = 0.0f;
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(o_.k_ratio, 1.0) << "no width to cover";
}

TEST_F(JetOutletFill, NozzleFieldTakesTheDevicesValues)
{
    code("MEZ", "FLD-1");
    device_.field_p1 = 0.27f;
    device_.field_area = 0.5f;
    device_.field_d2 = 0.0625f;
    device_.field_h1 = 500.0f;
    device_.field_h2 = 250.0f;
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(o_.kind, 9);
    EXPECT_NEAR(o_.p1, 0.27, 1e-7);
    EXPECT_DOUBLE_EQ(o_.area[0], 0.5);
    EXPECT_DOUBLE_EQ(o_.d[0], 0.25);
    EXPECT_DOUBLE_EQ(o_.install_h, 0.75);
}

TEST_F(JetOutletFill, InducedAirJoinsTheJet)
{
    code("MEZ", "IND-1");
    ASSERT_EQ(fill(), 0);
    EXPECT_NEAR(o_.induction[0], 2.5, 1e-7);
    EXPECT_NEAR(o_.qv0[0], 0.05 * 2.5, 1e-7);

    // A custom nozzle's pitch scales the induction of the device calculated
    // with it (mode 6); a beam of any other mode keeps its own jets while the
    // table still holds the nozzle.
    NozzleTestRows nozzles;
    ASSERT_EQ(nozzles.calc(24.0f, 60.0f), 0);
    ASSERT_TRUE(nozzle_custom_is_active(6));
    const double scale = sqrt(nozzle_table()->chosen->pitch / 30.0);
    ASSERT_GT(std::fabs(scale - 1.0), 0.01);
    const struct {
        int16_t mode;
        double induction;
    } cases[] = {{6, 2.5 * scale}, {0, 2.5}, {2, 2.5}};
    for (const auto& c : cases) {
        device_.calc_mode = c.mode;
        ASSERT_EQ(fill(), 0) << c.mode;
        EXPECT_NEAR(o_.induction[0], c.induction, 1e-5) << c.mode;
        EXPECT_NEAR(o_.qv0[0], 0.05 * c.induction, 1e-5) << c.mode;
    }
}

TEST_F(JetOutletFill, AnAqJetMixesItsPrimaryAirWithTheRoomAirItDrawsIn)
{
    // Room air 24 degC, supply air 16 degC. The jet of an AQ opening whose
    // outlet value is above 4 leaves with the heat balance of its primary
    // and its induced air; other outlets with the room's supply air, beams
    // with their own.
    dsg_st.dbh = handle();
    struct Case {
        const char* code;
        int16_t category;
        double qv, primary, expected;
    };
    auto mix = [](double qv, double primary) { return (primary * 16.0 + (qv - primary) * 24.0) / qv; };
    const Case cases[] = {
        {"AQ/MIX-1", 20, 50.0, 20.0, mix(50.0, 20.0)},
        {"AQ/MIX-1", 20, 80.0, 10.0, mix(80.0, 10.0)},
        {"AQ/MIX-1", 20, 50.0, 0.0, 24.0},  // room air only
        {"AQ/MIX-1", 20, 50.0, 50.0, 16.0}, // nothing drawn in
        {"AQ/MIX-1", 20, 50.0, 60.0, 16.0}, // more primary air than the jet: the supply air
        {"AQ/MIX-1", 40, 50.0, 20.0, mix(50.0, 20.0)},
        {"AQ/FOUR-1", 20, 50.0, 20.0, 16.0}, // an outlet value of 4 blows no jets of its own
        {"MIX-1", 20, 50.0, 20.0, 16.0},     // not an AQ opening
        {"MIX-1", 40, 50.0, 20.0, 13.0},     // a beam's own supply air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.category << " " << c.qv << " " << c.primary);
        dsg_qtdid_cache_clear();
        code("MEZ", c.code);
        device_.category = c.category;
        device_.qv = static_cast<float>(c.qv);
        device_.supply_airflow = c.primary;
        device_.supply_temp = 13.0f;
        device_.unit_length = 1200.0f;
        ASSERT_EQ(fill(), 0);
        EXPECT_NEAR(o_.supply_temp, c.expected, 1e-5);
        EXPECT_DOUBLE_EQ(o_.room_temp, 24.0);
    }
    dsg_qtdid_cache_clear();
}

TEST_F(JetOutletFill, ABoostedBeamBlowsAtLeastItsBoostAirflow)
{
    // The design's beam allows boost (BO=Y) with a boost limit of 80 l/s: a
    // boosted device of device class 1 blows at least that much.
    dsg_st.dbh = handle();
    std::strcpy(dsg_st.code, "BST-1");
    std::strcpy(dsg_st.params, "BO=Y");
    code("MEZ", "BST-1");
    struct Case {
        int16_t kind;
        const char* boostParameter;
        float boost, qv;
        double qv0;
    };
    const Case cases[] = {
        {1, "Y", 1.0f, 50.0f, 0.08},  {1, "Y", 1.0f, 100.0f, 0.1}, {1, "Y", 0.0f, 50.0f, 0.05},
        {1, "N", 1.0f, 50.0f, 0.05},  {2, "Y", 1.0f, 50.0f, 0.05},
        {1, nullptr, 1.0f, 50.0f, 0.05},  // the device without BO has no boost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << (c.boostParameter ? c.boostParameter : "-") << " "
                                        << c.boost << " " << c.qv);
        dsg_st.kind = c.kind;
        device_.pair_count = 0;
        if (c.boostParameter)
            pair("BO", c.boostParameter);
        device_.boost = c.boost;
        device_.qv = c.qv;
        ASSERT_EQ(fill(), 0);
        EXPECT_NEAR(o_.qv0[0], c.qv0, 1e-7);
    }
}

TEST_F(JetOutletFill, BadDataOrValuesGiveNoJet)
{
    code("MEZ", "MNY-1");
    EXPECT_EQ(fill(), -1) << "seven jets";
    code("MEZ", "BAD-1");
    EXPECT_EQ(fill(), -1) << "kind 8";
    code("MEZ", "ZRO-1");
    ASSERT_EQ(fill(), 0);
    EXPECT_EQ(o_.jet_count, 1) << "a count of 0 still makes one jet";
    EXPECT_DOUBLE_EQ(o_.qv0[0], 0.05);
    code("MEZ", "IND-1");
    room_.supply_temp = std::nanf("");
    EXPECT_EQ(fill(), -1) << "no supply temperature";
    room_.supply_temp = 16.0f;
    device_.qv = std::nanf("");
    EXPECT_EQ(fill(), -1) << "no airflow";
    EXPECT_EQ(jet_outlet_fill(handle(), nullptr, &device_, &o_), -1);
    EXPECT_EQ(jet_outlet_fill(handle(), &room_, nullptr, &o_), -1);
}

TEST(JetRowEndSettings, EndsOfEachRowGetTheEndValue)
{
    dsg_layouttype layout;
    std::memset(&layout, 0, sizeof layout);
    gwarray devices;
    gwarray_init(&devices, sizeof(loc_devicetype));
    loc_devicetype d;
    std::memset(&d, 0, sizeof d);
    for (int k = 0; k < 6; ++k)
        ASSERT_GE(gwarray_append(&devices, &d), 0);
    const auto at = [&](int k) { return static_cast<loc_devicetype*>(devices.items)[k]; };
    const int16_t saved = dsg_st.kind;
    dsg_st.kind = 1;
    // Two rows of three columns, listed row by row.
    layout.inr = 2;
    layout.inc = 3;
    layout.iln = 601; // rows along the list's rows: ends are the first and third columns
    ASSERT_EQ(dsg_row_end_settings(&layout, &devices, 100, 40), 0);
    const int16_t along[6][2] = {{100, 40}, {40, 40}, {40, 100}, {100, 40}, {40, 40}, {40, 100}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(at(k).side_first, along[k][0]) << k;
        EXPECT_EQ(at(k).side_last, along[k][1]) << k;
    }
    layout.iln = 602; // rows across the list's rows: two devices each, both ends
    ASSERT_EQ(dsg_row_end_settings(&layout, &devices, 100, 40), 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(at(k).side_first, k < 3 ? 100 : 40) << k;
        EXPECT_EQ(at(k).side_last, k < 3 ? 40 : 100) << k;
    }
    layout.inr = 1; // one device per row
    ASSERT_EQ(dsg_row_end_settings(&layout, &devices, 100, 40), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(at(k).side_first == 100 && at(k).side_last == 40) << k;
    dsg_st.kind = 4;
    layout.inr = 2;
    ASSERT_EQ(dsg_row_end_settings(&layout, &devices, 100, 40), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(at(k).side_first == 100 && at(k).side_last == 40) << "kind 4: " << k;
    EXPECT_EQ(dsg_row_end_settings(nullptr, &devices, 1, 2), -1);
    dsg_st.kind = saved;
    gwarray_release(&devices);
}

namespace {

class JetOutletFillSample : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        room_init(&room_);
        room_.air_temp = 24.0f;
        room_.supply_temp = 16.0f;
    }
    void TearDown() override
    {
        room_release(&room_);
        dsg_state_release(&dsg_st);
    }
    // A 2400 mm beam of the class NEJ with two jets at 30 l/s, 2.7 m up.
    static loc_devicetype beamDevice(const char* code, int16_t category)
    {
        loc_devicetype d;
        std::memset(&d, 0, sizeof d);
        d.id = 5;
        d.category = category;
        d.jet_count = 2;
        d.qv = 30.0f;
        d.tlo_value = -999.0f;
        d.unit_length = 2400.0f;
        d.install_mm = 2700.0f;
        std::strcpy(d.tdclass, "NEJ");
        std::strcpy(d.code, code);
        return d;
    }
    loc_roomtype room_;
};

} // namespace

TEST_F(JetOutletFillSample, ActiveBeamSlotsAndInducedAir)
{
    // The sample active beam: two slot jets (kind 6, shape 5) of 15 mm, an
    // adjustable slot (3656 kind 5) and the induction ratio by slot width.
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400");
    loc_devicetype d = beamDevice("JEN/A-125-2400", 40);
    d.supply_temp = 15.0f;
    d.heat_w = 240.0f;
    d.side_first = 0;
    d.side_last = 100;
    jet_outlettype o;
    ASSERT_EQ(jet_outlet_fill(sampleHandle(), &room_, &d, &o), 0);
    EXPECT_EQ(o.kind, 6);
    EXPECT_EQ(o.jet_count, 2);
    EXPECT_DOUBLE_EQ(o.l[0], 2.4);
    EXPECT_DOUBLE_EQ(o.l[1], 2.4);
    EXPECT_NEAR(o.b[0], 0.015, 1e-9) << "shape 5: the slot size";
    EXPECT_NEAR(o.area[0], 0.015 * 2.4, 1e-9);
    EXPECT_DOUBLE_EQ(o.supply_temp, 15.0) << "a beam's own supply air";
    EXPECT_DOUBLE_EQ(o.plume_power, 100.0) << "240 W over 2.4 m";
    EXPECT_EQ(o.geo_set, 1);
    EXPECT_EQ(o.geo_kind, 5);
    EXPECT_DOUBLE_EQ(o.geo_c, 15.0) << "a setting outside 10..20 takes the default";
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(o.induction[i], 3.5) << i;
        EXPECT_LE(o.induction[i], 4.5) << i;
        EXPECT_NEAR(o.qv0[i], 0.03 * 2.4 / 4.8 * o.induction[i], 1e-9) << "half the air each, with the induced air";
    }
}

// The sample beam with turnable slots (JEN/W, a blow angle range of -20 to
// 40 degrees, 10 in its outlet data): its jets leave at the device's angle,
// the design's, whether stored or the product's own; the plain beam keeps
// its outlet data's angle.
TEST_F(JetOutletFillSample, TurnableSlotsBlowAtTheDevicesAngle)
{
    const struct {
        const char* code;
        float blow;
        int16_t set;
        double angle;
    } cases[] = {
        {"JEN/W-125-2400", 25.0f, 1, 25.0},
        {"JEN/W-125-2400", 10.0f, 1, 10.0},
        {"JEN/A-125-2400", 25.0f, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.blow);
        std::strcpy(dsg_st.params, "D=125|L=2400");
        loc_devicetype d = beamDevice(c.code, 32);
        d.blow = c.blow;
        jet_outlettype o;
        ASSERT_EQ(jet_outlet_fill(sampleHandle(), &room_, &d, &o), 0);
        EXPECT_EQ(o.angle_set, c.set);
        EXPECT_DOUBLE_EQ(o.blow_angle, c.angle);
        if (c.set) {
            EXPECT_DOUBLE_EQ(o.angle_min, -20.0);
            EXPECT_DOUBLE_EQ(o.angle_max, 40.0);
        }
    }
}

TEST_F(JetOutletFillSample, NozzleBeamOfCategory90TakesItsInduction)
{
    // The sample nozzle beam JOK: its outlet data give an induction of 3; in
    // a case with coil data the older model's ratio replaces it, at the
    // geometry setting and the first end setting.
    nozzle_table_release(0);
    nozzle_beam_cache_clear();
    loc_devicetype d;
    std::memset(&d, 0, sizeof d);
    d.id = 2;
    d.category = 90;
    d.jet_count = 1;
    d.qv = 20.0f;
    d.tlo_value = -999.0f;
    d.supply_temp = 16.0f;
    d.unit_length = 1200.0f;
    d.install_mm = 2700.0f;
    d.geo_setting = 5.0f;
    d.side_first = 50;
    std::strcpy(d.tdclass, "MEZ");
    std::strcpy(d.code, "JOK-1200");
    struct Case {
        int16_t opcase;
        int16_t category;
        double induction;
    };
    // (0.02 x 5 + 3) x ((3 - 1) x 1 + 0.5) in every case: heating proper
    // reads its own coil data (3689), which have the same induction law.
    const Case cases[] = {{0, 90, 3.1 * 2.5}, {2, 90, 3.1 * 2.5}, {1, 90, 3.1 * 2.5}, {0, 40, 3.0}};
    for (const Case& c : cases) {
        dsg_st.opcase = c.opcase;
        d.category = c.category;
        jet_outlettype o;
        ASSERT_EQ(jet_outlet_fill(sampleHandle(), &room_, &d, &o), 0) << c.opcase;
        EXPECT_NEAR(o.induction[0], c.induction, 1e-5) << c.opcase << " " << c.category;
        EXPECT_NEAR(o.qv0[0], 0.02 * c.induction, 1e-6) << c.opcase;
    }
    nozzle_beam_cache_clear();
}
