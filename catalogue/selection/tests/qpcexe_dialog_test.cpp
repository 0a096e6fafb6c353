// Configuration dialogs of a host, driven while they run modally: the
// combo boxes, list boxes and accessory list filled from the selection
// lists, choices posted as a user makes them and their results read back,
// and a picture of each dialog compared with its golden file.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "modal_ui_harness.h"
#include "product/qpcp_text.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"
#include "window_image.h"

namespace {

using duvtest::Configuration;
using Texts = std::vector<std::wstring>;

// Runs small host dialogs modally over a sample configuration and drives them with the messages a
// user's clicks would cause. A Host pairs the configuration with two callbacks: open fills the
// controls from the selection lists, command applies a choice and refills them, and hostProc
// passes the messages on. The check given to runDialog runs inside the modal loop, so it sees live
// controls and the same configuration the callbacks change through their pointer. A product has to
// be read into the configuration first, because the open callbacks look at its parameters at once.
constexpr short kEnglish = 1512;

// Controls of the host dialogs (qpcexe_dialog_test.rc).
enum {
    CONFIGURATION_DIALOG = 300,
    MAGICAD_DIALOG = 310,
    SIZE_DIALOG = 320,
    CODE = 260,
    OPTIONS = 261,
    BASE_LABEL = 151,
    BASE = 201,
    // Row i of a group is the control with the first id plus i: the base combos take 201 to 204
    // and their labels 151 to 154. The ids of a group must stay consecutive and must not run into
    // the next group.
    BASE_ROWS = 4,
    EXTENDED_LABEL = 161,
    EXTENDED = 211,
    EXTENDED_ROWS = 3,
    ACCESSORIES = 250,
    MAGICAD_LABEL = 171,
    MAGICAD = 401,
    MAGICAD_ROWS = 4,
    SIZE_LABEL = 181,
    SIZE_LIST = 501,
    SIZE_ROWS = 2,
    TYPED = 510,
    USE_TYPED = 511,
    TYPED_RESULT = 520,
};

// The index counts the base parameters first, then the extended, then the CAD-export ones. It must
// lie inside the product's parameter array, so callers compare it with their group's count before
// they ask.
const qpcpartype& paramOf(const qpcexetype* c, int i)
{
    return static_cast<const qpcpartype*>(c->product.params.items)[i];
}

// Shows the parameter's title in the label, or empties the label and
// disables the control of a row without parameter.
void labelRow(HWND dlg, int label, int control, const qpcexetype* c, int i, bool shown)
{
    // The conditional evaluates paramOf only for a shown row, so the index of a row beyond the
    // parameters is never used.
    SetDlgItemTextW(dlg, label, shown ? duv_lngtext(paramOf(c, i).language, paramOf(c, i).english) : L"");
    if (!shown)
        EnableWindow(GetDlgItem(dlg, control), FALSE);
}

void showCodes(HWND dlg, const qpcexetype* c)
{
    SetDlgItemTextA(dlg, CODE, c->basecode);
    std::string options;
    // Empty parts are skipped so that no doubled comma appears: the parts "FD=N,SL=12", "" and
    // "AC=AC1,AC2" give "FD=N,SL=12,AC=AC1,AC2".
    for (const char* text : {c->ext1, c->ext2, c->ext3})
        if (*text)
            options += (options.empty() ? "" : ",") + std::string(text);
    SetDlgItemTextA(dlg, OPTIONS, options.c_str());
}

// A host dialog: what it does when it opens and on a command of one of its
// controls, over the configuration it edits. OK and Cancel end it.
struct Host {
    // Not owned and edited in place, so a test can read the outcome from its own configuration
    // after the dialog has closed.
    qpcexetype* c;
    void (*open)(HWND dlg, qpcexetype* c);
    // Gets the control id and the notification code of each command other than OK and Cancel.
    void (*command)(HWND dlg, qpcexetype* c, int id, int code);
};

// The Host arrives as the creation parameter and is then found again through the dialog's user
// data. It has to live until the dialog ends, which holds because DialogBoxParamW returns only
// then.
INT_PTR CALLBACK hostProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // Stored before open runs, since a control being filled may send WM_COMMAND back to this
        // procedure, which then needs the pointer.
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        const Host* host = reinterpret_cast<const Host*>(lp);
        host->open(dlg, host->c);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const Host* host = reinterpret_cast<const Host*>(GetWindowLongPtrW(dlg, DWLP_USER));
    const int id = LOWORD(wp);
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dlg, id);
    else
        host->command(dlg, host->c, id, HIWORD(wp));
    return TRUE;
}

// The configuration dialog: code parameters, options and accessories,
// refilled after each choice.
void openConfiguration(HWND dlg, qpcexetype* c)
{
    for (int i = 0; i < BASE_ROWS; ++i)
        labelRow(dlg, BASE_LABEL + i, BASE + i, c, i, i < c->nbase);
    for (int j = 0; j < EXTENDED_ROWS; ++j) {
        // The count is tested first, so paramOf is asked only for extended parameters that exist.
        // A name beginning with Z marks a system parameter: its row stays empty and disabled
        // although its list is still built.
        const bool system = j < c->nextended && paramOf(c, c->nbase + j).name[0] == 'Z';
        labelRow(dlg, EXTENDED_LABEL + j, EXTENDED + j, c, c->nbase + j, j < c->nextended && !system);
    }
    if (c->naccessory > 0) {
        // The accessory parameter is the last one of the product, after all the groups that have
        // combos.
        const qpcpartype& ac = paramOf(c, c->product.params.count - 1);
        const auto* values = static_cast<const qpcparvaluetype*>(ac.values.items);
        for (int32_t k = 0; k < ac.values.count; ++k) {
            SendDlgItemMessageW(dlg, ACCESSORIES, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(duv_lngtext(values[k].language, values[k].english)));
            // LB_SETSEL takes the state first and the row second. Row k must stand for value k,
            // because configurationCommand reads the selection back by the same index.
            SendDlgItemMessageW(dlg, ACCESSORIES, LB_SETSEL, c->accselected[k], k);
        }
    }
    // Runs once the accessory rows exist, as the fill is handed that list box too, and before the
    // codes are shown, which are made of the values the fill settles.
    qpcexe_fill_dlg(dlg, BASE, EXTENDED, ACCESSORIES, c, 1);
    showCodes(dlg, c);
}

void configurationCommand(HWND dlg, qpcexetype* c, int id, int code)
{
    // CBN_SELCHANGE and LBN_SELCHANGE have the same value in the Windows headers, so the accessory
    // list is recognised by its id first; otherwise its message would end in the combo branch.
    if (id == ACCESSORIES && code == LBN_SELCHANGE) {
        // The whole selection is copied at each change, so several rows may change under one
        // notification. LB_GETSEL answers a negative number for a missing row, which counts as not
        // selected.
        for (int k = 0; k < c->naccvalues && k < QPC_MAX_ACCESSORIES; ++k)
            c->accselected[k] = SendDlgItemMessageW(dlg, ACCESSORIES, LB_GETSEL, k, 0) > 0 ? 1 : 0;
        qpcexe_fill_dlg(dlg, BASE, EXTENDED, ACCESSORIES, c, 1);
    } else if (code == CBN_SELCHANGE) {
        qpcexe_cb_selected(dlg, id, BASE, EXTENDED, ACCESSORIES, c, 1);
    }
    showCodes(dlg, c);
}

// The CAD-export parameter dialog.
void openMagicad(HWND dlg, qpcexetype* c)
{
    // CAD-export parameters follow the extended ones. In KAZ, D is parameter 0, T is 1 and ZA is
    // 2, so the first row shows parameter 3, MD.
    for (int k = 0; k < MAGICAD_ROWS; ++k)
        labelRow(dlg, MAGICAD_LABEL + k, MAGICAD + k, c, c->nbase + c->nextended + k, k < c->nmagicad);
    qpcexe_fill_magicad_dlg(dlg, MAGICAD, c, 1);
    showCodes(dlg, c);
}

void magicadCommand(HWND dlg, qpcexetype* c, int id, int code)
{
    if (code == CBN_SELCHANGE)
        qpcexe_magicad_cb_selected(dlg, id, MAGICAD, c, 1);
    showCodes(dlg, c);
}

// Lists the base parameters' entries again, each with its current entry
// selected.
void refillSizes(HWND dlg, qpcexetype* c)
{
    // With -1 as first base id the lists are built but put into no control; 0 would leave the base
    // lists unbuilt. The list boxes are then filled by hand below.
    qpcexe_fill_dlg(dlg, -1, 0, 0, c, 1);
    for (int i = 0; i < SIZE_ROWS && i < c->nbase; ++i) {
        // qpcexe_add_ss_lb skips texts the box already holds, so without emptying it, old entries
        // would remain and the rows would no longer line up with the entry numbers.
        SendDlgItemMessageW(dlg, SIZE_LIST + i, LB_RESETCONTENT, 0, 0);
        qpcexe_add_ss_lb(dlg, SIZE_LIST + i, &c->ss[QPC_SS_BASE + i]);
        // The selected entry number serves directly as the row, which relies on the box having
        // just been filled in entry order.
        SendDlgItemMessageW(dlg, SIZE_LIST + i, LB_SETCURSEL, static_cast<WPARAM>(c->ss[QPC_SS_BASE + i].selected), 0);
    }
    showCodes(dlg, c);
}

// Sizes chosen in list boxes; a height typed below is added to the height
// list and chosen there.
void openSizes(HWND dlg, qpcexetype* c)
{
    for (int i = 0; i < SIZE_ROWS; ++i)
        labelRow(dlg, SIZE_LABEL + i, SIZE_LIST + i, c, i, i < c->nbase);
    refillSizes(dlg, c);
}

void sizesCommand(HWND dlg, qpcexetype* c, int id, int code)
{
    if (code == LBN_SELCHANGE && id >= SIZE_LIST && id < SIZE_LIST + SIZE_ROWS) {
        // With -1 the row comes from the list box's own current selection.
        qpcexe_lb_selected(dlg, id, SIZE_LIST, -1, c);
    } else if (id == USE_TYPED) {
        wchar_t typed[100] = {};
        GetDlgItemTextW(dlg, TYPED, typed, 100);
        // The typed text becomes a temporary row, because qpcexe_lb_selected takes its choice from
        // a row of the list box. LB_ADDSTRING returns where the row landed.
        const LRESULT at =
            SendDlgItemMessageW(dlg, SIZE_LIST + 1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(typed));
        const int rc = qpcexe_lb_selected(dlg, SIZE_LIST + 1, SIZE_LIST, static_cast<int>(at), c);
        SetDlgItemTextW(dlg, TYPED_RESULT, rc == 0 ? L"" : L"Not a height");
    } else {
        // Other notifications, such as those of the text field while it is being changed, must not
        // rebuild the lists.
        return;
    }
    // Also needed after a failed formula: emptying the box is what removes the temporary row
    // again.
    refillSizes(dlg, c);
}

// Reading and driving the controls of a running dialog. Combo boxes and
// list boxes answer the same questions under their own message numbers.
struct Messages {
    UINT count, text, current;
};
constexpr Messages kCombo = {CB_GETCOUNT, CB_GETLBTEXT, CB_GETCURSEL};
constexpr Messages kList = {LB_GETCOUNT, LB_GETTEXT, LB_GETCURSEL};

Texts entryTexts(HWND dlg, int id, const Messages& m)
{
    Texts out;
    // An error answer is negative and a missing control answers 0, so both give an empty result
    // instead of a failure here.
    const LRESULT n = SendDlgItemMessageW(dlg, id, m.count, 0, 0);
    for (LRESULT k = 0; k < n; ++k) {
        // The text messages carry no buffer size, so an entry has to be shorter than 200
        // characters.
        wchar_t text[200] = {};
        SendDlgItemMessageW(dlg, id, m.text, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

std::wstring shownText(HWND dlg, int id, const Messages& m)
{
    // Without a selection the answer is -1, which the range test below turns into an empty text.
    const LRESULT at = SendDlgItemMessageW(dlg, id, m.current, 0, 0);
    const Texts texts = entryTexts(dlg, id, m);
    return at >= 0 && static_cast<size_t>(at) < texts.size() ? texts[static_cast<size_t>(at)] : L"";
}

Texts comboTexts(HWND dlg, int id)
{
    return entryTexts(dlg, id, kCombo);
}
std::wstring comboShown(HWND dlg, int id)
{
    return shownText(dlg, id, kCombo);
}
Texts listTexts(HWND dlg, int id)
{
    return entryTexts(dlg, id, kList);
}
std::wstring listShown(HWND dlg, int id)
{
    return shownText(dlg, id, kList);
}

std::string textOf(HWND dlg, int id)
{
    char text[200] = {};
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

bool enabled(HWND dlg, int id)
{
    return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE;
}

// Chooses entry index of a combo as a user does: the selection changes and
// the dialog is told.
void choose(HWND dlg, int id, int index)
{
    // Setting the selection from code sends no notification, so the dialog is told by hand.
    // SendMessageW returns after the command is handled, and the caller can check the refilled
    // controls at once.
    SendDlgItemMessageW(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

void clickList(HWND dlg, int id, int index)
{
    // Works for single-selection list boxes; the accessory list allows several rows and is set
    // with LB_SETSEL instead.
    SendDlgItemMessageW(dlg, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

void typeHeight(HWND dlg, const wchar_t* text)
{
    SetDlgItemTextW(dlg, TYPED, text);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(USE_TYPED, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, USE_TYPED)));
}

// The dialog's client area once everything is painted, compared with its
// golden picture (fonts may differ a little between machines).
std::string lookOf(HWND dlg, const wchar_t* golden)
{
    // The dialog loop shows the dialog once it runs out of messages, which
    // may be after the harness looks; its pixels reach the screen while the
    // thread waits for messages.
    ShowWindow(dlg, SW_SHOWNORMAL);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps. The loop goes on for the full
    // 300 ms however many messages arrive, and spent is below 300 inside it, so the wait time
    // cannot underflow.
    for (DWORD spent = 0; spent < 300; spent = GetTickCount() - start) {
        MSG msg;
        // The check runs inside the harness callback, where the dialog's own loop is not turning,
        // so messages are handled here in its place.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 300 - spent, QS_ALLINPUT);
    }
    const tavtest::Image image = tavtest::captureClient(dlg);
    if (image.empty())
        return "no picture";
    return tavtest::compareWithGolden(image, std::wstring(L"catalogue/selection/tests/data/") + golden, 48, 0.01);
}

// Runs the host dialog modally; the check runs while it is shown, then OK
// is pressed. The dialog's result.
INT_PTR runDialog(int resource, const Host& host, const std::function<void(HWND)>& check)
{
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        // A fixed place without a change of size or activation keeps the pictures comparable
        // between runs.
        SetWindowPos(dlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        check(dlg);
    });
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), nullptr,
                                           hostProc, reinterpret_cast<LPARAM>(&host));
    EXPECT_EQ(harness.seen().size(), 1u) << "no message box besides the dialog";
    return result;
}

class ConfigurationDialogs : public duvtest::SampleCatalogue {};

// Takes part in nothing but WM_INITDIALOG, so the test can call the fill itself and see exactly
// what each call changes.
INT_PTR CALLBACK idleProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

TEST_F(ConfigurationDialogs, OnlyTheGroupsWithAFirstIdAreFilledAndSystemParametersHaveNoCombo)
{
    Configuration kaz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &kaz.c, "KAZ", kEnglish), 0);
    HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CONFIGURATION_DIALOG), nullptr,
                                  idleProc, 0);
    ASSERT_NE(dlg, nullptr);
    // A first base id of 0 leaves D without a value, so ZA has nothing to compute from. The second
    // fill includes the base group: D becomes 100 and ZA 3.1416 x 100 x 100 / 400 = 78.54, shown
    // as 79.
    EXPECT_EQ(qpcexe_fill_dlg(dlg, 0, EXTENDED, 0, &kaz.c, 0), 0);
    EXPECT_EQ(comboTexts(dlg, BASE), Texts{}) << "base lists are neither built nor shown without a first id";
    EXPECT_EQ(kaz.value("D"), "<none>");
    EXPECT_EQ(comboTexts(dlg, EXTENDED), (Texts{L"Without insulation", L"With insulation"}));
    EXPECT_EQ(comboTexts(dlg, EXTENDED + 1), Texts{}) << "ZA is a system parameter";
    EXPECT_EQ(kaz.entries("ZA"), Texts{L"-"}) << "its list is built all the same: no D, no area";
    EXPECT_EQ(qpcexe_fill_dlg(dlg, BASE, EXTENDED, 0, &kaz.c, 0), 0);
    EXPECT_EQ(comboTexts(dlg, BASE), (Texts{L"100", L"125", L"160", L"200"}));
    EXPECT_EQ(kaz.entries("ZA"), Texts{L"79"});
    DestroyWindow(dlg);
}

TEST_F(ConfigurationDialogs, ChoicesInTheCombosRebuildTheDependentListsAndTheCode)
{
    Configuration moz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &moz.c, "MOZ", kEnglish), 0);
    const Host host = {&moz.c, openConfiguration, configurationCommand};
    const INT_PTR result = runDialog(CONFIGURATION_DIALOG, host, [&](HWND dlg) {
        EXPECT_EQ(comboTexts(dlg, BASE), (Texts{L"Perforated face", L"Swirl face"}));
        EXPECT_EQ(comboShown(dlg, BASE), L"Perforated face");
        EXPECT_EQ(comboTexts(dlg, BASE + 1), (Texts{L"160", L"200", L"250"}));
        EXPECT_EQ(comboTexts(dlg, BASE + 2), Texts{L"Four-way"});
        EXPECT_FALSE(enabled(dlg, BASE + 2)) << "a combo with a single entry is disabled";
        EXPECT_TRUE(enabled(dlg, BASE + 1));
        EXPECT_EQ(comboTexts(dlg, EXTENDED + 1), (Texts{L"No silencer", L"Silencer 600 mm"}));
        EXPECT_EQ(listTexts(dlg, ACCESSORIES), (Texts{L"Mounting kit", L"Safety wire"}));
        EXPECT_EQ(textOf(dlg, CODE), "MOZ/A-160(R4)");
        EXPECT_EQ(textOf(dlg, OPTIONS), "FD=N,SL=N");

        choose(dlg, BASE + 1, 1);
        EXPECT_EQ(comboTexts(dlg, BASE + 2), (Texts{L"Four-way", L"Two-way"})) << "D 200 allows the two-way jet";
        EXPECT_TRUE(enabled(dlg, BASE + 2));
        EXPECT_EQ(comboTexts(dlg, EXTENDED + 1), (Texts{L"No silencer", L"Silencer 600 mm", L"Silencer 1200 mm"}));
        choose(dlg, BASE + 2, 1);
        choose(dlg, EXTENDED + 1, 2);
        // The face changes last to show that a rebuild keeps the values that are still offered: R2
        // and the long silencer survive.
        choose(dlg, BASE, 1);
        EXPECT_EQ(textOf(dlg, CODE), "MOZ/B-200(R2)");
        EXPECT_EQ(textOf(dlg, OPTIONS), "FD=N,SL=12");

        // LB_SETSEL sends no notification either, so both rows are selected first and reported
        // with one message.
        SendDlgItemMessageW(dlg, ACCESSORIES, LB_SETSEL, TRUE, 0);
        SendDlgItemMessageW(dlg, ACCESSORIES, LB_SETSEL, TRUE, 1);
        EXPECT_EQ(SendDlgItemMessageW(dlg, ACCESSORIES, LB_GETSELCOUNT, 0, 0), 2);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(ACCESSORIES, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, ACCESSORIES)));
        EXPECT_EQ(textOf(dlg, OPTIONS), "FD=N,SL=12,AC=AC1,AC2");
        EXPECT_EQ(lookOf(dlg, L"qpcexe_configuration.png"), "");

        choose(dlg, BASE, 0);
        EXPECT_EQ(SendDlgItemMessageW(dlg, ACCESSORIES, LB_GETSEL, 1, 0), 0)
            << "the safety wire fits only the swirl face";
        EXPECT_EQ(SendDlgItemMessageW(dlg, ACCESSORIES, LB_GETSEL, 0, 0), 1);
        EXPECT_EQ(textOf(dlg, OPTIONS), "FD=N,SL=12,AC=AC1");
        // One change of D takes away two choices, the two-way jet and the 1200 mm silencer, and
        // both lists fall back to their first entry.
        choose(dlg, BASE + 1, 0);
        EXPECT_EQ(comboShown(dlg, BASE + 2), L"Four-way") << "the two-way jet is gone with D 160";
        EXPECT_EQ(comboShown(dlg, EXTENDED + 1), L"No silencer");
        EXPECT_EQ(textOf(dlg, CODE), "MOZ/A-160(R4)");
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(moz.value("D"), "160");
    EXPECT_EQ(moz.value("SL"), "N");
    EXPECT_EQ(moz.c.accselected[0], 1);
    EXPECT_EQ(moz.codes(), "MOZ/A-160(R4)|FD=N,SL=N||AC=AC1|MOZ/A-160");
}

TEST_F(ConfigurationDialogs, CadExportParametersHaveTheirOwnCombos)
{
    Configuration kaz;
    ASSERT_EQ(qpcexe_read_product(nullptr, &kaz.c, "KAZ", kEnglish), 0);
    runDialog(MAGICAD_DIALOG, {&kaz.c, openMagicad, magicadCommand}, [&](HWND dlg) {
        EXPECT_EQ(comboTexts(dlg, MAGICAD), (Texts{L"Simplified model", L"Detailed model"}));
        EXPECT_EQ(comboShown(dlg, MAGICAD), L"Simplified model");
        EXPECT_FALSE(enabled(dlg, MAGICAD + 1));
        EXPECT_EQ(textOf(dlg, CODE), "KAZ-100") << "the lists of the code parameters are built as well";
        choose(dlg, MAGICAD, 1);
        EXPECT_EQ(comboShown(dlg, MAGICAD), L"Detailed model");
        EXPECT_EQ(lookOf(dlg, L"qpcexe_magicad.png"), "");
    });
    EXPECT_EQ(kaz.value("MD"), "D");
    EXPECT_STREQ(kaz.c.ext1, "T=N,ZA=79") << "CAD-export values are no part of the code";
}

TEST_F(ConfigurationDialogs, ListBoxChoicesAndATypedHeightWorkedOutAsAFormula)
{
    Configuration veq;
    ASSERT_EQ(qpcexe_read_product(nullptr, &veq.c, "VEQ", kEnglish), 0);
    runDialog(SIZE_DIALOG, {&veq.c, openSizes, sizesCommand}, [&](HWND dlg) {
        EXPECT_EQ(listTexts(dlg, SIZE_LIST).size(), 11u) << "200 to 1200 mm in steps of 100";
        EXPECT_EQ(listShown(dlg, SIZE_LIST), L"200");
        // Row 4 is the fifth step: 200 + 4 x 100 = 600.
        clickList(dlg, SIZE_LIST, 4);
        EXPECT_EQ(veq.value("L"), "600");
        EXPECT_EQ(textOf(dlg, CODE), "VEQ-600-100");

        // L is 600 by now, so the formula gives 600 / 4 + 10 = 160.
        typeHeight(dlg, L"L/4+10");
        EXPECT_EQ(veq.value("H"), "160");
        EXPECT_EQ(listTexts(dlg, SIZE_LIST + 1),
                  (Texts{L"100", L"150", L"160", L"200", L"250", L"300", L"350", L"400"}))
            << "160 lies on the 10 mm grid and is offered between the steps";
        EXPECT_EQ(listShown(dlg, SIZE_LIST + 1), L"160");
        // The result is the number of rows in the box, 8, although this call adds none.
        EXPECT_EQ(qpcexe_add_ss_lb(dlg, SIZE_LIST + 1, &veq.c.ss[QPC_SS_BASE + 1]), 8);
        EXPECT_EQ(listTexts(dlg, SIZE_LIST + 1).size(), 8u) << "texts the list holds are not added again";
        EXPECT_EQ(lookOf(dlg, L"qpcexe_sizes.png"), "");

        typeHeight(dlg, L"NOSUCH*2");
        EXPECT_EQ(textOf(dlg, TYPED_RESULT), "Not a height");
        EXPECT_EQ(veq.value("H"), "160") << "a formula that cannot be worked out changes nothing";
        // The number itself can be worked out; it is the following rebuild that finds it off the
        // grid and puts the default in its place.
        typeHeight(dlg, L"165");
        EXPECT_EQ(veq.value("H"), "100") << "off the 10 mm grid";
        // (600 + 300) / 3 = 300 is one of the regular steps, so no additional entry is needed.
        typeHeight(dlg, L"(L+300)/3");
        EXPECT_EQ(veq.value("H"), "300");
        // The dash is the text shown for no value. It clears H successfully, and the refill then
        // picks the default.
        typeHeight(dlg, L"-");
        EXPECT_EQ(textOf(dlg, TYPED_RESULT), "");
        EXPECT_EQ(listShown(dlg, SIZE_LIST + 1), L"100") << "cleared, then the list's first height";
    });
    // Without a window there is no list box to take the choice from.
    EXPECT_EQ(qpcexe_lb_selected(nullptr, SIZE_LIST, SIZE_LIST, 0, &veq.c), -1);
}

} // namespace
