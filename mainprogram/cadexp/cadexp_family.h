// The family export commands of the order list's export menu: CADS family
// files and a MagiCAD product data file from a family source file.
#pragma once

#include <windows.h>

// Binds TavMagi, asks for the source file and reads it in CADS mode. -1 when
// binding fails or the dialog is cancelled, else the reader's result.
int cadexp_cads_family(HWND window);
// As cadexp_cads_family, asking also for the output file; MagiCAD mode.
int cadexp_magicad_family(HWND window);
