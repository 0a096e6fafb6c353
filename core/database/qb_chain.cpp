// Chains of pages that hold a record body or an attachment as consecutive data.
#include <string.h>

#include <vector>

#include "database/qb_file.h"
#include "database/qb_journal.h"

namespace {

int chunkSize(const qb_file* f)
{
    return f->header.page_size - QB_CHAIN_HEAD;
}

// Puts a page on the free list without reading it (it is cleared anyway).
void freePageNumber(qb_file* f, uint16_t page, int keepSlot)
{
    short slot = qb_claim_data_slot(f, page, keepSlot);
    if (slot >= 0)
        qb_free_page(f, slot);
}

// Next page of a cached chain page; 0 when the chain ends there (QB_NO_PAGE
// or 0). Page numbers are unsigned: pages from 0x8000 on continue a chain.
uint16_t nextOf(const qb_file* f, int slot)
{
    uint16_t next = qb_get_u16(f->slots[slot].buffer + QB_PAGE_HEAD);
    return next == QB_NO_PAGE ? 0 : next;
}

// The pages of a chain in order; stops at the first page that is not a chain
// page of this file. A chain that comes back to one of its pages is damaged
// (-20): freeing a page twice would tie the free list into a loop.
std::vector<uint16_t> chainPages(qb_file* f, uint16_t first, int keepSlot)
{
    std::vector<uint16_t> pages;
    std::vector<bool> seen(f->header.page_count, false);
    uint16_t page = first;
    while (qb_page_in_file(f, page) && f->last_error == 0) {
        if (seen[page]) {
            qb_fail(f, QB_E_DAMAGED);
            break;
        }
        seen[page] = true;
        short slot = qb_data_page_slot(f, page, keepSlot);
        if (slot < 0 || f->slots[slot].buffer[0] != QB_PAGE_CHAIN)
            break;
        pages.push_back(page);
        page = nextOf(f, slot);
    }
    return pages;
}

} // namespace

int32_t qb_write_chain(qb_file* f, uint16_t oldFirst, const uint8_t* data, int32_t length, int keepSlot)
{
    if (f->last_error)
        return f->last_error;
    if (length < 0 || (length > 0 && !data))
        return qb_fail(f, QB_E_RECSIZE);
    std::vector<uint16_t> old = oldFirst ? chainPages(f, oldFirst, keepSlot) : std::vector<uint16_t>();
    f->last_error = 0;
    const int chunk = chunkSize(f);
    const int32_t nChunks = length == 0 ? 1 : (length + chunk - 1) / chunk;
    // The pages first, taken for the last chunk first (each page names the
    // page written before it), so that all this chain overwrites is
    // journaled in one batch.
    std::vector<uint16_t> pages(static_cast<size_t>(nChunks), 0);
    for (int32_t i = nChunks - 1; i >= 0; --i) {
        int32_t page = i < static_cast<int32_t>(old.size()) ? old[static_cast<size_t>(i)] : qb_alloc_page(f);
        if (page < 0)
            return page;
        pages[static_cast<size_t>(i)] = static_cast<uint16_t>(page);
    }
    std::vector<uint16_t> touched = pages;
    if (old.size() > pages.size())
        touched.insert(touched.end(), old.begin() + nChunks, old.end());
    if (qb_journal_protect_pages(f, touched.data(), touched.size()) < 0)
        return f->last_error;
    uint16_t next = QB_NO_PAGE;
    for (int32_t i = nChunks - 1; i >= 0; --i) {
        const uint16_t page = pages[static_cast<size_t>(i)];
        short slot = qb_claim_data_slot(f, page, keepSlot);
        if (slot < 0)
            return slot;
        int32_t offset = i * chunk;
        int32_t n = length - offset < chunk ? length - offset : chunk;
        uint8_t* p = f->slots[slot].buffer;
        p[0] = QB_PAGE_CHAIN;
        qb_put_u16(p + 1, static_cast<uint16_t>(n + QB_CHAIN_HEAD));
        qb_put_u16(p + QB_PAGE_HEAD, next);
        if (n > 0)
            memcpy(p + QB_CHAIN_HEAD, data + offset, static_cast<size_t>(n));
        qb_mark_dirty(f, slot);
        qb_write_slot(f, slot);
        if (f->last_error)
            return f->last_error;
        next = page;
    }
    for (size_t i = static_cast<size_t>(nChunks); i < old.size(); ++i)
        freePageNumber(f, old[i], keepSlot);
    return f->last_error ? f->last_error : pages[0];
}

short qb_read_chain(qb_file* f, uint16_t first, uint8_t* dest, int32_t maxLength, int keepSlot, int32_t* readLength)
{
    int32_t total = 0;
    uint16_t page = first;
    uint32_t visited = 0;
    if (readLength)
        *readLength = 0;
    while (page != 0) {
        if (++visited > f->header.page_count)
            return qb_fail(f, QB_E_DAMAGED);
        short slot = qb_data_page_slot(f, page, keepSlot);
        if (slot < 0)
            return f->last_error == QB_E_IO ? f->last_error : qb_fail(f, QB_E_DAMAGED);
        if (qb_check_page(f, slot, QB_PAGE_CHAIN) < 0)
            return QB_E_DAMAGED;
        const uint8_t* p = f->slots[slot].buffer;
        int32_t n = qb_get_u16(p + 1) - QB_CHAIN_HEAD;
        if (total + n > maxLength)
            return qb_fail(f, QB_E_DAMAGED);
        memcpy(dest + total, p + QB_CHAIN_HEAD, static_cast<size_t>(n));
        total += n;
        page = nextOf(f, slot);
    }
    if (readLength)
        *readLength = total;
    return 0;
}

void qb_free_chain(qb_file* f, uint16_t first, int keepSlot)
{
    std::vector<uint16_t> pages = chainPages(f, first, keepSlot);
    if (qb_journal_protect_pages(f, pages.data(), pages.size()) < 0)
        return;
    for (uint16_t page : pages)
        freePageNumber(f, page, keepSlot);
}
