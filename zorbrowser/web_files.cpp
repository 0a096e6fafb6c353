// Fetching of http and https pages and pictures, each on a thread of its
// own, as the transfers of one page, kept with the page.
#include "web_files.h"

#include <wx/mstream.h>

#include <algorithm>
#include <map>
#include <string>

#include "gdiplus_image.h"
#include "page_source.h"
#include "transfer_progress.h"
#include "web_transfer.h"

namespace zorbrowser_web {

struct PageTransfers::Session {
    Session(HWND owner, PageFiles* kept) : wait(owner, kPageFetchMs), files(kept ? kept : &own) {}

    TransferWait wait;
    PageFiles own;  // for a page that keeps none
    PageFiles* files;
};

namespace {

PageTransfers::Session* g_session = nullptr;  // of the window's thread

// The fetch on a thread of its own while this one waits (with the page's
// box when the wait is long): the window is never held by the server.
PageFiles::Fetched fetch_off_thread(PageTransfers::Session& session, const std::wstring& url)
{
    PageFiles::Fetched fetched;
    if (session.wait.over() || session.files->bytes >= kMaxPageTransferBytes)
        return fetched;
    const auto transfer = std::make_shared<Transfer>();
    transfer->url = url;
    transfer->deadline = session.wait.deadline();
    transfer->firstByteBy = std::min(transfer->deadline, GetTickCount64() + kFirstByteMs);
    const size_t left = kMaxPageTransferBytes - session.files->bytes;
    transfer->bound = std::min(left, zorbrowser_source::kMaxPageBytes);
    transfer->imageBound = std::min(left, zorbrowser_image::kMaxFileBytes);
    if (!Transfer::start(transfer))
        return fetched;
    if (session.wait.wait(transfer->done(), url, *transfer, transfer->firstByteBy) && transfer->ok) {
        fetched.ok = true;
        fetched.body.swap(transfer->body);
        session.files->bytes += fetched.body.size();
    }
    return fetched;
}

} // namespace

PageTransfers::PageTransfers(HWND owner, PageFiles* files)
{
    if (g_session)
        return;
    session_ = std::make_unique<Session>(owner, files);
    g_session = session_.get();
}

PageTransfers::~PageTransfers()
{
    if (session_)
        g_session = nullptr;
}

bool WebFileHandler::CanOpen(const wxString& location)
{
    // The scheme an address starts with: wx's own reading takes the last
    // one in it.
    return is_web_address(location.ToStdWstring());
}

wxFSFile* WebFileHandler::OpenFile(wxFileSystem&, const wxString& location)
{
    // A fetch outside a page's is a page's alone.
    const PageTransfers alone(nullptr, nullptr);
    PageTransfers::Session& session = *g_session;
    // The anchor is no part of the request.
    const std::wstring address = location.BeforeFirst(wxS('#')).ToStdWstring();
    std::map<std::wstring, PageFiles::Fetched>& fetched = session.files->fetched;
    auto found = fetched.find(address);
    if (found == fetched.end())
        found = fetched.emplace(address, fetch_off_thread(session, address)).first;
    if (!found->second.ok)
        return nullptr;
    wxMemoryOutputStream bytes;
    bytes.Write(found->second.body.data(), found->second.body.size());
    wxString mime = GetMimeTypeFromExt(address);
    if (mime.empty())
        mime = wxS("text/html");
    return new wxFSFile(new wxMemoryInputStream(bytes), location, mime, GetAnchor(location), wxDateTime());
}

} // namespace zorbrowser_web
