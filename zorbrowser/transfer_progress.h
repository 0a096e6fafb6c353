// The wait for a transfer that runs on a thread of its own: quiet at first,
// then a box that names the address, counts what has arrived and offers
// Cancel, so the window is never held by a slow server.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace zorbrowser_web {

// A transfer that ends this soon is waited for without a box.
constexpr unsigned kQuietWaitMs = 400;

// What the transfer's thread tells the waiting one, and back.
struct TransferProgress {
    std::atomic<unsigned long long> received{0};  // bytes so far
    std::atomic<bool> cancelled{false};           // the user gave up: stop
};

// While one lives, the box of a transfer belongs to that window (disabled
// meanwhile, as under any modal box); the latest one counts.
class TransferOwner {
public:
    explicit TransferOwner(HWND owner);
    ~TransferOwner();
    TransferOwner(const TransferOwner&) = delete;
    TransferOwner& operator=(const TransferOwner&) = delete;

private:
    HWND previous_;
};

// Waits for the transfer's thread to end: true when it did, false when the
// user cancelled (progress.cancelled is then set; the thread ends by
// itself).
bool waitForTransfer(HANDLE thread, const std::wstring& address, TransferProgress& progress);

} // namespace zorbrowser_web
