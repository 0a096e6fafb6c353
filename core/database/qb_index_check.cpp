// Integrity check of a data file's record index: key order, index keys, page
// use, descriptors and the record count.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "database/qb_index.h"
#include "database/velda_access.h"

namespace {

class Checker {
public:
    Checker(qb_file* f, char* message, int size) : f_(f), message_(message), size_(size) {}

    short run()
    {
        if (qb_check_page(f_, 0, QB_PAGE_INDEX) < 0 || qb_page_used(f_, 0) == 0)
            return fail("root page is damaged");
        seen_.assign(f_->header.page_count, 0);
        const int e = f_->entry_size;
        const int rootUsed = qb_page_used(f_, 0);
        for (int r = 0; r < rootUsed; r += e) {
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
            if (qb_compare_keys(f_, &l2[l2.size() - static_cast<size_t>(e)], rootKey) != 0)
                return fail("root key is not the largest key of its level-2 page");
        }
        if (!haveLast_ || !qb_is_end_key(f_, lastKey_))
            return fail("the end record is missing");
        if (records_ != f_->header.record_count)
            return fail("record count differs from the header");
        return 0;
    }

private:
    bool visit(uint16_t page)
    {
        if (!qb_page_in_file(f_, page) || seen_[page])
            return false;
        seen_[page] = 1;
        return true;
    }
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
            int size = qb_stored_size(f_, slot, at);
            if (size == 0)
                return fail("record length runs past its page");
            const uint8_t* record = qb_page_body(f_, slot) + at;
            if (static_cast<int16_t>(qb_get_u16(record)) < 0 && size >= h + 10 && qb_get_u16(record + h) == 0 &&
                size != h + 10 + qb_get_u16(record + h + 2))
                return fail("inline body length differs from its descriptor");
            const uint8_t* key = qb_record_key(f_, record);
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
    short fail(const char* text)
    {
        if (message_ && size_ > 0)
            snprintf(message_, static_cast<size_t>(size_), "%s", text);
        return QB_E_DAMAGED;
    }

    qb_file* f_;
    char* message_;
    int size_;
    std::vector<uint8_t> seen_;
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
    if (message && messageSize > 0)
        message[0] = 0;
    f->last_error = 0;
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return access;
    short rc = Checker(f, message, messageSize).run();
    f->last_error = 0;
    if (access == 0)
        qb_end_access(f, false);
    return rc;
}
