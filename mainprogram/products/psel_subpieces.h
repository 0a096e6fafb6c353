// The pieces of the sub-product rows that follow their main row: the main
// row's pieces times the count the main product lists per unit. A row holds
// no more pieces than its "Pieces:" field takes, so the main row's pieces
// are held to what keeps each such sub-product row within that.
#pragma once

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "ord_types.h"

// Whether the sub-product row's pieces follow its main row's: not once the
// user set them apart (automatic kind 13).
bool psel_sub_follows_pieces(const ord_rowtype* subRow);
// The pieces of a sub-product row listed count times per unit (at least
// once) under a main row of mainPieces: 0 ... ORD_MAX_PIECES, never wrapped.
int16_t psel_sub_pieces(int16_t mainPieces, int16_t count);
// The most pieces a main row may have while a sub-product row listed count
// times per unit stays within ORD_MAX_PIECES; at least 1, since a row has
// one piece at the least.
int16_t psel_main_pieces_limit(int16_t count);
// The most pieces the row may have while every sub-product row of it whose
// pieces follow it stays within ORD_MAX_PIECES, its counts those that the
// configuration main (the row's product) lists; ORD_MAX_PIECES when no
// such row exists.
int16_t psel_sub_rows_pieces_limit(const ord_documenttype* doc, const ord_rowtype* row, const qpcexetype* main);
