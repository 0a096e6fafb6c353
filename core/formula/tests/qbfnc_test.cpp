// The formula class and its variable set: late binding, double-precision
// numbers, text concatenation and the set's text form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ch_buffer.h"
#include "base/wsz.h"
#include "database/velda.h"
#include "formula/qbfnc.h"
#include "formula_test_support.h"
#include "modal_ui_harness.h"

using formulatest::MessageLog;

namespace {

// One row of the calcSz table: the formula text, then the return code and the result it must give.
struct FncCase {
    const char* formula;
    int rc;
    double value;
};

TEST(FormulaObject, CalcDiffersFromTheFlatLanguage)
{
    // Holds one variable with and one without a value of each kind. X and UNIT are not in it, so
    // their rows show how names without a variable are read.
    CQbVariableSet set;
    set.setNmb("L", true, 1200);
    set.setNmb("E", false, 5);     // a number without value counts as 0
    set.setSmb("T", true, "steel");
    set.setSmb("U", false, "x");   // a symbol without value is the empty text
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9. $UNIT is absent and reads as the
    // empty text, so it equals "" (1) but not "MM" (0). U & T is 0 because an empty text counts as
    // false, while U | T is 1 through T. Texts compare without regard to case, so steel equals
    // STEEL.
    const FncCase cases[] = {
        {"2,5*2", 0, 5},
        {"2.5*2", 0, 5},
        {"0.1", 0, 0.1},               // double precision
        {"X+1", 0, 1},                 // absent: 0
        {"E+1", 0, 1},
        {"L/2", 0, 600},
        {"$UNIT=\"MM\"", 0, 0},
        {"$UNIT=\"\"", 0, 1},
        {"T=\"STEEL\"", 0, 1},
        {"U=\"\"", 0, 1},
        {"U & T", 0, 0},
        {"U | T", 0, 1},
        {"(-2)^2", 0, 4},
        {"2^3^2", 0, 64},
        {"7/0", -1, 0},
        {"T+1", -1, 0},
        {"", 1, 0},
        {"_", 1, 0},
        {"  ", 1, 0},
        {"1E5", -1, 0},
    };
    for (const FncCase& c : cases) {
        SCOPED_TRACE(c.formula);
        MessageLog log;
        CQbFnc f;
        // No row expects -1, so a call that left the result unwritten would fail, also in the rows
        // that return an error or no value.
        double r = -1;
        EXPECT_EQ(f.calcSz(nullptr, c.formula, set, r), c.rc);
        EXPECT_DOUBLE_EQ(r, c.value);
    }
}

// B stands at position 0 in the first set and at position 1 in the second. A binding kept from the
// first call would read A = 1 there and give 2 instead of 10*2 = 20.
TEST(FormulaObject, BindsAgainAtEveryEvaluation)
{
    CQbFnc f;
    ASSERT_TRUE(f.fromSz(nullptr, "B*2"));
    CQbVariableSet one, two;
    one.setNmb("B", true, 3);
    two.setNmb("A", true, 1);
    two.setNmb("B", true, 10);
    double r = 0;
    EXPECT_EQ(f.calc(nullptr, one, r), CQbFnc::ok);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(f.calc(nullptr, two, r), CQbFnc::ok);
    EXPECT_EQ(r, 20);
    float fr = 0;
    // The float argument picks the other overload. B is absent from the empty set and counts as 0,
    // so the code is still ok.
    EXPECT_EQ(f.calc(nullptr, CQbVariableSet(), fr), CQbFnc::ok);
    EXPECT_EQ(fr, 0.0f);
}

TEST(FormulaObject, LargeSetsBindEveryPosition)
{
    CQbVariableSet set;
    for (int i = 0; i < 1200; ++i) set.setNmb(("P" + std::to_string(i)).c_str(), true, i);
    // P999 already exists, so this turns the number at position 999 into a symbol in place and
    // leaves the later positions as they were.
    set.setSmb("P999", true, "S999");
    CQbFnc f;
    double r = 0;
    // Each number equals its position, so 998 + 1100 = 2098 holds only if both names reach their
    // own entries.
    EXPECT_EQ(f.calcSz(nullptr, "P998+P1100", set, r), CQbFnc::ok);
    EXPECT_EQ(r, 2098);
    EXPECT_EQ(f.calcSz(nullptr, "P999=\"S999\"", set, r), CQbFnc::ok);
    EXPECT_EQ(r, 1);
    ASSERT_TRUE(f.fromSz(nullptr, "\"A\"+P999"));
    CQbVariableSet::valueType v;
    int isSymbol = 0;
    EXPECT_EQ(f.evaluate(nullptr, set, v, isSymbol), CQbFnc::ok);
    EXPECT_STREQ(v.text, "AS999");
}

// The limit lies between 398 and 399 bytes: "1" and 198 times "+1" make 397, the first space makes
// 398 and parses, the second is refused.
TEST(FormulaObject, TooLongTextIsRefused)
{
    MessageLog log;
    CQbFnc f;
    std::string text = "1";
    for (int i = 0; i < 198; ++i) text += "+1";
    text += ' ';   // 398 bytes
    EXPECT_TRUE(f.fromSz(nullptr, text.c_str()));
    EXPECT_FALSE(f.isEmpty());
    text += ' ';
    EXPECT_FALSE(f.fromSz(nullptr, text.c_str()));
    // A refused text also drops the tokens of the earlier successful parse.
    EXPECT_TRUE(f.isEmpty());
    // Exactly one report means that the accepted text caused none.
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Too long function");
}

TEST(FormulaObject, EvaluateConcatenatesTexts)
{
    CQbVariableSet set;
    set.setSmb("C", true, "X1");
    set.setNmb("N", true, 12.7);
    CQbVariableSet absent;
    // Each row names its set because the same formula gives different texts over the filled and
    // the empty one.
    struct ConcatCase { const CQbVariableSet* set; const char* formula; int rc; int isSymbol; const char* text; };
    // Without C in the set, C reads as the number 0 and joins as "0" (AB0D), while $C is read as a
    // symbol and joins as nothing (ABD). N = 12.7 joins without decimals, as 13. The last row
    // needs 6 + 5 = 11 bytes, one more than a symbol value holds, so it fails, with isSymbol still
    // 1.
    const ConcatCase cases[] = {
        {&set, "\"AB\"+C+\"D\"", 0, 1, "ABX1D"},
        {&absent, "\"AB\"+C+\"D\"", 0, 1, "AB0D"},
        {&absent, "\"AB\"+$C+\"D\"", 0, 1, "ABD"},
        {&set, "\"N\"+N", 0, 1, "N13"},
        {&set, "C+5", 0, 1, "X15"},
        {&set, "\"KLMNOP\"+\"QRSTU\"", -1, 1, ""},
    };
    for (const ConcatCase& c : cases) {
        SCOPED_TRACE(c.formula);
        CQbFnc f;
        ASSERT_TRUE(f.fromSz(nullptr, c.formula));
        CQbVariableSet::valueType v;
        int isSymbol = -1;
        EXPECT_EQ(f.evaluate(nullptr, *c.set, v, isSymbol), c.rc);
        EXPECT_EQ(isSymbol, c.isSymbol);
        // The text is compared only after success; the empty text in the failing row is just a
        // filler.
        if (c.rc == 0) {
            EXPECT_STREQ(v.text, c.text);
        }
    }

    // Created after the loop, so a report from the overflowing row cannot satisfy the check below.
    MessageLog log;
    CQbFnc bracket;
    // Brackets are not part of text joining: the formula parses, but its evaluation refuses +
    // between symbols and leaves isSymbol at 0, unlike the overflow above.
    ASSERT_TRUE(bracket.fromSz(nullptr, "\"A\"+(\"B\")"));
    CQbVariableSet::valueType v;
    int isSymbol = -1;
    EXPECT_EQ(bracket.evaluate(nullptr, set, v, isSymbol), CQbFnc::failed);
    EXPECT_EQ(isSymbol, 0);
    EXPECT_TRUE(log.contains("Only comparing operators can"));

    CQbFnc number;
    ASSERT_TRUE(number.fromSz(nullptr, "N*2"));
    // A numeric result keeps its decimals in v.number, 12.7*2 = 25.4; the rounding to 13 happens
    // only when a number joins a text.
    EXPECT_EQ(number.evaluate(nullptr, set, v, isSymbol), CQbFnc::ok);
    EXPECT_EQ(isSymbol, 0);
    EXPECT_DOUBLE_EQ(v.number, 25.4);
}

// The printed text is a normal form, not the source: names and quoted texts in upper case, a
// decimal comma as a point, the word "and" as &.
TEST(FormulaObject, PrintsNumbersTrimmed)
{
    const struct { const char* text; const char* printed; } cases[] = {
        {"2.5*A", "2.5*A"}, {"3*a", "3*A"}, {"0,125+100", "0.125+100"}, {"x and \"y\"", "X & \"Y\""},
    };
    for (const auto& c : cases) {
        CQbFnc f;
        ASSERT_TRUE(f.fromSz(nullptr, c.text));
        char buf[100];
        EXPECT_TRUE(f.toSz(buf, sizeof buf));
        EXPECT_STREQ(buf, c.printed);
        CChBuffer grown;
        EXPECT_TRUE(f.toSz(grown));
        EXPECT_STREQ(grown.text(), c.printed);
    }
    CQbFnc f;
    ASSERT_TRUE(f.fromSz(nullptr, "AB+CD"));
    // AB+CD needs six bytes. With five, C alone would still fit, but the output ends after the
    // last whole token, AB+, and toSz returns false.
    char small[5];
    EXPECT_FALSE(f.toSz(small, sizeof small));
    EXPECT_STREQ(small, "AB+");
}

TEST(FormulaObject, CopiesAreDeep)
{
    CQbFnc a;
    ASSERT_TRUE(a.fromSz(nullptr, "A+1"));
    CQbFnc b(a);
    // Parsing a again must not reach the copy: b still computes A+1 = 4+1 = 5, and gives 2 only
    // after the assignment.
    ASSERT_TRUE(a.fromSz(nullptr, "2"));
    CQbVariableSet set;
    set.setNmb("A", true, 4);
    double r = 0;
    EXPECT_EQ(b.calc(nullptr, set, r), CQbFnc::ok);
    EXPECT_EQ(r, 5);
    b = a;
    EXPECT_EQ(b.calc(nullptr, set, r), CQbFnc::ok);
    EXPECT_EQ(r, 2);
    // Function names are reserved in any case.
    EXPECT_TRUE(CQbFnc::isReservedName("atn"));
    EXPECT_FALSE(CQbFnc::isReservedName("L"));
}

TEST(VariableSet, AccessByNameAndPosition)
{
    CQbVariableSet set;
    set.setNmb("length", true, 2.6);
    // Eleven bytes, one more than a value holds, so the x is cut and the getters below see
    // "Aluminium-".
    set.setSmb("Type", true, "Aluminium-x");
    set.setSmb(L"wide", true, L"W1");
    set.setSmb("count", 42);
    ASSERT_EQ(set.count(), 4);
    EXPECT_EQ(set.indexOf("TYPE"), 1);
    EXPECT_STREQ(set.nameAt(2), "WIDE");
    // A position outside the set is not an error for the caller to avoid: nameAt gives an empty
    // text and typeAt gives -1.
    EXPECT_STREQ(set.nameAt(9), "");
    EXPECT_EQ(set.typeOf("length"), 0);
    EXPECT_EQ(set.typeAt(1), 1);
    EXPECT_EQ(set.typeAt(-1), -1);

    double d = -1;
    EXPECT_EQ(set.getNmb("LENGTH", d), 1);
    EXPECT_EQ(d, 2.6);
    // The variable exists but is a symbol, so the numeric getter returns -1 and replaces the 2.6
    // read before with 0.
    EXPECT_EQ(set.getNmb("type", d), -1);
    EXPECT_EQ(d, 0);
    char text[11];
    EXPECT_EQ(set.getSmb("type", text, sizeof text), 1);
    EXPECT_STREQ(text, "Aluminium-");
    // A symbol is cut to the buffer: four bytes take "Alu" and the end mark. One byte has no room
    // for a character and gives -1.
    EXPECT_EQ(set.getSmbAt(1, text, 4), 1);
    EXPECT_STREQ(text, "Alu");
    EXPECT_EQ(set.getSmbAt(1, text, 1), -1);
    // As text a number is rounded to no decimals, so 2.6 becomes "3".
    EXPECT_EQ(set.getValue("length", text, sizeof text), 1);
    EXPECT_STREQ(text, "3");
    EXPECT_EQ(set.getValue("count", text, sizeof text), 1);
    EXPECT_STREQ(text, "42");
    CChBuffer buf;
    EXPECT_EQ(set.getSmb("wide", buf), 1);
    EXPECT_STREQ(buf.text(), "W1");
    EXPECT_EQ(set.getValueAt(0, buf), 1);
    EXPECT_STREQ(buf.text(), "3");

    set.setNmb("big", true, 123456.0);
    // Unlike a symbol, a number is refused rather than cut, since fewer digits would be a
    // different value.
    EXPECT_EQ(set.getValue("big", text, 6), -1);   // "123456" needs 7 bytes
    EXPECT_EQ(set.getValue("big", text, 7), 1);

    char kind = 9;
    bool has = true;
    CQbVariableSet::valueType v;
    EXPECT_EQ(set.getDataOf("type", kind, has, v), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(has);
    EXPECT_STREQ(v.text, "Aluminium-");
    // A missing position still resets kind and has, so the results of the lookup before it do not
    // linger.
    EXPECT_EQ(set.getDataAt(99, kind, has, v), -1);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(has);
}

TEST(VariableSet, UpdatingResettingAndDeleting)
{
    CQbVariableSet set;
    set.setNmb("N", true, 1);
    set.setSmb("S", true, "a");
    double d = 0;
    // updateValue converts the text to the variable's own kind and takes a comma as the decimal
    // sign.
    set.updateValue("N", "1,5");
    EXPECT_EQ(set.getNmb("N", d), 1);
    EXPECT_EQ(d, 1.5);
    // A text that is no number removes the value instead of keeping 1.5; the variable stays, so
    // getNmb returns 0 and not -1.
    set.updateValue("N", "x");
    EXPECT_EQ(set.getNmb("N", d), 0);
    set.updateValue("N", 7);
    EXPECT_EQ(set.getNmb("N", d), 1);
    EXPECT_EQ(d, 7);
    set.updateValue(L"s", L"wide");
    char text[11];
    EXPECT_EQ(set.getSmb("S", text, sizeof text), 1);
    EXPECT_STREQ(text, "wide");
    // For a symbol the empty text means no value.
    set.updateValue("S", "");
    EXPECT_EQ(set.getSmb("S", text, sizeof text), 0);
    // Updating, unlike setNmb and setSmb, adds no variable for an unknown name.
    set.updateValue("ABSENT", "1");
    EXPECT_EQ(set.indexOf("ABSENT"), -1);

    set.setSmb("N", true, "now text");   // an existing variable changes its kind
    EXPECT_EQ(set.typeOf("N"), 1);
    // Takes away the value but keeps the kind: getSmb returns 0 for no value, not the -1 of a
    // wrong kind.
    set.resetValue("N");
    EXPECT_EQ(set.typeOf("N"), 1);
    EXPECT_EQ(set.getSmb("N", text, sizeof text), 0);

    EXPECT_TRUE(set.delVariable("n"));
    EXPECT_FALSE(set.delVariable("n"));
    EXPECT_EQ(set.count(), 1);
    // Deleting N moved S from position 1 to 0, so positions taken before a deletion no longer
    // hold.
    EXPECT_STREQ(set.nameAt(0), "S");
    EXPECT_TRUE(set.delVariableAt(0));
    EXPECT_FALSE(set.delVariableAt(0));
    EXPECT_EQ(set.count(), 0);
}

TEST(VariableSet, TextFormRoundTripsValuesAndKinds)
{
    CQbVariableSet set;
    set.setNmb("LENGTH", true, 1200.4);
    set.setSmb("TYPE", true, "A");
    set.setNmb("THIRD", true, 1.0 / 3.0);
    set.setNmb("NEG", true, -2.5e-7);
    set.setNmb("NONE", false, 0);
    set.setSmb("CODE", true, "1200");      // a symbol that looks like a number
    set.setSmb("EMPTY", false, nullptr);
    CChBuffer text;
    // Numbers stand bare and symbols in quotes; # marks a number without value and a second = a
    // symbol without value. The quotes keep CODE a symbol, as a bare 1200 would read back as a
    // number.
    set.writeTo(text, ';');
    EXPECT_STREQ(text.text(),
                 "LENGTH=1200.4;TYPE=\"A\";THIRD=0.3333333333333333;NEG=-2.5e-07;NONE=#;CODE=\"1200\";EMPTY==");

    CWsz wide;
    set.writeTo(wide, L'|');
    CQbVariableSet back;
    // The separator is not stored in the text, so the reader must be given the one the writer
    // used.
    ASSERT_TRUE(back.parseFrom(wide.wsz(), L'|'));
    ASSERT_EQ(back.count(), set.count());
    for (int i = 0; i < set.count(); ++i) {
        SCOPED_TRACE(set.nameAt(i));
        char k1, k2;
        bool h1, h2;
        CQbVariableSet::valueType v1, v2;
        set.getDataAt(i, k1, h1, v1);
        back.getDataAt(i, k2, h2, v2);
        EXPECT_STREQ(back.nameAt(i), set.nameAt(i));
        EXPECT_EQ(k1, k2);
        EXPECT_EQ(h1, h2);
        // Compares bytes, so 1/3 must come back with every bit. It also covers the bytes behind a
        // short text, which getDataAt must therefore fill the same way for both sets.
        EXPECT_EQ(std::memcmp(&v1, &v2, sizeof v1), 0);
    }
}

TEST(VariableSet, ParsingOlderAndDamagedTexts)
{
    CQbVariableSet set;
    // The unquoted A does not read as a number and so becomes a symbol.
    ASSERT_TRUE(set.parseFrom(L"LENGTH=1200;TYPE=A", L';'));
    double d = 0;
    EXPECT_EQ(set.getNmb("LENGTH", d), 1);   // an unquoted number reads as a number
    EXPECT_EQ(d, 1200);
    char text[11];
    EXPECT_EQ(set.getSmb("TYPE", text, sizeof text), 1);
    EXPECT_STREQ(text, "A");

    // The empty item ends the parse: A is kept and B is not reached. A count of 1 also shows that
    // LENGTH and TYPE from the parse before were replaced.
    EXPECT_FALSE(set.parseFrom(L"A=1;;B=2", L';'));
    EXPECT_EQ(set.count(), 1);
    // A single separator at the end is allowed and adds no empty item.
    EXPECT_TRUE(set.parseFrom(L"A=1;", L';'));
    EXPECT_EQ(set.count(), 1);
    // Nothing after the = is an error; a symbol without value needs the second = of the next text.
    EXPECT_FALSE(set.parseFrom(L"A=", L';'));
    EXPECT_TRUE(set.parseFrom(L"A==", L';'));
    EXPECT_EQ(set.typeOf("A"), 1);
    EXPECT_EQ(set.getSmb("A", text, sizeof text), 0);
    EXPECT_FALSE(set.parseFrom(L"=5", L';'));
    // An empty text is the valid form of an empty set, while an item without a name is refused.
    EXPECT_TRUE(set.parseFrom(L"", L';'));
    EXPECT_EQ(set.count(), 0);
}

TEST(VariableSet, OutOfMemoryWhileAddingKeepsTheSet)
{
    CQbVariableSet set;
    set.setNmb("A", true, 1);
    // From here allocations fail until the call with -1. The setters return nothing, so the count
    // is what shows that B and C were not added.
    qfnc_test_fail_allocations(0);
    set.setNmb("B", true, 2);
    set.setSmb("C", 3);
    qfnc_test_fail_allocations(-1);
    ASSERT_EQ(set.count(), 1);
    double d = 0;
    EXPECT_EQ(set.getNmb("A", d), 1);

    qfnc_test_fail_allocations(0);
    // A constructor has no return code; when memory runs out the copy is simply empty, not partly
    // filled.
    CQbVariableSet copy(set);
    qfnc_test_fail_allocations(-1);
    EXPECT_EQ(copy.count(), 0);
}

} // namespace

TEST(FormulaObject, ShowsABoxOnlyWhileBothWarningModesAreOn)
{
    // One combination of the two switches and the number of message boxes it must lead to.
    struct Modes {
        bool formula;
        unsigned short engine;
        size_t boxes;
    };
    // calcSz reports the failure, then the formula text.
    const Modes cases[] = {{false, 0, 0}, {true, 0, 0}, {false, 1, 0}, {true, 1, 2}};
    for (const Modes& m : cases) {
        CQbFnc::setWarningMode(m.formula);
        qbsetwarningmode(m.engine);
        // Built anew for each row, so seen() counts only the boxes of this combination.
        tavtest::ModalUiHarness harness({IDOK});
        CQbFnc fnc;
        CQbVariableSet set;
        double result = 1;
        // The evaluation fails in all four rows; the modes decide only about the boxes.
        EXPECT_LT(fnc.calcSz(nullptr, "1/0", set, result), 0);
        ASSERT_EQ(harness.seen().size(), m.boxes) << "formula mode " << m.formula << ", engine mode " << m.engine;
        if (m.boxes) {
            EXPECT_EQ(harness.seen()[0].caption, L"Pyrrin Function Evaluator");
            // Matches the library's own spelling of the message; it must change together with that
            // text.
            EXPECT_NE(harness.seen()[0].text.find(L"Devide by zero"), std::wstring::npos);
            EXPECT_NE(harness.seen()[1].text.find(L"1/0"), std::wstring::npos);
        }
    }
    // Both modes outlive the test, so they are switched off again for the tests that run later.
    CQbFnc::setWarningMode(false);
    qbsetwarningmode(0);
}
