// Unit-selection dialogs.
#include "tools/unitsel_dialogs.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "gwstate.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "product/qpcb_code.h"
#include "tools/tools_ids.h"
#include "tools/tools_title.h"
#include "tools/unitsel_search.h"
#include "units/qa_units.h"

namespace unitsel_detail {

// Unit kinds passed to the unit routines, so a velocity or an airflow is read and shown with its
// own unit.
enum { kUnitVelocity = 19, kUnitAirflow = 12 };

// What the dialogs remember between openings in the process.
struct UnitselMemory {
    // Zero matches no entry of kLevels, so the first opening shows the combo without a selection.
    int16_t level = 0;
    int16_t persons = 0;
    float clothing = 0.0f;
    // Zero means nothing calculated yet; the dialog then leaves the airflow field alone.
    float cleanAirflow = 0.0f;
    // Kept with the airflow so that a reopened dialog shows the last search's list again without
    // searching.
    std::vector<unitsel_foundtype> found;
    // Set by unitsel_dialog_open before the dialog exists; the clean-room search starts from it.
    char code[31] = "";
    char productid[21] = "";
    char area[20] = "";
    float outer = 0.0f;
    float inner = 0.0f;
    float areaAirflow = 0.0f;
};
// One instance serves both dialogs: opening writes the product, a successful search writes the
// inputs and results, and the init routines read them back.
UnitselMemory unitselMemory;

// The combo is filled in this order and searchCleanroom uses the selected position as an index
// here, so order and count must stay in step with both.
const int kLevels[] = {5, 10, 100};
// These texts are also the input of unitsel_area_airflow, so each must keep the form width, x,
// height in mm.
const char* const kAreas[] = {"2400x1800", "2400x2400", "2800x2800", "3200x3200", "3500x3500"};

void setCommonTexts(HWND dlg)
{
    tools_set_app_title(dlg, 24502, "Unit selection design data");
    eto_set_text(dlg, IDC_UNITSEL_DESIGN, 24504, "DESIGN DATA FOR OR VENTILATION");
    eto_set_text(dlg, IDC_UNITSEL_TOTAL, 24518, "Total airflow rate:");
    eto_set_text(dlg, IDC_UNITSEL_SEARCH, 24516, "&Search");
    eto_set_text(dlg, IDCANCEL, 2005, "&Close");
    unit_set_static_label(dlg, IDC_UNITSEL_UNIT2, kUnitAirflow);
}

// Clears the list box first, as it runs at every opening and again after every search, then adds
// the codes in the order of the found vector.
void fillFound(HWND dlg)
{
    SendDlgItemMessageW(dlg, IDC_UNITSEL_LIST, LB_RESETCONTENT, 0, 0);
    for (const unitsel_foundtype& f : unitselMemory.found)
        SendDlgItemMessageA(dlg, IDC_UNITSEL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.code.c_str()));
}

void initCleanroom(HWND dlg)
{
    setCommonTexts(dlg);
    eto_set_text(dlg, IDC_UNITSEL_RECOMMEND, 24506, "UNIT RECOMMENDATIONS");
    eto_set_text(dlg, IDC_UNITSEL_LABEL1, 24510, "CFU target level:");
    eto_set_text(dlg, IDC_UNITSEL_LABEL2, 24512, "Person in room:");
    eto_set_text(dlg, IDC_UNITSEL_LABEL3, 24514, "Clothing:");
    eto_set_text(dlg, IDC_UNITSEL_PRODUCTS, 24520, "Products:");
    const UnitselMemory& m = unitselMemory;
    for (int level : kLevels) {
        char text[8];
        snprintf(text, sizeof text, "%d", level);
        const int item = gwcb_add(dlg, IDC_UNITSEL_COMBO, text);
        if (level == m.level)
            gwcb_set_sel(dlg, IDC_UNITSEL_COMBO, item);
    }
    // Entries accepted by the last search come back; rejected ones were never stored.
    gwdlg_set_short(dlg, IDC_UNITSEL_EDIT1, m.persons, 0);
    gwdlg_set_float(dlg, IDC_UNITSEL_EDIT2, m.clothing, 0, 1);
    if (m.cleanAirflow > 0.0f)
        unit_set_static(dlg, IDC_UNITSEL_AIRFLOW, IDC_UNITSEL_UNIT2, kUnitAirflow, m.cleanAirflow);
    fillFound(dlg);
}

// The clean-room checks in order; the required airflow shown.
void searchCleanroom(HWND dlg)
{
    UnitselMemory& m = unitselMemory;
    // Inputs are read into locals and copied to the memory only after all checks pass, so a
    // refused entry leaves the earlier values and result intact.
    const int item = gwcb_get_sel(dlg, IDC_UNITSEL_COMBO, -1, nullptr);
    // The bound equals the number of kLevels entries and protects the index further down.
    if (item < 0 || item >= 3) {
        gwdlg_set_focus(dlg, IDC_UNITSEL_COMBO);
        return;
    }
    char name[100] = "";
    int16_t persons = 0;
    // The field's label is read from the dialog, so a range message names the field in the
    // language shown.
    gwdlg_get_text(dlg, IDC_UNITSEL_LABEL2, name, sizeof name);
    // On a bad entry the user has already been told and the focus moved to the edit, so leaving is
    // enough here and below.
    if (gwdlg_get_short_named(dlg, IDC_UNITSEL_EDIT1, name, &persons, 1, 50) != 0)
        return;
    float clothing = 0.0f;
    gwdlg_get_text(dlg, IDC_UNITSEL_LABEL3, name, sizeof name);
    if (gwdlg_get_float_named(dlg, IDC_UNITSEL_EDIT2, name, &clothing, 0.0f, 100.0f) != 0)
        return;
    m.level = static_cast<int16_t>(kLevels[item]);
    m.persons = persons;
    m.clothing = clothing;
    // 20 persons with clothing 2.0 at level 5 need 20 x 2.0 / 5 x 1000 = 8000 l/s.
    m.cleanAirflow = unitsel_cleanroom_airflow(persons, clothing, m.level);
    unit_set_static(dlg, IDC_UNITSEL_AIRFLOW, IDC_UNITSEL_UNIT2, kUnitAirflow, m.cleanAirflow);
    // The result code is not needed: a product that cannot be read also leaves the vector empty
    // and so ends in the message below.
    unitsel_search_codes(dlg, m.code, m.cleanAirflow, &m.found);
    fillFound(dlg);
    if (m.found.empty()) {
        char text[200];
        gwmsg_info(dlg, qlg_copy_def(text, 22282, sizeof text, "No matching product found!"));
    }
}

void initArea(HWND dlg)
{
    setCommonTexts(dlg);
    eto_set_text(dlg, IDC_UNITSEL_RECOMMEND, 24508, "RECOMMENDATION");
    eto_set_text(dlg, IDC_UNITSEL_LABEL1, 24522, "Area:");
    eto_set_text(dlg, IDC_UNITSEL_LABEL2, 24526, "Outer zone");
    eto_set_text(dlg, IDC_UNITSEL_LABEL3, 24524, "Face velocity:");
    eto_set_text(dlg, IDC_UNITSEL_LABEL4, 24528, "Inner zone");
    const UnitselMemory& m = unitselMemory;
    // WAQ is not offered 2400x1800; MAK gets every entry of kAreas.
    const bool waq = strcmp(m.productid, "WAQ") == 0;
    for (const char* area : kAreas)
        if (!(waq && strcmp(area, "2400x1800") == 0))
            gwcb_add(dlg, IDC_UNITSEL_COMBO, area);
    // The first size is chosen before the remembered one, so there is a selection even when no
    // search has stored an area.
    gwcb_set_sel(dlg, IDC_UNITSEL_COMBO, 0);
    if (m.area[0] != '\0')
        gwcb_select_string(dlg, IDC_UNITSEL_COMBO, m.area);
    // Both velocities are tied to one unit label, IDC_UNITSEL_UNIT1.
    unit_set_edit(dlg, IDC_UNITSEL_EDIT1, IDC_UNITSEL_UNIT1, kUnitVelocity, m.outer);
    unit_set_edit(dlg, IDC_UNITSEL_EDIT2, IDC_UNITSEL_UNIT1, kUnitVelocity, m.inner);
    if (m.areaAirflow > 0.0f)
        unit_set_static(dlg, IDC_UNITSEL_AIRFLOW, IDC_UNITSEL_UNIT2, kUnitAirflow, m.areaAirflow);
}

void searchArea(HWND dlg)
{
    UnitselMemory& m = unitselMemory;
    char area[GW_LIST_TEXT_SIZE];
    // The selected text itself is needed, not its position, because positions differ between MAK
    // and WAQ.
    if (gwcb_get_sel(dlg, IDC_UNITSEL_COMBO, -1, area) < 0) {
        gwdlg_set_focus(dlg, IDC_UNITSEL_COMBO);
        return;
    }
    // The face velocity of each zone, named by its column.
    char velocity[100] = "", zone[100] = "";
    gwdlg_get_text(dlg, IDC_UNITSEL_LABEL3, velocity, sizeof velocity);
    float outer = 0.0f;
    float inner = 0.0f;
    gwdlg_get_text(dlg, IDC_UNITSEL_LABEL2, zone, sizeof zone);
    // Joins the shared label and the zone's heading, giving for example "Face velocity: Outer
    // zone", so the message tells the two edits apart.
    if (unit_get_edit_named(dlg, IDC_UNITSEL_EDIT1, (std::string(velocity) + ' ' + zone).c_str(), kUnitVelocity,
                            &outer, 0.0f, 999.9f) != 0)
        return;
    gwdlg_get_text(dlg, IDC_UNITSEL_LABEL4, zone, sizeof zone);
    if (unit_get_edit_named(dlg, IDC_UNITSEL_EDIT2, (std::string(velocity) + ' ' + zone).c_str(), kUnitVelocity,
                            &inner, 0.0f, 999.9f) != 0)
        return;
    bool ok = false;
    const float airflow = unitsel_area_airflow(area, outer, inner, &ok);
    if (!ok) {
        qlg_gwmsg_info(dlg, 1991, "Error in area dimension parsing!");
        return;
    }
    // Reached only when both velocities and the size were accepted, so the memory always holds a
    // matching set of inputs and airflow.
    snprintf(m.area, sizeof m.area, "%s", area);
    m.outer = outer;
    m.inner = inner;
    m.areaAirflow = airflow;
    unit_set_static(dlg, IDC_UNITSEL_AIRFLOW, IDC_UNITSEL_UNIT2, kUnitAirflow, airflow);
}

INT_PTR CALLBACK unitselProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Not yet set while WM_INITDIALOG is handled, which is why that case tests lparam itself.
    // Later messages find the dialog kind here.
    const bool cleanroom = GetWindowLongPtrW(dlg, DWLP_USER) != 0;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dlg, DWLP_USER, lparam);
        if (lparam != 0)
            initCleanroom(dlg);
        else
            initArea(dlg);
        // TRUE lets the system give the focus to the first control.
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_UNITSEL_SEARCH:
            if (cleanroom)
                searchCleanroom(dlg);
            else
                searchArea(dlg);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            // The button number becomes the result of DialogBoxParamW, which unitsel_dialog_open
            // does not use.
            EndDialog(dlg, LOWORD(wparam));
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace unitsel_detail

float unitsel_cleanroom_airflow(int persons, float clothing, int level)
{
    // Clothing is a float, so the division is not an integer one; a level of zero or less gives 0
    // instead of dividing.
    return level > 0 ? persons * clothing / level * 1000.0f : 0.0f;
}

float unitsel_area_airflow(const char* size, float outer, float inner, bool* ok)
{
    *ok = false;
    const char* x = size != nullptr ? strchr(size, 'x') : nullptr;
    // Refuses a missing x, an x in first place and an x at the end; a null size ends here too.
    if (x == nullptr || x == size || x[1] == '\0')
        return 0.0f;
    *ok = true;
    // atof stops at the x, so "2400x1800" gives 2.4 m here and the text after the x gives 1.8 m.
    const float w = static_cast<float>(atof(size)) / 1000.0f;
    const float h = static_cast<float>(atof(x + 1)) / 1000.0f;
    // 0.4 m at both edges takes 0.8 m off each side: 2.4 x 1.8 m leaves 1.6 x 1.0 = 1.6 m² inside
    // and 4.32 - 1.6 = 2.72 m² outside.
    const float innerArea = (w - 0.8f) * (h - 0.8f);
    // Area in m² times velocity in m/s is m³/s; the factor 1000 turns it into l/s.
    return (w * h - innerArea) * outer * 1000.0f + innerArea * inner * 1000.0f;
}

int unitsel_dialog_open(HWND parent, const char* code)
{
    using namespace unitsel_detail;
    char id[21] = "";
    qpcb_fullcode_to_productId(code != nullptr ? code : "", id);
    const bool cleanroom = strcmp(id, "JIQ") == 0;
    // The test uses the product id taken from the full code, so configured codes such as
    // JIQ/I-1200-1200 are accepted as well as the bare id.
    if (!cleanroom && strcmp(id, "MAK") != 0 && strcmp(id, "WAQ") != 0) {
        qlg_gwmsg_info(parent, 1992, "Function isn't supported with current product!");
        return -1;
    }
    // Both must be stored before the dialog is created: initArea reads the product id while it
    // opens, and the search reads the code later.
    snprintf(unitselMemory.productid, sizeof unitselMemory.productid, "%s", id);
    snprintf(unitselMemory.code, sizeof unitselMemory.code, "%s", code);
    // Modal, so the call returns after EndDialog. The last argument arrives as lparam of
    // WM_INITDIALOG and selects the kind of dialog; the template must match it.
    DialogBoxParamW(gwst.instance, MAKEINTRESOURCEW(cleanroom ? IDD_UNITSEL_JIQ : IDD_UNITSEL_AREA),
                    parent, unitselProc, cleanroom ? 1 : 0);
    return 0;
}
