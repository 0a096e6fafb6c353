// The search over a small catalogue product (2 code items x 3 values) with
// analytic flow data: the set of matches and their openings against the
// closed form, the selections, the extra entry and the abort.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"
#include "language/qlg_texts.h"
#include "services/dsg_dialog_services.h"

using namespace qseltest;

// Runs the quick selection search on a real catalogue product, with flow, damper and beam lookups
// replaced through qsel_calls so that each opening can be computed by hand. The fixture builds a
// hidden host window with the list boxes, button and progress bar the engine finds by control id,
// then loads the product and sets the criteria. Tests alter the shared qsel_st first and then call
// search(), which fills the lists, counts the combinations and walks them.
class QselEngine : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, which
        // is why host starts as nullptr.
        ASSERT_TRUE(open(kTwoByThree));
        qsel_calls.find_flowdata = code_flowdata;
        qsel_calls.two_dampers = no_two_dampers;
        qsel_calls.beam_record = beam_record_ok;
        // The progress bar's window class must be registered before the control with id 210 is
        // created, or that creation fails.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        // The ids 101 to 104 belong to code items 0 to 3. Extended selection is required because
        // LB_SETSEL and LB_GETSELCOUNT return an error on a single-selection list box.
        for (int i = 0; i < 4; ++i)
            CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_EXTENDEDSEL | LBS_NOTIFY, 0, 0, 80, 80, host,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(101 + i)), nullptr, nullptr);
        CreateWindowExW(0, L"BUTTON", L"Search", WS_CHILD, 0, 100, 80, 20, host, reinterpret_cast<HMENU>(201),
                        nullptr, nullptr);
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 130, 80, 20, host, reinterpret_cast<HMENU>(210),
                        nullptr, nullptr);
        // The beam results are process-wide, so they are emptied and given their record size again
        // before each test.
        gwarray_release(&qsel_beams_results);
        gwarray_init(&qsel_beams_results, sizeof(qsel_resulttype));
        qsel_state_reset_process();
        std::strcpy(dsg_st.code, "QQA");
        dsg_qselpresettype preset{};
        ombr_methoddatatype block{};
        qsel_state_begin(&block, &preset);
        ASSERT_EQ(qsel_load_product(host, 1), 0);
        qsel_st.crit.airflow = 40.0f;
        qsel_st.crit.dp = 1;
        qsel_st.crit.dpvalue = 50.0f;
        qsel_st.adjdecimals = 1;
    }
    void TearDown() override
    {
        qsel_state_end();
        DestroyWindow(host);
        duvtest::OwnCatalogue::TearDown();
    }
    // Runs the enumeration over the host's lists; the results' names.
    std::vector<std::string> search()
    {
        qsel_fill_code_item_lists(host);
        // The count depends on the entries of the lists, so it has to follow the filling.
        qsel_st.combinations = qsel_combination_count();
        // The walk starts at code item 0 and returns 0 when it runs to the end. EXPECT is used
        // because a fatal assertion cannot stand in a function that returns a value.
        EXPECT_EQ(qsel_enum_code_items(host, &qsel_st.config, &qsel_st.plenum, 0), 0);
        std::vector<std::string> names;
        for (int32_t i = 0; i < qsel_st.results.count; ++i) {
            qsel_resulttype r;
            gwarray_get(&qsel_st.results, i, &r);
            names.push_back(r.name);
        }
        return names;
    }
    ModelScope scope;
    HWND host = nullptr;
};

// Of the nine codes, those whose closed-form opening for 50 +- 0.5 Pa at
// 40 l/s lies within 5 to 90 match, each at that opening.
TEST_F(QselEngine, MatchesAreTheCodesWhoseOpeningLiesInRange)
{
    std::vector<std::string> expected;
    for (const char* size : {"100", "125", "160"})
        for (const char* type : {"A", "B", "C"}) {
            const std::string code = std::string("QQA-") + size + "-" + type;
            // The opening that gives exactly 50 Pa at 40 l/s. Only the upper limit of 90 needs
            // testing for this model data.
            const double x = 100.0 * 40.0 * std::sqrt(code_k0(code.c_str()) / 50.0);
            if (x < 90.0)
                expected.push_back(code);
        }
    std::vector<std::string> names = search();
    EXPECT_EQ(qsel_combination_count(), 9);
    // The expected names are already built in ascending order, so sorting the found ones makes the
    // comparison independent of the walk's order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    // Progress counts visited combinations, not matches: nine visits for six results.
    EXPECT_EQ(qsel_st.progress, 9);
    for (int32_t i = 0; i < qsel_st.results.count; ++i) {
        qsel_resulttype r;
        gwarray_get(&qsel_st.results, i, &r);
        // Pressure falls as the opening grows, so the upper pressure limit of 50.5 gives the
        // smallest opening. Around an opening of 60 the band is about 59.7 to 60.3.
        const double lo = 100.0 * 40.0 * std::sqrt(code_k0(r.code) / 50.5);
        const double hi = 100.0 * 40.0 * std::sqrt(code_k0(r.code) / 49.5);
        // The 0.05 allows for rounding to one decimal. The unary plus makes a copy, since the
        // assertion takes a reference and a packed field cannot be bound to one.
        EXPECT_GE(+r.adjustment, lo - 0.05) << r.code;
        EXPECT_LE(+r.adjustment, hi + 0.05) << r.code;
        EXPECT_STREQ(r.plenumcode, "");
    }
    qsel_sort_results(&qsel_st.results, 1);
    std::vector<std::string> byopening;
    for (int32_t i = 0; i < qsel_st.results.count; ++i) {
        qsel_resulttype r;
        gwarray_get(&qsel_st.results, i, &r);
        byopening.push_back(r.name);
    }
    const std::vector<std::string> order = {"QQA-160-A", "QQA-160-B", "QQA-125-A",
                                            "QQA-160-C", "QQA-125-B", "QQA-100-A"};
    EXPECT_EQ(byopening, order);
}

// An extra parameter the product lacks is skipped: the same matches, their
// names untouched.
TEST_F(QselEngine, AnExtraParameterTheProductLacksAddsNothing)
{
    std::strcpy(qsel_st.preset.pairs[0].key, "FD");
    qsel_st.preset.npairs = 1;
    // SetUp loaded the product with an empty preset, so the pair and its index are entered by
    // hand; -1 means that no code item has this key.
    qsel_st.paramitem[0] = -1;
    std::vector<std::string> names = search();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"QQA-100-A", "QQA-125-A", "QQA-125-B", "QQA-160-A", "QQA-160-B",
                                               "QQA-160-C"}));
}

TEST_F(QselEngine, SelectionsNarrowTheSearch)
{
    qsel_st.nselected[0] = 1;
    // Entry 0 is "All", so the values start at 1. One selected size times three types gives 3
    // combinations, and "125" with "C" would need an opening beyond 90.
    qsel_st.selected[0][0] = 2;   // "125"
    const std::vector<std::string> names = search();
    EXPECT_EQ(qsel_combination_count(), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"QQA-125-A", "QQA-125-B"}));
}

TEST_F(QselEngine, AnEleventhSelectionIsUndoneInTheList)
{
    qsel_fill_code_item_lists(host);
    const HWND box = GetDlgItem(host, 101);
    for (int i = 0; i < 8; ++i)
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
    const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
    // "All", three sizes and eight added rows make 12 entries; with fewer than 11 the limit of ten
    // would not be reached.
    ASSERT_GE(count, 11);
    SendMessageW(box, LB_SETSEL, TRUE, -1);
    // LB_SETSEL sends no selection notification, so the handler is called directly. It keeps
    // entries 0 to 9 and deselects the rest in the list box itself.
    qsel_list_selection_changed(host, 0);
    EXPECT_EQ(qsel_st.nselected[0], 10);
    EXPECT_EQ(SendMessageW(box, LB_GETSELCOUNT, 0, 0), 10);
    EXPECT_EQ(qsel_st.selected[0][9], 9);
}

TEST_F(QselEngine, TheExtraEntryIsAddedAndLeftOutOfTheWalk)
{
    std::strcpy(qsel_st.preset.preset2, "T=D");
    qsel_fill_code_item_lists(host);
    EXPECT_EQ(qsel_st.extralist, 1);
    EXPECT_EQ(qsel_st.nentries[1], 5);   // "All", "D", A, B, C
    // Both "All" and the extra entry are left out: 3 sizes times (5 - 2) types is 9.
    EXPECT_EQ(qsel_combination_count(), 9);
}

TEST_F(QselEngine, AClickOnSearchAbortsAndEmptiesTheResults)
{
    // The release arrives while the search runs: it is the first message
    // the walk takes from the queue.
    PostMessageW(GetDlgItem(host, 201), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    qsel_fill_code_item_lists(host);
    qsel_st.combinations = qsel_combination_count();
    EXPECT_EQ(qsel_enum_code_items(host, &qsel_st.config, &qsel_st.plenum, 0), -1);
    // A full walk ends at 9, so a lower value shows that it stopped early.
    EXPECT_LT(qsel_st.progress, 9);
}

