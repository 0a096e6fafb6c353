/*
 * Placeholder entries that do nothing and report refusal or absence.
 */
#include "ord_list_pending.h"

int ordlist_pending_export(HWND, int) { return -1; }
int ordlist_pending_engview_exists() { return 0; }
int ordlist_pending_engview_menu(HWND, int) { return -1; }
