// The HTTP client against the tests' stand-in server on 127.0.0.1: downloads
// to memory and disk, Basic credentials and where they may go, status codes,
// time-outs, requests and reply headers.
#include "base/qinet.h"

#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <string>

#include "http_standin.h"
#include "tav_test_support.h"

namespace {

// Drives CQinet against a local server that records what it receives, so a test can judge both the
// client's result code and what was really sent. Each fixture test gets its own server and client;
// the URL checks are static calls and need neither. The httpLoad calls open the root handle
// themselves, whereas httpOpenFile needs connect to have been called. Time-outs belong to the
// whole process, so tests that shorten them set the usual values again at their end.
std::string bytesOf(const CQiBuf& b)
{
    return std::string(reinterpret_cast<const char*>(b.buf()), static_cast<size_t>(b.dataLen()));
}

// Widens byte by byte, which is right for the ASCII URLs used here but would not decode UTF-8.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string megabyte()
{
    std::string bytes(1 << 20, '\0');
    unsigned state = 12345;
    for (auto& c : bytes) {
        // The fixed start value gives the same bytes on every run, and the unsigned product wraps
        // around by rule. The byte is taken from the high bits because the low bits of such a
        // generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

bool runningUnderWine()
{
    // Wine's ntdll exports this function and the one in Windows does not, so finding it is enough;
    // it is never called.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Gives each test a running server and an unconnected client. The server is declared first, so it
// is built before the client and destroyed after it.
class QinetTest : public ::testing::Test {
protected:
    // The time-outs are process-wide: a test that shortens them puts back
    // those a download uses when it connects by itself.
    void restoreDefaultTimeOuts()
    {
        net.setTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT, 20000);
        net.setTransferTimeOuts_ms(30000);
    }

    // A fatal failure here makes the framework skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.running()); }

    std::string url(const std::string& path) const { return server.url(path); }
    // The same server under a name that is not written as a loopback host:
    // a request that wrongly went out would still only reach the stand-in.
    std::string disguisedUrl(const std::string& path) const
    {
        return "http://127.1:" + std::to_string(server.port()) + path;
    }

    tavtest::HttpStandin server;
    CQinet net{L"TavTest agent"};
};

TEST(QinetUrlChecks, OnlyHttpsOrLoopbackMayCarryCredentials)
{
    const struct {
        const char* url;
        bool may;
    } cases[] = {
        {"https://example.com/doc/x.qmd", true},
        {"https://127.0.0.1.example.com/x", true},
        {"http://127.0.0.1:8080/doc/x.qmd", true},
        {"http://127.4.5.6/x", true},
        {"http://[::1]:8080/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST:81/x", true},
        {"http://example.com/doc/x.qmd", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://localhost.example.com/x", false},
        {"ftp://127.0.0.1/x", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQinet::credentialsMayGoTo(c.url), c.may) << c.url;
    EXPECT_FALSE(CQinet::credentialsMayGoTo(nullptr));
}

TEST(QinetUrlChecks, OriginsAreSchemeHostAndPort)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"https://svc.test/doc", "https://SVC.TEST:443/other?x=1", true},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"http://svc.test/doc", "https://svc.test/doc", false},
        {"https://svc.test/doc", "https://svc.test:8443/doc", false},
        {"https://svc.test/doc", "https://svc.test.evil.test/doc", false},
        {"https://svc.test/doc", "https://svc.test@evil.test/doc", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/a", false},
        {"https://svc.test/doc", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQinet::sameOrigin(c.a, c.b), c.same) << c.a << " " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(CQinet::sameOrigin(c.b, c.a), c.same) << c.b << " " << c.a;
    }
    EXPECT_FALSE(CQinet::sameOrigin(nullptr, "https://svc.test/"));
}

} // namespace

TEST_F(QinetTest, DownloadsOneMegabyteToMemoryAndDisk)
{
    const std::string bytes = megabyte();
    server.addFile("/files/big.bin", bytes);
    tavtest::TempDir dir;

    CQiBuf out;
    EXPECT_EQ(net.hInternet(), nullptr);
    ASSERT_EQ(net.httpLoadFile(url("/files/big.bin").c_str(), out), 0);
    EXPECT_NE(net.hInternet(), nullptr) << "a download connects first";
    // Comparing inside EXPECT_TRUE keeps a failure from printing two megabytes.
    EXPECT_TRUE(bytesOf(out) == bytes) << "memory copy differs, " << out.dataLen() << " bytes";
    EXPECT_EQ(out.buf()[out.dataLen()], 0);

    std::wstring path = dir.file(L"big.bin");
    ASSERT_EQ(net.httpLoadFileTo(wide(url("/files/big.bin")).c_str(), path.c_str()), 0);
    EXPECT_TRUE(tavtest::readFileBytes(path) == bytes) << "file copy differs";
    EXPECT_EQ(GetFileAttributesW((path + L"_tmp").c_str()), INVALID_FILE_ATTRIBUTES);

    auto seen = server.requests();
    // One request for each download shows that the second was not answered from a cache.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].header("User-Agent"), "TavTest agent");
    EXPECT_FALSE(seen[0].hasHeader("Authorization"));
}

TEST_F(QinetTest, WideUrlsTurnBackslashesIntoSlashes)
{
    server.addFile("/files/a.txt", "A");
    CQiBuf out;
    // The server knows the file only under forward slashes, so a successful download proves the
    // conversion.
    std::wstring address = wide(url("")) + L"\\files\\a.txt";
    EXPECT_EQ(net.httpLoadFile(address.c_str(), out), 0);
    EXPECT_STREQ(out.sz(), "A");
    EXPECT_EQ(net.httpLoadFile(std::wstring(400, L'a').c_str(), out), -8) << "too long a URL is not cut short";
    // The cast selects the wide overload; a bare nullptr would fit the narrow one just as well.
    EXPECT_EQ(net.httpLoadFile(static_cast<const wchar_t*>(nullptr), out), -8);
}

TEST_F(QinetTest, StatusCodesBecomeResults)
{
    server.addFile("/files/a.txt", "A");
    server.requireBasic("/secure/", "tav", "s3cret");
    CQinetHandle file;
    // Unlike httpLoadFile, this call does not connect by itself.
    EXPECT_EQ(net.httpOpenFile(url("/files/a.txt").c_str(), nullptr, nullptr, file), -10) << "no root handle yet";
    ASSERT_EQ(net.connect(20000, 30000), 0);

    // A missing file gives -9 and one that asks for credentials gives -7; both leave the handle
    // unconnected.
    EXPECT_EQ(net.httpOpenFile(url("/missing.txt").c_str(), nullptr, nullptr, file), -9);
    EXPECT_FALSE(file.isConnected());
    EXPECT_EQ(net.httpOpenFile(url("/secure/a.txt").c_str(), nullptr, nullptr, file), -7);
    EXPECT_FALSE(file.isConnected());
    EXPECT_EQ(net.httpOpenFile(url("/files/a.txt").c_str(), nullptr, nullptr, file), 0);
    EXPECT_TRUE(file.isConnected());
    EXPECT_EQ(net.httpOpenFile(url("/missing.txt").c_str(), nullptr, nullptr, file), -9);
    EXPECT_FALSE(file.isConnected()) << "the earlier handle is closed first";

    CQiBuf out;
    // A failed download empties the buffer, so older contents cannot be taken for the answer. This
    // differs from readFromFile, which keeps them when the file is missing.
    out.appendSz("stale");
    EXPECT_EQ(net.httpLoadFile(url("/missing.txt").c_str(), out), -9);
    EXPECT_EQ(out.dataLen(), 0);
    EXPECT_EQ(net.httpLoadFile((url("/") + std::string(300, 'a')).c_str(), out), -8) << "too long";
    EXPECT_EQ(net.httpLoadFile(static_cast<const char*>(nullptr), out), -8);
}

TEST_F(QinetTest, BasicCredentialsOpenProtectedFiles)
{
    server.addFile("/secure/model.qmd", "model bytes");
    server.requireBasic("/secure/", "tav", "s3cret");
    CQiBuf out;
    EXPECT_EQ(net.httpLoadFile(url("/secure/model.qmd").c_str(), out), -7);
    EXPECT_EQ(net.httpLoadFile(url("/secure/model.qmd").c_str(), "tav", "wrong", out), -7);
    EXPECT_EQ(net.httpLoadFile(url("/secure/model.qmd").c_str(), "tav", "s3cret", out), 0);
    EXPECT_STREQ(out.sz(), "model bytes");

    auto seen = server.requests();
    // Three calls make three requests: the credentials go out with the first request of a call,
    // without waiting for the server to ask for them. The header holds the Base64 form of name,
    // colon and password.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].hasHeader("Authorization"));
    EXPECT_EQ(seen[1].header("Authorization"), "Basic dGF2Ondyb25n");
    EXPECT_EQ(seen[2].header("Authorization"), "Basic dGF2OnMzY3JldA==");
}

TEST_F(QinetTest, CredentialsNeverGoInClearToAnotherHost)
{
    server.addFile("/secure/model.qmd", "model bytes");
    server.requireBasic("/secure/", "tav", "s3cret");
    tavtest::TempDir dir;
    CQiBuf out;
    // All three ways to download check the host before anything is sent. The file and the password
    // are right, so a request that did go out would succeed and show up in the server's list.
    EXPECT_EQ(net.httpLoadFile(disguisedUrl("/secure/model.qmd").c_str(), "tav", "s3cret", out), -21);
    EXPECT_EQ(net.httpLoadFileTo(disguisedUrl("/secure/model.qmd").c_str(), "tav", "s3cret",
                                 dir.file(L"m.qmd").c_str()), -21);
    EXPECT_EQ(net.httpGet("127.1", server.port(), "tav", "s3cret", "/secure/model.qmd", out, false), -21);
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent";

    EXPECT_EQ(net.httpLoadFile(url("/secure/model.qmd").c_str(), "tav", "s3cret", out), 0) << "loopback by address";
    // The mixed case shows that the loopback name is matched without regard to case.
    EXPECT_EQ(net.httpLoadFile(("http://LocalHost:" + std::to_string(server.port()) + "/secure/model.qmd").c_str(),
                               "tav", "s3cret", out), 0) << "loopback by name";
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(QinetTest, CredentialsFollowRedirectsOnlyOnTheSameHost)
{
    const std::string port = std::to_string(server.port());
    server.addFile("/secure/model.qmd", "model bytes");
    server.requireBasic("/secure/", "tav", "s3cret");
    server.addRedirect("/secure/moved.qmd", "/secure/model.qmd");
    // This leads back to the same server under another name. It would succeed if it were followed,
    // so only the comparison of origins can stop it.
    server.addRedirect("/secure/away.qmd", "http://localhost:" + port + "/secure/model.qmd");
    // Same address but another port, which is enough to make it a different origin.
    server.addRedirect("/secure/otherport.qmd", "http://127.0.0.1:1/secure/model.qmd", 307);

    CQiBuf out;
    EXPECT_EQ(net.httpLoadFile(url("/secure/moved.qmd").c_str(), "tav", "s3cret", out), 0);
    EXPECT_STREQ(out.sz(), "model bytes");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/secure/model.qmd");
    EXPECT_EQ(seen[1].header("Authorization"), "Basic dGF2OnMzY3JldA==");

    EXPECT_EQ(net.httpLoadFile(url("/secure/away.qmd").c_str(), "tav", "s3cret", out), -22);
    EXPECT_EQ(net.httpLoadFile(url("/secure/otherport.qmd").c_str(), "tav", "s3cret", out), -22);
    // Two requests for the redirect that was followed and one for each that was refused make four.
    EXPECT_EQ(server.requests().size(), 4u) << "the other host was not asked";
}

TEST_F(QinetTest, RedirectsWithoutCredentialsAreFollowed)
{
    server.addFile("/files/a.txt", "A");
    // The host name changes here as well, but with no credentials to protect the client follows
    // it.
    server.addRedirect("/old/a.txt", "http://localhost:" + std::to_string(server.port()) + "/files/a.txt", 301);
    CQiBuf out;
    EXPECT_EQ(net.httpLoadFile(url("/old/a.txt").c_str(), out), 0);
    EXPECT_STREQ(out.sz(), "A");
}

TEST_F(QinetTest, EmptyDownloadsWriteNoFile)
{
    server.addFile("/files/empty.bin", "");
    tavtest::TempDir dir;
    std::wstring path = dir.file(L"empty.bin");
    // The path is checked before the download starts, so a missing or empty one costs no request.
    EXPECT_EQ(net.httpLoadFileTo(url("/files/empty.bin").c_str(), L""), -11);
    EXPECT_EQ(net.httpLoadFileTo(url("/files/empty.bin").c_str(), nullptr), -11);
    EXPECT_TRUE(server.requests().empty()) << "no path, no download";
    // Success with an empty body creates no file, just as writeToFile does for an empty buffer; a
    // caller cannot conclude from 0 that the file is there.
    EXPECT_EQ(net.httpLoadFileTo(url("/files/empty.bin").c_str(), path.c_str()), 0);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(net.httpLoadFileTo(url("/missing.bin").c_str(), path.c_str()), -9);
}

// A connection lost mid-body ends the reading as the body's end does: the
// answer's stated length shows it, and nothing cut short is handed on or
// written.
TEST_F(QinetTest, AnAnswerCutShortIsAFailure)
{
    // The head promises 50 bytes, but the connection closes after the four in "[1,2".
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n\r\n[1,2";
    server.addRaw("/files/cut.bin", cut);
    server.addRaw("/api/cut", cut);
    tavtest::TempDir dir;
    CQiBuf out;
    EXPECT_EQ(net.httpLoadFile(url("/files/cut.bin").c_str(), out), -1);
    EXPECT_EQ(out.dataLen(), 0);
    const std::wstring path = dir.file(L"cut.bin");
    EXPECT_EQ(net.httpLoadFileTo(url("/files/cut.bin").c_str(), path.c_str()), -1);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // The same broken answer gives -20 from httpGet and -1 from the file downloads, so callers
    // have to know which family they use.
    EXPECT_EQ(net.httpGet("127.0.0.1", server.port(), nullptr, nullptr, "/api/cut", out, false), -20);
    EXPECT_EQ(out.dataLen(), 0);
}

TEST_F(QinetTest, TimeOutsAreProcessWide)
{
    EXPECT_EQ(net.connect(4000, 5000), 0);
    EXPECT_EQ(net.getTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT), 4000);
    // connect applies its time-outs only when it opens the root handle. The second call succeeds,
    // but 4000 stays in force.
    EXPECT_EQ(net.connect(7000, 8000), 0);
    EXPECT_EQ(net.getTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT), 4000) << "an open root handle changes nothing";

    // This object never connects; its setting still shows through net, since it is stored for the
    // process and not for a handle.
    CQinet other;
    other.setTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT, 1500);
    EXPECT_EQ(net.getTimeOut_ms(INTERNET_OPTION_CONNECT_TIMEOUT), 1500) << "set through another object";
    // Wine keeps only the connect time-out process-wide: it neither stores
    // nor reports the transfer time-outs without a handle.
    if (!runningUnderWine()) {
        const unsigned long transfer[] = {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                                          INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT};
        // One call sets all four send and receive limits.
        other.setTransferTimeOuts_ms(2500);
        for (unsigned long option : transfer)
            EXPECT_EQ(net.getTimeOut_ms(option), 2500) << "option " << option;
    }
    // An unknown option is ignored when set and reads as 0.
    net.setTimeOut_ms(3, 999);
    EXPECT_EQ(net.getTimeOut_ms(3), 0) << "not a time-out option";
    restoreDefaultTimeOuts();
}

TEST_F(QinetTest, SlowRepliesTimeOut)
{
    // The server holds back the body for 8000 ms, so sending succeeds and the waiting falls on the
    // read that follows.
    server.addSlow("/slow", 8000, "late");
    ASSERT_EQ(net.connect(1000, 1000), 0);
    // A WinINet request belongs to its connection, so the connection is declared first and
    // destroyed last.
    CQinetHandle connection;
    CQinetHandle request;
    ASSERT_EQ(net.httpOpenRequest("127.0.0.1", server.port(), nullptr, nullptr, "/slow", "GET", connection, request,
                                  false), 0);
    if (runningUnderWine()) {
        // Wine ignores the process-wide receive time-out; it takes one set
        // on the request before it is sent.
        DWORD ms = 1000;
        InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
    }
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << "the head comes at once";
    CQiBuf out;
    DWORD start = GetTickCount();
    EXPECT_EQ(net.httpReadRequestReturnData(request, out), -20);
    // The limit lies well above the 1000 ms time-out and below the server's 8000 ms, so slow
    // machines pass but a client that waited for the body does not. The unsigned difference stays
    // right when the tick count wraps around.
    EXPECT_LT(GetTickCount() - start, 6000u) << "the client gave up before the body came";
    EXPECT_EQ(out.dataLen(), 0);
    restoreDefaultTimeOuts();
}

TEST_F(QinetTest, GetsAndPostsRequests)
{
    server.addFile("/api/list", "[1,2]", "application/json");
    server.addEcho("/api/echo");
    server.requireBasic("/api/private", "tav", "s3cret");
    server.addFile("/api/private", "secret list");

    CQiBuf out;
    EXPECT_EQ(net.httpGet("127.0.0.1", server.port(), nullptr, nullptr, "/api/list", out, false), 0);
    EXPECT_STREQ(out.sz(), "[1,2]");

    CQiBuf body;
    // Three characters, a zero byte and four more make eight; the zero proves that the body is
    // sent and received by length.
    body.append(reinterpret_cast<const unsigned char*>("<a>\0</a>"), 8);
    EXPECT_EQ(net.httpPost("127.0.0.1", server.port(), nullptr, nullptr, "/api/echo", "text/xml", body, out, false), 0);
    EXPECT_EQ(bytesOf(out), std::string("<a>\0</a>", 8));

    EXPECT_EQ(net.httpGet("127.0.0.1", server.port(), "tav", "s3cret", "/api/private", out, false), 0);
    EXPECT_STREQ(out.sz(), "secret list");

    auto seen = server.requests();
    // A minimum count together with back() lets the test hold even if the protected address takes
    // more than one exchange; the last request must carry the credentials.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].header("Content-type"), "text/xml");
    EXPECT_EQ(seen[1].body, std::string("<a>\0</a>", 8));
    EXPECT_EQ(seen.back().header("Authorization"), "Basic dGF2OnMzY3JldA==");

    // A content type of 390 characters is refused instead of being cut.
    EXPECT_EQ(net.httpPost("127.0.0.1", server.port(), nullptr, nullptr, "/api/echo",
                           std::string(390, 't').c_str(), body, out, false), -6);
    // Port numbers end at 65535, so 70000 is refused instead of being wrapped to another port.
    EXPECT_EQ(net.httpGet("127.0.0.1", 70000, nullptr, nullptr, "/api/list", out, false), -14);
}

TEST_F(QinetTest, ReadsReplyHeaders)
{
    server.addFile("/files/page.html", "<html></html>", "text/html; charset=utf-8");
    ASSERT_EQ(net.connect(20000, 30000), 0);
    CQinetHandle file;
    ASSERT_EQ(net.httpOpenFile(url("/files/page.html").c_str(), nullptr, nullptr, file), 0);

    CQiBuf type;
    EXPECT_EQ(net.httpGetResultContentType(file, type), 0);
    EXPECT_STREQ(type.sz(), "text/html; charset=utf-8");

    // Starts at a value no reply here contains, so that both the 13 bytes of the page and the
    // later reset to 0 are seen to be written.
    unsigned long length = 99;
    EXPECT_EQ(CQinet::httpQueryNmbInfo(file, HTTP_QUERY_CONTENT_LENGTH, length), 0);
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(CQinet::httpQueryNmbInfo(file, HTTP_QUERY_CONTENT_ENCODING, length), -1) << "no such header";
    EXPECT_EQ(length, 0u);

    CQiBuf headers;
    // The status line comes first and each header follows after a line break; the empty line that
    // ends a reply's head is left out.
    EXPECT_EQ(CQinet::httpQueryHeader(file, headers), 0);
    std::string text = headers.sz();
    EXPECT_EQ(text.compare(0, 15, "HTTP/1.1 200 OK"), 0) << text;
    EXPECT_NE(text.find("\r\nContent-Length: 13"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << "no empty lines";

    // A handle that was never opened yields an error code from both calls.
    CQinetHandle none;
    EXPECT_EQ(net.httpGetResultContentType(none, type), -18);
    CQiBuf out;
    EXPECT_EQ(CQinet::httpReadNextDataBlock(none, out), -1);
}

TEST_F(QinetTest, CopiesKeepTheAgentNameButNotTheRootHandle)
{
    server.addFile("/files/a.txt", "A");
    // 154 characters go in and 99 arrive as the agent name, so a long name is cut where a long URL
    // is refused.
    CQinet named((L"Name" + std::wstring(150, L'n')).c_str());
    ASSERT_EQ(named.connect(20000, 30000), 0);
    CQinet copy(named);
    // The copy opens its own root handle on first use, so disconnecting one object does not close
    // the handle of the other.
    EXPECT_EQ(copy.hInternet(), nullptr);
    CQiBuf out;
    EXPECT_EQ(copy.httpLoadFile(url("/files/a.txt").c_str(), out), 0);
    // Both handles are open at this point, so different values really mean two handles.
    EXPECT_NE(copy.hInternet(), named.hInternet());
    std::string agent = server.requests().at(0).header("User-Agent");
    EXPECT_EQ(agent.size(), 99u);
    EXPECT_EQ(agent.compare(0, 4, "Name"), 0);
    named.disConnect();
    EXPECT_EQ(named.hInternet(), nullptr);
}
