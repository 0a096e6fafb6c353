// Tests of the message boxes: the in-memory template's bytes, and boxes
// shown and answered through the modal harness.
#include "gwmem.h"
#include "gwmsg.h"
#include "gwstate.h"

#include "modal_ui_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One control as read from the template. Position and size are in dialog units; atom is the number
// that stands for a system window class, 0x80 for a button and 0x82 for a static text.
struct TemplateItem {
    DWORD style;
    int x, y, width, height, id, atom;
    std::wstring title;
};

// The template's header and its controls in the order they were stored: the message text first,
// then the buttons from left to right.
struct ParsedTemplate {
    DWORD style;
    int count, x, y, width, height;
    std::wstring title;
    std::vector<TemplateItem> items;
};

// Reads a template in the documented layout (no menu, default class, no
// font; items 4-byte aligned with atom classes and no creation data).
class Reader {
public:
    // Only a reference is kept, so the bytes must outlive the reader; parse() holds both for the
    // whole read.
    explicit Reader(const std::vector<unsigned char>& bytes) : b_(bytes) {}
    int word()
    {
        uint16_t v;
        // at() is asked for the last byte of the word, so a template that ends too early throws
        // instead of being read past its end. memcpy is used because the position in the byte
        // array need not suit a 16-bit access.
        std::memcpy(&v, &b_.at(at_ + 1) - 1, 2);
        at_ += 2;
        return v;
    }
    DWORD dword()
    {
        DWORD v;
        std::memcpy(&v, &b_.at(at_ + 3) - 3, 4);
        at_ += 4;
        return v;
    }
    // Reads up to the zero word and takes that in too, so the next read starts at the following
    // field.
    std::wstring text()
    {
        std::wstring t;
        while (int c = word())
            t += static_cast<wchar_t>(c);
        return t;
    }
    // Rounds the position up to a multiple of 4: 37 becomes 40, and 40 stays. It counts from the
    // start of the template.
    void align() { at_ = (at_ + 3) & ~size_t(3); }
    size_t at() const { return at_; }

private:
    const std::vector<unsigned char>& b_;
    size_t at_ = 0;
};

// Reads the fields strictly in stored order, as each read moves the position for the next. A field
// missing or added in the template would shift what follows and show up in the fixed values
// checked on the way.
ParsedTemplate parse(const std::vector<unsigned char>& bytes)
{
    Reader r(bytes);
    ParsedTemplate t{};
    t.style = r.dword();
    // The extended style, both here and in the items below.
    EXPECT_EQ(r.dword(), 0u);
    t.count = r.word();
    // The dialog's position is signed in a template; without the cast a negative one would come
    // out as a large number.
    t.x = static_cast<int16_t>(r.word());
    t.y = static_cast<int16_t>(r.word());
    t.width = r.word();
    t.height = r.word();
    EXPECT_EQ(r.word(), 0) << "no menu";
    EXPECT_EQ(r.word(), 0) << "default class";
    t.title = r.text();
    for (int i = 0; i < t.count; ++i) {
        // An item starts on a 4-byte boundary, but the end of the last item is not padded.
        r.align();
        TemplateItem item{};
        item.style = r.dword();
        EXPECT_EQ(r.dword(), 0u);
        item.x = r.word();
        item.y = r.word();
        item.width = r.word();
        item.height = r.word();
        item.id = r.word();
        // This marker says that the class is given as a number in the next word and not as a name.
        EXPECT_EQ(r.word(), 0xFFFF);
        item.atom = r.word();
        item.title = r.text();
        EXPECT_EQ(r.word(), 0) << "no creation data";
        t.items.push_back(item);
    }
    // The returned length must match what was read to the byte, with nothing left after the last
    // item.
    EXPECT_EQ(r.at(), bytes.size());
    return t;
}

ParsedTemplate build(const char* text, UINT flags)
{
    std::vector<unsigned char> bytes(GW_DLGTEMPLATE_SIZE);
    // Returns the number of bytes used, or -1 on failure. The buffer is cut to that length for the
    // final size check in parse().
    const int n = gwmsgbox_template(bytes.data(), GW_DLGTEMPLATE_SIZE, text, flags);
    EXPECT_GT(n, 0);
    // Keeps -1 from turning into a huge size; parse() then throws on the empty vector and the test
    // fails.
    bytes.resize(static_cast<size_t>(std::max(n, 0)));
    return parse(bytes);
}

class GwMsg : public ::testing::Test {
protected:
    // Starts from known button texts and a known caption, with the platform's message box chosen.
    // Tests of the module's own dialog set owndialog to 1 themselves.
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        gwst.caption = "Tav Test";
        gwst.owndialog = 0;
        gwmsgbox_set_buttons("&Ok", "&Cancel", "&Yes", "&No");
    }
    void TearDown() override
    {
        gwst.owndialog = 0;
        gwlib_release();
    }
};

TEST_F(GwMsg, YesNoCancelTemplateBytes)
{
    const ParsedTemplate t = build("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    // One text and three buttons; the question icon in the flags adds no item.
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 15);
    // The buttons decide this width: 3 x 40 + 2 gaps of 4 + 4 on either side = 136. The short
    // message would need less, and its field is 136 - 12 = 124 wide.
    EXPECT_EQ(t.width, 136);
    EXPECT_EQ(t.height, 62);
    EXPECT_EQ(t.title, L"Tav Test");
    ASSERT_EQ(t.items.size(), 4u);

    const TemplateItem& text = t.items[0];
    EXPECT_EQ(text.atom, 0x82);
    EXPECT_EQ(text.id, GW_MSGDLG_TEXT_ID);
    EXPECT_EQ(text.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFT));
    EXPECT_EQ((std::vector<int>{text.x, text.y, text.width, text.height}), (std::vector<int>{6, 8, 124, 32}));
    EXPECT_EQ(text.title, L"Save changes?");

    const int ids[] = {IDYES, IDNO, IDCANCEL};
    const int xs[] = {4, 48, 92};
    const wchar_t* titles[] = {L"&Yes", L"&No", L"&Cancel"};
    for (int i = 0; i < 3; ++i) {
        const TemplateItem& b = t.items[static_cast<size_t>(i) + 1];
        EXPECT_EQ(b.atom, 0x80);
        EXPECT_EQ(b.id, ids[i]);
        EXPECT_EQ(b.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON));
        EXPECT_EQ((std::vector<int>{b.x, b.y, b.width, b.height}), (std::vector<int>{xs[i], 44, 40, 12}));
        EXPECT_EQ(b.title, titles[i]);
    }
}

TEST_F(GwMsg, TemplateWidthsAndButtonRows)
{
    struct Case {
        std::string text;
        UINT flags;
        int width;
        std::vector<int> ids;
        std::vector<int> xs;
    };
    // The widths fit 3 units for a character of the longest line plus 24: 50 characters give 174,
    // 40 give 144. They stay between 120, or 136 with three buttons, and 200. The row is centred:
    // two buttons take 84 units, so (120 - 84) / 2 = 18 is the first x and 18 + 44 = 62 the
    // second.
    const Case cases[] = {
        {"short", MB_OK, 120, {IDOK}, {40}},
        {"short", MB_OKCANCEL, 120, {IDOK, IDCANCEL}, {18, 62}},
        {"short", MB_YESNO, 120, {IDYES, IDNO}, {18, 62}},
        {std::string(50, 'x'), MB_YESNOCANCEL, 174, {IDYES, IDNO, IDCANCEL}, {23, 67, 111}},
        {std::string(70, 'x'), MB_YESNOCANCEL, 200, {IDYES, IDNO, IDCANCEL}, {36, 80, 124}},
        {std::string(33, 'x'), MB_YESNOCANCEL, 136, {IDYES, IDNO, IDCANCEL}, {4, 48, 92}},
        {"line one\r\n" + std::string(40, 'x') + "\r\nend", MB_OK, 144, {IDOK}, {52}},
    };
    for (const Case& c : cases) {
        const ParsedTemplate t = build(c.text.c_str(), c.flags);
        EXPECT_EQ(t.width, c.width) << c.text;
        std::vector<int> ids, xs;
        // Item 0 is the message text, so the buttons start at 1.
        for (size_t i = 1; i < t.items.size(); ++i) {
            ids.push_back(t.items[i].id);
            xs.push_back(t.items[i].x);
        }
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(xs, c.xs) << c.text;
        EXPECT_EQ(t.items[0].width, c.width - 12);
    }
}

TEST_F(GwMsg, LongMessageIsCutToTheBuffer)
{
    const std::string text(5000, 'm');
    // The message is shortened so that the buttons after it still fit. The bounds are loose and
    // leave the exact length to the module.
    const ParsedTemplate t = build(text.c_str(), MB_YESNOCANCEL);
    ASSERT_EQ(t.items.size(), 4u);
    EXPECT_GT(t.items[0].title.size(), 1000u);
    EXPECT_LT(t.items[0].title.size(), 2000u);
    EXPECT_EQ(t.items[3].title, L"&Cancel") << "the buttons are kept whole";
    // 10 bytes do not even hold the 18 bytes of a template's fixed header, so the call fails.
    EXPECT_EQ(gwmsgbox_template(std::vector<unsigned char>(10).data(), 10, "x", MB_OK), -1);
}

TEST_F(GwMsg, ButtonTextsAreTrimmedAndCut)
{
    // Trailing blanks are removed and leading ones stay. A null pointer keeps the text set before,
    // here "&Yes" from SetUp, and a text of 40 characters is cut to 31.
    gwmsgbox_set_buttons("  &Ja   ", "&Avbryt", nullptr, std::string(40, 'N').c_str());
    EXPECT_STREQ(gwst.buttontexts[GW_BUTTON_OK], "  &Ja");
    EXPECT_STREQ(gwst.buttontexts[GW_BUTTON_CANCEL], "&Avbryt");
    EXPECT_STREQ(gwst.buttontexts[GW_BUTTON_YES], "&Yes");
    EXPECT_EQ(std::string(gwst.buttontexts[GW_BUTTON_NO]), std::string(31, 'N'));
}

TEST_F(GwMsg, OwnDialogIsShownAndAnswered)
{
    gwst.owndialog = 1;
    gwmsgbox_set_buttons("&Ok", "&Peruuta", "&Kyll\xe4", "&Ei");
    // The harness answers a box with the next id of its list and keeps what it saw for the checks
    // afterwards.
    tavtest::ModalUiHarness harness({IDNO});
    std::vector<RECT> buttons;
    // The button positions of the three-button template in dialog units: left 4, 48 and 92, 40
    // wide and 12 high.
    RECT expected[3] = {{4, 44, 44, 56}, {48, 44, 88, 56}, {92, 44, 132, 56}};
    // Runs while the dialog is open, the only time its font can turn dialog units into pixels and
    // its buttons can be measured. The expected rectangles are converted in place.
    harness.setOnShow([&](HWND dialog) {
        for (int i = 0; i < 3; ++i) {
            MapDialogRect(dialog, &expected[i]);
            RECT r;
            GetWindowRect(GetDlgItem(dialog, (const int[]){IDYES, IDNO, IDCANCEL}[i]), &r);
            // Turns the rectangle's two corners from screen coordinates into those of the dialog,
            // which MapDialogRect uses too.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            buttons.push_back(r);
        }
    });
    EXPECT_EQ(gwmsg_yesnocancel(nullptr, "Tallennetaanko?"), IDNO);
    ASSERT_EQ(harness.seen().size(), 1u);
    const tavtest::ModalSeen& seen = harness.seen()[0];
    EXPECT_EQ(seen.caption, L"Tav Test");
    EXPECT_EQ(seen.text, L"Tallennetaanko?");
    EXPECT_EQ(seen.buttonIds, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    // The byte 0xE4 in the set text has to arrive as the letter U+00E4, so the texts are converted
    // on their way into the template.
    EXPECT_EQ(seen.buttonTexts, (std::vector<std::wstring>{L"&Kyll\u00e4", L"&Ei", L"&Peruuta"}));
    EXPECT_EQ(seen.flags, static_cast<UINT>(MB_YESNOCANCEL));
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[static_cast<size_t>(i)].left, expected[i].left) << i;
        EXPECT_EQ(buttons[static_cast<size_t>(i)].top, expected[i].top) << i;
    }
}

TEST_F(GwMsg, OwnDialogWithoutTemplateBufferCancels)
{
    gwst.owndialog = 1;
    tavtest::ModalUiHarness harness({IDOK});
    // The allocation for the template fails, so no dialog can be made. The answer is then
    // IDCANCEL, even for a box that has only an OK button. The harness would have answered IDOK,
    // so the two outcomes cannot be confused.
    gwmem_fail_at(1);
    EXPECT_EQ(gwmsg_info(nullptr, "never shown"), IDCANCEL);
    gwmem_fail_at(0);
    EXPECT_TRUE(harness.seen().empty());
}

TEST_F(GwMsg, PlatformBoxCarriesTheCaptionAndFlags)
{
    // The answers are used up in the order of the four calls below.
    tavtest::ModalUiHarness harness({IDOK, IDYES, IDCANCEL, IDCANCEL});
    EXPECT_EQ(gwmsg_info(nullptr, "Done."), IDOK);
    EXPECT_EQ(gwmsg_yesno(nullptr, "Go on?"), IDYES);
    EXPECT_EQ(gwmsg_okcancel(nullptr, "Sure?"), IDCANCEL);
    EXPECT_EQ(gwmsg_yesnocancel(nullptr, "Save?"), IDCANCEL);
    ASSERT_EQ(harness.seen().size(), 4u);
    // The information box carries the information icon, the three questions the question icon.
    const UINT expectedFlags[] = {MB_OK | MB_ICONINFORMATION, MB_YESNO | MB_ICONQUESTION, MB_OKCANCEL | MB_ICONQUESTION,
                                  MB_YESNOCANCEL | MB_ICONQUESTION};
    const wchar_t* texts[] = {L"Done.", L"Go on?", L"Sure?", L"Save?"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(harness.seen()[i].caption, L"Tav Test");
        EXPECT_EQ(harness.seen()[i].text, texts[i]);
        EXPECT_EQ(harness.seen()[i].flags, expectedFlags[i]) << i;
    }
}

// The dialog procedure of the module's own resource dialog 101.
INT_PTR CALLBACK ownResourceDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL))
        EndDialog(dialog, LOWORD(wp));
    return msg == WM_INITDIALOG;
}

TEST_F(GwMsg, SystemBoxesOfAnyRoutineReadTheSetButtons)
{
    gwmsgbox_set_buttons("&OK", "Peruuta", "&Kyll\xe4", "&Ei");
    struct Case {
        const char* what;
        std::function<int()> show;
        std::vector<std::wstring> buttons;
    };
    // The same set texts are expected in boxes with different buttons. The last case calls
    // MessageBoxW itself, which shows that the texts reach boxes that do not go through the gwmsg
    // functions.
    const Case cases[] = {
        {"yes/no/cancel", [] { return gwmsg_yesnocancel(nullptr, "Tallennetaanko?"); },
         {L"&Kyll\u00e4", L"&Ei", L"Peruuta"}},
        {"ok/cancel", [] { return gwmsg_okcancel(nullptr, "Poistetaanko?"); }, {L"&OK", L"Peruuta"}},
        {"information", [] { return gwmsg_info(nullptr, "Valmis."); }, {L"&OK"}},
        // A box another module shows through the system directly.
        {"system yes/no", [] { return MessageBoxW(nullptr, L"Jatketaanko?", L"Tav", MB_YESNO | MB_TASKMODAL); },
         {L"&Kyll\u00e4", L"&Ei"}},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so what it has seen starts empty. The answer does not
        // matter here, only the button texts.
        tavtest::ModalUiHarness harness({IDCANCEL});
        c.show();
        ASSERT_EQ(harness.seen().size(), 1u) << c.what;
        EXPECT_EQ(harness.seen()[0].buttonTexts, c.buttons) << c.what;
    }

    // The module's own dialogs keep the texts they were made with.
    tavtest::ModalUiHarness harness({IDCANCEL});
    // The button texts in this dialog come from its resource and must stay "OK" and "Cancel" while
    // the replaced texts are still in force.
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), nullptr, ownResourceDialogProc, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].buttonTexts, (std::vector<std::wstring>{L"OK", L"Cancel"}));

    // Released, the system's boxes read the system's texts again.
    gwmsgbox_release_buttons();
    tavtest::ModalUiHarness after({IDNO});
    gwmsg_yesno(nullptr, "Jatketaanko?");
    ASSERT_EQ(after.seen().size(), 1u);
    // Only checks that the texts differ, as the system's own depend on its language.
    EXPECT_NE(after.seen()[0].buttonTexts, (std::vector<std::wstring>{L"&Kyll\u00e4", L"&Ei"}));
}

TEST_F(GwMsg, FormattedInfoIsBounded)
{
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(gwmsg_infof(nullptr, "%d files in %s", 3, "C:\\DATA"), IDOK);
    // 2000 characters are more than the formatted text may hold: it is cut to 511, and the box is
    // still shown and answered.
    const std::string longText(2000, 'y');
    EXPECT_EQ(gwmsg_infof(nullptr, "%s", longText.c_str()), IDOK);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"3 files in C:\\DATA");
    EXPECT_EQ(harness.seen()[1].text.size(), 511u);
}

// A visible window with an edit control that has the focus.
class FocusHost {
public:
    // Uses system window classes, so nothing has to be registered. The window is brought to the
    // foreground before the edit control gets the focus.
    FocusHost()
    {
        wnd = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, wnd, nullptr, nullptr,
                               nullptr);
        SetForegroundWindow(wnd);
        SetFocus(edit);
    }
    // Destroying the window also destroys the edit control in it.
    ~FocusHost() { DestroyWindow(wnd); }
    HWND wnd;
    HWND edit;
};

TEST_F(GwMsg, NullOwnerIsTaskModalAndFocusComesBack)
{
    FocusHost host;
    // The checks below mean something only if the edit control really had the focus before the
    // first box.
    ASSERT_EQ(GetFocus(), host.edit);
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    std::vector<BOOL> hostEnabled;
    // The state is recorded while the box is open; afterwards the window is enabled again, as the
    // last check shows.
    harness.setOnShow([&](HWND) { hostEnabled.push_back(IsWindowEnabled(host.wnd)); });
    gwmsg_info(nullptr, "task-modal");
    EXPECT_EQ(GetFocus(), host.edit);
    gwmsg_info(host.wnd, "owned");
    EXPECT_EQ(GetFocus(), host.edit);
    ASSERT_EQ(hostEnabled.size(), 2u);
    EXPECT_FALSE(hostEnabled[0]) << "a task-modal box disables the thread's windows";
    EXPECT_FALSE(hostEnabled[1]) << "an owned box disables its owner";
    EXPECT_EQ(harness.seen()[1].owner, host.wnd);
    EXPECT_TRUE(IsWindowEnabled(host.wnd));
}

TEST_F(GwMsg, OwnDialogGivesTheFocusBack)
{
    gwst.owndialog = 1;
    FocusHost host;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(gwmsg_info(host.wnd, "own"), IDOK);
    // The module's own dialog must return the focus to the control that had it, not just to the
    // owner window.
    EXPECT_EQ(GetFocus(), host.edit);
    EXPECT_EQ(harness.seen()[0].owner, host.wnd);
}

} // namespace
