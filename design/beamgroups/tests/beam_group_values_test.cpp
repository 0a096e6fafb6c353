/*
 * Checks the group's pressure and sound formulas on plain numbers, without a catalogue, a design
 * core or a dialog. Expected values are worked out in the test or are constants, so a changed
 * formula shows up directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/qpca_soundbands.h"
#include "beamgroups/beam_group.h"

TEST(BeamGroupValues, ChamberPressureOfEachMode)
{
    // Two equal beams, k1 = 0.04 and k2 = 0.09 each.
    const float p = 2.0f * std::sqrt(1.0f / 0.04f);
    // p is 2 * 5 = 10 and q is 2 * 3.333 = 6.667, so mode 0 expects (120 / 10)² = 144 and mode 1
    // (50 / 6.667)² = 56.25. Mode 2 hands back the given pressure.
    const float q = 2.0f * std::sqrt(1.0f / 0.09f);
    struct Case {
        int mode;
        float total, nozzle, pressure, expected;
    } const cases[] = {
        {0, 120.0f, 0.0f, 0.0f, std::pow(120.0f / p, 2.0f)}, // (Q / (2 sqrt(1/k1)))^2
        {1, 0.0f, 50.0f, 0.0f, std::pow(50.0f / q, 2.0f)},
        {2, 120.0f, 50.0f, 77.0f, 77.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(beam_group_chamber_pressure_of(c.mode, c.total, c.nozzle, c.pressure, p, q), c.expected,
                    1e-3f)
            << c.mode;
    EXPECT_NEAR(beam_group_chamber_pressure_of(0, 120.0f, 0.0f, 0.0f, p, q), 144.0f, 1e-3f);
    // No coefficients: 0.
    EXPECT_EQ(beam_group_chamber_pressure_of(0, 120.0f, 0.0f, 0.0f, 0.0f, q), 0.0f);
    EXPECT_EQ(beam_group_chamber_pressure_of(1, 0.0f, 50.0f, 0.0f, p, 0.0f), 0.0f);
}

TEST(BeamGroupValues, TotalPressureDrop)
{
    // The second call changes only the first argument and the third call only the second, so each
    // shows the effect of one value.
    EXPECT_FLOAT_EQ(beam_group_pressure_drop_of(60.0f, 30.0f, 40.0f, 60.0f), 120.0f);
    EXPECT_FLOAT_EQ(beam_group_pressure_drop_of(40.0f, 30.0f, 40.0f, 60.0f), 40.0f);
    EXPECT_FLOAT_EQ(beam_group_pressure_drop_of(60.0f, 0.0f, 40.0f, 60.0f), 40.0f);
}

TEST(BeamGroupValues, GroupSoundIsTheEnergeticSum)
{
    const qpca_lwspectrumtype one = {{50, 48, 45, 42, 40, 38, 30, 25}};
    const qpca_lwspectrumtype three[3] = {one, one, one};
    qpca_lwspectrumtype group;
    beam_group_sound_sum(three, 3, &group);
    // Three equal sources add 10 log10(3) = 4.771 dB to each band, and so to the weighted level.
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_NEAR(group.lw[b], one.lw[b] + 4.771f, 0.01f) << b;
    EXPECT_NEAR(qpca_LpA(&group), qpca_LpA(&one) + 4.771f, 0.01f);
    // Different beams against the band powers summed here.
    const qpca_lwspectrumtype mixed[2] = {one, {{40, 44, 47, 30, 41, 20, 33, 10}}};
    beam_group_sound_sum(mixed, 2, &group);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const double sum = std::pow(10.0, mixed[0].lw[b] / 10.0) + std::pow(10.0, mixed[1].lw[b] / 10.0);
        EXPECT_NEAR(group.lw[b], 10.0 * std::log10(sum), 0.01) << b;
    }
    // group still holds the sum of the two beams, so a 0 here proves that an empty sum is written.
    beam_group_sound_sum(mixed, 0, &group);
    EXPECT_EQ(group.lw[0], 0.0f);
}
