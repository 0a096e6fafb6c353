// The balance hand-over: the record's fields at their offsets, the values of
// a Zunt Pelmo beam by case, and the block the stand-in balancing program
// reads from the clipboard on command 800; the hand-over's refusals.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app_settings.h"
#include "cadexp_balance.h"
#include "db/qtd_database.h"
#include "gwclip.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "psel_model_names.h"
#include "psel_panel.h"
#include "psel_test_support.h"
#include "tav_test_support.h"

namespace {

using Block = std::unique_ptr<ombr_methoddatatype>;

// Writes a packed field.
template <typename T>
void put(T* field, T value)
{
    // Copied byte by byte because a packed field may lie at an address that is not aligned for its
    // type. T is deduced from both arguments, so a caller must pass the field's exact type, as in
    // int16_t(2) or 42.5f.
    std::memcpy(field, &value, sizeof value);
}

// Copies the four bytes out, since a record offset such as 1270 is not a multiple of four. The
// offset is not checked: offset + 4 must lie within the bytes.
float floatAt(const std::string& bytes, size_t offset)
{
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Reads up to the first zero byte, so a field that lost its terminator runs on into the next one
// and fails the comparison.
std::string textAt(const std::string& bytes, size_t offset)
{
    return std::string(bytes.c_str() + offset);
}

std::string recordBytes(const ombr_methoddatatype& block)
{
    cadexp_balancetype record;
    // Filled with a non-zero pattern first, so a byte that the fill leaves untouched shows up in
    // the checks for zeros.
    std::memset(&record, 0x5a, sizeof record);
    cadexp_balance_fill(&block, &record);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A beam with a sub-product, its parameters, accessories and operating point.
Block beamBlock()
{
    // The parentheses value-initialise the block: the plain fields not set below start as zeros.
    Block b(new ombr_methoddatatype());
    std::strcpy(b->productcode, "JEN/A-125-2400");
    std::strcpy(b->subproductcode, "NUK-125");
    std::strcpy(b->params[0].key, "L");
    std::strcpy(b->params[0].value, "2400");
    std::strcpy(b->params[1].key, "S");
    std::strcpy(b->params[1].value, "A");
    put(&b->nparams, int16_t(2));
    // The accessories are a field apart from the counted pairs; the record's text shows them as a
    // last pair, AC=KAJ-1, after L=2400 and S=A.
    std::strcpy(b->accessories, "KAJ-1");
    std::strcpy(b->subparams[0].key, "D");
    std::strcpy(b->subparams[0].value, "125");
    put(&b->nsubparams, int16_t(1));
    std::strcpy(b->operatingpoint.code, "JEN/A-125-2400");
    std::strcpy(b->operatingpoint.dampercode, "NEJ");
    put(&b->operatingpoint.airflow, 42.5f);
    put(&b->operatingpoint.aqposition, 3.5f);
    put(&b->operatingpoint.damper, 12.25f);
    // Fields the record does not carry.
    put(&b->operatingpoint.pressurea, 77.0f);
    // For this product the airflow comes from the operating point (42.5), so a 99 in the record
    // would show that the module row was read.
    put(&b->beamrows[0].bq1, 99.0f);
    return b;
}

// Every byte outside the listed texts (with their terminators) and floats is 0.
void expectZerosElsewhere(const std::string& bytes, std::initializer_list<std::pair<size_t, size_t>> used)
{
    // Each used entry is a start and a length, not an end: {31, 4} covers bytes 31 to 34. The
    // ASSERT leaves only this helper, at the first wrong byte; the calling test goes on.
    for (size_t i = 0; i < bytes.size(); ++i) {
        bool inside = false;
        for (const auto& u : used)
            inside = inside || (i >= u.first && i < u.first + u.second);
        if (!inside) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
}

} // namespace

TEST(BalanceRecord, FieldsLieAtTheirOffsetsAndTheRestIsZero)
{
    const Block b = beamBlock();
    const std::string r = recordBytes(*b);
    ASSERT_EQ(r.size(), 1318u);
    EXPECT_EQ(textAt(r, 0), "JEN/A-125-2400");
    EXPECT_EQ(textAt(r, 31), "NEJ");
    EXPECT_EQ(textAt(r, 37), "L=2400|S=A|AC=KAJ-1");
    EXPECT_EQ(textAt(r, 638), "NUK-125");
    EXPECT_EQ(textAt(r, 669), "D=125") << "the sub-product's text has no accessory code";
    EXPECT_EQ(floatAt(r, 1270), 42.5f);
    EXPECT_EQ(floatAt(r, 1274), 3.5f) << "the second adjustment value";
    EXPECT_EQ(floatAt(r, 1278), 12.25f) << "the first adjustment value";
    // The lengths count the terminator: the product code has 14 characters and takes 15 bytes. The
    // three floats are adjacent, 12 bytes from 1270, so bytes 1282 to 1317 must be zeros as well.
    expectZerosElsewhere(r, {{0, 15}, {31, 4}, {37, 21}, {638, 8}, {669, 6}, {1270, 12}});
}

TEST(BalanceRecord, AProductWithoutSubProductHasZerosFrom638To1269)
{
    Block b = beamBlock();
    // Only the code is emptied. The pair D=125 and its count stay in the block, so the missing
    // text at 669 must follow from the empty code and not from the count.
    b->subproductcode[0] = '\0';
    const std::string r = recordBytes(*b);
    EXPECT_EQ(r.substr(638, 1270 - 638), std::string(1270 - 638, '\0'));
    EXPECT_EQ(textAt(r, 37), "L=2400|S=A|AC=KAJ-1");
    EXPECT_EQ(floatAt(r, 1270), 42.5f);
}

TEST(BalanceRecord, TextsThatFillTheirFieldsAreCutAndTerminated)
{
    Block b = beamBlock();
    // The whole array is filled, without a terminator, so a copy that trusted the source to end
    // would run into the field behind it. The record's code field spans bytes 0 to 30 and its
    // class field 31 to 36, which leaves 30 and 5 characters before the terminator.
    std::memset(b->productcode, 'C', sizeof b->productcode);
    std::memset(b->operatingpoint.dampercode, 'K', sizeof b->operatingpoint.dampercode);
    const std::string r = recordBytes(*b);
    EXPECT_EQ(textAt(r, 0), std::string(30, 'C'));
    EXPECT_EQ(textAt(r, 31), std::string(5, 'K'));
}

namespace {

// The technical database closed while this lives, opened again after when
// an earlier test had it open.
class TechDatabaseClosed {
public:
    // A negative handle means that the database is closed. The state is remembered before closing,
    // so the destructor reopens only what was open here.
    TechDatabaseClosed() : wasOpen_(qtd_gethandle() >= 0)
    {
        if (wasOpen_)
            qtd_close();
    }
    ~TechDatabaseClosed()
    {
        if (wasOpen_)
            qtd_open_on_demand();
    }
    // A copy would carry the same flag and open the database a second time when destroyed.
    TechDatabaseClosed(const TechDatabaseClosed&) = delete;
    TechDatabaseClosed& operator=(const TechDatabaseClosed&) = delete;

private:
    bool wasOpen_;
};

} // namespace

// A Zunt Pelmo beam takes its three values from the first module row: the
// heating part when the case is not cooling and that part is in use. Without
// the technical database the boost limits are 0 and 100, so the boost
// adjustment of a WUK opening w is 2 (w - 50).
TEST(BalanceRecord, AZuntPelmoBeamTakesItsValuesFromTheRowPartByCase)
{
    // Declared ahead of the loop, so the database stays closed for all the records filled below.
    TechDatabaseClosed closed;
    ASSERT_LT(qtd_gethandle(), 0) << "the limits below need the technical database closed";
    struct Case {
        int16_t heatingcase, heatflag;
        bool heating;
    } cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 3, true}, {2, -1, false}};
    // Both conditions must hold for the heating part: a case other than 0 and a marker above 0.
    // {2, 3} takes it, while {1, 0} and {2, -1} fall back to the cooling part.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.heatingcase << " heating marker " << c.heatflag);
        Block b = beamBlock();
        // The code is in small letters, so the beam must be recognised whatever the case of its
        // letters.
        std::strcpy(b->productcode, "qik-60-1200");
        put(&b->heatingcase, c.heatingcase);
        dsg_devicetype& row = b->beamrows[0];
        put(&row.heatflag1, c.heatflag);
        // The two parts hold different numbers, so a value from the wrong part is noticed: the
        // airflows add up to 10 + 5 = 15 for cooling and 20 + 8 = 28 for heating.
        put(&row.bq1, 10.0f);
        put(&row.br1, 5.0f);
        put(&row.ba1, 30.0f);
        put(&row.bc4, 60.0f);
        put(&row.bq5, 20.0f);
        put(&row.br5, 8.0f);
        put(&row.ba5, 40.0f);
        put(&row.bc8, 70.0f);
        const std::string r = recordBytes(*b);
        const float wuk = c.heating ? 70.0f : 60.0f;
        EXPECT_EQ(floatAt(r, 1270), c.heating ? 28.0f : 15.0f) << "airflow and boost airflow";
        EXPECT_EQ(floatAt(r, 1274), c.heating ? 40.0f : 30.0f) << "the boost setting";
        // An opening of 60 gives 2 * (60 - 50) = 20 and one of 70 gives 40.
        EXPECT_FLOAT_EQ(floatAt(r, 1278), 2.0f * (wuk - 50.0f));
        EXPECT_EQ(textAt(r, 31), "NEJ") << "the class is the operating point's still";
    }
}

namespace {

// The stand-in balancing program, started with the file it writes the block
// to, and ended by its process id.
class BalanceStandIn {
public:
    explicit BalanceStandIn(const std::wstring& out)
    {
        // Both paths are quoted because they may contain spaces. The command is a local string,
        // since CreateProcessW may write into the buffer it is given.
        std::wstring command = L"\"" + tavtest::binPath() + L"\\cadexp_balance_standin.exe\" \"" + out + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // A failed start leaves process_ null: the destructor then does nothing, and the test
        // fails when it looks for the window.
        if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return;
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
        // The window is made by another process at its own pace, so it is polled for up to about
        // five seconds. The constructor returns even if none appeared; the caller has to check.
        for (int i = 0; i < 500 && !cadexp_balance_window(); ++i)
            Sleep(10);
    }
    ~BalanceStandIn()
    {
        if (!process_)
            return;
        // TerminateProcess returns before the process is gone. The wait lets its window and open
        // files go first, as a later test requires that no balance window exists.
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, 5000);
        CloseHandle(process_);
    }
    // A copy would end the same process and close the same handle twice.
    BalanceStandIn(const BalanceStandIn&) = delete;
    BalanceStandIn& operator=(const BalanceStandIn&) = delete;

private:
    HANDLE process_ = nullptr;
};

// Gives up after about five seconds with an empty string, so a block that does not arrive fails
// the size check instead of hanging the run.
std::string waitForFile(const std::wstring& path)
{
    for (int i = 0; i < 500; ++i) {
        const std::string bytes = tavtest::readFileBytes(path);
        if (!bytes.empty())
            return bytes;
        Sleep(10);
    }
    return std::string();
}

bool clipboardHasText(const wchar_t* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    bool same = false;
    // The handle still belongs to the clipboard: it is locked for reading and unlocked, but not
    // freed. There is no return between opening and closing, since a clipboard left open would
    // block other users.
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            same = std::wcscmp(p, text) == 0;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return same;
}

} // namespace

TEST(BalanceHandover, TheStandInReadsTheVersionedBlockOnCommand800)
{
    tavtest::TempDir dir;
    const std::wstring out = dir.file(L"block.bin");
    // Declared after the folder and so destroyed before it: the process that writes block.bin has
    // ended when the folder is removed.
    BalanceStandIn standin(out);
    ASSERT_NE(cadexp_balance_window(), nullptr) << "the stand-in's window";
    EXPECT_EQ(cadexp_balance_running(), 1);
    const Block b = beamBlock();
    ASSERT_EQ(cadexp_balance_handover(nullptr, b.get()), 0);
    const std::string block = waitForFile(out);
    // The block is a two-byte text length, the version text, a four-byte record length and the
    // record. With the six characters of the version, the record length lies at 2 + 6 = 8 and the
    // record at 12.
    ASSERT_EQ(block.size(), 2u + 6u + 4u + 1318u);
    uint16_t n = 0;
    int32_t length = 0;
    std::memcpy(&n, block.data(), 2);
    std::memcpy(&length, block.data() + 8, 4);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(block.substr(2, 6), "2017.6");
    EXPECT_EQ(length, 1318);
    const std::string record = block.substr(12);
    EXPECT_EQ(record, recordBytes(*b));
    EXPECT_EQ(textAt(record, 0), "JEN/A-125-2400");
    EXPECT_EQ(floatAt(record, 1270), 42.5f);
}

TEST(BalanceHandover, WithoutABalanceWindowNothingIsPutOnTheClipboard)
{
    ASSERT_EQ(cadexp_balance_window(), nullptr);
    EXPECT_EQ(cadexp_balance_running(), 0);
    // A known text is put there first; a hand-over that emptied the clipboard before looking for
    // the window would lose it.
    ASSERT_EQ(gwclip_put_textw(nullptr, L"clipboard probe"), 0);
    const Block b = beamBlock();
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(cadexp_balance_handover(nullptr, b.get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Tav Balance must be running");
    EXPECT_TRUE(clipboardHasText(L"clipboard probe"));
}

namespace {

// The product view's last method call and selection for the command: a
// stand-in diagram library in a program folder of the test's own.
class BalanceCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = app_settings().programfolder;
        // Libraries loaded by earlier tests are freed before the folder changes, so the next call
        // loads the copy from the test's own folder.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_method.dll").c_str(), dir_.file(L"TAVDGR.DLL").c_str(),
                              FALSE));
        SetEnvironmentVariableA("TAV_STUB_LOG", pseltest::narrow(dir_.file(L"calls.log")).c_str());
        // The second test below depends on this: without a configured product there are no method
        // data to find.
        ASSERT_EQ(mlib_selection_method_data(), nullptr) << "no product is configured";
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        SetEnvironmentVariableA("TAV_STUB_LOG", nullptr);
        // Freed before the temporary folder goes, because Windows does not delete the file of a
        // loaded library.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
    }
    // A diagram method (312) that returns the result: 0 leaves a diagram shown.
    static void lastCall(int result)
    {
        // Set before the call, as the stub answers with this number; the ASSERT below confirms
        // that it came back through mlib_call.
        SetEnvironmentVariableA("TAV_STUB_RESULT", std::to_string(result).c_str());
        mlib_methodtype m = {};
        m.number = 312;
        std::strcpy(m.library, "TAVDGR");
        auto block = std::make_unique<ombr_methoddatatype>();
        ASSERT_EQ(mlib_call(&m, block.get()), result);
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
};

} // namespace

TEST_F(BalanceCommandTest, WithoutADiagramShownText4096)
{
    // With no diagram the command stops at its first check, so the user sees the message about the
    // diagram although the method data are missing too.
    lastCall(1);
    ASSERT_EQ(mlib_has_diagram(), 0);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(cadexp_balance_send(nullptr), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text,
              L"Flow pattern or dpt+Lp(A) diagram must be opened when balance export is used!");
}

TEST_F(BalanceCommandTest, WithADiagramButNoMethodDataTheCommandSaysSo)
{
    // A result of 0 gets past the diagram check, which leaves the missing method data as the
    // reason for the refusal.
    lastCall(0);
    ASSERT_EQ(mlib_has_diagram(), 1);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(cadexp_balance_send(nullptr), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Method data couldn't be found!");
}
