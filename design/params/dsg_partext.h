// Parameter texts (KEY=value items joined by "|"): the design tags the
// technical data reads, the SK value, the formula parameter set made from a
// text and the block's pairs made from a product configuration.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

struct qfnc_paramstype;
struct qpcexetype;

// Appends the design tags ($A or $D and $E, $B, $C) of the design record's
// beam to text (size bytes). 0; -1 with the text unchanged when they do not
// all fit.
int dsg_params_add_tags(char* text, int32_t size, float a, float b, float c, int16_t d);
// Appends $Q, $P and $L when q > 0.05, p > 0.05 and l > 0.5. 0; -1 with the
// text unchanged when they do not fit.
int dsg_params_add_qpl(char* text, int32_t size, float q, float p, int16_t l);
// 100, 200 or 300 for an SK of that value, else 0.
int16_t dsg_sk_value(const char* partext);
// Adds every item of the text to the set: a value beginning with a digit
// that reads as a number as a number, every other value as a symbol.
void dsg_params_to_qfnc(const char* partext, qfnc_paramstype* set);
// 1 when the text equals (any case) one of the "|"-separated items; with
// prefix set each item is compared as "Q" and the item.
int dsg_text_in_items(const char* text, const char* items, int16_t prefix);
// 1 when parameter i of the configuration's product is given in inches.
int dsg_param_in_inches(const qpcexetype* config, int i);
// The block's product pairs from the configuration's parameters (AC left
// out, inches turned into millimetres), then the block's parameter text
// into text (size bytes).
void dsg_params_from_qfnc(ombr_methoddatatype* block, const qpcexetype* config, char* text, int32_t size);
