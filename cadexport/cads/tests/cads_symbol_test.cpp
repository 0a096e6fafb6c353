/*
 * Checks the two symbol builders with small tables of shapes, codes and duct sizes. Both tests
 * close the technical database first, so the shape comes from the definition alone, and hand over
 * a zeroed flow record in which only the duct sizes are ever set. The output string starts as "x",
 * so an expected empty text also proves that a failing call clears it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cads/cads_symbol.h"
#include "db/qtd_database.h"
#include "tavmagi_test_support.h"

namespace {

// One terminal case; a failing one has ok false and an empty symbol.
struct SymbolCase {
    std::vector<int16_t> shape;  // the definition's
    const char* s;               // parameter S, null for none
    bool ok;
    const char* symbol;
};

cads_shape shapeOf(const std::vector<int16_t>& values)
{
    cads_shape shape{};
    // The count grows with the values, so an empty list gives count 0, which the builders treat as
    // no definition. The list must not exceed CADFAMILY_SHAPE_MAX.
    for (int16_t v : values)
        shape.values[shape.count++] = v;
    return shape;
}

} // namespace

// Beams (class "NEJ") take the definition's shape; without the technical
// database no shape of the record competes with it.
TEST(CadsSymbol, TerminalShapeTypesAndTheSideParameterOfType120)
{
    qtd_close();
    const SymbolCase cases[] = {
        {{120, 1, 2, 3, 4, 5, 6}, "T", true, "120;1;2;3;4"},
        {{120, 1, 2, 3, 4, 5, 6}, "L", true, "120;1;2;3;4;1;6"},
        {{120, 1, 2, 3, 4, 5, 6}, "R", true, "120;1;2;3;4;1;6"},
        {{120, 1, 2, 3, 4, 5, 6}, "B", true, "120;1;2;3;4;2;6"},
        {{120, 1, 2, 3, 4, 5, 6}, "X", false, ""},
        {{120, 1, 2, 3, 4, 5, 6}, nullptr, false, ""},
        {{120, 1, 2, 3}, "T", false, ""},
        {{120, 1, 2, 3, 4, 5}, "L", false, ""},
        {{101, 300, 300}, nullptr, true, "101;300;300"},
        {{108, 300, 300}, nullptr, false, ""},
        {{126, 300}, nullptr, false, ""},
        {{1183, 5}, nullptr, true, "1183;5"},
        {{167, 2400, 600}, nullptr, true, "167;2400;600"},
        {{}, nullptr, false, ""},
    };
    auto fd = std::make_unique<qpca_flowdatatype>();
    std::memset(fd.get(), 0, sizeof *fd);
    for (const SymbolCase& c : cases) {
        // A null S makes a member without parameters, which differs from an unknown side such as
        // "X"; type 120 refuses both.
        auto m = c.s ? cadexptest::member("TST-1", {{"S", c.s}}) : cadexptest::member("TST-1");
        std::string symbol = "x";
        EXPECT_EQ(cads_terminal_symbol("NEJ", shapeOf(c.shape), *m, "", *fd, &symbol), c.ok)
            << (c.shape.empty() ? 0 : c.shape[0]) << " " << (c.s ? c.s : "");
        EXPECT_EQ(symbol, c.symbol);
    }
}

// The refusals are a code with only one size for type 141, the unhandled type 142, and an empty
// definition with no database to fall back on.
TEST(CadsSymbol, DamperSymbolsByShapeTypeAndDuct)
{
    qtd_close();
    const struct {
        std::vector<int16_t> shape;
        const char* code;
        int16_t d1, d2;
        const char* symbol;  // empty: fails
    } cases[] = {
        {{140, 50}, "D-160", 160, 0, "0;160;160;50"},
        {{150, 50}, "D-600-300", 600, 300, "1;600;600;300;300;50"},
        {{141, 7}, "D-600-300", 160, 0, "2;600;300;160;7"},
        {{151, 7}, "D-600-300", 600, 300, "1;600;600;300;300;7"},
        {{141, 7}, "D-600", 600, 300, ""},
        {{142, 7}, "D-600-300", 600, 300, ""},
        {{}, "D-600-300", 600, 300, ""},
    };
    auto fd = std::make_unique<qpca_flowdatatype>();
    std::memset(fd.get(), 0, sizeof *fd);
    for (const auto& c : cases) {
        // A second size of 0 or less marks a duct with one size and selects the shorter symbol
        // format.
        fd->duct.size1 = c.d1;
        fd->duct.size2 = c.d2;
        auto m = cadexptest::member(c.code);
        std::string symbol = "x";
        EXPECT_EQ(cads_damper_symbol("QEW", shapeOf(c.shape), *m, "", *fd, &symbol), c.symbol[0] != '\0')
            << c.code;
        EXPECT_EQ(symbol, c.symbol) << c.code;
    }
}
