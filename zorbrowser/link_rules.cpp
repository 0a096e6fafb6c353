// The link rules.
#include "link_rules.h"

#include <windows.h>
#include <wctype.h>

#include "local_files.h"
#include "page_source.h"

namespace zorbrowser_links {

namespace {

std::wstring full_path(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4] = L"";
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(sizeof full / sizeof full[0]), full, nullptr);
    return n > 0 && n < sizeof full / sizeof full[0] ? std::wstring(full) : std::wstring();
}

// A relative link's path characters as a local path: escapes decoded,
// anchor and query left out, forward slashes turned.
std::wstring local_part(const std::wstring& href)
{
    std::wstring path = href.substr(0, href.find_first_of(L"#?"));
    std::wstring out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == L'%' && i + 2 < path.size() && iswxdigit(path[i + 1]) && iswxdigit(path[i + 2])) {
            out += static_cast<wchar_t>(wcstol(path.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += path[i] == L'/' ? L'\\' : path[i];
        }
    }
    return out;
}

bool is_absolute(const std::wstring& path)
{
    return (path.size() >= 2 && path[1] == L':') || path.compare(0, 2, L"\\\\") == 0;
}

std::wstring folder_of(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

bool refusedScheme(const std::wstring& scheme)
{
    static const wchar_t* const refused[] = {L"javascript", L"vbscript", L"jscript", L"livescript", L"ecmascript",
                                             L"data", L"about", L"shell", L"search", L"search-ms", L"mk", L"its",
                                             L"ms-its", L"res", L"hcp", L"help", L"mhtml", L"view-source", L"cdl",
                                             L"jar", L"wyciwyg", L"vnd.ms-help"};
    for (const wchar_t* r : refused)
        if (scheme == r)
            return true;
    return scheme.compare(0, 3, L"ms-") == 0 || scheme.compare(0, 7, L"vnd.ms-") == 0;
}

bool isInside(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring p = full_path(path);
    std::wstring f = full_path(folder);
    if (p.empty() || f.empty())
        return false;
    if (f.back() != L'\\')
        f += L'\\';
    return p.size() > f.size() && CompareStringOrdinal(p.c_str(), static_cast<int>(f.size()), f.c_str(),
                                                       static_cast<int>(f.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> programFolders()
{
    wchar_t exe[MAX_PATH * 2] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH * 2);
    const std::wstring parent = folder_of(exe) + L"..\\";
    return {full_path(parent + L"Offline"), full_path(parent + L"Data")};
}

LinkAction linkAction(const std::wstring& href, const std::wstring& pageLocation,
                      const std::vector<std::wstring>& trustedFolders, std::wstring* target)
{
    namespace s = zorbrowser_source;
    target->clear();
    if (!href.empty() && href[0] == L'#')
        return LinkAction::Anchor;
    const std::wstring scheme = s::schemeOf(href);
    const std::wstring pageScheme = s::schemeOf(pageLocation);
    const bool fromWeb = pageScheme == L"http" || pageScheme == L"https";
    if (scheme == L"http" || scheme == L"https" || (scheme.empty() && fromWeb && !is_absolute(local_part(href)))) {
        // wx makes a relative one absolute against the page's own address.
        *target = href;
        return LinkAction::Load;
    }
    if (!scheme.empty() && scheme != L"file") {
        if (refusedScheme(scheme))
            return LinkAction::Refuse;
        *target = href;
        return LinkAction::AskShell;
    }
    // A local file: never from a page that came over the network.
    if (fromWeb || pageScheme != L"file")
        return LinkAction::Refuse;
    const std::wstring pageFolder = folder_of(zorbrowser_local::LocalFileHandler::pathOf(pageLocation));
    std::wstring path;
    if (scheme == L"file")
        path = zorbrowser_local::LocalFileHandler::pathOf(href.substr(0, href.find_first_of(L"#?")));
    else
        path = is_absolute(local_part(href)) ? local_part(href) : pageFolder + local_part(href);
    path = full_path(path);
    bool inside = !path.empty() && isInside(path, pageFolder);
    for (const std::wstring& folder : trustedFolders)
        inside = inside || (!folder.empty() && isInside(path, folder));
    if (!inside)
        return LinkAction::Refuse;
    const size_t anchor = href.find(L'#');
    *target = s::locationOf(path) + (anchor == std::wstring::npos ? std::wstring() : href.substr(anchor));
    return LinkAction::Load;
}

} // namespace zorbrowser_links
