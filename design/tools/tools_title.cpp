// Window titles of the design tools' dialogs.
#include "tools/tools_title.h"

#include <wchar.h>

#include "env/qa_appenv.h"
#include "language/qlg_texts.h"

void tools_set_app_title(HWND dlg, int32_t number, const char* deftext)
{
    wchar_t text[201];
    wchar_t title[301];
    // This size is in bytes, while swprintf counts characters; %hs takes the narrow application
    // title, %ls the wide text.
    qlg_copy_wsz_def(text, number, sizeof text, deftext);
    swprintf(title, 301, L"%hs - %ls", qa_get_apptitle(), text);
    SetWindowTextW(dlg, title);
}
