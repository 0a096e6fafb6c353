// The insertion of a kitchen hood module as a host calls it: the module's
// entry "_magidrop_module_export@8" with a hood group record built here,
// against the AutoCAD and MagiCAD stand-in; the products, parts, packages
// and the move MagiCAD gets are read back from the stand-in's log. The
// hoods the group record gives and the layout walk are checked on their own.
#include "insert/magidrop_module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adevice_test_models.h"
#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_module_test {

using ModuleEntry = int(WINAPI*)(HWND, const void*);

// The exhaust part (JIZ) and the supply part (QIW) of the MIW hoods.
const char kHoodParts[] = R"(
[JIZ MIW/*]
1513 = "CE"
1111 = 2
1306 = 2.0
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
[QIW MIW/*]
1312 = 1, 0
1306 = 2.0
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
)";

// A hood module of 1000 x 600 x 400 mm centred on its origin in plan, its
// point 111 on the middle of its back edge 50 mm above its top, and two
// collars (201, 202) on its top. Its parameters are those a module gives.
std::string hoodModel()
{
    std::string text = "rec 00 0\ni32 1204 2019080\nwtext 1505 Hood\n"
                       "rec AP 1\ntext 1501 WE\ni16 1127 1\ni16 1128 2\ntext 1529 N,L,R,2\ntext 1526 N\n";
    int index = 1;
    for (const char* name : {"L", "W", "H", "EC", "SC", "CJ", "E1", "E2", "S1", "CJ1"})
        text += "rec AP " + std::to_string(++index) + "\ntext 1501 " + name + "\nf32 1304 1\n";
    return text + "rec BX 10\nvec 1451 0 0 -400\nvec 1466 0 0 1\ntext 1511 1000\ntext 1512 600\nf32 1303 400\n"
                  "i16 1104 0\n"
                  "rec PC 30\nvec 1451 0 300 50\nvec 1461 1 0 0\ni16 1129 111\n"
                  "rec PC 31\nvec 1451 -250 0 0\nvec 1461 0 0 1\ni16 1129 201\n"
                  "rec PC 32\nvec 1451 250 0 0\nvec 1461 0 0 1\ni16 1129 202\n";
}
const char kCollarModel[] = "rec 00 0\ni32 1204 2019080\nwtext 1505 Collar\n"
                            "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 100\ntext 1512 100\nf32 1303 50\n"
                            "i16 1104 0\n";

std::string project(const std::string& extra = "")
{
    return "acad=8\nviewctr=1000,2000,0\n"
           "value /DWG/Version=20131100\n"
           "value /DWG/EpjFilename=C:\\projects\\kitchen.epj\n"
           "value Count(/Project/Ductwork/System)=2\n"
           "value /Project/Ductwork/System[1]/Name=Supply 1\n"
           "value /Project/Ductwork/System[1]/ID=11\n"
           "value /Project/Ductwork/System[1]/Type/ID=0\n"
           "value /Project/Ductwork/System[2]/Name=Extract 1\n"
           "value /Project/Ductwork/System[2]/ID=12\n"
           "value /Project/Ductwork/System[2]/Type/ID=1\n" +
           extra;
}

struct Module {
    const char* code;
    const char* text1;
    std::vector<int16_t> exhaust;   // collar positions
    std::vector<int16_t> supply;
    int16_t cj;                     // CJ unit position, 0: none
    float capture;
};

void put(hood_moduletype& m, const Module& in)
{
    std::strcpy(m.code, in.code);
    std::strcpy(m.text1, in.text1);
    std::strcpy(m.text3, "AC=ED");
    m.capture = in.capture;
    m.length = 1000;
    m.width = 600;
    m.nexhaust = static_cast<int16_t>(in.exhaust.size());
    m.nsupply = static_cast<int16_t>(in.supply.size());
    for (size_t i = 0; i < in.exhaust.size(); ++i)
        m.exhaust_pos[i] = in.exhaust[i];
    for (size_t i = 0; i < in.supply.size(); ++i)
        m.supply_pos[i] = in.supply[i];
    m.cj = in.cj > 0 ? 1 : 0;
    m.cj_pos[0] = in.cj;
}

// A zeroed MIW group of two 1000 mm modules a side, 600 mm deep a side,
// 300 l/s exhaust and 120 l/s supply, hung at 2100 mm; the first module of
// each side has two exhaust collars. A wall group has the CJ unit on both
// of its modules, an island group on the first of each side: 20 l/s each.
std::unique_ptr<hood_grouptype> group(bool island)
{
    auto g = std::make_unique<hood_grouptype>();
    std::memset(g.get(), 0, sizeof *g);
    g->ends = '2';
    std::strcpy(g->installation, island ? "1" : "0");
    std::strcpy(g->family, "MIW");
    g->exhaust = 300.0f;
    g->supply = 120.0f;
    g->capture = 40.0f;
    g->nmodules = 2;
    g->length = 2000;
    g->width = island ? 1200 : 600;
    g->height = 2100.0f;
    g->exhaust_diameter = 315;
    g->exhaust_damper = 1;
    for (int side = 0; side < (island ? 2 : 1); ++side) {
        hood_moduletype* m = side == 0 ? g->front : g->back;
        put(m[0], {side == 0 ? "MIW/L-1000-600-400" : "MIW/R-1000-600-400", "EC=2,SC=1,CJ=4", {250, 750}, {500}, 500,
                   20.0f});
        if (island)
            put(m[1], {side == 0 ? "MIW/R-1000-600-400" : "MIW/L-1000-600-400", "EC=1,SC=1,CJ=5", {500}, {500}, 0, 0});
        else
            put(m[1], {"MIW/R-1000-600-400", "EC=1,SC=1,CJ=4", {500}, {500}, 500, 20.0f});
    }
    return g;
}

bool anyTemporaryFile()
{
    for (const char* suffix : {"00", "01", "10", "11"})
        if (cadexptest::fileExists(cadexptest::tempQpd(suffix)))
            return true;
    return false;
}

// The text of the first element `tag` after `from` in an XML message.
std::string inner(const std::string& xml, const std::string& tag, const std::string& from = "")
{
    const size_t start = from.empty() ? 0 : xml.find("<" + from + ">");
    if (start == std::string::npos)
        return "";
    const size_t open = xml.find("<" + tag + ">", start);
    const size_t close = xml.find("</" + tag + ">", open);
    return open == std::string::npos || close == std::string::npos
               ? std::string()
               : xml.substr(open + tag.size() + 2, close - open - tag.size() - 2);
}

std::string valueOf(const std::vector<std::string>& setvalues, const std::string& handle, const std::string& path)
{
    const std::string head = handle + "|" + path + "|";
    for (const std::string& v : setvalues)
        if (v.compare(0, head.size(), head) == 0)
            return v.substr(head.size());
    return "<none>";
}

class MagiDropModule : public cadexptest::MethodEntryTest {
protected:
    MagiDropModule() : MethodEntryTest("_magidrop_module_export@8", kHoodParts) {}
    void SetUp() override
    {
        MethodEntryTest::SetUp();
        ASSERT_TRUE(models_.add(L"arvela_adevice_miw.qmd", hoodModel()));
        ASSERT_TRUE(models_.add(L"arvela_hood_collar.qmd", kCollarModel));
    }
    ModuleEntry entry() const { return reinterpret_cast<ModuleEntry>(reinterpret_cast<void*>(module_.entry())); }

    adevicetest::LocalModelFolder models_;
};

// What the module insertion sends for one hood: its products, its collar
// parts (type, system, airflow, position) and its body's position.
struct Hood {
    const char* file;                    // suffix of its temporary product database
    std::vector<std::string> products;   // class and key of each
    std::vector<std::string> collars;
    std::string body;
    std::string direction;               // of the collars and the body
};

TEST_F(MagiDropModule, EveryHoodGoesInWithItsPartsAndAllMoveTogether)
{
    // Worked by hand from the view centre (1000, 2000): each row starts at
    // x = 1000 - 2000 / 2 = 0 and y = 2000 - width / 2. A hood's box runs
    // 500 to each side of its point 111 in x, so the hoods sit at x = 500
    // and 1500. The front row steps |300 - (-300)| = 600 in y; the back row
    // (turned) steps on from the front row's end (+|300 - 300|) by
    // |300 - 300| + 2 x 300. Point 111 is 50 above the origin: z = 2100 -
    // 50. Collars are at the hood's position plus (-250, 0, 0) and (250, 0,
    // 0), turned (250, 0, 0) and (-250, 0, 0). Exhaust 300 l/s over the
    // group's 2 + 1 collars a side, supply 120 l/s over one collar a hood,
    // capture 20 l/s a CJ unit; each part's airflow shared by the hood's two
    // collar points. The capture part is known by the row's length and, for
    // two units, their count.
    const std::string front0 = "MIW/L-1000-400", front1 = "MIW/R-1000-400";
    const struct {
        const char* name;
        bool island;
        std::vector<Hood> hoods;
    } cases[] = {
        {"one row",
         false,
         {{"00",
           {"QUN " + front0 + " EC=2 ED=Y", "MEZ " + front0 + " SC=1", "MEZ MIW/L-2000-400 CJ=4-2"},
           {"EWAPART_EXTRACT 12 100.0 250 2300 2050", "EWAPART_EXTRACT 12 100.0 750 2300 2050",
            "EWAPART_SUPPLY 11 30.0 250 2300 2050", "EWAPART_SUPPLY 11 30.0 750 2300 2050",
            "EWAPART_SUPPLY 11 10.0 250 2300 2050", "EWAPART_SUPPLY 11 10.0 750 2300 2050"},
           "500 2300 2050",
           "1 0 0"},
          {"01",
           {"QUN " + front1 + " EC=1 ED=Y", "MEZ " + front1 + " SC=1", "MEZ MIW/R-2000-400 CJ=4-2"},
           {"EWAPART_EXTRACT 12 50.0 1250 2300 2050", "EWAPART_EXTRACT 12 50.0 1750 2300 2050",
            "EWAPART_SUPPLY 11 30.0 1250 2300 2050", "EWAPART_SUPPLY 11 30.0 1750 2300 2050",
            "EWAPART_SUPPLY 11 10.0 1250 2300 2050", "EWAPART_SUPPLY 11 10.0 1750 2300 2050"},
           "1500 2300 2050",
           "1 0 0"}}},
        {"two rows, the back one turned",
         true,
         {{"00",
           {"QUN " + front0 + " EC=2 ED=Y", "MEZ " + front0 + " SC=1", "MEZ MIW/L-2000-400 CJ=4"},
           {"EWAPART_EXTRACT 12 50.0 250 2000 2050", "EWAPART_EXTRACT 12 50.0 750 2000 2050",
            "EWAPART_SUPPLY 11 15.0 250 2000 2050", "EWAPART_SUPPLY 11 15.0 750 2000 2050",
            "EWAPART_SUPPLY 11 10.0 250 2000 2050", "EWAPART_SUPPLY 11 10.0 750 2000 2050"},
           "500 2000 2050",
           "1 0 0"},
          {"01",
           {"QUN " + front1 + " EC=1 ED=Y", "MEZ " + front1 + " SC=1"},
           {"EWAPART_EXTRACT 12 25.0 1250 2000 2050", "EWAPART_EXTRACT 12 25.0 1750 2000 2050",
            "EWAPART_SUPPLY 11 15.0 1250 2000 2050", "EWAPART_SUPPLY 11 15.0 1750 2000 2050"},
           "1500 2000 2050",
           "1 0 0"},
          {"10",
           {"QUN MIW/R-1000-400 EC=2 ED=Y", "MEZ MIW/R-1000-400 SC=1", "MEZ MIW/R-2000-400 CJ=4"},
           {"EWAPART_EXTRACT 12 50.0 750 2600 2050", "EWAPART_EXTRACT 12 50.0 250 2600 2050",
            "EWAPART_SUPPLY 11 15.0 750 2600 2050", "EWAPART_SUPPLY 11 15.0 250 2600 2050",
            "EWAPART_SUPPLY 11 10.0 750 2600 2050", "EWAPART_SUPPLY 11 10.0 250 2600 2050"},
           "500 2600 2050",
           "-1 0 0"},
          {"11",
           {"QUN MIW/L-1000-400 EC=1 ED=Y", "MEZ MIW/L-1000-400 SC=1"},
           {"EWAPART_EXTRACT 12 25.0 1750 2600 2050", "EWAPART_EXTRACT 12 25.0 1250 2600 2050",
            "EWAPART_SUPPLY 11 15.0 1750 2600 2050", "EWAPART_SUPPLY 11 15.0 1250 2600 2050"},
           "1500 2600 2050",
           "-1 0 0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(project());
        ASSERT_TRUE(standin.ready());
        auto g = group(c.island);
        std::vector<bool> fixed;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&fixed](HWND dlg) {
            if (!GetDlgItem(dlg, IDC_MD_USERCODE))
                return;
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, "K1");
            fixed.push_back(!IsWindowEnabled(GetDlgItem(dlg, IDC_MD_AIRFLOW)));
        });
        ASSERT_EQ(entry()(nullptr, g.get()), 0) << cadexptest::seenText(harness);
        // One dialog for the module, its airflows fixed, and no other box:
        // every part's key fits.
        EXPECT_EQ(fixed, std::vector<bool>{true});
        EXPECT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);

        const auto added = standin.callsOf("ManageProductData");
        std::vector<std::string> products, files;
        for (const std::string& xml : added) {
            products.push_back(inner(xml, "ID", "QPDClass") + " " + inner(xml, "Productkey"));
            files.push_back(inner(xml, "Filename"));
            EXPECT_EQ(inner(xml, "Usercode"), "K1");
        }
        const auto created = standin.callsOf("CreatePart");
        const auto values = standin.callsOf("SetValue");
        std::vector<std::string> expectedProducts, expectedFiles, bodies;
        size_t next = 0;
        for (const Hood& hood : c.hoods) {
            expectedProducts.insert(expectedProducts.end(), hood.products.begin(), hood.products.end());
            expectedFiles.insert(expectedFiles.end(), hood.products.size(), cadexptest::tempQpd(hood.file));
            ASSERT_GE(created.size(), next + hood.collars.size() + 1);
            std::string collars;
            for (const std::string& expected : hood.collars) {
                const std::string& xml = created[next];
                EXPECT_EQ(inner(xml, "Define") + " " + inner(inner(xml, "System"), "ID") + " " + inner(xml, "ls") +
                              " " + inner(xml, "WCS"),
                          expected)
                    << next;
                EXPECT_EQ(inner(xml, "WCS", "Direction"), hood.direction) << next;
                collars += (collars.empty() ? "H" : " H") + std::to_string(++next);
            }
            const std::string& body = created[next];
            const std::string handle = "H" + std::to_string(++next);
            bodies.push_back(handle);
            EXPECT_EQ(inner(body, "CustomPartType"), "Hood");
            EXPECT_EQ(inner(body, "WCS"), hood.body);
            EXPECT_EQ(inner(body, "WCS", "Direction"), hood.direction);
            // One package per hood: its body and its collars.
            EXPECT_EQ(valueOf(values, handle, "/Part/Package/PartList"), collars);
        }
        EXPECT_EQ(created.size(), next);
        EXPECT_EQ(products, expectedProducts);
        EXPECT_EQ(files, expectedFiles);
        // The capture part's product data, read again on the host.
        if (!c.island && added.size() == expectedProducts.size())
            cadexptest::leaveForHostCheck("magidrop_module_capture", added[2],
                                          {{"QPD/Filename", cadexptest::tempQpd("00")},
                                           {"QPDClass/ID", "MEZ"},
                                           {"Usercode", "K1"},
                                           {"Productkey", "MIW/L-2000-400 CJ=4-2"}});
        // The model of each hood carries its code's fields and its collar places.
        EXPECT_EQ(valueOf(values, bodies[0], "/Part/Geometry/Source[0]/Pyrrin/Params"),
                  "WE=L;L=1000;W=600;H=400;EC=2;SC=1;CJ=4;E1=250;E2=750;S1=500;CJ1=500;CAT=0");
        EXPECT_EQ(valueOf(values, bodies[1], "/Part/Geometry/Source[0]/Pyrrin/Params"),
                  c.island ? "WE=R;L=1000;W=600;H=400;EC=1;SC=1;CJ=5;E1=500;S1=500;CAT=0"
                           : "WE=R;L=1000;W=600;H=400;EC=1;SC=1;CJ=4;E1=500;S1=500;CJ1=500;CAT=0");
        std::string move = "_Move";
        for (const std::string& handle : bodies)
            move += " (handent \"" + handle + "\")";
        EXPECT_EQ(standin.callsOf("SendCommand"), std::vector<std::string>{move + "\n 1000,2000,0\n"});
        EXPECT_FALSE(anyTemporaryFile());
    }
}

TEST_F(MagiDropModule, AFailedCheckOrHoodEndsTheInsertionAndLeavesNoFile)
{
    const struct {
        const char* name;
        std::string script;
        const char* secondcode;   // of the front row's second hood
        int answer;               // of the dialog, when it comes
        const char* message;      // none: the call ends silently
        size_t products;          // sent to MagiCAD before the end
    } cases[] = {
        {"AutoCAD busy", project("quiescent=0\n"), "MIW/R-1000-600-400", IDOK,
         "Please finish current command or clear command line in AutoCAD", 0},
        {"no project", "acad=8\nvalue /DWG/Version=20131100\n", "MIW/R-1000-600-400", IDOK,
         "Please open a MagiCAD project before exporting the product!", 0},
        {"no extract system", "acad=8\nvalue /DWG/Version=20131100\nvalue /DWG/EpjFilename=x.epj\n"
                              "value Count(/Project/Ductwork/System)=0\n",
         "MIW/R-1000-600-400", IDOK, "MagiCAD systems can't be read.", 0},
        {"the second hood has no flow data", project(), "XEZ/R-1000-600-400", IDOK, "Error: Flowdata not found", 0},
        {"cancelled", project(), "MIW/R-1000-600-400", IDCANCEL, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(c.script);
        ASSERT_TRUE(standin.ready());
        auto g = group(false);
        std::strcpy(g->front[1].code, c.secondcode);
        tavtest::ModalUiHarness harness({c.answer, IDOK, IDOK});
        EXPECT_EQ(entry()(nullptr, g.get()), -1);
        const std::string seen = cadexptest::seenText(harness);
        if (c.message) {
            EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
        } else {
            EXPECT_EQ(harness.seen().size(), 1u) << seen;
        }
        EXPECT_EQ(standin.callsOf("ManageProductData").size(), c.products);
        EXPECT_TRUE(standin.callsOf("CreatePart").empty());
        EXPECT_TRUE(standin.callsOf("SendCommand").empty());
        EXPECT_FALSE(anyTemporaryFile());
    }
}

TEST_F(MagiDropModule, AGroupWithoutHoodsIsRefusedSilently)
{
    cadexptest::CadStandin standin(project());
    ASSERT_TRUE(standin.ready());
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(entry()(nullptr, nullptr), -1);
    auto g = group(true);
    g->nmodules = 0;
    EXPECT_EQ(entry()(nullptr, g.get()), -1);
    // Modules without a code are no hoods.
    g = group(false);
    g->front[0].code[0] = g->front[1].code[0] = '\0';
    EXPECT_EQ(entry()(nullptr, g.get()), -1);
    EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
    EXPECT_TRUE(standin.calls().empty());
}

// The hoods of a group record: the code's fields, the module's items and
// its collar places as pairs, the "AC" items as accessories, and the
// group's airflows shared by the collar counts.
TEST(MagiDropModuleHoods, TheGroupRecordGivesItsHoodsPairsAndAirflows)
{
    auto g = group(true);
    std::strcpy(g->front[1].text1, "EC=1,SC=N,LF=,XF=A");
    std::strcpy(g->front[1].text2, "CE=R,AC=ED");
    g->front[1].nsupply = 0;
    const auto hoods = magidrop_module_hoods(*g);
    ASSERT_EQ(hoods.size(), 4u);
    const auto pairsOf = [](const magidrop_module_hood& h) {
        std::string text;
        for (int i = 0; i < h.npairs; ++i)
            text += std::string(text.empty() ? "" : " ") + h.pairs[i].key + "=" + h.pairs[i].value;
        return text;
    };
    EXPECT_EQ(pairsOf(hoods[0]), "WE=L L=1000 W=600 H=400 EC=2 SC=1 CJ=4 E1=250 E2=750 S1=500 CJ1=500");
    // An item without a value is passed over; no supply collar, no "S" pair.
    EXPECT_EQ(pairsOf(hoods[1]), "WE=R L=1000 W=600 H=400 EC=1 SC=N XF=A CE=R E1=500");
    EXPECT_STREQ(hoods[1].accessories, "ED,ED");
    EXPECT_STREQ(hoods[1].params, "WE=R|L=1000|W=600|H=400|EC=1|SC=N|XF=A|CE=R|E1=500|AC=ED,ED");
    const int16_t sides[] = {hoods[0].side, hoods[1].side, hoods[2].side, hoods[3].side};
    const int16_t indexes[] = {hoods[0].index, hoods[1].index, hoods[2].index, hoods[3].index};
    EXPECT_EQ(std::vector<int16_t>(sides, sides + 4), (std::vector<int16_t>{0, 0, 1, 1}));
    EXPECT_EQ(std::vector<int16_t>(indexes, indexes + 4), (std::vector<int16_t>{0, 1, 0, 1}));
    // Exhaust 300 l/s over 2 + 1 + 2 + 1 collars; supply 120 over 1 + 0 + 1 + 1.
    const float exhaust[] = {hoods[0].exhaust, hoods[1].exhaust, hoods[2].exhaust, hoods[3].exhaust};
    const float supply[] = {hoods[0].supply, hoods[1].supply, hoods[2].supply, hoods[3].supply};
    const float capture[] = {hoods[0].capture, hoods[1].capture, hoods[2].capture, hoods[3].capture};
    EXPECT_EQ(std::vector<float>(exhaust, exhaust + 4), (std::vector<float>{100, 50, 100, 50}));
    EXPECT_EQ(std::vector<float>(supply, supply + 4), (std::vector<float>{40, 0, 40, 40}));
    EXPECT_EQ(std::vector<float>(capture, capture + 4), (std::vector<float>{20, 0, 20, 0}));
}

TEST(MagiDropModuleHoods, CountsBeyondTheirArraysAreClamped)
{
    auto g = group(false);
    g->nmodules = 9;   // five slots a side; the other three have no code
    std::strcpy(g->front[4].code, "MIW/N-1000-600-400");
    g->front[4].nexhaust = 7;
    for (int i = 0; i < HOOD_MAX_COLLARS; ++i)
        g->front[4].exhaust_pos[i] = static_cast<int16_t>(100 * (i + 1));
    g->front[4].nsupply = -2;
    g->front[1].nexhaust = -1;
    const auto hoods = magidrop_module_hoods(*g);
    ASSERT_EQ(hoods.size(), 3u);
    const auto& last = hoods[2];
    const int16_t index = last.index;
    EXPECT_EQ(index, 2);
    std::string collars;
    for (int i = 0; i < last.npairs; ++i)
        if (last.pairs[i].key[0] == 'E' || last.pairs[i].key[0] == 'S')
            collars += std::string(collars.empty() ? "" : " ") + last.pairs[i].key + "=" + last.pairs[i].value;
    EXPECT_EQ(collars, "E1=100 E2=200 E3=300 E4=400");
    // 300 l/s over 2 + 0 + 4 exhaust collars.
    const float exhaust[] = {hoods[0].exhaust, hoods[1].exhaust, hoods[2].exhaust};
    EXPECT_EQ(std::vector<float>(exhaust, exhaust + 3), (std::vector<float>{100, 0, 200}));
    // A group of a wall: its back side is not read, whatever it holds.
    std::strcpy(g->back[0].code, "MIW/L-1000-600-400");
    EXPECT_EQ(magidrop_module_hoods(*g).size(), 3u);
}

// The layout walk worked by hand on boxes that do and do not hold their
// point 111 at the origin.
TEST(MagiDropModuleHoods, TheLayoutWalksEachRowFromTheViewCentre)
{
    const double centre[3] = {1000, 2000, 7};
    // A: 800 long, 500 deep, point 111 at the back middle, 40 above the
    // origin. B: 1200 long, box from the origin, point 111 at (200, 100, 0).
    const magidrop_hood_shape a{{0, 250, 40}, {-400, -250, -300}, {400, 250, 0}};
    const magidrop_hood_shape b{{200, 100, 0}, {0, 0, 0}, {1200, 500, 300}};
    using P = std::array<double, 3>;
    const struct {
        const char* name;
        double length, width;
        std::vector<std::vector<magidrop_hood_shape>> sides;
        std::vector<P> positions;
    } cases[] = {
        // x from 1000 - 1000: +400 to A, +400 past it, +200 to B; y from
        // 2000 - 250: +500; z 2000 - 40.
        {"one row", 2000, 500, {{a, b}}, {P{400, 2250, 1960}, P{1000, 2250, 1960}}},
        // x from 100: +400 on each row; y from 1500: +500, past the row +0,
        // then turned +0 + 2 x 250.
        {"two rows", 1800, 1000, {{a}, {a}}, {P{500, 2000, 1960}, P{500, 2500, 1960}}},
        // x from 100: +200, and turned +|200 + 1200|; y from 1500: +100,
        // past the row +400, then turned +400 + 2 x 100; z 2000 - 0.
        {"two rows of another hood", 1800, 1000, {{b}, {b}}, {P{300, 1600, 2000}, P{1500, 2600, 2000}}},
        // The back row: A turned at x 0 + 400, past it +|-400 + 0|, B turned
        // +|200 + 1200|; the row's height from its first hood.
        {"a back row of two", 2000, 1000, {{a}, {a, b}},
         {P{400, 2000, 1960}, P{400, 2500, 1960}, P{2200, 2500, 1960}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(magidrop_module_positions(centre, c.length, c.width, 2000, c.sides), c.positions);
    }
}

} // namespace magidrop_module_test

namespace magidrop_answer_test {

using magidrop_module_test::kHoodParts;

// Both insertion entries of the module on MIJ products and MIW hoods.
class MagiDropAnswer : public cadexptest::MethodEntryTest {
protected:
    MagiDropAnswer()
        : MethodEntryTest("_magidrop_export@8", cadexptest::kMijDiffuserAndBeam + kHoodParts),
          group_("_magidrop_module_export@8")
    {
    }
    void SetUp() override
    {
        MethodEntryTest::SetUp();
        ASSERT_NE(group_.entry(), nullptr);
    }
    magidrop_module_test::ModuleEntry groupEntry() const
    {
        return reinterpret_cast<magidrop_module_test::ModuleEntry>(reinterpret_cast<void*>(group_.entry()));
    }

    cadexptest::MethodModule group_;
};

enum Path { kProduct, kHood, kModule };

// An insertion that ends after MagiCAD refused what it was given (its
// message shown) has done its part: 0 on every path. Only a message that
// never got MagiCAD's answer (-2, a failed call) ends it with -1.
TEST_F(MagiDropAnswer, MagiCadsRefusalEndsEveryInsertionWithZero)
{
    const char kRefused[] = "Adding product failed, more details on FROM_MAGICAD.TXT";
    const struct {
        const char* name;
        Path path;
        const char* script;
        int result;
        const char* message;    // shown, besides the dialog
        size_t commands;        // sent to AutoCAD
    } cases[] = {
        {"a product refused for too many user codes", kProduct, "mpd=-1067\n", 0,
         "Probably the max count of products (user codes) is reached.", 0},
        {"a product refused", kProduct, "mpd=-1\n", 0, kRefused, 0},
        {"a product whose call failed", kProduct, "mpd=-2\n", -1, kRefused, 0},
        {"a hood whose body is refused", kHood, "createpart=0\n", 0, kRefused, 0},
        {"a hood whose parts are refused still gets its body and move", kHood, "mpd=-1\n", 0, kRefused, 1},
        {"a hood module whose first body is refused", kModule, "createpart=0\n", 0, kRefused, 0},
        {"a hood module whose parts are refused still moves", kModule, "mpd=-1\n", 0, kRefused, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(magidrop_module_test::project(c.script));
        ASSERT_TRUE(standin.ready());
        // The hood models; the product's model is the sample data's.
        std::unique_ptr<adevicetest::LocalModelFolder> models;
        if (c.path != kProduct) {
            models = std::make_unique<adevicetest::LocalModelFolder>();
            ASSERT_TRUE(models->add(L"arvela_adevice_miw.qmd", magidrop_module_test::hoodModel()));
            ASSERT_TRUE(models->add(L"arvela_hood_collar.qmd", magidrop_module_test::kCollarModel));
        }
        tavtest::ModalUiHarness harness({IDOK});
        cadexptest::typeUserCode(harness, "U1");
        int result = 1;
        if (c.path == kModule) {
            auto g = magidrop_module_test::group(false);
            result = groupEntry()(nullptr, g.get());
        } else {
            auto b = c.path == kProduct ? cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f)
                                        : cadexptest::methodBlock("MIW/2-1000-600-400", "JIZ", 200.0f);
            if (c.path == kHood)
                for (const auto& p : {std::pair<const char*, const char*>{"L", "1000"}, {"W", "600"}, {"H", "400"},
                                      {"WE", "2"}, {"SC", "0"}, {"CJ", "3"}}) {
                    std::strcpy(b->params[b->nparams].key, p.first);
                    std::strcpy(b->params[b->nparams].value, p.second);
                    ++b->nparams;
                }
            result = module_.entry()(b.get(), 1);
        }
        EXPECT_EQ(result, c.result);
        const std::string seen = cadexptest::seenText(harness);
        EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
        EXPECT_FALSE(standin.callsOf("ManageProductData").empty());
        EXPECT_EQ(standin.callsOf("SendCommand").size(), c.commands);
        EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
        EXPECT_FALSE(magidrop_module_test::anyTemporaryFile());
    }
}

} // namespace magidrop_answer_test
