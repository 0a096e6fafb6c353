// The wait for a page's transfers, each running on a thread of its own:
// quiet at first, then one box for the page and all its pictures that names
// the address, counts what has arrived and offers Cancel, so the window is
// never held by a slow server. The waiting side gives a transfer up by its
// deadline, whatever the transfer's thread is doing, and waits no more.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace zorbrowser_web {

// Transfers of a page that end this soon are waited for without a box.
constexpr unsigned kQuietWaitMs = 400;

// One transfer, as the thread that runs it and the waiting one share it.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // Gives the transfer up from the waiting side; its thread ends it by
    // itself, as soon as what it waits for returns.
    void stop() { cancelled = true; }

    std::atomic<unsigned long long> received{0};  // bytes of the body so far
    std::atomic<bool> answered{false};            // the answer's head has come
    std::atomic<bool> cancelled{false};           // the wait gave up: stop
};

// The waits of one page: one deadline for all of them, one box, one Cancel.
class TransferWait {
public:
    // owner: the window the box belongs to (disabled while the box shows);
    // ms: the time every transfer of the page has, from the first one on.
    TransferWait(HWND owner, unsigned ms);
    ~TransferWait();
    TransferWait(const TransferWait&) = delete;
    TransferWait& operator=(const TransferWait&) = delete;

    // Waits for the transfer's end (done is set then): true when it ended.
    // False, the transfer given up, when the page's deadline passes, when
    // the answer's head has not come by firstByteBy, or when the user
    // cancelled; after a Cancel or the deadline every later wait of the page
    // is false at once.
    bool wait(HANDLE done, const std::wstring& address, TransferProgress& progress,
              unsigned long long firstByteBy);
    // True once the user cancelled or the deadline passed.
    bool over() const;
    // The tick count by which the page's transfers end; the time starts
    // running at the first call.
    unsigned long long deadline();

    // For the box's window procedure.
    void cancel() { cancelled_ = true; }

private:
    void showBox();
    void showProgress(const std::wstring& address, const TransferProgress& progress);

    HWND owner_;
    unsigned ms_;
    unsigned long long start_ = 0;  // 0 until the first transfer
    unsigned long long deadline_ = 0;
    unsigned long long done_ = 0;  // bytes of the page's transfers that ended
    HWND box_ = nullptr;
    bool ownerEnabled_ = false;
    bool cancelled_ = false;
};

} // namespace zorbrowser_web
