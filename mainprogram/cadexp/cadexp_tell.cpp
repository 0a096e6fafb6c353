/*
 * Shows a message box with a language text found by number, falling back to the given default.
 */
#include "cadexp_tell.h"

#include "app_settings.h"
#include "language/qlg_texts.h"

void cadexp_tell_text(HWND owner, int number, const char* defaultText)
{
    wchar_t text[512] = L"";
    qlg_copy_wsz_def(text, number, sizeof text, defaultText);
    MessageBoxW(owner, text, app_settings().wtitle, MB_OK | MB_ICONWARNING);
}
