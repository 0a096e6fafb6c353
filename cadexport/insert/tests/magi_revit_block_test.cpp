// The Revit export as the main program calls it: the module's entry under
// its decorated name with a method call block built here, and the row
// values of a series beam with design cases read from the block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "dialogs/magi_dialog_ids.h"
#include "insert/magidrop_prepare.h"
#include "cad_standin_client.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_sample_catalogue.h"
#include "tavmagi_test_support.h"

namespace magirevit_block_test {

// MIJ as a diffuser and as a beam.
const std::string& kProducts = cadexptest::kMijDiffuserAndBeam;

// Writes into the slot numbered by the current count and then raises it, so a test that wants a
// false count must set it after its last pair. The texts are copied without a length check and
// must fit the slot's fields.
void addPair(ombr_methoddatatype& b, const char* key, const char* value)
{
    std::strcpy(b.params[b.nparams].key, key);
    std::strcpy(b.params[b.nparams].value, value);
    ++b.nparams;
}

// Returns an empty string both when the clipboard cannot be opened and when it holds nothing in
// the export's format.
std::wstring clipboardXml()
{
    std::wstring out;
    // Windows gives the same format number to everyone who registers the same name, which lets the
    // test find what the module stored.
    const UINT format = RegisterClipboardFormatW(L"ARVELA_TAV_EXPORT");
    if (!OpenClipboard(nullptr))
        return out;
    // The handle stays the clipboard's property, so the text is copied while it is locked and the
    // handle is not freed here.
    HANDLE data = GetClipboardData(format);
    if (data) {
        const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
        if (text)
            out = text;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return out;
}

bool holds(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

class MagiRevitBlock : public cadexptest::MethodEntryTest {
protected:
    // The decorated name is that of a 32-bit stdcall function with 8 bytes of arguments: the block
    // pointer and the RFA mode.
    explicit MagiRevitBlock(const std::string& products = kProducts)
        : MethodEntryTest("_magirevit_export@8", products)
    {
    }
    void SetUp() override
    {
        MethodEntryTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        // Text left by an earlier test or another program could otherwise pass for an export, or
        // spoil the checks that expect an empty clipboard.
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
    }
};

// Each case names three fragments the XML must hold and one it must not. An airflow of 0 leaves
// out the airflow element altogether, the coil type appears for the beam class but not for the
// diffuser, and the RFA mode is passed through unchanged.
TEST_F(MagiRevitBlock, TheBlocksProductAndOperationPointReachTheClipboard)
{
    const struct {
        const char* name;
        const char* cls;
        float airflow;
        int rfamode;
        int16_t nparams;  // stored count; the pairs after the first are empty
        const wchar_t* present[3];
        const wchar_t* absent;
    } cases[] = {
        {"diffuser", "MEZ", 30.0f, 2, 0,
         {L"<qpdClass>MEZ</qpdClass>", L"<qvAir_ls>30.0</qvAir_ls>", L"<rfaMode>2</rfaMode>"}, L"<coilType>"},
        {"diffuser without airflow", "MEZ", 0.0f, 1, 0,
         {L"<qpdClass>MEZ</qpdClass>", L"<rfaMode>1</rfaMode>", L"<qpdId>"}, L"<qvAir_ls>"},
        {"beam with a count beyond the slots", "NEJ", 40.0f, 3, 1000,
         {L"<qvAir_ls>40.0</qvAir_ls>", L"<coilType>1</coilType>", L"<rfaMode>3</rfaMode>"}, L"<qpdClass>MEZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = cadexptest::methodBlock("MIJ-100", c.cls, c.airflow);
        if (c.nparams) {
            // The pair goes in before the count is raised to 1000. The other way round, addPair
            // would use 1000 as its index and write outside the slots.
            addPair(*b, "TC", "C");
            b->nparams = c.nparams;
        }
        tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
        ASSERT_EQ(module_.entry()(b.get(), c.rfamode), 0) << cadexptest::seenText(harness);
        cadexptest::closeTimedMessage(harness);
        ASSERT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);
        EXPECT_TRUE(holds(harness.seen()[0].text, L"Revit data exported succesfully!"));
        const std::wstring xml = clipboardXml();
        for (const wchar_t* part : c.present)
            EXPECT_TRUE(holds(xml, part)) << cadexptest::narrow(part);
        EXPECT_FALSE(holds(xml, c.absent));
    }
}

// Every refusal returns -1 and leaves the clipboard as SetUp emptied it, so no case has to clear
// it for the next one.
TEST_F(MagiRevitBlock, ABadCallIsRefusedAndLeavesTheClipboard)
{
    const struct {
        const char* name;
        const char* cls;
        int16_t airflowflag;
        int rfamode;
        // The empty class has a valid airflow flag and still gets the message of an invalid
        // operation point; only the negative RFA mode is turned down without a word.
        const wchar_t* message;  // none: refused silently
    } cases[] = {
        {"negative RFA mode", "MEZ", 1, -1, nullptr},
        {"invalid operation point", "MEZ", 0, 1, L"Illegal operation point data."},
        {"no class", "", 1, 1, L"Illegal operation point data."},
        {"transfer grille", "QUX", 1, 1, L"Transfer grilles aren't supported in MagiCad"},
        {"plenum alone", "WOM", 1, 1, L"Plenums can't be inserted alone in MagiCad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = cadexptest::methodBlock("MIJ-100", c.cls, 30.0f);
        b->operatingpoint.airflowflag = c.airflowflag;
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(module_.entry()(b.get(), c.rfamode), -1);
        // A silent refusal must show no dialog at all, so the expected count is 0 when the case
        // has no message.
        ASSERT_EQ(harness.seen().size(), c.message ? 1u : 0u) << cadexptest::seenText(harness);
        if (c.message) {
            EXPECT_TRUE(holds(harness.seen()[0].text, c.message)) << cadexptest::seenText(harness);
        }
        EXPECT_EQ(clipboardXml(), L"");
    }
    // A missing block is refused silently too, although the RFA mode 1 is a valid one.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(module_.entry()(nullptr, 1), -1);
    EXPECT_TRUE(harness.seen().empty());
}

// With 2 units the cooling side gives Min 20 / 2 = 10, Normal 40 / 2 = 20 and Boost (40 + 30) / 2
// = 35. The heating side gives 10 / 2 = 5, 30 / 2 = 15 and (30 + 15) / 2 = 22.5. The setting
// values 40 and 60 are not divided.
TEST(MagiDropBlock, TheSeriesBeamValuesComeFromTheCurrentRowOfItsSide)
{
    const struct {
        const char* name;
        int16_t heatmode;
        // Index 99 is expected to end at row 6 as well, since an index past the end is clamped to
        // the last row. Index 2 points at a row this test leaves unfilled, so nothing is found
        // there.
        int16_t modulerow;  // the values stand in row 6
        const char* coolcode;
        const char* heatcode;
        int16_t coolflag, heatflag;
        bool found;
        float min, normal, boost, value;
    } cases[] = {
        {"cooling", 0, 6, "QIK-2400", "QIK-2400", 1, 1, true, 10.0f, 20.0f, 35.0f, 40.0f},
        {"heating", 1, 6, "QIK-2400", "QIK-2400", 1, 1, true, 5.0f, 15.0f, 22.5f, 60.0f},
        {"both takes heating", 2, 6, "", "QIK-2400", 0, 1, true, 5.0f, 15.0f, 22.5f, 60.0f},
        {"row index beyond the rows", 0, 99, "QIK-2400", "", 1, 0, true, 10.0f, 20.0f, 35.0f, 40.0f},
        {"another product's row", 0, 6, "QIK-1200", "QIK-2400", 1, 1, false, 0, 0, 0, 0},
        {"no cooling products", 0, 6, "QIK-2400", "QIK-2400", 0, 1, false, 0, 0, 0, 0},
        {"heating side of another", 1, 6, "QIK-2400", "QIK-1200", 1, 1, false, 0, 0, 0, 0},
        {"another row", 0, 2, "QIK-2400", "QIK-2400", 1, 1, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = cadexptest::methodBlock("QIK-2400", "NEJ", 20.0f);
        b->heatingcase = c.heatmode;
        b->modulerow = c.modulerow;
        b->layout.nsupply = 2;
        // The values always go into row 6, whatever the case's modulerow says, so a case finds
        // them only when its index leads there.
        dsg_devicetype& row = b->beamrows[6];
        std::strcpy(row.coolcode, c.coolcode);
        std::strcpy(row.heatcode, c.heatcode);
        row.coolflag1 = c.coolflag;
        row.heatflag1 = c.heatflag;
        row.bq1 = 40.0f;
        row.br1 = 30.0f;
        row.bc2 = 20.0f;
        row.bca = 40.0f;
        row.bq5 = 30.0f;
        row.br5 = 15.0f;
        row.bc6 = 10.0f;
        row.bc9 = 60.0f;
        // Built by hand instead of by magidrop_read_block, so no database is needed. The unit
        // count is therefore given here as well as in the block's layout.
        magidrop_source source{};
        std::strcpy(source.code, "QIK-2400");
        source.heatmode = c.heatmode;
        source.units = 2;
        magidrop_zunt_values v{};
        EXPECT_EQ(magidrop_zunt_row(b.get(), source, &v), c.found);
        // The values are compared in the cases that find nothing too: all four must then be zero.
        const float expect[4] = {c.min, c.normal, c.boost, c.value};
        const float got[4] = {v.airflow[0], v.airflow[1], v.airflow[2], v.value};
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], expect[i]) << i;
    }
}

// Reads one block twice, first with pair counts outside the slots and then with the true count, to
// show that fields without a zero and false counts do no harm to the result.
TEST(MagiDropBlock, TheBlockIsReadWithinItsFields)
{
    cadexptest::ProcessDatabase techdb(kProducts);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    auto b = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
    // Overwrites the whole field including the place of its zero, so the text read back is cut to
    // 30 characters. The class below is cut to three in the same way.
    std::memset(b->subproductcode, 'W', sizeof b->subproductcode);
    std::memset(b->operatingpoint.dampercode, 'Q', sizeof b->operatingpoint.dampercode);
    addPair(*b, "S", "A");
    // A pair without a name is skipped, not kept as an empty entry: of the three pairs added here,
    // two are counted later.
    addPair(*b, "", "junk");
    addPair(*b, "L", "1200");
    // A negative count reads as no pairs, but the slots keep their texts, which is why setting the
    // count to 3 further down brings the pairs back.
    b->nparams = -5;
    // The count is far above the single pair filled in below, and only that one is expected in the
    // result.
    b->nsubparams = 41;
    std::strcpy(b->subparams[0].key, "T");
    std::strcpy(b->subparams[0].value, "1");
    std::strcpy(b->accessories, "KAJ-100");
    b->operatingpoint.damper = 35.0f;
    b->operatingpoint.aqposition = 12.5f;
    b->operatingpoint.operatingflag = 1;
    b->operatingpoint.outvalue = 2;
    b->heatingcase = 2;
    // A block without a unit count is read as one unit, which keeps later divisions by the units
    // valid.
    b->layout.nsupply = 0;
    magidrop_source s;
    ASSERT_TRUE(magidrop_read_block(b.get(), &s));
    EXPECT_EQ(std::string(s.plenumcode), std::string(30, 'W'));
    EXPECT_STREQ(s.cls, "QQQ");
    EXPECT_EQ(s.npairs, 0);
    EXPECT_STREQ(s.params, "");
    EXPECT_EQ(s.nplenumpairs, 1);
    EXPECT_STREQ(s.plenumparams, "T=1");
    b->nparams = 3;
    ASSERT_TRUE(magidrop_read_block(b.get(), &s));
    EXPECT_EQ(s.npairs, 2);
    // The accessory list follows the pairs as an "AC" entry. In the first read, which had no
    // pairs, the text stayed empty although the accessory was already set.
    EXPECT_STREQ(s.params, "S=A|L=1200|AC=KAJ-100");
    const float got[3] = {s.airflow, s.adjust[0], s.adjust[1]};
    EXPECT_FLOAT_EQ(got[0], 30.0f);
    EXPECT_FLOAT_EQ(got[1], 35.0f);
    EXPECT_FLOAT_EQ(got[2], 12.5f);
    const int16_t words[4] = {s.cflag, s.supplykind, s.heatmode, s.units};
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[2], 2);
    EXPECT_EQ(words[3], 1);
    EXPECT_FALSE(magidrop_read_block(nullptr, &s));
}

// Products of the sample data: a series beam and a radiant panel.
class MagiRevitSample : public cadexptest::MethodEntryTest {
protected:
    // Passes no product table, so the base class's default applies. A test that relies on an empty
    // clipboard belongs in MagiRevitBlock, whose SetUp empties it.
    MagiRevitSample() : MethodEntryTest("_magirevit_export@8") {}
};

TEST_F(MagiRevitSample, TheRowsAirflowReplacesTheOperationPoints)
{
    // Normal: BQ1 / 2 units; Boost (its flow data sweep the WUK settings):
    // (BQ1 + BR1) / 2.
    const struct {
        bool boost;
        const wchar_t* qv;
    } cases[] = {{false, L"<qvAir_ls>20.0</qvAir_ls>"}, {true, L"<qvAir_ls>35.0</qvAir_ls>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boost ? "boost" : "normal");
        // The operation point's 25 differs from both expected airflows, 20 and 35, so a result
        // taken from it instead of from the row would fail.
        auto b = cadexptest::methodBlock("QIK/A-2400", "NEJ", 25.0f);
        for (const auto& p : {std::pair<const char*, const char*>{"S", "A"}, {"P", "A"}, {"LD", "L1N"}, {"L", "2400"},
                              {"D", "1200"}})
            addPair(*b, p.first, p.second);
        // The sample data has no model of its own for the series.
        std::strcpy(b->modelfiles[0], "arvela_adevice_jen");
        b->layout.nsupply = 2;
        // Must match the index of the row filled below, as the export reads only the current one.
        b->modulerow = 1;
        dsg_devicetype& row = b->beamrows[1];
        std::strcpy(row.coolcode, "QIK/A-2400");
        row.coolflag1 = 1;
        row.bq1 = 40.0f;
        row.br1 = 30.0f;
        row.bc2 = 20.0f;
        row.bca = 40.0f;
        // Declared before the harness, whose callback keeps a reference to it, so that it outlives
        // the harness.
        std::vector<bool> asked;
        // The first answer is for the dialog that asks for the design case, the second for the
        // success message, which closeTimedMessage then ends.
        tavtest::ModalUiHarness harness({IDOK, tavtest::ModalUiHarness::kWatchOnly});
        // The callback also runs for dialogs other than the case dialog; those without the Boost
        // button are left alone.
        harness.setOnShow([&asked, &c](HWND dlg) {
            if (!GetDlgItem(dlg, IDC_MD_CASEBOOST))
                return;
            // Recorded before the click on Boost, so it shows what the dialog had selected by
            // itself.
            asked.push_back(IsDlgButtonChecked(dlg, IDC_MD_CASENORMAL) == BST_CHECKED);
            if (c.boost)
                SendDlgItemMessageW(dlg, IDC_MD_CASEBOOST, BM_CLICK, 0, 0);
        });
        ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        cadexptest::closeTimedMessage(harness);
        // One entry that is true means the dialog came exactly once and opened with Normal
        // selected.
        EXPECT_EQ(asked, std::vector<bool>{true});
        const std::wstring xml = clipboardXml();
        EXPECT_TRUE(holds(xml, c.qv)) << cadexptest::narrow(xml);
        EXPECT_TRUE(holds(xml, L"<coilType>")) << cadexptest::narrow(xml);
    }
}

// The block's mode 0, 1 or 2 becomes "MW" C, H or HC, and a panel is accepted only with a unit
// count of exactly 1.
TEST_F(MagiRevitSample, ARadiantPanelGoesAloneInPanelMode)
{
    const struct {
        const char* name;
        int16_t units;
        int16_t heatmode;
        const char* given;  // the block's own "MW", none when empty
        bool ok;
        const char* mw;
    } cases[] = {
        {"cooling", 1, 0, "", true, "MW=C"},
        {"heating", 1, 1, "", true, "MW=H"},
        {"both replaces the block's", 1, 2, "B", true, "MW=HC"},
        {"two units", 2, 0, "", false, nullptr},
        {"no units", 0, 0, "", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = cadexptest::methodBlock("ZOK-600-2400", "", 0.0f);
        // Reading the block does not judge the operation point, so a panel with neither airflow
        // nor class still gets through.
        b->operatingpoint.airflowflag = 0;
        addPair(*b, "L", "2400");
        // The block's own "MW" is to be replaced, not joined by a second one; the exact compare of
        // the parameter text below would show a duplicate.
        if (c.given[0])
            addPair(*b, "MW", c.given);
        // A count of 0 is expected to be refused for a panel, whereas
        // TheBlockIsReadWithinItsFields has a diffuser's 0 read as one unit.
        b->layout.nsupply = c.units;
        b->heatingcase = c.heatmode;
        // The answer is used only by the refusal message; the accepted cases must show no dialog.
        tavtest::ModalUiHarness harness({IDOK});
        magidrop_source s;
        EXPECT_EQ(magidrop_read_block(b.get(), &s), c.ok);
        if (!c.ok) {
            ASSERT_EQ(harness.seen().size(), 1u);
            EXPECT_TRUE(holds(harness.seen()[0].text, L"You must have only a single panel")) << cadexptest::seenText(harness);
            continue;
        }
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        EXPECT_TRUE(s.panel);
        EXPECT_EQ(std::string(s.params), std::string("L=2400|") + c.mw);
    }
    // A diffuser is no panel, whatever its count.
    auto diffuser = cadexptest::methodBlock("MIJ/S-100-300(R4)", "MEZ", 30.0f);
    // Four units would be refused for a panel, so this shows that the limit depends on the kind of
    // product.
    diffuser->layout.nsupply = 4;
    magidrop_source s;
    ASSERT_TRUE(magidrop_read_block(diffuser.get(), &s));
    EXPECT_FALSE(s.panel);
}

// An airflow flag of 0 stops a diffuser in ABadCallIsRefusedAndLeavesTheClipboard, but must not
// stop a panel.
TEST_F(MagiRevitSample, APanelIsExportedWithoutAnOperationPoint)
{
    auto b = cadexptest::methodBlock("ZOK-600-2400", "", 0.0f);
    b->operatingpoint.airflowflag = 0;
    addPair(*b, "L", "2400");
    {
        // Scoped so that this harness is gone before the next one starts, which keeps the refusal
        // out of the messages counted for the successful export.
        tavtest::ModalUiHarness harness({IDOK});
        b->layout.nsupply = 3;
        EXPECT_EQ(module_.entry()(b.get(), 1), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_TRUE(holds(harness.seen()[0].text, L"You must have only a single panel")) << cadexptest::seenText(harness);
    }
    // The same block is used again with only the unit count changed, so the count alone accounts
    // for the earlier refusal.
    b->layout.nsupply = 1;
    tavtest::ModalUiHarness harness({IDOK, IDOK, tavtest::ModalUiHarness::kWatchOnly});
    ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
    cadexptest::closeTimedMessage(harness);
    ASSERT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);
    EXPECT_TRUE(holds(harness.seen()[0].text, L"Revit data exported succesfully!"));
    // The block gave an empty class, so the class found in the XML must come from the catalogue's
    // product.
    const std::wstring xml = clipboardXml();
    EXPECT_TRUE(holds(xml, L"<qpdClass>JIW</qpdClass>")) << cadexptest::narrow(xml);
    EXPECT_TRUE(holds(xml, L"<coilType>")) << cadexptest::narrow(xml);
}

// Two panels beside the sample catalogue whose configurations
// have the CAD-export parameter "MW": one offering "B" (both sides of the
// panel), one offering the sides "C" and "H" only.
const char kPanelTables[] = "[P MW]\n1503 = \"_MS\"\n1512 = \"Water sides\"\n"
                            "[C ZOX]\n1512 = \"ZOX panel\"\n1504 = \"6200\"\n1128 = 6\n"
                            "2601 = {\"W\", \"-\", \"\"}, {\"L\", \"-\", \"\"}, {\"MW\", \"\", \"\"}\n"
                            "2501 = \":300,600\"\n2502 = \":RANGE(1200,4800,300)\"\n2503 = \":B\"\n"
                            "[C ZOY]\n1512 = \"ZOY panel\"\n1504 = \"6200\"\n1128 = 6\n"
                            "2601 = {\"W\", \"-\", \"\"}, {\"L\", \"-\", \"\"}, {\"MW\", \"\", \"\"}\n"
                            "2501 = \":300,600\"\n2502 = \":RANGE(1200,4800,300)\"\n2503 = \":C;:H\"\n";

// The first panel offers only "B", which stands for modes 0 and 1 alike, while the second gets "C"
// or "H" by the mode. Mode 2 gives "HC" for both, even though neither table lists that value.
TEST(MagiDropPanel, TheConfigurationTellsWhenThePanelHasBothSides)
{
    cadexptest::ProcessDatabase techdb(kProducts);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    cadexptest::SampleCatalogue catalogue(kPanelTables);
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    const struct {
        const char* code;
        int16_t heatmode;
        const char* mw;
    } cases[] = {
        {"ZOX-600-2400", 0, "MW=B"},  {"ZOX-600-2400", 1, "MW=B"},  {"ZOX-600-2400", 2, "MW=HC"},
        {"ZOY-600-2400", 0, "MW=C"},  {"ZOY-600-2400", 1, "MW=H"},  {"ZOY-600-2400", 2, "MW=HC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " mode " + std::to_string(c.heatmode));
        auto b = cadexptest::methodBlock(c.code, "", 0.0f);
        // Only the length is given. The expected text has no "W", although the configuration has
        // that parameter, so the parameter text holds the block's own pairs and the added "MW" and
        // not the whole configuration.
        addPair(*b, "L", "2400");
        b->heatingcase = c.heatmode;
        tavtest::ModalUiHarness harness({IDOK});
        magidrop_source s;
        ASSERT_TRUE(magidrop_read_block(b.get(), &s)) << cadexptest::seenText(harness);
        EXPECT_TRUE(s.panel);
        EXPECT_EQ(std::string(s.params), std::string("L=2400|") + c.mw);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
    }
}

} // namespace magirevit_block_test
