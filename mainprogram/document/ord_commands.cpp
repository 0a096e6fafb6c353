#include "ord_commands.h"

#include <string>

#include "app_mainwnd.h"
#include "app_menus.h"
#include "app_settings.h"
#include "app_util.h"
#include "dialogs/qa_filedlg.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_list.h"
#include "psel_panel.h"

namespace ord_commands_detail {

enum { PATH_SIZE = 300 };

const wchar_t* const kFilter = L"*.TAV|*.TAV|";

// The program title, " - " and the language text.
std::wstring dialog_title(int text, const char* defaultText)
{
    wchar_t part[200] = L"";
    qlg_copy_wsz_def(part, text, sizeof part, defaultText);
    return std::wstring(app_settings().wtitle) + L" - " + part;
}

bool file_exists(const char* path)
{
    const DWORD a = GetFileAttributesA(path);
    return path[0] != '\0' && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The name a document without a file is offered: the quotation folder and
// its external reference (1564 first), when both are set.
std::string proposed_name(const ord_documenttype* doc)
{
    const char* folder = app_settings().projectfolder;
    const char* ref = doc->header.extref1564[0] ? doc->header.extref1564 : doc->header.extref1563;
    if (!ref[0] || !folder[0])
        return std::string();
    return std::string(folder) + "\\" + ref + ".tav";
}

// Reads path into a document of its own; 0 with the document filled, else
// -1 with it released.
int read_apart(HWND owner, const char* path, ord_documenttype* out)
{
    ord_init(out);
    if (ord_read(owner, out, path) == 0)
        return 0;
    ord_release(out);
    return -1;
}

// The folder of a quotation file opened or saved becomes the folder the
// file dialogs start in, as it does when the file was chosen in one.
void remember_folder(const char* path)
{
    char full[MAX_PATH] = "";
    char* name = nullptr;
    const DWORD n = GetFullPathNameA(path, MAX_PATH, full, &name);
    if (n == 0 || n >= MAX_PATH || name == nullptr || name == full)
        return;
    name[-1] = '\0';
    app_copy_text(app_settings().projectfolder, APP_PATH_SIZE, full);
}

} // namespace ord_commands_detail

int ord_ask_save_changes(HWND owner, int exiting)
{
    ord_documenttype* doc = ord_document();
    if (exiting && doc->sharedlock
        && app_msgbox_kind(owner, 4012, "Shared document is still locked\r\nExit anyway?", MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return 0;
    if (doc->state != ORD_STATE_MODIFIED)
        return 1;
    const int answer =
        app_msgbox_kind(owner, 4003, "Current project is modified\r\nSave it?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) {
        doc->state = ORD_STATE_SAVED;
        return 1;
    }
    if (answer != IDYES)
        return 0;
    return ord_cmd_save(owner, 0) == 0 ? 1 : 0;
}

int ord_cmd_new(HWND owner, int ask)
{
    if (ask && ord_ask_save_changes(owner, 0) == 0)
        return -1;
    ord_new(ord_document());
    // A row the product view edits belongs to the document it came from.
    psel_edit_clear();
    ordlist_regen();
    app_refresh(owner);
    return 0;
}

int ord_select_file_dlg(HWND owner, char* path, int size)
{
    const std::wstring title = ord_commands_detail::dialog_title(1906, "Select Quotation File");
    path[0] = '\0';
    return qa_openfile_dlg(owner, ord_commands_detail::kFilter, app_settings().projectfolder, path, size,
                           title.c_str());
}

int ord_cmd_open(HWND owner, const char* path)
{
    if (ord_ask_save_changes(owner, 0) == 0)
        return -1;
    char chosen[ord_commands_detail::PATH_SIZE] = "";
    // A name given relative (on the command line) is kept as the full name:
    // Save and the file dialogs take it wherever their folder stands.
    if (path && path[0]) {
        const DWORD n = GetFullPathNameA(path, sizeof chosen, chosen, nullptr);
        if (n == 0 || n >= sizeof chosen)
            app_copy_text(chosen, sizeof chosen, path);
    } else if (ord_select_file_dlg(owner, chosen, sizeof chosen) != 0)
        return -1;
    // Read apart first: a file that cannot be read leaves the open document
    // and its file name as they were, so nothing is saved over the bad file.
    ord_documenttype read;
    if (ord_commands_detail::read_apart(owner, chosen, &read) != 0) {
        app_set_title(owner);
        return -1;
    }
    ord_copy(ord_document(), &read);
    ord_release(&read);
    ord_commands_detail::remember_folder(chosen);
    psel_edit_clear();
    ordlist_regen();
    app_set_title(owner);
    return 0;
}

int ord_cmd_save(HWND owner, int newName)
{
    ord_documenttype* doc = ord_document();
    char path[ord_commands_detail::PATH_SIZE] = "";
    if (newName || !ord_commands_detail::file_exists(doc->filename)) {
        if (doc->filename[0])
            app_copy_text(path, sizeof path, doc->filename);
        else
            app_copy_text(path, sizeof path, ord_commands_detail::proposed_name(doc).c_str());
        const std::wstring title = ord_commands_detail::dialog_title(1908, "Quotation File Name");
        if (qa_savefile_dlg(owner, ord_commands_detail::kFilter, L"tav", app_settings().projectfolder, path,
                            sizeof path, title.c_str())
            != 0)
            return -1;
    } else {
        app_copy_text(path, sizeof path, doc->filename);
    }
    doc->header.extref1563[0] = '\0';
    doc->header.extref1564[0] = '\0';
    const int rc = ord_save(owner, doc, path);
    if (rc == 0)
        ord_commands_detail::remember_folder(path);
    app_set_title(owner);
    return rc;
}

int ord_merge_file(HWND owner)
{
    char chosen[ord_commands_detail::PATH_SIZE] = "";
    if (ord_select_file_dlg(owner, chosen, sizeof chosen) != 0)
        return -1;
    ord_documenttype other;
    // A file that cannot be read adds nothing: no counts, no change.
    if (ord_commands_detail::read_apart(owner, chosen, &other) != 0)
        return -1;
    ord_documenttype* doc = ord_document();
    ord_merge(owner, doc, &other);
    ord_release(&other);
    ord_set_modified();
    ordlist_regen();
    return 0;
}
