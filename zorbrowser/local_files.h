// Local files the control reads for pages and pictures: only plain files.
// A device name (CON, AUX, COM1, ...) opens the device, which a read may wait
// on for ever; folders, pipes and the like are no pages either.
#pragma once

#include <wx/filesys.h>

#include <string>

namespace zorbrowser_local {

// True when the path's last name is a device's, with any extension, blanks
// or colon after it (COM1, aux.html, "nul .txt", CONOUT$, LPT1:).
bool namesDevice(const std::wstring& path);
// True for an existing plain file on a disk.
bool isPlainFile(const std::wstring& path);
// wx's file: handler with the check first: anything else than a plain file
// opens as an empty file (wx tries the next handler when one gives nothing).
class LocalFileHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
    // The path a file: location names, as wx reads it (anchor left out).
    static std::wstring pathOf(const wxString& location);
};

} // namespace zorbrowser_local
