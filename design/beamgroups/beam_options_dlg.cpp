// The options and accessories dialog (502) of one beam of a group: the
// product's extended parameters, its accessories (an owner-drawn list that
// refuses what may not be chosen) and a special colour, on a working copy of
// the beam's row written back on OK.
#include "beamgroups/beam_options_dlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "beams/qpbe_code.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_edit.h"
#include "eto/eto_dialogs.h"
#include "formula/qfncparams.h"
#include "gwarray.h"
#include "gwdlg.h"
#include "hoods/hood_brenno.h"
#include "language/qlg_texts.h"
#include "parameters/qpcpar.h"
#include "params/dsg_partext.h"
#include "product/qpcp_text.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"
#include "tables/duv_colors.h"
#include "tables/duv_listrelease.h"
#include "tools/m2d_pictures.h"
#include "units/qa_units.h"
#include "varbuf/qa_accessory.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace beam_options_dlg_detail {

// Lets the user edit one beam's row through a modal dialog whose state lives on the stack of
// beam_options_dialog and is reached by the window procedure through the pointer options. The
// entry copies the row and loads it into the product configuration before the window opens,
// because initialisation already reads both. From then on a change travels from the control into
// the configuration, from there into the copied row, and from the row into the preview drawing. A
// busy flag drops commands that arrive while another message is being handled. The group's slot is
// written after the dialog has ended with OK.
enum {
    COLOUR = 101,
    LABEL_FIRST = 151,
    PARAM_FIRST = 201,
    PREVIEW = 240,
    ACCESSORY_LIST = 250,
    // Command number that init posts to the dialog itself; it must fit in 16 bits because command
    // receives the low word of wparam.
    FILL = 9999,
    // Ten lines give labels 151 to 160 and combos 201 to 210; more lines must not let the combo
    // range reach PREVIEW at 240.
    PARAM_SLOTS = 10
};

// Working state of one open dialog. The configuration, the colour list and the preview handle are
// released by beam_options_dialog, while groupcode merely points into the caller's work record.
struct OptionsState {
    const char* groupcode = "";
    bool lockOpening = false;
    bool colourSelectable = false;
    bool busy = false;
    qpcexetype config{};
    dsg_devicetype row{};
    gwarray colours{};
    // Colour code in the size of the row's catcode. It outlives a parameter choice that disables
    // the colour combo, so the colour is selected again when the combo is enabled once more.
    char colour[sizeof row.catcode] = "";
    qd_handle_type* preview = nullptr;
};
// Points to the state in beam_options_dialog's frame, so the helpers below may run only while that
// function does.
OptionsState* options = nullptr;

const qpcpartype* productParams()
{
    return static_cast<const qpcpartype*>(options->config.product.params.items);
}

// Finds the first parameter of the accessory class, or null when the product has none. The pointer
// leads into the configuration's own list and must not be kept past its release.
const qpcpartype* accessoryParam()
{
    const qpcexetype& c = options->config;
    for (int32_t i = 0; i < c.product.params.count; ++i)
        if (productParams()[i].parclass == QPC_CLASS_ACCESSORY)
            return &productParams()[i];
    return nullptr;
}

// Writes the row's parameters out as text and looks for the opening there; a result other than 1
// counts as no opening.
bool rowHasOpening(const dsg_devicetype& row)
{
    char text[DSG_PARAMS_SIZE];
    qa_varbuf_write_bm_params(&row, text, sizeof text);
    return qpbe_has_aq(text) == 1;
}

// The opening of a beam without one is locked while two others have one.
bool openingLocked(const beam_group_worktype* work, int slot)
{
    // A beam that has an opening stays editable, so the opening can still be taken away. It also
    // means the count below covers other beams alone.
    if (rowHasOpening(work->slots[slot]))
        return false;
    int withOpening = 0;
    // Beams stand in the odd slots. With openings in slots 1 and 3, a beam without one in slot 5
    // counts two and is locked, while slot 1 has already returned false.
    for (int s = 1; s < BEAM_GROUP_COLUMNS; s += 2)
        if (beam_slot_is_beam(work->slots, s) && rowHasOpening(work->slots[s]))
            ++withOpening;
    return withOpening >= 2;
}

// Loads the copied row into the configuration. The order matters: the product comes first, then
// the selection from the beam's code, then the row's own pairs, which therefore override what the
// code gave.
void setUp(const qpcptype* product)
{
    qpcexetype& c = options->config;
    qpcexe_set_product(nullptr, &c, product);
    qpcexe_preselected(&c, options->row.coolcode, "", "", "", "");
    const dsg_devicetype& row = options->row;
    for (int16_t i = 0; i < row.nparams; ++i)
        qfncparams_set_value_sz(&c.params, row.params[i].key, 1, row.params[i].value);
    if (const qpcpartype* acc = accessoryParam()) {
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(acc->values.items);
        // The index of a value is also its index in accselected and its line in the list box,
        // hence the bound on both loops over values and lines.
        for (int32_t v = 0; v < acc->values.count && v < QPC_MAX_ACCESSORIES; ++v)
            c.accselected[v] = qa_is_accessory_set_sz(row.accessories, values[v].text) == 1 ? 1 : 0;
    }
    std::snprintf(options->colour, sizeof options->colour, "%s", row.catcode);
    duv_colors_read(&options->colours, static_cast<short>(qlg_get_language_id()));
}

// Enables the colour combo when parameter CO has the value X in either case, and selects the
// remembered colour. An index of -1 clears the selection, which ok later reads as no colour
// chosen.
void colourState(HWND dlg)
{
    char co[16] = "";
    options->colourSelectable = qfncparams_get_value_sz(&options->config.params, "CO", co) == 1 && _stricmp(co, "X") == 0;
    HWND combo = GetDlgItem(dlg, COLOUR);
    EnableWindow(combo, options->colourSelectable);
    const int found = options->colourSelectable ? duv_color_find(&options->colours, options->colour, nullptr) : -1;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

// The chosen colour's code; no choice leaves the code as it is.
void takeColour(HWND dlg)
{
    // The combo's index is used directly in the colour list, so the combo has to keep the order in
    // which init added the entries.
    const LRESULT i = SendDlgItemMessageW(dlg, COLOUR, CB_GETCURSEL, 0, 0);
    if (i >= 0 && i < options->colours.count)
        std::snprintf(options->colour, sizeof options->colour, "%s",
                      static_cast<const duv_colortype*>(options->colours.items)[i].key);
}

// Copies the list box selection into the configuration. Lines and values share their index because
// init adds the values in order.
void takeAccessories(HWND dlg)
{
    const LRESULT n = SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
        options->config.accselected[i] = SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_GETSEL, i, 0) > 0 ? 1 : 0;
}

// The row follows the configuration: the chosen accessories joined by ",",
// the pairs the configuration names and the colour.
void storeRow()
{
    dsg_devicetype& row = options->row;
    const qpcexetype& c = options->config;
    std::string accessories;
    // Chosen values keep the product's order, whatever order they were clicked in: with the first
    // and third of A, B, C chosen the text is "A,C", and with none it is empty.
    if (const qpcpartype* acc = accessoryParam()) {
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(acc->values.items);
        for (int32_t v = 0; v < acc->values.count && v < QPC_MAX_ACCESSORIES; ++v) {
            if (!c.accselected[v])
                continue;
            if (!accessories.empty())
                accessories += ',';
            accessories += values[v].text;
        }
    }
    std::snprintf(row.accessories, sizeof row.accessories, "%s", accessories.c_str());
    for (int32_t p = 0; p < c.product.params.count; ++p) {
        const qpcpartype& par = productParams()[p];
        if (par.parclass == QPC_CLASS_ACCESSORY)
            continue;
        // Only pairs the row already has are rewritten. A parameter without a pair in the row adds
        // none, and a pair the configuration does not name keeps its value.
        for (int16_t i = 0; i < row.nparams; ++i) {
            if (_stricmp(row.params[i].key, par.name) != 0)
                continue;
            char value[UNIT_NUMBER_TEXT_SIZE] = "";
            // A value that cannot be read is stored as empty text; one held in inches is
            // converted, so the row gets millimetres.
            if (qfncparams_get_value_sz_at(&c.params, p, value) < 0)
                value[0] = 0;
            else if (dsg_param_in_inches(&c, p))
                unit_sz_inch_to_mm(value);
            std::snprintf(row.params[i].value, sizeof row.params[i].value, "%s", value);
        }
    }
    std::snprintf(row.catcode, sizeof row.catcode, "%s", options->colour);
}

// Clears the drawing and builds it again from the row, so storeRow has to run first for a change
// to show. Without a preview control it does nothing.
void preview()
{
    if (!options->preview)
        return;
    qd_obj_delete_all(options->preview);
    m2d_beam_group_model_by_code(options->preview, options->groupcode, &options->row);
}

// The extended parameters the dialog shows (system parameters left out),
// each with its line: the line is the parameter's place among the extended
// ones, as the configuration fills the combos.
template <class Visit>
void shownParams(Visit visit)
{
    const qpcexetype& c = options->config;
    for (int j = 0; j < c.nextended && j < PARAM_SLOTS; ++j) {
        const qpcpartype& par = productParams()[c.nbase + j];
        if (par.name[0] != 'Z')
            visit(par, j);
    }
}

// The extended parameter's combo, by the parameter's name; 0 for none.
int comboOf(const char* name)
{
    int id = 0;
    shownParams([&](const qpcpartype& par, int line) {
        if (id == 0 && _stricmp(par.name, name) == 0)
            id = PARAM_FIRST + line;
    });
    return id;
}

// Fills the combos and the accessory list from the configuration, then applies the dialog's own
// locks. These come last so that the filling cannot undo them: TC is disabled for every beam, AQ
// when openingLocked said so.
void fill(HWND dlg)
{
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    qpcexe_fill_dlg(dlg, 0, PARAM_FIRST, ACCESSORY_LIST, &options->config, 0);
    colourState(dlg);
    if (const int tc = comboOf("TC"))
        EnableWindow(GetDlgItem(dlg, tc), FALSE);
    if (const int aq = comboOf("AQ"); aq && options->lockOpening)
        EnableWindow(GetDlgItem(dlg, aq), FALSE);
    SetCursor(old);
    InvalidateRect(dlg, nullptr, TRUE);
}

void init(HWND dlg)
{
    eto_set_text(dlg, 0, 2722, "Options and accessories");
    static const struct { int id; int32_t number; const char* text; } fixed[] = {
        {31, 2734, "PREVIEW"}, {34, 2724, "EXTENDED PARAMETERS"}, {35, 2726, "ACCESSORIES"},
        {36, 2728, "SPECIAL COLOR"}, {IDOK, 2001, "OK"}, {IDCANCEL, 2002, "Cancel"}};
    for (const auto& t : fixed)
        eto_set_text(dlg, t.id, t.number, t.text);
    options->preview = hood_brenno_preview_control(dlg, PREVIEW);
    const qpcexetype& c = options->config;
    // Marks the lines that carry a parameter; the rest, including the gaps left by system
    // parameters, are blanked and disabled below.
    bool used[PARAM_SLOTS] = {};
    shownParams([dlg, &used](const qpcpartype& par, int line) {
        SetDlgItemTextW(dlg, LABEL_FIRST + line, duv_lngtext(par.language, par.english));
        used[line] = true;
    });
    for (int line = 0; line < PARAM_SLOTS; ++line) {
        if (used[line])
            continue;
        SetDlgItemTextW(dlg, LABEL_FIRST + line, L"");
        EnableWindow(GetDlgItem(dlg, LABEL_FIRST + line), FALSE);
        EnableWindow(GetDlgItem(dlg, PARAM_FIRST + line), FALSE);
    }
    if (const qpcpartype* acc = accessoryParam()) {
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(acc->values.items);
        for (int32_t v = 0; v < acc->values.count && v < QPC_MAX_ACCESSORIES; ++v) {
            SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(duv_lngtext(values[v].language, values[v].english)));
            // Selects the accessories that setUp found in the row, so the first takeAccessories
            // does not lose them.
            SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_SETSEL, c.accselected[v] ? TRUE : FALSE, v);
        }
    }
    for (int32_t i = 0; i < options->colours.count; ++i) {
        const duv_colortype& colour = static_cast<const duv_colortype*>(options->colours.items)[i];
        // The key is ASCII; widened here because "%S" means a wide text to
        // the C99 printf family.
        std::wstring text(colour.key, colour.key + std::strlen(colour.key));
        text += L' ';
        text += duv_lngtext(colour.name_lng, colour.name);
        SendDlgItemMessageW(dlg, COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    colourState(dlg);
    // Posted, not sent: it arrives after WM_INITDIALOG has returned and busy is cleared, whereas a
    // sent command would be dropped.
    PostMessageW(dlg, WM_COMMAND, FILL, 0);
    preview();
}

// OK keeps the dialog open while a selectable colour is not chosen.
bool ok(HWND dlg)
{
    if (options->colourSelectable) {
        if (SendDlgItemMessageW(dlg, COLOUR, CB_GETCURSEL, 0, 0) < 0) {
            wchar_t text[200], caption[200];
            qlg_copy_wsz_def(text, 2732, 200, "Select color");
            GetWindowTextW(dlg, caption, 200);
            MessageBoxW(dlg, text, caption, MB_OK | MB_ICONINFORMATION);
            SetFocus(GetDlgItem(dlg, COLOUR));
            return false;
        }
        takeColour(dlg);
    } else {
        // The product as configured takes no special colour, so a code left over from the row or
        // an earlier choice is removed before storeRow writes it.
        options->colour[0] = 0;
    }
    // The list goes into the configuration before the codes are updated, and storeRow comes last
    // because it reads the result.
    takeAccessories(dlg);
    qpcexe_update_codes(&options->config);
    storeRow();
    return true;
}

// Handles one command with busy set by optionsProc, so notifications caused by the calls below do
// not come back in here.
void command(HWND dlg, int id, int code)
{
    if (id == FILL) {
        fill(dlg);
    } else if (id >= PARAM_FIRST && id < PARAM_FIRST + PARAM_SLOTS && code == CBN_SELCHANGE) {
        qpcexe_cb_selected(dlg, id, 0, PARAM_FIRST, ACCESSORY_LIST, &options->config, 0);
        // Saves the user's colour before colourState selects again from the remembered code; the
        // other way round a fresh choice would be lost.
        takeColour(dlg);
        colourState(dlg);
        storeRow();
        preview();
        InvalidateRect(dlg, nullptr, TRUE);
    } else if (id == ACCESSORY_LIST && code == LBN_SELCHANGE) {
        const LRESULT n = SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_GETCOUNT, 0, 0);
        // The list box lets the user select a line that is not available, so such selections are
        // taken back before the configuration reads the list.
        for (LRESULT i = 0; i < n && i < QPC_MAX_ACCESSORIES; ++i)
            if (!options->config.accavailable[i] && SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_GETSEL, i, 0) > 0)
                SendDlgItemMessageW(dlg, ACCESSORY_LIST, LB_SETSEL, FALSE, i);
        takeAccessories(dlg);
        storeRow();
        preview();
    } else if (id == IDOK) {
        if (ok(dlg))
            EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    }
}

// An accessory line: a box crossed when chosen, grey for one that may not
// be chosen, the text right of it.
void drawAccessory(const DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 for an empty list that has the focus; there is no line to draw then.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    const bool selectable = item->itemID < QPC_MAX_ACCESSORIES && options->config.accavailable[item->itemID];
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    // A 16 pixel line gives a box of 12 with a margin of 2, and the text starts 18 pixels from the
    // left edge.
    const int size = r.bottom - r.top - 4;
    const RECT box = {r.left + 2, r.top + 2, r.left + 2 + size, r.top + 2 + size};
    HPEN pen = CreatePen(PS_SOLID, 1, selectable ? RGB(0, 0, 0) : RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    if (item->itemState & ODS_SELECTED) {
        MoveToEx(dc, box.left, box.top, nullptr);
        LineTo(dc, box.right, box.bottom);
        MoveToEx(dc, box.right - 1, box.top, nullptr);
        // LineTo leaves out its end point, so aiming one pixel past the corner makes this stroke
        // reach the box's left column.
        LineTo(dc, box.left - 1, box.bottom);
    }
    wchar_t text[200] = L"";
    // LB_GETTEXT takes no buffer size, so the length is checked first; a text of 200 characters or
    // more is left blank.
    if (SendMessageW(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0) < 200)
        SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selectable ? RGB(0, 0, 0) : RGB(128, 128, 128));
    RECT t = r;
    t.left = box.right + 4;
    DrawTextW(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The old objects go back before the pen is deleted, since a pen still selected into a device
    // context must not be deleted. The system brush and stock font need no deletion.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

INT_PTR CALLBACK optionsProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        options->busy = true;
        init(dlg);
        options->busy = false;
        return TRUE;
    }
    // A list with fixed line height asks this while it is being created, before WM_INITDIALOG, so
    // the answer must not depend on anything init sets up.
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = 16;
        return TRUE;
    }
    // Comes before the busy test, so the list is still painted while a command is running, for
    // example behind the message box of ok.
    if (message == WM_DRAWITEM && wparam == ACCESSORY_LIST) {
        drawAccessory(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    }
    if (message != WM_COMMAND || options->busy)
        return FALSE;
    options->busy = true;
    command(dlg, LOWORD(wparam), HIWORD(wparam));
    options->busy = false;
    return TRUE;
}

} // namespace beam_options_dlg_detail

int beam_options_dialog(HWND parent, const qpcptype* product, beam_group_worktype* work, int slot)
{
    namespace d = beam_options_dlg_detail;
    d::OptionsState state;
    state.groupcode = work->block.productcode;
    state.lockOpening = d::openingLocked(work, slot);
    state.row = work->slots[slot];
    qpcexe_init(&state.config);
    duv_colors_init(&state.colours);
    // The previous pointer is kept and restored at the end, so a dialog opened from within another
    // leaves the outer one's state in place.
    d::OptionsState* outer = d::options;
    d::options = &state;
    d::setUp(product);
    const INT_PTR rc = gwdlg_modalw(parent, IDD_BEAM_OPTIONS, d::optionsProc);
    if (state.preview)
        qd_release(state.preview);
    qpcexe_release(&state.config);
    duv_colors_release(&state.colours);
    d::options = outer;
    // A cancelled dialog and one that could not be opened end alike: the resources are already
    // released and the slot is untouched.
    if (rc != IDOK)
        return -1;
    work->slots[slot] = state.row;
    return 0;
}
