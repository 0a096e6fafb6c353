// A sample beam inserted into an older MagiCAD as a cooling or a heating
// device: the module's entry "_magidrop_export@8" against the stand-in,
// the user choosing the device type in the old beam dialog; MagiCAD gets
// the product as class QOZ and AutoCAD the four-answer command with the
// side's Normal capacity, read back from the stand-in's log.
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

namespace magidrop_device_test {

const char kBeam[] = "JEN/A-125-2400";

class MagiDropDevice : public cadexptest::MethodEntryTest {
protected:
    MagiDropDevice() : MethodEntryTest("_magidrop_export@8") {}

    // The beam's pairs as the block and the product database take them.
    std::vector<qa_propar> pairs() const
    {
        std::vector<qa_propar> out(4);
        const char* const kv[4][2] = {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "W"}};
        for (int i = 0; i < 4; ++i) {
            std::strcpy(out[i].key, kv[i][0]);
            std::strcpy(out[i].value, kv[i][1]);
        }
        return out;
    }
};

TEST_F(MagiDropDevice, AnOldMagiCadTakesABeamAsACoolingOrHeatingDevice)
{
    // The product key: as the product database builds it for the beam.
    const auto p = pairs();
    char key[MAGI_PRODUCT_KEY_MAX + 1] = "";
    {
        tavtest::ModalUiHarness quiet({IDOK});
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        db.set_properties(p.data(), static_cast<int32_t>(p.size()), "");
        ASSERT_TRUE(db.setup(nullptr, "NEJ", "", "", kBeam, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            << cadexptest::seenText(quiet);
        db.part_key(nullptr, 1, key, sizeof key);
    }
    const struct {
        const char* name;
        int button;            // the device type chosen in the old beam dialog
        const char* capacity;  // the side's Normal capacity, "%0.0f"
    } cases[] = {
        {"cooling device", IDC_MD_COOLDEVICE, "513"},
        {"heating device", IDC_MD_HEATDEVICE, "410"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20080400\n"
                                       "value /DWG/EpjFilename=C:\\projects\\office.epj\n");
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock(kBeam, "NEJ", 30.0f);
        for (const qa_propar& pair : p)
            b->params[b->nparams++] = pair;
        dsg_devicetype& row = b->beamrows[0];
        std::strcpy(row.coolcode, kBeam);
        std::strcpy(row.heatcode, kBeam);
        row.coolflag1 = 1;
        row.heatflag1 = 1;
        row.bp2 = 512.6f;
        row.bp6 = 410.4f;
        std::vector<int> dialogs;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) {
            if (!GetDlgItem(dlg, IDC_MD_USERCODE))
                return;
            dialogs.push_back(GetDlgCtrlID(GetDlgItem(dlg, c.button)) == c.button &&
                              IsWindowEnabled(GetDlgItem(dlg, c.button)));
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, "U1");
            SendDlgItemMessageW(dlg, c.button, BM_CLICK, 0, 0);
        });
        ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        EXPECT_EQ(dialogs, std::vector<int>{1});
        const auto added = standin.callsOf("ManageProductData");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].find("<QPDClass><ID>QOZ</ID></QPDClass>"), std::string::npos) << added[0];
        // A device has no family of its own: its product key is its family key.
        EXPECT_NE(added[0].find(std::string("<ProductFamilykey>") + key + "</ProductFamilykey>"), std::string::npos)
            << added[0];
        EXPECT_EQ(standin.callsOf("SendCommand"),
                  std::vector<std::string>{std::string("-OPD\n") + key + "\nU1\n" + c.capacity + "\n"});
    }
}

} // namespace magidrop_device_test
