// The address rules.
#include "link_rules.h"

#include <windows.h>
#include <wctype.h>

#include "local_files.h"
#include "page_source.h"

namespace zorbrowser_links {

namespace {

// GetFullPathNameW returns 0 on failure and the size needed when the buffer is too small; both
// give an empty path rather than a cut one.
std::wstring full_path(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4] = L"";
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(sizeof full / sizeof full[0]), full, nullptr);
    return n > 0 && n < sizeof full / sizeof full[0] ? std::wstring(full) : std::wstring();
}

// Keeps the closing slash, so a name can be appended directly; a path without a slash gives an
// empty folder.
std::wstring folder_of(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool is_web_scheme(const std::wstring& scheme)
{
    return scheme == L"http" || scheme == L"https";
}

// Inside the page's folder or one of the program's.
bool allowed_folder(const std::wstring& path, const std::wstring& pageFolder,
                    const std::vector<std::wstring>& trustedFolders)
{
    if (isInside(path, pageFolder))
        return true;
    for (const std::wstring& folder : trustedFolders)
        if (!folder.empty() && isInside(path, folder))
            return true;
    return false;
}

bool is_picture_type(const std::wstring& path)
{
    // Searching for the backslash too keeps a dot in a folder's name from counting: in
    // C:\a.png\file the last match is the backslash, so there is no extension.
    const size_t dot = path.find_last_of(L".\\");
    if (dot == std::wstring::npos || path[dot] != L'.')
        return false;
    std::wstring extension = path.substr(dot + 1);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(towlower(c));
    for (const wchar_t* picture : {L"bmp", L"dib", L"png", L"jpg", L"jpeg", L"jpe", L"gif"})
        if (extension == picture)
            return true;
    return false;
}

// The held folders of the page being laid out or printed (the html windows
// run on one thread).
const std::vector<zorbrowser_local::HeldFolder>* g_pictureFolders = nullptr;

// The file opened through the first held folder that holds its path.
zorbrowser_local::LocalFile open_held(const std::wstring& path,
                                      const std::vector<zorbrowser_local::HeldFolder>& folders, bool* refused,
                                      zorbrowser_local::HeldFolder* parent)
{
    // The first folder that holds the path settles the result: if its openFile fails, later
    // folders are not tried.
    for (const zorbrowser_local::HeldFolder& folder : folders)
        if (folder.holds(path))
            return folder.openFile(path, refused, parent);
    if (refused)
        *refused = true;
    return zorbrowser_local::LocalFile();
}

} // namespace

// The comparison is exact, so the scheme must come in lower case. An empty scheme is not refused.
bool refusedScheme(const std::wstring& scheme)
{
    static const wchar_t* const refused[] = {L"javascript", L"vbscript", L"jscript", L"livescript", L"ecmascript",
                                             L"data", L"about", L"shell", L"search", L"search-ms", L"mk", L"its",
                                             L"ms-its", L"res", L"hcp", L"help", L"mhtml", L"view-source", L"cdl",
                                             L"jar", L"wyciwyg", L"vnd.ms-help"};
    for (const wchar_t* r : refused)
        if (scheme == r)
            return true;
    // Whole families are refused by prefix, so ms-settings is caught without being listed.
    return scheme.compare(0, 3, L"ms-") == 0 || scheme.compare(0, 7, L"vnd.ms-") == 0;
}

bool isInside(const std::wstring& path, const std::wstring& folder)
{
    namespace local = zorbrowser_local;
    // Both sides go through plainLocalPath so that they are compared in the same form; if either
    // comes back empty, the answer is no.
    const std::wstring p = local::plainLocalPath(path, std::wstring());
    std::wstring f = local::plainLocalPath(folder, std::wstring());
    if (p.empty() || f.empty())
        return false;
    // Without the closing backslash, C:\Data2\x.html would count as inside C:\Data.
    if (f.back() != L'\\')
        f += L'\\';
    // The path must be longer than the folder, so the folder itself is not inside, and the
    // comparison never reads past the path's end. It ignores case and does not depend on the
    // locale.
    return p.size() > f.size() && CompareStringOrdinal(p.c_str(), static_cast<int>(f.size()), f.c_str(),
                                                       static_cast<int>(f.size()), TRUE) == CSTR_EQUAL;
}

// For C:\App\bin\host.exe this gives C:\App\Offline and C:\App\Data. An entry is empty when its
// path cannot be resolved, which allowed_folder skips.
std::vector<std::wstring> programFolders()
{
    wchar_t exe[MAX_PATH * 2] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH * 2);
    const std::wstring parent = folder_of(exe) + L"..\\";
    return {full_path(parent + L"Offline"), full_path(parent + L"Data")};
}

// An empty result means the picture is refused. Only a page folder with the file scheme gets past
// the first test, so a page from the web cannot show pictures of this machine.
std::wstring picturePath(const std::wstring& address, const std::wstring& pageFolder,
                         const std::vector<std::wstring>& trustedFolders)
{
    namespace s = zorbrowser_source;
    if (s::schemeOf(pageFolder) != L"file")
        return std::wstring();
    const std::wstring path = zorbrowser_local::plainLocalPath(address, std::wstring());
    if (path.empty() || !is_picture_type(path) || !allowed_folder(path, pageFolder, trustedFolders))
        return std::wstring();
    return path;
}

// Two steps must agree: picturePath judges the address by type and folder, then open_held opens it
// only through a held folder. A page folder missing from the held ones therefore yields no file,
// even though picturePath accepts it.
zorbrowser_local::LocalFile openPicture(const std::wstring& address, const std::wstring& pageFolder,
                                        const std::vector<zorbrowser_local::HeldFolder>& folders)
{
    std::vector<std::wstring> trusted;
    for (const zorbrowser_local::HeldFolder& folder : folders)
        trusted.push_back(folder.path());
    const std::wstring path = picturePath(address, pageFolder, trusted);
    if (path.empty())
        return zorbrowser_local::LocalFile();
    return open_held(path, folders, nullptr, nullptr);
}

// Applies no rule but that a held folder must hold the path; linkAction, which judges the link
// itself, hands out such a path in filePath.
zorbrowser_local::LocalFile openLink(const std::wstring& localPath,
                                     const std::vector<zorbrowser_local::HeldFolder>& folders, bool* refused,
                                     zorbrowser_local::HeldFolder* parent)
{
    return open_held(localPath, folders, refused, parent);
}

// Only the address of the list is stored, so the list must outlive this object. Nested objects
// must end in reverse order, since each puts back the list it found.
PictureFolders::PictureFolders(const std::vector<zorbrowser_local::HeldFolder>& folders)
    : previous_(g_pictureFolders)
{
    g_pictureFolders = &folders;
}

PictureFolders::~PictureFolders()
{
    g_pictureFolders = previous_;
}

// Outside the life of any PictureFolders object the list is empty, and openPicture then opens
// nothing.
const std::vector<zorbrowser_local::HeldFolder>& PictureFolders::current()
{
    static const std::vector<zorbrowser_local::HeldFolder> none;
    return g_pictureFolders ? *g_pictureFolders : none;
}

// The page's folder goes first, so open_held tries it before the program's folders.
std::vector<zorbrowser_local::HeldFolder> heldFolders(const std::wstring& pageFolder)
{
    std::vector<zorbrowser_local::HeldFolder> folders;
    if (!pageFolder.empty())
        folders.push_back(zorbrowser_local::HeldFolder::open(pageFolder));
    for (const std::wstring& folder : programFolders())
        folders.push_back(zorbrowser_local::HeldFolder::open(folder));
    return folders;
}

// The cases run from the least to the most restricted: an anchor, a web address, another program's
// scheme, and last a local file, which needs a page that is itself local. filePath is filled only
// for an accepted local file, so it tells that Load from a web one.
LinkAction linkAction(const std::wstring& link, const std::wstring& pageLocation,
                      const std::vector<std::wstring>& trustedFolders, std::wstring* target, std::wstring* filePath)
{
    namespace s = zorbrowser_source;
    // Cleared first, so Anchor and Refuse return with nothing left from an earlier call.
    target->clear();
    if (filePath)
        filePath->clear();
    const std::wstring href = s::trimmedAddress(link);
    if (!href.empty() && href[0] == L'#')
        return LinkAction::Anchor;
    const std::wstring scheme = s::schemeOf(href);
    const bool fromWeb = is_web_scheme(s::schemeOf(pageLocation));
    // A path of this machine (a drive, a share) is never a web page's.
    const bool localPath = href.compare(0, 1, L"\\") == 0 ||
                           (href.size() >= 2 && iswalpha(href[0]) && (href[1] == L':' || href[1] == L'|'));
    // A link without a scheme is loaded here only from a web page; on a local page it goes on to
    // the folder checks below.
    if (is_web_scheme(scheme) || (scheme.empty() && fromWeb && !localPath)) {
        // wx makes a relative one absolute against the page's own address.
        *target = href;
        return LinkAction::Load;
    }
    // Schemes the shell must not get are sorted out before the user is asked; mailto, for one, is
    // not among them and gives AskShell.
    if (!scheme.empty() && scheme != L"file") {
        if (refusedScheme(scheme))
            return LinkAction::Refuse;
        *target = href;
        return LinkAction::AskShell;
    }
    // A local file: never from a page that came over the network.
    if (fromWeb || s::schemeOf(pageLocation) != L"file")
        return LinkAction::Refuse;
    const std::wstring pageFolder = folder_of(zorbrowser_local::plainLocalPath(pageLocation, std::wstring()));
    // The folder check is made on the resolved path, not on the link's text, so a relative link is
    // judged by the place it leads to.
    const std::wstring path = zorbrowser_local::plainLocalPath(href, pageFolder);
    if (path.empty() || !allowed_folder(path, pageFolder, trustedFolders))
        return LinkAction::Refuse;
    // The anchor is put back behind the location: page.html#sizes gives the file's location
    // followed by #sizes, while filePath gets the path with nothing added.
    const size_t anchor = href.find(L'#');
    *target = s::locationOf(path) + (anchor == std::wstring::npos ? std::wstring() : href.substr(anchor));
    if (filePath)
        *filePath = path;
    return LinkAction::Load;
}

} // namespace zorbrowser_links
