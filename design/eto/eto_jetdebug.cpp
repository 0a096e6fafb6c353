// The jet debug table and its dialog.
#include "eto/eto_jetdebug.h"

#include <string>
#include <vector>

#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_ids.h"
#include "gwdlg.h"

namespace eto_jetdebug_detail {

// Each set is one flat array, in which a device's jets lie together: the entry is at device *
// JET_DEBUG_JETS + jet.
constexpr int kEntries = JET_DEBUG_DEVICES * JET_DEBUG_JETS;

// A jet of -1 marks a slot that has not been filled, which keeps it distinct from one filled with
// an empty text.
struct Entry {
    int32_t jet = -1;
    std::string text;
};

// The sets get their full size once and are never resized, so an index within the limits stays
// valid. Devices are counted separately for isothermal and other jets, while jets is a single
// maximum over all sets. The refilled flag tells the dialog that its kept selection belongs to
// earlier contents.
struct Table {
    std::vector<Entry> sets[2][3];   // [isothermal][airflow case]
    int16_t devices[2] = {0, 0};
    int16_t jets = 0;
    bool refilled = true;

    Table()
    {
        for (auto& iso : sets) {
            for (auto& c : iso) {
                c.resize(kEntries);
            }
        }
    }
};

Table& table()
{
    static Table t;
    return t;
}

// The dialog's selection, kept between openings.
struct Selection {
    int16_t device = 0, jet = 0, aircase = JET_CASE_NORMAL, isothermal = 0;
};
Selection selection;

// Lists the indices 0 to count - 1 and corrects a selection that no longer fits: with a count of
// 3, a kept 5 becomes 0. A count of 0 also leaves 0 selected, for which the table then has no text
// to show.
void fill_combo(HWND dlg, int id, int count, int16_t* selected)
{
    gwcb_reset(dlg, id);
    for (int i = 0; i < count; ++i) {
        gwcb_add(dlg, id, std::to_string(i).c_str());
    }
    if (*selected >= count || *selected < 0) {
        *selected = 0;
    }
    gwcb_set_sel(dlg, id, *selected);
}

void refresh(HWND dlg)
{
    jet_debug_table_show(dlg, IDC_ETO_JET_TEXT, selection.device, selection.jet, selection.aircase,
                         selection.isothermal);
}

// Both lists come before refresh, because fill_combo may correct the selection that refresh
// displays. The device list depends on the isothermal choice, so a change of that choice needs
// this whole sequence.
void fill(HWND dlg)
{
    fill_combo(dlg, IDC_ETO_JET_DEVICE, jet_debug_table_devices(selection.isothermal), &selection.device);
    fill_combo(dlg, IDC_ETO_JET_JET, table().jets, &selection.jet);
    refresh(dlg);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        static const eto_texttype kTexts[] = {
            {0, 24802, "Jet debug"},
            {IDC_ETO_JET_DEVICE_LABEL, 24804, "Device index:"},
            {IDC_ETO_JET_JET_LABEL, 24806, "Jet index:"},
            {IDC_ETO_JET_ISOTHERMAL, 24808, "Isothermal jets"},
            {IDC_ETO_JET_CASE_LABEL, 24810, "Airflow case:"},
            {IDC_ETO_JET_NORMAL, 24812, "Normal"},
            {IDC_ETO_JET_MIN, 24814, "Min"},
            {IDC_ETO_JET_BOOST, 24816, "Boost"},
        };
        eto_set_texts(dlg, kTexts, sizeof kTexts / sizeof kTexts[0]);
        // The selection survives closing the dialog, but returns to its defaults on the first
        // opening and after each table reset.
        if (table().refilled) {
            selection = Selection();
            table().refilled = false;
        }
        // With the case controls destroyed, the user could not leave a Min or Boost kept from an
        // earlier opening, so the case is forced back to normal.
        if (!dsg_st.zunt_series) {
            selection.aircase = JET_CASE_NORMAL;
            for (int id : {IDC_ETO_JET_CASE_LABEL, IDC_ETO_JET_NORMAL, IDC_ETO_JET_MIN, IDC_ETO_JET_BOOST}) {
                DestroyWindow(GetDlgItem(dlg, id));
            }
        } else {
            CheckRadioButton(dlg, IDC_ETO_JET_NORMAL, IDC_ETO_JET_BOOST,
                             selection.aircase == JET_CASE_MIN     ? IDC_ETO_JET_MIN
                             : selection.aircase == JET_CASE_BOOST ? IDC_ETO_JET_BOOST
                                                                   : IDC_ETO_JET_NORMAL);
        }
        CheckDlgButton(dlg, IDC_ETO_JET_ISOTHERMAL, selection.isothermal ? BST_CHECKED : BST_UNCHECKED);
        fill(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_ETO_JET_DEVICE:
        case IDC_ETO_JET_JET:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                selection.device = static_cast<int16_t>(gwcb_get_sel(dlg, IDC_ETO_JET_DEVICE, -1, nullptr));
                selection.jet = static_cast<int16_t>(gwcb_get_sel(dlg, IDC_ETO_JET_JET, -1, nullptr));
                // Negative results become 0, so the selection stays usable as an index.
                if (selection.device < 0) {
                    selection.device = 0;
                }
                if (selection.jet < 0) {
                    selection.jet = 0;
                }
                refresh(dlg);
            }
            return TRUE;
        case IDC_ETO_JET_ISOTHERMAL:
            selection.isothermal = IsDlgButtonChecked(dlg, IDC_ETO_JET_ISOTHERMAL) == BST_CHECKED ? 1 : 0;
            fill(dlg);
            return TRUE;
        case IDC_ETO_JET_NORMAL:
        case IDC_ETO_JET_MIN:
        case IDC_ETO_JET_BOOST:
            selection.aircase = LOWORD(wp) == IDC_ETO_JET_MIN     ? JET_CASE_MIN
                                : LOWORD(wp) == IDC_ETO_JET_BOOST ? JET_CASE_BOOST
                                                                  : JET_CASE_NORMAL;
            refresh(dlg);
            return TRUE;
        case IDCANCEL:
        case IDOK:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace eto_jetdebug_detail

// Jet 0 of the normal case opens a new device, and other entries go to the device opened last in
// the same isothermal set. A device's normal jet 0 must therefore be added before its Min and
// Boost texts. If the count rises from 1 to 2, a following jet 3 lands at 1 * JET_DEBUG_JETS + 3.
int jet_debug_table_add(int32_t jet, const char* text, int16_t aircase, int16_t isothermal)
{
    using namespace eto_jetdebug_detail;
    if (jet < 0 || jet >= JET_DEBUG_JETS || aircase < JET_CASE_MIN || aircase > JET_CASE_BOOST) {
        return -1;
    }
    Table& t = table();
    int set = isothermal ? 1 : 0;
    if (jet == 0 && aircase == JET_CASE_NORMAL) {
        if (t.devices[set] >= JET_DEBUG_DEVICES) {
            return -1;
        }
        ++t.devices[set];
    }
    // Without an opened device the index below would be negative.
    if (t.devices[set] == 0) {
        return -1;
    }
    Entry& e = t.sets[set][aircase][(t.devices[set] - 1) * JET_DEBUG_JETS + jet];
    e.jet = jet;
    e.text = text ? text : "";
    // Adding jet 2 raises the count to at least 3. A device with fewer jets than this maximum
    // shows a blank text for the rest.
    if (jet + 1 > t.jets) {
        t.jets = static_cast<int16_t>(jet + 1);
    }
    return 0;
}

void jet_debug_table_reset(void)
{
    using namespace eto_jetdebug_detail;
    Table& t = table();
    for (auto& iso : t.sets) {
        for (auto& c : iso) {
            for (Entry& e : c) {
                e = Entry();
            }
        }
    }
    t.devices[0] = t.devices[1] = 0;
    t.jets = 0;
    t.refilled = true;
}

// Gives null both for arguments out of range and for a slot not yet filled. The pointer belongs to
// the table, so it must not be kept across a reset or a new add to the same slot.
const char* jet_debug_table_text(int16_t device, int16_t jet, int16_t aircase, int16_t isothermal)
{
    using namespace eto_jetdebug_detail;
    if (device < 0 || device >= JET_DEBUG_DEVICES || jet < 0 || jet >= JET_DEBUG_JETS || aircase < JET_CASE_MIN ||
        aircase > JET_CASE_BOOST) {
        return nullptr;
    }
    const Entry& e = table().sets[isothermal ? 1 : 0][aircase][device * JET_DEBUG_JETS + jet];
    return e.jet < 0 ? nullptr : e.text.c_str();
}

int16_t jet_debug_table_devices(int16_t isothermal)
{
    return eto_jetdebug_detail::table().devices[isothermal ? 1 : 0];
}

int16_t jet_debug_table_jets(void)
{
    return eto_jetdebug_detail::table().jets;
}

void jet_debug_table_show(HWND dlg, int id, int16_t device, int16_t jet, int16_t aircase, int16_t isothermal)
{
    const char* text = jet_debug_table_text(device, jet, aircase, isothermal);
    // A null text blanks the item, so nothing from the previous selection stays visible.
    SetDlgItemTextA(dlg, id, text ? text : "");
}

int eto_jet_debug_dlg(HWND parent)
{
    gwdlg_modalw(parent, IDD_ETO_JETDEBUG, eto_jetdebug_detail::proc);
    return 0;
}
