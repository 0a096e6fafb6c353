// The performance document of the engineer view: the items in their fixed
// order, the parts and picture groups, the message lines of parts that
// cannot be made, and the diagram inputs of beams and dampers. The method
// is the test drawing library, which logs what it got.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "docs_build.h"
#include "engview_commands.h"
#include "engview_perfdoc.h"
#include "engview_quote_fixture.h"
#include "engview_view.h"
#include "modal_ui_harness.h"
#include "html_page.h"
#include "webwnd.h"
#include "web_test_support.h"

namespace {

class EngviewPerfdocTest : public EngviewQuoteFixture {
protected:
    void SetUp() override
    {
        EngviewQuoteFixture::SetUp();
        // The base class has already made this folder the program folder. The file name matches
        // the library name that giveMethods() writes in every method, so drawing calls reach the
        // recording library.
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_draw.dll").c_str(),
                              dir_.file(L"TAVDRAW.DLL").c_str(), FALSE));
        HINSTANCE instance = GetModuleHandleW(nullptr);
        webwnd_register(instance);
        // Without WS_VISIBLE the parent stays hidden, so a test run shows no window of its own
        // here.
        parent_ = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  instance, nullptr);
        ASSERT_NE(webwnd_create(parent_, 0, 0, 700, 500), nullptr);
        append("JEN/A-125-2400");
        append("JEN/A-100-1200");
        // The tests index rows_[0] and rows_[1] directly, so the setup stops here unless both
        // products became beam rows.
        ASSERT_EQ(engview_build_rows(rows_, ENGVIEW_BEAMS, &doc_), 2);
        for (engview_rowtype& row : rows_)
            giveMethods(row);
    }
    void TearDown() override
    {
        // The web window is closed while its parent still exists. The base class goes last, as it
        // frees the modules and restores the program folder.
        webwnd_close();
        DestroyWindow(parent_);
        EngviewQuoteFixture::TearDown();
    }
    // Every slot its own drawing method, numbered 100 + slot; cooling and
    // heating in use, 100 and 50 l/s over 4 beams.
    static void giveMethods(engview_rowtype& row)
    {
        // Slot 0 gets no method. Slot s points to methods[s - 1], so slot 1 leads to index 0 with
        // number 101 and slot 7 to index 6 with number 107. In the logs this makes item n appear
        // as method 101 + n, for instance item 3 as method 104.
        row.nmethods = ENGVIEW_SLOTS - 1;
        for (int s = 1; s < ENGVIEW_SLOTS; ++s) {
            mlib_methodtype& m = row.methods[s - 1];
            // Starts from an empty method, so nothing that the catalogue had filled in remains
            // beside the number and library.
            m = mlib_methodtype();
            m.number = static_cast<int16_t>(100 + s);
            std::strcpy(m.library, "TAVDRAW");
            row.slot[s] = static_cast<int16_t>(s - 1);
        }
        // Flows are logged per beam: 100 / 4 gives the 25 of a cooling line, and 50 / 4 = 12.5 is
        // logged as 13 for heating. The pressures 30 and 40 go through undivided.
        row.quantity = 4;
        dsg_devicetype& d = row.block.beamrows[0];
        d.coolflag1 = d.heatflag1 = 1;
        d.bq1 = 100.0f;
        d.bq5 = 50.0f;
        d.bd2 = 30.0f;
        d.bd6 = 40.0f;
        // A row with text here counts as having error marks and gives no parts, so it must start
        // out empty.
        row.block.result[0] = L'\0';
    }
    std::vector<std::string> drawn() const
    {
        // Cuts the log at each newline. The loop stops when no further newline is found, so text
        // after the last one is not returned.
        std::vector<std::string> lines;
        const std::string text = calls();
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    webtest::ScopedTemp temp_;
    HWND parent_ = nullptr;
};

TEST_F(EngviewPerfdocTest, TheCoolingDesignGoesFirstForEachRowWhateverTheChoiceOrder)
{
    std::wstring doc;
    std::vector<std::wstring> messages;
    // Two rows times two items gives four parts. Item 6 is chosen before item 0, yet each row logs
    // method 101 before method 107, and the first row is finished before the second starts.
    EXPECT_EQ(engview_performance_parts(rows_, selection({0, 1}), ENGVIEW_BEAMS, {6, 0}, doc, messages), 4);
    EXPECT_TRUE(messages.empty());
    // The cooling design is called with flows, pressures and family left blank, although the row
    // has them. The heating line carries the row's values with their flags set to 1.
    const std::string cooling = "draw|method=101|heating=0|airflow=0:0|pressure=0:0|family=";
    const std::string heatingLw = "draw|method=107|heating=1|airflow=1:13|pressure=1:40|family=NEJ";
    EXPECT_EQ(drawn(), (std::vector<std::string>{cooling, heatingLw, cooling, heatingLw}));
}

TEST_F(EngviewPerfdocTest, TwoRowsOfThreeItemsGiveSixPartsInPictureGroupsZeroToFive)
{
    std::wstring doc;
    std::vector<std::wstring> messages;
    // The items are passed in falling order, while the log has item 3 as the second call of the
    // first row, after item 0 and before item 5.
    EXPECT_EQ(engview_performance_parts(rows_, selection({0, 1}), ENGVIEW_BEAMS, {5, 3, 0}, doc, messages), 6);
    const std::string t = temp_.folder();
    size_t at = 0;
    // The picture number runs on over the rows: groups 0 to 2 belong to the first beam and 3 to 5
    // to the second. Each needs its bitmap in the temporary folder and its name in the page.
    for (int g = 0; g < 6; ++g) {
        SCOPED_TRACE(g);
        char name[64];
        std::snprintf(name, sizeof name, "Tav_Method_%d_0.bmp", g);
        EXPECT_TRUE(webtest::fileExists(t + name));
        // Each search starts at the previous hit, so a picture name that stood earlier in the page
        // than its predecessor would not be found.
        const size_t found = doc.find(std::wstring(name, name + std::strlen(name)), at);
        ASSERT_NE(found, std::wstring::npos) << "each group once, in order";
        at = found;
    }
    EXPECT_EQ(drawn()[1], "draw|method=104|heating=0|airflow=1:25|pressure=1:30|family=NEJ") << "the cooling diagram";
    char path[HTML_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\document_perf_B1_P5.html", webtest::narrow(webtest::outputFolder()).c_str());
    // Also writes the finished page to the test output folder, which shows that the text assembled
    // from the parts can be saved as a sheet.
    EXPECT_EQ(docs_write_sheet(nullptr, path, doc), 0);
}

TEST_F(EngviewPerfdocTest, ACoolingOnlyBeamGivesFivePartsAndSixMessageLines)
{
    // With heating off, the eleven default items split into five that are made and six that leave
    // a message line each.
    rows_[0].block.beamrows[0].heatflag1 = 0;
    // Room code and name lead the message, before the product code. The second row has no room set
    // and shows the shorter form.
    rows_[0].block.room.status = 3;
    std::strcpy(rows_[0].block.room.rcd, "R101");
    std::strcpy(rows_[0].block.room.rnm, "Office");
    std::wstring doc;
    std::vector<std::wstring> messages;
    EXPECT_EQ(engview_performance_parts(rows_, selection({0}), ENGVIEW_BEAMS, engview_default_items(ENGVIEW_BEAMS), doc,
                                        messages),
              5);
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0], L"R101, Office, JEN/A-125-2400: Heating design pattern couldn't be created!\r\n"
                           L"Data isn't probably initialized properly.");
    EXPECT_EQ(messages[5], L"R101, Office, JEN/A-125-2400: Heating attenuation table couldn't be  created!\r\n"
                           L"Data isn't probably initialized properly.");
    // A row with error marks gives no part at all; without a room only the
    // product code leads its lines.
    std::wcscpy(rows_[1].block.result, L"BQ1=too high");
    // Both results are emptied so that the counts below belong to the second row alone.
    messages.clear();
    doc.clear();
    EXPECT_EQ(engview_performance_parts(rows_, selection({1}), ENGVIEW_BEAMS, {0, 5}, doc, messages), 0);
    ASSERT_EQ(messages.size(), 2u);
    // The prefix is the product code with its 14 characters, then a colon and a space, which makes
    // 16.
    EXPECT_EQ(messages[0].substr(0, 16), L"JEN/A-100-1200: ");
}

TEST_F(EngviewPerfdocTest, TheChoiceIsKeptAndADocumentThatCannotBeCreatedIsReported)
{
    webtest::ScopedTemp missing(true);
    engview().set_kind(ENGVIEW_BEAMS);
    // The command takes its rows from the shared view and not from the fixture, so they are copied
    // there.
    engview().rows() = rows_;
    // A stored choice of one item makes it visible whether a dialog changed it.
    engview().diagram_items() = {5};
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([](HWND dlg) { SendMessageW(dlg, WM_COMMAND, 120, 0); });
        EXPECT_EQ(engview_performance_document(nullptr, selection({0})), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(engview().diagram_items(), (std::vector<int16_t>{5})) << "Cancel keeps the choice";
    }
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([](HWND dlg) {
        // The hook also runs for the message box, which has no list 250 and is left alone.
        if (GetDlgItem(dlg, 250))
            SendMessageW(GetDlgItem(dlg, 250), LB_SETSEL, TRUE, 0);
    });
    EXPECT_EQ(engview_performance_document(nullptr, selection({0})), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav - Build Document");
    EXPECT_EQ(harness.seen()[1].text, L"Can't create temporary product sheet file!");
    EXPECT_EQ(engview().diagram_items(), (std::vector<int16_t>{0, 5})) << "the choice is stored for the next time";
    engview().set_kind(ENGVIEW_DAMPERS);
    // Dampers have a list of their own, so the choice just made for beams does not show up here.
    EXPECT_EQ(engview().diagram_items(), (std::vector<int16_t>{20, 22, 21, 23, 24, 25}));
    engview().set_kind(ENGVIEW_BEAMS);
    // The view object outlives the test, so its copied rows are removed.
    engview().rows().clear();
}

// What the selected rows produce, and so what dialog 170 starts from: a
// cooling-only beam without an adjustable air quantity (the sample's JEN)
// makes its cooling design, diagram, Lw and attenuation tables, and its
// drawing method has no opening curve for it; with AQ the cooling opening
// curve too; a row with error marks nothing. Each produced set is made
// without one message line.
TEST_F(EngviewPerfdocTest, OnlyWhatTheSelectedRowsProduceIsPreselected)
{
    const std::vector<int16_t> all = engview_default_items(ENGVIEW_BEAMS);
    const struct Case {
        const char* name;
        bool heating, aq, errors;
        std::vector<size_t> selected;
        std::vector<int16_t> produced;
    } cases[] = {
        {"cooling only", false, false, false, {0}, {0, 3, 5, 7}},
        {"cooling only with AQ", false, true, false, {0}, {0, 3, 9, 5, 7}},
        {"cooling and heating with AQ", true, true, false, {0}, all},
        {"with error marks", true, true, true, {0}, {}},
        {"beside a cooling and heating row", false, false, false, {0, 1}, all},
    };
    // Each pass sets all three properties of the first row again, so no case depends on the one
    // before. The second row keeps cooling, heating and AQ throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engview_rowtype& row = rows_[0];
        row.block.beamrows[0].heatflag1 = c.heating ? 1 : 0;
        row.hasaq = c.aq ? 1 : 0;
        std::wcscpy(row.block.result, c.errors ? L"BQ1=too high" : L"");
        rows_[1].hasaq = 1;
        const engview_selectiontype sel = selection(c.selected);
        // For several rows the result is the union: the first row alone gives four items, but
        // together with the full second row all eleven are produced.
        const std::vector<int16_t> produced = engview_produced_items(rows_, sel, ENGVIEW_BEAMS);
        EXPECT_EQ(produced, c.produced);
        EXPECT_EQ(engview_preselected_items(all, produced), c.produced);
        std::wstring doc;
        std::vector<std::wstring> messages;
        // The number of parts equals the number of items for a single row. With two rows the union
        // holds items that one of them cannot make, so the count would not match.
        if (c.selected.size() == 1 && !produced.empty()) {
            EXPECT_EQ(engview_performance_parts(rows_, sel, ENGVIEW_BEAMS, produced, doc, messages),
                      static_cast<int>(produced.size()));
            EXPECT_TRUE(messages.empty());
        }
    }
    // A stored choice keeps what is produced of it, else starts from all
    // that is.
    const std::vector<int16_t> cooling = {0, 3, 5, 7};
    // Item 6 is not produced and drops out; 5 and 0 stay in the order in which they were stored.
    // In the next line nothing of {6, 8} is left, so the whole produced list is taken.
    EXPECT_EQ(engview_preselected_items({6, 5, 0}, cooling), (std::vector<int16_t>{5, 0}));
    EXPECT_EQ(engview_preselected_items({6, 8}, cooling), cooling);
    EXPECT_EQ(engview_preselected_items({20, 22}, {20, 21}), (std::vector<int16_t>{20}));
}

// Dialog 170 of the command ticks what the cooling-only beam produces out
// of the stored eleven items; OK stores the ticks for the next time.
TEST_F(EngviewPerfdocTest, TheDialogTicksWhatTheBeamProduces)
{
    webtest::ScopedTemp missing(true);
    engview().set_kind(ENGVIEW_BEAMS);
    ASSERT_EQ(engview().diagram_items().size(), 11u);
    engview().rows() = rows_;
    engview().rows()[0].block.beamrows[0].heatflag1 = 0;
    engview().rows()[0].hasaq = 0;
    std::vector<int16_t> ticked;
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    // Reads the ticks while the dialog is open, before the harness answers it. The item number is
    // the data of the list line, as line positions and item numbers differ.
    harness.setOnShow([&ticked](HWND dlg) {
        const HWND list = GetDlgItem(dlg, 250);
        if (!list)
            return;
        const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
        // LB_GETSEL gives a positive value for a selected line, 0 for an unselected one and -1 on
        // error, so the test for > 0 counts neither of the last two.
        for (LRESULT i = 0; i < n; ++i)
            if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                ticked.push_back(static_cast<int16_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    });
    // The command still returns -1, but the ticked items have been stored by then.
    EXPECT_EQ(engview_performance_document(nullptr, selection({0})), -1);
    EXPECT_EQ(ticked, (std::vector<int16_t>{0, 3, 5, 7}));
    EXPECT_EQ(engview().diagram_items(), (std::vector<int16_t>{0, 3, 5, 7}));
    engview().rows().clear();
    engview().set_kind(ENGVIEW_BEAMS);
}

TEST_F(EngviewPerfdocTest, DamperInputsTakeTheMaximumAirflowFirstAndGoBackAfterADesign)
{
    ombr_methoddatatype block = {};
    std::strcpy(block.productcode, "QUM-400-300");
    dsg_airdatatype& a = block.air;
    // The supply zone has both airflows, 100 with flag 1 and 300 with flag 2. The flag travels
    // with the value, so the operating point must show 300 together with 2.
    a.oqmflag = 1;
    a.oqm = 100.0f;
    a.oqvflag = 2;
    a.oqv = 300.0f;
    a.odpflag = 1;
    a.odp = 25.0f;
    a.eqmflag = 1;
    a.eqm = 80.0f;
    engview_damper_inputs(&block, false);
    EXPECT_EQ(static_cast<int>(block.operatingpoint.airflowflag), 2);
    EXPECT_EQ(static_cast<float>(block.operatingpoint.airflow), 300.0f);
    EXPECT_EQ(static_cast<float>(block.operatingpoint.pressureb), 25.0f);
    EXPECT_STREQ(block.operatingpoint.dampercode, "QEW");
    // The same operating point is filled again for the extract zone. The zone has no pressure, so
    // the flag left at 1 by the supply zone has to return to 0.
    engview_damper_inputs(&block, true);
    EXPECT_EQ(static_cast<float>(block.operatingpoint.airflow), 80.0f) << "the extract zone has only its minimum";
    EXPECT_EQ(static_cast<int>(block.operatingpoint.pressureflagb), 0);

    // An interactive design changed the extract inputs: the minimum takes
    // them, as the maximum was not set.
    block.operatingpoint.airflow = 90.0f;
    block.operatingpoint.pressureflaga = 1;
    block.operatingpoint.pressurea = 12.0f;
    std::strcpy(block.operatingpoint.code, "QUM-500-300");
    // On the way in the zone's pressure went to pressureb, while on the way back it is taken from
    // pressurea: 12 lands in edp and its flag is set. The changed product code goes to the air
    // data as well.
    engview_damper_inputs_back(&block, true);
    EXPECT_EQ(static_cast<float>(a.eqm), 90.0f);
    EXPECT_EQ(static_cast<int>(a.eqvflag), 0);
    EXPECT_EQ(static_cast<float>(a.edp), 12.0f);
    EXPECT_EQ(static_cast<int>(a.edpflag), 1);
    EXPECT_STREQ(a.code, "QUM-500-300");
    EXPECT_EQ(static_cast<float>(a.oqv), 300.0f) << "the supply zone untouched";
}

} // namespace
