// The pages' http and https addresses for wx: a file system handler that
// fetches through the core library's WinINet client.
#pragma once

#include <wx/filesys.h>

namespace zorbrowser_web {

class WebFileHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

} // namespace zorbrowser_web
