// The open and save dialogs over the platform's common file dialogs.
#include "dialogs/qa_filedlg.h"

#include <commdlg.h>

#include <cstring>
#include <cwchar>

#include "gwpath.h"

namespace qa_filedlg_detail {

// The one-line filter with every "|" turned into a zero character; the
// buffer is zeroed first, so the text always ends with two of them.
void makeFilter(wchar_t (&out)[QA_FILEDLG_FILTER_MAX + 2], const wchar_t* filter)
{
    // The array is passed by reference, so sizeof covers all 401 characters and not just a
    // pointer.
    std::memset(out, 0, sizeof out);
    // A null filter leaves only zeros, which the dialog reads as an empty filter list.
    if (!filter)
        return;
    // A filter over 399 characters is cut here, which keeps the last two elements zero. "Text
    // files|*.txt|" becomes "Text files", zero, "*.txt", zero, and the zeroed rest ends the list.
    const size_t length = wcsnlen(filter, QA_FILEDLG_FILTER_MAX);
    for (size_t i = 0; i < length; ++i)
        out[i] = filter[i] == L'|' ? L'\0' : filter[i];
}

// An ANSI text of at most size - 1 bytes as wide text (system code page).
void widen(wchar_t (&out)[QA_FILEDLG_NAME_MAX + 1], const char* text, int32_t size)
{
    out[0] = 0;
    // The caller must pass a size of at least 1, as run checks; a 0 would turn into a huge limit
    // in the cast to size_t.
    const int length = static_cast<int>(strnlen(text, static_cast<size_t>(size - 1)));
    if (length == 0)
        return;
    // With an explicit length no terminator is written, so the next line adds it. A failed
    // conversion returns 0 and leaves an empty text.
    const int written = MultiByteToWideChar(CP_ACP, 0, text, length, out, QA_FILEDLG_NAME_MAX);
    out[written > 0 ? written : 0] = 0;
}

// Both dialogs share this body. The folder and file buffers are input first, as starting folder
// and suggested name, and are written only once the user has accepted a file.
int run(bool save, HWND owner, const wchar_t* filter, const wchar_t* extension, char* folder, char* file,
        int32_t size, const wchar_t* title)
{
    if (!folder || !file || size < 1)
        return -1;
    wchar_t filterText[QA_FILEDLG_FILTER_MAX + 2];
    makeFilter(filterText, filter);
    wchar_t initialFolder[QA_FILEDLG_NAME_MAX + 1];
    widen(initialFolder, folder, size);
    wchar_t chosen[QA_FILEDLG_NAME_MAX + 1];
    widen(chosen, file, size);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterText;
    // The index counts from 1, so the first pair of the filter is preselected.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = QA_FILEDLG_NAME_MAX + 1;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = title;
    // OFN_NOCHANGEDIR keeps browsing in the dialog from moving the process's current directory, on
    // which relative paths elsewhere depend.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (save) {
        dialog.lpstrDefExt = extension;
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    } else {
        dialog.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    }
    // Cancelling and a failure of the dialog both give 0 here, and returning now leaves the
    // caller's buffers as they were.
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)))
        return -1;

    // The array starts zeroed and its last byte is held back from the conversion, so the name
    // stays terminated.
    char name[2 * (QA_FILEDLG_NAME_MAX + 1)] = {};
    WideCharToMultiByte(CP_ACP, 0, chosen, -1, name, sizeof name - 1, nullptr, nullptr);
    const size_t length = strnlen(name, static_cast<size_t>(size - 1));
    std::memcpy(file, name, length);
    file[length] = 0;
    char directory[GW_PATH_CHARS + 1];
    // The directory comes from the name as already cut to size, so the two buffers agree with each
    // other.
    gwpath_dir(directory, file);
    const size_t directoryLength = strnlen(directory, static_cast<size_t>(size - 1));
    std::memcpy(folder, directory, directoryLength);
    folder[directoryLength] = 0;
    return 0;
}

} // namespace qa_filedlg_detail

int qa_openfile_dlg(HWND owner, const wchar_t* filter, char* folder, char* file, int32_t size, const wchar_t* title)
{
    return qa_filedlg_detail::run(false, owner, filter, nullptr, folder, file, size, title);
}

int qa_savefile_dlg(HWND owner, const wchar_t* filter, const wchar_t* extension, char* folder, char* file,
                    int32_t size, const wchar_t* title)
{
    return qa_filedlg_detail::run(true, owner, filter, extension, folder, file, size, title);
}
