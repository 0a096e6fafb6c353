// Reading the server version file with the profile functions.
#include "ruvex_versionfile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gwstr.h"
#include "ruvex_paths.h"
#include "ruvex_version.h"

namespace ruvex_versionfile_detail {

// Profile values are read into a buffer larger than any field, so that a
// value too long for its field is seen and refused rather than cut.
constexpr DWORD kReadSize = 4096;

// Outcome of readKey. A key that is present but empty counts as kFound, so a required key may
// still have an empty value.
enum Read { kMissing, kFound, kTooLong };

// Copies one profile value to out only when it fits whole with its terminator. On kMissing and
// kTooLong out stays untouched, which lets a caller put a default there beforehand.
Read readKey(const char* section, const char* key, const char* file, char* out, size_t size, bool lower)
{
    std::vector<char> buffer(kReadSize);
    // The default "\x01" marks an absent key; an empty default would look the same as an empty
    // value.
    const DWORD n = GetPrivateProfileStringA(section, key, "\x01", buffer.data(), kReadSize, file);
    if (n == 1 && buffer[0] == '\x01')
        return kMissing;
    // A value cut by the profile function fills the buffer almost to its end, so such lengths are
    // refused. n does not count the terminator, so a field of 20 bytes takes at most 19
    // characters.
    if (n >= kReadSize - 2 || n >= size)
        return kTooLong;
    if (lower)
        for (DWORD i = 0; i < n; ++i)
            if (buffer[i] >= 'A' && buffer[i] <= 'Z')
                buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
    std::memcpy(out, buffer.data(), n + 1);
    return kFound;
}

// Needed before reading keys, because the profile functions report an unreadable file as if each
// key were missing.
bool readable(const char* file)
{
    HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

std::string upperNoBlanks(const char* text)
{
    // The gwstr functions edit the text in place, so they work on a copy that includes the
    // terminator.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    gwstr_remove_blanks(copy.data());
    gwstr_upper(copy.data());
    return copy.data();
}

// Expects name already in the form upperNoBlanks gives, since only the section of each record is
// converted before the comparison.
bool listed(const gwarray* apps, const std::string& name)
{
    const auto item = std::make_unique<ruvex_appsection>();
    bool found = false;
    for (int32_t i = 0; i < apps->count && !found; ++i) {
        gwarray_get(apps, i, item.get());
        found = upperNoBlanks(item->section) == name;
    }
    return found;
}

// Compares exactly; this works because the names passed in and the sections that appendTool stores
// both come from ruvex_split_names, in upper case and without blanks.
bool toolListed(const gwarray* tools, const char* section)
{
    ruvex_toolentry entry;
    for (int32_t i = 0; i < tools->count; ++i) {
        gwarray_get(tools, i, &entry);
        if (std::strcmp(entry.section, section) == 0)
            return true;
    }
    return false;
}

// Appends the tool entry of a section; false when the section cannot be read.
bool appendTool(const char* section, const char* versionfile, gwarray* tools)
{
    const auto app = std::make_unique<ruvex_appsection>();
    const bool ok = ruvex_read_appsection(section, versionfile, app.get()) == 0;
    if (ok) {
        ruvex_toolentry entry{};
        std::strcpy(entry.publicname, app->PublicName);
        char version[RUVEX_NAME_SIZE], date[RUVEX_DATE_SIZE];
        // Only the return value matters here: -1 means that version.dat could not be opened, and
        // the display text then gets the suffix.
        const bool installed = ruvex_read_version(app.get(), version, date) == 0;
        std::snprintf(entry.display, sizeof entry.display, "%s%s", app->PublicName,
                      installed ? "" : " (Not installed)");
        std::strcpy(entry.section, section);
        gwarray_append(tools, &entry);
    }
    return ok;
}

} // namespace ruvex_versionfile_detail

int ruvex_is_offline(const char* section)
{
    // At most the first seven characters are compared, so "OfflineDocs" matches through "Offline",
    // while "OFF" is too short to be equal.
    return section && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, section,
                                     static_cast<int>(strnlen(section, 7)), "OFFLINE", 7) == CSTR_EQUAL
               ? 1
               : 0;
}

int ruvex_split_names(const char* list, gwszarray* names)
{
    int n = 0;
    std::string rest = list ? list : "";
    size_t start = 0;
    // start may equal the size, which handles an empty last piece; after the last piece it becomes
    // size + 1 and ends the loop. "tav,,Foo Bar" gives "TAV" and "FOOBAR", the empty piece being
    // skipped.
    while (start <= rest.size() && n < RUVEX_MAX_NAMES) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos)
            comma = rest.size();
        const std::string name = ruvex_versionfile_detail::upperNoBlanks(rest.substr(start, comma - start).c_str());
        if (!name.empty() && name.size() < RUVEX_NAME_SIZE) {
            gwszarray_append(names, name.c_str());
            ++n;
        }
        start = comma + 1;
    }
    return n;
}

int ruvex_read_appsection(const char* section, const char* versionfile, ruvex_appsection* out)
{
    namespace d = ruvex_versionfile_detail;
    // The record is cleared before any check, so it is also empty when the first return fails.
    // What out held before is overwritten without closing its lock.
    std::memset(out, 0, sizeof *out);
    gwlockfile_init(&out->lock);
    if (!section || std::strlen(section) >= sizeof out->section || !d::readable(versionfile))
        return -1;
    std::strcpy(out->section, section);
    // One row per key: where the value goes, its room with the terminator, whether it is put in
    // lower case, and whether its absence fails the whole section.
    struct Key {
        const char* name;
        char* field;
        size_t size;
        bool lower;
        bool required;
    };
    static const char* const kPaths[] = {"Path0", "Path1", "Path2", "Path3", "Path4"};
    std::vector<Key> keys = {
        {"PublicName", out->PublicName, RUVEX_NAME_SIZE, false, false},
        {"iniFile", out->iniFile, RUVEX_NAME_SIZE, true, false},
        {"executable", out->executable, RUVEX_NAME_SIZE, true, false},
        {"comServerName", out->comServerName, RUVEX_NAME_SIZE, true, false},
        {"newsFileName", out->newsFileName, RUVEX_NAME_SIZE, true, false},
        {"currentVersion", out->currentVersion, RUVEX_NAME_SIZE, false, true},
        {"differenceList", out->differenceList, RUVEX_NAME_SIZE, true, true},
        {"compositionListPrefix", out->compositionListPrefix, RUVEX_NAME_SIZE, true, true},
        {"ProgramGroup", out->ProgramGroup, RUVEX_NAME_SIZE, false, false},
        {"Uses", out->Uses, RUVEX_LIST_SIZE, false, false},
        {"LanguageSet", out->LanguageSet, RUVEX_LIST_SIZE, false, false},
        {"LanguageMark", out->LanguageMark, RUVEX_LIST_SIZE, false, false},
    };
    for (int i = 0; i < 5; ++i)
        keys.push_back({kPaths[i], out->Path[i], RUVEX_NAME_SIZE, false, false});
    // Must come before the loop: readKey leaves the field alone for a missing key, so "*" remains.
    // A key that is present but empty replaces it with an empty text.
    std::strcpy(out->LanguageSet, "*");
    std::strcpy(out->LanguageMark, "*");
    bool ok = true;
    for (const Key& key : keys) {
        const d::Read r = d::readKey(section, key.name, versionfile, key.field, key.size, key.lower);
        if (r == d::kTooLong || (r == d::kMissing && key.required))
            ok = false;
    }
    // These three files are optional, so empty names are not checked; the folders below are
    // checked even when empty.
    for (const char* file : {out->executable, out->iniFile, out->comServerName})
        if (file[0] && !ruvex_safe_file(file))
            ok = false;
    for (const char* folder : out->Path)
        if (!ruvex_safe_folder(folder))
            ok = false;
    // Values already copied are wiped, so a caller never sees a half-filled record, and the lock
    // is set up again because the memset overwrote it.
    if (!ok) {
        std::memset(out, 0, sizeof *out);
        gwlockfile_init(&out->lock);
        return -1;
    }
    // ruvex_write_version later stores this copy as the installed version.
    std::strcpy(out->serverversion, out->currentVersion);
    return 0;
}

int ruvex_read_tools(const char* versionfile, int mode, gwarray* tools)
{
    namespace d = ruvex_versionfile_detail;
    if (!d::readable(versionfile))
        return -1;
    char list[RUVEX_LIST_SIZE];
    // An absent, too long or empty list is an error, unlike a list whose sections all turn out
    // unreadable, which returns 0.
    if (d::readKey("TOOLS", "tools", versionfile, list, sizeof list, false) != d::kFound || !list[0])
        return -1;
    gwszarray names;
    gwptrarray_init(&names);
    const int n = ruvex_split_names(list, &names);
    char name[RUVEX_NAME_SIZE];
    for (int i = 0; i < n; ++i) {
        gwszarray_get(&names, i, name, sizeof name);
        if (mode == RUVEX_TOOLS_SELECTION && std::strcmp(name, "TAV") == 0)
            continue;
        // Checks against everything in tools, including entries the caller had there before, so a
        // repeated name is added once. An unreadable section is left out without failing the call.
        if (!d::toolListed(tools, name))
            d::appendTool(name, versionfile, tools);
    }
    if (mode == RUVEX_TOOLS_ALL) {
        // The loop below runs to tools->count, which grows as sections are appended, so these are
        // visited in turn. If A uses B and B uses A, B is appended once and A is found listed, so
        // the loop ends.
        const auto app = std::make_unique<ruvex_appsection>();
        // Sections used by the listed ones, which in turn may use others.
        for (int32_t i = 0; i < tools->count; ++i) {
            ruvex_toolentry entry;
            gwarray_get(tools, i, &entry);
            // A tool entry holds no Uses list, so the full section is read again.
            if (ruvex_read_appsection(entry.section, versionfile, app.get()) != 0)
                continue;
            gwszarray uses;
            gwptrarray_init(&uses);
            const int m = ruvex_split_names(app->Uses, &uses);
            for (int k = 0; k < m; ++k) {
                gwszarray_get(&uses, k, name, sizeof name);
                if (!d::toolListed(tools, name))
                    d::appendTool(name, versionfile, tools);
            }
            gwszarray_release(&uses);
        }
        }
    gwszarray_release(&names);
    return 0;
}

// Follows only the record's own Uses, not those of the sections it appends. After a failure the
// sections appended so far stay in the list.
int ruvex_add_uses(const char* versionfile, const ruvex_appsection* app, gwarray* apps)
{
    namespace d = ruvex_versionfile_detail;
    gwszarray uses;
    gwptrarray_init(&uses);
    const int n = ruvex_split_names(app->Uses, &uses);
    const auto used = std::make_unique<ruvex_appsection>();
    int result = 0;
    char name[RUVEX_NAME_SIZE];
    for (int i = 0; i < n && result == 0; ++i) {
        gwszarray_get(&uses, i, name, sizeof name);
        if (d::listed(apps, name))
            continue;
        if (ruvex_read_appsection(name, versionfile, used.get()) != 0 || gwarray_append(apps, used.get()) != 0)
            result = -1;
    }
    gwszarray_release(&uses);
    return result;
}

int ruvex_read_app_with_uses(const char* name, const char* versionfile, gwarray* apps)
{
    namespace d = ruvex_versionfile_detail;
    gwarray tools;
    gwarray_init(&tools, sizeof(ruvex_toolentry));
    // The full list also holds sections that are only used by others, so these can be asked for by
    // name too.
    if (ruvex_read_tools(versionfile, RUVEX_TOOLS_ALL, &tools) != 0) {
        gwarray_release(&tools);
        return -1;
    }
    // Brought to the form of the listed sections, so the plain comparison below ignores case and
    // blanks. A null name becomes an empty text, which matches no entry because empty names are
    // never listed.
    const std::string wanted = d::upperNoBlanks(name ? name : "");
    std::string section;
    ruvex_toolentry entry;
    for (int32_t i = 0; i < tools.count && section.empty(); ++i) {
        gwarray_get(&tools, i, &entry);
        if (wanted == entry.section)
            section = entry.section;
    }
    gwarray_release(&tools);
    if (section.empty())
        return 0;
    const auto app = std::make_unique<ruvex_appsection>();
    int result = ruvex_read_appsection(section.c_str(), versionfile, app.get());
    // The application goes in before its Uses, so a section that names itself there is found
    // listed and not appended twice.
    if (result == 0)
        result = gwarray_append(apps, app.get()) == 0 ? ruvex_add_uses(versionfile, app.get(), apps) : -1;
    return result;
}
