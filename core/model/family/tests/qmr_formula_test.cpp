// The conversion of row-defined variables into family formulas: rows given by their printed
// texts, the operator rewriting and its limit, and the variable list of a model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/classes/pyrrin.h"
#include "model/family/pyrrin_rfa.h"
#include "model/family/qmr_formula.h"
#include "model/tests_common/qm_test_model.h"

namespace qmr_formula_test_detail {

// Row i consists of conditions[i] and values[i], so both lists must have the same length. An empty
// condition marks a closing row that applies when no earlier one did. isBoolean describes the
// variable being defined, while booleans names the variables whose comparisons with 1 may be
// shortened.
struct RowsCase {
    const char* what;
    std::vector<const wchar_t*> conditions;
    std::vector<const wchar_t*> values;
    bool isBoolean;
    std::vector<const wchar_t*> booleans;
    const wchar_t* expected;
};

// In a Boolean variable the value 0 turns into 1=2 and 1 into 1=1, while a last row with a
// condition gives that condition or its negation. So X>2 with 0 and X>5 with 1 becomes
// IF(X>2,1=2,X>5). A float variable without a closing row ends in 0.00.
const RowsCase kRowsCases[] = {
    {"float rows with a closing row", {L"A>1", L""}, {L"2", L"3"}, false, {}, L"IF(A>1,2,3)"},
    {"float rows without a closing row", {L"A>1"}, {L"2"}, false, {}, L"IF(A>1,2,0.00)"},
    {"a Boolean comparison becomes the name", {L"B=1.0"}, {L"1"}, true, {L"B"}, L"B"},
    {"the number after the operator is dropped whole", {L"B=1.00"}, {L"1"}, true, {L"B"}, L"B"},
    {"a negated Boolean comparison", {L"B<>1.0"}, {L"1"}, true, {L"B"}, L"not(B)"},
    {"only where no name character precedes", {L"AB=1.0", L""}, {L"1", L"0"}, true, {L"B"},
     L"IF(AB=1.0,1=1,1=2)"},
    {"Boolean rows end in the last condition", {L"X>2", L"X>5"}, {L"0", L"1"}, true, {}, L"IF(X>2,1=2,X>5)"},
    {"Boolean rows with a closing row", {L"X>2", L""}, {L"0", L"1"}, true, {}, L"IF(X>2,1=2,1=1)"},
    {"a last Boolean row of zero negates its condition", {L"X>2", L"X>5"}, {L"1", L"0.0"}, true, {},
     L"IF(X>2,1=1,not(X>5))"},
    {"a Boolean row of another value stays", {L"X>2"}, {L"Y"}, true, {}, L"IF(X>2,Y,1=2)"},
    {"a comparison in a float value is wrapped", {L""}, {L"2*(A>1)"}, false, {}, L"2*(IF(A>1,1,0))"},
    {"an IF's condition is not wrapped", {L""}, {L"IF(A>1,2,3)"}, false, {}, L"IF(A>1,2,3)"},
    {"a Boolean value is not wrapped", {L""}, {L"A>1"}, true, {}, L"A>1"},
    {"operators are rewritten after the nesting", {L"A<=B"}, {L"INT(X\\2)"}, false, {},
     L"IF(OR(A<B,A=B),ROUNDDOWN(ROUNDDOWN(X/2)),0.00)"},
};

// Runs one test body over the table, so every row passes or fails as a test of its own.
class FormulaRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(FormulaRows, GiveTheFormula)
{
    const RowsCase& c = GetParam();
    CWsz out;
    // The number of conditions is the only row count handed over, and the values are read by the
    // same count. With no Boolean names the count is 0, and the pointer from the empty vector has
    // nothing to offer.
    qmr_formula_from_rows(c.conditions.data(), c.values.data(), static_cast<int>(c.conditions.size()), c.isBoolean,
                          c.booleans.data(), static_cast<int>(c.booleans.size()), out);
    EXPECT_STREQ(out.wsz(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, FormulaRows, ::testing::ValuesIn(kRowsCases));

struct OperatorCase {
    const wchar_t* text;
    const wchar_t* expected;
};

// Operands reach out to the enclosing parenthesis or comma: in IF(A=1|B=2,3,4) only A=1 and B=2 go
// into the OR. Chains nest to the right, so A&B&C becomes AND(A,AND(B,C)). Parentheses around an
// operation stay, while the spaces inside them are dropped.
const OperatorCase kOperatorCases[] = {
    {L"A<=B", L"OR(A<B,A=B)"},
    {L"A>=B", L"OR(A>B,A=B)"},
    {L"A<>B", L"NOT(A=B)"},
    {L"INT(X\\2)", L"ROUNDDOWN(ROUNDDOWN(X/2))"},
    {L"A>1&B<2", L"AND(A>1,B<2)"},
    {L"A&B&C", L"AND(A,AND(B,C))"},
    {L"IF(A=1|B=2,3,4)", L"IF(OR(A=1,B=2),3,4)"},
    {L"X+( A & B )", L"X+(AND(A,B))"},
    {L"ASN(1)+ACS(1)+ATN(1)+SQR(4)", L"ASIN(1)+ACOS(1)+ATAN(1)+SQRT(4)"},
};

TEST(QmrFormula, OperatorRowsRewriteTheirOperands)
{
    for (const OperatorCase& c : kOperatorCases) {
        CWsz text(c.text);
        // The text is rewritten in place, which is why the failure message builds its string from
        // the table again.
        qmr_rewrite_operators(text);
        EXPECT_STREQ(text.wsz(), c.expected) << CWsz(c.text).wsz();
    }
}

TEST(QmrFormula, A101stOccurrenceOfOnePatternStaysUnreplaced)
{
    std::wstring text, expected;
    for (int i = 0; i < 101; ++i) {
        text += L"SQR(1)+";
        // The first 100 occurrences, i from 0 to 99, become SQRT; the one at i = 100 must come
        // through as it was. The limit leaves the rest of the text intact and does not cut it off.
        expected += i < 100 ? L"SQRT(1)+" : L"SQR(1)+";
    }
    CWsz w(text.c_str());
    qmr_rewrite_operators(w);
    EXPECT_EQ(std::wstring(w.wsz()), expected);
}

using qmdtest::qmdHeader;

// A+A+...+A of 120 terms: 239 characters, longer than a printed row takes.
std::string longSum()
{
    std::string text = "A";
    for (int i = 1; i < 120; ++i)
        text += "+A";
    return text;
}

// Parameters A (Boolean, instance), $X and the symbol S; variables B (Boolean rows), C (float rows),
// T (from its table), lower-case d and LONG (longer than a printed row).
std::string variableModel()
{
    // The two numbers after VR are the variable and its row, so B and C each have two records and
    // only the first carries the name. The second row of C has no condition and closes its list.
    return qmdHeader(2019080) +
           "rec AP 1\ntext 1501 A\nf32 1304 5\ni16 1160 2\ni16 1133 1\n"
           "rec AP 2\ntext 1501 $X\nf32 1304 1\n"
           "rec AP 3\ntext 1501 S\ni16 1127 1\ntext 1526 AB\n"
           "rec VR 1 1\ntext 1501 B\ni16 1160 2\ntext 1510 A>2\ntext 1525 0\n"
           "rec VR 1 2\ntext 1510 A>4\ntext 1525 1\n"
           "rec VR 2 1\ntext 1501 C\ni16 1160 4\ni16 1133 1\ntext 1510 B=1\ntext 1525 2*(A>1)\n"
           "rec VR 2 2\ntext 1525 3\n"
           "rec VR 3 1\ntext 1501 T\ni16 1128 1\nf32 1329 7 8\n"
           "rec VR 4 1\ntext 1501 d\ni16 1160 1\ntext 1525 A+1\n"
           "rec VR 5 1\ntext 1501 LONG\ntext 1525 " +
           longSum() + "\n";
}

// Holds copies of the strings, so a collected list stays usable after the family is built again.
struct VariableRow {
    std::wstring name;
    int type;
    bool instance;
    std::wstring formula;
};

std::vector<VariableRow> variablesOf(const CPyrrinRfa& f)
{
    std::vector<VariableRow> out;
    for (const CQmrVariable* v = f.firstVariable(); v; v = v->next())
        out.push_back({v->name().wsz(), v->typeId(), v->isInstanceParameter(), v->formula().wsz()});
    return out;
}

TEST(QmrFormula, TheVariableListLeavesOutDollarAndSymbolParametersAndConvertsRowVariables)
{
    CPyrrin model;
    const std::string description = variableModel();
    qmdtest::QmdBuilder b;
    std::string message;
    ASSERT_TRUE(b.parse(description, &message)) << message;
    // The model is read from bytes built in memory, which keeps the test free of model files.
    const qmdtest::Bytes bytes = b.build();
    short error = 0;
    ASSERT_TRUE(model.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error));

    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(model, 8, result)) << result;
    const std::vector<VariableRow> got = variablesOf(f);
    // Three parameters and five variables, less $X and the symbol S, leave six. The parameter
    // comes first, then the variables in the order of their records.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].name, L"A");
    EXPECT_EQ(got[0].type, 2);
    EXPECT_TRUE(got[0].instance);
    EXPECT_EQ(got[0].formula, L"");
    EXPECT_EQ(got[1].name, L"B");
    // Numbers print with two decimals: B=1 comes back as B=1.00, which the Boolean rule takes too.
    EXPECT_EQ(got[1].formula, L"IF(A>2.00,1=2,A>4.00)");
    EXPECT_EQ(got[2].name, L"C");
    EXPECT_EQ(got[2].type, 4);
    EXPECT_TRUE(got[2].instance);
    // Combines three rules: B=1 shrinks to B because B is Boolean, the comparison inside the float
    // value is wrapped as IF(A>1.00,1,0), and the closing row supplies the last argument.
    EXPECT_EQ(got[2].formula, L"IF(B,2.00*(IF(A>1.00,1,0)),3.00)");
    EXPECT_EQ(got[3].name, L"T");
    EXPECT_EQ(got[3].formula, L"") << "a table variable gets no formula";
    // The name is listed in capitals although the record has a small d.
    EXPECT_EQ(got[4].name, L"D");
    EXPECT_EQ(got[4].type, 1) << "the record is found in any case";
    EXPECT_EQ(got[4].formula, L"A+1.00");
    // The printed row is cut to whole tokens within 199 characters and converted as far as it goes.
    const std::string sum = longSum();
    const std::wstring full(sum.begin(), sum.end());
    // The bounds allow 191 to 199 characters out of 239, and the comparison below requires them to
    // be an unchanged beginning of the sum.
    EXPECT_GT(got[5].formula.size(), 190u);
    EXPECT_LT(got[5].formula.size(), 200u);
    EXPECT_EQ(full.compare(0, got[5].formula.size(), got[5].formula), 0);

    // Building again into the same family must replace the earlier variables; if they remained,
    // their formulas would fail the loop below.
    ASSERT_TRUE(f.build(model, 0, result));
    for (const VariableRow& v : variablesOf(f))
        EXPECT_EQ(v.formula, L"") << "no formulas without flag 8";
}

} // namespace qmr_formula_test_detail
