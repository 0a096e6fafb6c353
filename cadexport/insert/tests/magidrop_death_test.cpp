// The product insertion when MagiCAD dies while it takes the product: the
// module's entry "_magidrop_export@8" against a stand-in that ends its
// process in the middle of ManageProductData. The insertion tells it once,
// gives -1, sends AutoCAD nothing and leaves no temporary file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "cad_standin_client.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_death_test {

class MagiDropServerDies : public cadexptest::MethodEntryTest {
protected:
    MagiDropServerDies() : MethodEntryTest("_magidrop_export@8", cadexptest::kMijDiffuserAndBeam) {}
};

TEST_F(MagiDropServerDies, TheInsertionEndsWithOneMessage)
{
    cadexptest::CadStandin standin("acad=8\nvalue /DWG/Version=20131100\n"
                                   "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
                                   "die=ManageProductData\n");
    ASSERT_TRUE(standin.ready());
    auto block = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
    int result = 0;
    std::string boxes;
    size_t seen = 0;
    const bool ended = cadexptest::finishesWithin(60000, [&] {
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        cadexptest::typeUserCode(harness, "U1");
        result = module_.entry()(block.get(), 1);
        seen = harness.seen().size();
        boxes = cadexptest::seenText(harness);
    });
    ASSERT_TRUE(ended) << "the insertion did not come back";
    EXPECT_EQ(result, -1);
    // The dialog, then the one message.
    EXPECT_EQ(seen, 2u) << boxes;
    EXPECT_NE(boxes.find("Adding product failed, more details on FROM_MAGICAD.TXT"), std::string::npos) << boxes;
    EXPECT_EQ(standin.callsOf("ManageProductData").size(), 1u);
    EXPECT_TRUE(standin.callsOf("SendCommand").empty());
    EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    DeleteFileA((cadexptest::narrow(tavtest::binPath()) + "\\FROM_MAGICAD.TXT").c_str());
}

} // namespace magidrop_death_test
