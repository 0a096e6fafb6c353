// Safe leaf names from names a server sent: what stays, what goes, what is refused.
#include "base/qinet_leafname.h"

#include <gtest/gtest.h>

#include <string>

// Runs qinet_safe_leaf_name over tables of names and compares result code and text. The function
// gets a name, an output buffer and its size in characters. It returns 0 with the leaf, -1 when
// nothing usable is left and -2 when the leaf does not fit. The refusals checked with a buffer
// also leave it empty.
TEST(QinetSafeLeafName, KeepsOnlyALeafThatStaysInItsFolder)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* leaf;
    };
    // Everything up to the last slash or backslash goes; a colon left in the leaf becomes an
    // underscore, so "C:data.bin" gives "C_data.bin". Device names match in either case and with
    // an extension, while COM10 and console.txt are ordinary names.
    const Case cases[] = {
        {L"model.qmd", L"model.qmd"},
        {L"../../windows/system.ini", L"system.ini"},
        {L"..\\..\\evil.dll", L"evil.dll"},
        {L"C:\\tav\\data.bin", L"data.bin"},
        {L"C:data.bin", L"C_data.bin"},
        {L"\\\\server\\share\\x.png", L"x.png"},
        {L"name.txt:stream", L"name.txt_stream"},
        {L"a<b>c\"d|e?f*g", L"a_b_c_d_e_f_g"},
        {L"line\nbreak\t.txt", L"line_break_.txt"},
        {L"trailing. . ", L"trailing"},
        {L"..hidden", L"..hidden"},
        {L"CON", L"_CON"},
        {L"nul.txt", L"_nul.txt"},
        {L"Com1.log", L"_Com1.log"},
        {L"LPT9", L"_LPT9"},
        {L"CONOUT$", L"_CONOUT$"},
        {L"COM10", L"COM10"},
        {L"console.txt", L"console.txt"},
        {L"k\u00e4yr\u00e4.png", L"k\u00e4yr\u00e4.png"},
    };
    for (const auto& c : cases) {
        wchar_t out[300];
        EXPECT_EQ(qinet_safe_leaf_name(c.name, out, 300), 0) << c.name;
        EXPECT_STREQ(out, c.leaf) << c.name;
    }
}

TEST(QinetSafeLeafName, RefusesWhatLeavesNoName)
{
    // Trailing dots and spaces are dropped, so the leaf ". ." of the last name shrinks to nothing.
    const wchar_t* const names[] = {L"", L".", L"..", L"dir/", L"a/..", L"  ", L"dir\\. ."};
    for (const wchar_t* name : names) {
        wchar_t out[16] = L"untouched";
        EXPECT_EQ(qinet_safe_leaf_name(name, out, 16), -1) << name;
        EXPECT_STREQ(out, L"") << name;
    }
    wchar_t out[16];
    EXPECT_EQ(qinet_safe_leaf_name(nullptr, out, 16), -1);
}

TEST(QinetSafeLeafName, RefusesNamesThatDoNotFit)
{
    wchar_t out[300];
    // Eight characters and the terminator need nine places.
    EXPECT_EQ(qinet_safe_leaf_name(L"abcd.txt", out, 8), -2) << "the terminator needs room too";
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(qinet_safe_leaf_name(L"abcd.txt", out, 9), 0);
    std::wstring longName(256, L'x');
    EXPECT_EQ(qinet_safe_leaf_name(longName.c_str(), out, 300), -2) << "longer than a file name may be";
    // Skipping one character leaves 255, the longest leaf accepted however large the buffer is.
    EXPECT_EQ(qinet_safe_leaf_name(longName.c_str() + 1, out, 300), 0);
    EXPECT_EQ(qinet_safe_leaf_name(L"a", nullptr, 0), -2);
}
