// Information boxes in the user's language: the text read by its number, its
// English default where the language database lacks it. Inline, so that each
// module shows the box through its own copy of the gw library, with its own
// caption.
#pragma once

#include <windows.h>

#include <stdarg.h>
#include <stdint.h>

#include "gwmsg.h"
#include "language/qlg_details.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"

// The module's gw information box with the text; the button pressed.
inline int qlg_gwmsg_info(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return gwmsg_info(owner, qlg_copy_def(text, number, sizeof text, english));
}

// The same, the text followed by the details formatted printf-style (the
// values a message fills in stay out of its language text).
inline int qlg_gwmsg_infof(HWND owner, int32_t number, const char* english, const char* details, ...)
{
    char text[QLG_MESSAGE_SIZE];
    va_list args;
    va_start(args, details);
    qlg_copy_def_vdetails(text, number, sizeof text, english, details, args);
    va_end(args);
    return gwmsg_info(owner, text);
}

// TavApi's information box (qa_msgbox, its caption) with the text.
inline int qlg_qamsg_info(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return qa_msgbox(owner, QA_MSGBOX_INFO, qlg_copy_def(text, number, sizeof text, english));
}
