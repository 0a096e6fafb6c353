/*
 * Puts the warning text into a stack buffer, adds the formatted details where given and shows the
 * box at once; no text outlives the call.
 */
#include "base/cadexp_message.h"

#include <stdarg.h>

#include "gwmsg.h"
#include "language/qlg_details.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"

int cadexp_warn(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return gwmsgbox(owner, qlg_copy_def(text, number, sizeof text, english), MB_OK | MB_ICONEXCLAMATION);
}

int cadexp_warnf(HWND owner, int32_t number, const char* english, const char* details, ...)
{
    // Room for a whole path after the text.
    char text[QLG_MESSAGE_SIZE + 1024];
    va_list args;
    va_start(args, details);
    // The variable arguments are used up here, before the box opens.
    qlg_copy_def_vdetails(text, number, sizeof text, english, details, args);
    va_end(args);
    return gwmsgbox(owner, text, MB_OK | MB_ICONEXCLAMATION);
}
