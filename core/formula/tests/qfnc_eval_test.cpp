// Evaluation of formulas over parameter sets: the table of cases, binding,
// and the evaluator's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "formula_test_support.h"

using formulatest::Formula;
using formulatest::MessageLog;
using formulatest::Params;

namespace {

// The set every case of the table is evaluated over.
void fillCaseSet(qfnc_paramstype* set)
{
    // The rows refer to these entries by name, so changing a value here changes the expected
    // results in kCases.
    qfncparams_add_nmbv(set, "L", 1200);
    qfncparams_add_nmbv(set, "T", 20);
    qfncparams_add_nmbv(set, "W", 3);
    // Arithmetic passes a missing value on, so X+1 returns 1 with result 0. Comparisons, logic and
    // SIN count it as 0 instead: X=0 is true and returns 0.
    qfncparams_add_nmb(set, "X");                         // a number without value
    qfncparams_add_nmbv(set, "F", double(12345.67f));     // as read from a float attribute
    // Names are stored in upper case, which is why the rows length*2 and LENGTH*2 both find this
    // entry.
    qfncparams_add_nmbv(set, "Length", 2);
    // Texts compare without regard to case, so this value equals "A" in the rows.
    qfncparams_add_smbv(set, "TYPE", "a");
    qfncparams_add_smb(set, "S");                         // symbols without value
    // A second symbol without value lets rows compare two missing values: S=S2 is true and S<S2 is
    // false.
    qfncparams_add_smb(set, "S2");
}

std::string nested(int depth)
{
    // nested(2) gives ((1)). The table uses it at the limits: 99 levels evaluate, 100 are refused
    // by the evaluator's level check, and 101 are reported as "Too many (".
    return std::string(depth, '(') + "1" + std::string(depth, ')');
}

// One row: the text, the expected code, result and report. The formula is a std::string because
// nested() builds some of them at run time.
struct EvalCase {
    std::string formula;
    int rc;
    double value;
    // With null the test demands silence only where rc is 0 or more; in a failing row such as TYPE
    // alone the reports are not checked.
    const char* message;   // a text that must have been reported, or null for none
};

// Comes from sqrt, not from a power; the table compares within a tolerance, so a difference in the
// last bit does no harm.
const double kSqrt2 = std::sqrt(2.0);

// Equal priorities group from the left: 2^3^2 is 8^2 = 64, and 1 OR 0 AND 0 is (1 OR 0) AND 0 = 0.
// A leading minus applies after ^ and \, so -2^2 is -4 and -7\2 is -(7\2) = -3, while (-7)\2
// rounds -3.5 down to -4. A sign is accepted only at the start of a formula or bracket, hence 2*-3
// fails and 2*(-3) is -6. Arcsine and arccosine limit their argument to -1..1, and ASN(-2) gives
// -90 as 270.
const EvalCase kCases[] = {
    // priorities and associativity
    {"2+3", 0, 5, nullptr},
    {"2+3*4", 0, 14, nullptr},
    {"(2+3)*4", 0, 20, nullptr},
    {"2^3^2", 0, 64, nullptr},
    {"8/2/2", 0, 2, nullptr},
    {"10-4-3", 0, 3, nullptr},
    {"2*3^2", 0, 18, nullptr},
    {"2^3*2", 0, 16, nullptr},
    {"1+2*3^2-4/2", 0, 17, nullptr},
    {"1 OR 0 AND 0", 0, 0, nullptr},
    {"0 AND 0 OR 1", 0, 1, nullptr},
    {"1+1=2", 0, 1, nullptr},
    {"2>1 & 3>2", 0, 1, nullptr},
    {"(L-2*T)/2", 0, 580, nullptr},
    {"2+", 0, 2, nullptr},
    {"1+2*", 0, 3, nullptr},
    // signs
    {"-2^2", 0, -4, nullptr},
    {"-3*2", 0, -6, nullptr},
    {"2*(-3)", 0, -6, nullptr},
    {"2*-3", -1, 0, "Calculation fnc - syntax error 3"},
    {"L > -1", -1, 0, "Calculation fnc - syntax error 3"},
    {"L > (-1)", 0, 1, nullptr},
    // integer division and division by zero
    {"7\\2", 0, 3, nullptr},
    {"(-7)\\2", 0, -4, nullptr},
    {"-7\\2", 0, -3, nullptr},
    {"7/0", -1, 0, "Devide by zero"},
    {"7\\0.000000001", -1, 0, "Devide by zero"},
    {"7/0.0000001", 0, 7 / double(0.0000001f), nullptr},
    // powers: a negative base has a real power only for an integer exponent
    {"(-8)^(1/3)", 0, 0, nullptr},
    {"0^0", 0, 0, nullptr},
    {"2^0.5", 0, kSqrt2, nullptr},
    {"(-2)^2", 0, 4, nullptr},
    {"(-2)^3", 0, -8, nullptr},
    {"(-2)^0.5", 0, 0, nullptr},
    // comparisons at the tolerance
    {"1=1.0000005", 0, 1, nullptr},
    {"1=1.000002", 0, 0, nullptr},
    {"1<>1.0000005", 0, 0, nullptr},
    {"1<1.0000005", 0, 0, nullptr},
    {"1.0000005>1", 0, 0, nullptr},
    {"1<=1.0000005", 0, 1, nullptr},
    {"1>=1.0000005", 0, 1, nullptr},
    {"0.1+0.2=0.3", 0, 1, nullptr},
    {"F=12345.67", 0, 1, nullptr},
    {"1.2.3", 0, double(1.2f), nullptr},
    // logic
    {"2 & 0.0000001", 0, 0, nullptr},
    {"0.5 | 0", 0, 1, nullptr},
    {"0 | 0", 0, 0, nullptr},
    // numbers without value
    {"X+1", 1, 0, nullptr},
    {"-X", 1, 0, nullptr},
    {"X", 1, 0, nullptr},
    {"X>0", 0, 0, nullptr},
    {"X=0", 0, 1, nullptr},
    {"X & 1", 0, 0, nullptr},
    {"X | 1", 0, 1, nullptr},
    {"SIN(X)", 0, 0, nullptr},
    // symbols
    {"TYPE=\"A\"", 0, 1, nullptr},
    {"TYPE=\"A\" AND L>1000", 0, 1, nullptr},
    {"\"ab\"<\"AC\"", 0, 1, nullptr},
    {"\"B\">\"a\"", 0, 1, nullptr},
    {"S=\"A\"", 0, 0, nullptr},
    {"S<\"A\"", 0, 1, nullptr},
    {"S>\"A\"", 0, 0, nullptr},
    {"S<>\"A\"", 0, 1, nullptr},
    {"S=S2", 0, 1, nullptr},
    {"S<S2", 0, 0, nullptr},
    {"S<=S2", 0, 1, nullptr},
    {"S>=S2", 0, 1, nullptr},
    {"TYPE & \"B\"", 0, 1, nullptr},
    {"S & \"B\"", 0, 0, nullptr},
    {"S | \"B\"", 0, 1, nullptr},
    {"S | \"\"", 0, 0, nullptr},
    {"TYPE+1", -1, 0, "Numbers and symbols cannot be mixed"},
    {"TYPE+\"B\"", -1, 0, "Only comparing operators can"},
    {"\"A\"", -1, 0, nullptr},
    {"TYPE", -1, 0, nullptr},
    {"S", 1, 0, nullptr},
    // functions at known values
    {"SIN(30)", 0, 0.5, nullptr},
    {"COS(60)", 0, 0.5, nullptr},
    {"TAN(45)", 0, 1, nullptr},
    {"ATN(1)", 0, 45, nullptr},
    {"ASN(0.5)", 0, 30, nullptr},
    {"ACS(0.5)", 0, 60, nullptr},
    {"ASN(2)", 0, 90, nullptr},
    {"ASN(-2)", 0, 270, nullptr},
    {"ACS(2)", 0, 0, nullptr},
    {"ACS(-2)", 0, 180, nullptr},
    {"SQR(W^2+4^2)", 0, 5, nullptr},
    {"SQR(-4)", 0, 0, nullptr},
    {"INT(2.7)", 0, 2, nullptr},
    {"INT(-2.5)", 0, -3, nullptr},
    {"INT(-0.5)", 0, -1, nullptr},
    {"SIN(TYPE)", -1, 0, "Argument of trigonometric function"},
    // names, brackets and their limits
    {"length*2", 0, 4, nullptr},
    {"LENGTH*2", 0, 4, nullptr},
    {"UNKNOWN+1", -1, 0, "Unknown parameter"},
    {"\"A\"\"B\"", -1, 0, "Calculation fnc - syntax error 1"},
    {nested(99), 0, 1, nullptr},
    {nested(100), -1, 0, "Calculation fnc - too many (..) level"},
    {nested(101), -1, 0, "Too many ("},
    {"((L)", -1, 0, ") expected"},
    {"(L))", -1, 0, "Syntax error"},
    {"()", -1, 0, "Syntax error"},
    {"SIN (30)", -1, 0, "Syntax error"},
    {"1E5", -1, 0, "Erroneous symbol"},
    // empty texts have no value
    {"", 1, 0, nullptr},
    {"_", 1, 0, nullptr},
    {"   ", 1, 0, nullptr},
};

TEST(FormulaEvaluation, TableOfCases)
{
    Params p;
    fillCaseSet(&p.set);
    for (const EvalCase& c : kCases) {
        SCOPED_TRACE(c.formula);
        MessageLog log;
        // No row expects this value, so a call that left the result unwritten would show.
        double result = -12345;
        EXPECT_EQ(qfnc_calc_sz(nullptr, c.formula.c_str(), &p.set, &result), c.rc);
        // The tolerance is relative above 1 and absolute below. It is too fine to hide that
        // constants are held as float, which is why rows such as 7/0.0000001 expect a value
        // computed from 0.0000001f.
        EXPECT_NEAR(result, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
        if (c.message) {
            // The message may stand anywhere among the reports, as one failure can cause several.
            // The check for an empty log is needed because front() requires an element.
            EXPECT_TRUE(log.contains(c.message)) << (log.texts.empty() ? "" : log.texts.front());
        } else if (c.rc >= 0) {
            // The text after << is evaluated only when the check fails, and then the log has an
            // element for front().
            EXPECT_TRUE(log.texts.empty()) << log.texts.front();
        }
    }
}

TEST(FormulaEvaluation, ParseTwoOperatorsIsReportedButOnlyTheEvaluatorRefuses)
{
    MessageLog log;
    Formula f;
    // The parser reports the two operators in a row but still returns 0 and keeps the tokens, so
    // the formula can be bound and reaches the evaluator, which refuses it.
    EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, "2*-3"), 0);
    EXPECT_TRUE(log.contains("Syntax error"));
    Params p;
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 7;
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), -1);
    // An evaluation error sets the result to 0, so the 7 must be gone.
    EXPECT_EQ(r, 0);
}

TEST(FormulaEvaluation, LeadingOperatorOtherThanSignIsRefused)
{
    MessageLog log;
    Formula f;
    Params p;
    // Without DER in the set, binding would stop at the unknown name and the evaluator would not
    // get to see the leading OR.
    qfncparams_add_nmbv(&p.set, "DER", 1);
    EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, "ORDER+1"), 0);   // OR followed by the name DER
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 0;
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), -1);
    EXPECT_TRUE(log.contains("Calculation fnc - syntax error 2"));
}

TEST(FormulaBinding, EmptySetGivesUnknownParameter)
{
    MessageLog log;
    Formula f;
    Params empty;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A+1"), 0);
    EXPECT_EQ(qfnc_precompile(nullptr, &f.f, &empty.set), -1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Unknown parameter");
    // The detail carries the name that found no parameter.
    EXPECT_EQ(log.details[0], "A");

    Formula constant;
    ASSERT_EQ(qfnc_fromsz(nullptr, &constant.f, "2*3"), 0);
    // A formula without variables has nothing to look up, so it binds even to a set without
    // entries.
    EXPECT_EQ(qfnc_precompile(nullptr, &constant.f, &empty.set), 0);
    double r = 0;
    EXPECT_EQ(qfnc_calc(nullptr, &constant.f, &empty.set, &r), 0);
    EXPECT_EQ(r, 6);
}

TEST(FormulaBinding, UnboundFormulaIsRefusedAndResultUntouched)
{
    MessageLog log;
    Formula f;
    Params p;
    // A is in the set, so only the skipped qfnc_precompile can be the reason for the refusal
    // below.
    qfncparams_add_nmbv(&p.set, "A", 1);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A+1"), 0);
    double r = 42;
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), -2);
    // Code -2 leaves the result alone, whereas an evaluation error, -1, would have set it to 0.
    EXPECT_EQ(r, 42);
    EXPECT_TRUE(log.contains("Calculation function is not precompiled"));
}

TEST(FormulaBinding, RenameThenBindAgain)
{
    Formula f;
    Params p;
    // Different values tell the two bindings apart: position 0 gives 10*2 = 20, position 1 gives
    // 20*2 = 40.
    qfncparams_add_nmbv(&p.set, "A", 10);
    qfncparams_add_nmbv(&p.set, "B", 20);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A*2"), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 0;
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
    EXPECT_EQ(r, 20);

    // The rename keeps the binding to A's position until the formula is bound again.
    EXPECT_EQ(qfnc_replace_variable(&f.f, "a", "b"), 1);
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
    EXPECT_EQ(r, 20);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
    EXPECT_EQ(r, 40);
}

TEST(FormulaBinding, BindingIsPositionalAndFollowsValueChanges)
{
    Formula f;
    Params p;
    qfncparams_add_nmbv(&p.set, "A", 1);
    qfncparams_add_nmbv(&p.set, "A", 5);   // duplicates: the first one binds
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A+1"), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 0;
    for (double a : {1.0, 2.5, -7.0}) {
        // The formula holds the position and not the value, so a changed entry counts at the next
        // evaluation without binding again. Had the second A been bound, each round would give 5+1
        // = 6.
        ASSERT_EQ(qfncparams_set_nmbv_at(&p.set, 0, 1, a), 0);
        ASSERT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
        EXPECT_EQ(r, a + 1);
    }
}

TEST(FormulaBinding, BindingOutsideTheSetIsTreatedAsUnbound)
{
    MessageLog log;
    Formula f;
    Params big, small;
    qfncparams_add_nmbv(&big.set, "A", 1);
    qfncparams_add_nmbv(&big.set, "B", 2);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "B"), 0);
    // Binds B to position 1, its place in the larger set.
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &big.set), 0);
    qfncparams_add_nmbv(&small.set, "B", 3);
    double r = 0;
    // The smaller set does hold a B, but at position 0. The evaluation goes by position and not by
    // name, so position 1 lies outside the set and the call is refused.
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &small.set, &r), -2);
}

TEST(FormulaBinding, LargeSetsBindEveryPosition)
{
    // Position 999 is bound with the code that otherwise means "not bound".
    Params p;
    for (int i = 0; i < 1200; ++i) qfncparams_add_nmbv(&p.set, ("P" + std::to_string(i)).c_str(), i);
    Formula f;
    // The factors give each variable its own digits: 998 + 999000 + 1100000000 = 1100999998, so a
    // wrong position shows in its own group. Whole numbers of this size are exact in a double,
    // which allows the exact comparison.
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "P998+P999*1000+P1100*1000000"), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 0;
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
    EXPECT_EQ(r, 998 + 999 * 1000.0 + 1100 * 1000000.0);
}

TEST(FormulaEvaluation, FailedParseKeepsTokensThatEvaluateSafely)
{
    MessageLog log;
    Formula f;
    Params p;
    EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, "((1)"), -1);
    // The rest of the test needs tokens left behind by the failed parse; without them it would
    // only evaluate an empty formula.
    ASSERT_GT(f.f.count, 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
    double r = 5;
    // Binding succeeds because there is no name to look up, so the evaluator itself has to notice
    // the unclosed bracket. It returns -1 and sets the result from 5 to 0.
    EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), -1);
    EXPECT_EQ(r, 0);
}

TEST(FormulaEvaluation, FloatVariantsNarrowTheResult)
{
    Params p;
    float r = 0;
    EXPECT_EQ(qfnc_calcf_sz(nullptr, "1/3", &p.set, &r), 0);
    // The division is done in double and rounded to float once, at the end; the constant 3 is
    // exact as a float.
    EXPECT_EQ(r, float(1.0 / double(3.0f)));
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "2.5*2"), 0);
    // Evaluated without qfnc_precompile, as 2.5*2 has no variable that needs a position.
    EXPECT_EQ(qfnc_calcf(nullptr, &f.f, &p.set, &r), 0);
    EXPECT_EQ(r, 5.0f);
}

TEST(FormulaEvaluation, OneCallReportsTheFormulaTextWhenGivenAWindow)
{
    MessageLog log;
    Params p;
    double r = 0;
    const HWND window = reinterpret_cast<HWND>(1);   // handed only to the report routine
    EXPECT_EQ(qfnc_calc_sz(window, "7/0", &p.set, &r), -1);
    ASSERT_FALSE(log.texts.empty());
    // The formula text is the last report, after the one that names the cause, so back() finds it.
    EXPECT_EQ(log.texts.back(), "7/0");
}

TEST(FormulaEvaluation, EvaluatorNeverWritesTheSet)
{
    Params p;
    fillCaseSet(&p.set);
    Params before;
    // The copy is taken before the first evaluation and serves as the reference for the comparison
    // at the end.
    qfncparams_copyfrom(&before.set, &p.set);
    MessageLog log;
    double r = 0;
    // Codes and results are ignored here. The failing rows run too, since a refused formula must
    // leave the set alone as well.
    for (const EvalCase& c : kCases) qfnc_calc_sz(nullptr, c.formula.c_str(), &p.set, &r);
    // Checked first because the count sets how many bytes the next line compares.
    ASSERT_EQ(p.set.count, before.set.count);
    // Covers whole entries, including the bytes behind short names and texts and the value field
    // of entries without a value.
    EXPECT_EQ(std::memcmp(p.set.entries, before.set.entries, sizeof(qfncparam_type) * p.set.count), 0);
}

} // namespace

// A square is the library's power of the base to 2, bit for bit, and 0 for
// a base inside the tolerance; with the exponent written, computed, and in
// the token machine as well.
TEST(FormulaEvaluation, SquaresAreTheLibraryPower)
{
    volatile double two = 2;   // keeps the compiler from turning the oracle's pow into a product
    // The bases lie on both sides of the tolerance and come in both signs: 1e-6 is squared, 9.9e-7
    // gives 0. For 1e200 the square overflows to infinity, which still counts as a value with code
    // 0.
    const double bases[] = {3, -2.5, 0.1, -0.1, 1.1, 12345.67, 1e-6, -1e-6, 9.9e-7, -9.9e-7, 0, 1e-300,
                            1e200, -1e200, 0.7071067811865476, 3.0000000000000004, -123456789.123};
    // Runs the whole table once with the token machine off and once with it on; both must give the
    // same bits.
    for (int machine : {0, 1}) {
        qfnc_test_use_token_machine(machine);
        // In the first text the exponent is a constant. In the second it is W-1 = 3-1 = 2 and
        // known only during evaluation.
        for (const char* text : {"X^2", "(X)^(W-1)"}) {
            for (double x : bases) {
                SCOPED_TRACE(std::string(text) + " " + std::to_string(machine) + " " + std::to_string(x));
                Params p;
                qfncparams_add_nmbv(&p.set, "X", x);
                qfncparams_add_nmbv(&p.set, "W", 3);
                Formula f;
                ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, text), 0);
                ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
                double r = -1;
                EXPECT_EQ(qfnc_calc(nullptr, &f.f, &p.set, &r), 0);
                const double expected = std::fabs(x) >= 0.000001 ? std::pow(x, two) : 0;
                // Compares bytes because EXPECT_DOUBLE_EQ would let a difference in the last bits
                // pass. A negative zero for a small negative base would fail here too.
                EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << r << " against " << expected;
            }
        }
    }
    // The switch outlives the test, so it is set back to 0 for the tests that follow.
    qfnc_test_use_token_machine(0);
}
