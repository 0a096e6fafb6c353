// What a user types into a design dialog and accepts is the design, field
// by field of each dialog family: the field changed, "Update results", OK;
// the accepted design then goes the host's way (the design-data text the
// product view and the order row keep, the method page's call without the
// dialog, the text again for the row added after it), and the dialog opened
// on it again shows the changed value and the results "Update results"
// showed (to the precision the design-data text keeps). A field a dialog does not keep would have its row say why.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "designdata/qa_designdata.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "prepare/tests/dsg_prepare_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

constexpr int kUpdateResults = 203;
constexpr int32_t kTextSize = 20000;

// One input field of a dialog family: the product and method that open
// the dialog, the edit and the text typed into it, and the result fields
// that must show again what "Update results" showed.
struct KeptField {
    const char* what;
    int16_t method;
    const char* code;
    const char* params;
    int choose;  // a radio button clicked first, or 0
    int field;
    const wchar_t* typed;
    std::vector<int> results;
};

const char kJen[] = "S=A|D=125|L=2400|FD=N|TC=C|AQ=N";

// The beam dialog 201 (JEN, "Design cooling"): its supply air 102, water
// flow 105 and room length 505; the air power 156, water power 157, total
// power 158 and outlet water 167.
// Panel 209 (ZOK, water only): total power 158, water mass flow 164, water
// pressure drop 166, outlet water 167; its water given by the temperatures
// (321) or by the mass flow (322), its fields 103 inlet, 105 mass flow and
// 107 outlet, and the room length 505. The mixing dialog 206 of a grille
// (VEQ, "Design supply") and of a diffuser (MIJ, "Design cooling"): the
// airflow 101, total pressure 164 and sound 165. The displacement dialog
// 203 (DIX, "Design cooling"): its airflow 101 and supply air 102, the heat
// gain 156, total pressure 164 and sound 165.
const KeptField kKeptFields[] = {
    {"beam 201 supply air", 111, "JEN/A-125-2400", kJen, 0, 102, L"16.0", {156, 157, 158, 167}},
    {"beam 201 water flow", 111, "JEN/A-125-2400", kJen, 0, 105, L"0.080", {156, 157, 158, 167}},
    {"beam 201 room length", 111, "JEN/A-125-2400", kJen, 0, 505, L"8.0", {156, 157, 158, 167}},
    {"panel 209 outlet water", 119, "ZOK-600-2400", "W=600|L=2400|TY=ST", 321, 107, L"16.0", {158, 164, 166, 167}},
    {"panel 209 inlet water", 119, "ZOK-600-2400", "W=600|L=2400|TY=ST", 321, 103, L"14.0", {158, 164, 166, 167}},
    {"panel 209 mass flow", 119, "ZOK-600-2400", "W=600|L=2400|TY=ST", 322, 105, L"0.050", {158, 164, 166, 167}},
    {"panel 209 room length", 119, "ZOK-600-2400", "W=600|L=2400|TY=ST", 0, 505, L"7.0", {158, 164, 166, 167}},
    {"grille 206 airflow", 161, "VEQ-400-150", "L=400|H=150", 0, DSGDLG_AIRFLOW_ID, L"80", {164, 165}},
    {"displacement 203 airflow", 121, "DIX-500-1000", "W=500|H=1000", 0, DSGDLG_AIRFLOW_ID, L"60", {156, 164, 165}},
    {"displacement 203 supply air", 121, "DIX-500-1000", "W=500|H=1000", 0, 102, L"19.0", {156, 164, 165}},
    {"diffuser 206 airflow", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 0, DSGDLG_AIRFLOW_ID, L"60",
     {164, 165}},
};

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// A result shown again: the same text, or for a number the same within
// 0.5 %. The design-data text keeps its numbers to its own decimals, so a
// total power may come back one watt apart.
::testing::AssertionResult sameResult(const std::wstring& shown, const std::wstring& updated)
{
    if (shown == updated)
        return ::testing::AssertionSuccess();
    wchar_t* end1 = nullptr;
    wchar_t* end2 = nullptr;
    const double a = std::wcstod(shown.c_str(), &end1), b = std::wcstod(updated.c_str(), &end2);
    if (end1 != shown.c_str() && *end1 == 0 && end2 != updated.c_str() && *end2 == 0 &&
        std::fabs(a - b) <= 0.005 * std::fabs(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << narrow(shown) << " shown again, " << narrow(updated) << " after the update";
}

class DsgDialogKept : public dsgpreptest::DesignEntryTest {
protected:
    void TearDown() override
    {
        dsg_set_interactive(0);
        DesignEntryTest::TearDown();
    }
    // The block as the host keeps it: written into the design-data text and
    // read into a new block of the product, as the order row and the product
    // view hold it.
    std::unique_ptr<ombr_methoddatatype> throughTheText(const KeptField& c, const ombr_methoddatatype& from)
    {
        std::vector<char> text(kTextSize);
        EXPECT_EQ(qa_varbuf_write_designdata(&from, text.data(), kTextSize), 0) << c.what;
        auto block = newBlock(c.method, c.code, c.params);
        EXPECT_EQ(qa_varbuf_read_designdata(block.get(), text.data()), 1) << c.what << ": " << text.data();
        return block;
    }
    // The dialog on the block, its script run; the entry's answer.
    static int16_t withDialog(ombr_methoddatatype* block, DialogDriver::Script script)
    {
        DialogDriver driver;
        driver.then(std::move(script));
        block->interactive = 1;
        const int16_t answer = ombr_entry(block);
        block->interactive = 0;
        EXPECT_EQ(driver.scriptsRun(), 1) << "the design dialog opens";
        return answer;
    }
};

} // namespace

TEST_F(DsgDialogKept, EachFieldAcceptedShowsAgainWithItsResults)
{
    for (const KeptField& c : kKeptFields) {
        SCOPED_TRACE(c.what);
        auto block = newBlock(c.method, c.code, c.params);
        qa_builtin_room(&block->room);
        block->room.status = 1;
        ASSERT_EQ(ombr_entry(block.get()), 0) << "the method page";

        std::vector<std::wstring> updated;
        const int16_t accepted = withDialog(block.get(), [&](DialogDriver& d) {
            if (c.choose)
                d.check(c.choose);
            EXPECT_NE(std::wcstod(d.text(c.field).c_str(), nullptr), std::wcstod(c.typed, nullptr))
                << "the typed value is a change";
            d.set(c.field, c.typed);
            d.click(kUpdateResults);
            const std::wstring status = d.status();
            EXPECT_TRUE(status.rfind(L"*OK*", 0) == 0 || status.rfind(L"Warnings", 0) == 0) << narrow(status);
            for (int id : c.results)
                updated.push_back(d.text(id));
            d.ok();
            if (d.open()) {
                ADD_FAILURE() << "OK refused: " << narrow(d.status());
                d.cancel();
            }
        });
        EXPECT_TRUE(accepted == 0 || accepted == 1) << accepted;

        auto page = throughTheText(c, *block);
        ASSERT_EQ(ombr_entry(page.get()), 0) << "the method page after OK";
        auto row = throughTheText(c, *page);
        withDialog(row.get(), [&](DialogDriver& d) {
            EXPECT_DOUBLE_EQ(std::wcstod(d.text(c.field).c_str(), nullptr), std::wcstod(c.typed, nullptr))
                << narrow(d.text(c.field));
            for (size_t i = 0; i < c.results.size() && i < updated.size(); ++i)
                EXPECT_TRUE(sameResult(d.text(c.results[i]), updated[i])) << "result field " << c.results[i];
            d.cancel();
        });
    }
}
