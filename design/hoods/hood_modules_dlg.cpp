// The hood modules dialog (401): a preview of the group, module length and
// width, collars and their distances, blind filters, canopy drain and the
// airflow per side, on a copy that reaches the caller with OK.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_edit.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "hoods/hood_brenno.h"
#include "hoods/hood_dialogs.h"
#include "hoods/hood_dlgshared.h"
#include "hoods/hood_group.h"
#include "hoods/hood_ids.h"
#include "hoods/hood_preview.h"
#include "hoods/hood_rules.h"
#include "hoods/hood_texts.h"
#include "language/qlg_texts.h"
#include "tools/m2d_pictures.h"
#include "units/qa_units.h"

namespace hood_modules_detail {

enum { kUnitAirflow = 12, kPreviewOption = 2 };

int drawGroup(qd_handle_type* h, const hood_grouptype* group, int module, int side, int option)
{
    m2d_hood_group_model(h, group, module, side, option);
    return 0;
}

// Working state of one open dialog. The group is a private copy, side is 0 for front and 1 for
// back, and module is an index into that side. nbMaximum remembers the limit the blind filter list
// was last filled with, and ec and sc are the collar count ranges of the shown module.
struct ModulesState {
    const qpcptype* product;
    hood_familytype family;
    hood_grouptype group;
    int side, module;
    int16_t nbMaximum;
    calc_rangetype ec, sc;
    qd_handle_type* preview;
    bool busy;
};
// The helpers below reach the state through this pointer and do not test it, so they may run only
// while the dialog is open. It also means one such dialog at a time.
ModulesState* mods = nullptr;

// Relies on side and module being valid for the group. editGroup resets them when the group is
// divided anew or loses its back side.
hood_moduletype& current()
{
    return hood_group_side(&mods->group, mods->side)[mods->module];
}

bool island()
{
    return std::strcmp(mods->group.installation, "1") == 0;
}

// The group texts are built first and also without a preview control. The old drawing objects are
// deleted before drawing, otherwise each change would add a second group on top of the first.
void redraw()
{
    hood_group_texts_build(mods->product, &mods->group, &mods->family);
    if (mods->preview) {
        qd_obj_delete_all(mods->preview);
        hood_preview_calls.draw(mods->preview, &mods->group, mods->module, mods->side, kPreviewOption);
    }
}

// The height is looked up from the height code; the group's own height field holds the
// installation height.
void sizeText(HWND dlg)
{
    char text[64];
    std::snprintf(text, sizeof text, "%hdx%hdx%hd", mods->group.length, mods->group.width,
                  hood_group_get_height(mods->group.height_code));
    gwdlg_set_text(dlg, IDC_HM_SIZE, text);
}

// Collar rule 2 leaves no free choice of count: a module of 1950 offers "1", one of 2000 offers
// "2". The range then matters only for whether "0" is offered too. Other families list the whole
// range.
void fillCount(HWND dlg, int id, const calc_rangetype& range)
{
    gwcb_reset(dlg, id);
    if (mods->family.collar_rule == 2) {
        if (range.from == 0) {
            gwcb_add(dlg, id, "0");
        }
        gwcb_add(dlg, id, current().length >= 2000 ? "2" : "1");
    } else {
        calc_combo_fill_range(dlg, id, &range, 1);
    }
}

void fillBlind(HWND dlg)
{
    gwcb_reset(dlg, IDC_HM_BLIND);
    calc_rangetype r{};
    // A negative maximum is raised to 0, so the list still offers 0. The explicit int16_t is
    // needed because the two arguments have different types.
    calc_range_set(&r, 0, std::max<int16_t>(mods->nbMaximum, 0), 1);
    calc_combo_fill_range(dlg, IDC_HM_BLIND, &r, 1);
}

// Refills the lists for the shown module and then selects its values. Each list must be filled
// before its value is set, and the collar ranges must be computed before fillCount uses them. It
// has to run again after a change of module, side or length, since the ranges depend on them.
void moduleFields(HWND dlg)
{
    hood_module_collar_ranges(mods->product, &mods->family, &mods->group, mods->module, mods->side,
                              current().length, &mods->ec, &mods->sc);
    const calc_rangetype lengths = hood_module_length_range(&mods->group, &mods->family, mods->module);
    calc_combo_fill_range(dlg, IDC_HM_LENGTH, &lengths, 1);
    const calc_rangetype widths = hood_module_width_range(&mods->group, &mods->family, mods->module, mods->side);
    calc_combo_fill_range(dlg, IDC_HM_WIDTH, &widths, 1);
    const hood_moduletype& m = current();
    // The length shown is the front module's, even while the back side is chosen; apply falls back
    // on the same value.
    calc_combo_set_short(dlg, IDC_HM_LENGTH, mods->group.front[mods->module].length);
    calc_combo_set_short(dlg, IDC_HM_WIDTH, m.width);
    fillCount(dlg, IDC_HM_EXHAUST_COUNT, mods->ec);
    calc_combo_set_short(dlg, IDC_HM_EXHAUST_COUNT, m.nexhaust);
    if (mods->family.supply) {
        fillCount(dlg, IDC_HM_SUPPLY_COUNT, mods->sc);
        calc_combo_set_short(dlg, IDC_HM_SUPPLY_COUNT, m.nsupply);
    }
    if (mods->family.blind) {
        // Stored as well as shown, so that apply can tell whether a new length has changed the
        // limit.
        mods->nbMaximum = hood_module_blind_maximum(&mods->group, &mods->family, mods->module);
        fillBlind(dlg);
        calc_combo_set_short(dlg, IDC_HM_BLIND, m.nb);
    }
    if (mods->family.cd.count > 0) {
        // Drain 1 is list position 0 and drain 2 is position 1. A drain of 0 would give -1 and is
        // shown as the first entry.
        gwcb_set_sel(dlg, IDC_HM_DRAIN, std::max(0, m.drain - 1));
    }
}

void distanceTexts(HWND dlg)
{
    hood_collarlist list;
    hood_collar_list(&mods->group, &mods->family, mods->module, mods->side, 'e', &list);
    for (int i = 0; i < 3; ++i) {
        // The three fields are always written, so a collar that has gone leaves 0 and not its old
        // distance.
        gwdlg_set_short(dlg, IDC_HM_EXHAUST_DIST0 + i, i < list.count ? list.items[i].distance : int16_t{0}, 0);
    }
    if (!mods->family.supply) {
        return;
    }
    // This list can hold collars of another kind too, so only those of kind 's' are taken, and k
    // counts the fields filled.
    hood_collar_list(&mods->group, &mods->family, mods->module, mods->side, 's', &list);
    int k = 0;
    for (int i = 0; i < list.count && k < 4; ++i) {
        if (list.items[i].kind == 's') {
            gwdlg_set_short(dlg, IDC_HM_SUPPLY_DIST0 + k++, list.items[i].distance, 0);
        }
    }
    // Continues from the k reached above: with two supply collars the last two fields are set to
    // 0.
    for (; k < 4; ++k) {
        gwdlg_set_short(dlg, IDC_HM_SUPPLY_DIST0 + k, 0, 0);
    }
}

// The group holds totals and the dialog shows shares per side. An exhaust of 800 on an island
// group appears as 400 front and 400 back; on a wall group the front shows 800 and the back 0.
void airflowFields(HWND dlg)
{
    const hood_grouptype& g = mods->group;
    const float sides = static_cast<float>(hood_group_sides(&g));
    const float supply = mods->family.supply ? g.supply / sides : 0.0f;
    unit_set_edit(dlg, IDC_HM_FRONT_EXHAUST, 0, kUnitAirflow, g.exhaust / sides);
    unit_set_edit(dlg, IDC_HM_FRONT_SUPPLY, 0, kUnitAirflow, supply);
    unit_set_edit(dlg, IDC_HM_BACK_EXHAUST, 0, kUnitAirflow, island() ? g.exhaust / sides : 0.0f);
    unit_set_edit(dlg, IDC_HM_BACK_SUPPLY, 0, kUnitAirflow, island() ? supply : 0.0f);
}

void enableStates(HWND dlg)
{
    const hood_moduletype& m = current();
    const bool supply = mods->family.supply != 0;
    gwdlg_enable(dlg, IDC_HM_FRONT, island());
    gwdlg_enable(dlg, IDC_HM_BACK, island());
    gwdlg_enable(dlg, IDC_HM_LENGTH, mods->group.nmodules > 1);
    // A distance can be edited only for a collar that exists: with a count of 2 the first two
    // buttons are enabled and the third is not.
    for (int i = 0; i < 3; ++i) {
        gwdlg_enable(dlg, IDC_HM_EXHAUST_EDIT0 + i, m.nexhaust > i);
    }
    // The supply test is part of the loop condition because layoutByFamily destroys these buttons
    // for families without supply.
    for (int i = 0; supply && i < 4; ++i) {
        gwdlg_enable(dlg, IDC_HM_SUPPLY_EDIT0 + i, m.nsupply > i);
    }
    gwdlg_enable(dlg, IDC_HM_PREVIOUS, mods->module > 0);
    gwdlg_enable(dlg, IDC_HM_NEXT, mods->module < mods->group.nmodules - 1);
    gwdlg_enable(dlg, IDC_HM_FRONT_SUPPLY, supply);
    gwdlg_enable(dlg, IDC_HM_BACK_EXHAUST, island());
    gwdlg_enable(dlg, IDC_HM_BACK_SUPPLY, supply && island());
    CheckRadioButton(dlg, IDC_HM_FRONT, IDC_HM_BACK, mods->side == 0 ? IDC_HM_FRONT : IDC_HM_BACK);
}

// The chosen width, counts, blind filters, drain and length into the
// group; the sides whose flag is set get their collars placed again.
void apply(HWND dlg, bool front, bool back)
{
    const int16_t width = calc_combo_get_short(dlg, IDC_HM_WIDTH);
    // A width of 0 means that nothing usable is chosen, and an unchanged width is not applied
    // again.
    if (width != 0 && width != current().width) {
        hood_module_set_width(&mods->group, mods->module, mods->side, width);
    }
    hood_moduletype& m = current();
    // The counts go into the module before hood_module_set_length is called, because that call
    // places the collars and has to see the new numbers.
    m.nexhaust = calc_combo_get_short(dlg, IDC_HM_EXHAUST_COUNT);
    if (mods->family.supply) {
        m.nsupply = calc_combo_get_short(dlg, IDC_HM_SUPPLY_COUNT);
    }
    if (mods->family.blind) {
        m.nb = calc_combo_get_short(dlg, IDC_HM_BLIND);
    }
    if (mods->family.cd.count > 0) {
        // List position 0 becomes drain 1 and position 1 becomes drain 2, the reverse of the step
        // in moduleFields.
        m.drain = static_cast<int16_t>(gwcb_get_sel(dlg, IDC_HM_DRAIN, -1, nullptr) + 1);
    }
    const int16_t length = calc_combo_get_short(dlg, IDC_HM_LENGTH);
    // Called even when the length has not changed, since a new collar count also needs its collars
    // placed. Without a chosen length the front module's current one is passed.
    hood_module_set_length(mods->product, &mods->family, &mods->group, mods->module,
                           length != 0 ? length : mods->group.front[mods->module].length, front, back);
    if (mods->family.blind) {
        const int16_t maximum = hood_module_blind_maximum(&mods->group, &mods->family, mods->module);
        if (maximum != mods->nbMaximum) {
            mods->nbMaximum = maximum;
            // The limit is computed for the module without regard to side, so the module is capped
            // on each side of the group. With 3 blind filters and a new maximum of 2, the count
            // becomes 2.
            for (int side = 0; side < hood_group_sides(&mods->group); ++side) {
                hood_moduletype& s = hood_group_side(&mods->group, side)[mods->module];
                const int16_t cap = maximum > 0 ? maximum : int16_t{0};
                if (s.nb > cap) {
                    s.nb = cap;
                }
            }
            // The list still shows the old limit at this point. It is refilled before the capped
            // count is selected.
            fillBlind(dlg);
            calc_combo_set_short(dlg, IDC_HM_BLIND, current().nb);
        }
    }
}

// One airflow field; a refusal names it by its side's and its column's
// labels.
bool readAirflow(HWND dlg, int id, int sideLabel, int columnLabel, float* out)
{
    char side[60] = "", column[60] = "";
    // The labels are read from the dialog, so the message uses the language on screen, for example
    // "Front Exhaust:" with the default texts. Values from 10 to 10000 are accepted.
    gwdlg_get_text(dlg, sideLabel, side, sizeof side);
    gwdlg_get_text(dlg, columnLabel, column, sizeof column);
    const std::string name = std::string(side) + ' ' + column;
    return unit_get_edit_named(dlg, id, name.c_str(), kUnitAirflow, out, 10.0f, 10000.0f) == 0;
}

// The airflow fields into the group and its modules; false keeps the
// dialog open.
bool readAirflows(HWND dlg)
{
    // Fields that do not apply to the family or the installation are not read and stay 0.
    float exhaust[2] = {0.0f, 0.0f}, supply[2] = {0.0f, 0.0f};
    const bool withSupply = mods->family.supply != 0;
    const int front = IDC_HM_AIR_FRONT_LABEL, back = IDC_HM_AIR_BACK_LABEL;
    // Evaluation stops at the first refused field, so the user gets one message at a time. The
    // group is changed only after all the fields that apply have been accepted.
    if (!readAirflow(dlg, IDC_HM_FRONT_EXHAUST, front, IDC_HM_AIR_EXHAUST_LABEL, &exhaust[0]) ||
        (withSupply && !readAirflow(dlg, IDC_HM_FRONT_SUPPLY, front, IDC_HM_AIR_SUPPLY_LABEL, &supply[0])) ||
        (island() && !readAirflow(dlg, IDC_HM_BACK_EXHAUST, back, IDC_HM_AIR_EXHAUST_LABEL, &exhaust[1])) ||
        (withSupply && island() && !readAirflow(dlg, IDC_HM_BACK_SUPPLY, back, IDC_HM_AIR_SUPPLY_LABEL, &supply[1]))) {
        return false;
    }
    hood_group_spread_airflows(&mods->group, &mods->family, exhaust, supply);
    return true;
}

void editDistance(HWND dlg, int id)
{
    // Depends on the exhaust button ids lying below IDC_HM_SUPPLY_EDIT0.
    const bool exhaust = id < IDC_HM_SUPPLY_EDIT0;
    hood_collarlist list;
    hood_collar_list(&mods->group, &mods->family, mods->module, mods->side, exhaust ? 'e' : 's', &list);
    int t = -1;
    if (exhaust) {
        // In the exhaust list the button number is used directly as the index.
        t = id - IDC_HM_EXHAUST_EDIT0;
    } else {
        // The supply list may be mixed, so the button number has to be counted over the 's'
        // entries. For entries e, s, s the second supply button, number 1, passes index 1 with k
        // at 0 and stops at index 2.
        for (int i = 0, k = 0; i < list.count; ++i) {
            if (list.items[i].kind == 's' && k++ == id - IDC_HM_SUPPLY_EDIT0) {
                t = i;
                break;
            }
        }
    }
    // A button without a matching collar in the list does nothing.
    if (t < 0 || t >= list.count) {
        return;
    }
    int16_t lower = 0, upper = 0;
    // The limits are computed with the diameter of the kind being edited.
    hood_collar_limits(&list, t, exhaust ? mods->group.exhaust_diameter : mods->group.supply_diameter, &lower,
                       &upper);
    int16_t value = list.items[t].distance;
    // Only a result of 0 stores the distance; otherwise the module is left as it was.
    if (hood_collar_distance_dialog(dlg, lower, upper, &value) == 0) {
        hood_collar_set_distance(&list, t, value, &current());
    }
}

// These are the properties the division into modules is tied to. If they are all unchanged,
// editGroup keeps the module lengths, collars and drains the user has set. A property that should
// force a new division must be added here.
bool sameBasics(const hood_grouptype& a, const hood_grouptype& b)
{
    return std::strcmp(a.height_code, b.height_code) == 0 && std::strcmp(a.installation, b.installation) == 0 &&
           a.ends == b.ends && a.width == b.width && a.length == b.length &&
           a.exhaust_diameter == b.exhaust_diameter && a.exhaust == b.exhaust && a.supply == b.supply &&
           std::strcmp(a.cj, b.cj) == 0 && std::strcmp(a.lf, b.lf) == 0;
}

void editGroup(HWND dlg)
{
    // The airflow fields are not stored while typing, so they are read now; the properties dialog
    // then starts from the current values. A refused value stops the command before that dialog
    // opens.
    if (!readAirflows(dlg)) {
        return;
    }
    auto edited = std::make_unique<hood_grouptype>(mods->group);
    if (hood_props_dialog(dlg, mods->product, &mods->family, edited.get()) != 0) {
        return;
    }
    // Must be compared before the edited group overwrites the old one.
    const bool same = sameBasics(*edited, mods->group);
    mods->group = *edited;
    if (!same) {
        // Dividing replaces the modules, and there may now be fewer of them, so the view returns
        // to the first.
        hood_group_divide(mods->product, &mods->family, &mods->group);
        mods->module = 0;
    }
    // A wall group has no back side to show, whether or not it was divided again.
    if (!island() && mods->side == 1) {
        mods->side = 0;
    }
    // The fields are refreshed from the group, since totals, size and side count may all have
    // changed. Enabling comes after the module and side have been settled.
    airflowFields(dlg);
    sizeText(dlg);
    moduleFields(dlg);
    distanceTexts(dlg);
    enableStates(dlg);
    redraw();
}

// The checks behind OK, in order: airflows, collar spacing, light. The first failure shows its
// message and keeps the dialog open. The airflows come first because this also stores them in the
// group copy that goes to the caller.
bool okChecks(HWND dlg)
{
    if (!readAirflows(dlg)) {
        return false;
    }
    char message[301];
    if (hood_collar_check(&mods->group, &mods->family) != 0) {
        gwmsg_info(dlg, qlg_copy_def(message, 21162, sizeof message,
                                     "Exhaust collars requires 160 mm space with the exhaust dampers.\r\n"
                                     "Check exhaust collar spaces!"));
        return false;
    }
    const int light = hood_light_check(&mods->group, &mods->family);
    if (light < 0) {
        int32_t number = 0;
        // Turns the negative result into a default text and its text number; the number must be
        // filled in before qlg_copy_def looks up the translation.
        const char* text = hood_light_message(light, &number);
        gwmsg_info(dlg, qlg_copy_def(message, number, sizeof message, text));
        return false;
    }
    return true;
}

void setTexts(HWND dlg)
{
    hood_dialog_caption(dlg, 21102, "Hood modules");
    static const eto_texttype texts[] = {
        {IDC_HM_GROUP, 21106, "GROUP"}, {IDC_HM_LENGTHS, 21108, "MODULE LENGHT"},
        {IDC_HM_COLLARS, 21110, "COLLARS"}, {IDC_HM_MODULES, 21104, "MODULES"},
        {IDC_HM_AIRFLOWS, 21112, "AIRFLOW PER SIDE"}, {IDC_HM_SIZE_LABEL, 21120, "Size:"},
        {IDC_HM_EDIT_GROUP, 21122, "Edit group..."}, {IDC_HM_LENGTH_LABEL, 21124, "Length:"},
        {IDC_HM_WIDTH_LABEL, 21126, "Width:"}, {IDC_HM_FRONT, 21116, "Front side"},
        {IDC_HM_BACK, 21118, "Back side"}, {IDC_HM_EXHAUST_LABEL, 21130, "Exhaust Collars:"},
        {IDC_HM_EXHAUST_COUNT_LABEL, 21134, "Count:"}, {IDC_HM_EXHAUST_DIST_LABEL0, 21136, "Dist1:"},
        {IDC_HM_EXHAUST_DIST_LABEL0 + 1, 21138, "Dist2:"}, {90, 21140, "Dist3:"},
        {IDC_HM_BLIND_LABEL, 21128, "Blind filters:"}, {IDC_HM_BLIND_COUNT_LABEL, 21134, "Count:"},
        {IDC_HM_DRAIN_LABEL, 21164, "Canopy drain:"}, {IDC_HM_DRAIN_PLACE_LABEL, 21166, "Place:"},
        {IDC_HM_AIR_EXHAUST_LABEL, 21174, "Exhaust:"}, {IDC_HM_AIR_SUPPLY_LABEL, 21176, "Supply:"},
        {IDC_HM_AIR_FRONT_LABEL, 21116, "Front"}, {IDC_HM_AIR_BACK_LABEL, 21118, "Back"},
        {IDOK, 2001, "OK"}, {IDCANCEL, 2002, "Cancel"},
    };
    eto_set_texts(dlg, texts, sizeof texts / sizeof texts[0]);
    // Families without supply collars skip these texts, as layoutByFamily removes the controls.
    if (mods->family.supply) {
        static const eto_texttype supply[] = {
            {IDC_HM_SUPPLY_LABEL, 21132, "Supply Collars:"}, {IDC_HM_SUPPLY_COUNT_LABEL, 21134, "Count:"},
            {83, 21136, "Dist1:"}, {84, 21138, "Dist2:"}, {92, 21140, "Dist3:"}, {109, 21142, "Dist4:"},
        };
        eto_set_texts(dlg, supply, sizeof supply / sizeof supply[0]);
    }
}

void destroyItems(HWND dlg, std::initializer_list<int> ids)
{
    for (int id : ids) {
        DestroyWindow(GetDlgItem(dlg, id));
    }
}

// The rows the family has no use for go, and the rows below them move up
// into their place (in rows: the distance of the two exhaust collar labels).
void layoutByFamily(HWND dlg)
{
    RECT header{}, count{};
    GetWindowRect(GetDlgItem(dlg, IDC_HM_EXHAUST_LABEL), &header);
    GetWindowRect(GetDlgItem(dlg, IDC_HM_EXHAUST_COUNT_LABEL), &count);
    // The row height is measured on screen, so it follows the dialog's actual scale.
    const int row = count.top - header.top;
    int freed = 0;   // half rows
    if (!mods->family.supply) {
        destroyItems(dlg, {IDC_HM_SUPPLY_LABEL, IDC_HM_SUPPLY_COUNT_LABEL, 83, 84, 92, 109, 131, 132, 133, 134, 135,
                           232, 233, 234, 235});
        // The supply block is 13 half rows high. At a row height of 20 the controls below it move
        // up by 13 * 20 / 2 = 130; multiplying before dividing keeps the odd half row.
        freed = 13;
    }
    if (!mods->family.blind) {
        destroyItems(dlg, {IDC_HM_BLIND_LABEL, IDC_HM_BLIND_COUNT_LABEL, IDC_HM_BLIND});
        freed += 4;
    } else if (freed > 0) {
        // The blind filter row moves only by the space of the supply block above it, while the
        // drain row further down moves by everything freed so far. With both blocks gone that is
        // 17 half rows, or 170 at a row height of 20.
        hood_dialog_move_up(dlg, {IDC_HM_BLIND_LABEL, IDC_HM_BLIND_COUNT_LABEL, IDC_HM_BLIND}, freed * row / 2);
    }
    if (mods->family.cd.count == 0) {
        destroyItems(dlg, {IDC_HM_DRAIN_LABEL, IDC_HM_DRAIN_PLACE_LABEL, IDC_HM_DRAIN});
    } else if (freed > 0) {
        hood_dialog_move_up(dlg, {IDC_HM_DRAIN_LABEL, IDC_HM_DRAIN_PLACE_LABEL, IDC_HM_DRAIN}, freed * row / 2);
    }
}

// The drawing control takes the place of the preview frame.
void createPreview(HWND dlg)
{
    mods->preview = hood_brenno_preview_control(dlg, IDC_HM_PREVIEW);
}

// The order matters. The drain list has to be filled before moduleFields selects in it, and the
// group is drawn once everything else is in place. layoutByFamily must run only once, because each
// call would shift the rows again.
void initModules(HWND dlg)
{
    createPreview(dlg);
    setTexts(dlg);
    sizeText(dlg);
    if (mods->family.cd.count > 0) {
        calc_combo_fill_list(dlg, IDC_HM_DRAIN, &mods->family.drain);
    }
    moduleFields(dlg);
    distanceTexts(dlg);
    airflowFields(dlg);
    layoutByFamily(dlg);
    enableStates(dlg);
    redraw();
}

void command(HWND dlg, int id, int code)
{
    const bool selchange = code == CBN_SELCHANGE;
    switch (id) {
    case IDC_HM_LENGTH:
        if (selchange) {
            // A length change places the collars again on both sides, not only on the one shown.
            apply(dlg, true, true);
            // In a group of two modules both are brought up to date on each side, not just the
            // edited one.
            if (mods->group.nmodules == 2) {
                for (int side = 0; side < hood_group_sides(&mods->group); ++side) {
                    for (int j = 0; j < 2; ++j) {
                        hood_moduletype& m = hood_group_side(&mods->group, side)[j];
                        // The counts are computed on a copy and only cj is taken over, so the
                        // collar counts chosen by the user stay. The supply positions are set
                        // afterwards, with the new cj in place.
                        hood_moduletype fresh = m;
                        hood_module_collar_counts(mods->product, &mods->family, &mods->group, j, side, &fresh);
                        m.cj = fresh.cj;
                        hood_module_supply_positions(&mods->family, &mods->group, j, side, &m);
                    }
                }
            }
            // The count and blind filter choices depend on the length, so the lists are rebuilt
            // and not merely reselected.
            moduleFields(dlg);
            distanceTexts(dlg);
            enableStates(dlg);
            redraw();
        }
        break;
    case IDC_HM_WIDTH:
        if (selchange) {
            apply(dlg, true, true);
            distanceTexts(dlg);
            sizeText(dlg);
            moduleFields(dlg);
            redraw();
        }
        break;
    case IDC_HM_FRONT:
    case IDC_HM_BACK:
        if (code == BN_CLICKED) {
            // Nothing needs saving before the switch: list choices are stored as they are made,
            // and the airflow fields cover both sides at once.
            mods->side = id == IDC_HM_BACK ? 1 : 0;
            moduleFields(dlg);
            distanceTexts(dlg);
            enableStates(dlg);
            redraw();
        }
        break;
    case IDC_HM_EXHAUST_COUNT:
    case IDC_HM_SUPPLY_COUNT:
        if (selchange) {
            // Only the shown side gets its collars placed again, so distances set by hand on the
            // other side are kept.
            apply(dlg, mods->side == 0, mods->side == 1);
            if (id == IDC_HM_SUPPLY_COUNT) {
                hood_module_supply_positions(&mods->family, &mods->group, mods->module, mods->side, &current());
            }
            distanceTexts(dlg);
            enableStates(dlg);
            redraw();
        }
        break;
    case IDC_HM_BLIND:
        if (selchange && mods->family.blind) {
            // Stored directly without apply, because a blind filter change should not place the
            // collars again.
            current().nb = calc_combo_get_short(dlg, IDC_HM_BLIND);
            enableStates(dlg);
            redraw();
        }
        break;
    case IDC_HM_DRAIN:
        if (selchange && mods->family.cd.count > 0) {
            current().drain = static_cast<int16_t>(gwcb_get_sel(dlg, IDC_HM_DRAIN, -1, nullptr) + 1);
            enableStates(dlg);
            redraw();
        }
        break;
    case IDC_HM_PREVIOUS:
    case IDC_HM_NEXT: {
        const int next = mods->module + (id == IDC_HM_NEXT ? 1 : -1);
        // Steps outside the group are ignored here as well as being disabled in enableStates.
        if (next >= 0 && next < mods->group.nmodules) {
            mods->module = next;
            moduleFields(dlg);
            distanceTexts(dlg);
            enableStates(dlg);
            redraw();
        }
        break;
    }
    case IDC_HM_EDIT_GROUP:
        editGroup(dlg);
        break;
    default:
        // The distance buttons have consecutive ids, three for exhaust and four for supply, and
        // editDistance works out the collar from the offset.
        if ((id >= IDC_HM_EXHAUST_EDIT0 && id < IDC_HM_EXHAUST_EDIT0 + 3) ||
            (id >= IDC_HM_SUPPLY_EDIT0 && id < IDC_HM_SUPPLY_EDIT0 + 4)) {
            editDistance(dlg, id);
            distanceTexts(dlg);
            redraw();
        }
        break;
    }
}

// The address of the busy flag is taken through mods at each message, so the pointer has to be set
// before the window receives its first one.
INT_PTR CALLBACK modulesProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    static const hood_dialog_handlers handlers = {initModules, okChecks, command};
    return hood_dialog_dispatch(dlg, message, wparam, &mods->busy, handlers);
}

} // namespace hood_modules_detail

// The function-local static is built on first use, so the table below can be initialised from it,
// and a test can restore the defaults later.
const hood_previewcalls& hood_preview_defaults()
{
    static const hood_previewcalls calls = {hood_modules_detail::drawGroup};
    return calls;
}

hood_previewcalls hood_preview_calls = hood_preview_defaults();

int hood_modules_dialog(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group)
{
    using hood_modules_detail::mods;
    if (!family || !group) {
        return -1;
    }
    // The state holds whole copies of family and group and lives on the heap for the length of
    // this call.
    auto state = std::make_unique<hood_modules_detail::ModulesState>();
    state->product = product;
    state->family = *family;
    state->group = *group;
    const bool ok = hood_dialog_run(parent, IDD_HOOD_MODULES, hood_modules_detail::modulesProc, mods, state.get());
    // The preview is released after OK and after cancel alike, so this must stay ahead of the
    // early return. It is null if the control was not created.
    if (state->preview) {
        qd_release(state->preview);
    }
    // On cancel the caller's group has not been touched, since all edits went to the copy.
    if (!ok) {
        return -1;
    }
    *group = state->group;
    return 0;
}
