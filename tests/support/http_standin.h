// A small HTTP server for tests that stands in for the maker's web service:
// it listens on 127.0.0.1 only, on a free port the system picks, and runs in
// the test process until the object goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavtest {

// One request as the stand-in received it. Kept in memory only.
struct HttpRequestSeen {
    std::string method;
    std::string target;  // path and query as sent
    std::string version;  // "HTTP/1.1", "HTTP/1.0", as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Value of the first header with that name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class HttpStandin {
public:
    // Starts listening; check running(). It stops by itself after
    // kLifetimeMs or kMaxConnections, whichever comes first.
    HttpStandin();
    ~HttpStandin();  // stops the listener and waits for every connection
    HttpStandin(const HttpStandin&) = delete;
    HttpStandin& operator=(const HttpStandin&) = delete;

    // Enough for a test that opens and closes a download dialog fifty times
    // on a slow machine: two minutes and 500 connections were not, and the
    // listener stopped in the middle of it.
    static const unsigned kLifetimeMs = 600000;
    static const unsigned kMaxConnections = 5000;

    bool running() const;
    unsigned short port() const;
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;

    // GET path answers 200 with bytes.
    void addFile(const std::string& path, const std::string& bytes,
                 const std::string& contentType = "application/octet-stream");
    // Paths that start with prefix answer 401 (with a Basic challenge) unless
    // the request carries exactly these Basic credentials.
    void requireBasic(const std::string& prefix, const std::string& user, const std::string& password);
    // path answers status (301, 302, ...) with this Location.
    void addRedirect(const std::string& path, const std::string& location, int status = 302);
    // path answers 200 at once, but its bytes come only after delayMs (cut
    // short when the stand-in stops).
    void addSlow(const std::string& path, unsigned delayMs, const std::string& bytes);
    // path answers 200 with the request's body and its Content-Type.
    void addEcho(const std::string& path);
    // path answers with exactly these bytes, status line and head included
    // (for answers a client must refuse: a body shorter than its
    // Content-Length, no Content-Length).
    void addRaw(const std::string& path, const std::string& response);
    // The same, with responseToHttp10 for a request in HTTP/1.0 (as a server
    // frames a body by the version it is asked in).
    void addRaw(const std::string& path, const std::string& response, const std::string& responseToHttp10);
    // path answers 200 with the head at once and the body in pieces of
    // pieceBytes, one every pieceMs (cut short when the client goes or the
    // stand-in stops).
    void addTrickle(const std::string& path, const std::string& bytes, size_t pieceBytes, unsigned pieceMs);
    // path reads the request and answers nothing, not even a head, until
    // the client goes or the stand-in stops.
    void addSilent(const std::string& path);
    // path answers 200 at once with a chunked body that never ends: a chunk
    // of pieceBytes every pieceMs until the client goes or the stand-in stops.
    // To a request in HTTP/1.0 the body is plain, ended only by the
    // connection. With statedBytes, the body is plain instead, under a
    // Content-Length of that many bytes.
    void addEndless(const std::string& path, size_t pieceBytes, unsigned pieceMs, unsigned long long statedBytes = 0);
    // Any other path answers 404.

    // Connections being served now: each ends once its answer is sent, or,
    // on a silent or endless path, once the client goes.
    size_t connectionsOpen() const;

    // Every complete request received so far, in order.
    std::vector<HttpRequestSeen> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavtest
