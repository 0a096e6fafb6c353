// The product code text: its separators, its product ID and changing the
// product ID of a code.
#pragma once

#include "tavduv_api.h"

// A product code fits a 31-byte field: at most 30 characters and the zero.
enum { QPC_CODE_SIZE = 31 };

// 1 when the byte (0 to 255, or a char's signed value) separates the parts
// of a product code: bytes 0 to 32 and ( ) + , - / _; else 0.
TAVDUV_CAPI int qpcb_is_productcode_separator(int c);
// Writes the product ID of the code (its characters before the first
// separator) into out (21 bytes). 0; -1 with out empty when the code has
// none, or when it is longer than 20 characters (a cut ID would name
// another product).
TAVDUV_CAPI int qpcb_fullcode_to_productId(const char* code, char* out);
// Replaces the product ID of the code (a QPC_CODE_SIZE field, changed in
// place) by the new one, keeping the rest from the first separator after
// its first character on. -1, the code unchanged, when either text is
// empty, the code has no such separator, or the new code would not fit in
// 30 characters.
TAVDUV_CAPI int qpcp_change_code(const char* productid, char* code);
