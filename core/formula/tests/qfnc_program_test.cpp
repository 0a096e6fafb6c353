// The prepared forms of evaluation held against the token machine: every
// formula of a fixture and thousands of generated ones, evaluated both ways
// through the flat functions and the formula class, must give the same codes,
// the same result bits, the same texts and the same reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formula/qbfnc.h"
#include "formula_test_support.h"
#include "tav_test_support.h"

using formulatest::Formula;
using formulatest::MessageLog;
using formulatest::Params;

namespace {

// The variables every formula is evaluated over, in both kinds of set.
struct Variable {
    const char* name;
    uint8_t kind;
    // When this is false the variable is declared with its kind but without a value, and number
    // and text carry nothing to evaluate.
    bool has;
    double number;
    const char* text;
};
// The order of this table is the order in which both kinds of set are filled, so a formula meets
// the same variables in the same order through either interface. The entries include a zero for
// divisions, a negative fraction, a value held in single precision, a name in mixed case and an
// 11-character name, one more than the ten characters the parser keeps. Variables of both kinds
// without a value are there to provoke failing evaluations.
const Variable kVariables[] = {
    {"L", QFNC_KIND_NUMBER, true, 1800, nullptr},
    {"W", QFNC_KIND_NUMBER, true, 600, nullptr},
    {"H", QFNC_KIND_NUMBER, true, 300, nullptr},
    {"T", QFNC_KIND_NUMBER, true, 25, nullptr},
    {"D", QFNC_KIND_NUMBER, true, 250, nullptr},
    {"Q", QFNC_KIND_NUMBER, true, 120, nullptr},
    {"N", QFNC_KIND_NUMBER, true, 4, nullptr},
    {"A", QFNC_KIND_NUMBER, true, 30, nullptr},
    {"TI", QFNC_KIND_NUMBER, true, 24, nullptr},
    {"TS", QFNC_KIND_NUMBER, true, 16, nullptr},
    {"Z", QFNC_KIND_NUMBER, true, 0, nullptr},
    {"NEG", QFNC_KIND_NUMBER, true, -2.5, nullptr},
    {"F", QFNC_KIND_NUMBER, true, double(12345.67f), nullptr},
    {"Length", QFNC_KIND_NUMBER, true, 2, nullptr},
    {"twelvechars", QFNC_KIND_NUMBER, true, 0.1, nullptr},
    {"X", QFNC_KIND_NUMBER, false, 0, nullptr},
    {"E", QFNC_KIND_NUMBER, false, 0, nullptr},
    {"TYPE", QFNC_KIND_SYMBOL, true, 0, "a"},
    {"C", QFNC_KIND_SYMBOL, true, 0, "X1"},
    {"S1", QFNC_KIND_SYMBOL, true, 0, "steel"},
    {"S", QFNC_KIND_SYMBOL, false, 0, nullptr},
    {"S2", QFNC_KIND_SYMBOL, false, 0, nullptr},
    {"U", QFNC_KIND_SYMBOL, false, 0, nullptr},
};

void fillParams(qfnc_paramstype* set)
{
    // A variable without a value goes through the add function that takes only a name, so it still
    // occupies a position in the set.
    for (const Variable& v : kVariables) {
        if (v.kind == QFNC_KIND_SYMBOL)
            v.has ? qfncparams_add_smbv(set, v.name, v.text) : qfncparams_add_smb(set, v.name);
        else
            v.has ? qfncparams_add_nmbv(set, v.name, v.number) : qfncparams_add_nmb(set, v.name);
    }
}

void fillVariables(CQbVariableSet& set)
{
    // Here the has flag goes along with the value, so a symbol without a value hands over a null
    // text.
    for (const Variable& v : kVariables) {
        if (v.kind == QFNC_KIND_SYMBOL) set.setSmb(v.name, v.has, v.text);
        else set.setNmb(v.name, v.has, v.number);
    }
}

// What one way of evaluating did, step by step.
using Transcript = std::vector<std::string>;

std::string bitsOf(double v)
{
    // Comparing bits is stricter than comparing numbers: 0 and -0 come out different, while two
    // NaNs with the same bits come out equal, which == would deny. For example, -7 becomes
    // c01c000000000000.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char text[40];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Notes a step with its code and result and the reports it made.
void note(Transcript& t, MessageLog& log, const std::string& step, int rc, const std::string& result)
{
    // The code and result become one line and each report a further line, so a difference in the
    // number or order of reports also makes two transcripts unequal.
    t.push_back(step + " rc=" + std::to_string(rc) + " " + result);
    for (std::size_t i = 0; i < log.texts.size(); ++i)
        t.push_back("  report: " + log.texts[i] + " | " + log.details[i]);
    // The log is emptied after each step; otherwise the reports of one call would be noted again
    // under the next one.
    log.texts.clear();
    log.details.clear();
}

// The flat functions: one call, then a formula kept, bound and evaluated
// again as the values of the set change, and over a set too small for it.
Transcript flatTranscript(const std::string& text)
{
    Transcript t;
    MessageLog log;
    int rc = 0;
    Params p;
    fillParams(&p.set);
    // The value -7 is put in before each calculation, so a call that fails without writing its
    // result shows up as the bits of -7, and one that writes something before failing shows up
    // too.
    double r = -7;
    rc = qfnc_calc_sz(nullptr, text.c_str(), &p.set, &r);
    note(t, log, "calc_sz", rc, bitsOf(r));
    // The float result widens to double without loss when it is passed to bitsOf, so its exact
    // bits are still compared.
    float fr = -7;
    rc = qfnc_calcf_sz(nullptr, text.c_str(), &p.set, &fr);
    note(t, log, "calcf_sz", rc, bitsOf(fr));

    Formula f;
    // Return codes are noted but never stop the sequence. A formula that fails to parse still goes
    // through binding, calculation and copying, and both ways have to agree on what happens then.
    rc = qfnc_fromsz(nullptr, &f.f, text.c_str());
    note(t, log, "fromsz", rc, "");
    rc = qfnc_precompile(nullptr, &f.f, &p.set);
    note(t, log, "precompile", rc, "");
    r = -7;
    rc = qfnc_calc(nullptr, &f.f, &p.set, &r);
    note(t, log, "calc", rc, bitsOf(r));
    // The values change after binding and the formula is not bound again. L loses its value, Z
    // goes from 0 to 4, and X and S gain one, so anything a prepared form had remembered from the
    // first calculation would show here. The kinds and positions of the variables stay as they
    // were.
    qfncparams_set_nmbv(&p.set, "L", 0, 0);
    qfncparams_set_nmbv(&p.set, "Z", 1, 4);
    qfncparams_set_nmbv(&p.set, "X", 1, -3);
    qfncparams_set_smbv(&p.set, "TYPE", 1, "B");
    qfncparams_set_smbv(&p.set, "S", 1, "a");
    r = -7;
    rc = qfnc_calc(nullptr, &f.f, &p.set, &r);
    note(t, log, "calc changed", rc, bitsOf(r));
    // The copy is taken from the bound formula and calculated with no precompile of its own, so
    // the binding has to travel with it.
    Formula copy;
    qfnc_copyfrom(&copy.f, &f.f);
    r = -7;
    rc = qfnc_calc(nullptr, &copy.f, &p.set, &r);
    note(t, log, "calc copy", rc, bitsOf(r));
    // This set has only L, at position 0, where it also stands in the large set. A formula that
    // uses just L can still find it, while one bound to later positions meets a set that ends too
    // early.
    Params small;
    qfncparams_add_nmbv(&small.set, "L", 5);
    r = -7;
    rc = qfnc_calc(nullptr, &f.f, &small.set, &r);
    note(t, log, "calc small set", rc, bitsOf(r));
    return t;
}

std::string valueText(const CQbVariableSet::valueType& v, int isSymbol)
{
    // The length is bounded by the size of the field, so a text that fills it without a closing
    // zero is read no further than its end.
    return isSymbol ? "text=" + std::string(v.text, strnlen(v.text, sizeof v.text)) : bitsOf(v.number);
}

// Notes evaluate of the formula object over the set.
void noteEvaluate(Transcript& t, MessageLog& log, CQbFnc& f, const CQbVariableSet& set, const std::string& step)
{
    CQbVariableSet::valueType v;
    // The start value -1 is neither 0 nor 1.
    int isSymbol = -1;
    const int rc = f.evaluate(nullptr, set, v, isSymbol);
    note(t, log, step, rc, valueText(v, isSymbol));
}

// The formula class: one call, the number-or-text evaluation, and the
// formula bound again to a set where the variables stand elsewhere.
Transcript objectTranscript(const std::string& text)
{
    Transcript t;
    MessageLog log;
    int rc = 0;
    CQbVariableSet set;
    fillVariables(set);
    CQbFnc f;
    double r = -7;
    rc = f.calcSz(nullptr, text.c_str(), set, r);
    note(t, log, "calcSz", rc, bitsOf(r));
    // No text is passed here: the object evaluates the formula that calcSz left in it.
    noteEvaluate(t, log, f, set, "evaluate");

    // FIRST goes in ahead of the table, so the variables no longer stand where the formula was
    // bound. On top of that L loses its value, N turns from a number into a symbol and W is
    // removed, which gives changed positions, a changed kind and a missing name in one set.
    CQbVariableSet moved;
    moved.setNmb("FIRST", true, 1);
    fillVariables(moved);
    moved.setNmb("L", false, 0);
    moved.setSmb("N", true, "n");
    moved.delVariable("W");
    r = -7;
    rc = f.calc(nullptr, moved, r);
    note(t, log, "calc moved", rc, bitsOf(r));
    noteEvaluate(t, log, f, moved, "evaluate moved");
    // The copy is made after the object has worked over the moved set and is then calculated over
    // the first one, so it has to cope with a change of set just as its source did.
    CQbFnc copy(f);
    r = -7;
    rc = copy.calc(nullptr, set, r);
    note(t, log, "calc copy", rc, bitsOf(r));
    return t;
}

// Runs the steps once with the prepared forms and once with the token machine.
void expectSameBothWays(const std::function<Transcript()>& steps)
{
    // The switch is global, so the steps must build their own sets and formulas on each run;
    // anything kept from the first run would make the second start from a different state. It is
    // set back to 0 at the end because the following tests expect the prepared forms.
    qfnc_test_use_token_machine(0);
    const Transcript prepared = steps();
    qfnc_test_use_token_machine(1);
    const Transcript machine = steps();
    qfnc_test_use_token_machine(0);
    EXPECT_EQ(prepared, machine);
}

void expectSameForFormula(const std::string& text)
{
    SCOPED_TRACE("formula: " + text);
    expectSameBothWays([&] { return flatTranscript(text); });
    expectSameBothWays([&] { return objectTranscript(text); });
}

std::vector<std::string> fixtureFormulas()
{
    const std::wstring path = tavtest::sourcePath(L"core/formula/tests/data/evaluation_formulas.txt");
    std::istringstream in(tavtest::readFileBytes(path));
    std::vector<std::string> formulas;
    for (std::string line; std::getline(in, line);) {
        // The file is read as raw bytes, so lines ending in CR LF keep the CR. It has to go before
        // the test for an empty line, or a blank line would count as a formula made of one CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines starting with # are left out, but an empty line is kept on purpose of the
        // condition: it stands for the empty formula.
        if (line.empty() || line[0] != '#') formulas.push_back(line);
    }
    return formulas;
}

// Formulas from the language's words: mostly well formed, with signs,
// brackets and functions nested, and some loose sequences of words.
class FormulaMaker {
public:
    explicit FormulaMaker(uint32_t seed) : random_(seed) {}

    std::string make()
    {
        // About one formula in four is a loose run of one to ten words, mostly badly formed, so
        // that refusals and their reports are compared as well as results.
        if (pick(4) == 0) {
            std::string text;
            for (int n = 1 + pick(10); n > 0; --n) text += any() + (pick(3) == 0 ? " " : "");
            return text;
        }
        return expression(0);
    }

private:
    // Gives 0 to n - 1; n must be positive. The remainder is taken on unsigned values, so it
    // cannot be negative.
    int pick(int n) { return int(random_() % uint32_t(n)); }
    template <std::size_t N>
    const char* from(const char* const (&words)[N]) { return words[pick(int(N))]; }

    std::string operand()
    {
        // Some of these are odd on purpose, such as 1.2.3 with two points, 0,5 with a comma and
        // very small fractions.
        static const char* const numbers[] = {"0", "1", "2", "3", "10", "0.5", "2.5", "300", "0.000001",
                                              "0.0000001", "1.2.3", "1000000", "0,5", "7", "360"};
        // ABSENT and $ABSENT are in neither set, and length differs from the variable Length in
        // its letter case. The rest cover numbers and symbols with and without a value.
        static const char* const names[] = {"L", "W", "H", "T", "Z", "NEG", "X", "E", "TYPE", "C", "S",
                                            "S2", "U", "length", "twelvechars", "ABSENT", "$ABSENT"};
        static const char* const symbols[] = {"\"A\"", "\"a\"", "\"\"", "\"B\"", "\"STEEL\"", "\"X1\""};
        // Two cases in five give a number, two a name and one a symbol constant.
        switch (pick(5)) {
        case 0: case 1: return from(numbers);
        case 2: case 3: return from(names);
        default: return from(symbols);
        }
    }

    std::string expression(int depth)
    {
        // AND and OR carry their own spaces because they would otherwise run together with a
        // neighbouring name. The ampersand has none, so between two names, as in L&W, it becomes
        // part of one longer name.
        static const char* const operators[] = {"+", "-", "*", "/", "\\", "^", "&", "|", " AND ", " OR ",
                                                "<", "<=", ">", ">=", "=", "<>"};
        std::string text = term(depth);
        // Adds up to three more operators with their terms. With none, the expression is a single
        // term, so brackets around one operand occur too.
        for (int n = pick(4); n > 0; --n) text += std::string(from(operators)) + term(depth);
        return text;
    }

    std::string term(int depth)
    {
        static const char* const functions[] = {"SIN(", "COS(", "TAN(", "ASN(", "ACS(", "ATN(", "SQR(", "INT("};
        // One term in six gets a sign. Behind an operator this gives two in a row, as in 2*-3.
        const std::string sign = pick(6) == 0 ? (pick(2) ? "-" : "+") : "";
        // From depth 4 on the kind is fixed at 0, a plain operand, which ends the recursion.
        // Brackets and functions therefore nest at most four deep.
        const int kind = depth < 4 ? pick(6) : 0;
        if (kind == 4) return sign + "(" + expression(depth + 1) + ")";
        if (kind == 5) return sign + from(functions) + expression(depth + 1) + ")";
        return sign + operand();
    }

    std::string any()
    {
        static const char* const words[] = {"(", ")", "SIN(", "INT(", "+", "-", "*", "/", "^", "=", "<>", "&"};
        return pick(2) ? operand() : from(words);
    }

    std::mt19937 random_;
};

TEST(FormulaPreparedForms, FixtureFormulasEvaluateAsTheTokenMachine)
{
    const std::vector<std::string> formulas = fixtureFormulas();
    // Without this check a fixture that was cut short or came back empty would let the loop below
    // pass with little or nothing compared.
    ASSERT_GT(formulas.size(), 200u);
    for (const std::string& text : formulas) expectSameForFormula(text);
}

TEST(FormulaPreparedForms, GeneratedFormulasEvaluateAsTheTokenMachine)
{
    // The fixed seed makes a run repeatable, so a formula named in a failure trace turns up again
    // in the next run.
    FormulaMaker maker(20240611);
    for (int i = 0; i < 20000; ++i) expectSameForFormula(maker.make());
}

TEST(FormulaPreparedForms, DeepFormulasEvaluateAsTheTokenMachine)
{
    // The syntax tests show that 101 open brackets are refused as too many, so 99 and 100 probe
    // the depths just below that.
    for (int depth : {40, 99, 100}) {
        expectSameForFormula(std::string(depth, '(') + "L" + std::string(depth, ')'));
        std::string chain = "1";
        // Each round opens a bracket that is closed only at the end, so operators wait at every
        // level. For two rounds the chain would be 1*(0^2+(1^2)).
        for (int i = 0; i < depth; ++i) chain += (i % 2 ? "+(" : "*(") + std::to_string(i) + "^2";
        expectSameForFormula(chain + std::string(depth, ')'));
    }
}

TEST(FormulaPreparedForms, TheNotBoundCodeOfPosition999EvaluatesAsTheTokenMachine)
{
    // The code 1999 means "not bound" and also position 999; it is looked up by name.
    for (const char* text : {"P998+P999*1000", "P999", "-P999/P1100"}) {
        SCOPED_TRACE(text);
        expectSameBothWays([&] {
            Transcript t;
            MessageLog log;
            int rc = 0;
            Params p;
            // P0 to P1199 are added in order, so each name stands at the position it carries and
            // has that number as its value. P998+P999*1000 is then 998 + 999000 = 999998, and a
            // mix-up of neighbouring positions changes the result.
            for (int i = 0; i < 1200; ++i) qfncparams_add_nmbv(&p.set, ("P" + std::to_string(i)).c_str(), i);
            Formula f;
            qfnc_fromsz(nullptr, &f.f, text);
            rc = qfnc_precompile(nullptr, &f.f, &p.set);
            note(t, log, "precompile", rc, "");
            double r = -7;
            rc = qfnc_calc(nullptr, &f.f, &p.set, &r);
            note(t, log, "calc", rc, bitsOf(r));
            // A set where P999 stands elsewhere: the code no longer counts as bound.
            Params shifted;
            qfncparams_add_nmbv(&shifted.set, "FIRST", 1);
            // With FIRST in front each variable moves up by one: P999 is now at position 1000, and
            // position 999 holds P998.
            for (int i = 0; i < 1200; ++i) qfncparams_add_nmbv(&shifted.set, ("P" + std::to_string(i)).c_str(), i);
            rc = qfnc_calc(nullptr, &f.f, &shifted.set, &r);
            note(t, log, "calc shifted", rc, bitsOf(r));
            CQbVariableSet set;
            for (int i = 0; i < 1200; ++i) set.setNmb(("P" + std::to_string(i)).c_str(), true, i);
            CQbFnc object;
            rc = object.calcSz(nullptr, text, set, r);
            note(t, log, "calcSz", rc, bitsOf(r));
            return t;
        });
    }
}

// A formula object whose tokens a test writes one by one, as a derived class may.
class TokenFormula : public CQbFnc {
public:
    using CQbFnc::addNode;
};

struct Token {
    short code;
    short priority;
    double value;
    const char* text;
};

Transcript tokenTranscript(const std::vector<Token>& tokens)
{
    Transcript t;
    MessageLog log;
    int rc = 0;
    CQbVariableSet set;
    fillVariables(set);
    TokenFormula f;
    // The tokens go in directly, without the parser, so nothing has checked their order, brackets
    // or codes before the evaluation sees them.
    for (const Token& k : tokens) f.addNode(k.code, k.priority, k.value, k.text, k.text);
    double r = -7;
    rc = f.calc(nullptr, set, r);
    note(t, log, "calc", rc, bitsOf(r));
    noteEvaluate(t, log, f, set, "evaluate");
    return t;
}

TEST(FormulaPreparedForms, TokenListsOutsideTheParserEvaluateAsTheTokenMachine)
{
    const Token two{QFNC_NUMBER, 0, 2, nullptr}, three{QFNC_NUMBER, 0, 3, nullptr};
    const Token symbol{QFNC_SYMBOL, 0, 0, "A"}, name{QFNC_VARIABLE, 0, 0, "L"};
    const Token open{QFNC_OPEN, 0, 0, nullptr}, close{QFNC_CLOSE, 0, 0, nullptr};
    // In the list with swapped priorities, 2+3*2 has 50 on the addition and 10 on the
    // multiplication: taken by priority it means (2+3)*2 = 10 instead of 8. The last list gives
    // both operators priority 0.
    const std::vector<std::vector<Token>> lists = {
        {two, {77, 35, 0, nullptr}, three},                   // an operator code outside the language
        {symbol, {77, 35, 0, nullptr}, symbol},
        {{150, 0, 0, nullptr}, name, close},                  // an opening code without a function
        {{150, 0, 0, nullptr}, symbol, close},
        {two, {QFNC_ADD, -1, 0, nullptr}, three},             // a priority the machine takes for a bracket
        {two, {QFNC_MUL, -3, 0, nullptr}, open, three, close},
        {two, {195, 45, 0, nullptr}, three, {QFNC_ADD, 30, 0, nullptr}, name},
        {two, {QFNC_ADD, 50, 0, nullptr}, three, {QFNC_MUL, 10, 0, nullptr}, two},   // priorities swapped
        {name, {QFNC_SUB, 0, 0, nullptr}, two, {QFNC_POW, 0, 0, nullptr}, three},
    };
    for (const std::vector<Token>& list : lists) expectSameBothWays([&] { return tokenTranscript(list); });

    // Random lists of every kind of code and priority.
    std::mt19937 random(77);
    // Brackets, functions, operands and operators stand next to codes from outside the language,
    // so most lists drawn from here are not valid formulas.
    const short codes[] = {QFNC_AND, QFNC_OR, QFNC_LT, QFNC_EQ, QFNC_ADD, QFNC_SUB, QFNC_MUL, QFNC_DIV, QFNC_POW,
                           QFNC_OPEN, QFNC_SIN, QFNC_SQR, 150, QFNC_CLOSE, QFNC_SYMBOL, QFNC_NUMBER,
                           QFNC_VARIABLE, 0, 77, 195};
    for (int i = 0; i < 3000; ++i) {
        std::vector<Token> list;
        for (int n = 1 + int(random() % 12); n > 0; --n) {
            const short code = codes[random() % (sizeof codes / sizeof codes[0])];
            // The priority runs from -4 to 59; the cast to int comes before the subtraction
            // because the generator's values are unsigned and would wrap. The value is 0 to 4,
            // which lets zero divisors occur. The braces fix the order of the draws, so the seed
            // gives the same lists on each run.
            list.push_back({code, short(int(random() % 64) - 4), double(random() % 5), random() % 2 ? "S" : "L"});
        }
        expectSameBothWays([&] { return tokenTranscript(list); });
    }
}

TEST(FormulaPreparedForms, BoundFormulasGetTheirForms)
{
    Params p;
    fillParams(&p.set);
    struct Case {
        const char* text;
        // The expected answer of qfnc_test_prepared_form once the formula is bound. Form 2 is the
        // numeric one, which can still hand over to the general form during evaluation; 0 means
        // that no form is in use.
        int form;
    };
    // The side of a comparison matters: TYPE="A" gets form 2, but "A"=TYPE, with the constant on
    // the left, gets form 1.
    const Case cases[] = {
        {"L*W/1000000", 2},
        {"SQR(W^2+H^2)", 2},
        {"2*-3", 2},           // the fault is part of the form
        {"X+1", 2},            // X has no value: the general form runs then
        {"TYPE=\"A\"", 2},     // a parameter compared with a constant
        {"H>=300 AND TYPE=\"A\"", 2},
        {"\"A\"=TYPE", 1},
        {"S=S2", 2},            // the general form runs: S is a symbol
        {"\"A\"", 1},
        {"TYPE+\"B\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageLog log;
        Formula f;
        qfnc_fromsz(nullptr, &f.f, c.text);
        EXPECT_EQ(qfnc_test_prepared_form(&f.f), 0);   // parsed, not yet bound
        ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
        EXPECT_EQ(qfnc_test_prepared_form(&f.f), c.form);
        // The copy is not bound by itself, so its form can only come from the source.
        Formula copy;
        qfnc_copyfrom(&copy.f, &f.f);
        EXPECT_EQ(qfnc_test_prepared_form(&copy.f), c.form);
        // While the token machine is switched on, a bound formula reports no form.
        qfnc_test_use_token_machine(1);
        EXPECT_EQ(qfnc_test_prepared_form(&f.f), 0);
        qfnc_test_use_token_machine(0);
    }
}

TEST(FormulaPreparedForms, RebindingFollowsTheNewPositions)
{
    Formula f;
    Params first, second;
    // The two sets hold the same names in opposite order: A is at position 0 in the first and at
    // position 1 in the second.
    qfncparams_add_nmbv(&first.set, "A", 1);
    qfncparams_add_nmbv(&first.set, "B", 10);
    qfncparams_add_nmbv(&second.set, "B", 20);
    qfncparams_add_nmbv(&second.set, "A", 2);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "A*100+B"), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &first.set), 0);
    double r = 0;
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &first.set, &r), 0);
    // 1*100+10, with both names found where they were bound.
    EXPECT_EQ(r, 110);
    // Bound to the first set, the formula reads the second one by position.
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &second.set, &r), 0);
    // Position 0 now gives B's 20 to the place of A, and position 1 gives A's 2 to the place of B:
    // 20*100+2 = 2002.
    EXPECT_EQ(r, 2002);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &second.set), 0);
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &second.set, &r), 0);
    // After binding to the second set, A is 2 and B is 20 again, so 2*100+20 = 220.
    EXPECT_EQ(r, 220);
    // Parsing again forgets the old form with the old tokens.
    ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, "B-A"), 0);
    EXPECT_EQ(qfnc_test_prepared_form(&f.f), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &second.set), 0);
    ASSERT_EQ(qfnc_calc(nullptr, &f.f, &second.set, &r), 0);
    EXPECT_EQ(r, 18);
}

TEST(FormulaPreparedForms, SetsWithoutTheBoundPositionsAreRefusedByEveryForm)
{
    // B is bound to position 2 and TYPE to position 1, while the small set ends after position 0.
    // In A+B the first operand can be found and only the second is out of reach.
    Params bound, small;
    qfncparams_add_nmbv(&bound.set, "A", 1);
    qfncparams_add_smbv(&bound.set, "TYPE", "A");
    qfncparams_add_nmbv(&bound.set, "B", 2);
    qfncparams_add_nmbv(&small.set, "A", 3);
    struct Case {
        const char* text;
        int form;
    };
    const Case cases[] = {{"B*2", 2}, {"\"A\"=TYPE", 1}, {"A+B", 2}};
    for (const Case& c : cases) {
        for (const int machine : {0, 1}) {
            for (const qfnc_paramstype* set : std::vector<const qfnc_paramstype*>{&small.set, nullptr}) {
                SCOPED_TRACE(std::string(c.text) + (machine ? " by the token machine" : " by its form") +
                             (set ? " over a small set" : " without a set"));
                Formula f;
                ASSERT_EQ(qfnc_fromsz(nullptr, &f.f, c.text), 0);
                ASSERT_EQ(qfnc_precompile(nullptr, &f.f, &bound.set), 0);
                // The switch is turned on only after parsing and binding have passed their
                // assertions. From here to the reset the checks are EXPECT, which carry on after a
                // failure; an ASSERT would leave the function with the token machine still on for
                // later tests.
                qfnc_test_use_token_machine(machine);
                EXPECT_EQ(qfnc_test_prepared_form(&f.f), machine ? 0 : c.form);
                MessageLog log;
                double r = 42;
                EXPECT_EQ(qfnc_calc(nullptr, &f.f, set, &r), -2);
                // A refused calculation must leave the caller's value as it was.
                EXPECT_EQ(r, 42);
                float rf = 42;
                EXPECT_EQ(qfnc_calcf(nullptr, &f.f, set, &rf), -2);
                EXPECT_EQ(rf, 42);
                // One report comes from the double call and one from the float call.
                EXPECT_EQ(log.texts, std::vector<std::string>(2, "Calculation function is not precompiled"));
                // The bound set itself still evaluates.
                EXPECT_EQ(qfnc_calc(nullptr, &f.f, &bound.set, &r), 0);
                qfnc_test_use_token_machine(0);
            }
        }
    }
}

TEST(FormulaPreparedForms, ParametersFusedIntoOperatorsFallBackAsTheTokenMachine)
{
    // The numeric form takes an operator's parameters inside the operator;
    // each kind of value on either side gives what the token machine gives.
    struct State {
        uint8_t kind;
        bool has;
    };
    // Four states for L times four for W give 16 combinations for each formula, including those
    // where the formula does not use W.
    const State states[] = {{QFNC_KIND_NUMBER, true}, {QFNC_KIND_NUMBER, false}, {QFNC_KIND_SYMBOL, true},
                            {QFNC_KIND_SYMBOL, false}};
    // A symbol always gets the text a in small letters, while the parser stores the constant in
    // L="a" as A.
    const auto add = [](qfnc_paramstype* set, const char* name, const State& s, double number) {
        if (s.kind == QFNC_KIND_SYMBOL)
            s.has ? qfncparams_add_smbv(set, name, "a") : qfncparams_add_smb(set, name);
        else
            s.has ? qfncparams_add_nmbv(set, name, number) : qfncparams_add_nmb(set, name);
    };
    // The list has a parameter on both sides, on one side only, inside brackets and under a power,
    // and L\0 adds an integer division by zero.
    for (const char* text : {"L*W", "L-3", "L<W", "L AND W", "L=\"a\"", "2*(L+W)*H", "(L-W)/2", "L^2+W", "L\\0"}) {
        for (const State& l : states) {
            for (const State& w : states) {
                SCOPED_TRACE(std::string(text) + " L kind " + std::to_string(l.kind) + (l.has ? " with" : " without") +
                             " value, W kind " + std::to_string(w.kind) + (w.has ? " with" : " without") + " value");
                expectSameBothWays([&] {
                    Transcript t;
                    MessageLog log;
                    Params p;
                    add(&p.set, "L", l, 1800);
                    add(&p.set, "W", w, 600);
                    qfncparams_add_nmbv(&p.set, "H", 300);
                    Formula f;
                    // Parsing and binding have to succeed in all 16 states; missing values and
                    // wrong kinds may show only in the calculation below.
                    EXPECT_EQ(qfnc_fromsz(nullptr, &f.f, text), 0);
                    EXPECT_EQ(qfnc_precompile(nullptr, &f.f, &p.set), 0);
                    double r = -7;
                    const int rc = qfnc_calc(nullptr, &f.f, &p.set, &r);
                    note(t, log, "calc", rc, bitsOf(r));
                    return t;
                });
            }
        }
    }
}

} // namespace
