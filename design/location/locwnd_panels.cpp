// The location window's panels: the air function of a panel chosen from
// its menu and the numbered groups of plain panels that follow it.
#include "location/locwnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/qa_popup.h"

namespace locwnd_panels_detail {

// Turns a choice from the panel menu into a new panel kind and keeps the groups of plain panels in
// step with it. locwnd_panel_menu stores the clicked panel in the state, the popup reports the
// choice to the window as a command, and locwnd_panel_command applies it to the stored panel.
// Group sizes are kept as text such as 4-3 in section_text, while the layout's ig and ij hold a
// slot's group and its position there, so both must change together. A panel with air has -1 in
// ig.
constexpr int16_t kPlain = 2;

// Stops after count numbers, at the end of the text or when no further dash follows, so the result
// can be shorter than count. With count 2, the text 4-3-2 gives {4, 3}.
std::vector<int> read_parts(const char* text, int count)
{
    std::vector<int> parts;
    const char* p = text;
    while (static_cast<int>(parts.size()) < count && *p != '\0') {
        parts.push_back(static_cast<int>(std::strtol(p, nullptr, 10)));
        p = std::strchr(p, '-');
        if (p == nullptr)
            break;
        ++p;
    }
    return parts;
}

void write_parts(const std::vector<int>& parts, dsg_valuestype* values)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? "-" : "") + std::to_string(parts[i]);
    // Clearing the field first and copying at most one character less than it holds keeps the text
    // zero-terminated.
    std::memset(values->section_text, 0, DSG_VALUES_SECTION_TEXT);
    std::memcpy(values->section_text, text.c_str(), std::min<size_t>(text.size(), DSG_VALUES_SECTION_TEXT - 1));
    values->section_count = static_cast<int16_t>(parts.size());
}

void exchange_groups(dsg_layouttype* layout, int a, int b)
{
    for (int j = 0; j < LAYOUT_PANELS; ++j) {
        // The else matters: a slot just changed from a to b must not be changed back by the second
        // test.
        if (layout->ig[j] == a)
            layout->ig[j] = static_cast<int16_t>(b);
        else if (layout->ig[j] == b)
            layout->ig[j] = static_cast<int16_t>(a);
    }
}

// Brings the groups up to date after the panel's kind changed.
void update_groups(dsgdlg_statetype* state, int panel)
{
    dsg_layouttype* layout = &state->layout;
    std::vector<int> parts = read_parts(state->values.section_text, state->values.section_count);
    // These counts still describe the layout before the change, because layout_count_devices runs
    // at the end.
    const int n = layout->nsupply + layout->nexhaust + layout->nplain;
    const int limit = std::min(n, 5);
    const int group = layout->ig[panel];
    const int position = layout->ij[panel];
    bool emptied = false;
    if (layout->it[panel] == kPlain && group < 0) {
        size_t g = 0;
        // The first group below the limit takes the panel at its end: with sizes {5, 2} and a
        // limit of 5 it joins group 1 at position 2, giving {5, 3}. If no group has room, a new
        // one starts.
        while (g < parts.size() && parts[g] >= limit)
            ++g;
        if (g == parts.size())
            parts.push_back(0);
        layout->ig[panel] = static_cast<int16_t>(g);
        layout->ij[panel] = static_cast<int16_t>(parts[g]);
        ++parts[g];
    } else if (layout->it[panel] != kPlain && group >= 0) {
        if (group < static_cast<int>(parts.size()) && --parts[group] <= 0) {
            parts.erase(parts.begin() + group);
            emptied = true;
        }
        // The panel goes behind the existing air panels; positions count from 0, so their old
        // number is the next position.
        layout->ig[panel] = -1;
        layout->ij[panel] = static_cast<int16_t>(layout->nsupply + layout->nexhaust);
    } else {
        // A change between supply and exhaust leaves the groups alone and needs new counts at
        // most.
        layout_count_devices(layout);
        return;
    }
    // Closes the gap the panel left, in its old group or, when group is -1, among the air panels.
    for (int j = 0; j < LAYOUT_PANELS; ++j) {
        if (j != panel && layout->ig[j] == group && layout->ij[j] > position)
            --layout->ij[j];
    }
    // The erased group's number is free now, so the groups after it move down by one to match
    // parts again.
    if (emptied) {
        for (int j = 0; j < LAYOUT_PANELS; ++j) {
            if (layout->ig[j] > group)
                --layout->ig[j];
        }
    }
    // One pass from the last pair to the first moves a larger group ahead of a smaller one, {2, 3}
    // becoming {3, 2}. The slots are renumbered with each swap so that parts[i] keeps describing
    // group i.
    for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i) {
        if (parts[i] < parts[i + 1]) {
            std::swap(parts[i], parts[i + 1]);
            exchange_groups(layout, i, i + 1);
        }
    }
    write_parts(parts, &state->values);
    layout_count_devices(layout);
}

} // namespace locwnd_panels_detail

int locwnd_panel_set_kind(dsgdlg_statetype* state, int16_t panel, int16_t kind)
{
    if (state == nullptr || panel < 0 || panel >= LAYOUT_PANELS || state->layout.it[panel] == kind)
        return 0;
    // The kind must be stored first, since update_groups reads the new kind from the layout.
    state->layout.it[panel] = kind;
    if (dsg_layoutinputs.panels_slot_order == 0)
        locwnd_panels_detail::update_groups(state, panel);
    return 1;
}

int locwnd_panel_command(HWND window, dsgdlg_statetype* state, int command)
{
    if (state == nullptr)
        return 0;
    const int16_t panel = state->selected_panel;
    if (panel < 0 || panel >= LAYOUT_PANELS)
        return 0;
    int changed = 0;
    // The kind is the distance from the supply command, so the menu numbers must follow the order
    // of the kinds: supply 0, exhaust 1, plain 2.
    if (command >= LOCWND_MENU_SUPPLY && command <= LOCWND_MENU_PLAIN)
        changed = locwnd_panel_set_kind(state, panel, static_cast<int16_t>(command - LOCWND_MENU_SUPPLY));
    else if (command == LOCWND_MENU_SWAP)
        changed = layout_swap_panels_dlg(window, state->layout.ig[panel], state->layout.ij[panel], &state->layout) == 0;
    if (changed)
        InvalidateRect(window, nullptr, TRUE);
    return changed;
}

void locwnd_panel_menu(HWND window, dsgdlg_statetype* state, int16_t panel)
{
    if (state == nullptr || panel < 0 || panel >= LAYOUT_PANELS)
        return;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    qa_popup_add(menu, 24904, LOCWND_MENU_SUPPLY, 1, "Panel with supply air");
    qa_popup_add(menu, 24906, LOCWND_MENU_EXHAUST, 1, "Panel with exhaust air");
    qa_popup_add(menu, 24908, LOCWND_MENU_PLAIN, 1, "Panel only");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    qa_popup_add(menu, 24910, LOCWND_MENU_SWAP, 1, "Swap panels...");
    const int16_t kind = state->layout.it[panel];
    CheckMenuItem(menu, kind == 0 ? LOCWND_MENU_SUPPLY : kind == 1 ? LOCWND_MENU_EXHAUST : LOCWND_MENU_PLAIN,
                  MF_BYCOMMAND | MF_CHECKED);
    // Must be set before the menu is shown, because locwnd_panel_command finds the panel here.
    state->selected_panel = panel;
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, window, nullptr);
    // The menu is not attached to a window, so it has to be destroyed here.
    DestroyMenu(menu);
}
