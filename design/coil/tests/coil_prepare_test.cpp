// Preparing coil calculations from a small technical database: the
// three-slot cache, the second chamber, panel flags, the skirt factor, the
// QEZ tables and the refusal of bad or missing coil data.
#include <gtest/gtest.h>

#include <string.h>

#include "beams/tests/nozzle_test_rows.h"
#include "coil/coil_curve.h"
#include "coil/coil_prepare.h"
#include "coil/coil_solve.h"
#include "coil/coil_techdata.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_searchcode.h"
#include "tavqtd_test_support.h"

namespace {

// CA: a formula-model beam, slot 10 to 20 mm by its QEZ setting, its QEZ
// tables unsorted with every x below the slot widths. TWO and TWO2: a beam
// and its second chamber, told apart by their reference lengths. PAN: a
// panel with curves. BIG, INV, IND: curve blocks with a curve of nine
// segments, a reversed range, and a QEZ induction table of nine rows.
// NOD and NOR: no pipe diameter, no reference airflow.
constexpr char kCoils[] = R"(
[NEJ CA-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3612 = {1.0, 0.03, 0.012, 4.0, 0.004, 0.3, 5.2, 0.05, 0.35, 0.1}
3613 = {0.02, 0.2, 14.0, 18.0}
3628 = {1.0, 0.03, 0.010, 4.0, 0.004, 0.3, 4.0, 0.1, 0.3, 0.08}
3629 = {0.01, 0.04, 40.0, 55.0, 6.0, 20.0}
3650 = {6, 2, 0, 15.0, 90, 0, 0, 1.0, 1.0, 4.0, 0.09, 5}
3656 = {10, 20, 15, 15, 0, 0, 5}
3670 = {2, 4.2, 0.001, 5.2, 0, 3.2, 0.002, 4.2},
       {8, 4.8, 0.003, 5.8, 0, 3.8, 0.004, 4.8},
       {5, 4.5, 0.002, 5.5, 0, 3.5, 0.003, 4.5}
1334 = 0.9
3696 = {"BO=Y", 5.5, 3.3, 0, ""}
[NEJ TWO/*]
3611 = {"", 1000, 2000, 3000, 4000, 6.0, 20.0}
3612 = {1.0, 0.03, 0.012, 4.0, 0.004, 0.3, 5.2, 0.05, 0.35, 0.1}
3613 = {0.02, 0.2, 14.0, 18.0}
[NEJ TWO2/*]
3611 = {"", 1500, 2000, 3000, 4000, 2.0, 10.0}
3612 = {1.0, 0.03, 0.012, 4.0, 0.004, 0.3, 5.2, 0.05, 0.35, 0.1}
3613 = {0.02, 0.2, 14.0, 18.0}
[NEJ PAN-*]
3613 = {0.01, 0.1, 14.0, 18.0}
3629 = {0.01, 0.04, 30.0, 50.0, 0, 0}
3723 = {150, 50, 11000}
3702 = {0.005, 0.3, 6, 0.05, 1.1753, 0, 0, 0, 0}
3704 = {0, 1, 1, 1.1, 0, 0, 0, 0, 0}
3705 = {0, 1, 2, -1.0, 8.5, 0, 0, 0, 0}
3719 = {0, 1, 1, 1.12, 0, 0, 0, 0, 0}
3721 = {0, 1, 2, -1.5, 10.5, 0, 0, 0, 0}
[NEJ BIG-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3613 = {0.02, 0.2, 14.0, 18.0}
3701 = {10, 20, 2, -0.01, 1.15, 0, 0, 0, 0}
3702 = {0, 1, 1, 1, 0, 0, 0, 0, 0}, {1, 2, 1, 1, 0, 0, 0, 0, 0}, {2, 3, 1, 1, 0, 0, 0, 0, 0},
       {3, 4, 1, 1, 0, 0, 0, 0, 0}, {4, 5, 1, 1, 0, 0, 0, 0, 0}, {5, 6, 1, 1, 0, 0, 0, 0, 0},
       {6, 7, 1, 1, 0, 0, 0, 0, 0}, {7, 8, 1, 1, 0, 0, 0, 0, 0}, {8, 9, 1, 1, 0, 0, 0, 0, 0}
3703 = {5, 300, 7, 0.3, 0, 0.2683, 0, 0, 0}
3704 = {5, 300, 1, 1.02, 0, 0, 0, 0, 0}
3705 = {0.5, 6, 2, 0.05, 6.8, 0, 0, 0, 0}
3711 = {10, 4.5, 0, 0}
[NEJ INV-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3613 = {0.02, 0.2, 14.0, 18.0}
3701 = {10, 20, 2, -0.01, 1.15, 0, 0, 0, 0}
3702 = {0.5, 0.005, 6, 0.1, 1.2996, 0, 0, 0, 0}
3703 = {5, 300, 7, 0.3, 0, 0.2683, 0, 0, 0}
3704 = {5, 300, 1, 1.02, 0, 0, 0, 0, 0}
3705 = {0.5, 6, 2, 0.05, 6.8, 0, 0, 0, 0}
3711 = {10, 4.5, 0, 0}
[NEJ IND-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3613 = {0.02, 0.2, 14.0, 18.0}
3701 = {10, 20, 2, -0.01, 1.15, 0, 0, 0, 0}
3702 = {0.005, 0.5, 6, 0.1, 1.2996, 0, 0, 0, 0}
3703 = {5, 300, 7, 0.3, 0, 0.2683, 0, 0, 0}
3704 = {5, 300, 1, 1.02, 0, 0, 0, 0, 0}
3705 = {0.5, 6, 2, 0.05, 6.8, 0, 0, 0, 0}
3711 = {10, 4.5, 0, 0}, {11, 4.5, 0, 0}, {12, 4.5, 0, 0}, {13, 4.5, 0, 0}, {14, 4.5, 0, 0},
       {15, 4.5, 0, 0}, {16, 4.5, 0, 0}, {17, 4.5, 0, 0}, {18, 4.5, 0, 0}
[NEJ NOD-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3612 = {1.0, 0.03, 0.0, 4.0, 0.004, 0.3, 5.2, 0.05, 0.35, 0.1}
3613 = {0.02, 0.2, 14.0, 18.0}
[NEJ NOR-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3612 = {1.0, 0.0, 0.012, 4.0, 0.004, 0.3, 5.2, 0.05, 0.35, 0.1}
3613 = {0.02, 0.2, 14.0, 18.0}
)";

// Runs the preparation against the table above, with the product described partly by the global
// dsg_st and partly by the values and layout members. A test changes one of these inputs, calls
// prepare and looks at the record. The technical data cache outlives a single test, so it is
// emptied on both sides of each one.
class CoilPrepare : public qtdtest::TableTest<kCoils> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kCoils>::SetUp();
        dsg_state_init(&dsg_st);
        // The preparation reads product kind, class and code from dsg_st, so these have to be in
        // place before prepare is called.
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        // Read counts are compared exactly and cached tables get sorted in place, so entries of an
        // earlier test must not be found here.
        coil_techdata_cache_clear();
        // Unlike layout, values has no initialiser, and its fields would be indeterminate without
        // this.
        memset(&values, 0, sizeof values);
        values.boost = 1;
        // Different chamber values let a test tell from the record which chamber was chosen.
        values.chamber1 = 80.0f;
        values.chamber2 = 40.0f;
        layout.devices = 1;
        // Equal to the default room height of prepare; the panel test lowers it to get the
        // alternative curves.
        layout.install_height = 2.7;
    }
    void TearDown() override
    {
        coil_techdata_cache_clear();
        dsg_state_release(&dsg_st);
    }
    // Stores the code in dsg_st, since coil_calc_prepare has no argument for it. The 30.0 is the
    // primary airflow of all devices together, and the 0.0 before rec is the induction factor,
    // where zero leaves K to the coil data.
    int prepare(const char* code, int16_t opcase, int16_t mode, coil_calctype* rec, double room_height = 2.7)
    {
        strcpy(dsg_st.code, code);
        return coil_calc_prepare(handle(), 24.0, 25.0, 16.0, 50.0, 30.0, opcase, mode, &values, &layout, 6.0, 4.0,
                                 room_height, 0.0, rec);
    }
    dsg_valuestype values;
    coil_layouttype layout = {};
};

} // namespace

// Slots are refilled in turn, not by last use. CA-4 pushes out CA-1 despite the hit just before
// it, CA-2 and CA-3 are still found, and CA-1 has to be read again. All four codes match the one
// CA section, so the key is the full code and not the section.
TEST_F(CoilPrepare, TheFourthCodeTakesTheFirstSlot)
{
    const char* sequence[] = {"CA-1", "CA-2", "CA-3", "CA-1", "CA-4", "CA-2", "CA-3", "CA-1"};
    const int reads[] = {1, 1, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 8; ++i) {
        const int32_t before = dsg_recset_read_count();
        const coil_techdatatype* e = coil_techdata_lookup(handle(), sequence[i]);
        // A failed lookup gives a null pointer, so the test has to stop before the code is
        // compared.
        ASSERT_NE(e, nullptr) << i;
        EXPECT_STREQ(e->code, sequence[i]);
        EXPECT_EQ(dsg_recset_read_count() - before, reads[i]) << i << " " << sequence[i];
    }
    // Another parameter text is another key.
    strcpy(dsg_st.params, "SK=100");
    // CA-1 was the last entry loaded and would be a hit, so the one read comes from the changed
    // parameter text alone.
    const int32_t before = dsg_recset_read_count();
    ASSERT_NE(coil_techdata_lookup(handle(), "CA-1"), nullptr);
    EXPECT_EQ(dsg_recset_read_count() - before, 1);
}

// Cooling takes its water limits and inlet from item 3613, heating from 3629. Changeover mixes
// them: the default inlet 40 of heating with the upper mass flow 0.2 of cooling.
TEST_F(CoilPrepare, TheCoilDataOfTheCase)
{
    coil_calctype rec;
    ASSERT_EQ(prepare("CA-1", COIL_COOLING, 0, &rec), 0);
    // This limit has passed through a float, and EXPECT_DOUBLE_EQ allows only a few units in the
    // last place, so a plain 0.02 would not match.
    EXPECT_DOUBLE_EQ(rec.massflow_min, double(0.02f));
    EXPECT_DOUBLE_EQ(rec.massflow_max, double(0.2f));
    EXPECT_DOUBLE_EQ(rec.default_inlet, 14.0);
    // Airflows and lengths are divided by 1000 on the way into the record: 6.0 becomes 0.006 and
    // 1200 becomes 1.2.
    EXPECT_DOUBLE_EQ(rec.airflow_min, 6.0 / 1000.0);
    EXPECT_DOUBLE_EQ(rec.length, 1.2);
    EXPECT_DOUBLE_EQ(rec.reflen[3], 4.8);
    EXPECT_FLOAT_EQ(rec.correction, 0.9f);
    EXPECT_DOUBLE_EQ(rec.chamber, 80.0);
    EXPECT_DOUBLE_EQ(rec.primary_qv, 30.0);
    ASSERT_EQ(prepare("CA-1", COIL_HEATING, 0, &rec), 0);
    EXPECT_DOUBLE_EQ(rec.massflow_min, 0.01);
    EXPECT_DOUBLE_EQ(rec.massflow_max, 0.04);
    EXPECT_DOUBLE_EQ(rec.default_inlet, 40.0);
    EXPECT_DOUBLE_EQ(rec.k, double(4.0f));
    // The 0.9 of item 1334 applies to cooling only; heating has 0.94, which is not in the table.
    EXPECT_FLOAT_EQ(rec.correction, 0.94f);
    EXPECT_DOUBLE_EQ(rec.t_air_out, 16.0);
    ASSERT_EQ(prepare("CA-1", COIL_CHANGEOVER, 0, &rec), 0);
    EXPECT_DOUBLE_EQ(rec.default_inlet, 40.0);
    EXPECT_DOUBLE_EQ(rec.massflow_max, double(0.2f));
    // The primary airflow is per device.
    layout.devices = 3;
    ASSERT_EQ(prepare("CA-1", COIL_COOLING, 0, &rec), 0);
    // 30 shared by three devices.
    EXPECT_DOUBLE_EQ(rec.primary_qv, 10.0);
    // Called directly with a valid entry, so the refusal can only come from the case number 3.
    EXPECT_EQ(coil_calc_setup(3, 0, 24, 25, 16, 50, 10, coil_techdata_lookup(handle(), "CA-1"), &rec), -1);
}

// In mode 1 the larger airflow picks the chamber, but side letters, when given, outrank it: "AB"
// takes the second chamber although 30 > 20 speaks for the first, and "BA" the reverse. The second
// chamber's code has a 2 before the slash, TWO/A-1 becoming TWO2/A-1.
TEST_F(CoilPrepare, TheSecondChamberWhenItsAirflowIsLarger)
{
    dsg_st.twochamber = 1;
    struct Case {
        const char* what;
        int16_t mode;
        float qv1, qv2;
        const char* sides;
        const char* code;
        double chamber, reflen;
    } cases[] = {
        {"second airflow larger", 1, 20, 30, "", "TWO2/A-1", 40, 1.5},
        {"first airflow larger", 1, 30, 20, "", "TWO/A-1", 80, 1.0},
        {"mode 0 keeps the first", 0, 20, 30, "", "TWO/A-1", 80, 1.0},
        {"second letter after the first", 1, 30, 20, "AB", "TWO2/A-1", 40, 1.5},
        {"second letter before the first", 1, 20, 30, "BA", "TWO/A-1", 80, 1.0},
    };
    for (const Case& c : cases) {
        values.qv1 = c.qv1;
        values.qv2 = c.qv2;
        strcpy(dsg_st.beam_side, c.sides);
        // coil_code_select starts from the code in dsg_st and writes its choice to the buffer, so
        // the first chamber's code is set again for each case.
        strcpy(dsg_st.code, "TWO/A-1");
        char code[DSG_CODE_SIZE];
        double chamber = 0;
        coil_code_select(&values, c.mode, code, &chamber);
        EXPECT_STREQ(code, c.code) << c.what;
        EXPECT_DOUBLE_EQ(chamber, c.chamber) << c.what;
        coil_calctype rec;
        // The same choice must carry through the whole preparation: the reference length 1.5
        // exists only in the TWO2 section, 1.0 only in TWO.
        ASSERT_EQ(prepare("TWO/A-1", COIL_COOLING, c.mode, &rec), 0) << c.what;
        EXPECT_DOUBLE_EQ(rec.reflen[0], c.reflen) << c.what;
        EXPECT_DOUBLE_EQ(rec.chamber, c.chamber) << c.what;
    }
}

TEST_F(CoilPrepare, PanelFlags)
{
    dsg_st.kind = DSG_KIND_PANEL;
    coil_calctype rec;
    // Hanging below the room height, 2.6 against 2.7, selects the alternative curves; at equal
    // heights the flag is absent.
    layout.install_height = 2.6;
    ASSERT_EQ(prepare("PAN-1", COIL_COOLING, 0, &rec, 2.7), 0);
    EXPECT_EQ(rec.flags, COIL_PANEL | COIL_PANEL_ALTERNATIVE);
    // PAN has no items 3701, 3703 or 3711, so a panel's curve block is valid without them.
    EXPECT_TRUE(rec.block.valid);
    layout.install_height = 2.7;
    values.panel_by_range = 1;
    ASSERT_EQ(prepare("PAN-1", COIL_COOLING, 0, &rec, 2.7), 0);
    EXPECT_EQ(rec.flags, COIL_PANEL | COIL_BY_RANGE);
    // Heating takes the cooling frame when the heating one is missing, but
    // its curves are missing: not valid, and no heating coefficients.
    EXPECT_EQ(prepare("PAN-1", COIL_HEATING, 0, &rec), -1);
}

// The flag needs both method unit 17 and heating. The same record is used throughout, so each
// preparation must also clear what the one before has set.
TEST_F(CoilPrepare, SecondaryOnlyForMethodUnit17)
{
    coil_calctype rec;
    dsg_st.method_unit = 17;
    ASSERT_EQ(prepare("CA-1", COIL_HEATING, 0, &rec), 0);
    EXPECT_EQ(rec.flags, COIL_SECONDARY_ONLY);
    ASSERT_EQ(prepare("CA-1", COIL_COOLING, 0, &rec), 0);
    EXPECT_EQ(rec.flags, 0);
    dsg_st.method_unit = 0;
    ASSERT_EQ(prepare("CA-1", COIL_HEATING, 0, &rec), 0);
    EXPECT_EQ(rec.flags, 0);
}

// A setting of 50 gives a 15 mm slot and 0 gives 20 mm, both above the largest x, so the row x = 8
// is used as it stands. Its columns 1 to 3 serve two set sides, columns 5 to 7 one set side. With
// no side set the table is passed over for item 3612.
TEST_F(CoilPrepare, QezTablesBySetting)
{
    // Slot width 20 - 10 x setting / 100 mm; every table x lies below it,
    // so the first row after the descending sort (x = 8) applies.
    struct Case {
        const char* what;
        int16_t qez1, qez2;
        double induction, fc, k;
    } cases[] = {
        {"both sides set: both-side columns", 50, 50, 4.8, 0.003, 5.8},
        {"one side set: one-side columns", 50, 0, 3.8, 0.004, 4.8},
        {"neither set: the coefficients", 0, 0, 4.0, 0.004, 5.2},
    };
    for (const Case& c : cases) {
        values.qez1 = c.qez1;
        values.qez2 = c.qez2;
        coil_calctype rec;
        // All three cases share one cached entry, so the later ones meet a table that is already
        // sorted and must get the same row from it.
        ASSERT_EQ(prepare("CA-1", COIL_COOLING, 0, &rec), 0) << c.what;
        EXPECT_NEAR(rec.induction, c.induction, 1e-6) << c.what;
        EXPECT_NEAR(rec.fc_coef, c.fc, 1e-6) << c.what;
        EXPECT_NEAR(rec.k, c.k, 1e-6) << c.what;
    }
    // The cached table was sorted in place, descending.
    const coil_techdatatype* e = coil_techdata_lookup(handle(), "CA-1");
    EXPECT_FLOAT_EQ(e->qez_cool[0][0], 8.0f);
    EXPECT_FLOAT_EQ(e->qez_cool[2][0], 2.0f);
    // An induction factor replaces K.
    coil_calctype rec;
    strcpy(dsg_st.code, "CA-1");
    // Called without the helper, which fixes the induction factor at 0. Both QEZ settings are
    // still 0 from the last case, so K would otherwise be 5.2.
    ASSERT_EQ(coil_calc_prepare(handle(), 24, 25, 16, 50, 30, COIL_COOLING, 0, &values, &layout, 6, 4, 2.7, 3.3, &rec),
              0);
    EXPECT_DOUBLE_EQ(rec.k, 3.3);
}

TEST_F(CoilPrepare, BoostInductionOverride)
{
    struct Case {
        const char* params;
        int16_t boost, opcase;
        double induction;
    } cases[] = {
        {"BO=Y", 1, COIL_COOLING, 5.5}, {"BO=Y", 1, COIL_HEATING, 3.3}, {"BO=Y", 0, COIL_COOLING, 4.0},
        {"BO=N", 1, COIL_COOLING, 4.0},
    };
    for (const Case& c : cases) {
        strcpy(dsg_st.params, c.params);
        values.boost = c.boost;
        coil_calctype rec;
        ASSERT_EQ(prepare("CA-1", c.opcase, 0, &rec), 0) << c.params;
        EXPECT_NEAR(rec.induction, c.induction, 1e-6) << c.params << " " << c.boost << " " << c.opcase;
    }
}

// Only the three listed heights have a factor. SK=150 is not interpolated to 1.25 but gives 1.0,
// the same as a text without SK.
TEST_F(CoilPrepare, SkirtFactor)
{
    struct Case {
        const char* text;
        double factor;
    } cases[] = {{"SK=100", 1.2}, {"SK=200", 1.3}, {"SK=300", 1.4}, {"SK=150", 1.0}, {"TC=W", 1.0}, {"", 1.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(coil_sk_factor(c.text), c.factor) << c.text;
    }
}

// Each row fails for a different reason but ends in the same -1, so callers can't tell the causes
// apart by the return value.
TEST_F(CoilPrepare, BadOrMissingCoilDataIsRefused)
{
    struct Case {
        const char* code;
        int16_t opcase;
    } cases[] = {
        {"INV-1", COIL_COOLING},  // reversed water range
        {"NOD-1", COIL_COOLING},  // pipe diameter 0
        {"NOR-1", COIL_COOLING},  // reference airflow 0
        {"CA-1", 7},              // no such case
        {"NONE-1", COIL_COOLING}, // no record at all
        {"TWO/A-1", COIL_HEATING} // no heating data
    };
    for (const Case& c : cases) {
        coil_calctype rec;
        EXPECT_EQ(prepare(c.code, c.opcase, 0, &rec), -1) << c.code;
    }
    // The entry itself is still cached; the reversed range, 0.5 down to 0.005, only leaves its
    // water curve without segments. INV has no item 3612, so there are no formula coefficients to
    // use instead.
    EXPECT_EQ(coil_techdata_lookup(handle(), "INV-1")->coolblock.nwater, 0);
}

TEST_F(CoilPrepare, LongCurvesAndTablesAreBounded)
{
    // Nine segments and nine induction rows: the first eight are used.
    coil_calctype rec;
    ASSERT_EQ(prepare("BIG-1", COIL_COOLING, 0, &rec), 0);
    EXPECT_EQ(rec.block.nwater, 8);
    EXPECT_TRUE(rec.block.valid);
    // 8.5 lies in the ninth segment, which was dropped, yet the evaluation still returns the
    // constant 1.0 of the stored ones.
    EXPECT_DOUBLE_EQ(coil_curve_eval(&rec.block.water, rec.block.nwater, 8.5, 0), 1.0);
    ASSERT_EQ(prepare("IND-1", COIL_COOLING, 0, &rec), 0);
    EXPECT_EQ(rec.block.ninduction, 8);
    EXPECT_TRUE(rec.block.valid);
}

TEST_F(CoilPrepare, ACustomNozzleWidensTheWaterRange)
{
    NozzleTestRows nozzles;
    ASSERT_EQ(nozzles.calc(24.0f, 60.0f), 0);
    coil_calctype rec;
    struct Case {
        uint8_t mode, given;
        double min, max;
    };
    const Case cases[] = {
        {6, 0, 0.02f * 0.5, 0.2f * 1.5},
        {6, 1, 0.02f, 0.2f},   // a given mass flow stays where it is
        {0, 0, 0.02f, 0.2f},
    };
    for (const Case& c : cases) {
        values.mode1 = c.mode;
        values.massflow_given = c.given;
        ASSERT_EQ(prepare("CA-1", COIL_COOLING, 0, &rec), 0);
        // The casts make the message show numbers; a uint8_t would be streamed as a character.
        EXPECT_DOUBLE_EQ(rec.massflow_min, c.min) << int(c.mode) << int(c.given);
        EXPECT_DOUBLE_EQ(rec.massflow_max, c.max) << int(c.mode) << int(c.given);
    }
}
