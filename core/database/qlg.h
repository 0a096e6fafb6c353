// Language texts: user-interface texts by number and language from a
// language database, written into dialog items, menus and window titles.
#pragma once

#include "base/kestrum_api.h"

// Sets the folder of the language files for the whole process; a longer
// folder is cut to 299 characters, null clears it.
KESTRUM_CAPI void Qlg_setBinFolder(const wchar_t* folder);
