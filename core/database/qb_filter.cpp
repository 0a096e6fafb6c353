// Record filters: items that test one attribute or the object ID of a record
// against a value with an operator written as text.
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <windows.h>

#include <string>

#include "database/qb_filter.h"
#include "database/velda_access.h"

namespace {

// Turns filter conditions into stored items and tests records against them. The two setter calls
// hand an attribute, an operator text and a value to addItem, which parses and converts them once
// and appends a FilterItem to an array held by the open file record. qb_filter_accepts later runs
// a record through that array, finding the attribute and comparing its values as text, number or
// date. Items add up from call to call until qbresetfilter empties the list.
constexpr int kMaxItems = 100;
constexpr int kValueBytes = 200;
constexpr int kMaxOperatorText = 80;
constexpr int kLongestUserItem = 250;

// OP_PRESENT must stay 0: addItem clears a new item with memset, so an item given no operator
// tests only that the attribute exists.
enum : uint8_t { OP_PRESENT, OP_GE, OP_LE, OP_NE, OP_GT, OP_LT, OP_EQ, OP_ABSENT, OP_CONTAINS };

#pragma pack(push, 1)
// Packed, so 14 bytes precede value and 14 + 200 gives 214. Both numbers are even, which keeps
// wide text in value on a 2-byte boundary from one array element to the next.
struct FilterItem {
    uint16_t attribute;
    uint16_t type;
    uint16_t item_size;
    uint16_t component;   // 0, 4 or 8: x, y or z of a point
    uint8_t op;
    uint8_t wide;
    uint32_t code_page;
    uint8_t value[kValueBytes];
};
#pragma pack(pop)
static_assert(sizeof(FilterItem) == 214, "filter item is 214 bytes");

FilterItem* items(qb_file* f)
{
    return static_cast<FilterItem*>(f->filter_items);
}

bool isText(int type)
{
    return type == QB_TYPE_TEXT || type == QB_TYPE_FIXED_TEXT;
}

// Operator code of a capitalised text without blanks; -1 when there is none.
// "!=" is not-equal; otherwise the first of the operators that occurs anywhere.
int parseOperator(const char* text)
{
    // Tested ahead of the table because "!=" also contains "=", which would match there as OP_EQ.
    if (strstr(text, "!="))
        return OP_NE;
    // Order matters: the two-character operators come first, since ">=" also contains ">" and
    // would otherwise be taken as OP_GT.
    static const struct {
        const char* text;
        uint8_t op;
    } table[] = {{">=", OP_GE}, {"<=", OP_LE}, {"<>", OP_NE}, {">", OP_GT}, {"<", OP_LT}, {"=", OP_EQ}, {"!", OP_ABSENT}};
    for (const auto& entry : table)
        if (strstr(text, entry.text))
            return entry.op;
    return -1;
}

// Appends one item; id 0 stands for the object ID. The count rises only on success, so a rejected
// operator leaves the active filter as it was and the next call reuses the spare element.
short addItem(qb_file_handle file, qb_attribute_id id, const char* operatorText, const void* value, int length,
              bool wide, short charset)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (f->filter_count >= kMaxItems)
        return QB_E_FILTER_ITEMS;
    void* grown = qb_realloc_mem(f->filter_items, static_cast<int>(sizeof(FilterItem)) * (f->filter_count + 1));
    if (!grown)
        return qb_report_error(QB_E_NOMEM, nullptr);
    // Stored at once, before any syntax check can return, because the reallocation may have moved
    // the block and left the old pointer stale.
    f->filter_items = grown;
    FilterItem& item = items(f)[f->filter_count];
    memset(&item, 0, sizeof item);
    const ddq_handle dictionary = static_cast<ddq_handle>(f->dictionary);
    item.attribute = static_cast<uint16_t>(id);
    int type;
    int size;
    if (id != 0) {
        type = qb_attribute_datatype(id);
        size = qb_datatype_size(dictionary, type);
        // User-defined types are compared as fixed text. An oversized one only causes a warning;
        // the item is still added.
        if (type >= QB_TYPE_USER_FIRST) {
            type = QB_TYPE_FIXED_TEXT;
            if (size > kLongestUserItem) {
                char text[64];
                snprintf(text, sizeof text, "Too long attribute for filter!\r\nAttID=%hd", id);
                qb_warn(QB_W_FILTER_ATT, text);
            }
        }
    } else if (f->header.key_length == DDQ_KEY_TYPE_LONG) {
        type = QB_TYPE_LONG;
        size = 4;
    } else {
        type = QB_TYPE_TEXT;
        size = f->object_id_length;
    }
    item.item_size = static_cast<uint16_t>(size);
    if (!operatorText) {
        item.type = static_cast<uint16_t>(type);
        ++f->filter_count;
        return 0;
    }
    char text[kMaxOperatorText + 1] = {};
    // Copies at most 80 characters into a zeroed 81-byte buffer, so the text is terminated even
    // when it is cut.
    strncpy(text, operatorText, kMaxOperatorText);
    CharUpperA(text);
    qb_remove_blanks(text);
    const char* rest = text;
    if (*rest == 'X' || *rest == 'Y' || *rest == 'Z') {
        if (type != QB_TYPE_POINT)
            return qb_report_error(QB_E_FILTER_SYNTAX, nullptr);
        // Byte offset of the chosen 4-byte float within a point: " y >= " becomes "Y>=", giving
        // component 4 and OP_GE. A point without a letter is tested on x.
        item.component = static_cast<uint16_t>(*rest == 'Y' ? 4 : *rest == 'Z' ? 8 : 0);
        ++rest;
    }
    if (*rest) {
        int op = parseOperator(rest);
        if (op < 0)
            return qb_report_error(QB_E_FILTER_SYNTAX, nullptr);
        item.op = static_cast<uint8_t>(op);
    } else if (length > 0 && isText(type)) {
        // With no operator, a text value means a substring search; without a value the item stays
        // a presence test.
        item.op = OP_CONTAINS;
    }
    // From here on a point item compares a single float, so the caller's value is one float, not
    // three.
    if (type == QB_TYPE_POINT)
        type = QB_TYPE_FLOAT;
    item.type = static_cast<uint16_t>(type);
    // Leaves room for the terminator: narrow text may fill 199 bytes plus one, wide text 199 / 2 =
    // 99 units, or 198 bytes plus two.
    if (length > kValueBytes - 1)
        length = kValueBytes - 1;
    if (length >= 1 && item.op != OP_PRESENT && item.op != OP_ABSENT && value) {
        if (isText(type) && wide) {
            item.wide = 1;
            item.code_page = qb_text_codepage(dictionary, id, charset);
            auto* w = reinterpret_cast<wchar_t*>(item.value);
            int n = qb_trimmed_wlen(static_cast<const wchar_t*>(value), length / 2);
            memcpy(w, value, static_cast<size_t>(n) * sizeof(wchar_t));
            w[n] = 0;
            // Only substring searches ignore case. The wanted text is capitalised once here, the
            // record's text at each test; both sides must be folded alike.
            if (item.op == OP_CONTAINS)
                CharUpperW(w);
        } else if (isText(type)) {
            auto* c = reinterpret_cast<char*>(item.value);
            int n = qb_trimmed_len(static_cast<const char*>(value), length);
            memcpy(c, value, static_cast<size_t>(n));
            c[n] = 0;
            if (item.op == OP_CONTAINS)
                CharUpperA(c);
        } else {
            // Raw bytes in the attribute's own binary type; bytes beyond length stay zero.
            memcpy(item.value, value, static_cast<size_t>(length));
        }
    }
    ++f->filter_count;
    return 0;
}

// Copies through memcpy because values in a record need not be aligned for their type.
template <typename T>
int compareAs(const uint8_t* a, const uint8_t* b)
{
    T x, y;
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    return x < y ? -1 : y < x ? 1 : 0;
}

// The 16-bit part at offset 2 ranks highest, then byte 1, then byte 0. So (31, 12, 2023) sorts
// before (1, 1, 2024), which a comparison from the first byte on would reverse.
int compareDates(const uint8_t* a, const uint8_t* b)
{
    int c = compareAs<uint16_t>(a + 2, b + 2);
    if (c == 0)
        c = compareAs<uint8_t>(a + 1, b + 1);
    return c == 0 ? compareAs<uint8_t>(a, b) : c;
}

int compareNumber(int type, const uint8_t* value, const uint8_t* wanted)
{
    switch (type) {
    case QB_TYPE_BYTE:
        return compareAs<uint8_t>(value, wanted);
    case QB_TYPE_SHORT:
        return compareAs<int16_t>(value, wanted);
    case QB_TYPE_LONG:
        return compareAs<int32_t>(value, wanted);
    case QB_TYPE_FLOAT:
        return compareAs<float>(value, wanted);
    case QB_TYPE_DOUBLE:
        return compareAs<double>(value, wanted);
    case QB_TYPE_DATE:
        return compareDates(value, wanted);
    default:
        return memcmp(value, wanted, 1);
    }
}

// Maps a three-way result to the operator. Presence, absence and substring items are settled by
// the callers before this point.
bool satisfies(uint8_t op, int c)
{
    switch (op) {
    case OP_GE:
        return c >= 0;
    case OP_LE:
        return c <= 0;
    case OP_NE:
        return c != 0;
    case OP_GT:
        return c > 0;
    case OP_LT:
        return c < 0;
    case OP_EQ:
        return c == 0;
    default:
        return false;
    }
}

template <typename Text>
bool textPasses(const FilterItem& item, Text text, Text wanted)
{
    if (item.op == OP_CONTAINS)
        return text.find(wanted) != Text::npos;
    int c = text.compare(wanted);
    return satisfies(item.op, c);
}

// Tests one text value (n bytes) against a text item.
bool textValuePasses(const FilterItem& item, const char* bytes, int n)
{
    if (item.wide) {
        // The first call measures, the second converts. Empty input skips the call, and text that
        // cannot be converted is compared as empty.
        int w = n ? MultiByteToWideChar(item.code_page, 0, bytes, n, nullptr, 0) : 0;
        std::wstring text(static_cast<size_t>(w > 0 ? w : 0), L'\0');
        if (w > 0)
            MultiByteToWideChar(item.code_page, 0, bytes, n, &text[0], w);
        if (item.op == OP_CONTAINS && !text.empty())
            CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
        return textPasses(item, text, std::wstring(reinterpret_cast<const wchar_t*>(item.value)));
    }
    std::string text(bytes, static_cast<size_t>(n));
    if (item.op == OP_CONTAINS && !text.empty())
        CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    // Unsigned bytes: std::string compares through char_traits<char>, which orders as unsigned char.
    return textPasses(item, text, std::string(reinterpret_cast<const char*>(item.value)));
}

// Plain text uses exactly n bytes, while fixed text is trimmed first so that its padding does not
// count. Numbers ignore n and read the width of their type.
bool valuePasses(const FilterItem& item, const uint8_t* value, int n)
{
    if (item.type == QB_TYPE_TEXT)
        return textValuePasses(item, reinterpret_cast<const char*>(value), n);
    if (item.type == QB_TYPE_FIXED_TEXT)
        return textValuePasses(item, reinterpret_cast<const char*>(value),
                               qb_trimmed_len(reinterpret_cast<const char*>(value), n));
    return satisfies(item.op, compareNumber(item.type, value, item.value));
}

bool itemPasses(qb_file* f, const FilterItem& item, const qb_record* r)
{
    // Every record has an object ID, so an absence test on it fails and a presence test passes.
    if (item.attribute == 0) {
        if (item.op == OP_ABSENT)
            return false;
        if (item.op == OP_PRESENT)
            return true;
        const uint8_t* id = r + f->object_id_offset;
        int n = item.type == QB_TYPE_LONG ? 4 : qb_trimmed_len(reinterpret_cast<const char*>(id), f->object_id_length);
        return valuePasses(item, id, n);
    }
    qb_item found{};
    bool present = qb_find_attribute(f, r, item.attribute, &found) == 1;
    // Settles three cases at once: a missing attribute passes only OP_ABSENT, an existing one
    // passes OP_PRESENT and fails OP_ABSENT. A comparison on a missing attribute fails, even "<>".
    if (!present || item.op == OP_ABSENT || item.op == OP_PRESENT)
        return present == (item.op != OP_ABSENT);
    const uint8_t* values = r + found.values;
    if (item.type == QB_TYPE_TEXT)
        return valuePasses(item, values, found.count);
    // One matching value is enough. With values 3 and 5, "<>3" passes because 5 differs.
    for (int k = 0; k < found.count; ++k)
        if (valuePasses(item, values + k * found.item_size + item.component, found.item_size))
            return true;
    return false;
}

} // namespace

// Items are joined by AND, but each looks at the values on its own: an attribute holding 5 and 30
// passes ">=10" together with "<=20", though neither value lies in that range.
int qb_filter_accepts(qb_file* f, const qb_record* record)
{
    for (int i = 0; i < f->filter_count; ++i)
        if (!itemPasses(f, items(f)[i], record))
            return 0;
    return 1;
}

short qbsetfilter(qb_file_handle file, qb_attribute_id id, const char* operatorText, const void* value, int length)
{
    return addItem(file, id, operatorText, value, length, false, -1);
}

short qbsetfilterw(qb_file_handle file, qb_attribute_id id, const char* operatorText, const wchar_t* value,
                   short charset)
{
    // The length is in bytes, two per wide character; a null value gives 0.
    int length = value ? static_cast<int>(wcslen(value)) * 2 : 0;
    return addItem(file, id, operatorText, value, length, true, charset);
}

short qbresetfilter(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    qb_free_mem(f->filter_items);
    // Clearing pointer and count together restores the state of a new file record, so the next
    // item starts a new array and releasing the file does not free the old one twice.
    f->filter_items = nullptr;
    f->filter_count = 0;
    return 0;
}
