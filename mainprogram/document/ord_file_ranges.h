// What the quotation reader holds a row's stored values to: the piece
// count a user could have typed, and the room values and airflows of the
// row's design data, each within the range no dialog of the program leaves.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// 1 when a row's stored piece count is one a user could have typed.
int ord_pieces_in_range(int16_t pieces);

// Replaces every held item of a design-data text whose value, read as the
// design-data reader reads it, is no finite number or lies outside its
// range: room dimensions and loads and airflows are never negative,
// humidities lie within 0 ... 100 %, and temperatures are numbers. A room
// value takes the default room's value, a load or an airflow 0. Each item
// replaced is given back as the text held it ("RLE=-10"), in the order of
// the text.
std::vector<std::string> ord_design_values_refused(std::string* text);
