// Reading and writing the parameters of a configuration inside the library:
// the product's parameter records and their current values in the
// parameter set, by index.
#pragma once

#include <windows.h>

#include <string>

#include "config/qpcexe_record.h"

namespace duv {

bool hasProduct(const qpcexetype* c);
// Parameters that can be addressed: those of the product that the parameter
// set holds (fewer after a refused set-up).
int paramCount(const qpcexetype* c);
// The product's parameter record i, or null.
const qpcpartype* productParam(const qpcexetype* c, int i);
const qpcparvaluetype* valuesOf(const qpcpartype& par);
// The index of the parameter of that name (without case), or -1.
int paramIndex(const qpcexetype* c, const std::string& name);
// The accessory parameter (the last one, of class A), or null when the
// configuration has none.
const qpcpartype* accessoryParam(const qpcexetype* c);
// System parameters have names beginning with "Z".
bool isSystemName(const char* name);
// The character written before a base value: "(" for a functional one.
char codeSeparator(const qpcpartype& par);
bool isFunctional(const qpcpartype& par);

// Current values. The text of a number has no decimals.
bool isSymbolValue(const qpcexetype* c, int i);
bool valueText(const qpcexetype* c, int i, std::string* text);
bool numberValue(const qpcexetype* c, int i, double* value);
void clearValue(qpcexetype* c, int i);
void setSymbolValue(qpcexetype* c, int i, const std::string& text);
void setNumberValue(qpcexetype* c, int i, double value);

// True for a condition that is empty or blank.
bool conditionIsEmpty(const char* condition);
// The value of a formula over the configuration's parameter set; 0 when it
// has none or cannot be evaluated. Errors are reported to the window.
double formulaValue(HWND window, const qpcexetype* c, const char* formula);
// True when the condition is empty or its value over the configuration is
// above 0.1 (links, spare parts and basket entries that apply).
bool conditionHolds(HWND window, const qpcexetype* c, const char* condition);

} // namespace duv
