// The system font on the controls of a dialog.
#include "dialogs/qa_dlgfont.h"

namespace qa_dlgfont_detail {

// The system font of the named-font cache is the platform's default GUI
// font while no language has set one; the cache's own getter takes this
// place when it joins the library.
HFONT systemFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

BOOL CALLBACK setFont(HWND child, LPARAM font)
{
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

} // namespace qa_dlgfont_detail

void qa_setdlgfont(HWND dialog)
{
    if (!dialog)
        return;
    EnumChildWindows(dialog, qa_dlgfont_detail::setFont,
                     reinterpret_cast<LPARAM>(qa_dlgfont_detail::systemFont()));
}
