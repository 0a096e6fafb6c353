// The kernel's module record: defaults, tolerances and the warning channel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/kernel/gm_module.h"

namespace {

// Checks the state shared by the kernel: default tolerances, the squares and cosines derived from
// them, and where a warning text ends up. That state belongs to the process and not to an object,
// so the fixture resets it before and after each test and swaps in a box function that records
// into these vectors. A warning goes to the callback if there is one; otherwise the warning mode
// decides between the box and nothing.
std::vector<std::string> g_callbackTexts;
std::vector<std::string> g_boxTexts;

void recordCallback(const char* text)
{
    g_callbackTexts.push_back(text);
}

void recordBox(const char* text, const char* caption)
{
    g_boxTexts.push_back(std::string(caption) + ": " + text);
}

// Every test starts from the library's defaults, and no box ever reaches the screen.
class GmModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gm::initSarnelModule();
        // The setter returns the function it replaces, which TearDown needs to put back.
        previousBox_ = gm_warning_set_box_fnc(recordBox);
        // The vectors outlive a test, so without this the texts from the one before would be
        // counted.
        g_callbackTexts.clear();
        g_boxTexts.clear();
    }
    void TearDown() override
    {
        gm_warning_set_box_fnc(previousBox_);
        Gm::initSarnelModule();
    }

private:
    gm_warning_box_fnc previousBox_ = nullptr;
};

} // namespace

TEST_F(GmModule, DefaultsAfterInitialisation)
{
    const gm_module_state* s = gm_module_state_ptr();
    EXPECT_EQ(gm_equpoint_tolerance(), 1e-5);
    EXPECT_DOUBLE_EQ(gm_equangle_tolerance_rad(), 0.0017453292519943279);
    EXPECT_DOUBLE_EQ(s->pointTolSq, 1e-10);
    EXPECT_DOUBLE_EQ(s->lineTol, 5e-5);
    EXPECT_DOUBLE_EQ(s->lineTolSq, 2.5e-9);
    EXPECT_DOUBLE_EQ(s->fourthTolSq, 1e-10);
    EXPECT_DOUBLE_EQ(s->angleTolCos, std::cos(0.1 * 3.14159265358979 / 180));
    EXPECT_DOUBLE_EQ(s->planeParallelCos, std::cos(89.9 * 3.14159265358979 / 180));
    EXPECT_EQ(s->warningMode, 0);
    EXPECT_EQ(s->warningCallback, nullptr);
    EXPECT_EQ(s->hiddenResolution, 16);
    // A full turn divided by the resolution: 2 * pi / 16.
    EXPECT_DOUBLE_EQ(s->hiddenStepAngle, 0.39269908169872375);
    EXPECT_EQ(s->hiddenPen, 98);
    EXPECT_EQ(s->hiddenValues[0], 1.0);
    EXPECT_EQ(s->hiddenValues[1], 1.0);
    EXPECT_EQ(s->minusY.y, -1.0);
    EXPECT_EQ(s->unitZ.z, 1.0);
    EXPECT_EQ(s->defaultEye.direction[2], -1.0);
    EXPECT_EQ(s->defaultEye.up[1], 1.0);
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 identity matrix.
        EXPECT_EQ(s->defaultEye.system.m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    }
}

TEST_F(GmModule, TolerancesGetZeroesTheReservedDoubles)
{
    gm_tolerances t;
    // Filled with 7 first, so that the zeros below can only come from the call.
    for (double& r : t.reserved) {
        r = 7.0;
    }
    gm_tolerances_get(&t);
    EXPECT_EQ(t.point, 1e-5);
    EXPECT_DOUBLE_EQ(t.angleRad, 0.0017453292519943279);
    EXPECT_EQ(t.line, 5e-5);
    EXPECT_EQ(t.fourth, 1e-5);
    for (double r : t.reserved) {
        EXPECT_EQ(r, 0.0);
    }
}

TEST_F(GmModule, SettingTolerancesRecomputesTheDerivedValues)
{
    gm_tolerances t{1e-3, 0.01, 1e-4, 2e-5, {9, 9, 9, 9}};
    gm_tolerances_set(&t);
    const gm_module_state* s = gm_module_state_ptr();
    EXPECT_DOUBLE_EQ(s->pointTolSq, 1e-6);
    EXPECT_DOUBLE_EQ(s->lineTolSq, 1e-8);
    EXPECT_DOUBLE_EQ(s->fourthTolSq, 4e-10);
    EXPECT_DOUBLE_EQ(s->angleTolCos, std::cos(0.01));
    // The angle tolerance taken off a right angle, pi / 2 - 0.01, just as the default is 90 - 0.1
    // = 89.9 degrees.
    EXPECT_DOUBLE_EQ(s->planeParallelCos, std::cos(1.570796326794895 - 0.01));
    EXPECT_EQ(gm_equpoint_tolerance(), 1e-3);
    gm_tolerances back;
    gm_tolerances_get(&back);
    EXPECT_EQ(back.reserved[0], 0.0);
}

TEST_F(GmModule, WarningGoesOnlyToTheCallbackWhenOneIsRegistered)
{
    gm_warningmode_set(1);
    // This setter returns the callback just registered, unlike the box setter, which returns the
    // previous one.
    EXPECT_EQ(gm_set_warning_callback_fnc(recordCallback), recordCallback);
    gm_warning("Out of memory");
    EXPECT_EQ(g_callbackTexts, std::vector<std::string>{"Out of memory"});
    EXPECT_TRUE(g_boxTexts.empty());
}

TEST_F(GmModule, WarningModeChoosesBetweenBoxAndSilence)
{
    gm_warning("lost");
    EXPECT_TRUE(g_boxTexts.empty()) << "mode 0 shows nothing";
    gm_warningmode_set(1);
    gm_warning("shown");
    EXPECT_EQ(g_boxTexts, std::vector<std::string>{"Sarnel: shown"});
    gm_set_warning_callback_fnc(recordCallback);
    gm_set_warning_callback_fnc(nullptr);
    // The mode is still 1 here. The expected count of 2 is "shown" and "again"; "lost" was not
    // kept for later.
    gm_warning("again");
    EXPECT_EQ(g_boxTexts.size(), 2u) << "removing the callback brings the box back";
}

TEST_F(GmModule, InitialisingAgainRemovesCallbackAndWarningMode)
{
    gm_warningmode_set(1);
    gm_set_warning_callback_fnc(recordCallback);
    gm_tolerances t{1e-3, 0.01, 1e-4, 2e-5, {}};
    gm_tolerances_set(&t);
    Gm::initSarnelModule();
    gm_warning("after reset");
    // Both checks are needed: with the callback gone but the mode still 1, the text would reach
    // the box.
    EXPECT_TRUE(g_callbackTexts.empty());
    EXPECT_TRUE(g_boxTexts.empty());
    EXPECT_EQ(gm_equpoint_tolerance(), 1e-5);
}
