// The pressure diagram picture of a scripted calculation, drawn by the
// diagram plug-in that lies beside the design module.
#pragma once

#include <windows.h>

#include "script/tavspe_calc.h"

// The diagram method number for the product: total (1) or static (0).
int16_t tavspe_dpdiagram_method(const tavspe_worktype* w, int total);
// Draws the picture for "DPTD" or "DPSD" into dc and stores its size in the
// working record; writes the error line when it fails.
void tavspe_dpdiagram(tavspe_worktype* w, HDC dc);
// Frees the plug-in when it was loaded.
void tavspe_dpdiagram_release(void);
