// The engine heap: every block the Velda API hands out comes from here.
//
// Record copies carry a small header in front: a tag derived from the block's
// own address and a per-process secret, and the usable size. The free routine
// also receives blocks from elsewhere (geometry, attachments), so it keeps a
// block only when the tag matches; anything else goes to the runtime's free as
// before. Kept blocks live in a short per-thread list (Win32 TLS: no lock), so
// a block freed on another thread than it came from is simply kept there.
#include <windows.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "database/qb_memory.h"
#include "database/velda.h"

namespace {

struct RecordHead {
    uint64_t tag;
    uint64_t size;
};
// 16 bytes in both trees: a record block keeps the alignment the runtime gave.
static_assert(sizeof(RecordHead) == 16, "record head size");

constexpr int kGrain = 64;               // usable sizes are multiples of this
constexpr int kLargestKept = 16 * kGrain; // larger records go to the heap plainly
constexpr int kKeptPerThread = 8;

struct KeptBlocks {
    int count;
    uint8_t* blocks[kKeptPerThread];
};

DWORD gKeptIndex = TLS_OUT_OF_INDEXES;
uint64_t gSecret = 0;

RecordHead* headOf(void* block)
{
    return static_cast<RecordHead*>(block) - 1;
}

uint64_t sizeOf(void* block)
{
    return headOf(block)->size;
}

uint64_t tagFor(const void* block)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block)) ^ gSecret;
}

// Every block the free routine receives is a runtime heap block, which the
// heap's own bookkeeping precedes, so the 16 bytes before it can be read.
bool isRecordBlock(void* block)
{
    if (gSecret == 0)
        return false;
    const RecordHead* head = headOf(block);
    return head->tag == tagFor(block) && head->size >= kGrain && head->size <= kLargestKept &&
           head->size % kGrain == 0;
}

void freeRecordBlock(void* block)
{
    RecordHead* head = headOf(block);
    head->tag = 0;
    free(head);
}

KeptBlocks* keptBlocks(bool make)
{
    if (gKeptIndex == TLS_OUT_OF_INDEXES)
        return nullptr;
    auto* kept = static_cast<KeptBlocks*>(TlsGetValue(gKeptIndex));
    if (!kept && make) {
        kept = static_cast<KeptBlocks*>(calloc(1, sizeof(KeptBlocks)));
        if (kept && !TlsSetValue(gKeptIndex, kept)) {
            free(kept);
            kept = nullptr;
        }
    }
    return kept;
}

// A full list gives up its smallest block for a larger one: larger blocks
// serve more of the records that follow.
void keepOrFree(void* block)
{
    KeptBlocks* kept = keptBlocks(true);
    if (!kept) {
        freeRecordBlock(block);
        return;
    }
    if (kept->count < kKeptPerThread) {
        kept->blocks[kept->count++] = static_cast<uint8_t*>(block);
        return;
    }
    int smallest = 0;
    for (int i = 1; i < kept->count; ++i)
        if (sizeOf(kept->blocks[i]) < sizeOf(kept->blocks[smallest]))
            smallest = i;
    if (sizeOf(kept->blocks[smallest]) < sizeOf(block)) {
        freeRecordBlock(kept->blocks[smallest]);
        kept->blocks[smallest] = static_cast<uint8_t*>(block);
    } else {
        freeRecordBlock(block);
    }
}

} // namespace

void qb_memory_attach()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    uint64_t x = static_cast<uint64_t>(t.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
                 static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&t));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    gSecret = x | 1;
    gKeptIndex = TlsAlloc();
}

void qb_memory_detach()
{
    qb_memory_thread_end();
    if (gKeptIndex != TLS_OUT_OF_INDEXES)
        TlsFree(gKeptIndex);
    gKeptIndex = TLS_OUT_OF_INDEXES;
}

void* qb_alloc_record_block(int size)
{
    if (size < 0)
        return nullptr;
    if (size > kLargestKept || gSecret == 0)
        return qb_alloc_mem(size);
    if (KeptBlocks* kept = keptBlocks(false)) {
        int best = -1;
        for (int i = 0; i < kept->count; ++i)
            if (sizeOf(kept->blocks[i]) >= static_cast<uint64_t>(size) &&
                (best < 0 || sizeOf(kept->blocks[i]) < sizeOf(kept->blocks[best])))
                best = i;
        if (best >= 0) {
            uint8_t* block = kept->blocks[best];
            kept->blocks[best] = kept->blocks[--kept->count];
            return block;
        }
    }
    const int usable = size <= kGrain ? kGrain : (size + kGrain - 1) / kGrain * kGrain;
    auto* head = static_cast<RecordHead*>(malloc(sizeof(RecordHead) + static_cast<size_t>(usable)));
    if (!head)
        return nullptr;
    head->size = static_cast<uint64_t>(usable);
    head->tag = tagFor(head + 1);
    return head + 1;
}

void qb_memory_thread_end()
{
    KeptBlocks* kept = keptBlocks(false);
    if (!kept)
        return;
    for (int i = 0; i < kept->count; ++i)
        freeRecordBlock(kept->blocks[i]);
    free(kept);
    TlsSetValue(gKeptIndex, nullptr);
}

void* qb_alloc_mem(int size)
{
    if (size < 0)
        return nullptr;
    return malloc(size > 0 ? static_cast<size_t>(size) : 1);
}

void* qb_realloc_mem(void* block, int size)
{
    if (size < 0)
        return nullptr;
    if (!block || !isRecordBlock(block))
        return realloc(block, size > 0 ? static_cast<size_t>(size) : 1);
    void* grown = qb_alloc_mem(size);
    if (grown) {
        const uint64_t old = sizeOf(block);
        memcpy(grown, block, static_cast<size_t>(old < static_cast<uint64_t>(size) ? old : static_cast<uint64_t>(size)));
        keepOrFree(block);
    }
    return grown;
}

void qb_free_mem(void* block)
{
    if (block && isRecordBlock(block))
        keepOrFree(block);
    else
        free(block);
}

void gm_poly_release(void* block)
{
    qb_free_mem(block);
}

int qbreleaseatt(void* block)
{
    qb_free_mem(block);
    return 0;
}

int qbreleaserec(void* block)
{
    return qbreleaseatt(block);
}

int qbreleasestreambuf(void* block)
{
    return qbreleaseatt(block);
}

int qbreleaseahm(void* block)
{
    return qbreleaseatt(block);
}
