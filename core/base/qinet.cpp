// The HTTP client CQinet and the WinINet handle owner CQinetHandle.
#include "base/qinet.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Downloads URLs and sends GET and POST requests through WinINet, reporting results as Qinet
// codes. All of it hangs on one root handle, which connect opens; the loading and request
// functions call connect themselves, while httpOpenFile expects it to be open. A complete URL goes
// through httpOpenFile, which follows redirects itself when credentials are given; httpGet and
// httpPost go through httpOpenRequest. Both ways read the body block by block into a CQiBuf and
// compare its size with the announced length. Credentials are checked against the target before
// they are sent.
const DWORD kUrlFlags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_TRANSFER_BINARY;
// With at most 1,000 bytes a block this bounds a body to 1,000,000,000 bytes, which still fits a
// long, and ends the reading of an endless answer.
const long kMaxBlocks = 1000000;
// The first request is not counted, so a chain makes at most six requests.
const int kMaxRedirects = 5;
// Time-outs of the root handle that the requests open when none is open yet.
const long kDefaultConnectMs = 20000;
const long kDefaultTransferMs = 30000;

bool isTimeOutOption(unsigned long option)
{
    return option == INTERNET_OPTION_CONNECT_TIMEOUT || option == INTERNET_OPTION_SEND_TIMEOUT ||
           option == INTERNET_OPTION_RECEIVE_TIMEOUT || option == INTERNET_OPTION_DATA_SEND_TIMEOUT ||
           option == INTERNET_OPTION_DATA_RECEIVE_TIMEOUT;
}

// Overwrites text that held credentials before its memory is released.
void wipe(std::string& text)
{
    // SecureZeroMemory is used because the compiler may drop a plain memset on memory that is not
    // read again. It must run before clear, which sets the size to 0.
    if (!text.empty())
        SecureZeroMemory(&text[0], text.size());
    text.clear();
}

// Whether a body read to its end is as long as its answer said: a
// connection lost mid-body ends the reading just as the body's end does.
bool wholeBody(const CQinetHandle& request, long got)
{
    // An answer without a Content-Length, such as a chunked one, makes the query fail and the body
    // is accepted as it is. With 1000 announced and 900 received the result is false.
    unsigned long length = 0;
    return CQinet::httpQueryNmbInfo(request, HTTP_QUERY_CONTENT_LENGTH, length) != Qinet::ok ||
           static_cast<unsigned long>(got) == length;
}

void wipe(CQiBuf& buffer)
{
    if (buffer.buf())
        SecureZeroMemory(buffer.buf(), static_cast<size_t>(buffer.dataLen()));
    buffer.reset();
}

// A host that is this machine by its written form alone, without asking a
// name service: "localhost", 127.x.x.x or the IPv6 loopback.
bool isLoopbackHost(const char* host)
{
    if (!host)
        return false;
    // Lower-cased by hand for A to Z, so the comparison does not depend on the locale.
    std::string name(host);
    for (auto& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name == "localhost" || name == "::1" || name == "[::1]")
        return true;
    int parts[4] = {-1, -1, -1, -1};
    int index = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '.') {
            // A dot needs a digit before it, so "127..1" is refused, and a fourth dot is refused
            // too. The return comes before parts could be read at index 4.
            if (parts[index] < 0 || ++index > 3)
                return false;
        } else if (c >= '0' && c <= '9') {
            // -1 marks a part without digits yet; "127" builds up as 1, 12, 127. Checking the 255
            // limit after every digit also keeps a long row of digits from overflowing.
            parts[index] = (parts[index] < 0 ? 0 : parts[index] * 10) + (c - '0');
            if (parts[index] > 255)
                return false;
        } else {
            return false;
        }
    }
    // Requires exactly four parts, the last with a digit, so the short form "127.1" does not count
    // as loopback.
    return index == 3 && parts[3] >= 0 && parts[0] == 127;
}

// Scheme, host and port of a URL as WinINet itself reads them.
struct UrlTarget {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    INTERNET_PORT port = 0;
};

// WinINet copies the host into target.host, and a host that does not fit makes the call fail.
// Without a port in the URL, the scheme's default is filled in, so an https URL with and without
// ":443" gives the same port.
bool crackUrl(const char* url, UrlTarget& target)
{
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = target.host;
    parts.dwHostNameLength = sizeof target.host;
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return false;
    target.scheme = parts.nScheme;
    target.port = parts.nPort;
    return true;
}

// Credentials may go only where nobody else can read them on the way.
bool credentialsStayPrivate(const UrlTarget& target)
{
    return target.scheme == INTERNET_SCHEME_HTTPS ||
           (target.scheme == INTERNET_SCHEME_HTTP && isLoopbackHost(target.host));
}

// Other 3xx answers, such as 304, are not followed and end as badStatus in acceptStatus.
bool isRedirect(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

long statusCode(HINTERNET handle, DWORD& status)
{
    status = 0;
    DWORD size = sizeof status;
    return HttpQueryInfoW(handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)
               ? Qinet::ok
               : Qinet::failed;
}

// Opens a URL and reads the status of its answer; null, with nothing left
// open, when either fails.
HINTERNET openUrl(HINTERNET root, const char* url, const std::string& headers, DWORD flags, DWORD& status)
{
    // Without headers the pointer is null and the length 0.
    HINTERNET opened = InternetOpenUrlA(root, url, headers.empty() ? nullptr : headers.c_str(),
                                        static_cast<DWORD>(headers.size()), flags, 0);
    if (opened && statusCode(opened, status) != Qinet::ok) {
        InternetCloseHandle(opened);
        opened = nullptr;
    }
    return opened;
}

// Keeps an opened URL in file when the server answered 200; closes it otherwise.
long acceptStatus(HINTERNET opened, DWORD status, CQinetHandle& file)
{
    // On 200 the ownership passes to file, which must be empty at this point: assigning through
    // handle() does not close an earlier handle.
    if (status == HTTP_STATUS_OK) {
        file.handle() = opened;
        return Qinet::ok;
    }
    InternetCloseHandle(opened);
    return status == HTTP_STATUS_DENIED ? Qinet::unauthorized : Qinet::badStatus;
}

// The "Authorization: Basic ..." header of user and password.
long basicAuthorization(const char* user, const char* password, std::string& header)
{
    // A null password counts as an empty one, giving "user:".
    std::string pair = std::string(user) + ":" + (password ? password : "");
    CQiBuf plain;
    CQiBuf encoded;
    long result = plain.append(reinterpret_cast<const unsigned char*>(pair.data()), static_cast<long>(pair.size()));
    if (result == Qinet::ok)
        result = plain.toBase64(encoded);
    if (result == Qinet::ok) {
        header = "Authorization: Basic ";
        header += encoded.sz();
        // The prefix takes 21 characters, which leaves 278, and Base64 comes in groups of four, so
        // at most 276. User, colon and password may therefore have 207 bytes together; 208 would
        // give 301 characters.
        if (header.size() > 299) {
            wipe(header);
            result = Qinet::outOfRange;
        }
    }
    // Runs after success and failure alike, so no return may be put before it. The finished header
    // remains, and the caller has to wipe it.
    wipe(pair);
    wipe(plain);
    wipe(encoded);
    return result;
}

// Where a redirect answer points, resolved against the URL that was asked.
bool redirectTarget(HINTERNET opened, const std::string& base, std::string& next)
{
    char location[INTERNET_MAX_URL_LENGTH] = {};
    DWORD size = sizeof location;
    if (!HttpQueryInfoA(opened, HTTP_QUERY_LOCATION, location, &size, nullptr))
        return false;
    char combined[300] = {};
    DWORD length = sizeof combined;
    // Location may be relative, hence the combining with the asked URL. A result above 299
    // characters counts as no target, and httpOpenFile then reports the redirect status as
    // badStatus.
    if (!InternetCombineUrlA(base.c_str(), location, combined, &length, 0) || length > 299)
        return false;
    next = combined;
    return true;
}

// Follows a redirect with credentials only to the same host and port, and
// never from https down to plain http on another than a loopback host.
bool mayFollowWithCredentials(const std::string& from, const std::string& to)
{
    UrlTarget a;
    UrlTarget b;
    // The schemes are not compared directly, but the ports are: going from http to https on the
    // default ports is 80 against 443 and is refused, even on the same host.
    return crackUrl(from.c_str(), a) && crackUrl(to.c_str(), b) && credentialsStayPrivate(b) &&
           lstrcmpiA(a.host, b.host) == 0 && a.port == b.port;
}

bool wideUrlToAnsi(const wchar_t* url, char (&ansi)[300])
{
    // The length -1 includes the terminator in the conversion, so at most 299 bytes of URL fit; a
    // longer one fails instead of being cut.
    if (!url || !WideCharToMultiByte(CP_ACP, 0, url, -1, ansi, sizeof ansi, nullptr, nullptr))
        return false;
    for (char& c : ansi)
        if (c == '\\')
            c = '/';
    return true;
}

} // namespace

CQinetHandle::CQinetHandle() : handle_(nullptr) {}

// Each copy's destructor closes the value it holds. The copy that gives up the handle must
// therefore set handle() to null; calling close on it would end the handle for the other one too.
CQinetHandle::CQinetHandle(const CQinetHandle& other) : handle_(other.handle_) {}

CQinetHandle& CQinetHandle::operator=(const CQinetHandle& other)
{
    // Equal values are left alone, since closing here would also close the handle about to be
    // taken. This covers self-assignment.
    if (handle_ != other.handle_) {
        close();
        handle_ = other.handle_;
    }
    return *this;
}

CQinetHandle::~CQinetHandle()
{
    close();
}

void CQinetHandle::close()
{
    if (handle_)
        InternetCloseHandle(handle_);
    handle_ = nullptr;
}

CQinet::CQinet() : agentName_{}, root_(nullptr) {}

CQinet::CQinet(const wchar_t* agentName) : CQinet()
{
    setAppName(agentName);
}

CQinet::CQinet(const CQinet& other) : CQinet(other.agentName_) {}

CQinet& CQinet::operator=(const CQinet& other)
{
    // The root handle was opened under the old agent name, so it is closed; the next connect opens
    // one with the new name.
    if (this != &other) {
        disConnect();
        setAppName(other.agentName_);
    }
    return *this;
}

CQinet::~CQinet()
{
    disConnect();
}

void CQinet::setAppName(const wchar_t* agentName)
{
    // wcsncat appends behind the existing text, so the name must be emptied first. It adds its own
    // terminator after at most 99 characters, which fills the array of 100. A root handle that is
    // already open keeps its earlier name.
    agentName_[0] = 0;
    if (agentName)
        std::wcsncat(agentName_, agentName, 99);
}

long CQinet::connect(long connectTimeout_ms, long transferTimeout_ms)
{
    // With an open root handle the given time-outs are not applied; setTimeOut_ms changes them
    // later.
    if (root_)
        return Qinet::ok;
    setTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT, connectTimeout_ms);
    DWORD state = 0;
    // Dials only when Windows reports no connection and a modem is set up. Without a modem it goes
    // on, and a missing network shows up at the first request.
    if (!InternetGetConnectedState(&state, 0) && (state & INTERNET_CONNECTION_MODEM) &&
        !InternetAutodial(INTERNET_AUTODIAL_FORCE_ONLINE, nullptr))
        return Qinet::dialFailed;
    root_ = InternetOpenW(agentName_, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!root_)
        return Qinet::openFailed;
    setTransferTimeOuts_ms(transferTimeout_ms);
    return Qinet::ok;
}

void CQinet::disConnect()
{
    if (root_)
        InternetCloseHandle(root_);
    root_ = nullptr;
}

void CQinet::setTimeOut_ms(unsigned long option, long ms)
{
    if (!isTimeOutOption(option))
        return;
    DWORD value = static_cast<DWORD>(ms);
    // The null handle makes the setting apply to the whole process, so it also affects other
    // CQinet objects.
    InternetSetOptionW(nullptr, option, &value, sizeof value);
}

long CQinet::getTimeOut_ms(unsigned long option)
{
    if (!isTimeOutOption(option))
        return 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!InternetQueryOptionW(nullptr, option, &value, &size))
        return 0;
    return static_cast<long>(value);
}

void CQinet::setTransferTimeOuts_ms(long ms)
{
    setTimeOut_ms(INTERNET_OPTION_SEND_TIMEOUT, ms);
    setTimeOut_ms(INTERNET_OPTION_RECEIVE_TIMEOUT, ms);
    setTimeOut_ms(INTERNET_OPTION_DATA_SEND_TIMEOUT, ms);
    setTimeOut_ms(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, ms);
}

bool CQinet::credentialsMayGoTo(const char* url)
{
    UrlTarget target;
    return url && crackUrl(url, target) && credentialsStayPrivate(target);
}

bool CQinet::sameOrigin(const char* a, const char* b)
{
    UrlTarget first;
    UrlTarget second;
    // Here the scheme must match as well, so http and https on the same host and port are
    // different origins.
    return a && b && crackUrl(a, first) && crackUrl(b, second) && first.scheme == second.scheme &&
           lstrcmpiA(first.host, second.host) == 0 && first.port == second.port;
}

long CQinet::httpOpenFile(const char* url, const char* user, const char* password, CQinetHandle& file)
{
    // Closed before the checks, so that file holds no handle after a failure.
    file.close();
    if (!root_)
        return Qinet::notConnected;
    char canonical[300] = {};
    DWORD length = sizeof canonical;
    if (!url || !InternetCanonicalizeUrlA(url, canonical, &length, 0) || length > 299)
        return Qinet::badUrl;

    DWORD status = 0;
    // Without a user there is nothing to protect, and WinINet follows redirects itself; status
    // then belongs to the last answer.
    if (!user || !*user) {
        HINTERNET opened = openUrl(static_cast<HINTERNET>(root_), canonical, {}, kUrlFlags, status);
        if (!opened)
            return Qinet::failed;
        return acceptStatus(opened, status, file);
    }

    UrlTarget target;
    // The check reads the canonical text, the same one that is opened, so that check and request
    // agree on the host.
    if (!crackUrl(canonical, target))
        return Qinet::badUrl;
    if (!credentialsStayPrivate(target))
        return Qinet::credentialsInClear;
    std::string header;
    long result = basicAuthorization(user, password, header);
    if (result != Qinet::ok)
        return result;

    // Redirects are followed here, not by WinINet, so that the credentials
    // never go to a host they were not meant for.
    std::string current = canonical;
    // Stays the result when the sixth answer is again a redirect that could be followed.
    result = Qinet::badStatus;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        // The credentials header goes out with every hop, which is why each new target has to pass
        // the check below first.
        HINTERNET opened = openUrl(static_cast<HINTERNET>(root_), current.c_str(), header,
                                   kUrlFlags | INTERNET_FLAG_NO_AUTO_REDIRECT, status);
        if (!opened) {
            result = Qinet::failed;
            break;
        }
        std::string next;
        // A redirect without a usable target ends here as well, and acceptStatus closes it with
        // badStatus.
        if (!isRedirect(status) || !redirectTarget(opened, current, next)) {
            result = acceptStatus(opened, status, file);
            break;
        }
        // opened is a raw handle without an owner, so it must be closed before the next hop or the
        // refusal.
        InternetCloseHandle(opened);
        if (!mayFollowWithCredentials(current, next)) {
            result = Qinet::redirectRefused;
            break;
        }
        current = next;
    }
    // The loop is left by break, not return, so that the header is wiped on every way out of it.
    wipe(header);
    return result;
}

long CQinet::httpLoadFile(const char* url, const char* user, const char* password, CQiBuf& out)
{
    out.reset();
    // Does nothing when the root handle is open, so time-outs from the caller's own connect remain
    // in force.
    long result = connect(kDefaultConnectMs, kDefaultTransferMs);
    if (result != Qinet::ok)
        return result;
    CQinetHandle file;
    result = httpOpenFile(url, user, password, file);
    if (result != Qinet::ok)
        return result;
    for (long block = 0; block < kMaxBlocks; ++block) {
        result = httpReadNextDataBlock(file, out);
        if (result == Qinet::endOfData) {
            // A body of the wrong length is dropped. After a read error the blocks received so far
            // stay in out, but running out of memory empties it.
            if (wholeBody(file, out.dataLen()))
                return Qinet::ok;
            out.reset();
            return Qinet::failed;
        }
        if (result != Qinet::ok)
            return result;
    }
    return Qinet::failed;
}

long CQinet::httpLoadFile(const char* url, CQiBuf& out)
{
    return httpLoadFile(url, nullptr, nullptr, out);
}

long CQinet::httpLoadFile(const wchar_t* url, CQiBuf& out)
{
    return httpLoadFile(url, nullptr, nullptr, out);
}

long CQinet::httpLoadFile(const wchar_t* url, const char* user, const char* password, CQiBuf& out)
{
    char ansi[300];
    if (!wideUrlToAnsi(url, ansi)) {
        // The narrow overload, which would empty out, is not reached on this path.
        out.reset();
        return Qinet::badUrl;
    }
    return httpLoadFile(ansi, user, password, out);
}

long CQinet::httpLoadFileTo(const char* url, const char* user, const char* password, const wchar_t* path)
{
    if (!path || !*path)
        return Qinet::noFileName;
    CQiBuf data;
    long result = httpLoadFile(url, user, password, data);
    // The file is touched only after the whole body is in memory, so a failed download leaves an
    // existing file as it was. An empty body gives ok without writing a file.
    return result != Qinet::ok ? result : data.writeToFile(path);
}

long CQinet::httpLoadFileTo(const char* url, const wchar_t* path)
{
    return httpLoadFileTo(url, nullptr, nullptr, path);
}

long CQinet::httpLoadFileTo(const wchar_t* url, const wchar_t* path)
{
    return httpLoadFileTo(url, nullptr, nullptr, path);
}

long CQinet::httpLoadFileTo(const wchar_t* url, const char* user, const char* password, const wchar_t* path)
{
    if (!path || !*path)
        return Qinet::noFileName;
    char ansi[300];
    if (!wideUrlToAnsi(url, ansi))
        return Qinet::badUrl;
    return httpLoadFileTo(ansi, user, password, path);
}

long CQinet::httpOpenRequest(const char* server, int port, const char* user, const char* password,
                             const char* object, const char* verb, CQinetHandle& connection,
                             CQinetHandle& request, bool secure)
{
    // The request is closed before the connection it was opened on.
    request.close();
    connection.close();
    bool withUser = user && *user;
    // Tested before connect, so a refused call opens nothing. A null server with a user and
    // without secure also ends here.
    if (withUser && !secure && !isLoopbackHost(server))
        return Qinet::credentialsInClear;
    long result = connect(kDefaultConnectMs, kDefaultTransferMs);
    if (result != Qinet::ok)
        return result;
    // The range is checked before the cast to a 16-bit port, where 65536 would become 0. Port 0
    // passes and lets WinINet take its default port.
    if (!server || port < 0 || port > 65535)
        return Qinet::connectFailed;
    connection.handle() = InternetConnectA(static_cast<HINTERNET>(root_), server, static_cast<INTERNET_PORT>(port),
                                           withUser ? user : nullptr, withUser ? password : nullptr,
                                           INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection.isConnected())
        return Qinet::connectFailed;
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (secure)
        flags |= INTERNET_FLAG_SECURE;
    request.handle() = HttpOpenRequestA(static_cast<HINTERNET>(connection.handle()), verb, object, nullptr,
                                        nullptr, nullptr, flags, 0);
    if (!request.isConnected()) {
        // The caller gets either both handles or none.
        connection.close();
        return Qinet::requestOpenFailed;
    }
    return Qinet::ok;
}

long CQinet::httpGet(const char* server, int port, const char* user, const char* password, const char* object,
                     CQiBuf& out, bool secure)
{
    out.reset();
    // Declared before the request so that it is destroyed after it: locals go in reverse order,
    // and the request must close first.
    CQinetHandle connection;
    CQinetHandle request;
    long result = httpOpenRequest(server, port, user, password, object, "GET", connection, request, secure);
    if (result != Qinet::ok)
        return result;
    if (!HttpSendRequestA(static_cast<HINTERNET>(request.handle()), nullptr, 0, nullptr, 0))
        return Qinet::sendFailed;
    return httpReadRequestReturnData(request, out);
}

long CQinet::httpPost(const char* server, int port, const char* user, const char* password, const char* object,
                      const char* contentType, const CQiBuf& body, CQiBuf& out, bool secure)
{
    // out must not be the same buffer as body, which would be emptied here before it is sent.
    out.reset();
    std::string header = std::string("Content-type: ") + (contentType ? contentType : "");
    // "Content-type: " takes 14 characters, so the type itself may have up to 385. Checked before
    // a connection is opened.
    if (header.size() > 399)
        return Qinet::outOfRange;
    CQinetHandle connection;
    CQinetHandle request;
    long result = httpOpenRequest(server, port, user, password, object, "POST", connection, request, secure);
    if (result != Qinet::ok)
        return result;
    void* data = body.dataLen() > 0 ? body.buf() : nullptr;
    if (!HttpSendRequestA(static_cast<HINTERNET>(request.handle()), header.c_str(), static_cast<DWORD>(header.size()),
                          data, static_cast<DWORD>(body.dataLen())))
        return Qinet::sendFailed;
    return httpReadRequestReturnData(request, out);
}

long CQinet::httpReadRequestReturnData(const CQinetHandle& request, CQiBuf& out)
{
    out.reset();
    for (long block = 0; block < kMaxBlocks; ++block) {
        long result = httpReadNextDataBlock(request, out);
        if (result == Qinet::endOfData) {
            if (wholeBody(request, out.dataLen()))
                return Qinet::ok;
            out.reset();
            return Qinet::replyFailed;
        }
        // Every failure becomes replyFailed here, including lack of memory, unlike in
        // httpLoadFile, which passes the code on.
        if (result != Qinet::ok)
            return Qinet::replyFailed;
    }
    return Qinet::replyFailed;
}

long CQinet::httpReadNextDataBlock(const CQinetHandle& handle, CQiBuf& out)
{
    if (!handle.isConnected())
        return Qinet::failed;
    unsigned char block[1000];
    DWORD read = 0;
    if (!InternetReadFile(static_cast<HINTERNET>(handle), block, sizeof block, &read))
        return Qinet::failed;
    // A successful read of 0 bytes is how WinINet marks the end. Appending does not empty out
    // first, so callers collect the body by repeating the call.
    if (read == 0)
        return Qinet::endOfData;
    return out.append(block, static_cast<long>(read)) == Qinet::ok ? Qinet::ok : Qinet::noMemory;
}

long CQinet::httpQueryNmbInfo(const CQinetHandle& handle, unsigned long infoLevel, unsigned long& value)
{
    value = 0;
    DWORD number = 0;
    DWORD size = sizeof number;
    // The flag asks for the header as a number, so a missing header and one that is not numeric
    // both give failed.
    if (!handle.isConnected() ||
        !HttpQueryInfoW(static_cast<HINTERNET>(handle), infoLevel | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr))
        return Qinet::failed;
    value = number;
    return Qinet::ok;
}

long CQinet::httpQueryHeader(const CQinetHandle& handle, CQiBuf& out)
{
    out.reset();
    CQiBuf raw;
    if (raw.preAlloc(4000) != Qinet::ok)
        return Qinet::noMemory;
    DWORD size = 4000;
    if (!handle.isConnected() ||
        !HttpQueryInfoA(static_cast<HINTERNET>(handle), HTTP_QUERY_RAW_HEADERS, raw.buf(), &size, nullptr) ||
        size > 4000)
        return Qinet::failed;
    long start = 0;
    int items = 0;
    // The raw headers are lines separated by zero bytes. The loop runs to i == size so that a last
    // line without a zero behind it is taken too. For "A", 0, "B", 0 the size is 4: i = 1 yields
    // "A", i = 3 yields "B", and i = 4 finds nothing new.
    for (long i = 0; i <= static_cast<long>(size) && items < 9999; ++i) {
        if (i < static_cast<long>(size) && raw.buf()[i] != 0)
            continue;
        if (i > start) {
            // The line break goes in front of each line but the first, so the text does not end
            // with one.
            if (items > 0)
                out.appendSz("\r\n");
            out.append(raw.buf() + start, i - start);
            ++items;
        }
        start = i + 1;
    }
    return Qinet::ok;
}

long CQinet::httpGetResultContentType(const CQinetHandle& handle, CQiBuf& out)
{
    out.reset();
    if (!handle.isConnected())
        return Qinet::noRequest;
    char type[200] = {};
    DWORD size = sizeof type;
    // On success size is the length without the terminator, so it can be appended as it stands; a
    // header that does not fit into the 200 bytes fails.
    if (!HttpQueryInfoA(static_cast<HINTERNET>(handle), HTTP_QUERY_CONTENT_TYPE, type, &size, nullptr) ||
        size > 199)
        return Qinet::contentTypeFailed;
    out.append(reinterpret_cast<const unsigned char*>(type), static_cast<long>(size));
    return Qinet::ok;
}
