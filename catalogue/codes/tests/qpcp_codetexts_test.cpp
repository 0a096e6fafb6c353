// One comma-joined code text and the four code texts of at most 30
// characters: splitting, joining, and refusing what does not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "codes/qpcp_codetexts.h"
#include "product/qpcb_code.h"

namespace {

// The comparison and the stream operator let EXPECT_EQ check all four texts at once and print them
// when they differ.
struct Four {
    std::string base, ext1, ext2, accessory;
    bool operator==(const Four& o) const
    {
        return base == o.base && ext1 == o.ext1 && ext2 == o.ext2 && accessory == o.accessory;
    }
};

// The brackets keep empty texts visible in a failure message. The operator stands in the same
// namespace as Four so that gtest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Four& f)
{
    return os << '[' << f.base << "][" << f.ext1 << "][" << f.ext2 << "][" << f.accessory << ']';
}

// The buffers are filled with 'x' first, so an empty result proves that the parser wrote the
// terminator itself. The texts are read back whatever the return code, which lets the cases check
// that a refusal empties all four.
int split(const std::string& text, Four& out)
{
    char texts[4][QPC_CODE_SIZE];
    std::memset(texts, 'x', sizeof texts);
    const int rc = qpcp_parse_1to4(text.c_str(), texts[0], texts[1], texts[2], texts[3]);
    out = {texts[0], texts[1], texts[2], texts[3]};
    return rc;
}

TEST(CodeTexts, OneTextToFour)
{
    const std::string nine = "AA=BBBBBB";  // nine characters: three fit 30 with their commas
    // Fields fill ext1 until the next one would not fit, then ext2, then the fourth text. Three
    // nines take 9+1+9+1+9 = 29 characters, a fourth would need 39, so seven nines split 3, 3 and
    // 1. From the first AC field on, everything goes to the fourth text, as V2 does after ac=V1.
    // Of the refused cases, "TC=" with 28 letters has 31 characters, and 23 + 9 makes 32 for the
    // accessory text.
    const struct {
        std::string text;
        int rc;
        Four four;
    } cases[] = {
        {"MIJ/S-100-300(R4)", 0, {"MIJ/S-100-300(R4)", "", "", ""}},
        {"JEN/A-125-2400,TC=C,FD=Y", 0, {"JEN/A-125-2400", "TC=C,FD=Y", "", ""}},
        {"WIZ/Q-200,L=5,AC=AC1", 0, {"WIZ/Q-200", "L=5", "", "AC=AC1"}},
        {"WIZ/Q-200,ac=V1,V2", 0, {"WIZ/Q-200", "", "", "ac=V1,V2"}},
        {"X," + nine + "," + nine + "," + nine + "," + nine, 0, {"X", nine + "," + nine + "," + nine, nine, ""}},
        {"X," + nine + "," + nine + "," + nine + "," + nine + "," + nine + "," + nine + "," + nine, 0,
         {"X", nine + "," + nine + "," + nine, nine + "," + nine + "," + nine, nine}},
        {"X,TC=C,,FD=Y", 0, {"X", "TC=C,FD=Y", "", ""}},
        {"", 0, {"", "", "", ""}},
        {"X,AC=" + std::string(26, 'A'), 0, {"X", "", "", "AC=" + std::string(26, 'A')}},
        // A field longer than 30 characters.
        {"X,TC=" + std::string(28, 'C'), -1, {"", "", "", ""}},
        // An accessory text that would grow past 30 characters is refused, not cut.
        {"X,AC=" + std::string(20, 'A') + ",V1234567", -1, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        Four four;
        EXPECT_EQ(split(c.text, four), c.rc) << c.text;
        EXPECT_EQ(four, c.four) << c.text;
    }
    // 200 commas make 201 fields. Empty fields are dropped from the result but still count towards
    // the limit, as X and A alone would fit easily.
    std::string many = "X";
    for (int i = 0; i < 200; ++i)
        many += ",";
    many += "A";
    Four four;
    EXPECT_EQ(split(many, four), -1) << "more than 200 fields";
}

TEST(CodeTexts, FourTextsToOne)
{
    char out[64];
    ASSERT_EQ(qpcp_parse_4to1("MIJ/S-100", "", "", "", out, sizeof out), 0);
    EXPECT_STREQ(out, "MIJ/S-100") << "no trailing comma";
    ASSERT_EQ(qpcp_parse_4to1("WIZ/Q-200", "L=5", nullptr, "AC=AC1", out, sizeof out), 0);
    EXPECT_STREQ(out, "WIZ/Q-200,L=5,AC=AC1");
    // The joined text has 9+1+3+1+6 = 20 characters, so 21 bytes are just enough and 20 are
    // refused.
    ASSERT_EQ(qpcp_parse_4to1("WIZ/Q-200", "L=5", "", "AC=AC1", out, 21), 0) << "exactly fits with its zero";
    EXPECT_STREQ(out, "WIZ/Q-200,L=5,AC=AC1");
    EXPECT_EQ(qpcp_parse_4to1("WIZ/Q-200", "L=5", "", "AC=AC1", out, 20), -1);
    EXPECT_STREQ(out, "") << "refused, not cut to a shorter valid code";
    // Nine characters leave no byte for the zero in a buffer of 9; with size 0 there is no room
    // even for the zero.
    EXPECT_EQ(qpcp_parse_4to1("WIZ/Q-200", "", "", "", out, 9), -1);
    EXPECT_EQ(qpcp_parse_4to1("WIZ/Q-200", "", "", "", out, 0), -1);
}

// Joining the four texts gives back the one text (without empty fields),
// for generated codes that split.
TEST(CodeTexts, SplitThenJoinGivesTheTextBack)
{
    // The fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937 random(43);
    auto word = [&](size_t n) {
        std::string w;
        for (size_t i = 0; i < n; ++i)
            w += static_cast<char>('A' + random() % 26);
        return w;
    };
    int split4 = 0;
    for (int round = 0; round < 500; ++round) {
        std::string text = word(1 + random() % 20);
        const int fields = static_cast<int>(random() % 10);
        bool accessory = false;
        for (int i = 0; i < fields; ++i) {
            // Once set, the flag stays set, so AC fields are followed by a mix of further AC
            // fields and ordinary ones, all of which belong to the accessory text.
            accessory = accessory || random() % 8 == 0;
            // No field is empty, since dropped fields would make the joined text differ. A field
            // has at most 11 characters, so a refusal comes from the sum of the fields and not
            // from a single one.
            text += "," + (accessory && random() % 2 ? "AC=" + word(1 + random() % 4) : word(2) + "=" + word(1 + random() % 8));
        }
        Four four;
        if (split(text, four) != 0)
            continue;
        ++split4;
        for (const std::string* t : {&four.base, &four.ext1, &four.ext2, &four.accessory})
            EXPECT_LE(t->size(), 30u) << text;
        // Large enough for the longest code: 20 characters and nine times 12 make 128.
        char joined[256];
        ASSERT_EQ(qpcp_parse_4to1(four.base.c_str(), four.ext1.c_str(), four.ext2.c_str(), four.accessory.c_str(),
                                  joined, sizeof joined),
                  0);
        EXPECT_EQ(joined, text);
    }
    // Refused codes skip the comparison, so without this check the test would also pass if every
    // split failed.
    EXPECT_GT(split4, 250) << "most generated codes split";
}

} // namespace
