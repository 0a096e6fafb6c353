// Parallel groups and serial splits of radiant panels.
#include "dialogs/panels/dsgdlg_panel_split.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/dsg_layout.h"
#include "gwdlg.h"

namespace dsgdlg_panel_split_detail {

// One enumeration's fixed inputs and its running count. It goes down the recursion by reference,
// so every level adds to the same count.
struct Splitter {
    int groups;
    void (*add)(const char* text, void* context);
    void* context;
    int count;
};

// Continues a split that has left panels to place, with parts of at most
// the previous part.
void continue_split(Splitter& s, int left, int largest, int parts, const std::string& text)
{
    // No panel is left, so the split is complete, but only one with exactly the wanted number of
    // parts is handed on. For 3 panels in 2 groups "3" has one part and is dropped, while "2-1"
    // goes to add.
    if (left == 0) {
        if (parts == s.groups) {
            s.add(text.c_str(), s.context);
            ++s.count;
        }
        return;
    }
    // The groups are used up with panels still left over, as after "1-1" for 3 panels in 2 groups,
    // so this branch ends without a result.
    if (parts >= s.groups)
        return;
    // Counting down gives the promised order, largest part first. Passing m on as the next upper
    // bound keeps the parts non-increasing, so "2-1" is produced and its reordering "1-2" is not.
    for (int m = std::min(left, largest); m >= 1; --m)
        continue_split(s, left - m, m, parts + 1, text.empty() ? std::to_string(m) : text + "-" + std::to_string(m));
}

// The context must be the address of a pair of dialog and combo box id, as
// dsgdlg_panel_fill_splits passes it.
void add_to_combo(const char* text, void* context)
{
    const auto* where = static_cast<const std::pair<HWND, int>*>(context);
    gwcb_add(where->first, where->second, text);
}

} // namespace dsgdlg_panel_split_detail

int dsgdlg_panel_group_range(int panels, int* lowest, int* highest)
{
    *lowest = *highest = 0;
    // Without this check 0 panels would pass as a valid range of 0 to 0, since the rounding up
    // gives (0 + 4) / 5 = 0.
    if (panels < 1)
        return -1;
    *lowest = (panels + DSGDLG_PANEL_CHAIN_MAX - 1) / DSGDLG_PANEL_CHAIN_MAX;
    *highest = std::min(panels, static_cast<int>(DSGDLG_PANEL_GROUPS_MAX));
    // 50 panels still fit with lowest and highest both 10; 51 would need 11 groups, so there is no
    // range.
    if (*lowest > *highest) {
        *lowest = *highest = 0;
        return -1;
    }
    return 0;
}

int dsgdlg_panel_splits(int panels, int groups, void (*add)(const char* text, void* context), void* context)
{
    using namespace dsgdlg_panel_split_detail;
    if (panels < 1 || groups < 1)
        return 0;
    Splitter s{groups, add, context, 0};
    continue_split(s, panels, DSGDLG_PANEL_CHAIN_MAX, 0, std::string());
    return s.count;
}

// The entries run without gaps from the lowest count, so a list index is the group count less
// lowest. dsgdlg_panel_read_groups reverses this and needs the same panel count as was used here.
void dsgdlg_panel_fill_groups(HWND dialog, dsgdlg_statetype* state, int panels)
{
    int lowest = 0, highest = 0;
    gwcb_reset(dialog, DSGDLG_PANEL_GROUPS_ID);
    const bool any = dsgdlg_panel_group_range(panels, &lowest, &highest) == 0;
    gwdlg_enable(dialog, DSGDLG_PANEL_GROUPS_ID, any);
    if (!any)
        return;
    for (int n = lowest; n <= highest; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        gwcb_add(dialog, DSGDLG_PANEL_GROUPS_ID, text);
    }
    int16_t stored = state->values.section_count;
    // For 12 panels the range is 3 to 10: a stored 2 becomes 10 and entry 7 is selected. The
    // correction is also written to the state, so the splits filled afterwards use the count that
    // is shown.
    if (stored < lowest || stored > highest) {
        stored = static_cast<int16_t>(highest);
        state->values.section_count = stored;
    }
    gwcb_set_sel(dialog, DSGDLG_PANEL_GROUPS_ID, stored - lowest);
}

void dsgdlg_panel_read_groups(HWND dialog, dsgdlg_statetype* state, int panels)
{
    int lowest = 0, highest = 0;
    if (dsgdlg_panel_group_range(panels, &lowest, &highest) != 0)
        return;
    const int index = static_cast<int>(SendDlgItemMessageW(dialog, DSGDLG_PANEL_GROUPS_ID, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected; the stored count then stays.
    if (index >= 0)
        state->values.section_count = static_cast<int16_t>(lowest + index);
}

// Uses the group count in the state, not the selection in combo 176, so that selection has to be
// read into the state first.
void dsgdlg_panel_fill_splits(HWND dialog, dsgdlg_statetype* state, int panels)
{
    using namespace dsgdlg_panel_split_detail;
    gwcb_reset(dialog, DSGDLG_PANEL_SPLITS_ID);
    std::pair<HWND, int> where(dialog, DSGDLG_PANEL_SPLITS_ID);
    const int count = dsgdlg_panel_splits(panels, state->values.section_count, add_to_combo, &where);
    gwdlg_enable(dialog, DSGDLG_PANEL_SPLITS_ID, count > 0);
    if (count == 0)
        return;
    // One byte longer than the field, so the copy ends in a null even if the field is filled
    // completely.
    char stored[DSG_VALUES_SECTION_TEXT + 1] = "";
    std::memcpy(stored, state->values.section_text, DSG_VALUES_SECTION_TEXT);
    // Starting at -1 searches the whole list. The exact search compares whole entries, so "2-1"
    // does not find "2-1-1".
    const LRESULT found = SendDlgItemMessageA(dialog, DSGDLG_PANEL_SPLITS_ID, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(stored));
    gwcb_set_sel(dialog, DSGDLG_PANEL_SPLITS_ID, found == CB_ERR ? 0 : static_cast<int>(found));
}

void dsgdlg_panel_read_split(HWND dialog, dsgdlg_statetype* state)
{
    const LRESULT index = SendDlgItemMessageW(dialog, DSGDLG_PANEL_SPLITS_ID, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return;
    char text[256] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is asked first and a text that does not fit
    // is left unread.
    if (SendDlgItemMessageA(dialog, DSGDLG_PANEL_SPLITS_ID, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >=
        static_cast<LRESULT>(sizeof text))
        return;
    SendDlgItemMessageA(dialog, DSGDLG_PANEL_SPLITS_ID, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text));
    // Clearing the whole field removes the rest of a longer earlier split, and copying one byte
    // less than its size keeps a null at the end.
    std::memset(state->values.section_text, 0, DSG_VALUES_SECTION_TEXT);
    std::memcpy(state->values.section_text, text, std::min<size_t>(std::strlen(text), DSG_VALUES_SECTION_TEXT - 1));
}

void dsgdlg_panel_take_split(HWND dialog, dsgdlg_statetype* state)
{
    // The stored text is read back after this call, so without a selection the layout is rebuilt
    // from the split stored before.
    dsgdlg_panel_read_split(dialog, state);
    char text[DSG_VALUES_SECTION_TEXT + 1] = "";
    std::memcpy(text, state->values.section_text, DSG_VALUES_SECTION_TEXT);
    layout_panel_groups(text, &state->layout);
}
