// Setting configurations up: the counts of a sample product's parameter
// classes, the order rules and their messages, reading by code, copies and
// resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "modal_ui_harness.h"

namespace {

using duvtest::Configuration;
using duvtest::ParamSpec;

constexpr short kEnglish = 1512;

class SampleConfiguration : public duvtest::SampleCatalogue {};

// The full code names values, but reading a product uses it only to find MOZ: the entries are
// still without values afterwards. They follow the product's own order, so the base block comes
// first and the accessory last.
TEST_F(SampleConfiguration, BaseFunctionalExtendedAndAccessoryParametersAreCountedInTheirBlocks)
{
    Configuration moz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &moz.c, "MOZ/A-160(R4)", kEnglish), 0);
    EXPECT_STREQ(moz.c.product.productid, "MOZ");
    // Normal and functional parameters share one count, since they form a single block.
    EXPECT_EQ(moz.c.nbase, 3) << "S, D and the functional J";
    EXPECT_EQ(moz.c.nextended, 2);
    EXPECT_EQ(moz.c.naccessory, 1);
    EXPECT_EQ(moz.c.nmagicad, 0);
    EXPECT_EQ(moz.c.naccvalues, 2);

    const struct {
        const char* name;
        uint8_t kind;
    } expected[] = {{"S", QFNC_KIND_SYMBOL},  {"D", QFNC_KIND_NUMBER},  {"J", QFNC_KIND_SYMBOL},
                    {"FD", QFNC_KIND_SYMBOL}, {"SL", QFNC_KIND_SYMBOL}, {"AC", QFNC_KIND_SYMBOL}};
    // A fatal check, because the loop below reads six entries by index.
    ASSERT_EQ(moz.c.params.count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(moz.c.params.entries[i].name, expected[i].name);
        EXPECT_EQ(moz.c.params.entries[i].kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(moz.c.params.entries[i].hasValue, 0) << "set up without values: " << expected[i].name;
    }

    Configuration kaz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &kaz.c, "KAZ", kEnglish), 0);
    EXPECT_EQ(kaz.c.nbase, 1);
    // ZA is one of the two extended parameters; being a system parameter gives it no count of its
    // own.
    EXPECT_EQ(kaz.c.nextended, 2) << "the system parameter ZA counts in its class";
    EXPECT_EQ(kaz.c.nmagicad, 1);
    EXPECT_EQ(kaz.c.naccessory, 0);
}

// The sample dampers: every parameter has a definition, so each sets up,
// without a message, with its parameters in their classes (NIQ's frame FR
// is an extension, varied apart from the code).
TEST_F(SampleConfiguration, TheSampleDampersSetUpWithTheirParameterClasses)
{
    const struct {
        const char* id;
        int base;
        int extended;
    } cases[] = {{"NIQ", 1, 1}, {"QEJ", 1, 0}, {"KAW", 2, 0}, {"QUM", 2, 1}};
    // An owner is passed so that a refusal would show its message, which the harness would then
    // record.
    duvtest::OwnerWindow owner;
    tavtest::ModalUiHarness harness({IDOK});
    for (const auto& k : cases) {
        Configuration c;
        ASSERT_EQ(qpcexe_read_product(owner.wnd, &c.c, k.id, kEnglish), 0) << k.id;
        EXPECT_EQ(c.c.nbase, k.base) << k.id;
        EXPECT_EQ(c.c.nextended, k.extended) << k.id;
        EXPECT_EQ(c.c.naccessory, 0) << k.id;
    }
    // One harness covers all four products, so this single check shows that none of them raised a
    // message.
    EXPECT_TRUE(harness.seen().empty());

    Configuration niq;
    ASSERT_EQ(qpcexe_read_product(nullptr, &niq.c, "NIQ", kEnglish), 0);
    // The base parameter takes index 0, so the only extended one, FR, is at index 1.
    ASSERT_EQ(niq.c.params.count, 2);
    EXPECT_STREQ(niq.c.params.entries[1].name, "FR");
    EXPECT_EQ(niq.c.params.entries[1].kind, QFNC_KIND_SYMBOL);
}

// MOZ is read first so that there is something to clear. The three codes have an unknown product
// ID, no ID before the separator and no text at all; each must empty the configuration rather than
// leave MOZ in it.
TEST_F(SampleConfiguration, ReadingACodeWithoutProductLeavesTheConfigurationEmpty)
{
    Configuration c;
    ASSERT_EQ(qpcexe_read_product(nullptr, &c.c, "MOZ", kEnglish), 0);
    for (const char* code : {"NOSUCH/A-100", "-100", ""}) {
        EXPECT_EQ(qpcexe_read_product(nullptr, &c.c, code, kEnglish), -1) << code;
        EXPECT_STREQ(c.c.product.productid, "") << code;
        EXPECT_EQ(c.c.params.count, 0) << code;
        EXPECT_EQ(c.c.nbase, 0) << code;
    }
}

// Parameters of the products of the order-rule cases.
ParamSpec normal(const char* name)
{
    return {name, QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100", L""}}};
}
// A parameter of any class with the values V0, V1 and so on. The defaults give a symbol with one
// value; the type and the number of values are passed only where a rule depends on them.
ParamSpec ofClass(const char* name, char parclass, char type = QPC_TYPE_SYMBOL, int values = 1)
{
    ParamSpec p{name, parclass, type, 0, {}};
    for (int v = 0; v < values; ++v)
        p.values.push_back({"", "V" + std::to_string(v), L""});
    return p;
}
// Makes n parameters of one class to run into its limit. The names go from QA to QZ and then start
// again, so 31 of them repeat QA to QE; repeated names still get entries of their own, as the 32
// parameters expected for that case show.
std::vector<ParamSpec> many(char parclass, int n)
{
    std::vector<ParamSpec> out;
    for (int i = 0; i < n; ++i)
        out.push_back(ofClass(("Q" + std::string(1, static_cast<char>('A' + i % 26)) ).c_str(), parclass));
    return out;
}
// Takes the first list by value and extends that copy, so the caller's list is not changed.
std::vector<ParamSpec> join(std::vector<ParamSpec> a, const std::vector<ParamSpec>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each refused product breaks its rule at its last parameter. The set therefore holds all
// parameters up to and including that one, while the class counts leave it out: D and 31 extended
// parameters give 32 entries, but 1 base and 30 extended.
TEST(ConfigurationOrderRules, EachBrokenRuleRefusesTheProductWithItsMessage)
{
    const ParamSpec accessory = ofClass("AC", QPC_CLASS_ACCESSORY);
    const ParamSpec extended = ofClass("FD", QPC_CLASS_EXTENDED);
    const ParamSpec magicad = ofClass("MD", QPC_CLASS_CADEXPORT);
    // The same class as FD above; only the name ZA makes it a system parameter, so the two
    // together test the rules that go by name.
    const ParamSpec system = ofClass("ZA", QPC_CLASS_EXTENDED);
    const struct Case {
        const char* what;
        std::vector<ParamSpec> params;
        const char* message;  // null: accepted
        // Includes the refused parameter, which enters the set before its order is checked: five
        // base parameters give 5 here and 4 in the base count.
        int nparams;          // parameters in the set afterwards
        int counts[5];        // base, extended, accessory, CAD export, accessory values
    } cases[] = {
        {"N, E, system E, M, A", {normal("D"), extended, system, magicad, accessory}, nullptr, 5, {1, 2, 1, 1, 1}},
        {"a second accessory", {normal("D"), accessory, accessory},
         "There must be only one accessory parameter", 3, {1, 0, 1, 0, 1}},
        {"E after A", {normal("D"), accessory, extended},
         "Extended parameters\r\nmust be before accessories", 3, {1, 0, 1, 0, 1}},
        {"system after A", {normal("D"), accessory, system}, "System parameters must be before accessories", 3,
         {1, 0, 1, 0, 1}},
        {"E after a system parameter", {normal("D"), system, extended},
         "System parameters must be the last before accessories", 3, {1, 1, 0, 0, 0}},
        {"E after M", {normal("D"), magicad, extended},
         "Magicad Export parameters must be after extended parameters", 3, {1, 0, 0, 1, 0}},
        {"31 extended", join({normal("D")}, many(QPC_CLASS_EXTENDED, 31)), "Too many extended parameters", 32,
         {1, 30, 0, 0, 0}},
        {"M after A", {normal("D"), accessory, magicad}, "Magicad Export parameters must be before accessories", 3,
         {1, 0, 1, 0, 1}},
        {"5 CAD export", join({normal("D")}, many(QPC_CLASS_CADEXPORT, 5)), "Too many Magicad parameters", 6,
         {1, 0, 0, 4, 0}},
        {"N after E", {normal("D"), extended, normal("L")},
         "Normal and functional parameters\r\nmust be before others", 3, {1, 1, 0, 0, 0}},
        {"F after A", {normal("D"), accessory, ofClass("J", QPC_CLASS_FUNCTIONAL)},
         "Normal and functional parameters\r\nmust be before others", 3, {1, 0, 1, 0, 1}},
        {"N after M", {normal("D"), magicad, normal("L")},
         "Normal and functional parameters\r\nmust be before others", 3, {1, 0, 0, 1, 0}},
        {"5 base", {normal("S"), normal("D"), normal("W"), normal("H"), normal("L")}, "Too many base parameters", 5,
         {4, 0, 0, 0, 0}},
        {"number accessory", {normal("D"), ofClass("AC", QPC_CLASS_ACCESSORY, QPC_TYPE_NUMBER)},
         "Accessory parameter must be symbol type", 2, {1, 0, 0, 0, 0}},
        {"51 accessories", {normal("D"), ofClass("AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 51)},
         "Too many accessory items", 2, {1, 0, 0, 0, 51}},
        {"no class", {normal("D"), ofClass("XX", 0, 0)}, "Unknown parameter type", 2, {1, 0, 0, 0, 0}},
    };
    // Kept for the whole loop, so each message can be checked against the same owner.
    duvtest::OwnerWindow owner;
    for (const Case& c : cases) {
        Configuration config;
        // A new harness for each case, so that the messages seen below belong to this product
        // alone.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(config.setUp("T", c.params, owner.wnd), c.message ? -1 : 0) << c.what;
        EXPECT_EQ(config.c.params.count, c.nparams) << c.what;
        const int counts[] = {config.c.nbase, config.c.nextended, config.c.naccessory, config.c.nmagicad,
                              config.c.naccvalues};
        // Compared as vectors because two arrays would be compared by address; a failure also
        // prints all five counts at once.
        EXPECT_EQ(std::vector<int>(counts, counts + 5), std::vector<int>(c.counts, c.counts + 5)) << c.what;
        // An accepted product must stay silent, and there is no message to look at below.
        if (!c.message) {
            EXPECT_TRUE(harness.seen().empty()) << c.what;
            continue;
        }
        // Exactly one message, since the set-up stops at the first broken rule. The check is fatal
        // because the next lines read the first message.
        ASSERT_EQ(harness.seen().size(), 1u) << c.what;
        EXPECT_EQ(harness.seen()[0].text, duvtest::wide(c.message)) << c.what;
        EXPECT_EQ(harness.seen()[0].owner, owner.wnd) << c.what;
    }
}

// The second accessory breaks a rule as in the table above, but without an owner the refusal is
// told by the return value alone.
TEST(ConfigurationOrderRules, WithoutOwnerARefusalShowsNothing)
{
    Configuration config;
    tavtest::ModalUiHarness harness;
    ParamSpec accessory = ofClass("AC", QPC_CLASS_ACCESSORY);
    EXPECT_EQ(config.setUp("T", {normal("D"), accessory, accessory}), -1);
    EXPECT_TRUE(harness.seen().empty());
}

class OwnConfiguration : public duvtest::OwnCatalogue {};

// The catalogue defines D but not QQ. The read itself succeeds, and it is the set-up that refuses
// QQ, through the branch for a class it does not know.
TEST_F(OwnConfiguration, AParameterWithoutDefinitionIsRefusedWhenItIsRead)
{
    ASSERT_TRUE(open(R"([P D]
1503 = "-NN"
[C T1]
1512 = "Test product"
2601 = {"D", "-", ""}, {"QQ", "", ""}
2501 = ":100"
2502 = ":X"
)"));
    duvtest::OwnerWindow owner;
    tavtest::ModalUiHarness harness({IDOK});
    Configuration c;
    EXPECT_EQ(qpcexe_read_product(owner.wnd, &c.c, "T1-100", kEnglish), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Unknown parameter type");
    // A refusal by the set-up keeps the product, whereas a code without a product empties the
    // configuration.
    EXPECT_STREQ(c.c.product.productid, "T1") << "the product stays, set up as far as it went";
    // D, which passed, and QQ, which was added before it was refused.
    EXPECT_EQ(c.c.params.count, 2);
}

// The source gets a value, a code text, a selection and a list entry, so that each kind of content
// is seen to arrive in the copy and later to go with the reset.
TEST(ConfigurationRecord, CopiesAreDeepAndResetReturnsToAnEmptyConfiguration)
{
    Configuration source;
    ASSERT_EQ(source.setUp("T", {normal("D"), ofClass("FD", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 2)}), 0);
    source.set("D", "125");
    std::snprintf(source.c.basecode, sizeof source.c.basecode, "T-125");
    source.c.ss[0].selected = 0;
    const qpcexe_ssentrytype entry = {0, L"125"};
    gwarray_append(&source.c.ss[0].entries, &entry);

    Configuration copy;
    ASSERT_EQ(qpcexe_copyfrom(&copy.c, &source.c), 0);
    EXPECT_EQ(copy.value("D"), "125");
    EXPECT_STREQ(copy.c.basecode, "T-125");
    EXPECT_EQ(copy.entries("D"), std::vector<std::wstring>{L"125"});
    // Equal contents would also be found if both used one block; the different addresses prove
    // that the lists and the product's parameters were copied.
    EXPECT_NE(copy.c.ss[0].entries.items, source.c.ss[0].entries.items);
    EXPECT_NE(copy.c.product.params.items, source.c.product.params.items);
    // Changing the copy and then reading the source shows the same for the parameter values.
    copy.set("D", "160");
    EXPECT_EQ(source.value("D"), "125") << "the copy has its own parameter set";

    qpcexe_reset(&copy.c);
    EXPECT_STREQ(copy.c.product.productid, "");
    EXPECT_EQ(copy.c.params.count, 0);
    // Counts are not negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(copy.c.nbase + copy.c.nextended, 0);
    EXPECT_STREQ(copy.c.basecode, "");
    EXPECT_EQ(copy.c.ss[0].entries.count, 0);
    // The selection was 0, the first row; -1 stands for no row, so a reset must not simply zero
    // this field.
    EXPECT_EQ(copy.c.ss[0].selected, -1);
    EXPECT_EQ(copy.setUp("T", {normal("D")}), 0) << "a reset configuration takes a product again";
}

} // namespace
