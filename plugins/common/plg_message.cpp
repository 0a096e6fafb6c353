// The plug-ins' messages by text number.
#include "plg_message.h"

#include <cstdarg>

#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"

int plg_msg_info(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return gwmsg_info(owner, qlg_copy_def(text, number, sizeof text, english));
}

// The va_list is handed on with details as its format, so the values passed must match the
// conversions in details in order and type.
int plg_msg_infof(HWND owner, int32_t number, const char* english, const char* details, ...)
{
    char text[QLG_MESSAGE_SIZE];
    va_list args;
    va_start(args, details);
    qlg_copy_def_vdetails(text, number, sizeof text, english, details, args);
    // The text is complete by now, so the list can be closed before the box opens.
    va_end(args);
    return gwmsg_info(owner, text);
}

int plg_msg_api(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return qa_msgbox(owner, QA_MSGBOX_INFO, qlg_copy_def(text, number, sizeof text, english));
}
