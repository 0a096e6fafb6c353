// The preparation the product insertion and the Revit export share: the key
// their remembered dialog data is kept under, and the check of the
// operation point the product is exported at.
#pragma once

#include <windows.h>
#include <stdint.h>

enum { MAGIDROP_KEY_SIZE = 8 };

// The first three characters of the product code, with "+" and the first
// three of the plenum code when there is a plenum.
void magidrop_code_key(const char* code, const char* plenumcode, char out[MAGIDROP_KEY_SIZE]);
// False after its message when the operation point is not valid (24120), or
// belongs to a transfer grille (24122) or a plenum alone (24124).
bool magidrop_check_operation_point(HWND owner, int32_t validity, const char* cls);
