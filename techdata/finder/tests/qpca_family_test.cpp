// Family rewrites of the code the finder searches with.
#include <gtest/gtest.h>

#include <string>

#include "finder/finder_internal.h"

// Table-driven checks of how qpca_family_code turns a product code into two texts: the code to
// search with and the name to show. The first test runs class, code, parameter text and direction
// through the rewrite and compares both texts, which often differ. The second test feeds in
// overlong option values, where the search code is refused but the name is merely cut.
TEST(FinderFamilyCode, RewritesByFamily)
{
    struct Case {
        const char* cls;
        const char* code;
        const char* partext;
        // Only the NIQ rows depend on it: 2 appends +E and 1 appends +S.
        int16_t direction;
        const char* adjust;
        // Empty where no family rule applies, as for PTA-1, or for MIW outside class JIZ; adjust
        // is then the unchanged code.
        const char* name;
    } cases[] = {
        {"MEZ", "ZOM-1200-2", "SA=NA|OP=2", 0, "ZOM-1200-2+NA+2", "ZOM-1200-2+NA+2"},
        {"MEZ", "ZOM-1200-2", "HC=LC|OP=2", 0, "ZOM-1200-2+NA+2", "ZOM-1200-2+LC+2"},
        {"MEZ", "ZOM-1200-2", "", 0, "ZOM-1200-2+NA+NA", "ZOM-1200-2"},
        {"MEZ", "WUZ-600", "SA=B", 0, "WUZ-600+B", "WUZ-600+B"},
        {"MEZ", "QIZ-600", "", 0, "QIZ-600+NA", "QIZ-600"},
        {"MEZ", "MEJ-160", "FR=2", 0, "MEJ-160+2", "MEJ-160+2"},
        {"MEZ", "NIQ-160", "FR=A", 2, "NIQ-160+A+E", "NIQ-160+A+E"},
        {"MEZ", "NIQ-160", "", 1, "NIQ-160+S", "NIQ-160+S"},
        {"MEZ", "QEV-400", "MA=S|ML=3", 0, "QEV-400+S+3", "QEV-400+S+3"},
        {"JIZ", "MIW-1500", "H=400|ED=X", 0, "MIW/400-X", "MIW-1500"},
        {"JIZ", "WOQ-1500", "H=400|AC=UV,ED", 0, "WOQ/400-Y", "WOQ-1500"},
        {"JIZ", "MIW-1500", "H=400", 0, "MIW/400-N", "MIW-1500"},
        {"JIZ", "MIW-1500", "H=high", 0, "MIW-1500", "MIW-1500"},
        {"JIZ", "MIW-1500(GE)", "H=400", 0, "MIW-1500(GE)", "MIW-1500(GE)"},
        {"MEZ", "MIW-1500", "H=400", 0, "MIW-1500", ""},
        {"MEZ", "NUZ-1250-2", "", 0, "NUZ-1000-2", "NUZ-1250-2"},
        {"MEZ", "NUZ-1500-2", "", 0, "NUZ-1500-2", "NUZ-1500-2"},
        {"MEZ", "QEM-250-2", "", 0, "QEM-0-2", "QEM-250-2"}, // the whole number is replaced
        {"MEZ", "ZN8-10-2", "", 0, "ZN8-10-2", "ZN8-10-2"},
        {"MEZ", "ZN8-2999", "", 0, "ZN8-2500", "ZN8-2999"},
        {"QUN", "NUZ-1250-2", "UV=B", 0, "NUZ-1000-2+B", "NUZ-1250-2"},
        {"QUN", "NUZ-1250-2", "AC=UV", 0, "NUZ-1000-2+Y", "NUZ-1250-2"},
        {"QUN", "NUZ-1250-2", "", 0, "NUZ-1000-2+N", "NUZ-1250-2"},
        {"MEZ", "QOV-600", "OM=B", 0, "QOV-600", "QOV-600,OM=B"},
        {"MEZ", "MAQ-600", "AT=1|OM=B", 0, "MAQ-600+1+B", "MAQ-600"},
        {"MEZ", "PTA-1", "SA=B", 0, "PTA-1", ""},
    };
    for (const Case& c : cases) {
        qpca_familycode family;
        // A code without a family still counts as success, so true alone does not mean that
        // something was rewritten.
        EXPECT_TRUE(qpca_family_code(c.cls, c.code, c.partext, c.direction, &family)) << c.code;
        EXPECT_EQ(family.adjust, c.adjust) << c.code << " " << c.partext;
        EXPECT_EQ(family.name, c.name) << c.code << " " << c.partext;
    }
}

TEST(FinderFamilyCode, LongRewritesAreRefusedAndNamesCut)
{
    const std::string value(60, 'V');
    qpca_familycode family;
    // MA goes into the search code, where a cut value could match a different record, so the
    // rewrite must fail.
    EXPECT_FALSE(qpca_family_code("MEZ", "QEV-400", ("MA=" + value).c_str(), 0, &family));
    // OM reaches only the name, so 120 characters of value leave the search code intact and the
    // call succeeds.
    EXPECT_TRUE(qpca_family_code("MEZ", "QOV-400", ("OM=" + value + value).c_str(), 0, &family));
    EXPECT_EQ(family.adjust, "QOV-400");
    EXPECT_EQ(family.name.size(), static_cast<size_t>(QPCA_FIND_NAME_MAX));
}
