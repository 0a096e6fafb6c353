// Safe leaf file names from names that a server sent.
#pragma once

#include "base/kestrum_api.h"

// Turns a name received from a server into a leaf file name that stays in the
// folder the caller puts it in: only the part after the last slash or
// backslash is kept; control characters and <>:"|?* become '_'; trailing dots
// and spaces go; a device name (CON, NUL, COM1, LPT1, ...; also with an
// extension) gets a leading '_'. out receives the name with its terminator.
// 0 done; -1 null name or nothing usable left ("", ".", "..");
// -2 the result is longer than 255 characters or does not fit outSize.
KESTRUM_CAPI int qinet_safe_leaf_name(const wchar_t* name, wchar_t* out, int outSize);
