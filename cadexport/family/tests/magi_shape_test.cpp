/*
 * Checks the shape rules for dampers, grilles and plenums with tables of number lists. A damper or
 * grille case copies its input into a working buffer, lets the rule edit the numbers and their
 * count in place, then compares the verdict and the remaining numbers. A plenum case passes two
 * constant lists and writes to a separate buffer, whose returned length is part of the check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "family/magi_shape.h"

namespace {

enum Rule { DAMPER, GRILLE };

struct ShapeCase {
    Rule rule;
    const char* code;
    std::vector<int16_t> shape;
    bool ok;
    std::vector<int16_t> expected;  // the shape after the rule (unchanged when it fails)
};

struct PlenumCase {
    std::vector<int16_t> plenum;
    std::vector<int16_t> member;
    std::vector<int16_t> expected;  // empty: no shape
};

} // namespace

TEST(MagiShape, DamperAndGrilleRulesTakeTheirSizesFromTheCode)
{
    // On 141 and 151 the code's sizes replace all that follows the second number, while 140 and
    // 150 stay as they are. On 109 the sizes are added to what is there: 10 + 400 = 410 and 20 +
    // 200 = 220. A last number of 0 becomes 5, but 8 is kept.
    const ShapeCase cases[] = {
        {DAMPER, "X-600-300", {141, 7}, true, {141, 7, 600, 300}},
        {DAMPER, "X-600-300", {151, 7, 1, 1, 1}, true, {151, 7, 600, 300}},
        {DAMPER, "X-600-300", {140, 7, 1}, true, {140, 7, 1}},
        {DAMPER, "X-600-300", {150, 7}, true, {150, 7}},
        {DAMPER, "X-600", {141, 7}, false, {141, 7}},
        {DAMPER, "X-600-3a0", {141, 7}, false, {141, 7}},
        {DAMPER, "X--300", {141, 7}, false, {141, 7}},
        {DAMPER, "X-600-300", {141}, false, {141}},
        {DAMPER, "X-600-300", {142, 7}, false, {142, 7}},
        {GRILLE, "G-400-200", {109, 10, 20, 0}, true, {109, 410, 220, 5}},
        {GRILLE, "G-400-200", {109, 10, 20, 8}, true, {109, 410, 220, 8}},
        {GRILLE, "G-400-200", {109}, true, {109, 400, 200, 5}},
        {GRILLE, "G-400-200", {110, 10, 20, 0}, false, {110, 10, 20, 0}},
        {GRILLE, "G-400", {109, 10, 20, 0}, false, {109, 10, 20, 0}},
    };
    for (const ShapeCase& c : cases) {
        // The buffer is larger than the input because a rule may append: {141, 7} grows from two
        // numbers to four.
        int16_t shape[22] = {};
        std::copy(c.shape.begin(), c.shape.end(), shape);
        int16_t count = static_cast<int16_t>(c.shape.size());
        const bool ok =
            c.rule == DAMPER ? magi_damper_shape(c.code, shape, &count) : magi_grille_shape(c.code, shape, &count);
        EXPECT_EQ(ok, c.ok) << c.code << " " << c.shape[0];
        EXPECT_EQ(std::vector<int16_t>(shape, shape + count), c.expected) << c.code << " " << c.shape[0];
    }
}

TEST(MagiShape, PlenumShapeByThePlenumsAndTheMembersType)
{
    // Both differ from the numbers in the tables, so a filled-in place shows which argument it
    // came from.
    const int16_t duct1 = 125, chosen = 160;
    const PlenumCase cases[] = {
        // 116 on 101: fifth from the member when not above 0, sixth, ninth the member's fifth; eighth 20.
        {{116, 1, 2, 3, 0, 6, 7}, {101, 11, 12, 13, 14}, {116, 1, 2, 3, 11, 12, 7, 20, 14}},
        {{116, 1, 2, 3, 9, 6, 7, 30}, {101, 11, 12, 13, 14}, {116, 1, 2, 3, 9, 12, 7, 30, 14}},
        // 116 on 112: the ninth is the member's fourth.
        {{116, 1, 2, 3, 0, 6, 7, -1}, {112, 11, 12, 13}, {116, 1, 2, 3, 11, 12, 7, 20, 13}},
        // 116 on 103 becomes 117.
        {{116, 1, 2, 3, 4, 5, 6}, {103, 11, 12, 13, 14, 15}, {117, 1, 2, 3, 11, 13, 6, 14, 15}},
        {{116, 1, 2, 3, 4, 5}, {101, 11, 12, 13, 14}, {}},
        {{116, 1, 2, 3, 4, 5, 6}, {109, 11, 12, 13}, {}},
        // 107 on 109: ducts and 20 fill what is missing, the member's sizes follow.
        {{107, 1, 2, 3, 4, 5}, {109, 11, 12, 13}, {107, 1, 2, 3, 4, 5, 125, 160, 20, 11, 12, 13}},
        {{107, 1, 2, 3, 4, 5, 7, 8, 9}, {109, 11}, {107, 1, 2, 3, 4, 5, 7, 8, 9, 7, 8, 5}},
        {{107, 1, 2, 3, 4}, {109, 11, 12, 13}, {}},
        {{107, 1, 2, 3, 4, 5}, {101, 11, 12, 13}, {}},
        {{108, 1, 2, 3, 4, 5, 6, 7}, {101, 11, 12, 13}, {}},
        {{116, 1, 2, 3, 4, 5, 6}, {}, {}},
    };
    for (const PlenumCase& c : cases) {
        int16_t out[22] = {};
        const int n = magi_plenum_shape(c.plenum.data(), static_cast<int>(c.plenum.size()), c.member.data(),
                                        static_cast<int>(c.member.size()), duct1, chosen, out);
        // A length of 0 gives an empty list, which matches the rows without a shape.
        EXPECT_EQ(std::vector<int16_t>(out, out + n), c.expected)
            << c.plenum[0] << " on " << (c.member.empty() ? 0 : c.member[0]);
    }
}
