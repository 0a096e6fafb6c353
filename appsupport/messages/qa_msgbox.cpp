/*
 * Shows the box for a kind and then restores the keyboard focus.
 */
#include "messages/qa_msgbox.h"

#include "gwmsg.h"

int qa_msgbox(HWND owner, int kind, const char* text)
{
    // Read before the box opens and takes the focus.
    const HWND focus = GetFocus();
    if (!text)
        text = "";
    int pressed = IDOK;
    switch (kind) {
    case QA_MSGBOX_OKCANCEL: pressed = gwmsg_okcancel(owner, text); break;
    case QA_MSGBOX_YESNOCANCEL: pressed = gwmsg_yesnocancel(owner, text); break;
    case QA_MSGBOX_YESNO: pressed = gwmsg_yesno(owner, text); break;
    default:
        gwmsg_info(owner, text);
        pressed = IDOK;
        break;
    }
    const HWND back = focus ? focus : owner;
    // The window may have been destroyed while the box was open.
    if (back && IsWindow(back))
        SetFocus(back);
    return pressed;
}
