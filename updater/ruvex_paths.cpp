// Server addresses and installation paths of the update manager.
#include "ruvex_paths.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "ruvex_state.h"

namespace ruvex_paths_detail {

// Changes only A to Z; bytes above 127 in a server or folder name pass through as they are,
// whatever the locale.
void lowerAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// Both 0 and 100 select Path[0]. Null, for a missing app or another index, is what the two public
// builders turn into -1.
const char* folderOf(int index, const ruvex_appsection* app)
{
    if (index == 0 || index == 100)
        return app ? app->Path[0] : nullptr;
    if (index >= 1 && index <= 4)
        return app ? app->Path[index] : nullptr;
    return nullptr;
}

// Neither slash is in the set, because folder texts may have several levels; ruvex_safe_file
// refuses the separators itself.
bool badCharacter(unsigned char c)
{
    return c < 32 || std::strchr("<>:\"|?*", c) != nullptr;
}

bool put(const std::string& text, char* out, size_t size)
{
    // The size must exceed the length by one for the closing zero, so a 600 byte buffer takes at
    // most 599 characters.
    if (text.size() >= size)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

} // namespace ruvex_paths_detail

int ruvex_path_inside(const char* path, const char* folder)
{
    if (!path || !folder || !folder[0])
        return 0;
    char full[RUVEX_PATH_SIZE], base[RUVEX_PATH_SIZE];
    const DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    const DWORD m = GetFullPathNameA(folder, sizeof base, base, nullptr);
    // A result as large as the buffer means the path did not fit and the buffer holds no usable
    // path.
    if (n == 0 || n >= sizeof full || m == 0 || m >= sizeof base)
        return 0;
    std::string p(full), b(base);
    // Without this a folder given as "c:\app\" would fail the separator test below for
    // "c:\app\x.exe".
    while (!b.empty() && b.back() == '\\')
        b.pop_back();
    if (p.size() < b.size() || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, p.c_str(),
                                              static_cast<int>(b.size()), b.c_str(),
                                              static_cast<int>(b.size())) != CSTR_EQUAL)
        return 0;
    // An equal prefix is not enough: for base "c:\app", "c:\apple\x" matches six characters but is
    // refused because the next one is "l", not a backslash.
    return p.size() == b.size() || p[b.size()] == '\\' ? 1 : 0;
}

int ruvex_safe_folder(const char* folder)
{
    if (!folder)
        return 0;
    const std::string f(folder);
    // The ".." is refused anywhere in the text, so a harmless name such as "a..b" is refused too.
    if (f.find("..") != std::string::npos || f.find(":") != std::string::npos)
        return 0;
    if (!f.empty() && (f[0] == '\\' || f[0] == '/'))
        return 0;
    for (unsigned char c : f)
        if (ruvex_paths_detail::badCharacter(c))
            return 0;
    return 1;
}

int ruvex_safe_file(const char* file)
{
    if (!file || !file[0] || !ruvex_safe_folder(file))
        return 0;
    return std::strpbrk(file, "\\/") == nullptr ? 1 : 0;
}

int ruvex_url(int index, const ruvex_appsection* app, const char* file, char* out)
{
    namespace d = ruvex_paths_detail;
    out[0] = '\0';
    std::string folder;
    if (index == RUVEX_INDEX_INTERNET) {
        folder = "internet/version";
    } else {
        const char* f = d::folderOf(index, app);
        if (!f)
            return -1;
        folder = f;
    }
    std::string url = std::string(ruvex_state()->UrlPath) + "/" + folder;
    if (file)
        url += std::string("/") + file;
    // Lower-cases the base address along with the folder and file, so the server must answer to
    // lower-case names.
    d::lowerAscii(url);
    return d::put(url, out, RUVEX_URL_SIZE) ? 0 : -1;
}

int ruvex_localpath(int index, const ruvex_appsection* app, const char* file, char* out)
{
    namespace d = ruvex_paths_detail;
    out[0] = '\0';
    std::string folder;
    if (index == RUVEX_INDEX_INTERNET) {
        folder = "internet";
    } else if (index == RUVEX_INDEX_DOWNLOAD) {
        folder = "internet\\update";
    } else {
        const char* f = d::folderOf(index, app);
        if (!f || !ruvex_safe_folder(f))
            return -1;
        folder = f;
    }
    if (file && !ruvex_safe_file(file))
        return -1;
    const std::string install = ruvex_state()->installfolder;
    std::string path = install;
    if (!folder.empty())
        path += "\\" + folder;
    if (file)
        path += std::string("\\") + file;
    d::lowerAscii(path);
    // Checks the finished path again after the name tests, since canonicalisation can change what
    // it points to. The comparison ignores case, so the lower-cased path still matches the
    // installation folder.
    if (!ruvex_path_inside(path.c_str(), install.c_str()))
        return -1;
    return d::put(path, out, RUVEX_PATH_SIZE) ? 0 : -1;
}
