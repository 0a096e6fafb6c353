// The product slots of dialog 320 and the worker that downloads the
// products' thumbnails. The worker writes only its own job record (its
// files in a private folder) and posts each finished picture to the
// dialog, which takes it into the product list and shows it; the stop waits
// for the worker before the job's files are deleted.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/quickselect/qsel320_dialog.h"
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "gwmsg.h"
#include "pictures/qa_bmpwnd.h"

namespace qsel320_pictures_detail {

// How long the stop waits for a download in progress (longer than a
// download's own connect and transfer time-outs).
const DWORD kStopWaitMs = 60000;

// Shared by the dialog and the worker through shared_ptr. The window, folder and ids don't change
// after construction and are read without a lock; the file list is guarded by lock_ and the stop
// flag by interlocked access.
class Job {
public:
    // files_ takes its size from ids_, which works because ids_ is declared before it: members are
    // initialised in order of declaration.
    Job(HWND dlg, std::string folder, std::vector<std::string> ids)
        : dlg_(dlg), folder_(std::move(folder)), ids_(std::move(ids)), files_(ids_.size())
    {
        InitializeCriticalSection(&lock_);
    }
    ~Job()
    {
        // The files go first, since RemoveDirectoryA removes an empty folder only.
        for (const std::string& f : files_)
            if (!f.empty())
                DeleteFileA(f.c_str());
        RemoveDirectoryA(folder_.c_str());
        DeleteCriticalSection(&lock_);
    }
    // A copy would delete the same files a second time, and a critical section must not be copied.
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    HWND dlg() const { return dlg_; }
    const std::string& folder() const { return folder_; }
    std::size_t size() const { return ids_.size(); }
    const std::string& id(std::size_t i) const { return ids_[i]; }
    // Exchanging 0 for 0 is an atomic read. It needs a non-const pointer, which is why stop_ is
    // mutable.
    bool stopped() const { return InterlockedCompareExchange(&stop_, 0, 0) != 0; }
    void stop() { InterlockedExchange(&stop_, 1); }
    void set_file(std::size_t i, const std::string& path)
    {
        EnterCriticalSection(&lock_);
        files_[i] = path;
        LeaveCriticalSection(&lock_);
    }
    // Returns a copy made under the lock, so the caller can use it while the worker stores other
    // paths. An index out of range gives an empty string, as does a picture that has not arrived.
    std::string file(std::size_t i)
    {
        EnterCriticalSection(&lock_);
        std::string out = i < files_.size() ? files_[i] : std::string();
        LeaveCriticalSection(&lock_);
        return out;
    }

private:
    HWND dlg_;
    std::string folder_;
    std::vector<std::string> ids_;
    std::vector<std::string> files_;
    CRITICAL_SECTION lock_;
    mutable volatile LONG stop_ = 0;
};

// Used by the dialog's functions only; the worker gets its own share of the job as its argument
// and does not touch these three.
std::shared_ptr<Job> job;
HANDLE thread = nullptr;
std::string folder;

std::string lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Only picture extensions may name a downloaded file; anything else gets
// ".png".
void keep_picture_extension(std::string& file)
{
    static const char* const kAllowed[] = {"png", "jpg", "jpeg", "gif", "bmp"};
    // Searching for a dot or a backslash finds a dot only if it lies in the file name.
    // "x_plst.php" becomes "x_plst.png", while a dot in a folder name is left alone and ".png" is
    // appended.
    const std::size_t dot = file.find_last_of(".\\");
    const std::string ext = dot != std::string::npos && file[dot] == '.' ? lower(file.substr(dot + 1)) : "";
    for (const char* allowed : kAllowed)
        if (ext == allowed)
            return;
    file = (dot != std::string::npos && file[dot] == '.' ? file.substr(0, dot) : file) + ".png";
}

// Appends to bytes, so the caller passes an empty string. False means that the file could not be
// opened.
bool read_file(const char* path, std::string& bytes)
{
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return true;
}

bool starts(const std::string& bytes, const char* magic, std::size_t n)
{
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Downloads the thumbnail of entry i into the job's folder: the file's
// path, or empty when it failed or is not a whole picture (nothing left
// behind).
std::string download(Job& j, std::size_t i)
{
    char url[600] = "";
    qa_web_page_thumbnail_URL(j.id(i).c_str(), url);
    char path[MAX_PATH + 20];
    std::snprintf(path, sizeof path, "%s\\%s_plst.png", j.folder().c_str(), lower(j.id(i)).c_str());
    char type[81] = "";
    // Without a content type the path keeps its ".png". The type comes from the server, so the
    // extension it leads to is checked against the allowed ones afterwards.
    if (qa_file_get_content_type(nullptr, url, type, sizeof type) == 0)
        qa_set_image_file_extension_by_contenttype(path, type);
    std::string file = path;
    keep_picture_extension(file);
    // The path has to fit the product's picture field together with its terminator; a longer one
    // is given up before anything is downloaded.
    if (file.size() >= QSEL320_PICTURE_SIZE)
        return "";
    if (qa_file_download(nullptr, url, file.c_str()) != 0) {
        DeleteFileA(file.c_str());
        return "";
    }
    if (!qsel320_picture_whole(file.c_str())) {
        DeleteFileA(file.c_str());
        return "";
    }
    return file;
}

DWORD WINAPI worker(LPVOID arg)
{
    // Takes over the heap-allocated share from qsel320_pictures_start and frees it when the thread
    // ends, which keeps the job alive even if the dialog has dropped its own share.
    std::unique_ptr<std::shared_ptr<Job>> own(static_cast<std::shared_ptr<Job>*>(arg));
    Job& j = **own;
    for (std::size_t i = 0; i < j.size() && !j.stopped(); ++i) {
        const std::string file = download(j, i);
        if (file.empty())
            continue;
        // The path must be stored before the message is posted, because the dialog reads it when
        // the message arrives. Stored before the stop check, it is also known to the destructor,
        // which deletes the file.
        j.set_file(i, file);
        if (j.stopped())
            break;
        PostMessageW(j.dlg(), QSEL320_WM_PICTURE, i, 0);
    }
    return 0;
}

// A new private folder in the temporary folder: its path, or empty.
std::string make_folder()
{
    char temp[MAX_PATH + 1] = "";
    const DWORD n = GetTempPathA(sizeof temp, temp);
    // The limit leaves room for the folder name: 200 characters plus at most about 30 for prefix,
    // process id and counter stay below MAX_PATH.
    if (n == 0 || n > 200)
        return "";
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char path[MAX_PATH + 1];
        std::snprintf(path, sizeof path, "%stavqsel-%lu-%ld", temp, GetCurrentProcessId(),
                      InterlockedIncrement(&counter));
        // Creation fails for a name that exists, so a folder left by another run is not reused;
        // the next attempt has a higher counter.
        if (CreateDirectoryA(path, nullptr))
            return path;
    }
    return "";
}

bool entry(int32_t i, qsel320_producttype* p)
{
    return gwarray_get(&qsel320_st.products, i, p) == 0;
}

} // namespace qsel320_pictures_detail

// Tells from the first and last bytes whether a file is a complete PNG, JPEG, GIF or BMP. Returns
// 0 for other formats, unreadable files and fewer than 8 bytes, so a download that broke off is
// not shown.
int qsel320_picture_whole(const char* path)
{
    namespace pd = qsel320_pictures_detail;
    std::string b;
    if (!pd::read_file(path, b) || b.size() < 8)
        return 0;
    const std::size_t n = b.size();
    // A PNG ends with a 12-byte chunk of length, name and checksum, 4 bytes each, so "IEND" starts
    // 8 bytes before the end. The smallest size accepted is 8 bytes of signature plus this chunk,
    // 20 in all.
    if (pd::starts(b, "\x89PNG\r\n\x1a\n", 8))
        return n >= 20 && b.compare(n - 8, 4, "IEND") == 0 ? 1 : 0;
    if (pd::starts(b, "\xff\xd8", 2))
        return b.compare(n - 2, 2, "\xff\xd9") == 0 ? 1 : 0;
    if (pd::starts(b, "GIF8", 4))
        return b[n - 1] == 0x3b ? 1 : 0;
    // A BMP has no end mark, but it holds its own file size in the 4 bytes from offset 2.
    if (pd::starts(b, "BM", 2) && n >= 6) {
        uint32_t size = 0;
        std::memcpy(&size, b.data() + 2, 4);
        return size == n ? 1 : 0;
    }
    return 0;
}

void qsel320_show_slots(HWND dlg)
{
    namespace pd = qsel320_pictures_detail;
    const int32_t count = qsel320_st.products.count;
    std::vector<qsel320_producttype> p(1);
    for (int k = 0; k < QSEL320_SLOTS; ++k) {
        const int32_t j = qsel320_st.firstvisible + k;
        // Past the last product the check boxes of the remaining slots are destroyed, not hidden,
        // so they don't come back on a later call.
        if (j >= count) {
            for (int rest = k; rest < QSEL320_SLOTS; ++rest)
                if (const HWND box = GetDlgItem(dlg, 150 + rest))
                    DestroyWindow(box);
            break;
        }
        if (!pd::entry(j, p.data()))
            break;
        SetDlgItemTextA(dlg, 150 + k, p[0].config.product.productid);
        CheckDlgButton(dlg, 150 + k, p[0].include ? BST_CHECKED : BST_UNCHECKED);
        gdi_bmpctrl_setbmp(dlg, 160 + k, p[0].picture, 0);
    }
}

void qsel320_pictures_start(HWND dlg)
{
    namespace pd = qsel320_pictures_detail;
    if (!qa_is_net_offline()) {
        std::vector<std::string> ids;
        std::vector<qsel320_producttype> p(1);
        // The ids are in product order, so the worker's index i is also the index in the product
        // list that arrives with the message.
        for (int32_t i = 0; pd::entry(i, p.data()); ++i)
            ids.emplace_back(p[0].config.product.productid);
        pd::folder = pd::make_folder();
        if (!pd::folder.empty()) {
            pd::job = std::make_shared<pd::Job>(dlg, pd::folder, std::move(ids));
            // The worker owns this share once the thread runs; if the thread can't be created, it
            // has to be deleted here.
            auto* arg = new std::shared_ptr<pd::Job>(pd::job);
            pd::thread = CreateThread(nullptr, 0, pd::worker, arg, 0, nullptr);
            if (pd::thread == nullptr)
                delete arg;
        }
        // Reached when either the folder or the thread could not be made. Dropping the job also
        // removes its folder.
        if (pd::thread == nullptr) {
            pd::job.reset();
            pd::folder.clear();
            gwmsg_info(dlg, "Can't create thread for picture download!");
        }
    }
    // The highest first product that still fills the slots; with no more products than slots it is
    // 0 and the slider has nowhere to move.
    const int32_t top = std::max<int32_t>(0, qsel320_st.products.count - QSEL320_SLOTS);
    SendDlgItemMessageW(dlg, 170, TBM_SETRANGE, TRUE, MAKELPARAM(0, top));
    SendDlgItemMessageW(dlg, 170, TBM_SETPOS, TRUE, qsel320_st.firstvisible);
    qsel320_show_slots(dlg);
}

void qsel320_picture_arrived(HWND dlg, int32_t index)
{
    namespace pd = qsel320_pictures_detail;
    // A message posted before the stop can still arrive after it; without a job it is ignored.
    if (!pd::job)
        return;
    const std::string file = pd::job->file(static_cast<std::size_t>(index));
    std::vector<qsel320_producttype> p(1);
    if (file.empty() || !pd::entry(index, p.data()))
        return;
    std::memset(p[0].picture, 0, sizeof p[0].picture);
    std::memcpy(p[0].picture, file.data(), std::min(file.size(), sizeof p[0].picture - 1));
    gwarray_set(&qsel320_st.products, index, p.data());
    // A picture outside the visible slots goes into the list only, and qsel320_show_slots draws it
    // once its product is scrolled into view.
    const int32_t slot = index - qsel320_st.firstvisible;
    if (slot >= 0 && slot < QSEL320_SLOTS)
        gdi_bmpctrl_setbmp(dlg, 160 + slot, p[0].picture, 0);
}

void qsel320_pictures_stop(void)
{
    namespace pd = qsel320_pictures_detail;
    // The flag has to be set before the wait, so that the worker ends after its current picture
    // instead of going through all ids.
    if (pd::job)
        pd::job->stop();
    if (pd::thread != nullptr) {
        WaitForSingleObject(pd::thread, pd::kStopWaitMs);
        CloseHandle(pd::thread);
        pd::thread = nullptr;
    }
    // The worker keeps its own share of the job: should it still be
    // downloading, the last of the two deletes the files.
    pd::job.reset();
    pd::folder.clear();
}

const char* qsel320_picture_folder(void)
{
    // The pointer holds until the next start or stop changes the folder; the text is empty when no
    // download was set up.
    return qsel320_pictures_detail::folder.c_str();
}
