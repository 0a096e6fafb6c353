// The dialogs that complete a configuration beyond its code parameters:
// accessories with extended parameters and special colour (235), the
// plenum or control (236) and the system controller (237). Each works on a
// private copy of the configuration and writes it back only on OK.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "gwarray.h"

enum { PSEL_COLOUR_SIZE = 11 };

// Dialog 235 on the configuration; colour holds the special colour code
// (PSEL_COLOUR_SIZE bytes, in and out); product is the text the colours
// are chosen for (empty: all). 0 after OK with both updated, -1 after
// Cancel.
int psel_accessories_dlg(HWND parent, qpcexetype* config, char* colour, const char* product);
// The same for a sub-product: its parameters at the indexes given follow its
// main product and are shown disabled.
int psel_accessories_linked_dlg(HWND parent, qpcexetype* config, char* colour, const char* product,
                                const int* linked, int nlinked);
// Dialog 236 on the sub-product configuration with the possible codes and
// the main configuration; control 1 for a control instead of a plenum. 0
// after OK (no code chosen: the sub-product is reset), -1 after Cancel.
int psel_plenum_dlg(HWND parent, const gwszarray* possible, const qpcexetype* main, qpcexetype* sub, int control);
// Dialog 237 on the sub-product configuration: a system controller with its
// code and extended parameters, accessories and a special colour chosen
// from those applying to the product text. 0 after OK (no code chosen: the
// sub-product is reset), -1 after Cancel.
int psel_controller_dlg(HWND parent, const gwszarray* possible, const qpcexetype* main, qpcexetype* sub,
                        const char* product);
// 1 when a colour entry (its product list, "," separated) applies to the
// product text: an empty text, an empty list, or an item equal to the text
// without case (blanks removed, at most 8 characters).
int psel_colour_applies(const char* list, const char* product);
// A language text (the default when missing) as control id's text, or as
// the caption for id 0.
void psel_dlg_text(HWND dlg, int id, int32_t number, const char* def);
// Buttons 581 and 582 of the panel.
void psel_accessories(HWND owner);
void psel_sub_product(HWND owner);
