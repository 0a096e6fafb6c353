/*
 * Checks the configuration search at three levels: against a brute-force choice with invented flow
 * data, against the sample flow data, and through the dialog's list box. The invented data enters
 * through the unitsel_search_calls table, which the fixture resets after each test along with the
 * design-state fields a test may change. Expected lists are compared element by element, so the
 * order of the codes counts as well as their presence.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "tools/tools_ids.h"
#include "tools/unitsel_dialogs.h"
#include "tools/unitsel_search.h"
#include "units/qa_units.h"

namespace {

// The sample catalogue and technical data; the design record's class and
// database handle, and the search's flow data, are set back afterwards.
class UnitSearch : public duvtest::SampleCatalogue {
protected:
    // The base fixture comes first, then the paths, then the opening of the technical data, and
    // the snapshot of the design state last, so that it holds the state each test starts from.
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        unit_set_system("SI");
        const std::string data = duvtest::narrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        ASSERT_GE(dsg_tavqtd_open(), 0);
        saved_ = std::make_unique<dsg_statetype>(dsg_st);
    }
    void TearDown() override
    {
        // Without this the fake would stay in the table for whatever test runs next in the
        // process.
        unitsel_search_calls = unitsel_search_defaults();
        // The class is a character array inside the state, so its bytes are copied back; the two
        // fields below are plain assignments.
        std::memcpy(dsg_st.tdclass, saved_->tdclass, sizeof dsg_st.tdclass);
        dsg_st.dbh = saved_->dbh;
        dsg_st.flowmode = saved_->flowmode;
        qa_init_paths("", "", "", "", "");
        // Undone in reverse order: the base fixture, set up first, goes last.
        duvtest::SampleCatalogue::TearDown();
    }
    std::unique_ptr<dsg_statetype> saved_;
};

struct FakeCall {
    std::string code, partext;
};
// Global because the table holds a plain function pointer, which cannot carry a test's own data.
// It grows over calls, so a test that counts them clears it before each search.
std::vector<FakeCall> fakeCalls;

// Flow data of "JIQ/<S>-<W>-<H>": nominal airflow W + H l/s; the exhaust
// units (I) need at least 2000 l/s, the supply units (J) nothing.
int fakeFlowdata(const char* code, const char* partext, qpca_flowdatatype* out)
{
    // Recorded before the code is parsed, so a candidate that is then refused still counts as a
    // call.
    fakeCalls.push_back({code, partext});
    char s = 0;
    int w = 0, h = 0;
    // Non-zero tells the search that there is no flow data, and it drops the candidate.
    if (std::sscanf(code, "JIQ/%c-%d-%d", &s, &w, &h) != 3)
        return -1;
    // For JIQ/I-1200-1200 this gives a minimum of 2000 and a nominal of 2400, so that code is kept
    // for 2399 but not for 1500.
    out->duct.qvmin = s == 'I' ? 2000.0f : 0.0f;
    out->extra.value0 = static_cast<float>(w + h);
    return 0;
}

// The same choice made by brute force over the sample's value lists.
std::vector<std::string> expectedCodes(float required)
{
    struct Candidate {
        std::string code;
        float distance;
    };
    std::vector<Candidate> kept;
    for (char s : {'I', 'J'})
        for (int w = 300; w <= 1200; w += 100)
            for (int h = 300; h <= 1200; h += 100) {
                const float qvmin = s == 'I' ? 2000.0f : 0.0f, nominal = static_cast<float>(w + h);
                if (qvmin < required + 0.5f && nominal > required - 0.5f)
                    kept.push_back({"JIQ/" + std::string(1, s) + "-" + std::to_string(w) + "-" + std::to_string(h),
                                    std::fabs(nominal - required)});
            }
    // The sort must be stable, because many codes share a sum W + H and the search leaves equal
    // distances in the order found.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> codes;
    for (const Candidate& c : kept)
        codes.push_back(c.code);
    return codes;
}

std::vector<std::string> codesOf(const std::vector<unitsel_foundtype>& found)
{
    std::vector<std::string> codes;
    for (const unitsel_foundtype& f : found)
        codes.push_back(f.code);
    return codes;
}

} // namespace

TEST_F(UnitSearch, KeptCodesNearestNominalAirflowFirst)
{
    unitsel_search_calls.flowdata = fakeFlowdata;
    // Has no step to run; it only collects windows, and any box that appeared during the searches
    // is reported as a failure below.
    dsgdlgtest::DialogDriver boxes;
    for (float required : {1500.0f, 2399.0f, 900.0f}) {
        SCOPED_TRACE(required);
        fakeCalls.clear();
        std::vector<unitsel_foundtype> found;
        ASSERT_EQ(unitsel_search_codes(nullptr, "JIQ/I-1200-1200", required, &found), 0);
        // 2 letters x 10 widths x 10 heights = 200.
        EXPECT_EQ(fakeCalls.size(), 200u) << "every combination of the code items";
        const std::vector<std::string> expected = expectedCodes(required);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(codesOf(found), expected);
    }
    for (const auto& seen : boxes.seen())
        ADD_FAILURE() << duvtest::narrow(seen.text);
    // The parameter text written for each candidate is its own.
    const auto call = std::find_if(fakeCalls.begin(), fakeCalls.end(),
                                   [](const FakeCall& c) { return c.code == "JIQ/J-300-1100"; });
    // Stops the test before the iterator is read; the calls searched are those of the last
    // airflow, 900.
    ASSERT_NE(call, fakeCalls.end());
    EXPECT_NE(call->partext.find("W=300"), std::string::npos) << call->partext;
    EXPECT_NE(call->partext.find("H=1100"), std::string::npos) << call->partext;
}

TEST_F(UnitSearch, SampleFlowDataOfTheSupplyClass)
{
    // Every JIQ record of class NEK: airflows from 40 l/s, nominal 100 l/s.
    std::snprintf(dsg_st.tdclass, sizeof dsg_st.tdclass, "%s", "NEK");
    // No fake is installed here, so the default lookup runs, and it reads the handle, class and
    // flow mode from the design state.
    dsg_st.dbh = dsg_tavqtd_open();
    dsg_st.flowmode = 0;
    // Minimum 40 and nominal 100 against required ± 0.5: 100.4 passes since 100 > 99.9, 101 fails
    // since 100 is not above 100.5, and 39 fails since 40 is not below 39.5.
    struct Case {
        float required;
        size_t count;
    } cases[] = {{50.0f, 200}, {100.4f, 200}, {39.0f, 0}, {101.0f, 0}};
    for (const Case& c : cases) {
        std::vector<unitsel_foundtype> found;
        ASSERT_EQ(unitsel_search_codes(nullptr, "JIQ", c.required, &found), 0);
        EXPECT_EQ(found.size(), c.count) << c.required;
        if (!found.empty()) {
            // All nominal airflows are equal here, so the list keeps the walk's order, from the
            // first combination to the last.
            EXPECT_EQ(found.front().code, "JIQ/I-300-300");
            EXPECT_EQ(found.back().code, "JIQ/J-1200-1200");
            EXPECT_FLOAT_EQ(found.front().nominal, 100.0f);
        }
    }
    // Starts with one element to show that a failed search empties the vector.
    std::vector<unitsel_foundtype> found(1);
    EXPECT_EQ(unitsel_search_codes(nullptr, "NOSUCH", 50.0f, &found), -1);
    EXPECT_TRUE(found.empty());
}

TEST_F(UnitSearch, DialogListsTheKeptCodesOrSaysNoneMatch)
{
    unitsel_search_calls.flowdata = fakeFlowdata;
    // With clothing 1.5 and level 10, 50 persons need 50 x 1.5 / 10 x 1000 = 7500, far above the
    // largest nominal airflow of 2400.
    struct Case {
        const wchar_t* persons;
        std::vector<std::string> codes;
    } cases[] = {{L"10", expectedCodes(1500.0f)}, {L"50", {}}};  // 7500 l/s: none
    for (const Case& c : cases) {
        dsgdlgtest::DialogDriver d;
        std::vector<std::string> listed;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            dd.select(IDC_UNITSEL_COMBO, 1);  // 10 CFU/s
            dd.set(IDC_UNITSEL_EDIT1, c.persons);
            dd.set(IDC_UNITSEL_EDIT2, L"1.5");
            dd.click(IDC_UNITSEL_SEARCH);
            const int n = static_cast<int>(SendDlgItemMessageA(dd.dlg(), IDC_UNITSEL_LIST, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                // LB_GETTEXT takes no buffer size. The longest sample code, such as
                // JIQ/I-1200-1200, has 15 characters and fits.
                char text[64] = "";
                SendDlgItemMessageA(dd.dlg(), IDC_UNITSEL_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                listed.push_back(text);
            }
            dd.cancel();
        });
        EXPECT_EQ(unitsel_dialog_open(nullptr, "JIQ/I-1200-1200"), 0);
        EXPECT_EQ(listed, c.codes) << "persons " << duvtest::narrow(c.persons);
        bool noneMessage = false;
        for (const auto& seen : d.seen())
            noneMessage = noneMessage || seen.text.find(L"No matching product found!") != std::wstring::npos;
        // The message must appear exactly when the list is empty, so a stray message beside a
        // filled list fails too.
        EXPECT_EQ(noneMessage, c.codes.empty());
    }
}
