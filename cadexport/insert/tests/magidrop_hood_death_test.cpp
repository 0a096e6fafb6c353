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

// MIJ as a diffuser and as a beam, and the MIW hood; the hood and collar
// models.
const std::string& kHoods = cadexptest::kMijAndMiwHoods;
using cadexptest::kCollarModel;
using cadexptest::kHoodModel;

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
    EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    DeleteFileA((cadexptest::narrow(tavtest::binPath()) + "\\FROM_MAGICAD.TXT").c_str());
}

} // namespace magidrop_hood_death_test
