// Local files the control reads for pages and pictures: only plain files,
// named by addresses made plain before any rule decides on them. A device
// name (CON, AUX, COM1, ...) opens the device, which a read may wait on for
// ever; a share (\\server\share) makes the machine connect to it and offer
// the user's credentials; folders, pipes and streams are no pages either.
#pragma once

#include <wx/filesys.h>

#include <atomic>
#include <memory>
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

class HeldFolder;

// A plain local file open for reading, with the path the system reports for
// the open handle (links and junctions resolved): what is read is this
// handle, never the name opened again.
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
    friend class HeldFolder;
    void* handle_ = nullptr;
    std::wstring finalPath_;
};

// A folder a page may take local files from, held open from the page's
// load: a rename of it, or a link put where it was, moves nothing, and the
// files are opened through its handle, not through its name again.
class HeldFolder {
public:
    // The folder at a path made plain (plainLocalPath), opened; not open
    // when it cannot be.
    static HeldFolder open(const std::wstring& folder);

    bool isOpen() const { return handle_ != nullptr; }
    // Its plain path at the page's load, ending in '\'.
    const std::wstring& path() const { return path_; }
    bool holds(const std::wstring& plainPath) const;

    // The plain file at a plain path inside path(), opened name by name from
    // this folder's handle; no name on the way may be a link or junction.
    // Not open when it is missing or refused; *refused (when given) is set
    // for a file that is there but may not be read. *parent (when given)
    // gets the folder the file lies in, held. A folder changed a moment ago
    // is waited on until the change settles, within one budget for this
    // folder and its copies; past it, a file of a folder still changing is
    // refused.
    LocalFile openFile(const std::wstring& plainPath, bool* refused = nullptr, HeldFolder* parent = nullptr) const;

private:
    std::shared_ptr<void> handle_;
    std::wstring path_;
    // How long the opens through this folder and its copies have waited
    // for a change to settle, in ms.
    std::shared_ptr<std::atomic<unsigned>> waitedMs_;
};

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
