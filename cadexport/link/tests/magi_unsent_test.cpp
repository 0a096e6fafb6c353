// A message to MagiCAD too long to be sent whole is not sent, and the box
// that says so points at FROM_MAGICAD.TXT: an answer file an earlier refusal
// left there must not pass for the reason of this one.
#include "link/magi_messages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/cadexp_module.h"
#include "cad_standin_client.h"
#include "gwmem.h"
#include "link/magi_link.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace magi_unsent_test {

// The module folder pointed at a folder of the test's while it lives.
class ModuleFolder {
public:
    explicit ModuleFolder(const std::string& folder) : saved_(cadexp_module_folder())
    {
        cadexp_module_set_folder(folder.c_str());
    }
    ~ModuleFolder() { cadexp_module_set_folder(saved_.c_str()); }
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

private:
    std::string saved_;
};

TEST(MagiUnsentMessage, NoEarlierAnswerIsLeftToExplainIt)
{
    const std::string longPath = "C:\\" + std::string(190, 't') + "\\tav_magidrop.qpd";
    const std::string longCode(200, 'U');
    const magi_product_ref product = {"MEZ", "U1", "MEZ-FAM", "MEZ-125"};
    const magi_product_ref longUser = {"MEZ", longCode.c_str(), "MEZ-FAM", "MEZ-125"};
    const struct {
        const char* name;
        bool part;  // CreatePart, else ManageProductData
        const char* file;
        const magi_product_ref* ref;
    } cases[] = {
        {"product data with a long file path", false, longPath.c_str(), &product},
        {"product data with a long user code", false, "x.qpd", &longUser},
        {"an air part with a long user code", true, "", &longUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin("acad=3\nlasterror=Too many user codes\n");
        ASSERT_TRUE(standin.ready());
        tavtest::TempDir dir;
        ModuleFolder folder(cadexptest::narrow(dir.path()));
        const std::wstring answer = dir.file(L"FROM_MAGICAD.TXT");
        ASSERT_TRUE(tavtest::writeFileBytes(answer, std::string("O\0l\0d\0", 6)));
        tavtest::ModalUiHarness harness({IDOK});
        CMagiLink link(nullptr);
        ASSERT_TRUE(link.connect());
        if (c.part) {
            const magi_air_part air = {true, 12, {0, 0, 0}, false, 10.0f};
            EXPECT_EQ(magi_create_air_part(link, *c.ref, air), nullptr);
        } else {
            EXPECT_FALSE(magi_send_product_data(link, c.file, *c.ref, "", "", ""));
        }
        EXPECT_TRUE(standin.calls().empty());
        const std::string seen = cadexptest::seenText(harness);
        EXPECT_NE(seen.find("Adding product failed"), std::string::npos) << seen;
        EXPECT_EQ(GetFileAttributesW(answer.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

} // namespace magi_unsent_test
