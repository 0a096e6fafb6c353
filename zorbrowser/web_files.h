// The pages' http and https addresses for wx: a file system handler that
// fetches through WinHTTP on a thread of its own while the window's thread
// waits. A page and its pictures are one set of transfers: each answer has
// ten seconds to begin, all of them together twenty seconds and 64 MB, a
// transfer follows at most five redirects, and one box with one Cancel
// serves them all. A transfer given up (by its deadline, its limit or
// Cancel) is not waited for any further: its thread ends it by itself.
// What a page fetched it keeps while it is shown, so that laying it out
// again (a zoom, a print) fetches nothing.
#pragma once

#include <windows.h>

#include <wx/filesys.h>

#include <map>
#include <memory>
#include <string>

namespace zorbrowser_web {

// The time a page and its pictures have to arrive, together.
constexpr unsigned kPageFetchMs = 20000;
// What a page and its pictures may bring, together.
constexpr size_t kMaxPageTransferBytes = 64u << 20;

// What a page brought from the web, by address: each body, or that it did
// not come. Kept while the page is shown; what did not come is not asked
// for again until the page is loaded again.
struct PageFiles {
    struct Fetched {
        bool ok = false;
        std::string body;
    };
    std::map<std::wstring, Fetched> fetched;
    size_t bytes = 0;  // the bodies together, at most kMaxPageTransferBytes

    void clear()
    {
        fetched.clear();
        bytes = 0;
    }
};

// While one lives, the fetches of the window's thread are the transfers of
// one page, with their box owned by the window given, kept in the page's
// files (or, given none, only while it lives). Another made while one lives
// adds nothing: the page's go on. Without one, each fetch is a page's alone.
class PageTransfers {
public:
    PageTransfers(HWND owner, PageFiles* files);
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
    // Null for an answer other than 200 (after at most five redirects), one
    // that does not arrive whole by its deadline, one cut short (a body
    // shorter than its stated length, or nothing at all where the answer
    // did not say so), one that was cancelled, and one larger than a page
    // (or, for a picture, than a picture file) may be.
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;
};

} // namespace zorbrowser_web
