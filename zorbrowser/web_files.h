// The pages' http and https addresses for wx: a file system handler that
// fetches through WinINet on a thread of its own while the window's thread
// waits. A page and its pictures are one set of transfers: each answer has
// ten seconds to begin, all of them together twenty seconds and 64 MB, a
// transfer follows at most five redirects, and one box with one Cancel
// serves them all. What a page fetched it fetches once.
#pragma once

#include <windows.h>

#include <wx/filesys.h>

#include <memory>

namespace zorbrowser_web {

// Each answer's head comes within this time of its request.
constexpr unsigned kFirstByteMs = 10000;
// The time a page and its pictures have to arrive, together.
constexpr unsigned kPageFetchMs = 20000;
// What a page and its pictures may bring, together.
constexpr size_t kMaxPageTransferBytes = 64u << 20;
// Redirects one transfer follows.
constexpr int kMaxRedirects = 5;

// While one lives, the fetches of the window's thread are the transfers of
// one page, with their box owned by the window given. Another made while
// one lives adds nothing: the page's go on. Without one, each fetch is a
// page's alone.
class PageTransfers {
public:
    explicit PageTransfers(HWND owner);
    ~PageTransfers();
    PageTransfers(const PageTransfers&) = delete;
    PageTransfers& operator=(const PageTransfers&) = delete;

    struct Session;

private:
    std::unique_ptr<Session> session_;  // null for one made inside another
};

class WebFileHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    // Null for an answer other than 200 (after at most kMaxRedirects), one
    // that does not arrive whole by its deadline, one that was cancelled, and
    // one larger than a page (or, for a picture, than a picture file) may be.
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

} // namespace zorbrowser_web
