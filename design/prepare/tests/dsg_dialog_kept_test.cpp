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
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/duv_database.h"
#include "designdata/qa_designdata.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

constexpr int kUpdateResults = 203;

// One input field of a dialog family: the product and method that open
// the dialog, the edit and the text typed into it (or the combo box and the
// item chosen), and the result fields that must show again what "Update
// results" showed.
struct KeptField {
    const char* what;
    int family;  // the dialog the program opens: 201, 203, 204, 206, 207, 208, 209 or 210
    int16_t method;
    const char* code;
    const char* params;
    int choose;  // a radio button clicked first, or 0
    int field;
    const wchar_t* typed;
    std::vector<int> results;
    bool combo = false;
    // An edit typed before the change, or 0: a count of devices changed
    // needs an airflow that each device can take.
    int also = 0;
    const wchar_t* alsoTyped = nullptr;
};

const char kJen[] = "S=A|D=125|L=2400|FD=N|TC=C|AQ=N";
const char kZok[] = "W=600|L=2400|TY=ST";
const char kVeq[] = "L=400|H=150";
const char kDix[] = "W=500|H=1000";
const char kMij[] = "S=S|D=125|W=600|J=R4";
const char kQok[] = "S=A|D=125|L=2400";
const char kQik[] = "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N";
const char kZom[] = "L=1200|N=2|SA=NA|OP=2|HC=C";
const char kMuq[] = "S=S|W=600|L=2400|TY=AC";

// The results each family shows: beam 201 its air power 156, water power
// 157, total power 158 and outlet water 167; the two-chamber 204 and nozzle
// 207 beams their air and water power, water pressure drop 166 and outlet
// water; panel 209 its total power 158, water mass flow 164, water pressure
// drop and outlet water; panel 210 its supply air and panel capacity, the
// total capacity 163, the water mass flow and the outlet water; the mixing
// dialog 206 its total pressure 164 and sound 165; the slot dialog 208 its
// static 106 and total 164 pressure and total power 163; the displacement
// dialog 203 its heat gain 156, total pressure and sound.
const std::vector<int> kBeam = {156, 157, 158, 167};
const std::vector<int> kBeam2 = {156, 157, 166, 167};
const std::vector<int> kPanel = {158, 164, 166, 167};
const std::vector<int> kPanel2 = {156, 157, 163, 164, 167};
const std::vector<int> kMixing = {164, 165};
const std::vector<int> kSlot = {164, 163};
const std::vector<int> kDisplacement = {156, 164, 165};

// The sample products by the methods their pages offer: the beam JEN, the
// two-chamber beam QOK and the nozzle-chamber beam QIK on "Design cooling",
// the panels ZOK (water only) and MUQ (with air), the diffusers MIJ and ZOM
// (slots), the displacement unit DIX, and the grille VEQ on "Design
// supply". The fields: the airflow 101 (its radio 120 first where the
// dialog also takes a pressure), the supply air 102 and the second
// chamber's 302, the inlet water 103, the outlet water 107 (radio 321) or
// the water mass flow 105 (radio 322), the room length 505, width 506 and
// height 507, and the pressures given instead of the airflow: the total
// pressure (radio 122; 164 in the mixing and slot dialogs, 134 in panel 210)
// and panel 210's static pressure 135 (radio 121). The sample grille and
// slot diffuser have no static pressure to give (their field 106 stays
// disabled); the mixing and slot dialogs have no room fields, and a
// ceiling diffuser's installation height follows the room (disabled). The
// combo boxes: the limit velocity 335, the columns 174, the rows 175 (in
// the mixing, slot and panel dialogs with an airflow that the devices
// counted can take) and a beam side's setting 401.
// The two-chamber sample QOK has neither an AQ opening nor an adjustable
// opening: its total pressure drop mode (123) is not offered, so it has no
// row. The nozzle dialog's static pressure is 178 (radio 121).
// The mixing and slot dialogs 202/205 have no rows: every method decoding
// marks the design second-generation, so the program opens 206/208 for every
// diffuser and grille.
const KeptField kKeptFields[] = {
    {"beam 201 supply air", 201, 111, "JEN/A-125-2400", kJen, 0, 102, L"16.0", kBeam},
    {"beam 201 water flow", 201, 111, "JEN/A-125-2400", kJen, 0, 105, L"0.080", kBeam},
    {"beam 201 room length", 201, 111, "JEN/A-125-2400", kJen, 0, 505, L"8.0", kBeam},
    {"panel 209 outlet water", 209, 119, "ZOK-600-2400", kZok, 321, 107, L"16.0", kPanel},
    {"panel 209 inlet water", 209, 119, "ZOK-600-2400", kZok, 321, 103, L"14.0", kPanel},
    {"panel 209 mass flow", 209, 119, "ZOK-600-2400", kZok, 322, 105, L"0.050", kPanel},
    {"panel 209 room length", 209, 119, "ZOK-600-2400", kZok, 0, 505, L"7.0", kPanel},
    {"grille 206 airflow", 206, 161, "VEQ-400-150", kVeq, 0, DSGDLG_AIRFLOW_ID, L"80", kMixing},
    {"displacement 203 airflow", 203, 121, "DIX-500-1000", kDix, 0, DSGDLG_AIRFLOW_ID, L"60", kDisplacement},
    {"displacement 203 supply air", 203, 121, "DIX-500-1000", kDix, 0, 102, L"19.0", kDisplacement},
    {"diffuser 206 airflow", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_AIRFLOW_ID, L"60", kMixing},
    {"two-chamber 204 airflow", 204, 111, "QOK/A-125-2400", kQok, 120, DSGDLG_AIRFLOW_ID, L"30", kBeam2},
    {"two-chamber 204 supply air", 204, 111, "QOK/A-125-2400", kQok, 0, 102, L"16.0", kBeam2},
    {"two-chamber 204 second supply air", 204, 111, "QOK/A-125-2400", kQok, 0, 302, L"17.0", kBeam2},
    {"two-chamber 204 inlet water", 204, 111, "QOK/A-125-2400", kQok, 321, 103, L"13.5", kBeam2},
    {"two-chamber 204 outlet water", 204, 111, "QOK/A-125-2400", kQok, 321, 107, L"15.0", kBeam2},
    {"two-chamber 204 mass flow", 204, 111, "QOK/A-125-2400", kQok, 322, 105, L"0.050", kBeam2},
    {"two-chamber 204 room length", 204, 111, "QOK/A-125-2400", kQok, 0, 505, L"8.0", kBeam2},
    {"nozzle 207 airflow", 207, 118, "QIK/A-2400", kQik, 120, DSGDLG_AIRFLOW_ID, L"30", kBeam2},
    {"slot 208 airflow", 208, 132, "ZOM-1200-2", kZom, 120, DSGDLG_AIRFLOW_ID, L"50", kSlot},
    {"slot 208 supply air", 208, 132, "ZOM-1200-2", kZom, 0, 102, L"17.0", kSlot},
    {"panel 210 airflow", 210, 119, "MUQ/S-600-2400", kMuq, 120, DSGDLG_AIRFLOW_ID, L"40", kPanel2},
    {"panel 210 supply air", 210, 119, "MUQ/S-600-2400", kMuq, 0, 102, L"17.0", kPanel2},
    {"panel 210 inlet water", 210, 119, "MUQ/S-600-2400", kMuq, 321, 103, L"14.0", kPanel2},
    {"panel 210 outlet water", 210, 119, "MUQ/S-600-2400", kMuq, 321, 107, L"16.0", kPanel2},
    {"panel 210 mass flow", 210, 119, "MUQ/S-600-2400", kMuq, 322, 105, L"0.040", kPanel2},
    {"panel 210 room length", 210, 119, "MUQ/S-600-2400", kMuq, 0, 505, L"7.0", kPanel2},
    {"beam 201 room width", 201, 111, "JEN/A-125-2400", kJen, 0, 506, L"5.0", kBeam},
    {"beam 201 room height", 201, 111, "JEN/A-125-2400", kJen, 0, 507, L"2.8", kBeam},
    {"grille 206 total pressure", 206, 161, "VEQ-400-150", kVeq, 122, 164, L"20", {101, 165}},
    {"slot 208 total pressure", 208, 132, "ZOM-1200-2", kZom, 122, 164, L"25", {101, 163}},
    {"panel 210 static pressure", 210, 119, "MUQ/S-600-2400", kMuq, 121, 135, L"15", kPanel2},
    {"panel 210 total pressure", 210, 119, "MUQ/S-600-2400", kMuq, 122, 134, L"18", kPanel2},
    {"two-chamber 204 static pressure", 204, 111, "QOK/A-125-2400", kQok, 122, 177, L"60", kBeam2},
    {"two-chamber 204 second static pressure", 204, 111, "QOK/A-125-2400", kQok, 132, 303, L"60", kBeam2},
    {"beam 201 static pressure", 201, 111, "JEN/A-125-2400", kJen, 122, 177, L"60", kBeam},
    {"nozzle 207 supply air", 207, 118, "QIK/A-2400", kQik, 0, 102, L"17.0", kBeam2},
    {"nozzle 207 static pressure", 207, 118, "QIK/A-2400", kQik, 121, 178, L"70", kBeam2},
    {"beam 201 limit velocity", 201, 111, "JEN/A-125-2400", kJen, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kBeam, true},
    {"beam 201 columns", 201, 111, "JEN/A-125-2400", kJen, 0, DSGDLG_COLUMNS_ID, L"2", kBeam, true},
    {"beam 201 first side setting", 201, 111, "JEN/A-125-2400", kJen, 0, 401, L"#MID", kBeam, true},
    {"diffuser 206 limit velocity", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kMixing,
     true},
    {"slot 208 limit velocity", 208, 132, "ZOM-1200-2", kZom, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kSlot, true},
    {"slot 208 front slots", 208, 132, "ZOM-1200-2", kZom, 0, 301, L"1", kSlot, true},
    {"panel 210 limit velocity", 210, 119, "MUQ/S-600-2400", kMuq, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kPanel2, true},
    {"diffuser 206 columns", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_COLUMNS_ID, L"2", kMixing, true,
     DSGDLG_AIRFLOW_ID, L"100"},
    {"diffuser 206 rows", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_ROWS_ID, L"2", kMixing, true,
     DSGDLG_AIRFLOW_ID, L"100"},
    {"slot 208 rows", 208, 132, "ZOM-1200-2", kZom, 120, DSGDLG_ROWS_ID, L"2", kSlot, true, DSGDLG_AIRFLOW_ID, L"80"},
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

// The dialog family the dispatcher chose last: each opener is wrapped to
// say which it is before the dialog runs.
struct FamilyOpener {
    int family;
    dsgdlg_openertype dsgdlg_openerstype::*opener;
};
constexpr FamilyOpener kFamilyOpeners[] = {
    {201, &dsgdlg_openerstype::beam_201},         {204, &dsgdlg_openerstype::two_chamber_204},
    {207, &dsgdlg_openerstype::nozzle_207},       {202, &dsgdlg_openerstype::mixing_202_205},
    {206, &dsgdlg_openerstype::mixing_206_208},   {203, &dsgdlg_openerstype::displacement_203},
    {209, &dsgdlg_openerstype::panel_209},        {210, &dsgdlg_openerstype::panel_210},
};
dsgdlg_openerstype keptRealOpeners;
int keptOpenedFamily = 0;

template <size_t I>
int16_t keptFamilyOpener(dsgdlg_statetype* state, HWND owner)
{
    keptOpenedFamily = kFamilyOpeners[I].family;
    return (keptRealOpeners.*kFamilyOpeners[I].opener)(state, owner);
}

template <size_t... I>
void keptWrapOpeners(std::index_sequence<I...>)
{
    keptRealOpeners = dsgdlg_openers;
    ((dsgdlg_openers.*kFamilyOpeners[I].opener = keptFamilyOpener<I>), ...);
}

// The dialog a script runs in: the slot dialog 208 is the mixing opener's
// dialog with the slot combos.
int keptFamily(const DialogDriver& d)
{
    return keptOpenedFamily == 206 && d.exists(301) ? 208 : keptOpenedFamily;
}

// What a field shows: an edit's number, a combo box's chosen item.
std::wstring keptShown(const DialogDriver& d, const KeptField& c)
{
    return c.combo ? d.comboText(c.field, d.comboSelection(c.field)) : d.text(c.field);
}

bool keptSame(const std::wstring& shown, const KeptField& c)
{
    return c.combo ? shown == c.typed : std::wcstod(shown.c_str(), nullptr) == std::wcstod(c.typed, nullptr);
}

// The change: the text typed, or the combo box's item of that text chosen.
void keptChange(const DialogDriver& d, const KeptField& c)
{
    if (!c.combo) {
        d.set(c.field, c.typed);
        return;
    }
    for (int i = 0; i < d.comboCount(c.field); ++i)
        if (d.comboText(c.field, i) == c.typed) {
            d.select(c.field, i);
            return;
        }
    ADD_FAILURE() << "no item " << narrow(c.typed) << " in combo box " << c.field;
}

class DsgDialogKept : public dsgpreptest::DesignDialogTest {
protected:
    void SetUp() override
    {
        DesignDialogTest::SetUp();
        keptWrapOpeners(std::make_index_sequence<std::size(kFamilyOpeners)>());
    }
    void TearDown() override
    {
        dsgdlg_openers_reset();
        DesignDialogTest::TearDown();
    }
};

} // namespace

TEST_F(DsgDialogKept, EachFieldAcceptedShowsAgainWithItsResults)
{
    for (const KeptField& c : kKeptFields) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> updated;
        auto block = designedBlock(c.method, c.code, c.params, [&](DialogDriver& d) {
            EXPECT_EQ(keptFamily(d), c.family) << "the dialog the program opens";
            if (c.choose) {
                EXPECT_TRUE(d.enabled(c.choose)) << "a mode the user can choose";
                d.check(c.choose);
            }
            EXPECT_TRUE(d.enabled(c.field)) << "a field the user can change";
            EXPECT_FALSE(keptSame(keptShown(d, c), c)) << "the typed value is a change";
            if (c.also)
                d.set(c.also, c.alsoTyped);
            keptChange(d, c);
            updateResults(d);
            for (int id : c.results) {
                updated.push_back(d.text(id));
                EXPECT_NE(updated.back().find_first_of(L"0123456789"), std::wstring::npos)
                    << "result field " << id << " shows " << narrow(updated.back());
            }
            accept(d);
        });

        auto page = rowBlock(c.method, c.code, c.params, *block);
        ASSERT_EQ(ombr_entry(page.get()), 0) << "the method page after OK";
        auto row = rowBlock(c.method, c.code, c.params, *page);
        withDialog(row.get(), [&](DialogDriver& d) {
            EXPECT_TRUE(keptSame(keptShown(d, c), c)) << narrow(keptShown(d, c));
            for (size_t i = 0; i < c.results.size() && i < updated.size(); ++i)
                EXPECT_TRUE(sameResult(d.text(c.results[i]), updated[i])) << "result field " << c.results[i];
            d.cancel();
        });
    }
}

// A chamber pressure that gives no airflow is refused, and the status says
// why instead of "*OK*"; OK keeps the dialog open.
TEST_F(DsgDialogKept, ChamberPressureWithoutAirflowIsRefusedWithItsReason)
{
    struct Refused {
        const char* what;
        int choose;
        int field;
    };
    const Refused cases[] = {{"first chamber", 122, 177}, {"second chamber", 132, 303}};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = newBlock(111, "QOK/A-125-2400", kQok);
        qa_builtin_room(&block->room);
        block->room.status = 1;
        ASSERT_EQ(ombr_entry(block.get()), 0) << "the method page";
        withDialog(block.get(), [&](DialogDriver& d) {
            d.check(c.choose);
            d.set(c.field, L"0");
            d.click(kUpdateResults);
            EXPECT_EQ(d.status().rfind(L"*OK*", 0), std::wstring::npos) << narrow(d.status());
            EXPECT_NE(d.status().find(L"pressure"), std::wstring::npos) << narrow(d.status());
            d.ok();
            EXPECT_TRUE(d.open()) << "OK refused";
            EXPECT_NE(d.status().find(L"pressure"), std::wstring::npos) << narrow(d.status());
            d.cancel();
        });
    }
}
