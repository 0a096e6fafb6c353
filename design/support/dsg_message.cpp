// The design module's messages by text number.
#include "support/dsg_message.h"

#include <cstdarg>

#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"

int dsg_msg_info(HWND owner, int32_t number, const char* english)
{
    char text[QLG_MESSAGE_SIZE];
    return gwmsg_info(owner, qlg_copy_def(text, number, sizeof text, english));
}

// The English text and the details travel separately: only the details are a printf-style format,
// which consumes the arguments that follow.
int dsg_msg_infof(HWND owner, int32_t number, const char* english, const char* details, ...)
{
    char text[QLG_MESSAGE_SIZE];
    va_list args;
    va_start(args, details);
    qlg_copy_def_vdetails(text, number, sizeof text, english, details, args);
    va_end(args);
    return gwmsg_info(owner, text);
}

void dsg_msg_capacity_failed(HWND owner, int16_t code)
{
    // Stays empty for a code other than -1, -3 and -4; the message then ends with a bare line
    // break after the main text.
    char reason[100] = "";
    if (code == -1)
        qlg_copy_def(reason, 1985, sizeof reason, "(Illegal product data)");
    else if (code == -3)
        qlg_copy_def(reason, 1986, sizeof reason, "(Out of lower limit)");
    else if (code == -4)
        qlg_copy_def(reason, 1987, sizeof reason, "(Out of upper limit)");
    // The reason goes in as the argument of "%s" and not as the format itself, so a percent sign
    // in a translated reason is shown as it stands.
    dsg_msg_infof(owner, 1984, "Beam power cannot be calculated", "\r\n%s", reason);
}
