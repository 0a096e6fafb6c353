// The plain-file check, addresses made plain, and the handler of pictures'
// local addresses.
#include "local_files.h"

#include <wx/wfstream.h>

#include <windows.h>
#include <winternl.h>
#include <fcntl.h>
#include <io.h>
#include <wctype.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "link_rules.h"
#include "page_source.h"

namespace zorbrowser_local {

bool namesDevice(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    // The system reads "COM1.txt", "com1 .x" and "COM1:" as COM1 too.
    const size_t stop = name.find_first_of(L".:");
    if (stop != std::wstring::npos)
        name.resize(stop);
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(towupper(c));
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* d : devices)
        if (name == d)
            return true;
    // COM1..COM9 and LPT1..LPT9, also with the superscript digits 1-3.
    if (name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0)) {
        const wchar_t d = name[3];
        return (d >= L'0' && d <= L'9') || d == L'\u00b9' || d == L'\u00b2' || d == L'\u00b3';
    }
    return false;
}

namespace {

// The read buffer of a page's or a picture's file.
constexpr size_t kReadBuffer = 64 * 1024;

// Devices by name, and the device and raw name spaces: no place for pages.
bool names_device_or_space(const std::wstring& path)
{
    return namesDevice(path) || path.compare(0, 4, L"\\\\.\\") == 0 || path.compare(0, 4, L"\\\\?\\") == 0 ||
           path.compare(0, 4, L"//./") == 0 || path.compare(0, 4, L"//?/") == 0;
}

} // namespace

bool isPlainFile(const std::wstring& path)
{
    if (path.empty() || names_device_or_space(path))
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
}

namespace {

bool is_control_char(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

int hex_digit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Percent-escapes decoded once; a run of them is read as UTF-8 (as single
// bytes where it is not).
std::wstring percent_decoded(const std::wstring& text)
{
    std::wstring out;
    std::string bytes;
    const auto flush = [&] {
        if (bytes.empty())
            return;
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                          nullptr, 0);
        if (n > 0) {
            std::wstring wide(static_cast<size_t>(n), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
            out += wide;
        } else {
            for (char b : bytes)
                out += static_cast<wchar_t>(static_cast<unsigned char>(b));
        }
        bytes.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == L'%' && i + 2 < text.size() ? hex_digit(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            flush();
            out += text[i];
        }
    }
    flush();
    return out;
}

bool is_drive_path(const std::wstring& text)
{
    return text.size() >= 3 && iswalpha(text[0]) && text[0] < 0x80 && text[1] == L':' && text[2] == L'\\';
}

// A path the system reads as a plain one: no stream, share, device or
// wildcard.
bool is_plain_path(const std::wstring& path)
{
    if (!is_drive_path(path) || path.find(L':', 2) != std::wstring::npos ||
        path.find_first_of(L"*?\"<>|", 2) != std::wstring::npos)
        return false;
    for (size_t from = 3; from < path.size();) {
        const size_t to = std::min(path.find(L'\\', from), path.size());
        if (namesDevice(path.substr(from, to - from)))
            return false;
        from = to + 1;
    }
    return true;
}

} // namespace

std::wstring plainLocalPath(const std::wstring& address, const std::wstring& folder)
{
    std::wstring text = zorbrowser_source::trimmedAddress(address);
    std::replace(text.begin(), text.end(), L'\\', L'/');
    // "\\?\C:\..." is the drive path itself, before '?' starts a query.
    if (text.compare(0, 4, L"//?/") == 0)
        text.erase(0, 4);
    text.resize(std::min(text.find_first_of(L"#?"), text.size()));
    if (text.empty() || text.size() > zorbrowser_source::kMaxAddressChars)
        return std::wstring();
    const std::wstring scheme = zorbrowser_source::schemeOf(text);
    if (scheme == L"file") {
        text.erase(0, 5);
        if (text.compare(0, 2, L"//") == 0) {
            const size_t slash = std::min(text.find(L'/', 2), text.size());
            const std::wstring host = text.substr(2, slash - 2);
            if (!host.empty() && CompareStringOrdinal(host.c_str(), -1, L"localhost", -1, TRUE) != CSTR_EQUAL)
                return std::wstring();
            text.erase(0, slash);
        }
        if (text.size() >= 3 && text[0] == L'/' && iswalpha(text[1]) && (text[2] == L':' || text[2] == L'|'))
            text.erase(0, 1);
        if (text.size() >= 2 && text[1] == L'|')
            text[1] = L':';
    } else if (!scheme.empty()) {
        return std::wstring();
    }
    text = percent_decoded(text);
    if (std::any_of(text.begin(), text.end(), is_control_char))
        return std::wstring();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    if (text.compare(0, 4, L"\\\\?\\") == 0)
        text.erase(0, 4);
    if (!text.empty() && text[0] == L'\\')
        return std::wstring();
    if (text.size() >= 2 && text[1] == L':' && !is_drive_path(text))
        return std::wstring();
    if (!is_drive_path(text)) {
        const std::wstring base = folder.empty() ? std::wstring() : plainLocalPath(folder, std::wstring());
        if (base.empty())
            return std::wstring();
        text = base + (base.back() == L'\\' ? L"" : L"\\") + text;
    }
    std::vector<wchar_t> full(text.size() + MAX_PATH);
    DWORD n = GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return std::wstring();
    std::wstring path(full.data(), n);
    if (!is_plain_path(path))
        return std::wstring();
    // Only a name with a '~' can be a short one (and the look-up walks every
    // folder of the path).
    if (path.find(L'~') == std::wstring::npos)
        return path;
    n = GetLongPathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
    if (n > 0 && n < full.size() && is_plain_path(std::wstring(full.data(), n)))
        path.assign(full.data(), n);
    return path;
}

namespace {

// The path the system reports for an open handle, without "\\?\"; empty
// for one it reports on a share or not at all.
std::wstring final_path_of(HANDLE handle)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (n == 0 || n >= buffer.size())
        return std::wstring();
    std::wstring path(buffer.data(), n);
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        path.erase(0, 4);
    return is_plain_path(path) ? path : std::wstring();
}

} // namespace

LocalFile::LocalFile(LocalFile&& other) noexcept
    : handle_(other.handle_), finalPath_(std::move(other.finalPath_))
{
    other.handle_ = nullptr;
}

LocalFile& LocalFile::operator=(LocalFile&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            CloseHandle(handle_);
        handle_ = other.handle_;
        finalPath_ = std::move(other.finalPath_);
        other.handle_ = nullptr;
    }
    return *this;
}

LocalFile::~LocalFile()
{
    if (handle_)
        CloseHandle(handle_);
}

LocalFile LocalFile::open(const std::wstring& path)
{
    LocalFile file;
    if (path.empty() || names_device_or_space(path))
        return file;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return file;
    file.handle_ = handle;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return LocalFile();
    file.finalPath_ = final_path_of(handle);
    return file.finalPath_.empty() ? LocalFile() : std::move(file);
}

wxFSFile* LocalFile::toWx(const wxString& location)
{
    if (!handle_)
        return nullptr;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle_), _O_RDONLY | _O_BINARY);
    if (descriptor < 0)
        return nullptr;
    // The descriptor owns the handle now, the C stream the descriptor, and
    // the wx stream the C stream.
    handle_ = nullptr;
    FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        _close(descriptor);
        return nullptr;
    }
    // Buffered: wx's picture readers take a file a few bytes at a time (a
    // 24-bit bitmap three bytes a pixel), each a system call of its own when
    // unbuffered, seconds for one large picture.
    setvbuf(file, nullptr, _IOFBF, kReadBuffer);
    auto stream = std::make_unique<wxFFileInputStream>(file);
    if (!stream->IsOk())
        return nullptr;
    const wxString anchor = location.Contains(wxS("#")) ? location.AfterLast(wxS('#')) : wxString();
    return new wxFSFile(stream.release(), location, wxFileSystemHandler::GetMimeTypeFromExt(finalPath_), anchor,
                        wxDateTime());
}

namespace {

// The system's own calls for a name opened relative to a folder's handle
// and for one name's entry in a folder.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apc, PVOID context,
                                               PIO_STATUS_BLOCK io, PVOID information, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass, BOOLEAN singleEntry,
                                               PUNICODE_STRING fileName, BOOLEAN restartScan);

// A folder's entry changed this recently may be changing still: the system
// stamps a change with a clock that lags the precise one by up to a tick.
constexpr LONGLONG kSettledChange = 25 * 10000;  // 100 ns units
// A file whose folder keeps changing while it is opened is refused after
// this many tries.
constexpr int kOpenTries = 3;
// What the opens through one held folder (a page's) may wait, together,
// for it to settle: a folder that keeps changing would otherwise hold the
// window for every picture of the page.
constexpr unsigned kSettleBudgetMs = 200;

using Handle = std::shared_ptr<void>;

Handle held(HANDLE handle)
{
    return handle ? Handle(handle, CloseHandle) : Handle();
}

// The name opened relative to the folder, the link or junction itself when
// the name is one (never what it leads to); an empty name opens the folder
// again.
HANDLE open_relative(HANDLE folder, const std::wstring& name, bool directory)
{
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.c_str());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    const ACCESS_MASK access =
        (directory ? FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES : GENERIC_READ) | SYNCHRONIZE;
    const ULONG options = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT |
                          (directory ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
    const NTSTATUS status = NtCreateFile(&handle, access, &attributes, &io, nullptr, 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, options,
                                         nullptr, 0);
    return status >= 0 ? handle : nullptr;
}

// The attributes, the last change and the file index of an open handle.
struct Identity {
    bool known = false;
    ULONG attributes = 0;
    LONGLONG changed = 0;
    LONGLONG id = 0;
};

Identity identity_of(HANDLE handle)
{
    Identity identity;
    IO_STATUS_BLOCK io = {};
    FILE_BASIC_INFORMATION basic = {};
    FILE_INTERNAL_INFORMATION internal = {};
    if (NtQueryInformationFile(handle, &io, &basic, sizeof basic, FileBasicInformation) < 0 ||
        NtQueryInformationFile(handle, &io, &internal, sizeof internal, FileInternalInformation) < 0)
        return identity;
    identity.known = true;
    identity.attributes = basic.FileAttributes;
    identity.changed = basic.ChangeTime.QuadPart;
    identity.id = internal.IndexNumber.QuadPart;
    return identity;
}

// What a folder lists under one name: read through the folder's handle,
// before the name is opened. Under Wine a host link to a folder shows here
// as a reparse point, though opening it follows it.
struct Entry {
    bool found = false;
    bool elsewhere = false;  // the name was asked of another folder
    ULONG attributes = 0;
    LONGLONG id = 0;
};

Entry entry_of(HANDLE folder, const std::wstring& name)
{
    Entry entry;
    // A folder's handle keeps the name asked by its first listing: each
    // name is asked through a handle of its own.
    const Handle listing = held(open_relative(folder, std::wstring(), true));
    if (!listing)
        return entry;
    // Wine opens a name relative to a folder through the folder's name, not
    // its handle: after a rename that is another folder, refused as such.
    const Identity listed = identity_of(listing.get()), asked = identity_of(folder);
    if (!listed.known || !asked.known || listed.id != asked.id) {
        entry.elsewhere = true;
        return entry;
    }
    alignas(8) unsigned char buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + MAX_PATH * sizeof(wchar_t)];
    UNICODE_STRING mask;
    mask.Buffer = const_cast<wchar_t*>(name.c_str());
    mask.Length = mask.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    IO_STATUS_BLOCK io = {};
    if (NtQueryDirectoryFile(listing.get(), nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                             FileIdBothDirectoryInformation, TRUE, &mask, TRUE) < 0)
        return entry;
    const auto* information = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(buffer);
    entry.found = true;
    entry.attributes = information->FileAttributes;
    entry.id = information->FileId.QuadPart;
    return entry;
}

// The handle is the very entry the folder listed: neither is a link or a
// junction, and they are one file (a name swapped between the listing and
// the opening is not).
bool is_listed_entry(const Entry& entry, const Identity& opened)
{
    return entry.found && opened.known && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           !(opened.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (entry.id == 0 || entry.id == opened.id);
}

LONGLONG now()
{
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

bool same_path(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

HeldFolder HeldFolder::open(const std::wstring& folder)
{
    HeldFolder held_folder;
    std::wstring path = plainLocalPath(folder, std::wstring());
    if (path.empty())
        return held_folder;
    if (path.back() != L'\\')
        path += L'\\';
    HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return held_folder;
    held_folder.handle_ = held(handle);
    held_folder.path_ = path;
    held_folder.waitedMs_ = std::make_shared<std::atomic<unsigned>>(0);
    return held_folder;
}

bool HeldFolder::holds(const std::wstring& plainPath) const
{
    return isOpen() && plainPath.size() > path_.size() &&
           same_path(plainPath.substr(0, path_.size()), path_);
}

// Each name is looked up in the folder reached so far and then opened
// relative to that folder's handle without following a link, and what was
// opened must be the very entry listed: a link or junction is refused before
// anything it leads to is opened (on Windows a link to a share is never
// contacted), and a rename of a folder on the way changes nothing. Wine
// differs in three ways, each held here: it opens a name relative to a
// folder through the folder's name (after a rename, refused as another
// folder), it shows a host's link to a folder only in the listing, and a
// host's link to a file nowhere (every call follows it). For that last one
// the file's final path must be the folder's own with the name, and the
// folder must not change from before the listing until after the final path
// is read: a name swapped between a file and a link meanwhile is tried
// again, then refused.
LocalFile HeldFolder::openFile(const std::wstring& plainPath, bool* refused, HeldFolder* parent) const
{
    const auto refuse = [refused] {
        if (refused)
            *refused = true;
        return LocalFile();
    };
    if (!holds(plainPath) || names_device_or_space(plainPath))
        return refuse();
    Handle folder = handle_;
    std::wstring folderPath = path_;
    size_t from = path_.size();
    for (size_t to; (to = plainPath.find(L'\\', from)) != std::wstring::npos; from = to + 1) {
        const std::wstring name = plainPath.substr(from, to - from);
        const Entry entry = entry_of(folder.get(), name);
        if (entry.elsewhere)
            return refuse();
        if (!entry.found)
            return LocalFile();
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) || (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return refuse();
        Handle next = held(open_relative(folder.get(), name, true));
        if (!next)
            return LocalFile();
        if (!is_listed_entry(entry, identity_of(next.get())))
            return refuse();
        folder = std::move(next);
        folderPath += name + L"\\";
    }
    const std::wstring name = plainPath.substr(from);
    for (int tries = 0; tries < kOpenTries; ++tries) {
        const Identity before = identity_of(folder.get());
        if (!before.known)
            return refuse();
        const LONGLONG age = now() - before.changed;
        if (age > -kSettledChange && age < kSettledChange) {
            const unsigned wait = static_cast<unsigned>((kSettledChange - age) / 10000 + 1);
            if (waitedMs_->load() + wait > kSettleBudgetMs)
                return refuse();
            *waitedMs_ += wait;
            Sleep(wait);
            continue;
        }
        const Entry entry = entry_of(folder.get(), name);
        if (entry.elsewhere)
            return refuse();
        if (!entry.found)
            return LocalFile();
        if (entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT))
            return refuse();
        LocalFile file;
        file.handle_ = open_relative(folder.get(), name, false);
        if (!file.handle_)
            return LocalFile();
        if (GetFileType(file.handle_) != FILE_TYPE_DISK || !is_listed_entry(entry, identity_of(file.handle_)))
            return refuse();
        file.finalPath_ = final_path_of(file.handle_);
        const std::wstring folderFinal = final_path_of(folder.get());
        if (file.finalPath_.empty() || folderFinal.empty() ||
            !same_path(file.finalPath_, folderFinal + (folderFinal.back() == L'\\' ? L"" : L"\\") + name))
            return refuse();
        if (identity_of(folder.get()).changed != before.changed)
            continue;
        if (parent) {
            parent->handle_ = folder;
            parent->path_ = folderPath;
            // The page the file shows waits for its folder on its own.
            parent->waitedMs_ = std::make_shared<std::atomic<unsigned>>(0);
        }
        return file;
    }
    return refuse();
}

bool LocalFileHandler::CanOpen(const wxString& location)
{
    const std::wstring scheme = zorbrowser_source::schemeOf(location.ToStdWstring());
    return scheme != L"http" && scheme != L"https";
}

wxFSFile* LocalFileHandler::OpenFile(wxFileSystem& fs, const wxString& location)
{
    // wx asks with the page's folder before the address and then with the
    // address alone: a relative one alone is nothing of the page's.
    return zorbrowser_links::openPicture(location.ToStdWstring(), fs.GetPath().ToStdWstring(),
                                         zorbrowser_links::PictureFolders::current())
        .toWx(location);
}

} // namespace zorbrowser_local
