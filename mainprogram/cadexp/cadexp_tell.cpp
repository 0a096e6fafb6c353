#include "cadexp_tell.h"

#include "app_settings.h"
#include "language/qlg_texts.h"

void cadexp_tell(HWND owner, const char* text)
{
    wchar_t wide[512] = L"";
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 511);
    MessageBoxW(owner, wide, app_settings().wtitle, MB_OK | MB_ICONWARNING);
}

void cadexp_tell_text(HWND owner, int number, const char* defaultText)
{
    wchar_t text[512] = L"";
    qlg_copy_wsz_def(text, number, sizeof text, defaultText);
    MessageBoxW(owner, text, app_settings().wtitle, MB_OK | MB_ICONWARNING);
}
