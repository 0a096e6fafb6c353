#include "base/cadexp_message.h"

#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"

int cadexp_warn(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return gwmsgbox(owner, qlg_copy_def(text, number, sizeof text, english), MB_OK | MB_ICONEXCLAMATION);
}
