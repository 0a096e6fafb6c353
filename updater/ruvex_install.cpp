// Closing programs, locks and installing the transferred files.
#include "ruvex_install.h"

#include <windows.h>
#include <setupapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gwlockfile.h"
#include "gwmsg.h"
#include "ruvex_checks.h"
#include "ruvex_difflist.h"
#include "ruvex_paths.h"
#include "ruvex_state.h"
#include "ruvex_transfer.h"

namespace ruvex_install_detail {

// Closes running programs, locks applications and replaces their files in such a way that an
// interrupted run can be taken back. ruvex_close_apps closes and locks, ruvex_install_files
// expands the files into the download folder, writes a journal of the planned renames and moves
// the files in, and ruvex_unlock_apps releases the locks. ruvex_install_recover belongs before the
// next ruvex_install_files, because a new journal replaces the old one. A Placement carries a file
// through all stages, and its three names must be enough to reverse the renames. The remaining
// functions update the ini file and register a COM library.
bool exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool readable(const char* path)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// Returns true only when folder exists as a folder at the end. Missing parents are made first by
// recursion: for C:\a\b on an empty drive, C:\a is made and then C:\a\b. A plain file standing in
// the way makes it fail.
bool makeFolders(const std::string& folder)
{
    const DWORD a = GetFileAttributesA(folder.c_str());
    if (a != INVALID_FILE_ATTRIBUTES)
        return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool sameNoCase(const char* a, const char* b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

uint32_t fileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0xffffffffu;
    return data.nFileSizeHigh ? 0xffffffffu : data.nFileSizeLow;
}

// Whether an expansion gave the whole file. The platform's decompression may
// report success for a damaged cabinet and leave a short or empty file, so
// the result is held against the size the cabinet's first file record
// announces; a plain file must arrive as it was.
bool expandedWhole(const std::string& source, const std::string& result)
{
    HANDLE h = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    unsigned char head[36] = {};
    DWORD got = 0;
    bool ok = ReadFile(h, head, sizeof head, &got, nullptr) != FALSE;
    // A source without the cabinet signature, or shorter than 36 bytes, counts as a plain file, so
    // its own size is what the result must have.
    uint32_t wanted = fileSize(source);
    if (ok && got == sizeof head && std::memcmp(head, "MSCF", 4) == 0) {
        // Cabinet numbers are stored low byte first. Bytes 16 to 19 hold the offset of the first
        // file record, which begins with the unpacked size: 2C 00 00 00 sends the next read to
        // offset 44.
        const uint32_t filesAt = head[16] | head[17] << 8 | head[18] << 16 | static_cast<uint32_t>(head[19]) << 24;
        unsigned char size[4] = {};
        ok = SetFilePointer(h, static_cast<LONG>(filesAt), nullptr, FILE_BEGIN) == filesAt &&
             ReadFile(h, size, sizeof size, &got, nullptr) && got == sizeof size;
        wanted = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
    }
    CloseHandle(h);
    return ok && fileSize(result) == wanted;
}

// One file of an installation: expanded aside, then put in place.
struct Placement {
    std::string target;
    std::string staged;
    std::string keptAside;  // the replaced file while the install runs; empty when none
    // Set after the file's second rename; it tells undo that target is the new file and may be
    // deleted.
    bool placed = false;
};

// Takes back a run within the same process, working from the placed flags; rollBack does this from
// the journal, where no flags are kept. Going backwards matters when two entries share a target:
// the second one kept aside the first one's new file, so the original has to return last.
void undo(std::vector<Placement>& placements)
{
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        if (it->placed)
            DeleteFileA(it->target.c_str());
        if (!it->keptAside.empty() && exists(it->keptAside.c_str()))
            MoveFileExA(it->keptAside.c_str(), it->target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
        DeleteFileA(it->staged.c_str());
    }
}

// The journal of the final renames, in the download folder: one line per
// file, "target<TAB>kept aside<TAB>staged", the kept-aside name empty for a
// file new to the installation. It exists from before the first rename until
// every file is in place, so a run that ends in between is rolled back at the
// next start.
std::string journalPath(const char* download)
{
    return std::string(download) + "\\install.jnl";
}

// Writes the plan to a side file, flushes it to disk and only then renames it, so a journal under
// its final name can be read in full. Tab and line end work as separators because Windows file
// names cannot hold control characters.
bool writeJournal(const std::string& path, const std::vector<Placement>& placements)
{
    const std::string partial = path + ".tmp";
    std::string text;
    for (const Placement& place : placements)
        text += place.target + "\t" + place.keptAside + "\t" + place.staged + "\r\n";
    HANDLE h = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size() && FlushFileBuffers(h);
    CloseHandle(h);
    // Only a whole journal gets its name: a partial one stands for no rename.
    if (!ok || !MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(partial.c_str());
        return false;
    }
    return true;
}

std::vector<Placement> readJournal(const std::string& path)
{
    std::vector<Placement> placements;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return placements;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(h);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const size_t a = line.find('\t');
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        // A usable line needs two tabs and a target; an empty middle part is valid and marks a new
        // file.
        if (b == std::string::npos || a == 0)
            continue;
        Placement place;
        place.target = line.substr(0, a);
        place.keptAside = line.substr(a + 1, b - a - 1);
        place.staged = line.substr(b + 1);
        placements.push_back(place);
    }
    return placements;
}

// Puts back what the journal's renames replaced: a file kept aside returns
// over whatever stands in its place; a new file that was moved in goes.
bool rollBack(const std::vector<Placement>& placements)
{
    bool whole = true;
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        if (!it->keptAside.empty()) {
            // No file under the kept-aside name means that the rename never happened or was
            // already reversed, so target is left alone. That lets the same journal be run again
            // after a partial roll back.
            if (exists(it->keptAside.c_str()) &&
                !MoveFileExA(it->keptAside.c_str(), it->target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
                whole = false;
        } else if (!it->staged.empty() && !exists(it->staged.c_str())) {
            // The staged name is gone, so this file had been moved to target. While the staged
            // file still exists, whatever stands at target did not come from this entry.
            DeleteFileA(it->target.c_str());
        }
        DeleteFileA(it->staged.c_str());
    }
    return whole;
}

std::string trimmed(const std::string& text)
{
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

} // namespace ruvex_install_detail

// Called by ruvex_install_files between the two renames of a file that is being replaced, at the
// moment when target is absent; null means no call.
void (*ruvex_install_aside_hook)(const char* target) = nullptr;

// Asks for the file with no sharing, which fails while another process has it open. Other failures
// give -1 too, even a missing file, which is why ruvex_close_program tests for existence first.
int ruvex_file_in_use(const char* path)
{
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    return 0;
}

int ruvex_close_program(const char* path, const char* windowclass)
{
    if (!ruvex_install_detail::exists(path) || ruvex_file_in_use(path) == 0)
        return 0;
    if (windowclass && windowclass[0]) {
        // FindWindowA gives one window at a time, so the search repeats until none is left. The
        // limit of 101 rounds ends it when a window refuses to close.
        for (int i = 0; i < 101; ++i) {
            HWND wnd = FindWindowA(windowclass, nullptr);
            if (!wnd)
                break;
            SendMessageA(wnd, WM_CLOSE, 0, 0);
        }
    }
    // A process can outlive its window for a moment; the pause gives it time to release the file
    // before the final test.
    Sleep(1000);
    return ruvex_file_in_use(path);
}

int ruvex_check_version_path(HWND owner, const char* name, const char* program, const char* windowclass)
{
    if (ruvex_tempfile_possible(ruvex_state()->internetfolder) != 0) {
        gwmsg_info(owner, "Write permission denied (INTERNET directory)!");
        return -1;
    }
    if (!program || !program[0])
        return 0;
    char question[256];
    std::snprintf(question, sizeof question, "Close all %s programs", name);
    while (ruvex_close_program(program, windowclass) == -1)
        if (gwmsg_okcancel(owner, question) != IDOK)
            return -1;
    return 0;
}

int ruvex_lock_app(HWND owner, ruvex_appsection* app)
{
    char path[RUVEX_PATH_SIZE];
    const int result = ruvex_localpath(0, app, "version.lck", path) == 0
                           ? gwlockfile_open_ansi(owner, &app->lock, path, "Update Manager", nullptr, 0)
                           : -1;
    if (result == 0)
        return 0;
    gwmsg_info(owner, result == -2 ? "Another updating process currently active\r\nAborting this update"
                                   : "Cannot create lock file");
    return -1;
}

// Goes through the applications in order and stops at the first that cannot be closed or locked,
// closing conn as it leaves. Locks taken before that stay held until ruvex_unlock_apps runs over
// the same array.
int ruvex_close_apps(HWND owner, ruvex_conn* conn, gwarray* apps)
{
    const ruvex_program* p = ruvex_state();
    const auto app = std::make_unique<ruvex_appsection>();
    for (int32_t i = 0; i < apps->count; ++i) {
        gwarray_get(apps, i, app.get());
        if (app->newinstall || !app->executable[0])
            continue;
        char program[RUVEX_PATH_SIZE];
        // A program the server names outside the installation is never
        // touched: the application is locked only.
        if (ruvex_localpath(0, app.get(), app->executable, program) == 0) {
            // The window class is known only for the program given on the command line. For others
            // it is null, no window is sent WM_CLOSE, and the user has to end the program before
            // pressing OK.
            const char* cls = ruvex_install_detail::sameNoCase(program, p->cmd.exe) ? p->cmd.window : nullptr;
            char question[256];
            std::snprintf(question, sizeof question, "Close all %s", app->PublicName);
            while (ruvex_close_program(program, cls) == -1) {
                if (gwmsg_okcancel(owner, question) != IDOK) {
                    ruvex_conn_close(conn);
                    gwmsg_info(owner, "Aborting update");
                    return -1;
                }
            }
        }
        if (ruvex_lock_app(owner, app.get()) != 0) {
            ruvex_conn_close(conn);
            return -1;
        }
        // The lock was opened in the local record; without this store ruvex_unlock_apps would not
        // find it in the array.
        gwarray_set(apps, i, app.get());
    }
    return 0;
}

// Calls gwlockfile_close for every record, also those ruvex_close_apps skipped, so each lock field
// must hold a value which that call accepts.
void ruvex_unlock_apps(gwarray* apps)
{
    const auto app = std::make_unique<ruvex_appsection>();
    for (int32_t i = 0; i < apps->count; ++i) {
        gwarray_get(apps, i, app.get());
        gwlockfile_close(&app->lock);
        gwarray_set(apps, i, app.get());
    }
}

// Works in three stages: expand all, write the journal, rename. Until the third stage no installed
// file has changed, so an error only discards the staged files. In the third, a file to be
// replaced is moved aside and then the new one is moved in; a failure there also takes back the
// files already done. Of the entries, only status is changed.
int ruvex_install_files(const ruvex_appsection* app, gwarray* entries)
{
    namespace d = ruvex_install_detail;
    char download[RUVEX_PATH_SIZE];
    if (ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, download) != 0)
        return -1;
    std::vector<d::Placement> placements;
    std::vector<int32_t> placedEntries;
    ruvex_difflist entry;
    // Every file is expanded aside before any is put in place.
    for (int32_t i = 0; i < entries->count; ++i) {
        gwarray_get(entries, i, &entry);
        char folder[RUVEX_PATH_SIZE], target[RUVEX_PATH_SIZE], cab[RUVEX_ITEM_NAME_SIZE];
        if (ruvex_localpath(entry.pathindex, app, nullptr, folder) != 0 ||
            ruvex_localpath(entry.pathindex, app, entry.file, target) != 0 || !d::makeFolders(folder) ||
            ruvex_cab_name(entry.file, cab) != 0) {
            d::undo(placements);
            return -1;
        }
        // An ini file that is already there keeps its settings: the new copy is not even staged.
        // The name is looked for inside iniFile, so cfg\app.ini matches the entry app.ini.
        if (app->iniFile[0] && std::strstr(app->iniFile, entry.file) && d::readable(target))
            continue;
        const std::string source = std::string(download) + "\\" + cab;
        d::Placement place;
        place.target = target;
        // The index keeps names apart when two folders receive files of the same name: entry 3 is
        // staged as 3.new and its old file is kept as 3.new.old.
        place.staged = std::string(download) + "\\" + std::to_string(i) + ".new";
        DeleteFileA(place.staged.c_str());
        bool expanded = false;
        for (int t = 0; t < 10 && !expanded; ++t) {
            // A reported success is not enough, so each of the up to ten tries is also measured by
            // expandedWhole.
            expanded = SetupDecompressOrCopyFileA(source.c_str(), place.staged.c_str(), nullptr) == NO_ERROR &&
                       d::expandedWhole(source, place.staged);
            entry.status = expanded ? RUVEX_ENTRY_INSTALLED : RUVEX_ENTRY_EXPAND_FAILED;
        }
        gwarray_set(entries, i, &entry);
        if (!expanded) {
            DeleteFileA(place.staged.c_str());
            d::undo(placements);
            return -1;
        }
        placements.push_back(place);
    }
    for (d::Placement& place : placements) {
        if (d::exists(place.target.c_str())) {
            place.keptAside = place.staged + ".old";
            // A leftover from an earlier run under this name would be taken for the original by
            // undo or rollBack and moved over the target.
            DeleteFileA(place.keptAside.c_str());
        }
    }
    const std::string journal = d::journalPath(download);
    if (!d::writeJournal(journal, placements)) {
        for (d::Placement& place : placements)
            place.keptAside.clear();
        d::undo(placements);
        return -1;
    }
    for (d::Placement& place : placements) {
        if (!place.keptAside.empty()) {
            if (!MoveFileExA(place.target.c_str(), place.keptAside.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
                // The journal outlives undo, so a run that ends halfway through undoing can still
                // be finished by ruvex_install_recover.
                d::undo(placements);
                DeleteFileA(journal.c_str());
                return -1;
            }
            if (ruvex_install_aside_hook)
                ruvex_install_aside_hook(place.target.c_str());
        }
        if (!MoveFileExA(place.staged.c_str(), place.target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
            // placed is still false for this file, so undo deletes no target for it and just moves
            // the kept file back.
            d::undo(placements);
            DeleteFileA(journal.c_str());
            return -1;
        }
        place.placed = true;
    }
    // Every file in place: the journal goes first, so the files kept aside
    // are never put back over the new ones.
    DeleteFileA(journal.c_str());
    for (const d::Placement& place : placements)
        if (!place.keptAside.empty())
            DeleteFileA(place.keptAside.c_str());
    return 0;
}

// Meant for the start of a run. Returns 0 when there is no journal, the number of its entries
// after a complete roll back, and -1 when the download folder is unknown or a kept file could not
// be returned.
int ruvex_install_recover(void)
{
    namespace d = ruvex_install_detail;
    char download[RUVEX_PATH_SIZE];
    if (ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, download) != 0)
        return -1;
    const std::string journal = d::journalPath(download);
    DeleteFileA((journal + ".tmp").c_str());
    if (!d::exists(journal.c_str()))
        return 0;
    const std::vector<d::Placement> placements = d::readJournal(journal);
    // The journal stays when a file could not be returned, so the next call tries again.
    if (!d::rollBack(placements))
        return -1;
    DeleteFileA(journal.c_str());
    return static_cast<int>(placements.size());
}

// Sets one key in the [SETTINGS] section by replacing its first match or adding a line, and
// creates the section when there is none. Section and key are compared without regard to case.
// Other lines keep their bytes, apart from a line end added where the new line would otherwise be
// joined to the one before.
int ruvex_ini_replace_line(const char* file, const char* key, const char* value)
{
    namespace d = ruvex_install_detail;
    std::string text;
    {
        HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return -1;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        CloseHandle(h);
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // Each piece keeps its line end, so joining the pieces gives the text back, and none is
        // empty, which the back() calls below rely on.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    const std::string newline = std::string(key) + "=" + value + "\r\n";
    bool inSettings = false, done = false;
    size_t settingsEnd = std::string::npos;  // where a missing key goes
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        const std::string line = d::trimmed(lines[i]);
        if (!line.empty() && line[0] == '[') {
            inSettings = d::sameNoCase(line.c_str(), "[SETTINGS]");
            if (inSettings)
                settingsEnd = i + 1;
            continue;
        }
        if (!inSettings)
            continue;
        const size_t eq = line.find('=');
        // Settings move the insertion point; blank lines and comments do not. For [SETTINGS], A=1,
        // a blank line and [X] it ends at 2, so a new key goes directly below A=1.
        if (!line.empty() && line[0] != ';')
            settingsEnd = i + 1;
        if (eq != std::string::npos && d::sameNoCase(d::trimmed(line.substr(0, eq)).c_str(), key)) {
            lines[i] = newline;
            done = true;
        }
    }
    if (!done) {
        if (settingsEnd == std::string::npos) {
            if (!lines.empty() && lines.back().back() != '\n')
                lines.back() += "\r\n";
            lines.push_back("[SETTINGS]\r\n");
            settingsEnd = lines.size();
        } else if (lines[settingsEnd - 1].back() != '\n') {
            lines[settingsEnd - 1] += "\r\n";
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(settingsEnd), newline);
    }
    std::string out;
    for (const std::string& l : lines)
        out += l;
    // The old file stays until the new one is written whole.
    const std::string temporary = std::string(file) + ".new";
    HANDLE h = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    DWORD written = 0;
    const bool ok = WriteFile(h, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) && written == out.size();
    CloseHandle(h);
    if (!ok || !MoveFileExA(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        return -1;
    }
    return 0;
}

int ruvex_write_languageset(const ruvex_appsection* app, const ruvex_langsel* selection)
{
    if (selection->count <= 0)
        return 0;
    char path[RUVEX_PATH_SIZE];
    if (!app->iniFile[0] || ruvex_localpath(0, app, app->iniFile, path) != 0 ||
        !ruvex_install_detail::readable(path))
        return -1;
    std::string value;
    // The comma goes in front of each name but the first: de and en give de,en.
    for (int i = 0; i < selection->count; ++i)
        value += (i ? "," : "") + std::string(selection->items[i].name);
    return ruvex_ini_replace_line(path, "LanguageSet", value.c_str());
}

int ruvex_register_com(const ruvex_appsection* app)
{
    char library[RUVEX_PATH_SIZE], folder[RUVEX_PATH_SIZE], previous[MAX_PATH];
    if (!app->comServerName[0] || ruvex_localpath(0, app, app->comServerName, library) != 0 ||
        ruvex_localpath(0, app, nullptr, folder) != 0)
        return -1;
    // The current folder belongs to the whole process, so it is noted here and put back at the
    // end, whether or not the library loads.
    const DWORD n = GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(folder);
    int result = -1;
    HMODULE module = LoadLibraryA(library);
    if (module) {
        typedef HRESULT(STDAPICALLTYPE * RegisterFn)(void);
        const auto reg = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        if (reg) {
            reg();
            result = 0;
        }
        FreeLibrary(module);
    }
    if (n > 0 && n < sizeof previous)
        SetCurrentDirectoryA(previous);
    return result;
}
