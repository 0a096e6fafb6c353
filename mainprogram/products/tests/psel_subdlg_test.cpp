// The accessories dialog (235) and the plenum dialog (236), opened through
// the panel's buttons in the running main window on the sample catalogue:
// MIJ with its plenum NUK, MOZ whose second accessory is offered only for
// the swirl face, and a plenum MIJ has no link to as one that does not fit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "config/qpcexe_record.h"
#include "formula/qfncparams.h"
#include "gwarray.h"
#include "modal_ui_harness.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowtypes.h"
#include "psel_search.h"
#include "psel_subdlg.h"
#include "psel_view_fixture.h"
#include "tables/duv_colors.h"
#include "window_image.h"

namespace {

// Drives modal dialogs from inside. A test sets a callback on the harness, the callback works the
// controls while the dialog is open, and the harness then presses the next button of its list.
// What a test wants to know about a dialog must be read in the callback, as the window is gone
// when the opening call returns.
class SubDialogTest : public SearchViewTest {
protected:
    // Chooses a drop-down entry and tells the dialog. CB_SETCURSEL alone sends no CBN_SELCHANGE,
    // so the dialog would not update the controls that depend on the choice.
    static void select(HWND dlg, int id, int index)
    {
        SendDlgItemMessageW(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }
    static std::wstring text(HWND dlg, int id)
    {
        wchar_t buffer[200] = L"";
        GetDlgItemTextW(dlg, id, buffer, 200);
        return buffer;
    }
    // Tells the dialogs and message boxes apart by a control that only the wanted one has, because
    // the harness calls the same callback for each window that opens.
    static bool isDialog(HWND w, int control) { return GetDlgItem(w, control) != nullptr; }
    // Whether a dialog item has a style bit (visible before the dialog shows).
    static bool styled(HWND dlg, int id, LONG bit)
    {
        // Reads the control's own style bit; IsWindowVisible would also require the dialog itself
        // to be visible.
        return (GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE) & bit) != 0;
    }
};

// Two passes through the panel's button: the first goes from no plenum to NUK, the second starts
// with NUK selected and goes back to none. Both results are read from the configuration after OK.
TEST_F(SubDialogTest, ThePlenumChosenInTheDialogBecomesTheSubProductAndNoPlenumRemovesIt)
{
    show("MIJ");
    {
        tavtest::ModalUiHarness harness({IDOK});
        std::wstring first, second;
        harness.setOnShow([&](HWND dlg) {
            HWND combo = GetDlgItem(dlg, 101);
            // An ASSERT in the callback leaves only the callback; the harness still presses its
            // button and the test goes on.
            ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
            wchar_t item[100] = L"";
            SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
            first = item;
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 210))) << "no plenum yet";
            // Entry 0 is "No plenum", so 1 is the first real one. The accessories button 210 must
            // become usable with this choice.
            select(dlg, 101, 1);
            SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
            second = item;
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 210)));
            EXPECT_FALSE(text(dlg, 151).empty()) << "the plenum's first parameter is titled";
            // Only the lines of the plenum's parameters are shown (it has
            // fewer than four), each with its title.
            int shownLines = 0;
            // Labels 151 to 154 belong to drop-downs 201 to 204. A line counts as used when its
            // label has a text, and both controls must then be shown, otherwise both hidden.
            for (int i = 0; i < 4; ++i) {
                const bool titled = !text(dlg, 151 + i).empty();
                EXPECT_EQ(styled(dlg, 151 + i, WS_VISIBLE), titled) << "label " << 151 + i;
                EXPECT_EQ(styled(dlg, 201 + i, WS_VISIBLE), titled) << "drop-down " << 201 + i;
                shownLines += titled ? 1 : 0;
            }
            // These two bounds make sure that the loop has met both a shown and a hidden line.
            EXPECT_GT(shownLines, 0);
            EXPECT_LT(shownLines, 4);
            // The lines shown on the choice paint as the message loop would.
            RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const tavtest::Image image = tavtest::captureClient(dlg);
            ASSERT_FALSE(image.empty());
            EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/products/tests/data/plenum_dialog.png", 48, 0.02),
                      "");
        });
        // The click is sent and not posted, so it returns only when the dialog has been closed,
        // and the results can be checked at once.
        SendMessageW(GetDlgItem(wnd_, PSEL_SUBPRODUCT_ID), BM_CLICK, 0, 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(first, L"No plenum");
        EXPECT_EQ(second, L"NUK");
    }
    EXPECT_STREQ(psel_config_state().sub.product.productid, "NUK");
    EXPECT_EQ(psel_config_state().subcomplete, 1);
    wchar_t title[200] = L"";
    GetDlgItemTextW(wnd_, PSEL_PANEL_TITLE_ID, title, 200);
    EXPECT_NE(std::wstring(title).find(L" + NUK"), std::wstring::npos);

    tavtest::ModalUiHarness harness({IDOK});
    // Starts at a value that no selected entry has, so a callback that never ran cannot pass for
    // the expected 1.
    int shown = -1;
    harness.setOnShow([&](HWND dlg) {
        shown = static_cast<int>(SendDlgItemMessageW(dlg, 101, CB_GETCURSEL, 0, 0));
        select(dlg, 101, 0);
    });
    SendMessageW(GetDlgItem(wnd_, PSEL_SUBPRODUCT_ID), BM_CLICK, 0, 0);
    EXPECT_EQ(shown, 1) << "the configured plenum is selected at start";
    EXPECT_STREQ(psel_config_state().sub.product.productid, "") << "No plenum and OK: no sub-product";
}

TEST_F(SubDialogTest, APlenumThatDoesNotFitIsMarkedIncompleteAfterOkOnTheNote)
{
    show("MIJ");
    gwszarray possible;
    gwptrarray_init(&possible);
    // The order of the list fixes the entries: 0 is no plenum, 1 is NUK and 2 is NAQ.
    gwszarray_append(&possible, "NUK");
    gwszarray_append(&possible, "NAQ");
    psel_configbuf sub;
    // The first OK closes the plenum dialog, the second the note about the plenum that does not
    // fit.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([&](HWND dlg) {
        // The note comes through this callback too; it has no button 210 and must not be worked as
        // a dialog.
        if (isDialog(dlg, 210))
            select(dlg, 101, 2);
    });
    // OK on the note accepts the plenum, so the call succeeds and the caller has to test for
    // completeness itself.
    EXPECT_EQ(psel_plenum_dlg(wnd_, &possible, &psel_config_state().config, sub.get(), 0), 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[1].text.find(L"There is not suitable plenum"), std::wstring::npos);
    EXPECT_STREQ(sub->product.productid, "NAQ");
    EXPECT_FALSE(psel_config_complete(sub.get())) << "kept, but incomplete";

    tavtest::ModalUiHarness cancel({IDCANCEL});
    // Another plenum than the kept NAQ is chosen, so a Cancel that wrote its choice back would be
    // seen.
    cancel.setOnShow([&](HWND dlg) { select(dlg, 101, 1); });
    EXPECT_EQ(psel_plenum_dlg(wnd_, &possible, &psel_config_state().config, sub.get(), 0), -1);
    EXPECT_STREQ(sub->product.productid, "NAQ") << "Cancel changes nothing";
    gwszarray_release(&possible);
}

// KAZ follows MOZ with insulation: in KAZ's accessories opened from the
// plenum dialog the insulation is shown as the link sets it and cannot be
// chosen otherwise, as the choice would be overwritten when KAZ is fitted
// to MOZ again.
TEST_F(SubDialogTest, ThePlenumsAccessoriesShowWhatItsDiffuserSetsWithoutAChoice)
{
    ASSERT_EQ(psel_config_load("MOZ"), 0);
    // The accessories dialog opens from within the callback of the plenum dialog, so the first OK
    // answers the inner dialog and the second the outer one.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    // Both flags start opposite to the expected result, so the test fails if the accessories
    // dialog never opens.
    bool opened = false, insulationEnabled = true;
    std::wstring insulation;
    harness.setOnShow([&](HWND dlg) {
        // List 250 marks the accessories dialog; anything else reaching this callback is the
        // plenum dialog.
        if (isDialog(dlg, 250)) {
            // A command with an id that the test uses for no control comes first; the state read
            // below is the one after it.
            SendMessageW(dlg, WM_COMMAND, 9999, 0);
            opened = true;
            insulationEnabled = IsWindowEnabled(GetDlgItem(dlg, 201)) != FALSE;
            insulation = text(dlg, 201);
            return;
        }
        HWND combo = GetDlgItem(dlg, 101);
        const LRESULT kaz = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"KAZ"));
        // Entry 0 is the one for no plenum and -1 means not found, so only an index above 0 is a
        // real KAZ.
        ASSERT_GT(kaz, 0);
        select(dlg, 101, static_cast<int>(kaz));
        // Returns only after the inner accessories dialog has been closed.
        SendMessageW(GetDlgItem(dlg, 210), BM_CLICK, 0, 0);
    });
    psel_configbuf sub;
    ASSERT_EQ(psel_plenum_dlg(wnd_, &psel_config_state().possible, &psel_config_state().config, sub.get(), 0), 0);
    EXPECT_TRUE(opened) << "the plenum's accessories";
    EXPECT_FALSE(insulationEnabled);
    EXPECT_EQ(insulation, L"With insulation");
    EXPECT_STREQ(sub->product.productid, "KAZ");
    // The insulation that the link sets is also found in the configuration handed back, not only
    // in the dialog.
    EXPECT_NE(std::string(sub->ext1).find("T=W"), std::string::npos) << sub->ext1;
}

TEST_F(SubDialogTest, AnUnavailableAccessoryIsDeselectedAtOnceAndTheChosenOneIsKept)
{
    // MOZ has no product page; its configuration is loaded as the view does.
    ASSERT_EQ(psel_config_load("MOZ"), 0);
    tavtest::ModalUiHarness harness({IDOK});
    // Each start value is the opposite of what is expected below, so a callback that never ran
    // fails the test.
    bool unavailableStayed = true, availableStayed = false, colourEnabled = true;
    std::wstring labels[3];
    harness.setOnShow([&](HWND dlg) {
        for (int i = 0; i < 3; ++i)
            labels[i] = text(dlg, 151 + i);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 203))) << "MOZ has two options";
        HWND list = GetDlgItem(dlg, 250);
        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
        // LB_SETSEL does not notify the dialog, so LBN_SELCHANGE is sent by hand; the dialog takes
        // back the unavailable choice while it handles that message.
        SendMessageW(list, LB_SETSEL, TRUE, 1);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(250, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        unavailableStayed = SendMessageW(list, LB_GETSEL, 1, 0) > 0;
        // The same steps on the first accessory show that the dialog removes only what is not
        // available.
        SendMessageW(list, LB_SETSEL, TRUE, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(250, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        availableStayed = SendMessageW(list, LB_GETSEL, 0, 0) > 0;
        colourEnabled = IsWindowEnabled(GetDlgItem(dlg, 101)) != FALSE;
    });
    psel_accessories(wnd_);
    ASSERT_EQ(harness.seen().size(), 1u) << "no colour is asked for without CO=X";
    EXPECT_EQ(labels[0], L"Damper");
    EXPECT_EQ(labels[1], L"Silencer");
    EXPECT_EQ(labels[2], L"");
    EXPECT_FALSE(unavailableStayed) << "the safety wire is for the swirl face only";
    EXPECT_TRUE(availableStayed);
    EXPECT_FALSE(colourEnabled);
    const qpcexetype& c = psel_config_state().config;
    // The choice is kept twice: as a flag for each accessory and as text in ext3, where the first
    // one appears as AC1.
    EXPECT_EQ(c.accselected[0], 1);
    EXPECT_EQ(c.accselected[1], 0);
    EXPECT_NE(std::string(c.ext3).find("AC1"), std::string::npos) << c.ext3;
}

// The sample colours list plant-and-basket items, so none applies to a
// product code: the test adds one listing MOZ for as long as it runs.
class ColourForMozTest : public SubDialogTest {
protected:
    // Puts the colour at the end of the catalogue's list and notes its index. If the append fails,
    // the index stays -1 and the test stops at its first assertion.
    void SetUp() override
    {
        SubDialogTest::SetUp();
        duv_colortype c{};
        std::snprintf(c.key, sizeof c.key, "RAL3000");
        std::wcscpy(c.name, L"Flame red");
        std::snprintf(c.att2536, sizeof c.att2536, "MIJ, MOZ");
        gwarray& colours = psel_catalog().colors;
        if (gwarray_append(&colours, &c) == 0)
            at_ = colours.count - 1;
    }
    // Takes the colour out while the base fixture is still up, so that other tests find the
    // catalogue's list as it was.
    void TearDown() override
    {
        if (at_ >= 0)
            gwarray_delete(&psel_catalog().colors, at_);
        SubDialogTest::TearDown();
    }
    // Index of the added colour, or -1 when there is nothing to remove. A test that deletes the
    // colour itself has to set it back to -1, or TearDown would delete at an index that is no
    // longer its own.
    int at_ = -1;
};

// The panel's accessories button on MOZ given the special-colour parameter:
// OK without a colour is refused, the chosen colour goes to the panel; with
// no applying colour OK stays refused and only Cancel leaves.
TEST_F(ColourForMozTest, TheAccessoriesDialogOfThePanelAsksForAColourAndKeepsTheChosenOne)
{
    ASSERT_GE(at_, 0);
    // MOZ has no product page of its own, so the panel is opened with MIJ and MOZ's configuration
    // is loaded over it.
    show("MIJ");
    ASSERT_EQ(psel_config_load("MOZ"), 0);
    psel_configstatetype& s = psel_config_state();
    // CO=X is what makes the dialog ask for a colour.
    ASSERT_GE(qfncparams_add_smbv(&s.config.params, "CO", "X"), 0);
    {
        // The first OK goes to the "Select color" box, which opens while the dialog's callback is
        // still running; the second closes the dialog. For the same reason the box comes first in
        // the list of windows seen.
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        LRESULT colours = -1;
        bool colourEnabled = false;
        std::wstring chosen;
        harness.setOnShow([&](HWND dlg) {
            if (!isDialog(dlg, 250))
                return;
            colours = SendDlgItemMessageW(dlg, 101, CB_GETCOUNT, 0, 0);
            colourEnabled = IsWindowEnabled(GetDlgItem(dlg, 101)) != FALSE;
            // No colour is chosen yet, so this OK must be refused. The send returns after the box
            // has been closed, with the dialog still open for the choice below.
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            select(dlg, 101, 0);
            chosen = text(dlg, 101);
            if (colours <= 0)
                PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);  // fail, do not wait on a dialog OK cannot close
        });
        SendMessageW(GetDlgItem(wnd_, PSEL_ACCESSORIES_ID), BM_CLICK, 0, 0);
        ASSERT_EQ(harness.seen().size(), 2u);
        EXPECT_EQ(harness.seen()[0].text, L"Select color");
        EXPECT_TRUE(colourEnabled);
        EXPECT_EQ(colours, 1) << "only the colour listing MOZ applies";
        EXPECT_EQ(chosen, L"RAL3000 Flame red");
        EXPECT_STREQ(s.colour, "RAL3000");
    }
    // Without this entry no colour applies to MOZ any more, which sets up the second half of the
    // test.
    gwarray_delete(&psel_catalog().colors, at_);
    at_ = -1;
    // OK answers the "Select color" box and Cancel the dialog, which cannot be left with OK now.
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    bool stayedOpen = false;
    harness.setOnShow([&](HWND dlg) {
        if (!isDialog(dlg, 250))
            return;
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        // The dialog must have survived the refused OK, and its colour list must really be empty.
        stayedOpen = IsWindow(dlg) && SendDlgItemMessageW(dlg, 101, CB_GETCOUNT, 0, 0) == 0;
    });
    SendMessageW(GetDlgItem(wnd_, PSEL_ACCESSORIES_ID), BM_CLICK, 0, 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Select color");
    EXPECT_TRUE(stayedOpen);
    EXPECT_STREQ(s.colour, "RAL3000") << "Cancel keeps the colour";
}

TEST_F(SubDialogTest, TheLengthEnteredInTheValueDialogIsAppliedAndShown)
{
    show("JEN");
    const int li = 2;  // JEN: S, D, L
    tavtest::ModalUiHarness harness({IDOK});
    // Control 101 is the value field of this dialog.
    harness.setOnShow([](HWND dlg) { SetDlgItemTextW(dlg, 101, L"1800"); });
    SendMessageW(GetDlgItem(wnd_, PSEL_PARAM_EDIT_ID + li), BM_CLICK, 0, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    double length = 0;
    // The lookup returns 1 when the parameter has a value; that is checked first, so the 0 set
    // above is never compared by mistake.
    ASSERT_EQ(qfncparams_get_nmbv(&psel_config_state().config.params, "L", &length), 1);
    EXPECT_EQ(length, 1800);
    EXPECT_EQ(text(wnd_, PSEL_PARAM_COMBO_ID + li), L"1800");

    tavtest::ModalUiHarness cancel({IDCANCEL});
    // A value other than 1800 is typed, so that a Cancel which applied it would show.
    cancel.setOnShow([](HWND dlg) { SetDlgItemTextW(dlg, 101, L"2400"); });
    SendMessageW(GetDlgItem(wnd_, PSEL_PARAM_EDIT_ID + li), BM_CLICK, 0, 0);
    ASSERT_EQ(qfncparams_get_nmbv(&psel_config_state().config.params, "L", &length), 1);
    EXPECT_EQ(length, 1800) << "Cancel keeps the value";
}

TEST_F(SubDialogTest, AProductWithAControlStartsWithTheFirstAndTheDialogOffersNoControl)
{
    show("WIZ");
    // Unlike a plenum, a control is chosen as soon as the product is loaded: WIZ comes up with KOV
    // already as its sub-product.
    EXPECT_EQ(psel_config_state().kind, PSEL_SUB_CONTROL);
    EXPECT_STREQ(psel_config_state().sub.product.productid, "KOV");
    // Loading MIJ right after WIZ also shows that the control of the earlier product is not
    // carried over.
    ASSERT_EQ(psel_config_load("MIJ"), 0);
    EXPECT_STREQ(psel_config_state().sub.product.productid, "") << "a plenum is not preselected";

    // WIZ is shown again to get its control back before the dialog removes it.
    show("WIZ");
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring none;
    harness.setOnShow([&](HWND dlg) {
        wchar_t item[100] = L"";
        SendDlgItemMessageW(dlg, 101, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
        none = item;
        select(dlg, 101, 0);
    });
    SendMessageW(GetDlgItem(wnd_, PSEL_SUBPRODUCT_ID), BM_CLICK, 0, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(none, L"No Control");
    EXPECT_STREQ(psel_config_state().sub.product.productid, "");
}

// The sample data has no system products: WIZ's control KOV stands in for a
// system controller, given the special-colour parameter.
TEST_F(SubDialogTest, TheControllerDialogAsksForAColourAndOffersNoControl)
{
    show("WIZ");
    psel_configstatetype& s = psel_config_state();
    ASSERT_STREQ(s.sub.product.productid, "KOV");
    psel_configbuf sub;
    // The dialog works on a copy and only the copy gets the colour parameter. The configuration
    // keeps its own KOV, which the last check of the test relies on.
    ASSERT_EQ(qpcexe_copyfrom(sub.get(), &s.sub), 0);
    ASSERT_GE(qfncparams_add_smbv(&sub->params, "CO", "X"), 0);
    {
        // OK without a colour is refused; then a colour is chosen and the
        // harness presses OK.
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        std::wstring caption, none, options;
        LRESULT colours = -1;
        bool colourEnabled = false, extendedOff = false;
        harness.setOnShow([&](HWND dlg) {
            // Drop-down 102 holds the colours in this dialog; the "Select color" box does not have
            // it and is skipped.
            if (!isDialog(dlg, 102))
                return;
            wchar_t item[100] = L"";
            GetWindowTextW(dlg, item, 100);
            caption = item;
            SendDlgItemMessageW(dlg, 101, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
            none = item;
            options = text(dlg, 36);
            colours = SendDlgItemMessageW(dlg, 102, CB_GETCOUNT, 0, 0);
            colourEnabled = IsWindowEnabled(GetDlgItem(dlg, 102)) != FALSE;
            extendedOff = !IsWindowEnabled(GetDlgItem(dlg, 205)) && text(dlg, 155).empty();
            // Refused for want of a colour, which opens the box that takes the first OK.
            // Afterwards the dialog is still open and a colour is picked.
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            select(dlg, 102, 1);
        });
        EXPECT_EQ(psel_controller_dlg(wnd_, &s.possible, &s.config, sub.get(), ""), 0);
        ASSERT_EQ(harness.seen().size(), 2u);
        EXPECT_EQ(harness.seen()[0].text, L"Select color");
        EXPECT_EQ(caption, L"Control");
        EXPECT_EQ(none, L"No Control");
        EXPECT_EQ(options, L"Options");
        EXPECT_EQ(colours, 2) << "every colour applies to an empty product text";
        EXPECT_TRUE(colourEnabled);
        EXPECT_TRUE(extendedOff) << "KOV has no extended parameters";
        EXPECT_STREQ(sub->product.productid, "KOV");
    }
    {
        // One answer is enough: once "No Control" is chosen, OK goes through without asking for a
        // colour, although the colour list is empty and CO=X was set.
        tavtest::ModalUiHarness harness({IDOK});
        LRESULT colours = -1;
        harness.setOnShow([&](HWND dlg) {
            colours = SendDlgItemMessageW(dlg, 102, CB_GETCOUNT, 0, 0);
            select(dlg, 101, 0);
        });
        EXPECT_EQ(psel_controller_dlg(wnd_, &s.possible, &s.config, sub.get(), "WIZ"), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(colours, 0) << "no colour lists WIZ";
        EXPECT_STREQ(sub->product.productid, "") << "No Control leaves no sub-product";
    }
    // The panel's sub-product button opens dialog 237 for a system product.
    s.kind = PSEL_SUB_SYSTEM;
    tavtest::ModalUiHarness harness({IDCANCEL});
    bool controller = false;
    // Only a dialog with both the colour drop-down 102 and the list 250 counts as the controller
    // dialog.
    harness.setOnShow([&](HWND dlg) { controller = isDialog(dlg, 102) && isDialog(dlg, 250); });
    SendMessageW(GetDlgItem(wnd_, PSEL_SUBPRODUCT_ID), BM_CLICK, 0, 0);
    s.kind = PSEL_SUB_CONTROL;
    EXPECT_TRUE(controller);
    EXPECT_STREQ(s.sub.product.productid, "KOV") << "Cancel keeps the control";
}

TEST(ColourList, AnEntryAppliesToItsListedProductsOnly)
{
    struct Case {
        const char* list;
        const char* product;
        int applies;
    };
    // In order: case and the blank after a comma do not matter; a product that is not listed is
    // refused; an empty list applies to every product; an empty product is accepted by any list;
    // blanks inside an entry are skipped, so "M I J" is MIJ; and a ten-letter entry applies to the
    // product made of its first eight letters.
    const Case cases[] = {
        {"MIJ, MOZ", "moz", 1}, {"MIJ,MOZ", "JEN", 0}, {"", "JEN", 1},
        {"MIJ", "", 1},         {"M I J", "MIJ", 1},   {"ABCDEFGHIJ", "ABCDEFGH", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(psel_colour_applies(c.list, c.product), c.applies) << c.list << " / " << c.product;
}

} // namespace
