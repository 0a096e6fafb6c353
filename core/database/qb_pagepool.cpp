// The page pool of an open data file: pages found by page number, the least
// recently kept unchanged page given up first (unless the pool thrashes),
// changed pages written in page order with consecutive pages in one write.
#include "database/qb_pagepool.h"

#include <string.h>

#include <algorithm>
#include <mutex>
#include <new>

#include "database/qb_journal.h"

namespace {

// A pool page; unchanged and changed pages sit on separate recency lists, so
// that the page to give up is always at hand.
struct PoolPage {
    uint8_t* buffer = nullptr;
    uint16_t page = 0;
    bool changed = false;
    int32_t older = -1;
    int32_t newer = -1;
};

struct RecencyList {
    int32_t oldest = -1;
    int32_t newest = -1;
};

// Most bytes gathered for one write of consecutive pages.
constexpr size_t kRunBytes = 256 * 1024;
// Bytes of the group of pages read together, and the reads of single pages in
// an opening before groups are read (an operation that touches a few pages
// should not pay for more).
constexpr size_t kGroupBytes = 64 * 1024;
constexpr int kSingleReads = 16;
// Pages an opening that only reads reads one by one once its warm buffers
// are used up, before it maps the file: mapping and unmapping a view cost
// more than a few reads.
constexpr int kTailReads = 32;
// Pages looked at, from the one kept last, for a data page to give up while
// the pool thrashes (index pages are wanted again soon).
constexpr int kRecentLook = 8;
// Largest file read through a view: a 32-bit process keeps its address space
// for the heap, and reads larger files as before.
constexpr uint64_t kMaxViewBytes = sizeof(void*) < 8 ? uint64_t{256} << 20 : uint64_t{1} << 40;
// Most bytes of blocks kept for reuse after their pools closed.
constexpr size_t kRecycledBytes = 2 * QB_POOL_BYTES;

// Memory of a pool's page buffers: consecutive pages, so that a group read
// lands in the buffers its pages are kept in.
struct Block {
    uint8_t* bytes;
    size_t pages;
};

// Blocks of page buffers of pools that closed, kept for the next pools of the
// process (files of one process may be open in several threads): memory
// touched once is far cheaper to use again than memory the system has to
// hand out anew. Only blocks of one size are kept, that of a whole group.
// One more block of that size is kept as the landing of groups read aside:
// memory the system has read a file into before takes the next read at the
// cost of the copy, where memory it writes into for the first time (even
// memory the program has touched, and the pages of a view) costs a fault a
// page.
class Recycled {
public:
    uint8_t* take(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes != bytes_ || blocks_.empty())
            return nullptr;
        uint8_t* b = blocks_.back();
        blocks_.pop_back();
        return b;
    }

    bool holds(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes == bytes_ && !blocks_.empty();
    }

    // The kept landing when it has the size, else a new block (null when out of memory).
    uint8_t* takeLanding(size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (landing_ && landingBytes_ == bytes) {
                uint8_t* b = landing_;
                landing_ = nullptr;
                return b;
            }
        }
        return static_cast<uint8_t*>(qb_alloc_mem(static_cast<int>(bytes)));
    }

    // Keeps a landing; one kept already is freed (the one given last was read into last).
    void giveLanding(uint8_t* b, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        qb_free_mem(landing_);
        landing_ = b;
        landingBytes_ = bytes;
    }

    void freeAll()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (uint8_t* b : blocks_)
            qb_free_mem(b);
        blocks_.clear();
        qb_free_mem(landing_);
        landing_ = nullptr;
    }

    // Keeps the blocks of a whole group (bytes each) that fit, blocks of one
    // size at a time; frees the rest.
    void give(const std::vector<Block>& blocks, size_t pageSize, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (blocks_.empty())
            bytes_ = bytes;
        for (const Block& b : blocks) {
            if (b.pages * pageSize == bytes && bytes == bytes_ && (blocks_.size() + 1) * bytes <= kRecycledBytes)
                blocks_.push_back(b.bytes);
            else
                qb_free_mem(b.bytes);
        }
    }

private:
    std::mutex mutex_;
    size_t bytes_ = 0;
    std::vector<uint8_t*> blocks_;
    uint8_t* landing_ = nullptr;
    size_t landingBytes_ = 0;
};

// Never destroyed: files may still close while the library's statics go.
Recycled& recycled()
{
    static Recycled* r = new Recycled;
    return *r;
}

} // namespace

struct qb_pagepool {
    std::vector<PoolPage> pages;
    std::vector<int32_t> unused;   // indices of `pages` free for reuse
    std::vector<int32_t> where;    // by page number: index in `pages`, or -1
    std::vector<uint8_t*> spare;   // buffers that hold no page
    std::vector<Block> blocks;     // the memory of every buffer the pool allocated
    std::vector<uint8_t*> own;     // the slots' buffers when the pool started: theirs to take back
    RecencyList unchanged;
    RecencyList changed;
    size_t buffers = 0;            // allocated by the pool (pages of its blocks), wherever they are now
    size_t limit = 0;              // most buffers
    int reads = 0;                 // reads of the file in this opening (a group counts once)
    int tailReads = 0;             // single reads after the warm buffers were used up
    uint8_t* landing = nullptr;    // where groups read without a block of their own land
    std::vector<bool> dropped;     // by page number: given up for room and not read again since
    // The last page read had been given up for room: the pages the work goes
    // round do not fit (a walk round a file larger than the pool), and giving
    // up the page kept longest ago would give up the one wanted next.
    bool thrashing = false;
    // A read-only view of the file, for an opening that only reads: no
    // writer can open the file beside it (it is shared for reading alone),
    // so the view stays the file's bytes, and a page is read by pointing a
    // slot at it, with no copy. Mapped once the pool would read groups.
    HANDLE mapping = nullptr;
    const uint8_t* view = nullptr;
    uint32_t viewPages = 0;        // whole pages of the file the view holds
    bool viewTried = false;
    bool viewAllowed = true;
    std::vector<uint8_t*> parked;  // buffers of the slots that point into the view
};

namespace {

RecencyList& listOf(qb_pagepool& p, const PoolPage& e)
{
    return e.changed ? p.changed : p.unchanged;
}

void unlink(qb_pagepool& p, int32_t i)
{
    PoolPage& e = p.pages[static_cast<size_t>(i)];
    RecencyList& l = listOf(p, e);
    (e.older >= 0 ? p.pages[static_cast<size_t>(e.older)].newer : l.oldest) = e.newer;
    (e.newer >= 0 ? p.pages[static_cast<size_t>(e.newer)].older : l.newest) = e.older;
    e.older = e.newer = -1;
}

void linkNewest(qb_pagepool& p, int32_t i)
{
    PoolPage& e = p.pages[static_cast<size_t>(i)];
    RecencyList& l = listOf(p, e);
    e.older = l.newest;
    e.newer = -1;
    (l.newest >= 0 ? p.pages[static_cast<size_t>(l.newest)].newer : l.oldest) = i;
    l.newest = i;
}

// Takes page i out of the pool; its buffer goes to the caller.
uint8_t* removePage(qb_pagepool& p, int32_t i)
{
    unlink(p, i);
    PoolPage& e = p.pages[static_cast<size_t>(i)];
    p.where[e.page] = -1;
    uint8_t* buffer = e.buffer;
    e = PoolPage();
    p.unused.push_back(i);
    return buffer;
}

void addPage(qb_pagepool& p, uint16_t page, uint8_t* buffer, bool changed)
{
    if (p.where.size() <= page)
        p.where.resize(static_cast<size_t>(page) + 1, -1);
    int32_t i;
    if (!p.unused.empty()) {
        i = p.unused.back();
        p.unused.pop_back();
    } else {
        i = static_cast<int32_t>(p.pages.size());
        p.pages.emplace_back();
    }
    PoolPage& e = p.pages[static_cast<size_t>(i)];
    e.buffer = buffer;
    e.page = page;
    e.changed = changed;
    p.where[page] = i;
    linkNewest(p, i);
    if (page < p.dropped.size())
        p.dropped[page] = false;
}

int32_t indexOf(const qb_pagepool* p, uint16_t page)
{
    return p && page < p->where.size() ? p->where[page] : -1;
}

// The unchanged page to give up for room: the one kept longest ago; while the
// pool thrashes, the data page kept last among the few kept last (the work has
// just passed it and comes back to it last), so that the others stay.
int32_t pageToGiveUp(const qb_pagepool& p)
{
    if (p.thrashing) {
        int32_t i = p.unchanged.newest;
        for (int looked = 0; i >= 0 && looked < kRecentLook; ++looked) {
            const PoolPage& e = p.pages[static_cast<size_t>(i)];
            if (e.buffer[0] != QB_PAGE_INDEX)
                return i;
            i = e.older;
        }
    }
    return p.unchanged.oldest;
}

size_t groupPages(const qb_file* f)
{
    return std::max<size_t>(1, kGroupBytes / f->header.page_size);
}

// A new block of page buffers for the pool (a recycled one when it is of a
// whole group's size); null when out of memory.
uint8_t* takeBlock(qb_file* f, qb_pagepool& p, size_t pages)
{
    const size_t bytes = pages * f->header.page_size;
    uint8_t* b = pages == groupPages(f) ? recycled().take(bytes) : nullptr;
    if (!b)
        b = static_cast<uint8_t*>(qb_alloc_mem(static_cast<int>(bytes)));
    if (!b)
        return nullptr;
    p.blocks.push_back({b, pages});
    p.buffers += pages;
    return b;
}

// A buffer that holds no page: a spare one, one of a new block while the pool
// is below its limit (the block's others become spare), or the one of an
// unchanged page given up for room (the changed pages are written first when
// there is none). Null when none can be had.
uint8_t* freeBuffer(qb_file* f, qb_pagepool& p)
{
    if (!p.spare.empty()) {
        uint8_t* b = p.spare.back();
        p.spare.pop_back();
        return b;
    }
    if (p.buffers < p.limit) {
        const size_t pages = std::min(groupPages(f), p.limit - p.buffers);
        if (uint8_t* b = takeBlock(f, p, pages)) {
            for (size_t k = pages - 1; k > 0; --k)
                p.spare.push_back(b + k * f->header.page_size);
            return b;
        }
    }
    if (p.unchanged.oldest < 0 && p.changed.oldest >= 0 && qb_pool_write(f, false) < 0)
        return nullptr;
    const int32_t i = pageToGiveUp(p);
    if (i < 0)
        return nullptr;
    const uint16_t page = p.pages[static_cast<size_t>(i)].page;
    if (p.dropped.size() <= page)
        p.dropped.resize(static_cast<size_t>(page) + 1, false);
    p.dropped[page] = true;
    return removePage(p, i);
}

// In an opening that only reads, a buffer for a page of a group read aside
// without giving up a page or taking new memory: a spare one, or one of a
// block a closed pool left while the pool is below its limit. Null when
// there is none: the view is cheaper than memory touched for the first time.
uint8_t* warmBuffer(qb_file* f, qb_pagepool& p)
{
    if (!p.spare.empty()) {
        uint8_t* b = p.spare.back();
        p.spare.pop_back();
        return b;
    }
    const size_t pages = groupPages(f);
    if (p.buffers + pages > p.limit)
        return nullptr;
    uint8_t* b = recycled().take(pages * f->header.page_size);
    if (!b)
        return nullptr;
    p.blocks.push_back({b, pages});
    p.buffers += pages;
    for (size_t k = pages - 1; k > 0; --k)
        p.spare.push_back(b + k * f->header.page_size);
    return b;
}

// True for an opening that only reads and may map the file: it keeps pages
// in warm buffers alone, and reads the others through the view.
bool warmOnly(const qb_file* f, const qb_pagepool& p)
{
    return f->open_mode == 0 && p.viewAllowed && (!p.viewTried || p.view);
}

// True when a group read aside would find warm buffers for a good part of its pages.
bool hasWarmBuffers(const qb_file* f, const qb_pagepool& p)
{
    const size_t pages = groupPages(f);
    return p.spare.size() >= pages / 2 ||
           (p.buffers + pages <= p.limit && recycled().holds(pages * f->header.page_size));
}

bool heldBySlot(const qb_file* f, uint16_t page, int exceptSlot)
{
    for (int i = 0; i < f->slot_count; ++i)
        if (i != exceptSlot && f->slots[i].page == page)
            return true;
    return false;
}

// Reads the group of pages around page in one call into the slot; false when
// the file ends before the page does or no memory is left (the caller's
// single read then reports it). While the pool has room for the whole group
// (and warm is false), the group lands in a new block: the slot takes the
// page's buffer there (its own becomes spare), the other pages stay where
// they landed, and the buffers of pages held already or past the file's end
// become spare. Otherwise the group is read aside, into the landing, and its
// pages copied: into buffers the pool has without giving up a page, or with
// warm, into warm buffers alone.
bool readGroup(qb_file* f, qb_pagepool& p, uint16_t page, int slot, bool warm)
{
    const size_t size = f->header.page_size;
    const auto perGroup = static_cast<uint32_t>(groupPages(f));
    const uint32_t first = std::max<uint32_t>(1, page - page % perGroup);
    const uint32_t end = std::min<uint32_t>(first + perGroup, f->header.page_count);
    const size_t pages = end - first;
    uint8_t* block = !warm && p.buffers + pages <= p.limit ? takeBlock(f, p, pages) : nullptr;
    if (!block && !p.landing)
        p.landing = recycled().takeLanding(perGroup * size);
    uint8_t* bytes = block ? block : p.landing;
    if (!bytes)
        return false;
    const int32_t got = qb_read_at(f, static_cast<int64_t>(first) * static_cast<int64_t>(size), bytes,
                                   static_cast<DWORD>(pages * size));
    const uint32_t complete = got < 0 ? 0 : static_cast<uint32_t>(static_cast<size_t>(got) / size);
    const bool found = page - first < complete;
    uint8_t*& buffer = f->slots[slot].buffer;
    if (!block) {
        if (!found)
            return false;
        memcpy(buffer, bytes + (page - first) * size, size);
        for (uint32_t k = 0; k < complete && (warm || p.buffers < p.limit || !p.spare.empty()); ++k) {
            const auto other = static_cast<uint16_t>(first + k);
            if (other == page || indexOf(&p, other) >= 0 || heldBySlot(f, other, -1))
                continue;
            uint8_t* b = warm ? warmBuffer(f, p) : freeBuffer(f, p);
            if (!b)
                break;
            memcpy(b, bytes + k * size, size);
            addPage(p, other, b, false);
        }
        return true;
    }
    for (uint32_t k = 0; k < pages; ++k) {
        const auto other = static_cast<uint16_t>(first + k);
        uint8_t* b = block + k * size;
        if (found && other == page) {
            p.spare.push_back(buffer);
            buffer = b;
        } else if (!found || k >= complete || indexOf(&p, other) >= 0 || heldBySlot(f, other, -1)) {
            p.spare.push_back(b);
        } else {
            addPage(p, other, b, false);
        }
    }
    return found;
}

// Maps the file read-only once, for an opening that only reads; a file too
// large for a view, or a mapping that fails, is read as before.
void mapView(qb_file* f, qb_pagepool& p)
{
    p.viewTried = true;
    LARGE_INTEGER size{};
    if (!p.viewAllowed || f->open_mode != 0 || !GetFileSizeEx(f->os_handle, &size) || size.QuadPart <= 0 ||
        static_cast<uint64_t>(size.QuadPart) > kMaxViewBytes)
        return;
    const uint64_t pages = std::min<uint64_t>(static_cast<uint64_t>(size.QuadPart) / f->header.page_size,
                                              f->header.page_count);
    if (pages < 2)
        return;
    p.mapping = CreateFileMappingW(f->os_handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!p.mapping)
        return;
    p.view = static_cast<const uint8_t*>(MapViewOfFile(p.mapping, FILE_MAP_READ, 0, 0, 0));
    if (!p.view) {
        CloseHandle(p.mapping);
        p.mapping = nullptr;
        return;
    }
    p.viewPages = static_cast<uint32_t>(pages);
}

bool pointsIntoView(const qb_file* f, const qb_pagepool& p, const uint8_t* b)
{
    return p.view && b >= p.view && b < p.view + static_cast<size_t>(p.viewPages) * f->header.page_size;
}

// A slot that points into the view takes a parked buffer back; false for one that does not.
bool unpoint(qb_file* f, qb_pagepool& p, int slot)
{
    uint8_t*& buffer = f->slots[slot].buffer;
    if (!pointsIntoView(f, p, buffer))
        return false;
    buffer = p.parked.back();
    p.parked.pop_back();
    return true;
}

// Slots that point into the view take a parked buffer back, with the page's bytes.
void unpointSlots(qb_file* f, qb_pagepool& p)
{
    for (int i = 0; i < f->slot_count; ++i) {
        const uint8_t* at = f->slots[i].buffer;
        if (unpoint(f, p, i))
            memcpy(f->slots[i].buffer, at, f->header.page_size);
    }
}

void unmapView(qb_pagepool& p)
{
    if (p.view)
        UnmapViewOfFile(p.view);
    if (p.mapping)
        CloseHandle(p.mapping);
    p.view = nullptr;
    p.mapping = nullptr;
    p.viewPages = 0;
}

// Gives the slots that hold buffers of the pool's blocks their own back, with
// the same bytes: the blocks go when the pool does. Every buffer a slot gave
// the pool is still among its pages or spare ones (the pool frees none while
// it lives), and every exchange was one for one.
void returnSlotBuffers(qb_file* f, const qb_pagepool& p)
{
    auto inSlot = [f](const uint8_t* b) {
        for (int i = 0; i < f->slot_count; ++i)
            if (f->slots[i].buffer == b)
                return true;
        return false;
    };
    std::vector<uint8_t*> away;
    for (uint8_t* b : p.own)
        if (!inSlot(b))
            away.push_back(b);
    for (int i = 0; i < f->slot_count && !away.empty(); ++i) {
        uint8_t*& buffer = f->slots[i].buffer;
        if (std::find(p.own.begin(), p.own.end(), buffer) != p.own.end())
            continue;
        memcpy(away.back(), buffer, f->header.page_size);
        buffer = away.back();
        away.pop_back();
    }
}

struct Dirty {
    uint16_t page;
    const uint8_t* buffer;
};

// Writes pages sorted by number, runs of consecutive pages gathered into one write.
short writeSorted(qb_file* f, const std::vector<Dirty>& dirty)
{
    const size_t size = f->header.page_size;
    const size_t maxRun = std::max<size_t>(1, kRunBytes / size);
    std::vector<uint8_t> run;
    for (size_t i = 0; i < dirty.size() && f->last_error == 0;) {
        size_t n = 1;
        while (i + n < dirty.size() && n < maxRun && dirty[i + n].page == dirty[i].page + n)
            ++n;
        if (n == 1) {
            qb_write_page_raw(f, dirty[i].page, dirty[i].buffer);
        } else {
            run.resize(n * size);
            for (size_t k = 0; k < n; ++k)
                memcpy(run.data() + k * size, dirty[i + k].buffer, size);
            const int64_t offset = static_cast<int64_t>(dirty[i].page) * static_cast<int64_t>(size);
            if (qb_write_at(f, offset, run.data(), static_cast<DWORD>(run.size())) != static_cast<int32_t>(run.size()))
                qb_fail(f, QB_E_IO);
        }
        i += n;
    }
    return f->last_error;
}

} // namespace

short qb_pool_start(qb_file* f)
{
    qb_pool_drop(f);
    f->pool = new (std::nothrow) qb_pagepool;
    if (!f->pool)
        return qb_report_error(QB_E_NOMEM, nullptr);
    f->pool->limit = static_cast<size_t>(std::max<int64_t>(QB_POOL_BYTES / f->header.page_size, 1));
    for (int i = 0; i < f->slot_count; ++i)
        f->pool->own.push_back(f->slots[i].buffer);
    return 0;
}

void qb_pool_drop(qb_file* f)
{
    qb_pagepool* p = f->pool;
    if (!p)
        return;
    unpointSlots(f, *p);
    unmapView(*p);
    returnSlotBuffers(f, *p);
    const size_t groupBytes = groupPages(f) * f->header.page_size;
    recycled().give(p->blocks, f->header.page_size, groupBytes);
    if (p->landing)
        recycled().giveLanding(p->landing, groupBytes);
    delete p;
    f->pool = nullptr;
}

void qb_pool_set_limit(qb_file* f, size_t pages)
{
    if (f->pool)
        f->pool->limit = std::max<size_t>(pages, 1);
}

bool qb_pool_holds(const qb_file* f, uint16_t page)
{
    return indexOf(f->pool, page) >= 0;
}

bool qb_pool_take(qb_file* f, int slot, uint16_t page)
{
    qb_pagepool* p = f->pool;
    const int32_t i = indexOf(p, page);
    if (i < 0)
        return false;
    qb_cache_slot& s = f->slots[slot];
    const bool changed = p->pages[static_cast<size_t>(i)].changed;
    p->spare.push_back(s.buffer);
    s.buffer = removePage(*p, i);
    s.page = page;
    s.dirty = changed ? 1 : 0;
    return true;
}

short qb_pool_keep(qb_file* f, int slot)
{
    qb_cache_slot& s = f->slots[slot];
    qb_pagepool* p = f->pool;
    // A page of the view needs no keeping: it is pointed at again when wanted.
    if (p && unpoint(f, *p, slot)) {
        s.page = 0;
        s.dirty = 0;
        return f->last_error;
    }
    if (f->last_error)
        return f->last_error;
    // A page that another slot holds as well (only in a damaged file) stays
    // out of the pool, so that the pool never holds a page a slot holds.
    if (!p || !qb_page_in_file(f, s.page) || heldBySlot(f, s.page, slot)) {
        qb_write_slot(f, slot);
        return f->last_error;
    }
    uint8_t* fresh = warmOnly(f, *p) ? warmBuffer(f, *p) : freeBuffer(f, *p);
    if (!fresh) {
        // Out of memory, or of warm buffers in an opening that only reads:
        // the page goes to the file as it did without a pool (unchanged, it
        // is read again when wanted).
        qb_write_slot(f, slot);
        return f->last_error;
    }
    addPage(*p, s.page, s.buffer, s.dirty != 0);
    s.buffer = fresh;
    s.page = 0;
    s.dirty = 0;
    return 0;
}

bool qb_pool_add_new(qb_file* f, uint16_t page)
{
    qb_pagepool* p = f->pool;
    if (!p || indexOf(p, page) >= 0)
        return false;
    uint8_t* b = freeBuffer(f, *p);
    if (!b)
        return false;
    memset(b, 0, f->header.page_size);
    addPage(*p, page, b, true);
    return true;
}

short qb_pool_read(qb_file* f, uint16_t page, int slot)
{
    qb_pagepool* p = f->pool;
    if (p) {
        p->thrashing = page < p->dropped.size() && p->dropped[page];
        if (p->thrashing)
            p->dropped[page] = false;
    }
    if (p)
        unpoint(f, *p, slot);
    if (p && !f->last_error && ++p->reads > kSingleReads) {
        // An opening that only reads fills warm buffers while it has them,
        // and points into the view once it has none.
        if (warmOnly(f, *p)) {
            if (hasWarmBuffers(f, *p) && readGroup(f, *p, page, slot, true))
                return 0;
            if (!p->viewTried && ++p->tailReads <= kTailReads)
                return qb_read_page_raw(f, page, f->slots[slot].buffer);
        }
        if (!p->viewTried)
            mapView(f, *p);
        if (page < p->viewPages) {
            uint8_t*& buffer = f->slots[slot].buffer;
            p->parked.push_back(buffer);
            buffer = const_cast<uint8_t*>(p->view) + static_cast<size_t>(page) * f->header.page_size;
            return 0;
        }
        if (p->buffers < p->limit && readGroup(f, *p, page, slot, false))
            return 0;
    }
    return qb_read_page_raw(f, page, f->slots[slot].buffer);
}

void qb_pool_free_kept()
{
    recycled().freeAll();
}

void qb_pool_allow_view(qb_file* f, bool allow)
{
    if (f->pool)
        f->pool->viewAllowed = allow;
}

bool qb_pool_viewing(const qb_file* f)
{
    return f->pool && f->pool->view;
}

int qb_pool_reads(const qb_file* f)
{
    return f->pool ? f->pool->reads : 0;
}

size_t qb_pool_buffers(const qb_file* f)
{
    return f->pool ? f->pool->buffers : 0;
}

void qb_pool_changed_pages(const qb_file* f, std::vector<uint16_t>* pages)
{
    const qb_pagepool* p = f->pool;
    if (!p)
        return;
    for (int32_t i = p->changed.oldest; i >= 0; i = p->pages[static_cast<size_t>(i)].newer)
        pages->push_back(p->pages[static_cast<size_t>(i)].page);
}

short qb_pool_write(qb_file* f, bool slots)
{
    if (f->last_error)
        return f->last_error;
    qb_pagepool* p = f->pool;
    std::vector<Dirty> dirty;
    if (p)
        for (int32_t i = p->changed.oldest; i >= 0; i = p->pages[static_cast<size_t>(i)].newer)
            dirty.push_back({p->pages[static_cast<size_t>(i)].page, p->pages[static_cast<size_t>(i)].buffer});
    if (slots)
        for (int i = 0; i < f->slot_count; ++i)
            if (f->slots[i].dirty && qb_page_in_file(f, f->slots[i].page))
                dirty.push_back({f->slots[i].page, f->slots[i].buffer});
    if (dirty.empty())
        return 0;
    std::vector<uint16_t> numbers;
    numbers.reserve(dirty.size());
    for (const Dirty& d : dirty)
        numbers.push_back(d.page);
    if (qb_journal_protect_pages(f, numbers.data(), numbers.size()) < 0)
        return f->last_error;
    std::sort(dirty.begin(), dirty.end(), [](const Dirty& a, const Dirty& b) { return a.page < b.page; });
    if (writeSorted(f, dirty) < 0)
        return f->last_error;
    if (p) {
        while (p->changed.oldest >= 0) {
            const int32_t i = p->changed.oldest;
            unlink(*p, i);
            p->pages[static_cast<size_t>(i)].changed = false;
            linkNewest(*p, i);
        }
    }
    if (slots)
        for (int i = 0; i < f->slot_count; ++i)
            if (qb_page_in_file(f, f->slots[i].page))
                f->slots[i].dirty = 0;
    return 0;
}
