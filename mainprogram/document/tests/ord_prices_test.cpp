/*
 * Checks the price arithmetic of an order row: rounding to cents, the percentage adjustment, and
 * the calculation and reset of the first and second prices. Rounding and adjustment are called
 * directly with plain numbers. The row tests fill the fields of a PricedRow, run a calculation or
 * reset on its row, and read the results back from that same row. Amounts are compared exactly,
 * without a tolerance.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ord_prices.h"
#include "ord_row.h"

namespace {

// Expected values from Python's decimal module: the shortest text of the
// number as a Decimal, times 100, plus 0.5, floored, over 100.
struct RoundCase {
    double x;
    double expected;
};

TEST(OrdRound2, HalfUpOnTheCentOfTheDecimalValue)
{
    // Ties go towards positive infinity: -0.125 gives floor(-12.5 + 0.5) / 100 = -0.12, not -0.13.
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give 1.0
    // instead of 1.01.
    const RoundCase cases[] = {
        {1.005, 1.01},     {1.015, 1.02},  {0.285, 0.29}, {0.125, 0.13},   {-0.125, -0.12},
        {2.675, 2.68},     {-1.005, -1.0}, {1234567.895, 1234567.9},       {0.0049, 0.0},
        {-0.005, 0.0},     {100.0, 100.0}, {8.345, 8.35}, {0.0, 0.0},      {-8.346, -8.35},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(ord_round2(c.x), c.expected) << c.x;
}

TEST(OrdPriceAdjust, IncreaseThenDecreaseBelowAThousandthIgnored)
{
    EXPECT_EQ(ord_price_adjust(855, 20, 0), 1026.0);
    // The decrease is taken from the increased price: 100 plus 10 % is 110, less 10 % is 99.
    EXPECT_EQ(ord_price_adjust(100, 10, 10), 99.0);
    EXPECT_EQ(ord_price_adjust(100, 0.0009f, 0.0009f), 100.0);
    // Applying both negative percentages would give 100 * 0.95 * 1.05 = 99.75, so 100 shows they
    // are skipped.
    EXPECT_EQ(ord_price_adjust(100, -5, -5), 100.0);
}

// Ties init and release to scope, so each loop pass that declares one starts from a freshly
// initialised row.
struct PricedRow {
    ord_rowtype row;
    PricedRow() { ord_row_init(&row); }
    ~PricedRow() { ord_row_release(&row); }
};

TEST(OrdRowPrices, ThePartsWorkedExample)
{
    PricedRow r;
    r.row.quantity = 3;
    r.row.price.listprice = 1000;
    r.row.price.discount1 = 10;
    r.row.price.discount3 = 5;
    r.row.price.increase = 20;
    // The list price covers all three pieces: 1000 less 10 % is gross 900, less 5 % is net 855,
    // plus 20 % is sales 1026. The unit prices divide by 3: 285 and 342.
    ord_row_calc_prices(&r.row);
    const ord_pricetype& p = r.row.price;
    EXPECT_EQ(p.gross, 900.0);
    EXPECT_EQ(p.net, 855.0);
    EXPECT_EQ(p.netunit, 285.0);
    EXPECT_EQ(p.sales, 1026.0);
    EXPECT_EQ(p.salesunit, 342.0);
    EXPECT_EQ(p.markedunit, 342.0);
}

TEST(OrdRowPrices, ManualPriceReplacesTheListPrice)
{
    PricedRow r;
    r.row.quantity = 2;
    r.row.price.listprice = 1000;
    r.row.price.discount1 = 50;
    r.row.price.manualflag = 1;
    r.row.price.manualprice = 301;
    ord_row_calc_prices(&r.row);
    // The manual price is also for the whole row, and discount1 leaves it alone: 301 / 2 = 150.5
    // each.
    EXPECT_EQ(r.row.price.net, 301.0);
    EXPECT_EQ(r.row.price.netunit, 150.5);
}

TEST(OrdRowPrices, QuantityZeroLeavesEverythingZero)
{
    PricedRow r;
    r.row.quantity = 0;
    r.row.price.listprice = 1000;
    r.row.price.secondbase = 1000;
    // Stale values in net and secondprice show that the calculations clear old results.
    r.row.price.net = 5;
    r.row.secondprice = 1;
    ord_row_calc_prices(&r.row);
    ord_row_calc_second_prices(&r.row);
    const ord_pricetype& p = r.row.price;
    EXPECT_EQ(p.gross + p.net + p.netunit + p.sales + p.salesunit + p.markedunit, 0.0);
    EXPECT_EQ(p.net2 + p.netunit2 + p.sales2 + p.salesunit2 + p.markedunit2, 0.0);
    EXPECT_EQ(r.row.secondprice, 0);
}

TEST(OrdRowPrices, SecondPriceFlagFollowsTheBaseOrTheZeroPriceAllowance)
{
    struct Case {
        double base;
        uint8_t zeroAllowed;
        uint8_t expected;
    };
    // A base counts from above 0.005; at or below that, only the allowance sets the flag.
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {0.005, 0, 0}, {0.006, 0, 1}, {250, 0, 1}};
    for (const Case& c : cases) {
        PricedRow r;
        r.row.quantity = 1;
        r.row.price.secondbase = c.base;
        r.row.zeropriceallowed = c.zeroAllowed;
        ord_row_calc_second_prices(&r.row);
        EXPECT_EQ(r.row.secondprice, c.expected) << c.base << " " << int(c.zeroAllowed);
    }
    PricedRow r;
    r.row.quantity = 4;
    r.row.price.secondbase = 1000;
    r.row.price.discount1 = 50; // discounts 1 and 2 do not apply to the second price
    r.row.price.discount3 = 10;
    // 1000 less 10 % is 900, and 900 / 4 = 225; discount1 would have halved it.
    ord_row_calc_second_prices(&r.row);
    EXPECT_EQ(r.row.price.net2, 900.0);
    EXPECT_EQ(r.row.price.netunit2, 225.0);
}

TEST(OrdRowPrices, ResetsClearTheirFieldsByEtoLevel)
{
    for (int16_t level : {0, 1, 2}) {
        PricedRow r;
        r.row.quantity = 1;
        r.row.etolevel = level;
        ord_pricetype& p = r.row.price;
        p.listprice = p.manualprice = 10;
        p.e1411 = p.e1412 = p.secondbase = p.e1414 = p.e1415 = p.e1416 = p.e1420 = p.e1440 = p.a1425 = 7;
        ord_row_reset_prices(&r.row);
        ord_row_reset_second_prices(&r.row);
        EXPECT_EQ(p.listprice + p.manualprice, 0.0);
        EXPECT_EQ(p.e1412 + p.e1414 + p.e1415 + p.e1420 + p.e1440 + p.a1425, 0.0);
        const double kept = level < 2 ? 0.0 : 7.0;
        EXPECT_EQ(p.e1411, kept);
        EXPECT_EQ(p.secondbase, kept);
        EXPECT_EQ(p.e1416, kept);
        // Nothing here assigns net2, so the 7 at level 2 is a computed result, matching the kept
        // secondbase for one piece.
        EXPECT_EQ(p.net2, level < 2 ? 0.0 : 7.0);
    }
}

} // namespace
