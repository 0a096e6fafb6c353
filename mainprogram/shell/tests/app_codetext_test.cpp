// Code texts, reference lines, the colour parameter and the text
// replacement, with results that do not fit their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_codetext.h"
#include "app_util.h"

namespace {

// Zeroes the whole block first, so fields not set here are 0. The strings are copied without a
// length check and must fit their fields with the terminator.
ord_codeblocktype block(int16_t kind, const char* code, const char* a, const char* b, const char* c)
{
    ord_codeblocktype k = {};
    k.kind = kind;
    strcpy(k.code, code);
    strcpy(k.subcode[0], a);
    strcpy(k.subcode[1], b);
    strcpy(k.subcode[2], c);
    return k;
}

} // namespace

// Kind 0 separates the parts by commas, kinds 1 and 3 append them directly. Empty parts vanish
// together with their comma, and blank adds a space after the first comma only: with "" "B" "C"
// the text is "TLA-100, B,C". Without any comma, blank has no effect.
TEST(AppCodeTextTest, CodeTextTable)
{
    struct Case {
        ord_codeblocktype k;
        int brackets, blank;
        const char* expected;
    } cases[] = {
        {block(0, "TLA-100", "A", "B", "C"), 0, 0, "TLA-100,A,B,C"},
        {block(0, "TLA-100", "A", "B", "C"), 1, 1, "[TLA-100, A,B,C]"},
        {block(0, "TLA-100", "", "B", "C"), 0, 1, "TLA-100, B,C"},
        {block(0, "TLA-100", "", "", ""), 1, 1, "[TLA-100]"},
        {block(3, "TLA-100", "A", "", "C"), 1, 1, "[TLA-100AC]"},
        {block(1, "X", "-1", "-2", "-3"), 0, 1, "X-1-2-3"},
    };
    for (const Case& c : cases) {
        char out[200] = "?";
        ASSERT_EQ(ord_code_text(&c.k, out, sizeof out, c.brackets, c.blank), 0);
        EXPECT_STREQ(out, c.expected);
        wchar_t wide[200];
        ASSERT_EQ(ord_code_text_w(&c.k, wide, sizeof wide, c.brackets, c.blank), 0);
        // The expected texts are plain ASCII, so widening them char by char gives the right wide
        // string.
        EXPECT_EQ(std::wstring(wide), std::wstring(c.expected, c.expected + strlen(c.expected)));
    }
}

TEST(AppCodeTextTest, FullLengthPartsAndShortBuffersAreRefused)
{
    ord_codeblocktype k = block(0, "TLA", "A", "", "");
    // A code part filling its whole field without a terminator is read within it.
    memset(k.code, 'Q', sizeof k.code);
    char out[200];
    ASSERT_EQ(ord_code_text(&k, out, sizeof out, 0, 0), 0);
    EXPECT_EQ(std::string(out), std::string(31, 'Q') + ",A");
    // The text is 31 + 2 = 33 characters and needs 34 bytes with its terminator: 33 and 32 are
    // refused, 34 just fits. A refusal leaves an empty string, not a cut one.
    char small[33];
    EXPECT_EQ(ord_code_text(&k, small, sizeof small, 0, 0), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(ord_code_text(&k, small, sizeof small - 1, 0, 0), -1);
    char exact[34];
    EXPECT_EQ(ord_code_text(&k, exact, sizeof exact, 0, 0), 0);
    wchar_t wide[10];
    EXPECT_EQ(ord_code_text_w(&k, wide, sizeof wide, 0, 0), -1);
    EXPECT_EQ(wide[0], L'\0');
}

TEST(AppCodeTextTest, RowReferenceText)
{
    char out[100];
    ord_codeblocktype k = block(0, "TLA-100", "A", "B", "C");
    // Both indices count from 0 but are shown from 1, so 0 and 2 become "P1.3".
    ASSERT_EQ(ord_row_ref_text(&k, 0, 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "\nP1.3 TLA-100, A,B,C");
    k = block(0, "TLA-100", "", "B", "");
    ASSERT_EQ(ord_row_ref_text(&k, 4, 0, out, sizeof out), 0);
    EXPECT_STREQ(out, "\nP5.1 TLA-100,B");
    // "\nP5.1 TLA-100,B" has 15 characters and needs 16 bytes, so 8 are too few.
    EXPECT_EQ(ord_row_ref_text(&k, 4, 0, out, 8), -1);
}

// The conversion must run only once on a code: 2 becomes 3, and a second run would turn that into
// 5. 0, 6 and -1 stay as they are.
TEST(AppCodeTextTest, OldCodeNumbering)
{
    const int16_t in[] = {0, 1, 2, 3, 4, 5, 6, -1};
    const int16_t out[] = {0, 1, 3, 5, 7, 8, 6, -1};
    for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i)
        EXPECT_EQ(ord_convert_old_code(in[i]), out[i]) << in[i];
}

TEST(AppCodeTextTest, ColourParameter)
{
    char text[40] = "LE=1200/CO=X/AC=1";
    // An empty colour counts as nothing to replace and leaves the "CO=X" in place for the next
    // call.
    EXPECT_EQ(ord_set_colour_param(text, sizeof text, ""), 1);
    EXPECT_STREQ(text, "LE=1200/CO=X/AC=1");
    EXPECT_EQ(ord_set_colour_param(text, sizeof text, "RAL9010"), 0);
    EXPECT_STREQ(text, "LE=1200/CO=RAL9010/AC=1");
    // No "CO=X" any more: unchanged.
    EXPECT_EQ(ord_set_colour_param(text, sizeof text, "RAL9005"), 1);
    EXPECT_STREQ(text, "LE=1200/CO=RAL9010/AC=1");
    char tight[20] = "LE=1200/CO=X/AC=1";
    // Putting 7 characters in place of the X makes the 17 characters 23, which with the terminator
    // exceed the 20 bytes; the text must then stay whole.
    EXPECT_EQ(ord_set_colour_param(tight, sizeof tight, "RAL9010"), -1);
    EXPECT_STREQ(tight, "LE=1200/CO=X/AC=1");
    char big[200] = "CO=X";
    // The buffer of 200 would hold either text, so a separate limit shows here: "CO=" with 96
    // characters and the terminator makes 100 bytes and passes, 97 makes 101 and is refused.
    EXPECT_EQ(ord_set_colour_param(big, sizeof big, std::string(97, 'W').c_str()), -1);
    EXPECT_EQ(ord_set_colour_param(big, sizeof big, std::string(96, 'W').c_str()), 0);
}

TEST(AppCodeTextTest, ColourTextGoesToTheDialogControl)
{
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // The menu argument of a child window is its control number, by which the calls below find it.
    HWND child = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 100, 20, parent, reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    app_set_item_colour_text(parent, 77, "A/CO=X", "RAL1");
    char out[50];
    GetWindowTextA(child, out, sizeof out);
    EXPECT_STREQ(out, "A/CO=RAL1");
    app_destroy_item(parent, 77);
    EXPECT_EQ(GetDlgItem(parent, 77), nullptr);
    // The control is already gone; a second call must do no harm.
    app_destroy_item(parent, 77);
    DestroyWindow(parent);
}

// Only the first occurrence is replaced, and an empty pattern matches nothing. The size handed
// over, not the array's 50 bytes, sets the limit: "abXY" needs exactly 5 bytes and fits, "abXYZ"
// needs 6 and leaves the text unchanged.
TEST(AppCodeTextTest, StringReplace)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        int size;
        int result;
        const char* expected;
    } cases[] = {
        {"abcabc", "b", "XYZ", 50, 0, "aXYZcabc"},
        {"abcabc", "bc", "", 50, 0, "aabc"},
        {"abc", "", "X", 50, 1, "abc"},
        {"abc", "q", "X", 50, 1, "abc"},
        {"abc", "c", "XY", 5, 0, "abXY"},
        {"abc", "c", "XYZ", 5, -1, "abc"},
    };
    for (const Case& c : cases) {
        char text[50];
        strcpy(text, c.text);
        EXPECT_EQ(app_str_replace(text, c.size, c.pattern, c.replacement), c.result) << c.text << " " << c.pattern;
        EXPECT_STREQ(text, c.expected);
    }
}
