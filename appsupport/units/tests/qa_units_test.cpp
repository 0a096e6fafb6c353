// Tests of the unit systems: the label, decimal and conversion tables, the
// start-up choice from the registry and the ini file, the older request
// conversions and the unit items of a window (under Xvfb).
#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "units/qa_units.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Keeps the environment and the registry branch of the test program, and
// removes the test's own branch afterwards.
class QaUnitsTest : public ::testing::Test {
protected:
    // The environment is copied before a test changes it. Deleting the branch first clears values
    // left by a run that never reached TearDown, which would otherwise decide the start-up choice.
    void SetUp() override
    {
        saved_ = qa_env();
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\TavTestUnits");
        qareg_set_tav_branch_name("TavTestUnits");
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\TavTestUnits");
        qa_env() = saved_;
    }
    // A failed ASSERT in this helper ends only the helper; the calling test goes on and fails at
    // its next check of the system.
    static void storeUnitSystem(const char* name)
    {
        qareg_location record;
        qareg_userprofile_location("unitSystem", &record);
        ASSERT_EQ(qareg_set_data(HKEY_CURRENT_USER, &record, name), 0);
    }

private:
    qa_appenv saved_{};
};

// The order follows the system numbers from 0 to 4. The label and attenuation tables are indexed
// by the number itself, so their columns must keep this order too.
constexpr int16_t kSystems[] = {QA_UNITS_SI, QA_UNITS_EURO, QA_UNITS_EUROSPE, QA_UNITS_NORDIC, QA_UNITS_US};

// Labels by property, in the systems' order; bytes 176, 178 and 179 are the
// degree sign and superscript two and three of code page 1252.
const char* const kExpectedLabels[23][5] = {
    {"Pa", "Pa", "Pa", "Pa", "''WC"},
    {"kPa", "kPa", "kPa", "kPa", "''WC"},
    {"dm\263/s", "m\263/h", "m\263/h", "l/s", "cfm"},
    {"kg/s", "kg/s", "kg/s", "kg/s", "gpm"},
    {"dm\263/(sm)", "m\263/(hm)", "m\263/(hm)", "l/(sm)", "cfm/ft"},
    {"dm\263/(sm@t2@@)", "m\263/(hm@t2@@)", "m\263/(hm@t2@@)", "l/(sm@t2@@)", "cfm/ft@t2@@"},
    {"m", "m", "m", "m", "ft"},
    {"mm", "mm", "mm", "mm", "mm"},
    {"mm", "mm", "mm", "mm", "''"},
    {"m/s", "m/s", "m/s", "m/s", "fpm"},
    {"\260C", "\260C", "\260C", "\260C", "\260F"},
    {"\260C", "\260C", "\260C", "\260C", "\260F"},
    {"W", "W", "W", "W", "Btu/h"},
    {"W/m", "W/m", "W/m", "W/m", "Btu/h/ft"},
    {"W/m@t2@@", "W/m@t2@@", "W/m@t2@@", "W/m@t2@@", "Btu/h/ft@t2@@"},
    {"Hz", "Hz", "Hz", "Hz", "Hz"},
    {"dB(A)", "dB(A)", "dB(A)", "dB(A)", "L@bw@@A"},
    {"dB(A) 10m@t2@@sab", "dB(A) 25m@t2@@sab", "dB(A) 10m@t2@@sab", "dB(A) 10m@t2@@sab", "L@bw@@A"},
    {"L@bp@@A", "L@bp@@A", "L@bp@@A", "L@bp@@A", "L@bw@@A"},
    {"dB(A)", "dB(A)", "dB(A)", "dB(A)", "LwA"},
    {"kg", "kg", "kg", "kg", "lb"},
    {"m\262", "m\262", "m\262", "m\262", "ft\262"},
    {"L@bp@@Are 10m@t2@@sab", "L@bp@@Are 25m@t2@@sab", "L@bp@@Are 10m@t2@@sab", "L@bp@@Are 10m@t2@@sab",
     "L@bw@@A"},
};

// Decimals of properties 10 to 31: SI to NORDIC, then US.
const int kExpectedDecimals[22][2] = {
    {0, 2}, {1, 1}, {0, 0}, {3, 2}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 1}, {2, 1}, {1, 1},
    {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1},
};

// A value of a property in a unit system and the display text unit_set_sz
// writes for it with its label.
struct DisplayCase {
    // The number of one of the systems, set before the text is written.
    int16_t system;
    int property;
    // The value goes in as SI whatever the system; the conversion is part of what the text checks.
    float si;
    const char* text;
};

// The unit system of the last case stays set afterwards, so a test that goes on from here sets its
// own. TearDown restores the environment.
void expectDisplayTexts(std::initializer_list<DisplayCase> cases)
{
    for (const DisplayCase& c : cases) {
        // Names the case in a failure message, as all cases share the one EXPECT below.
        SCOPED_TRACE(std::to_string(c.system) + " " + std::to_string(c.property) + " " + std::to_string(c.si));
        unit_set_system_number(c.system);
        char text[64] = "";
        unit_set_sz(text, c.property, c.si, 1);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(QaUnitsTest, LabelsDecimalsAndRoundTripsOverEveryPropertyAndSystem)
{
    // Must exist before the first call that reports, since the message boxes are counted through
    // it.
    tavtest::ModalUiHarness harness;
    for (int16_t system : kSystems) {
        unit_set_system_number(system);
        for (int property = UNIT_PROPERTY_FIRST; property <= UNIT_PROPERTY_LAST; ++property) {
            SCOPED_TRACE("system " + std::to_string(system) + " property " + std::to_string(property));
            char label[UNIT_LABEL_SIZE];
            // The fill wipes the label of the previous property, so a call that writes nothing
            // cannot pass on old text.
            std::memset(label, 'x', sizeof label);
            unit_get_label(property, label);
            EXPECT_STREQ(label, kExpectedLabels[property - UNIT_PROPERTY_FIRST][system]);

            // The harness keeps its list over the whole loop, so each property is judged by the
            // growth of the list. The label call comes before this line and is not counted.
            const size_t reportsBefore = harness.seen().size();
            const int decimals = unit_get_ndes(property);
            // The decimal table ends at property 31. For 32 the answer is 0 and comes with a
            // report, counted below.
            if (property <= 31)
                EXPECT_EQ(decimals, kExpectedDecimals[property - 10][system == QA_UNITS_US ? 1 : 0]);
            else
                EXPECT_EQ(decimals, 0);
            const float si = 12.5f;
            const float shown = unit_trans(property, si, 0);
            // The shown value is sent back through the inverse, so the two directions must use
            // matching factors. The tolerance leaves room for float rounding.
            EXPECT_NEAR(unit_trans(property, shown, 1), si, 1e-4f);
            // Properties 25 and 32 have labels in all systems but convert only in SI. Elsewhere
            // both calls of unit_trans report and return their input.
            const bool reported = system != QA_UNITS_SI && (property == 25 || property == 32);
            if (reported) {
                EXPECT_EQ(shown, si);
            }
            // One report comes from the decimals of property 32 and two from the refused
            // conversions, there and back. Property 32 thus gives 3 in the US system and 1 in SI,
            // and property 25 gives 2 in the US system.
            const size_t expectedReports = (property == 32 ? 1 : 0) + (reported ? 2 : 0);
            EXPECT_EQ(harness.seen().size() - reportsBefore, expectedReports);
        }
    }
}

TEST_F(QaUnitsTest, UsFactorsAgreeWithPublishedOnes)
{
    // Set once for the whole test; every factor below is a US one.
    unit_set_system_number(QA_UNITS_US);
    struct Case {
        int property;
        double siPerDisplayUnit; // published size of one display unit in SI
    };
    // Property 20 is absent because its offset of 32 rules out a check by ratio;
    // NamedDisplayValues covers it. Property 23 is checked on its own after the loop.
    const Case cases[] = {
        {10, 249.0889},          // inch of water, Pa
        {11, 0.2490889},         // inch of water, kPa
        {12, 0.4719474},         // cfm, l/s
        {13, 0.0630902},         // US gpm of water, l/s taken as kg/s
        {14, 0.4719474 / 0.3048}, // cfm per foot
        {15, 0.4719474 / (0.3048 * 0.3048)},
        {16, 0.3048},
        {18, 25.4},
        {19, 0.3048 / 60.0},     // foot per minute
        {21, 1.0 / 1.8},
        {22, 0.29307107},        // Btu/h, W
        {24, 0.29307107 / (0.3048 * 0.3048)},
        {30, 0.45359237},
        {31, 0.3048 * 0.3048},
    };
    for (const Case& c : cases) {
        // Shown value times unit size must give back the 1000 put in. For airflow 1000 / 0.472 is
        // 2118.64, and times 0.4719474 that is 999.89, a ratio of 0.9999 and within the 0.0005
        // allowed.
        const double shown = unit_trans(c.property, 1000.0f, 0);
        EXPECT_NEAR(shown * c.siPerDisplayUnit / 1000.0, 1.0, 0.0005) << c.property;
    }
    // Power per length keeps its own factor, 0.1 % off the published 1.040021.
    EXPECT_NEAR(unit_trans(23, 1000.0f, 0), 1041.098845, 0.001);
    // Request 102 of the older conversions must agree with property 23, so a change of the factor
    // has to be made in both places.
    EXPECT_NEAR(v_tr(102, 1000.0f, 0), 1041.098845, 0.001);
    // Request 11 shows mass flow in lb/min while property 13 shows gpm, so the two have different
    // factors and cannot be checked against each other.
    EXPECT_NEAR(v_tr(11, 1.0f, 0) * 0.00755987, 1.0, 0.0005) << "lb/min";
}

TEST_F(QaUnitsTest, NamedDisplayValues)
{
    // Properties 20 and 21 get the same 20 degrees: the temperature becomes 20 * 1.8 + 32 = 68,
    // the difference only 36. Airflow of 100 is 211.86 cfm and is rounded to 212.
    expectDisplayTexts({
        {QA_UNITS_US, 20, 20.0f, "68.0 \260F"},
        {QA_UNITS_US, 21, 20.0f, "36.0 \260F"},
        {QA_UNITS_EURO, 12, 100.0f, "360 m\263/h"},
        {QA_UNITS_EUROSPE, 12, 100.0f, "360 m\263/h"},
        {QA_UNITS_NORDIC, 12, 100.0f, "100 l/s"},
        {QA_UNITS_US, 12, 100.0f, "212 cfm"},
        {QA_UNITS_US, 17, 600.0f, "600 mm"},
        {QA_UNITS_SI, 12, 100.0f, "100 dm\263/s"},
    });
    unit_set_system_number(QA_UNITS_US);
    // Eight is an exact fit: seven characters of text and the terminating zero.
    wchar_t wide[8];
    unit_set_wsz(wide, 8, 20, 20.0f, 1);
    EXPECT_STREQ(wide, L"68.0 \u00B0F");
    // A count of 3 includes the terminating zero, which leaves two characters.
    unit_set_wsz(wide, 3, 20, 20.0f, 1);
    EXPECT_STREQ(wide, L"68") << "cut to the count";
    unit_get_label_wsz(20, wide, sizeof wide);
    EXPECT_STREQ(wide, L"\u00B0F");
}

// A value that rounds to zero is written without a sign, whatever side of
// zero it lies on; one that rounds to something else keeps its sign.
TEST_F(QaUnitsTest, SmallNegativeValuesRoundToAnUnsignedZero)
{
    // The decimals of the property decide what rounds to zero: -0.3 W has none and loses its sign,
    // -0.06 degrees has one and stays -0.1. The test applies to the converted value: -17.79
    // degrees C is -0.022 degrees F and shows as 0.0.
    expectDisplayTexts({
        {QA_UNITS_NORDIC, 22, -0.3f, "0 W"},
        {QA_UNITS_NORDIC, 22, -0.0f, "0 W"},
        {QA_UNITS_NORDIC, 22, -0.49f, "0 W"},
        {QA_UNITS_NORDIC, 22, -0.7f, "-1 W"},
        {QA_UNITS_NORDIC, 22, -10.0f, "-10 W"},
        {QA_UNITS_NORDIC, 22, 0.3f, "0 W"},
        {QA_UNITS_NORDIC, 20, -0.04f, "0.0 \260C"},
        {QA_UNITS_NORDIC, 20, -0.06f, "-0.1 \260C"},
        {QA_UNITS_NORDIC, 13, -0.0004f, "0.000 kg/s"},
        {QA_UNITS_NORDIC, 12, -0.2f, "0 l/s"},
        {QA_UNITS_US, 20, -17.79f, "0.0 \260F"},
        {QA_UNITS_US, 22, -0.1f, "0 Btu/h"},
    });
    unit_set_system_number(QA_UNITS_NORDIC);
    char bare[64] = "";
    // The sign must go without a label as well, so the number is checked alone here and through
    // the wide function below.
    unit_set_sz(bare, 22, -0.3f, 0);
    EXPECT_STREQ(bare, "0");
    wchar_t wide[16];
    unit_set_wsz(wide, 16, 20, -0.04f, 1);
    EXPECT_STREQ(wide, L"0.0 \u00B0C");
}

TEST_F(QaUnitsTest, ChoiceByNameLetsTheLastMatchWin)
{
    // The system set before each call differs from the expected one where the name should choose,
    // so a call that does nothing fails. Names that match nothing, and null, expect the system to
    // stay.
    struct Case {
        const char* name;
        int16_t before;
        int16_t after;
    };
    // EUROSPE also contains EURO and must still give its own system, in either case of letters.
    const Case cases[] = {
        {"EUROSPE", QA_UNITS_NORDIC, QA_UNITS_EUROSPE}, {"eurospe", QA_UNITS_NORDIC, QA_UNITS_EUROSPE},
        {"EURO", QA_UNITS_NORDIC, QA_UNITS_EURO},       {"US", QA_UNITS_NORDIC, QA_UNITS_US},
        {"metric SI", QA_UNITS_US, QA_UNITS_SI},        {"Nordic", QA_UNITS_US, QA_UNITS_NORDIC},
        {"", QA_UNITS_EURO, QA_UNITS_EURO},             {"imperial", QA_UNITS_EURO, QA_UNITS_EURO},
        {nullptr, QA_UNITS_US, QA_UNITS_US},
    };
    for (const Case& c : cases) {
        unit_set_system_number(c.before);
        unit_set_system(c.name);
        EXPECT_EQ(unit_get_system(), c.after) << (c.name ? c.name : "null");
    }
}

TEST_F(QaUnitsTest, StartUpReadsTheRegistryThenTheIniFile)
{
    tavtest::TempDir dir;
    const std::wstring iniW = dir.file(L"TAV.INI");
    // Each wide character is narrowed to one char, which keeps the path intact as long as it is
    // plain ASCII.
    const std::string ini(iniW.begin(), iniW.end());
    // The file has to exist before qa_init_paths, which makes the first choice from it.
    ASSERT_TRUE(tavtest::writeFileBytes(iniW, "[SETTINGS]\r\nUnits=US\r\n"));

    qa_init_paths("Title", "", "", "", ini.c_str());
    EXPECT_EQ(unit_get_system(), QA_UNITS_US) << "no registry value: the ini file";

    // The ini file still says US, so this result can only come from the registry.
    storeUnitSystem("EUROSPE");
    // Has the choice made again; storing the value alone does not change the current system.
    qa_ini_modified();
    EXPECT_EQ(unit_get_system(), QA_UNITS_EUROSPE) << "the registry value comes first";

    storeUnitSystem("metric SI");
    qa_ini_modified();
    EXPECT_EQ(unit_get_system(), QA_UNITS_SI);

    // EURO is set first because neither source names it. The ini file still says US, so staying at
    // EURO shows that an empty registry value also keeps the ini file from being used.
    unit_set_system_number(QA_UNITS_EURO);
    storeUnitSystem("");
    qa_ini_modified();
    EXPECT_EQ(unit_get_system(), QA_UNITS_EURO) << "an empty value names no system";

    // Takes away both sources. US is set beforehand so that the fall back to NORDIC is visible as
    // a change.
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\TavTestUnits");
    ASSERT_TRUE(tavtest::writeFileBytes(iniW, "[SETTINGS]\r\nLanguage=en\r\n"));
    unit_set_system_number(QA_UNITS_US);
    qa_ini_modified();
    EXPECT_EQ(unit_get_system(), QA_UNITS_NORDIC) << "no value and no Units key";
}

TEST_F(QaUnitsTest, OlderRequestConversions)
{
    unit_set_system_number(QA_UNITS_US);
    // 0.3045 m is 11.99 inches, which rounds to 12 and is carried: 1 foot and 0 inches. Without
    // the carry the pair would read 0 and 12.
    EXPECT_EQ(v_tr(7, 0.3045f, 0), 1.0f);
    EXPECT_EQ(v_tr(8, 0.3045f, 0), 0.0f);
    // 0.5 m is 1.64 feet: requests 7 and 8 split it into 1 foot and 8 inches, while request 5
    // rounds the whole to 2 feet.
    EXPECT_EQ(v_tr(7, 0.5f, 0), 1.0f);
    EXPECT_EQ(v_tr(8, 0.5f, 0), 8.0f);
    EXPECT_EQ(v_tr(5, 0.5f, 0), 2.0f);
    EXPECT_FLOAT_EQ(v_tr(5, 2.0f, 1), 0.6096f);
    char text[64] = "";
    // v_tosz returns the buffer it was given, so its result can be compared directly.
    EXPECT_STREQ(v_tosz(100, 0.3045f, 0, text), "1'0''");
    EXPECT_STREQ(v_tosz(10, 20.0f, 1, text), "68.0");

    unit_set_system_number(QA_UNITS_EURO);
    EXPECT_FLOAT_EQ(v_tr(0, 100.0f, 0), 360.0f);
    EXPECT_FLOAT_EQ(v_tr(0, 360.0f, 1), 100.0f);
    // EURO converts airflow but leaves a temperature alone.
    EXPECT_EQ(v_tr(10, 20.0f, 0), 20.0f);

    // NORDIC passes values through v_tr unchanged, so the v_fit results show the rounding alone,
    // without a unit factor.
    unit_set_system_number(QA_UNITS_NORDIC);
    EXPECT_FLOAT_EQ(v_fit(0, 123.4f, 0), 120.0f);
    EXPECT_FLOAT_EQ(v_fit(0, 123.4f, 1), 130.0f);
    EXPECT_FLOAT_EQ(v_fit(0, 123.4f, -1), 120.0f);
    // Mode 5 is none of the three roundings, so the value comes back as it was.
    EXPECT_FLOAT_EQ(v_fit(0, 123.4f, 5), 123.4f);
    EXPECT_EQ(v_fit(0, -3.0f, 0), -3.0f);
    // Below 1 the step shrinks with the value: it is 0.001 here, and 12.3 steps are rounded up to
    // 13.
    EXPECT_FLOAT_EQ(v_fit(0, 0.0123f, 1), 0.013f);
}

TEST_F(QaUnitsTest, UnknownInputIsReportedAndLeavesTheValue)
{
    tavtest::ModalUiHarness harness;
    unit_set_system_number(QA_UNITS_US);
    char label[UNIT_LABEL_SIZE] = "old";
    // Property 9 lies just below the first one; the old text must survive the refusal.
    unit_get_label(9, label);
    EXPECT_STREQ(label, "old");
    EXPECT_EQ(v_tr(2, 5.0f, 0), 5.0f);
    EXPECT_EQ(v_tr(13, 5.0f, 1), 5.0f);
    char text[64] = "old";
    // Request 4 is known to v_tr but not among those v_tosz writes in the US system, so it is
    // reported and the text stays.
    EXPECT_STREQ(v_tosz(4, 1.0f, 0, text), "old");
    EXPECT_EQ(unit_trans(33, 5.0f, 0), 5.0f);

    // Setting the number 7 adds no report of its own; each function that uses the system
    // afterwards reports it.
    unit_set_system_number(7);
    EXPECT_EQ(unit_trans(12, 5.0f, 0), 5.0f);
    EXPECT_EQ(v_tr(0, 5.0f, 0), 5.0f);
    unit_get_label(12, label);
    EXPECT_STREQ(label, "old");
    EXPECT_EQ(unit_get_ndes(12), 0);

    // One entry for each refused call above, in call order. A call added or moved there needs its
    // line here at the same place.
    const wchar_t* expected[] = {
        L"Unknown unit property (9)",
        L"Unknown unit transform request!",
        L"Unknown unit transform request!",
        L"Unknown unit transform request!",
        L"Unknown unit transformation (Sys=4, Prop=33)",
        L"Unknown unit system (7)",
        L"Unknown unit system!",
        L"Unknown unit system (7) for property (12)",
        L"Unknown property (12) for unitsystem (7)",
    };
    // An ASSERT, because the loop below indexes the list by the expected count.
    ASSERT_EQ(harness.seen().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NE(harness.seen()[i].text.find(expected[i]), std::wstring::npos) << i;
        EXPECT_EQ(harness.seen()[i].caption, L"Tav") << i;
        EXPECT_EQ(harness.seen()[i].owner, nullptr) << i;
    }
}

TEST_F(QaUnitsTest, InchAndMillimetreTextsAndRoomAttenuation)
{
    char text[UNIT_NUMBER_TEXT_SIZE] = "600";
    EXPECT_EQ(unit_sz_mm_to_inch(text), 0);
    // 600 / 25.4 is 23.6 and is written as 24; 24 inches are 609.6 mm and are written as 610. Each
    // call rounds to a whole number, so going there and back does not restore the text.
    EXPECT_STREQ(text, "24");
    EXPECT_EQ(unit_sz_inch_to_mm(text), 0);
    EXPECT_STREQ(text, "610");
    // Text without a number is refused with -1, and "abc" must still be in the buffer afterwards.
    std::strcpy(text, "");
    EXPECT_EQ(unit_sz_mm_to_inch(text), -1);
    std::strcpy(text, "abc");
    EXPECT_EQ(unit_sz_inch_to_mm(text), -1);
    EXPECT_STREQ(text, "abc");

    // Indexed by system number like the labels: 8 for EURO, 10 for US and 4 for the rest.
    const float attenuation[] = {4.0f, 8.0f, 4.0f, 4.0f, 10.0f};
    for (int16_t system : kSystems) {
        unit_set_system_number(system);
        EXPECT_EQ(unit_active_room_attenuation(), attenuation[system]) << system;
    }
}

// A window with one edit item, standing in for a dialog.
class EditWindow {
public:
    // The unit functions are given the window and this number, not the handle of the edit item.
    static constexpr int kItem = 100;
    EditWindow()
    {
        window_ = CreateWindowExA(0, "STATIC", "units", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        // Created after its parent, whose handle it needs. For a child window the menu argument
        // carries the item number.
        edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kItem)), nullptr, nullptr);
    }
    // Destroying the parent window destroys the edit item with it.
    ~EditWindow() { DestroyWindow(window_); }
    // A copy would destroy the same window a second time.
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;
    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    void type(const char* text) const { SetWindowTextA(edit_, text); }

private:
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(QaUnitsTest, GetEditReadsTypedValuesIntoSi)
{
    EditWindow dialog;
    ASSERT_NE(dialog.edit(), nullptr);
    tavtest::ModalUiHarness harness;
    unit_set_system_number(QA_UNITS_NORDIC);
    float value = -1.0f;
    // A comma is read as the decimal sign.
    dialog.type("1,5");
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 16, &value, 0.0f, 10.0f, 2), 0);
    EXPECT_FLOAT_EQ(value, 1.5f);

    // 99.95 lies just under the limit of 100 and is accepted, while 99.8 below is refused: the
    // limits have a small tolerance.
    dialog.type("99.95");
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 12, &value, 100.0f, 200.0f, 2), 0);
    EXPECT_FLOAT_EQ(value, 99.95f) << "stored as typed, not clamped";

    // Reset so that the check after the two refusals shows that neither wrote to value.
    value = -1.0f;
    dialog.type("99.8");
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 12, &value, 100.0f, 200.0f, 0), -1);
    dialog.type("none");
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 12, &value, 100.0f, 200.0f, 1), -1);
    EXPECT_EQ(harness.seen().size(), 0u) << "report modes 0 and 1 show no box";
    EXPECT_EQ(value, -1.0f);

    // The item still holds "none". The limits are passed in SI and shown in the current unit: 100
    // and 200 l/s are 211.9 and 423.7 cfm, so 212 and 424.
    unit_set_system_number(QA_UNITS_US);
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 12, &value, 100.0f, 200.0f, 2), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"212 ... 424 cfm"), std::wstring::npos);
    EXPECT_EQ(harness.seen()[0].owner, dialog.window());
    EXPECT_EQ(value, -1.0f);

    // Now read as 1.5 feet and stored as 0.4572 m; the limits of 0 and 10 stay in metres.
    dialog.type("1,5");
    EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 16, &value, 0.0f, 10.0f, 2), 0);
    EXPECT_FLOAT_EQ(value, 1.5f * 0.3048f);
}

// Two numbers run together, as a user types them by mistake, are no value
// (the leading one was taken); a named refusal says the field first.
TEST_F(QaUnitsTest, GetEditRefusesAPartialNumberNamingTheField)
{
    EditWindow dialog;
    ASSERT_NE(dialog.edit(), nullptr);
    tavtest::ModalUiHarness harness;
    unit_set_system_number(QA_UNITS_NORDIC);
    // The leading number of each text lies between 0 and 100, so the refusal cannot come from the
    // limits, only from what follows the number.
    for (const char* typed : {"16.017.0", "10.08.0", "0.050.080", "16 17", "16.0x"}) {
        float value = -1.0f;
        dialog.type(typed);
        EXPECT_EQ(unit_get_edit(dialog.window(), EditWindow::kItem, 20, &value, 0.0f, 100.0f, 0), -1) << typed;
        EXPECT_EQ(value, -1.0f) << typed;
    }
    float value = -1.0f;
    // A trailing space is no second number and does not lead to a refusal.
    dialog.type("16.0 ");
    EXPECT_EQ(unit_get_edit_named(dialog.window(), EditWindow::kItem, "Supply air temperature:", 20, &value, 12.0f,
                                  20.0f),
              0);
    EXPECT_FLOAT_EQ(value, 16.0f);
    EXPECT_TRUE(harness.seen().empty());

    // The leading 10.08 would be within 1 to 100. The box names the field, then the limits with
    // the one decimal of property 16.
    dialog.type("10.08.0");
    EXPECT_EQ(unit_get_edit_named(dialog.window(), EditWindow::kItem, "Room length:", 16, &value, 1.0f, 100.0f), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Room length: 1.0 ... 100.0 m");
    EXPECT_EQ(harness.seen()[0].owner, dialog.window());
    // Still the value of the accepted entry before; a refusal leaves it alone.
    EXPECT_FLOAT_EQ(value, 16.0f);
}

TEST_F(QaUnitsTest, SetEditWritesValueLabelAndTakesAWholePaste)
{
    EditWindow dialog;
    // A child with item number 101, through which unit_set_edit finds the place for the unit
    // label.
    HWND label = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 30, 100, 20, dialog.window(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(101)), nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    unit_set_system_number(QA_UNITS_EURO);
    unit_set_edit(dialog.window(), EditWindow::kItem, 101, 12, 100.0f);
    char text[64] = "";
    GetWindowTextA(dialog.edit(), text, sizeof text);
    EXPECT_STREQ(text, "360");
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "m\263/h");
    // A paste reaches the reader whole, never cut to another number.
    const char* pasted = "2.5000000000000000E+02";
    // Selecting everything and replacing the selection puts the text in as a paste would. Cut
    // short before its exponent, it would read as 2.5 instead of 250.
    SendMessageA(dialog.edit(), EM_SETSEL, 0, -1);
    SendMessageA(dialog.edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted));
    GetWindowTextA(dialog.edit(), text, sizeof text);
    EXPECT_STREQ(text, pasted);

    // With 0 in place of the label item only the number is written, rounded to the one decimal of
    // property 20.
    unit_set_static(dialog.window(), 101, 0, 20, 21.26f);
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "21.3");
}

} // namespace
