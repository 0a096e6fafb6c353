// Labels standing on a tab control's page. The design dialogs place their
// labels beside the tab control, not inside a page window, so a static
// would fill its rectangle with the dialog's colour over a page that the
// tab control may draw in a colour of its own (lighter, with a theme).
#pragma once

#include <windows.h>

// The answer to WM_CTLCOLORSTATIC for `control` in `dialog`: a static text
// lying on a visible tab control's page draws its text alone, on whatever
// the page shows (a hollow brush, a transparent text background in `dc`);
// otherwise 0, the dialog's default handling. The labels there keep the
// text they are given when the dialog opens, so no old text is left under
// a new one.
INT_PTR dsgdlg_tabpage_ctlcolor(HWND dialog, HDC dc, HWND control);
