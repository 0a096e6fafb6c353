#include "ord_list_pending.h"

int ordlist_pending_accessories(HWND, qpcexetype*, int16_t) { return -1; }
int ordlist_pending_sub_check_text(HWND, const ord_rowtype*, char* reason, int size)
{
    if (reason && size > 0)
        reason[0] = '\0';
    return 0;
}
int ordlist_pending_sub_linked_params(HWND, const ord_rowtype*, int*, int) { return 0; }
int ordlist_pending_panel_group(HWND, int32_t, int) { return -1; }
int ordlist_pending_export(HWND, int) { return -1; }
int ordlist_pending_engview_exists() { return 0; }
int ordlist_pending_engview_menu(HWND, int) { return -1; }
