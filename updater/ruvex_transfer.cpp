// Items, lists and files fetched from the update server.
#include "ruvex_transfer.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gwmem.h"
#include "gwstr.h"
#include "ruvex_difflist.h"
#include "ruvex_paths.h"
#include "ruvex_resource.h"
#include "ruvex_window.h"

namespace ruvex_transfer_detail {

// Turns listed file names into server addresses and local paths, downloads each file whole into
// memory and writes it to the download folder. The single-item fetch leaves its outcome in the
// item's status; the loops around it repeat it up to RUVEX_TRIES times, unless the connection's
// error field shows a refusal or a cancel. The download folder must exist before a fetch, since
// writing a file does not create it. Clearing it removes the lists and the cabinets alike.
void lower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

bool copyText(const std::string& text, char* out, size_t size)
{
    if (text.size() >= size)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// Another try would only repeat the refused credentials or go against the user's Cancel, so these
// two errors end the retry loops early.
bool stopTrying(const ruvex_conn* conn)
{
    return conn->error == RUVEX_ERR_AUTH || conn->error == RUVEX_ERR_CANCEL;
}

// Fetches one file of the version folder into the download folder.
int fetchVersionFile(ruvex_conn* conn, const char* file, char* out)
{
    // Emptied first, so out names a file only after a complete fetch.
    out[0] = '\0';
    char folderurl[RUVEX_URL_SIZE], local[RUVEX_PATH_SIZE];
    if (ruvex_url(RUVEX_INDEX_INTERNET, nullptr, nullptr, folderurl) != 0 ||
        ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, local) != 0 || !ruvex_safe_file(file))
        return -1;
    ruvex_transfer_item item{};
    if (ruvex_transfer_paths(&item, folderurl, local, file) != 0)
        return -1;
    // A list of one item gives this file the same retries as a longer list.
    gwarray items;
    gwarray_init(&items, sizeof item);
    gwarray_append(&items, &item);
    const int result = ruvex_fetch_list(conn, &items);
    gwarray_release(&items);
    if (result != 0)
        return -1;
    // The target was fixed by ruvex_transfer_paths, so the local item still has it after the list
    // is released.
    lstrcpynA(out, item.target, RUVEX_ITEM_PATH_SIZE);
    return 0;
}

std::string upperNoBlanks(const char* text)
{
    // The helpers change the text in place, so they get a copy. The extra byte takes the
    // terminating zero, which the conversion back to a string needs.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    gwstr_remove_blanks(copy.data());
    gwstr_upper(copy.data());
    return copy.data();
}

} // namespace ruvex_transfer_detail

int ruvex_cab_name(const char* file, char* out)
{
    namespace d = ruvex_transfer_detail;
    out[0] = '\0';
    // A leading dot would otherwise make the part before the first dot empty.
    while (*file == ' ' || *file == '.')
        ++file;
    const std::string name(file);
    std::string first = name.substr(0, name.find('.'));
    if (first.size() > 127)
        first.resize(127);
    const size_t last = name.rfind('.');
    // "Setup.v2.DLL" gives "setup_dll.cab": the middle part is dropped. A name without a dot, such
    // as "readme", gives "readme_.cab".
    std::string cab = first + "_" + (last == std::string::npos ? std::string() : name.substr(last + 1)) + ".cab";
    d::lower(cab);
    // The suffix counts towards the limit too: with "_dll.cab", 8 characters, the first part may
    // have up to 119 in the 128-byte buffer.
    return d::copyText(cab, out, RUVEX_ITEM_NAME_SIZE) ? 0 : -1;
}

int ruvex_write_file(const char* path, const char* bytes, uint32_t count)
{
    // The result is not needed: a missing target is no error, and one that cannot be replaced
    // shows up at CreateFileA.
    DeleteFileA(path);
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    DWORD written = 0;
    // An empty file needs no write: CreateFileA has already made it, and written stays 0, equal to
    // count.
    const BOOL ok = count == 0 || WriteFile(h, bytes, count, &written, nullptr);
    CloseHandle(h);
    return ok && written == count ? 0 : -1;
}

int ruvex_transfer_paths(ruvex_transfer_item* item, const char* folderurl, const char* localfolder,
                         const char* name)
{
    namespace d = ruvex_transfer_detail;
    std::string source = std::string(folderurl) + "\\" + name;
    std::string target = std::string(localfolder) + "\\" + name;
    d::lower(source);
    d::lower(target);
    item->status = RUVEX_ITEM_PENDING;
    item->received = 0;
    // The chain stops at the first text that does not fit and leaves the later fields as they
    // were, so an item must not be used after -1.
    return d::copyText(name, item->name, sizeof item->name) && d::copyText(source, item->source, sizeof item->source) &&
                   d::copyText(target, item->target, sizeof item->target)
               ? 0
               : -1;
}

// The target is touched only once the whole block is in memory, so a failed download leaves an
// existing file as it was. The block is freed here whether or not the write succeeds.
int ruvex_fetch_item(ruvex_conn* conn, ruvex_transfer_item* item, uint32_t total, int flags, uint32_t* running)
{
    uint32_t count = 0;
    char* block = ruvex_http_download(conn, item->source, total, flags, &count, running);
    // Stored before the block is tested, so a failed try also replaces the count left by the try
    // before it.
    item->received = count;
    if (!block) {
        const bool cancelled = conn->error == RUVEX_ERR_CANCEL;
        item->status = cancelled ? RUVEX_ITEM_CANCELLED : RUVEX_ITEM_FAILED;
        return cancelled ? -2 : -1;
    }
    const int written = ruvex_write_file(item->target, block, count);
    gwGfree(block);
    item->status = written == 0 ? RUVEX_ITEM_DONE : RUVEX_ITEM_UNWRITTEN;
    return written == 0 ? 0 : -1;
}

int ruvex_fetch_list(ruvex_conn* conn, gwarray* items)
{
    int result = 0;
    ruvex_transfer_item item;
    for (int32_t i = 0; i < items->count; ++i) {
        gwarray_get(items, i, &item);
        for (int t = 0; t < RUVEX_TRIES; ++t) {
            // Starts at 0 for each try, so the bytes of a broken try are not counted into the next
            // one.
            uint32_t running = 0;
            if (ruvex_fetch_item(conn, &item, 0, RUVEX_BAR_BEFORE | RUVEX_BAR_AFTER, &running) == 0 ||
                ruvex_transfer_detail::stopTrying(conn))
                break;
        }
        // item is a local copy; without this the caller would not see the status.
        gwarray_set(items, i, &item);
        // A failed item fixes the result at -1, but the items after it are still fetched.
        if (item.status != RUVEX_ITEM_DONE)
            result = -1;
    }
    return result;
}

int ruvex_get_tools_file(ruvex_conn* conn, char* out)
{
    return ruvex_transfer_detail::fetchVersionFile(conn, "tools.txt", out);
}

int ruvex_get_difflist(ruvex_conn* conn, const ruvex_appsection* app, char* out)
{
    out[0] = '\0';
    char name[RUVEX_NAME_SIZE * 2];
    // snprintf returns the length it needed, so a result of sizeof name or more means the name was
    // cut and must not be requested.
    if (app->newinstall) {
        if (ruvex_composition_list_name(app, name) != 0)
            return -1;
    } else if (std::snprintf(name, sizeof name, "%s.txt", app->differenceList) >= static_cast<int>(sizeof name)) {
        return -1;
    }
    return ruvex_transfer_detail::fetchVersionFile(conn, name, out);
}

char* ruvex_get_news(ruvex_conn* conn, const gwarray* apps, const char* name)
{
    namespace d = ruvex_transfer_detail;
    const std::string wanted = d::upperNoBlanks(name);
    const auto app = std::make_unique<ruvex_appsection>();
    for (int32_t i = 0; i < apps->count; ++i) {
        gwarray_get(apps, i, app.get());
        if (d::upperNoBlanks(app->section) != wanted)
            continue;
        char url[RUVEX_URL_SIZE];
        // The first matching section decides: if it has no news file, the sections after it are
        // not searched.
        if (!app->newsFileName[0] || ruvex_url(RUVEX_INDEX_INTERNET, nullptr, app->newsFileName, url) != 0)
            return nullptr;
        uint32_t count = 0, running = 0;
        char* block = ruvex_http_download(conn, url, 0, RUVEX_BAR_BEFORE | RUVEX_BAR_AFTER, &count, &running);
        if (block)
            block[count] = '\0';
        return block;
    }
    return nullptr;
}

int ruvex_transfer_files(HWND owner, ruvex_conn* conn, const ruvex_appsection* app, int16_t totalfiles,
                         uint32_t totalbytes, int16_t filessofar, uint32_t* running, gwarray* entries,
                         char* failname)
{
    failname[0] = '\0';
    // With a total of 12 and 3 files done, the first line reads 4/12. With a negative total and 5
    // entries it reads 1/5.
    int16_t counter = totalfiles < 0 ? 0 : filessofar;
    const int16_t shownTotal = totalfiles < 0 ? static_cast<int16_t>(entries->count) : totalfiles;
    ruvex_difflist entry;
    for (int32_t i = 0; i < entries->count; ++i) {
        gwarray_get(entries, i, &entry);
        char folderurl[RUVEX_URL_SIZE], local[RUVEX_PATH_SIZE], cab[RUVEX_ITEM_NAME_SIZE];
        // An entry without a folder address is passed over: its status stays as it was and the
        // counter does not move.
        if (ruvex_url(entry.pathindex, app, nullptr, folderurl) != 0)
            continue;
        ruvex_transfer_item item{};
        if (ruvex_cab_name(entry.file, cab) != 0 || ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, local) != 0 ||
            ruvex_transfer_paths(&item, folderurl, local, cab) != 0) {
            // Nothing has been downloaded for this entry yet, so the name reported is the one from
            // the list, not the cabinet's.
            lstrcpynA(failname, entry.file, RUVEX_ITEM_NAME_SIZE);
            return RUVEX_ITEM_FAILED;
        }
        char line[64];
        std::snprintf(line, sizeof line, "Transferring file: %hd/%hd", static_cast<short>(counter + 1), shownTotal);
        if (owner)
            ruvex_set_item_text(owner, RUVEX_IDC_FILES, line);
        // The flag is passed only while no file of the run has been counted. running belongs to
        // the caller and is not reset here, so it carries on from file to file.
        const int flags = counter == 0 && filessofar == 0 ? RUVEX_BAR_BEFORE : 0;
        for (int t = 0; t < RUVEX_TRIES; ++t)
            if (ruvex_fetch_item(conn, &item, totalbytes, flags, running) == 0 ||
                ruvex_transfer_detail::stopTrying(conn))
                break;
        entry.status = item.status == RUVEX_ITEM_DONE ? RUVEX_ENTRY_TRANSFERRED : RUVEX_ENTRY_NOT_TRANSFERRED;
        // Stored before the status test, so the failing entry is marked too; the entries after it
        // stay untouched.
        gwarray_set(entries, i, &entry);
        if (item.status != RUVEX_ITEM_DONE) {
            lstrcpynA(failname, cab, RUVEX_ITEM_NAME_SIZE);
            return item.status;
        }
        ++counter;
    }
    return 0;
}

int ruvex_make_download_folder(void)
{
    char folder[RUVEX_PATH_SIZE];
    if (ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, folder) != 0)
        return -1;
    const DWORD attributes = GetFileAttributesA(folder);
    // A plain file of that name does not count as the folder; CreateDirectoryA then fails and the
    // result is -1.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return CreateDirectoryA(folder, nullptr) ? 0 : -1;
}

int ruvex_clear_download_folder(void)
{
    char folder[RUVEX_PATH_SIZE];
    if (ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, folder) != 0)
        return -1;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are left alone, and RemoveDirectoryA removes only an empty folder, so a
            // subfolder makes the result -1.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((std::string(folder) + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        // Closed before the folder is removed, because an open search handle keeps hold of it.
        FindClose(search);
    }
    RemoveDirectoryA(folder);
    // Judged by what is left on disk, so a folder that was missing from the start also gives 0.
    return GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES ? 0 : -1;
}
