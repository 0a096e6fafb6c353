// What the insertion dialog offers on the next export: the module's entry
// "_magidrop_export@8" called several times in a row against the stand-in;
// a product of the same code prefixes gets the texts typed the time
// before, a product of other prefixes (here the same diffuser on a plenum)
// starts empty, and so does the first product again after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_remembered_test {

class MagiDropRemembered : public cadexptest::MethodEntryTest {
protected:
    MagiDropRemembered()
        : MethodEntryTest("_magidrop_export@8",
                          cadexptest::kMijDiffuserAndBeam +
                              tavtest::readFileBytes(tavtest::sourcePath(L"data\\techdata\\nuk.txt")))
    {
    }
};

TEST_F(MagiDropRemembered, TheSameCodePrefixesOfferWhatWasTypedBefore)
{
    const struct {
        const char* code;
        const char* plenum;
        const char* offered;   // user code and product variable the dialog shows
        const char* typed;
    } exports[] = {
        {"MIJ-100", "", "|", "U1|PV1"},
        {"MIJ-125", "", "U1|PV1", "U2|PV2"},
        {"MIJ-100", "NUK-100", "|", "U3|PV3"},
        {"MIJ-100", "", "|", "U4|PV4"},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(std::string(e.code) + "+" + e.plenum);
        cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20080400\n"
                                       "value /DWG/EpjFilename=C:\\projects\\office.epj\n");
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock(e.code, "MEZ", 30.0f);
        std::strcpy(b->subproductcode, e.plenum);
        std::vector<std::string> offered;
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        harness.setOnShow([&](HWND dlg) {
            if (!GetDlgItem(dlg, IDC_MD_USERCODE))
                return;
            char user[40] = "", variable[40] = "";
            GetDlgItemTextA(dlg, IDC_MD_USERCODE, user, sizeof user);
            GetDlgItemTextA(dlg, IDC_MD_PRODVAR, variable, sizeof variable);
            offered.push_back(std::string(user) + "|" + variable);
            const std::string typed = e.typed;
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, typed.substr(0, typed.find('|')).c_str());
            SetDlgItemTextA(dlg, IDC_MD_PRODVAR, typed.substr(typed.find('|') + 1).c_str());
        });
        // The stand-in's project lacks the product's sizes, so the call ends
        // after MagiCAD took it; what the dialog showed is what counts here.
        module_.entry()(b.get(), 1);
        EXPECT_EQ(offered, std::vector<std::string>{e.offered}) << cadexptest::seenText(harness);
        EXPECT_EQ(standin.callsOf("ManageProductData").size(), 1u) << cadexptest::seenText(harness);
    }
}

} // namespace magidrop_remembered_test
