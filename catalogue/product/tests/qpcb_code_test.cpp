// The product code grammar: separators, product IDs and changing the
// product ID of a code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "product/qpcb_code.h"

namespace {

// Checks the product code functions, comparing the return code and, where there is one, the text
// left in the buffer. Separators are tried over all 256 byte values, while product IDs and changed
// codes run through tables that include empty, separator-first and overlong codes.
TEST(QpcbCode, SeparatorsAreControlsBlankAndSevenMarks)
{
    const std::string marks = "()+,-/_";
    for (int b = 0; b < 256; ++b) {
        const bool expected = b <= 32 || marks.find(static_cast<char>(b)) != std::string::npos;
        EXPECT_EQ(qpcb_is_productcode_separator(b), expected ? 1 : 0) << b;
        // Where char is signed, bytes from 128 up arrive negative, for example 228 as -28, and
        // must get the same answer.
        EXPECT_EQ(qpcb_is_productcode_separator(static_cast<char>(b)), expected ? 1 : 0) << "signed " << b;
    }
}

TEST(QpcbCode, ProductIdIsTheRunBeforeTheFirstSeparator)
{
    // The last two codes sit on the limit: 20 characters and the zero fill the 21 bytes, 21
    // characters are refused.
    const struct {
        const char* code;
        int rc;
        const char* id;
    } cases[] = {
        {"MIJ/S-100-300(R4)", 0, "MIJ"},
        {"WIZ/Q-200", 0, "WIZ"},
        {"NUK-125-300(R4)", 0, "NUK"},
        {"ZEV-125", 0, "ZEV"},
        {"JEN_1", 0, "JEN"},
        {"AC1", 0, "AC1"},
        {"M*X.2\xe4", 0, "M*X.2\xe4"},
        {"QUM 200", 0, "QUM"},
        {"-100", -1, ""},
        {"(R4)", -1, ""},
        {"", -1, ""},
        {"ABCDEFGHIJKLMNOPQRST-1", 0, "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRSTU-1", -1, ""},
    };
    for (const auto& c : cases) {
        // Prefilled, so an empty result shows that the function cleared the buffer.
        char out[21] = "junk";
        EXPECT_EQ(qpcb_fullcode_to_productId(c.code, out), c.rc) << c.code;
        EXPECT_STREQ(out, c.id) << c.code;
    }
}

TEST(QpcbCode, ChangingTheProductIdKeepsTheRest)
{
    // The last code fits exactly: 16 characters of ID and the 14 of "/S-100-300(R4)" make 30,
    // where a 20-character ID would make 34.
    const struct {
        const char* id;
        const char* code;
        int rc;
        const char* after;
    } cases[] = {
        {"X", "MIJ/S-100", 0, "X/S-100"},
        {"NUKE", "NUK-125-300(R4)", 0, "NUKE-125-300(R4)"},
        {"X", "MIJ", -1, "MIJ"},
        {"X", "-100", -1, "-100"},
        {"X", "-100-200", 0, "X-200"},
        {"", "MIJ/S-100", -1, "MIJ/S-100"},
        {"X", "", -1, ""},
        // Thirty characters fit; one more would be cut into another code.
        {"ABCDEFGHIJKLMNOPQRST", "MIJ/S-100-300(R4)", -1, "MIJ/S-100-300(R4)"},
        {"ABCDEFGHIJKLMNOP", "MIJ/S-100-300(R4)", 0, "ABCDEFGHIJKLMNOP/S-100-300(R4)"},
    };
    for (const auto& c : cases) {
        char code[QPC_CODE_SIZE] = {};
        std::strcpy(code, c.code);
        EXPECT_EQ(qpcp_change_code(c.id, code), c.rc) << c.id << " on " << c.code;
        EXPECT_STREQ(code, c.after) << c.id << " on " << c.code;
    }
}

} // namespace
