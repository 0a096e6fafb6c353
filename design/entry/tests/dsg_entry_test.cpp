/*
 * Drives the module's method entry with hand-built call blocks and checks its result code, the
 * messages shown and the steps it ran. The fixture swaps the entry's hooks for counting ones,
 * resets the fake services and restores everything afterwards; each test first points the
 * application's folders either at the sample data or at an empty folder. The order of steps is
 * read from the counters: a step that must not be reached has to stay at 0. The host tests at the
 * end load the built module instead and call its exported entry, judging it by its results, window
 * classes and dialogs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "beams/tests/nozzle_test_rows.h"
#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "dsg_host_harness.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "varbuf/qa_params.h"

namespace {

// Converts character by character without a code page, so only ASCII paths are sure to come
// through unchanged.
std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The application's folders and ini file as a host sets them.
void setFolders(const std::wstring& folder, const std::wstring& ini)
{
    const std::string f = narrow(folder);
    // One folder serves for all three folder arguments; only the ini file is given separately.
    qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), narrow(ini).c_str());
}

std::wstring sampleData()
{
    return tavtest::binPath() + L"\\data";
}

// make_unique zeroes the block, so fields not set here, such as parent, interactive and
// editpossible, start at null or 0. The one sub-product pair is what the tests later expect to see
// as text.
std::unique_ptr<ombr_methoddatatype> newBlock(int16_t method)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    block->method = method;
    std::strcpy(block->productcode, "QAB-100-1200");
    std::strcpy(block->params[0].key, "L");
    std::strcpy(block->params[0].value, "1200");
    block->nparams = 1;
    std::strcpy(block->subparams[0].key, "TC");
    std::strcpy(block->subparams[0].value, "C");
    block->nsubparams = 1;
    return block;
}

// Counts the steps a design call runs through the entry's hooks.
struct HookCounts {
    int opened = 0, closed = 0, subparams = 0;
    // Text written by the latest sub-parameter call; earlier ones are overwritten.
    std::string subtext;
};
// Global because the hooks are plain function pointers and cannot carry a context; SetUp resets it
// for each test.
HookCounts g_hooks;

void countOpen()
{
    ++g_hooks.opened;
}
void countClose()
{
    ++g_hooks.closed;
}
// Counts the call but still runs the real writer, so the entry gets a true text and result to go
// on with.
int countSubparams(const qa_propar* pairs, const char* accessories, int16_t count, char* text, int32_t size)
{
    ++g_hooks.subparams;
    const int result = qa_varbuf_write_params_ex(pairs, accessories, count, text, size);
    g_hooks.subtext = text;
    return result;
}

// With the technical database's files in none of the folders, every call
// gives -1 after telling the user of the first missing file, and no wait
// cursor is shown.
void expectMissingDatabaseReported(int16_t(WINAPI* entry)(ombr_methoddatatype*))
{
    tavtest::TempDir dir;
    setFolders(dir.path(), L"");
    // A database left open by an earlier test could hide that the files are missing.
    qtd_close();
    // One prepared answer for each of the two calls below.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    auto block = newBlock(121);
    EXPECT_EQ(entry(block.get()), -1);
    // The message box may set a cursor of its own; the wait cursor never came.
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot find TAVQTD.DDQ!");
    EXPECT_EQ(harness.seen()[0].caption, L"TavTest");
    // The second call has to look for the files again: if the failure were remembered silently,
    // the number of messages would stay at 1.
    EXPECT_EQ(entry(block.get()), -1);
    EXPECT_EQ(harness.seen().size(), 2u);
}

class DsgEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        g_hooks = {};
        // The hooks are shared by the whole process, so they are saved here and put back in
        // TearDown, also for tests outside this fixture.
        saved_ = dsg_entry_hooks;
        dsg_entry_hooks = {countOpen, countClose, countSubparams};
    }
    void TearDown() override
    {
        dsg_entry_hooks = saved_;
        // Closing the database and clearing the folders keeps the sample data from leaking into
        // the next test.
        qtd_close();
        setFolders(L"", L"");
    }
    dsg_entryhooks saved_{};
};

} // namespace

TEST_F(DsgEntry, KConfReadsANumberOrGivesMinusOne)
{
    tavtest::TempDir dir;
    const std::wstring ini = dir.file(L"TAV.INI");
    setFolders(dir.path(), ini);
    EXPECT_FLOAT_EQ(dsg_read_kconf(), -1.0f); // no ini file
    const struct {
        const char* text; // contents of the ini file
        float value;
    } cases[] = {
        {"[SETTINGS]\r\nK-Conf=x1\r\n", -1.0f},
        {"[SETTINGS]\r\nK-Conf=\r\n", -1.0f},
        {"[SETTINGS]\r\nOther=2\r\n", -1.0f},
        {"[OTHER]\r\nK-Conf=2\r\n", -1.0f},
        {"[SETTINGS]\r\nK-Conf=0\r\n", 0.0f},
        {"[SETTINGS]\r\nK-Conf=1.5\r\n", 1.5f},
        // Longer than the buffer: read as far as it goes (9 characters).
        {"[SETTINGS]\r\nK-Conf=1234567890123456\r\n", 123456789.0f},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so a value kept from the previous case would show up
        // as a failure.
        ASSERT_TRUE(tavtest::writeFileBytes(ini, c.text));
        EXPECT_FLOAT_EQ(dsg_read_kconf(), c.value) << c.text;
        // The record reads the setting itself on init; clearing alone would leave 0, which is a
        // valid setting and differs from -1 for not set.
        dsg_state_init(&dsg_st);
        EXPECT_FLOAT_EQ(dsg_st.kconf, c.value) << c.text;
        dsg_state_release(&dsg_st);
    }
}

TEST_F(DsgEntry, BadBlocksGiveMinusOne)
{
    setFolders(sampleData(), L"");
    EXPECT_EQ(ombr_entry(nullptr), -1);
    // Each count is tried on the parameters and then, in a fresh block, on the sub-product
    // parameters, so one bad count alone must be enough for refusal.
    for (int16_t n : {-1, 41, 32767}) {
        auto block = newBlock(121);
        block->nparams = n;
        EXPECT_EQ(ombr_entry(block.get()), -1) << n;
        block = newBlock(121);
        block->nsubparams = n;
        EXPECT_EQ(ombr_entry(block.get()), -1) << n;
    }
    // With both hooks at 0, the refusal is known to come before the coil log opens and before any
    // pair is turned into text.
    EXPECT_EQ(g_hooks.opened, 0);
    EXPECT_EQ(g_hooks.subparams, 0);
}

TEST_F(DsgEntry, MissingDatabaseGivesMinusOneAndTriesAgain)
{
    expectMissingDatabaseReported(ombr_entry);
    // The entry gives up before the coil log, so there is nothing for it to close.
    EXPECT_EQ(g_hooks.opened, 0);
    EXPECT_EQ(dsgtest::fakes().dcModeCalls, 0);
}

TEST_F(DsgEntry, ModuleGridMethodsSkipTheCoilLogAndTheSubProductText)
{
    setFolders(sampleData(), L"");
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // Sets a known cursor so that the last cursor check can tell whether the calls left it as they
    // found it.
    SetCursor(arrow);
    for (int16_t method : {501, 502}) {
        auto block = newBlock(method);
        // Preset to 1, so the 0 checked below can only come from the entry.
        block->editpossible = 1;
        EXPECT_EQ(ombr_entry(block.get()), 0) << method;
        EXPECT_EQ(int{block->editpossible}, 0);
    }
    EXPECT_EQ(g_hooks.opened, 0);
    EXPECT_EQ(g_hooks.closed, 0);
    EXPECT_EQ(g_hooks.subparams, 0);
    // One call for each of the two methods.
    EXPECT_EQ(dsgtest::fakes().dcModeCalls, 2);
    EXPECT_EQ(GetCursor(), arrow);
    // The design record does not outlive the call.
    EXPECT_STREQ(dsg_st.code, "");
}

TEST_F(DsgEntry, DesignMethodsRunInsideTheCoilLog)
{
    setFolders(sampleData(), L"");
    // 221 has the remainder of a displacement unit but is a heating number, so it is refused; the
    // block has no parent window, so no message appears. 150 and 700 are refused because nothing
    // is assigned to them.
    const struct {
        int16_t method;
        int16_t result; // -3 refused by the decoding; -1 stopped after it
    } cases[] = {{121, -1}, {111, -1}, {150, -3}, {700, -3}, {-5, -3}, {32767, -3}, {221, -3}};
    int calls = 0;
    for (const auto& c : cases) {
        auto block = newBlock(c.method);
        EXPECT_EQ(ombr_entry(block.get()), c.result) << c.method;
        // The block starts with 0 here, so the entry sets the 1 even for a number it refuses.
        EXPECT_EQ(int{block->editpossible}, 1) << c.method;
        ++calls;
        EXPECT_EQ(g_hooks.opened, calls);
        // Must keep pace with the opened count for refused numbers too, so no way out of the entry
        // may skip the closing hook.
        EXPECT_EQ(g_hooks.closed, calls);
        EXPECT_EQ(g_hooks.subparams, calls);
    }
    EXPECT_EQ(g_hooks.subtext, "TC=C");
    EXPECT_TRUE(dsgtest::fakes().beamsPresets.empty());
}

TEST_F(DsgEntry, ACallLeavesNoCustomNozzleToTheNext)
{
    setFolders(sampleData(), L"");
    NozzleTestRows nozzles;
    ASSERT_EQ(nozzles.calc(24.0f, 60.0f), 0);
    ASSERT_TRUE(nozzle_custom_is_active(6));
    // The scaled value has to differ now, or finding 2.5 unchanged after the call would prove
    // nothing.
    ASSERT_NE(nozzle_scale_airflow(2.5f), 2.5f);
    auto block = newBlock(121);
    // The result does not matter here, only the nozzle state the call leaves behind.
    ombr_entry(block.get());
    EXPECT_FALSE(nozzle_custom_is_active(6));
    EXPECT_EQ(nozzle_table()->chosen, nullptr);
    EXPECT_EQ(nozzle_table()->rows, nullptr);
    EXPECT_EQ(nozzle_scale_airflow(2.5f), 2.5f);
    // Starts with a character in it, so the empty text below shows that the function wrote the
    // terminator itself.
    wchar_t text[80] = L"x";
    nozzle_custom_text(text, 80);
    EXPECT_STREQ(text, L"");
}

TEST_F(DsgEntry, PresetNumbersGoToTheQuickSelection)
{
    setFolders(sampleData(), L"");
    // The fake dialog's answer must come back unchanged as the entry's result.
    dsgtest::fakes().qselAnswer = 1;
    auto block = newBlock(600);
    EXPECT_EQ(ombr_entry(block.get()), 1);
    block = newBlock(699);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(ombr_entry(block.get()), 999);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Invalid function number");
    // Only 600 reached the dialog; 699 has no row and ended at the message.
    EXPECT_EQ(dsgtest::fakes().beamsMethods, (std::vector<int16_t>{600}));
    EXPECT_EQ(g_hooks.opened, 0);
}

TEST_F(DsgEntry, InteractiveStateFollowsTheBlock)
{
    setFolders(sampleData(), L"");
    // 0 after 1 checks that the state is also switched off, and 5 that a value other than 1 still
    // counts as on.
    for (int16_t flag : {1, 0, 5}) {
        // 150 is refused by the decoding, so the state has to be set whether or not the method is
        // accepted.
        auto block = newBlock(150);
        block->interactive = flag;
        ombr_entry(block.get());
        EXPECT_EQ(dsg_interactive(), flag != 0 ? 1 : 0) << flag;
    }
    dsg_set_interactive(0);
}

TEST_F(DsgEntry, CodesWithoutTheirZeroAreReadTo30Characters)
{
    setFolders(sampleData(), L"");
    auto block = newBlock(502);
    std::memset(block->productcode, 'Q', sizeof block->productcode);
    std::memset(block->subproductcode, 'S', sizeof block->subproductcode);
    EXPECT_EQ(ombr_entry(block.get()), 0) << "the module grid answers 0 for any code";
    // Unlike 502, 137 goes through the decoding, so the full-length codes are read on that path as
    // well.
    block->method = 137;
    EXPECT_EQ(ombr_entry(block.get()), -1);

    // Pairs and accessory list filled to their last byte: read within their fields.
    std::memset(block->params, 'K', sizeof block->params);
    std::memset(block->subparams, 'S', sizeof block->subparams);
    std::memset(block->accessories, 'A', sizeof block->accessories);
    block->nparams = QA_PROPAR_SLOTS;
    block->nsubparams = QA_PROPAR_SLOTS;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    // The two calls with 137 each write the text; the call with 502 does not.
    EXPECT_EQ(g_hooks.subparams, 2);
    EXPECT_LT(g_hooks.subtext.size(), static_cast<size_t>(DSG_PARAMS_SIZE));
    // Each pair is cut to its field widths although no zero ends it: 4 key characters, the equals
    // sign, 10 value characters and the bar make the 16 compared.
    EXPECT_EQ(g_hooks.subtext.substr(0, 16), "SSSS=SSSSSSSSSS|");
}

// The host's side: the module loaded by its file name and its entry looked
// up by the decorated name, as the main program binds it.
class DsgHost : public DsgEntry {
protected:
    void SetUp() override
    {
        DsgEntry::SetUp();
        host_ = std::make_unique<dsgtest::LoadedDesignModule>();
        module_ = host_->module();
        ASSERT_NE(module_, nullptr);
        // Under 32-bit stdcall naming the number after the @ is the size of the arguments in
        // bytes: one pointer, 4.
        entry_ = host_->find<int16_t(WINAPI*)(ombr_methoddatatype*)>("_ombr_entry@4");
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override
    {
        // The module is unloaded before the base fixture closes the database and clears the
        // folders.
        host_.reset();
        DsgEntry::TearDown();
    }
    std::unique_ptr<dsgtest::LoadedDesignModule> host_;
    HMODULE module_ = nullptr;
    int16_t(WINAPI* entry_)(ombr_methoddatatype*) = nullptr;
};

TEST_F(DsgHost, LoadsByNameAndRegistersItsClasses)
{
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(module_, "GWSTATIC", &wc));
    EXPECT_TRUE(GetClassInfoA(module_, "QSHADEA", &wc));
    EXPECT_TRUE(GetClassInfoA(module_, "QSHADEB", &wc));
    // The room location window, in its interim version until the design views land.
    EXPECT_TRUE(GetClassInfoA(module_, "QLOCWND", &wc));
    // The undecorated name must not be exported; hosts bind by the decorated one.
    EXPECT_EQ(GetProcAddress(module_, "ombr_entry"), nullptr);
}

TEST_F(DsgHost, MissingDatabaseIsReportedOnEveryCall)
{
    expectMissingDatabaseReported(entry_);
}

TEST_F(DsgHost, NothingUnbuiltAnswersSuccess)
{
    setFolders(sampleData(), L"");
    const struct {
        int16_t method;
        int16_t result;
    } cases[] = {{121, -1}, {150, -3}, {501, 0}, {502, 0}};
    // No answers are prepared because no window may appear, even with interactive set.
    tavtest::ModalUiHarness harness;
    for (const auto& c : cases) {
        auto block = newBlock(c.method);
        block->interactive = 1;
        EXPECT_EQ(entry_(block.get()), c.result) << c.method;
    }
    EXPECT_TRUE(harness.seen().empty());
}

// Method 600 opens the quick selection within the product's family; closing
// it changes nothing.
TEST_F(DsgHost, QuickSelectionOpensItsDialog)
{
    setFolders(sampleData(), L"");
    tavtest::ModalUiHarness harness;
    auto block = newBlock(600);
    block->interactive = 1;
    EXPECT_EQ(entry_(block.get()), 999);
    // A fatal check, because back() on an empty list is undefined.
    ASSERT_FALSE(harness.seen().empty());
    EXPECT_NE(harness.seen().back().caption.find(L"Quick Selection"), std::wstring::npos);
}

// Method 630 opens the quick selection over the catalogue (dialog 320);
// closing it changes nothing.
TEST_F(DsgHost, CatalogueQuickSelectionOpensDialog320)
{
    setFolders(sampleData(), L"");
    tavtest::ModalUiHarness harness;
    auto block = newBlock(630);
    block->interactive = 1;
    EXPECT_EQ(entry_(block.get()), 999);
    ASSERT_FALSE(harness.seen().empty());
    EXPECT_NE(harness.seen().back().caption.find(L"Quick Selection"), std::wstring::npos);
    const std::vector<int>& buttons = harness.seen().back().buttonIds;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), 205), buttons.end()) << "the own silencers button of 320";
}
