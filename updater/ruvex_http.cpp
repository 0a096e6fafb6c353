// HTTP requests with Basic authorisation and downloads into memory.
#include "ruvex_conn.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gwmem.h"
#include "ruvex_base64.h"
#include "ruvex_cmdline.h"
#include "ruvex_state.h"
#include "ruvex_window.h"

namespace ruvex_http_detail {

// Fetches a web address through WinINet into one heap block while the main window stays
// responsive. ruvex_http_download calls ruvex_http_request, which normalises the address and calls
// ruvex_http_open, a second time when the server answered 401 and the user has then entered a
// login. An open request handle travels back through out and belongs to the caller, who closes it
// with ruvex_http_close; a failing open closes its own handle and leaves out null. The progress
// bar and the cancel flag are reached through the shared ruvex_state.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text.size() >= n && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), static_cast<int>(n),
                                              prefix, static_cast<int>(n)) == CSTR_EQUAL;
}

// The host part of an http address, lower-cased, without port or user.
std::string hostOf(const std::string& url)
{
    const size_t start = url.find("://");
    if (start == std::string::npos)
        return {};
    std::string rest = url.substr(start + 3);
    // The path is cut off before the user part is sought, so an @ in the path cannot pass for the
    // end of a user name: host/a@localhost gives host.
    rest = rest.substr(0, rest.find_first_of("/\\?#"));
    const size_t at = rest.rfind('@');
    if (at != std::string::npos)
        rest = rest.substr(at + 1);
    // An IPv6 host contains colons itself, so the bracketed form is cut at the bracket and not at
    // the first colon: [::1]:8080 gives ::1.
    if (!rest.empty() && rest[0] == '[')
        rest = rest.substr(1, rest.find(']') - 1);
    else
        rest = rest.substr(0, rest.find(':'));
    for (char& c : rest)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return rest;
}

// A dotted address of four decimal parts in 127.0.0.0/8.
bool loopbackIpv4(const std::string& host)
{
    int parts = 0;
    size_t at = 0;
    while (at <= host.size()) {
        const size_t dot = std::min(host.find('.', at), host.size());
        const std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

DWORD queryNumber(HINTERNET request, DWORD what, bool* ok)
{
    DWORD value = 0, size = sizeof value, index = 0;
    *ok = HttpQueryInfoA(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, &index) != FALSE;
    return value;
}

// One waiting message of the main window, handed to the dialog manager: the
// Cancel button and repainting stay alive during a download.
void serveOneMessage()
{
    HWND main = ruvex_state()->mainwnd;
    MSG msg;
    if (!main || !PeekMessageA(&msg, main, 0, 0, PM_REMOVE))
        return;
    if (!IsDialogMessageA(main, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void setBar(int value)
{
    if (ruvex_state()->mainwnd)
        ruvex_set_progress(ruvex_state()->mainwnd, value);
}

} // namespace ruvex_http_detail

int ruvex_auth_allowed(const char* url)
{
    namespace d = ruvex_http_detail;
    const std::string u(url ? url : "");
    if (d::startsWithNoCase(u, "https://"))
        return 1;
    if (!d::startsWithNoCase(u, "http://"))
        return 0;
    const std::string host = d::hostOf(u);
    return host == "localhost" || host == "::1" || d::loopbackIpv4(host) ? 1 : 0;
}

void ruvex_http_close(void* request)
{
    if (request)
        InternetCloseHandle(request);
}

int ruvex_http_open(ruvex_conn* conn, const char* url, void** out)
{
    namespace d = ruvex_http_detail;
    *out = nullptr;
    std::string header;
    // Where credentials are not allowed the request still goes out, only without the header, so a
    // server that asks for no login can answer it.
    if (conn->user[0] && ruvex_auth_allowed(url)) {
        std::string pair = std::string(conn->user) + ":" + conn->password;
        header = "Authorization: Basic " + ruvex_base64(pair.data(), pair.size());
        // The clear pair is wiped before the string gives its memory back; the colon makes it at
        // least one character long, so pair[0] exists.
        SecureZeroMemory(&pair[0], pair.size());
    }
    HINTERNET request = InternetOpenUrlA(conn->session, url, header.empty() ? nullptr : header.c_str(),
                                         header.empty() ? 0 : static_cast<DWORD>(header.size()),
                                         INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                             INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD,
                                         0);
    // Base64 can be turned back into the password, so the header is wiped too, ahead of the checks
    // so that the failure paths are covered.
    if (!header.empty())
        SecureZeroMemory(&header[0], header.size());
    if (!request) {
        ruvex_conn_error(conn, RUVEX_ERR_OPEN, "url missing??", 1);
        return RUVEX_ERR_OPEN;
    }
    bool ok = false;
    const DWORD status = d::queryNumber(request, HTTP_QUERY_STATUS_CODE, &ok);
    if (!ok) {
        InternetCloseHandle(request);
        ruvex_conn_error(conn, RUVEX_ERR_STATUS, "query statuscode failed", 1);
        return RUVEX_ERR_STATUS;
    }
    if (status == HTTP_STATUS_OK) {
        *out = request;
        return 0;
    }
    InternetCloseHandle(request);
    // A 401 is returned without recording an error, because ruvex_http_request may still answer it
    // with a login.
    if (status == HTTP_STATUS_DENIED)
        return HTTP_STATUS_DENIED;
    ruvex_conn_error(conn, RUVEX_ERR_STATUS, std::to_string(status).c_str(), 1);
    return RUVEX_ERR_STATUS;
}

int ruvex_http_request(ruvex_conn* conn, const char* url, void** out)
{
    *out = nullptr;
    // The server is addressed with slashes whatever separator the folder
    // address and the file name were joined with.
    std::string slashed(url);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    char canonical[300];
    DWORD size = sizeof canonical;
    if (!InternetCanonicalizeUrlA(slashed.c_str(), canonical, &size, 0)) {
        ruvex_conn_error(conn, RUVEX_ERR_CANONICAL, nullptr, 1);
        return RUVEX_ERR_CANONICAL;
    }
    int result = ruvex_http_open(conn, canonical, out);
    if (result == 0)
        return 0;
    if (result != HTTP_STATUS_DENIED) {
        ruvex_conn_error(conn, RUVEX_ERR_OPEN, nullptr, 0);
        return RUVEX_ERR_OPEN;
    }
    // Credentials never travel in the clear to another host.
    if (!ruvex_auth_allowed(canonical)) {
        ruvex_conn_error(conn, RUVEX_ERR_AUTH, "https needed for authorisation", 1);
        return RUVEX_ERR_AUTH;
    }
    if (conn->user[0]) {
        ruvex_conn_error(conn, RUVEX_ERR_AUTH, "no username", 1);
        return RUVEX_ERR_AUTH;
    }
    ruvex_cmdline& cmd = ruvex_state()->cmd;
    // The entered texts are copied into the connection because ruvex_http_open takes them from
    // there; later requests on the same connection send them as well.
    if (ruvex_auth_dialog(ruvex_state()->mainwnd, cmd.user, cmd.password) == 0) {
        lstrcpynA(conn->user, cmd.user, RUVEX_CONN_TEXT_SIZE);
        lstrcpynA(conn->password, cmd.password, RUVEX_CONN_TEXT_SIZE);
        if (ruvex_http_open(conn, canonical, out) == 0)
            return 0;
    }
    ruvex_conn_error(conn, RUVEX_ERR_AUTH, nullptr, 1);
    return RUVEX_ERR_AUTH;
}

uint32_t ruvex_chunk_size(uint32_t length)
{
    if (length >= 1024)
        return 1024;
    // Small bodies are read in about six steps so that the bar moves: 600 bytes give chunks of
    // 100. Below six bytes the quotient is 0, and 1 keeps the read loop advancing.
    return length / 6 > 0 ? length / 6 : 1;
}

int ruvex_progress_value(uint32_t running, uint32_t total)
{
    if (total == 0)
        return 0;
    const uint32_t hundredth = total / 100;
    // For a total below 100 the hundredth is 0 and cannot be divided by, so the value is computed
    // directly: 20 of 50 gives 400.
    if (hundredth == 0)
        return running >= total ? 1000 : static_cast<int>(static_cast<uint64_t>(running) * 1000 / total);
    // Steps of ten on a scale to 1000: 1234 of 5000 is 24 whole hundredths of 50, so 240. The
    // rounded-down hundredth can overshoot, as 250 of 250 gives 1250, hence the limit.
    const uint64_t value = static_cast<uint64_t>(running / hundredth) * 10;
    return value > 1000 ? 1000 : static_cast<int>(value);
}

char* ruvex_http_download(ruvex_conn* conn, const char* url, uint32_t total, int flags, uint32_t* count,
                          uint32_t* running)
{
    namespace d = ruvex_http_detail;
    *count = 0;
    void* handle = nullptr;
    if (ruvex_http_request(conn, url, &handle) != 0)
        return nullptr;
    HINTERNET request = handle;
    bool ok = false;
    const DWORD length = d::queryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &ok);
    // The ceiling keeps length + 10 within int32_t for gwGmalloc.
    if (!ok || length == 0 || length > 0x7fffffffu - 10) {
        if (!ok)
            ruvex_conn_error(conn, RUVEX_ERR_LENGTH, "query content length failed", 0);
        InternetCloseHandle(request);
        return nullptr;
    }
    char* block = static_cast<char*>(gwGmalloc(static_cast<int32_t>(length + 10), 0));
    if (!block) {
        ruvex_conn_error(conn, RUVEX_ERR_MEMORY, nullptr, 1);
        InternetCloseHandle(request);
        return nullptr;
    }
    const uint32_t chunk = ruvex_chunk_size(length);
    if (flags & RUVEX_BAR_BEFORE)
        d::setBar(0);
    // Shared exit for failures after the allocation: it releases both the handle and the block, so
    // nothing may use them afterwards. *running keeps the bytes already added.
    auto fail = [&](int code, const char* text) -> char* {
        ruvex_conn_error(conn, code, text, 1);
        InternetCloseHandle(request);
        gwGfree(block);
        return nullptr;
    };
    // Once all bytes are in, want is 0, no read is made and got stays 0, which ends the loop after
    // one more look at messages and the cancel flag.
    for (;;) {
        const uint32_t missing = length - *count;
        const DWORD want = chunk < missing ? chunk : missing;
        DWORD got = 0;
        if (want > 0 && !InternetReadFile(request, block + *count, want, &got))
            return fail(RUVEX_ERR_READ, nullptr);
        *count += got;
        *running += got;
        const int value = ruvex_progress_value(*running, total);
        d::serveOneMessage();
        if (ruvex_state()->cancel)
            return fail(RUVEX_ERR_CANCEL, nullptr);
        d::setBar(value);
        if (got == 0)
            break;
    }
    // A body shorter than announced is a failed transfer, not a file.
    if (*count != length)
        return fail(RUVEX_ERR_READ, "short read");
    InternetCloseHandle(request);
    if (flags & RUVEX_BAR_AFTER)
        d::setBar(0);
    // The block passes to the caller; *count equals the announced length here.
    return block;
}
