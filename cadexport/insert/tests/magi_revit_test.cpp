// The Revit export: the XML it leaves on the clipboard (read back here and
// left in bin\revit-xml-out for the host-side XML check), the kept QPD file,
// the design case of a Zunt Pelmo beam and the record kept per code key.
#include "insert/magi_revit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "database/duv_database.h"
#include "dialogs/magi_dialog_ids.h"
#include "dialogs/magi_dialogs.h"
#include "env/qa_appenv.h"
#include "insert/magidrop_prepare.h"
#include "cad_standin_client.h"
#include "modal_ui_harness.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace {

// MIJ as a diffuser and as a beam.
const std::string kRevitProducts = std::string("\n[MEZ MIJ-*]\n1513 = \"CE,WA\"\n") + cadexptest::kMijFlowRecords +
                                   "[NEJ MIJ-*]\n" + cadexptest::kMijFlowRecords;

// The clipboard's "ARVELA_TAV_EXPORT" block as it is, terminator included.
std::wstring revitClipboard()
{
    // An empty string is the answer for each failure here: a clipboard that can't be opened, no
    // block of this format, or a block that can't be locked.
    std::wstring out;
    // Windows gives the same number for the same format name to whoever registers it, so the test
    // finds the export's block by name alone.
    const UINT format = RegisterClipboardFormatW(L"ARVELA_TAV_EXPORT");
    if (!OpenClipboard(nullptr))
        return out;
    // The handle stays the clipboard's own: it is locked and copied from, not freed, and the copy
    // has to be finished before CloseClipboard.
    HANDLE block = GetClipboardData(format);
    if (block) {
        const auto* text = static_cast<const wchar_t*>(GlobalLock(block));
        // The length comes from the size of the block, not from a search for the null, so the
        // terminator and anything after it are kept for the test to look at.
        const size_t chars = GlobalSize(block) / sizeof(wchar_t);
        if (text)
            out.assign(text, chars);
        GlobalUnlock(block);
    }
    CloseClipboard();
    return out;
}

// The block's text for the host check, with the element texts it must
// hold ("path<TAB>text") and the elements it must not ("!path").
void leaveForCheck(const std::string& name, const std::wstring& block, const std::vector<std::string>& expect)
{
    // The folder lies beside the test's binaries; CreateDirectoryA just fails when an earlier case
    // has made it, and the result is not needed.
    const std::string folder = cadexptest::narrow(tavtest::binPath()) + "\\revit-xml-out";
    CreateDirectoryA(folder.c_str(), nullptr);
    // Binary mode matters: in text mode each 0x0A byte would get a 0x0D before it, which breaks
    // the two-byte characters.
    std::ofstream xml(folder + "\\" + name + ".xml", std::ios::binary);
    // Two bytes for each wchar_t of Windows; the closing null is written along with the text.
    xml.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
    std::ofstream lines(folder + "\\" + name + ".expect", std::ios::binary);
    for (const std::string& line : expect)
        lines << line << "\n";
}

bool has(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// The text members are set to empty strings because the zeroed structure would leave them null.
// The members are plain pointers, so whatever a test puts there has to outlive the run.
magirevit_product diffuser(float airflow)
{
    magirevit_product p{};
    p.code = "MIJ-100";
    p.plenumcode = "";
    p.modelname = "";
    p.accessories = "";
    p.params = "";
    p.cls = "MEZ";
    p.validity = 1;
    p.airflow = airflow;
    // pressureAt passes the same "no adjustment" values to its database, so the expected and the
    // exported pressure rest on the same product.
    p.adjust[0] = p.adjust[1] = MAGI_NO_ADJUSTMENT;
    return p;
}

class MagiRevit : public ::testing::Test {
protected:
    MagiRevit() : folders_(tavtest::binPath() + L"\\data"), techdb_(kRevitProducts) {}
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test's body, while TearDown still runs and closes the
        // catalogue.
        ASSERT_TRUE(techdb_.ok()) << techdb_.message();
        ASSERT_TRUE(cadexptest::openSampleCatalogue());
        // Each test starts from a fresh record.
        magirevit_remembered("---", "");
        // A file kept by an earlier test would satisfy the check that the export leaves one.
        DeleteFileA(cadexptest::tempQpd("_revit").c_str());
    }
    void TearDown() override { duv_close(); }

    // The pressure the export must write, from a product database of its own.
    float pressureAt(const char* cls, float airflow)
    {
        // The code is fixed to "MIJ-100", the one diffuser() sets, and only class and airflow
        // vary. A failed setup gives -1, which no caller here takes for a missing value.
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        if (!db.setup(nullptr, cls, "", "", "MIJ-100", "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            return -1.0f;
        return db.min_total_pressure(airflow);
    }

    cadexptest::Folders folders_;
    cadexptest::ProcessDatabase techdb_;
};

// The pressures and airflows are compared as text, so they need one decimal as in the XML: 30
// becomes "30.0".
std::string oneDecimal(float v)
{
    char s[40];
    std::snprintf(s, sizeof s, "%.1f", v);
    return s;
}

TEST(MagiRevitKey, TheCodeKeyTakesThreeCharactersOfEachCode)
{
    const struct {
        const char* code;
        const char* plenum;
        const char* key;
    } cases[] = {{"MIJ-100", "", "MIJ"}, {"MIJ-100", "WOM-1", "MIJ+WOM"}, {"AB", nullptr, "AB"}, {"", "", ""}};
    // A code shorter than three characters is taken whole, and a null plenum counts like an empty
    // one: neither adds the "+" part.
    for (const auto& c : cases) {
        char key[MAGIDROP_KEY_SIZE];
        magidrop_code_key(c.code, c.plenum, key);
        EXPECT_STREQ(key, c.key) << c.code;
    }
}

TEST(MagiRevitKey, ARecordIsKeptUnderItsKeyOnly)
{
    magirevit_record* r = magirevit_remembered("MIJ-100", "");
    // The record is changed through the returned pointer, and the next calls must see it:
    // "MIJ-100" and "MIJ-200" both shorten to "MIJ".
    r->designcase = MAGIDROP_CASE_BOOST;
    r->airflow[0] = 12.0f;
    EXPECT_EQ(magirevit_remembered("MIJ-200", "")->designcase, MAGIDROP_CASE_BOOST);
    EXPECT_FLOAT_EQ(magirevit_remembered("MIJ-200", "")->airflow[0], 12.0f);
    // The plenum makes the key "MIJ+WOM", so this is another record, with the Normal case and zero
    // airflow to start from.
    r = magirevit_remembered("MIJ-200", "WOM-1");
    EXPECT_EQ(r->designcase, MAGIDROP_CASE_NORMAL);
    EXPECT_FLOAT_EQ(r->airflow[0], 0.0f);
}

TEST_F(MagiRevit, TheClipboardHoldsTheProductAndTheFileStays)
{
    // A beam of class NEJ is written as JIW, a diffuser keeps MEZ. The coil state follows the TC
    // parameter: "C" gives 1, "N" gives 0 and a beam without it gives 2.
    const struct {
        const char* name;
        const char* cls;
        float airflow;
        const char* tc;     // the beam's coil parameter, none when empty
        const char* coil;   // coil state written, none for a diffuser
        const char* magiclass;
    } cases[] = {
        {"revit_diffuser", "MEZ", 30.0f, "", nullptr, "MEZ"},
        {"revit_diffuser_no_airflow", "MEZ", 0.0f, "", nullptr, "MEZ"},
        {"revit_beam_cooling_coil", "NEJ", 40.0f, "C", "1", "JIW"},
        {"revit_beam_no_coil_parameter", "NEJ", 40.0f, "", "2", "JIW"},
        {"revit_beam_no_airflow", "NEJ", 0.0f, "N", "0", "JIW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        magirevit_product p = diffuser(c.airflow);
        p.cls = c.cls;
        qa_propar tc{};
        std::strcpy(tc.key, "TC");
        std::strcpy(tc.value, c.tc);
        p.pairs = &tc;
        // With no coil parameter the count is 0, so the pair that p.pairs still points at is not
        // part of the product.
        p.npairs = c.tc[0] ? 1 : 0;
        // The parameter goes in twice, as a pair and as text such as "TC=C". The string is a named
        // local because p.params keeps only its pointer.
        const std::string params = c.tc[0] ? std::string("TC=") + c.tc : std::string();
        p.params = params.c_str();
        tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
        ASSERT_EQ(magirevit_run(nullptr, p, 2), 0) << cadexptest::seenText(harness);
        cadexptest::closeTimedMessage(harness);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_TRUE(has(harness.seen()[0].text, L"Revit data exported succesfully!")) << cadexptest::seenText(harness);
        EXPECT_NE(GetFileAttributesA(cadexptest::tempQpd("_revit").c_str()), INVALID_FILE_ATTRIBUTES);
        const std::wstring block = revitClipboard();
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block.back(), L'\0');
        // The first null is also the last character: exactly one terminator, with no padding
        // behind it.
        EXPECT_EQ(block.find(L'\0'), block.size() - 1);
        // rfind with position 0 can match only at the very start, so nothing may come before the
        // XML declaration.
        EXPECT_EQ(block.rfind(L"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n", 0), 0u);
        std::vector<std::string> expect = {"qpdClass\t" + std::string(c.magiclass),
                                           "qpdFileName\t" + cadexptest::tempQpd("_revit"), "rfaMode\t2"};
        // With zero airflow the export must leave out both the airflow and the pressure, not write
        // them as 0.0.
        if (c.airflow > 0.5f) {
            expect.push_back("qvAir_ls\t" + oneDecimal(c.airflow));
            expect.push_back("dpTot_Pa\t" + oneDecimal(pressureAt(c.cls, c.airflow)));
        } else {
            expect.push_back("!qvAir_ls");
            expect.push_back("!dpTot_Pa");
        }
        expect.push_back(c.coil ? std::string("coilType\t") + c.coil : std::string("!coilType"));
        EXPECT_EQ(has(block, L"<coilType>"), c.coil != nullptr);
        EXPECT_EQ(has(block, L"<qvAir_ls>"), c.airflow > 0.5f);
        leaveForCheck(c.name, block, expect);
    }
}

TEST_F(MagiRevit, AZuntPelmoBeamAsksForTheDesignCaseAndKeepsIt)
{
    // The beam's own airflow of 20 equals its Normal value, so the 35.0 expected below can come
    // only from the Boost choice.
    magirevit_product p = diffuser(20.0f);
    p.cls = "NEJ";
    p.zunt = p.zuntrow = true;
    p.zuntairflow[0] = 10.0f;
    p.zuntairflow[1] = 20.0f;
    p.zuntairflow[2] = 35.0f;
    std::vector<bool> normalChecked, boostChecked;
    {
        tavtest::ModalUiHarness harness({IDOK, tavtest::ModalUiHarness::kWatchOnly});
        harness.setOnShow([&](HWND dlg) {
            // The hook also runs for the message after the export, which has no such button and is
            // passed over.
            if (!GetDlgItem(dlg, IDC_MD_CASEBOOST))
                return;
            normalChecked.push_back(IsDlgButtonChecked(dlg, IDC_MD_CASENORMAL) == BST_CHECKED);
            // CheckRadioButton changes only the marks and notifies nobody, so the WM_COMMAND of a
            // click is sent by hand. Its high word is 0, which is BN_CLICKED.
            CheckRadioButton(dlg, IDC_MD_CASEMIN, IDC_MD_CASEBOOST, IDC_MD_CASEBOOST);
            SendMessageW(dlg, WM_COMMAND, IDC_MD_CASEBOOST, 0);
        });
        ASSERT_EQ(magirevit_run(nullptr, p, 1), 0) << cadexptest::seenText(harness);
    }
    std::wstring block = revitClipboard();
    EXPECT_TRUE(has(block, L"<qvAir_ls>35.0</qvAir_ls>"));
    leaveForCheck("revit_zunt_boost", block,
                  {"qvAir_ls\t35.0", "dpTot_Pa\t" + oneDecimal(pressureAt("NEJ", 35.0f)), "coilType\t2"});
    {
        // Same code prefix: the dialog offers Boost again.
        tavtest::ModalUiHarness harness({IDOK, tavtest::ModalUiHarness::kWatchOnly});
        harness.setOnShow([&](HWND dlg) {
            // Nothing is chosen this time, so the 35.0 of the second export has to come from the
            // remembered case.
            if (GetDlgItem(dlg, IDC_MD_CASEBOOST))
                boostChecked.push_back(IsDlgButtonChecked(dlg, IDC_MD_CASEBOOST) == BST_CHECKED);
        });
        p.code = "MIJ-200";
        ASSERT_EQ(magirevit_run(nullptr, p, 1), 0) << cadexptest::seenText(harness);
    }
    // Comparing whole vectors also proves that the case dialog came up exactly once in each run.
    EXPECT_EQ(normalChecked, std::vector<bool>{true});
    EXPECT_EQ(boostChecked, std::vector<bool>{true});
    EXPECT_EQ(magirevit_remembered("MIJ-1", "")->designcase, MAGIDROP_CASE_BOOST);
    const std::wstring second = revitClipboard();
    EXPECT_TRUE(has(second, L"<qvAir_ls>35.0</qvAir_ls>"));
    {
        // Cancel ends the export and leaves the clipboard as it was.
        tavtest::ModalUiHarness harness({IDCANCEL});
        EXPECT_EQ(magirevit_run(nullptr, p, 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(revitClipboard(), second);
}

TEST_F(MagiRevit, ABadOperationPointIsRefusedWithItsMessage)
{
    const struct {
        const char* cls;
        int32_t validity;
        const wchar_t* text;
    } cases[] = {{"MEZ", 0, L"Illegal operation point data."},
                 {"", 1, L"Illegal operation point data."},
                 {"QUX", 1, L"Transfer grilles aren't supported in MagiCad"},
                 {"WOM", 1, L"Plenums can't be inserted alone in MagiCad"}};
    for (const auto& c : cases) {
        magirevit_product p = diffuser(30.0f);
        p.cls = c.cls;
        p.validity = c.validity;
        tavtest::ModalUiHarness harness({IDOK});
        // The result is -1 for a bad validity, an empty class and a class that can't be exported,
        // and one box tells the reason.
        EXPECT_EQ(magirevit_run(nullptr, p, 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u) << c.cls;
        EXPECT_TRUE(has(harness.seen()[0].text, c.text)) << cadexptest::seenText(harness);
    }
}

TEST_F(MagiRevit, AClipboardHeldElsewhereFailsWithItsMessage)
{
    // "opened" holds this thread back until the clipboard is taken, "done" keeps it taken until
    // the export has failed.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool held = false;
    std::thread holder([&] {
        // A window of another thread holds the clipboard open.
        HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        held = OpenClipboard(window) != FALSE;
        SetEvent(opened);
        WaitForSingleObject(done, 10000);
        // Only the thread that opened the clipboard can close it, so this happens here and not in
        // the test's own thread.
        if (held)
            CloseClipboard();
        DestroyWindow(window);
    });
    WaitForSingleObject(opened, 10000);
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(magirevit_run(nullptr, diffuser(30.0f), 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_TRUE(has(harness.seen()[0].text, L"Copying Revit XML code to clipboard failed!"))
            << cadexptest::seenText(harness);
    }
    SetEvent(done);
    // After the join "held" can be read and the events closed, since the other thread no longer
    // uses them.
    holder.join();
    CloseHandle(opened);
    CloseHandle(done);
    // Had the other thread not got the clipboard, the failure above would prove nothing.
    EXPECT_TRUE(held);
}

} // namespace
