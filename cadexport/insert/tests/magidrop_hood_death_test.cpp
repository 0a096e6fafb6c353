// A hood insertion when MagiCAD dies while it creates the hood's first
// collar: the module's entry "_magidrop_export@8" against a stand-in that
// ends its process in the middle of CreatePart. The insertion tells it once,
// creates nothing more, gives -1, sends AutoCAD nothing and leaves no
// temporary file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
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

namespace magidrop_hood_death_test {

// The hood MIW as its exhaust (JIZ) and supply (QIW) products.
const std::string kHoods = cadexptest::kMijDiffuserAndBeam + R"([JIZ MIW/*]
1513 = "CE"
1111 = 2
1306 = 2.0
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
1653 = {80, 64.0, 31 29 28 27 25 22 17 11}, {120, 144.0, 41 39 38 37 35 32 27 21}
[QIW MIW/*]
1312 = 1, 0
1306 = 2.0
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
1653 = {100, 17.8, 22 21 20 19 17 14 10 5}, {200, 71.1, 39 38 37 36 34 31 27 22}
)";

// A hood of 1000 x 600 mm with two collars on its top, and the collars'
// model.
const char kHoodModel[] = "rec 00 0\ni32 1204 2019080\nwtext 1505 Hood\n"
                          "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 1000\ntext 1512 600\nf32 1303 400\n"
                          "i16 1104 0\n"
                          "rec PC 30\nvec 1451 500 300 0\nvec 1461 1 0 0\ni16 1129 111\n"
                          "rec PC 31\nvec 1451 100 0 400\nvec 1461 0 0 1\ni16 1129 201\n"
                          "rec PC 32\nvec 1451 900 0 400\nvec 1461 0 0 1\ni16 1129 202\n";
const char kCollarModel[] = "rec 00 0\ni32 1204 2019080\nwtext 1505 Collar\n"
                            "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 100\ntext 1512 100\nf32 1303 50\n"
                            "i16 1104 0\n";

// A project of MagiCAD 2013.11 with a supply and an extract system; its
// server dies inside the first CreatePart.
const char kDyingProject[] = "acad=8\nviewctr=1000,2000,0\nvalue /DWG/Version=20131100\n"
                             "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
                             "value Count(/Project/Ductwork/System)=2\n"
                             "value /Project/Ductwork/System[1]/Name=Supply 1\n"
                             "value /Project/Ductwork/System[1]/ID=11\n"
                             "value /Project/Ductwork/System[1]/Type/ID=0\n"
                             "value /Project/Ductwork/System[2]/Name=Extract 1\n"
                             "value /Project/Ductwork/System[2]/ID=12\n"
                             "value /Project/Ductwork/System[2]/Type/ID=1\n"
                             "die=CreatePart\n";

class MagiDropHoodServerDies : public cadexptest::MethodEntryTest {
protected:
    MagiDropHoodServerDies() : MethodEntryTest("_magidrop_export@8", kHoods) {}
};

TEST_F(MagiDropHoodServerDies, TheInsertionEndsAtTheFirstCollarWithOneMessage)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"test_hood.qmd", kHoodModel));
    ASSERT_TRUE(models.add(L"arvela_hood_collar.qmd", kCollarModel));
    cadexptest::CadStandin standin(kDyingProject);
    ASSERT_TRUE(standin.ready());
    auto b = cadexptest::methodBlock("MIW/2-1000-600-400", "JIZ", 200.0f);
    std::strcpy(b->modelfiles[0], "test_hood");
    for (const auto& p : {std::pair<const char*, const char*>{"L", "1000"}, {"W", "600"}, {"H", "400"}, {"ED", "N"},
                          {"WE", "2"}, {"SC", "0"}, {"CJ", "3"}}) {
        std::strcpy(b->params[b->nparams].key, p.first);
        std::strcpy(b->params[b->nparams].value, p.second);
        ++b->nparams;
    }
    int result = 0;
    std::vector<std::wstring> boxes;
    int dialogs = 0;
    const bool ended = cadexptest::finishesWithin(60000, [&] {
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK, IDOK});
        harness.setOnShow([&dialogs](HWND dlg) {
            if (!GetDlgItem(dlg, IDC_MD_USERCODE))
                return;
            ++dialogs;
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, "H1");
        });
        result = module_.entry()(b.get(), 1);
        for (const auto& seen : harness.seen())
            boxes.push_back(seen.text);
    });
    ASSERT_TRUE(ended) << "the insertion did not come back";
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dialogs, 1);
    // The dialog, then the one message of the failed part (the hood's keys
    // fit, so no note on a long key).
    std::string shown;
    for (const auto& text : boxes)
        shown += cadexptest::narrow(text) + "\n";
    ASSERT_EQ(boxes.size(), 2u) << shown;
    EXPECT_EQ(boxes[1], L"Adding product failed, more details on FROM_MAGICAD.TXT") << shown;
    EXPECT_EQ(standin.callsOf("ManageProductData").size(), 1u);
    EXPECT_EQ(standin.callsOf("CreatePart").size(), 1u);
    EXPECT_TRUE(standin.callsOf("SetValue").empty());
    EXPECT_TRUE(standin.callsOf("SendCommand").empty());
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    EXPECT_EQ(GetFileAttributesA((std::string(folder) + "tav_magidrop.qpd").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA((cadexptest::narrow(tavtest::binPath()) + "\\FROM_MAGICAD.TXT").c_str());
}

} // namespace magidrop_hood_death_test
