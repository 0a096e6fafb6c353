// The tests' stand-in HTTP server: a Winsock listener on 127.0.0.1 that
// serves registered files, Basic-protected paths, redirects, slow, silent and
// endless paths and an echo, and keeps the requests it received in memory.
#include "http_standin.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace tavtest {
namespace {

// One acceptor thread takes connections and gives each its own worker thread, which reads one
// request, records it, answers it according to the route registered for its path and closes the
// socket. Routes, protections and recorded requests are shared between the test's thread and the
// workers, and one mutex guards them. Routes may be added while the server runs. A single stop
// event ends the waits on delayed, silent and endless paths, so the destructor can join the
// threads. Socket timeouts bound the remaining blocking calls.
const size_t kMaxHeaderBytes = 64 * 1024;
const size_t kMaxBodyBytes = 8 * 1024 * 1024;
// Applies to each recv or send call separately, not to a whole request, so a client that keeps
// sending small pieces in time is not cut off by it.
const DWORD kSocketTimeoutMs = 5000;

bool sameName(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

// Encodes three bytes at a time as four 6-bit indexes into the alphabet. "a:b" is 0x613A62, which
// splits into 24, 19, 41, 34 and gives "YTpi". A last group of one or two bytes is padded with
// "=", so "M" gives "TQ==".
std::string base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes above 0x7F from being sign-extended and spilling
        // ones into the rest of the group.
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        size_t rest = bytes.size() - i;
        if (rest > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (rest > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += rest > 1 ? alphabet[(group >> 6) & 63] : '=';
        text += rest > 2 ? alphabet[group & 63] : '=';
    }
    return text;
}

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// send may take fewer bytes than offered, so the loop goes on from the count it returned. False
// means the connection failed or timed out, possibly after part of the bytes went out.
bool sendAll(SOCKET s, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        int chunk = static_cast<int>(std::min<size_t>(bytes.size() - sent, 64 * 1024));
        int n = send(s, bytes.data() + sent, chunk, 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads one request (head and Content-Length body); false when the client
// went away, sent too much or took too long.
bool readRequest(SOCKET s, HttpRequestSeen& request)
{
    std::string data;
    char chunk[8192];
    size_t headEnd;
    // Searches all the data again after each recv, so an end-of-head mark split between two reads
    // is still found. The size limit is tested before reading, so the data can pass it by up to
    // one chunk.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes)
            return false;
        int n = recv(s, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        data.append(chunk, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t space1 = requestLine.find(' ');
    // "GET /a?b HTTP/1.1" splits at its two spaces into method, target and version. The target
    // keeps its query; the route lookups cut it off.
    size_t space2 = requestLine.find(' ', space1 == std::string::npos ? 0 : space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos)
        return false;
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    request.version = requestLine.substr(space2 + 1);
    // With no line break the head is just the request line, and starting at its end skips the
    // header loop.
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(at, end - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        // For the last header, end is head.size(), so this steps past the end and stops the loop.
        at = end + 2;
    }
    size_t length = 0;
    if (request.hasHeader("Content-Length")) {
        length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
        if (length > kMaxBodyBytes)
            return false;
    }
    // The reads for the head may already have brought in part or all of the body.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        int n = recv(s, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        request.body.append(chunk, static_cast<size_t>(n));
    }
    // At least length bytes are present here, so this only cuts off what follows the body. Without
    // a Content-Length the body ends up empty.
    request.body.resize(length);
    return true;
}

std::string reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    default: return "Status";
    }
}

// Builds a complete reply whose Content-Length matches the body. Each line in extraHeaders must
// bring its own CRLF, because the next header is appended directly after it.
std::string response(int status, const std::string& body, const std::string& contentType,
                     const std::string& extraHeaders = {})
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Content-Type: " + contentType + "\r\n";
    text += extraHeaders;
    text += "Connection: close\r\n\r\n";
    return text + body;
}

} // namespace

// Gives the first header of that name, ignoring letter case. An absent header and an empty one
// both give an empty string; hasHeader tells them apart.
std::string HttpRequestSeen::header(const std::string& name) const
{
    for (const auto& h : headers)
        if (sameName(h.first, name))
            return h.second;
    return {};
}

bool HttpRequestSeen::hasHeader(const std::string& name) const
{
    for (const auto& h : headers)
        if (sameName(h.first, name))
            return true;
    return false;
}

struct HttpStandin::Impl {
    enum class Kind { file, redirect, slow, echo, raw, trickle, silent, endless };
    // The add functions fill this by position, so the order of the fields matters to them.
    struct Route {
        Kind kind = Kind::file;
        std::string body;
        std::string contentType;
        std::string location;
        int status = 200;
        // For slow, the wait between head and body; for trickle and endless, the wait before each
        // piece.
        unsigned delayMs = 0;
        size_t pieceBytes = 0;
        // endless: the Content-Length to announce; 0 announces none. Sending does not stop when
        // this many bytes have gone out.
        unsigned long long statedBytes = 0;
        std::string bodyToHttp10;  // raw: the answer to a request in HTTP/1.0
    };
    struct Protection {
        std::string prefix;
        std::string authorization;  // "Basic ..." expected
    };

    bool winsock = false;
    SOCKET listener = INVALID_SOCKET;
    unsigned short port = 0;
    HANDLE stopEvent = nullptr;
    std::atomic<bool> stopping{false};
    // Set when the accept loop finishes, whether by a stop, its lifetime or its connection limit;
    // running() then reports false.
    std::atomic<bool> ended{false};
    std::atomic<size_t> serving{0};
    std::thread acceptor;
    std::vector<std::thread> workers;  // touched by the acceptor until it is joined

    // Guards routes, protections and seen. It is held for lookups and copies, not while sending,
    // so a slow client does not block the others.
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::vector<Protection> protections;
    std::vector<HttpRequestSeen> seen;

    void acceptLoop();
    void serve(SOCKET s);
    bool holdsOn(SOCKET s, const HttpRequestSeen& request);
    bool clientGone(SOCKET s);
    std::string answer(const HttpRequestSeen& request);
    unsigned slowDelayMs(const HttpRequestSeen& request);
    size_t tricklePiece(const HttpRequestSeen& request);

    void addRoute(const std::string& path, const Route& route)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A second route for the same path replaces the first. Lookups drop the query, so a path
        // registered with a "?" would not be found.
        routes[path] = route;
    }
};

// The delay depends on the route alone, so a 401 for a protected slow path is delayed as well.
unsigned HttpStandin::Impl::slowDelayMs(const HttpRequestSeen& request)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = routes.find(request.target.substr(0, request.target.find('?')));
    return found != routes.end() && (found->second.kind == Kind::slow || found->second.kind == Kind::trickle)
               ? found->second.delayMs
               : 0;
}

size_t HttpStandin::Impl::tricklePiece(const HttpRequestSeen& request)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = routes.find(request.target.substr(0, request.target.find('?')));
    return found != routes.end() && found->second.kind == Kind::trickle ? found->second.pieceBytes : 0;
}

void HttpStandin::Impl::acceptLoop()
{
    ULONGLONG start = GetTickCount64();
    unsigned connections = 0;
    while (!stopping && GetTickCount64() - start < kLifetimeMs && connections < kMaxConnections) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener, &readable);
        // Waiting at most 50 ms at a time lets the loop notice stopping and its lifetime even when
        // no client connects.
        timeval wait{0, 50 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1)
            continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        ++connections;
        // Counted before the thread starts, so connectionsOpen() includes a connection whose
        // worker has not run yet.
        ++serving;
        workers.emplace_back([this, client] {
            serve(client);
            --serving;
        });
    }
    ended = true;
}

void HttpStandin::Impl::serve(SOCKET s)
{
    DWORD timeout = kSocketTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    HttpRequestSeen request;
    if (readRequest(s, request)) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded before any reply is sent, so a test that has its answer will find the
            // request in requests().
            seen.push_back(request);
        }
        if (holdsOn(s, request)) {
            shutdown(s, SD_SEND);
            closesocket(s);
            return;
        }
        std::string reply = answer(request);
        unsigned delayMs = slowDelayMs(request);
        const size_t piece = tricklePiece(request);
        // The head goes out whole, then the body in pieces with a wait before each: 10 bytes in
        // pieces of 4 go as 4, 4 and 2. The wait is on the stop event, so WAIT_TIMEOUT means the
        // delay passed and any other result ends the sending.
        if (piece > 0) {
            size_t at = reply.find("\r\n\r\n") + 4;
            bool sent = sendAll(s, reply.substr(0, at));
            while (sent && at < reply.size() && WaitForSingleObject(stopEvent, delayMs) == WAIT_TIMEOUT) {
                sent = sendAll(s, reply.substr(at, piece));
                at += piece;
            }
        } else if (delayMs == 0) {
            sendAll(s, reply);
        } else {
            // The head goes at once, the body only after the delay.
            size_t headEnd = reply.find("\r\n\r\n") + 4;
            if (sendAll(s, reply.substr(0, headEnd)) && WaitForSingleObject(stopEvent, delayMs) == WAIT_TIMEOUT)
                sendAll(s, reply.substr(headEnd));
        }
    }
    shutdown(s, SD_SEND);
    closesocket(s);
}

// True when the client closed its side (or the socket failed).
bool HttpStandin::Impl::clientGone(SOCKET s)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval now{0, 0};
    if (select(0, &readable, nullptr, nullptr, &now) != 1)
        return false;
    char byte;
    // MSG_PEEK leaves the byte in the socket. A readable socket that yields no byte has been
    // closed or has failed; one with unread data still counts as connected.
    return recv(s, &byte, 1, MSG_PEEK) <= 0;
}

// The silent and the endless paths: served here until the client goes or
// the stand-in stops; false for the others.
bool HttpStandin::Impl::holdsOn(SOCKET s, const HttpRequestSeen& request)
{
    Route route;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = routes.find(request.target.substr(0, request.target.find('?')));
        if (found == routes.end() || (found->second.kind != Kind::silent && found->second.kind != Kind::endless))
            return false;
        route = found->second;
    }
    // An endless body is framed in one of three ways: by the stated length, by nothing but the
    // closing of the connection for HTTP/1.0, or as chunks otherwise.
    const bool stated = route.statedBytes > 0;
    const bool plain = stated || request.version == "HTTP/1.0";
    const std::string framing = stated ? "Content-Length: " + std::to_string(route.statedBytes) + "\r\n"
                                : plain ? std::string()
                                        : std::string("Transfer-Encoding: chunked\r\n");
    if (route.kind == Kind::endless &&
        !sendAll(s, "HTTP/1.1 200 OK\r\n" + framing + "Content-Type: " + route.contentType +
                        "\r\nConnection: close\r\n\r\n"))
        return true;
    char size[16];
    // A chunk starts with its size in hexadecimal: 16 bytes are announced as "10".
    snprintf(size, sizeof size, "%lx\r\n", static_cast<unsigned long>(route.pieceBytes));
    const std::string piece(route.pieceBytes, 'x');
    const std::string chunk = plain ? piece : size + piece + "\r\n";
    // A silent path sends nothing; it only looks every 50 ms whether the client has gone.
    const unsigned wait = route.kind == Kind::endless ? route.delayMs : 50;
    while (!clientGone(s) && WaitForSingleObject(stopEvent, wait) == WAIT_TIMEOUT)
        if (route.kind == Kind::endless && !sendAll(s, chunk))
            break;
    return true;
}

std::string HttpStandin::Impl::answer(const HttpRequestSeen& request)
{
    std::string path = request.target.substr(0, request.target.find('?'));
    Route route;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Checked before the route lookup, so an unknown path under a protected prefix gives 401,
        // not 404. The prefix is compared as plain text: "/private" also covers "/privateer".
        // Where several prefixes match, the header must equal the expected value of each.
        for (const auto& p : protections)
            if (path.compare(0, p.prefix.size(), p.prefix) == 0 && request.header("Authorization") != p.authorization)
                return response(401, "authorisation required", "text/plain",
                                "WWW-Authenticate: Basic realm=\"standin\"\r\n");
        auto found = routes.find(path);
        if (found == routes.end())
            return response(404, "not found", "text/plain");
        route = found->second;
    }
    switch (route.kind) {
    case Kind::redirect:
        return response(route.status, {}, "text/plain", "Location: " + route.location + "\r\n");
    case Kind::echo:
        return response(200, request.body, request.header("Content-Type"));
    case Kind::raw:
        // A raw body is the entire reply, status line and headers included, and is sent unchanged.
        return request.version == "HTTP/1.0" && !route.bodyToHttp10.empty() ? route.bodyToHttp10 : route.body;
    case Kind::trickle:
    case Kind::slow:
    case Kind::file:
    case Kind::silent:
    case Kind::endless:
        // Slow and trickle paths get the same reply as a file; serve() does the timing.
        break;
    }
    return response(200, route.body, route.contentType);
}

// On any failure the listener stays INVALID_SOCKET and no thread starts, so callers must check
// running() before using the port.
HttpStandin::HttpStandin() : impl_(new Impl)
{
    WSADATA data;
    impl_->winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    // Manual reset: once set it stays set and releases every waiting worker, not just one.
    impl_->stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!impl_->winsock || !impl_->stopEvent)
        return;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    int size = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        closesocket(s);
        return;
    }
    impl_->listener = s;
    impl_->port = ntohs(address.sin_port);
    // Started last, because the loop uses the listener as soon as it runs.
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

// The acceptor is joined first, as it may still be adding to workers. The listener, the event and
// Winsock are released only after all threads have ended, since they use them. A worker blocked in
// recv or send can hold this up until its socket timeout.
HttpStandin::~HttpStandin()
{
    impl_->stopping = true;
    if (impl_->stopEvent)
        SetEvent(impl_->stopEvent);
    if (impl_->acceptor.joinable())
        impl_->acceptor.join();
    for (auto& worker : impl_->workers)
        worker.join();
    if (impl_->listener != INVALID_SOCKET)
        closesocket(impl_->listener);

    if (impl_->stopEvent)
        CloseHandle(impl_->stopEvent);
    if (impl_->winsock)
        WSACleanup();
}

bool HttpStandin::running() const
{
    return impl_->listener != INVALID_SOCKET && !impl_->ended;
}

unsigned short HttpStandin::port() const
{
    return impl_->port;
}

std::string HttpStandin::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void HttpStandin::addFile(const std::string& path, const std::string& bytes, const std::string& contentType)
{
    impl_->addRoute(path, {Impl::Kind::file, bytes, contentType, {}, 200, 0});
}

// Stores the exact Authorization value a client must send, so answer() needs only a string
// comparison.
void HttpStandin::requireBasic(const std::string& prefix, const std::string& user, const std::string& password)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->protections.push_back({prefix, "Basic " + base64(user + ":" + password)});
}

void HttpStandin::addRedirect(const std::string& path, const std::string& location, int status)
{
    impl_->addRoute(path, {Impl::Kind::redirect, {}, "text/plain", location, status, 0});
}

void HttpStandin::addRaw(const std::string& path, const std::string& response)
{
    impl_->addRoute(path, {Impl::Kind::raw, response, {}, {}, 200, 0});
}

void HttpStandin::addRaw(const std::string& path, const std::string& response, const std::string& responseToHttp10)
{
    impl_->addRoute(path, {Impl::Kind::raw, response, {}, {}, 200, 0, 0, 0, responseToHttp10});
}

void HttpStandin::addTrickle(const std::string& path, const std::string& bytes, size_t pieceBytes, unsigned pieceMs)
{
    // A piece size of 0 becomes 1, because tricklePiece() returning 0 means the path is not a
    // trickle.
    impl_->addRoute(path, {Impl::Kind::trickle, bytes, "application/octet-stream", {}, 200, pieceMs,
                           pieceBytes > 0 ? pieceBytes : 1});
}

void HttpStandin::addSlow(const std::string& path, unsigned delayMs, const std::string& bytes)
{
    impl_->addRoute(path, {Impl::Kind::slow, bytes, "application/octet-stream", {}, 200, delayMs});
}

void HttpStandin::addSilent(const std::string& path)
{
    impl_->addRoute(path, {Impl::Kind::silent, {}, {}, {}, 200, 0});
}

void HttpStandin::addEndless(const std::string& path, size_t pieceBytes, unsigned pieceMs,
                             unsigned long long statedBytes)
{
    // At least one byte per piece: a chunk of size 0 would mark the end of a chunked body.
    impl_->addRoute(path, {Impl::Kind::endless, {}, "text/html", {}, 200, pieceMs, pieceBytes > 0 ? pieceBytes : 1,
                           statedBytes});
}

void HttpStandin::addEcho(const std::string& path)
{
    impl_->addRoute(path, {Impl::Kind::echo, {}, {}, {}, 200, 0});
}

size_t HttpStandin::connectionsOpen() const
{
    // Falls only after the worker has closed its socket, so a client may see the end of its
    // connection slightly before the count drops.
    return impl_->serving;
}

std::vector<HttpRequestSeen> HttpStandin::requests() const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Returns a copy made under the lock, so the caller can go through it while workers add more
    // requests.
    return impl_->seen;
}

} // namespace tavtest
