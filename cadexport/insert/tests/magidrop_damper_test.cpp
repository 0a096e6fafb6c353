// Dampers inserted into MagiCAD: the module's entry "_magidrop_export@8"
// against the stand-in, with damper fixtures whose shapes MagiCAD knows;
// AutoCAD gets the three-answer command of the damper's MagiCAD class,
// read back from the stand-in's log.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "adevice_test_models.h"
#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_damper_test {

// A flow damper (shape 141, its sizes from the code), a fire damper (150)
// and a damper of class ZUV (182, MagiCAD's other components).
const std::string kDampers = R"(
[QEW DMP-*]
1110 = 141, 7
1650 = {10, 600, 300, 100, 900, 5, 300}
1651 = {500, 100}
[QEJ DMR-*]
1110 = 150, 250
1650 = {10, 250, 0, 20, 300, 5, 300}
1651 = {150, 50}
[ZUV DMK-*]
1110 = 182, 315
1650 = {10, 315, 0, 50, 500, 5, 300}
1651 = {250, 50}
)";

const char kDamperModel[] = "rec 00 0\ni32 1204 2019080\nwtext 1505 Damper\n";

class MagiDropDamper : public cadexptest::MethodEntryTest {
protected:
    MagiDropDamper() : MethodEntryTest("_magidrop_export@8", kDampers) {}
};

// The family and product keys the product database gives the damper.
std::pair<std::string, std::string> damperKeys(const char* cls, const char* code)
{
    tavtest::ModalUiHarness quiet({IDOK});
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    db.set_properties(nullptr, 0, "");
    if (!db.setup(nullptr, cls, "", "", code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
        return {};
    char family[200] = "", key[MAGI_PRODUCT_KEY_MAX + 1] = "";
    db.family_key(family, sizeof family);
    db.part_key(nullptr, 1, key, sizeof key);
    return {family, key};
}

TEST_F(MagiDropDamper, EachDamperGetsTheCommandOfItsClass)
{
    adevicetest::LocalModelFolder models;
    for (const wchar_t* family : {L"dmp", L"dmr", L"dmk"})
        ASSERT_TRUE(models.add(std::wstring(L"arvela_adevice_") + family + L".qmd", kDamperModel));
    const struct {
        const char* cls;
        const char* code;
        const char* magiclass;
        const char* typeName;   // of MagiCAD's project, where the sizes are found
        const char* word;
    } cases[] = {
        {"QEW", "DMP-600-300", "QEW", "dFlowdamperType", "FLOWDAMPERX"},
        {"QEJ", "DMR-250", "QEJ", "dFireDamperType", "FIREDAMPERX"},
        {"ZUV", "DMK-315", "JIN", "dOtherComponentType", "OTHERCOMPONENTX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto keys = damperKeys(c.cls, c.code);
        ASSERT_FALSE(keys.second.empty());
        const std::string part = std::string("/Project/QPDclass[") + c.typeName + "]/Part";
        cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20131100\n"
                                       "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
                                       "value Count(" + part + ")=1\n"
                                       "value " + part + "[1]/productkey=" + keys.first + "\n"
                                       "value Count(" + part + "[1]/Size)=1\n"
                                       "value " + part + "[1]/Size[1]/ProductKey=" + keys.second + "\n");
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock(c.code, c.cls, 100.0f);
        tavtest::ModalUiHarness harness({IDOK});
        cadexptest::typeUserCode(harness, "D1");
        ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        const auto added = standin.callsOf("ManageProductData");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].find(std::string("<QPDClass><ID>") + c.magiclass + "</ID></QPDClass>"), std::string::npos)
            << added[0];
        EXPECT_EQ(standin.callsOf("SendCommand"), std::vector<std::string>{std::string(c.word) + "\n" + keys.first +
                                                                           "\nD1\n"});
    }
}

} // namespace magidrop_damper_test
