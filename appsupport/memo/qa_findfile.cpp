/*
 * Finds a data file by trying each search folder in turn and handing back the first full name that
 * exists. The narrow and wide exports both run the same template, where the character type picks
 * the matching overloads for joining, testing and reporting. A name is checked before it is joined
 * to a folder, and a refused name takes the same way out as a missing file, with the same message.
 * The folders come from the application environment, so they have to be set before a search can
 * succeed.
 */
#include "qa_findfile.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "env/qa_appenv.h"
#include "fonts/qa_textconv.h"
#include "language/qlg_details.h"
#include "language/qlg_texts.h"

namespace qa_findfile_detail {

constexpr int32_t kTitleChars = 200; // the wide caption, at most 199 characters
// The not-found message: its text number and English text, followed by the
// name and "!".
constexpr int32_t kNotFoundNumber = 26123;
constexpr char kNotFound[] = "Cannot find";
constexpr int32_t kNotFoundChars = 100;

template <typename Char>
bool is_separator(Char c)
{
    return c == Char('\\') || c == Char('/');
}

// Whether the name stays inside the folder it is joined to: no drive or
// stream (":"), no root ("\" or "/" first) and no ".." component.
template <typename Char>
bool name_stays_inside(const Char* name)
{
    if (!name || !*name || is_separator(name[0]))
        return false;
    // Start of the component being read. In "sub\..\x" it moves to index 4 after the first
    // separator, and at index 6 the length is 2 and both characters are dots, so the name is
    // refused. A component such as "..x" has length 3 and passes.
    const Char* component = name;
    for (const Char* c = name;; ++c) {
        if (*c == Char(':'))
            return false;
        if (*c == Char(0) || is_separator(*c)) {
            if (c - component == 2 && component[0] == Char('.') && component[1] == Char('.'))
                return false;
            if (*c == Char(0))
                return true;
            component = c + 1;
        }
    }
}

bool file_exists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    // A folder with the wanted name counts as absent, so the search goes on to the next search
    // folder.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool file_exists(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Joins folder and name into out (QA_PATH_SIZE characters); false when the
// full name would be longer than 299 characters.
bool join_path(char* out, const char* folder, const char* name)
{
    const int n = std::snprintf(out, QA_PATH_SIZE, "%s\\%s", folder, name);
    // snprintf returns the length it needed, so 300 or more means the name was cut; 299 still
    // leaves room for the terminating zero.
    return n > 0 && n < QA_PATH_SIZE;
}

bool join_path(wchar_t* out, const char* folder, const wchar_t* name)
{
    wchar_t wideFolder[QA_PATH_SIZE];
    qa_ansi_to_wide(CP_ACP, folder, wideFolder, QA_PATH_SIZE);
    const int n = std::swprintf(out, QA_PATH_SIZE, L"%ls\\%ls", wideFolder, name);
    // Unlike snprintf, swprintf gives a negative number when the text does not fit, which the
    // first test catches.
    return n > 0 && n < QA_PATH_SIZE;
}

void show_not_found(const char* name)
{
    char text[QA_PATH_SIZE + kNotFoundChars];
    qlg_copy_def_details(text, kNotFoundNumber, sizeof text, kNotFound, " %s!", name ? name : "");
    // The box has no owner window, so MB_TASKMODAL is what disables the thread's other top-level
    // windows while it is open.
    MessageBoxA(nullptr, text, qa_get_apptitle(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void show_not_found(const wchar_t* name)
{
    wchar_t title[kTitleChars];
    qa_ansi_to_wide(CP_ACP, qa_get_apptitle(), title, kTitleChars);
    wchar_t text[QA_PATH_SIZE + kNotFoundChars];
    qlg_copy_wsz_def(text, kNotFoundNumber, kNotFoundChars, kNotFound);
    const size_t used = std::wcslen(text);
    std::swprintf(text + used, sizeof text / sizeof text[0] - used, L" %ls!", name ? name : L"");
    MessageBoxW(nullptr, text, title, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

template <typename Char>
int find_file(Char* out, const Char* name, int showMessage)
{
    if (!out)
        return 0;
    // Cleared before the name is looked at, so out and name must not be the same buffer.
    out[0] = Char(0);
    if (name_stays_inside(name)) {
        const char* folders[] = {qa_get_programfolder(), qa_get_datafolder(), qa_get_offlinefolder()};
        Char path[QA_PATH_SIZE];
        for (const char* folder : folders) {
            // An empty folder would join to "\name", the root of the current drive. A full name
            // too long in one folder does not end the search, since a later folder may be shorter.
            if (!*folder || !join_path(path, folder, name) || !file_exists(path))
                continue;
            // The added 1 copies the terminating zero; out is written only here, once a file is
            // found.
            std::char_traits<Char>::copy(out, path, std::char_traits<Char>::length(path) + 1);
            return 1;
        }
    }
    if (showMessage)
        show_not_found(name);
    return 0;
}

} // namespace qa_findfile_detail

int qa_findfile(char* out, const char* name, int showMessage)
{
    return qa_findfile_detail::find_file(out, name, showMessage);
}

int qa_findfilew(wchar_t* out, const wchar_t* name, int showMessage)
{
    return qa_findfile_detail::find_file(out, name, showMessage);
}
