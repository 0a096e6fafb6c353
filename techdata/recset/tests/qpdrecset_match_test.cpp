// Record ids against full search codes, and their precedence.
#include <gtest/gtest.h>

#include <string.h>

#include "recset/qpdrecset.h"

namespace {

constexpr const char* kWild = "*";
constexpr const char* kSeparators = "-+/x(),";

qpdrecitemtype item(const char* id, bool matched = true)
{
    qpdrecitemtype it{};
    strcpy(it.id, id);
    it.matched = matched;
    return it;
}

} // namespace

TEST(RecordIdMatch, WildcardsStandForOneCodePart)
{
    struct Case {
        const char* id;
        const char* code;
        bool exact;
        bool matches;
    } cases[] = {
        {"NEJ-*-*", "NEJ-1200-A", false, true},
        {"NEJ-*-A", "NEJ-1200-A", false, true},
        {"NEJ-1200-*", "NEJ-1200-A", false, true},
        {"NEJ-1200-A", "NEJ-1200-A", false, true},
        {"NEJ-1200-B", "NEJ-1200-A", false, false},
        {"NEJ-*", "NEJ-1200-A", false, true},  // an id may match a leading part
        {"NEJ-*", "NEJ-1200-A", true, false},  // not in exact mode
        {"NEJ-*-*", "NEJ-1200-A", true, true},
        {"NEJ-*-*-*", "NEJ-1200-A", true, true}, // a separator also matches the end
        {"NEJ-*-*X", "NEJ-1200-A", true, false},
        {"NEJ-1200-AB", "NEJ-1200-A", false, false},
        {"NEJ-*", "NEJ", false, true},
        {"*", "NEJ-1", false, true},
        {"*", "NEJ-1", true, false},
        {"ZOK-*+2+A", "ZOK-600-1200+2+A", false, false}, // * stops at the next separator
        {"ZOK-*-*+2+A", "ZOK-600-1200+2+A", true, true},
        {"MUQ/S-*", "MUQ/S-600-1200+2+A", false, true},
        {"", "NEJ", false, false},
        {"NEJ", "", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qpdrecset_id_matches(c.id, c.code, kWild, kSeparators, c.exact), c.matches)
            << c.id << " against " << c.code << (c.exact ? " (exact)" : "");
}

TEST(RecordIdPrecedence, PairsAgainstACode)
{
    struct Case {
        qpdrecitemtype a, b;
        int sign; // -1 a first, 1 b first, 0 equal
    } cases[] = {
        {item("NEJ-1200-A"), item("NEJ-1200-*"), -1}, // equal to the code
        {item("NEJ-1200-*"), item("NEJ-1200-A"), 1},
        {item("NEJ-1200-*"), item("NEJ-*-A"), -1},    // wildcard further right
        {item("NEJ-*-A"), item("NEJ-*-*"), -1},       // fewer wildcards
        {item("NEJ-*-*"), item("NEJ-*-A"), 1},
        {item("NEJ-*"), item("NEJ-*-A"), 0},          // a tie
        {item("NEJ-*-A"), item("NEJ-*-A"), 0},
        {item("NEJ-*-A", false), item("NEJ-*-*"), 1}, // unmatched last
        {item("NEJ-*-*"), item("NEJ-*-A", false), -1},
        {item("NEJ-*1-A"), item("NEJ-1*-A"), 1},      // same depth: the literal first
    };
    for (const Case& c : cases) {
        const int r = qpdrecset_compare(c.a, c.b, "NEJ-1200-A", kWild, kSeparators);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.id << " against " << c.b.id;
    }
}
