// One http or https transfer on a thread of its own, over WinHTTP: closing
// a request whose answer is still coming closes its connection and reads
// nothing more (WinINet may read the rest first: Wine's does, for as long
// as the server sends). The thread alone owns and closes the transfer's
// handles: a handle closed by another thread may be another transfer's by
// the time this one uses it. The waiting side shares the transfer, and when
// it gives up it only marks it stopped and waits no more; the thread ends
// it at its next step, holding the library until then.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include <memory>
#include <string>

#include "transfer_progress.h"

namespace zorbrowser_web {

// Each answer's head comes within this time of its request.
constexpr unsigned kFirstByteMs = 10000;
// Redirects one transfer follows.
constexpr int kMaxRedirects = 5;

// True for an http or https address.
bool is_web_address(const std::wstring& url);

// Milliseconds left until the tick count deadline, 0 when it has passed.
DWORD left_until(unsigned long long deadline);

// A WinHTTP handle, closed when it goes.
class WebHandle {
public:
    WebHandle() = default;
    ~WebHandle() { reset(); }
    WebHandle(const WebHandle&) = delete;
    WebHandle& operator=(const WebHandle&) = delete;

    void reset(HINTERNET handle = nullptr)
    {
        if (handle_)
            WinHttpCloseHandle(handle_);
        handle_ = handle;
    }
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_ = nullptr;
};

class Transfer : public TransferProgress {
public:
    // Why a transfer brought no body.
    enum class Failure {
        None,
        NotOpened,  // no answer: no connection, no head by its time, not a web address
        Status,     // an answer other than 200 (status tells which)
        TooLarge,   // a body larger than it may be
        Cut,        // a body shorter than stated, nothing where nothing was not stated, or one in chunks
        Stopped,    // the deadline passed or the waiting side gave up
    };

    Transfer();
    ~Transfer() override;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Set once ok, body and failure are final; null when it could not be made.
    HANDLE done() const { return done_; }

    // Starts the transfer on a thread of its own; false when none could be
    // started. The caller fills in the inputs below first.
    static bool start(const std::shared_ptr<Transfer>& transfer);

    // Inputs.
    std::wstring agent = L"Zorbrowser";
    std::wstring url;
    unsigned long long deadline = 0;     // tick count by which the body has come
    unsigned long long firstByteBy = 0;  // tick count by which the answer's head has come
    size_t bound = 0;                    // bytes the body may bring at most
    size_t imageBound = 0;               // ... when the answer says it is a picture

    // Results, read once done() is set.
    std::string body;
    bool ok = false;
    Failure failure = Failure::None;
    DWORD status = 0;              // the last answer's status
    long long statedBytes = -1;    // the body's length as its answer states it; -1 when it states none

private:
    static DWORD WINAPI thread(LPVOID parameter);
    void run();
    bool fetch();
    bool ask(const std::wstring& at);
    static bool next_location(HINTERNET request, std::wstring* at);

    HANDLE done_;
    WebHandle session_;
    WebHandle connection_;
    WebHandle request_;
};

} // namespace zorbrowser_web
