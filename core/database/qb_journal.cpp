// The rollback journal of a data file: journaling page images before their
// first overwrite in a bracket, committing and rolling back a bracket, and
// recovering a file whose writer died within one.
#include "database/qb_journal.h"

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "database/qb_pagepool.h"

#pragma pack(push, 1)
// Head of one batch of page images (see qb_journal.h).
struct qb_journal_batch {
    char magic[8];
    uint32_t page_size;
    uint32_t count;           // images that follow
    uint64_t original_size;   // bytes of the data file at the bracket's start
    uint32_t salt;            // the same in every batch of one journal
    uint32_t checksum;        // CRC-32 of the bytes before it
};
// Head of one page image; the image follows.
struct qb_journal_image {
    uint32_t page;
    uint32_t checksum;        // CRC-32 of the salt, the page number and the image
};
#pragma pack(pop)
static_assert(sizeof(qb_journal_batch) == 32, "a batch header is 32 bytes");
static_assert(offsetof(qb_journal_batch, checksum) == 28, "the batch checksum covers bytes 0 to 27");
static_assert(sizeof(qb_journal_image) == 8, "an image header is 8 bytes");

// Journal state of a file open for updating.
struct qb_journal {
    HANDLE file = INVALID_HANDLE_VALUE;  // the journal, once this bracket journaled a page
    int64_t original_size = -1;          // data file bytes at the bracket's start; -1 before its first write
    int64_t end = 0;                     // journal bytes in complete batches
    uint32_t salt = 0;
    bool stuck = false;                  // a commit could not remove the journal
    std::vector<bool> journaled = std::vector<bool>(QB_MAX_PAGES + 1);  // by page number
};

namespace {

constexpr char kMagic[8] = {'V', 'E', 'L', 'D', 'A', 'J', 'N', 'L'};
constexpr uint32_t kMinPageSize = QB_MIN_PAGE_SIZE;
constexpr uint32_t kJournalMaxPageSize = 32768;
constexpr size_t kBatchPages = 64;

constexpr std::array<uint32_t, 256> crcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = crcTable();

// CRC-32 (the zlib one) continued over more bytes; start and end with ~0.
uint32_t crcUpdate(uint32_t crc, const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t batchChecksum(const qb_journal_batch& b)
{
    return ~crcUpdate(~0u, &b, offsetof(qb_journal_batch, checksum));
}

uint32_t imageChecksum(uint32_t salt, uint32_t page, const uint8_t* image, size_t n)
{
    uint32_t crc = crcUpdate(~0u, &salt, sizeof salt);
    crc = crcUpdate(crc, &page, sizeof page);
    return ~crcUpdate(crc, image, n);
}

// A salt that differs between journals, so that images of an older journal
// whose bytes a filesystem might show again do not check out.
uint32_t newSalt()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    uint32_t mix = static_cast<uint32_t>(now.QuadPart) ^ static_cast<uint32_t>(now.QuadPart >> 32) ^
                   (GetCurrentProcessId() << 16) ^ GetTickCount();
    return crcUpdate(~0u, &mix, sizeof mix);
}

bool seekTo(HANDLE h, int64_t offset)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) != 0;
}

bool readExact(HANDLE h, void* dest, DWORD n)
{
    DWORD got = 0;
    return ReadFile(h, dest, n, &got, nullptr) && got == n;
}

bool writeAt(HANDLE h, int64_t offset, const void* data, DWORD n)
{
    DWORD written = 0;
    return seekTo(h, offset) && WriteFile(h, data, n, &written, nullptr) && written == n;
}

bool truncateTo(HANDLE h, int64_t size)
{
    return seekTo(h, size) && SetEndOfFile(h);
}

bool batchValid(const qb_journal_batch& b)
{
    return memcmp(b.magic, kMagic, sizeof kMagic) == 0 && b.page_size >= kMinPageSize &&
           b.page_size <= kJournalMaxPageSize && b.count > 0 && b.count <= QB_MAX_PAGES && batchChecksum(b) == b.checksum;
}

// True when the page held bytes at the bracket's start and is not journaled yet.
bool needsImage(const qb_file* f, const qb_journal* j, uint32_t page)
{
    return page < QB_MAX_PAGES && static_cast<int64_t>(page) * f->header.page_size < j->original_size &&
           !j->journaled[page];
}

// The first write of a bracket fixes the size the file had at its start.
bool beginBracket(qb_file* f, qb_journal* j)
{
    if (j->original_size >= 0)
        return true;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f->os_handle, &size))
        return false;
    j->original_size = size.QuadPart;
    return true;
}

bool createJournal(qb_file* f, qb_journal* j)
{
    if (j->file != INVALID_HANDLE_VALUE)
        return true;
    std::wstring name = qb_journal_name(f->file_name);
    j->file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    j->salt = newSalt();
    j->end = 0;
    return j->file != INVALID_HANDLE_VALUE;
}

// Appends batches with the images the pages hold in the data file now (their
// images at the bracket's start), each of at most kBatchPages images so that
// a long chain does not need all its images in memory at once, and flushes
// them once.
bool appendBatches(qb_file* f, qb_journal* j, const std::vector<uint16_t>& pages)
{
    if (!createJournal(f, j))
        return false;
    const uint32_t p = f->header.page_size;
    const size_t step = sizeof(qb_journal_image) + p;
    int64_t end = j->end;
    std::vector<uint8_t> bytes;
    bool ok = true;
    for (size_t first = 0; ok && first < pages.size(); first += kBatchPages) {
        const size_t n = std::min(kBatchPages, pages.size() - first);
        bytes.assign(sizeof(qb_journal_batch) + step * n, 0);
        qb_journal_batch head{};
        memcpy(head.magic, kMagic, sizeof kMagic);
        head.page_size = p;
        head.count = static_cast<uint32_t>(n);
        head.original_size = static_cast<uint64_t>(j->original_size);
        head.salt = j->salt;
        head.checksum = batchChecksum(head);
        memcpy(bytes.data(), &head, sizeof head);
        for (size_t i = 0; ok && i < n; ++i) {
            const uint16_t page = pages[first + i];
            uint8_t* at = bytes.data() + sizeof head + step * i;
            uint8_t* image = at + sizeof(qb_journal_image);
            // The last page of a cut file is short: the rest of its image stays 0.
            ok = qb_read_at(f, static_cast<int64_t>(page) * p, image, p) >= 0;
            qb_journal_image h{page, imageChecksum(j->salt, page, image, p)};
            memcpy(at, &h, sizeof h);
        }
        ok = ok && writeAt(j->file, end, bytes.data(), static_cast<DWORD>(bytes.size()));
        end += static_cast<int64_t>(bytes.size());
    }
    if (!ok || !FlushFileBuffers(j->file)) {
        // A torn batch must not sit in front of later ones.
        truncateTo(j->file, j->end);
        return false;
    }
    j->end = end;
    for (uint16_t page : pages)
        j->journaled[page] = true;
    return true;
}

// Journals the wanted pages that need it; when any does, also the header page
// and the other dirty cached pages, which the bracket writes sooner or later,
// so that one flush of the journal covers them all.
short journalPages(qb_file* f, const uint16_t* wanted, size_t count)
{
    qb_journal* j = f->journal;
    if (!j)
        return 0;
    // A journal that could not be removed still undoes the bracket: nothing
    // more is written until a commit removes it or a rollback applies it.
    if (j->stuck || !beginBracket(f, j))
        return qb_fail(f, QB_E_IO);
    std::vector<uint16_t> batch;
    for (size_t i = 0; i < count; ++i)
        if (needsImage(f, j, wanted[i]))
            batch.push_back(wanted[i]);
    if (batch.empty())
        return 0;
    std::vector<uint16_t> more{0};
    for (int i = 0; i < f->slot_count; ++i)
        if (f->slots[i].dirty && qb_page_in_file(f, f->slots[i].page))
            more.push_back(f->slots[i].page);
    qb_pool_changed_pages(f, &more);
    for (uint16_t page : more)
        if (needsImage(f, j, page))
            batch.push_back(page);
    // In page order, each page once.
    std::sort(batch.begin(), batch.end());
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    if (!appendBatches(f, j, batch)) {
        qb_report_error(QB_E_IO, qb_journal_name(f->file_name).c_str());
        return qb_fail(f, QB_E_IO);
    }
    return 0;
}

void resetBracket(qb_journal* j)
{
    if (j->file != INVALID_HANDLE_VALUE)
        CloseHandle(j->file);
    j->file = INVALID_HANDLE_VALUE;
    j->original_size = -1;
    j->end = 0;
    j->stuck = false;
    j->journaled.assign(j->journaled.size(), false);
}

} // namespace

std::wstring qb_journal_name(const wchar_t* dataFileName)
{
    return std::wstring(dataFileName) + L"-journal";
}

bool qb_journal_exists(const wchar_t* dataFileName)
{
    return qb_file_exists(qb_journal_name(dataFileName).c_str());
}

short qb_journal_recover(HANDLE data, const wchar_t* dataFileName)
{
    const std::wstring name = qb_journal_name(dataFileName);
    HANDLE journal = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (journal == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : QB_E_IO;
    }
    qb_journal_batch first{};
    bool started = false, intact = true, ok = true;
    std::vector<uint8_t> record;
    while (intact && ok) {
        qb_journal_batch head{};
        if (!readExact(journal, &head, sizeof head) || !batchValid(head) ||
            (started && (head.salt != first.salt || head.original_size != first.original_size)))
            break;
        if (!started)
            first = head;
        started = true;
        record.resize(sizeof(qb_journal_image) + head.page_size);
        const uint8_t* image = record.data() + sizeof(qb_journal_image);
        for (uint32_t i = 0; i < head.count && intact && ok; ++i) {
            qb_journal_image h{};
            intact = readExact(journal, record.data(), static_cast<DWORD>(record.size()));
            if (intact)
                memcpy(&h, record.data(), sizeof h);
            intact = intact && h.page < QB_MAX_PAGES &&
                     h.checksum == imageChecksum(head.salt, h.page, image, head.page_size);
            if (intact)
                ok = writeAt(data, static_cast<int64_t>(h.page) * head.page_size, image, head.page_size);
        }
    }
    CloseHandle(journal);
    if (ok && started)
        ok = truncateTo(data, static_cast<int64_t>(first.original_size)) && FlushFileBuffers(data);
    if (!ok || !DeleteFileW(name.c_str()))
        return qb_report_error(QB_E_IO, name.c_str());
    return 0;
}

short qb_journal_start(qb_file* f)
{
    qb_journal_drop(f);
    f->journal = new (std::nothrow) qb_journal;
    return f->journal ? 0 : qb_report_error(QB_E_NOMEM, nullptr);
}

void qb_journal_drop(qb_file* f)
{
    if (!f->journal)
        return;
    if (f->journal->file != INVALID_HANDLE_VALUE)
        CloseHandle(f->journal->file);
    delete f->journal;
    f->journal = nullptr;
}

short qb_journal_protect_bytes(qb_file* f, int64_t offset, int64_t length)
{
    if (!f->journal || length <= 0)
        return 0;
    const int64_t p = f->header.page_size;
    std::vector<uint16_t> pages;
    for (int64_t page = offset / p; page <= (offset + length - 1) / p && page < QB_MAX_PAGES; ++page)
        pages.push_back(static_cast<uint16_t>(page));
    return journalPages(f, pages.data(), pages.size());
}

short qb_journal_protect_pages(qb_file* f, const uint16_t* pages, size_t count)
{
    return journalPages(f, pages, count);
}

short qb_journal_commit(qb_file* f)
{
    qb_journal* j = f->journal;
    if (!j || j->original_size < 0)
        return 0;
    if (!FlushFileBuffers(f->os_handle))
        return qb_fail(f, qb_report_error(QB_E_IO, f->file_name));
    if (j->file != INVALID_HANDLE_VALUE || j->stuck) {
        if (j->file != INVALID_HANDLE_VALUE)
            CloseHandle(j->file);
        j->file = INVALID_HANDLE_VALUE;
        std::wstring name = qb_journal_name(f->file_name);
        // Left behind, the journal would undo this bracket at the next opening.
        j->stuck = !DeleteFileW(name.c_str());
        if (j->stuck)
            return qb_fail(f, qb_report_error(QB_E_IO, name.c_str()));
    }
    resetBracket(j);
    return 0;
}

short qb_journal_rollback(qb_file* f)
{
    qb_journal* j = f->journal;
    if (!j || j->original_size < 0)
        return 0;
    const int64_t size = j->original_size;
    resetBracket(j);
    if (qb_journal_exists(f->file_name))
        return qb_journal_recover(f->os_handle, f->file_name);
    // Only pages appended in this bracket were written.
    return truncateTo(f->os_handle, size) ? 0 : qb_report_error(QB_E_IO, f->file_name);
}
