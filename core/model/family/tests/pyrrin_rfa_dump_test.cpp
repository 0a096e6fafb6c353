// The text dump of a family description, byte for byte against golden files, and its number rule.
// After a reviewed change of the listing, TAV_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <string>

#include "geometry/tests_common/gm_test_dump.h"
#include "model/family/pyrrin_rfa.h"
#include "model/family/tests/rfa_test_family.h"

namespace pyrrin_rfa_dump_test_detail {

// Ends in a slash because compareWithGolden appends the bare file name to it directly.
const wchar_t kGoldenFolder[] = L"core/model/family/tests/golden/";

// Passes on the comparison's text, which the tests expect to be empty for a match, so a failing
// EXPECT_EQ prints whatever the comparison reported.
std::string compareWithGolden(const CPyrrinRfa& f, const wchar_t* name)
{
    return compareWithGoldenText(rfatest::dump(f), std::wstring(kGoldenFolder) + name);
}

// The one line of a description with a single entity whose field prints with the decimals asked.
std::string numberLine(double value, int decimals)
{
    CPyrrinRfa f;
    const wchar_t* label = L"";
    switch (decimals) {
    case 0: {
        CQmrProfileCurve c;
        c.addCopyOfPoint(rfatest::point(0, 0, 0, PyrrinRfa::pointArcByRadius, value));
        f.addCopyOfCurve(c);
        label = L"    Radius: ";
        break;
    }
    case 1: {
        CQmrConnectionPoint c;
        c.setPos(CGmPoint(value, 0, 0));
        f.addCopyOfConnectionPt(c);
        label = L"  Location: ";
        break;
    }
    case 2: {
        CQmrDsgPlane p;
        p.setOffsetValue(value);
        f.addCopyOfDsgPlane(p);
        label = L"  OffsetValue (X): ";
        break;
    }
    default: {
        CQmrConnectionPoint c;
        c.setDirection(CGmVector(value, 0, 0));
        f.addCopyOfConnectionPt(c);
        label = L"  Direction: ";
        break;
    }
    }
    CWszArray lines;
    f.sprintTo(lines);
    const std::wstring prefix = label;
    for (int i = 0; i < lines.length(); ++i) {
        const std::wstring line = lines.wszAt(i);
        // The prefix includes the leading spaces, so a change of indentation in the listing also
        // ends in "(no line)".
        if (line.compare(0, prefix.size(), prefix) == 0) {
            std::string number;
            // Narrowing each character loses nothing here, since printed numbers consist of
            // digits, a sign and a point.
            for (wchar_t c : line.substr(prefix.size()))
                number += static_cast<char>(c);
            // Points print three numbers; the first is the one under test.
            return number.substr(0, number.find(','));
        }
    }
    return "(no line)";
}

} // namespace pyrrin_rfa_dump_test_detail

TEST(PyrrinRfaDump, EmptyDescriptionGivesThreeLines)
{
    CPyrrinRfa f;
    // The family is filled first so that reset() has a name and entities of many kinds to clear.
    // On a fresh object the three lines would prove nothing about reset().
    rfatest::buildFullFamily(f);
    f.reset();
    CWszArray lines;
    f.sprintTo(lines);
    ASSERT_EQ(3, lines.length());
    EXPECT_STREQ(L"MODEL NAME: ", lines.wszAt(0));
    EXPECT_STREQ(L"  Detail mode:  CAT", lines.wszAt(1));
    EXPECT_STREQ(L"", lines.wszAt(2));
    EXPECT_EQ("", pyrrin_rfa_dump_test_detail::compareWithGolden(f, L"rfa_empty.txt"));
}

TEST(PyrrinRfaDump, EveryEntityVariantMatchesTheGoldenListing)
{
    CPyrrinRfa f;
    rfatest::buildFullFamily(f);
    EXPECT_EQ("", pyrrin_rfa_dump_test_detail::compareWithGolden(f, L"rfa_full.txt"));
}

TEST(PyrrinRfaDump, SubmodelIdLineOnlyAboveZero)
{
    CPyrrinRfa f;
    // The id adds one line between the name and the detail mode, which makes four lines where the
    // empty description has three.
    f.setSubmodelId(3);
    f.setModelName(L"Part");
    CWszArray lines;
    f.sprintTo(lines);
    ASSERT_EQ(4, lines.length());
    EXPECT_STREQ(L"MODEL NAME: Part", lines.wszAt(0));
    EXPECT_STREQ(L"  Sub model id: 3", lines.wszAt(1));
    EXPECT_STREQ(L"  Detail mode:  CAT", lines.wszAt(2));
}

TEST(PyrrinRfaDump, NumbersDropTrailingZerosAndTheSignOfZero)
{
    // Rounding comes first, then the clean-up: 1234.5678 with 2 decimals gives 1234.57, and -0.04
    // with 1 decimal rounds to a negative zero that prints as 0. Zeros before the decimal point
    // are kept, so 250 and 100 stay whole. The value 0.00005 sits on the rounding edge at 4
    // decimals and is expected to go up to 0.0001.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 4, "1.5"},      {2.0, 4, "2"},        {-0.00001, 4, "0"},   {100, 1, "100"},
        {-2.5, 2, "-2.5"},    {0.0, 2, "0"},        {12.0, 0, "12"},      {-0.4, 0, "0"},
        {1234.5678, 2, "1234.57"}, {10.1, 1, "10.1"}, {-0.04, 1, "0"},    {0.00005, 4, "0.0001"},
        {250, 0, "250"},      {-1e-9, 2, "0"},     {0.25, 4, "0.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, pyrrin_rfa_dump_test_detail::numberLine(c.value, c.decimals))
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(PyrrinRfaDump, AppendsAfterTheLinesAlreadyThere)
{
    CPyrrinRfa f;
    rfatest::buildFullFamily(f);
    // A listing into an empty array serves as the reference, so this test needs no golden file and
    // follows changes of the format.
    CWszArray alone;
    f.sprintTo(alone);
    CWszArray lines;
    lines.append(L"before 1");
    lines.append(L"before 2");
    f.sprintTo(lines);
    ASSERT_EQ(alone.length() + 2, lines.length());
    EXPECT_STREQ(L"before 1", lines.wszAt(0));
    EXPECT_STREQ(L"before 2", lines.wszAt(1));
    // Line i of the reference must appear at i + 2, behind the two lines put there beforehand.
    for (int i = 0; i < alone.length(); ++i)
        EXPECT_STREQ(alone.wszAt(i), lines.wszAt(i + 2)) << i;
}
