// What every method plug-in shares around its entries: the module's load and
// unload, and the opener of the technical database.
#pragma once

#include <windows.h>

#include <stdint.h>

// Module load: the plug-in's copy of the gw library with the tag "TAV" and
// the shaded-panel window classes.
void plg_module_attach(HINSTANCE instance);
// Module unload: the gw library's resources.
void plg_module_detach(void);

// The technical database handle, opened on first use with the room
// attenuation of the active unit system; negative when its files are not
// found or do not open.
int16_t dsg_tavqtd_open(void);
