// The commands a user reaches through the menus, pop-ups and tabs of
// TavDesign, run on a copy of the sample data as a user runs them: menus
// opened and items chosen with the keyboard, so a greyed item does nothing.
// Each command either does its work or tells why it cannot; the sweep writes
// its table of commands and outcomes to bin/e2e-out/command_sweep.txt.
#include "e2e_fixture.h"

#include <winspool.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "e2e_shown_texts.h"
#include "tav_test_support.h"

namespace {

// The product tabs of the tab bar (client coordinates): the tabs of the
// products before, at and after the search's selection, 105 pixels wide
// from x 440 on; each tab stands 2 pixels higher than the one before, the
// first's top at y 10, and its texts take the 36 pixels under its top.
const int kProductTabsLeft = 440, kProductTabWidth = 105, kProductTabStep = 109;
const int kFirstProductTabTop = 10, kTabTextHeight = 36;
const POINT kEngineerTab = {391, 40};
// A point of the first row of the engineer view's left list (below its two
// header lines).
const POINT kEngineerRow = {30, 60};
// A point of the first (empty) row of the own-silencer list, below its one
// header line.
const POINT kSilencerRow = {40, 29};
// File > Technical printouts > "Beam list by room..." and "Own silencers..."
// of the main window.
const int kBeamListCommand = 118, kOwnSilencersCommand = 128;

class CommandsTest : public e2e::E2eTest {
protected:
    // Keys for a menu the program tracks: sent to its pop-up window when one
    // is open, else to the main window (the menu bar).
    void menuKeys(const std::vector<WPARAM>& keys)
    {
        for (WPARAM key : keys) {
            HWND popup = program_->waitForWindow(L"#32768", 0);
            pressKey(popup ? popup : main_, key);
            Sleep(100);
        }
    }
    // Chooses an item of the menu bar as a user does from the keyboard: the
    // bar entered, the top menu at its position opened, the item at its place
    // among the items (separators not counted), into a sub-menu at the next
    // place, and Enter. False when the menu did not come.
    bool menuBar(int top, std::vector<int> path)
    {
        if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
            return false;
        PostMessageW(main_, WM_SYSCOMMAND, SC_KEYMENU, 0);
        if (!progrun::waitFor([&] { return tracksMenu(); }, e2e::kStepWait))
            return false;
        std::vector<WPARAM> keys(static_cast<size_t>(top), VK_RIGHT);
        keys.push_back(VK_DOWN);
        for (size_t level = 0; level < path.size(); ++level) {
            if (level > 0)
                keys.push_back(VK_RIGHT);
            keys.insert(keys.end(), static_cast<size_t>(path[level]), VK_DOWN);
        }
        keys.push_back(VK_RETURN);
        menuKeys(keys);
        return closeMenus();
    }
    // A pop-up opened by a right click at a point of a window (or by a
    // button pressed), its item chosen by place: first the arrow onto the
    // first item, then down to the place, right into a sub-menu.
    bool popupItem(std::function<void()> open, std::vector<int> path)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
                return false;
            open();
            if (!progrun::waitFor([&] { return program_->waitForWindow(L"#32768", 0) != nullptr && tracksMenu(); },
                                  e2e::kStepWait))
                continue;
            // Each key is pressed until the pop-up shows it taken: a key
            // lost under load would choose another item.
            bool walked = true;
            for (size_t level = 0; level < path.size() && walked; ++level) {
                walked = menuKey(level == 0 ? VK_DOWN : VK_RIGHT);
                for (int i = 0; i < path[level] && walked; ++i)
                    walked = menuKey(VK_DOWN);
            }
            if (!walked || !tracksMenu()) {
                menuKeys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
                continue;
            }
            menuKey(VK_RETURN);
            return closeMenus();
        }
        return false;
    }
    bool closeMenus()
    {
        if (progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
            return true;
        menuKeys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
        return false;
    }
    void rightClick(HWND wnd, POINT at)
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON, where);
        PostMessageW(wnd, WM_RBUTTONUP, 0, where);
    }
    static POINT rowPoint(int index) { return {60, e2e::kListHeader + index * e2e::kListRowHeight + e2e::kListRowHeight / 2}; }
    // The row pop-up of the order list at a row (chosen first with a click).
    bool rowCommand(HWND list, int row, std::vector<int> path)
    {
        click(list, rowPoint(row));
        progrun::waitIdle(main_);
        return popupItem([&] { rightClick(list, rowPoint(row)); }, path);
    }
    // The dialog or message the program shows within the time: its caption
    // and texts; it is closed with the button given (Cancel, else its
    // first). Empty when none came.
    std::wstring answer(DWORD wait, int button = IDCANCEL, const wchar_t* step = nullptr)
    {
        HWND box = program_->waitForWindow(L"#32770", wait);
        if (!box)
            return L"";
        progrun::waitIdle(box);
        const std::wstring text = progrun::windowText(box) + L": " + progrun::staticTexts(box);
        if (step)
            shoot(box, step);
        PostMessageW(box, WM_COMMAND, button, 0);
        if (!progrun::waitFor([&] { return !IsWindow(box); }, 2000))
            PostMessageW(box, WM_CLOSE, 0, 0);
        progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait);
        progrun::waitIdle(main_);
        return text;
    }
    // The first row of the engineer view's left list chosen with a click
    // (the list found anew); the view makes its rows (a progress message
    // meanwhile) before it takes the click, so the click is made again until
    // the row shows chosen (not white).
    bool chooseEngineerRow(HWND& left)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, e2e::kStepWait);
            progrun::waitIdle(main_);
            // The view makes its lists anew once it has its rows.
            left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr);
            click(left, kEngineerRow);
            progrun::waitIdle(main_);
            const tavtest::Image shown = shoot(main_, L"68_engineer_row");
            RECT window{}, list{};
            GetWindowRect(main_, &window);
            GetWindowRect(left, &list);
            const int x = list.left - window.left + kEngineerRow.x + 40, y = list.top - window.top + kEngineerRow.y;
            if (x < shown.width && y < shown.height && (shown.at(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
        }
        return false;
    }
    static std::wstring clipboardText()
    {
        std::wstring text;
        for (int attempt = 0; attempt < 20 && !OpenClipboard(nullptr); ++attempt)
            Sleep(50);
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    static void emptyClipboard()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    void openSample()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
        ASSERT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
    }
    void showJen()
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(L"60_product_view", L"JEN/", 3));
    }
    // The text band of a product tab (0 previous, 1 current, 2 next product).
    static tavtest::Image tabText(const tavtest::Image& client, int tab)
    {
        tavtest::Image part;
        part.width = kProductTabWidth - 10;
        part.height = kTabTextHeight;
        const int left = kProductTabsLeft + tab * kProductTabStep + 5, top = kFirstProductTabTop - 2 * tab + 3;
        for (int y = top; y < top + part.height; ++y)
            for (int x = left; x < left + part.width; ++x)
                part.pixels.push_back(client.at(x, y));
        return part;
    }
};

// The three product tabs name the products around the search's selection
// (identifier, then the catalogue name) instead of three tabs "Product".
TEST_F(CommandsTest, TheProductTabsNameTheProductsAroundTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showJen());
    shoot(main_, L"61_product_tabs");
    const tavtest::Image bar = tavtest::captureClient(main_);
    ASSERT_GT(bar.width, kProductTabsLeft + 3 * kProductTabStep);
    const tavtest::Image previous = tabText(bar, 0), next = tabText(bar, 2);
    EXPECT_GT(tavtest::differingPixels(previous, next, 40), 100)
        << "the previous and the next product tab show the same text";
    tavtest::Image band;
    band.width = 3 * kProductTabStep;
    band.height = 60;
    for (int y = 0; y < band.height; ++y)
        for (int x = kProductTabsLeft; x < kProductTabsLeft + band.width; ++x)
            band.pixels.push_back(bar.at(x, y));
    EXPECT_EQ(compareWithGolden(band, L"mainprogram/tests/data/e2e_cmd_product_tabs.png"), "");
    closeProgram();
}

// A row pasted while a plenum row is chosen lands after the plenum: the
// diffuser and its plenum stay together (P1.1 beam, P1.2 diffuser, P1.3
// plenum, P1.4 the beam's copy).
TEST_F(CommandsTest, APasteOnThePlenumRowLandsAfterThePlenumNotBetweenItAndItsDiffuser)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showJen());
    EXPECT_EQ(addToProject(), L"");
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"mij"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"62_diffuser", L"MIJ/", 4));
    PostMessageW(GetDlgItem(main_, 582), BM_CLICK, 0, 0);
    HWND plenum = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(plenum, nullptr) << "the plenum dialog";
    progrun::waitIdle(plenum);
    HWND plenums = GetDlgItem(plenum, 101);
    pressKey(plenums, VK_DOWN);
    ASSERT_TRUE(progrun::waitFor([&] { return SendMessageW(plenums, CB_GETCURSEL, 0, 0) == 1; }, e2e::kStepWait));
    PostMessageW(plenum, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(plenum); }, e2e::kStepWait));
    EXPECT_EQ(addToProject(), L"");
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rowInOrderList(list, 2).code[0].substr(0, 4), L"NUK-") << "the plenum follows its diffuser";

    // Under load a key posted to the pop-up can be lost, and the item above
    // is chosen (Copy for Paste, which asks nothing either): with no fourth
    // row the copy and the paste are chosen once more.
    e2e::E2eTest::ShownRow fourth;
    for (int attempt = 0; attempt < 2 && fourth.code[0].empty(); ++attempt) {
        ASSERT_TRUE(rowCommand(list, 0, {1})) << "Copy";
        ASSERT_TRUE(rowCommand(list, 2, {2})) << "Paste";
        EXPECT_EQ(answer(1000), L"") << "the paste asks nothing";
        rowShownInOrderList(list, 3, 3000, &fourth);
    }
    shoot(main_, L"63_pasted");
    const wchar_t* expected[] = {L"JEN/", L"MIJ/", L"NUK-", L"JEN/"};
    for (int row = 0; row < 4; ++row) {
        const e2e::E2eTest::ShownRow shown = rowInOrderList(list, row);
        EXPECT_EQ(shown.code[0].substr(0, 4), expected[row]) << "row " << row;
        EXPECT_EQ(shown.place, L"P1." + std::to_wstring(row + 1));
    }
    closeProgramUnsaved();
}

// The product view offers Build document, Print product page and the Edit
// menu (the web window shows the product's page), and each does its work;
// the order list, which has no web window, greys them and choosing one
// there does nothing.
TEST_F(CommandsTest, TheProductViewsMenuCommandsAreOfferedThereAndDoTheirWork)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showOrderList(), nullptr);
    ASSERT_TRUE(menuBar(0, {6})) << "File > Build document...";
    EXPECT_EQ(answer(1500), L"") << "greyed with the order list";
    emptyClipboard();
    ASSERT_TRUE(menuBar(1, {1})) << "Edit > Select all";
    ASSERT_TRUE(menuBar(1, {0})) << "Edit > Copy selection";
    EXPECT_EQ(clipboardText(), L"") << "greyed with the order list";

    ASSERT_NO_FATAL_FAILURE(showJen());
    ASSERT_TRUE(menuBar(0, {6})) << "File > Build document...";
    const std::wstring build = answer(e2e::kStepWait, IDCANCEL, L"64_build_document");
    EXPECT_NE(build.find(L"Build Document"), std::wstring::npos) << progrun::narrow(build);
    ASSERT_TRUE(menuBar(1, {1})) << "Edit > Select all";
    ASSERT_TRUE(menuBar(1, {0})) << "Edit > Copy selection";
    EXPECT_TRUE(progrun::waitFor([&] { return clipboardText().find(L"JEN active chilled beam") != std::wstring::npos; },
                                 e2e::kStepWait))
        << "the page's text on the clipboard: " << progrun::narrow(clipboardText().substr(0, 200));
    ASSERT_TRUE(menuBar(0, {7})) << "File > Print product page...";
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0) {
        const std::wstring printed = answer(e2e::kStepWait);
        EXPECT_NE(printed.find(L"printer"), std::wstring::npos) << progrun::narrow(printed);
    }
    closeProgram();
}

// The engineer view's Export pop-up, with the sample's designed beam row
// chosen: the row goes to the clipboard, and the performance diagrams start
// with their choice of items.
TEST_F(CommandsTest, TheEngineerViewExportsTheChosenDesignedRow)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    click(main_, kEngineerTab);
    HWND left = nullptr;
    ASSERT_TRUE(progrun::waitFor([&] { return (left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; },
                                 e2e::kStepWait));
    progrun::waitIdle(main_);
    // The view's buttons come with its lists, but under load they can show a
    // moment after the list.
    HWND exportButton = nullptr;
    progrun::waitFor(
        [&] {
            for (HWND c = GetWindow(main_, GW_CHILD); c && !exportButton; c = GetWindow(c, GW_HWNDNEXT))
                if (progrun::windowText(c) == L"Export" && IsWindowVisible(c))
                    exportButton = c;
            return exportButton != nullptr;
        },
        e2e::kStepWait);
    ASSERT_NE(exportButton, nullptr) << "the engineer view's Export button";
    // The pop-up's height: with no row chosen its greyed items come with a
    // line saying why, below a separator.
    const auto exportPopupHeight = [&](const wchar_t* step) {
        if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
            return 0;
        PostMessageW(exportButton, BM_CLICK, 0, 0);
        HWND menu = nullptr;
        if (!progrun::waitFor([&] { return (menu = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); },
                              e2e::kStepWait))
            return 0;
        progrun::waitIdle(menu);
        shoot(menu, step);
        RECT r = {};
        GetWindowRect(menu, &r);
        menuKeys({VK_ESCAPE});
        closeMenus();
        return static_cast<int>(r.bottom - r.top);
    };
    const int unchosen = exportPopupHeight(L"65_export_no_row");
    ASSERT_TRUE(chooseEngineerRow(left)) << "the beam row of the engineer view is not chosen";
    const int chosen = exportPopupHeight(L"65_export_row");
    ASSERT_GT(chosen, 0);
    EXPECT_GT(unchosen, chosen + 8) << "the hint below the greyed items";
    shoot(main_, L"65_engineer_view");
    emptyClipboard();
    ASSERT_TRUE(popupItem([&] { PostMessageW(exportButton, BM_CLICK, 0, 0); }, {0})) << "Export to clipboard";
    const std::wstring copied = answer(e2e::kStepWait);
    EXPECT_NE(copied.find(L"copied succesfully"), std::wstring::npos) << progrun::narrow(copied);
    const std::wstring text = clipboardText();
    EXPECT_NE(text.find(L"Office 101"), std::wstring::npos) << progrun::narrow(text.substr(0, 300));
    EXPECT_NE(text.find(L"JEN/A-125-2400"), std::wstring::npos);

    ASSERT_TRUE(popupItem([&] { PostMessageW(exportButton, BM_CLICK, 0, 0); }, {1})) << "Create performance diagrams...";
    const std::wstring items = answer(e2e::kStepWait, IDCANCEL, L"66_diagram_items");
    EXPECT_NE(items, L"") << "the choice of diagrams";
    closeProgram();
}

// Help > "Tav help" where the system has no program for the help page (as
// under Wine here): no failure, the Help tab shows the page instead.
// Started on a quotation named on the command line, the file dialogs start
// in its folder, not in the program's: a name typed alone is saved beside
// it and opened from there.
TEST_F(CommandsTest, TheFileDialogsStartInTheFolderOfTheQuotationOpenNow)
{
    program_ = std::make_unique<progrun::RunningProgram>(copy_.program(), L"data\\SAMPLE.TAV", copy_.folder());
    ASSERT_TRUE(program_->started());
    main_ = program_->waitForWindow(L"TAVDESIGN", e2e::kStartWait);
    ASSERT_NE(main_, nullptr);
    const auto titleNames = [&](const std::wstring& file) {
        return progrun::waitFor([&] {
            const std::wstring title = progrun::windowText(main_);
            return title.size() > file.size() && title.compare(title.size() - file.size(), file.size(), file) == 0;
        }, e2e::kStepWait);
    };
    ASSERT_TRUE(titleNames(L"\\data\\SAMPLE.TAV")) << "the full name: " << progrun::narrow(progrun::windowText(main_));
    ASSERT_NO_FATAL_FAILURE(openFromMenu(L"SAMPLE.TAV"));
    EXPECT_TRUE(titleNames(L"\\data\\SAMPLE.TAV")) << progrun::narrow(progrun::windowText(main_));
    ASSERT_NO_FATAL_FAILURE(saveAs(L"OTHER.TAV"));
    EXPECT_NE(GetFileAttributesW(copy_.dataFile(L"OTHER.TAV").c_str()), INVALID_FILE_ATTRIBUTES)
        << "saved beside the quotation";
    closeProgram();
}

TEST_F(CommandsTest, TavHelpShowsTheHelpTabWhereNoProgramTakesThePage)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showJen());
    ASSERT_TRUE(parkPointer());
    // The Help tab's face, left of its title: light while it is the current tab.
    const auto helpTabShown = [&] {
        progrun::waitIdle(main_);
        const tavtest::Image client = tavtest::captureClient(main_);
        return client.width > 12 && (client.at(12, 30) & 0xFFFFFF) == 0xF1F1F1;
    };
    ASSERT_FALSE(helpTabShown());
    ASSERT_TRUE(menuBar(4, {0})) << "Help > Tav help";
    EXPECT_EQ(answer(1500), L"") << "no message";
    EXPECT_TRUE(progrun::waitFor(helpTabShown, e2e::kStepWait)) << "the Help tab";
    shoot(main_, L"67_help_tab");
    closeProgram();
}

// In Finnish, the walk a user takes through the main window's menus, the
// order list and the engineer view with their pop-ups and lists, the beam
// list's print preview and the messages on the way meets no English text
// but those that stay English: the program records what it shows
// (TAV_SHOWN_TEXTS) and the walk holds each text to the language database.
class FinnishWalkTest : public CommandsTest {
protected:
    // The "Room..." button of the diffusers' and displacement units' design dialogs.
    static constexpr int kRoomButton = 201;
    // The product view's "Export..." button, whose pop-up offers the CAD exports.
    static constexpr int kProductExportButton = 586;
    // A pop-up opened and closed again unchosen; false when none came.
    bool popupSeen(const std::function<void()>& open)
    {
        if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
            return false;
        open();
        const bool came = progrun::waitFor(
            [&] { return program_->waitForWindow(L"#32768", 0) != nullptr && tracksMenu(); }, e2e::kStepWait);
        menuKeys({VK_ESCAPE, VK_ESCAPE});
        return closeMenus() && came;
    }
    bool buttonPopupSeen(int id)
    {
        HWND b = GetDlgItem(main_, id);
        return b && IsWindowVisible(b) && popupSeen([b] { PostMessageW(b, BM_CLICK, 0, 0); });
    }
    static int recorded(const std::vector<std::string>& lines, const char* kind)
    {
        return e2e::shownOfKind(lines, kind);
    }
};

// The check itself: an English text of a numbered text with a Finnish form
// fails, and so does a text the database does not have (a sentence line of
// a text of several lines counts as its English text), a "Finnish" text that
// only copies its English one and, even where data may stand, a technical
// record's English name; Finnish texts, texts on the stays-English list and
// texts without words pass, and a message line may go on with what the
// program fills in.
TEST(FinnishWalkCheck, FailsOnEnglishAndUnknownTextsOnly)
{
    const struct {
        const char* line;
        bool fails;
    } cases[] = {
        {"menu\t&View settings...", true},
        {"list\tCode", true},
        {"page\tRoom name", true},
        {"box\tThe help file could not be opened:\\nC:\\\\TAV\\\\TAVHELP_FI.html", true},
        {"menu\tA text no language has", true},
        {"menu\t&Zoom", true},
        {"box\tANSI", true},
        {"dialog\tData isn't probably initialized properly.", true},
        {"drawn\tMIJ 100 supply", true},
        {"webpage\tJEN active chilled beam", true},
        {"drawn\tMIJ/S-100-300(R4) Tulo", false},
        {"dialog\tR1, JEN/A-100-1200: L\u00e4mmityksen heittokuviota ei voitu luoda!", false},
        {"menu\t&Tiedosto", false},
        {"menu\t&Zoomaus", false},
        {"page\tdPtot", false},
        {"menu\tN\u00e4kym\u00e4n asetukset...\\tCtrl+N", false},
        {"caption\tArvela TAV Design", false},
        {"box\tOhjetiedostoa ei voitu avata:\\nC:\\\\TAV\\\\TAVHELP_FI.html", false},
        {"list\t(l/s)", false},
        {"menu\t150%", false},
        {"log\tRow of no position, left out:", true},
        {"log\tA log line no language has", true},
        {"log\tRivi ilman positiota j\u00e4tettiin pois:", false},
        {"log\tR1, JEN/A-100-1200: L\u00e4mmityksen heittokuviota ei voitu luoda!", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e2e::englishTextsShown({c.line}).empty(), !c.fails) << c.line;
}

// A message the program fills in passes with what it filled in the places
// its Finnish text names in braces, and fails in English.
TEST(FinnishWalkCheck, FilledInMessagesPassInFinnishOnly)
{
    const struct {
        const char* line;
        bool fails;
    } cases[] = {
        {"box\tTiedosto on tallennettu Tavin uudemmalla versiolla (tiedostoversio 99999999); t\u00e4m\u00e4 versio "
         "lukee tiedostoja versioon 20141200 asti.\\r\\nP\u00e4ivit\u00e4 ohjelma avataksesi sen.\\r\\nC:\\\\TAV\\\\NEWER.TAV",
         false},
        {"box\tThis file was saved by a newer version of Tav (file version 99999999); this version reads files up to "
         "version 20141200.\\r\\nUpdate the program to open it.\\r\\nC:\\\\TAV\\\\NEWER.TAV",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e2e::englishTextsShown({c.line}).empty(), !c.fails) << c.line;
}

TEST_F(FinnishWalkTest, MeetsNoEnglishTextButThoseThatStayEnglish)
{
    const e2e::ShownTexts shown(out_ + L"\\finnish_walk_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"47_finnish_walk_profile"));
    shown.clear();
    // The menu bar entered: the items of every menu in it.
    PostMessageW(main_, WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return tracksMenu(); }, e2e::kStepWait));
    menuKeys({VK_ESCAPE, VK_ESCAPE});
    ASSERT_TRUE(closeMenus());

    // The beam's product view with its side tabs, the Design tab's pop-up of
    // methods and the method page of the first.
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"50_finnish_walk_product", L"JEN/A-100-1200", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    page(L"51_finnish_walk_method_page");
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0) {
        ASSERT_TRUE(menuBar(0, {7})) << "File > Print product page...";
        EXPECT_NE(answer(e2e::kStepWait, IDOK), L"") << "no printer";
    }

    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    click(list, rowPoint(0));
    progrun::waitIdle(main_);
    EXPECT_TRUE(popupSeen([&] { rightClick(list, rowPoint(0)); })) << "the order list's row pop-up";
    for (int id : {402, 403, 404})
        EXPECT_TRUE(buttonPopupSeen(id)) << "the order list's button " << id;
    ASSERT_TRUE(popupItem([&] { PostMessageW(GetDlgItem(main_, 404), BM_CLICK, 0, 0); }, {0}))
        << "Export > Export general data...";
    EXPECT_NE(answer(e2e::kStepWait, IDOK), L"") << "the rows written to the clipboard";
    ASSERT_TRUE(rowCommand(list, 0, {7})) << "Edit row...";
    EXPECT_NE(answer(e2e::kStepWait), L"") << "the row dialog";
    PostMessageW(GetDlgItem(main_, 401), BM_CLICK, 0, 0);
    EXPECT_NE(answer(e2e::kStepWait), L"") << "Order info...";
    ASSERT_TRUE(rowCommand(list, 0, {6})) << "Delete";
    EXPECT_NE(answer(e2e::kStepWait), L"") << "the question before deleting";

    // File > Technical printouts > Beam list by room (its items were seen in
    // the menu bar's tree; the command is posted as its item sends it): its
    // settings' OK, then the print preview (a message may come before it).
    PostMessageW(main_, WM_COMMAND, kBeamListCommand, 0);
    EXPECT_NE(answer(e2e::kStepWait, IDOK, L"48_finnish_beam_list_settings"), L"");
    for (int box = 0; box < 3; ++box)
        answer(e2e::kStepWait, IDCANCEL, box == 0 ? L"49_finnish_beam_list_preview" : nullptr);

    // Own silencers... and, from its list's pop-up, Insert silencer...: the
    // silencer dialog.
    PostMessageW(main_, WM_COMMAND, kOwnSilencersCommand, 0);
    HWND silencers = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(silencers, nullptr) << "Own silencers...";
    progrun::waitIdle(silencers);
    shoot(silencers, L"54_finnish_walk_own_silencers");
    HWND silencerList = FindWindowExW(silencers, nullptr, L"QLISTWND", nullptr);
    ASSERT_NE(silencerList, nullptr);
    EXPECT_TRUE(popupItem([&] { rightClick(silencerList, kSilencerRow); }, {0})) << "Insert silencer...";
    HWND silencer = program_->waitForOtherWindow(L"#32770", silencers, e2e::kStepWait);
    EXPECT_NE(silencer, nullptr) << "the silencer dialog";
    if (silencer) {
        progrun::waitIdle(silencer);
        shoot(silencer, L"54a_finnish_walk_own_silencer");
        PostMessageW(silencer, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(silencer); }, e2e::kStepWait));
    }
    PostMessageW(silencers, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(silencers); }, e2e::kStepWait));

    click(main_, kEngineerTab);
    HWND left = nullptr;
    ASSERT_TRUE(progrun::waitFor(
        [&] { return (left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; }, e2e::kStepWait));
    ASSERT_TRUE(chooseEngineerRow(left));
    EXPECT_TRUE(popupSeen([&] { rightClick(left, kEngineerRow); })) << "the engineer view's row pop-up";
    for (int id : {405, 402, 404})
        EXPECT_TRUE(buttonPopupSeen(id)) << "the engineer view's button " << id;
    ASSERT_TRUE(popupItem([&] { PostMessageW(GetDlgItem(main_, 405), BM_CLICK, 0, 0); }, {2})) << "View settings...";
    EXPECT_NE(answer(e2e::kStepWait, IDCANCEL, L"53_finnish_walk_view_settings"), L"");

    std::vector<std::string> lines = shown.lines();
    EXPECT_GT(recorded(lines, "menu"), 60) << "the menus and pop-ups";
    EXPECT_GT(recorded(lines, "list"), 10) << "the lists' column titles";
    EXPECT_GT(recorded(lines, "page"), 10) << "the beam list's headers";
    EXPECT_GE(recorded(lines, "box"), 2) << "the messages";
    EXPECT_GT(recorded(lines, "tab"), 5) << "the tabs";
    EXPECT_GT(recorded(lines, "dialog"), 20) << "the dialogs";
    EXPECT_GT(recorded(lines, "drawn"), 20) << "the method page's labels";
    EXPECT_EQ(e2e::englishTextsShown(lines), "");
    PostMessageW(main_, WM_CLOSE, 0, 0);
    answer(e2e::kStepWait, IDNO);
    EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
}

// The program's own messages that the walk above does not provoke, in
// Finnish: a quotation saved by a newer version is refused with the versions
// and the file filled into the Finnish text, a damaged one opens with a
// Finnish warning log, and the row's drawing
// configuration says in Finnish that its method is not available.
TEST_F(FinnishWalkTest, TheProgramsOwnMessagesAreFinnish)
{
    const std::wstring newer = copy_.file(L"NEWER.TAV");
    ASSERT_TRUE(CopyFileW(copy_.dataFile(L"SAMPLE.TAV").c_str(), newer.c_str(), FALSE));
    {
        const qb_file_handle db = qbopendatabasew(copy_.file(L"TAVTAV.DDQ").c_str(), newer.c_str(), 0);
        ASSERT_GE(db, 0);
        qb_record* info = qbfindrec(db, "AI", "00000000", 0);
        ASSERT_NE(info, nullptr);
        int32_t version = 99999999;
        EXPECT_EQ(qbinsertatt(db, &info, static_cast<qb_attribute_id>(1206), &version, 1), 0);
        EXPECT_EQ(qbsaverec(db, info), 0);
        qbreleaserec(info);
        qbclosedatabase(db);
    }
    const e2e::ShownTexts shown(out_ + L"\\finnish_messages_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"55_finnish_messages_profile"));
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(openFromMenu(newer));
    const std::wstring refused = answer(e2e::kStepWait, IDOK, L"56_finnish_newer_file");
    EXPECT_NE(refused.find(L"Tiedosto on tallennettu Tavin uudemmalla versiolla (tiedostoversio 99999999)"),
              std::wstring::npos)
        << progrun::narrow(refused);
    EXPECT_NE(refused.find(L"NEWER.TAV"), std::wstring::npos) << progrun::narrow(refused);

    const std::vector<std::string> lines = shown.lines();
    EXPECT_GE(recorded(lines, "box"), 1) << "the refusal";
    EXPECT_EQ(e2e::englishTextsShown(lines), "");

    // A damaged quotation opens as far as it goes: its warning log says in
    // Finnish what became of the record it could not place.
    const std::wstring damaged = copy_.file(L"ORPHAN.TAV");
    ASSERT_TRUE(CopyFileW(copy_.dataFile(L"SAMPLE.TAV").c_str(), damaged.c_str(), FALSE));
    {
        const qb_file_handle db = qbopendatabasew(copy_.file(L"TAVTAV.DDQ").c_str(), damaged.c_str(), 0);
        ASSERT_GE(db, 0);
        // The made-to-order text of a row P1.9 the file does not hold.
        qb_record* eto = qbcreaterec(db, "OT", "00010009");
        ASSERT_NE(eto, nullptr);
        EXPECT_EQ(qbinsertatt(db, &eto, static_cast<qb_attribute_id>(1585), "ETO-GONE", 8), 0);
        EXPECT_EQ(qbsaverec(db, eto), 0);
        qbreleaserec(eto);
        qbclosedatabase(db);
    }
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(openFromMenu(damaged));
    EXPECT_NE(answer(e2e::kStepWait, IDOK, L"56a_finnish_damaged_file"), L"") << "the warning log";
    const std::vector<std::string> log = shown.lines();
    EXPECT_GE(recorded(log, "log"), 1) << "the warning log's message";
    EXPECT_EQ(e2e::englishTextsShown(log), "");

    // A box without an owner is activated under Wine before it takes its
    // text and hides the buttons it does not use, so it is recorded without
    // its text: its text is read as shown.
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(rowCommand(list, 0, {9, 3})) << "Technical commands > Product drawing configuration...";
    const std::wstring drawing = answer(e2e::kStepWait, IDOK, L"57_finnish_drawing_configuration");
    EXPECT_NE(drawing.find(L"Tuotepiirustusmenetelm\u00e4 ei ole k\u00e4ytett\u00e4viss\u00e4 t\u00e4ss\u00e4 Tav-versiossa!"),
              std::wstring::npos)
        << progrun::narrow(drawing);
    EXPECT_EQ(drawing.find(L"available"), std::wstring::npos) << progrun::narrow(drawing);
    closeProgram();
}

// The small dialogs a design dialog opens have captions of their own: the
// displacement unit's "Room..." opens the room data dialog, titled in
// Finnish as its items are.
TEST_F(FinnishWalkTest, TheRoomDataDialogIsFinnish)
{
    const e2e::ShownTexts shown(out_ + L"\\finnish_room_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"58_finnish_room_profile"));
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"dix"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"59_finnish_room_product", L"DIX-", 2));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND design = openDesignDialog();
    ASSERT_NE(design, nullptr) << "the displacement design dialog";
    shown.clear();
    PostMessageW(GetDlgItem(design, kRoomButton), BM_CLICK, 0, 0);
    HWND room = program_->waitForOtherWindow(L"#32770", design, e2e::kStepWait);
    ASSERT_NE(room, nullptr) << "the room data dialog";
    progrun::waitIdle(room);
    shoot(room, L"60_finnish_room_data");
    const std::wstring title = progrun::windowText(room);
    PostMessageW(room, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(room); }, e2e::kStepWait));
    PostMessageW(design, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(design); }, e2e::kStepWait));
    EXPECT_EQ(title, L"Arvela TAV Design - Huonetiedot");
    const std::vector<std::string> lines = shown.lines();
    EXPECT_GT(recorded(lines, "dialog"), 10) << "the room data dialog's texts";
    EXPECT_EQ(e2e::englishTextsShown(lines), "");
    closeProgram();
}

// Every design dialog family, opened in Finnish from a product of its kind
// through its first design method: the method page's labels (the unit
// module grid's for JIQ, whose method has no dialog), the dialog's title,
// labels, group titles and drop-down items, and the product's Export
// pop-up are Finnish or stay English by the list.
TEST_F(FinnishWalkTest, EveryDesignDialogFamilyIsFinnish)
{
    const struct {
        const wchar_t* find;
        const wchar_t* code;
        bool dialog;
    } products[] = {
        {L"jen", L"JEN/", true}, {L"qok", L"QOK/", true}, {L"qik", L"QIK/", true}, {L"mij", L"MIJ/", true},
        {L"mik", L"MIK", true},  {L"veq", L"VEQ-", true}, {L"zom", L"ZOM", true},  {L"zok", L"ZOK-", true},
        {L"muq", L"MUQ", true},  {L"dix", L"DIX-", true}, {L"qum", L"QUM-", true}, {L"jiq", L"JIQ/", false},
    };
    const e2e::ShownTexts shown(out_ + L"\\finnish_design_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"61_finnish_design_profile"));
    shown.clear();
    for (const auto& product : products) {
        SCOPED_TRACE(progrun::narrow(product.find));
        const std::wstring step = std::wstring(L"62_finnish_design_") + product.find;
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(product.find));
        HWND title = progrun::waitForChild(main_, e2e::kPanelTitleId, e2e::kStepWait);
        ASSERT_NE(title, nullptr) << "the configuration panel";
        EXPECT_NE(progrun::windowText(title).find(product.code), std::wstring::npos)
            << progrun::narrow(progrun::windowText(title));
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        page((step + L"_page").c_str());
        if (!product.dialog)
            continue;
        HWND dialog = openDesignDialog();
        ASSERT_NE(dialog, nullptr) << "the design dialog";
        shoot(dialog, step.c_str());
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
        progrun::waitIdle(main_);
    }
    EXPECT_TRUE(buttonPopupSeen(kProductExportButton)) << "the product's Export pop-up";
    const std::vector<std::string> lines = shown.lines();
    EXPECT_GT(recorded(lines, "dialog"), 300) << "the design dialogs' texts";
    EXPECT_GT(recorded(lines, "drawn"), 300) << "the method pages' texts";
    EXPECT_EQ(e2e::englishTextsShown(lines), "");
    closeProgram();
}

// The sweep: every command of the menus, pop-ups and buttons run once on the
// sample quotation, as a user reaches it. Each shows a dialog or a message
// (read, then cancelled), or does a visible piece of work that the entry
// checks; the table of commands and outcomes goes to command_sweep.txt.
class SweepTest : public CommandsTest {
protected:
    struct Row {
        std::wstring command, where, outcome;
    };
    std::vector<Row> table_;
    tavtest::Image shownBefore_;
    // Runs a command through its user path; its outcome is the dialog or
    // message it shows, else what check tells of its visible work (empty:
    // nothing seen, which fails).
    void entry(const wchar_t* command, const wchar_t* where, const std::function<bool()>& choose,
               const std::function<std::wstring()>& check = nullptr, int button = IDCANCEL)
    {
        SCOPED_TRACE(progrun::narrow(command));
        std::wstring outcome;
        if (!choose()) {
            outcome = L"(the menu did not come)";
        } else {
            outcome = answer(check ? 1500 : e2e::kStepWait, button);
            if (!outcome.empty()) {
                // A second box or dialog that follows the first.
                const std::wstring next = answer(1000, button);
                if (!next.empty())
                    outcome += L" / " + next;
            } else if (check) {
                outcome = check();
            }
        }
        for (wchar_t& c : outcome)
            if (c == L'\r' || c == L'\n')
                c = L' ';
        EXPECT_NE(outcome, L"") << progrun::narrow(command) << " (" << progrun::narrow(where) << ") ends silently";
        table_.push_back({command, where, outcome.empty() ? L"(nothing seen)" : outcome});
    }
    void writeTable()
    {
        std::string text = "command\twhere\toutcome\n";
        for (const Row& r : table_)
            text += progrun::narrow(r.command) + "\t" + progrun::narrow(r.where) + "\t" + progrun::narrow(r.outcome) + "\n";
        if (FILE* f = _wfopen((out_ + L"\\command_sweep.txt").c_str(), L"wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        std::printf("%s", text.c_str());
    }
    std::wstring rowCode(HWND list, int row) { return rowInOrderList(list, row).code[0]; }
    std::wstring rowPlace(HWND list, int row) { return rowInOrderList(list, row).place; }
    HWND button(const wchar_t* text)
    {
        for (HWND c = GetWindow(main_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && progrun::windowText(c) == text)
                return c;
        return nullptr;
    }
    std::function<bool()> pressed(const wchar_t* text, std::vector<int> path)
    {
        return [this, text, path] {
            HWND b = button(text);
            return b && popupItem([b] { PostMessageW(b, BM_CLICK, 0, 0); }, path);
        };
    }
    std::wstring picturesDiffer(const tavtest::Image& before)
    {
        progrun::waitIdle(main_);
        Sleep(300);
        const tavtest::Image after = tavtest::captureClient(main_);
        return tavtest::differingPixels(before, after, 40) != 0 ? L"(the view changed)" : L"";
    }
};

TEST_F(SweepTest, EveryCommandOfTheMenusPopUpsAndButtonsAnswersOnTheSampleQuotation)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    const std::wstring sample = copy_.dataFile(L"SAMPLE.TAV");
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    const wchar_t* rows = L"order list, row pop-up";
    entry(L"Insert product...", rows, [&] { return rowCommand(list, 2, {0}); });
    entry(L"Copy", rows, [&] { return rowCommand(list, 0, {1}); },
          [&] { return L"(nothing shown; Paste is offered now, below)"; });
    entry(L"Paste", rows, [&] { return rowCommand(list, 2, {2}); },
          [&] { return rowCode(list, 2).compare(0, 4, L"JEN/") == 0 ? L"(the beam and its nozzle pasted at P1.3)" : L""; });
    entry(L"Move down", rows, [&] { return rowCommand(list, 2, {11}); },
          [&] {
              // On a slow machine the list shows the move a moment after the command.
              return progrun::waitFor([&] { return rowCode(list, 3).compare(0, 4, L"JEN/") == 0; }, e2e::kStepWait)
                         ? L"(the pasted beam moved to P1.4)"
                         : L"";
          });
    entry(L"Move up", rows, [&] { return rowCommand(list, 3, {10}); },
          [&] {
              return progrun::waitFor([&] { return rowCode(list, 2).compare(0, 4, L"JEN/") == 0; }, e2e::kStepWait)
                         ? L"(the pasted beam moved back to P1.3)"
                         : L"";
          });
    entry(L"Undo last paste", rows, [&] { return rowCommand(list, 2, {4}); }, nullptr, IDOK);
    entry(L"Move to position...", rows, [&] { return rowCommand(list, 0, {5}); });
    entry(L"Delete", rows, [&] { return rowCommand(list, 0, {6}); });
    entry(L"Edit row...", rows, [&] { return rowCommand(list, 0, {7}); });
    entry(L"Technical commands > Product drawing configuration...", rows, [&] { return rowCommand(list, 0, {9, 3}); });
    entry(L"Order info...", L"order list, button", [&] {
        HWND b = GetDlgItem(main_, 401);
        return b && PostMessageW(b, BM_CLICK, 0, 0);
    });
    entry(L"Position > Next position", L"order list, button", pressed(L"Position", {1}),
          [&] { return rowPlace(list, 0) == L"P2.1" ? L"(position 2 shown)" : L""; });
    entry(L"Position > Next position", L"order list, button", pressed(L"Position", {1}),
          [&] { return rowPlace(list, 0) == L"P3.1" ? L"(position 3 shown)" : L""; });
    entry(L"Position > Previous position", L"order list, button", pressed(L"Position", {0}),
          [&] { return rowPlace(list, 0) == L"P2.1" ? L"(position 2 shown)" : L""; });
    entry(L"Position > Position manager...", L"order list, button", pressed(L"Position", {2}));
    entry(L"Insert > Insert product...", L"order list, button", pressed(L"Insert", {0}));
    emptyClipboard();
    click(list, rowPoint(0));
    entry(L"Export > Export general data...", L"order list, button", pressed(L"Export", {0}));
    EXPECT_NE(clipboardText().find(L"P2.1\tMIJ/"), std::wstring::npos) << progrun::narrow(clipboardText());
    entry(L"Show product data", rows, [&] { return rowCommand(list, 0, {8}); },
          [&] { return GetDlgItem(main_, e2e::kPanelTitleId) ? L"(the diffuser in the product view)" : L""; });

    const wchar_t* bar = L"menu bar, product view";
    entry(L"File > Build document...", bar, [&] { return menuBar(0, {6}); });
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0)
        entry(L"File > Print product page...", bar, [&] { return menuBar(0, {7}); });
    emptyClipboard();
    entry(L"Edit > Select all", bar, [&] { return menuBar(1, {1}); }, [&] { return L"(nothing shown; Copy below)"; });
    entry(L"Edit > Copy selection", bar, [&] { return menuBar(1, {0}); }, [&] {
        return clipboardText().find(L"MIJ") != std::wstring::npos ? L"(the page's text on the clipboard)" : L"";
    });
    tavtest::Image page = tavtest::captureClient(main_);
    entry(L"Edit > Zoom > 150%", bar, [&] { return menuBar(1, {2, 4}); }, [&] { return picturesDiffer(page); });
    page = tavtest::captureClient(main_);
    entry(L"Edit > Zoom > 100%", bar, [&] { return menuBar(1, {2, 2}); }, [&] { return picturesDiffer(page); });

    // The engineer view of position 2: the diffuser on its plenum and the damper.
    click(main_, kEngineerTab);
    HWND left = nullptr;
    ASSERT_TRUE(progrun::waitFor([&] { return (left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; },
                                 e2e::kStepWait));
    ASSERT_TRUE(chooseEngineerRow(left));
    const auto engineerRow = [&](std::vector<int> path) {
        return [this, &left, path] {
            return chooseEngineerRow(left) && popupItem([&] { rightClick(left, kEngineerRow); }, path);
        };
    };
    const auto changed = [&](std::function<bool()> choose) {
        return [this, choose] {
            const tavtest::Image before = tavtest::captureClient(main_);
            return choose() && (shownBefore_ = before, true);
        };
    };
    const auto viewChanged = [&] { return picturesDiffer(shownBefore_); };
    const wchar_t* eng = L"engineer view, row pop-up";
    entry(L"Insert product...", eng, engineerRow({1}));
    entry(L"View > VAV dampers", L"engineer view, button", changed(pressed(L"View", {1})), viewChanged);
    entry(L"View > Beams", L"engineer view, button", changed(pressed(L"View", {0})), viewChanged);
    entry(L"View > View settings...", L"engineer view, button", pressed(L"View", {2}));
    const wchar_t* menu = L"menu bar";
    const auto written = [&] {
        WIN32_FILE_ATTRIBUTE_DATA a = {};
        GetFileAttributesExW(sample.c_str(), GetFileExInfoStandard, &a);
        return (static_cast<uint64_t>(a.ftLastWriteTime.dwHighDateTime) << 32) | a.ftLastWriteTime.dwLowDateTime;
    };
    const uint64_t before = written();
    Sleep(20);
    entry(L"File > Save quotation", menu, [&] { return menuBar(0, {3}); },
          [&] { return written() != before ? L"(SAMPLE.TAV written)" : L""; });
    entry(L"File > Open quotation...", menu, [&] { return menuBar(0, {1}); });
    entry(L"File > Save quotation as...", menu, [&] { return menuBar(0, {4}); });
    entry(L"File > Merge document...", menu, [&] { return menuBar(0, {5}); });
    entry(L"File > Technical printouts > Beam list by room...", menu, [&] { return menuBar(0, {8, 0}); });
    entry(L"File > Technical printouts > Own silencers...", menu, [&] { return menuBar(0, {8, 1}); });
    entry(L"Settings > Profile and language settings", menu, [&] { return menuBar(2, {0}); });
    entry(L"Settings > User information...", menu, [&] { return menuBar(2, {1}); });
    entry(L"Internet > Tav update...", menu, [&] { return menuBar(3, {0}); }, nullptr, IDNO);
    entry(L"Help > About", menu, [&] { return menuBar(4, {1}); }, nullptr, IDOK);
    entry(L"Help > Tav help", menu, [&] { return menuBar(4, {0}); },
          [&] { return L"(the help page handed to the system's browser, or shown in the Help tab)"; });
    const auto untitled = [&] {
        return progrun::windowText(main_) == L"Arvela TAV Design" ? L"(an empty quotation, no file name)" : L"";
    };
    entry(L"File > New quotation", menu, [&] { return menuBar(0, {0}); }, untitled);
    ASSERT_NO_FATAL_FAILURE(openFromMenu(sample));
    entry(L"File > Close quotation...", menu, [&] { return menuBar(0, {2}); }, untitled);
    entry(L"File > Exit", menu, [&] { return menuBar(0, {9}); },
          [&] { return program_->exitCode(e2e::kStartWait) == 0 ? L"(the program ended)" : L""; });
    writeTable();
}

// The program's own questions follow the language to their buttons: in
// Finnish the order list's Delete asks "Poistetaanko valitut rivit?" over
// "&OK" and "Peruuta", not over the system's English "Cancel".
TEST_F(CommandsTest, BoxesOfTheProgramReadTheLanguagesButtons)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"45_finnish_profile"));
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(rowCommand(list, 0, {6})) << "the row pop-up's Delete";
    HWND box = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(box, nullptr) << "the question before deleting";
    progrun::waitIdle(box);
    shoot(box, L"46_finnish_delete_question");
    const std::wstring question = progrun::staticTexts(box);
    EXPECT_NE(question.find(L"Poistetaanko valitut rivit?"), std::wstring::npos) << progrun::narrow(question);
    EXPECT_EQ(progrun::windowText(GetDlgItem(box, IDOK)), L"&OK");
    EXPECT_EQ(progrun::windowText(GetDlgItem(box, IDCANCEL)), L"Peruuta");
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait));
    closeProgram();
}

} // namespace
