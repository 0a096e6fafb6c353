// A radiant panel with air inserted into a MagiCAD older than 2013.11: the
// module's entry "_magidrop_export@8" against the stand-in. Panel mode needs
// 2013.11, so the panel goes in as the product of its own technical class
// (a supply device of MagiCAD's class MEZ, placed by MAGIDSUX), not as a
// cooling beam.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_panel_test {

const char kPanel[] = "MUQ/S-600-2400";

class MagiDropOldPanel : public cadexptest::MethodEntryTest {
protected:
    MagiDropOldPanel() : MethodEntryTest("_magidrop_export@8") {}
};

TEST_F(MagiDropOldPanel, BelowPanelModeThePanelGoesAsItsOwnClass)
{
    // The pairs the panel goes with: the block's and the cooling side's "MW".
    qa_propar pairs[4] = {};
    const char* const kv[4][2] = {{"S", "S"}, {"W", "600"}, {"L", "2400"}, {"MW", "C"}};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(pairs[i].key, kv[i][0]);
        std::strcpy(pairs[i].value, kv[i][1]);
    }
    char family[200] = "", key[MAGI_PRODUCT_KEY_MAX + 1] = "";
    {
        tavtest::ModalUiHarness quiet({IDOK});
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(pairs, 4, "");
        ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", kPanel, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(quiet);
        db.family_key(family, sizeof family);
        db.part_key(nullptr, 1, key, sizeof key);
    }
    const std::string part = "/Project/QPDclass[dSupplyType]/Part";
    cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20131099\n"
                                   "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
                                   "value Count(" + part + ")=1\n"
                                   "value " + part + "[1]/productkey=" + family + "\n"
                                   "value Count(" + part + "[1]/Size)=1\n"
                                   "value " + part + "[1]/Size[1]/ProductKey=" + key + "\n");
    ASSERT_TRUE(standin.ready());
    auto b = cadexptest::methodBlock(kPanel, "NEJ", 30.0f);
    for (int i = 0; i < 3; ++i)
        b->params[b->nparams++] = pairs[i];
    std::vector<int> dialogs;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        if (!GetDlgItem(dlg, IDC_MD_USERCODE))
            return;
        // The old beam dialog, with its device types; not the beam dialog.
        dialogs.push_back(GetDlgItem(dlg, IDC_MD_AIRDEVICE) != nullptr);
        SetDlgItemTextA(dlg, IDC_MD_USERCODE, "P1");
    });
    ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
    EXPECT_EQ(dialogs, std::vector<int>{1});
    const auto added = standin.callsOf("ManageProductData");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].find("<QPDClass><ID>MEZ</ID></QPDClass>"), std::string::npos) << added[0];
    EXPECT_EQ(standin.callsOf("SendCommand"),
              std::vector<std::string>{std::string("MAGIDSUX\n") + family + "\nP1\n1\n0\n0\n30.0\n0.0\n"});
}

} // namespace magidrop_panel_test
