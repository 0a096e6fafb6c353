// The dialog of one custom silencer (561): sizes, length, attenuations,
// accepted damper sizes and the compatible dampers of the catalogue.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "gwdlg.h"
#include "eto/eto_dialogs.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "tools/silencer_dialogs.h"
#include "tools/tools_ids.h"

namespace silencer_dlg_detail {

// Shows one silencer in a modal dialog, checks what the user entered and gives the record back
// only on OK. silencer_dlg builds a SilencerState on its stack and points silState at it, because
// the dialog procedure and its helpers reach their data through that pointer. initDialog fills the
// controls from the working record, the shape and accept-only switches then steer which fields are
// enabled, and readFields turns the controls back into a record. The damper list is drawn by its
// owner, so its items are painted by silencer_draw_damper_item.
struct SilencerState {
    qpsi_silencertype record;
    bool rectangular;
    bool acceptOnly;
    int32_t index;
    const gwarray* silencers;
    gwszarray dampers; // wide damper ids of the catalogue
};
SilencerState* silState = nullptr;

void setLabels(HWND dlg)
{
    // Both connection shapes share the same controls: for a circular silencer the size field means
    // the diameter and the first range pair the diameter range.
    const bool rect = silState->rectangular;
    eto_set_text(dlg, IDC_SIL_SIZE_LABEL, rect ? 24326 : 24324, rect ? "Connection Width x Height:" : "Connection Diameter:");
    eto_set_text(dlg, IDC_SIL_RANGE1_LABEL, rect ? 24332 : 24336, rect ? "Width range:" : "Diameter range:");
    eto_set_text(dlg, IDC_SIL_RANGE2_LABEL, 24334, "Height range:");
}

// The silencer's own size read from 102 and 103 (0 for what is not a number).
int16_t ownSize(HWND dlg, int id)
{
    // The limits span the whole int16_t range, because this only mirrors a value while the user is
    // still typing; the real check for 1 to 9999 waits until OK.
    int16_t value = 0;
    if (gwdlg_get_short(dlg, id, &value, -32768, 32767, 0) != 0)
        value = 0;
    return value;
}

// With the accept-only flag on, the range fields show the silencer's own size.
void followOwnSize(HWND dlg)
{
    // With the flag off, the range fields belong to the user and must not be overwritten.
    if (!silState->acceptOnly)
        return;
    const int16_t size = ownSize(dlg, IDC_SIL_SIZE);
    // A circular silencer has no height, so its height range shows 0 whatever the disabled height
    // field still holds.
    const int16_t height = silState->rectangular ? ownSize(dlg, IDC_SIL_HEIGHT) : 0;
    gwdlg_set_short(dlg, IDC_SIL_RANGE0, size, 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 1, size, 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 2, height, 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 3, height, 0);
}

// Brings enabling, labels and mirrored ranges into line with the two switches in silState. It has
// to be called after either switch changes, and the new value must already be stored there.
void enableFields(HWND dlg)
{
    const bool rect = silState->rectangular;
    const bool ranges = !silState->acceptOnly;
    gwdlg_enable(dlg, IDC_SIL_HEIGHT, rect);
    gwdlg_enable(dlg, IDC_SIL_RANGE0, ranges);
    gwdlg_enable(dlg, IDC_SIL_RANGE0 + 1, ranges);
    // The height range needs both conditions: a rectangular connection and ranges of its own.
    gwdlg_enable(dlg, IDC_SIL_RANGE0 + 2, rect && ranges);
    gwdlg_enable(dlg, IDC_SIL_RANGE0 + 3, rect && ranges);
    setLabels(dlg);
    followOwnSize(dlg);
}

// True when the id is one of the "|"-separated ids of the list, ignoring case.
bool listHolds(const char* list, const wchar_t* id)
{
    std::wstring item;
    for (const char* p = list;; ++p) {
        // The terminating zero closes an item just as "|" does, so the last id is compared too.
        // With "A1|B2" and the id "b2", "A1" fails at the bar and "B2" matches at the end. Empty
        // items never match.
        if (*p == '|' || *p == '\0') {
            if (!item.empty() && _wcsicmp(item.c_str(), id) == 0)
                return true;
            item.clear();
            if (*p == '\0')
                return false;
        } else {
            // The step through unsigned char keeps bytes above 127 from being sign-extended: 0xE4
            // becomes 0x00E4 and not 0xFFE4.
            item += static_cast<wchar_t>(static_cast<unsigned char>(*p));
        }
    }
}

// Lists the catalogue's dampers and selects those named in the record. Ids in the record that the
// catalogue does not list get no item.
void fillDampers(HWND dlg)
{
    for (int32_t i = 0; i < silState->dampers.count; ++i) {
        wchar_t id[QPSI_DAMPER_ID_SIZE + 1];
        if (gwwszarray_get(&silState->dampers, i, id, QPSI_DAMPER_ID_SIZE + 1) != 0)
            continue;
        const int item = gwlb_addw(dlg, IDC_SIL_DAMPERS, id);
        // The selection uses the position returned by the list box, not i, since the two differ
        // once an id has been skipped.
        if (item >= 0 && listHolds(silState->record.dampers, id))
            SendDlgItemMessageW(dlg, IDC_SIL_DAMPERS, LB_SETSEL, TRUE, item);
    }
}

void initDialog(HWND dlg)
{
    static const struct {
        int id;
        int32_t number;
        const char* deftext;
    } kTexts[] = {
        {0, 24302, "Custom Silencer"},
        {IDC_SIL_GENERAL, 24304, "GENERAL"},
        {IDC_SIL_ATTENUATION, 24306, "ATTENUATION"},
        {IDC_SIL_COMPATIBLE, 24310, "COMPATIBLE DAMPERS"},
        {IDC_SIL_AUTHORISED, 24308, "AUTHORISED DAMPER CONNECTION SIZES"},
        {IDC_SIL_ID_LABEL, 24320, "ID:"},
        {IDC_SIL_SHAPE_LABEL, 24322, "Connection shape:"},
        {IDC_SIL_LENGTH_LABEL, 24328, "Length:"},
        {IDC_SIL_ACCEPTONLY, 24330, "Accept only silencer duct size"},
        {IDC_SIL_CIRCULAR, 24342, "Circular"},
        {IDC_SIL_RECTANGULAR, 24344, "Rectangular"},
        {IDOK, 2001, "OK"},
        {IDCANCEL, 2002, "Cancel"},
    };
    for (const auto& t : kTexts)
        eto_set_text(dlg, t.id, t.number, t.deftext);
    const qpsi_silencertype& r = silState->record;
    gwdlg_set_text_limitw(dlg, IDC_SIL_ID, r.id, QPSI_ID_CHARS);
    gwdlg_set_short(dlg, IDC_SIL_SIZE, r.size, 0);
    gwdlg_set_short(dlg, IDC_SIL_HEIGHT, r.height, 0);
    gwdlg_set_short(dlg, IDC_SIL_LENGTH, r.length, 0);
    for (int b = 0; b < QPCA_BANDS; ++b)
        gwdlg_set_float(dlg, IDC_SIL_BAND0 + b, r.attenuation[b], 0, 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0, r.widths[0], 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 1, r.widths[1], 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 2, r.heights[0], 0);
    gwdlg_set_short(dlg, IDC_SIL_RANGE0 + 3, r.heights[1], 0);
    CheckDlgButton(dlg, IDC_SIL_ACCEPTONLY, silState->acceptOnly ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dlg, IDC_SIL_CIRCULAR, IDC_SIL_RECTANGULAR,
                     silState->rectangular ? IDC_SIL_RECTANGULAR : IDC_SIL_CIRCULAR);
    fillDampers(dlg);
    // Comes last because it may overwrite the range fields: an accept-only record has its first
    // width below 1, and the fields should then show the silencer's own size instead.
    enableFields(dlg);
}

// The selected damper ids joined by "|"; false when they do not fit the
// record's field.
bool selectedDampers(HWND dlg, char* out)
{
    // Collected in a string first, so that out is written only when the whole list fits.
    std::string joined;
    const int n = gwlb_count(dlg, IDC_SIL_DAMPERS);
    for (int i = 0; i < n; ++i) {
        // LB_GETSEL gives 0 for an unselected item and a negative value on an error; both are
        // skipped.
        if (SendDlgItemMessageW(dlg, IDC_SIL_DAMPERS, LB_GETSEL, i, 0) <= 0)
            continue;
        char id[GW_LIST_TEXT_SIZE];
        gwlb_get_sel(dlg, IDC_SIL_DAMPERS, i, id);
        if (!joined.empty())
            joined += '|';
        joined += id;
    }
    // The separators count as well: "A1|B2" takes 5 characters.
    if (joined.size() > QPSI_DAMPERS_CHARS)
        return false;
    strcpy(out, joined.c_str());
    return true;
}

// The silencer file keeps each band's attenuation as a whole number of
// decibels in one byte: a band takes only what the file gives back, so the
// value accepted is the one shown again after the program starts anew.
constexpr float kMostDecibels = 255.0f;

// The text of a label item: the name of its field in a refusal.
std::string labelText(HWND dlg, int label)
{
    char text[100] = "";
    gwdlg_get_text(dlg, label, text, sizeof text);
    return text;
}

// Reads one band and returns 0 with *attenuation set, or -1 after telling the user the field's
// name and range, with *attenuation unchanged.
int readBand(HWND dlg, int band, float* attenuation)
{
    char word[100];
    qlg_copy_def(word, 20208, sizeof word, "Attenuation");
    const std::string name = std::string(word) + ' ' + labelText(dlg, IDC_SIL_BAND_LABEL0 + band) + ':';
    const int id = IDC_SIL_BAND0 + band;
    float value = 0.0f;
    // The floor comparison refuses fractions: 12.5 becomes 12 and differs, while 12 passes.
    if (gwdlg_get_float(dlg, id, &value, 0.0f, kMostDecibels, 0) != 0 || floorf(value) != value) {
        char range[40];
        snprintf(range, sizeof range, " 0 ... %.0f !", static_cast<double>(kMostDecibels));
        gwdlg_tell_refused(dlg, id, (name + range).c_str());
        return -1;
    }
    *attenuation = value;
    return 0;
}

bool idInUse(const wchar_t* id)
{
    for (int32_t i = 0; i < silState->silencers->count; ++i) {
        qpsi_silencertype other;
        // The silencer being edited must not clash with its own entry. For a new one the index is
        // -1, which no i equals, so all entries are compared. Case is ignored, so "sd1" clashes
        // with "SD1".
        if (i != silState->index && gwarray_get(silState->silencers, i, &other) == 0 && _wcsicmp(other.id, id) == 0)
            return true;
    }
    return false;
}

// The OK checks in their order; the id of the first failing field, or 0 with
// the record filled in.
int readFields(HWND dlg)
{
    // All checks fill this copy, and the state's record is replaced only after the last one, so a
    // refusal halfway leaves no partly changed record behind.
    qpsi_silencertype r = silState->record;
    wchar_t id[QPSI_ID_CHARS + 1] = L"";
    gwdlg_get_textw(dlg, IDC_SIL_ID, id, sizeof id);
    if (id[0] == L'\0')
        return IDC_SIL_ID;
    // A caller may pass no list, and then there is nothing to compare the ID with.
    if (silState->silencers != nullptr && idInUse(id)) {
        char message[201];
        qlg_copy_def(message, 24340, sizeof message, "Silencer ID already in use!");
        gwmsg_info(dlg, message);
        return IDC_SIL_ID;
    }
    wcscpy(r.id, id);
    // A size refused names its field and range, and takes the focus.
    const std::string size = labelText(dlg, IDC_SIL_SIZE_LABEL);
    if (gwdlg_get_short_named(dlg, IDC_SIL_SIZE, size.c_str(), &r.size, 1, 9999) != 0)
        return IDC_SIL_SIZE;
    // A height of 0 is what marks a circular silencer when the record is opened again, so an old
    // height must not survive a change of shape.
    r.height = 0;
    if (silState->rectangular && gwdlg_get_short_named(dlg, IDC_SIL_HEIGHT, size.c_str(), &r.height, 1, 9999) != 0)
        return IDC_SIL_HEIGHT;
    if (gwdlg_get_short_named(dlg, IDC_SIL_LENGTH, labelText(dlg, IDC_SIL_LENGTH_LABEL).c_str(), &r.length, 1,
                              9999) != 0)
        return IDC_SIL_LENGTH;
    for (int b = 0; b < QPCA_BANDS; ++b)
        if (readBand(dlg, b, &r.attenuation[b]) != 0)
            return IDC_SIL_BAND0 + b;
    // Zero ranges stand for accept-only: silencer_dlg sets that flag when the first width is below
    // 1. The fields show the silencer's own size in that case, but those numbers are not stored.
    memset(r.widths, 0, sizeof r.widths);
    memset(r.heights, 0, sizeof r.heights);
    if (!silState->acceptOnly) {
        // The order must match the four consecutive control ids from IDC_SIL_RANGE0. A circular
        // silencer reads only the first two, and its height range stays 0.
        int16_t* ranges[4] = {&r.widths[0], &r.widths[1], &r.heights[0], &r.heights[1]};
        const int fields = silState->rectangular ? 4 : 2;
        for (int k = 0; k < fields; ++k) {
            const std::string name = labelText(dlg, k < 2 ? IDC_SIL_RANGE1_LABEL : IDC_SIL_RANGE2_LABEL);
            if (gwdlg_get_short_named(dlg, IDC_SIL_RANGE0 + k, name.c_str(), ranges[k], 1, 9999) != 0)
                return IDC_SIL_RANGE0 + k;
        }
    }
    if (!selectedDampers(dlg, r.dampers))
        return IDC_SIL_DAMPERS;
    silState->record = r;
    return 0;
}

INT_PTR CALLBACK silencerProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dlg);
        return TRUE;
    case WM_DRAWITEM:
        if (wparam != IDC_SIL_DAMPERS)
            return FALSE;
        silencer_draw_damper_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        switch (id) {
        case IDOK: {
            const int failed = readFields(dlg);
            // The dialog stays open on a refusal, with the focus on the field to correct.
            if (failed != 0)
                gwdlg_set_focus(dlg, failed);
            else
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case IDC_SIL_CIRCULAR:
        case IDC_SIL_RECTANGULAR:
            // Stored before enableFields, which reads the shape from the state.
            silState->rectangular = id == IDC_SIL_RECTANGULAR;
            CheckRadioButton(dlg, IDC_SIL_CIRCULAR, IDC_SIL_RECTANGULAR, id);
            enableFields(dlg);
            return TRUE;
        case IDC_SIL_ACCEPTONLY:
            silState->acceptOnly = IsDlgButtonChecked(dlg, IDC_SIL_ACCEPTONLY) == BST_CHECKED;
            enableFields(dlg);
            return TRUE;
        case IDC_SIL_SIZE:
        case IDC_SIL_HEIGHT:
            // Each edit of the size or height is copied at once into the range fields while
            // accept-only is on. The pointer is tested because it is set only while silencer_dlg
            // runs the dialog.
            if (HIWORD(wparam) == EN_CHANGE && silState != nullptr)
                followOwnSize(dlg);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

} // namespace silencer_dlg_detail

// Paints the whole item anew, background first, so that the cross of an earlier selection
// disappears. It uses nothing but the item structure and the list box's text.
void silencer_draw_damper_item(const DRAWITEMSTRUCT* item)
{
    // Windows sends the item id -1 for an empty list box, which has no text to fetch.
    if (item == nullptr || item->itemID == static_cast<UINT>(-1))
        return;
    const HDC dc = item->hDC;
    const RECT& rc = item->rcItem;
    const int side = rc.bottom - rc.top;
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    const int left = rc.left + 2;
    const int top = rc.top + 2;
    // The item height gives the square's side. With an item 16 high at (0, 0) the square runs from
    // 2 to 14, and since Rectangle leaves out its right and bottom edge, the last pixel drawn is
    // 13.
    const int right = rc.left + side - 2;
    const int bottom = rc.bottom - 2;
    Rectangle(dc, left, top, right, bottom);
    if (item->itemState & ODS_SELECTED) {
        MoveToEx(dc, left, top, nullptr);
        // LineTo leaves out its end point, so the cross stops just inside the border.
        LineTo(dc, right - 1, bottom - 1);
        MoveToEx(dc, left, bottom - 1, nullptr);
        LineTo(dc, right - 1, top);
    }
    // The device context belongs to the list box and must go back with its original objects. The
    // stock and system brushes used here need no deletion.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    wchar_t text[GW_LIST_TEXT_SIZE] = L"";
    SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(dc, rc.left + side + 8, rc.top + 2, text, static_cast<int>(wcslen(text)));
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

int silencer_dlg(HWND parent, qpsi_silencertype* silencer, int32_t index, const gwarray* silencers)
{
    using namespace silencer_dlg_detail;
    if (silencer == nullptr)
        return -1;
    // The shape and the accept-only flag are not stored in the record but derived from it: a
    // positive height means rectangular, and a first width below 1 means accept-only.
    SilencerState state{*silencer, silencer->height > 0, silencer->widths[0] < 1, index, silencers, {}};
    gwptrarray_init(&state.dampers);
    // The result is not tested: when the catalogue cannot be read, the dialog opens with an empty
    // damper list.
    silencer_damper_ids(&state.dampers);
    SilencerState* outer = silState;
    // Must be set before the dialog starts, because WM_INITDIALOG already uses it. The previous
    // pointer is put back afterwards, so a nested call does not disturb an outer dialog.
    silState = &state;
    const INT_PTR rc = gwdlg_modalw(parent, IDD_SILENCER, silencerProc);
    silState = outer;
    gwszarray_release(&state.dampers);
    if (rc != IDOK)
        return -1;
    *silencer = state.record;
    return 0;
}
