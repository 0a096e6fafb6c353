// Linked products: link rules and what they report, sub-products that
// follow their main product, the fitted duct size, and the plenums and
// controls a product may have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "links/qpcexe_linkrule.h"
#include "links/qpcexe_subproduct.h"
#include "links/qpcp_plenums.h"
#include "modal_ui_harness.h"
#include "selection/qpcexe_fill.h"

namespace {

using duvtest::Configuration;
using duvtest::ParamSpec;

constexpr short kEnglish = 1512;

int rebuild(Configuration& c)
{
    return qpcexe_fill_dlg(nullptr, -1, 0, 0, &c.c, 0);
}

// Sets name=value pairs joined by "," and rebuilds the lists.
void setValues(Configuration& c, const std::string& pairs)
{
    size_t start = 0;
    while (start < pairs.size()) {
        size_t end = pairs.find(',', start);
        // The last pair has no comma after it, so it runs to the end of the text; start then moves
        // past the end and the loop stops.
        if (end == std::string::npos)
            end = pairs.size();
        const std::string pair = pairs.substr(start, end - start);
        const size_t equals = pair.find('=');
        c.set(pair.substr(0, equals).c_str(), pair.substr(equals + 1));
        start = end + 1;
    }
    // One rebuild after all pairs lets values that depend on each other be judged together: in
    // "D=160,T=A" the value A is offered only because D is 160.
    rebuild(c);
}

// A main product and a sub-product made in memory.
void setUpMain(Configuration& main)
{
    // SZ is a symbol whose text is a number, so that "D=SZ" can succeed, while "D=S" must fail
    // because the symbol A holds no number.
    ASSERT_EQ(main.setUp("MAIN", {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125,160,200", L""}}},
                                  {"S", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '/', {{"", "A", L""}, {"", "B", L""}}},
                                  {"SZ", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "125", L""}}}}),
              0);
    // With 160 here, the rule "D=D" changes a sub-product that starts at 100 and leaves one at 160
    // alone.
    setValues(main, "D=160");
}

void setUpSub(Configuration& sub)
{
    // T offers A only from D 160 upward, so lowering D forces a change the rule did not ask for.
    // MAIN is in the list so that the source ID has a value to be accepted. L runs from 100 to
    // 1000 in hundreds, so 300 is accepted and 350 is not.
    ASSERT_EQ(sub.setUp("SUB", {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125,160,200", L""}}},
                                {"T", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0,
                                 {{"", "N", L""}, {"", "W", L""}, {"D>=160", "A", L""}, {"", "MAIN", L""}}},
                                {"L", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "RANGE(100,1000,100)", L""}}}}),
              0);
}

TEST(LinkRules, EachSourceAndWhatTheRuleReports)
{
    // Some cases need tracing. "T=_" clears T, the rebuild fills in N again, and that differs from
    // the empty linked value, so T counts as not accepted. In "L=500,T="W"," both values change
    // but only L, the first in rule order, is named, and the trailing comma adds no item. "D=100"
    // on a sub-product with T=A makes the rebuild replace A by N, which mode 0 reports and mode 1
    // accepts.
    const struct Case {
        const char* rule;
        int mode;
        const char* before;  // sub-product values before the rule
        int result;
        const char* name;
        const char* after;   // values of D, T and L afterwards
    } cases[] = {
        {"D=D", 0, "D=100", QPC_LINK_CHANGED, "D", "160 N 100"},
        {"D=D", 0, "D=160", QPC_LINK_OK, "", "160 N 100"},
        {"D=200", 0, "D=100", QPC_LINK_CHANGED, "D", "200 N 100"},
        {"L=300a", 0, "D=100", QPC_LINK_CHANGED, "L", "100 N 300"},
        {"L=350", 0, "D=100", QPC_LINK_NOT_ACCEPTED, "L", "100 N 100"},
        {"T=\"W\"", 0, "D=100", QPC_LINK_CHANGED, "T", "100 W 100"},
        {"T=\"W\"", 1, "D=100", QPC_LINK_OK, "", "100 W 100"},
        {" T = S ", 0, "D=160", QPC_LINK_CHANGED, "T", "160 A 100"},
        {"T=id", 0, "D=100", QPC_LINK_CHANGED, "T", "100 MAIN 100"},
        {"T=_", 0, "D=100,T=W", QPC_LINK_NOT_ACCEPTED, "T", "100 N 100"},
        {"D=SZ", 0, "D=100", QPC_LINK_CHANGED, "D", "125 N 100"},
        {"L=500,T=\"W\",", 0, "D=100", QPC_LINK_CHANGED, "L", "100 W 500"},
        {"D=100", 0, "D=160,T=A", QPC_LINK_OTHER_CHANGED, "T", "100 N 100"},
        {"D=100", 1, "D=160,T=A", QPC_LINK_OK, "", "100 N 100"},
        {"", 0, "D=100", QPC_LINK_OK, "", "100 N 100"},
        {"X=D", 0, "D=100", QPC_LINK_UNKNOWN, "X", "100 N 100"},
        {"D=Q", 0, "D=100", QPC_LINK_UNKNOWN, "Q", "100 N 100"},
        {"D=S", 0, "D=100", QPC_LINK_UNKNOWN, "S", "100 N 100"},
        {"T=\"\"", 0, "D=100", QPC_LINK_INVALID, "\"\"", "100 N 100"},
        {"T=\"W", 0, "D=100", QPC_LINK_INVALID, "\"W", "100 N 100"},
        {"D=125,T", 0, "D=100", QPC_LINK_INVALID, "T", "125 N 100"},
    };
    for (const Case& k : cases) {
        // Both configurations are built anew for each rule, because a rule changes the sub-product
        // and the next case would start from its values.
        Configuration main;
        Configuration sub;
        setUpMain(main);
        setUpSub(sub);
        setValues(sub, k.before);
        // The old text shows that name is emptied when there is nothing to report, as the cases
        // with an empty name expect.
        char name[QPC_LINK_TEXT_SIZE] = "stale";
        EXPECT_EQ(qpcexe_update_linked_codes(nullptr, &main.c, &sub.c, k.rule, k.mode, name), k.result)
            << k.rule << " mode " << k.mode;
        EXPECT_STREQ(name, k.name) << k.rule;
        // Checks the values after errors too: a refused first item leaves the sub-product
        // unchanged, while "D=125,T" keeps the 125 set before the refusal.
        EXPECT_EQ(sub.value("D") + " " + sub.value("T") + " " + sub.value("L"), k.after) << k.rule;
    }
}

TEST(LinkRules, ErrorsAreShownOnlyToAnOwner)
{
    // One rule for each of the four messages an item can be refused with. Each fails on its first
    // item, so the sub-product stays unchanged and the same rule can run twice.
    const struct Case {
        const char* rule;
        const wchar_t* message;
    } cases[] = {
        {"X=D", L"Unknown linked parameter: SUB X"},
        {"D=Q", L"Unknown link parameter: SUB Q"},
        {"D", L"Invalid link parameter:\r\nSUB D"},
        {"T=\"W", L"Invalid link parameter value: SUB \"W"},
    };
    duvtest::OwnerWindow owner;
    for (const Case& k : cases) {
        Configuration main;
        Configuration sub;
        setUpMain(main);
        setUpSub(sub);
        // Made inside the loop so that seen() holds only the messages of this rule.
        tavtest::ModalUiHarness harness({IDOK});
        // The run without an owner comes first, while an empty seen() can still prove that nothing
        // was shown.
        EXPECT_LT(qpcexe_update_linked_codes(nullptr, &main.c, &sub.c, k.rule, 0, nullptr), 0) << k.rule;
        EXPECT_TRUE(harness.seen().empty()) << k.rule;
        EXPECT_LT(qpcexe_update_linked_codes(owner.wnd, &main.c, &sub.c, k.rule, 0, nullptr), 0) << k.rule;
        ASSERT_EQ(harness.seen().size(), 1u) << k.rule;
        EXPECT_EQ(harness.seen()[0].text, k.message);
    }
}

TEST(LinkRules, AParameterLeftWithoutValueIsReported)
{
    Configuration main;
    setUpMain(main);
    Configuration sub;
    // K has a single value, tied to D from 160 upward, so D=100 leaves it with nothing to choose.
    ASSERT_EQ(sub.setUp("SUB", {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,160", L""}}},
                                {"K", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"D>=160", "X", L""}}}}),
              0);
    // Starts from a state in which K has its value X, so the loss comes from the rule and not from
    // the set-up.
    setValues(sub, "D=160");
    duvtest::OwnerWindow owner;
    tavtest::ModalUiHarness harness({IDOK});
    char name[QPC_LINK_TEXT_SIZE];
    // K is the second parameter, index 1, so this also checks the step from the rebuild's negative
    // result back to the parameter's name.
    EXPECT_EQ(qpcexe_update_linked_codes(owner.wnd, &main.c, &sub.c, "D=100", 0, name), QPC_LINK_NO_VALUE);
    EXPECT_STREQ(name, "K");
    // The owner is handed to the rebuild as well as to the report, yet the user must see just one
    // message.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Subproduct parameter without value (SUB K)");
}

class SampleLinks : public duvtest::SampleCatalogue {
protected:
    // Reads a product, applies the code as preselection and builds its lists.
    void configure(Configuration& c, const char* code)
    {
        // The order matters: the preselection works on the product read here, and the rebuild then
        // makes the values and codes that the tests look at. A failed ASSERT ends only this
        // helper, not the test that called it.
        ASSERT_EQ(qpcexe_read_product(nullptr, &c.c, code, kEnglish), 0) << code;
        ASSERT_EQ(qpcexe_preselected(&c.c, code, "", "", "", ""), 0);
        ASSERT_EQ(rebuild(c), 0) << code;
    }
};

TEST_F(SampleLinks, APlenumTakesTheSizesOfItsDiffuser)
{
    Configuration mij, nuk;
    configure(mij, "MIJ/S-125-600(R4)");
    configure(nuk, "NUK");
    // The plenum starts with 100 and 300 against the diffuser's 125 and 600, so the rule has two
    // sizes to change; R4 agrees already.
    EXPECT_STREQ(nuk.c.basecode, "NUK-100-300(R4)");
    char name[QPC_LINK_TEXT_SIZE];
    // Both D and W change, but the result names only the first in rule order.
    EXPECT_EQ(qpcexe_update_subproduct(nullptr, &mij.c, &nuk.c, name), QPC_LINK_CHANGED);
    EXPECT_STREQ(name, "D");
    EXPECT_EQ(nuk.value("D"), "125");
    EXPECT_EQ(nuk.value("W"), "600");
    EXPECT_STREQ(nuk.c.basecode, "NUK-125-600(R4)");
    // Mode 0 compares with the values just before this run, which the first run has already
    // brought into line.
    EXPECT_EQ(qpcexe_update_subproduct(nullptr, &mij.c, &nuk.c, name), QPC_LINK_OK) << "nothing left to change";

    int indexes[QPC_MAX_LINKED_PARAMS] = {};
    // The rule sets three parameters although only two of them changed: the indexes depend on the
    // rule's names, not on the values.
    ASSERT_EQ(qpcexe_get_linked_param_indexes(nullptr, &mij.c, &nuk.c, indexes), 3);
    EXPECT_EQ(std::vector<int>(indexes, indexes + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(qpcexe_update_subproduct_duct(nullptr, &mij.c, &nuk.c, 1), -1) << "the rule sets D itself";
}

TEST_F(SampleLinks, ACheckLeavesTheSubProductAsItWas)
{
    Configuration moz, kaz;
    configure(moz, "MOZ/A-200");
    configure(kaz, "KAZ-160");
    // The codes are kept so that the check below covers the whole configuration and not only T.
    const std::string codes = kaz.codes();
    char name[QPC_LINK_TEXT_SIZE];
    // The check reports the change an update would make, while T must still be N afterwards.
    EXPECT_EQ(qpcexe_check_subproduct(nullptr, &moz.c, &kaz.c, name), QPC_LINK_CHANGED);
    EXPECT_STREQ(name, "T");
    EXPECT_EQ(kaz.value("T"), "N");
    EXPECT_EQ(kaz.codes(), codes);

    EXPECT_EQ(qpcexe_update_subproduct(nullptr, &moz.c, &kaz.c, name), QPC_LINK_CHANGED);
    EXPECT_EQ(kaz.value("T"), "W") << "the rule T=\"W\" sets the symbol";
    EXPECT_STREQ(kaz.c.ext1, "T=W,ZA=201");
    int indexes[QPC_MAX_LINKED_PARAMS] = {};
    ASSERT_EQ(qpcexe_get_linked_param_indexes(nullptr, &moz.c, &kaz.c, indexes), 1);
    // T is the second parameter of KAZ, hence index 1; the rule has no other item that names a
    // parameter of it.
    EXPECT_EQ(indexes[0], 1);

    Configuration unbuilt;
    // Only read, with no preselection and no rebuild, so the product ID has to come from the
    // product record.
    ASSERT_EQ(qpcexe_read_product(nullptr, &unbuilt.c, "KAZ", kEnglish), 0);
    EXPECT_EQ(qpcexe_get_linked_param_indexes(nullptr, &moz.c, &unbuilt.c, indexes), 1)
        << "a sub-product whose code is not built yet is known by its product";

    Configuration naq;
    configure(naq, "NAQ");
    // NAQ is not among the available links of MOZ, and the update, the check and the index query
    // must all say so in the same way.
    EXPECT_EQ(qpcexe_update_subproduct(nullptr, &moz.c, &naq.c, name), QPC_LINK_NONE);
    EXPECT_EQ(qpcexe_check_subproduct(nullptr, &moz.c, &naq.c, name), QPC_LINK_NONE);
    EXPECT_EQ(qpcexe_get_linked_param_indexes(nullptr, &moz.c, &naq.c, indexes), QPC_LINK_NONE);
}

TEST_F(SampleLinks, TheDuctSizeOfThePlenumFitsBelowTheDiffusers)
{
    Configuration moz, kaz;
    // The link rule of KAZ sets only T, so its duct size is free to be fitted.
    configure(moz, "MOZ/A-200");
    configure(kaz, "KAZ");
    // The cases run in order on the same KAZ, so a failure keeps the size of the case before: 100
    // without the fallback leaves the 125 fitted for 160. The search starts one below the main
    // size, so 126 still finds 125, but 125.5 searches from 124.5 and finds 100.
    const struct Case {
        const char* main;
        int fallback;
        int result;
        const char* after;
    } cases[] = {
        {"200", 0, 0, "160"}, {"250", 0, 0, "200"}, {"160", 0, 0, "125"}, {"100", 0, -1, "125"},
        {"100", 1, 0, "100"}, {"126", 0, 0, "125"}, {"125.5", 0, 0, "100"}, {"90", 1, -1, "100"},
    };
    for (const Case& k : cases) {
        // Set without a rebuild, so that sizes such as 125.5 and 90 reach the function as written.
        moz.set("D", k.main);
        EXPECT_EQ(qpcexe_update_subproduct_duct(nullptr, &moz.c, &kaz.c, k.fallback), k.result) << k.main;
        EXPECT_EQ(kaz.value("D"), k.after) << k.main;
    }
    // The fallback flag is on here and in the next check, which shows that it does not help when
    // the main product gives no size.
    moz.set("D", "");
    EXPECT_EQ(qpcexe_update_subproduct_duct(nullptr, &moz.c, &kaz.c, 1), -1) << "no size to fit to";
    Configuration veq;
    configure(veq, "VEQ");
    EXPECT_EQ(qpcexe_update_subproduct_duct(nullptr, &veq.c, &kaz.c, 1), -1) << "a main product without D";
}

TEST_F(SampleLinks, AvailableLinksFollowTheirConditions)
{
    Configuration moz;
    configure(moz, "MOZ/A-200");
    gwarray links;
    duv_subproductsref_init(&links);
    // Captures the list by reference, so each call reads what the latest query left in it.
    auto ids = [&links]() {
        std::vector<std::string> out;
        for (int32_t k = 0; k < links.count; ++k)
            out.push_back(static_cast<const qpcplinktype*>(links.items)[k].productid);
        return out;
    };
    EXPECT_EQ(qpcexe_get_available_subproducts(nullptr, &moz.c, &links), 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{"KAZ", "KOV"}));
    // The condition is evaluated over the current values, so QEJ becomes available without a
    // rebuild.
    moz.set("S", "B");
    // Three and not five links: the query empties the list before filling it, so the two from the
    // first call do not stay.
    EXPECT_EQ(qpcexe_get_available_subproducts(nullptr, &moz.c, &links), 3);
    EXPECT_EQ(ids(), (std::vector<std::string>{"KAZ", "KOV", "QEJ"}));
    gwarray_release(&links);
}

TEST_F(SampleLinks, PlenumsControlsAndSystemsAmongTheLinkedProducts)
{
    // The type need not belong to a listed product: for MOZ the last linked product read is a
    // damper, which is not among the IDs. JEN has no linked product that can be read, so type
    // keeps its starting value of -1.
    const struct Case {
        const char* id;
        std::vector<std::string> ids;
        short type;
    } cases[] = {
        {"MOZ", {"KAZ", "KOV"}, QPC_TYPE_DAMPER},
        {"WIZ", {"KOV"}, QPC_TYPE_CONTROL},
        {"JEN", {}, -1},
    };
    for (const Case& k : cases) {
        duvtest::ProductRecord p;
        ASSERT_EQ(qpcp_read(k.id, &p.p, kEnglish), 0);
        gwszarray names;
        gwptrarray_init(&names);
        // An entry put in beforehand shows that the call empties the array, even for JEN, where it
        // adds nothing.
        gwszarray_append(&names, "stale");
        short type = -1;
        EXPECT_EQ(qpcp_get_possible_plenums_and_controls(nullptr, &p.p, &names, &type),
                  static_cast<int>(k.ids.size()))
            << k.id;
        std::vector<std::string> got;
        for (int32_t i = 0; i < names.count; ++i) {
            char text[32];
            gwszarray_get(&names, i, text, sizeof text);
            got.push_back(text);
        }
        EXPECT_EQ(got, k.ids) << k.id;
        EXPECT_EQ(type, k.type) << "the type of the last linked product read: " << k.id;
        gwszarray_release(&names);
    }
}

} // namespace
