// Integrity check of a data file's record index: key order, index keys, page
// use, descriptors and the record count.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "database/qb_index.h"
#include "database/velda_access.h"

namespace {

// Walks the index once from the root in key order and marks the pages it meets in seen_, so a page
// reached by two routes shows up as damage. The first fault ends the walk: fail() writes its text
// and the negative code passes up through the callers. An object serves one run, since lastKey_
// and records_ are not reset.
class Checker {
public:
    Checker(qb_file* f, char* message, int size) : f_(f), message_(message), size_(size) {}

    // Returns 0 for an index in order, else QB_E_DAMAGED. The tree is read before the free list,
    // so that pages in use are already marked when the list is followed.
    short run()
    {
        if (!fileIsWhole())
            return fail("the file ends before its last page");
        if (qb_check_page(f_, 0, QB_PAGE_INDEX) < 0 || qb_page_used(f_, 0) == 0)
            return fail("root page is damaged");
        seen_.assign(f_->header.page_count, 0);
        const int e = f_->entry_size;
        const int rootUsed = qb_page_used(f_, 0);
        for (int r = 0; r < rootUsed; r += e) {
            // The file's key length must not exceed these 50 bytes; lastKey_ has the same limit.
            uint8_t rootKey[50];
            memcpy(rootKey, qb_page_body(f_, 0) + r, static_cast<size_t>(f_->key_length));
            uint16_t page = qb_entry_child(f_, 0, r);
            if (!visit(page))
                return fail("root entry points outside the file or twice to a page");
            short slot = qb_index_page_slot(f_, page, -1);
            if (slot < 0 || qb_check_page(f_, slot, QB_PAGE_INDEX) < 0 || qb_page_used(f_, slot) == 0)
                return fail("level-2 page is damaged");
            // Copied: the data pages below may take the slot's place.
            std::vector<uint8_t> l2(qb_page_body(f_, slot), qb_page_body(f_, slot) + qb_page_used(f_, slot));
            for (size_t o = 0; o < l2.size(); o += static_cast<size_t>(e)) {
                uint16_t child = qb_get_u16(&l2[o] + f_->key_length);
                if (!visit(child))
                    return fail("level-2 entry points outside the file or twice to a page");
                short rc = checkDataPage(child, &l2[o]);
                if (rc < 0)
                    return rc;
            }
            // An index entry carries the largest key below it. A search takes the first entry that
            // is not below its key, so a wrong key here would send it down the wrong branch.
            if (qb_compare_keys(f_, &l2[l2.size() - static_cast<size_t>(e)], rootKey) != 0)
                return fail("root key is not the largest key of its level-2 page");
        }
        // The end record closes the key order. A search for a key above the real records needs it,
        // because it would otherwise run off the last entry.
        if (!haveLast_ || !qb_is_end_key(f_, lastKey_))
            return fail("the end record is missing");
        // The end record is not counted, so a header count of 0 fits an index that holds the end
        // record alone.
        if (records_ != f_->header.record_count)
            return fail("record count differs from the header");
        return checkFreeList();
    }

private:
    bool fileIsWhole() const
    {
        if (f_->memory_held)
            return true;
        LARGE_INTEGER size{};
        // The cast widens the page count first, so the product is formed in 64 bits. A file longer
        // than its pages need also passes.
        return GetFileSizeEx(f_->os_handle, &size) &&
               size.QuadPart >= static_cast<int64_t>(f_->header.page_count) * f_->header.page_size;
    }
    bool visit(uint16_t page)
    {
        // The range test must come first, because seen_ has no element for a page outside the
        // file.
        if (!qb_page_in_file(f_, page) || seen_[page])
            return false;
        seen_[page] = 1;
        return true;
    }
    // Walks the records by their stored sizes and compares their keys with lastKey_. That key
    // carries over from the page before, so the order is tested across page borders too.
    short checkDataPage(uint16_t page, const uint8_t* indexKey)
    {
        short slot = qb_data_page_slot(f_, page, -1);
        if (slot < 0 || qb_check_page(f_, slot, QB_PAGE_DATA) < 0)
            return fail("data page is damaged");
        const int used = qb_page_used(f_, slot);
        if (used == 0)
            return fail("data page is empty");
        const int h = qb_header_length(f_);
        const uint8_t* last = nullptr;
        for (int at = 0; at < used;) {
            // A size of 0 marks an unusable length; going on with it would leave the walk standing
            // still.
            int size = qb_stored_size(f_, slot, at);
            if (size == 0)
                return fail("record length runs past its page");
            const uint8_t* record = qb_page_body(f_, slot) + at;
            // The length is a signed 16-bit number and a negative one marks a descriptor: 0xFFEC
            // reads as -20, an entry of 20 bytes.
            if (static_cast<int16_t>(qb_get_u16(record)) < 0) {
                short rc = checkDescriptor(record, size, h, slot);
                if (rc < 0)
                    return rc;
            }
            const uint8_t* key = qb_record_key(f_, record);
            // Equal keys fail as well, so duplicates are caught here.
            if (haveLast_ && qb_compare_keys(f_, lastKey_, key) >= 0)
                return fail("keys are not ascending");
            memcpy(lastKey_, key, static_cast<size_t>(f_->key_length));
            haveLast_ = true;
            if (!qb_is_end_key(f_, key))
                ++records_;
            last = key;
            at += size;
        }
        if (qb_compare_keys(f_, last, indexKey) != 0)
            return fail("index key is not the largest key of its data page");
        return 0;
    }
    // The descriptor of a record stored with a negative length, in the forms
    // a store writes, and the chains it names (read as a find reads them).
    // The record stays in keepSlot while the chains are read.
    short checkDescriptor(const uint8_t* record, int size, int h, int keepSlot)
    {
        // After the h header bytes come the body page (2 bytes) and body length (2), then, if
        // there is an attachment, its first page (2) and length (4). The entry is thus h + 4 or h
        // + 10 bytes long, and an inline body follows at h + 10: 100 body bytes make h + 110.
        const uint16_t bodyPage = qb_get_u16(record + h);
        const uint16_t bodyLength = qb_get_u16(record + h + 2);
        if (h + bodyLength > QB_MAX_RECORD)
            return fail("record body is longer than a record may be");
        if (size == h + 4)
            return checkChain(bodyPage, bodyLength, keepSlot);
        if (size < h + 10)
            return fail("record descriptor has an impossible length");
        if (bodyPage == 0 && size != h + 10 + bodyLength)
            return fail("inline body length differs from its descriptor");
        if (bodyPage != 0 && size != h + 10)
            return fail("record with a body chain has bytes after its descriptor");
        short rc = bodyPage != 0 ? checkChain(bodyPage, bodyLength, keepSlot) : short{0};
        const uint32_t attachmentLength = qb_get_u32(record + h + 6);
        // readRecord takes this length as a signed 32-bit number, so the top bit must be clear.
        if (rc == 0 && attachmentLength > 0x7FFFFFFF)
            return fail("attachment length is impossible");
        return rc < 0 ? rc : checkChain(qb_get_u16(record + h + 4), attachmentLength, keepSlot);
    }
    // A chain from `first` (0: none) must hold exactly `length` bytes on
    // chain pages that nothing else uses.
    short checkChain(uint16_t first, uint32_t length, int keepSlot)
    {
        uint32_t total = 0;
        // A chain that loops ends too, because visit() refuses a page it has already marked.
        for (uint16_t page = first; page != 0;) {
            if (!visit(page))
                return fail("chain points outside the file or to a page in use");
            short slot = qb_data_page_slot(f_, page, keepSlot);
            if (slot < 0 || qb_check_page(f_, slot, QB_PAGE_CHAIN) < 0)
                return fail("chain page is damaged");
            const uint8_t* p = f_->slots[slot].buffer;
            // The length field of the page includes the chain head, which is taken off to get the
            // data bytes.
            total += static_cast<uint32_t>(qb_get_u16(p + 1) - QB_CHAIN_HEAD);
            if (total > length)
                return fail("chain holds more than its descriptor says");
            const uint16_t next = qb_get_u16(p + QB_PAGE_HEAD);
            page = next == QB_NO_PAGE ? 0 : next;
        }
        return total == length ? 0 : fail("chain holds less than its descriptor says");
    }
    // Pages on the free list are free pages that nothing else uses; the list
    // ends at a page number outside the file, as page allocation takes it.
    short checkFreeList()
    {
        // A free page holds the number of the next one after its type byte. Here too visit() stops
        // a loop.
        for (uint16_t page = f_->header.free_head; qb_page_in_file(f_, page);) {
            if (!visit(page))
                return fail("free list runs into a page in use");
            short slot = qb_data_page_slot(f_, page, -1);
            if (slot < 0 || f_->slots[slot].buffer[0] != QB_PAGE_FREE)
                return fail("free list holds a page that is not free");
            page = qb_get_u16(f_->slots[slot].buffer + 1);
        }
        return 0;
    }
    short fail(const char* text)
    {
        // A longer text is cut to the buffer and still ends with a zero. Without a buffer the
        // caller gets just the code.
        if (message_ && size_ > 0)
            snprintf(message_, static_cast<size_t>(size_), "%s", text);
        return QB_E_DAMAGED;
    }

    qb_file* f_;
    char* message_;
    int size_;
    // One byte per page of the file, set to 1 once the page was reached.
    std::vector<uint8_t> seen_;
    // Key of the record read last; it has no meaning until haveLast_ is set.
    uint8_t lastKey_[50] = {};
    bool haveLast_ = false;
    uint32_t records_ = 0;
};

} // namespace

short qbcheckindex(qb_file_handle file, char* message, int messageSize)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    // Emptied first, so that a check without findings leaves an empty text.
    if (message && messageSize > 0)
        message[0] = 0;
    f->last_error = 0;
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return access;
    short rc = Checker(f, message, messageSize).run();
    // The page helpers can leave a code behind when a check fails. It is cleared because the
    // finding is the return value, and qb_find_path refuses to search while a code is set.
    f->last_error = 0;
    // Access is ended here just when qb_begin_access returned 0; with a positive result it stays
    // open.
    if (access == 0)
        qb_end_access(f, false);
    return rc;
}
