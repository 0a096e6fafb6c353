// What the commands that read a source file share: the file closed with its
// holder, and the start folder of their file dialogs.
#pragma once

#include <cstdio>

#include "app_settings.h"
#include "dialogs/qa_filedlg.h"

struct CadexpSourceFile {
    FILE* file;
    ~CadexpSourceFile()
    {
        if (file)
            std::fclose(file);
    }
};

// The folder (QA_FILEDLG_NAME_MAX + 1 bytes) the dialogs start in: the
// program folder until the user picks another.
inline char* cadexp_start_folder(char* folder)
{
    if (!folder[0])
        app_copy_text(folder, QA_FILEDLG_NAME_MAX + 1, app_settings().programfolder);
    return folder;
}
