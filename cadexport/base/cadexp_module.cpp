/*
 * Keeps one process-wide state, made on first use and reached through state(). Attach must run
 * before the log is used, and detach empties the log while the gw library that its array belongs
 * to is still there.
 */
#include "base/cadexp_module.h"

#include <cstring>

#include "gwext/gwstatic.h"
#include "gwpath.h"
#include "gwstate.h"

namespace cadexp_module_detail {

struct ModuleState {
    gwszarray log;
    char folder[CADEXP_FOLDER_SIZE];
};

ModuleState& state()
{
    static ModuleState s;
    return s;
}

} // namespace cadexp_module_detail

void cadexp_module_attach(HINSTANCE instance)
{
    auto& s = cadexp_module_detail::state();
    // Clears the state before the log is set up; done later, it would wipe the array's set-up.
    std::memset(&s, 0, sizeof s);
    gwarray_init(&s.log, sizeof(char*));
    gwinit(instance);
    gwst.caption = "TAV - MagiCAD Export";
    gwstatic_registerclass();
    // The dialogs of this module show no drawing, so the drawing control's
    // window classes are not registered here.
    char path[MAX_PATH + 1] = {};
    // The zeroed extra byte keeps a path cut at MAX_PATH terminated.
    GetModuleFileNameA(instance, path, MAX_PATH);
    char folder[GW_PATH_CHARS + 1] = {};
    gwpath_dir(folder, path);
    cadexp_module_set_folder(folder);
}

void cadexp_module_detach(void)
{
    gwszarray_reset(&cadexp_module_detail::state().log);
    gwlib_release();
}

gwszarray* cadexp_module_log(void)
{
    return &cadexp_module_detail::state().log;
}

const char* cadexp_module_folder(void)
{
    return cadexp_module_detail::state().folder;
}

void cadexp_module_set_folder(const char* folder)
{
    char* out = cadexp_module_detail::state().folder;
    std::strncpy(out, folder ? folder : "", CADEXP_FOLDER_SIZE - 1);
    // strncpy writes no zero when the folder has 399 characters or more.
    out[CADEXP_FOLDER_SIZE - 1] = '\0';
}
