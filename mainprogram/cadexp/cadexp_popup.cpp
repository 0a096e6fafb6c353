/*
 * Builds the CAD export menu in two steps. cadexp_popup_facts collects the state from the
 * configuration, the program folder, the open windows and the settings; cadexp_popup_fill then
 * chooses the items from that struct alone. cadexp_popup runs both and shows the menu at the
 * cursor.
 */
#include "cadexp_popup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app_settings.h"
#include "cadexp_balance.h"
#include "cadexp_drivers.h"
#include "dialogs/qa_popup.h"
#include "psel_panel.h"

namespace cadexp_popup_detail {

bool in_program_folder(const char* name)
{
    const std::string path = std::string(app_settings().programfolder) + "\\" + name;
    const DWORD a = GetFileAttributesA(path.c_str());
    // A folder that happens to have the file's name doesn't count.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Product families the DXF export has no drawing for.
bool dxf_refused(const char* code)
{
    for (const char* family : {"KN7", "ZUJ", "WOJ", "MUJ", "ZOQ", "WIM"})
        if (_strnicmp(code, family, 3) == 0)
            return true;
    return false;
}

} // namespace cadexp_popup_detail

void cadexp_popup_facts(cadexp_popupfacts* facts)
{
    namespace d = cadexp_popup_detail;
    // Facts that aren't asked for below stay 0, and the code stays empty without a product.
    std::memset(facts, 0, sizeof *facts);
    const qpcexetype* config = mlib_selection_config();
    facts->configured = config && config->product.productid[0] ? 1 : 0;
    if (facts->configured) {
        std::snprintf(facts->code, sizeof facts->code, "%s", config->basecode);
        facts->kind = config->product.producttype;
    }
    facts->magi = d::in_program_folder("TavMagi.DLL") ? 1 : 0;
    // Finding the flag means reading the product's model, which is left out when no TavMagi item
    // could appear.
    if (facts->magi)
        facts->rfa = cadexp_model_rfa();
    facts->bentleyfile = d::in_program_folder("TavBentley.dll") ? 1 : 0;
    if (facts->bentleyfile)
        facts->bentleyavailable = cadexp_bentley_available();
    facts->balance = cadexp_balance_running();
    facts->ida = app_settings().idaexport == 1 ? 1 : 0;
}

void cadexp_popup_fill(HMENU menu, const cadexp_popupfacts& f)
{
    namespace d = cadexp_popup_detail;
    // An item is either left out by its if or added with the fourth argument telling whether it
    // can be chosen. The DXF item is there in every case.
    qa_popup_add(menu, 4852, 602, f.configured && !d::dxf_refused(f.code), "Dxf exporter...");
    if (f.magi) {
        qa_popup_add(menu, 4874, 604, 1, "MagiCAD export...");
        if (f.rfa > 0 && f.kind != 6)
            qa_popup_add(menu, 4880, 607, 1, "Revit export...");
    }
    if (f.bentleyfile)
        qa_popup_add(menu, 4872, 603, f.bentleyavailable != 0, "Bentley export ...");
    if (f.balance)
        qa_popup_add(menu, 4876, 605, 1, "Tav Balance exporter...");
    // Without a product the item is enabled; with one, kind 1 is required.
    if (f.ida)
        qa_popup_add(menu, 4878, 606, !f.configured || f.kind == 1, "IDA clipboard export...");
}

void cadexp_popup(HWND owner)
{
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    cadexp_popupfacts facts;
    cadexp_popup_facts(&facts);
    HMENU menu = CreatePopupMenu();
    cadexp_popup_fill(menu, facts);
    SetCursor(before);
    POINT at = {};
    GetCursorPos(&at);
    // The call returns once the menu is closed, so the menu can be destroyed right after it.
    // TPM_RETURNCMD isn't set, so the choice reaches the owner as WM_COMMAND.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
}
