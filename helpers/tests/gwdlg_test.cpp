// Tests of the dialog item helpers on a window with real controls, and of
// window placement.
#include "gwdlg.h"
#include "gwstate.h"

#include "modal_ui_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// EDIT has to stay the lowest id, because child() derives a control's row from its distance to
// EDIT.
enum { EDIT = 10, LIST = 11, SORTED = 12, COMBO = 13, BUTTON = 14 };

// A visible top-level window holding one control of each kind.
class GwDlg : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown still runs. The caption
    // set below is the title that message boxes are later expected to carry.
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        gwst.caption = "Test";
        // The size of 400 by 300 is used as plain numbers in the centring test, so change both
        // together.
        dlg = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(dlg, nullptr);
        child(L"EDIT", EDIT, ES_AUTOHSCROLL);
        child(L"LISTBOX", LIST, 0);
        child(L"LISTBOX", SORTED, LBS_SORT);
        child(L"COMBOBOX", COMBO, CBS_DROPDOWNLIST);
        child(L"BUTTON", BUTTON, BS_PUSHBUTTON);
    }
    void TearDown() override
    {
        // Destroying the host also destroys its child controls, and it happens before the library
        // state is released.
        DestroyWindow(dlg);
        gwlib_release();
    }
    // Rows are 30 pixels apart: EDIT sits at 10 and BUTTON at 10 + 30 * 4 = 130. For a child
    // window the menu parameter carries the control id, widened through INT_PTR to pointer size.
    // ASSERT leaves just this function, so SetUp goes on to the next control, yet the test is
    // still marked as failed.
    void child(const wchar_t* cls, int id, DWORD style)
    {
        ASSERT_NE(CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * (id - EDIT), 200, 100, dlg,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
                  nullptr);
    }
    // Reads through gwdlg_get_text, which drops trailing blanks, so a comparison with this result
    // shows leading padding but not trailing padding.
    std::string text()
    {
        char buf[100];
        gwdlg_get_text(dlg, EDIT, buf, sizeof buf);
        return buf;
    }
    HWND dlg = nullptr;
};

TEST_F(GwDlg, TextsAreReadWithoutTrailingBlanksAndBounded)
{
    gwdlg_set_text(dlg, EDIT, "  abc   ");
    EXPECT_EQ(text(), "  abc");
    // Four bytes leave room for three characters and the terminator; the result counts the
    // characters copied.
    char small[4];
    EXPECT_EQ(gwdlg_get_text(dlg, EDIT, small, sizeof small), 3);
    EXPECT_STREQ(small, "  a");

    gwdlg_set_textw(dlg, EDIT, L"\u00e4\u00f6 ");
    wchar_t wide[10];
    // Three characters were set, but the trailing blank is dropped, also from the returned count.
    EXPECT_EQ(gwdlg_get_textw(dlg, EDIT, wide, sizeof wide), 2);
    EXPECT_STREQ(wide, L"\u00e4\u00f6");

    gwdlg_set_text_limit(dlg, EDIT, "xy", 5);
    EXPECT_EQ(SendDlgItemMessageW(dlg, EDIT, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(GwDlg, ShortNumbers)
{
    struct Case {
        const char* text;
        int result;
        int16_t value;
    };
    // A number followed by anything but blanks is refused, not read in part.
    const Case cases[] = {{"", -1, 0},   {" 7 ", 0, 7},   {"7x", -1, 0},  {"x", -1, 0},    {"10", 0, 10},
                          {"11", -1, 0}, {"70000", -1, 0}, {"-3", -1, 0}, {"7.5", -1, 0},  {"1 0", -1, 0},
                          {"+5", 0, 5},  {"7,", -1, 0}};
    for (const Case& c : cases) {
        gwdlg_set_text(dlg, EDIT, c.text);
        // 99 lies outside the range 1 to 10, so it can't be mistaken for a value read; a refusal
        // must leave it in place. The last argument 0 keeps refusals silent, which matters because
        // no harness is here to answer a modal box. Both bounds belong to the range: "10" is taken
        // and "11" refused.
        int16_t out = 99;
        EXPECT_EQ(gwdlg_get_short(dlg, EDIT, &out, 1, 10, 0), c.result) << c.text;
        EXPECT_EQ(out, c.result == 0 ? c.value : 99) << c.text;
    }
    // The last argument is the field width: 42 in four places gets two leading blanks.
    gwdlg_set_short(dlg, EDIT, 42, 4);
    EXPECT_EQ(text(), "  42");
}

TEST_F(GwDlg, DecimalNumbers)
{
    gwdlg_set_text(dlg, EDIT, "2,5");
    double d = 0;
    EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, 0, 10, 0), 0);
    EXPECT_DOUBLE_EQ(d, 2.5);
    gwdlg_set_text(dlg, EDIT, "");
    // The range includes 0, so reading an empty field as 0 would be accepted; it has to be refused
    // on its own, and d keeps the 2.5 from before.
    EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, 0, 10, 0), -1) << "an empty field holds no value, 0 neither";
    EXPECT_DOUBLE_EQ(d, 2.5);
    // NaN compares false with both bounds, so a plain test for below the minimum or above the
    // maximum would let it through even with this wide range.
    gwdlg_set_text(dlg, EDIT, "nan");
    EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, -1e300, 1e300, 0), -1);
    // Typed as the user met them: two numbers run together read nothing.
    for (const char* partial : {"16.017.0", "10.08.0", "0.050.080", "1,000.5", "2.5 m", "1e", "3..1"}) {
        // These texts start with something that reads as a number, for example 16.017 in
        // "16.017.0". The range is wide enough for those leading parts, so the refusal has to come
        // from the characters left over.
        gwdlg_set_text(dlg, EDIT, partial);
        d = 99;
        EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, -1e9, 1e9, 0), -1) << partial;
        EXPECT_DOUBLE_EQ(d, 99.0) << partial;
    }
    // Blanks on either side, a decimal comma, an exponent and a missing zero before the point are
    // all part of a whole number's accepted spelling.
    for (const auto& whole : {std::make_pair("16.0 ", 16.0), std::make_pair(" -0,25", -0.25),
                              std::make_pair("1e2", 100.0), std::make_pair(".5", 0.5)}) {
        gwdlg_set_text(dlg, EDIT, whole.first);
        EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, -1e9, 1e9, 0), 0) << whole.first;
        EXPECT_DOUBLE_EQ(d, whole.second) << whole.first;
    }

    // Width 8 with 3 decimals: 3.14159 rounds to 3.142, five characters, so three blanks come
    // first. Width 0 below adds no padding.
    gwdlg_set_double(dlg, EDIT, 3.14159, 8, 3);
    EXPECT_EQ(text(), "   3.142");
    gwdlg_set_float(dlg, EDIT, 1.5f, 0, 1);
    EXPECT_EQ(text(), "1.5");
    float f = 0;
    EXPECT_EQ(gwdlg_get_float(dlg, EDIT, &f, 1.0f, 2.0f, 0), 0);
    EXPECT_FLOAT_EQ(f, 1.5f);
    // The field still holds 1.5, which is a proper number but lies below the minimum of 2.
    EXPECT_EQ(gwdlg_get_float(dlg, EDIT, &f, 2.0f, 3.0f, 0), -1);
}

TEST_F(GwDlg, OutOfRangeIsToldToTheUser)
{
    // The harness must exist before the first refusal. The readers called with a last argument of
    // 1 put up modal boxes, and seen() lists them in the order they appeared.
    tavtest::ModalUiHarness harness;
    gwdlg_set_text(dlg, EDIT, "");
    int16_t s = 0;
    EXPECT_EQ(gwdlg_get_short(dlg, EDIT, &s, 1, 10, 1), -1);
    // 3 is readable but above both maximums that follow, 2 and 1, so these refusals come from the
    // range, while the one above comes from an empty field.
    gwdlg_set_text(dlg, EDIT, "3");
    double d = 0;
    EXPECT_EQ(gwdlg_get_double(dlg, EDIT, &d, 0.5, 2, 1), -1);
    float f = 0;
    EXPECT_EQ(gwdlg_get_float(dlg, EDIT, &f, 0.25f, 1, 1), -1);
    ASSERT_EQ(harness.seen().size(), 3u);
    // Whole-number ranges are shown without decimals, decimal ranges with two.
    EXPECT_EQ(harness.seen()[0].text, L"1 ... 10 !");
    EXPECT_EQ(harness.seen()[1].text, L"0.50 ... 2.00 !");
    EXPECT_EQ(harness.seen()[2].text, L"0.25 ... 1.00 !");
    EXPECT_EQ(harness.seen()[0].caption, L"Test");
    EXPECT_EQ(harness.seen()[0].owner, dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, EDIT)) << "the focus goes to the item";
}

TEST_F(GwDlg, NamedRefusalsSayTheFieldBeforeTheRange)
{
    // Three refusals and one direct message make the four boxes counted below; the accepted 17,5
    // adds none.
    tavtest::ModalUiHarness harness;
    // Two numbers run together fail in all three readers, so the same text serves the short, the
    // float and the double.
    gwdlg_set_text(dlg, EDIT, "16.017.0");
    int16_t s = 5;
    EXPECT_EQ(gwdlg_get_short_named(dlg, EDIT, "Pieces:", &s, 1, 9999), -1);
    EXPECT_EQ(s, 5);
    float f = 0;
    EXPECT_EQ(gwdlg_get_float_named(dlg, EDIT, "Supply air temperature:", &f, 12.0f, 20.5f), -1);
    double d = 0;
    EXPECT_EQ(gwdlg_get_double_named(dlg, EDIT, "", &d, 0, 1), -1);
    gwdlg_set_text(dlg, EDIT, "17,5");
    EXPECT_EQ(gwdlg_get_float_named(dlg, EDIT, "Supply air temperature:", &f, 12.0f, 20.5f), 0);
    EXPECT_FLOAT_EQ(f, 17.5f);
    // This call shows its text unchanged, without adding a range, and puts the focus on the item
    // as a refusal does.
    gwdlg_tell_refused(dlg, EDIT, "Said as given");
    ASSERT_EQ(harness.seen().size(), 4u) << "no message for a value taken";
    EXPECT_EQ(harness.seen()[0].text, L"Pieces: 1 ... 9999 !");
    EXPECT_EQ(harness.seen()[1].text, L"Supply air temperature: 12.00 ... 20.50 !");
    EXPECT_EQ(harness.seen()[2].text, L"0.00 ... 1.00 !") << "no name, the range alone";
    EXPECT_EQ(harness.seen()[3].text, L"Said as given");
    EXPECT_EQ(harness.seen()[3].owner, dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, EDIT));
}

// A field holding more characters than a number may have is refused with
// its name and range, not read as the number its first characters make.
TEST_F(GwDlg, OverlongNumbersAreRefusedWithTheFieldsRange)
{
    tavtest::ModalUiHarness harness;
    // The 30 characters have the value 16, well inside 1 to 9999, so their number alone is the
    // reason for the refusal.
    gwdlg_set_text(dlg, EDIT, (std::string(28, '0') + "16").c_str());
    int16_t s = 5;
    EXPECT_EQ(gwdlg_get_short_named(dlg, EDIT, "Pieces:", &s, 1, 9999), -1);
    EXPECT_EQ(s, 5);
    // This text is longer still, 42 characters, but 40 of them are leading blanks that don't count
    // towards the length of the number.
    gwdlg_set_text(dlg, EDIT, (std::string(40, ' ') + "16").c_str());
    EXPECT_EQ(gwdlg_get_short_named(dlg, EDIT, "Pieces:", &s, 1, 9999), 0) << "blanks around it are no part of it";
    EXPECT_EQ(s, 16);
    gwdlg_set_text(dlg, EDIT, std::string(300, '9').c_str());
    double d = 7;
    EXPECT_EQ(gwdlg_get_double_named(dlg, EDIT, "Airflow:", &d, 0, 1e30), -1);
    EXPECT_DOUBLE_EQ(d, 7.0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Pieces: 1 ... 9999 !");
    // The upper bound 1e30 prints as a long row of digits, so only the start of the message is
    // compared; rfind with position 0 matches at the beginning and nowhere else.
    EXPECT_EQ(harness.seen()[1].text.rfind(L"Airflow: 0.00 ... 1", 0), 0u) << "named, with its range";
}

// What a user types or pastes into a number field the program wrote,
// through the edit control itself (its own limit included): the reader
// takes the value or refuses the text with the field's name and range,
// never a part of it or another spelling.
TEST_F(GwDlg, TypedAndPastedNumbersAreTakenWholeOrRefusedWithNameAndRange)
{
    const std::string decimalRange = "Airflow: 0.00 ... 1000.00 !";
    const std::string wholeRange = "Pieces: 1 ... 9999 !";
    const struct Case {
        std::string typed;
        // Chooses the reader: the whole-number one with range 1 to 9999, or the decimal one with
        // range 0 to 1000.
        bool whole;
        // The marker -1 can't collide with an accepted value, because neither range reaches below
        // 0.
        double value; // taken, or -1 when refused with the field's range
    } cases[] = {
        {"abc", false, -1},
        {"1e30", false, -1},
        {"1,5", false, 1.5}, // the decimal comma, as a Finnish user types it
        {"1,5", true, -1},
        {"-5", false, -1},
        {"", false, -1},
        {"", true, -1},
        {"   ", false, -1},
        {std::string(40, '7'), false, -1},
        {"2.5000000000000000E+02", false, 250},
        {std::string(26, '0') + "16", false, 16},
        {"12345", true, -1},
        {"1234", true, 1234},
        {"0x10", false, -1},
        {"0x10", true, -1},
        {"\x01\x02\x7f", false, -1},
        {"\x01\x02", true, -1},
        {" 7 ", true, 7},
    };
    tavtest::ModalUiHarness harness;
    // The harness keeps its list across all cases, so this count is also the index at which the
    // next refusal's box will appear.
    size_t boxes = 0;
    for (const Case& c : cases) {
        const std::string name = (c.whole ? "whole " : "decimal ") + ('"' + c.typed + '"');
        // The field first gets 5 from the program, a value both ranges accept. If the paste did
        // not replace it, the reader would return 5 and the case would fail.
        if (c.whole)
            gwdlg_set_short(dlg, EDIT, 5, 0);
        else
            gwdlg_set_double(dlg, EDIT, 5.0, 0, 1);
        // A paste over the selected text, as the control takes one.
        SendDlgItemMessageA(dlg, EDIT, EM_SETSEL, 0, -1);
        SendDlgItemMessageA(dlg, EDIT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed.c_str()));
        double value = -1;
        int result = 0;
        if (c.whole) {
            int16_t s = -1;
            result = gwdlg_get_short_named(dlg, EDIT, "Pieces:", &s, 1, 9999);
            // A refusal is brought to -1 whatever the variable holds, so one comparison serves
            // both readers.
            value = result == 0 ? s : -1;
        } else {
            result = gwdlg_get_double_named(dlg, EDIT, "Airflow:", &value, 0, 1000);
            value = result == 0 ? value : -1;
        }
        EXPECT_EQ(result, c.value < 0 ? -1 : 0) << name;
        EXPECT_DOUBLE_EQ(value, c.value) << name;
        if (c.value >= 0) {
            EXPECT_EQ(harness.seen().size(), boxes) << name << ": taken without a box";
            continue;
        }
        ASSERT_EQ(harness.seen().size(), boxes + 1) << name;
        const std::string& range = c.whole ? wholeRange : decimalRange;
        // The expected texts are plain ASCII, so widening them character by character gives the
        // right wide string.
        EXPECT_EQ(harness.seen()[boxes].text, std::wstring(range.begin(), range.end())) << name;
        ++boxes;
    }
}

TEST_F(GwDlg, ListBoxes)
{
    for (const char* t : {"pear", "apple", "plum"}) {
        // The same three texts go into both boxes: LIST keeps the order of adding, SORTED puts
        // apple first.
        gwlb_add(dlg, LIST, t);
        gwlb_add(dlg, SORTED, t);
    }
    // The junk shows that a failed read empties the buffer instead of leaving old text in it.
    // Index -1 asks for the selected item, and other values name an item directly.
    char out[GW_LIST_TEXT_SIZE] = "junk";
    EXPECT_EQ(gwlb_get_sel(dlg, LIST, -1, out), -1) << "no selection";
    EXPECT_STREQ(out, "");
    EXPECT_EQ(gwlb_get_sel(dlg, SORTED, 0, out), 0);
    EXPECT_STREQ(out, "apple");
    // An index far past the end is refused in the same way as a missing selection.
    EXPECT_EQ(gwlb_get_sel(dlg, LIST, 100000000, out), -1);
    gwlb_set_sel(dlg, LIST, 2);
    EXPECT_EQ(gwlb_get_sel(dlg, LIST, -1, out), 2);
    EXPECT_STREQ(out, "plum");
    // The search goes by prefix: "pe" finds pear at index 0 and moves the selection there from
    // plum.
    EXPECT_EQ(gwlb_select_string(dlg, LIST, "pe"), 0);
    // The text buffer may be null when the caller needs just the index.
    EXPECT_EQ(gwlb_get_sel(dlg, LIST, -1, nullptr), 0);

    const std::string longText(1000, 'L');
    const int index = gwlb_addw(dlg, LIST, std::wstring(longText.begin(), longText.end()).c_str());
    // The item holds 1000 characters, more than the buffer takes. The read still succeeds and
    // returns the index; the text is cut to leave room for the terminator.
    EXPECT_EQ(gwlb_get_sel(dlg, LIST, index, out), index);
    EXPECT_EQ(std::string(out), longText.substr(0, GW_LIST_TEXT_SIZE - 1)) << "cut to the out buffer";
    gwlb_reset(dlg, LIST);
    EXPECT_EQ(SendDlgItemMessageW(dlg, LIST, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(GwDlg, ListBoxCountAndWideSelection)
{
    // An empty list counts 0 and a missing control -1, so a caller can tell the two apart.
    EXPECT_EQ(gwlb_count(dlg, LIST), 0);
    EXPECT_EQ(gwlb_count(dlg, 999), -1) << "missing control";
    wchar_t out[GW_LIST_TEXT_SIZE] = L"junk";
    EXPECT_EQ(gwlb_get_selw(dlg, LIST, -1, out), -1) << "no selection";
    EXPECT_STREQ(out, L"");
    // Letters beyond ASCII have to come back unchanged through the wide calls.
    gwlb_addw(dlg, LIST, L"k\u00e4ytt\u00f6");
    gwlb_addw(dlg, LIST, L"second");
    EXPECT_EQ(gwlb_count(dlg, LIST), 2);
    gwlb_set_sel(dlg, LIST, 0);
    EXPECT_EQ(gwlb_get_selw(dlg, LIST, -1, out), 0);
    EXPECT_STREQ(out, L"k\u00e4ytt\u00f6");
    // Item 1 is read while item 0 is selected, so an explicit index takes precedence over the
    // selection.
    EXPECT_EQ(gwlb_get_selw(dlg, LIST, 1, nullptr), 1);
    EXPECT_EQ(gwlb_get_selw(dlg, LIST, 100000000, out), -1);

    const std::wstring longText(1000, L'L');
    const int index = gwlb_addw(dlg, LIST, longText.c_str());
    EXPECT_EQ(gwlb_get_selw(dlg, LIST, index, out), index);
    EXPECT_EQ(std::wstring(out), longText.substr(0, GW_LIST_TEXT_SIZE - 1)) << "at most 399 characters";
}

TEST_F(GwDlg, ComboBoxes)
{
    // The combo box helpers follow the list box conventions: -1 for the selection, an emptied
    // buffer when there is none, and -1 as the count of a missing control.
    char out[GW_LIST_TEXT_SIZE] = "junk";
    EXPECT_EQ(gwcb_get_sel(dlg, COMBO, -1, out), -1);
    EXPECT_STREQ(out, "");
    gwcb_add(dlg, COMBO, "one");
    // Narrow and wide texts can be mixed in one box; they take the indexes 0 and 1 in the order of
    // adding.
    gwcb_addw(dlg, COMBO, L"tw\u00f6");
    EXPECT_EQ(gwcb_count(dlg, COMBO), 2);
    EXPECT_EQ(gwcb_count(dlg, 999), -1) << "missing control";
    gwcb_set_sel(dlg, COMBO, 1);
    wchar_t wout[GW_LIST_TEXT_SIZE];
    EXPECT_EQ(gwcb_get_selw(dlg, COMBO, -1, wout), 1);
    EXPECT_STREQ(wout, L"tw\u00f6");
    // The prefix search replaces the current selection, item 1, with the match at index 0.
    EXPECT_EQ(gwcb_select_string(dlg, COMBO, "on"), 0);
    EXPECT_EQ(gwcb_get_sel(dlg, COMBO, -1, out), 0);
    EXPECT_STREQ(out, "one");
    gwcb_reset(dlg, COMBO);
    EXPECT_EQ(gwcb_count(dlg, COMBO), 0);
}

TEST_F(GwDlg, EnableAndFocus)
{
    gwdlg_enable(dlg, BUTTON, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, BUTTON)));
    // Disabling twice must leave the button disabled: the argument sets the state and does not
    // toggle it.
    gwdlg_enable(dlg, BUTTON, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, BUTTON)));
    gwdlg_enable(dlg, BUTTON, 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, BUTTON)));
    // An id without a control is accepted quietly; the same holds for the focus call below, which
    // leaves the focus where it was.
    gwdlg_enable(dlg, 999, 1);
    gwdlg_set_focus(dlg, EDIT);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, EDIT));
    gwdlg_set_focus(dlg, 999);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, EDIT));

    int x = 0, y = 0;
    // The units depend on the font of the system, so the test asks just for positive values.
    gwdlg_baseunits(&x, &y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

RECT workAreaOf(HWND wnd)
{
    MONITORINFO info;
    // With the nearest-monitor flag a monitor is found wherever the window lies. The work area
    // leaves out the taskbar, which is why the placement tests measure against it and not against
    // the whole screen.
    EXPECT_EQ(gwmonitor_info(wnd, MONITOR_DEFAULTTONEAREST, &info), 0);
    return info.rcWork;
}

TEST_F(GwDlg, MonitorInfoOfAWindowOffEveryMonitor)
{
    HWND offscreen = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, -30000, -30000, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MONITORINFO info;
    // The structure is filled with a non-zero pattern so that the zeros found after the failure
    // must come from the call itself.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(gwmonitor_info(offscreen, MONITOR_DEFAULTTONULL, &info), -1);
    EXPECT_EQ(info.cbSize, 0u);
    EXPECT_EQ(info.rcWork.right, 0);
    EXPECT_EQ(gwmonitor_info(offscreen, MONITOR_DEFAULTTONEAREST, &info), 0);
    EXPECT_GT(info.rcWork.right, info.rcWork.left);
    DestroyWindow(offscreen);
}

TEST_F(GwDlg, CentresOverOwnerOrInWorkArea)
{
    const RECT area = workAreaOf(dlg);
    // The host is passed as the owner, and gwwnd_center uses it as the reference. With the host at
    // 50, 50 the popup lands at 50 + 150 = 200 and 50 + 110 = 160.
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 80, dlg, nullptr, nullptr, nullptr);
    gwwnd_center(popup);
    RECT r, owner;
    GetWindowRect(popup, &r);
    GetWindowRect(dlg, &owner);
    EXPECT_EQ(r.left, owner.left + (400 - 100) / 2);
    EXPECT_EQ(r.top, owner.top + (300 - 80) / 2);
    DestroyWindow(popup);

    // Without an owner the window is centred in the work area instead.
    HWND alone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    gwwnd_center(alone);
    GetWindowRect(alone, &r);
    EXPECT_EQ(r.left, area.left + (area.right - area.left - 100) / 2);
    EXPECT_EQ(r.top, area.top + (area.bottom - area.top - 80) / 2);

    const int wide = area.right - area.left + 50;
    SetWindowPos(alone, nullptr, 0, 0, wide, 80, SWP_NOMOVE | SWP_NOZORDER);
    gwwnd_center(alone);
    GetWindowRect(alone, &r);
    // A window 50 pixels wider than the work area can't keep both margins of 10. In an area from 0
    // to 1920 it is 1970 wide and starts at -60, so its left edge is cut off.
    EXPECT_EQ(r.left, area.right - wide - 10) << "too wide: right margin wins";
    DestroyWindow(alone);
}

TEST_F(GwDlg, MovesToTheCursorInsideTheWorkArea)
{
    const RECT area = workAreaOf(dlg);
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetCursorPos(300, 200));
    // The position is read back because the system may confine the cursor to another point than
    // the one asked for.
    POINT cursor;
    GetCursorPos(&cursor);
    gwwnd_move_to_cursor(popup, 5, 6);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, cursor.x + 5);
    EXPECT_EQ(r.top, cursor.y + 6);
    gwwnd_center_at_cursor(popup);
    GetWindowRect(popup, &r);
    // Half of the window's 100 by 80 pixels lies to the left of and above the cursor.
    EXPECT_EQ(r.left, cursor.x - 50);
    EXPECT_EQ(r.top, cursor.y - 40);
    // Both offsets point far outside, so the window is held 10 pixels inside the left and bottom
    // edges of the work area.
    gwwnd_move_to_cursor(popup, -10000, 10000);
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, area.left + 10);
    EXPECT_EQ(r.top, area.bottom - 80 - 10);

    // Centred at a point in the corner, the window stays whole on the screen.
    gwwnd_center_at(popup, POINT{area.right - 1, area.bottom - 1});
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.right, area.right - 10);
    EXPECT_EQ(r.bottom, area.bottom - 10);
    // Away from the edges no correction applies: 400 - 50 = 350 and 300 - 40 = 260.
    gwwnd_center_at(popup, POINT{400, 300});
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 350);
    EXPECT_EQ(r.top, 260);
    DestroyWindow(popup);
}

// Starts at -1 so that the 0 expected later must have come from the dialog's start.
LPARAM initParameter = -1;

INT_PTR CALLBACK resourceDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        initParameter = lp;
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        // The results 42 and 43 differ from the button ids, so the test can tell that gwdlg_modal
        // returns the value given to EndDialog.
        EndDialog(dialog, LOWORD(wp) == IDOK ? 42 : 43);
        return TRUE;
    }
    return FALSE;
}

TEST_F(GwDlg, ModalDialogsComeFromTheModuleResources)
{
    // The harness answers the dialogs in the order listed: OK ends the first with 42, Cancel the
    // second with 43.
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    EXPECT_EQ(gwdlg_modal(dlg, 101, resourceDialogProc), 42);
    EXPECT_EQ(initParameter, 0);
    EXPECT_EQ(gwdlg_modalw(dlg, 101, resourceDialogProc), 43);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].caption, L"Resource dialog");
    EXPECT_EQ(harness.seen()[0].text, L"From the module");
    EXPECT_EQ(harness.seen()[0].buttonTexts, (std::vector<std::wstring>{L"OK", L"Cancel"}));
    EXPECT_EQ(harness.seen()[1].owner, dlg);
    EXPECT_EQ(gwdlg_modal(dlg, 999, resourceDialogProc), -1) << "no such resource";
}

TEST_F(GwDlg, MenuItemsAreEnabledThroughTheWindow)
{
    // The instance was set by gwinit in SetUp, and the menu resource is loaded from that module.
    HMENU menu = LoadMenuW(gwst.instance, MAKEINTRESOURCEW(102));
    ASSERT_NE(menu, nullptr);
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, menu, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    gwmenu_enable(wnd, 201, MF_BYCOMMAND | MF_GRAYED);
    // The state is read from the menu handle itself, which shows that the helper reached the menu
    // through its window.
    EXPECT_TRUE(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_GRAYED);
    gwmenu_enable(wnd, 201, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_FALSE(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_GRAYED);
    gwmenu_enable(dlg, 201, MF_GRAYED); // a window without a menu: nothing happens
    // The window owns the menu it was created with, so destroying it frees the menu as well.
    DestroyWindow(wnd);
}

TEST_F(GwDlg, WaitLetsTheTimePass)
{
    const DWORD start = GetTickCount();
    gwwait(30);
    // The unsigned subtraction gives the right span even if the tick counter wraps round to 0 in
    // between.
    EXPECT_GE(GetTickCount() - start, 30u);
}

} // namespace
