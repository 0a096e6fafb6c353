// The engineer view's row pop-up on the sample quotation: every command of
// it run once on the beam row of position 1, as a user runs it. Each shows
// a dialog or message (read, then answered), or does a visible piece of work
// that the entry checks; the table of commands and outcomes goes to
// bin/e2e-out/engineer_view_commands.txt.
#include "e2e_engineer_view.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "e2e_shown_texts.h"
#include "tav_test_support.h"

namespace {

class EngineerViewCommandsTest : public e2e::EngineerViewTest {
protected:
    struct Row {
        std::wstring command, outcome;
    };
    std::vector<Row> table_;

    // Runs the pop-up's item at the place on the beam row (right click at
    // the point); the outcome is the dialog or message it shows, answered
    // with the button, else what check tells of its visible work (empty:
    // nothing seen, which fails).
    void entry(const wchar_t* command, int place, POINT at, int button,
               const std::function<std::wstring()>& check = nullptr, bool subMenuFirst = false)
    {
        SCOPED_TRACE(progrun::narrow(command));
        std::wstring outcome;
        if (!rowPopupItem(at, place, subMenuFirst)) {
            ADD_FAILURE() << "the pop-up did not come or did not close";
        } else {
            outcome = answer(check ? 2000 : e2e::kStepWait, button);
            if (!outcome.empty()) {
                // A second box or dialog that follows the first.
                const std::wstring next = answer(1500, button);
                if (!next.empty())
                    outcome += L" / " + next;
            }
            if (check) {
                const std::wstring seen = check();
                EXPECT_NE(seen, L"") << "its work is not seen";
                if (!seen.empty())
                    outcome += (outcome.empty() ? L"" : L" ") + seen;
            }
        }
        EXPECT_NE(outcome, L"") << progrun::narrow(command) << " ends silently";
        // A design dialog's texts: its caption and first fields are enough.
        if (outcome.size() > 160)
            outcome = outcome.substr(0, 160) + L"...";
        table_.push_back({command, outcome.empty() ? L"(nothing seen)" : outcome});
    }
    // entry() on the beam row; the outcome written into the table.
    std::wstring answerOf(const wchar_t* command, int place, int button,
                          const std::function<std::wstring()>& check = nullptr)
    {
        entry(command, place, e2e::kEngineerCode, button, check);
        return table_.back().outcome;
    }
    // Started in Finnish (the profile dialog's picture saved as the step),
    // what was recorded so far forgotten, the sample quotation opened and
    // the engineer view's beam row chosen.
    void finnishBeamRow(const e2e::ShownTexts& shown, const wchar_t* step)
    {
        ASSERT_NO_FATAL_FAILURE(startInFinnish(step));
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
        ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
        ASSERT_NE(chooseRow(e2e::kEngineerCode), nullptr) << "the beam row is not chosen";
    }
    // The main window closed, a question whether to save answered No; the
    // program ends with 0.
    void closeWithoutSaving()
    {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        answer(e2e::kStepWait, IDNO);
        EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
    }
    // The cells of the rows Export > "Export to clipboard" copied.
    std::vector<std::wstring> copiedCells()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        EXPECT_TRUE(buttonPopupItem(e2e::kEngineerExportId, 0)) << "Export > Export to clipboard";
        EXPECT_NE(answer(e2e::kStepWait, IDOK), L"") << "the rows copied";
        std::wstring text;
        if (progrun::waitFor([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }, e2e::kStepWait) &&
            OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = chars;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        std::vector<std::wstring> cells;
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find_first_of(L"\t\r\n", start), text.size());
            cells.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return cells;
    }
    // The damper row's design dialog opened from its pop-up, or null.
    HWND damperValues()
    {
        if (!rowPopupItem(e2e::kEngineerCode, 7))
            return nullptr;
        HWND values = waitForDialog(e2e::kStepWait);
        if (values != nullptr)
            progrun::waitIdle(values);
        return values;
    }
    static double editNumber(HWND dialog, int id)
    {
        wchar_t text[64] = L"";
        SendMessageW(GetDlgItem(dialog, id), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        return std::wcstod(text, nullptr);
    }
    // The last status bar message recorded (UTF-8), once there is a new one
    // after the count of them given; empty when none came.
    static std::string statusAfter(const e2e::ShownTexts& shown, int before)
    {
        std::string said;
        progrun::waitFor(
            [&] {
                const std::vector<std::string> lines = shown.lines();
                if (e2e::shownOfKind(lines, "status") <= before)
                    return false;
                for (const std::string& line : lines)
                    if (line.compare(0, 7, "status\t") == 0)
                        said = line.substr(7);
                return true;
            },
            e2e::kStepWait);
        return said;
    }
    // Optimize cooling (its dialog answered OK, a warning log after it
    // closed), Lock and Unlock airflows on the beam row: each says in the
    // status bar what it did, the rows it changed of the one it worked on.
    void commandsSayWhatTheyDid(const e2e::ShownTexts& shown, const char* const said[3])
    {
        using namespace e2e;
        const int places[3] = {kOptimizeCooling, kLock, kUnlock};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(said[i]);
            const int before = shownOfKind(shown.lines(), "status");
            ASSERT_TRUE(rowPopupItem(kEngineerCode, places[i])) << "the pop-up did not come or did not close";
            if (places[i] == kOptimizeCooling) {
                EXPECT_NE(answer(kStepWait, IDOK), L"") << "the optimisation's dialog";
                answer(1500, IDOK);
            }
            const std::string told = statusAfter(shown, before);
            EXPECT_EQ(told.rfind(said[i], 0), 0u) << "said: " << told;
            EXPECT_TRUE(told.size() > 4 && (told.substr(told.size() - 4) == " 0/1" ||
                                            told.substr(told.size() - 4) == " 1/1"))
                << "the rows changed of the one chosen: " << told;
        }
    }
    void writeTable(const wchar_t* name)
    {
        std::string text = "command\toutcome\n";
        for (const Row& r : table_)
            text += progrun::narrow(r.command) + "\t" + progrun::narrow(r.outcome) + "\n";
        if (FILE* f = _wfopen((out_ + L"\\" + name).c_str(), L"wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        std::printf("%s", text.c_str());
    }
};

TEST_F(EngineerViewCommandsTest, EveryCommandOfTheRowPopUpAnswersOnTheBeamRow)
{
    using namespace e2e;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the beam row is not chosen";
    shoot(main_, L"70_engineer_commands");
    const int rows = shownRows();
    ASSERT_EQ(rows, 1) << "position 1 holds the beam";

    entry(L"Copy", kCopy, kEngineerCode, IDOK, [] { return L"(nothing shown; Paste is offered now, below)"; });
    entry(L"Paste (on the beam)", kPaste, kEngineerCode, IDOK);
    entry(L"Paste (at the end)", kPaste, kEngineerEnd, IDOK, [&] {
        return progrun::waitFor([&] { return shownRows() == 2; }, kStepWait) ? L"(the beam pasted: two rows)" : L"";
    });
    entry(L"Paste multiple...", kPasteMultiple, kEngineerCode, IDCANCEL);
    entry(L"Undo last paste", kUndoPaste, kEngineerCode, IDOK, [&] {
        return progrun::waitFor([&] { return shownRows() == 1; }, kStepWait) ? L"(the pasted beam removed: one row)"
                                                                            : L"";
    });
    entry(L"Delete", kDelete, kEngineerCode, IDCANCEL);
    entry(L"Edit cooling design data... (Cancel)", kEditCooling, kEngineerCode, IDCANCEL);
    // The sample's beam holds the design its design method wrote: the
    // engine's commands work on it at once, and again after the design is
    // confirmed.
    const auto optimiseWorks = [&](const wchar_t* when) {
        const std::wstring optimised = answerOf(when, kOptimizeCooling, IDCANCEL);
        EXPECT_EQ(optimised.find(L"isn't initialized"), std::wstring::npos) << progrun::narrow(optimised);
    };
    optimiseWorks(L"Optimize cooling... (as opened)");
    entry(L"Edit cooling design data... (OK)", kEditCooling, kEngineerCode, IDOK);
    optimiseWorks(L"Optimize cooling... (confirmed)");
    // The sample's beam counts as a changeover beam: its heating design is
    // the changeover one ("Edit heating design data..." is greyed).
    popupStep_ = L"71_engineer_row_popup";
    entry(L"Edit heating changeover design data...", kEditChangeover, kEngineerCode, IDCANCEL);
    // A confirmed design links the airflows already: linking and unlinking
    // change no value the view shows, and the engine has nothing to say.
    const auto rowKept = [&] { return shownRows() == 1 ? L"(no message; the row's values as before)" : L""; };
    entry(L"Lock cooling+heating airflows (designed)", kLock, kEngineerCode, IDOK, rowKept);
    entry(L"Unlock cooling+heating airflows (designed)", kUnlock, kEngineerCode, IDOK, rowKept);
    entry(L"Edit column... (Code)", kEditColumn, kEngineerCode, IDCANCEL);
    entry(L"Edit column... (Name)", kEditColumn, kEngineerName, IDCANCEL);
    entry(L"Performance > first method", kPerformance, kEngineerCode, IDCANCEL, [&] {
        return progrun::waitForChild(main_, kPanelTitleId, kStepWait) ? L"(the beam's method page in the product view)"
                                                                       : L"";
    }, true);
    writeTable(L"engineer_view_commands.txt");
    closeProgramUnsaved();
}

// "Optimize cooling...", "Lock cooling+heating airflows" and "Unlock
// cooling+heating airflows" changed the row without a word: the status bar
// says what each did, in English and in Finnish.
TEST_F(EngineerViewCommandsTest, OptimizeLockAndUnlockSayWhatTheyDid)
{
    using namespace e2e;
    {
        const ShownTexts shown(out_ + L"\\engineer_status_texts.txt");
        ASSERT_NO_FATAL_FAILURE(openSample());
        ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
        ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the beam row is not chosen";
        const char* const said[3] = {"Cooling optimized, rows changed:", "Airflows locked, rows changed:",
                                     "Airflows unlocked, rows changed:"};
        commandsSayWhatTheyDid(shown, said);
        shoot(main_, L"81_engineer_unlocked_said");
        closeWithoutSaving();
    }
    const ShownTexts shown(out_ + L"\\finnish_engineer_status_texts.txt");
    ASSERT_NO_FATAL_FAILURE(finnishBeamRow(shown, L"82_finnish_status_profile"));
    const char* const said[3] = {"J\xc3\xa4\xc3\xa4hdytys optimoitu, muuttuneita rivej\xc3\xa4:",
                                 "Ilmavirrat lukittu, muuttuneita rivej\xc3\xa4:",
                                 "Ilmavirrat vapautettu, muuttuneita rivej\xc3\xa4:"};
    commandsSayWhatTheyDid(shown, said);
    shoot(main_, L"83_finnish_engineer_unlocked_said");
    EXPECT_EQ(englishTextsShown(shown.lines()), "");
    closeWithoutSaving();
}

// The sample's beam cools only (TC=C): "Optimize heating..." is greyed on
// its row, so choosing it shows nothing; the next command's dialog is the
// first to come, no warning log before it.
TEST_F(EngineerViewCommandsTest, OptimizeHeatingIsGreyedOnTheCoolingOnlyBeam)
{
    using namespace e2e;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the beam row is not chosen";
    popupStep_ = L"76_engineer_optimize_heating_greyed";
    ASSERT_TRUE(rowPopupItem(kEngineerCode, kOptimizeHeating)) << "the pop-up did not come or close";
    const std::wstring next = answerOf(L"Optimize cooling... (after Optimize heating...)", kOptimizeCooling, IDCANCEL);
    EXPECT_EQ(next.find(L"Warning log"), std::wstring::npos) << progrun::narrow(next);
    EXPECT_EQ(next.find(L"isn't initialized"), std::wstring::npos) << progrun::narrow(next);
    EXPECT_NE(next, L"") << "the optimisation's dialog";
    closeWithoutSaving();
}

// In Finnish the beam row's design dialog, column edit and Delete question
// and Export's choice of performance diagrams show no English text: the
// program records what they show, held to the language database.
TEST_F(EngineerViewCommandsTest, TheFinnishRowCommandsAndPerformanceItemsShowNoEnglishText)
{
    using namespace e2e;
    const ShownTexts shown(out_ + L"\\finnish_engineer_texts.txt");
    ASSERT_NO_FATAL_FAILURE(finnishBeamRow(shown, L"74_finnish_engineer_profile"));
    entry(L"Edit cooling design data... (Cancel)", kEditCooling, kEngineerCode, IDCANCEL);
    entry(L"Edit column... (Code)", kEditColumn, kEngineerCode, IDCANCEL);
    entry(L"Delete", kDelete, kEngineerCode, IDCANCEL);
    // The design module's small dialogs take their titles by number too.
    const std::wstring optimise = answerOf(L"Optimize cooling...", kOptimizeCooling, IDCANCEL);
    EXPECT_NE(optimise.find(L" - Optimointi"), std::wstring::npos) << progrun::narrow(optimise);
    ASSERT_TRUE(buttonPopupItem(kEngineerExportId, 1)) << "Export > Create performance diagrams...";
    EXPECT_NE(answer(kStepWait, IDCANCEL, L"75_finnish_performance_items"), L"");
    const std::vector<std::string> lines = shown.lines();
    EXPECT_GT(shownOfKind(lines, "dialog"), 30) << "the dialogs' texts";
    EXPECT_EQ(englishTextsShown(lines), "");
    writeTable(L"finnish_engineer_commands.txt");
    closeWithoutSaving();
}

// In Finnish the rest of the engineer view a user reaches shows no English
// text either: Export to clipboard and its message, the VAV dampers view
// with its damper row's pop-up and design dialog, the beam row's
// Performance sub-menu and the method page its first item opens, every
// performance diagram asked for the cooling-only beam (the parts it cannot
// make are named in the warning log) and Help > About.
TEST_F(EngineerViewCommandsTest, TheFinnishDamperViewPerformanceWarningLogAndAboutShowNoEnglishText)
{
    using namespace e2e;
    // Dialog 170's "Select All"; Help > "About" of the menu bar.
    const int selectAllItems = 120, aboutCommand = 141;
    const ShownTexts shown(out_ + L"\\finnish_engineer_reach_texts.txt");
    ASSERT_NO_FATAL_FAILURE(finnishBeamRow(shown, L"76_finnish_reach_profile"));
    ASSERT_TRUE(buttonPopupItem(kEngineerExportId, 0)) << "Export > Export to clipboard";
    EXPECT_NE(answer(kStepWait, IDOK), L"") << "the rows copied";

    ASSERT_TRUE(buttonPopupItem(kEngineerViewId, 1)) << "View > VAV dampers";
    ASSERT_TRUE(buttonPopupItem(kEngineerPositionId, 1)) << "Position > Next position";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the damper row is not chosen";
    shoot(main_, L"77_finnish_damper_view");
    entry(L"Edit design data... (dampers)", 7, kEngineerCode, IDCANCEL);
    ASSERT_TRUE(buttonPopupItem(kEngineerPositionId, 0)) << "Position > Previous position";
    ASSERT_TRUE(buttonPopupItem(kEngineerViewId, 0)) << "View > Beams";

    entry(L"Performance > first method", kPerformance, kEngineerCode, IDCANCEL, [&] {
        return progrun::waitForChild(main_, kPanelTitleId, kStepWait) ? L"(the beam's method page in the product view)"
                                                                       : L"";
    }, true);
    shoot(main_, L"78_finnish_performance_method_page");

    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view again";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the beam row is not chosen";
    ASSERT_TRUE(buttonPopupItem(kEngineerExportId, 1)) << "Export > Create performance diagrams...";
    HWND items = waitForDialog(kStepWait);
    ASSERT_NE(items, nullptr) << "the choice of diagrams";
    progrun::waitIdle(items);
    PostMessageW(items, WM_COMMAND, selectAllItems, 0);
    PostMessageW(items, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(items); }, kStepWait));
    // A part that fails as it is drawn may show its box first; the warning
    // log comes when the document is made.
    std::wstring log;
    for (int box = 0; box < 8 && log.find(L"Varoitusloki") == std::wstring::npos; ++box) {
        log = answer(6 * kStepWait, IDCANCEL, L"79_finnish_warning_log");
        if (log.empty())
            break;
    }
    EXPECT_NE(log.find(L"Varoitusloki"), std::wstring::npos) << progrun::narrow(log);
    // The heating and changeover design patterns the beam has no heating for.
    for (const wchar_t* told : {L": L\u00e4mmityksen heittokuviota ei voitu luoda!",
                                L": Vaihtol\u00e4mmityksen heittokuviota ei voitu luoda!"})
        EXPECT_NE(log.find(told), std::wstring::npos) << progrun::narrow(told) << " in " << progrun::narrow(log);
    EXPECT_EQ(log.find(L"couldn't"), std::wstring::npos) << progrun::narrow(log);

    PostMessageW(main_, WM_COMMAND, aboutCommand, 0);
    EXPECT_NE(answer(kStepWait, IDOK, L"80_finnish_about"), L"") << "Help > About";

    const std::vector<std::string> lines = shown.lines();
    EXPECT_GT(shownOfKind(lines, "menu"), 20) << "the pop-ups";
    EXPECT_GT(shownOfKind(lines, "list"), 20) << "the dampers' column titles";
    EXPECT_GT(shownOfKind(lines, "dialog"), 30) << "the dialogs' texts";
    EXPECT_GT(shownOfKind(lines, "drawn"), 10) << "the method page's labels";
    EXPECT_GE(shownOfKind(lines, "box"), 1) << "the message";
    EXPECT_EQ(englishTextsShown(lines), "");
    writeTable(L"finnish_engineer_reach_commands.txt");
    closeWithoutSaving();
}

// The VAV dampers view of position 2 (the View and Position buttons' pop-ups):
// the damper row's own design-data item and the column edit.
TEST_F(EngineerViewCommandsTest, TheDamperRowsCommandsAnswer)
{
    using namespace e2e;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_TRUE(buttonPopupItem(kEngineerViewId, 1)) << "View > VAV dampers";
    ASSERT_TRUE(buttonPopupItem(kEngineerPositionId, 1)) << "Position > Next position";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the damper row is not chosen";
    shoot(main_, L"72_damper_view");
    popupStep_ = L"73_damper_row_popup";
    entry(L"Edit design data... (dampers)", 7, kEngineerCode, IDCANCEL);
    entry(L"Edit column... (dampers, Code)", 8, kEngineerCode, IDCANCEL);
    writeTable(L"engineer_view_damper_commands.txt");
    closeProgram();
}

// The damper row's design dialog (its diagram's operating point): an
// airflow typed and accepted shows when the dialog opens again, and the
// view's row holds it (as Export > "Export to clipboard" copies the row).
TEST_F(EngineerViewCommandsTest, TheDamperRowsAcceptedAirflowShowsAgainAndInItsRow)
{
    using namespace e2e;
    const int airflowEdit = 150;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_TRUE(buttonPopupItem(kEngineerViewId, 1)) << "View > VAV dampers";
    ASSERT_TRUE(buttonPopupItem(kEngineerPositionId, 1)) << "Position > Next position";
    ASSERT_NE(chooseRow(kEngineerCode), nullptr) << "the damper row is not chosen";
    const std::vector<std::wstring> before = copiedCells();
    EXPECT_NE(std::find(before.begin(), before.end(), L"300"), before.end()) << "the sample's airflow";
    EXPECT_EQ(std::find(before.begin(), before.end(), L"400"), before.end());

    HWND values = damperValues();
    ASSERT_NE(values, nullptr) << "the damper's design dialog";
    EXPECT_EQ(editNumber(values, airflowEdit), 300.0);
    SendMessageW(GetDlgItem(values, airflowEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"400"));
    PostMessageW(values, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(values); }, kStepWait)) << "OK closes it";
    shoot(main_, L"81_damper_airflow_accepted");

    values = damperValues();
    ASSERT_NE(values, nullptr) << "the damper's design dialog again";
    EXPECT_EQ(editNumber(values, airflowEdit), 400.0) << "the accepted airflow";
    PostMessageW(values, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(values); }, kStepWait));

    const std::vector<std::wstring> after = copiedCells();
    EXPECT_NE(std::find(after.begin(), after.end(), L"400"), after.end()) << "the row's airflow";
    closeWithoutSaving();
}

} // namespace
