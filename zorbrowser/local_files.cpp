// The plain-file check and the file: handler that keeps to it.
#include "local_files.h"

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <windows.h>
#include <wctype.h>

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

bool LocalFileHandler::CanOpen(const wxString& location)
{
    return GetProtocol(location) == wxS("file");
}

std::wstring LocalFileHandler::pathOf(const wxString& location)
{
    return wxFileName::URLToFileName(GetRightLocation(location)).GetFullPath().ToStdWstring();
}

wxFSFile* LocalFileHandler::OpenFile(wxFileSystem&, const wxString& location)
{
    const std::wstring path = pathOf(location);
    // A missing file is left to wx, which gives the page its missing-picture mark.
    if (!names_device_or_space(path) && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    wxInputStream* in = nullptr;
    if (isPlainFile(path)) {
        auto* file = new wxFFileInputStream(path);
        if (file->IsOk())
            in = file;
        else
            delete file;
    }
    if (!in)
        in = new wxMemoryInputStream(nullptr, 0);
    return new wxFSFile(in, location, wxEmptyString, GetAnchor(location), wxDateTime());
}

} // namespace zorbrowser_local
