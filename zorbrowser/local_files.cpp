// The plain-file check, addresses made plain, and the handler of pictures'
// local addresses.
#include "local_files.h"

#include <wx/wfstream.h>

#include <windows.h>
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

std::wstring finalFolderPath(const std::wstring& folder)
{
    const std::wstring path = plainLocalPath(folder, std::wstring());
    if (path.empty())
        return path;
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring final = final_path_of(handle);
    CloseHandle(handle);
    if (!final.empty() && final.back() != L'\\')
        final += L'\\';
    return final;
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
                                         zorbrowser_links::programFolders())
        .toWx(location);
}

} // namespace zorbrowser_local
