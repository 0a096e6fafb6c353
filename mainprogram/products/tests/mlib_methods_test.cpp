// Extension entries and the methods a product page declares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/cvelda.h"
#include "language/qlg_database.h"
#include "memo/qa_findfile.h"
#include "mlib_extentry.h"
#include "mlib_methods.h"
#include "psel_product.h"
#include "psel_test_support.h"

namespace {

// Checks the path from bracketed extension entries to method records. One parser splits a single
// entry into a name and up to four fields, the next turns a run of such texts into a method list,
// and the outermost ones take the texts from a database record or from the method tab of a
// product. The table tests need nothing but strings, while the last two open the sample database
// for their own scope. The list is an output that keeps the methods accepted before a bad entry
// stopped the reading.
TEST(ExtEntry, ParsesNameAndFourFields)
{
    wchar_t name[PSEL_EXTNAME_MAX + 1], f1[PSEL_EXTFIELD_SIZE], f2[PSEL_EXTFIELD_SIZE], f3[PSEL_EXTFIELD_SIZE],
        f4[PSEL_EXTFIELD_SIZE];
    const wchar_t* text = L"  [*METHOD:ARVELA04;111;Design cooling;x]tail";
    // The result is the offset just past the closing bracket, leading blanks included: the bracket
    // is at index 40, so 41, and the tail is ignored. "[*X:a]" gives 6 in the same way.
    EXPECT_EQ(psel_parse_extentry(text, name, f1, f2, f3, f4), 41);
    EXPECT_STREQ(name, L"METHOD");
    EXPECT_STREQ(f1, L"ARVELA04");
    EXPECT_STREQ(f2, L"111");
    EXPECT_STREQ(f3, L"Design cooling");
    EXPECT_STREQ(f4, L"x");
    EXPECT_EQ(psel_parse_extentry(L"[*X:a]", name, f1, f2, f3, f4), 6);
    EXPECT_STREQ(f1, L"a");
    EXPECT_STREQ(f2, L"") << "missing fields come back empty";
}

TEST(ExtEntry, RefusesMalformedEntries)
{
    // The name may have 70 characters at most, so 71 and 70 test both sides of the limit.
    const std::wstring longName = L"[*" + std::wstring(71, L'N') + L":a;1;t;]";
    const std::wstring justLongEnough = L"[*" + std::wstring(70, L'N') + L":a;1;t;]";
    const struct {
        std::wstring text;
        bool ok;
    } cases[] = {
        {L"", false}, {L"[", false}, {L"[METHOD:a;1]", false}, {L"[*METHOD a;1]", false},
        {L"[*METHOD:a;1", false}, {L"xx[*]", false}, {longName, false}, {justLongEnough, true},
    };
    for (const auto& c : cases) {
        wchar_t name[PSEL_EXTNAME_MAX + 1];
        // Null is accepted for fields the caller doesn't want; only success or failure counts
        // here.
        EXPECT_EQ(psel_parse_extentry(c.text.c_str(), name, nullptr, nullptr, nullptr, nullptr) >= 0, c.ok)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST(ExtEntry, FindCharStopsAtTheLimit)
{
    int pos = 0;
    EXPECT_EQ(psel_find_char(L"abcdef", &pos, L'd', 5), 0);
    EXPECT_EQ(pos, 3);
    pos = 0;
    // The d is at index 3, beyond a limit of 2 but within the 5 used above.
    EXPECT_EQ(psel_find_char(L"abcdef", &pos, L'd', 2), -1);
    pos = 4;
    // The search only goes forward, so the a before position 4 isn't found. The limit of 10 is
    // past the end of the text, so the terminator has to stop it.
    EXPECT_EQ(psel_find_char(L"abcdef", &pos, L'a', 10), -1);
}

struct ParseCase {
    const char* name;
    std::vector<const wchar_t*> texts;  // null: attribute missing
    // When set, methods that run in place are left out of the list, as the group editing entry 550
    // is below.
    int skipInPlace;
    // 0: stopped at a missing attribute. 1: all texts were read. 2: a well-formed entry that is no
    // METHOD or has an unusable number. -1: a malformed entry.
    int result;
    std::vector<std::string> methods;  // "LIBRARY number kind inplace"
};

// Flattens the list to strings, so that one comparison covers length, order and fields, and a
// failure prints readable text.
std::vector<std::string> describe(const mlib_methodlisttype& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i) {
        const mlib_methodtype& m = list.entries[i];
        out.push_back(std::string(m.library) + " " + std::to_string(m.number) + " " + std::to_string(m.kind) + " " +
                      std::to_string(m.inplace));
    }
    return out;
}

TEST(MethodParse, TableOfEntries)
{
    // Must outlive the table, which holds only a pointer to its characters.
    const std::wstring name71 = L"[*" + std::wstring(71, L'M') + L":DGR;1;t;]";
    // Dropping and stopping differ. HOOD and DRCONFIG are passed over and DGR 3 after them is
    // still read, whereas the bad number x2 ends the reading, so DGR 3 behind it never gets in.
    // 40000 is refused because a signed 16-bit number ends at 32767.
    const ParseCase cases[] = {
        {"first entry not METHOD", {L"[*X:model;D]", L"[*METHOD:ARVELA01;300;D;]"}, 0, 2, {}},
        {"maker codes mapped", {L"[*METHOD:ARVELA01;300;D;]", L"[*method:arvela02;30;S;]", L"[*METHOD:ARVELA03;31;A;]", nullptr},
         0, 0, {"TAVDGR 300 0 0", "TAVLWT 30 0 0", "TAVDLW 31 0 0"}},
        {"group editing", {L"[*METHOD:ARVELA04;550;Group;]"}, 0, 1, {"TAVDSG 550 2 1"}},
        {"group editing skipped", {L"[*METHOD:ARVELA04;550;Group;]", L"[*METHOD:DSG;111;C;]"}, 1, 1, {"TAVDSG 111 0 0"}},
        {"quick selection runs in place", {L"[*METHOD:DSG;650;Q;]", L"[*METHOD:DSG;700;Q;]"}, 0, 1,
         {"TAVDSG 650 0 1", "TAVDSG 700 0 0"}},
        {"hood and drawing dropped", {L"[*METHOD:HOOD;1;H;]", L"[*METHOD:drconfig;2;D;]", L"[*METHOD:DGR;3;D;]"}, 0, 1,
         {"TAVDGR 3 0 0"}},
        {"blanks removed from the code", {L"[*METHOD: D G R ;5;t;]"}, 0, 1, {"TAVDGR 5 0 0"}},
        {"name over 70 stops", {L"[*METHOD:DGR;1;a;]", name71.c_str(), L"[*METHOD:DGR;2;b;]"}, 0, -1, {"TAVDGR 1 0 0"}},
        {"missing star stops", {L"[*METHOD:DGR;1;a;]", L"[METHOD:DGR;2;b;]"}, 0, -1, {"TAVDGR 1 0 0"}},
        {"missing bracket stops", {L"[*METHOD:DGR;1;a;]", L"[*METHOD:DGR;2;b;"}, 0, -1, {"TAVDGR 1 0 0"}},
        {"method number not a number stops", {L"[*METHOD:DGR;1;a;]", L"[*METHOD:DGR;x2;b;]", L"[*METHOD:DGR;3;c;]"}, 0,
         2, {"TAVDGR 1 0 0"}},
        {"method number out of 16 bits stops", {L"[*METHOD:DGR;40000;a;]"}, 0, 2, {}},
        {"negative method number", {L"[*METHOD:DGR;-5;a;]"}, 0, 1, {"TAVDGR -5 0 0"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        mlib_methodlisttype list = {};
        EXPECT_EQ(mlib_parse_method_texts(c.texts.data(), static_cast<int>(c.texts.size()), c.skipInPlace, &list),
                  c.result);
        EXPECT_EQ(describe(list), c.methods);
    }
}

TEST(MethodParse, TitleIsCutAndTrimmed)
{
    // 120 letters against a limit of 99. The second title is short and tests only that trailing
    // blanks go.
    std::wstring text = L"[*METHOD:DGR;1;" + std::wstring(120, L'T') + L";]";
    const wchar_t* texts[] = {text.c_str(), L"[*METHOD:DGR;2;Title   ;]"};
    mlib_methodlisttype list = {};
    mlib_parse_method_texts(texts, 2, 0, &list);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(std::wstring(list.entries[0].title), std::wstring(99, L'T'));
    EXPECT_STREQ(list.entries[1].title, L"Title");
}

// The sample product description database, open for a test's scope.
class SampleDescriptions {
public:
    SampleDescriptions()
    {
        pseltest::useSampleFolders();
        char ddq[300], zud[300];
        // Each step runs only if the one before it succeeded. zud_init reports success as exactly
        // 0, zud_openDOS as anything not negative.
        initialised_ = qa_findfile(ddq, "TAVQCQ.DDQ", 0) && qa_findfile(zud, "TAV_UK.ZUD", 0) && zud_init(ddq, zud) == 0;
        open_ = initialised_ && zud_openDOS() >= 0;
    }
    ~SampleDescriptions()
    {
        // Undoes the constructor in reverse order and only as far as it got, so a half-opened
        // database is still released.
        if (open_)
            zud_closeDOS();
        if (initialised_)
            zud_release();
    }
    // A copy would close and release the same database a second time.
    SampleDescriptions(const SampleDescriptions&) = delete;
    SampleDescriptions& operator=(const SampleDescriptions&) = delete;
    bool open() const { return open_; }

private:
    bool initialised_ = false;
    bool open_ = false;
};

TEST(MethodParse, ReadsTheSampleProductPage)
{
    SampleDescriptions descriptions;
    ASSERT_TRUE(descriptions.open());
    mlib_methodlisttype list = {};
    {
        // The inner block ends the CVelda while the database behind its handle is still open.
        CVelda db(zud_handle());
        ASSERT_TRUE(db.fetchEqualRec("P", "JEN_02"));
        // 0 means that the reading ended at a missing attribute, after the seven methods listed
        // below.
        EXPECT_EQ(mlib_parse_methods(db, 0, &list), 0);
    }
    EXPECT_EQ(describe(list), (std::vector<std::string>{"TAVDSG 111 0 0", "TAVDSG 211 0 0", "TAVDSG 411 0 0",
                                                       "TAVDGR 320 0 0", "TAVDGR 300 0 0", "TAVLWT 30 0 0",
                                                       "TAVDLW 31 0 0"}));
    EXPECT_STREQ(list.entries[0].title, L"Design cooling");
}

TEST(MethodParse, MethodTabsOfAProductAreReadInTabOrder)
{
    SampleDescriptions descriptions;
    ASSERT_TRUE(descriptions.open());
    mlib_methodlisttype list = {};
    // The results start at -2, which no check accepts, so a value that was never assigned can't
    // pass for a real -1.
    int last = -2, none = -2, missing = -2, found = 0;
    {
        CVelda db(zud_handle());
        psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
        const int n = psel_read_tabs(db, "JEN", tabs);
        // Returns the index of the method tab within tabs, not the tab's number; the checks below
        // use it to look the tab up.
        last = mlib_read_methods(db, tabs, n, 0, &list);
        // Saved at once, because the later calls reuse the list and empty it.
        found = list.count;
        // A method tab whose record is gone is passed over; without one: -1.
        psel_tabtype gone = tabs[last >= 0 ? last : 0];
        // Keeps the tab's kind but points it at a number without a record, so only the lookup can
        // fail.
        gone.number = 99;
        missing = mlib_read_methods(db, &gone, 1, 0, &list);
        // A count of 1 lets the function see only the first tab, which is of another kind.
        none = mlib_read_methods(db, tabs, 1, 0, &list);
        ASSERT_GE(last, 0);
        EXPECT_EQ(tabs[last].kind, PSEL_TAB_METHODS);
        EXPECT_EQ(tabs[last].number, 2);
    }
    EXPECT_EQ(found, 7) << "the seven methods of JEN_02";
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(none, -1) << "the first tab is no method tab";
    EXPECT_EQ(list.count, 0) << "the list is emptied first";
}

} // namespace
