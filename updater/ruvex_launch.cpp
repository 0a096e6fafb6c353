// Starting programs: the shell's default verb and the restart of E, which
// only ever names a program of this installation.
#include "ruvex_run.h"

#include <shellapi.h>

#include "ruvex_paths.h"
#include "ruvex_state.h"

namespace ruvex_launch_detail {

// An existing file (not the folder itself) inside the folder.
bool isFileInside(const char* path, const char* folder)
{
    if (!ruvex_path_inside(path, folder))
        return false;
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return false;
    const DWORD attributes = GetFileAttributesA(full);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace ruvex_launch_detail

int ruvex_run_program(const char* path)
{
    if (!path || !path[0])
        return 0;
    const HINSTANCE result = ShellExecuteA(nullptr, nullptr, path, nullptr, nullptr, SW_SHOWDEFAULT);
    return reinterpret_cast<INT_PTR>(result) < 32 ? -1 : 0;
}

int ruvex_restart_program(void)
{
    const ruvex_program* p = ruvex_state();
    if (!ruvex_launch_detail::isFileInside(p->cmd.exe, p->installfolder))
        return -1;
    return ruvex_run_program(p->cmd.exe);
}
