// Fetching of http and https pages, pictures and style sheets, each on a
// thread of its own.
#include "web_files.h"

#include <wx/mstream.h>

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gdiplus_image.h"
#include "page_source.h"
#include "transfer_progress.h"

namespace zorbrowser_web {

namespace {

unsigned long long g_deadline = 0;  // tick count; 0 for none (the UI thread's)

class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle()
    {
        if (handle_)
            InternetCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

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

// One transfer, shared by the thread that runs it and the one that waits:
// a cancelled wait leaves it to its thread.
struct Transfer : TransferProgress {
    std::wstring url;
    unsigned long long deadline = 0;
    std::string body;
    bool ok = false;
};

// The body of a 200 answer, read until the deadline and no further than the
// bound, or until the waiting thread gives up; false for anything else.
bool fetch(Transfer& transfer)
{
    const std::wstring& url = transfer.url;
    std::string* body = &transfer.body;
    const unsigned long long deadline = transfer.deadline;
    InternetHandle session(InternetOpenW(L"Zorbrowser", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.get() || left_until(deadline) == 0)
        return false;
    limit_waits(session.get(), left_until(deadline));
    InternetHandle request(InternetOpenUrlW(session.get(), url.c_str(), nullptr, 0,
                                            INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES,
                                            0));
    if (!request.get())
        return false;
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK)
        return false;
    wchar_t type[128] = L"";
    DWORD typeSize = sizeof type;
    HttpQueryInfoW(request.get(), HTTP_QUERY_CONTENT_TYPE, type, &typeSize, nullptr);
    const size_t bound = _wcsnicmp(type, L"image/", 6) == 0 ? zorbrowser_image::kMaxFileBytes
                                                            : zorbrowser_source::kMaxPageBytes;
    char block[64 * 1024];
    while (true) {
        const DWORD left = left_until(deadline);
        if (left == 0 || transfer.cancelled)
            return false;
        limit_waits(request.get(), left);
        DWORD got = 0;
        if (!InternetReadFile(request.get(), block, sizeof block, &got))
            return false;
        if (got == 0)
            return true;
        if (body->size() + got > bound)
            return false;
        body->append(block, got);
        transfer.received = body->size();
    }
}

DWORD WINAPI transfer_thread(LPVOID parameter)
{
    const std::unique_ptr<std::shared_ptr<Transfer>> transfer(static_cast<std::shared_ptr<Transfer>*>(parameter));
    (*transfer)->ok = fetch(**transfer);
    return 0;
}

// The fetch on a thread of its own while this one waits (with the box of a
// slow transfer): the window is never held by the server.
bool fetch_off_thread(const std::wstring& url, std::string* body)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url;
    transfer->deadline = g_deadline ? g_deadline : GetTickCount64() + kPageFetchMs;
    auto* parameter = new std::shared_ptr<Transfer>(transfer);
    const HANDLE thread = CreateThread(nullptr, 0, transfer_thread, parameter, 0, nullptr);
    if (!thread) {
        delete parameter;
        return false;
    }
    const bool ended = waitForTransfer(thread, url, *transfer);
    CloseHandle(thread);
    if (!ended || !transfer->ok)
        return false;
    body->swap(transfer->body);
    return true;
}

} // namespace

FetchDeadline::FetchDeadline(unsigned ms) : previous_(g_deadline)
{
    const unsigned long long deadline = GetTickCount64() + ms;
    if (!g_deadline || deadline < g_deadline)
        g_deadline = deadline;
}

FetchDeadline::~FetchDeadline()
{
    g_deadline = previous_;
}

bool WebFileHandler::CanOpen(const wxString& location)
{
    // The scheme an address starts with: wx's own reading takes the last
    // one in it.
    const std::wstring scheme = zorbrowser_source::schemeOf(location.ToStdWstring());
    return scheme == L"http" || scheme == L"https";
}

wxFSFile* WebFileHandler::OpenFile(wxFileSystem&, const wxString& location)
{
    // The anchor is no part of the request.
    const wxString address = location.BeforeFirst(wxS('#'));
    std::string body;
    if (!fetch_off_thread(address.ToStdWstring(), &body))
        return nullptr;
    wxMemoryOutputStream bytes;
    bytes.Write(body.data(), body.size());
    wxString mime = GetMimeTypeFromExt(address);
    if (mime.empty())
        mime = wxS("text/html");
    return new wxFSFile(new wxMemoryInputStream(bytes), location, mime, GetAnchor(location), wxDateTime());
}

} // namespace zorbrowser_web
