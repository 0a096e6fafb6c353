// Fetching of http and https pages and pictures, each on a thread of its
// own, as the transfers of one page, kept with the page.
#include "web_files.h"

#include <wx/mstream.h>

#include <wininet.h>

#include <wchar.h>

#include <algorithm>
#include <map>
#include <string>

#include "gdiplus_image.h"
#include "page_source.h"
#include "transfer_progress.h"

namespace zorbrowser_web {

struct PageTransfers::Session {
    Session(HWND owner, PageFiles* kept) : wait(owner, kPageFetchMs), files(kept ? kept : &own) {}

    TransferWait wait;
    PageFiles own;  // for a page that keeps none
    PageFiles* files;
};

namespace {

PageTransfers::Session* g_session = nullptr;  // of the window's thread

// Milliseconds left until the deadline, 0 when it has passed.
DWORD left_until(unsigned long long deadline)
{
    const unsigned long long now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(std::min<unsigned long long>(deadline - now, 0x7FFFFFFF));
}

// No single wait of WinINet may outlast what is left.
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

// A WinINet handle, closed when it goes.
class InternetHandle {
public:
    InternetHandle() = default;
    ~InternetHandle() { reset(); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    void reset(HINTERNET handle = nullptr)
    {
        if (handle_)
            InternetCloseHandle(handle_);
        handle_ = handle;
    }
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_ = nullptr;
};

// The length an answer states for its body; false when it states none. A
// chunked body's length is its chunks', whatever else the head says.
bool stated_length(HINTERNET request, unsigned long long* length)
{
    wchar_t text[64] = L"";
    DWORD size = sizeof text;
    if (HttpQueryInfoW(request, HTTP_QUERY_TRANSFER_ENCODING, text, &size, nullptr) && _wcsicmp(text, L"chunked") == 0)
        return false;
    size = sizeof text;
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr) || !text[0] ||
        text[wcsspn(text, L"0123456789")])
        return false;
    // One too large for the number is larger than anything read.
    *length = wcstoull(text, nullptr, 10);
    return true;
}

// One transfer, shared by the thread that runs it and the window's thread
// that waits for it: whichever lets go last frees it. Its WinINet handles
// are its thread's alone and closed there, after the end is told: closing
// a request whose answer is still coming may read the rest of it first
// (Wine's WinINet does, for as long as the server sends), and a handle
// closed by another thread may be another transfer's by the time this one
// uses it. A wait that gives up only marks the transfer stopped and waits
// no more; the thread ends it at its next step.
class Transfer : public TransferProgress {
public:
    Transfer() : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Transfer() override
    {
        if (done_)
            CloseHandle(done_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Set once ok and body are final; null when it could not be made.
    HANDLE done() const { return done_; }

    // On the transfer's thread.
    void run()
    {
        // Nothing thrown (memory the body cannot have) leaves the thread.
        try {
            ok = fetch();
        } catch (...) {
            ok = false;
        }
        // Nobody reads what did not come, while the close may take long.
        if (!ok)
            std::string().swap(body);
        SetEvent(done_);
        request_.reset();
        internet_.reset();
    }

    std::wstring url;
    unsigned long long deadline = 0;
    unsigned long long firstByteBy = 0;
    size_t bound = 0;  // bytes the page may still bring
    std::string body;
    bool ok = false;

private:
    // The body of a 200 answer, read until the deadline and no further than
    // the bound, or until the waiting side gives up; false for anything
    // else, and for an answer cut short.
    bool fetch()
    {
        internet_.reset(InternetOpenW(L"Zorbrowser", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        if (!internet_.get())
            return false;
        std::wstring at = url;
        for (int redirects = 0;; ++redirects) {
            const DWORD left = left_until(std::min(deadline, firstByteBy));
            if (left == 0 || cancelled)
                return false;
            limit_waits(internet_.get(), left);
            request_.reset(InternetOpenUrlW(internet_.get(), at.c_str(), nullptr, 0,
                                            INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                                                INTERNET_FLAG_NO_AUTO_REDIRECT,
                                            0));
            if (!request_.get() || cancelled)
                return false;
            DWORD status = 0, size = sizeof status;
            if (!HttpQueryInfoW(request_.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                                nullptr))
                return false;
            if (status == HTTP_STATUS_OK)
                break;
            if (!is_redirect(status) || redirects >= kMaxRedirects || !next_location(request_.get(), &at))
                return false;
            request_.reset();
        }
        answered = true;
        const HINTERNET request = request_.get();
        wchar_t type[128] = L"";
        DWORD typeSize = sizeof type;
        HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, type, &typeSize, nullptr);
        const size_t most = std::min(bound, _wcsnicmp(type, L"image/", 6) == 0 ? zorbrowser_image::kMaxFileBytes
                                                                              : zorbrowser_source::kMaxPageBytes);
        // A body stated larger than may come is not read at all.
        unsigned long long stated = 0;
        const bool hasLength = stated_length(request, &stated);
        if (hasLength && stated > most)
            return false;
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
                break;
            DWORD got = 0;
            if (!InternetReadFile(request, block, std::min<DWORD>(available, sizeof block), &got) || got == 0 ||
                cancelled)
                return false;
            if (body.size() + got > most)
                return false;
            body.append(block, got);
            received = body.size();
        }
        // WinINet ends a body cut short, and a head the server closed inside
        // of, as if they were whole: a body shorter than stated is cut, and
        // so is an answer with nothing in it that did not state so.
        return hasLength ? body.size() == stated : !body.empty();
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

    HANDLE done_;
    InternetHandle internet_;
    InternetHandle request_;
};

// What a transfer's thread is given: its share of the transfer, and the
// library held until the thread ends (a transfer given up may outlive every
// window of the library).
struct TransferThread {
    std::shared_ptr<Transfer> transfer;
    HMODULE library;
};

DWORD WINAPI transfer_thread(LPVOID parameter)
{
    HMODULE library = nullptr;
    {
        const std::unique_ptr<TransferThread> thread(static_cast<TransferThread*>(parameter));
        library = thread->library;
        thread->transfer->run();
    }
    FreeLibraryAndExitThread(library, 0);
}

// The transfer on a thread of its own; false when none could be started.
bool start(const std::shared_ptr<Transfer>& transfer)
{
    HMODULE library = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&g_session), &library))
        return false;
    auto* parameter = new TransferThread{transfer, library};
    const HANDLE thread = CreateThread(nullptr, 0, transfer_thread, parameter, 0, nullptr);
    if (!thread) {
        delete parameter;
        FreeLibrary(library);
        return false;
    }
    CloseHandle(thread);
    return true;
}

// The fetch on a thread of its own while this one waits (with the page's
// box when the wait is long): the window is never held by the server.
PageFiles::Fetched fetch_off_thread(PageTransfers::Session& session, const std::wstring& url)
{
    PageFiles::Fetched fetched;
    if (session.wait.over() || session.files->bytes >= kMaxPageTransferBytes)
        return fetched;
    const auto transfer = std::make_shared<Transfer>();
    if (!transfer->done())
        return fetched;
    transfer->url = url;
    transfer->deadline = session.wait.deadline();
    transfer->firstByteBy = std::min(transfer->deadline, GetTickCount64() + kFirstByteMs);
    transfer->bound = kMaxPageTransferBytes - session.files->bytes;
    if (!start(transfer))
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
