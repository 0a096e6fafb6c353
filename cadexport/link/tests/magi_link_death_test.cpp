// The link when AutoCAD or MagiCAD dies while it serves a call: the
// stand-in ends its own process in the middle of the call, and the link
// must come back with a failure (and its message where the operation has
// one), never hang and never report success; the calls after it fail too.
#include "link/magi_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad_standin_client.h"
#include "gwmem.h"
#include "link/magi_messages.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// Generous: a dead server is noticed at once, a hang never.
constexpr DWORD kNoHang = 60000;

const magi_product_ref kProduct = {"MEZ", "U1", "MEZ-FAM", "MEZ-125"};

// The part operations as the insertion calls them; true when the call
// reported success.
bool addProduct(CMagiLink& link)
{
    return magi_send_product_data(link, "C:\\temp\\tav_magidrop.qpd", kProduct, "", "", "");
}

bool createCollar(CMagiLink& link)
{
    magi_air_part part{};
    part.extract = true;
    part.system = 12;
    part.airflow = 50.0;
    char* handle = magi_create_air_part(link, kProduct, part);
    gwGfree(handle);
    return handle != nullptr;
}

bool readVersion(CMagiLink& link)
{
    return link.magicad_version() != 0;
}

bool sendCommand(CMagiLink& link)
{
    return link.send_command("MAGIDSUX\n");
}

TEST(MagiLinkServerDies, TheCallFailsWithItsMessageAndNothingHangs)
{
    const struct {
        const char* member;                       // the call the server dies in
        std::function<bool(CMagiLink&)> call;
        const char* message;                      // the one box it shows, if any
    } cases[] = {
        {"ManageProductData", addProduct, "Adding product failed, more details on FROM_MAGICAD.TXT"},
        {"CreatePart", createCollar, "Adding product failed, more details on FROM_MAGICAD.TXT"},
        {"GetValue", readVersion, nullptr},
        {"SendCommand", sendCommand, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        cadexptest::CadStandin standin(std::string("acad=8\nvalue /DWG/Version=20131100\ndie=") + c.member + "\n");
        ASSERT_TRUE(standin.ready());
        tavtest::TempDir folder;
        bool connected = false, succeeded = true, later = true;
        std::vector<tavtest::ModalSeen> seen;
        const bool ended = cadexptest::finishesWithin(kNoHang, [&] {
            tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
            CMagiLink link(nullptr);
            connected = link.connect();
            if (!connected)
                return;
            succeeded = c.call(link);
            // The server is gone: whatever comes next fails as well.
            later = readVersion(link) || addProduct(link);
            seen = harness.seen();
        });
        ASSERT_TRUE(ended) << "the call did not come back";
        ASSERT_TRUE(connected);
        EXPECT_FALSE(succeeded);
        EXPECT_FALSE(later);
        // The server took the call before it died (the stand-in logs no
        // project queries).
        if (std::string(c.member) != "GetValue") {
            EXPECT_EQ(standin.callsOf(c.member).size(), 1u);
        }
        std::vector<std::wstring> texts;
        for (const auto& box : seen)
            texts.push_back(box.text);
        if (c.message) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(cadexptest::narrow(texts[0]).find(c.message), std::string::npos) << cadexptest::narrow(texts[0]);
        } else {
            EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : cadexptest::narrow(texts[0]));
        }
    }
}

} // namespace
