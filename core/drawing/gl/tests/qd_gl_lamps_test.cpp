// Lamp records, the global ambient light and the multisample levels of the rendered picture.
#include "drawing/tests/qd_test_support.h"

#include "drawing/gl/qd_gl.h"
#include "drawing/gl/qd_gl_lamps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(QdGlLamps, RecordRoundTripsThroughEverySlot)
{
    auto h = qdtest::windowless();
    for (int slot = 1; slot <= 8; ++slot) {
        unsigned char bytes[sizeof(qd_lampdata)];
        // The slot number shifts the whole pattern, so slot 1 starts 1, 8, 15 and slot 2 starts 2,
        // 9, 16; a getter that read one fixed slot would fail on the others. The cast wraps values
        // above 255.
        for (size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + slot);
        qd_lampdata in{};
        // Filling the record from raw bytes gives its fields arbitrary values, so the later memcmp
        // passes only if the setter and getter carry them unchanged, without clamping or
        // normalising.
        std::memcpy(&in, bytes, sizeof in);
        ASSERT_EQ(qd_set_lampdata(h.get(), slot, &in), 0);
        qd_lampdata out{};
        ASSERT_EQ(qd_get_lampdata(h.get(), slot, &out), 0);
        EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0) << "slot " << slot;
    }
}

TEST(QdGlLamps, SlotsOutsideOneToEightAreRefused)
{
    auto h = qdtest::windowless();
    qd_lampdata rec{};
    // The non-zero filler proves that the refused call itself clears the record: zeros found
    // afterwards cannot be left over from the initialisation. It is filled again before slot 0 for
    // the same reason.
    std::memset(&rec, 0xAB, sizeof rec);
    EXPECT_EQ(qd_get_lampdata(h.get(), 9, &rec), -1);
    const std::vector<unsigned char> zeros(sizeof rec, 0);
    EXPECT_EQ(std::memcmp(&rec, zeros.data(), sizeof rec), 0);
    std::memset(&rec, 0xAB, sizeof rec);
    EXPECT_EQ(qd_get_lampdata(h.get(), 0, &rec), -1);
    EXPECT_EQ(std::memcmp(&rec, zeros.data(), sizeof rec), 0);
    EXPECT_EQ(qd_set_lampdata(h.get(), 0, &rec), -1);
    EXPECT_EQ(qd_set_lampdata(h.get(), 9, &rec), -1);
    EXPECT_EQ(qd_get_lampdata(nullptr, 1, &rec), -1);
}

TEST(QdGlLamps, DefaultLightingHasTwoWorldDirections)
{
    auto h = qdtest::windowless();
    // Slot 5 is switched on and the ambient light changed first, so the default call has something
    // to undo: slot 5 must end up off and the ambient back at 0.7.
    qd_lampdata rec{};
    rec.enabled = 1;
    ASSERT_EQ(qd_set_lampdata(h.get(), 5, &rec), 0);
    ASSERT_EQ(qd_set_global_ambient_light(h.get(), 0.1f, 0.2f, 0.3f), 0);
    ASSERT_EQ(qd_set_default_lightning(h.get()), 0);
    qd_lampdata one{}, two{}, five{};
    qd_get_lampdata(h.get(), 1, &one);
    qd_get_lampdata(h.get(), 2, &two);
    qd_get_lampdata(h.get(), 5, &five);
    EXPECT_EQ(one.enabled, 1);
    EXPECT_EQ(one.type, 2);
    EXPECT_FLOAT_EQ(one.position[0], 2.0f);
    EXPECT_FLOAT_EQ(two.position[0], -1.5f);
    EXPECT_FLOAT_EQ(one.ambient[0], 0.2f);
    EXPECT_FLOAT_EQ(one.diffuse[2], 1.0f);
    EXPECT_FLOAT_EQ(one.spotCutoff, 30.0f);
    EXPECT_EQ(five.enabled, 0);
    float r = 0, g = 0, b = 0;
    ASSERT_EQ(qd_get_global_ambient_light(h.get(), &r, &g, &b), 0);
    EXPECT_FLOAT_EQ(r, 0.7f);
    EXPECT_FLOAT_EQ(b, 0.7f);
}

TEST(QdGlLamps, OldLightingCallsChangeNothing)
{
    auto h = qdtest::windowless();
    EXPECT_EQ(qd_set_ambient_light(h.get(), 1, 1, 1), -1);
    EXPECT_EQ(qd_set_lamp(h.get(), 1, 0, 0, 1, 1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(qd_set_nmb_of_lamps(h.get(), 3), -1);
    float r = 0, g = 0, b = 0;
    // The refused calls passed 1 for each colour, so reading 0.7 shows that none of it reached the
    // global ambient light.
    qd_get_global_ambient_light(h.get(), &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.7f);
}

TEST(QdGlLamps, MultisampleProbeHalvesTheLevel)
{
    struct Case {
        int level;
        std::vector<int> samples;
    };
    // Each level is halved in integers until it reaches 0, so 6 gives 6, 3, 1; zero and negative
    // levels give an empty list.
    const Case cases[] = {{6, {6, 3, 1}}, {8, {8, 4, 2, 1}}, {1, {1}}, {0, {}}, {-2, {}}};
    for (const Case& c : cases) {
        int out[32] = {};
        const int n = qd_gl_multisample_levels(c.level, out, 32);
        EXPECT_EQ(std::vector<int>(out, out + n), c.samples) << "level " << c.level;
    }
    auto h = qdtest::windowless();
    EXPECT_EQ(qd_set_max_multisampling_level(h.get(), 6), 0);
    // 6 is stored as given, not rounded to a power of two.
    EXPECT_EQ(h->multisampling, 6u);
}

} // namespace
