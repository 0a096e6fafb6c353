// The rows of a quotation keep their places and numbers when they are shown
// in the product view, designed again and written back with "Update to
// project...": in the order list and in the file saved and opened again,
// with the status bar naming the row updated. An update gives a row its
// design's device count, and a piece count it changes is told with its
// from and to; a row without a design keeps its pieces.
#include "e2e_fixture.h"

#include <string>
#include <vector>

#include "e2e_shown_texts.h"
#include "tav_test_support.h"

namespace {

// The order list's "Position" button: its pop-up offers the previous and
// the next position first.
const int kPositionButtonId = 402;
// The fields typed in the design dialogs: the beam's supply air, the
// diffuser's airflow and the radiant panel's inlet water.
const int kBeamSupply = 102, kDiffuserAirflow = 101, kPanelInlet = 103;
// The installation's columns in the diffuser's design dialog.
const int kColumnsId = 174;

class RowPlacesTest : public e2e::E2eTest {
protected:
    // The status bar's last message, as the program recorded it.
    static std::string lastStatus(const e2e::ShownTexts& shown)
    {
        std::string last;
        for (const std::string& line : shown.lines())
            if (line.compare(0, 7, "status\t") == 0)
                last = line.substr(7);
        return last;
    }
    // The order list's first rows as their row dialogs show them: the place,
    // the base code and the pieces, a blank between them.
    std::vector<std::wstring> shownRows(HWND list, int count)
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < count; ++i) {
            const ShownRow row = rowInOrderList(list, i);
            rows.push_back(row.place + L" " + row.code[0] + L" " + row.pieces);
        }
        return rows;
    }
    // "Position" > "Next position" of the order list: the list shows the
    // position's first row at the place given.
    void nextPosition(HWND list, const wchar_t* place)
    {
        HWND button = GetDlgItem(main_, kPositionButtonId);
        ASSERT_NE(button, nullptr) << "the Position button";
        for (int attempt = 0; attempt < 3 && !tracksMenu(); ++attempt) {
            PostMessageW(button, BM_CLICK, 0, 0);
            progrun::waitFor([&] { return !popups().empty() && tracksMenu(); }, e2e::kStepWait);
        }
        ASSERT_TRUE(tracksMenu()) << "the Position pop-up";
        ASSERT_TRUE(menuKey(VK_DOWN));
        ASSERT_TRUE(menuKey(VK_DOWN));
        ASSERT_TRUE(menuKey(VK_RETURN));
        ASSERT_TRUE(progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait));
        progrun::waitIdle(main_);
        ShownRow first;
        ASSERT_TRUE(progrun::waitFor(
            [&] { return rowShownInOrderList(list, 0, e2e::kStepWait, &first) && first.place == place; },
            e2e::kStepWait))
            << "the list shows " << progrun::narrow(first.place);
    }
    // The design dialog of the method shown: a field typed, OK.
    void designAgain(int field, const wchar_t* value, const wchar_t* step)
    {
        HWND dialog = openDesignDialog();
        ASSERT_NE(dialog, nullptr) << "the design dialog";
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, field, value));
        shoot(dialog, step);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog stays";
        progrun::waitIdle(main_);
    }
    // A row shown in the product view, designed again with its first design
    // method and written back: "Update to project..." asks nothing.
    void updateRow(HWND list, int index, int field, const wchar_t* value, const wchar_t* step)
    {
        ASSERT_NO_FATAL_FAILURE(showRowProduct(list, index));
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        ASSERT_NO_FATAL_FAILURE(designAgain(field, value, step));
        EXPECT_EQ(addToProject(true), L"") << "the update asks nothing";
    }
    // The row dialog of a row: its pieces typed, OK.
    void setPieces(HWND list, int index, const wchar_t* pieces)
    {
        const LPARAM at = MAKELPARAM(60, e2e::kListHeader + index * e2e::kListRowHeight + e2e::kListRowHeight / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
        ASSERT_NE(dialog, nullptr) << "the row dialog";
        progrun::waitIdle(dialog);
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, e2e::kRowPiecesId, pieces));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the row dialog stays";
        progrun::waitIdle(main_);
    }
    // The main window closed on a modified quotation, its question (in the
    // language chosen) answered No.
    void closeUnsaved()
    {
        PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND box = program_->waitForWindow(L"#32770", e2e::kStepWait);
        ASSERT_NE(box, nullptr) << "the question of the modified quotation";
        progrun::waitIdle(box);
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
    }
    // Search, Find and "Add to project..." of the product found as it comes.
    void addProduct(const wchar_t* text, const wchar_t* step, const wchar_t* code, int parameters)
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(text));
        ASSERT_NO_FATAL_FAILURE(expectProductView(step, code, parameters));
        EXPECT_EQ(addToProject(), L"");
    }
};

} // namespace

// A new quotation of JEN, a designed ZOK 600 and QOK; ZOK shown, its inlet
// water designed again and updated: the list still reads JEN, ZOK, QOK, so
// does the file saved and opened again, and the status bar says P1.2 was
// updated.
TEST_F(RowPlacesTest, AnUpdatedPanelGroupKeepsItsPlaceThroughSaveAndOpen)
{
    const e2e::ShownTexts shown(out_ + L"\\row_places_panel_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"rp_found_jen", L"JEN/A-100-1200", 3));
    EXPECT_EQ(addToProject(), L"");
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"zok"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"rp_found_zok", L"ZOK-300-1200", 2));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, L"600"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    ASSERT_NO_FATAL_FAILURE(designAgain(kPanelInlet, L"14.0", L"rp_zok_designed"));
    EXPECT_EQ(addToProject(), L"");
    const std::string zok = lastStatus(shown);
    EXPECT_EQ(zok.rfind("Added to project: P1.2 ZOK-600-1200", 0), 0u) << zok;
    ASSERT_NO_FATAL_FAILURE(addProduct(L"qok", L"rp_found_qok", L"QOK/A-125-1200", 3));
    EXPECT_EQ(lastStatus(shown), "Added to project: P1.3 QOK/A-125-1200");

    HWND list = showOrderList();
    ASSERT_NE(list, nullptr);
    const std::vector<std::wstring> added = shownRows(list, 3);
    ASSERT_EQ(added[1], L"P1.2 ZOK-600-1200 1");
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list, 1));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    ASSERT_NO_FATAL_FAILURE(designAgain(kPanelInlet, L"14.5", L"rp_zok_designed_again"));
    EXPECT_EQ(addToProject(true), L"");
    EXPECT_EQ(lastStatus(shown), "Updated in project: P1.2 ZOK-600-1200");
    list = showOrderList();
    ASSERT_NE(list, nullptr);
    shoot(main_, L"rp_panel_updated");
    EXPECT_EQ(shownRows(list, 3), added);

    ASSERT_NO_FATAL_FAILURE(saveAs(L"RP_PANEL.TAV"));
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.file(L"RP_PANEL.TAV")));
    list = showOrderList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownRows(list, 3), added) << "the file read back";
    closeProgram();
}

// On the sample quotation: the beam with its spare part (P1.1), the diffuser
// on its plenum (P2.1) and the first beam of the open office's beam group
// (P3.1), each shown, designed again and updated. Every row of the position
// keeps its place, number and pieces, in the list and in the file saved and
// opened again, and the status bar names the row updated.
TEST_F(RowPlacesTest, EveryKindOfRowKeepsItsPlaceWhenShownDesignedAgainAndUpdated)
{
    struct Walk {
        const wchar_t* first; // the position's first row, the one updated
        int rows;
        int field;
        const wchar_t* value;
        const wchar_t* step;
    };
    const Walk walks[] = {
        {L"P1.1 JEN/A-125-2400", 2, kBeamSupply, L"17.0", L"rp_beam_designed"},
        {L"P2.1 MIJ/S-100-300(R4)", 3, kDiffuserAirflow, L"270", L"rp_diffuser_designed"},
        {L"P3.1 JEN/A-125-2400", 6, kBeamSupply, L"17.0", L"rp_group_beam_designed"},
    };
    const e2e::ShownTexts shown(out_ + L"\\row_places_walk_texts.txt");
    HWND list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list));
    std::vector<std::vector<std::wstring>> positions;
    for (const Walk& w : walks) {
        SCOPED_TRACE(progrun::narrow(w.first));
        const std::wstring place = std::wstring(w.first).substr(0, 4);
        if (!positions.empty()) {
            ASSERT_NO_FATAL_FAILURE(nextPosition(list, place.c_str()));
        }
        positions.push_back(shownRows(list, w.rows));
        ASSERT_EQ(positions.back()[0].rfind(w.first, 0), 0u) << progrun::narrow(positions.back()[0]);
        ASSERT_NO_FATAL_FAILURE(updateRow(list, 0, w.field, w.value, w.step));
        EXPECT_EQ(lastStatus(shown), "Updated in project: " + progrun::narrow(w.first));
        list = showOrderList();
        ASSERT_NE(list, nullptr);
        shoot(main_, (std::wstring(w.step) + L"_list").c_str());
        EXPECT_EQ(shownRows(list, w.rows), positions.back());
    }

    ASSERT_NO_FATAL_FAILURE(saveAs(copy_.file(L"RP_WALK.TAV")));
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.file(L"RP_WALK.TAV")));
    list = showOrderList();
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(progrun::narrow(walks[i].first));
        if (i > 0) {
            ASSERT_NO_FATAL_FAILURE(nextPosition(list, std::wstring(walks[i].first).substr(0, 4).c_str()));
        }
        EXPECT_EQ(shownRows(list, walks[i].rows), positions[i]) << "the file read back";
    }
    closeProgram();
}

// The sample's diffuser P2.1 (six, its design's device count) set to five
// in the row dialog, shown and updated with its design as it was: it is six
// again and so is its plenum P2.2, and the status bar says from five;
// designed for eight devices it becomes eight, told from six. A grille
// added without a design and set to three keeps its three through an
// update; designed in the product view it takes its design's device count,
// and the status bar names the change from three, in both languages.
TEST_F(RowPlacesTest, PiecesFollowTheDesignsCountARowWithoutADesignKeepsItsOwnAndAChangeIsTold)
{
    const e2e::ShownTexts shown(out_ + L"\\row_places_pieces_texts.txt");
    HWND list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list));
    ASSERT_NO_FATAL_FAILURE(nextPosition(list, L"P2.1"));
    ASSERT_EQ(rowInOrderList(list, 0).pieces, L"6");
    ASSERT_NO_FATAL_FAILURE(setPieces(list, 0, L"5"));
    EXPECT_EQ(rowInOrderList(list, 1).pieces, L"5") << "the plenum follows its diffuser";
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list, 0));
    EXPECT_EQ(addToProject(true), L"");
    EXPECT_EQ(lastStatus(shown), "Updated in project: P2.1 MIJ/S-100-300(R4); pieces changed from 5 to 6");
    list = showOrderList();
    ASSERT_NE(list, nullptr);
    shoot(main_, L"rp_diffuser_six_again");
    EXPECT_EQ(rowInOrderList(list, 0).pieces, L"6") << "the design's device count";
    EXPECT_EQ(rowInOrderList(list, 1).pieces, L"6") << "the plenum follows its diffuser";

    // Its design given four columns of two: eight devices.
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list, 0));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the diffuser's design dialog";
    HWND columns = GetDlgItem(dialog, kColumnsId);
    ASSERT_NE(columns, nullptr);
    const LRESULT three = SendMessageW(columns, CB_GETCURSEL, 0, 0);
    pressKey(columns, VK_DOWN);
    ASSERT_TRUE(progrun::waitFor([&] { return SendMessageW(columns, CB_GETCURSEL, 0, 0) != three; }, e2e::kStepWait));
    EXPECT_EQ(progrun::windowText(columns), L"4");
    progrun::waitIdle(dialog);
    shoot(dialog, L"rp_diffuser_four_columns");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog stays";
    progrun::waitIdle(main_);
    EXPECT_EQ(addToProject(true), L"");
    EXPECT_EQ(lastStatus(shown), "Updated in project: P2.1 MIJ/S-100-300(R4); pieces changed from 6 to 8");
    list = showOrderList();
    ASSERT_NE(list, nullptr);
    shoot(main_, L"rp_diffuser_eight");
    EXPECT_EQ(rowInOrderList(list, 0).pieces, L"8");
    EXPECT_EQ(rowInOrderList(list, 1).pieces, L"8") << "the plenum follows its diffuser";
    closeProgramUnsaved();

    struct Case {
        bool finnish;
        const char* updated;
        const char* changed;
    };
    const Case cases[] = {
        {false, "Updated in project: P1.1 VEQ-200-100", "; pieces changed from 3 to 1"},
        {true, "P\u00e4ivitetty projektiin: P1.1 VEQ-200-100", "; kappalem\u00e4\u00e4r\u00e4 muuttui: 3 -> 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finnish ? "Finnish" : "English");
        if (c.finnish)
            ASSERT_NO_FATAL_FAILURE(startInFinnish(L"rp_pieces_finnish"));
        else
            ASSERT_NO_FATAL_FAILURE(startProgram());
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"veq"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(L"rp_found_veq", L"VEQ-200-100", 2));
        EXPECT_EQ(addToProject(), L"");
        list = showOrderList();
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(setPieces(list, 0, L"3"));
        ASSERT_NO_FATAL_FAILURE(showRowProduct(list, 0));
        EXPECT_EQ(addToProject(true), L"");
        EXPECT_EQ(lastStatus(shown), c.updated) << "no count told";
        list = showOrderList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rowInOrderList(list, 0).pieces, L"3") << "a row without a design keeps its pieces";
        ASSERT_NO_FATAL_FAILURE(showRowProduct(list, 0));
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        ASSERT_NO_FATAL_FAILURE(designAgain(kDiffuserAirflow, L"80", L"rp_grille_designed"));
        EXPECT_EQ(addToProject(true), L"");
        EXPECT_EQ(lastStatus(shown), std::string(c.updated) + c.changed);
        list = showOrderList();
        ASSERT_NE(list, nullptr);
        shoot(main_, c.finnish ? L"rp_grille_told_finnish" : L"rp_grille_told");
        EXPECT_EQ(rowInOrderList(list, 0).pieces, L"1");
        if (c.finnish) {
            EXPECT_EQ(e2e::englishTextsShown(shown.lines()), "");
        }
        closeUnsaved();
    }
}
