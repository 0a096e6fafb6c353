// The product insertion of an air device whose size MagiCAD's project does
// not list: the product goes into the project, but no insert command is sent
// (a command with a wrong size would insert another product), and the call
// fails with the temporary file gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_size_test {

// A project whose supply device type lists one family with two sizes.
std::string project(const std::string& family, const std::string& size1, const std::string& size2)
{
    return "acad=8\nviewctr=0,0,0\n"
           "value /DWG/Version=20131100\n"
           "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part)=1\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/productkey=" + family + "\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part[1]/Size)=2\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/Size[1]/ProductKey=" + size1 + "\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/Size[2]/ProductKey=" + size2 + "\n";
}

class MagiDropSize : public cadexptest::MethodEntryTest {
protected:
    MagiDropSize() : MethodEntryTest("_magidrop_export@8", cadexptest::kMijDiffuserAndBeam) {}
};

TEST_F(MagiDropSize, AProductWhoseSizeTheProjectLacksGetsNoInsertCommand)
{
    const auto keys = cadexptest::mijDiffuserKeys();
    ASSERT_FALSE(keys.first.empty());
    const struct {
        const char* name;
        std::string script;
        int result;
        std::string command;
    } cases[] = {
        {"the size listed second", project(keys.first, "OTHER", keys.second), 0,
         "MAGIDSUX\n" + keys.first + "\nU1\n2\n0\n0\n30.0\n0.0\n"},
        {"another family only", project("OTHER-FAMILY", "OTHER", keys.second), -1, ""},
        {"the family without this size", project(keys.first, "OTHER", "OTHER-2"), -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(c.script);
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([](HWND dlg) {
            if (GetDlgItem(dlg, IDC_MD_USERCODE))
                SetDlgItemTextA(dlg, IDC_MD_USERCODE, "U1");
        });
        EXPECT_EQ(module_.entry()(b.get(), 1), c.result);
        // Only the dialog: the project simply has no such size.
        EXPECT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);
        EXPECT_EQ(standin.callsOf("ManageProductData").size(), 1u);
        const auto commands = standin.callsOf("SendCommand");
        if (c.command.empty())
            EXPECT_TRUE(commands.empty()) << commands.front();
        else
            EXPECT_EQ(commands, std::vector<std::string>{c.command});
        EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    }
}

} // namespace magidrop_size_test
