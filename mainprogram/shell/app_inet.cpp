/*
 * Fetches web addresses through WinINet and tests at start-up whether the installation's server
 * answers. An inet_sessiontype is opened first, a request is opened on it, and both are closed
 * again, the request before the session. inet_download and app_check_connection each run this
 * sequence on a record of their own. The connection test and the dialler go through replaceable
 * function pointers.
 */
#include "app_inet.h"

#include <cstring>
#include <vector>

#include "app_dialogs.h"
#include "app_settings.h"
#include "app_update.h"
#include "app_util.h"
#include "language/qlg_texts.h"

namespace app_inet_detail {

inet_connected_fn g_connected = nullptr;
inet_autodial_fn g_autodial = nullptr;

const char kAgent[] = "Arvela TAV Design";
const int kChunk = 1000;
const int kMaxReads = 1000;

BOOL system_autodial()
{
    return InternetAutodial(INTERNET_AUTODIAL_FORCE_ONLINE, nullptr);
}

bool is_https(const char* address)
{
    return _strnicmp(address, "https://", 8) == 0;
}

// The text is overwritten before its memory goes back, so no copy of the
// credentials outlives the request.
void wipe(std::string& text)
{
    if (!text.empty())
        SecureZeroMemory(&text[0], text.size());
    text.clear();
}

} // namespace app_inet_detail

void inet_set_connection_seams(inet_connected_fn connected, inet_autodial_fn autodial)
{
    app_inet_detail::g_connected = connected;
    app_inet_detail::g_autodial = autodial;
}

BOOL inet_connected_state(DWORD* flags)
{
    *flags = 0;
    if (app_inet_detail::g_connected)
        return app_inet_detail::g_connected(flags);
    return InternetGetConnectedState(flags, 0);
}

int inet_session_open(inet_sessiontype* rec, const char* agent)
{
    namespace d = app_inet_detail;
    // An open session is kept as it is, with its agent and flags.
    if (rec->session)
        return 0;
    snprintf(rec->agent, sizeof rec->agent, "%s", agent ? agent : d::kAgent);
    rec->connected = inet_connected_state(&rec->connflags);
    // Only a modem line is dialled. With no connection and no modem flag the session is opened all
    // the same, as InternetOpenA contacts no server; the failure shows later, at the address.
    if (!rec->connected && (rec->connflags & INTERNET_CONNECTION_MODEM)) {
        const BOOL dialled = d::g_autodial ? d::g_autodial() : d::system_autodial();
        if (!dialled)
            return -4;
    }
    rec->session = InternetOpenA(rec->agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return rec->session ? 0 : -3;
}

void inet_session_release(inet_sessiontype* rec, bool hangUp)
{
    // Works also on a zeroed record or after a failed opening; the cleared handle lets the record
    // be opened again.
    if (rec->session)
        InternetCloseHandle(rec->session);
    rec->session = nullptr;
    if (hangUp && (rec->connflags & INTERNET_CONNECTION_MODEM))
        InternetAutodialHangup(0);
}

int inet_open_url(inet_sessiontype* rec, const char* address, const char* user, const char* password,
                  HINTERNET* out)
{
    namespace d = app_inet_detail;
    *out = nullptr;
    if (!rec->session || !address)
        return -1;
    // Holds at most 300 characters after canonicalising; a longer address ends with -8.
    char url[301];
    DWORD length = sizeof url;
    if (!InternetCanonicalizeUrlA(address, url, &length, 0))
        return -8;
    std::string header;
    // Tested on the canonical address. With a plain http address the user name is left out and the
    // request goes without credentials.
    if (user && user[0] && d::is_https(url)) {
        std::string credentials = std::string(user) + ":" + (password ? password : "");
        header = "Authorization: Basic " + upd_base64(credentials) + "\r\n";
        d::wipe(credentials);
    }
    const DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_IDN_PROXY;
    HINTERNET request = InternetOpenUrlA(rec->session, url, header.empty() ? nullptr : header.c_str(),
                                         header.empty() ? 0 : static_cast<DWORD>(header.size()), flags, 0);
    // Wiped before the result is looked at, so that the failure path clears the header too.
    d::wipe(header);
    if (!request)
        return -1;
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
        InternetCloseHandle(request);
        return -1;
    }
    // Only with this status does the caller get the request, and must then close it. A 401 gives
    // -7, a 404 gives -9.
    if (status == 200) {
        *out = request;
        return 0;
    }
    InternetCloseHandle(request);
    return status == 401 ? -7 : -9;
}

int inet_download(HWND owner, const char* address, std::string* out)
{
    namespace d = app_inet_detail;
    out->clear();
    inet_sessiontype rec = {};
    if (inet_session_open(&rec, d::kAgent) != 0) {
        inet_session_release(&rec, false);
        app_msgbox(owner, 1951, "* Cannot open internet connection *");
        return -1;
    }
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    DWORD timeout = 60000;
    InternetSetOptionA(rec.session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    HINTERNET request = nullptr;
    // This failure shows no message; only the result tells the caller.
    if (inet_open_url(&rec, address, nullptr, nullptr, &request) != 0) {
        inet_session_release(&rec, false);
        SetCursor(old);
        return -1;
    }
    // The body must end (a read of 0 bytes) within the cap: a longer one is
    // refused rather than cut.
    bool ended = false;
    bool failed = false;
    char chunk[d::kChunk];
    // Only reads that bring data are counted. A body of 999000 bytes in full chunks ends at the
    // next, empty read; one of 1000000 uses up all 1000 reads before its end is seen, so ended
    // stays false and it is refused.
    for (int reads = 0; reads < d::kMaxReads && !ended && !failed;) {
        DWORD got = 0;
        if (!InternetReadFile(request, chunk, sizeof chunk, &got))
            failed = true;
        else if (got == 0)
            ended = true;
        else {
            out->append(chunk, got);
            ++reads;
        }
    }
    // A connection lost mid-body also ends in a read of 0 bytes: the stated
    // length tells it from the body's end.
    DWORD length = 0;
    DWORD size = sizeof length;
    // With 5000 bytes stated and 3200 received the download counts as not ended. A reply without a
    // stated length fails the query and is accepted as it is.
    if (ended && HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) &&
        out->size() != length)
        ended = false;
    InternetCloseHandle(request);
    inet_session_release(&rec, false);
    if (!ended) {
        out->clear();
        SetCursor(old);
        app_msgbox(owner, 1952, "* Cannot read web file *");
        return -1;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

std::string inet_home_address()
{
    const std::string path = upd_url_path();
    // An empty path stays empty instead of becoming "/", as app_check_connection takes empty for
    // no server.
    return path.empty() ? std::string() : path + "/";
}

int app_check_connection(HWND owner)
{
    // The maker's server is the one the installation names: without it
    // there is nothing to test, and nothing to go offline from.
    const std::string home = inet_home_address();
    if (home.empty())
        return IDNO;
    wchar_t wait[200];
    qlg_copy_wsz_def(wait, 4114, sizeof wait, "Checking Internet connection to Arvela. Please wait...");
    app_progress_open(owner, wait);
    inet_sessiontype rec = {};
    HINTERNET request = nullptr;
    // The address is tried only after the session is open. A status other than 200 counts as not
    // working, even though a server did answer.
    const bool works = inet_session_open(&rec, app_inet_detail::kAgent) == 0 &&
                       inet_open_url(&rec, home.c_str(), nullptr, nullptr, &request) == 0;
    int answer = IDNO;
    if (!works) {
        // The wait message goes before the question is asked; the close further down then finds
        // nothing to do.
        app_progress_close();
        answer = app_msgbox_kind(owner, 4086,
                                 "Cannot connect to Arvela web site.\r\nDo you want to go to offline mode?",
                                 MB_YESNO | MB_ICONQUESTION);
    }
    if (request)
        InternetCloseHandle(request);
    inet_session_release(&rec, false);
    app_progress_close();
    return answer;
}
