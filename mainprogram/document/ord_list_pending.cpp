#include "ord_list_pending.h"

int ordlist_pending_panel_group(HWND, int32_t, int) { return -1; }
int ordlist_pending_export(HWND, int) { return -1; }
