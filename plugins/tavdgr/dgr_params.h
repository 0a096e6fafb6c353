// The "$" items the diagram writes into the product's parameter text so that
// the technical database picks the records of an adjustment, a damper
// position, a boost setting or a boost adjustment; and the adjustment and
// beam parameters of a call prepared from the block's operating point.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Copies text without the item that begins with key (of the form "|$A="),
// up to the next "|"; unchanged without it.
void dgr_param_remove(char* text, const char* key);
// Each replaces its item in the diagram state's parameter text: $A and $D
// with one decimal, $B and $C as whole numbers; $C only for a product with
// the parameter BO and a setting not below 0.
void dgr_set_param_a(float value);
void dgr_set_param_b(int16_t value);
void dgr_set_param_c(int16_t value);
void dgr_set_param_d(float value);
// $E, the boost pictures' E value of the beam row, with one decimal.
void dgr_set_param_e(float value);
// The adjustment of a beam or of an adjustment-curves kind from the record,
// or of a plain product from its outer adjustment limits.
void dgr_prepare_adjustment(ombr_methoddatatype* block);
