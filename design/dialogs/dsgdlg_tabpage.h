// Labels standing on a tab control's page. The design dialogs place their
// labels beside the tab control, not inside a page window, so a static
// would fill its rectangle with the dialog's colour over a page the tab
// control draws in its own (lighter) colour. The page's colour is asked of
// the tab control itself, so it follows any theme.
#pragma once

#include <windows.h>

// The answer to WM_CTLCOLORSTATIC for `control` in `dialog`: for a static
// text or group box lying on a visible tab control's page, the page's
// brush (its colour also set as the text background in `dc`); otherwise 0,
// the dialog's default handling.
INT_PTR dsgdlg_tabpage_ctlcolor(HWND dialog, HDC dc, HWND control);
// The colour the tab control fills its page with; CLR_INVALID when it
// cannot be drawn.
COLORREF dsgdlg_tabpage_color(HWND tab);
