// The texts a layout drawing's tags take from the prepared row's drawing data.
#pragma once

#include <string>

#include "rowdraw_row.h"

constexpr int kRowdrawParameterLines = 3;
constexpr size_t kRowdrawParameterLineChars = 30;

// The row's parameter pairs after the product's leading base parameters (baseCount), each as
// "name=value", then "AC=" and the accessory code when the row has one; each item goes to the first
// of the three lines that can take it (after a ",") within 30 characters, items that fit none are
// dropped.
void rowdraw_parameter_lines(const rowdraw_rowstate& row, int baseCount, std::string lines[kRowdrawParameterLines]);

// The drawing-data field of the name, compared without regard to case: DR, CL, PJ, DA (date), PR,
// DN, TN, MI, MO, MB, MD (date), PE1 to PE3 (the parameter lines); any other name the empty text.
std::string rowdraw_drawing_field(const std::string& name, const rowdraw_rowstate& row, int baseCount);
