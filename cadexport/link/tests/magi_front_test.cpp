// AutoCAD brought to the front before a command goes to it: the stand-in's
// main window starts minimised and is restored, whether its generation gives
// the window handle as a 32-bit or a 64-bit value. Without AutoCAD nothing is
// sent.
#include "link/magi_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad_standin_client.h"
#include "modal_ui_harness.h"

namespace magi_front_test {

TEST(MagiLinkFront, AMinimisedAutoCadIsRestoredForTheCommand)
{
    for (const char* script : {"acad=2\n", "acad=8\n"}) {
        SCOPED_TRACE(script);
        cadexptest::CadStandin standin(script);
        ASSERT_TRUE(standin.ready());
        const HWND main = FindWindowW(L"CadStandinMain", nullptr);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(IsIconic(main));
        CMagiLink link(nullptr);
        ASSERT_TRUE(link.connect());
        ASSERT_TRUE(link.send_command("REGEN\n"));
        EXPECT_FALSE(IsIconic(main));
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_EQ(standin.callsOf("SendCommand"), std::vector<std::string>{"REGEN\n"});
    }
}

TEST(MagiLinkFront, WithoutAutoCadNothingIsBroughtUpOrSent)
{
    CMagiLink link(nullptr);
    EXPECT_FALSE(link.autocad_to_front());
    EXPECT_FALSE(link.send_command("REGEN\n"));
}

} // namespace magi_front_test
