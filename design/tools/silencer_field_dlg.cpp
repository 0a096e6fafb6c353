// The edit field that picks a custom silencer for a design row (dialog 355).
#include <string.h>
#include <wchar.h>

#include <functional>
#include <utility>

#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwstate.h"
#include "tools/silencer_dialogs.h"
#include "tools/tools_ids.h"

namespace silencer_field_detail {

// Offers silencers in a combo box and gives the chosen one back on OK. Both public functions end
// in run, which keeps a FieldState on its stack and points fieldState at it for the dialog
// procedure. silencer_field_dlg offers the caller's array as it is, while silencer_field_pick
// offers a filtered copy of the user silencers and supplies a callback that filters again after
// the list was edited. The record in the state is the current choice, and an empty ID in it means
// none.
struct FieldState {
    const wchar_t* title;
    const gwarray* silencers;
    qpsi_silencertype record;
    // Makes the offered silencers again after the user edited the list;
    // empty when the caller's array is offered as it is.
    std::function<void()> offerAgain;
};
FieldState* fieldState = nullptr;

// The offered copy of the user silencers, released with the object.
class OfferedSilencers {
public:
    OfferedSilencers(silencer_offer_fn offer, const void* context) : offer_(offer), context_(context)
    {
        gwarray_init(&array_, sizeof(qpsi_silencertype));
    }
    ~OfferedSilencers() { gwarray_release(&array_); }
    OfferedSilencers(const OfferedSilencers&) = delete;
    OfferedSilencers& operator=(const OfferedSilencers&) = delete;
    const gwarray* array() const { return &array_; }
    void gather(const gwarray* library)
    {
        // Emptied first, because gather runs again after each confirmed edit and would otherwise
        // add every silencer twice.
        gwarray_reset(&array_);
        qpsi_silencertype s;
        // A null offer function accepts every silencer.
        for (int32_t i = 0; i < library->count; ++i)
            if (gwarray_get(library, i, &s) == 0 && (offer_ == nullptr || offer_(&s, context_)))
                gwarray_append(&array_, &s);
    }

private:
    silencer_offer_fn offer_;
    const void* context_;
    gwarray array_;
};

// Rebuilds the combo box and selects the record's silencer by its ID, ignoring case. When the ID
// is empty or not among the offered ones, " -" at position 0 is selected.
void fillCombo(HWND dlg)
{
    gwcb_reset(dlg, IDC_SILFIELD_COMBO);
    gwcb_addw(dlg, IDC_SILFIELD_COMBO, L" -");
    int selected = 0;
    for (int32_t i = 0; i < fieldState->silencers->count; ++i) {
        qpsi_silencertype s;
        if (gwarray_get(fieldState->silencers, i, &s) != 0)
            continue;
        const int item = gwcb_addw(dlg, IDC_SILFIELD_COMBO, s.id);
        // The test for 0 keeps the first match when an ID occurs twice.
        if (selected == 0 && fieldState->record.id[0] != L'\0' && _wcsicmp(s.id, fieldState->record.id) == 0)
            selected = item;
    }
    gwcb_set_sel(dlg, IDC_SILFIELD_COMBO, selected);
}

// The combo box's choice into the record; false when nothing is chosen.
bool takeSelection(HWND dlg)
{
    const int item = gwcb_get_sel(dlg, IDC_SILFIELD_COMBO, -1, nullptr);
    if (item < 0)
        return false;
    memset(&fieldState->record, 0, sizeof fieldState->record);
    // Position 0 is " -" and leaves the record all zeros; position 3 is the array element 2. This
    // needs the combo box to keep the order in which fillCombo added the entries.
    if (item > 0)
        gwarray_get(fieldState->silencers, item - 1, &fieldState->record);
    return true;
}

// "Edit own silencers...": the chosen silencer is followed through the
// list, so a new ID or other sizes given to it there stay chosen.
void editList(HWND dlg)
{
    qpsi_silencertype& chosen = fieldState->record;
    int32_t place = chosen.id[0] != L'\0' ? qpsi_find_silencer(chosen.id, nullptr) : -1;
    // Cancelling the list leaves the record and the combo box as they were.
    if (silencer_list_follow_dlg(dlg, &place) != 0)
        return;
    const gwarray* library = qpsi_get_silencers_pointer();
    // Read again from the list by its place, since the ID may have changed. A deleted silencer, or
    // none chosen before, clears the choice.
    if (place < 0 || library == nullptr || gwarray_get(library, place, &chosen) != 0)
        memset(&chosen, 0, sizeof chosen);
    // The offer must be renewed before fillCombo, which lists from it and looks up the refreshed
    // ID in it.
    if (fieldState->offerAgain)
        fieldState->offerAgain();
    fillCombo(dlg);
}

void initDialog(HWND dlg)
{
    wchar_t title[301];
    swprintf(title, 301, L"%hs - %ls", gwst.caption != nullptr ? gwst.caption : "", fieldState->title);
    SetWindowTextW(dlg, title);
    eto_set_text(dlg, IDOK, 2001, "OK");
    eto_set_text(dlg, IDCANCEL, 2002, "Cancel");
    eto_set_text(dlg, IDC_SILFIELD_EDITLIST, 24482, "Edit own silencers...");
    fillCombo(dlg);
}

INT_PTR CALLBACK fieldProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK:
            if (!takeSelection(dlg)) {
                MessageBeep(MB_OK);
                gwdlg_set_focus(dlg, IDC_SILFIELD_COMBO);
            } else {
                EndDialog(dlg, IDOK);
            }
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case IDC_SILFIELD_EDITLIST:
            // The combo box's choice has to reach the record first, because editList follows the
            // silencer named there.
            takeSelection(dlg);
            editList(dlg);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

int run(HWND parent, const wchar_t* title, const gwarray* silencers, qpsi_silencertype* silencer,
        std::function<void()> offerAgain)
{
    // *silencer is also an input: its ID decides the entry selected at the start, so the caller
    // must fill or clear it beforehand.
    FieldState state{title != nullptr ? title : L"", silencers, *silencer, std::move(offerAgain)};
    FieldState* outer = fieldState;
    fieldState = &state;
    const INT_PTR rc = gwdlg_modalw(parent, IDD_SILENCER_FIELD, fieldProc);
    fieldState = outer;
    if (rc != IDOK)
        return -1;
    *silencer = state.record;
    return 0;
}

} // namespace silencer_field_detail

int silencer_field_dlg(HWND parent, const wchar_t* title, const gwarray* silencers, qpsi_silencertype* silencer)
{
    if (silencers == nullptr || silencer == nullptr)
        return -1;
    // The null pointer makes an empty callback, so the array is offered unchanged after an edit of
    // the list.
    return silencer_field_detail::run(parent, title, silencers, silencer, nullptr);
}

int silencer_field_pick(HWND parent, const wchar_t* title, silencer_offer_fn offer, const void* context,
                        qpsi_silencertype* silencer)
{
    const gwarray* library = qpsi_get_silencers_pointer();
    if (library == nullptr || silencer == nullptr)
        return -1;
    silencer_field_detail::OfferedSilencers offered(offer, context);
    offered.gather(library);
    // The callback refills the same array object, so the pointer held in the state stays valid.
    // offered lives until run has returned, which the captured reference relies on.
    return silencer_field_detail::run(parent, title, offered.array(), silencer,
                                      [&offered, library] { offered.gather(library); });
}
