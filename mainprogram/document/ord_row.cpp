/*
 * Manages the heap data of an order row, its parameter text and its pieces array, together with
 * the edits and resets made on a row in place. A row must go through ord_row_init before any other
 * call, since release, clear and copy free whatever its pointers hold. Parameter texts are
 * allocated and freed through one pair of helpers that keep a live count. The last function builds
 * the one-line text of a row from its kind and codes.
 */
#include "ord_row.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "product/qpcb_code.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_varbuf.h"

namespace ord_row_detail {

std::atomic<long> g_liveTexts{0};

// Counts only a successful allocation, so that the count matches the later free_text calls.
char* dup_text(const char* text, size_t length)
{
    char* p = static_cast<char*>(std::malloc(length + 1));
    if (!p)
        return nullptr;
    std::memcpy(p, text, length);
    p[length] = '\0';
    ++g_liveTexts;
    return p;
}

// Takes the pointer by reference and nulls it, so a second call on the same field does nothing.
void free_text(char*& p)
{
    if (p) {
        std::free(p);
        --g_liveTexts;
        p = nullptr;
    }
}

void release_heap(ord_rowtype* row)
{
    free_text(row->partext);
    gwszarray_release(&row->pieces);
}

} // namespace ord_row_detail

long ord_text_live_count()
{
    return ord_row_detail::g_liveTexts.load();
}

void ord_row_init(ord_rowtype* row)
{
    std::memset(row, 0, sizeof *row);
    gwptrarray_init(&row->pieces);
}

// Leaves the row zeroed but without an initialised pieces array; ord_row_clear is the variant
// after which the row can be used again.
void ord_row_release(ord_rowtype* row)
{
    ord_row_detail::release_heap(row);
    std::memset(row, 0, sizeof *row);
}

void ord_row_clear(ord_rowtype* row)
{
    ord_row_detail::release_heap(row);
    std::memset(row, 0, sizeof *row);
    gwptrarray_init(&row->pieces);
}

int ord_row_copy(ord_rowtype* target, const ord_rowtype* source)
{
    if (!target || !source)
        return -1;
    if (target == source)
        return 0;
    // The source's heap data is copied before the target's is released:
    // both may hold the same pointers (a working copy and its array).
    char* text = nullptr;
    if (source->partext && source->partext[0])
        text = ord_row_detail::dup_text(source->partext, std::strlen(source->partext));
    // The new array starts empty so that appending builds separate storage instead of sharing the
    // source's.
    gwszarray pieces;
    gwptrarray_init(&pieces);
    int rc = gwszarray_append_array(&pieces, &source->pieces);
    // The plain assignment copies every field, including the two heap pointers, which are then
    // replaced by the fresh copies.
    ord_rowtype copy = *source;
    copy.partext = text;
    copy.pieces = pieces;
    ord_row_detail::release_heap(target);
    *target = copy;
    // The target has been overwritten by now, even when copying the pieces failed and -1 is
    // returned.
    return rc == 0 ? 0 : -1;
}

// The old text is freed before the new one is copied, so text must not point into the row's own
// partext. Null or empty text leaves the field null.
void ord_row_set_partext(ord_rowtype* row, const char* text)
{
    ord_row_detail::free_text(row->partext);
    if (text && text[0])
        row->partext = ord_row_detail::dup_text(text, std::strlen(text));
}

void ord_row_append_partext(ord_rowtype* row, const char* text)
{
    if (!text || !text[0])
        return;
    if (!row->partext) {
        ord_row_set_partext(row, text);
        return;
    }
    // Joined before the old text is freed, because the result still needs it.
    std::string joined = std::string(row->partext) + text;
    ord_row_detail::free_text(row->partext);
    row->partext = ord_row_detail::dup_text(joined.c_str(), joined.size());
}

// Adds bits to the MST item without clearing those already set: "A=1|MST=12|B=2" with bits 1
// becomes "A=1|MST=13|B=2". A row without parameter text is left alone.
void ord_row_set_module_bits(ord_rowtype* row, int16_t bits)
{
    if (!row->partext || !row->partext[0])
        return;
    int16_t value = 0;
    qa_varbuf_find_sho(row->partext, "MST", &value);
    value = static_cast<int16_t>(value | bits);
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "|MST=%hd", value);
    // The whole value of the MST item is replaced: a state of two digits
    // (MST=12) keeps no digit of the old one.
    const std::string text = row->partext;
    for (size_t item = 0; item < text.size();) {
        const size_t end = std::min(text.find('|', item), text.size());
        // Compared only at the start of an item, so a name that merely ends in MST does not match;
        // formatted + 1 leaves out the separator already in the text.
        if (text.compare(item, 4, "MST=") == 0) {
            const std::string joined = text.substr(0, item) + (formatted + 1) + text.substr(end);
            ord_row_set_partext(row, joined.c_str());
            return;
        }
        item = end + 1;
    }
    ord_row_append_partext(row, formatted);
}

// A listed identifier is not added twice, and a full list stays as it is without any report to the
// caller.
void ord_row_add_subproduct(ord_rowtype* row, int32_t id)
{
    for (int i = 0; i < row->nsub; ++i)
        if (row->sub[i] == id)
            return;
    if (row->nsub >= ORD_MAX_SUBPRODUCTS)
        return;
    row->sub[row->nsub++] = id;
}

void ord_row_remove_subproduct(ord_rowtype* row, int32_t id)
{
    for (int i = 0; i < row->nsub; ++i) {
        if (row->sub[i] != id)
            continue;
        // Closes the gap to keep the order, and the freed last slot is zeroed: 5, 7, 9 without 7
        // becomes 5, 9, 0.
        std::memmove(&row->sub[i], &row->sub[i + 1], (row->nsub - i - 1) * sizeof row->sub[0]);
        --row->nsub;
        row->sub[row->nsub] = 0;
        return;
    }
}

int32_t ord_rows_replace_subproduct(gwarray* rows, int32_t oldId, int32_t newId)
{
    auto* items = static_cast<ord_rowtype*>(rows->items);
    for (int32_t r = 0; r < rows->count; ++r) {
        ord_rowtype& row = items[r];
        for (int i = 0; i < row.nsub; ++i) {
            if (row.sub[i] == oldId) {
                row.sub[i] = newId;
                return row.id;
            }
        }
    }
    return 0;
}

void ord_row_clear_numbers(ord_rowtype* row)
{
    row->loadednumber = 0;
    row->number1204 = 0;
    row->number1205 = 0;
}

void ord_row_reset_merge(ord_rowtype* row)
{
    ord_row_clear_numbers(row);
    row->identity[0] = '\0';
    if (row->s1119 == 2)
        row->s1119 = 0;
}

// An engineered row falls back to etolevel 1 and loses its eto data and manual price. The derived
// prices are not recalculated here.
void ord_row_reset_copy(ord_rowtype* row)
{
    ord_row_clear_numbers(row);
    row->identity[0] = '\0';
    row->d1256 = gwdate{};
    row->deliverygroup = 0;
    if (row->etolevel > 0) {
        row->etolevel = 1;
        double keep1438 = row->price.e1438;
        std::memset(&row->eto, 0, sizeof row->eto);
        ord_pricetype& p = row->price;
        p.e1166 = 0;
        p.e1435 = p.e1436 = p.e1437 = p.e1438 = p.e1439 = 0;
        // Free rows keep this one value across the reset, hence the copy taken above.
        if (row->kind == ORD_ROW_FREE)
            p.e1438 = keep1438;
        p.manualprice = 0;
    }
}

void ord_row_text(const ord_rowtype* row, int mode, wchar_t* out, size_t size)
{
    // A colour row returns with out untouched, so the text it already has survives a refresh.
    if (!out || size == 0 || row->kind == ORD_ROW_COLOUR)
        return;
    std::string text;
    if (row->etolevel > 0 && row->kind != ORD_ROW_FREE) {
        char id[32] = "";
        qpcb_fullcode_to_productId(row->code[0], id);
        text = std::string("ETO:") + id;
    } else if (row->kind == ORD_ROW_FREE && row->ptodesc == 0) {
        text = "PTO: *Enter description*";
    } else if (row->kind == ORD_ROW_JOINED) {
        text = (std::string(row->code[0]) + row->code[1]).substr(0, 40);
    } else if (!(row->reference[0] >= '0' && row->reference[0] <= '9')) {
        text = row->code[0];
        char in[64];
        if (mode == 2 && qa_find_ext_param_value(row->code[1], row->code[2], row->code[3], "IN", in, sizeof in) == 1)
            text += std::string(", IN=") + in;
    } else {
        text = row->code[0];
        for (int i = 1; i < 4; ++i)
            if (row->code[i][0])
                text += std::string(",") + row->code[i];
        if (text.size() > 40) {
            // Cuts at the last comma within the first 40 characters, so no code is shown in part:
            // codes of 25, 10 and 10 characters keep the first two. Without such a comma the text
            // becomes empty.
            size_t comma = text.rfind(',', 39);
            text = comma == std::string::npos ? std::string() : text.substr(0, comma);
        }
    }
    // Given a length, the conversion writes no terminator, so one place is held back for it; a
    // failure returns 0 and leaves an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out,
                                static_cast<int>(size - 1));
    out[n > 0 ? n : 0] = L'\0';
}
