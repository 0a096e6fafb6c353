// Parallel groups and serial splits of radiant panels: the panels of a room
// run in P parallel groups, each a chain of at most five panels in series.
// The combo boxes 176 (groups) and 177 (splits) of both panel dialogs are
// filled and read here.
#pragma once

#include <windows.h>

#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_PANEL_CHAIN_MAX = 5,      // panels in series in one group
    DSGDLG_PANEL_GROUPS_MAX = 10,    // parallel groups
    DSGDLG_PANEL_GROUPS_ID = 176,
    DSGDLG_PANEL_SPLITS_ID = 177,
};

// The parallel group counts offered for n panels: ceil(n / 5) to
// min(n, 10). 0, or -1 (both 0) when there is none.
int dsgdlg_panel_group_range(int panels, int* lowest, int* highest);
// Every split of the panels into exactly the groups, parts at most five and
// non-increasing, as the numbers joined by "-": the largest first part
// first, and within it the continuations in the same order. Each text goes
// to add; the count of splits is returned.
int dsgdlg_panel_splits(int panels, int groups, void (*add)(const char* text, void* context), void* context);

// Combo 176 for the layout's panel count: the stored group count outside
// the range becomes the largest entry.
void dsgdlg_panel_fill_groups(HWND dialog, dsgdlg_statetype* state, int panels);
// The selected group count into the design values.
void dsgdlg_panel_read_groups(HWND dialog, dsgdlg_statetype* state, int panels);
// Combo 177 for the panel count and the stored group count, with the stored
// split selected when it is listed, else the first.
void dsgdlg_panel_fill_splits(HWND dialog, dsgdlg_statetype* state, int panels);
// The selected split text into the design values.
void dsgdlg_panel_read_split(HWND dialog, dsgdlg_statetype* state);
// The selected split into the design values and the layout's panel groups
// rebuilt from it.
void dsgdlg_panel_take_split(HWND dialog, dsgdlg_statetype* state);
