// The export drivers against recording stand-ins of TavMagi's drop entries
// and TavDsg's Bentley and IDA entries, in a program folder of the test's
// own: what each passes, what it refuses and what it shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_settings.h"
#include "language/qlg_database.h"
#include "memo/qa_findfile.h"
#include "methodpage.h"
#include "cadexp_drivers.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_test_support.h"
#include "qmd_builder.h"
#include "tav_test_support.h"
#include "web_test_support.h"

namespace {

using Block = std::unique_ptr<ombr_methoddatatype>;

class CadexpDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = app_settings().programfolder;
        mlib_free_all();
        // The drop module is held apart from the libraries of mlib and needs its own release;
        // otherwise entries bound by an earlier test would answer.
        cadexp_magidrop_release();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        install(L"mlib_stub_method.dll", L"TAVDGR.DLL");
        // The method stub has a log of its own, so the call made by diagramShown() does not appear
        // among the export calls.
        SetEnvironmentVariableA("TAV_STUB_LOG", pseltest::narrow(dir_.file(L"method.log")).c_str());
        SetEnvironmentVariableA("TAV_CADEXP_LOG", pseltest::narrow(dir_.file(L"calls.log")).c_str());
        ASSERT_EQ(mlib_selection_method_data(), nullptr) << "no product is configured";
    }
    void TearDown() override
    {
        // A null value removes the variable, so a result set by one test does not reach the next.
        for (const char* name : {"TAV_STUB_RESULT", "TAV_STUB_LOG", "TAV_CADEXP_LOG", "TAV_CADEXP_RESULT"})
            SetEnvironmentVariableA(name, nullptr);
        // Both kinds of modules are unloaded while the folder still exists, since the files of
        // loaded libraries could not be deleted with it.
        cadexp_magidrop_release();
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
    }
    // FALSE lets the copy replace a file of that name. The copy fails while that file is loaded,
    // so a module must be freed before another takes its place.
    bool install(const wchar_t* standin, const wchar_t* name)
    {
        return CopyFileW((tavtest::binPath() + L"\\" + standin).c_str(), dir_.file(name).c_str(), FALSE) != 0;
    }
    // One entry for each line that ends in a newline; a last line without one is dropped. An empty
    // log gives an empty list.
    std::vector<std::string> calls()
    {
        std::vector<std::string> lines;
        const std::string text = tavtest::readFileBytes(dir_.file(L"calls.log"));
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // The product view's last call: a diagram method returning 0 leaves a
    // diagram shown, returning 1 does not.
    static void diagramShown(bool shown)
    {
        // The stub's result is the reverse of the flag, since 0 is what leaves a diagram shown.
        SetEnvironmentVariableA("TAV_STUB_RESULT", shown ? "0" : "1");
        mlib_methodtype m = {};
        m.number = 312;
        std::strcpy(m.library, "TAVDGR");
        auto block = std::make_unique<ombr_methoddatatype>();
        mlib_call(&m, block.get());
        ASSERT_EQ(mlib_has_diagram(), shown ? 1 : 0);
    }
    // MagiCAD and Revit refuse the block of a product of kind 1 with the
    // message that asks for a diagram or design, and call nothing.
    void expectADiagramAskedFor(const Block& b)
    {
        struct Case {
            int revit;
            const wchar_t* text;
        } cases[] = {{0, L"Design airflow values or coil capacity must be specified!"},
                     {1, L"Flow pattern or dpt+Lp(A) diagram must be opened when Revit export is used!"}};
        for (const Case& c : cases) {
            // A fresh harness for each case, so that one message is counted each time and not the
            // sum of both.
            tavtest::ModalUiHarness harness({IDOK});
            EXPECT_EQ(cadexp_magidrop_block(nullptr, c.revit, b.get(), 1, 1), -1);
            ASSERT_EQ(harness.seen().size(), 1u);
            EXPECT_EQ(harness.seen()[0].text, c.text);
        }
        EXPECT_TRUE(calls().empty()) << "nothing is called";
    }
    // The operating point gets a class and a code that differ from the product's, so the log tells
    // whether an export passed them on or put its own in their place.
    static Block block(const char* code)
    {
        Block b(new ombr_methoddatatype());
        std::strcpy(b->productcode, code);
        std::strcpy(b->operatingpoint.dampercode, "MEZ");
        std::strcpy(b->operatingpoint.code, "OTHER");
        return b;
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
};

} // namespace

TEST_F(CadexpDriverTest, AKind3ProductGoesToMagiCadWithoutADiagramWithItsOwnOperatingPoint)
{
    ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL"));
    // No diagram is shown, yet both exports below go through, because a product of kind 3 is
    // exempt from that check.
    diagramShown(false);
    const Block b = block("TRX-200");
    EXPECT_EQ(cadexp_magidrop_block(nullptr, 0, b.get(), 3, 2), 0);
    EXPECT_EQ(cadexp_magidrop_block(nullptr, 1, b.get(), 3, 1), 0);
    // The logged operating point is made for the export: class ZUV instead of MEZ, the product's
    // code instead of OTHER, and marked valid. The RFA values 2 and 1 arrive as they were given.
    const std::vector<std::string> expected = {
        "magidrop_export|rfa=2|TRX-200|class=ZUV|point=TRX-200|valid=1",
        "magirevit_export|rfa=1|TRX-200|class=ZUV|point=TRX-200|valid=1"};
    EXPECT_EQ(calls(), expected);
    EXPECT_STREQ(b->operatingpoint.dampercode, "MEZ") << "the export gets a copy";
    EXPECT_STREQ(b->operatingpoint.code, "OTHER");
}

TEST_F(CadexpDriverTest, AnotherKindNeedsADiagramShown)
{
    ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL"));
    const Block b = block("JEN/A-125-2400");
    // The refusals come first and must leave the log empty; the single line expected at the end
    // then stems from the call made with a diagram shown.
    diagramShown(false);
    expectADiagramAskedFor(b);
    diagramShown(true);
    EXPECT_EQ(cadexp_magidrop_block(nullptr, 0, b.get(), 1, 0), 0);
    // In contrast to kind 3, nothing is filled in: class MEZ, point OTHER and valid=0 are what
    // block() made.
    const std::vector<std::string> expected = {"magidrop_export|rfa=0|JEN/A-125-2400|class=MEZ|point=OTHER|valid=0"};
    EXPECT_EQ(calls(), expected) << "the method data as they are";
}

// A row shown in the product view ("Show product data") takes the place of
// the method page drawn before, and the call block is the row's, without
// the operating point a design or diagram page makes: the diagram drawn
// before no longer counts, and the exports say what they need instead of
// handing TavMagi a block it refuses.
TEST_F(CadexpDriverTest, ADiagramWhosePageIsGoneNoLongerCounts)
{
    ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL"));
    const Block b = block("JEN/A-125-2400");
    diagramShown(true);
    // No further method is called here; releasing the page is enough to turn mlib_has_diagram()
    // from 1 to 0.
    methodpage().release();
    EXPECT_EQ(mlib_has_diagram(), 0);
    expectADiagramAskedFor(b);
}

TEST_F(CadexpDriverTest, AModuleLackingAnEntryIsForgottenAndLoadedAgainNextTime)
{
    ASSERT_TRUE(install(L"cadexp_magi_partial.dll", L"TavMagi.DLL"));
    const Block b = block("TRX-200");
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(cadexp_magidrop_block(nullptr, 0, b.get(), 3, 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Not compatible MagiDrop module");
    }
    EXPECT_TRUE(calls().empty());
    // A module still loaded could not be replaced.
    ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL")) << "the module was freed";
    // The same call now succeeds, which shows that the failed bind was not remembered and that the
    // new file was loaded.
    EXPECT_EQ(cadexp_magidrop_block(nullptr, 0, b.get(), 3, 1), 0);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(CadexpDriverTest, WithoutTavMagiOrAConfiguredProductNothingIsCalled)
{
    const Block b = block("TRX-200");
    {
        // The test's folder has no TavMagi yet, so loading itself fails.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(cadexp_magidrop_block(nullptr, 0, b.get(), 3, 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"MagiDrop module not found");
    }
    ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TavMagi.DLL"));
    tavtest::ModalUiHarness harness({IDOK});
    // These take the block from the product view. With no product configured they return -1
    // without a message, even though the module can now be loaded.
    EXPECT_EQ(cadexp_magidrop(nullptr, 0), -1);
    EXPECT_EQ(cadexp_magidrop(nullptr, 1), -1);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(CadexpDriverTest, BentleyAndIdaWithoutMethodDataOrEntries)
{
    {
        // TavDsg without the entries: the MagiCAD stand-in under its name.
        ASSERT_TRUE(install(L"cadexp_magi_standin.dll", L"TAVDSG.DLL"));
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        // There are no method data at this point either, yet the result is -2 with a message: the
        // entry is looked up before the data are asked for.
        EXPECT_EQ(cadexp_bentley(nullptr), -2);
        const Block b = block("JEN/A-125-2400");
        EXPECT_EQ(cadexp_ida_block(nullptr, b.get()), -2);
        ASSERT_EQ(harness.seen().size(), 2u);
        EXPECT_EQ(harness.seen()[0].text, L"Cannot find methodfunction!");
        EXPECT_EQ(harness.seen()[1].text, L"Cannot find methodfunction!");
        EXPECT_EQ(cadexp_bentley_available(), 0);
    }
    // The first TAVDSG.DLL is still loaded; without this the copy below could not replace it.
    mlib_free_all();
    ASSERT_TRUE(install(L"cadexp_dsg_standin.dll", L"TAVDSG.DLL"));
    tavtest::ModalUiHarness harness({IDOK});
    // With the entries present, the missing method data give -1, and no message is shown.
    EXPECT_EQ(cadexp_bentley(nullptr), -1);
    EXPECT_EQ(cadexp_ida(nullptr), -1);
    EXPECT_EQ(cadexp_bentley_available(), 0) << "no product configured";
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_TRUE(calls().empty());
}

namespace {

// The IDA export on the sample catalogue's products and their methods.
class CadexpIdaTest : public CadexpDriverTest {
protected:
    // The base set-up comes first because install() copies into the folder it prepares. The
    // descriptions need both files, so zud_init runs only when both were found.
    void SetUp() override
    {
        CadexpDriverTest::SetUp();
        webtest::restoreSearch();
        ASSERT_EQ(psel_catalog_open(), 0);
        ASSERT_TRUE(install(L"cadexp_dsg_standin.dll", L"TAVDSG.DLL"));
        pseltest::useSampleFolders();
        char ddq[300], zud[300];
        ASSERT_TRUE(qa_findfile(ddq, "TAVQCQ.DDQ", 0) && qa_findfile(zud, "TAV_UK.ZUD", 0));
        ASSERT_EQ(zud_init(ddq, zud), 0);
        // Set only after zud_init succeeded. Google Test runs TearDown even when an ASSERT ends
        // SetUp early, and the flag keeps it from releasing descriptions that were not loaded.
        descriptions_ = true;
    }
    void TearDown() override
    {
        if (descriptions_)
            zud_release();
        psel_catalog_close();
        // Last, in the reverse order of the set-up, as the base frees the modules and puts the
        // program folder back.
        CadexpDriverTest::TearDown();
    }
    bool descriptions_ = false;
};

} // namespace

// The number depends on the product: 111 for the beam and 119 for the panel. 0 stands for none,
// both for a known product without such a method and for an unknown code.
TEST_F(CadexpIdaTest, TheFlowPatternMethodOfTheProduct)
{
    EXPECT_EQ(cadexp_dsg_flowpattern_method("JEN/A-125-2400"), 111);
    EXPECT_EQ(cadexp_dsg_flowpattern_method("ZOK-1200-600"), 119) << "a panel's design";
    EXPECT_EQ(cadexp_dsg_flowpattern_method("NAQ-160-600"), 0) << "a silencer has no design method";
    EXPECT_EQ(cadexp_dsg_flowpattern_method("NOSUCH-1"), 0);
}

TEST_F(CadexpIdaTest, IdaRunsWithTheFlowPatternMethodOrRefuses)
{
    SetEnvironmentVariableA("TAV_CADEXP_RESULT", "5");
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    Block b = block("JEN/A-125-2400");
    EXPECT_EQ(cadexp_ida_block(nullptr, b.get()), 5) << "the export's own result";
    const std::vector<std::string> expected = {"ida_information_to_clipboard|JEN/A-125-2400|method=111"};
    EXPECT_EQ(calls(), expected);
    // The plus makes a value of the packed field, since EXPECT_EQ would otherwise bind a reference
    // to it.
    EXPECT_EQ(+b->method, 0) << "the export gets a copy";

    EXPECT_TRUE(harness.seen().empty());
    b = block("NAQ-160-600");
    EXPECT_EQ(cadexp_ida_block(nullptr, b.get()), -2);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"No flowpattern method found!");
    EXPECT_EQ(calls().size(), 1u) << "nothing more is called";
}

namespace {

// A model whose parameter "RFA" has the default given (none: no such
// parameter) beside another parameter.
qm_handle rfaModel(const float* rfaDefault)
{
    qmdtest::QmdBuilder builder;
    builder.rec("00", 0).i32(1204, {2019080});
    builder.rec("AP", 1).text(1501, "L").f32(1304, {1200});
    // A null pointer leaves the record out altogether, which is a different case from a default of
    // 0. The parameter L is there in both, so the model is not empty when RFA is missing.
    if (rfaDefault)
        builder.rec("AP", 2).text(1501, "RFA").f32(1304, {*rfaDefault});
    const qmdtest::Bytes bytes = builder.build();
    int16_t error = 0;
    return qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
}

} // namespace

TEST(CadexpModelRfa, TheModelsFlagAtItsDefaults)
{
    const float zero = 0.0f, two = 2.0f;
    struct Case {
        const float* rfaDefault;
        // The flag follows the default, 0 or 2, and is 1 for a model that has no such parameter.
        int flag;
    } cases[] = {{&zero, 0}, {&two, 2}, {nullptr, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rfaDefault ? *c.rfaDefault : -1.0f);
        qm_handle model = rfaModel(c.rfaDefault);
        ASSERT_NE(model, nullptr);
        // 5 is none of the expected flags, so a flag read from the current value would be noticed.
        qm_set_param_value(model, "RFA", 5.0);
        EXPECT_EQ(cadexp_model_rfa_of(model), c.flag) << "the defaults count, not the value set";
        qm_release(model);
    }
    // No model at all gives 0, unlike a model without the parameter, which gives 1.
    EXPECT_EQ(cadexp_model_rfa_of(nullptr), 0);
}
