// The product insertion of a product whose model file is missing: the
// module's entry "_magidrop_export@8" against the stand-in tells what it
// could not read and ends the call before MagiCAD or AutoCAD get anything.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cad_standin_client.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_model_test {

class MagiDropMissingModel : public cadexptest::MethodEntryTest {
protected:
    MagiDropMissingModel() : MethodEntryTest("_magidrop_export@8", cadexptest::kMijDiffuserAndBeam) {}
};

TEST_F(MagiDropMissingModel, TheModelsMessageEndsTheCall)
{
    cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20131100\n"
                                   "value /DWG/EpjFilename=C:\\projects\\office.epj\n");
    ASSERT_TRUE(standin.ready());
    auto block = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
    std::strcpy(block->modelfiles[0], "nosuch_model");
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    EXPECT_EQ(module_.entry()(block.get(), 1), -1);
    const std::string boxes = cadexptest::seenText(harness);
    // The fetch's message, then the model's (which names it as stored).
    EXPECT_NE(boxes.find("Model not found"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("Error in reading Pyrrin: NOSUCH_MODEL"), std::string::npos) << boxes;
    // No dialog came: the call ended at the model.
    for (const auto& box : harness.seen())
        EXPECT_EQ(box.text.find(L"User code"), std::wstring::npos);
    EXPECT_TRUE(standin.callsOf("ManageProductData").empty());
    EXPECT_TRUE(standin.callsOf("SendCommand").empty());
    EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
}

} // namespace magidrop_model_test
