// The system font on the controls of a dialog.
#include "dialogs/qa_dlgfont.h"

#include "fonts/qafont.h"

namespace qa_dlgfont_detail {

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
    EnumChildWindows(dialog, qa_dlgfont_detail::setFont, reinterpret_cast<LPARAM>(qafont_get_systemfont()));
}
