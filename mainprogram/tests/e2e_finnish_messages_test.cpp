// The messages of the method plug-ins in Finnish: a user who chose "Suomi"
// and asks for a diagram the product's data cannot give is told so in
// Finnish, and the program's record of what it showed holds no English text.
#include "e2e_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_shown_texts.h"
#include "program_process.h"

namespace {

class FinnishMessagesTest : public e2e::E2eTest {
protected:
    // The product view's "Design" side tab: its pop-up of methods, the item
    // of the text (as the record of shown texts has it) chosen with the
    // arrow and Enter keys. False when the pop-up or the item did not come.
    bool chooseMethod(const e2e::ShownTexts& shown, const std::string& item)
    {
        shown.clear();
        click(main_, e2e::kDesignSideTab);
        if (!program_->waitForWindow(L"#32768", e2e::kStepWait))
            return false;
        int place = -1, items = 0;
        for (const std::string& line : shown.lines()) {
            if (line.compare(0, 5, "menu\t") != 0 || line.size() == 5)
                continue;
            if (line.substr(5) == item)
                place = items;
            ++items;
        }
        bool walked = place >= 0;
        for (int i = 0; i <= place && walked; ++i)
            walked = menuKey(VK_DOWN);
        if (!walked) {
            pressKey(program_->waitForWindow(L"#32768", 0), VK_ESCAPE);
            return false;
        }
        return menuKey(VK_RETURN);
    }
};

// JEN with a fixed air quantity has no VOJ data: its opening diagram says
// so in a box of the diagram plug-in, in the language chosen.
TEST_F(FinnishMessagesTest, TheOpeningDiagramWithoutItsDataSaysSoInFinnish)
{
    const e2e::ShownTexts shown(out_ + L"\\finnish_messages_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"90_finnish_messages_profile"));
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"91_finnish_messages_product", L"JEN/A-100-1200", 3));
    ASSERT_TRUE(chooseMethod(shown, "Avauskaavio")) << "the opening diagram in the Design tab's pop-up";
    // The plug-in's box, read from the record of what the program showed.
    HWND box = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(box, nullptr) << "the plug-in's message";
    progrun::waitIdle(box);
    shoot(box, L"92_finnish_opening_diagram_message");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait));
    const std::vector<std::string> lines = shown.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "box\tVOJ-tietoja ei l\xc3\xb6ydy!"), lines.end())
        << e2e::shownOfKind(lines, "box") << " boxes recorded";
    EXPECT_EQ(e2e::englishTextsShown(lines), "");
    closeProgram();
}

} // namespace
