// Commands that edit the design of quotation rows, and the pasting of many
// copies, run on a copy of the sample quotation from the pop-ups a user
// opens: the engineer view's row pop-up and the order list's row pop-up.
#include "e2e_fixture.h"

#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "tav_test_support.h"

namespace {

// The "Engineer view" tab of the tab bar and a point of the first row of the
// view's left list (below its two header lines).
const POINT kEngineerTab = {391, 40};
const POINT kFirstEngineerRow = {30, 60};
// The beam pop-up of the engineer view, by place (the arrow keys pass over
// separators only): the design data of the three cases.
const int kEditCoolingDesign = 9, kEditHeatingDesign = 10, kEditChangeoverDesign = 11;
// The order list's row pop-up: "Paste multiple..." and "Technical commands"
// with "Edit beam group..." first.
const int kPasteMultiple = 3, kCopy = 1, kTechnicalCommands = 9;
// The edit of the number of copies in its dialog, and the room name of the
// beam design dialog.
const int kCopiesEditId = 101;
const int kRoomNameId = 502;
// The beam group editor: BEAM 3's module switch, length and water mass flow,
// the group's total airflow and the status field.
const int kBeam3Module = 210, kBeam3Length = 211, kBeam3Water = 219, kTotalAirflow = 115, kStatus = 168;
// BEAM 3's airflow, coil capacity and sound pressure level.
const int kBeam3Airflow = 213, kBeam3Coil = 222, kBeam3Sound = 226;

class EngineerEditsTest : public e2e::E2eTest {
protected:
    // A pop-up opened (open), then its item chosen by place: the arrow onto
    // the first item and down to the place, into a sub-menu (which opens on
    // its first item) and down to the next place, and Enter. A pop-up that
    // closes before Enter chose nothing (the program's window took the focus
    // back from a dialog that had just closed) and is opened again. False
    // when the pop-up did not come or did not take the keys.
    bool choose(const std::function<void()>& open, const std::vector<int>& path, const wchar_t* step)
    {
        const auto closeMenus = [&] {
            for (int i = 0; i < 3 && tracksMenu(); ++i)
                pressKey(main_, VK_ESCAPE);
            return progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait);
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
                return false;
            open();
            if (!progrun::waitFor([&] { return !popups().empty() && tracksMenu(); }, e2e::kStepWait))
                continue;
            bool walked = true;
            for (size_t level = 0; level < path.size() && walked; ++level) {
                walked = menuKey(level == 0 ? VK_DOWN : VK_RIGHT);
                for (int i = 0; i < path[level] && walked; ++i)
                    walked = menuKey(VK_DOWN);
            }
            const std::vector<HWND> menus = popups();
            if (!walked || menus.empty() || !tracksMenu()) {
                if (!closeMenus())
                    return false;
                continue;
            }
            chosenFrom_ = step ? shoot(menus[0], step) : tavtest::captureWindow(menus[0]);
            const bool taken = menuKey(VK_RETURN);
            if (progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
                return taken;
            closeMenus();
            return false;
        }
        return false;
    }
    // Whether the pop-up's picture shows its highlighted item offered: the
    // item's text is drawn in the highlight's own text colour, where a greyed
    // item's text is drawn grey (with a light shadow). False when no item is
    // highlighted.
    static bool highlightedItemOffered(const tavtest::Image& menu)
    {
        const uint32_t band = systemColour(COLOR_HIGHLIGHT), text = systemColour(COLOR_HIGHLIGHTTEXT);
        const uint32_t grey = systemColour(COLOR_GRAYTEXT);
        int textPixels = 0, greyPixels = 0;
        for (int y = 0; y < menu.height; ++y) {
            if (menu.width <= 5 || (menu.at(5, y) & 0xFFFFFF) != band)
                continue;
            // Inside the pop-up's frame.
            for (int x = 3; x < menu.width - 3; ++x) {
                textPixels += (menu.at(x, y) & 0xFFFFFF) == text ? 1 : 0;
                greyPixels += (menu.at(x, y) & 0xFFFFFF) == grey ? 1 : 0;
            }
        }
        return textPixels > 10 && greyPixels < 10;
    }
    // The text of a dialog's item that holds the words (a group box, a
    // status field), or empty.
    static std::wstring itemText(HWND dialog, const wchar_t* words)
    {
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::wstring t = progrun::windowText(c);
            if (t.find(words) != std::wstring::npos)
                return t;
        }
        return L"";
    }
    // A text typed over an edit's text, as a user selects it and types; typed
    // again while the edit does not show it (a key that came before the
    // dialog took its focus is lost).
    bool typeOver(HWND edit, const wchar_t* text)
    {
        for (int attempt = 0; attempt < 3 && edit; ++attempt) {
            PostMessageW(edit, EM_SETSEL, 0, -1);
            type(edit, text);
            if (progrun::waitFor([&] { return progrun::windowText(edit) == text; }, 3000))
                return true;
        }
        return false;
    }
    static void rightClick(HWND wnd, POINT at)
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON, where);
        PostMessageW(wnd, WM_RBUTTONUP, 0, where);
    }
    static POINT orderRow(int index)
    {
        return {60, e2e::kListHeader + index * e2e::kListRowHeight + e2e::kListRowHeight / 2};
    }
    // A row of the order list chosen with a click, then an item of its pop-up.
    bool orderRowCommand(HWND list, int row, const std::vector<int>& path, const wchar_t* step = nullptr)
    {
        click(list, orderRow(row));
        progrun::waitIdle(main_);
        return choose([&] { rightClick(list, orderRow(row)); }, path, step);
    }
    // The dialog or message box the program shows within the time: its
    // caption and texts, its picture saved as the step; it stays open. Null
    // when none came.
    HWND dialog(DWORD wait, std::wstring* text, const wchar_t* step)
    {
        HWND box = program_->waitForWindow(L"#32770", wait);
        if (!box)
            return nullptr;
        progrun::waitIdle(box);
        *text = progrun::windowText(box) + L": " + progrun::staticTexts(box);
        if (step)
            shoot(box, step);
        return box;
    }
    // A dialog closed with its button; the program is idle again.
    void closeWith(HWND box, int button)
    {
        PostMessageW(box, WM_COMMAND, button, 0);
        if (!progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait))
            PostMessageW(box, WM_CLOSE, 0, 0);
        EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait)) << "the dialog stays";
        progrun::waitIdle(main_);
    }
    void openSample()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
        ASSERT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the sample reads without a message";
    }
    // The engineer view of the current position with its first row chosen:
    // its left list. The view makes its rows (a progress message meanwhile)
    // before it takes a click, so the click is made again until the row
    // shows chosen (not white).
    HWND engineerViewFirstRow()
    {
        click(main_, kEngineerTab);
        HWND left = nullptr;
        for (int attempt = 0; attempt < 5; ++attempt) {
            progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, e2e::kStepWait);
            progrun::waitIdle(main_);
            left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr);
            if (!left)
                continue;
            click(left, kFirstEngineerRow);
            progrun::waitIdle(main_);
            // The list as the screen shows it: a chosen row is not white.
            const tavtest::Image shown = tavtest::captureWindow(left);
            const POINT at = {kFirstEngineerRow.x + 40, kFirstEngineerRow.y};
            if (at.x < shown.width && at.y < shown.height && (shown.at(at.x, at.y) & 0xFFFFFF) != 0xFFFFFF)
                return left;
        }
        return nullptr;
    }
    bool engineerRowCommand(HWND left, int item, const wchar_t* step)
    {
        return choose([&] { rightClick(left, kFirstEngineerRow); }, {item}, step);
    }

    // The pop-up as it showed when its item was chosen.
    tavtest::Image chosenFrom_;
};

// The base codes of a quotation file's rows in the file's order, read with
// the database engine.
std::vector<std::string> fileRowCodes(const std::wstring& dictionary, const std::wstring& file)
{
    std::vector<std::string> codes;
    const qb_file_handle db = qbopendatabasew(dictionary.c_str(), file.c_str(), 0);
    EXPECT_GE(db, 0) << progrun::narrow(file);
    qb_record* r = db >= 0 ? qbfirstrec(db) : nullptr;
    while (r) {
        char code[64] = "";
        if (qbismember(db, r, "OR") == 1) {
            qbcopyatt(db, r, 1531, nullptr, code, sizeof code);
            codes.emplace_back(code);
        }
        qb_record* next = qbnextrec(db, r);
        qbreleaserec(r);
        r = next;
    }
    if (db >= 0)
        qbclosedatabase(db);
    return codes;
}

// The sample's beam row carries the coil TC=C, a changeover coil: its
// pop-up greys "Edit heating design data..." (choosing it does nothing) and
// offers "Edit heating changeover design data...", which opens the beam's
// design dialog for the changeover case on the row's room; Cancel leaves
// the quotation unmodified.
TEST_F(EngineerEditsTest, TheChangeoverBeamOffersItsHeatingDesignAsTheChangeoverCase)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    HWND left = engineerViewFirstRow();
    ASSERT_NE(left, nullptr) << "the beam row of the engineer view is not chosen";
    ASSERT_TRUE(engineerRowCommand(left, kEditHeatingDesign, L"71_engineer_heating_item"));
    EXPECT_FALSE(highlightedItemOffered(chosenFrom_)) << "Edit heating design data... is offered";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 2000), nullptr) << "a greyed item did something";

    ASSERT_TRUE(engineerRowCommand(left, kEditChangeoverDesign, L"72_engineer_changeover_item"));
    EXPECT_TRUE(highlightedItemOffered(chosenFrom_)) << "Edit heating changeover design data... is greyed";
    std::wstring text;
    HWND shown = dialog(e2e::kStepWait, &text, L"73_engineer_changeover");
    ASSERT_NE(shown, nullptr) << "Edit heating changeover design data... ends silently";
    EXPECT_EQ(progrun::windowText(shown), L"Beam design dialog");
    EXPECT_EQ(itemText(shown, L"DESIGN DATA"), L"DESIGN DATA FOR HEATING CHANGEOVER");
    EXPECT_EQ(progrun::windowText(GetDlgItem(shown, kRoomNameId)), L"Office 101");
    closeWith(shown, IDCANCEL);
    closeProgram();
}

// The open office's beam group (P3.1 to P3.3: two beams and their coupling)
// opens in the group editor from the row's "Technical commands", with both
// beams at their lengths and the group's design calculated (status OK); OK
// writes the group back as the position's rows, in the same order.
TEST_F(EngineerEditsTest, EditBeamGroupOfTheOpenOfficesBeamOpensTheGroupEditorAndWritesItBack)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    for (int next = 0; next < 2; ++next) {
        HWND button = nullptr;
        for (HWND c = GetWindow(main_, GW_CHILD); c && !button; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && progrun::windowText(c) == L"Position")
                button = c;
        ASSERT_NE(button, nullptr) << "the Position button";
        ASSERT_TRUE(choose([&] { PostMessageW(button, BM_CLICK, 0, 0); }, {1}, nullptr)) << "Next position";
    }
    ASSERT_TRUE(progrun::waitFor([&] { return rowInOrderList(list, 0).place == L"P3.1"; }, e2e::kStepWait));
    ASSERT_TRUE(orderRowCommand(list, 0, {kTechnicalCommands, 0}, L"74_beam_group_item")) << "Edit beam group...";
    std::wstring text;
    HWND editor = dialog(e2e::kStartWait, &text, L"75_beam_group");
    ASSERT_NE(editor, nullptr) << "Edit beam group... ends silently";
    EXPECT_EQ(progrun::windowText(editor), L"Beam group") << progrun::narrow(text);
    EXPECT_NE(text.find(L"BEAM 2"), std::wstring::npos) << progrun::narrow(text);
    EXPECT_EQ(itemText(editor, L"OK*"), L"*OK*") << "the group's design is not calculated";
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(editor, IDOK)));
    PostMessageW(GetDlgItem(editor, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(editor); }, e2e::kStepWait)) << "the editor stays";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 1000), nullptr) << "the group is written back without a message";
    progrun::waitIdle(main_);
    shoot(main_, L"76_beam_group_written");
    const wchar_t* codes[] = {L"JEN/A-125-2400", L"WIZ/Q-200", L"JEN/A-125-1800", L"WIZ/Q-200", L"JEN/A-125-1800"};
    for (int row = 0; row < 3; ++row) {
        const ShownRow shown = rowInOrderList(list, row);
        EXPECT_EQ(shown.place, L"P3." + std::to_wstring(row + 1));
        EXPECT_EQ(shown.code[0], codes[row]) << "row " << row;
    }

    // BEAM 3 switched on with the group's airflow and water: the position
    // gains its coupling and beam, and the editor opened again shows them.
    ASSERT_TRUE(orderRowCommand(list, 0, {kTechnicalCommands, 0})) << "Edit beam group...";
    editor = dialog(e2e::kStartWait, &text, nullptr);
    ASSERT_NE(editor, nullptr) << "Edit beam group... ends silently";
    const auto pick = [&](int id, const wchar_t* item) {
        HWND combo = GetDlgItem(editor, id);
        const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(item));
        ASSERT_GE(at, 0) << progrun::narrow(item);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        progrun::waitIdle(editor);
    };
    ASSERT_NO_FATAL_FAILURE(pick(kBeam3Module, L"On"));
    ASSERT_NO_FATAL_FAILURE(pick(kBeam3Length, L"1800"));
    ASSERT_NO_FATAL_FAILURE(e2e::retype(editor, kTotalAirflow, L"70"));
    ASSERT_NO_FATAL_FAILURE(e2e::retype(editor, kBeam3Water, L"0.150"));
    ASSERT_TRUE(progrun::waitFor([&] { return itemText(editor, L"OK*") == L"*OK*" && IsWindowEnabled(GetDlgItem(editor, IDOK)); },
                                 e2e::kStepWait))
        << progrun::narrow(progrun::windowText(GetDlgItem(editor, kStatus)));
    PostMessageW(GetDlgItem(editor, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(editor); }, e2e::kStepWait)) << "the editor stays";
    progrun::waitIdle(main_);
    for (int row = 0; row < 5; ++row) {
        const ShownRow shown = rowInOrderList(list, row);
        EXPECT_EQ(shown.place, L"P3." + std::to_wstring(row + 1));
        EXPECT_EQ(shown.code[0], codes[row]) << "row " << row;
    }
    ASSERT_TRUE(orderRowCommand(list, 0, {kTechnicalCommands, 0})) << "Edit beam group...";
    editor = dialog(e2e::kStartWait, &text, nullptr);
    ASSERT_NE(editor, nullptr) << "Edit beam group... ends silently";
    EXPECT_EQ(SendDlgItemMessageW(editor, kBeam3Module, CB_GETCURSEL, 0, 0), 1) << "BEAM 3 is Off again";
    EXPECT_EQ(progrun::windowText(GetDlgItem(editor, kBeam3Length)), L"1800");
    EXPECT_EQ(progrun::windowText(GetDlgItem(editor, kTotalAirflow)), L"70");
    // A beam of 1200 mm: a group that is not designed does not say *OK*.
    ASSERT_NO_FATAL_FAILURE(pick(kBeam3Length, L"1200"));
    HWND status = GetDlgItem(editor, kStatus);
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"Calculating..."; }, e2e::kStepWait));
    const std::wstring coil = progrun::windowText(GetDlgItem(editor, kBeam3Coil));
    const std::wstring sound = progrun::windowText(GetDlgItem(editor, kBeam3Sound));
    EXPECT_TRUE(progrun::windowText(status) != L"*OK*" || (coil != L"0" && sound != L"0"))
        << progrun::narrow(progrun::windowText(status)) << " " << progrun::narrow(coil) << " W "
        << progrun::narrow(sound) << " dB(A) " << progrun::narrow(progrun::windowText(GetDlgItem(editor, kBeam3Airflow)));
    closeWith(editor, IDCANCEL);
    closeProgramUnsaved();
}

// "Paste multiple..." of the order list's row pop-up asks the number of
// copies and pastes the copied beam, with its nozzle sub-product, that many
// times where the row is chosen: three copies after P1.2, in the list and
// in the saved file.
TEST_F(EngineerEditsTest, PasteMultiplePastesTheNumberOfCopiesGiven)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    const std::wstring dictionary = copy_.file(L"TAVTAV.DDQ");
    const std::vector<std::string> before = fileRowCodes(dictionary, copy_.dataFile(L"SAMPLE.TAV"));
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(before[0], "JEN/A-125-2400");
    ASSERT_EQ(before[1], "JEN-NOZZLE");
    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(orderRowCommand(list, 0, {kCopy})) << "Copy";
    ASSERT_TRUE(orderRowCommand(list, 2, {kPasteMultiple}, L"77_paste_multiple_item")) << "Paste multiple...";
    std::wstring text;
    HWND copies = dialog(e2e::kStepWait, &text, L"78_copies");
    ASSERT_NE(copies, nullptr) << "the number of copies is not asked";
    EXPECT_NE(text.find(L"Nmb of copies"), std::wstring::npos) << progrun::narrow(text);
    ASSERT_TRUE(typeOver(GetDlgItem(copies, kCopiesEditId), L"3"));
    PostMessageW(GetDlgItem(copies, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(copies); }, e2e::kStepWait)) << "the dialog stays";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 1000), nullptr) << "the paste asks nothing more";
    progrun::waitIdle(main_);
    shoot(main_, L"79_pasted_three_times");
    // The beams' copies at P1.3, P1.5 and P1.7, each with its nozzle (a free
    // row, whose dialog shows no code) after it.
    for (int row = 2; row < 8; ++row) {
        const ShownRow shown = rowInOrderList(list, row);
        EXPECT_EQ(shown.code[0], row % 2 == 0 ? L"JEN/A-125-2400" : L"") << "row " << row;
        EXPECT_EQ(shown.place, L"P1." + std::to_wstring(row + 1));
    }
    ASSERT_NO_FATAL_FAILURE(saveAs(L"PASTED.TAV"));
    closeProgram();

    std::vector<std::string> expected = before;
    for (int copy = 0; copy < 3; ++copy)
        expected.insert(expected.begin() + 2, {"JEN/A-125-2400", "JEN-NOZZLE"});
    EXPECT_EQ(fileRowCodes(dictionary, copy_.dataFile(L"PASTED.TAV")), expected);
}

} // namespace
