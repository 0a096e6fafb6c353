// The database manager launch.
#include "eto/eto_manager.h"

#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "dialogs/qa_filedlg.h"
#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "language/qlg_texts.h"
#include "memo/qa_findfile.h"

namespace eto_manager_detail {

enum { kPathSize = 261 };

// Only an existing program file is started; anything else is asked for
// again.
bool startable(const char* path)
{
    size_t n = strlen(path);
    // The length test keeps path + n - 4 inside the string and asks for a name before the
    // extension: "a.exe" has 5 characters and passes, ".exe" has 4 and fails.
    if (n < 5 || _stricmp(path + n - 4, ".exe") != 0) {
        return false;
    }
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ask(HWND parent, char* path)
{
    wchar_t what[201];
    qlg_copy_wsz_def(what, 24604, sizeof what, "Select Velda Manager location");
    wchar_t caption[400];
    swprintf(caption, sizeof caption / sizeof caption[0], L"%hs - %ls", qa_get_apptitle(), what);
    // The loop ends on a cancel or on a startable choice; after any other choice the dialog opens
    // again with empty fields.
    for (;;) {
        char folder[QA_FILEDLG_NAME_MAX + 1] = "";
        char file[QA_FILEDLG_NAME_MAX + 1] = "";
        if (qa_openfile_dlg(parent, L"*.EXE|*.EXE|", folder, file, sizeof file, caption) != 0) {
            return false;
        }
        // A name of up to 260 characters fits with its null, so path must have room for kPathSize
        // bytes.
        if (startable(file) && strlen(file) < kPathSize) {
            strcpy(path, file);
            qareg_set_velda_path(path);
            return true;
        }
    }
}

} // namespace eto_manager_detail

int eto_velda_manager_open(HWND parent)
{
    namespace md = eto_manager_detail;
    char path[md::kPathSize] = "";
    // The user is asked only when no path can be read or the stored one is not startable; ask then
    // overwrites path.
    if ((qareg_get_velda_path(path, sizeof path) != 0 || !md::startable(path)) && !md::ask(parent, path)) {
        return -1;
    }
    char ddq[300] = "";
    char qtd[300] = "";
    if (qa_findfile(ddq, "tavqtd.ddq", 1) != 1 || qa_findfile(qtd, "tavqtd.qtd", 1) != 1) {
        return -1;
    }
    // The quotes keep a path with blanks together as one argument.
    std::string parameters = std::string("\"") + ddq + "\" \"" + qtd + "\"";
    HINSTANCE rc = ShellExecuteA(parent, "open", path, parameters.c_str(), nullptr, SW_SHOWDEFAULT);
    // ShellExecuteA reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(rc) > 32 ? 0 : -1;
}
