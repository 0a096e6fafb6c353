// Parsing formulas into token records, printing them back, and the token-list
// utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula_test_support.h"

using formulatest::Formula;
using formulatest::MessageLog;

namespace {

// Token fields are read by value: the records are packed.
int codeOf(const qfnc_token& t) { return t.code; }
// An operator keeps its priority in the first two payload bytes. It is copied out because a packed
// record gives no guarantee of alignment.
int16_t priorityOf(const qfnc_token& t) { int16_t p; std::memcpy(&p, t.payload, 2); return p; }
// A number fills the first eight payload bytes with a double.
double numberOf(const qfnc_token& t) { double v; std::memcpy(&v, t.payload, 8); return v; }
// Names and symbol constants are stored as text that ends in a zero, which this conversion relies
// on.
std::string textOf(const qfnc_token& t) { return reinterpret_cast<const char*>(t.payload); }
bool payloadZeroFrom(const qfnc_token& t, std::size_t from)
{
    // Checks that the bytes behind the used part of the payload are zero, so no remains of earlier
    // contents are left in a record.
    for (std::size_t i = from; i < sizeof t.payload; ++i)
        if (t.payload[i]) return false;
    return true;
}

std::string print(const qfnc_type& f)
{
    char buf[400];
    EXPECT_EQ(qfnc_tosz(&f, buf, sizeof buf), 0);
    return buf;
}

TEST(FormulaSyntax, TokenRecordsAreExact)
{
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "sin(a)+2.5*\"steel\"^(b)"), 0);
    // The eleven tokens are SIN with its bracket, A, the closing bracket, +, 2.5, *, the constant
    // STEEL, ^, the opening bracket, B and the closing bracket. A function and its bracket share
    // one token, but it is closed by the ordinary closing code.
    ASSERT_EQ(f.f.count, 11);
    const qfnc_token* t = f.f.tokens;
    EXPECT_EQ(codeOf(t[0]), QFNC_SIN);
    EXPECT_TRUE(payloadZeroFrom(t[0], 0));
    // Parsing alone does not look a name up; the token keeps its upper-cased text and the unbound
    // code.
    EXPECT_EQ(codeOf(t[1]), QFNC_UNBOUND);
    EXPECT_EQ(textOf(t[1]), "A");
    // The letter and its closing zero take the first two bytes.
    EXPECT_TRUE(payloadZeroFrom(t[1], 2));
    EXPECT_EQ(codeOf(t[2]), QFNC_CLOSE);
    EXPECT_EQ(codeOf(t[3]), QFNC_ADD);
    EXPECT_EQ(priorityOf(t[3]), 30);
    EXPECT_TRUE(payloadZeroFrom(t[3], 2));
    EXPECT_EQ(codeOf(t[4]), QFNC_NUMBER);
    EXPECT_EQ(numberOf(t[4]), 2.5);
    EXPECT_TRUE(payloadZeroFrom(t[4], 8));
    EXPECT_EQ(codeOf(t[5]), QFNC_MUL);
    EXPECT_EQ(priorityOf(t[5]), 40);
    EXPECT_EQ(codeOf(t[6]), QFNC_SYMBOL);
    EXPECT_EQ(textOf(t[6]), "STEEL");   // symbol constants are upper-cased too
    EXPECT_EQ(codeOf(t[7]), QFNC_POW);
    EXPECT_EQ(priorityOf(t[7]), 50);
    EXPECT_EQ(codeOf(t[8]), QFNC_OPEN);
    EXPECT_EQ(codeOf(t[9]), QFNC_UNBOUND);
    EXPECT_EQ(codeOf(t[10]), QFNC_CLOSE);
}

TEST(FormulaSyntax, OperatorCodesAndPriorities)
{
    // A code of -1 marks the case where the whole text must come out as one name instead of three
    // tokens. The priorities rise from AND and OR at 10 to the power at 50.
    struct OpCase { const char* text; int code; int priority; };
    const OpCase ops[] = {
        {"A&B", -1, 0},   // the ampersand belongs to a name when it touches letters
        {"A & B", QFNC_AND, 10}, {"A AND B", QFNC_AND, 10}, {"A | B", QFNC_OR, 10}, {"A OR B", QFNC_OR, 10},
        {"A<B", QFNC_LT, 20}, {"A<=B", QFNC_LE, 20}, {"A>B", QFNC_GT, 20}, {"A>=B", QFNC_GE, 20},
        {"A=B", QFNC_EQ, 20}, {"A<>B", QFNC_NE, 20}, {"A+B", QFNC_ADD, 30}, {"A-B", QFNC_SUB, 30},
        {"A*B", QFNC_MUL, 40}, {"A/B", QFNC_DIV, 40}, {"A\\B", QFNC_IDIV, 40}, {"A^B", QFNC_POW, 50},
    };
    for (const OpCase& c : ops) {
        SCOPED_TRACE(c.text);
        Formula f;
        ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, c.text), 0);
        if (c.code < 0) {
            ASSERT_EQ(f.f.count, 1);
            EXPECT_EQ(textOf(f.f.tokens[0]), "A&B");
            continue;
        }
        ASSERT_EQ(f.f.count, 3);
        EXPECT_EQ(codeOf(f.f.tokens[1]), c.code);
        EXPECT_EQ(priorityOf(f.f.tokens[1]), c.priority);
    }
}

TEST(FormulaSyntax, NumbersAreReadInSinglePrecision)
{
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "0.1"), 0);
    // 0.1 rounded to single precision and widened again is about 0.1000000015, so a comparison
    // with the double 0.1 would fail.
    EXPECT_EQ(numberOf(f.f.tokens[0]), double(0.1f));
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "12345.67"), 0);
    EXPECT_EQ(numberOf(f.f.tokens[0]), double(12345.67f));
}

TEST(FormulaSyntax, RefusalsAndTheirReports)
{
    struct Refusal { std::string text; const char* message; const char* detail; };
    // Where the detail is null only the message is compared. The 29 letters N are one more than
    // the longest name accepted in the next test, and 101 brackets are one more than the depth the
    // evaluation tests still use.
    const Refusal refusals[] = {
        {"X+ORDER", "Syntax error", "X+ORDER"},
        {"SIN (30)", "Syntax error", "SIN (30)"},
        {"(A))", "Syntax error", "(A))"},
        {"((A)", ") expected", "((A)"},
        {"()", "Syntax error", "()"},
        {"A B", "Syntax error", "A B"},
        {"1E5", "Erroneous symbol", "1E5"},
        {std::string(101, '(') + "1" + std::string(101, ')'), "Too many (", nullptr},
        {"A+" + std::string(29, 'N'), "Too long symbol", nullptr},
        {"\"ABCDEFGHIJK\"", "Too long constant", "\"ABCDEFGHIJK\""},
        {std::string(400, '1'), "Too long function", nullptr},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        MessageLog log;
        Formula f;
        EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, r.text.c_str()), -1);
        // Exactly one report is expected for a refusal, and the assertion also protects the index
        // 0 used below.
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], r.message);
        if (r.detail) {
            EXPECT_EQ(log.details[0], r.detail);
        }
    }
}

TEST(FormulaSyntax, LenientFormsAreAccepted)
{
    // ORDER is accepted at the start of a formula, although X+ORDER is refused in the test above.
    const char* accepted[] = {
        "ORDER+1",                   // OR followed by the name DER; only the evaluator refuses it
        "-3*2", "(-3)*2", ".5",       // .5 is a name
        "\"ABC",                      // a missing closing quote at the end
        "\"\"",                       // the empty symbol constant
        "\"A\"\"B\"",                 // symbol constants are appended whatever precedes them
        "A234567890123456789012345678",  // a 28-byte name, cut to 10
    };
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        MessageLog log;
        Formula f;
        EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, text), 0);
        EXPECT_TRUE(log.texts.empty());
    }
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A234567890123456789012345678"), 0);
    // Of the 28 characters only the first ten stay in the token, so two long names that begin
    // alike become the same variable.
    EXPECT_EQ(textOf(f.f.tokens[0]), "A234567890");
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, ".5"), 0);
    EXPECT_EQ(codeOf(f.f.tokens[0]), QFNC_UNBOUND);
}

TEST(FormulaSyntax, EmptyTextsGiveEmptyFormulas)
{
    for (const char* text : {"", "   ", "\t \r\n"}) {
        Formula f;
        // A real formula is parsed first, so that parsing an empty text has tokens to drop.
        // Starting from a fresh formula, the checks below would hold even if nothing were cleared.
        ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A"), 0);
        EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, text), 0);
        EXPECT_EQ(qfnc_is_empty(&f.f), 1);
        EXPECT_EQ(f.f.tokens, nullptr);
    }
}

TEST(FormulaPrinting, PrintsTokensBack)
{
    struct PrintCase { const char* text; const char* printed; };
    // Numbers come out with three significant digits: 2.00, 3.14, 31.4 and 314. The words AND and
    // OR are printed as signs with spaces around them, which matters because an ampersand touching
    // letters would be read back as part of a name.
    const PrintCase cases[] = {
        {"h>=300 and type=\"a\"", "H>=300 & TYPE=\"A\""},
        {"a+b*2", "A+B*2.00"},
        {"3.14159+31.4159+314.159", "3.14+31.4+314"},
        {"x or y", "X | Y"},
        {"sqr(a)\\int(b)", "SQR(A)\\INT(B)"},
        {"a<>b-c/d^e", "A<>B-C/D^E"},
    };
    for (const PrintCase& c : cases) {
        Formula f;
        ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, c.text), 0);
        EXPECT_EQ(print(f.f), c.printed);
    }
}

TEST(FormulaPrinting, TooSmallBufferKeepsWholeTokens)
{
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "AB+CD"), 0);
    char buf[6];
    EXPECT_EQ(qfnc_tosz(&f.f, buf, 6), 0);   // 5 characters and the zero
    EXPECT_STREQ(buf, "AB+CD");
    // Five bytes would have room for AB+C and the zero, but a token is written whole or not at
    // all, so the text stops after the plus sign.
    EXPECT_EQ(qfnc_tosz(&f.f, buf, 5), -1);
    EXPECT_STREQ(buf, "AB+");
}

TEST(FormulaPrinting, SmartPrintUsesTheDecimals)
{
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "2.7*100+A"), 0);
    char buf[100];
    // The last argument is the largest number of decimals, not a fixed one: with 3 the text is 2.7
    // and 100 without trailing zeros, and with 0 the 2.7 is rounded to 3.
    EXPECT_EQ(qfnc_tosz_smart_print(&f.f, buf, sizeof buf, 3), 0);
    EXPECT_STREQ(buf, "2.7*100+A");
    EXPECT_EQ(qfnc_tosz_smart_print(&f.f, buf, sizeof buf, 0), 0);
    EXPECT_STREQ(buf, "3*100+A");
}

TEST(FormulaTokens, VariableUtilities)
{
    Formula f;
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "len*2+LEN"), 0);
    EXPECT_EQ(qfnc_refers_to_variable(&f.f, "Len"), 1);
    EXPECT_EQ(qfnc_refers_to_variable(&f.f, "W"), 0);
    // The formula uses one variable twice, but it also has a number and operators, so it is not a
    // single variable.
    EXPECT_EQ(qfnc_refers_to_single_variable(&f.f), 0);
    // Both places are replaced, yet the result is 1: it tells that something was replaced, not how
    // often.
    EXPECT_EQ(qfnc_replace_variable(&f.f, "len", "Width"), 1);
    EXPECT_EQ(print(f.f), "Width*2.00+Width");   // the new name is kept as given
    EXPECT_EQ(qfnc_replace_variable(&f.f, "len", "X"), 0);
    // The new name has eleven characters, one more than a token keeps. It is refused rather than
    // cut, and the print below shows that the refused calls changed nothing.
    EXPECT_EQ(qfnc_replace_variable(&f.f, "width", "ELEVENCHARS"), -1);
    EXPECT_EQ(qfnc_replace_variable(&f.f, "", "X"), -1);
    EXPECT_EQ(qfnc_replace_variable(&f.f, "width", nullptr), -1);
    EXPECT_EQ(print(f.f), "Width*2.00+Width");

    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "  depth "), 0);
    EXPECT_EQ(qfnc_refers_to_single_variable(&f.f), 1);

    // Reserved words are recognised in either letter case, and only as whole words: ORDER begins
    // with OR and is still free.
    for (const char* w : {"or", "AND", "sin", "Cos", "TAN", "ASN", "ACS", "ATN", "SQR", "int"})
        EXPECT_EQ(qfnc_is_reserved_name(w), 1) << w;
    EXPECT_EQ(qfnc_is_reserved_name("ORDER"), 0);
    EXPECT_EQ(qfnc_is_reserved_name("LOG"), 0);
}

TEST(FormulaTokens, CopyIsDeepAndOutOfMemoryLeavesItEmpty)
{
    Formula a, b;
    ASSERT_EQ(qfnc_fromsz(nullptr, &a.f, "A*(B+2)"), 0);
    qfnc_copyfrom(&b.f, &a.f);
    ASSERT_EQ(b.f.count, a.f.count);
    // The copy must own separate memory, or changing or freeing one formula would affect the
    // other.
    EXPECT_NE(b.f.tokens, a.f.tokens);
    EXPECT_EQ(std::memcmp(a.f.tokens, b.f.tokens, sizeof(qfnc_token) * a.f.count), 0);

    MessageLog log;
    // With 0 the next allocation fails, and -1 ends the failures again. The target still holds the
    // earlier copy at this point, so the checks show that a failed copy drops the old tokens
    // instead of keeping them.
    qfnc_test_fail_allocations(0);
    qfnc_copyfrom(&b.f, &a.f);
    qfnc_test_fail_allocations(-1);
    EXPECT_EQ(b.f.count, 0);
    EXPECT_EQ(b.f.tokens, nullptr);
    EXPECT_TRUE(log.contains("Out of memory in function copy"));
}

TEST(FormulaTokens, OutOfMemoryWhileParsingFails)
{
    MessageLog log;
    Formula f;
    qfnc_test_fail_allocations(2);
    // The text has five tokens, and when memory runs out on the way the formula must end up empty
    // rather than with the part read so far.
    EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, "A+B*C"), -1);
    qfnc_test_fail_allocations(-1);
    EXPECT_EQ(f.f.count, 0);
    EXPECT_TRUE(log.contains("Out of memory in function initialization"));
}

TEST(FormulaMessages, WarningModeIsStoredAndShowsNothing)
{
    EXPECT_EQ(qfnc_set_warningmode(1), 1);
    MessageLog log;
    qfnc_msg(nullptr, "text", "detail");
    // The mode was 1 before this call and the answer is 0, so the function returns the new mode,
    // not the previous one. It also puts the global mode back for later tests.
    EXPECT_EQ(qfnc_set_warningmode(0), 0);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.details[0], "detail");
}

} // namespace
