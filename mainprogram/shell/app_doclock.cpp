/*
 * Tells commands whether the current document may be changed. The answers run opposite ways:
 * ord_is_locked gives 1 for a locked document, ord_check_unlocked gives 1 for a free one.
 */
#include "app_doclock.h"

#include "app_util.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "ord_document.h"

int ord_is_locked(HWND owner)
{
    if (ord_document()->settings.locked == 0)
        return 0;
    if (owner) {
        char text[400];
        qlg_copy_def(text, 1214, sizeof text, "Functionality is locked in this document");
        gwmsg_info(owner, text);
    }
    return 1;
}

int ord_check_unlocked(HWND owner)
{
    if (ord_document()->sharedlock == 0)
        return 1;
    app_msgbox(owner, 4920, "Shared document must be unlocked first");
    return 0;
}
