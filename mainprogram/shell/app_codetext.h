// Texts made from a row's product code: the code text with its further
// code texts, the reference line of a row, the colour parameter of a
// parameter text, and the older numbering of a code value.
#pragma once

#include <windows.h>

#include <stdint.h>

enum { ORD_CODE_SIZE = 31 }; // a code part: at most 30 characters

// The code parts of an order row: its kind (0 a product row), the base code
// and three further code texts.
struct ord_codeblocktype {
    int16_t kind;
    char code[ORD_CODE_SIZE];
    char subcode[3][ORD_CODE_SIZE];
};

// "[code,a, b...]": brackets when brackets is set; for a product row the
// further texts follow after "," (a blank after the first comma only when
// blank is set), for other rows without anything between. 0, or -1 when the
// text would not fit in size bytes (out then empty).
int ord_code_text(const ord_codeblocktype* block, char* out, int32_t size, int brackets, int blank);
// The same as a wide text; size in bytes.
int ord_code_text_w(const ord_codeblocktype* block, wchar_t* out, int32_t size, int brackets, int blank);
// "\nP<p+1>.<r+1> <code>" and the further code texts after ", " and ","
// each; 0, or -1 when it would not fit (out then empty).
int ord_row_ref_text(const ord_codeblocktype* block, int position, int row, char* out, int32_t size);
// Appends to text (size in characters) "[", the lines "name = value" of the
// product's code items and then its parameters (values beginning with "-"
// left out, lines joined by "\r\n") and "]", from the catalogue's
// configuration of the block's code. 0; -1 with text unchanged when the
// product cannot be read or set up, or the result would not fit.
int ord_code_params_text(const ord_codeblocktype* block, wchar_t* text, int32_t size);
// The older numbering of a code value: 2 -> 3, 3 -> 5, 4 -> 7, 5 -> 8.
int16_t ord_convert_old_code(int16_t value);
// Replaces the first "CO=X" of text (size bytes) by "CO=" and the colour.
// 0 replaced; 1 nothing to replace (empty colour, no "CO=X"); -1 the result
// would not fit (text unchanged).
int ord_set_colour_param(char* text, int32_t size, const char* colour);
// Sets the dialog control's text after ord_set_colour_param.
void app_set_item_colour_text(HWND dialog, int control, const char* text, const char* colour);
