// HTTP client over WinINet: the root internet handle, downloads, GET and POST
// requests (CQinet), its zero-terminated byte buffer (CQiBuf) and the owner of
// one WinINet handle (CQinetHandle).
#pragma once

#include "base/kestrum_api.h"

namespace Qinet {

// Result of the operations of CQinet, CQiBuf and CQinetHandle.
enum retValue {
    ok = 0,
    endOfData = 1,             // httpReadNextDataBlock: nothing more arrives
    failed = -1,               // opening a URL, reading its status or data failed; block limit reached
    noMemory = -2,
    openFailed = -3,           // the root internet handle could not be opened
    dialFailed = -4,           // the dial-up connection failed
    outOfRange = -6,           // a length or position out of range
    unauthorized = -7,         // the server answered 401
    badUrl = -8,               // the URL could not be canonicalised (or is too long)
    badStatus = -9,            // the server answered another status than 200 or 401
    notConnected = -10,        // no root handle is open
    noFileName = -11,
    fileFailed = -12,          // opening, reading, writing or replacing a file failed
    fileMissing = -13,         // the file to read does not exist
    connectFailed = -14,       // no connection to the server could be made
    requestOpenFailed = -16,
    sendFailed = -17,
    noRequest = -18,           // no request handle given
    contentTypeFailed = -19,
    replyFailed = -20,
    // Credentials would travel in clear text: a user is given for a plain
    // http URL or server that is not a loopback host. Nothing is sent.
    credentialsInClear = -21,
    // A redirect was answered while credentials were given, and it leads to
    // another host (or from https to plain http); it is not followed.
    redirectRefused = -22,
};

} // namespace Qinet

// Growable byte buffer whose data is always followed by a zero byte.
class KESTRUM_API CQiBuf {
public:
    CQiBuf();
    CQiBuf(const CQiBuf& other);  // copies the data; the read position is 0
    CQiBuf& operator=(const CQiBuf& other);  // copies the data and the read position
    ~CQiBuf();

    void reset();  // frees the data; everything 0

    // Room for n more bytes beyond the data; new bytes are zero. 0, or -2
    // with the buffer emptied.
    long preAlloc(long n);
    // Appends n bytes (nothing for null or n < 1). 0 or -2.
    long append(const unsigned char* bytes, long n);
    // Appends a text without its terminator. 0 or -2.
    long appendSz(const char* text);
    long appendCh(char c);

    // -6 when n < 0 or n is not below the allocated length.
    long setDataLen(long n);
    // -6 without data or when p is outside 0 .. dataLen() - 1.
    long setPos(long p);
    long& pos() { return pos_; }
    long dataLen() const { return dataLen_; }
    unsigned char* buf() const { return data_; }
    // The data as text; a shared empty text when there is none. Valid until
    // the buffer changes.
    const char* sz() const;

    // The bytes from the read position up to the next separator, zero byte or
    // the end go into item, and the position moves behind the separator (a
    // zero byte ends the items). False when the position is outside the data.
    bool getNextItem(char separator, CQiBuf& item);

    // out becomes the Base64 text (standard alphabet, padded, no line breaks).
    long toBase64(CQiBuf& out) const;

    // Replaces the data by a whole file: -11 no path, -13 no such file,
    // -12 it cannot be read whole.
    long readFromFile(const wchar_t* path);
    // Writes the data to path + "_tmp", then replaces path with it in one
    // step. -11 no path, -12 a write or the replacement failed (the old file
    // stays as it was). An empty buffer writes nothing and gives 0.
    long writeToFile(const wchar_t* path) const;

private:
    bool grow(long allocated);

    unsigned char* data_;  // allocated_ + 2 bytes, the last two always 0
    long allocated_;
    long dataLen_;
    long pos_;
};

// Owner of one WinINet handle (connection, request or opened URL).
class KESTRUM_API CQinetHandle {
public:
    CQinetHandle();
    // Copies take the handle value; only one of the copies may keep it open.
    CQinetHandle(const CQinetHandle& other);
    // Closes the own handle when it differs, then takes the other's value.
    CQinetHandle& operator=(const CQinetHandle& other);
    ~CQinetHandle();

    void close();
    void*& handle() { return handle_; }
    operator void*() const { return handle_; }
    bool isConnected() const { return handle_ != nullptr; }

private:
    void* handle_;  // HINTERNET
};

// HTTP client with one root internet handle.
class KESTRUM_API CQinet {
public:
    CQinet();
    explicit CQinet(const wchar_t* agentName);
    // A copy takes the agent name only and opens its own root handle.
    CQinet(const CQinet& other);
    CQinet& operator=(const CQinet& other);
    ~CQinet();

    void setAppName(const wchar_t* agentName);  // at most 99 characters kept

    // Opens the root handle and sets the process-wide time-outs; 0 at once
    // when a root handle is open. -3 or -4 on failure.
    long connect(long connectTimeout_ms, long transferTimeout_ms);
    void disConnect();
    void* hInternet() const { return root_; }

    // Process-wide WinINet time-outs: option 2 connect, 5 send, 6 receive,
    // 7 data send, 8 data receive; other options are ignored (get gives 0).
    void setTimeOut_ms(unsigned long option, long ms);
    long getTimeOut_ms(unsigned long option);
    void setTransferTimeOuts_ms(long ms);  // options 5 to 8

    // Opens a URL for reading; on 0 the caller owns the handle in file.
    // A non-empty user sends Basic credentials, only over https or to a
    // loopback host (else -21); redirects are then followed only on the same
    // host and port (else -22). -7 on 401, -9 on another status than 200.
    long httpOpenFile(const char* url, const char* user, const char* password, CQinetHandle& file);
    // Downloads a URL into out (connecting first when needed). On failure out
    // keeps the bytes that arrived.
    long httpLoadFile(const char* url, const char* user, const char* password, CQiBuf& out);
    long httpLoadFile(const char* url, CQiBuf& out);
    // Wide URLs are converted to the ANSI code page; backslashes become slashes.
    long httpLoadFile(const wchar_t* url, CQiBuf& out);
    long httpLoadFile(const wchar_t* url, const char* user, const char* password, CQiBuf& out);
    // Downloads into memory, then CQiBuf::writeToFile(path). -11 at once
    // without a path. The caller owns and chooses the path.
    long httpLoadFileTo(const char* url, const char* user, const char* password, const wchar_t* path);
    long httpLoadFileTo(const char* url, const wchar_t* path);
    long httpLoadFileTo(const wchar_t* url, const wchar_t* path);
    long httpLoadFileTo(const wchar_t* url, const char* user, const char* password, const wchar_t* path);

    // Opens a connection and a request (no automatic redirects). With secure,
    // TLS with the normal certificate checks. A user without secure to a host
    // that is not loopback gives -21.
    long httpOpenRequest(const char* server, int port, const char* user, const char* password,
                         const char* object, const char* verb, CQinetHandle& connection,
                         CQinetHandle& request, bool secure);
    // A GET request; the whole reply body into out.
    long httpGet(const char* server, int port, const char* user, const char* password,
                 const char* object, CQiBuf& out, bool secure);
    // A POST request with "Content-type: " + contentType and body; the reply body into out.
    long httpPost(const char* server, int port, const char* user, const char* password,
                  const char* object, const char* contentType, const CQiBuf& body, CQiBuf& out,
                  bool secure);
    // Empties out and reads the whole reply; -20 on a read failure.
    long httpReadRequestReturnData(const CQinetHandle& request, CQiBuf& out);

    // Appends up to 1,000 bytes: 0, 1 at the end, -1 read failure, -2 no memory.
    static long httpReadNextDataBlock(const CQinetHandle& handle, CQiBuf& out);
    // A numeric reply header (value is 0 first); 0 or -1.
    static long httpQueryNmbInfo(const CQinetHandle& handle, unsigned long infoLevel, unsigned long& value);
    // The raw reply headers as "\r\n"-separated lines; 0, -1 or -2.
    static long httpQueryHeader(const CQinetHandle& handle, CQiBuf& out);
    // The Content-Type header; -18 without a handle, -19 when it cannot be read.
    long httpGetResultContentType(const CQinetHandle& handle, CQiBuf& out);

    // True when Basic credentials may go to this URL: https to any host, or
    // plain http to a loopback host by its written form ("localhost",
    // 127.x.x.x, "[::1]"). The host is taken as WinINet reads it.
    static bool credentialsMayGoTo(const char* url);
    // True when both URLs can be read and name the same scheme, host (without
    // regard to case) and port.
    static bool sameOrigin(const char* a, const char* b);

private:
    wchar_t agentName_[100];
    void* root_;  // HINTERNET
};

#if !defined(_WIN64)
static_assert(sizeof(CQiBuf) == 16, "CQiBuf keeps its four fields");
static_assert(sizeof(CQinetHandle) == 4, "CQinetHandle is one handle");
static_assert(sizeof(CQinet) == 204, "CQinet is the agent name and the root handle");
#endif
