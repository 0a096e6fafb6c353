// The shape rules of the family exports: the shape values a damper or a
// grille takes from its code, and the shape of a product on its plenum.
// Shapes are up to 22 int16 values, the shape type first.
#pragma once

#include <stdint.h>

// Damper shape (QEW, QEJ), in place: shape types 140 and 150 keep the shape;
// 141 and 151 take the second and third "-"-separated fields of the code as
// the third and fourth value and a count of 4. False, shape untouched, for
// fewer than two values, another type, or a field missing or not a number.
bool magi_damper_shape(const char* code, int16_t* shape, int16_t* count);
// Grille shape (WUN), in place: type 109 adds the code's second and third
// fields to the second and third value, a zero fourth value becomes 5 and
// the count 4. False, shape untouched, otherwise.
bool magi_grille_shape(const char* code, int16_t* shape, int16_t* count);
// The shape of a product (member) on a plenum of the given shape: duct1 is
// the flow data's duct size 1, chosen its duct size 2 when not 0, else duct
// size 1. The combined shape goes to out (22 values); its count, 0 when the
// plenum's type or the member's shape does not fit.
int magi_plenum_shape(const int16_t* plenum, int plenumcount, const int16_t* member, int membercount,
                      int16_t duct1, int16_t chosen, int16_t* out);
