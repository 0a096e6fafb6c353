/*
 * Checks how a length, or a width and a height, is divided into modules that keep to step, maximum
 * and area limits. The one-direction tests look at the raw division and its start index, the
 * arrangement test at the order that puts the largest in the middle, and the two-direction tests
 * at both together. Refusals open a message box, so those tests set up a harness that answers it
 * and records its text.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tools/module_division.h"

namespace {

// Widens to int so that results compare directly with the expected vectors.
std::vector<int> modules(const int16_t* values, int32_t n)
{
    return std::vector<int>(values, values + n);
}

// A width that needs more modules than there may be: the division's result.
int divideTooWide()
{
    module_limitstype limits = module_default_limits();
    // Modules of at most 100 would mean 200 of them for a width of 20000.
    limits.wmax = 100;
    int16_t w[MODULE_MAX_COUNT] = {};
    int16_t h[MODULE_MAX_COUNT] = {};
    int32_t nw = 0;
    int32_t nh = 0;
    return module_divide(&limits, 20000, 1000, w, &nw, h, &nh);
}

} // namespace

TEST(ModuleDivision, OneDirectionTable)
{
    // The count is the length over the maximum, rounded up, and the base size is rounded down to a
    // step. 2680 gives 3 modules of 850 with 130 left: two steps of 50 go to modules 0 and 1, the
    // last 30 to module 2. The index is the module after the last one enlarged, here wrapping from
    // 3 to 0.
    struct Case {
        int32_t length, maximum, step;
        std::vector<int> expected;
        int32_t index;
    };
    const Case cases[] = {
        {2400, 1000, 50, {800, 800, 800}, 0},
        {2450, 1000, 50, {850, 800, 800}, 1},       // one whole step left: the first module takes it
        {2430, 1000, 50, {830, 800, 800}, 1},       // a rest below the step goes to module 0
        {2650, 1000, 50, {900, 900, 850}, 2},       // two whole steps left
        {2680, 1000, 50, {900, 900, 880}, 0},       // two steps and a rest: the start index moves on
        {1000, 1000, 50, {1000}, 0},
        {3000, 1000, 100, {1000, 1000, 1000}, 0},
    };
    for (const Case& c : cases) {
        int16_t out[MODULE_MAX_COUNT] = {};
        int32_t count = 0;
        // Starts at -1, so an expected 0 must really have been written.
        int32_t index = -1;
        ASSERT_EQ(module_divide_one(c.length, c.maximum, c.step, &count, out, &index), 0) << c.length;
        EXPECT_EQ(modules(out, count), c.expected) << c.length;
        EXPECT_EQ(index, c.index) << c.length;
    }
}

TEST(ModuleDivision, ArrangementPutsTheLargestInTheMiddle)
{
    // The largest value goes to the middle, or left of it for an even count, and the rest
    // alternate right and left in falling order. {5, 4, 3, 2, 1} puts 5 in the centre, 4 right, 3
    // left, 2 far right and 1 far left.
    struct Case {
        std::vector<int16_t> values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{850, 800, 800}, {800, 850, 800}},
        {{850, 820, 800}, {800, 850, 820}},
        {{4, 3, 2, 1}, {2, 4, 3, 1}},
        {{5, 4, 3, 2, 1}, {1, 3, 5, 4, 2}},
        {{0, 0, 7}, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> v = c.values;
        module_arrange(v.data(), static_cast<int32_t>(v.size()));
        EXPECT_EQ(modules(v.data(), static_cast<int32_t>(v.size())), c.expected);
    }
}

TEST(ModuleDivision, TwoDirectionsTable)
{
    const module_limitstype defaults = module_default_limits();
    module_limitstype grouped = defaults;
    grouped.wgroup = 10;
    // For 2450 the division gives {850, 800, 800} with start index 1, so module 1 becomes 820 and
    // the arrangement yields {800, 850, 820}. The widths then add up to 20 more than asked.
    grouped.wadd = 20; // every second module from the start index gets 20 mm more
    module_limitstype smallArea = defaults;
    // 800 x 800 mm is 0.64 square metres and over this limit; the expected 600 x 600 is 0.36.
    smallArea.maxarea = 0.5f;
    struct Case {
        const module_limitstype* limits;
        int32_t width, height;
        std::vector<int> widths, heights;
    };
    const Case cases[] = {
        {&defaults, 2450, 1200, {800, 850, 800}, {600, 600}},
        {&defaults, 40, 0, {100}, {100}},                          // raised to the minimums
        {&grouped, 2450, 900, {800, 850, 820}, {900}},
        {&smallArea, 2400, 2400, {600, 600, 600, 600}, {600, 600, 600, 600}},
        {&defaults, 1000, 1830, {1000}, {930, 900}},                 // two heights ascending, then the odd one first
    };
    for (const Case& c : cases) {
        int16_t w[MODULE_MAX_COUNT] = {};
        int16_t h[MODULE_MAX_COUNT] = {};
        int32_t nw = 0;
        int32_t nh = 0;
        ASSERT_EQ(module_divide(c.limits, c.width, c.height, w, &nw, h, &nh), 0) << c.width;
        EXPECT_EQ(modules(w, nw), c.widths) << c.width;
        EXPECT_EQ(modules(h, nh), c.heights) << c.width;
    }
}

TEST(ModuleDivision, TooManyModulesIsReportedAndFails)
{
    // Must exist before the division, which would otherwise wait at its message box for a user.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(divideTooWide(), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Error:Too many modules!"), std::wstring::npos);
}

// A Finnish user reads the refusal in Finnish.
TEST(ModuleDivision, TooManyModulesIsReportedInTheChosenLanguage)
{
    const std::wstring data = tavtest::binPath() + L"\\data\\";
    const std::string folder(data.begin(), data.end());
    ASSERT_EQ(qlg_init((folder + "TAVQLG.DDQ").c_str(), (folder + "TAVQLG.QLG").c_str()), 0);
    ASSERT_EQ(qlg_set_language("Suomi"), 1513);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(divideTooWide(), -1);
    // The language is put back before the assertion below, which leaves the test on failure and
    // would let Finnish texts leak into later tests.
    qlg_set_language("english_br");
    qlg_release();
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Virhe: liikaa moduuleja!");
}

TEST(ModuleDivision, BadLimitsFailOrStayWithinTheMaximum)
{
    // Two answers are ready although one message is expected, so an unexpected second box would be
    // counted and not hang the test.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    module_limitstype zeroStep = module_default_limits();
    zeroStep.hstep = 0;
    module_limitstype maxBelowMin = module_default_limits();
    maxBelowMin.wmin = 500;
    maxBelowMin.wmax = 400;
    module_limitstype zeroMax = module_default_limits();
    zeroMax.wmax = 0;
    int16_t w[MODULE_MAX_COUNT] = {};
    int16_t h[MODULE_MAX_COUNT] = {};
    int32_t nw = 0;
    int32_t nh = 0;
    EXPECT_EQ(module_divide(&zeroStep, 1000, 1000, w, &nw, h, &nh), -1);
    EXPECT_TRUE(harness.seen().empty()) << "a step of 0 stops at once";
    // When the limits contradict each other the maximum wins: 300 is raised to 500, which needs
    // two modules under 400, and each 250 ends up below the minimum.
    ASSERT_EQ(module_divide(&maxBelowMin, 300, 1000, w, &nw, h, &nh), 0);
    EXPECT_EQ(modules(w, nw), (std::vector<int>{250, 250})) << "raised to 500, then split below 400";
    EXPECT_EQ(module_divide(&zeroMax, 300, 1000, w, &nw, h, &nh), -1);
    // The count covers all three calls, so the single message belongs to the zero maximum.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Error:Too many modules!"), std::wstring::npos);
}
