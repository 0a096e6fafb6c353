// Transfers from the update server into the download folder: the cabinet
// names, single items with their retries, the server's lists and news, and
// one application's selected files.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gwarray.h"
#include "ruvex_appsection.h"
#include "ruvex_conn.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_ITEM_NAME_SIZE = 128,
    RUVEX_ITEM_PATH_SIZE = 1024,
    RUVEX_TRIES = 10,
    // Transfer item states.
    RUVEX_ITEM_PENDING = 0,
    RUVEX_ITEM_DONE = 1,
    RUVEX_ITEM_CANCELLED = 2,
    RUVEX_ITEM_FAILED = -2,
    RUVEX_ITEM_UNWRITTEN = -3,
    // Difference-list entry states set by the transfer.
    RUVEX_ENTRY_TRANSFERRED = 5,
    RUVEX_ENTRY_NOT_TRANSFERRED = 6
};

typedef struct ruvex_transfer_item {
    char name[RUVEX_ITEM_NAME_SIZE];
    char source[RUVEX_ITEM_PATH_SIZE];
    char target[RUVEX_ITEM_PATH_SIZE];
    uint32_t received;
    int16_t status;
} ruvex_transfer_item;

// "<part before the first dot>_<part after the last dot>.cab", lower-cased;
// leading blanks and dots skipped, the first part at most 127 characters.
// out holds RUVEX_ITEM_NAME_SIZE bytes; -1 (empty out) when it does not fit.
int ruvex_cab_name(const char* file, char* out);
// Deletes the target and writes the bytes as its new content: 0, or -1.
int ruvex_write_file(const char* path, const char* bytes, uint32_t count);
// Source "<folder address>\<name>" and target "<local folder>\<name>", both
// lower-cased; status 0. -1 when a text does not fit.
int ruvex_transfer_paths(ruvex_transfer_item* item, const char* folderurl, const char* localfolder,
                         const char* name);
// Downloads the item's source into its target: 0 (status 1); -1 (status -3)
// when the target cannot be written; no download: -2 (status 2) when the
// user cancelled, else -1 (status -2).
int ruvex_fetch_item(ruvex_conn* conn, ruvex_transfer_item* item, uint32_t total, int flags, uint32_t* running);
// Fetches each ruvex_transfer_item of the list with up to 10 tries, stopping
// at once on an authorisation refusal or a Cancel: 0 when all are done.
int ruvex_fetch_list(ruvex_conn* conn, gwarray* items);
// "tools.txt" of the server's version folder into the download folder; its
// local path in out (RUVEX_ITEM_PATH_SIZE). 0 or -1.
int ruvex_get_tools_file(ruvex_conn* conn, char* out);
// The application's composition list (new installation) or difference list
// into the download folder, as ruvex_get_tools_file.
int ruvex_get_difflist(ruvex_conn* conn, const ruvex_appsection* app, char* out);
// The news file of the named application (blanks and case ignored) in a
// gwGmalloc block ending in a zero byte; null when it has none or the
// download fails.
char* ruvex_get_news(ruvex_conn* conn, const gwarray* apps, const char* name);
// Transfers the selected entries (ruvex_difflist) of one application into
// the download folder. totalfiles below 0 numbers this list's files from 1,
// else the counter goes on from filessofar. 0, or the failing item's status
// with its cabinet name in failname (RUVEX_ITEM_NAME_SIZE).
int ruvex_transfer_files(HWND owner, ruvex_conn* conn, const ruvex_appsection* app, int16_t totalfiles,
                         uint32_t totalbytes, int16_t filessofar, uint32_t* running, gwarray* entries,
                         char* failname);
// Makes the download folder when missing: 0, or -1.
int ruvex_make_download_folder(void);
// Deletes the files of the download folder and the folder: 0, or -1 when it
// remains.
int ruvex_clear_download_folder(void);

#ifdef __cplusplus
}
#endif
