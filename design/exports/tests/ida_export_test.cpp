/*
 * Runs the IDA export from its settings dialog to the clipboard with a fake calculation in place
 * of the design core, so the expected table can be built here by the same table builder. Each test
 * binds the fake through the fixture, scripts the answers to the dialog and message boxes, calls
 * the export and then looks at the return code, the clipboard, the stored settings and the boxes
 * seen. Settings, binding and clipboard are shared by the whole process, so tests set the ones
 * they depend on first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "dialogs/tests/dsgdlg_driver.h"
#include "dsg_host_harness.h"
#include "exports/exports_ids.h"
#include "exports/ida_export.h"
#include "modal_ui_harness.h"
#include "varbuf/qa_propar.h"

namespace {

// A beam whose power grows with the room temperature; airflow 0 when fixed.
int fakeAirflow(void* ctx, int fixed, float)
{
    *static_cast<float*>(ctx) = fixed ? 0.0f : 40.0f;
    return 0;
}

// The airflow is the one fakeAirflow last wrote to the context, so that call has to come first. At
// a room temperature of 22 the power is 30 x (22 - 14.5) = 225.
int fakeCapacity(void* ctx, float troom, ida_pointtype* p)
{
    *p = {*static_cast<float*>(ctx), 30.0f * (troom - 14.5f), 14.0f, 15.0f};
    return 0;
}

// The bound calculations keep a pointer to this value after bindFake has returned, so it cannot be
// a local there.
float fakeAirflowValue = 0.0f;

// The block and the settings are ignored, which lets expectedTable pass a null block.
void bindFake(ombr_methoddatatype*, const ida_settingstype*, ida_calcstype* calcs)
{
    *calcs = {&fakeAirflowValue, fakeAirflow, fakeCapacity};
}

// The fake bound and the settings at their defaults while it lives.
struct IdaExportFixture {
    IdaExportFixture()
    {
        ida_calcs_bind = bindFake;
        // A test may leave changed settings behind, as the coil and range tests do; the next
        // fixture starts from the defaults again.
        ida_settings_defaults(ida_settings());
    }
    ~IdaExportFixture() { ida_calcs_bind = nullptr; }
};

std::unique_ptr<ombr_methoddatatype> beamBlock(const char* tc, int16_t method)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(block->productcode, "MOJ/A-F2D-1200-800");
    int16_t count = 0;
    // The setter counts in a local variable, and the block knows of the parameter only once that
    // count is stored in it.
    qa_set_propar(block->params, &count, "TC", tc);
    block->nparams = count;
    block->method = method;
    return block;
}

std::wstring clipboardText()
{
    std::wstring text;
    // The marker text makes a clipboard that could not be opened fail a comparison instead of
    // passing for an empty one.
    if (!OpenClipboard(nullptr))
        return L"<not opened>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            // The handle stays the clipboard's own, so the text is copied before unlocking and
            // closing, and nothing is freed.
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

void putClipboardText(const wchar_t* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size is in bytes and includes the terminating zero, which readers of CF_UNICODETEXT rely
    // on.
    const size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), text, size);
    GlobalUnlock(h);
    // Once the clipboard has accepted the memory it belongs to the system and must not be freed
    // here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

std::wstring expectedTable(int fixed)
{
    ida_settingstype s;
    ida_settings_defaults(&s);
    s.fixed_airflow = static_cast<int16_t>(fixed);
    ida_calcstype calcs;
    bindFake(nullptr, &s, &calcs);
    std::wstring text;
    // The user's decimal separator is used as in the export, so the comparison holds under any
    // locale. It proves the way to the clipboard, not the figures, since both sides share the
    // builder.
    ida_table_build(nullptr, &s, &calcs, ida_decimal_separator(), &text);
    return text;
}

} // namespace

TEST(IdaExport, TableReachesTheClipboard)
{
    IdaExportFixture fixture;
    // Known other text goes in first, so a table left by an earlier test cannot make this one
    // pass.
    putClipboardText(L"before");
    auto block = beamBlock("G", 104);
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    ASSERT_EQ(ida_information_to_clipboard(block.get()), 0);
    EXPECT_EQ(clipboardText(), expectedTable(0));
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[1].text.find(L"Data succesfully exported to clipboard!"), std::wstring::npos);
}

TEST(IdaExport, CancelLeavesTheClipboard)
{
    IdaExportFixture fixture;
    putClipboardText(L"kept");
    auto block = beamBlock("G", 104);
    const ida_settingstype before = *ida_settings();
    tavtest::ModalUiHarness harness({IDCANCEL});
    // The edit is made before the cancel, so the test shows that a typed value does not reach the
    // stored settings.
    harness.setOnShow([](HWND dlg) { SetDlgItemTextW(dlg, IDC_IDA_T1, L"30"); });
    EXPECT_EQ(ida_information_to_clipboard(block.get()), -1);
    EXPECT_EQ(clipboardText(), L"kept");
    EXPECT_EQ(ida_settings()->troom[0], before.troom[0]);
    EXPECT_EQ(harness.seen().size(), 1u);
}

TEST(IdaExport, CoilWithoutHeatingResetsTheCase)
{
    IdaExportFixture fixture;
    // Heating is stored beforehand; the C coil must disable that choice, check cooling and store 0
    // on OK.
    ida_settings()->opcase = 1;
    auto block = beamBlock("C", 104);
    bool heatingEnabled = true, coolingChecked = false;
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([&](HWND dlg) {
        // The hook can also run for the success box, which has no such control. Without this
        // return, coolingChecked would be overwritten with false.
        if (GetDlgItem(dlg, IDC_IDA_HEATING) == nullptr)
            return;
        heatingEnabled = IsWindowEnabled(GetDlgItem(dlg, IDC_IDA_HEATING)) != 0;
        coolingChecked = IsDlgButtonChecked(dlg, IDC_IDA_COOLING) == BST_CHECKED;
        SetDlgItemTextW(dlg, IDC_IDA_QMW, L"0.2");
    });
    ASSERT_EQ(ida_information_to_clipboard(block.get()), 0);
    EXPECT_FALSE(heatingEnabled);
    EXPECT_TRUE(coolingChecked);
    EXPECT_EQ(ida_settings()->opcase, 0);
    EXPECT_NEAR(ida_settings()->qmw, 0.2f, 1e-6f);
}

TEST(IdaExport, FixedAirflowMethodGivesOneBlock)
{
    IdaExportFixture fixture;
    auto block = beamBlock("G", 112);
    bool pressuresDisabled = false;
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([&](HWND dlg) {
        // The pressure field exists only in the settings dialog, so the success box leaves the
        // flag alone. With method 112 the field must be both disabled and empty.
        if (HWND dp = GetDlgItem(dlg, IDC_IDA_DP1))
            pressuresDisabled = !IsWindowEnabled(dp) && GetWindowTextLengthW(dp) == 0;
    });
    ASSERT_EQ(ida_information_to_clipboard(block.get()), 0);
    EXPECT_TRUE(pressuresDisabled);
    EXPECT_EQ(clipboardText(), expectedTable(1));
}

TEST(IdaExport, ExportedUnderItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    // The @4 stands for the single pointer argument of a 32-bit stdcall function.
    EXPECT_NE(GetProcAddress(module.module(), "_ida_information_to_clipboard@4"), nullptr);
}

TEST(IdaExport, AClipboardHeldElsewhereGivesMinusOneAndNoSuccessBox)
{
    IdaExportFixture fixture;
    putClipboardText(L"held");
    // Another thread holds the clipboard open while the export runs.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        // A window belongs to the thread that created it, so the holder creates and destroys its
        // own.
        HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        const BOOL ok = OpenClipboard(owner);
        // Signalled even when opening failed, so the main thread does not sit out its ten seconds.
        SetEvent(opened);
        WaitForSingleObject(release, 10000);
        if (ok)
            CloseClipboard();
        DestroyWindow(owner);
    });
    WaitForSingleObject(opened, 10000);
    auto block = beamBlock("G", 104);
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    // The result is kept and checked only after the holder is released and joined; the clipboard
    // can then be read again, and no early exit leaves a joinable thread, whose destructor would
    // end the program.
    const int rc = ida_information_to_clipboard(block.get());
    SetEvent(release);
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(clipboardText(), L"held");
}

TEST(IdaExport, ValuesOutOfRangeKeepTheSettingsDialogOpenWithTheirRange)
{
    IdaExportFixture fixture;
    auto block = beamBlock("G", 104);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // These two valid values are typed before the first refusal and looked for again in the
        // stored settings at the end.
        dd.set(IDC_IDA_DP2, L"150");
        dd.set(IDC_IDA_T3, L"30");
        const struct {
            int id;
            const wchar_t *bad, *good;
        } fields[] = {
            {IDC_IDA_DP1, L"0.5", L"60"},
            {IDC_IDA_DP3, L"12000", L"220"},
            {IDC_IDA_T1, L"abc", L"21"},
            {IDC_IDA_T2, L"100", L"24"},
            {IDC_IDA_QMW, L"0.0001", L"0.05"},
            {IDC_IDA_QMW, L"1.5", L"0.05"},
            {IDC_IDA_T1, L"21.5.0", L"21"},
        };
        // Each bad value is replaced by a good one before the next round, so every refusal comes
        // from the field under test and the focus must land there.
        for (const auto& f : fields) {
            const std::wstring kept = dd.text(f.id);
            dd.set(f.id, f.bad);
            dd.ok();
            EXPECT_TRUE(dd.open()) << f.bad;
            EXPECT_EQ(dd.focus(), GetDlgItem(dd.dlg(), f.id)) << f.bad;
            dd.set(f.id, f.good);
        }
        dd.ok();
    });
    ASSERT_EQ(ida_information_to_clipboard(block.get()), 0);
    const auto& seen = d.seen();
    ASSERT_EQ(seen.size(), 9u) << "seven range boxes, the dialog and the success box";
    // Each names its field before the range.
    const wchar_t* ranges[] = {L"dp1: 1 ... 9999 Pa", L"dp3: 1 ... 9999 Pa",     L"T1: 0.0 ... 99.0",
                               L"T2: 0.0 ... 99.0",   L"Qmw: 0.001 ... 1.000 kg/s", L"Qmw: 0.001 ... 1.000 kg/s",
                               L"T1: 0.0 ... 99.0"};
    // A find result of 0 means the text begins with the field's name. The range boxes take the
    // first seven places because the settings dialog, still open behind them, is recorded later.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(seen[i].text.find(ranges[i]), 0u) << i << ": " << std::wstring(seen[i].text);
    const ida_settingstype& s = *ida_settings();
    EXPECT_FLOAT_EQ(s.dp[0], 60.0f);
    EXPECT_FLOAT_EQ(s.dp[1], 150.0f) << "a value typed before a refusal is kept";
    EXPECT_FLOAT_EQ(s.dp[2], 220.0f);
    EXPECT_FLOAT_EQ(s.troom[0], 21.0f);
    EXPECT_FLOAT_EQ(s.troom[1], 24.0f);
    EXPECT_FLOAT_EQ(s.troom[2], 30.0f);
    EXPECT_NEAR(s.qmw, 0.05f, 1e-6f);
}

TEST(IdaExport, ARefusedValueThenCancelKeepsTheEarlierSettings)
{
    IdaExportFixture fixture;
    putClipboardText(L"kept");
    auto block = beamBlock("G", 104);
    const ida_settingstype before = *ida_settings();
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        // 75 is a valid pressure, but -5 lies below the 0.0 limit. The refusal followed by cancel
        // must drop both, so the stored settings are compared byte for byte.
        dd.set(IDC_IDA_DP1, L"75");
        dd.set(IDC_IDA_T2, L"-5");
        dd.ok();
        EXPECT_TRUE(dd.open());
        dd.cancel();
    });
    EXPECT_EQ(ida_information_to_clipboard(block.get()), -1);
    EXPECT_EQ(d.seen().size(), 2u);
    EXPECT_EQ(std::memcmp(ida_settings(), &before, sizeof before), 0);
    EXPECT_EQ(clipboardText(), L"kept");
}
