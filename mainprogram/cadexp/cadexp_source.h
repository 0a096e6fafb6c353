// What the commands that read a source file share: the file closed with its
// holder, the start folder of their file dialogs and the view their pages
// are shown in.
#pragma once

#include <windows.h>

#include <cstdio>

#include "app_layout.h"
#include "app_settings.h"
#include "dialogs/qa_filedlg.h"
#include "psel_product.h"
#include "webwnd.h"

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

// Switches the main view to its first tab, whose web window shows the pages
// the commands make: true when the web window is there. The commands are
// offered where another tab is current (the order list), so the tab is
// asked for first; a switch to the current tab would only make that again.
inline bool cadexp_show_page_view(HWND window)
{
    app_tabstatetype& tabs = app_tab_state();
    tabs.reqtab = 0;
    tabs.reqsidetab = 0;
    app_view_switch(window);
    return webwnd_exists() != 0;
}
