// The two lock tests of the quotation document that commands make before
// they change it: the functions locked by the document's own setting, and a
// shared document that another user holds locked.
#pragma once

#include <windows.h>

// 1 when the document's functions are locked (told in an information box
// when there is an owner), else 0.
int ord_is_locked(HWND owner);
// 1 when the document is not a shared and locked one; else text 4920 is
// shown and 0 returned.
int ord_check_unlocked(HWND owner);
