// The command language of the scripted calculation: each line's effect on
// the script state, the messages of bad lines, and the call protocol.
#include "script/qdgr_diagram.h"
#include "script/tavspe_state.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Narrows the path one wchar_t at a time, with no code page conversion, so only characters that
// fit in a char keep their value. The temporary directory's path must therefore be plain ASCII for
// the narrow name to open the same file.
std::string narrowPath(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Each test starts with an open script whose state holds the defaults, and closes it afterwards.
// The script state is the global tavspe_st, so the tests read results from there and not from a
// returned object.
class TavspeCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept in a member because CommandTable opens the same target again for each of its cases.
        target_ = narrowPath(dir_.file(L"result.txt"));
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
    }
    // Runs before the members are destroyed, so the script is released while the temporary
    // directory still exists.
    void TearDown() override { tavspe_release(); }

    // Runs the lines in order; the result of the last one.
    int16_t run(std::initializer_list<const char*> lines)
    {
        int16_t r = 0;
        for (const char* l : lines)
            r = tavspe_command(l);
        return r;
    }

    tavtest::TempDir dir_;
    std::string target_;
};

// One row of the table: the lines run in order on a fresh state, result is what the last of them
// returns, and check looks at the state left behind. An empty check means only the result matters.
struct CommandCase {
    const char* name;
    std::vector<const char*> lines;
    int16_t result;
    std::function<void(const tavspe_statetype&)> check;
};

TEST_F(TavspeCommand, CommandTable)
{
    // A copy, not a reference: tavspe_st changes with every command, while the UNIT case compares
    // with the text that init had set.
    const tavspe_statetype defaults = tavspe_st;
    const std::vector<CommandCase> cases = {
        {"lower-case key and a blank", {"tr: 22"}, 0, [](const tavspe_statetype& s) { EXPECT_FLOAT_EQ(s.tr, 22.0f); }},
        {"-1 keeps openings and sound levels", {"ALIST: 10,20", "LPALIST: 30,35", "DPTLIST: -1"}, 0,
         [](const tavspe_statetype& s) {
             // A lone -1 counts as no pressures at all, so it leaves the list empty and does not
             // displace the openings or sound levels.
             EXPECT_EQ(s.dpt.n, 0);
             EXPECT_EQ(s.a.n, 2);
             EXPECT_EQ(s.lpa.n, 2);
         }},
        {"-1 and 200 are two pressures", {"ALIST: 10", "DPTLIST: -1,200"}, 0,
         [](const tavspe_statetype& s) {
             // With a second value the -1 is an ordinary list entry at index 0, and the pressures
             // now empty the openings list.
             ASSERT_EQ(s.dpt.n, 2);
             EXPECT_FLOAT_EQ(s.dpt.v[1], 200.0f);
             EXPECT_EQ(s.a.n, 0);
         }},
        {"a count of 1 becomes 2", {"QVCOUNT: 1"}, 0, [](const tavspe_statetype& s) { EXPECT_EQ(s.qvcount, 2); }},
        {"list then count keeps the count", {"QVLIST: 10,20", "QVCOUNT: 5"}, 0,
         [](const tavspe_statetype& s) {
             // List and count exclude each other and the later line wins; the next case runs the
             // same pair in reverse.
             EXPECT_EQ(s.qv.n, 0);
             EXPECT_EQ(s.qvcount, 5);
         }},
        {"count then list keeps the list", {"QVCOUNT: 5", "QVLIST: 10,20"}, 0,
         [](const tavspe_statetype& s) {
             EXPECT_EQ(s.qv.n, 2);
             EXPECT_EQ(s.qvcount, 0);
         }},
        {"25 values keep 20", {"QVLIST: 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25"}, 0,
         [](const tavspe_statetype& s) {
             // Surplus values are dropped without an error: the line returns 0 and index 19, the
             // last one kept, holds the 20th value.
             ASSERT_EQ(s.qv.n, 20);
             EXPECT_FLOAT_EQ(s.qv.v[19], 20.0f);
         }},
        {"pressure mode 3 is ignored", {"QDGRDPMODE: 2", "QDGRDPMODE: 3"}, 0,
         [](const tavspe_statetype& s) { EXPECT_EQ(s.qdgrdpmode, 2); }},
        {"lower-case induction item fails", {"INDUCTIONPOS: OFF,max"}, -1,
         [](const tavspe_statetype& s) {
             EXPECT_EQ(s.ninduction, 1); // OFF was read before max failed
             EXPECT_EQ(s.induction[0], 0);
         }},
        {"four induction items keep three", {"INDUCTIONPOS: OFF,MID,MAX,OFF"}, 0,
         [](const tavspe_statetype& s) {
             ASSERT_EQ(s.ninduction, 3);
             EXPECT_EQ(s.induction[1], 50);
             EXPECT_EQ(s.induction[2], 100);
         }},
        {"outputs are stored as written", {"OUTPUT: QV, qv ,DPT"}, 0,
         [](const tavspe_statetype& s) {
             // Blanks around an item are removed but its case stays, so " qv " is stored as "qv".
             ASSERT_EQ(s.noutputs, 3);
             EXPECT_STREQ(s.outputs[1], "qv");
         }},
        {"a code over five characters is refused, not cut", {"OUTPUT: QV", "OUTPUT: QV,IL0255"}, -1,
         [](const tavspe_statetype& s) {
             // Both lines begin with QV, so a count of 1 shows that IL0255 added nothing, not even
             // a shortened code.
             EXPECT_EQ(s.noutputs, 1);
             EXPECT_STREQ(s.outputs[0], "QV");
         }},
        {"UNIT without colon", {"UNIT"}, -1,
         [&defaults](const tavspe_statetype& s) { EXPECT_STREQ(s.unitsys, defaults.unitsys); }},
        {"UNIT with nothing after the colon", {"UNIT:   "}, -1, nullptr},
        {"UNIT keeps its text", {"unit: Euro Spe"}, 0,
         [](const tavspe_statetype& s) { EXPECT_STREQ(s.unitsys, "EuroSpe"); }},
        {"a non-number keeps the values before it", {"TW1LIST: 14,15,x,17"}, -1,
         [](const tavspe_statetype& s) {
             // Reading stops at x: 14 and 15 are stored, and the 17 behind it is never reached.
             ASSERT_EQ(s.tw1.n, 2);
             EXPECT_FLOAT_EQ(s.tw1.v[1], 15.0f);
         }},
        {"an empty item does not read", {"DTWLIST: 2,,3"}, -1,
         [](const tavspe_statetype& s) { EXPECT_EQ(s.dtw.n, 1); }},
        {"room size needs three values", {"ROOMSIZE: 8,5"}, -1,
         [](const tavspe_statetype& s) {
             // A failing line is not rolled back: 8 has already replaced the default 10, while the
             // height, which got no value, stays at 2.6.
             EXPECT_FLOAT_EQ(s.room[0], 8.0f);
             EXPECT_FLOAT_EQ(s.room[2], 2.6f);
         }},
        {"installation point", {"INSTALLATION: 1.5, 2, 2.5"}, 0,
         [](const tavspe_statetype& s) { EXPECT_DOUBLE_EQ(s.inst[2], 2.5); }},
        {"sound levels with the maximum flag", {"QVCOUNT: 4", "DPTLIST: 50", "MAXLPALIST: 30"}, 0,
         [](const tavspe_statetype& s) {
             // One sound level line sets the maximum flag and also displaces the pressures and the
             // airflow count given before it.
             EXPECT_EQ(s.lpamax, 1);
             EXPECT_EQ(s.dpt.n, 0);
             EXPECT_EQ(s.qvcount, 0);
         }},
        {"water-flow count empties both water lists", {"DTWLIST: 2", "QMWCOUNT: 0"}, 0,
         [](const tavspe_statetype& s) {
             // The count of 0 is raised to 2, just as an airflow count of 1 is.
             EXPECT_EQ(s.qmwcount, 2);
             EXPECT_EQ(s.dtw.n, 0);
         }},
        {"velocity range clears the airflow range", {"QDGRQVRANGE: 10,100", "QDGRVRANGE: 1,5"}, 0,
         [](const tavspe_statetype& s) {
             EXPECT_EQ(s.vrange, 1);
             EXPECT_EQ(s.qvrange, 0);
             EXPECT_FLOAT_EQ(s.vhigh, 5.0f);
         }},
        {"diagram settings need four values", {"QDGRSET: 0.25,30,35"}, -1,
         [](const tavspe_statetype& s) { EXPECT_FLOAT_EQ(s.qdgrvelocity, 0.2f); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Init restores the defaults before each case. Without it the lists and modes of the
        // previous case would leak into this one, and checks against defaults such as the 2.6
        // height would depend on the order of the table.
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        // Answers the message boxes that bad lines open, so that the test does not wait for a
        // user.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        int16_t r = 0;
        for (const char* l : c.lines)
            r = tavspe_command(l);
        EXPECT_EQ(r, c.result);
        // Calling an empty std::function would throw, and one case passes nullptr.
        if (c.check)
            c.check(tavspe_st);
    }
}

TEST_F(TavspeCommand, DefaultsAfterInit)
{
    // No command has run yet, so these are the values left by the init in SetUp.
    const tavspe_statetype& s = tavspe_st;
    EXPECT_STREQ(s.unitsys, "Nordic");
    EXPECT_FLOAT_EQ(s.room[0], 10.0f);
    EXPECT_FLOAT_EQ(s.room[2], 2.6f);
    EXPECT_FLOAT_EQ(s.ozheight, 1.8f);
    EXPECT_FLOAT_EQ(s.tr, 24.0f);
    EXPECT_FLOAT_EQ(s.ts, 18.0f);
    EXPECT_EQ(s.qdgrlevels[2], 35);
    EXPECT_EQ(s.qdgrdpmode, 1);
    EXPECT_EQ(s.qdgrlpamode, -1);
    EXPECT_FLOAT_EQ(s.vhigh, 10.0f);
    EXPECT_EQ(s.qdgrnamedx, 50);
    EXPECT_EQ(qdgr_rowunit(), 30);
}

struct MessageCase {
    const char* line;
    const wchar_t* text;   // null: no box
};

TEST_F(TavspeCommand, BadLinesShowTheirMessage)
{
    // 153 characters of value. The cut removes only trailing zeros, so the number is still 12.
    const std::string longValue = "QVLIST: 12." + std::string(150, '0');
    const std::string longUnit = "UNIT:" + std::string(85, 'U');
    // The message repeats the whole 90-character line, uncut. These strings must outlive the cases
    // array, which holds only pointers into them.
    const std::string longUnitText = "Illegal format in command : " + longUnit;
    const std::wstring longUnitWide(longUnitText.begin(), longUnitText.end());
    const MessageCase cases[] = {
        {"FOO: 1", L"Uknown command: FOO: 1"},
        {"TR: warm", L"Illegal format in command : TR: warm"},
        {"UNIT", nullptr},
        {"TR:", nullptr},
        {":5", nullptr},
        {longUnit.c_str(), longUnitWide.c_str()},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.line);
        // A new harness for each line, so seen() holds just the boxes of that line.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(tavspe_command(c.line), -1);
        if (c.text == nullptr) {
            // These lines still return -1, but silently.
            EXPECT_TRUE(harness.seen().empty());
        } else {
            ASSERT_EQ(harness.seen().size(), 1u);
            EXPECT_EQ(harness.seen()[0].text, c.text);
        }
    }
    // A value field is cut at 99 characters and still read as a number.
    EXPECT_EQ(tavspe_command(longValue.c_str()), 0);
    ASSERT_EQ(tavspe_st.qv.n, 1);
    EXPECT_FLOAT_EQ(tavspe_st.qv.v[0], 12.0f);
}

TEST_F(TavspeCommand, TemperatureCommandsEmptyTheDiagram)
{
    const qdgr_entrytype e{"A", 10.0f, 100.0f, {}, {}, {}, {}};
    ASSERT_EQ(qdgr_add(&e), 0);
    // The same entry is added twice and counted twice, so the diagram does not merge duplicates.
    ASSERT_EQ(qdgr_add(&e), 0);
    EXPECT_EQ(qdgr_count(), 2);
    EXPECT_EQ(tavspe_command("QDGRNAMEDX: 80"), 0);
    // A command that only moves the names leaves the entries in place, which shows that the
    // emptying below is not done by every command.
    EXPECT_EQ(qdgr_count(), 2);
    EXPECT_EQ(tavspe_command("TS: 16"), 0);
    EXPECT_EQ(qdgr_count(), 0);
    // Filled again, since an already empty diagram could not show the effect of the next command.
    ASSERT_EQ(qdgr_add(&e), 0);
    EXPECT_EQ(tavspe_command("QDGROFFSETDP: 5"), 0);
    EXPECT_EQ(qdgr_count(), 0);
}

// A plain TEST without the fixture, because SetUp would open a script.
TEST(TavspeProtocol, CallsWithoutAScriptGiveMinusOne)
{
    // Makes the starting point certain, whatever ran earlier in the same process.
    tavspe_release();
    // Recognisable values: a refused call must leave the caller's size untouched, as the check of
    // w below shows.
    int16_t w = 7, h = 8;
    productrecordtype product{};
    EXPECT_EQ(tavspe_command("TR: 20"), -1);
    EXPECT_EQ(tavspe_calc(nullptr, &product, &w, &h), -1);
    EXPECT_EQ(tavspe_qdgr_draw(nullptr, &w, &h), -1);
    EXPECT_EQ(w, 7);

    // A target that cannot be opened: the box, -1, and still no script.
    tavtest::TempDir dir;
    // The subdirectory "missing" is not created, so the file cannot be opened for writing.
    const std::string bad = narrowPath(dir.file(L"missing\\result.txt"));
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(tavspe_init(nullptr, bad.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot open target file");
    // The failed init must leave the protocol where it was after the release, with commands and
    // calculations still refused.
    EXPECT_EQ(tavspe_command("TR: 20"), -1);
    EXPECT_EQ(tavspe_calc(nullptr, &product, &w, &h), -1);
}

} // namespace
