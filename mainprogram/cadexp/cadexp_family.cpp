/*
 * Turns a family source file into CADS files or a MagiCAD data file. Both commands bind the export
 * module first, then ask for their files, and leave the work to qpdsrc_read under a wait cursor. A
 * failed bind or a cancelled dialog ends the command with -1 before anything is read. Each command
 * keeps its own start folder for the run.
 */
#include "cadexp_family.h"

#include <cstring>

#include "app_settings.h"
#include "cadexp_family_module.h"
#include "dialogs/qa_filedlg.h"
#include "qpdsrc_reader.h"

namespace cadexp_family_detail {

// The dialogs' start folders, one per command: the program folder until
// the user picks another.
struct StartFolders {
    char cads[QA_FILEDLG_NAME_MAX + 1] = "";
    char magicad[QA_FILEDLG_NAME_MAX + 1] = "";
};

StartFolders& folders()
{
    static StartFolders f;
    return f;
}

// Fills the folder just when it is empty, so a later choice is kept. The buffer must have
// QA_FILEDLG_NAME_MAX + 1 bytes, since that size is assumed and not passed in.
char* start_folder(char* folder)
{
    if (!folder[0])
        app_copy_text(folder, QA_FILEDLG_NAME_MAX + 1, app_settings().programfolder);
    return folder;
}

bool ask_source(HWND window, char* folder, char* source)
{
    return qa_openfile_dlg(window, L"*.TXT|*.TXT|", start_folder(folder), source, QA_FILEDLG_NAME_MAX + 1,
                           L"Tav - Select product source") == 0;
}

int read_waiting(HWND window, int cads, const char* source, const char* output)
{
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int result = qpdsrc_read(window, cads, source, output);
    SetCursor(previous);
    return result;
}

} // namespace cadexp_family_detail

int cadexp_cads_family(HWND window)
{
    namespace d = cadexp_family_detail;
    char source[QA_FILEDLG_NAME_MAX + 1] = "";
    // The order matters: when binding fails, the || keeps the file dialog from opening.
    if (cadexp_bind_family_module(window) != 0 || !d::ask_source(window, d::folders().cads, source))
        return -1;
    return d::read_waiting(window, 1, source, nullptr);
}

int cadexp_magicad_family(HWND window)
{
    namespace d = cadexp_family_detail;
    char source[QA_FILEDLG_NAME_MAX + 1] = "";
    char output[QA_FILEDLG_NAME_MAX + 1] = "";
    if (cadexp_bind_family_module(window) != 0 || !d::ask_source(window, d::folders().magicad, source))
        return -1;
    // Shares the folder with the source dialog, which has already replaced an empty one by the
    // program folder.
    if (qa_savefile_dlg(window, L"*.QPD|*.QPD|", L"QPD", d::folders().magicad, output, sizeof output,
                        L"Tav - Output filename") != 0)
        return -1;
    return d::read_waiting(window, 0, source, output);
}
