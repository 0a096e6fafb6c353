// Local files the control reads for pages and pictures: only plain files,
// named by addresses made plain before any rule decides on them. A device
// name (CON, AUX, COM1, ...) opens the device, which a read may wait on for
// ever; a share (\\server\share) makes the machine connect to it and offer
// the user's credentials; folders, pipes and streams are no pages either.
#pragma once

#include <wx/filesys.h>

#include <string>

namespace zorbrowser_local {

// True when the path's last name is a device's, with any extension, blanks
// or colon after it (COM1, aux.html, "nul .txt", CONOUT$, LPT1:).
bool namesDevice(const std::wstring& path);
// True for an existing plain file on a disk.
bool isPlainFile(const std::wstring& path);

// The full local path an address names, made plain: blanks and control
// characters trimmed from its ends, tabs and line ends taken out, its anchor
// and query left out, a "file:" address read (a host other than localhost
// is a share), percent-escapes decoded once, slashes turned, "\\?\" taken
// off a drive path, a relative path made full in the folder given (a local
// path or file: location; none for no folder), short names made long.
// Empty when it names no plain local path: a share, a device or the device
// name space, a file's stream, a drive without its root, a path rooted on no
// drive, another scheme, a control or wildcard character.
std::wstring plainLocalPath(const std::wstring& address, const std::wstring& folder);

// A plain local file open for reading, with the path the system reports for
// the open handle (links and junctions resolved): a rule decides on that
// path, and what is read is this handle, never the name opened again.
class LocalFile {
public:
    LocalFile() = default;
    LocalFile(LocalFile&& other) noexcept;
    LocalFile& operator=(LocalFile&& other) noexcept;
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    ~LocalFile();

    // Opens the plain file at a path made plain (plainLocalPath): a file on
    // a disk whose final path is a plain drive path; not open when it
    // cannot be had.
    static LocalFile open(const std::wstring& path);

    bool isOpen() const { return handle_ != nullptr; }
    // The final path, without "\\?\".
    const std::wstring& finalPath() const { return finalPath_; }
    // The file handed to wx, reading this handle (nullptr when not open):
    // location names it to wx (its folder is the page's, its anchor kept).
    wxFSFile* toWx(const wxString& location);

private:
    void* handle_ = nullptr;
    std::wstring finalPath_;
};

// The final path of a folder (an address or a path), ending in '\'; empty
// when it cannot be opened.
std::wstring finalFolderPath(const std::wstring& folder);

// wx's handler of every address that is not a web one: pictures of a page
// (and of its printout), which the rules of zorbrowser_links decide on with
// the folder of the page asking (the file system's current path). Nothing
// else opens local files for wx: its own local handler goes.
class LocalFileHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

} // namespace zorbrowser_local
