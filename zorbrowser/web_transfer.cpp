// One http or https transfer, run on a thread of its own.
#include "web_transfer.h"

#include <shlwapi.h>
#include <wchar.h>

#include <algorithm>

#include "page_source.h"

namespace zorbrowser_web {

namespace {

// No single wait of WinHTTP may outlast what is left.
void limit_waits(HINTERNET request, DWORD ms)
{
    const int most = static_cast<int>(ms);
    WinHttpSetTimeouts(request, most, most, most, most);
}

// The user's proxy: the system's setting where WinHTTP reads it itself
// (Windows 8.1 on), else the fixed proxy of the user's Internet settings.
HINTERNET open_session(const std::wstring& agent)
{
    if (HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0))
        return session;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings = {};
    HINTERNET session = nullptr;
    if (WinHttpGetIEProxyConfigForCurrentUser(&settings) && settings.lpszProxy)
        session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, settings.lpszProxy,
                              settings.lpszProxyBypass ? settings.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0);
    for (LPWSTR text : {settings.lpszAutoConfigUrl, settings.lpszProxy, settings.lpszProxyBypass})
        if (text)
            GlobalFree(text);
    return session ? session
                   : WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0);
}

// Where a web address leads: its host, port and path with its query (the
// anchor is no part of a request).
struct Target {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;
    bool secure = false;
};

bool target_of(const std::wstring& url, Target* target)
{
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) || parts.dwHostNameLength == 0)
        return false;
    target->host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target->port = parts.nPort;
    target->path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    target->path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    target->path = target->path.substr(0, target->path.find(L'#'));
    target->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return true;
}

// A header of the answer as text; false when it has none.
bool header(HINTERNET request, DWORD query, wchar_t* text, DWORD bytes)
{
    return WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text, &bytes, WINHTTP_NO_HEADER_INDEX);
}

bool is_redirect(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// True for an answer that names a transfer coding (chunked), whatever its
// length. Requests ask in HTTP/1.0, which a server must not answer so, and
// such a body's end cannot be checked: WinHTTP ends a chunked body cut before
// its last chunk as if it were whole and shows no chunk to its caller.
bool has_transfer_coding(HINTERNET request)
{
    DWORD bytes = 0;
    return !WinHttpQueryHeaders(request, WINHTTP_QUERY_TRANSFER_ENCODING, WINHTTP_HEADER_NAME_BY_INDEX,
                                WINHTTP_NO_OUTPUT_BUFFER, &bytes, WINHTTP_NO_HEADER_INDEX) &&
           GetLastError() != ERROR_WINHTTP_HEADER_NOT_FOUND;
}

// The length an answer states for its body; false when it states none.
bool stated_length(HINTERNET request, unsigned long long* length)
{
    wchar_t text[64] = L"";
    if (!header(request, WINHTTP_QUERY_CONTENT_LENGTH, text, sizeof text) || !text[0] ||
        text[wcsspn(text, L"0123456789")])
        return false;
    // One too large for the number is larger than anything read.
    *length = wcstoull(text, nullptr, 10);
    return true;
}

// What a transfer's thread is given: its share of the transfer, and the
// library held until the thread ends (a transfer given up may outlive every
// window and session of the library).
struct ThreadStart {
    std::shared_ptr<Transfer> transfer;
    HMODULE library;
};

const int g_in_this_module = 0;

} // namespace

bool is_web_address(const std::wstring& url)
{
    const std::wstring scheme = zorbrowser_source::schemeOf(url);
    return scheme == L"http" || scheme == L"https";
}

DWORD left_until(unsigned long long deadline)
{
    const unsigned long long now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(std::min<unsigned long long>(deadline - now, 0x7FFFFFFF));
}

Transfer::Transfer() : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Transfer::~Transfer()
{
    if (done_)
        CloseHandle(done_);
}

bool Transfer::start(const std::shared_ptr<Transfer>& transfer)
{
    HMODULE library = nullptr;
    if (!transfer->done() || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                                 reinterpret_cast<LPCWSTR>(&g_in_this_module), &library))
        return false;
    auto* parameter = new ThreadStart{transfer, library};
    const HANDLE handle = CreateThread(nullptr, 0, thread, parameter, 0, nullptr);
    if (!handle) {
        delete parameter;
        FreeLibrary(library);
        return false;
    }
    CloseHandle(handle);
    return true;
}

DWORD WINAPI Transfer::thread(LPVOID parameter)
{
    HMODULE library = nullptr;
    {
        const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
        library = start->library;
        start->transfer->run();
    }
    FreeLibraryAndExitThread(library, 0);
}

void Transfer::run()
{
    // Nothing thrown (memory the body cannot have) leaves the thread.
    try {
        ok = fetch();
    } catch (...) {
        ok = false;
        failure = Failure::TooLarge;
    }
    // Nobody reads what did not come: its memory goes at once.
    if (!ok)
        std::string().swap(body);
    SetEvent(done_);
    request_.reset();
    connection_.reset();
    session_.reset();
}

// The body of a 200 answer, read until the deadline and no further than the
// bound, or until the waiting side gives up; false for anything else, and
// for an answer cut short.
bool Transfer::fetch()
{
    failure = Failure::NotOpened;
    if (!is_web_address(url))
        return false;
    session_.reset(open_session(agent));
    if (!session_.get())
        return false;
    std::wstring at = url;
    for (int redirects = 0;; ++redirects) {
        if (left_until(std::min(deadline, firstByteBy)) == 0 || cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        const bool asked = ask(at);
        const DWORD error = asked ? ERROR_SUCCESS : GetLastError();
        if (cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        // An answer that is no HTTP answer (nothing at all, or no status
        // line) is one without a status.
        if (error == ERROR_WINHTTP_INVALID_SERVER_RESPONSE)
            failure = Failure::Status;
        DWORD size = sizeof status;
        if (!asked || !WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
            return false;
        if (status == HTTP_STATUS_OK)
            break;
        failure = Failure::Status;
        if (!is_redirect(status) || redirects >= kMaxRedirects || !next_location(request_.get(), &at))
            return false;
    }
    answered = true;
    const HINTERNET request = request_.get();
    failure = Failure::Cut;
    if (has_transfer_coding(request))
        return false;
    wchar_t type[128] = L"";
    header(request, WINHTTP_QUERY_CONTENT_TYPE, type, sizeof type);
    const size_t most = _wcsnicmp(type, L"image/", 6) == 0 ? imageBound : bound;
    // A body stated larger than may come is not read at all.
    unsigned long long stated = 0;
    const bool hasLength = stated_length(request, &stated);
    if (hasLength)
        statedBytes = static_cast<long long>(std::min<unsigned long long>(stated, 0x7FFFFFFFFFFFFFFFull));
    failure = Failure::TooLarge;
    if (hasLength && stated > most)
        return false;
    char block[64 * 1024];
    while (true) {
        const DWORD left = left_until(deadline);
        if (left == 0 || cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        limit_waits(request, left);
        // Only what has come: a read of a whole block waits for all of it.
        DWORD available = 0;
        failure = Failure::Cut;
        if (!WinHttpQueryDataAvailable(request, &available))
            return false;
        if (available == 0)
            break;
        DWORD got = 0;
        if (!WinHttpReadData(request, block, std::min<DWORD>(available, sizeof block), &got) || got == 0)
            return false;
        if (cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        if (body.size() + got > most) {
            failure = Failure::TooLarge;
            return false;
        }
        body.append(block, got);
        received = body.size();
    }
    // WinHTTP ends a body cut short, and a head the server closed inside of,
    // as if they were whole: a body shorter than stated is cut, and so is an
    // answer with nothing in it that did not state so.
    if (hasLength ? body.size() != stated : body.empty())
        return false;
    failure = Failure::None;
    return true;
}

// Asks for the address in a request of its own, without cookies, a cache
// or redirects followed; true when its answer's head has come by its time.
bool Transfer::ask(const std::wstring& at)
{
    request_.reset();
    Target target;
    if (!target_of(at, &target))
        return false;
    connection_.reset(WinHttpConnect(session_.get(), target.host.c_str(), target.port, 0));
    if (!connection_.get())
        return false;
    // HTTP/1.0: the body comes under its Content-Length, whose shortfall is
    // found, or ends with the connection, the server's mark of a whole body.
    request_.reset(WinHttpOpenRequest(connection_.get(), L"GET", target.path.c_str(), L"HTTP/1.0", WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      WINHTTP_FLAG_REFRESH | (target.secure ? WINHTTP_FLAG_SECURE : 0)));
    if (!request_.get())
        return false;
    DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request_.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
    const DWORD left = left_until(std::min(deadline, firstByteBy));
    if (left == 0)
        return false;
    limit_waits(request_.get(), left);
    return WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
           WinHttpReceiveResponse(request_.get(), nullptr);
}

// The address a redirect names, made absolute; false for one that is not a
// web address.
bool Transfer::next_location(HINTERNET request, std::wstring* at)
{
    wchar_t location[2048] = L"";
    if (!header(request, WINHTTP_QUERY_LOCATION, location, sizeof location))
        return false;
    wchar_t next[2048 + 64] = L"";
    DWORD length = sizeof next / sizeof next[0];
    if (UrlCombineW(at->c_str(), location, next, &length, 0) != S_OK || !is_web_address(next))
        return false;
    *at = next;
    return true;
}

} // namespace zorbrowser_web
