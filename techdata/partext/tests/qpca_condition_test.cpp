// Conditions on a product's parameters.
#include <gtest/gtest.h>

#include "partext/qpca_condition.h"

TEST(ParameterCondition, EachParameterIsTestedAlone)
{
    struct Case {
        const char* condition;
        const char* partext;
        int16_t prefix;
        int16_t result;
    } cases[] = {
        {"", "TY=A", 0, 1},
        {"", "", 1, 1},
        {"TY=A", "TY=A|PM=2", 0, 1},
        {"TY=A", "TY=A|PM=2", 1, 0},     // the parameter is then named QTY
        {"QTY=A", "TY=A|PM=2", 1, 1},
        {"TY=B", "TY=A|PM=2", 0, 0},
        {"TY = A", "PM=2|TY = A", 0, 1}, // blanks are removed
        {"TY=\"A\"", "TY=A", 0, 1},      // quotes given are kept
        {"L>1000", "TY=A|L=1200", 0, 1},
        {"L>1000", "TY=A|L=800", 0, 0},
        {"L>=1200", "L=1200", 0, 1},
        {"L=1200", "L=1200", 0, 1},
        {"L=1200", "L=1300", 0, 0},
        {"L>1000&PM=2", "L=1200|PM=2", 0, 0}, // two parameters are never seen together
        {"PM=2", "L=1200|PM=2", 0, 1},
        {"TY=A", "", 0, 0},
        {"TY=A", "TY|=A|TY=", 0, 0},     // items without a name or a value are skipped
        {"TY=A", "X=1||TY=A", 0, 1},     // an empty item is skipped, not the end
        {"((L)>1", "L=1200", 0, 0},      // a formula that does not evaluate is false
        {"L>12345678", "L=123456789", 0, 0}, // values are read to 7 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(qpca_check_par_condition(c.condition, c.partext, c.prefix), c.result)
            << "'" << c.condition << "' over '" << c.partext << "' prefix " << c.prefix;
}
