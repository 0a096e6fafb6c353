// The outlet record from attribute data and the small routines around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"

namespace {

// A zero-filled byte buffer that stands in for a raw attribute record. A field the test never
// writes reads as 0. The writers take byte offsets and do no bounds check, so offset plus field
// size must stay within the size given to the constructor.
struct JodtBlob {
    std::vector<uint8_t> bytes;
    explicit JodtBlob(size_t n) : bytes(n, 0) {}
    // Copying bytes instead of casting the pointer keeps this valid at offsets that are not
    // aligned for the type.
    void i16(int at, int16_t v) { std::memcpy(&bytes[at], &v, sizeof v); }
    void f32(int at, float v) { std::memcpy(&bytes[at], &v, sizeof v); }
};

// Fills a whole 3650 record, with the caller choosing only what decides the sizes. The fixed
// values differ from one another, so a field read from the wrong offset shows up, and floats such
// as 1.25 and 0.125 are exact, which lets the tests compare with EXPECT_EQ.
JodtBlob jodtOutletData(int16_t kind, int16_t count, float size_mm, uint8_t shape)
{
    JodtBlob b(JET_A3650_BYTES);
    b.i16(JET_A3650_KIND, kind);
    b.i16(JET_A3650_COUNT, count);
    b.f32(JET_A3650_SIZE, size_mm);
    b.f32(JET_A3650_ALPHA, 10.0f);
    b.f32(JET_A3650_BETA, 5.0f);
    b.f32(JET_A3650_BLOW, 20.0f);
    b.f32(JET_A3650_KCIRC, 1.25f);
    b.f32(JET_A3650_P1, 0.75f);
    b.f32(JET_A3650_INDUCTION, 2.0f);
    b.f32(JET_A3650_C0, 0.125f);
    b.bytes[JET_A3650_SHAPE] = shape;
    return b;
}

TEST(JetOutletData, InitialValues)
{
    jet_outlettype o;
    // The junk pattern makes a field that the init routine leaves untouched fail the checks; a
    // zeroed record would hide a forgotten jet_count.
    std::memset(&o, 0x5a, sizeof o);
    jet_outlet_init(&o);
    EXPECT_EQ(o.kind, 1);
    EXPECT_EQ(o.k_circ, 1.0);
    EXPECT_EQ(o.p2, 1.0);
    EXPECT_EQ(o.induction[4], 1.0);
    EXPECT_EQ(o.c0[4], 0.01);
    EXPECT_EQ(o.alpha, 90.0);
    EXPECT_EQ(o.jet_count, 0);
}

TEST(JetOutletData, OutletKindFromTheOutletData)
{
    jet_outlettype o;
    jet_outlet_init(&o);
    JodtBlob a = jodtOutletData(2, 4, 100.0f, 1);
    // Non-zero slot sizes are needed here, or the check that a round outlet clears them would
    // prove nothing.
    o.b[0] = o.l[0] = 1.0;
    ASSERT_EQ(jet_outlet_kind(a.bytes.data(), JET_A3650_BYTES, &o, nullptr), 0);
    EXPECT_EQ(o.kind, 2);
    EXPECT_EQ(o.jet_count, 4);
    EXPECT_EQ(o.units, 1);
    EXPECT_EQ(o.b[0], 0.0); // round outlets forget any slot sizes
    EXPECT_NEAR(o.d[3], 0.1, 1e-12);
    // 100 mm becomes 0.1 m, and 0.1 squared times 0.7853975 gives about 0.00785 m2. The tolerance
    // is tight enough that pi/4 at full precision would fail, so the rounded constant is part of
    // the expected result.
    EXPECT_NEAR(o.area[3], 0.01 * 0.7853975, 1e-12);
    EXPECT_EQ(o.c0[3], 0.125);
    EXPECT_EQ(o.induction[0], 2.0);
    EXPECT_EQ(o.blow_angle, 20.0);
    EXPECT_EQ(o.k_circ, 1.25);
    EXPECT_EQ(o.p1, 0.75);

    // A kind-4 outlet on a wall becomes kind 1 and turns its angle down.
    jet_outlet_init(&o);
    o.wall_turn = 1;
    a = jodtOutletData(4, 1, 100.0f, 4);
    ASSERT_EQ(jet_outlet_kind(a.bytes.data(), JET_A3650_BYTES, &o, nullptr), 0);
    EXPECT_EQ(o.kind, 1);
    EXPECT_EQ(o.blow_angle, 20.0 - 90.0);

    // A slot of three units over 1.2 m.
    jet_outlet_init(&o);
    // In this state the record's count of 3 is taken as units of a single slot, not as three jets.
    // The state is global and has to go back to 0 for the tests that follow.
    dsg_st.searchcode_state = 1;
    o.l[0] = 1.2;
    a = jodtOutletData(5, 3, 20.0f, 5);
    ASSERT_EQ(jet_outlet_kind(a.bytes.data(), JET_A3650_BYTES, &o, nullptr), 0);
    EXPECT_EQ(o.jet_count, 1);
    EXPECT_EQ(o.units, 3);
    // Three units of 20 mm make a slot 0.06 m wide; times the 1.2 m length that is 0.072 m2, and
    // the equivalent diameter comes to about 0.951 m.
    EXPECT_NEAR(o.b[0], 0.06, 1e-9);
    EXPECT_NEAR(o.area[0], 0.072, 1e-9);
    EXPECT_NEAR(o.d[0], std::sqrt(0.072 * 12.56636), 1e-9);
    dsg_st.searchcode_state = 0;
}

TEST(JetOutletData, OutletKindRejectsBadData)
{
    jet_outlettype o;
    jet_outlet_init(&o);
    // Kinds outside the accepted set, six jets and a record one byte too short must each be
    // refused.
    const struct { int16_t kind, count; int32_t bytes; } rows[] = {
        {0, 1, JET_A3650_BYTES}, {8, 1, JET_A3650_BYTES}, {10, 1, JET_A3650_BYTES},
        {1, 6, JET_A3650_BYTES}, {1, 1, JET_A3650_BYTES - 1},
    };
    for (const auto& r : rows) {
        JodtBlob a = jodtOutletData(r.kind, r.count, 100.0f, 1);
        EXPECT_EQ(jet_outlet_kind(a.bytes.data(), r.bytes, &o, nullptr), -1) << r.kind << " " << r.count;
    }
    JodtBlob a = jodtOutletData(1, 0, 100.0f, 1);
    ASSERT_EQ(jet_outlet_kind(a.bytes.data(), JET_A3650_BYTES, &o, nullptr), 0);
    EXPECT_EQ(o.jet_count, 1); // at least one jet
}

TEST(JetOutletData, SpreadRoutines)
{
    jet_outlettype o;
    jet_outlet_init(&o);
    o.jet_count = 2;
    o.kind = 1;
    o.qv_total = 0.1;
    o.area[0] = 0.05;
    o.area[1] = 0.02;
    // Order here: lowest and highest velocity, offset, slope. Each jet's velocity is the total
    // airflow over its own area, not shared between jets: 0.1 / 0.05 = 2 m/s gives 0.07, and 0.1 /
    // 0.02 = 5 m/s gives 0.09 after the clamp.
    const float fv[4] = {1.0f, 4.0f, 0.05f, 0.01f};
    ASSERT_EQ(jet_c0_by_velocity(fv, &o), 0);
    EXPECT_NEAR(o.c0[0], 0.01 * 2.0 + 0.05, 1e-9);
    EXPECT_NEAR(o.c0[1], 0.01 * 4.0 + 0.05, 1e-9); // 5 m/s clamped to 4
    o.area[1] = 0.0;
    EXPECT_EQ(jet_c0_by_velocity(fv, &o), -1);

    o.geo_c = 3.0;
    // The layout differs from the velocity record: slope, offset, range 1 to 5, then a default. A
    // setting outside the range, such as 6, takes the default 0.3 and is not clamped.
    const float fg[5] = {0.02f, 0.1f, 1.0f, 5.0f, 0.3f};
    jet_c0_by_geometry(fg, &o);
    EXPECT_NEAR(o.c0[1], 0.02 * 3.0 + 0.1, 1e-7);
    o.geo_c = 6.0;
    jet_c0_by_geometry(fg, &o);
    EXPECT_NEAR(o.c0[1], 0.3, 1e-7);

    o.l[0] = 0.3;
    o.l[1] = 2.0;
    // The limits are in mm while the lengths are in metres: 0.3 m is raised to 500 mm and 2 m is
    // cut to 1500 mm, giving 0.07 and 0.17.
    const float fl[4] = {500.0f, 1500.0f, 0.0001f, 0.02f};
    jet_c0_by_length(fl, &o);
    EXPECT_NEAR(o.c0[0], 0.0001 * 500.0 + 0.02, 1e-7);
    EXPECT_NEAR(o.c0[1], 0.0001 * 1500.0 + 0.02, 1e-7);
}

TEST(JetOutletData, AngleRangeAndGeometry)
{
    jet_outlettype o;
    jet_outlet_init(&o);
    const float ok[3] = {-30.0f, 30.0f, 0.0f};
    ASSERT_EQ(jet_angle_range(ok, &o), 0);
    EXPECT_EQ(o.angle_min, -30.0);
    EXPECT_EQ(o.angle_max, 30.0);
    const float bad[3] = {30.0f, -30.0f, 0.0f};
    EXPECT_EQ(jet_angle_range(bad, &o), -1);

    o.jet_count = 1;
    o.geo_c = 9.0; // outside [1, 5]: the default 2 is taken
    // Six floats followed by the kind byte at offset 24.
    JodtBlob g(25);
    const float f[6] = {1.0f, 5.0f, 0.0f, 2.0f, 0.1f, 0.05f};
    for (int k = 0; k < 6; ++k)
        g.f32(4 * k, f[k]);
    g.bytes[24] = 3;
    ASSERT_EQ(jet_geometry(g.bytes.data(), &o), 0);
    EXPECT_EQ(o.geo_c, 2.0);
    // Kind 3 is linear in the setting: 0.05 x 2 + 0.1 = 0.2 m. The replaced setting is also
    // written back to the outlet.
    EXPECT_NEAR(o.d[0], 0.05f * 2.0 + 0.1f, 1e-7);
    // Kind 6 reads the same last two floats as a fixed area and a fixed diameter, whatever the
    // setting.
    g.bytes[24] = 6;
    ASSERT_EQ(jet_geometry(g.bytes.data(), &o), 0);
    EXPECT_NEAR(o.area[0], 0.1, 1e-7);
    EXPECT_NEAR(o.d[0], 0.05, 1e-7);
    g.bytes[24] = 2;
    EXPECT_EQ(jet_geometry(g.bytes.data(), &o), -1);
    g.bytes[24] = 9;
    EXPECT_EQ(jet_geometry(g.bytes.data(), &o), -1);
}

TEST(JetOutletData, GrilleFactor)
{
    jet_outlettype o;
    jet_outlet_init(&o);
    // The angle decides how much a bar blocks: at 90 degrees the expected result uses the third
    // float, 4 mm, and not the fourth, 2 mm.
    o.blow_angle = 90.0;
    JodtBlob g(23);
    const float f[5] = {25.0f, 25.0f, 4.0f, 2.0f, 20.0f};
    for (int k = 0; k < 5; ++k)
        g.f32(4 * k, f[k]);
    ASSERT_EQ(jet_grille_factor(425.0, 225.0, g.bytes.data(), &o), 0);
    EXPECT_NEAR(o.l[0], 0.4, 1e-12);
    EXPECT_NEAR(o.b[0], 0.2, 1e-12);
    const double a = 0.08;
    // The frame leaves 400 x 200 mm. A pitch of 20 mm over 200 mm gives ten bars, of which nine
    // count: 4 x 400 x 9 = 14400 mm2 blocked out of 80000, so p2 is 0.82.
    EXPECT_NEAR(o.p2, (a - 4.0 * 400.0 * 9.0 / 1e6) / a, 1e-6); // ten bars
    g.f32(16, 0.0f); // pitch 0: one bar, nothing blocked
    ASSERT_EQ(jet_grille_factor(425.0, 225.0, g.bytes.data(), &o), 0);
    EXPECT_NEAR(o.p2, 1.0, 1e-12);
    g.bytes[20] = 2;
    EXPECT_EQ(jet_grille_factor(425.0, 225.0, g.bytes.data(), &o), -1);
    // Back to an accepted value, so that the next failure comes from the width alone: 20 mm less
    // the 25 mm frame is negative.
    g.bytes[20] = 0;
    EXPECT_EQ(jet_grille_factor(20.0, 225.0, g.bytes.data(), &o), -1); // no open area
}

TEST(JetOutletData, CodeDimsAndTokens)
{
    int16_t a = -1, b = -1;
    EXPECT_EQ(dsg_code_dims("XXX-1200-100", &a, &b), 0);
    EXPECT_EQ(a, 1200);
    EXPECT_EQ(b, 100);
    // A code without sizes still returns 0 and leaves both outputs as they were, so a caller must
    // set them beforehand.
    a = b = -1;
    EXPECT_EQ(dsg_code_dims("XXX", &a, &b), 0);
    EXPECT_EQ(a, -1);
    char tok[8];
    // Leading blanks are skipped, and the returned pointer is where the next call continues. After
    // the last token it is still non-null; only the call after that returns null, as does a token
    // too long for the buffer.
    const char* p = dsg_next_token(tok, "  AB-CD", '-', 8);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(tok, "AB");
    p = dsg_next_token(tok, p, '-', 8);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(tok, "CD");
    EXPECT_EQ(dsg_next_token(tok, p, '-', 8), nullptr);
    EXPECT_EQ(dsg_next_token(tok, "ABCDEFGHIJ", '-', 8), nullptr);
}

TEST(JetOutletData, DeviceJetSpace)
{
    loc_roomtype room;
    std::memset(&room, 0, sizeof room);
    room.zone_height = 1.8f;
    room.air_temp = 24.0f;
    loc_devicetype dev;
    std::memset(&dev, 0, sizeof dev);
    dev.jets[1].across = 4.0f;
    dev.jets[1].reach = 6.0f;
    // The space height comes from the jet's own room_h, while the occupied height comes from the
    // room's zone_height.
    dev.jets[1].room_h = 2.7f;
    dev.jets[1].n_parallel = 3;
    dev.jets[1].spacing = 1.5f;
    dev.jets[1].meets_jet = 1;
    jet_spacetype sp;
    ASSERT_EQ(jet_device_dims(1, &room, &dev, &sp), 0);
    EXPECT_NEAR(sp.height, 2.7, 1e-6);
    EXPECT_EQ(sp.n_diff_w, 3);
    EXPECT_EQ(sp.n_diff_l, 1);
    EXPECT_EQ(sp.opposite, 1);
    EXPECT_NEAR(sp.occupied_height, 1.8, 1e-6);
    dev.jets[1].reach = 0.05f;
    EXPECT_EQ(jet_device_dims(1, &room, &dev, &sp), -1);
    EXPECT_EQ(jet_device_dims(0, &room, &dev, &sp), -1);
}

TEST(JetOutletData, ListReplace)
{
    struct Item { int16_t id; int32_t value; };
    gwarray arr;
    gwarray_init(&arr, sizeof(Item));
    for (int16_t k = 0; k < 3; ++k) {
        Item it{static_cast<int16_t>(k + 10), k};
        gwarray_append(&arr, &it);
    }
    Item repl{11, 99};
    // The entry is found by its id and overwritten in place. An id that is not in the list gives
    // -1.
    EXPECT_EQ(jet_list_replace(&arr, &repl), 0);
    Item got{};
    gwarray_get(&arr, 1, &got);
    EXPECT_EQ(got.value, 99);
    Item none{5, 1};
    EXPECT_EQ(jet_list_replace(&arr, &none), -1);
    gwarray_release(&arr);
}

TEST(JetOutletData, RowAndPatternDirections)
{
    // Clock positions snap to the four axes: 4 gives the same direction as 3, not one turned by 30
    // degrees.
    const struct { int clock; double x, y; } rows[] = {{12, -1, 0}, {3, 0, 1}, {6, 1, 0}, {9, 0, -1}, {4, 0, 1}};
    for (const auto& r : rows) {
        double v[3];
        dsg_row_direction(r.clock, v);
        EXPECT_NEAR(v[0], r.x, 1e-5) << r.clock;
        EXPECT_NEAR(v[1], r.y, 1e-5) << r.clock;
        EXPECT_EQ(v[2], 0.0);
    }
    const int16_t saved = dsg_st.layout.iln;
    double v[3];
    dsg_st.layout.iln = 603;
    EXPECT_EQ(dsg_pattern_direction(v), 1);
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(dsg_pattern_direction2(v, 0), 1);
    EXPECT_EQ(v[1], -1.0);
    dsg_st.layout.iln = 608;
    EXPECT_EQ(dsg_pattern_direction(v), 0);
    EXPECT_EQ(v[1], 1.0);
    // For this pattern the second argument picks the sign of the direction.
    dsg_pattern_direction2(v, 1);
    EXPECT_EQ(v[0], 1.0);
    dsg_pattern_direction2(v, 0);
    EXPECT_EQ(v[0], -1.0);
    dsg_st.layout.iln = saved;

    double a[3] = {1.0, 1.0, 0.0};
    const double b[3] = {0.0, 1.0, 0.0};
    // Changes a in place by removing its part along b: (1, 1, 0) less (0, 1, 0) leaves (1, 0, 0).
    dsg_vector_perpendicular(a, b);
    EXPECT_NEAR(a[0], 1.0, 1e-12);
    EXPECT_NEAR(a[1], 0.0, 1e-12);
}

TEST(JetOutletData, BeamOutletWidth)
{
    dsg_searchcodetype rec;
    std::memset(&rec, 0, sizeof rec);
    double w = 0.0;
    // With no records the call fails but still writes a usable width of 20 mm.
    EXPECT_EQ(jet_beam_width_from(&rec, 50.0, &w), -1);
    EXPECT_EQ(w, 20.0);
    rec.n3650 = 1;
    const float size = 25.0f;
    std::memcpy(rec.a3650 + JET_A3650_SIZE, &size, sizeof size);
    ASSERT_EQ(jet_beam_width_from(&rec, 50.0, &w), 0);
    EXPECT_EQ(w, 25.0);
    rec.n3656 = 1;
    const float geo[4] = {10.0f, 30.0f, 0.0f, 18.0f}; // range 10..30, default 18
    std::memcpy(rec.a3656, geo, sizeof geo);
    rec.a3656[24] = 3;
    // The geometry record overrides the 25 mm outlet size, and kind 3 takes its default whatever
    // the end setting.
    ASSERT_EQ(jet_beam_width_from(&rec, 50.0, &w), 0);
    EXPECT_EQ(w, 18.0);
    rec.a3656[24] = 5; // the width follows the end setting
    ASSERT_EQ(jet_beam_width_from(&rec, 25.0, &w), 0);
    // The setting is a percentage that narrows the slot from its widest: 30 - (30 - 10) x 0.25 =
    // 25 mm.
    EXPECT_NEAR(w, 30.0 - 20.0 * 0.25, 1e-12);
    EXPECT_EQ(jet_beam_width_from(nullptr, 25.0, &w), -1);
}

TEST(JetOutletData, VelocityClasses)
{
    EXPECT_EQ(jet_type_key(0.251), 4);
    EXPECT_EQ(jet_type_key(0.5), 1);
    // A value that fits no class gives -1, which is not a key.
    EXPECT_EQ(jet_type_key(0.1), -1);
    EXPECT_EQ(jet_type_coeff(3), 0.40);
    EXPECT_EQ(jet_type_coeff(7), 0.15);
}

} // namespace
