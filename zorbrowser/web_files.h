// The pages' http and https addresses for wx: a file system handler that
// fetches through WinINet within a deadline and a size bound, both checked
// while the body arrives, on a thread of its own while the window's thread
// waits (showing a box with Cancel when the wait is long).
#pragma once

#include <wx/filesys.h>

namespace zorbrowser_web {

// The time a page and its pictures have to arrive, together.
constexpr unsigned kPageFetchMs = 10000;

// While one lives, every fetch ends by its deadline (the earliest of those
// alive); without one, each fetch has kPageFetchMs of its own.
class FetchDeadline {
public:
    explicit FetchDeadline(unsigned ms);
    ~FetchDeadline();
    FetchDeadline(const FetchDeadline&) = delete;
    FetchDeadline& operator=(const FetchDeadline&) = delete;

private:
    unsigned long long previous_;
};

class WebFileHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    // Null for an answer other than 200, one that does not arrive whole by
    // the deadline, and one larger than a page (or, for a picture, than a
    // picture file) may be.
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

} // namespace zorbrowser_web
