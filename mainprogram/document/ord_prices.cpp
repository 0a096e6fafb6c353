/*
 * Turns the price inputs of a row into net, sales and unit prices rounded to the cent. There are
 * two price sets, one based on listprice and one on secondbase; a manual price replaces either
 * base, and both run through derive. The reset functions zero inputs and calculate again. The
 * document's confirmed flag is only cleared here, never set.
 */
#include "ord_prices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ord_document.h"

namespace ord_prices_detail {

// The shortest "%.*e" text that reads back as x: the decimal value the
// number stands for, which is what the user typed or saw.
void shortest_text(double x, char* out, size_t size)
{
    // Seventeen significant digits read back as the same double, so a finite value matches by the
    // last pass; 1.005 already stops at precision 3.
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(out, size, "%.*e", precision, x);
        if (std::strtod(out, nullptr) == x)
            return;
    }
    std::snprintf(out, size, "%.16e", x);
}

} // namespace ord_prices_detail

double ord_round2(double x)
{
    // Below 1e15 the cents stay under 1e17 and fit a long long; larger values, infinities and NaN
    // come back unrounded.
    if (!std::isfinite(x) || std::fabs(x) >= 1e15 || x == 0)
        return x;
    char text[40];
    ord_prices_detail::shortest_text(x, text, sizeof text);
    bool negative = text[0] == '-';
    const char* p = text + (negative ? 1 : 0);
    long long digits = 0;
    int n = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
            ++n;
        }
    }
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // The value is digits x 10^(exponent - n + 1); in cents the power is
    // two higher.
    int shift = exponent - n + 3;
    long long cents;
    if (shift >= 0) {
        cents = digits;
        for (int i = 0; i < shift; ++i)
            cents *= 10;
    } else if (-shift > 18) {
        // A divisor above 10^18 would overflow, and at most 17 digits divided by it round to zero
        // anyway.
        cents = 0;
    } else {
        long long divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        // For 1.005 digits is 1005 and shift -1, so q is 100 and rem 5; the tie gives 1.01, while
        // -1.005 gives -1.00.
        long long q = digits / divisor;
        long long rem = digits % divisor;
        long long twice = rem * 2;
        // Ties go up: away from zero for positive values, towards it for
        // negative ones.
        if (negative)
            cents = q + (twice > divisor ? 1 : 0);
        else
            cents = q + (twice >= divisor ? 1 : 0);
    }
    double result = static_cast<double>(cents) / 100.0;
    return negative ? -result : result;
}

// The percentages compound: 200 with 10 and 5 gives 220, then 209. Those below 0.001, negative
// ones included, are skipped, but the result is still rounded.
double ord_price_adjust(double x, float increase, float decrease)
{
    double y = x;
    if (increase >= 0.001f)
        y = (increase / 100.0 + 1.0) * y;
    if (decrease >= 0.001f)
        y = (1.0 - decrease / 100.0) * y;
    return ord_round2(y);
}

namespace ord_prices_detail {

struct Derived {
    double gross, discounted, net, netunit, sales, salesunit, markedunit;
};

// gross covers the whole quantity, which must not be zero; both callers return early below 1.
// Gross 100, discount3 10, increase 10, decrease 5 and quantity 4 give net 90, sales 94.05,
// salesunit 23.51 and markedunit 24.75.
Derived derive(double gross, const ord_rowtype* row)
{
    const ord_pricetype& p = row->price;
    double q = row->quantity;
    Derived d{};
    d.gross = gross;
    d.discounted = ord_round2((1.0 - p.discount3 / 100.0) * gross);
    d.net = ord_round2(d.discounted);
    d.netunit = ord_round2(d.net / q);
    d.sales = ord_price_adjust(d.net, p.increase, p.decrease);
    d.salesunit = ord_round2(d.sales / q);
    d.markedunit = ord_round2(ord_price_adjust(d.net, p.increase, 0) / q);
    return d;
}

} // namespace ord_prices_detail

void ord_row_calc_prices(ord_rowtype* row)
{
    ord_pricetype& p = row->price;
    p.gross = p.discounted = p.net = p.netunit = p.sales = p.salesunit = p.markedunit = 0;
    if (row->quantity < 1)
        return;
    // A manual price bypasses discount1 and discount2, but derive still takes discount3 off it.
    double gross = p.manualflag ? p.manualprice
                                : p.listprice * (1.0 - p.discount1 / 100.0) * (1.0 - p.discount2 / 100.0);
    ord_prices_detail::Derived d = ord_prices_detail::derive(gross, row);
    p.gross = d.gross;
    p.discounted = d.discounted;
    p.net = d.net;
    p.netunit = d.netunit;
    p.sales = d.sales;
    p.salesunit = d.salesunit;
    p.markedunit = d.markedunit;
}

void ord_row_calc_second_prices(ord_rowtype* row)
{
    ord_pricetype& p = row->price;
    p.net2 = p.netunit2 = p.sales2 = p.salesunit2 = p.markedunit2 = 0;
    row->secondprice = 0;
    if (row->quantity < 1)
        return;
    double base = p.manualflag ? p.manualprice : p.secondbase;
    // A row left at 0 here makes ord_doc_price_flags withdraw the document's confirmation.
    if (base > 0.005 || row->zeropriceallowed)
        row->secondprice = 1;
    ord_prices_detail::Derived d = ord_prices_detail::derive(base, row);
    p.net2 = d.net;
    p.netunit2 = d.netunit;
    p.sales2 = d.sales;
    p.salesunit2 = d.salesunit;
    p.markedunit2 = d.markedunit;
}

void ord_row_reset_prices(ord_rowtype* row)
{
    row->price.listprice = 0;
    row->price.manualprice = 0;
    ord_row_calc_prices(row);
}

// From etolevel 2 on, the second base price survives the reset and the second prices are derived
// from it again.
void ord_row_reset_second_prices(ord_rowtype* row)
{
    ord_pricetype& p = row->price;
    p.e1412 = p.e1414 = p.e1415 = p.e1420 = p.e1440 = 0;
    if (row->etolevel < 2)
        p.e1411 = p.secondbase = p.e1416 = 0;
    p.a1425 = 0;
    ord_row_calc_second_prices(row);
}

void ord_row_clear_price(ord_documenttype*, ord_rowtype* row)
{
    row->price.discount3 = 0;
}

void ord_recalc_all_prices(ord_documenttype* doc)
{
    for (int32_t i = 0; i < doc->positions.count; ++i) {
        ord_positiontype* pos = ord_pos_at(doc, i);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            ord_rowtype* row = &ord_pos_rows(pos)[r];
            // This runs first because it zeroes manualprice, which the second calculation may use
            // as its base.
            ord_row_reset_prices(row);
            ord_row_reset_second_prices(row);
        }
    }
    ord_doc_price_flags(doc);
}

void ord_doc_price_flags(ord_documenttype* doc)
{
    for (int32_t i = 0; i < doc->positions.count; ++i) {
        ord_positiontype* pos = ord_pos_at(doc, i);
        for (int32_t r = 0; r < pos->rows.count; ++r)
            if (!ord_pos_rows(pos)[r].secondprice)
                doc->settings.pricesconfirmed = 0;
    }
    ord_pos_refresh(doc);
}
