// What the quotation reader holds a row's stored values to: the piece
// count a user could have typed, and the room dimensions and airflows of
// the row's design data, which are finite and never negative.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// 1 when a row's stored piece count is one a user could have typed.
int ord_pieces_in_range(int16_t pieces);

// Replaces every room dimension and airflow item of a design-data text
// whose value is no finite number or is negative: a room dimension takes
// the default room's value, an airflow 0. Each item replaced is given back
// as the text held it ("RLE=-10"), in the order of the text.
std::vector<std::string> ord_design_values_refused(std::string* text);
