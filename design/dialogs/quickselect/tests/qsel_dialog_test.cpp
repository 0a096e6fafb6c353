// Dialogs 301 and 310 driven as the user would: the search from the
// dialog's fields, taking a result into the block, the results a run of the
// same family keeps, the abort, and the design data's checks.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "dialogs/quickselect/qsel_columns.h"
#include "dialogs/quickselect/qsel_dialog.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "listwnd/qlw.h"
#include "services/dsg_dialog_services.h"
#include "window_image.h"
#include "layout_check.h"
#include "tav_test_support.h"

using namespace qseltest;

using dsgdlgtest::DialogDriver;

class QselDialog : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open(kTwoByThree));
        qsel_calls.find_flowdata = code_flowdata;
        qsel_calls.two_dampers = no_two_dampers;
        qlw_registerclass(GetModuleHandleW(nullptr));
        gwarray_release(&qsel_beams_results);
        gwarray_init(&qsel_beams_results, sizeof(qsel_resulttype));
        qsel_state_reset_process();
        std::strcpy(dsg_st.code, "QQA");
        std::strcpy(dsg_st.tdclass, "MEZ");
    }
    void TearDown() override { duvtest::OwnCatalogue::TearDown(); }
    // Types the criteria and searches: 50 Pa (tolerance 0) at 40 l/s.
    static void search(DialogDriver& d)
    {
        d.set(110, L"40");
        d.check(131);
        d.set(111, L"50");
        d.set(141, L"0");
        d.click(201);
    }
    // A table row's product and preset: its class, code and parameters, the
    // preset's mode and extra parameter ("" none), the process state anew.
    void presetCase(const char* cls, const char* code, const char* params, int16_t mode, const char* extra)
    {
        std::strcpy(dsg_st.tdclass, cls);
        std::strcpy(dsg_st.code, code);
        std::strcpy(dsg_st.params, params);
        preset = dsg_qselpresettype{};
        preset.mode = mode;
        if (extra[0] != '\0') {
            std::strcpy(preset.pairs[0].key, extra);
            preset.npairs = 1;
        }
        qsel_state_reset_process();
    }
    ModelScope scope;
    dsg_qselpresettype preset{};
    ombr_methoddatatype block{};
};

TEST_F(QselDialog, SearchAndSelectWriteTheBlock)
{
    DialogDriver driver;
    int results = 0;
    driver.then([&](DialogDriver& d) {
        EXPECT_FALSE(d.exists(79)) << "no direction row without the direction choice";
        EXPECT_FALSE(d.exists(135)) << "no static row outside its families";
        EXPECT_FALSE(d.exists(151)) << "no plenum without plenums";
        search(d);
        results = qsel_st.results.count;
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/quickselect/tests/data/qsel_301.png", 48, 0.02),
                  "");
        qlw_set_current_rec(GetDlgItem(d.dlg(), 105), 0);
        d.ok();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 1);
    EXPECT_EQ(results, 6);
    EXPECT_STREQ(block.productcode, "QQA-100-A");
    EXPECT_FLOAT_EQ(+block.operatingpoint.airflow, 40.0f);
    EXPECT_EQ(+block.operatingpoint.airflowflag, 1);
    EXPECT_EQ(+block.operatingpoint.damperflag, 1);
    EXPECT_NEAR(+block.operatingpoint.damper, 100.0 * 40.0 * std::sqrt(0.02 / 50.0), 0.5);
    EXPECT_FLOAT_EQ(+block.mixing.mqs, 40.0f);
    EXPECT_FLOAT_EQ(+block.mixing.mts, 18.0f);
    EXPECT_FLOAT_EQ(+block.mixing.mtw, 25.0f);
    EXPECT_EQ(+block.mixing.mjaflag, 1);
    EXPECT_STREQ(block.mixing.coolcode, "QQA-100-A");
    EXPECT_EQ(qsel_beams_results.count, 6);
}

TEST_F(QselDialog, ResultsStayForTheFamilyUntilClose)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        search(d);
        qlw_set_current_rec(GetDlgItem(d.dlg(), 105), 1);
        d.ok();
    });
    int kept = -1;
    driver.then([&](DialogDriver& d) {
        kept = qsel_st.results.count;
        d.cancel();
    });
    int afterClose = -1;
    driver.then([&](DialogDriver& d) {
        afterClose = qsel_st.results.count;
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 1);
    std::strcpy(dsg_st.code, "QQA-125-A");
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    EXPECT_EQ(kept, 6);
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    EXPECT_EQ(afterClose, 0);
}

TEST_F(QselDialog, AClickOnAbortEmptiesTheList)
{
    DialogDriver driver;
    int results = -1;
    driver.then([&](DialogDriver& d) {
        PostMessageW(GetDlgItem(d.dlg(), 201), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        search(d);
        results = qsel_st.results.count;
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    EXPECT_EQ(results, 0);
    bool aborted = false;
    for (const auto& seen : driver.seen())
        aborted = aborted || seen.text == L"Search aborted by user!";
    EXPECT_TRUE(aborted);
}

TEST_F(QselDialog, AFieldOutOfRangeStopsTheSearch)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(110, L"0");
        d.click(201);
        EXPECT_EQ(qsel_st.progress, 0);
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    // The dialog and the field's range box.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_NE(driver.seen()[0].text.find(L"..."), std::wstring::npos);
}

// A refused criterion ends the search before anything is searched, and the
// results of the criteria before leave the list: none of them can be taken.
TEST_F(QselDialog, ARefusedAirflowLeavesNoOldResultToSelect)
{
    DialogDriver driver;
    int before = 0, after = -1, current = 0;
    bool selectable = true;
    driver.then([&](DialogDriver& d) {
        search(d);
        before = qsel_st.results.count;
        HWND list = GetDlgItem(d.dlg(), 105);
        d.set(110, L"1e30");
        d.click(201);
        after = qsel_st.results.count;
        selectable = qlw_set_current_rec(list, 0) == 0;
        current = qlw_get_current_rec(list);
        d.ok();
        EXPECT_TRUE(d.open()) << "Select takes nothing";
        EXPECT_FALSE(d.enabled(IDOK));
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    EXPECT_EQ(before, 6);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(selectable) << "the list still holds the old results";
    EXPECT_LE(current, 0);
    // The dialog and the field's own box.
    EXPECT_EQ(driver.seen().size(), 2u);
}

// Flow data named by the size only: the three types of a size share the name.
inline int16_t size_named_flowdata(const char* code, const char* params, const char* plenum, qpca_flowdatatype* out)
{
    code_flowdata(code, params, plenum, out);
    int size = 0;
    std::sscanf(code, "QQA-%d", &size);
    std::snprintf(out->name, sizeof out->name, "QQA %d supply+AQ", size);
    return 0;
}

// Results whose flow data carry the same name are told apart by their product
// code in the first column; a name of its own is shown as it is.
TEST_F(QselDialog, ResultsOfTheSameNameShowTheirCodes)
{
    qsel_calls.find_flowdata = size_named_flowdata;
    DialogDriver driver;
    std::vector<std::wstring> names;
    std::vector<std::string> codes;
    driver.then([&](DialogDriver& d) {
        search(d);
        for (int32_t row = 0; row < qsel_st.results.count; ++row) {
            wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
            qsel_cell_text(row, 0, text);
            names.push_back(text);
            qsel_resulttype r;
            gwarray_get(&qsel_st.results, row, &r);
            codes.push_back(r.code);
        }
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    ASSERT_EQ(names.size(), 6u);
    int shared = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string size = codes[i].substr(0, 7);
        int alike = 0;
        for (const std::string& other : codes)
            alike += other.compare(0, 7, size) == 0 ? 1 : 0;
        const std::string base = "QQA " + codes[i].substr(4, 3) + " supply";
        const std::string shown(names[i].begin(), names[i].end());
        EXPECT_EQ(shown, alike > 1 ? base + "  " + codes[i] : base) << "row " << i;
        shared += alike > 1 ? 1 : 0;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]);
    }
    EXPECT_GT(shared, 1) << "the case shows sizes found in more than one type";
    // Named apart by the flow data, the names stay as they are.
    qsel_calls.find_flowdata = code_flowdata;
    DialogDriver plain;
    std::wstring first;
    plain.then([&](DialogDriver& d) {
        search(d);
        wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
        qsel_cell_text(0, 0, text);
        first = text;
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    EXPECT_EQ(first.find(L"  "), std::wstring::npos) << std::string(first.begin(), first.end());
}

// The code column is as wide as the dialog's table gives it: a four-way
// diffuser's rows, named alike and told apart by their codes, show the
// name and the whole code ("MIJ 100 supply  MIJ/S-100-300(R4)").
TEST_F(QselDialog, TheCodeColumnHoldsANameWithItsCode)
{
    DialogDriver driver;
    std::vector<std::wstring> cut;
    driver.then([&](DialogDriver& d) {
        search(d);
        ASSERT_GE(qsel_st.results.count, 2);
        const char* const codes[2] = {"MIJ/S-100-300(R4)", "MIJ/S-100-300(R2)"};
        for (int32_t row = 0; row < 2; ++row) {
            qsel_resulttype r;
            gwarray_get(&qsel_st.results, row, &r);
            std::snprintf(r.name, sizeof r.name, "MIJ 100 supply");
            std::snprintf(r.code, sizeof r.code, "%s", codes[row]);
            gwarray_set(&qsel_st.results, row, &r);
        }
        const HWND list = GetDlgItem(d.dlg(), 105);
        int32_t left = 0, right = 0;
        ASSERT_EQ(qlw_get_column_edges(list, 0, &left, &right), 0);
        HDC dc = GetDC(list);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        for (int32_t row = 0; row < 2; ++row) {
            wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
            qsel_cell_text(row, 0, text);
            wchar_t shown[QLW_CELLTEXTW_SIZE] = L"";
            // The list writes a cell 4 pixels in from each of its edges.
            if (qlw_fit_text_wc(dc, text, right - left - 8, shown, QLW_CELLTEXTW_SIZE) != 0)
                cut.push_back(text);
        }
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    for (const std::wstring& text : cut)
        ADD_FAILURE() << "cut: " << std::string(text.begin(), text.end());
}

// A beam with an adjustable opening gets dialog 306 with the manual opening
// and the design data button.
TEST_F(QselDialog, AnAdjustableBeamOpensDialog306)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.params, "S=A|AQ=Y");
    EXPECT_EQ(qsel_is_adjustable(), 1);
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_TRUE(d.exists(134));
        EXPECT_TRUE(d.exists(202));
        EXPECT_TRUE(d.checked(134)) << "the manual opening is checked on the first run";
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(qlw_get_nmb_of_columns(GetDlgItem(d.dlg(), 105)), 9);
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/quickselect/tests/data/qsel_306.png", 48, 0.02),
                  "");
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    std::strcpy(dsg_st.params, "S=A");
    EXPECT_EQ(qsel_is_adjustable(), 0);
}

// The dialog's removals and its criteria's enable rules, one product and
// preset a row: the direction row only with the direction choice, the static
// row only for the static-pressure families, the plenum row only when
// plenums are offered (off without any), the extra parameter rows the
// product has, the capacity, design data and manual opening only for beams
// (the opening for an adjustable one). Each criterion's check box turns its
// fields on and off; Select is on only with a result current.
TEST_F(QselDialog, RemovalsAndCriteriaEnableRules)
{
    const struct {
        const char* name;
        const char* cls;
        const char* code;
        const char* params;
        int16_t mode;
        uint8_t plenums;
        const char* extra;   // the preset's extra parameter, "" none
        bool direction, staticRow, plenum, beam, opening;
        const wchar_t* linkedPlenum = L"";  // offered after "-", "" none
    } rows[] = {
        {"plain diffuser", "MEZ", "QQA", "", 0, 0, "", false, false, false, false, false},
        {"direction choice", "MEZ", "QQA", "", 2, 0, "", true, false, false, false, false},
        {"static-pressure family", "MEZ", "MIZ-125", "", 0, 0, "", false, true, false, false, false},
        {"plenums offered, the product has none", "MEZ", "QQA", "", 0, 1, "", false, false, true, false, false},
        {"plenums offered, the product links one", "MEZ", "QQB", "", 0, 1, "", false, false, true, false, false,
         L"QQP"},
        {"one extra parameter", "MEZ", "QQA", "", 0, 0, "T", false, false, false, false, false},
        {"beam", "NEJ", "QQA", "S=A", 0, 0, "", false, false, false, true, false},
        {"adjustable beam", "NEJ", "QQA", "S=A|AQ=Y", 0, 0, "", false, false, false, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        presetCase(r.cls, r.code, r.params, r.mode, r.extra);
        preset.flag_a = r.plenums;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            for (int id : {79, 120, 121})
                EXPECT_EQ(d.exists(id), r.direction) << id;
            if (r.direction) {
                EXPECT_TRUE(d.checked(120));
                EXPECT_FALSE(d.checked(121));
            }
            for (int id : {135, 115, 142})
                EXPECT_EQ(d.exists(id), r.staticRow) << id;
            EXPECT_EQ(d.exists(151), r.plenum);
            EXPECT_EQ(d.exists(91), r.plenum);
            if (r.plenum) {
                const bool linked = r.linkedPlenum[0] != L'\0';
                EXPECT_EQ(d.enabled(151), linked);
                EXPECT_EQ(d.comboCount(151), linked ? 2 : 1);
                EXPECT_EQ(d.comboText(151, 0), L"-");
                if (linked) {
                    EXPECT_EQ(d.comboText(151, 1), r.linkedPlenum);
                }
                EXPECT_EQ(d.comboSelection(151), 0) << "none chosen on the first run";
            }
            const bool extra = r.extra[0] != '\0';
            EXPECT_EQ(d.exists(152), extra);
            EXPECT_EQ(d.exists(92), extra);
            if (extra) {
                EXPECT_EQ(d.comboCount(152), 4);
                EXPECT_EQ(d.comboText(152, 0), L"All");
            }
            for (int id : {153, 154, 93, 94})
                EXPECT_FALSE(d.exists(id)) << id;
            EXPECT_EQ(d.exists(133), r.beam);
            EXPECT_EQ(d.exists(202), r.beam);
            EXPECT_EQ(d.exists(134), r.opening);
            // Each criterion's fields follow its check box both ways.
            struct Criterion {
                int box;
                std::vector<int> fields;
                bool present;
            };
            const Criterion criteria[] = {{131, {111, 141}, true},
                                          {132, {112}, true},
                                          {135, {115, 142}, r.staticRow},
                                          {133, {113, 202}, r.beam},
                                          {134, {114}, r.opening}};
            for (const Criterion& c : criteria) {
                if (!c.present)
                    continue;
                for (UINT state : {BST_CHECKED, BST_UNCHECKED}) {
                    SendDlgItemMessageW(d.dlg(), c.box, BM_SETCHECK, state, 0);
                    d.click(c.box);
                    for (int field : c.fields)
                        EXPECT_EQ(d.enabled(field), state == BST_CHECKED) << c.box << " " << field;
                }
            }
            EXPECT_FALSE(d.enabled(IDOK));
            d.cancel();
        });
        EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// The product code of each result of the run, in list order, and its
// plenum code after a blank where it has one.
std::vector<std::string> resultCodes()
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < qsel_st.results.count; ++i) {
        qsel_resulttype row{};
        gwarray_get(&qsel_st.results, i, &row);
        out.push_back(row.plenumcode[0] != '\0' ? std::string(row.code) + " " + row.plenumcode : row.code);
    }
    return out;
}

// The dialog's commands, one a row: the direction radios set the class and
// read the product again, an extra parameter's combo keeps its choice, a
// code-item list keeps its selection, Search fills the list and Select takes
// the current row, a double click takes its row, the plenum chosen goes into
// the search and the taken sub-product, Design data opens dialog 310, Close
// forgets the row.
TEST_F(QselDialog, Commands)
{
    const struct {
        const char* name;
        const char* cls;
        int16_t mode;
        const char* extra;
        std::function<void(DialogDriver&)> command;
        std::function<void(DialogDriver&)> shown;
        int16_t result;
        const char* code = "QQA";
        uint8_t plenums = 0;
        // The block after the run.
        std::function<void(const ombr_methoddatatype&)> taken;
    } rows[] = {
        // The other direction reads the product again: the lists' selections
        // start afresh.
        {"exhaust", "MEZ", 2, "",
         [](DialogDriver& d) {
             SendDlgItemMessageW(d.dlg(), 101, LB_SETSEL, TRUE, 1);
             SendMessageW(d.dlg(), WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), 101)));
             ASSERT_GT(qsel_st.nselected[0], 0);
             d.check(121);
         },
         [](DialogDriver&) {
             EXPECT_STREQ(dsg_st.tdclass, "QUN");
             EXPECT_EQ(qsel_st.exhaust, 1);
             EXPECT_EQ(qsel_st.nselected[0], 0);
         },
         999},
        {"supply again", "MEZ", 2, "",
         [](DialogDriver& d) {
             d.check(121);
             d.check(120);
         },
         [](DialogDriver&) {
             EXPECT_STREQ(dsg_st.tdclass, "MEZ");
             EXPECT_EQ(qsel_st.exhaust, 0);
         },
         999},
        {"extra parameter", "MEZ", 0, "T", [](DialogDriver& d) { d.select(152, 2); },
         [](DialogDriver&) { EXPECT_EQ(qsel_st.paramchoice[0], 2); }, 999},
        {"code item list", "MEZ", 0, "",
         [](DialogDriver& d) {
             SendDlgItemMessageW(d.dlg(), 101, LB_SETSEL, FALSE, -1);
             SendDlgItemMessageW(d.dlg(), 101, LB_SETSEL, TRUE, 2);
             SendMessageW(d.dlg(), WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), 101)));
         },
         [](DialogDriver&) {
             EXPECT_EQ(qsel_st.nselected[0], 1);
             EXPECT_EQ(qsel_st.selected[0][0], 2);
         },
         999},
        {"search and select", "MEZ", 0, "",
         [](DialogDriver& d) {
             search(d);
             qlw_set_current_rec(GetDlgItem(d.dlg(), 105), 0);
             d.click(131);
             EXPECT_TRUE(d.enabled(IDOK));
             d.ok();
         },
         {}, 1},
        // A double click on a result row selects that row as Select does.
        {"double click on a result row", "MEZ", 0, "",
         [](DialogDriver& d) {
             search(d);
             ASSERT_GT(qsel_st.results.count, 2);
             const HWND list = GetDlgItem(d.dlg(), 105);
             RECT cell{};
             ASSERT_EQ(qlw_get_cellrect(list, 2, 0, &cell), 0);
             SendMessageW(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
             MSG msg;
             while (d.open() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                 TranslateMessage(&msg);
                 DispatchMessageW(&msg);
             }
             EXPECT_FALSE(d.open()) << "the dialog closes";
         },
         {}, 1, "QQA", 0,
         [](const ombr_methoddatatype& block) {
             qsel_resulttype row{};
             ASSERT_EQ(gwarray_get(&qsel_beams_results, 2, &row), 0);
             EXPECT_STREQ(block.productcode, row.code) << "the row double-clicked";
             EXPECT_EQ(qsel_st.currentrow, 2);
         }},
        // The plenum chosen is read and searched with: each result carries
        // its plenum box, linked to the diffuser's size, and Select takes it
        // as the sub-product.
        {"plenum chosen", "MEZ", 0, "",
         [](DialogDriver& d) {
             d.select(151, 1);
             EXPECT_EQ(qsel_st.plenumchoice, 1);
             EXPECT_STREQ(qsel_st.plenum.product.productid, "QQP");
             search(d);
             EXPECT_EQ(resultCodes(), (std::vector<std::string>{"QQB-100 QQP-100", "QQB-125 QQP-125"}));
             qlw_set_current_rec(GetDlgItem(d.dlg(), 105), 1);
             d.ok();
         },
         {}, 1, "QQB", 1,
         [](const ombr_methoddatatype& block) {
             EXPECT_STREQ(block.productcode, "QQB-125");
             EXPECT_STREQ(block.subproductcode, "QQP-125");
         }},
        {"plenum chosen, then none", "MEZ", 0, "",
         [](DialogDriver& d) {
             d.select(151, 1);
             d.select(151, 0);
             EXPECT_EQ(qsel_st.plenumchoice, 0);
             EXPECT_STREQ(qsel_st.plenum.product.productid, "");
             search(d);
             EXPECT_EQ(resultCodes(), (std::vector<std::string>{"QQB-100", "QQB-125"}));
         },
         {}, 999, "QQB", 1},
        {"design data", "NEJ", 0, "",
         [](DialogDriver& d) {
             d.then([](DialogDriver& data) { data.cancel(); });
             d.click(202);
         },
         [](DialogDriver& d) {
             EXPECT_EQ(d.scriptsRun(), 2);
             ASSERT_GE(d.seen().size(), 1u);
         },
         999},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        presetCase(r.cls, r.code, std::strcmp(r.cls, "NEJ") == 0 ? "S=A" : "", r.mode, r.extra);
        preset.flag_a = r.plenums;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            r.command(d);
            if (r.shown)
                r.shown(d);
            if (d.open())
                d.cancel();
        });
        EXPECT_EQ(qsel_beams_run(&block, &preset), r.result);
        if (r.taken)
            r.taken(block);
        // Close leaves no current row for the next run.
        if (r.result == 999) {
            EXPECT_EQ(qsel_st.currentrow, 0);
        }
    }
}

// Column widths for titles: every column gets at least its title's pixels,
// together never more than the list has, and what is left goes to the
// columns by their weights; titles wider than the list give no widths.
TEST(QselColumns, WidthsGiveEachTitleItsPixelsAndShareTheRest)
{
    const struct {
        std::vector<int> needs;
        std::vector<int32_t> weights;
        int width;
    } cases[] = {
        {{40, 30}, {36, 20}, 200},
        {{90, 61, 47, 47, 60, 66, 75, 54, 70}, {36, 20, 20, 20, 20, 20, 20, 20, 20}, 700},
        {{95, 5}, {1, 3}, 120},
    };
    const int base = 6, margin = 8;
    for (const auto& c : cases) {
        const std::vector<int32_t> units = qsel_column_units(c.needs, c.weights, c.width, base, margin);
        ASSERT_EQ(units.size(), c.needs.size());
        int total = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_GE(units[i] * base, c.needs[i]) << "column " << i << " of a list of " << c.width;
            total += units[i] * base + margin;
        }
        EXPECT_LE(total, c.width);
        EXPECT_GT(total, c.width - base * static_cast<int>(units.size())) << "the rest is shared";
    }
    const std::vector<int32_t> shared = qsel_column_units({40, 30}, {36, 20}, 200, base, margin);
    EXPECT_GT(shared[0] * base - 40, shared[1] * base - 30) << "the heavier column gets more of the rest";
    EXPECT_TRUE(qsel_column_units({100, 100}, {1, 1}, 200, base, margin).empty());
}

// In Finnish the nine column titles of dialog 306 are longer, some a single
// word: the columns still show them whole, the dialog growing as much as
// they need and staying on the screen.
TEST_F(QselDialog, Dialog306ShowsItsFinnishColumnTitlesWhole)
{
    const std::wstring bin = tavtest::binPath();
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.params, "S=A|AQ=Y");
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        const HWND list = GetDlgItem(d.dlg(), 105);
        EXPECT_EQ(qlw_get_nmb_of_columns(list), 9);
        wchar_t first[QLW_TITLE_SIZE] = L"", second[QLW_TITLE_SIZE] = L"";
        qlw_get_column_info_wc(list, 6, nullptr, first, second, nullptr);
        EXPECT_EQ(std::wstring(first) + L"|" + second, L"Kokonaisj\u00e4\u00e4hdytysteho|") << "the language's title";
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        RECT window{};
        GetWindowRect(d.dlg(), &window);
        EXPECT_GE(window.left, 0) << "the widened dialog stays on the screen";
        EXPECT_LE(window.right, GetSystemMetrics(SM_CXSCREEN));
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/quickselect/tests/data/qsel_306_suomi.png", 48,
                                             0.02),
                  "");
        d.cancel();
    });
    EXPECT_EQ(qsel_beams_run(&block, &preset), 999);
    std::strcpy(dsg_st.params, "S=A");
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

class QselDesignData : public ::testing::Test {
protected:
    void SetUp() override { designdata_defaults(&design); }
    qsel_designdatatype design{};
};

TEST_F(QselDesignData, SupplyAboveRoomIsRefused)
{
    DialogDriver driver;
    bool stayed = false;
    driver.then([&](DialogDriver& d) {
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/quickselect/tests/data/qsel_310.png", 48, 0.02),
                  "");
        d.set(102, L"25");
        d.ok();
        stayed = d.open();
        d.cancel();
    });
    EXPECT_EQ(designdata_dlg(nullptr, &design), -1);
    EXPECT_TRUE(stayed);
    EXPECT_FLOAT_EQ(+design.tsupply, 18.0f);
}

TEST_F(QselDesignData, OutletBelowInletIsRefusedInMode0)
{
    DialogDriver driver;
    bool stayed = false;
    driver.then([&](DialogDriver& d) {
        d.set(104, L"14");
        d.ok();
        stayed = d.open();
        d.set(104, L"16");
        d.ok();
    });
    EXPECT_EQ(designdata_dlg(nullptr, &design), 0);
    EXPECT_TRUE(stayed);
    EXPECT_FLOAT_EQ(+design.toutlet, 16.0f);
}

TEST_F(QselDesignData, ModeSwitchShowsTheDefaultAndCancelKeepsTheMode)
{
    design.massflow = 0.07f;
    DialogDriver driver;
    std::wstring massflow, outlet;
    bool outletEnabled = true;
    driver.then([&](DialogDriver& d) {
        d.check(322);
        massflow = d.text(105);
        outlet = d.text(104);
        outletEnabled = d.enabled(104);
        d.cancel();
    });
    EXPECT_EQ(designdata_dlg(nullptr, &design), -1);
    EXPECT_EQ(std::stod(massflow), 0.01);
    EXPECT_EQ(outlet, L"-");
    EXPECT_FALSE(outletEnabled);
    EXPECT_EQ(+design.watermode, 0);
    EXPECT_FLOAT_EQ(+design.massflow, 0.07f);
}

TEST_F(QselDesignData, Mode1ChecksTheMassFlowOnly)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.check(322);
        d.set(105, L"0.05");
        d.ok();
    });
    EXPECT_EQ(designdata_dlg(nullptr, &design), 0);
    EXPECT_EQ(+design.watermode, 1);
    EXPECT_NEAR(+design.massflow, 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(+design.toutlet, 15.5f);
}


// The design data dialog's rules, one a row: the opening by the water mode
// (its radio checked, its field on, the other off with "-"), a switch to the
// other mode showing that field's default in place of what it held, a click
// on the current mode changing nothing, and each field's range on OK with the
// fields before it as read (the refused one reports its range, the dialog
// stays open and the record is unchanged).
TEST_F(QselDesignData, ModesAndRangesByTheTable)
{
    const struct {
        const char* name;
        uint8_t mode;
        std::function<void(DialogDriver&)> typed;
        bool accepted;
        const wchar_t* outlet;   // 104 before OK, nullptr: not checked
        const wchar_t* massflow; // 105 before OK
        int modeAfter = -1;      // the mode after the typing, -1 the opening's
    } rows[] = {
        {"mode 0 opens on the outlet", 0, {}, true, L"15.5", L"-"},
        {"mode 1 opens on the mass flow", 1, {}, true, L"-", L"0.050"},
        {"to mode 0: the outlet's default", 1, [](DialogDriver& d) { d.check(321); }, true, L"15.5", L"-", 0},
        {"to mode 1: the mass flow's default", 0, [](DialogDriver& d) { d.check(322); }, true, L"-", L"0.010", 1},
        {"the current mode again", 0,
         [](DialogDriver& d) {
             d.set(104, L"16.5");
             d.check(321);
         },
         true, L"16.5", L"-"},
        {"room 50", 0, [](DialogDriver& d) { d.set(101, L"50"); }, true, nullptr, nullptr},
        {"room 51", 0, [](DialogDriver& d) { d.set(101, L"51"); }, false, nullptr, nullptr},
        {"supply 8", 0, [](DialogDriver& d) { d.set(102, L"8"); }, true, nullptr, nullptr},
        {"supply 7.9", 0, [](DialogDriver& d) { d.set(102, L"7.9"); }, false, nullptr, nullptr},
        {"supply at a cooler room", 0,
         [](DialogDriver& d) {
             d.set(101, L"20");
             d.set(102, L"20.5");
         },
         false, nullptr, nullptr},
        {"inlet 10", 0, [](DialogDriver& d) { d.set(103, L"10"); }, true, nullptr, nullptr},
        {"inlet 9.9", 0, [](DialogDriver& d) { d.set(103, L"9.9"); }, false, nullptr, nullptr},
        {"inlet 60.1", 0, [](DialogDriver& d) { d.set(103, L"60.1"); }, false, nullptr, nullptr},
        {"outlet 100", 0, [](DialogDriver& d) { d.set(104, L"100"); }, true, nullptr, nullptr},
        // Ranges hold with the fields' 0.1 % margin.
        {"outlet 100.2", 0, [](DialogDriver& d) { d.set(104, L"100.2"); }, false, nullptr, nullptr},
        {"mass flow 0.1", 1, [](DialogDriver& d) { d.set(105, L"0.1"); }, true, nullptr, nullptr},
        {"mass flow 0.11", 1, [](DialogDriver& d) { d.set(105, L"0.11"); }, false, nullptr, nullptr},
        {"mass flow 0.009", 1, [](DialogDriver& d) { d.set(105, L"0.009"); }, false, nullptr, nullptr},
        {"mode 1 with the inlet at 61", 1, [](DialogDriver& d) { d.set(103, L"61"); }, false, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        designdata_defaults(&design);
        design.watermode = r.mode;
        design.massflow = r.mode == 1 ? 0.05f : 0.0f;
        const qsel_designdatatype before = design;
        DialogDriver driver;
        bool stayed = false;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.checked(321), r.mode == 0);
            EXPECT_EQ(d.checked(322), r.mode == 1);
            if (r.typed)
                r.typed(d);
            const bool outletMode = (r.modeAfter >= 0 ? r.modeAfter : r.mode) == 0;
            EXPECT_EQ(d.enabled(104), outletMode);
            EXPECT_EQ(d.enabled(105), !outletMode);
            EXPECT_EQ(d.text(outletMode ? 105 : 104), L"-");
            if (r.outlet != nullptr) {
                EXPECT_EQ(d.text(104), r.outlet);
            }
            if (r.massflow != nullptr) {
                EXPECT_EQ(d.text(105), r.massflow);
            }
            d.ok();
            stayed = d.open();
            if (stayed)
                d.cancel();
        });
        EXPECT_EQ(designdata_dlg(nullptr, &design), r.accepted ? 0 : -1);
        EXPECT_EQ(stayed, !r.accepted);
        if (!r.accepted) {
            EXPECT_EQ(std::memcmp(&design, &before, sizeof design), 0);
            ASSERT_EQ(driver.seen().size(), 2u) << "the refused field's range";
            EXPECT_NE(driver.seen()[0].text.find(L" ... "), std::wstring::npos);
        }
    }
}
