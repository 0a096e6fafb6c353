// The product insertion of a device with several connections: when its
// pressure exponent is not the square law MagiCAD assumes, the warning stands
// beside the insertion dialog; with the square law no message comes. The
// product goes in either way.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cad_standin_client.h"
#include "database/duv_database.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"
#include "tavmagi_window_support.h"

namespace magidrop_warning_test {

std::string project(const std::pair<std::string, std::string>& keys)
{
    return "acad=8\nviewctr=0,0,0\n"
           "value /DWG/Version=20131100\n"
           "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part)=1\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/productkey=" + keys.first + "\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part[1]/Size)=1\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/Size[1]/ProductKey=" + keys.second + "\n";
}

TEST(MagiDropWarning, SeveralConnectionsOffTheSquareLawAreWarnedBesideTheDialog)
{
    const struct {
        const char* exponent;
        bool warned;
    } cases[] = {{"1.8", true}, {"2.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exponent);
        cadexptest::Folders folders(tavtest::binPath() + L"\\data");
        cadexptest::ProcessDatabase techdb(std::string("\n[MEZ MIJ-*]\n1122 = 2\n1306 = ") + c.exponent +
                                           "\n1302 = 3.0\n1650 = {20, 100, 0, 15, 60, 10, 150}\n"
                                           "1652 = {20, 30, 109.8}, {50, 40, 60}, {100, 40, 25}\n");
        ASSERT_TRUE(techdb.ok()) << techdb.message();
        ASSERT_TRUE(cadexptest::openSampleCatalogue());
        const cadexptest::MethodModule module("_magidrop_export@8");
        ASSERT_NE(module.entry(), nullptr);
        const auto keys = cadexptest::mijDiffuserKeys();
        ASSERT_FALSE(keys.first.empty());
        cadexptest::CadStandin standin(project(keys));
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
        std::wstring message;
        bool sawDialog = false;
        // The message window is made while the dialog starts: whichever of
        // the two the harness meets first, the message is read while both stand.
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        harness.setOnShow([&](HWND shown) {
            const bool dialog = GetDlgItem(shown, IDC_MD_USERCODE) != nullptr;
            if (dialog) {
                sawDialog = true;
                SetDlgItemTextA(shown, IDC_MD_USERCODE, "U1");
            }
            const HWND box = dialog ? cadexptest::ownedDialog(shown) : shown;
            if (box && message.empty())
                message = cadexptest::staticTexts(box);
        });
        EXPECT_EQ(module.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        EXPECT_TRUE(sawDialog);
        EXPECT_EQ(message.find(L"Warning: Device pressure might be slightly incorrect in MagiCAD when multiple "
                               L"connections exists.") != std::wstring::npos,
                  c.warned)
            << message;
        EXPECT_EQ(standin.callsOf("ManageProductData").size(), 1u);
        EXPECT_EQ(standin.callsOf("SendCommand").size(), 1u);
        duv_close();
    }
}

} // namespace magidrop_warning_test
