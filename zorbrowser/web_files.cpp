// Fetching of http and https pages and pictures, each on a thread of its
// own, as the transfers of one page.
#include "web_files.h"

#include <wx/mstream.h>

#include <wininet.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "gdiplus_image.h"
#include "page_source.h"
#include "transfer_progress.h"

namespace zorbrowser_web {

struct PageTransfers::Session {
    // What the page fetched from one address: its body, or nothing.
    struct Fetched {
        bool ok = false;
        std::string body;
    };

    explicit Session(HWND owner) : wait(owner, kPageFetchMs) {}

    TransferWait wait;
    size_t bytes = 0;  // fetched so far
    std::map<std::wstring, Fetched> fetched;
};

namespace {

PageTransfers::Session* g_session = nullptr;  // of the window's thread

// Milliseconds left until the deadline, 0 when it has passed.
DWORD left_until(unsigned long long deadline)
{
    const unsigned long long now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(std::min<unsigned long long>(deadline - now, 0x7FFFFFFF));
}

// No single wait of WinINet may outlast what is left (WinINet's reads may
// outlive these: the waiting side ends the transfer then).
void limit_waits(HINTERNET handle, DWORD ms)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionW(handle, option, &ms, sizeof ms);
}

bool is_web_address(const std::wstring& url)
{
    const std::wstring scheme = zorbrowser_source::schemeOf(url);
    return scheme == L"http" || scheme == L"https";
}

bool is_redirect(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One transfer, shared by the thread that runs it and the one that waits.
// A wait that gives up closes the transfer's handles (what the thread waits
// for in WinINet then returns) and leaves the rest to the thread.
class Transfer : public TransferProgress {
public:
    ~Transfer() override
    {
        close(&internet_);
        close(&request_);
    }

    void stop() override
    {
        cancelled = true;
        close(&request_);
        close(&internet_);
    }

    // The body of a 200 answer, read until the deadline and no further than
    // the bound, or until the waiting side gives up; false for anything else.
    bool fetch()
    {
        HINTERNET internet = InternetOpenW(L"Zorbrowser", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!keep(&internet_, internet))
            return false;
        HINTERNET request = nullptr;
        std::wstring at = url;
        for (int redirects = 0;; ++redirects) {
            const DWORD left = left_until(std::min(deadline, firstByteBy));
            if (left == 0)
                return false;
            limit_waits(internet, left);
            request = InternetOpenUrlW(internet, at.c_str(), nullptr, 0,
                                       INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                           INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                                           INTERNET_FLAG_NO_AUTO_REDIRECT,
                                       0);
            if (!keep(&request_, request))
                return false;
            DWORD status = 0, size = sizeof status;
            if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
                return false;
            if (status == HTTP_STATUS_OK)
                break;
            if (!is_redirect(status) || redirects >= kMaxRedirects || !next_location(request, &at))
                return false;
            close(&request_);
        }
        answered = true;
        wchar_t type[128] = L"";
        DWORD typeSize = sizeof type;
        HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, type, &typeSize, nullptr);
        const size_t most = std::min(bound, _wcsnicmp(type, L"image/", 6) == 0 ? zorbrowser_image::kMaxFileBytes
                                                                              : zorbrowser_source::kMaxPageBytes);
        char block[64 * 1024];
        while (true) {
            const DWORD left = left_until(deadline);
            if (left == 0 || cancelled)
                return false;
            limit_waits(request, left);
            // Only what has come: a read of a whole block waits for all of it.
            DWORD available = 0;
            if (!InternetQueryDataAvailable(request, &available, 0, 0))
                return false;
            if (available == 0)
                return true;
            DWORD got = 0;
            if (!InternetReadFile(request, block, std::min<DWORD>(available, sizeof block), &got) || got == 0 ||
                cancelled)
                return false;
            if (body.size() + got > most)
                return false;
            body.append(block, got);
            received = body.size();
        }
    }

    std::wstring url;
    unsigned long long deadline = 0;
    unsigned long long firstByteBy = 0;
    size_t bound = 0;  // bytes the page may still bring
    std::string body;
    bool ok = false;

private:
    // Keeps a handle for stop(); false when there is none or the wait gave
    // up (the handle is closed then).
    bool keep(HINTERNET* slot, HINTERNET handle)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (handle && cancelled)
            InternetCloseHandle(handle);
        else
            *slot = handle;
        return handle && !cancelled;
    }

    void close(HINTERNET* slot)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (*slot)
            InternetCloseHandle(*slot);
        *slot = nullptr;
    }

    // The address a redirect names, made absolute; false for one that is
    // not a web address.
    static bool next_location(HINTERNET request, std::wstring* at)
    {
        wchar_t location[2048] = L"";
        DWORD size = sizeof location;
        if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location, &size, nullptr))
            return false;
        wchar_t next[2048 + 64] = L"";
        DWORD length = sizeof next / sizeof next[0];
        if (!InternetCombineUrlW(at->c_str(), location, next, &length, 0) || !is_web_address(next))
            return false;
        *at = next;
        return true;
    }

    std::mutex lock_;
    HINTERNET internet_ = nullptr;
    HINTERNET request_ = nullptr;
};

DWORD WINAPI transfer_thread(LPVOID parameter)
{
    const std::unique_ptr<std::shared_ptr<Transfer>> transfer(static_cast<std::shared_ptr<Transfer>*>(parameter));
    (*transfer)->ok = (*transfer)->fetch();
    return 0;
}

// The fetch on a thread of its own while this one waits (with the page's
// box when the wait is long): the window is never held by the server.
PageTransfers::Session::Fetched fetch_off_thread(PageTransfers::Session& session, const std::wstring& url)
{
    PageTransfers::Session::Fetched fetched;
    if (session.wait.over() || session.bytes >= kMaxPageTransferBytes)
        return fetched;
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url;
    transfer->deadline = session.wait.deadline();
    transfer->firstByteBy = std::min(transfer->deadline, GetTickCount64() + kFirstByteMs);
    transfer->bound = kMaxPageTransferBytes - session.bytes;
    auto* parameter = new std::shared_ptr<Transfer>(transfer);
    const HANDLE thread = CreateThread(nullptr, 0, transfer_thread, parameter, 0, nullptr);
    if (!thread) {
        delete parameter;
        return fetched;
    }
    const bool ended = session.wait.wait(thread, url, *transfer, transfer->firstByteBy);
    CloseHandle(thread);
    if (ended && transfer->ok) {
        fetched.ok = true;
        fetched.body.swap(transfer->body);
        session.bytes += fetched.body.size();
    }
    return fetched;
}

} // namespace

PageTransfers::PageTransfers(HWND owner)
{
    if (g_session)
        return;
    session_ = std::make_unique<Session>(owner);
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
    const PageTransfers alone(nullptr);
    PageTransfers::Session& session = *g_session;
    // The anchor is no part of the request.
    const wxString address = location.BeforeFirst(wxS('#'));
    auto found = session.fetched.find(address.ToStdWstring());
    if (found == session.fetched.end())
        found = session.fetched.emplace(address.ToStdWstring(), fetch_off_thread(session, address.ToStdWstring())).first;
    const PageTransfers::Session::Fetched& fetched = found->second;
    if (!fetched.ok)
        return nullptr;
    wxMemoryOutputStream bytes;
    bytes.Write(fetched.body.data(), fetched.body.size());
    wxString mime = GetMimeTypeFromExt(address);
    if (mime.empty())
        mime = wxS("text/html");
    return new wxFSFile(new wxMemoryInputStream(bytes), location, mime, GetAnchor(location), wxDateTime());
}

} // namespace zorbrowser_web
