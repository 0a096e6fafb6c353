// What the design core uses of the design views. The module links their
// real implementations (or, until they exist, ones that answer "not
// available": registration and drawing fail); the tests link fakes.
#pragma once

#include <windows.h>

#include "ombr_methoddata.h"

// Registers the room location window class QLOCWND (views/locwnd.cpp);
// 0, also when it is registered already, or -1.
int locwnd_registerclass(HINSTANCE instance);
// Anisotropic mapping, origin 0 and a transparent background on the block's
// three device contexts; the picture size 1,500 x 1,700.
void dsg_block_set_dc_modes(ombr_methoddatatype* block);
// The maximum-spacing code of the current product's layout; 0 on failure.
int16_t layout_max_spacing(const dsg_layouttype* layout);
