// Row prices: rounding to the cent, the derived prices of a row and the
// document's prices-confirmed flag.
#pragma once

#include "ord_types.h"

// Half up on the cent of the decimal value the number stands for.
double ord_round2(double x);
double ord_price_adjust(double x, float increase, float decrease);
void ord_row_calc_prices(ord_rowtype* row);
void ord_row_calc_second_prices(ord_rowtype* row);
void ord_row_reset_prices(ord_rowtype* row);
void ord_row_reset_second_prices(ord_rowtype* row);
void ord_row_clear_price(ord_documenttype* doc, ord_rowtype* row);
void ord_recalc_all_prices(ord_documenttype* doc);
void ord_doc_price_flags(ord_documenttype* doc);
