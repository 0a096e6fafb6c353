#include "ord_list_pending.h"

int ordlist_pending_export(HWND, int) { return -1; }
