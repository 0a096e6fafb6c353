/*
 * Keeps a table, by entry name, of how often each entry was reached and which answer was set for
 * it, and searches the settings' folders for a file. The table lives as long as the process and is
 * shared by the functions that count, set, query and reset.
 */
#include "app_provisional.h"

#include <cstring>
#include <map>
#include <string>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_settings.h"
#include "ord_types.h"
#include "messages/qa_msgbox.h"
#include "messages/qa_msgwnd.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"

namespace app_provisional_detail {

// hasResult tells an answer of 0 that was set from no answer at all.
struct Entry {
    int count = 0;
    bool hasResult = false;
    int result = 0;
};

std::map<std::string, Entry>& entries()
{
    static std::map<std::string, Entry> table;
    return table;
}

bool file_exists(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace app_provisional_detail

void app_provisional_reached(const char* entry)
{
    ++app_provisional_detail::entries()[entry].count;
}

int app_provisional_count(const char* entry)
{
    // Looks up with find, since the index operator would add the entry just by asking.
    auto& table = app_provisional_detail::entries();
    auto it = table.find(entry);
    return it == table.end() ? 0 : it->second.count;
}

// Drops the answers that were set along with the counts.
void app_provisional_reset()
{
    app_provisional_detail::entries().clear();
}

void app_provisional_set_result(const char* entry, int result)
{
    auto& e = app_provisional_detail::entries()[entry];
    e.hasResult = true;
    e.result = result;
}

int app_provisional_result(const char* entry, int defaultResult)
{
    auto& table = app_provisional_detail::entries();
    auto it = table.find(entry);
    // An entry that was reached but given no answer still yields the default.
    return it != table.end() && it->second.hasResult ? it->second.result : defaultResult;
}

// The file search of TavApi to come: the program, data and offline folder
// in turn.
int app_findfile(const char* name, char* out, int32_t size)
{
    const app_settingstype& s = app_settings();
    for (const char* folder : {s.programfolder, s.datafolder, s.offlinefolder}) {
        // Skipping an unset folder also keeps back() below from being called on an empty string.
        if (folder[0] == '\0')
            continue;
        std::string path = std::string(folder);
        if (path.back() != '\\')
            path += '\\';
        path += name;
        if (app_provisional_detail::file_exists(path)) {
            app_copy_text(out, size, path.c_str());
            return 0;
        }
    }
    if (size > 0)
        out[0] = '\0';
    return -1;
}

