// The group properties dialog (400): general data, dimensions, connections,
// option slots, dampers, general exhaust and supply, coverboard, airflows
// and notes of a hood group, on a copy that reaches the caller with OK.
#include <cstdio>
#include <cstring>
#include <memory>

#include "eto/eto_dialogs.h"
#include "formula/qfncparams.h"
#include "gwdate.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "hoods/hood_dialogs.h"
#include "hoods/hood_dlgshared.h"
#include "hoods/hood_group.h"
#include "hoods/hood_ids.h"
#include "hoods/hood_rules.h"
#include "hoods/qpho.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace hood_props_detail {

enum { kUnitLength = 17, kUnitAirflow = 12, kSlots = 8 };

// One option list of the family and the controls it was given. text is the number of its label
// text; fillSlots sets the two ids, so until then, and for an empty list afterwards, they are 0.
struct Slot {
    int32_t text;
    int label, combo;   // 0 when the list is empty
};

// Working state of one open dialog. The family is a copy as well as the group, because the LF and
// LY lists are rebuilt while the dialog runs. nextLabel and nextCombo are the next free control
// ids for an option list.
struct PropsState {
    const qpcptype* product;
    hood_familytype family;
    hood_grouptype group;
    calc_rangetype cover;
    int nextLabel, nextCombo;
    Slot slots[kSlots];
    bool busy;
};
// The helpers below use this pointer untested, so they may run only while the dialog is open.
PropsState* props = nullptr;

// The order here must match slotCode, the enum below and the text numbers in hood_props_dialog;
// the index i ties the four together.
calc_valuelisttype* slotList(int i)
{
    hood_familytype& f = props->family;
    calc_valuelisttype* lists[kSlots] = {&f.xf, &f.uv, &f.lf, &f.ly, &f.cd, &f.hs, &f.ma, &f.cj};
    return lists[i];
}

// Returns a pointer into the group passed in, so readProps can fill its own copy while fillSlots
// reads the shared one.
char* slotCode(hood_grouptype& g, int i)
{
    char* codes[kSlots] = {g.xf, g.uv, g.lf, g.ly, g.cd, g.hs, g.ma, g.cj};
    return codes[i];
}

enum { kXF, kUV, kLF, kLY, kCD, kHS, kMA, kCJ };

// False for a product without an ends list and for families without an end allowance. The ends row
// is then removed and the length range is not widened.
bool endsAvailable()
{
    return props->family.ends.count > 0 && !props->family.no_end_allowance;
}

// Asks the list on screen and not the group. Without a selection the text stays empty and matches
// no code.
bool isInstallation(HWND dlg, const char* code)
{
    char chosen[CALC_VALUELIST_CODE_SIZE] = "";
    calc_combo_get_code(dlg, IDC_HG_INSTALLATION, chosen, &props->family.installations);
    return std::strcmp(chosen, code) == 0;
}

void fillLength(HWND dlg)
{
    // A copy is widened, so the family's range stays as the base for the next call. With two
    // closed ends 1000 to 15000 becomes 1100 to 15100, which leaves the usable length between the
    // ends the same.
    calc_rangetype r = props->family.length;
    if (endsAvailable()) {
        const int closed = hoodgrp_has_left_end(props->group.ends, props->family.reversed) +
                           hoodgrp_has_right_end(props->group.ends, props->family.reversed);
        r.from = static_cast<int16_t>(r.from + 50 * closed);
        r.to = static_cast<int16_t>(r.to + 50 * closed);
    }
    calc_combo_fill_range(dlg, IDC_HG_LENGTH, &r, 1);
}

void fillWidth(HWND dlg)
{
    // The position is read before the list is refilled and restored afterwards if it still exists,
    // else the first entry is taken. The same position can stand for another width, so the caller
    // has to read the width again.
    const int previous = gwcb_get_sel(dlg, IDC_HG_WIDTH, -1, nullptr);
    const bool doubleModel = isInstallation(dlg, "2");
    const calc_rangetype& r = doubleModel ? props->family.width2 : props->family.width;
    calc_combo_fill_range(dlg, IDC_HG_WIDTH, &r, static_cast<int16_t>(isInstallation(dlg, "1") ? 2 : 1));
    gwcb_set_sel(dlg, IDC_HG_WIDTH, previous >= 0 && previous < gwcb_count(dlg, IDC_HG_WIDTH) ? previous : 0);
}

void fillSlotCombo(HWND dlg, int i, const char* code)
{
    const int combo = props->slots[i].combo;
    // An option list that is empty for this product has no control.
    if (combo == 0) {
        return;
    }
    gwcb_reset(dlg, combo);
    calc_combo_fill_list(dlg, combo, slotList(i));
    calc_combo_select_code(dlg, combo, code, slotList(i));
}

void chosenCode(HWND dlg, int i, char* code)
{
    // The code is emptied first, so an option without a control reads as an empty text.
    code[0] = '\0';
    if (props->slots[i].combo != 0) {
        calc_combo_get_code(dlg, props->slots[i].combo, code, slotList(i));
    }
}

// The light values depend on the group width, so the list is built anew and the earlier choice
// selected again. On the first call the control is still empty and the choice comes from the
// group.
void rebuildLf(HWND dlg)
{
    char previous[CALC_VALUELIST_CODE_SIZE];
    chosenCode(dlg, kLF, previous);
    if (previous[0] == '\0') {
        std::strcpy(previous, props->group.lf);
    }
    qfnc_paramstype params;
    qfncparams_init(&params);
    qfncparams_add_nmbv(&params, "W", props->group.width);
    calc_value_list_build(props->product, "LF", 1, &params, &props->family.lf);
    qfncparams_release(&params);
    if (props->family.collar_rule == 2) {
        // The rebuilt list can contain H again, so the removal done in hood_family_build has to be
        // repeated.
        calc_value_list_remove("H", &props->family.lf);   // the families without that light
    }
    fillSlotCombo(dlg, kLF, previous);
}

// The LY values depend on the chosen light, so this must run after the LF list is settled. With
// light N, in either case, the choice is disabled.
void rebuildLy(HWND dlg)
{
    char lf[CALC_VALUELIST_CODE_SIZE], previous[CALC_VALUELIST_CODE_SIZE];
    chosenCode(dlg, kLF, lf);
    chosenCode(dlg, kLY, previous);
    if (previous[0] == '\0') {
        std::strcpy(previous, props->group.ly);
    }
    qfnc_paramstype params;
    qfncparams_init(&params);
    qfncparams_add_smbv(&params, "LF", lf);
    calc_value_list_build(props->product, "LY", 1, &params, &props->family.ly);
    qfncparams_release(&params);
    fillSlotCombo(dlg, kLY, previous);
    gwdlg_enable(dlg, props->slots[kLY].combo, _stricmp(lf, "N") != 0);
}

// Brings dependent controls in line after a change, and runs once at the end of initProps. It
// reads the installation, LF and CJ from the lists, but the width and length from the group, so
// command must store those two first.
void refresh(HWND dlg)
{
    const hood_familytype& f = props->family;
    hood_grouptype& g = props->group;
    // Runs many times but the damper box can be destroyed only once, hence the test that it still
    // exists.
    if (!f.sd && GetDlgItem(dlg, IDC_HG_SUPPLY_DAMPER)) {
        DestroyWindow(GetDlgItem(dlg, IDC_HG_SUPPLY_DAMPER));
    }
    if (!f.ed && GetDlgItem(dlg, IDC_HG_EXHAUST_DAMPER)) {
        DestroyWindow(GetDlgItem(dlg, IDC_HG_EXHAUST_DAMPER));
    }
    if (f.lf.count > 0 && props->slots[kLF].combo) {
        rebuildLf(dlg);
        char cj[CALC_VALUELIST_CODE_SIZE];
        chosenCode(dlg, kCJ, cj);
        // An empty CJ choice and code "5" both count as being without CJ.
        const bool withCj = cj[0] != '\0' && _stricmp(cj, "5") != 0;
        // The rule gets the length without end allowances and the width of one side: an island
        // group 2400 wide is checked with 1200.
        const int r = hood_light_rule(hood_group_effective_length(&g, &f), g.width / hood_group_sides(&g), withCj,
                                      g.family, g.lf);
        // Any negative result sets the light to N. Only -1 and -2 also lock the choice; with other
        // negative results the user may pick another light.
        if (r < 0) {
            calc_combo_select_code(dlg, props->slots[kLF].combo, "N", &props->family.lf);
        }
        gwdlg_enable(dlg, props->slots[kLF].combo, r != -1 && r != -2);
    }
    if (f.ly.count > 0 && props->slots[kLY].combo) {
        // Comes after the light rule, so a light that was just set to N also disables LY.
        rebuildLy(dlg);
    }
    const bool island = isInstallation(dlg, "1");
    // The back corners exist only on an island group; the front corners need just the family's
    // offer.
    gwdlg_enable(dlg, IDC_HG_GE_LEFTBACK, f.ge && island);
    gwdlg_enable(dlg, IDC_HG_GE_RIGHTBACK, f.ge && island);
    gwdlg_enable(dlg, IDC_HG_GE_LEFTFRONT, f.ge);
    gwdlg_enable(dlg, IDC_HG_GE_RIGHTFRONT, f.ge);
    gwdlg_enable(dlg, IDC_HG_GS_LEFTBACK, f.gs && island);
    gwdlg_enable(dlg, IDC_HG_GS_RIGHTBACK, f.gs && island);
    gwdlg_enable(dlg, IDC_HG_GS_LEFTFRONT, f.gs);
    gwdlg_enable(dlg, IDC_HG_GS_RIGHTFRONT, f.gs);
    gwdlg_enable(dlg, IDC_HG_EXHAUST, 1);
    gwdlg_enable(dlg, IDC_HG_SUPPLY, f.supply);
    if (!island) {
        // Cleared as well as disabled, so that a tick made for an island group does not linger on
        // a wall group.
        for (int id : {IDC_HG_GE_LEFTBACK, IDC_HG_GE_RIGHTBACK, IDC_HG_GS_LEFTBACK, IDC_HG_GS_RIGHTBACK}) {
            CheckDlgButton(dlg, id, BST_UNCHECKED);
        }
    }
}

// Without closed ends: the ends row goes and the rows below it move up by
// one row.
void removeEndsRow(HWND dlg)
{
    RECT a{}, b{};
    GetWindowRect(GetDlgItem(dlg, IDC_HG_SUPPLYD), &a);
    GetWindowRect(GetDlgItem(dlg, IDC_HG_EXHAUSTD), &b);
    // The vertical distance between these two controls serves as the height of one row, so they
    // have to stay on neighbouring rows.
    const int dy = a.top - b.top;
    DestroyWindow(GetDlgItem(dlg, IDC_HG_ENDS_LABEL));
    DestroyWindow(GetDlgItem(dlg, IDC_HG_ENDS));
    hood_dialog_move_up(dlg,
                        {IDC_HG_LENGTH_LABEL, IDC_HG_WIDTH_LABEL, IDC_HG_HEIGHT_LABEL, IDC_HG_INSTHEIGHT_LABEL,
                         IDC_HG_INSTHEIGHT_UNIT, IDC_HG_LENGTH, IDC_HG_WIDTH, IDC_HG_HEIGHT, IDC_HG_INSTHEIGHT},
                        dy);
}

void setTexts(HWND dlg)
{
    hood_dialog_caption(dlg, 21002, "Hood group");
    static const eto_texttype texts[] = {
        {IDC_HG_GENERAL, 21004, "GENERAL"}, {IDC_HG_DIMENSIONS, 21006, "GROUP DIMENSIONS"},
        {IDC_HG_CONNECTIONS, 21008, "CONNECTIONS"}, {IDC_HG_OPTIONS, 21010, "OPTIONS"},
        {IDC_HG_COVERBOARD, 21016, "COVERBOARD"}, {IDC_HG_NOTES, 21018, "NOTES"},
        {IDC_HG_AIRFLOWS, 21019, "AIRFLOWS"}, {IDC_HG_GENEXHAUST, 21012, "GENERAL EXHAUST"},
        {IDC_HG_GENSUPPLY, 21014, "GENERAL SUPPLY"}, {IDC_HG_NAME_LABEL, 21020, "Position name:"},
        {IDC_HG_MADEBY_LABEL, 21077, "Made by:"}, {IDC_HG_DATE_LABEL, 21078, "Date:"},
        {IDC_HG_INSTALLATION_LABEL, 21022, "Installation:"}, {IDC_HG_LENGTH_LABEL, 21024, "Length:"},
        {IDC_HG_WIDTH_LABEL, 21026, "Width:"}, {IDC_HG_HEIGHT_LABEL, 21028, "Height:"},
        {IDC_HG_INSTHEIGHT_LABEL, 21076, "Installation height:"}, {IDC_HG_EXHAUSTD_LABEL, 21032, "Exhaust D:"},
        {IDC_HG_SUPPLYD_LABEL, 21030, "Supply D:"}, {IDC_HG_GE_LEFTBACK, 21086, "Left back"},
        {IDC_HG_GE_LEFTFRONT, 21088, "Left front"}, {IDC_HG_GE_RIGHTBACK, 21090, "Right back"},
        {IDC_HG_GE_RIGHTFRONT, 21092, "Right front"}, {IDC_HG_GS_LEFTBACK, 21086, "Left back"},
        {IDC_HG_GS_LEFTFRONT, 21088, "Left front"}, {IDC_HG_GS_RIGHTBACK, 21090, "Right back"},
        {IDC_HG_GS_RIGHTFRONT, 21092, "Right front"}, {IDC_HG_COVERHEIGHT_LABEL, 21058, "Height:"},
        {IDC_HG_COVER_LEFT, 21050, "Left"}, {IDC_HG_COVER_FRONT, 21052, "Front"},
        {IDC_HG_COVER_RIGHT, 21054, "Right "}, {IDC_HG_COVER_BACK, 21056, "Back"},
        {IDC_HG_EXHAUST_LABEL, 21060, "Exhaust airflow:"}, {IDC_HG_SUPPLY_LABEL, 21062, "Supply airflow:"},
        {IDOK, 2001, "OK"}, {IDCANCEL, 2002, "Cancel"},
    };
    eto_set_texts(dlg, texts, sizeof texts / sizeof texts[0]);
    // The damper and ends texts are set only where the family has the control; the others are
    // removed during initialisation.
    if (props->family.sd) {
        eto_set_text(dlg, IDC_HG_SUPPLY_DAMPER, 21072, "Supply damper");
    }
    if (props->family.ed) {
        eto_set_text(dlg, IDC_HG_EXHAUST_DAMPER, 21074, "Exhaust damper");
    }
    if (endsAvailable()) {
        eto_set_text(dlg, IDC_HG_ENDS_LABEL, 21084, "Closed ends:");
    }
}

// Packs the non-empty lists into the first controls without gaps. If only LF and CJ have values,
// LF becomes "Option1:" and CJ "Option2:" by default text. A control therefore has no fixed
// meaning, and code must go through slots to find it.
void fillSlots(HWND dlg)
{
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = props->slots[i];
        if (slotList(i)->count == 0) {
            continue;
        }
        s.label = props->nextLabel++;
        s.combo = props->nextCombo++;
        char deftext[16];
        std::snprintf(deftext, sizeof deftext, "Option%d:", s.label - IDC_HG_OPTION_LABEL0 + 1);
        eto_set_text(dlg, s.label, s.text, deftext);
        // LF and LY are left empty here, because refresh builds their lists from the width and the
        // light.
        if (i != kLF && i != kLY) {
            fillSlotCombo(dlg, i, slotCode(props->group, i));
        }
    }
    // The ids left over after packing belong to unused controls, which are removed.
    for (int id = props->nextLabel; id <= IDC_HG_OPTION_LABEL_LAST; ++id) {
        DestroyWindow(GetDlgItem(dlg, id));
    }
    for (int id = props->nextCombo; id <= IDC_HG_OPTION_LAST; ++id) {
        DestroyWindow(GetDlgItem(dlg, id));
    }
}

void initProps(HWND dlg)
{
    const hood_familytype& f = props->family;
    const hood_grouptype& g = props->group;
    setTexts(dlg);
    gwdlg_set_text_limit(dlg, IDC_HG_NAME, g.name, HOOD_NAME_SIZE - 1);
    gwdlg_set_text_limit(dlg, IDC_HG_MADEBY, g.madeby, HOOD_MADEBY_SIZE - 1);
    char date[GW_DATE_TEXT_SIZE];
    const gwdate day = g.date;   // the packed record's date may lie at an odd address
    gwdlg_set_text_limit(dlg, IDC_HG_DATE, gwdate_to_str(&day, date, sizeof date), 10);
    gwdlg_set_text_limit(dlg, IDC_HG_NOTESTEXT, g.notes, HOOD_NOTES_SIZE - 1);
    unit_set_edit(dlg, IDC_HG_INSTHEIGHT, IDC_HG_INSTHEIGHT_UNIT, kUnitLength, g.height);
    unit_set_edit(dlg, IDC_HG_EXHAUST, IDC_HG_EXHAUST_UNIT, kUnitAirflow, g.exhaust);
    unit_set_edit(dlg, IDC_HG_SUPPLY, IDC_HG_SUPPLY_UNIT, kUnitAirflow, g.supply);
    calc_combo_fill_list(dlg, IDC_HG_INSTALLATION, &f.installations);
    calc_combo_select_code(dlg, IDC_HG_INSTALLATION, g.installation, &f.installations);
    if (endsAvailable()) {
        calc_combo_fill_list(dlg, IDC_HG_ENDS, &f.ends);
        // The ends are stored as a single character and not as a text, so one character is
        // compared.
        calc_combo_select_prefix(dlg, IDC_HG_ENDS, &g.ends, 1, &f.ends);
    }
    fillLength(dlg);
    // Must follow the installation selection above, because the width range depends on what that
    // list shows.
    fillWidth(dlg);
    calc_combo_fill_list(dlg, IDC_HG_HEIGHT, &f.heights);
    calc_combo_fill_range(dlg, IDC_HG_SUPPLYD, &f.supply_diameter, 1);
    calc_combo_fill_list(dlg, IDC_HG_EXHAUSTD, &f.exhaust_diameters);
    calc_combo_set_short(dlg, IDC_HG_LENGTH, g.length);
    calc_combo_set_short(dlg, IDC_HG_WIDTH, g.width);
    calc_combo_select_code(dlg, IDC_HG_HEIGHT, g.height_code, &f.heights);
    calc_combo_set_short(dlg, IDC_HG_SUPPLYD, g.supply_diameter);
    calc_combo_set_short(dlg, IDC_HG_EXHAUSTD, g.exhaust_diameter);
    fillSlots(dlg);
    if (f.sd) {
        CheckDlgButton(dlg, IDC_HG_SUPPLY_DAMPER, g.supply_damper > 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (f.ed) {
        CheckDlgButton(dlg, IDC_HG_EXHAUST_DAMPER, g.exhaust_damper > 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    // Relies on the four boxes of each group having consecutive ids in the order of their bits;
    // bitsOf reads them back the same way.
    for (int bit = 0; bit < 4; ++bit) {
        CheckDlgButton(dlg, IDC_HG_GE_LEFTBACK + bit, (g.general_exhaust >> bit) & 1);
        CheckDlgButton(dlg, IDC_HG_GS_LEFTBACK + bit, (g.general_supply >> bit) & 1);
        CheckDlgButton(dlg, IDC_HG_COVER_LEFT + bit, (g.coverboard >> bit) & 1);
    }
    calc_combo_fill_range(dlg, IDC_HG_COVERHEIGHT, &props->cover, 1);
    calc_combo_set_short(dlg, IDC_HG_COVERHEIGHT, g.coverboard_height);
    if (!endsAvailable()) {
        removeEndsRow(dlg);
    }
    // Comes last, since it needs the option controls assigned and the width and installation in
    // place.
    refresh(dlg);
}

// Bits 0 and 2 are the back corners and are dropped when backs is false: all four boxes ticked
// then give 2 + 8 = 10 instead of 15. The coverboard passes true, because its four bits stand for
// sides and all of them count.
uint16_t bitsOf(HWND dlg, int first, bool backs)
{
    uint16_t bits = 0;
    for (int bit = 0; bit < 4; ++bit) {
        const bool back = bit == 0 || bit == 2;
        if (IsDlgButtonChecked(dlg, first + bit) == BST_CHECKED && (!back || backs)) {
            bits = static_cast<uint16_t>(bits | (1u << bit));
        }
    }
    return bits;
}

// The OK checks in order; false keeps the dialog open.
bool readProps(HWND dlg)
{
    hood_familytype& f = props->family;
    // Everything is read into a copy, so a refused field leaves the dialog's group as it was.
    auto work = std::make_unique<hood_grouptype>(props->group);
    hood_grouptype& g = *work;
    gwdlg_get_text(dlg, IDC_HG_NAME, g.name, HOOD_NAME_SIZE);
    gwdlg_get_text(dlg, IDC_HG_MADEBY, g.madeby, HOOD_MADEBY_SIZE);
    char date[64] = "";
    gwdlg_get_text(dlg, IDC_HG_DATE, date, sizeof date);
    gwdate parsed{};
    // An empty date is accepted and stored as a zeroed date; only text that cannot be read as a
    // date is refused.
    if (date[0] != '\0' && gwdate_from_str(date, &parsed) != 0) {
        char message[201];
        gwmsg_info(dlg, qlg_copy_def(message, 4006, sizeof message, "Invalid date"));
        gwdlg_set_focus(dlg, IDC_HG_DATE);
        return false;
    }
    g.date = parsed;
    char notes[HOOD_NOTES_SIZE] = "";
    gwdlg_get_text(dlg, IDC_HG_NOTESTEXT, notes, sizeof notes);
    // Gives the position of the first forbidden character, or of the terminator if there is none.
    // For "a=b" it is 1, and the selection from 1 to 2 marks just the '='.
    const size_t bad = std::strcspn(notes, "=|");
    if (notes[bad] != '\0') {
        gwdlg_set_focus(dlg, IDC_HG_NOTESTEXT);
        SendDlgItemMessageW(dlg, IDC_HG_NOTESTEXT, EM_SETSEL, bad, bad + 1);
        char message[201];
        gwmsg_info(dlg, qlg_copy_def(message, 21504, sizeof message,
                                     "Error: Comment field can't contain characters '=' or '|'"));
        return false;
    }
    std::memcpy(g.notes, notes, sizeof g.notes);
    // Starting from the stored values means that a family without supply keeps its supply airflow,
    // since that field is not read.
    float height = g.height, exhaust = g.exhaust, supply = g.supply;
    // A refusal names the field by its label.
    auto read = [dlg](int id, int label, int property, float* out, float lowest) {
        char name[100] = "";
        gwdlg_get_text(dlg, label, name, sizeof name);
        return unit_get_edit_named(dlg, id, name, property, out, lowest, 10000.0f) == 0;
    };
    // Reading stops at the first refusal. The installation height may be 0, while the airflows
    // must be at least 10.
    if (!read(IDC_HG_INSTHEIGHT, IDC_HG_INSTHEIGHT_LABEL, kUnitLength, &height, 0.0f) ||
        !read(IDC_HG_EXHAUST, IDC_HG_EXHAUST_LABEL, kUnitAirflow, &exhaust, 10.0f) ||
        (f.supply && !read(IDC_HG_SUPPLY, IDC_HG_SUPPLY_LABEL, kUnitAirflow, &supply, 10.0f))) {
        return false;
    }
    g.height = height;
    g.exhaust = exhaust;
    g.supply = supply;
    calc_combo_get_code(dlg, IDC_HG_INSTALLATION, g.installation, &f.installations);
    g.length = calc_combo_get_short(dlg, IDC_HG_LENGTH);
    g.width = calc_combo_get_short(dlg, IDC_HG_WIDTH);
    calc_combo_get_code(dlg, IDC_HG_HEIGHT, g.height_code, &f.heights);
    g.supply_diameter = calc_combo_get_short(dlg, IDC_HG_SUPPLYD);
    g.exhaust_diameter = calc_combo_get_short(dlg, IDC_HG_EXHAUSTD);
    for (int i = 0; i < kSlots; ++i) {
        // Without this test chosenCode would blank the stored code of an option that has no
        // control.
        if (props->slots[i].combo != 0) {
            chosenCode(dlg, i, slotCode(g, i));
        }
    }
    if (f.sd) {
        g.supply_damper = IsDlgButtonChecked(dlg, IDC_HG_SUPPLY_DAMPER) == BST_CHECKED;
    }
    if (f.ed) {
        g.exhaust_damper = IsDlgButtonChecked(dlg, IDC_HG_EXHAUST_DAMPER) == BST_CHECKED;
    }
    // Taken from the installation just read above, so the back corners are judged by the final
    // choice.
    const bool island = std::strcmp(g.installation, "1") == 0;
    g.general_exhaust = bitsOf(dlg, IDC_HG_GE_LEFTBACK, island);
    g.general_supply = bitsOf(dlg, IDC_HG_GS_LEFTBACK, island);
    g.coverboard = bitsOf(dlg, IDC_HG_COVER_LEFT, true);
    g.coverboard_height = calc_combo_get_short(dlg, IDC_HG_COVERHEIGHT);
    // Uses the length over all sides, so an island group of 3000 passes 6000. It must follow the
    // reading of installation, length and width. The ends are not read here, because command has
    // already stored them in the group.
    g.capture = f.capture ? qpho_get_hood_qv_capture(g.length * hood_group_sides(&g), g.width,
                                                     hoodgrp_has_left_end(g.ends, f.reversed),
                                                     hoodgrp_has_right_end(g.ends, f.reversed))
                          : 0.0f;
    // The only place where the copy is taken over, after all the checks have passed.
    props->group = g;
    return true;
}

// Length, width, installation and ends are stored as soon as they change, because the other lists
// are worked out from them. The rest is read on OK.
void command(HWND dlg, int id, int code)
{
    hood_grouptype& g = props->group;
    switch (id) {
    case IDC_HG_INSTALLATION:
        if (code == CBN_SELCHANGE) {
            calc_combo_get_code(dlg, IDC_HG_INSTALLATION, g.installation, &props->family.installations);
            fillWidth(dlg);
            // fillWidth may have changed the width behind the selected position, so it is read
            // back before refresh uses it.
            g.width = calc_combo_get_short(dlg, IDC_HG_WIDTH);
            refresh(dlg);
        }
        break;
    case IDC_HG_LENGTH:
        g.length = calc_combo_get_short(dlg, IDC_HG_LENGTH);
        refresh(dlg);
        break;
    case IDC_HG_WIDTH:
        if (code == CBN_SELCHANGE) {
            g.width = calc_combo_get_short(dlg, IDC_HG_WIDTH);
            refresh(dlg);
        }
        break;
    case IDC_HG_ENDS:
        if (code == CBN_SELCHANGE) {
            char chosen[CALC_VALUELIST_CODE_SIZE] = "";
            calc_combo_get_code(dlg, IDC_HG_ENDS, chosen, &props->family.ends);
            g.ends = chosen[0];
            // The length range moves by 50 for each closed end, so the old length may no longer be
            // listed and the first one is taken. Going from no closed end to two moves that first
            // length from 1000 to 1100.
            fillLength(dlg);
            gwcb_set_sel(dlg, IDC_HG_LENGTH, 0);
            g.length = calc_combo_get_short(dlg, IDC_HG_LENGTH);
            refresh(dlg);
        }
        break;
    default:
        if (id >= IDC_HG_OPTION0 && id <= IDC_HG_OPTION_LAST && code == CBN_SELCHANGE) {
            // A change of light or CJ can affect the other lists. The option codes themselves are
            // not stored until OK.
            refresh(dlg);
        }
        break;
    }
}

// The busy flag is reached through props at each message, so the pointer must be set before the
// window gets its first one.
INT_PTR CALLBACK propsProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    static const hood_dialog_handlers handlers = {initProps, readProps, command};
    return hood_dialog_dispatch(dlg, message, wparam, &props->busy, handlers);
}

} // namespace hood_props_detail

int hood_props_dialog(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group)
{
    using hood_props_detail::props;
    if (!family || !group) {
        return -1;
    }
    auto state = std::make_unique<hood_props_detail::PropsState>();
    state->product = product;
    state->family = *family;
    state->group = *group;
    calc_range_set(&state->cover, 90, 1000, 5);
    // Numbering starts at the first option controls, and fillSlots counts up from there.
    state->nextLabel = IDC_HG_OPTION_LABEL0;
    state->nextCombo = IDC_HG_OPTION0;
    // XF, UV, LF, LY, CD, HS, MA and CJ with their label texts.
    const hood_props_detail::Slot slots[hood_props_detail::kSlots] = {
        {21040, 0, 0}, {21066, 0, 0}, {21036, 0, 0}, {21064, 0, 0},
        {21038, 0, 0}, {21068, 0, 0}, {21070, 0, 0}, {21034, 0, 0},
    };
    std::memcpy(state->slots, slots, sizeof slots);
    // Without OK the caller's group keeps its old values, since only the copy was edited.
    if (!hood_dialog_run(parent, IDD_HOOD_GROUP, hood_props_detail::propsProc, props, state.get())) {
        return -1;
    }
    *group = state->group;
    return 0;
}
