// The beam design dialog (201): opening, filling, compaction, enabling and
// commands. The recalculation is in dsgdlg_beamcalc.cpp.
#include "dialogs/dsgdlg_beam.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "beams/qpbe_code.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_tabpage.h"
#include "dialogs/dsgdlg_twincalls.h"
#include "entry/dsg_method.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_limits.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "varbuf/qa_propar.h"
#include "location/locwnd.h"

// Runs the modal beam design dialog over one shared record, dsgdlg_beam, and the design state it
// points to. dsgdlg_beam_prepare resets that record and works out which options the product has;
// it must run before the window exists, because the initialisation fills, hides and destroys
// controls by those flags. After that, user messages pass through dsgdlg_beam_messages, which
// holds a busy flag, changes the state's values, recalculates and then sets which controls are
// enabled. dsgdlg_beam_finish detaches the row-move handler and turns the dialog's result into 0
// or -1. The message loop takes a table of hooks, and thin wrappers export the helpers, so other
// dialogs can reuse both.
dsgdlg_beamtype dsgdlg_beam;

namespace dsgdlg_beam_detail {

// The first three values are property numbers for the unit module; the rest are control ids of the
// dialog. Ids without a name here appear as plain numbers in the code below.
enum {
    kUnitTemp = 20,
    kUnitPower = 22,
    kUnitLength = 16,
    kTab = 320,
    kAqSlider = 170,
    kAqText = 176,
    kOpeningSlider = 179,
    kOpening = 109,
    kNozzle = 171,
    kPressure = 177,
    kDrop = 178,
    kSupply = 102,
    kInlet = 103,
    kOutlet = 107,
    kMassflow = 105,
    kBlowAngle = 104,
    kMinAirflow = 180,
    kMinSwitch = 126,
    kAirflowOff = 127,
    kLock = 128,
    kPerforated = 214,
    kPerson = 215,
    kUpdate = 203,
    kSetLimits = 240,
    kJetCalc = 241,
    kVelda = 242,
    kSeaLevel = 243,
    kV2Point = 245,
    kRoomCode = 501,
    kRoomName = 502,
    kRoomType = 503,
    kAbsorption = 504,
    kNearCeiling = 516,
    kSaveRoom = 520,
    kRestoreRoom = 521,
};

dsgdlg_statetype& st()
{
    return dsgdlg_beam_state();
}

bool heating()
{
    return dsgdlg_beam_heating();
}

// Heating and cooling keep separate near-ceiling modes in the room record. The values 0 to 2
// belong to the radio buttons 530 to 532, and mode 2 is the one that enables the near-ceiling
// temperature field.
int16_t near_mode(const dsg_roomdatatype& r)
{
    return heating() ? r.rcw : r.rcs;
}

void set_near_mode(dsg_roomdatatype& r, int16_t mode)
{
    if (heating())
        r.rcw = mode;
    else
        r.rcs = mode;
}

// Both flags are set once in dsgdlg_beam_prepare. When this is false the water fields are neither
// filled nor enabled.
bool water_coil()
{
    return !dsgdlg_beam.electric && !dsgdlg_beam.no_coil;
}

void set_float(HWND dlg, int id, float value, int decimals)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%.*f", decimals, static_cast<double>(value));
    SetDlgItemTextW(dlg, id, text);
}

// Gives the top edge in the dialog's client coordinates, or -1 when the control does not exist.
// remove_rows relies on the -1 to skip ids that are already destroyed.
int top_of(HWND dlg, int id)
{
    HWND item = GetDlgItem(dlg, id);
    if (item == nullptr)
        return -1;
    RECT r{};
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}

RECT rect_of(HWND item, HWND dlg)
{
    RECT r{};
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The handles are collected first, so callers can move windows without walking the sibling chain
// at the same time. Just the direct children are listed.
std::vector<HWND> children(HWND dlg)
{
    std::vector<HWND> list;
    for (HWND c = GetWindow(dlg, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        list.push_back(c);
    return list;
}

// The button type bits mean something else in the style of a static or an edit, so the id below
// 100 narrows the match further.
bool is_group_box(HWND item)
{
    return (GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && GetDlgCtrlID(item) < 100;
}

// The ids of the strip under the columns, with the group boxes 58 (status) and 63 (ETO tools). The
// set is used both ways: closing up the left column leaves these controls alone, and
// close_bottom_band moves exactly these. A new control in the strip must be added here or it will
// be moved with a column.
bool in_bottom_band(int id)
{
    return id == kUpdate || id == DSGDLG_OPTIMIZE_ID || id == kPerforated || id == kPerson || id == 58 ||
           id == DSGDLG_STATUS_ID || id == 63 || (id >= kSetLimits && id <= kV2Point) || id == IDOK || id == IDCANCEL;
}

// Moves the controls of a column (in_column of their place and id) that lie
// below y up by dy; the column's group boxes around y shrink.
template <class InColumn>
void close_up(HWND dlg, int y, int dy, InColumn in_column)
{
    for (HWND c : children(dlg)) {
        const RECT r = rect_of(c, dlg);
        if (!in_column(r, GetDlgCtrlID(c)))
            continue;
        // A control exactly at y belongs to the removed row's level and stays. With y 200 and dy
        // 20, a control at 220 moves to 200, while a group box from 100 to 300 keeps its top and
        // ends at 280.
        if (r.top > y)
            SetWindowPos(c, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else if (is_group_box(c) && r.bottom > y)
            SetWindowPos(c, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Destroys a row of the left column and moves what lies below it in that
// column up by dy; the group boxes around the row shrink.
void remove_rows(HWND dlg, const int* ids, int count, int dy)
{
    // The first id that still exists gives the row's position, and it has to be read before the
    // row is destroyed. If none exists nothing moves, so asking twice for the same row does not
    // close the column up twice.
    int y = -1;
    for (int i = 0; i < count && y < 0; ++i)
        y = top_of(dlg, ids[i]);
    if (y < 0)
        return;
    for (int i = 0; i < count; ++i)
        if (HWND item = GetDlgItem(dlg, ids[i]))
            DestroyWindow(item);
    // Group box 52 marks the right edge of the left column. Closing up changes the height of group
    // boxes and not their width, so the edge stays valid from one removed row to the next.
    const RECT column = rect_of(GetDlgItem(dlg, 52), dlg);
    close_up(dlg, y, dy, [&column](const RECT& r, int id) { return r.left < column.right && !in_bottom_band(id); });
}

// Moves the bottom band (status, tools and buttons) up by whole rows as far
// as the columns above it allow, and shortens the dialog by the same.
void close_bottom_band(HWND dlg, int original_gap, int extra)
{
    // Finds the lowest bottom edge of what stands above the strip; the strip's height above it
    // minus the gap measured before compaction is the free space.
    int lowest = 0;
    const int band = top_of(dlg, kUpdate);
    for (HWND c : children(dlg)) {
        // The dialog is not shown yet: the style tells what will show.
        if (in_bottom_band(GetDlgCtrlID(c)) || (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        const RECT r = rect_of(c, dlg);
        if (r.bottom > lowest)
            lowest = r.bottom;
    }
    // A dialog that has not measured its row pitch would otherwise divide by zero below.
    const int rh = dsgdlg_beam.row_height > 0 ? dsgdlg_beam.row_height : 1;
    // Integer division rounds down to whole rows. With the band at 500, the lowest control ending
    // at 430, a gap of 10 and rows of 22, 60 pixels are free and the band moves up by 44.
    const int dy = (band - lowest - original_gap) / rh * rh;
    if (dy > 0)
        for (HWND c : children(dlg))
            if (in_bottom_band(GetDlgCtrlID(c))) {
                const RECT r = rect_of(c, dlg);
                SetWindowPos(c, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
    // OK and Cancel are part of the band and have already moved by dy; they go up by extra as
    // well, the height freed by the destroyed ETO group. The dialog shrinks by the sum of both,
    // and a negative dy counts as zero so that it does not grow.
    dsgdlg_move_item(dlg, IDOK, -extra);
    dsgdlg_move_item(dlg, IDCANCEL, -extra);
    dsgdlg_grow_item(dlg, -(dy > 0 ? dy : 0) - extra, 0);
}

// Distance from the lowest visible control to the update button. It has to be measured before rows
// are removed, since close_bottom_band uses it as the spacing to restore.
int band_gap(HWND dlg)
{
    int lowest = 0;
    for (HWND c : children(dlg)) {
        if (in_bottom_band(GetDlgCtrlID(c)) || (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        const RECT r = rect_of(c, dlg);
        if (r.bottom > lowest)
            lowest = r.bottom;
    }
    return top_of(dlg, kUpdate) - lowest;
}

// Destroys a row of the room page and moves what lies below it in that
// column up by dy; the group box around the row shrinks.
void remove_room_row(HWND dlg, int id, int dy)
{
    HWND row = GetDlgItem(dlg, id);
    if (row == nullptr)
        return;
    const int y = top_of(dlg, id);
    DestroyWindow(row);
    // Group box 60 bounds the room column. A control must lie within both of its edges to move,
    // which keeps the left column and wider controls in place.
    const RECT column = rect_of(GetDlgItem(dlg, 60), dlg);
    close_up(dlg, y, dy,
             [&column](const RECT& r, int) { return r.left >= column.left && r.right <= column.right; });
}

void remove_rows(HWND dlg, std::initializer_list<int> ids, int dy)
{
    remove_rows(dlg, ids.begin(), static_cast<int>(ids.size()), dy);
}

// Removes the rows of options the product lacks and closes the gaps. It runs after the pages,
// combos and tab are set up, because those steps still write to controls destroyed here and the
// tab page decides which controls count as visible.
void compact(HWND dlg)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    // The row pitch is the distance between two neighbouring mode buttons. It and the group height
    // below are measured while the template is still untouched, and serve as the step for the
    // removals that follow.
    b.row_height = top_of(dlg, 123) - top_of(dlg, 122);
    const RECT induction = rect_of(GetDlgItem(dlg, 56), dlg);
    // The height of group 56 plus 4 pixels of spacing, so removing the whole group later pulls up
    // what is below it to where the group began.
    b.group_gap = induction.bottom - induction.top + 4;
    const int gap = band_gap(dlg);
    const int rh = b.row_height;
    if (dsg_st.kind == DSG_KIND_AIRFLOW)
        dsgdlg_beam_airflow_layout(dlg, &st().values, rh);
    if (!b.custom_nozzles)
        remove_rows(dlg, {124}, rh);
    // The near-ceiling temperature is estimated only for a water coil
    // heating.
    if (dsg_st.opcase == 0 || b.no_coil || b.electric)
        remove_room_row(dlg, 531, rh);
    if (!dsg_st.lowflow_ok)
        remove_rows(dlg, {kAirflowOff}, rh);
    if (!b.min_airflow_option)
        remove_rows(dlg, {kMinSwitch, kMinAirflow, 218}, rh);
    // The Aq opening and the Aq airflow stand in two separate rows, so they are removed in two
    // calls, each closing one row height.
    if (!b.has_aq) {
        remove_rows(dlg, {129, kAqSlider, kAqText}, rh);
        remove_rows(dlg, {125, 172, 212}, rh);
    }
    if (!b.opening_adjustable)
        remove_rows(dlg, {75, kOpeningSlider, kOpening}, rh);
    if (!b.blow_angle_row)
        remove_rows(dlg, {73, kBlowAngle, 183}, rh);
    if (st().values.qez_sides <= 0)
        remove_rows(dlg, {56, 115, 401, 116, 402}, b.group_gap);
    if (b.boost < 0) {
        const RECT boost = rect_of(GetDlgItem(dlg, 62), dlg);
        remove_rows(dlg, {62, 119, 405}, boost.bottom - boost.top + 4);
    }
    // Without ETO tools the strip can end at the bottom of the status group. The rectangles are
    // read before the ETO group is destroyed; the rows removed above have not shifted either box,
    // as both belong to the bottom band.
    int extra = 0;
    if (!dsg_st.eto_beam) {
        const RECT eto = rect_of(GetDlgItem(dlg, 63), dlg);
        const RECT status = rect_of(GetDlgItem(dlg, 58), dlg);
        extra = eto.bottom - status.bottom;
        dsgdlg_destroy_items(dlg, 63, kSetLimits, kJetCalc);
        dsgdlg_destroy_items(dlg, kVelda, kSeaLevel, kV2Point);
    }
    close_bottom_band(dlg, gap, extra);
}

// Writes the labels by text number, with an English text passed along as the default. Labels that
// depend on the operating case, the device class, the unit system or an option are chosen after
// the table.
void set_texts(HWND dlg)
{
    struct Text {
        int id;
        int32_t number;
        const char* text;
    };
    static const Text kTexts[] = {
        {53, 20306, "RESULTS"},           {57, 20312, "DEVICE RESULTS"},
        {58, 20314, "DESIGN STATUS"},     {54, 20308, "LOCATION"},
        {120, 20320, "Total airflow:"},
        {72, 20322, "Supply air temperature:"}, {113, 20318, "Room temperature:"},
        {121, 20319, "Qv beam:"},         {128, 20436, "Lock summer+winter airflows"},
        {122, 20402, "Static pressure in air chambers:"}, {123, 20356, "Total pressure drop:"},
        {74, 20324, "Inlet water temperature:"}, {321, 20326, "Outlet water temperature:"},
        {322, 20420, "Total water massflow:"}, {97, 20334, "Water massflow:"},
        {110, 20330, "Air power:"},       {117, 20330, "Air power:"},
        {99, 20319, "Airflow from nozzles:"}, {106, 20326, "Outlet water temperature:"},
        {80, 20335, "Water pressure drop:"}, {100, 20352, "Total power:"},
        {114, 20354, "Total power:"},     {95, 20344, "Total airflow:"},
        {96, 20346, "Airflow per device:"}, {90, 20360, "Installation height:"},
        {91, 20362, "Location:"},         {92, 20364, "Columns:"},
        {93, 20366, "Rows:"},             {55, 20368, "VIEW"},
        {331, 20370, "3D"},               {332, 20372, "Side"},
        {67, 20374, "vlim:"},             {73, 20338, "Blow angle:"},
        {203, 20380, "&Update results"},
        {204, 20382, "&Optimize..."},     {IDOK, 2001, "OK"},
        {IDCANCEL, 2002, "Cancel"},
    };
    for (const Text& t : kTexts)
        qlg_setdlgitemname_wsz_def(dlg, t.id, t.number, t.text);
    // Operating case 0 is cooling and 2 is changeover heating; any other value is shown as plain
    // heating.
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dlg, 52, 20304, "DESIGN DATA FOR COOLING");
    else if (dsg_st.opcase == 2)
        qlg_setdlgitemname_wsz_def(dlg, 52, 20307, "DESIGN DATA FOR HEATING CHANGEOVER");
    else
        qlg_setdlgitemname_wsz_def(dlg, 52, 20305, "DESIGN DATA FOR HEATING");
    if (st().values.class4)
        qlg_setdlgitemname_wsz_def(dlg, 75, 20339, "Nozzle opening:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 75, 20337, "FD opening");
    // Product codes that begin with QON or ZEW have a front plate, so the group of the position
    // combos gets another title. init_combos makes the same test to choose the items.
    const bool front_plate = std::strncmp(dsg_st.code, "QON", 3) == 0 || std::strncmp(dsg_st.code, "ZEW", 3) == 0;
    if (front_plate)
        qlg_setdlgitemname_wsz_def(dlg, 56, 20311, "POSITION OF THE FRONTPLATE");
    else
        qlg_setdlgitemname_wsz_def(dlg, 56, 20310, "INDUCTION ADJUSTMENT");
    if (dsgdlg_beam.has_aq) {
        qlg_setdlgitemname_wsz_def(dlg, 129, 20323, "Aq opening:");
        qlg_setdlgitemname_wsz_def(dlg, 125, 20321, "Qv aq:");
        qlg_setdlgitemname_wsz_def(dlg, 126, 20408, "Min. total airflow rate:");
    }
    if (dsgdlg_beam.electric) {
        qlg_setdlgitemname_wsz_def(dlg, 111, 20333, "Electrical power:");
        qlg_setdlgitemname_wsz_def(dlg, 118, 20333, "Electrical power:");
    } else {
        qlg_setdlgitemname_wsz_def(dlg, 111, 20332, "Water power:");
        qlg_setdlgitemname_wsz_def(dlg, 118, 20332, "Water power:");
    }
    if (heating())
        qlg_setdlgitemname_wsz_def(dlg, 112, 20351, "Heat loss:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 112, 20350, "Heat gain:");
    // Unit system 4 shows the sound result as NR/NC, which also leaves label 197 without a unit
    // further down.
    const bool us = unit_get_system() == 4;
    if (us)
        qlg_setdlgitemname_wsz_def(dlg, 98, 20359, "NR/NC:");
    else
        // One unit's level, re 10 m2 Sabine: the method page's "Unit sound
        // pressure level", not its total level of the room.
        qlg_setdlgitemname_wsz_def(dlg, 98, 20470, "Unit sound pressure level:");
    // The two ceiling buttons belong to category 40. For other categories they are destroyed,
    // which is why select_tab checks that they exist before showing them.
    if (dsg_st.category == 40) {
        qlg_setdlgitemname_wsz_def(dlg, kPerforated, 20385, "&Perforated ceiling");
        qlg_setdlgitemname_wsz_def(dlg, kPerson, 20383, "&Person in room");
    } else {
        dsgdlg_destroy_items(dlg, kPerforated, kPerson, 0);
    }
    if (dsgdlg_beam.boost >= 0) {
        qlg_setdlgitemname_wsz_def(dlg, 62, 20444, "BOOST");
        qlg_setdlgitemname_wsz_def(dlg, 119, 20446, "Boost state:");
    }
    if (dsgdlg_beam.custom_nozzles)
        qlg_setdlgitemname_wsz_def(dlg, 124, 20357, "Find custom nozzle");
    if (dsg_st.lowflow_ok)
        qlg_setdlgitemname_wsz_def(dlg, kAirflowOff, 20434, "Airflow off");
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, 63, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, kSetLimits, 23872, "Set limits...");
        qlg_setdlgitemname_wsz_def(dlg, kJetCalc, 23874, "Jet calc...");
        qlg_setdlgitemname_wsz_def(dlg, kVelda, 23876, "&Velda...");
        qlg_setdlgitemname_wsz_def(dlg, kSeaLevel, 23920, "Sea level...");
        qlg_setdlgitemname_wsz_def(dlg, kV2Point, 23918, "Show v2 velocity point");
    }
    // Pairs of a unit label's control id and the unit property whose name it shows.
    const int labels[][2] = {{191, 12}, {195, 12}, {200, 12}, {209, 20}, {194, 20}, {198, 22}, {199, 22},
                             {206, 22}, {207, 22}, {208, 22}, {210, 22}, {211, 22}, {196, 13}, {193, 11}};
    for (const auto& l : labels)
        unit_set_static_label(dlg, l[0], l[1]);
    // NR/NC has no unit; asking the unit module for property 0 shows an
    // "unknown property" box.
    if (us)
        SetDlgItemTextW(dlg, 197, L"");
    else
        unit_set_static_label(dlg, 197, 29);
    // Alternating control ids and text numbers, so the count passed on is half the number of array
    // elements. An entry added here must be a complete pair.
    const int32_t room[] = {59, 20632, 78, 20610, 79, 20612, 71, 20614, 76, 20616, 77, 20618, 84, 20619,
                            86, 20626, 89, 20628, 144, 20630, 147, 20620, 520, 20634, 521, 20636, 61, 20609,
                            504, 20640, 149, 20627, 30, 20629, 530, 20680, 531, 20682, 532, 20684};
    qlg_set_dlgitem_wtxts(dlg, room, static_cast<int>(sizeof room / sizeof room[0] / 2));
    dsgdlg_room_group_texts(dlg);
}

void fill_room_page(HWND dlg)
{
    dsgdlg_beam_fill_room_sizes(dlg);
    dsg_roomdatatype& r = st().room;
    // Heating and cooling have their own room temperature, as well as their own humidity, load and
    // near-ceiling difference below.
    const float t = heating() ? r.rtw : r.rts;
    unit_set_edit(dlg, 510, 266, kUnitTemp, t);
    const int mode = near_mode(r);
    // A stored mode outside 0 to 2 selects the first button; the record itself is not changed.
    CheckRadioButton(dlg, 530, 532, 530 + (mode >= 0 && mode <= 2 ? mode : 0));
    // The room record holds the near-ceiling temperature as a difference from the room
    // temperature, while the field shows the sum: 24 degrees with a difference of 1.5 appears as
    // 25.5.
    unit_set_edit(dlg, kNearCeiling, 250, kUnitTemp, t + (heating() ? r.rdw : r.rds));
    set_float(dlg, 511, heating() ? r.rrw : r.rrs, 0);
    unit_set_edit(dlg, 512, 268, kUnitPower, heating() ? r.rph : r.rpc);
    unit_set_static_label(dlg, DSGDLG_DEW_POINT_LABEL_ID, kUnitTemp);
}

void show_airflow_field(HWND dlg, int id, int label, float value)
{
    // Labels 185 and 186 belong to the two pressure fields, which use unit property 10; the
    // airflow fields use 12. The label id therefore also decides the conversion.
    if (dsgdlg_beam.airflow_off)
        SetDlgItemTextW(dlg, id, L"-");
    else
        unit_set_edit(dlg, id, label, label == 185 || label == 186 ? 10 : 12, value);
}

// The airflow inputs: "-" while the airflow is off, else their values.
void show_airflow_fields(HWND dlg)
{
    const dsgdlg_beamtype& b = dsgdlg_beam;
    const dsg_valuestype& v = st().values;
    show_airflow_field(dlg, DSGDLG_AIRFLOW_ID, 181, v.qv1);
    show_airflow_field(dlg, kNozzle, 213, b.nozzle_airflow);
    // A product without a chamber pressure leaves this field untouched, except while the airflow
    // is off, when it gets the dash like the others.
    if (b.chamber_pressure || b.airflow_off)
        show_airflow_field(dlg, kPressure, 185, v.chamber1);
    show_airflow_field(dlg, kDrop, 186, v.oppressure1);
}

// Switching the airflow off leaves the beams without air: no airflow, no
// chamber pressure, no pressure drop.
void airflow_switched(HWND dlg)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    // The state is toggled here and the check box is then set from it, so the flag and the box
    // cannot drift apart. The old values are not kept: switching the airflow on again shows the
    // fields with the zeros stored below.
    b.airflow_off = b.airflow_off ? 0 : 1;
    CheckDlgButton(dlg, kAirflowOff, b.airflow_off ? BST_CHECKED : BST_UNCHECKED);
    if (b.airflow_off) {
        v.qv1 = v.chamber1 = v.oppressure1 = 0.0f;
        b.nozzle_airflow = 0.0f;
    }
    show_airflow_fields(dlg);
}

void show_aq(HWND dlg)
{
    // The slider counts in tenths, since a track bar takes whole numbers: an Aq opening of 2.5 is
    // position 25. slider_moved divides by the same 10.
    SendDlgItemMessageW(dlg, kAqSlider, TBM_SETPOS, TRUE, std::lround(10.0f * st().values.aq_split));
    set_float(dlg, kAqText, st().values.aq_split, 1);
}

void init_main_page(HWND dlg)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    // The full preview height has to be saved before select_tab can shrink the preview, because
    // the location page is later restored from it.
    RECT preview = rect_of(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), dlg);
    b.preview_height = preview.bottom - preview.top;
    set_texts(dlg);
    dsgdlg_beam_title(dlg);
    // A range of zero at both ends means that the airflow cannot be set. The field is disabled
    // here, and dsgdlg_beam_enable_controls tests the same limits so that it does not enable it
    // again.
    if (b.airflow_min < 0.01f && b.airflow_max < 0.01f) {
        v.qv1 = 0.0f;
        gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, 0);
    }
    show_airflow_fields(dlg);
    if (dsg_st.lowflow_ok)
        CheckDlgButton(dlg, kAirflowOff, b.airflow_off ? BST_CHECKED : BST_UNCHECKED);
    unit_set_edit(dlg, kSupply, 182, kUnitTemp, v.supply1);
    CheckRadioButton(dlg, 331, 332, st().layout.ivp == 1 ? 332 : 331);
    // Bit 0 of device_byte is the lock of the summer and winter airflows. The other bits are left
    // as they are.
    CheckDlgButton(dlg, kLock, v.device_byte & 1 ? BST_CHECKED : BST_UNCHECKED);
    if (b.has_aq) {
        SendDlgItemMessageW(dlg, kAqSlider, TBM_SETRANGE, TRUE,
                            MAKELPARAM(std::lround(10.0f * b.aq_min), std::lround(10.0f * b.aq_max)));
        show_aq(dlg);
    }
    if (b.opening_adjustable) {
        set_float(dlg, kOpening, v.damper_pos, b.opening_decimals);
        // The slider's positions are the opening times the scale, in the range as well as in the
        // position. With a scale of 10 an opening of 4.5 is position 45; category 90 has a scale
        // of 1 and moves in whole numbers.
        SendDlgItemMessageW(dlg, kOpeningSlider, TBM_SETRANGE, TRUE,
                            MAKELPARAM(std::lround(b.scale * v.damper_min), std::lround(b.scale * v.damper_max)));
        SendDlgItemMessageW(dlg, kOpeningSlider, TBM_SETPOS, TRUE, std::lround(b.scale * v.damper_pos));
    }
    if (b.blow_angle_row) {
        // An unset blow angle is a marker value, compared with a tolerance because it is a float.
        // The field then stays empty and disabled instead of showing the marker.
        const bool given = std::fabs(v.blow - DSG_VALUES_UNSET) > 0.1f;
        gwdlg_enable(dlg, kBlowAngle, given);
        if (given)
            set_float(dlg, kBlowAngle, v.blow, 1);
    }
    if (b.min_airflow_option) {
        CheckDlgButton(dlg, kMinSwitch, v.aq_search ? BST_CHECKED : BST_UNCHECKED);
        unit_set_edit(dlg, kMinAirflow, 218, 12, v.qv_min);
    }
    // Called after the check boxes are filled, since the mode may override them: the custom nozzle
    // mode sets the lock, and modes other than 0 clear the minimum airflow switch.
    dsgdlg_beam_set_mode(dlg, v.mode1);
    if (water_coil()) {
        unit_set_edit(dlg, kInlet, 184, kUnitTemp, v.inlet);
        unit_set_edit(dlg, kOutlet, 187, kUnitTemp, v.outlet);
        unit_set_edit(dlg, kMassflow, 188, 13, v.massflow);
        // Button 322 makes the mass flow the input and 321 the outlet temperature;
        // dsgdlg_beam_enable_controls opens the matching field.
        CheckRadioButton(dlg, 321, 322, v.massflow_given ? 322 : 321);
    }
}

void init_combos(HWND dlg)
{
    dsg_valuestype& v = st().values;
    const bool front_plate = std::strncmp(dsg_st.code, "QON", 3) == 0 || std::strncmp(dsg_st.code, "ZEW", 3) == 0;
    // The front plate of QON and ZEW has its one position in 401.
    if (front_plate) {
        dsgdlg_combo_add_item(dlg, 401, 0, 0, 20378, "#Normal");
        dsgdlg_combo_add_item(dlg, 401, 1, 100, 20379, "#Boost");
    }
    // Each item carries its position in percent as data, so the state's value can be looked up
    // directly. A front plate ends the loop at once because its items are already in, and a
    // product with one side ends it before 402.
    for (int id : {401, 402}) {
        if (front_plate || (id == 402 && v.qez_sides == 1))
            break;
        dsgdlg_combo_add_item(dlg, id, 0, 0, 20390, "#OFF");
        dsgdlg_combo_add_item(dlg, id, 1, 50, 20392, "#MID");
        dsgdlg_combo_add_item(dlg, id, 2, 100, 20393, "#MAX");
    }
    if (v.qez_sides > 0)
        dsgdlg_combo_select_data(dlg, 401, v.qez1);
    // With one side the second combo and its label go away for good, so later code must allow for
    // 402 being absent.
    if (v.qez_sides == 1)
        dsgdlg_destroy_items(dlg, 116, 402, 0);
    else
        dsgdlg_combo_select_data(dlg, 402, v.qez2);
    dsgdlg_fill_velocity_combo(dlg, &st(), 0);
    if (dsgdlg_beam.boost >= 0) {
        gwdlg_enable(dlg, 405, dsgdlg_beam.boost > 0);
        dsgdlg_combo_add_item(dlg, 405, 0, 0, 20440, "#OFF");
        dsgdlg_combo_add_item(dlg, 405, 1, 1, 20438, "#ON");
        // A beam that cannot boost shows boost off, as OK stores it.
        SendDlgItemMessageW(dlg, 405, CB_SETCURSEL, dsgdlg_beam.boost > 0 && v.boost > 0 ? 1 : 0, 0);
    }
    dsgdlg_show_install_height(dlg, &st());
    dsgdlg_fill_pattern_combo(dlg, &st(), dsg_st.accessory_code, st().layout.iln);
    dsgdlg_fill_rowcol_combos(dlg, &st(), 1);
    int16_t columns = 0, rows = 0;
    // The counts are read back from the combos just filled, so that the state agrees with what the
    // dialog shows, even if the stored numbers were not among the choices.
    if (dsgdlg_get_rowcol(dlg, st().pattern, &columns, &rows) == 0) {
        st().columns = static_cast<uint16_t>(columns);
        st().rows = static_cast<uint16_t>(rows);
    }
    dsgdlg_induction_labels(dlg, &st());
}

// The search raises its variable from the lowest value the device takes
// and stops at the first that meets the room's power; when the lowest
// value already gives clearly more (a tenth), the room's power cannot be
// reached and the status says so rather than *OK*.
void warn_optimum_above(HWND dlg)
{
    dsgdlg_statetype& s = st();
    const float required = heating() ? s.room.rph : s.room.rpc;
    // The tenth is a margin for a normal result: with 1000 required, a search ending at 1080
    // passes without remark and one ending at 1200 gives the warning.
    if (dsgdlg_beam.optimum_power <= 1.1f * required)
        return;
    wchar_t detail[200];
    qlg_copy_wsz_def(detail, 20822, 200, "the lowest value gives more power than required");
    const std::wstring text = std::wstring(s.optimum_text) + L", " + detail;
    dsgdlg_status_warning(dlg, text.c_str(), &s);
}

void select_tab(HWND dlg, int page)
{
    // These controls exist for the location page, which is page 0; on the other page they are
    // hidden and the preview takes over their space. The visibility set here is also what compact
    // measures when the dialog opens.
    const int ids[] = {DSGDLG_HEIGHT_ID, DSGDLG_PATTERN_ID, DSGDLG_COLUMNS_ID, DSGDLG_ROWS_ID, 90, 91, 92, 93, 94,
                       54, 67, DSGDLG_VELOCITY_ID};
    for (int id : ids)
        if (HWND item = GetDlgItem(dlg, id))
            ShowWindow(item, page == 0 ? SW_SHOW : SW_HIDE);
    for (int id : {kPerforated, kPerson})
        if (HWND item = GetDlgItem(dlg, id))
            ShowWindow(item, page == 0 && dsg_st.category == 40 ? SW_SHOW : SW_HIDE);
    HWND preview = GetDlgItem(dlg, DSGDLG_PREVIEW_ID);
    const RECT r = rect_of(preview, dlg);
    int height = dsgdlg_beam.preview_height;
    if (page != 0) {
        const RECT group = rect_of(GetDlgItem(dlg, 54), dlg);
        // On the second page the preview fills the height of group 54 less 44 pixels; on the
        // location page it returns to the height saved at opening. Its corner and width stay the
        // same.
        height = group.bottom - group.top - 44;
    }
    SetWindowPos(preview, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void init_tabs(HWND dlg)
{
    HWND tab = GetDlgItem(dlg, kTab);
    dsgdlg_insert_tab_text(tab, 0, 20414, "Location");
    if (dsg_st.category != 40)
        dsgdlg_insert_tab_text(tab, 1, 20416, "dT+Lpa(A)");
    // Category 40 has no second tab, so a stored view mode of 1 falls back to the location page
    // for it.
    int page = st().view_mode == 1 && dsg_st.category != 40 ? 1 : 0;
    TabCtrl_SetCurSel(tab, page);
    // The tab control goes to the bottom of the z-order, so that the controls lying on its area
    // stay in front of it.
    SetWindowPos(tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    select_tab(dlg, page);
    if (dsg_st.eto_beam)
        CheckDlgButton(dlg, kV2Point, st().layout.ivf & 1 ? BST_CHECKED : BST_UNCHECKED);
}

void refresh_preview(HWND dlg, int supply)
{
    dsgdlg_beam_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &st(), supply);
}

// Called by the location window when the user has moved a row. The preview is refreshed before the
// recalculation.
void row_moved(HWND dlg)
{
    refresh_preview(dlg, 0);
    dsgdlg_beam_update_results(dlg, 0, 2);
}

// The order matters. Filling comes before compaction, which destroys controls the filling writes
// to, and the tab page is chosen first because compaction looks at visible controls. The first
// calculation needs the filled fields, and the enabling comes last.
void init(HWND dlg)
{
    fill_room_page(dlg);
    init_main_page(dlg);
    init_combos(dlg);
    init_tabs(dlg);
    compact(dlg);
    dsgdlg_beam_watch_row_moves();
    refresh_preview(dlg, 0);
    dsgdlg_beam_clear_results(dlg);
    dsgdlg_beam_update_results(dlg, 0, 1);
    dsgdlg_beam_enable_controls(dlg);
}

void recalc(HWND dlg)
{
    dsgdlg_beam_update_results(dlg, 0, 2);
}


// Turns the slider position back into the design value, writes it to the state and shows it beside
// the slider. Position 25 of the Aq slider becomes 2.5. A slider with another id is ignored and
// does not start a calculation.
void slider_moved(HWND dlg, HWND slider)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    const LRESULT pos = SendMessageW(slider, TBM_GETPOS, 0, 0);
    if (GetDlgCtrlID(slider) == kAqSlider) {
        st().values.aq_split = static_cast<float>(pos) / 10.0f;
        set_float(dlg, kAqText, st().values.aq_split, 1);
    } else if (GetDlgCtrlID(slider) == kOpeningSlider) {
        st().values.damper_pos = static_cast<float>(pos) / static_cast<float>(b.scale);
        set_float(dlg, kOpening, st().values.damper_pos, b.opening_decimals);
    } else {
        return;
    }
    dsgdlg_beam_clear_results(dlg);
    recalc(dlg);
}

void edit_changed(HWND dlg, int id)
{
    // The room's code and name do not enter the calculation, so typing them keeps the results.
    if (id == kRoomCode || id == kRoomName)
        return;
    dsgdlg_beam_clear_results(dlg);
    // Restarting the timer at each change delays the recalculation until typing pauses, so a
    // number of several digits is calculated once and not digit by digit.
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
    dsgdlg_beamtype& b = dsgdlg_beam;
    float opening = 0.0f;
    // Typing an opening within its range carries the slider along; text that is not yet a valid
    // number leaves it where it is. Setting the position by message does not send a scroll
    // message, so the text is not rewritten while the user types.
    if (id == kOpening && b.opening_adjustable &&
        dsgdlg_get_float_range(dlg, &st(), 75, kOpening, b.opening_decimals, &opening, st().values.damper_min,
                               st().values.damper_max, 0) == 0)
        SendDlgItemMessageW(dlg, kOpeningSlider, TBM_SETPOS, TRUE, std::lround(b.scale * opening));
}

void ok_command(HWND dlg)
{
    // A non-zero result is the id of the field whose input was refused. That field gets the focus
    // with its text selected, and the dialog stays open.
    const int refused = dsgdlg_beam_read_inputs(dlg, 2);
    if (refused != 0) {
        SendDlgItemMessageW(dlg, refused, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dlg, refused));
        return;
    }
    // A design whose capacity cannot be calculated has no results to store:
    // the recalculation says why and the dialog stays open with what was typed.
    if (dsgdlg_beam_update_results(dlg, 0, 2) == DSGDLG_CAPACITY_FAILED)
        return;
    // The result 1 stands for accepted, and dsgdlg_beam_finish tests for it; Cancel ends with 2.
    EndDialog(dlg, 1);
}

// A new pattern changes which row and column counts are possible, so those combos are filled
// again, whereas a new count is just read. Both cases drop the offsets, and the preview is asked
// to renew the supply device for a pattern change alone.
void layout_changed(HWND dlg, bool pattern)
{
    dsgdlg_statetype& s = st();
    dsgdlg_beam_clear_results(dlg);
    if (pattern) {
        // The chosen pattern is read as an argument, before the call refills the combo it comes
        // from.
        dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, dsgdlg_get_pattern(dlg, &s));
        dsgdlg_clear_offsets(&s);
        dsgdlg_fill_rowcol_combos(dlg, &s, 1);
        dsgdlg_induction_labels(dlg, &s);
        recalc(dlg);
        refresh_preview(dlg, 1);
        return;
    }
    dsgdlg_clear_offsets(&s);
    dsgdlg_read_pattern_counts(dlg, &s);
    recalc(dlg);
    dsgdlg_induction_labels(dlg, &s);
    refresh_preview(dlg, 0);
}

// Declared ahead because command uses it, while the functions in its table are defined further
// down.
const dsgdlg_roompagetype& room_page();

// Handles a control's notification for this dialog and for others that bring their own room page;
// a null page selects the one defined here. Edit changes go to the delayed recalculation, the
// common commands are tried next, and what is left is handled by id.
void command(HWND dlg, int id, int code, const dsgdlg_roompagetype* page)
{
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    if (code == EN_CHANGE) {
        edit_changed(dlg, id);
        return;
    }
    // Combo boxes also notify about focus and opening the list. Without this filter such events
    // would count as a new choice and cause a recalculation.
    if ((id == DSGDLG_PATTERN_ID || id == DSGDLG_COLUMNS_ID || id == DSGDLG_ROWS_ID || id == 401 || id == 402 ||
         id == 405 || id == kRoomType || id == DSGDLG_VELOCITY_ID) &&
        code != CBN_SELCHANGE)
        return;
    // Drops a delayed recalculation that is still waiting when another command arrives, so that it
    // does not run again after the command's own. The room type and velocity combos leave it
    // running.
    if (id != kRoomType && id != DSGDLG_VELOCITY_ID)
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
    const dsgdlg_beamcommontype common = {&s, page != nullptr ? page : &room_page(), recalc, recalc,
                                          dsgdlg_beam_water_mode_switch};
    // A non-zero result means that the command has been dealt with.
    if (dsgdlg_beam_common_command(dlg, id, &common))
        return;
    switch (id) {
    case IDOK:
        ok_command(dlg);
        return;
    case IDCANCEL:
        EndDialog(dlg, 2);
        return;
    case 120:
    case 121:
    case 122:
    case 123:
    case 124: {
        // Buttons 120 to 123 give modes 0 to 3, but 124 stands for the custom nozzle mode, whose
        // number does not follow on from them. Clicking the mode that is already set changes
        // nothing.
        const int mode = id == 124 ? DSGDLG_BEAM_MODE_CUSTOM : id - 120;
        if (mode != v.mode1) {
            dsgdlg_beam_set_mode(dlg, mode);
            recalc(dlg);
        }
        return;
    }
    case kMinSwitch:
        // The field that belongs to this switch is enabled by the enabling pass that follows the
        // command in dsgdlg_beam_messages.
        v.aq_search = v.aq_search ? 0 : 1;
        return;
    case kAirflowOff:
        if (dsg_st.lowflow_ok) {
            airflow_switched(dlg);
            recalc(dlg);
        }
        return;
    case kLock:
        v.device_byte ^= 1;
        return;
    case DSGDLG_PATTERN_ID:
        layout_changed(dlg, true);
        return;
    case DSGDLG_COLUMNS_ID:
    case DSGDLG_ROWS_ID:
        layout_changed(dlg, false);
        return;
    case kUpdate:
    case 401:
    case 402:
    case 405:
        recalc(dlg);
        return;
    case DSGDLG_OPTIMIZE_ID: {
        int variable = 0;
        if (dsgdlg_beam_optimize(dlg, &variable) != 0)
            return;
        dsgdlg_beam_clear_results(dlg);
        // Cleared before the search, so that the warning cannot judge a power left over from an
        // earlier one.
        dsgdlg_beam.optimum_power = 0.0f;
        // The chosen variable makes this call a search. After it succeeds, the plain recalculation
        // runs with the found value and the warning is written last.
        if (dsgdlg_beam_update_results(dlg, variable, 2) == 0) {
            recalc(dlg);
            warn_optimum_above(dlg);
        }
        return;
    }
    case kPerforated:
        dsgdlg_beam_perforated_ceiling(dlg);
        return;
    case kPerson:
        if (dsgdlg_beam_calls.person_dlg(dlg, &s.person, dsg_st.category == 40 ? 0 : 1) == 0)
            refresh_preview(dlg, 0);
        return;
    case kSetLimits:
        dsgdlg_beam_set_limits(dlg);
        // The title reflects the user limits, so it is written again after they may have changed.
        dsgdlg_beam_title(dlg);
        return;
    case kSeaLevel:
        if (dsgdlg_ask_altitude(dlg, &s) == 0)
            recalc(dlg);
        return;
    case 530:
    case 531:
    case 532: {
        // Ids 530 to 532 map to modes 0 to 2 of the current season; choosing the same one again
        // does not recalculate.
        if (near_mode(s.room) != id - 530) {
            set_near_mode(s.room, static_cast<int16_t>(id - 530));
            recalc(dlg);
        }
        return;
    }
    default:
        return;
    }
}

void own_command(HWND dlg, int id, int code)
{
    command(dlg, id, code, nullptr);
}

int room_update(HWND dlg, int level)
{
    return dsgdlg_beam_update_results(dlg, 0, level);
}

void room_fill(HWND dlg)
{
    fill_room_page(dlg);
}

const dsgdlg_roompagetype& room_page()
{
    // Static, so that the address handed out stays valid after the call.
    static const dsgdlg_roompagetype page = {room_fill, dsgdlg_beam_read_room_page, room_update};
    return page;
}

} // namespace dsgdlg_beam_detail

void dsgdlg_beam_fill_room_sizes(HWND dialog)
{
    using namespace dsgdlg_beam_detail;
    const dsg_roomdatatype& r = st().room;
    SetDlgItemTextA(dialog, kRoomCode, r.rcd);
    SetDlgItemTextA(dialog, kRoomName, r.rnm);
    unit_set_edit(dialog, 505, 261, kUnitLength, r.rle);
    unit_set_edit(dialog, 506, 262, kUnitLength, r.rwi);
    unit_set_edit(dialog, 507, 263, kUnitLength, r.rhe);
    unit_set_edit(dialog, 508, 264, kUnitLength, r.rhz);
    unit_set_edit(dialog, 509, 265, kUnitLength, r.rdz);
    // The room page can be filled again while the dialog is open; without the reset the room types
    // would be listed twice.
    SendDlgItemMessageW(dialog, kRoomType, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 8; ++i) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Room type %d", i + 1);
        dsgdlg_combo_add_item(dialog, kRoomType, i, i, 20650 + i, fallback);
    }
    // A stored room type outside 0 to 7 shows the first entry and stays unchanged in the record.
    SendDlgItemMessageW(dialog, kRoomType, CB_SETCURSEL, r.rrt >= 0 && r.rrt < 8 ? r.rrt : 0, 0);
}

// This and the following wrappers open the helpers of the inner namespace to code outside this
// file.
void dsgdlg_beam_set_texts(HWND dialog)
{
    dsgdlg_beam_detail::set_texts(dialog);
}

void dsgdlg_beam_init_main_page(HWND dialog)
{
    dsgdlg_beam_detail::init_main_page(dialog);
}

void dsgdlg_beam_init_combos(HWND dialog)
{
    dsgdlg_beam_detail::init_combos(dialog);
}

void dsgdlg_beam_select_tab(HWND dialog, int page)
{
    dsgdlg_beam_detail::select_tab(dialog, page);
}

void dsgdlg_beam_refresh_preview(HWND dialog, int supply)
{
    dsgdlg_beam_detail::refresh_preview(dialog, supply);
}

void dsgdlg_beam_command(HWND dialog, int id, int code, const dsgdlg_roompagetype* room_page)
{
    dsgdlg_beam_detail::command(dialog, id, code, room_page);
}

void dsgdlg_beam_slider(HWND dialog, HWND slider)
{
    dsgdlg_beam_detail::slider_moved(dialog, slider);
}

// The handler is held globally by the location window, so dsgdlg_beam_finish has to clear it once
// the dialog has closed.
void dsgdlg_beam_watch_row_moves(void)
{
    locwnd_set_rowmove_handler(dsgdlg_beam_detail::row_moved);
}

int dsgdlg_beam_top_of(HWND dialog, int id)
{
    return dsgdlg_beam_detail::top_of(dialog, id);
}

void dsgdlg_beam_remove_rows(HWND dialog, const int* ids, int count, int dy)
{
    dsgdlg_beam_detail::remove_rows(dialog, ids, count, dy);
}

int dsgdlg_beam_band_gap(HWND dialog)
{
    return dsgdlg_beam_detail::band_gap(dialog);
}

void dsgdlg_beam_close_band(HWND dialog, int gap, int extra)
{
    dsgdlg_beam_detail::close_bottom_band(dialog, gap, extra);
}

void dsgdlg_combo_add_item(HWND dialog, int id, int index, LPARAM data, int32_t text_number, const char* text)
{
    wchar_t item[200];
    qlg_copy_wsz_def(item, text_number, 200, text);
    const LRESULT at = SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(item));
    // The insertion returns a negative number on failure, in which case there is no item to attach
    // the data to.
    if (at >= 0)
        SendDlgItemMessageW(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

LPARAM dsgdlg_combo_get_data(HWND dialog, int id)
{
    const LRESULT sel = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    // With nothing selected the result is 0, which a caller cannot tell from an item whose data is
    // 0.
    if (sel < 0)
        return 0;
    return SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
}

// Selects the item by its data and not by its place in the list. A value that no item carries
// selects the first one: in a combo with 0, 50 and 100, a stored 30 shows the item for 0.
void dsgdlg_combo_select_data(HWND dialog, int id, LPARAM value)
{
    const LRESULT count = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
            SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, 0, 0);
}

void dsgdlg_beam_title(HWND dialog)
{
    using namespace dsgdlg_beam_detail;
    wchar_t nozzle[200] = L"";
    dsgdlg_beam_calls.nozzle_text(nozzle, 200);
    // The user limits keep separate flags for heating and cooling; the title shows those of the
    // current season.
    const int16_t flags = heating() ? st().userlimits.usw : st().userlimits.uss;
    dsgdlg_set_eto_title(dialog, dsg_case_flags(st().values.mode1, &st().userlimits) != 0, nozzle, flags != 0);
}

void dsgdlg_beam_set_mode(HWND dialog, int mode)
{
    using namespace dsgdlg_beam_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = st().values;
    CheckRadioButton(dialog, 120, 124, mode == DSGDLG_BEAM_MODE_CUSTOM ? 124 : 120 + mode);
    // Leaving the custom nozzle mode puts back the product code, parameters and pairs saved at
    // opening. The test needs the old mode, so it has to stand before the assignment below; at
    // opening both modes are equal and nothing is restored.
    if (v.mode1 == DSGDLG_BEAM_MODE_CUSTOM && mode != DSGDLG_BEAM_MODE_CUSTOM) {
        std::memcpy(dsg_st.code, b.saved_code, sizeof dsg_st.code);
        std::memcpy(dsg_st.params, b.saved_params, sizeof dsg_st.params);
        dsg_st.pairs = b.saved_pairs;
    }
    v.mode1 = static_cast<uint8_t>(mode);
    // A custom nozzle forces the lock on, and dsgdlg_beam_enable_controls keeps the box disabled
    // for as long as that mode lasts.
    if (mode == DSGDLG_BEAM_MODE_CUSTOM) {
        v.device_byte |= 1;
        CheckDlgButton(dialog, kLock, BST_CHECKED);
    }
    // The search for a minimum airflow belongs to mode 0, so another mode switches it off.
    if (b.min_airflow_option && mode != 0) {
        v.aq_search = 0;
        CheckDlgButton(dialog, kMinSwitch, BST_UNCHECKED);
    }
}

// Derives what can be edited from the mode, the product's options and the airflow switch. It reads
// the state and not the check boxes, so a command must have updated the state before this runs.
void dsgdlg_beam_enable_controls(HWND dialog)
{
    using namespace dsgdlg_beam_detail;
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsgdlg_statetype& s = st();
    const dsg_valuestype& v = s.values;
    const int mode = v.mode1;
    const bool on = !b.airflow_off;
    gwdlg_enable(dialog, kNearCeiling, near_mode(s.room) == 2);
    // An airflow device shows no power, so no search can meet the room's:
    // it has nothing to optimise.
    const bool no_demand = (!heating() && s.room.rpc < 0.1f) || (heating() && s.room.rph < 0.1f) ||
                           dsg_st.kind == DSG_KIND_AIRFLOW;
    gwdlg_enable(dialog, DSGDLG_OPTIMIZE_ID,
                 !(no_demand || b.airflow_off || mode == DSGDLG_BEAM_MODE_CUSTOM ||
                   (v.category40 && v.massflow_given == 0)));
    gwdlg_enable(dialog, 401, v.qez_sides > 0);
    // A product with one side has no control 402 any more; it was destroyed while the combos were
    // filled.
    if (v.qez_sides != 1)
        gwdlg_enable(dialog, 402, v.qez_sides > 1);
    const bool water = water_coil();
    gwdlg_enable(dialog, kInlet, water);
    gwdlg_enable(dialog, 322, water);
    // Family MOJ cannot take the outlet water temperature as the input.
    gwdlg_enable(dialog, 321, water && v.twosided == 0);
    // Of outlet temperature and mass flow one is the input and the other a result, so at most one
    // of the two fields is open.
    gwdlg_enable(dialog, kOutlet, water && v.massflow_given == 0);
    gwdlg_enable(dialog, kMassflow, water && v.massflow_given == 1);
    gwdlg_enable(dialog, kAqSlider, b.has_aq && mode != 0 && mode != 3);
    gwdlg_enable(dialog, 121, b.has_aq);
    // The custom nozzle mode opens the nozzle airflow even with the airflow switched off, whereas
    // mode 1 needs it on.
    gwdlg_enable(dialog, kNozzle, mode == 6 || (mode == 1 && on));
    gwdlg_enable(dialog, kMinSwitch, b.has_aq && mode == 0);
    gwdlg_enable(dialog, kMinAirflow, b.has_aq && mode == 0 && v.aq_search);
    gwdlg_enable(dialog, 123, b.has_aq || b.opening_adjustable);
    gwdlg_enable(dialog, 122, b.chamber_pressure);
    gwdlg_enable(dialog, kLock, mode != 6);
    // The same limit test as in init_main_page: a device without an airflow range keeps the field
    // disabled from there.
    if (b.airflow_min >= 0.01f || b.airflow_max >= 0.01f)
        gwdlg_enable(dialog, DSGDLG_AIRFLOW_ID, on && (mode == 0 || mode == 3));
    gwdlg_enable(dialog, kPressure, on && (mode == 2 || (mode == 0 && b.has_aq) || mode == 6));
    gwdlg_enable(dialog, kDrop, on && mode == 3);
    dsgdlg_movable_flags(dialog, &s);
    // A perforated ceiling needs the product's ceiling data.
    if (dsg_st.category == 40)
        gwdlg_enable(dialog, kPerforated, b.ceiling_data);
    // Repeats the decision on the optimise button after the calls above, joined with its present
    // state. The button can be turned off here but not on again.
    gwdlg_enable(dialog, DSGDLG_OPTIMIZE_ID,
                 IsWindowEnabled(GetDlgItem(dialog, DSGDLG_OPTIMIZE_ID)) &&
                     !(no_demand || b.airflow_off || mode == DSGDLG_BEAM_MODE_CUSTOM ||
                       (v.category40 && v.massflow_given == 0)));
    // Without an Aq the pressure-drop mode takes the opening out of the user's hands; with an Aq
    // it stays an input in that mode too.
    gwdlg_enable(dialog, kOpeningSlider, b.opening_adjustable && (mode != 3 || b.has_aq));
    gwdlg_enable(dialog, kOpening, b.opening_adjustable && (mode != 3 || b.has_aq));
}

// The message loop shared by the beam dialogs. Null hooks fall back to this dialog's own busy
// flag, recalculation, slider and tab handling. The init, command and enable hooks are called
// without a test, so a table must supply them.
INT_PTR dsgdlg_beam_messages(const dsgdlg_beamhookstype* hooks, HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CTLCOLORSTATIC)
        return dsgdlg_tabpage_ctlcolor(dialog, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    using namespace dsgdlg_beam_detail;
    int& flag = hooks->busy != nullptr ? *hooks->busy : dsgdlg_beam.busy;
    void (*const again)(HWND) = hooks->recalc != nullptr ? hooks->recalc : recalc;
    switch (msg) {
    case WM_INITDIALOG: {
        // Filling the controls makes them send change notifications straight away. With the busy
        // flag held these are dropped at the command case; otherwise they would clear the results
        // and start the edit timer while the dialog is still being set up.
        DsgDlgBusy busy(flag);
        hooks->init(dialog);
        return TRUE;
    }
    case WM_COMMAND: {
        DsgDlgBusy busy(flag);
        if (!busy)
            return TRUE;
        hooks->command(dialog, LOWORD(wp), HIWORD(wp));
        // The command may have ended the dialog, so the enabling runs just while the window still
        // exists and is visible.
        if (IsWindow(dialog) && IsWindowVisible(dialog))
            hooks->enable(dialog);
        return TRUE;
    }
    case WM_TIMER: {
        // A tick that arrives during other work leaves the timer running, so the recalculation is
        // put off to a later tick and not lost.
        if (flag)
            return TRUE;
        // Window timers repeat, so it is stopped before the recalculation to make one pause in
        // typing give one calculation.
        KillTimer(dialog, DSGDLG_EDIT_TIMER);
        DsgDlgBusy busy(flag);
        again(dialog);
        return TRUE;
    }
    case WM_HSCROLL: {
        DsgDlgBusy busy(flag);
        if (!busy)
            return TRUE;
        // Steps, page jumps, dragging and the end of a movement are passed on, so the results
        // follow the slider while it is dragged. Other scroll codes are ignored.
        switch (LOWORD(wp)) {
        case TB_LINEUP:
        case TB_LINEDOWN:
        case TB_PAGEUP:
        case TB_PAGEDOWN:
        case TB_THUMBTRACK:
        case TB_ENDTRACK:
            (hooks->slider != nullptr ? hooks->slider : slider_moved)(dialog, reinterpret_cast<HWND>(lp));
            break;
        default:
            break;
        }
        return TRUE;
    }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lp);
        // Without a tab hook just the dialog's own tab control is served; with one, the hook
        // receives the tab change of whichever control sent it.
        if (header->code != TCN_SELCHANGE || (hooks->tab == nullptr && header->idFrom != kTab))
            return FALSE;
        DsgDlgBusy busy(flag);
        if (hooks->tab != nullptr) {
            if (busy)
                hooks->tab(dialog, header);
            return TRUE;
        }
        KillTimer(dialog, DSGDLG_EDIT_TIMER);
        const int page = TabCtrl_GetCurSel(GetDlgItem(dialog, kTab));
        // Stored in the state, so the dialog opens on the same page next time.
        st().view_mode = static_cast<int16_t>(page);
        select_tab(dialog, page);
        recalc(dialog);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (hooks->draw == nullptr)
            return FALSE;
        hooks->draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK dsgdlg_beam_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Supplies the three required hooks and leaves the others null, which selects the defaults in
    // dsgdlg_beam_messages.
    static const dsgdlg_beamhookstype hooks = {dsgdlg_beam_detail::init, dsgdlg_beam_detail::own_command,
                                               dsgdlg_beam_enable_controls, nullptr, nullptr, nullptr, nullptr,
                                               nullptr};
    return dsgdlg_beam_messages(&hooks, dialog, msg, wp, lp);
}

void dsgdlg_beam_prepare(dsgdlg_statetype* state, int twin)
{
    // Starts from an empty record, so flags and saved data of an earlier dialog do not carry over.
    // Fields not set below, such as the nozzle airflow of a beam without air, rely on this zero.
    dsgdlg_beam = dsgdlg_beamtype{};
    dsgdlg_beamtype& b = dsgdlg_beam;
    b.state = state;
    b.twin = static_cast<int16_t>(twin);
    dsg_valuestype& v = state->values;
    if (dsg_st.eto_beam && !twin && dsgdlg_beam_calls.nozzle_table() == 0)
        b.custom_nozzles = 1;
    // Kept for dsgdlg_beam_set_mode, which puts the product back when the user leaves the custom
    // nozzle mode.
    std::memcpy(b.saved_code, dsg_st.code, sizeof b.saved_code);
    std::memcpy(b.saved_params, dsg_st.params, sizeof b.saved_params);
    b.saved_pairs = dsg_st.pairs;
    b.has_aq = static_cast<int16_t>(dsgdlg_beam_calls.aq_limits(&b.aq_min, &b.aq_max));
    // Dialog 204 and the airflow devices have no blow-angle row.
    b.blow_angle_row = !twin && dsg_st.kind != DSG_KIND_AIRFLOW && dsg_st.category == 32;
    // A beam's opening (its FD or nozzle opening) is the design's damper
    // setting, where the capacity calls read it. An airflow device shows its
    // damper among the results, and dialog 204 has no opening row.
    b.opening_adjustable = !twin && dsg_st.kind != DSG_KIND_AIRFLOW && std::fabs(v.damper_max - v.damper_min) > 0.05f;
    // Scale and decimals belong together: 10 with one decimal, or 1 with none for category 90.
    // Changing one without the other would make the slider and the text disagree.
    b.scale = 10;
    b.opening_decimals = 1;
    dsgdlg_beam_calls.device_range(&v, &state->userlimits, &b.airflow_min, &b.airflow_max);
    if (dsg_st.category == 90) {
        b.scale = 1;
        b.opening_decimals = 0;
    }
    // A passive beam's supply device and its place come into the dialog's
    // state: the layout and the preview show it, and OK writes it back.
    if (dsg_st.category == 40) {
        b.ceiling_data = dsgdlg_beam_calls.ceiling_data() != 0;
        dsg_code_copy(state->supply.code, dsg_st.accessory_code);
        state->supply.position = dsg_st.accessory_a;
        state->supply.distance = dsg_st.accessory_value;
    }
    // A design that may run without air opens with its airflow off when it
    // carries none.
    b.airflow_off = dsg_st.lowflow_ok && !twin && v.qv1 < 0.5f;
    const int coil = dsgdlg_beam_calls.coil_state();
    // Coil state 3 counts as electric in operating case 1 alone; in cooling or changeover the same
    // product is treated as having a water coil. State 0 means no coil in every case.
    b.electric = dsg_st.opcase == 1 && coil == 3;
    b.no_coil = coil == 0;
    if (!b.electric)
        dsgdlg_beam_calls.beam_data(&state->userlimits, dsg_st.opcase, b.beam_data);
    // The boost group follows the product's boost parameter, not the stored
    // boost state, which a design starts at 1 whatever the beam. An airflow
    // device has no boost, whatever its parameters say.
    b.boost = dsg_st.kind == DSG_KIND_AIRFLOW ? -1 : qpbe_is_boost_available(dsg_st.params);
    // The two-chamber dialog makes no nozzle split and has no minimum
    // airflow; its second chamber has a range of its own.
    if (!b.airflow_off && !twin) {
        // Without an Aq the whole airflow leaves through the nozzles. With one, the split call
        // replaces this value by the nozzles' share at the present opening and Aq setting.
        b.nozzle_airflow = v.qv1;
        float aq = 0.0f;
        const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(v);
        if (b.has_aq)
            dsgdlg_beam_calls.split(&key, v.damper_pos, v.aq_split, v.qv1, &b.nozzle_airflow, &aq);
    }
    b.nozzle_check = !twin;
    if (twin)
        dsgdlg_twin_calls.device_range(&state->userlimits, &b.airflow2_min, &b.airflow2_max);
    b.chamber_pressure = static_cast<int16_t>(dsgdlg_beam_calls.chamber_pressure());
    // The option needs an Aq, because the search that goes with it varies the Aq position; class 4
    // devices, the two-chamber dialog and products that may run without air do not offer it.
    b.min_airflow_option = !v.class4 && b.has_aq && !twin && !dsg_st.lowflow_ok;
}

int dsgdlg_beam_finish(dsgdlg_statetype* state, INT_PTR result)
{
    // Cleared first, whatever the result, so that a later row move does not reach a closed dialog.
    locwnd_set_rowmove_handler(nullptr);
    // Cancel and a dialog that could not be opened both end here, before the supply device is
    // written back from the state.
    if (result != 1)
        return -1;
    const dsg_valuestype& v = state->values;
    dsgdlg_accessory_to_state(state);
    if (dsg_st.eto_beam && dsg_case_flags(v.mode1, &state->userlimits) != 0)
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "ZT", "Y");
    return 0;
}

// Returns 0 when the design was accepted and -1 otherwise. The state is prepared before the modal
// call, since the initialisation already reads the flags.
int dsgdlg_beam_dlg_open(dsgdlg_statetype* state, HWND owner)
{
    dsgdlg_beam_prepare(state, 0);
    return dsgdlg_beam_finish(state, gwdlg_modalw(owner, IDD_DSGDLG_BEAM, dsgdlg_beam_dlgproc));
}

// The same as dsgdlg_beam_dlg_open with a 16-bit result; 0 and -1 both fit.
int16_t dsgdlg_beam_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_beam_dlg_open(state, owner));
}
