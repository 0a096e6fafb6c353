/*
 * Loads the export module from the program folder and resolves its family entries into one static
 * table. The first successful bind sets a flag that lets later binds return at once, and
 * cadexp_family_module_exports hands out the table while that flag is set. A bind that fails
 * halfway is undone completely, so callers never see a partly filled table.
 */
#include "cadexp_family_module.h"

#include <cstdio>

#include "app_settings.h"
#include "app_util.h"
#include "cadexp_module_entry.h"

namespace cadexp_family_module_detail {

struct Binding {
    HMODULE module = nullptr;
    cadexp_family_exports entries{};
    // Set last, after every entry was found; the table isn't given out before.
    bool bound = false;
};

Binding& binding()
{
    static Binding b;
    return b;
}

void show_module_message(HWND window, int text, const char* english)
{
    app_msgbox_kind(window, text, english, MB_OK | MB_ICONWARNING);
}

} // namespace cadexp_family_module_detail

int cadexp_bind_family_module(HWND window)
{
    namespace d = cadexp_family_module_detail;
    d::Binding& b = d::binding();
    if (b.bound)
        return 0;
    char path[APP_PROGRAM_FOLDER_SIZE + 16];
    std::snprintf(path, sizeof path, "%s\\TavMagi.DLL", app_settings().programfolder);
    if (!b.module)
        b.module = LoadLibraryA(path);
    if (!b.module) {
        d::show_module_message(window, 26019, "Export module not found");
        return -1;
    }
    cadexp_family_exports& e = b.entries;
    // The number after each @ is the size of the stdcall arguments in bytes: 8 for a handle and a
    // pointer, as the 16-bit handle takes a 4-byte slot, and 0 for no arguments. The signatures in
    // cadexp_family_exports must agree with it. The chain stops at the first missing name and
    // leaves the later entries null.
    const bool all = cadexp_module_entry(b.module, "_tavmagi_create_db@4", &e.magi_create_db) &&
                     cadexp_module_entry(b.module, "_tavmagi_begin_family@8", &e.magi_begin_family) &&
                     cadexp_module_entry(b.module, "_tavmagi_save_family_member@8", &e.magi_save_family_member) &&
                     cadexp_module_entry(b.module, "_tavmagi_end_family@4", &e.magi_end_family) &&
                     cadexp_module_entry(b.module, "_tavmagi_create_group@8", &e.magi_create_group) &&
                     cadexp_module_entry(b.module, "_tavmagi_close_db@4", &e.magi_close_db) &&
                     cadexp_module_entry(b.module, "_tavcads_create_db@4", &e.cads_create_db) &&
                     cadexp_module_entry(b.module, "_tavcads_begin_family@4", &e.cads_begin_family) &&
                     cadexp_module_entry(b.module, "_tavcads_save_family_member@4", &e.cads_save_family_member) &&
                     cadexp_module_entry(b.module, "_tavcads_end_family@0", &e.cads_end_family) &&
                     cadexp_module_entry(b.module, "_tavcads_close_db@0", &e.cads_close_db);
    if (!all) {
        d::show_module_message(window, 26020, "Not compatible Export module");
        cadexp_family_module_release();
        return -1;
    }
    b.bound = true;
    return 0;
}

const cadexp_family_exports* cadexp_family_module_exports()
{
    const cadexp_family_module_detail::Binding& b = cadexp_family_module_detail::binding();
    // Points into the static table, so a caller that keeps the pointer finds null entries after a
    // release.
    return b.bound ? &b.entries : nullptr;
}

void cadexp_family_module_release()
{
    cadexp_family_module_detail::Binding& b = cadexp_family_module_detail::binding();
    // Windows counts the loads of a module: the binding in cadexp_drivers.cpp holds its own
    // reference, so freeing this one doesn't unload TavMagi under it.
    if (b.module)
        FreeLibrary(b.module);
    b = cadexp_family_module_detail::Binding{};
}
