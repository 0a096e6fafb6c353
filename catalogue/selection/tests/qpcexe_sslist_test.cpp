// Selection lists built without a dialog: ranges with their display grid,
// lists of numbers, single formulas, symbols under conditions, failures,
// the check of changed values and the snapping of a number to a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "selection/qpcexe_fill.h"
#include "selection/qpcexe_ss.h"

namespace {

using duvtest::Configuration;
using duvtest::ParamSpec;
using Texts = std::vector<std::wstring>;

// Builds selection lists without any window and checks their entries, the selected one, the value
// left in the parameter and the result codes. The configurations come from definitions written in
// the tests or from sample products. Order matters: values are set first, then a rebuild brings
// the lists and the values into line, and a later rebuild starts from what the earlier one left.
// The last test works on lists made by hand and checks how a number is snapped to them.
constexpr short kEnglish = 1512;

// A number parameter with a single value that has no condition and no description. The text is the
// whole definition: a range, a list of numbers, a formula or "_" for no value.
ParamSpec number(const char* name, const std::string& text, char parclass = QPC_CLASS_NORMAL)
{
    return {name, parclass, QPC_TYPE_NUMBER, '-', {{"", text, L""}}};
}

// Passes no window and -1 as first base id, which builds the base and extended lists without
// showing them. The result is 0, or -(index + 1) of a parameter whose list failed.
int rebuild(Configuration& c)
{
    return qpcexe_fill_dlg(nullptr, -1, 0, 0, &c.c, 0);
}

// The end is included when a step lands on it: steps(100, 400, 50) gives seven texts. The step
// must be positive or the loop does not end.
Texts steps(int from, int to, int step)
{
    Texts out;
    for (int v = from; v <= to; v += step)
        out.push_back(std::to_wstring(v));
    return out;
}

TEST(SelectionLists, ARangeOffersItsStepsAndKeepsAValueOnItsDisplayGrid)
{
    const Texts hundredToFourHundred = steps(100, 400, 50);
    // The optional fourth number of RANGE is the display grid; without it the step is the grid. So
    // 230 is kept with a grid of 10 and offered between 200 and 250, but with steps of 50 alone it
    // gives way to the default, 100.
    const struct Case {
        const char* range;
        const char* current;  // "" none
        Texts entries;
        const wchar_t* selected;
        // A value close enough to the grid is replaced by the grid value: 229.97 becomes 230,
        // while 250.3 is too far from 250 and falls back to 100. 420 is kept as the end of its
        // range although the steps from 100 stop at 400.
        const char* after;
    } cases[] = {
        {"RANGE(100,400,50)", "250", hundredToFourHundred, L"250", "250"},
        {"RANGE(100,400,50,10)", "230", {L"100", L"150", L"200", L"230", L"250", L"300", L"350", L"400"}, L"230",
         "230"},
        {"RANGE(100,400,50)", "233", hundredToFourHundred, L"100", "100"},
        {"RANGE(100,400,50)", "230", hundredToFourHundred, L"100", "100"},
        {"RANGE(100,400,50,10)", "229.97", {L"100", L"150", L"200", L"230", L"250", L"300", L"350", L"400"},
         L"230", "230"},
        {"RANGE(100,400,50,10)", "250.3", hundredToFourHundred, L"100", "100"},
        {"RANGE(100,400,50)", "", hundredToFourHundred, L"100", "100"},
        {"RANGE(100,400,50,10)", "500", hundredToFourHundred, L"100", "100"},
        {"range(100, 400, 50, 10)", "90", hundredToFourHundred, L"100", "100"},
        {"RANGE(100,420,50,10)", "420", {L"100", L"150", L"200", L"250", L"300", L"350", L"400", L"420"}, L"420",
         "420"},
        {"RANGE(100,400,300)", "", {L"100", L"400"}, L"100", "100"},
        {"RANGE(100,100,50)", "", {L"100"}, L"100", "100"},
        {"RANGE(W,W*4,W)", "", steps(100, 400, 100), L"100", "100"},
    };
    for (const Case& k : cases) {
        Configuration c;
        // W stands before H and takes its value in the same rebuild, so RANGE(W,W*4,W) is worked
        // out with W = 100 as 100 to 400 in steps of 100.
        ASSERT_EQ(c.setUp("T", {number("W", "100"), number("H", k.range)}), 0);
        c.set("H", k.current);
        ASSERT_EQ(rebuild(c), 0) << k.range << " " << k.current;
        EXPECT_EQ(c.list("H").kind, QPC_SS_RANGE) << k.range;
        EXPECT_EQ(c.entries("H"), k.entries) << k.range << " " << k.current;
        EXPECT_EQ(c.selected("H"), k.selected) << k.range << " " << k.current;
        EXPECT_EQ(c.value("H"), k.after) << k.range << " " << k.current;
    }
}

TEST(SelectionLists, NumberListsSingleValuesAndFormulas)
{
    const struct Case {
        const char* text;
        const char* current;
        // A definition that offers nothing but no value, "_" or an empty text, has the kind
        // QPC_SS_NONE yet still shows one entry, the dash.
        int kind;
        Texts entries;
        // A parameter without a value selects the dash wherever the list offers it, as in
        // "100,_,200". A value the list lacks, such as 150, goes to the first entry instead, which
        // is the dash only in "_,100".
        const wchar_t* selected;
        // Entries show rounded numbers while the value keeps its precision: 200.05 selects 200 and
        // stays 200.05, and W*2+0.4 with W = 50 shows 100 but stores 100.4.
        const char* after;
    } cases[] = {
        {"100,_,200", "", QPC_SS_NUMBERS, {L"100", L"-", L"200"}, L"-", "<none>"},
        {"100,_,200", "200.05", QPC_SS_NUMBERS, {L"100", L"-", L"200"}, L"200", "200.05"},
        {"100,_,200", "150", QPC_SS_NUMBERS, {L"100", L"-", L"200"}, L"100", "100"},
        {"_,100", "150", QPC_SS_NUMBERS, {L"-", L"100"}, L"-", "<none>"},
        {"12.5, 25", "", QPC_SS_NUMBERS, {L"12.5", L"25"}, L"12.5", "12.5"},
        {"125", "160", QPC_SS_NUMBERS, {L"125"}, L"125", "125"},
        {"W*2+0.4", "", QPC_SS_NUMBERS, {L"100"}, L"100", "100.4"},
        {"_", "160", QPC_SS_NONE, {L"-"}, L"-", "<none>"},
        {"", "160", QPC_SS_NONE, {L"-"}, L"-", "<none>"},
    };
    for (const Case& k : cases) {
        Configuration c;
        ASSERT_EQ(c.setUp("T", {number("W", "50"), number("H", k.text)}), 0);
        c.set("H", k.current);
        ASSERT_EQ(rebuild(c), 0) << k.text;
        EXPECT_EQ(c.list("H").kind, k.kind) << k.text;
        EXPECT_EQ(c.entries("H"), k.entries) << k.text << " " << k.current;
        EXPECT_EQ(c.selected("H"), k.selected) << k.text << " " << k.current;
        EXPECT_EQ(c.value("H"), k.after) << k.text << " " << k.current;
    }
}

TEST(SelectionLists, ADefinitionThatCannotBeOfferedFailsTheList)
{
    const struct Case {
        std::vector<duvtest::ValueSpec> values;
        // Malformed texts and a definition with no true condition clear the value. A well-formed
        // range with impossible numbers, or a formula that cannot be worked out, leaves 160 in
        // place.
        const char* after;  // the value after the failed build, set at 160 before
    } cases[] = {
        {{{"", "100,Q", L""}}, "<none>"},
        {{{"", "RANGE(100,400", L""}}, "<none>"},
        {{{"", "RANGE(400,100,50)", L""}}, "160"},
        {{{"", "RANGE(100,400,0.5)", L""}}, "160"},
        {{{"", "RANGE(100,400,50,0)", L""}}, "160"},
        {{{"", "RANGE(100,NOSUCH,50)", L""}}, "160"},
        {{{"", "NOSUCH*2", L""}}, "160"},
        {{{"W>100", "125", L""}, {"W>200", "160", L""}}, "<none>"},
    };
    for (const Case& k : cases) {
        Configuration c;
        // H is parameter 1 between two sound ones, so the result names it and L shows that
        // building goes on. W = 50 makes both conditions of the last case false.
        ASSERT_EQ(c.setUp("T", {number("W", "50"), {"H", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', k.values},
                                number("L", "RANGE(600,1200,300)", QPC_CLASS_EXTENDED)}),
                  0);
        c.set("H", "160");
        EXPECT_EQ(rebuild(c), -2) << "-(index + 1) of H: " << k.values[0].text;
        EXPECT_EQ(c.c.basevalid, 0) << k.values[0].text;
        // Each group has its own flag, so a failed base list does not invalidate the extended
        // ones.
        EXPECT_EQ(c.c.extendedvalid, 1) << k.values[0].text;
        EXPECT_EQ(c.value("H"), k.after) << k.values[0].text;
        EXPECT_EQ(c.value("L"), "600") << "the lists after a failure are still built";
        EXPECT_STREQ(c.c.basecode, "") << "no base code without valid base lists";
    }
}

TEST(SelectionLists, SymbolsWithConditionsAndTheEntryOfNoValue)
{
    Configuration c;
    // W has no value yet and takes the first of its list, 300. That makes W<600 true and the
    // conditions of B and TC false.
    ASSERT_EQ(c.setUp("T", {number("W", "300,600"),
                            {"S", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '/',
                             {{"", "A", L"Narrow slots"}, {"W>=600", "B", L""}, {"W<600", "C", L"Closed"}}},
                            {"DT", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0,
                             {{"", "_", L"No damper"}, {"", "X", L"Damper"}}},
                            {"TC", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"W>1000", "C", L""}}}}),
              0);
    c.set("S", "c");
    EXPECT_EQ(rebuild(c), -4) << "TC has no value to offer";
    EXPECT_EQ(c.list("S").kind, QPC_SS_SYMBOLS);
    EXPECT_EQ(c.entries("S"), (Texts{L"Narrow slots", L"Closed"}));
    EXPECT_EQ(c.selected("S"), L"Closed") << "values compared without case";
    EXPECT_EQ(c.value("S"), "c");
    EXPECT_EQ(c.entries("DT"), (Texts{L"No damper", L"Damper"}));
    EXPECT_EQ(c.selected("DT"), L"No damper");
    EXPECT_EQ(c.value("DT"), "<none>") << "a list that begins with no value defaults to none";
    EXPECT_EQ(c.value("TC"), "<none>");
    EXPECT_EQ(c.c.extendedvalid, 0);

    c.set("W", "600");
    c.set("DT", "X");
    // The result is not checked here, since TC still has nothing to offer with W at 600.
    rebuild(c);
    EXPECT_EQ(c.entries("S"), (Texts{L"Narrow slots", L"B"})) << "a value without description shows its code";
    EXPECT_EQ(c.value("S"), "A") << "C is gone: the first remaining value";
    EXPECT_EQ(c.selected("DT"), L"Damper");
}

class SampleLists : public duvtest::SampleCatalogue {};

TEST_F(SampleLists, AValueWhoseConditionTurnsFalseFallsBackToTheFirst)
{
    Configuration moz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &moz.c, "MOZ", kEnglish), 0);
    ASSERT_EQ(rebuild(moz), 0);
    EXPECT_EQ(moz.entries("J"), Texts{L"Four-way"});
    EXPECT_EQ(moz.entries("SL"), (Texts{L"No silencer", L"Silencer 600 mm"}));
    // D and J are set together before one rebuild: the condition of R2 is judged with D already at
    // 200, so R2 is kept.
    moz.set("D", "200");
    moz.set("J", "R2");
    ASSERT_EQ(rebuild(moz), 0);
    EXPECT_EQ(moz.entries("J"), (Texts{L"Four-way", L"Two-way"}));
    EXPECT_EQ(moz.selected("J"), L"Two-way");
    EXPECT_STREQ(moz.c.basecode, "MOZ/A-200(R2)");
    moz.set("D", "160");
    ASSERT_EQ(rebuild(moz), 0);
    EXPECT_EQ(moz.value("J"), "R4");
    EXPECT_STREQ(moz.c.basecode, "MOZ/A-160(R4)");
}

TEST_F(SampleLists, ASystemParameterFollowsTheValuesItIsComputedFrom)
{
    Configuration kaz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &kaz.c, "KAZ", kEnglish), 0);
    ASSERT_EQ(rebuild(kaz), 0);
    EXPECT_EQ(kaz.value("D"), "100");
    EXPECT_EQ(kaz.entries("ZA"), Texts{L"79"}) << "3.1416 x 100 x 100 / 400";
    kaz.set("D", "200");
    ASSERT_EQ(rebuild(kaz), 0);
    // 3.1416 x 200 x 200 / 400 = 314.16 is stored unrounded; only the code carries 314.
    EXPECT_EQ(kaz.value("ZA"), "314.16");
    EXPECT_STREQ(kaz.c.ext1, "T=N,ZA=314");
}

TEST_F(SampleLists, AComputedValueReadBackFromItsCodeIsNoChange)
{
    // ZA is 3.1416 x D x D / 400; the code writes it rounded.
    const struct Case {
        const char* base;
        const char* ext;
        // 0 when nothing changed, else the index of the changed parameter plus 1; ZA is parameter
        // 2, hence 3. For D 125 the computed value is 122.72, so 123 from the code counts as
        // equal, but 201 or a missing ZA does not.
        int result;
    } cases[] = {
        {"KAZ-125", "T=W,ZA=123", 0},
        {"KAZ-160", "T=N,ZA=201", 0},
        {"KAZ-200", "T=W,ZA=314", 0},
        {"KAZ-125", "T=W,ZA=201", 3},
        {"KAZ-125", "T=W", 3},
    };
    for (const Case& k : cases) {
        Configuration kaz;
        ASSERT_EQ(qpcexe_read_product(nullptr, &kaz.c, "KAZ", kEnglish), 0);
        ASSERT_EQ(qpcexe_preselected(&kaz.c, k.base, k.ext, "", "", ""), 0);
        EXPECT_EQ(qpcexe_check_active_params(nullptr, &kaz.c, 0), k.result) << k.base << " " << k.ext;
        // The first check has left the computed value in place, so a second one finds nothing to
        // change.
        EXPECT_EQ(qpcexe_check_active_params(nullptr, &kaz.c, 0), 0) << k.base << " " << k.ext;
    }
}

TEST_F(SampleLists, TheCheckReportsTheFirstValueTheRebuildChanged)
{
    Configuration moz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &moz.c, "MOZ", kEnglish), 0);
    EXPECT_EQ(qpcexe_check_active_params(nullptr, &moz.c, 0), 1) << "S took its default";
    EXPECT_EQ(qpcexe_check_active_params(nullptr, &moz.c, 0), 0) << "nothing changes a second time";
    moz.set("J", "R2");
    EXPECT_EQ(qpcexe_check_active_params_ex(nullptr, &moz.c, 0, 1), 0) << "mode 1 leaves functional values out";
    EXPECT_EQ(moz.value("J"), "R4");
    moz.set("J", "R2");
    // With D at 160 neither R2 nor the long silencer is offered, so two values change; the result
    // names J because it comes first.
    moz.set("SL", "12");
    EXPECT_EQ(qpcexe_check_active_params(nullptr, &moz.c, 0), 3) << "J, index 2";
    moz.set("D", "999");
    EXPECT_EQ(qpcexe_check_active_params(nullptr, &moz.c, 0), 2);
    EXPECT_EQ(moz.value("D"), "160");

    // No product has been read into this configuration, so both calls refuse it.
    Configuration empty;
    EXPECT_EQ(qpcexe_check_active_params(nullptr, &empty.c, 0), -1);
    EXPECT_EQ(qpcexe_fill_dlg(nullptr, -1, 0, 0, &empty.c, 0), -1);
}

// A selection list with the given kind, range and entry texts.
struct List {
    List(int16_t kind, std::vector<const wchar_t*> texts, double start = 0, double end = 0, double step = 0)
    {
        gwarray_init(&ss.entries, sizeof(qpcexe_ssentrytype));
        ss.kind = kind;
        ss.start = start;
        ss.end = end;
        ss.step = step;
        // The grid equals the step, as for a RANGE written without its fourth number.
        ss.display = step;
        for (const wchar_t* t : texts) {
            qpcexe_ssentrytype e = {};
            // The entry starts zeroed and at most QPC_SS_TEXT_SIZE - 1 characters are copied, so
            // the text stays terminated.
            wcsncpy(e.text, t, QPC_SS_TEXT_SIZE - 1);
            gwarray_append(&ss.entries, &e);
        }
    }
    // Releases the entry array, so a List must not be copied: the copy would release the same
    // array again.
    ~List() { gwarray_release(&ss.entries); }
    // Zeroed before the constructor body runs, so fields it does not set start at zero.
    qpcexe_sstype ss = {};
};

// In a range 199 goes down to 150 and 1000 to the end, 400. Number lists go by entry order: with
// 200 before 100, 300 takes the later 100. A number below everything offered fails and stays as it
// was, and lists of other kinds refuse even if an entry reads "100".
TEST(SnappedNumbers, ANumberTakesTheOfferedValueAtOrBelowIt)
{
    const List range(QPC_SS_RANGE, {}, 100, 400, 50);
    const List numbers(QPC_SS_NUMBERS, {L"100", L"-", L"125", L"160", L"200"});
    const List unordered(QPC_SS_NUMBERS, {L"200", L"100"});
    const List none(QPC_SS_NONE, {L"-"});
    const List symbols(QPC_SS_SYMBOLS, {L"100"});
    const struct Case {
        const qpcexe_sstype* ss;
        double number;
        int result;
        double after;
    } cases[] = {
        {&range.ss, 199, 0, 150},  {&range.ss, 200, 0, 200},  {&range.ss, 1000, 0, 400},
        {&range.ss, 99, -1, 99},   {&numbers.ss, 199, 0, 160}, {&numbers.ss, 200, 0, 200},
        {&numbers.ss, 130, 0, 125}, {&numbers.ss, 99, -1, 99}, {&unordered.ss, 300, 0, 100},
        {&none.ss, 100, -1, 100},  {&symbols.ss, 100, -1, 100},
    };
    for (const Case& k : cases) {
        // The function writes through the pointer, so each case works on its own copy.
        double number = k.number;
        EXPECT_EQ(duv_confirm_ss_number_parameter(k.ss, &number), k.result) << k.number;
        EXPECT_DOUBLE_EQ(number, k.after) << k.number;
    }
}

} // namespace
