// One http or https transfer, run on a thread of its own.
#include "web_transfer.h"

#include <wchar.h>

#include <algorithm>

#include "page_source.h"

namespace zorbrowser_web {

namespace {

// No single wait of WinINet may outlast what is left.
void limit_waits(HINTERNET handle, DWORD ms)
{
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionW(handle, option, &ms, sizeof ms);
}

bool is_redirect(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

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
    // Nobody reads what did not come, while the close may take long.
    if (!ok)
        std::string().swap(body);
    SetEvent(done_);
    request_.reset();
    internet_.reset();
}

// The body of a 200 answer, read until the deadline and no further than the
// bound, or until the waiting side gives up; false for anything else, and
// for an answer cut short.
bool Transfer::fetch()
{
    failure = Failure::NotOpened;
    if (!is_web_address(url))
        return false;
    internet_.reset(InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!internet_.get())
        return false;
    std::wstring at = url;
    for (int redirects = 0;; ++redirects) {
        const DWORD left = left_until(std::min(deadline, firstByteBy));
        if (left == 0 || cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        limit_waits(internet_.get(), left);
        request_.reset(InternetOpenUrlW(internet_.get(), at.c_str(), nullptr, 0,
                                        INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                            INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                                            INTERNET_FLAG_NO_AUTO_REDIRECT,
                                        0));
        if (cancelled) {
            failure = Failure::Stopped;
            return false;
        }
        DWORD size = sizeof status;
        if (!request_.get() ||
            !HttpQueryInfoW(request_.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
            return false;
        if (status == HTTP_STATUS_OK)
            break;
        failure = Failure::Status;
        if (!is_redirect(status) || redirects >= kMaxRedirects || !next_location(request_.get(), &at))
            return false;
        request_.reset();
    }
    answered = true;
    const HINTERNET request = request_.get();
    wchar_t type[128] = L"";
    DWORD typeSize = sizeof type;
    HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, type, &typeSize, nullptr);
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
        if (!InternetQueryDataAvailable(request, &available, 0, 0))
            return false;
        if (available == 0)
            break;
        DWORD got = 0;
        if (!InternetReadFile(request, block, std::min<DWORD>(available, sizeof block), &got) || got == 0)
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
    // WinINet ends a body cut short, and a head the server closed inside of,
    // as if they were whole: a body shorter than stated is cut, and so is an
    // answer with nothing in it that did not state so.
    if (hasLength ? body.size() != stated : body.empty())
        return false;
    failure = Failure::None;
    return true;
}

// The address a redirect names, made absolute; false for one that is not a
// web address.
bool Transfer::next_location(HINTERNET request, std::wstring* at)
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

} // namespace zorbrowser_web
